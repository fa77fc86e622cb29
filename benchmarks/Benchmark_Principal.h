// The main() every benchmark shares: the environment's defaults, the Qt
// application the benchmarks need, the run, and what must go before the
// application does.
#pragma once

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <functional>
#include <type_traits>

namespace Benchmark_Principal {

struct Etapas
{
    // After the application is made, before the benchmarks run.
    std::function<void()> antes;
    // After the run, while the application still stands: forms and
    // databases kept across benchmarks are dropped here.
    std::function<void()> depois;
};

// A value the caller did not set in the environment takes the one built in.
inline void Padrao(const char *variavel, const char *valor)
{
    if (qEnvironmentVariableIsEmpty(variavel))
        qputenv(variavel, valor);
}

// Aplicacao is QCoreApplication, QGuiApplication or QApplication; the last
// two draw offscreen unless the environment names a platform. The program
// folder's pristine database and the data folder come from the build where
// the target defines them; the temporary folder is the benchmark's own in the
// build folder unless the environment names one.
template <typename Aplicacao>
int Executa(int argc, char **argv, const Etapas &etapas = {})
{
    if constexpr (!std::is_same_v<Aplicacao, QCoreApplication>)
        Padrao("QT_QPA_PLATFORM", "offscreen");
#ifdef KOVA_PRISTINE_DIR_PADRAO
    Padrao("KOVA_PRISTINE_DIR", KOVA_PRISTINE_DIR_PADRAO);
#endif
#ifdef KOVA_DATA_DIR_PADRAO
    Padrao("KOVA_DATA_DIR", KOVA_DATA_DIR_PADRAO);
#endif
#ifdef KOVA_TMPDIR_PADRAO
    Padrao("TMPDIR", KOVA_TMPDIR_PADRAO);
#endif
    Aplicacao app(argc, argv);
    if (etapas.antes)
        etapas.antes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (etapas.depois)
        etapas.depois();
    return 0;
}

}
