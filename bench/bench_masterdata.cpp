// The master-data lists over the large generated account set (50,000 products, 20,000
// partners, 200,000 notes), through the same calls the list windows make:
//   MasterListOpen        tree + count + first page in one read (goal < 150 ms)
//   MasterListNextPage    the next page, no count (goal < 50 ms)
//   MasterListTitleClick  a title click on each product and partner column: one page in the new order (< 200 ms)
//   MasterListSearch      包含 on the product names: count + first page (< 150 ms)
//   PartnerRename         renaming / re-categorising a partner with 20,000 notes, whose copies the
//                         triggers rewrite (< 3 s)
//
// Runs on a copy of the generated data set (BenchData.h), so the reference data stays as
// generated.
#include "BenchData.h"
#include "DataModule.h"
#include "DefaultColumnSets.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "MasterDataStore.h"
#include "Operator.h"
#include "PagedList.h"
#include "PasswordDigest.h"
#include "Permissions.h"
#include "ScriptedDialogService.h"
#include "SearchCondition.h"
#include "StringUtils.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

DataModule *g_dm = nullptr;
const QString RenamedPartner = QStringLiteral("基准测试客户");

struct ListKind {
    const char *table;
    const char *categories;
    DefaultColumns columns;
    QStringList indexedTextSorts; // as MasterDataKind has them
};
const ListKind Kinds[] = {{"spzl", "spfl", defaultProductColumns, {QStringLiteral("BZ")}},
                          {"wldwzl", "wldwfl", defaultPartnerColumns, {}},
                          {"ygzl", "ygfl", defaultEmployeeColumns, {}}};

PagedList makeList(const ListKind &kind) {
    PagedList list(QString::fromLatin1(kind.table), QStringLiteral("id"));
    kind.columns(list.columns());
    list.setIndexedTextSorts(kind.indexedTextSorts);
    list.columns().loadLayout(QString()); // no layout file: the defaults, as on a new account set
    return list;
}

QString treeSql(const ListKind &kind) {
    return QStringLiteral("select lbbh, lbmc, flbh from ") + QString::fromLatin1(kind.categories) +
           QStringLiteral(" order by cc asc");
}

void MasterListOpen(benchmark::State &state) {
    const ListKind &kind = Kinds[state.range(0)];
    for (auto _ : state) {
        PagedList list = makeList(kind);
        QList<DataTable> tree;
        if (!list.load(*g_dm, list.pagingAt(1), PagedList::Count::Recount, {treeSql(kind)}, &tree))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(tree);
    }
    state.SetLabel(kind.table);
}

void MasterListNextPage(benchmark::State &state) {
    const ListKind &kind = Kinds[state.range(0)];
    PagedList list = makeList(kind);
    list.load(*g_dm, list.pagingAt(1), PagedList::Count::Recount);
    for (auto _ : state) {
        if (!list.load(*g_dm, list.pagingAt(2), PagedList::Count::Keep))
            state.SkipWithError("page failed");
        state.PauseTiming();
        list.load(*g_dm, list.pagingAt(1), PagedList::Count::Keep);
        state.ResumeTiming();
    }
    state.SetLabel(kind.table);
}

void MasterListTitleClick(benchmark::State &state) {
    const ListKind &kind = Kinds[state.range(0)];
    PagedList list = makeList(kind);
    list.load(*g_dm, list.pagingAt(1), PagedList::Count::Recount);
    const ColumnInfo &col = list.columns().columns[state.range(1)];
    const QString field = col.fieldName;
    for (auto _ : state) {
        // Each click turns the direction; both directions are measured in turn.
        list.columns().titleClick(field);
        if (!list.load(*g_dm, list.paging(), PagedList::Count::Keep))
            state.SkipWithError("sorted page failed");
    }
    state.SetLabel((QString::fromLatin1(kind.table) + u' ' + field).toStdString());
}

void MasterListSearch(benchmark::State &state) {
    PagedList list = makeList(Kinds[0]);
    const SearchCondition c = SearchCondition::build(
        {ColumnType::Text, QStringLiteral("SPMC"), QStringLiteral("包含"), QStringLiteral("电阻"), {}});
    list.setCondition(c.sql());
    for (auto _ : state) {
        if (!list.load(*g_dm, list.pagingAt(1), PagedList::Count::Recount))
            state.SkipWithError("search failed");
    }
    state.SetLabel(QString("%1 rows found").arg(list.paging().recordCount()).toUtf8().toStdString());
}

// The partner that carries 20,000 notes (made so in main).
QString g_partnerId;
QString g_partnerName;
QStringList g_categories;

// Every change leaves the old versions of the records it rewrote. The engine's collector removes
// them while the program idles, or the next statement that reads them does. Reading them here,
// outside the timing, measures one change of a partner rather than that change plus the collection
// of the one before it (which took the same partner's next change about 2 s more).
void collectOldVersions(FirebirdTransaction &t, const QString &where) {
    t.query("select count(*) from shdzb" + where);
    t.query("select count(*) from shdcb" + where);
}

void PartnerRename(benchmark::State &state) {
    const bool recategorise = state.range(0) == 1;
    MasterDataStore store(*g_dm, 0);
    // Counted over the repetitions, so that each rename changes the name; an even number of them
    // leaves the partner under its own name for re-categorising.
    static int turns[2] = {0, 0};
    int &turn = turns[state.range(0)];
    for (auto _ : state) {
        ++turn;
        MasterDataStore::Values values;
        if (recategorise)
            values = {{QStringLiteral("lbbh"), g_categories[turn % g_categories.size()]}};
        else
            values = {{QStringLiteral("dwmc"), turn % 2 ? RenamedPartner : g_partnerName}};
        const MasterDataStore::Outcome done =
            store.changeRecord(MasterDataTables::partners(), g_partnerId, values, Permissions::PartnerChange);
        if (!done.ok)
            state.SkipWithError(qPrintable(done.message));
        state.PauseTiming();
        g_dm->commandQueue().removeFirst();
        FirebirdTransaction t(g_dm->accountSetConnection());
        collectOldVersions(t, " where wldw = " + sqlQuote(g_partnerName));
        t.commit();
        state.ResumeTiming();
    }
    state.SetLabel(recategorise ? "re-categorise" : "rename");
}

} // namespace

BENCHMARK(MasterListOpen)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(MasterListNextPage)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
// Every column of the product and the partner list.
BENCHMARK(MasterListTitleClick)
    ->Apply([](benchmark::internal::Benchmark *b) {
        for (int kind = 0; kind < 2; ++kind)
            for (int column = 0; column < makeList(Kinds[kind]).columns().columns.size(); ++column)
                b->Args({kind, column});
    })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MasterListSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(PartnerRename)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(6);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QString error;
    QTemporaryDir home;
    if (!makeBenchHome(home.path(), {{LargeMasterDataSet, QStringLiteral("bench")}}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    ScriptedDialogService dialogs;
    initAppPaths({"lumora-bench-masterdata", "--home", home.path()});
    setCurrentAccountSet("bench", "bench");
    auto dm = std::make_unique<DataModule>();
    g_dm = dm.get();
    if (!dm->logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error)) {
        std::fprintf(stderr, "login failed: %s\n", qPrintable(error));
        return 1;
    }
    // One customer takes over 20,000 notes: the worst case of a rename.
    try {
        FirebirdTransaction t(dm->accountSetConnection());
        const DataTable partner = t.query("select first 1 id, dwmc from wldwzl where iskh = 1 order by id");
        g_partnerId = partner.value(0, 0).toString();
        g_partnerName = partner.value(0, 1).toString();
        const DataTable last = t.query("select first 1 skip 19999 lsh from shdzb order by lsh");
        t.execute("update shdzb set wldw = " + sqlQuote(g_partnerName) +
                  " where lsh <= " + sqlQuote(last.value(0, 0).toString()));
        const DataTable categories = t.query("select lbbh from wldwfl");
        for (int r = 0; r < categories.rowCount(); ++r)
            g_categories << categories.value(r, 0).toString();
        t.commit();
        FirebirdTransaction collect(dm->accountSetConnection());
        collectOldVersions(collect, QString());
        collect.commit();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "setup failed: %s\n", e.what());
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dm.reset();
    return 0;
}
