// The restore of the largest declaration's backup copy (Declaracao_Maxima.h):
// the folder listed (every copy read and checked), the copy read and checked
// again, and its rows loaded under new keys in place of the stored one.
#include "Declaracao_Maxima.h"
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
    ProgramaTemporario programa;
    programa.abre();
    ScriptedResponder respostas;
    VarPublica::Versao_Banco = QStringLiteral("KOVA2011100");
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    VarPublica::Modo_Edicao = QStringLiteral("Menu");
    const int chave = Declaracao_Maxima_Bm::Declaracao_Maxima();
    QTemporaryDir origem;
    double livre = 1e12;
    F_GravarCopia::Grava_Copia_Declaracao(origem.path(), chave, livre, 0, 1);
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
        respostas.responde(6);          // the declaration restored before is replaced
        VarPublica::Quantidade_Copias = 0;
        F_RestaurarCopia::Recupera_Copia_Declaracao(copias[0], texto, 0, 1);
    }
    estado.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Restauracao_Declaracao_Maxima)->Unit(benchmark::kMillisecond);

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
