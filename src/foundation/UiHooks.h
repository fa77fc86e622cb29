#pragma once
#include <QString>

#include <functional>

// What the foundation asks of the main window and the sheet tree, which are
// built on top of it. The window installs its routines here when it loads;
// until then (and in headless runs) each hook does nothing.
namespace UiHooks {

// Switches the main window's navigation (folder buttons, tree, toolbar, menus) off or on.
inline std::function<void(bool)> Habilita_Navegacao = [](bool) {};
// Gives the focus back to the sheet tree after a message box.
inline std::function<void()> Devolve_Foco_Arvore = [] {};
// Puts the screen's mouse pointer back to the default one.
inline std::function<void()> Restaura_Ponteiro_Padrao = [] {};
// Sets the main window's menus, and its toolbar, for no declaration open and
// that many declarations stored.
inline std::function<void(int)> Ajusta_Menus_Por_Quantidade = [](int) {};
inline std::function<void(int)> Ajusta_Botoes_Por_Quantidade = [](int) {};
// Rebuilds the open declaration's tree and its table of enabled sheets
// (Tree_View::Monta_Arvore_Fichas) after a declaration is loaded by its key.
inline std::function<void()> Monta_Arvore_Fichas = [] {};
// Hides (quantidade 0) or shows the nodes under the node of that title in the
// folder of that name (Tree_View::Ajusta_Filhos_No).
inline std::function<void(const QString &pasta, const QString &titulo, int quantidade)> Ajusta_Filhos_No =
    [](const QString &, const QString &, int) {};
// Names the current establishment's node, under the node of that title, after
// the establishment's stored number (Tree_View::Atualiza_No_Estabelecimento_Corrente).
inline std::function<void(const QString &titulo, const QString &numero)> Atualiza_No_Estabelecimento_Corrente =
    [](const QString &, const QString &) {};

}
