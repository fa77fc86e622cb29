/*
 * Tests the recorder that writes the issues found in a declaration to ERRO_PENDENCIA, and small
 * helpers beside it for flags, line numbers, sheet codes and CNPJ checks. Before a test, init
 * opens the database, adds the messages below and makes a recorder; issues then go in through the
 * free function Registra_Pendencia, and the tests read the table back by rowid. A repeated run
 * drops the old recorder, makes a new one, calls Reaproveita_Anteriores, records, and calls
 * Exclui_Restantes before the commit. After a nested level is rolled back, Volta_Registro must get
 * the position that Posicao_Registro gave before that level. The current declaration and the two
 * flag strings are globals, set anew by init.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"
#include "verification/F_VerificarPendencia.h"
#include "verification/LimLegal.h"

#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <optional>

using namespace F_VerificarPendencia;

namespace {

// Some SQL below spells this key out as 41, and expected rows do too, so a new value here must be
// carried over to them.
const int Chave = 41;

// Messages of our own, one per behaviour of the recorder: code, text, kind,
// IN_LINHA, nu_parametro.
struct Mensagem_Teste
{
    // Codes are matched after trimming, so a test may pass one with blanks around it.
    const char *codigo;
    // Each #1 is a place for a number or an ordinal, filled from left to right, and ## becomes a
    // line break (CR LF) in the stored text.
    const char *texto;
    // Kinds 2 and 3 are stored as 2 (error), 4 and 5 as 4 (warning); kind 1 leaves the stored kind
    // Null.
    const char *tipo;
    // 0 means the message has no line of its own, a positive number replaces the passed line in
    // the position text, and -1 drops the position text unless a line above 0 is passed.
    int linha;
    // Position, counted from 1, of the flag to set in Parametro_Fiscal; 0 sets none. 229 and -3
    // are there because they lie outside the 228 flags.
    int parametro;
};
// Code 880777 must stay out of this table: tests use it as the code that has no message.
const Mensagem_Teste Mensagens[] = {
    {"880002", "Erro simples.", "2", 0, 0},
    {"880003", "Erro de outro tipo.", "3", 0, 0},
    {"880004", "Aviso simples.", "4", 0, 0},
    {"880005", "Aviso de outro tipo.", "5", 0, 0},
    {"880001", "Só marca o parâmetro.", "1", 0, 17},
    {"880010", "O valor da linha #1 difere do transportado.", "2", 0, 0},
    {"880012", "A linha #1 excede o limite.", "4", 12, 0},
    {"880099", "Sem posição.", "2", -1, 0},
    {"880020", "Item #1 da linha #1##Corrija o valor.", "2", 0, 3},
    {"880030", "O #1 sócio está repetido.", "4", 0, 0},
    {"880229", "Posição inexistente.", "4", 0, 229},
    {"880300", "Posição negativa.", "4", 0, -3},
};

// One row of ERRO_PENDENCIA as read back. The values stay QVariant so that a test can tell Null
// from an empty text or a zero.
struct Pendencia
{
    // Pendencias() fills these by position, so their order must match the column order of its
    // SELECT.
    QVariant linha, coluna, sequencia, estabelecimento, tipo, texto, ficha, descricao, pasta, modulo;
};

// Reads the whole table, whatever the declaration or module, in rowid order. That is the order of
// recording as long as rows are new or are taken again in their old order.
QList<Pendencia> Pendencias()
{
    QSqlQuery q(Banco::db());
    q.exec(QStringLiteral("SELECT Co_Linha, Co_Coluna, CO_SEQUENCIA, CO_ESTABELECIMENTO, In_Mensagem, No_Mensagem, "
                          "Co_Ficha, No_Descricao, No_Pasta, In_Modulo FROM ERRO_PENDENCIA ORDER BY rowid"));
    QList<Pendencia> lista;
    while (q.next())
        lista << Pendencia{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4),
                           q.value(5), q.value(6), q.value(7), q.value(8), q.value(9)};
    return lista;
}

// 228 flags, one character each, none set.
const QString Zeros = QString(228, u'0');

// The flags with only this one set. posicao counts from 1 and must lie in 1 to 228: position 17
// changes the character at index 16.
QString Com_Marca(int posicao)
{
    QString s = Zeros;
    s[posicao - 1] = u'1';
    return s;
}

}

// Qt Test calls init and cleanup around each test, and again for each data row; a slot ending in
// _data supplies the rows of the test with the same name.
class tst_F_VerificarPendencia_Registro : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

    // Collects the messages shown to the user, so that a test can count them in pedidos and read
    // them with textos().
    std::unique_ptr<ScriptedResponder> caixas;
    // The recorder of the current run. Registra_Pendencia takes no reference to it but raises when
    // there is none, so a test controls a run by making and dropping this object.
    std::unique_ptr<Registro_Pendencias> registro;

    // A run of the recorder in a transaction of its own, recording issue
    // 880002 of sheet 09A at these positions in order.
    void execucao(const QStringList &sequencias)
    {
        // Assigning from make_unique alone would build the new recorder while the old one still
        // lives. Dropping the old one first keeps the two runs apart.
        registro.reset();
        registro = std::make_unique<Registro_Pendencias>();
        TransactionScope escopo(Banco::db());
        // A QVERIFY that fails here returns from this helper only; the calling test is marked as
        // failed but goes on.
        QVERIFY(registro->Reaproveita_Anteriores(Chave));
        for (const QString &s : sequencias)
            Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), s);
        // Runs before the commit, so that the new rows and the removal of the old ones take effect
        // together.
        registro->Exclui_Restantes();
        QVERIFY(escopo.commit());
    }

private slots:
    // The order matters: the database must be open before the sheets are loaded, the messages
    // inserted and the recorder made.
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        caixas = std::make_unique<ScriptedResponder>();
        // The tests compare sheet names with what Obtem_Atributo_Ficha gives, so the dictionary is
        // loaded before any issue is recorded.
        Geral::Carrega_Dicionario_Fichas();
        for (const Mensagem_Teste &m : Mensagens)
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO CB_MENSAGENS VALUES (?, ?, ?, ?, ?)"),
                                   {QString::fromUtf8(m.codigo), QString::fromUtf8(m.texto), QString::fromUtf8(m.tipo),
                                    m.linha, m.parametro}));
        // Registra_Pendencia gets no declaration key as an argument; its rows bear the one held
        // here, which a test can change to record for another declaration.
        User_Types_Public::Declaracao_Corrente.In_Declaracao = Chave;
        // These globals outlive a test, so a flag set by one would show up in the next without
        // this reset.
        VarPublica::Parametro_Fiscal = Zeros;
        VarPublica::Parametro_Valor = Zeros;
        registro = std::make_unique<Registro_Pendencias>();
    }

    void cleanup()
    {
        // Goes in the reverse order of init, so the recorder is gone before the database it works
        // on.
        registro.reset();
        caixas.reset();
        programa.reset();
    }

    // An empty QVariant in the column tipo stands for a stored Null.
    void the_kind_decides_the_list_and_a_flag_is_set_even_unlisted_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QVariant>("tipo");
        QTest::addColumn<QString>("parametros");
        QTest::newRow("2 error") << "880002" << QVariant("2") << Zeros;
        QTest::newRow("3 stored as error") << "880003" << QVariant("2") << Zeros;
        QTest::newRow("4 warning") << "880004" << QVariant("4") << Zeros;
        QTest::newRow("5 stored as warning") << "880005" << QVariant("4") << Zeros;
        QTest::newRow("1 neither, its flag set") << "880001" << QVariant() << Com_Marca(17);
        QTest::newRow("code with blanks is trimmed") << " 880004 " << QVariant("4") << Zeros;
    }

    // Each code is recorded once, and both the row and the flag strings are checked, since a
    // message can touch one without the other.
    void the_kind_decides_the_list_and_a_flag_is_set_even_unlisted()
    {
        QFETCH(QString, codigo);
        QFETCH(QVariant, tipo);
        QFETCH(QString, parametros);
        Registra_Pendencia(codigo, QStringLiteral("09A"));
        const QList<Pendencia> p = Pendencias();
        // Even kind 1, which is neither error nor warning, leaves a row. The check also guards
        // p[0], because a failed QCOMPARE leaves the test here.
        QCOMPARE(p.size(), 1);
        // Compared apart from the text, since a Null turned into a string would look the same as
        // an empty kind.
        QCOMPARE(p[0].tipo.isNull(), tipo.isNull());
        if (!tipo.isNull())
            QCOMPARE(p[0].tipo.toString(), tipo.toString());
        // For 880001 the string has its 17th character set; for the other codes it stays all
        // zeros. Recording leaves Parametro_Valor alone in each case.
        QCOMPARE(VarPublica::Parametro_Fiscal, parametros);
        QCOMPARE(VarPublica::Parametro_Valor, Zeros);
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // An unknown code is not an error of the program: a row is still written with the code in its
    // text, position, line and column are kept, and no message is shown.
    void a_missing_code_is_a_warning_that_says_so()
    {
        Registra_Pendencia(QStringLiteral("880777"), QStringLiteral("09A"), QStringLiteral("2° Trimestre"), 7, 2);
        // value(0) gives an empty Pendencia if nothing was recorded, so the comparisons fail
        // instead of reading past the end of the list.
        const Pendencia p = Pendencias().value(0);
        QCOMPARE(p.texto.toString(), QStringLiteral("*** Falta descrição da mensagem.*** 880777"));
        QCOMPARE(p.tipo.toString(), QStringLiteral("4"));
        QCOMPARE(p.sequencia.toString(), QStringLiteral("2° Trimestre"));
        QCOMPARE(p.linha.toInt(), 7);
        QCOMPARE(p.coluna.toInt(), 2);
        QCOMPARE(VarPublica::Parametro_Fiscal, Zeros);
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // Three results depend on the line in different ways: the position text (esperada), the stored
    // line (coLinha) and the number put in the message text.
    void position_text_and_line_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("sequencia");
        QTest::addColumn<int>("linha");   // -99: not passed
        QTest::addColumn<QString>("esperada");
        QTest::addColumn<int>("coLinha");
        QTest::addColumn<QString>("texto");
        const QString t = QStringLiteral("2° Trimestre");
        // The line is padded to two digits in both texts, 7 becoming 07, while the column keeps
        // the plain number 7.
        QTest::newRow("line 7 fills #1 with 07")
            << "880010" << t << 7 << "2° Trimestre - Linha 07" << 7 << "O valor da linha 07 difere do transportado.";
        QTest::newRow("line 123") << "880010" << t << 123 << "2° Trimestre - Linha 123" << 123
                                  << "O valor da linha 123 difere do transportado.";
        QTest::newRow("line 1500") << "880010" << t << 1500 << "2° Trimestre - Linha 1500" << 1500
                                   << "O valor da linha 1500 difere do transportado.";
        // Without a label the line stands alone, with no leading dash.
        QTest::newRow("no label, line 7") << "880010" << "" << 7 << "Linha 07" << 7
                                          << "O valor da linha 07 difere do transportado.";
        QTest::newRow("line 0 keeps the label") << "880010" << t << 0 << "2° Trimestre" << 0
                                                << "O valor da linha #1 difere do transportado.";
        // The message's own line goes into the position text only: that says 12, while the stored
        // line and the message text keep the 7 that was passed.
        QTest::newRow("message's line 12 wins over 7")
            << "880012" << t << 7 << "2° Trimestre - Linha 12" << 7 << "A linha 07 excede o limite.";
        // With no line passed, the stored line falls back to the message's 12, but #1 is not
        // filled from it.
        QTest::newRow("message's line 12, none passed")
            << "880012" << "" << -99 << "Linha 12" << 12 << "A linha #1 excede o limite.";
        QTest::newRow("one number takes the first of two marks, the break put in")
            << "880020" << "" << 9 << "Linha 09" << 9 << "Item 09 da linha #1\r\nCorrija o valor.";
        // The -1 becomes the stored line, and the label passed is lost.
        QTest::newRow("-1 drops the label") << "880099" << t << -99 << "" << -1 << "Sem posição.";
        QTest::newRow("-1 with line 0") << "880099" << t << 0 << "" << -1 << "Sem posição.";
        // A real line beats the message's -1, so the label is kept and 4 is stored.
        QTest::newRow("-1 with line 4") << "880099" << t << 4 << "2° Trimestre - Linha 04" << 4 << "Sem posição.";
    }

    void position_text_and_line()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, sequencia);
        QFETCH(int, linha);
        QFETCH(QString, esperada);
        QFETCH(int, coLinha);
        QFETCH(QString, texto);
        // A QFETCH column cannot leave an argument out, so -99 is turned into an empty optional
        // here. 0 could not serve, being a case of its own.
        Registra_Pendencia(codigo, QStringLiteral("09A"), sequencia,
                           linha == -99 ? std::nullopt : std::optional<int>(linha));
        const Pendencia p = Pendencias().value(0);
        QCOMPARE(p.sequencia.toString(), esperada);
        QCOMPARE(p.linha.toInt(), coLinha);
        QCOMPARE(p.texto.toString(), texto);
    }

    // No label is NULL, an empty label an empty text, one issue after another
    // (what one issue leaves bound is never taken for the next one's).
    void a_position_text_keeps_null_and_empty_apart()
    {
        const std::optional<QString> nenhum;
        Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), nenhum);
        Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), QStringLiteral(""));
        Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), QStringLiteral("2° Trimestre"));
        Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), QStringLiteral(""));
        // 880099 has line -1, so its label is dropped and Null is expected although a text was
        // passed.
        Registra_Pendencia(QStringLiteral("880099"), QStringLiteral("09A"), QStringLiteral("2° Trimestre"));
        // A line with no label still makes a position text, here Linha 03; the call after it shows
        // that this text does not linger.
        Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), nenhum, 3);
        Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), nenhum);
        const QList<Pendencia> p = Pendencias();
        QCOMPARE(p.size(), 7);
        // The brackets make an empty text visible as [] and keep it apart from the word NULL.
        QStringList vistas;
        for (const Pendencia &x : p)
            vistas << (x.sequencia.isNull() ? QStringLiteral("NULL") : u'[' + x.sequencia.toString() + u']');
        QCOMPARE(vistas, (QStringList{"NULL", "[]", "[2° Trimestre]", "[]", "NULL", "[Linha 03]", "NULL"}));
    }

    // A number passed as the last argument goes in first and the line second; an ordinal passed as
    // the sixth argument gets the sign º behind it.
    void number_line_and_ordinal_fill_the_placeholders_in_order()
    {
        Registra_Pendencia(QStringLiteral("880020"), QStringLiteral("09A"), std::nullopt, 9, std::nullopt,
                           std::nullopt, std::nullopt, 5);
        Registra_Pendencia(QStringLiteral("880030"), QStringLiteral("60"), std::nullopt, std::nullopt, std::nullopt,
                           QStringLiteral("3"));
        const QList<Pendencia> p = Pendencias();
        QCOMPARE(p[0].texto.toString(), QStringLiteral("Item 05 da linha 09\r\nCorrija o valor."));
        QCOMPARE(p[1].texto.toString(), QStringLiteral("O 3º sócio está repetido."));
        // A flag set twice stays set.
        Registra_Pendencia(QStringLiteral("880020"), QStringLiteral("09A"));
        // 880020 was recorded twice by now and its flag 3 is still 1, so marking sets the flag and
        // does not toggle it.
        QCOMPARE(VarPublica::Parametro_Fiscal, Com_Marca(3));
    }

    // The sheet's names are not arguments: only its code is passed, and the row must hold what the
    // dictionary has for that code.
    void the_row_names_the_sheet_its_column_and_establishment()
    {
        Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("21"), QStringLiteral("Jan"), 0, 3, std::nullopt,
                           QStringLiteral(" / 0002-01"));
        Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("04AR"), std::nullopt, std::nullopt, std::nullopt,
                           std::nullopt, QString());
        const QList<Pendencia> p = Pendencias();
        // The column keeps three characters, so the expected code is cut to the same length.
        QCOMPARE(p[0].ficha.toString(), Geral::Obtem_Atributo_Ficha("21", 0).toString().left(3));
        QCOMPARE(p[0].descricao.toString(), Geral::Obtem_Atributo_Ficha("21", 2).toString());
        QCOMPARE(p[0].pasta.toString(), Geral::Obtem_Atributo_Ficha("21", 4).toString());
        // If the dictionary had nothing for sheet 21, both sides above would be empty and equal;
        // this check rules that out.
        QVERIFY(!p[0].pasta.toString().isEmpty());
        QCOMPARE(p[0].coluna.toInt(), 3);
        QCOMPARE(p[0].estabelecimento.toString(), QStringLiteral(" / 0002-01"));
        // The recorder's own rows bear module 1. A run takes or deletes only rows of that module,
        // which is why an imported row with module 3 survives in a later test.
        QCOMPARE(p[0].modulo.toInt(), 1);
        // A four-character code keeps three; no column and an empty label stay Null.
        QCOMPARE(p[1].ficha.toString(), QStringLiteral("04A"));
        QVERIFY(p[1].coluna.isNull());
        QVERIFY(p[1].estabelecimento.isNull());
    }

    // Recording goes on although the flag cannot be set: each issue still gets its row, and the
    // user is told once per code, not once per issue.
    void a_flag_position_out_of_range_is_reported_once_per_code()
    {
        for (int i = 0; i < 3; ++i) {
            Registra_Pendencia(QStringLiteral("880229"), QStringLiteral("09A"));
            Registra_Pendencia(QStringLiteral("880300"), QStringLiteral("09A"));
        }
        // Three passes over two codes make 6 rows, but only 2 messages, in the order in which the
        // codes first came up.
        QCOMPARE(Pendencias().size(), 6);
        QCOMPARE(VarPublica::Parametro_Fiscal, Zeros);
        QCOMPARE(caixas->pedidos.size(), 2);
        QVERIFY(caixas->textos()[0].contains(u"880229"));
        QVERIFY(caixas->textos()[1].contains(u"880300"));
        // A new run tells again.
        registro.reset();
        // The codes already reported belong to the recorder, so a new one reports 880229 again and
        // the count goes from 2 to 3.
        registro = std::make_unique<Registro_Pendencias>();
        Registra_Pendencia(QStringLiteral("880229"), QStringLiteral("09A"));
        QCOMPARE(caixas->pedidos.size(), 3);
    }

    // A lost issue would make a declaration look better than it is, so both cases must raise
    // instead of returning quietly.
    void recording_outside_a_run_or_into_a_failing_table_raises()
    {
        registro.reset();
        QVERIFY_THROWS_EXCEPTION(RuntimeError::Raised, Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A")));
        registro = std::make_unique<Registro_Pendencias>();
        // The trigger makes the insert fail inside SQLite, which leaves the table itself readable
        // for the check that no row got in.
        QVERIFY(Banco::Executa(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON ERRO_PENDENCIA "
                                              "BEGIN SELECT RAISE(ABORT, 'recusada'); END")));
        QVERIFY_THROWS_EXCEPTION(RuntimeError::Raised, Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A")));
        QVERIFY(Pendencias().isEmpty());
    }

    // A run takes the last run's rows of its declaration in their order, each
    // rewritten whole, then new rows; what it did not take is deleted. A level
    // rolled back puts back the rows it rewrote, and the recorder with them.
    void the_last_runs_rows_are_taken_in_order_and_the_rest_deleted()
    {
        const auto registra = [](const char *sequencia) {
            Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), QString::fromUtf8(sequencia));
        };
        // Shows declaration, module, position text and key of each row; a dash stands for a Null
        // key.
        const auto linhas = [] {
            QSqlQuery q(Banco::db());
            q.exec(QStringLiteral("SELECT In_Declaracao, In_Modulo, CO_SEQUENCIA, Co_Chave FROM ERRO_PENDENCIA "
                                  "ORDER BY rowid"));
            QStringList lista;
            while (q.next())
                lista << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toInt()).arg(q.value(1).toInt())
                             .arg(q.value(2).toString(), q.value(3).isNull() ? QStringLiteral("-") : q.value(3).toString());
            return lista;
        };
        registra("antiga 1");
        registra("antiga 2");
        // A row of the same declaration but of module 3, standing between the recorder's rows. No
        // run may take or delete it.
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO ERRO_PENDENCIA (In_Declaracao, In_Modulo, CO_SEQUENCIA, "
                                              "Co_Chave) VALUES (?, 3, 'importada', 'R01')"),
                               {Chave}));
        // This row belongs to declaration 42, so the runs of 41 must leave it as it is, even
        // though it lies among their rows.
        User_Types_Public::Declaracao_Corrente.In_Declaracao = Chave + 1;
        registra("outra");
        User_Types_Public::Declaracao_Corrente.In_Declaracao = Chave;
        registra("antiga 3");
        registra("antiga 4");
        registra("antiga 5");
        // The recorder writes no key, so this one acts as a marker: a row taken by the run must
        // lose its X, and a row left alone keeps it.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE ERRO_PENDENCIA SET Co_Chave = 'X' WHERE In_Modulo = 1")));

        registro.reset();
        registro = std::make_unique<Registro_Pendencias>();
        QVERIFY(registro->Reaproveita_Anteriores(Chave));
        {
            TransactionScope escopo(Banco::db());
            registra("nova 1");
            // Must be read before the level opens: it is the point in the list of old rows to
            // which the recorder goes back after the rollback.
            const size_t posicao = Posicao_Registro();
            {
                TransactionScope nivel(Banco::db());
                registra("desfeita 1");
                registra("desfeita 2");
                nivel.rollback();
            }
            // The rollback restores the table but not the recorder's place in it. Without this
            // call "nova 2" would go past the rows that the undone issues had taken.
            Volta_Registro(posicao);
            registra("nova 2");
            registro->Exclui_Restantes();
            QVERIFY(escopo.commit());
        }
        // "nova 1" took the row of "antiga 1" and "nova 2" that of "antiga 2"; "antiga 3" to
        // "antiga 5" were left over and deleted. The two foreign rows stay between them untouched.
        QCOMPARE(linhas(), (QStringList{QStringLiteral("41 1 nova 1 -"), QStringLiteral("41 1 nova 2 -"),
                                        QStringLiteral("41 3 importada R01"), QStringLiteral("42 1 outra X")}));

        // More issues than rows: the rest go into new rows, after every other.
        registro.reset();
        // This run has three issues and two rows to take, so "c" needs a new row, which comes
        // after the row of declaration 42.
        registro = std::make_unique<Registro_Pendencias>();
        QVERIFY(registro->Reaproveita_Anteriores(Chave));
        registra("a");
        Registra_Pendencia(QStringLiteral("880012"), QStringLiteral("61"), QStringLiteral("b"), 7, 3, std::nullopt,
                           QStringLiteral("0001-91"));
        registra("c");
        registro->Exclui_Restantes();
        QCOMPARE(linhas(), (QStringList{QStringLiteral("41 1 a -"), QStringLiteral("41 1 b - Linha 12 -"),
                                        QStringLiteral("41 3 importada R01"), QStringLiteral("42 1 outra X"),
                                        QStringLiteral("41 1 c -")}));
        // A rewritten row holds what a new row of the same issue holds.
        const Pendencia reescrita = Pendencias().at(1);
        // The comparison row is made in an emptied table, so that it is sure to be an insert and
        // not a row taken again.
        registro.reset();
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA")));
        registro = std::make_unique<Registro_Pendencias>();
        // Must stay the same call as the one for "b" above, or the comparison at the end means
        // nothing.
        Registra_Pendencia(QStringLiteral("880012"), QStringLiteral("61"), QStringLiteral("b"), 7, 3, std::nullopt,
                           QStringLiteral("0001-91"));
        const Pendencia nova = Pendencias().at(0);
        const QVariantList a{reescrita.linha, reescrita.coluna, reescrita.sequencia, reescrita.estabelecimento,
                             reescrita.tipo, reescrita.texto, reescrita.ficha, reescrita.descricao, reescrita.pasta,
                             reescrita.modulo};
        const QVariantList b{nova.linha, nova.coluna, nova.sequencia, nova.estabelecimento, nova.tipo, nova.texto,
                             nova.ficha, nova.descricao, nova.pasta, nova.modulo};
        QCOMPARE(a, b);
    }

    // A row of the last run that is gone meanwhile is passed over.
    void a_last_run_row_that_is_gone_is_passed_over()
    {
        for (const char *s : {"antiga 1", "antiga 2", "antiga 3"})
            Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), QString::fromUtf8(s));
        registro.reset();
        registro = std::make_unique<Registro_Pendencias>();
        QVERIFY(registro->Reaproveita_Anteriores(Chave));
        // Deleted after the run has read its old rows, so the recorder still lists a row that no
        // longer exists. Two rows are left for three issues.
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE CO_SEQUENCIA = 'antiga 1'")));
        Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), QStringLiteral("x"));
        Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), QStringLiteral("y"));
        Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), QStringLiteral("z"));
        registro->Exclui_Restantes();
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("SELECT CO_SEQUENCIA FROM ERRO_PENDENCIA ORDER BY rowid")));
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).toString();
        // An update aimed at the missing row would change nothing and lose "x"; all three must be
        // there, in the order recorded.
        QCOMPARE(linhas, (QStringList{"x", "y", "z"}));
    }

    // Inside the run's transaction, whatever happened to the last run's rows
    // meanwhile, the table ends holding what new rows of the run's issues hold,
    // in the order recorded: a row deleted meanwhile never takes an issue, one
    // changed meanwhile is written again.
    void a_repeated_run_ends_as_a_fresh_one_whatever_its_rows_went_through_data()
    {
        QTest::addColumn<QStringList>("anteriores");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("durante");
        QTest::addColumn<QStringList>("atuais");
        const QStringList abc{"880002 09A a", "880002 09A b", "880002 09A c"};
        QTest::newRow("the same issues") << abc << QString() << QString() << abc;
        QTest::newRow("the row deleted held the next issue")
            << abc << QString() << "DELETE FROM ERRO_PENDENCIA WHERE CO_SEQUENCIA = 'b'" << abc;
        QTest::newRow("a later row deleted")
            << abc << QString() << "DELETE FROM ERRO_PENDENCIA WHERE CO_SEQUENCIA = 'c'" << abc;
        // The first issue, recorded already, goes with the rest.
        QTest::newRow("every row deleted at once") << abc << QString() << "DELETE FROM ERRO_PENDENCIA" << abc;
        QTest::newRow("a later column changed meanwhile")
            << abc << QString() << "UPDATE ERRO_PENDENCIA SET No_Pasta = 'Outra' WHERE CO_SEQUENCIA = 'b'" << abc;
        QTest::newRow("a key set meanwhile")
            << abc << QString() << "UPDATE ERRO_PENDENCIA SET Co_Chave = 'X' WHERE CO_SEQUENCIA = 'c'" << abc;
        QTest::newRow("a row changed before the run")
            << abc << "UPDATE ERRO_PENDENCIA SET No_Descricao = 'Outra' WHERE CO_SEQUENCIA = 'a'" << QString() << abc;
        // Declaration 41 and module 1 make it look like a row of the run. The high rowid puts it
        // behind the run's rows, and the run is expected to leave it in place.
        QTest::newRow("a row of the run added meanwhile")
            << abc << QString()
            << "INSERT INTO ERRO_PENDENCIA (rowid, In_Declaracao, In_Modulo, CO_SEQUENCIA) VALUES (1000, 41, 1, 'x')"
            << abc;
        // A minus sign is no position and a trailing blank an empty one. The texts look alike once
        // converted, so a careless comparison would skip the rewrite.
        QTest::newRow("null and empty position texts swapped")
            << QStringList{"880002 09A a", "880002 09A -", "880002 09A "} << QString() << QString()
            << QStringList{"880002 09A a", "880002 09A ", "880002 09A -"};
        // Only the sheet of "b" changes, so a recorder that compared position texts alone would
        // leave the old sheet in the row.
        QTest::newRow("the sheet differs, the rest the same")
            << abc << QString() << QString() << QStringList{"880002 09A a", "880002 61 b", "880002 09A c"};
        QTest::newRow("fewer issues") << abc << QString() << QString() << QStringList{"880004 09A a", "880002 09A b"};
        QTest::newRow("more issues") << QStringList{"880002 09A a"} << QString() << QString() << abc;
    }

    void a_repeated_run_ends_as_a_fresh_one_whatever_its_rows_went_through()
    {
        QFETCH(QStringList, anteriores);
        QFETCH(QString, antes);
        QFETCH(QString, durante);
        QFETCH(QStringList, atuais);
        // "code sheet position": position "-" none.
        const auto registra = [](const QStringList &pendencias) {
            for (const QString &p : pendencias) {
                // "880002 09A " splits into three parts, the last one empty, which gives an empty
                // position and not a missing one.
                const QStringList partes = p.split(u' ');
                const QString sequencia = partes.value(2);
                Registra_Pendencia(partes.value(0), partes.value(1),
                                   sequencia == u"-" ? std::nullopt : std::optional<QString>(sequencia));
            }
        };
        const auto tabela = [] {
            QSqlQuery q(Banco::db());
            // Takes all columns, so that a column left over from the old row shows up even if the
            // recorder does not write it.
            q.exec(QStringLiteral("SELECT * FROM ERRO_PENDENCIA ORDER BY rowid"));
            QList<QVariantList> linhas;
            while (q.next()) {
                QVariantList linha;
                for (int i = 0; i < q.record().count(); ++i)
                    linha << q.value(i);
                linhas << linha;
            }
            return linhas;
        };
        registra(anteriores);
        if (!antes.isEmpty())
            QVERIFY(Banco::Executa(antes));
        registro.reset();
        registro = std::make_unique<Registro_Pendencias>();
        {
            TransactionScope escopo(Banco::db());
            QVERIFY(registro->Reaproveita_Anteriores(Chave));
            // Meanwhile: once the run has recorded its first issue.
            registra(atuais.mid(0, 1));
            if (!durante.isEmpty())
                QVERIFY(Banco::Executa(durante));
            registra(atuais.mid(1));
            registro->Exclui_Restantes();
            QVERIFY(escopo.commit());
        }
        // Read before the rows are cleared below, since the reference rows are made in the same
        // table.
        QList<QVariantList> obtida = tabela();
        // What new rows of the same issues hold, in the same order.
        registro.reset();
        // IS NOT also matches rows whose position text is Null, where <> would give Null and leave
        // them behind. The row "x" stays, as it must be in both results.
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE In_Modulo = 1 AND CO_SEQUENCIA IS NOT 'x'")));
        registro = std::make_unique<Registro_Pendencias>();
        // When durante emptied the table, the first issue had already been recorded and went with
        // it, so the reference leaves it out. The text compared must match that data row exactly.
        registra(durante == u"DELETE FROM ERRO_PENDENCIA" ? atuais.mid(1) : atuais);
        QList<QVariantList> esperada = tabela();
        QCOMPARE(obtida.size(), esperada.size());
        // Turns each row into one line of text in which Null is spelled out, so that Null and
        // empty do not compare as equal.
        const auto semLinha = [](QList<QVariantList> linhas) {
            QStringList textos;
            for (QVariantList &l : linhas) {
                QStringList campos;
                for (const QVariant &v : l)
                    campos << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                textos << campos.join(u'|');
            }
            return textos;
        };
        // The rows added meanwhile stay where they are; the run's come in its order.
        QStringList a = semLinha(obtida), b = semLinha(esperada);
        // The row "x" can stand elsewhere in the two results: the run's rows lie before rowid
        // 1000, while the reference rows are inserted after it. Contents are therefore compared
        // sorted, and the order on its own below.
        a.sort();
        b.sort();
        QCOMPARE(a, b);
        // Index 5 depends on the column order of the table: it has to be the position text, or
        // removing "x" below would do nothing.
        QStringList ordem;
        for (const QVariantList &l : obtida)
            ordem << l.value(5).toString();
        QStringList ordemEsperada;
        for (const QVariantList &l : esperada)
            ordemEsperada << l.value(5).toString();
        ordem.removeAll(QStringLiteral("x"));
        ordemEsperada.removeAll(QStringLiteral("x"));
        QCOMPARE(ordem, ordemEsperada);
    }

    // A long run: rows deleted meanwhile far apart, one of them at the start
    // of a later stretch of rows, and a level rolled back after many issues.
    void a_long_repeated_run_ends_as_a_fresh_one_data()
    {
        // apaga deletes rows in the middle of the run; desloca records an extra issue first, so
        // that each later issue meets the row of the one before it.
        QTest::addColumn<bool>("apaga");
        QTest::addColumn<bool>("desloca");
        QTest::newRow("nothing else changes") << false << false;
        QTest::newRow("rows deleted meanwhile") << true << false;
        QTest::newRow("one more issue first: every row shifted") << false << true;
    }

    void a_long_repeated_run_ends_as_a_fresh_one()
    {
        QFETCH(bool, apaga);
        QFETCH(bool, desloca);
        // Records the numbers from de up to but not including ate, each as its own position text.
        const auto registra = [](int de, int ate) {
            for (int i = de; i < ate; ++i)
                Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), QString::number(i));
        };
        // A row whose key is set gets an exclamation mark, which would make the comparison with
        // the plain numbers fail.
        const auto sequencias = [] {
            QSqlQuery q(Banco::db());
            q.exec(QStringLiteral("SELECT CO_SEQUENCIA, Co_Chave FROM ERRO_PENDENCIA ORDER BY rowid"));
            QStringList lista;
            while (q.next())
                lista << q.value(0).toString() + (q.value(1).isNull() ? QString() : QStringLiteral("!"));
            return lista;
        };
        registra(0, 1500);
        registro.reset();
        registro = std::make_unique<Registro_Pendencias>();
        {
            TransactionScope escopo(Banco::db());
            QVERIFY(registro->Reaproveita_Anteriores(Chave));
            if (desloca)
                Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), QStringLiteral("mais"));
            registra(0, 10);
            // Ten issues are recorded by now, so '10' is the very next row, 300 and 511 come
            // before the level and 1400 after it. With 1496 rows left for 1500 issues, four new
            // rows are needed, and the order must still hold.
            if (apaga)
                QVERIFY(Banco::Executa(
                    QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE CO_SEQUENCIA IN ('10', '300', '511', '1400')")));
            registra(10, 600);
            const size_t posicao = Posicao_Registro();
            {
                TransactionScope nivel(Banco::db());
                // 700 issues, far beyond the 600 recorded so far. The rollback thus has to take
                // the recorder back over a long stretch of rows, not just a few.
                registra(2000, 2700);
                nivel.rollback();
            }
            Volta_Registro(posicao);
            // Goes on at 600, the first number not recorded before the level; the numbers from
            // 2000 on must leave no trace.
            registra(600, 1500);
            registro->Exclui_Restantes();
            QVERIFY(escopo.commit());
        }
        QStringList esperadas;
        if (desloca)
            esperadas << QStringLiteral("mais");
        for (int i = 0; i < 1500; ++i)
            esperadas << QString::number(i);
        // In the shifted case there are 1501 issues for 1500 old rows: each row is rewritten and
        // one is added at the end.
        QCOMPARE(sequencias(), esperadas);
    }

    // A level rolled back inside the run puts its rows back: they are taken
    // again, each ending as a new row of its issue would.
    void a_level_rolled_back_inside_the_run_gives_its_rows_back()
    {
        const auto registra = [](const char *sequencia, const char *ficha = "09A") {
            Registra_Pendencia(QStringLiteral("880002"), QString::fromUtf8(ficha), QString::fromUtf8(sequencia));
        };
        for (const char *s : {"a", "b", "c", "d"})
            registra(s);
        registro.reset();
        registro = std::make_unique<Registro_Pendencias>();
        {
            TransactionScope escopo(Banco::db());
            QVERIFY(registro->Reaproveita_Anteriores(Chave));
            registra("a");
            const size_t posicao = Posicao_Registro();
            {
                TransactionScope nivel(Banco::db());
                registra("b");
                registra("x");
                // Deleted inside the level, so the rollback brings it back. The recorder must not
                // go on treating the row of "d" as gone.
                QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE CO_SEQUENCIA = 'd'")));
                nivel.rollback();
            }
            Volta_Registro(posicao);
            registra("b");
            // The old row of "c" has sheet 09A, so finding the right position text is not enough:
            // it must be rewritten with 02.
            registra("c", "02");
            registra("d");
            registro->Exclui_Restantes();
            QVERIFY(escopo.commit());
        }
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("SELECT CO_SEQUENCIA, Co_Ficha FROM ERRO_PENDENCIA ORDER BY rowid")));
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).toString() + u' ' + q.value(1).toString();
        QCOMPARE(linhas, (QStringList{"a 09A", "b 09A", "c 02", "d 09A"}));
    }

    // The last run's rows read in one transaction say nothing of another:
    // between the two another connection may have changed them.
    void another_connections_change_between_two_transactions_is_seen()
    {
        for (const char *s : {"a", "b", "c"})
            Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), QString::fromUtf8(s));
        registro.reset();
        registro = std::make_unique<Registro_Pendencias>();
        {
            TransactionScope escopo(Banco::db());
            QVERIFY(registro->Reaproveita_Anteriores(Chave));
            Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), QStringLiteral("a"));
            // Commits without Exclui_Restantes: the run is not over, and the same recorder goes on
            // in the second transaction.
            QVERIFY(escopo.commit());
        }
        {
            // A connection with a name of its own to the same database file, so its delete is a
            // change that the first connection did not make itself.
            QSqlDatabase outra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outra"));
            outra.setDatabaseName(Banco::db().databaseName());
            QVERIFY(outra.open());
            QSqlQuery q(outra);
            QVERIFY(q.exec(QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE CO_SEQUENCIA = 'b'")));
        }
        // Qt wants no QSqlDatabase or QSqlQuery of a connection alive when it is removed, hence
        // the inner block around them.
        QSqlDatabase::removeDatabase(QStringLiteral("outra"));
        {
            TransactionScope escopo(Banco::db());
            // With this read the first connection has already taken in the other one's commit
            // before the recorder writes anything in this transaction.
            QSqlQuery leitura(Banco::db());
            QVERIFY(leitura.exec(QStringLiteral("SELECT count(*) FROM ERRO_PENDENCIA")));
            // Ends the read, which would otherwise stay active while the recorder writes and the
            // scope commits.
            leitura.finish();
            // The row of "b" is gone and that of "c" is still there. Relying on what the first
            // transaction read would lose "b".
            for (const char *s : {"b", "c"})
                Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("09A"), QString::fromUtf8(s));
            registro->Exclui_Restantes();
            QVERIFY(escopo.commit());
        }
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("SELECT CO_SEQUENCIA FROM ERRO_PENDENCIA ORDER BY rowid")));
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).toString();
        QCOMPARE(linhas, (QStringList{"a", "b", "c"}));
    }

    // A run keeps the rows it leaves for the next one only at the outermost
    // level of its transaction: an outer level rolled back to its savepoint
    // puts the rows back unseen.
    void a_run_inside_a_level_later_rolled_back_leaves_nothing_to_trust()
    {
        const auto sequencias = [] {
            QSqlQuery q(Banco::db());
            q.exec(QStringLiteral("SELECT CO_SEQUENCIA FROM ERRO_PENDENCIA ORDER BY rowid"));
            QStringList lista;
            while (q.next())
                lista << q.value(0).toString();
            return lista;
        };
        const QStringList antigas{"a", "b", "c"}, novas{"x", "y", "z"};
        // Run twice with the same issues, so that the second run works on rows that a run before
        // it left.
        execucao(antigas);
        execucao(antigas);
        {
            TransactionScope fora(Banco::db());
            {
                TransactionScope nivel(Banco::db());
                // execucao opens and commits a scope of its own, but here that lies two levels
                // deep, so its commit is undone when nivel is rolled back.
                execucao(novas);
                QCOMPARE(sequencias(), novas);
                nivel.rollback();
            }
            QVERIFY(fora.commit());
        }
        QCOMPARE(sequencias(), antigas);
        // The table holds a, b and c again, though the last run wrote x, y and z. A recorder that
        // believed its rows still held those would skip the writes and leave the old ones.
        execucao(novas);
        QCOMPARE(sequencias(), novas);
    }

    // A run that keeps the rows it leaves for the next one counts them by
    // kind as the table holds them: errors, warnings, and the listed ones
    // (an unlisted kind and a missing code among them), after a level rolled
    // back, over the last run's rows found as they were, changed or too few.
    // A run that keeps nothing (the table changed under it) counts nothing.
    void a_run_counts_the_rows_it_keeps_as_the_table_holds_them_data()
    {
        QTest::addColumn<QStringList>("anteriores");   // "code position"
        QTest::addColumn<QString>("antes");            // between the two runs
        QTest::addColumn<QStringList>("atuais");
        QTest::addColumn<QString>("durante");          // once the run has recorded its first issue
        QTest::addColumn<bool>("contada");
        // Stored, these make three errors (880002, 880003, 880099) and three warnings (880004,
        // 880005 and the missing 880777). 880001 has no kind, so six rows are listed out of seven.
        const QStringList todas{"880002 a", "880003 b", "880004 c", "880005 d", "880001 e", "880099 f", "880777 g"};
        QTest::newRow("the same issues of every kind") << todas << QString() << todas << QString() << true;
        // '3x' is neither 2 nor 3 but, as text, lies between '2' and '5'. A count taken from the
        // old value and not from the rewritten row would be off.
        QTest::newRow("a kind changed between the runs")
            << todas << "UPDATE ERRO_PENDENCIA SET In_Mensagem = '3x' WHERE CO_SEQUENCIA = 'c'" << todas << QString()
            << true;
        QTest::newRow("a kind emptied between the runs")
            << todas << "UPDATE ERRO_PENDENCIA SET In_Mensagem = '' WHERE CO_SEQUENCIA = 'a'" << todas << QString()
            << true;
        // Leaves one error and one warning, so two listed; "b" has no kind, and the remaining old
        // rows are deleted and must not be counted.
        QTest::newRow("fewer issues, of other kinds")
            << todas << QString() << QStringList{"880004 a", "880001 b", "880003 x"} << QString() << true;
        QTest::newRow("more issues") << QStringList{"880005 a"} << QString() << todas << QString() << true;
        QTest::newRow("none left") << todas << QString() << QStringList{"880002 a"} << QString() << true;
        // The row changes after the run has begun, so no count may be given, even though the
        // issues are the same.
        QTest::newRow("a kind changed meanwhile")
            << todas << QString() << todas << "UPDATE ERRO_PENDENCIA SET In_Mensagem = '2' WHERE CO_SEQUENCIA = 'e'"
            << false;
        QTest::newRow("a row of the run added meanwhile")
            << todas << QString() << todas
            << "INSERT INTO ERRO_PENDENCIA (In_Declaracao, In_Modulo, In_Mensagem) VALUES (41, 1, '2')" << false;
    }

    void a_run_counts_the_rows_it_keeps_as_the_table_holds_them()
    {
        QFETCH(QStringList, anteriores);
        QFETCH(QString, antes);
        QFETCH(QStringList, atuais);
        QFETCH(QString, durante);
        QFETCH(bool, contada);
        const auto registra = [](const QStringList &pendencias) {
            for (const QString &p : pendencias)
                Registra_Pendencia(p.section(u' ', 0, 0), QStringLiteral("09A"), p.section(u' ', 1, 1));
        };
        // Counts in the table itself, for the same declaration and module as the run. -1 stands
        // for a query without a result, a value no count can equal.
        const auto conta = [](const char *condicao) {
            QSqlQuery q(Banco::db());
            q.exec(QStringLiteral("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Declaracao = 41 AND In_Modulo = 1 "
                                  "AND In_Mensagem ")
                   + QLatin1StringView(condicao));
            return q.next() ? q.value(0).toInt() : -1;
        };
        // A run without issues comes first, so that the run of anteriores has one before it too.
        execucao({});
        // Written out here because execucao records only 880002, while these issues each have a
        // code of their own.
        registro.reset();
        registro = std::make_unique<Registro_Pendencias>();
        {
            TransactionScope escopo(Banco::db());
            QVERIFY(registro->Reaproveita_Anteriores(Chave));
            registra(anteriores);
            registro->Exclui_Restantes();
            QVERIFY(escopo.commit());
        }
        if (!antes.isEmpty())
            QVERIFY(Banco::Executa(antes));
        std::optional<Contagem_Pendencias> contagem;
        registro.reset();
        registro = std::make_unique<Registro_Pendencias>();
        {
            TransactionScope escopo(Banco::db());
            QVERIFY(registro->Reaproveita_Anteriores(Chave));
            // The first issue goes in before durante is applied, so the change comes while the run
            // is under way.
            registra(atuais.mid(0, 1));
            if (!durante.isEmpty())
                QVERIFY(Banco::Executa(durante));
            const size_t posicao = Posicao_Registro();
            {
                TransactionScope nivel(Banco::db());
                // One error and one warning that are undone again. If they stayed in the count,
                // erros and avisos would each be one too high.
                registra({"880002 y", "880004 z"});
                nivel.rollback();
            }
            Volta_Registro(posicao);
            registra(atuais.mid(1));
            // Exclui_Restantes gives the count, or nothing when the run keeps no rows for the next
            // one.
            contagem = registro->Exclui_Restantes();
            QVERIFY(escopo.commit());
        }
        QCOMPARE(contagem.has_value(), contada);
        // With no count there is nothing more to compare; the line above has checked that this was
        // expected.
        if (!contagem)
            return;
        QCOMPARE(contagem->erros, conta("IN ('2', '3')"));
        QCOMPARE(contagem->avisos, conta("IN ('4', '5')"));
        QCOMPARE(contagem->listadas, conta("BETWEEN '2' AND '5'"));
        // Keeps the comparisons from passing on an empty table, where all counts would be zero on
        // both sides.
        QVERIFY(contagem->listadas > 0);
    }

    // The rows a run leaves are trusted by the next only while the watch heard
    // of every change since: a row changed while something else held the
    // connection's update hook (here Qt's own change notification, on, or
    // off again) is written again. Qt's notification, on, keeps its hook
    // through the runs: it hears the table's changes after them.
    void a_change_while_another_holds_the_update_hook_is_written_again_data()
    {
        QTest::addColumn<bool>("desligada");
        QTest::newRow("the notification on") << false;
        QTest::newRow("the notification off again") << true;
    }

    void a_change_while_another_holds_the_update_hook_is_written_again()
    {
        QFETCH(bool, desligada);
        const auto linhas = [] {
            QSqlQuery q(Banco::db());
            q.exec(QStringLiteral("SELECT CO_SEQUENCIA, No_Mensagem FROM ERRO_PENDENCIA ORDER BY rowid"));
            QStringList lista;
            while (q.next())
                lista << q.value(0).toString() + u' ' + q.value(1).toString();
            return lista;
        };
        const QStringList abc{"a", "b", "c"};
        execucao(abc);
        // The rows as a clean run leaves them. Each later run must bring the table back to exactly
        // this.
        const QStringList esperadas = linhas();
        QCOMPARE(esperadas.size(), 3);
        QSqlDriver *driver = Banco::db().driver();
        // SQLite has one update hook per connection, so Qt's subscription takes the place of the
        // one set before it.
        QVERIFY(driver->subscribeToNotification(QStringLiteral("ERRO_PENDENCIA")));
        // Made while Qt holds the hook. The row "b" now differs from what the last run wrote, and
        // the next run has to find that out by itself.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE ERRO_PENDENCIA SET No_Mensagem = 'Outra.' WHERE CO_SEQUENCIA = 'b'")));
        if (desligada)
            QVERIFY(driver->unsubscribeFromNotification(QStringLiteral("ERRO_PENDENCIA")));
        execucao(abc);
        QCOMPARE(linhas(), esperadas);
        // Once more, since the run before has just left rows again, in the one case with Qt's
        // notification still on.
        execucao(abc);
        QCOMPARE(linhas(), esperadas);
        if (!desligada) {
            // Qt delivers these notifications through the event loop. Handling the waiting ones
            // first leaves the spy below with only those of the update that follows.
            QCoreApplication::processEvents();
            QSignalSpy avisos(driver, &QSqlDriver::notification);
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE ERRO_PENDENCIA SET No_Mensagem = 'Outra.' "
                                                  "WHERE CO_SEQUENCIA = 'c'")));
            QTRY_VERIFY_WITH_TIMEOUT(!avisos.isEmpty(), Espera_Maxima_ms);
            QCOMPARE(avisos.last().value(0).toString(), QStringLiteral("ERRO_PENDENCIA"));
        }
        // The result is not checked, because in the second case the subscription has already been
        // ended.
        driver->unsubscribeFromNotification(QStringLiteral("ERRO_PENDENCIA"));
    }

    // The table name of a sheet comes from a global array and goes into SQL, so
    // Tabela_Ficha_Segura returns it only if the schema has such a table, and an empty text
    // otherwise.
    void a_sheet_table_the_schema_lacks_is_reported_once_per_run()
    {
        Banco::Carrega_Tabelas_Fichas();
        QVERIFY(!Tabela_Ficha_Segura(57).isEmpty());
        VarPublica::Tabela_Ficha[57] = QStringLiteral("PJ_IR_FONTE; DROP TABLE DECLARACAO");
        QVERIFY(Tabela_Ficha_Segura(57).isEmpty());
        // The second call with the same name is refused again but adds no message, so the count
        // stays at 1.
        QVERIFY(Tabela_Ficha_Segura(57).isEmpty());
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY(Schema::tabelaExiste(Banco::db(), QStringLiteral("DECLARACAO")));
        // The array is global and init does not load it, so the changed entry has to be put right
        // here.
        Banco::Carrega_Tabelas_Fichas();
    }

    // Positions 1 and 228 are the ends of the range; 0, -4 and 229 must leave the string as it is,
    // with neither a change nor a longer text.
    void marking_a_flag_data()
    {
        QTest::addColumn<int>("posicao");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("first") << 1 << Com_Marca(1);
        QTest::newRow("last") << 228 << Com_Marca(228);
        QTest::newRow("0 does nothing") << 0 << Zeros;
        QTest::newRow("negative does nothing") << -4 << Zeros;
        QTest::newRow("229 does nothing") << 229 << Zeros;
    }

    void marking_a_flag()
    {
        QFETCH(int, posicao);
        QFETCH(QString, esperado);
        LimLegal::Marca_Parametro_Fiscal(posicao);
        // Both strings are marked at the same position, so each function is seen to work on its
        // own string.
        LimLegal::Marca_Parametro_Valor(posicao);
        QCOMPARE(VarPublica::Parametro_Fiscal, esperado);
        QCOMPARE(VarPublica::Parametro_Valor, esperado);
    }

    // At least two digits, and longer numbers are not cut. A negative number is padded to four
    // digits behind its sign, so -5 gives -0005.
    void numbers_and_texts_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("formatado");
        QTest::newRow("0") << 0 << "00";
        QTest::newRow("7") << 7 << "07";
        QTest::newRow("99") << 99 << "99";
        QTest::newRow("100") << 100 << "100";
        QTest::newRow("999") << 999 << "999";
        QTest::newRow("1000") << 1000 << "1000";
        QTest::newRow("12345") << 12345 << "12345";
        QTest::newRow("-5") << -5 << "-0005";
    }

    void numbers_and_texts()
    {
        QFETCH(int, numero);
        QFETCH(QString, formatado);
        QCOMPARE(Formata_Numero_Linha(numero), formatado);
        // Only the first mark is filled: with 7 the text becomes "a 07 b #1". A text without a
        // mark comes back unchanged.
        QCOMPARE(Substitui_Numero(QStringLiteral("a #1 b #1"), numero), QStringLiteral("a ") + formatado + " b #1");
        QCOMPARE(Substitui_Numero(QStringLiteral("sem marca"), numero), QStringLiteral("sem marca"));
    }

    // The trailing blank is part of the result: it follows the message for blanks, an empty text,
    // a wrong length or a letter, but not the one for zeros or a wrong check digit.
    void critica_cnpj_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("critica");
        // The weighted sum of the first twelve digits is 102, which leaves 3 modulo 11 and gives
        // the check digit 8; with that digit added the sum is 120, which leaves 10 and gives 1. No
        // criticism means an empty text.
        QTest::newRow("valid") << "11222333000181" << "";
        QTest::newRow("14 blanks") << QString(14, u' ') << "CNPJ ausente. ";
        QTest::newRow("14 zeros") << "00000000000000" << "CNPJ inválido.";
        QTest::newRow("empty") << "" << "CNPJ inválido. ";
        QTest::newRow("wrong last digit") << "11222333000182" << "CNPJ inválido.";
        QTest::newRow("13 digits") << "1122233300018" << "CNPJ inválido. ";
        QTest::newRow("a letter, digits right") << "11222333A00181" << "CNPJ inválido. ";
    }

    void critica_cnpj()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, critica);
        QCOMPARE(Critica_CNPJ(cnpj), critica);
    }

    // Gathers short checks of helpers, chiefly on the inputs where their answer is easy to get
    // wrong.
    void shared_tests_of_fields()
    {
        // A field of zeros counts as not filled, just like one of blanks.
        QVERIFY(!Campo_Preenchido(QStringLiteral("000"), 3));
        QVERIFY(Campo_Preenchido(QStringLiteral("001"), 3));
        QVERIFY(!Campo_Preenchido(QStringLiteral("   "), 3));
        // A text without characters passes as all digits, so a caller who needs a number must also
        // check that there is one.
        QVERIFY(Somente_Digitos(QString()));
        QVERIFY(Somente_Digitos(QStringLiteral("0123456789")));
        QVERIFY(!Somente_Digitos(QStringLiteral("12 3")));
        // Each ## is replaced, also the one at the end of the text.
        QCOMPARE(Troca_Quebra_Linha(QStringLiteral("a##b##")), QStringLiteral("a\r\nb\r\n"));

        // The array is emptied first, so that no sheet other than the three below can match the
        // search.
        VarPublica::Fichas_Declaracao = {};
        VarPublica::Fichas_Declaracao[0][1] = QStringLiteral("60");
        VarPublica::Fichas_Declaracao[1][1] = QStringLiteral("61A");
        VarPublica::Fichas_Declaracao[2][1] = QStringLiteral("61B");
        // The code is matched by its beginning: "61" finds both 61A and 61B, and the first in the
        // array wins. "62" finds none and gives an empty text.
        QCOMPARE(Obtem_Codigo_Ficha(QStringLiteral("61")), QStringLiteral("61A"));
        QCOMPARE(Obtem_Codigo_Ficha(QStringLiteral("62")), QString());
        // Emptied again because the array is global and would carry these sheets into later tests.
        VarPublica::Fichas_Declaracao = {};
    }
};

QTEST_GUILESS_MAIN(tst_F_VerificarPendencia_Registro)
#include "tst_F_VerificarPendencia_Registro.moc"
