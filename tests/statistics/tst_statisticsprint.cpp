// Printing a statement: the template chooser, then the print window of the statement's kind
// with the result and its "统计条件", printed to PDF and read back as text.
#include "ChineseAmount.h"
#include "PrintingFixture.h"
#include "Reconciliation.h"
#include "StatisticsPrintWindow.h"
#include "TemplateChooser.h"
#include "TemplateCommands.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace {

// Prints the customer condition, a column the operator hid in the grid (订单号) and the total in
// capitals.
const char *StatementTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<LumoraReport version="1" type="ShMxTjMb">
  <Page paper="A4" width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
  <Band type="ReportTitle" height="20">
    <Text x="0" y="0" width="190" height="6" size="10">Customer: [统计条件."往来单位名称条件方式"] [统计条件."往来单位名称"]</Text>
    <Text x="0" y="7" width="190" height="6" size="10">Handler: [统计条件."经手人名"]</Text>
    <Text x="0" y="14" width="190" height="6" size="10" format="yyyy-mm-dd">期间：[统计条件."起日"] 至 [统计条件."止日"]</Text>
  </Band>
  <Band type="MasterData" height="6" dataSet="明细表">
    <Text x="0" y="0" width="60" height="6" size="9">[明细表."单据编号"]</Text>
    <Text x="60" y="0" width="60" height="6" size="9">[明细表."订单号"]</Text>
    <Text x="120" y="0" width="40" height="6" size="9">[明细表."金额"]</Text>
  </Band>
  <Band type="Footer" height="7">
    <Text x="0" y="0" width="190" height="7" size="9">Capitals: [f数字转大写金额(SUM(明细表."金额"))]</Text>
  </Band>
</LumoraReport>
)";

QString pdfText(const QString &file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestStatisticsPrint : public QObject {
    Q_OBJECT

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }
    void printsTheStatementWithItsConditions();
    void cancelledChooserPrintsNothing();

private:
    // The lines of November 2011 (two notes of 甲公司 and a voided one), read with the 订单号
    // column hidden as an operator may hide it.
    const ReconciliationResult *produce(Reconciliation &r);

    PrintingFixture f;
};

const ReconciliationResult *TestStatisticsPrint::produce(Reconciliation &r) {
    f.addNote(QStringLiteral("20111107000000001"), 3);
    f.addNote(QStringLiteral("20111107000000002"), 2);
    f.addNote(QStringLiteral("20111107000000003"), 4, false);
    f.exec(QStringLiteral("update shdzb set ddh = 'DD-' || substring(lsh from 14)"));
    StatisticsConditions c;
    c.from = QDate(2011, 11, 1);
    c.to = QDate(2011, 11, 30);
    c.panels = r.definition().panels;
    ColumnSet layout;
    r.definition().defaultColumns(layout);
    layout.loadLayout(QString());
    layout.columns[layout.indexOfField(QStringLiteral("DDH"))].visibility = ColumnVisibility::Hidden;
    if (!r.produce(*f.dm, c, layout))
        return nullptr;
    r.waitForFinished();
    return r.current();
}

void TestStatisticsPrint::printsTheStatementWithItsConditions() {
    Reconciliation r(ReconciliationKind::Lines);
    const ReconciliationResult *result = produce(r);
    QVERIFY(result);
    QCOMPARE(result->rows.rowCount(), 5);
    QVERIFY(TemplateCommands(*f.dm, QStringLiteral("ShMxTjMb"))
                .update(QStringLiteral("送货明细对账"), QByteArray(StatementTemplate)));

    whenModal(QStringLiteral("frmDanJuMuBanXuanZe"), [](QWidget *dialog) {
        QTRY_VERIFY(child<QListWidget>(dialog, "LstMb")->count() > 0);
        child<QComboBox>(dialog, "Cbb1")->setCurrentIndex(1);
        child<QPushButton>(dialog, "BtnPrint")->click();
    });
    StatisticsPrintRequest request;
    request.kind = r.definition().printKind;
    request.templateType = r.definition().templateType;
    request.rows = &result->rows;
    request.conditionRecord = &result->conditionRecord;
    QVERIFY(printStatistics(*f.dm, request, nullptr));

    QCOMPARE(f.printers->jobs().size(), 1);
    QCOMPARE(f.printers->jobs().first().printer, QStringLiteral("打印机乙"));
    // Some ideographs come back from the text layer as the Kangxi radicals of the same shape;
    // digits after Latin letters do not come back at all, so the numbers checked follow Chinese.
    const QString text = pdfText(f.printers->jobs().first().file).normalized(QString::NormalizationForm_KC);
    // No customer or handler condition: the printout says so.
    QVERIFY2(text.contains(QRegularExpression("Customer: 无\\s+不限")), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression("Handler: 不限")), qPrintable(text));
    QVERIFY2(text.contains("期间:2011-11-01 至 2011-11-30"), qPrintable(text));
    // The hidden column prints; the voided note's four lines do not.
    QCOMPARE(text.count("No-"), 5);
    QCOMPARE(text.count("DD-"), 5);
    QVERIFY2(text.contains("Capitals: " + amountInCapitals(Money::fromUnits(150000))), qPrintable(text));
    QCOMPARE(f.ini(TemplateChooser::section(), QStringLiteral("ShMxTjMbLastTemp")),
             QStringLiteral("送货明细对账"));
    QCOMPARE(f.ini(TemplateChooser::section(), TemplateChooser::printerKey()), QStringLiteral("打印机乙"));
}

void TestStatisticsPrint::cancelledChooserPrintsNothing() {
    Reconciliation r(ReconciliationKind::Notes);
    const ReconciliationResult *result = produce(r);
    QVERIFY(result);
    QCOMPARE(result->rows.rowCount(), 2);
    bool previewShown = false;
    whenModal(QStringLiteral("frmDanJuMuBanXuanZe"), [](QWidget *dialog) {
        QTRY_VERIFY(child<QListWidget>(dialog, "LstMb")->count() > 0);
        child<QPushButton>(dialog, "BtnCancel")->click();
    });
    whenModal(QStringLiteral("FrmBaoBiaoDaYin"), [&previewShown](QWidget *w) {
        previewShown = true;
        static_cast<QDialog *>(w)->reject();
    });
    StatisticsPrintRequest request;
    request.kind = r.definition().printKind;
    request.templateType = r.definition().templateType;
    request.rows = &result->rows;
    request.conditionRecord = &result->conditionRecord;
    QVERIFY(!printStatistics(*f.dm, request, nullptr));
    QVERIFY(!previewShown);
    QVERIFY(f.printers->jobs().isEmpty());
    stopModalWatchers();

    // Preview: the note statement's window, its data sets named as its kind says.
    QStringList dataSets;
    QString caption;
    whenModal(QStringLiteral("frmDanJuMuBanXuanZe"), [](QWidget *dialog) {
        QTRY_VERIFY(child<QListWidget>(dialog, "LstMb")->count() > 0);
        child<QPushButton>(dialog, "BtnPreview")->click();
    });
    whenModal(QStringLiteral("FrmBaoBiaoDaYin"), [&](QWidget *w) {
        auto *window = static_cast<StatisticsPrintWindow *>(w);
        caption = window->windowTitle();
        for (const char *name : {"主表", "明细表", "统计条件", "系统设置"})
            if (window->data().find(name))
                dataSets << name;
        window->reject();
    });
    QVERIFY(printStatistics(*f.dm, request, nullptr));
    QCOMPARE(caption, QStringLiteral("送货单对账打印"));
    QCOMPARE(dataSets, QStringList({"主表", "统计条件", "系统设置"}));
}

QTEST_MAIN(TestStatisticsPrint)
#include "tst_statisticsprint.moc"
