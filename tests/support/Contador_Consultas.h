#pragma once
// Counts the statements the program's connection runs while it lives, through
// SQLite's own trace: a test that wants a list read once, not once per row,
// counts its queries.
#include "foundation/Banco.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

class Contador_Consultas
{
public:
    explicit Contador_Consultas(const QSqlDatabase &db = Banco::db())
    {
        const QVariant v = db.driver()->handle();
        if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
            conexao = *static_cast<sqlite3 *const *>(v.constData());
        if (conexao)
            sqlite3_trace_v2(conexao, SQLITE_TRACE_STMT, &Anota, this);
    }
    ~Contador_Consultas()
    {
        if (conexao)
            sqlite3_trace_v2(conexao, 0, nullptr, nullptr);
    }
    Contador_Consultas(const Contador_Consultas &) = delete;
    Contador_Consultas &operator=(const Contador_Consultas &) = delete;

    bool Ativo() const { return conexao != nullptr; }
    // The SELECT statements run that name the table (any case).
    int Consultas_De(const QString &tabela) const
    {
        int n = 0;
        for (const QString &sql : instrucoes)
            if (sql.trimmed().startsWith(u"SELECT", Qt::CaseInsensitive) && sql.contains(tabela, Qt::CaseInsensitive))
                ++n;
        return n;
    }
    // The statements run whose text holds the words (any case).
    int Consultas(const QString &trecho) const
    {
        int n = 0;
        for (const QString &sql : instrucoes)
            if (sql.contains(trecho, Qt::CaseInsensitive))
                ++n;
        return n;
    }
    // The statements run, each counted once for every one of the tables it names.
    int Consultas(std::initializer_list<const char *> tabelas) const
    {
        int n = 0;
        for (const char *tabela : tabelas)
            n += Consultas(QLatin1String(tabela));
        return n;
    }

    QStringList instrucoes;

private:
    static int Anota(unsigned tipo, void *contexto, void *, void *texto)
    {
        if (tipo == SQLITE_TRACE_STMT && texto) {
            const QString sql = QString::fromUtf8(static_cast<const char *>(texto));
            if (!sql.startsWith(u"--"))   // the statements of a trigger
                static_cast<Contador_Consultas *>(contexto)->instrucoes << sql;
        }
        return 0;
    }

    sqlite3 *conexao = nullptr;
};
