#pragma once

#include "FormBase.h"

#include <QList>

class QGridLayout;
class QPushButton;
class QTabWidget;
class QToolButton;

// "图形菜单": the start page. A child window of the main window, opened at start-up and open for
// the whole run (it refuses to close), that offers the commands an operator uses most as
// picture buttons on five pages, each page a small flow chart: pictures joined by arrows.
//
// Each command tests its permission on currentOperator() first and says so when it is missing:
// settings dialogs "此操作需要：“…”权限", record and entry forms "当前用户没有“…”权限！", lists and
// statistics the main window's own message. Windows are opened by class name through the form
// registry; one that is not built yet says so.
class GraphicMenu final : public FormBase {
    Q_OBJECT

public:
    // The pages, in the order of the page control.
    enum Page { SystemPage, BusinessPage, ReconciliationPage, OverallStatisticsPage, DetailStatisticsPage };

    // One command: its button, caption, picture, how it opens which window, its permission.
    struct MenuCommand;

    explicit GraphicMenu(QWidget *parent = nullptr);

    void initialize() override;
    // Shows the page and highlights the section panel of the same caption only.
    void activatePage(int page);
    QTabWidget *pages() const { return m_pages; }

    // Colours of the section panels.
    static QColor highlightColor() { return QColor(0xFF, 0xFF, 0x80); }
    static QColor plainColor() { return QColor(0xE4, 0xE4, 0xE4); }

protected:
    void formShown() override;
    // The start page ends with the main window only.
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *makeBanner();
    QWidget *makeSections();
    // A page of the page control; the grid its flow chart goes in.
    QGridLayout *addPage(const QString &caption, const char *name);
    QToolButton *addCommand(QGridLayout *grid, const MenuCommand &command, int row, int column,
                            int rowSpan = 1);
    void addPicture(QGridLayout *grid, const char *icon, const QString &caption, int row, int column,
                    int rowSpan = 1);
    // An arrow pointing right, turned by `angle` degrees (clockwise) where a flow fans out or in.
    void addArrow(QGridLayout *grid, int row, int column, int rowSpan = 1, qreal angle = 0);
    void run(const MenuCommand &command);

    QTabWidget *m_pages;
    QList<QPushButton *> m_sections; // by page
};
