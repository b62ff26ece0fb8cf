/*
 * Holds categories in a hash keyed by code. Each node stores its name, its parent's code and its
 * children's codes in order, and the empty code is the root that clear always recreates. build
 * files the rows of a table with columns lbbh, lbmc and flbh so that parents come first. add,
 * rename and remove keep the parent and child links consistent through detach. level and path
 * climb parents, subtree walks down depth-first in child order, and recordCondition turns a
 * category into an SQL condition on lbbh.
 */
#include "CategoryTree.h"

#include "DataTable.h"
#include "SearchCondition.h"
#include "StringUtils.h"

#include <QSet>

void CategoryTree::clear() {
    m_nodes.clear();
    m_nodes.insert(QString(), Node{rootCaption(), {}, {}});
}

void CategoryTree::build(const DataTable &rows) {
    clear();
    const int codeColumn = rows.indexOf(QStringLiteral("lbbh"));
    const int nameColumn = rows.indexOf(QStringLiteral("lbmc"));
    const int parentColumn = rows.indexOf(QStringLiteral("flbh"));
    // Without code or name columns only the root remains; without the parent column every category
    // goes under the root.
    if (codeColumn < 0 || nameColumn < 0)
        return;

    struct Row {
        QString code, name, parent;
    };
    QList<Row> pending;
    QSet<QString> codes;
    for (int r = 0; r < rows.rowCount(); ++r) {
        Row row{rows.value(r, codeColumn).toString(), rows.value(r, nameColumn).toString(),
                parentColumn < 0 ? QString() : rows.value(r, parentColumn).toString()};
        // Empty codes are skipped, and for a repeated code the first row wins.
        if (row.code.isEmpty() || codes.contains(row.code))
            continue;
        codes.insert(row.code);
        pending << row;
    }
    // A category waits until its parent is in the tree. When a round files nothing, the rest
    // cannot reach the root (a cycle in damaged data): the first of them goes under the root,
    // which lets the others follow it.
    while (!pending.isEmpty()) {
        QList<Row> waiting;
        for (const Row &row : std::as_const(pending)) {
            // A parent that is empty or absent from the table sends the row to the root.
            if (row.parent.isEmpty() || !codes.contains(row.parent))
                add(row.code, row.name, QString());
            else if (m_nodes.contains(row.parent))
                add(row.code, row.name, row.parent);
            else
                waiting << row;
        }
        // A round that files nothing means a cycle. If A's parent is B and B's parent is A, A goes
        // under the root and B follows under A in the next round.
        if (waiting.size() == pending.size()) {
            const Row first = waiting.takeFirst();
            add(first.code, first.name, QString());
        }
        pending = waiting;
    }
}

QString CategoryTree::name(const QString &code) const {
    return m_nodes.value(code).name;
}

int CategoryTree::level(const QString &code) const {
    int depth = 0;
    // Counts nodes up to the root, not including it: a top-level code is 1, the root or an unknown
    // code 0.
    for (QString c = code; !c.isEmpty() && m_nodes.contains(c); c = m_nodes.value(c).parent)
        ++depth;
    return depth;
}

QStringList CategoryTree::subtree(const QString &code) const {
    if (!m_nodes.contains(code))
        return {};
    QStringList codes;
    if (!code.isEmpty())
        codes << code;
    QStringList stack = m_nodes.value(code).children;
    // Reversing lets takeLast pop children in their own order, giving preorder: for A(A1, A2) and
    // B the result is A, A1, A2, B.
    std::reverse(stack.begin(), stack.end());
    while (!stack.isEmpty()) {
        const QString c = stack.takeLast();
        codes << c;
        QStringList below = m_nodes.value(c).children;
        std::reverse(below.begin(), below.end());
        stack << below;
    }
    return codes;
}

QString CategoryTree::path(const QString &code, const QString &root) const {
    QStringList names;
    for (QString c = code; !c.isEmpty() && m_nodes.contains(c); c = m_nodes.value(c).parent)
        names.prepend(m_nodes.value(c).name);
    names.prepend(root);
    // Joined with backslashes, root caption first: "Root\A\A1".
    return names.join(u'\\');
}

QString CategoryTree::recordCondition(const QString &code, bool withSubcategories) const {
    if (withSubcategories)
        return SearchCondition::inList(QStringLiteral("lbbh"), subtree(code));
    return QStringLiteral("(lbbh = ") + sqlQuote(code) + u')';
}

void CategoryTree::add(const QString &code, const QString &name, const QString &parent) {
    if (code.isEmpty())
        return;
    // The parent is accepted only if it exists and is not the code itself or below it, so a move
    // cannot make a cycle; otherwise the code goes under the root.
    const QString home = m_nodes.contains(parent) && !subtree(code).contains(parent) ? parent : QString();
    // An existing code is unlinked from its old parent but keeps its own children.
    if (m_nodes.contains(code))
        detach(code);
    Node &node = m_nodes[code];
    node.name = name;
    node.parent = home;
    m_nodes[home].children << code;
}

void CategoryTree::rename(const QString &code, const QString &name) {
    if (!code.isEmpty() && m_nodes.contains(code))
        m_nodes[code].name = name;
}

void CategoryTree::remove(const QString &code) {
    if (code.isEmpty() || !m_nodes.contains(code))
        return;
    // The branch is collected before detach, because subtree walks the child lists; the whole
    // branch is then erased.
    const QStringList gone = subtree(code);
    detach(code);
    for (const QString &c : gone)
        m_nodes.remove(c);
}

void CategoryTree::detach(const QString &code) {
    const QString parent = m_nodes.value(code).parent;
    if (m_nodes.contains(parent))
        m_nodes[parent].children.removeOne(code);
}
