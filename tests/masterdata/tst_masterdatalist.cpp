// The master-data lists on a real account set, offscreen: opening, paging, the tree and the
// search, category and record commands with their permission gates and the database's refusals,
// the merging of published changes (command x own/other window x search mode), new decimals
// without losing the operator's layout, and a chooser run from the keyboard.
#include "CategoryTreeWidget.h"
#include "CommandQueue.h"
#include "DataModule.h"
#include "DataTableModel.h"
#include "FormOpening.h"
#include "FormRegistry.h"
#include "FormTabBar.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "ListGrid.h"
#include "MainWindow.h"
#include "MasterDataForms.h"
#include "MasterDataList.h"
#include "MasterDataStore.h"
#include "Operator.h"
#include "PagingBar.h"
#include "PasswordDigest.h"
#include "Permissions.h"
#include "ScriptedDialogService.h"
#include "SearchPanel.h"
#include "TestSession.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Looks up a descendant of type T by its objectName and stops the whole run with qFatal when none
// is found, so a renamed widget or action fails at once with its name instead of later through a
// null pointer.
template <typename T> T *child(QWidget *parent, const char *name) {
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Categories 五金 (A) with 螺丝 (A1) below it and 电子 (B); products spread over them.
void addProducts(TestSession &s) {
    // Builds a small tree in spfl, where flbh holds the parent's lbbh (null for a top-level
    // category) and cc its level: A and B at level 1, A1 at level 2 under A. Then it puts one spzl
    // product in each category (1 in A, 2 in A1, 3 in B). The cases below lean on this spread; for
    // example, showing A with its sub-categories lists products 1 and 2.
    s.exec({"insert into spfl (lbbh, lbmc, flbh, cc) values ('A', '五金', null, 1)",
            "insert into spfl (lbbh, lbmc, flbh, cc) values ('A1', '螺丝', 'A', 2)",
            "insert into spfl (lbbh, lbmc, flbh, cc) values ('B', '电子', null, 1)",
            "insert into spzl (id, spmc, xhgg, dj, lbbh) values ('1', '甲品', '', 1.5, 'A')",
            "insert into spzl (id, spmc, xhgg, dj, lbbh) values ('2', '乙品', '', 2, 'A1')",
            "insert into spzl (id, spmc, xhgg, dj, lbbh) values ('3', '丙品', '', 3, 'B')"});
}

// Calls initialize before show, then polls isLoaded within QTest::qWaitFor's default timeout. A
// list that never loads only gives a warning, so the failure surfaces in the comparisons that
// follow.
std::unique_ptr<MasterDataList> openList(const MasterDataKind &kind) {
    auto list = std::make_unique<MasterDataList>(kind);
    list->initialize();
    list->show();
    if (!QTest::qWaitFor([&] { return list->isLoaded(); }))
        qWarning("the list did not load");
    return list;
}

// The names on the page, in grid order, and the current one.
QStringList names(const MasterDataList &list, const char *field = "SPMC") {
    // Reads the names from the list's current page table rather than from the grid's cells, one
    // per page row, so the result shows the page's order and its row count.
    QStringList shown;
    const DataTable &page = list.list().page();
    for (int r = 0; r < page.rowCount(); ++r)
        shown << page.value(r, QLatin1String(field)).toString();
    return shown;
}

// A grid with no current row yields an empty string, so a comparison against an empty name stands
// for "nothing selected".
QString currentName(const MasterDataList &list) {
    const int row = list.grid()->currentRow();
    return row < 0 ? QString() : list.list().page().value(row, "SPMC").toString();
}

// Returns the paging bar's summary, for example "共23条. 10条/页.共3页第1页.当前页：10条" for 23 records shown
// 10 to a page.
QString status(MasterDataList &list) {
    return child<PagingBar>(&list, "pnlPaging")->statusText();
}

// Drives the search panel the way a user would: pick the column caption, the operator in cbb2 and
// the text in Edt1. Return in Edt1 is what starts the search; no button is clicked.
void search(MasterDataList &list, const QString &caption, const QString &op, const QString &text) {
    auto *panel = child<SearchPanel>(&list, "pnlSearch");
    panel->selectCaption(caption);
    child<QComboBox>(&list, "cbb2")->setCurrentText(op);
    child<QLineEdit>(&list, "Edt1")->setText(text);
    QTest::keyClick(child<QLineEdit>(&list, "Edt1"), Qt::Key_Return);
}

// Emits aboutToShow before triggering, as opening the menu would. The enabled states of the
// category actions are checked right after this signal, so skipping it could leave the actions in
// an older state.
void runMenuAction(QWidget *list, const char *menu, const char *action) {
    auto *m = child<QMenu>(list, menu);
    emit m->aboutToShow();
    child<QAction>(list, action)->trigger();
}

} // namespace

// Each case builds its own TestSession and its own list, and checks both what the operator sees
// (names on the page, the current row, dialog texts, the paging status) and what reaches the
// database or the settings files.
class TestMasterDataList : public QObject {
    Q_OBJECT

private slots:
    // Registers the master-data forms once before every case runs; cleanup registers them again
    // after each case.
    void initTestCase() { registerMasterDataForms(); }
    void cleanup();

    void opensFromTheMainMenu();
    void opensPagesAndRemembers();
    void treeAndSearch();
    void categoryCommandsAndTheirGates();
    void recordCommandsAndRefusals_data();
    void recordCommandsAndRefusals();
    void merging_data();
    void merging();
    void deletedCategoryRereads();
    void writesThatHitNothingOrAreRefused_data();
    void writesThatHitNothingOrAreRefused();
    void newDecimalsKeepTheLayout();
    void chooserFromTheKeyboard();
};

// The "no form" row of recordCommandsAndRefusals removes ProductForm from the registry;
// registering again here puts it back for the cases that follow.
void TestMasterDataList::cleanup() {
    // A case may take a form away to see the list without it.
    registerMasterDataForms();
}

// Opens three lists through their main-menu actions and expects one tab and one MDI child for
// each. The products list comes first among the children.
void TestMasterDataList::opensFromTheMainMenu() {
    TestSession s("tst_masterdatalist");
    addProducts(s);
    MainWindow window(s.dm(), MainWindow::StartUp::Skip);
    QString error;
    QVERIFY(s.dm().logIn("默认员工", passwordDigest(QString()), error));
    window.show();
    for (const char *item : {"actProducts", "actPartners", "actEmployees"})
        window.findChild<QAction *>(item)->trigger();
    QCOMPARE(window.tabBar()->count(), 3);
    const QList<QMdiSubWindow *> children = window.mdiArea()->subWindowList();
    QCOMPARE(children.size(), 3);
    auto *products = qobject_cast<MasterDataList *>(children.first()->widget());
    QVERIFY(products);
    QTRY_VERIFY(products->isLoaded());
    QCOMPARE(names(*products), QStringList({"甲品", "乙品", "丙品"}));
    QCOMPARE(products->settingsName(), QString("SpzlGlSname"));
    // One closeChild call takes the tab count from 3 to 0. Closing also writes each list's column
    // layout to a file named after its settings name plus "_db1.db" in the account-set folder, as
    // the employees check below shows.
    window.closeChild();
    QCOMPARE(window.tabBar()->count(), 0);
    QVERIFY(QFile::exists(s.accountSetFolder() + "YgzlGlSname_db1.db"));
}

// Uses 23 products and a page size of 10 stored beforehand, so the first page holds 10, the last
// holds 3, and there are 3 pages.
void TestMasterDataList::opensPagesAndRemembers() {
    TestSession s("tst_masterdatalist");
    QStringList sqls;
    for (int i = 1; i <= 23; ++i)
        sqls << QString("insert into spzl (id, spmc) values ('%1', '品%2')").arg(i).arg(i, 2, 10, QChar('0'));
    s.exec(sqls);
    // The write helper takes the key before the section, while IniFile::readInteger further down
    // takes the section first; both calls refer to the same page-size setting.
    iniWriteInteger("fRecordInAPage", "SpzlGlSname", 10, currentAccountSet().iniFile);

    auto list = openList(MasterDataKind::products());
    QCOMPARE(list->windowTitle(), QString("商品资料管理"));
    QVERIFY(child<QPushButton>(list.get(), "btnSelect")->isHidden());
    QCOMPARE(status(*list), QString("共23条. 10条/页.共3页第1页.当前页：10条"));
    QCOMPARE(names(*list).first(), QString("品23")); // name descending
    QCOMPARE(list->grid()->columnTitle("SPMC"), QString("商品名称↓"));

    child<QAbstractButton>(list.get(), "btnLast")->click();
    QCOMPARE(status(*list), QString("共23条. 10条/页.共3页第3页.当前页：3条"));
    child<QAbstractButton>(list.get(), "btnNext")->click();
    // On the last page, Next does not move; it only shows a message.
    QCOMPARE(s.dialogs().texts(), QStringList{"当前已是最后一页!"});

    // A title click sorts the keys again and keeps the page.
    emit list->grid()->titleClicked("SPMC");
    // Re-sorting ascending keeps page 3 in view, and page 3 of the ascending order holds 品21 to
    // 品23.
    QCOMPARE(names(*list), QStringList({"品21", "品22", "品23"}));
    QCOMPARE(list->grid()->columnTitle("SPMC"), QString("商品名称↑"));

    s.dialogs().clear();
    // The answers are consumed in order, one per click. The first click gets "0", which is refused
    // with a message and no second prompt. The second click gets "7", which gives ceil(23/7) = 4
    // pages and 7 rows on page 1.
    s.dialogs().queueInput("0");
    s.dialogs().queueInput("7");
    child<QAbstractButton>(list.get(), "btnPageSize")->click();
    child<QAbstractButton>(list.get(), "btnPageSize")->click();
    QCOMPARE(s.dialogs().texts(),
             QStringList({Paging::pageSizePrompt(), "输入的值应该为大于0的整数!", Paging::pageSizePrompt()}));
    QCOMPARE(status(*list), QString("共23条. 7条/页.共4页第1页.当前页：7条"));

    // These changes are made just before close so that the ini checks below show which settings
    // closing saves: page size, the sub-category box as "0", the search caption, and a left-panel
    // width of at least 180.
    child<QCheckBox>(list.get(), "ChkZiFenLei")->setChecked(false);
    child<SearchPanel>(list.get(), "pnlSearch")->selectCaption("单价");
    list->close();
    const IniFile ini(currentAccountSet().iniFile);
    QCOMPARE(ini.readInteger("SpzlGlSname", "fRecordInAPage", 0), 7);
    QCOMPARE(ini.readString("SpzlGlSname", "ChkZiFenLei"), QString("0"));
    QCOMPARE(ini.readString("SpzlGlSname", "Cbb1Text"), QString("单价"));
    QVERIFY(ini.readInteger("SpzlGlSname", "PnlLeftWidth", 0) >= 180);
    ColumnSet saved;
    // defaultProductColumns fills in the built-in columns first. loadLayout then lays the saved
    // file over them, so sortDirection shows the ascending order chosen by the title click.
    defaultProductColumns(saved);
    saved.loadLayout(s.accountSetFolder() + "SpzlGlSname_db1.db");
    QCOMPARE(saved.sortDirection, QString("asc"));
}

// Product 4 has no category, and its name and spec hold a quote, a percent sign and an underscore.
// The search text is given in lower case, so the match on the mixed-case name does not depend on
// case.
void TestMasterDataList::treeAndSearch() {
    TestSession s("tst_masterdatalist");
    addProducts(s);
    s.exec("insert into spzl (id, spmc, xhgg, lbbh) values ('4', 'O''Brien 10%', 'A_1', null)");
    auto list = openList(MasterDataKind::products());
    CategoryTreeWidget *tree = list->tree();
    // The root has two direct children (A and B; A1 sits under A). With the root current, all four
    // products show, including the one without a category.
    QCOMPARE(tree->rootItem()->childCount(), 2);
    QCOMPARE(names(*list).size(), 4);

    tree->setCurrentItem(tree->itemOf("A"));
    // With the sub-categories box checked, A shows its own product and A1's. Unchecking the box
    // leaves only A's own.
    QCOMPARE(names(*list), QStringList({"甲品", "乙品"}));
    child<QCheckBox>(list.get(), "ChkZiFenLei")->setChecked(false);
    QCOMPARE(names(*list), QStringList({"甲品"}));

    // A search covers every category and shows its own node.
    search(*list, "商品名称", "包含", "o'brien 10%");
    QCOMPARE(names(*list), QStringList({"O'Brien 10%"}));
    QVERIFY(tree->isSearchItem(tree->currentItem()));
    QVERIFY(child<SearchPanel>(list.get(), "pnlSearch")->isCloseButtonVisible());
    // Toggling the sub-categories leaves a search alone.
    child<QCheckBox>(list.get(), "ChkZiFenLei")->setChecked(true);
    QCOMPARE(names(*list), QStringList({"O'Brien 10%"}));
    // Every product except 4 has an empty spec, so "not equal to A_1" returns the other three,
    // drawn from every category.
    search(*list, "型号规格", "不等于", "A_1");
    QCOMPARE(names(*list), QStringList({"甲品", "乙品", "丙品"}));

    // Non-numeric text for the numeric 单价 column only brings up a message; the three rows found
    // before stay.
    search(*list, "单价", ">", "abc");
    QCOMPARE(s.dialogs().texts(), QStringList{"请输入正确的“数字”"});
    QCOMPARE(names(*list).size(), 3);

    // Closing the search removes the search node and makes the root current, not A, which was
    // current before the search, so all four products show again.
    child<QPushButton>(list.get(), "btnCloseFind")->click();
    QVERIFY(!tree->searchItem());
    QVERIFY(tree->isRoot(tree->currentItem()));
    QCOMPARE(names(*list).size(), 4);
}

void TestMasterDataList::categoryCommandsAndTheirGates() {
    TestSession s("tst_masterdatalist");
    addProducts(s);
    // Category add (19) withheld; category change (20) and product delete (23) granted.
    QString permissions(44, u'1');
    permissions[18] = u'0';
    s.exec("update ygzl set qx = '" + permissions + "' where id = '1'");
    currentOperator().permissions = permissions;
    auto list = openList(MasterDataKind::products());
    CategoryTreeWidget *tree = list->tree();

    auto *menu = child<QMenu>(list.get(), "pmCategory");
    emit menu->aboutToShow();
    // With category add withheld, both add actions are disabled; rename and delete stay enabled.
    QVERIFY(!child<QAction>(list.get(), "actAddSibling")->isEnabled());
    QVERIFY(!child<QAction>(list.get(), "actAddChild")->isEnabled());
    QVERIFY(child<QAction>(list.get(), "actRenameCategory")->isEnabled());
    QVERIFY(child<QAction>(list.get(), "actDeleteCategory")->isEnabled());

    // On the root.
    runMenuAction(list.get(), "pmCategory", "actRenameCategory");
    runMenuAction(list.get(), "pmCategory", "actDeleteCategory");
    QCOMPARE(s.dialogs().texts(), QStringList({"此为系统分类，不可修改！", "此为系统分类，不可删除！"}));
    s.dialogs().clear();

    tree->setCurrentItem(tree->itemOf("A1"));
    // The typed name has spaces around it, but the tree shows it trimmed. The tree's new text is
    // checked only after dispatchAll has delivered the published change.
    s.dialogs().queueInput(" 螺钉 ");
    runMenuAction(list.get(), "pmCategory", "actRenameCategory");
    QCOMPARE(s.dialogs().texts(), QStringList({"请输入新分类名：", "分类修改成功！"}));
    s.dispatchAll();
    QCOMPARE(tree->itemOf("A1")->text(0), QString("螺钉"));
    s.dialogs().clear();

    tree->setCurrentItem(tree->itemOf("B"));
    // B and A are both top-level categories, so renaming B to A's name is refused.
    s.dialogs().queueInput("五金");
    runMenuAction(list.get(), "pmCategory", "actRenameCategory");
    QCOMPARE(s.dialogs().lastMessage().text, QString("同级分类下已存在相同的类别名称！"));
    s.dialogs().clear();

    // The add permission is checked again by the data module.
    s.exec("update ygzl set qx = '" + QString(44, u'1') + "' where id = '1'");
    currentOperator().permissions = QString(44, u'1');
    tree->setCurrentItem(tree->rootItem());
    s.dialogs().queueInput("新类");
    runMenuAction(list.get(), "pmCategory", "actAddChild");
    QCOMPARE(s.dialogs().lastMessage().text, QString("分类添加成功！"));
    s.dispatchAll();
    QCOMPARE(tree->rootItem()->childCount(), 3);
    // A child of the root is stored with a null flbh (an empty middle field in the row text) and
    // level 1.
    QCOMPARE(s.rows("select lbmc, flbh, cc from spfl where lbmc = '新类'"), QStringList{"新类||1"});
    s.dialogs().queueInput("新类");
    tree->setCurrentItem(tree->itemOf("B"));
    // The sibling of B is also top-level, where 新类 now exists, so the add is refused.
    runMenuAction(list.get(), "pmCategory", "actAddSibling");
    QCOMPARE(s.dialogs().lastMessage().text, QString("本级分类已存在相同的类别名称！"));
    s.dialogs().clear();

    tree->setCurrentItem(tree->itemOf("A"));
    // Confirms the delete. Removing A also takes A1 and the products in both (1 and 2), which
    // leaves one product in spzl and only 丙品 on the page.
    s.dialogs().queueAnswer(true);
    runMenuAction(list.get(), "pmCategory", "actDeleteCategory");
    QCOMPARE(s.dialogs().lastMessage().text, QString("分类删除成功！"));
    s.dispatchAll();
    QVERIFY(!tree->itemOf("A1"));
    QCOMPARE(s.value("select count(*) from spzl"), QString("1"));
    QCOMPARE(names(*list), QStringList({"丙品"}));
}

void TestMasterDataList::recordCommandsAndRefusals_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("permissions");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("rowsLeft");

    // A string of 44 '1' characters grants everything. noDelete clears the 23rd character (the
    // product-delete flag); noExport clears the 24th.
    const QString all(44, u'1');
    QString noDelete = all;
    noDelete[22] = u'0';
    QString noExport = all;
    noExport[23] = u'0';
    // rowsLeft counts what stays after the action. The products start at 3 and drop to 2 only for
    // the plain delete; the employees list starts with its single operator row and keeps it.
    QTest::newRow("delete") << "products" << all << "btnDelete"
                            << QStringList{"此操作将彻底删除本记录！", "删除成功！"} << 2;
    // Without the permission the refusal comes before the confirmation question, so the queued
    // answer is never used.
    QTest::newRow("delete without permission")
        << "products" << noDelete << "btnDelete" << QStringList{"当前用户没有“商品资料删除”权限！"} << 3;
    // The delivery-note line names 甲品, so the database refuses only after the confirmation has
    // been answered.
    QTest::newRow("delete a product in use")
        << "in use" << all << "btnDelete"
        << QStringList{"此操作将彻底删除本记录！",
                       "此条记录已在使用中，如需删除，请先删除所有和本记录相关的单据！"}
        << 3;
    QTest::newRow("delete an operator")
        << "employees" << all << "btnDelete"
        << QStringList{"此操作将彻底删除本记录！",
                       "此员工为操作员类型，不能被删除，如果需要删除，请先从操作员管理中删除该员工！"}
        << 1;
    QTest::newRow("export without permission")
        << "products" << noExport << "btnExcel" << QStringList{"当前用户没有“商品资料导出”权限！"} << 3;
    // ProductForm is taken from the registry, so btnAdd has no form to open and says the feature
    // is not ready.
    QTest::newRow("form not built yet")
        << "no form" << all << "btnAdd" << QStringList{"“添加”功能尚未完成，暂时不能使用。"} << 3;
}

void TestMasterDataList::recordCommandsAndRefusals() {
    QFETCH(QString, kind);
    QFETCH(QString, permissions);
    QFETCH(QString, action);
    QFETCH(QStringList, messages);
    QFETCH(int, rowsLeft);

    TestSession s("tst_masterdatalist");
    addProducts(s);
    if (kind == "in use")
        s.exec({"insert into shdzb (lsh, djbh) values ('L1', 'No-1')",
                "insert into shdcb (lsh, xh, spmc, xhgg) values ('L1', 1, '甲品', '')"});
    s.exec("update ygzl set qx = '" + permissions + "' where id = '1'");
    currentOperator().permissions = permissions;
    if (kind == "no form")
        FormRegistry::remove("ProductForm");
    // The confirmation is always answered "yes" ahead of time; rows that never ask leave the
    // answer unused.
    s.dialogs().queueAnswer(true);

    auto list = openList(kind == "employees" ? MasterDataKind::employees() : MasterDataKind::products());
    if (kind == "in use")
        list->grid()->setCurrentRow(names(*list).indexOf("甲品"));
    child<QToolButton>(list.get(), qPrintable(action))->click();
    s.dispatchAll();
    QCOMPARE(s.dialogs().texts(), messages);
    QCOMPARE(list->list().page().rowCount(), rowsLeft);
    // Checking both the page row count and the paging record count makes sure the total and the
    // page stay in step.
    QCOMPARE(list->list().paging().recordCount(), rowsLeft);
}

// own means the write carries the list's own handle; searching means the list shows a search
// result (the same three rows) instead of a category.
void TestMasterDataList::merging_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("searching");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("count");

    // The page before: 甲品, 乙品, 丙品 with 乙品 current; the search shows the same three.
    const QStringList before{"甲品", "乙品", "丙品"};
    QTest::newRow("added by another window: at the end, current stays")
        << "add" << false << false << QStringList{"甲品", "乙品", "丙品", "丁品"} << "乙品" << 4;
    QTest::newRow("added here: at the end and current")
        << "add" << true << false << QStringList{"甲品", "乙品", "丙品", "丁品"} << "丁品" << 4;
    QTest::newRow("added while a search is shown: not merged")
        << "add" << false << true << before << "乙品" << 3;
    // Both rows arrive in one command and one packet, and both are appended.
    QTest::newRow("two added by one document")
        << "add two" << false << false << QStringList{"甲品", "乙品", "丙品", "戊品", "己品"} << "乙品" << 5;
    QTest::newRow("changed elsewhere: in place, current stays")
        << "change" << false << false << QStringList{"甲品", "乙品", "丙品改"} << "乙品" << 3;
    QTest::newRow("changed here: in place and current")
        << "change" << true << false << QStringList{"甲品", "乙品", "丙品改"} << "丙品改" << 3;
    QTest::newRow("changed while searching: in place")
        << "change" << false << true << QStringList{"甲品", "乙品", "丙品改"} << "乙品" << 3;
    QTest::newRow("deleted elsewhere: gone, current stays")
        << "delete" << false << false << QStringList{"乙品", "丙品"} << "乙品" << 2;
    // Unlike an add during a search, a delete is merged even while a search is shown.
    QTest::newRow("deleted while searching")
        << "delete" << true << true << QStringList{"乙品", "丙品"} << "乙品" << 2;
    // A command whose only packet is an empty string leaves the page as it was.
    QTest::newRow("empty packet ignored") << "empty" << false << false << before << "乙品" << 3;
    QTest::newRow("another table ignored") << "partner" << false << false << before << "乙品" << 3;
}

void TestMasterDataList::merging() {
    QFETCH(QString, change);
    QFETCH(bool, own);
    QFETCH(bool, searching);
    QFETCH(QStringList, rows);
    QFETCH(QString, current);
    QFETCH(int, count);

    TestSession s("tst_masterdatalist");
    addProducts(s);
    auto list = openList(MasterDataKind::products());
    if (searching)
        search(*list, "商品名称", "包含", "品");
    QCOMPARE(names(*list), QStringList({"甲品", "乙品", "丙品"}));
    // Row 1 is 乙品, the current row every data row expects to keep unless the change is the list's
    // own.
    list->grid()->setCurrentRow(1);

    // With 0 the store's writes do not carry this list's handle, so the list merges them as
    // another window's.
    MasterDataStore store(s.dm(), own ? list->handle() : 0);
    const MasterDataTables &products = MasterDataTables::products();
    ColumnSet columns;
    defaultProductColumns(columns);
    // Selects the default product columns so that the rows read back after the inserts have the
    // same shape as the list's page.
    const QString selectBack = columns.selectClause() + " from spzl";
    if (change == "add") {
        QVERIFY(store.addRecord(products, {{"spmc", "丁品"}}, Permissions::ProductAdd).ok);
    } else if (change == "change") {
        QVERIFY(store.changeRecord(products, "3", {{"spmc", "丙品改"}}, Permissions::ProductChange).ok);
    } else if (change == "delete") {
        QVERIFY(store.deleteRecord(products, "1", Permissions::ProductDelete).ok);
    } else if (change == "add two") {
        // Products added with a delivery note: one command, one packet of both.
        Command cmd;
        cmd.messageId = MessageIds::RecordAdded;
        cmd.param1 = "SPZL";
        QString error;
        QVERIFY(s.dm().execute({"insert into spzl (id, spmc) values ('5', '戊品')",
                                "insert into spzl (id, spmc) values ('6', '己品')"},
                               {selectBack + " where id in ('5', '6') order by id"}, error, cmd,
                               Permissions::DeliveryNoteAdd));
    } else if (change == "partner") {
        QVERIFY(
            store.addRecord(MasterDataTables::partners(), {{"dwmc", "甲品"}}, Permissions::PartnerAdd).ok);
    } else {
        // Passed straight to executeCommand, so the queue plays no part and dispatchAll has
        // nothing of it to deliver.
        Command empty;
        empty.messageId = MessageIds::RecordChanged;
        empty.param1 = "spzl";
        empty.packets = {QString()};
        list->executeCommand(&empty);
    }
    s.dispatchAll();
    QCOMPARE(names(*list), rows);
    QCOMPARE(currentName(*list), current);
    QCOMPARE(list->list().paging().recordCount(), count);
    // The status text must start with the new total as well, so the paging bar is refreshed along
    // with the page.
    QVERIFY(status(*list).startsWith(QString("共%1条.").arg(count)));
}

void TestMasterDataList::deletedCategoryRereads() {
    TestSession s("tst_masterdatalist");
    addProducts(s);
    auto list = openList(MasterDataKind::products());
    CategoryTreeWidget *tree = list->tree();
    tree->setCurrentItem(tree->itemOf("A"));
    QCOMPARE(names(*list), QStringList({"甲品", "乙品"}));

    // Deleted in another window: the sub-category and its product go from the tree and the page.
    MasterDataStore store(s.dm(), 0);
    // The delete carries handle 0, as if made in another window. A1 and its product 2 leave the
    // tree and the page, and the status reports one record at 50 per page.
    QVERIFY(store.deleteCategory("spfl", "A1", Permissions::ProductDelete).ok);
    s.dispatchAll();
    QVERIFY(!tree->itemOf("A1"));
    QCOMPARE(names(*list), QStringList({"甲品"}));
    QCOMPARE(status(*list), QString("共1条. 50条/页.共1页第1页.当前页：1条"));

    // The shown category itself: its parent is shown instead.
    QVERIFY(store.deleteCategory("spfl", "A", Permissions::ProductDelete).ok);
    s.dispatchAll();
    QVERIFY(tree->isRoot(tree->currentItem()));
    QCOMPARE(names(*list), QStringList({"丙品"}));
}

void TestMasterDataList::newDecimalsKeepTheLayout() {
    TestSession s("tst_masterdatalist");
    addProducts(s);
    // The settings row gives 2 decimals to 单价, so DJ is first shown as "0.00".
    s.exec("insert into xtsz (djxsw, slxsw, jexsw) values (2, 2, 2)");
    auto list = openList(MasterDataKind::products());
    // The operator hides 备注 and widens 单价.
    ColumnSet &cols = const_cast<ColumnSet &>(list->list().columns());
    // Hiding 备注 and setting 单价 to 140 pixels stand for the operator's own layout, which the
    // SettingsSaved refresh must keep.
    cols.columns[cols.indexOfField("BZ")].visibility = ColumnVisibility::Hidden;
    list->grid()->setColumnSet(cols);
    list->grid()->setColumnWidth(list->grid()->tableModel()->columnOfField("DJ"), 140);
    const int dj = list->list().page().indexOf("DJ");
    QCOMPARE(list->list().page().displayFormat(dj), QString("0.00"));

    Command cmd;
    cmd.messageId = MessageIds::SettingsSaved;
    QString error;
    // Sets 3 decimals and publishes SettingsSaved. After the dispatch, 1.5 shows as "1.500", while
    // the hidden column and the 140-pixel width stay, and closing still saves BZ as hidden.
    QVERIFY(s.dm().execute({"update xtsz set djxsw = 3"}, {"select * from xtsz"}, error, cmd,
                           Permissions::SystemSettings));
    s.dispatchAll();
    QCOMPARE(list->list().page().displayFormat(dj), QString("0.000"));
    QCOMPARE(list->grid()->tableModel()->cellText(0, list->grid()->tableModel()->columnOfField("DJ")),
             QString("1.500"));
    QVERIFY(list->grid()->isColumnHidden(list->grid()->tableModel()->columnOfField("BZ")));
    QCOMPARE(list->grid()->columnWidth(list->grid()->tableModel()->columnOfField("DJ")), 140);
    list->close();
    ColumnSet saved;
    defaultProductColumns(saved);
    saved.loadLayout(s.accountSetFolder() + "SpzlGlSname_db1.db");
    QCOMPARE(saved.columns[saved.indexOfField("BZ")].visibility, ColumnVisibility::Hidden);
}

void TestMasterDataList::chooserFromTheKeyboard() {
    TestSession s("tst_masterdatalist");
    s.exec({"insert into wldwzl (id, dwmc, lxr, lxdh, lxdz) values ('1', '甲公司', '张三', '123', '北京')",
            "insert into wldwzl (id, dwmc, lxr, lxdh, lxdz) values ('2', '乙公司', '李四', '456', '上海')"});
    QStringList seen;
    // chooseRecord runs a modal loop and does not return until it closes. A zero-delay timer
    // therefore starts a 10 ms poll inside that loop, which waits until the modal list has loaded,
    // stops and deletes itself, and then plays the keys.
    QTimer::singleShot(0, [&] {
        QTimer *watcher = new QTimer;
        watcher->setInterval(10);
        QObject::connect(watcher, &QTimer::timeout, [&, watcher] {
            auto *list = qobject_cast<MasterDataList *>(QApplication::activeModalWidget());
            if (!list || !list->isLoaded())
                return;
            watcher->stop();
            watcher->deleteLater();
            seen << list->windowTitle()
                 << QString::number(!child<QPushButton>(list, "btnSelect")->isHidden());
            // Enter in the grid takes the current row: the second one, after ↓.
            list->grid()->setFocus();
            QTest::keyClick(list->grid(), Qt::Key_Down);
            // Down moves from the first row to the second, and Return in the grid chooses it, so
            // the returned map holds the second partner's fields under lower-case names.
            QTest::keyClick(list->grid(), Qt::Key_Return);
        });
        watcher->start();
    });
    const std::optional<QVariantMap> chosen = chooseRecord("PartnerList", nullptr);
    QVERIFY(chosen);
    QCOMPARE(seen, QStringList({"客户资料管理", "1"}));
    QCOMPARE(chosen->value("dwmc").toString(), QString("乙公司"));
    QCOMPARE(chosen->value("lxr").toString(), QString("李四"));
    QCOMPARE(chosen->value("lxdh").toString(), QString("456"));
    QCOMPARE(chosen->value("lxdz").toString(), QString("上海"));
    QCOMPARE(chosen->value("id").toString(), QString("2"));
    // The chooser keeps its own settings apart from the list's.
    QVERIFY(QFile::exists(s.accountSetFolder() + "WldwXzSname_db1.db"));

    // Nothing to choose: Enter says so and the chooser stays open until cancelled.
    s.exec("delete from wldwzl");
    // With the table empty, Return and btnSelect each bring up the same message and leave the
    // chooser open. Only reject closes it, and chooseRecord then returns an empty optional.
    QTimer::singleShot(0, [&] {
        QTimer *watcher = new QTimer;
        watcher->setInterval(10);
        QObject::connect(watcher, &QTimer::timeout, [&, watcher] {
            auto *list = qobject_cast<MasterDataList *>(QApplication::activeModalWidget());
            if (!list || !list->isLoaded())
                return;
            watcher->stop();
            watcher->deleteLater();
            list->grid()->setFocus();
            QTest::keyClick(list->grid(), Qt::Key_Return);
            child<QPushButton>(list, "btnSelect")->click();
            list->reject();
        });
        watcher->start();
    });
    QVERIFY(!chooseRecord("PartnerList", nullptr));
    QCOMPARE(s.dialogs().texts(), QStringList({"没有可供选择的记录！", "没有可供选择的记录！"}));
}

// meanwhile may hold several statements separated by ';', which the test case splits before
// running them.
void TestMasterDataList::writesThatHitNothingOrAreRefused_data() {
    QTest::addColumn<QString>("meanwhile"); // what another window did first
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("check"); // a query whose rows stay as they were
    const QString gone = "此记录在数据库中不存在！";
    QTest::newRow("rename a category deleted meanwhile")
        << "delete from spfl where lbbh = 'A1'"
        << "rename A1" << gone << "select lbbh, lbmc from spfl order by lbbh";
    // A is removed directly in SQL first; deleting A1 afterwards is refused with the same
    // not-found message.
    QTest::newRow("delete a category deleted meanwhile")
        << "delete from spfl where lbbh = 'A'"
        << "delete category A1" << gone << "select lbbh from spfl order by lbbh";
    QTest::newRow("delete a product deleted meanwhile")
        << "delete from spzl where id = '2'"
        << "delete record 2" << gone << "select id from spzl order by id";
    QTest::newRow("change a product deleted meanwhile")
        << "delete from spzl where id = '2'"
        << "change record 2" << gone << "select id from spzl order by id";
    // The category's products go with it, unless a note uses one: said in plain words.
    QTest::newRow("delete a category whose product is in use")
        << "insert into shdzb (lsh, djbh, ywrq) values ('L1', 'No-1', '2011-11-07');"
           "insert into shdcb (lsh, xh, spmc, xhgg) values ('L1', 1, '乙品', '')"
        << "delete category A"
        << "删除分类失败！分类下的资料已在单据中使用，如需删除，请先删除所有和这些资料相关的单据！"
        << "select lbbh from spfl order by lbbh";
    // Moves employee 1 into category Y; deleting Y is then refused because it holds an operator.
    QTest::newRow("delete an employee category holding an operator")
        << "insert into ygfl (lbbh, lbmc, cc) values ('Y', '办公室', 1);"
           "update ygzl set lbbh = 'Y' where id = '1'"
        << "delete employee category Y"
        << "删除分类失败！分类下有操作员，如需删除，请先从操作员管理中删除该员工！"
        << "select lbbh from ygfl";
}

void TestMasterDataList::writesThatHitNothingOrAreRefused() {
    QFETCH(QString, meanwhile);
    QFETCH(QString, write);
    QFETCH(QString, message);
    QFETCH(QString, check);
    TestSession s("tst_masterdatalist");
    addProducts(s);
    s.exec(meanwhile.split(u';'));
    const QStringList before = s.rows(check);
    // NoneNeeded turns off the permission gates, so only the data-level refusals are exercised.
    MasterDataStore store(s.dm(), 7);
    const quint8 any = Permissions::NoneNeeded;
    const MasterDataStore::Outcome done =
        write == "rename A1"                    ? store.renameCategory("spfl", "A1", "螺钉", any)
        : write == "delete category A1"         ? store.deleteCategory("spfl", "A1", any)
        : write == "delete category A"          ? store.deleteCategory("spfl", "A", any)
        : write == "delete employee category Y" ? store.deleteCategory("ygfl", "Y", any)
        : write == "delete record 2"
            ? store.deleteRecord(MasterDataTables::products(), "2", any)
            : store.changeRecord(MasterDataTables::products(), "2", {{"spmc", "新名"}}, any);
    // Besides the exact message, the checked rows must match the earlier read and the command
    // queue must stay empty: a refused or empty write publishes nothing for the lists to merge.
    QVERIFY(!done.ok);
    QCOMPARE(done.message, message);
    QCOMPARE(s.rows(check), before);
    QCOMPARE(s.dm().commandQueue().count(), 0);
}

QTEST_MAIN(TestMasterDataList)
#include "tst_masterdatalist.moc"
