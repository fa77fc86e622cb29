// The backup copy of the largest declaration (Declaracao_Maxima.h): composed,
// with its check value, and written durably over the copy of the run before.
#include "Benchmark_Principal.h"
#include "Copia_Maxima_Bm.h"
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
    Copia_Maxima_Bm::Ambiente ambiente;
    QTemporaryDir destino;
    qint64 bytes = 0;
    for (auto _ : estado) {
        ambiente.respostas.responde(6);  // the copy of the run before is replaced
        double livre = 1e12;
        F_GravarCopia::Grava_Copia_Declaracao(destino.path(), ambiente.chave, livre, 0, 1);
        bytes = QFileInfo(destino.path() + QStringLiteral("/11222333/11222333000181-KOVA-2011-2010-ORIGI.DBK")).size();
    }
    estado.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Copia_Declaracao_Maxima)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv);
}
