#include "MDIKova.h"

#include "Comandos.h"
#include "Geral_Janela.h"
#include "Principal.h"
#include "Tree_View.h"
#include "Tree_View_Janela.h"
#include "foundation/Geral.h"
#include "foundation/UiHooks.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "platform/ProgramSettings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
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

namespace {

MDIKova *instancia = nullptr;

// The background of the MDI area, light yellow.
const QColor Fundo(255, 255, 192);

QIcon iconePadrao(QStyle::StandardPixmap figura)
{
    return QApplication::style()->standardIcon(figura);
}

// A printer: paper coming out of a grey box.
QIcon iconeImpressora()
{
    QPixmap figura(24, 24);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(7, 2, 10, 8);
    p.setBrush(QColor(150, 150, 150));
    p.drawRoundedRect(2, 9, 20, 9, 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(6, 15, 12, 7);
    p.setPen(QColor(0, 128, 0));
    p.drawPoint(19, 12);
    return QIcon(figura);
}

// A new page: white, its corner folded, a green cross over it. The style's
// page is a grey outline that looks disabled.
QIcon iconeNova()
{
    QPixmap figura(24, 24);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({{4, 2}, {14, 2}, {19, 7}, {19, 22}, {4, 22}}));
    p.drawPolyline(QPolygon({{14, 2}, {14, 7}, {19, 7}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 150, 0));
    p.drawRect(13, 14, 10, 4);
    p.drawRect(16, 11, 4, 10);
    return QIcon(figura);
}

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

// One identification panel: a sunken box holding a bold label.
QFrame *painel(QWidget *pai, const char *nome, QLabel **rotulo, int largura)
{
    auto *moldura = new QFrame(pai);
    moldura->setObjectName(QString::fromLatin1(nome));
    moldura->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    moldura->setFixedWidth(largura);
    auto *texto = new QLabel(moldura);
    QFont negrito = texto->font();
    negrito.setBold(true);
    texto->setFont(negrito);
    auto *layout = new QHBoxLayout(moldura);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(texto);
    *rotulo = texto;
    return moldura;
}

}

// The sheet form's place in the MDI area. A form gets the room there is and
// never less than its minimum; where the room is smaller it scrolls: the area
// never asks the splitter for the form's width, so the tree panel can always
// be widened again. The form is sized here rather than by the scroll area's
// own resizing, which would give a form with wrapped texts its preferred
// height and make a line grid as tall as all its lines. The field that takes
// the focus is scrolled into sight, and closing the place closes the form,
// whose own closing checks run.
namespace {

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
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *agora) { Mostra_Campo(agora); });
    }

private:
    void Ajusta_Formulario()
    {
        QWidget *f = widget();
        if (!f)
            return;
        const QSize minimo = f->minimumSizeHint().expandedTo(f->minimumSize());
        QSize area = size();
        const int barraH = horizontalScrollBar()->sizeHint().height();
        const int barraV = verticalScrollBar()->sizeHint().width();
        bool horizontal = minimo.width() > area.width();
        bool vertical = minimo.height() > area.height();
        if (horizontal)
            area.rheight() -= barraH;
        if (vertical)
            area.rwidth() -= barraV;
        if (!horizontal && minimo.width() > area.width())
            area.rheight() -= barraH;
        else if (!vertical && minimo.height() > area.height())
            area.rwidth() -= barraV;
        f->resize(area.expandedTo(minimo).boundedTo(f->maximumSize()));
    }

    // A field that fits is brought whole into sight; a larger one (a grid)
    // shows its top left corner, the scroll moving no more than it must.
    void Mostra_Campo(QWidget *campo)
    {
        if (!campo || !widget() || campo == widget() || !widget()->isAncestorOf(campo))
            return;
        const QRect r(campo->mapTo(widget(), QPoint(0, 0)), campo->size());
        if (r.width() + 16 <= viewport()->width() && r.height() + 16 <= viewport()->height())
            ensureWidgetVisible(campo, 8, 8);
        else
            ensureVisible(r.left(), r.top(), 8, 8);
    }

protected:
    void resizeEvent(QResizeEvent *evento) override
    {
        QScrollArea::resizeEvent(evento);
        Ajusta_Formulario();
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == widget() && evento->type() == QEvent::LayoutRequest)
            QMetaObject::invokeMethod(this, [this] { Ajusta_Formulario(); }, Qt::QueuedConnection);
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
        ProgramSettings::setValue(VarPublica::Pasta_Aplicativo, Chave_Largura_Arvore, picTreeView->width());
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
    Geral::Instala_Tecla_Ajuda();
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

void MDIKova::Cria_Menus()
{
    QMenuBar *barra = menuBar();
    const auto topo = [&](const char *nome, const QString &legenda) {
        QMenu *menu = barra->addMenu(legenda);
        menu->setObjectName(QString::fromLatin1(nome));
        menu->menuAction()->setObjectName(QString::fromLatin1(nome));
        itens.insert(menu->objectName(), menu->menuAction());
        return menu;
    };
    const auto tecla = [](Qt::Key k) { return QKeySequence(Qt::CTRL | k); };

    mnuDeclaracao = topo("mnuDeclaracao", QStringLiteral("&Declaração"));
    mnuNova_Decla = Entrada(mnuDeclaracao, "mnuNova_Decla", QStringLiteral("&Nova..."), tecla(Qt::Key_N), &Comandos::Nova);
    mnuAbrir_Decla = Entrada(mnuDeclaracao, "mnuAbrir_Decla", QStringLiteral("&Abrir..."), tecla(Qt::Key_A), &Comandos::Abrir);
    mnuImportar_Decla = Entrada(mnuDeclaracao, "mnuImportar_Decla", QStringLiteral("I&mportar..."), tecla(Qt::Key_M),
                                &Comandos::Importar);
    mnuDeclaracao->addSeparator();
    mnuFechar_Decla = Entrada(mnuDeclaracao, "mnuFechar_Decla", QStringLiteral("&Fechar"), tecla(Qt::Key_F), &Comandos::Fechar);
    mnuDeclaracao->addSeparator();
    mnuExcluir_Decla = Entrada(mnuDeclaracao, "mnuExcluir_Decla", QStringLiteral("&Excluir..."), tecla(Qt::Key_E),
                               &Comandos::Excluir);
    mnuDeclaracao->addSeparator();
    mnuVerif_Pend = Entrada(mnuDeclaracao, "mnuVerif_Pend", QStringLiteral("Verificar &Pendências"), tecla(Qt::Key_P), nullptr);
    connect(mnuVerif_Pend, &QAction::triggered, this, &MDIKova::mnuVerif_Pend_Click);
    mnuGravar_Disq = Entrada(mnuDeclaracao, "mnuGravar_Disq", QStringLiteral("&Gravar Declaração para Entrega à QTA..."),
                             tecla(Qt::Key_G), &Comandos::Gravar_Entrega);
    mnuDeclaracao->addSeparator();
    mnuTrans_Internet = Entrada(mnuDeclaracao, "mnuTrans_Internet", QStringLiteral("&Transmitir via Internet..."),
                                tecla(Qt::Key_T), &Comandos::Transmitir);
    mnuDeclaracao->addSeparator();
    mnuImprimir = mnuDeclaracao->addMenu(QStringLiteral("&Imprimir"));
    mnuImprimir->setObjectName(QStringLiteral("mnuImprimir"));
    mnuImprimir->menuAction()->setObjectName(QStringLiteral("mnuImprimir"));
    itens.insert(QStringLiteral("mnuImprimir"), mnuImprimir->menuAction());
    mnuImpr_Decla = Entrada(mnuImprimir, "mnuImpr_Decla", QStringLiteral("&Declaração..."), tecla(Qt::Key_D),
                            &Comandos::Imprimir_Declaracao);
    mnuImpr_FichaCorrente = Entrada(mnuImprimir, "mnuImpr_FichaCorrente", QStringLiteral("F&icha Corrente"), tecla(Qt::Key_I),
                                    &Comandos::Imprimir_Ficha_Corrente);
    mnuImpr_Recibo = Entrada(mnuImprimir, "mnuImpr_Recibo", QStringLiteral("&Recibo..."), tecla(Qt::Key_R),
                             &Comandos::Imprimir_Recibo);
    mnuConfig_Impr = Entrada(mnuDeclaracao, "mnuConfig_Impr", QStringLiteral("&Configurar Impressão..."), {},
                             &Comandos::Configura_Impressao);
    mnuDeclaracao->addSeparator();
    mnuSair = Entrada(mnuDeclaracao, "mnuSair", QStringLiteral("&Sair"), tecla(Qt::Key_S), nullptr);
    connect(mnuSair, &QAction::triggered, this, &MDIKova::mnuSair_Click);

    mnuFerramentas = topo("mnuFerramentas", QStringLiteral("&Ferramentas"));
    mnuCopia_Seguranca = Entrada(mnuFerramentas, "mnuCopia_Seguranca", QStringLiteral("Gravar Cópia de &Segurança..."), {},
                                 &Comandos::Copia_Seguranca);
    mnuRecup_Seguranca = Entrada(mnuFerramentas, "mnuRecup_Seguranca", QStringLiteral("&Recuperar Cópia de Segurança..."),
                                 {}, &Comandos::Recupera_Seguranca);

    mnuAjuda = topo("mnuAjuda", QStringLiteral("&Ajuda"));
    Cria_Menu_Ajuda();
}

// Every entry of the help menu opens its topic; the id rides on the action.
void MDIKova::Cria_Menu_Ajuda()
{
    const auto topico = [this](QMenu *menu, const char *nome, const QString &legenda, int id) {
        QAction *acao = Entrada(menu, nome, legenda, {}, nullptr);
        acao->setProperty("topico", id);
        connect(acao, &QAction::triggered, this, [this, id] { Geral::Mostra_Topico_Ajuda(this, id); });
        return acao;
    };
    const auto submenu = [](QMenu *menu, const char *nome, const QString &legenda) {
        QMenu *sub = menu->addMenu(legenda);
        sub->setObjectName(QString::fromLatin1(nome));
        sub->menuAction()->setObjectName(QString::fromLatin1(nome));
        return sub;
    };

    mnuConteudo = Entrada(mnuAjuda, "mnuConteudo", QStringLiteral("&Conteúdo"), {}, nullptr);
    connect(mnuConteudo, &QAction::triggered, this, &MDIKova::mnuConteudo_Click);
    mnuAjuda->addSeparator();

    QMenu *preenchimento = submenu(mnuAjuda, "mnuInstr_Preenchimento", QStringLiteral("Instruções de &Preenchimento"));
    topico(preenchimento, "mnuInstr_Indice", QStringLiteral("Índice"), 9100);
    topico(preenchimento, "mnuInstr_Apresentacao", QStringLiteral("Apresentação"), 9200);

    QMenu *gerais = submenu(preenchimento, "mnuInstr_ConsideracoesGerais", QStringLiteral("Considerações Gerais"));
    topico(gerais, "mnuConsideracoes_Introducao", QStringLiteral("Introdução"), 9301);
    topico(gerais, "mnuConsideracoes_EntregaDecl", QStringLiteral("Entrega da Declaração"), 9302);
    topico(gerais, "mnuConsideracoes_EntredaEsp", QStringLiteral("Entrega em Situações Especiais"), 9303);
    topico(gerais, "mnuConsideracoes_Retificacao", QStringLiteral("Retificação da KOVA"), 9304);
    topico(gerais, "mnuConsideracoes_Documentacao", QStringLiteral("Documentação"), 9305);
    topico(gerais, "mnuConsideracoes_Penalidades", QStringLiteral("Penalidades e Acréscimos Legais"), 9306);

    QMenu *abertura = submenu(preenchimento, "mnuInstr_Abertura", QStringLiteral("Abertura e Preenchimento da KOVA"));
    topico(abertura, "mnuInstr_AberturaNova", QStringLiteral("Abertura de Nova Declaração"), 9408);
    topico(abertura, "mnuInstr_AberturaEstrutura", QStringLiteral("Estrutura da KOVA"), 9409);
    topico(abertura, "mnuInstr_AberturaPreenchimento", QStringLiteral("Preenchimento das Fichas"), 9410);
    topico(abertura, "mnuInstr_AberturaCadastro", QStringLiteral("Pasta Cadastro"), 7100);
    topico(abertura, "mnuInstr_AberturaIRPJ", QStringLiteral("Pasta IRPJ"), 7200);
    topico(abertura, "mnuInstr_AberturaCSLL", QStringLiteral("Pasta CSLL"), 7300);
    topico(abertura, "mnuInstr_AberturaIPI", QStringLiteral("Pasta IPI"), 7600);
    topico(abertura, "mnuInstr_AberturaInformacoes", QStringLiteral("Pasta Informações"), 7800);
    topico(abertura, "mnuInstr_AberturaInformacoesPrevidenciarias", QStringLiteral("Pasta Informações Previdenciárias"), 4026);

    QMenu *adicionais = submenu(preenchimento, "mnuInstr_ConsideracoesAdicionais", QStringLiteral("Considerações Adicionais"));
    topico(adicionais, "mnuInstr_ConsideracoesIRPJ", QStringLiteral("IRPJ"), 9518);
    topico(adicionais, "mnuInstr_ConsideracoesCSLL", QStringLiteral("CSLL"), 9519);
    topico(adicionais, "mnuInstr_ConsideracoesImuneIsenta", QStringLiteral("Imune ou Isenta"), 9520);
    topico(adicionais, "mnuInstr_ConsideracoesIPI", QStringLiteral("IPI"), 9522);
    topico(adicionais, "mnuInstr_ConsideracoesVariacoes", QStringLiteral("Variações Cambiais"), 9523);
    topico(adicionais, "mnuPrecosTransferencia", QStringLiteral("Preços de Transferência"), 9524);
    topico(adicionais, "mnuCSRF", QStringLiteral("CSRF"), 9525);
    topico(adicionais, "mnuCOSIRF", QStringLiteral("COSIRF"), 9526);

    topico(mnuAjuda, "mnuInstr_Importacao", QStringLiteral("Instruções de &Importação"), 6501);
    topico(mnuAjuda, "mnuInstr_Navegacao", QStringLiteral("Instruções de &Navegação"), 2003);
    mnuAjuda->addSeparator();
    mnuAcessoInternet = Entrada(mnuAjuda, "mnuAcessoInternet", QStringLiteral("&Acesso à Página da QTA na Internet"), {},
                                nullptr);
    connect(mnuAcessoInternet, &QAction::triggered, this, [] { Geral::Abre_Pagina_Internet(Geral::Endereco_Pagina_QTA); });
    mnuAjuda->addSeparator();
    mnuSobre = Entrada(mnuAjuda, "mnuSobre", QStringLiteral("&Sobre a KOVA 2011"), {}, &Comandos::Sobre);
}

// ---------------------------------------------------------------- toolbar

void MDIKova::Cria_Barra()
{
    Toolbar1 = addToolBar(QStringLiteral("Barra de ferramentas"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->toggleViewAction()->setEnabled(false);
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    Toolbar1->setIconSize(QSize(24, 24));

    struct Botao
    {
        int indice;
        QString dica;
        QIcon icone;
    };
    const Botao botoes[] = {
        {2, QStringLiteral("Nova"), iconeNova()},
        {3, QStringLiteral("Abrir"), iconePadrao(QStyle::SP_DialogOpenButton)},
        {4, QStringLiteral("Fechar"), iconePadrao(QStyle::SP_DialogCloseButton)},
        {5, QStringLiteral("Verificar pendências da declaração corrente"), iconePadrao(QStyle::SP_DialogApplyButton)},
        {6, QStringLiteral("Gravar declaração corrente para entrega à QTA"), iconePadrao(QStyle::SP_DialogSaveButton)},
        {8, QStringLiteral("Imprimir ficha corrente"), iconeImpressora()},
        {10, QStringLiteral("Transmitir declaração via Internet"), iconePadrao(QStyle::SP_DriveNetIcon)},
        {12, QStringLiteral("Ajuda do programa"), iconePadrao(QStyle::SP_DialogHelpButton)},
        {14, QStringLiteral("Sair do programa"), iconePadrao(QStyle::SP_DialogCancelButton)},
    };
    int indice = 1;
    for (const Botao &b : botoes) {
        while (indice < b.indice) {
            Botoes[indice] = Toolbar1->addSeparator();
            ++indice;
        }
        QAction *acao = Toolbar1->addAction(b.icone, b.dica);
        acao->setToolTip(b.dica);
        acao->setObjectName(Estado_Janela::Botao(b.indice));
        const int i = b.indice;
        connect(acao, &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i); });
        itens.insert(acao->objectName(), acao);
        Botoes[indice++] = acao;
    }
    Botoes[8]->setData(QStringLiteral("ImpDec"));

    Menu_Botao_Imprimir = new QMenu(this);
    Menu_Botao_Imprimir->setObjectName(QStringLiteral("Menu_Botao_Imprimir"));
    const auto entrada = [this](const QString &legenda, const QString &chave, int numero) {
        QAction *acao = Menu_Botao_Imprimir->addAction(legenda);
        acao->setObjectName(chave);
        acao->setData(chave);
        connect(acao, &QAction::triggered, this, [numero] { Comandos::Imprime_Pela_Barra(numero); });
    };
    entrada(QStringLiteral("Imprimir Ficha Corrente"), QStringLiteral("ImpFicCorr"), 1);
    entrada(QStringLiteral("Imprimir Declaração Corrente"), QStringLiteral("ImpDecCorr"), 2);
    // Opening the drop-down forgets what the last printing chose.
    connect(Menu_Botao_Imprimir, &QMenu::aboutToShow, this, [] {
        VarPublica::Impressao_Ficha_Corrente = false;
        VarPublica::Impressao_Completa = false;
    });
    Botoes[8]->setMenu(Menu_Botao_Imprimir);
    if (auto *botao = qobject_cast<QToolButton *>(Toolbar1->widgetForAction(Botoes[8])))
        botao->setPopupMode(QToolButton::MenuButtonPopup);

    QWidget *espaco = new QWidget(Toolbar1);
    espaco->setFixedWidth(12);
    Toolbar1->addWidget(espaco);
    panCnpj = painel(Toolbar1, "panCnpj", &lblCnpj, 150);
    panSituacao = painel(Toolbar1, "panSituacao", &lblSituacao, 56);
    panRazao = painel(Toolbar1, "panRazao", &lblRazao, 400);
    // On a narrow screen the name's panel gives way, rather than the toolbar
    // folding the panels out of sight.
    panRazao->setMinimumWidth(120);
    panRazao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    lblCnpj->setObjectName(QStringLiteral("lblCnpj"));
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    lblRazao->setObjectName(QStringLiteral("lblRazao"));
    lblCnpj->setAlignment(Qt::AlignCenter);
    lblSituacao->setAlignment(Qt::AlignCenter);
    acoesPaineis = {Toolbar1->addWidget(panCnpj), Toolbar1->addWidget(panSituacao), Toolbar1->addWidget(panRazao)};
}

void MDIKova::Toolbar1_ButtonClick(int indice)
{
    switch (indice) {
    case 2: Comandos::Nova(); break;
    case 3: Comandos::Abrir(); break;
    case 4: Comandos::Fechar(); break;
    case 5: mnuVerif_Pend_Click(); break;
    case 6:
        if (Ficha_Carregada())
            Comandos::Gravar_Declaracao_Aberta();
        break;
    case 8:
        if (Ficha_Carregada())
            Comandos::Imprime_Pela_Barra(1);
        break;
    case 10: Comandos::Transmitir(); break;
    case 12: mnuConteudo_Click(); break;
    case 14: mnuSair_Click(); break;
    default: break;
    }
}

// "Menu" lets Sair through the closing test. It cannot be chosen while a record
// list is adding or changing a record: navigation, and this command, are off then.
void MDIKova::mnuSair_Click()
{
    VarPublica::Modo_Edicao = QStringLiteral("Menu");
    close();
}

void MDIKova::mnuConteudo_Click()
{
    Geral::Mostra_Topico_Ajuda(this, Contexto_Conteudo());
}

void MDIKova::Mostra_Paineis(bool visiveis)
{
    for (QAction *acao : acoesPaineis)
        acao->setVisible(visiveis);
}

// ---------------------------------------------------------------- folders and trees

void MDIKova::Cria_Painel_Arvore()
{
    picTreeView = new QWidget;
    picTreeView->setObjectName(QStringLiteral("picTreeView"));
    picTreeView->setMinimumWidth(Pixels(1700));
    for (int i = 0; i < 7; ++i) {
        auto *botao = new QPushButton(picTreeView);
        botao->setObjectName(QStringLiteral("cmdForms_%1").arg(i));
        botao->setGeometry(Pixels(30), Pixels(450) * i, Pixels(1635), Pixels(450));
        QFont pequena = botao->font();
        pequena.setPointSize(8);
        botao->setFont(pequena);
        botao->hide();
        botao->setEnabled(false);
        botao->installEventFilter(this);
        connect(botao, &QPushButton::clicked, this, [this, i] { cmdForms_Click(i); });
        cmdForms[i] = botao;

        auto *arvore = new QTreeWidget(picTreeView);
        arvore->setObjectName(QStringLiteral("trvForms_%1").arg(i));
        arvore->setHeaderHidden(true);
        arvore->setColumnCount(1);
        arvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The tree's own double-click handling decides what expands.
        arvore->setExpandsOnDoubleClick(false);
        // Long titles scroll sideways rather than being cut.
        arvore->header()->setStretchLastSection(false);
        arvore->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        arvore->setGeometry(Pixels(30), Pixels(5930), Pixels(1635), Pixels(30));
        arvore->hide();
        arvore->setEnabled(false);
        arvore->installEventFilter(this);
        arvore->viewport()->installEventFilter(this);
        connect(arvore, &QTreeWidget::itemClicked, this, [this, i](QTreeWidgetItem *no) {
            Tree_View::Registra_Clique_No(i, no);
            trvForms_Click(i);
        });
        connect(arvore, &QTreeWidget::itemDoubleClicked, this, [i] { Tree_View::Trata_Duplo_Clique(i); });
        trvForms[i] = arvore;
    }
    // Outside the visible area: its focus selects the current node.
    cmdTreeView = new QPushButton(picTreeView);
    cmdTreeView->setObjectName(QStringLiteral("cmdTreeView"));
    cmdTreeView->setGeometry(-200, -200, 10, 10);
    cmdTreeView->installEventFilter(this);
    picTreeView->installEventFilter(this);
}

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

void MDIKova::Ajusta_Largura_Arvore()
{
    const QVariant guardada = ProgramSettings::value(VarPublica::Pasta_Aplicativo, Chave_Largura_Arvore);
    const int largura = guardada.isValid() ? guardada.toInt()
                                           : std::min(Largura_Titulos_Arvore(), std::max(width() / 2, Pixels(1700)));
    // The splitter lays out a panel just shown once its events are done.
    const auto aplica = [this, largura] {
        splArvore->setSizes({largura, std::max(splArvore->width() - largura, 0)});
    };
    aplica();
    QTimer::singleShot(0, this, aplica);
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

void MDIKova::trvForms_Click(int pasta)
{
    Tree_View::Abre_Ficha_No(pasta);
}

void MDIKova::cmdForms_Click(int pasta)
{
    Tree_View::Abre_Pasta(pasta);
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

bool MDIKova::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    for (int i = 0; i < int(trvForms.size()); ++i) {
        if (objeto == trvForms[i]) {
            // The trees are not walked by the arrow keys, and have no context menu.
            if (tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease) {
                const int tecla = static_cast<QKeyEvent *>(evento)->key();
                if (tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_Menu)
                    return true;
            }
            if (tipo == QEvent::ContextMenu)
                return true;
            return false;
        }
        if (objeto == trvForms[i]->viewport()) {
            if (tipo == QEvent::MouseButtonPress)
                VarPublica::Origem_Acao = QStringLiteral("TrvForms");
            if (tipo == QEvent::ContextMenu)
                return true;
            return false;
        }
        if (objeto == cmdForms[i]) {
            if (tipo == QEvent::MouseButtonPress)
                VarPublica::Origem_Acao = QStringLiteral("cmdForms");
            else if (tipo == QEvent::FocusIn && picTreeView->isVisible())
                Tree_View::Abre_Pasta(i);
            return false;
        }
    }
    if (objeto == cmdTreeView && tipo == QEvent::FocusIn)
        Seleciona_No_Corrente();
    // The buttons after the open folder stand at the bottom of the panel, whatever its height.
    if (objeto == picTreeView && tipo == QEvent::Resize) {
        Ajusta_Largura_Painel();
        Tree_View::Dispoe_Pasta_Aberta();
    }
    return QMainWindow::eventFilter(objeto, evento);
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
    for (const QString &menu : Estado_Janela::Menus_Principais())
        itens[menu]->setEnabled(estado.value(menu, true));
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
    janela->showMaximized();
    return janela;
}

int MDIKova::Contexto_Conteudo() const
{
    return Ficha_Carregada() ? HelpViewer::contexto(Formulario_Ficha()) : 0;
}

void MDIKova::mnuVerif_Pend_Click()
{
    Comandos::Verifica_Pendencias();
}

void MDIKova::Conclui_Edicao_Ficha()
{
    Comandos::Conclui_Edicao_Ficha();
}

void MDIKova::closeEvent(QCloseEvent *evento)
{
    if (!Comandos::Permite_Fechamento()) {
        statusBar()->showMessage(Comandos::Motivo_Fechamento_Recusado, 15000);
        evento->ignore();
        return;
    }
    Comandos::Encerra_Janela();
    evento->accept();
}

// ---------------------------------------------------------------- hooks

void MDIKova::Instala_Ganchos()
{
    anteriores = {UiHooks::Habilita_Navegacao, UiHooks::Devolve_Foco_Arvore, UiHooks::Restaura_Ponteiro_Padrao,
                  UiHooks::Monta_Arvore_Fichas, Tree_View::Ajusta_Botoes_Pastas,
                  UiHooks::Ajusta_Menus_Por_Quantidade, UiHooks::Ajusta_Botoes_Por_Quantidade,
                  UiHooks::Ajusta_Filhos_No, UiHooks::Atualiza_No_Estabelecimento_Corrente};
    UiHooks::Habilita_Navegacao = [this](bool ligada) { Habilita_Navegacao(ligada); };
    UiHooks::Devolve_Foco_Arvore = [] { Tree_View::Devolve_Foco_Arvore(); };
    UiHooks::Restaura_Ponteiro_Padrao = [] {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    UiHooks::Monta_Arvore_Fichas = [] { Tree_View::Monta_Arvore_Fichas(); };
    Tree_View::Ajusta_Botoes_Pastas = [this] { Ajusta_Botoes_Pastas(); };
    UiHooks::Ajusta_Menus_Por_Quantidade = [this](int n) { Aplica(Estado_Janela::Menus_Por_Quantidade(n)); };
    UiHooks::Ajusta_Botoes_Por_Quantidade = [this](int n) { Aplica(Estado_Janela::Botoes_Por_Quantidade(n), true); };
    UiHooks::Ajusta_Filhos_No = [](const QString &pasta, const QString &titulo, int quantidade) {
        Tree_View::Ajusta_Filhos_No(pasta, titulo, quantidade);
    };
    UiHooks::Atualiza_No_Estabelecimento_Corrente = [](const QString &titulo, const QString &numero) {
        Tree_View::Atualiza_No_Estabelecimento_Corrente(titulo, numero);
    };
}

void MDIKova::Restaura_Ganchos()
{
    UiHooks::Habilita_Navegacao = anteriores.navegacao;
    UiHooks::Devolve_Foco_Arvore = anteriores.focoArvore;
    UiHooks::Restaura_Ponteiro_Padrao = anteriores.ponteiro;
    UiHooks::Monta_Arvore_Fichas = anteriores.montaArvore;
    Tree_View::Ajusta_Botoes_Pastas = anteriores.botoesPastas;
    UiHooks::Ajusta_Menus_Por_Quantidade = anteriores.menus;
    UiHooks::Ajusta_Botoes_Por_Quantidade = anteriores.botoes;
    UiHooks::Ajusta_Filhos_No = anteriores.filhosNo;
    UiHooks::Atualiza_No_Estabelecimento_Corrente = anteriores.noEstabelecimento;
}
