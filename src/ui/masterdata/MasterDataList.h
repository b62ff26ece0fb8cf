#pragma once

#include "MasterDataKind.h"
#include "PagedListWindow.h"

class CategoryTreeWidget;
class QCheckBox;
class QMenu;
class QPushButton;
class QTreeWidgetItem;

// The list of one kind of master data (products, partners, employees): the category tree on
// the left, on the right a grid that pages, sorts, searches and exports, and the record and
// category commands. In the main window it is a tab; opened by chooseRecord() it is a modal
// chooser that hands the chosen row to its opener.
//
// It keeps itself current from the commands other windows publish: categories added, renamed
// and deleted (1131-1133) are merged into the tree, records added, changed and deleted
// (1134-1136) into the page without reading them again; new decimal places (1138) change the
// formats only, never the operator's column layout.
class MasterDataList final : public PagedListWindow {
    Q_OBJECT

public:
    MasterDataList(const MasterDataKind &kind, QWidget *parent = nullptr);
    ~MasterDataList() override;

    void initialize() override;
    void executeCommand(Command *command) override;

    const MasterDataKind &kind() const { return m_kind; }
    CategoryTreeWidget *tree() const { return m_tree; }
    bool isSearchShown() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

    QStringList firstLoadQueries() const override;
    void firstLoaded(const QList<DataTable> &results) override;
    void pageLoaded() override;
    void searchShown() override;
    bool saveSettings(IniFile &ini) override;

private:
    void buildWindow();
    QMenu *makeCategoryMenu();
    QMenu *makeGridMenu();

    QString treeCondition() const;
    void treeSelectionChanged(QTreeWidgetItem *current);
    void subcategoriesToggled();
    void closeSearch();

    // Record commands
    bool hasRows(const QString &message);
    bool allowed(quint8 permission, const QString &word) const;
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
    // A category added, renamed or deleted: the tree follows, and the page where its records go.
    void categoryCommand(const Command &command);

    const MasterDataKind &m_kind;

    QCheckBox *m_subcategoriesCheck;
    CategoryTreeWidget *m_tree;
    QPushButton *m_selectButton;
    QMenu *m_categoryMenu;
};
