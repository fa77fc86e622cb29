#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// Checks applied to what the user types and to what an imported file carries.
// None of them fails loudly: an invalid input gives false, 0 or an empty text.
namespace Criticas {

// Character classes of Classifica_Caracteres.
enum ClasseCaracteres {
    Vazio = 0,            // empty, or a lone "-"
    SoDigitos = 1,
    DigitosELetras = 2,   // digits with letters or blanks (a leading "-" allowed)
    SoLetras = 3,         // letters A-Z, a-z and blanks (a leading "-" allowed)
    Outros = 4,           // anything else present: accents, punctuation, an inner "-"
    SoBrancos = 5,
    NegativoDigitos = 6,  // a leading "-" followed by digits only
};

// The length of the text without its leading and trailing blanks.
int Obtem_Tamanho_Sem_Espacos(const QString &texto);

// Whether the digit at `posicao` (1-based) is the modulo-11 check digit of the
// digits before it, weights 2, 3, ... from the right, restarting at 2 after
// `pesoMaximo`. Anything that is not a digit counts as 0.
bool Confere_Digito_Modulo11(const QString &digitos, int posicao, int pesoMaximo);
// The check digit ("0".."9") that belongs at `posicao`; empty for a position
// below 1 or a maximum weight below 2.
QString Calcula_Digito_Modulo11(const QString &digitos, int posicao, int pesoMaximo);

bool Valida_CNPJ(const QString &texto);
bool Valida_CPF(const QString &texto);
// A CPF by 11 characters, a CNPJ by 14 (once trimmed); any other length fails.
bool Valida_CPF_CNPJ(const QString &texto);
// The receipt number of a declaration: 12 digits, not all zeros, the last two
// being check digits.
bool Valida_Numero_Recibo(const QString &texto);

// The entity type of an immune or exempt company as a declaration and its
// file carry it: two digits, "00" (no type) to "12", or "99".
bool Valida_Tipo_Entidade(const QString &tipo);
// Whether a form of taxation admits an entity type: the immune form "6" the
// types 01 to 03 and 99; the exempt form "7" 04 to 12 and 99, with Refis not
// 06, 11 or 12 (the fund administrators, which Refis does not take in); the
// taxed forms 1 to 5, 8 and 9 only "00". Any other form admits every valid
// type. The new-declaration dialog offers only the types its form admits and
// the import refuses any other, so that every declaration the one makes the
// other reads back.
bool Tipo_Entidade_Admitido(const QString &forma, bool refis, const QString &tipo);
// The types a form admits, in the order of their codes.
QStringList Tipos_Entidade_Admitidos(const QString &forma, bool refis);

// A date of digits only: DDMMYY (year 19YY) or DDMMYYYY.
bool Valida_Data(const QString &texto);
// 0 when the dates are equal or cannot be compared, 1 when data2 is earlier
// than data1, 2 when it is later. `digitos` is 6 or 8; `formato` is 0 for plain
// digits, 1 for dates with separators (DD/MM/YY, DD/MM/YYYY).
int Compara_Datas(const QString &data1, const QString &data2, int digitos, int formato);

int Classifica_Caracteres(QStringView texto);

// Gregorian: every fourth year, except the centuries not divisible by 400.
bool Ano_Bissexto(int ano);

// Whether CB_UF holds the state code (compared without regard to case, as the
// fields upper-case what the user types). A failing database raises
// RuntimeError::Raised.
bool Existe_UF(const QString &uf);

// Whether a row of a record list other than the one being edited holds the
// country: the rows of the table for the declaration (and, for a table that
// several sheets share, for the sheet) whose list-order number "N" is not
// `ordemEditada` (a row being added has none of the list's numbers yet: pass
// 0). Every such row is looked at, so a repeated country is found whichever of
// its rows is edited. A table without the columns Co_Pais and N (and In_Ficha
// when a sheet is given) raises RuntimeError::Raised (TableNotFound or
// ItemNotFound), and so does a failing database.
bool Existe_Pais_Duplicado(const QString &codigoPais, const QString &tabela, int declaracao, int ordemEditada,
                           const QString &ficha = QString());

}

namespace Criticas {

// What leaving a CPF field of sheet 03 calls for.
struct Resultado_CPF_Representante
{
    bool recusa = false;                       // the field is not left (its value is not accepted yet)
    bool devolveFoco = false;                  // the focus goes back to the field, when it is enabled
    std::optional<QString> valorDevolvido;     // the stored CPF the field shows again
    bool atualizaDados = false;                // the row is written and read again
};

// The CPF typed into the representative's field (kind "CPF_REPRESENTANTE", in
// any case) or the person responsible's (any other kind), against the row's
// stored CPFs. An empty value passes. A CPF that is not valid shows message
// 030040 and is refused, the field getting back its stored CPF. A valid
// representative's CPF other than a stored one shows notice 030055 and is
// refused once, while the user edits with messages allowed; the row is written
// all the same, so that leaving the field again accepts it; the first CPF of an
// empty field is no change and passes without it. The title of the
// form goes with the messages. While the user edits with messages allowed the
// row is written whatever the outcome.
Resultado_CPF_Representante Valida_CPF_Representante(const QString &valor, const QString &tipoCampo,
                                                     const QString &cpfRepresentante,
                                                     const QString &cpfResponsavel, const QString &titulo);

// The notice 000053 when the rectifying box is ticked (value 1); the box stays ticked.
void Avisa_Retificadora(int &valorCaixa, const QString &titulo);

}
