// The checks of the IPI sheets 19 to 26 over one declaration whose single
// establishment passes every check, changed statement by statement.
#include "Contador_Consultas.h"
#include "LimLegal_Teste.h"
#include "sheets/model/Celulas_Danificadas.h"

#include <QSqlQuery>
#include <QTest>

using namespace F_VerificarPendencia;

namespace {

// Statements of a case: ":e" is the establishment's key, ":d" the declaration's.
using Comandos = QStringList;

// In a case's statements: the mend that the data refresh and a restore run
// over rows stored by an earlier release.
const QString Reparo = QStringLiteral("<reparo>");

// Makes an SQL literal of a case's value. The marker <null> becomes the keyword NULL, while an
// empty or null QString becomes '', so the cases can tell a column holding nothing from one
// holding an empty text.
QString Texto_Sql(const QString &valor)
{
    if (valor == u"<null>")
        return QStringLiteral("NULL");
    // Apostrophes are doubled so that one inside a value stays part of the text: 0001'1 is written
    // '0001''1'. Without this the apostrophe cases would fail as broken SQL instead of reaching
    // the check they are about.
    QString v = valor;
    return u'\'' + v.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// "Coluna=valor" ("Da_Periodo_Final=<null>") stored in the rows the condition selects.
QString Atribui(const char *tabela, const QString &atribuicao, const QString &condicao)
{
    // The text before the first "=" is the column and all the rest is the value, so
    // "Nu_CNPJ_Estabelecimento=" stores an empty text. The value goes in quoted even when it is a
    // number. The three texts are put in by one arg call, so a "%1" inside a value would not be
    // taken for a placeholder.
    return QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4")
        .arg(QLatin1String(tabela), atribuicao.section(u'=', 0, 0), Texto_Sql(atribuicao.section(u'=', 1)), condicao);
}

QString E19(const QString &atribuicao)
{
    // The key stays as ":e" here and is bound by Executa, which lets one list of statements serve
    // whichever establishment Aplica is given.
    return Atribui("IPI_ESTABELECIMENTOS", atribuicao, QStringLiteral("In_Seq_Estabelecimento = :e"));
}

QString Declaracao(const QString &atribuicao)
{
    // Changes the declaration's own row, for the cases where the establishment's period is
    // compared with the declaration's or where the declaration's situation matters.
    return Atribui("DECLARACAO", atribuicao, QStringLiteral("In_Declaracao = :d"));
}

// The sheet-20 row of a month ("Linha_04=500", "In_Credor_Devedor=1").
QString Mes20(int mes, const QString &atribuicao)
{
    // Months are stored as two-digit text, so 3 selects '03'. The condition does not name
    // In_Periodo: a month with two rows would have both changed.
    return Atribui("IPI_APURACAO_SALDO", atribuicao,
                   QStringLiteral("In_Seq_Estabelecimento = :e AND In_Mes = '%1'").arg(mes, 2, 10, QLatin1Char('0')));
}

// Sets one line of one column of sheet 21 or 22. The value is written as raw SQL, without quotes,
// unlike the values that pass through Atribui. It is an UPDATE, so the sheet's rows must already
// be there: with no matching row it succeeds and changes nothing.
QString Linha(const char *ficha, int coluna, int linha, const QString &valor)
{
    return QStringLiteral("UPDATE IPI_CREDITOS_DEBITOS SET Linha_%1 = %2 WHERE In_Seq_Estabelecimento = :e "
                          "AND In_Ficha = '%3' AND In_Coluna = %4")
        .arg(linha, 2, 10, QLatin1Char('0'))
        .arg(valor, QLatin1String(ficha))
        .arg(coluna);
}

// Adds one row to the list of sheet 23 or 25. The defaults make a row with its value and both
// answers filled, so a case spells out just the field it spoils. The value is raw SQL, which lets
// a case pass NULL or a quoted text such as 'abc'; the other texts go through Texto_Sql.
QString Remetente(const char *ficha, int n, const QString &cnpjCpf, const QString &valor = QStringLiteral("100"),
                  const QString &substituicao = QStringLiteral("1"), const QString &interdependencia = QStringLiteral("0"))
{
    return QStringLiteral("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, In_Ficha, N, "
                          "Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos, IN_SUBSTITUICAO_TRIBUTARIA, "
                          "In_Relacao_Interdependencia) VALUES (:e, '%1', %2, %3, %4, %5, %6)")
        .arg(QLatin1String(ficha))
        .arg(n)
        .arg(Texto_Sql(cnpjCpf), valor, Texto_Sql(substituicao), Texto_Sql(interdependencia));
}

// Adds one row to the goods list of sheet 24 or 26, complete by default. As in Remetente, the
// value is raw SQL and the other texts are quoted, with <null> giving NULL.
QString Mercadoria(const char *ficha, int n, const QString &ncm, const QString &valor = QStringLiteral("100"),
                   const QString &nome = QStringLiteral("Chapas de aço"), const QString &substituicao = QStringLiteral("0"))
{
    return QStringLiteral("INSERT INTO IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha, N, "
                          "CO_CLASSIFICACAO_FISCAL, NO_MERCADORIA_INSUMO, Va_Mercadoria_Insumo, "
                          "IN_SUBSTITUICAO_TRIBUTARIA) VALUES (:e, '%1', %2, %3, %4, %5, %6)")
        .arg(QLatin1String(ficha))
        .arg(n)
        .arg(Texto_Sql(ncm), Texto_Sql(nome), valor, Texto_Sql(substituicao));
}

// The check digits of this CPF and of the CNPJ below fit their numbers; the invalid cases alter
// the last digit. The two also keep rows apart: a case's row with one of them beside a prepared
// row with the other is no repetition.
const QString Cpf_Valido = QStringLiteral("52998224725");
const QString Cnpj_Valido = QStringLiteral("11222333000181");

// The statements that read the tables of the IPI sheets 20 to 26.
int Consultas_IPI(const Contador_Consultas &contador)
{
    // Four tables serve seven sheets: 20 has its own, while 21 and 22, 23 and 25, and 24 and 26
    // share one each and are told apart by In_Ficha.
    return contador.Consultas({"IPI_APURACAO_SALDO", "IPI_CREDITOS_DEBITOS", "IPI_REMETENTE_DESTINATARIO_MERC_INS",
                               "IPI_ENTRADAS_SAIDAS_MERC_INS"});
}

}

// Runs the IPI checks against a real database. Before each test or data row, init makes a
// declaration and an establishment without pendencies; the case's statements then spoil the stored
// rows through Aplica, and Codigos runs the checks and gives back what they recorded. The expected
// lists are in order, so a case fails on an extra code or a changed order as much as on an absent
// one. estabelecimento is the key that statements use when no other is given.
class tst_F_VerificarPendencia_Fichas_IPI : public LimLegal_Teste
{
    Q_OBJECT

    int estabelecimento = 0;

    bool Executa(const QString &sql, int seq)
    {
        // Gives false when the statement cannot be prepared or run, so a misspelt table or column
        // fails the case instead of leaving the establishment untouched and the result misleading.
        QSqlQuery q(Banco::db());
        if (!q.prepare(sql))
            return false;
        // A statement may hold either placeholder, both or neither, so each is bound when the text
        // has it. One binding by name fills every place where the name occurs, as in the INSERT of
        // three rows with ":e" in each.
        if (sql.contains(u":e"))
            q.bindValue(QStringLiteral(":e"), seq);
        if (sql.contains(u":d"))
            q.bindValue(QStringLiteral(":d"), chave);
        return q.exec();
    }

    // Runs a case's statements in their order, which matters: a later one may change a row that an
    // earlier one inserted, and Reparo mends what was stored before it. A seq of 0 means the
    // establishment made by init.
    bool Aplica(const Comandos &comandos, int seq = 0)
    {
        // The marker Reparo is compared before anything is sent to the database, as it is no SQL.
        // For the mend, isValid() true means that an error came back. The first failure prints its
        // statement and stops the list.
        for (const QString &sql : comandos)
            if (sql == Reparo ? Banco::Repara_Formas_Gravadas(Banco::db()).isValid()
                              : !Executa(sql, seq ? seq : estabelecimento)) {
                qWarning() << sql;
                return false;
            }
        return true;
    }

    // An establishment that passes every check: a valid branch of the
    // declarant, the whole year, a monthly balance row of each month with no
    // movement, and its rows of sheets 21 and 22 at 0.
    int Insere_Estabelecimento(const QString &digitos)
    {
        // The new key is passed on to every statement here, because init has not yet set the
        // member estabelecimento when this runs. A result of 0 tells the caller that some step
        // failed. In_Escrit_Eletronico is answered with 1, as 0 is recorded as 190095.
        const int seq = Declaracao_Teste::Insere_Estabelecimento(chave, digitos);
        if (seq <= 0 || !Banco::Insere_Creditos_Debitos_IPI(seq)
            || !Executa(E19(QStringLiteral("In_Escrit_Eletronico=1")), seq))
            return 0;
        // Twelve rows, '01' to '12', each with period '00', the one taken as the month's monthly
        // row. In_Credor_Devedor '2' makes the month a debtor, which carries no balance, so the
        // next month's opening balance of 0 agrees with it.
        for (int mes = 1; mes <= 12; ++mes)
            if (!Executa(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, "
                                        "In_Movimento, In_Credor_Devedor) VALUES (:e, '%1', '00', '0', '2')")
                             .arg(mes, 2, 10, QLatin1Char('0')),
                         seq))
                return 0;
        return seq;
    }

    // One recorded issue. Column and establishment stay as QVariant because NULL and 0 mean
    // different things there: an issue without establishment has both Null, while an ordinary one
    // has column 0.
    struct Pendencia
    {
        QString codigo, ficha, sequencia;
        int linha;
        QVariant coluna, estabelecimento;
        QString tipo;
    };

    QList<Pendencia> Pendencias_IPI()
    {
        // Ordered by rowid, the order in which the issues were stored, so the expected lists can
        // also pin down which check comes first.
        QList<Pendencia> lista;
        QSqlQuery q(Banco::db());
        Banco::Executa(QStringLiteral("SELECT Nu_Mensagem, Co_Ficha, CO_SEQUENCIA, Co_Linha, Co_Coluna, "
                                      "CO_ESTABELECIMENTO, In_Mensagem FROM ERRO_PENDENCIA WHERE In_Declaracao = ? "
                                      "ORDER BY rowid"),
                       {chave}, &q);
        // A Null line would read as 0 here, so a test cannot tell the two apart in linha; coluna
        // and estabelecimento keep the difference.
        while (q.next())
            lista << Pendencia{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(),
                               q.value(4),            q.value(5),            q.value(6).toString()};
        return lista;
    }

    // Runs the IPI checks of the open declaration, as the run does, and gives
    // the codes they recorded, in order.
    QStringList Codigos()
    {
        // The table is emptied so that a second call in one test does not count the issues of the
        // first. The declaration is loaded again because the cases change the stored rows
        // directly, after it was made.
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        Banco::Carrega_Declaracao_Por_Id(chave);
        {
            // The registro lives in this block alone, so it is gone before Pendencias_IPI reads
            // the table.
            Registro_Pendencias registro;
            Verifica_Fichas_IPI();
        }
        QStringList codigos;
        for (const Pendencia &p : Pendencias_IPI())
            codigos << p.codigo;
        return codigos;
    }

    // The same, after the check of stored values, as the run orders them.
    QStringList Codigos_Depois_Dos_Valores_Gravados()
    {
        // The start is that of Codigos. What differs is the check of stored values run before the
        // IPI checks, which changes the outcome for a damaged value: a sender's value 'abc' gives
        // 001455 there and 001464 here.
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        Banco::Carrega_Declaracao_Por_Id(chave);
        Tree_View::Monta_Arvore_Fichas();   // the sheets the check of stored values walks
        // Cleared before the run and again after it, as damaged cells are shared state: what one
        // case leaves there would otherwise reach the checks of the next.
        Celulas_Danificadas::Limpa();
        {
            // The order of the two calls matters. The stored values are checked first, so that the
            // IPI checks already know which values have been named and do not name them again.
            Registro_Pendencias registro;
            Verifica_Valores_Gravados();
            Verifica_Fichas_IPI();
        }
        Celulas_Danificadas::Limpa();
        QStringList codigos;
        for (const Pendencia &p : Pendencias_IPI())
            codigos << p.codigo;
        return codigos;
    }

private slots:
    void init()
    {
        // Runs before each data row too, so no case sees the changes of another.
        Prepara();
        chave = Declaracao_Teste::Insere({QStringLiteral("In_IPI")});
        QVERIFY(chave > 0);
        estabelecimento = Insere_Estabelecimento(QStringLiteral("000181"));
        QVERIFY(estabelecimento > 0);
    }

    void cleanup()
    {
        // The checks must record their findings and ask nothing: a message box requested during a
        // case fails it, and the texts of the boxes are shown in the failure.
        QVERIFY2(caixas->pedidos.isEmpty(), qPrintable(caixas->textos().join(u'\n')));
        Encerra();
    }

    // The cases are grouped by sheet and each starts from the complete establishment, so the codes
    // listed are the whole result of the statements beside them. An empty list means that the
    // change must pass without any issue.
    void checks_data()
    {
        QTest::addColumn<Comandos>("comandos");
        QTest::addColumn<QStringList>("codigos");
        const Comandos nenhum;
        QTest::newRow("complete") << nenhum << QStringList{};

        // Sheet 19.
        QTest::newRow("CNPJ empty") << Comandos{E19("Nu_CNPJ_Estabelecimento=")} << QStringList{"190030"};
        QTest::newRow("CNPJ Null") << Comandos{E19("Nu_CNPJ_Estabelecimento=<null>")} << QStringList{"190030"};
        // The check digits depend on the declarant's root as well as on the branch: for this root
        // branch 0001 ends in 81, so 91 belongs to some other root. The cases below give the same
        // code for a wrong length or a character that is no digit.
        QTest::newRow("CNPJ of another root") << Comandos{E19("Nu_CNPJ_Estabelecimento=000191")} << QStringList{"190010"};
        QTest::newRow("CNPJ of 5 digits") << Comandos{E19("Nu_CNPJ_Estabelecimento=00018")} << QStringList{"190010"};
        QTest::newRow("CNPJ with a letter") << Comandos{E19("Nu_CNPJ_Estabelecimento=0001a1")} << QStringList{"190010"};
        QTest::newRow("CNPJ with an apostrophe")
            << Comandos{E19("Nu_CNPJ_Estabelecimento=0001'1")} << QStringList{"190010"};
        QTest::newRow("CNPJ of the second branch") << Comandos{E19("Nu_CNPJ_Estabelecimento=000262")} << QStringList{};
        QTest::newRow("electronic books unanswered") << Comandos{E19("In_Escrit_Eletronico=0")} << QStringList{"190095"};
        QTest::newRow("start empty") << Comandos{E19("Da_Periodo_Inicial=")} << QStringList{"190090"};
        QTest::newRow("start Null") << Comandos{E19("Da_Periodo_Inicial=<null>")} << QStringList{"190090"};
        // Dates are stored as day and month without a year, so 3102 is 31 February.
        QTest::newRow("start 3102") << Comandos{E19("Da_Periodo_Inicial=3102")} << QStringList{"190100"};
        QTest::newRow("start ab12, compared as text")
            << Comandos{E19("Da_Periodo_Inicial=ab12")} << QStringList{"190100", "190150"};
        // An empty end gives one code alone: it is neither judged as a date nor compared with the
        // start.
        QTest::newRow("end empty") << Comandos{E19("Da_Periodo_Final=")} << QStringList{"190120"};
        QTest::newRow("end Null") << Comandos{E19("Da_Periodo_Final=<null>")} << QStringList{"190120"};
        QTest::newRow("end 3104") << Comandos{E19("Da_Periodo_Final=3104")} << QStringList{"190100"};
        // 29 February is judged against a year, here one without that day.
        // the_special_situation_dates_are_of_the_exercise_year shows the same text accepted.
        QTest::newRow("end 2902 of the calendar year") << Comandos{E19("Da_Periodo_Final=2902")} << QStringList{"190100"};
        QTest::newRow("start before the declaration's")
            << Comandos{Declaracao("Da_Periodo_Inicial=0103"), E19("Da_Periodo_Inicial=0102")}
            << QStringList{"190110"};
        QTest::newRow("start on the declaration's")
            << Comandos{Declaracao("Da_Periodo_Inicial=0103"), E19("Da_Periodo_Inicial=0103")} << QStringList{};
        // An end of 30 June lies before the declaration's start of 1 July and before the
        // establishment's own start, so both codes come, the declaration's first.
        QTest::newRow("end before the declaration's start")
            << Comandos{Declaracao("Da_Periodo_Inicial=0107"), E19("Da_Periodo_Inicial=0107"),
                        E19("Da_Periodo_Final=3006")}
            << QStringList{"190130", "190150"};
        // The establishment keeps the whole year while its declaration now ends on 30 June.
        QTest::newRow("end after the declaration's")
            << Comandos{Declaracao("Da_Periodo_Final=3006")} << QStringList{"190140"};
        QTest::newRow("end before start")
            << Comandos{E19("Da_Periodo_Inicial=0107"), E19("Da_Periodo_Final=3006")} << QStringList{"190150"};
        // A single blank counts as empty, not as an unknown type: 190050 and not 190060.
        QTest::newRow("type empty") << Comandos{E19("Co_Tipo_Estabelecimento= ")} << QStringList{"190050"};
        QTest::newRow("type unknown") << Comandos{E19("Co_Tipo_Estabelecimento=99")} << QStringList{"190060"};
        QTest::newRow("type with an apostrophe") << Comandos{E19("Co_Tipo_Estabelecimento='1")} << QStringList{"190060"};

        // Sheet 20.
        QTest::newRow("no balance row")
            << Comandos{"DELETE FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = :e"} << QStringList{"200040"};
        QTest::newRow("movement without debit or credit")
            << Comandos{Mes20(3, "In_Movimento=1")} << QStringList{"200010"};
        QTest::newRow("movement with a debit")
            << Comandos{Mes20(3, "In_Movimento=1"), Mes20(3, "Linha_02=10"), Linha("22", 3, 19, "10")}
            << QStringList{};
        // May's row no longer has period '00', so May is without its monthly row. June's opening
        // balance of 7 is not reported as 200052, since there is no May balance to compare it
        // with.
        QTest::newRow("month without its monthly row")
            << Comandos{Mes20(5, "In_Periodo=01"), Mes20(6, "Linha_01=7")} << QStringList{"200050"};
        // The period ' 0' is still taken as the monthly one. May therefore has its row with a
        // balance of 0, and June's opening 7 is found not to be carried from it.
        QTest::newRow("month whose monthly row keeps its period as ' 0'")
            << Comandos{Mes20(5, "In_Periodo= 0"), Mes20(6, "Linha_01=7")} << QStringList{"200052"};
        // The same change as two cases above for May, but the period ends on 30 April, so May's
        // row is not asked for.
        QTest::newRow("month outside the period without its row")
            << Comandos{E19("Da_Periodo_Final=3004"), Mes20(5, "In_Periodo=01")} << QStringList{};
        // January closes at 0 and February opens with 5.
        QTest::newRow("opening balance not carried") << Comandos{Mes20(2, "Linha_01=5")} << QStringList{"200052"};
        // A creditor January closing at 500 must be February's opening balance. February's own
        // closing balance stays 0 as stored, so March may open at 0: the checks compare stored
        // balances and do not work out a month's closing again.
        QTest::newRow("creditor balance carried")
            << Comandos{Mes20(1, "In_Credor_Devedor=1"), Mes20(1, "Linha_04=500"), Mes20(2, "Linha_01=500")}
            << QStringList{};
        // An earlier release stored a creditor balance with its minus, mended as it comes in.
        QTest::newRow("creditor balance stored with a minus, carried")
            << Comandos{Mes20(1, "In_Credor_Devedor=1"), Mes20(1, "Linha_04=-500"), Reparo, Mes20(2, "Linha_01=500")}
            << QStringList{};
        // The same amounts as in the case above but with a debtor January: a debtor balance is not
        // carried, so the opening expected in February is 0 and 500 is wrong.
        QTest::newRow("debtor balance not carried")
            << Comandos{Mes20(1, "Linha_04=500"), Mes20(2, "Linha_01=500")} << QStringList{"200052"};
        // An opening balance brought from the year before is accepted when the period starts in
        // January, as the next case shows, and gives 200060 when it starts in March.
        QTest::newRow("opening balance after January")
            << Comandos{E19("Da_Periodo_Inicial=0103"), Mes20(1, "Linha_01=100")} << QStringList{"200060"};
        QTest::newRow("opening balance in January")
            << Comandos{Mes20(1, "Linha_01=100")} << QStringList{};
        // With an invalid start there is no period to walk through. The spoilt May row and the
        // opening balance, which would give 200050 and 200060, go unreported, and the date's own
        // code stands alone.
        QTest::newRow("period date invalid skips the months")
            << Comandos{E19("Da_Periodo_Inicial=3102"), Mes20(5, "In_Periodo=01"), Mes20(1, "Linha_01=100")}
            << QStringList{"190100"};
        // A creditor balance is measured as a negative amount, and the range reaches much less far
        // below zero: to -99999999999.99 against 999999999999.99 above. So 500 billion is too much
        // for a creditor and within range for a debtor, as in the next case.
        QTest::newRow("creditor balance beyond the range")
            << Comandos{Mes20(12, "In_Credor_Devedor=1"), Mes20(12, "Linha_04=500000000000")} << QStringList{"001450"};
        QTest::newRow("debtor balance of 500 billion")
            << Comandos{Mes20(12, "Linha_04=500000000000")} << QStringList{};
        QTest::newRow("debtor balance at the top of the range")
            << Comandos{Mes20(12, "Linha_04=999999999999.99")} << QStringList{};
        QTest::newRow("creditor balance at the top of the range")
            << Comandos{Mes20(12, "In_Credor_Devedor=1"), Mes20(12, "Linha_04=999999999999.99")}
            << QStringList{"001450"};
        // The mend takes off the minus and the side stays creditor, so the amount is measured as
        // negative once and still falls below the range.
        QTest::newRow("creditor balance stored with a minus, beyond the range")
            << Comandos{Mes20(12, "In_Credor_Devedor=1"), Mes20(12, "Linha_04=-999999999999.99"), Reparo}
            << QStringList{"001450"};
        // Rows whose month is not 01 to 12 are ignored. Their opening balance of 9 would otherwise
        // show up as not carried.
        QTest::newRow("months 13, 00 and blank")
            << Comandos{"INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, Linha_01) "
                        "VALUES (:e, '13', '00', 9), (:e, '00', '00', 9), (:e, '  ', '00', 9)"}
            << QStringList{};

        // Sheets 21 and 22.
        QTest::newRow("senders without entries")
            << Comandos{Remetente("23", 1, Cpf_Valido)} << QStringList{"210030"};
        QTest::newRow("senders with entries")
            << Comandos{Remetente("23", 1, Cpf_Valido), Mercadoria("24", 1, "72085100"), Linha("21", 2, 7, "100")}
            << QStringList{};
        QTest::newRow("goods entered without entries")
            << Comandos{Mercadoria("24", 1, "72085100")} << QStringList{"210040"};
        QTest::newRow("recipients without exits")
            << Comandos{Remetente("25", 1, Cnpj_Valido)} << QStringList{"220030"};
        QTest::newRow("goods shipped without exits")
            << Comandos{Mercadoria("26", 1, "72085100")} << QStringList{"220040"};
        QTest::newRow("credits unlike the ledger") << Comandos{Linha("21", 3, 18, "50")} << QStringList{"210010"};
        QTest::newRow("credits as the ledger")
            << Comandos{Linha("21", 3, 18, "50"), Mes20(7, "Linha_03=20"), Mes20(8, "Linha_03=30")} << QStringList{};
        QTest::newRow("debits unlike the ledger") << Comandos{Mes20(7, "Linha_02=20")} << QStringList{"220010"};
        // Two lines have more IPI than their base in column 1, yet the code is recorded once for
        // the sheet.
        QTest::newRow("IPI credited above two lines")
            << Comandos{Linha("21", 3, 3, "10"), Linha("21", 3, 5, "10")} << QStringList{"210020"};
        // IPI equal to the amount it was credited on, 10 and 10, is accepted; only a larger one is
        // reported.
        QTest::newRow("IPI credited below")
            << Comandos{Linha("21", 3, 3, "10"), Linha("21", 1, 3, "10")} << QStringList{};
        QTest::newRow("IPI credited above on line 9, which is not compared")
            << Comandos{Linha("21", 3, 9, "10")} << QStringList{};
        QTest::newRow("IPI debited above") << Comandos{Linha("22", 3, 5, "10")} << QStringList{"220020"};
        QTest::newRow("IPI debited above on line 7, which is not compared")
            << Comandos{Linha("22", 3, 7, "10")} << QStringList{};
        // Each line alone is within the range; their sum, 1200000000000, is not. Subtotals are not
        // stored by these statements, so they are worked out from the lines.
        QTest::newRow("subtotal 06 beyond the range")
            << Comandos{Linha("21", 1, 3, "600000000000"), Linha("21", 1, 4, "600000000000")}
            << QStringList{"001450"};
        // The sum is rounded to cents before it is compared: 999999999999.9949 becomes
        // 999999999999.99 and passes, while in the next case 999999999999.995 becomes
        // 1000000000000.00 and does not.
        QTest::newRow("subtotal 06 rounded into the range")
            << Comandos{Linha("21", 1, 3, "999999999999.99"), Linha("21", 1, 4, "0.0049")} << QStringList{};
        QTest::newRow("subtotal 06 rounded beyond the range")
            << Comandos{Linha("21", 1, 3, "999999999999.99"), Linha("21", 1, 4, "0.005")} << QStringList{"001450"};
        QTest::newRow("line 9 in subtotal 11 of the column without credits")
            << Comandos{Linha("21", 2, 9, "999999999999.99"), Linha("21", 2, 10, "1")} << QStringList{"001450"};
        QTest::newRow("line 9 not in subtotal 11 of the column with credits")
            << Comandos{Linha("21", 1, 9, "999999999999.99"), Linha("21", 1, 10, "1")} << QStringList{};
        QTest::newRow("subtotal 18 of the IPI credited")
            << Comandos{Linha("21", 3, 12, "999999999999.99"), Linha("21", 3, 17, "1"), Linha("21", 3, 18, "1"),
                        Mes20(1, "Linha_03=1")}
            << QStringList{"001450"};
        // The lower end of the range: -99999999999.99 and -1 give -100000000000.99, below the
        // limit although its digits would fit easily on the positive side.
        QTest::newRow("subtotal 19 of the IPI debited")
            << Comandos{Linha("22", 3, 12, "-99999999999.99"), Linha("22", 3, 18, "-1")} << QStringList{"001450"};

        // Sheets 23 and 25.
        // Entries (exits) with their goods, so that only the list under test is missing.
        const Comandos comMovimento{Linha("21", 1, 1, "100"), Mercadoria("24", 9, "72085100"),
                                    Remetente("23", 9, Cnpj_Valido)};
        // The prepared rows use N 9 so that a case may add its own from 1 without meeting them,
        // and hold the CNPJ, so that a case's CPF is no repetition.
        const Comandos comSaidas{Linha("22", 1, 1, "100"), Mercadoria("26", 9, "72085100"),
                                 Remetente("25", 9, Cnpj_Valido)};
        // The last check digit should be 1. The cases that follow spoil one thing at a time: a
        // letter, a CPF's digit, a length that is neither 11 nor 14.
        QTest::newRow("sender's CNPJ invalid")
            << comMovimento + Comandos{Remetente("23", 1, "11222333000182")} << QStringList{"230020"};
        QTest::newRow("sender's CNPJ with a letter")
            << comMovimento + Comandos{Remetente("23", 1, "1122233300018a")} << QStringList{"230020"};
        QTest::newRow("sender's CPF invalid")
            << comMovimento + Comandos{Remetente("23", 1, "52998224726")} << QStringList{"230020"};
        QTest::newRow("sender's CPF with a letter")
            << comMovimento + Comandos{Remetente("23", 1, "5299822472a")} << QStringList{"230020"};
        QTest::newRow("sender's identification of 12 characters")
            << comMovimento + Comandos{Remetente("23", 1, "529982247251")} << QStringList{"230020"};
        QTest::newRow("sender's identification with an apostrophe")
            << comMovimento + Comandos{Remetente("23", 1, "5299'8224725")} << QStringList{"230020"};
        // Eleven or fourteen zeros are accepted as an identification and may be repeated: two rows
        // of each kind give neither 230020 nor 230030.
        QTest::newRow("sender of eleven and fourteen zeros")
            << comMovimento + Comandos{Remetente("23", 1, "00000000000"), Remetente("23", 2, "00000000000"),
                                       Remetente("23", 3, "00000000000000"), Remetente("23", 4, "00000000000000")}
            << QStringList{};
        // An identification of blanks is a field not filled, 230040, and is not judged as invalid
        // as well. Compare the empty classification of sheet 24, which gives both codes.
        QTest::newRow("sender without identification")
            << comMovimento + Comandos{Remetente("23", 1, "  ")} << QStringList{"230040"};
        // A value of 0 is treated as not filled.
        QTest::newRow("sender's value 0")
            << comMovimento + Comandos{Remetente("23", 1, Cpf_Valido, "0")} << QStringList{"230040"};
        QTest::newRow("sender's substitution Null")
            << comMovimento + Comandos{Remetente("23", 1, Cpf_Valido, "1", "<null>")} << QStringList{"230040"};
        QTest::newRow("recipient's interdependence empty")
            << comSaidas + Comandos{Remetente("25", 1, Cpf_Valido, "1", "1", "")} << QStringList{"250040"};
        QTest::newRow("recipient's CNPJ invalid")
            << comSaidas + Comandos{Remetente("25", 1, "11222333000180")} << QStringList{"250020"};
        QTest::newRow("entries without senders")
            << Comandos{Linha("21", 1, 1, "100"), Mercadoria("24", 1, "72085100")} << QStringList{"230050"};
        QTest::newRow("entries without senders, line 8 of the column without credits")
            << Comandos{Linha("21", 2, 8, "100"), Mercadoria("24", 1, "72085100")} << QStringList{"230050"};
        QTest::newRow("the IPI column is not compared with the lists")
            << Comandos{Linha("21", 3, 13, "100"), Mes20(1, "Linha_03=100"), Linha("21", 3, 18, "100")}
            << QStringList{};
        QTest::newRow("exits without recipients")
            << Comandos{Linha("22", 2, 7, "100"), Mercadoria("26", 1, "72085100")} << QStringList{"250050"};
        // Sheet 21 speaks first, for senders without entries; then the list's total of
        // 1200000000000 is beyond the range, although both values are within it.
        QTest::newRow("senders' total beyond the range")
            << Comandos{Remetente("23", 1, Cpf_Valido, "600000000000"), Remetente("23", 2, Cnpj_Valido, "600000000000")}
            << QStringList{"210030", "001455"};

        // Sheets 24 and 26.
        const Comandos comRemetentes{Linha("21", 1, 1, "100"), Remetente("23", 9, Cpf_Valido),
                                     Mercadoria("24", 9, "72085100")};
        // Like the set above, for exits: a complete list of recipients and one good at N 9. That
        // good's value of 100 takes part in the totals of the cases at the edge of the range.
        const Comandos comDestinatarios{Linha("22", 1, 1, "100"), Remetente("25", 9, Cpf_Valido),
                                        Mercadoria("26", 9, "72085100")};
        QTest::newRow("goods' value 0")
            << comRemetentes + Comandos{Mercadoria("24", 1, "72085100", "0")} << QStringList{"240030"};
        QTest::newRow("goods' name empty")
            << comRemetentes + Comandos{Mercadoria("24", 1, "72085100", "1", " ")} << QStringList{"240030"};
        QTest::newRow("goods' substitution Null")
            << comDestinatarios + Comandos{Mercadoria("26", 1, "72085100", "1", "Tubos", "<null>")}
            << QStringList{"260030"};
        // An empty classification is both a field not filled and one without its eight digits, and
        // the two codes come in that order for the same row.
        QTest::newRow("classification empty")
            << comRemetentes + Comandos{Mercadoria("24", 1, "")} << QStringList{"240030", "240020"};
        QTest::newRow("classification of 7 digits")
            << comRemetentes + Comandos{Mercadoria("24", 1, "7208510")} << QStringList{"240020"};
        QTest::newRow("classification of 7 digits and a letter")
            << comRemetentes + Comandos{Mercadoria("24", 1, "7208510A")} << QStringList{"240020"};
        // Spaces around the digits are dropped before they are counted.
        QTest::newRow("classification of 8 digits with blanks around")
            << comRemetentes + Comandos{Mercadoria("24", 1, " 72085100")} << QStringList{};
        QTest::newRow("classification of 7 digits shipped")
            << comDestinatarios + Comandos{Mercadoria("26", 1, "7208510")} << QStringList{"260020"};
        QTest::newRow("entries without goods")
            << Comandos{Linha("21", 1, 2, "100"), Remetente("23", 1, Cpf_Valido)} << QStringList{"240040"};
        QTest::newRow("exits without goods")
            << Comandos{Linha("22", 1, 2, "100"), Remetente("25", 1, Cpf_Valido)} << QStringList{"260040"};
        // With the prepared good the total is 100 + 999999999899.99 + 0.01 = 1000000000000.00, one
        // cent beyond the top. The last case of this list has one cent less and passes.
        QTest::newRow("goods' total beyond the range")
            << comDestinatarios + Comandos{Mercadoria("26", 1, "72085100", "999999999899.99"),
                                           Mercadoria("26", 2, "72085100", "0.01")}
            << QStringList{"001455"};
        // The lists' texts as stored: accents, blanks other than spaces, empty
        // and Null, values of another type.
        const QString blobCpf = QStringLiteral("X'3532393938323234373235'");  // the bytes of Cpf_Valido
        // Ten digits and one accented letter: eleven characters, the length of a CPF, so the
        // characters themselves must be looked at.
        QTest::newRow("sender's CPF with an accent")
            << comMovimento + Comandos{Remetente("23", 1, QStringLiteral("5299822472é"))} << QStringList{"230020"};
        QTest::newRow("sender's CNPJ of 13 digits and an accent")
            << comMovimento + Comandos{Remetente("23", 1, QStringLiteral("1122233300018é"))}
            << QStringList{"230020"};
        // Only ordinary spaces are trimmed. A non-breaking space, like the tab of the next case,
        // stays as part of the identification and makes it invalid.
        QTest::newRow("sender's CPF after a non-breaking space")
            << comMovimento + Comandos{Remetente("23", 1, QStringLiteral("\u00A052998224725"))}
            << QStringList{"230020"};
        QTest::newRow("sender's CPF after a tab")
            << comMovimento + Comandos{Remetente("23", 1, QStringLiteral("\t52998224725"))} << QStringList{"230020"};
        QTest::newRow("sender's CPF with blanks around")
            << comMovimento + Comandos{Remetente("23", 1, QStringLiteral(" 52998224725  "))} << QStringList{};
        // With its punctuation a CPF has 14 characters, the length of a CNPJ. It is not stripped
        // to its digits and so is invalid.
        QTest::newRow("sender's CPF with its dots and dash")
            << comMovimento + Comandos{Remetente("23", 1, QStringLiteral("529.982.247-25"))} << QStringList{"230020"};
        // Tabs are not blanks here: the field counts as filled and its content is wrong, so 230020
        // and not 230040.
        QTest::newRow("sender's identification of fourteen tabs")
            << comMovimento + Comandos{Remetente("23", 1, QString(14, u'\t'))} << QStringList{"230020"};
        // Texto_Sql writes a null QString as '', so this row holds an empty text; the next one
        // holds a real NULL. Both count as not filled.
        QTest::newRow("sender's identification empty")
            << comMovimento + Comandos{Remetente("23", 1, QString())} << QStringList{"230040"};
        QTest::newRow("sender's identification Null")
            << comMovimento + Comandos{Remetente("23", 1, QStringLiteral("<null>"))} << QStringList{"230040"};
        // The two texts are equal once the leading space is dropped. The first row is just
        // invalid; the second is named as repeated and then as invalid, which gives three codes in
        // this order.
        QTest::newRow("senders repeated with accents")
            << comMovimento + Comandos{Remetente("23", 1, QStringLiteral("Fábrica")),
                                       Remetente("23", 2, QStringLiteral(" Fábrica"))}
            << QStringList{"230020", "230030", "230020"};
        // The non-breaking space keeps the two texts different, so the second row is invalid but
        // no repetition.
        QTest::newRow("senders of one CPF, one after a non-breaking space")
            << comMovimento + Comandos{Remetente("23", 1, Cpf_Valido),
                                       Remetente("23", 2, QStringLiteral("\u00A0") + Cpf_Valido)}
            << QStringList{"230020"};
        // The row is first inserted with NULL, because Remetente would quote the byte literal as a
        // text; the UPDATE then stores it as bytes. Read back, it counts as the same valid CPF.
        QTest::newRow("sender's CPF stored as bytes")
            << comMovimento + Comandos{Remetente("23", 1, QStringLiteral("<null>")),
                                       "UPDATE IPI_REMETENTE_DESTINATARIO_MERC_INS SET Nu_CNPJ_CPF = " + blobCpf
                                           + " WHERE N = 1"}
            << QStringList{};
        QTest::newRow("sender's CPF as bytes and as text is one identification")
            << comMovimento + Comandos{Remetente("23", 1, QStringLiteral("<null>")), Remetente("23", 2, Cpf_Valido),
                                       "UPDATE IPI_REMETENTE_DESTINATARIO_MERC_INS SET Nu_CNPJ_CPF = " + blobCpf
                                           + " WHERE N = 1"}
            << QStringList{"230030"};
        QTest::newRow("sender's substitution of blanks")
            << comMovimento + Comandos{Remetente("23", 1, Cpf_Valido, "1", "   ")} << QStringList{"230040"};
        // For this answer it matters only whether something is filled in, not what: an accented
        // letter passes, and so does the non-breaking space of the next case.
        QTest::newRow("sender's substitution with an accent")
            << comMovimento + Comandos{Remetente("23", 1, Cpf_Valido, "1", QStringLiteral("é"))} << QStringList{};
        QTest::newRow("sender's interdependence a non-breaking space")
            << comMovimento + Comandos{Remetente("23", 1, Cpf_Valido, "1", "1", QStringLiteral("\u00A0"))}
            << QStringList{};
        // A damaged value, no missing one: read beyond the range, its list's
        // total is; in a run the check of stored values names it first, and
        // that total is not named again (a_damaged_value_is_named_once).
        QTest::newRow("sender's value a text of letters")
            << comMovimento + Comandos{Remetente("23", 1, Cpf_Valido, "'abc'")} << QStringList{"001455"};
        // A row number that is no number does not keep its row out of the check: the
        // identification "1" is still reported.
        QTest::newRow("sender's number a text")
            << comMovimento + Comandos{Remetente("23", 1, "1"),
                                       "UPDATE IPI_REMETENTE_DESTINATARIO_MERC_INS SET N = '3a' WHERE N = 1"}
            << QStringList{"230020"};
        // The sheet's code must match exactly. With a blank after it, the row is not counted among
        // the senders, so neither its invalid identification nor the lack of entries is reported.
        QTest::newRow("a row of sheet '23 ' is no sender")
            << Comandos{Remetente("23 ", 1, "1")} << QStringList{};
        QTest::newRow("a row of sheet 23 stored as bytes is no sender")
            << Comandos{Remetente("23", 1, "1"), "UPDATE IPI_REMETENTE_DESTINATARIO_MERC_INS SET In_Ficha = X'3233'"}
            << QStringList{};
        // A non-breaking space counts as a name, whereas the ordinary space of an earlier case
        // counts as none.
        QTest::newRow("goods' name a non-breaking space")
            << comRemetentes + Comandos{Mercadoria("24", 1, "72085100", "1", QStringLiteral("\u00A0"))}
            << QStringList{};
        QTest::newRow("goods' name Null")
            << comRemetentes + Comandos{Mercadoria("24", 1, "72085100", "1", "<null>")} << QStringList{"240030"};
        QTest::newRow("classification with an accent")
            << comRemetentes + Comandos{Mercadoria("24", 1, QStringLiteral("7208510é"))} << QStringList{"240020"};
        // Seven characters that take eight bytes in UTF-8: a length counted in bytes would take it
        // for a full classification.
        QTest::newRow("classification of 7 digits and an accent")
            << comRemetentes + Comandos{Mercadoria("24", 1, QStringLiteral("720851é"))} << QStringList{"240020"};
        QTest::newRow("classification of 8 digits and a tab")
            << comRemetentes + Comandos{Mercadoria("24", 1, QStringLiteral("72085100\t"))} << QStringList{"240020"};
        QTest::newRow("classification negative")
            << comRemetentes + Comandos{Mercadoria("24", 1, "-72085100")} << QStringList{"240020"};
        QTest::newRow("classification with an inner blank")
            << comRemetentes + Comandos{Mercadoria("24", 1, "7208 5100")} << QStringList{"240020"};
        // More than eight digits are accepted; the cases of 7 show the lower limit.
        QTest::newRow("classification of 12 digits")
            << comRemetentes + Comandos{Mercadoria("24", 1, "720851001234")} << QStringList{};
        // NULL is treated like the empty text: both codes, in the same order.
        QTest::newRow("classification Null")
            << comRemetentes + Comandos{Mercadoria("24", 1, "<null>")} << QStringList{"240030", "240020"};
        QTest::newRow("classification stored as bytes")
            << comRemetentes + Comandos{Mercadoria("24", 1, "1"),
                                        "UPDATE IPI_ENTRADAS_SAIDAS_MERC_INS SET CO_CLASSIFICACAO_FISCAL = "
                                        "X'3732303835313030' WHERE N = 1"}
            << QStringList{};
        QTest::newRow("a row of sheet '24 ' is no goods")
            << Comandos{Mercadoria("24 ", 1, "1")} << QStringList{};

        // 100 + 999999999899.98 + 0.01 = 999999999999.99, the largest total accepted.
        QTest::newRow("goods' total at the top of the range")
            << comDestinatarios + Comandos{Mercadoria("26", 1, "72085100", "999999999899.98"),
                                           Mercadoria("26", 2, "72085100", "0.01")}
            << QStringList{};
    }

    void checks()
    {
        QFETCH(Comandos, comandos);
        QFETCH(QStringList, codigos);
        // A statement that fails stops the case here, so a wrong fixture is not taken for a result
        // of the checks.
        QVERIFY(Aplica(comandos));
        QCOMPARE(Codigos(), codigos);
    }

    // A stored value of the IPI sheets is read as every stored value is: a
    // sender's value left blank is still missing, and a damaged one (no
    // number, or beyond the range) is named once, by the check of stored
    // values, and no check of these sheets that reads it names anything more.
    void a_damaged_value_is_named_once_data()
    {
        QTest::addColumn<Comandos>("comandos");
        QTest::addColumn<QStringList>("codigos");
        const Comandos comMovimento{Linha("21", 1, 1, "100"), Mercadoria("24", 9, "72085100"),
                                    Remetente("23", 9, Cnpj_Valido)};
        // NULL is passed as the raw SQL of the value, as are the quoted texts below; it reaches
        // the column unquoted.
        QTest::newRow("a sender's value Null") << comMovimento + Comandos{Remetente("23", 1, Cpf_Valido, "NULL")}
                                               << QStringList{"230040"};
        QTest::newRow("a sender's value of blanks")
            << comMovimento + Comandos{Remetente("23", 1, Cpf_Valido, "'   '")} << QStringList{"230040"};
        QTest::newRow("a sender's value of letters")
            << comMovimento + Comandos{Remetente("23", 1, Cpf_Valido, "'abc'")} << QStringList{"001464"};
        // A decimal comma makes the stored text no number: it is named as damaged and is not read
        // as 12.5.
        QTest::newRow("a sender's value in regional notation")
            << comMovimento + Comandos{Remetente("23", 1, Cpf_Valido, "'12,5'")} << QStringList{"001464"};
        // Both go out as the month's whole period, which the month's row holds once.
        QTest::newRow("a month's period blank beside 'x'")
            << Comandos{Mes20(5, "In_Periodo=<null>"),
                        "INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, In_Movimento, "
                        "In_Credor_Devedor) VALUES (:e, '05', 'x', '0', '2')"}
            << QStringList{"001466"};
        // The opening balance also differs from the 0 that January carries, which alone would give
        // 200052. The value has already been named, so that comparison stays silent.
        QTest::newRow("an opening balance beyond the range") << Comandos{Mes20(2, "Linha_01=1e15")}
                                                             << QStringList{"001455"};
        // The same for the ledger: 1e15 against a sum of 0 would be 210010 if the line were sound.
        QTest::newRow("the IPI credits' total beyond the range") << Comandos{Linha("21", 3, 18, "1e15")}
                                                                 << QStringList{"001455"};
        // This credit is above its base of 0 and would carry its subtotal out of the range too;
        // neither 210020 nor 001450 is added.
        QTest::newRow("an IPI credit beyond the range") << Comandos{Linha("21", 3, 3, "1e15")}
                                                        << QStringList{"001455"};
    }

    void a_damaged_value_is_named_once()
    {
        QFETCH(Comandos, comandos);
        QFETCH(QStringList, codigos);
        QVERIFY(Aplica(comandos));
        QCOMPARE(Codigos_Depois_Dos_Valores_Gravados(), codigos);
    }

    // What an issue carries, and its kind as delivered.
    void an_issue_carries_its_sheet_position_and_establishment_data()
    {
        QTest::addColumn<Comandos>("comandos");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("sequencia");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("tipo");
        // The first six characters of each row's name are the expected code, which the test cuts
        // out and compares, so a new row must begin with its code. The last text is the issue's
        // kind, 2 or 4 in these rows.
        QTest::newRow("190095") << Comandos{E19("In_Escrit_Eletronico=0")} << "19" << "" << 0 << "2";
        QTest::newRow("190150") << Comandos{E19("Da_Periodo_Inicial=0107"), E19("Da_Periodo_Final=3006")} << "19" << ""
                                << 0 << "4";
        QTest::newRow("200010") << Comandos{Mes20(3, "In_Movimento=1")} << "20" << "Março - Mensal" << 0 << "4";
        QTest::newRow("200050") << Comandos{Mes20(5, "In_Periodo=01")} << "20" << "" << 0 << "2";
        QTest::newRow("001450 of sheet 20")
            << Comandos{Mes20(12, "In_Credor_Devedor=1"), Mes20(12, "Linha_04=500000000000")} << "20"
            << "Dezembro - Linha 12" << 12 << "2";
        // The limit reads each month's side as the carried balance reads it:
        // the debtor month carries nothing and is within the range, the
        // creditor one after it is below the range and carries its balance.
        QTest::newRow("001450 of a creditor month carried after a debtor one")
            << Comandos{Mes20(10, "Linha_04=500000000000"), Mes20(11, "In_Credor_Devedor=1"),
                        Mes20(11, "Linha_04=500000000000"), Mes20(12, "Linha_01=500000000000")}
            << "20" << "Novembro - Linha 11" << 11 << "2";
        QTest::newRow("210010") << Comandos{Linha("21", 3, 18, "50")} << "21" << "" << 0 << "4";
        QTest::newRow("001450 of sheet 22")
            << Comandos{Linha("22", 2, 9, "999999999999.99"), Linha("22", 2, 10, "1")} << "22"
            << "Coluna Sem Débitos - Linha 11" << 11 << "2";
        // The row number N is what the issue carries: 3 in the line and "Linha 03", in two digits,
        // in the sequence. The exit and the good keep the other codes of these sheets away.
        QTest::newRow("250020") << Comandos{Remetente("25", 3, "1"), Linha("22", 1, 1, "1"), Mercadoria("26", 1, "72085100")}
                                << "25" << "Linha 03" << 3 << "2";
        QTest::newRow("001455 of sheet 24")
            << Comandos{Mercadoria("24", 1, "72085100", "-99999999999.99"), Mercadoria("24", 2, "72085100", "-0.01")}
            << "24" << "Total" << 0 << "2";
    }

    void an_issue_carries_its_sheet_position_and_establishment()
    {
        QFETCH(Comandos, comandos);
        QFETCH(QString, ficha);
        QFETCH(QString, sequencia);
        QFETCH(int, linha);
        QFETCH(QString, tipo);
        QVERIFY(Aplica(comandos));
        // Called for the run itself; the full issues are read on the next line, as the codes alone
        // do not carry sheet or position.
        Codigos();
        QList<Pendencia> pendencias = Pendencias_IPI();
        // A case may bring issues on other sheets, so those are dropped and exactly one must be
        // left on the sheet under test.
        pendencias.removeIf([&](const Pendencia &p) { return p.ficha != ficha; });
        QCOMPARE(pendencias.size(), 1);
        const Pendencia &p = pendencias.first();
        QCOMPARE(p.codigo, QString::fromLatin1(QTest::currentDataTag()).left(6));
        QCOMPARE(p.sequencia, sequencia);
        QCOMPARE(p.linha, linha);
        // Column 0 is stored as a number, not as NULL; compare the issue of a declaration without
        // establishment.
        QCOMPARE(p.coluna, QVariant(0));
        QCOMPARE(p.estabelecimento.toString(), QStringLiteral(" / 0001-81"));
        QCOMPARE(p.tipo, tipo);
    }

    void the_label_is_made_of_the_branch_and_its_digits()
    {
        // The blanks around the number are dropped before the label is made, and the label is made
        // even though the check digits are wrong. After the run the two globals still hold the
        // last establishment checked, here the sole one.
        QVERIFY(Aplica({E19("Nu_CNPJ_Estabelecimento= 000191 ")}));
        QCOMPARE(Codigos(), QStringList{"190010"});
        QCOMPARE(Pendencias_IPI().first().estabelecimento.toString(), QStringLiteral(" / 0001-91"));
        QCOMPARE(Rotulo_Estabelecimento_Verificado, QStringLiteral(" / 0001-91"));
        QCOMPARE(Seq_Estabelecimento_Verificado, QString::number(estabelecimento));
    }

    void the_balance_month_carries_its_month_as_column()
    {
        // November opens with 5 while October carries 0. For this code the month number goes in
        // the column, unlike the range issue of sheet 20, which puts it in the line.
        QVERIFY(Aplica({Mes20(11, "Linha_01=5")}));
        QCOMPARE(Codigos(), QStringList{"200052"});
        const Pendencia p = Pendencias_IPI().first();
        QCOMPARE(p.sequencia, QStringLiteral("Novembro"));
        QCOMPARE(p.coluna, QVariant(11));
        QCOMPARE(p.tipo, QStringLiteral("4"));
    }

    void ipi_without_establishment_is_one_issue_without_establishment()
    {
        // With its single establishment gone the declaration has nothing to check, so there is one
        // issue, with column and establishment Null. Once In_IPI is 0 the same lack is no issue.
        QVERIFY(Aplica({"DELETE FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = :e"}));
        QCOMPARE(Codigos(), QStringList{"190160"});
        const Pendencia p = Pendencias_IPI().first();
        QCOMPARE(p.ficha, QStringLiteral("19"));
        QVERIFY(p.coluna.isNull());
        QVERIFY(p.estabelecimento.isNull());
        QCOMPARE(p.tipo, QStringLiteral("2"));
        QVERIFY(Aplica({Declaracao("In_IPI=0")}));
        QCOMPARE(Codigos(), QStringList{});
    }

    // Each establishment is checked alone, in the order of its key, and a
    // repeated branch is reported on each.
    void establishments_in_key_order_and_their_repeated_branch()
    {
        // The third establishment repeats the first one's branch. The expected order follows:
        // 190040 on the first, the second's own 200052, then 190040 on the third, so an
        // establishment's sheets are finished before the next begins.
        const int segundo = Insere_Estabelecimento(QStringLiteral("000262"));
        const int terceiro = Insere_Estabelecimento(QStringLiteral("000181"));
        QVERIFY(segundo > 0 && terceiro > 0);
        QVERIFY(Aplica({Mes20(2, "Linha_01=5")}, segundo));
        QCOMPARE(Codigos(), (QStringList{"190040", "200052", "190040"}));
        const QList<Pendencia> p = Pendencias_IPI();
        QCOMPARE(p[0].estabelecimento.toString(), QStringLiteral(" / 0001-81"));
        QCOMPARE(p[1].estabelecimento.toString(), QStringLiteral(" / 0002-62"));
    }

    // Rows of another establishment, or of another declaration, never count.
    void rows_of_other_establishments_never_count()
    {
        const int outraDeclaracao = Declaracao_Teste::Insere({QStringLiteral("In_IPI")});
        // The same branch in another declaration, which must not count as repeated: 190040 would
        // appear if the search were not kept to the declaration checked.
        const int alheio = Declaracao_Teste::Insere_Estabelecimento(outraDeclaracao, QStringLiteral("000181"));
        QVERIFY(alheio > 0);
        QVERIFY(Aplica({Remetente("23", 1, "123"), Mercadoria("24", 1, "1"), Linha("21", 3, 3, "10"),
                        "INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, Linha_01) "
                        "VALUES (:e, '02', '00', 9)"},
                       alheio));
        // The line rows of the other establishment are made here, so that the UPDATE below has
        // rows to change and its IPI above the base is really stored.
        QVERIFY(Banco::Insere_Creditos_Debitos_IPI(alheio));
        QVERIFY(Aplica({Linha("21", 3, 3, "10")}, alheio));
        QCOMPARE(Codigos(), QStringList{});
    }

    void a_repeated_identification_reports_every_row_but_the_first()
    {
        // One entry, one exit and a good for each, so that the lists below bring no code but that
        // of the repetition.
        QVERIFY(Aplica({Linha("21", 1, 1, "1"), Linha("22", 1, 1, "1"), Mercadoria("24", 1, "72085100"),
                        Mercadoria("26", 1, "72085100")}));
        // Inserted out of order on purpose for the result: by N the CNPJ is at 2, 5 and 7, so 2 is
        // the first and 5 and 7 are reported. Row 5 has a leading space and is still the same. The
        // zeros at 4 and 6 do not count.
        QVERIFY(Aplica({Remetente("23", 7, Cnpj_Valido), Remetente("23", 2, Cnpj_Valido), Remetente("23", 3, Cpf_Valido),
                        Remetente("23", 5, " " + Cnpj_Valido), Remetente("23", 4, "00000000000"),
                        Remetente("23", 6, "00000000000")}));
        QVERIFY(Aplica({Remetente("25", 1, Cpf_Valido), Remetente("25", 2, Cpf_Valido)}));
        QCOMPARE(Codigos(), (QStringList{"230030", "230030", "250030"}));
        const QList<Pendencia> p = Pendencias_IPI();
        QCOMPARE(p[0].linha, 5);
        QCOMPARE(p[1].linha, 7);
        QCOMPARE(p[2].linha, 2);
        QCOMPARE(p[2].ficha, QStringLiteral("25"));
        // Holds the last repeated identification found, which is the CPF of sheet 25 here, despite
        // the name.
        QCOMPARE(Ultimo_CNPJ_Duplicado, Cpf_Valido);
    }

    // In special situation the line sheets keep their subtotals and the
    // lists their totals; sheets 19 and 20 are checked in full.
    void special_situation_keeps_the_totals_and_sheets_19_and_20()
    {
        QVERIFY(Aplica({Declaracao("In_Situacao_Declaracao=1"), E19("In_Escrit_Eletronico=0"),
                        Mes20(2, "Linha_01=5"), Linha("21", 3, 3, "10"), Linha("21", 3, 4, "999999999999.99"),
                        Linha("22", 1, 1, "10"), Remetente("23", 1, "123", "0"), Remetente("23", 2, "123", "0"),
                        Mercadoria("24", 1, "1", "999999999999.99"), Mercadoria("24", 2, "1", "1")}));
        QCOMPARE(Codigos(), (QStringList{"190095", "200052", "001450", "001455"}));
        const QList<Pendencia> p = Pendencias_IPI();
        QCOMPARE(p[2].ficha, QStringLiteral("21"));
        QCOMPARE(p[3].ficha, QStringLiteral("24"));
    }

    void the_special_situation_dates_are_of_the_exercise_year()
    {
        // 2012 is a leap year. Without the special situation 2902 is still refused, as it is
        // judged in another year; with it the exercise year counts and the date exists.
        VarPublica::Ano_Exercicio = QStringLiteral("2012");
        QVERIFY(Aplica({E19("Da_Periodo_Final=2902")}));
        QCOMPARE(Codigos(), QStringList{"190100"});
        QVERIFY(Aplica({Declaracao("In_Situacao_Declaracao=1")}));
        QCOMPARE(Codigos(), QStringList{});
    }

    // One query per table, whatever the number of establishments and the
    // size of their lists.
    void one_query_per_table()
    {
        for (int e = 2; e <= 3; ++e) {
            // Gives 000022 and 000033. The check digits need not be right, since the codes are not
            // compared here; the three establishments just have to differ.
            const int seq = Insere_Estabelecimento(QStringLiteral("00%1").arg(e * 10 + e, 4, 10, QLatin1Char('0')));
            QVERIFY(seq > 0);
            // Odd rows go to the sheets of entries and even ones to those of exits, 25 in each
            // list, which is enough to show a query made per row or per establishment.
            for (int n = 1; n <= 50; ++n)
                QVERIFY(Aplica({Remetente(n % 2 ? "23" : "25", n, Cpf_Valido), Mercadoria(n % 2 ? "24" : "26", n, "1")},
                               seq));
        }
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        Banco::Carrega_Declaracao_Por_Id(chave);
        // Created after the declaration is loaded, so that the reads made by loading it are not
        // counted.
        Contador_Consultas contador;
        {
            Registro_Pendencias registro;
            Verifica_Fichas_IPI();
        }
        // One for each of the four tables, with three establishments and two hundred list rows.
        QCOMPARE(Consultas_IPI(contador), 4);
    }

    void a_column_label_by_sheet_and_column()
    {
        // Columns 1 and 2 speak of credits on sheet 21 and of debits on sheet 22. A column beyond
        // 3 has no label and gives an empty text.
        QCOMPARE(Obtem_Rotulo_Coluna_IPI(1, "21"), QStringLiteral("Coluna Com Créditos"));
        QCOMPARE(Obtem_Rotulo_Coluna_IPI(2, "22"), QStringLiteral("Coluna Sem Débitos"));
        QCOMPARE(Obtem_Rotulo_Coluna_IPI(3, "21"), QStringLiteral("Coluna IPI Creditado"));
        QCOMPARE(Obtem_Rotulo_Coluna_IPI(3, "22"), QStringLiteral("Coluna IPI Debitado"));
        QCOMPARE(Obtem_Rotulo_Coluna_IPI(4, "21"), QString());
    }
};

// Runs without a graphical application, which fits checks that may open no box. The class with
// Q_OBJECT is declared in a .cpp, so the moc output has to be included after it for the slots to
// be found.
QTEST_GUILESS_MAIN(tst_F_VerificarPendencia_Fichas_IPI)
#include "tst_F_VerificarPendencia_Fichas_IPI.moc"
