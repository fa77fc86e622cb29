#pragma once

// The grid layer's tests of a line in a grid column that the headless load and
// save of a sheet use as well: whether the line is not editable (capture 2, 5,
// 6 or 7), a total (2) or transported (4 or 7) in the value column that the
// grid column maps to by VarPublica::Valores_Por_Periodo. False when the sheet
// has no 1 to 3 value columns per period.
namespace Config_Grid {

bool Verifica_Linha_Nao_Editavel(int linha, int coluna);
bool Verifica_Linha_Total(int linha, int coluna);
bool Verifica_Linha_Transportada(int linha, int coluna);

}
