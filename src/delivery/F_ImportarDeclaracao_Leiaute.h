#pragma once
#include "platform/RuntimeError.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// The record layout of a sheet in the delivery file, as the sheet dictionary
// gives it. The writer of the file and the import walk the same layout rows,
// read here and nowhere else, so that the two can never disagree on a field.
namespace F_ImportarDeclaracao {

// One field of a sheet's record: a layout row of DIC_LINHAS. The three
// per-column values (In_Captacao_ColN, In_Valor_ColN, Co_FormatoColN) are kept
// by value column, index 0 for column 1.
struct tpCampoLeiaute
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
struct tpLeiauteFicha
{
    QString Nu_Ficha;
    int Nu_Qtd_Colunas = 0;
    int Nu_Pri_Cpo_Tabela = 0;
    int Nu_Ult_Cpo_Tabela = 0;
    QString No_Tabela;
    int Nu_Pri_Cpo_Layout = 0;
    int Nu_Ult_Cpo_Layout = 0;
    int Nu_Tamanho_Registro = 0;
    // The layout rows shown or kept for the record (In_Tipo_Apresentacao 0, 1
    // or 3) with an order, in the order of Nu_Linha_Corrida and Nu_Ordem_Layout.
    QList<tpCampoLeiaute> Campos;

    bool vazio() const { return Campos.isEmpty(); }
};

// The layout of a sheet by its code, read with the code bound. A sheet that
// has no layout rows gives an empty layout. A failing query goes to
// Trata_Erro_Leitura and is run again while the user asks for it; nothing when
// the user gives it up. The value column does not change the layout: every
// row carries the format codes of all three.
std::optional<tpLeiauteFicha> SQLDicFichasDicLinhas(const QString &ficha, int coluna = 1);

// Shows a failure met while a file is read or written through the central
// error routine. 1 when the user asks for the failing step again (Yes or
// Retry), else 0; an answer other than Cancel, No and OK is followed by a box
// with the failure's description and number. The read position goes back to
// the start of the record being handled; an import run repeats at most
// Maximo_Repeticoes times in all, and giving up sets the end type "T9 " and the stop position, so that every
// reading loop of an import run ends.
int Trata_Erro_Leitura(const RuntimeError::Error &erro);

}
