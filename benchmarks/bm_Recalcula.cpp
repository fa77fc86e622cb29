// The recalculation of every sheet of a declaration, saving each: a quarterly
// real-profit declaration whose line sheets are all filled, with IPI
// establishments (sheets 21 and 22 once each) and companies abroad (sheet 35
// once each), on the delivered dictionary; the calculation pass that opens a
// verification and the copy of "Repetir Valores" on the same declaration.
// The commits are the program's own: nothing switches durability off.
#include "Benchmark_Principal.h"
#include "Declaracao_Preenchida.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"
#include "foundation/Janela_Progresso.h"
#include "sheets/forms/Repeticao_Valores.h"
#include "sheets/lists/RECB_Rotinas.h"
#include "sheets/model/Calculo_Generico.h"
#include "verification/F_VerificarPendencia.h"
#include "shell/Tree_View.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace Declaracao_Preenchida;

void BM_Recalcula_Todas_Fichas(benchmark::State &estado)
{
    ProgramaTemporario programa;
    const int fichas = Prepara_Declaracao(programa, int(estado.range(0)), int(estado.range(1)));
    Caixas caixas;
    for (auto _ : estado) {
        try {
            Calculo_Generico::Recalcula_Todas_Fichas(-1);
        } catch (const RuntimeError::Raised &e) {
            estado.SkipWithError(qPrintable(e.error.description));
            break;
        }
    }
    estado.counters["fichas_arvore"] = fichas;
    estado.counters["caixas"] = caixas.quantidade;
}
BENCHMARK(BM_Recalcula_Todas_Fichas)
    ->Args({20, 10})
    ->Args({10, 10})
    ->Args({40, 10})
    ->Unit(benchmark::kMillisecond);

// A progress window that shows nothing.
struct Sem_Janela : Janela_Progresso
{
    QString Nome() const override { return Progresso::Janela_Escala; }
    void Define_Progresso(int) override {}
    void Define_Legenda(const QString &, const QString &) override {}
};

// The pass that opens a verification: every line sheet built, saved and its
// totals checked, the issues recorded; companies abroad as given.
void BM_Executa_Calculos_Transportes(benchmark::State &estado)
{
    ProgramaTemporario programa;
    const int fichas = Prepara_Declaracao(programa, 0, int(estado.range(0)));
    RECB_Rotinas::Instala_Rotinas();
    Caixas caixas;
    Sem_Janela janela;
    for (auto _ : estado) {
        try {
            F_VerificarPendencia::Registro_Pendencias registro;
            F_VerificarPendencia::Executa_Calculos_Transportes(janela);
        } catch (const RuntimeError::Raised &e) {
            estado.SkipWithError(qPrintable(e.error.description));
            break;
        }
    }
    estado.counters["fichas_arvore"] = fichas;
    estado.counters["caixas"] = caixas.quantidade;
}
BENCHMARK(BM_Executa_Calculos_Transportes)->Arg(10)->Unit(benchmark::kMillisecond);

// The copy of "Repetir Valores" on 07A, second quarter, beyond the
// recalculation that comes before it.
void BM_Copia_Valores_07A(benchmark::State &estado)
{
    ProgramaTemporario programa;
    Prepara_Declaracao(programa, 0, 10);
    const auto copia = Repeticao_Valores::Copia_Ficha(QStringLiteral("07A"), 2);
    for (auto _ : estado) {
        try {
            Repeticao_Valores::Copia_Valores(*copia);
        } catch (const RuntimeError::Raised &e) {
            estado.SkipWithError(qPrintable(e.error.description));
            break;
        }
    }
}
BENCHMARK(BM_Copia_Valores_07A)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv);
}
