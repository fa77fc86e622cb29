// The backup copy of the largest declaration (Declaracao_Maxima.h): composed,
// with its check value, and written durably over the copy of the run before.
#include "Declaracao_Maxima.h"
#include "TestSupport.h"
#include "backup/F_GravarCopia.h"
#include "foundation/VarPublica.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_Copia_Declaracao_Maxima(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    ScriptedResponder respostas;
    VarPublica::Versao_Banco = QStringLiteral("KOVA2011100");
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    VarPublica::Modo_Edicao = QStringLiteral("Menu");
    const int chave = Declaracao_Maxima_Bm::Declaracao_Maxima();
    QTemporaryDir destino;
    qint64 bytes = 0;
    for (auto _ : estado) {
        respostas.responde(6);          // the copy of the run before is replaced
        double livre = 1e12;
        F_GravarCopia::Grava_Copia_Declaracao(destino.path(), chave, livre, 0, 1);
        bytes = QFileInfo(destino.path() + QStringLiteral("/11222333/11222333000181-KOVA-2011-2010-ORIGI.DBK")).size();
    }
    estado.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Copia_Declaracao_Maxima)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("KOVA_PRISTINE_DIR"))
        qputenv("KOVA_PRISTINE_DIR", KOVA_PRISTINE_DIR_PADRAO);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
