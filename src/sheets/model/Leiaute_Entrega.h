#pragma once
#include "platform/RuntimeError.h"
#include "sheets/model/Campo_Entrega.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The record layout of a sheet in the delivery file, as the sheet dictionary
// gives it, and the walk of its fields for a value column: what the writer
// writes field by field, and so what the verification checks. The layout rows
// are read here and nowhere else, so that the writer, the import and the
// verification can never disagree on a field.
namespace Leiaute_Entrega {

// One field of a sheet's record: a layout row of DIC_LINHAS. The three
// per-column values (In_Captacao_ColN, In_Valor_ColN, Co_FormatoColN) are kept
// by value column, index 0 for column 1.
struct Campo
{
    int Nu_Ordem_Layout = 0;
    int Nu_Pos_Inicial = 0;
    int Nu_Pos_Final = 0;
    int Nu_Tamanho = 0;
    std::array<int, 3> In_Captacao{};
    std::array<int, 3> In_Valor{};
    std::array<int, 3> Co_Formato{};
    // The column of the sheet's table the row stands for, as the dictionary
    // names it: "Linha_" and the two digits of a line's item, or the field
    // name of a row that exists only for the record; empty when it names none.
    QString No_Campo;

    // The format code of a value column (1 to 3); 0 for any other.
    int Formato(int coluna) const { return coluna >= 1 && coluna <= 3 ? Co_Formato[coluna - 1] : 0; }
};

// The layout of one sheet: its DIC_FICHAS values once, then its fields.
struct Ficha
{
    QString Nu_Ficha;
    int Nu_Qtd_Colunas = 0;
    int Nu_Pri_Cpo_Tabela = 0;
    int Nu_Ult_Cpo_Tabela = 0;
    QString No_Tabela;
    int Nu_Pri_Cpo_Layout = 0;
    int Nu_Ult_Cpo_Layout = 0;
    int Nu_Tamanho_Registro = 0;
    // The headers of the value columns (Ds_Cabec_Col1 to 3), as the sheet shows them.
    std::array<QString, 3> Ds_Cabec_Col;
    // The layout rows shown or kept for the record (In_Tipo_Apresentacao 0, 1
    // or 3) with an order, in the order of Nu_Linha_Corrida and Nu_Ordem_Layout.
    QList<Campo> Campos;

    bool vazio() const { return Campos.isEmpty(); }
};

// The layout of a sheet by its code, read with the code bound, through the
// statement kept for the run (StatementCache). A sheet that has no layout
// rows gives an empty layout; a failing query gives nothing, with the
// failure in erro.
std::optional<Ficha> Le(const QString &ficha, RuntimeError::Error &erro);

// A step of a sheet's record for one value column: a literal piece, or a
// field of the row by its position in the table, with its format code and
// width.
struct Passo
{
    enum class Tipo {
        Literal,         // a fixed text
        Campo,           // the field rendered by its format code
        Sim_Nao_Duplo,   // sheet 19: two yes/no fields in one digit 0 to 3
        Sim_Nao_Texto,   // sheets 23 to 26: "1" for a field holding "S", else "0"
    };
    Tipo tipo = Tipo::Literal;
    QString texto;           // Literal: the text; otherwise the field's name
    int codigo = 0;
    int largura = 0;
    int indice = -1;         // the field's position in the row; -1 none taken yet
};

// Lays out the record of a sheet for a value column over the table's
// columns (colunas, in their order); the reason it cannot be laid out
// otherwise. The fields start at the layout row of order Nu_Pri_Cpo_Layout
// and take the table's columns from Nu_Pri_Cpo_Tabela on, one a field (a row
// that names no column takes the column at its place); every field position
// is resolved here, once, and must be the column the layout row names.
QString Monta_Passos(const QString &codigo, int coluna, const Ficha &leiaute, const QStringList &colunas,
                     QList<Passo> &passos);

// A field of a sheet's record that the writer writes as a number, for one
// value column: the table's column, the field's format and width.
struct Campo_Numero
{
    QString coluna;
    Campo_Entrega::Formato_Numero formato;
    int largura = 0;
};

// The number fields of a sheet's record by value column (index 0 for column
// 1), in the order the record writes them: the steps of Monta_Passos whose
// format code writes a number (Campo_Entrega::Formato_Do_Codigo). A column
// that the record writes twice is there twice. Nothing for a column whose
// record cannot be laid out (the writer stops at the sheet).
struct Numeros_Ficha
{
    QString tabela;
    int colunas = 0;                     // the sheet's value columns (Nu_Qtd_Colunas)
    std::array<QString, 3> cabecalhos;   // simplified
    std::array<QList<Campo_Numero>, 3> campos;

    bool vazio() const { return campos[0].isEmpty() && campos[1].isEmpty() && campos[2].isEmpty(); }
};
// Raises a failing database.
Numeros_Ficha Campos_Numero(const QString &ficha);

// The format code of a field the record writes as zeros, whatever the row holds.
inline constexpr int Codigo_Zeros = 20;

// The line item a line sheet's column holds: "Linha_07" gives 7; any other name 0.
int Item_Da_Coluna(const QString &coluna);

}
