// A long printout on the print surface: 300 full pages, each under the
// declaration's page header, filled with lines of a line sheet (description,
// and amounts placed by column and right-aligned), as the printers of the
// declaration lay them out. First laid out only (the recording the tests
// read), then painted to a PDF file.
#include "Benchmark_Principal.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintOutput.h"
#include "platform/PrintSurface.h"
#include "printing/F_ImprimirDeclaracao.h"
#include "printing/Impressao.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Paginas = 300;

// Lays the pages out on a fresh document of the usual 95 by 68.
void Monta_Paginas()
{
    PrintSurface::killDoc();
    PrintSurface::open(QString());
    PrintSurface::Document &d = PrintSurface::printer();
    VarPublica::Numero_Pagina = 0;
    for (int pagina = 0; pagina < Paginas; ++pagina) {
        F_ImprimirDeclaracao::Imprime_Cabecalho_Pagina(QStringLiteral("04A"));
        d.setFontSize(9);
        d.setBold(false);
        for (int linha = 1; d.y() + 2 * d.lineHeight() < d.height(); ++linha) {
            d.setX(3);
            d.printOnLine(QStringLiteral("%1.(-) Custo das Mercadorias Revendidas e dos Serviços Prestados").arg(linha, 2, 10, QChar(u'0')));
            d.setX(66);
            d.printOnLine(QStringLiteral("1.234.567,89"));
            Impressao::AjustaDireita(QStringLiteral("98.765.432,10"));
        }
    }
}

void BM_Monta_300_Paginas(benchmark::State &estado)
{
    User_Types_Public::Declaracao_Corrente.Nu_CNPJ = QStringLiteral("11222333000181");
    User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = QStringLiteral("0");
    User_Types_Public::Definicao_Ficha.No_Descricao_Impressao = QStringLiteral("Ficha 04A - Custo dos Bens e Serviços Vendidos");
    for (auto _ : estado)
        Monta_Paginas();
    estado.counters["paginas"] = double(PrintSurface::printer().pagesToSend().size());
}
BENCHMARK(BM_Monta_300_Paginas)->Unit(benchmark::kMillisecond);

void BM_Pinta_300_Paginas_Em_PDF(benchmark::State &estado)
{
    Monta_Paginas();
    const PrintSurface::Document documento = PrintSurface::printer();
    QTemporaryDir pasta;
    const PrintSurface::Destination destino{PrintSurface::Destination::Kind::File, pasta.filePath(QStringLiteral("bm.pdf"))};
    for (auto _ : estado)
        PrintOutput::send(documento, destino);
    estado.counters["bytes"] = double(QFileInfo(destino.name).size());
}
BENCHMARK(BM_Pinta_300_Paginas_Em_PDF)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QApplication>(argc, argv, {.antes = [] {
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
    }});
}
