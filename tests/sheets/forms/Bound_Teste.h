#pragma once
// What the tests of the dependent lists share: a count read from the test's
// database copy, and a CNPJ with its check digits.
#include "foundation/Banco.h"
#include "foundation/Criticas.h"

#include <QSqlQuery>
#include <QVariantList>

namespace Bound_Teste {

inline int Conta(const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(Banco::db());
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// The CNPJ of a root and branch (twelve digits) with its check digits.
inline QString CNPJ(const QString &doze)
{
    QString c = doze;
    c += Criticas::Calcula_Digito_Modulo11(c, 13, 9);
    c += Criticas::Calcula_Digito_Modulo11(c, 14, 9);
    return c;
}

}
