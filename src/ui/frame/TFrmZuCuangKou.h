#pragma once

#include "FormHost.h"

#include <QMainWindow>
#include <QTimer>
#include <QUrl>

#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolButton;
class TDm1;
class TFrmBase;
class TMyPageControl;

// The main window: the menus, the tab bar with one tab per child window, the area the child
// windows live in, a message panel for long steps and the status bar. It runs the start-up
// (account set, login, settings) on its first timer tick and asks before the program closes.
//
// Every menu item tests the operator's permission before it acts. Working windows are made by
// FormRegistry by class name; an item whose window is not registered says so in an information
// box. The rule dialog "TFrmBianHaoBuiZe" is opened with the dynamic properties "HeadingText"
// ("送货单编号规则设置") and "RuleKey" ("shdzbst") set before its ChuShiZhi.
class TFrmZuCuangKou final : public QMainWindow, public FormHost {
    Q_OBJECT

public:
    // Skip leaves the start-up to the caller (tests that set up the account set themselves).
    enum class StartUp { Run, Skip };

    explicit TFrmZuCuangKou(TDm1 &dm, StartUp startUp = StartUp::Run, QWidget *parent = nullptr);
    ~TFrmZuCuangKou() override;

    // Tab bar and child windows ---------------------------------------------------------------

    void tsAdd(const QString &vName, const QString &tsCaption) override;
    void TsActive(const QString &Name) override;
    void TsFree(const QString &TsName) override;
    QSize childAreaSize() const override;

    // Opens the registered window `className` as a child window after testing permission
    // `permission` on CurUser; null when refused or not registered (the operator was told).
    TFrmBase *CreateMdiChild(const QString &className, quint8 permission);
    // Closes every child window.
    void closeChild();

    TMyPageControl *PageControl() const { return Pgc1; }
    QMdiArea *MdiArea() const { return m_mdiArea; }

    // Start-up and settings -------------------------------------------------------------------

    // The start-up sequence: program folder, account set, login, settings, status bar. Ends the
    // program (without the close question) when the operator cancels or the settings fail.
    void tmr1Timer();
    // Loads the system settings behind the message panel. False when that failed.
    bool GetXtSz();
    // The status bar: account set, operator and edition.
    void SetState();

    // The message panel over the middle of the window, for steps that take a while.
    void ShowMessagePanel(const QString &text);
    void HideMessagePanel();

    // How a web address is opened (the default browser); tests replace it.
    std::function<bool(const QUrl &)> openUrl;

signals:
    // The start-up has ended: true when the program is ready for work, false when it closes.
    void startUpFinished(bool ready);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createMenus();
    QAction *addCommand(QMenu *menu, const char *objectName, const QString &text,
                        std::function<void()> handler);
    QAction *addSeparator(QMenu *menu, const char *objectName);
    // A modal window of the registry after the permission test (0: none).
    void openModal(const QString &className, const QString &itemText, quint8 permission,
                   const std::function<void(TFrmBase *)> &prepare = {});
    void openChild(const QString &className, const QString &itemText, quint8 permission);
    bool allowed(quint8 permission, bool modal) const;
    void endWithoutQuestion();
    void placeMessagePanel();

    void Pgc1Change(int index);
    void Pgc1BtnClick(QToolButton *button);
    void subWindowActivated(QMdiSubWindow *window);
    TFrmBase *childByTab(const QString &tabName) const;

    void backupClick();
    void restoreClick();
    void clearAllDataClick();

    TDm1 &m_dm;
    TMyPageControl *Pgc1;
    QMdiArea *m_mdiArea;
    QLabel *pnl1;
    QLabel *m_statePanels[3];
    QTimer tmr1;
    bool m_startUpPending;
    bool m_shown = false;
    bool m_closing = false;
};
