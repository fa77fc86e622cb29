/*
 * Drives the new-declaration dialog with simulated keys and clicks, then compares three things:
 * the widgets, the record User_Types_Public::Nova_Declaracao that the dialog writes as answers are
 * given, and the codes of the messages shown. The record, the two years in VarPublica and the hook
 * Valida_Nova_Declaracao are global, so init() sets the years and clears the hook before a test,
 * and opening the dialog resets the answers in the record. A test that cares about messages makes
 * its ScriptedResponder before its Dialogo, waits until the dialog is active, and then answers in
 * the order the dialog needs: situation, CNPJ and period start, form of taxation, and what that
 * form asks. Messages are compared by code, which Codigos() works out from the texts.
 */
#include "Nova_Teste.h"
#include "Pedidos_Ajuda.h"
#include "TestSupport.h"
#include "declaration/frmNova.h"
#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

using Nova_Teste::CNPJ_Valido;

// Hands out the global record itself, not a copy. A reference kept by a test therefore follows
// later answers; a test that needs the state of one moment has to copy it, as
// ok_fills_the_record_and_hands_it_on does.
tpNovaDeclaracao &Nova()
{
    return User_Types_Public::Nova_Declaracao;
}

// The codes of the messages shown, read back from their texts.
// The code of each message shown: the one whose text, up to its first
// placeholder and with its line breaks, begins the text shown; the longest
// such beginning, since messages of other sheets share first sentences
// ("CNPJ inválido.").
QStringList Codigos(const ScriptedResponder &respostas)
{
    // Key: message code. Value: the fixed opening of its text, used below as a prefix.
    QHash<QString, QString> inicioPorCodigo;
    QSqlQuery q(Banco::db());
    q.exec(QStringLiteral("SELECT CO_MENSAGEM, No_Mensagem FROM CB_MENSAGENS"));
    // The order of the two steps matters. "##" stands for a line break and a single "#" begins a
    // placeholder, so the breaks are replaced first: "A##B #1" becomes "A", a line break and "B ".
    // Cut at the first "#" before that, it would shrink to "A" and match far too much.
    while (q.next())
        inicioPorCodigo.insert(q.value(0).toString(), q.value(1)
                                                          .toString()
                                                          .replace(QStringLiteral("##"), QStringLiteral("\n"))
                                                          .section(u'#', 0, 0));
    QStringList codigos;
    // One code comes out for each text, in the order shown, so an index into respostas.textos() is
    // also an index into this list. The tests that call mid(antes) rely on that.
    for (const QString &texto : respostas.textos()) {
        // A text that fits no stored message stays in the list as "?", so an unexpected message
        // makes a comparison fail instead of disappearing from it.
        QString achado = QStringLiteral("?");
        // Starting from 0 with a strict comparison shuts out messages whose text begins with a
        // placeholder: their opening is empty and would otherwise be a prefix of anything.
        qsizetype melhor = 0;
        // The openings built above break lines with a bare line feed, so the text shown is brought
        // to the same form before the prefix test.
        const QString mostrado = QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (auto it = inicioPorCodigo.cbegin(); it != inicioPorCodigo.cend(); ++it)
            if (it.value().size() > melhor && mostrado.startsWith(it.value())) {
                achado = it.key();
                melhor = it.value().size();
            }
        codigos << achado;
    }
    return codigos;
}

// A receipt number with its two check digits right.
QString Recibo_Valido()
{
    // Ten digits, then one check digit over those ten, then a second over the eleven that result.
    // The second call must come after the first digit is appended, because that digit is part of
    // its input. The result has twelve digits.
    QString recibo = QStringLiteral("1234567890");
    recibo += Criticas::Calcula_Digito_Modulo11(recibo, 11, 9);
    recibo += Criticas::Calcula_Digito_Modulo11(recibo, 12, 9);
    return recibo;
}

// The dialog shown and active, as the main window shows it.
struct Dialogo
{
    // Held by value, so the dialog is destroyed when the test function ends, even if a failed
    // check ends it early. That comes before cleanup() discards the temporary program it works on.
    frmNova f;

    Dialogo()
    {
        // Shown first, since a hidden window cannot be activated. Activation matters because
        // QApplication::focusWidget() is null while no window of the program is active, and these
        // tests follow the focus closely.
        f.show();
        QApplication::setActiveWindow(&f);
    }

    // Returns the outcome instead of asserting: QVERIFY leaves only the function it stands in, so
    // the test itself has to wrap this call for a timeout to stop it.
    bool ativo() { return QTest::qWaitForWindowActive(&f, Espera_Maxima_ms); }

    void digita(CampoMascara *campo, const QString &texto) { Nova_Teste::Digita(campo, texto); }
    void sai(QWidget *campo) { Nova_Teste::Sai(campo); }
    void clica(QAbstractButton *botao) { Nova_Teste::Clica(botao); }
    void escolhe(ListaCodigos *lista, const QString &codigo) { Nova_Teste::Escolhe(lista, codigo); }

    // The CNPJ ("cnpj"), or the period's start ("inicio"), which a valid CNPJ
    // typed first lets the user reach.
    CampoMascara *cnpjOuInicio(const QString &campo)
    {
        // Any name but "cnpj" means the period's start, so a misspelt row would silently test that
        // field.
        if (campo == u"cnpj")
            return f.mskCNPJ;
        // A valid CNPJ gives no message when it is left, so callers can count messages from zero
        // after this.
        digita(f.mskCNPJ, CNPJ_Valido);
        sai(f.mskCNPJ);
        return f.TDBMPerInicial;
    }

    // The start is day and month, without a year. The default, 1 January, is silent, while a later
    // start brings the notice 000050; tests that open with another date have to allow for that
    // message in their counts.
    void abre_periodo(const QString &inicio = QStringLiteral("0101")) { Nova_Teste::Abre_Periodo(f, inicio); }
    // The period opened and a presumed-profit declaration answered: Ok is on.
    void presumido_pronto()
    {
        // The form has to come before the other two answers, because choosing it is what opens the
        // qualification list and the 15 % question. The three together are the complete first row
        // of ok_rule_data.
        abre_periodo();
        escolhe(f.cboFormaTributacao, QStringLiteral("2"));
        escolhe(f.cboQualificacao, QStringLiteral("1"));
        clica(f.optPJSujeitaAliquota15[2]);
    }
    void situacao_especial(const QString &evento, const QString &data)
    {
        Nova_Teste::Situacao_Especial(f, evento, data);
    }
};

// Asks whether the widget would show within its window, so a widget inside a hidden panel counts
// as not visible even if it was never hidden itself. Unlike isVisible(), the answer does not
// depend on the window being shown.
bool Visivel(const QWidget *w)
{
    return w->isVisibleTo(w->window());
}

}

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and its namesake
// then runs once for each row, with init() and cleanup() around each run, so no row sees the
// program or the dialog of the row before.
class tst_frmNova : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

private slots:
    // Makes a new temporary program and fixes the years that the expected dates are built on: a
    // normal declaration ends on 31/12/2010, and an event on 30/06 falls in 2011. A test that
    // wants another year must set it before it makes the dialog, as
    // event_year_is_the_exercise_year does.
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Modo_Edicao = QStringLiteral("Menu");
        frmNova::Valida_Nova_Declaracao = nullptr;
    }

    // Clears the hook here as well as in the tests, because a failed check returns before a test's
    // own reset. The hooks set in this class capture local variables by reference, and those are
    // gone once the test has returned.
    void cleanup()
    {
        frmNova::Valida_Nova_Declaracao = nullptr;
        programa.reset();
    }

    // The record is filled with answers before the dialog opens, so that a dialog which merely
    // left the fields alone would fail. After that come the collapsed layout, the labels for the
    // calendar year and the starting focus.
    void opens_collapsed_with_every_answer_reset()
    {
        // What an earlier use left in the record does not survive.
        Nova().Nu_CNPJ = CNPJ_Valido;
        Nova().In_Forma_Tributacao = QStringLiteral("8");
        Nova().In_Fichas_Opcionais.Preenche(u'1');
        Nova().In_Trimestres_Apuracao_IR_CSLL.Define(QStringLiteral("2333"));
        // The one value set here that opening the dialog must leave as it is; the last check of
        // the test expects 41 again.
        Nova().In_Declaracao = 41;

        Dialogo d;
        QVERIFY(d.ativo());
        QCOMPARE(d.f.height(), frmNova::Altura_Recolhida);
        QVERIFY(!Visivel(d.f.picDados));
        QCOMPARE(d.f.picBotoes->y(), frmNova::Topo_Botoes_Recolhido);
        QVERIFY(d.f.optSituacaoDeclaracao[0]->isChecked());
        // Option 0 carries the calendar year and is the normal declaration. Option 1 carries the
        // exercise year and is the special situation, whose panel PicSitEsp[0] stays hidden until
        // it is chosen.
        QCOMPARE(d.f.optSituacaoDeclaracao[0]->text(), QString("2010"));
        QCOMPARE(d.f.optSituacaoDeclaracao[1]->text(), QString("2011"));
        QVERIFY(!Visivel(d.f.PicSitEsp[0]));
        QVERIFY(!d.f.fraRetificadora->isEnabled());
        QVERIFY(!d.f.cmdOK->isEnabled());
        QCOMPARE(d.f.lblPerFinal->text(), QString("31/12/2010"));
        QCOMPARE(d.f.lblA->text(), QString("/2010  a"));
        QCOMPARE(d.f.focusWidget(), d.f.mskCNPJ);

        const tpNovaDeclaracao &r = Nova();
        // The fields for typed values are trimmed before comparing, so blanks and nothing both
        // count as empty. The coded answers have no blank state: unanswered is a zero, in the full
        // width of the field.
        QCOMPARE(r.Nu_CNPJ.trimmed(), QString());
        QCOMPARE(r.Nu_RecDecRetificada.trimmed(), QString());
        for (const QString *campo : {&r.In_Situacao_Declaracao, &r.In_Retificadora, &r.In_Refis, &r.In_Paes,
                                     &r.In_Forma_Tributacao, &r.In_Tipo_Tributacao, &r.In_Forma_Apuracao,
                                     &r.In_Qualificacao_PJ, &r.In_Evento, &r.In_Desenquadramento,
                                     &r.In_PJ_Sujeita_Aliquota_CSLL_15, &r.In_IPI, &r.In_AtivRural})
            QCOMPARE(*campo, QString("0"));
        QCOMPARE(r.In_Fichas_Opcionais.Texto(), QString("000000000"));
        QCOMPARE(r.In_Tipo_Entidade_Imunes_Isentas, QString("00"));
        QCOMPARE(r.Da_Periodo_Inicial.trimmed(), QString());
        // The period's end is never empty: without an event it is 31 December, held as day and
        // month. The event and desenquadramento dates below carry their year too, and eight zeros
        // mean that there is none.
        QCOMPARE(r.Da_Periodo_Final, QString("3112"));
        QCOMPARE(r.Da_Evento, QString("00000000"));
        QCOMPARE(r.Da_Desenquadramento, QString("00000000"));
        QCOMPARE(r.In_Trimestres_Apuracao_IR_CSLL.Texto(), QString("0000"));
        QCOMPARE(r.In_Declaracao, 41);
    }

    // A field emptied by a refusal takes what is typed next from its first
    // place, without a click or Home.
    void a_refused_field_takes_the_correction_typed_at_once_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("recusado");
        QTest::addColumn<QString>("corrigido");
        QTest::addColumn<QString>("destino");
        // This number differs from CNPJ_Valido in its last check digit alone, 82 in place of 81,
        // so the refusal can come from nothing but the check.
        QTest::newRow("CNPJ, Tab") << "cnpj" << "11222333000182" << CNPJ_Valido << "tab";
        QTest::newRow("CNPJ, click on a box") << "cnpj" << "11222333000182" << CNPJ_Valido << "caixa";
        // No destination is given because the fourth digit completes the date and the refusal
        // comes during typing; the test must not leave the field.
        QTest::newRow("period start 31/02, refused as it is typed") << "inicio" << "3102" << "0103" << "";
    }

    void a_refused_field_takes_the_correction_typed_at_once()
    {
        QFETCH(QString, campo);
        QFETCH(QString, recusado);
        QFETCH(QString, corrigido);
        QFETCH(QString, destino);
        ScriptedResponder respostas;
        // The message box takes the window's activation while it is up.
        MessageService::Responder roteiro = MessageService::setResponder(nullptr);
        // Wraps the script's own responder, which the call before took out: the window loses its
        // activation first, then the script records the message and answers as usual. Without the
        // loss of activation the focus would never leave the field, and the hard part of the case
        // would go untested.
        MessageService::setResponder([&roteiro](const MessageService::Pedido &p) {
            QApplication::setActiveWindow(nullptr);
            return roteiro(p);
        });
        Dialogo d;
        QVERIFY(d.ativo());
        CampoMascara *c = d.cnpjOuInicio(campo);
        d.digita(c, recusado);
        if (destino == u"tab")
            d.sai(c);
        else if (destino == u"caixa")
            d.clica(d.f.chkRetificadora);
        QCOMPARE(respostas.pedidos.size(), 1);
        // Nothing real is there to give the activation back, so it is done by hand. Only then can
        // QApplication::focusWidget() tell whether the refusal left the focus in the field.
        QApplication::setActiveWindow(&d.f);
        QVERIFY(d.ativo());
        QCOMPARE(QApplication::focusWidget(), c);

        respostas.responde(MessageService::vbOK);
        // Bare key strokes on purpose, not digita(): nothing between the refusal and the first
        // digit may place the caret for the field.
        QTest::keyClicks(c, corrigido);
        QCOMPARE(c->valor(), corrigido);
        d.sai(c);
        // For the CNPJ the one message is the refusal itself. For the period start the correction,
        // 1 March, is accepted but adds its notice, which makes two.
        QCOMPARE(respostas.pedidos.size(), campo == u"inicio" ? 2 : 1);   // 000050: a start other than 1 January
        if (campo == u"cnpj")
            QCOMPARE(Nova().Nu_CNPJ.trimmed(), corrigido);
        else
            QCOMPARE(Nova().Da_Periodo_Inicial, corrigido);
    }

    // A blank typed among the digits of the CNPJ or the period's start, as
    // the number is read out in groups, is refused: each digit typed after it
    // takes the next place, and the value kept is the digits typed.
    void a_blank_typed_among_the_digits_is_refused_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("valor");
        // Eighteen characters are typed and fourteen are kept. If a blank took a place, the digits
        // after it would shift and the value would no longer equal CNPJ_Valido.
        QTest::newRow("CNPJ") << "cnpj" << "11 222 333 0001 81" << CNPJ_Valido;
        QTest::newRow("period start") << "inicio" << "01 01" << "0101";
    }

    void a_blank_typed_among_the_digits_is_refused()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, valor);
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        CampoMascara *c = d.cnpjOuInicio(campo);
        d.digita(c, digitado);
        QCOMPARE(c->valor(), valor);
        d.sai(c);
        // No message on leaving, and the value found in the record, show that the field accepted
        // what it held and did not just display it.
        QCOMPARE(Codigos(respostas), QStringList());
        QCOMPARE(campo == u"cnpj" ? Nova().Nu_CNPJ.trimmed() : Nova().Da_Periodo_Inicial, valor);
    }

    // Where the focus goes decides whether the CNPJ is checked, and a refused
    // CNPJ keeps the focus: the click that was taking it elsewhere is lost.
    void cnpj_is_checked_on_leaving_by_destination_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("fechado");
        QTest::addColumn<QString>("guardado");
        // The stored column is empty in the other rows: a refused CNPJ never reaches the record,
        // and neither does one abandoned through Cancelar.
        QTest::newRow("valid, Tab") << CNPJ_Valido << "tab" << QStringList{} << false << CNPJ_Valido;
        QTest::newRow("wrong digit, Tab") << "11222333000182" << "tab" << QStringList{"000010"} << false << "";
        QTest::newRow("too short, Tab") << "1122233300" << "tab" << QStringList{"000010"} << false << "";
        QTest::newRow("wrong digit, click on a box") << "11222333000182" << "caixa" << QStringList{"000010"} << false
                                                     << "";
        // The CNPJ is checked even on the way to Ajuda. The period start is not; see
        // leaving_the_period_start_for_ajuda_opens_help_only.
        QTest::newRow("wrong digit, Ajuda") << "11222333000182" << "ajuda" << QStringList{"000010"} << false << "";
        QTest::newRow("wrong digit, Cancelar") << "11222333000182" << "cancelar" << QStringList{} << true << "";
        QTest::newRow("empty, Tab") << "" << "tab" << QStringList{} << false << "";
    }

    void cnpj_is_checked_on_leaving_by_destination()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, destino);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, fechado);
        QFETCH(QString, guardado);
        ScriptedResponder respostas;
        PedidosAjuda ajuda;
        Dialogo d;
        QVERIFY(d.ativo());
        d.digita(d.f.mskCNPJ, cnpj);
        if (destino == u"tab")
            d.sai(d.f.mskCNPJ);
        else if (destino == u"caixa")
            d.clica(d.f.chkRetificadora);
        else if (destino == u"ajuda")
            d.clica(d.f.cmdAjuda);
        else
            d.clica(d.f.cmdCancelar);

        QCOMPARE(Codigos(respostas), mensagens);
        QCOMPARE(!d.f.isVisible(), fechado);
        QCOMPARE(Nova().Nu_CNPJ.trimmed(), guardado);
        // Once the dialog is closed there is no focus or field left to examine, so this row ends
        // here.
        if (fechado) {
            QCOMPARE(d.f.result(), int(QDialog::Rejected));
            return;
        }
        if (!mensagens.isEmpty()) {
            // Asks the dialog for its own focus widget, which it remembers even while the window
            // is not active.
            QCOMPARE(d.f.focusWidget(), d.f.mskCNPJ);
            QCOMPARE(d.f.mskCNPJ->valor(), QString());
            // In the row that clicks this box, the refusal must swallow the click: the box stays
            // unticked although the mouse went down on it.
            QVERIFY(!d.f.chkRetificadora->isChecked());
        }
    }

    // The CNPJ typed is the one that Tab refuses with 000010 in
    // cnpj_is_checked_on_leaving_by_destination, so the absence of a message shows that Escape
    // passes the check by.
    void escape_closes_as_cancelar_without_checking_the_field()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.digita(d.f.mskCNPJ, QStringLiteral("11222333000182"));
        QTest::keyClick(d.f.mskCNPJ, Qt::Key_Escape);
        QVERIFY(!d.f.isVisible());
        QCOMPARE(d.f.result(), int(QDialog::Rejected));
        QVERIFY(respostas.textos().isEmpty());
    }

    // The form of taxation's list opened by a click, Escape pressed in it as
    // the window system delivers it (the list closes on the key's shortcut
    // override, before its press is read), tapped or held: the list closes
    // and Nova stays, its CNPJ and period kept; a new Escape closes it.
    void escape_in_the_open_list_closes_the_list_only_data()
    {
        QTest::addColumn<bool>("segurado");
        QTest::newRow("tapped") << false;
        QTest::newRow("held") << true;
    }

    void escape_in_the_open_list_closes_the_list_only()
    {
        QFETCH(bool, segurado);
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo();
        QVERIFY(Abre_Lista_Com_Clique(d.f.cboFormaTributacao));
        FAZ(Escape_Na_Lista_Aberta(segurado));
        QVERIFY(!d.f.cboFormaTributacao->view()->isVisible());
        QVERIFY(d.f.isVisible());
        // The focus has to return to the list's own field; with the CNPJ and the start unchanged,
        // this shows that the dialog took no part in the first Escape, not even in the repeats of
        // a held key.
        QCOMPARE(QApplication::focusWidget(), d.f.cboFormaTributacao);
        QCOMPARE(d.f.mskCNPJ->valor(), CNPJ_Valido);
        QCOMPARE(d.f.TDBMPerInicial->valor(), QStringLiteral("0101"));
        QVERIFY(respostas.textos().isEmpty());
        // With no list open the key belongs to the dialog again, which closes as rejected.
        Tecla_Pela_Janela(&d.f, Qt::Key_Escape);
        QVERIFY(!d.f.isVisible());
        QCOMPARE(d.f.result(), int(QDialog::Rejected));
    }

    // The mouse going down on Cancelar puts back what the record holds, so no
    // refused text is left behind, before the click closes the dialog.
    void pressing_cancelar_restores_the_fields()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo();
        d.digita(d.f.mskCNPJ, QStringLiteral("99"));
        // Press and release are sent apart, because the state to check lies between them. The
        // record holds CNPJ_Valido from opening the period, and the "99" typed over it must be
        // gone while the button is still down.
        QTest::mousePress(d.f.cmdCancelar, Qt::LeftButton, Qt::NoModifier, d.f.cmdCancelar->rect().center());
        QCOMPARE(d.f.mskCNPJ->valor(), CNPJ_Valido);
        QVERIFY(respostas.textos().isEmpty());
        QTest::mouseRelease(d.f.cmdCancelar, Qt::LeftButton, Qt::NoModifier, d.f.cmdCancelar->rect().center());
        QVERIFY(!d.f.isVisible());
    }

    // Pasting and Enter must leave a masked field as it was, while Backspace still edits it.
    void masked_fields_drop_control_characters()
    {
        Dialogo d;
        QVERIFY(d.ativo());
        // With the clipboard holding four digits, a paste that got through would change the "01"
        // in the field and show up in the comparison below.
        QGuiApplication::clipboard()->setText(QStringLiteral("3112"));
        d.digita(d.f.TDBMPerInicial, QStringLiteral("01"));
        QTest::keyClick(d.f.TDBMPerInicial, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(d.f.TDBMPerInicial, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(d.f.TDBMPerInicial, Qt::Key_Return);
        QCOMPARE(d.f.TDBMPerInicial->valor(), QString("01"));
        QCOMPARE(d.f.focusWidget(), d.f.TDBMPerInicial);
        QVERIFY(d.f.isVisible());
        // Backspace is a control character as well but must keep working: "01" loses its last
        // digit and becomes "0".
        QTest::keyClick(d.f.TDBMPerInicial, Qt::Key_Backspace);
        QCOMPARE(d.f.TDBMPerInicial->valor(), QString("0"));
    }

    // Enter goes to the next control without answering the present one: the box is not ticked, the
    // list is not opened and the dialog is not accepted.
    void enter_moves_on_in_lists_and_check_boxes()
    {
        Dialogo d;
        QVERIFY(d.ativo());
        d.f.chkRefis->setFocus();
        QTest::keyClick(d.f.chkRefis, Qt::Key_Return);
        QCOMPARE(d.f.focusWidget(), d.f.chkPaes);
        QVERIFY(!d.f.chkRefis->isChecked());

        d.f.optSituacaoDeclaracao[0]->setFocus();
        // Qt reports the keypad's Enter as a key of its own, Key_Enter with the keypad modifier,
        // so handling Key_Return would not cover it.
        QTest::keyClick(d.f.optSituacaoDeclaracao[0], Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(d.f.focusWidget() != d.f.optSituacaoDeclaracao[0]);

        // The list of special situations sits in a panel that is hidden for option 0, and a hidden
        // widget cannot take the focus. F4, which opens a combo box by default, must do nothing
        // here.
        d.clica(d.f.optSituacaoDeclaracao[1]);
        d.f.cboSitEsp->setFocus();
        QTest::keyClick(d.f.cboSitEsp, Qt::Key_F4);
        QVERIFY(!d.f.cboSitEsp->view()->isVisible());
        QTest::keyClick(d.f.cboSitEsp, Qt::Key_Return);
        QVERIFY(d.f.focusWidget() != d.f.cboSitEsp);
        QVERIFY(d.f.isVisible());
    }

    // The arrows move between the options; the characters that share their
    // codes are plain characters.
    void arrows_move_between_check_boxes()
    {
        Dialogo d;
        QVERIFY(d.ativo());
        d.f.chkRefis->setFocus();
        QTest::keyClick(d.f.chkRefis, Qt::Key_Down);
        QCOMPARE(d.f.focusWidget(), d.f.chkPaes);
        QTest::keyClick(d.f.chkPaes, Qt::Key_Left);
        QCOMPARE(d.f.focusWidget(), d.f.chkRefis);
        // These characters have the codes 37 to 40, which as Windows key codes mean Left, Up,
        // Right and Down. They are sent as text with an unknown key, so code that took a character
        // for an arrow would move the focus or change the box.
        for (QChar c : QStringLiteral("%&'("))
            QTest::sendKeyEvent(QTest::Click, d.f.chkRefis, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(d.f.focusWidget(), d.f.chkRefis);
        QVERIFY(!d.f.chkRefis->isChecked());
    }

    void period_start_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("trimestres");
        // Two moments of refusal: four digits are judged as the last one is typed, while three
        // digits cannot be judged until the field is left.
        QTest::newRow("31 February, while typing") << "3102" << QStringList{"000030"} << false << "";
        QTest::newRow("incomplete, on leaving") << "011" << QStringList{"000030"} << false << "";
        QTest::newRow("1 January, silent") << "0101" << QStringList{} << true << "1111";
        // One flag per quarter: a period that starts on 1 April leaves out the first quarter,
        // hence 0111.
        QTest::newRow("1 April, notice once") << "0104" << QStringList{"000050"} << true << "0111";
    }

    // An accepted start is what unfolds the dialog: the data panel appears, the window grows and
    // the buttons move down. A refused one leaves both field and record empty and the dialog
    // collapsed.
    void period_start()
    {
        QFETCH(QString, inicio);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, aceito);
        QFETCH(QString, trimestres);
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.digita(d.f.TDBMPerInicial, inicio);
        // For 31 February the refusal has already come, so this leaves the field after the fact;
        // the single expected code shows that doing so does not repeat the message.
        d.sai(d.f.TDBMPerInicial);
        // A notice returns the focus to the field; leaving it again says nothing more.
        if (d.f.focusWidget() == d.f.TDBMPerInicial)
            d.sai(d.f.TDBMPerInicial);
        QCOMPARE(Codigos(respostas), mensagens);
        QCOMPARE(Visivel(d.f.picDados), aceito);
        QCOMPARE(d.f.height(), aceito ? frmNova::Altura_Expandida : frmNova::Altura_Recolhida);
        QCOMPARE(d.f.picBotoes->y(), aceito ? frmNova::Topo_Botoes_Expandido : frmNova::Topo_Botoes_Recolhido);
        QCOMPARE(Nova().Da_Periodo_Inicial.trimmed(), aceito ? inicio : QString());
        QCOMPARE(d.f.TDBMPerInicial->valor(), aceito ? inicio : QString());
        // The quarters are worked out from the period, so they are compared only when there is
        // one.
        if (aceito)
            QCOMPARE(Nova().In_Trimestres_Periodo.Texto(), trimestres);
    }

    void leaving_the_period_start_for_ajuda_opens_help_only()
    {
        ScriptedResponder respostas;
        PedidosAjuda ajuda;
        Dialogo d;
        QVERIFY(d.ativo());
        // An incomplete date, which Tab would refuse with 000030. Going to Ajuda skips that check:
        // no message appears, the help topic is asked for and the panel stays closed.
        d.digita(d.f.TDBMPerInicial, QStringLiteral("31"));
        d.clica(d.f.cmdAjuda);
        QVERIFY(respostas.textos().isEmpty());
        QVERIFY(!ajuda.topicos.isEmpty());
        QCOMPARE(ajuda.topicos.first(), frmNova::Contexto_Ajuda);
        QVERIFY(!Visivel(d.f.picDados));
    }

    void event_date_ends_the_period_and_bounds_its_start()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        // The event is typed as day and month and the dialog adds the exercise year, so "3006" is
        // stored as 30062011. The period then ends on that same day, and the label before the end
        // shows 2011 too.
        d.situacao_especial(QStringLiteral("1"), QStringLiteral("3006"));
        QVERIFY(respostas.textos().isEmpty());
        QCOMPARE(Nova().Da_Evento, QString("30062011"));
        QCOMPARE(Nova().In_Evento, QString("1"));
        QCOMPARE(d.f.lblPerFinal->text(), QString("30/06/2011"));
        QCOMPARE(Nova().Da_Periodo_Final, QString("3006"));
        QCOMPARE(d.f.lblA->text(), QString("/2011  a"));

        // 1 July lies after the end of the period, 30 June. The refusal comes with the fourth
        // digit, without leaving the field.
        d.digita(d.f.TDBMPerInicial, QStringLiteral("0107"));
        QCOMPARE(Codigos(respostas), QStringList{"000025"});
        QCOMPARE(d.f.TDBMPerInicial->valor(), QString());
        QCOMPARE(d.f.focusWidget(), d.f.TDBMPerInicial);
    }

    void event_date_before_the_period_start_is_refused()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.situacao_especial(QStringLiteral("2"), QStringLiteral("3009"));
        d.digita(d.f.TDBMPerInicial, QStringLiteral("0104"));
        d.sai(d.f.TDBMPerInicial);
        QCOMPARE(Codigos(respostas), QStringList{"000050"});
        // 15 March lies before the start, 1 April. Unlike a refused period start, which is
        // emptied, the event falls back to the date accepted before, 30/09.
        d.digita(d.f.TDBMDataEvento, QStringLiteral("1503"));
        QCOMPARE(Codigos(respostas), (QStringList{"000050", "000025"}));
        QCOMPARE(d.f.TDBMDataEvento->valor(), QString("3009"));
        QCOMPARE(d.f.focusWidget(), d.f.TDBMDataEvento);
        // Over "30/09" only the last digit makes a new date, 30 February.
        d.digita(d.f.TDBMDataEvento, QStringLiteral("3002"));
        QCOMPARE(Codigos(respostas).last(), QString("000020"));
        QCOMPARE(d.f.TDBMDataEvento->valor(), QString("3009"));
    }

    // The event lies in the exercise year of the build, whatever it is.
    void event_year_is_the_exercise_year()
    {
        VarPublica::Ano_Exercicio = QStringLiteral("2012");
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        // 29 February exists in 2012 but in neither 2010 nor 2011, so the date can pass only if
        // its year is read from Ano_Exercicio.
        d.situacao_especial(QStringLiteral("1"), QStringLiteral("2902"));
        QVERIFY(respostas.textos().isEmpty());
        QCOMPARE(Nova().Da_Evento, QString("29022012"));
        QCOMPARE(d.f.lblPerFinal->text(), QString("29/02/2012"));
    }

    void receipt_number_data()
    {
        QTest::addColumn<QString>("recibo");
        QTest::addColumn<bool>("aceito");
        QString errado = Recibo_Valido();
        // Raises the last check digit by one and turns 9 into 0, so it stays a digit and always
        // differs from the right one.
        errado[11] = errado[11] == u'9' ? u'0' : QChar(errado[11].unicode() + 1);
        QTest::newRow("valid") << Recibo_Valido() << true;
        QTest::newRow("wrong check digit") << errado << false;
        QTest::newRow("eleven digits") << Recibo_Valido().left(11) << false;
        // A weighted sum of zeros is zero, so check digits alone may not tell this number from a
        // good one; it needs a refusal of its own.
        QTest::newRow("twelve zeros") << "000000000000" << false;
    }

    // Ticking the box always brings the notice 000053, so an accepted number leaves one message
    // and a refused one leaves two, the second being 000055.
    void receipt_number()
    {
        QFETCH(QString, recibo);
        QFETCH(bool, aceito);
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.clica(d.f.chkRetificadora);
        QCOMPARE(Codigos(respostas), QStringList{"000053"});
        QVERIFY(d.f.fraRetificadora->isEnabled());
        QCOMPARE(d.f.focusWidget(), d.f.TDBMNu_Retificada);
        QCOMPARE(Nova().In_Retificadora, QString("1"));

        // Typed without a click, because ticking the box has already put the focus into this
        // field.
        QTest::keyClicks(d.f.TDBMNu_Retificada, recibo);
        d.sai(d.f.TDBMNu_Retificada);
        QCOMPARE(Codigos(respostas).size(), aceito ? 1 : 2);
        if (aceito) {
            QCOMPARE(Nova().Nu_RecDecRetificada, recibo);
            return;
        }
        QCOMPARE(Codigos(respostas).last(), QString("000055"));
        QCOMPARE(Nova().Nu_RecDecRetificada.trimmed(), QString());
        QCOMPARE(d.f.TDBMNu_Retificada->valor(), QString());
        QCOMPARE(d.f.focusWidget(), d.f.TDBMNu_Retificada);

        // Unticking closes the frame and forgets the number.
        d.clica(d.f.chkRetificadora);
        QVERIFY(!d.f.fraRetificadora->isEnabled());
        QCOMPARE(Nova().In_Retificadora, QString("0"));
    }

    // The company leaves this regime on the day it joins Simples, so the period ends the day
    // before: an inclusion on 01/07 gives an end of 30/06 and the quarters 1100.
    void simples_inclusion_ends_the_period_the_day_before()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo();
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("1"));
        QVERIFY(Visivel(d.f.fraInclusaoSimples));
        d.clica(d.f.chkInclusaoSimples);
        QCOMPARE(d.f.focusWidget(), d.f.TDBMDataInclusaoSimples);
        QCOMPARE(d.f.lblAnoInclusaoSimples->text(), QString("/2010"));
        QTest::keyClicks(d.f.TDBMDataInclusaoSimples, QStringLiteral("0107"));
        QCOMPARE(Codigos(respostas), QStringList{"000230"});
        QCOMPARE(d.f.lblPerFinal->text(), QString("30/06/2010"));
        QCOMPARE(Nova().Da_Periodo_Final, QString("3006"));
        // The record has one pair of fields for both early endings: the Simples inclusion is kept
        // in the desenquadramento date and flag. In a normal declaration the year added is the
        // calendar year, 2010.
        QCOMPARE(Nova().Da_Desenquadramento, QString("01072010"));
        QCOMPARE(Nova().In_Desenquadramento, QString("1"));
        QCOMPARE(Nova().In_Trimestres_Periodo.Texto(), QString("1100"));
        // The notice came when the date was complete; leaving the field must not repeat it.
        d.sai(d.f.TDBMDataInclusaoSimples);
        QCOMPARE(Codigos(respostas).size(), 1);

        // Unticking gives the period its whole year back.
        d.clica(d.f.chkInclusaoSimples);
        QCOMPARE(d.f.lblPerFinal->text(), QString("31/12/2010"));
        QCOMPARE(Nova().Da_Periodo_Final, QString("3112"));
        QCOMPARE(Nova().Da_Desenquadramento, QString("00000000"));
        QCOMPARE(Nova().In_Desenquadramento, QString("0"));
    }

    void simples_inclusion_refused_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("inclusao");
        QTest::addColumn<QString>("mensagem");
        // The inclusion must lie after the start, since the period ends the day before it: on 1
        // April itself the period would end on 31 March, before it begins. Equal and earlier dates
        // have separate messages.
        QTest::newRow("on the period start") << "0104" << "0104" << "000225";
        QTest::newRow("before the period start") << "0104" << "1503" << "000220";
        QTest::newRow("no such day") << "0101" << "3104" << "000210";
    }

    void simples_inclusion_refused()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, inclusao);
        QFETCH(QString, mensagem);
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo(inicio);
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("2"));
        d.clica(d.f.chkInclusaoSimples);
        // A start on 1 April has already shown its notice, so the codes are compared from this
        // position on.
        const int antes = respostas.textos().size();
        QTest::keyClicks(d.f.TDBMDataInclusaoSimples, inclusao);
        QCOMPARE(Codigos(respostas).mid(antes), QStringList{mensagem});
        QCOMPARE(d.f.TDBMDataInclusaoSimples->valor(), QString());
        QCOMPARE(Nova().Da_Desenquadramento, QString("00000000"));
        // A refused inclusion must not shorten the period: its end stays at 31 December.
        QCOMPARE(Nova().Da_Periodo_Final, QString("3112"));
        QCOMPARE(d.f.focusWidget(), d.f.TDBMDataInclusaoSimples);
    }

    void desenquadramento_of_an_immune_entity()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        // The situation comes before the period, because switching the year empties the period
        // start and the answers that follow it.
        d.situacao_especial(QStringLiteral("1"), QStringLiteral("3006"));
        d.abre_periodo();
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("6"));
        d.escolhe(d.f.cboQualificacao, QStringLiteral("01"));
        QVERIFY(Visivel(d.f.PicSitEsp[1]));
        QCOMPARE(d.f.chkDesenquadramento->text(), QString("Desenquadramento em 2011"));
        const int antes = respostas.textos().size();
        d.clica(d.f.chkDesenquadramento);
        // In a special situation the notice is 000100;
        // desenquadramento_notice_in_a_normal_declaration gets 000070 for the same box.
        QCOMPARE(Codigos(respostas).mid(antes), QStringList{"000100"});
        QVERIFY(respostas.textos().last().contains(QStringLiteral("Imune do IRPJ")));
        QVERIFY(respostas.textos().last().contains(QStringLiteral("2011")));

        // 15 July is after the event of 30 June, which already ends the period, so it is refused
        // and the field emptied.
        d.digita(d.f.TDBMDataDesenquadramento, QStringLiteral("1507"));
        QCOMPARE(Codigos(respostas).last(), QString("000120"));
        QCOMPARE(d.f.TDBMDataDesenquadramento->valor(), QString());

        // The period ends on the desenquadramento day itself, 31/05, and not on the day before as
        // with a Simples inclusion.
        d.digita(d.f.TDBMDataDesenquadramento, QStringLiteral("3105"));
        d.sai(d.f.TDBMDataDesenquadramento);
        QCOMPARE(Codigos(respostas).last(), QString("000095"));
        QCOMPARE(d.f.lblPerFinal->text(), QString("31/05/2011"));
        QCOMPARE(Nova().Da_Desenquadramento, QString("31052011"));
        QCOMPARE(Nova().Da_Periodo_Final, QString("3105"));

        // Unticked, the period ends on the event again.
        d.clica(d.f.chkDesenquadramento);
        QCOMPARE(d.f.lblPerFinal->text(), QString("30/06/2011"));
        QCOMPARE(Nova().Da_Desenquadramento, QString("00000000"));
    }

    void desenquadramento_notice_in_a_normal_declaration()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo();
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("7"));
        d.clica(d.f.chkDesenquadramento);
        QCOMPARE(Codigos(respostas), QStringList{"000070"});
        // The notice names the kind of entity according to the form of taxation: "Isenta" for form
        // 7, where form 6 gives "Imune".
        QVERIFY(respostas.textos().last().contains(QStringLiteral("Isenta do IRPJ")));
        QCOMPARE(Nova().In_Desenquadramento, QString("1"));
    }

    // The dates that end the period early are checked against the period
    // start and the event, and the other way round.
    void dates_against_one_another_data()
    {
        QTest::addColumn<QString>("evento");     // special situation ending on that day; empty: normal
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("forma");      // 6: desenquadramento, 1: Simples inclusion
        QTest::addColumn<QString>("data");       // typed into the date of the form, then Tab
        QTest::addColumn<QString>("campo");      // then typed into: "evento", "inicio" or nothing
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");   // the last message
        // Rows without a second field end with the refusal of the date itself. The others have
        // that date accepted first and then type a conflicting one into the event or the period
        // start.
        QTest::newRow("desenquadramento, no such day") << "" << "0101" << "6" << "3102" << "" << "" << "000080";
        QTest::newRow("desenquadramento before the start") << "" << "0104" << "6" << "1503" << "" << "" << "000090";
        QTest::newRow("start after the desenquadramento") << "" << "0101" << "6" << "3105" << "inicio" << "0106"
                                                          << "000090";
        QTest::newRow("start after the Simples inclusion") << "" << "0101" << "1" << "0107" << "inicio" << "0108"
                                                           << "000220";
        // An inclusion on 1 July falls one day after an event on 30 June, so this limit is tested
        // right at its edge.
        QTest::newRow("Simples inclusion after the event") << "3006" << "0101" << "1" << "0107" << "" << ""
                                                           << "000121";
        QTest::newRow("event before the Simples inclusion") << "3009" << "0101" << "1" << "0107" << "evento" << "1506"
                                                            << "000028";
        QTest::newRow("event before the desenquadramento") << "3009" << "0101" << "6" << "3105" << "evento" << "1505"
                                                           << "000027";
    }

    // Runs in two stages. If the row names no second field, the date of the form must be refused
    // and emptied. Otherwise that date stands, and it is the event or the start typed after it
    // that must be refused, with its earlier value and the end of the period left as they were.
    void dates_against_one_another()
    {
        QFETCH(QString, evento);
        QFETCH(QString, inicio);
        QFETCH(QString, forma);
        QFETCH(QString, data);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        // Set before the period is opened, as switching the year afterwards would empty its start.
        if (!evento.isEmpty())
            d.situacao_especial(QStringLiteral("2"), evento);
        d.abre_periodo(inicio);
        d.escolhe(d.f.cboFormaTributacao, forma);
        const bool imune = forma == u"6";
        // Form 6 lists types of entity, with two-digit codes, where form 1 lists qualifications
        // with one digit.
        d.escolhe(d.f.cboQualificacao, imune ? QStringLiteral("01") : QStringLiteral("1"));
        CampoMascara *campoData = imune ? d.f.TDBMDataDesenquadramento : d.f.TDBMDataInclusaoSimples;
        d.clica(imune ? d.f.chkDesenquadramento : d.f.chkInclusaoSimples);
        d.digita(campoData, data);
        d.sai(campoData);
        if (campo.isEmpty()) {
            QCOMPARE(Codigos(respostas).last(), mensagem);
            QCOMPARE(campoData->valor(), QString());
            return;
        }
        // Taken after the first date was accepted, so it already holds the shortened end, such as
        // 3105; a refused second date must not move it.
        const QString fim = Nova().Da_Periodo_Final;
        CampoMascara *outro = campo == u"evento" ? d.f.TDBMDataEvento : d.f.TDBMPerInicial;
        const QString antes = outro->valor();
        d.digita(outro, digitado);
        QCOMPARE(Codigos(respostas).last(), mensagem);
        QCOMPARE(outro->valor(), antes);
        QCOMPARE(Nova().Da_Periodo_Final, fim);
    }

    void panels_by_form_of_taxation_data()
    {
        QTest::addColumn<QString>("forma");
        // qualification, assessment, arbitration, quarters, Simples, 15 %, desenquadramento
        QTest::addColumn<QString>("paineis");
        QTest::addColumn<QString>("tituloApuracao");
        QTest::addColumn<QString>("tituloQualificacao");
        QTest::addColumn<int>("largura");
        const QString irpj = "Apuração do IRPJ e da CSLL", qualificacao = "Qualificação da Pessoa Jurídica";
        // Read the flags from left to right: 1100110 shows qualification and assessment, hides
        // arbitration and quarters, shows Simples and the 15 % question, and hides
        // desenquadramento.
        QTest::newRow("1") << "1" << "1100110" << irpj << qualificacao << frmNova::Largura_Qualificacao;
        QTest::newRow("2") << "2" << "1000110" << irpj << qualificacao << frmNova::Largura_Qualificacao;
        QTest::newRow("3") << "3" << "1000110" << irpj << qualificacao << frmNova::Largura_Qualificacao;
        QTest::newRow("4") << "4" << "1110110" << irpj << qualificacao << frmNova::Largura_Qualificacao;
        QTest::newRow("5") << "5" << "1010110" << irpj << qualificacao << frmNova::Largura_Qualificacao;
        QTest::newRow("6") << "6" << "1100001" << "Apuração da CSLL" << "Tipo de Entidade" << frmNova::Largura_Qualificacao;
        QTest::newRow("7") << "7" << "1100001" << "Apuração da CSLL" << "Tipo de Entidade" << frmNova::Largura_Qualificacao;
        // Forms 8 and 9 are the ones that show the quarter lists, the fourth flag, and they give
        // the qualification list another width.
        QTest::newRow("8") << "8" << "1001110" << irpj << qualificacao << frmNova::Largura_Qualificacao_Trimestral;
        QTest::newRow("9") << "9" << "1001110" << irpj << qualificacao << frmNova::Largura_Qualificacao_Trimestral;
    }

    void panels_by_form_of_taxation()
    {
        QFETCH(QString, forma);
        QFETCH(QString, paineis);
        QFETCH(QString, tituloApuracao);
        QFETCH(QString, tituloQualificacao);
        QFETCH(int, largura);
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo();
        // From another form first, so that what the panels are left with counts.
        d.escolhe(d.f.cboFormaTributacao, forma == u"4" ? QStringLiteral("8") : QStringLiteral("4"));
        d.escolhe(d.f.cboFormaTributacao, forma);
        // The order must match the flags in the paineis column, since the string compared below is
        // built by walking this list.
        const QList<QWidget *> quadros = {d.f.picQualificacao, d.f.picApuracao, d.f.fraArbitramento, d.f.Frame2,
                                          d.f.fraInclusaoSimples, d.f.FraPJSujeitaAliquota15, d.f.PicSitEsp[1]};
        QString vistos;
        for (QWidget *w : quadros)
            vistos += Visivel(w) ? u'1' : u'0';
        QCOMPARE(vistos, paineis);
        QCOMPARE(d.f.lblTituloCampo[1]->text(), tituloApuracao);
        QCOMPARE(d.f.lblTituloCampo[2]->text(), tituloQualificacao);
        QCOMPARE(d.f.cboQualificacao->width(), largura);
        QCOMPARE(Nova().In_Tipo_Tributacao, QString(forma == u"6" || forma == u"7" ? "2" : "1"));
        // Forms 6 and 7 have the 15 % question closed at this point; for form 6 it depends on the
        // assessment chosen later. They are also the two forms whose assessment list offers code
        // 3.
        const bool pergunta = forma != u"6" && forma != u"7";
        QCOMPARE(d.f.optPJSujeitaAliquota15[1]->isEnabled(), pergunta);
        const QStringList apuracoes = d.f.cboApuracao->codigos();
        QCOMPARE(apuracoes.contains("3"), !pergunta);

        // Back to no form: the lower panel's lists and questions close.
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("0"));
        QVERIFY(!Visivel(d.f.picQualificacao));
        QVERIFY(!Visivel(d.f.FraPJSujeitaAliquota15));
        QCOMPARE(Nova().In_Tipo_Tributacao, QString("0"));
    }

    // Form 3 asks nothing about arbitration: the frame stays hidden and the quarters are filled
    // from the period, 0111 for a start on 1 April.
    void form_3_arbitrates_every_quarter_of_the_period()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo(QStringLiteral("0104"));
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("3"));
        QVERIFY(!Visivel(d.f.fraArbitramento));
        QCOMPARE(Nova().In_Trimestres_Arbitramento.Texto(), QString("0111"));
    }

    // Form 4 cannot arbitrate the whole period: with one quarter, ticking it
    // is refused and Ok stays off.
    void form_4_refuses_arbitrating_the_whole_period()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        // A start on 1 October leaves the fourth quarter alone in the period, so ticking that
        // single box would already arbitrate the whole of it.
        d.abre_periodo(QStringLiteral("0110"));
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("4"));
        d.escolhe(d.f.cboQualificacao, QStringLiteral("1"));
        d.escolhe(d.f.cboApuracao, QStringLiteral("2"));
        d.clica(d.f.optPJSujeitaAliquota15[2]);
        for (int q = 1; q <= 3; ++q)
            QVERIFY(!Visivel(d.f.chkTrimArbitramento[q]));
        QVERIFY(Visivel(d.f.chkTrimArbitramento[4]));
        const int antes = respostas.textos().size();
        d.clica(d.f.chkTrimArbitramento[4]);
        QCOMPARE(Codigos(respostas).mid(antes), QStringList{"000140"});
        // The refused tick is taken back from both the box and the record, so the two cannot
        // disagree.
        QVERIFY(!d.f.chkTrimArbitramento[4]->isChecked());
        QCOMPARE(Nova().In_Trimestres_Arbitramento.Texto(), QString("0000"));
        QVERIFY(!d.f.cmdOK->isEnabled());
    }

    void form_4_with_an_arbitrated_quarter_enables_ok()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo(QStringLiteral("0101"));
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("4"));
        d.escolhe(d.f.cboQualificacao, QStringLiteral("1"));
        d.escolhe(d.f.cboApuracao, QStringLiteral("1"));
        d.clica(d.f.optPJSujeitaAliquota15[1]);
        // Everything else is answered, and Ok is still off: form 4 needs at least one arbitrated
        // quarter and, by the test before, fewer than the whole period.
        QVERIFY(!d.f.cmdOK->isEnabled());
        d.clica(d.f.chkTrimArbitramento[2]);
        QVERIFY(d.f.cmdOK->isEnabled());
        QCOMPARE(Nova().In_Trimestres_Arbitramento.Texto(), QString("0100"));
        QCOMPARE(Nova().In_Trimestres_Real.Texto(), QString("0001"));   // annual: held as the fourth quarter
        QVERIFY(respostas.textos().isEmpty());
    }

    void quarter_lists_of_forms_8_and_9_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<bool>("refis");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("evento");   // special situation ending on that day; empty: normal
        QTest::addColumn<QStringList>("listas"); // the codes of quarters 1 to 4
        // Each string joins one-digit codes, so 023 means that 0, 2 and 3 are offered. In form 8
        // the first quarter lacks 2 and the last lacks 3.
        QTest::newRow("8") << "8" << false << "0101" << "" << QStringList{"03", "023", "023", "02"};
        QTest::newRow("8 Refis") << "8" << true << "0101" << "" << QStringList{"03", "0123", "0123", "012"};
        // With the period starting in April, the second quarter is now the first one and offers
        // 03, as the first quarter does in a full year.
        QTest::newRow("8 from April") << "8" << false << "0104" << "" << QStringList{"03", "03", "023", "02"};
        // An event in June makes the second quarter the last, which drops 3 from it. In form 9 the
        // same event leaves 3 in that quarter, as the last row of this table shows.
        QTest::newRow("8 special to June") << "8" << false << "0101" << "3006" << QStringList{"03", "02", "02", "02"};
        QTest::newRow("8 special to June, Refis") << "8" << true << "0101" << "3006"
                                                  << QStringList{"03", "012", "012", "012"};
        QTest::newRow("9") << "9" << false << "0101" << "" << QStringList{"034", "0234", "0234", "024"};
        QTest::newRow("9 Refis") << "9" << true << "0101" << "" << QStringList{"034", "01234", "01234", "0124"};
        QTest::newRow("9 from April") << "9" << false << "0104" << "" << QStringList{"034", "034", "0234", "024"};
        QTest::newRow("9 special to June") << "9" << false << "0101" << "3006"
                                           << QStringList{"034", "0234", "024", "024"};
    }

    void quarter_lists_of_forms_8_and_9()
    {
        QFETCH(QString, forma);
        QFETCH(bool, refis);
        QFETCH(QString, inicio);
        QFETCH(QString, evento);
        QFETCH(QStringList, listas);
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        if (!evento.isEmpty())
            d.situacao_especial(QStringLiteral("1"), evento);
        d.abre_periodo(inicio);
        // Refis is ticked before the form is chosen, because ticking it empties the form of
        // taxation.
        if (refis)
            d.clica(d.f.chkRefis);
        d.escolhe(d.f.cboFormaTributacao, forma);
        QVERIFY(Visivel(d.f.Frame2));
        for (int q = 1; q <= 4; ++q) {
            // The widgets are numbered from 1 and the expected list from 0. The lists of quarters
            // outside the period are filled and compared too, although they are hidden.
            QCOMPARE(d.f.cboApuraIR_CSLL[q]->codigos().join(QString()), listas[q - 1]);
            QCOMPARE(Visivel(d.f.cboApuraIR_CSLL[q]), Nova().In_Trimestres_Periodo[q] == u'1');
        }
    }

    // Ok waits until every quarter of the period has its assessment.
    void form_8_needs_every_quarter_of_the_period_assessed()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo(QStringLiteral("0104"));
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("8"));
        d.escolhe(d.f.cboQualificacao, QStringLiteral("1"));
        d.clica(d.f.optPJSujeitaAliquota15[2]);
        d.escolhe(d.f.cboApuraIR_CSLL[2], QStringLiteral("3"));
        d.escolhe(d.f.cboApuraIR_CSLL[3], QStringLiteral("3"));
        QVERIFY(!d.f.cmdOK->isEnabled());
        d.escolhe(d.f.cboApuraIR_CSLL[4], QStringLiteral("2"));
        // One code per quarter, with 0 for the first, which lies outside the period. The quarters
        // with code 3 are the ones flagged as presumed below, hence 0110.
        QCOMPARE(Nova().In_Trimestres_Apuracao_IR_CSLL.Texto(), QString("0332"));
        QCOMPARE(Nova().In_Trimestres_Presumido.Texto(), QString("0110"));
        QVERIFY(d.f.cmdOK->isEnabled());
        // Taking back one quarter's answer must turn Ok off again: the rule is applied at each
        // change and not just once.
        d.escolhe(d.f.cboApuraIR_CSLL[3], QStringLiteral("0"));
        QCOMPARE(Nova().In_Trimestres_Apuracao_IR_CSLL.Texto(), QString("0302"));
        QVERIFY(!d.f.cmdOK->isEnabled());
    }

    void ok_rule_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("qualificacao");
        QTest::addColumn<int>("resposta15");     // 0 none, 1 Sim, 2 Não
        QTest::addColumn<QString>("recibo");     // "-" not rectifying
        QTest::addColumn<bool>("ok");
        const QString recibo = Recibo_Valido();
        // The complete case. Each of the refused form 2 rows below leaves a single thing out of
        // it, so a failure points at one condition.
        QTest::newRow("form 2 complete") << "2" << "1" << 2 << "-" << true;
        QTest::newRow("15 % unanswered") << "2" << "1" << 0 << "-" << false;
        QTest::newRow("no qualification") << "2" << "0" << 2 << "-" << false;
        QTest::newRow("rectifying without receipt") << "2" << "1" << 2 << "" << false;
        QTest::newRow("rectifying with receipt") << "2" << "1" << 1 << recibo << true;
        // Form 1 also asks for an assessment, which this row leaves unanswered, so what suffices
        // for form 2 does not suffice here.
        QTest::newRow("form 1 without assessment") << "1" << "1" << 1 << "-" << false;
        QTest::newRow("no form") << "0" << "0" << 0 << "-" << false;
    }

    void ok_rule()
    {
        QFETCH(QString, forma);
        QFETCH(QString, qualificacao);
        QFETCH(int, resposta15);
        QFETCH(QString, recibo);
        QFETCH(bool, ok);
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        // An empty receipt still ticks the box and types nothing; "-" skips the box altogether.
        // That is the difference between rectifying without a number and not rectifying.
        if (recibo != u"-") {
            d.clica(d.f.chkRetificadora);
            QTest::keyClicks(d.f.TDBMNu_Retificada, recibo);
            d.sai(d.f.TDBMNu_Retificada);
        }
        d.abre_periodo();
        d.escolhe(d.f.cboFormaTributacao, forma);
        if (qualificacao != u"0")
            d.escolhe(d.f.cboQualificacao, qualificacao);
        if (resposta15)
            d.clica(d.f.optPJSujeitaAliquota15[resposta15]);
        QCOMPARE(d.f.cmdOK->isEnabled(), ok);
    }

    void ok_fills_the_record_and_hands_it_on()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.presumido_pronto();
        QVERIFY(d.f.cmdOK->isEnabled());

        QList<tpNovaDeclaracao> entregues;
        // The hook copies the record at the moment Ok is pressed, so the checks below look at what
        // was handed on and not at later changes.
        frmNova::Valida_Nova_Declaracao = [&entregues](frmNova &) { entregues << Nova(); };
        d.clica(d.f.cmdOK);
        QCOMPARE(entregues.size(), 1);
        QVERIFY(d.f.isVisible());   // the commit decides whether the dialog closes
        const tpNovaDeclaracao &r = entregues.first();
        QCOMPARE(r.Nu_CNPJ, CNPJ_Valido);
        QCOMPARE(r.Da_Evento, QString("00000000"));
        QCOMPARE(r.In_Evento, QString("0"));
        QCOMPARE(r.In_Forma_Tributacao, QString("2"));
        QCOMPARE(r.In_Qualificacao_PJ, QString("1"));
        QCOMPARE(r.In_PJ_Sujeita_Aliquota_CSLL_15, QString("2"));
        QCOMPARE(r.Da_Periodo_Inicial, QString("0101"));

        // Without a hook, Ok closes the dialog itself as accepted; with one, closing is left to
        // the hook.
        frmNova::Valida_Nova_Declaracao = nullptr;
        d.clica(d.f.cmdOK);
        QVERIFY(!d.f.isVisible());
        QCOMPARE(d.f.result(), int(QDialog::Accepted));
    }

    // The dialog has no default button: Enter presses the button the focus
    // is on (from a field or a box it moves on). Ok, first of the buttons in
    // Tab's order, must not become the default as the dialog shows.
    void enter_presses_the_focused_button_only_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<bool>("pressiona");
        const int enter = Qt::Key_Return;
        QTest::newRow("Ok") << "ok" << enter << int(Qt::NoModifier) << true;
        QTest::newRow("Cancelar") << "cancelar" << enter << int(Qt::NoModifier) << true;
        QTest::newRow("Ajuda") << "ajuda" << enter << int(Qt::NoModifier) << true;
        QTest::newRow("Ok, keypad Enter") << "ok" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        // Enter held with a modifier presses nothing.
        QTest::newRow("Ok, Ctrl+Enter") << "ok" << enter << int(Qt::ControlModifier) << false;
        QTest::newRow("Cancelar, Shift+Enter") << "cancelar" << enter << int(Qt::ShiftModifier) << false;
        QTest::newRow("Ajuda, Alt+Enter") << "ajuda" << enter << int(Qt::AltModifier) << false;
    }

    // For one button and one key, checks what happened and also what did not: the count of
    // commits, the dialog still being open and the help topics together show that no other button
    // was pressed.
    void enter_presses_the_focused_button_only()
    {
        QFETCH(QString, botao);
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(bool, pressiona);
        ScriptedResponder respostas;
        PedidosAjuda ajuda;
        int entregues = 0;
        // This hook only counts and does not close the dialog, so Cancelar is the one button that
        // can make it disappear here.
        frmNova::Valida_Nova_Declaracao = [&entregues](frmNova &) { ++entregues; };
        Dialogo d;
        QVERIFY(d.ativo());
        d.presumido_pronto();
        QVERIFY(d.f.cmdOK->isEnabled());
        // A push button that is automatically default becomes so when it gets the focus, so the
        // test first makes sure that no button has it and then that none is the default.
        QVERIFY(!qobject_cast<QPushButton *>(QApplication::focusWidget()));
        for (QPushButton *b : d.f.findChildren<QPushButton *>())
            QVERIFY2(!b->isDefault(), qPrintable(b->text()));
        QPushButton *alvo = botao == u"ok" ? d.f.cmdOK : botao == u"cancelar" ? d.f.cmdCancelar : d.f.cmdAjuda;
        alvo->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), alvo, Espera_Maxima_ms);
        QTest::keyClick(alvo, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
        // Cleared before the checks, which may leave the function early, because the hook refers
        // to a local counter.
        frmNova::Valida_Nova_Declaracao = nullptr;
        QCOMPARE(entregues, pressiona && botao == u"ok" ? 1 : 0);
        QCOMPARE(d.f.isVisible(), !pressiona || botao != u"cancelar");
        QCOMPARE(ajuda.topicos, pressiona && botao == u"ajuda" ? QList<int>{frmNova::Contexto_Ajuda} : QList<int>{});
        QVERIFY(respostas.textos().isEmpty());
    }

    // Two qualifications of the same name: the one chosen is stored.
    void the_chosen_qualification_is_stored_by_its_code()
    {
        // The extra row goes into the temporary program's tables, which init() makes anew, so no
        // other test meets it.
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO CB_Qualificacao VALUES ('4', 'PJ em Geral')")));
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo();
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("1"));
        // The row is looked up by code. A search by text would stop at the first "PJ em Geral" and
        // could not tell the two apart.
        const int linha = d.f.cboQualificacao->linhaDoCodigo(QStringLiteral("4"));
        QCOMPARE(d.f.cboQualificacao->itemText(linha), QString("PJ em Geral"));
        d.f.cboQualificacao->setCurrentIndex(linha);
        QCOMPARE(Nova().In_Qualificacao_PJ, QString("4"));
        QCOMPARE(Nova().In_Tipo_Entidade_Imunes_Isentas, QString("00"));
        QCOMPARE(d.f.cboQualificacao->toolTip(), QString("PJ em Geral"));
    }

    void entity_types_and_refis()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo();
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("7"));
        QVERIFY(d.f.cboQualificacao->codigos().contains(QStringLiteral("11")));
        d.escolhe(d.f.cboQualificacao, QStringLiteral("11"));
        // One list feeds two fields: with form 7 the choice is a type of entity, stored here, and
        // the qualification stays 0. With form 1 it is the other way round, as the test above
        // checks.
        QCOMPARE(Nova().In_Tipo_Entidade_Imunes_Isentas, QString("11"));
        QCOMPARE(Nova().In_Qualificacao_PJ, QString("0"));

        // Refis empties the form of taxation; chosen again, 06, 11 and 12 are gone.
        d.clica(d.f.chkRefis);
        QCOMPARE(Nova().In_Forma_Tributacao, QString("0"));
        QCOMPARE(Nova().In_Tipo_Entidade_Imunes_Isentas, QString("00"));
        QVERIFY(!Visivel(d.f.picQualificacao));
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("7"));
        const QStringList tipos = d.f.cboQualificacao->codigos();
        // An empty list would pass the loop below without proving anything.
        QVERIFY(!tipos.isEmpty());
        for (const char *fora : {"06", "11", "12"})
            QVERIFY(!tipos.contains(QString::fromLatin1(fora)));
    }

    // What the form 6 asks once its assessment is chosen.
    void form_6_asks_the_15_percent_question_by_assessment()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo();
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("6"));
        d.escolhe(d.f.cboQualificacao, QStringLiteral("01"));
        // With assessment 3 the 15 % question is not asked and its answer stays 0, so Ok is on
        // without it. Changing to assessment 1 brings the question up and turns Ok off until it is
        // answered.
        d.escolhe(d.f.cboApuracao, QStringLiteral("3"));
        QVERIFY(!Visivel(d.f.FraPJSujeitaAliquota15));
        QCOMPARE(Nova().In_PJ_Sujeita_Aliquota_CSLL_15, QString("0"));
        QVERIFY(d.f.cmdOK->isEnabled());
        d.escolhe(d.f.cboApuracao, QStringLiteral("1"));
        QVERIFY(Visivel(d.f.FraPJSujeitaAliquota15));
        QVERIFY(!d.f.cmdOK->isEnabled());
        d.clica(d.f.optPJSujeitaAliquota15[1]);
        QVERIFY(d.f.cmdOK->isEnabled());
    }

    void questionnaire_options_follow_the_answers()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo();
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("1"));
        d.escolhe(d.f.cboQualificacao, QStringLiteral("1"));
        // Option 8 is left out because it depends on option 1 and is followed separately below.
        for (int i : {1, 2, 3, 4, 5, 6, 7, 9})
            QVERIFY2(d.f.chkFichas[i]->isEnabled(), qPrintable(QString::number(i)));
        QVERIFY(d.f.chkAtividadeRural->isEnabled());
        QVERIFY(d.f.chkIPI->isEnabled());
        for (int i = 1; i <= 11; ++i)
            QVERIFY(d.f.chkInformacoesEconomicas[i]->isEnabled());
        QVERIFY(Visivel(d.f.picchkInformacoesEconomicas8));

        // Option 8 opens with option 1, and closes unticked with it.
        QVERIFY(!d.f.chkFichas[8]->isEnabled());
        d.clica(d.f.chkFichas[1]);
        QVERIFY(d.f.chkFichas[8]->isEnabled());
        d.clica(d.f.chkFichas[8]);
        // The position in the text is the number of the option: 1 and 8 ticked give 100000010.
        // Unticking option 1 clears both, since option 8 cannot stay ticked while it is closed.
        QCOMPARE(Nova().In_Fichas_Opcionais.Texto(), QString("100000010"));
        d.clica(d.f.chkFichas[1]);
        QVERIFY(!d.f.chkFichas[8]->isEnabled());
        QVERIFY(!d.f.chkFichas[8]->isChecked());
        QCOMPARE(Nova().In_Fichas_Opcionais.Texto(), QString("000000000"));

        // "Ativos no Exterior" gives its notice when ticked, not when unticked.
        d.clica(d.f.chkFichas[7]);
        QCOMPARE(Codigos(respostas), QStringList{"000110"});
        QVERIFY(respostas.textos().last().contains(QStringLiteral("Lucro Real")));
        d.clica(d.f.chkFichas[7]);
        QCOMPARE(Codigos(respostas).size(), 1);

        // A click on the two-line label toggles its option.
        QTest::mouseClick(d.f.lblchkInformacoesEconomicas8, Qt::LeftButton);
        QVERIFY(d.f.chkInformacoesEconomicas[8]->isChecked());
        QCOMPARE(Nova().In_Informacoes_Economicas[8], QChar(u'1'));

        // Another qualification unticks everything ticked before.
        d.clica(d.f.chkIPI);
        d.clica(d.f.chkFichas[2]);
        QCOMPARE(Nova().In_IPI, QString("1"));
        // Besides clearing the ticks, the new qualification decides anew which options are open:
        // some that qualification 1 allowed are now closed.
        d.escolhe(d.f.cboQualificacao, QStringLiteral("2"));
        QCOMPARE(Nova().In_IPI, QString("0"));
        QVERIFY(!d.f.chkIPI->isChecked());
        QCOMPARE(Nova().In_Fichas_Opcionais.Texto(), QString("000000000"));
        QCOMPARE(Nova().In_Informacoes_Economicas.Texto(), QString("00000000000"));
        QVERIFY(!d.f.chkFichas[3]->isEnabled());
        QVERIFY(!d.f.chkAtividadeRural->isEnabled());
        QVERIFY(!d.f.chkPjComExportadora->isEnabled());
    }

    void entity_type_opens_its_own_options()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        d.abre_periodo();
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("7"));
        d.escolhe(d.f.cboQualificacao, QStringLiteral("11"));
        QVERIFY(d.f.chkFichas[5]->isEnabled());
        QVERIFY(d.f.chkFichas[7]->isEnabled());
        QVERIFY(!d.f.chkFichas[1]->isEnabled());
        QVERIFY(!d.f.chkFichas[4]->isEnabled());
        // An entity of this type has the first five of the eleven economic options, and the panel
        // with the label of the eighth is hidden with the rest.
        for (int i = 1; i <= 11; ++i)
            QCOMPARE(d.f.chkInformacoesEconomicas[i]->isEnabled(), i <= 5);
        QVERIFY(!Visivel(d.f.picchkInformacoesEconomicas8));
        // A click sent straight to a closed option must not tick it.
        QTest::mouseClick(d.f.chkInformacoesEconomicas[8], Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        QVERIFY(!d.f.chkInformacoesEconomicas[8]->isChecked());
    }

    // Another year starts the answers again, but for whose declaration it is.
    void switching_the_year_collapses_and_keeps_the_cnpj()
    {
        ScriptedResponder respostas;
        Dialogo d;
        QVERIFY(d.ativo());
        // Refis is ticked first, since ticking it later would empty the form of taxation chosen
        // below.
        d.clica(d.f.chkRefis);
        d.abre_periodo(QStringLiteral("0104"));
        d.escolhe(d.f.cboFormaTributacao, QStringLiteral("2"));
        d.escolhe(d.f.cboQualificacao, QStringLiteral("1"));
        d.clica(d.f.chkIPI);
        QVERIFY(Visivel(d.f.picDados));

        // The switch to the special situation drops the period start, the form, the qualification
        // and the ticks, in the widgets as well as in the record. The CNPJ and Refis stay.
        d.clica(d.f.optSituacaoDeclaracao[1]);
        QCOMPARE(d.f.height(), frmNova::Altura_Recolhida);
        QVERIFY(!Visivel(d.f.picDados));
        QVERIFY(Visivel(d.f.PicSitEsp[0]));
        QCOMPARE(d.f.TDBMPerInicial->valor(), QString());
        QCOMPARE(d.f.mskCNPJ->valor(), CNPJ_Valido);
        const tpNovaDeclaracao &r = Nova();
        QCOMPARE(r.Nu_CNPJ, CNPJ_Valido);
        QCOMPARE(r.In_Refis, QString("1"));
        QCOMPARE(r.In_Situacao_Declaracao, QString("1"));
        QCOMPARE(r.In_Forma_Tributacao, QString("0"));
        QCOMPARE(r.In_Qualificacao_PJ, QString("0"));
        QCOMPARE(r.In_IPI, QString("0"));
        QCOMPARE(r.Da_Periodo_Inicial.trimmed(), QString());
        // No event date has been typed yet, so the period still ends on 31 December, now of the
        // exercise year.
        QCOMPARE(d.f.lblPerFinal->text(), QString("31/12/2011"));
        QCOMPARE(d.f.lblA->text(), QString("/2011  a"));
        QVERIFY(!d.f.cmdOK->isEnabled());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_frmNova)
#include "tst_frmNova.moc"
