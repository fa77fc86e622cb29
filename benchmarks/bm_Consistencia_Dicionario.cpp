// The dictionary checker over the delivered data: the sheet engine's checks
// alone, and with the delivery-file layout of every sheet; the difference is
// the cost of the layout checks.
#include "Benchmark_Principal.h"
#include "Consistencia_Dicionario.h"
#include "Dicionario_Teste.h"
#include "foundation/Banco.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

bool Abre(QTemporaryDir &pasta)
{
    static bool aberto = false;
    if (!aberto) {
        QString erro;
        const QString arquivo = pasta.filePath(QStringLiteral("entregue.db"));
        aberto = Dicionario_Teste::Monta_Banco(QString(), arquivo, &erro) && Banco::Conecta(arquivo);
    }
    return aberto;
}

void BM_Verifica(benchmark::State &state)
{
    static QTemporaryDir pasta;
    if (!Abre(pasta)) {
        state.SkipWithError("the delivered database could not be built");
        return;
    }
    const Consistencia_Dicionario::Opcoes opcoes{true, state.range(0) != 0};
    qsizetype falhas = 0;
    for (auto _ : state)
        falhas = Consistencia_Dicionario::Verifica(Banco::db(), opcoes).size();
    state.SetLabel(state.range(0) ? "with the layout checks" : "engine checks only");
    if (falhas != 0)
        state.SkipWithError("the delivered dictionary has faults");
}

}

BENCHMARK(BM_Verifica)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv, {.depois = [] { Banco::Fecha_Banco_Dados(); }});
}
