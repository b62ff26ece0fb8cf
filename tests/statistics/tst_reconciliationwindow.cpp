// The two reconciliation windows on a real account set, driven by object name: a statement
// produced from the panel (its rows, their order, the "合计" row against the database's sums),
// sorting by a title click and the sort dialog, a statement refused or failing that leaves the
// last one in place, 查看单据, the .xlsx read back, and the layout and size kept at close.
#include "DataModule.h"
#include "DeliveryForms.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "ListGrid.h"
#include "ModalDriver.h"
#include "Operator.h"
#include "Permissions.h"
#include "ReconciliationWindow.h"
#include "ScriptedDialogService.h"
#include "StatisticsConditionPanel.h"
#include "TestSession.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

// Lets ReconciliationKind be a column of the data-driven produces test, read back through QFETCH.
Q_DECLARE_METATYPE(ReconciliationKind)

namespace {

// Notes of March 2011 (N2 settled, N4 voided, N5 of April), lines stored out of their order.
// The serial key starts with the date, as the program makes it.
void fill(TestSession &s) {
    // Customers and handlers that the notes name by text; the doubled quote makes the stored name
    // O'Brien Ltd.
    s.exec({"insert into wldwzl (id, dwmc, iskh) values ('W1', 'Beta公司', 1)",
            "insert into wldwzl (id, dwmc, iskh) values ('W2', 'Gamma公司', 1)",
            "insert into wldwzl (id, dwmc, iskh) values ('W3', 'O''Brien Ltd', 1)",
            "insert into ygzl (id, ygxm) values ('E1', '张三')",
            "insert into ygzl (id, ygxm) values ('E2', '李四')"});
    // Each entry fills djbh, ywrq, wldw, jsr, yx, yjje and djje in that order. Only N2 has yjje
    // 20.0001, equal to its djje 20.0002 minus the shared yhje 0.0001, so it alone passes the
    // settled filter later; the rest have yjje 1.
    const QStringList notes{
        "'N1', '2011-03-01', 'Beta公司', '张三', 1, 1, 10.0001",
        "'N2', '2011-03-31', 'Gamma公司', null, 1, 20.0001, 20.0002",
        "'N3', '2011-03-15', 'O''Brien Ltd', '李四', 1, 1, 30.0003",
        "'N4', '2011-03-10', 'Beta公司', '张三', 0, 1, 40.0004",
        "'N5', '2011-04-01', 'Beta公司', '张三', 1, 1, 50.0005",
    };
    // n is 1 for N1, so the last digit of each key follows the list order.
    int n = 0;
    for (const QString &note : notes) {
        ++n;
        // The second comma field is the quoted date; stripping quotes and dashes and appending
        // eight zeros and n gives, for N3, 20110315 + 00000000 + 3 = 20110315000000003, the key
        // viewsTheNote expects.
        const QString lsh =
            note.section(',', 1, 1).trimmed().remove('\'').remove('-') + "00000000" + QString::number(n);
        // Every note gets yhje 0.0001 and yf 0.5, so the three March notes sum to 0.0003 and 1.5
        // in the notes footer.
        s.exec(QString("insert into shdzb (lsh, djbh, ywrq, wldw, jsr, yx, yjje, djje, yhje, yf, lrsj, lry) "
                       "values ('%1', %2, 0.0001, 0.5, current_timestamp, '默认员工')")
                   .arg(lsh, note));
        // %2 is left open so one statement serves both lines of a note.
        const QString line =
            QString("insert into shdcb (lsh, xh, spmc, xhgg, dj, sl, je) values ('%1', %2)").arg(lsh);
        s.exec({line.arg("2, '螺丝', 'M3', 1.5, 2, 3.0001"), line.arg("1, '扳手', '', 2, 1, 2.0002")});
    }
}

// Looks a child up by object name at any depth under parent; on no match it warns with the name
// and returns null.
template <typename T> T *the(QWidget *parent, const char *name) {
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no %s", name);
    return w;
}

// The djbh of every row, with the line number for lines: "N1/1".
QStringList shown(const ReconciliationWindow &w) {
    QStringList rows;
    // The table is null before any statement, and the loop then yields an empty list.
    const DataTable *t = w.grid()->table();
    for (int r = 0; t && r < t->rowCount(); ++r) {
        QString row = t->value(r, "DJBH").toString();
        // Only the lines statement has an XH column, so notes rows read "N2" and line rows "N2/1".
        if (t->indexOf("XH") >= 0)
            row += "/" + t->value(r, "XH").toString();
        rows << row;
    }
    return rows;
}

QList<QStringList> readXlsx(const QString &path) {
    // Runs the external xlsx2csv tool on the file and waits at most a minute; if it can't start or
    // prints nothing the list is empty and the caller's row count fails.
    QProcess p;
    p.start(QStringLiteral("xlsx2csv"), {path});
    p.waitForFinished(60000);
    QList<QStringList> rows;
    // Empty lines are dropped and each remaining line is cut at every comma into cells.
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        rows << line.split(',');
    return rows;
}

} // namespace

class TestReconciliationWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void produces_data();
    void produces();
    void sortsAgain();
    void refusedOrFailedKeepsTheLastStatement();
    void viewsTheNote();
    void savesTheWorkbook();
    void keepsLayoutAndSize();

private:
    // Builds, initializes and shows a window of the given kind; null means it was never exposed,
    // which each test checks with QVERIFY.
    std::unique_ptr<ReconciliationWindow> open(ReconciliationKind kind);
    // Sets the period and presses "生成报表"; waits for the statement.
    void produce(ReconciliationWindow &w, const QDate &from, const QDate &to);

    // A fresh account set for each test function, made in init and released in cleanup.
    std::unique_ptr<TestSession> m_session;
};

void TestReconciliationWindow::init() {
    // Each test starts from a newly filled session, so no test sees another's sorts, layouts or
    // permissions.
    m_session = std::make_unique<TestSession>();
    fill(*m_session);
    // Registers the note forms so that 查看单据 can open FrmSonHuoDanXinXi in viewsTheNote.
    registerDeliveryForms();
}

void TestReconciliationWindow::cleanup() {
    // Watchers left by whenModal are stopped first; then any dialog call the script did not expect
    // fails the test.
    stopModalWatchers();
    QCOMPARE(m_session->dialogs().unexpectedCalls(), 0);
    m_session.reset();
}

std::unique_ptr<ReconciliationWindow> TestReconciliationWindow::open(ReconciliationKind kind) {
    auto w = std::make_unique<ReconciliationWindow>(kind);
    w->initialize();
    w->show();
    // On failure the window is destroyed as the unique_ptr goes out of scope.
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

void TestReconciliationWindow::produce(ReconciliationWindow &w, const QDate &from, const QDate &to) {
    the<QDateEdit>(&w, "DtpQiRi")->setDate(from);
    the<QDateEdit>(&w, "DtpZhiRi")->setDate(to);
    the<QPushButton>(&w, "BtnProduce")->click();
    // The statement runs in the background; qWaitFor polls until isRunning turns false or its
    // default timeout passes.
    QVERIFY(QTest::qWaitFor([&] { return !w.isRunning(); }));
}

void TestReconciliationWindow::produces_data() {
    QTest::addColumn<ReconciliationKind>("kind");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("footer"); // field=text
    // A query whose single row, split at '|', gives the exact sums in the order of the footer's
    // money fields after LSH.
    QTest::addColumn<QString>("sumsSql");

    // The newest note first, a note's lines by their number; voided and April never.
    QTest::newRow("lines")
        << ReconciliationKind::Lines << QStringList{"N2/1", "N2/2", "N3/1", "N3/2", "N1/1", "N1/2"}
        << QStringList{"LSH=合计", "SL=9.00", "JE=15.00"}
        << "select sum(sl), sum(je) from shdmxst where yx = 1 and ywrq between '2011-3-1' and "
           "'2011-3-31'";
    // Notes footer: DJJE 10.0001 + 20.0002 + 30.0003 = 60.0006 shown as 60.00; YHJE 3 × 0.0001
    // shown as 0.00; YF 3 × 0.5 = 1.50.
    QTest::newRow("notes")
        << ReconciliationKind::Notes << QStringList{"N2", "N3", "N1"}
        << QStringList{"LSH=合计", "DJJE=60.00", "YHJE=0.00", "YF=1.50"}
        << "select sum(djje), sum(yhje), sum(yf) from shdzbst where yx = 1 and ywrq between "
           "'2011-3-1' and '2011-3-31'";
}

void TestReconciliationWindow::produces() {
    QFETCH(ReconciliationKind, kind);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, footer);
    QFETCH(QString, sumsSql);

    auto w = open(kind);
    QVERIFY(w);
    // The title label carries the caption from the kind's definition.
    QCOMPARE(the<QLabel>(w.get(), "LblTitle")->text(), w->definition().caption);
    // The status row only with the notes, the product group only with the lines.
    QCOMPARE(the<QWidget>(w.get(), "GrpStatuses")->isVisible(), kind == ReconciliationKind::Notes);
    QCOMPARE(the<QWidget>(w.get(), "GrpProduct")->isVisible(), kind == ReconciliationKind::Lines);
    // The footer stays hidden until a statement exists.
    QVERIFY(!w->grid()->isFooterVisible());

    produce(*w, QDate(2011, 3, 1), QDate(2011, 3, 31));
    QCOMPARE(shown(*w), rows);
    for (const QString &cell : footer)
        QCOMPARE(w->grid()->footerText(cell.section('=', 0, 0)), cell.section('=', 1));
    // The sums to the last 1/10000 are the database's.
    const QStringList sums = m_session->rows(sumsSql).value(0).split('|');
    const QStringList &fields = w->definition().footerFields;
    for (int i = 0; i < sums.size(); ++i) {
        // i + 1 skips the LSH=合计 entry, so the ith database sum lines up with the ith money field;
        // columnSum is compared as exact Money, while the footer text is rounded to two places.
        const QString field = footer.value(i + 1).section('=', 0, 0);
        QCOMPARE(w->grid()->columnSum(field), Money::fromString(sums[i]));
        // The field must also be one of the definition's footer fields, compared
        // case-insensitively.
        QVERIFY(fields.contains(field, Qt::CaseInsensitive));
    }
    QVERIFY(m_session->dialogs().messages().isEmpty());

    // One day, both bounds inclusive; a settled filter on the notes.
    produce(*w, QDate(2011, 3, 31), QDate(2011, 3, 31));
    // left(2) keeps the note number, since a lines row reads "N2/1"; only N2 is dated 31 March.
    QCOMPARE(shown(*w).value(0).left(2), QString("N2"));
    if (kind == ReconciliationKind::Notes) {
        // Same March period with the settled filter: N1 and N3 have yjje 1, well under their djje,
        // so only N2 remains.
        the<QCheckBox>(w.get(), "ChkSettlement")->setChecked(true);
        produce(*w, QDate(2011, 3, 1), QDate(2011, 3, 31));
        QCOMPARE(shown(*w), QStringList{"N2"});
    }
}

void TestReconciliationWindow::sortsAgain() {
    auto w = open(ReconciliationKind::Lines);
    QVERIFY(w);
    // Before any statement a title click does nothing, and a saved sort reads nothing.
    emit w->grid()->titleClicked("WLDW");
    QVERIFY(!w->isRunning());
    // Answers the sort dialog when it opens: multi-column sort, saved.
    whenModal("FrmPaiXuSeZhi", [](QWidget *dialog) {
        the<QRadioButton>(dialog, "rbMulti")->setChecked(true);
        the<QPushButton>(dialog, "btnSave")->click();
    });
    the<QToolButton>(w.get(), "BtnSort")->click();
    QVERIFY(!w->isRunning());
    // With no statement the grid may have no table at all, counted as zero rows.
    QCOMPARE(w->grid()->table() ? w->grid()->table()->rowCount() : 0, 0);
    // The sort button's text follows the mode saved in the dialog.
    QCOMPARE(the<QToolButton>(w.get(), "BtnSort")->text(), QString("多列排序"));
    whenModal("FrmPaiXuSeZhi", [](QWidget *dialog) {
        the<QRadioButton>(dialog, "rbSingle")->setChecked(true);
        the<QPushButton>(dialog, "btnSave")->click();
    });
    the<QToolButton>(w.get(), "BtnSort")->click();
    QCOMPARE(the<QToolButton>(w.get(), "BtnSort")->text(), QString("单列排序"));

    produce(*w, QDate(2011, 3, 1), QDate(2011, 3, 31));
    // A title click after a statement re-runs it sorted, so the test waits again.
    emit w->grid()->titleClicked("WLDW");
    QVERIFY(QTest::qWaitFor([&] { return !w->isRunning(); }));
    // By customer ascending, then the newest note, its lines in order.
    QCOMPARE(shown(*w), QStringList({"N1/1", "N1/2", "N2/1", "N2/2", "N3/1", "N3/2"}));
    QCOMPARE(w->grid()->columnTitle("WLDW"), QString("客户名称↑"));
    // A second click on the same title turns it descending, and the arrow follows.
    emit w->grid()->titleClicked("WLDW");
    QVERIFY(QTest::qWaitFor([&] { return !w->isRunning(); }));
    QCOMPARE(shown(*w), QStringList({"N3/1", "N3/2", "N2/1", "N2/2", "N1/1", "N1/2"}));
    QCOMPARE(w->grid()->columnTitle("WLDW"), QString("客户名称↓"));
}

void TestReconciliationWindow::refusedOrFailedKeepsTheLastStatement() {
    auto w = open(ReconciliationKind::Lines);
    QVERIFY(w);
    produce(*w, QDate(2011, 3, 1), QDate(2011, 3, 31));
    const QStringList march = shown(*w);
    QCOMPARE(march.size(), 6);
    // Checks that the rows, the start date and the customer condition of the current statement are
    // still those of the March run.
    const auto kept = [&] {
        QCOMPARE(shown(*w), march);
        QCOMPARE(w->reconciliation().current()->conditionRecord.value(0, "QiRi").toDate(), QDate(2011, 3, 1));
        QCOMPARE(w->reconciliation().current()->conditionRecord.value(0, "WangLaiDanWeiMin").toString(),
                 QString("不限"));
    };

    // A condition refused: its message, nothing read.
    the<QGroupBox>(w.get(), "GrpCustomer")->setChecked(true);
    the<QLineEdit>(w.get(), "EdtCustomerName")->setText("   ");
    produce(*w, QDate(2011, 4, 1), QDate(2011, 4, 30));
    QCOMPARE(m_session->dialogs().texts(), QStringList{"选择了按客户名称统计，则客户名称不能为空！"});
    // The refused blank name is cleared from the box.
    QCOMPARE(the<QLineEdit>(w.get(), "EdtCustomerName")->text(), QString());
    kept();

    // Too many rows: refused whole.
    m_session->dialogs().clear();
    the<QLineEdit>(w.get(), "EdtCustomerName")->setText("Beta公司");
    // Beta公司 from March to April has N1 and N5, four lines against a limit of one, so the
    // statement is refused whole.
    w->reconciliation().setMaxRows(1);
    produce(*w, QDate(2011, 3, 1), QDate(2011, 4, 30));
    QCOMPARE(m_session->dialogs().texts(), QStringList{Reconciliation::tooManyRowsMessage()});
    kept();

    // No permission.
    m_session->dialogs().clear();
    // The limit is restored so only the permission can refuse this run.
    w->reconciliation().setMaxRows(Reconciliation::MaxRows);
    QString qx = currentOperator().permissions;
    // The permissions string holds one character per right, the constant counting from one; '0'
    // withdraws it.
    qx[Permissions::Reconciliation - 1] = '0';
    currentOperator().permissions = qx;
    produce(*w, QDate(2011, 3, 1), QDate(2011, 4, 30));
    QCOMPARE(m_session->dialogs().texts(), QStringList{"当前用户没有“生成对账单”的权限"});
    kept();

    // A title click that fails keeps the rows in their order and the arrows with them.
    qx[Permissions::Reconciliation - 1] = '1';
    // The right is granted again so the title click below fails only on the row limit.
    currentOperator().permissions = qx;
    m_session->dialogs().clear();
    w->reconciliation().setMaxRows(1);
    emit w->grid()->titleClicked("SPMC");
    QVERIFY(QTest::qWaitFor([&] { return !w->isRunning(); }));
    QCOMPARE(m_session->dialogs().texts(), QStringList{Reconciliation::tooManyRowsMessage()});
    kept();
    // No arrow on SPMC: the failed sort left the header as it was.
    QCOMPARE(w->grid()->columnTitle("SPMC"), QString("商品名称"));
    // Nor does the next statement take the order that failed.
    w->reconciliation().setMaxRows(Reconciliation::MaxRows);
    // Group off and limit restored, the March statement must come back in date order, not by
    // product name.
    the<QGroupBox>(w.get(), "GrpCustomer")->setChecked(false);
    produce(*w, QDate(2011, 3, 1), QDate(2011, 3, 31));
    QCOMPARE(shown(*w), march);
}

void TestReconciliationWindow::viewsTheNote() {
    auto w = open(ReconciliationKind::Notes);
    QVERIFY(w);
    // Before any statement, view, print and Excel each show the same no-record message.
    the<QToolButton>(w.get(), "BtnView")->click();
    the<QToolButton>(w.get(), "BtnPrint")->click();
    the<QToolButton>(w.get(), "BtnExcel")->click();
    QCOMPARE(m_session->dialogs().texts(), QStringList(3, "当前没有可供操作的记录！"));

    produce(*w, QDate(2011, 3, 1), QDate(2011, 3, 31));
    // Row 1 is the second of N2, N3, N1, so the form must open on N3's key.
    w->grid()->setCurrentRow(1);
    QString key;
    // Starting from Edit, the comparison with View below shows that the form set the mode itself.
    FormBase::DisplayMode mode = FormBase::DisplayMode::Edit;
    // The watcher records the form's key and mode, then rejects it so the modal call returns.
    whenModal("FrmSonHuoDanXinXi", [&](QWidget *dialog) {
        auto *form = static_cast<FormBase *>(dialog);
        key = form->recordKey();
        mode = form->displayMode();
        form->reject();
    });
    the<QToolButton>(w.get(), "BtnView")->click();
    QCOMPARE(key, QString("20110315000000003"));
    QCOMPARE(mode, FormBase::DisplayMode::View);
}

void TestReconciliationWindow::savesTheWorkbook() {
    auto w = open(ReconciliationKind::Lines);
    QVERIFY(w);
    produce(*w, QDate(2011, 3, 1), QDate(2011, 3, 31));
    // Sorted by DJBH ascending, so N1 comes first in the sheet.
    emit w->grid()->titleClicked("DJBH");
    QVERIFY(QTest::qWaitFor([&] { return !w->isRunning(); }));
    QVERIFY(w->grid()->columnTitle("DJBH").endsWith("↑"));

    QTemporaryDir dir;
    // The save dialog is scripted to answer with an .xls name; the workbook is then read under the
    // same name ending in .xlsx.
    m_session->dialogs().queueFile(dir.filePath("对账单.xls"));
    the<QToolButton>(w.get(), "BtnExcel")->click();
    const QList<QStringList> sheet = readXlsx(dir.filePath("对账单.xlsx"));
    // One title row, six line rows and the 合计 row.
    QCOMPARE(sheet.size(), 8);
    QCOMPARE(sheet[0].mid(0, 3), QStringList({"流水号", "单据编号", "订单号"}));
    // Titles go out without the sort arrow, and the WLDWLBBH field is left out of the sheet.
    QVERIFY(!sheet[0].join(',').contains("↑"));
    QVERIFY(!sheet[0].contains("WLDWLBBH"));
    QCOMPARE(sheet[1][1], QString("N1"));
    QCOMPARE(sheet[7][0], QString("合计"));
    const int je = sheet[0].indexOf("金额");
    // The total cell carries 15.0009; the check allows 0.01 since the value passes through text.
    QVERIFY(qAbs(sheet[7][je].toDouble() - 15.0009) < 0.01);
}

void TestReconciliationWindow::keepsLayoutAndSize() {
    // The layout file sits in the account set folder under the window's settings name.
    const QString file = m_session->accountSetFolder() + "ShdjTjSname_db1.db";
    {
        auto w = open(ReconciliationKind::Notes);
        QVERIFY(w);
        QCOMPARE(w->layoutFile(), file);
        produce(*w, QDate(2011, 3, 1), QDate(2011, 3, 31));
        // This first click sorts DJJE ascending, which closing must store.
        emit w->grid()->titleClicked("DJJE");
        QVERIFY(QTest::qWaitFor([&] { return !w->isRunning(); }));
        w->resize(900, 640);
        // Closing inside the block saves sort and size before the checks below read them.
        w->close();
    }
    QVERIFY(QFile::exists(file));
    const IniFile layout(file);
    QCOMPARE(layout.readString("ColSortConfig", "LastSortField"), QString("DJJE"));
    QCOMPARE(layout.readString("ColSortConfig", "LastSortValue"), QString("asc"));
    const IniFile ini(currentAccountSet().iniFile);
    // The width goes to the account set's ini under the window's settings name, not to the layout
    // file.
    QCOMPARE(ini.readInteger("ShdjTjSname", "FormWidth", 0), 900);

    // The next window sorts as this one was left, once it has a statement.
    auto w = open(ReconciliationKind::Notes);
    QVERIFY(w);
    produce(*w, QDate(2011, 3, 1), QDate(2011, 3, 31));
    // Ascending by DJJE, 10.0001, 20.0002 and 30.0003 give N1, N2, N3.
    QCOMPARE(shown(*w), QStringList({"N1", "N2", "N3"}));
    QCOMPARE(w->grid()->columnTitle("DJJE"), QString("单据金额↑"));
}

QTEST_MAIN(TestReconciliationWindow)
#include "tst_reconciliationwindow.moc"
