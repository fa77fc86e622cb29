/*
 * Builds a fixed-size notice with a rich text, a clickable address and two buttons, and handles
 * its keys itself. The constructor installs the dialog as event filter on the address label and on
 * both buttons. Keys pressed on a button reach Trata_Tecla through eventFilter, those that come to
 * the dialog itself through keyPressEvent, so both routes follow one set of rules. What
 * Trata_Tecla refuses goes on to Qt's usual handling.
 */
#include "frmVetrix.h"

#include "Geral_Janela.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/HelpViewer.h"
#include "platform/KeyCodes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The words that stand out in the text.
QString destaque(const QString &texto)
{
    // The text is escaped before the tags go round it, so a "<" or "&" in it shows as a character
    // instead of being read as markup.
    return QStringLiteral("<b><font color=\"#000080\">") + texto.toHtmlEscaped() + QStringLiteral("</font></b>");
}

QString textoVetrix()
{
    return QStringLiteral("<p>A transmissão da declaração via ") + destaque(QStringLiteral("Internet"))
        + QStringLiteral(" deve ser feita com a versão atualizada do programa de transmissão da QTA, o ")
        + destaque(QStringLiteral("Vetrix")) + QStringLiteral(".</p>")
        + QStringLiteral("<p>Uma cópia desse programa pode ser obtida ") + destaque(QStringLiteral("(download)"))
        + QStringLiteral(" na página da QTA na Internet, clicando no endereço abaixo.</p>")
        + QStringLiteral("<p>Instalado o Vetrix, a função ") + destaque(QStringLiteral("Transmitir via Internet"))
        + QStringLiteral(" do menu ") + destaque(QStringLiteral("Declaração"))
        + QStringLiteral(" envia a declaração e obtém o recibo de entrega, que é gravado no disquete usado na "
                         "transmissão ou na pasta da declaração dentro de ")
        + destaque(QStringLiteral("Declaracoes Gravadas"))
        + QStringLiteral(", na pasta em que o programa foi instalado.</p>");
}

}

frmVetrix::frmVetrix(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmVetrix"));
    setWindowTitle(QStringLiteral("Transmitir via Internet"));
    HelpViewer::defineContexto(this, Contexto_Ajuda);

    auto *icone = new QLabel(this);
    icone->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icone->setAlignment(Qt::AlignTop);
    lblTexto = new QLabel(textoVetrix(), this);
    lblTexto->setObjectName(QStringLiteral("lblTexto"));
    lblTexto->setWordWrap(true);
    lblTexto->setTextFormat(Qt::RichText);
    // A word-wrapped label has no height of its own until its width is known; the fixed width
    // settles the size hint taken at the end.
    lblTexto->setFixedWidth(420);

    // The label's text is also the address that a click opens: eventFilter passes on whatever it
    // shows.
    Label1 = new QLabel(Geral::Endereco_Pagina_QTA, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont endereco = Label1->font();
    endereco.setUnderline(true);
    Label1->setFont(endereco);
    QPalette azul = Label1->palette();
    azul.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(azul);
    Label1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the click is caught in the filter.
    Label1->installEventFilter(this);

    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    cmdOk->setDefault(true);
    for (QPushButton *b : {cmdOk, cmdAjuda})
        b->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAjuda, &QPushButton::clicked, this, &frmVetrix::cmdAjuda_Click);

    auto *texto = new QVBoxLayout;
    texto->addWidget(lblTexto);
    texto->addWidget(Label1);
    auto *corpo = new QHBoxLayout;
    corpo->addWidget(icone);
    corpo->addLayout(texto, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdOk);
    botoes->addWidget(cmdAjuda);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(botoes);
    // Only once the layouts are filled does the hint cover every widget, and centring needs the
    // final size.
    setFixedSize(sizeHint());
    Geral::Centraliza_Janela(this);
}

void frmVetrix::cmdAjuda_Click()
{
    Geral::Mostra_Topico_Ajuda(this);
}

// The window sees the keys first: Enter presses the button the focus is on,
// Escape and the letter O press Ok, the letter D presses Ajuda.
bool frmVetrix::Trata_Tecla(QKeyEvent *evento)
{
    // Enter is settled before the modifier test below, which therefore doesn't apply to it.
    if (Formularios::Enter_No_Dialogo(focusWidget(), evento, cmdOk))
        return true;
    // Combinations with Ctrl or Meta are not taken as the plain letters: Ctrl+O does not press Ok.
    if ((evento->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        || KeyCodes::altCharacter(evento->modifiers(), evento->text()))
        return false;
    const int tecla = evento->key();
    // Escape goes through Ok's click, so the dialog ends with accept, where QDialog's own handling
    // would reject it.
    if (tecla == Qt::Key_Escape || tecla == Qt::Key_O) {
        if (cmdOk->isEnabled()) {
            cmdOk->setFocus();
            cmdOk->click();
        }
        // The key counts as handled even with Ok disabled; otherwise Escape would go on to QDialog
        // and close the window.
        return true;
    }
    if (tecla == Qt::Key_D) {
        if (cmdAjuda->isEnabled())
            cmdAjuda->click();
        return true;
    }
    return false;
}

void frmVetrix::keyPressEvent(QKeyEvent *evento)
{
    if (!Trata_Tecla(evento))
        QDialog::keyPressEvent(evento);
}

bool frmVetrix::eventFilter(QObject *objeto, QEvent *evento)
{
    // True keeps the key from the button; false lets the button handle it as usual.
    if (evento->type() == QEvent::KeyPress && (objeto == cmdOk || objeto == cmdAjuda))
        return Trata_Tecla(static_cast<QKeyEvent *>(evento));
    if (objeto == Label1 && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        Geral::Abre_Pagina_Internet(Label1->text());
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
