// The exports of a built note, read back with outside tools where one exists: PDF page count
// and exact paper size with poppler's pdfinfo, spreadsheet cells with xlsx2csv, and the text
// formats for escaping and placement.
#include "ReportBuilder.h"
#include "ReportExport.h"
#include "ReportRenderer.h"
#include "SampleNote.h"
#include "SpreadsheetXmlExport.h"
#include "TemplateXml.h"

#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Builds a note from a default template with the sample data at a fixed time. data and functions
// are static, so they remain alive after the function returns; each call overwrites them.
ReportDocument note(const QString &templateName, int lines,
                    const QString &customer = QStringLiteral("甲公司"), bool large = false) {
    static ReportData data;
    static ReportFunctions functions;
    ReportTemplate t;
    if (!TemplateXml::readFile(
            QStringLiteral(REPORT_TEMPLATES "/ShdMb/") + templateName + QStringLiteral(".fr3"), t))
        qFatal("cannot read %s", qPrintable(templateName));
    data = SampleNote::data(lines, customer, large);
    functions = SampleNote::functions(lines, 10);
    return ReportBuilder(t, data, functions).build(QDateTime(QDate(2011, 11, 7), QTime(10, 0)));
}

// Waits up to 60 seconds. A timeout, a tool that cannot start, or a non-zero exit gives "FAILED: "
// plus stderr, which then fails the caller's contains checks and shows up in the failure message.
QString run(const QString &program, const QStringList &arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("FAILED: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives an empty string when the file cannot be opened.
QString readText(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestReportExport : public QObject {
    Q_OBJECT

private slots:
    void pdfPagesAndPaper_data();
    void pdfPagesAndPaper();
    void pdfTextIsThePrintedText_data();
    void pdfTextIsThePrintedText();
    void spreadsheetCells();
    void spreadsheetXml();
    void htmlAndRtf();
    void jpegOnePerPage();
    void unwritableTarget();
    void previewImageScales();
};

void TestReportExport::pdfPagesAndPaper_data() {
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("size");
    // Qt's PDF writer keeps the paper size in whole points: 241 x 93.1 mm is 683.15 x 263.91.
    QTest::newRow("A4") << "A4送货单" << 3 << 1 << "595 x 842 pts";
    QTest::newRow("halved form") << "二等分送货单" << 3 << 1 << "683 x 396 pts";
    QTest::newRow("third form, 25 lines") << "三等分送货单" << 25 << 3 << "683 x 264 pts";
}

void TestReportExport::pdfPagesAndPaper() {
    QFETCH(QString, templateName);
    QFETCH(int, lines);
    QFETCH(int, pages);
    QFETCH(QString, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("送货单.pdf"));
    QString error;
    QVERIFY2(ReportExport::write(ReportExport::Format::Pdf, note(templateName, lines), path, &error),
             qPrintable(error));
    // -f 1 -l pages makes pdfinfo print a size line for every page in that range.
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QString::number(pages), path});
    QVERIFY2(info.contains(QStringLiteral("Pages:           %1\n").arg(pages)), qPrintable(info));
    for (int p = 1; p <= pages; ++p)
        QVERIFY2(info.contains(QStringLiteral("Page %1 size:  %2").arg(p, 4).arg(size)), qPrintable(info));
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Real text, not outlines (CJK text extraction depends on the font's tables; prices do not).
    QVERIFY2(text.contains(QStringLiteral("2.25")), qPrintable(text));
}

void TestReportExport::pdfTextIsThePrintedText_data() {
    QTest::addColumn<QString>("templateName");
    QTest::newRow("A4") << "A4送货单";
    QTest::newRow("halved form") << "二等分送货单";
    QTest::newRow("third form") << "三等分送货单";
}

void TestReportExport::pdfTextIsThePrintedText() {
    // Characters whose glyphs the font shares with radicals, digits right after Latin letters, a
    // ligature (ffi): copying from the PDF gives what the pages show, in drawing order.
    QFETCH(QString, templateName);
    const ReportDocument doc =
        note(templateName, 11, QStringLiteral("广州金人角页黄 Office Supplies (YS3)"), true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("送货单.pdf"));
    QString error;
    QVERIFY2(ReportExport::write(ReportExport::Format::Pdf, doc, path, &error), qPrintable(error));
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    for (const char *radical : {"⼴", "⾦", "⼈", "⻆", "⻚", "⻩"})
        QVERIFY2(!text.contains(QString::fromUtf8(radical)), radical);
    // Mixed CJK, Latin letters, digits and parentheses must come back exactly as printed,
    // including the large figure without separators.
    for (const char *part :
         {"广州金人角页黄 Office Supplies (YS3)", "CS-25 (YS3)", "No-2011110001", "99999999.99"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);

    static const QRegularExpression blanks(QStringLiteral("\\s"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QString printed;
    for (const ReportPage &page : doc.pages)
        for (const PageItem &item : page.items)
            printed += item.text;
    // Whitespace is removed from both sides, because pdftotext breaks and spaces lines differently
    // from the page items.
    printed.remove(blanks);
    const QString extracted = QString(text).remove(blanks);
    qsizetype same = 0;
    // Stops at the first character that differs. Comparing 30 characters from there fails on any
    // difference, including a length mismatch, and the failure shows where the two texts part.
    while (same < qMin(printed.size(), extracted.size()) && printed[same] == extracted[same])
        ++same;
    QCOMPARE(extracted.mid(same, 30), printed.mid(same, 30));
}

void TestReportExport::spreadsheetCells() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.xlsx"));
    QString error;
    QVERIFY2(ReportExport::write(ReportExport::Format::Xlsx, note(QStringLiteral("三等分送货单"), 3), path,
                                 &error),
             qPrintable(error));
    // Numbers are numbers: the float format reaches them, not the texts.
    const QStringList rows =
        run(QStringLiteral("xlsx2csv"), {QStringLiteral("--floatformat"), QStringLiteral("%.3f"), path})
            .split(u'\n');
    const QString first = rows.filter(QStringLiteral("螺丝1号")).value(0);
    QVERIFY2(first.contains(QStringLiteral(",1.750,2.000,")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral(",3.500,")), qPrintable(first));
    // The row starts with an empty first cell, followed by line number 1 and the product name.
    QVERIFY(first.startsWith(QStringLiteral(",1,螺丝1号,")));
    // The amount in capitals must appear in exactly one row.
    QVERIFY(rows.filter(QStringLiteral("金额大写：壹拾捌元伍角整")).size() == 1);
    // The merged title spans several columns and is written once.
    QCOMPARE(rows.join(u'\n').count(QStringLiteral("Lumora示范商贸有限公司送货单")), 1);
}

void TestReportExport::spreadsheetXml() {
    const ReportDocument doc = note(QStringLiteral("三等分送货单"), 25);
    const QByteArray xml = SpreadsheetXmlExport::toXml(doc);
    QXmlStreamReader reader(xml);
    int numbers = 0, breaks = 0, merges = 0;
    // Scans the whole document once, counting numeric Data cells, row breaks and any element that
    // carries ss:MergeAcross.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.qualifiedName() == QLatin1String("Data") &&
            reader.attributes().value(QLatin1String("ss:Type")) == QLatin1String("Number"))
            ++numbers;
        if (reader.qualifiedName() == QLatin1String("x:RowBreak"))
            ++breaks;
        if (reader.attributes().hasAttribute(QLatin1String("ss:MergeAcross")))
            ++merges;
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    // 25 lines on three pages need two breaks between pages.
    QCOMPARE(breaks, 2);
    QVERIFY(merges > 0);
    // Line number, price, quantity and amount of 25 lines; the quantity and amount of each of the
    // three pages' subtotals (the last page's: the totals).
    QCOMPARE(numbers, 25 * 4 + 3 * 2);
}

void TestReportExport::htmlAndRtf() {
    QTemporaryDir dir;
    // The customer name contains markup and an ampersand, so the HTML must escape all of it.
    const ReportDocument doc = note(QStringLiteral("三等分送货单"), 3, QStringLiteral("<b>甲&乙</b>"));
    QString error;
    const QString html = dir.filePath(QStringLiteral("note.html"));
    QVERIFY(ReportExport::write(ReportExport::Format::Html, doc, html, &error));
    const QString page = readText(html);
    QVERIFY(page.contains(QStringLiteral("客户名称：&lt;b&gt;甲&amp;乙&lt;/b&gt;")));
    QVERIFY(!page.contains(QStringLiteral("<b>甲")));
    // Sizes and positions are written in millimetres with two decimals: the 241 × 93.1 mm paper
    // and the first item's box.
    QVERIFY(page.contains(QStringLiteral("width:241.00mm;height:93.10mm")));
    QVERIFY(page.contains(QStringLiteral("left:10.00mm;top:11.00mm;width:95.00mm;height:5.00mm;")));

    const QString rtf = dir.filePath(QStringLiteral("note.rtf"));
    QVERIFY(ReportExport::write(ReportExport::Format::Rtf, doc, rtf, &error));
    const QString body = readText(rtf);
    QVERIFY(body.startsWith(QStringLiteral("{\\rtf1")));
    QVERIFY(body.trimmed().endsWith(u'}'));
    // 甲 is U+7532, 30002.
    QVERIFY(body.contains(QStringLiteral("\\u30002?&\\u20057?")));
    // The paper size is given in twips: 241 mm × 1440 / 25.4 = 13663, and 93.1 mm gives 5278.1,
    // written as 5278.
    QVERIFY(body.contains(QStringLiteral("\\paperw13663\\paperh5278")));
    // Balanced braces serve as a basic check that the RTF groups are closed.
    QCOMPARE(body.count(u'{'), body.count(u'}'));
}

void TestReportExport::jpegOnePerPage() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.jpg"));
    const ReportDocument doc = note(QStringLiteral("三等分送货单"), 25);
    QCOMPARE(
        ReportExport::targetFiles(ReportExport::Format::Jpeg, path, doc.pageCount()),
        QStringList({dir.filePath("note_1.jpg"), dir.filePath("note_2.jpg"), dir.filePath("note_3.jpg")}));
    QVERIFY(ReportExport::write(ReportExport::Format::Jpeg, doc, path));
    for (int i = 1; i <= 3; ++i) {
        QImageReader reader(dir.filePath(QStringLiteral("note_%1.jpg").arg(i)));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        // 241 x 93.1 mm at 150 dpi.
        QCOMPARE(reader.size(), QSize(1423, 550));
    }
    QVERIFY(!QFile::exists(path));
}

void TestReportExport::unwritableTarget() {
    const ReportDocument doc = note(QStringLiteral("三等分送货单"), 3);
    for (ReportExport::Format f : ReportExport::formats()) {
        QString error;
        QVERIFY(!ReportExport::write(
            f, doc, QStringLiteral("/nonexistent-folder/note.") + ReportExport::extension(f), &error));
        QVERIFY2(error.contains(QStringLiteral("不能写入文件")), qPrintable(error));
    }
}

void TestReportExport::previewImageScales() {
    const ReportDocument doc = note(QStringLiteral("A4送货单"), 3);
    // A4 is 210 × 297 mm. At 96 dpi that is 793.7 × 1122.5 pixels, rounded to 794 × 1123; at 48
    // dpi it is 396.9 × 561.3, rounded to 397 × 561.
    QCOMPARE(ReportRenderer::pageImage(doc.pages.first(), 96).size(), QSize(794, 1123));
    QCOMPARE(ReportRenderer::pageImage(doc.pages.first(), 48).size(), QSize(397, 561));
}

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
