#pragma once
#include <QString>

class RecordSourceModel;

// What every record list shares.
namespace Rotinas_Cabecao {

// Rewrites the position (N, or the list's own column) of every row of the list's record source as 1..n in that record
// source's order (rows whose N is right already are left alone). A mode word
// other than "GRID" (a row was just written) runs the record source again
// first. An empty list is left alone. False when the database refuses; the
// caller's transaction level decides what stays.
bool Renumera_Lista(RecordSourceModel &lista, const QString &modo, const QString &tabela,
                    const QString &numero = QStringLiteral("N"), const QString &chave = QStringLiteral("In_Seq_Registro"));

}
