/*
 * Keeps the folders offered for printing as rows of TabImpress, with In_Selec marking the chosen
 * ones. Folders have to be loaded before they can be marked, and a mark lasts until it is cleared
 * or its row is deleted. Where several statements belong together they share a transaction, and a
 * failing one raises before the commit.
 */
#include "Regras_Imprimir_Decla.h"

#include "foundation/Banco.h"
#include "foundation/Cadeia.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/TransactionScope.h"

#include <QSqlQuery>

namespace Regras_Imprimir_Decla {

namespace {

void Executa(const QString &sql, const QVariantList &valores = {}, QSqlQuery *consulta = nullptr)
{
    // Callers that read rows pass their own query; otherwise this local one serves. The error is
    // taken from whichever ran.
    QSqlQuery propria(Banco::db());
    QSqlQuery &q = consulta ? *consulta : propria;
    if (!Banco::Executa(sql, valores, &q))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
}

}

void Carrega_Pastas_Declaracao(int declaracao)
{
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    Executa(QStringLiteral("DELETE FROM TabImpress WHERE DeclaSelec = ?"), {declaracao});
    QString anterior;
    for (const auto &entrada : VarPublica::Fichas_Declaracao) {
        const QString pasta = Cadeia::Apara(entrada[6]);
        // Names are compared trimmed with the entry just before, so A, A, blank, A gives two rows
        // for A: the blank ends the run. Nu_Pasta comes from the run's first entry.
        if (pasta.isEmpty() || pasta == anterior) {
            anterior = pasta;
            continue;
        }
        anterior = pasta;
        Executa(QStringLiteral("INSERT INTO TabImpress (DeclaSelec, Nu_Pasta, Pasta, In_Selec) VALUES (?, ?, ?, 0)"),
                {declaracao, Cadeia::Apara(entrada[2]), entrada[6]});
    }
    escopo.commitOrRaise();
}

QStringList Monta_Pastas_Selecionadas(int declaracao, const QStringList &pastas)
{
    {
        TransactionScope escopo(Banco::db());
        escopo.requireActive();
        for (const QString &pasta : pastas)
            Executa(QStringLiteral("UPDATE TabImpress SET In_Selec = 1 WHERE DeclaSelec = ? AND Nu_Pasta = ?"),
                    {declaracao, pasta});
        escopo.commitOrRaise();
    }
    // Marks add up: this also returns folders marked by earlier calls and not cleared since.
    QSqlQuery q(Banco::db());
    Executa(QStringLiteral("SELECT Pasta FROM TabImpress WHERE DeclaSelec = ? AND In_Selec = 1 ORDER BY Nu_Pasta"),
            {declaracao}, &q);
    QStringList nomes;
    while (q.next())
        nomes << q.value(0).toString();
    return nomes;
}

void Desmarca_Pastas(int declaracao)
{
    Executa(QStringLiteral("UPDATE TabImpress SET In_Selec = 0 WHERE DeclaSelec = ?"), {declaracao});
}

void Esvazia_Pastas()
{
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    Executa(QStringLiteral("DELETE FROM TabImpress"));
    escopo.commitOrRaise();
}

}
