/*
 * Renumbers the stored rows of a list by reading its record source through a separate forward-only
 * query and writing, inside one transaction, just the numbers that differ. Every failure returns
 * false before the commit is reached.
 */
#include "Rotinas_Cabecao.h"

#include "foundation/Banco.h"
#include "platform/RecordSourceModel.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Rotinas_Cabecao {

bool Renumera_Lista(RecordSourceModel &lista, const QString &modo, const QString &tabela, const QString &numero,
                    const QString &chave)
{
    const QString m = modo.toUpper();
    if (!m.isEmpty() && m != u"GRID" && !lista.refresh())
        return false;
    const QSqlDatabase db = Banco::db();
    // Table and column names cannot be bound as parameters, so they are pasted into the UPDATE
    // text and must first come back non-empty from Schema.
    const QString nome = Schema::tabelaSegura(db, tabela);
    const QString colunaNumero = Schema::colunaSegura(db, tabela, numero);
    const QString colunaChave = Schema::colunaSegura(db, tabela, chave);
    if (nome.isEmpty() || colunaNumero.isEmpty() || colunaChave.isEmpty() || lista.recordSource().isEmpty())
        return false;

    // A list of its own, so that the numbering follows the record source
    // whatever the grid shows.
    QSqlQuery leitura(db);
    leitura.setForwardOnly(true);
    if (!leitura.prepare(lista.recordSource()))
        return false;
    for (int i = 0; i < lista.boundValues().size(); ++i)
        leitura.bindValue(i, lista.boundValues()[i]);
    if (!leitura.exec())
        return false;

    TransactionScope escopo(db);
    QSqlQuery escrita(db);
    if (!escrita.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(nome, colunaNumero, colunaChave)))
        return false;
    const int colunaN = leitura.record().indexOf(numero);
    const int colunaSeq = leitura.record().indexOf(chave);
    if (colunaN < 0 || colunaSeq < 0)
        return false;
    // ordem advances over skipped rows too: stored numbers 1, 3 and null become 1, 2 and 3 with
    // two updates.
    int ordem = 0;
    while (leitura.next()) {
        ++ordem;
        const QVariant n = leitura.value(colunaN);
        if (!n.isNull() && n.toInt() == ordem)
            continue;
        escrita.addBindValue(ordem);
        escrita.addBindValue(leitura.value(colunaSeq));
        if (!escrita.exec())
            return false;
    }
    // next() returns false on a read error as well as at the end, so the two are told apart before
    // the commit.
    if (leitura.lastError().isValid())
        return false;
    return escopo.commit();
}

}
