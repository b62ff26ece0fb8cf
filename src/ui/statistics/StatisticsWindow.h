#pragma once

#include "FormBase.h"

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class StatisticsConditionPanel;

// The frame the statements and statistics share: a toolbar with the window's commands; on the
// left the page "查询条件" with the condition panel, which the narrow "<" on the splitter hides
// and ">" brings back; on the right the window's title in bold over its result. While a
// statement runs the cursor is busy, and after a second "取消" offers to stop it.
//
//     MyStatistic::MyStatistic(QWidget *parent) : StatisticsWindow("销售明细情况日报表", parent) {
//         addCommand("BtnPrint", "打印报表", [this] { print(); });
//         resultLayout()->addWidget(grid);
//         connect(conditionPanel(), &StatisticsConditionPanel::produceRequested, this,
//         &MyStatistic::produce);
//     }
//     // produce: beginRunning([this] { statistic.cancel(); }) ... when it reports: endRunning()
class StatisticsWindow : public FormBase {
    Q_OBJECT

public:
    ~StatisticsWindow() override;

    StatisticsConditionPanel *conditionPanel() const { return m_panel; }
    QLabel *titleLabel() const { return m_title; }
    bool isRunning() const { return m_running; }
    bool areConditionsShown() const;
    // "<" and ">".
    void toggleConditions();

protected:
    StatisticsWindow(const QString &caption, QWidget *parent);

    // A command button of the toolbar, in the order added.
    QToolButton *addCommand(const char *objectName, const QString &text, const std::function<void()> &action);
    // The row of the title: widgets added here go to its right end.
    QHBoxLayout *titleBar() const { return m_titleBar; }
    // Where the result goes, under the title.
    QVBoxLayout *resultLayout() const { return m_resultLayout; }

    // A statement started: the busy cursor, "生成报表" off, and after a second "取消", which
    // calls `cancel`.
    void beginRunning(const std::function<void()> &cancel);
    // It reported (whatever the outcome).
    void endRunning();

    // At show: the quick period, the enabling rules, the focus on the conditions.
    void formShown() override;
    void formClosing() override;

private:
    QHBoxLayout *m_commandBar;
    QHBoxLayout *m_titleBar;
    QVBoxLayout *m_resultLayout;
    QLabel *m_title;
    QSplitter *m_splitter;
    QTabWidget *m_conditionPage;
    QToolButton *m_toggle;
    StatisticsConditionPanel *m_panel;
    QWidget *m_runningBar;
    QPushButton *m_cancelButton;
    QTimer *m_cancelDelay;
    std::function<void()> m_cancel;
    bool m_running = false;
};
