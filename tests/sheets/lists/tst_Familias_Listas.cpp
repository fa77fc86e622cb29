// The checks of the record-list families 58, 66, 62, 63 and 28, run by the
// engine against the rows already in the list.
#include "Lista_Teste.h"
#include "sheets/lists/AIN_Rotinas.h"
#include "sheets/lists/DEL_Rotinas.h"
#include "sheets/lists/DS_Rotinas.h"
#include "sheets/lists/FCI_Rotinas.h"
#include "sheets/lists/PP_Rotinas.h"

using namespace Lista_Teste;

namespace {

// The declarant is 11.222.333/0001-81.
const QString Declarante2 = CNPJ(QStringLiteral("112223330002"));
// A and A2 are two branches of one company: they share the eight-digit root 44555666 and differ in
// branch 0001 or 0002, so a check on the root sees a repetition where a check on the whole number
// would not. B has a root of its own. For A the weighted sum of the twelve digits is 234, which
// leaves 3 modulo 11, so its first check digit is 11 - 3 = 8.
const QString A = CNPJ(QStringLiteral("445556660001")), A2 = CNPJ(QStringLiteral("445556660002")),
              B = CNPJ(QStringLiteral("778889990001"));

// The values go in as text, the way a user types them, so a case can pass an empty or malformed
// one and leave the judging to the engine.
Registro Doacao(const QString &cnpj, const QString &tipo, const QString &forma, const QString &valor)
{
    return {{"Nu_CNPJ_Beneficiario", cnpj}, {"Co_Tipo_Beneficiario", tipo}, {"Co_Forma_Doacao", forma}, {"Valor", valor}};
}

Registro Sucessora(const QString &cnpj, const QString &nome, const QString &percentual)
{
    return {{"Nu_CNPJ_Sucessora", cnpj}, {"No_Empresarial", nome}, {"Va_Percentual_Patrimonio_Liquido", percentual}};
}

// The result defaults to 10 because a 0 under form 1 brings up a question. The remaining amounts
// are harmless, so a case changes just the column it is about.
Registro Coligada(const QString &pais, const QString &cnpj, const QString &resultado = QStringLiteral("10"))
{
    return {{"Co_Pais", pais}, {"Nu_CNPJ", cnpj}, {"No_Empresarial", "COLIGADA SA"}, {"Va_Total", "1000"},
            {"Va_Percentual_Total", "10"}, {"Va_Percentual_Votante", "0"}, {"Va_Result_Patrimonial", resultado}};
}

// Dates are eight digits, day first. The closing date may stay empty, which stands for a fund
// still open and is accepted.
Registro Fundo(const QString &cnpj, const QString &abertura, const QString &encerramento = QString())
{
    return {{"Nu_CNPJ_Fundo", cnpj}, {"Nu_Quotista", "10"}, {"Nu_Quotas", "1000"}, {"Va_Patrimonio", "5000,5"},
            {"Da_Abertura", abertura}, {"Data_Encerramento", encerramento}};
}

Registro Atividade(const QString &beneficio, const QString &projeto, const QString &inicio, const QString &fim)
{
    return {{"Co_Beneficio_Fiscal", beneficio}, {"Co_Projeto", projeto}, {"No_Natureza_Ato", "Portaria 123"},
            {"Da_Inicio_Vigencia", inicio}, {"Da_Fim_Vigencia", fim}};
}

tpNovaDeclaracao Declaracao(const QString &evento = QStringLiteral("0"), const QString &forma = QStringLiteral("1"))
{
    tpNovaDeclaracao d = Nova(forma);
    d.In_Evento = evento;
    return d;
}

// A declaration that ends with an event on 30 June 2011 instead of at the end of 2010. The final
// day of the period is given as day and month, "3006", and has to agree with the full event date.
tpNovaDeclaracao Situacao_Especial()
{
    tpNovaDeclaracao d = Nova();
    d.In_Situacao_Declaracao = QStringLiteral("1");
    d.In_Evento = QStringLiteral("1");
    d.Da_Periodo_Final = QStringLiteral("3006");
    d.Da_Evento = QStringLiteral("30062011");
    return d;
}

}

// Qt Test runs the _data function of a test once and then the test for each of its rows, with
// cleanup() after each. A row therefore starts from a fresh program folder and declaration, and
// nothing written by one case is seen by the next.
class tst_Familias_Listas : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    // Works on the declaration opened by ambiente, so it is created after it and released before
    // it.
    std::unique_ptr<Lista_Registros> lista;

    // Has to come first in a test: the engine reads and writes the declaration that Ambiente makes
    // current. The caller builds the description before this body runs, so before that declaration
    // is open.
    void abre(const QString &ficha, Descricao_Lista d, const tpNovaDeclaracao &registro = Nova())
    {
        ambiente = std::make_unique<Ambiente>(ficha, registro);
        lista = std::make_unique<Lista_Registros>(std::move(d));
    }

    // Writes the rows through the engine, as the user would.
    void grava(const QList<Registro> &linhas)
    {
        for (const Registro &r : linhas) {
            // Confirming needs a row already started, so a new one is begun for each record. An
            // empty code means the row was written; a refused one fails the test and the rows
            // after it are not written.
            lista->Inclui_Registro();
            QCOMPARE(Confirma(*lista, r), QString());
        }
    }

private slots:
    void cleanup()
    {
        // The list goes first, while the database it works on is still open.
        lista.reset();
        ambiente.reset();
    }

    void doacoes_58_data()
    {
        // linha is -1 for a new row, otherwise the index of the listed row to change. An empty
        // codigo means the row must be written.
        QTest::addColumn<int>("linha");
        QTest::addColumn<Registro>("registro");
        QTest::addColumn<QString>("codigo");
        // The list holds A with type 01 and form 01 (row 0), B with type 02 and form 03 (row 1).
        QTest::newRow("another form for the beneficiary") << -1 << Doacao(A, "01", "02", "5") << "";
        QTest::newRow("same type and form") << -1 << Doacao(A, "01", "01", "5") << "580080";
        // A beneficiary keeps one type: A is listed under 01, so 03 is refused even with a form
        // not used before.
        QTest::newRow("another type") << -1 << Doacao(A, "03", "02", "5") << "580070";
        QTest::newRow("declarant's root") << -1 << Doacao(Declarante2, "01", "01", "5") << "580030";
        QTest::newRow("empty CNPJ") << -1 << Doacao("", "01", "01", "5") << "580010";
        // The twelve digits of A followed by 00 in place of its check digits.
        QTest::newRow("invalid CNPJ") << -1 << Doacao("44555666000100", "01", "01", "5") << "580020";
        QTest::newRow("no type") << -1 << Doacao(CNPJ("123456780001"), "", "01", "5") << "580040";
        // Both the form and the amount are wrong here; the code expected is that of the form,
        // which fixes the order of the two checks.
        QTest::newRow("form before amount") << -1 << Doacao(CNPJ("123456780001"), "01", "", "0") << "580050";
        QTest::newRow("amount 0") << -1 << Doacao(CNPJ("123456780001"), "01", "01", "0") << "580060";
        QTest::newRow("listed beneficiary, amount 0") << -1 << Doacao(A, "01", "04", "0") << "580060";
        // The row being changed must not be compared with itself, or confirming it untouched would
        // count as a duplicate.
        QTest::newRow("row confirmed unchanged") << 0 << Doacao(A, "01", "01", "100") << "";
        // Row 1 belongs to B; taking over the values of A makes it collide with row 0, so the
        // duplicate check has to cover changes as well as new rows.
        QTest::newRow("row takes another's type and form") << 1 << Doacao(A, "01", "01", "5") << "580080";
    }

    void doacoes_58()
    {
        QFETCH(int, linha);
        QFETCH(Registro, registro);
        QFETCH(QString, codigo);
        abre(QStringLiteral("58"), DEL_Rotinas::Descricao());
        QVERIFY(lista->Carrega_Lista());
        // Type 01 sorts before type 02, so A becomes row 0 and B row 1, the indexes the table of
        // cases relies on.
        grava({Doacao(A, "01", "01", "100"), Doacao(B, "02", "03", "50")});
        QVERIFY(Edita(*lista, linha));
        // A database failure gives a text that is no check code, so it cannot pass for an expected
        // refusal.
        QCOMPARE(Confirma(*lista, registro), codigo);
        if (!codigo.isEmpty())
            QVERIFY(Mostrou(ambiente->respostas, codigo));
        // Listed by type, then CNPJ, numbered in that order.
        QCOMPARE(Coluna(*lista, "N"), Sequencia(lista->Quantidade()));
    }

    void sucessoras_66_data()
    {
        // Under event 0 several successors are possible and the share must lie strictly between 0
        // and 100. Under event 2 a second successor is refused, and under events 2 and 3 a missing
        // or zero share is accepted.
        QTest::addColumn<QString>("evento");
        QTest::addColumn<int>("linha");
        QTest::addColumn<Registro>("registro");
        QTest::addColumn<QString>("codigo");
        // The list holds A at 50 % (row 0).
        QTest::newRow("0 %") << "0" << -1 << Sucessora(B, "SUCESSORA B", "0") << "660080";
        QTest::newRow("100 %") << "0" << -1 << Sucessora(B, "SUCESSORA B", "100") << "660090";
        // Accepted although the listed row already holds 50: the shares of the rows are not added
        // up when a row is confirmed.
        QTest::newRow("99,99 %") << "0" << -1 << Sucessora(B, "SUCESSORA B", "99,99") << "";
        QTest::newRow("same root") << "0" << -1 << Sucessora(A2, "SUCESSORA A2", "10") << "660040";
        QTest::newRow("declarant's root") << "0" << -1 << Sucessora(Declarante2, "PROPRIA", "10") << "660030";
        QTest::newRow("short name") << "0" << -1 << Sucessora(B, "ABC", "10") << "660060";
        QTest::newRow("digits only") << "0" << -1 << Sucessora(B, "12345", "10") << "660070";
        // B has a different root, yet the code is the one of a repeated root: here the mere
        // existence of another row is enough.
        QTest::newRow("event 2, second successor") << "2" << -1 << Sucessora(B, "SUCESSORA B", "") << "660040";
        QTest::newRow("event 2, the single row changed") << "2" << 0 << Sucessora(B, "SUCESSORA B", "") << "";
        QTest::newRow("event 3, no share needed") << "3" << 0 << Sucessora(A, "SUCESSORA A", "0") << "";
    }

    void sucessoras_66()
    {
        QFETCH(QString, evento);
        QFETCH(int, linha);
        QFETCH(Registro, registro);
        QFETCH(QString, codigo);
        abre(QStringLiteral("66"), DS_Rotinas::Descricao(), Declaracao(evento));
        QVERIFY(lista->Carrega_Lista());
        grava({Sucessora(A, "SUCESSORA A", "50")});
        // With one row listed, a further one is offered under event 0 but not under 2 or 3. The
        // event 2 case starts a new row all the same, so the refusal comes from the check on
        // confirming and does not depend on this flag.
        QCOMPARE(lista->Pode_Incluir(), evento == u"0");
        QVERIFY(Edita(*lista, linha));
        QCOMPARE(Confirma(*lista, registro), codigo);
    }

    void sucessoras_66_guardam_o_evento()
    {
        // The record typed carries no event. The engine must add the event and its date from the
        // declaration: "2" joined to "15062010" reads back as "215062010".
        tpNovaDeclaracao d = Declaracao(QStringLiteral("2"));
        d.Da_Evento = QStringLiteral("15062010");
        abre(QStringLiteral("66"), DS_Rotinas::Descricao(), d);
        QVERIFY(lista->Carrega_Lista());
        grava({Sucessora(A, "SUCESSORA A", "")});
        QCOMPARE(Teste::Valor("SELECT In_Evento || Da_Evento FROM PJ_DADOS_SUCESSORAS").toString(),
                 QStringLiteral("215062010"));
        // The description is asked for again now that the declaration is open, since the hidden
        // columns depend on its event.
        QCOMPARE(DS_Rotinas::Descricao().ocultos(), QStringList{"Va_Percentual_Patrimonio_Liquido"});
    }

    // Two stored rows share a root: whichever is edited, the other is found.
    void sucessoras_66_raiz_repetida_em_qualquer_linha()
    {
        abre(QStringLiteral("66"), DS_Rotinas::Descricao());
        // The rows go straight into the table because the engine would refuse the second with
        // 660040. This needs the declaration's id, so it follows abre(), and precedes loading so
        // that the list sees them.
        Insere("PJ_DADOS_SUCESSORAS", ambiente->declaracao,
               {{{"Nu_CNPJ_Sucessora", A}, {"No_Empresarial", "PRIMEIRA"}, {"Va_Percentual_Patrimonio_Liquido", 50}},
                {{"Nu_CNPJ_Sucessora", A2}, {"No_Empresarial", "SEGUNDA"}, {"Va_Percentual_Patrimonio_Liquido", 30}}});
        QVERIFY(lista->Carrega_Lista());
        for (int linha : {0, 1}) {
            QVERIFY(lista->Altera_Registro(linha));
            // Each row keeps its own CNPJ, so the clash can come only from the other row. A search
            // that stopped at the first row with this root, and skipped it as the one being
            // edited, would miss the clash for row 0.
            QCOMPARE(Confirma(*lista, Sucessora(linha ? A2 : A, "QUALQUER", "20")), QStringLiteral("660040"));
            // The refused change is dropped before the other row is taken up.
            lista->Cancela_Edicao();
        }
    }

    void coligadas_62_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<Registro>("registro");
        // The answer scripted for the question about a zero result; 0 means that none is scripted.
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("codigo");
        // The list holds A.
        QTest::newRow("Brazil without CNPJ") << "1" << Coligada("105", "") << 0 << "620010";
        // The CNPJ is required for country 105 but may be missing for a company abroad.
        QTest::newRow("abroad without CNPJ") << "1" << Coligada("023", "") << 0 << "";
        QTest::newRow("declarant's root") << "1" << Coligada("105", Declarante2) << 0 << "620030";
        QTest::newRow("second branch") << "1" << Coligada("105", A2) << 0 << "620040";
        QTest::newRow("negative result") << "1" << Coligada("105", B, "-1500,25") << 0 << "";
        QTest::newRow("result 0, Yes") << "1" << Coligada("105", B, "0") << int(MessageService::vbYes) << "";
        QTest::newRow("result 0, No") << "1" << Coligada("105", B, "0") << int(MessageService::vbNo) << "620120";
        // Under form 2 the result column is locked, so a 0 is written without a question and needs
        // no answer.
        QTest::newRow("form 2, result 0") << "2" << Coligada("105", B, "0") << 0 << "";
        Registro acima = Coligada("105", B);
        acima["Va_Percentual_Total"] = "100,01";
        QTest::newRow("share above 100") << "1" << acima << 0 << "620100";
        // The table row above holds its own copy of the record, so the same variable can be
        // reused. The total goes back to 100 to leave the voting share as the one value over the
        // limit.
        acima["Va_Percentual_Total"] = "100";
        acima["Va_Percentual_Votante"] = "100,5";
        QTest::newRow("voting share above 100") << "1" << acima << 0 << "620110";
    }

    void coligadas_62()
    {
        QFETCH(QString, forma);
        QFETCH(Registro, registro);
        QFETCH(int, resposta);
        QFETCH(QString, codigo);
        abre(QStringLiteral("62"), PP_Rotinas::Descricao(), Declaracao("0", forma));
        QVERIFY(lista->Carrega_Lista());
        grava({Coligada("105", A)});
        // The answer must be waiting before the row is confirmed, because the question comes up
        // during that call. The row written by grava() has a result of 10 and uses up no answer.
        if (resposta)
            ambiente->respostas.responde(resposta);
        lista->Inclui_Registro();
        QCOMPARE(Confirma(*lista, registro), codigo);
        QCOMPARE(PP_Rotinas::Descricao().bloqueados().contains("Va_Result_Patrimonial"), forma == u"2");
    }

    void fundos_63_data()
    {
        QTest::addColumn<bool>("especial");
        QTest::addColumn<Registro>("registro");
        QTest::addColumn<QString>("codigo");
        // A piece of text that the message must contain once its placeholders are filled, such as
        // the year of the period; empty where it is not examined.
        QTest::addColumn<QString>("valor");
        QTest::newRow("opened on the last day") << false << Fundo(B, "31122010") << "" << "";
        // One day past 31 December 2010, the last opening day accepted by the case before. The
        // cases come in such pairs to pin both sides of a limit.
        QTest::newRow("opened a day after the end") << false << Fundo(B, "01012011") << "630130" << "2010";
        QTest::newRow("closed on the opening day") << false << Fundo(B, "10052010", "10052010") << "" << "";
        QTest::newRow("closed a day before opening") << false << Fundo(B, "10052010", "09052010") << "630120" << "";
        QTest::newRow("closed before the period") << false << Fundo(B, "10052009", "31122009") << "630100" << "";
        QTest::newRow("closed after the period") << false << Fundo(B, "10052010", "01012011") << "630110" << "2010";
        QTest::newRow("six-digit opening") << false << Fundo(B, "100510") << "630070" << "";
        QTest::newRow("declarant's root") << false << Fundo(Declarante2, "10052010") << "630025" << "";
        QTest::newRow("same root") << false << Fundo(A2, "10052010") << "630028" << "";
        // With an event on 30 June 2011 an opening on 1 July is refused under a code of its own,
        // 630090, not the 630130 of an ordinary period.
        QTest::newRow("special: after the event") << true << Fundo(B, "01072011") << "630090" << "";
        QTest::newRow("special: on the event") << true << Fundo(B, "30062011") << "" << "";
        QTest::newRow("special: closed after the period") << true << Fundo(B, "10052011", "01072011") << "630110"
                                                          << "de 2011.";
    }

    void fundos_63()
    {
        QFETCH(bool, especial);
        QFETCH(Registro, registro);
        QFETCH(QString, codigo);
        QFETCH(QString, valor);
        abre(QStringLiteral("63"), FCI_Rotinas::Descricao(), especial ? Situacao_Especial() : Nova());
        QVERIFY(lista->Carrega_Lista());
        grava({Fundo(A, especial ? "01012011" : "01012010")});
        lista->Inclui_Registro();
        QCOMPARE(Confirma(*lista, registro), codigo);
        if (!valor.isEmpty())
            QVERIFY2(Ultima(ambiente->respostas).contains(valor), qPrintable(Ultima(ambiente->respostas)));
        // A # marks a placeholder in the stored messages, so one left in the box shows that a
        // value was not filled in.
        if (!codigo.isEmpty())
            QVERIFY2(!Ultima(ambiente->respostas).contains(u'#'), qPrintable(Ultima(ambiente->respostas)));
    }

    void atividades_28_data()
    {
        QTest::addColumn<Registro>("registro");
        QTest::addColumn<QString>("codigo");
        // Benefit 9 may go without dates, while benefit 4 in the next case is refused without
        // them.
        QTest::newRow("benefit 9 without dates") << Atividade("9", "8", "", "") << "";
        QTest::newRow("benefit 4 without dates") << Atividade("4", "1", "", "") << "280180";
        QTest::newRow("no project") << Atividade("4", "", "01012010", "31122010") << "280160";
        QTest::newRow("start after the period") << Atividade("4", "1", "01012011", "31122011") << "280205";
        QTest::newRow("start on the period's last day") << Atividade("4", "1", "31122010", "31122010") << "";
        QTest::newRow("end before the period") << Atividade("4", "1", "01012009", "31122009") << "280215";
        // A validity that began in 2009 is accepted because it still touches the period on 1
        // January 2010; ending one day earlier, as in the case before, is refused.
        QTest::newRow("end on the period's first day") << Atividade("4", "1", "01012009", "01012010") << "";
        QTest::newRow("end before start") << Atividade("4", "1", "10052010", "09052010") << "280220";
        // Eight digits that name no calendar day. The 31 February is in the start and the 31 April
        // below in the end, so each date shows its own code.
        QTest::newRow("31 February") << Atividade("4", "1", "31022010", "31122010") << "280200";
        QTest::newRow("31 April") << Atividade("4", "1", "01012010", "31042010") << "280210";
    }

    void atividades_28()
    {
        QFETCH(Registro, registro);
        QFETCH(QString, codigo);
        abre(QStringLiteral("28"), AIN_Rotinas::Descricao());
        QVERIFY(lista->Carrega_Lista());
        // The list is still empty, so the outcome rests on the record and the declaration alone.
        lista->Inclui_Registro();
        QCOMPARE(Confirma(*lista, registro), codigo);
    }

    void atividades_28_em_ordem_de_data()
    {
        abre(QStringLiteral("28"), AIN_Rotinas::Descricao());
        QVERIFY(lista->Carrega_Lista());
        // Written out of order on purpose: benefit 1 comes last, and the December start of benefit
        // 4 comes before its March one.
        grava({Atividade("4", "1", "01122010", "31122010"), Atividade("4", "8", "15032010", "31122010"),
               Atividade("1", "2", "01062010", "31122010")});
        // The benefit sorts before the date, so June of benefit 1 stands ahead of March of benefit
        // 4.
        QCOMPARE(Coluna(*lista, "Da_Inicio_Vigencia"), (QStringList{"01062010", "15032010", "01122010"}));
        // The same dates with the year first, which sort correctly as text: "20100315" is below
        // "20101201", whereas day first "01122010" would come before "15032010" and put December
        // ahead of March.
        QCOMPARE(Coluna(*lista, "Da_Inicio_Vigencia_Inv"), (QStringList{"20100601", "20100315", "20101201"}));
        QCOMPARE(Coluna(*lista, "N"), Sequencia(3));
        QCOMPARE(AIN_Rotinas::Projetos_Do_Beneficio("4"), (QStringList{"1", "8"}));
        // An empty benefit gives a list with the single entry "0", not an empty list.
        QCOMPARE(AIN_Rotinas::Projetos_Do_Beneficio(""), QStringList{"0"});
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included at
// the end, after the class is known.
QTEST_MAIN(tst_Familias_Listas)
#include "tst_Familias_Listas.moc"
