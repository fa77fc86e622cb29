/*
 * Carries out, on the main window, the Geral routines that need it: applying the maps of
 * Estado_Janela, filling the identification panels, closing the sheet windows and showing help or
 * a web page. The window is looked up afresh on each use, and the routines that set its menus,
 * buttons or panels do nothing while there is none. Commands that must give the user's place back
 * pass through No_Lugar, and help asked from the main window or its sheet takes that path too.
 */
#include "Geral_Janela.h"

#include "Estado_Janela.h"
#include "MDIKova.h"
#include "Tree_View.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/DesktopShell.h"
#include "platform/HelpViewer.h"
#include "platform/MessageService.h"
#include "platform/ModalDialog.h"
#include "platform/ProgramFiles.h"
#include "platform/RuntimeError.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScreen>

namespace Geral {

namespace {

MDIKova *janela()
{
    return MDIKova::Instancia();
}

QString arquivoAjuda()
{
    if (!VarPublica::Arquivo_Ajuda.isEmpty())
        return VarPublica::Arquivo_Ajuda;
    return ProgramFiles::localiza(VarPublica::Pasta_Aplicativo, QStringLiteral("KOVA2011.chm"));
}

void escreve(QLabel *rotulo, const Estado_Janela::Texto_Painel &texto)
{
    rotulo->setText(texto.legenda);
    rotulo->setToolTip(texto.dica);
}

// Whether help is asked from the main window as a whole (its menus, its
// toolbar) or from its open sheet: the user's place there is kept as by the
// window's other commands, since a menu opened by its letter takes the focus
// from the cell being typed. F1 in the tree leaves the focus in the tree.
bool Pedida_Da_Ficha(const QWidget *lugar)
{
    const MDIKova *j = janela();
    if (!j || !lugar)
        return false;
    const QWidget *ficha = j->Formulario_Ficha();
    // isAncestorOf does not count the widget itself, so the sheet is compared on its own.
    return lugar == j || (ficha && (lugar == ficha || ficha->isAncestorOf(lugar)));
}

// F1 pressed in any window of the program.
class TeclaAjuda : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees the events of every object. Objects that are not
    // widgets are let through, which also makes the cast below valid. F1 with a modifier, such as
    // Shift+F1, passes on; plain F1 is consumed, so the focused widget never receives it.
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
            return false;
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() != Qt::Key_F1 || tecla->modifiers() != Qt::NoModifier)
            return false;
        Mostra_Topico_Ajuda(static_cast<QWidget *>(objeto));
        return true;
    }
};

}

int Conta_Declaracoes_Menus()
{
    try {
        return Banco::Conta_Declaracoes_Ativas();
    } catch (const RuntimeError::Raised &falha) {
        // A failed count is reported and then taken as 0, so the caller sets menus and toolbar as
        // if no declaration were stored.
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
        return 0;
    }
}

void Habilita_Menus_Principais(bool ligados)
{
    if (MDIKova *j = janela())
        j->Aplica(Estado_Janela::Topo(ligados));
}

void Habilita_Botoes_Principais(bool ligados)
{
    if (MDIKova *j = janela())
        j->Aplica(Estado_Janela::Botoes_Principais(ligados));
}

void Habilita_Menus_Declaracao_Aberta()
{
    if (MDIKova *j = janela())
        j->Aplica(Estado_Janela::Menus_Declaracao_Aberta());
}

void Habilita_Botoes_Declaracao_Aberta()
{
    if (MDIKova *j = janela())
        j->Aplica(Estado_Janela::Botoes_Declaracao_Aberta(), true);
}

// Only writes the texts and tooltips; showing the panels is left to Mostra_Paineis_Identificacao.
void Mostra_Identificacao_Barra()
{
    MDIKova *j = janela();
    if (!j)
        return;
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    escreve(j->lblCnpj, Estado_Janela::Painel_Cnpj(d.Nu_CNPJ));
    escreve(j->lblSituacao, Estado_Janela::Painel_Situacao(d.In_Situacao_Declaracao, VarPublica::Ano_Calendario,
                                                            VarPublica::Ano_Exercicio));
    escreve(j->lblRazao, Estado_Janela::Painel_Razao(d.No_Nome_Empresarial));
}

void Limpa_Identificacao_Barra()
{
    MDIKova *j = janela();
    if (!j)
        return;
    // The empty braces make a Texto_Painel with no caption and no tooltip, so no text of the
    // closed declaration stays behind the hidden panels.
    for (QLabel *rotulo : {j->lblCnpj, j->lblSituacao, j->lblRazao})
        escreve(rotulo, {});
    j->Mostra_Paineis(false);
}

void Mostra_Paineis_Identificacao()
{
    if (MDIKova *j = janela())
        j->Mostra_Paineis(true);
}

void Descarrega_Formularios_Fichas()
{
    MDIKova *j = janela();
    if (!j)
        return;
    QList<QMdiSubWindow *> fichas = j->mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (fichas.size() > 1)
        MessageService::show(QStringLiteral("Problemas, mais de duas telas abertas"), MessageService::vbOKOnly);
    // The list is a copy, so deleting windows does not disturb the indices; the newest goes first.
    // close() lets the sheet run its own close handling, and delete then destroys it at once, even
    // if the close was refused or only hid it.
    for (qsizetype i = fichas.size() - 1; i >= 0; --i) {
        QMdiSubWindow *ficha = fichas[i];
        ficha->close();
        delete ficha;
    }
}

void No_Lugar(const std::function<void()> &encerra, const std::function<void()> &comando)
{
    // Passed as a function, not a pointer, because the command may destroy the sheet and build
    // another; a stored pointer would then dangle.
    const auto ficha = [] {
        MDIKova *j = janela();
        return j ? j->Formulario_Ficha() : nullptr;
    };
    // The tree's key is an argument and so is read before encerra or the command runs, while the
    // sheet the user was in is still the open one.
    Formularios::Comando_No_Lugar(ficha, encerra, comando, Tree_View::Chave_Ficha_Aberta());
}

void Mostra_Topico_Ajuda(QWidget *lugar, std::optional<int> topico)
{
    QWidget *dono = lugar ? lugar->window() : janela();
    // A topic given by the caller wins, even 0; without one, the context is sought from the widget
    // upwards.
    const int pedido = topico ? *topico : HelpViewer::contextoAcima(lugar);
    // Owner and topic are captured by value, worked out before No_Lugar starts.
    const auto mostra = [dono, pedido] { HelpViewer::mostra(dono, arquivoAjuda(), pedido); };
    // With no widget given, help belongs to the main window but is shown directly, since
    // Pedida_Da_Ficha is false for null.
    if (Pedida_Da_Ficha(lugar))
        No_Lugar({}, mostra);
    else
        mostra();
}

int Abre_Com_Shell(const QString &endereco)
{
    // Callers test the result against 32: above it the address was opened, so 33 means success and
    // 2 failure.
    return DesktopShell::abre(endereco, VarPublica::Pasta_Aplicativo) ? 33 : 2;
}

void Abre_Pagina_Internet(const QString &endereco)
{
    if (Abre_Com_Shell(endereco) > 32)
        return;
    // The address is part of the message so that the user can still type it into a browser.
    MessageService::show(QStringLiteral("Não foi possível abrir o navegador de Internet deste computador.\n"
                                        "Acesse a página pelo endereço:\n%1")
                             .arg(endereco),
                         MessageService::vbInformation);
}

void Instala_Tecla_Ajuda()
{
    static TeclaAjuda *filtro = nullptr;
    // A second filter would be redundant, so later calls return here. Without an application
    // nothing is recorded, and a later call can still install it.
    if (filtro || !qApp)
        return;
    // The application is the parent and owns the filter, which therefore needs no delete.
    filtro = new TeclaAjuda(qApp);
    qApp->installEventFilter(filtro);
}

void Centraliza_Janela(QWidget *janela)
{
    ModalDialog::centre(janela);
}

}
