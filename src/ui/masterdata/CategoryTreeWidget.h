#pragma once

#include "CategoryTree.h"

#include <QTreeWidget>

// A category tree on screen: the root "(所有)" with the categories below it, each item
// carrying its code, and - in the lists - the node "(查找结果)" at the end while a search
// result is shown. The widget keeps the CategoryTree it shows, so both change together.
class CategoryTreeWidget final : public QTreeWidget {
    Q_OBJECT

public:
    explicit CategoryTreeWidget(QWidget *parent = nullptr);

    // Shows `tree`: the root expanded and selected.
    void setTree(const CategoryTree &tree);
    const CategoryTree &tree() const { return m_tree; }

    QTreeWidgetItem *rootItem() const { return topLevelItem(0); }
    QTreeWidgetItem *itemOf(const QString &code) const;
    // The code of an item: "" for the root and the search node.
    static QString codeOf(const QTreeWidgetItem *item);
    bool isRoot(const QTreeWidgetItem *item) const { return item && item == rootItem(); }
    bool isSearchItem(const QTreeWidgetItem *item) const;
    // The selected item's code ("" for the root, the search node or nothing selected).
    QString currentCode() const { return codeOf(currentItem()); }
    // The captions from the root down to the item, joined by '\'.
    QString pathOf(const QTreeWidgetItem *item) const;

    // The search node at the end of the root level: added unless it is there, and selected.
    QTreeWidgetItem *showSearchItem();
    void removeSearchItem();
    QTreeWidgetItem *searchItem() const;

    // Changes as the category commands report them; each keeps the tree and the items in step.
    QTreeWidgetItem *addCategory(const QString &code, const QString &name, const QString &parentCode);
    void renameCategory(const QString &code, const QString &name);
    void removeCategory(const QString &code);

    static QString searchCaption() { return QStringLiteral("(查找结果)"); }

private:
    QTreeWidgetItem *makeItem(QTreeWidgetItem *parent, const QString &code);

    CategoryTree m_tree;
    QHash<QString, QTreeWidgetItem *> m_items;
};
