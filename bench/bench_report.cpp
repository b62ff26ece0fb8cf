// The report engine's speed on the work printing does most: a 20-line delivery note built and
// drawn as a preview page or written as PDF, and a 1,000-row statistics table as PDF. Goals:
// preview page < 50 ms, note PDF < 150 ms, table PDF < 2 s.
//   lumora-bench-report [--benchmark_repetitions=5]
#include "ColumnSet.h"
#include "DefaultColumnSets.h"
#include "PdfExport.h"
#include "ReportBuilder.h"
#include "ReportRenderer.h"
#include "SampleNote.h"
#include "TemplateXml.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

ReportTemplate load(const QString &relative) {
    ReportTemplate t;
    QString error;
    if (!TemplateXml::readFile(QStringLiteral(LUMORA_TEMPLATES "/") + relative, t, &error))
        qFatal("%s: %s", qPrintable(relative), qPrintable(error));
    return t;
}

// The daily overall sales statistic over 1,000 days, as the statistics window hands it over.
ReportData salesTable(int rows) {
    ColumnSet columns;
    defaultSalesOverallColumns(columns);
    DataTable table = SampleNote::emptyTable(columns);
    for (int r = 0; r < rows; ++r) {
        QVariantList row{QDate(2009, 1, 1).addDays(r).toString(QStringLiteral("yyyy-MM-dd"))};
        for (int c = 1; c < columns.columnCount(); ++c)
            row << QVariant::fromValue(Money::fromUnits(qint64(r + 1) * 1234567 * c % 987654321));
        table.appendRow(row);
    }
    columns.applyDisplayFormats(table);
    ReportData data;
    data.add(ReportDataSet(QStringLiteral("主表"), table, columns.fieldAliases()));
    DataTable conditions({FieldDef{QStringLiteral("QiRi"), FieldKind::Date},
                          FieldDef{QStringLiteral("ZhiRi"), FieldKind::Date},
                          FieldDef{QStringLiteral("ZonTiaoJian")}});
    conditions.appendRow(
        {QDate(2009, 1, 1), QDate(2009, 1, 1).addDays(rows - 1), QStringLiteral("全部客户")});
    data.add(ReportDataSet(
        QStringLiteral("统计条件"), conditions,
        {QStringLiteral("QiRi=起日"), QStringLiteral("ZhiRi=止日"), QStringLiteral("ZonTiaoJian=统计条件")}));
    data.add(companyDataSet(SystemSettings(), QStringLiteral("默认员工")));
    return data;
}

void ReportBuildNote(benchmark::State &state) {
    const ReportTemplate report = load(QStringLiteral("ShdMb/A4送货单.fr3"));
    const ReportData data = SampleNote::data(20);
    const ReportFunctions functions = SampleNote::functions(20, 10);
    for (auto _ : state) {
        const ReportDocument doc = ReportBuilder(report, data, functions).build();
        const QImage page = ReportRenderer::pageImage(doc.pages.first(), 96);
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(ReportBuildNote)->Unit(benchmark::kMillisecond);

void ReportPdfNote(benchmark::State &state) {
    const ReportTemplate report = load(QStringLiteral("ShdMb/A4送货单.fr3"));
    const ReportData data = SampleNote::data(20);
    const ReportFunctions functions = SampleNote::functions(20, 10);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.pdf"));
    for (auto _ : state) {
        const ReportDocument doc = ReportBuilder(report, data, functions).build();
        if (!PdfExport::write(doc, path))
            state.SkipWithError("PDF not written");
    }
}
BENCHMARK(ReportPdfNote)->Unit(benchmark::kMillisecond);

void ReportPdfTable(benchmark::State &state) {
    const ReportTemplate report = load(QStringLiteral("XstjAnRMb/销售整体日报表.fr3"));
    const ReportData data = salesTable(1000);
    const ReportFunctions functions = ReportFunctions::standard();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument doc = ReportBuilder(report, data, functions).build();
        pages = doc.pageCount();
        if (!PdfExport::write(doc, path))
            state.SkipWithError("PDF not written");
    }
    state.counters["pages"] = pages;
}
BENCHMARK(ReportPdfTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
