#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// The printing of a declaration: the page frame that every sheet printer
// shares, the run that hands each sheet to its printer, and the printers.
namespace F_ImprimirDeclaracao {

// The rows a printer reads, read once when opened (a snapshot): a cursor over
// them that starts on the first row.
class Registros
{
public:
    Registros() = default;
    explicit Registros(QList<QSqlRecord> linhas) : m_linhas(std::move(linhas)) {}

    bool Vazio() const { return m_linhas.isEmpty(); }
    qsizetype Quantidade() const { return m_linhas.size(); }
    // Past the last row (also when there is none).
    bool Fim() const { return m_posicao >= m_linhas.size(); }
    void Primeiro() { m_posicao = 0; }
    void Proximo() { ++m_posicao; }
    qsizetype Posicao() const { return m_posicao; }

    // The row the cursor stands on; an empty record past the end.
    QSqlRecord Registro() const { return Fim() ? QSqlRecord() : m_linhas.at(m_posicao); }
    // A field of that row, by name; an invalid value past the end or for a
    // field the row lacks.
    QVariant Campo(const QString &campo) const { return Registro().value(campo); }

    void Fecha() { *this = Registros(); }

private:
    QList<QSqlRecord> m_linhas;
    qsizetype m_posicao = 0;
};

// The run's rows: the DECLARACAO row of the declaration being printed, the
// records of the list sheet being printed (Abre_Registros_Ficha), and in folder
// mode the parent list whose current row the children belong to.
inline Registros Registro_Declaracao;
inline Registros Registros_Ficha;
inline Registros Registros_Pai;
// Lines counted on the page by the list printers; 0 before the children of
// each operation abroad and of each consortium.
inline long Linhas_Pagina = 0;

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

// The page of a sheet that has nothing to print: its header, then "FICHA NÃO
// PREENCHIDA" (for the parent lists 30, 32 and 34 their own notice). A child
// sheet 31, 33 or 35 whose parent list has no rows prints nothing: the
// parent's page says it.
void Imprime_Ficha_Vazia(const QString &ficha);

// A sheet with nothing to print, said under what the page already holds: its
// title between rules and "FICHA NÃO PREENCHIDA". Sheets 61A and 61B print it
// in 10 points bold.
void Imprime_Bloco_Nao_Preenchido(const QString &ficha, const QString &titulo);

// ---------------------------------------------------------------- the run
// The print run, as the print-message dialog starts it: the sheet on screen
// (VarPublica::Impressao_Ficha_Corrente), the whole of each declaration of
// VarPublica::Declaracoes_Impressao (VarPublica::Impressao_Completa), or the
// folders VarPublica::Pastas_Impressao of the one declaration chosen. One
// document a declaration, each numbered from page 1. The current
// declaration, establishment and company abroad, and the table of enabled
// sheets, are those of before when it returns. A cancelled run, or one ended
// by an error, abandons its document: nothing of it is sent.
void Imprime_Declaracoes();

// Hands the sheet on screen (VarPublica::Ficha_Corrente) to its printer.
void Imprime_Ficha_Corrente();

// Hands every enabled sheet of the folder of that name (all folders for
// "TODAS"), in tree order, to its printer; parents print their children.
void Imprime_Pasta(const QString &pasta);

// Opens into Registros_Ficha the records of a sheet that its printer reads:
// the table (checked against the schema), the kind "TC", "IPI" or none, and the
// sheet's code choose the selection and its order; every value is bound. A
// table the schema lacks raises RuntimeError::Raised (TableNotFound), and so
// does a failing database.
void Abre_Registros_Ficha(const QString &tabela, const QString &tipo, const QString &ficha);

}
