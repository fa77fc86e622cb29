/*
 * Tests the commit of a new declaration without any window: its checks, its comparison with the
 * stored declarations, the offer of last year's data, and its rollback on failure. A test fills
 * the global Nova_Declaracao, queues answers in mensagens or respostaResumo, runs the commit, and
 * then reads the outcome, the messages shown, the globals and the database rows. Most tests call
 * Confirma_Nova_Declaracao; those that need the class call validation, classification and writing
 * one by one, in that order. Two replaceable hooks, for the recalculation and the summary dialog,
 * record their calls in the test object, so init sets them and cleanup must release them.
 */
#include "Ano_Anterior_Teste.h"
#include "Declaracao_Teste.h"
#include "TestSupport.h"
#include "declaration/Grava_Nova_Declaracao.h"
#include "declaration/Recalculo_Declaracao.h"
#include "declaration/Regras_Nova_Declaracao.h"
#include "declaration/RecupDadCad_KOVA.h"
#include "platform/ProgramSettings.h"
#include "platform/RuntimeError.h"
#include "platform/TransactionScope.h"
#include "sheets/model/Calculo_Generico.h"

#include <QTest>

#include <memory>

using Grava_Nova_Declaracao::Desfecho;
using User_Types_Public::Declaracao_Corrente;
using User_Types_Public::Nova_Declaracao;

// Needed for the enum to travel through addColumn and QFETCH; the macro has to stand at global
// scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Grava_Nova_Declaracao::Desfecho)

namespace {

// Must equal the CNPJ that Teste::Nova gives the record: Registro does not set it, and
// commits_each_class compares the opened declaration with it.
const QString Cnpj = QStringLiteral("11222333000181");

// A record as the dialog leaves it, with one economic answer ticked so that
// no question about them is asked.
tpNovaDeclaracao Registro()
{
    tpNovaDeclaracao d = Teste::Nova();
    d.In_Informacoes_Economicas[1] = u'1';
    return d;
}

// Turns a record into one of the special situation ended on 30 June: the event date and the end of
// the period name the same day. The record is taken by value, so the caller's copy stays as it
// was, and other answers already set in it are kept.
tpNovaDeclaracao Especial(tpNovaDeclaracao d = Registro())
{
    d.In_Situacao_Declaracao = QStringLiteral("1");
    d.In_Evento = QStringLiteral("1");
    d.Da_Evento = QStringLiteral("30062011");
    d.Da_Periodo_Final = QStringLiteral("3006");
    return d;
}

// The messages the commit shows, by code: the code whose text, up to its first
// placeholder, begins the text shown (the longest such beginning).
QString Codigo(const QString &texto)
{
    static const QStringList codigos = {"000115", "999999", "000141", "000168", "000170", "000045", "000172",
                                        "000173", "000174", "000175", "000171", "000160"};
    // A text that matches no listed code is returned as it is, so a failed comparison shows the
    // real message. A new message of the commit has to be added to the list above before a test
    // can expect its code.
    QString codigo = texto;
    qsizetype melhor = 0;
    for (const QString &c : codigos) {
        // A template such as "Ano #1 aberto" is cut to "Ano "; one without a placeholder is
        // compared whole.
        const QString modelo = Geral::Obtem_Mensagem(c).section(u'#', 0, 0);
        // The strict comparison does two jobs. A template that is empty before its placeholder has
        // size 0 and can never match, although every text starts with it; and when one template
        // begins another, the longer one wins whatever the order of the list.
        if (texto.startsWith(modelo) && modelo.size() > melhor) {
            codigo = c;
            melhor = modelo.size();
        }
    }
    return codigo;
}

// The order of showing is kept, so comparing this list checks which messages came, how often and
// in what order.
QStringList Codigos(const ScriptedResponder &mensagens)
{
    QStringList codigos;
    for (const auto &p : mensagens.pedidos)
        codigos << Codigo(p.texto);
    return codigos;
}

// Outcomes as words, so that a failed QCOMPARE prints both of them readably. There is no default
// case, which lets the compiler warn when an outcome is added and not named here.
QString Desfechos(Desfecho d)
{
    switch (d) {
    case Desfecho::Criada: return QStringLiteral("criada");
    case Desfecho::Cancelada: return QStringLiteral("cancelada");
    case Desfecho::Permanece: return QStringLiteral("permanece");
    }
    return {};
}

// The written rule of the quarter combinations of forms 8 and 9, over the
// assessments of the quarters of the period in order ("1" real with monthly
// estimates, "2" real by quarter, "3" presumed, "4" arbitrated).
bool Combinacao_Da_Regra(const QString &forma, const QString &apuracoes)
{
    // Both kinds of real profit count as one regime in what follows. With form 8, "3222" is
    // allowed: it starts presumed, then turns real, two regimes. "3333" fails at the end with a
    // single regime, and "3232" fails at its third quarter because presumed comes back after real.
    const auto real = [](QChar c) { return c == u'1' || c == u'2'; };
    // The period must open with presumed or arbitrated profit. The test for an empty string comes
    // first because indexing it would be out of range.
    if (apuracoes.isEmpty() || !(apuracoes[0] == u'3' || apuracoes[0] == u'4'))
        return false;
    // Arbitrated quarters belong to form 9 only; "34" passes there and is refused for form 8.
    if (forma == u"8" && apuracoes.contains(u'4'))
        return false;
    // Monthly estimates and quarterly real profit exclude each other within one declaration:
    // "3112" is refused although each quarter alone would do.
    if (apuracoes.contains(u'1') && apuracoes.contains(u'2'))
        return false;
    bool jaReal = false;
    QSet<QString> regimes;
    for (QChar c : apuracoes) {
        // Only presumed profit is barred after a real quarter. Arbitrated may follow one, so form
        // 9 accepts "424".
        if (c == u'3' && jaReal)
            return false;
        jaReal = jaReal || real(c);
        regimes << (real(c) ? QStringLiteral("real") : QString(c));
    }
    return regimes.size() >= 2;
}

// Every combination of the dialog's quarter lists, one code per quarter.
QStringList Combinacoes_Das_Listas(const tpNovaDeclaracao &d)
{
    // Starts with one empty string, not an empty list: each quarter extends what is there, and
    // extending nothing would give nothing. Lists of 2, 3, 1 and 2 codes give 12 strings of four
    // characters. A quarter that offers no code at all would leave the whole result empty.
    QStringList combinacoes{QString()};
    for (int q = 1; q <= 4; ++q) {
        QStringList seguintes;
        for (const QString &feita : combinacoes)
            for (const QString &codigo : Regras_Nova_Declaracao::Codigos_Apuracao_Trimestre(d, q))
                seguintes << feita + codigo;
        combinacoes = seguintes;
    }
    return combinacoes;
}

}

class tst_Grava_Nova : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Answers are queued before the commit and used in the order of the questions; pedidos keeps
    // each message shown with its text and style.
    std::unique_ptr<ScriptedResponder> mensagens;
    // The recalculations asked for: the flag and VarPublica::Recalculo_Pendente as they stood.
    QStringList recalculos;
    // What the summary dialog was shown with, and what it answers.
    QList<std::array<QString, 9>> resumos;
    // Goes into Dados_Resumo[5] when the summary is asked for. The rows below use "4" for include
    // or alter, "3" for Abrir, "2" for Cancelar and "0" for a dialog closed without a button.
    QString respostaResumo;

    // Runs set-up SQL and fails the test with the database's own text if it is refused. Without
    // that check a mistyped trigger would simply never fire.
    void falha_sql(const QString &sql)
    {
        QSqlQuery q(Banco::db());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }

    QString Sem_Ano_Anterior() const { return programa->pasta() + QStringLiteral("/sem_ano_anterior"); }

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Teste::Prepara_Programa();
        // Last year's folder is one of the test's own, empty unless a test fills it.
        QVERIFY(ProgramSettings::setValue(programa->pasta(), RecupDadCad_KOVA::Chave_Pasta_Ano_Anterior, Sem_Ano_Anterior()));
        mensagens = std::make_unique<ScriptedResponder>();
        recalculos.clear();
        resumos.clear();
        respostaResumo.clear();
        VarPublica::Modo_Edicao = QStringLiteral("Menu");
        VarPublica::Nova_Declaracao_Criada = 0;
        VarPublica::Recalculo_Pendente = 0;
        // The recalculation is only noted down here: called with 0 while the pending flag is -1,
        // it adds "0 -1". The flag is read before it is cleared, since its value at the call tells
        // a transports-only pass from a full one.
        Recalculo_Declaracao::Recalcula_Todas_Fichas = [this](short modo) {
            recalculos << QStringLiteral("%1 %2").arg(modo).arg(VarPublica::Recalculo_Pendente);
            VarPublica::Recalculo_Pendente = 0;
        };
        // The data are copied before the answer is written into slot 5, so resumos holds what the
        // commit supplied and not what the test answered.
        Grava_Nova_Declaracao::Exibe_Resumo = [this] {
            resumos << VarPublica::Dados_Resumo;
            VarPublica::Dados_Resumo[5] = respostaResumo;
        };
    }

    void cleanup()
    {
        // Both hooks capture this object and are globals, so they are replaced by empty ones
        // before the things they lean on are taken down.
        Recalculo_Declaracao::Recalcula_Todas_Fichas = [](short) {};
        Grava_Nova_Declaracao::Exibe_Resumo = [] {};
        // A test that stopped halfway may have left last year's database open. It is closed while
        // the temporary program still exists.
        RecupDadCad_KOVA::Fecha_Banco_Ano_Anterior(RecupDadCad_KOVA::Pasta_Ano_Anterior());
        mensagens.reset();
        programa.reset();
    }

    // -- The checks of Ok --

    void checks_the_answers_that_need_several_fields_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("apuracao");
        QTest::addColumn<QString>("aliquota");   // the 15 % CSLL answer: "0" not given
        QTest::addColumn<QString>("trimestres"); // assessment per quarter, forms 8 and 9
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("codigo");     // empty: passes
        // The quarter string has one character per quarter of the year, with "0" for a quarter not
        // assessed. Forms 1, 6 and 7 have no such assessments and keep "0000".
        QTest::newRow("form 1, 15% question unanswered") << "1" << "1" << "0" << "0000" << "0101" << "000115";
        QTest::newRow("form 1, answered") << "1" << "1" << "2" << "0000" << "0101" << "";
        QTest::newRow("form 6 annual, unanswered") << "6" << "1" << "0" << "0000" << "0101" << "000115";
        QTest::newRow("form 6 exempt from CSLL, answered") << "6" << "3" << "1" << "0000" << "0101" << "999999";
        QTest::newRow("form 7 exempt from CSLL, unanswered") << "7" << "3" << "0" << "0000" << "0101" << "";
        // Each form has its own minimum. "1000" leaves three quarters empty, too few for form 8;
        // "4300" leaves two, too few for form 9. Form 8 accepts two empty quarters at this step,
        // so "4200" below gets past the count and is refused by the combination check instead.
        QTest::newRow("form 8, one quarter assessed") << "8" << "2" << "2" << "1000" << "0101" << "000141";
        QTest::newRow("form 9, two quarters assessed") << "9" << "2" << "2" << "4300" << "0101" << "000141";
        QTest::newRow("form 8, quarters 3 and 4 of the year without assessment")
            << "8" << "2" << "2" << "4200" << "0101" << "000168";
        QTest::newRow("form 8, an allowed combination") << "8" << "2" << "2" << "3222" << "0101" << "";
        // The same "0322" is refused from January and accepted from April: in the second case the
        // empty first quarter lies outside the period, and the period itself reads "322".
        QTest::newRow("form 8, allowed but the first quarter of the period unassessed")
            << "8" << "2" << "2" << "0322" << "0101" << "000168";
        QTest::newRow("form 8, the same from April") << "8" << "2" << "2" << "0322" << "0104" << "";
    }

    void checks_the_answers_that_need_several_fields()
    {
        QFETCH(QString, forma);
        QFETCH(QString, apuracao);
        QFETCH(QString, aliquota);
        QFETCH(QString, trimestres);
        QFETCH(QString, inicio);
        QFETCH(QString, codigo);
        Nova_Declaracao = Registro();
        Nova_Declaracao.In_Forma_Tributacao = forma;
        Nova_Declaracao.In_Forma_Apuracao = apuracao;
        Nova_Declaracao.In_PJ_Sujeita_Aliquota_CSLL_15 = aliquota;
        Nova_Declaracao.In_Trimestres_Apuracao_IR_CSLL.Define(trimestres);
        Nova_Declaracao.Da_Periodo_Inicial = inicio;
        // Forms 6 and 7 also need a type of entity, and each gets one of its own so that the row
        // is judged on the CSLL answer alone.
        if (forma == u"6" || forma == u"7")
            Nova_Declaracao.In_Tipo_Entidade_Imunes_Isentas = forma == u"6" ? QStringLiteral("01") : QStringLiteral("06");

        // Rows that pass stop after the validation, as only the checks matter here. Refused rows
        // run the whole commit, which proves that a refusal ends it before anything is written.
        if (codigo.isEmpty()) {
            QVERIFY(Grava_Nova_Declaracao::Valida_Nova_Declaracao());
            QVERIFY(mensagens->pedidos.isEmpty());
            return;
        }
        QCOMPARE(Grava_Nova_Declaracao::Confirma_Nova_Declaracao(), Desfecho::Permanece);
        QCOMPARE(Codigos(*mensagens), QStringList{codigo});
        // An error with a single button: 16 is the critical icon in the MsgBox numbering that this
        // message service follows.
        QCOMPARE(mensagens->pedidos.first().estilo, 16);
        QCOMPARE(Teste::Conta("SELECT count(*) FROM DECLARACAO"), 0);
        QCOMPARE(VarPublica::Nova_Declaracao_Criada, short(0));
    }

    // Every complete combination the quarter lists offer, for forms 8 and 9,
    // with and without Refis, in a normal declaration from the start of each
    // quarter, in a special situation and in a normal declaration ended by the
    // inclusion in the Simples Nacional up to the end of each quarter: too few
    // quarters give 000141; the others follow the written rule of the
    // combination table, accepted with the monthly estimates of their "1"
    // quarters or refused with 000168.
    void the_quarter_lists_and_the_combination_table_agree_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("refis");
        QTest::addColumn<QString>("situacao");   // "0" normal, "1" special, "S" normal ended by the Simples
        // Two forms, two Refis answers and three situations make 12 rows, each named after its
        // values.
        for (const char *forma : {"8", "9"})
            for (const char *refis : {"0", "1"})
                for (const char *situacao : {"0", "1", "S"})
                    QTest::addRow("form %s, Refis %s, situation %s", forma, refis, situacao)
                        << QString(forma) << QString(refis) << QString(situacao);
    }

    void the_quarter_lists_and_the_combination_table_agree()
    {
        QFETCH(QString, forma);
        QFETCH(QString, refis);
        QFETCH(QString, situacao);
        static const QStringList inicios{"0101", "0104", "0107", "0110"};
        static const QStringList fins{"3103", "3006", "3009", "3112"};
        // Guards the test itself: if the lists offered nothing acceptable, the loops could run
        // through without checking one accepted case.
        int aceitas = 0;
        for (int inicio = 0; inicio < 4; ++inicio) {
            // A normal declaration runs to the end of the year, so its end stays at index 3 and
            // there are 4 periods, one per start. The other two situations may end in any quarter
            // from the start on, which gives 4 + 3 + 2 + 1 = 10 periods.
            for (int fim = situacao == u"0" ? 3 : inicio; fim < 4; ++fim) {
                tpNovaDeclaracao d = Registro();
                d.In_Forma_Tributacao = forma;
                d.In_Forma_Apuracao = QStringLiteral("2");
                d.In_PJ_Sujeita_Aliquota_CSLL_15 = QStringLiteral("2");
                d.In_Refis = refis;
                // Must come before the two dates below, because Especial puts its own end of
                // period, 3006, into the record.
                if (situacao == u"1")
                    d = Especial(d);
                d.In_Desenquadramento = situacao == u"S" ? QStringLiteral("1") : QStringLiteral("0");
                d.Da_Periodo_Inicial = inicios[inicio];
                d.Da_Periodo_Final = fins[fim];
                // Calcula_Mascaras_Periodo leaves its results in the global record. The record
                // therefore goes into Nova_Declaracao first and is read back afterwards, so that
                // the quarter lists below are built from a record with its masks in place.
                Nova_Declaracao = d;
                Geral::Calcula_Mascaras_Periodo(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
                d = Nova_Declaracao;

                for (const QString &combinacao : Combinacoes_Das_Listas(d)) {
                    QString periodo;
                    bool completa = true;
                    for (int q = 1; q <= 4; ++q) {
                        // inicio and fim count quarters from 0 while q counts from 1. For April to
                        // September (1 to 2) quarters 2 and 3 are inside.
                        const bool noPeriodo = q - 1 >= inicio && q - 1 <= fim;
                        // Complete means that each quarter of the period is assessed and each one
                        // outside it is not. For April to September "0320" is complete and gives
                        // the period "32", while "0300" and "3320" are skipped.
                        completa = completa && (combinacao[q - 1] != u'0') == noPeriodo;
                        if (noPeriodo)
                            periodo += combinacao[q - 1];
                    }
                    if (!completa)
                        continue;
                    // The empty quarters are counted over the whole year, not over the period. A
                    // period of one quarter thus always has three and is too short for either
                    // form; a half-year such as "0043" has two, which is too few for form 9 even
                    // though both its quarters are assessed.
                    const qsizetype sem = combinacao.count(u'0');
                    const bool poucos = sem == 3 || (forma == u"9" && sem == 2);
                    // The count goes before the rule: a combination that breaks both is reported
                    // as 000141, never as 000168.
                    const bool aceita = !poucos && Combinacao_Da_Regra(forma, periodo);

                    // The validation writes the estimate months into the global record, so each
                    // combination starts again from the prepared copy and takes nothing over from
                    // the one before.
                    Nova_Declaracao = d;
                    Nova_Declaracao.In_Trimestres_Apuracao_IR_CSLL.Define(combinacao);
                    // All combinations of a data row share one responder; without this the
                    // messages of earlier ones would be counted too.
                    mensagens->pedidos.clear();
                    const QString caso = QStringLiteral("%1 from %2 to %3").arg(combinacao, d.Da_Periodo_Inicial,
                                                                                d.Da_Periodo_Final);
                    QVERIFY2(Grava_Nova_Declaracao::Valida_Nova_Declaracao() == aceita, qPrintable(caso));
                    if (aceita) {
                        ++aceitas;
                        // The expected estimates keep only the "1" quarters: "3111" becomes
                        // "0111", and "3222" becomes "0000".
                        QString estimativa = combinacao;
                        for (QChar &c : estimativa)
                            c = c == u'1' ? u'1' : u'0';
                        QVERIFY2(mensagens->pedidos.isEmpty(), qPrintable(caso));
                        QCOMPARE(Nova_Declaracao.In_Periodos_Estimativa.Texto(), estimativa);
                    } else {
                        QCOMPARE(Codigos(*mensagens), QStringList{poucos ? "000141" : "000168"});
                    }
                }
            }
        }
        QVERIFY(aceitas > 0);
    }

    // -- A CNPJ not stored before --

    void creates_a_brand_new_declaration_data()
    {
        QTest::addColumn<bool>("especial");
        QTest::addColumn<bool>("semEconomicas");
        // Answers use the MsgBox numbers: 1 Ok, 2 Cancel, 6 Yes and 7 No. They are given in the
        // order in which the questions come.
        QTest::addColumn<QList<int>>("respostas");
        QTest::addColumn<QStringList>("perguntas");
        QTest::addColumn<bool>("criada");
        QTest::newRow("no question") << false << false << QList<int>{} << QStringList{} << true;
        QTest::newRow("special situation confirmed") << true << false << QList<int>{1} << QStringList{"000170"} << true;
        QTest::newRow("special situation cancelled") << true << false << QList<int>{2} << QStringList{"000170"} << false;
        QTest::newRow("no economic answer, go on") << false << true << QList<int>{6} << QStringList{"000045"} << true;
        QTest::newRow("no economic answer, No") << false << true << QList<int>{7} << QStringList{"000045"} << false;
    }

    void creates_a_brand_new_declaration()
    {
        QFETCH(bool, especial);
        QFETCH(bool, semEconomicas);
        QFETCH(QList<int>, respostas);
        QFETCH(QStringList, perguntas);
        QFETCH(bool, criada);
        Nova_Declaracao = especial ? Especial() : Registro();
        // Unticks the one answer that Registro sets, which is what makes the commit ask 000045.
        if (semEconomicas)
            Nova_Declaracao.In_Informacoes_Economicas.Preenche(u'0');
        for (int r : respostas)
            mensagens->responde(r);

        const Desfecho desfecho = Grava_Nova_Declaracao::Confirma_Nova_Declaracao();

        QCOMPARE(Codigos(*mensagens), perguntas);
        if (especial)
            QVERIFY(mensagens->pedidos.first().texto.contains(VarPublica::Ano_Exercicio));
        // A refused question sends the user back to the dialog: no row is left and no declaration
        // becomes current.
        if (!criada) {
            QCOMPARE(desfecho, Desfecho::Permanece);
            QCOMPARE(Teste::Conta("SELECT count(*) FROM DECLARACAO"), 0);
            QCOMPARE(Declaracao_Corrente.In_Declaracao, 0);
            return;
        }
        QCOMPARE(desfecho, Desfecho::Criada);
        QCOMPARE(VarPublica::Nova_Declaracao_Criada, short(-1));
        const int chave = Nova_Declaracao.In_Declaracao;
        QVERIFY(chave > 0);
        QCOMPARE(Declaracao_Corrente.In_Declaracao, chave);
        QCOMPARE(Teste::Conta("SELECT count(*) FROM DECLARACAO"), 1);
        QCOMPARE(Teste::Linha_Declaracao(chave).value("In_Operacao").toInt(), 0);
        QCOMPARE(Teste::Conta("SELECT count(*) FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?", {chave}), 1);
        // The declaration and its representative account for two rows under the key; more than two
        // means that sheet rows were written as well.
        QVERIFY(Teste::Linhas_Sob_Chave(chave) > 2);
        QVERIFY(!VarPublica::Fichas_Declaracao[0][1].isEmpty());
        // A brand-new declaration has nothing to carry over, so no recalculation may be asked for.
        QVERIFY(recalculos.isEmpty());
    }

    // -- Against the declarations stored for the CNPJ --

    // Each class, with the summary dialog's answer (or the answer to the
    // message of classes 1, 6 and 8), and what the commit leaves: the
    // declaration created beside the stored one, in its place, the stored one
    // made current, or nothing; and the recalculation each class asks for.
    void commits_each_class_data()
    {
        QTest::addColumn<bool>("armazenadaEspecial");
        QTest::addColumn<bool>("mesmoCnpjAberto");   // the stored declaration is the one open
        QTest::addColumn<QString>("nova");           // how the new one differs from the stored one
        QTest::addColumn<short>("classe");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<Desfecho>("desfecho");
        QTest::addColumn<QString>("resultado");      // "nova", "substitui", "existente" made current, "nada"
        QTest::addColumn<QStringList>("recalculo");  // "flag pending" as the recalculation saw them
        QTest::addColumn<QString>("resumo");         // the summary's messages and action, when it is shown

        // The three summary texts hold two message codes and the caption of the action button,
        // taken from slots 2, 4 and 8 of the summary data. The ampersand marks the shortcut letter
        // and is part of the text compared.
        const QString igual = QStringLiteral("000180 000185 &Incluir");
        const QString diferente = QStringLiteral("000190 000200 &Incluir");
        const QString altera = QStringLiteral("000190 000195 A&lterar");
        // The same two values, swapped, tell the passes apart: "0 -1" is a call without the flag
        // while a recalculation is pending, and "-1 0" is a call with the flag and nothing
        // pending.
        const QStringList soTransportes{"0 -1"};
        const QStringList todas{"-1 0"};
        const auto C = Desfecho::Criada, X = Desfecho::Cancelada, P = Desfecho::Permanece;

        // Most classes come in pairs that differ only in whether the stored declaration is the one
        // open: 2 and 4, 3 and 5, 7 and 9, 6 and 8. The second of each pair needs the stored one
        // to be opened when the user prefers it.
        QTest::newRow("0 nothing stored") << false << false << "nenhuma" << short(0) << "" << C << "nova" << QStringList{} << "";
        QTest::newRow("1 stored in the other situation, copy it")
            << true << true << "normal" << short(1) << "6" << C << "nova" << QStringList{} << "";
        QTest::newRow("2 other flag, equal, include")
            << false << true << "retificadora" << short(2) << "4" << C << "nova" << soTransportes << igual;
        QTest::newRow("4 as 2, another declaration open")
            << false << false << "retificadora" << short(4) << "4" << C << "nova" << soTransportes << igual;
        QTest::newRow("3 other flag, receipt differs, include")
            << false << true << "retificadora com recibo" << short(3) << "4" << C << "nova" << todas << diferente;
        QTest::newRow("5 as 3, another declaration open")
            << false << false << "retificadora com recibo" << short(5) << "4" << C << "nova" << todas << diferente;
        // The same class as the row before last, with the same answers, but in the special
        // situation: the declaration is created and no pass is asked for. The recalculation
        // therefore cannot be derived from the class alone.
        QTest::newRow("3 in the special situation: no recalculation")
            << true << true << "especial retificadora com recibo" << short(3) << "4" << C << "nova" << QStringList{}
            << diferente;
        QTest::newRow("7 other answers, alter")
            << false << true << "outra resposta" << short(7) << "4" << C << "substitui" << todas << altera;
        QTest::newRow("9 as 7, another declaration open")
            << false << false << "outra resposta" << short(9) << "4" << C << "substitui" << todas << altera;

        // Abrir with the stored declaration already open changes nothing, so the outcome is
        // Cancelada.
        QTest::newRow("2 Abrir: back to the open one") << false << true << "retificadora" << short(2) << "3" << X << "nada"
                                                       << QStringList{} << igual;
        // Criada here does not mean that a row was made: it also stands for a stored declaration
        // having become current, which the caller has to show just like a new one.
        QTest::newRow("4 Abrir: the stored one opens") << false << false << "retificadora" << short(4) << "3" << C
                                                       << "existente" << QStringList{} << igual;
        QTest::newRow("3 Abrir") << false << true << "retificadora com recibo" << short(3) << "3" << X << "nada"
                                 << QStringList{} << diferente;
        QTest::newRow("5 Abrir") << false << false << "retificadora com recibo" << short(5) << "3" << C << "existente"
                                 << QStringList{} << diferente;
        QTest::newRow("7 Abrir") << false << true << "outra resposta" << short(7) << "3" << X << "nada" << QStringList{}
                                 << altera;
        QTest::newRow("9 Abrir") << false << false << "outra resposta" << short(9) << "3" << C << "existente"
                                 << QStringList{} << altera;
        // Cancelar and closing the dialog without a button both keep the user in the
        // new-declaration dialog, with the answers still there.
        QTest::newRow("7 Cancelar: back to the answers") << false << true << "outra resposta" << short(7) << "2" << P
                                                         << "nada" << QStringList{} << altera;
        QTest::newRow("3 closed without a button") << false << true << "retificadora com recibo" << short(3) << "0" << P
                                                   << "nada" << QStringList{} << diferente;

        // An identical declaration never reaches the summary. A plain Ok or Cancel message takes
        // its place, so these rows give MsgBox answers: 1 for Ok and 2 for Cancel.
        QTest::newRow("6 identical, Ok") << false << true << "identica" << short(6) << "1" << X << "nada" << QStringList{}
                                         << "";
        QTest::newRow("6 identical, Cancel") << false << true << "identica" << short(6) << "2" << P << "nada"
                                             << QStringList{} << "";
        QTest::newRow("8 identical, Ok: the stored one opens")
            << false << false << "identica" << short(8) << "1" << C << "existente" << QStringList{} << "";
        QTest::newRow("8 identical, Cancel") << false << false << "identica" << short(8) << "2" << P << "nada"
                                             << QStringList{} << "";
    }

    void commits_each_class()
    {
        QFETCH(bool, armazenadaEspecial);
        QFETCH(bool, mesmoCnpjAberto);
        QFETCH(QString, nova);
        QFETCH(short, classe);
        QFETCH(QString, resposta);
        QFETCH(Desfecho, desfecho);
        QFETCH(QString, resultado);
        QFETCH(QStringList, recalculo);
        QFETCH(QString, resumo);

        int armazenada = 0;
        if (nova != u"nenhuma") {
            armazenada = Teste::Cria(armazenadaEspecial ? Especial() : Registro());
            // Both names are written straight into the database and are absent from the new
            // record, so finding them in the new declaration later proves that they were copied
            // from the stored one.
            Teste::Consulta("UPDATE DECLARACAO SET No_Nome_Empresarial = 'Gravada Ltda' WHERE In_Declaracao = ?",
                            {armazenada});
            Teste::Consulta("UPDATE REPRESENTANTE_RESPONSAVEL SET No_Representante = 'Rep' WHERE In_Declaracao = ?",
                            {armazenada});
        }
        // Teste::Cria leaves its declaration current. For the rows where it must not be open, the
        // current record and the list of sheets are both cleared.
        if (!mesmoCnpjAberto) {
            User_Types_Public::Limpa_Declaracao_Corrente();
            VarPublica::Fichas_Declaracao = {};
        }
        const int aberta = Declaracao_Corrente.In_Declaracao;
        // The new record starts equal to the stored one and is changed by the words found in the
        // row's text. "retificadora com recibo" therefore sets the rectifying flag and the receipt
        // number, and "identica" sets nothing.
        tpNovaDeclaracao registro = nova.contains(u"especial") ? Especial() : Registro();
        if (nova.contains(u"retificadora"))
            registro.In_Retificadora = QStringLiteral("1");
        if (nova.contains(u"recibo"))
            registro.Nu_RecDecRetificada = QStringLiteral("123456789012");
        if (nova == u"outra resposta")
            registro.In_IPI = QStringLiteral("1");
        Nova_Declaracao = registro;
        // Classes 1, 6 and 8 ask by message and the rest by the summary. Class 0 asks nothing, so
        // its empty answer stays unused.
        if (classe == 1 || classe == 6 || classe == 8)
            mensagens->responde(resposta.toInt());
        else
            respostaResumo = resposta;
        // Taken after the stored declaration has been prepared and before the commit, so a
        // comparison with it shows exactly what the commit changed.
        const QStringList antes = Teste::Todas_As_Linhas();
        const int ativasAntes = Banco::Conta_Declaracoes_Ativas();

        // The steps are run one by one because the class is visible only between the validation
        // and the writing.
        QVERIFY(Grava_Nova_Declaracao::Valida_Nova_Declaracao());
        QCOMPARE(Grava_Nova_Declaracao::Classifica_Nova_Declaracao().Classe, classe);
        QCOMPARE(Desfechos(Grava_Nova_Declaracao::Grava_Nova_Declaracao()), Desfechos(desfecho));

        QCOMPARE(VarPublica::Nova_Declaracao_Criada, short(desfecho == Desfecho::Criada ? -1 : 0));
        QCOMPARE(recalculos, recalculo);
        if (resumo.isEmpty()) {
            QVERIFY(resumos.isEmpty());
        } else {
            QCOMPARE(resumos.size(), 1);
            const auto &r = resumos.first();
            QCOMPARE(QStringList({r[2], r[4], r[8]}).join(u' '), resumo);
            QCOMPARE(r[3], QString("1"));
            // The descriptions of the two declarations are in place.
            QVERIFY(!r[0].isEmpty() && !r[1].isEmpty());
        }
        // Style 65 is the information icon, 64, plus the Ok and Cancel buttons, 1. The text has to
        // identify the stored declaration by CNPJ, situation and kind, since no summary is shown
        // to do so.
        if (classe == 6 || classe == 8) {
            QCOMPARE(mensagens->pedidos.size(), 1);
            QCOMPARE(mensagens->pedidos.first().estilo, 65);
            const QString texto = mensagens->pedidos.first().texto;
            QVERIFY2(texto.contains("11.222.333/0001-81") && texto.contains("Normal") && texto.contains("Original"),
                     qPrintable(texto));
        }

        // Nothing may move: the rows are the same and the same declaration is open, or still none
        // when the key is 0.
        if (resultado == u"nada") {
            QCOMPARE(Teste::Todas_As_Linhas(), antes);
            QCOMPARE(Declaracao_Corrente.In_Declaracao, aberta);
            return;
        }
        // The rows are untouched here too; only the current declaration differs, which separates
        // this result from the one above.
        if (resultado == u"existente") {
            QCOMPARE(Teste::Todas_As_Linhas(), antes);
            QCOMPARE(Declaracao_Corrente.In_Declaracao, armazenada);
            return;
        }
        const int chave = Nova_Declaracao.In_Declaracao;
        // The new key differs from the stored one even in an alteration: the declaration is
        // rebuilt under a key of its own and the old one is then gone. Code that kept the old key
        // would point at nothing.
        QVERIFY(chave > 0 && chave != armazenada);
        QCOMPARE(Declaracao_Corrente.In_Declaracao, chave);
        QCOMPARE(Declaracao_Corrente.Nu_CNPJ, Cnpj);
        const QSqlRecord linha = Teste::Linha_Declaracao(chave);
        QCOMPARE(linha.value("In_Operacao").toInt(), 0);
        QCOMPARE(linha.value("In_Decla_Excluida").toInt(), 0);
        const bool substitui = resultado == u"substitui";
        // An alteration puts one declaration in the place of another, so the number of active ones
        // stays the same; the other results add one.
        QCOMPARE(Banco::Conta_Declaracoes_Ativas(), ativasAntes + (substitui ? 0 : 1));
        // After an alteration the old row is really deleted, not just marked. With nothing stored
        // the key is 0, which matches no row.
        QCOMPARE(Teste::Conta("SELECT count(*) FROM DECLARACAO WHERE In_Declaracao = ?", {armazenada}),
                 substitui || armazenada == 0 ? 0 : 1);
        // Class 0 has nothing to copy from, and class 1 copies only after a Yes, which
        // offers_the_data_of_the_other_situation checks.
        if (classe >= 2) {
            // Made beside or in place of the stored one: its registration data come along.
            QCOMPARE(linha.value("No_Nome_Empresarial").toString(), QString("Gravada Ltda"));
            QCOMPARE(Teste::Valor("SELECT No_Representante FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?",
                                  {chave})
                         .toString(),
                     QString("Rep"));
        }
    }

    // Class 1: the registration data of the declaration in the other
    // situation are taken on Yes, not on No; Cancel stores nothing.
    void offers_the_data_of_the_other_situation_data()
    {
        QTest::addColumn<bool>("novaEspecial");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<QString>("nome");   // the new declaration's name; "-" none created
        QTest::newRow("normal beside special, Yes") << false << 6 << "000175" << "Gravada Ltda";
        QTest::newRow("normal beside special, No") << false << 7 << "000175" << "";
        QTest::newRow("normal beside special, Cancel") << false << 2 << "000175" << "-";
        QTest::newRow("special beside normal, Yes") << true << 6 << "000171" << "Gravada Ltda";
    }

    void offers_the_data_of_the_other_situation()
    {
        QFETCH(bool, novaEspecial);
        QFETCH(int, resposta);
        QFETCH(QString, pergunta);
        QFETCH(QString, nome);
        // The stored declaration is given the opposite situation to the new one, as that is what
        // leads to class 1.
        const int armazenada = Teste::Cria(novaEspecial ? Registro() : Especial());
        Teste::Consulta("UPDATE DECLARACAO SET No_Nome_Empresarial = 'Gravada Ltda' WHERE In_Declaracao = ?", {armazenada});
        Teste::Consulta("UPDATE REPRESENTANTE_RESPONSAVEL SET No_Responsavel = 'Contador' WHERE In_Declaracao = ?",
                        {armazenada});
        Nova_Declaracao = novaEspecial ? Especial() : Registro();
        mensagens->responde(resposta);

        const Desfecho desfecho = Grava_Nova_Declaracao::Confirma_Nova_Declaracao();

        QCOMPARE(Codigos(*mensagens), QStringList{pergunta});
        // Style 67 is the information icon, 64, plus Yes, No and Cancel, 3: three buttons because
        // refusing the data and giving up the declaration are different answers.
        QCOMPARE(mensagens->pedidos.first().estilo, 67);
        if (novaEspecial)
            QVERIFY(mensagens->pedidos.first().texto.contains(VarPublica::Ano_Exercicio));
        // The one row left is the stored declaration.
        if (nome == u"-") {
            QCOMPARE(desfecho, Desfecho::Permanece);
            QCOMPARE(Teste::Conta("SELECT count(*) FROM DECLARACAO"), 1);
            return;
        }
        QCOMPARE(desfecho, Desfecho::Criada);
        const int chave = Nova_Declaracao.In_Declaracao;
        QCOMPARE(Teste::Linha_Declaracao(chave).value("No_Nome_Empresarial").toString(), nome);
        // A null and an empty QString compare equal, so after a No the name passes whether the
        // column is NULL or empty.
        QCOMPARE(Teste::Valor("SELECT No_Responsavel FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?", {chave})
                     .toString(),
                 nome.isEmpty() ? QString() : QString("Contador"));
        // A declaration of its own, with its own sheet rows.
        QVERIFY(Teste::Linhas_Sob_Chave(chave) > 2);
        QCOMPARE(Teste::Conta("SELECT count(*) FROM DECLARACAO"), 2);
    }

    // -- Last year's data --

    // The declaration whose data are offered is the first of the CNPJ
    // (special, then rectifying); its balance and assets abroad are offered
    // only to a declaration of the whole year of the same kind.
    void offers_last_years_data_to_a_new_company_data()
    {
        QTest::addColumn<bool>("comEspecial");      // last year also holds a special declaration
        QTest::addColumn<QString>("formaAnterior"); // the rectifying one's form of taxation
        QTest::addColumn<bool>("ativoExterior");    // the new declaration has assets abroad
        QTest::addColumn<QList<int>>("respostas");
        QTest::addColumn<QStringList>("perguntas");
        QTest::addColumn<QString>("nome");          // "-": nothing created
        // The opening values reveal their source: 100 and 10 belong to last year's original, 200
        // and 20 to the rectifying one, and 300 to the special one. A 0 means that nothing was
        // taken.
        QTest::addColumn<double>("ativo");          // this year's opening assets, line 01
        QTest::addColumn<double>("passivo");
        QTest::addColumn<QStringList>("bens");      // description and previous-year value

        // The special declaration covers only part of last year, so its balance is not offered and
        // the single question is about the registration.
        QTest::newRow("special first: its registration, no balance question")
            << true << "1" << true << QList<int>{6} << QStringList{"000172"} << "Especial Ltda" << 0.0 << 0.0
            << QStringList{};
        // The asset carries 100 and 150 last year. The 150, its value at the end of that year,
        // becomes the previous-year value of the new declaration.
        QTest::newRow("rectifying: registration, balance and assets abroad")
            << false << "1" << true << QList<int>{6, 6} << QStringList{"000172", "000173"} << "Retificadora Ltda"
            << 200.0 << 20.0 << QStringList{"Apartamento 150"};
        // The question changes with the answers: 000173 offers the balance together with the
        // assets abroad, 000174 the balance alone.
        QTest::newRow("no assets abroad in the new one: balance only")
            << false << "1" << false << QList<int>{6, 6} << QStringList{"000172", "000174"} << "Retificadora Ltda"
            << 200.0 << 20.0 << QStringList{};
        // The two offers are independent: No to the registration still leads to the balance
        // question, and a Yes there brings the balance without the name.
        QTest::newRow("registration refused, balance taken")
            << false << "1" << false << QList<int>{7, 6} << QStringList{"000172", "000174"} << "" << 200.0 << 20.0
            << QStringList{};
        QTest::newRow("balance refused")
            << false << "1" << true << QList<int>{6, 7} << QStringList{"000172", "000173"} << "Retificadora Ltda" << 0.0
            << 0.0 << QStringList{};
        QTest::newRow("last year presumed profit: no balance question")
            << false << "2" << true << QList<int>{6} << QStringList{"000172"} << "Retificadora Ltda" << 0.0 << 0.0
            << QStringList{};
        QTest::newRow("Cancel: nothing created")
            << false << "1" << true << QList<int>{2} << QStringList{"000172"} << "-" << 0.0 << 0.0 << QStringList{};
    }

    void offers_last_years_data_to_a_new_company()
    {
        QFETCH(bool, comEspecial);
        QFETCH(QString, formaAnterior);
        QFETCH(bool, ativoExterior);
        QFETCH(QList<int>, respostas);
        QFETCH(QStringList, perguntas);
        QFETCH(QString, nome);
        QFETCH(double, ativo);
        QFETCH(double, passivo);
        QFETCH(QStringList, bens);
        Ano_Anterior_Teste::Banco_Anterior anterior(programa->pasta());
        QVERIFY(anterior.Cria());
        // The original is stored first and has values of its own, so taking the first row found
        // instead of the rectifying declaration would show up as 100, 10 or "Casa".
        const qint64 original = anterior.Declaracao("Original Ltda");
        anterior.Saldo("PJ_BALANCO_PATRIMONIAL_ATIVO", original, {{"Linha_01", 100.0}});
        anterior.Saldo("PJ_BALANCO_PATRIMONIAL_PASSIVO", original, {{"Linha_01", 10.0}});
        anterior.Bem(original, "Casa", 1, 2);
        const qint64 retificadora = anterior.Declaracao(
            "Retificadora Ltda", {{"In_Retificadora", QStringLiteral("1")}, {"In_Forma_Tributacao", formaAnterior}});
        anterior.Saldo("PJ_BALANCO_PATRIMONIAL_ATIVO", retificadora, {{"Linha_01", 200.0}});
        anterior.Saldo("PJ_BALANCO_PATRIMONIAL_PASSIVO", retificadora, {{"Linha_01", 20.0}});
        anterior.Bem(retificadora, "Apartamento", 100, 150);
        if (comEspecial) {
            const qint64 especial = anterior.Declaracao(
                "Especial Ltda", {{"In_Situacao_Declaracao", QStringLiteral("1")}, {"Da_Periodo_Final", QStringLiteral("3006")}});
            anterior.Saldo("PJ_BALANCO_PATRIMONIAL_ATIVO", especial, {{"Linha_01", 300.0}});
        }
        // Closed before its files are read, so that the contents compared at the end are complete
        // on disk and the commit has to open the database itself.
        anterior.Fecha();
        const auto arquivosAntes = anterior.Conteudo();
        Nova_Declaracao = Registro();
        // This optional sheet is the one of assets abroad; ticking it decides between questions
        // 000173 and 000174.
        if (ativoExterior)
            Nova_Declaracao.In_Fichas_Opcionais[7] = u'1';
        for (int r : respostas)
            mensagens->responde(r);

        const Desfecho desfecho = Grava_Nova_Declaracao::Confirma_Nova_Declaracao();

        QCOMPARE(Codigos(*mensagens), perguntas);
        QCOMPARE(mensagens->pedidos.first().estilo, 67);
        QVERIFY(mensagens->pedidos.first().texto.contains(QStringLiteral("na pasta ") + anterior.pasta));
        // Style 68 has Yes and No but no Cancel: only the first question can stop the commit, and
        // the later ones merely choose what is copied.
        for (qsizetype i = 1; i < mensagens->pedidos.size(); ++i)
            QCOMPARE(mensagens->pedidos[i].estilo, 68);
        // The connection to last year's database has to be gone whatever was answered, Cancel
        // included.
        QVERIFY(!QSqlDatabase::contains(RecupDadCad_KOVA::NomeConexao));
        // Last year's files are only read: their contents must be the same before and after.
        QCOMPARE(anterior.Conteudo(), arquivosAntes);
        if (nome == u"-") {
            QCOMPARE(desfecho, Desfecho::Permanece);
            QCOMPARE(Teste::Conta("SELECT count(*) FROM DECLARACAO"), 0);
            return;
        }
        QCOMPARE(desfecho, Desfecho::Criada);
        const int chave = Nova_Declaracao.In_Declaracao;
        QCOMPARE(Teste::Linha_Declaracao(chave).value("No_Nome_Empresarial").toString(), nome);
        // The opening balance is read from column 1 of quarter 4. The table name goes in by text
        // replacement because SQL cannot bind a table name; the key is bound.
        const QString abertura = QStringLiteral("SELECT Linha_01 FROM %1 WHERE In_Declaracao = ? AND In_Trimestre = 4 "
                                                "AND In_Coluna = 1");
        QCOMPARE(Teste::Valor(abertura.arg("PJ_BALANCO_PATRIMONIAL_ATIVO"), {chave}).toDouble(), ativo);
        QCOMPARE(Teste::Valor(abertura.arg("PJ_BALANCO_PATRIMONIAL_PASSIVO"), {chave}).toDouble(), passivo);
        QStringList copiados;
        QSqlQuery q = Teste::Consulta("SELECT No_Descricao, Va_AnoAnterior, Va_AnoCalendario FROM PJ_BENS_EXTERIOR "
                                      "WHERE In_Declaracao = ?",
                                      {chave});
        while (q.next()) {
            // Only the previous-year value comes along; this year's value starts at zero.
            QCOMPARE(q.value(2).toDouble(), 0.0);
            copiados << q.value(0).toString() + u' ' + q.value(1).toString();
        }
        QCOMPARE(copiados, bens);
    }

    void goes_on_without_questions_when_last_year_has_nothing_data()
    {
        QTest::addColumn<bool>("banco");
        QTest::newRow("no last year's database") << false;
        QTest::newRow("CNPJ not in last year's database") << true;
    }

    void goes_on_without_questions_when_last_year_has_nothing()
    {
        // Without the database the folder holds nothing to open; with it, the only declaration
        // belongs to another CNPJ. Both must end the same way, without a question and with the
        // declaration created.
        QFETCH(bool, banco);
        Ano_Anterior_Teste::Banco_Anterior anterior(programa->pasta());
        if (banco) {
            QVERIFY(anterior.Cria());
            anterior.Declaracao("Outra Ltda", {{"Nu_CNPJ", QStringLiteral("99888777000166")}});
            anterior.Fecha();
        }
        const auto arquivosAntes = anterior.Conteudo();
        Nova_Declaracao = Registro();

        QCOMPARE(Grava_Nova_Declaracao::Confirma_Nova_Declaracao(), Desfecho::Criada);

        QVERIFY(mensagens->pedidos.isEmpty());
        QCOMPARE(Teste::Conta("SELECT count(*) FROM DECLARACAO"), 1);
        QVERIFY(!QSqlDatabase::contains(RecupDadCad_KOVA::NomeConexao));
        QCOMPARE(anterior.Conteudo(), arquivosAntes);
    }

    // While the commit asks about last year's balance the new declaration is
    // not yet stored for anyone else to see.
    void a_declaration_being_committed_is_not_seen()
    {
        Ano_Anterior_Teste::Banco_Anterior anterior(programa->pasta());
        QVERIFY(anterior.Cria());
        const qint64 chave = anterior.Declaracao("Original Ltda");
        anterior.Saldo("PJ_BALANCO_PATRIMONIAL_ATIVO", chave, {{"Linha_01", 100.0}});
        anterior.Fecha();
        Nova_Declaracao = Registro();
        // Stays at -1 if the question never comes or the second connection cannot read. The final
        // comparison with 0 then fails instead of passing for the wrong reason.
        int vistas = -1;
        const auto anteriorResponder = MessageService::setResponder([&](const MessageService::Pedido &p) {
            if (Codigo(p.texto) == u"000174") {
                // A second connection sees only what has been committed, so counting from here, in
                // the middle of the questions, tells whether the new row has become visible too
                // early.
                QSqlDatabase outra = QSqlDatabase::addDatabase("QSQLITE", "leitor");
                outra.setDatabaseName(programa->banco());
                if (outra.open()) {
                    QSqlQuery q(outra);
                    if (q.exec("SELECT count(*) FROM DECLARACAO") && q.next())
                        vistas = q.value(0).toInt();
                }
            }
            // Yes to all: the registration question has to be passed before the balance question,
            // where the count is made, comes up.
            return MessageService::vbYes;
        });
        const Desfecho desfecho = Grava_Nova_Declaracao::Confirma_Nova_Declaracao();
        // The lambda refers to local variables, so the earlier responder is put back before the
        // first check that could leave the function.
        MessageService::setResponder(anteriorResponder);
        // Qt wants no live connection or query object when a connection is removed; both were
        // local to the block above and are gone by now.
        QSqlDatabase::removeDatabase("leitor");

        QCOMPARE(desfecho, Desfecho::Criada);
        QCOMPARE(vistas, 0);
        QCOMPARE(Teste::Conta("SELECT count(*) FROM DECLARACAO"), 1);
    }

    // -- Failures --

    // A commit that fails at any step leaves nothing of the new declaration,
    // puts back what it changed, reports the failure and keeps the dialog open.
    void a_failing_commit_leaves_no_row_data()
    {
        // Each case makes a different step fail through a trigger. RAISE(ABORT) undoes only the
        // statement that hit it, so the rows written by earlier steps disappear only if the commit
        // rolls back its own transaction.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("gatilho");
        QTest::newRow("brand-new, at its sheet rows")
            << "nova" << "CREATE TRIGGER falha BEFORE INSERT ON GRUPO_INFO BEGIN SELECT RAISE(ABORT, 'falha forçada'); END";
        QTest::newRow("brand-new, at last year's assets abroad")
            << "ano anterior"
            << "CREATE TRIGGER falha BEFORE INSERT ON PJ_BENS_EXTERIOR BEGIN SELECT RAISE(ABORT, 'falha forçada'); END";
        QTest::newRow("other situation, at the representative's copy")
            << "outra situacao"
            << "CREATE TRIGGER falha BEFORE UPDATE ON REPRESENTANTE_RESPONSAVEL BEGIN SELECT RAISE(ABORT, 'falha forçada'); END";
        QTest::newRow("alteration, in the rebuild")
            << "alteracao"
            << "CREATE TRIGGER falha BEFORE INSERT ON PJ_BALANCO_PATRIMONIAL_ATIVO "
               "BEGIN SELECT RAISE(ABORT, 'falha forçada'); END";
    }

    void a_failing_commit_leaves_no_row()
    {
        QFETCH(QString, caso);
        QFETCH(QString, gatilho);
        // Held outside the branch so that last year's database object lives until the end of the
        // test.
        std::unique_ptr<Ano_Anterior_Teste::Banco_Anterior> anterior;
        Nova_Declaracao = Registro();
        if (caso == u"ano anterior") {
            anterior = std::make_unique<Ano_Anterior_Teste::Banco_Anterior>(programa->pasta());
            QVERIFY(anterior->Cria());
            const qint64 chave = anterior->Declaracao("Original Ltda");
            anterior->Saldo("PJ_BALANCO_PATRIMONIAL_ATIVO", chave, {{"Linha_01", 100.0}});
            anterior->Bem(chave, "Casa", 1, 2);
            anterior->Fecha();
            Nova_Declaracao.In_Fichas_Opcionais[7] = u'1';
            // One Yes for the registration and one for the balance with the assets abroad: without
            // the second, the table with the trigger would never be written.
            mensagens->responde(MessageService::vbYes);
            mensagens->responde(MessageService::vbYes);
        } else if (caso == u"outra situacao") {
            Teste::Cria(Especial());
            // Set again after Cria, so that the record to commit does not depend on what creating
            // the stored declaration left in the global.
            Nova_Declaracao = Registro();
            mensagens->responde(MessageService::vbYes);
        } else if (caso == u"alteracao") {
            Teste::Cria(Registro());
            Nova_Declaracao = Registro();
            Nova_Declaracao.In_IPI = QStringLiteral("1");
            respostaResumo = QStringLiteral("4");
        }
        const tpDeclaracao aberta = Declaracao_Corrente;
        const QStringList antes = Teste::Todas_As_Linhas();
        // Comes last in the set-up. Created any earlier, the trigger could stop the stored
        // declaration from being made and not the commit.
        falha_sql(gatilho);

        QCOMPARE(Grava_Nova_Declaracao::Confirma_Nova_Declaracao(), Desfecho::Permanece);

        QCOMPARE(Teste::Todas_As_Linhas(), antes);
        QCOMPARE(VarPublica::Nova_Declaracao_Criada, short(0));
        QCOMPARE(Declaracao_Corrente.In_Declaracao, aberta.In_Declaracao);
        // The key goes back to 0, so that pressing Ok again starts from a record that has not been
        // stored.
        QCOMPARE(Nova_Declaracao.In_Declaracao, 0);
        QVERIFY(!QSqlDatabase::contains(RecupDadCad_KOVA::NomeConexao));
        QVERIFY(recalculos.isEmpty());
        // The last message, because the questions answered before the failure are in the list as
        // well. It carries the trigger's own text, which shows that the failure is the forced one.
        QVERIFY2(!mensagens->pedidos.isEmpty() && mensagens->pedidos.last().texto.contains("falha forçada"),
                 qPrintable(mensagens->textos().join(" | ")));
        // No transaction may stay open, or later writes would silently depend on it.
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }

    // A recalculation that fails at one of its sheets, inside a commit, takes
    // the whole commit back: the stored declaration and every row as before,
    // one message, no new row. The failure is forced where the pass writes, at
    // the first, a middle and the last table it writes, as a dry run inside a
    // transaction that is then undone finds them.
    void a_failing_recalculation_rolls_the_commit_back_data()
    {
        QTest::addColumn<QString>("nova");
        QTest::addColumn<short>("classe");
        QTest::addColumn<QString>("onde");
        // Three places for three kinds of commit give nine rows. The kinds differ in the pass they
        // ask for and in whether the stored declaration stays.
        for (const char *onde : {"primeira", "meio", "ultima"}) {
            QTest::addRow("rectifying, equal answers (transports only), %s", onde)
                << "retificadora" << short(2) << onde;
            QTest::addRow("new beside the stored one, every sheet, %s", onde)
                << "retificadora com recibo" << short(3) << onde;
            QTest::addRow("alteration, %s", onde) << "outra resposta" << short(7) << onde;
        }
    }

    void a_failing_recalculation_rolls_the_commit_back()
    {
        QFETCH(QString, nova);
        QFETCH(short, classe);
        QFETCH(QString, onde);
        // The other tests only record the recalculation; this one runs the real pass, so the
        // symbols and masks are loaded first.
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        // The triggers below watch the tables only while the pass runs.
        falha_sql("CREATE TEMP TABLE fase (recalculo INTEGER)");
        // A single row used as a switch: 0 outside the recalculation, 1 during it.
        falha_sql("INSERT INTO fase VALUES (0)");
        // The integer primary key grows with each insert, so n keeps the order in which the tables
        // were written.
        falha_sql("CREATE TEMP TABLE passos (n INTEGER PRIMARY KEY, tabela TEXT)");
        // Raises the switch around the real pass. When the pass fails, the second UPDATE is not
        // reached, but temporary tables take part in the transaction too, and the rollback returns
        // the switch to 0.
        Recalculo_Declaracao::Recalcula_Todas_Fichas = [](short modo) {
            Teste::Consulta("UPDATE temp.fase SET recalculo = 1");
            Calculo_Generico::Recalcula_Todas_Fichas(modo);
            Teste::Consulta("UPDATE temp.fase SET recalculo = 0");
        };
        const QString quando = QStringLiteral("(SELECT recalculo FROM temp.fase) = 1");
        QStringList tabelas = Banco::Lista_Tabelas_Declaracao();
        // DECLARACAO is left out of the watch, so it can never be picked as the table that fails.
        tabelas.removeOne("DECLARACAO");
        // Temporary triggers belong to the connection, so the program's own schema is unchanged.
        // Two are made per table, since the pass may insert or update.
        for (const QString &tabela : tabelas)
            for (const char *acao : {"INSERT", "UPDATE"})
                falha_sql(QStringLiteral("CREATE TEMP TRIGGER \"passo_%1_%2\" AFTER %2 ON main.\"%1\" WHEN %3 "
                                         "BEGIN INSERT INTO passos (tabela) VALUES ('%1'); END")
                              .arg(tabela, QLatin1String(acao), quando));

        const int armazenada = Teste::Cria(Registro());
        tpNovaDeclaracao registro = Registro();
        registro.In_Retificadora = nova.contains(u"retificadora") ? QStringLiteral("1") : QStringLiteral("0");
        if (nova.contains(u"recibo"))
            registro.Nu_RecDecRetificada = QStringLiteral("123456789012");
        if (nova == u"outra resposta")
            registro.In_IPI = QStringLiteral("1");
        respostaResumo = QStringLiteral("4");

        // Declared outside the block because the rollback at its end also empties passos: the
        // names have to be copied out before that.
        QStringList escritas;
        {
            // Never committed, so leaving the block undoes the dry run, including the declaration
            // that it created.
            TransactionScope ensaio(Banco::db());
            Nova_Declaracao = registro;
            QVERIFY(Grava_Nova_Declaracao::Valida_Nova_Declaracao());
            QCOMPARE(Grava_Nova_Declaracao::Grava_Nova_Declaracao(), Desfecho::Criada);
            // One line per table, ordered by its first write. Tables written in the order A, B, A,
            // C give A, B, C.
            QSqlQuery q = Teste::Consulta("SELECT tabela FROM passos GROUP BY tabela ORDER BY min(n)");
            while (q.next())
                escritas << q.value(0).toString();
        }
        QVERIFY2(!escritas.isEmpty(), qPrintable(mensagens->textos().join(" | ")));
        // The dry run has to be silent, because the check at the end counts exactly one message
        // for the whole test.
        QVERIFY(mensagens->pedidos.isEmpty());
        // With five tables written the middle one is at index 2. With a single table all three
        // choices fall on it, which is still a valid case.
        const QString alvo = onde == u"primeira" ? escritas.first()
            : onde == u"ultima"                  ? escritas.last()
                                                 : escritas.at(escritas.size() / 2);
        // The condition matters here: the commit writes sheet rows before the recalculation as
        // well, and a trigger without it would fail there and test the wrong step.
        for (const char *acao : {"INSERT", "UPDATE"})
            falha_sql(QStringLiteral("CREATE TEMP TRIGGER \"falha_%1\" BEFORE %1 ON main.\"%2\" WHEN %3 "
                                     "BEGIN SELECT RAISE(ABORT, 'falha forçada'); END")
                          .arg(QLatin1String(acao), alvo, quando));

        // The rollback restores the database but not the globals, which still describe the
        // declaration of the dry run. The stored one is made current again and the flag cleared
        // before the real attempt.
        Registro_Declaracao::Torna_Corrente(armazenada);
        VarPublica::Nova_Declaracao_Criada = 0;
        const tpDeclaracao aberta = Declaracao_Corrente;
        const QStringList antes = Teste::Todas_As_Linhas();
        Nova_Declaracao = registro;
        QVERIFY(Grava_Nova_Declaracao::Valida_Nova_Declaracao());
        QCOMPARE(Grava_Nova_Declaracao::Classifica_Nova_Declaracao().Classe, classe);
        QCOMPARE(Grava_Nova_Declaracao::Grava_Nova_Declaracao(), Desfecho::Permanece);

        QCOMPARE(Teste::Todas_As_Linhas(), antes);
        QCOMPARE(Teste::Linha_Declaracao(armazenada).value("In_Operacao").toInt(), 0);
        QCOMPARE(VarPublica::Nova_Declaracao_Criada, short(0));
        QCOMPARE(Declaracao_Corrente.In_Declaracao, aberta.In_Declaracao);
        QCOMPARE(Nova_Declaracao.In_Declaracao, 0);
        // Exactly one message: the failure is reported once, not by the recalculation and then
        // again by the commit. The tables written are printed to help find the step.
        QVERIFY2(mensagens->pedidos.size() == 1 && mensagens->pedidos.first().texto.contains("falha forçada"),
                 qPrintable(escritas.join(u' ') + " | " + mensagens->textos().join(" | ")));
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }
};

// No graphical application is started: the summary dialog and the messages are answered by code,
// so these tests run without a display.
QTEST_GUILESS_MAIN(tst_Grava_Nova)
#include "tst_Grava_Nova.moc"
