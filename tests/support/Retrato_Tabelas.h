#pragma once
// An exact picture of what a declaration's tables hold, for a test to compare
// before and after an operation that must write nothing.
#include "foundation/Banco.h"
#include "platform/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

// Every row of the tables a declaration writes (all but the delivered code
// tables and dictionary) under its table and rowid, each field by its stored
// type and exact value (an integer 1500 is not the real 1500.0, nor the text
// '1500'): what an operation that writes nothing leaves byte for byte.
inline QStringList Retrato_Tabelas()
{
    QStringList linhas;
    const QSqlDatabase db = Banco::db();
    for (const QString &tabela : Schema::tabelas(db)) {
        if (tabela.startsWith(u"CB_", Qt::CaseInsensitive) || tabela.startsWith(u"DIC_", Qt::CaseInsensitive)
            || tabela.startsWith(u"sqlite_"))
            continue;
        QStringList campos{QStringLiteral("rowid")};
        for (const QString &coluna : Schema::colunas(db, tabela))
            campos << QStringLiteral("typeof(\"%1\") || ':' || quote(\"%1\")").arg(coluna);
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(campos.join(u','), tabela)))
            return {tabela + QStringLiteral(": ") + q.lastError().text()};
        while (q.next()) {
            QStringList valores{tabela};
            for (int i = 0; i < campos.size(); ++i)
                valores << q.value(i).toString();
            linhas << valores.join(u'|');
        }
    }
    return linhas;
}
