// The delivery file at its largest: 99,997 records of 500 characters written
// through the record writer to a file, and the check of such a written file.
#include "Arquivo_Entrega_Teste.h"
#include "delivery/F_GravarDeclaracao.h"
#include "delivery/Geral_Entrega.h"
#include "foundation/VarPublica.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Registros = 99997;

// Sheet records of 500 characters, each different, with accented text to fold.
QStringList Corpo_Maximo()
{
    QStringList corpo;
    corpo.reserve(Registros + 1);
    const QString texto = QStringLiteral("Razão Social da Empresa Ação ");
    for (int i = 0; i < Registros; ++i) {
        QString registro = QStringLiteral("R04A%1").arg(i, 8, 10, QChar(u'0')) + Arquivo_Entrega_Teste::CNPJ + texto;
        corpo << registro.leftJustified(500, u'0');
    }
    corpo << QStringLiteral("T9") + Arquivo_Entrega_Teste::CNPJ + QStringLiteral("99999");
    return corpo;
}

void BM_Grava_Registro_QTA(benchmark::State &estado)
{
    const QStringList corpo = Corpo_Maximo();
    QTemporaryDir pasta;
    for (auto _ : estado) {
        QFile arquivo(pasta.filePath(QStringLiteral("corpo.dec")));
        F_GravarDeclaracao::Arquivo_Entrega gravador(arquivo);
        if (gravador.AbreArquivoQTA().isSet()) {
            estado.SkipWithError("the file could not be opened");
            return;
        }
        for (int i = 0; i < Registros; ++i) {
            QString registro = corpo[i];
            if (!gravador.Grava_Registro_QTA(registro, 512)) {
                estado.SkipWithError("a record was refused");
                return;
            }
        }
        gravador.Fecha_Arquivo_QTA();
        benchmark::DoNotOptimize(gravador.Texto_Acumulado);
    }
    estado.counters["registros"] = Registros;
}

void BM_Valida_Arquivo_Entrega(benchmark::State &estado)
{
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(Arquivo_Entrega_Teste::Nome_Arquivo);
    if (!Arquivo_Entrega_Teste::Grava(caminho, Corpo_Maximo(), Arquivo_Entrega_Teste::Bloco_Recibo())
        || !Geral::Valida_Arquivo_Entrega(caminho)) {
        estado.SkipWithError("the file of the benchmark is not a valid delivery file");
        return;
    }
    for (auto _ : estado)
        benchmark::DoNotOptimize(Geral::Valida_Arquivo_Entrega(caminho));
    estado.counters["bytes"] = double(QFile(caminho).size());
}

}

BENCHMARK(BM_Grava_Registro_QTA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Valida_Arquivo_Entrega)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
