#pragma once
// Counts the SQL statements that the program's connection runs while it lives,
// by the text they contain: tests show that a check reads a list once, not once
// per row.
#include "foundation/Banco.h"

#include <QSqlDriver>
#include <QStringList>
#include <sqlite3.h>

class Contador_Comandos
{
public:
    Contador_Comandos()
    {
        const QVariant h = Banco::db().driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            conexao = *static_cast<sqlite3 *const *>(h.data());
        if (conexao)
            sqlite3_trace_v2(conexao, SQLITE_TRACE_STMT, &Registra, this);
    }
    ~Contador_Comandos()
    {
        if (conexao)
            sqlite3_trace_v2(conexao, 0, nullptr, nullptr);
    }
    Contador_Comandos(const Contador_Comandos &) = delete;
    Contador_Comandos &operator=(const Contador_Comandos &) = delete;

    bool Ativo() const { return conexao != nullptr; }
    // The statements run so far whose text holds the words (any case).
    int Consultas(const QString &trecho) const
    {
        int n = 0;
        for (const QString &sql : comandos)
            if (sql.contains(trecho, Qt::CaseInsensitive))
                ++n;
        return n;
    }

private:
    static int Registra(unsigned, void *contexto, void *, void *texto)
    {
        static_cast<Contador_Comandos *>(contexto)->comandos << QString::fromUtf8(static_cast<const char *>(texto));
        return 0;
    }

    sqlite3 *conexao = nullptr;
    QStringList comandos;
};
