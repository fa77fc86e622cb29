/*
 * Builds a panel with a warning icon and a centred message, and ties the widget to a help topic.
 * The constructor creates the widgets and then calls Form_Load, which reads the message and the
 * current sheet from VarPublica. Both are read only at that moment, so they must be set before the
 * widget is created.
 */
#include "frmJanela_Impeditiva.h"

#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

frmJanela_Impeditiva::frmJanela_Impeditiva(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmJanela_Impeditiva"));
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *icone = new QLabel(painel);
    icone->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Label1 = new QLabel(painel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    // The fixed width also becomes the label's current width at once, so Form_Load can measure the
    // wrapped text for 460 pixels before any layout has run.
    Label1->setFixedWidth(460);
    QFont negrito = Label1->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    Label1->setFont(negrito);
    QPalette azul = Label1->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(azul);

    auto *conteudo = new QHBoxLayout(painel);
    conteudo->setContentsMargins(24, 24, 24, 24);
    conteudo->addWidget(icone);
    conteudo->addWidget(Label1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(painel, 0, Qt::AlignHCenter);
    layout->addStretch();

    Form_Load();
}

// Compares text, not numbers, after trimming: " 31 " gives 7220, while "031" gives 0.
int frmJanela_Impeditiva::Contexto_Ficha(const QString &ficha)
{
    const QString codigo = ficha.trimmed();
    if (codigo == u"31")
        return 7220;
    if (codigo == u"33")
        return 7222;
    if (codigo == u"35")
        return 7224;
    if (codigo == u"65")
        return 4010;
    return 0;
}

void frmJanela_Impeditiva::Form_Load()
{
    // The text and the larger bold font must both be in place before the height is measured.
    Label1->setText(VarPublica::Mensagem_Impeditiva);
    // A centred panel is laid out by its size hint, which knows nothing of the wrapped lines.
    Label1->setMinimumHeight(Label1->heightForWidth(Label1->width()));
    HelpViewer::defineContexto(this, Contexto_Ficha(VarPublica::Ficha_Corrente));
}
