// The printed list of pending issues with 10,000 issues: first laid out only
// on the print surface (the recording the tests read), with its page count;
// then the laid-out pages painted to a PDF file.
#include "Benchmark_Principal.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintOutput.h"
#include "platform/PrintSurface.h"
#include "verification/Impr_VerifPend.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Quantidade = 10000;

// Issues as a run leaves them: most on one line, some with a position, some
// with a message of two or three lines, now and then an IPI establishment.
QList<Impr_VerifPend::Pendencia> Pendencias()
{
    QList<Impr_VerifPend::Pendencia> lista;
    lista.reserve(Quantidade);
    const QString longa = QStringLiteral("O valor informado na linha difere do valor transportado da ficha de origem. "
                                         "Verifique os lançamentos do período e a ficha que o transporta.");
    for (int i = 0; i < Quantidade; ++i) {
        Impr_VerifPend::Pendencia p;
        p.In_Mensagem = i % 4 ? QStringLiteral("2") : QStringLiteral("4");
        p.No_Pasta = i % 10 == 9 ? QStringLiteral("IPI") : QStringLiteral("IRPJ");
        p.Co_Estabelecimento = i % 10 == 9 ? QStringLiteral(" / 0001-91") : QString();
        p.No_Descricao = QStringLiteral("Demonstração do Lucro Real - PJ em Geral - F09A");
        p.Co_Sequencia = i % 3 ? QStringLiteral("Linha %1 - 1º Trimestre").arg(i % 60) : QString();
        p.No_Mensagem = i % 5 ? QStringLiteral("Valor fora do limite permitido.") : longa;
        lista << p;
    }
    return lista;
}

void Monta(const QList<Impr_VerifPend::Pendencia> &lista)
{
    PrintSurface::killDoc();
    Impr_VerifPend::Monta_Relacao(lista);
}

void BM_Monta_10000_Pendencias(benchmark::State &estado)
{
    const QList<Impr_VerifPend::Pendencia> lista = Pendencias();
    for (auto _ : estado)
        Monta(lista);
    estado.counters["paginas"] = double(PrintSurface::printer().pagesToSend().size());
}
BENCHMARK(BM_Monta_10000_Pendencias)->Unit(benchmark::kMillisecond);

void BM_Pinta_10000_Pendencias_Em_PDF(benchmark::State &estado)
{
    Monta(Pendencias());
    const PrintSurface::Document documento = PrintSurface::printer();
    QTemporaryDir pasta;
    const PrintSurface::Destination destino{PrintSurface::Destination::Kind::File,
                                            pasta.filePath(QStringLiteral("pendencias.pdf"))};
    for (auto _ : estado)
        PrintOutput::send(documento, destino);
    estado.counters["paginas"] = double(documento.pagesToSend().size());
    estado.counters["bytes"] = double(QFileInfo(destino.name).size());
}
BENCHMARK(BM_Pinta_10000_Pendencias_Em_PDF)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QApplication>(argc, argv, {.antes = [] {
        tpDeclaracao &declaracao = User_Types_Public::Declaracao_Corrente;
        declaracao.Nu_CNPJ = QStringLiteral("11222333000181");
        declaracao.No_Nome_Empresarial = QStringLiteral("Metalúrgica Horizonte Indústria e Comércio Ltda");
        declaracao.In_Situacao_Declaracao = QStringLiteral("0");
        declaracao.In_Retificadora = QStringLiteral("0");
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Qtd_Erros = 7500;
        VarPublica::Qtd_Avisos = 2500;
    }});
}
