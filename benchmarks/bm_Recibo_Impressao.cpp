// The printed receipt and its late-filing fine notice laid out on the print
// surface's recording, without painting: a declaration of form 8 with every
// answer "1", a ".bin"-less receipt with a place and a certificate holder.
#include "Benchmark_Principal.h"
#include "TestSupport.h"
#include "delivery/F_GravarDeclaracao_Leiaute.h"
#include "delivery/F_ImprimirRecibo.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// Builds the receipt that both layouts read: the identification part is set field by field by name
// on a fixed-layout record and then turned into one text, while the representative, reception and
// fine parts are filled directly as members.
F_ImprimirRecibo::tpReciboLido Recibo()
{
    F_GravarDeclaracao::Registro_Fixo id(F_GravarDeclaracao::tpReciboIdentificacao);
    // Walks the same layout table the record was built from, so a one-character field added there
    // gets "1" too. This must come before the named fields below, which overwrite some of these
    // answers, such as In_Situacao_Declaracao with "0".
    for (const F_GravarDeclaracao::Campo_Fixo &c : F_GravarDeclaracao::tpReciboIdentificacao)
        if (c.largura == 1)
            id.Define(c.nome, QStringLiteral("1"));
    id.Define("Tipo_Registro", QStringLiteral("KOVA"));
    id.Define("Nu_CNPJ", QStringLiteral("11222333000181"));
    id.Define("In_Situacao_Declaracao", QStringLiteral("0"));
    id.Define("In_Forma_Tributacao", QStringLiteral("8"));
    id.Define("In_Trimestres_Apuracao_IR_CSLL", QStringLiteral("1234"));
    id.Define("Da_Periodo_Inicial", QStringLiteral("0101"));
    id.Define("Da_Periodo_Final", QStringLiteral("3112"));
    id.Define("No_Nome_Empresarial", QString(15, u'X') + QStringLiteral(" INDUSTRIA E COMERCIO DE METAIS LTDA"));
    id.Define("Co_Tipo_Base", QStringLiteral("14"));
    id.Define("Va_Base", QStringLiteral("00000012345600"));
    id.Define("Nu_Identificador", QStringLiteral("10123456789812"));
    F_ImprimirRecibo::tpReciboLido r;
    // The text is taken only after the last Define, so that it carries every field set above.
    r.Recibo_Identificacao = id.Texto();
    r.Recibo_Representante.No_Representante = QStringLiteral("JOSE DA SILVA");
    r.Recibo_Representante.No_Email_Representante = QStringLiteral("jose@exemplo.com.br");
    r.Recepcao.Valor_Controle = QStringLiteral("1234567890");
    r.Recepcao.Autenticacao_Recibo = QStringLiteral("0987654321REC");
    r.Recepcao.Data_Recepcao = QStringLiteral("05052011");
    r.Recepcao.Hora_Recepcao = QStringLiteral("143000");
    r.Recepcao.Local_Recepcao = QStringLiteral("SP001");
    // Eleven digits and three spaces: padded to 14 characters, the length of the CNPJ set above.
    r.Recepcao.NI_Certificado = QStringLiteral("12345678909   ");
    r.Multa_Atraso.In_Modelo = QStringLiteral("2");
    r.Multa_Atraso.Nu_Meses_Atraso = QStringLiteral("03");
    r.Multa_Atraso.In_Multa_Minima = QStringLiteral("0");
    // deBruto takes the raw integer; the minimum below is exactly twice this one (2 x 6,172,800 =
    // 12,345,600).
    r.Multa_Atraso.Va_Multa = Valor::deBruto(6'172'800);
    r.Multa_Atraso.Va_Multa_Minima = Valor::deBruto(12'345'600);
    return r;
}

void BM_Recibo_E_Notificacao(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    VarPublica::Versao_Aplicativo = QStringLiteral("100");
    VarPublica::Impressao_Cancelada = 0;
    // Made once, before the loop, so that building it is not timed; both layouts get the same
    // receipt.
    const F_ImprimirRecibo::tpReciboLido recibo = Recibo();
    for (auto _ : estado) {
        PrintSurface::open(QString());
        F_ImprimirRecibo::Monta_Recibo(recibo);
        // Opened again so that the notice starts a document of its own; both openings are part of
        // the measured time.
        PrintSurface::open(QString());
        F_ImprimirRecibo::Monta_Notificacao(recibo, 2);
        // Reading the page count into DoNotOptimize keeps the compiler from discarding it as
        // unused.
        benchmark::DoNotOptimize(PrintSurface::printer().pages().size());
    }
    // Runs once, after the last iteration, outside the measured time.
    PrintSurface::killDoc();
}

}

// Five repetitions make the library report the mean, median and deviation beside the single runs.
BENCHMARK(BM_Recibo_E_Notificacao)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv);
}
