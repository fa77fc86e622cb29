#pragma once
#include "Estado_Janela.h"

#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>
#include <QVariant>

#include <array>
#include <functional>

class QFrame;
class QLabel;
class QMdiSubWindow;
class QPushButton;
class QToolBar;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// The main window: an MDI frame holding the open sheet's form, with the menus
// and the toolbar of the commands, the identification panels of the open
// declaration and, on the left, its folder buttons and sheet trees.
class MDIKova : public QMainWindow
{
    Q_OBJECT
public:
    explicit MDIKova(QWidget *parent = nullptr);
    ~MDIKova() override;

    // The main window, while there is one.
    static MDIKova *Instancia();
    // The original's twips in pixels (15 a pixel).
    static int Pixels(int twips);

    QMdiArea *mdiArea = nullptr;

    QMenu *mnuDeclaracao = nullptr, *mnuImprimir = nullptr, *mnuFerramentas = nullptr, *mnuAjuda = nullptr;
    QAction *mnuNova_Decla = nullptr, *mnuAbrir_Decla = nullptr, *mnuImportar_Decla = nullptr;
    QAction *mnuFechar_Decla = nullptr, *mnuExcluir_Decla = nullptr, *mnuVerif_Pend = nullptr;
    QAction *mnuGravar_Disq = nullptr, *mnuTrans_Internet = nullptr, *mnuImpr_Decla = nullptr;
    QAction *mnuImpr_FichaCorrente = nullptr, *mnuImpr_Recibo = nullptr, *mnuConfig_Impr = nullptr;
    QAction *mnuSair = nullptr, *mnuCopia_Seguranca = nullptr, *mnuRecup_Seguranca = nullptr;
    QAction *mnuConteudo = nullptr, *mnuAcessoInternet = nullptr, *mnuSobre = nullptr;

    QToolBar *Toolbar1 = nullptr;
    // The toolbar's buttons by their index, 1 to 14; the odd ones up to 13 are separators.
    std::array<QAction *, 15> Botoes{};
    // The drop-down of button 8: "ImpFicCorr" and "ImpDecCorr".
    QMenu *Menu_Botao_Imprimir = nullptr;

    QFrame *panCnpj = nullptr, *panSituacao = nullptr, *panRazao = nullptr;
    QLabel *lblCnpj = nullptr, *lblSituacao = nullptr, *lblRazao = nullptr;

    // The sheet tree's panel beside the MDI area, its width the user's to change.
    QSplitter *splArvore = nullptr;
    QWidget *picTreeView = nullptr;
    std::array<QPushButton *, 7> cmdForms{};
    QPushButton *cmdTreeView = nullptr;
    std::array<QTreeWidget *, 7> trvForms{};

    // The load: opens the database and prepares the window (ends the program
    // through EncerramentoPrograma when the database cannot be used).
    void Form_Load();

    void trvForms_Click(int pasta);
    void cmdForms_Click(int pasta);
    void mnuVerif_Pend_Click();
    void mnuConteudo_Click();
    void mnuSair_Click();
    void Conclui_Edicao_Ficha();

    // Sets the items the map names (Estado_Janela); an entry of a top menu that
    // is off stays off, shortcut included. With permitido, the buttons it names
    // become what switching the navigation on gives back.
    void Aplica(const Estado_Janela::Habilitacao &habilitacao, bool permitido = false);
    // Whether the menu, menu entry or button named can be used now.
    bool Habilitado(const QString &item) const;
    // The action behind a named item (a top menu's is its menu action).
    QAction *Item(const QString &nome) const;
    void Habilita_Navegacao(bool ligada);
    void Mostra_Paineis(bool visiveis);

    // The sheet form: the form open in the MDI area, the sheet's or the blocking window.
    bool Ficha_Carregada() const;
    QWidget *Formulario_Ficha() const;
    // Shows a form as the sheet form, maximised in the MDI area, and owns it.
    QMdiSubWindow *Mostra_Ficha(QWidget *formulario);
    // The node of a folder's tree at an index from 1, in the order the nodes were added.
    QTreeWidgetItem *No_Arvore(int pasta, int indice) const;
    // The tree panel's width once its trees are filled, and again whenever
    // the window's width changes: the width the user last gave it (a
    // setting), or, until there is one, its first width.
    void Ajusta_Largura_Arvore();
    // The width that shows every title of the filled trees.
    int Largura_Titulos_Arvore() const;
    // The tree panel's first width: the width that shows the longest title
    // of the trees, up to half the window, where that leaves the sheet forms
    // the room in which a line sheet shows its value columns; narrower (down
    // to the panel's least) where it would not.
    int Largura_Inicial_Arvore() const;
    // The width the user last gave the panel, where that leaves the open
    // sheet's form the least width it takes with nothing of it cut (a line
    // sheet's value columns whole, its descriptions cut; a list's columns at
    // their floors); narrower (down to the panel's least) where it would not.
    int Largura_Arvore_Usuario() const;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private slots:
    void Timer1_Timer();

private:
    // The folder buttons and trees follow the panel's width.
    void Ajusta_Largura_Painel();
    void Cria_Menus();
    void Cria_Menu_Ajuda();
    void Cria_Barra();
    void Cria_Painel_Arvore();
    void Instala_Ganchos();
    void Restaura_Ganchos();
    void Atualiza_Itens();
    void Ajusta_Botoes_Pastas();
    void Toolbar1_ButtonClick(int indice);
    void Seleciona_No_Corrente();
    QAction *Entrada(QMenu *menu, const char *nome, const QString &legenda, const QKeySequence &atalho,
                     void (*comando)());

    // The tree panel's width: the user's (as the setting keeps it), or the first width.
    void Aplica_Largura_Arvore();
    // The panel's width up to `largura`, where that leaves the sheet forms
    // `ficha` pixels (none asked for when 0), never less than its least.
    int Largura_Que_Deixa(int largura, int ficha) const;

    QTimer Timer1;
    // The width the user last gave the tree panel; none until they move the splitter.
    QVariant larguraArvoreGuardada;
    QHash<QString, QAction *> itens;
    Estado_Janela::Habilitacao estado;
    Estado_Janela::Habilitacao botoesPermitidos;
    std::array<QAction *, 3> acoesPaineis{};

    struct Ganchos
    {
        std::function<void(bool)> navegacao;
        std::function<void()> focoArvore, ponteiro, montaArvore, botoesPastas;
        std::function<void(int)> menus, botoes;
        std::function<void(const QString &, const QString &, int)> filhosNo;
        std::function<void(const QString &, const QString &)> noEstabelecimento;
    } anteriores;
};
