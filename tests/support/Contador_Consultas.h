#pragma once
// Counts the statements the program's connection runs while it lives, through
// SQLite's own trace: a test that wants a list read once, not once per row,
// counts its queries.
#include "foundation/Banco.h"

#include <QSqlDatabase>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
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

    // The statements run (each once) whose query plan scans one of the tables
    // named (any case), each with the step that scans: "SCAN t" or "SCAN t
    // USING INDEX i", a walk of every row, where a search by key reads only
    // those it asks for. The plans are those the connection makes now.
    QStringList Varreduras(const QSet<QString> &tabelas) const
    {
        QSet<QString> nomes;
        for (const QString &t : tabelas)
            nomes.insert(t.toUpper());
        QStringList achadas;
        for (const QString &sql : QSet<QString>(instrucoes.cbegin(), instrucoes.cend())) {
            const QByteArray texto = "EXPLAIN QUERY PLAN " + sql.toUtf8();
            sqlite3_stmt *plano = nullptr;
            if (sqlite3_prepare_v2(conexao, texto.constData(), int(texto.size()), &plano, nullptr) == SQLITE_OK)
                while (sqlite3_step(plano) == SQLITE_ROW) {
                    const QString passo = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plano, 3)));
                    if (passo.startsWith(u"SCAN ") && nomes.contains(passo.section(u' ', 1, 1).toUpper()))
                        achadas << passo + QStringLiteral(": ") + sql.simplified();
                }
            sqlite3_finalize(plano);
        }
        achadas.sort();
        return achadas;
    }

    // The tables that hold declarations' rows: those with a column
    // In_Declaracao, and those whose rows hang from theirs by a foreign key,
    // at any depth.
    static QSet<QString> Tabelas_Das_Declaracoes(const QSqlDatabase &db = Banco::db())
    {
        QSet<QString> tabelas;
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT DISTINCT m.name FROM sqlite_master m JOIN pragma_table_info(m.name) c "
                              "WHERE m.type = 'table' AND c.name = 'In_Declaracao' COLLATE NOCASE"));
        while (q.next())
            tabelas.insert(q.value(0).toString().toUpper());
        for (qsizetype antes = -1; antes != tabelas.size();) {
            antes = tabelas.size();
            q.exec(QStringLiteral("SELECT m.name, f.\"table\" FROM sqlite_master m "
                                  "JOIN pragma_foreign_key_list(m.name) f WHERE m.type = 'table'"));
            while (q.next())
                if (tabelas.contains(q.value(1).toString().toUpper()))
                    tabelas.insert(q.value(0).toString().toUpper());
        }
        return tabelas;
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
