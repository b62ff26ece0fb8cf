// Building pages: golden dumps of default delivery-note templates with sample notes, the band
// rules (fill rows, page breaks, reprinted header, the page footer's room, the footer kept with
// the last row, running totals, rows that grow) on small templates, and every default note
// template with the largest note: each text whole in its place, page subtotals, the total.
#include "ReportBuilder.h"
#include "SampleNote.h"
#include "TemplateXml.h"
#include "TextFitter.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A fixed build time keeps the date and time printed on pages, and therefore the golden dumps,
// independent of the clock.
const QDateTime Now(QDate(2011, 11, 7), QTime(10, 0));

// Reads a default delivery-note template from the ShdMb folder. A missing or unreadable file ends
// the whole run with qFatal, since no case can go on without it.
ReportTemplate defaultTemplate(const QString &name) {
    ReportTemplate t;
    QString error;
    if (!TemplateXml::readFile(QStringLiteral(REPORT_TEMPLATES "/ShdMb/") + name + QStringLiteral(".fr3"), t,
                               &error))
        qFatal("%s: %s", qPrintable(name), qPrintable(error));
    return t;
}

// The object sits at the top left of its band and is 50 mm wide.
ReportObject text(const QString &content, qreal height = 5) {
    ReportObject o;
    o.rect = QRectF(0, 0, 50, height);
    o.text = content;
    return o;
}

// The band holds a single text object as tall as the band itself.
ReportBand band(BandType type, qreal height, const QString &content) {
    ReportBand b;
    b.type = type;
    b.height = height;
    b.objects << text(content, height);
    return b;
}

// A 100 mm page with 10 mm margins: 80 mm to print on.
ReportTemplate smallPage() {
    // Only the paper size is set. The margins are the defaults, which positionsInMillimetres shows
    // to be 10 mm, because its first item starts at 10,10.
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
        // Empty texts keep their slot, so fill rows show up as "||" in the joined line.
        for (const PageItem &item : page.items)
            t << item.text;
        pages << t.join(u'|');
    }
    return pages;
}

// Amounts 1, 2, 3 ... in the data set "行", with `names` and the amounts' display `format`.
ReportData rows(int count, const QStringList &names = {}, const QString &format = {}) {
    // JE holds the amounts and MC the names; the alias list below maps them to 金额 and 名称 for use
    // in expressions.
    DataTable table({FieldDef{QStringLiteral("JE"), FieldKind::Decimal, 0, 4},
                     FieldDef{QStringLiteral("MC"), FieldKind::Text}});
    if (!format.isEmpty())
        table.setDisplayFormat(0, format);
    for (int i = 1; i <= count; ++i)
        table.appendRow({QVariant::fromValue(Money::fromInteger(i)), names.value(i - 1)});
    ReportData data;
    data.add(
        ReportDataSet(QStringLiteral("行"), table, {QStringLiteral("JE=金额"), QStringLiteral("MC=名称")}));
    return data;
}

// Finds the band an item came from by comparing addresses: the item's object pointer must fall
// inside that band's objects array of this same template object.
bool inBand(const ReportTemplate &t, BandType type, const PageItem &item) {
    const ReportBand *b = t.band(type);
    return b && item.object >= b->objects.constData() &&
           item.object < b->objects.constData() + b->objects.size();
}

// Removes every whitespace character, so wrapping that drops or adds blanks at line breaks still
// compares equal.
QString withoutBlanks(QString s) {
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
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
    void rowsGrowWithTheirTexts();
    void totalsPrintLikeTheirField_data();
    void totalsPrintLikeTheirField();
    void defaultTemplatesPrintWhole_data();
    void defaultTemplatesPrintWhole();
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
    // The golden dumps must build without any warning.
    QVERIFY2(doc.warnings.isEmpty(), qPrintable(doc.warnings.join(u'\n')));

    const QString path = QStringLiteral(REPORT_FIXTURES "/") + golden;
    // With this environment variable set, the golden file is rewritten from the current build
    // before the comparison, so that run always passes.
    if (qEnvironmentVariableIsSet("LUMORA_UPDATE_GOLDEN")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(doc.dump().toUtf8());
    }
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    const QStringList expected = QString::fromUtf8(f.readAll()).split(u'\n');
    const QStringList actual = doc.dump().split(u'\n');
    // Lines are compared one by one first, so a failure shows the first line that differs; the
    // line count is compared afterwards.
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
    // Four rows meet a minimum of 3, so no empty rows are added.
    QTest::newRow("no fill when the rows reach it")
        << 4 << "3" << QStringList{"页眉1|表头|1|2|3|4|合计10|页脚1/1"};
    // Worked: 80 mm minus the page header and page footer leaves 60 mm. The header takes 10 mm,
    // which leaves room for five 10 mm rows. Row 6 and the footer go to page 2 under the header,
    // which is printed again.
    QTest::newRow("rows break to a new page under a repeated header")
        << 6 << "" << QStringList{"页眉1|表头|1|2|3|4|5|页脚1/2", "页眉2|表头|6|合计21|页脚2/2"};
    // Five rows fill the 60 mm exactly and leave no room for the 10 mm footer. Instead of printing
    // the footer alone on page 2, the builder moves row 5 along with it.
    QTest::newRow("the footer takes the last row along to a new page")
        << 5 << "" << QStringList{"页眉1|表头|1|2|3|4|页脚1/2", "页眉2|表头|5|合计15|页脚2/2"};
    // A minimum of 5 with 2 rows gives three fill rows, which fill page 1. The last fill row
    // therefore goes with the footer, and the sum stays 3.
    QTest::newRow("and the last fill row")
        << 2 << "5" << QStringList{"页眉1|表头|1|2|||页脚1/2", "页眉2|表头||合计3|页脚2/2"};
    // One row plus six fill rows makes seven. Five fit on page 1, and the last two go to page 2
    // with the footer.
    QTest::newRow("fill rows break pages too")
        << 1 << "7" << QStringList{"页眉1|表头|1|||||页脚1/2", "页眉2|表头|||合计1|页脚2/2"};
    // With no rows at all, the header and footer still print and SUM gives 0.
    QTest::newRow("no rows at all") << 0 << "" << QStringList{"页眉1|表头|合计0|页脚1/1"};
    // minimumRows is expression text: [2 + 1] gives 3, so two fill rows follow the single data
    // row.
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
    // The minimum is a string; an empty string means no fill rows.
    master.minimumRows = minimumRows;
    t.setBand(master);
    t.setBand(band(BandType::Footer, 10, QStringLiteral("合计[SUM(行.\"金额\")]")));
    // TotalPages# depends on the page count, which is known only after layout; "页脚1/2" shows it is
    // resolved on every page.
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
    // Worked: 80 mm minus the 5 mm page footer leaves 75 mm. The 15 mm title plus two 30 mm rows
    // fill it, so row 3 starts page 2. PAGESUM starts over on each page (3 on page 2), while COUNT
    // keeps running (3). The 90 mm summary fits on no page, so it gets a page of its own.
    QCOMPARE(texts(doc), QStringList({"标题|1/1/1|2/3/2|第1页", "3/3/3|第2页", "总计6|第3页"}));
    const ReportPage &first = doc.pages.first();
    QCOMPARE(first.size, QSizeF(100, 100));
    QCOMPARE(first.items[0].rect, QRectF(10, 10, 50, 15));
    QCOMPARE(first.items[1].rect, QRectF(10, 25, 50, 30));
    // The page footer's top is 100 minus the 10 mm bottom margin minus its 5 mm height, which is
    // 85.
    QCOMPARE(first.items[3].rect, QRectF(10, 85, 50, 5));
    // The summary keeps its full 90 mm from the top margin, so it runs to y 100, past the bottom
    // margin.
    QCOMPARE(doc.pages[2].items[0].rect, QRectF(10, 10, 50, 90));
}

void TestReportBuilder::rowsGrowWithTheirTexts() {
    // A row whose name needs several lines grows; its framed cells and the line at its bottom go
    // along, the rows below move down, and a row that no longer fits starts the next page.
    ReportTemplate t = smallPage();
    t.setBand(band(BandType::PageHeader, 10, QStringLiteral("页眉")));
    ReportBand master;
    master.type = BandType::MasterData;
    master.height = 8;
    master.dataSet = QStringLiteral("行");
    ReportObject name = text(QStringLiteral("[行.\"名称\"]"), 8);
    name.rect.setWidth(30);
    name.canGrow = true;
    name.frame = FrameSide::Left | FrameSide::Top | FrameSide::Right | FrameSide::Bottom;
    ReportObject amount = text(QStringLiteral("[行.\"金额\"]"), 8);
    amount.rect = QRectF(30, 0, 20, 8);
    // The amount cell copies the frame, so both framed cells must take the grown height together.
    amount.frame = name.frame;
    ReportObject rule;
    rule.kind = ObjectKind::Line;
    // A zero-height line at the band's bottom edge, 8 mm down; it must move to the bottom of a
    // grown row.
    rule.rect = QRectF(0, 8, 50, 0);
    master.objects << name << amount << rule;
    t.setBand(master);
    t.setBand(band(BandType::PageFooter, 10, QStringLiteral("第[Page#]页")));

    const QString longName = QStringLiteral("广州金人牌不锈钢内六角圆柱头螺钉组合套装（含平垫弹垫）");
    const ReportData data =
        rows(5, {QStringLiteral("短"), longName, QStringLiteral("短"), longName, longName});
    const ReportDocument doc = ReportBuilder(t, data, ReportFunctions::standard()).build(Now);
    QVERIFY2(doc.warnings.isEmpty(), qPrintable(doc.warnings.join(u'\n')));

    TextFitter fitter;
    // The expected height comes from the same fitter, so the expected positions follow the font's
    // metrics instead of fixed numbers.
    const qreal grown = fitter.grownHeight(name, longName, false);
    QVERIFY(grown > 2 * master.height);
    // 60 mm below the page header: 8 + grown + 8 + grown fit, the fifth row does not.
    QVERIFY(2 * master.height + 2 * grown <= 60 && 2 * master.height + 3 * grown > 60);
    QCOMPARE(doc.pageCount(), 2);
    // Rows start 20 mm down: the 10 mm top margin plus the 10 mm page header.
    qreal top = 20;
    for (int row = 0; row < 4; ++row) {
        // Rows 1 and 3, counted from 0, carry the long name; rows 0 and 2 keep the band's 8 mm.
        const qreal height = row % 2 ? grown : master.height;
        const QList<PageItem> &items = doc.pages[0].items;
        // Item 0 is the page header. After it, each row contributes three items in object order:
        // the name cell, the amount and the line.
        const PageItem &cell = items[1 + row * 3];
        const PageItem &figure = items[2 + row * 3];
        const PageItem &line = items[3 + row * 3];
        QCOMPARE(cell.rect, QRectF(10, top, 30, height));
        QCOMPARE(figure.rect, QRectF(40, top, 20, height));
        QCOMPARE(line.rect, QRectF(10, top + height, 50, 0));
        if (row % 2) {
            QVERIFY(cell.lines.size() > 1);
            QCOMPARE(cell.lines.join(QString()), longName);
        }
        top += height;
    }
    // Row 5 starts page 2 directly under the page header and keeps its grown height.
    QCOMPARE(doc.pages[1].items[1].rect, QRectF(10, 20, 30, grown));
}

void TestReportBuilder::totalsPrintLikeTheirField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("printed");
    // SUM and PAGESUM of a field print with that field's display format "0.00", as set by rows()
    // below.
    QTest::newRow("a total of amounts") << "[SUM(行.\"金额\")]"
                                        << ""
                                        << "6.00";
    QTest::newRow("a page total") << "[PAGESUM(行.\"金额\")]"
                                  << ""
                                  << "6.00";
    // The note has a single page, so Page# equals TotalPages# and the SUM branch prints, still
    // with the field's format.
    QTest::newRow("inside IIF") << "[IIF(Page# = TotalPages#, SUM(行.\"金额\"), '')]"
                                << ""
                                << "6.00";
    QTest::newRow("the object's format wins") << "[SUM(行.\"金额\")]"
                                              << "0.0"
                                              << "6.0";
    // 6.00 * 2 gives 12 without decimals, because the result of arithmetic has no field format.
    QTest::newRow("arithmetic has no field's format") << "[SUM(行.\"金额\") * 2]"
                                                      << ""
                                                      << "12";
    QTest::newRow("a count is a count") << "[COUNT()]"
                                        << ""
                                        << "3";
}

void TestReportBuilder::totalsPrintLikeTheirField() {
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, printed);
    ReportTemplate t = smallPage();
    ReportBand master = band(BandType::MasterData, 10, QStringLiteral("[行.\"金额\"]"));
    master.dataSet = QStringLiteral("行");
    t.setBand(master);
    ReportBand footer = band(BandType::Footer, 10, text);
    footer.objects.first().format = format;
    t.setBand(footer);
    // The amounts get the display format "0.00", so the rows themselves print as 1.00, 2.00 and
    // 3.00.
    const ReportData data = rows(3, {}, QStringLiteral("0.00"));
    const ReportDocument doc = ReportBuilder(t, data, ReportFunctions::standard()).build(Now);
    QCOMPARE(texts(doc), QStringList{QStringLiteral("1.00|2.00|3.00|") + printed});
}

void TestReportBuilder::defaultTemplatesPrintWhole_data() {
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<int>("lines");
    for (const char *name : {"A4送货单", "二等分送货单", "三等分送货单"})
        for (int lines : {1, 10, 11, 25})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 lines").arg(QString::fromUtf8(name)).arg(lines)))
                << QString::fromUtf8(name) << lines;
}

void TestReportBuilder::defaultTemplatesPrintWhole() {
    // The largest note: names of 50 characters, price and amount 99,999,999.99 on every line.
    QFETCH(QString, templateName);
    QFETCH(int, lines);
    const ReportTemplate report = defaultTemplate(templateName);
    const ReportData data = SampleNote::data(lines, QStringLiteral("广州金人角页黄贸易有限公司"), true);
    const ReportFunctions functions = SampleNote::functions(lines, 10);
    const ReportDocument doc = ReportBuilder(report, data, functions).build(Now);
    QVERIFY2(doc.warnings.isEmpty(), qPrintable(doc.warnings.join(u'\n')));

    // Every text prints whole: each of its lines within the object's width at the size it
    // prints at, all of its lines within the object's height, nothing left out.
    TextFitter fitter;
    for (const ReportPage &page : doc.pages)
        for (const PageItem &item : page.items) {
            // Only text objects with something printed are checked; other object kinds and empty
            // texts are skipped.
            if (item.object->kind != ObjectKind::Text || item.text.isEmpty())
                continue;
            const QString where =
                QStringLiteral("“%1” at %2,%3").arg(item.text).arg(item.rect.x()).arg(item.rect.y());
            QVERIFY2(item.fontSize >= TextFitter::MinimumFontSize, qPrintable(where));
            for (const QString &line : item.lines)
                QVERIFY2(fitter.textWidth(*item.object, line, item.fontSize) <=
                             item.rect.width() - 2 * TextFitter::Padding + 0.01,
                         qPrintable(where));
            // Joining the wrapped lines must give back the whole text, apart from blanks, so no
            // characters were dropped.
            QCOMPARE(withoutBlanks(item.lines.join(QString())), withoutBlanks(item.text));
            // Fitting the item's text again in its final rect must report it whole. Text of more
            // than one line must also fit within the height; a single line is allowed to be taller
            // than the rect.
            const FittedText fitted =
                fitter.fit(*item.object, item.text, item.rect.size(), ReportValue::isNumber(item.value));
            QVERIFY2(fitted.whole && (item.lines.size() == 1 || fitted.height() <= item.rect.height() + 0.01),
                     qPrintable(where));
        }

    // Price and amount of every line whole, and the total.
    const Money total = SampleNote::money(SampleNote::largeFigure()).times(Money::fromInteger(lines), 2);
    int figures = 0;
    bool totalShown = false;
    for (const ReportPage &page : doc.pages)
        for (const PageItem &item : page.items) {
            // The bool adds 0 or 1. Each master row shows the large figure twice, as price and
            // amount, which gives the 2 * lines checked below.
            figures += item.text == QLatin1String(SampleNote::largeFigure()) &&
                       inBand(report, BandType::MasterData, item);
            // The total must appear somewhere outside the master band.
            totalShown |= item.text == total.toString(2) && !inBand(report, BandType::MasterData, item);
        }
    QCOMPARE(figures, 2 * lines);
    QVERIFY(totalShown);

    // The last page carries at least one line with the total; pages of a multi-page note on
    // continuous forms carry their subtotal at the bottom, the last one the total.
    int linesOnLastPage = 0;
    for (const PageItem &item : doc.pages.last().items)
        linesOnLastPage += item.text == SampleNote::longName();
    QVERIFY(linesOnLastPage >= 1);
    for (int p = 0; p < doc.pageCount(); ++p) {
        // Adds up the amounts of the master rows on this page: items that show the large figure
        // and whose object's text mentions 金额.
        Money pageAmount;
        for (const PageItem &item : doc.pages[p].items)
            if (inBand(report, BandType::MasterData, item) &&
                item.text == QLatin1String(SampleNote::largeFigure()) &&
                item.object->text.contains(QStringLiteral("金额")))
                pageAmount += SampleNote::money(SampleNote::largeFigure());
        // Every page subtotal, PAGESUM of 从表.金额, must equal the page's own sum, except on the last
        // page, where it must show the total.
        for (const PageItem &item : doc.pages[p].items)
            if (item.object->text.contains(QStringLiteral("PAGESUM(从表.\"金额\")")))
                QCOMPARE(item.text, (p == doc.pageCount() - 1 ? total : pageAmount).toString(2));
    }
}

QTEST_MAIN(TestReportBuilder)
#include "tst_reportbuilder.moc"
