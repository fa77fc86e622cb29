#pragma once
#include "Descricao_Lista.h"
#include "sheets/model/Valor.h"

#include <functional>

// Sheet 54, the establishments' gross revenue, and the company's total gross
// revenue that the sheet shows and the declaration stores (Va_RBT).
namespace RECB_Rotinas {

// The company's total gross revenue, from the revenue lines stored in the
// open declaration's sheets, chosen by its qualification and form of
// taxation (every period and value column summed). Outside -99.999.999.999,99
// .. 999.999.999.999,99 (both inclusive) the flag is set and the total is 0;
// in range the flag is left as it was. A sheet table the schema lacks, or a
// failing database, raises RuntimeError::Raised.
Valor Calcula_Receita_Bruta_Total(bool &foraDaFaixa);

// Puts the total in Config_Fichas::Calcula_Receita_Bruta_Total, so that the
// sheet engine stores it (0 when out of range). Called at start.
void Instala_Rotinas();

// The list of the establishments: the six digits of each after the company's
// root, its revenue (footer total, legal limit) and its main activity, chosen
// in the activity tree of the registration sheet.
Descricao_Lista Descricao();

// Whether a code names an activity of CB_ATIVIDADE_ECONOMICA (never a group's
// or a class's heading "0000000"). A failing database raises RuntimeError::Raised.
bool Existe_Atividade(const QString &codigo);

}

namespace F_VerificarPendencia {

// The company's gross revenue from the revenue lines of the other sheets, as
// the list of sheet 54 computes it (RECB_Rotinas::Instala_Rotinas installs it
// at start), for the checks of the lists: out of the declaration's range the
// flag is set and the total is 0.
inline std::function<Valor(bool &foraDaFaixa)> Calcula_Receita_Bruta_Total;

}
