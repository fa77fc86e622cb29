// The real box of the message service: a message's detail (the path of a
// file written) shows under its text, where the user can read and copy it.
#include "platform/MessageBoxResponder.h"
#include "platform/ModalDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

class tst_MessageBoxResponder : public QObject
{
    Q_OBJECT

    // Shows the request in the real box and gives back what the box held.
    static void mostra(const MessageService::Pedido &pedido, QString &informativo, QString &texto,
                               Qt::TextInteractionFlags &interacao)
    {
        const ModalDialog::Runner anterior = ModalDialog::setRunner([&](QDialog *d) {
            auto *caixa = qobject_cast<QMessageBox *>(d);
            if (caixa) {
                informativo = caixa->informativeText();
                texto = caixa->text();
                interacao = caixa->textInteractionFlags();
            }
            return int(QDialog::Accepted);
        });
        MessageBoxResponder::responde(pedido);
        ModalDialog::setRunner(anterior);
    }

private slots:
    void the_detail_shows_under_the_text()
    {
        QString informativo, texto;
        Qt::TextInteractionFlags interacao;
        const QString caminho = QStringLiteral("/home/ana/KOVA2011/Declaracoes Gravadas/x/x.dec");
        mostra({QStringLiteral("O Recibo será impresso somente após a transmissão da declaração."),
                MessageService::vbInformation, QString(), QStringLiteral("A declaração foi gravada no arquivo:\n") + caminho},
               informativo, texto, interacao);
        QCOMPARE(texto, QStringLiteral("O Recibo será impresso somente após a transmissão da declaração."));
        QCOMPARE(informativo, QStringLiteral("A declaração foi gravada no arquivo:\n") + caminho);
        QVERIFY(interacao.testFlag(Qt::TextSelectableByMouse));

        mostra({QStringLiteral("Declaração copiada com sucesso."), MessageService::vbInformation}, informativo, texto,
               interacao);
        QVERIFY(informativo.isEmpty());
    }
};

QTEST_MAIN(tst_MessageBoxResponder)
#include "tst_MessageBoxResponder.moc"
