#pragma once
#include "sheets/model/Valor.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

// The total formulas of the line sheets.
//
// A formula is an expression over the two-digit item numbers of the same sheet
// and grid column, with the operators + - * / and %, evaluated strictly from left
// to right without precedence («02*03+01» is [02] x [03] + [01]); or groups in
// parentheses combined from left to right, where the factor or divisor after
// "*", "/" and "%" is the number written at the start of the next group
// («(01+02)*(03+04)» is ([01] + [02]) x 3); or, when it begins with "#", the
// name of a rule coded per sheet and item.
namespace Calculo_Generico {

// What the evaluator reads of the sheet whose cells it evaluates. The sheet model
// serves the sheet in memory; the evaluator writes nothing into it.
class Fonte
{
public:
    virtual ~Fonte() = default;

    // The row of the line that carries an item number, or -1 when the sheet's
    // item index has no entry for it (numbers above its highest item). A number
    // below the highest item that no line carries gives the row the index holds
    // for it.
    virtual int linhaDoItem(int item) const = 0;
    // The text of a cell, valid until the evaluation ends.
    virtual QStringView celula(int linha, int coluna) const = 0;
    // The line's value mask without its literals, in value column 1 to 3: the
    // result of a formula is rounded to it. Empty: no rounding.
    virtual QStringView mascaraReduzida(int linha, int colunaValor) const = 0;
    // Value columns per period of the sheet: 1, 2 or 3 (any other number: the
    // result is not rounded).
    virtual int valoresPorPeriodo() const = 0;

    // A rule coded per sheet and item, named by a formula that begins with "#":
    // adds what the rule computes to `resultado`. A failure is thrown as
    // FalhaCalculo, and what was added before it is the result. The default
    // knows no rule: the formula evaluates to 0.
    virtual void avaliaRegraCodificada(QStringView formula, int linha, int coluna, QStringView ficha,
                                       Valor &resultado) const;
};

// The value of a line's formula in a grid column, rounded to the line's mask.
// A failure is shown to the user (error icon) and the evaluation gives what it
// had: 0 for an expression, the part already summed for a coded rule. A formula
// whose parentheses cannot be cut into groups is reported once and gives 0.
Valor Avalia_Formula(const Fonte &fonte, QStringView formula, int linha, int coluna, QStringView ficha);

// While one lives, an evaluation whose amount overflows the amount type shows
// no box: it gives what it had, as it always does, and the scope remembers
// the overflow, so that the caller reports that total as out of range once
// instead of accepting it and failing again when the sheet is saved.
class Escopo_Estouro
{
public:
    Escopo_Estouro();
    ~Escopo_Estouro();
    Escopo_Estouro(const Escopo_Estouro &) = delete;
    Escopo_Estouro &operator=(const Escopo_Estouro &) = delete;
    bool Estourou() const { return estourou; }
    // The evaluation's report of an overflow: true when a scope took it.
    static bool Registra();

private:
    Escopo_Estouro *anterior = nullptr;
    bool estourou = false;
};

// An expression without parentheses in a grid column. A failure (an item the
// sheet does not have, a quotient by zero, a value beyond the range) is shown
// and the expression gives 0.
Valor Avalia_Expressao(const Fonte &fonte, QStringView expressao, int coluna);

// The lenient reading of a cell: empty text, or text that is not a number, gives 0.
// A number beyond the range of an amount throws FalhaCalculo.
Valor Converte_Texto_Valor(QStringView texto);

// ---- The passes over the sheet in memory -----------------------------------
//
// They work on the sheet last built (VarPublica::Linhas_Ficha, Matriz_Valores
// and the period state of Config_Fichas) and on the transported-value cache
// User_Types_Public::Valores_Transporte. An editable line (computed, capture 3,
// or transported, capture 4) is rewritten only when the value computed differs
// from the one the cache remembers, so that a value the user typed over it
// stays until its inputs change; while VarPublica::Recalculo_Pendente is set
// only the cache receives the new values.

// The total formulas of the computed lines (capture 2 and 3), value column 1
// first, line after line in running order, each across its grid columns; with
// a grid column, only in that column's period. Returns "-1", or the item
// number of the first total outside -99.999.999.999,99 .. 999.999.999.999,99,
// at which the pass stopped without writing it.
// With the row of a cell just typed (`linhaDigitada`, in grid column
// `coluna`), only a total that reads that cell, directly or through another
// total, stops the pass: one that does not and cannot be computed (it reads a
// damaged stored value) keeps what it shows, as typing did not change it;
// one that reads it and a value left as stored (see Escopo_Mantidas) stops
// the pass too, at its item. Outside any Escopo_Mantidas, a sheet in memory
// holding stored values no amount reads (Config_Fichas::Mantidas_Da_Ficha)
// is computed as inside one over those cells. `leMantida`, when given, tells
// whether the pass stopped at a total for what it reads left as stored
// rather than for its range.
QString Calcula_Totais_Coluna(const QString &ficha, std::optional<int> coluna = std::nullopt,
                              std::optional<int> linhaDigitada = std::nullopt, bool *leMantida = nullptr);

// Cells of the sheet in memory, by row and grid column.
using Celulas_Grade = QSet<std::pair<int, int>>;

// While one lives, the passes over the sheet in memory leave as stored the
// cells it holds (values the verification named damaged) and every total or
// transport that reads one, directly or through another total, or that
// reads a stored value of another sheet named damaged: those keep what they
// show, with no message, and join the cells held. Every other total is
// computed.
class Escopo_Mantidas
{
public:
    explicit Escopo_Mantidas(Celulas_Grade &mantidas);
    ~Escopo_Mantidas();
    Escopo_Mantidas(const Escopo_Mantidas &) = delete;
    Escopo_Mantidas &operator=(const Escopo_Mantidas &) = delete;
    // The cells held by the innermost scope; none outside any.
    static Celulas_Grade *Atuais();
    // An evaluation's report that it met a value named damaged
    // (Campo_Entrega::Falha_Valor_Danificado): true when a scope took it,
    // and the evaluation shows no box.
    static bool Registra_Leitura();

private:
    Celulas_Grade *anteriores = nullptr;
};

// Gives the cache the value an editable line computed for an item in a period
// and value column, as above: true when the cell is to show it; false while a
// recalculation is pending or when the cache already remembers that value.
bool Guarda_Valor_Editavel(const QString &ficha, int item, int periodo, int colunaValor, const Valor &valor);

// The transport formulas of the transported lines (capture 4 and 7), read from
// what the source sheets last saved. In a declaration of special situation only
// the sheets 06 are transported. A failure is shown and ends the pass; the cells
// already written keep their values.
void Calcula_Transportes_Ficha(const QString &ficha);

// The value a line's transport formula gives for a period and value column:
// a value reference ("F09A  I88C1") or a coded transport rule ("#F08   I16"),
// 0 outside the range of a declaration, rounded to the line's mask in the value
// column of the grid column. A failure throws FalhaCalculo.
Valor Avalia_Transporte(int linha, int colunaValor, int periodo, int item, int coluna);

// The stored value that a reference names: "F" + sheet code in five characters
// + "I" + two-digit item + "C" + value column, for a quarter (or month) of the
// open declaration; 0 when the row or its value is missing. The sheet's table
// must be keyed by declaration: a sheet whose rows differ by establishment or
// company cannot be named. A failure throws FalhaCalculo.
Valor Obtem_Valor_Gravado(QStringView referencia, int periodo);

// ---- Month counts and the surcharge -----------------------------------------

// The base of the 10 % surcharge (set by the rules that compute one, just
// before Calcula_Adicional) and the surcharge last computed for sheet 10.
inline Valor Base_Adicional;
inline Valor Valor_Adicional;

// The months of a period of the open declaration (a quarter, or with the
// indicator the months of the sheet's period); they set
// VarPublica::Mes_Inicial_Periodo and Mes_Final_Periodo.
int Conta_Meses_Periodo(int periodo, bool comIndicador = false);
// The months of a monthly estimate up to a month.
int Conta_Meses_Estimativa(int mes);
// 10 % of the part of Base_Adicional above 20.000 a month of the period. A
// month count beyond 0..255 throws FalhaCalculo.
Valor Calcula_Adicional(int periodo, bool comIndicador = false);
// The real profit of a quarter stored in sheet 09A (09AR for rural activity,
// both columns), its negative parts as 0.
Valor Obtem_Base_Lucro_Real(int trimestre);

// ---- The coded rules ------------------------------------------------------

// A total rule named "#F" + sheet code in five characters + "I" + two-digit item
// ("#F11   I03"), for the line and grid column of the sheet that a source
// serves: adds what it computes to `resultado` (a rule that sums terms has the
// terms added so far there when it fails). A name the table lacks adds nothing.
// A failure throws FalhaCalculo.
void Avalia_Regra_Total(const Fonte &fonte, QStringView formula, int linha, int coluna, QStringView ficha,
                        Valor &resultado);
// A transport rule: chosen by the sheet that the name gives and by the item of
// the line that carries it; 0 for a pair the table lacks. A failure throws
// FalhaCalculo.
Valor Avalia_Regra_Transporte(QStringView formula, int item, int periodo, int colunaValor);

// Whether the tables hold a total rule, or a transport rule, for a sheet and item.
bool Existe_Regra_Total(QStringView ficha, int item);
bool Existe_Regra_Transporte(QStringView ficha, int item);
// The sheet and item a rule name gives; false for a text of another shape.
bool Le_Nome_Regra(QStringView formula, QString &ficha, int &item);

// ---- The whole declaration ----------------------------------------------------

// Rebuilds in memory every computed line sheet of the open declaration in
// tree order (VarPublica::Fichas_Declaracao), 21 and 22 once per IPI
// establishment and 35 once per company abroad: with modo -1 each is saved,
// otherwise only its transported values are written (TRANSPORTE). One
// transaction, all or nothing: the first sheet that cannot be read or saved
// stops the pass, every sheet goes back to its stored rows, and the failure is
// raised (RuntimeError::Raised; number Formularios::Erro_Ja_Exibido when the
// sheet has already shown it). Clears VarPublica::Recalculo_Pendente, and
// gives back the current establishment and company abroad that it found.
void Recalcula_Todas_Fichas(short modo);

}
