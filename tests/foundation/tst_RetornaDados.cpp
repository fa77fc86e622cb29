/*
 * Runs the lookups that turn stored codes into names, and names back into codes, and checks their
 * text against the program's database tables. Most checks are table driven: a data slot fills
 * rows, and the slot of the same name runs once for each row, picking the function to call from a
 * column where several share one slot. Other rows cover refused table and column names, the
 * printed answer lines, and period dates that depend on global declaration state. Expected errors
 * pass through one helper that turns a raised error into its number, so they compare like plain
 * values.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"

#include <QSqlQuery>
#include <QTest>

#include <functional>

using namespace RetornaDados;

namespace {

// Gives the number of rows, or -1 when the statement fails or yields no row, so a failed count
// can't be taken for an empty table. The table name is joined into the SQL as it stands, so pass
// only fixed names.
int contaLinhas(const QString &tabela)
{
    QSqlQuery q(Banco::db());
    // The && binds tighter than the ?:, so the value is read only after both exec and next
    // succeed.
    return q.exec(QStringLiteral("SELECT count(*) FROM ") + tabela) && q.next() ? q.value(0).toInt() : -1;
}

// Runs the call and gives the number of the error it raises, or 0 when it returns normally. Only
// RuntimeError::Raised is caught; another exception type goes on to the caller.
long erroLevantado(const std::function<void()> &chamada)
{
    try {
        chamada();
    } catch (const RuntimeError::Raised &e) {
        return e.error.number;
    }
    return 0;
}

}

// Qt Test runs the private slots in the order they are declared, and pairs a slot with its data by
// the _data suffix, so both names must change together.
class tst_RetornaDados : public Teste_Com_Programa
{
    Q_OBJECT

private slots:
    // The delivered code tables behind the named lookups.
    void named_lookups_data()
    {
        QTest::addColumn<QString>("consulta");
        // Arguments are held as text in the order of the call; the ones a function takes as a
        // number are converted in named_lookups.
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("country") << "pais" << QStringList{"105"} << "BRASIL";
        // A code without a row gives an empty string here and raises nothing, unlike the operation
        // kind tested further down.
        QTest::newRow("country not in the table") << "pais" << QStringList{"999"} << "";
        QTest::newRow("taxpayer type") << "contribuinte" << QStringList{"02"} << "PESSOA FÍSICA";
        QTest::newRow("taxpayer type missing") << "contribuinte" << QStringList{"03"} << "";
        QTest::newRow("operation, sheet 32") << "operacao" << QStringList{"32", "1"} << "Importações: Bens";
        QTest::newRow("operation, sheet 33") << "operacao" << QStringList{"33", "3"} << "Importações: Direitos";
        QTest::newRow("operation, sheet 30") << "operacao" << QStringList{"30", "2"} << "Exportações: Serviços";
        QTest::newRow("operation, sheet 31") << "operacao" << QStringList{"31", "4"} << "Exportações: Operações Financeiras";
        // The last argument picks the wording: 1 gives the screen text, 2 the text written to
        // files.
        QTest::newRow("taxation for the screen") << "tributacao" << QStringList{"1", "1"} << "Lucro Real";
        QTest::newRow("taxation for files") << "tributacao" << QStringList{"9", "2"} << "LUCRO PRESUMIDO/REAL/ARBITRADO";
        QTest::newRow("taxation missing") << "tributacao" << QStringList{"0", "1"} << "";
        QTest::newRow("situation for the screen") << "situacao" << QStringList{"5", "1"} << "Cisão Total";
        QTest::newRow("situation for files") << "situacao" << QStringList{"3", "2"} << "INCORPORADA";
        // The expected text starts with a blank and puts the group heading before the name, parted
        // by " / ". The last argument picks the table consulted: 1 establishment types, 2
        // countries, 3 person conditions; 4 matches none and gives an empty string.
        QTest::newRow("establishment type, group 1") << "codigo" << QStringList{"05", "1"}
                                                     << " Industrial / Estabelecimento industrial de produtos sujeitos a regime especial";
        QTest::newRow("establishment type, group 2") << "codigo" << QStringList{"06", "1"}
                                                     << " Equiparados a Industrial / Importador de produtos de procedência estrangeira";
        QTest::newRow("establishment type missing") << "codigo" << QStringList{"77", "1"} << "";
        QTest::newRow("country by position") << "codigo" << QStringList{"105", "2"} << "BRASIL";
        QTest::newRow("person condition") << "codigo" << QStringList{"1", "3"} << "Pessoa Vinculada";
        QTest::newRow("unknown kind") << "codigo" << QStringList{"105", "4"} << "";
        // The last argument sets the direction: 0 builds a labelled line from codes, 1 finds the
        // code of a name. Form 1 reads the qualification in the second argument, while forms 6 and
        // 7 read the entity type in the third.
        QTest::newRow("qualification") << "converte" << QStringList{"1", "2", "00", "0"}
                                       << "Qualificação da Pessoa Jurídica:  PJ Componente do Sistema Financeiro";
        QTest::newRow("entity type, form 6") << "converte" << QStringList{"6", "0", "01", "0"}
                                             << "Tipo de Entidade:  Instituição de educação";
        // Blanks around the form are ignored, so " 7 " is looked up as form 7.
        QTest::newRow("entity type, form 7, blanks") << "converte" << QStringList{" 7 ", "0", "11", "0"}
                                                     << "Tipo de Entidade:  Sociedade cooperativa de crédito";
        // Entity codes belong to a form: 11 has a name under form 7 but none under form 6, so the
        // label stays with nothing after it.
        QTest::newRow("entity of another form") << "converte" << QStringList{"6", "0", "11", "0"} << "Tipo de Entidade:  ";
        QTest::newRow("form 0") << "converte" << QStringList{"0", "1", "00", "0"} << "";
        QTest::newRow("no form") << "converte" << QStringList{"", "1", "00", "1"} << "";
        QTest::newRow("qualification code by name") << "converte" << QStringList{"8", "PJ em Geral", "", "1"} << "1";
        QTest::newRow("entity code by name and form")
            << "converte" << QStringList{"7", "", "Entidade fechada de previdência complementar", "1"} << "06";
    }

    void named_lookups()
    {
        QFETCH(QString, consulta);
        QFETCH(QStringList, argumentos);
        const QStringList &a = argumentos;
        QString resultado;
        // The final else takes every remaining value and reads four arguments. A new kind of
        // lookup needs its own branch before it, or its shorter list would be read past the end.
        if (consulta == "pais")
            resultado = Obtem_Nome_Pais(a[0]);
        else if (consulta == "contribuinte")
            resultado = Obtem_Nome_Tipo_Contribuinte(a[0]);
        else if (consulta == "operacao")
            resultado = Obtem_Nome_Tipo_Operacao(a[0], a[1]);
        else if (consulta == "tributacao")
            resultado = Obtem_Nome_Forma_Tributacao(a[0], a[1].toInt());
        else if (consulta == "situacao")
            resultado = Obtem_Nome_Situacao(a[0], a[1].toInt());
        else if (consulta == "codigo")
            resultado = Obtem_Nome_Codigo_Tabela(a[0], a[1].toInt());
        else
            resultado = Converte_Qualificacao_Entidade(a[0], a[1], a[2], a[3].toInt());
        QTEST(resultado, "esperado");
    }

    // The printout titles foreign-trade operations by their kind, which must exist.
    void an_operation_kind_that_does_not_exist_is_raised()
    {
        QCOMPARE(erroLevantado([] { Obtem_Nome_Tipo_Operacao("30", "9"); }), RuntimeError::NoCurrentRecord);
    }

    void the_generic_lookup_trims_joins_and_takes_the_first_row()
    {
        // The name is stored with blanks at both ends so that trimming shows in the result. Code
        // 997 is left without a row for the missing case below.
        QVERIFY(Banco::Executa("INSERT INTO CB_PAIS (Co_Pais, No_Pais, Co_Pais_N) VALUES ('998', '  TERRA NOVA  ', 998)"));
        QCOMPARE(Obtem_Descricao("CB_PAIS", "Co_Pais", "998", "No_Pais"), QString("TERRA NOVA"));
        // The second field follows the trimmed first one with no separator: "TERRA NOVA" and "998"
        // give "TERRA NOVA998".
        QCOMPARE(Obtem_Descricao("CB_PAIS", "Co_Pais", "998", "No_Pais", "Co_Pais"), QString("TERRA NOVA998"));
        QCOMPARE(Obtem_Descricao("CB_PAIS", "Co_Pais", "997", "No_Pais", "Co_Pais"), QString());
        QCOMPARE(Obtem_Descricao("CB_PAIS", "Co_Pais", "998", "Co_Pais_N"), QString("998"));
        // Codes repeat in the tables with group headings: the first stored row answers.
        QCOMPARE(Obtem_Descricao("CB_TIPO_ESTABELECIMENTO", "Co_Tipo_Estabelecimento", "00", "No_Tipo_Estabelecimento"),
                 QString("Industrial"));
        // Code 00 heads more than one group, so the code alone gives "Industrial"; adding group 2
        // as a second condition reaches the other heading.
        QCOMPARE(Obtem_Descricao("CB_TIPO_ESTABELECIMENTO",
                                 {{"Co_Tipo_Estabelecimento", "00"}, {"Id_Grupo_Tipo", "2"}}, "No_Tipo_Estabelecimento"),
                 QString("Equiparados a Industrial"));
        // The order differs from Obtem_Descricao: conditions, then field, then table. The names
        // are all text, so a swapped pair would still compile.
        QCOMPARE(Obtem_Valor_Consulta({{"In_Forma_Tributacao", "7"}, {"Co_Tipo_Entidade_Imunes_Isentas", "12"}},
                                      "No_Tipo_Entidade_Imunes_Isentas", "CB_TIPO_ENTIDADE_IMUNES_ISENTAS"),
                 QString("Associação de poupança e empréstimo"));
        QCOMPARE(Obtem_Valor_Consulta({{"Co_Pais", "000"}}, "No_Pais", "CB_PAIS"), QString());
    }

    // The choice lists store the code of the name the user chose.
    void a_name_with_an_apostrophe_finds_its_code_data()
    {
        // This statement runs before the lookup, so the row being searched for exists by then.
        // Inside the SQL a doubled quote stands for one apostrophe, which is why the name column
        // has just one.
        QTest::addColumn<QString>("insercao");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("country")
            << "INSERT INTO CB_PAIS (Co_Pais, No_Pais, Co_Pais_N) VALUES ('901', 'TERRA D''ÁVILA', 901)"
            << "pais" << "TERRA D'ÁVILA" << "901";
        QTest::newRow("qualification")
            << "INSERT INTO CB_Qualificacao (In_Qualificacao, No_Qualificacao) VALUES ('9', 'Sociedade D''Ávila')"
            << "qualificacao" << "Sociedade D'Ávila" << "9";
        // There is no column list here, so the four values depend on the order of the table's
        // columns.
        QTest::newRow("entity type")
            << "INSERT INTO CB_TIPO_ENTIDADE_IMUNES_ISENTAS VALUES ('6', '09', 'Fundação D''Ávila', 9)"
            << "entidade" << "Fundação D'Ávila" << "09";
        // Nothing needs storing, so SELECT 1 merely fills the statement column. Pasted between
        // quotes, this name would make a condition true for every row; treated as a plain value it
        // matches no country, hence the empty code.
        QTest::newRow("a quote that would widen the condition")
            << "SELECT 1" << "pais" << "X' OR '1'='1" << "";
    }

    void a_name_with_an_apostrophe_finds_its_code()
    {
        QFETCH(QString, insercao);
        QFETCH(QString, consulta);
        QFETCH(QString, nome);
        QVERIFY(Banco::Executa(insercao));
        QString codigo;
        // Countries go through the generic lookup; the other two use the name-to-code direction of
        // the converter, with the name in second place for a qualification and in third for an
        // entity.
        if (consulta == "pais")
            codigo = Obtem_Descricao("CB_PAIS", "No_Pais", nome, "Co_Pais");
        else if (consulta == "qualificacao")
            codigo = Converte_Qualificacao_Entidade("1", nome, "00", 1);
        else
            codigo = Converte_Qualificacao_Entidade("6", "0", nome, 1);
        QTEST(codigo, "codigo");
    }

    void names_outside_the_schema_are_refused_before_any_statement_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("segundo");
        // The column is int, and QTEST needs the compared value to have exactly the column's type,
        // so the error numbers are cast on both sides.
        QTest::addColumn<int>("erro");
        QTest::newRow("table") << "CB_PAISES" << "Co_Pais" << "No_Pais" << "" << int(RuntimeError::TableNotFound);
        QTest::newRow("statement in the table")
            << "CB_PAIS; DELETE FROM CB_PAIS" << "Co_Pais" << "No_Pais" << "" << int(RuntimeError::TableNotFound);
        QTest::newRow("key column") << "CB_PAIS" << "Co_Pais = Co_Pais OR 1" << "No_Pais" << ""
                                    << int(RuntimeError::ItemNotFound);
        QTest::newRow("field") << "CB_PAIS" << "Co_Pais" << "No_Pais FROM CB_PAIS --" << ""
                               << int(RuntimeError::ItemNotFound);
        QTest::newRow("second field") << "CB_PAIS" << "Co_Pais" << "No_Pais" << "Nome" << int(RuntimeError::ItemNotFound);
    }

    void names_outside_the_schema_are_refused_before_any_statement()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, chave);
        QFETCH(QString, campo);
        QFETCH(QString, segundo);
        // Counted before the calls and compared after them, so a DELETE carried in the table name
        // would show up as a changed count.
        const int paises = contaLinhas("CB_PAIS");
        QTEST(int(erroLevantado([&] { Obtem_Descricao(tabela, chave, "105", campo, segundo); })), "erro");
        // The row with a bad second field is left out: this function is given no second field, and
        // the other names in that row are valid, so no error would be raised.
        if (segundo.isEmpty())
            QTEST(int(erroLevantado([&] { Obtem_Valor_Consulta({{chave, "105"}}, campo, tabela); })), "erro");
        QCOMPARE(contaLinhas("CB_PAIS"), paises);
    }

    void answer_lines_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("qualificacao");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("segunda");
        QTest::addColumn<QString>("linha");
        const QString vinculada = "\r\n          Operações com Pessoa Vinculada/Interposta Pessoa/País com Tributação "
                                  "Favorecida:  ";
        // Item 1 prints a second line only after a yes. Answers 1 and 0 give SIM, then the
        // related-person line with NÃO; in the next row a no drops that line although the second
        // answer is 1.
        QTest::newRow("1 yes: second line") << "1" << "1" << "1" << "1" << "0"
                                            << "Operações com o Exterior:  SIM" + vinculada + "NÃO";
        QTest::newRow("1 no: one line") << "6" << "0" << "1" << "0" << "1" << "Operações com o Exterior:  NÃO";
        QTest::newRow("2 immune") << "6" << "0" << "2" << "1" << "" << "";
        QTest::newRow("2 presumed") << "2" << "1" << "2" << "1" << "" << "Doações a Campanhas Eleitorais:  SIM";
        QTest::newRow("3 real, general") << "1" << "1" << "3" << "0" << "" << "Lucro da Exploração:  NÃO";
        QTest::newRow("3 real, financial") << "1" << "2" << "3" << "1" << "" << "";
        // For item 4 the last value works as a condition, not as a second printed answer: presumed
        // form 2 with 0 prints nothing, form 5 with 1 prints the line, and arbitrated form 3
        // prints it even with 0.
        QTest::newRow("4 arbitrated") << "3" << "1" << "4" << "1" << "0" << "Participações no Exterior:  SIM";
        QTest::newRow("4 presumed, not asked") << "2" << "1" << "4" << "1" << "0" << "";
        QTest::newRow("4 presumed, asked") << "5" << "1" << "4" << "0" << "1" << "Participações no Exterior:  NÃO";
        // For forms 6 and 7 the qualification column carries the entity type. Under form 7, type
        // 11 prints this line and type 05 doesn't.
        QTest::newRow("5 exempt, type 11") << "7" << "11" << "5" << "1" << ""
                                           << "Administradora de Fundos e Clubes de Investimento:  SIM";
        QTest::newRow("5 exempt, type 05") << "7" << "05" << "5" << "1" << "" << "";
        QTest::newRow("5 immune, type 06") << "6" << "06" << "5" << "1" << "" << "";
        QTest::newRow("6 does not exist") << "1" << "1" << "6" << "1" << "" << "";
        QTest::newRow("7 always") << "7" << "02" << "7" << "1" << "" << "Ativos no Exterior:  SIM";
        // Item 8 under form 2 needs both qualification 1 and the last value 1; the next row
        // changes only the qualification to 2 and the line disappears.
        QTest::newRow("8 presumed, asked") << "2" << "1" << "8" << "1" << "1" << "Isenção e Redução do Imposto:  SIM";
        QTest::newRow("8 presumed, financial") << "2" << "2" << "8" << "1" << "1" << "";
        QTest::newRow("9 real per quarter") << "9" << "1" << "9" << "0" << "" << "Atividade Rural:  NÃO";
        QTest::newRow("10 presumed") << "2" << "1" << "10" << "1" << "" << "";
        QTest::newRow("10 real, insurer") << "4" << "3" << "10" << "1" << "" << "Finor/Finam/Funres:  SIM";
        QTest::newRow("10 real, no qualification") << "1" << "0" << "10" << "1" << "" << "";
        // An empty form doesn't suppress item 2, whereas the immune form 6 above does.
        QTest::newRow("no form of taxation") << "" << "1" << "2" << "1" << "" << "Doações a Campanhas Eleitorais:  SIM";
    }

    void answer_lines()
    {
        QFETCH(QString, forma);
        QFETCH(QString, qualificacao);
        QFETCH(QString, item);
        QFETCH(QString, resposta);
        QFETCH(QString, segunda);
        QTEST(Monta_Texto_Caracteristica(forma, qualificacao, item, resposta, segunda), "linha");
    }

    void period_limits_fall_in_the_declarations_year_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("limite");
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("data");
        // The limit is day then month. 0101 becomes the last day of the year before, so 2010 gives
        // 31/12/2009, while other limits keep their day: 0104 gives 01/04/2010.
        QTest::newRow("normal, first day") << "0" << "0101" << "2010" << "31/12/2009";
        QTest::newRow("normal, last day") << "0" << "3112" << "2010" << "31/12/2010";
        QTest::newRow("normal, mid year") << "0" << "0104" << "2010" << "01/04/2010";
        // Situation 1 takes the exercise year instead of the calendar year, so 0101 counts back
        // from 2011 to 31/12/2010.
        QTest::newRow("special, first day") << "1" << "0101" << "2011" << "31/12/2010";
        QTest::newRow("special, mid year") << "1" << "1506" << "2011" << "15/06/2011";
    }

    void period_limits_fall_in_the_declarations_year()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, limite);
        // The two years differ on purpose of the check: the result then shows which one was used.
        // These are globals read by the functions below, so they must be set before the calls, and
        // each row sets them again.
        VarPublica::Ano_Calendario = "2010";
        VarPublica::Ano_Exercicio = "2011";
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = situacao;
        QTEST(Obtem_Ano_Declaracao(), "ano");
        QTEST(Formata_Data_Periodo(limite), "data");
    }
};

// Starts the tests with a core application and no GUI, so widgets can't be created in this class.
// The .moc include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_RetornaDados)
#include "tst_RetornaDados.moc"
