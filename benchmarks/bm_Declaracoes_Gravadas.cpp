// The list of the declarations written into "Declaracoes Gravadas", as the
// transmission and receipt dialogs build it: every file of a delivery-named
// folder checked whole before it is listed. Twenty files of 1,000 records,
// and one file of 99,997 records.
#include "Benchmark_Principal.h"
#include "Arquivo_Entrega_Teste.h"
#include "delivery/Declaracoes_Gravadas.h"
#include "foundation/VarPublica.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Sheet records of 500 characters, each different, then the trailer.
QStringList Corpo(int registros)
{
    QStringList corpo;
    corpo.reserve(registros + 1);
    for (int i = 0; i < registros; ++i)
        corpo << (QStringLiteral("R04A%1").arg(i, 8, 10, QChar(u'0')) + Arquivo_Entrega_Teste::CNPJ
                  + QStringLiteral("EMPRESA DE TESTE "))
                     .leftJustified(500, u'0');
    corpo << QStringLiteral("T9") + Arquivo_Entrega_Teste::CNPJ + QStringLiteral("99999");
    return corpo;
}

// Folders "…-ORIGI-01" to "…-ORIGI-nn", each holding the same file.
bool Prepara(const QString &gravadas, int arquivos, int registros)
{
    const QString nome = Arquivo_Entrega_Teste::Nome_Arquivo;
    const QString primeiro = gravadas + QStringLiteral("/base.dec");
    if (!QDir().mkpath(gravadas) || !Arquivo_Entrega_Teste::Grava(primeiro, Corpo(registros), Arquivo_Entrega_Teste::Bloco_Recibo()))
        return false;
    for (int i = 1; i <= arquivos; ++i) {
        const QString pasta = gravadas + u'/' + nome.chopped(4) + QStringLiteral("-%1").arg(i, 2, 10, QChar(u'0'));
        if (!QDir().mkpath(pasta) || !QFile::copy(primeiro, pasta + u'/' + nome))
            return false;
    }
    return QFile::remove(primeiro);
}

void BM_Carrega_Declaracoes_Gravadas(benchmark::State &estado)
{
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    const int arquivos = int(estado.range(0));
    const int registros = int(estado.range(1));
    QTemporaryDir raiz;
    const QString gravadas = raiz.path() + QStringLiteral("/Declaracoes Gravadas");
    if (!Prepara(gravadas, arquivos, registros)) {
        estado.SkipWithError("the files of the benchmark could not be written");
        return;
    }
    for (auto _ : estado) {
        const QList<F_GravarDeclaracao::Declaracao_Gravada> linhas = F_GravarDeclaracao::Carrega_Declaracoes_Gravadas(gravadas);
        if (linhas.size() != arquivos) {
            estado.SkipWithError("a file was not listed");
            return;
        }
    }
    estado.counters["arquivos"] = arquivos;
    estado.counters["registros"] = registros;
}

}

BENCHMARK(BM_Carrega_Declaracoes_Gravadas)->Args({20, 1000})->Args({1, 99997})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv);
}
