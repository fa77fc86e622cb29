/*
 * Checks the content of the delivered code tables, partly by counting rows in SQL and partly
 * through the functions the program itself uses to look codes up, fill lists and build the
 * activity tree. Known codes are tried one by one in the tests with data, while totals and
 * consistency rules cover the rest of each table. The tests only read, and take the database from
 * the program set up by Teste_Com_Programa. Conta() gives them a single number from a query,
 * Municipio() a name from a code.
 */
#include "TestSupport.h"
#include "declaration/Dados_Cadastrais.h"
#include "foundation/Banco.h"
#include "foundation/CarregaDados.h"
#include "foundation/RetornaDados.h"
#include "platform/RecordSourceModel.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

// The delivered code tables hold the official lists of 2010: every state's
// municipalities, every activity, legal nature, country and product, and the
// trees and look-ups of sheet 02 work over them whole.
class tst_Codigos_Publicos : public Teste_Com_Programa
{
    Q_OBJECT

    static int Conta(const QString &sql, const QVariant &valor = {})
    {
        // Returns the first column of the first row, which may be a count or a stored number. A
        // query that fails or finds no row gives -1, which no test expects, so a misspelt table or
        // a missing code cannot pass.
        QSqlQuery q(Banco::db());
        q.prepare(sql);
        // The default argument is an invalid QVariant and means that the query has no mark to
        // bind. An empty text is valid and would still be bound.
        if (valor.isValid())
            q.addBindValue(valor);
        if (!q.exec() || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    // Goes through the program's own look-up instead of SQL, so the test covers the function as
    // well as the table.
    static QString Municipio(const QString &codigo)
    {
        return RetornaDados::Obtem_Descricao(QStringLiteral("CB_MUNICIPIO"), QStringLiteral("Co_Municipio"), codigo,
                                             QStringLiteral("No_Municipio"));
    }

private slots:
    void municipios_conhecidos_data()
    {
        // Codes are texts because their zeros count: Manaus is 0255, not 255.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("São Paulo") << "7107" << "SAO PAULO";
        QTest::newRow("Rio de Janeiro") << "6001" << "RIO DE JANEIRO";
        QTest::newRow("Manaus") << "0255" << "MANAUS";
        QTest::newRow("Belém") << "0427" << "BELEM";
        QTest::newRow("São Luís") << "0921" << "SAO LUIS";
        QTest::newRow("Brasília") << "9701" << "BRASILIA";
        QTest::newRow("Belo Horizonte") << "4123" << "BELO HORIZONTE";
        QTest::newRow("Vitória") << "5705" << "VITORIA";
        // Renamed after 2010: the table keeps the name of the year.
        QTest::newRow("Embu, 2010 name") << "6401" << "EMBU";
        // Added by the start when missing: already delivered.
        QTest::newRow("Figueirão") << "1178" << "FIGUEIRAO";
        QTest::newRow("Aroeiras do Itaim") << "1188" << "AROEIRAS DO ITAIM";
    }
    void municipios_conhecidos()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QCOMPARE(Municipio(codigo), nome);
    }

    // The count of the source list for each state; the start adds nothing.
    void municipios_por_estado()
    {
        // Exact numbers, so a municipality lost, repeated or put in another state shows in the
        // count of its state, which the failure message names.
        const QList<QPair<QString, int>> contagem = {
            {"AC", 22}, {"AL", 102}, {"AM", 62}, {"AP", 16}, {"BA", 417}, {"CE", 184}, {"DF", 1},
            {"ES", 78}, {"GO", 246}, {"MA", 217}, {"MG", 853}, {"MS", 79}, {"MT", 142}, {"PA", 144},
            {"PB", 223}, {"PE", 185}, {"PI", 224}, {"PR", 399}, {"RJ", 92}, {"RN", 167}, {"RO", 52},
            {"RR", 15}, {"RS", 497}, {"SC", 295}, {"SE", 75}, {"SP", 645}, {"TO", 139}};
        for (const auto &[uf, quantidade] : contagem)
            QVERIFY2(Conta(QStringLiteral("SELECT COUNT(*) FROM CB_MUNICIPIO WHERE Sg_UF = ?"), uf) == quantidade,
                     qPrintable(uf));
        // The list above can only find what it names; this finds a state that is not in it, and
        // the next line one that CB_UF does not know.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(DISTINCT Sg_UF) FROM CB_MUNICIPIO")), 27);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CB_MUNICIPIO WHERE Sg_UF NOT IN (SELECT Sg_UF FROM CB_UF)")), 0);

        // The list loaded for one state must have the 62 rows counted for AM above: the filter
        // works and no extra row is added.
        RecordSourceModel lista;
        CarregaDados::Carrega_Combo_Tabela(lista, QStringLiteral("CB_MUNICIPIO"), QStringLiteral("AM"));
        QCOMPARE(lista.rowCount(), 62);
    }

    void atividades_aceitas_na_ficha_02_data()
    {
        // A code is refused when it is not a full entry of the table: 4744000 stops at the class,
        // where 4744099 goes on to a subclass.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("retail of building material") << "4744099" << true;
        QTest::newRow("restaurants") << "5611201" << true;
        QTest::newRow("accounting") << "6920601" << true;
        QTest::newRow("first subclass") << "0111301" << true;
        QTest::newRow("a heading") << "0000000" << false;
        QTest::newRow("a class, not a subclass") << "4744000" << false;
        QTest::newRow("a later edition's subclass") << "4751201" << false;
    }
    void atividades_aceitas_na_ficha_02()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, aceita);
        RecordSourceModel tabela;
        // The model has to be bound to the activity table first, as the search works on its rows.
        // A code not found comes back as an empty optional.
        Dados_Cadastrais::Vincula_Atividade_Economica(tabela);
        QCOMPARE(Dados_Cadastrais::Busca_Atividade_Economica(tabela, codigo).has_value(), aceita);
    }

    // Every subclass hangs under its own class in the picker's tree, and every
    // class under its division: the order of the table is what the tree relies on.
    void arvore_de_atividades_completa()
    {
        RecordSourceModel tabela;
        Dados_Cadastrais::Vincula_Atividade_Economica(tabela);
        // The model may hold only part of its rows at first. All are fetched before the tree is
        // built, or the nodes of the rest would be missing and the total below too low.
        while (tabela.canFetchMore())
            tabela.fetchMore();
        const QList<Dados_Cadastrais::No_Arvore> nos = Dados_Cadastrais::Monta_Nos_Atividade(tabela);
        QHash<QString, QString> textoPorChave;
        int atividades = 0;
        for (const auto &no : nos) {
            // Each node is entered as it is met, so the parent's key is found below only if the
            // parent comes earlier in the list.
            textoPorChave.insert(no.chave, no.texto);
            // Nodes that are not activities only add their text to the map; they are neither
            // counted nor checked for a parent.
            if (!Dados_Cadastrais::E_Atividade(no.chave))
                continue;
            ++atividades;
            QVERIFY2(textoPorChave.contains(no.pai), qPrintable(no.texto));
        }
        // The total is fixed and must also equal the table's rows other than the 0000000 headings,
        // so the tree neither drops nor repeats an activity.
        QCOMPARE(atividades, 1301);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CB_ATIVIDADE_ECONOMICA WHERE Co_Atividade <> '0000000'")),
                 atividades);
        // Cultivation of rice sits under the cultivation of cereals.
        for (const auto &no : nos)
            if (no.texto.startsWith(u"0111301"))
                QCOMPARE(textoPorChave.value(no.pai), QStringLiteral("Cultivo de cereais"));
    }

    void naturezas_de_cada_grupo_data()
    {
        // One code for each of the groups 1 to 5, with a second one for group 2.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("grupo");
        QTest::newRow("public administration") << "1015" << "1";
        QTest::newRow("limited company") << "2062" << "2";
        QTest::newRow("cooperative") << "2143" << "2";
        QTest::newRow("non-profit") << "3999" << "3";
        QTest::newRow("individual") << "4014" << "4";
        QTest::newRow("international organisation") << "5010" << "5";
    }
    void naturezas_de_cada_grupo()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, grupo);
        RecordSourceModel tabela;
        Dados_Cadastrais::Vincula_Natureza_Juridica(tabela);
        QVERIFY(Dados_Cadastrais::Busca_Natureza_Juridica(tabela, codigo).has_value());
        QCOMPARE(RetornaDados::Obtem_Descricao(QStringLiteral("CB_NATUREZA_JURIDICA"), QStringLiteral("Co_Natureza_Juridica"),
                                               codigo, QStringLiteral("Id_Grupo_Natureza_Juridica")),
                 grupo);
        // Each group has exactly one row coded 0000. That code therefore occurs once per group and
        // identifies a row only together with the group.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CB_NATUREZA_JURIDICA WHERE Co_Natureza_Juridica = '0000' "
                                      "AND Id_Grupo_Natureza_Juridica = ?"),
                       grupo),
                 1);
    }

    void paises_e_produtos()
    {
        // Codes keep their leading zeros here too, as in 023. An unknown code gives an empty name,
        // not an error.
        QCOMPARE(RetornaDados::Obtem_Nome_Pais(QStringLiteral("249")), QStringLiteral("ESTADOS UNIDOS"));
        QCOMPARE(RetornaDados::Obtem_Nome_Pais(QStringLiteral("023")), QStringLiteral("ALEMANHA"));
        QCOMPARE(RetornaDados::Obtem_Nome_Pais(QStringLiteral("105")), QStringLiteral("BRASIL"));
        // Entries of the revenue's list that are no country are left out.
        QCOMPARE(RetornaDados::Obtem_Nome_Pais(QStringLiteral("999")), QString());
        QCOMPARE(RetornaDados::Obtem_Nome_Pais(QStringLiteral("000")), QString());
        // A country's name picks one code back (the lists look codes up by name).
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT No_Pais) FROM CB_PAIS")), 0);
        // The difference of the two counts above is the number of surplus names: three rows with
        // two names would give 1. Product codes are texts of eight characters, and the zero in
        // front of 01011010 is one of them.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CB_PRODUTOS_NCM WHERE Co_Produto_NCM = ?"),
                       QStringLiteral("01011010")),
                 1);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CB_PRODUTOS_NCM WHERE LENGTH(Co_Produto_NCM) <> 8")), 0);
    }

    // The withholding codes: each name starts with its code, so that the list
    // shows the code of the payer's statement; public bodies have theirs.
    void receitas_retidas_na_fonte()
    {
        // Seven characters are the four of the code and the three of " - ", as in "1708 - ".
        // substr() counts from 1.
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CB_RECEITA_IR_CSLL_RET_FONTE "
                                      "WHERE substr(No_Receita, 1, 7) <> Co_Receita || ' - '")),
                 0);
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CB_RECEITA_IR_CSLL_RET_FONTE WHERE No_Receita = ?"),
                       QStringLiteral("1708 - Remuneração de serviços profissionais prestados por pessoa jurídica")),
                 1);
        // Conta() reads the stored mark here and counts nothing: 1 for these codes and 2, not 0,
        // for those of the next loop. A code missing from the table would give -1.
        for (const char *codigo : {"4085", "4397", "6147", "6190"})
            QCOMPARE(Conta(QStringLiteral("SELECT In_Orgao_Publico FROM CB_RECEITA_IR_CSLL_RET_FONTE WHERE Co_Receita = ?"),
                           QString::fromLatin1(codigo)),
                     1);
        for (const char *codigo : {"5952", "5987"})
            QCOMPARE(Conta(QStringLiteral("SELECT In_Orgao_Publico FROM CB_RECEITA_IR_CSLL_RET_FONTE WHERE Co_Receita = ?"),
                           QString::fromLatin1(codigo)),
                     2);
    }
};

// Qt Test creates the application object here before it runs the tests; the include below brings
// in the meta-object code that Q_OBJECT needs for a class defined in a .cpp.
QTEST_MAIN(tst_Codigos_Publicos)
#include "tst_Codigos_Publicos.moc"
