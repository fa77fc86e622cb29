/*
 * Checks the database routines of Banco against a program database opened afresh in each test that
 * needs one. A test stores a few rows through Banco::Executa, calls one routine, and then reads
 * the tables or the VarPublica cache back to see what changed and what stayed. Rows have to hang
 * together by key: a declaration first, then its establishments, then their months. Where a
 * routine works on one declaration or establishment, a second one is often stored beside it to
 * show that the change does not spread.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Gives the key of the new row, or 0 when the insert fails, so a caller can test for a key above
// 0.
qlonglong insere(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(Banco::db());
    // The query is handed to Executa because lastInsertId answers only for the query object that
    // ran the insert.
    return Banco::Executa(sql, valores, &q) ? q.lastInsertId().toLongLong() : 0;
}

// Every declaration gets the same CNPJ, so two of them in one test differ only by their key, and a
// routine has to pick its rows by that key.
qlonglong novaDeclaracao()
{
    return insere("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES (?)", {"11222333000181"});
}

// As with the declarations, the branch digits are the same on each call; only the key tells two
// establishments apart.
qlonglong novoEstabelecimento(qlonglong declaracao)
{
    return insere("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) VALUES (?, '000181')",
                  {declaracao});
}

// Returns the months exactly as stored, blanks included, in the order of their text and not of
// their number: " 9" comes before "4", and "100" before "13". Expected lists must be written in
// that order. A query that fails gives an empty list, which matches none of the lists the tests
// expect.
QStringList mesesIPI(qlonglong estabelecimento)
{
    QStringList meses;
    QSqlQuery q(Banco::db());
    if (Banco::Executa("SELECT In_Mes FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = ? ORDER BY In_Mes",
                       {estabelecimento}, &q))
        while (q.next())
            meses << q.value(0).toString();
    return meses;
}

const QStringList DozeMeses = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};

}

// Qt Test runs a slot once for each row added by the slot of the same name ending in _data. A
// failed QVERIFY or QCOMPARE leaves the slot at once, so the steps after it can rely on what it
// checked.
class tst_Banco : public QObject
{
    Q_OBJECT
private slots:
    void sheet_tables_take_the_first_variant_and_stop_at_record_types()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        // Only the rows listed below may decide the result, so the dictionary is emptied first.
        QVERIFY(Banco::Executa("DELETE FROM DIC_FICHAS"));
        // Sheet 04 has three variants and must end with TAB_A, the table of 04A. 09A is a lone
        // variant and 70 has no letter; both fill the entry of their number. 01 and 03 name a
        // table here, yet their entries must stay empty.
        const QList<QPair<QString, QString>> linhas = {
            {"01", "DECLARACAO"}, {"03", "REPRESENTANTE_RESPONSAVEL"}, {"04A", "TAB_A"}, {"04B", "TAB_B"},
            {"04C", "TAB_C"}, {"09A", "TAB_09"}, {"70", "TAB_70"}, {"R01", "NADA"}};
        for (const auto &l : linhas)
            QVERIFY(Banco::Executa("INSERT INTO DIC_FICHAS (Nu_Ficha, No_Tabela) VALUES (?, ?)", {l.first, l.second}));
        Banco::Carrega_Tabelas_Fichas();
        QCOMPARE(VarPublica::Tabela_Ficha[1], QString());
        QCOMPARE(VarPublica::Tabela_Ficha[3], QString());
        QCOMPARE(VarPublica::Tabela_Ficha[4], QString("TAB_A"));
        QCOMPARE(VarPublica::Tabela_Ficha[9], QString("TAB_09"));
        QCOMPARE(VarPublica::Tabela_Ficha[70], QString("TAB_70"));
    }

    void the_count_leaves_out_rows_of_an_unfinished_replacement()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        // The starting count of 0 is checked so that the later counts can come only from the rows
        // stored here.
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 0);
        // Each of these two rows carries one mark that keeps it out: In_Operacao 1 in the first,
        // In_Decla_Excluida 999 in the second. The third row below sets neither column, and its
        // defaults make it count.
        QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Operacao, In_Decla_Excluida) VALUES ('1', 1, 0)"));
        QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Operacao, In_Decla_Excluida) VALUES ('2', 0, 999)"));
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 0);
        QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('3')"));
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), 1);
    }

    // A table the routine cannot read is raised to the caller, never taken for
    // no declaration or an empty map of sheets.
    void a_failing_database_is_raised_not_taken_for_empty_data_data()
    {
        QTest::addColumn<QString>("quebra");
        // Picks the routine to call: 0 counts the declarations, 1 loads the sheet tables.
        QTest::addColumn<int>("rotina");
        QTest::newRow("count, no DECLARACAO") << "ALTER TABLE DECLARACAO RENAME TO OUTRA" << 0;
        QTest::newRow("sheet tables, no DIC_FICHAS") << "ALTER TABLE DIC_FICHAS RENAME TO OUTRA" << 1;
        QTest::newRow("sheet tables, no No_Tabela") << "ALTER TABLE DIC_FICHAS RENAME COLUMN No_Tabela TO Outra" << 1;
    }
    void a_failing_database_is_raised_not_taken_for_empty_data()
    {
        QFETCH(QString, quebra);
        QFETCH(int, rotina);
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        QVERIFY(Banco::Executa("PRAGMA foreign_keys = OFF"));
        QVERIFY(Banco::Executa(quebra));
        // Stays false when the routine returns normally, and also when the error it raises has no
        // description, so both fail the test. An exception of another type is not caught here.
        bool levantou = false;
        try {
            if (rotina == 0)
                Banco::Conta_Declaracoes_Ativas();
            else
                Banco::Carrega_Tabelas_Fichas();
        } catch (const RuntimeError::Raised &falha) {
            levantou = !falha.error.description.isEmpty();
        }
        QVERIFY(levantou);
    }

    void the_declaration_tables_are_listed_in_their_fixed_order()
    {
        const QStringList tabelas = Banco::Lista_Tabelas_Declaracao();
        // The list needs no open database. Checking its size and four positions, counted from 0,
        // catches a table added, removed or moved across one of them: one more table before
        // GRUPO_INFO, for example, would push it from 18 to 19.
        QCOMPARE(tabelas.size(), 71);
        QCOMPARE(tabelas.first(), QString("DECLARACAO"));
        QCOMPARE(tabelas[18], QString("GRUPO_INFO"));
        QCOMPARE(tabelas[63], QString("IPI_ESTABELECIMENTOS"));
        QCOMPARE(tabelas.last(), QString("TRANSPORTE"));
    }

    // Sheets 21 and 22 of a new establishment: one row per value column, quarter 4.
    void a_new_establishment_gets_six_credit_and_debit_rows_in_order()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        const qlonglong estabelecimento = novoEstabelecimento(novaDeclaracao());
        QVERIFY(estabelecimento > 0);

        QVERIFY(Banco::Insere_Creditos_Debitos_IPI(estabelecimento));

        QSqlQuery q(Banco::db());
        // Reading by rowid gives the rows in the order they were inserted, which is part of what
        // is checked: both sheets for column 1, then both for column 2, then both for column 3.
        QVERIFY(Banco::Executa("SELECT In_Ficha, In_Coluna, In_Trimestre, Linha_01 FROM IPI_CREDITOS_DEBITOS "
                               "WHERE In_Seq_Estabelecimento = ? ORDER BY rowid", {estabelecimento}, &q));
        QStringList linhas;
        while (q.next()) {
            linhas << q.value(0).toString() + "/" + q.value(1).toString();
            QCOMPARE(q.value(2).toInt(), 4);
            QCOMPARE(q.value(3).toDouble(), 0.0);
        }
        // This also fails when no row was made, a case in which the checks inside the loop never
        // run.
        QCOMPARE(linhas, (QStringList{"21/1", "22/1", "21/2", "22/2", "21/3", "22/3"}));
    }

    // The period's ends are day and month, so "0104" to "3009" is 1 April to 30 September, months
    // 4 to 9. The column guardados holds the months stored before the call, and mantidos those
    // that must remain, in text order as mesesIPI returns them.
    void an_establishment_period_keeps_only_its_months_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QStringList>("guardados");
        QTest::addColumn<QStringList>("mantidos");
        QTest::newRow("April to September") << "0104" << "3009" << DozeMeses << QStringList{"04", "05", "06", "07", "08", "09"};
        QTest::newRow("whole year") << "0101" << "3112" << DozeMeses << DozeMeses;
        QTest::newRow("one month") << "0107" << "3107" << DozeMeses << QStringList{"07"};
        // Stored by another hand without the leading zero, or with a blank:
        // the same months by number.
        QTest::newRow("April to September, months without their zero")
            << "0104" << "3009" << QStringList{"1", "3 ", "4", "5", " 9", "10", "12"} << QStringList{" 9", "4", "5"};
        // A month out of place lies in no period: the verification names it,
        // and no period deletes it.
        QTest::newRow("April to September, months out of place")
            << "0104" << "3009" << QStringList{"3", "4", "00", "10a", "100", "1.5", "13"}
            << QStringList{"00", "1.5", "100", "10a", "13", "4"};
    }

    void an_establishment_period_keeps_only_its_months()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QStringList, guardados);
        QFETCH(QStringList, mantidos);
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        const qlonglong declaracao = novaDeclaracao();
        const qlonglong estabelecimento = novoEstabelecimento(declaracao);
        // The neighbour belongs to the same declaration and holds all twelve months in every case,
        // so a deletion made by declaration instead of by establishment would show.
        const qlonglong vizinho = novoEstabelecimento(declaracao);
        for (qlonglong e : {estabelecimento, vizinho})
            for (const QString &mes : e == estabelecimento ? guardados : DozeMeses)
                QVERIFY(Banco::Executa("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo) "
                                       "VALUES (?, ?, '00')", {e, mes}));

        QVERIFY(Banco::Exclui_Meses_Fora_Periodo_IPI(estabelecimento, inicio, fim));

        QCOMPARE(mesesIPI(estabelecimento), mantidos);
        QCOMPARE(mesesIPI(vizinho), DozeMeses);
    }

    // What the deletion above would take that holds something: a movement or
    // any amount other than 0, of this establishment, outside the period.
    void months_outside_the_period_with_values()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        const qlonglong declaracao = novaDeclaracao();
        const qlonglong estabelecimento = novoEstabelecimento(declaracao);
        const qlonglong vizinho = novoEstabelecimento(declaracao);
        // After the establishment and the month come the movement and Linha_01 to Linha_04.
        // Movement "1" is enough to list a month even with every amount at 0, while "2" or Null is
        // not. Any amount other than 0 counts, a negative one too; Null amounts do not.
        const QList<QVariantList> linhas = {
            {estabelecimento, "01", "1", 0, 0, 0, 0},           // a movement, no amount
            {estabelecimento, "02", "2", 0, 0, 0, 0},           // nothing
            {estabelecimento, "03", "2", 12.5, 0, 0, 12.5},     // the previous balance
            {estabelecimento, "03", "2", 0, 0, 0, 0},           // a second row of the same month
            {estabelecimento, "05", "1", 0, 9, 0, 9},           // inside the period
            {estabelecimento, "10", QVariant(), 0, 0, 0, 0.01}, // the balance alone
            {estabelecimento, "11", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
            {estabelecimento, "12", "2", 0, 0, -3, 0},          // a credit
            {estabelecimento, "2", "2", 0, 4, 0, 4},            // stored without its zero
            {estabelecimento, "5 ", "1", 0, 6, 0, 6},           // inside, however stored
            {estabelecimento, "1", "1", 0, 0, 0, 0},            // January once more
            {vizinho, "01", "1", 0, 7, 0, 7},
        };
        for (const QVariantList &l : linhas)
            QVERIFY(Banco::Executa("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Movimento, "
                                   "Linha_01, Linha_02, Linha_03, Linha_04) VALUES (?, ?, ?, ?, ?, ?, ?)", l));

        // Months come back once each, in two digits. "02" is listed for the row stored as "2" with
        // 4 in it, since the row stored as "02" holds nothing; the two rows of "03" give one
        // entry, as do "01" and "1". Month 11, all Null, is left out, and 05 and "5 " lie inside
        // the period.
        QCOMPARE(Banco::Meses_Com_Valores_Fora_Periodo_IPI(estabelecimento, "0104", "3009"),
                 (QStringList{"01", "02", "03", "10", "12"}));
        // With the whole year as the period no month lies outside it, so the same rows give an
        // empty list.
        QCOMPARE(Banco::Meses_Com_Valores_Fora_Periodo_IPI(estabelecimento, "0101", "3112"), QStringList());
        QCOMPARE(mesesIPI(estabelecimento).size(), 11);   // asking deletes nothing
    }

    // Sheets 68B and 69 hold month m at field m + 2; months outside the period become 0.
    void months_outside_the_period_are_zeroed_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("primeiro");
        QTest::addColumn<int>("ultimo");
        QTest::newRow("68B, April to September") << "PJ_INFORMACOES_REFIS_IMUNES_ISENTAS" << 4 << 9;
        QTest::newRow("69, April to September") << "PJ_INFORMACOES_PAES" << 4 << 9;
        QTest::newRow("69, whole year") << "PJ_INFORMACOES_PAES" << 1 << 12;
        QTest::newRow("69, December alone") << "PJ_INFORMACOES_PAES" << 12 << 12;
    }

    void months_outside_the_period_are_zeroed()
    {
        QFETCH(QString, tabela);
        QFETCH(int, primeiro);
        QFETCH(int, ultimo);
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        const qlonglong declaracao = novaDeclaracao();
        const qlonglong outra = novaDeclaracao();
        QStringList meses;
        // Month m gets m times 10, from Linha_01 = 10 to Linha_12 = 120. No two months share an
        // amount and none is 0, so a month zeroed or kept by mistake, or read from the wrong
        // field, shows.
        for (int m = 1; m <= 12; ++m)
            meses << QString("Linha_%1 = %2").arg(m, 2, 10, QChar('0')).arg(m * 10);
        for (qlonglong d : {declaracao, outra}) {
            QVERIFY(Banco::Executa(QString("INSERT INTO %1 (In_Declaracao, In_Trimestre, In_Coluna) VALUES (?, 4, 1)")
                                       .arg(tabela), {d}));
            QVERIFY(Banco::Executa(QString("UPDATE %1 SET %2 WHERE In_Declaracao = ?").arg(tabela, meses.join(", ")), {d}));
        }

        QVERIFY(Banco::Zera_Meses_Fora_Periodo(tabela, declaracao, primeiro, ultimo));

        for (qlonglong d : {declaracao, outra}) {
            QSqlQuery q(Banco::db());
            // The months are read by position, so this relies on the column order of the table:
            // three fields come before January, which is field 3.
            QVERIFY(Banco::Executa(QString("SELECT * FROM %1 WHERE In_Declaracao = ?").arg(tabela), {d}, &q) && q.next());
            for (int m = 1; m <= 12; ++m) {
                // For April to September, months 1 to 3 and 10 to 12 of the chosen declaration
                // must read 0, while April keeps 40 and September 90. The other declaration keeps
                // all twelve amounts.
                const bool zerado = d == declaracao && (m < primeiro || m > ultimo);
                QCOMPARE(q.value(m + 2).toDouble(), zerado ? 0.0 : m * 10.0);
            }
        }
    }

    // An entity type stored under a code its form no longer admits, as an
    // earlier release stored it, gets its type's code; every other row keeps
    // its code, and a second mend changes nothing.
    void entity_types_of_an_earlier_release_get_their_codes()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        // The code alone does not decide, only the form and code together: "04" becomes "99" under
        // form 6 but stays under form 7, and "01" becomes "07" under form 7 but stays under form
        // 6. The first five rows change and the other seven must not.
        const QList<QStringList> casos = {
            // form, stored, after the mend
            {"6", "04", "99"}, {"6", "05", "99"}, {"7", "01", "07"}, {"7", "02", "08"}, {"7", "03", "09"},
            {"6", "01", "01"}, {"6", "99", "99"}, {"7", "04", "04"}, {"7", "06", "06"}, {"7", "12", "12"},
            {"1", "00", "00"}, {"6", "06", "06"}};
        QList<qlonglong> declaracoes;
        for (const QStringList &c : casos)
            declaracoes << insere("INSERT INTO DECLARACAO (Nu_CNPJ, In_Forma_Tributacao, "
                                  "In_Tipo_Entidade_Imunes_Isentas) VALUES ('11222333000181', ?, ?)",
                                  {c[0], c[1]});
        // Reads the codes again from the database at each call, in the order of casos. A row that
        // cannot be read gives "?", which equals no expected code.
        const auto tipos = [&] {
            QStringList r;
            QSqlQuery q(Banco::db());
            for (qlonglong d : declaracoes)
                r << (Banco::Executa("SELECT In_Tipo_Entidade_Imunes_Isentas FROM DECLARACAO WHERE In_Declaracao = ?",
                                     {d}, &q) && q.next()
                          ? q.value(0).toString()
                          : QStringLiteral("?"));
            return r;
        };
        QStringList esperados;
        for (const QStringList &c : casos)
            esperados << c[2];
        // The routine hands back an error object, and one that is not valid means that nothing
        // failed.
        QVERIFY(!Banco::Repara_Formas_Gravadas(Banco::db()).isValid());
        QCOMPARE(tipos(), esperados);
        // The second run meets the codes the first one wrote, such as "99" under form 6 and "07"
        // under form 7, and must leave them as they are.
        QVERIFY(!Banco::Repara_Formas_Gravadas(Banco::db()).isValid());
        QCOMPARE(tipos(), esperados);
    }
};

// Runs the slots with a core application only, without a graphical one, so nothing tested here may
// need a window.
QTEST_GUILESS_MAIN(tst_Banco)
#include "tst_Banco.moc"
