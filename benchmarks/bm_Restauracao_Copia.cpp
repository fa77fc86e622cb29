// The restore of the largest declaration's backup copy (Declaracao_Maxima.h):
// the folder listed (every copy read and checked), the copy read and checked
// again, and its rows loaded under new keys in place of the stored one.
#include "Benchmark_Principal.h"
#include "Copia_Maxima_Bm.h"
#include "TestSupport.h"
#include "backup/F_GravarCopia.h"
#include "backup/F_RestaurarCopia.h"
#include "foundation/VarPublica.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_Restauracao_Declaracao_Maxima(benchmark::State &estado)
{
    Copia_Maxima_Bm::Ambiente ambiente;
    QTemporaryDir origem;
    double livre = 1e12;
    F_GravarCopia::Grava_Copia_Declaracao(origem.path(), ambiente.chave, livre, 0, 1);
    qint64 bytes = 0;
    for (auto _ : estado) {
        const QList<F_RestaurarCopia::Copia> copias = F_RestaurarCopia::Monta_Lista_Copias(origem.path());
        if (copias.size() != 1) {
            estado.SkipWithError("the copy is not listed");
            break;
        }
        QByteArray texto;
        F_RestaurarCopia::Verifica_Copia(copias[0].arquivo, &texto);
        bytes = texto.size();
        ambiente.respostas.responde(6);  // the declaration restored before is replaced
        VarPublica::Quantidade_Copias = 0;
        F_RestaurarCopia::Recupera_Copia_Declaracao(copias[0], texto, 0, 1);
    }
    estado.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Restauracao_Declaracao_Maxima)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv);
}
