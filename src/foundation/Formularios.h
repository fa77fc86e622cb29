#pragma once
#include "platform/RuntimeError.h"

#include <QString>
#include <QVariant>

#include <optional>

class QSqlQueryModel;
class QSqlRecord;

// Routines shared by the forms: error handling and the recovery at start.
namespace Formularios {

// The replacement journal kept in DECLARACAO.In_Operacao and In_Decla_Excluida:
// 0 an ordinary declaration; 1 a new one being filled by an import or a
// restore; 2 a new one complete, whose In_Decla_Excluida is to be deleted; 3
// the import's temporary row; 7 and 9 a new one made by an alteration; 999 an
// old one being replaced, pointing to the row replacing it. Only 0/0 rows are
// listed to the user.

// Puts the declaration being replaced in state 999, pointing to the new one
// (no row changes when it does not exist). False on a database failure, which
// the caller, inside its own transaction, decides about.
bool MarcaDeclaracaoExistente(int declaracaoSubstituida, int declaracaoNova);
// Lists again the declaration that the given new row was to replace.
bool DesmarcaDeclaracaoExistente(int declaracaoNova);

// Repairs, at start, the declarations left by an interrupted import, restore
// or alteration: each in one transaction, so that a failure leaves it as it
// was (for the next start) and is reported through the central error routine;
// the other declarations are still repaired and the start goes on.
void Recupera_Operacoes_Interrompidas();

// The day before DD/MM/YYYY as DDMM, in the same year: the day before the 1st
// of January gives "3000", which is no day. Empty when the day or the month is
// not a number in its range.
QString Obtem_Dia_Anterior(const QString &dia, const QString &mes, const QString &ano);

// The answer of the central error routine for an error that has no message of
// its own: the box showed its number and description, and the caller gives the
// step up without showing them again. A failure raised with this number has
// been shown already: the routine shows nothing and gives the number back.
constexpr int Erro_Ja_Exibido = 2002;

// Reports a file, unit, printing or database error by its number (see
// RuntimeError) with the buttons it calls for, and returns the answer: Retry
// (4), Yes (6) and, for the file writer, OK (1) ask the caller to repeat the
// failed step; anything else to give it up. The errors that offer no choice
// return No (7) whatever was pressed. The location of the failure,
// VarPublica::Operacao_Corrente and Rotina_Corrente, goes with the message.
int Trata_Erro_Execucao(long numero, const QString &descricao);
// The same for a failure of a form's step: the form's title and the routine
// go with the message as the location, and the location before is put back.
int Trata_Erro_Em(const QString &operacao, const QString &rotina, long numero, const QString &descricao);

// Reports a printing run's pending error the first time only: the flag, kept by
// the caller for the whole run, is set to -1 by the first report. Every call
// puts the mouse pointer back and clears the error.
void Trata_Erro_Pendente(int &jaInformado, RuntimeError::Error &erroPendente);

// The kind of unit a path lies on, as a decimal number: "0" not determined,
// "1" no path, "2" removable, "3" fixed, "4" remote, "5" optical, "6" RAM disk.
QString Obtem_Tipo_Unidade(const QString &unidade);

}

// The rules of the editing forms' fields (Formularios_Campos.cpp), the cells of
// the record-list and declaration-list grids (Formularios_Colunas.cpp) and the
// texts that identify a declaration (Formularios_Identificacao.cpp). The forms
// apply them through foundation/widgets.
namespace Formularios {

// The character code of a key typed into a field (see KeyCodes::keyAscii) is
// set to 0 when the field's kind refuses it. Kinds: "1" numeric (digits and the
// blank, with "," and "." when the decimal separator is allowed, "." arriving
// as ","; with "-" when the minus is allowed), "2" free text (the blank, "!",
// "&", "'", "(" to ":", "<", ">" to "Z", "_", "a" to "z" and the accented
// letters of the authority's character set), "3" a code of digits and letters,
// "4" an identifier (a code with "-", ".", "_" and "@"); any other kind lets
// every key pass. Backspace always passes. A character outside the code page
// (a code above 255) passes only the other kinds.
void Filtra_Tecla_Campo(int &KeyAscii, const QString &tipo, bool separadorDecimal, bool sinalMenos);
// The minus key (45) becomes 0.
void Bloqueia_Sinal_Menos(int &KeyAscii);
// The virtual-key code to keep of a key going down in a record-list form, 0
// when it is blocked: Ctrl+Break, Shift+Insert, Ctrl+V and F2 to F12 (Alt+F4
// passes). Shift is 1 Shift, 2 Ctrl, 4 Alt, compared as the exact sum.
int Filtra_Teclas_Controle(int KeyCode, int Shift);

// The field colours, as BackColor values (0xBBGGRR).
constexpr long Cor_Cinza = 12632256;    // C0C0C0
constexpr long Cor_Branca = 16777215;   // FFFFFF
// Colour kind 1 follows the mode (grey in "GRID", white otherwise), 2 is
// always white, 3 always grey.
long Obtem_Cor_Campo(const QString &modo, int tipoCor);
// The colour that painting a group (1 to 18) gives a field of the Tag ("CPO1"
// to "CPO12", compared in upper case); nothing when the group leaves it alone.
// Group 15 is every Tag that begins with "CP".
std::optional<long> Obtem_Cor_Tag_Grupo(const QString &tag, const QString &modo, int grupo, int tipoCor);

// The input mask of a CPF-or-CNPJ field and the value it takes for a stored
// number: 14 characters (trimmed) the CNPJ mask, 11 the CPF mask; nothing for
// any other length, which leaves the field as it is.
struct Mascara_Campo
{
    QString mascara;
    QString valor;
};
std::optional<Mascara_Campo> Obtem_Mascara_CNPJ_CPF(const QString &numero);

// Keeps the sheet tree in step with the establishment list of sheet 19: in the
// folder "IPI", with rows in the list, the current row becomes the current
// establishment and the tree's establishment node shows its children when the
// open declaration has establishments (through UiHooks). A failing database
// raises RuntimeError::Raised.
void Atualiza_Estabelecimentos_Arvore(const QString &pasta, const QSqlQueryModel &estabelecimentos,
                                      int linhaCorrente);

// What a record-list grid shows in a cell, by the form's Tag ("SO01", "IPI01"
// ...) and the column's index in the grid's order; the stored value is
// rewritten for display only. Tags and columns without a format leave the value
// as it is. Code names are read once per code while the same database is open.
// The establishment types of the IPI establishment form are looked up in the
// form's own list of them; without it that column is left unchanged. A code
// table that cannot be read leaves the cell unchanged and is reported once.
void Formata_Coluna_Ficha(const QString &tag, int coluna, QVariant &valor,
                          const QSqlQueryModel *tiposEstabelecimento = nullptr);

// Whether a record-list grid shows the column's values as free text (no format
// of the Tag, a code's name, an establishment type's description) rather than
// in a pattern (an amount, a date, a CNPJ, a yes or no).
bool Coluna_Ficha_Texto(const QString &tag, int coluna);

// A stored value in a number pattern, read by the one reader of a stored
// value (Leitura_Valor): an amount as the pattern shows it, a blank as
// nothing, and a damaged value (no number, or none an amount holds) as it is
// shown, in full digits or as the stored text, never as a made-up figure.
QString Formata_Numero(const QVariant &valor, QStringView padrao);

// A cell of the declaration lists of the dialogs: column 0 the CNPJ pattern, 4
// the event's name, 5 the event date (empty for no date); others unchanged.
void Formata_Coluna_Declaracoes(int coluna, QVariant &valor);

// Four lines, joined by CR LF, naming a declaration: its company name (on a
// line of its own), CNPJ, year (the exercise year for a declaration in special
// situation) and type. Situation and flag are read as numbers.
QString Monta_Texto_Identificacao(const QString &cnpj, const QString &nome, const QString &situacao,
                                  const QString &retificadora);
// The company name, the CNPJ in its pattern, the year and the type ("Original"
// for the flag "0", else "Retificadora") of a DECLARACAO row.
struct Identificacao_Declaracao
{
    QString nome;
    QString cnpj;
    QString ano;
    QString tipo;
};
Identificacao_Declaracao Obtem_Identificacao_Declaracao(const QSqlRecord &linha);

// The arbitrated quarters of a four-character mask (quarters not "0"), and the
// assessment of each quarter (neither "0" nor "9"): "Trimestres de
// Arbitramento:  1º Trimestre,  2º Trimestre e 4º Trimestre".
QString Monta_Texto_Trimestres_Arbitramento(const QString &mascara);
QString Monta_Texto_Apuracao_Trimestres(const QString &mascara);

}
