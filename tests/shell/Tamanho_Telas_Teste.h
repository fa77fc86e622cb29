#pragma once
#include "Declaracao_Teste.h"
#include "Janela_Principal_Teste.h"
#include "Registro_Programa.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Seletor_Arvore.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"
#include "shell/Registro_Formularios.h"
#include "shell/Tree_View.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <memory>

// The main window's forms and dialogs at the two screens a user works on, looked at as the user sees them:
// what the tests of tst_Tamanho_Telas_* look for, and how they open a declaration and its sheets. Each
// program holds a group of those tests, so that none of them runs long on a busy machine.
namespace Tamanho_Telas_Teste {
// The two screens a user works on; the program's screen is the larger, and
// the main window takes each size in turn.
inline const QList<QSize> Telas = {QSize(1024, 768), QSize(1280, 800)};

inline QString Pasta_Capturas()
{
    return QStringLiteral(KOVA_PASTA_BUILD "/capturas_telas");
}

// The text a button or a label shows: "&&" is an ampersand, a single "&" marks
// the access key and takes no room.
inline QString Texto_Visivel(QString texto)
{
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(u'&');
    texto.replace(u'\x01', u'&');
    return texto;
}

inline bool Dentro_De_Grade(const QWidget *w, const QWidget *topo)
{
    for (const QWidget *p = w->parentWidget(); p && p != topo; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractSpinBox *>(p))
            return true;
    return false;
}

// Whether the whole widget can be brought into sight within the window: every
// parent holds it whole, except a scroll area, which scrolls to any part of
// its contents.
inline bool Alcancavel(const QWidget *w, const QWidget *topo)
{
    QRect r = w->rect();
    const QWidget *c = w;
    while (c != topo) {
        if (!c->rect().adjusted(-1, -1, 1, 1).contains(r))
            return false;
        const QWidget *p = c->parentWidget();
        if (!p)
            return false;
        const auto *rolagem = qobject_cast<const QScrollArea *>(p->parentWidget());
        if (rolagem && rolagem->widget() == c && p == rolagem->viewport()) {
            r = rolagem->rect();
            c = rolagem;
            continue;
        }
        r.translate(c->pos());
        c = p;
    }
    return topo->rect().adjusted(-1, -1, 1, 1).contains(r);
}

// The widget and its parents with their geometry, for the failure's message.
inline QString Descreve(const QWidget *w)
{
    QStringList cadeia;
    for (const QWidget *p = w; p; p = p->parentWidget())
        cadeia << QStringLiteral("%1:%2[%3,%4 %5x%6]")
                      .arg(QString::fromLatin1(p->metaObject()->className()), p->objectName())
                      .arg(p->x()).arg(p->y()).arg(p->width()).arg(p->height());
    return cadeia.join(QStringLiteral(" < "));
}

// A label's text that is cut on either side.
inline QString Texto_Cortado_Rotulo(const QLabel *l)
{
    const QString texto = l->buddy() ? Texto_Visivel(l->text()) : l->text();
    if (texto.trimmed().isEmpty() || !l->pixmap().isNull() || Qt::mightBeRichText(texto)
        || l->textFormat() == Qt::RichText)
        return {};
    const QRect area = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetrics medida(l->font());
    if (l->wordWrap()) {
        if (l->heightForWidth(l->width()) > l->height() + 1)
            return QStringLiteral("\"%1\" precisa de %2 px de altura").arg(texto).arg(l->heightForWidth(l->width()));
        return {};
    }
    const QStringList linhas = texto.split(u'\n');
    for (const QString &linha : linhas)
        if (medida.horizontalAdvance(linha) > area.width() + 1)
            return QStringLiteral("\"%1\" precisa de %2 px de largura").arg(linha).arg(medida.horizontalAdvance(linha));
    if (medida.height() * linhas.size() > area.height() + 1)
        return QStringLiteral("\"%1\" cortado na altura").arg(texto);
    return {};
}

inline QString Texto_Cortado_Botao(const QAbstractButton *b)
{
    // A toolbar's button shows its picture; its text is the tool tip.
    if (const auto *ferramenta = qobject_cast<const QToolButton *>(b);
        ferramenta && ferramenta->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return {};
    const QString texto = Texto_Visivel(b->text());
    if (texto.trimmed().isEmpty())
        return {};
    const QFontMetrics medida(b->font());
    int largura = 0;
    for (const QString &linha : texto.split(u'\n'))
        largura = std::max(largura, medida.horizontalAdvance(linha));
    if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b))
        largura += b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b)
                   + b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
    if (largura > b->width())
        return QStringLiteral("\"%1\" precisa de %2 px de largura").arg(texto).arg(largura);
    if (medida.height() > b->height())
        return QStringLiteral("\"%1\" cortado na altura").arg(texto);
    return {};
}

// The closed box's room for the chosen text, as the style lays the box out.
struct Acesso_Combo : QComboBox
{
    static QRect Campo_Texto(const QComboBox *c)
    {
        QStyleOptionComboBox opcao;
        (c->*(&Acesso_Combo::initStyleOption))(&opcao);
        return c->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, c);
    }
};

// The chosen entry of a closed box, when the box cuts it and its tooltip
// does not show it whole (every entry reads whole in the open list).
inline QString Escolha_Cortada(const QComboBox *c)
{
    const int largura = Acesso_Combo::Campo_Texto(c).width() - 2;
    const int precisa = QFontMetrics(c->font()).horizontalAdvance(c->currentText());
    if (precisa <= largura || c->toolTip() == c->currentText())
        return {};
    return QStringLiteral("\"%1\" precisa de %2 px, a caixa mostra %3 e não tem dica")
        .arg(c->currentText()).arg(precisa).arg(largura);
}

// A text laid out as an item view lays it out: in lines of the width given
// (or one line per line break when the width is negative).
inline QSizeF Mede_Texto(const QString &texto, const QFont &fonte, qreal largura)
{
    QString linhas = texto;
    linhas.replace(u'\n', QChar::LineSeparator);
    QTextLayout leiaute(linhas, fonte);
    QTextOption opcao;
    opcao.setWrapMode(largura >= 0 ? QTextOption::WordWrap : QTextOption::ManualWrap);
    leiaute.setTextOption(opcao);
    qreal altura = 0, maior = 0;
    leiaute.beginLayout();
    for (QTextLine linha = leiaute.createLine(); linha.isValid(); linha = leiaute.createLine()) {
        linha.setLineWidth(largura >= 0 ? largura : 1e6);
        linha.setPosition(QPointF(0, altura));
        altura += linha.height();
        maior = std::max(maior, linha.naturalTextWidth());
    }
    leiaute.endLayout();
    return QSizeF(maior, altura);
}

// The items of a list, tree or grid that their cells do not hold whole: a
// text wider than its cell (or wrapped, taller than it), or a cell that runs
// out of the view's sight. A tree is looked at wholly open; at most `limite`
// rows are looked at.
inline QStringList Itens_Cortados(QAbstractItemView *vista, int limite = 200)
{
    QStringList cortados;
    if (auto *arvore = qobject_cast<QTreeView *>(vista))
        arvore->expandAll();
    QCoreApplication::processEvents();
    const auto *tabela = qobject_cast<const QTableView *>(vista);
    const bool quebra = (tabela && tabela->wordWrap()) || (qobject_cast<QTreeView *>(vista) && qobject_cast<QTreeView *>(vista)->wordWrap());
    QList<QModelIndex> indices;
    std::function<void(const QModelIndex &)> percorre = [&](const QModelIndex &pai) {
        QAbstractItemModel *m = vista->model();
        for (int r = 0; r < m->rowCount(pai) && indices.size() < limite; ++r)
            for (int c = 0; c < m->columnCount(pai); ++c) {
                const QModelIndex i = m->index(r, c, pai);
                if (tabela && tabela->isColumnHidden(c))
                    continue;
                if (qobject_cast<QListView *>(vista) && c != qobject_cast<QListView *>(vista)->modelColumn())
                    continue;
                if (qobject_cast<QTreeView *>(vista) && c > 0)
                    continue;
                indices << i;
                if (c == 0 && m->hasChildren(i))
                    percorre(i);
            }
    };
    percorre(vista->rootIndex());
    for (const QModelIndex &i : indices) {
        const QString texto = i.data(Qt::DisplayRole).toString();
        if (texto.trimmed().isEmpty())
            continue;
        vista->scrollTo(i);
        const QRect r = vista->visualRect(i);
        // The text's room in the cell: the style's margin on either side.
        const int margem = vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1;
        const QVariant fonteItem = i.data(Qt::FontRole);
        const QSizeF medido = Mede_Texto(texto, fonteItem.isValid() ? fonteItem.value<QFont>() : vista->font(),
                                         quebra ? r.width() - 2 * margem : -1);
        const QSize precisa(qCeil(medido.width()) + 2 * margem, qCeil(medido.height()));
        const QRect vista_r = vista->viewport()->rect();
        // What shows of the cell: a list's rows may run past its sight.
        const QRect visivel = r.intersected(vista_r);
        if (precisa.width() > visivel.width() + 1 || precisa.height() > visivel.height() + 1)
            cortados << QStringLiteral("\"%1\" precisa de %2x%3, a célula tem %4x%5 em %6 numa vista de %7")
                            .arg(texto.left(80)).arg(precisa.width()).arg(precisa.height()).arg(r.width())
                            .arg(r.height()).arg(r.x()).arg(vista_r.width());
    }
    vista->scrollToTop();
    return cortados;
}

// The captions of a grid's columns that the header does not hold whole: a
// word wider than its column, or lines taller than the header.
inline QStringList Cabecalhos_Cortados(const QTableView *grade)
{
    QStringList cortados;
    const QHeaderView *cabecalho = grade->horizontalHeader();
    if (!cabecalho->isVisible() || !grade->model())
        return cortados;
    const int margem = 2 * grade->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho);
    // A header that highlights the sections of the selection draws their
    // captions bold.
    QFont fonte = cabecalho->font();
    if (cabecalho->highlightSections() && grade->selectionModel() && grade->selectionModel()->hasSelection())
        fonte.setBold(true);
    const QFontMetrics medida(fonte);
    const bool quebra = cabecalho->defaultAlignment() & Qt::TextWordWrap;
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        if (cabecalho->isSectionHidden(c) || cabecalho->sectionSize(c) == 0)
            continue;
        const QString texto = grade->model()->headerData(c, Qt::Horizontal).toString();
        if (texto.trimmed().isEmpty())
            continue;
        const QRect area(0, 0, cabecalho->sectionSize(c) - margem, 10000);
        const QRect precisa = medida.boundingRect(area, (quebra ? Qt::TextWordWrap : 0) | Qt::AlignCenter, texto);
        if (precisa.width() > area.width() + 1 || precisa.height() > cabecalho->height() - 2)
            cortados << QStringLiteral("título \"%1\" precisa de %2x%3, a coluna tem %4x%5")
                            .arg(texto).arg(precisa.width()).arg(precisa.height()).arg(cabecalho->sectionSize(c))
                            .arg(cabecalho->height());
    }
    return cortados;
}

// What a user could not reach or read in the window: controls outside it,
// texts wider or taller than their widget.
inline QStringList Problemas(QWidget *janela, const QSize &tela)
{
    QStringList problemas;
    const QRect moldura = janela->frameGeometry();
    if (!QRect(QPoint(0, 0), tela).contains(moldura))
        problemas << QStringLiteral("janela fora da tela: %1,%2 %3x%4")
                         .arg(moldura.x()).arg(moldura.y()).arg(moldura.width()).arg(moldura.height());
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        // The main window's focus button for the tree stands out of sight on purpose.
        if (!w->isVisible() || w->window() != janela || Dentro_De_Grade(w, janela)
            || w->objectName() == u"cmdTreeView")
            continue;
        const bool controle = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                              || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                              || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QTextEdit *>(w)
                              || qobject_cast<QPlainTextEdit *>(w);
        if (controle && (w->width() <= 0 || w->height() <= 0 || !Alcancavel(w, janela)))
            problemas << QStringLiteral("fora de alcance: ") + Descreve(w);
        QString cortado;
        if (const auto *l = qobject_cast<QLabel *>(w))
            cortado = Texto_Cortado_Rotulo(l);
        else if (const auto *b = qobject_cast<QAbstractButton *>(w))
            cortado = Texto_Cortado_Botao(b);
        else if (const auto *g = qobject_cast<QGroupBox *>(w);
                 g && QFontMetrics(g->font()).horizontalAdvance(Texto_Visivel(g->title())) > g->width())
            cortado = QStringLiteral("título \"%1\" mais largo que o quadro").arg(g->title());
        if (!cortado.isEmpty() && Alcancavel(w, janela))
            problemas << QStringLiteral("texto cortado em ") + Descreve(w) + QStringLiteral(": ") + cortado;
        // A label laid over another widget's place (a footer under a grid's
        // column) is cut where it runs out of its parent.
        if (const auto *l = qobject_cast<QLabel *>(w); l && !l->text().trimmed().isEmpty() && l->parentWidget()
            && !qobject_cast<QScrollArea *>(l->parentWidget()->parentWidget())
            && !l->parentWidget()->rect().adjusted(-1, -1, 1, 1).contains(l->geometry()))
            problemas << QStringLiteral("texto cortado pelo quadro em ") + Descreve(w);
        if (const auto *c = qobject_cast<QComboBox *>(w); c && Alcancavel(w, janela))
            if (const QString e = Escolha_Cortada(c); !e.isEmpty())
                problemas << QStringLiteral("escolha cortada em ") + Descreve(w) + QStringLiteral(": ") + e;
        if (const auto *g = qobject_cast<QTableView *>(w))
            for (const QString &t : Cabecalhos_Cortados(g))
                problemas << QStringLiteral("cabeçalho cortado em ") + Descreve(w) + QStringLiteral(": ") + t;
        // A grid's footer of totals under the grid's columns.
        if (auto *g = qobject_cast<QTableView *>(w); g && g->objectName().endsWith(u"_Rodape"))
            for (const QString &t : Itens_Cortados(g))
                problemas << QStringLiteral("rodapé cortado em ") + Descreve(w) + QStringLiteral(": ") + t;
    }
    return problemas;
}

// The form with each of its grids scrolled halfway to the right: what is
// laid over a grid's columns (a footer, a band) follows them whole.
inline QStringList Problemas_Grades_Roladas(QWidget *janela, QWidget *formulario, const QSize &tela)
{
    QStringList problemas;
    for (QTableView *g : formulario->findChildren<QTableView *>()) {
        QScrollBar *barra = g->horizontalScrollBar();
        if (!g->isVisible() || g->objectName().endsWith(u"_Rodape") || barra->maximum() <= barra->minimum())
            continue;
        const int antes = barra->value();
        barra->setValue((barra->minimum() + barra->maximum()) / 2);
        QCoreApplication::processEvents();
        for (const QString &p : Problemas(janela, tela))
            problemas << QStringLiteral("com a grade rolada: ") + p;
        barra->setValue(antes);
        QCoreApplication::processEvents();
    }
    return problemas;
}

// Each of the two screens, in the column `tela`.
inline void Cada_Tela()
{
    QTest::addColumn<QSize>("tela");
    for (const QSize &t : Telas)
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(t.width()).arg(t.height()))) << t;
}

// Both screens, each with the tree at its first width and with the tree
// moved as `movida` names it (the column `coluna` true).
inline void Telas_E_Arvore(const char *coluna, const QString &movida)
{
    QTest::addColumn<QSize>("tela");
    QTest::addColumn<bool>(coluna);
    for (const QSize &t : Telas)
        for (bool movidaArvore : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1x%2 %3").arg(t.width()).arg(t.height())
                                         .arg(movidaArvore ? movida : QStringLiteral("árvore na primeira largura"))))
                << t << movidaArvore;
}

// The tree's panel dragged wide, to two thirds of the screen and a little
// more, leaving a record list a narrow place.
inline int Arvore_Larga(const QSize &tela)
{
    return tela.width() * 7 / 10;
}

// The ways the tree panel opens a sheet: a click or a double click on its
// node, a click on its folder's button (the folder's first sheet), Tab from
// the tree above onto its folder's button.
enum class Caminho { Clique, Duplo_Clique, Botao_Pasta, Tab_Arvore };

// Each screen with the tree's panel dragged wide, leaving the sheets a place
// narrower than their forms.
inline const QList<std::pair<QSize, int>> Telas_Arvore_Arrastada = {{QSize(1280, 800), 900}, {QSize(1024, 768), 650}};

// The record lists: every family's sheets and the lists of the dependent form.
inline const QStringList Fichas_Listas = {"19",  "20", "23", "24", "25", "26", "28", "30", "31", "32", "33",
                                   "34",  "41", "42", "43", "44", "45", "52", "53", "54", "55", "56",
                                   "57",  "58", "59", "60", "61A", "61B", "62", "63", "64", "65", "66"};

// The widget, unless it shows whole in the place's sight.
inline QString Fora_De_Vista(const QWidget *w, const QScrollArea *rolagem)
{
    const QRect r(w->mapTo(rolagem->viewport(), QPoint(0, 0)), w->size());
    if (rolagem->viewport()->rect().adjusted(-1, -1, 1, 1).contains(r))
        return {};
    return QStringLiteral("fora de vista (%1,%2 %3x%4 numa vista de %5x%6): ")
               .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
               .arg(rolagem->viewport()->width()).arg(rolagem->viewport()->height())
           + Descreve(w);
}

// The widget, or where it is wider than the place's sight its left part
// across most of the sight, unless that shows in the sight.
inline QString Inicio_Fora_De_Vista(const QWidget *w, const QScrollArea *rolagem)
{
    const QRect r(w->mapTo(rolagem->viewport(), QPoint(0, 0)), w->size());
    const QRect visivel = r & rolagem->viewport()->rect();
    if (visivel.topLeft() == r.topLeft() && visivel.height() == r.height()
        && visivel.width() >= std::min(r.width(), rolagem->viewport()->width() - 16))
        return {};
    return QStringLiteral("início fora de vista (%1,%2 %3x%4 numa vista de %5x%6): ")
               .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
               .arg(rolagem->viewport()->width()).arg(rolagem->viewport()->height())
           + Descreve(w);
}

// What a record list shows in its place: its title, its buttons at the right
// of the edit panel (of the grid, on the dependent form) and each field
// whole inside the panel, above the grid; with no scrolling where the place
// is `semRolar`, else reachable by scrolling.
inline QStringList Problemas_Lista_No_Lugar(QWidget *formulario, QScrollArea *rolagem, bool semRolar = true)
{
    QStringList problemas;
    const auto filho = [formulario](const char *nome) { return formulario->findChild<QWidget *>(QLatin1String(nome)); };
    QWidget *painel = filho("Picture3");
    QWidget *botoes = filho(filho("panInclAltExc") && filho("panInclAltExc")->isVisible() ? "panInclAltExc" : "pancmdOkCancel");
    if (!painel) {
        painel = filho("Grid_Picture");
        botoes = filho("CmdExcluir");
    }
    QWidget *titulo = filho("lblTituloForm") ? filho("lblTituloForm") : filho("lblCaption");
    if (!painel || !botoes || !titulo)
        return {QStringLiteral("sem painel, botões ou título")};
    const QRect p(painel->mapTo(formulario, QPoint(0, 0)), painel->size());
    const QRect b(botoes->mapTo(formulario, QPoint(0, 0)), botoes->size());
    if (b.left() <= p.right() || b.left() - p.right() > 24)
        problemas << QStringLiteral("botões a %1 px da direita do painel (%2)").arg(b.left() - p.right()).arg(Descreve(botoes));
    // The title's text, whatever room its label takes.
    const QRect texto(titulo->mapTo(rolagem->viewport(), QPoint(0, 0)),
                      QSize(std::min(titulo->width(), QFontMetrics(titulo->font()).horizontalAdvance(titulo->property("text").toString())),
                            titulo->height()));
    if (semRolar ? !rolagem->viewport()->rect().contains(texto) : !Alcancavel(titulo, rolagem->window()))
        problemas << QStringLiteral("título fora de vista: ") + Descreve(titulo);
    // The edit panel's fields, each in the box with its caption; the
    // dependent form's grid.
    QList<QWidget *> vistos = {botoes};
    if (painel->objectName() != u"Picture3")
        vistos << painel;
    else
        for (QWidget *caixa : painel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (caixa->isVisible())
                vistos << caixa;
    for (QWidget *w : vistos) {
        const QString p = semRolar ? Fora_De_Vista(w, rolagem)
                          : Alcancavel(w, rolagem->window()) ? QString()
                                                             : QStringLiteral("fora de alcance: ") + Descreve(w);
        if (!p.isEmpty())
            problemas << p;
        if (w->parentWidget() == painel && !painel->rect().adjusted(-1, -1, 1, 1).contains(w->geometry()))
            problemas << QStringLiteral("campo fora do painel: ") + Descreve(w);
    }
    if (QWidget *grade = filho("PicGrid"); grade && grade->isVisible() && painel->objectName() == u"Picture3"
                                           && grade->geometry().top() <= painel->geometry().bottom())
        problemas << QStringLiteral("a grade cobre o painel: ") + Descreve(grade);
    return problemas;
}

// Where the buttons beside a record list's edit panel stand in the form.
inline QPoint Lugar_Botoes(QWidget *formulario)
{
    for (const char *nome : {"panInclAltExc", "pancmdOkCancel"})
        if (auto *botoes = formulario->findChild<QWidget *>(QLatin1String(nome)); botoes && botoes->isVisible())
            return botoes->mapTo(formulario, QPoint(0, 0));
    return {-1, -1};
}

// The layout of a window settles over a few turns of the event loop (a
// form's request for room is answered by its place on the next turn): the
// turns run until no widget of the window moves or resizes. False when it
// still moves after 50 turns, a layout that never settles.
[[nodiscard]] inline bool Assenta(QWidget *janela)
{
    QList<QRect> antes;
    for (int volta = 0; volta < 50; ++volta) {
        QCoreApplication::processEvents();
        QList<QRect> agora;
        for (const QWidget *w : janela->findChildren<QWidget *>())
            if (w->isVisible())
                agora << QRect(w->mapTo(janela, QPoint(0, 0)), w->size());
        if (agora == antes)
            return true;
        antes = agora;
    }
    return false;
}

// Each code tree of a record list being added to, dropped by a click on its
// button and handed to `faz` while it is open.
inline void Abre_Arvores(QWidget *formulario, const std::function<void(Seletor_Arvore *)> &faz)
{
    for (QPushButton *botao : formulario->findChildren<QPushButton *>()) {
        if (botao->text() != u"..." || !botao->isVisible() || !botao->isEnabled())
            continue;
        QTest::mouseClick(botao, Qt::LeftButton);
        QCoreApplication::processEvents();
        for (Seletor_Arvore *arvore : formulario->findChildren<Seletor_Arvore *>())
            if (arvore->isVisible())
                faz(arvore);
    }
}

// The first node of a code tree that chooses a code, opened to it.
inline QTreeWidgetItem *No_Que_Escolhe(Seletor_Arvore *arvore)
{
    for (QTreeWidgetItemIterator it(arvore); *it; ++it) {
        if (!arvore->Escolhe(*it))
            continue;
        for (QTreeWidgetItem *pai = (*it)->parent(); pai; pai = pai->parent())
            pai->setExpanded(true);
        return *it;
    }
    return nullptr;
}

// The buttons beside a record list's edit panel stand where they stood in
// view mode while a row is added and once a code's name shows beside its
// field (each code tree's first code chosen): the panel's columns follow
// the place's width, not what its fields show.
inline QStringList Problemas_Botoes_Parados(QWidget *formulario)
{
    auto *incluir = formulario->findChild<QPushButton *>(QStringLiteral("cmdIncluir"));
    auto *cancelar = formulario->findChild<QPushButton *>(QStringLiteral("cmdCancelar"));
    QWidget *painel = formulario->findChild<QWidget *>(QStringLiteral("Picture3"));
    if (!incluir || !cancelar || !painel || !incluir->isEnabled())
        return {};
    QStringList problemas;
    const QPoint vista = Lugar_Botoes(formulario);
    const auto confere = [&](const QString &quando) {
        if (!Assenta(formulario->window()))
            problemas << QStringLiteral("o leiaute não assenta ") + quando;
        if (const QPoint agora = Lugar_Botoes(formulario); agora != vista)
            problemas << QStringLiteral("botões em %1,%2 %3; em %4,%5 na consulta")
                             .arg(agora.x()).arg(agora.y()).arg(quando).arg(vista.x()).arg(vista.y());
    };
    QTest::mouseClick(incluir, Qt::LeftButton);
    confere(QStringLiteral("ao incluir"));
    Abre_Arvores(formulario, [&](Seletor_Arvore *arvore) {
        QTreeWidgetItem *no = No_Que_Escolhe(arvore);
        if (!no)
            return;
        arvore->scrollToItem(no);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(no).center());
        QTest::keyClick(arvore, Qt::Key_Escape);
        confere(QStringLiteral("com o nome do código ") + no->text(0).left(40));
    });
    QTest::mouseClick(cancelar, Qt::LeftButton);
    confere(QStringLiteral("depois de cancelar"));
    return problemas;
}

// Each field of a row being added takes the focus in turn: the field in
// sight (its left part, in a sight narrower than the field), and Ok and
// Cancelar with it where the place is `semRolar`, else within reach by
// scrolling.
inline QStringList Problemas_Foco_Lista(QWidget *formulario, QScrollArea *rolagem, bool semRolar = true)
{
    auto *incluir = formulario->findChild<QPushButton *>(QStringLiteral("cmdIncluir"));
    auto *ok = formulario->findChild<QPushButton *>(QStringLiteral("cmdOk"));
    auto *cancelar = formulario->findChild<QPushButton *>(QStringLiteral("cmdCancelar"));
    QWidget *painel = formulario->findChild<QWidget *>(QStringLiteral("Picture3"));
    if (!incluir || !ok || !cancelar || !painel)
        return {};
    if (!incluir->isEnabled())
        return {QStringLiteral("Incluir desabilitado")};
    QTest::mouseClick(incluir, Qt::LeftButton);
    QCoreApplication::processEvents();
    QStringList problemas;
    int focados = 0;
    for (QWidget *campo : painel->findChildren<QWidget *>()) {
        const bool controle = qobject_cast<QLineEdit *>(campo) || qobject_cast<QComboBox *>(campo)
                              || qobject_cast<QAbstractButton *>(campo);
        if (!controle || !campo->isVisible() || !campo->isEnabled() || campo->focusPolicy() == Qt::NoFocus)
            continue;
        campo->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (QApplication::focusWidget() != campo)
            continue;
        ++focados;
        for (QWidget *w : {campo, static_cast<QWidget *>(ok), static_cast<QWidget *>(cancelar)}) {
            const QString p = semRolar ? Fora_De_Vista(w, rolagem)
                              : w == campo ? Inicio_Fora_De_Vista(w, rolagem)
                              : Alcancavel(w, rolagem->window()) ? QString()
                                                                 : QStringLiteral("fora de alcance: ") + Descreve(w);
            if (!p.isEmpty())
                problemas << QStringLiteral("com o foco em %1: ").arg(campo->objectName()) + p;
        }
    }
    if (focados == 0)
        problemas << QStringLiteral("nenhum campo tomou o foco");
    QTest::mouseClick(cancelar, Qt::LeftButton);
    QCoreApplication::processEvents();
    return problemas;
}

// Where a sheet form opens: at the top left corner of its place, with its
// title and first captions, wherever its own code puts the focus; its grids
// at their first column.
inline QStringList Problemas_Abertura(QWidget *formulario)
{
    QStringList problemas;
    QWidget *vista = formulario->parentWidget();
    auto *rolagem = vista ? qobject_cast<QScrollArea *>(vista->parentWidget()) : nullptr;
    for (QTableView *g : formulario->findChildren<QTableView *>())
        if (g->isVisible() && g->horizontalScrollBar()->value() > g->horizontalScrollBar()->minimum())
            problemas << QStringLiteral("grade aberta rolada à direita: ") + Descreve(g);
    if (!rolagem)
        return problemas;
    const QScrollBar *h = rolagem->horizontalScrollBar(), *v = rolagem->verticalScrollBar();
    if (h->value() != h->minimum() || v->value() != v->minimum())
        problemas << QStringLiteral("abre rolado em %1,%2 (até %3,%4)")
                         .arg(h->value()).arg(v->value()).arg(h->maximum()).arg(v->maximum());
    return problemas;
}

// The rows a record list's grid keeps room for however narrow its place.
inline constexpr int Linhas_Minimas = 4;

// A record list's grid (the dependent form's), not its footer.
inline QTableView *Grade_Da_Lista(QWidget *formulario)
{
    if (QWidget *moldura = formulario->findChild<QWidget *>(QStringLiteral("PicGrid")))
        for (QTableView *g : moldura->findChildren<QTableView *>())
            if (!g->objectName().endsWith(u"_Rodape"))
                return g;
    return formulario->findChild<QTableView *>(QStringLiteral("Grid1"));
}

// A record list's grid shows four rows under its header, whatever rows it
// has, and its current row.
inline QStringList Problemas_Linhas_Grade(QWidget *formulario)
{
    QTableView *grade = Grade_Da_Lista(formulario);
    if (!grade)
        return {QStringLiteral("sem grade")};
    QStringList problemas;
    const int linhas = Linhas_Minimas * grade->verticalHeader()->defaultSectionSize();
    if (grade->viewport()->height() < linhas)
        problemas << QStringLiteral("a grade mostra %1 px de linhas, %2 precisa de %3: ")
                         .arg(grade->viewport()->height()).arg(Linhas_Minimas).arg(linhas)
                         + Descreve(grade);
    const QModelIndex atual = grade->currentIndex();
    if (atual.isValid()) {
        const QRect r = grade->visualRect(grade->model()->index(atual.row(), 0));
        if (r.top() < 0 || r.bottom() > grade->viewport()->height())
            problemas << QStringLiteral("linha corrente %1 fora da vista da grade (%2..%3 numa vista de %4 px)")
                             .arg(atual.row()).arg(r.top()).arg(r.bottom()).arg(grade->viewport()->height());
    }
    return problemas;
}

// The open lists of the form's choice boxes, each choice whole.
inline QStringList Problemas_Escolhas(QWidget *formulario)
{
    QStringList problemas;
    for (QComboBox *c : formulario->findChildren<QComboBox *>()) {
        if (!c->isVisible() || c->count() == 0)
            continue;
        c->showPopup();
        QCoreApplication::processEvents();
        for (const QString &i : Itens_Cortados(c->view()))
            problemas << QStringLiteral("lista cortada em ") + Descreve(c) + QStringLiteral(": ") + i;
        c->hidePopup();
        QCoreApplication::processEvents();
    }
    return problemas;
}

// The open lists of the form's choice boxes under a style whose open list is
// only as wide as its closed box (the desktop's on the users' machines; the
// test's own style widens it to its entries by itself): each entry whole, the
// list within the screen. Each box is first scrolled into sight, as the user
// does before opening it.
inline QStringList Problemas_Escolhas_Estreitas(QWidget *formulario, const QSize &tela)
{
    std::unique_ptr<QStyle> estilo(QStyleFactory::create(QStringLiteral("Windows")));
    if (!estilo)
        return {QStringLiteral("sem o estilo Windows")};
    auto *lugar = formulario->parentWidget() ? qobject_cast<QScrollArea *>(formulario->parentWidget()->parentWidget())
                                             : nullptr;
    QStringList problemas;
    for (QComboBox *c : formulario->findChildren<QComboBox *>()) {
        if (!c->isVisible() || c->count() == 0)
            continue;
        if (lugar)
            lugar->ensureWidgetVisible(c);
        c->setStyle(estilo.get());
        c->showPopup();
        QCoreApplication::processEvents();
        for (const QString &i : Itens_Cortados(c->view()))
            problemas << QStringLiteral("lista cortada em ") + Descreve(c) + QStringLiteral(": ") + i;
        const QRect lista = c->view()->window()->frameGeometry();
        if (!QRect(QPoint(0, 0), tela).contains(lista))
            problemas << QStringLiteral("lista fora da tela (%1,%2 %3x%4): ").arg(lista.x()).arg(lista.y())
                             .arg(lista.width()).arg(lista.height()) + Descreve(c);
        c->hidePopup();
        c->setStyle(nullptr);
        QCoreApplication::processEvents();
    }
    return problemas;
}

// The code trees a record list drops under its fields while a row is added,
// each node whole and the tree within the form.
inline QStringList Problemas_Seletores(QWidget *formulario)
{
    QStringList problemas;
    auto *incluir = formulario->findChild<QPushButton *>(QStringLiteral("cmdIncluir"));
    auto *cancelar = formulario->findChild<QPushButton *>(QStringLiteral("cmdCancelar"));
    if (!incluir || !cancelar || !incluir->isVisible() || !incluir->isEnabled()
        || formulario->findChildren<Seletor_Arvore *>().isEmpty())
        return problemas;
    QTest::mouseClick(incluir, Qt::LeftButton);
    QCoreApplication::processEvents();
    Abre_Arvores(formulario, [&](Seletor_Arvore *arvore) {
        if (!formulario->rect().contains(QRect(arvore->mapTo(formulario, QPoint(0, 0)), arvore->size())))
            problemas << QStringLiteral("árvore fora do formulário: ") + Descreve(arvore);
        for (const QString &i : Itens_Cortados(arvore))
            problemas << QStringLiteral("árvore cortada em ") + Descreve(arvore) + QStringLiteral(": ") + i;
        arvore->hide();
    });
    QTest::mouseClick(cancelar, Qt::LeftButton);
    QCoreApplication::processEvents();
    return problemas;
}

// Each problem on a line of its own: the failure's message is cut short.
inline void Relata(const QStringList &problemas)
{
    for (const QString &p : problemas)
        qWarning().noquote() << p;
}

inline void Captura(QWidget *janela, const QSize &tela, const QString &nome)
{
    const QString pasta = Pasta_Capturas() + QStringLiteral("/%1x%2").arg(tela.width()).arg(tela.height());
    QDir().mkpath(pasta);
    QString arquivo = nome;
    arquivo.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    janela->grab().save(pasta + u'/' + arquivo + QStringLiteral(".png"));
}

// A drag of the splitter's handle by dx pixels, as the mouse does it.
inline void Arrasta(QSplitter *divisor, int dx)
{
    QSplitterHandle *alca = divisor->handle(1);
    const QPoint inicio = alca->rect().center();
    const QPoint fim = inicio + QPoint(dx, 0);
    QMouseEvent aperta(QEvent::MouseButtonPress, inicio, alca->mapToGlobal(inicio), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(alca, &aperta);
    QMouseEvent move(QEvent::MouseMove, fim, alca->mapToGlobal(fim), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alca, &move);
    QMouseEvent solta(QEvent::MouseButtonRelease, fim, alca->mapToGlobal(fim), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(alca, &solta);
}

// The scroll area that is a sheet form's place in the main window.
inline QScrollArea *Lugar(const QWidget *formulario)
{
    QWidget *vista = formulario->parentWidget();
    return vista ? qobject_cast<QScrollArea *>(vista->parentWidget()) : nullptr;
}

// Where a widget of a sheet form lies in its place's sight.
inline QRect Na_Vista(const QWidget *w, const QScrollArea *lugar)
{
    return QRect(w->mapTo(lugar->viewport(), QPoint(0, 0)), w->size());
}

// A line sheet's form from its top: its title at the top and each of its
// parts (the panels, the grid's frame) close under the one above, with no
// empty band between them; a label no taller than its text, which it would
// show lower, in the middle of its height.
inline QStringList Problemas_Topo(QWidget *formulario)
{
    QList<QWidget *> partes;
    for (QWidget *w : formulario->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            partes << w;
    std::sort(partes.begin(), partes.end(), [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
    QStringList problemas;
    int fundo = 0;
    for (const QWidget *w : partes) {
        if (w->y() - fundo > 12)
            problemas << QStringLiteral("%1 px vazios acima de ").arg(w->y() - fundo) + Descreve(w);
        int altura = w->height();
        if (const auto *l = qobject_cast<const QLabel *>(w)) {
            altura = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
            if (w->height() - altura > 12)
                problemas << QStringLiteral("rótulo de %1 px para um texto de %2 px: ").arg(w->height()).arg(altura)
                                 + Descreve(w);
        }
        fundo = std::max(fundo, w->y() + altura);
    }
    return problemas;
}

// A line sheet's grid in its place: as wide as the form between its margins,
// and showing its lines down to the bottom of the place (or all of them,
// where they take less), never past it.
inline QStringList Problemas_Grade_Linhas(QWidget *formulario)
{
    QStringList problemas;
    const QScrollArea *lugar = Lugar(formulario);
    auto *grade = formulario->findChild<QFrame *>(QStringLiteral("Grade_Linhas"));
    auto *valores = grade ? grade->findChild<QTableView *>(QStringLiteral("TDBGrid1")) : nullptr;
    if (!lugar || !valores)
        return {QStringLiteral("sem grade de linhas")};
    const QRect r = Na_Vista(grade, lugar);
    const int altura = lugar->viewport()->height();
    if (grade->width() < formulario->width() - 2 * 8 - 2)
        problemas << QStringLiteral("grade de %1 px num formulário de %2 px")
                         .arg(grade->width()).arg(formulario->width());
    if (r.bottom() >= altura)
        problemas << QStringLiteral("grade passa do fim do lugar: ") + Descreve(grade);
    if (valores->verticalScrollBar()->maximum() > 0 && r.bottom() < altura - 12)
        problemas << QStringLiteral("grade com linhas fora de vista termina %1 px acima do fim do lugar: ")
                             .arg(altura - r.bottom())
                         + Descreve(grade);
    return problemas;
}

// The declarations that, together, enable every sheet form: each answer set
// with the parent rows its dependent sheets need.
struct Perfil
{
    const char *nome;
    QStringList respostas;
};

inline QStringList Todas_Respostas()
{
    QStringList respostas;
    for (const char *coluna : tpDeclaracao::Colunas_Respostas)
        respostas << QString::fromLatin1(coluna);
    return respostas;
}

inline QList<Perfil> Perfis()
{
    const QStringList todas = Todas_Respostas();
    return {
        {"real_trimestral", todas},
        {"real_anual", todas + QStringList{"In_Forma_Apuracao=1", "In_Meses_Real=111111111111"}},
        {"sucedida", todas + QStringList{"In_Situacao_Declaracao=1", "In_Evento=2", "Da_Evento=30062011"}},
        {"presumido", todas + QStringList{"In_Forma_Tributacao=2"}},
        {"arbitrado", todas + QStringList{"In_Forma_Tributacao=3"}},
        {"imune", todas + QStringList{"In_Forma_Tributacao=6", "In_Forma_Apuracao=3", "In_Tipo_Entidade_Imunes_Isentas=01"}},
        {"isenta", todas + QStringList{"In_Forma_Tributacao=7", "In_Forma_Apuracao=3", "In_Tipo_Entidade_Imunes_Isentas=05"}},
    };
}

// A test of the group: the main window (init() calls abreJanelaEdicao(), cleanup() fechaJanela()) on the
// program's screen, and a declaration opened by abre().
class Teste_Tamanho_Telas : public Teste_Janela_Principal
{
public:
    // Before the application starts (QTEST_MAIN calls it): the program's screen, the larger of the two sizes,
    // without window frames.
    static void initMain()
    {
        static QTemporaryDir pasta;
        const QString configuracao = pasta.filePath(QStringLiteral("tela.json"));
        QFile arquivo(configuracao);
        if (!arquivo.open(QIODevice::WriteOnly))
            qFatal("sem o arquivo da tela em %s", qPrintable(configuracao));
        arquivo.write(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false,
 "screens": [{"name": "Tela", "x": 0, "y": 0, "width": 1280, "height": 800,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        arquivo.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configuracao.toLocal8Bit());
    }

protected:
    int declaracao = 0;

    // The test case's start: the program's screen, and every module registered as the program registers it.
    static void iniciaPrograma()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 800));
        Registro_Programa::Registra();
    }

    // Each test's start: the main window shown, in edit mode.
    void abreJanelaEdicao()
    {
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        abreJanela();
    }

    // A stored declaration of the profile, with a row of each parent list, opened.
    void abre(const Perfil &perfil)
    {
        declaracao = Declaracao_Teste::Insere(perfil.respostas);
        QVERIFY2(declaracao > 0, perfil.nome);
        QVERIFY(Declaracao_Teste::Completa_Cadastro(declaracao));
        QVERIFY(Declaracao_Teste::Insere_Operacao(declaracao, QStringLiteral("30"), 1));
        QVERIFY(Declaracao_Teste::Insere_Operacao(declaracao, QStringLiteral("32"), 1));
        QVERIFY(Declaracao_Teste::Insere_Empresa(declaracao));
        QVERIFY(Declaracao_Teste::Insere_Consorcio(declaracao, QStringLiteral("1")));
        QVERIFY(Declaracao_Teste::Insere_Estabelecimento(declaracao, QStringLiteral("000262")));
        Banco::Carrega_Declaracao_Por_Id(declaracao);
        Geral::Reabre_Visao_Declaracao(0);
        QCoreApplication::processEvents();
    }

    void poeNaTela(const QSize &tela)
    {
        janela->showNormal();
        janela->setGeometry(QRect(QPoint(0, 0), tela));
        QCoreApplication::processEvents();
        QCOMPARE(janela->frameGeometry().size(), tela);
    }

    // The window at the screen's size with the first profile's declaration
    // open and the tree's panel dragged to `arvore` pixels.
    void poeComArvore(const QSize &tela, int arvore)
    {
        poeNaTela(tela);
        abre(Perfis().first());
        Arrasta(janela->splArvore, arvore - janela->picTreeView->width());
        QCOMPARE(janela->picTreeView->width(), arvore);
    }

    // The splitter moves the tree panel's edge both ways with a sheet shown.
    void confereDivisor(const QString &ficha)
    {
        QSplitter *divisor = janela->splArvore;
        const int antes = janela->picTreeView->width();
        Arrasta(divisor, -400);
        const int estreita = janela->picTreeView->width();
        Arrasta(divisor, 300);
        const int larga = janela->picTreeView->width();
        QVERIFY2(larga >= estreita + 250, qPrintable(QStringLiteral("%1: o divisor não alarga a árvore (%2 -> %3)")
                                                         .arg(ficha).arg(estreita).arg(larga)));
        Arrasta(divisor, -150);
        QVERIFY2(janela->picTreeView->width() <= larga - 100,
                 qPrintable(QStringLiteral("%1: o divisor não estreita a árvore").arg(ficha)));
        // Back where it stood, so that the next sheet opens with the tree as the user left it.
        Arrasta(divisor, antes - janela->picTreeView->width());
        QCOMPARE(janela->picTreeView->width(), antes);
    }

    // The node of a sheet in the declaration's trees, its folder opened by a
    // click on its button (which opens the folder's first sheet) and the node
    // scrolled into sight; nullptr when no tree shows the sheet.
    QTreeWidgetItem *noDaFicha(const QString &ficha, int *pasta = nullptr)
    {
        for (int f = 0; f <= VarPublica::Ultima_Pasta; ++f) {
            QString numero;
            for (const Tree_View::tpNoPasta &e : Tree_View::Nos_Pastas[f])
                if (e.Nu_Ficha == ficha && !e.Nu_No.isEmpty())
                    numero = e.Nu_No;
            if (numero.isEmpty())
                continue;
            QTest::mouseClick(janela->cmdForms[f], Qt::LeftButton);
            QTreeWidget *arvore = janela->trvForms[f];
            arvore->expandAll();
            for (QTreeWidgetItemIterator it(arvore); *it; ++it) {
                if ((*it)->data(0, Qt::UserRole).toString().mid(1) != numero || (*it)->isHidden())
                    continue;
                arvore->scrollToItem(*it);
                if (pasta)
                    *pasta = f;
                return *it;
            }
        }
        return nullptr;
    }

    // Where a click on a node lands: on its title.
    static QPoint Ponto_No(QTreeWidget *arvore, QTreeWidgetItem *no)
    {
        const QRect r = arvore->visualItemRect(no);
        return QPoint(std::clamp(r.left() + 30, 2, arvore->viewport()->width() - 2), r.center().y());
    }

    // The sheet form once its layout settled: nullptr, and a failure, when it
    // does not settle; nullptr when the sheet is not the one open.
    QWidget *fichaAssentada(const QString &ficha)
    {
        if (!Assenta(janela.get())) {
            QTest::qFail(qPrintable(QStringLiteral("o leiaute da ficha %1 não assenta").arg(ficha)), __FILE__, __LINE__);
            return nullptr;
        }
        return VarPublica::Ficha_Corrente == ficha ? janela->Formulario_Ficha() : nullptr;
    }

    // Opens a sheet by a click on its node in the declaration's trees, as the
    // user sees it once its layout settled: the form shown, or nullptr when no
    // tree shows the sheet.
    QWidget *abreFicha(const QString &ficha)
    {
        QTreeWidgetItem *no = noDaFicha(ficha);
        if (!no)
            return nullptr;
        QTreeWidget *arvore = no->treeWidget();
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, Ponto_No(arvore, no));
        return fichaAssentada(ficha);
    }

    // Opens a sheet the way named, as the user does: the form once laid out.
    // A sheet reached by its node is first left for another of its folder,
    // where there is one, so that the click opens it rather than giving the
    // sheet open the focus.
    QWidget *abrePor(Caminho caminho, const QString &ficha)
    {
        int pasta = -1;
        QTreeWidgetItem *no = noDaFicha(ficha, &pasta);
        if (!no)
            return nullptr;
        QTreeWidget *arvore = no->treeWidget();
        switch (caminho) {
        case Caminho::Botao_Pasta:
            QTest::mouseClick(janela->cmdForms[pasta == 0 ? 1 : 0], Qt::LeftButton);
            QTest::mouseClick(janela->cmdForms[pasta], Qt::LeftButton);
            break;
        case Caminho::Tab_Arvore: {
            if (pasta == 0)
                return nullptr;
            // The folder above open, the user's focus in its tree.
            QTest::mouseClick(janela->cmdForms[pasta - 1], Qt::LeftButton);
            QTreeWidget *acima = janela->trvForms[pasta - 1];
            acima->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(acima, Qt::Key_Tab);
            break;
        }
        case Caminho::Clique:
        case Caminho::Duplo_Clique: {
            if (VarPublica::Ficha_Corrente == ficha)
                for (QTreeWidgetItemIterator it(arvore); *it; ++it)
                    if (*it != no && !(*it)->isHidden() && (*it)->childCount() == 0) {
                        arvore->scrollToItem(*it);
                        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, Ponto_No(arvore, *it));
                        break;
                    }
            arvore->scrollToItem(no);
            const QPoint ponto = Ponto_No(arvore, no);
            QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, ponto);
            if (caminho == Caminho::Duplo_Clique) {
                // A double click's second press comes before its double click.
                QTest::mousePress(arvore->viewport(), Qt::LeftButton, {}, ponto);
                QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, {}, ponto);
                QTest::mouseRelease(arvore->viewport(), Qt::LeftButton, {}, ponto);
            }
            break;
        }
        }
        return fichaAssentada(ficha);
    }

    // Every sheet of the declaration's trees, opened by a click on its node.
    void percorreFichas(const QSize &tela, QSet<QString> &vistas, QSet<QString> &formularios, QStringList &problemas)
    {
        for (int f = 0; f <= VarPublica::Ultima_Pasta; ++f) {
            QTest::mouseClick(janela->cmdForms[f], Qt::LeftButton);
            QTreeWidget *arvore = janela->trvForms[f];
            QList<QTreeWidgetItem *> nos;
            for (QTreeWidgetItemIterator it(arvore); *it; ++it)
                nos << *it;
            for (QTreeWidgetItem *no : nos) {
                const QString numero = no->data(0, Qt::UserRole).toString().mid(1);
                QString ficha;
                for (const Tree_View::tpNoPasta &e : Tree_View::Nos_Pastas[f])
                    if (e.Nu_No == numero && !numero.isEmpty())
                        ficha = e.Nu_Ficha;
                if (ficha.isEmpty() || no->isHidden() || vistas.contains(ficha))
                    continue;
                // A pop-up looked at before leaves the window inactive: the
                // user's window is active when the sheet opens.
                janela->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
                arvore->scrollToItem(no);
                QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, Ponto_No(arvore, no));
                QCoreApplication::processEvents();
                QWidget *formulario = janela->Formulario_Ficha();
                if (VarPublica::Ficha_Corrente != ficha || !formulario)
                    continue;
                vistas << ficha;
                formularios << formulario->objectName();
                const QString nome = formulario->objectName() + u'_' + ficha;
                for (const QString &p : Problemas(janela.get(), tela) + Problemas_Abertura(formulario))
                    problemas << nome + QStringLiteral(": ") + p;
                Captura(janela.get(), tela, QStringLiteral("ficha_") + nome);
                for (const QString &p : Problemas_Escolhas(formulario) + Problemas_Seletores(formulario)
                                            + Problemas_Grades_Roladas(janela.get(), formulario, tela))
                    problemas << nome + QStringLiteral(": ") + p;
                confereDivisor(nome);
            }
        }
    }

    // Every registered sheet form at the screen's size, for the declarations that enable them: its controls
    // within reach, its texts whole, the tree's splitter free; a picture of each under the build folder.
    void confereFichas(const QSize &tela)
    {
        poeNaTela(tela);
        QSet<QString> vistas, formularios;
        QStringList problemas;
        for (const Perfil &perfil : Perfis()) {
            abre(perfil);
            percorreFichas(tela, vistas, formularios, problemas);
            Geral::Fecha_Visao_Declaracao();
        }
        QStringList faltam;
        for (const QString &nome : Registro_Formularios::Nomes())
            if (!formularios.contains(nome))
                faltam << nome;
        QVERIFY2(faltam.isEmpty(), qPrintable(QStringLiteral("formulários não abertos: ") + faltam.join(u", ")));
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // Every record list at the screen's size, with the tree at its first width: the title, the
    // buttons at the right of the edit panel and every field in sight as it
    // opens; Ok and Cancelar in sight whichever field has the focus; each
    // entry of its open lists whole. With the tree dragged to two thirds of
    // the screen (`arvoreLarga`), every field inside the panel, and Ok and Cancelar,
    // reachable by scrolling. Either way the list opens at its top left, its
    // grid shows four rows, and the buttons stay where they are in view
    // mode, in Incluir and with a code's name.
    void confereListas(const QSize &tela, bool arvoreLarga)
    {
        poeNaTela(tela);
        QSet<QString> vistas;
        QStringList problemas;
        for (const Perfil &perfil : Perfis()) {
            abre(perfil);
            if (arvoreLarga) {
                Arrasta(janela->splArvore, Arvore_Larga(tela) - janela->picTreeView->width());
                QCOMPARE(janela->picTreeView->width(), Arvore_Larga(tela));
            }
            for (const QString &ficha : Fichas_Listas) {
                if (vistas.contains(ficha))
                    continue;
                QWidget *formulario = abreFicha(ficha);
                QScrollArea *rolagem = Rolagem(formulario);
                if (!rolagem)
                    continue;
                vistas << ficha;
                const QString nome = formulario->objectName() + u'_' + ficha + QStringLiteral(": ");
                // The buttons' place looked at before the open lists, which
                // lay the boxes out under another style for a while.
                QStringList daFicha = Problemas_Abertura(formulario) + Problemas_Linhas_Grade(formulario);
                daFicha += Problemas_Lista_No_Lugar(formulario, rolagem, !arvoreLarga);
                daFicha += Problemas_Botoes_Parados(formulario);
                daFicha += Problemas_Escolhas_Estreitas(formulario, tela);
                // The open lists left the window inactive: the user's window
                // is active when a field takes the focus.
                janela->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
                Captura(janela.get(), tela, QStringLiteral("lista_") + formulario->objectName() + u'_' + ficha
                                                + (arvoreLarga ? QStringLiteral("_arvore_larga") : QString()));
                daFicha += Problemas_Foco_Lista(formulario, rolagem, !arvoreLarga);
                for (const QString &p : daFicha)
                    problemas << nome + p;
            }
            Geral::Fecha_Visao_Declaracao();
        }
        QStringList faltam;
        for (const QString &ficha : Fichas_Listas)
            if (!vistas.contains(ficha))
                faltam << ficha;
        QVERIFY2(faltam.isEmpty(), qPrintable(QStringLiteral("fichas não abertas: ") + faltam.join(u", ")));
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    static QScrollArea *Rolagem(QWidget *formulario)
    {
        return formulario && formulario->parentWidget()
                   ? qobject_cast<QScrollArea *>(formulario->parentWidget()->parentWidget())
                   : nullptr;
    }
};

}
