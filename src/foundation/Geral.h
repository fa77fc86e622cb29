#pragma once

// Common routines of the program.
namespace Geral {

// The caches of the sheet dictionary, loaded once at start.
void Carrega_Simbolos();
void Carrega_Mascaras();
void Carrega_Dicionario_Fichas();

// Menus and toolbar set by the number of stored declarations.
void Ajusta_Menus_Por_Quantidade(int quantidade);
void Ajusta_Botoes_Por_Quantidade(int quantidade);

}
