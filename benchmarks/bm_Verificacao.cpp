// The verification's own work, apart from the recalculation that opens it:
// recording 10,000 issues, and a whole run over a declaration that holds
// 10,000 issues of its last run (and records as many again). The table of
// enabled sheets is left empty, so that the recalculation has nothing to do.
#include "Benchmark_Principal.h"
#include "TestSupport.h"
#include "Janela_Progresso_Teste.h"
#include "Declaracao_Maxima.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/TransactionScope.h"
#include "verification/F_VerificarPendencia.h"
#include "verification/Modelo_Pendencias.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int Quantidade = 10000;

// A declaration row of the usual shape, open, with no sheet enabled.
int Prepara_Declaracao()
{
    Geral::Carrega_Dicionario_Fichas();
    QSqlQuery q(Banco::db());
    Banco::Executa(QStringLiteral("INSERT INTO DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, In_Forma_Tributacao, "
                                  "In_Forma_Apuracao, Da_Periodo_Inicial, Da_Periodo_Final) "
                                  "VALUES ('11222333000181', '0', '1', '2', '0101', '3112')"),
                   {}, &q);
    const int chave = q.lastInsertId().toInt();
    QSqlQuery linha(Banco::db());
    Banco::Executa(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {chave}, &linha);
    linha.next();
    User_Types_Public::Carrega_Declaracao_Corrente(linha);
    VarPublica::Fichas_Declaracao = {};
    // Messages with a line, a flag and placeholders, as the checks record them.
    Banco::Executa(QStringLiteral("INSERT INTO CB_MENSAGENS VALUES ('889001', 'O valor da linha #1 excede #1.##"
                                  "Confira o valor.', '2', 0, 0)"));
    Banco::Executa(QStringLiteral("INSERT INTO CB_MENSAGENS VALUES ('889002', 'Limite legal excedido.', '4', 12, 40)"));
    return chave;
}

void Registra_Pendencias(int quantidade)
{
    for (int i = 0; i < quantidade; ++i) {
        if (i % 2 == 0)
            F_VerificarPendencia::Registra_Pendencia(QStringLiteral("889001"), QStringLiteral("09A"),
                                                     QStringLiteral("2º Trimestre"), i % 90 + 1, 2, std::nullopt,
                                                     std::nullopt, i);
        else
            F_VerificarPendencia::Registra_Pendencia(QStringLiteral("889002"), QStringLiteral("12A"),
                                                     QStringLiteral("4º Trimestre"), 0, 4);
    }
}

void BM_Registra_10000_Pendencias(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    Prepara_Declaracao();
    for (auto _ : estado) {
        TransactionScope escopo(Banco::db());
        F_VerificarPendencia::Registro_Pendencias registro;
        Registra_Pendencias(Quantidade);
        estado.PauseTiming();
        registro.Fecha();
        escopo.rollback();
        estado.ResumeTiming();
    }
    estado.counters["pendencias"] = Quantidade;
}
BENCHMARK(BM_Registra_10000_Pendencias)->Unit(benchmark::kMillisecond);

// The run's own steps: the old issues deleted, the counts, the list and the
// flags; arg 1 also records 10,000 new issues inside the run.
void BM_Verifica_Pendencias_Sobre_10000_Antigas(benchmark::State &estado)
{
    const bool registra = estado.range(0) != 0;
    ProgramaTemporario programa;
    programa.abre();
    Prepara_Declaracao();
    F_VerificarPendencia::Passo_Iniciado = [registra](const QString &passo) {
        if (registra && passo == u"Verifica_Ficha_28")
            Registra_Pendencias(Quantidade);
    };
    int resultado = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        {
            // The issues of the run before, left as a run leaves them.
            TransactionScope escopo(Banco::db());
            Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
            F_VerificarPendencia::Registro_Pendencias registro;
            Registra_Pendencias(Quantidade);
            registro.Fecha();
            escopo.commit();
        }
        Janela_Progresso_Teste janela;
        estado.ResumeTiming();
        resultado = F_VerificarPendencia::Verifica_Pendencias(janela);
    }
    F_VerificarPendencia::Passo_Iniciado = nullptr;
    if (resultado < 0)
        estado.SkipWithError("the run failed");
    estado.counters["listadas"] = resultado;
}
BENCHMARK(BM_Verifica_Pendencias_Sobre_10000_Antigas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the list window does as it opens on a run that listed 10,000 issues:
// the list query run, the rows of its first page read in their three columns,
// and the totals' texts.
void BM_Abre_Relacao_10000_Pendencias(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    Prepara_Declaracao();
    F_VerificarPendencia::Passo_Iniciado = [](const QString &passo) {
        if (passo == u"Verifica_Ficha_28")
            Registra_Pendencias(Quantidade);
    };
    Janela_Progresso_Teste janela;
    const int listadas = F_VerificarPendencia::Verifica_Pendencias(janela);
    F_VerificarPendencia::Passo_Iniciado = nullptr;
    if (listadas < Quantidade) {
        estado.SkipWithError("the run did not list the issues");
        return;
    }
    constexpr int Primeira_Pagina = 30;
    qsizetype caracteres = 0;
    for (auto _ : estado) {
        Modelo_Pendencias modelo;
        modelo.Abre();
        for (int linha = 0; linha < Primeira_Pagina; ++linha)
            for (int coluna = 0; coluna < modelo.columnCount(); ++coluna)
                caracteres += modelo.index(linha, coluna).data().toString().size();
        const QString totais = QStringLiteral("Total de Erros - %1 Total de Avisos - %2")
                                   .arg(VarPublica::Qtd_Erros)
                                   .arg(VarPublica::Qtd_Avisos);
        benchmark::DoNotOptimize(totais);
    }
    benchmark::DoNotOptimize(caracteres);
    estado.counters["listadas"] = listadas;
}
BENCHMARK(BM_Abre_Relacao_10000_Pendencias)->Unit(benchmark::kMillisecond);

// A whole run over the largest declaration (every sheet enabled, every list
// at its limit), with the time of each of its steps in milliseconds as a
// counter named after the step: the time from its start to the next step's.
void BM_Verifica_Declaracao_Maxima(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    Geral::Carrega_Dicionario_Fichas();
    Banco::Carrega_Tabelas_Fichas();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    Declaracao_Maxima_Bm::Declaracao_Maxima();
    QMap<QString, double> tempos;
    QString passo;
    QElapsedTimer relogio;
    const auto encerra_passo = [&] {
        if (!passo.isEmpty())
            tempos[passo] += double(relogio.nsecsElapsed()) / 1e6;
        passo.clear();
    };
    F_VerificarPendencia::Passo_Iniciado = [&](const QString &nome) {
        encerra_passo();
        passo = nome;
        relogio.restart();
    };
    int resultado = 0;
    for (auto _ : estado) {
        Janela_Progresso_Teste janela;
        resultado = F_VerificarPendencia::Verifica_Pendencias(janela);
        encerra_passo();
    }
    F_VerificarPendencia::Passo_Iniciado = nullptr;
    if (resultado < 0)
        estado.SkipWithError("the run failed");
    for (auto it = tempos.cbegin(); it != tempos.cend(); ++it)
        estado.counters[it.key().toStdString()] = it.value() / double(estado.iterations());
    estado.counters["listadas"] = resultado;
}
BENCHMARK(BM_Verifica_Declaracao_Maxima)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv);
}
