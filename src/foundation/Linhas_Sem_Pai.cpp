#include "foundation/Linhas_Sem_Pai.h"

#include "foundation/Banco.h"
#include "platform/Schema.h"

#include <QSqlQuery>

namespace Linhas_Sem_Pai {

std::optional<Pai> Pai_Da_Tabela(const QString &tabela)
{
    const QSqlDatabase db = Banco::db();
    QSqlQuery q = Banco::Consulta(QStringLiteral("SELECT \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?)"),
                                  {tabela.trimmed()});
    if (!q.next())
        return std::nullopt;
    Pai pai;
    pai.tabela = q.value(0).toString();
    if (pai.tabela.compare(u"DECLARACAO", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    pai.campoFilho = q.value(1).toString();
    pai.nome = Schema::tabelaSegura(db, pai.tabela);
    pai.filho = Schema::colunaSegura(db, tabela.trimmed(), pai.campoFilho);
    pai.chave = Schema::colunaSegura(db, pai.tabela, q.value(2).toString());
    if (pai.nome.isEmpty() || pai.filho.isEmpty() || pai.chave.isEmpty()
        || !Schema::colunaExiste(db, pai.tabela, QStringLiteral("In_Declaracao")))
        return std::nullopt;
    return pai;
}

std::optional<Consulta> Monta(const QString &tabela, const QStringList &fichas)
{
    const QSqlDatabase db = Banco::db();
    const QString nome = Schema::tabelaSegura(db, tabela.trimmed());
    if (nome.isEmpty())
        return std::nullopt;
    const std::optional<Pai> pai = Pai_Da_Tabela(tabela);
    if (!pai)
        return std::nullopt;
    const QString &nomePai = pai->nome, &filho = pai->filho, &chave = pai->chave;
    Consulta consulta;
    consulta.colunaPai = pai->campoFilho;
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
