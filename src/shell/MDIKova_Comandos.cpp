// The main window's commands: what its menus, its toolbar, its folder buttons
// and trees and its closing call, and the hooks through which the foundation
// reaches the window. The window itself (MDIKova.cpp) calls none of the
// routines above it: they are wired here.
#include "MDIKova.h"

#include "Comandos.h"
#include "Geral_Janela.h"
#include "Tree_View.h"
#include "Tree_View_Janela.h"
#include "foundation/UiHooks.h"
#include "foundation/VarPublica.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The icon comes from the application's current style, so a QApplication must already exist when
// this is called.
QIcon iconePadrao(QStyle::StandardPixmap figura)
{
    return QApplication::style()->standardIcon(figura);
}

// A printer: paper coming out of a grey box.
QIcon iconeImpressora()
{
    QPixmap figura(24, 24);
    // A new QPixmap holds undefined pixels; without this fill the area around the drawing would
    // show whatever was in memory.
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    // The drawing order makes the overlap. This sheet reaches down to y 10 and the box, painted
    // next from y 9, hides its lower edge; the second sheet starts at y 15, inside the box, and is
    // painted over it, so it seems to come out in front.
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
    // Without a pen a rectangle fills exactly its width and height, so the two bars of the cross
    // cover x 13 to 22 and y 11 to 20. An outline would add a pixel each way and push the cross to
    // the edge of the 24-pixel square.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 150, 0));
    p.drawRect(13, 14, 10, 4);
    p.drawRect(16, 11, 4, 10);
    return QIcon(figura);
}

// One identification panel: a sunken box holding a bold label.
QFrame *painel(QWidget *pai, const char *nome, QLabel **rotulo, int largura)
{
    // The frame belongs to pai and the label to the frame, so the caller frees neither. The
    // label's pointer goes back through rotulo, which must not be null.
    auto *moldura = new QFrame(pai);
    moldura->setObjectName(QString::fromLatin1(nome));
    moldura->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A fixed width sets the minimum and the maximum together. Cria_Barra lowers only the minimum
    // for the name's panel, so the width given here remains its upper limit.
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

// An entry that runs a Comandos routine hands it to Entrada. One served by a method of the window
// passes nullptr and is connected by hand on the next line; an entry left with nullptr and no
// connect would do nothing here.
void MDIKova::Cria_Menus()
{
    QMenuBar *barra = menuBar();
    // The menu and its menuAction are separate objects, so both get the name. The action is what
    // goes into itens under that name, which lets a whole menu be found by key like a single
    // entry.
    const auto topo = [&](const char *nome, const QString &legenda) {
        QMenu *menu = barra->addMenu(legenda);
        menu->setObjectName(QString::fromLatin1(nome));
        menu->menuAction()->setObjectName(QString::fromLatin1(nome));
        itens.insert(menu->objectName(), menu->menuAction());
        return menu;
    };
    // The letters taken with Ctrl are N, A, M, F, E, P, G, T, D, I, R and S. A new entry needs
    // another one: Qt treats a shortcut shared by two enabled actions as ambiguous and triggers
    // neither.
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
    // A submenu hangs from another menu, while topo adds to the menu bar. The naming and the entry
    // in itens that topo does are therefore repeated here, and must stay in step with it.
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
    // Comes after topo has set mnuAjuda, to which the help entries are added.
    Cria_Menu_Ajuda();
}

// Every entry of the help menu opens its topic; the id rides on the action.
void MDIKova::Cria_Menu_Ajuda()
{
    // The click uses the id captured by the lambda. The property carries the same number for
    // whoever inspects the action, but changing it later would not change the topic that opens.
    const auto topico = [this](QMenu *menu, const char *nome, const QString &legenda, int id) {
        QAction *acao = Entrada(menu, nome, legenda, {}, nullptr);
        acao->setProperty("topico", id);
        connect(acao, &QAction::triggered, this, [this, id] { Geral::Mostra_Topico_Ajuda(this, id); });
        return acao;
    };
    // Names the menu and its action as topo does, but leaves them out of itens, so these submenus
    // cannot be found there by key through this helper.
    const auto submenu = [](QMenu *menu, const char *nome, const QString &legenda) {
        QMenu *sub = menu->addMenu(legenda);
        sub->setObjectName(QString::fromLatin1(nome));
        sub->menuAction()->setObjectName(QString::fromLatin1(nome));
        return sub;
    };

    // Carries no topic number: mnuConteudo_Click decides from the open sheet what to show. The
    // toolbar's button 12 ends in the same method.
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
    // Topic ids do not follow the order of the menu. The entries above end at 9410, the folders go
    // from 7100 to 7800 and the last one is 4026, so an id has to be given explicitly and never
    // worked out from an entry's position.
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
    // The lambda uses nothing of the window; passing this as context only ties the connection's
    // life to it.
    connect(mnuAcessoInternet, &QAction::triggered, this, [] { Geral::Abre_Pagina_Internet(Geral::Endereco_Pagina_QTA); });
    mnuAjuda->addSeparator();
    mnuSobre = Entrada(mnuAjuda, "mnuSobre", QStringLiteral("&Sobre a KOVA 2011"), {}, &Comandos::Sobre);
}

void MDIKova::Cria_Barra()
{
    Toolbar1 = addToolBar(QStringLiteral("Barra de ferramentas"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    // Together with the context menu policy below, this keeps the toolbar from being hidden by the
    // user: the toggle action cannot be chosen, and a right click on the bar is not passed on to
    // the main window, whose own menu lists the toolbars.
    Toolbar1->toggleViewAction()->setEnabled(false);
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    Toolbar1->setIconSize(QSize(24, 24));

    struct Botao
    {
        int indice;
        QString dica;
        QIcon icone;
    };
    // The number is the button's position in Botoes, its case in Toolbar1_ButtonClick and the
    // source of its object name. Rows must be in ascending order, and a gap between two numbers
    // becomes separators.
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
    // Positions count from 1 and separators take one each. The first button is 2, so a separator
    // fills 1; buttons 2 to 6 follow one another; before button 8 a separator fills 7. Likewise 9,
    // 11 and 13 are separators, and the last button lands on 14. A row out of order would skip the
    // loop and be stored under a position other than its own number.
    int indice = 1;
    for (const Botao &b : botoes) {
        while (indice < b.indice) {
            Botoes[indice] = Toolbar1->addSeparator();
            ++indice;
        }
        QAction *acao = Toolbar1->addAction(b.icone, b.dica);
        acao->setToolTip(b.dica);
        // The name Estado_Janela gives for this number is also the key in itens, so a state that
        // refers to a button by that name finds this action.
        acao->setObjectName(Estado_Janela::Botao(b.indice));
        // The lambda outlives the local table, so it captures a copy of the number and not the
        // reference b.
        const int i = b.indice;
        connect(acao, &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i); });
        itens.insert(acao->objectName(), acao);
        Botoes[indice++] = acao;
    }
    Botoes[8]->setData(QStringLiteral("ImpDec"));

    Menu_Botao_Imprimir = new QMenu(this);
    Menu_Botao_Imprimir->setObjectName(QStringLiteral("Menu_Botao_Imprimir"));
    // The number tells Imprime_Pela_Barra what to print: 1 is the current sheet, 2 the current
    // declaration. Clicking the button itself also leads to 1, through Toolbar1_ButtonClick.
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
    // The popup mode splits the button in two: its face still triggers the action and prints, and
    // only the arrow opens this menu. The tool button exists only once the action is in the
    // toolbar, so widgetForAction has to come after addAction.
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
    // The maximum of 400 set by painel still holds, so the panel varies between 120 and 400 pixels
    // with the room left in the toolbar.
    panRazao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    lblCnpj->setObjectName(QStringLiteral("lblCnpj"));
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    lblRazao->setObjectName(QStringLiteral("lblRazao"));
    lblCnpj->setAlignment(Qt::AlignCenter);
    lblSituacao->setAlignment(Qt::AlignCenter);
    // A widget placed in a QToolBar is shown or hidden through the action addWidget returns, not
    // through the widget's own visibility, so these actions are the handle for the panels.
    acoesPaineis = {Toolbar1->addWidget(panCnpj), Toolbar1->addWidget(panSituacao), Toolbar1->addWidget(panRazao)};
}

// The numbers are those of the table in Cria_Barra, so a new button needs a row there and a case
// here. The separators' positions, 1, 7, 9, 11 and 13, have no case and do nothing.
void MDIKova::Toolbar1_ButtonClick(int indice)
{
    switch (indice) {
    case 2: Comandos::Nova(); break;
    case 3: Comandos::Abrir(); break;
    case 4: Comandos::Fechar(); break;
    case 5: mnuVerif_Pend_Click(); break;
    // Buttons 6 and 8 act only with a sheet loaded; otherwise the click is dropped without a
    // message. Button 6 writes the declaration that is open, whereas the menu's entry of similar
    // wording goes through Gravar_Entrega.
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

// Asked from the open sheet, wherever the focus is: its topic, or the
// contents with none open.
void MDIKova::mnuConteudo_Click()
{
    QWidget *ficha = Formulario_Ficha();
    Geral::Mostra_Topico_Ajuda(ficha ? ficha : this);
}

// Builds seven folders, each a button and a tree sharing one index. That index is the folder's
// number in the calls to Tree_View and in eventFilter, so the two arrays must stay parallel.
void MDIKova::Cria_Painel_Arvore()
{
    picTreeView = new QWidget;
    picTreeView->setObjectName(QStringLiteral("picTreeView"));
    picTreeView->setMinimumWidth(Pixels(1700));
    for (int i = 0; i < 7; ++i) {
        auto *botao = new QPushButton(picTreeView);
        botao->setObjectName(QStringLiteral("cmdForms_%1").arg(i));
        // The height is converted before being multiplied, so each button starts exactly where the
        // one above ends, however Pixels rounds. If Pixels(450) gave 30, button 3 would start at
        // 90.
        botao->setGeometry(Pixels(30), Pixels(450) * i, Pixels(1635), Pixels(450));
        QFont pequena = botao->font();
        pequena.setPointSize(8);
        botao->setFont(pequena);
        // Hidden and disabled widgets take neither clicks nor focus, so building the panel opens
        // no folder.
        botao->hide();
        botao->setEnabled(false);
        // The filter goes in after the calls above that send events at once. For an event from a
        // button, eventFilter calls viewport() on the trees up to that index, and this folder's
        // tree is not in trvForms yet.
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
        // A click gives the tree the focus only where it opens another sheet
        // (the viewport's filter below): the open sheet's node, or a button
        // other than the left, leaves the typing where it is.
        arvore->setFocusPolicy(Qt::TabFocus);
        arvore->hide();
        arvore->setEnabled(false);
        // Two filters are needed because a scroll area splits its events: the keys reach the tree
        // itself, while the mouse reaches its viewport.
        arvore->installEventFilter(this);
        arvore->viewport()->installEventFilter(this);
        // The node must be registered before trvForms_Click, which passes on only the folder's
        // number and not the node that was clicked.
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
    // Placed off the panel instead of hidden, since a hidden widget cannot take the focus and
    // eventFilter would never see its FocusIn.
    cmdTreeView->setGeometry(-200, -200, 10, 10);
    cmdTreeView->installEventFilter(this);
    picTreeView->installEventFilter(this);
}

void MDIKova::trvForms_Click(int pasta)
{
    Tree_View::Abre_Ficha_No(pasta);
}

// One mouse click may open the folder twice, first when the button takes the focus (see
// eventFilter) and then here. Abre_Pasta must therefore accept a folder that is already open.
void MDIKova::cmdForms_Click(int pasta)
{
    Tree_View::Abre_Pasta(pasta);
}

// Returning true swallows an event; returning false lets the widget handle it as usual. Trees,
// their viewports and the folder buttons are settled inside the loop, while the hidden-away button
// and the panel act first and then go on to QMainWindow's filter.
bool MDIKova::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    for (int i = 0; i < int(trvForms.size()); ++i) {
        if (objeto == trvForms[i]) {
            // The trees are not walked by the arrow keys, and have no context menu.
            if (tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease) {
                // Only these three keys are held back. The rest, such as Left and Right, still
                // reach the tree.
                const int tecla = static_cast<QKeyEvent *>(evento)->key();
                if (tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_Menu)
                    return true;
            }
            if (tipo == QEvent::ContextMenu)
                return true;
            return false;
        }
        if (objeto == trvForms[i]->viewport()) {
            // A double click arrives as press, release, double click and release. Its second press
            // has a type of its own, so Origem_Acao is set once, by the first.
            if (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonRelease
                || tipo == QEvent::MouseButtonDblClick) {
                const auto *rato = static_cast<QMouseEvent *>(evento);
                // Any press on the tree is an action from the tree, whichever
                // its button.
                if (tipo == QEvent::MouseButtonPress)
                    VarPublica::Origem_Acao = QStringLiteral("TrvForms");
                // Only the left button opens sheets: any other chooses no node.
                if (rato->button() != Qt::LeftButton)
                    return true;
                // The open sheet's node keeps the cell or field being typed
                // as it is: its click gives the form the focus back where it
                // is, and taking it first would end the typing.
                if (tipo != QEvent::MouseButtonRelease
                    && !Tree_View::No_Da_Ficha_Aberta(i, trvForms[i]->itemAt(rato->position().toPoint())))
                    trvForms[i]->setFocus(Qt::MouseFocusReason);
            }
            if (tipo == QEvent::ContextMenu)
                return true;
            return false;
        }
        // The filter only observes the button and lets the event through, so clicked still
        // follows. Reaching a button with Tab opens its folder as a click would, but only while
        // the panel is visible.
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

void MDIKova::mnuVerif_Pend_Click()
{
    Comandos::Verifica_Pendencias();
}

void MDIKova::Conclui_Edicao_Ficha()
{
    // The qualifier is needed: without it the name would resolve to this same method, which would
    // call itself without end.
    Comandos::Conclui_Edicao_Ficha();
}

// Permission is asked before anything is torn down. When refused, the reason stays in the status
// bar for 15 seconds and ignoring the event keeps the window open; Encerra_Janela runs only once
// the closing is certain.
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

// Must be paired with Restaura_Ganchos before the window is destroyed, because several of these
// hooks capture this. A second call without restoring would save the window's own hooks as the
// earlier ones and lose the real ones.
void MDIKova::Instala_Ganchos()
{
    // Filled by position, so the order has to match the fields of anteriores. Several hooks take
    // the same arguments, and two of them swapped could compile and be noticed only after
    // restoring.
    anteriores = {UiHooks::Habilita_Navegacao, UiHooks::Devolve_Foco_Arvore, UiHooks::Restaura_Ponteiro_Padrao,
                  UiHooks::Monta_Arvore_Fichas, Tree_View::Ajusta_Botoes_Pastas,
                  UiHooks::Ajusta_Menus_Por_Quantidade, UiHooks::Ajusta_Botoes_Por_Quantidade,
                  UiHooks::Ajusta_Filhos_No, UiHooks::Atualiza_No_Estabelecimento_Corrente};
    UiHooks::Habilita_Navegacao = [this](bool ligada) { Habilita_Navegacao(ligada); };
    UiHooks::Devolve_Foco_Arvore = [] { Tree_View::Devolve_Foco_Arvore(); };
    // Qt stacks override cursors and each restore removes one. After two nested waits a single
    // restore would still leave the first cursor showing, so the loop runs until the stack is
    // empty.
    UiHooks::Restaura_Ponteiro_Padrao = [] {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    // Same target as the hook Carrega_Principal sets, so the tree is built alike whichever of the
    // two was installed last.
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
    Geral::Instala_Tecla_Ajuda();
}

// Valid only after Instala_Ganchos: earlier, it would copy whatever anteriores happens to hold
// over the live hooks.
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
