#include "MessageBoxResponder.h"

#include "ModalDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

namespace MessageBoxResponder {

namespace {
// A message box lays its text out as it is shown: a long text wraps there and
// the box narrows from the place it was given before. It is centred again
// then, on the window it is shown over, before it reaches the screen.
class Caixa : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *evento) override
    {
        QMessageBox::showEvent(evento);
        if (!evento->spontaneous())
            ModalDialog::centre(this);
    }

    // QMessageBox presses the button a letter names ("N" for Não) with an
    // animated click, which closes the box a tenth of a second later: the keys
    // typed at once reached the box meanwhile and were lost. The letter
    // presses it at once, as Enter does, and the keys typed after it go on to
    // the window under the box.
    void keyPressEvent(QKeyEvent *evento) override
    {
        if (QAbstractButton *botao = botaoDaLetra(evento)) {
            botao->click();
            return;
        }
        QMessageBox::keyPressEvent(evento);
    }

private:
    // The button whose underlined letter the key is, typed without Ctrl, Alt
    // or Meta, as QMessageBox matches it.
    QAbstractButton *botaoDaLetra(const QKeyEvent *evento) const
    {
        if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return nullptr;
        for (QAbstractButton *botao : buttons()) {
            const QKeySequence atalho = botao->shortcut();
            if (!atalho.isEmpty() && atalho[0].key() == evento->key())
                return botao;
        }
        return nullptr;
    }
};

QMessageBox::StandardButton botaoDe(int resposta)
{
    using MB = QMessageBox;
    switch (resposta) {
    case MessageService::vbOK: return MB::Ok;
    case MessageService::vbCancel: return MB::Cancel;
    case MessageService::vbAbort: return MB::Abort;
    case MessageService::vbRetry: return MB::Retry;
    case MessageService::vbIgnore: return MB::Ignore;
    case MessageService::vbYes: return MB::Yes;
    default: return MB::No;
    }
}

QMessageBox::Icon iconeDe(int icone)
{
    switch (icone) {
    case MessageService::vbCritical: return QMessageBox::Critical;
    case MessageService::vbQuestion: return QMessageBox::Question;
    case MessageService::vbExclamation: return QMessageBox::Warning;
    case MessageService::vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}
}

int responde(const MessageService::Pedido &pedido)
{
    Caixa caixa(iconeDe(pedido.icone()), pedido.titulo.isEmpty() ? QApplication::applicationName() : pedido.titulo,
                pedido.texto);
    if (!pedido.detalhe.isEmpty()) {
        caixa.setInformativeText(pedido.detalhe);
        // A path told can be copied.
        caixa.setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    const QList<int> respostas = MessageService::respostasDoEstilo(pedido.estilo);
    for (int r : respostas)
        caixa.addButton(botaoDe(r));
    caixa.setDefaultButton(botaoDe(MessageService::respostaPadrao(pedido.estilo)));
    if (pedido.estilo & MessageService::vbSystemModal)
        caixa.setWindowModality(Qt::ApplicationModal);
    // Nobody typed an answer to a message before seeing it.
    ModalDialog::exec(&caixa, HeldKeys::Typed::OnceShown);
    const auto escolhido = caixa.standardButton(caixa.clickedButton());
    for (int r : respostas)
        if (botaoDe(r) == escolhido)
            return r;
    // Closed with Esc or the close box: Cancel when offered, else the default.
    return respostas.contains(MessageService::vbCancel) ? int(MessageService::vbCancel)
                                                          : MessageService::respostaPadrao(pedido.estilo);
}

// An unattended run (the start-up tests run the real program) names a file in
// KOVA_REGISTRO_MENSAGENS: each message is appended to it, one line of style,
// title and text (its detail after it), and takes its default button, so that no box waits for a
// user who is not there.
static int registra(const QString &arquivo, const MessageService::Pedido &pedido)
{
    QFile registro(arquivo);
    if (registro.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QString texto = pedido.detalhe.isEmpty() ? pedido.texto : pedido.texto + u' ' + pedido.detalhe;
        texto.replace(u'\r', u' ').replace(u'\n', u' ');
        registro.write(QStringLiteral("%1\t%2\t%3\n").arg(pedido.estilo).arg(pedido.titulo, texto).toUtf8());
    }
    return MessageService::respostaPadrao(pedido.estilo);
}

void instala()
{
    const QString registro = qEnvironmentVariable("KOVA_REGISTRO_MENSAGENS");
    if (!registro.isEmpty()) {
        MessageService::setResponder([registro](const MessageService::Pedido &pedido) { return registra(registro, pedido); });
        return;
    }
    MessageService::setResponder(&responde);
}

}
