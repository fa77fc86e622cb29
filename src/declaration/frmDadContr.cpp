/*
 * Builds a read-only sheet of text lines and fills it once, from the constructor. Monta_Tela makes
 * one label for each line of the array and deals the labels into frames from small tables of rows.
 * Form_Load then puts starting texts in Textos, replaces them with those composed from the current
 * declaration record, and copies them to the labels. The composition also decides which lines and
 * which of five inner frames are shown. When it raises an error, the error is reported and the
 * sheet shows the starting texts.
 */
#include "frmDadContr.h"

#include "foundation/Formularios.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "platform/RuntimeError.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A line's place in its row.
enum Lugar { Esquerda, Meio, Direita };

// One entry of a layout table: an index into lblTitulo and the place it takes in its row. Entries
// of a row that share a place keep the order in which they are listed.
struct Item
{
    int linha;
    Lugar lugar;
};

using Linha_Tela = QList<Item>;

// The frame belongs to its Qt parent, so nobody deletes it by hand. Without a border it only
// groups others, as fraPJ does.
QFrame *Quadro(const QString &nome, QWidget *pai, bool borda = true)
{
    auto *quadro = new QFrame(pai);
    quadro->setObjectName(nome);
    quadro->setFrameShape(borda ? QFrame::StyledPanel : QFrame::NoFrame);
    return quadro;
}

}

// The labels must exist before Form_Load, which writes to them and sets their visibility.
frmDadContr::frmDadContr(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDadContr"));
    setWindowTitle(QStringLiteral("Ficha 01 - Dados Iniciais"));
    Monta_Tela();
    Form_Load();
    HelpViewer::defineContexto(this, Contexto_Ajuda);
}

void frmDadContr::Monta_Tela()
{
    // A child widget does not paint its own background unless asked to; without this the grey of
    // the palette would not show on the form itself.
    setAutoFillBackground(true);
    QPalette cinza = palette();
    cinza.setColor(QPalette::Window, QColor(192, 192, 192));
    cinza.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(cinza);
    // Labels take no keyboard focus by default, so the form accepts it itself.
    setFocusPolicy(Qt::StrongFocus);

    QFont linhas(QStringLiteral("Arial"));
    linhas.setPointSizeF(8.25);
    linhas.setBold(true);
    setFont(linhas);

    lblTituloForm = new QLabel(QStringLiteral("Ficha 01 - Dados Iniciais"), this);
    lblTituloForm->setObjectName(QStringLiteral("lblTituloForm"));
    QFont titulo = linhas;
    titulo.setPointSizeF(9.75);
    lblTituloForm->setFont(titulo);

    // The labels start as children of the form and move to their frames further down. Plain text
    // keeps a "<" or "&" in the declaration's data from being read as markup.
    for (int i = 0; i < Dados_Iniciais::Qtd_Textos; ++i) {
        lblTitulo[i] = new QLabel(this);
        lblTitulo[i]->setObjectName(QStringLiteral("lblTitulo_%1").arg(i));
        lblTitulo[i]->setTextFormat(Qt::PlainText);
    }
    lblTitulo[35]->setWordWrap(true);

    FraDecla = Quadro(QStringLiteral("FraDecla"), this);
    Frame7 = Quadro(QStringLiteral("Frame7"), this);
    fraPJ = Quadro(QStringLiteral("fraPJ"), this, false);
    Frame5 = Quadro(QStringLiteral("Frame5"), fraPJ);
    Frame9 = Quadro(QStringLiteral("Frame9"), fraPJ);
    Frame4 = Quadro(QStringLiteral("Frame4"), fraPJ);
    Frame2 = Quadro(QStringLiteral("Frame2"), fraPJ);
    Frame3 = Quadro(QStringLiteral("Frame3"), fraPJ);
    Frame10 = Quadro(QStringLiteral("Frame10"), fraPJ);
    Frame8 = Quadro(QStringLiteral("Frame8"), fraPJ);
    Frame1 = Quadro(QStringLiteral("Frame1"), fraPJ);

    // Fills a frame from its table, one horizontal layout for each row. A stretch goes in before
    // the middle and right places even when they are empty, so {2, Esquerda}, {3, Direita} gives
    // label 2, two stretches and label 3 at the far edge, while a row with a left entry alone
    // stays at the left.
    const auto enche = [this](QFrame *quadro, const QList<Linha_Tela> &linhasQuadro) {
        auto *coluna = new QVBoxLayout(quadro);
        coluna->setContentsMargins(6, 4, 6, 4);
        coluna->setSpacing(2);
        for (const Linha_Tela &l : linhasQuadro) {
            auto *linha = new QHBoxLayout;
            for (Lugar lugar : {Esquerda, Meio, Direita}) {
                if (lugar != Esquerda)
                    linha->addStretch();
                for (const Item &item : l)
                    if (item.lugar == lugar) {
                        // The row layout belongs to no widget until addLayout below, so the label
                        // is given its frame here.
                        lblTitulo[item.linha]->setParent(quadro);
                        linha->addWidget(lblTitulo[item.linha]);
                    }
            }
            coluna->addLayout(linha);
        }
    };
    enche(FraDecla, {{{13, Esquerda}, {22, Meio}, {26, Direita}},
                     {{2, Esquerda}, {3, Direita}},
                     {{0, Esquerda}, {1, Meio}, {14, Direita}}});
    // Line 15 is always empty and lies where line 4 is.
    enche(Frame7, {{{4, Esquerda}, {15, Direita}}, {{5, Esquerda}, {7, Direita}}, {{6, Esquerda}}});
    enche(Frame5, {{{12, Esquerda}}, {{8, Esquerda}}, {{23, Esquerda}}});
    enche(Frame9, {{{42, Esquerda}, {39, Direita}}});
    enche(Frame4, {{{21, Esquerda}, {45, Direita}}});
    enche(Frame2, {{{16, Esquerda}}, {{17, Esquerda}}});
    lblTitulo[17]->setIndent(24);
    enche(Frame3, {{{20, Esquerda}, {25, Meio}, {19, Direita}}, {{18, Esquerda}, {24, Meio}, {9, Direita}}});
    enche(Frame10, {{{10, Esquerda}, {11, Direita}},
                    {{27, Esquerda}, {37, Direita}},
                    {{38, Esquerda}},
                    {{43, Esquerda}, {44, Direita}}});
    enche(Frame8, {{{28, Esquerda}, {36, Direita}},
                   {{29, Esquerda}, {40, Direita}},
                   {{30, Esquerda}, {41, Direita}},
                   {{31, Esquerda}},
                   {{32, Esquerda}},
                   {{33, Esquerda}, {34, Direita}},
                   {{35, Esquerda}}});

    auto *aviso = new QLabel(Frame1);
    aviso->setObjectName(QStringLiteral("Label1"));
    aviso->setWordWrap(true);
    aviso->setTextFormat(Qt::RichText);
    QFont fonteAviso(QStringLiteral("MS Sans Serif"));
    fonteAviso.setPointSizeF(9.75);
    aviso->setFont(fonteAviso);
    aviso->setText(QStringLiteral(
        "<span style=\"white-space: pre-wrap\">Para  alterar  dados  desta  ficha,  selecionar  a  função  <b>Nova</b>"
        "  do  menu  <b>Declaração</b>   e  informar  o  CNPJ,  o ano-calendário  e  se  a  declaração  é  "
        "retificadora  ou  não.</span>"));
    // Giving the layout its frame as parent installs it there; the warning text is not one of the
    // lblTitulo lines and stays as written.
    auto *linhaAviso = new QVBoxLayout(Frame1);
    linhaAviso->addWidget(aviso);

    auto *corpo = new QVBoxLayout(fraPJ);
    corpo->setContentsMargins(0, 0, 0, 0);
    for (QFrame *quadro : {Frame5, Frame9, Frame4, Frame2, Frame3, Frame10, Frame8, Frame1})
        corpo->addWidget(quadro);

    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(lblTituloForm);
    tudo->addWidget(FraDecla);
    tudo->addWidget(Frame7);
    tudo->addWidget(fraPJ);
    tudo->addStretch();
}

void frmDadContr::Form_Load()
{
    // Override cursors stack, so this one needs its restore below. Monta_Textos handles the
    // RuntimeError::Raised errors of the composition itself, which lets control come back here
    // after them.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Inicia_Textos();
    Monta_Textos();
    Exibe_Textos();
    QApplication::restoreOverrideCursor();
}

void frmDadContr::Inicia_Textos()
{
    Textos = Dados_Iniciais::Inicia_Textos();
}

void frmDadContr::Monta_Textos()
{
    // The result is built apart and taken over only when complete; after an error Textos and the
    // visibility of lines and frames are as they were before the call.
    Dados_Iniciais::Tela tela;
    try {
        tela = Dados_Iniciais::Monta_Textos(User_Types_Public::Declaracao_Corrente);
    } catch (const RuntimeError::Raised &falha) {
        // The operation and routine names are shared by the whole program, so they are kept, set
        // for the error report and then put back.
        const QString operacao = VarPublica::Operacao_Corrente, rotina = VarPublica::Rotina_Corrente;
        VarPublica::Operacao_Corrente = QStringLiteral("Ficha 01 - Dados Iniciais");
        VarPublica::Rotina_Corrente = QStringLiteral("(Monta_Textos)");
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
        VarPublica::Operacao_Corrente = operacao;
        VarPublica::Rotina_Corrente = rotina;
        return;
    }
    Textos = tela.Textos;
    for (int i = 0; i < Dados_Iniciais::Qtd_Textos; ++i)
        lblTitulo[i]->setVisible(tela.Visivel[i]);
    Frame5->setVisible(tela.Frame5);
    Frame9->setVisible(tela.Frame9);
    Frame4->setVisible(tela.Frame4);
    Frame2->setVisible(tela.Frame2);
    Frame3->setVisible(tela.Frame3);
    // The frame heights are kept in twips, 15 a pixel.
    Frame8->setMinimumHeight(tela.Alturas.Frame8 / 15);
    fraPJ->setVisible(true);
}

void frmDadContr::Exibe_Textos()
{
    // Hidden lines get their text too, so the labels and Textos agree for every index.
    for (int i = 0; i < Dados_Iniciais::Qtd_Textos; ++i)
        lblTitulo[i]->setText(Textos[i]);
}
