// The cross-sheet checks over a large declaration: quarterly real profit with
// rural activity (or, where a benchmark says so, without it), every line of every sheet holding an amount, the sheets
// answered "yes" enabled, 500 rows in each list the checks of sheets 04 to 08
// read, and the transports of sheet 08 stored. The issues of each pass are
// rolled back before the next.
#include "Benchmark_Principal.h"
#include "TestSupport.h"
#include "Janela_Progresso_Teste.h"
#include "Declaracao_Maxima.h"
#include "../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/TransactionScope.h"
#include "shell/Principal.h"
#include "shell/Tree_View.h"
#include "verification/F_VerificarPendencia.h"
#include "verification/LimLegal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int Linhas_Lista = 500;

// What the main window has loaded when a declaration is open.
void Carrega_Programa()
{
    Declaracao_Maxima_Bm::Carrega_Dicionario();
    Principal::Carrega_Nomes_Meses();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
}

int Prepara_Declaracao(bool rural = true, const QStringList &respostas = {})
{
    Carrega_Programa();
    const int chave = Declaracao_Teste::Insere(
        QStringList{rural ? "In_AtivRural" : "In_AtivRural=0", "In_Lucro_Exploracao", "In_Royalties_Pagos",
         "In_Pagamentos_Brasil_Exterior", "In_Pj_Com_Exportadora", "In_Efetuou_Vendas_Exportadora", "In_Oper_Exterior",
         "In_Oper_Exterior_Pessoa", "In_Comercio_Eletronico", "In_Inovacao_Tecnologica", "In_Capacitacao_Informatica",
         "In_Repes_Recap", "In_Polo_Manaus", "In_ZPE", "In_ALC"}
        + respostas);
    Banco::Carrega_Declaracao_Por_Id(chave);
    Tree_View::Monta_Arvore_Fichas();
    Banco::Cria_Registros_Declaracao();
    Preenche_Linhas_Fichas(chave, QStringLiteral("(abs(random()) % 10000000) / 100.0"));
    TransactionScope escopo(Banco::db());
    for (int i = 0; i < Linhas_Lista; ++i) {
        const QString pais = i % 2 ? QStringLiteral("BRASIL") : QStringLiteral("ARGENTINA");
        Banco::Executa(QStringLiteral("INSERT INTO PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha, No_Pais, "
                                      "Va_Direitos_Marcas) VALUES (?, '44', ?, ?)"),
                       {chave, pais, i + 0.5});
        Banco::Executa(QStringLiteral("INSERT INTO PJ_PAGAMENTOS_SERVICOS (In_Declaracao, No_Pais, "
                                      "Va_Servicos_Com_Transferencia) VALUES (?, ?, ?)"),
                       {chave, pais, i + 0.25});
        Banco::Executa(QStringLiteral("INSERT INTO PJ_VENDAS_CE (In_Declaracao, Va_Venda) VALUES (?, ?)"),
                       {chave, i * 3.0});
        Banco::Executa(QStringLiteral("INSERT INTO PJ_DETALHAMENTO_EXPORTACOES_CE (In_Declaracao, Valor_Exportado) "
                                      "VALUES (?, ?)"),
                       {chave, i * 2.0});
    }
    int slot = 0;
    for (int linha : {13, 15, 18, 27, 29, 37, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 12, 16, 17, 21, 28, 30, 33, 34,
                      35, 36}) {
        ++slot;
        Banco::Executa(QStringLiteral("INSERT INTO TRANSPORTE VALUES (?, '08', ?, 0, 0, ?)"), {chave, slot, linha});
        for (int trimestre = 1; trimestre <= 4; ++trimestre)
            Banco::Executa(QStringLiteral("INSERT INTO TRANSPORTE VALUES (?, '08', ?, ?, 1, ?)"),
                           {chave, slot, trimestre, linha * 10.0});
    }
    escopo.commit();
    return chave;
}

int Conta_Pendencias()
{
    QSqlQuery q(Banco::db());
    Banco::Executa(QStringLiteral("SELECT count(*) FROM ERRO_PENDENCIA"), {}, &q);
    return q.next() ? q.value(0).toInt() : 0;
}

// Runs the whole set once per iteration, its issues rolled back after each;
// the callback ends each run's timing of its own, inside the timed part.
void Mede_Limites_Legais(benchmark::State &estado, const std::function<void()> &aoTerminar = {})
{
    int pendencias = 0;
    for (auto _ : estado) {
        TransactionScope escopo(Banco::db());
        F_VerificarPendencia::Registro_Pendencias registro;
        Janela_Progresso_Teste janela;
        LimLegal::Verifica_Limites_Legais(janela);
        if (aoTerminar)
            aoTerminar();
        estado.PauseTiming();
        pendencias = Conta_Pendencias();
        registro.Fecha();
        escopo.rollback();
        estado.ResumeTiming();
    }
    estado.counters["pendencias"] = pendencias;
}

// The whole set; arg 1 with rural activity, 0 without.
void BM_Verifica_Limites_Legais(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    Prepara_Declaracao(estado.range(0) != 0);
    Mede_Limites_Legais(estado);
}
BENCHMARK(BM_Verifica_Limites_Legais)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One driver alone: the sheet tables are read before it as the run reads
// them, outside the timing; the transports of the sheet are read inside it, once.
void Mede_Passo(benchmark::State &estado, void (*driver)())
{
    int pendencias = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        TransactionScope escopo(Banco::db());
        F_VerificarPendencia::Registro_Pendencias registro;
        LimLegal::Abre_Recordsets();
        estado.ResumeTiming();
        driver();
        estado.PauseTiming();
        pendencias = Conta_Pendencias();
        LimLegal::Fecha_Recordsets();
        registro.Fecha();
        escopo.rollback();
        estado.ResumeTiming();
    }
    estado.counters["pendencias"] = pendencias;
}

// The sheet-09 step alone, four quarters: arg 0 the general set (09A), 1 the
// rural set (09AR, both columns).
void BM_Verifica_Ficha_09(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    Prepara_Declaracao(estado.range(0) != 0);
    Mede_Passo(estado, LimLegal::Verifica_Ficha_09);
}
BENCHMARK(BM_Verifica_Ficha_09)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The sheet-17 step alone, four quarters: arg 0 the general set (17), 1 the
// rural set (17R, both columns).
void BM_Verifica_Ficha_17(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    Prepara_Declaracao(estado.range(0) != 0);
    Mede_Passo(estado, LimLegal::Verifica_Ficha_17);
}
BENCHMARK(BM_Verifica_Ficha_17)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The steps of sheets 10, 11, 12 and 16 alone: arg 0 the quarterly
// declaration, 1 an annual one with monthly estimates, whose sheets 11 and 16
// run over twelve months.
void BM_Verifica_Fichas_10_16(benchmark::State &estado, void (*driver)())
{
    ProgramaTemporario programa;
    programa.abre();
    const QStringList anual{QStringLiteral("In_Forma_Apuracao=1"), QStringLiteral("In_Meses_Real=111111111111"),
                            QStringLiteral("In_Meses_Periodo=111111111111")};
    Prepara_Declaracao(false, estado.range(0) != 0 ? anual : QStringList());
    Mede_Passo(estado, driver);
}
BENCHMARK_CAPTURE(BM_Verifica_Fichas_10_16, Ficha_10, LimLegal::Verifica_Ficha_10)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verifica_Fichas_10_16, Ficha_11, LimLegal::Verifica_Ficha_11)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verifica_Fichas_10_16, Ficha_12, LimLegal::Verifica_Ficha_12)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verifica_Fichas_10_16, Ficha_16, LimLegal::Verifica_Ficha_16)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- The steps of sheets 27 to 70 over the largest declaration --------------------------------

// The largest declaration of the benchmarks with an amount in every line of
// every sheet.
int Prepara_Declaracao_Maxima()
{
    Carrega_Programa();
    const int chave = Declaracao_Maxima_Bm::Declaracao_Maxima();
    Preenche_Linhas_Fichas(chave, QStringLiteral("(abs(random()) % 10000000) / 100.0"));
    return chave;
}

// A per-step timer over the cross-sheet run: each step lasts from its start to
// the start of the next (the last, to the end of the run).
struct Tempo_Passos
{
    QElapsedTimer relogio;
    QString atual;
    qint64 inicio = 0;
    QHash<QString, qint64> nanossegundos;

    void Inicia(const QString &passo)
    {
        Encerra();
        atual = passo;
        inicio = relogio.nsecsElapsed();
    }
    void Encerra()
    {
        if (!atual.isEmpty())
            nanossegundos[atual] += relogio.nsecsElapsed() - inicio;
        atual.clear();
    }
};

bool Passo_27_70(const QString &passo)
{
    static const QStringList passos{"Verifica_Ficha_27", "Verifica_Ficha_29", "Verifica_Linhas_Ficha_29",
                                    "Verifica_Ficha_36", "Verifica_Ficha_36E", "Verifica_Ficha_37",
                                    "Verifica_Ficha_37E", "Verifica_Ficha_38", "Verifica_Ficha_38A",
                                    "Verifica_Ficha_39", "Verifica_Fichas_44_45(44)", "Verifica_Fichas_44_45(45)",
                                    "Verifica_Ficha_67", "Verifica_Ficha_68", "Verifica_Ficha_69", "Verifica_Ficha_70"};
    return passos.contains(passo);
}

// The whole cross-sheet run over the largest declaration, with the time of
// the steps of sheets 27 to 70 (ms per run, all of them and each) as counters.
void BM_Verifica_Fichas_27_70_Declaracao_Maxima(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    Prepara_Declaracao_Maxima();
    Tempo_Passos tempo;
    tempo.relogio.start();
    LimLegal::Passo_Iniciado = [&tempo](const QString &passo) { tempo.Inicia(passo); };
    Mede_Limites_Legais(estado, [&tempo] { tempo.Encerra(); });
    LimLegal::Passo_Iniciado = nullptr;
    const double execucoes = double(estado.iterations());
    double total = 0;
    for (auto i = tempo.nanossegundos.cbegin(); i != tempo.nanossegundos.cend(); ++i) {
        if (!Passo_27_70(i.key()))
            continue;
        const double ms = double(i.value()) / 1e6 / execucoes;
        total += ms;
        estado.counters[i.key().toStdString() + "_ms"] = ms;
    }
    estado.counters["fichas_27_70_ms"] = total;
}
BENCHMARK(BM_Verifica_Fichas_27_70_Declaracao_Maxima)->Unit(benchmark::kMillisecond);

// The whole verification (the recalculation, every check, the list and the
// flags) of the largest declaration.
void BM_Verifica_Pendencias_Declaracao_Maxima(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    Prepara_Declaracao_Maxima();
    int listadas = 0;
    for (auto _ : estado) {
        Janela_Progresso_Teste janela;
        listadas = F_VerificarPendencia::Verifica_Pendencias(janela);
    }
    if (listadas < 0)
        estado.SkipWithError("the run failed");
    estado.counters["listadas"] = listadas;
}
BENCHMARK(BM_Verifica_Pendencias_Declaracao_Maxima)->Unit(benchmark::kMillisecond);
// The steps of sheets 13, 14, 15 and 18 alone: arg 0 the declaration above
// (real profit: its sheets 13 to 18 are not enabled and the steps find
// nothing), 1 its presumed-profit variant (presumed and arbitrated profit with
// incentives under Refis: sheets 13, 14B, 15 and 18A, four quarters).
const QStringList Presumido_Arbitrado{QStringLiteral("In_Forma_Tributacao=5"), QStringLiteral("In_Refis"),
                                      QStringLiteral("In_Isencao_Reducao"), QStringLiteral("In_Trimestres_Presumido=1111"),
                                      QStringLiteral("In_Trimestres_Arbitramento=1111")};

void BM_Verifica_Fichas_13_18(benchmark::State &estado, void (*driver)())
{
    ProgramaTemporario programa;
    programa.abre();
    Prepara_Declaracao(false, estado.range(0) != 0 ? Presumido_Arbitrado : QStringList());
    Mede_Passo(estado, driver);
}
BENCHMARK_CAPTURE(BM_Verifica_Fichas_13_18, Ficha_13, LimLegal::Verifica_Ficha_13)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verifica_Fichas_13_18, Ficha_14, LimLegal::Verifica_Ficha_14)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verifica_Fichas_13_18, Ficha_15, LimLegal::Verifica_Ficha_15)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verifica_Fichas_13_18, Ficha_18, LimLegal::Verifica_Ficha_18)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The whole set over the presumed-profit variant.
void BM_Verifica_Limites_Legais_Presumido(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    Prepara_Declaracao(false, Presumido_Arbitrado);
    Mede_Passo(estado, [] {
        Janela_Progresso_Teste janela;
        LimLegal::Verifica_Limites_Legais(janela);
    });
}
BENCHMARK(BM_Verifica_Limites_Legais_Presumido)->Iterations(3)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv);
}
