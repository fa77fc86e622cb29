// A whole declaration printed with every record list full and filled: the
// largest declaration of the benchmarks (Declaracao_Maxima.h) whose list rows
// carry codes to look up, names to wrap, numbers and amounts. First laid out
// on the recording surface, as the print run does; then the document painted
// to a PDF file, apart.
#include "Benchmark_Principal.h"
#include "TestSupport.h"
#include "Declaracao_Maxima.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/VarPublica.h"
#include "platform/PrintOutput.h"
#include "platform/PrintSurface.h"
#include "printing/F_ImprimirDeclaracao.h"

#include <QApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 109 characters, bound to :nome in the statements that fill a name or a description, so that
// those rows have text to wrap.
const QString Nome_Longo = QStringLiteral("Companhia Industrial e Comercial de Produtos Alimentícios do Vale do "
                                          "Paraíba Sociedade Anônima em Recuperação");

// Every list row filled as a user would fill it.
void Preenche_Listas(int chave)
{
    // Each entry is an UPDATE without its WHERE, which the loop below appends; an entry that
    // brought its own would no longer parse. The statements fill rows that already exist and add
    // none, so a list without rows stays empty and raises no error. Many amounts are computed from
    // a column of the row, so that they differ down the list: in PJ_BENS_EXTERIOR a Nu_Ordem of 3
    // gives 3000 for the year before and 3300 for the calendar year. Adjacent literals join into
    // one statement, so the comma between entries is what separates them.
    const QStringList alteracoes = {
        "UPDATE PJ_ATIVIDADES_INCENTIVADAS SET Co_Beneficio_Fiscal = '1', Co_Projeto = '1', "
        "No_Natureza_Ato = 'Portaria 123/2009', Da_Inicio_Vigencia = '01012009', Da_Fim_Vigencia = '31122015'",
        "UPDATE PJ_COMERCIO_ELETRONICO SET No_Pais = 'ALBANIA', In_Homepage = '1', In_Servidor_Disposicao = '0'",
        "UPDATE PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES SET Co_Pais = '017', Co_Forma_Receb_Pag = '1', "
        "Co_Natureza_Operacao = '10001', Va_Total_Periodo = N * 1234.56",
        "UPDATE PJ_DOACOES_ELEITORAIS SET Nu_CNPJ_Beneficiario = '11222333000181', Co_Tipo_Beneficiario = '01', "
        "Co_Forma_Doacao = '01', Valor = N * 100.01",
        "UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET Nu_CPF_CNPJ = '12345678909', No_Nome_Empresarial = :nome, "
        "Co_Pais = '017', In_PF_PJ = '2', In_Qualificacao_Socio = '01', Va_Percentual_Total = 0.1, "
        "Va_Percentual_Votante = 0.1, Nu_CPF_Representante = '12345678909', In_Qualificacao_Repre = '05', "
        "Va_Trabalho = N * 10, Va_Lucro = N * 20, Va_Juros_Capital = N * 30, Va_Rendimentos = N * 40, "
        "Va_IR_Retido_Fonte = N * 5",
        "UPDATE PJ_COLIGADAS_CONTROLADAS SET Nu_CNPJ = '11222333000181', No_Empresarial = :nome, Co_Pais = '017', "
        "Va_Total = N * 1000, Va_Percentual_Total = 10, Va_Percentual_Votante = 20, Va_Result_Patrimonial = N * 3.3",
        "UPDATE PJ_FUNDOS_CLUBES_INVESTIMENTO SET Nu_CNPJ_Fundo = '11222333000181', Nu_Quotista = N, Nu_Quotas = N * 100, "
        "Va_Patrimonio = N * 5000, Da_Abertura = '01022005', Data_Encerramento = '31122010'",
        "UPDATE PJ_DADOS_SUCESSORAS SET Nu_CNPJ_Sucessora = '11222333000181', No_Empresarial = :nome, "
        "Va_Percentual_Patrimonio_Liquido = 0.1",
        "UPDATE PJ_ROYALTIES_RECEBIDOS_PAGOS SET No_Pais = 'ALBANIA', Va_Direitos_Rel_Software = N, "
        "Va_Direitos_Exc_Software = N, Va_Direitos_Marcas = N, Va_Direitos_Patentes = N, Va_Know_How = N, "
        "Va_Franquias = N, Va_Direitos_Cultivares = N",
        "UPDATE PJ_RENDIMENTOS_RECEBIDOS_SERVICOS SET No_Pais = 'ALBANIA', Va_Servicos_Com_Transferencia = N, "
        "Va_Servicos_Sem_Transferencia_Brasil = N, Va_Servicos_Sem_Transferencia_Exterior = N, Va_Juros = N, "
        "Va_Demais_Juros = N, Va_Dividendos = N",
        "UPDATE PJ_PAGAMENTOS_SERVICOS SET No_Pais = 'ALBANIA', Va_Servicos_Com_Transferencia = N, "
        "Va_Servicos_Sem_Transferencia_Brasil = N, Va_Servicos_Sem_Transferencia_Exterior = N, "
        "Va_Juros_Pagos_Fisica = N, Va_Juros_Pagos_Juridica = N, Va_Demais_Juros = N, Va_Dividendos_Fisica = N, "
        "Va_Dividendos_Juridica = N",
        "UPDATE PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA SET Nu_CNPJ_Estabelecimento = printf('%06d', N), "
        "Va_Receita_Bruta = N * 999.99, Co_CNAE = '0000000'",
        "UPDATE PJ_VENDAS_CE SET Nu_CNPJ_CE = '11222333000181', Co_NCM = '01012100', Va_Venda = N * 77.7",
        "UPDATE PJ_DETALHAMENTO_EXPORTACOES_CE SET Nu_CNPJ_Prod_Vendedor = '11222333000181', Co_NCM = '01012100', "
        "Valor_Compra = N * 10, Valor_Exportado = N * 11",
        "UPDATE PJ_IR_FONTE SET Nu_CNPJ = '11222333000181', No_Fonte_Pagadora = :nome, In_Orgao_Publico = 1, "
        "Co_Receita_IRRF = '0916', Va_Rendimento_Bruto = N * 100, Va_IRRF = N * 1.5, Va_CSLLRF = N, Va_ContPrev = N * 11",
        "UPDATE PJ_BENS_EXTERIOR SET Co_Tipo_Bem = '0101', No_Pais = 'ALBANIA', No_Descricao = :nome, "
        "Va_AnoAnterior = Nu_Ordem * 1000, Va_AnoCalendario = Nu_Ordem * 1100",
    };
    for (const QString &sql : alteracoes) {
        QSqlQuery q(Banco::db());
        // Limits the change to the rows of this declaration. The leading space keeps WHERE apart
        // from the last value of the statement.
        q.prepare(sql + QStringLiteral(" WHERE In_Declaracao = :declaracao"));
        if (sql.contains(u":nome"))
            q.bindValue(QStringLiteral(":nome"), Nome_Longo);
        q.bindValue(QStringLiteral(":declaracao"), chave);
        // A statement that fails ends the process with the database's message, so that no time is
        // taken on a declaration with a list left unfilled.
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }
}

// Builds and fills the declaration on the first call and keeps its key for the rest of the
// process. Both benchmarks call it, so either may run alone or first, and the second to run finds
// the work done. The key belongs to the database opened in main, which must therefore stay the
// same one for the whole run.
int Declaracao_Preenchida()
{
    static int chave = 0;
    if (chave == 0) {
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        chave = Declaracao_Maxima_Bm::Declaracao_Maxima();
        Preenche_Listas(chave);
    }
    return chave;
}

// Runs one complete print of the declaration and returns the first document sent, or a
// default-built one when nothing was sent. The request goes through shared variables, set here on
// every call, the cancellation flag among them.
PrintSurface::Document Imprime(int chave)
{
    F_ImprimirDeclaracao::Cancelamento_Solicitado = 0;
    VarPublica::Declaracoes_Impressao = {chave};
    VarPublica::Impressao_Completa = true;
    VarPublica::Impressao_Ficha_Corrente = false;
    F_ImprimirDeclaracao::Imprime_Declaracoes();
    const QList<PrintSurface::Document> enviados = PrintSurface::takeSent();
    return enviados.isEmpty() ? PrintSurface::Document() : enviados.first();
}

// Times the print run with its reading of the filled lists. The declaration is obtained before the
// loop, so that building and filling it do not count, and nothing is painted here.
void BM_Imprime_Listas_Preenchidas(benchmark::State &estado)
{
    const int chave = Declaracao_Preenchida();
    qsizetype paginas = 0;
    for (auto _ : estado)
        paginas = Imprime(chave).pagesToSend().size();
    estado.counters["paginas"] = double(paginas);
}
BENCHMARK(BM_Imprime_Listas_Preenchidas)->Unit(benchmark::kMillisecond);

void BM_Pinta_Declaracao_Em_PDF(benchmark::State &estado)
{
    // Laid out once, outside the loop, so that the rounds time the painting alone, each on the
    // same document.
    const PrintSurface::Document documento = Imprime(Declaracao_Preenchida());
    // Deleted with its contents when the function returns, so the file's size has to be read
    // before then. Every round sends to the same path in it.
    QTemporaryDir pasta;
    const PrintSurface::Destination destino{PrintSurface::Destination::Kind::File, pasta.filePath(QStringLiteral("bm.pdf"))};
    for (auto _ : estado)
        PrintOutput::send(documento, destino);
    estado.counters["paginas"] = double(documento.pagesToSend().size());
    estado.counters["bytes"] = double(QFileInfo(destino.name).size());
}
BENCHMARK(BM_Pinta_Declaracao_Em_PDF)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    // Declared outside the call because both lambdas capture it by reference: .antes creates it
    // and .depois releases it, so the one database serves both benchmarks and the key they share.
    std::unique_ptr<ProgramaTemporario> programa;
    // A QApplication, although the laying out alone runs under a QCoreApplication elsewhere:
    // painting text to a PDF needs Qt's fonts, which a core application does not provide.
    return Benchmark_Principal::Executa<QApplication>(argc, argv, {
        .antes = [&] {
            programa = std::make_unique<ProgramaTemporario>();
            programa->abre();
            VarPublica::Ano_Calendario = QStringLiteral("2010");
            VarPublica::Ano_Exercicio = QStringLiteral("2011");
        },
        .depois = [&] { programa.reset(); },
    });
}
