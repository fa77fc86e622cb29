#pragma once
// What the sheet writer and the parent writers share, inside the delivery module.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "platform/ValueRow.h"

namespace F_GravarDeclaracao::Fichas {

// The rows of a sheet's table whose key column holds the value (and, when
// given, whose In_Ficha is the sheet code), in the order given and then by
// the row's own key, so that rows that tie come out the same at every
// writing. The table name is checked against the schema; a table the
// database lacks is reported naming the sheet. A failing query goes to the
// central error routine and is run again while the user asks for it.
// Nothing when the rows cannot be read (the user was told).
std::optional<QList<ValueRow>> Le_Linhas(const QString &ficha, const QString &tabela, const char *colunaChave,
                                        const QVariant &chave, const QString &inFicha, const QString &ordem);

// The same for the rows of several sheets kept in one table (In_Ficha one of
// inFichas), read at once: the rows of each sheet, in the order of inFichas,
// exactly as Le_Linhas would give them for that sheet.
std::optional<QList<QList<ValueRow>>> Le_Linhas_Fichas(const QString &ficha, const QString &tabela,
                                                      const char *colunaChave, const QVariant &chave,
                                                      const QStringList &inFichas, const QString &ordem);

// Tells the user that the writing stops at a sheet, for a reason that is not
// about one row's field (a table or layout the database lacks).
void Interrompe(const QString &ficha, const QString &motivo);

}
