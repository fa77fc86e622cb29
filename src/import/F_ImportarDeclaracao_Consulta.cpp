#include "F_ImportarDeclaracao_Consulta.h"

#include "F_ImportarDeclaracao_Linha.h"
#include "foundation/Banco.h"
#include "foundation/RetornaDados.h"
#include "foundation/VarPublica.h"

#include <QHash>
#include <QSqlError>

#include <memory>

namespace F_ImportarDeclaracao {

namespace {

QHash<QString, std::shared_ptr<QSqlQuery>> Preparadas;

}

QSqlQuery &Preparada(const QString &sql)
{
    std::shared_ptr<QSqlQuery> &q = Preparadas[sql];
    if (!q) {
        q = std::make_shared<QSqlQuery>(Banco::db());
        q->prepare(sql);
    }
    return *q;
}

void Esquece_Preparada(const QString &sql) { Preparadas.remove(sql); }

void Esquece_Consultas() { Preparadas.clear(); }

bool Executa_Importacao(const QString &sql, const QVariantList &valores, QSqlQuery *resultado)
{
    for (;;) {
        QSqlQuery q(Banco::db());
        q.prepare(sql);
        for (const QVariant &v : valores)
            q.addBindValue(v);
        if (q.exec()) {
            if (resultado)
                *resultado = std::move(q);
            return true;
        }
        if (Trata_Falha(RuntimeError::fromSql(q.lastError())) != 1)
            return false;
    }
}

qint64 Conta_Linhas(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(Banco::db());
    if (!Executa_Importacao(sql, valores, &q))
        return -1;
    return q.next() ? q.value(0).toLongLong() : 0;
}

namespace {

QString Coluna_Ficha(int indice, int coluna)
{
    return indice >= 0 && indice < int(VarPublica::Fichas_Declaracao.size()) ? VarPublica::Fichas_Declaracao[indice][coluna]
                                                                             : QString();
}

}

QString Codigo_Ficha(int indice) { return Coluna_Ficha(indice, 1); }
QString Tabela_Ficha_Indice(int indice) { return Coluna_Ficha(indice, 3); }

QString Consulta_Codigo(const QString &tabela, const QString &coluna, const QVariant &valor, const QString &campo)
{
    for (;;) {
        try {
            return RetornaDados::Obtem_Valor_Consulta({{coluna, valor}}, campo, tabela);
        } catch (const RuntimeError::Raised &falha) {
            if (Trata_Falha(falha.error) != 1)
                return QString();
        }
    }
}

}
