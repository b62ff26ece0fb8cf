// How long the first start of a program folder spends making the demonstration account set
// (three years of notes), and what the program does every later start instead: only asks
// whether it is due. Each iteration makes it anew in a fresh folder from the built defzt/.
#include "DemoAccountSet.h"
#include "DemoMaker.h"
#include "GlobalInfo.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

namespace {

void MakeDemoAccountSet(benchmark::State &state) {
    QTemporaryDir homes;
    int made = 0;
    for (auto _ : state) {
        QString error;
        const QString folder = homes.path() + QStringLiteral("/%1/data/demo").arg(++made);
        if (!DemoMaker::make(folder, QStringLiteral(LUMORA_BIN_DIR "/defzt"), QDateTime::currentDateTime(),
                             &error))
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(MakeDemoAccountSet)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void DemoDueAtLaterStarts(benchmark::State &state) {
    initAppPaths({QStringLiteral("lumora"), QStringLiteral("--home"), QStringLiteral(LUMORA_BIN_DIR)});
    for (auto _ : state)
        benchmark::DoNotOptimize(DemoAccountSet::isDue());
}
BENCHMARK(DemoDueAtLaterStarts)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
