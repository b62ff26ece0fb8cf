// The delivery-note entry over the generated account set with large master data (50,000
// products, 20,000 partners, 200,000 notes, 1,000,000 lines):
//   HintProduct, HintPartner  a lookup hint per keystroke while texts are typed character by
//                             character (median and worst keystroke as counters); the _Fresh
//                             variants search every text anew, as after a deletion
//   LastPrice/0, /1           the price rules 最后销售价 and 当前单位最后销售价 for the product with the
//                             most lines
//   EntryOpen/add, /edit      the entry form from construction to a shown number preview, or to a
//                             loaded 20-line note
//   EntrySave20Lines          a new 20-line note with every check, through the form's store, and
//   SaveNewDocument20Lines    its statements through the save operation alone
//
// Runs offscreen on a copy of the generated data set (BenchData.h), so the reference data stays
// as generated.
#include "BenchData.h"
#include "DataModule.h"
#include "DataPacket.h"
#include "DefaultColumnSets.h"
#include "DeliveryNoteEntry.h"
#include "GlobalInfo.h"
#include "HintSearch.h"
#include "NoteStatements.h"
#include "NoteStore.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "Permissions.h"
#include "PriceRules.h"
#include "ScriptedDialogService.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

DataModule *g_dm = nullptr;
ScriptedDialogService *g_dialogs = nullptr;
QString g_product, g_model, g_customer; // the product with the most lines, its best customer
QString g_note20;                       // a note with 20 lines

DataTable read(const QString &sql) {
    VariantArray results;
    DataTable t;
    if (!g_dm->readBinary({sql}, results, Permissions::NoneNeeded) || !DataPacket::load(results.at(0), t))
        std::fprintf(stderr, "read failed: %s\n", qPrintable(sql));
    return t;
}

QStringList fieldsOf(const HintSource &source) {
    ColumnSet columns;
    source.columns(columns);
    QStringList fields;
    for (const ColumnInfo &c : columns.columns)
        fields << c.fieldName;
    return fields;
}

// Types each text character by character into one search (as the hint does while the operator
// types on), or searches every prefix anew; one iteration per keystroke.
void typeTexts(benchmark::State &state, const HintSource &source, const QStringList &texts, bool fresh) {
    const QStringList fields = fieldsOf(source);
    QList<QString> keystrokes;
    QList<bool> firsts;
    for (const QString &text : texts)
        for (int n = 1; n <= text.size(); ++n) {
            keystrokes << text.left(n);
            firsts << (n == 1);
        }
    HintSearch search(source);
    QList<double> times;
    qsizetype k = 0;
    for (auto _ : state) {
        if (fresh || firsts[k])
            search.reset();
        DataTable result;
        QElapsedTimer timer;
        timer.start();
        if (!search.search(*g_dm, fields, keystrokes[k], 10, result))
            state.SkipWithError("search failed");
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (qEnvironmentVariableIsSet("LUMORA_BENCH_TRACE") && seconds > 0.015)
            std::fprintf(stderr, "%s: %.1f ms\n", qPrintable(keystrokes[k]), seconds * 1000);
        state.SetIterationTime(seconds);
        times << seconds * 1000;
        k = (k + 1) % keystrokes.size();
    }
    std::sort(times.begin(), times.end());
    if (!times.isEmpty()) {
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["worst_ms"] = times.last();
    }
}

const QStringList ProductTexts = {"不锈钢螺丝", "LM-3125", "lm-0042", "sp49999", "碳膜电阻LM", "缺货品"};
const QStringList PartnerTexts = {"中山博远", "kh19999", "长沙天成电子", "无此客户"};

void HintProduct(benchmark::State &state) {
    typeTexts(state, HintSource::products(), ProductTexts, false);
}
void HintProduct_Fresh(benchmark::State &state) {
    typeTexts(state, HintSource::products(), ProductTexts, true);
}
void HintPartner(benchmark::State &state) {
    typeTexts(state, HintSource::partners(), PartnerTexts, false);
}
void HintPartner_Fresh(benchmark::State &state) {
    typeTexts(state, HintSource::partners(), PartnerTexts, true);
}

void LastPrice(benchmark::State &state) {
    const PriceRule rule = state.range(0) == 0 ? PriceRule::LastSale : PriceRule::LastSaleToCustomer;
    for (auto _ : state)
        benchmark::DoNotOptimize(priceByRule(*g_dm, rule, g_product, g_model, g_customer, Money()));
}

void EntryOpen(benchmark::State &state) {
    const bool edit = state.range(0) == 1;
    for (auto _ : state) {
        auto form = std::make_unique<DeliveryNoteEntry>();
        form->setDisplayMode(edit ? FormBase::DisplayMode::Edit : FormBase::DisplayMode::Add);
        form->setRecordKey(edit ? g_note20 : QString());
        form->setShownModally(true);
        form->initialize();
        form->show();
        auto *number = form->findChild<QLineEdit *>("EdtDjbh");
        QElapsedTimer guard;
        guard.start();
        while (!number->isReadOnly() && guard.elapsed() < 5000)
            QApplication::processEvents();
        if (number->text().isEmpty()) {
            state.SkipWithError("the form did not load");
            break;
        }
        state.PauseTiming();
        form->reject();
        form.reset();
        state.ResumeTiming();
    }
}

// A new note of 20 lines of existing products for the customer who buys most.
DeliveryNote twentyLineNote() {
    const DataTable products = read("select first 20 spmc, xhgg, dw, dj from spzl order by id");
    return benchNoteOf(products, g_customer, QDate(2025, 12, 31));
}

void EntrySave20Lines(benchmark::State &state) {
    const DeliveryNote note = twentyLineNote();
    NoteStore store(*g_dm);
    for (auto _ : state) {
        QString serialKey;
        if (!store.save(note, serialKey, 1, DataModule::AnyVersion, {}))
            state.SkipWithError(qPrintable(g_dialogs->lastMessage().text));
        state.PauseTiming();
        g_dialogs->clear();
        while (g_dm->commandQueue().count())
            g_dm->commandQueue().removeFirst();
        state.ResumeTiming();
    }
}

// The same note's statements through the save operation alone, without the window's checks:
// what the checks add, and what the engine's commit costs on this machine.
void SaveNewDocument20Lines(benchmark::State &state) {
    QString error;
    const VariantArray sqls = VariantArray::fromStrings(
        NoteStatements::build(twentyLineNote(), QString(), QStringLiteral("默认员工")));
    const VariantArray followUps{NoteStatements::followUp(QString())};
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
}

} // namespace

BENCHMARK(HintProduct)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(HintProduct_Fresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(HintPartner)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(HintPartner_Fresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(LastPrice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EntryOpen)->ArgName("edit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EntrySave20Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveNewDocument20Lines)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    QTemporaryDir home;
    if (!makeBenchHome(home.path(), {{LargeMasterDataSet, QStringLiteral("bench")}}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    ScriptedDialogService dialogs;
    g_dialogs = &dialogs;
    initAppPaths({"lumora-bench-entry", "--home", home.path()});
    setCurrentAccountSet("bench", "bench");
    auto dm = std::make_unique<DataModule>();
    g_dm = dm.get();
    if (!dm->logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error) ||
        !dm->loadSystemSettings()) {
        std::fprintf(stderr, "login failed: %s\n", qPrintable(error));
        return 1;
    }
    // The product with the most lines and the customer who bought it most; a note of 20 lines.
    const DataTable top =
        read("select first 1 spmc, xhgg, count(*) from shdcb group by spmc, xhgg order by 3 desc");
    g_product = top.value(0, 0).toString();
    g_model = top.value(0, 1).toString();
    if (top.rowCount() == 0) {
        std::fprintf(stderr, "no lines in the data set\n");
        return 1;
    }
    g_customer = read("select first 1 wldw from shdcb where spmc = " + sqlQuote(g_product) +
                      " and xhgg = " + sqlQuote(g_model) + " group by wldw order by count(*) desc")
                     .value(0, 0)
                     .toString();
    if (!NoteStore(*g_dm).save(twentyLineNote(), g_note20, 1, DataModule::AnyVersion, {})) {
        std::fprintf(stderr, "cannot store a 20-line note: %s\n", qPrintable(dialogs.lastMessage().text));
        return 1;
    }
    dialogs.clear();
    std::fprintf(stderr, "last price of %s %s (%lld lines), customer %s; the 20-line note %s\n",
                 qPrintable(g_product), qPrintable(g_model), top.value(0, 2).toLongLong(),
                 qPrintable(g_customer), qPrintable(g_note20));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dm.reset();
    return 0;
}
