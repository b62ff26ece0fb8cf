// Renders a template with a sample note, to look at: page images at a given resolution and
// every export format. Built on request: cmake --build . --target demo_report
//   demo_report TEMPLATE.fr3 LINES MINIMUM_ROWS OUTPUT_PREFIX [DPI]
#include "ReportBuilder.h"
#include "ReportExport.h"
#include "ReportRenderer.h"
#include "SampleNote.h"
#include "TemplateXml.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: demo_report TEMPLATE.fr3 LINES MINIMUM_ROWS OUTPUT_PREFIX [DPI]\n");
        return 2;
    }
    ReportTemplate report;
    QString error;
    if (!TemplateXml::readFile(QString::fromLocal8Bit(argv[1]), report, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const int lines = QByteArray(argv[2]).toInt();
    const ReportData data = SampleNote::data(lines);
    const ReportFunctions functions = SampleNote::functions(lines, QByteArray(argv[3]).toInt());
    const ReportDocument doc = ReportBuilder(report, data, functions).build();
    const QString prefix = QString::fromLocal8Bit(argv[4]);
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
