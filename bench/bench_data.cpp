// The data module over the generated account set (200,000 notes, 1,000,000 lines): one list
// page with its count through readText next to the same SQL run raw, a batch of 20 inserts
// through execute, a new 20-line note through saveNewDocument next to the same inserts run raw, and
// the monthly sales statistic through readText.
//
// Runs on a copy of the generated data set (BenchData.h), so the reference data stays as
// generated.
#include "BenchData.h"
#include "DataModule.h"
#include "FirebirdConfig.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "Permissions.h"
#include "ScriptedDialogService.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Points at the DataModule that main owns; it is set before any benchmark runs and used by every
// one of them.
DataModule *g_dm = nullptr;
// Shared by Execute20Inserts and Raw20Lines so that no key repeats within a run; the B and R
// prefixes keep the two series apart, e.g. 7 gives "B0000000000000007".
int g_counter = 0;

// 34 header columns, used by the list page and by the follow-up select after saveNewDocument.
const QString HeaderColumns = "LSH,DJBH,DDH,WLDW,JSR,CYDW,CYR,CYDH,YDHM,YF,DJJE,YHJE,BDYS,YJJE,YJYE,YJQ,FPHM,"
                              "YWRQ,LRSJ,LRY,BZ,YX,SHR,YSH,"
                              "SHSJ,DFDZ,DFDH,DFLXR,WLXX,WLDWXX,WLDWID,WLDWLBBH,JSRID,JSRLBBH";
const QString Count = "select count(*) from shdzbst where yx = 1";
// Firebird's "rows 1 to 50" after the descending order gives the 50 highest serial keys, one list
// page.
const QString Page = "select " + HeaderColumns + " from shdzbst where yx = 1 order by lsh desc rows 1 to 50";

// The dates are spliced in as literals. Rows are grouped per year and month with a label such as
// "2025年3月". pjj is the average price sum(je)/sum(sl).
QString monthly(const QString &from, const QString &to) {
    return "select cast(extract(year from ywrq) as varchar(4)) || '年' || cast(extract(month from ywrq) as "
           "varchar(2)) || '月' rq, sum(sl) zsl, sum(je) / sum(sl) pjj, sum(je) zje  from shdmxst  where "
           "ywrq >= '" +
           from + "' and ywrq <='" + to +
           "' and yx = 1 group by extract(year from ywrq), extract(month from ywrq) order by extract(year "
           "from "
           "ywrq), extract(month from ywrq) asc";
}

// A new note with `lines` lines, its keys either placeholders or the given values.
QStringList noteStatements(const QString &serialKey, const QString &djbh, int lines) {
    // The partner is the first one with iskh = 1, and the business date is fixed, so every
    // generated note is alike apart from its keys.
    QStringList sqls{"insert into SHDZB (lsh, djbh, wldw, jsr, ywrq, djje, yx, ysh, lrsj, lry) values ('" +
                     serialKey + "', '" + djbh +
                     "', (select first 1 dwmc from wldwzl where iskh = 1), '默认员工', '2026-12-12', "
                     "1500, 1, 0, current_timestamp, '默认员工')"};
    // xh runs 1..lines; each line is 50 pieces at 1.5, so je is 75.
    for (int x = 1; x <= lines; ++x)
        sqls << "insert into shdcb (lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('" + serialKey + "', " +
                    QString::number(x) + ", '碳膜电阻', 'LM-0001', '个', 1.5, 50, 75)";
    return sqls;
}

VariantArray list(const QStringList &items) {
    VariantArray a = VariantArray::withBounds(0, int(items.size()) - 1);
    for (int i = 0; i < items.size(); ++i)
        a[i] = items[i];
    return a;
}

void ReadTextCountAndPage(benchmark::State &state) {
    for (auto _ : state) {
        VariantArray results;
        // Both statements go through one readText call, as a list page asks for its count and rows
        // together.
        if (!g_dm->readText(list({Count, Page}), results, Permissions::NoneNeeded))
            state.SkipWithError("readText failed");
        benchmark::DoNotOptimize(results);
    }
}

void CApiCountAndPage(benchmark::State &state) {
    for (auto _ : state) {
        // A read-only transaction on the DataModule's own connection, with the two queries run
        // directly and no data module layer in between.
        FirebirdTransaction t(g_dm->accountSetConnection(), FirebirdTransaction::Mode::ReadOnly);
        benchmark::DoNotOptimize(t.query(Count));
        benchmark::DoNotOptimize(t.query(Page));
    }
}

// Uses the separate "raw" connection opened in main. Every value of every row is read, so the
// driver's fetch and conversion cost is counted too.
void QtSqlCountAndPage(benchmark::State &state) {
    QSqlDatabase db = QSqlDatabase::database("raw");
    for (auto _ : state) {
        for (const QString &sql : {Count, Page}) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(sql);
            const int columns = q.record().count();
            while (q.next())
                for (int c = 0; c < columns; ++c)
                    benchmark::DoNotOptimize(q.value(c));
        }
    }
}

void Execute20Inserts(benchmark::State &state) {
    for (auto _ : state) {
        const QString key = QString("B%1").arg(++g_counter, 16, 10, QChar('0'));
        Command cmd;
        QString error;
        // 19 lines plus the header make 20 statements.
        if (!g_dm->execute(list(noteStatements(key, key, 19)), {}, error, cmd, Permissions::NoneNeeded))
            state.SkipWithError(qPrintable(error));
        // Drops the queue entry this call leaves, so the command queue does not grow over the
        // iterations.
        g_dm->commandQueue().removeFirst();
    }
}

void SaveNewDocument20Lines(benchmark::State &state) {
    // Built once, outside the timed loop, with placeholder keys in place of real ones.
    const VariantArray sqls = list(noteStatements("||L|S|H||", "||D|J|B|H||", 20));
    const VariantArray followUps =
        list({"select " + HeaderColumns + " from shdzbst where lsh = '||L|S|H||'"});
    for (auto _ : state) {
        Command cmd;
        QString serialKey, error;
        if (!g_dm->saveNewDocument(sqls, followUps, serialKey, error, "shdzbst", cmd,
                                   Permissions::DeliveryNoteAdd))
            state.SkipWithError(qPrintable(error));
        g_dm->commandQueue().removeFirst();
    }
}

void Raw20Lines(benchmark::State &state) {
    for (auto _ : state) {
        const QString key = QString("R%1").arg(++g_counter, 16, 10, QChar('0'));
        FirebirdTransaction t(g_dm->accountSetConnection());
        // Note that 20 lines plus the header make 21 statements here, one more than in
        // Execute20Inserts.
        for (const QString &sql : noteStatements(key, key, 20))
            t.execute(sql);
        // Without this commit the inserts would not be made durable, so the engine's commit cost
        // would be left out.
        t.commit();
    }
}

void ReadTextMonthlyOneYear(benchmark::State &state) {
    for (auto _ : state) {
        VariantArray results;
        if (!g_dm->readText(list({monthly("2025-1-1", "2025-12-31")}), results, Permissions::NoneNeeded))
            state.SkipWithError("readText failed");
    }
}

// Covers 2019 to 2025, seven years against the single year above.
void ReadTextMonthlyAllYears(benchmark::State &state) {
    for (auto _ : state) {
        VariantArray results;
        if (!g_dm->readText(list({monthly("2019-1-1", "2025-12-31")}), results, Permissions::NoneNeeded))
            state.SkipWithError("readText failed");
    }
}

} // namespace

BENCHMARK(ReadTextCountAndPage)->Unit(benchmark::kMillisecond);
BENCHMARK(CApiCountAndPage)->Unit(benchmark::kMillisecond);
BENCHMARK(QtSqlCountAndPage)->Unit(benchmark::kMillisecond);
BENCHMARK(Execute20Inserts)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveNewDocument20Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw20Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTextMonthlyOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTextMonthlyAllYears)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QString error;
    QTemporaryDir home;
    // Copies the notes data set into the temporary folder as the account set "bench".
    if (!makeBenchHome(home.path(), {{NotesDataSet, QStringLiteral("bench")}}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    ScriptedDialogService dialogs;
    initAppPaths({"lumora-bench-data", "--home", home.path()});
    setCurrentAccountSet("bench", "bench");
    auto dm = std::make_unique<DataModule>();
    g_dm = dm.get();
    // Logs in with the digest of an empty password.
    if (!dm->logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error)) {
        std::fprintf(stderr, "login failed: %s\n", qPrintable(error));
        return 1;
    }
    {
        // The same data.mdb file the DataModule works on.
        QSqlDatabase raw = FirebirdConfig::configure("raw", home.filePath("data/bench/data.mdb"));
        if (!raw.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(raw.lastError().text()));
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QSqlDatabase::database("raw").close();
    // Qt's removeDatabase expects no live handle to the connection, which holds here because
    // QtSqlCountAndPage's handle has gone out of scope.
    QSqlDatabase::removeDatabase("raw");
    // Releases the account set before the temporary folder is removed.
    dm.reset();
    return 0;
}
