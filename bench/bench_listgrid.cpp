// How fast the list grid shows a page: a 1,000-row page of delivery-note headers (the 34
// columns of the header set) from its data packet to the painted grid, and the cost of one
// scrolled frame, down and sideways past frozen columns. Target: under 50 ms for the page,
// well under a 16 ms frame for scrolling.
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise; paints into a pixmap the size of a
// typical list window.
#include "DataPacket.h"
#include "DataTable.h"
#include "DefaultColumnSets.h"
#include "GlobalInfo.h"
#include "ListGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScrollBar>

namespace {

constexpr int PageRows = 1000;

// A page as the header view gives it: every column of the header set, typed as the database
// returns it, with plausible values.
QByteArray headerPacket() {
    ColumnSet cols;
    defaultNoteColumns(cols);
    QList<FieldDef> fields;
    for (const ColumnInfo &col : cols.columns) {
        FieldDef f;
        f.name = col.fieldName;
        switch (col.type) {
        case ColumnType::Decimal:
            f.kind = (col.fieldName == u"WLXX" || col.fieldName == u"WLDWXX") ? FieldKind::Integer
                                                                              : FieldKind::Decimal;
            f.scale = 4;
            break;
        case ColumnType::Boolean:
            f.kind = FieldKind::Integer;
            break;
        case ColumnType::Date:
            f.kind = FieldKind::Date;
            break;
        case ColumnType::DateTime:
            f.kind = FieldKind::DateTime;
            break;
        default:
            f.kind = col.fieldName == u"SHSJ" ? FieldKind::DateTime : FieldKind::Text;
            f.size = 100;
        }
        fields << f;
    }
    DataTable table(fields);
    QRandomGenerator random(20111107);
    const QStringList customers = {"甲公司", "乙商贸有限公司", "丙电子科技", "丁五金建材店", "戊物流"};
    for (int r = 0; r < PageRows; ++r) {
        QVariantList row;
        for (const FieldDef &f : std::as_const(fields)) {
            switch (f.kind) {
            case FieldKind::Decimal:
                row << QVariant::fromValue(Money::fromUnits(qint64(random.bounded(100000000))));
                break;
            case FieldKind::Integer:
                row << qint64(random.bounded(2));
                break;
            case FieldKind::Date:
                row << QDate(2011, 1, 1).addDays(random.bounded(365));
                break;
            case FieldKind::DateTime:
                row << QDateTime(QDate(2011, 1, 1).addDays(random.bounded(365)),
                                 QTime(9, 30, random.bounded(60)));
                break;
            default:
                if (f.name == u"WLDW")
                    row << customers[random.bounded(int(customers.size()))];
                else
                    row << QStringLiteral("%1-%2").arg(f.name).arg(PageRows - r, 6, 10, QChar(u'0'));
            }
        }
        table.appendRow(row);
    }
    return DataPacket::toBinary(table);
}

struct Screen {
    ColumnSet cols;
    DataTable table;
    ListGrid grid;
    QPixmap canvas{1200, 700};

    Screen() {
        defaultNoteColumns(cols);
        cols.setFrozenColumnCount(2);
        grid.resize(canvas.size());
        grid.setColumnSet(cols);
        grid.setFooterVisible(true);
        // Not shown: painted only by render(), once per frame.
        QCoreApplication::processEvents();
    }
    // What the event loop does for the next frame: pending layout, then one full paint.
    void paint() {
        QCoreApplication::processEvents();
        grid.render(&canvas);
    }
    void save(const QString &path) { canvas.save(path); }
};

// Packet in, painted grid out: load, format, attach, arrows, footer, paint.
void PacketToPaintedGrid(benchmark::State &state) {
    const QByteArray packet = headerPacket();
    Screen screen;
    for (auto _ : state) {
        DataTable page;
        if (!DataPacket::fromBinary(packet, page)) {
            state.SkipWithError("packet refused");
            return;
        }
        screen.cols.applyDisplayFormats(page);
        screen.grid.setTable(nullptr);
        screen.table = std::move(page);
        screen.grid.setTable(&screen.table);
        screen.grid.showSortArrows(screen.cols);
        screen.grid.setTotalsRow({"DJJE", "YHJE", "BDYS", "YJJE", "YJYE", "YF"});
        screen.grid.setCurrentRow(0);
        screen.paint();
    }
    state.counters["rows"] = screen.table.rowCount();
    if (!qEnvironmentVariableIsEmpty("LUMORA_BENCH_SHOT"))
        screen.save(qEnvironmentVariable("LUMORA_BENCH_SHOT"));
}
BENCHMARK(PacketToPaintedGrid)->Unit(benchmark::kMillisecond);

// The share of the page's time that is the packet itself.
void DecodePacketOnly(benchmark::State &state) {
    const QByteArray packet = headerPacket();
    for (auto _ : state) {
        DataTable page;
        DataPacket::fromBinary(packet, page);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(DecodePacketOnly)->Unit(benchmark::kMillisecond);

// One frame of scrolling: the next screenful of rows, painted.
void ScrollDownOneScreen(benchmark::State &state) {
    const QByteArray packet = headerPacket();
    Screen screen;
    DataPacket::fromBinary(packet, screen.table);
    screen.cols.applyDisplayFormats(screen.table);
    screen.grid.setTable(&screen.table);
    QScrollBar *bar = screen.grid.verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        screen.paint();
    }
}
BENCHMARK(ScrollDownOneScreen)->Unit(benchmark::kMillisecond);

// One frame of sideways scrolling under the frozen columns.
void ScrollSideways(benchmark::State &state) {
    const QByteArray packet = headerPacket();
    Screen screen;
    DataPacket::fromBinary(packet, screen.table);
    screen.cols.applyDisplayFormats(screen.table);
    screen.grid.setTable(&screen.table);
    QScrollBar *bar = screen.grid.horizontalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + 80;
        bar->setValue(next > bar->maximum() ? 0 : next);
        screen.paint();
    }
}
BENCHMARK(ScrollSideways)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
