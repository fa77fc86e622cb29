#pragma once
#include "foundation/RetornaDados.h"
#include "sheets/model/LimLegal_Somas.h"
#include "sheets/model/Valor.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class Janela_Progresso;
class PreparedStatement;

// The cross-sheet checks of the line sheets (legal limits, values that must
// agree between sheets and with the values transported into them, the flags of
// the fiscal parameters), and the sums and lookups that the record lists'
// checks share with them.
namespace LimLegal {

// ---- Sums and lookups over a declaration's tables --------------------------------
// Shared with the record lists: sheets/model/LimLegal_Somas.h.

// ---- The rows of a sheet, read once per run -----------------------------------------

// The rows of one table for the open declaration, read once and searched in
// memory by period (In_Trimestre or In_Mes, whichever the table has) and value
// column (In_Coluna). An empty set for a table the schema lacks.
class Registros_Ficha
{
public:
    // Reads every row of the table (Monta_SQL_Ficha). A table name that is
    // not in the schema gives an empty set; a failing database is raised.
    static Registros_Ficha Le(const QString &tabela);

    bool Vazio() const { return linhas.isEmpty(); }
    int Quantidade() const { return int(linhas.size()); }
    const QString &Tabela() const { return tabela; }
    // Whether the table is searched by month (In_Mes) rather than by quarter.
    bool Mensal() const { return mensal; }
    bool Tem_Periodo(int periodo) const;
    // The index of the first row of that period and value column; -1 when none.
    int Procura(int periodo, int coluna) const;
    // A row's field by name (any case); a column the table lacks raises
    // RuntimeError::Raised (ItemNotFound).
    QVariant Campo(int linha, const QString &campo) const;
    int Coluna_Campo(const QString &campo) const;
    // The column of line n ("Linha_01", "Linha_100"), raised as Coluna_Campo;
    // found once per line: the checks read the same lines quarter after quarter.
    int Coluna_Linha(int linha) const;
    const QVariant &Campo(int linha, int coluna) const { return linhas[linha][coluna]; }
    // The stored row's rowid, and a column's name as the table has it.
    qint64 Rowid(int linha) const { return linhas[linha].constLast().toLongLong(); }
    QString Nome_Coluna(int coluna) const { return colunas.value(coluna); }

private:
    void Le_Linhas(PreparedStatement &q, int colPeriodo, int colColuna);

    QString tabela;
    QStringList colunas;
    QHash<QString, int> posicao;               // lower-case name -> column
    QList<QVariantList> linhas;                // each ends with the row's rowid
    bool mensal = false;
    QHash<qint64, int> primeira;               // (period, value column) -> first row
    QHash<int, int> primeiraDoPeriodo;
    mutable QHash<int, int> colunasLinhas;     // line -> column, once found
};

// ---- State of a run ------------------------------------------------------------------

inline QString Ficha_Atual;        // the sheet under verification, its code as the tree has it ("09A", "36E")
inline QString Variante_Ficha;     // its layout variant ("05A", "12B", "67A"), from its description
inline int Trimestre_Atual = 0;    // quarter under verification (0 to 4)
inline int Mes_Atual = 0;          // month under verification (1 to 12)
inline QString Rotulo_Periodo;     // the period's label, the usual position text of an issue
inline QString Rotulo_Geral;       // the labels of the general and rural activity
inline QString Rotulo_Rural;
// The first quarter of a run that passed the guard of a start-of-activity
// check (Trimestre_Inicio_Atividade); the sheet-09 driver resets it.
inline bool Primeiro_Periodo_Verificado = false;
// One hundredth of line 20 of sheet 18A over the presumed-profit quarters
// walked so far: the ceiling of line 27 in quarter 4. Its driver resets it.
inline Valor Limite_Acumulado_18A;
// The calendar year in normal situation, the exercise year in special
// situation; drivers compare it with VarPublica::Ano_Calendario.
inline QString Ano_Referencia;

// The sheet tables of a run, read by Abre_Recordsets.
inline Registros_Ficha Rs_Ficha_04, Rs_Ficha_05, Rs_Ficha_06, Rs_Ficha_07, Rs_Ficha_08, Rs_Ficha_09, Rs_Ficha_10,
    Rs_Ficha_11, Rs_Ficha_12, Rs_Ficha_13, Rs_Ficha_14, Rs_Ficha_15, Rs_Ficha_16, Rs_Ficha_17, Rs_Ficha_18;
inline Registros_Ficha Rs_Ficha_27, Rs_Ficha_29, Rs_Ficha_36, Rs_Ficha_36E, Rs_Ficha_37, Rs_Ficha_37E, Rs_Ficha_38,
    Rs_Ficha_38A, Rs_Ficha_39, Rs_Ficha_70, Rs_Ficha_67, Rs_Ficha_68;

// Reads every sheet table above for the open declaration; Rs_Ficha_67 from the
// table of the declaration's variant of sheet 67, Rs_Ficha_68 from the table of
// the immune and exempt forms (6 and 7) or of sheet 68. A table the schema
// lacks is reported once per run and stays empty, so that its driver is skipped.
void Abre_Recordsets();
void Fecha_Recordsets();

// ---- Sheet lookup and labels ------------------------------------------------------------

// Finds a sheet among the open declaration's enabled ones
// (VarPublica::Fichas_Declaracao): a two-character code matches the first
// sheet beginning with it, a longer one only that exact code. Sets
// Ficha_Atual and Variante_Ficha, both empty when no sheet matches.
void Localiza_Ficha(const QString &codigo);
// The variant of the first enabled sheet of a two-digit number; empty when none.
QString Obtem_Variante_Ficha(const QString &numero);
// The label of the period under verification: "T" the quarter (Trimestre_Atual),
// "M" the month (Mes_Atual); any other letter, empty.
QString Descreve_Periodo(const QString &letra);
// The labels of the general and of the rural activity of the period.
QString Rotulo_Atividade_Geral();
QString Rotulo_Atividade_Rural();

// ---- Values ----------------------------------------------------------------------------------

bool Posiciona_Trimestre(const Registros_Ficha &rs);
bool Posiciona_Mes(const Registros_Ficha &rs);
// A stored amount as the checks read it, as every stored value is read
// (Campo_Entrega::Le_Valor): Null or a blank text is 0; a damaged value (no
// number, or none an amount holds) raises Falha_Valor_Danificado: the check
// that reads it is skipped (Executa_Verificacao), the value named already.
Valor Quantia_Armazenada(const QVariant &v);
// The value of a line (Linha_01...) in a value column, of the given quarter or
// else the current one (a monthly table: the current month). 0 when the row is
// missing or the value is Null or empty; a line the table lacks raises
// RuntimeError::Raised (ItemNotFound).
Valor Valor_Linha(const Registros_Ficha &rs, int linha, int coluna, std::optional<int> trimestre = std::nullopt);
// A named field of the current period's row of the value column, narrowed by
// the condition; an empty text when no row matches.
QVariant Valor_Campo(const Registros_Ficha &rs, const QString &campo, int coluna,
                     const QList<RetornaDados::Condicao> &condicao = {});
// The value that the transports carried into a line of the current sheet
// (Ficha_Atual) for a period and value column; 0 when none was stored. The
// sheet's transported values are read once per run.
Valor Valor_Transportado(int linha, int coluna, int periodo);
// Whether any of lines 1 to n of the sheet's quarter-4 row, value column 1, is not 0.
bool Ficha_Tem_Valor(int numero, int linhas);

// ---- Flags of the fiscal parameters ------------------------------------------------------------

// Sets a flag of the run (VarPublica::Parametro_Fiscal, Parametro_Valor) to
// "1": positions count from 1. A position outside 1 to 228 changes nothing.
// A flag once set stays set until the next run resets both strings.
void Marca_Parametro_Fiscal(int posicao);
void Marca_Parametro_Valor(int posicao);

// ---- The run ---------------------------------------------------------------------------------------

// The cross-sheet value checks of the line sheets, in the verification's
// order. It moves the window's progress bar itself. A table or column the
// schema lacks is reported through the central error routine and the driver
// that met it records nothing; a database failure ends the run (raised).
void Verifica_Limites_Legais(Janela_Progresso &janela);

// Called with the name of each driver as the run starts it ("Verifica_Ficha_04",
// "Verifica_Fichas_44_45(44)", "Ficha_Tem_Valor(40)"): a trace for tests.
// It runs inside the step: what it raises, the step meets.
inline std::function<void(const QString &passo)> Passo_Iniciado;

// ---- What the sheet drivers share -------------------------------------------------------------------

// Runs one check; an amount beyond the range of the type (FalhaCalculo) skips
// it and is reported once per run and sheet.
void Executa_Verificacao(const QString &nome, const std::function<void()> &verificacao);
// The quarter walk of a driver: from quarter 4 (annual), 1 (quarterly) or 0
// (any other form of assessment) to 4, or from the first quarter given,
// skipping a quarter without a row in the sheet's table; for each,
// Rotulo_Periodo is the quarter's label and the checks run.
void Percorre_Trimestres(const Registros_Ficha &rs, const std::function<void()> &verificacoes,
                         std::optional<int> primeiro = std::nullopt);
// The month walk of a monthly sheet, 1 to 12, in the same way.
void Percorre_Meses(const Registros_Ficha &rs, const std::function<void()> &verificacoes);
// An issue of the current sheet for the period: position Rotulo_Periodo,
// the line (0: the message's own), the quarter as column.
void Registra_Periodo(const QString &codigo, int linha = 0);
// An issue of the current sheet with no position.
void Registra_Simples(const QString &codigo);
// Records 001430 for a line of the sheet (value column 1, current quarter)
// that differs from the value transported into it: with the sequence and
// column given. True when it differed.
bool Confere_Transporte(const Registros_Ficha &rs, int linha, const QString &sequencia, std::optional<int> coluna);
// Records 001430 for line n of a value column of the sheet, current quarter,
// that differs from the value transported into it: with the sequence given,
// the line, and the quarter as column. Gives where the line stands to its
// transport: below (-1), equal (0) or above (1).
int Confere_Transporte_Coluna(const Registros_Ficha &rs, int linha, int coluna, const QString &sequencia);
// The character of a four-character quarter mask (In_Trimestres_Arbitramento,
// In_Trimestres_Apuracao_IR_CSLL) at a quarter, 1 to 4; "0" past its end
// and in the blanks that pad it.
QChar Caractere_Trimestre(const QString &mascara, int trimestre);

// The start-of-activity checks of a run's one quarter: annual assessment at
// its quarter; quarterly, the first quarter walked that is not under
// arbitrated profit (In_Trimestres_Arbitramento "0"). True, and
// Primeiro_Periodo_Verificado set, when the current quarter is that one.
bool Trimestre_Inicio_Atividade();
// Whether the declaration's period (Da_Periodo_Inicial, ddmm, of
// Ano_Referencia) begins after 1 January of the calendar year. Anything but
// four digits is no date, and no later start.
bool Inicio_Depois_De_Janeiro();
// Records a start-of-activity issue of the current sheet and quarter with the
// given position: the calendar year fills the message's "#1", the line is
// the message's own.
void Registra_Inicio_Atividade(const QString &codigo, const QString &sequencia);

// "0" in the code prefix without rural activity, "3" with it ("05" gives "050" or "053").
QString Prefixo_Atividade(const QString &ficha);
bool Atividade_Rural();

// ---- The drivers, in the run's order ---------------------------------------------------------------
// Each is filled as the checks of its sheets are written; until then it records nothing.

void Verifica_Ficha_04();
void Verifica_Ficha_05();
void Verifica_Ficha_06();
void Verifica_Ficha_07();
void Verifica_Ficha_08();
void Verifica_Ficha_09();
void Verifica_Ficha_10();
void Verifica_Ficha_11();
// Whether the current month's row of sheet 11 holds a value in lines 1 to 12 or 14.
bool Mes_Tem_Valor_Ficha_11();
void Verifica_Ficha_12();
void Verifica_Ficha_13();
// Whether the current quarter's row of sheet 13 holds a value in lines 1 to 73.
bool Trimestre_Tem_Valor_Ficha_13();
void Verifica_Ficha_14();
void Verifica_Ficha_15();
void Verifica_Ficha_16();
// Whether the current month's row of sheet 16 holds a value in lines 1 to 12.
bool Mes_Tem_Valor_Ficha_16();
void Verifica_Ficha_17();
void Verifica_Ficha_18();
void Verifica_Ficha_27();
void Verifica_Ficha_29();
// The checks of sheet 29 on the current quarter's row, for a declaration in
// special situation (and by Verifica_Ficha_29 itself).
void Verifica_Linhas_Ficha_29();
void Verifica_Ficha_36();
void Verifica_Ficha_36E();
void Verifica_Ficha_37();
void Verifica_Ficha_37E();
void Verifica_Ficha_38();
void Verifica_Ficha_38A();
void Verifica_Ficha_39();
void Verifica_Fichas_44_45(const QString &ficha);
void Verifica_Ficha_67();
void Verifica_Ficha_68();
void Verifica_Ficha_69();
void Verifica_Ficha_70();

}
