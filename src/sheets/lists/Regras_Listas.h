#pragma once
#include "Descricao_Lista.h"

#include <QString>

// Small rules several record-list families check the same way.
namespace Regras_Listas {

inline QString Campo(const Registro &r, const QString &coluna) { return r.value(coluna).trimmed(); }
// An amount or count that reads as 0 (an empty field included).
bool Zero(const QString &numero);
// A choice list's code that is missing: empty, or read as the number 0.
bool Codigo_Ausente(const QString &codigo);
// A typed date of eight digits that is a day of the calendar.
bool Data_Completa(const QString &data);
// Whether a CNPJ has the declaring company's root (its first eight digits).
bool Raiz_Declarante(const QString &cnpj);
// The first and last day of the declaration's period (ddmmyyyy): the calendar
// year in a normal declaration, the exercise year in a special situation.
QString Inicio_Periodo();
QString Fim_Periodo();
// Whether a date (ddmmyyyy) comes after another; an empty or unreadable one never does.
bool Posterior(const QString &data, const QString &referencia);
// The CNPJ field's own check on leaving it: an invalid CNPJ gives the code.
std::function<std::optional<Falha_Lista>(const QString &, const Lista_Registros &)>
Sai_CNPJ(const QString &codigo, const QString &coluna);
// The same for a date field.
std::function<std::optional<Falha_Lista>(const QString &, const Lista_Registros &)>
Sai_Data(const QString &codigo, const QString &coluna);

// The declaring company's CNPJ root as the start of a CNPJ ("11.222.333/"),
// the fixed text before a field of an establishment's six digits.
QString Raiz_Formatada();
// Whether the company's root followed by an establishment's six digits is a valid CNPJ.
bool Estabelecimento_Valido(const QString &seis);

// The name of a code in a code table, by a query of one bound value that
// gives the name first; nothing when no row has it. A failing database raises
// RuntimeError::Raised.
std::optional<QString> Nome_Codigo(const QString &sql, const QString &codigo);
// A code tree of two levels from a query that gives group, code and name in
// the tree's order: a heading row (code `cabecalho`) is a root keyed `raiz` &
// group; any other row a child keyed `filho` & group & a running number from
// 1, its text the code, " - " and the name. A failing database raises
// RuntimeError::Raised.
QList<No_Codigo> Arvore_Grupos(const QString &sql, const QString &cabecalho, const QString &raiz, const QString &filho);

// A field chosen from a code table: the table, the column shown and the
// column stored.
Campo_Lista Campo_Escolha(const QString &nome, const QString &coluna, const QString &legenda, const QString &tabela,
                          const QString &exibida, const QString &armazenada);
// An amount field of two decimals, never negative ("###,###,###,##0.00").
Campo_Lista Campo_Valor(const QString &nome, const QString &coluna, const QString &legenda);
// A CNPJ field under its mask, refused on leaving with `codigo` when invalid.
Campo_Lista Campo_CNPJ(const QString &nome, const QString &coluna, const QString &legenda, const QString &codigo);

}
