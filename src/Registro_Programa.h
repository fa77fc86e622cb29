#pragma once

// What the program registers at start, above every other layer: the sheet
// forms, the dialogs and the report kinds of each module with the shell's
// registries, and the routines the lower layers call through their hooks (the
// sheet engine's save and rebuild of the open sheet, the gross revenue of the
// establishments' list, the commit of a new declaration). The program and the
// tests that run the whole window call it once.
namespace Registro_Programa {

void Registra();

}
