/*
 * Lists the copies found in an origin folder and restores the chosen ones. Define_Pasta stores the
 * folder, shows it in the chooser and rebuilds the list, and the constructor uses the same path
 * for the program folder. The copies member and the grid are filled together in the same order, so
 * the rows chosen for a run must go with the list they were chosen from.
 */
#include "frmUtil_Restaurar.h"

#include "foundation/widgets/Escolha_Pasta.h"
#include "declaration/Lista_Declaracoes.h"
#include "foundation/VarPublica.h"
#include "platform/BusyCursor.h"
#include "shell/Geral_Janela.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTableView>

frmUtil_Restaurar::frmUtil_Restaurar(QWidget *parent)
    : Dialogo_Copia(QStringLiteral("frmUtil_Restaurar"), QStringLiteral("Recuperar Cópia de Segurança"),
                    QStringLiteral("  Indicar  a  unidade e  a  pasta de origem    e  selecionar  as  declarações  a  "
                                   "serem     recuperadas:"),
                    QStringLiteral("grdGeraBkp_Restaura"), Contexto_Ajuda, QStringLiteral("&Unidade Origem:"),
                    QStringLiteral("&Pasta Origem:"), parent),
      grdGeraBkp_Restaura(grade)
{
    Define_Pasta(VarPublica::Pasta_Aplicativo);
    adjustSize();
    Geral::Centraliza_Janela(this);
}

void frmUtil_Restaurar::Define_Pasta(const QString &caminho)
{
    pasta = QFileInfo(caminho).absoluteFilePath();
    escolha->Mostra_Pasta(pasta);
    Monta_Lista_Copias();
}

// "&Ok" and "&Todas" are enabled once a copy is listed.
void frmUtil_Restaurar::Monta_Lista_Copias()
{
    // The buttons start disabled and Cancel is the default, which is the state an empty folder
    // leaves behind at the early return.
    cmdOk->setEnabled(false);
    cmdTodas->setEnabled(false);
    cmdCancelar->setDefault(true);
    // The order of selection belongs to the rows of the previous list and would be wrong for the
    // new one.
    ordemSelecao.clear();
    {
        // The inner block limits the busy cursor to the search in the folder.
        BusyCursor ocupado;
        copias = F_RestaurarCopia::Monta_Lista_Copias(pasta);
    }
    QList<QSqlRecord> registros;
    for (const F_RestaurarCopia::Copia &c : copias)
        registros << c.Registro();
    lista->Mostra_Registros(registros);
    if (copias.isEmpty())
        return;
    Volta_Primeira_Linha();
    cmdTodas->setEnabled(true);
    cmdOk->setEnabled(true);
    cmdOk->setDefault(true);
    cmdCancelar->setDefault(false);
}

// Without a row selected, the current row is restored. The origin and its
// list are those of this click. The list is not built again after the run.
void frmUtil_Restaurar::cmdOk_Click()
{
    const QString origem = pasta;
    const QList<int> linhas = Linhas_Escolhidas();
    if (linhas.isEmpty())
        return;
    // The run gets its own copy of the list, because choosing another folder replaces the member
    // while the row numbers still refer to this one.
    const QList<F_RestaurarCopia::Copia> escolhidas = copias;
    if (Executa(1, [origem, escolhidas, linhas](Janela_Progresso *janela) {
            F_RestaurarCopia::Recupera_Copias(origem, escolhidas, linhas, janela);
        }))
        return;
    grdGeraBkp_Restaura->setFocus();
}
