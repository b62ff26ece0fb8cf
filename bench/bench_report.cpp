// The report engine's speed on the work printing does most: a 20-line delivery note built and
// drawn as a preview page or written as PDF, a 1,000-row statistics table as PDF, and a month's
// line reconciliation of one customer (405 lines) as PDF with the data sets its print window
// offers. Goals: preview page < 50 ms, note PDF < 150 ms, table PDF < 2 s, statement PDF < 1 s.
//   lumora-bench-report [--benchmark_repetitions=5]
#include "ColumnSet.h"
#include "DefaultColumnSets.h"
#include "PdfExport.h"
#include "ReportBuilder.h"
#include "ReportPrintKind.h"
#include "ReportRenderer.h"
#include "SampleNote.h"
#include "StatisticsConditionBuilder.h"
#include "TemplateXml.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Joins the relative path onto the LUMORA_TEMPLATES folder; a template that cannot be read ends
// the process through qFatal with the path and the reader's error, so no benchmark ever runs on an
// empty template.
ReportTemplate load(const QString &relative) {
    ReportTemplate t;
    QString error;
    if (!TemplateXml::readFile(QStringLiteral(LUMORA_TEMPLATES "/") + relative, t, &error))
        qFatal("%s: %s", qPrintable(relative), qPrintable(error));
    return t;
}

// The daily overall sales statistic over 1,000 days, as the statistics window hands it over.
ReportData salesTable(int rows) {
    // The column set gives the table its shape: the first column takes the date text and every
    // later column takes an amount.
    ColumnSet columns;
    defaultSalesOverallColumns(columns);
    DataTable table = SampleNote::emptyTable(columns);
    for (int r = 0; r < rows; ++r) {
        // Row r is dated 2009-01-01 plus r days, so with 1,000 rows the days run from "2009-01-01"
        // to "2011-09-27".
        QVariantList row{QDate(2009, 1, 1).addDays(r).toString(QStringLiteral("yyyy-MM-dd"))};
        for (int c = 1; c < columns.columnCount(); ++c)
            row << QVariant::fromValue(Money::fromUnits(qint64(r + 1) * 1234567 * c % 987654321));
        table.appendRow(row);
    }
    // Runs once, after every row is appended, so the display formats apply to the whole filled
    // table.
    columns.applyDisplayFormats(table);
    ReportData data;
    data.add(ReportDataSet(QStringLiteral("主表"), table, columns.fieldAliases()));
    // One condition row whose end date is rows - 1 days after the start, so it spans exactly the
    // generated days. For 1,000 rows that is 2009-01-01 to 2011-09-27.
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

// Template, data and functions are made once, outside the loop, so only the build and the drawing
// of the first page at 96 dpi are timed. DoNotOptimize on the pixels keeps the drawing from being
// dropped.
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
    // Each iteration overwrites the same file. The temporary folder and its PDF go away when the
    // function returns.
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
    // Holds the page count of the last iteration, which is reported as the "pages" counter after
    // the loop.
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

// One customer's lines of a month, 135 notes of three lines, with every column of the line
// statement and its "统计条件", as the reconciliation hands them to its print window.
ReportData lineStatement(int lines) {
    // The print kind supplies the columns, the master data set's name and aliases, and the shaping
    // of the condition record, so the data matches what that print window hands over.
    const ReportPrintKind &kind = ReportPrintKind::of(ReportPrintKind::LineReconciliation);
    ColumnSet columns;
    kind.columns(columns);
    DataTable table = SampleNote::emptyTable(columns);
    const QStringList products{QStringLiteral("不锈钢六角螺栓"), QStringLiteral("镀锌平垫圈"),
                               QStringLiteral("尼龙自锁螺母")};
    for (int r = 0; r < lines; ++r) {
        // Three consecutive lines share a note, so 405 lines make 135 notes. The day cycles
        // through March: note 7 falls on 2025-03-08, and note 31 starts again at 2025-03-01.
        const int note = r / 3;
        const QDate day = QDate(2025, 3, 1).addDays(note % 31);
        QVariantList row;
        // Every column gets exactly one value, in column order. The field name is upper-cased so
        // the match ignores case, and fields not named here get a null QVariant.
        for (const ColumnInfo &c : columns.columns) {
            const QString f = c.fieldName.toUpper();
            // Date plus the note number padded to 9 digits: note 7 gives "20250308000000007", 17
            // characters. The document number pads to 5 digits, giving "SH-2025-00007".
            if (f == "LSH")
                row << day.toString("yyyyMMdd") + QString::number(note).rightJustified(9, u'0');
            else if (f == "DJBH")
                row << QStringLiteral("SH-2025-") + QString::number(note).rightJustified(5, u'0');
            else if (f == "WLDW")
                row << QStringLiteral("华东五金机电有限公司");
            else if (f == "JSR")
                row << QStringLiteral("张三");
            else if (f == "YWRQ")
                row << day;
            else if (f == "YX" || f == "YSH")
                row << 1;
            else if (f == "XH")
                row << r % 3 + 1;
            else if (f == "SPMC")
                row << products[r % 3];
            else if (f == "XHGG")
                row << QStringLiteral("M%1x%2").arg(6 + r % 5).arg(20 + r % 40);
            else if (f == "DW")
                row << QStringLiteral("个");
            else if (f == "DJ")
                row << QVariant::fromValue(Money::fromUnits(12345 + r * 7));
            else if (f == "SL")
                row << QVariant::fromValue(Money::fromUnits((r % 50 + 1) * 10000));
            else if (f == "JE")
                row << QVariant::fromValue(Money::fromUnits((12345 + r * 7) * (r % 50 + 1)));
            else
                row << QVariant();
        }
        table.appendRow(row);
    }
    columns.applyDisplayFormats(table);

    // The whole of March 2025 for the one customer every row names, with the statuses panel
    // switched off.
    StatisticsConditions c;
    c.from = QDate(2025, 3, 1);
    c.to = QDate(2025, 3, 31);
    c.panels.statuses = false;
    c.customer.enabled = true;
    c.customer.name = QStringLiteral("华东五金机电有限公司");
    ReportData data;
    data.add(ReportDataSet(kind.masterDataSet, table, kind.masterAliases()));
    // The builder makes the condition record in reconciliation style, and the print kind then
    // reshapes it for this window's aliases.
    data.add(ReportDataSet(QStringLiteral("统计条件"),
                           kind.conditionRecord(StatisticsConditionBuilder::conditionRecord(
                               c, ConditionRecordStyle::Reconciliation)),
                           kind.conditionAliases));
    data.add(companyDataSet(SystemSettings(), QStringLiteral("默认员工")));
    return data;
}

void ReportPdfStatement(benchmark::State &state) {
    const ReportTemplate report = load(QStringLiteral("ShMxTjMb/送货明细对账.fr3"));
    const ReportData data = lineStatement(405);
    const ReportFunctions functions = ReportFunctions::standard();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("statement.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument doc = ReportBuilder(report, data, functions).build();
        pages = doc.pageCount();
        if (!PdfExport::write(doc, path))
            state.SkipWithError("PDF not written");
    }
    state.counters["pages"] = pages;
}
BENCHMARK(ReportPdfStatement)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // Set only when the variable is unset, and before QGuiApplication is constructed, which
    // chooses the platform. The runs then need no display, while a value already in the
    // environment still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt sees the arguments first. The benchmark library then parses its own flags, such as
    // --benchmark_repetitions.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
