/*
 * Checks which rows, and in which order, CarregaDados puts into a RecordSourceModel for a given
 * table, filter and current sheet. Each test gets its own temporary program and an empty list; it
 * sets the globals the lists depend on, binds the list and reads one column back as strings to
 * compare. Part of the input therefore travels through VarPublica::Ficha_Corrente and
 * User_Types_Public::Declaracao_Corrente rather than through arguments, and these must be set
 * before the binding call. The expected rows come from the tables of the temporary database,
 * either written out as literals or counted with SQL on the same connection.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/CarregaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RecordSourceModel.h"
#include "platform/RuntimeError.h"

#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using Filtro = std::optional<QString>;

namespace {

// Walks the rows from first to last, so the result keeps the order of the list and a comparison
// with it checks order as well as content.
QStringList coluna(const RecordSourceModel &lista, const QString &nome)
{
    QStringList valores;
    for (int i = 0; i < lista.rowCount(); ++i)
        valores << lista.value(i, nome).toString();
    return valores;
}

int conta(const QString &sql)
{
    // Counts on the connection the lists are bound from, so both see the same rows. A query that
    // fails yields 0, because value(0) is then invalid and toInt() turns it into 0.
    QSqlQuery q(Banco::db());
    q.exec(sql);
    q.next();
    return q.value(0).toInt();
}

// A null QVariant in a table of cases stands for a list bound without a filter.
Filtro filtroDe(const QVariant &v)
{
    // An empty text such as QVariant("") is not null and stays a filter. The currency cases rely
    // on this: without a filter the order is by code, with "" it is by name.
    return v.isNull() ? Filtro() : Filtro(v.toString());
}

}

class tst_CarregaDados : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<RecordSourceModel> lista;

private slots:
    void init()
    {
        // A new program for every test lets the tests insert, rename and delete rows without
        // changing what the next one finds.
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        lista = std::make_unique<RecordSourceModel>();
        // The current sheet is global and outlives a test; left set, it would change the lists
        // that vary by sheet.
        VarPublica::Ficha_Corrente.clear();
    }

    void cleanup()
    {
        // The list goes first, while the program whose database filled it still exists.
        lista.reset();
        programa.reset();
        // The open declaration is global too: its key belongs to a database that is gone by now.
        User_Types_Public::Declaracao_Corrente = tpDeclaracao{};
    }

    // Without a filter every country but Brazil, the two code ranges merged
    // into one order of names; with any filter every country, Brazil included.
    void country_list_leaves_brazil_out_only_without_a_filter()
    {
        // The total is counted rather than written out, so the test holds when countries are
        // added; leaving Brazil out must cost exactly one row.
        const int paises = conta("SELECT count(*) FROM CB_PAIS");
        CarregaDados::Carrega_Combo_Tabela(*lista, "CB_PAIS");
        QStringList codigos = coluna(*lista, "Co_Pais");
        QStringList nomes = coluna(*lista, "No_Pais");
        QVERIFY(!codigos.contains("105"));
        QCOMPARE(codigos.size(), paises - 1);
        QVERIFY(std::is_sorted(nomes.begin(), nomes.end()));
        // Codes 013 and 756 lie far apart, yet they are neighbours here. Two sorted ranges merely
        // put one after the other would not give this start.
        QCOMPARE(codigos.mid(0, 2), (QStringList{"013", "756"}));   // Afghanistan, then South Africa

        // QString() becomes a filter that is present but holds a null text, so both rounds take
        // the filtered path. The presence of the filter decides, not its content.
        for (const QString &filtro : {QString("BRASIL"), QString()}) {
            CarregaDados::Carrega_Combo_Tabela(*lista, "CB_PAIS", filtro);
            codigos = coluna(*lista, "Co_Pais");
            nomes = coluna(*lista, "No_Pais");
            QVERIFY(codigos.contains("105"));
            QCOMPARE(codigos.size(), paises);
            QVERIFY(std::is_sorted(nomes.begin(), nomes.end()));
        }
    }

    void partner_qualifications_by_person_kind_and_sheet_data()
    {
        QTest::addColumn<QVariant>("filtro");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("codigos");
        // The filter starts with the person kind, 02 natural or 01 legal, and is followed by the
        // country name for residents. In the resident natural person rows the filter stays the
        // same while the sheet changes the codes. "00" closes each list although it is the lowest
        // code, so plain code order would fail.
        QTest::newRow("resident natural person, sheet 61B")
            << QVariant("02BRASIL") << "61B" << QStringList{"10", "11", "12", "13", "14", "15", "16", "17", "00"};
        QTest::newRow("resident natural person, sheet 61A")
            << QVariant("02BRASIL") << "61A"
            << QStringList{"01", "02", "09", "10", "11", "12", "13", "14", "15", "17", "00"};
        QTest::newRow("resident natural person, sheet 60")
            << QVariant("02BRASIL") << "60" << QStringList{"01", "02", "09", "00"};
        QTest::newRow("resident natural person, other sheet")
            << QVariant("02BRASIL") << "62" << QStringList{"01", "02", "09", "10", "11", "12", "00"};
        QTest::newRow("natural person abroad") << QVariant("02") << "61B" << QStringList{"05", "06", "00"};
        QTest::newRow("resident legal person") << QVariant("01BRASIL") << "60" << QStringList{"03", "04", "00"};
        QTest::newRow("legal person abroad") << QVariant("01") << "60" << QStringList{"07", "08", "00"};
    }
    void partner_qualifications_by_person_kind_and_sheet()
    {
        QFETCH(QVariant, filtro);
        QFETCH(QString, ficha);
        QFETCH(QStringList, codigos);
        // The sheet is not an argument: it must be in place before the call, or the list is built
        // for the empty sheet left by init().
        VarPublica::Ficha_Corrente = ficha;
        CarregaDados::Carrega_Combo_Tabela(*lista, "CB_QUALIFICACAO_SOCIO", filtroDe(filtro));
        QCOMPARE(coluna(*lista, "In_Qualificacao_Socio"), codigos);
    }

    // A filter the lists have no rule for leaves the rows they had, read again.
    void an_unknown_filter_keeps_the_list_and_refreshes_it_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("partners") << "CB_QUALIFICACAO_SOCIO" << "In_Qualificacao_Socio" << "No_Qualificacao_Socio";
        QTest::newRow("representatives")
            << "CB_QUALIFICACAO_REPRE_LEGAL" << "In_Qualificacao_Repre" << "No_Qualificacao_Repre";
    }
    void an_unknown_filter_keeps_the_list_and_refreshes_it()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        CarregaDados::Carrega_Combo_Tabela(*lista, tabela, QString("01"));
        const QStringList codigos = coluna(*lista, codigo);
        // The names of table and columns cannot be bound and are put into the text; the key value
        // is bound. Changing the first row behind the list's back makes a new read visible.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET %2 = 'Renomeada' WHERE %3 = ?").arg(tabela, nome, codigo),
                               {codigos.first()}));
        // "03" has no rule in either list. The codes must still be those "01" gave, while the new
        // name proves the rows were queried again instead of being left as they were.
        CarregaDados::Carrega_Combo_Tabela(*lista, tabela, QString("03"));
        QCOMPARE(coluna(*lista, codigo), codigos);
        QCOMPARE(lista->value(0, nome).toString(), QString("Renomeada"));
    }

    // Row "1" is stored last: only the rules that order by code put it back in place.
    void representative_qualifications()
    {
        // Deleting and inserting again moves row "1" to the end of the stored order. Without this
        // the stored order and the code order would agree, and the test could not tell a sorted
        // list from an unsorted one.
        QVERIFY(Banco::Executa("DELETE FROM CB_QUALIFICACAO_REPRE_LEGAL WHERE In_Qualificacao_Repre = '1'"));
        QVERIFY(Banco::Executa("INSERT INTO CB_QUALIFICACAO_REPRE_LEGAL VALUES ('1', 'Procurador')"));
        const QString tabela = "CB_QUALIFICACAO_REPRE_LEGAL";
        const QString codigo = "In_Qualificacao_Repre";
        CarregaDados::Carrega_Combo_Tabela(*lista, tabela, QString("01"));
        QCOMPARE(coluna(*lista, codigo), (QStringList{"0", "1", "6"}));
        CarregaDados::Carrega_Combo_Tabela(*lista, tabela, QString("02"));
        QCOMPARE(coluna(*lista, codigo), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7"}));
        // Without a filter the rows come as stored. Ordered by code, the list could not end with
        // "1", since "7" would follow it.
        CarregaDados::Carrega_Combo_Tabela(*lista, tabela);
        QCOMPARE(coluna(*lista, codigo).last(), QString("1"));
    }

    void lists_offer_their_rows_in_their_order_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QVariant>("filtro");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("esperado");
        // A null variant, which filtroDe turns into no filter.
        const QVariant sem;
        QTest::newRow("municipalities of a state by name")
            << "CB_MUNICIPIO" << QVariant("RR") << "" << "No_Municipio"
            << QStringList{"ALTO ALEGRE", "AMAJARI", "BOA VISTA", "BONFIM", "CANTA", "CARACARAI", "CAROEBE", "IRACEMA",
                           "MUCAJAI", "NORMANDIA", "PACARAIMA", "RORAINOPOLIS", "SAO JOAO DA BALIZA", "SAO LUIZ",
                           "UIRAMUTA"};
        QTest::newRow("currencies by code without a filter")
            << "CB_MOEDA" << sem << "" << "Co_Moeda"
            << QStringList{"150", "165", "220", "425", "470", "540", "706", "745", "790", "795", "978"};
        QTest::newRow("currencies by name with a filter")
            << "CB_MOEDA" << QVariant("") << "" << "No_Moeda"
            << QStringList{"DOLAR AUSTRALIANO", "DOLAR CANADENSE", "DOLAR DOS EUA", "EURO", "FRANCO SUICO", "IENE",
                           "LIBRA ESTERLINA", "PESO ARGENTINO", "PESO URUGUAIO", "REAL", "RENMINBI"};
        QTest::newRow("person kinds by code downwards")
            << "CB_TIPO_CONTRIBUINTE" << sem << "" << "Co_Tipo_Contribuinte" << QStringList{"02", "01"};
        QTest::newRow("yes and no, not the empty row") << "CB_SIM_NAO" << sem << "" << "No_SimNao"
                                                       << QStringList{"Sim", "Não"};
        QTest::newRow("the monthly period alone") << "CB_PERIODO" << sem << "" << "Co_Periodo" << QStringList{"00"};
        // The filter has a blank before the 1 and still selects the public bodies, so the blank is
        // not significant. A filter of blanks alone selects the whole table, as
        // lists_bound_whole_or_by_code shows.
        QTest::newRow("revenues of public bodies by code")
            << "CB_RECEITA_IR_CSLL_RET_FONTE" << QVariant(" 1") << "" << "Co_Receita"
            << QStringList{"2640", "3426", "4085", "4397", "5273", "6147", "6175", "6188", "6190", "8767"};
        QTest::newRow("projects with a filter") << "CB_PROJETO" << QVariant("x") << "" << "Co_Projeto"
                                                << QStringList{"0"};
        // Sheets 52 and 53 share forms 1 to 3 and differ in the last one: 4 for receipts, 5 for
        // payments. Any sheet without a rule of its own, such as 59, is expected to offer all
        // five.
        QTest::newRow("forms of receipt on sheet 52") << "CB_FORMA_RECEBIMENTO" << sem << "52" << "Co_Forma_Recebimento"
                                                      << QStringList{"1", "2", "3", "4"};
        QTest::newRow("forms of payment on sheet 53") << "CB_FORMA_RECEBIMENTO" << sem << "53" << "Co_Forma_Recebimento"
                                                      << QStringList{"1", "2", "3", "5"};
        QTest::newRow("forms on another sheet") << "CB_FORMA_RECEBIMENTO" << sem << "59" << "Co_Forma_Recebimento"
                                                << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("table name in any case") << "cb_tipo_contribuinte" << sem << "" << "Co_Tipo_Contribuinte"
                                                << QStringList{"02", "01"};
    }
    void lists_offer_their_rows_in_their_order()
    {
        QFETCH(QString, tabela);
        QFETCH(QVariant, filtro);
        QFETCH(QString, ficha);
        QFETCH(QString, campo);
        QFETCH(QStringList, esperado);
        VarPublica::Ficha_Corrente = ficha;
        CarregaDados::Carrega_Combo_Tabela(*lista, tabela, filtroDe(filtro));
        QCOMPARE(coluna(*lista, campo), esperado);
    }

    void lists_bound_whole_or_by_code()
    {
        // The filter is a word no state matches: CB_UF ignores it and still lists all 27 codes, in
        // a single column.
        CarregaDados::Carrega_Combo_Tabela(*lista, "CB_UF", QString("qualquer"));
        const QStringList ufs = coluna(*lista, "Co_Uf");
        QCOMPARE(ufs.size(), 27);
        QVERIFY(std::is_sorted(ufs.begin(), ufs.end()));
        QCOMPARE(lista->columnCount(), 1);

        // Revenues for either answer, or a blank one: the whole table.
        const int receitas = conta("SELECT count(*) FROM CB_RECEITA_IR_CSLL_RET_FONTE");
        for (const Filtro &filtro : {Filtro(), Filtro("  ")}) {
            CarregaDados::Carrega_Combo_Tabela(*lista, "CB_RECEITA_IR_CSLL_RET_FONTE", filtro);
            QCOMPARE(lista->rowCount(), receitas);
        }
        // This table has no rule for a filter, so "1" must not narrow it.
        CarregaDados::Carrega_Combo_Tabela(*lista, "CB_TIPO_OPERACAO", QString("1"));
        QCOMPARE(lista->rowCount(), conta("SELECT count(*) FROM CB_TIPO_OPERACAO"));
    }

    void a_name_not_in_the_schema_is_refused()
    {
        // True when the call raises exactly the expected number. Returning normally or raising
        // another number gives false, and an exception of another type passes through and fails
        // the test.
        const auto recusa = [](const std::function<void()> &f, long numero) {
            try {
                f();
            } catch (const RuntimeError::Raised &e) {
                return e.error.number == numero;
            }
            return false;
        };
        QVERIFY(recusa([&] { CarregaDados::Carrega_Combo_Tabela(*lista, "CB_INEXISTENTE"); },
                       RuntimeError::TableNotFound));
        // The text starts with the name of an existing table, so the name must be looked up as a
        // whole and refused before it becomes part of a statement. The count of 27 at the end
        // confirms that nothing after the semicolon ran.
        QVERIFY(recusa([&] { CarregaDados::Carrega_Combo_Tabela(*lista, "CB_UF; DELETE FROM CB_UF"); },
                       RuntimeError::TableNotFound));
        QVERIFY(recusa([&] { CarregaDados::Vincula_Tabela_Filtrada(*lista, "CB_METODO", "1 = 1 OR In_Entr_Saida", 1); },
                       RuntimeError::ItemNotFound));
        // The table exists but has no column for the declaration key, hence ItemNotFound and not
        // TableNotFound.
        QVERIFY(recusa([&] { CarregaDados::Vincula_Tabela_Declaracao(*lista, "CB_UF"); }, RuntimeError::ItemNotFound));
        QCOMPARE(conta("SELECT count(*) FROM CB_UF"), 27);
    }

    // The dialogs list the declarations no replacement is under way for, by
    // name (in any case), then original before rectifying.
    void declaration_lists()
    {
        const QString insere = "INSERT INTO DECLARACAO (Nu_CNPJ, No_Nome_Empresarial, In_Retificadora, "
                               "In_Situacao_Declaracao, In_Operacao, In_Decla_Excluida) VALUES (?, ?, ?, '0', ?, ?)";
        // The rectifying row is stored before its original and "alfa" after "Beta", so the
        // expected order cannot come from the order of insertion. Comparing by character code
        // would also put the lowercase "alfa" behind "Beta".
        QVERIFY(Banco::Executa(insere, {"11222333000181", "Beta Ltda", "1", 0, 0}));
        QVERIFY(Banco::Executa(insere, {"11222333000181", "Beta Ltda", "0", 0, 0}));
        QVERIFY(Banco::Executa(insere, {"44555666000190", "alfa S.A.", "0", 0, 0}));
        // Operation 3 keeps Gama out of the active list, and the exclusion mark 1 keeps Delta out,
        // each on its own. Both come back in the list of all declarations.
        QVERIFY(Banco::Executa(insere, {"77888999000100", "Gama Ltda", "0", 3, 0}));
        QVERIFY(Banco::Executa(insere, {"77888999000100", "Delta Ltda", "0", 0, 1}));

        CarregaDados::Vincula_Declaracoes_Ativas(*lista);
        QCOMPARE(coluna(*lista, "No_Nome_Empresarial"), (QStringList{"alfa S.A.", "Beta Ltda", "Beta Ltda"}));
        QCOMPARE(coluna(*lista, "In_Retificadora"), (QStringList{"0", "0", "1"}));
        CarregaDados::Vincula_Todas_Declaracoes(*lista);
        QCOMPARE(coluna(*lista, "No_Nome_Empresarial"),
                 (QStringList{"alfa S.A.", "Beta Ltda", "Beta Ltda", "Delta Ltda", "Gama Ltda"}));
    }

    void rows_of_the_open_declaration_and_filtered_rows()
    {
        QSqlQuery q(Banco::db());
        int chaves[2];
        for (int &chave : chaves) {
            QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000181')", {}, &q));
            // The key must be taken from the query that ran this insert, before it is used again.
            // It also serves as the name of the representative, so a row tells which declaration
            // it belongs to.
            chave = q.lastInsertId().toInt();
            QVERIFY(Banco::Executa("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante) VALUES (?, ?)",
                                   {chave, QString::number(chave)}));
        }
        // The second declaration is opened, so a list that ignored the key or took the first row
        // would show the wrong name.
        User_Types_Public::Declaracao_Corrente.In_Declaracao = chaves[1];
        CarregaDados::Vincula_Tabela_Declaracao(*lista, "REPRESENTANTE_RESPONSAVEL");
        QCOMPARE(coluna(*lista, "No_Representante"), QStringList{QString::number(chaves[1])});

        CarregaDados::Vincula_Tabela_Filtrada(*lista, "CB_METODO", "In_Entr_Saida", 2);
        // The methods are not in alphabetical order: CPL follows PRL60.
        QCOMPARE(coluna(*lista, "No_Metodo"), (QStringList{"PIC", "PRL20", "PRL60", "CPL", "PCI"}));
    }

    void event_names_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("0") << "0" << "Normal";
        QTest::newRow("3") << "3" << "Incorporação/Incorporada";
        QTest::newRow("4") << "4" << "Incorporação/Incorporadora";
        QTest::newRow("6") << "6" << "Cisão Parcial";
        // The code is trimmed before the lookup. Codes outside the known events, such as 7 and -1,
        // give an empty name instead of an error.
        QTest::newRow("blank around") << " 1 " << "Extinção";
        QTest::newRow("7") << "7" << "";
        QTest::newRow("-1") << "-1" << "";
    }
    void event_names()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QCOMPARE(CarregaDados::Obtem_Nome_Evento(codigo), nome);
    }
};

QTEST_GUILESS_MAIN(tst_CarregaDados)
#include "tst_CarregaDados.moc"
