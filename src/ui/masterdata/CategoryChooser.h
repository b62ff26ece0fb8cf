#pragma once

#include "FormBase.h"

class CategoryTreeWidget;
class QLabel;
class QPushButton;

// "分类选择": picks a category from one category tree (spfl, wldwfl or ygfl) and, where the
// opener allows it, adds categories on the spot. The record forms take the chosen code and
// path; report windows take the code with every code below it.
//
//     CategoryChooser chooser(this);
//     chooser.setCategoryTable("spfl");
//     chooser.setPreselectedCode(code);
//     chooser.setAddPermission(Permissions::ProductCategoryAdd);   // 0: no adding
//     if (chooser.showModalForm() == QDialog::Accepted) use(chooser.chosenCode(), chooser.chosenPath());
//
// Windows of other libraries open it through the registry as "CategoryChooser", set the dynamic
// properties "CategoryTable", "CategoryCode" and "CategoryAddPermission" before showModalForm(),
// and read selectedRecord(): "lbbh" (the code, "" for the root), "lbmc", "lbpath" and "lbbhs"
// (the code and every code below it, a QStringList; all codes for the root).
//
// The tree is read whole before any button takes a click, so no choice is made on half a tree.
class CategoryChooser final : public FormBase {
    Q_OBJECT

public:
    explicit CategoryChooser(QWidget *parent = nullptr);

    void setCategoryTable(const QString &table) { m_table = table; }
    void setPreselectedCode(const QString &code) { m_preselected = code; }
    void setAddPermission(quint8 permission) { m_addPermission = permission; }

    void initialize() override;

    // After an accepted run.
    QString chosenCode() const;
    QString chosenPath() const;
    CategoryTreeWidget *treeWidget() const { return m_tree; }

protected:
    void formShown() override;

private:
    void loadTree();
    void choose();
    void addCategory(bool child);

    QString m_table;
    QString m_preselected;
    quint8 m_addPermission = 0;
    CategoryTreeWidget *m_tree;
    QLabel *m_progress;
    QPushButton *m_chooseButton;
    QPushButton *m_cancelButton;
    QPushButton *m_addSiblingButton;
    QPushButton *m_addChildButton;
};
