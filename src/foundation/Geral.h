#pragma once
#include <QString>
#include <QVariant>

#include <optional>

// Common routines of the program.
namespace Geral {

// The line break of the program's texts and files: CR LF.
inline QString Retorna_Quebra_Linha()
{
    return QStringLiteral("\r\n");
}

// The caches of the sheet dictionary, loaded once at start
// (VarPublica::Tabela_Simbolos, Tabela_Mascaras, Dicionario_Fichas). A
// database failure is raised (RuntimeError::Raised).
void Carrega_Simbolos();
void Carrega_Mascaras();
void Carrega_Dicionario_Fichas();
// The value of a column (0 to 29) of the cached definition of a sheet, found by
// its exact code. A code the dictionary lacks gives the value of the first
// cached sheet, as callers expect a value, and is reported once per run through
// the central error routine.
QVariant Obtem_Atributo_Ficha(const QString &ficha, int coluna);
// Whether the dictionary in memory has the sheet, asked without a word.
bool Ficha_No_Dicionario(const QString &ficha);
// Copies the first cached dictionary row of the sheet code (exact comparison)
// into User_Types_Public::Definicao_Ficha. A code the dictionary lacks gets the
// first row and is reported through the central error routine, once a run
// (Obtem_Atributo_Ficha); with no cached row the definition is emptied.
void Carrega_Dicionario_Ficha(const QString &ficha);

// Whether a file or folder stands at the path; its name is matched without
// regard to case inside its folder. Never fails: anything unreadable is absent.
bool ExisteArquivo(const QString &caminho);

// Derives the period fields of User_Types_Public::Nova_Declaracao (the fields
// marked derived) from the period limits (ddmm; a blank start is "0101") and
// its form of taxation and of assessment, Refis and situation answers, the
// quarters ticked as arbitrated (forms 4 and 5) and the quarter assessments
// (forms 8 and 9). Forms 2, 3, 5, 8 and 9 are always assessed quarterly: the
// form of assessment becomes "2". For forms 8 and 9 the estimate quarters come
// from CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL; a combination it lacks leaves them
// "0000" (the dialog refuses it). A database failure is raised
// (RuntimeError::Raised).
void Calcula_Mascaras_Periodo(const QString &inicio, const QString &fim);

// The main window's menus, and its toolbar, set for no declaration open and
// that many declarations stored. The window's other routines are in
// shell/Geral_Janela.h; these reach it through UiHooks.
void Ajusta_Menus_Por_Quantidade(int quantidade);
void Ajusta_Botoes_Por_Quantidade(int quantidade);
// Switches the main window's navigation off or on: the folder buttons in use,
// the tree panel, the three top menus and every toolbar button but Ajuda.
void Habilita_Navegacao(bool ligada);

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
// The detail, when given, is shown under the text (MessageService::Pedido).
int Exibe_Mensagem(const QString &codigo, int estilo, const QString &titulo = QString(),
                   const std::optional<QString> &valor1 = std::nullopt,
                   const std::optional<QString> &valor2 = std::nullopt,
                   const std::optional<QString> &valor3 = std::nullopt,
                   const std::optional<QString> &valor4 = std::nullopt,
                   const std::optional<QString> &modoLista = std::nullopt,
                   const QString &textoSubstituto = QString(), const QString &detalhe = QString());

}

namespace Geral {

// The caption of a quarterly value column of the open declaration: "3º
// Trimestre"; for a quarter assessed by monthly estimates, "1º Período"
// (quarters 1 and 2) or "2º Período" (3 and 4) when two or more quarters are,
// else nothing (one blank on sheet 27, whose layout needs a caption).
QString Monta_Titulo_Trimestre(int trimestre);

}
