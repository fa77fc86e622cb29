#pragma once
#include "platform/RuntimeError.h"

#include <QString>

// Routines shared by the forms: error handling and the recovery at start.
namespace Formularios {

// The replacement journal kept in DECLARACAO.In_Operacao and In_Decla_Excluida:
// 0 an ordinary declaration; 1 a new one being filled by an import or a
// restore; 2 a new one complete, whose In_Decla_Excluida is to be deleted; 3
// the import's temporary row; 7 and 9 a new one made by an alteration; 999 an
// old one being replaced, pointing to the row replacing it. Only 0/0 rows are
// listed to the user.

// Puts the declaration being replaced in state 999, pointing to the new one
// (no row changes when it does not exist). False on a database failure, which
// the caller, inside its own transaction, decides about.
bool MarcaDeclaracaoExistente(int declaracaoSubstituida, int declaracaoNova);
// Lists again the declaration that the given new row was to replace.
bool DesmarcaDeclaracaoExistente(int declaracaoNova);

// Repairs, at start, the declarations left by an interrupted import, restore
// or alteration: each in one transaction, so that a failure leaves it as it
// was (for the next start) and is reported through the central error routine;
// the other declarations are still repaired and the start goes on.
void Recupera_Operacoes_Interrompidas();

// The day before DD/MM/YYYY as DDMM, in the same year: the day before the 1st
// of January gives "3000", which is no day. Empty when the day or the month is
// not a number in its range.
QString Obtem_Dia_Anterior(const QString &dia, const QString &mes, const QString &ano);

// The answer of the central error routine for an error that has no message of
// its own: the box showed its number and description, and the caller gives the
// step up without showing them again.
constexpr int Erro_Ja_Exibido = 2002;

// Reports a file, unit, printing or database error by its number (see
// RuntimeError) with the buttons it calls for, and returns the answer: Retry
// (4), Yes (6) and, for the file writer, OK (1) ask the caller to repeat the
// failed step; anything else to give it up. The errors that offer no choice
// return No (7) whatever was pressed. The location of the failure,
// VarPublica::Operacao_Corrente and Rotina_Corrente, goes with the message.
int Trata_Erro_Execucao(long numero, const QString &descricao);

// Reports a printing run's pending error the first time only: the flag, kept by
// the caller for the whole run, is set to -1 by the first report. Every call
// puts the mouse pointer back and clears the error.
void Trata_Erro_Pendente(int &jaInformado, RuntimeError::Error &erroPendente);

// The kind of unit a path lies on, as a decimal number: "0" not determined,
// "1" no path, "2" removable, "3" fixed, "4" remote, "5" optical, "6" RAM disk.
QString Obtem_Tipo_Unidade(const QString &unidade);

}
