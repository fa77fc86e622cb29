#include "../declaration/Nova_Teste.h"
#include "Tamanho_Telas_Teste.h"
#include "Teclado_Dialogo.h"
#include "platform/ModalDialog.h"

#include <map>

using namespace Tamanho_Telas_Teste;

namespace {

// The answers that open or close the dialog's controls, each given to a
// dialog just opened.
const std::map<QString, std::function<void(frmNova &)>> &Estados()
{
    using namespace Nova_Teste;
    static const std::map<QString, std::function<void(frmNova &)>> estados = {
        {QStringLiteral("as opened"), [](frmNova &) {}},
        {QStringLiteral("special situation, rectifying"),
         [](frmNova &f) {
             Situacao_Especial(f, QStringLiteral("1"), QStringLiteral("3006"));
             Clica(f.chkRetificadora);
         }},
        {QStringLiteral("real profit, Simples inclusion, option 8 open"),
         [](frmNova &f) {
             Abre_Periodo(f);
             Escolhe(f.cboFormaTributacao, QStringLiteral("1"));
             Escolhe(f.cboQualificacao, QStringLiteral("1"));
             Escolhe(f.cboApuracao, QStringLiteral("1"));
             Clica(f.optPJSujeitaAliquota15[2]);
             Clica(f.chkFichas[1]);
             Clica(f.chkInclusaoSimples);
             QTest::keyClicks(f.TDBMDataInclusaoSimples, QStringLiteral("0107"));
             Sai(f.TDBMDataInclusaoSimples);
         }},
        {QStringLiteral("arbitrated quarters"),
         [](frmNova &f) {
             Abre_Periodo(f);
             Escolhe(f.cboFormaTributacao, QStringLiteral("4"));
             Escolhe(f.cboQualificacao, QStringLiteral("1"));
             Escolhe(f.cboApuracao, QStringLiteral("1"));
             Clica(f.optPJSujeitaAliquota15[1]);
             Clica(f.chkTrimArbitramento[2]);
         }},
        {QStringLiteral("quarterly assessments"),
         [](frmNova &f) {
             Abre_Periodo(f);
             Escolhe(f.cboFormaTributacao, QStringLiteral("8"));
             Escolhe(f.cboQualificacao, QStringLiteral("1"));
         }},
        {QStringLiteral("immune entity leaving the regime"),
         [](frmNova &f) {
             Abre_Periodo(f);
             Escolhe(f.cboFormaTributacao, QStringLiteral("7"));
             Escolhe(f.cboQualificacao, QStringLiteral("11"));
             Clica(f.chkDesenquadramento);
             QTest::keyClicks(f.TDBMDataDesenquadramento, QStringLiteral("3105"));
             Sai(f.TDBMDataDesenquadramento);
         }},
    };
    return estados;
}

QStringList Nomes(const QList<QWidget *> &controles)
{
    QStringList nomes;
    for (const QWidget *w : controles)
        nomes << (w ? w->objectName() : QStringLiteral("(nenhum)"));
    return nomes;
}

}

// The new-declaration dialog over the main window at both sizes, walked by
// the keys.
class tst_Tamanho_Telas_Nova : public Teste_Tamanho_Telas
{
    Q_OBJECT

private slots:
    void initTestCase() { iniciaPrograma(); }
    void init() { abreJanelaEdicao(); }
    void cleanup() { fechaJanela(); }

    // Tab stops at every control open at the time, as the screen reads:
    // the top strip row by row, the lists, then each column of the lower
    // panel top to bottom, columns left to right, and the buttons; Shift+Tab
    // walks the same stops back. The order is worked out from where the
    // controls stand, with the ones the answers show or hide.
    void tab_follows_the_screen_both_ways_data()
    {
        QTest::addColumn<QSize>("tela");
        QTest::addColumn<QString>("estado");
        for (const QSize &t : Telas)
            for (const auto &[estado, prepara] : Estados())
                QTest::addRow("%dx%d, %s", t.width(), t.height(), qPrintable(estado)) << t << estado;
    }

    void tab_follows_the_screen_both_ways()
    {
        QFETCH(QSize, tela);
        QFETCH(QString, estado);
        poeNaTela(tela);
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        QStringList esperada, ida, volta;
        int mensagens = -1;
        bool aberto = false;
        const ModalDialog::Runner anterior = ModalDialog::setRunner([&](QDialog *dialogo) {
            auto *f = qobject_cast<frmNova *>(dialogo);
            if (!f || !Teclado_Dialogo::Ativa(f))
                return int(QDialog::Rejected);
            aberto = true;
            Estados().at(estado)(*f);
            QCoreApplication::processEvents();
            const QList<QWidget *> ordem = Teclado_Dialogo::Ordem_Da_Tela(f);
            esperada = Nomes(ordem);
            const int antes = int(respostas->textos().size());
            ordem.first()->setFocus(Qt::TabFocusReason);
            ida = Nomes(Teclado_Dialogo::Percorre_Tab(ordem.size(), false));
            volta = Nomes(Teclado_Dialogo::Percorre_Tab(ordem.size(), true));
            mensagens = int(respostas->textos().size()) - antes;
            return int(QDialog::Rejected);
        });
        janela->mnuNova_Decla->trigger();
        ModalDialog::setRunner(anterior);
        QVERIFY(aberto);
        QVERIFY(!esperada.isEmpty());
        // From the first control: the others in order, then the first again.
        QStringList adiante = esperada.mid(1);
        adiante << esperada.first();
        QCOMPARE(ida, adiante);
        QStringList atras(esperada.crbegin(), esperada.crend());
        QCOMPARE(volta, atras);
        QCOMPARE(mensagens, 0);
    }
};

QTEST_MAIN(tst_Tamanho_Telas_Nova)

#include "tst_Tamanho_Telas_Nova.moc"
