#pragma once
#include "platform/RecordSourceModel.h"

#include <QString>
#include <QVariant>

#include <optional>

// The lists that the forms show: which rows of a code table a choice list
// offers and in which order, the stored declarations of the dialogs, and the
// rows of a declaration table that a form edits. Each routine gives the list
// its record source on the open database and runs it; a combo box or a grid
// takes the list as its model.
//
// Table and column names are checked against the database's own schema and
// values are bound. A name that is not there raises RuntimeError::Raised
// (TableNotFound or ItemNotFound), and so does a record source that the
// database refuses, with its own error, to the caller's handler.
namespace CarregaDados {

// Binds the list to the rows of a code table. The table name is matched
// without regard to case. The filter, where a table has rules of its own:
//   CB_PAIS                 absent: every country but Brazil ("105"), by name;
//                           present (any value): every country from "001", by name
//   CB_QUALIFICACAO_SOCIO   the person kind "01" (legal) or "02" (natural), followed
//                           by "BRASIL" for a partner resident in the country: the
//                           qualifications of that kind (for "02BRASIL", by the open
//                           sheet: 60, 61A, 61B or the others), by Nu_Ordem;
//                           absent: the whole table; any other value: the list
//                           keeps its rows and is only run again
//   CB_QUALIFICACAO_REPRE_LEGAL  "01" the qualifications 1, 6 and 0; "02" all, by
//                           code; absent: the whole table; any other: unchanged
//   CB_MUNICIPIO            the state: its municipalities by name
//   CB_MOEDA                present: by name
//   CB_RECEITA_IR_CSLL_RET_FONTE  the public-body answer (1 or 2): the revenues
//                           offered for it or for both (3), by code
//   CB_PROJETO              present: the project "0" alone
//   CB_PAMES                "mmMM": the months mm to MM (an activity period)
//   TabImpress              the declaration's key: its folders offered for
//                           printing, by Nu_Pasta
// and without regard to the filter: CB_UF the codes in order, CB_SIM_NAO the
// rows with a name, CB_PERIODO the period "00", CB_UNIDADE_MEDIDA by name,
// CB_TIPO_CONTRIBUINTE by code downwards, CB_FORMA_RECEBIMENTO without the
// form "5" on sheet 52 and without "4" on sheet 53. Any other table: whole.
// The open sheet is VarPublica::Ficha_Corrente.
void Carrega_Combo_Tabela(RecordSourceModel &lista, const QString &tabela,
                          const std::optional<QString> &filtro = std::nullopt);

// The stored declarations that no replacement is under way for, by company
// name, rectifying flag, situation and CNPJ (the open, delete, write, print
// and backup dialogs).
void Vincula_Declaracoes_Ativas(RecordSourceModel &lista);
// Every row of DECLARACAO in the same order (the new-declaration dialog).
void Vincula_Todas_Declaracoes(RecordSourceModel &lista);
// The rows of a declaration table for the open declaration.
void Vincula_Tabela_Declaracao(RecordSourceModel &lista, const QString &tabela);
// The rows of a table whose field holds the value.
void Vincula_Tabela_Filtrada(RecordSourceModel &lista, const QString &tabela, const QString &campo,
                             const QVariant &valor);

// The name of a declaration's event by its code ("0" "Normal" .. "6" "Cisão
// Parcial"), read as a number; "" for any other number.
QString Obtem_Nome_Evento(const QString &codigo);

}
