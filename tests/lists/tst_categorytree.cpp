// The category tree: the builder as a table (order, orphans, cycles), then subtrees, paths and
// the changes the category commands make.
#include "CategoryTree.h"
#include "DataTable.h"

#include <QtTest>

namespace {

// Rows "code|name|parent" as the tree query returns them.
DataTable categoryRows(const QStringList &rows) {
    // The column names LBBH, LBMC and FLBH stand for the code, name and parent code. An empty
    // parent cell becomes a null QVariant rather than an empty string, so a top-level row carries
    // no parent value at all.
    DataTable t({{"LBBH", FieldKind::Text}, {"LBMC", FieldKind::Text}, {"FLBH", FieldKind::Text}});
    for (const QString &row : rows) {
        // Each row must split into at least three cells so that cells[2] exists. "1|五金||" splits
        // into four cells, and the trailing empty one is ignored.
        const QStringList cells = row.split(u'|');
        t.appendRow({cells[0], cells[1], cells[2].isEmpty() ? QVariant() : QVariant(cells[2])});
    }
    return t;
}

// The tree as indented lines of "name" under "(所有)".
QStringList outline(const CategoryTree &tree, const QString &code = {}, int depth = 0) {
    // The root is asked for by the empty code and sits at depth 0, so it prints as "(所有)". Each
    // level below it adds two spaces.
    QStringList lines{QString(depth * 2, u' ') + tree.name(code)};
    // Children print in the order the tree gives them, so comparing outlines also checks sibling
    // order, such as 螺丝 before 螺母 as the rows listed them.
    for (const QString &child : tree.children(code))
        lines << outline(tree, child, depth + 1);
    return lines;
}

} // namespace

class TestCategoryTree : public QObject {
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void subtreesAndPaths();
    void changes();
};

void TestCategoryTree::build_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("tree");

    // With no rows the outline holds only the root line, and size() is 0.
    QTest::newRow("empty") << QStringList{} << QStringList{"(所有)"};
    QTest::newRow("levels in row order")
        << QStringList{"1|五金||", "2|电子||", "11|螺丝|1", "12|螺母|1", "111|M3|11"}
        << QStringList{"(所有)", "  五金", "    螺丝", "      M3", "    螺母", "  电子"};
    // The parent row comes after its child here, yet the child still ends up under it.
    QTest::newRow("child before its parent still goes under it")
        << QStringList{"11|螺丝|1", "1|五金||"} << QStringList{"(所有)", "  五金", "    螺丝"};
    QTest::newRow("orphan goes under the root")
        << QStringList{"1|五金||", "9|孤儿|gone"} << QStringList{"(所有)", "  五金", "  孤儿"};
    // a and b name each other as parent and c names itself. The expected outline lifts 甲 to the
    // root with 乙 still beneath it, and the self-parented 丙 also goes to the root.
    QTest::newRow("cycle goes under the root")
        << QStringList{"a|甲|b", "b|乙|a", "c|丙|c"} << QStringList{"(所有)", "  甲", "    乙", "  丙"};
    // The second row with code 1 is dropped and the first name is kept. A row with an empty code
    // is dropped as well.
    QTest::newRow("repeated code and empty code are skipped")
        << QStringList{"1|五金||", "1|again||", "|无码||"} << QStringList{"(所有)", "  五金"};
}

void TestCategoryTree::build() {
    QFETCH(QStringList, rows);
    QFETCH(QStringList, tree);

    CategoryTree t;
    t.build(categoryRows(rows));
    QCOMPARE(outline(t), tree);
    // size() counts categories without the root, so it is one less than the outline's line count.
    QCOMPARE(t.size(), tree.size() - 1);
}

void TestCategoryTree::subtreesAndPaths() {
    CategoryTree t;
    t.build(categoryRows({"1|五金||", "2|电子||", "11|螺丝|1", "12|螺母|1", "111|M3|11"}));
    // A subtree starts with the code itself, then its descendants depth first: 1, 11, 111, then
    // 12.
    QCOMPARE(t.subtree("1"), QStringList({"1", "11", "111", "12"}));
    QCOMPARE(t.subtree("12"), QStringList({"12"}));
    // The empty code yields every category, but not the root's own empty code.
    QCOMPARE(t.subtree(""), QStringList({"1", "11", "111", "12", "2"}));
    QCOMPARE(t.subtree("none"), QStringList());
    // The path joins names from the root down, separated by backslashes.
    QCOMPARE(t.path("111"), QString("(所有)\\五金\\螺丝\\M3"));
    QCOMPARE(t.path(""), QString("(所有)"));
    QCOMPARE(t.level(""), 0);
    QCOMPARE(t.level("1"), 1);
    QCOMPARE(t.level("111"), 3);
    QCOMPARE(t.parent("11"), QString("1"));
    // A top-level category reports the empty code as its parent, not a null string that differs
    // from it.
    QCOMPARE(t.parent("1"), QString());
}

void TestCategoryTree::changes() {
    CategoryTree t;
    t.build(categoryRows({"1|五金||", "11|螺丝|1", "111|M3|11", "2|电子||"}));
    // An empty parent and an unknown parent ("gone") both place the new category at the root. Each
    // new category goes after the siblings already there.
    t.add("3", "新类", "");
    t.add("12", "螺母", "1");
    t.add("4", "无主", "gone");
    // Renaming keeps the category's place and its child M3.
    t.rename("11", "螺钉");
    QCOMPARE(outline(t), QStringList({"(所有)", "  五金", "    螺钉", "      M3", "    螺母", "  电子",
                                      "  新类", "  无主"}));
    // Removing a category also removes its descendants, so 111 goes along with 11.
    t.remove("11");
    QVERIFY(!t.contains("111"));
    QCOMPARE(outline(t), QStringList({"(所有)", "  五金", "    螺母", "  电子", "  新类", "  无主"}));
    // Moving a category under its own child would cut it off: it goes to the root instead.
    t.add("1", "五金", "12");
    QCOMPARE(t.parent("1"), QString());
    // Removing the empty code changes nothing: 1, 12, 2, 3 and 4 remain, five in all.
    t.remove("");
    QCOMPARE(t.size(), 5);
}

QTEST_GUILESS_MAIN(TestCategoryTree)
#include "tst_categorytree.moc"
