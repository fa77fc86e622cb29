#include "MDIKova.h"

#include "Principal.h"
#include "Registro_Formularios.h"
#include "Tree_View.h"
#include "foundation/Geral.h"
#include "foundation/UiHooks.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/ProgramSettings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPolygon>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <utility>

namespace {

MDIKova *instancia = nullptr;

// The background of the MDI area, light yellow.
const QColor Fundo(255, 255, 192);

QIcon iconeJanela()
{
    QPixmap figura(32, 32);
    figura.fill(QColor(0, 51, 102));
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 204, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(figura.rect().adjusted(2, 2, -2, -2));
    p.setPen(QColor(0, 51, 102));
    p.setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    p.drawText(figura.rect(), Qt::AlignCenter, QStringLiteral("K"));
    return QIcon(figura);
}

// A folder's name on its button, broken into lines where it is wider than the
// button, as the original's buttons did.
QString legendaBotao(const QString &nome, const QPushButton *botao)
{
    const QFontMetrics medida(botao->font());
    const int largura = botao->width() - 8;
    if (medida.horizontalAdvance(nome) <= largura)
        return nome;
    QStringList linhas;
    for (const QString &palavra : nome.split(u' ', Qt::SkipEmptyParts)) {
        if (!linhas.isEmpty() && medida.horizontalAdvance(linhas.last() + u' ' + palavra) <= largura)
            linhas.last() += u' ' + palavra;
        else
            linhas << palavra;
    }
    return linhas.join(u'\n');
}

}

// The sheet form's place in the MDI area. A form gets the room there is and
// never less than its minimum; where the room is smaller it scrolls: the area
// never asks the splitter for the form's width, so the tree panel can always
// be widened again. The form is sized here rather than by the scroll area's
// own resizing, which would give a form with wrapped texts its preferred
// height and make a line grid as tall as all its lines. The form opens at its
// top left corner however it was opened; from the user's first key or click
// in the place on, the field that takes the focus, and the cell a grid with
// the focus moves to, are scrolled wholly into sight, and a key is never
// typed into a field out of sight. Closing the place closes the form, whose
// own closing checks run.
namespace {

// The room kept around a field brought into sight, in pixels.
constexpr int Margem_Campo = 8;

// Where a scroll bar goes so that a stretch of the form from `inicio`, of
// `tamanho` pixels, shows whole in a sight of `vista` pixels that starts at
// `atual`, moving no more than it must. A stretch larger than the sight shows
// its start.
int Posicao_Para_Ver(int atual, int inicio, int tamanho, int vista)
{
    const int fim = tamanho + 2 * Margem_Campo > vista ? inicio + Margem_Campo : inicio + tamanho + Margem_Campo;
    if (inicio - Margem_Campo < atual)
        return inicio - Margem_Campo;
    if (fim > atual + vista)
        return fim - vista;
    return atual;
}

// Calls `faz` once, at the user's first key, click or wheel turn inside the
// place `lugar` from its creation on, telling whether it was a key, and goes.
// Only what reaches a widget of the place counts: the press on a folder's
// button or the second press of a double click on the tree that opened the
// sheet is still being delivered to the tree panel when the place exists.
class Primeira_Acao : public QObject
{
public:
    Primeira_Acao(QWidget *lugar, std::function<void(bool)> faz) : QObject(lugar), m_lugar(lugar), m_faz(std::move(faz))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        const QEvent::Type tipo = evento->type();
        const bool tecla = tipo == QEvent::KeyPress || tipo == QEvent::ShortcutOverride;
        if (m_faz && (tecla || tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick
                      || tipo == QEvent::Wheel) && No_Lugar(alvo)) {
            qApp->removeEventFilter(this);
            std::exchange(m_faz, nullptr)(tecla);
            deleteLater();
        }
        return false;
    }

private:
    bool No_Lugar(const QObject *alvo) const
    {
        return Formularios::Controle_Proprio(m_lugar, alvo);
    }

    QWidget *m_lugar;
    std::function<void(bool)> m_faz;
};

class Rolagem_Ficha : public QScrollArea
{
public:
    explicit Rolagem_Ficha(QWidget *formulario)
    {
        setObjectName(QStringLiteral("scrFicha"));
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidget(formulario);
        setWindowTitle(formulario->windowTitle());
        formulario->installEventFilter(this);
        m_focoMudou = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *agora) {
            Segue_Foco(agora);
            Mostra_Campo(agora);
        });
        new Primeira_Acao(this, [this](bool tecla) {
            m_abrindo = false;
            // What is typed goes to the field that has the focus: it comes
            // into sight once the key is handled.
            if (tecla)
                QMetaObject::invokeMethod(this, [this] { Mostra_Campo(QApplication::focusWidget()); },
                                          Qt::QueuedConnection);
        });
    }

    // The form's fields may take the focus while the place's own widgets
    // are being destroyed, after its members are gone.
    ~Rolagem_Ficha() override
    {
        disconnect(m_focoMudou);
        disconnect(m_cursor);
    }

private:
    // The least height the form takes at a width: a form whose fields reflow
    // into fewer columns as it narrows grows taller, which its least size,
    // measured at its widest, does not tell.
    static int Altura_Minima(const QWidget *f, int largura)
    {
        const int minima = f->minimumSizeHint().expandedTo(f->minimumSize()).height();
        const QLayout *leiaute = f->layout();
        if (!leiaute || !leiaute->hasHeightForWidth())
            return minima;
        return std::max(minima, leiaute->totalMinimumHeightForWidth(largura));
    }

    // The form as large as the place's sight, never less than its least
    // width nor than its least height at the width it gets; each scroll bar
    // shown where that is more than the sight, and the room it takes
    // counted (a vertical bar narrows the form, which may then grow taller).
    void Ajusta_Formulario()
    {
        QWidget *f = widget();
        if (!f)
            return;
        const int larguraMinima = f->minimumSizeHint().expandedTo(f->minimumSize()).width();
        // A form bounded in width is measured at the width it will take, not
        // at the sight's: at a greater width its fields would lie in more
        // columns and its least height would come out too small.
        const int larguraMaxima = std::max(larguraMinima, f->maximumWidth());
        const QSize area = size();
        const int barraH = horizontalScrollBar()->sizeHint().height();
        const int barraV = verticalScrollBar()->sizeHint().width();
        bool horizontal = false, vertical = false;
        QSize vista, forma;
        // A bar shown may call for the other: a few rounds settle them.
        for (int volta = 0; volta < 3; ++volta) {
            vista = QSize(area.width() - (vertical ? barraV : 0), area.height() - (horizontal ? barraH : 0));
            forma.setWidth(std::min(std::max(larguraMinima, vista.width()), larguraMaxima));
            forma.setHeight(std::max(Altura_Minima(f, forma.width()), vista.height()));
            horizontal = forma.width() > vista.width();
            vertical = forma.height() > vista.height();
        }
        f->resize(forma.boundedTo(f->maximumSize()));
        if (m_abrindo)
            Volta_Ao_Inicio();
        Mostra_Campo_Movido();
    }

    // A field of the form's own, inside it.
    bool Do_Formulario(const QWidget *campo) const
    {
        return campo && widget() && campo != widget() && widget()->isAncestorOf(campo);
    }

    QRect Retangulo_Campo(const QWidget *campo) const
    {
        return QRect(campo->mapTo(widget(), QPoint(0, 0)), campo->size());
    }

    // What of a field must be seen, in the form: the field, or, in a grid,
    // its current cell, across the grid's whole width where that fits (a line
    // sheet's values beside the cell typed in).
    QRect Area_Campo(const QWidget *campo) const
    {
        const QRect r = Retangulo_Campo(campo);
        const auto *grade = qobject_cast<const QAbstractItemView *>(campo);
        const QModelIndex atual = grade ? grade->currentIndex() : QModelIndex();
        if (!atual.isValid())
            return r;
        // A cell the grid has not scrolled to yet lies outside it: the grid
        // then shows its corner.
        const QRect celula = grade->visualRect(atual).translated(grade->viewport()->mapTo(widget(), QPoint(0, 0))) & r;
        if (celula.isEmpty())
            return r;
        if (r.width() + 2 * Margem_Campo <= viewport()->width())
            return QRect(r.left(), celula.top(), r.width(), celula.height());
        return celula;
    }

    // A field that fits is brought whole into sight; a larger one shows its
    // top left corner, the scroll moving no more than it must. While the form
    // opens, the focus its own code gives a field moves nothing.
    void Mostra_Campo(QWidget *campo)
    {
        if (m_abrindo || !Do_Formulario(campo))
            return;
        const QRect r = Area_Campo(campo);
        QScrollBar *h = horizontalScrollBar(), *v = verticalScrollBar();
        h->setValue(Posicao_Para_Ver(h->value(), r.left(), r.width(), viewport()->width()));
        v->setValue(Posicao_Para_Ver(v->value(), r.top(), r.height(), viewport()->height()));
        m_campoMostrado = campo;
        m_retanguloMostrado = Retangulo_Campo(campo);
    }

    // Whether what must be seen of the field shows in the sight: whole, or,
    // where it is larger than the sight, in part.
    bool Em_Vista(const QWidget *campo) const
    {
        const QRect vista(-widget()->pos(), viewport()->size());
        const QRect r = Area_Campo(campo);
        if (r.width() <= vista.width() && r.height() <= vista.height())
            return vista.contains(r);
        return vista.intersects(r);
    }

    // The control with the focus in the form is watched: a key comes to it
    // in sight (a click on a line's description moves a grid's cell without
    // moving the focus, and the place may have narrowed since), and a grid
    // brings the cell it moves to into sight.
    void Segue_Foco(QWidget *agora)
    {
        if (m_foco)
            m_foco->removeEventFilter(this);
        disconnect(m_cursor);
        m_foco = Do_Formulario(agora) ? agora : nullptr;
        if (!m_foco)
            return;
        m_foco->installEventFilter(this);
        if (auto *grade = qobject_cast<QAbstractItemView *>(agora); grade && grade->selectionModel())
            m_cursor = connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, this,
                               [this, grade] { Mostra_Campo(grade); });
    }

    // The form laid out again may move or resize the field that has the
    // focus (its panel growing as it enters a mode): it is brought back into
    // sight where it moved.
    void Mostra_Campo_Movido()
    {
        QWidget *campo = QApplication::focusWidget();
        if (m_abrindo || campo != m_campoMostrado || !Do_Formulario(campo)
            || Retangulo_Campo(campo) == m_retanguloMostrado)
            return;
        Mostra_Campo(campo);
    }

    // A form opens at its top left corner, where its title and its first
    // fields are, whichever field its own code gives the focus (a grid's
    // current row at the bottom, a button at the far right would scroll the
    // title and the captions out of sight), and stays there as its layout
    // settles.
    void Volta_Ao_Inicio()
    {
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    }

protected:
    void resizeEvent(QResizeEvent *evento) override
    {
        QScrollArea::resizeEvent(evento);
        Ajusta_Formulario();
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == m_foco && evento->type() == QEvent::KeyPress && !m_abrindo && !Em_Vista(m_foco))
            Mostra_Campo(m_foco);
        if (objeto == widget() && evento->type() == QEvent::LayoutRequest)
            QMetaObject::invokeMethod(this, [this] { Ajusta_Formulario(); }, Qt::QueuedConnection);
        // The focus and the layout settle while the form is shown.
        if (objeto == widget() && evento->type() == QEvent::Show && m_abrindo)
            QMetaObject::invokeMethod(this, [this] { if (m_abrindo) Volta_Ao_Inicio(); }, Qt::QueuedConnection);
        return QScrollArea::eventFilter(objeto, evento);
    }

    void closeEvent(QCloseEvent *evento) override
    {
        if (widget() && !widget()->close()) {
            evento->ignore();
            return;
        }
        evento->accept();
    }

private:
    // Opening: until the user's first key or click in the place.
    bool m_abrindo = true;
    // The field last brought into sight, and where it was then.
    QPointer<QWidget> m_campoMostrado;
    QRect m_retanguloMostrado;
    // The form's control with the focus, and its grid's cursor watched.
    QPointer<QWidget> m_foco;
    QMetaObject::Connection m_focoMudou, m_cursor;
};

}

// The setting that keeps the width the user gave the sheet tree's panel.
const QString Chave_Largura_Arvore = QStringLiteral("Janela/LarguraArvore");

MDIKova::MDIKova(QWidget *parent) : QMainWindow(parent)
{
    instancia = this;
    setObjectName(QStringLiteral("MDIKova"));
    setWindowTitle(QStringLiteral("KOVA 2011"));
    setWindowIcon(iconeJanela());

    splArvore = new QSplitter(Qt::Horizontal, this);
    splArvore->setObjectName(QStringLiteral("splArvore"));
    splArvore->setChildrenCollapsible(false);
    Cria_Painel_Arvore();
    mdiArea = new QMdiArea;
    mdiArea->setBackground(Fundo);
    splArvore->addWidget(picTreeView);
    splArvore->addWidget(mdiArea);
    splArvore->setStretchFactor(0, 0);
    splArvore->setStretchFactor(1, 1);
    connect(splArvore, &QSplitter::splitterMoved, this, [this] {
        larguraArvoreGuardada = picTreeView->width();
        ProgramSettings::setValue(VarPublica::Pasta_Aplicativo, Chave_Largura_Arvore, larguraArvoreGuardada);
    });
    setCentralWidget(splArvore);

    Cria_Menus();
    Cria_Barra();
    Mostra_Paineis(false);
    picTreeView->hide();
    picTreeView->setEnabled(false);

    resize(1000, 700);
    setWindowState(Qt::WindowMaximized);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &MDIKova::Timer1_Timer);

    Instala_Ganchos();
}

MDIKova::~MDIKova()
{
    Restaura_Ganchos();
    // The sheet forms go before the window whose state they may touch.
    delete mdiArea;
    mdiArea = nullptr;
    if (instancia == this)
        instancia = nullptr;
}

MDIKova *MDIKova::Instancia()
{
    return instancia;
}

int MDIKova::Pixels(int twips)
{
    return qRound(twips / 15.0);
}

void MDIKova::Form_Load()
{
    setWindowTitle(QStringLiteral("KOVA 2011"));
    QApplication::setApplicationDisplayName(QStringLiteral("KOVA 2011"));
    const int quantidade = Principal::Carrega_Principal();
    Geral::Ajusta_Menus_Por_Quantidade(quantidade);
    Geral::Ajusta_Botoes_Por_Quantidade(quantidade);
    Timer1.start(200);
}

void MDIKova::Timer1_Timer()
{
    Timer1.stop();
    QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- menus

QAction *MDIKova::Entrada(QMenu *menu, const char *nome, const QString &legenda, const QKeySequence &atalho,
                          void (*comando)())
{
    QAction *acao = menu->addAction(legenda);
    acao->setObjectName(QString::fromLatin1(nome));
    acao->setShortcut(atalho);
    if (comando)
        connect(acao, &QAction::triggered, this, [comando] { comando(); });
    itens.insert(acao->objectName(), acao);
    return acao;
}

// "Menu" lets Sair through the closing test. It cannot be chosen while a record
// list is adding or changing a record: navigation, and this command, are off then.
void MDIKova::mnuSair_Click()
{
    VarPublica::Modo_Edicao = QStringLiteral("Menu");
    close();
}

void MDIKova::Mostra_Paineis(bool visiveis)
{
    for (QAction *acao : acoesPaineis)
        acao->setVisible(visiveis);
}

// ---------------------------------------------------------------- folders and trees

void MDIKova::Ajusta_Largura_Painel()
{
    const int largura = std::max(picTreeView->width() - Pixels(65), Pixels(30));
    for (int i = 0; i < int(cmdForms.size()); ++i) {
        cmdForms[i]->resize(largura, cmdForms[i]->height());
        trvForms[i]->resize(largura, trvForms[i]->height());
    }
}

int MDIKova::Largura_Titulos_Arvore() const
{
    // From the folders' node tables: a tree fills its nodes only when its folder opens.
    const QTreeWidget *arvore = trvForms[0];
    const QFontMetrics medida(arvore->font());
    int titulos = 0;
    for (int pasta = 0; pasta <= std::min(VarPublica::Ultima_Pasta, Tree_View::Qtd_Pastas - 1); ++pasta) {
        const Tree_View::tpNosPasta &nos = Tree_View::Nos_Pastas[pasta];
        const int quantidade = std::min(VarPublica::Pastas_Arvore[pasta][1].toInt(), Tree_View::Qtd_Nos_Pasta);
        const auto nivel = [&](const Tree_View::tpNoPasta &no) {
            int n = 1;
            for (QString pai = no.In_Nivel.trimmed() == u"0" ? QString() : no.No_Pai; !pai.isEmpty() && n < 10; ++n) {
                const auto it = std::find_if(nos.begin(), nos.begin() + quantidade,
                                             [&pai](const Tree_View::tpNoPasta &e) { return e.Nu_No == pai; });
                pai = it == nos.begin() + quantidade || it->In_Nivel.trimmed() == u"0" ? QString() : it->No_Pai;
            }
            return n;
        };
        for (int i = 0; i < quantidade; ++i) {
            const Tree_View::tpNoPasta &no = nos[i];
            if (no.In_Visivel != -1)
                continue;
            const QString titulo = no.No_Titulo_Exibido.isEmpty() ? no.No_Titulo : no.No_Titulo_Exibido;
            titulos = std::max(titulos, nivel(no) * arvore->indentation() + medida.horizontalAdvance(titulo));
        }
    }
    // The item's own margins, the tree's frame, a vertical scroll bar, and the
    // panel's margins around the tree.
    const int extras = 2 * arvore->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, arvore) + 8
        + 2 * arvore->frameWidth() + arvore->verticalScrollBar()->sizeHint().width();
    return titulos + extras + Pixels(65);
}

int MDIKova::Largura_Inicial_Arvore() const
{
    const int titulos = std::min(Largura_Titulos_Arvore(), std::max(width() / 2, Pixels(1700)));
    return Largura_Que_Deixa(titulos, Registro_Formularios::Largura_Fichas_Linhas());
}

int MDIKova::Largura_Que_Deixa(int largura, int ficha) const
{
    if (ficha <= 0)
        return largura;
    const int sobra = splArvore->width() - splArvore->handleWidth() - ficha;
    return std::max(std::min(largura, sobra), picTreeView->minimumWidth());
}

void MDIKova::Ajusta_Largura_Arvore()
{
    larguraArvoreGuardada = ProgramSettings::value(VarPublica::Pasta_Aplicativo, Chave_Largura_Arvore);
    // The splitter lays out a panel just shown once its events are done; the
    // first width is measured again then, against the window's width.
    Aplica_Largura_Arvore();
    QTimer::singleShot(0, this, &MDIKova::Aplica_Largura_Arvore);
}

int MDIKova::Largura_Arvore_Usuario() const
{
    const int ficha = Ficha_Carregada() ? Formularios::Largura_Necessaria(Formulario_Ficha())
                                        : Registro_Formularios::Largura_Minima_Fichas_Linhas();
    return Largura_Que_Deixa(larguraArvoreGuardada.toInt(), ficha);
}

void MDIKova::Aplica_Largura_Arvore()
{
    const int largura = larguraArvoreGuardada.isValid() ? Largura_Arvore_Usuario() : Largura_Inicial_Arvore();
    splArvore->setSizes({largura, std::max(splArvore->width() - largura, 0)});
}

// The panel's width is measured again against the window's as the window is
// restored, maximised or resized: the splitter alone would keep the panel's
// width and take all the change from the sheet, whose values would then stand
// out of sight.
void MDIKova::resizeEvent(QResizeEvent *evento)
{
    QMainWindow::resizeEvent(evento);
    if (picTreeView->isVisible() && evento->size().width() != evento->oldSize().width())
        Aplica_Largura_Arvore();
}

void MDIKova::Ajusta_Botoes_Pastas()
{
    for (int i = 0; i < int(cmdForms.size()); ++i) {
        const bool emUso = i <= VarPublica::Ultima_Pasta;
        if (emUso) {
            cmdForms[i]->setText(legendaBotao(VarPublica::Pastas_Arvore[i][0], cmdForms[i]));
            cmdForms[i]->setToolTip(VarPublica::Pastas_Arvore[i][0]);
        }
        cmdForms[i]->setEnabled(emUso);
        cmdForms[i]->setVisible(emUso);
    }
}

QTreeWidgetItem *MDIKova::No_Arvore(int pasta, int indice) const
{
    if (pasta < 0 || pasta >= int(trvForms.size()) || indice < 1)
        return nullptr;
    int posicao = 0;
    for (QTreeWidgetItemIterator it(trvForms[pasta]); *it; ++it)
        if (++posicao == indice)
            return *it;
    return nullptr;
}

void MDIKova::Seleciona_No_Corrente()
{
    if (QTreeWidgetItem *no = No_Arvore(VarPublica::Pasta_Corrente, VarPublica::Item_Arvore_Corrente))
        trvForms[VarPublica::Pasta_Corrente]->setCurrentItem(no);
}

// ---------------------------------------------------------------- state

void MDIKova::Aplica(const Estado_Janela::Habilitacao &habilitacao, bool permitido)
{
    estado.insert(habilitacao);
    if (permitido)
        for (auto it = habilitacao.begin(); it != habilitacao.end(); ++it)
            if (Estado_Janela::Botoes().contains(it.key()))
                botoesPermitidos[it.key()] = it.value();
    Atualiza_Itens();
}

// An entry is usable when it is on and so is its top menu: a top menu that is
// off takes its entries' shortcuts with it.
void MDIKova::Atualiza_Itens()
{
    bool algumMenu = false;
    for (const QString &menu : Estado_Janela::Menus_Principais()) {
        itens[menu]->setEnabled(estado.value(menu, true));
        algumMenu = algumMenu || itens[menu]->isEnabled();
    }
    // The menu bar takes a menu's Alt+letter even for a menu that is off,
    // and then the keys typed next, opening nothing: with every menu off
    // (a record being typed) the letter is left to the field.
    menuBar()->setEnabled(algumMenu);
    for (const QString &entrada : Estado_Janela::Entradas())
        itens[entrada]->setEnabled(estado.value(entrada, true)
                                   && estado.value(Estado_Janela::Menu_Da_Entrada(entrada), true));
    const bool ajuda = estado.value(QStringLiteral("mnuAjuda"), true);
    for (QAction *acao : mnuAjuda->findChildren<QAction *>())
        if (acao != mnuAjuda->menuAction())
            acao->setEnabled(ajuda);
    for (const QString &botao : Estado_Janela::Botoes())
        itens[botao]->setEnabled(estado.value(botao, true));
}

bool MDIKova::Habilitado(const QString &item) const
{
    const QAction *acao = itens.value(item);
    return acao && acao->isEnabled();
}

QAction *MDIKova::Item(const QString &nome) const
{
    return itens.value(nome);
}

void MDIKova::Habilita_Navegacao(bool ligada)
{
    for (int i = 0; i <= VarPublica::Ultima_Pasta && i < int(cmdForms.size()); ++i)
        cmdForms[i]->setEnabled(ligada);
    picTreeView->setEnabled(ligada && picTreeView->isVisibleTo(this));
    Aplica(Estado_Janela::Navegacao(ligada, botoesPermitidos));
}

// ---------------------------------------------------------------- the sheet form

bool MDIKova::Ficha_Carregada() const
{
    return !mdiArea->subWindowList().isEmpty();
}

QWidget *MDIKova::Formulario_Ficha() const
{
    const QList<QMdiSubWindow *> fichas = mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (fichas.isEmpty())
        return nullptr;
    QWidget *conteudo = fichas.first()->widget();
    if (auto *rolagem = dynamic_cast<Rolagem_Ficha *>(conteudo))
        return rolagem->widget();
    return conteudo;
}

QMdiSubWindow *MDIKova::Mostra_Ficha(QWidget *formulario)
{
    QMdiSubWindow *janela = mdiArea->addSubWindow(new Rolagem_Ficha(formulario), Qt::FramelessWindowHint);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // A click on a part of the form that takes no typing (its caption, the
    // room between its fields) leaves the field or cell being typed as it
    // is: the frame around the form would take the focus from it.
    janela->setFocusPolicy(Qt::NoFocus);
    janela->showMaximized();
    return janela;
}
