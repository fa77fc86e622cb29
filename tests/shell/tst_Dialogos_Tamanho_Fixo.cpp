// The dialogs the user does not resize keep the size they open with, so that
// the window manager offers no handle to resize them by hand; a dialog that
// changes its own size (a part shown) keeps the new one, whole. The help
// window, a page to read, stays free to resize.
#include "Janela_Principal_Teste.h"
#include "Declaracao_Teste.h"
#include "declaration/frmAbrir_Decla.h"
#include "declaration/frmExcluir_Decla.h"
#include "delivery/widgets/frmGerar_Decla.h"
#include "delivery/widgets/frmImprimirRecibo.h"
#include "foundation/VarPublica.h"
#include "import/widgets/frmImportar.h"
#include "platform/HelpViewer.h"
#include "platform/ModalDialog.h"
#include "printing/frmImprimir_Decla.h"

#include <QCheckBox>
#include <QDialog>
#include <QTableView>

#include <functional>

namespace {

using Fabrica = std::function<QDialog *(QWidget *)>;

// Counts a widget as fixed only when both limits agree and its present size is that same size, so
// limits left over from an earlier size fail as well.
bool Fixo(const QWidget *w)
{
    return w->minimumSize() == w->maximumSize() && w->size() == w->minimumSize();
}

}

// Lets the factory travel in the QVariant cells of the data table; addColumn and QFETCH need the
// type declared, and the macro has to stand at global scope.
Q_DECLARE_METATYPE(Fabrica)

class tst_Dialogos_Tamanho_Fixo : public Teste_Janela_Principal
{
    Q_OBJECT

    ModalDialog::Runner anterior;

private slots:
    void init()
    {
        abreJanela();
        QVERIFY(Declaracao_Teste::Insere({}) > 0);
    }

    // Runs after a failed check too, so the earlier runner comes back even when a test returned
    // early. The runner set by a test captures its locals by reference and must not outlive it.
    void cleanup()
    {
        ModalDialog::setRunner(std::move(anterior));
        fechaJanela();
    }

    void a_dialog_keeps_the_size_it_opens_with_data()
    {
        QTest::addColumn<Fabrica>("fabrica");
        QTest::newRow("Abrir") << Fabrica([](QWidget *p) { return new frmAbrir_Decla(p); });
        QTest::newRow("Excluir") << Fabrica([](QWidget *p) { return new frmExcluir_Decla(p); });
        QTest::newRow("Gravar") << Fabrica([](QWidget *p) { return new frmGerar_Decla(p); });
        // The mode is set inside the factory, right before the dialog is built. Set in the table's
        // own code, the later row would overwrite the earlier one before either dialog existed.
        QTest::newRow("Transmitir") << Fabrica([](QWidget *p) {
            VarPublica::Modo_Recibo = QStringLiteral("Vetrix");
            return new frmImprimirRecibo(p);
        });
        QTest::newRow("Imprimir Recibo") << Fabrica([](QWidget *p) {
            VarPublica::Modo_Recibo = QStringLiteral("Recibo");
            return new frmImprimirRecibo(p);
        });
        QTest::newRow("Imprimir Declaração") << Fabrica([](QWidget *p) { return new frmImprimir_Decla(p); });
        QTest::newRow("Importar") << Fabrica([](QWidget *p) { return new frmImportar(p); });
    }

    void a_dialog_keeps_the_size_it_opens_with()
    {
        QFETCH(Fabrica, fabrica);
        std::unique_ptr<QDialog> dialogo(fabrica(janela.get()));
        bool visto = false, fixo = false, inteiro = false;
        QString tamanhos;
        // Takes the place of the modal loop: shows the dialog, measures it and returns. The
        // findings go into locals and are checked after exec, because QVERIFY expands to a plain
        // return, which a lambda returning int cannot hold.
        anterior = ModalDialog::setRunner([&](QDialog *d) {
            d->show();
            visto = QTest::qWaitForWindowExposed(d, Espera_Maxima_ms);
            fixo = Fixo(d);
            // expandedTo takes the larger value of each dimension, so equality means that nothing
            // is cut. A dialog of 300 x 200 with a hint of 320 x 180 expands to 320 x 200 and
            // fails.
            inteiro = d->size().expandedTo(d->minimumSizeHint()) == d->size();
            tamanhos = QStringLiteral("%1 x %2, from %3 x %4 to %5 x %6")
                           .arg(d->width())
                           .arg(d->height())
                           .arg(d->minimumWidth())
                           .arg(d->minimumHeight())
                           .arg(d->maximumWidth())
                           .arg(d->maximumHeight());
            d->hide();
            return int(QDialog::Rejected);
        });
        ModalDialog::exec(dialogo.get());
        QVERIFY(visto);
        QVERIFY2(fixo, qPrintable(tamanhos));
        QVERIFY2(inteiro, qPrintable(tamanhos));
    }

    // Printing the declaration by folders shows the folder grid: the dialog
    // grows to show it whole and keeps its new size.
    void a_fixed_dialog_grows_with_what_it_shows()
    {
        frmImprimir_Decla dialogo(janela.get());
        int antes = 0, depois = 0;
        bool pastas = false, fixo = false, inteiro = false;
        anterior = ModalDialog::setRunner([&](QDialog *d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d, Espera_Maxima_ms)) {
                Registra_Falha(QStringLiteral("the dialog never showed"), __FILE__, __LINE__);
                return int(QDialog::Rejected);
            }
            // Read only once the window is exposed, so that it is the opening height and not one
            // from before the layout.
            antes = d->height();
            dialogo.grdImpressao->selectRow(0);
            // Four pixels from the left at mid-height falls on the box itself, so the click does
            // not depend on how long the label is.
            QTest::mouseClick(dialogo.chkdeclaracaoCompleta, Qt::LeftButton, {},
                              QPoint(4, dialogo.chkdeclaracaoCompleta->height() / 2));
            pastas = dialogo.grdPastas->isVisible();
            depois = d->height();
            fixo = Fixo(d);
            inteiro = d->size().expandedTo(d->minimumSizeHint()) == d->size();
            d->hide();
            return int(QDialog::Rejected);
        });
        FAZ(ModalDialog::exec(&dialogo));
        QVERIFY(pastas);
        QVERIFY2(depois > antes, qPrintable(QStringLiteral("%1 px, then %2 px").arg(antes).arg(depois)));
        QVERIFY(fixo);
        QVERIFY(inteiro);
    }

    void the_help_window_can_be_resized()
    {
        HelpViewer::mostra(janela.get(), programa->pasta() + QStringLiteral("/KOVA2011.chm"), 0);
        QWidget *ajuda = nullptr;
        // The viewer is found by its title among the visible top-level windows; were none to
        // match, the pointer would stay null and the next check would stop the test.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == u"KOVA 2011 - Ajuda")
                ajuda = w;
        QVERIFY(ajuda);
        // A fixed window has equal limits, so a gap in the width alone is enough to tell this one
        // apart.
        QVERIFY(ajuda->minimumWidth() < ajuda->maximumWidth());
        ajuda->close();
    }
};

QTEST_MAIN(tst_Dialogos_Tamanho_Fixo)
#include "tst_Dialogos_Tamanho_Fixo.moc"
