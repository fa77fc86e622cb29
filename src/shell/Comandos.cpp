#include "Comandos.h"

#include "Geral_Janela.h"
#include "MDIKova.h"
#include "Registro_Dialogos.h"
#include "Registro_Formularios.h"
#include "Tree_View.h"
#include "Tree_View_Janela.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/UiHooks.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/HelpViewer.h"
#include "platform/MessageService.h"
#include "platform/ModalDialog.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"
#include "platform/RuntimeError.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>
#include <array>
#include <functional>

namespace Comandos {

namespace {

const QString Menu = QStringLiteral("Menu");
const QString Edicao = QStringLiteral("Edicao");

// The remembered tree position that means none: the next opening starts at the top.
const QString Sem_Posicao_Lembrada = QStringLiteral("Dados Cadastrais");

MDIKova *janela()
{
    return MDIKova::Instancia();
}

// The sheet form, when one is loaded.
QWidget *formularioFicha()
{
    MDIKova *j = janela();
    return j && j->Ficha_Carregada() ? j->Formulario_Ficha() : nullptr;
}

bool declaracaoCorrente()
{
    return User_Types_Public::Declaracao_Corrente.In_Declaracao != 0;
}

// A step whose failures the command ignores.
void ignorandoErros(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (const RuntimeError::Raised &) {
    }
}

// The grid that holds the focused widget (the grid itself or its cell editor).
QAbstractItemView *gradeDoFoco(QWidget *foco, const QWidget *ficha)
{
    for (QWidget *w = foco; w && w != ficha; w = w->parentWidget())
        if (auto *grade = qobject_cast<QAbstractItemView *>(w))
            return grade;
    return nullptr;
}

bool campoDeEntrada(const QWidget *foco)
{
    return qobject_cast<const QLineEdit *>(foco) || qobject_cast<const QComboBox *>(foco)
        || qobject_cast<const QAbstractSpinBox *>(foco) || qobject_cast<const QTextEdit *>(foco)
        || qobject_cast<const QPlainTextEdit *>(foco);
}

// Stores what the cell editor open in the grid holds and closes it, as Enter does.
void confirmaEditorGrade(QAbstractItemView *grade, QWidget *foco)
{
    QWidget *editor = foco;
    while (editor && editor->parentWidget() != grade->viewport())
        editor = editor->parentWidget();
    if (!editor || editor == grade->viewport())
        return;
    QAbstractItemDelegate *delegado = grade->itemDelegateForIndex(grade->currentIndex());
    if (!delegado)
        return;
    emit delegado->commitData(editor);
    emit delegado->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
}

// Ends the typing in the sheet form (see Comandos.h).
void encerraDigitacao(QWidget *ficha)
{
    if (ficha->metaObject()->indexOfMethod("Conclui_Digitacao()") >= 0) {
        QMetaObject::invokeMethod(ficha, "Conclui_Digitacao", Qt::DirectConnection);
        return;
    }
    QWidget *foco = ficha->focusWidget();
    if (!foco || qobject_cast<QAbstractButton *>(foco))
        return;
    if (QAbstractItemView *grade = gradeDoFoco(foco, ficha)) {
        confirmaEditorGrade(grade, foco);
        return;
    }
    if (auto *texto = qobject_cast<QLineEdit *>(foco))
        emit texto->editingFinished();
    else if (auto *numero = qobject_cast<QAbstractSpinBox *>(foco))
        emit numero->editingFinished();
}

int mostraDialogo(const QString &dialogo)
{
    try {
        return Registro_Dialogos::Mostra_Modal(dialogo, janela());
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
    }
    return QDialog::Rejected;
}

// Steps 1 and 2 of the frame: "Menu", the typing committed.
void encerraDigitacaoQuadro()
{
    VarPublica::Modo_Edicao = Menu;
    Confirma_Campo_Digitado();
}

// Steps 3 and 4: the view closed, menus and toolbar off.
void fechaQuadro()
{
    Geral::Fecha_Visao_Declaracao();
    Geral::Habilita_Menus_Principais(false);
    Geral::Habilita_Botoes_Principais(false);
}

// Steps 1 to 4 of a command that does not open the view again.
void iniciaQuadro()
{
    encerraDigitacaoQuadro();
    fechaQuadro();
}

// Step 7: the top menus on, the declarations counted, the records restored
// when the command saved them, menus and toolbar by the count.
void concluiQuadro(bool restaura)
{
    Geral::Habilita_Menus_Principais(true);
    const int quantidade = Geral::Conta_Declaracoes_Menus();
    if (restaura)
        User_Types_Public::Restaura_Registros_Correntes();
    Geral::Ajusta_Menus_Por_Quantidade(quantidade);
    Geral::Ajusta_Botoes_Por_Quantidade(quantidade);
}

// Step 8: the current declaration shown again (modo 1 at the remembered sheet).
void reabreCorrente(int modo)
{
    if (!declaracaoCorrente())
        return;
    Geral::Reabre_Visao_Declaracao(modo);
    VarPublica::Modo_Edicao = Edicao;
}

// The whole frame of a command that comes back to the open declaration.
void comandoComDialogo(const QString &dialogo, bool guardaRegistros, const std::function<void()> &prepara = {})
{
    Geral::No_Lugar(encerraDigitacaoQuadro, [&] {
        fechaQuadro();
        if (guardaRegistros)
            User_Types_Public::Guarda_Registros_Correntes();
        if (prepara)
            prepara();
        mostraDialogo(dialogo);
        concluiQuadro(guardaRegistros);
        reabreCorrente(1);
    });
}

// Sheet 31 prints the exports of sheet 30, 33 the imports of 32 and 35 the
// results of the companies of 34: without those rows there is nothing to print.
bool fichaSemPais(const QString &ficha)
{
    const QString tabelaComercio = QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR");
    if (ficha.startsWith(u"31"))
        return Tree_View::Conta_Linhas_Ficha(QStringLiteral("30"), tabelaComercio) == 0;
    if (ficha.startsWith(u"33"))
        return Tree_View::Conta_Linhas_Ficha(QStringLiteral("32"), tabelaComercio) == 0;
    if (ficha.startsWith(u"35"))
        return Tree_View::Conta_Registros_Declaracao(QStringLiteral("LE_LUCROS_EXTERIOR")) == 0;
    return false;
}

// The print-message dialog over the open sheet, for the open declaration,
// once `encerra` ended the typing; the sheet built again after it. The whole
// declaration prints what the other sheets read of the open one as a
// verification would compute it; the open sheet alone reads its sources as
// its opening rebuilt them.
void imprimeSobreFicha(bool marcaDialogo, const std::function<void()> &encerra)
{
    Geral::No_Lugar(
        [&encerra] {
            encerra();
            ignorandoErros([] { Conclui_Edicao_Ficha(); });
        },
        [marcaDialogo] {
            if (!VarPublica::Impressao_Ficha_Corrente)
                Registro_Formularios::Atualiza_Linhas_Dependentes();
            VarPublica::Declaracoes_Impressao = {User_Types_Public::Declaracao_Corrente.In_Declaracao};
            if (marcaDialogo)
                VarPublica::Dialogo_Modal_Aberto = -1;
            mostraDialogo(QStringLiteral("frmMsgImpressao"));
            if (marcaDialogo)
                VarPublica::Dialogo_Modal_Aberto = 0;
            VarPublica::Modo_Edicao = Edicao;
            ignorandoErros([] { Registro_Formularios::Reabre_Ficha_Ativa(); });
        });
}

// Nova's dialog, and after it the declaration it made or the one open before.
void mostraNova()
{
    fechaQuadro();
    VarPublica::Nova_Declaracao_Criada = 0;
    mostraDialogo(QStringLiteral("frmNova"));

    Geral::Habilita_Menus_Principais(true);
    const int quantidade = Geral::Conta_Declaracoes_Menus();
    if (VarPublica::Nova_Declaracao_Criada && declaracaoCorrente()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Geral::Reabre_Visao_Declaracao(0);
        Geral::Habilita_Menus_Declaracao_Aberta();
        Geral::Habilita_Botoes_Declaracao_Aberta();
        Geral::Habilita_Navegacao(true);
        QCoreApplication::processEvents();
        VarPublica::Modo_Edicao = Edicao;
        QApplication::restoreOverrideCursor();
    } else if (declaracaoCorrente()) {
        reabreCorrente(1);
    } else {
        Geral::Ajusta_Menus_Por_Quantidade(quantidade);
        Geral::Ajusta_Botoes_Por_Quantidade(quantidade);
    }
}

const std::array<const QString *, 20> &modosLista()
{
    using namespace VarPublica;
    static const std::array<const QString *, 20> modos = {
        &Modo_Lista_SO, &Modo_Lista_DS, &Modo_Lista_PP, &Modo_Lista_DEM, &Modo_Lista_FCI, &Modo_Lista_PC,
        &Modo_Lista_PR, &Modo_Lista_RO, &Modo_Lista_CE, &Modo_Lista_AIN, &Modo_Lista_DEL, &Modo_Lista_COM_EXP,
        &Modo_Lista_VC, &Modo_Lista_RP_Ext, &Modo_Lista_TC, &Modo_Lista_BE, &Modo_Lista_LE,
        &Modo_Lista_IPI_Estabelecimento, &Modo_Lista_IPI_Saldo, &Modo_Lista_RECB};
    return modos;
}

}

// The new-declaration dialog closes having created a declaration (or made a
// stored one current): that one is shown from its first sheet. Otherwise the
// declaration open before comes back at the sheet that was open.
void Nova()
{
    Geral::No_Lugar(
        [] {
            VarPublica::Modo_Edicao = Menu;
            Geral::Habilita_Navegacao(false);
            Confirma_Campo_Digitado();
        },
        mostraNova);
}

void Confirma_Campo_Digitado()
{
    if (QWidget *ficha = formularioFicha())
        ignorandoErros([ficha] { encerraDigitacao(ficha); });
}

void Abrir()
{
    Geral::No_Lugar(encerraDigitacaoQuadro, [] {
        fechaQuadro();
        VarPublica::Escolha_Confirmada = 0;
        mostraDialogo(QStringLiteral("frmAbrir_Decla"));
        if (VarPublica::Escolha_Confirmada && declaracaoCorrente()) {
            reabreCorrente(0);
            return;
        }
        concluiQuadro(false);
        reabreCorrente(1);
    });
}

void Importar()
{
    iniciaQuadro();
    User_Types_Public::Limpa_Declaracao_Corrente();
    mostraDialogo(QStringLiteral("frmImportar"));
    concluiQuadro(false);
}

void Fechar()
{
    if (!formularioFicha())
        return;
    VarPublica::Modo_Edicao = Menu;
    Confirma_Campo_Digitado();
    Geral::Fecha_Visao_Declaracao();
    VarPublica::Pasta_Lembrada = 0;
    VarPublica::Titulo_No_Lembrado = Sem_Posicao_Lembrada;
    User_Types_Public::Limpa_Declaracao_Corrente();
}

void Excluir()
{
    comandoComDialogo(QStringLiteral("frmExcluir_Decla"), false);
}

void Gravar_Entrega()
{
    comandoComDialogo(QStringLiteral("frmGerar_Decla"), true);
}

void Gravar_Declaracao_Aberta()
{
    if (!formularioFicha())
        return;
    Geral::Habilita_Navegacao(false);
    VarPublica::Gravacao_Declaracao_Aberta = true;
    Gravar_Entrega();
    VarPublica::Gravacao_Declaracao_Aberta = false;
    Geral::Habilita_Navegacao(true);
}

void Transmitir()
{
    iniciaQuadro();
    User_Types_Public::Limpa_Declaracao_Corrente();
    User_Types_Public::Limpa_Estabelecimento_Corrente();
    VarPublica::Modo_Recibo = QStringLiteral("Vetrix");
    // Without the transmission program's settings file the user is told where to get it.
    const bool instalado =
        Geral::ExisteArquivo(Pasta_Configuracao_Vetrix() + QStringLiteral("/vetrix.ini"));
    mostraDialogo(instalado ? QStringLiteral("frmImprimirRecibo") : QStringLiteral("frmVetrix"));
    concluiQuadro(false);
    User_Types_Public::Limpa_Declaracao_Corrente();
}

void Imprimir_Declaracao()
{
    comandoComDialogo(QStringLiteral("frmImprimir_Decla"), true);
}

void Imprimir_Recibo()
{
    comandoComDialogo(QStringLiteral("frmImprimirRecibo"), true,
                      [] { VarPublica::Modo_Recibo = QStringLiteral("Recibo"); });
}

void Copia_Seguranca()
{
    comandoComDialogo(QStringLiteral("frmUtil_Backup"), true);
}

void Recupera_Seguranca()
{
    comandoComDialogo(QStringLiteral("frmUtil_Restaurar"), true);
}

void Sobre()
{
    comandoComDialogo(QStringLiteral("frmSobre"), true);
}

void Verifica_Pendencias()
{
    MDIKova *j = janela();
    QWidget *ficha = formularioFicha();
    if (!j || !ficha)
        return;
    // The focus taken by a folder button goes back to the sheet: the user's
    // place is there.
    QWidget *foco = QApplication::focusWidget();
    if (foco && std::find(j->cmdForms.begin(), j->cmdForms.end(), foco) != j->cmdForms.end()) {
        if (QWidget *campo = ficha->focusWidget())
            campo->setFocus();
    }
    const auto encerra = [ficha] {
        Confirma_Campo_Digitado();
        Geral::Habilita_Navegacao(false);
        VarPublica::Origem_Acao = QStringLiteral("mnuVerif_Pend_Click");
        if (ficha->objectName() == u"frmGenericoBound") {
            if (auto *grade = ficha->findChild<QAbstractItemView *>(QStringLiteral("Grid1")))
                if (QWidget *editor = ficha->focusWidget(); editor && gradeDoFoco(editor, ficha) == grade)
                    ignorandoErros([&] { confirmaEditorGrade(grade, editor); });
            // The row being typed is written before the check reads the list.
            if (ficha->metaObject()->indexOfMethod("Conclui_Digitacao()") >= 0)
                ignorandoErros([&] { QMetaObject::invokeMethod(ficha, "Conclui_Digitacao", Qt::DirectConnection); });
            VarPublica::Grade_Em_Edicao = 0;
        }
        VarPublica::Verificacao_Em_Curso = -1;
        VarPublica::Modo_Edicao = Menu;
        ignorandoErros([] { Conclui_Edicao_Ficha(); });
    };
    // The sheet is built again, and the user given his place back, while the
    // check is still under way: the flag goes down once it is over.
    Geral::No_Lugar(encerra, [] {
        VarPublica::Dialogo_Modal_Aberto = -1;
        mostraDialogo(QStringLiteral("frmEscala"));
        VarPublica::Dialogo_Modal_Aberto = 0;
        if (formularioFicha())
            ignorandoErros([] { Registro_Formularios::Reabre_Ficha_Ativa(); });
        VarPublica::Modo_Edicao = Edicao;
    });
    VarPublica::Verificacao_Em_Curso = 0;
    Geral::Habilita_Navegacao(true);
}

void Imprimir_Ficha_Corrente()
{
    VarPublica::Impressao_Ficha_Corrente = true;
    VarPublica::Impressao_Completa = false;
    if (!formularioFicha())
        return;
    imprimeSobreFicha(true, [] {
        VarPublica::Modo_Edicao = Menu;
        Confirma_Campo_Digitado();
    });
}

// The cell being typed is stored, and comes back being typed, as by the
// menu's entry: the button takes no focus from it.
void Imprime_Pela_Barra(int entrada)
{
    if (entrada == 2) {
        VarPublica::Impressao_Completa = true;
        VarPublica::Impressao_Ficha_Corrente = false;
    } else {
        bool nada = false;
        ignorandoErros([&] { nada = fichaSemPais(VarPublica::Ficha_Corrente); });
        if (nada)
            return;
        VarPublica::Impressao_Ficha_Corrente = true;
        VarPublica::Impressao_Completa = false;
    }
    imprimeSobreFicha(false, [] {
        VarPublica::Modo_Edicao = Menu;
        Geral::Habilita_Navegacao(false);
        Confirma_Campo_Digitado();
    });
    Geral::Habilita_Navegacao(true);
}

void Configura_Impressao()
{
    Geral::No_Lugar(encerraDigitacaoQuadro, [] {
        if (Printers::installed().isEmpty()) {
            MessageService::show(QStringLiteral("Não há impressora instalada."), MessageService::vbCritical);
            return;
        }
        QPrinter impressora;
        Printers::apply(impressora, VarPublica::Pasta_Aplicativo);
        QPrintDialog dialogo(&impressora, janela());
        dialogo.setObjectName(QStringLiteral("CommonDialog1"));
        dialogo.setWindowTitle(QStringLiteral("Configurar Impressora"));
        // The set-up: which printer and its paper; no pages, copies or file.
        dialogo.setOptions(QAbstractPrintDialog::PrintShowPageSize);
        HelpViewer::defineContexto(&dialogo, Contexto_Configurar_Impressora);
        if (ModalDialog::exec(&dialogo) == QDialog::Accepted && impressora.outputFormat() == QPrinter::NativeFormat)
            Printers::setChosen(VarPublica::Pasta_Aplicativo, impressora.printerName());
    });
    VarPublica::Modo_Edicao = Edicao;
}

void Conclui_Edicao_Ficha()
{
    QWidget *ficha = formularioFicha();
    if (!ficha)
        return;
    const QString nome = ficha->objectName();
    if (nome == u"frmGenericoBound" || nome == u"frmImprimirRecibo")
        return;
    try {
        QWidget *foco = ficha->focusWidget();
        if (QAbstractItemView *grade = foco ? gradeDoFoco(foco, ficha) : nullptr) {
            encerraDigitacao(ficha);
            if (grade->objectName().toUpper() == u"TDBGRID1")
                Registro_Formularios::Grava_Ficha_Ativa();
            return;
        }
        if (foco && campoDeEntrada(foco)) {
            encerraDigitacao(ficha);
            return;
        }
        Registro_Formularios::Grava_Ficha_Ativa();
    } catch (const RuntimeError::Raised &) {
        ignorandoErros([ficha] {
            encerraDigitacao(ficha);
            Registro_Formularios::Grava_Ficha_Ativa();
        });
    }
}

bool Permite_Fechamento()
{
    if (VarPublica::Modo_Edicao == Menu)
        return true;
    return std::none_of(modosLista().begin(), modosLista().end(), [](const QString *modo) {
        const QString m = modo->toUpper();
        return !m.isEmpty() && m != u"GRID";
    });
}

void Encerra_Janela()
{
    Conclui_Edicao_Ficha();
    ignorandoErros([] { Geral::Fecha_Visao_Declaracao(); });
    UiHooks::Restaura_Ponteiro_Padrao();
}

}
