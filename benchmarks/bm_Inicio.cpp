// The work between the splash and the main window on a database of 500
// declarations: machine checks, integrity check, compaction, open, version,
// counts and caches.
#include "Benchmark_Principal.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/VarPublica.h"
#include "shell/Inicio.h"
#include "shell/Principal.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void preenche(int declaracoes)
{
    Banco::Executa("BEGIN");
    for (int i = 0; i < declaracoes; ++i)
        Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES (?)", {QString::number(11222333000100LL + i)});
    Banco::Executa("COMMIT");
}

void BM_Abertura(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    preenche(500);
    Banco::Fecha_Banco_Dados();
    const Inicio::Ambiente ambiente = Inicio::Ambiente::doSistema();
    for (auto _ : estado) {
        auto trava = Inicio::Prepara_Aplicativo(programa.pasta(), ambiente);
        benchmark::DoNotOptimize(Principal::Carrega_Principal());
        Banco::Fecha_Banco_Dados();
    }
}
BENCHMARK(BM_Abertura)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    // The start-up is always measured offscreen, and under the regional
    // settings it requires, whatever the environment names.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "pt_BR.UTF-8");
    qputenv("LANG", "pt_BR.UTF-8");
    return Benchmark_Principal::Executa<QGuiApplication>(argc, argv);
}
