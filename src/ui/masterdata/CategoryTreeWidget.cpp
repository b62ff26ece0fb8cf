/*
 * A QTreeWidget that mirrors a CategoryTree. m_items maps each code to its item, with "" mapped to
 * the root. Each item keeps its code under CodeRole, and the search node carries a true flag under
 * SearchRole. setTree rebuilds everything, while addCategory, renameCategory and removeCategory
 * change the kept tree and the items together.
 */
#include "CategoryTreeWidget.h"

#include <QHeaderView>

namespace {

constexpr int CodeRole = Qt::UserRole;
constexpr int SearchRole = Qt::UserRole + 1;

} // namespace

CategoryTreeWidget::CategoryTreeWidget(QWidget *parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTree(CategoryTree());
}

// Recurses depth first, so the whole subtree under a code is built and every code is registered in
// m_items.
QTreeWidgetItem *CategoryTreeWidget::makeItem(QTreeWidgetItem *parent, const QString &code) {
    auto *item = new QTreeWidgetItem(parent, {m_tree.name(code)});
    item->setData(0, CodeRole, code);
    m_items.insert(code, item);
    for (const QString &child : m_tree.children(code))
        makeItem(item, child);
    return item;
}

void CategoryTreeWidget::setTree(const CategoryTree &tree) {
    // Signals are blocked so clearing and reselecting emit no selection changes.
    const QSignalBlocker blocker(this);
    m_tree = tree;
    m_items.clear();
    clear();
    auto *root = new QTreeWidgetItem(this, {CategoryTree::rootCaption()});
    root->setData(0, CodeRole, QString());
    m_items.insert(QString(), root);
    for (const QString &code : m_tree.children(QString()))
        makeItem(root, code);
    root->setExpanded(true);
    setCurrentItem(root);
}

QTreeWidgetItem *CategoryTreeWidget::itemOf(const QString &code) const {
    return m_items.value(code);
}

QString CategoryTreeWidget::codeOf(const QTreeWidgetItem *item) {
    return item ? item->data(0, CodeRole).toString() : QString();
}

bool CategoryTreeWidget::isSearchItem(const QTreeWidgetItem *item) const {
    return item && item->data(0, SearchRole).toBool();
}

QString CategoryTreeWidget::pathOf(const QTreeWidgetItem *item) const {
    // A null item and the search node both give the root's path.
    if (!item || isSearchItem(item))
        return m_tree.path(QString());
    return m_tree.path(codeOf(item));
}

QTreeWidgetItem *CategoryTreeWidget::searchItem() const {
    // The search node is found only as the last top-level item.
    QTreeWidgetItem *last = topLevelItem(topLevelItemCount() - 1);
    return isSearchItem(last) ? last : nullptr;
}

QTreeWidgetItem *CategoryTreeWidget::showSearchItem() {
    QTreeWidgetItem *item = searchItem();
    if (!item) {
        item = new QTreeWidgetItem(this, {searchCaption()});
        item->setData(0, SearchRole, true);
    }
    const QSignalBlocker blocker(this);
    setCurrentItem(item);
    return item;
}

void CategoryTreeWidget::removeSearchItem() {
    QTreeWidgetItem *item = searchItem();
    if (!item)
        return;
    // The selection moves quietly to the root before the selected search node is deleted.
    if (currentItem() == item) {
        const QSignalBlocker blocker(this);
        setCurrentItem(rootItem());
    }
    delete item;
}

QTreeWidgetItem *CategoryTreeWidget::addCategory(const QString &code, const QString &name,
                                                 const QString &parentCode) {
    if (code.isEmpty())
        return nullptr;
    // A code that is already shown is removed first, and deleting its item deletes the items below
    // it.
    if (m_items.contains(code))
        removeCategory(code);
    m_tree.add(code, name, parentCode);
    return makeItem(m_items.value(m_tree.parent(code)), code);
}

void CategoryTreeWidget::renameCategory(const QString &code, const QString &name) {
    QTreeWidgetItem *item = code.isEmpty() ? nullptr : m_items.value(code);
    if (!item)
        return;
    m_tree.rename(code, name);
    item->setText(0, name);
}

void CategoryTreeWidget::removeCategory(const QString &code) {
    QTreeWidgetItem *item = code.isEmpty() ? nullptr : m_items.value(code);
    if (!item)
        return;
    // Every code in the subtree leaves m_items before the tree drops it. Deleting the item also
    // deletes its child items.
    for (const QString &gone : m_tree.subtree(code))
        m_items.remove(gone);
    m_tree.remove(code);
    delete item;
}
