// The sales statistics over 200,000 notes and 1,000,000 lines, each as its window produces it
// (permission, conditions, the fold of the kept sums' waiting changes, the statement on a pooled
// connection off the UI thread, rows into a table, footers): so far as the painted grid and
// chart, whose drawing comes on top.
//   Plain/<window>/year|all       a period alone, 2025 or 2019-2025    (goal < 150 / < 300 ms)
//   Customer/<window>             the busiest customer (等于), all years (< 300 ms)
//   Category/<window>, Contains/<window>   a customer category, 包含, all years (< 2 s)
//   Cancel                        from 取消 to the statistic's end, for the slowest of those
//   SettleYearAndFold             batch settlement of every note of 2025, then the fold (< 1 s)
//   Fold                          folding the changes of such a settlement
//   Rebuild                       every kept sum made anew from the notes
//   RecategorisePartner20k/…      a customer with 20,000 notes moved to another category, with
//                                 the lines' copies of the category and, for the comparison,
//                                 with a trigger that leaves the lines alone
//   SaveNote20Lines/…             a new 20-line note through the save operation, with the
//                                 triggers that append the changes (< 25 ms) and without them
// Runs on a copy of the generated account set (BenchData.h; LUMORA_BENCH_UPGRADE_FROM makes it
// by upgrading one generated for an older schema, and says how long that took).
#include "BatchSettlement.h"
#include "BenchData.h"
#include "DataModule.h"
#include "DeliveryNote.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "NoteStatements.h"
#include "PasswordDigest.h"
#include "Permissions.h"
#include "SalesStatement.h"
#include "SalesStatistic.h"
#include "SalesSummaries.h"
#include "ScriptedDialogService.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

DataModule *g_dm = nullptr;
QString g_customer;

const QDate First(2019, 1, 1);
const QDate YearStart(2025, 1, 1);
const QDate YearEnd(2025, 12, 31);

StatisticsConditions period(const QDate &from, const QDate &to) {
    StatisticsConditions c;
    c.from = from;
    c.to = to;
    return c;
}

StatisticsConditions customer(TextRelation relation, const QString &name) {
    StatisticsConditions c = period(First, YearEnd);
    c.customer.enabled = true;
    c.customer.relation = relation;
    c.customer.name = name;
    return c;
}

// The customers filed directly under 客户 and in its sub-categories.
StatisticsConditions customerCategory() {
    StatisticsConditions c = period(First, YearEnd);
    c.customer.enabled = true;
    c.customer.byCategory = true;
    c.customer.category = CategoryChoice{"WF1", "(所有)\\客户", {"WF1", "WF2", "WF3"}, true};
    return c;
}

ColumnSet layoutOf(SalesStatisticKind kind) {
    ColumnSet layout;
    SalesStatisticDefinition::of(kind).defaultColumns(layout);
    layout.loadLayout(QString());
    return layout;
}

void produce(benchmark::State &state, SalesStatisticKind kind, const StatisticsConditions &conditions) {
    SalesStatistic statistic(kind);
    const ColumnSet layout = layoutOf(kind);
    for (auto _ : state) {
        if (!statistic.produce(*g_dm, conditions, layout)) {
            state.SkipWithError("refused");
            return;
        }
        statistic.waitForFinished();
        if (!statistic.current()) {
            state.SkipWithError("no result");
            return;
        }
    }
    state.counters["rows"] = statistic.current()->rows.rowCount();
    state.SetLabel(statistic.current()->fromSummaries ? "sums" : "notes");
}

void execute(const QString &sql) {
    FirebirdTransaction t(g_dm->accountSetConnection());
    t.execute(sql);
    t.commit();
}

// The longest conditioned statistic, cancelled after 100 ms: how long until the window is free.
void Cancel(benchmark::State &state) {
    SalesStatistic statistic(SalesStatisticKind::DetailByProduct);
    const ColumnSet layout = layoutOf(SalesStatisticKind::DetailByProduct);
    const StatisticsConditions c = customer(TextRelation::Contains, g_customer.left(2));
    for (auto _ : state) {
        state.PauseTiming();
        statistic.produce(*g_dm, c, layout);
        QElapsedTimer running;
        running.start();
        while (running.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
        statistic.cancel();
        statistic.waitForFinished();
    }
}

// Every valid note of 2025 settled, as the batch settlement does it, and the fold after it.
void SettleYearAndFold(benchmark::State &state) {
    // The received amounts as generated, kept once: every run (and repetition) starts from them.
    static bool saved = false;
    if (!saved) {
        execute("recreate table bench_yjje (lsh varchar(17) not null primary key, yjje numeric(18,4))");
        execute("insert into bench_yjje select lsh, yjje from shdzb where ywrq >= '2025-1-1' and ywrq < "
                "'2026-1-1'");
        saved = true;
    }
    BatchSettlement settlement;
    settlement.byCustomer = false;
    settlement.byHandler = false;
    settlement.from = YearStart;
    settlement.to = YearEnd;
    int changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        execute("update shdzb z set yjje = (select b.yjje from bench_yjje b where b.lsh = z.lsh) where "
                "ywrq >= '2025-1-1' and ywrq < '2026-1-1'");
        SalesSummaries::fold(g_dm->accountSetConnection());
        state.ResumeTiming();
        QString error;
        if (!settlement.run(*g_dm, 0, error))
            state.SkipWithError(qPrintable(error));
        state.PauseTiming();
        g_dm->commandQueue().removeFirst();
        {
            FirebirdTransaction t(g_dm->accountSetConnection(), FirebirdTransaction::Mode::ReadOnly);
            changes = t.query("select count(*) from hzbd").value(0, 0).toInt();
        }
        state.ResumeTiming();
        SalesSummaries::fold(g_dm->accountSetConnection());
    }
    state.counters["changes"] = changes;
}

void Fold(benchmark::State &state) {
    int changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Half the notes of 2025 unsettled and settled again: two changes each.
        execute("update shdzb set yjje = 0 where ywrq >= '2025-1-1' and ywrq < '2025-7-1' and yx = 1");
        execute("update shdzb set yjje = coalesce(djje, 0) - coalesce(yhje, 0) where ywrq >= '2025-1-1' and "
                "ywrq < '2025-7-1' and yx = 1");
        {
            FirebirdTransaction t(g_dm->accountSetConnection(), FirebirdTransaction::Mode::ReadOnly);
            changes = t.query("select count(*) from hzbd").value(0, 0).toInt();
        }
        state.ResumeTiming();
        SalesSummaries::fold(g_dm->accountSetConnection());
    }
    state.counters["changes"] = changes;
}

void Rebuild(benchmark::State &state) {
    for (auto _ : state)
        SalesSummaries::rebuild(g_dm->accountSetConnection());
}

// A customer with 20,000 notes moved between two categories; arg 1: the partner trigger of an
// account set whose lines carry no copy of the category.
void RecategorisePartner20k(benchmark::State &state) {
    static bool prepared = false;
    if (!prepared) {
        // The newest 20,000 notes, by the key of the oldest of them: an "in" over a sorted
        // subquery would be evaluated again for every note.
        QString oldest;
        {
            FirebirdTransaction t(g_dm->accountSetConnection(), FirebirdTransaction::Mode::ReadOnly);
            oldest =
                t.query("select first 1 skip 19999 lsh from shdzb order by lsh desc").value(0, 0).toString();
        }
        execute("update shdzb set wldw = '" + g_customer + "' where lsh >= '" + oldest + "'");
        SalesSummaries::fold(g_dm->accountSetConnection());
        prepared = true;
    }
    if (state.range(0) == 1)
        execute(R"(create or alter trigger wldwzl_aiu for wldwzl after insert or update position 0 as
begin
    if (updating and new.dwmc is distinct from old.dwmc) then
        update shdzb set wldwid = null, wldwlbbh = null where wldw = old.dwmc;
    if (inserting or new.dwmc is distinct from old.dwmc or new.id is distinct from old.id
        or new.lbbh is distinct from old.lbbh) then
        update shdzb set wldwid = new.id, wldwlbbh = new.lbbh where wldw = new.dwmc;
end)");
    int lines = 0;
    bool second = false;
    for (auto _ : state) {
        FirebirdTransaction t(g_dm->accountSetConnection());
        t.execute("update wldwzl set lbbh = '" + QString(second ? "WF1" : "WF2") + "' where dwmc = '" +
                  g_customer + "'");
        t.commit();
        second = !second;
    }
    FirebirdTransaction t(g_dm->accountSetConnection(), FirebirdTransaction::Mode::ReadOnly);
    lines = t.query("select count(*) from shdcb where wldw = '" + g_customer + "'").value(0, 0).toInt();
    state.counters["lines"] = lines;
    state.SetLabel(state.range(0) == 1 ? "notes only" : "notes and lines");
}

// A new note of 20 lines of existing products for the busiest customer; arg 1: with the
// triggers that append the changes for the statistics switched off, for the comparison.
void SaveNote20Lines(benchmark::State &state) {
    FirebirdTransaction read(g_dm->accountSetConnection(), FirebirdTransaction::Mode::ReadOnly);
    const DataTable products = read.query("select first 20 spmc, xhgg, dw, dj from spzl order by id");
    read.commit();
    const DeliveryNote note = benchNoteOf(products, g_customer, YearEnd);
    QString error;
    const VariantArray sqls =
        VariantArray::fromStrings(NoteStatements::build(note, QString(), QStringLiteral("默认员工")));
    const VariantArray followUps{NoteStatements::followUp(QString())};
    const bool withoutTriggers = state.range(0) == 1;
    if (withoutTriggers) {
        execute("alter trigger shdzb_hz inactive");
        execute("alter trigger shdcb_hz inactive");
    }
    for (auto _ : state) {
        Command cmd;
        QString serialKey;
        if (!g_dm->saveNewDocument(sqls, followUps, serialKey, error, NoteStatements::HeaderView, cmd,
                                   Permissions::DeliveryNoteAdd))
            state.SkipWithError(qPrintable(error));
        state.PauseTiming();
        g_dm->commandQueue().removeFirst();
        state.ResumeTiming();
    }
    if (withoutTriggers) {
        execute("alter trigger shdzb_hz active");
        execute("alter trigger shdcb_hz active");
    }
    SalesSummaries::fold(g_dm->accountSetConnection());
    state.SetLabel(withoutTriggers ? "without the statistics' triggers" : "with the statistics' triggers");
}

// A statistic runs on a pool thread: timed by the clock, with the CPU time of the whole process,
// which a machine shared with other work inflates far less than the clock.
void statisticTimes(benchmark::internal::Benchmark *b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

void registerStatistics() {
    for (const SalesStatisticDefinition &d : SalesStatisticDefinition::all()) {
        const std::string name = d.settingsName.toStdString();
        benchmark::RegisterBenchmark(("Plain/" + name + "/year").c_str(), produce, d.kind,
                                     period(YearStart, YearEnd))
            ->Apply(statisticTimes);
        benchmark::RegisterBenchmark(("Plain/" + name + "/all").c_str(), produce, d.kind,
                                     period(First, YearEnd))
            ->Apply(statisticTimes);
    }
    for (const SalesStatisticDefinition &d : SalesStatisticDefinition::all()) {
        if (!d.panels.customer)
            continue;
        const std::string name = d.settingsName.toStdString();
        benchmark::RegisterBenchmark(("Customer/" + name).c_str(), produce, d.kind,
                                     customer(TextRelation::Equal, g_customer))
            ->Apply(statisticTimes);
    }
    for (const SalesStatisticKind kind :
         {SalesStatisticKind::DetailByMonth, SalesStatisticKind::DetailByProduct,
          SalesStatisticKind::DetailByHandler, SalesStatisticKind::OverallByMonth,
          SalesStatisticKind::OverallByHandler}) {
        const std::string name = SalesStatisticDefinition::of(kind).settingsName.toStdString();
        benchmark::RegisterBenchmark(("Category/" + name).c_str(), produce, kind, customerCategory())
            ->Apply(statisticTimes);
        benchmark::RegisterBenchmark(("Contains/" + name).c_str(), produce, kind,
                                     customer(TextRelation::Contains, g_customer.left(2)))
            ->Apply(statisticTimes);
    }
    benchmark::RegisterBenchmark("Cancel", Cancel)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("SettleYearAndFold", SettleYearAndFold)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Fold", Fold)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Rebuild", Rebuild)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("RecategorisePartner20k", RecategorisePartner20k)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SaveNote20Lines", SaveNote20Lines)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    QString error;
    if (!makeBenchHome(home.path(), {{NotesDataSet, NotesDataSet}}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    ScriptedDialogService dialogs;
    initAppPaths({QStringLiteral("lumora-bench-statistics"), QStringLiteral("--home"), home.path()});
    auto dm = std::make_unique<DataModule>();
    g_dm = dm.get();
    setCurrentAccountSet(NotesDataSet, NotesDataSet);
    if (!dm->logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error)) {
        std::fprintf(stderr, "login: %s\n", qPrintable(error));
        return 1;
    }
    {
        FirebirdTransaction t(dm->accountSetConnection(), FirebirdTransaction::Mode::ReadOnly);
        g_customer =
            t.query("select first 1 wldw from shdzb where yx = 1 group by wldw order by count(*) desc")
                .value(0, 0)
                .toString();
        std::fprintf(stderr, "customer %s\n", qPrintable(g_customer));
    }
    registerStatistics();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const DialogMessage &m : dialogs.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
    dm.reset();
    return 0;
}
