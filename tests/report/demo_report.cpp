// Renders a template with a sample note, to look at: page images at a given resolution and
// every export format. Built on request: cmake --build . --target demo_report
//   demo_report TEMPLATE.fr3 LINES MINIMUM_ROWS OUTPUT_PREFIX [DPI [large]]
// "large": long names and figures of 99,999,999.99 (SampleNote::data).
#include "ReportBuilder.h"
#include "ReportExport.h"
#include "ReportRenderer.h"
#include "SampleNote.h"
#include "TemplateTypes.h"
#include "TemplateXml.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    // Constructed before anything else, because rendering page images and measuring text use
    // fonts, and Qt needs a QGuiApplication to exist for that.
    QGuiApplication app(argc, argv);
    // The program name plus the four required arguments make five; DPI and "large" are read only
    // when they are present.
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: demo_report TEMPLATE.fr3 LINES MINIMUM_ROWS OUTPUT_PREFIX [DPI [large]]\n");
        return 2;
    }
    ReportTemplate report;
    QString error;
    if (!TemplateXml::readFile(QString::fromLocal8Bit(argv[1]), report, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // toInt gives 0 for a non-numeric argument, so a bad LINES value builds a note with no lines
    // instead of failing.
    const int lines = QByteArray(argv[2]).toInt();
    // "large" is recognised only as the sixth argument, so a DPI must be given before it.
    const bool large = argc > 6 && QByteArray(argv[6]) == "large";
    ReportData data = SampleNote::data(lines, QStringLiteral("甲公司"), large);
    ReportFunctions functions = SampleNote::functions(lines, QByteArray(argv[3]).toInt());
    // A template whose type is known but has no documentFunctions gets made-up data in place of
    // the sample note. An unknown type keeps the sample note and its functions.
    if (const TemplateType *type = TemplateTypes::find(report.type); type && !type->documentFunctions) {
        // A statistic: made-up rows for every field of its type.
        data = ReportData();
        for (const DataSetSchema &schema : type->dataSets) {
            QList<FieldDef> fields;
            for (const QString &alias : schema.aliases)
                fields << FieldDef{alias.section(u'=', 0, 0), FieldKind::Text};
            DataTable table(fields);
            // Only the master data set gets LINES rows; every other data set gets a single row.
            const int rows = schema.name == type->masterDataSet ? lines : 1;
            for (int r = 0; r < rows; ++r) {
                QVariantList row;
                for (int c = 0; c < fields.size(); ++c)
                    row << (c == 0 ? QVariant(QStringLiteral("2011-11-%1").arg(r % 28 + 1))
                                   : QVariant::fromValue(Money::fromUnits(qint64(r + 3) * 12345 * (c + 1))));
                table.appendRow(row);
            }
            data.add(ReportDataSet(schema.name, table, schema.aliases));
        }
        data.add(companyDataSet(SystemSettings(), QStringLiteral("默认员工")));
        functions = TemplateTypes::functions(*type);
    }
    const ReportDocument doc = ReportBuilder(report, data, functions).build();
    const QString prefix = QString::fromLocal8Bit(argv[4]);
    // DPI defaults to 96 when it is absent; a non-numeric value gives 0.
    const qreal dpi = argc > 5 ? QByteArray(argv[5]).toDouble() : 96;
    for (int p = 0; p < doc.pageCount(); ++p)
        ReportRenderer::pageImage(doc.pages[p], dpi).save(prefix + QStringLiteral("-page%1.png").arg(p + 1));
    for (ReportExport::Format f : ReportExport::formats())
        if (!ReportExport::write(f, doc, prefix + u'.' + ReportExport::extension(f), &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    for (const QString &w : doc.warnings)
        std::fprintf(stderr, "warning: %s\n", qPrintable(w));
    std::printf("%d pages\n", doc.pageCount());
    return 0;
}
