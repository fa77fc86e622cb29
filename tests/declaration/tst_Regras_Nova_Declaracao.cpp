/*
 * Checks the rules behind the new-declaration questionnaire as plain functions, with no dialog or
 * database opened. Opcoes_Habilitadas turns form, qualification code and Refis into the options
 * that open; the Define_ functions and Marca_Trimestre_Arbitrado write answers into a
 * tpNovaDeclaracao; Permite_Ok judges that record together with the state of the dialog's fields,
 * and Prepara_Gravacao adjusts it for storing. Each test on a record starts from Completa, which
 * Permite_Ok accepts with Campos, so a refusal comes from what the case changes. The form has to
 * be defined before the qualification, because it decides which field takes the code.
 */
#include "declaration/Regras_Nova_Declaracao.h"
#include "foundation/VarPublica.h"

#include <QTest>

namespace R = Regras_Nova_Declaracao;

namespace {

// The enabled options as text: the nine optional sheets, then rural activity,
// exemption, the four options every qualification opens (IPI, holdings,
// income and payments abroad), the two exporter options, then economic
// options 1 to 5 and 6 to 11.
QString Abertas(const R::Opcoes &o)
{
    const auto b = [](bool v) { return v ? QChar(u'1') : QChar(u'0'); };
    QString t;
    // Sheets count from 1, so the first character stands for fichas[1]: '110010101' has 1, 2, 5, 7
    // and 9 open.
    for (int i = 1; i <= 9; ++i)
        t += b(o.fichas[i]);
    t += u'|';
    t += b(o.atividadeRural);
    t += b(o.isencaoReducao);
    // One digit for four options: '0' says that at least one is shut, not that all are.
    t += b(o.ipi && o.participacaoColigadas && o.rendimentosNResidentes && o.pagamentosNResidentes);
    t += b(o.comExportadora);
    t += b(o.vendasExportadora);
    t += u'|';
    // One shut option turns the digit of its group to '0'. The entities of forms 6 and 7 give
    // '10': 1 to 5 are all open and something in 6 to 11 is not.
    bool primeiras = true, ultimas = true;
    for (int i = 1; i <= 5; ++i)
        primeiras = primeiras && o.economicas[i];
    for (int i = 6; i <= 11; ++i)
        ultimas = ultimas && o.economicas[i];
    t += b(primeiras);
    t += b(ultimas);
    return t;
}

// A normal declaration of form 2 with everything the Ok rule asks.
tpNovaDeclaracao Completa()
{
    tpNovaDeclaracao d;
    R::Limpa_Grupo(d, 1, {});
    for (int grupo : {2, 3, 4, 5, 6, 7, 9, 10, 11, 30, 31})
        R::Limpa_Grupo(d, grupo, {});
    d.Nu_CNPJ = QStringLiteral("11222333000181");
    d.In_Forma_Tributacao = QStringLiteral("2");
    d.In_Qualificacao_PJ = QStringLiteral("1");
    // '2' is the answer no and goes with naoMarcado in Campos; '1' goes with simMarcado, and '0'
    // with neither ticked.
    d.In_PJ_Sujeita_Aliquota_CSLL_15 = QStringLiteral("2");
    d.Da_Periodo_Inicial = QStringLiteral("0101");
    d.In_Trimestres_Periodo.Define(QStringLiteral("1111"));
    return d;
}

R::Campos_Ok Campos()
{
    // Matches Completa: same CNPJ, same answer on the 15 % rate. A case that changes one side has
    // to change the other, unless the mismatch is what it tests.
    R::Campos_Ok c;
    c.cnpj = QStringLiteral("11222333000181");
    c.naoMarcado = true;
    return c;
}

}

class tst_Regras_Nova_Declaracao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
    }

    // The options a qualification opens, form by form, as the questionnaire's
    // table of results has them.
    void options_opened_by_the_qualification_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("refis");
        QTest::addColumn<QString>("abertas");
        // The digits show what the inputs change. For form 1 the financial code loses sheet 3,
        // rural activity and both exporter options; for form 2 Refis adds sheet 4 and the
        // exemption. Entities 06 and 12 open sheet 5 beyond the 7 and 9 that entity 01 has, and a
        // code of zeros opens nothing.
        QTest::newRow("1, general") << "1" << "1" << false << "111111101|10111|11";
        QTest::newRow("1, financial") << "1" << "2" << false << "110111101|00100|11";
        QTest::newRow("4, general, Refis") << "4" << "1" << true << "111111101|10111|11";
        QTest::newRow("3, general") << "3" << "1" << false << "110110101|00111|11";
        QTest::newRow("2, general") << "2" << "1" << false << "110010101|00111|11";
        QTest::newRow("2, general, Refis") << "2" << "1" << true << "110110101|01111|11";
        QTest::newRow("5, financial, Refis") << "5" << "2" << true << "110110101|00100|11";
        QTest::newRow("8, general") << "8" << "1" << false << "111111101|10111|11";
        QTest::newRow("9, financial, Refis") << "9" << "2" << true << "110111101|00100|11";
        QTest::newRow("6, entity 06") << "6" << "06" << false << "000010101|00100|10";
        QTest::newRow("6, entity 01, Refis") << "6" << "01" << true << "000000101|00100|10";
        QTest::newRow("7, entity 01") << "7" << "01" << false << "000000101|00100|10";
        QTest::newRow("7, entity 12") << "7" << "12" << false << "000010101|00100|10";
        QTest::newRow("none chosen") << "1" << "0" << false << "000000000|00000|00";
        QTest::newRow("no entity chosen") << "6" << "00" << false << "000000000|00000|00";
    }

    void options_opened_by_the_qualification()
    {
        QFETCH(QString, forma);
        QFETCH(QString, codigo);
        QFETCH(bool, refis);
        QFETCH(QString, abertas);
        const R::Opcoes o = R::Opcoes_Habilitadas(forma, codigo, refis);
        QCOMPARE(Abertas(o), abertas);
        // The two panels repeat economic options 8 and 4, so they may not differ from them in any
        // row.
        QCOMPARE(o.painel8, o.economicas[8]);
        QCOMPARE(o.painel4, o.economicas[4]);
    }

    // The branches of the Ok rule that the dialog's own paths seldom reach.
    void ok_rule_data()
    {
        // The text in caso selects the changes made by ok_rule, which matches it exactly or by its
        // beginning; an empty text leaves the complete record as it is.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("ok");
        QTest::newRow("complete") << "" << true;
        QTest::newRow("15 % answered where it is not asked") << "form 6 exempt, answered" << false;
        QTest::newRow("15 % not asked, not answered") << "form 6 exempt" << true;
        QTest::newRow("period end before its start") << "end before start" << false;
        QTest::newRow("special without an event") << "special, no event" << false;
        QTest::newRow("special with its event") << "special" << true;
        QTest::newRow("Simples ticked, date incomplete") << "simples incomplete" << false;
        QTest::newRow("form 6 desenquadramento without its date") << "form 6 desenquadramento" << false;
        QTest::newRow("form 9, a quarter of the period unassessed") << "form 9 partial" << false;
        QTest::newRow("form 9, each quarter out of the period or assessed") << "form 9" << true;
        QTest::newRow("CNPJ of the field invalid") << "bad cnpj" << false;
    }

    void ok_rule()
    {
        QFETCH(QString, caso);
        QFETCH(bool, ok);
        tpNovaDeclaracao d = Completa();
        R::Campos_Ok c = Campos();
        // A block of its own before the chain, because three cases share form 6 and two of them
        // add a change below. The entity type takes the place of the qualification, and the 15 %
        // question is neither answered nor ticked.
        if (caso.startsWith(u"form 6")) {
            d.In_Forma_Tributacao = QStringLiteral("6");
            d.In_Qualificacao_PJ = QStringLiteral("0");
            d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("01");
            d.In_Forma_Apuracao = QStringLiteral("3");
            d.In_PJ_Sujeita_Aliquota_CSLL_15 = QStringLiteral("0");
            c.naoMarcado = false;
        }
        if (caso == u"form 6 exempt, answered") {
            d.In_PJ_Sujeita_Aliquota_CSLL_15 = QStringLiteral("1");
            c.simMarcado = true;
        } else if (caso == u"form 6 desenquadramento") {
            d.In_Desenquadramento = QStringLiteral("1");
        } else if (caso == u"end before start") {
            // Dates are day then month, so 1 July to 30 June runs backwards although '0107' sorts
            // before '3006' as text.
            d.Da_Periodo_Inicial = QStringLiteral("0107");
            d.Da_Periodo_Final = QStringLiteral("3006");
        } else if (caso.startsWith(u"special")) {
            d.In_Situacao_Declaracao = QStringLiteral("1");
            c.normalMarcada = false;
            c.especialMarcada = true;
            c.dataEvento = QStringLiteral("3006");
            d.Da_Periodo_Final = QStringLiteral("3006");
            // Both special cases reach this point; only the exact text adds the event, leaving the
            // other without one.
            if (caso == u"special") {
                d.In_Evento = QStringLiteral("2");
                d.Da_Evento = QStringLiteral("30062011");
            }
        } else if (caso == u"simples incomplete") {
            c.simplesMarcado = true;
            c.dataSimples = QStringLiteral("01 7");
        } else if (caso.startsWith(u"form 9")) {
            d.In_Forma_Tributacao = QStringLiteral("9");
            d.Da_Periodo_Inicial = QStringLiteral("0104");
            d.In_Trimestres_Periodo.Define(QStringLiteral("0111"));
            // The period covers quarters 2 to 4. '0340' leaves quarter 4 at '0' and is refused; in
            // '0342' the only '0' is quarter 1, which lies outside the period.
            d.In_Trimestres_Apuracao_IR_CSLL.Define(caso == u"form 9" ? QStringLiteral("0342") : QStringLiteral("0340"));
        } else if (caso == u"bad cnpj") {
            // Only the last digit differs from the valid number, so the check digits no longer
            // fit; the record keeps the valid one.
            c.cnpj = QStringLiteral("11222333000182");
        }
        QCOMPARE(R::Permite_Ok(d, c), ok);
    }

    // What the answers store: the kind of taxation by the form, the entity
    // type in place of the qualification for forms 6 and 7 (with no optional
    // sheet), a quarter's assessment by the first character of its code.
    void answers_stored_in_the_record()
    {
        tpNovaDeclaracao d = Completa();
        R::Define_Forma_Tributacao(d, QStringLiteral("7"));
        QCOMPARE(d.In_Tipo_Tributacao, QString("2"));
        // Filled with '1' first, otherwise the '0' expected afterwards would prove nothing.
        d.In_Fichas_Opcionais.Preenche(u'1');
        R::Define_Qualificacao(d, QStringLiteral("07"));
        QCOMPARE(d.In_Tipo_Entidade_Imunes_Isentas, QString("07"));
        QCOMPARE(d.In_Qualificacao_PJ, QString("0"));
        QCOMPARE(d.In_Fichas_Opcionais[1], QChar(u'0'));
        R::Define_Forma_Tributacao(d, QStringLiteral("2"));
        QCOMPARE(d.In_Tipo_Tributacao, QString("1"));
        R::Define_Qualificacao(d, QStringLiteral("02"));
        QCOMPARE(d.In_Qualificacao_PJ, QString("02"));
        QCOMPARE(d.In_Tipo_Entidade_Imunes_Isentas, QString("00"));
        // With form 2 the code '02' is stored as it is, but '00', no choice, becomes the single
        // '0'.
        R::Define_Qualificacao(d, QStringLiteral("00"));
        QCOMPARE(d.In_Qualificacao_PJ, QString("0"));
        R::Define_Forma_Tributacao(d, QStringLiteral("0"));
        QCOMPARE(d.In_Tipo_Tributacao, QString("0"));
        // Surrounding blanks are skipped: ' 31 ' stores '3'.
        R::Define_Apuracao_Trimestre(d, 2, QStringLiteral(" 31 "));
        QCOMPARE(d.In_Trimestres_Apuracao_IR_CSLL[2], QChar(u'3'));
        R::Define_Apuracao_Trimestre(d, 2, QStringLiteral("00"));
        QCOMPARE(d.In_Trimestres_Apuracao_IR_CSLL[2], QChar(u'0'));
    }

    // The last quarter of the period left unarbitrated cannot be ticked.
    void a_tick_that_arbitrates_the_whole_period_is_refused()
    {
        tpNovaDeclaracao d = Completa();
        d.In_Trimestres_Periodo.Define(QStringLiteral("0011"));
        // The count has to agree with the mask: two quarters, 3 and 4. Ticking 3 leaves one open;
        // ticking 4 would make two of two, so it returns false and the '0' stays. Unticking 3 is
        // accepted.
        d.In_Qtd_Trimestres_Periodo = QStringLiteral("2");
        d.In_Trimestres_Arbitramento.Define(QStringLiteral("0000"));
        QVERIFY(R::Marca_Trimestre_Arbitrado(d, 3, true));
        QCOMPARE(d.In_Trimestres_Arbitramento[3], QChar(u'1'));
        QVERIFY(!R::Marca_Trimestre_Arbitrado(d, 4, true));
        QCOMPARE(d.In_Trimestres_Arbitramento[4], QChar(u'0'));
        QVERIFY(R::Marca_Trimestre_Arbitrado(d, 3, false));
        QCOMPARE(d.In_Trimestres_Arbitramento[3], QChar(u'0'));
    }

    // Ok stores the CNPJ; a normal declaration has no event.
    void ok_stores_the_cnpj_and_drops_the_event_of_a_normal_declaration()
    {
        tpNovaDeclaracao d = Completa();
        d.In_Situacao_Declaracao = QStringLiteral("0");
        d.Da_Evento = QStringLiteral("30062010");
        d.In_Evento = QStringLiteral("2");
        R::Prepara_Gravacao(d, QStringLiteral("11444777000161"));
        QCOMPARE(d.Nu_CNPJ, QString("11444777000161"));
        QCOMPARE(d.Da_Evento, R::Sem_Data);
        QCOMPARE(d.In_Evento, QString("0"));
        d.In_Situacao_Declaracao = QStringLiteral("1");
        // Set again because the call above dropped it; with situation '1' the same date stays.
        d.Da_Evento = QStringLiteral("30062010");
        R::Prepara_Gravacao(d, QStringLiteral("11444777000161"));
        QCOMPARE(d.Da_Evento, QString("30062010"));
    }
};

QTEST_GUILESS_MAIN(tst_Regras_Nova_Declaracao)
#include "tst_Regras_Nova_Declaracao.moc"
