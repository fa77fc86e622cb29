#pragma once
#include "platform/RuntimeError.h"
#include "sheets/model/Leiaute_Entrega.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// The record layout of a sheet in the delivery file, as the sheet dictionary
// gives it (Leiaute_Entrega), read for the writer of the file and the import
// with the read error handler.
namespace F_ImportarDeclaracao {

// The layout's field and sheet, read by the sheets' model below the writer
// and the verification (Leiaute_Entrega).
using tpCampoLeiaute = Leiaute_Entrega::Campo;
using tpLeiauteFicha = Leiaute_Entrega::Ficha;

// The layout of a sheet by its code, read with the code bound. A sheet that
// has no layout rows gives an empty layout. A failing query goes to
// Trata_Erro_Leitura and is run again while the user asks for it; nothing when
// the user gives it up. The value column does not change the layout: every
// row carries the format codes of all three.
std::optional<tpLeiauteFicha> SQLDicFichasDicLinhas(const QString &ficha, int coluna = 1);

// Shows a failure met while a file is read or written through the central
// error routine. 1 when the user asks for the failing step again (Yes or
// Retry), else 0; an answer other than Cancel, No and OK is followed by a box
// with the failure's description and number. The read position goes back to
// the start of the record being handled; an import run repeats at most
// Maximo_Repeticoes times in all, and giving up sets the end type "T9 " and the stop position, so that every
// reading loop of an import run ends.
int Trata_Erro_Leitura(const RuntimeError::Error &erro);

}
