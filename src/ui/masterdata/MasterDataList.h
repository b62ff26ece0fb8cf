#pragma once

#include "FormBase.h"
#include "MasterDataKind.h"
#include "PagedList.h"

class CategoryTreeWidget;
class ListGrid;
class PagingBar;
class QCheckBox;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeWidgetItem;
class SearchPanel;

// The list of one kind of master data (products, partners, employees): the category tree on
// the left, on the right a grid that pages, sorts, searches and exports, and the record and
// category commands. In the main window it is a tab; opened by chooseRecord() it is a modal
// chooser that hands the chosen row to its opener.
//
// It keeps itself current from the commands other windows publish: categories added, renamed
// and deleted (1131-1133), records added, changed and deleted (1134-1136) are merged into the
// tree and the page without reading them again; new decimal places (1138) change the formats
// only, never the operator's column layout.
class MasterDataList final : public FormBase {
    Q_OBJECT

public:
    MasterDataList(const MasterDataKind &kind, QWidget *parent = nullptr);
    ~MasterDataList() override;

    void initialize() override;
    void executeCommand(Command *command) override;

    const MasterDataKind &kind() const { return m_kind; }
    const PagedList &list() const { return m_list; }
    ListGrid *grid() const { return m_grid; }
    CategoryTreeWidget *tree() const { return m_tree; }
    // Whether the first load has been done (the list takes commands only after it).
    bool isLoaded() const { return m_loaded; }
    // The layout file of the grid.
    QString layoutFile() const;

protected:
    void formShown() override;
    void formClosing() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWindow();
    QMenu *makeCategoryMenu();
    QMenu *makeGridMenu();

    // Loading
    void firstLoad();
    QString treeCondition() const;
    // Reads `page` under `condition`; on success the condition, the page and the grid change.
    bool load(const QString &condition, qint64 page, PagedList::Count count);
    bool reload(PagedList::Count count) {
        return load(m_list.condition(), m_list.paging().currentPage(), count);
    }
    void showLoaded();
    void showStatus();
    void treeSelectionChanged(QTreeWidgetItem *current);
    void subcategoriesToggled();
    void search();
    void closeSearch();
    bool isSearchShown() const;
    void titleClicked(const QString &fieldName);
    void columnSettings();
    void sortSettings();
    void changePageSize(int size);
    void toggleTreePanel();

    // Record commands
    bool hasRows(const QString &message);
    bool allowed(quint8 permission, const QString &word) const;
    QString currentKey() const;
    void openForm(DisplayMode mode, const QString &word);
    void viewRecord();
    void addRecord();
    void copyRecord();
    void editRecord();
    void deleteRecord();
    void exportRecords();
    void choose();

    // Category commands
    void addCategory(bool child);
    void renameCategory();
    void deleteCategory();

    // Merging
    void categoryCommand(const Command &command);
    void recordCommand(const Command &command);
    void refreshDecimals();

    const MasterDataKind &m_kind;
    PagedList m_list;
    bool m_loaded = false;

    QSplitter *m_splitter;
    QWidget *m_leftPanel;
    QCheckBox *m_subcategoriesCheck;
    CategoryTreeWidget *m_tree;
    QToolButton *m_toggleButton;
    PagingBar *m_pagingBar;
    ListGrid *m_grid;
    SearchPanel *m_searchPanel;
    QPushButton *m_selectButton;
    QMenu *m_categoryMenu;
};
