/*
 * Shows the modest "about" dialog: title, version, a coloured emblem and a clickable page address.
 * The constructor builds the widgets, Form_Load fills in the texts that depend on the year and
 * version, and only then is the size fixed and the window centred. Keys reach Trata_Tecla by two
 * routes, the event filter on the Ok button and the dialog's own keyPressEvent, so they act alike
 * wherever the focus is. The same filter turns a left click on the address into opening the page.
 */
#include "frmSobre.h"

#include "Geral_Janela.h"
#include "Inicio.h"
#include "foundation/Mascara.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Three bands of colour standing for the authority.
class Bandeiras : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {72, 48}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The last band takes what the division leaves over: a height of 48 gives 16, 16 and 16, a
        // height of 50 gives 16, 16 and 18.
        const int faixa = height() / 3;
        p.fillRect(0, 0, width(), faixa, QColor(0, 51, 102));
        p.fillRect(0, faixa, width(), faixa, QColor(255, 204, 0));
        p.fillRect(0, 2 * faixa, width(), height() - 2 * faixa, QColor(0, 128, 64));
        p.setPen(Qt::black);
        // A one-pixel pen draws the right and bottom edges just outside the rectangle given, so it
        // is reduced by one to keep the outline inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QFrame *linhaElevada(QWidget *pai)
{
    auto *linha = new QFrame(pai);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Raised);
    linha->setLineWidth(1);
    return linha;
}

}

// CustomizeWindowHint with only the title hint leaves out the close button, so the dialog is left
// through Ok or the keys that press it.
frmSobre::frmSobre(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSobre"));
    setAutoFillBackground(true);
    QPalette cinza = palette();
    cinza.setColor(QPalette::Window, QColor(212, 208, 200));
    setPalette(cinza);

    picFlags = new Bandeiras(this);
    picFlags->setObjectName(QStringLiteral("picFlags"));
    picFlags->setFixedSize(72, 48);
    lbltr2000 = new QLabel(this);
    lbltr2000->setObjectName(QStringLiteral("lbltr2000"));
    lbltr2000->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
    lblItr = new QLabel(QStringLiteral("Kova"), this);
    lblItr->setObjectName(QStringLiteral("lblItr"));
    // The indexes in use are 0 for the address, 2 for the version and 4 for the description; the
    // layout places them in the order 4, 2, 0. The filter is installed on all three, but
    // eventFilter acts only on the address.
    for (int i : {0, 2, 4}) {
        lblFrame[i] = new QLabel(this);
        lblFrame[i]->setObjectName(QStringLiteral("lblFrame_%1").arg(i));
        lblFrame[i]->installEventFilter(this);
    }
    lblFrame[4]->setText(QStringLiteral("Programa para preenchimento da Kova."));
    lblFrame[0]->setText(Geral::Endereco_Pagina_QTA);
    QFont endereco = lblFrame[0]->font();
    endereco.setBold(true);
    endereco.setUnderline(true);
    lblFrame[0]->setFont(endereco);
    QPalette azul = lblFrame[0]->palette();
    azul.setColor(QPalette::WindowText, Qt::blue);
    lblFrame[0]->setPalette(azul);
    lblFrame[0]->setCursor(Qt::PointingHandCursor);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    // A key press goes to the focused button before the dialog, so the filter is needed to see it
    // first.
    cmdOk->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *titulo = new QVBoxLayout;
    titulo->addWidget(lbltr2000);
    titulo->addWidget(lblItr);
    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(picFlags);
    cabecalho->addSpacing(12);
    cabecalho->addLayout(titulo, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdOk);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addWidget(linhaElevada(this));
    layout->addWidget(linhaElevada(this));
    layout->addWidget(lblFrame[4]);
    layout->addWidget(lblFrame[2]);
    layout->addWidget(lblFrame[0]);
    layout->addWidget(linhaElevada(this));
    layout->addWidget(linhaElevada(this));
    layout->addLayout(botoes);

    Form_Load();
    // Form_Load must come before this, since the size hint depends on its texts. The width is at
    // least 360; the 0 leaves the height as the hint gives it.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
    Geral::Centraliza_Janela(this);
}

// Only the first three characters of the version reach the mask: from "1205" it gets "120", to be
// laid out as one character, a point and two more.
QString frmSobre::Texto_Versao(const QString &versaoAplicativo, const QString &dataVersao)
{
    return QStringLiteral("Versão ") + Mascara::formata(versaoAplicativo.left(3), u"@.@@") + QStringLiteral(" de ")
        + dataVersao;
}

void frmSobre::Form_Load()
{
    setWindowTitle(QStringLiteral("Sobre a KOVA ") + VarPublica::Ano_Exercicio);
    lbltr2000->setText(QStringLiteral("KOVA ") + VarPublica::Ano_Exercicio);
    lblFrame[2]->setText(Texto_Versao(VarPublica::Versao_Aplicativo, Inicio::Data_Versao));
}

// The box sees the keys first, before Ok, where the focus is: Enter presses
// Ok by the dialogs' one rule (held with a modifier, nothing), Escape closes
// the box as Ok does.
bool frmSobre::Trata_Tecla(const QKeyEvent *evento)
{
    // True means the key has been dealt with and must go no further. Enter is tried first, and a
    // key that is neither Enter nor Escape is left to the caller.
    if (Formularios::Enter_No_Dialogo(focusWidget(), evento, cmdOk))
        return true;
    if (evento->key() != Qt::Key_Escape)
        return false;
    // Clicking the button runs accept, so Escape ends with the accepted result; QDialog's own
    // handling of Escape would reject.
    cmdOk->click();
    return true;
}

void frmSobre::keyPressEvent(QKeyEvent *evento)
{
    if (!Trata_Tecla(evento))
        QDialog::keyPressEvent(evento);
}

bool frmSobre::eventFilter(QObject *objeto, QEvent *evento)
{
    // A key Trata_Tecla declines returns false here and goes on to the button, which keeps its
    // normal keyboard behaviour.
    if (objeto == cmdOk && evento->type() == QEvent::KeyPress)
        return Trata_Tecla(static_cast<QKeyEvent *>(evento));
    // The event type is tested before the cast, as only mouse events may be read as QMouseEvent.
    if (objeto == lblFrame[0] && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        // The address opened is the label's own text, so what is shown and what is opened stay the
        // same.
        Geral::Abre_Pagina_Internet(lblFrame[0]->text());
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
