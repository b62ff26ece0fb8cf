#pragma once

#include "NoteListFilter.h"
#include "NoteYears.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// The left panel of the delivery-note list: the status filters "审核状态", "单据状态" and
// "账款状态", the customer and handler filters with their view-by chooser, and the date tree
// "按业务日期查看" with "(所有日期)", the years newest first and their months, and "(查找结果)"
// while a search result is shown.
//
// The panel shows the filter in force and asks for another when the operator uses a control;
// the list applies it and shows the outcome, so a filter whose page could not be read never
// stays on screen:
//
//     connect(panel, &NoteFilterPanel::filterRequested, this, [this](const NoteListFilter &next) {
//         panel->showFilter(load(next) ? next : m_filter);
//     });
//
// Using any control while a search result is shown leaves the search: the request starts from
// "(所有日期)".
class NoteFilterPanel final : public QWidget {
    Q_OBJECT

public:
    explicit NoteFilterPanel(QWidget *parent = nullptr);

    // Shows `filter` as the one in force, without asking for anything. While the search node is
    // there it stays the chosen node.
    void showFilter(const NoteListFilter &filter);
    const NoteListFilter &shownFilter() const { return m_shown; }

    // The years of the tree; the node chosen stays chosen.
    void setYears(const NoteYears &years);
    // Takes in a note's date; true when the tree grew.
    bool includeDate(const QDate &date);

    // "(查找结果)" at the end of the root level, selected; removing it selects the date node of
    // the filter shown.
    void showSearchNode();
    void removeSearchNode();
    bool isSearchShown() const;

    QTreeWidget *dateTree() const { return m_tree; }

signals:
    void filterRequested(const NoteListFilter &next);

private:
    struct ViewByControls {
        QGroupBox *box = nullptr;
        QPushButton *changeButton = nullptr;
        QRadioButton *nameRadio = nullptr;
        QRadioButton *categoryRadio = nullptr;
        QCheckBox *subcategoriesCheck = nullptr;
        QLabel *valueLabel = nullptr;
    };

    QGroupBox *makeStatusBox(const char *name, const QString &title, const char *firstName,
                             const QString &first, const char *secondName, const QString &second,
                             QRadioButton **secondRadio);
    QGroupBox *makeViewByBox(const char *prefix, const QString &title, const QString &nameCaption,
                             ViewByControls &controls);
    void fillTree();
    void selectDateNode(int year, int month);
    // The filter shown with the controls' states, starting from "(所有日期)" when a search is
    // shown.
    NoteListFilter requestBase() const;
    void statusClicked();
    void viewByTicked(bool handler, bool on);
    void viewByChange(bool handler);
    void viewByWay(bool handler, bool byCategory);
    void viewBySubcategories(bool handler, bool on);
    bool choose(bool handler, ViewBy &choice);
    ViewByControls &controls(bool handler) { return handler ? m_handler : m_customer; }
    static ViewBy &viewBy(NoteListFilter &filter, bool handler) {
        return handler ? filter.handler : filter.customer;
    }
    void treeNodeChosen(QTreeWidgetItem *item);

    NoteListFilter m_shown;
    NoteYears m_years;
    QGroupBox *m_auditBox;
    QRadioButton *m_auditedRadio;
    QGroupBox *m_validityBox;
    QRadioButton *m_voidedRadio;
    QGroupBox *m_settlementBox;
    QRadioButton *m_settledRadio;
    ViewByControls m_customer;
    ViewByControls m_handler;
    QTreeWidget *m_tree;
};
