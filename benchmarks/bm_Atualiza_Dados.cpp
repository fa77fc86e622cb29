// The refresh of a database of an older data release, of 500 declarations with
// a row in every table that carries In_Declaracao: the copy beside it, every
// delivered table (full code tables and dictionary) rebuilt and refilled, and,
// with the argument 1, DECLARACAO made anew because it lacks a middle column.
#include "Benchmark_Principal.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "platform/DatabaseBuilder.h"
#include "platform/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

void preenche(int declaracoes)
{
    QStringList tabelas;
    for (const QString &t : Banco::Lista_Tabelas_Declaracao())
        if (t != QStringLiteral("DECLARACAO") && Schema::colunaExiste(Banco::db(), t, QStringLiteral("In_Declaracao")))
            tabelas << Schema::tabelaSegura(Banco::db(), t);
    Banco::Executa(QStringLiteral("BEGIN"));
    for (int i = 0; i < declaracoes; ++i) {
        QSqlQuery q(Banco::db());
        Banco::Executa(QStringLiteral("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES (?)"), {QString::number(11222333000100LL + i)}, &q);
        const QVariant chave = q.lastInsertId();
        for (const QString &t : tabelas)
            Banco::Executa(QStringLiteral("INSERT INTO %1 (In_Declaracao) VALUES (?)").arg(t), {chave});
    }
    Banco::Executa(QStringLiteral("COMMIT"));
}

void BM_Atualiza_Dados(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    preenche(500);
    Banco::Fecha_Banco_Dados();
    {
        ArquivoBanco a(programa.banco());
        if (estado.range(0) == 1)
            a.executa(QStringLiteral("ALTER TABLE DECLARACAO DROP COLUMN In_Operacao"));
        a.executa(QStringLiteral("PRAGMA user_version = 0"));
    }
    const QString antigo = programa.pasta() + QStringLiteral("/antigo.db");
    QFile::copy(programa.banco(), antigo);
    const QString modelo = programa.pasta() + u'/' + DatabaseBuilder::ArquivoModelo;
    const QString copia = programa.pasta() + u'/' + DatabaseBuilder::ArquivoAnterior;
    for (auto _ : estado) {
        estado.PauseTiming();
        QFile::remove(programa.banco());
        QFile::copy(antigo, programa.banco());
        estado.ResumeTiming();
        QString erro;
        if (DatabaseBuilder::poeEmDia(modelo, programa.banco(), copia, &erro) != DatabaseBuilder::Situacao::Atualizada)
            estado.SkipWithError(qPrintable(erro));
    }
}
BENCHMARK(BM_Atualiza_Dados)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv);
}
