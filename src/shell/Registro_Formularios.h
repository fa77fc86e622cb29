#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The forms that show the sheets, by name ("frmGenericoUmaColuna", "frmDadPJ").
// Each module of sheet forms registers its forms here; the sheet tree creates
// the form a sheet calls for by its name. A form reads the sheet to show from
// VarPublica::Ficha_Corrente and its help topic from VarPublica::Contexto_Ajuda.
namespace Registro_Formularios {

using Fabrica = std::function<QWidget *()>;

// Registers (or replaces) the factory of a form; an empty one removes it.
void Registra(const QString &formulario, Fabrica fabrica);
bool Registrado(const QString &formulario);
// The names registered, in alphabetical order.
QStringList Nomes();

// A new form of that name. A form that no module registered is a fault of the
// program: it is reported through the central error routine and there is no form.
QWidget *Cria(const QString &formulario);

// Save the line sheet open in the sheet form into its table, and rebuild it in
// its form from the stored values; the main window calls them around its
// commands (pending issues, printing the current sheet, closing). The sheet
// engine puts its routines in them (Config_Fichas::Instala_Rotinas); until
// then they do nothing.
inline std::function<void()> Grava_Ficha_Ativa = [] {};
inline std::function<void()> Reabre_Ficha_Ativa = [] {};
// Computes again the stored lines of the open declaration that read a sheet
// saved since it was last recalculated, so that nothing reads them stale:
// the main window calls it once the view is closed (every line sheet
// saved) and before it prints the whole declaration over the open sheet.
inline std::function<void()> Atualiza_Linhas_Dependentes = [] {};

// The narrowest place in which every line sheet's form shows its value
// columns beside its descriptions at their own width, in pixels: the sheet
// tree's first width leaves the sheet forms that much. The line-sheet forms
// put theirs in; until then 0 (no such form).
inline std::function<int()> Largura_Fichas_Linhas = [] { return 0; };
// The narrowest place in which every line sheet's form still shows its value
// columns, its descriptions cut to their least: while no sheet form is open,
// a width the user gave the sheet tree yields down to leaving that much as
// the window narrows (an open form's own need counts otherwise). 0 until
// the line-sheet forms put theirs in.
inline std::function<int()> Largura_Minima_Fichas_Linhas = [] { return 0; };

}
