#pragma once
#include "F_ImportarDeclaracao_Registro.h"
#include "sheets/model/Valor.h"

#include <QString>

// The loaders of the sheet records of a declaration file: the line sheets
// (their rows made beforehand with the declaration, one per period and value
// column), sheets 59 and 67, the record lists and the IPI establishments with
// their sheets 20 to 26.
namespace F_ImportarDeclaracao {

// The establishment being loaded, kept from one R19 to the next: the branch
// number and check digits of its CNPJ (characters 25 to 30 of the last R19
// the record framing accepted; the key check compares sheets 20 to 26 with
// them), its key, a row counter for each of sheets 23 to 26, the sheet-20 rows
// kept and the balance the last sheet-20 record handled carries into the next
// month (IPI_Rotinas::Saldo_Transportado).
inline QString Sufixo_Estabelecimento;
inline int Seq_Estabelecimento = 0;
inline int Linhas_Ficha_23 = 0;
inline int Linhas_Ficha_24 = 0;
inline int Linhas_Ficha_25 = 0;
inline int Linhas_Ficha_26 = 0;
inline int Qtd_Meses_IPI = 0;
inline Valor Saldo_IPI_Anterior;

// An amount field of a row being loaded, read as every stored value is
// (Campo_Entrega::Le_Valor); a value that is no number, or that no amount
// holds, raises FalhaCalculo.
Valor Valor_De(const tpRegistro &linha, const QString &campo);

// Each takes the sheet index of the record at the read position and leaves the
// read position at the first record it did not consume.
void LerTrimestreColuna(int &indice);
void LerMesColuna(int &indice);
void LerFicha67(int &indice);
void LerFicha59(int &indice);
void LerFichaLista(int &indice, QString &tipo);
void LerFichaIPI(int &indice);

}
