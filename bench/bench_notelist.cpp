// The delivery-note list on 200,000 notes and 1,000,000 lines, as the operator meets it: the
// window opened until its first rows show (goal < 100 ms) and until its count and the lines of
// the first note are there too (< 400 ms; < 60 ms at 20,000 notes), a page turn (< 50 ms), a
// title click on each of the 28 columns shown (< 700 ms), a month node of the date tree (< 30 ms),
// the ends of the date tree (< 10 ms), and batch settlement of one customer over a year
// (< 300 ms).
//
// Runs offscreen on copies of the generated account sets (BenchData.h), since it writes.
#include "BatchSettlement.h"
#include "BenchData.h"
#include "DataModule.h"
#include "DefaultColumnSets.h"
#include "DeliveryNoteList.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "ListGrid.h"
#include "NoteFilterPanel.h"
#include "NoteYears.h"
#include "PasswordDigest.h"
#include "Permissions.h"
#include "ScriptedDialogService.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

// Owned by main, which sets it before any benchmark runs and resets it after they all finish.
DataModule *g_dm = nullptr;
// Folder of the account set last logged into. It is empty until the first successful
// useAccountSet, so the first call always logs in and later calls on the same folder skip the
// login.
QString g_openSet;

// Makes `folder` (an account-set folder under the bench home) the open account set.
bool useAccountSet(const QString &folder) {
    // Benchmarks on the same folder share one login, so logging in is never part of their timing.
    if (g_openSet == folder)
        return true;
    setCurrentAccountSet(folder, folder);
    QString error;
    if (!g_dm->logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error))
        return false;
    g_openSet = folder;
    return true;
}

// Processes events until `done`; false after 30 s.
template <typename Done> bool waitFor(Done done) {
    QElapsedTimer t;
    t.start();
    // Each pass hands the event loop at most 5 ms, so the done check and the 30,000 ms limit are
    // tested again every few milliseconds.
    while (!done()) {
        if (t.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

std::unique_ptr<DeliveryNoteList> openedList() {
    auto list = std::make_unique<DeliveryNoteList>();
    // Each opened list gets the same window size, so every run lays out the same grid area.
    list->resize(1280, 800);
    list->initialize();
    list->show();
    return list;
}

bool fullyOpen(const DeliveryNoteList &list) {
    // Fully open means the rows are loaded, the count has finished, a note is current, and the
    // lines shown belong to that same note.
    return list.isLoaded() && !list.isCounting() && !list.currentSerialKey().isEmpty() &&
           list.linesSerialKey() == list.currentSerialKey();
}

void closeList(std::unique_ptr<DeliveryNoteList> list) {
    list->close();
    list.reset();
    // Handles the events left by the closed window here, while timing is paused, rather than
    // inside the next measured iteration.
    QCoreApplication::processEvents();
}

void open(benchmark::State &state, const QString &folder, bool firstRowsOnly) {
    if (!useAccountSet(folder)) {
        state.SkipWithError("account set not opened");
        return;
    }
    for (auto _ : state) {
        auto list = openedList();
        // With firstRowsOnly the wait ends when the rows are loaded. Otherwise it also waits for
        // the count and the first note's lines.
        const bool ok = firstRowsOnly ? waitFor([&] { return list->isLoaded(); })
                                      : waitFor([&] { return fullyOpen(*list); });
        if (firstRowsOnly)
            list->headerGrid()->viewport()->repaint();
        // Closing the list and reporting an error happen outside the measured time.
        state.PauseTiming();
        if (!ok)
            state.SkipWithError("the list did not open");
        closeList(std::move(list));
        state.ResumeTiming();
    }
}

void NoteListFirstRows(benchmark::State &state) {
    open(state, QStringLiteral("b200k"), true);
}

void NoteListOpen(benchmark::State &state) {
    open(state, QStringLiteral("b200k"), false);
}

void NoteListOpen20k(benchmark::State &state) {
    open(state, QStringLiteral("b20k"), false);
}

// A list opened on the large set, for the benchmarks that work in an open list.
std::unique_ptr<DeliveryNoteList> readyList(benchmark::State &state) {
    if (!useAccountSet(QStringLiteral("b200k"))) {
        state.SkipWithError("account set not opened");
        // An empty pointer tells the caller to return at once, since the error has already been
        // set on state.
        return {};
    }
    auto list = openedList();
    if (!waitFor([&] { return fullyOpen(*list); })) {
        state.SkipWithError("the list did not open");
        return {};
    }
    return list;
}

void NoteListNextPage(benchmark::State &state) {
    auto list = readyList(state);
    if (!list)
        return;
    auto *next = list->findChild<QAbstractButton *>(QStringLiteral("btnNext"));
    auto *first = list->findChild<QAbstractButton *>(QStringLiteral("btnFirst"));
    // After 100 page turns the list goes back to the first page outside the timing. This keeps
    // every measured turn within the first 101 pages.
    int turns = 0;
    for (auto _ : state) {
        next->click();
        // The repaint counts the drawing of the new page as part of the turn.
        list->headerGrid()->viewport()->repaint();
        if (++turns == 100) {
            state.PauseTiming();
            first->click();
            turns = 0;
            state.ResumeTiming();
        }
    }
    closeList(std::move(list));
}

// The columns a title click can sort by: every column the list shows.
QStringList shownFields() {
    ColumnSet columns;
    // These are the default note columns, not a saved layout. The index given by DenseRange(0, 27)
    // selects one of them, and value() yields an empty name past the end.
    defaultNoteColumns(columns);
    QStringList fields;
    for (const ColumnInfo &col : columns.columns)
        if (col.visibility != ColumnVisibility::AlwaysHidden)
            fields << col.fieldName;
    return fields;
}

// Each click sorts the other way round: ascending, descending, ...
void NoteListTitleClick(benchmark::State &state) {
    auto list = readyList(state);
    if (!list)
        return;
    const QString field = shownFields().value(int(state.range(0)));
    state.SetLabel(field.toStdString());
    for (auto _ : state) {
        // Emits the header's own signal, as a click would. Each emit reverses the sort direction
        // of that field.
        emit list->headerGrid()->titleClicked(field);
        list->headerGrid()->viewport()->repaint();
    }
    closeList(std::move(list));
}

// Two month nodes in turn, each until its count is in the status line.
void NoteListMonthNode(benchmark::State &state) {
    auto list = readyList(state);
    if (!list)
        return;
    QTreeWidget *tree = list->filterPanel()->dateTree();
    QTreeWidgetItem *year = nullptr;
    // Looks only among the children of the first top-level node. If several match, the last one
    // wins.
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
        if (tree->topLevelItem(0)->child(i)->text(0) == QStringLiteral("2024年"))
            year = tree->topLevelItem(0)->child(i);
    if (!year) {
        state.SkipWithError("no 2024 in the date tree");
        return;
    }
    int month = 0;
    for (auto _ : state) {
        // Assumes the year node has twelve month children, indexed from 0.
        tree->setCurrentItem(year->child(month));
        // Stepping by 5 modulo 12 goes 0, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7 and then back to 0.
        // Because 5 and 12 share no factor, all twelve months come up before any repeats, and two
        // nodes in a row are never the same.
        month = (month + 5) % 12;
        if (!waitFor([&] { return !list->isCounting(); }))
            state.SkipWithError("no count");
    }
    closeList(std::move(list));
}

void NoteListDateTree(benchmark::State &state) {
    if (!useAccountSet(QStringLiteral("b200k"))) {
        state.SkipWithError("account set not opened");
        return;
    }
    // The bounds queries are built once, so each iteration measures only the read.
    const VariantArray queries = VariantArray::fromStrings(NoteYears::boundsQueries());
    for (auto _ : state) {
        VariantArray results;
        if (!g_dm->readText(queries, results, Permissions::NoneNeeded))
            state.SkipWithError("bounds not read");
    }
}

void BatchSettleYear(benchmark::State &state) {
    if (!useAccountSet(QStringLiteral("b200k"))) {
        state.SkipWithError("account set not opened");
        return;
    }
    BatchSettlement settlement;
    // Settles by customer rather than by handler. The customer is the one with the most notes in
    // 2024, found once before the loop.
    settlement.byHandler = false;
    settlement.customer = [] {
        FirebirdTransaction t(g_dm->accountSetConnection(), FirebirdTransaction::Mode::ReadOnly);
        return t
            .query(QStringLiteral("select first 1 wldw from shdzb where ywrq >= '2024-1-1' "
                                  "and ywrq <= '2024-12-31' group by wldw order by count(*) desc"))
            .value(0, 0)
            .toString();
    }();
    settlement.from = QDate(2024, 1, 1);
    settlement.to = QDate(2024, 12, 31);
    // Resets yjje to 0 on that customer's 2024 notes, so every iteration settles the same notes
    // again. The name goes into the SQL unescaped, between single quotes.
    const QString unsettle = QStringLiteral("update shdzb set yjje = 0 where wldw = '") +
                             settlement.customer +
                             QStringLiteral("' and ywrq >= '2024-1-1' and ywrq <= '2024-12-31'");
    int settled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            FirebirdTransaction t(g_dm->accountSetConnection());
            // The number of rows the update changed, reported as the "notes" counter.
            settled = t.execute(unsettle);
            t.commit();
        }
        state.ResumeTiming();
        QString error;
        if (!settlement.run(*g_dm, 0, error))
            state.SkipWithError(qPrintable(error));
        state.PauseTiming();
        // Removes the first entry of the data module's command queue once per run, outside the
        // timing.
        g_dm->commandQueue().removeFirst();
        state.ResumeTiming();
    }
    state.counters["notes"] = settled;
}

} // namespace

BENCHMARK(NoteListFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK(NoteListOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(NoteListOpen20k)->Unit(benchmark::kMillisecond);
BENCHMARK(NoteListNextPage)->Unit(benchmark::kMillisecond);
// Arguments 0 to 27 give one benchmark for each of the 28 shown columns.
BENCHMARK(NoteListTitleClick)->DenseRange(0, 27)->Unit(benchmark::kMillisecond);
BENCHMARK(NoteListMonthNode)->Unit(benchmark::kMillisecond);
BENCHMARK(NoteListDateTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BatchSettleYear)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // Runs without a display unless the caller has already chosen a Qt platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    QString error;
    // Both sets are copied under a folder named after the set itself. That folder name is what
    // useAccountSet later opens.
    if (!makeBenchHome(home.path(), {{NotesDataSet, NotesDataSet}, {SmallNotesDataSet, SmallNotesDataSet}},
                       &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    ScriptedDialogService dialogs;
    initAppPaths({QStringLiteral("lumora-bench-notelist"), QStringLiteral("--home"), home.path()});
    // No login happens here. Each benchmark logs in lazily through useAccountSet, on the set it
    // needs.
    auto dm = std::make_unique<DataModule>();
    g_dm = dm.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Messages collected by the scripted dialog service during the runs are printed after the
    // results.
    for (const DialogMessage &m : dialogs.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
    dm.reset();
    return 0;
}
