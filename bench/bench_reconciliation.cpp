// The reconciliation statements over 200,000 notes and 1,000,000 lines, each as the window
// produces it (permission, conditions, the statement on a pooled connection off the UI thread,
// rows into a table, footers) and beside it the raw SQL of the same question read on the bare
// connection:
//   ReconcileLinesCustomerYear   one customer's lines of one year        (goal < 100 ms to the grid)
//   ReconcileLinesCustomerAll    one customer's lines of all years       (< 300 ms)
//   ReconcileLinesContainsAll    包含 on the customer, all years          (< 1 s)
//   ReconcileNotesAllYear        every note of one year                  (< 1 s)
// The customer is the busiest one; 包含 types the first four characters of its name (city and
// brand). For the line statements that read the notes first, the view form of the same
// question is measured too (…ViewForm), as is a customer category over a year.
//
// Runs on a copy of the generated account set (BenchData.h).
#include "BenchData.h"
#include "DataModule.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "PasswordDigest.h"
#include "Reconciliation.h"
#include "ScriptedDialogService.h"
#include "StatisticsConditionBuilder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

DataModule *g_dm = nullptr;
QString g_customer;

const QDate YearStart(2025, 1, 1);
const QDate YearEnd(2025, 12, 31);
const QDate First(2019, 1, 1);

StatisticsConditions period(ReconciliationKind kind, const QDate &from, const QDate &to) {
    StatisticsConditions c;
    c.from = from;
    c.to = to;
    c.panels = ReconciliationDefinition::of(kind).panels;
    return c;
}

StatisticsConditions customer(const QDate &from, TextRelation relation, const QString &name) {
    StatisticsConditions c = period(ReconciliationKind::Lines, from, YearEnd);
    c.customer.enabled = true;
    c.customer.relation = relation;
    c.customer.name = name;
    return c;
}

// The customers filed directly under 客户, not in one of its sub-categories.
StatisticsConditions customerCategory() {
    StatisticsConditions c = period(ReconciliationKind::Lines, YearStart, YearEnd);
    c.customer.enabled = true;
    c.customer.byCategory = true;
    c.customer.category = CategoryChoice{"WF1", "(所有)\\客户", {"WF1", "WF2", "WF3"}, false};
    return c;
}

ColumnSet layoutOf(ReconciliationKind kind) {
    ColumnSet layout;
    ReconciliationDefinition::of(kind).defaultColumns(layout);
    layout.loadLayout(QString());
    return layout;
}

// The statement as the window produces it.
void produce(benchmark::State &state, ReconciliationKind kind, const StatisticsConditions &conditions) {
    Reconciliation r(kind);
    const ColumnSet layout = layoutOf(kind);
    for (auto _ : state) {
        if (!r.produce(*g_dm, conditions, layout)) {
            state.SkipWithError("refused");
            return;
        }
        r.waitForFinished();
        if (!r.current()) {
            state.SkipWithError("no result");
            return;
        }
    }
    state.counters["rows"] = r.current()->rows.rowCount();
    state.SetLabel(ReconciliationStatement::readsNotesFirst(kind, conditions) ? "notes first" : "view");
}

// A statement read whole on the bare account-set connection.
void raw(benchmark::State &state, const QString &sql) {
    int rows = 0;
    for (auto _ : state) {
        FirebirdTransaction t(g_dm->accountSetConnection(), FirebirdTransaction::Mode::ReadOnly);
        rows = t.query(sql).rowCount();
    }
    state.counters["rows"] = rows;
}

// The statement the window runs, read raw.
void rawOf(benchmark::State &state, ReconciliationKind kind, const StatisticsConditions &conditions) {
    raw(state, ReconciliationStatement::sql(kind, conditions, layoutOf(kind)));
}

// The same question through the view alone.
void rawViewForm(benchmark::State &state, const StatisticsConditions &conditions) {
    const ColumnSet layout = layoutOf(ReconciliationKind::Lines);
    raw(state, layout.selectClause() + " from shdmxst" +
                   StatisticsConditionBuilder::whereClause(conditions, StatisticsSource::Lines) +
                   ReconciliationStatement::orderBy(ReconciliationKind::Lines, layout));
}

QString contains() {
    return g_customer.left(4);
}

void ReconcileLinesCustomerYear(benchmark::State &s) {
    produce(s, ReconciliationKind::Lines, customer(YearStart, TextRelation::Equal, g_customer));
}
void RawLinesCustomerYear(benchmark::State &s) {
    rawOf(s, ReconciliationKind::Lines, customer(YearStart, TextRelation::Equal, g_customer));
}
void ReconcileLinesCustomerAll(benchmark::State &s) {
    produce(s, ReconciliationKind::Lines, customer(First, TextRelation::Equal, g_customer));
}
void RawLinesCustomerAll(benchmark::State &s) {
    rawOf(s, ReconciliationKind::Lines, customer(First, TextRelation::Equal, g_customer));
}
void ReconcileLinesContainsAll(benchmark::State &s) {
    produce(s, ReconciliationKind::Lines, customer(First, TextRelation::Contains, contains()));
}
void RawLinesContainsAll(benchmark::State &s) {
    rawOf(s, ReconciliationKind::Lines, customer(First, TextRelation::Contains, contains()));
}
void RawLinesContainsAllViewForm(benchmark::State &s) {
    rawViewForm(s, customer(First, TextRelation::Contains, contains()));
}
void ReconcileLinesCategoryYear(benchmark::State &s) {
    produce(s, ReconciliationKind::Lines, customerCategory());
}
void RawLinesCategoryYearViewForm(benchmark::State &s) {
    rawViewForm(s, customerCategory());
}
void ReconcileNotesAllYear(benchmark::State &s) {
    produce(s, ReconciliationKind::Notes, period(ReconciliationKind::Notes, YearStart, YearEnd));
}
void RawNotesAllYear(benchmark::State &s) {
    rawOf(s, ReconciliationKind::Notes, period(ReconciliationKind::Notes, YearStart, YearEnd));
}

} // namespace

BENCHMARK(ReconcileLinesCustomerYear)->Unit(benchmark::kMillisecond);
BENCHMARK(RawLinesCustomerYear)->Unit(benchmark::kMillisecond);
BENCHMARK(ReconcileLinesCustomerAll)->Unit(benchmark::kMillisecond);
BENCHMARK(RawLinesCustomerAll)->Unit(benchmark::kMillisecond);
BENCHMARK(ReconcileLinesContainsAll)->Unit(benchmark::kMillisecond);
BENCHMARK(RawLinesContainsAll)->Unit(benchmark::kMillisecond);
BENCHMARK(RawLinesContainsAllViewForm)->Unit(benchmark::kMillisecond);
BENCHMARK(ReconcileLinesCategoryYear)->Unit(benchmark::kMillisecond);
BENCHMARK(RawLinesCategoryYearViewForm)->Unit(benchmark::kMillisecond);
BENCHMARK(ReconcileNotesAllYear)->Unit(benchmark::kMillisecond);
BENCHMARK(RawNotesAllYear)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    QString error;
    if (!makeBenchHome(home.path(), {{NotesDataSet, NotesDataSet}}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    ScriptedDialogService dialogs;
    initAppPaths({QStringLiteral("lumora-bench-reconciliation"), QStringLiteral("--home"), home.path()});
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
        const int matching = t.query("select count(*) from wldwzl where dwmc containing '" + contains() + "'")
                                 .value(0, 0)
                                 .toInt();
        std::fprintf(stderr, "customer %s; 包含 %s matches %d partners\n", qPrintable(g_customer),
                     qPrintable(contains()), matching);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const DialogMessage &m : dialogs.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
    dm.reset();
    return 0;
}
