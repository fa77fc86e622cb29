// A whole declaration printed, as the print run lays it out on the recording
// surface: the largest declaration of the benchmarks (Declaracao_Maxima.h).
#include "Benchmark_Principal.h"
#include "TestSupport.h"
#include "Declaracao_Maxima.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "platform/TransactionScope.h"
#include "printing/F_ImprimirDeclaracao.h"
#include "shell/Tree_View.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// The database, dictionary and declaration are prepared once, before the loop, so that a round
// times one print run and the collection of what it sent. The page count reported is that of the
// last round.
void BM_Imprime_Declaracao_Completa(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    Declaracao_Maxima_Bm::Carrega_Dicionario();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    const int chave = Declaracao_Maxima_Bm::Declaracao_Maxima();
    qsizetype paginas = 0;
    for (auto _ : estado) {
        // The print run takes its request from shared variables, not arguments. They are set in
        // every round, so that none depends on what the run before left in them.
        F_ImprimirDeclaracao::Cancelamento_Solicitado = 0;
        VarPublica::Declaracoes_Impressao = {chave};
        VarPublica::Impressao_Completa = true;
        VarPublica::Impressao_Ficha_Corrente = false;
        F_ImprimirDeclaracao::Imprime_Declaracoes();
        const QList<PrintSurface::Document> enviados = PrintSurface::takeSent();
        // Only the first document sent is counted. A run that sent nothing gives 0, as first()
        // must not be called on an empty list.
        paginas = enviados.isEmpty() ? 0 : enviados.first().pagesToSend().size();
    }
    estado.counters["paginas"] = double(paginas);
}
BENCHMARK(BM_Imprime_Declaracao_Completa)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv);
}
