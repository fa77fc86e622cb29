#include "frmUtil_Backup.h"

#include "foundation/widgets/Escolha_Pasta.h"
#include "backup/F_GravarCopia.h"
#include "declaration/Lista_Declaracoes.h"
#include "foundation/VarPublica.h"
#include "shell/Geral_Janela.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTableView>

frmUtil_Backup::frmUtil_Backup(QWidget *parent)
    : Dialogo_Copia(QStringLiteral("frmUtil_Backup"), QStringLiteral("Gravar Cópia de Segurança"),
                    QStringLiteral("   Indicar a unidade e a pasta de destino      e  selecionar as declarações  a  "
                                   "serem      copiadas:"),
                    QStringLiteral("grdGERABKP_RESTAURA"), Contexto_Ajuda, QStringLiteral("&Unidade Destino:"),
                    QStringLiteral("&Pasta Destino:"), parent),
      grdGERABKP_RESTAURA(grade)
{
    Define_Pasta(VarPublica::Pasta_Aplicativo);
    Carrega_Lista();
    cmdTodas->setEnabled(lista->rowCount() > 0);
    Volta_Primeira_Linha();
    Ok_Pela_Selecao();
    adjustSize();
    Geral::Centraliza_Janela(this);
}

void frmUtil_Backup::Define_Pasta(const QString &caminho)
{
    const QString escolhida = QFileInfo(caminho).absoluteFilePath();
    if (F_GravarCopia::Troca_Unidade_Destino(escolhida)) {
        pasta = escolhida;
        escolha->Mostra_Pasta(escolhida);
    } else if (escolhida != VarPublica::Pasta_Aplicativo) {
        Define_Pasta(VarPublica::Pasta_Aplicativo);
    }
}

// Without a row selected, the current row is copied. The destination is the
// folder the user picked, as held at this click: a folder removed then, or
// before (the tree's highlight gone to the folder above it, which is no
// pick), is said gone by the run, which never follows the tree.
void frmUtil_Backup::cmdOk_Click()
{
    const QString destino = pasta;
    const QList<int> chaves = Linhas_Escolhidas();
    if (chaves.isEmpty())
        return;
    if (Executa(2, [destino, chaves](Janela_Progresso *janela) { F_GravarCopia::Grava_Copias(destino, chaves, janela); }))
        return;
    grdGERABKP_RESTAURA->setFocus();
}
