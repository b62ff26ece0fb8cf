// The template file: what is written reads back equal and byte for byte the same, the default
// templates are stored in that form, every default template uses only what its type offers,
// and files that are not templates are refused whole.
#include "Expression.h"
#include "ReportBuilder.h"
#include "TemplateTypes.h"
#include "TemplateXml.h"
#include "TextTemplate.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QtTest>

namespace {

// Collects every .fr3 below the REPORT_TEMPLATES folder, recursing into the per-type subfolders,
// and sorts the paths so the data rows come in a stable order.
QStringList defaultTemplateFiles() {
    QStringList files;
    QDirIterator it(QStringLiteral(REPORT_TEMPLATES), {QStringLiteral("*.fr3")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    // An unreadable file yields empty bytes, which then fail the read in the caller.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds one template that uses every object kind and many attributes: fractional sizes, a text
// with markup characters, quotes and a newline, all three font styles, two frame sides, colors, a
// number format and a small PNG picture, spread over a master data band and a page footer.
ReportTemplate everyKindOfObject() {
    ReportTemplate t;
    t.type = QStringLiteral("ShdMb");
    t.page.paper = QStringLiteral("ContinuousHalf");
    t.page.width = 241;
    t.page.height = 139.7;
    t.page.landscape = true;
    t.page.leftMargin = 7.5;
    ReportBand data;
    data.type = BandType::MasterData;
    data.height = 5.5;
    data.dataSet = QStringLiteral("从表");
    data.minimumRows = QStringLiteral("f最少打印行()");
    ReportObject text;
    text.rect = QRectF(1.25, 0, 30, 5.5);
    text.text = QStringLiteral("金额：[从表.\"金额\"] <&> \"引号\"\n第二行");
    text.fontFamily = QStringLiteral("黑体");
    text.fontSize = 12;
    text.bold = text.italic = text.underline = true;
    text.alignment = Qt::AlignRight | Qt::AlignBottom;
    text.wordWrap = true;
    text.shrink = TextShrink::Always;
    text.canGrow = true;
    text.frame = FrameSide::Left | FrameSide::Bottom;
    text.lineWidth = 0.5;
    text.color = QColor(QStringLiteral("#123456"));
    text.fill = QColor(QStringLiteral("#eeeeee"));
    text.format = QStringLiteral("0.00");
    ReportObject line;
    line.kind = ObjectKind::Line;
    line.rect = QRectF(0, 5.5, 100, 0);
    ReportObject rect;
    rect.kind = ObjectKind::Rectangle;
    rect.rect = QRectF(0, 0, 100, 5.5);
    rect.fill = Qt::yellow;
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.rect = QRectF(40, 0, 10, 5);
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The buffer writes into picture.picture, so the object carries the encoded PNG bytes of a 4
    // by 2 red image.
    QBuffer buffer(&picture.picture);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    picture.keepAspect = false;
    data.objects << text << line << rect << picture;
    t.setBand(data);
    ReportBand footer;
    footer.type = BandType::PageFooter;
    footer.height = 8;
    t.setBand(footer);
    return t;
}

} // namespace

class TestTemplateXml : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void defaultTemplatesAreCanonical_data();
    void defaultTemplatesAreCanonical();
    void defaultTemplatesUseWhatTheirTypeOffers_data();
    void defaultTemplatesUseWhatTheirTypeOffers();
    void everyTypeHasADefaultTemplate();
    void refusesBadFiles_data();
    void refusesBadFiles();
};

void TestTemplateXml::roundTrip() {
    const ReportTemplate original = everyKindOfObject();
    // Two checks follow: the read value equals the original, and writing it again gives the very
    // same bytes, so the output depends only on the template's content.
    const QByteArray bytes = TemplateXml::write(original);
    ReportTemplate back;
    QString error;
    QVERIFY2(TemplateXml::read(bytes, back, &error), qPrintable(error));
    QCOMPARE(back, original);
    QCOMPARE(TemplateXml::write(back), bytes);
}

void TestTemplateXml::defaultTemplatesAreCanonical_data() {
    QTest::addColumn<QString>("file");
    // Each row is named by the file name without its last suffix, e.g. 三等分送货单 for 三等分送货单.fr3.
    for (const QString &f : defaultTemplateFiles())
        QTest::newRow(qPrintable(QFileInfo(f).completeBaseName())) << f;
}

void TestTemplateXml::defaultTemplatesAreCanonical() {
    // The designer compares digests: a template saved unchanged must give the same bytes.
    QFETCH(QString, file);
    const QByteArray bytes = readAll(file);
    ReportTemplate t;
    QString error;
    QVERIFY2(TemplateXml::read(bytes, t, &error), qPrintable(error));
    // Writing the parsed template must reproduce the shipped file exactly, so every default file
    // is already in the form that write produces.
    QCOMPARE(TemplateXml::write(t), bytes);
}

void TestTemplateXml::defaultTemplatesUseWhatTheirTypeOffers_data() {
    // Uses the same rows, one per default template file.
    defaultTemplatesAreCanonical_data();
}

void TestTemplateXml::defaultTemplatesUseWhatTheirTypeOffers() {
    QFETCH(QString, file);
    ReportTemplate t;
    QVERIFY(TemplateXml::readFile(file, t));
    // A template's folder names its type, and the type inside the file must agree with it.
    const QString folder = QFileInfo(file).dir().dirName();
    QCOMPARE(t.type, folder);
    const TemplateType *type = TemplateTypes::find(t.type);
    QVERIFY(type);
    const ReportBand *master = t.band(BandType::MasterData);
    QVERIFY(master);
    // The master data band must read from the data set that the type declares as its master.
    QCOMPARE(master->dataSet, type->masterDataSet);

    QStringList offered;
    // Each alias is taken after its first '='; an alias "k=金额" in data set 从表 offers the field
    // 从表.金额, the form in which references() must report it to pass.
    for (const DataSetSchema &d : type->dataSets)
        for (const QString &alias : d.aliases)
            offered << d.name + u'.' + alias.section(u'=', 1);
    const ReportFunctions functions = TemplateTypes::functions(*type);
    for (const ReportBand &band : t.bands())
        for (const ReportObject &o : band.objects) {
            TextTemplate text;
            // Every object's text must parse; each part's expression then lists the fields and
            // function names it refers to, and each one must be offered by the type.
            QVERIFY(TextTemplate::parse(o.text, text, nullptr));
            for (const TextTemplate::Part &p : text.parts()) {
                QStringList fields, names;
                p.expression.references(fields, names);
                for (const QString &f : fields)
                    QVERIFY2(offered.contains(f), qPrintable(f));
                for (const QString &n : names)
                    QVERIFY2(functions.contains(n), qPrintable(n));
            }
        }
    // Built on the type's (empty) data: nothing unknown.
    const ReportData data = TemplateTypes::emptyData(*type);
    // Building against the type's empty data must raise no warnings and still give at least one
    // page.
    const ReportDocument doc = ReportBuilder(t, data, functions).build();
    QVERIFY2(doc.warnings.isEmpty(), qPrintable(doc.warnings.join(u'\n')));
    QVERIFY(doc.pageCount() >= 1);
}

void TestTemplateXml::everyTypeHasADefaultTemplate() {
    QStringList types;
    for (const QString &f : defaultTemplateFiles())
        types << QFileInfo(f).dir().dirName();
    for (const TemplateType &t : TemplateTypes::all())
        QVERIFY2(types.contains(t.code), qPrintable(t.code));
    // Each type listed by TemplateTypes::all needs a folder with at least one file; ShdMb ships
    // exactly three.
    QCOMPARE(types.count(QStringLiteral("ShdMb")), 3);
}

void TestTemplateXml::refusesBadFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray page =
        "<Page paper=\"A4\" width=\"210\" height=\"297\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\"/>";
    // Wraps the given band markup in a valid root and page, so each row below fails only for its
    // own reason.
    const auto report = [&](const QByteArray &inner) {
        return "<LumoraReport version=\"1\" type=\"ShdMb\">" + page + inner + "</LumoraReport>";
    };
    // Bytes that are not XML at all and well-formed XML with another root both give the same
    // refusal.
    QTest::newRow("not XML") << QByteArray("PK\x03\x04 binary") << "不是打印模板文件";
    QTest::newRow("another XML") << QByteArray("<html><body/></html>") << "不是打印模板文件";
    QTest::newRow("later version") << QByteArray("<LumoraReport version=\"2\" type=\"ShdMb\"/>")
                                   << "不支持的模板版本“2”";
    QTest::newRow("no page") << QByteArray("<LumoraReport version=\"1\" type=\"ShdMb\"></LumoraReport>")
                             << "缺少页面设置";
    // Cut after 120 bytes, in the middle of the markup; the message only has to mention XML, as a
    // parser error would.
    QTest::newRow("truncated") << report("<Band type=\"Header\" height=\"5\">").left(120) << "XML";
    QTest::newRow("unknown band") << report("<Band type=\"Middle\" height=\"5\"/>")
                                  << "不认识的区域类型“Middle”";
    QTest::newRow("band twice")
        << report("<Band type=\"Header\" height=\"5\"/><Band type=\"Header\" height=\"6\"/>")
        << "区域“Header”重复";
    QTest::newRow("bad number") << report("<Band type=\"Header\" height=\"abc\"/>")
                                << "Band 的 height 值“abc”不正确";
    // A negative width is refused with the element, attribute and value all named in the message.
    QTest::newRow("negative size")
        << report("<Band type=\"Header\" height=\"5\"><Text x=\"0\" y=\"0\" width=\"-3\" "
                  "height=\"5\">a</Text></Band>")
        << "Text 的 width 值“-3”不正确";
    QTest::newRow("bad expression")
        << report("<Band type=\"Header\" height=\"5\"><Text x=\"0\" y=\"0\" width=\"3\" "
                  "height=\"5\">[主表.\"客户名称\" +]</Text></Band>")
        << "表达式";
    QTest::newRow("unknown shrink")
        << report("<Band type=\"Header\" height=\"5\"><Text x=\"0\" y=\"0\" width=\"3\" height=\"5\" "
                  "shrink=\"sometimes\">a</Text></Band>")
        << "不认识的缩小方式“sometimes”";
    QTest::newRow("unknown object") << report("<Band type=\"Header\" height=\"5\"><Circle/></Band>")
                                    << "不认识的对象“Circle”";
    QTest::newRow("picture that is no image")
        << report("<Band type=\"Header\" height=\"5\"><Picture x=\"0\" y=\"0\" width=\"3\" height=\"5\">"
                  "aGVsbG8=</Picture></Band>")
        << "图片数据不正确";
    // Left 110 plus right 100 is 210, the full paper width, and that is already refused.
    QTest::newRow("margins wider than the paper")
        << QByteArray(
               "<LumoraReport version=\"1\" type=\"ShdMb\"><Page paper=\"A4\" width=\"210\" height=\"297\" "
               "left=\"110\" right=\"100\"/></LumoraReport>")
        << "页边距超出纸张";
    // The page header's 200 plus the page footer's 100 is 300, more than the page height of 297.
    QTest::newRow("fixed bands taller than the page")
        << report("<Band type=\"PageHeader\" height=\"200\"/><Band type=\"PageFooter\" height=\"100\"/>")
        << "页眉、页脚和报表标题的高度超出纸张";
}

void TestTemplateXml::refusesBadFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    ReportTemplate t;
    // A sentinel type: it must still be there after a failed read, so a refused file leaves the
    // target untouched.
    t.type = QStringLiteral("unchanged");
    QString error;
    QVERIFY(!TemplateXml::read(bytes, t, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(t.type, QStringLiteral("unchanged"));
}

QTEST_MAIN(TestTemplateXml)
#include "tst_templatexml.moc"
