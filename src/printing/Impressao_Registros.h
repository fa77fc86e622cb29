#pragma once
#include "F_ImprimirDeclaracao.h"
#include "sheets/model/Valor.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <functional>

// What the printers of records share: the text of a stored field as a page
// shows it, the amounts of a row with the running total kept to the decimals
// that the rows show, and the moves of a page in character cells.
namespace Impressao_Registros {

// The amounts of the printed lists, and the consortium's revenue over its
// participants.
inline constexpr QStringView Padrao_Montante = u"##,###,###,###,##0.#0";

// A field of the row on which the records stand.
QVariant Campo(const F_ImprimirDeclaracao::Registros &registros, const char *nome);
// A field as text; a null prints as nothing.
QString Texto(const QVariant &campo);
// A field as text without blanks around.
QString Aparado(const QVariant &campo);
// A stored amount in a display pattern (the amount pattern unless given),
// read as every part of the program reads it (Campo_Entrega::Le_Valor); a
// null or a blank is 0. A damaged value prints as it is stored, as the lists
// on screen show it: a number that no amount can hold in full digits, a text
// that is no number ("1,234", "abc") as its text; never a figure made of it.
QString Montante(const QVariant &campo, QStringView mascara = Padrao_Montante);
// Whether a stored amount is other than 0 (a null is 0; a damaged value is
// printed, so it is not).
bool Diferente_De_Zero(const QVariant &campo);
// A yes/no field that holds yes (any number other than 0); a null, a blank or
// a text that is no number is not.
bool Sim(const QVariant &campo);
// An order number in as many places as the pattern's zeros ("000"); a
// larger number keeps every digit.
QString Ordem(const QVariant &campo, int casas);

// The running total of a printed list: each amount is added as the row shows
// it, rounded to the cent, so that the total is the sum of the rows on paper
// (1,004 and 1,004 make 2,00, not 2,01; 0,005 and -0,005 make 0,00). A stored
// number beyond an amount is added whole: the total then prints in full
// digits. A text that is no number, printed as stored in its row, leaves the
// total blank, as the lists' footers on screen do: a figure printed there
// would not be the sum of the rows above it.
void Acumula(Soma_Armazenada &total, const QVariant &campo);

// Runs a printer's work; a failure of the data it reads is reported once
// through the print error handler, and the printer ends there. False after a
// failure.
bool Protege(const std::function<void()> &trabalho);

// -1 once the user cancelled the run.
bool Cancelado();
QString Brancos(int n);
// A new page of the sheet under its page header; false once the run was cancelled.
bool Nova_Pagina(const QString &ficha);

// ---------------------------------------------------------------- moves
void Fonte(double tamanho, bool negrito);
// Down by the offset (0 ends the line), then to the column.
void Avanca(double deslocamento, double coluna);
// Down by the offset, the column kept.
void Avanca_Na_Coluna(double deslocamento);
// Down by the offset only.
void Desce(double deslocamento);
void Linha_Em_Branco();
// The text from the column, the line left open.
void Na_Coluna(double coluna, const QString &texto);
// The text from the column, ending the line.
void Linha_Na_Coluna(double coluna, const QString &texto);
// The text where the position stands, the line left open / ended.
void Texto_Aberto(const QString &texto);
void Texto_Linha(const QString &texto);
// The text ending one column before the right edge, ending the line.
void A_Direita(const QString &texto);
// The text ending so many columns before the right edge, the line left open.
void Antes_Da_Direita(double margem, const QString &texto);
// The full-width rule: from column 3 to one column before the right edge,
// with its advance of 0.1 line.
void Regua();
// The title of the sheet loaded (User_Types_Public::Definicao_Ficha) between
// two rules, at column 3 after the move down given, the second rule after the
// second move.
void Titulo_Entre_Reguas(double antes, double depois);

}
