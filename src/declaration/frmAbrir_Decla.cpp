/*
 * Offers the stored declarations in the grid of the base dialog and, on confirmation, loads the
 * chosen row's record as the current declaration, sets the confirmation flag and closes. The
 * constructor connects the grid's signals and then runs Form_Load, which fills the list, selects
 * its first row and enables Ok only when there is one. A double click ends in cmdOk_Click too, so
 * both routes store the choice the same way.
 */
#include "frmAbrir_Decla.h"

#include "Lista_Declaracoes.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "shell/Geral_Janela.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

frmAbrir_Decla::frmAbrir_Decla(QWidget *parent)
    : Dialogo_Lista_Declaracoes(QStringLiteral("frmAbrir_Decla"), QStringLiteral("Abrir Declaração"),
                                QStringLiteral("Selecionar a declaração a ser aberta:"), QStringLiteral("grdAbrir"), Contexto_Ajuda,
                                parent),
      grdAbrir(grade),
      dataAbrir(dados)
{
    grdAbrir->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdOk->setDefault(true);
    connect(grdAbrir, &QTableView::clicked, this, [this] { cliqueCabecalho = false; });
    connect(grdAbrir->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { cliqueCabecalho = true; });
    connect(grdAbrir, &QTableView::doubleClicked, this, &frmAbrir_Decla::grdAbrir_DblClick);

    Form_Load();
}

void frmAbrir_Decla::Form_Load()
{
    cliqueCabecalho = false;
    Carrega_Lista();
    // The list stands on its first row, as a data control does.
    if (lista->rowCount() > 0)
        grdAbrir->setCurrentIndex(lista->index(0, 0));
    cmdOk->setEnabled(lista->rowCount() > 0);
    adjustSize();
    Geral::Centraliza_Janela(this);
}

void frmAbrir_Decla::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (grdAbrir->isEnabled())
        grdAbrir->setFocus();
}

void frmAbrir_Decla::cmdOk_Click()
{
    const QModelIndex corrente = grdAbrir->currentIndex();
    // With no current row the dialog stays up and nothing is stored.
    if (!corrente.isValid())
        return;
    User_Types_Public::Carrega_Declaracao_Corrente(lista->Registro(corrente.row()));
    VarPublica::Escolha_Confirmada = -1;
    accept();
}

void frmAbrir_Decla::grdAbrir_DblClick(const QModelIndex &indice)
{
    if (cliqueCabecalho || !indice.isValid() || !cmdOk->isEnabled())
        return;
    // cmdOk_Click takes its row from the current index, so the clicked row has to become current
    // first.
    grdAbrir->setCurrentIndex(indice);
    cmdOk->setFocus();
    cmdOk_Click();
}
