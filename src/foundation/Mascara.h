#pragma once
#include <QString>
#include <QStringView>

#include <array>

// The display patterns of the program and the text of amounts.
//
// An amount is handled here as a count of ten-thousandths (the representation
// of the four-decimal amount), so that no value passes through a double. Every
// text is written and read with the separators of a fixed pt_BR locale (decimal
// comma, grouping dot), whatever the machine's settings.
//
// The pattern language is the one the delivered masks are written in:
//   numbers     "0" digit or zero, "#" digit when there is one, "." the decimal
//               point (shown as ","), "," between integer places: grouping (shown
//               as "."), "%" multiplies by 100 and shows "%"; decimals are rounded
//               halves away from zero;
//   characters  "@" a character or a blank, "&" a character or nothing, filled
//               from the right ("!" fills from the left), "<" / ">" lower / upper
//               case; characters beyond the places stay in front (behind with "!");
//   input masks "9" a character or a blank, filled from the left (the masks of
//               the CNPJ and CPF fields);
//   in all      "\x" and "..." are shown as they stand, ";" separates the sections
//               of positive, negative and zero numbers (or of a text and an empty
//               one); any other character is shown as it stands.
namespace Mascara {

// The patterns that the program formats with.
inline constexpr QStringView Padrao_Valor = u"###,###,###,##0.00";
inline constexpr QStringView Padrao_Valor_Inteiro = u"###,###,###,##0";
inline constexpr QStringView Padrao_Saldo = u"#,###,###,###,##0.00";
inline constexpr QStringView Padrao_Quantidade = u"###,###,##0.00";
inline constexpr QStringView Padrao_Quantidade_Inteira = u"#,###,###,##0";
inline constexpr QStringView Padrao_Valor_Sem_Grupos = u"###########0.00";
inline constexpr QStringView Padrao_Percentual = u"##0.00 \\ \\%";
inline constexpr QStringView Padrao_Percentual_Simples = u"##0.00";
inline constexpr QStringView Padrao_Taxa = u"##0.0000";
inline constexpr QStringView Padrao_CNPJ = u"@@.@@@.@@@/@@@@-@@";
inline constexpr QStringView Padrao_CPF = u"@@@.@@@.@@@-@@";
inline constexpr QStringView Padrao_Data = u"@@/@@/@@@@";
inline constexpr QStringView Padrao_NCM = u"@@@@.@@.@@";
inline constexpr QStringView Padrao_Texto = u"@";
inline constexpr QStringView Padrao_Texto_10 = u"@@@@@@@@@@";
inline constexpr QStringView Padrao_Texto_30 = u"@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@";
inline constexpr QStringView Entrada_CNPJ = u"99\\.999\\.999\\/9999\\-99";
inline constexpr QStringView Entrada_CPF = u"999\\.999\\.999\\-99";
inline constexpr QStringView Entrada_CNPJ_Lista = u"99.999.999/9999-99";

inline constexpr std::array<QStringView, 19> Padroes = {
    Padrao_Valor, Padrao_Valor_Inteiro, Padrao_Saldo, Padrao_Quantidade, Padrao_Quantidade_Inteira,
    Padrao_Valor_Sem_Grupos, Padrao_Percentual, Padrao_Percentual_Simples, Padrao_Taxa, Padrao_CNPJ,
    Padrao_CPF, Padrao_Data, Padrao_NCM, Padrao_Texto, Padrao_Texto_10, Padrao_Texto_30,
    Entrada_CNPJ, Entrada_CPF, Entrada_CNPJ_Lista};

// A date's pattern: day, month and year (Padrao_Data) or day and month alone ("@@/@@/").
inline bool E_Data(QStringView padrao) { return padrao.startsWith(u"@@/@@/"); }

enum class Leitura {
    Numero,       // read
    Nao_Numero,   // the text is not a number
    Estouro,      // a number, beyond the range of an amount
};

// The regional reading: an optional sign, digits with grouping dots between
// them, a decimal comma and an optional exponent ("1,2E-13"), blanks around
// ignored. More than four decimals are rounded halves to even.
Leitura leRegional(QStringView texto, qint64 &dezMilesimos);

// The plain regional text of an amount: no grouping, no trailing zeros
// ("1234,5", "-0,0001", "0"). It takes a sum of stored values beyond an amount too.
QString textoRegional(__int128 dezMilesimos);

// An amount formatted by a pattern; an empty pattern gives the plain text.
QString formata(qint64 dezMilesimos, QStringView mascara);
// A stored value formatted by a pattern: a number pattern reads the text as a
// regional number first (a text that is not one comes back unchanged); a
// character pattern places the text's characters.
QString formata(const QString &valor, QStringView mascara);

// A shown text read back to what is stored: for a character pattern the text
// without the pattern's literals and without blanks around ("11.222.333/0001-81"
// gives "11222333000181"); for a number pattern the plain regional text of the
// number ("1.234,56" gives "1234,56"; unreadable text comes back unchanged).
QString le(QStringView texto, QStringView mascara);
// The number that a text shown with a number pattern holds.
Leitura leNumero(QStringView texto, QStringView mascara, qint64 &dezMilesimos);

// The decimal places of a number pattern: its digit places after the decimal
// point ("###,###,###,##0.00" 2, "##0.0000" and "##0.###0" 4, "##0.00 \ \%"
// 2); 0 for a pattern without one and for a pattern of characters.
int decimais(QStringView padrao);
// The decimal places of a number as typed in the regional notation: the
// digits after its decimal comma ("1.234,5" 1, "12" 0).
int decimaisDigitadas(QStringView texto);
// Whether a number as typed keeps to the decimal places its pattern shows:
// the one rule by which a field or a cell that takes an amount refuses a
// decimal place more than it shows, so that what it shows is the figure kept.
bool cabeNasDecimais(QStringView texto, QStringView padrao);

// The input mask of a masked field (QLineEdit::setInputMask) for an input mask
// of the program ("99\.999\.999\/9999\-99"): each "9" a digit that may be
// left blank, every other character shown as it stands.
QString mascaraEntradaQt(QStringView mascara);

}
