#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class DataTable;

// A category tree of one master kind (spfl, wldwfl, ygfl) in memory, under the root "(所有)".
// Categories are known by their code (lbbh); the root by the empty code.
//
//     CategoryTree tree;
//     tree.build(rows);                                   // lbbh, lbmc, flbh
//     where = SearchCondition::inList("lbbh", tree.subtree(code));
//     path = tree.path(code);                             // "(所有)\五金\螺丝"
//
// The builder files a category under its parent wherever the parent comes in the rows; a
// category whose parent does not exist (or that would make a cycle in damaged data) goes under
// the root, so no row is ever lost. Siblings keep the order of the rows.
class CategoryTree final {
public:
    static QString rootCaption() { return QStringLiteral("(所有)"); }
    // The path shown for "no category" where no tree is at hand.
    static QString noCategoryPath() { return QStringLiteral("所有\\"); }

    // Replaces the tree by the rows of `rows` (columns lbbh, lbmc, flbh; any letter case).
    void build(const DataTable &rows);
    void clear();

    // Categories, the root not counted.
    int size() const { return int(m_nodes.size()) - 1; }
    // The empty code (the root) is always there.
    bool contains(const QString &code) const { return m_nodes.contains(code); }
    QString name(const QString &code) const;
    // "" for a top-level category (and for the root).
    QString parent(const QString &code) const { return m_nodes.value(code).parent; }
    QStringList children(const QString &code) const { return m_nodes.value(code).children; }
    // 0 for the root, 1 for a top-level category.
    int level(const QString &code) const;
    // The code and the codes of every category below it, parents before children; all
    // categories for the root; nothing for an unknown code.
    QStringList subtree(const QString &code) const;
    // The captions from the root down to the category, joined by '\'.
    QString path(const QString &code, const QString &root = rootCaption()) const;
    // The condition that picks the records filed under the category (lbbh), with those of its
    // sub-categories when `withSubcategories`.
    QString recordCondition(const QString &code, bool withSubcategories) const;

    // Adds a category under `parent` (the root when that is unknown) at the end of its children;
    // an existing code is moved and renamed.
    void add(const QString &code, const QString &name, const QString &parent);
    void rename(const QString &code, const QString &name);
    // Removes the category with everything below it.
    void remove(const QString &code);

private:
    struct Node {
        QString name;
        QString parent;
        QStringList children;
    };
    void detach(const QString &code);

    QHash<QString, Node> m_nodes{{QString(), Node{rootCaption(), {}, {}}}};
};
