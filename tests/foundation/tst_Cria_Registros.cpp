/*
 * Checks how a new declaration is stored and which sheet rows Banco::Cria_Registros_Declaracao
 * then creates for it. The helpers prepare the three inputs of that routine: the dictionary in
 * DIC_FICHAS, the open declaration with its period masks in Declaracao_Corrente, and the enabled
 * sheets in VarPublica::Fichas_Declaracao. The routine takes no arguments, so all three must be in
 * place before it runs. Most tests use a small dictionary of their own; the last one goes the
 * whole way from the answers of the dialog through the sheet tree to the rows. Results are read
 * back with SQL as "period/column" texts.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"
#include "shell/Tree_View.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using User_Types_Public::Declaracao_Corrente;
using User_Types_Public::Nova_Declaracao;

namespace {

// One dictionary row, reduced to what decides the rows of a sheet: its code, how often it is
// filled in, its column code and the table that receives the rows.
struct Ficha_Teste
{
    QString codigo;
    QString periodicidade;
    // A code and not a count, though it is stored in Nu_Max_Colunas: "9" stands for two value
    // columns and "5" for one.
    QString codigoColunas;
    QString tabela;
};

// The test's own dictionary: DIC_FICHAS holds these sheets only.
bool Dicionario(const QList<Ficha_Teste> &fichas)
{
    // The delivered sheets go first, so a test sees no sheet it did not ask for and a repeated
    // code cannot clash with them.
    if (!Banco::Executa(QStringLiteral("DELETE FROM DIC_FICHAS")))
        return false;
    for (const Ficha_Teste &f : fichas)
        if (!Banco::Executa(QStringLiteral("INSERT INTO DIC_FICHAS (Nu_Ficha, In_Mensal_Trimestral_Anual, No_Descricao, "
                                           "Nu_Pasta, Nu_Max_Colunas, No_Tabela) VALUES (?, ?, ?, 2, ?, ?)"),
                            {f.codigo, f.periodicidade, QStringLiteral("Ficha ") + f.codigo, f.codigoColunas, f.tabela}))
            return false;
    return true;
}

// The table of enabled sheets as the tree fills it from the dictionary, for
// the sheets given, in that order.
void Habilita(const QStringList &codigos)
{
    // The table is global and its readers stop at the first entry with an empty sheet code, so
    // entries left from an earlier call would still count as enabled.
    VarPublica::Fichas_Declaracao = {};
    QSqlQuery q(Banco::db());
    // Prepared once and run again for each code with a new value bound. The join drops a sheet
    // whose folder is missing from DIC_PASTAS; the rows written by Dicionario use folder 2.
    q.prepare(QStringLiteral("SELECT a.Nu_Max_Colunas, a.No_Tabela, a.In_Mensal_Trimestral_Anual, a.No_Descricao, "
                             "b.No_Pasta FROM DIC_FICHAS a JOIN DIC_PASTAS b ON a.Nu_Pasta = b.Nu_Pasta WHERE a.Nu_Ficha = ?"));
    std::size_t k = 0;
    for (const QString &codigo : codigos) {
        q.bindValue(0, codigo);
        // A code without a dictionary row is passed over without advancing k. The entries stay
        // contiguous, and no gap hides the sheets after it.
        if (!q.exec() || !q.next())
            continue;
        // The positions are a contract with the readers: 0 holds the column code, 1 the sheet
        // code, 3 the table and 4 the periodicity, followed by description and folder name.
        VarPublica::Fichas_Declaracao[k++] = {q.value(0).toString(), codigo, QStringLiteral("1"), q.value(1).toString(),
                                              q.value(2).toString(), q.value(3).toString(), q.value(4).toString()};
    }
}

// A stored declaration, open, with the masks given (form 1 unless said).
int Declaracao(const QString &apuracao, const QString &real, const QString &forma = QStringLiteral("1"))
{
    QSqlQuery q(Banco::db());
    // The stored row holds little more than a key for the sheet rows to refer to. The masks are
    // set in memory alone, which lets a test combine values without passing through the period
    // calculation.
    if (!Banco::Executa(QStringLiteral("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000181')"), {}, &q))
        return 0;
    tpDeclaracao d;
    d.In_Declaracao = q.lastInsertId().toInt();
    d.In_Forma_Tributacao = forma;
    d.In_Forma_Apuracao = apuracao;
    d.In_Trimestres_Real = real;
    d.In_Periodos_Estimativa = QStringLiteral("0000");
    // Opens the declaration: from here on the creation of rows and Linhas work on this key. A
    // caller checks the returned key, as 0 means that the insert failed and the declaration open
    // before is still open.
    Declaracao_Corrente = d;
    return d.In_Declaracao;
}

// The rows of the open declaration in a sheet table, as "period/column".
QStringList Linhas(const QString &tabela, const QString &campoPeriodo = QStringLiteral("In_Trimestre"))
{
    QStringList linhas;
    QSqlQuery q(Banco::db());
    // Names cannot be bound, so the table name passes through the schema check before it enters
    // the text. Sorting by the first two columns makes the result independent of insertion order;
    // "2/1" means quarter or month 2, value column 1.
    if (Banco::Executa(QStringLiteral("SELECT %1, In_Coluna FROM %2 WHERE In_Declaracao = ? ORDER BY 1, 2")
                           .arg(campoPeriodo, Schema::tabelaSegura(Banco::db(), tabela)),
                       {Declaracao_Corrente.In_Declaracao}, &q))
        while (q.next())
            linhas << q.value(0).toString() + u'/' + q.value(1).toString();
    return linhas;
}

int Conta(const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(Banco::db());
    // A failure gives -1, so a test that expects 0 rows does not pass because its query could not
    // run.
    return Banco::Executa(sql, valores, &q) && q.next() ? q.value(0).toInt() : -1;
}

int Grupos(int declaracao)
{
    int total = 0;
    // A complete declaration has one row in each of these four tables, so the tests expect 4 after
    // success and 0 after an undone creation.
    for (const char *t : {"GRUPO_INFO", "GRUPO_INFO_2", "GRUPO_INFO_PREV", "GRUPO_IRPJ"})
        total += Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Declaracao = ?").arg(QLatin1String(t)), {declaracao});
    return total;
}

// A new-declaration record as the dialog leaves it: every answer "0".
tpNovaDeclaracao Nova(const QString &forma, const QString &apuracao, const QString &trimestres = QStringLiteral("0000"))
{
    tpNovaDeclaracao d;
    d.Nu_CNPJ = QStringLiteral("11222333000181");
    d.In_Situacao_Declaracao = d.In_Retificadora = d.In_Evento = d.In_Desenquadramento = QStringLiteral("0");
    d.In_Qualificacao_PJ = QStringLiteral("1");
    d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("00");
    d.In_PJ_Sujeita_Aliquota_CSLL_15 = QStringLiteral("2");
    // The loop goes over the addresses of the members, so it sets the record itself and not
    // copies.
    for (QString *flag : {&d.In_AtivRural, &d.In_Refis, &d.In_Paes, &d.In_Participacao_Coligadas, &d.In_Pj_Com_Exportadora,
                          &d.In_Efetuou_Vendas_Exportadora, &d.In_Isencao_Reducao, &d.In_IPI,
                          &d.In_Rendimentos_Exterior_NResidentes, &d.In_Pagamentos_Exterior_NResidentes})
        *flag = QStringLiteral("0");
    // The dates are day and month: 0101 to 3112 is the whole year. A start of 0104 is the first of
    // April and leaves nine months.
    d.Da_Periodo_Inicial = QStringLiteral("0101");
    d.Da_Periodo_Final = QStringLiteral("3112");
    d.Da_Evento = d.Da_Desenquadramento = QStringLiteral("00000000");
    d.In_Forma_Tributacao = forma;
    d.In_Forma_Apuracao = apuracao;
    d.In_Trimestres_Apuracao_IR_CSLL.Define(trimestres);
    return d;
}

// Adds the DECLARACAO row of the record, its masks computed as the commit does.
int Grava(tpNovaDeclaracao &registro, short operacao = 0)
{
    // The mask calculation takes the dates as arguments but leaves its results in the global
    // Nova_Declaracao. The record is therefore copied in before the call and out after it; without
    // the second copy the row would be stored without its masks, and the caller would not see them
    // either.
    Nova_Declaracao = registro;
    Geral::Calcula_Mascaras_Periodo(Nova_Declaracao.Da_Periodo_Inicial, Nova_Declaracao.Da_Periodo_Final);
    registro = Nova_Declaracao;
    QStringList nomes, marcas;
    QVariantList valores;
    // Names, marks and values grow together in one pass, so the nth value is bound to the nth
    // column whatever order Colunas_Declaracao uses.
    for (const auto &[coluna, valor] : User_Types_Public::Colunas_Declaracao(registro, operacao)) {
        nomes << coluna;
        marcas << QStringLiteral("?");
        valores << valor;
    }
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("INSERT INTO DECLARACAO (%1) VALUES (%2)").arg(nomes.join(u','), marcas.join(u',')),
                        valores, &q))
        return 0;
    return q.lastInsertId().toInt();
}

// A failed read gives an invalid variant. As text it is empty, which matches neither "0" nor "1",
// so it cannot pass for an answer.
QVariant Coluna(int declaracao, const QString &coluna)
{
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("SELECT %1 FROM DECLARACAO WHERE In_Declaracao = ?")
                            .arg(Schema::colunaSegura(Banco::db(), QStringLiteral("DECLARACAO"), coluna)),
                        {declaracao}, &q)
        || !q.next())
        return QVariant();
    return q.value(0);
}

}

class tst_Cria_Registros : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        // The enabled sheets are global; those of the previous test would otherwise get rows in
        // this one.
        VarPublica::Fichas_Declaracao = {};
    }

    void cleanup() { programa.reset(); }

    // -- The DECLARACAO row of a new declaration --

    // The positional copy of a stored declaration's registration data takes
    // the columns after position 64: what the record writes must lie before.
    void the_record_writes_the_columns_after_the_key_up_to_position_64()
    {
        QStringList escritas;
        for (const auto &coluna : User_Types_Public::Colunas_Declaracao(tpNovaDeclaracao(), 0))
            escritas << coluna.first;
        // mid(1, 64) skips the key at index 0 and takes the next 64 columns. Both lists are sorted
        // because membership matters here and not order; a column missing, added or written twice
        // still makes them differ.
        QStringList esquema = Schema::colunas(Banco::db(), QStringLiteral("DECLARACAO")).mid(1, 64);
        escritas.sort();
        esquema.sort();
        QCOMPARE(escritas, esquema);
    }

    void each_answer_is_stored_in_its_own_column()
    {
        // Ties an answer to its column: economica picks the list the answer belongs to, and indice
        // is its place in that list, counted from 1.
        struct Resposta
        {
            bool economica;
            int indice;
            const char *coluna;
        };
        const Resposta respostas[] = {
            {false, 1, "In_Oper_Exterior"},        {false, 2, "In_Doacoes_Eleitorais"},
            {false, 3, "In_Lucro_Exploracao"},     {false, 4, "In_Lucro_Exterior"},
            {false, 5, "In_Fundos_Clubes"},        {false, 6, "In_FinorFinamFunres"},
            {false, 7, "In_Ativo_Exterior"},       {false, 8, "In_Oper_Exterior_Pessoa"},
            {false, 9, "In_Participacoes_Consorcios"},
            {true, 1, "In_Comercio_Eletronico"},   {true, 2, "In_Royalties_Recebidos"},
            {true, 3, "In_Royalties_Pagos"},       {true, 4, "In_Rendimentos_Brasil_Exterior"},
            {true, 5, "In_Pagamentos_Brasil_Exterior"}, {true, 6, "In_Inovacao_Tecnologica"},
            {true, 7, "In_Capacitacao_Informatica"}, {true, 8, "In_Repes_Recap"},
            {true, 9, "In_Polo_Manaus"},           {true, 10, "In_ZPE"},
            {true, 11, "In_ALC"},
        };
        for (const Resposta &r : respostas) {
            // One declaration per answer, with just that answer set. Setting several at once would
            // hide two answers stored in each other's columns.
            tpNovaDeclaracao d = Nova("1", "2");
            (r.economica ? d.In_Informacoes_Economicas[r.indice] : d.In_Fichas_Opcionais[r.indice]) = u'1';
            const int chave = Grava(d);
            QVERIFY(chave > 0);
            // All twenty columns are read each time: the one under test must hold "1" and the
            // other nineteen "0". Entries are told apart by address, as both loops refer to the
            // same array.
            for (const Resposta &outra : respostas)
                QVERIFY2(Coluna(chave, QLatin1String(outra.coluna)).toString() == (&outra == &r ? "1" : "0"),
                         qPrintable(QStringLiteral("%1 set, %2 read").arg(QLatin1String(r.coluna), QLatin1String(outra.coluna))));
        }
    }

    void texts_are_stored_at_their_width_and_read_back()
    {
        tpNovaDeclaracao d = Nova("1", "1");
        // Six digits in a field of fourteen are filled up with eight blanks, while the sixteen
        // digits of the receipt number below are cut to twelve.
        d.Nu_CNPJ = QStringLiteral("112223");
        d.Nu_RecDecRetificada = QStringLiteral("1234567890123456");
        d.Da_Periodo_Inicial = QStringLiteral("0104");
        d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("0");
        const int chave = Grava(d, 7);
        QVERIFY(chave > 0);
        QCOMPARE(Coluna(chave, "Nu_CNPJ").toString(), QString("112223        "));
        QCOMPARE(Coluna(chave, "Nu_RecDecRetificada").toString(), QString("123456789012"));
        QCOMPARE(Coluna(chave, "In_Tipo_Entidade_Imunes_Isentas").toString(), QString("0 "));
        // The period runs from April to December: nine months, quarters 2 to 4, and a month mask
        // that starts with three zeros. The count is stored as text of width two, hence the blank
        // after the 9.
        QCOMPARE(Coluna(chave, "In_Qtd_Meses_Periodo").toString(), QString("9 "));
        QCOMPARE(Coluna(chave, "In_Trimestres_Periodo").toString(), QString("0111"));
        QCOMPARE(Coluna(chave, "In_Meses_Real").toString(), QString("000111111111"));
        QCOMPARE(Coluna(chave, "In_Operacao").toInt(), 7);

        // Loading replaces the open declaration, so what follows checks the stored row and not the
        // record still in memory.
        Banco::Carrega_Declaracao_Por_Id(chave);
        // An annual declaration keeps quarter 4 alone as its quarter of real profit, although the
        // period covers three quarters.
        QCOMPARE(Declaracao_Corrente.In_Trimestres_Real, QString("0001"));
        QCOMPARE(Declaracao_Corrente.In_Trimestres_Apuracao_IR_CSLL, QString("0111"));
        QCOMPARE(Declaracao_Corrente.In_Meses_Apuracao_IR_CSLL, QString("000000000000"));
        QCOMPARE(Declaracao_Corrente.Pri_Trimestre_Periodo, short(2));
        QCOMPARE(Declaracao_Corrente.Ult_Mes_Periodo, short(12));
        // Stored as "9 " and read back as a number, so the filling blank must not disturb the
        // conversion.
        QCOMPARE(Declaracao_Corrente.In_Qtd_Meses_Periodo, short(9));
    }

    // -- The rows of a new declaration --

    void value_columns_per_period_follow_the_column_code_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("colunas");
        for (const char *c : {"2", "5", "13"})
            QTest::newRow(c) << c << 1;
        for (const char *c : {"3", "9", "25"})
            QTest::newRow(c) << c << 2;
        for (const char *c : {"4", "37"})
            QTest::newRow(c) << c << 3;
        // The answer 0 means that the code has no known shape, and the creation of rows reports
        // such a sheet. "9A" must not be read as 9, which would give two columns.
        for (const char *c : {"0", "1", "6", "7", "12", "14", "-5", "", "9A"})
            QTest::newRow(qPrintable(QStringLiteral("unknown '%1'").arg(QLatin1String(c)))) << c << 0;
    }

    void value_columns_per_period_follow_the_column_code()
    {
        QFETCH(QString, codigo);
        QFETCH(int, colunas);
        QCOMPARE(Banco::Colunas_Valor_Periodo(codigo), colunas);
    }

    void quarterly_rows_follow_periodicity_and_assessment_data()
    {
        QTest::addColumn<QString>("periodicidade");
        QTest::addColumn<QString>("codigoColunas");
        QTest::addColumn<QString>("apuracao");
        QTest::addColumn<QString>("real");
        QTest::addColumn<QStringList>("linhas");
        // Assessment "1" is annual and "2" quarterly. Code "9" has two value columns, so the
        // single period 4 gives the rows 4/1 and 4/2.
        QTest::newRow("TA annual: quarter 4, one row a value column")
            << "TA" << "9" << "1" << "0001" << QStringList{"4/1", "4/2"};
        // The mask holds quarters 1 and 3, yet the row goes to quarter 4: for an annual sheet the
        // mask decides whether there are rows, not where they go.
        QTest::newRow("TA annual whatever quarters the mask holds")
            << "TA" << "5" << "1" << "1010" << QStringList{"4/1"};
        QTest::newRow("TA quarterly: each active quarter")
            << "TA" << "5" << "2" << "0111" << QStringList{"2/1", "3/1", "4/1"};
        QTest::newRow("T is never annual") << "T" << "5" << "1" << "0110" << QStringList{"2/1", "3/1"};
        // Periodicity A overrides a quarterly assessment. Quarter 4 gets its rows although the
        // mask 0110 leaves it out.
        QTest::newRow("A in a quarterly declaration: quarter 4")
            << "A" << "3" << "2" << "0110" << QStringList{"4/1", "4/2"};
        QTest::newRow("three value columns")
            << "TA" << "4" << "2" << "1100" << QStringList{"1/1", "1/2", "1/3", "2/1", "2/2", "2/3"};
        // With no quarter active even the fixed quarter 4 is dropped. The four group rows are
        // still expected, as they do not depend on the sheets.
        QTest::newRow("annual sheet with no active quarter: no rows") << "A" << "2" << "1" << "0000" << QStringList{};
    }

    void quarterly_rows_follow_periodicity_and_assessment()
    {
        QFETCH(QString, periodicidade);
        QFETCH(QString, codigoColunas);
        QFETCH(QString, apuracao);
        QFETCH(QString, real);
        QFETCH(QStringList, linhas);
        // The dictionary must be written before Habilita reads it; in the other order the sheet
        // would be passed over and no rows created.
        QVERIFY(Dicionario({{"09A", periodicidade, codigoColunas, "PJ_LUCRO_REAL"}}));
        const int chave = Declaracao(apuracao, real);
        QVERIFY(chave > 0);
        Habilita({"09A"});
        ScriptedResponder respostas;

        Banco::Cria_Registros_Declaracao();
        QCOMPARE(Linhas("PJ_LUCRO_REAL"), linhas);
        // The mask of the sheet is left as the full mask of real profit, even when quarter 4 alone
        // received rows.
        QCOMPARE(VarPublica::Trimestres_Ficha, real);
        QCOMPARE(Grupos(chave), 4);
        QCOMPARE(respostas.textos(), QStringList());
    }

    // Sheet 11 takes the months of real profit under form 9; 68A the months of
    // the period.
    void monthly_rows_follow_the_month_mask_of_the_sheet()
    {
        QVERIFY(Dicionario({{"11", "M", "13", "PJ_IR_MENSAL_ESTIMATIVA"}, {"68A", "M", "13", "PJ_INFORMACOES_REFIS"}}));
        QVERIFY(Declaracao("2", "0000", "9") > 0);
        // The two masks differ on purpose, six months against three, so a sheet that took the
        // wrong one would show the wrong number of rows. The quarter mask is all zeros and must
        // not hold back monthly sheets.
        Declaracao_Corrente.In_Meses_Periodo = QStringLiteral("111111000000");
        Declaracao_Corrente.In_Meses_Real = QStringLiteral("111000000000");
        Habilita({"11", "68A"});

        Banco::Cria_Registros_Declaracao();
        QCOMPARE(Linhas("PJ_INFORMACOES_REFIS", "In_Mes"), (QStringList{"1/1", "2/1", "3/1", "4/1", "5/1", "6/1"}));
        QCOMPARE(Linhas("PJ_IR_MENSAL_ESTIMATIVA", "In_Mes"), (QStringList{"1/1", "2/1", "3/1"}));
        QCOMPARE(Conta("SELECT count(*) FROM PJ_IR_MENSAL_ESTIMATIVA WHERE In_Forma_Calc = '0' AND Linha_14 = 0"), 3);
    }

    // The key fields before the first amount are listed; any other field, and
    // every field after it, takes its default.
    void rows_list_their_keys_and_leave_other_fields_to_their_defaults()
    {
        // In_Mes has the name of a key but stands after Linha_01, the first amount, so it must
        // keep its default. Co_Outro stands before the amount but is no key. The default 99 cannot
        // be mistaken for a month.
        QVERIFY(Banco::Executa("CREATE TABLE PJ_TESTE_CHAVES (In_Declaracao LONG REFERENCES DECLARACAO (In_Declaracao) "
                               "ON DELETE CASCADE, In_Ficha TEXT(4), In_Trimestre BYTE, Co_Outro TEXT(1) DEFAULT 'x', "
                               "In_Coluna BYTE, Linha_01 DOUBLE DEFAULT 0, In_Mes BYTE DEFAULT 99, Linha_02 DOUBLE DEFAULT 0)"));
        QVERIFY(Dicionario({{"27", "TA", "9", "PJ_TESTE_CHAVES"}}));
        QVERIFY(Declaracao("2", "1000") > 0);
        Habilita({"27"});

        Banco::Cria_Registros_Declaracao();
        // Mask 1000 leaves quarter 1, and code "9" has two value columns: two rows, which the
        // count below expects to find again with every default in place.
        QCOMPARE(Linhas("PJ_TESTE_CHAVES"), (QStringList{"1/1", "1/2"}));
        QCOMPARE(Conta("SELECT count(*) FROM PJ_TESTE_CHAVES WHERE In_Ficha = '27' AND Co_Outro = 'x' AND In_Mes = 99 "
                       "AND Linha_01 = 0 AND Linha_02 = 0"),
                 2);
    }

    void broken_dictionary_rows_are_reported_and_get_no_rows_data()
    {
        QTest::addColumn<QString>("codigoColunas");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("motivo");
        // The reason is a piece of text the message must contain. The quotation marks belong to
        // it, so a 7 elsewhere in the message does not count.
        QTest::newRow("column code of no known shape") << "7" << "PJ_LUCRO_REAL" << "\"7\"";
        QTest::newRow("column code that is no number") << "" << "PJ_LUCRO_REAL" << "\"\"";
        QTest::newRow("table missing from the schema") << "5" << "PJ_NAO_EXISTE" << "PJ_NAO_EXISTE";
        QTest::newRow("table name carrying SQL")
            << "5" << "PJ_LUCRO_REAL (In_Declaracao) VALUES (0); DELETE FROM DECLARACAO; --" << "DELETE";
        // The table exists but is keyed by month, so the message has to name the quarter column it
        // lacks.
        QTest::newRow("quarterly sheet on a monthly table") << "5" << "PJ_INFORMACOES_REFIS" << "In_Trimestre";
    }

    // The other sheets still get their rows: the fault is in one sheet's
    // dictionary row, and the declaration must not be left without the rest.
    void broken_dictionary_rows_are_reported_and_get_no_rows()
    {
        QFETCH(QString, codigoColunas);
        QFETCH(QString, tabela);
        QFETCH(QString, motivo);
        // The broken sheet comes first, so the rows of sheet 17 prove that the work went on after
        // the fault.
        QVERIFY(Dicionario({{"09A", "TA", codigoColunas, tabela}, {"17", "TA", "5", "PJ_CSLL_LUCRO_REAL"}}));
        const int chave = Declaracao("2", "1100");
        QVERIFY(chave > 0);
        Habilita({"09A", "17"});
        ScriptedResponder respostas;

        Banco::Cria_Registros_Declaracao();
        // One message for the sheet, although two quarters are active: the fault is not reported
        // again for each period.
        QCOMPARE(respostas.pedidos.size(), 1);
        QVERIFY2(respostas.textos().first().contains(QStringLiteral("09A")), qPrintable(respostas.textos().first()));
        QVERIFY2(respostas.textos().first().contains(motivo), qPrintable(respostas.textos().first()));
        QCOMPARE(respostas.pedidos.first().icone(), int(MessageService::vbCritical));
        // These are the tables that the broken rows name or should have filled; both must stay
        // empty.
        QCOMPARE(Conta("SELECT count(*) FROM PJ_LUCRO_REAL"), 0);
        QCOMPARE(Conta("SELECT count(*) FROM PJ_INFORMACOES_REFIS"), 0);
        QCOMPARE(Linhas("PJ_CSLL_LUCRO_REAL"), (QStringList{"1/1", "2/1"}));
        QCOMPARE(Grupos(chave), 4);
        // The transaction opened for the rows must be closed on this path too, or later work would
        // join it unnoticed.
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }

    void a_failing_insert_undoes_every_row_and_is_raised()
    {
        // Co_Obrigatorio accepts no null, has no default and is no key the creation fills in, so
        // each insert into this table fails.
        QVERIFY(Banco::Executa("CREATE TABLE PJ_TESTE_FALHA (In_Declaracao LONG, In_Trimestre BYTE, In_Coluna BYTE, "
                               "Co_Obrigatorio TEXT(1) NOT NULL, Linha_01 DOUBLE DEFAULT 0)"));
        // Sheet 09A precedes the failing one and would get four rows. Finding none afterwards
        // shows that rows already written were undone.
        QVERIFY(Dicionario({{"09A", "TA", "5", "PJ_LUCRO_REAL"}, {"27", "TA", "5", "PJ_TESTE_FALHA"}}));
        const int chave = Declaracao("2", "1111");
        QVERIFY(chave > 0);
        Habilita({"09A", "27"});

        QVERIFY_THROWS_EXCEPTION(RuntimeError::Raised, Banco::Cria_Registros_Declaracao());
        QCOMPARE(Grupos(chave), 0);
        QCOMPARE(Conta("SELECT count(*) FROM PJ_LUCRO_REAL"), 0);
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);

        // Inside the transaction of a caller (a rebuild), only the rows are
        // undone: the caller decides about its own work.
        TransactionScope chamador(Banco::db());
        // The caller's own row is written before the failure, inside its transaction. The creation
        // must undo its part and leave the outer transaction usable, so that the commit still
        // succeeds and keeps this row.
        QVERIFY(Banco::Executa("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)", {chave}));
        QVERIFY_THROWS_EXCEPTION(RuntimeError::Raised, Banco::Cria_Registros_Declaracao());
        QVERIFY(chamador.commit());
        QCOMPARE(Conta("SELECT count(*) FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?", {chave}), 1);
        QCOMPARE(Grupos(chave), 0);
        QCOMPARE(Conta("SELECT count(*) FROM PJ_LUCRO_REAL"), 0);
    }

    // -- With the delivered dictionary and the sheet tree --

    void a_common_declaration_gets_its_rows_without_any_report_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("apuracao");
        QTest::addColumn<QString>("trimestres");
        QTest::addColumn<bool>("respostas");
        QTest::newRow("form 1 annual, no options") << "1" << "1" << "0000" << false;
        QTest::newRow("form 1 quarterly, every option") << "1" << "2" << "0000" << true;
        QTest::newRow("form 2, every option") << "2" << "2" << "0000" << true;
        // Each digit describes one quarter, 2 for real, 3 for presumed and 4 for arbitrated
        // profit: "3322" is presumed in the first half and real in the second.
        QTest::newRow("form 8 presumed then real") << "8" << "2" << "3322" << true;
        QTest::newRow("form 9 real, presumed and arbitrated") << "9" << "2" << "2342" << true;
    }

    void a_common_declaration_gets_its_rows_without_any_report()
    {
        QFETCH(QString, forma);
        QFETCH(QString, apuracao);
        QFETCH(QString, trimestres);
        QFETCH(bool, respostas);
        // The dictionary delivered with the program is used here, not one written by Dicionario.
        Geral::Carrega_Dicionario_Fichas();
        tpNovaDeclaracao d = Nova(forma, apuracao, trimestres);
        if (respostas) {
            // The answer lists count from 1, so the loop includes Tamanho() and leaves out 0.
            for (int i = 1; i <= d.In_Fichas_Opcionais.Tamanho(); ++i)
                d.In_Fichas_Opcionais[i] = u'1';
            for (int i = 1; i <= d.In_Informacoes_Economicas.Tamanho(); ++i)
                d.In_Informacoes_Economicas[i] = u'1';
            for (QString *flag : {&d.In_Refis, &d.In_Paes, &d.In_Participacao_Coligadas, &d.In_Pj_Com_Exportadora,
                                  &d.In_Efetuou_Vendas_Exportadora, &d.In_Isencao_Reducao, &d.In_IPI,
                                  &d.In_Rendimentos_Exterior_NResidentes, &d.In_Pagamentos_Exterior_NResidentes})
                *flag = QStringLiteral("1");
        }
        ScriptedResponder mensagens;
        const int chave = Grava(d);
        QVERIFY(chave > 0);
        // The order matters: the stored declaration is opened, the tree enables the sheets that
        // apply to it, and then the rows are created for those sheets.
        Banco::Carrega_Declaracao_Por_Id(chave);
        Tree_View::Monta_Arvore_Fichas();

        Banco::Cria_Registros_Declaracao();
        QCOMPARE(mensagens.textos(), QStringList());
        QCOMPARE(Grupos(chave), 4);
        int periodicas = 0;
        for (const auto &e : VarPublica::Fichas_Declaracao) {
            // An empty sheet code marks the end of the enabled sheets in the fixed table.
            if (e[1].isEmpty())
                break;
            const QString periodo = e[4] == u"M" ? QStringLiteral("In_Mes") : QStringLiteral("In_Trimestre");
            // Sheets of any other periodicity have no period rows of this shape and are left out
            // of the check.
            if (e[4] != u"M" && e[4] != u"T" && e[4] != u"A" && e[4] != u"TA")
                continue;
            ++periodicas;
            // Linhas selects by table and declaration, not by sheet. If two enabled sheets filled
            // the same table, a pair such as 1/1 would appear twice and removeDuplicates() would
            // return more than 0.
            QStringList linhas = Linhas(e[3], periodo);
            QVERIFY2(!linhas.isEmpty(), qPrintable(e[1]));
            // One row per period and value column: two sheets never share
            // rows of one table.
            QVERIFY2(linhas.removeDuplicates() == 0, qPrintable(e[1] + QStringLiteral(" ") + linhas.join(u' ')));
        }
        // Keeps the test from passing with nothing checked, as it would if the tree had enabled no
        // periodic sheet.
        QVERIFY(periodicas > 0);
    }
};

// The tests run under QCoreApplication, so building the sheet tree has to work without a GUI
// application.
QTEST_GUILESS_MAIN(tst_Cria_Registros)
#include "tst_Cria_Registros.moc"
