// The rows of a record list, read once for its check.
#include "verification/Linhas_Lista.h"

#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "verification/F_VerificarPendencia.h"
#include "verification/LimLegal.h"

#include <QSqlError>
#include <QSqlQuery>

namespace F_VerificarPendencia {

Linhas_Lista Linhas_Lista::Le(int ficha, const QString &codigoFicha, const QString &ordem)
{
    Linhas_Lista lista;
    if (Tabela_Ficha_Segura(ficha).isEmpty())
        return lista;
    lista.tabela = VarPublica::Tabela_Ficha[ficha];
    const QSqlDatabase db = Banco::db();
    const QString colunaOrdem = Schema::colunaSegura(db, lista.tabela, ordem);
    if (colunaOrdem.isEmpty())
        throw RuntimeError::Raised(RuntimeError::Error{
            RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: %1.%2").arg(lista.tabela, ordem)});
    LimLegal::Consulta consulta = LimLegal::Monta_SQL_Ficha(lista.tabela);
    QString sql = consulta.sql;
    if (!codigoFicha.isEmpty()) {
        sql += sql.contains(QStringLiteral(" WHERE ")) ? QStringLiteral(" AND In_Ficha = ?")
                                                       : QStringLiteral(" WHERE In_Ficha = ?");
        consulta.valores << codigoFicha;
    }
    sql += QStringLiteral(" ORDER BY %1, rowid").arg(colunaOrdem);

    // Read through SQLite itself: a list holds up to 999 rows.
    PreparedStatement q(db, sql);
    for (int i = 0; i < consulta.valores.size(); ++i)
        q.bind(i, consulta.valores[i]);
    if (!q.select())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    lista.linhas = Listas::Linhas_Lista::De_Consulta(q);
    lista.existe = true;
    return lista;
}

QVariant Linhas_Lista::Campo(int linha, const QString &campo) const
{
    return linhas.Na_Coluna(linha, Coluna(campo));
}

int Linhas_Lista::Coluna(const QString &campo) const
{
    const int coluna = linhas.Indice(campo);
    if (coluna < 0)
        throw RuntimeError::Raised(RuntimeError::Error{
            RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: %1.%2").arg(tabela, campo)});
    return coluna;
}

QString Linhas_Lista::Texto(int linha, int coluna) const
{
    return linhas.Na_Coluna(linha, coluna).toString().trimmed();
}

// A number read from the row is never blank: only a text is looked at.
Valor Linhas_Lista::Quantia(int linha, int coluna) const
{
    const QVariant &v = linhas.Na_Coluna(linha, coluna);
    if (v.isNull())
        return Valor();
    const int tipo = v.typeId();
    const bool numero = tipo == QMetaType::Double || tipo == QMetaType::LongLong || tipo == QMetaType::Int;
    if (!numero && v.toString().trimmed().isEmpty())
        return Valor();
    return Valor::deDouble(v.toDouble());
}

int Linhas_Lista::Inteiro(int linha, int coluna) const
{
    return linhas.Na_Coluna(linha, coluna).toInt();
}

QString Linhas_Lista::Texto(int linha, const QString &campo) const
{
    return Campo(linha, campo).toString().trimmed();
}

Valor Linhas_Lista::Quantia(int linha, const QString &campo) const
{
    const QVariant v = Campo(linha, campo);
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return Valor();
    return Valor::deDouble(v.toDouble());
}

int Linhas_Lista::Inteiro(int linha, const QString &campo) const
{
    return Campo(linha, campo).toInt();
}

}
