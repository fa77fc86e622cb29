#pragma once
#include "sheets/model/Campo_Entrega.h"

#include <QHash>
#include <QString>

#include <array>

#include <optional>

// The number fields of a sheet's delivery layout, as the screens check what
// is typed: each field's positions and format, read from the writer's own
// layout (Leiaute_Entrega), so that a value the writing would refuse is
// refused at entry by the same rule (Campo_Entrega). The layout is the
// writer's own reading (Leiaute_Entrega::Campos_Numero): a failing database
// raises RuntimeError::Raised, for the form to report it and refuse what it
// cannot check.
namespace Leiaute_Campos {

struct Campo
{
    int largura = 0;
    Campo_Entrega::Formato_Numero formato;
};

// A record list's number fields, by column name (lower case): the first
// field the record writes from each column.
QHash<QString, Campo> Da_Lista(const QString &ficha);

// A line sheet's number cells, by line item: the field of each value column
// (1 to 3) the layout gives the line.
QHash<int, std::array<std::optional<Campo>, 3>> Da_Ficha_Linhas(const QString &ficha);

// The largest amount a field holds (Campo_Entrega::Maior_Valor) with no more
// decimals than `mascara` shows, so that it is a value the field takes as typed.
QString Maior_Valor(const Campo &campo, const QString &mascara);

// How a typed amount fits its field: Nenhuma, Largo (more positions than the
// field has) or Negativo (a minus where the field has no sign).
Campo_Entrega::Falha Confere(const Valor &numero, const Campo &campo);

// The message that refuses a typed amount, and the field's largest value
// where the message names it ("#1").
struct Recusa
{
    QString codigo;
    std::optional<QString> maior;
};

// A typed amount (the regional notation) checked at entry as the writing
// checks its field, one message per kind: no number 001464; beyond the
// declaration's range (-99.999.999.999,99 to 999.999.999.999,99), or too
// long to be an amount, 001455; wider than the field 001462 with its largest
// value in `mascara`; negative where the field has no sign 001463. A blank
// passes; without a field (`campo` null) only the range is checked. The one
// entry rule of the record lists and the bound lists.
std::optional<Recusa> Critica_Digitado(const QString &valor, const Campo *campo, const QString &mascara);

// The same rule for an amount already read, against its field alone: wider
// than the field 001462 (its largest value in `mascara`), negative where the
// field has no sign 001463.
std::optional<Recusa> Critica_Campo(const Valor &numero, const Campo &campo, const QString &mascara);

}
