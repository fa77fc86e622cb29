// The dependent lists without a window: the column metadata's rules, the
// definition each sheet gets from its table, the typed characters and the
// checks of a cell, and the list's rows, writes, totals and deletes under the
// current parent row.
#include "../../shell/Declaracao_Teste.h"
#include "Bound_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/Schema.h"
#include "sheets/forms/Config_Bound.h"
#include "shell/Principal.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

using namespace Config_Bound;
using namespace Bound_Teste;

namespace {

// A null pointer becomes no value at all, while "" becomes a text that is present but empty, so a
// case can tell a field without metadata from one whose metadata is blank.
std::optional<QString> Texto(const char *t)
{
    return t ? std::optional<QString>(QString::fromUtf8(t)) : std::nullopt;
}

// The columns of one role, in the order of the definition. Hidden columns are listed by field name
// and the others by caption, so the expected lists of the tests mix the two kinds of name.
QStringList Legendas(const Definicao_Bound &d, Papel papel)
{
    QStringList l;
    for (const Coluna_Bound &c : d.colunas)
        if (c.papel == papel)
            l << (papel == Papel::Oculta ? c.campo : c.legenda);
    return l;
}

}

// Runs the lists against a database copy of the test's own. The helpers open a list the way a form
// does, type into it cell by cell and read it back; the parent row comes from the globals of
// VarPublica and User_Types_Public, so a test sets those before it opens a list. Qt Test calls
// init and cleanup around each slot and around each row of a data table, so no row sees what
// another one stored.
class tst_Config_Bound : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Answers the messages a list raises, so no box waits for a user, and keeps them in pedidos in
    // the order they came. Tests read the last one or count them.
    std::unique_ptr<ScriptedResponder> respostas;
    // Key of the declaration stored by init, the owner of the establishments, operations and
    // consortia that the tests add.
    int declaracao = 0;
    // Key of the establishment current when a test begins. Tests that switch to another one use it
    // to switch back.
    int estabelecimento = 0;

    // A list of the open sheet, set up as the form does.
    std::unique_ptr<Lista_Bound> abre(const QString &ficha)
    {
        // The current sheet is a global, set before the list is built and configured, in the order
        // the form fixtures use. The argument and the global have to name the same sheet.
        VarPublica::Ficha_Corrente = ficha;
        auto lista = std::make_unique<Lista_Bound>();
        // A list that cannot be configured comes back as nullptr, so a test that goes on to use it
        // relies on the setup having worked.
        if (!lista->Configura(ficha))
            return nullptr;
        return lista;
    }

    // Types a row into the list's new-row line, cell by cell, and writes it.
    Lista_Bound::Resultado inclui(Lista_Bound &lista, const QList<QPair<QString, QString>> &celulas)
    {
        // The row just past the stored ones is the new-row line. It is read once, before the first
        // cell is typed, so that the cells all go to the same row.
        const int linha = lista.Quantidade();
        // A refused cell ends the typing at once and the row is not confirmed. Recusada can
        // therefore come from here or from Confirma_Linha; a test that cares looks at the message
        // or at the pending row.
        for (const auto &[campo, valor] : celulas)
            if (!lista.Digita(linha, lista.Definicao().Coluna_Do_Campo(campo), valor))
                return Lista_Bound::Resultado::Recusada;
        return lista.Confirma_Linha();
    }

    // A field down the rows in list order, through Valor_Campo. That gives the plain value, such
    // as "2500", and not the formatted text of the display role, such as "2.500,00".
    QStringList coluna(const Lista_Bound &lista, const QString &campo) const
    {
        QStringList v;
        for (int i = 0; i < lista.Quantidade(); ++i)
            v << lista.Valor_Campo(i, campo);
        return v;
    }

private slots:
    // The order matters: the folder and the responder come first, then the database is opened, and
    // only then are rows stored. The establishment needs the key of the declaration, and the lists
    // need the key of the establishment.
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        respostas = std::make_unique<ScriptedResponder>();
        // QVERIFY leaves init when the database does not open, and Qt Test then skips the test
        // itself, so the steps below can count on an open connection.
        QVERIFY(programa->abre());
        Principal::Carrega_Principal();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        // The declaration is stored with In_IPI answered, since most sheets tried here hang from
        // an IPI establishment.
        declaracao = Declaracao_Teste::Insere({QStringLiteral("In_IPI")});
        QVERIFY(declaracao > 0);
        Banco::Carrega_Declaracao_Por_Id(declaracao);
        estabelecimento = Declaracao_Teste::Insere_Estabelecimento(declaracao, QStringLiteral("000181"));
        // Only the key of the current establishment is filled in, not its whole record. The
        // condition of the IPI lists is built on that key.
        User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento = estabelecimento;
    }

    // Qt Test runs this after a failed test too, so the parent keys left in the globals never
    // reach the next test.
    void cleanup()
    {
        respostas.reset();
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
        User_Types_Public::Limpa_Estabelecimento_Corrente();
        // Key 0 means no current operation or consortium. Without this, a list of sheet 31 or 65
        // in a later test would look for the rows of a parent stored in a database that is gone.
        VarPublica::Seq_Exportacao_Corrente = VarPublica::Seq_Importacao_Corrente = 0;
        VarPublica::Seq_Participacao_Corrente = 0;
    }

    // ---- the metadata's rules

    void titulo_da_coluna_data()
    {
        // A caption carries its width in brackets. A width of 0 means none was given, whether the
        // brackets are missing, hold 0 or hold something that is no number; Monta_Definicao then
        // picks a width itself.
        QTest::addColumn<QString>("caption");
        // A QString column cannot hold "no value", so this flag tells a missing caption from an
        // empty one.
        QTest::addColumn<bool>("tem");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<int>("largura");
        QTest::newRow("caption and width") << "Nome[40]" << true << "Nome" << 40;
        QTest::newRow("no brackets") << "Nome" << true << "Nome" << 0;
        QTest::newRow("width 0") << "Nome[0]" << true << "Nome" << 0;
        QTest::newRow("width not a number") << "Nome[xx]" << true << "Nome" << 0;
        // Only the brackets and what they hold are cut out: "Valor" and " R$" are joined into
        // "Valor R$", and the 18 still counts as the width.
        QTest::newRow("text after the brackets") << "Valor[18] R$" << true << "Valor R$" << 18;
        QTest::newRow("no caption: the field's name") << "" << false << "Nu_CNPJ_CPF" << 0;
    }

    void titulo_da_coluna()
    {
        QFETCH(QString, caption);
        QFETCH(bool, tem);
        QFETCH(QString, legenda);
        QFETCH(int, largura);
        // The field name is passed in each case but shows up only when there is no caption.
        const Titulo_Coluna t = Obtem_Titulo_Coluna(tem ? std::optional(caption) : std::nullopt, "Nu_CNPJ_CPF");
        QCOMPARE(t.legenda, legenda);
        QCOMPARE(t.largura, largura);
    }

    // Quotes and outer spaces are dropped before the number is read. A code outside the accepted
    // range falls back to 0, free text, as do a missing, empty or non-numeric one: 99 and -2 are
    // kept, 150 and -11 are not.
    void codigo_da_mascara()
    {
        const QList<QPair<std::optional<QString>, int>> casos = {
            {Texto("\"18\""), 18}, {Texto("18"), 18}, {Texto(" -2 "), -2}, {Texto("150"), 0}, {Texto("-11"), 0},
            {Texto("abc"), 0}, {Texto(""), 0}, {Texto("\"\""), 0}, {std::nullopt, 0}, {Texto("99"), 99}};
        // The failure message names the text that was read, because a loop has no data row whose
        // name would tell which case broke.
        for (const auto &[texto, codigo] : casos)
            QVERIFY2(Obtem_Codigo_Mascara(texto) == codigo, qPrintable(texto.value_or("(none)")));
    }

    void marcas_e_faixas()
    {
        // The value runs from the end of the key to the closing bracket, and the key includes its
        // equals sign.
        QCOMPARE(Obtem_Valor_Marca("[T1=Remetente][Titulo=T1]", "T1="), QString("Remetente"));
        QCOMPARE(Obtem_Valor_Marca("[T1=Remetente][Titulo=T1]", "Titulo="), QString("T1"));
        QCOMPARE(Obtem_Valor_Marca("[t1=Remetente]", "T1="), QString());   // the key's case counts
        QCOMPARE(Obtem_Valor_Marca("[T1=Aberta", "T1="), QString());       // a tag never closed
        // A key is found wherever its tag stands, not only in the first tag.
        QCOMPARE(Obtem_Valor_Marca("[X=1][T2=B]", "T2="), QString("B"));

        // Title 0 means that the field belongs to no band.
        QCOMPARE(Le_Faixa_Titulo("sem marcas").titulo, 0);
        const Faixa_Campo f = Le_Faixa_Titulo("Notas [t1=Remetente][Titulo=T1]");   // "[T" in any case
        QCOMPARE(f.titulo, 1);
        QCOMPARE(f.t1, QString());   // the key itself is exact
        // Both parts are read together: the text of band 2, and the number that puts the field
        // under it.
        const Faixa_Campo g = Le_Faixa_Titulo("[T2=Outros][Titulo=T2]");
        QCOMPARE(g.t2, QString("Outros"));
        QCOMPARE(g.titulo, 2);
    }

    // A table of the test's own, with fields the metadata describes in
    // several ways: the first band's text is kept, band 2 alone grows the
    // headings, a field without metadata shows its name and its kind's width.
    void definicao_de_uma_tabela_de_teste()
    {
        // The table has no key, which is what leaves the definition without hidden columns and
        // without a condition. It lives in the database copy of this test alone.
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec("CREATE TABLE T_BOUND (Nu_Doc TEXT(14), Va_Um DOUBLE, Va_Dois DOUBLE, No_Livre TEXT(30))"));
        // Each entry holds the field, its caption, its mask and its description with the band
        // tags. No_Livre is left out on purpose, to show what a field gets without metadata.
        const QList<QStringList> meta = {
            {"Nu_Doc", "Documento[18]", "-1", "[T2=Origem][Titulo=T2]"},
            {"Va_Um", "Valor[0]", "\"1\"", "[T1=Remetente][Titulo=T1]"},
            {"Va_Dois", "Outro valor", "150", "[T1=Outro][Titulo=T1]"},
        };
        // The insert is positional, so the four values have to follow the table name in the order
        // in which DIC_CAMPOS_LISTA declares its columns.
        for (const QStringList &m : meta)
            QVERIFY(Banco::Executa("INSERT INTO DIC_CAMPOS_LISTA VALUES ('T_BOUND', ?, ?, ?, ?)",
                                   {m[0], m[1], m[2], m[3]}));
        Definicao_Bound d;
        // The fifth argument is the row limit: 0 turns into -1, which stands for no limit, while
        // the 5 used further down is kept as it is.
        QVERIFY(Monta_Definicao(Banco::db(), "23", "T_BOUND", "Teste", 0, d));
        QCOMPARE(d.limite, -1);
        QVERIFY(!d.temN);
        QVERIFY(d.chaves.isEmpty());
        QCOMPARE(Monta_Condicao(d).texto, QString());   // no key field, no condition
        QCOMPARE(Legendas(d, Papel::Ordem), QStringList());
        QCOMPARE(Legendas(d, Papel::Dados), (QStringList{"Documento", "Valor", "Outro valor", "No_Livre"}));
        QCOMPARE(d.colunas[0].codigo, -1);
        QCOMPARE(d.colunas[0].largura, 18);
        QCOMPARE(d.colunas[1].codigo, 1);
        // The mask has 18 characters, so the column is 18 wide although its caption says [0].
        QCOMPARE(d.colunas[1].largura, int(QString("###,###,###,##0.00").size()));   // [0]: the mask's length
        // The mask "150" is out of range, so a DOUBLE field ends up with code 0 and is treated as
        // free text.
        QCOMPARE(d.colunas[2].codigo, 0);
        QCOMPARE(d.colunas[2].largura, 8);   // free text: the field's size
        QCOMPARE(d.colunas[3].largura, 30);
        QCOMPARE(d.colunas[3].alinhamento, Alinhamento::Esquerda);
        // Va_Um and Va_Dois both point at band 1 with different texts. The first one read,
        // "Remetente", stays, and the second field only stretches the band, which runs from column
        // 1 to column 2.
        QCOMPARE(d.faixas[0].texto, QString("Remetente"));
        QCOMPARE(d.faixas[0].primeira, 1);
        QCOMPARE(d.faixas[0].ultima, 2);
        QCOMPARE(d.faixas[1].texto, QString("Origem"));
        QVERIFY(!d.tituloDuasLinhas);

        Definicao_Bound limitada;
        QVERIFY(Monta_Definicao(Banco::db(), "23", "T_BOUND", "Teste", 5, limitada));
        QCOMPARE(limitada.limite, 5);
        // A table that does not exist makes the function return false, so the result has to be
        // checked before the definition is used.
        QVERIFY(!Monta_Definicao(Banco::db(), "23", "T_INEXISTENTE", "Teste", 0, limitada));
    }

    // Every metadata row names a table and a field of the schema.
    void metadados_entregues_nomeiam_o_esquema()
    {
        // A misspelt field in the metadata would otherwise show only as a wrong heading or width.
        // The failure message gives table and field, so the row can be found.
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec("SELECT No_Tabela, No_Campo FROM DIC_CAMPOS_LISTA"));
        int n = 0;
        while (q.next()) {
            ++n;
            QVERIFY2(Schema::colunaExiste(Banco::db(), q.value(0).toString(), q.value(1).toString()),
                     qPrintable(q.value(0).toString() + "." + q.value(1).toString()));
        }
        // An empty table would pass the loop without checking anything, so at least one row is
        // required.
        QVERIFY(n > 0);
    }

    // ---- each sheet's grid

    void definicao_das_fichas_data()
    {
        // For sheets that hang from different parents: the hidden key fields, the data captions in
        // order, the index of the totalled column and the WHERE text that picks the rows of the
        // parent.
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("ocultas");
        QTest::addColumn<QStringList>("dados");
        QTest::addColumn<int>("colunaTotal");
        QTest::addColumn<QString>("condicao");
        // The three IPI sheets hide the same keys. Only the first two enter the condition;
        // In_Seq_Registro tells the rows of one establishment and sheet apart.
        const QStringList ipi{"In_Seq_Estabelecimento", "In_Ficha", "In_Seq_Registro"};
        // Index 5 counts the whole grid: three hidden columns at 0 to 2, "Ordem" at 3, "CNPJ/CPF"
        // at 4 and "Valor" at 5. Adding a column before the value moves the total.
        QTest::newRow("23") << "23" << ipi
                            << QStringList{"CNPJ/CPF", "Valor", "SUBSTITUIÇÃO TRIBUTÁRIA S/N", "RELAÇÃO DE INTERDEPENDÊNCIA S/N"}
                            << 5 << "In_Seq_Estabelecimento = ? AND In_Ficha = ?";
        QTest::newRow("24") << "24" << ipi
                            << QStringList{"Código NCM", "Ex", "Insumos/Mercadorias", "Valor", "SUBSTITUIÇÃO TRIBUTÁRIA S/N"}
                            << 7 << "In_Seq_Estabelecimento = ? AND In_Ficha = ?";
        QTest::newRow("26") << "26" << ipi
                            << QStringList{"Código NCM", "Ex", "Produtos/Mercadorias/Insumos", "Valor",
                                           "SUBSTITUIÇÃO TRIBUTÁRIA S/N"}
                            << 7 << "In_Seq_Estabelecimento = ? AND In_Ficha = ?";
        // Sheet 31 has an amount but no footer total, which the definition expresses as -1.
        QTest::newRow("31") << "31" << QStringList{"In_Seq_Ent_Sai", "In_Ficha", "In_Seq_Registro"}
                            << QStringList{"Nome Empresarial", "País", "Valor da Operação", "Condição da Pessoa"} << -1
                            << "In_Seq_Ent_Sai = ? AND In_Ficha = ?";
        // Sheet 65 hides one key fewer and its condition names no sheet: the rows are picked by
        // the parent alone, and the value stands at 2 + 1 + 1 = 4.
        QTest::newRow("65") << "65" << QStringList{"In_Seq_Pai", "In_Seq_Registro"} << QStringList{"CNPJ", "Receita"}
                            << 4 << "In_Seq_Pai = ?";
    }

    void definicao_das_fichas()
    {
        QFETCH(QString, ficha);
        QFETCH(QStringList, ocultas);
        QFETCH(QStringList, dados);
        QFETCH(int, colunaTotal);
        QFETCH(QString, condicao);
        auto lista = abre(ficha);
        QVERIFY(lista);
        const Definicao_Bound &d = lista->Definicao();
        QCOMPARE(Legendas(d, Papel::Oculta), ocultas);
        QCOMPARE(Legendas(d, Papel::Dados), dados);
        // "Ordem" stands just before the first data column.
        QCOMPARE(d.colunas.at(ocultas.size()).legenda, QString("Ordem"));
        QCOMPARE(d.colunaTotal, colunaTotal);
        // The footer label goes in the column to the left of the total, and there is none (-1)
        // when the sheet has no total.
        QCOMPARE(d.colunaRotulo, colunaTotal < 0 ? -1 : colunaTotal - 1);
        QCOMPARE(d.limite, -1);   // the dictionary's 0: no limit
        QCOMPARE(Monta_Condicao(d).texto, condicao);
    }

    // ---- typing

    void teclas_data()
    {
        // The result is the text to insert at the cursor, which may differ from the key; an empty
        // result means that the key is dropped. The codes are those of the masks: 1 an amount with
        // two decimals, 31 one without, 32 yes/no, 25 an NCM, -1 a CNPJ or CPF, 0 free text.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<QString>("resultado");
        // A comma at the very start brings its own zero, so one key inserts two characters.
        QTest::newRow("comma first") << 1 << "" << 0 << "," << "0,";
        QTest::newRow("point is a comma") << 1 << "12" << 2 << "." << ",";
        QTest::newRow("second comma") << 1 << "1,5" << 3 << "," << "";
        // A comma after the "1" of "1234" would leave "234" behind it, three decimals where the
        // mask allows two.
        QTest::newRow("comma with too many after") << 1 << "1234" << 1 << "," << "";
        QTest::newRow("comma without decimals") << 31 << "12" << 2 << "," << "";
        QTest::newRow("minus in an amount") << 1 << "" << 0 << "-" << "";
        QTest::newRow("minus in free text") << 0 << "A" << 1 << "-" << "-";
        QTest::newRow("letter in an amount") << 1 << "1" << 1 << "a" << "";
        // Twelve digits fill the integer part, the same bound that the check of the cell applies
        // to a finished value.
        QTest::newRow("digit, integer part full") << 1 << "123456789012" << 12 << "3" << "";
        QTest::newRow("digit, decimals full") << 1 << "1,25" << 4 << "3" << "";
        // The cursor decides which part a digit belongs to. In "1,25" the decimals are full, yet
        // at position 0 the digit joins the integer part, which still has room.
        QTest::newRow("digit before a full comma") << 1 << "1,25" << 0 << "3" << "3";
        QTest::newRow("letter in a CNPJ") << -1 << "1122" << 4 << "x" << "";
        QTest::newRow("digit in a CNPJ") << -1 << "1122" << 4 << "3" << "3";
        QTest::newRow("letter in an NCM") << 25 << "8471" << 4 << "a" << "";
        QTest::newRow("s raised") << 32 << "" << 0 << "s" << "S";
        QTest::newRow("N passes") << 32 << "" << 0 << "N" << "N";
        QTest::newRow("other letter in yes/no") << 32 << "" << 0 << "x" << "";
        QTest::newRow("digit in yes/no") << 32 << "" << 0 << "1" << "";
        QTest::newRow("letter in free text") << 0 << "" << 0 << "a" << "a";
    }

    void teclas()
    {
        QFETCH(int, codigo);
        QFETCH(QString, texto);
        QFETCH(int, cursor);
        QFETCH(QString, tecla);
        QFETCH(QString, resultado);
        // The filter takes one character at a time, so only the first character of the column is
        // used.
        QCOMPARE(Filtra_Tecla(codigo, texto, cursor, tecla.at(0)), resultado);
    }

    void critica_da_celula_data()
    {
        // The check works on the whole text when the cell is left and gives a verdict, the value
        // to keep and a message code. Refusal does not always carry a message: the yes/no and
        // country cases leave it empty.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("mensagem");
        // Built with its check digits by the shared helper, so the valid case does not rest on a
        // number copied by hand.
        const QString cnpj = CNPJ("112223330001");
        // An amount left empty, or with a minus alone, is kept as "0", whereas an empty CNPJ
        // further down stays empty.
        QTest::newRow("empty amount") << 1 << "23" << "" << true << "0" << "";
        QTest::newRow("minus alone") << 1 << "23" << "-" << true << "0" << "";
        QTest::newRow("leading comma") << 1 << "23" << ",5" << true << "0,5" << "";
        // The largest amount accepted: twelve integer digits and two decimals. One more integer
        // digit gives 001455.
        QTest::newRow("twelve integer digits") << 1 << "23" << "999999999999,99" << true << "999999999999,99" << "";
        QTest::newRow("thirteen integer digits") << 1 << "23" << "1234567890123" << false << "" << "001455";
        QTest::newRow("integer amount too long") << 31 << "23" << "1234567890123" << false << "" << "001455";
        QTest::newRow("fifteen nines") << 1 << "23" << QString(15, u'9') << false << "" << "001455";
        // Twenty digits are more than a 64-bit integer can hold, so this case also shows that a
        // very long text is refused and does not wrap round to some smaller number.
        QTest::newRow("twenty nines") << 1 << "23" << QString(20, u'9') << false << "" << "001455";
        QTest::newRow("minus fifteen nines") << 1 << "23" << u'-' + QString(15, u'9') << false << "" << "001455";
        // Code 3, a percentage of three integer places.
        QTest::newRow("empty percentage") << 3 << "23" << "" << true << "0" << "";
        QTest::newRow("percentage in its places") << 3 << "23" << "100,5" << true << "100,5" << "";
        QTest::newRow("percentage past its places") << 3 << "23" << "1000" << false << "" << "001455";
        QTest::newRow("percentage of fifteen nines") << 3 << "23" << QString(15, u'9') << false << "" << "001455";
        QTest::newRow("valid CNPJ") << -1 << "23" << cnpj << true << cnpj << "";
        // The same kind of mistake has its own message on each sheet: the code begins with the
        // number of the sheet, 25 here and 23 in the next case.
        QTest::newRow("wrong CNPJ on 25") << -1 << "25" << "11222333000182" << false << "" << "250020";
        QTest::newRow("wrong CPF on 23") << -1 << "23" << "12345678900" << false << "" << "230020";
        // A number made only of zeros is accepted, with eleven digits on sheet 23 and with
        // fourteen on sheet 25.
        QTest::newRow("eleven zeros on 23") << -1 << "23" << "00000000000" << true << "00000000000" << "";
        QTest::newRow("fourteen zeros on 25") << -1 << "25" << "00000000000000" << true << "00000000000000" << "";
        // Sheet 65 takes a CNPJ only, so a CPF whose check digits are right is still refused.
        QTest::newRow("a valid CPF on 65") << -1 << "65" << "52998224725" << false << "" << "650010";
        QTest::newRow("twelve digits") << -1 << "23" << "123456789012" << false << "" << "230020";
        QTest::newRow("empty CNPJ") << -1 << "23" << "" << true << "" << "";
        QTest::newRow("short NCM on 24") << 25 << "24" << "8471" << false << "" << "240020";
        // Unlike a CNPJ, an NCM may not be left empty.
        QTest::newRow("empty NCM on 26") << 25 << "26" << "" << false << "" << "260020";
        QTest::newRow("NCM") << 25 << "24" << "84713012" << true << "84713012" << "";
        QTest::newRow("yes/no lower case") << 32 << "23" << "s" << true << "S" << "";
        QTest::newRow("yes/no other") << 32 << "23" << "X" << false << "" << "";
        QTest::newRow("no country") << -2 << "31" << "" << false << "" << "";
    }

    void critica_da_celula()
    {
        QFETCH(int, codigo);
        QFETCH(QString, ficha);
        QFETCH(QString, valor);
        QFETCH(bool, aceito);
        QFETCH(QString, guardado);
        QFETCH(QString, mensagem);
        const Critica c = Critica_Celula(codigo, ficha, valor);
        QCOMPARE(c.aceito, aceito);
        // The kept value is compared only for accepted cells; what a refused cell holds is checked
        // in an_amount_is_checked_by_its_field.
        if (aceito)
            QCOMPARE(c.valor, guardado);
        QCOMPARE(c.mensagem, mensagem);
    }

    // An amount is checked at entry by the rule of the record lists for its
    // field of the delivery file, one message per kind, the largest value
    // named in the decimals of the cell's mask; then by the mask's places.
    void an_amount_is_checked_by_its_field_data()
    {
        // The width counts digits with the two decimals included and without the comma: a width of
        // 5 allows 999,99, and 1000 would need six.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("largura");       // 0: the layout has no field for it
        QTest::addColumn<bool>("comSinal");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("maior");
        QTest::newRow("in its field") << 1 << 5 << false << "999,99" << "" << "";
        QTest::newRow("wider than its field") << 1 << 5 << false << "1000" << "001462" << "999,99";
        QTest::newRow("wider by a cent") << 1 << 12 << true << "10000000000" << "001462" << "9.999.999.999,99";
        // The limit is the same as in the case before, but a mask without decimals names it
        // without its cents.
        QTest::newRow("wider, a whole-number mask") << 31 << 12 << true << "10000000000" << "001462"
                                                    << "9.999.999.999";
        QTest::newRow("negative without a sign") << 1 << 14 << false << "-5" << "001463" << "";
        QTest::newRow("negative with a sign") << 1 << 14 << true << "-5" << "" << "";
        QTest::newRow("letters") << 1 << 14 << true << "abc" << "001464" << "";
        QTest::newRow("two commas") << 1 << 14 << true << "1,2,3" << "001464" << "";
        QTest::newRow("letters without a field") << 1 << 0 << true << "abc" << "001464" << "";
        // Eleven integer digits and two decimals fit a width of 14 and the sign is allowed, so it
        // is the range check that refuses this value and not the field.
        QTest::newRow("below the declaration's range") << 1 << 14 << true << "-100000000000" << "001455" << "";
        // This text is also wider than the field, yet it gets 001455: an amount that is too long
        // is caught before the field is looked at.
        QTest::newRow("too long for an amount") << 1 << 14 << true << QString(15, u'9') << "001455" << "";
        // The field would take 1000; the three integer places of the percentage mask refuse it, as
        // the last of the checks.
        QTest::newRow("a percentage past its mask") << 3 << 14 << true << "1000" << "001455" << "";
    }

    void an_amount_is_checked_by_its_field()
    {
        QFETCH(int, codigo);
        QFETCH(int, largura);
        QFETCH(bool, comSinal);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        QFETCH(QString, maior);
        const Leiaute_Campos::Campo campo{largura, Campo_Entrega::Formato_Numero{2, comSinal}};
        // A width of 0 passes a null pointer, the way to say that the delivery layout has no field
        // for this amount. The other checks still apply.
        const Critica c = Critica_Celula(codigo, "23", valor, {}, largura > 0 ? &campo : nullptr);
        QCOMPARE(c.aceito, mensagem.isEmpty());
        QCOMPARE(c.mensagem, mensagem);
        // The parameter is set only for the message that names a largest value; a missing one is
        // compared as empty text.
        QCOMPARE(c.parametro.value_or(QString()), maior);
        // A refused cell keeps what was typed, for the user to mend.
        if (!c.aceito)
            QCOMPARE(c.valor, valor);
    }

    void celula_exibida()
    {
        // With code -1 the number of digits picks the pattern: fourteen are shown as a CNPJ and
        // eleven as a CPF.
        QCOMPARE(Formata_Celula(-1, "11222333000181"), QString("11.222.333/0001-81"));
        QCOMPARE(Formata_Celula(-1, "52998224725"), QString("529.982.247-25"));
        QCOMPARE(Formata_Celula(32, "S"), QString("Sim"));
        QCOMPARE(Formata_Celula(32, "N"), QString("Não"));
        // Display adds the thousands points and fills up to two decimals, so "1234,5" becomes
        // "1.234,50". The value kept in the row is not formatted this way.
        QCOMPARE(Formata_Celula(1, "1234,5"), QString("1.234,50"));
        QCOMPARE(Formata_Celula(25, "84713012"), QString("8471.30.12"));
        QCOMPARE(Formata_Celula(0, "Livre"), QString("Livre"));
    }

    // ---- the list

    // Rows typed under one establishment list under it only, in value order,
    // numbered; the footer total counts them exactly.
    void linhas_por_estabelecimento_em_ordem_de_valor()
    {
        // A second establishment of the same declaration, so that its rows share the table and the
        // sheet number with those of the first and only the parent key separates them.
        const int outro = Declaracao_Teste::Insere_Estabelecimento(declaracao, QStringLiteral("000262"));
        auto lista = abre("25");
        QVERIFY(lista);
        QCOMPARE(inclui(*lista, {{"Nu_CNPJ_CPF", CNPJ("998887770001")}, {"Va_Remet_Desti_Mercad_Insumos", "10,10"}}),
                 Lista_Bound::Resultado::Gravada);
        QCOMPARE(inclui(*lista, {{"Nu_CNPJ_CPF", "52998224725"}, {"Va_Remet_Desti_Mercad_Insumos", "2500"}}),
                 Lista_Bound::Resultado::Gravada);
        // 10,10 + 2500 = 2.510,10. The footer follows the rows as they are written, with no need
        // to open the list again.
        QCOMPARE(lista->Texto_Total(), QString("2.510,10"));

        // The parent is changed before the second list is opened, because a list loads its rows
        // when it is configured.
        User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento = outro;
        auto doOutro = abre("25");
        QCOMPARE(doOutro->Quantidade(), 0);
        // With no rows the footer is empty text, not "0,00".
        QCOMPARE(doOutro->Texto_Total(), QString());
        QCOMPARE(inclui(*doOutro, {{"Va_Remet_Desti_Mercad_Insumos", "7"}}), Lista_Bound::Resultado::Gravada);
        QCOMPARE(Conta("SELECT count(*) FROM IPI_REMETENTE_DESTINATARIO_MERC_INS WHERE In_Seq_Estabelecimento = ? "
                       "AND In_Ficha = '25'",
                       {outro}),
                 1);

        User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento = estabelecimento;
        auto denovo = abre("25");
        // Opened again, the list is sorted by value from the largest down, so the row typed second
        // comes first. The amount typed as "10,10" reads back as "10,1", the plain form of the
        // number.
        QCOMPARE(coluna(*denovo, "Va_Remet_Desti_Mercad_Insumos"), (QStringList{"2500", "10,1"}));
        QCOMPARE(coluna(*denovo, "N"), (QStringList{"1", "2"}));
        // Sheet 23 shares the table and lists none of them.
        QCOMPARE(abre("23")->Quantidade(), 0);
    }

    // A new row left blank is dropped; one with no current parent row is
    // refused and the user told.
    void linha_vazia_e_linha_sem_pai()
    {
        auto lista = abre("23");
        // An empty yes/no cell is refused, being neither S nor N, and leaves the list marked with
        // a failed cell.
        QVERIFY(lista->Digita(0, lista->Definicao().Coluna_Do_Campo("IN_SUBSTITUICAO_TRIBUTARIA"), "") == false);
        // While the mark stands, Confirma_Linha does nothing, as limite_do_total shows. It has to
        // be cleared before the blank row can be judged.
        lista->Define_Falha_Celula(false);
        QVERIFY(lista->Digita(0, lista->Definicao().Coluna_Do_Campo("Nu_CNPJ_CPF"), ""));
        QCOMPARE(lista->Confirma_Linha(), Lista_Bound::Resultado::Descartada);
        QCOMPARE(Conta("SELECT count(*) FROM IPI_REMETENTE_DESTINATARIO_MERC_INS"), 0);

        // Key 0 means that no establishment is current. The typing itself is accepted, and the
        // refusal comes when the row is to be written.
        User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento = 0;
        QCOMPARE(inclui(*lista, {{"Va_Remet_Desti_Mercad_Insumos", "5"}}), Lista_Bound::Resultado::Recusada);
        QCOMPARE(Conta("SELECT count(*) FROM IPI_REMETENTE_DESTINATARIO_MERC_INS"), 0);
        QCOMPARE(lista->Linha_Pendente(), 0);   // still there, as typed
        // Valor_Campo reads the row as stored, which is still blank, while the model's data shows
        // the pending text. Code that needs what the user typed must not take it from Valor_Campo.
        QCOMPARE(lista->Valor_Campo(0, "Va_Remet_Desti_Mercad_Insumos"), QString());
        QCOMPARE(lista->index(0, lista->Definicao().colunaTotal).data().toString(), QString("5,00"));
        QVERIFY(respostas->pedidos.last().texto.contains("não foi gravada"));
    }

    // The footer total's bound: a first value need only fit; a second that
    // takes the total beyond 999.999.999.999,99 is refused with 001455.
    void limite_do_total()
    {
        auto lista = abre("23");
        const int valor = lista->Definicao().colunaTotal;
        QCOMPARE(inclui(*lista, {{"Va_Remet_Desti_Mercad_Insumos", "999999999999"}}), Lista_Bound::Resultado::Gravada);
        QVERIFY(!lista->Digita(1, valor, "1"));
        QCOMPARE(respostas->pedidos.last().texto, Geral::Obtem_Mensagem("001455"));
        QVERIFY(lista->Falha_Celula());
        // Nada tells that nothing was tried: with a failed cell the row is neither written nor
        // dropped.
        QCOMPARE(lista->Confirma_Linha(), Lista_Bound::Resultado::Nada);
        lista->Define_Falha_Celula(false);
        QVERIFY(lista->Digita(1, valor, "0,99"));
        QCOMPARE(lista->Confirma_Linha(), Lista_Bound::Resultado::Gravada);
        // Changing the first row's own value counts it once.
        QVERIFY(lista->Digita(0, valor, "999999999999"));
        QCOMPARE(lista->Confirma_Linha(), Lista_Bound::Resultado::Gravada);
        QCOMPARE(lista->Texto_Total(), QString("999.999.999.999,99"));
    }

    // A failing write is reported, and leaves the table and the row as typed.
    void falha_ao_gravar_mantem_a_linha()
    {
        auto lista = abre("23");
        QSqlQuery q(Banco::db());
        // The trigger makes SQLite abort any insert into this table, which gives a real write
        // error without touching the code of the list.
        QVERIFY(q.exec("CREATE TRIGGER recusa BEFORE INSERT ON IPI_REMETENTE_DESTINATARIO_MERC_INS "
                       "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        QCOMPARE(inclui(*lista, {{"Va_Remet_Desti_Mercad_Insumos", "42"}}), Lista_Bound::Resultado::Falhou);
        QVERIFY(!respostas->pedidos.isEmpty());
        QCOMPARE(lista->Linha_Pendente(), 0);
        // The edit role gives the text as typed, "42", where the display role would format it.
        QCOMPARE(lista->index(0, lista->Definicao().colunaTotal).data(Qt::EditRole).toString(), QString("42"));
        QCOMPARE(Conta("SELECT count(*) FROM IPI_REMETENTE_DESTINATARIO_MERC_INS"), 0);
        QVERIFY(q.exec("DROP TRIGGER recusa"));
        // The same pending row is written on the second try with nothing typed again, and the
        // count that follows shows that it went in just once.
        QCOMPARE(lista->Confirma_Linha(), Lista_Bound::Resultado::Gravada);
        QCOMPARE(Conta("SELECT count(*) FROM IPI_REMETENTE_DESTINATARIO_MERC_INS"), 1);
    }

    // Sheet 31: the country's order number goes with the row; the count of
    // counterparts is stored in the operation.
    void contratantes_da_exportacao()
    {
        // The parent of sheet 31 is the current export operation, so its key has to be set before
        // the list is opened.
        VarPublica::Seq_Exportacao_Corrente = Declaracao_Teste::Insere_Operacao(declaracao, "30", 1);
        auto lista = abre("31");
        // Both rows have the same value, so the order seen after the list is opened again cannot
        // come from the amounts.
        QCOMPARE(inclui(*lista, {{"No_Empresa", "Zeta Corp"}, {"Co_Pais", "249"}, {"Va_Operacao", "10"},
                                 {"In_Condicao_Pessoa", "1"}}),
                 Lista_Bound::Resultado::Gravada);
        QCOMPARE(inclui(*lista, {{"No_Empresa", "Alfa Ltd"}, {"Co_Pais", "013"}, {"Va_Operacao", "10"},
                                 {"In_Condicao_Pessoa", "1"}}),
                 Lista_Bound::Resultado::Gravada);
        // The count is stored by this call of its own, and the query below reads it from the
        // parent table, not from the rows of the list.
        QVERIFY(lista->Atualiza_Qtd_Remetentes());
        QCOMPARE(Conta("SELECT Qt_Remetentes_Destinatarios FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Seq_Ent_Sai = ?",
                       {VarPublica::Seq_Exportacao_Corrente}),
                 2);
        // Co_Pais_N was never typed: the list derives it from the code, "013" giving 13.
        QCOMPARE(Conta("SELECT Co_Pais_N FROM TC_REMETENTES_DESTINATARIO_DIVISAS WHERE No_Empresa = 'Alfa Ltd'"), 13);
        auto denovo = abre("31");
        QCOMPARE(coluna(*denovo, "No_Empresa"), (QStringList{"Alfa Ltd", "Zeta Corp"}));   // by the country's order
        QCOMPARE(denovo->index(0, denovo->Definicao().Coluna_Do_Campo("Co_Pais")).data().toString(),
                 QString("AFEGANISTAO"));
        // Brazil is no country of a foreign counterpart.
        const QList<QPair<QString, QString>> paises = denovo->Lista_Valores(denovo->Definicao().Coluna_Do_Campo("Co_Pais"));
        // none_of is true for an empty list, so the list is first shown to hold something.
        QVERIFY(!paises.isEmpty());
        QVERIFY(std::none_of(paises.begin(), paises.end(), [](const auto &p) { return p.first == u"105"; }));
        QCOMPARE(denovo->Lista_Valores(denovo->Definicao().Coluna_Do_Campo("In_Condicao_Pessoa")).size(), 3);
    }

    // Sheet 65: the declarant's row ("0") is kept wherever it stands; a row
    // typed here is "1", never Null; the consortium's fields are read.
    void participantes_do_consorcio()
    {
        // The parent of sheet 65 is the current consortium. Both the list and
        // Obtem_Campo_Participacao_Consorcio depend on this key.
        VarPublica::Seq_Participacao_Corrente = Declaracao_Teste::Insere_Consorcio(declaracao, "1");
        QVERIFY(Banco::Executa("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET Va_Receita_Consorcio = 1500.5"));
        // The declarant's row goes in by SQL, because a row typed into the list is given "1" and
        // could not stand for it.
        QVERIFY(Banco::Executa("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, Nu_CNPJ_Participante, "
                               "Va_Receita_Participante, In_Lider_64) VALUES (?, '11222333000181', 100, '0')",
                               {VarPublica::Seq_Participacao_Corrente}));
        QCOMPARE(Obtem_Campo_Participacao_Consorcio("PJ_PARTICIPACOES_CONSORCIOS", "Nu_CNPJ_Consorcio"),
                 QString("33444555000166"));
        // The number comes back with a decimal comma, the form the cells use, and not with the
        // point of the database.
        QCOMPARE(Obtem_Campo_Participacao_Consorcio("PJ_PARTICIPACOES_CONSORCIOS", "Va_Receita_Consorcio"),
                 QString("1500,5"));
        // A field that the table lacks gives empty text, the same as a field without a value, so a
        // misspelt name does not show by itself.
        QCOMPARE(Obtem_Campo_Participacao_Consorcio("PJ_PARTICIPACOES_CONSORCIOS", "Campo_Inexistente"), QString());

        auto lista = abre("65");
        QCOMPARE(inclui(*lista, {{"Nu_CNPJ_Participante", CNPJ("998887770001")}, {"Va_Receita_Participante", "900"}}),
                 Lista_Bound::Resultado::Gravada);
        QCOMPARE(Conta("SELECT count(*) FROM PJ_PARTICIPANTES_CONSORCIO WHERE In_Lider_64 = '1'"), 1);
        QCOMPARE(Conta("SELECT count(*) FROM PJ_PARTICIPANTES_CONSORCIO WHERE In_Lider_64 IS NULL"), 0);

        // A row of an older copy left Null sorts first: the declarant's row,
        // second now, still cannot be deleted.
        QVERIFY(Banco::Executa("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, Nu_CNPJ_Participante, "
                               "Va_Receita_Participante, In_Lider_64) VALUES (?, ?, 5, NULL)",
                               {VarPublica::Seq_Participacao_Corrente, CNPJ("776665550001")}));
        auto denovo = abre("65");
        // SQLite sorts Null before any value, and the list reads it as empty text. This puts the
        // declarant's row at index 1, where a rule tied to the first row would miss it.
        QCOMPARE(coluna(*denovo, "In_Lider_64"), (QStringList{"", "0", "1"}));
        // -1 tells that the row was refused and kept. The rule looks at the "0" in In_Lider_64,
        // not at the position.
        QCOMPARE(denovo->Exclui_Linha(1), -1);
        // Only the first twenty characters are compared, enough to recognise the message.
        QCOMPARE(respostas->pedidos.last().texto.left(20), Geral::Obtem_Mensagem("650005").left(20));
        QCOMPARE(Conta("SELECT count(*) FROM PJ_PARTICIPANTES_CONSORCIO"), 3);
        QCOMPARE(denovo->Exclui_Linha(0), 0);
        // The list itself drops the row and numbers the rest from 1 again, without being opened
        // anew.
        QCOMPARE(coluna(*denovo, "In_Lider_64"), (QStringList{"0", "1"}));
        QCOMPARE(coluna(*denovo, "N"), (QStringList{"1", "2"}));
    }

    // A sheet the dictionary lacks is reported as its list is set up: the
    // message opens outside the model's reset, never inside it, where its
    // event loop would let a view read a model half-way changed.
    void mensagem_fora_do_reinicio_do_modelo()
    {
        Lista_Bound lista;
        bool reiniciando = false;
        // The two signals mark the start and the end of a reset, so the flag is true exactly while
        // the model is half-way changed.
        connect(&lista, &QAbstractItemModel::modelAboutToBeReset, this, [&] { reiniciando = true; });
        connect(&lista, &QAbstractItemModel::modelReset, this, [&] { reiniciando = false; });
        QList<bool> dentro;
        // This responder takes the place of the scripted one, noting for each message whether a
        // reset was running, then gives the default answer so that Configura can go on.
        MessageService::Responder anterior = MessageService::setResponder([&](const MessageService::Pedido &p) {
            dentro << reiniciando;
            return MessageService::respostaPadrao(p.estilo);
        });
        // The responder holds references to locals of this function. The guard puts the former one
        // back even when a check below returns early; otherwise a later message would call it with
        // those locals gone.
        const auto restaura = qScopeGuard([&] { MessageService::setResponder(std::move(anterior)); });
        VarPublica::Ficha_Corrente = QStringLiteral("99");
        lista.Configura(QStringLiteral("99"));
        // Without a message the comparison below would match two empty lists and prove nothing.
        QVERIFY(!dentro.isEmpty());   // the sheet missing was reported
        QCOMPARE(dentro, QList<bool>(dentro.size(), false));
    }

    // A stored amount that no amount can hold (left by another program or a
    // damaged file): the list opens with the value's digits in its row, one
    // message names it, the footer shows a total beyond the limit, and the
    // row can be mended; another field of the row written keeps it as stored.
    void quantia_fora_do_tipo_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("outro");       // another field the row is changed in
        QTest::addColumn<QString>("texto");       // what it is changed to
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<double>("guardado");
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<QString>("total");       // the footer (65: the declarant's row holds 100)
        // The footer adds the declarant's 100 to the stored amount: 1000000000000000 + 100 =
        // 1000000000000100. Out of range, values are shown as plain digits with no thousands
        // points.
        QTest::newRow("65, 1e15") << "65" << "Va_Receita_Participante" << "Nu_CNPJ_Participante"
                                  << CNPJ("998887770001") << "Receita" << 1e15 << "1000000000000000"
                                  << "1000000000000100";
        // The lower side of the range: -930000000000000 + 100 = -929999999999900.
        QTest::newRow("65, negative, just beyond")
            << "65" << "Va_Receita_Participante" << "Nu_CNPJ_Participante" << CNPJ("998887770001") << "Receita"
            << -9.3e14 << "-930000000000000" << "-929999999999900";
        QTest::newRow("31, 1e15") << "31" << "Va_Operacao" << "No_Empresa" << "Alfa Ltd" << "Valor da Operação"
                                  << 1e15 << "1000000000000000" << "";
    }

    void quantia_fora_do_tipo()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, campo);
        QFETCH(QString, outro);
        QFETCH(QString, texto);
        QFETCH(QString, legenda);
        QFETCH(double, guardado);
        QFETCH(QString, digitos);
        QFETCH(QString, total);
        const bool consorcio = ficha == u"65";
        QString tabela;
        if (consorcio) {
            VarPublica::Seq_Participacao_Corrente = Declaracao_Teste::Insere_Consorcio(declaracao, "1");
            // The field of the consortium gets the same amount, so that reading it through
            // Obtem_Campo_Participacao_Consorcio is covered as well.
            QVERIFY(Banco::Executa("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET Va_Receita_Consorcio = ?", {guardado}));
            tabela = "PJ_PARTICIPANTES_CONSORCIO";
            QVERIFY(Banco::Executa("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, Nu_CNPJ_Participante, "
                                   "Va_Receita_Participante, In_Lider_64) VALUES (?, '11222333000181', 100, '0')",
                                   {VarPublica::Seq_Participacao_Corrente}));
            QVERIFY(Banco::Executa("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, Nu_CNPJ_Participante, "
                                   "Va_Receita_Participante, In_Lider_64) VALUES (?, ?, ?, '1')",
                                   {VarPublica::Seq_Participacao_Corrente, CNPJ("776665550001"), guardado}));
        } else {
            VarPublica::Seq_Exportacao_Corrente = Declaracao_Teste::Insere_Operacao(declaracao, "30", 1);
            tabela = "TC_REMETENTES_DESTINATARIO_DIVISAS";
            QVERIFY(Banco::Executa("INSERT INTO TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, No_Empresa, "
                                   "Co_Pais, Co_Pais_N, Va_Operacao, In_Condicao_Pessoa) VALUES (?, '31', 'Zeta Corp', "
                                   "'249', 249, ?, '1')",
                                   {VarPublica::Seq_Exportacao_Corrente, guardado}));
        }
        auto lista = abre(ficha);
        QVERIFY(lista);
        // On sheet 65 the declarant's "0" sorts before the "1" of the damaged row, which is
        // therefore at index 1. On sheet 31 the damaged row is the only one.
        const int linha = consorcio ? 1 : 0;
        const int c = lista->Definicao().Coluna_Do_Campo(campo);
        QCOMPARE(lista->Valor_Campo(linha, campo), digitos);
        QCOMPARE(lista->index(linha, c).data().toString(), digitos);
        // One message in all, although the value matters to the cell and, on sheet 65, to the
        // footer too.
        QCOMPARE(respostas->pedidos.size(), 1);
        QCOMPARE(respostas->pedidos[0].texto, Geral::Obtem_Mensagem("001455"));
        // The detail counts rows from 1 and names the column by its caption, for example: Linha 2,
        // coluna "Receita": 1000000000000000.
        QCOMPARE(respostas->pedidos[0].detalhe,
                 QString("Linha %1, coluna \"%2\": %3").arg(linha + 1).arg(legenda, digitos));
        if (consorcio) {
            QCOMPARE(Obtem_Campo_Participacao_Consorcio("PJ_PARTICIPACOES_CONSORCIOS", "Va_Receita_Consorcio"), digitos);
            QCOMPARE(lista->Texto_Total(), total);
        }

        // Another field of the row: the stored amount goes back as it was,
        // unless the footer's total would stay beyond its limit.
        QVERIFY(lista->Digita(linha, lista->Definicao().Coluna_Do_Campo(outro), texto));
        // Sheet 65 refuses the row because its total would still be past the limit. Sheet 31 has
        // no total, so there the new name is written.
        QCOMPARE(lista->Confirma_Linha(), consorcio ? Lista_Bound::Resultado::Recusada : Lista_Bound::Resultado::Gravada);
        // Counting by the exact number shows that the stored amount was not rounded or cut,
        // whether the row was written or refused.
        QCOMPARE(Conta(QString("SELECT count(*) FROM %1 WHERE %2 = ?").arg(tabela, campo), {guardado}), 1);
        // On sheet 65 the refused change is still pending. It is dropped so that the next step
        // writes the mended amount alone.
        lista->Descarta_Pendente();

        // The amount mended: written, and the total is the rows' again.
        QVERIFY(lista->Digita(linha, c, "250,5"));
        QCOMPARE(lista->Confirma_Linha(), Lista_Bound::Resultado::Gravada);
        QCOMPARE(Conta(QString("SELECT count(*) FROM %1 WHERE %2 = 250.5").arg(tabela, campo)), 1);
        // The mended 250,50 and the declarant's 100 give 350,50: the footer is a formatted total
        // once more.
        if (consorcio)
            QCOMPARE(lista->Texto_Total(), QString("350,50"));
        // On sheet 65 the second message is the one for the refused row. Mending the amount and
        // reading the consortium's field add none.
        QCOMPARE(respostas->pedidos.size(), consorcio ? 2 : 1);
    }
};

// Supplies main, which creates the application object and runs the private slots as tests. The
// .moc is included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_Config_Bound)
#include "tst_Config_Bound.moc"
