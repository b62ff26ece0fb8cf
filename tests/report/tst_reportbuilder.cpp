// Building pages: golden dumps of default delivery-note templates with sample notes, and the
// band rules (fill rows, page breaks, reprinted header, the page footer's room, running totals)
// on small templates.
#include "ReportBuilder.h"
#include "SampleNote.h"
#include "TemplateXml.h"

#include <QFile>
#include <QtTest>

namespace {

const QDateTime Now(QDate(2011, 11, 7), QTime(10, 0));

ReportTemplate defaultTemplate(const QString &name) {
    ReportTemplate t;
    QString error;
    if (!TemplateXml::readFile(QStringLiteral(REPORT_TEMPLATES "/ShdMb/") + name + QStringLiteral(".fr3"), t,
                               &error))
        qFatal("%s: %s", qPrintable(name), qPrintable(error));
    return t;
}

ReportObject text(const QString &content, qreal height = 5) {
    ReportObject o;
    o.rect = QRectF(0, 0, 50, height);
    o.text = content;
    return o;
}

ReportBand band(BandType type, qreal height, const QString &content) {
    ReportBand b;
    b.type = type;
    b.height = height;
    b.objects << text(content, height);
    return b;
}

// A 100 mm page with 10 mm margins: 80 mm to print on.
ReportTemplate smallPage() {
    ReportTemplate t;
    t.page.paper = QStringLiteral("Custom");
    t.page.width = 100;
    t.page.height = 100;
    return t;
}

// One line per page: the texts in print order, "|" between them.
QStringList texts(const ReportDocument &doc) {
    QStringList pages;
    for (const ReportPage &page : doc.pages) {
        QStringList t;
        for (const PageItem &item : page.items)
            t << item.text;
        pages << t.join(u'|');
    }
    return pages;
}

ReportData rows(int count) {
    DataTable table({FieldDef{QStringLiteral("JE"), FieldKind::Decimal, 0, 4}});
    for (int i = 1; i <= count; ++i)
        table.appendRow({QVariant::fromValue(Money::fromInteger(i))});
    ReportData data;
    data.add(ReportDataSet(QStringLiteral("行"), table, {QStringLiteral("JE=金额")}));
    return data;
}

} // namespace

class TestReportBuilder : public QObject {
    Q_OBJECT

private slots:
    void goldenPages_data();
    void goldenPages();
    void bandRules_data();
    void bandRules();
    void positionsInMillimetres();
};

void TestReportBuilder::goldenPages_data() {
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("minimumRows");
    QTest::addColumn<QString>("golden");
    QTest::newRow("3 lines, 10 rows minimum, A4") << "A4送货单" << 3 << 10 << "note_a4_3_lines.txt";
    QTest::newRow("25 lines on the third-height form")
        << "三等分送货单" << 25 << 10 << "note_third_25_lines.txt";
    QTest::newRow("3 lines, 10 rows minimum, third-height form")
        << "三等分送货单" << 3 << 10 << "note_third_3_lines.txt";
}

void TestReportBuilder::goldenPages() {
    QFETCH(QString, templateName);
    QFETCH(int, lines);
    QFETCH(int, minimumRows);
    QFETCH(QString, golden);
    const ReportData data = SampleNote::data(lines);
    const ReportFunctions functions = SampleNote::functions(lines, minimumRows);
    const ReportDocument doc = ReportBuilder(defaultTemplate(templateName), data, functions).build(Now);
    QVERIFY2(doc.warnings.isEmpty(), qPrintable(doc.warnings.join(u'\n')));

    const QString path = QStringLiteral(REPORT_FIXTURES "/") + golden;
    if (qEnvironmentVariableIsSet("LUMORA_UPDATE_GOLDEN")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(doc.dump().toUtf8());
    }
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    const QStringList expected = QString::fromUtf8(f.readAll()).split(u'\n');
    const QStringList actual = doc.dump().split(u'\n');
    for (int i = 0; i < qMin(expected.size(), actual.size()); ++i)
        QCOMPARE(actual[i], expected[i]);
    QCOMPARE(actual.size(), expected.size());
}

void TestReportBuilder::bandRules_data() {
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<QString>("minimumRows");
    QTest::addColumn<QStringList>("pages");
    // Page header 10, page footer 10: 60 mm for the header (10), the rows (10) and the footer (10).
    QTest::newRow("fill rows up to the minimum") << 2 << "4" << QStringList{"页眉1|表头|1|2|||合计3|页脚1/1"};
    QTest::newRow("no fill when the rows reach it")
        << 4 << "3" << QStringList{"页眉1|表头|1|2|3|4|合计10|页脚1/1"};
    QTest::newRow("rows break to a new page under a repeated header")
        << 6 << "" << QStringList{"页眉1|表头|1|2|3|4|5|页脚1/2", "页眉2|表头|6|合计21|页脚2/2"};
    QTest::newRow("the footer moves to a page of its own")
        << 5 << "" << QStringList{"页眉1|表头|1|2|3|4|5|页脚1/2", "页眉2|合计15|页脚2/2"};
    QTest::newRow("fill rows break pages too")
        << 1 << "7" << QStringList{"页眉1|表头|1|||||页脚1/2", "页眉2|表头|||合计1|页脚2/2"};
    QTest::newRow("no rows at all") << 0 << "" << QStringList{"页眉1|表头|合计0|页脚1/1"};
    QTest::newRow("a minimum expression") << 1 << "[2 + 1]" << QStringList{"页眉1|表头|1|||合计1|页脚1/1"};
}

void TestReportBuilder::bandRules() {
    QFETCH(int, dataRows);
    QFETCH(QString, minimumRows);
    QFETCH(QStringList, pages);
    ReportTemplate t = smallPage();
    t.setBand(band(BandType::PageHeader, 10, QStringLiteral("页眉[Page#]")));
    t.setBand(band(BandType::Header, 10, QStringLiteral("表头")));
    ReportBand master = band(BandType::MasterData, 10, QStringLiteral("[行.\"金额\"]"));
    master.dataSet = QStringLiteral("行");
    master.minimumRows = minimumRows;
    t.setBand(master);
    t.setBand(band(BandType::Footer, 10, QStringLiteral("合计[SUM(行.\"金额\")]")));
    t.setBand(band(BandType::PageFooter, 10, QStringLiteral("页脚[Page#]/[TotalPages#]")));
    const ReportData data = rows(dataRows);
    const ReportDocument doc = ReportBuilder(t, data, ReportFunctions::standard()).build(Now);
    QCOMPARE(texts(doc), pages);
}

void TestReportBuilder::positionsInMillimetres() {
    // The page footer sits on the bottom margin; running totals per page and per report; a band
    // taller than the page still prints (cut), so the layout ends.
    ReportTemplate t = smallPage();
    t.setBand(band(BandType::ReportTitle, 15, QStringLiteral("标题")));
    ReportBand master =
        band(BandType::MasterData, 30, QStringLiteral("[行.\"金额\"]/[PAGESUM(行.\"金额\")]/[COUNT()]"));
    master.dataSet = QStringLiteral("行");
    t.setBand(master);
    t.setBand(band(BandType::ReportSummary, 90, QStringLiteral("总计[SUM(行.\"金额\")]")));
    t.setBand(band(BandType::PageFooter, 5, QStringLiteral("第[Page#]页")));
    const ReportData data = rows(3);
    const ReportDocument doc = ReportBuilder(t, data, ReportFunctions::standard()).build(Now);
    QCOMPARE(texts(doc), QStringList({"标题|1/1/1|2/3/2|第1页", "3/3/3|第2页", "总计6|第3页"}));
    const ReportPage &first = doc.pages.first();
    QCOMPARE(first.size, QSizeF(100, 100));
    QCOMPARE(first.items[0].rect, QRectF(10, 10, 50, 15));
    QCOMPARE(first.items[1].rect, QRectF(10, 25, 50, 30));
    QCOMPARE(first.items[3].rect, QRectF(10, 85, 50, 5));
    QCOMPARE(doc.pages[2].items[0].rect, QRectF(10, 10, 50, 90));
}

QTEST_GUILESS_MAIN(TestReportBuilder)
#include "tst_reportbuilder.moc"
