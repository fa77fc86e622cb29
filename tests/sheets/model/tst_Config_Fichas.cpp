/*
 * Builds a fixture database once, then lays out sheets through Config_Fichas and compares the
 * globals left in VarPublica and User_Types_Public with expected values. A typical case sets
 * answers on Declaracao_Corrente, calls Monta, and then reads the built rows by item through Linha
 * and Campo. That order matters: a build applies the answers it finds, so an answer changed later
 * shows up at the next build. The cases share those globals and one database connection, so init
 * puts the declaration and the open sheet back to a known state before each of them. The scope
 * cases compare whole snapshots from Estado_Linhas instead of single fields.
 */
#include "Dicionario_Teste.h"
#include "Ficha_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/TransactionScope.h"
#include "sheets/model/Config_Fichas.h"
#include "sheets/model/Config_Grid.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

using namespace Config_Fichas;

namespace {

using Lista_Linhas = QList<int>;

// A line list without rows holds the single entry -1 instead of being empty. Row 0 is a valid row,
// so it could not serve as the mark.
const QList<int> Vazia = {-1};

// The lines of the fixture's sheets are read by item: the row that carries it.
int Linha(int item)
{
    // An item past the end of the index gives -1, but a gap inside the index holds 0. In 37C item
    // 50 does not exist and still reads as row 0, so a result of 0 does not prove that the item is
    // there.
    return VarPublica::Linha_Por_Item.value(item, -1);
}

// Reads the line definition, not the value matrix. The row is used unchecked, so pass an item that
// the last built sheet carries; one past the index would give row -1.
QString Campo(int item, int coluna)
{
    return VarPublica::Linhas_Ficha[Linha(item)][coluna];
}

// Lays out and reads a sheet as the sheet build does.
Colunas_Periodo Monta(const QString &ficha, int apresentacao = 1)
{
    // Loading the definition again also restores its column count, which the column layout
    // overwrites. Sheet 14A has 5 columns in the dictionary and 3 once two quarters are laid out.
    Carrega_Dicionario_Ficha(ficha);
    // A list sheet such as 23 has no period kind and stops the build here. The lines and the
    // matrix then still belong to the sheet built before.
    if (!Define_Periodo_Ficha(ficha))
        return {};
    // Uses the period kind that Define_Periodo_Ficha has just stored. Because the sheet code is
    // passed, the grid hook Aplica_Colunas_Grade is not called.
    const Colunas_Periodo colunas = Monta_Colunas_Periodo(VarPublica::Tipo_Periodo, ficha);
    // The lines come last because the width of a matrix row follows the column count set by the
    // layout: 04A by quarter has 9 columns, so its rows get 10 cells, indexes 0 to 9.
    Carrega_Linhas_Ficha(apresentacao, ficha);
    return colunas;
}

// Everything a read of a sheet's lines leaves in memory, a row a text.
QStringList Estado_Linhas()
{
    // Two builds compare equal only when the definitions, the matrix, the line lists, the item
    // index and the first focus row all match. Anything new that a read of the lines fills must be
    // added here, or the scope cases will not notice a difference in it.
    QStringList estado;
    for (const auto &l : VarPublica::Linhas_Ficha)
        estado << QStringList(l.begin(), l.end()).join(u'|');
    for (const QStringList &celulas : VarPublica::Matriz_Valores)
        estado << celulas.join(u'|');
    auto numeros = [](const QList<int> &lista) {
        QStringList textos;
        for (int n : lista)
            textos << QString::number(n);
        return textos.join(u',');
    };
    // Walks six kinds of list for the three value columns by casting 0 to 5 to Lista. A kind added
    // after the sixth needs a higher limit.
    for (int lista = 0; lista < 6; ++lista)
        for (int k = 1; k <= 3; ++k)
            estado << numeros(Linhas_Lista(static_cast<Lista>(lista), k));
    estado << numeros(VarPublica::Linha_Por_Item);
    // The focus row belongs to the snapshot because the declaration can move it: in 04A it goes
    // from 1 to 0 in a special situation.
    estado << QString::number(User_Types_Public::Definicao_Ficha.Nu_Pri_Lin_Foco_col1);
    return estado;
}

// The answer of the open declaration that a case changes.
QString &Resposta(const QString &campo)
{
    // Works on the global declaration and hands out a reference into it, so assigning to the
    // result changes what the next build reads.
    tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    if (campo == u"In_Forma_Apuracao")
        return d.In_Forma_Apuracao;
    if (campo == u"In_Situacao_Declaracao")
        return d.In_Situacao_Declaracao;
    if (campo == u"In_Qualificacao_PJ")
        return d.In_Qualificacao_PJ;
    if (campo == u"In_Refis")
        return d.In_Refis;
    // Any name not tested above ends here, so a misspelt field in a data row would silently change
    // the months mask.
    return d.In_Meses_Periodo;
}

// A column whose title is unset gets a placeholder, which keeps it apart from a column whose title
// is set to a blank, as in sheet 38.
QStringList Titulos(const Colunas_Periodo &layout)
{
    QStringList titulos;
    for (const Coluna_Grade &c : layout.colunas)
        titulos << c.titulo.value_or(QStringLiteral("(do formulário)"));
    return titulos;
}

}

// Qt Test runs the private slots as cases, and a slot ending in _data supplies the rows for the
// slot of the same name. init runs again for every data row. The temporary folder is a member so
// that the database file outlives all the cases.
class tst_Config_Fichas : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;

private slots:
    void initTestCase()
    {
        // Nothing may depend on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QString erro;
        const QString banco = pasta.filePath(QStringLiteral("fixture.db"));
        // The failure text from the fixture build is shown through erro, since a bare check would
        // only say that the build returned false.
        QVERIFY2(Dicionario_Teste::Monta_Banco(Dicionario_Teste::Pasta_Fixture(), banco, &erro), qPrintable(erro));
        QVERIFY(Banco::Conecta(banco));
        // Needs the open connection. It also fills the mask and symbol tables, which is why a
        // later case calls it again to undo its changes to them.
        Ficha_Teste::Carrega_Dicionario();
        // Fourteen names, with the real months at 1 to 12. Index 0 is December and index 13 is
        // January, so the month before or after any real month can be looked up without a range
        // check.
        const QStringList meses = {"Dezembro", "Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                                   "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro", "Janeiro"};
        // Names shorter than nine characters are padded on the left: "Maio" gets five blanks. The
        // column titles expected for sheet 11 have no padding, so the layout has to strip it.
        for (int m = 0; m < 14; ++m)
            VarPublica::Nomes_Meses[m] = meses[m].rightJustified(9);
    }

    // Closes the database before the temporary folder is destroyed with the test object, so the
    // file is no longer held open when the folder is removed.
    void cleanupTestCase() { Banco::Fecha_Banco_Dados(); }

    void init()
    {
        // A case may change any answer without putting it back, because this call gives the next
        // case, or the next data row, the basic declaration again.
        Ficha_Teste::Declaracao_Basica();
        Ficha_Teste::Sem_Ficha_Aberta();
        // Replaces whatever hook the last case installed. One case installs a lambda that refers
        // to a local list, and calling that after the case had ended would write to a dead object.
        Aplica_Colunas_Grade = [](const Colunas_Periodo &) {};
    }

    // ---- The definition ----------------------------------------------------

    void the_definition_is_the_sheets_dictionary_row()
    {
        // Created before the load so that a message raised during it is captured. The final check
        // relies on this to show that a known sheet raises none.
        ScriptedResponder respostas;
        Carrega_Dicionario_Ficha("37C");
        const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
        QCOMPARE(d.Nu_Ficha, QString("37C"));
        QCOMPARE(d.In_Mensal_Trimestral_Anual, QString("A"));
        QCOMPARE(d.No_Pasta, QString("Informações"));
        // This is the dictionary's own column count, as no layout has run yet.
        QCOMPARE(d.Nu_Max_Colunas, short(3));
        QCOMPARE(d.Nu_Max_Linhas, short(6));
        QCOMPARE(d.Nu_Pri_Lin_Foco_col1, short(1));
        QCOMPARE(d.Nu_Ult_Lin_Util_col2, short(5));
        QCOMPARE(d.Nu_Ult_Lin_Util_col3, short(0));
        // The 22 leading blanks must survive the load. Headings are split at position 22, so
        // trimming them would move "Saldo Final" into the part that captions the value columns.
        QCOMPARE(d.Ds_Cabec_Col2, QString(22, u' ') + "Saldo Final");
        QCOMPARE(d.No_Tabela, QString("PJ_BALANCO_PATRIMONIAL_PASSIVO"));
        QCOMPARE(d.Nu_Qtd_Colunas, short(2));
        QVERIFY(respostas.pedidos.isEmpty());
    }

    // The callers go on with a definition, the first row's; the broken data
    // is reported once a run.
    void an_unknown_sheet_gets_the_first_row_and_is_reported()
    {
        ScriptedResponder respostas;
        Carrega_Dicionario_Ficha("04A");
        // A copy, not a reference: the next load overwrites the global, and a reference would then
        // be compared with itself.
        const tpDefinicaoFicha primeira = User_Types_Public::Definicao_Ficha;
        Carrega_Dicionario_Ficha("99X");
        QCOMPARE(User_Types_Public::Definicao_Ficha, primeira);
        Carrega_Dicionario_Ficha("99X");
        // Two loads of 99X leave one request. The count holds only while no earlier case in the
        // same process has loaded that code.
        QCOMPARE(respostas.pedidos.size(), 1);
        QVERIFY(respostas.textos().first().contains("\"99X\""));
    }

    // ---- Periods -----------------------------------------------------------

    void sheets_have_their_period_layout_data()
    {
        // "TA" is the unresolved kind. Define_Periodo_Ficha later turns it into "A" or "T" by the
        // declaration, while Forma_Periodo_Ficha reports it as it stands.
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("valores");
        QTest::newRow("04A by assessment, two values") << "04A" << "TA" << 2;
        QTest::newRow("27 by assessment, two values") << "27" << "TA" << 2;
        QTest::newRow("18B by assessment, one value") << "18B" << "TA" << 1;
        QTest::newRow("68A monthly") << "68A" << "M" << 1;
        QTest::newRow("18A quarterly") << "18A" << "T" << 1;
        QTest::newRow("22 annual, three values") << "22" << "A" << 3;
        QTest::newRow("35 annual, one value") << "35" << "A" << 1;
        QTest::newRow("67B annual, two values") << "67B" << "A" << 2;
        // A sheet without periods has an empty kind and zero values per period, the same answer as
        // for an unknown code.
        QTest::newRow("23 is a list") << "23" << "" << 0;
        QTest::newRow("lower case is another code") << "04a" << "" << 0;
    }
    void sheets_have_their_period_layout()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, tipo);
        QFETCH(int, valores);
        QCOMPARE(Forma_Periodo_Ficha(ficha), (Forma_Periodo{tipo, short(valores)}));
    }

    void a_sheet_by_assessment_follows_the_declaration()
    {
        // Answer "1" resolves the sheet to annual and "2" to quarterly. The two values per period
        // do not depend on it.
        User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao = "1";
        QVERIFY(Define_Periodo_Ficha("04A"));
        QCOMPARE(VarPublica::Tipo_Periodo, QString("A"));
        QCOMPARE(VarPublica::Valores_Por_Periodo, short(2));
        User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao = "2";
        QVERIFY(Define_Periodo_Ficha("04A"));
        QCOMPARE(VarPublica::Tipo_Periodo, QString("T"));
        // On failure the period kind of the sheet before stays in place, here "T". Callers must
        // therefore test the result and not the global.
        QVERIFY(!Define_Periodo_Ficha("23"));
        QCOMPARE(VarPublica::Tipo_Periodo, QString("T"));
    }

    void months_fall_in_their_quarters()
    {
        QList<int> trimestres;
        for (int mes = 1; mes <= 12; ++mes)
            trimestres << Converte_Mes_Trimestre(mes);
        // The expected list equals (mes + 2) / 3 in whole numbers: month 3 gives 1, month 4 gives
        // 2 and month 12 gives 4.
        QCOMPARE(trimestres, (QList<int>{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}));
    }

    void a_quarterly_sheet_shows_the_quarters_of_its_mask()
    {
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        d.In_Forma_Tributacao = "2";
        // With form "2" the quarters come from this mask, one digit a quarter. "0110" leaves
        // quarters 2 and 3.
        d.In_Trimestres_Presumido = "0110";
        const Colunas_Periodo layout = Monta("14A");

        QCOMPARE(VarPublica::Trimestres_Ficha, QString("0110"));
        // The current quarter becomes the first one in the mask, not quarter 1.
        QCOMPARE(VarPublica::Trimestre_Corrente, short(2));
        // One description column plus the two quarters shown.
        QCOMPARE(User_Types_Public::Definicao_Ficha.Nu_Max_Colunas, short(3));
        QCOMPARE(Titulos(layout), (QStringList{"2º Trimestre", "3º Trimestre"}));
        QCOMPARE(Obtem_Trimestre_Coluna(2), 2);
        QCOMPARE(Obtem_Trimestre_Coluna(3), 3);
        // Grid column 4 lies past the last laid out column, so it has no quarter and answers 0.
        QCOMPARE(Obtem_Trimestre_Coluna(4), 0);
        QCOMPARE(VarPublica::Matriz_Valores.first().size(), 4);
    }

    void a_two_value_quarterly_sheet_takes_two_columns_a_quarter()
    {
        const Colunas_Periodo layout = Monta("04A");

        // One description column plus four quarters of two values each: 1 + 4 * 2 = 9.
        QCOMPARE(User_Types_Public::Definicao_Ficha.Nu_Max_Colunas, short(9));
        QCOMPARE(layout.colunas.size(), 8);
        // Value columns start at grid column 2 and go in pairs, so the quarter is (column - 2) / 2
        // + 1 under a full mask: 8 and 9 give 4, and 7 gives 3.
        QCOMPARE(Obtem_Trimestre_Coluna(8), 4);
        QCOMPARE(Obtem_Trimestre_Coluna(9), 4);
        QCOMPARE(Obtem_Trimestre_Coluna(7), 3);
        QCOMPARE(Obtem_Coluna_Valor(8, VarPublica::Tipo_Periodo), 1);
        QCOMPARE(Obtem_Coluna_Valor(9, VarPublica::Tipo_Periodo), 2);
        // Item 3 is transported, editable in value column 1 and fixed in 2.
        QCOMPARE(Obtem_Captacao_Celula(Linha(3), 8), 4);
        QCOMPARE(Obtem_Captacao_Celula(Linha(3), 9), 7);
        const Coluna_Grade &ultima = layout.colunas.last();
        QCOMPARE(ultima.titulo, std::optional<QString>("Atividade Rural"));
        QCOMPARE(ultima.tituloPeriodo, QString("4º Trimestre"));
        // The layout lists only value columns and counts from 0, so index 6 is grid column 8, the
        // first of the pair for quarter 4.
        QCOMPARE(layout.colunas[6].titulo, std::optional<QString>("Atividade Geral"));
        QCOMPARE(layout.tituloValores, std::optional<QString>("1º Trimestre"));
    }

    // A quarter assessed by estimates captions the value columns by its period.
    void an_estimate_quarter_captions_the_value_columns()
    {
        User_Types_Public::Declaracao_Corrente.In_Periodos_Estimativa = "0011";
        const Colunas_Periodo layout = Monta("04A");
        QCOMPARE(layout.tituloValores, std::optional<QString>("2º Período"));
        // The estimate changes only the caption over the value columns; the first column still
        // names its own quarter.
        QCOMPARE(layout.colunas.first().tituloPeriodo, QString("1º Trimestre"));
    }

    void annual_sheets_store_every_value_column_as_quarter_4_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QList<int>>("colunasValor");
        QTest::newRow("38, one value") << "38" << QList<int>{1};
        QTest::newRow("37C, two values") << "37C" << QList<int>{1, 2};
        QTest::newRow("04A assessed by year") << "04A" << QList<int>{1, 2};
        QTest::newRow("21, three values") << "21" << QList<int>{1, 2, 3};
    }
    void annual_sheets_store_every_value_column_as_quarter_4()
    {
        QFETCH(QString, ficha);
        QFETCH(QList<int>, colunasValor);
        // Makes 04A annual, since its kind follows the assessment. The other sheets listed are
        // annual anyway.
        User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao = "1";
        const Colunas_Periodo layout = Monta(ficha);

        QCOMPARE(VarPublica::Tipo_Periodo, QString("A"));
        // An annual sheet is treated as having quarter 4 alone, so code that walks the mask finds
        // exactly one period.
        QCOMPARE(VarPublica::Trimestres_Ficha, QString("0001"));
        QCOMPARE(User_Types_Public::Definicao_Ficha.Nu_Max_Colunas, short(1 + colunasValor.size()));
        QList<int> mapeadas;
        // Runs over the grid columns that hold values. For sheet 21 these are 2, 3 and 4, mapped
        // to value columns 1, 2 and 3, all in quarter 4.
        for (int c = 2; c <= 1 + colunasValor.size(); ++c) {
            QCOMPARE(Obtem_Trimestre_Coluna(c), 4);
            mapeadas << Obtem_Coluna_Valor(c, "A");
        }
        QCOMPARE(mapeadas, colunasValor);
        // The layout carries its own value column numbers. They must agree with
        // Obtem_Coluna_Valor, or the grid and the stored data would disagree about a cell.
        QList<int> doLayout;
        for (const Coluna_Grade &c : layout.colunas)
            doLayout << c.colunaValor;
        QCOMPARE(doLayout, colunasValor);
    }

    void annual_sheets_caption_their_columns_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QStringList>("titulos");
        QTest::addColumn<QString>("tituloValores");
        // The expected title is one blank, which replaces the form's caption. It is not the same
        // as leaving the title unset, as 04A does below.
        QTest::newRow("38") << "38" << "0" << QStringList{" "} << "";
        QTest::newRow("68B normal: the calendar year") << "68B" << "0" << QStringList{"2010"} << "";
        QTest::newRow("68B special: the exercise year") << "68B" << "1" << QStringList{"2011"} << "";
        QTest::newRow("69 normal") << "69" << "0" << QStringList{"2010"} << "";
        QTest::newRow("37C splits its headings at 22")
            << "37C" << "0" << QStringList{"Saldo Inicial", "Saldo Final"} << "Passivo               ";
        QTest::newRow("21 three headings")
            << "21" << "0" << QStringList{"Valor Contábil", "Base de Cálculo", "IPI Creditado"} << "";
        QTest::newRow("04A keeps the form's captions")
            << "04A" << "0" << QStringList{"(do formulário)", "(do formulário)"} << "";
    }
    void annual_sheets_caption_their_columns()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, situacao);
        QFETCH(QStringList, titulos);
        QFETCH(QString, tituloValores);
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = situacao;
        User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao = "1";
        const Colunas_Periodo layout = Monta(ficha);
        QCOMPARE(Titulos(layout), titulos);
        // An unset caption and an empty one count as the same here, so an empty expected text does
        // not tell them apart.
        QCOMPARE(layout.tituloValores.value_or(QString()), tituloValores);
    }

    void sheet_11_shows_the_months_of_its_mask()
    {
        // One digit a month from January, so this mask selects months 3 to 6.
        User_Types_Public::Declaracao_Corrente.In_Meses_Periodo = "001111000000";
        const Colunas_Periodo layout = Monta("11");

        QCOMPARE(VarPublica::Tipo_Periodo, QString("M"));
        QCOMPARE(Titulos(layout), (QStringList{"Março", "Abril", "Maio", "Junho"}));
        QCOMPARE(User_Types_Public::Definicao_Ficha.Nu_Max_Colunas, short(5));
        // The 0 in front makes the list count from 1. Grid column c reads entry c - 1: column 2
        // gives month 3 and column 5 gives month 6.
        QCOMPARE(Meses_Ativos, (QList<int>{0, 3, 4, 5, 6}));
        QCOMPARE(Obtem_Mes_Coluna(2, "11"), 3);
        QCOMPARE(Obtem_Mes_Coluna(5, "11"), 6);
        QCOMPARE(Obtem_Coluna_Valor(3, "M"), 1);
    }

    void other_monthly_sheets_count_months_from_the_period_start()
    {
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        // The text is day then month, so the period starts in month 10.
        d.Da_Periodo_Inicial = "0110";
        QCOMPARE(Obtem_Mes_Coluna(2, "68A"), 10);
        QCOMPARE(Obtem_Mes_Coluna(4, "68A"), 12);
        // The month is start + column - 2, held within 1 to 12. Column 5 would give 13 and is cut
        // to 12; with a January start, column 1 would give 0 and is raised to 1.
        QCOMPARE(Obtem_Mes_Coluna(5, "68A"), 12);
        d.Da_Periodo_Inicial = "0101";
        QCOMPARE(Obtem_Mes_Coluna(1, "68A"), 1);
        // Sheet 11 of a declaration without estimate months has none.
        d.In_Meses_Periodo = "000000000000";
        // With no month in the mask the answer falls back to 1, so a caller still gets a usable
        // month number.
        QCOMPARE(Obtem_Mes_Coluna(2, "11"), 1);
    }

    void a_sheet_without_periods_keeps_the_dictionary_columns()
    {
        // The case changes only the form and leaves the quarters for it as the basic declaration
        // has them. No quarter is found, so the current quarter is 0 and the column count stays at
        // the dictionary's 5.
        User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao = "2";
        const Colunas_Periodo layout = Monta("14A");
        QVERIFY(layout.colunas.isEmpty());
        QCOMPARE(VarPublica::Trimestre_Corrente, short(0));
        QCOMPARE(User_Types_Public::Definicao_Ficha.Nu_Max_Colunas, short(5));
        QCOMPARE(Obtem_Trimestre_Coluna(2), 0);
    }

    // Without a sheet code the open form's sheet is laid out and its grid gets
    // the columns; a sheet built for a pass or a printout touches no grid.
    void only_the_open_form_gets_the_layout()
    {
        QList<Colunas_Periodo> aplicados;
        // Records each layout sent to the grid, so the checks below can count the calls as well as
        // compare the content.
        Aplica_Colunas_Grade = [&aplicados](const Colunas_Periodo &c) { aplicados << c; };
        // Two quarters of two values each make the four columns expected below.
        User_Types_Public::Declaracao_Corrente.In_Trimestres_Real = "1001";
        // A layout asked for without a code looks up the sheet here, so this must be set before
        // the call.
        VarPublica::Ficha_Corrente = "04A";
        Carrega_Dicionario_Ficha("04A");
        QVERIFY(Define_Periodo_Ficha("04A"));

        const Colunas_Periodo aberta = Monta_Colunas_Periodo(VarPublica::Tipo_Periodo);
        QCOMPARE(aplicados.size(), 1);
        QCOMPARE(aplicados.first(), aberta);
        QCOMPARE(aberta.colunas.size(), 4);
        QVERIFY(aberta.ocultaColunas);

        // Passing the code leaves the grid alone even when it names the open sheet: the count
        // stays at 1.
        Monta_Colunas_Periodo(VarPublica::Tipo_Periodo, QStringLiteral("04A"));
        QCOMPARE(aplicados.size(), 1);

        // With this flag at -1 the same sheet is laid out without asking for columns to be hidden.
        VarPublica::Verificacao_Em_Curso = -1;
        QVERIFY(!Monta_Colunas_Periodo(VarPublica::Tipo_Periodo).ocultaColunas);
    }

    void grid_columns_map_to_value_columns_data()
    {
        QTest::addColumn<int>("valores");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<int>("colunaValor");
        // For one to three values the value column is (column - 2) % values + 1. Column 3 with two
        // values gives 2, and column 5 with three values wraps round to 1.
        QTest::newRow("monthly, one value") << 1 << "M" << 3 << 1;
        QTest::newRow("monthly, two values, odd") << 2 << "M" << 3 << 2;
        QTest::newRow("monthly, two values, even") << 2 << "M" << 4 << 1;
        QTest::newRow("quarterly, one value") << 1 << "T" << 5 << 1;
        QTest::newRow("quarterly, two values, odd") << 2 << "T" << 5 << 2;
        QTest::newRow("annual, three values, 2") << 3 << "A" << 2 << 1;
        QTest::newRow("annual, three values, 3") << 3 << "A" << 3 << 2;
        QTest::newRow("annual, three values, 4") << 3 << "A" << 4 << 3;
        QTest::newRow("second period of three values") << 3 << "T" << 5 << 1;
        // More than three values per period is not supported and gives 0, which is no value
        // column, as does an unknown period kind.
        QTest::newRow("four values") << 4 << "T" << 5 << 0;
        QTest::newRow("unknown period kind") << 1 << "X" << 2 << 0;
    }
    void grid_columns_map_to_value_columns()
    {
        QFETCH(int, valores);
        QFETCH(QString, tipo);
        QFETCH(int, coluna);
        QFETCH(int, colunaValor);
        // The mapping needs no build: it depends on this global and on the two arguments.
        VarPublica::Valores_Por_Periodo = short(valores);
        QCOMPARE(Obtem_Coluna_Valor(coluna, tipo), colunaValor);
    }

    void three_value_columns_are_ten_day_periods()
    {
        QList<int> decendios;
        // Twelve months of three columns fill grid columns 2 to 37. Inside that range the result
        // is (column - 2) % 3 + 1; at 0, 1 and 38, just outside it, the result is 0.
        for (int coluna : {0, 1, 2, 3, 4, 5, 35, 36, 37, 38})
            decendios << Obtem_Decendio_Coluna(coluna);
        QCOMPARE(decendios, (QList<int>{0, 0, 1, 2, 3, 1, 1, 2, 3, 0}));
        VarPublica::Valores_Por_Periodo = 3;
        VarPublica::Trimestres_Ficha = "1111";
        // With three values the quarter changes every third column: (4 - 2) / 3 + 1 is 1, and (5 -
        // 2) / 3 + 1 is 2.
        QCOMPARE(Obtem_Trimestre_Coluna(4), 1);
        QCOMPARE(Obtem_Trimestre_Coluna(5), 2);
    }

    // ---- Lines -------------------------------------------------------------

    void lines_fill_the_matrix_and_the_index_lists()
    {
        Monta("04A");
        QCOMPARE(VarPublica::Linhas_Ficha.size(), 5);
        QCOMPARE(VarPublica::Matriz_Valores.size(), 5);
        for (const QStringList &celulas : VarPublica::Matriz_Valores)
            QCOMPARE(celulas.size(), 10);
        // Cell 0 of a matrix row holds the description and cell 1 the symbol. Values begin at cell
        // 2, in step with the grid columns, and are empty after a build.
        QCOMPARE(VarPublica::Matriz_Valores[0][0], QString("CUSTO DOS BENS E SERVIÇOS VENDIDOS"));
        QCOMPARE(VarPublica::Matriz_Valores[4][1], QString("="));
        QCOMPARE(VarPublica::Matriz_Valores[3][1], QString("T"));
        QVERIFY(VarPublica::Matriz_Valores[1][2].isEmpty());
        // Entry 0 stands for no item. The sheet's heading takes row 0, so here items 1 to 4 happen
        // to have the same numbers as their rows.
        QCOMPARE(VarPublica::Linha_Por_Item, (QList<int>{0, 1, 2, 3, 4}));

        const auto &l = VarPublica::Linhas_Ficha[1];
        QCOMPARE(l[Col_Linha::Item], QString("1"));
        QCOMPARE(l[Col_Linha::Captacao(1)], QString("1"));
        QCOMPARE(l[Col_Linha::Mascara_Valor(1)], QString("###,###,###,##0.00"));
        QCOMPARE(l[Col_Linha::Mascara_Reduzida(1)], QString("###########0.00"));
        // The length is that of the reduced mask: eleven marks, a zero, the point and two decimals
        // make 15.
        QCOMPARE(l[Col_Linha::Comprimento(1)], QString("15"));
        QCOMPARE(l[Col_Linha::Decimais(1)], QString("2"));
        QCOMPARE(VarPublica::Linhas_Ficha[4][Col_Linha::Total(2)], QString("01+02+03"));
        QCOMPARE(VarPublica::Linhas_Ficha[3][Col_Linha::Transporte(1)], QString("F09A  I02C1"));

        // A row can be in several lists. In value column 1, row 3 is both computed but editable
        // and transported, and row 4 is locked, a total and a formula. In value column 2 row 3 may
        // not be edited, so it moves to the locked list and stays transported.
        QCOMPARE(VarPublica::Linhas_Digitadas_Col1, (QList<int>{1, 2}));
        QCOMPARE(VarPublica::Linhas_Bloqueadas_Col1, (QList<int>{0, 4}));
        QCOMPARE(VarPublica::Linhas_Calculadas_Editaveis_Col1, QList<int>{3});
        QCOMPARE(VarPublica::Linhas_Total_Col1, QList<int>{4});
        QCOMPARE(VarPublica::Linhas_Transporte_Col1, QList<int>{3});
        QCOMPARE(VarPublica::Linhas_Formula_Col1, QList<int>{4});
        QCOMPARE(VarPublica::Linhas_Bloqueadas_Col2, (QList<int>{0, 3, 4}));
        QCOMPARE(VarPublica::Linhas_Calculadas_Editaveis_Col2, Vazia);
        QCOMPARE(VarPublica::Linhas_Transporte_Col2, QList<int>{3});
        // The sheet has two value columns, so the lists for the third hold the mark for no rows.
        QCOMPARE(VarPublica::Linhas_Digitadas_Col3, Vazia);
        QCOMPARE(VarPublica::Linhas_Bloqueadas_Col3, Vazia);

        // The grid's tests by grid column: even columns are value column 1.
        QVERIFY(!Config_Grid::Verifica_Linha_Nao_Editavel(3, 8));
        QVERIFY(Config_Grid::Verifica_Linha_Nao_Editavel(3, 9));
        QVERIFY(Config_Grid::Verifica_Linha_Transportada(3, 8));
        QVERIFY(Config_Grid::Verifica_Linha_Total(4, 2));
        QVERIFY(!Config_Grid::Verifica_Linha_Total(3, 2));
        // A negative row answers false, so a grid with no row selected can ask without a check
        // first.
        QVERIFY(!Config_Grid::Verifica_Linha_Total(-1, 2));
        // Column 2 of the total row answered true above. With an unsupported number of values the
        // same cell answers false.
        VarPublica::Valores_Por_Periodo = 4;
        QVERIFY(!Config_Grid::Verifica_Linha_Total(4, 2));
    }

    // A new build starts afresh: nothing of the sheet built before stays.
    void a_build_replaces_the_previous_sheet()
    {
        // Built first because it differs from 21 in every respect checked below: it has more rows,
        // a much longer item index and transported lines.
        Monta("37C");
        Monta("21");
        QCOMPARE(VarPublica::Linhas_Ficha.size(), 3);
        // Sheet 21 has no heading row, so item 1 is at row 0 and entry 0 of the index is only
        // filler.
        QCOMPARE(VarPublica::Linha_Por_Item, (QList<int>{0, 0, 1, 2}));
        QCOMPARE(VarPublica::Linhas_Digitadas_Col3, (QList<int>{0, 1}));
        QCOMPARE(VarPublica::Linhas_Transporte_Col1, Vazia);
        QCOMPARE(VarPublica::Matriz_Valores.first().size(), 5);
    }

    void items_index_their_rows_up_to_the_last()
    {
        Monta("37C");
        const QList<int> &porItem = VarPublica::Linha_Por_Item;
        // The index is as long as the highest item plus one, 113 + 1, although the sheet has just
        // six rows.
        QCOMPARE(porItem.size(), 114);
        QCOMPARE(porItem[1], 0);
        QCOMPARE(porItem[92], 2);
        QCOMPARE(porItem[113], 5);
        // A gap holds 0, the same number that item 1 rightly has. Only items past the end can be
        // recognised as absent.
        QCOMPARE(porItem[50], 0);
        const Fonte_Ficha fonte;
        // Takes no arguments: it reads whatever sheet is in the globals when it is asked.
        QCOMPARE(fonte.linhaDoItem(107), 4);
        QCOMPARE(fonte.linhaDoItem(114), -1);
    }

    void the_screen_and_the_printout_read_their_own_lines()
    {
        Monta("38", 1);
        QCOMPARE(VarPublica::Linhas_Ficha.size(), 6);
        QCOMPARE(VarPublica::Matriz_Valores[0][0], QString("LUCROS OU PREJUÍZOS ACUMULADOS"));
        Monta("38", 2);
        // Both forms of the sheet have six rows, so the heading text is what shows that a
        // different set of lines was read.
        QCOMPARE(VarPublica::Linhas_Ficha.size(), 6);
        QCOMPARE(VarPublica::Matriz_Valores[0][0], QString("DEMONSTRAÇÃO DE LUCROS OU PREJUÍZOS ACUMULADOS"));
        QCOMPARE(Linha(17), 5);
    }

    // ---- Lines read once while a scope lives -------------------------------

    // The lines served again are the dictionary's: what one build's answers
    // made of them never reaches the next build, which applies its own.
    void a_scope_serves_each_build_the_lines_it_would_read_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("apresentacao");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("depois");
        // Each row names one answer and two values for it that lead to different lines, so the
        // case can switch between them while the scope lives.
        QTest::newRow("38 typed outside annual assessment") << "38" << 1 << "In_Forma_Apuracao" << "1" << "2";
        QTest::newRow("38 printed") << "38" << 2 << "In_Forma_Apuracao" << "2" << "1";
        QTest::newRow("04A in special situation") << "04A" << 1 << "In_Situacao_Declaracao" << "1" << "0";
        QTest::newRow("70 by qualification") << "70" << 1 << "In_Qualificacao_PJ" << "2" << "1";
        QTest::newRow("14A by Refis") << "14A" << 1 << "In_Refis" << "0" << "1";
        QTest::newRow("69 by the months") << "69" << 1 << "In_Meses_Periodo" << "001111111111" << "111111111111";
    }
    void a_scope_serves_each_build_the_lines_it_would_read()
    {
        QFETCH(QString, ficha);
        QFETCH(int, apresentacao);
        QFETCH(QString, campo);
        QFETCH(QString, antes);
        QFETCH(QString, depois);
        Resposta(campo) = antes;
        Monta(ficha, apresentacao);
        // The two reference snapshots are taken before any scope exists, so they come from plain
        // reads of the dictionary.
        const QStringList lidasAntes = Estado_Linhas();
        Resposta(campo) = depois;
        Monta(ficha, apresentacao);
        const QStringList lidasDepois = Estado_Linhas();
        // Guards the loop below: if the answer made no difference to the lines, the loop would
        // pass even when lines leaked from one build into the next.
        QVERIFY(lidasAntes != lidasDepois);

        const Escopo_Linhas_Dicionario escopo;
        // Each value comes round twice, so both answers are also built straight after the other
        // one has altered the lines. A kept line that had been changed in place would show in the
        // later rounds.
        for (const QString &valor : {antes, depois, antes, depois}) {
            Resposta(campo) = valor;
            Monta(ficha, apresentacao);
            QCOMPARE(Estado_Linhas(), valor == antes ? lidasAntes : lidasDepois);
        }
    }

    // Lines whose codes name a symbol or a mask are read again once either
    // table was loaded anew.
    void a_scope_reads_the_lines_again_after_the_code_tables_change()
    {
        const Escopo_Linhas_Dicionario escopo;
        Monta("04A");
        QCOMPARE(Campo(1, Col_Linha::Mascara_Valor(1)), QString("###,###,###,##0.00"));
        QCOMPARE(VarPublica::Matriz_Valores[4][1], QString("="));
        // Keeps the tables as they were loaded, and finds the entries to change by their text and
        // not by a fixed position.
        const QStringList mascaras = VarPublica::Tabela_Mascaras;
        const QStringList simbolos = VarPublica::Tabela_Simbolos;
        const int mascara = int(mascaras.indexOf("###,###,###,##0.00"));
        const int simbolo = int(simbolos.indexOf("="));
        // A text that is not found gives -1, which would be a bad index in the assignments below.
        QVERIFY(mascara >= 0 && simbolo >= 0);
        // A failed comparison returns from the case at once. The guard still reloads the tables
        // then, so later cases do not run with the altered mask or symbol.
        const auto recarrega = qScopeGuard([] { Ficha_Teste::Carrega_Dicionario(); });

        // Only the table in memory changes, not the database. The next build must resolve the
        // line's mask code again for this to show.
        VarPublica::Tabela_Mascaras[mascara] = "##0.0";
        Monta("04A");
        QCOMPARE(Campo(1, Col_Linha::Mascara_Valor(1)), QString("##0.0"));
        // The values derived from the mask must follow it too: one digit after the point now,
        // where there were two.
        QCOMPARE(Campo(1, Col_Linha::Decimais(1)), QString("1"));

        VarPublica::Tabela_Simbolos[simbolo] = "#";
        Monta("04A");
        QCOMPARE(VarPublica::Matriz_Valores[4][1], QString("#"));

        Ficha_Teste::Carrega_Dicionario();
        Monta("04A");
        QCOMPARE(Campo(1, Col_Linha::Mascara_Valor(1)), QString("###,###,###,##0.00"));
        QCOMPARE(VarPublica::Matriz_Valores[4][1], QString("="));
    }

    // What a scope read goes with it: the next one reads the dictionary as
    // it stands then, a change since as much as a change rolled back.
    void the_lines_are_read_again_when_the_scope_ends()
    {
        // Each call is a full build, so the text returned is what the lines hold at that moment
        // under whatever scope is alive.
        const auto descricao = [] {
            Monta("21");
            return VarPublica::Matriz_Valores[0][0];
        };
        const QString original = descricao();
        {
            // Nothing here commits, so leaving the block undoes the update. The last check depends
            // on that, and so do later cases that use the same database.
            TransactionScope mudanca(Banco::db());
            {
                // This scope has to end before the update, to show that what it read is not handed
                // on to the next one.
                const Escopo_Linhas_Dicionario escopo;
                QCOMPARE(descricao(), original);
            }
            QSqlQuery q(Banco::db());
            // The inner query picks the lowest running number, so just the sheet's first line
            // changes. That is the line descricao returns.
            QVERIFY(q.prepare("UPDATE DIC_LINHAS SET No_Descricao = 'Outra' WHERE Nu_Ficha = '21' "
                              "AND Nu_Linha_Corrida = (SELECT min(Nu_Linha_Corrida) FROM DIC_LINHAS "
                              "WHERE Nu_Ficha = '21')"));
            QVERIFY(q.exec());
            QCOMPARE(q.numRowsAffected(), 1);
            // Locals are destroyed in reverse order, so this scope and the query are gone before
            // the transaction is rolled back.
            const Escopo_Linhas_Dicionario escopo;
            QCOMPARE(descricao(), QString("Outra"));
        }
        const Escopo_Linhas_Dicionario escopo;
        QCOMPARE(descricao(), original);
    }

    void masks_are_analysed_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("reduzida");
        QTest::addColumn<int>("decimais");
        // The grouping commas go and the decimal point stays, because the digits after it are
        // counted: two here.
        QTest::newRow("amount") << "###,###,###,##0.00" << "###########0.00" << 2;
        // The reduced mask ends at the first blank, so the percent sign does not count towards the
        // length or the decimals.
        QTest::newRow("percentage") << "##0.00 \\ \\%" << "##0.00" << 2;
        QTest::newRow("rate") << "##0.0000" << "##0.0000" << 4;
        QTest::newRow("whole number") << "#,###,###,##0" << "#########0" << 0;
        // Points in a code mask are separators, not decimal points. They are dropped with the
        // slash and the dash, leaving 14 marks and no decimals.
        QTest::newRow("CNPJ keeps no point") << "@@.@@@.@@@/@@@@-@@" << "@@@@@@@@@@@@@@" << 0;
        QTest::newRow("date") << "@@/@@/@@@@" << "@@@@@@@@" << 0;
        QTest::newRow("NCM") << "@@@@.@@.@@" << "@@@@@@@@" << 0;
        QTest::newRow("not applicable") << "0" << "0" << 0;
        QTest::newRow("none") << "" << "" << 0;
    }
    void masks_are_analysed()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, reduzida);
        QFETCH(int, decimais);
        // The expected length is taken from the reduced mask, which states the rule: "##0.00" has
        // length 6.
        QCOMPARE(Analisa_Mascara(mascara), (Mascara_Analisada{reduzida, int(reduzida.size()), decimais}));
    }

    void sheet_70_lines_follow_the_qualification_data()
    {
        QTest::addColumn<QString>("qualificacao");
        QTest::addColumn<QList<int>>("naoAplicaveis");
        QTest::newRow("qualification 1 keeps the dictionary") << "1" << QList<int>{};
        QTest::newRow("qualification 2") << "2" << QList<int>{1, 2, 3, 18, 25, 32};
        QTest::newRow("qualification 3") << "3" << QList<int>{1, 2, 3, 18, 25, 32};
    }
    void sheet_70_lines_follow_the_qualification()
    {
        QFETCH(QString, qualificacao);
        QFETCH(QList<int>, naoAplicaveis);
        User_Types_Public::Declaracao_Corrente.In_Qualificacao_PJ = qualificacao;
        Monta("70");

        // The capture code of each item under qualification 1. The case checks the untouched items
        // as well, so a rule that reached too far would fail.
        const QMap<int, QString> dicionario = {{1, "1"}, {2, "1"}, {3, "1"}, {4, "1"}, {17, "2"},
                                               {18, "1"}, {25, "1"}, {32, "4"}, {33, "1"}};
        for (auto it = dicionario.begin(); it != dicionario.end(); ++it) {
            const int item = it.key();
            const bool fora = naoAplicaveis.contains(item);
            // Code "6" marks a line that does not apply. It replaces whatever code the dictionary
            // had, "4" for item 32 as much as "1" for the rest.
            QCOMPARE(Campo(item, Col_Linha::Captacao(1)), fora ? QString("6") : it.value());
            // Item 17 is a total and is locked under any qualification, so it is expected in the
            // list even when it applies.
            QCOMPARE(VarPublica::Linhas_Bloqueadas_Col1.contains(Linha(item)), fora || item == 17);
            if (!fora)
                continue;
            // The symbol becomes one blank, not an empty text, and the mask and the length fall to
            // "0".
            QCOMPARE(VarPublica::Matriz_Valores[Linha(item)][1], QString(" "));
            QCOMPARE(Campo(item, Col_Linha::Mascara_Valor(1)), QString("0"));
            QCOMPARE(Campo(item, Col_Linha::Comprimento(1)), QString("0"));
            QVERIFY(!VarPublica::Linhas_Digitadas_Col1.contains(Linha(item)));
        }
        // A line that stops applying must also leave the transported list, or its value would
        // still be counted as coming from another sheet.
        QCOMPARE(VarPublica::Linhas_Transporte_Col1.contains(Linha(32)), !naoAplicaveis.contains(32));
    }

    void sheet_37C_lines_follow_the_form_and_the_entity_data()
    {
        QTest::addColumn<QString>("tributacao");
        QTest::addColumn<QString>("entidade");
        QTest::addColumn<QList<int>>("naoAplicaveis");
        // Form 7 and entity 12 are needed together. If either differs, the other pair of items is
        // ruled out, so exactly one pair applies in each row.
        QTest::newRow("immune entity 12 of form 7") << "7" << "12" << QList<int>{92, 106};
        QTest::newRow("another entity of form 7") << "7" << "11" << QList<int>{107, 113};
        QTest::newRow("entity 12 of another form") << "1" << "12" << QList<int>{107, 113};
    }
    void sheet_37C_lines_follow_the_form_and_the_entity()
    {
        QFETCH(QString, tributacao);
        QFETCH(QString, entidade);
        QFETCH(QList<int>, naoAplicaveis);
        User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao = tributacao;
        User_Types_Public::Declaracao_Corrente.In_Tipo_Entidade_Imunes_Isentas = entidade;
        User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao = "1";
        Monta("37C");

        // Items 1 and 91 apply in every row and serve as a control beside the two pairs.
        for (int item : {1, 91, 92, 106, 107, 113}) {
            const bool fora = naoAplicaveis.contains(item);
            for (int k = 1; k <= 2; ++k) {
                const QString captacao = Campo(item, Col_Linha::Captacao(k));
                // Comparing two truths catches both mistakes: a line wrongly ruled out and a line
                // wrongly kept. The message names the item because the loop alone would not tell.
                QVERIFY2(fora == (captacao == "6"), qPrintable(QStringLiteral("item %1 coluna %2: %3").arg(item).arg(k).arg(captacao)));
                if (fora)
                    QVERIFY(Campo(item, Col_Linha::Transporte(k)).isEmpty());
            }
        }
        // The transported lines left applicable keep their formulas and lists.
        const int transportado = naoAplicaveis.contains(92) ? 107 : 92;
        QVERIFY(!Campo(transportado, Col_Linha::Transporte(2)).isEmpty());
        QCOMPARE(VarPublica::Linhas_Transporte_Col2, QList<int>{Linha(transportado)});
    }

    void sheet_38_items_5_and_8_are_typed_outside_annual_real_profit_data()
    {
        QTest::addColumn<QString>("tributacao");
        QTest::addColumn<QString>("apuracao");
        QTest::addColumn<bool>("digitados");
        // The two answers count together: only form "1" with assessment "1" keeps the lines
        // computed.
        QTest::newRow("real profit assessed by year") << "1" << "1" << false;
        QTest::newRow("real profit assessed by quarter") << "1" << "2" << true;
        QTest::newRow("presumed profit") << "2" << "1" << true;
    }
    void sheet_38_items_5_and_8_are_typed_outside_annual_real_profit()
    {
        QFETCH(QString, tributacao);
        QFETCH(QString, apuracao);
        QFETCH(bool, digitados);
        User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao = tributacao;
        User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao = apuracao;
        Monta("38");

        const QList<int> linhas = {Linha(5), Linha(8)};
        // In this case the dictionary's codes stay. Item 5 is fixed and item 8 editable, yet both
        // are transported, so both are in the same list.
        if (!digitados) {
            QCOMPARE(Campo(5, Col_Linha::Captacao(1)), QString("7"));
            QCOMPARE(Campo(8, Col_Linha::Captacao(1)), QString("4"));
            QCOMPARE(Campo(8, Col_Linha::Transporte(1)), QString("F17   I69C1"));
            QCOMPARE(VarPublica::Linhas_Transporte_Col1, linhas);
            return;
        }
        QCOMPARE(Campo(5, Col_Linha::Captacao(1)), QString("1"));
        // The items get different value types when they become typed, so one cannot be set up as a
        // copy of the other.
        QCOMPARE(Campo(5, Col_Linha::Tipo_Valor(1)), QString("3"));
        QCOMPARE(Campo(8, Col_Linha::Captacao(1)), QString("1"));
        QCOMPARE(Campo(8, Col_Linha::Tipo_Valor(1)), QString("2"));
        for (int item : {5, 8}) {
            QCOMPARE(VarPublica::Matriz_Valores[Linha(item)][1], QString(" "));
            QVERIFY(Campo(item, Col_Linha::Transporte(1)).isEmpty());
            QVERIFY(VarPublica::Linhas_Digitadas_Col1.contains(Linha(item)));
        }
        // Items 5 and 8 were the sheet's only transported lines, so the lists are left with no
        // rows once both are typed.
        QCOMPARE(VarPublica::Linhas_Transporte_Col1, Vazia);
        QCOMPARE(VarPublica::Linhas_Calculadas_Editaveis_Col1, Vazia);
    }

    void sheet_14A_lines_follow_refis_and_profits_abroad_data()
    {
        QTest::addColumn<QString>("refis");
        QTest::addColumn<QString>("lucroExterior");
        QTest::addColumn<QList<int>>("naoAplicaveis");
        // Without Refis the answer on profits abroad makes no difference: it is "1" here and items
        // 17 and 30 are still ruled out.
        QTest::newRow("no Refis") << "0" << "1" << QList<int>{16, 17, 30};
        QTest::newRow("Refis, no profits abroad") << "1" << "0" << QList<int>{16};
        QTest::newRow("Refis and profits abroad") << "1" << "1" << QList<int>{};
    }
    void sheet_14A_lines_follow_refis_and_profits_abroad()
    {
        QFETCH(QString, refis);
        QFETCH(QString, lucroExterior);
        QFETCH(QList<int>, naoAplicaveis);
        User_Types_Public::Declaracao_Corrente.In_Refis = refis;
        User_Types_Public::Declaracao_Corrente.In_Lucro_Exterior = lucroExterior;
        User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao = "2";
        User_Types_Public::Declaracao_Corrente.In_Trimestres_Presumido = "1111";
        Monta("14A");
        QList<int> fora;
        // Items are tried in rising order, so the list collected can be compared as it is. Item 1
        // applies in every row.
        for (int item : {1, 16, 17, 30})
            if (Campo(item, Col_Linha::Captacao(1)) == "6")
                fora << item;
        QCOMPARE(fora, naoAplicaveis);
    }

    void a_special_situation_types_the_editable_lines_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("colunaValor");
        QTest::addColumn<QString>("captacao");
        QTest::addColumn<bool>("formulas");
        // Just the codes for computed but editable lines, "3" and "4", turn into "1". Code "7" and
        // the total's "2" stay, even in the same row: item 3 changes in value column 1 and not in
        // 2.
        QTest::newRow("transported, editable") << "04A" << "1" << 3 << 1 << "1" << false;
        QTest::newRow("transported, not editable, unchanged") << "04A" << "1" << 3 << 2 << "7" << true;
        QTest::newRow("total unchanged") << "04A" << "1" << 4 << 1 << "2" << true;
        QTest::newRow("computed, editable") << "11" << "1" << 2 << 1 << "1" << false;
        QTest::newRow("normal situation keeps it") << "04A" << "0" << 3 << 1 << "4" << true;
        // Sheet 29A is exempt: its editable computed line keeps code "3" and its formula in a
        // special situation.
        QTest::newRow("29A keeps it") << "29A" << "1" << 2 << 1 << "3" << true;
    }
    void a_special_situation_types_the_editable_lines()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, situacao);
        QFETCH(int, item);
        QFETCH(int, colunaValor);
        QFETCH(QString, captacao);
        QFETCH(bool, formulas);
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = situacao;
        Monta(ficha);

        QCOMPARE(Campo(item, Col_Linha::Captacao(colunaValor)), captacao);
        // Joined so that one test covers both kinds of formula. The result is empty only when
        // neither a total nor a transport is left.
        const QString formula =
            Campo(item, Col_Linha::Total(colunaValor)) + Campo(item, Col_Linha::Transporte(colunaValor));
        QCOMPARE(!formula.isEmpty(), formulas);
        const bool digitada = captacao == "1";
        QCOMPARE(Linhas_Lista(Lista::Digitadas, colunaValor).contains(Linha(item)), digitada);
        if (digitada)
            QCOMPARE(VarPublica::Matriz_Valores[Linha(item)][1], QString(" "));
    }

    // The special situation puts the focus on the sheet's first row.
    void a_special_situation_focuses_the_first_row()
    {
        Monta("04A");
        // Normally the focus skips row 0, the heading, which cannot be typed in.
        QCOMPARE(User_Types_Public::Definicao_Ficha.Nu_Pri_Lin_Foco_col1, short(1));
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = "1";
        Monta("04A");
        QCOMPARE(User_Types_Public::Definicao_Ficha.Nu_Pri_Lin_Foco_col1, short(0));
    }

    void months_outside_the_mask_are_not_applicable_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::newRow("68B") << "68B";
        QTest::newRow("69") << "69";
    }
    void months_outside_the_mask_are_not_applicable()
    {
        QFETCH(QString, ficha);
        // January and February are outside the mask. Items 1 to 12 of both sheets stand for the
        // months in order.
        User_Types_Public::Declaracao_Corrente.In_Meses_Periodo = "001111111111";
        User_Types_Public::Declaracao_Corrente.Da_Periodo_Inicial = "0103";
        Monta(ficha);

        QList<int> fora;
        for (int item = 1; item <= 12; ++item)
            if (Campo(item, Col_Linha::Captacao(1)) == "6")
                fora << item;
        QCOMPARE(fora, (QList<int>{1, 2}));
        // Lists hold rows, which count from 0, while items count from 1. Items 1 and 2 are
        // therefore rows 0 and 1, and typing starts at row 2.
        QCOMPARE(VarPublica::Linhas_Bloqueadas_Col1, (QList<int>{0, 1}));
        QCOMPARE(VarPublica::Linhas_Digitadas_Col1.first(), 2);
        QCOMPARE(VarPublica::Matriz_Valores[0][1], QString(" "));
    }

    void disabling_moves_a_line_between_the_lists()
    {
        Monta("04A");
        // Put in so that the clearing can be seen. Column 4 is value column 1 of the second
        // quarter, which matches the third argument below.
        VarPublica::Matriz_Valores[1][4] = "10,00";
        Desabilita_Linha(1, 4, 1);
        QCOMPARE(Campo(1, Col_Linha::Captacao(1)), QString("6"));
        QVERIFY(VarPublica::Matriz_Valores[1][4].isEmpty());
        QCOMPARE(VarPublica::Linhas_Digitadas_Col1, QList<int>{2});
        // The row goes in between 0 and 4, so the list stays in rising order and does not just
        // grow at the end.
        QCOMPARE(VarPublica::Linhas_Bloqueadas_Col1, (QList<int>{0, 1, 4}));
        // Value column 2 is untouched; a line already not applicable stays so.
        QCOMPARE(VarPublica::Linhas_Digitadas_Col2, (QList<int>{1, 2}));
        // A second call for the same line must not list it twice.
        Desabilita_Linha(1, 4, 1);
        QCOMPARE(VarPublica::Linhas_Bloqueadas_Col1, (QList<int>{0, 1, 4}));

        // A transported, editable row is in two lists, and it has to leave both when it is
        // disabled.
        Desabilita_Linha(3, 4, 1);
        QCOMPARE(VarPublica::Linhas_Transporte_Col1, Vazia);
        QCOMPARE(VarPublica::Linhas_Calculadas_Editaveis_Col1, Vazia);
        QCOMPARE(VarPublica::Linhas_Bloqueadas_Col1, (QList<int>{0, 1, 3, 4}));
        Desabilita_Linha(2, 4, 1);
        // When the last typed row goes, the mark for no rows takes its place.
        QCOMPARE(VarPublica::Linhas_Digitadas_Col1, Vazia);
        // Any value column but 1 is value column 2.
        Desabilita_Linha(1, 5, 3);
        QCOMPARE(VarPublica::Linhas_Digitadas_Col2, QList<int>{2});
    }

    void total_and_fixed_transported_lines_are_blue()
    {
        // MudaCor_Total receives no sheet code, so the open sheet must be set as well as built.
        VarPublica::Ficha_Corrente = "38";
        User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao = "1";
        Monta("38");
        // Starts from a colour that the code does not use, so a style left untouched can be told
        // from one that was set to black.
        auto cor = [](int linha) {
            Estilo_Linha estilo{0x123456, 0};
            MudaCor_Total(linha, estilo);
            return estilo.corTexto;
        };
        QCOMPARE(cor(Linha(9)), Cor_Azul);
        // Item 5 is transported and fixed, hence blue. Item 8 is transported too but can be
        // edited, so it stays black.
        QCOMPARE(cor(Linha(5)), Cor_Azul);
        QCOMPARE(cor(Linha(8)), Cor_Preta);
        QCOMPARE(cor(Linha(1)), Cor_Preta);
        // A row past the end of the sheet leaves the style as it came, and so does an open modal
        // dialog in the last check.
        QCOMPARE(cor(99), quint32(0x123456));
        VarPublica::Dialogo_Modal_Aberto = -1;
        QCOMPARE(cor(Linha(9)), quint32(0x123456));
    }

    void rows_19_to_21_of_sheet_38_stand_out_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QList<int>>("destacadas");
        QTest::newRow("38") << "38" << QList<int>{19, 20, 21};
        QTest::newRow("37C") << "37C" << QList<int>{};
    }
    void rows_19_to_21_of_sheet_38_stand_out()
    {
        QFETCH(QString, ficha);
        QFETCH(QList<int>, destacadas);
        VarPublica::Ficha_Corrente = ficha;
        Monta(ficha);
        // The sheet has six rows, and rows outside it are not styled. Adding empty ones up to 22
        // brings 19 to 21 into range, with neighbours on both sides.
        VarPublica::Linhas_Ficha.resize(23);
        QList<int> linhas;
        for (int linha = 0; linha < 23; ++linha) {
            Estilo_Linha estilo;
            MudaCor_Total(linha, estilo);
            if (estilo.destaque == 1)
                linhas << linha;
        }
        QCOMPARE(linhas, destacadas);
    }

    // ---- The matrix --------------------------------------------------------

    void value_cells_hold_the_pt_BR_text_of_their_mask()
    {
        Monta("21");
        // Grid column 4 of this sheet is value column 3. Its mask groups the thousands and keeps
        // two decimals, so the final 1 is dropped.
        QCOMPARE(Formata_Valor_Celula(0, 4, Valor::leRegional(u"1234567,891")), QString("1.234.567,89"));
        QCOMPARE(Formata_Valor_Celula(2, 2, Valor::leRegional(u"-0,5")), QString("-0,50"));
        User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao = "1";
        Monta("38");
        QCOMPARE(Formata_Valor_Celula(Linha(1), 2, Valor::leRegional(u"1000")), QString("1.000,00"));
        Desabilita_Linha(1, 2, 1);
        // Once disabled, the line has a mask without grouping or decimals, so the same value loses
        // its separator and its cents.
        QCOMPARE(Formata_Valor_Celula(Linha(1), 2, Valor::leRegional(u"1000")), QString("1000"));
    }

    void the_evaluator_reads_the_sheet_in_memory()
    {
        Monta("04A");
        auto &m = VarPublica::Matriz_Valores;
        // Column 6 is value column 1 of the third quarter. Column 7, its partner for value column
        // 2, is left empty for the last check.
        m[Linha(1)][6] = "1.000,00";
        m[Linha(2)][6] = "250,50";
        m[Linha(3)][6] = "49,50";
        const Fonte_Ficha fonte;
        QCOMPARE(fonte.valoresPorPeriodo(), 2);
        QCOMPARE(fonte.mascaraReduzida(Linha(4), 1), QStringView(u"###########0.00"));
        // The formula is 01+02+03, taken in the same column: 1000 + 250,50 + 49,50 = 1300.
        QCOMPARE(Calculo_Generico::Avalia_Formula(fonte, Campo(4, Col_Linha::Total(1)), Linha(4), 6, u"04A"),
                 Valor::leRegional(u"1300"));
        // Column 7 has no values, so its total is a default Valor. This also shows that nothing is
        // read from the column beside it.
        QCOMPARE(Calculo_Generico::Avalia_Formula(fonte, Campo(4, Col_Linha::Total(2)), Linha(4), 7, u"04A"), Valor());
    }
};

// Runs the cases without a window system. The generated include that follows is needed because the
// class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_Config_Fichas)
#include "tst_Config_Fichas.moc"
