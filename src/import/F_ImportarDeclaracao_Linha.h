#pragma once
#include "foundation/RetornaDados.h"
#include "platform/RuntimeError.h"
#include "F_ImportarDeclaracao_Registro.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rows the record readers load: a stored row opened for edit, or a new
// row of a table, held as the values of the table's columns in the table's
// own order, and saved with its values bound. Names of tables and columns are
// checked against the schema before they go into SQL text.
namespace F_ImportarDeclaracao {

struct tpLinha
{
    QString tabela;
    tpRegistro registro;
    qint64 rowid = 0;   // where the row is stored; 0 until a new row is saved

    bool nova() const { return rowid == 0; }
};

// Forgets the schema read during a run; a run starts from the database's own.
void Esquece_Esquema();

// A failure met after the record was consumed: the read error handler decides,
// but a retry keeps the read position where it is (the handler would put it
// back at the start of the record, which would then be read twice). 1 when
// the failing step is to be repeated, else 0 and the run stops.
int Trata_Falha(const RuntimeError::Error &erro);

// The empty row of a table: every column, every value Null. nullopt when the
// table is not in the schema (reported, the run stops).
std::optional<tpLinha> Linha_Nova(const QString &tabela);

// The first stored row (in stored order) where every condition holds, its
// values read. nullopt when there is none, or when the database failed and
// the user gave it up (the read position then stands at the stop position).
std::optional<tpLinha> Abre_Linha(const QString &tabela, const QList<RetornaDados::Condicao> &condicoes);

// Saves the row: a new row is inserted with its non-Null columns (the others
// take their defaults) and learns where it was stored, its integer key read
// back into the record; a stored row has every column updated. False when the
// database failed and the user gave it up.
bool Grava_Linha(tpLinha &linha);

}
