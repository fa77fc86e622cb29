#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// The dialogs that the main window's commands show, by name ("frmAbrir_Decla",
// "frmGerar_Decla"). The module of each dialog registers it here when the
// program starts; the commands create and show a dialog by its name.
namespace Registro_Dialogos {

using Fabrica = std::function<QDialog *(QWidget *pai)>;

// Registers (or replaces) the factory of a dialog; an empty one removes it.
void Registra(const QString &dialogo, Fabrica fabrica);
bool Registrado(const QString &dialogo);
// The names registered, in alphabetical order.
QStringList Nomes();

// A new dialog of that name over the window given. A dialog that no module
// registered is a fault of the program: it is reported through the central
// error routine and there is no dialog.
QDialog *Cria(const QString &dialogo, QWidget *pai);

// Creates the dialog, shows it modally (ModalDialog) and deletes it; returns
// its result (Rejected when there is no such dialog).
int Mostra_Modal(const QString &dialogo, QWidget *pai);

}
