#pragma once
#include <QString>

// The printing of a declaration: the page frame that every sheet printer
// shares.
namespace F_ImprimirDeclaracao {

// -1 once the user cancelled the declaration's print run; the page header and
// the cover stop at their tests of it.
inline int Cancelamento_Solicitado = 0;

// The cover's long title of the declaration, over its two first lines (right-
// aligned under the ministry and the secretariat).
inline const QString Titulo_Capa_Primeira_Linha = QStringLiteral("KOVA");
inline const QString Titulo_Capa_Segunda_Linha;

// Starts a page of the sheet: a new page unless it is the declaration's first
// (VarPublica::Numero_Pagina 0), then the CNPJ, the years and the page number,
// and the sheet's title (User_Types_Public::Definicao_Ficha) between two rules.
// Leaves 11 points bold, y a little under the second rule and x at its end, so
// that the caller places its first text explicitly.
void Imprime_Cabecalho_Pagina(const QString &ficha);

// The cover block at the top of the declaration's first page: the ministry and
// the secretariat against the long title, and "K O V A  " with the exercise
// year centred between rules. The page counter is not touched. Leaves 12
// points bold.
void Imprime_Capa();

}
