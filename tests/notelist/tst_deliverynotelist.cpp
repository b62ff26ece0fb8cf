// The delivery-note list, the view-by chooser and batch settlement offscreen on a real account
// set, driven by object name: opening from the menu, one run through filter, search for
// O'Brien, paging, sorting, audit, void, delete with its question and batch settlement; paging
// and the status line with the count off the UI thread; merging in two windows and in search
// mode; the chooser's refusals and the radio put back when cancelled; the commands' gates; a
// failed read that changes nothing; and the settings kept on close.
#include "../ui/ModalDriver.h"
#include "BatchSettlementDialog.h"
#include "CategoryTreeWidget.h"
#include "Clock.h"
#include "DataModule.h"
#include "DataTableModel.h"
#include "DeliveryForms.h"
#include "DeliveryNoteList.h"
#include "DeliveryNoteListForms.h"
#include "DisplayFormat.h"
#include "FixedClock.h"
#include "FormRegistry.h"
#include "FormTabBar.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "LineItemGrid.h"
#include "ListGrid.h"
#include "MainWindow.h"
#include "MasterDataForms.h"
#include "MasterDataList.h"
#include "NoteFilterPanel.h"
#include "NoteFixture.h"
#include "NoteListCommands.h"
#include "Operator.h"
#include "PagingBar.h"
#include "PasswordDigest.h"
#include "PdfPrinterService.h"
#include "Permissions.h"
#include "ScriptedDialogService.h"
#include "SearchPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Same as child in the other test: the named child of type T, or qFatal with its name.
template <typename T> T *the(QWidget *parent, const char *name) {
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Opens a list as the main window would and waits for its page and its count.
std::unique_ptr<DeliveryNoteList> openList() {
    // Returns only once the first page is there and its count has finished, or warns on timeout.
    auto list = std::make_unique<DeliveryNoteList>();
    list->initialize();
    list->show();
    if (!QTest::qWaitFor([&] { return list->isLoaded() && !list->isCounting(); }))
        qWarning("the list did not load");
    return list;
}

// LSH of each row on the page shown, in grid order.
QStringList keys(const DeliveryNoteList &list) {
    QStringList shown;
    for (int r = 0; r < list.list().page().rowCount(); ++r)
        shown << list.list().page().value(r, "LSH").toString();
    return shown;
}

QString value(const DeliveryNoteList &list, const QString &key, const char *field) {
    // "(none)" stands for a key not on the current page; otherwise the field is given as the grid
    // formats it.
    const int row = list.list().rowOfKey(key);
    return row < 0 ? QString("(none)")
                   : DisplayFormat::plainText(list.list().page().value(row, QLatin1String(field)));
}

QString status(DeliveryNoteList &list) {
    return the<PagingBar>(&list, "pnlPaging")->statusText();
}

void waitForCount(DeliveryNoteList &list) {
    QVERIFY(QTest::qWaitFor([&] { return !list.isCounting(); }));
}

// The lines shown: product names in grid order.
QStringList lineNames(const DeliveryNoteList &list) {
    QStringList names;
    for (int r = 0; r < list.lines().rowCount(); ++r)
        names << list.lines().value(r, "SPMC").toString();
    return names;
}

// Any QAbstractButton, so tool buttons and radio buttons serve too.
void click(QWidget *w, const char *name) {
    QAbstractButton *b = the<QAbstractButton>(w, name);
    b->click();
}

// The operator ticks or unticks a filter box.
void tick(QWidget *list, const char *box) {
    // setChecked does not emit clicked, so the signal is emitted by hand with the new state, as an
    // operator's click would.
    auto *b = the<QGroupBox>(list, box);
    b->setChecked(!b->isChecked());
    emit b->clicked(b->isChecked());
}

void search(DeliveryNoteList &list, const QString &caption, const QString &op, const QString &text) {
    // Picks the field caption, the operator and the text; Return in Edt1 runs the search.
    the<SearchPanel>(&list, "pnlSearch")->selectCaption(caption);
    the<QComboBox>(&list, "cbb2")->setCurrentText(op);
    the<QLineEdit>(&list, "Edt1")->setText(text);
    QTest::keyClick(the<QLineEdit>(&list, "Edt1"), Qt::Key_Return);
}

QString treeNode(DeliveryNoteList &list) {
    // The text of the date tree's current node, empty if none is current.
    const QTreeWidgetItem *item = list.filterPanel()->dateTree()->currentItem();
    return item ? item->text(0) : QString();
}

// Picks `name` in the partner or employee list opened as a chooser.
void pickInList(QWidget *dialog, const QString &field, const QString &name) {
    // Waits for the list to load, then makes current the last row whose field equals the name;
    // with no match the current row stays as it was.
    auto *chooser = qobject_cast<MasterDataList *>(dialog);
    QVERIFY(QTest::qWaitFor([&] { return chooser->isLoaded(); }));
    const DataTable &page = chooser->list().page();
    for (int r = 0; r < page.rowCount(); ++r)
        if (page.value(r, field).toString() == name)
            chooser->grid()->setCurrentRow(r);
    the<QPushButton>(chooser, "btnSelect")->click();
}

void pickCategory(QWidget *dialog, const QString &code) {
    auto *tree = the<CategoryTreeWidget>(dialog, "tv1");
    // The chooser's button is enabled only once the tree is fully read; an empty code picks the
    // root.
    QVERIFY(QTest::qWaitFor([&] { return the<QPushButton>(dialog, "btnChoose")->isEnabled(); }));
    tree->setCurrentItem(code.isEmpty() ? tree->rootItem() : tree->itemOf(code));
    the<QPushButton>(dialog, "btnChoose")->click();
}

// The notes of most cases: N1..N5 of 甲公司, 乙公司 and O'Brien Ltd over March 2011, each with
// lines; N3 audited; N4 voided.
void addNotes(TestSession &s) {
    // N1 (30) and N2 (10) belong to 张三 and fall in March 2011; N3 (50) is audited; N4 (20) is
    // voided and dated 2010; N5 (40) is dated 28 February. N1's lines are inserted with xh 2
    // first, so line order by xh is checked.
    addNoteMasterData(s);
    s.exec({insertNote({"N1", "No-1", "甲公司", "张三", "2011-03-05", "30"}),
            insertNote({"N2", "No-2", "乙公司", "张三", "2011-03-06", "10"}),
            insertNote({"N3", "No-3", "O'Brien Ltd", "李四", "2011-03-07", "50", "0", "0", 1, 1}),
            insertNote({"N4", "No-4", "甲公司", "李四", "2010-12-31", "20", "0", "0", 0, 0}),
            insertNote({"N5", "No-5", "乙公司", "李四", "2011-02-28", "40"}),
            insertLine("N1", 2, "乙品", "2", "20"), insertLine("N1", 1, "甲品", "1", "10"),
            insertLine("N2", 1, "丙品", "5", "10"), insertLine("N3", 1, "丁品", "1", "50"),
            insertLine("N5", 1, "戊品", "4", "40")});
}

} // namespace

class TestDeliveryNoteList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // After each test the modal handlers still waiting are stopped and the "DeliveryNoteEntry"
    // registration is removed, so each test starts without them.
    void cleanup() {
        stopModalWatchers();
        FormRegistry::remove("DeliveryNoteEntry");
    }

    void opensFromTheMainMenu();
    void oneRunThroughTheList();
    void pagingAndTheCount();
    void emptyAccountSet();
    void viewByChooser();
    void mergingInTwoWindows();
    void mergingWhileSearching();
    void commandGates_data();
    void commandGates();
    void amountChanges();
    void printing();
    void entryFormFromTheList();
    void failedReadChangesNothing();
    void settingsKept();
    void batchSettlementDialog();
};

void TestDeliveryNoteList::initTestCase() {
    registerDeliveryNoteListForms();
    registerMasterDataForms();
}

void TestDeliveryNoteList::opensFromTheMainMenu() {
    TestSession s("tst_deliverynotelist");
    addNotes(s);
    MainWindow window(s.dm(), MainWindow::StartUp::Skip);
    QString error;
    // Logs in as the session's operator with the digest of an empty password.
    QVERIFY(s.dm().logIn("默认员工", passwordDigest(QString()), error));
    window.show();
    window.findChild<QAction *>("actDeliveryNotes")->trigger();
    // The menu action opens the list as a single tab in the MDI area.
    QCOMPARE(window.tabBar()->count(), 1);
    auto *list = qobject_cast<DeliveryNoteList *>(window.mdiArea()->subWindowList().value(0)->widget());
    QVERIFY(list);
    QTRY_VERIFY(list->isLoaded());
    QCOMPARE(list->windowTitle(), QString("送货单据管理"));
    QCOMPARE(list->settingsName(), QString("lumnoteSname"));
    // Valid notes, newest key first; the focus waits in the search box.
    QCOMPARE(keys(*list), QStringList({"N5", "N3", "N2", "N1"}));
    // N4 is voided and missing from the page; focus waits in the search box.
    QCOMPARE(list->focusWidget(), the<QWidget>(list, "Edt1"));
    // Enter or a double click in the grid does nothing.
    emit list->headerGrid()->rowActivated(0);
    QVERIFY(s.dialogs().messages().isEmpty());
    window.closeChild();
    QCOMPARE(window.tabBar()->count(), 0);
    // Closing the tab leaves two database files named after the list's settings name in the
    // account folder.
    QVERIFY(QFile::exists(s.accountSetFolder() + "lumnoteSname_db1.db"));
    QVERIFY(QFile::exists(s.accountSetFolder() + "lumnoteSname_db2.db"));
}

void TestDeliveryNoteList::oneRunThroughTheList() {
    // The clock is pinned, so the date tree and any dates the list derives from now are fixed.
    FixedClock clock(QDateTime(QDate(2011, 11, 7), QTime(9, 44)));
    TestSession s("tst_deliverynotelist");
    addNotes(s);
    // Page size 2 is written to the list's settings before it opens.
    iniWriteInteger("fRecordInAPage", "lumnoteSname", 2, currentAccountSet().iniFile);
    auto list = openList();
    QCOMPARE(status(*list), QString("共4条. 2条/页.共2页第1页.当前页：2条"));
    QCOMPARE(keys(*list), QStringList({"N5", "N3"}));
    // The lines of the current note follow, in their order, with their 合计 row.
    list->headerGrid()->setCurrentRow(list->list().rowOfKey("N3"));
    // The current row moves twice; the lines must follow the last one. QTRY_COMPARE waits because
    // the lines may arrive later.
    list->headerGrid()->setCurrentRow(list->list().rowOfKey("N5"));
    QTRY_COMPARE(lineNames(*list), QStringList{"戊品"});

    // Filter: audited notes only (preselected), then not audited.
    tick(list.get(), "chkAudit");
    QCOMPARE(keys(*list), QStringList({"N3"}));
    // Unaudited valid notes are N5, N2, N1; with two per page the first page shows N5, N2.
    the<QRadioButton>(list.get(), "rbUnaudited")->click();
    QCOMPARE(keys(*list), QStringList({"N5", "N2"}));
    QCOMPARE(list->filter().condition(), QString("(ysh = 0) and (yx = 1)"));
    tick(list.get(), "chkAudit");
    // The month node as a range.
    QTreeWidget *tree = list->filterPanel()->dateTree();
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QString("2011年"));
    // Months are indexed from January, so child 2 of 2011年 is 3月.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(2));
    QCOMPARE(treeNode(*list), QString("3月"));
    waitForCount(*list);
    // Valid notes in March 2011 are N1, N2, N3: three notes, two pages.
    QCOMPARE(status(*list), QString("共3条. 2条/页.共2页第1页.当前页：2条"));

    // Search for O'Brien: every note, whatever the filter; the tree shows the search node.
    search(*list, "客户名称", "包含", "o'brien");
    QCOMPARE(keys(*list), QStringList({"N3"}));
    QVERIFY(list->isSearchShown());
    QCOMPARE(treeNode(*list), QString("(查找结果)"));
    // Using a filter leaves the search: back to all dates, the filters applied.
    tick(list.get(), "chkValidity");
    QVERIFY(!list->isSearchShown());
    QCOMPARE(treeNode(*list), QString("(所有日期)"));
    QCOMPARE(tree->topLevelItemCount(), 1);
    waitForCount(*list);
    // With the validity box ticked the voided N4 counts too: five notes, three pages.
    QCOMPARE(status(*list), QString("共5条. 2条/页.共3页第1页.当前页：2条"));

    // Paging: no count on a page turn.
    click(list.get(), "btnNext");
    QVERIFY(!list->isCounting());
    QCOMPARE(keys(*list), QStringList({"N3", "N2"}));
    click(list.get(), "btnLast");
    QCOMPARE(status(*list), QString("共5条. 2条/页.共3页第3页.当前页：1条"));
    click(list.get(), "btnNext");
    QCOMPARE(s.dialogs().texts(), QStringList{"当前已是最后一页!"});
    s.dialogs().clear();

    // Sort by 单据金额 on the page shown; no count either.
    emit list->headerGrid()->titleClicked("DJJE");
    QVERIFY(!list->isCounting());
    QCOMPARE(list->headerGrid()->columnTitle("DJJE"), QString("单据金额↑"));
    QCOMPARE(keys(*list), QStringList({"N3"})); // 10 20 | 30 40 | 50
    click(list.get(), "btnFirst");
    QCOMPARE(keys(*list), QStringList({"N2", "N4"}));

    // Audit the current note: merged from its command, the row stays current.
    list->headerGrid()->setCurrentRow(0);
    click(list.get(), "btnAudit");
    QCOMPARE(s.dialogs().lastMessage().text, QString("单据审核成功！"));
    // The result reaches the list only when the queued command is dispatched.
    s.dispatchAll();
    QCOMPARE(value(*list, "N2", "YSH"), QString("1"));
    QCOMPARE(list->currentSerialKey(), QString("N2"));
    // An audited note is not voided; un-audited, it is, and stays on the page.
    click(list.get(), "btnVoid");
    QCOMPARE(s.dialogs().lastMessage().text, QString("单据作废失败！此单据已审核，如需作废请先反审本单！"));
    click(list.get(), "btnUnaudit");
    click(list.get(), "btnVoid");
    QCOMPARE(s.dialogs().lastMessage().text, QString("单据作废成功！"));
    s.dispatchAll();
    QCOMPARE(value(*list, "N2", "YX"), QString("0"));
    QCOMPARE(value(*list, "N2", "YSH"), QString("0"));

    // Delete asks first; "否" changes nothing.
    s.dialogs().clear();
    // The queued false answers the delete question with 否.
    s.dialogs().queueAnswer(false);
    click(list.get(), "btnDelete");
    QCOMPARE(s.dialogs().texts(), QStringList{"此操作将彻底从数据库中删除本单据，不可恢复！！！"});
    QCOMPARE(s.value("select count(*) from shdzb where lsh = 'N2'"), QString("1"));
    s.dialogs().queueAnswer(true);
    click(list.get(), "btnDelete");
    QCOMPARE(s.dialogs().lastMessage().text, QString("单据删除成功！"));
    s.dispatchAll();
    // After the delete is dispatched, page 1 holds N4 alone and the total drops to 4.
    QCOMPARE(keys(*list), QStringList({"N4"}));
    QCOMPARE(list->currentSerialKey(), QString("N4"));
    QCOMPARE(status(*list), QString("共4条. 2条/页.共2页第1页.当前页：1条"));

    // Batch settlement by numbers: the valid unsettled ones.
    s.dialogs().clear();
    whenModal("frmPiLiangJieZang", [&](QWidget *dialog) {
        the<QRadioButton>(dialog, "rb1")->click();
        // Numbers are separated by an ideographic space and by ASCII spaces. No-1 and No-5 are
        // settled; No-4 is voided and No-3 is not listed, so both keep yjq 0.
        the<QLineEdit>(dialog, "EdtDanJuBianHao")->setText(QString("No-1\u3000No-4  No-5"));
        s.dialogs().queueAnswer(true);
        click(dialog, "btnOk");
    });
    click(list.get(), "btnBatchSettle");
    QCOMPARE(s.dialogs().texts(), QStringList({"执行此操作后，所有符合条件的单据，已收金额将会被修改为应收金"
                                               "额同等大小，单据状态改为已结清，此操"
                                               "作不可撤消！！",
                                               "批量结账成功！"}));
    QCOMPARE(s.rows("select lsh, yjq from shdzbst order by lsh"),
             QStringList({"N1|1", "N3|0", "N4|0", "N5|1"}));
    // The page is read again and the current note stays current.
    s.dispatchAll();
    // QTRY waits for the count that the re-read page starts.
    QTRY_VERIFY(!list->isCounting());
    QCOMPARE(list->currentSerialKey(), QString("N4"));
    click(list.get(), "btnLast");
    // On the last page of the amount order N5 now reads as settled.
    QCOMPARE(value(*list, "N5", "YJQ"), QString("1"));
}

void TestDeliveryNoteList::pagingAndTheCount() {
    TestSession s("tst_deliverynotelist");
    addNoteMasterData(s);
    QStringList sqls;
    for (int i = 1; i <= 101; ++i)
        sqls << insertNote({QString("K%1").arg(i, 3, 10, QChar('0')), QString("No-%1").arg(i), "甲公司",
                            "张三", "2011-03-05"});
    s.exec(sqls);
    auto list = std::make_unique<DeliveryNoteList>();
    list->initialize();
    list->show();
    QTRY_VERIFY(list->isLoaded());
    // The page is there before its rows are counted.
    if (list->isCounting()) {
        QCOMPARE(status(*list), QString("共…条. 50条/页.共…页第1页.当前页：50条"));
        QVERIFY(!the<QAbstractButton>(list.get(), "btnNext")->isEnabled());
    }
    waitForCount(*list);
    // 101 notes at the default 50 per page: three pages, the last holding one note.
    QCOMPARE(status(*list), QString("共101条. 50条/页.共3页第1页.当前页：50条"));
    QVERIFY(the<QAbstractButton>(list.get(), "btnNext")->isEnabled());
    click(list.get(), "btnLast");
    QCOMPARE(status(*list), QString("共101条. 50条/页.共3页第3页.当前页：1条"));
    QCOMPARE(keys(*list), QStringList{"K001"});

    // 100 rows: two pages. A first page that is not full needs no count at all.
    s.exec("delete from shdzb where lsh = 'K001'");
    click(list.get(), "btnRefresh");
    waitForCount(*list);
    // After the refresh, 100 notes are two pages and the list stays on the last page.
    QCOMPARE(status(*list), QString("共100条. 50条/页.共2页第2页.当前页：50条"));
    // Keys K002 to K010 remain, nine notes.
    s.exec("delete from shdzb where lsh > 'K010'");
    search(*list, "客户名称", "等于", "甲公司");
    // Nine rows fill less than the first page, so the total is known without a count.
    QVERIFY(!list->isCounting());
    QCOMPARE(status(*list), QString("共9条. 50条/页.共1页第1页.当前页：9条"));
}

void TestDeliveryNoteList::emptyAccountSet() {
    FixedClock clock(QDateTime(QDate(2011, 11, 7), QTime(9, 44)));
    TestSession s("tst_deliverynotelist");
    auto list = openList();
    // No notes: no pages, yet page 1 is reported.
    QCOMPARE(status(*list), QString("共0条. 50条/页.共0页第1页.当前页：0条"));
    QTreeWidget *tree = list->filterPanel()->dateTree();
    QCOMPARE(tree->topLevelItem(0)->text(0), QString("(所有日期)"));
    // With no notes the tree still holds the year of the pinned clock, 2011, with all twelve
    // months.
    QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
    QTreeWidgetItem *year = tree->topLevelItem(0)->child(0);
    QCOMPARE(year->text(0), QString("2011年"));
    QCOMPARE(year->childCount(), 12);
    QCOMPARE(year->child(11)->text(0), QString("12月"));
    // Nothing to act on.
    click(list.get(), "btnView");
    click(list.get(), "btnNext");
    QCOMPARE(s.dialogs().texts(), QStringList({"当前没有可供操作的记录！", "当前已是最后一页!"}));
    QVERIFY(list->lines().rowCount() == 0);
    // The 合计 row of no lines still has its places.
    QCOMPARE(list->lineGrid()->footerText("SL"), QString("0.00"));
    QCOMPARE(list->lineGrid()->footerText("JE"), QString("0.00"));

    // A note published later, years away, widens the tree without gaps.
    addNoteMasterData(s);
    // The note is dated 2014-06-01, years after the clock's 2011.
    s.exec(insertNote({"N9", "No-9", "甲公司", "张三", "2014-06-01"}));
    Command cmd;
    cmd.messageId = MessageIds::RecordAdded;
    cmd.param1 = "Shdzbst";
    cmd.senderHandle = 1;
    // NoteListCommands with handle 0 supplies the header-row query the list reads to merge the
    // note.
    NoteListCommands commands(s.dm(), 0, list->list().columns());
    QString error;
    // The command is published with the header-row query for N9; dispatchAll then delivers it to
    // the list.
    QVERIFY(s.dm().execute(VariantArray::fromStrings({}),
                           VariantArray::fromStrings({commands.headerRowSql("N9")}), error, cmd,
                           Permissions::NoneNeeded));
    s.dispatchAll();
    QCOMPARE(keys(*list), QStringList{"N9"});
    QCOMPARE(status(*list), QString("共1条. 50条/页.共1页第1页.当前页：1条"));
    QStringList years;
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
        years << tree->topLevelItem(0)->child(i)->text(0);
    // The tree grows to 2014 with 2013 and 2012 filled in, newest year first.
    QCOMPARE(years, QStringList({"2014年", "2013年", "2012年", "2011年"}));
}

void TestDeliveryNoteList::viewByChooser() {
    TestSession s("tst_deliverynotelist");
    addNotes(s);
    auto list = openList();
    // The filter on opening, compared after a cancelled choice.
    const NoteListFilter opening = list->filter();

    // Ticking asks; cancelling leaves the box unticked and reads nothing.
    whenModal("frmCaKanXuanZe", [](QWidget *dialog) { click(dialog, "btnCancel"); });
    tick(list.get(), "chkCustomer");
    QVERIFY(!the<QGroupBox>(list.get(), "chkCustomer")->isChecked());
    QCOMPARE(list->filter(), opening);

    // A name is needed before 确定; then the customer's notes.
    whenModal("frmCaKanXuanZe", [&](QWidget *dialog) {
        // 确定 with no name gives the message and leaves the dialog open.
        click(dialog, "btnOk");
        QCOMPARE(s.dialogs().lastMessage().text, QString("名称不能为空！"));
        // The partner list that btnPickName opens is answered by a handler registered before the
        // click.
        whenModal("FrmWangLaiDanWeiGuanLi",
                  [](QWidget *partners) { pickInList(partners, "DWMC", "乙公司"); });
        click(dialog, "btnPickName");
        QCOMPARE(the<QLineEdit>(dialog, "EdtMinCen")->text(), QString("乙公司"));
        click(dialog, "btnOk");
    });
    tick(list.get(), "chkCustomer");
    // 乙公司 owns N2 and N5.
    QCOMPARE(keys(*list), QStringList({"N5", "N2"}));
    QCOMPARE(the<QLabel>(list.get(), "lblCustomer")->text(), QString("乙公司"));

    // 分类 with no category chosen asks; cancelling puts the radio back (never an empty IN list).
    whenModal("frmCaKanXuanZe", [&](QWidget *dialog) {
        // Clicking the category radio opens the chooser with its category option already checked.
        QVERIFY(the<QRadioButton>(dialog, "RBtnFenLei")->isChecked());
        click(dialog, "btnOk");
        QCOMPARE(s.dialogs().lastMessage().text, QString("要选择一个分类！不能为：(所有)"));
        click(dialog, "btnCancel");
    });
    the<QRadioButton>(list.get(), "rbCustomerCategory")->click();
    // Cancelled, the radio goes back to the name, and the name filter still applies.
    QVERIFY(the<QRadioButton>(list.get(), "rbCustomerName")->isChecked());
    QCOMPARE(keys(*list), QStringList({"N5", "N2"}));

    // The root is no category; 华东 with its sub-category 上海 is.
    whenModal("frmCaKanXuanZe", [&](QWidget *dialog) {
        // Picking the root gives the message and leaves the path empty; 01 is accepted.
        whenModal("frmFenLeiXuanZe", [](QWidget *categories) { pickCategory(categories, ""); });
        click(dialog, "btnPickCategory");
        QCOMPARE(
            s.dialogs().lastMessage().text,
            QString("所选择分类为：(所有) ，请选择一个有效的分类，在为所有分类时，则无须选择按分类查看！"));
        QVERIFY(the<QLineEdit>(dialog, "EdtLbPath")->text().isEmpty());
        whenModal("frmFenLeiXuanZe", [](QWidget *categories) { pickCategory(categories, "01"); });
        click(dialog, "btnPickCategory");
        QCOMPARE(the<QLineEdit>(dialog, "EdtLbPath")->text(), QString("(所有)\\华东"));
        click(dialog, "btnOk");
    });
    the<QRadioButton>(list.get(), "rbCustomerCategory")->click();
    // With sub-categories included the codes are 01 and 0101: N1 of 甲公司 in 01, N2 and N5 of 乙公司 in
    // 0101; the voided N4 stays out.
    QCOMPARE(list->filter().customer.categoryCodes, QStringList({"01", "0101"}));
    QCOMPARE(keys(*list), QStringList({"N5", "N2", "N1"}));
    // Without sub-categories: 华东 alone.
    emit the<QCheckBox>(list.get(), "chkCustomerSub")->clicked(false);
    QCOMPARE(keys(*list), QStringList{"N1"});
    // Back to the name chosen before: no question.
    the<QRadioButton>(list.get(), "rbCustomerName")->click();
    QCOMPARE(keys(*list), QStringList({"N5", "N2"}));
    // Unticking shows every customer again at once.
    tick(list.get(), "chkCustomer");
    QCOMPARE(keys(*list), QStringList({"N5", "N3", "N2", "N1"}));

    // The handler's chooser picks from the employees.
    whenModal("frmCaKanXuanZe", [&](QWidget *dialog) {
        whenModal("FrmYuanGonZiLiaoGuanLi",
                  [](QWidget *employees) { pickInList(employees, "YGXM", "李四"); });
        click(dialog, "btnPickName");
        click(dialog, "btnOk");
    });
    // Valid notes handled by 李四 are N3 and N5.
    tick(list.get(), "chkHandler");
    QCOMPARE(keys(*list), QStringList({"N5", "N3"}));
    // Every dialog call was one the script expected.
    QCOMPARE(s.dialogs().unexpectedCalls(), 0);
}

void TestDeliveryNoteList::mergingInTwoWindows() {
    TestSession s("tst_deliverynotelist");
    addNotes(s);
    auto own = openList();
    auto other = openList();
    own->headerGrid()->setCurrentRow(own->list().rowOfKey("N2"));
    other->headerGrid()->setCurrentRow(other->list().rowOfKey("N1"));
    // N1's lines come in xh order although they were inserted the other way round.
    QTRY_COMPARE(lineNames(*other), QStringList({"甲品", "乙品"}));

    // A note saved on behalf of one list (its entry form): current there, aside in the other.
    s.exec({insertNote({"N9", "No-9", "O'Brien Ltd", "张三", "2011-04-01", "70"}),
            insertLine("N9", 1, "己品", "7", "70")});
    // The command is sent on behalf of own, as its entry form would.
    NoteListCommands commands(s.dm(), own->handle(), own->list().columns());
    Command cmd;
    cmd.messageId = MessageIds::RecordAdded;
    cmd.param1 = "Shdzbst";
    cmd.senderHandle = own->handle();
    QString error;
    QVERIFY(s.dm().execute(VariantArray::fromStrings({}),
                           VariantArray::fromStrings({commands.headerRowSql("N9")}), error, cmd,
                           Permissions::NoneNeeded));
    s.dispatchAll();
    for (DeliveryNoteList *list : {own.get(), other.get()}) {
        // Both lists append N9 at the end of the page instead of re-sorting, and the total grows
        // to 5.
        QCOMPARE(keys(*list), QStringList({"N5", "N3", "N2", "N1", "N9"}));
        QCOMPARE(status(*list), QString("共5条. 50条/页.共1页第1页.当前页：5条"));
    }
    // Only the sender's list makes the new note current and reads its lines.
    QCOMPARE(own->currentSerialKey(), QString("N9"));
    QCOMPARE(lineNames(*own), QStringList{"己品"});
    QCOMPARE(other->currentSerialKey(), QString("N1"));

    // The same note published again after a reload read it: updated, not shown twice.
    click(own.get(), "btnRefresh");
    waitForCount(*own);
    QVERIFY(s.dm().execute(VariantArray::fromStrings({}),
                           VariantArray::fromStrings({commands.headerRowSql("N9")}), error, cmd,
                           Permissions::NoneNeeded));
    s.dispatchAll();
    // After the reload own reads N9 in key order; publishing it again updates that row without
    // adding a second.
    QCOMPARE(keys(*own), QStringList({"N9", "N5", "N3", "N2", "N1"}));
    QCOMPARE(status(*own), QString("共5条. 50条/页.共1页第1页.当前页：5条"));

    // The other window's current note changed there, its lines too: it reads them again.
    other->headerGrid()->setCurrentRow(other->list().rowOfKey("N1"));
    // A line of N1 changes directly in the database, with no command of its own.
    s.exec("update shdcb set spmc = '改品' where lsh = 'N1' and xh = 1");
    // The audit is sent on behalf of own; the other window, whose current note is N1, merges the
    // change and reads N1's lines again.
    NoteListCommands(s.dm(), own->handle(), own->list().columns()).audit("N1", DataModule::AnyVersion);
    s.dispatchAll();
    QCOMPARE(value(*other, "N1", "YSH"), QString("1"));
    QCOMPARE(other->currentSerialKey(), QString("N1"));
    QCOMPARE(lineNames(*other), QStringList({"改品", "乙品"}));

    // Deleted in one window: gone from both; the other keeps its current note.
    other->headerGrid()->setCurrentRow(other->list().rowOfKey("N3"));
    own->headerGrid()->setCurrentRow(own->list().rowOfKey("N5"));
    // The delete is sent on behalf of own; both windows drop N5 and the other keeps N3 current.
    QVERIFY(NoteListCommands(s.dm(), own->handle(), own->list().columns())
                .deleteNote("N5", DataModule::AnyVersion)
                .ok);
    s.dispatchAll();
    QCOMPARE(keys(*own), QStringList({"N9", "N3", "N2", "N1"}));
    QCOMPARE(other->currentSerialKey(), QString("N3"));
    QCOMPARE(status(*other), QString("共4条. 50条/页.共1页第1页.当前页：4条"));

    // New decimals: the formats change, the operator's widths stay.
    own->headerGrid()->setColumnWidth(own->headerGrid()->tableModel()->columnOfField("DJJE"), 133);
    // Amounts switch to three decimals; the SettingsSaved command tells the lists to reformat.
    systemSettings().amountDecimals = 3;
    s.dm().commandQueue().add(MessageIds::SettingsSaved, {}, {}, {});
    s.dispatchAll();
    const int djje = own->headerGrid()->tableModel()->columnOfField("DJJE");
    QCOMPARE(own->headerGrid()->tableModel()->cellText(own->list().rowOfKey("N1"), djje), QString("30.000"));
    // The width the operator set survives the reformat.
    QCOMPARE(own->headerGrid()->columnWidth(djje), 133);
    const int je = own->lineGrid()->tableModel()->columnOfField("JE");
    QVERIFY(own->lineGrid()->tableModel()->cellText(0, je).endsWith(".000"));
}

void TestDeliveryNoteList::mergingWhileSearching() {
    TestSession s("tst_deliverynotelist");
    addNotes(s);
    auto list = openList();
    search(*list, "客户名称", "包含", "公司");
    // The search ignores the validity filter, so the voided N4 is shown; O'Brien Ltd holds no 公司.
    QCOMPARE(keys(*list), QStringList({"N5", "N4", "N2", "N1"}));
    waitForCount(*list);

    // A new note may not match the search: not added, even when saved for this list.
    s.exec(insertNote({"N9", "No-9", "甲公司", "张三", "2011-04-01"}));
    NoteListCommands commands(s.dm(), list->handle(), list->list().columns());
    Command cmd;
    cmd.messageId = MessageIds::RecordAdded;
    cmd.param1 = "Shdzbst";
    cmd.senderHandle = list->handle();
    QString error;
    QVERIFY(s.dm().execute(VariantArray::fromStrings({}),
                           VariantArray::fromStrings({commands.headerRowSql("N9")}), error, cmd,
                           Permissions::NoneNeeded));
    s.dispatchAll();
    // N9's customer contains 公司, yet in search mode a new note is not added, even for the list
    // that sent it.
    QCOMPARE(keys(*list), QStringList({"N5", "N4", "N2", "N1"}));
    // A note on the page changed by another window is updated all the same.
    list->headerGrid()->setCurrentRow(0);
    // Handle 12345 is no open list, standing for another window.
    QVERIFY(NoteListCommands(s.dm(), 12345, list->list().columns()).audit("N2", DataModule::AnyVersion).ok);
    s.dispatchAll();
    QCOMPARE(value(*list, "N2", "YSH"), QString("1"));
    // The current row stays at row 0, N5.
    QCOMPARE(list->currentSerialKey(), QString("N5"));
    QVERIFY(list->isSearchShown());
}

void TestDeliveryNoteList::commandGates_data() {
    QTest::addColumn<QString>("button");
    // A non-zero value is the 1-based position set to '0' in the permission string.
    QTest::addColumn<int>("permission"); // 0: every permission
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("message");

    const QString all;
    QTest::newRow("change an audited note") << "btnEdit" << 0 << "N3"
                                            << "单据已审核，如需修改请先反审本单！";
    QTest::newRow("add refused") << "btnAdd" << int(Permissions::DeliveryNoteAdd) << "N1"
                                 << "当前用户没有“添加”权限！";
    QTest::newRow("change refused") << "btnEdit" << int(Permissions::DeliveryNoteChange) << "N1"
                                    << "当前用户没有“修改”权限！";
    QTest::newRow("void refused") << "btnVoid" << int(Permissions::DeliveryNoteVoid) << "N1"
                                  << "当前用户没有“作废”权限！";
    QTest::newRow("restore refused") << "btnRestore" << int(Permissions::DeliveryNoteRestore) << "N1"
                                     << "当前用户没有“恢复”权限！";
    QTest::newRow("delete refused") << "btnDelete" << int(Permissions::DeliveryNoteDelete) << "N1"
                                    << "当前用户没有“删除”权限！";
    QTest::newRow("audit refused") << "btnAudit" << int(Permissions::DeliveryNoteAudit) << "N1"
                                   << "当前用户没有“审核”权限！";
    QTest::newRow("un-audit refused") << "btnUnaudit" << int(Permissions::DeliveryNoteUnaudit) << "N3"
                                      << "当前用户没有“反审”权限！";
    QTest::newRow("received refused") << "actReceived" << int(Permissions::DeliveryNoteReceipt) << "N1"
                                      << "当前用户没有“已收金额修改”权限！";
    QTest::newRow("discount refused") << "actDiscount" << int(Permissions::DeliveryNoteDiscount) << "N1"
                                      << "当前用户没有“优惠金额修改”权限！";
    QTest::newRow("discount of an audited note") << "actDiscount" << 0 << "N3"
                                                 << "单据已审核，如需修改请先反审本单！";
    QTest::newRow("batch settlement refused by the data layer")
        << "btnBatchSettle" << int(Permissions::DeliveryNoteBatchSettle) << "N1"
        << "批量结账失败！错误：该操作需要：送货单批量结账 权限";
}

void TestDeliveryNoteList::commandGates() {
    QFETCH(QString, button);
    QFETCH(int, permission);
    QFETCH(QString, current);
    QFETCH(QString, message);

    TestSession s("tst_deliverynotelist");
    addNotes(s);
    // 44 permission positions, all '1', with at most one turned off.
    QString permissions(44, u'1');
    if (permission)
        permissions[permission - 1] = u'0';
    // Written to both the database row and the in-memory operator, so the list's check and the
    // data layer's agree.
    s.exec("update ygzl set qx = '" + permissions + "' where id = '1'");
    currentOperator().permissions = permissions;
    auto list = openList();
    list->headerGrid()->setCurrentRow(list->list().rowOfKey(current));
    // For the batch settlement row the dialog's customer and handler boxes are toggled and the
    // question answered yes, so the refusal comes from the data layer.
    whenModal("frmPiLiangJieZang", [&](QWidget *dialog) {
        the<QCheckBox>(dialog, "chkKeHu")->click();
        the<QCheckBox>(dialog, "chkJinSouRen")->click();
        s.dialogs().queueAnswer(true);
        click(dialog, "btnOk");
    });
    if (button.startsWith("act")) {
        // "act" names are context-menu actions; aboutToShow is emitted first so the menu sets up
        // its actions for the current note.
        emit the<QMenu>(list.get(), "pmHeader")->aboutToShow();
        the<QAction>(list.get(), qPrintable(button))->trigger();
    } else {
        click(list.get(), qPrintable(button));
    }
    QCOMPARE(s.dialogs().lastMessage().text, message);
    // Nothing changed in the database.
    QCOMPARE(s.rows("select lsh, yx, ysh, yjje, yhje from shdzb order by lsh"),
             QStringList({"N1|1|0|0|0", "N2|1|0|0|0", "N3|1|1|0|0", "N4|0|0|0|0", "N5|1|0|0|0"}));
}

void TestDeliveryNoteList::amountChanges() {
    TestSession s("tst_deliverynotelist");
    addNotes(s);
    auto list = openList();
    list->headerGrid()->setCurrentRow(list->list().rowOfKey("N1"));
    const auto run = [&](const char *action) {
        emit the<QMenu>(list.get(), "pmHeader")->aboutToShow();
        the<QAction>(list.get(), action)->trigger();
    };
    // The prompt shows the balance; a negative amount and a non-number are refused.
    s.dialogs().queueInput("-5");
    s.dialogs().queueInput("五元");
    s.dialogs().queueInput("12.345");
    run("actReceived");
    run("actReceived");
    run("actReceived");
    QCOMPARE(s.dialogs().texts(),
             QStringList({"当前单据应收余额为：30.00 请输入已收金额！", "金额不能为负数！",
                          "当前单据应收余额为：30.00 请输入已收金额！", "请输入正确的数字类型！",
                          "当前单据应收余额为：30.00 请输入已收金额！", "修改已收金额成功！"}));
    s.dispatchAll();
    // 12.345 is stored as 12.35, so the balance is 30 - 12.35 = 17.65.
    QCOMPARE(value(*list, "N1", "YJJE"), QString("12.35"));
    QCOMPARE(value(*list, "N1", "YJYE"), QString("17.65"));
    s.dialogs().clear();
    s.dialogs().queueInput("17.65");
    // A discount equal to the whole balance leaves nothing owed, and the note reads as settled.
    run("actDiscount");
    QCOMPARE(s.dialogs().texts(),
             QStringList({"当前单据应收余额为：17.65 请输入优惠金额！", "修改优惠金额成功！"}));
    s.dispatchAll();
    QCOMPARE(value(*list, "N1", "YJQ"), QString("1"));
    // A voided note takes neither.
    s.dialogs().clear();
    // The validity box is ticked so the voided N4 is on the page.
    tick(list.get(), "chkValidity");
    list->headerGrid()->setCurrentRow(list->list().rowOfKey("N4"));
    run("actReceived");
    run("actDiscount");
    QCOMPARE(s.dialogs().texts(), QStringList({"此单据已作废！", "此单据已作废！"}));
}

void TestDeliveryNoteList::printing() {
    TestSession s("tst_deliverynotelist");
    addNotes(s);
    QVERIFY(s.dm().loadSystemSettings());
    // One printer, with output under the session's home folder.
    PdfPrinterService printers({"打印机甲"}, s.home().path());
    auto list = openList();
    const auto print = [&](const QString &key) {
        list->headerGrid()->setCurrentRow(list->list().rowOfKey(key));
        whenModal("frmDanJuMuBanXuanZe", [](QWidget *chooser) {
            // The template list must be visible before preview is pressed.
            QVERIFY(QTest::qWaitFor([&] { return the<QWidget>(chooser, "LstMb")->isVisible(); }));
            click(chooser, "BtnPreview");
        });
        click(list.get(), "btnPrint");
    };
    // The template first, then the note's state.
    print("N1");
    // The template is chosen first; the unaudited N1 is refused only after that.
    QCOMPARE(s.dialogs().texts(), QStringList{"此单据未审核，不能打印！"});
    // An audited note is previewed.
    bool previewed = false;
    whenModal("FrmSonHuoDanDaYin", [&](QWidget *preview) {
        previewed = true;
        // Rejecting the preview dialog closes it without printing.
        static_cast<QDialog *>(preview)->reject();
    });
    print("N3");
    QVERIFY(previewed);
    // Printing N3 adds no message; the only text is still N1's.
    QCOMPARE(s.dialogs().texts(), QStringList{"此单据未审核，不能打印！"});
    // Without the permission, after the template was chosen.
    QString permissions(44, u'1');
    // Only the print position is turned off.
    permissions[Permissions::DeliveryNotePrint - 1] = u'0';
    currentOperator().permissions = permissions;
    s.dialogs().clear();
    print("N3");
    QCOMPARE(s.dialogs().texts(), QStringList{"当前用户没有“打印”权限！"});
}

void TestDeliveryNoteList::entryFormFromTheList() {
    TestSession s("tst_deliverynotelist");
    addNotes(s);
    QVERIFY(s.dm().loadSystemSettings());
    // The entry form is set to close after saving, so the whenModal handler's save returns control
    // to the list.
    iniWriteBool("chkAfterSaveAdd", "ShdXxSname", false, currentAccountSet().iniFile);
    registerDeliveryForms();
    auto list = openList();
    auto other = openList();

    // A note added from the list becomes its current note; the other list keeps its own.
    other->headerGrid()->setCurrentRow(other->list().rowOfKey("N2"));
    whenModal("FrmSonHuoDanXinXi", [&](QWidget *form) {
        QCOMPARE(static_cast<FormBase *>(form)->displayMode(), FormBase::DisplayMode::Add);
        the<QLineEdit>(form, "EdtWangLaiDanWei")->setText("O'Brien Ltd");
        auto *grid = the<LineItemGrid>(form, "StrGrd1");
        // The grid's first row gets a product and a quantity, found by column title.
        grid->setCellText(0, grid->columnOf("商品名称"), "庚品");
        grid->setCellText(0, grid->columnOf("数量"), "3");
        click(form, "btnSave");
    });
    click(list.get(), "btnAdd");
    QCOMPARE(s.dialogs().lastMessage().text, QString("保存成功！"));
    s.dispatchAll();
    // Notes added here have keys not starting with N, which picks out the saved note.
    const QString added = s.value("select lsh from shdzb where wldw = 'O''Brien Ltd' and lsh not like 'N%'");
    QVERIFY(!added.isEmpty());
    QCOMPARE(list->currentSerialKey(), added);
    QCOMPARE(lineNames(*list), QStringList{"庚品"});
    QCOMPARE(other->currentSerialKey(), QString("N2"));
    // The other list appends the new note at the end and keeps N2 current.
    QCOMPARE(keys(*other).last(), added);

    // 查看 and 修改 open the current note in their modes.
    QStringList opened;
    const auto record = [&](QWidget *form) {
        auto *entry = static_cast<FormBase *>(form);
        // Records key and mode for each form opened; 查看 gives mode 1 and 修改 mode 4.
        opened << entry->recordKey() + '/' + QString::number(int(entry->displayMode()));
        static_cast<QDialog *>(form)->reject();
    };
    whenModal("FrmSonHuoDanXinXi", record);
    click(list.get(), "btnView");
    whenModal("FrmSonHuoDanXinXi", record);
    click(list.get(), "btnEdit");
    QCOMPARE(opened, QStringList({added + "/1", added + "/4"}));
}

void TestDeliveryNoteList::failedReadChangesNothing() {
    TestSession s("tst_deliverynotelist");
    addNotes(s);
    iniWriteInteger("fRecordInAPage", "lumnoteSname", 2, currentAccountSet().iniFile);
    auto list = openList();
    const NoteListFilter before = list->filter();
    // The operator can no longer read: every read fails.
    s.exec("update ygzl set kdl = 0 where id = '1'");
    // The read fails, so the box is put back unticked and the filter and the list's condition stay
    // as before.
    tick(list.get(), "chkAudit");
    QVERIFY(!the<QGroupBox>(list.get(), "chkAudit")->isChecked());
    QCOMPARE(list->filter(), before);
    QCOMPARE(list->list().condition(), QString("(yx = 1)"));
    QTreeWidget *tree = list->filterPanel()->dateTree();
    // Choosing the year node fails too and the tree goes back to (所有日期).
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    QCOMPARE(treeNode(*list), QString("(所有日期)"));
    click(list.get(), "btnNext");
    // The next-page read fails, leaving page 1 and its rows.
    QCOMPARE(status(*list), QString("共4条. 2条/页.共2页第1页.当前页：2条"));
    QCOMPARE(keys(*list), QStringList({"N5", "N3"}));
    search(*list, "客户名称", "包含", "甲");
    // A failed search does not enter search mode or add a search node to the tree.
    QVERIFY(!list->isSearchShown());
    QCOMPARE(tree->topLevelItemCount(), 1);
}

void TestDeliveryNoteList::settingsKept() {
    TestSession s("tst_deliverynotelist");
    addNotes(s);
    {
        auto list = openList();
        // The queued "3" answers the page-size prompt.
        s.dialogs().queueInput("3");
        click(list.get(), "btnPageSize");
        waitForCount(*list);
        QCOMPARE(status(*list), QString("共4条. 3条/页.共2页第1页.当前页：3条"));
        click(list.get(), "btnToggleLines");
        QVERIFY(list->lineGrid()->isHidden());
        the<SearchPanel>(list.get(), "pnlSearch")->selectCaption("业务日期");
        emit list->headerGrid()->titleClicked("WLDW");
        // Closing writes the settings; the block ends the list before the ini is read.
        list->close();
    }
    const IniFile ini(currentAccountSet().iniFile);
    QCOMPARE(ini.readInteger("lumnoteSname", "fRecordInAPage", 0), 3);
    QCOMPARE(ini.readString("lumnoteSname", "DbGrdCbVisible"), QString("0"));
    QCOMPARE(ini.readString("lumnoteSname", "Cbb1Text"), QString("业务日期"));
    // The left panel width is stored no smaller than 186.
    QVERIFY(ini.readInteger("lumnoteSname", "PnlLeftWidth", 0) >= 186);
    auto again = openList();
    QVERIFY(again->lineGrid()->isHidden());
    QCOMPARE(the<QComboBox>(again.get(), "cbb1")->currentText(), QString("业务日期"));
    // With 业务日期 selected the search offers a date box.
    QVERIFY(the<QWidget>(again.get(), "dtp1")->isVisibleTo(again.get()));
    QCOMPARE(again->headerGrid()->columnTitle("WLDW"), QString("客户名称↑"));
    QCOMPARE(status(*again), QString("共4条. 3条/页.共2页第1页.当前页：3条"));
}

void TestDeliveryNoteList::batchSettlementDialog() {
    // 31 March 2011 is a Thursday, so 上月 is all of February.
    FixedClock clock(QDateTime(QDate(2011, 3, 31), QTime(9, 0)));
    TestSession s("tst_deliverynotelist");
    addNotes(s);
    BatchSettlementDialog dialog;
    bool accepted = true;
    whenModal("frmPiLiangJieZang", [&](QWidget *d) {
        // 上月 on 31 March, conditions chosen, the customer field focused.
        QCOMPARE(the<QComboBox>(d, "cbbRq")->currentText(), QString("上月"));
        QCOMPARE(the<QDateEdit>(d, "dtpQ")->date(), QDate(2011, 2, 1));
        QCOMPARE(the<QDateEdit>(d, "dtpZ")->date(), QDate(2011, 2, 28));
        QVERIFY(the<QRadioButton>(d, "rb2")->isChecked());
        QCOMPARE(d->focusWidget(), the<QWidget>(d, "EdtKeHuMin"));
        // The customer option is on and the name empty: refused.
        click(d, "btnOk");
        the<QLineEdit>(d, "EdtKeHuMin")->setText("  乙公司 ");
        // The name is now given; the handler box is still ticked with no handler, which is refused
        // next.
        click(d, "btnOk");
        the<QDateEdit>(d, "dtpZ")->setDate(QDate(2011, 1, 1));
        // Unticking the handler disables its field.
        the<QCheckBox>(d, "chkJinSouRen")->click();
        QVERIFY(!the<QLineEdit>(d, "EdtJinSouRen")->isEnabled());
        // The end date 2011-01-01 lies before the start 2011-02-01: refused.
        click(d, "btnOk");
        the<QComboBox>(d, "cbbRq")->setCurrentText("本周");
        // 本周 starts on Sunday 27 March.
        QCOMPARE(the<QDateEdit>(d, "dtpQ")->date(), QDate(2011, 3, 27));
        // Back to 上月 restores the February range.
        the<QComboBox>(d, "cbbRq")->setCurrentText("上月");
        the<QRadioButton>(d, "rb1")->click();
        QCOMPARE(d->focusWidget(), the<QWidget>(d, "EdtDanJuBianHao"));
        // Spaces only, ASCII and ideographic, count as no number.
        the<QLineEdit>(d, "EdtDanJuBianHao")->setText(QString(" \u3000 "));
        click(d, "btnOk");
        // The question answered "否" leaves the dialog open.
        the<QRadioButton>(d, "rb2")->click();
        s.dialogs().queueAnswer(false);
        click(d, "btnOk");
        // 否 leaves the dialog open and settles nothing.
        QVERIFY(d->isVisible());
        s.dialogs().queueAnswer(true);
        click(d, "btnOk");
        // Set last, to prove the handler ran to its end.
        accepted = false;
    });
    QCOMPARE(dialog.showModalForm(), int(QDialog::Accepted));
    QVERIFY(!accepted);
    QCOMPARE(
        s.dialogs().texts(),
        QStringList(
            {"选择了客户，则客户名称不能为空！", "选择了经手人，则经手人不能为空！", "止日应该大于等于起日！",
             "单据编号不能为空！",
             "执行此操作后，所有符合条件的单据，已收金额将会被修改为应收金额同等大小，单据状态改为已结清，"
             "此操作不可撤消！！",
             "执行此操作后，所有符合条件的单据，已收金额将会被修改为应收金额同等大小，单据状态改为已结清，"
             "此操作不可撤消！！"}));
    const BatchSettlement settlement = dialog.settlement();
    QCOMPARE(settlement.mode, BatchSettlement::Mode::ByConditions);
    // The name is trimmed on the way out.
    QCOMPARE(settlement.customer, QString("乙公司"));
    QVERIFY(!settlement.byHandler);
    QCOMPARE(settlement.from, QDate(2011, 2, 1));
    QCOMPARE(settlement.to, QDate(2011, 2, 28));
    QString error;
    // Only N5, of 乙公司, dated 28 February and valid, matches; N2 is dated March.
    QVERIFY(settlement.run(s.dm(), 0, error));
    QCOMPARE(s.rows("select lsh from shdzbst where yjq = 1 order by lsh"), QStringList{"N5"});
}

QTEST_MAIN(TestDeliveryNoteList)
#include "tst_deliverynotelist.moc"
