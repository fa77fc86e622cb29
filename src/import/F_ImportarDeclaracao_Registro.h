#pragma once
#include "platform/ValueRow.h"

// The import reads and loads its rows as the platform's ValueRow, the row type
// the delivery writer shares.
namespace F_ImportarDeclaracao {

using tpRegistro = ::ValueRow;

}
