// The import of the largest valid declaration's delivery file, written by the
// delivery writer: every list at the most rows the file's keys allow, and
// every record passing every check. The reading alone (framing, record tests
// and dispatch of every record, the file without its T9 record so that
// nothing is committed), and the whole run with its commit and
// recalculation, through every reader, R01's own among them, which replaces
// the stored declaration of the same identity. Each round is rolled back, so
// that every round imports into the same database. Then the whole run on
// kept copies of the written declaration's program folder, as the first run
// after opening the program and with other declarations stored beside it.
#include "Declaracao_Valida.h"
#include "Banco_Guardado.h"
#include "Benchmark_Principal.h"
#include "Painel_Gravacao_Mudo.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/F_ImportarDeclaracao.h"
#include "platform/TransactionScope.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

struct Cenario
{
    std::unique_ptr<ProgramaTemporario> programa;
    QString arquivo;            // the delivery file as written
    QString sem_fim;            // the same without its T9 record
    qint64 bytes = 0;
    int chave = 0;
    QString erro;
};

// Dropped before the application goes, with the database it opened.
std::unique_ptr<Cenario> Atual;

// The largest declaration written for delivery once, for every benchmark.
Cenario &Prepara()
{
    if (Atual)
        return *Atual;
    Atual = std::make_unique<Cenario>();
    Cenario &c = *Atual;
    c.programa = std::make_unique<ProgramaTemporario>();
    c.programa->abre();
    Declaracao_Maxima_Bm::Carrega_Dicionario();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    VarPublica::Complemento_Versao = QStringLiteral("   ");
    c.chave = Declaracao_Valida::Cria(Declaracao_Valida::Dimensoes_Maximas());
    if (c.chave == 0)
        return c;
    MessageService::setResponder([&c](const MessageService::Pedido &p) {
        c.erro = p.texto;
        return MessageService::vbYes;
    });
    Painel_Mudo painel;
    if (!F_GravarDeclaracao::GravarDisqueteQTA(c.chave, painel))
        return c;
    QDirIterator busca(c.programa->pasta(), {QStringLiteral("*.dec")}, QDir::Files, QDirIterator::Subdirectories);
    if (!busca.hasNext())
        return c;
    c.arquivo = busca.next();
    QFile f(c.arquivo);
    f.open(QIODevice::ReadOnly);
    QByteArray texto = f.readAll();
    c.bytes = texto.size();
    const qsizetype fim = texto.indexOf("\r\nT9");
    c.sem_fim = c.programa->pasta() + QStringLiteral("/sem_fim.dec");
    QFile g(c.sem_fim);
    g.open(QIODevice::WriteOnly);
    g.write(texto.left(fim + 2));
    c.erro.clear();
    return c;
}

void Importa(benchmark::State &estado, bool inteira)
{
    Cenario &c = Prepara();
    if (c.arquivo.isEmpty()) {
        estado.SkipWithError(qPrintable(QStringLiteral("the file was not written: ") + c.erro));
        return;
    }
    F_ImportarDeclaracao::Remove_Leitores();
    qint64 registros = 0;
    qsizetype pendencias = 0;
    int declaracoes = 0;
    for (auto _ : estado) {
        TransactionScope rodada(Banco::db());
        F_ImportarDeclaracao::LerDisquete(inteira ? c.arquivo : c.sem_fim);
        registros = F_ImportarDeclaracao::Sequencia_Registro;
        pendencias = F_ImportarDeclaracao::Tabela_Pendencias.size();
        QSqlQuery q(Banco::db());
        q.exec(QStringLiteral("SELECT count(*) FROM DECLARACAO WHERE In_Operacao = 0"));
        declaracoes = q.next() ? q.value(0).toInt() : -1;
        q.finish();
        rodada.rollback();
    }
    F_ImportarDeclaracao::Remove_Leitores();
    estado.counters["registros"] = double(registros);
    estado.counters["pendencias"] = double(pendencias);
    estado.counters["bytes"] = double(c.bytes);
    // 1 once the import committed the file's declaration in place of the written one.
    estado.counters["declaracoes"] = declaracoes;
    estado.counters["registros_por_s"] =
        benchmark::Counter(double(registros), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Importacao_Leitura(benchmark::State &estado)
{
    Importa(estado, false);
}

void BM_Importacao_Completa(benchmark::State &estado)
{
    Importa(estado, true);
}

int Declaracao_Importada()
{
    Banco_Guardado::Prepara_Programa();
    return Declaracao_Valida::Cria(Declaracao_Valida::Dimensoes_Maximas());
}

// The largest valid declaration, written for delivery into the program
// folder; its key, or 0 when it was not written.
int Declaracao_Escrita()
{
    const int chave = Declaracao_Importada();
    if (chave == 0)
        return 0;
    MessageService::Responder anterior = MessageService::setResponder(
        [](const MessageService::Pedido &) { return MessageService::vbYes; });
    Painel_Mudo painel;
    const bool escrita = F_GravarDeclaracao::GravarDisqueteQTA(chave, painel);
    MessageService::setResponder(std::move(anterior));
    return escrita ? chave : 0;
}

// The whole run on a kept copy of the program folder that holds the written
// declaration and its file: repeated on one copy, or each the first after
// opening a fresh copy (primeira); alone in its database, or among 50 others
// of its kind and 1,000 small ones (outras). Each round is rolled back.
void BM_Importacao_Guardada(benchmark::State &estado)
{
    const bool primeira = estado.range(0) != 0;
    const bool outras = estado.range(1) != 0;
    const Banco_Guardado::Guardado guardado =
        outras ? Banco_Guardado::Obtem(QStringLiteral("importacao_com_outras"),
                                       [] { return Banco_Guardado::Com_Outras(Declaracao_Importada, Declaracao_Escrita); })
               : Banco_Guardado::Obtem(QStringLiteral("importacao"), Declaracao_Escrita);
    QString erro;
    MessageService::setResponder([&erro](const MessageService::Pedido &p) {
        erro = p.texto;
        return MessageService::vbYes;
    });
    QString arquivo;
    const auto abre = [&] {
        Banco_Guardado::Prepara_Programa();
        Banco::Carrega_Declaracao_Por_Id(guardado.chave);
        F_ImportarDeclaracao::Remove_Leitores();
        QDirIterator busca(VarPublica::Pasta_Aplicativo, {QStringLiteral("*.dec")}, QDir::Files,
                           QDirIterator::Subdirectories);
        arquivo = busca.hasNext() ? busca.next() : QString();
    };
    qsizetype pendencias = 0;
    int substituida = 0;
    Banco_Guardado::Rodadas(
        estado, guardado, primeira, abre,
        [&] {
            if (arquivo.isEmpty())
                return false;
            TransactionScope rodada(Banco::db());
            F_ImportarDeclaracao::LerDisquete(arquivo);
            pendencias = F_ImportarDeclaracao::Tabela_Pendencias.size();
            QSqlQuery q(Banco::db());
            Banco::Executa(QStringLiteral("SELECT count(*) FROM DECLARACAO WHERE In_Declaracao = ?"), {guardado.chave}, &q);
            substituida = q.next() && q.value(0).toInt() == 0 ? 1 : 0;
            q.finish();
            rodada.rollback();
            return true;
        },
        &erro);
    F_ImportarDeclaracao::Remove_Leitores();
    MessageService::setResponder({});
    estado.counters["pendencias"] = double(pendencias);
    // 1 once the import committed the file's declaration in place of the written one.
    estado.counters["substituida"] = substituida;
}

}

BENCHMARK(BM_Importacao_Leitura)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Importacao_Completa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Importacao_Guardada)->Apply(Banco_Guardado::Variantes);

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv, {.depois = [] {
        MessageService::setResponder({});
        Atual.reset();
    }});
}
