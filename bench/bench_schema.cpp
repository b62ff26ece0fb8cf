// How fast the account-set schema answers the program's most frequent questions: the note
// list's count and page, the next document number, and the sales statistics, over a
// generated account set of 200,000 notes and 1,000,000 lines.
//
// The data set is made once (lumora-gen) and kept in LUMORA_BENCH_DATA (default
// build/bench-data/b200k); the first run generates it, which takes a few minutes.
#include "BenchData.h"
#include "FirebirdConfig.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace {

// The one connection, opened in main before any benchmark runs and used by every query.
QSqlDatabase g_db;

// The header columns the note list reads, joined between "select" and "from" by the page queries.
const QString HeaderColumns = "LSH,DJBH,DDH,WLDW,JSR,CYDW,CYR,CYDH,YDHM,YF,DJJE,YHJE,BDYS,YJJE,YJYE,YJQ,FPHM,"
                              "YWRQ,LRSJ,LRY,BZ,YX,SHR,YSH,"
                              "SHSJ,DFDZ,DFDH,DFLXR,WLXX,WLDWXX,WLDWID,WLDWLBBH,JSRID,JSRLBBH";

// Runs a statement and reads every row and column, as a data packet would; returns the rows.
int fetchAll(benchmark::State &state, const QString &sql) {
    QSqlQuery q(g_db);
    // Forward-only, so the driver does not keep rows for moving back. Each value is passed to
    // DoNotOptimize so the reads are not skipped.
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        // Marks the benchmark as failed with the database's message and returns -1. That -1 is
        // added into the caller's row total.
        state.SkipWithError(qPrintable(q.lastError().text()));
        return -1;
    }
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return rows;
}

// Each iteration runs every statement in order. The "rows" counter holds the total of the last
// iteration; for CountAndFirstPage that is 1 plus up to 50.
void run(benchmark::State &state, const QStringList &statements) {
    for (auto _ : state) {
        int rows = 0;
        for (const QString &sql : statements)
            rows += fetchAll(state, sql);
        state.counters["rows"] = rows;
    }
}

void run(benchmark::State &state, const QString &sql) {
    run(state, QStringList{sql});
}

// Both begin with a space and a complete where clause ending in yx = 1, so they can follow a table
// name directly and further "and" conditions can follow them.
const QString Year = " where ywrq >= '2025-1-1' and ywrq <='2025-12-31' and yx = 1";
const QString AllYears = " where ywrq >= '2019-1-1' and ywrq <='2025-12-31' and yx = 1";

// Groups by year and month in ascending order and labels each group as year, 年, month, 月 (for
// example 2025年3月). The average price is sum(je) divided by sum(sl).
QString detailByMonth(const QString &clause) {
    return "select cast(extract(year from ywrq) as varchar(4)) || '年' || cast(extract(month from ywrq) as "
           "varchar(2)) || '月' rq, sum(sl) zsl, sum(je) / sum(sl) pjj, sum(je) zje  from shdmxst " +
           clause +
           " group by extract(year from ywrq), extract(month from ywrq) order by extract(year from ywrq), "
           "extract(month from ywrq) asc";
}

// The same count three ways: every row of shdzb, only yx = 1, and yx = 1 read through shdzbst.
void CountTable(benchmark::State &s) {
    run(s, "select count(*) from shdzb");
}
void CountTableFiltered(benchmark::State &s) {
    run(s, "select count(*) from shdzb where yx = 1");
}
void CountList(benchmark::State &s) {
    run(s, "select count(*) from shdzbst where yx = 1");
}
void FirstPage(benchmark::State &s) {
    // Firebird's "rows 1 to 50" returns the first 50 rows in descending lsh order.
    run(s, "select " + HeaderColumns + " from shdzbst where yx = 1 order by lsh desc rows 1 to 50");
}
void CountAndFirstPage(benchmark::State &s) {
    run(s,
        QStringList{"select count(*) from shdzbst where yx = 1",
                    "select " + HeaderColumns + " from shdzbst where yx = 1 order by lsh desc rows 1 to 50"});
}
void PageOfAMonth(benchmark::State &s) {
    run(s, "select " + HeaderColumns +
               " from shdzbst where ywrq >= '2025-3-1' and ywrq <= '2025-3-31' and yx = 1 order by lsh desc "
               "rows 1 to 50");
}
void CustomerCategoryCount(benchmark::State &s) {
    run(s, "select count(*) from shdzbst where wldwlbbh in ('WF1','WF3') and yx = 1");
}
void NextNumber(benchmark::State &s) {
    // 'No-202512' is 9 characters, so the length test keeps only numbers with 4 more characters.
    // "rows 1 to 1" returns at most the highest match.
    run(s,
        "select djbh from shdzbst where djbh like 'No-202512%' and CHAR_LENGTH(djbh) = 13 order by djbh desc "
        "rows 1 to 1");
}
void NextNumberOfAnOldMonth(benchmark::State &s) {
    run(s,
        "select djbh from shdzbst where djbh like 'No-201903%' and CHAR_LENGTH(djbh) = 13 order by djbh desc "
        "rows 1 to 1");
}
void LinesOfANote(benchmark::State &s) {
    // The subquery takes the greatest lsh in shdzb; the outer query reads that note's lines from
    // shdcb.
    run(s, "select lsh,XH,SPMC,XHGG,DW,DJ,SL,JE,BZ from shdcb where lsh = (select first 1 lsh from shdzb "
           "order by lsh desc)");
}
void DetailByMonthOneYear(benchmark::State &s) {
    run(s, detailByMonth(Year));
}
void DetailByMonthAllYears(benchmark::State &s) {
    run(s, detailByMonth(AllYears));
}
void DetailByDayOneYear(benchmark::State &s) {
    run(s, "select ywrq rq, sum(sl) zsl, sum(je) / sum(sl) pjj, sum(je) zje  from shdmxst " + Year +
               " group by ywrq order by ywrq asc");
}
void DetailByProductOneYear(benchmark::State &s) {
    run(s, "select spmc ||' ' || xhgg rq, sum(sl) zsl, sum(je) / sum(sl) pjj, sum(je) zje  from shdmxst " +
               Year + " group by spmc, xhgg order by spmc asc, xhgg asc");
}
void DetailByCustomerCategoryOneYear(benchmark::State &s) {
    // Appends an extra "and" condition after the where clause that Year already opens.
    run(s, "select wldw  rq, sum(sl) zsl, sum(je) / sum(sl) pjj, sum(je) zje  from shdmxst " + Year +
               " and WLDWLBBH in ('WF1','WF2') group by wldw order by wldw asc");
}
void OverallByMonthOneYear(benchmark::State &s) {
    run(s, "select cast(extract(year from ywrq) as varchar(4)) ||'年' || cast(extract(month from ywrq) as "
           "varchar(2)) "
           "||'月' rq, sum(djje) djze, sum(yhje) yhze, sum(bdys) yinsze, sum(yjje) yisze, sum(yjye) YSZYE, "
           "sum(yf) "
           "yfze from  shdzbst " +
               Year +
               " group by extract(year from ywrq), extract(month from ywrq)  order by extract(year from "
               "ywrq), extract(month from ywrq) asc");
}
void OverallByCustomerAllYears(benchmark::State &s) {
    run(s,
        "select wldw rq, sum(djje) djze, sum(yhje) yhze, sum(bdys) yinsze, sum(yjje) yisze, sum(yjye) YSZYE, "
        "sum(yf) yfze from  shdzbst " +
            AllYears + " group by wldw  order by wldw asc");
}

} // namespace

// Registered at file scope, outside the anonymous namespace; every result is reported in
// milliseconds.
BENCHMARK(CountTable)->Unit(benchmark::kMillisecond);
BENCHMARK(CountTableFiltered)->Unit(benchmark::kMillisecond);
BENCHMARK(CountList)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(CountAndFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(PageOfAMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(CustomerCategoryCount)->Unit(benchmark::kMillisecond);
BENCHMARK(NextNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(NextNumberOfAnOldMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(LinesOfANote)->Unit(benchmark::kMillisecond);
BENCHMARK(DetailByMonthOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(DetailByMonthAllYears)->Unit(benchmark::kMillisecond);
BENCHMARK(DetailByDayOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(DetailByProductOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(DetailByCustomerCategoryOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(OverallByMonthOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(OverallByCustomerAllYears)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QString error;
    // An empty folder means the account set could not be found or made; the error is printed and
    // the program exits with 1 before any benchmark is registered to run.
    const QString folder = benchAccountSet(NotesDataSet, &error);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString file = folder + "data.mdb";
    // The connection must open before the benchmarks start, because every query runs on g_db. It
    // is closed only after Shutdown.
    g_db = FirebirdConfig::configure("bench", file);
    if (!g_db.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(g_db.lastError().text()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db.close();
    return 0;
}
