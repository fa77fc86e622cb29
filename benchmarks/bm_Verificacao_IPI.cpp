// The verification of the largest declaration: the IPI step alone over 20
// establishments whose lists 23 to 26 hold 999 rows each (every row valid, so
// that the checks and not the recording are measured), and the whole run over
// the same declaration with the time of each of its steps; then the whole run
// on kept copies of the declaration's database, as the first run after
// opening the program and with other declarations stored beside it.
#include "Banco_Guardado.h"
#include "Benchmark_Principal.h"
#include "Declaracao_Maxima.h"
#include "Janela_Progresso_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/TransactionScope.h"
#include "shell/Principal.h"
#include "verification/F_VerificarPendencia.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int Estabelecimentos = 20;
constexpr int Linhas_Lista = Declaracao_Maxima_Bm::Limite_Lista;

QString Digito_Modulo11(const QString &base, int pesoMaximo)
{
    int soma = 0, peso = 2;
    for (qsizetype i = base.size() - 1; i >= 0; --i) {
        soma += base[i].digitValue() * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return QString::number(resto < 2 ? 0 : 11 - resto);
}

// The branch and check digits of branch n of the declarant (11.222.333).
QString Filial(int n)
{
    QString cnpj = QStringLiteral("11222333") + QString::number(n).rightJustified(4, u'0');
    cnpj += Digito_Modulo11(cnpj, 9);
    cnpj += Digito_Modulo11(cnpj, 9);
    return cnpj.right(6);
}

// A valid CPF of its own for every row number.
QString Cpf(int n)
{
    QString cpf = QString::number(100000000 + n);
    cpf += Digito_Modulo11(cpf, 11);
    cpf += Digito_Modulo11(cpf, 11);
    return cpf;
}

void Executa(QSqlQuery &q, const QVariantList &valores)
{
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    q.exec();
}

// An establishment's sheets as a complete one holds them: twelve monthly
// balances, its line sheets with entries and exits, and full lists.
void Preenche_Estabelecimento(int seq)
{
    QSqlQuery apuracao(Banco::db()), remetente(Banco::db()), mercadoria(Banco::db());
    apuracao.prepare(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, "
                                    "In_Movimento, Linha_02, In_Credor_Devedor) VALUES (?, ?, '00', '1', 100, '2')"));
    for (int mes = 1; mes <= 12; ++mes)
        Executa(apuracao, {seq, QString::number(mes).rightJustified(2, u'0')});
    Banco::Executa(QStringLiteral("UPDATE IPI_CREDITOS_DEBITOS SET Linha_01 = 1200, Linha_06 = 1200, Linha_12 = 1200 "
                                  "WHERE In_Seq_Estabelecimento = ? AND In_Coluna = 1"),
                   {seq});
    Banco::Executa(QStringLiteral("UPDATE IPI_CREDITOS_DEBITOS SET Linha_19 = 1200, Linha_12 = 1200, Linha_13 = 1200, "
                                  "Linha_18 = 1200 WHERE In_Seq_Estabelecimento = ? AND In_Ficha = '22' AND In_Coluna = 3"),
                   {seq});
    remetente.prepare(QStringLiteral("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, "
                                     "In_Ficha, N, Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos, "
                                     "IN_SUBSTITUICAO_TRIBUTARIA, In_Relacao_Interdependencia) "
                                     "VALUES (?, ?, ?, ?, 1000, '1', '0')"));
    mercadoria.prepare(QStringLiteral("INSERT INTO IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha, N, "
                                      "CO_CLASSIFICACAO_FISCAL, NO_MERCADORIA_INSUMO, Va_Mercadoria_Insumo, "
                                      "IN_SUBSTITUICAO_TRIBUTARIA) VALUES (?, ?, ?, '72085100', 'Chapas', 1000, '0')"));
    for (int n = 1; n <= Linhas_Lista; ++n) {
        for (const char *ficha : {"23", "25"})
            Executa(remetente, {seq, QString::fromLatin1(ficha), n, Cpf(n)});
        for (const char *ficha : {"24", "26"})
            Executa(mercadoria, {seq, QString::fromLatin1(ficha), n});
    }
}

// The largest declaration of the benchmarks, its establishments made 20, each
// complete and valid.
int Declaracao_IPI_Maxima()
{
    Declaracao_Maxima_Bm::Carrega_Dicionario();
    Principal::Carrega_Nomes_Meses();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    const int chave = Declaracao_Maxima_Bm::Declaracao_Maxima();
    TransactionScope escopo(Banco::db());
    for (const char *tabela : {"IPI_APURACAO_SALDO", "IPI_REMETENTE_DESTINATARIO_MERC_INS", "IPI_ENTRADAS_SAIDAS_MERC_INS"})
        Banco::Executa(QStringLiteral("DELETE FROM %1 WHERE In_Seq_Estabelecimento IN "
                                      "(SELECT In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?)")
                           .arg(QLatin1String(tabela)),
                       {chave});
    QSqlQuery q(Banco::db());
    Banco::Executa(QStringLiteral("SELECT count(*) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?"), {chave}, &q);
    q.next();
    for (int e = q.value(0).toInt(); e < Estabelecimentos; ++e)
        Banco::Insere_Creditos_Debitos_IPI(Declaracao_Teste::Insere_Estabelecimento(chave, QStringLiteral("000000")));
    Banco::Executa(QStringLiteral("SELECT In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? "
                                  "ORDER BY In_Seq_Estabelecimento"),
                   {chave}, &q);
    int filial = 0;
    while (q.next()) {
        const int seq = q.value(0).toInt();
        Banco::Executa(QStringLiteral("UPDATE IPI_ESTABELECIMENTOS SET Nu_CNPJ_Estabelecimento = ?, "
                                      "In_Escrit_Eletronico = '1' WHERE In_Seq_Estabelecimento = ?"),
                       {Filial(++filial), seq});
        Preenche_Estabelecimento(seq);
    }
    escopo.commit();
    Banco::Carrega_Declaracao_Por_Id(chave);
    return chave;
}

int Pendencias_IPI(int chave)
{
    QSqlQuery q(Banco::db());
    Banco::Executa(QStringLiteral("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND "
                                  "Co_Ficha BETWEEN '19' AND '26'"),
                   {chave}, &q);
    return q.next() ? q.value(0).toInt() : -1;
}

void BM_Verifica_Fichas_IPI_20_Estabelecimentos(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    ScriptedResponder caixas;
    const int chave = Declaracao_IPI_Maxima();
    int pendencias = 0;
    for (auto _ : estado) {
        TransactionScope escopo(Banco::db());
        F_VerificarPendencia::Registro_Pendencias registro;
        F_VerificarPendencia::Verifica_Fichas_IPI();
        estado.PauseTiming();
        registro.Fecha();
        pendencias = Pendencias_IPI(chave);
        escopo.rollback();
        estado.ResumeTiming();
    }
    estado.counters["estabelecimentos"] = Estabelecimentos;
    estado.counters["pendencias"] = pendencias;
}
BENCHMARK(BM_Verifica_Fichas_IPI_20_Estabelecimentos)->Unit(benchmark::kMillisecond);

// The whole run, and the time of each of its steps: from a step's start to
// the next one's (the last one's, to the end of the run).
void BM_Verifica_Pendencias_Declaracao_Maxima(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    ScriptedResponder caixas;
    const int chave = Declaracao_IPI_Maxima();
    QElapsedTimer relogio;
    QList<std::pair<QString, qint64>> inicios;
    F_VerificarPendencia::Passo_Iniciado = [&](const QString &passo) { inicios.append({passo, relogio.nsecsElapsed()}); };
    QHash<QString, double> passos;
    int resultado = 0;
    for (auto _ : estado) {
        Janela_Progresso_Teste janela;
        inicios.clear();
        relogio.start();
        resultado = F_VerificarPendencia::Verifica_Pendencias(janela);
        const qint64 fim = relogio.nsecsElapsed();
        for (int i = 0; i < inicios.size(); ++i)
            passos[inicios[i].first] = double((i + 1 < inicios.size() ? inicios[i + 1].second : fim) - inicios[i].second) / 1e6;
    }
    F_VerificarPendencia::Passo_Iniciado = nullptr;
    if (resultado < 0)
        estado.SkipWithError("the run failed");
    for (auto p = passos.cbegin(); p != passos.cend(); ++p)
        if (p.value() >= 1.0 || p.key() == u"Verifica_Fichas_IPI")
            estado.counters[p.key().toStdString() + "_ms"] = p.value();
    estado.counters["listadas"] = resultado;
    estado.counters["pendencias_IPI"] = Pendencias_IPI(chave);
}
BENCHMARK(BM_Verifica_Pendencias_Declaracao_Maxima)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole run on a kept copy of the same declaration, verified once in an
// earlier session: repeated on one copy, or each the first after opening a
// fresh copy (primeira); alone in its database, or among 50 others of its
// kind and 1,000 small ones, all verified once too (outras).
void BM_Verifica_Pendencias_Guardada(benchmark::State &estado)
{
    const bool primeira = estado.range(0) != 0;
    const bool outras = estado.range(1) != 0;
    ScriptedResponder caixas;
    const Banco_Guardado::Guardado guardado =
        Banco_Guardado::Obtem_Verificada(QStringLiteral("verificacao_ipi"), outras, Declaracao_IPI_Maxima);
    const auto abre = [&] {
        Banco_Guardado::Prepara_Programa();
        Principal::Carrega_Nomes_Meses();
        Banco_Guardado::Abre_Declaracao(guardado.chave);
    };
    int resultado = 0;
    Banco_Guardado::Rodadas(estado, guardado, primeira, abre, [&] {
        Janela_Progresso_Teste janela;
        resultado = F_VerificarPendencia::Verifica_Pendencias(janela);
        return resultado >= 0;
    });
    estado.counters["listadas"] = resultado;
}
BENCHMARK(BM_Verifica_Pendencias_Guardada)->Apply(Banco_Guardado::Variantes);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv);
}
