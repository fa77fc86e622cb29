#pragma once
#include "Descricao_Lista.h"
#include "sheets/model/Valor.h"

#include <optional>

class RecordSourceModel;

// The IPI folder's two lists: the industrial establishments of sheet 19, each
// the parent of its sheets 20 to 26 (the chosen one is
// User_Types_Public::Estabelecimento_Corrente), and the monthly ledger
// balances of sheet 20 for the current establishment.
namespace IPI_Rotinas {

Descricao_Lista Descricao_Estabelecimentos();
Descricao_Lista Descricao_Apuracao();

// Twelve "0"/"1", January to December: "1" from the month of the start (ddmm)
// to the month of the end.
QString Mascara_Meses(const QString &inicio, const QString &fim);

// The name of an establishment type after its group ("Industrial / ..." below
// "06", "Equiparados a Industrial / ..." from "06" on); nothing for a group
// heading ("00") or a code the table lacks. A failing database raises
// RuntimeError::Raised.
std::optional<QString> Localiza_Tipo_Estabelecimento(const QString &codigo);
// The type tree: a root "TE" & group per heading, a child "TEGR" & group & n
// per type, "code - name".
QList<No_Codigo> Monta_Arvore_Tipos();
// The types in the tree's order, for the grid's type column.
void Vincula_Tipos_Estabelecimento(RecordSourceModel &lista);

// The ledger balance: debits less the previous creditor balance and the
// credits, "2" (debtor) above zero, "1" (creditor) below, "0" at zero, and
// whether it lies in the declaration's range. The row stores the balance
// without its sign (Linha_04), the side in In_Credor_Devedor: the form, the
// import, the verification, the file and the printouts read that one form.
struct Saldo_Apurado
{
    Valor saldo;
    QString credorDevedor;
    bool naFaixa = true;
};
Saldo_Apurado Calcula_Saldo_Apurado(const Valor &anterior, const Valor &debitos, const Valor &creditos);
// Whether a month closed creditor ("1", blanks around ignored): its stored
// balance then counts below zero.
bool Saldo_Credor(const QString &credorDevedor);
// Whether a month closed debtor ("2", blanks around ignored): its stored
// balance is what the establishment owes.
bool Saldo_Devedor(const QString &credorDevedor);
// What a month carries into the next as its opening balance (line 1): its
// balance, as stored, when it closed creditor; nothing after a debtor or
// settled month. The verification and the import test line 1 against it.
Valor Saldo_Transportado(const QString &credorDevedor, const Valor &saldo);
// The sum of the debtor balances of sheet 20 over every establishment of a
// declaration, each rounded to cents: the IPI balance of the receipt block. A
// damaged balance (no number, or none an amount holds) adds nothing: the
// check of stored values names it. Nothing when the sum leaves the range of an amount of the declaration,
// though each balance may lie in it: the writing of the block refuses it,
// and the verification names it first. A failing database raises
// RuntimeError::Raised.
std::optional<Valor> Soma_Saldos_Devedores(int declaracao);

}
