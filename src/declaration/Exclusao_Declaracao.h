#pragma once
#include "platform/RuntimeError.h"

// Deleting stored declarations.
namespace Exclusao_Declaracao {

// Deletes the declaration of that key: its DECLARACAO row, and with it, by the
// database's cascades, every row it has in the other tables. When it is the
// open declaration, the current-declaration record is cleared once the row is
// gone. False, with the database's failure in erro, when the delete was
// refused: nothing is deleted and the record is kept.
bool Exclui_Declaracao(int chave, RuntimeError::Error &erro);

}
