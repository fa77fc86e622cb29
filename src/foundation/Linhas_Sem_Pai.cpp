#include "foundation/Linhas_Sem_Pai.h"

#include "foundation/Banco.h"
#include "platform/Schema.h"

#include <QSqlQuery>

namespace Linhas_Sem_Pai {

std::optional<Consulta> Monta(const QString &tabela, const QStringList &fichas)
{
    const QSqlDatabase db = Banco::db();
    const QString nome = Schema::tabelaSegura(db, tabela.trimmed());
    if (nome.isEmpty())
        return std::nullopt;
    QSqlQuery pai = Banco::Consulta(QStringLiteral("SELECT \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?)"),
                                    {tabela.trimmed()});
    if (!pai.next())
        return std::nullopt;
    const QString tabelaPai = pai.value(0).toString();
    if (tabelaPai.compare(u"DECLARACAO", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const QString nomePai = Schema::tabelaSegura(db, tabelaPai);
    const QString filho = Schema::colunaSegura(db, tabela.trimmed(), pai.value(1).toString());
    const QString chave = Schema::colunaSegura(db, tabelaPai, pai.value(2).toString());
    if (nomePai.isEmpty() || filho.isEmpty() || chave.isEmpty())
        return std::nullopt;
    Consulta consulta;
    consulta.colunaPai = pai.value(1).toString();
    // As the parents' reads find their children (a key equal to the
    // parent's): a Null, or a key no parent holds, finds none.
    consulta.sql = QStringLiteral("SELECT c.*, c.rowid AS Id_Linha_Gravada FROM %1 AS c WHERE NOT EXISTS "
                                  "(SELECT 1 FROM %2 AS p WHERE p.%3 = c.%4)")
                       .arg(nome, nomePai, chave, filho);
    // The distinct keys the children hold, each found by a seek on the index
    // of the key from the one before (a Null apart): as many steps as
    // parents, whatever the number of rows or of declarations.
    consulta.alguma = QStringLiteral("WITH RECURSIVE chaves(v) AS (SELECT (SELECT min(%2) FROM %1) UNION ALL "
                                     "SELECT (SELECT min(%2) FROM %1 WHERE %2 > v) FROM chaves WHERE v IS NOT NULL) "
                                     "SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 IS NULL) OR EXISTS (SELECT 1 FROM "
                                     "chaves WHERE v IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %4 WHERE %3 = v))")
                          .arg(nome, filho, chave, nomePai);
    consulta.porFicha = !fichas.isEmpty() && Schema::colunaExiste(db, tabela.trimmed(), QStringLiteral("In_Ficha"));
    if (consulta.porFicha) {
        consulta.sql += QStringLiteral(" AND c.In_Ficha IN (") + QStringList(fichas.size(), QStringLiteral("?")).join(u", ")
                        + u')';
        for (const QString &ficha : fichas)
            consulta.valores << ficha;
    }
    consulta.sql += QStringLiteral(" ORDER BY c.rowid");
    return consulta;
}

QSqlQuery Le(const Consulta &consulta)
{
    QSqlQuery alguma = Banco::Consulta(consulta.alguma, {});
    if (!alguma.next() || !alguma.value(0).toBool())
        return QSqlQuery(Banco::db());
    return Banco::Consulta(consulta.sql, consulta.valores);
}

}
