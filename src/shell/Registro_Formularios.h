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

// A new form of that name. A form no module registered yet is shown by a plain
// window carrying the form's name and the sheet's title.
QWidget *Cria(const QString &formulario);

}
