#include "Schema.h"

#include <QSqlQuery>

namespace Schema {

namespace {
QList<QStringList> tabelaInfo(const QSqlDatabase &db, const QString &tabela)
{
    QList<QStringList> linhas;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"));
    q.addBindValue(tabela);
    if (q.exec())
        while (q.next())
            linhas << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return linhas;
}

QString aspas(const QString &nome)
{
    return u'"' + nome + u'"';
}
}

QStringList tabelas(const QSqlDatabase &db)
{
    QStringList nomes;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    while (q.next())
        nomes << q.value(0).toString();
    return nomes;
}

bool tabelaExiste(const QSqlDatabase &db, const QString &tabela)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(tabela);
    return q.exec() && q.next();
}

QStringList colunas(const QSqlDatabase &db, const QString &tabela)
{
    QStringList nomes;
    for (const QStringList &l : tabelaInfo(db, tabela))
        nomes << l[0];
    return nomes;
}

QStringList tipos(const QSqlDatabase &db, const QString &tabela)
{
    QStringList nomes;
    for (const QStringList &l : tabelaInfo(db, tabela))
        nomes << l[1];
    return nomes;
}

QStringList chavesPrimarias(const QSqlDatabase &db, const QString &tabela)
{
    QStringList nomes;
    for (const QStringList &l : tabelaInfo(db, tabela))
        if (l[2] != u"0")
            nomes << l[0];
    return nomes;
}

bool colunaExiste(const QSqlDatabase &db, const QString &tabela, const QString &coluna)
{
    return colunas(db, tabela).contains(coluna, Qt::CaseInsensitive);
}

QString tabelaSegura(const QSqlDatabase &db, const QString &tabela)
{
    return tabelaExiste(db, tabela) ? aspas(tabela) : QString();
}

QString colunaSegura(const QSqlDatabase &db, const QString &tabela, const QString &coluna)
{
    return colunaExiste(db, tabela, coluna) ? aspas(coluna) : QString();
}

}
