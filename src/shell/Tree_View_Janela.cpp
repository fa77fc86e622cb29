/*
 * Drives the sheet tree in the main window: it opens a folder, fills its tree from Nos_Pastas, and
 * opens the sheet of the chosen node. Abre clears the trees, marks which entries show, fills the
 * tree and then passes to the window's click handler; Abre_Ficha goes from the current node to a
 * sheet and loads its form or a blocking message. Progress is kept in VarPublica, above all
 * Item_Arvore_Corrente, the node's position in the tree. Guarda_Posicao_Arvore and
 * Restaura_Posicao_Arvore carry the place across a command that closes the view.
 */
#include "Tree_View_Janela.h"

#include "Geral_Janela.h"
#include "MDIKova.h"
#include "Registro_Formularios.h"
#include "Tree_View.h"
#include "frmJanela_Impeditiva.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/RuntimeError.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <utility>

namespace Tree_View {

namespace {

const QString Pasta_Informacoes = QStringLiteral("Informações");
const QString Pasta_IPI = QStringLiteral("IPI");
// No node has this exact title: it marks that no place in the tree is remembered.
const QString Sem_Posicao = QStringLiteral("Dados Cadastrais");

// Holds 'n' followed by the entry's number. The key stays the same when a node's text changes or
// nodes are added before it, which its position does not.
constexpr int Papel_Chave = Qt::UserRole;

MDIKova *janela()
{
    return MDIKova::Instancia();
}

bool Pasta_Valida(int pasta)
{
    return pasta >= 0 && pasta < Qtd_Pastas;
}

QTreeWidget *Arvore(int pasta)
{
    MDIKova *j = janela();
    return j && Pasta_Valida(pasta) ? j->trvForms[pasta] : nullptr;
}

QString Nome_Pasta(int pasta)
{
    return Pasta_Valida(pasta) ? VarPublica::Pastas_Arvore[pasta][0] : QString();
}

// The count is stored as text in the folder table. Capping it at Qtd_Nos_Pasta keeps loops over it
// inside the array of entries.
int Quantidade_Nos(int pasta)
{
    return Pasta_Valida(pasta) ? std::min(VarPublica::Pastas_Arvore[pasta][1].toInt(), Qtd_Nos_Pasta) : 0;
}

// The entry of a node number (from 1); null outside the folder's nodes.
tpNoPasta *Entrada(int pasta, int numero)
{
    if (numero < 1 || numero > Quantidade_Nos(pasta))
        return nullptr;
    return &Nos_Pastas[pasta][numero - 1];
}

QTreeWidgetItem *No(int pasta, int indice)
{
    MDIKova *j = janela();
    return j ? j->No_Arvore(pasta, indice) : nullptr;
}

// Drops the leading 'n', so "n12" gives 12. A null node gives 0, which Entrada turns into a null
// entry, so the two calls can be chained without a test between them.
int Numero_No(const QTreeWidgetItem *no)
{
    return no ? no->data(0, Papel_Chave).toString().mid(1).toInt() : 0;
}

// Counts from 1 in tree order, each parent before its children, and includes collapsed and hidden
// nodes. With root A, its children B and C, and then root D, the index of D is 4. The result 0
// means not found.
int Indice_No(int pasta, const QTreeWidgetItem *alvo)
{
    QTreeWidget *arvore = Arvore(pasta);
    if (!arvore || !alvo)
        return 0;
    int indice = 0;
    for (QTreeWidgetItemIterator it(arvore); *it; ++it) {
        ++indice;
        if (*it == alvo)
            return indice;
    }
    return 0;
}

QTreeWidgetItem *No_Por_Chave(int pasta, const QString &chave)
{
    QTreeWidget *arvore = Arvore(pasta);
    if (!arvore)
        return nullptr;
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
        if ((*it)->data(0, Papel_Chave).toString() == chave)
            return *it;
    return nullptr;
}

void Expande(QTreeWidgetItem *no, bool expandido)
{
    if (no)
        no->setExpanded(expandido);
}

// An index without a node leaves the selection as it was.
void Seleciona_No(int pasta, int indice)
{
    QTreeWidget *arvore = Arvore(pasta);
    if (QTreeWidgetItem *no = No(pasta, indice)) {
        arvore->setCurrentItem(no);
        arvore->scrollToItem(no);
    }
}

// Adds the node of an entry to the folder's tree, as a root or as a child of
// its parent's node, and records its index.
QTreeWidgetItem *Adiciona_No(int pasta, tpNoPasta &entrada)
{
    QTreeWidget *arvore = Arvore(pasta);
    QTreeWidgetItem *no = nullptr;
    // The parent is looked up by key and so must have been added already, which holds while
    // entries are added in array order. A child whose parent is not found becomes a root.
    QTreeWidgetItem *pai = entrada.In_Nivel.toInt() != 0 ? No_Por_Chave(pasta, u'n' + entrada.No_Pai) : nullptr;
    if (pai)
        no = new QTreeWidgetItem(pai);
    else
        no = new QTreeWidgetItem(arvore);
    no->setText(0, entrada.No_Titulo_Exibido.isEmpty() ? entrada.No_Titulo : entrada.No_Titulo_Exibido);
    no->setToolTip(0, no->text(0));
    no->setData(0, Papel_Chave, QString(u'n' + entrada.Nu_No));
    // The position can only be counted once the node is in the tree. It stays right only while
    // later nodes are added after it; one put in before it moves it down by one.
    entrada.Nu_Indice_No = Indice_No(pasta, no);
    return no;
}

// The first folder whose tree is shown; -1 when none is.
int Pasta_Visivel()
{
    MDIKova *j = janela();
    if (!j)
        return -1;
    // Limpa_Arvores hides all the trees before Abre shows one, so the first visible tree is the
    // open folder.
    for (int f = 0; f <= VarPublica::Ultima_Pasta && f < Qtd_Pastas; ++f)
        if (!j->trvForms[f]->isHidden())
            return f;
    return -1;
}

// The sheet form, when it is one of the program's forms (its name begins with "frm").
QWidget *Formulario_Aberto()
{
    MDIKova *j = janela();
    QWidget *formulario = j ? j->Formulario_Ficha() : nullptr;
    if (formulario && formulario->objectName().toUpper().startsWith(QStringLiteral("FRM")))
        return formulario;
    return nullptr;
}

// A form just shown places its focus itself (its first field, or its first
// cell once it is laid out), or at the user's place handed to it; a form open
// already gets it back where the user left it, so that what is typed after a
// click on its node goes on there.
void Foca_Formulario(bool recemAberto = false)
{
    MDIKova *j = janela();
    QWidget *formulario = Formulario_Aberto();
    if (!j || !formulario)
        return;
    // In creation order the first subwindow is the oldest one. It is made active before the focus
    // is placed, so that the keyboard goes to that window.
    const QList<QMdiSubWindow *> fichas = j->mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (!fichas.isEmpty())
        j->mdiArea->setActiveSubWindow(fichas.first());
    Formularios::Foca_Campo_Formulario(formulario, recemAberto);
}

// The parent rows whose sheets the view shows when it closes for a command:
// the establishment of 20 to 26, the export of 31, the import of 33, the
// company of the sheets under 34, the consortium of 65. The folder's first
// sheet, opened on the way back to the remembered node, and the command's
// own work may choose others meanwhile.
struct Linhas_Pai
{
    int declaracao = 0;
    int estabelecimento = 0, exportacao = 0, importacao = 0, empresa = 0, participacao = 0;
} paisLembrados;

// The declaration is stored with the keys because they have meaning only inside it;
// Restaura_Linhas_Pai compares it before using any of them.
Linhas_Pai Linhas_Pai_Correntes()
{
    return {User_Types_Public::Declaracao_Corrente.In_Declaracao,
            User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento, VarPublica::Seq_Exportacao_Corrente,
            VarPublica::Seq_Importacao_Corrente, VarPublica::Seq_Empresa_Corrente,
            VarPublica::Seq_Participacao_Corrente};
}

// The parent rows made current again, each checked by its key: one no longer
// in the declaration (the command deleted it) leaves the current one as it is,
// and its sheets fall back to their parent's first row as they open.
void Restaura_Linhas_Pai(const Linhas_Pai &pais)
{
    if (pais.declaracao != User_Types_Public::Declaracao_Corrente.In_Declaracao)
        return;
    struct Pai
    {
        int *corrente;
        const char16_t *ficha;
        int lembrado;
    };
    // A remembered 0 needs no test of its own: Existe_Linha_Pai refuses it, and the current key
    // stays.
    for (const Pai &pai : {Pai{&VarPublica::Seq_Exportacao_Corrente, u"30", pais.exportacao},
                           Pai{&VarPublica::Seq_Importacao_Corrente, u"32", pais.importacao},
                           Pai{&VarPublica::Seq_Empresa_Corrente, u"34", pais.empresa},
                           Pai{&VarPublica::Seq_Participacao_Corrente, u"64", pais.participacao}})
        if (Existe_Linha_Pai(QString::fromUtf16(pai.ficha), pai.lembrado))
            *pai.corrente = pai.lembrado;
    // The establishment is kept as a whole record and not just a key, so it has to be read again
    // from the database. The query is skipped when none was remembered or the same one is still
    // current.
    if (pais.estabelecimento == 0 || pais.estabelecimento == User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento)
        return;
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ? "
                                       "AND In_Declaracao = ?"),
                        {pais.estabelecimento, User_Types_Public::Declaracao_Corrente.In_Declaracao}, &q))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    // If the command deleted the establishment there is no row, and the record already loaded
    // remains.
    if (q.next())
        User_Types_Public::Carrega_Estabelecimento_Corrente(q);
}

// A failure of the database while the tree works stops the step and is reported.
template <typename Passos>
void Protegido(const QString &rotina, Passos &&passos)
{
    try {
        passos();
    } catch (const RuntimeError::Raised &falha) {
        // The operation and routine names are changed only while the error is reported, then put
        // back for whatever was running. Other kinds of exception are not caught here.
        const QString operacao = VarPublica::Operacao_Corrente, rotinaAnterior = VarPublica::Rotina_Corrente;
        VarPublica::Operacao_Corrente = QStringLiteral("Navegação nas Fichas");
        VarPublica::Rotina_Corrente = u'(' + rotina + u')';
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
        VarPublica::Operacao_Corrente = operacao;
        VarPublica::Rotina_Corrente = rotinaAnterior;
    }
}

// The buttons up to the open folder stack from the top.
void Empilha_Botoes_Topo(int pasta)
{
    MDIKova *j = janela();
    // Button 0 is the fixed start and is never moved. Each next one goes right under the one
    // before, so the loop must run upwards from 1.
    for (int i = 1; i <= VarPublica::Ultima_Pasta && i <= pasta && i < Qtd_Pastas; ++i) {
        QPushButton *anterior = j->cmdForms[i - 1];
        QPushButton *botao = j->cmdForms[i];
        botao->move(botao->x(), anterior->y() + anterior->height());
    }
}

// The buttons after the open folder stack at the bottom of the panel, and the
// folder's tree fills the space between.
void Empilha_Botoes_Base(int pasta)
{
    MDIKova *j = janela();
    const int ultima = std::min(VarPublica::Ultima_Pasta, Qtd_Pastas - 1);
    const int altura = j->picTreeView->height();
    // The last button is set at a fixed distance from the panel's bottom and the others are
    // stacked on it going up. With the last at y 400 and buttons 25 high, the one before lands at
    // 375 and the next at 350. When the open folder is the last one, nothing lies below it.
    if (pasta < ultima) {
        QPushButton *ultimo = j->cmdForms[ultima];
        ultimo->move(ultimo->x(), altura - MDIKova::Pixels(510));
        for (int h = ultima - 1; h > pasta; --h) {
            QPushButton *botao = j->cmdForms[h];
            botao->move(botao->x(), j->cmdForms[h + 1]->y() - botao->height());
        }
    }
    QTreeWidget *arvore = j->trvForms[pasta];
    QPushButton *botao = j->cmdForms[pasta];
    // The top comes from the open folder's button, so Empilha_Botoes_Topo must have run already. A
    // panel too low for the tree would give a negative height, which is held at 0.
    const int topo = botao->y() + botao->height() + MDIKova::Pixels(10);
    const int fundo = pasta < ultima ? j->cmdForms[pasta + 1]->y() : altura - MDIKova::Pixels(70);
    arvore->setGeometry(arvore->x(), topo, arvore->width(), std::max(fundo - topo, 0));
}

// Returns -1 when the group was found and marked, and 0 when the folder or the title does not
// exist. It changes the entries first, then the tree control if that folder is on screen.
int Marca_Filhos_No(const QString &nomePasta, const QString &titulo, bool mostra)
{
    int pasta = -1;
    for (int f = 0; f <= VarPublica::Ultima_Pasta && f < Qtd_Pastas; ++f)
        if (VarPublica::Pastas_Arvore[f][0] == nomePasta) {
            pasta = f;
            break;
        }
    if (pasta < 0)
        return 0;
    tpNosPasta &nos = Nos_Pastas[pasta];
    int no = -1;
    for (int i = 0; i < Qtd_Nos_Pasta; ++i)
        if (nos[i].No_Titulo == titulo) {
            no = i;
            break;
        }
    if (no < 0)
        return 0;
    int ultima = no;
    // The children are the unbroken run of level "1" entries after the group's own; the next root
    // ends it. In In_Visivel, -1 means shown and 0 hidden.
    for (int i = no + 1; i < Qtd_Nos_Pasta && nos[i].In_Nivel == u"1"; ++i) {
        nos[i].In_Visivel = mostra ? -1 : 0;
        ultima = i;
    }
    QTreeWidget *arvore = Arvore(pasta);
    // A hidden or empty tree needs no redrawing, because Preenche_Arvore reads the same marks when
    // it fills it. During Abre the tree is visible but still empty, so only the marks change.
    if (arvore && !arvore->isHidden() && arvore->topLevelItemCount() > 0)
        Redesenha_Filhos_No(pasta, ultima, mostra ? 1 : 0);
    return -1;
}

// Starts from Item_Arvore_Corrente, which the caller must have set, and may move it down to a node
// that has a sheet.
void Abre_Ficha(int f)
{
    MDIKova *j = janela();
    QTreeWidget *arvore = Arvore(f);
    if (!j || !arvore)
        return;
    VarPublica::Pasta_Corrente = f;
    VarPublica::Clique_No_Pendente = 0;
    VarPublica::Item_Arvore_Clicado = VarPublica::Item_Arvore_Corrente;
    tpNosPasta &nos = Nos_Pastas[f];

    QTreeWidgetItem *noCorrente = No(f, VarPublica::Item_Arvore_Corrente);
    if (!noCorrente)
        return;

    // The root group: in "Informações" and "IPI" opening a node under it opens
    // the group and chooses the parent rows its dependent sheets show.
    const QString nomePasta = Nome_Pasta(f);
    QString raiz;
    if (nomePasta == Pasta_Informacoes || nomePasta == Pasta_IPI)
        raiz = Titulo_Raiz(f, Numero_No(noCorrente));
    bool expande = false;
    if (!raiz.isEmpty()) {
        // Preparing the root also chooses the parent rows, so it comes before any dependent sheet
        // is checked. When it answers false the group stays closed, although its title is still
        // recorded as the last root.
        expande = Prepara_Raiz(raiz);
        const QString &anterior = VarPublica::Titulo_Raiz_Expandida;
        // Only one root group stays open: the one opened before is collapsed when the root
        // changes.
        if (!anterior.isEmpty() && anterior != raiz)
            for (int i = 0; i < Quantidade_Nos(f); ++i)
                if (nos[i].No_Titulo == anterior) {
                    Expande(No(f, nos[i].Nu_Indice_No), false);
                    break;
                }
        VarPublica::Titulo_Raiz_Expandida = raiz;
        if (expande)
            for (QTreeWidgetItemIterator it(arvore); *it; ++it)
                if ((*it)->text(0) == raiz) {
                    (*it)->setExpanded(true);
                    break;
                }
    }
    if (expande) {
        Expande_No(raiz, f);
        const tpNoPasta *corrente = Entrada(f, VarPublica::Item_Arvore_Corrente);
        // A root without a sheet gives way to the next position in the tree, which is its first
        // child.
        if (corrente && corrente->Nu_Ficha.isEmpty()) {
            ++VarPublica::Item_Arvore_Corrente;
            VarPublica::Pasta_Corrente = f;
            Seleciona_No(f, VarPublica::Item_Arvore_Corrente);
        }
    }

    // From a group down to the first node under it that carries a sheet.
    for (;;) {
        // Each turn moves one position down, so the loop ends at a sheet, at a node that is not a
        // subgroup, or past the last entry. Only the first of these goes on to open something.
        const tpNoPasta *corrente = Entrada(f, VarPublica::Item_Arvore_Corrente);
        if (!corrente)
            return;
        if (!corrente->Nu_Ficha.isEmpty())
            break;
        QTreeWidgetItem *no = No(f, VarPublica::Item_Arvore_Corrente);
        const tpNoPasta *doNo = Entrada(f, Numero_No(no));
        if (!no || !doNo || doNo->In_Nivel != u"1" || doNo->In_Grupo != u"1"
            || (no->text(0) != doNo->No_Titulo && no->text(0) != doNo->No_Titulo_Exibido))
            return;   // a group with nothing to go down to: nothing opens
        no->setExpanded(true);
        ++VarPublica::Item_Arvore_Corrente;
        VarPublica::Pasta_Corrente = f;
        Seleciona_No(f, VarPublica::Item_Arvore_Corrente);
    }
    Seleciona_No(f, VarPublica::Item_Arvore_Corrente);

    // The entry cannot be null here, because the loop above is left only with an entry that has a
    // sheet code.
    const QString ficha = Entrada(f, VarPublica::Item_Arvore_Corrente)->Nu_Ficha;
    if (j->Ficha_Carregada() && ficha == VarPublica::Ficha_Corrente) {
        // The sheet is open already: it keeps what is being typed in it.
        Foca_Formulario();
        return;
    }

    // The old forms are unloaded while Ficha_Corrente still holds their code; the new code is set
    // only afterwards.
    Geral::Descarrega_Formularios_Fichas();
    VarPublica::Ficha_Corrente = ficha;
    const std::optional<tpFormularioFicha> formulario = Formulario_Ficha(ficha);
    if (!formulario)
        return;
    if (formulario->Contexto_Ajuda >= 0)
        VarPublica::Contexto_Ajuda = formulario->Contexto_Ajuda;
    // The check is made only for sheets with a parent. Besides giving the reason, it corrects the
    // current parent key, so it has to come before the form is created.
    const QString motivo = formulario->Pai.isEmpty() ? QString() : Verifica_Ficha_Dependente(ficha);
    if (!motivo.isEmpty()) {
        VarPublica::Mensagem_Impeditiva = motivo;
        j->Mostra_Ficha(new frmJanela_Impeditiva);
    } else if (QWidget *ficha = Registro_Formularios::Cria(formulario->Formulario)) {
        // Ficha_Corrente already names the new sheet, so the key built here is the one for this
        // form. The place is handed over before the form is shown, since a form sets its focus as
        // it appears.
        Formularios::Da_Lugar_Pendente(ficha, Chave_Ficha_Aberta());
        j->Mostra_Ficha(ficha);
    }
    if (j->Ficha_Carregada())
        Foca_Formulario(true);
}

// A folder that is already open is not rebuilt: its buttons are placed again and the focus goes
// back to the sheet. Only a hidden tree goes through clearing, marking and filling.
void Abre(int f)
{
    MDIKova *j = janela();
    if (!j || !Pasta_Valida(f) || f > VarPublica::Ultima_Pasta)
        return;
    Empilha_Botoes_Topo(f);
    QTreeWidget *arvore = j->trvForms[f];
    const bool abre = arvore->isHidden();
    if (abre) {
        Geral::Descarrega_Formularios_Fichas();
        // This hides every tree, including the folder open until now, and makes the indexes stored
        // in the entries out of date until Preenche_Arvore runs.
        Limpa_Arvores();
        arvore->show();
        arvore->setEnabled(true);
        QPushButton *botao = j->cmdForms[f];
        arvore->move(arvore->x(), botao->y() + botao->height() + MDIKova::Pixels(10));
        VarPublica::Item_Arvore_Corrente = 1;
        const QString nome = Nome_Pasta(f);
        int estabelecimentos = 0;
        if (nome == Pasta_IPI) {
            // The marks must be set before the tree is filled, because hidden entries get no node.
            // With no establishments the group appears without children.
            estabelecimentos = Conta_Registros_Declaracao(QStringLiteral("IPI_ESTABELECIMENTOS"));
            Ajusta_Filhos_No(Pasta_IPI, Titulo_Estabelecimentos, estabelecimentos);
        } else if (nome == Pasta_Informacoes) {
            // These groups show their children whatever the data, so a fixed count of 1 is passed.
            for (const char16_t *titulo : {u"Incentivos Fiscais", u"Preços de Transferência", u"Participações no Exterior",
                                           u"Demonstrações Financeiras", u"Informações Econômicas", u"Informações Gerais"})
                Ajusta_Filhos_No(Pasta_Informacoes, QString::fromUtf16(titulo), 1);
        }
        Preenche_Arvore(f);
        // The establishment's node shows the current establishment from the start.
        const tpEstabelecimento &corrente = User_Types_Public::Estabelecimento_Corrente;
        // The record in memory may belong to another declaration, so its number is shown only when
        // the declaration matches.
        if (estabelecimentos > 0 && corrente.In_Seq_Estabelecimento != 0
            && corrente.In_Declaracao == User_Types_Public::Declaracao_Corrente.In_Declaracao)
            Atualiza_No_Estabelecimento_Corrente(Titulo_Estabelecimentos, corrente.Nu_CNPJ_Estabelecimento);
        Empilha_Botoes_Base(f);
        j->picTreeView->update();
        if (arvore->isEnabled())
            arvore->setFocus();
        j->trvForms_Click(f);
    }
    // The flag tells the form whether it was just opened or was already there, which decides where
    // the focus lands.
    if (j->Ficha_Carregada())
        Foca_Formulario(abre);
}

}

// The declaration is part of the key, so a place remembered in a sheet is not used for the same
// sheet of another declaration.
Formularios::Chave_Lugar Chave_Ficha_Aberta()
{
    return {User_Types_Public::Declaracao_Corrente.In_Declaracao, VarPublica::Ficha_Corrente};
}

// Ignored while a message is open, so that the view behind the message does not change.
void Abre_Pasta(int pasta)
{
    if (VarPublica::Mensagem_Aberta)
        return;
    Protegido(QStringLiteral("Abre_Pasta"), [pasta] { Abre(pasta); });
}

void Preenche_Arvore(int pasta)
{
    QTreeWidget *arvore = Arvore(pasta);
    if (!arvore)
        return;
    tpNosPasta &nos = Nos_Pastas[pasta];
    int ultimoIndice = 0;
    for (int i = 0; i < Quantidade_Nos(pasta); ++i) {
        if (nos[i].In_Visivel == -1) {
            Adiciona_No(pasta, nos[i]);
            ultimoIndice = nos[i].Nu_Indice_No;
        } else {
            // A hidden entry has no node and borrows the index of the last one shown before it, or
            // 0 at the start. With entry 3 of four hidden, the indexes are 1, 2, 2 and 3.
            nos[i].Nu_Indice_No = ultimoIndice;
        }
    }
    arvore->update();
}

void Abre_Ficha_No(int pasta)
{
    if (VarPublica::Mensagem_Aberta)
        return;
    Protegido(QStringLiteral("Abre_Ficha_No"), [pasta] { Abre_Ficha(pasta); });
}

// Only records the click and opens nothing. The pending mark stays until Abre_Ficha or
// Redesenha_Filhos_No clears it, and the position is what Abre_Ficha starts from.
void Registra_Clique_No(int pasta, QTreeWidgetItem *no)
{
    if (VarPublica::Mensagem_Aberta)
        return;
    VarPublica::Item_Arvore_Corrente = Indice_No(pasta, no);
    VarPublica::Clique_No_Pendente = -1;
}

// Compares sheet codes and not nodes, so it holds even after the tree was filled again. A node
// without a sheet is never the open one.
bool No_Da_Ficha_Aberta(int pasta, const QTreeWidgetItem *no)
{
    MDIKova *j = janela();
    const tpNoPasta *entrada = no ? Entrada(pasta, Numero_No(no)) : nullptr;
    return j && j->Ficha_Carregada() && entrada && !entrada->Nu_Ficha.isEmpty()
        && entrada->Nu_Ficha == VarPublica::Ficha_Corrente;
}

void Trata_Duplo_Clique(int pasta)
{
    if (VarPublica::Mensagem_Aberta)
        return;
    Protegido(QStringLiteral("Trata_Duplo_Clique"), [pasta] {
        QTreeWidgetItem *no = No(pasta, VarPublica::Item_Arvore_Corrente);
        if (!no)
            return;
        const QString nome = Nome_Pasta(pasta);
        // Double clicks expand nodes only in these two folders. In "IPI" the establishments group
        // also needs at least one establishment; otherwise the node is closed again.
        bool permitido = nome == Pasta_Informacoes || nome == Pasta_IPI;
        if (permitido && nome == Pasta_IPI && Titulo_Raiz(pasta, Numero_No(no)) == Titulo_Estabelecimentos)
            permitido = Conta_Registros_Declaracao(QStringLiteral("IPI_ESTABELECIMENTOS")) != 0;
        if (!permitido) {
            no->setExpanded(false);
            return;
        }
        if (const tpNoPasta *corrente = Entrada(pasta, VarPublica::Item_Arvore_Corrente); corrente && corrente->In_Grupo == u"1")
            no->setExpanded(true);
        const tpNoPasta *doNo = Entrada(pasta, Numero_No(no));
        if (doNo && !doNo->No_Pai.isEmpty()) {
            // The node one position above is the parent only for a first child, so it is expanded
            // only if its entry is marked as a group.
            QTreeWidgetItem *acima = No(pasta, VarPublica::Item_Arvore_Corrente - 1);
            const tpNoPasta *doAcima = Entrada(pasta, Numero_No(acima));
            if (doAcima && doAcima->In_Grupo == u"1") {
                acima->setExpanded(true);
                VarPublica::Pasta_Corrente = pasta;
                Seleciona_No(pasta, VarPublica::Item_Arvore_Corrente);
            }
        } else {
            no->setExpanded(true);
        }
        Foca_Formulario();
    });
}

void Expande_No(const QString &texto, int pasta)
{
    QTreeWidget *arvore = Arvore(pasta);
    if (!arvore)
        return;
    const tpNosPasta &nos = Nos_Pastas[pasta];
    const int quantidade = Quantidade_Nos(pasta);
    const bool informacoes = Nome_Pasta(pasta) == Pasta_Informacoes;
    int entrada = -1;
    for (int i = 0; i < quantidade; ++i)
        if ((nos[i].No_Titulo == texto) == informacoes) {
            entrada = i;
            break;
        }
    if (entrada < 0)
        return;
    Expande(No(pasta, nos[entrada].Nu_Indice_No), true);
    // Subgroups marked visible under the entry are expanded too, up to the next root. Hidden ones
    // are passed over, since their index belongs to another node.
    for (int i = entrada + 1; i < quantidade && nos[i].In_Nivel == u"1"; ++i)
        if (nos[i].In_Grupo == u"1" && nos[i].In_Visivel == -1)
            Expande(No(pasta, nos[i].Nu_Indice_No), true);
    arvore->update();
}

// Only zero or not zero matters; callers without a real count pass 1 to show the children. The
// result is that of Marca_Filhos_No.
int Ajusta_Filhos_No(const QString &pasta, const QString &titulo, int quantidade)
{
    return quantidade == 0 ? Oculta_Filhos_No(pasta, titulo) : Mostra_Filhos_No(pasta, titulo);
}

int Oculta_Filhos_No(const QString &pasta, const QString &titulo)
{
    return Marca_Filhos_No(pasta, titulo, false);
}

int Mostra_Filhos_No(const QString &pasta, const QString &titulo)
{
    return Marca_Filhos_No(pasta, titulo, true);
}

// Hidden nodes stay in the tree control, hidden under their collapsed root,
// until the folder is filled again; showing them again shows those nodes.
void Redesenha_Filhos_No(int pasta, int ultima, int modo)
{
    if (!Arvore(pasta) || ultima < 0 || ultima >= Qtd_Nos_Pasta)
        return;
    tpNosPasta &nos = Nos_Pastas[pasta];
    // The last child's position in the array is enough to find the root: with entries 3 to 5 at
    // level "1" and ultima 5, it walks back to 2.
    int raiz = ultima;
    while (raiz > 0 && nos[raiz].In_Nivel == u"1")
        --raiz;
    QTreeWidgetItem *noRaiz = No(pasta, nos[raiz].Nu_Indice_No);
    // Nodes are found by key here, because an entry that was hidden at filling has only a borrowed
    // index. An entry without a node is skipped.
    const auto marca = [&] {
        for (int i = raiz + 1; i <= ultima; ++i)
            if (QTreeWidgetItem *no = No_Por_Chave(pasta, u'n' + nos[i].Nu_No))
                no->setHidden(nos[i].In_Visivel != -1);
    };
    if (modo == 0) {
        Expande(noRaiz, false);
        marca();
        return;
    }
    if (VarPublica::Clique_No_Pendente) {
        VarPublica::Clique_No_Pendente = 0;
        Seleciona_No(pasta, VarPublica::Item_Arvore_Clicado);
        VarPublica::Item_Arvore_Corrente = VarPublica::Item_Arvore_Clicado;
        return;
    }
    QString ultimoNumero;
    // When the tree was filled with these entries hidden they have no nodes, so there is nothing
    // to reveal and they are created now. If they do exist, their hidden state is brought in line
    // with the marks.
    if (noRaiz && noRaiz->childCount() == 0) {
        for (int i = raiz + 1; i < Qtd_Nos_Pasta && nos[i].In_Nivel == u"1"; ++i) {
            if (nos[i].In_Visivel == -1)
                Adiciona_No(pasta, nos[i]);
            ultimoNumero = nos[i].Nu_No;
        }
    } else {
        marca();
    }
    Expande_No(ultimoNumero, pasta);
}

void Atualiza_No_Estabelecimento_Corrente(const QString &titulo, const QString &numero)
{
    // Only the establishments group has its number formatted; under another title the text is used
    // as given.
    QString texto = numero;
    if (titulo == Titulo_Estabelecimentos) {
        texto = Texto_No_Estabelecimento(User_Types_Public::Declaracao_Corrente.Nu_CNPJ, numero);
        if (texto.isEmpty())
            texto = Titulo_Estabelecimento_Corrente;
    }
    const int pasta = Pasta_Visivel();
    QTreeWidget *arvore = Arvore(pasta);
    if (!arvore)
        return;
    QTreeWidgetItemIterator it(arvore);
    while (*it && (*it)->text(0) != titulo)
        ++it;
    if (!*it || (*it)->childCount() == 0)
        return;
    // The node to rename is the group's first child, whose entry comes right after the group's
    // own.
    tpNoPasta *alvo = Entrada(pasta, Numero_No(*it) + 1);
    if (!alvo)
        return;
    for (++it; *it; ++it) {
        const QString atual = (*it)->text(0);
        // The number must match, and the text must be one this entry is known to show or the entry
        // must still have its standing title. Otherwise the node is left alone.
        if (Numero_No(*it) == alvo->Nu_No.toInt()
            && (atual == alvo->No_Titulo_Exibido || atual == alvo->No_Titulo
                || alvo->No_Titulo_Exibido == Titulo_Estabelecimento_Corrente)) {
            (*it)->setText(0, texto);
            (*it)->setToolTip(0, texto);
            break;
        }
    }
    // Stored even when no node was changed, so the next filling of the tree shows this text.
    alvo->No_Titulo_Exibido = texto;
}

// The focus goes to the open folder's tree, on its current node.
void Devolve_Foco_Arvore()
{
    const int pasta = Pasta_Visivel();
    if (pasta < 0)
        return;
    // The open folder is recorded even when the focus then stays where it is, as it does during a
    // message or outside the "Edicao" mode.
    VarPublica::Pasta_Corrente = pasta;
    if (VarPublica::Mensagem_Aberta || VarPublica::Modo_Edicao != u"Edicao")
        return;
    Seleciona_No(pasta, VarPublica::Item_Arvore_Corrente);
    if (QTreeWidget *arvore = Arvore(pasta); arvore->isEnabled())
        arvore->setFocus();
}

void Guarda_Posicao_Arvore()
{
    // Without a loaded sheet the place remembered earlier is kept.
    MDIKova *j = janela();
    if (!j || !j->Ficha_Carregada())
        return;
    const int pasta = Pasta_Visivel();
    if (pasta < 0)
        return;
    VarPublica::Pasta_Lembrada = pasta;
    const QTreeWidgetItem *no = j->trvForms[pasta]->currentItem();
    // Stored in capitals because Restaura_Posicao_Arvore compares in capitals. Sem_Posicao has
    // small letters, so a stored title can never be mistaken for it.
    VarPublica::Titulo_No_Lembrado = no ? no->text(0).toUpper() : QString();
    paisLembrados = Linhas_Pai_Correntes();
}

// When the remembered node is no longer in its folder (hidden, or the folders
// changed since), the folder stays open at its first sheet; a folder that no
// longer exists gives way to "Cadastro".
void Restaura_Posicao_Arvore(int modo)
{
    MDIKova *j = janela();
    if (!j)
        return;
    // Mode 0 starts afresh: the place, the sheet and the parent keys are forgotten, and the first
    // folder opens. Any other mode tries to return to the remembered node. The current
    // establishment is not reset here.
    if (modo == 0) {
        VarPublica::Item_Arvore_Corrente = 0;
        VarPublica::Titulo_No_Lembrado = Sem_Posicao;
        VarPublica::Pasta_Lembrada = 0;
        VarPublica::Ficha_Corrente.clear();
        VarPublica::Seq_Exportacao_Corrente = 0;
        VarPublica::Seq_Importacao_Corrente = 0;
        VarPublica::Seq_Empresa_Corrente = 0;
        VarPublica::Seq_Participacao_Corrente = 0;
    }
    if (VarPublica::Pasta_Lembrada < 0 || VarPublica::Pasta_Lembrada > VarPublica::Ultima_Pasta) {
        VarPublica::Pasta_Lembrada = 0;
        VarPublica::Titulo_No_Lembrado = Sem_Posicao;
    }
    Protegido(QStringLiteral("Restaura_Posicao_Arvore"), [j, modo] {
        const int estabelecimentos = Conta_Registros_Declaracao(QStringLiteral("IPI_ESTABELECIMENTOS"));
        // The trees are filled again from the folders just rebuilt.
        Limpa_Arvores();
        // Done after the trees were cleared and hidden, so this only sets the marks that the next
        // filling reads.
        Ajusta_Filhos_No(Pasta_IPI, Titulo_Estabelecimentos, estabelecimentos);
        j->picTreeView->show();
        j->picTreeView->setEnabled(true);
        j->Ajusta_Largura_Arvore();
        j->picTreeView->update();

        const int pasta = VarPublica::Pasta_Lembrada;
        Abre(pasta);
        // Opening the folder may already have chosen parent rows for its first sheet, so the
        // remembered ones are put back after it and before the remembered sheet opens. The
        // exchange empties the memory, so the same rows are not restored twice.
        if (modo != 0)
            Restaura_Linhas_Pai(std::exchange(paisLembrados, {}));
        const QString lembrado = VarPublica::Titulo_No_Lembrado;
        if (lembrado == Sem_Posicao)
            return;
        // The folder opened at its first node; that group is closed before the remembered one is
        // expanded.
        Expande(No(pasta, 1), false);

        // The establishment's node is named before the remembered title is
        // looked for: it may be that very node.
        if (Nome_Pasta(pasta) == Pasta_IPI && estabelecimentos > 0)
            Atualiza_No_Estabelecimento_Corrente(Titulo_Estabelecimentos,
                                                 User_Types_Public::Estabelecimento_Corrente.Nu_CNPJ_Estabelecimento);

        QTreeWidget *arvore = j->trvForms[pasta];
        int numero = 0;
        // Compares the text the node shows now, in capitals, and skips hidden nodes. If none
        // matches, the folder stays at its first sheet.
        for (QTreeWidgetItemIterator it(arvore); *it; ++it)
            if (!(*it)->isHidden() && (*it)->text(0).toUpper() == lembrado) {
                numero = Numero_No(*it);
                break;
            }
        if (numero == 0)
            return;
        Expande_No(lembrado, pasta);

        int indice = 0;
        const tpNosPasta &nos = Nos_Pastas[pasta];
        // The search starts at the entry of the node just found, so an earlier entry with the same
        // title is not taken. Either title may match, since the node may show a text different
        // from its fixed one.
        for (int i = numero - 1; i < Quantidade_Nos(pasta); ++i)
            if (nos[i].No_Titulo.toUpper() == lembrado || nos[i].No_Titulo_Exibido.toUpper() == lembrado) {
                indice = nos[i].Nu_Indice_No;
                break;
            }
        if (indice == 0)
            return;
        if (arvore->isEnabled())
            arvore->setFocus();
        // The position must be set before the click handler is called, as the sheet is opened from
        // it.
        VarPublica::Item_Arvore_Corrente = indice;
        Seleciona_No(pasta, indice);
        j->trvForms_Click(pasta);
    });
}

// Clearing a tree deletes its nodes, so pointers to them must not be kept across this call. Each
// tree is left empty, hidden and disabled; Abre shows and enables the one it needs.
void Limpa_Arvores()
{
    MDIKova *j = janela();
    if (!j)
        return;
    for (QTreeWidget *arvore : j->trvForms) {
        arvore->clear();
        arvore->setGeometry(arvore->x(), MDIKova::Pixels(5930), arvore->width(), MDIKova::Pixels(30));
        arvore->hide();
        arvore->setEnabled(false);
    }
}

// Only the panel is hidden and disabled. The trees in it keep their nodes and their own visible
// state, so Pasta_Visivel still finds the open folder.
void Oculta_Painel_Arvore()
{
    MDIKova *j = janela();
    if (!j)
        return;
    j->picTreeView->setEnabled(false);
    j->picTreeView->hide();
    j->picTreeView->update();
}

void Dispoe_Pasta_Aberta()
{
    const int pasta = Pasta_Visivel();
    if (pasta < 0)
        return;
    // The top stack comes first, because the tree's upper edge is measured from the open folder's
    // button. Nodes and selection are not touched, so it can be repeated whenever the panel's
    // height changes.
    Empilha_Botoes_Topo(pasta);
    Empilha_Botoes_Base(pasta);
}

}
