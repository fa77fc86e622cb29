#pragma once
// What the files of LimLegal share and nothing else uses.
namespace LimLegal {

// Forgets the transported values read so far: each run reads them again.
void Esquece_Transportes();

}
