/*
 * Tests the rebuilding of a stored declaration after its answers change. Most tests store one
 * through Origem or Teste::Cria, alter a copy of its record, run Reconstroi and compare the tables
 * under the old and the new number; the rest call the Banco functions directly with small inputs.
 * The state they share is global: Nova_Declaracao takes the altered record in and gives the new
 * number out, and Declaracao_Corrente is the declaration being worked on. Each test gets a newly
 * opened program, a scripted responder for messages and a recalculation hook that only records its
 * calls.
 */
#include "Declaracao_Teste.h"
#include "TestSupport.h"
#include "declaration/Banco_Reconstrucao.h"
#include "declaration/Recalculo_Declaracao.h"
#include "platform/RuntimeError.h"
#include "platform/TransactionScope.h"

#include <QTest>

#include <memory>

using User_Types_Public::Declaracao_Corrente;
using User_Types_Public::Nova_Declaracao;

namespace {

// Values are bound as parameters, but the table and column names are pasted into the SQL text, so
// they have to be plain identifiers written by the tests. A failed insert ends the run through
// qFatal, because a helper that returns a value cannot use QVERIFY. The result is the new row's
// id, which callers use as the parent key of child rows.
qint64 Insere(const QString &tabela, const QList<std::pair<QString, QVariant>> &valores)
{
    QStringList colunas, marcas;
    QVariantList dados;
    for (const auto &[coluna, valor] : valores) {
        colunas << coluna;
        marcas << QStringLiteral("?");
        dados << valor;
    }
    QSqlQuery q = Teste::Consulta(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(u','), marcas.join(u',')), dados);
    if (!q.isActive())
        qFatal("insert into %s failed", qPrintable(tabela));
    return q.lastInsertId().toLongLong();
}

// Tells Origem which sheets get their Linha_01 filled by an UPDATE. It compares whole codes, so a
// sheet with any other code, or none, is left as Teste::Cria made it.
bool Periodica(const QString &periodicidade)
{
    return periodicidade == u"T" || periodicidade == u"A" || periodicidade == u"TA" || periodicidade == u"M";
}

// Sheets that Origem fills with two plain rows each. Sheets 19, 30, 32, 34 and 64 are not here,
// since their rows need children and Origem builds them one by one. They are texts and not numbers
// because of 61A and 61B.
const QStringList Listas = {"28", "41", "42", "43", "44", "45", "52", "53", "54", "55", "56",
                            "57", "58", "59", "60", "61A", "61B", "62", "63", "66"};

// An IPI establishment with a row of each of its sheets for each month and
// sheet given.
qint64 Estabelecimento(int declaracao, const QString &numero, const QString &inicio, const QString &fim,
                       bool creditos = true)
{
    // The month mask is stored as twelve ones whatever period is given, so a mask that fits the
    // period after a rebuild can only have been computed by the rebuild. Periods are day and
    // month: 0103 is 1 March.
    const qint64 seq = Insere("IPI_ESTABELECIMENTOS", {{"In_Declaracao", declaracao},
                                                       {"Nu_CNPJ_Estabelecimento", numero},
                                                       {"Da_Periodo_Inicial", inicio},
                                                       {"Da_Periodo_Final", fim},
                                                       {"In_Cria_IPI_Meses", QString("111111111111")}});
    // All twelve months are stored even for a shorter period, with ten times the month as value:
    // month 3 is stored as "03" with 30. The value tells which month a copied row came from.
    for (int m = 1; m <= 12; ++m)
        Insere("IPI_APURACAO_SALDO",
               {{"In_Seq_Estabelecimento", seq}, {"In_Mes", QStringLiteral("%1").arg(m, 2, 10, QChar(u'0'))},
                {"Linha_01", m * 10}});
    // Two sheets by three columns make six rows, each with 7 in Linha_01. Passing false leaves the
    // establishment without any, which lets a test tell copied rows (7) from rows the rebuild had
    // to make (0).
    if (creditos)
        for (const char *ficha : {"21", "22"})
            for (int c = 1; c <= 3; ++c)
                Insere("IPI_CREDITOS_DEBITOS", {{"In_Seq_Estabelecimento", seq}, {"In_Ficha", QString(ficha)},
                                                {"In_Trimestre", 4}, {"In_Coluna", c}, {"Linha_01", 7}});
    Insere("IPI_REMETENTE_DESTINATARIO_MERC_INS",
           {{"In_Seq_Estabelecimento", seq}, {"In_Ficha", QString("23")}, {"Nu_CNPJ_CPF", QString("12345678909")}});
    Insere("IPI_ENTRADAS_SAIDAS_MERC_INS",
           {{"In_Seq_Estabelecimento", seq}, {"In_Ficha", QString("26")}, {"NO_MERCADORIA_INSUMO", QString("aço")}});
    return seq;
}

// A stored declaration with a value in every row of its line sheets, two rows
// in each of its record lists, a parent with children in each parent list and
// its representative filled in. It is current.
int Origem(const tpNovaDeclaracao &registro)
{
    const int id = Teste::Cria(registro);
    QSet<QString> tabelas;
    // Of each entry, field 1 is used as the sheet, field 3 as its table and field 4 as its
    // periodicity. The first entry without a sheet ends the list.
    for (const auto &e : VarPublica::Fichas_Declaracao) {
        if (e[1].isEmpty())
            break;
        // Several sheets may share one table; the set makes the UPDATE run once for each table.
        // Running it again would give the same values.
        if (Periodica(e[4]) && !tabelas.contains(e[3])) {
            tabelas.insert(e[3]);
            // Within a table every row gets a different value that is not zero, for example 3.5
            // for rowid 3. A row that was zeroed, swapped or copied twice therefore shows up in a
            // comparison.
            Teste::Consulta(QStringLiteral("UPDATE \"%1\" SET Linha_01 = rowid + 0.5 WHERE In_Declaracao = ?").arg(e[3]),
                            {id});
        }
        if (Listas.contains(e[1]))
            for (int n = 1; n <= 2; ++n) {
                // The list tables do not have the same columns, so the schema is asked: In_Ficha
                // is given only where it exists, and the order number goes into N or, failing
                // that, into Nu_Ordem.
                QList<std::pair<QString, QVariant>> valores{{"In_Declaracao", id}};
                if (Schema::colunaExiste(Banco::db(), e[3], "In_Ficha"))
                    valores.append({"In_Ficha", e[1]});
                valores.append({Schema::colunaExiste(Banco::db(), e[3], "N") ? "N" : "Nu_Ordem", n});
                // A value other than zero, so that the change to presumed profit has something to
                // clear.
                if (e[1] == u"62")
                    valores.append({"Va_Result_Patrimonial", 9.5});
                Insere(e[3], valores);
            }
        // The parent goes in first because its id is the child's key. The 55 is looked up again
        // later to prove that the child was copied and not made anew.
        if (e[1] == u"34") {
            const qint64 a = Insere("LE_LUCROS_EXTERIOR", {{"In_Declaracao", id}, {"No_Empresa", QString("A")}});
            Insere("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", {{"In_Seq_Empresa", a}, {"Linha_01", 55}});
        }
        if (e[1] == u"64") {
            const qint64 x = Insere("PJ_PARTICIPACOES_CONSORCIOS",
                                    {{"In_Declaracao", id}, {"Nu_CNPJ_Consorcio", QString("11111111000111")}});
            Insere("PJ_PARTICIPANTES_CONSORCIO", {{"In_Seq_Pai", x}, {"Nu_CNPJ_Participante", QString("22222222000122")}});
        }
        if (e[1] == u"30" || e[1] == u"32") {
            const qint64 op = Insere("TC_ENTRADAS_SAIDAS_EXTERIOR",
                                     {{"In_Declaracao", id}, {"In_Ficha", e[1]}, {"No_Descricao", QString("op ") + e[1]}});
            // The child's sheet number is the parent's plus one: operations of sheet 30 get a row
            // of sheet 31, those of 32 a row of 33.
            Insere("TC_REMETENTES_DESTINATARIO_DIVISAS",
                   {{"In_Seq_Ent_Sai", op}, {"In_Ficha", QString::number(e[1].toInt() + 1)}, {"No_Empresa", QString("c")}});
        }
        if (e[1] == u"19")
            Estabelecimento(id, "000281", "0101", "3112");
    }
    Teste::Consulta(QStringLiteral("UPDATE REPRESENTANTE_RESPONSAVEL SET No_Representante = 'Fulano', "
                                   "No_Email_Responsavel = 'f@x.y' WHERE In_Declaracao = ?"),
                    {id});
    Teste::Consulta(QStringLiteral("UPDATE DECLARACAO SET No_Nome_Empresarial = 'Empresa' WHERE In_Declaracao = ?"), {id});
    return id;
}

// The rows of every declaration table of a declaration but its own row.
QMap<QString, QStringList> Conteudo(int declaracao)
{
    // Keyed by table, so that two declarations can be compared table by table and a difference can
    // be traced to its table. This works across declarations because the lines from Teste::Linhas
    // carry neither the declaration's number nor the sequence keys, as the expected texts of the
    // establishments show.
    QMap<QString, QStringList> tabelas;
    for (const QString &t : Banco::Lista_Tabelas_Declaracao())
        if (t != u"DECLARACAO" && t != u"TRANSPORTE")
            tabelas.insert(t, Teste::Linhas(t, declaracao));
    return tabelas;
}

// Values come as text in rowid order, so lists of two declarations match only if the rows were
// also written in the same order.
QStringList Valores(const QString &tabela, int declaracao, const QString &coluna = QStringLiteral("Linha_01"))
{
    QStringList valores;
    QSqlQuery q = Teste::Consulta(
        QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE In_Declaracao = ? ORDER BY rowid").arg(coluna, tabela), {declaracao});
    while (q.next())
        valores << q.value(0).toString();
    return valores;
}

// An empty list gives false, so this separates a sheet that starts again with zeroed rows from a
// sheet that is gone, which the tests check with isEmpty. A NULL is read as an empty text,
// converts to 0 and counts as zero.
bool Todos_Zero(const QStringList &valores)
{
    for (const QString &v : valores)
        if (v.toDouble() != 0)
            return false;
    return !valores.isEmpty();
}

// Joins the two state columns of the declaration's own row, so a settled declaration reads "0/0".
// "none" means that the row itself no longer exists.
QString Situacao_Diario(int declaracao)
{
    QSqlQuery q = Teste::Consulta(QStringLiteral("SELECT In_Operacao, In_Decla_Excluida FROM DECLARACAO WHERE In_Declaracao = ?"),
                                  {declaracao});
    return q.next() ? q.value(0).toString() + u'/' + q.value(1).toString() : QStringLiteral("none");
}

// Rebuilds beside the stored declaration as the commit does: the record's
// period masks computed by its checks, then its answers compared.
bool Reconstroi(short operacao, int origem, const tpNovaDeclaracao &registro)
{
    const QString antigas = Teste::Respostas(origem);
    // The rebuild works on the global record, so the caller's copy stays as it was. After a
    // success the new declaration's number is in Nova_Declaracao.In_Declaracao, and that is where
    // the tests read it.
    Nova_Declaracao = registro;
    Geral::Calcula_Mascaras_Periodo(Nova_Declaracao.Da_Periodo_Inicial, Nova_Declaracao.Da_Periodo_Final);
    Assinatura_Declaracao::Ajusta_Forma_Apuracao(Nova_Declaracao);
    // The new answers are taken from the record only now, after the masks and the assessment form
    // were settled. Taken earlier, they would describe a record other than the one being stored,
    // and the comparison with the old answers would be off.
    return Registro_Declaracao::Cria_Declaracao_Reconstruida(operacao, origem, antigas,
                                                             Teste::Respostas(Nova_Declaracao));
}

// Both the stored record and the altered one start from this same function, so they differ only in
// the arguments and in the fields a test changes afterwards.
tpNovaDeclaracao Completa(const QString &forma = QStringLiteral("1"), const QString &apuracao = QStringLiteral("1"))
{
    tpNovaDeclaracao d = Teste::Nova(forma, apuracao);
    Teste::Marca_Todas_Respostas(d);
    return d;
}

}

// One fixture for all the cases. Qt Test runs init before and cleanup after every test function,
// and again for each data row, so no row sees the tables, messages or recorded calls of another.
class tst_Reconstroi_Declaracao : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Answers the messages that the code under test would show and keeps them. An empty textos()
    // therefore proves that the rebuild asked and reported nothing.
    std::unique_ptr<ScriptedResponder> mensagens;
    // The mode of each recalculation asked for, in order of the calls. Comparing the whole list
    // checks the mode and also that it was asked for once, or not at all.
    QList<short> recalculos;

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        // A failure here makes Qt Test skip the test function, so nothing runs against a program
        // that did not open. Teste::Prepara_Programa comes after, once there is an open program to
        // prepare.
        QVERIFY(programa->abre());
        Teste::Prepara_Programa();
        mensagens = std::make_unique<ScriptedResponder>();
        recalculos.clear();
        // The real recalculation is replaced by a recorder, so the values checked are those the
        // copy wrote and not results computed from them.
        Recalculo_Declaracao::Recalcula_Todas_Fichas = [this](short modo) { recalculos << modo; };
    }

    void cleanup()
    {
        // The hook is global and its lambda holds this object's address, so it is replaced by one
        // that does nothing before anything is taken down. The responder and the program then go
        // in the reverse order of their making.
        Recalculo_Declaracao::Recalcula_Todas_Fichas = [](short) {};
        mensagens.reset();
        programa.reset();
    }

    // -- Beside the stored declaration, with the other rectifying flag --

    void equal_answers_copy_every_row()
    {
        const int origem = Origem(Completa());
        // Taken before the rebuild and used twice: the stored declaration must still match it
        // afterwards, and the new one must match it as well.
        const auto antes = Conteudo(origem);
        tpNovaDeclaracao nova = Completa();
        nova.In_Retificadora = QStringLiteral("1");
        nova.Nu_RecDecRetificada = QStringLiteral("123456789012");

        // In these tests operation 2 goes with unchanged answers and 3 with changed ones, both
        // beside the stored declaration; 7 puts the new one in the old one's place.
        QVERIFY(Reconstroi(2, origem, nova));
        const int destino = Nova_Declaracao.In_Declaracao;
        QCOMPARE(Declaracao_Corrente.In_Declaracao, destino);
        QCOMPARE(Conteudo(origem), antes);
        const auto depois = Conteudo(destino);
        // Compares table by table instead of the two maps at once, so that a failure names the
        // table and prints the rows of both sides.
        for (auto i = antes.cbegin(); i != antes.cend(); ++i)
            QVERIFY2(depois.value(i.key()) == i.value(),
                     qPrintable(i.key() + QStringLiteral(": ") + depois.value(i.key()).join(u';') + QStringLiteral(" / ")
                                + i.value().join(u';')));
        // The fixture reaches every kind of copy.
        for (const char *t : {"PJ_LUCRO_REAL", "PJ_IR_MENSAL_ESTIMATIVA", "PJ_INFORMACOES_REFIS", "PJ_IR_FONTE",
                              "PJ_DIRIGENTES_SOCIOS_TITULAR", "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO",
                              "PJ_PARTICIPANTES_CONSORCIO", "TC_REMETENTES_DESTINATARIO_DIVISAS", "IPI_APURACAO_SALDO",
                              "IPI_CREDITOS_DEBITOS", "IPI_ENTRADAS_SAIDAS_MERC_INS", "REPRESENTANTE_RESPONSAVEL",
                              "GRUPO_INFO_PREV"})
            QVERIFY2(!depois.value(QLatin1String(t)).isEmpty(), t);
        // Conteudo leaves out the DECLARACAO table, so the name that Origem wrote into that row
        // has to be checked by itself.
        QCOMPARE(Valores("DECLARACAO", destino, "No_Nome_Empresarial"), QStringList{"Empresa"});
        QCOMPARE(Situacao_Diario(origem), QString("0/0"));
        QCOMPARE(Situacao_Diario(destino), QString("0/0"));
        // With equal answers the recalculation is asked for once in mode 0 and the pending mark
        // ends at -1. After changed answers, as in the next test, it is the other way round: mode
        // -1, and the mark at 0.
        QCOMPARE(recalculos, QList<short>{0});
        QCOMPARE(VarPublica::Recalculo_Pendente, short(-1));
        QCOMPARE(mensagens->textos(), QStringList());
    }

    // Sheets of real profit are gone from a presumed-profit declaration; the
    // computed sheets it keeps start empty; the others are copied.
    void form_1_to_2_drops_the_real_profit_sheets()
    {
        const int origem = Origem(Completa());
        const auto antes = Conteudo(origem);
        tpNovaDeclaracao nova = Completa(QStringLiteral("2"));
        nova.In_Retificadora = QStringLiteral("1");

        QVERIFY(Reconstroi(3, origem, nova));
        const int destino = Nova_Declaracao.In_Declaracao;
        QCOMPARE(Conteudo(origem), antes);
        // Empty here means no row at all. The next group must have rows, all of them zero: the
        // sheet still exists under the new form, but its old figures do not hold there.
        for (const char *t : {"PJ_DESPESAS_CUSTOS", "PJ_LUCRO_REAL", "PJ_IR_LUCRO_REAL", "PJ_CSLL_LUCRO_REAL",
                              "PJ_IR_MENSAL_ESTIMATIVA", "PJ_BALANCO_PATRIMONIAL_ATIVO", "PJ_LUCROS_PREJUIZOS_ACUMULADOS"})
            QVERIFY2(Valores(QLatin1String(t), destino).isEmpty(), t);
        for (const char *t : {"PJ_IR_LUCRO_PRESUMIDO", "PJ_CSLL_PRESUMIDO_ARBITRADO", "PJ_LUCRO_EXPLORACAO"})
            QVERIFY2(Todos_Zero(Valores(QLatin1String(t), destino)), t);
        for (const char *t : {"PJ_IR_FONTE", "PJ_CE_TECNOLOGIA_INFORMACAO", "PJ_INFORMACOES_PAES", "PJ_ZPE",
                              "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO"})
            QVERIFY2(Teste::Linhas(QLatin1String(t), destino) == antes.value(QLatin1String(t)), t);
        // A presumed-profit declaration keeps no equity result.
        QCOMPARE(Valores("PJ_COLIGADAS_CONTROLADAS", destino, "Va_Result_Patrimonial"), (QStringList{"0", "0"}));
        // Read from the old declaration too, to show that the clearing touched only the copy. Both
        // rows of the list survive in the copy; only this column is reset.
        QCOMPARE(Valores("PJ_COLIGADAS_CONTROLADAS", origem, "Va_Result_Patrimonial"), (QStringList{"9.5", "9.5"}));
        QCOMPARE(recalculos, QList<short>{-1});
        QCOMPARE(VarPublica::Recalculo_Pendente, short(0));
    }

    // Both rows run the same checks on the new declaration. They differ in what must become of the
    // old one: untouched beside it, or gone.
    void a_qualification_change_starts_the_books_again_data()
    {
        QTest::addColumn<int>("operacao");
        QTest::newRow("beside, other flag") << 3;
        QTest::newRow("in its place") << 7;
    }

    // Under real profit a qualification 1 to 2 moves every computed sheet and
    // the balance sheet to other variants: they start empty, the lists stay.
    void a_qualification_change_starts_the_books_again()
    {
        QFETCH(int, operacao);
        const int origem = Origem(Completa());
        const auto antes = Conteudo(origem);
        tpNovaDeclaracao nova = Completa();
        nova.In_Qualificacao_PJ = QStringLiteral("2");
        // Only the declaration that will stand beside the old one takes the other flag; one that
        // replaces it keeps the flag it had.
        if (operacao == 3)
            nova.In_Retificadora = QStringLiteral("1");

        QVERIFY(Reconstroi(short(operacao), origem, nova));
        const int destino = Nova_Declaracao.In_Declaracao;
        for (const char *t : {"PJ_DESPESAS_CUSTOS", "PJ_LUCRO_REAL", "PJ_CSLL_LUCRO_REAL", "PJ_BALANCO_PATRIMONIAL_ATIVO",
                              "PJ_BALANCO_PATRIMONIAL_PASSIVO", "PJ_LUCROS_PREJUIZOS_ACUMULADOS"})
            QVERIFY2(Todos_Zero(Valores(QLatin1String(t), destino)), t);
        QCOMPARE(Teste::Linhas("PJ_IR_FONTE", destino), antes.value("PJ_IR_FONTE"));
        QCOMPARE(Teste::Linhas("PJ_INFORMACOES_REFIS", destino), antes.value("PJ_INFORMACOES_REFIS"));
        QCOMPARE(Situacao_Diario(destino), QString("0/0"));
        // In place, the old row is gone and one active declaration remains. Beside, the old one
        // keeps all its rows and both are counted.
        if (operacao == 7) {
            QCOMPARE(Situacao_Diario(origem), QString("none"));
            QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 1);
        } else {
            QCOMPARE(Conteudo(origem), antes);
            QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 2);
        }
        QCOMPARE(mensagens->textos(), QStringList());
    }

    // -- In the stored declaration's place --

    void under_form_7_the_entity_type_decides_the_balance_sheet_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("mantido");
        QTest::newRow("07 to 11: a balance sheet of its own") << "11" << false;
        QTest::newRow("07 to 08: the same balance sheet") << "08" << true;
    }

    void under_form_7_the_entity_type_decides_the_balance_sheet()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, mantido);
        tpNovaDeclaracao armazenada = Teste::Nova(QStringLiteral("7"));
        armazenada.In_Qualificacao_PJ = QStringLiteral("0");
        armazenada.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("07");
        const int origem = Origem(armazenada);
        const QStringList ativo = Valores("PJ_BALANCO_PATRIMONIAL_ATIVO", origem);
        const QStringList passivo = Valores("PJ_BALANCO_PATRIMONIAL_PASSIVO", origem);
        // Without this the test could prove nothing: had the stored sheet been all zeros, a
        // balance sheet kept and one started again would look the same.
        QVERIFY(!Todos_Zero(ativo));
        tpNovaDeclaracao nova = armazenada;
        nova.In_Tipo_Entidade_Imunes_Isentas = tipo;

        QVERIFY(Reconstroi(7, origem, nova));
        const int destino = Nova_Declaracao.In_Declaracao;
        if (mantido) {
            QCOMPARE(Valores("PJ_BALANCO_PATRIMONIAL_ATIVO", destino), ativo);
            QCOMPARE(Valores("PJ_BALANCO_PATRIMONIAL_PASSIVO", destino), passivo);
        } else {
            QVERIFY(Todos_Zero(Valores("PJ_BALANCO_PATRIMONIAL_ATIVO", destino)));
            QVERIFY(Todos_Zero(Valores("PJ_BALANCO_PATRIMONIAL_PASSIVO", destino)));
        }
        // The replacement is complete: the stored declaration is gone with its
        // rows and the new one is listed in its place.
        QCOMPARE(Situacao_Diario(origem), QString("none"));
        QCOMPARE(Teste::Linhas_Sob_Chave(origem), 0);
        QCOMPARE(Situacao_Diario(destino), QString("0/0"));
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 1);
        QCOMPARE(recalculos, QList<short>{-1});
    }

    void an_establishments_period_is_clipped_to_the_declarations_data()
    {
        // The mask has one digit for each month, January first. A period from 0103 to 3009 gives
        // 001111111000: two zeros, seven ones for March to September and three zeros.
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("inicioDeclaracao");
        QTest::addColumn<QString>("fimDeclaracao");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("meses");
        // The establishment's own 0103 to 3009 is ignored because its number begins with 0001. The
        // next row has the same dates under 0002 and keeps them.
        QTest::newRow("branch 0001 takes the whole year")
            << "000181" << "0103" << "3009" << "0101" << "3112" << "0101-3112" << "111111111111";
        QTest::newRow("another branch keeps its own period")
            << "000281" << "0103" << "3009" << "0101" << "3112" << "0103-3009" << "001111111000";
        QTest::newRow("a period beyond the declaration's end is cut")
            << "000281" << "0101" << "3112" << "0101" << "3006" << "0101-3006" << "111111000000";
        QTest::newRow("a start before the declaration's is moved")
            << "000281" << "0101" << "3112" << "0104" << "3112" << "0104-3112" << "000111111111";
        // Only the end is cut, from 3112 to 3006, while the start stays at 0107. The start then
        // lies after the end, and the mask comes out all zeros instead of the dates being swapped.
        // A rebuild drops such an establishment, as the test of the shorter period shows.
        QTest::newRow("a period after the declaration's end has no month")
            << "000281" << "0107" << "3112" << "0101" << "3006" << "0107-3006" << "000000000000";
        QTest::newRow("limits left blank take the declaration's")
            << "000281" << "" << "  " << "0101" << "3006" << "0101-3006" << "111111000000";
    }

    void an_establishments_period_is_clipped_to_the_declarations()
    {
        QFETCH(QString, numero);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, inicioDeclaracao);
        QFETCH(QString, fimDeclaracao);
        QFETCH(QString, periodo);
        QFETCH(QString, meses);
        // The clipping gets both periods and the number as arguments, so this test needs no stored
        // declaration.
        const auto p = Banco::Recorta_Periodo_Estabelecimento(inicio, fim, numero, inicioDeclaracao, fimDeclaracao);
        QCOMPARE(p.inicio + u'-' + p.fim, periodo);
        QCOMPARE(p.mascaraMeses, meses);
    }

    // A shorter period takes the establishments' months with it: the months
    // beyond it are not carried over, and an establishment left with none
    // goes.
    void ipi_establishments_follow_a_shorter_period()
    {
        tpNovaDeclaracao armazenada = Teste::Nova();
        armazenada.In_IPI = QStringLiteral("1");
        const int origem = Teste::Cria(armazenada);
        Estabelecimento(origem, "000281", "0101", "3112");
        // Branch 0001 with dates of its own and no credits. After the rebuild it must have the
        // declaration's period, 0101 to 3006, and six credit rows made for it.
        Estabelecimento(origem, "000181", "0103", "3009", false);
        // Starts on 1 July, while the altered declaration ends on 30 June. No month is left, so it
        // must be missing from the list below.
        Estabelecimento(origem, "000381", "0107", "3112");
        tpNovaDeclaracao nova = armazenada;
        nova.Da_Periodo_Final = QStringLiteral("3006");

        QVERIFY(Reconstroi(7, origem, nova));
        const int destino = Nova_Declaracao.In_Declaracao;
        // 000181 comes first although it was inserted second, so the expected order is not that of
        // insertion. Both masks have six ones, for January to June, although twelve were stored.
        QCOMPARE(Teste::Linhas("IPI_ESTABELECIMENTOS", destino),
                 (QStringList{"Nu_CNPJ_Estabelecimento=000181 Co_Tipo_Estabelecimento=NULL Co_Atividade_Economica=NULL "
                              "In_substituto=0 In_Substituido=0 In_Escrit_Eletronico=NULL Da_Periodo_Inicial=0101 "
                              "Da_Periodo_Final=3006 In_Cria_IPI_Meses=111111000000",
                              "Nu_CNPJ_Estabelecimento=000281 Co_Tipo_Estabelecimento=NULL Co_Atividade_Economica=NULL "
                              "In_substituto=0 In_Substituido=0 In_Escrit_Eletronico=NULL Da_Periodo_Inicial=0101 "
                              "Da_Periodo_Final=3006 In_Cria_IPI_Meses=111111000000"}));
        // Looks the rows up through the establishment's number, because the copies hang from new
        // sequence keys that the test does not know.
        const auto meses = [destino](const QString &numero) {
            QStringList m;
            QSqlQuery q = Teste::Consulta(
                QStringLiteral("SELECT s.In_Mes, s.Linha_01 FROM IPI_APURACAO_SALDO s JOIN IPI_ESTABELECIMENTOS e "
                               "ON s.In_Seq_Estabelecimento = e.In_Seq_Estabelecimento WHERE e.In_Declaracao = ? "
                               "AND e.Nu_CNPJ_Estabelecimento = ? ORDER BY s.In_Mes"),
                {destino, numero});
            while (q.next())
                m << q.value(0).toString() + u'=' + q.value(1).toString();
            return m;
        };
        QCOMPARE(meses("000281"), (QStringList{"01=10", "02=20", "03=30", "04=40", "05=50", "06=60"}));
        // January and February are there although this establishment's own period began in March:
        // as branch 0001 it covers the whole declaration, and its source rows exist for all twelve
        // months.
        QCOMPARE(meses("000181"), (QStringList{"01=10", "02=20", "03=30", "04=40", "05=50", "06=60"}));
        // Credits and debits are copied, or made empty for an establishment
        // that had none.
        const auto creditos = [destino](const QString &numero) {
            // Counts only rows with the expected value: 7 where the rows were copied from 000281,
            // 0 where they were made for 000181. Six is two sheets by three columns.
            return Teste::Conta("SELECT count(*) FROM IPI_CREDITOS_DEBITOS c JOIN IPI_ESTABELECIMENTOS e "
                                "ON c.In_Seq_Estabelecimento = e.In_Seq_Estabelecimento WHERE e.In_Declaracao = ? "
                                "AND e.Nu_CNPJ_Estabelecimento = ? AND c.In_Trimestre = 4 AND c.Linha_01 = ?",
                                {destino, numero, numero == u"000281" ? 7 : 0});
        };
        QCOMPARE(creditos("000281"), 6);
        QCOMPARE(creditos("000181"), 6);
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 1);
    }

    void parents_without_children_get_one_under_their_new_number()
    {
        tpNovaDeclaracao armazenada = Teste::Nova();
        armazenada.In_Fichas_Opcionais[4] = u'1';   // companies abroad
        armazenada.In_Fichas_Opcionais[9] = u'1';   // consortia
        const int origem = Origem(armazenada);
        // B, and the consortium below, are added after Origem and get no children, while the
        // parents that Origem made have one each. The test thus has both cases in each parent
        // list.
        const qint64 b = Insere("LE_LUCROS_EXTERIOR", {{"In_Declaracao", origem}, {"No_Empresa", QString("B")}});
        const qint64 y = Insere("PJ_PARTICIPACOES_CONSORCIOS",
                                {{"In_Declaracao", origem}, {"Nu_CNPJ_Consorcio", QString("33333333000133")}});
        // Taken after the two childless parents were added, so that their lack of children is part
        // of what must not change.
        const auto antes = Conteudo(origem);
        tpNovaDeclaracao nova = armazenada;
        nova.In_Retificadora = QStringLiteral("1");

        QVERIFY(Reconstroi(2, origem, nova));
        const int destino = Nova_Declaracao.In_Declaracao;
        QCOMPARE(Conteudo(origem), antes);
        // Gives one text for each parent of the new declaration, its name and its number of
        // children, such as "B:1". The children are counted through the parent's new key, so a
        // child still tied to the old key would give 0. Sorting by name keeps the result
        // independent of the new keys.
        const auto filhos = [destino](const QString &pai, const QString &chave, const QString &filho,
                                      const QString &ligacao, const QString &nome) {
            QStringList linhas;
            QSqlQuery q = Teste::Consulta(
                QStringLiteral("SELECT p.%1, p.%2, (SELECT count(*) FROM %3 c WHERE c.%4 = p.%2), "
                               "(SELECT max(c.rowid) FROM %3 c WHERE c.%4 = p.%2) IS NOT NULL FROM %5 p "
                               "WHERE p.In_Declaracao = ? ORDER BY 1")
                    .arg(nome, chave, filho, ligacao, pai),
                {destino});
            while (q.next())
                linhas << q.value(0).toString() + u':' + q.value(2).toString();
            return linhas;
        };
        QCOMPARE(filhos("LE_LUCROS_EXTERIOR", "In_Seq_Empresa", "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO",
                        "In_Seq_Empresa", "No_Empresa"),
                 (QStringList{"A:1", "B:1"}));
        QCOMPARE(filhos("PJ_PARTICIPACOES_CONSORCIOS", "In_Seq_Participacoes", "PJ_PARTICIPANTES_CONSORCIO", "In_Seq_Pai",
                        "Nu_CNPJ_Consorcio"),
                 (QStringList{"11111111000111:1", "33333333000133:1"}));
        // The count of one would also be met by an empty new child. The 55 shows that A kept the
        // child it had.
        QCOMPARE(Teste::Valor("SELECT r.Linha_01 FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO r JOIN LE_LUCROS_EXTERIOR e "
                              "ON r.In_Seq_Empresa = e.In_Seq_Empresa WHERE e.In_Declaracao = ? AND e.No_Empresa = 'A'",
                              {destino})
                     .toInt(),
                 55);
        // The old parents still have none.
        QCOMPARE(Teste::Conta("SELECT count(*) FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO WHERE In_Seq_Empresa = ?", {b}), 0);
        QCOMPARE(Teste::Conta("SELECT count(*) FROM PJ_PARTICIPANTES_CONSORCIO WHERE In_Seq_Pai = ?", {y}), 0);
    }

    // The successors of a declaration in special situation go with it.
    // The successors are carried over under the new declaration's event and
    // its date, which the alteration may change (the delivery file's import
    // refuses a row of another event or date); a single successor (events 2
    // and 3) keeps no share of the equity.
    void sheet_66_is_carried_over_data()
    {
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("sucessoras");
        const QString a = QStringLiteral("Nu_CNPJ_Sucessora=NULL No_Empresarial=NULL");
        QTest::newRow("another answer")
            << "5" << "15062011"
            << QStringList{"In_Evento=5 Da_Evento=15062011 " + a + " Va_Percentual_Patrimonio_Liquido=40 N=1",
                           "In_Evento=5 Da_Evento=15062011 " + a + " Va_Percentual_Patrimonio_Liquido=60 N=2"};
        // The rows were stored with event 5 and 15062011, so the new event and date in them can
        // only come from the altered record. The shares of 40 and 60 stay.
        QTest::newRow("another event and date")
            << "6" << "20062011"
            << QStringList{"In_Evento=6 Da_Evento=20062011 " + a + " Va_Percentual_Patrimonio_Liquido=40 N=1",
                           "In_Evento=6 Da_Evento=20062011 " + a + " Va_Percentual_Patrimonio_Liquido=60 N=2"};
        // Both rows stay and keep their order numbers; only the share falls, from 40 and 60 to 0.
        QTest::newRow("a single successor's event")
            << "2" << "15062011"
            << QStringList{"In_Evento=2 Da_Evento=15062011 " + a + " Va_Percentual_Patrimonio_Liquido=0 N=1",
                           "In_Evento=2 Da_Evento=15062011 " + a + " Va_Percentual_Patrimonio_Liquido=0 N=2"};
    }

    void sheet_66_is_carried_over()
    {
        QFETCH(QString, evento);
        QFETCH(QString, data);
        QFETCH(QStringList, sucessoras);
        tpNovaDeclaracao armazenada = Teste::Nova();
        armazenada.In_Situacao_Declaracao = QStringLiteral("1");
        armazenada.In_Evento = QStringLiteral("5");
        armazenada.Da_Evento = QStringLiteral("15062011");
        // The period ends on the day of the event: 1506 is the day and month of 15062011. The
        // altered record keeps to this by taking the first four characters of its own date, so
        // 20062011 gives 2006.
        armazenada.Da_Periodo_Final = QStringLiteral("1506");
        const int origem = Origem(armazenada);
        // Origem gives these rows no event, date or share, so they are filled in here. The share
        // is 20 * N + 20: 40 for row 1 and 60 for row 2, which differ and add up to 100.
        Teste::Consulta(QStringLiteral("UPDATE PJ_DADOS_SUCESSORAS SET In_Evento = '5', Da_Evento = '15062011', "
                                       "Va_Percentual_Patrimonio_Liquido = 20 * N + 20 WHERE In_Declaracao = ?"),
                        {origem});
        QCOMPARE(Teste::Linhas("PJ_DADOS_SUCESSORAS", origem).size(), 2);
        tpNovaDeclaracao nova = armazenada;
        // Changes an answer in every data row, so the first one, with the same event and date, is
        // also a real alteration.
        nova.In_Fichas_Opcionais[2] = u'1';
        nova.In_Evento = evento;
        nova.Da_Evento = data;
        nova.Da_Periodo_Final = data.left(4);

        QVERIFY(Reconstroi(7, origem, nova));
        QCOMPARE(Teste::Linhas("PJ_DADOS_SUCESSORAS", Nova_Declaracao.In_Declaracao), sucessoras);
        QCOMPARE(Situacao_Diario(origem), QString("none"));
        // No recalculation in the special situation.
        QCOMPARE(recalculos, QList<short>());
    }

    // -- A failure --

    void a_failure_midway_leaves_everything_as_it_was_data()
    {
        // The first two rows go through Reconstroi, which reports the failure by its result and a
        // message. The third calls the steps itself, and there the exception reaches the test.
        QTest::addColumn<int>("operacao");
        QTest::addColumn<bool>("direta");
        QTest::newRow("beside, through the commit") << 3 << false;
        QTest::newRow("in its place, through the commit") << 7 << false;
        QTest::newRow("in its place, the rebuild alone") << 9 << true;
    }

    // The failure comes at sheet 57, after the computed sheets were copied.
    void a_failure_midway_leaves_everything_as_it_was()
    {
        QFETCH(int, operacao);
        QFETCH(bool, direta);
        const int origem = Origem(Completa());
        // Made after Origem, whose own inserts into PJ_IR_FONTE would otherwise fail. From here on
        // every insert into that table aborts with this text.
        QVERIFY(Teste::Consulta(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON PJ_IR_FONTE "
                                               "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END"))
                    .isActive());
        // Covers the lines of the whole database and not just those of one declaration, so a
        // leftover under any number is noticed.
        const QStringList antes = Teste::Todas_As_Linhas();
        tpNovaDeclaracao nova = Completa();
        nova.In_Fichas_Opcionais[2] = u'0';
        if (operacao == 3)
            nova.In_Retificadora = QStringLiteral("1");

        // Goes through the creation, the copy of the representative and the rebuild without
        // Cria_Declaracao_Reconstruida around them. The new number has to be read before the
        // rebuild, which takes it as an argument.
        if (direta) {
            const QString antigas = Teste::Respostas(origem);
            Nova_Declaracao = nova;
            Registro_Declaracao::Cria_Declaracao(origem, short(operacao), 6, 0);
            Registro_Declaracao::Copia_Representante(origem);
            const int destino = Nova_Declaracao.In_Declaracao;
            QVERIFY_THROWS_EXCEPTION(RuntimeError::Raised,
                                     Banco::Reconstroi_Declaracao_Alterada(operacao, origem, antigas, destino,
                                                                           Teste::Respostas(Nova_Declaracao)));
            // The rebuild alone leaves no current declaration after a failure. Through the commit,
            // the old one is current again and the new record's number is back to 0.
            QCOMPARE(Declaracao_Corrente.In_Declaracao, 0);
        } else {
            QVERIFY(!Reconstroi(short(operacao), origem, nova));
            // One message, holding the trigger's own text, shows that the rebuild stopped at the
            // injected failure and not at some other error before it.
            QCOMPARE(mensagens->pedidos.size(), 1);
            QVERIFY2(mensagens->textos().first().contains(QStringLiteral("falha injetada")),
                     qPrintable(mensagens->textos().first()));
            QCOMPARE(Declaracao_Corrente.In_Declaracao, origem);
            QCOMPARE(Nova_Declaracao.In_Declaracao, 0);
        }
        // SQLite keeps the highest number given to an AUTOINCREMENT table even after the row is
        // deleted, so the failed copy's number can still be found here. It must be above the old
        // one: that proves a copy was begun, and keeps the next check from looking at the stored
        // declaration's own rows.
        const int destino = Teste::Valor("SELECT seq FROM sqlite_sequence WHERE name = 'DECLARACAO'").toInt();
        QVERIFY(destino > origem);
        QCOMPARE(Teste::Linhas_Sob_Chave(destino), 0);
        QCOMPARE(Teste::Todas_As_Linhas(), antes);
        QCOMPARE(Situacao_Diario(origem), QString("0/0"));
        // No transaction may stay open after the failure, or whatever is written next would become
        // part of it.
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
        QCOMPARE(recalculos, QList<short>());
    }

    // -- The copy of a line sheet --

    void a_line_sheet_copy_takes_the_targets_periods_data()
    {
        QTest::addColumn<QString>("periodicidade");
        QTest::addColumn<QString>("apuracao");
        QTest::addColumn<QString>("trimestres");
        QTest::addColumn<QStringList>("linhas");
        // The source has quarters 1, 2 and 4 with 10, 20 and 40. The mask 0110 asks for 2 and 3:
        // quarter 2 brings its 20, quarter 3 has no source and is made with 0, and 1 and 4 are
        // left out.
        QTest::newRow("quarterly: a quarter left out, a quarter new")
            << "TA" << "2" << "0110" << QStringList{"2/1=20", "3/1=0"};
        QTest::newRow("TA assessed annually: quarter 4") << "TA" << "1" << "0001" << QStringList{"4/1=40"};
        // All four quarters are open in the mask and the assessment is quarterly, yet the sheet's
        // own periodicity wins: one row, from quarter 4.
        QTest::newRow("annual: quarter 4, once") << "A" << "2" << "1111" << QStringList{"4/1=40"};
    }

    void a_line_sheet_copy_takes_the_targets_periods()
    {
        QFETCH(QString, periodicidade);
        QFETCH(QString, apuracao);
        QFETCH(QString, trimestres);
        QFETCH(QStringList, linhas);
        const int origem = static_cast<int>(Insere("DECLARACAO", {{"Nu_CNPJ", QString("11222333000181")}}));
        const int destino = static_cast<int>(Insere("DECLARACAO", {{"Nu_CNPJ", QString("11222333000181")}}));
        // Quarter 3 is missing on purpose, and each value is ten times its quarter, so a copied
        // row shows where it came from.
        for (int q : {1, 2, 4})
            Insere("PJ_LUCRO_REAL", {{"In_Declaracao", origem}, {"In_Trimestre", q}, {"In_Coluna", 1}, {"Linha_01", q * 10}});
        // The mask of quarters is not an argument of the copy; it reaches it only through the
        // current declaration. The target must therefore be made current, with its form and
        // periods, before the call.
        Declaracao_Corrente.In_Declaracao = destino;
        Declaracao_Corrente.In_Forma_Tributacao = QStringLiteral("1");
        Declaracao_Corrente.In_Forma_Apuracao = apuracao;
        Declaracao_Corrente.In_Trimestres_Real = trimestres;
        Declaracao_Corrente.In_Periodos_Estimativa = QStringLiteral("0000");

        Banco::Copia_Linhas_Trimestrais("5", "09A", "PJ_LUCRO_REAL", periodicidade, origem, destino, "1", apuracao, 7);
        QStringList copiadas;
        QSqlQuery q = Teste::Consulta(
            QStringLiteral("SELECT In_Trimestre, In_Coluna, Linha_01 FROM PJ_LUCRO_REAL WHERE In_Declaracao = ? ORDER BY 1, 2"),
            {destino});
        while (q.next())
            copiadas << QStringLiteral("%1/%2=%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        QCOMPARE(copiadas, linhas);
        QCOMPARE(Valores("PJ_LUCRO_REAL", origem), (QStringList{"10", "20", "40"}));

        // The same copy, asked for with "7" where "5" worked as the first argument, must raise an
        // error instead of passing without a word.
        QVERIFY_THROWS_EXCEPTION(RuntimeError::Raised,
                                 Banco::Copia_Linhas_Trimestrais("7", "09A", "PJ_LUCRO_REAL", periodicidade, origem,
                                                                 destino, "1", apuracao, 7));
    }

    void answers_that_no_longer_apply_are_cleared_by_name_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("apuracao");
        QTest::addColumn<int>("operacao");
        QTest::addColumn<QString>("valores");
        QTest::newRow("38 altered into quarterly real profit") << "38" << "1" << "2" << 7 << "0 6 0";
        QTest::newRow("38 altered, annual real profit") << "38" << "1" << "1" << 7 << "5 6 8";
        // The same form and assessment as the first row, but operation 2: with equal answers
        // nothing is cleared.
        QTest::newRow("38 beside with equal answers") << "38" << "1" << "2" << 2 << "5 6 8";
        QTest::newRow("70 into a taxed form") << "70" << "1" << "1" << 7 << "0";
        QTest::newRow("70 into an exempt entity") << "70" << "7" << "1" << 7 << "1";
    }

    void answers_that_no_longer_apply_are_cleared_by_name()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, forma);
        QFETCH(QString, apuracao);
        QFETCH(int, operacao);
        QFETCH(QString, valores);
        const int origem = static_cast<int>(Insere("DECLARACAO", {{"Nu_CNPJ", QString("11222333000181")}}));
        const int destino = static_cast<int>(Insere("DECLARACAO", {{"Nu_CNPJ", QString("11222333000181")}}));
        const QString tabela = ficha == u"38" ? QStringLiteral("PJ_LUCROS_PREJUIZOS_ACUMULADOS")
                                              : QStringLiteral("PJ_INFORMACOES_PREVIDENCIARIAS");
        // Each line holds its own number as value, so a value that was cleared or landed in the
        // wrong column can be told from the text alone.
        if (ficha == u"38")
            Insere(tabela, {{"In_Declaracao", origem}, {"In_Trimestre", 4}, {"In_Coluna", 1}, {"Linha_05", 5},
                            {"Linha_06", 6}, {"Linha_08", 8}});
        else
            Insere(tabela, {{"In_Declaracao", origem}, {"In_Trimestre", 4}, {"In_Coluna", 1},
                            {"In_Entidade_Imune_Isenta", QString("1")}});
        Declaracao_Corrente.In_Declaracao = destino;
        Declaracao_Corrente.In_Forma_Tributacao = forma;
        Declaracao_Corrente.In_Forma_Apuracao = apuracao;
        // Both masks open all four quarters, so no value can be missing because its period was
        // closed; only the clearing can change the result.
        Declaracao_Corrente.In_Trimestres_Real = Declaracao_Corrente.In_Trimestres_Periodo = QStringLiteral("1111");
        Declaracao_Corrente.In_Periodos_Estimativa = QStringLiteral("0000");

        Banco::Copia_Linhas_Trimestrais("2", ficha, tabela, "A", origem, destino, forma, apuracao, operacao);
        const QStringList colunas = ficha == u"38" ? QStringList{"Linha_05", "Linha_06", "Linha_08"}
                                                   : QStringList{"In_Entidade_Imune_Isenta"};
        QStringList lidos;
        // Reads every row of the column, so a row copied twice would lengthen the text and fail
        // the comparison too.
        for (const QString &c : colunas)
            lidos << Valores(tabela, destino, c);
        QCOMPARE(lidos.join(u' '), valores);
    }
};

// Runs on a QCoreApplication, so the tests need no display. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_Reconstroi_Declaracao)
#include "tst_Reconstroi_Declaracao.moc"
