#include "Declaracao_Teste.h"
#include "Janela_Principal_Teste.h"
#include "Registro_Programa.h"
#include "backup/widgets/frmUtil_Conf_Backup_Restaura.h"
#include "declaration/frmConfirma_Exclusao.h"
#include "delivery/widgets/frmConfirmaGerar.h"
#include "delivery/widgets/frmMostraDclaGerada.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Seletor_Arvore.h"
#include "import/widgets/frmErroImportacao.h"
#include "printing/frmImprimir_Decla.h"
#include "platform/ModalDialog.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"
#include "shell/Registro_Dialogos.h"
#include "shell/Registro_Formularios.h"
#include "shell/Tree_View.h"
#include "verification/frmVerifica.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTest>
#include <QTextLayout>
#include <QtMath>

namespace {

// The two screens a user works on; the program's screen is the larger, and
// the main window takes each size in turn.
const QList<QSize> Telas = {QSize(1024, 768), QSize(1280, 800)};

QString Pasta_Capturas()
{
    return QStringLiteral(KOVA_PASTA_BUILD "/capturas_telas");
}

// The text a button or a label shows: "&&" is an ampersand, a single "&" marks
// the access key and takes no room.
QString Texto_Visivel(QString texto)
{
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(u'&');
    texto.replace(u'\x01', u'&');
    return texto;
}

bool Dentro_De_Grade(const QWidget *w, const QWidget *topo)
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
bool Alcancavel(const QWidget *w, const QWidget *topo)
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
QString Descreve(const QWidget *w)
{
    QStringList cadeia;
    for (const QWidget *p = w; p; p = p->parentWidget())
        cadeia << QStringLiteral("%1:%2[%3,%4 %5x%6]")
                      .arg(QString::fromLatin1(p->metaObject()->className()), p->objectName())
                      .arg(p->x()).arg(p->y()).arg(p->width()).arg(p->height());
    return cadeia.join(QStringLiteral(" < "));
}

// A label's text that is cut on either side.
QString Texto_Cortado_Rotulo(const QLabel *l)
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

QString Texto_Cortado_Botao(const QAbstractButton *b)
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
QString Escolha_Cortada(const QComboBox *c)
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
QSizeF Mede_Texto(const QString &texto, const QFont &fonte, qreal largura)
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
QStringList Itens_Cortados(QAbstractItemView *vista, int limite = 200)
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
QStringList Cabecalhos_Cortados(const QTableView *grade)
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
QStringList Problemas(QWidget *janela, const QSize &tela)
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
QStringList Problemas_Grades_Roladas(QWidget *janela, QWidget *formulario, const QSize &tela)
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

// Both screens, each with the tree at its first width and with the tree
// moved as `movida` names it (the column `coluna` true).
void Telas_E_Arvore(const char *coluna, const QString &movida)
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
int Arvore_Larga(const QSize &tela)
{
    return tela.width() * 7 / 10;
}

// The ways the tree panel opens a sheet: a click or a double click on its
// node, a click on its folder's button (the folder's first sheet), Tab from
// the tree above onto its folder's button.
enum class Caminho { Clique, Duplo_Clique, Botao_Pasta, Tab_Arvore };

// Each screen with the tree's panel dragged wide, leaving the sheets a place
// narrower than their forms.
const QList<std::pair<QSize, int>> Telas_Arvore_Arrastada = {{QSize(1280, 800), 900}, {QSize(1024, 768), 650}};

// The record lists: every family's sheets and the lists of the dependent form.
const QStringList Fichas_Listas = {"19",  "20", "23", "24", "25", "26", "28", "30", "31", "32", "33",
                                   "34",  "41", "42", "43", "44", "45", "52", "53", "54", "55", "56",
                                   "57",  "58", "59", "60", "61A", "61B", "62", "63", "64", "65", "66"};

// The widget, unless it shows whole in the place's sight.
QString Fora_De_Vista(const QWidget *w, const QScrollArea *rolagem)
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
QString Inicio_Fora_De_Vista(const QWidget *w, const QScrollArea *rolagem)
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
QStringList Problemas_Lista_No_Lugar(QWidget *formulario, QScrollArea *rolagem, bool semRolar = true)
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
QPoint Lugar_Botoes(QWidget *formulario)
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
[[nodiscard]] bool Assenta(QWidget *janela)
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
void Abre_Arvores(QWidget *formulario, const std::function<void(Seletor_Arvore *)> &faz)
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
QTreeWidgetItem *No_Que_Escolhe(Seletor_Arvore *arvore)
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
QStringList Problemas_Botoes_Parados(QWidget *formulario)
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
QStringList Problemas_Foco_Lista(QWidget *formulario, QScrollArea *rolagem, bool semRolar = true)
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
QStringList Problemas_Abertura(QWidget *formulario)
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
constexpr int Linhas_Minimas = 4;

// A record list's grid (the dependent form's), not its footer.
QTableView *Grade_Da_Lista(QWidget *formulario)
{
    if (QWidget *moldura = formulario->findChild<QWidget *>(QStringLiteral("PicGrid")))
        for (QTableView *g : moldura->findChildren<QTableView *>())
            if (!g->objectName().endsWith(u"_Rodape"))
                return g;
    return formulario->findChild<QTableView *>(QStringLiteral("Grid1"));
}

// A record list's grid shows four rows under its header, whatever rows it
// has, and its current row.
QStringList Problemas_Linhas_Grade(QWidget *formulario)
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
QStringList Problemas_Escolhas(QWidget *formulario)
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
QStringList Problemas_Escolhas_Estreitas(QWidget *formulario, const QSize &tela)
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
QStringList Problemas_Seletores(QWidget *formulario)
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
void Relata(const QStringList &problemas)
{
    for (const QString &p : problemas)
        qWarning().noquote() << p;
}

void Captura(QWidget *janela, const QSize &tela, const QString &nome)
{
    const QString pasta = Pasta_Capturas() + QStringLiteral("/%1x%2").arg(tela.width()).arg(tela.height());
    QDir().mkpath(pasta);
    QString arquivo = nome;
    arquivo.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    janela->grab().save(pasta + u'/' + arquivo + QStringLiteral(".png"));
}

// A drag of the splitter's handle by dx pixels, as the mouse does it.
void Arrasta(QSplitter *divisor, int dx)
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
QScrollArea *Lugar(const QWidget *formulario)
{
    QWidget *vista = formulario->parentWidget();
    return vista ? qobject_cast<QScrollArea *>(vista->parentWidget()) : nullptr;
}

// Where a widget of a sheet form lies in its place's sight.
QRect Na_Vista(const QWidget *w, const QScrollArea *lugar)
{
    return QRect(w->mapTo(lugar->viewport(), QPoint(0, 0)), w->size());
}

// A line sheet's form from its top: its title at the top and each of its
// parts (the panels, the grid's frame) close under the one above, with no
// empty band between them; a label no taller than its text, which it would
// show lower, in the middle of its height.
QStringList Problemas_Topo(QWidget *formulario)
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
QStringList Problemas_Grade_Linhas(QWidget *formulario)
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

QStringList Todas_Respostas()
{
    QStringList respostas;
    for (const char *coluna : tpDeclaracao::Colunas_Respostas)
        respostas << QString::fromLatin1(coluna);
    return respostas;
}

QList<Perfil> Perfis()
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

}

class tst_Tamanho_Telas : public Teste_Janela_Principal
{
    Q_OBJECT

    int declaracao = 0;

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
                QVERIFY(QTest::qWaitForWindowActive(janela.get()));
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

    static QScrollArea *Rolagem(QWidget *formulario)
    {
        return formulario && formulario->parentWidget()
                   ? qobject_cast<QScrollArea *>(formulario->parentWidget()->parentWidget())
                   : nullptr;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 800));
        Registro_Programa::Registra();
    }

    void init()
    {
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        abreJanela();
    }

    void cleanup() { fechaJanela(); }

    // Every registered sheet form, for the declarations that enable them, at
    // both sizes: its controls within reach, its texts whole, the tree's
    // splitter free; a picture of each under the build folder.
    void every_sheet_form_fits_the_screen_data()
    {
        QTest::addColumn<QSize>("tela");
        for (const QSize &t : Telas)
            QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(t.width()).arg(t.height()))) << t;
    }

    void every_sheet_form_fits_the_screen()
    {
        QFETCH(QSize, tela);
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

    // Every record list, with the tree at its first width: the title, the
    // buttons at the right of the edit panel and every field in sight as it
    // opens; Ok and Cancelar in sight whichever field has the focus; each
    // entry of its open lists whole. With the tree dragged to two thirds of
    // the screen, every field inside the panel, and Ok and Cancelar,
    // reachable by scrolling. Either way the list opens at its top left, its
    // grid shows four rows, and the buttons stay where they are in view
    // mode, in Incluir and with a code's name.
    void record_lists_fit_their_place_data()
    {
        Telas_E_Arvore("arvoreLarga", QStringLiteral("árvore larga"));
    }

    void record_lists_fit_their_place()
    {
        QFETCH(QSize, tela);
        QFETCH(bool, arvoreLarga);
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
                QVERIFY(QTest::qWaitForWindowActive(janela.get()));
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

    // Sheet 30 with more operations than its grid shows, the last one chosen
    // by Ctrl+End: as the tree is dragged to two thirds of the screen the
    // grid keeps four rows with the chosen one among them, the form scrolls
    // to its Incluir, Alterar and Excluir, and a click on another row
    // chooses it.
    void narrow_place_keeps_the_current_row_in_view_data()
    {
        every_sheet_form_fits_the_screen_data();
    }

    void narrow_place_keeps_the_current_row_in_view()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        for (int ordem = 2; ordem <= 15; ++ordem)
            QVERIFY(Declaracao_Teste::Insere_Operacao(declaracao, QStringLiteral("30"), ordem));
        QWidget *formulario = abreFicha(QStringLiteral("30"));
        QVERIFY(formulario);
        QTableView *grade = Grade_Da_Lista(formulario);
        QVERIFY(grade);
        QCOMPARE(grade->model()->rowCount(), 15);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(0, 0)).center());
        QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grade->currentIndex().row(), 14);
        Arrasta(janela->splArvore, Arvore_Larga(tela) - janela->picTreeView->width());
        QCOMPARE(janela->picTreeView->width(), Arvore_Larga(tela));
        QVERIFY(Assenta(janela.get()));
        Captura(janela.get(), tela, QStringLiteral("lista_30_linha_corrente_arvore_larga"));
        QStringList problemas = Problemas_Linhas_Grade(formulario);
        QScrollArea *lugar = Lugar(formulario);
        for (const char *nome : {"cmdIncluir", "cmdAlterar", "cmdExcluir"})
            if (auto *botao = formulario->findChild<QPushButton *>(QLatin1String(nome)); !Alcancavel(botao, janela.get()))
                problemas << QStringLiteral("fora de alcance: ") + Descreve(botao);
        const QModelIndex outra = grade->model()->index(grade->currentIndex().row() - 1, 0);
        lugar->ensureWidgetVisible(grade);
        QVERIFY(Assenta(janela.get()));
        const QRect r = grade->visualRect(outra);
        if (!grade->viewport()->rect().contains(r.center()) || !lugar->viewport()->rect().contains(
                                                                    grade->viewport()->mapTo(lugar->viewport(), r.center())))
            problemas << QStringLiteral("a linha acima da corrente não pode ser clicada: %1,%2 %3x%4")
                             .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        else {
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
            if (grade->currentIndex().row() != outra.row())
                problemas << QStringLiteral("o clique escolheu a linha %1").arg(grade->currentIndex().row());
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // Sheet 57 with the longest revenue code: neither the edit panel nor the
    // grid's code column grows with it; the column shows the whole name on
    // hover. With the tree at its first width, at both sizes, the name columns
    // give up width so that the amounts and the TOTAL show with no scrolling.
    void long_revenue_code_keeps_the_amounts_in_sight_data()
    {
        every_sheet_form_fits_the_screen_data();
    }

    void long_revenue_code_keeps_the_amounts_in_sight()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("SELECT Co_Receita, No_Receita, In_Orgao_Publico FROM CB_RECEITA_IR_CSLL_RET_FONTE "
                                      "ORDER BY LENGTH(No_Receita) DESC LIMIT 1")));
        QVERIFY(q.next());
        const QString codigo = q.value(0).toString().trimmed(), texto = q.value(1).toString().trimmed();
        // A code of either kind of payer is taken as a private payer's.
        const int orgao = q.value(2).toInt() == 3 ? 2 : q.value(2).toInt();
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_IR_FONTE (In_Declaracao, Nu_CNPJ, No_Fonte_Pagadora, "
                                              "In_Orgao_Publico, Co_Receita_IRRF, Va_Rendimento_Bruto, Va_IRRF, "
                                              "Va_CSLLRF, Va_ContPrev, N) VALUES (?, '11222333000181', "
                                              "'Fonte Pagadora Ltda', ?, ?, 150000, 1500, 1000, 0, 1)"),
                               {declaracao, orgao, codigo}));
        QWidget *formulario = abreFicha(QStringLiteral("57"));
        QScrollArea *rolagem = Rolagem(formulario);
        QVERIFY(rolagem);
        QStringList problemas = Problemas_Lista_No_Lugar(formulario, rolagem);
        auto *grade = formulario->findChild<QTableView *>(QStringLiteral("TDBG_PJ_IR_FONTE"));
        auto *rodape = formulario->findChild<QTableView *>(QStringLiteral("TDBG_PJ_IR_FONTE_Rodape"));
        QVERIFY(grade && rodape);
        const QSqlRecord colunas = static_cast<QSqlQueryModel *>(grade->model())->record();
        const int receita = colunas.indexOf(QStringLiteral("Co_Receita_IRRF"));
        const int limite = 30 * QFontMetrics(grade->font()).averageCharWidth() + 8;
        if (grade->columnWidth(receita) > limite)
            problemas << QStringLiteral("a coluna do código tem %1 px").arg(grade->columnWidth(receita));
        // The edit panel shows the row: its closed box keeps its width and
        // says the whole name in its tooltip.
        auto *caixa = formulario->findChild<QComboBox *>(QStringLiteral("cmbCodReceita"));
        QVERIFY(caixa);
        QCOMPARE(caixa->currentText(), texto);
        QCOMPARE(caixa->toolTip(), texto);
        if (caixa->width() >= QFontMetrics(caixa->font()).horizontalAdvance(texto))
            problemas << QStringLiteral("a caixa do código tem %1 px").arg(caixa->width());
        const QRect r = grade->visualRect(grade->model()->index(0, receita));
        QHelpEvent dica(QEvent::ToolTip, r.center(), grade->viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(grade->viewport(), &dica);
        if (QToolTip::text() != texto)
            problemas << QStringLiteral("dica da célula: \"%1\"").arg(QToolTip::text());
        QToolTip::hideText();
        // The amounts of the row, and the TOTAL with the totals under them.
        const auto fora = [&](QTableView *vista, const char *coluna) {
            const QRect c = vista->visualRect(vista->model()->index(0, colunas.indexOf(QLatin1String(coluna))));
            return vista->viewport()->rect().contains(c)
                       ? QString()
                       : QStringLiteral("%1 fora da vista de %2: %3+%4 numa vista de %5")
                             .arg(QLatin1String(coluna), vista->objectName()).arg(c.x()).arg(c.width())
                             .arg(vista->viewport()->width());
        };
        const auto confereValores = [&] {
            for (const char *coluna : {"Va_Rendimento_Bruto", "Va_IRRF", "Va_CSLLRF", "Va_ContPrev"})
                for (QTableView *vista : {grade, rodape})
                    if (const QString p = fora(vista, coluna); !p.isEmpty())
                        problemas << p;
        };
        confereValores();
        if (rodape->model()->index(0, colunas.indexOf(QStringLiteral("Va_Rendimento_Bruto"))).data().toString() != u"TOTAL")
            problemas << QStringLiteral("o rodapé não diz TOTAL sob o rendimento bruto");
        Captura(janela.get(), tela, QStringLiteral("ficha_57_receita_longa"));
        // A narrower tree gives the grid's view more room: the code column
        // takes some of it back, the amounts stay in view.
        if (tela.width() >= 1280) {
            const int antes = grade->columnWidth(receita);
            Arrasta(janela->splArvore, 300 - janela->picTreeView->width());
            QCoreApplication::processEvents();
            if (grade->columnWidth(receita) <= antes)
                problemas << QStringLiteral("com a árvore estreita a coluna do código segue com %1 px").arg(antes);
            confereValores();
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // A record list with rows keeps the layout it has without them: the
    // buttons beside the edit panel where they stood (61A), each grid caption
    // whole (60's and 54's), the amounts and the footer's TOTAL under them in
    // view (45); with the tree at its first width.
    void record_lists_with_rows_keep_their_layout_data()
    {
        every_sheet_form_fits_the_screen_data();
    }

    void record_lists_with_rows_keep_their_layout()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        const QStringList fichas = {"45", "54", "60", "61A"};
        QHash<QString, QPoint> semLinhas;
        for (const QString &ficha : fichas) {
            QWidget *formulario = abreFicha(ficha);
            QVERIFY2(formulario, qPrintable(ficha));
            semLinhas.insert(ficha, Lugar_Botoes(formulario));
        }
        const QString socio = QStringLiteral(
            "INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Co_Pais, In_PF_PJ, Nu_CPF_CNPJ, "
            "No_Nome_Empresarial, In_Qualificacao_Socio, Va_Percentual_Total, Va_Percentual_Votante, "
            "Nu_CPF_Representante, In_Qualificacao_Repre, Va_Trabalho, Va_Lucro, N) "
            "VALUES (?, ?, '105', '1', '11144477735', 'José da Silva', '05', 100, 100, '52998224725', '05', "
            "150000, 2500000, 1)");
        QVERIFY(Banco::Executa(socio, {declaracao, QStringLiteral("60")}));
        QVERIFY(Banco::Executa(socio, {declaracao, QStringLiteral("61A")}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (In_Declaracao, "
                                              "Nu_CNPJ_Estabelecimento, Va_Receita_Bruta, Co_CNAE, N) "
                                              "VALUES (?, '000181', 12345678.9, '0111301', 1)"),
                               {declaracao}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_PAGAMENTOS_SERVICOS (In_Declaracao, Co_Pais, No_Pais, "
                                              "Va_Servicos_Com_Transferencia, Va_Servicos_Sem_Transferencia_Brasil, "
                                              "Va_Servicos_Sem_Transferencia_Exterior, Va_Juros_Pagos_Fisica, "
                                              "Va_Juros_Pagos_Juridica, Va_Demais_Juros, Va_Dividendos_Fisica, "
                                              "Va_Dividendos_Juridica, N) VALUES (?, '249', 'ESTADOS UNIDOS', "
                                              "1234567.89, 2345678.9, 3456789.01, 4567890.12, 5678901.23, "
                                              "6789012.34, 7890123.45, 8901234.56, 1)"),
                               {declaracao}));
        QStringList problemas;
        for (const QString &ficha : fichas) {
            QWidget *formulario = abreFicha(ficha);
            QVERIFY2(formulario, qPrintable(ficha));
            Captura(janela.get(), tela, QStringLiteral("lista_com_linha_") + ficha);
            if (const QPoint agora = Lugar_Botoes(formulario); agora != semLinhas.value(ficha))
                problemas << ficha + QStringLiteral(": botões em %1,%2 com uma linha, em %3,%4 sem linhas")
                                         .arg(agora.x()).arg(agora.y())
                                         .arg(semLinhas.value(ficha).x()).arg(semLinhas.value(ficha).y());
            for (QTableView *grade : formulario->findChildren<QTableView *>()) {
                if (!grade->isVisible())
                    continue;
                for (const QString &t : Cabecalhos_Cortados(grade))
                    problemas << ficha + QStringLiteral(": ") + t;
                // The footer's TOTAL and every total in view, and so the
                // grid's amount columns over them.
                if (!grade->objectName().endsWith(u"_Rodape"))
                    continue;
                for (int c = 0; c < grade->model()->columnCount(); ++c) {
                    const QModelIndex i = grade->model()->index(0, c);
                    const QString texto = i.data(Qt::DisplayRole).toString();
                    const QRect r = grade->visualRect(i);
                    if (!grade->isColumnHidden(c) && !texto.isEmpty() && !grade->viewport()->rect().contains(r))
                        problemas << ficha + QStringLiteral(": \"%1\" de %2 fora da vista: %3+%4 numa vista de %5")
                                                 .arg(texto, grade->objectName()).arg(r.x()).arg(r.width())
                                                 .arg(grade->viewport()->width());
                }
            }
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // Every registered dialog, over the main window at both sizes with a
    // declaration open: centred on the window, whole on the screen, its
    // controls within reach and its texts whole; a picture of each.
    void every_dialog_fits_the_screen_data()
    {
        every_sheet_form_fits_the_screen_data();
    }

    // The dialogs that the registered ones open, shown over the main window
    // as they are shown in a run.
    void every_inner_dialog_fits_the_screen_data()
    {
        every_sheet_form_fits_the_screen_data();
    }

    void every_inner_dialog_fits_the_screen()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        const int outra = Declaracao_Teste::Insere({QStringLiteral("In_Forma_Tributacao=2")});
        QStringList problemas;
        // Each through the program's modal call, which places the dialog and
        // keeps a fixed one at the size it opens with.
        const auto confere = [&](QDialog *dialogo, const std::function<bool()> &pronto = {}) {
            const ModalDialog::Runner anterior = ModalDialog::setRunner([&](QDialog *d) {
                d->show();
                QCoreApplication::processEvents();
                if (pronto && !QTest::qWaitFor(pronto, Espera_Maxima_ms))
                    problemas << d->objectName() + QStringLiteral(": não ficou pronto");
                for (const QString &p : Problemas(d, tela))
                    problemas << d->objectName() + QStringLiteral(": ") + p;
                Captura(d, tela, QStringLiteral("dialogo_") + d->objectName());
                d->hide();
                return int(QDialog::Accepted);
            });
            ModalDialog::exec(dialogo);
            ModalDialog::setRunner(anterior);
        };
        {
            frmConfirmaGerar gravacao({declaracao}, janela.get());
            confere(&gravacao, [&gravacao] { return gravacao.panBotoes->isVisible(); });
        }
        {
            QList<Declaracao_Selecionada> escolhidas;
            for (int chave : {declaracao, outra}) {
                QSqlQuery q(Banco::db());
                q.prepare(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"));
                q.addBindValue(chave);
                QVERIFY(q.exec() && q.next());
                escolhidas << Declaracao_Selecionada{chave, q.record()};
            }
            frmConfirma_Exclusao exclusao(escolhidas, janela.get());
            confere(&exclusao);
        }
        {
            frmUtil_Conf_Backup_Restaura progresso([](Janela_Progresso *) {}, janela.get());
            confere(&progresso);
        }
        {
            frmMostraDclaGerada gravadas(janela.get());
            confere(&gravadas);
        }
        {
            frmErroImportacao erros(declaracao, janela.get());
            confere(&erros);
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // "Imprimir Declaração" with "Declaração completa" unticked shows the
    // folders below the declarations: the dialog stays on the screen, centred
    // on the window, its controls whole and apart.
    void print_dialog_with_its_folders_fits_the_screen_data()
    {
        every_sheet_form_fits_the_screen_data();
    }

    void print_dialog_with_its_folders_fits_the_screen()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        for (int i = 0; i < 30; ++i)
            Declaracao_Teste::Insere({QStringLiteral("In_Forma_Tributacao=2")});
        frmImprimir_Decla dialogo(janela.get());
        ModalDialog::centre(&dialogo);
        dialogo.show();
        QCoreApplication::processEvents();
        dialogo.grdImpressao->selectRow(0);
        QTest::mouseClick(dialogo.chkdeclaracaoCompleta, Qt::LeftButton,
                          {}, QPoint(4, dialogo.chkdeclaracaoCompleta->height() / 2));
        QCoreApplication::processEvents();
        QVERIFY(!dialogo.chkdeclaracaoCompleta->isChecked());
        QVERIFY(dialogo.grdPastas->isVisible());
        QStringList problemas = Problemas(&dialogo, tela);
        const QList<QWidget *> controles = {dialogo.grdImpressao, dialogo.chkdeclaracaoCompleta, dialogo.lblAviso,
                                            dialogo.grdPastas};
        for (int i = 0; i < controles.size(); ++i)
            for (int j = i + 1; j < controles.size(); ++j)
                if (controles[i]->geometry().intersects(controles[j]->geometry()))
                    problemas << QStringLiteral("sobrepostos: ") + Descreve(controles[i]) + QStringLiteral(" e ")
                                     + Descreve(controles[j]);
        const QPoint centro = dialogo.frameGeometry().center();
        if ((centro - janela->frameGeometry().center()).manhattanLength() > 4)
            problemas << QStringLiteral("não está centrado na janela principal");
        Captura(&dialogo, tela, QStringLiteral("dialogo_frmImprimir_Decla_pastas"));
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // The lists of pending issues, the verification's and the import's, show
    // each description whole, however long.
    void issue_list_shows_each_description_whole_data()
    {
        QTest::addColumn<QSize>("tela");
        QTest::addColumn<bool>("importacao");
        for (const QSize &t : Telas)
            for (const auto &[importacao, lista] : {std::pair{false, "verification"}, std::pair{true, "import"}})
                QTest::addRow("%dx%d, %s", t.width(), t.height(), lista) << t << importacao;
    }

    void issue_list_shows_each_description_whole()
    {
        QFETCH(QSize, tela);
        QFETCH(bool, importacao);
        poeNaTela(tela);
        abre(Perfis().first());
        const QString longa = QStringLiteral(
            "O valor informado na linha de receitas não confere com a soma dos valores das fichas de apuração "
            "dos trimestres, considerados os ajustes, as exclusões e as compensações que a pessoa jurídica "
            "declarou nas fichas próprias do período; verifique os valores informados e, se for o caso, "
            "corrija a ficha de origem antes de gravar a declaração para entrega.");
        QStringList descricoes = {QStringLiteral("Curta."), longa, longa + u' ' + longa,
                                  Geral::Obtem_Mensagem(QStringLiteral("900825"))};
        // The verification's messages may break their lines; the import's are one line each.
        if (!importacao)
            descricoes << QStringLiteral("Primeira linha\r\nSegunda linha\r\nTerceira linha\r\nQuarta linha\r\n"
                                         "Quinta linha");
        int sequencia = 0;
        for (const QString &d : descricoes)
            QVERIFY(Banco::Executa(
                QStringLiteral("INSERT INTO ERRO_PENDENCIA (In_Declaracao, Nu_Mensagem, Co_Ficha, CO_SEQUENCIA, "
                               "In_Mensagem, No_Mensagem, No_Descricao, No_Pasta, In_Modulo, Co_Chave) "
                               "VALUES (?, '880000', '09A', ?, '2', ?, ?, ?, ?, 'R20')"),
                {declaracao, QString::number(++sequencia), d,
                 importacao ? QStringLiteral("12") : QStringLiteral("Ficha 09A - Demonstração do Lucro Real"),
                 QStringLiteral("Lucro Real"), importacao ? 3 : 1}));
        VarPublica::Qtd_Erros = int(descricoes.size());
        VarPublica::Qtd_Avisos = 0;
        VarPublica::SQL_Relacao_Pendencias =
            QStringLiteral("SELECT * FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 1 ORDER BY Co_Sequencia");
        VarPublica::Valores_Relacao_Pendencias = {declaracao};
        std::unique_ptr<QDialog> lista;
        QTableView *grade = nullptr;
        if (importacao) {
            auto *erros = new frmErroImportacao(declaracao, janela.get());
            grade = erros->TDBGrid1;
            lista.reset(erros);
        } else {
            auto *verificacao = new frmVerifica(janela.get());
            grade = verificacao->TDBGrid1;
            lista.reset(verificacao);
        }
        ModalDialog::centre(lista.get());
        lista->show();
        QCoreApplication::processEvents();
        QCOMPARE(grade->model()->rowCount(), descricoes.size());
        QStringList problemas = Problemas(lista.get(), tela);
        for (const QString &i : Itens_Cortados(grade))
            problemas << QStringLiteral("descrição cortada: ") + i;
        Captura(lista.get(), tela, QStringLiteral("dialogo_%1_descricoes").arg(lista->objectName()));
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // The line sheets whose frame is sized to their lines (21, 22, 27, the
    // estimates 11 and 16, 35) open as every other line sheet: the title at
    // the top, the grid under it across the form, as tall as its lines or
    // the place; with the tree at its first width and at its narrowest, where
    // the place is wider than the form needs.
    void line_sheets_open_with_their_title_at_the_top_data()
    {
        Telas_E_Arvore("arvoreEstreita", QStringLiteral("árvore estreita"));
    }

    void line_sheets_open_with_their_title_at_the_top()
    {
        QFETCH(QSize, tela);
        QFETCH(bool, arvoreEstreita);
        poeNaTela(tela);
        Perfil anual = Perfis().at(1);
        anual.respostas << QStringLiteral("In_Meses_Periodo=111111111111");
        abre(anual);
        if (arvoreEstreita) {
            Arrasta(janela->splArvore, -janela->picTreeView->width());
            QCoreApplication::processEvents();
        }
        QStringList problemas;
        for (const QString &ficha : QStringList{"21", "22", "27", "11", "16", "35"}) {
            QVERIFY2(abreFicha(ficha), qPrintable(ficha));
            QWidget *formulario = janela->Formulario_Ficha();
            Captura(janela.get(), tela, QStringLiteral("topo_%1_%2").arg(ficha).arg(arvoreEstreita));
            for (const QString &p : Problemas_Topo(formulario) + Problemas_Grade_Linhas(formulario))
                problemas << ficha + QStringLiteral(": ") + p;
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // A dependent list's grid takes the width its columns need, as far as its
    // place holds them: no caption cut, and a value typed leaves the first
    // columns in view; with the tree at its first width and at its narrowest.
    void dependent_list_grid_uses_its_place_data()
    {
        line_sheets_open_with_their_title_at_the_top_data();
    }

    void dependent_list_grid_uses_its_place()
    {
        QFETCH(QSize, tela);
        QFETCH(bool, arvoreEstreita);
        poeNaTela(tela);
        abre(Perfis().first());
        if (arvoreEstreita) {
            Arrasta(janela->splArvore, -janela->picTreeView->width());
            QCoreApplication::processEvents();
        }
        QVERIFY(abreFicha(QStringLiteral("23")));
        QWidget *formulario = janela->Formulario_Ficha();
        auto *grade = formulario->findChild<QTableView *>(QStringLiteral("Grid1"));
        QVERIFY(grade);
        int colunas = 0, valor = -1;
        for (int c = 0; c < grade->model()->columnCount(); ++c) {
            if (grade->isColumnHidden(c))
                continue;
            colunas += grade->columnWidth(c);
            if (grade->model()->headerData(c, Qt::Horizontal).toString() == u"Valor")
                valor = c;
        }
        QVERIFY(valor >= 0);
        const int lugar = Lugar(formulario)->viewport()->width();
        QVERIFY2(colunas + 100 < lugar, qPrintable(QStringLiteral("colunas de %1 px num lugar de %2 px")
                                                       .arg(colunas).arg(lugar)));
        QVERIFY2(grade->viewport()->width() >= colunas,
                 qPrintable(QStringLiteral("grade de %1 px para colunas de %2 px num lugar de %3 px")
                                .arg(grade->width()).arg(colunas).arg(lugar)));
        QCOMPARE(grade->horizontalScrollBar()->maximum(), 0);

        grade->setFocus();
        grade->setCurrentIndex(grade->model()->index(0, valor));
        QTest::keyClicks(grade, QStringLiteral("150000"));
        QCoreApplication::processEvents();
        Captura(janela.get(), tela, QStringLiteral("lista_23_valor_%1").arg(arvoreEstreita));
        QCOMPARE(grade->horizontalScrollBar()->value(), 0);
    }

    // A field whose left part is in sight, entered by a click on that part
    // or by Tab, comes whole into sight: sheet 60's CPF/CNPJ, with the tree
    // widened until the field is cut at the place's right edge.
    void a_field_partly_in_view_scrolls_whole_into_sight_data()
    {
        QTest::addColumn<bool>("clique");
        QTest::newRow("clique") << true;
        QTest::newRow("Tab") << false;
    }

    void a_field_partly_in_view_scrolls_whole_into_sight()
    {
        QFETCH(bool, clique);
        const QSize tela(1280, 800);
        poeNaTela(tela);
        abre(Perfis().first());
        QVERIFY(abreFicha(QStringLiteral("60")));
        QWidget *formulario = janela->Formulario_Ficha();
        QScrollArea *lugar = Lugar(formulario);
        QTest::mouseClick(formulario->findChild<QPushButton *>(QStringLiteral("cmdIncluir")), Qt::LeftButton);
        QCoreApplication::processEvents();
        auto *campo = formulario->findChild<QLineEdit *>(QStringLiteral("TDBMNu_CPF_CNPJ"));
        QVERIFY(campo && campo->isEnabled());
        QVERIFY(campo != QApplication::focusWidget());
        // A sight wider than the field, through which the field shows only in
        // part: the place narrowed below the form's least width (a form that
        // fits its place narrows and reflows with it), then the form scrolled
        // sideways until the field's left part lies beyond the sight's left.
        const auto cortado = [&] {
            const QRect r = Na_Vista(campo, lugar);
            const int largura = lugar->viewport()->width();
            return largura > campo->width() && r.right() > 0 && r.left() < largura
                   && (r.left() < 0 || r.right() >= largura);
        };
        for (int i = 0; i < 5 && lugar->viewport()->width() > campo->width() + 100; ++i) {
            Arrasta(janela->splArvore, lugar->viewport()->width() - (campo->width() + 100));
            QCoreApplication::processEvents();
        }
        QScrollBar *barra = lugar->horizontalScrollBar();
        barra->setValue(barra->value() + Na_Vista(campo, lugar).left() + campo->width() / 2);
        QCoreApplication::processEvents();
        QVERIFY2(cortado(), qPrintable(Descreve(campo)));
        if (clique) {
            QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(6, campo->height() / 2));
        } else {
            for (int i = 0; i < 20 && QApplication::focusWidget() != campo; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), campo);
        QTest::keyClicks(campo, QStringLiteral("1234567890"));
        QCoreApplication::processEvents();
        Captura(janela.get(), tela, QStringLiteral("foco_60_%1").arg(clique ? u"clique" : u"tab"));
        const QRect r = Na_Vista(campo, lugar);
        QVERIFY2(lugar->viewport()->rect().contains(r),
                 qPrintable(QStringLiteral("campo em %1,%2 %3x%4 numa vista de %5 px")
                                .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(lugar->viewport()->width())));
    }

    // However the tree panel opens a sheet, its place shows the form's top
    // left once the form is laid out, whichever field the form's own code
    // gives the focus: the press on the folder's button, or the second press
    // of a double click, is no action of the user's in the sheet. At both
    // sizes with the tree dragged wide; line sheets, the folders' first
    // sheets and record lists.
    void a_sheet_opens_at_its_top_left_however_it_is_opened_data()
    {
        QTest::addColumn<QSize>("tela");
        QTest::addColumn<int>("arvore");
        QTest::addColumn<Caminho>("caminho");
        QTest::addColumn<QStringList>("fichas");
        // The first sheets of the IRPJ, CSLL, information and social security folders.
        const QStringList primeiras = {"04AR", "17R", "27", "70"};
        const QStringList todas = primeiras + QStringList{"05AR", "21", "29A", "30", "32"};
        const struct
        {
            Caminho caminho;
            const char *nome;
            QStringList fichas;
        } caminhos[] = {{Caminho::Clique, "clique no nó", todas},
                        {Caminho::Duplo_Clique, "duplo clique no nó", todas},
                        {Caminho::Botao_Pasta, "botão da pasta", primeiras},
                        {Caminho::Tab_Arvore, "Tab da árvore ao botão da pasta", primeiras}};
        for (const auto &[tela, arvore] : Telas_Arvore_Arrastada)
            for (const auto &c : caminhos)
                QTest::addRow("%dx%d, árvore de %d px, %s", tela.width(), tela.height(), arvore, c.nome)
                    << tela << arvore << c.caminho << c.fichas;
    }

    void a_sheet_opens_at_its_top_left_however_it_is_opened()
    {
        QFETCH(QSize, tela);
        QFETCH(int, arvore);
        QFETCH(Caminho, caminho);
        QFETCH(QStringList, fichas);
        poeComArvore(tela, arvore);
        QStringList problemas;
        for (const QString &ficha : fichas) {
            QWidget *formulario = abrePor(caminho, ficha);
            if (QTest::currentTestFailed())
                return;
            if (!formulario) {
                problemas << ficha + QStringLiteral(": não abriu");
                continue;
            }
            for (const QString &p : Problemas_Abertura(formulario))
                problemas << ficha + QStringLiteral(": ") + p;
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // A click inside the place ends the sheet's opening: from there the place
    // follows the focus. Sheet 30 opened by a double click, its grid (which
    // has the focus) below the sight; after a click on Incluir and one on
    // Cancelar the form gives the grid the focus back, and the place brings
    // its current row into sight.
    void a_click_in_the_place_lets_it_follow_the_focus_data()
    {
        QTest::addColumn<QSize>("tela");
        QTest::addColumn<int>("arvore");
        for (const auto &[tela, arvore] : Telas_Arvore_Arrastada)
            QTest::addRow("%dx%d, árvore de %d px", tela.width(), tela.height(), arvore) << tela << arvore;
    }

    void a_click_in_the_place_lets_it_follow_the_focus()
    {
        QFETCH(QSize, tela);
        QFETCH(int, arvore);
        poeComArvore(tela, arvore);
        QWidget *formulario = abrePor(Caminho::Duplo_Clique, QStringLiteral("30"));
        QVERIFY(formulario);
        QScrollArea *lugar = Lugar(formulario);
        QTableView *grade = Grade_Da_Lista(formulario);
        QVERIFY(grade && grade->currentIndex().isValid());
        const auto linhaNaVista = [&] {
            const QRect r = grade->visualRect(grade->currentIndex())
                                .translated(grade->viewport()->mapTo(lugar->viewport(), QPoint(0, 0)));
            return lugar->viewport()->rect().contains(r);
        };
        QCOMPARE(QApplication::focusWidget(), grade);
        QCOMPARE(Problemas_Abertura(formulario), QStringList());
        QVERIFY(!linhaNaVista());
        for (const char *botao : {"cmdIncluir", "cmdCancelar"}) {
            QTest::mouseClick(formulario->findChild<QPushButton *>(QLatin1String(botao)), Qt::LeftButton);
            QVERIFY(Assenta(janela.get()));
        }
        QCOMPARE(QApplication::focusWidget(), grade);
        QVERIFY(linhaNaVista());
    }

    // With the tree at its first width, a line sheet opens with the cell that
    // has the focus whole in sight, its title at the top left.
    void line_sheets_show_the_focused_value_cell_whole_data()
    {
        every_sheet_form_fits_the_screen_data();
    }

    void line_sheets_show_the_focused_value_cell_whole()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        QStringList problemas;
        for (const QString &ficha : QStringList{"04AR", "27", "36A"}) {
            QVERIFY2(abreFicha(ficha), qPrintable(ficha));
            QWidget *formulario = janela->Formulario_Ficha();
            QScrollArea *lugar = Lugar(formulario);
            auto *valores = formulario->findChild<QTableView *>(QStringLiteral("TDBGrid1"));
            QVERIFY(valores && valores->currentIndex().isValid());
            QWidget *foco = QApplication::focusWidget();
            if (foco != valores && !valores->isAncestorOf(foco))
                problemas << ficha + QStringLiteral(": o foco não está na grade");
            QRect celula = valores->visualRect(valores->currentIndex());
            celula.translate(valores->viewport()->mapTo(lugar->viewport(), QPoint(0, 0)));
            if (!lugar->viewport()->rect().contains(celula))
                problemas << ficha
                                 + QStringLiteral(": célula do foco em %1,%2 %3x%4 numa vista de %5 px (árvore de %6 px)")
                                       .arg(celula.x()).arg(celula.y()).arg(celula.width()).arg(celula.height())
                                       .arg(lugar->viewport()->width()).arg(janela->picTreeView->width());
            if (lugar->horizontalScrollBar()->value() != 0 || lugar->verticalScrollBar()->value() != 0)
                problemas << ficha + QStringLiteral(": abre rolado");
            Captura(janela.get(), tela, QStringLiteral("celula_") + ficha);
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    void every_dialog_fits_the_screen()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        Declaracao_Teste::Insere({QStringLiteral("In_Forma_Tributacao=2")});
        QStringList problemas;
        const ModalDialog::Runner anterior = ModalDialog::setRunner([&](QDialog *dialogo) {
            dialogo->show();
            QCoreApplication::processEvents();
            const QString nome = dialogo->objectName();
            for (const QString &p : Problemas(dialogo, tela))
                problemas << nome + QStringLiteral(": ") + p;
            const QPoint centro = dialogo->frameGeometry().center();
            const QPoint meio = janela->frameGeometry().center();
            if (dialogo->frameGeometry().height() < tela.height()
                && ((centro - meio).manhattanLength() > 4))
                problemas << nome + QStringLiteral(": não está centrado na janela principal");
            Captura(dialogo, tela, QStringLiteral("dialogo_") + nome);
            dialogo->hide();
            return int(QDialog::Rejected);
        });
        for (const QString &nome : Registro_Dialogos::Nomes())
            Registro_Dialogos::Mostra_Modal(nome, janela.get());
        ModalDialog::setRunner(anterior);
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }
};

int main(int argc, char *argv[])
{
    // The program's screen: the larger of the two sizes, without window frames.
    QTemporaryDir pasta;
    const QString configuracao = pasta.filePath(QStringLiteral("tela.json"));
    QFile arquivo(configuracao);
    if (!arquivo.open(QIODevice::WriteOnly))
        return 1;
    arquivo.write(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false,
 "screens": [{"name": "Tela", "x": 0, "y": 0, "width": 1280, "height": 800,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    arquivo.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configuracao.toLocal8Bit());
    QApplication app(argc, argv);
    tst_Tamanho_Telas teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_Tamanho_Telas.moc"
