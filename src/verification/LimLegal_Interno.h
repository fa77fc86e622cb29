#pragma once
// What the files of LimLegal share and nothing else uses.
namespace LimLegal {

// Forgets the transported values read so far: each run reads them again.
void Esquece_Transportes();

// The steps of sheet 09 that a declaration with rural activity runs in place
// of the general set: once before the quarters, at quarter 4 before the
// quarter's checks, and for each quarter.
void Verifica_Ficha_09_Rural_Uma_Vez();
void Verifica_Ficha_09_Rural_Trimestre_4();
void Verifica_Ficha_09_Rural_Trimestre();

}
