/*
 * Checks how stored values become the text shown in grid cells, by running
 * Formularios::Formata_Coluna_Ficha on values read back from a real database. init() builds a
 * temporary program with a declaration, an establishment and the list of establishment types, and
 * sets the global year, sheet and current records that the formatter depends on. The table-driven
 * test stores a row, reads it back in grid order and compares the text of the whole row. The
 * remaining tests vary the global state, leave out the type list, remove a code table, or go
 * through the grid's delegate.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/RecordSourceModel.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// The stored form is 14 bare digits and the shown form groups them 2.3.3/4-2. Many expectations
// below compare against this pair, so the two constants must describe the same number.
const QString CNPJ = QStringLiteral("11222333000181");
const QString CNPJ_Exibido = QStringLiteral("11.222.333/0001-81");

// Stands for the key of the test's declaration, or of its establishment.
const QString Declaracao = QStringLiteral("@declaracao");
// Qt Test builds the data table before init() runs for a row, so the real keys do not exist yet
// when the rows are written. These markers hold their place until valorReal() swaps them.
const QString Estabelecimento = QStringLiteral("@estabelecimento");

// Exposes what a grid cell shows through the delegate.
class DelegadoExposto : public DelegadoColunasFicha
{
public:
    using DelegadoColunasFicha::DelegadoColunasFicha;
    // Asks the delegate to fill a style option, as it would before painting, and returns the
    // resulting text. The subclass is needed because initStyleOption() is protected.
    QString texto(const QModelIndex &indice) const
    {
        QStyleOptionViewItem opcao;
        initStyleOption(&opcao, indice);
        return opcao.text;
    }
};

}

class tst_Formata_Coluna : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Passed to the formatter by formata(), which turns an establishment type code into its
    // description with it. It reads the temporary program's database, so it must not outlive
    // programa.
    std::unique_ptr<RecordSourceModel> tipos;
    int declaracao = 0;
    int estabelecimento = 0;

    // Swaps a marker for the key that init() obtained and returns other values untouched. It has
    // to run inside the test, after init(), for the keys to be the current ones.
    QVariant valorReal(const QVariant &v) const
    {
        if (v == QVariant(Declaracao))
            return declaracao;
        if (v == QVariant(Estabelecimento))
            return estabelecimento;
        return v;
    }

    // Stores a row and reads it back, its columns in the grid's order, as the
    // database gives them.
    QList<QVariant> linhaGravada(const QString &tabela, const QStringList &colunas, const QVariantList &valores)
    {
        // One placeholder and one value are added per pass, so they always match in number. The
        // column list is joined separately: colunas must be as long as valores, or the INSERT is
        // refused. Three columns give VALUES (?,?,?).
        QStringList marcas;
        QVariantList reais;
        for (const QVariant &v : valores) {
            marcas << QStringLiteral("?");
            reais << valorReal(v);
        }
        QSqlQuery q(Banco::db());
        const QString insercao = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(tabela, colunas.join(u','), marcas.join(u','));
        // A failed insert ends the whole run instead of failing one row. QVERIFY is no use here,
        // because it leaves the function with a bare return and this one must return a list.
        if (!Banco::Executa(insercao, reais, &q))
            qFatal("%s: %s", qPrintable(insercao), qPrintable(q.lastError().text()));
        // The row is found again by its rowid, so the helper needs no knowledge of which column is
        // the table's own key.
        const QVariant linha = q.lastInsertId();
        QStringList lidas = colunas;
        // In_Declaracao is needed to store the row but is not a grid column, so it is dropped
        // before reading. This shifts the indexes: in TC01, In_Metodo_Ajuste is at position 8 in
        // the list given and is grid column 7. In_Seq_Estabelecimento is not dropped and stays as
        // column 0 of IPI02.
        lidas.removeAll(QStringLiteral("In_Declaracao"));
        QSqlQuery leitura(Banco::db());
        if (!Banco::Executa(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(lidas.join(u','), tabela), {linha},
                            &leitura)
            || !leitura.next())
            qFatal("%s: %s", qPrintable(tabela), qPrintable(leitura.lastError().text()));
        // The values keep the type the driver returns, not the type written in the test, because
        // the formatter has to cope with what a real grid would hand it.
        QList<QVariant> resultado;
        for (int i = 0; i < lidas.size(); ++i)
            resultado << leitura.value(i);
        return resultado;
    }

    // The formatter rewrites its argument in place. Taking valor by value keeps the caller's copy
    // intact and lets tests pass literals directly.
    QString formata(const QString &tag, int coluna, QVariant valor)
    {
        Formularios::Formata_Coluna_Ficha(tag, coluna, valor, tipos.get());
        return valor.toString();
    }

private slots:
    // Runs before each data row as well as before each plain test, so a change made by one test to
    // the globals set here does not reach the next.
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        // The calendar year completes dates stored without one: the IPI01 row stores 0101 and
        // expects 01/01/2010, not 2011.
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        // Sheet 30 is the default that makes the TC01 row show method 1 as PVEx.
        // adjustment_method_by_sheet() replaces it.
        VarPublica::Ficha_Corrente = QStringLiteral("30");
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, In_Retificadora) "
                               "VALUES (?, '0', '0')",
                               {CNPJ}, &q));
        // The key must be taken before q is used again below, since the next insert changes what
        // lastInsertId() returns.
        declaracao = q.lastInsertId().toInt();
        // Clearing comes first because the record is global and may hold values from an earlier
        // test. Clearing after the assignments would wipe them.
        User_Types_Public::Limpa_Declaracao_Corrente();
        User_Types_Public::Declaracao_Corrente.In_Declaracao = declaracao;
        User_Types_Public::Declaracao_Corrente.Nu_CNPJ = CNPJ;
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = QStringLiteral("0");
        // An establishment is stored as the last six digits of its CNPJ. The first eight come from
        // the declaration: 11222333 and 000262 are shown as 11.222.333/0002-62.
        QVERIFY(Banco::Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) "
                               "VALUES (?, '000262')",
                               {declaracao}, &q));
        estabelecimento = q.lastInsertId().toInt();
        User_Types_Public::Limpa_Estabelecimento_Corrente();
        // The number is padded with spaces to 14 characters, unlike the stored one, so the IPI02
        // expectations also show that the padding does not reach the cell.
        User_Types_Public::Estabelecimento_Corrente.Nu_CNPJ_Estabelecimento = QStringLiteral("000262        ");
        tipos = std::make_unique<RecordSourceModel>();
        QVERIFY(tipos->setRecordSource(Banco::db(), "SELECT * FROM CB_TIPO_ESTABELECIMENTO"));
    }

    // The model goes first because it was opened on the database that belongs to the temporary
    // program.
    void cleanup()
    {
        tipos.reset();
        programa.reset();
    }

    // Every column of each record list, on a row stored in its table.
    void stored_rows_data()
    {
        // A row gives the form's Tag, the table, the columns to fill, their values and the
        // expected texts. When In_Declaracao is among the columns, exibidos has one entry fewer.
        // Columns left out at the end are not checked by that row.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("colunas");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QStringList>("exibidos");

        // Dates are stored as eight digits, day first, so 31122019 becomes 31/12/2019. The two
        // codes become names, while the free text passes through.
        QTest::newRow("AIN01")
            << "AIN01" << "PJ_ATIVIDADES_INCENTIVADAS"
            << QStringList{"In_Declaracao", "N", "Co_Beneficio_Fiscal", "Co_Projeto", "No_Natureza_Ato",
                           "Da_Inicio_Vigencia", "Da_Fim_Vigencia"}
            << QVariantList{Declaracao, 1, "1", "2", "Portaria 12", "01012010", "31122019"}
            << QStringList{"1", "Isenção", "Ampliação", "Portaria 12", "01/01/2010", "31/12/2019"};
        QTest::newRow("BE01")
            << "BE01" << "PJ_BENS_EXTERIOR"
            << QStringList{"In_Declaracao", "Nu_Ordem", "Co_Tipo_Bem", "No_Descricao", "Va_AnoAnterior", "Va_AnoCalendario"}
            << QVariantList{Declaracao, 1, "0011", "Apartamento", 1234.5, 1500000}
            << QStringList{"1", "0011", "Apartamento", "1.234,50", "1.500.000,00"};
        QTest::newRow("CE01")
            << "CE01" << "PJ_COMERCIO_ELETRONICO"
            << QStringList{"In_Declaracao", "N", "Co_Pais", "In_Homepage", "In_Servidor_Disposicao"}
            << QVariantList{Declaracao, 1, "023", "1", "2"} << QStringList{"1", "023", "Sim", "Não"};
        // Only 1 and 2 have a wording in these columns, and other answers stay visible as stored.
        // The leader column of LE01 behaves differently: there an answer of 3 gives an empty cell.
        QTest::newRow("CE01: other answers kept")
            << "CE01" << "PJ_COMERCIO_ELETRONICO"
            << QStringList{"In_Declaracao", "N", "Co_Pais", "In_Homepage", "In_Servidor_Disposicao"}
            << QVariantList{Declaracao, 2, "023", "3", "0"} << QStringList{"2", "023", "3", "0"};
        // An NCM code of eight digits is grouped 4.2.2, so 12345678 becomes 1234.56.78. The next
        // two rows cover a blank code, shown empty, and a six-digit one, left without dots.
        QTest::newRow("COM01")
            << "COM01" << "PJ_DETALHAMENTO_EXPORTACOES_CE"
            << QStringList{"In_Declaracao", "N", "Nu_CNPJ_Prod_Vendedor", "Co_NCM", "Valor_Compra", "Valor_Exportado"}
            << QVariantList{Declaracao, 1, CNPJ, "12345678", 100, 0.5}
            << QStringList{"1", CNPJ_Exibido, "1234.56.78", "100,00", "0,50"};
        QTest::newRow("COM01: blank NCM")
            << "COM01" << "PJ_DETALHAMENTO_EXPORTACOES_CE"
            << QStringList{"In_Declaracao", "N", "Nu_CNPJ_Prod_Vendedor", "Co_NCM"}
            << QVariantList{Declaracao, 2, CNPJ, "   "} << QStringList{"2", CNPJ_Exibido, ""};
        QTest::newRow("COM01: short NCM")
            << "COM01" << "PJ_DETALHAMENTO_EXPORTACOES_CE"
            << QStringList{"In_Declaracao", "N", "Nu_CNPJ_Prod_Vendedor", "Co_NCM"}
            << QVariantList{Declaracao, 3, CNPJ, "123456"} << QStringList{"3", CNPJ_Exibido, "123456"};
        QTest::newRow("DEL01")
            << "DEL01" << "PJ_DOACOES_ELEITORAIS"
            << QStringList{"In_Declaracao", "N", "Nu_CNPJ_Beneficiario", "Co_Tipo_Beneficiario", "Co_Forma_Doacao", "Valor"}
            << QVariantList{Declaracao, 1, CNPJ, "02", "03", 2500}
            << QStringList{"1", CNPJ_Exibido, "Comitê financeiro", "Transferência bancária", "2.500,00"};
        // Amounts are rounded to two decimals, so 10.004 is shown as 10,00, and a stored zero is
        // shown as 0,00 rather than left empty. The revenue code keeps its number in front of the
        // name.
        QTest::newRow("DEM01")
            << "DEM01" << "PJ_IR_FONTE"
            << QStringList{"In_Declaracao", "N", "Nu_CNPJ", "No_Fonte_Pagadora", "In_Orgao_Publico", "Co_Receita_IRRF",
                           "Va_Rendimento_Bruto", "Va_IRRF", "Va_CSLLRF", "Va_ContPrev"}
            << QVariantList{Declaracao, 1, CNPJ, "Prefeitura", 1, "1708", 1000, 15, 10.004, 0}
            << QStringList{"1", CNPJ_Exibido, "Prefeitura", "Sim",
                           "1708 - Remuneração de serviços profissionais prestados por pessoa jurídica", "1.000,00", "15,00",
                           "10,00", "0,00"};
        QTest::newRow("DS01")
            << "DS01" << "PJ_DADOS_SUCESSORAS" << QStringList{"In_Declaracao", "N", "Nu_CNPJ_Sucessora"}
            << QVariantList{Declaracao, 1, CNPJ} << QStringList{"1", CNPJ_Exibido};
        // The mask needs exactly 14 characters. This value has 13 and comes back as stored, with
        // no padding or partial mask.
        QTest::newRow("DS01: not 14 characters")
            << "DS01" << "PJ_DADOS_SUCESSORAS" << QStringList{"In_Declaracao", "N", "Nu_CNPJ_Sucessora"}
            << QVariantList{Declaracao, 2, "1122233300018"} << QStringList{"2", "1122233300018"};
        // Counts and amounts differ: quotas are grouped without decimals, 2500000 giving
        // 2.500.000, while the net worth is rounded to two, 1234567.891 giving 1.234.567,89.
        QTest::newRow("FCI01")
            << "FCI01" << "PJ_FUNDOS_CLUBES_INVESTIMENTO"
            << QStringList{"In_Declaracao", "N", "Nu_CNPJ_Fundo", "Nu_Quotista", "Nu_Quotas", "Va_Patrimonio",
                           "Da_Abertura", "Data_Encerramento"}
            << QVariantList{Declaracao, 1, CNPJ, 1500, 2500000, 1234567.891, "01022005", "31122010"}
            << QStringList{"1", CNPJ_Exibido, "1.500", "2.500.000", "1.234.567,89", "01/02/2005", "31/12/2010"};
        // Here the establishment number comes from the row, 000343, and not from the current
        // establishment, 000262. The type description is looked up in the tipos model, and the
        // four-digit dates take the calendar year.
        QTest::newRow("IPI01")
            << "IPI01" << "IPI_ESTABELECIMENTOS"
            << QStringList{"In_Declaracao", "Nu_CNPJ_Estabelecimento", "Co_Tipo_Estabelecimento", "Co_Atividade_Economica",
                           "In_substituto", "In_Substituido", "In_Escrit_Eletronico", "Da_Periodo_Inicial",
                           "Da_Periodo_Final"}
            << QVariantList{Declaracao, "000343", "06", "1052000", 0, 0, "1", "0101", "3112"}
            << QStringList{"11.222.333/0003-43", "06 - Equiparados a Industrial / Importador de produtos de procedência estrangeira",
                           "1052000", "0", "0", "SIM", "01/01/2010", "31/12/2010"};
        QTest::newRow("IPI01: industrial type")
            << "IPI01" << "IPI_ESTABELECIMENTOS"
            << QStringList{"In_Declaracao", "Nu_CNPJ_Estabelecimento", "Co_Tipo_Estabelecimento"}
            << QVariantList{Declaracao, "000424", "01"}
            << QStringList{"11.222.333/0004-24", "01 - Industrial / Estabelecimento industrial em geral"};
        // Column 0 holds a key, yet the cell shows the current establishment's CNPJ. Among the
        // amounts, 1234.567 rounds to 1.234,57, and a null gives an empty cell where a zero gives
        // 0,00.
        QTest::newRow("IPI02")
            << "IPI02" << "IPI_APURACAO_SALDO"
            << QStringList{"In_Seq_Estabelecimento", "In_Mes", "In_Periodo", "Linha_01", "Linha_02", "Linha_03",
                           "Linha_04", "In_Credor_Devedor"}
            << QVariantList{Estabelecimento, "03", "01", 10.5, 0, 1234.567, QVariant(), "2"}
            << QStringList{"11.222.333/0002-62", "MAR", "1º Decêndio", "10,50", "0,00", "1.234,57", "", "Devedor"};
        // Percentages have two decimals followed by two spaces and the sign, so 25.5 becomes
        // "25,50  %". Negative amounts keep a leading minus.
        QTest::newRow("LE01")
            << "LE01" << "LE_LUCROS_EXTERIOR"
            << QStringList{"In_Declaracao", "No_Empresa", "In_Tipo_Empresa", "Co_Pais", "In_Empresa_Lider",
                           "Va_Participacao", "Va_Ativo_Total", "Va_Patrimonio_Liquido", "Va_Lucros_Disponibilizados",
                           "Va_IR_Fonte", "Va_Lucro_Liquido_Per_Base"}
            << QVariantList{Declaracao, "Filial Lisboa", "1", "607", "1", 25.5, 1000, 2000, 300, 45, -120}
            << QStringList{"Filial Lisboa", "1", "607", "Sim", "25,50  %", "1.000,00", "2.000,00", "300,00", "45,00",
                           "-120,00"};
        QTest::newRow("LE01: other leader answer is empty")
            << "LE01" << "LE_LUCROS_EXTERIOR"
            << QStringList{"In_Declaracao", "No_Empresa", "In_Tipo_Empresa", "Co_Pais", "In_Empresa_Lider"}
            << QVariantList{Declaracao, "Filial", "1", "607", "3"} << QStringList{"Filial", "1", "607", ""};
        QTest::newRow("PC01")
            << "PC01" << "PJ_PARTICIPACOES_CONSORCIOS"
            << QStringList{"In_Declaracao", "N", "Nu_CNPJ_Consorcio", "In_Condicao_Declarante", "Va_Receita_Consorcio",
                           "Nu_CNPJ_Empresa_Lider"}
            << QVariantList{Declaracao, 1, CNPJ, "1", 5000, "11444777000161"}
            << QStringList{"1", CNPJ_Exibido, "Líder do consórcio", "5.000,00", "11.444.777/0001-61"};
        // The country is shown by name on this form, while CE01, LE01 and PR01 show the same kind
        // of column as its code. The Tag decides, not the column's name.
        QTest::newRow("PP01")
            << "PP01" << "PJ_COLIGADAS_CONTROLADAS"
            << QStringList{"In_Declaracao", "N", "Co_Pais", "Nu_CNPJ", "No_Empresarial", "Va_Total",
                           "Va_Percentual_Total", "Va_Percentual_Votante", "Va_Result_Patrimonial"}
            << QVariantList{Declaracao, 1, "023", CNPJ, "Beta AG", 1500.25, 100, 33.333, -250}
            << QStringList{"1", "ALEMANHA", CNPJ_Exibido, "Beta AG", "1.500,25", "100,00  %", "33,33  %", "-250,00"};
        QTest::newRow("PR01")
            << "PR01" << "PJ_RENDIMENTOS_RECEBIDOS_SERVICOS"
            << QStringList{"In_Declaracao", "N", "Co_Pais", "Va_Servicos_Com_Transferencia", "Va_Juros"}
            << QVariantList{Declaracao, 1, "023", 10, 20.5} << QStringList{"1", "023", "10,00", "20,50"};
        QTest::newRow("PR02")
            << "PR02" << "PJ_PAGAMENTOS_SERVICOS"
            << QStringList{"In_Declaracao", "N", "Co_Pais", "Va_Servicos_Com_Transferencia", "Va_Dividendos_Juridica"}
            << QVariantList{Declaracao, 1, "023", 0, 7} << QStringList{"1", "023", "0,00", "7,00"};
        // Rounding can carry into a new group of digits: 99999.999 becomes 100.000,00.
        QTest::newRow("RO01")
            << "RO01" << "PJ_ROYALTIES_RECEBIDOS_PAGOS"
            << QStringList{"In_Declaracao", "N", "Co_Pais", "Va_Direitos_Marcas", "Va_Know_How"}
            << QVariantList{Declaracao, 1, "023", 99999.999, 1} << QStringList{"1", "023", "100.000,00", "1,00"};
        QTest::newRow("RPEXT01")
            << "RPEXT01" << "PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES"
            << QStringList{"In_Declaracao", "N", "Co_Pais", "Co_Forma_Receb_Pag", "Co_Natureza_Operacao", "Va_Total_Periodo"}
            << QVariantList{Declaracao, 1, "023", "2", "10002", 100}
            << QStringList{"1", "ALEMANHA", "Por meio de instituição financeira no exterior", "Lucros e dividendos", "100"};
        // The length selects the mask: 11 digits are shown as a CPF, 123.456.789-09, and 14 as a
        // CNPJ. The two percentages stay plain on this form, unlike those of PP01.
        QTest::newRow("SO01: CPF")
            << "SO01" << "PJ_DIRIGENTES_SOCIOS_TITULAR"
            << QStringList{"In_Declaracao", "N", "Nu_CPF_CNPJ", "No_Nome_Empresarial", "In_Qualificacao_Socio", "Co_Pais",
                           "Va_Percentual_Total", "Va_Percentual_Votante", "Nu_CPF_Representante", "In_Qualificacao_Repre"}
            << QVariantList{Declaracao, 1, "12345678909", "João", "01", "105", 50, 50, "98765432100", "1"}
            << QStringList{"1", "123.456.789-09", "João", "Sócio ou acionista pessoa física residente no Brasil",
                           "BRASIL", "50", "50", "987.654.321-00", "Procurador"};
        QTest::newRow("SO01: CNPJ")
            << "SO01" << "PJ_DIRIGENTES_SOCIOS_TITULAR"
            << QStringList{"In_Declaracao", "N", "Nu_CPF_CNPJ", "No_Nome_Empresarial", "In_Qualificacao_Socio",
                           "Co_Pais", "Va_Percentual_Total", "Va_Percentual_Votante", "Nu_CPF_Representante"}
            << QVariantList{Declaracao, 2, CNPJ, "Holding", "03", "105", 50, 50, "9876543210"}
            << QStringList{"2", CNPJ_Exibido, "Holding", "Sócio ou acionista pessoa jurídica domiciliada no Brasil",
                           "BRASIL", "50", "50", "9876543210"};
        // Twelve digits fit neither a CPF nor a CNPJ, so no mask is applied.
        QTest::newRow("SO01: 12 digits")
            << "SO01" << "PJ_DIRIGENTES_SOCIOS_TITULAR" << QStringList{"In_Declaracao", "N", "Nu_CPF_CNPJ"}
            << QVariantList{Declaracao, 3, "123456789012"} << QStringList{"3", "123456789012"};
        // The table is the same as for SO01, but the country is column 1 here and column 4 there.
        // An index has a meaning only together with its Tag.
        QTest::newRow("SO02")
            << "SO02" << "PJ_DIRIGENTES_SOCIOS_TITULAR"
            << QStringList{"In_Declaracao", "N", "Co_Pais", "Nu_CPF_CNPJ", "No_Nome_Empresarial", "In_Qualificacao_Socio"}
            << QVariantList{Declaracao, 1, "105", "12345678909", "João", "01"}
            << QStringList{"1", "BRASIL", "123.456.789-09", "João", "Sócio ou acionista pessoa física residente no Brasil"};
        QTest::newRow("SO03: CNPJ unchanged")
            << "SO03" << "PJ_DIRIGENTES_SOCIOS_TITULAR"
            << QStringList{"In_Declaracao", "N", "Nu_CPF_CNPJ", "No_Nome_Empresarial", "In_Qualificacao_Socio"}
            << QVariantList{Declaracao, 1, CNPJ, "Maria", "02"}
            << QStringList{"1", CNPJ, "Maria", "Titular de empresa individual residente no Brasil"};
        // An operation code of 00000 is shown as an empty cell, while the next row's 10101 is
        // kept. The method name PVEx relies on the sheet set in init().
        QTest::newRow("TC01")
            << "TC01" << "TC_ENTRADAS_SAIDAS_EXTERIOR"
            << QStringList{"In_Declaracao", "Nu_Ordem", "No_Descricao", "Va_Total", "Va_Juros", "Co_Produto_NCM",
                           "Co_Natureza_CNC", "In_Op_Sujeita_Ajuste", "In_Metodo_Ajuste", "Va_Ajuste",
                           "Qt_Remetentes_Destinatarios"}
            << QVariantList{Declaracao, 1, "Soja", 1000, 2.5, "12019000", "00000", 1, "1", 50, 1234}
            << QStringList{"1", "Soja", "1.000,00", "2,50", "1201.90.00", "", "SIM", "PVEx", "50,00", "1.234"};
        QTest::newRow("TC01: code of operation kept")
            << "TC01" << "TC_ENTRADAS_SAIDAS_EXTERIOR"
            << QStringList{"In_Declaracao", "Nu_Ordem", "No_Descricao", "Va_Total", "Va_Juros", "Co_Produto_NCM",
                           "Co_Natureza_CNC", "In_Op_Sujeita_Ajuste"}
            << QVariantList{Declaracao, 2, "Serviço", 1, 0, "", "10101", 0}
            << QStringList{"2", "Serviço", "1,00", "0,00", "", "10101", "NÃO"};
        // Without In_Declaracao the establishment is column 0. Its six digits 000181 follow the
        // declaration's 11222333, which gives exactly CNPJ_Exibido.
        QTest::newRow("RECB01")
            << "RECB01" << "PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA"
            << QStringList{"In_Declaracao", "Nu_CNPJ_Estabelecimento", "Va_Receita_Bruta", "Co_CNAE"}
            << QVariantList{Declaracao, "000181", 1500000.5, "1052000"}
            << QStringList{CNPJ_Exibido, "1.500.000,50", "Fabricação de laticínios"};
        // An unknown activity code empties the cell, whereas an unknown establishment type stays
        // as its code in establishment_type_needs_the_forms_list().
        QTest::newRow("RECB01: code missing from its table")
            << "RECB01" << "PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA"
            << QStringList{"In_Declaracao", "Nu_CNPJ_Estabelecimento", "Va_Receita_Bruta", "Co_CNAE"}
            << QVariantList{Declaracao, "000262", 0, "9999999"} << QStringList{"11.222.333/0002-62", "0,00", ""};
        QTest::newRow("VC01")
            << "VC01" << "PJ_VENDAS_CE" << QStringList{"In_Declaracao", "N", "Nu_CNPJ_CE", "Co_NCM", "Va_Venda"}
            << QVariantList{Declaracao, 1, CNPJ, "84713012", 10} << QStringList{"1", CNPJ_Exibido, "8471.30.12", "10,00"};
        QTest::newRow("an empty amount stays empty")
            << "VC01" << "PJ_VENDAS_CE" << QStringList{"In_Declaracao", "N", "Nu_CNPJ_CE", "Co_NCM", "Va_Venda"}
            << QVariantList{Declaracao, 2, CNPJ, "", QVariant()} << QStringList{"2", CNPJ_Exibido, "", ""};
        // Left by another program: shown as stored, never as a figure of its own.
        QTest::newRow("an amount beyond any amount")
            << "VC01" << "PJ_VENDAS_CE" << QStringList{"In_Declaracao", "N", "Nu_CNPJ_CE", "Co_NCM", "Va_Venda"}
            << QVariantList{Declaracao, 4, CNPJ, "84713012", 1e15}
            << QStringList{"4", CNPJ_Exibido, "8471.30.12", "1000000000000000"};
        // With a comma, 1,234 could be read as a little over one or as more than a thousand, so
        // the text is shown as it stands.
        QTest::newRow("an amount stored as a grouped text")
            << "VC01" << "PJ_VENDAS_CE" << QStringList{"In_Declaracao", "N", "Nu_CNPJ_CE", "Co_NCM", "Va_Venda"}
            << QVariantList{Declaracao, 5, CNPJ, "84713012", QStringLiteral("1,234")}
            << QStringList{"5", CNPJ_Exibido, "8471.30.12", "1,234"};
        // The surrounding spaces do not keep this value from being shown as an amount.
        QTest::newRow("an amount stored as a text in C notation")
            << "VC01" << "PJ_VENDAS_CE" << QStringList{"In_Declaracao", "N", "Nu_CNPJ_CE", "Co_NCM", "Va_Venda"}
            << QVariantList{Declaracao, 6, CNPJ, "84713012", QStringLiteral(" 1234.5 ")}
            << QStringList{"6", CNPJ_Exibido, "8471.30.12", "1.234,50"};
        // A Tag the formatter does not know changes nothing: the same kinds of value that VC01
        // masks and groups appear here as stored.
        QTest::newRow("a Tag outside the table")
            << "XX01" << "PJ_VENDAS_CE" << QStringList{"In_Declaracao", "N", "Nu_CNPJ_CE", "Co_NCM", "Va_Venda"}
            << QVariantList{Declaracao, 3, CNPJ, "84713012", 10} << QStringList{"3", CNPJ, "84713012", "10"};
    }
    void stored_rows()
    {
        QFETCH(QString, tag);
        QFETCH(QString, tabela);
        QFETCH(QStringList, colunas);
        QFETCH(QVariantList, valores);
        QFETCH(QStringList, exibidos);
        // The row is stored and read at this point, not in the data function, because the markers
        // need the keys from init().
        const QList<QVariant> linha = linhaGravada(tabela, colunas, valores);
        QStringList obtidos;
        for (int coluna = 0; coluna < linha.size(); ++coluna)
            obtidos << formata(tag, coluna, linha[coluna]);
        // Comparing whole lists also catches a missing or extra column, not just a wrong text.
        QCOMPARE(obtidos, exibidos);
    }

    // The method's name depends on the direction of the open sheet.
    void adjustment_method_by_sheet_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("exibido");
        // The same code 1 gives PVEx on sheet 30 and PIC on sheet 32. Sheet 31 has no method names
        // and keeps the code, while a code missing on a sheet that has them, such as 9, gives an
        // empty cell.
        QTest::newRow("exports") << "30" << "1" << "PVEx";
        QTest::newRow("imports") << "32" << "1" << "PIC";
        QTest::newRow("another sheet") << "31" << "1" << "1";
        QTest::newRow("empty") << "30" << "" << "";
        QTest::newRow("missing method") << "32" << "9" << "";
    }
    void adjustment_method_by_sheet()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, valor);
        QFETCH(QString, exibido);
        // Overrides the sheet set by init(), and must come before the call to formata(), which
        // reads no sheet from its arguments.
        VarPublica::Ficha_Corrente = ficha;
        // No row is stored, since the formatter needs just the Tag, the index and the value.
        // Column 7 of TC01 is In_Metodo_Ajuste.
        QCOMPARE(formata("TC01", 7, valor), exibido);
    }

    // Sheet 20 shows the current establishment, whatever key its row holds.
    void current_establishment_on_every_row()
    {
        QCOMPARE(formata("IPI02", 0, 1), QStringLiteral("11.222.333/0002-62"));
        QCOMPARE(formata("IPI02", 0, 77), QStringLiteral("11.222.333/0002-62"));
        // With a blank establishment number only the declaration's eight digits remain. That is
        // too short for the CNPJ mask, so they are shown bare.
        User_Types_Public::Estabelecimento_Corrente.Nu_CNPJ_Estabelecimento = QStringLiteral("      ");
        QCOMPARE(formata("IPI02", 0, 1), QStringLiteral("11222333"));
    }

    void establishment_type_needs_the_forms_list()
    {
        QVariant valor = QStringLiteral("06");
        // Calls the formatter directly because formata() would pass the type list. Without that
        // argument the type cannot be described and 06 stays as it is.
        Formularios::Formata_Coluna_Ficha(QStringLiteral("IPI01"), 1, valor);
        QCOMPARE(valor.toString(), QStringLiteral("06"));
        // With the list present, a type it does not contain is also kept as its code.
        QCOMPARE(formata("IPI01", 1, QStringLiteral("77")), QStringLiteral("77"));
    }

    // A database that cannot give a name leaves the cell as stored and is
    // reported once, after the painting, not once per cell.
    void unreadable_code_table()
    {
        // Created before the failure so that the report is collected in pedidos, where the test
        // can count it.
        ScriptedResponder respostas;
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec("DROP TABLE CB_PAIS"));
        QCOMPARE(formata("PP01", 1, QStringLiteral("023")), QStringLiteral("023"));
        QCOMPARE(formata("PP01", 1, QStringLiteral("105")), QStringLiteral("105"));
        QVERIFY(respostas.pedidos.isEmpty());
        // The report waits in the event loop, so it arrives when events are processed. Two cells
        // failed above, yet a single request is expected.
        QCoreApplication::processEvents();
        QCOMPARE(respostas.pedidos.size(), 1);
        QVERIFY(respostas.pedidos[0].texto.contains(QStringLiteral("CB_PAIS")));
    }

    // A grid shows each column through the delegate of its form's Tag.
    void grid_delegate()
    {
        // Nu_Quotista and Nu_Quotas are not given values, and the returned list is ignored because
        // the test reads the row through a model instead.
        linhaGravada("PJ_FUNDOS_CLUBES_INVESTIMENTO", {"In_Declaracao", "N", "Nu_CNPJ_Fundo", "Va_Patrimonio"},
                     {Declaracao, 1, CNPJ, 1234.5});
        RecordSourceModel lista;
        // The SELECT must list the columns in FCI01's grid order, as the delegate formats by
        // position: the CNPJ has to be column 1 and the net worth column 4.
        QVERIFY(lista.setRecordSource(Banco::db(),
                                      "SELECT N, Nu_CNPJ_Fundo, Nu_Quotista, Nu_Quotas, Va_Patrimonio FROM "
                                      "PJ_FUNDOS_CLUBES_INVESTIMENTO"));
        DelegadoExposto delegado(QStringLiteral("FCI01"), nullptr);
        QCOMPARE(delegado.texto(lista.index(0, 1)), CNPJ_Exibido);
        QCOMPARE(delegado.texto(lista.index(0, 4)), QStringLiteral("1.234,50"));
    }
};

// Supplies main() with an application object, which the event loop used above requires. The moc
// output is included after it because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_MAIN(tst_Formata_Coluna)
#include "tst_Formata_Coluna.moc"
