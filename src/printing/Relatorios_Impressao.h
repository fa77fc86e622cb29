#pragma once
#include <functional>

// The reports that the report window (frmImprimir) prints, by kind
// (VarPublica::Tipo_Relatorio): each report module registers its routine when
// the program starts: 1 the pending-issue list, 2 and 4 the receipt (with its
// late-filing fine notice), 3 the import's pending issues.
namespace Relatorios_Impressao {

using Rotina = std::function<void()>;

// Registers (or replaces) the routine of a kind; an empty one removes it.
void Registra(int tipo, Rotina rotina);
bool Registrado(int tipo);

// Prints the report of that kind; false when no routine is registered. The
// first error a routine raises (RuntimeError::Raised) is reported and stops the
// report (VarPublica::Impressao_Cancelada). A document the report left unended
// (cancelled, or stopped by an error) is abandoned: it is never sent.
bool Imprime(int tipo);

}
