#pragma once
#include <QString>

#include <optional>

// Common routines of the program.
namespace Geral {

// The caches of the sheet dictionary, loaded once at start.
void Carrega_Simbolos();
void Carrega_Mascaras();
void Carrega_Dicionario_Fichas();

// Menus and toolbar set by the number of stored declarations.
void Ajusta_Menus_Por_Quantidade(int quantidade);
void Ajusta_Botoes_Por_Quantidade(int quantidade);

// The text of a message code from CB_MENSAGENS, as it is stored; for a code the
// table lacks, a notice that names the code. A database failure is raised
// (RuntimeError::Raised).
QString Obtem_Mensagem(const QString &codigo);

// Shows the message of a code (or the override text, when it is not blank) with
// the values put into its placeholders "#1" to "#4" and "##" made a line break,
// and returns the answer (1 OK .. 7 No), or 0 when no box was shown. The values
// count in order: one that is missing ends the list. The caption is accepted
// and not shown. While a sheet is edited ("Edicao") a box appears only when the
// sheet allowed it (Mensagens_Ativas), and the main window's navigation is
// switched off around it; it is switched back on, and the focus given back to
// the tree, only when the list mode is missing or "GRID": a record list that is
// adding or changing a record ("INCLUIR", "ALTERAR") keeps the window locked.
int Exibe_Mensagem(const QString &codigo, int estilo, const QString &titulo = QString(),
                   const std::optional<QString> &valor1 = std::nullopt,
                   const std::optional<QString> &valor2 = std::nullopt,
                   const std::optional<QString> &valor3 = std::nullopt,
                   const std::optional<QString> &valor4 = std::nullopt,
                   const std::optional<QString> &modoLista = std::nullopt,
                   const QString &textoSubstituto = QString());

}
