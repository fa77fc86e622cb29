#pragma once

// The headless part of the main window's load: version check, years, recovery
// of interrupted operations, counts, month names, caches, the folder of written
// declarations and the new municipalities. MDIKova's load calls it; a failure
// ends the program with its message.
namespace Principal {

// Returns the number of stored declarations, by which the menus are set.
int Carrega_Principal();

void Define_Versoes();
void Le_Header();
void Carrega_Nomes_Meses();
void Cria_Pasta_Declaracoes_Gravadas();
void Inclui_Municipios_Novos();

}
