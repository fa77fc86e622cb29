/*
 * Keeps one table row in memory and writes back what differs from it. Vincula checks the names and
 * stores the quoted table and the key, Le fills the record, and Grava compares the new texts with
 * that record, updates and reads again. The record therefore decides both whether there is a row
 * to write and which columns count as changed.
 */
#include "Linha_Vinculada.h"

#include "foundation/Banco.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace {

[[noreturn]] void Falha(const QSqlQuery &q)
{
    throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
}

[[noreturn]] void Nome_Inexistente(long numero, const QString &nome)
{
    throw RuntimeError::Raised({numero, QStringLiteral("Nome inexistente no banco de dados: ") + nome});
}

}

bool Linha_Vinculada::Vincula(const QString &tabela, int declaracao)
{
    const QString nome = Schema::tabelaSegura(Banco::db(), tabela);
    if (nome.isEmpty())
        Nome_Inexistente(RuntimeError::TableNotFound, tabela);
    if (!Schema::colunaExiste(Banco::db(), tabela, QStringLiteral("In_Declaracao")))
        Nome_Inexistente(RuntimeError::ItemNotFound, tabela + QStringLiteral(".In_Declaracao"));
    // Set only after both name checks, so a wrong name leaves an earlier binding untouched.
    m_tabela = nome;
    m_declaracao = declaracao;
    return Le();
}

bool Linha_Vinculada::Le()
{
    // Emptied first: after a failed query or a vanished row Existe gives false instead of the old
    // values.
    m_registro = QSqlRecord();
    if (m_tabela.isEmpty())
        return false;
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ?").arg(m_tabela));
    q.addBindValue(m_declaracao);
    if (!q.exec())
        Falha(q);
    if (!q.next())
        return false;
    m_registro = q.record();
    return true;
}

QString Linha_Vinculada::Texto(const QString &coluna) const
{
    const int i = m_registro.indexOf(coluna);
    if (i < 0 || m_registro.isNull(i))
        return QString();
    return m_registro.value(i).toString();
}

int Linha_Vinculada::Grava(const Valores &valores)
{
    if (!Existe())
        return 0;
    QStringList atribuicoes;
    QVariantList dados;
    for (const auto &[coluna, valor] : valores) {
        if (m_registro.indexOf(coluna) < 0)
            Nome_Inexistente(RuntimeError::ItemNotFound, coluna);
        // The comparison is between texts: a stored 5 equals "5" but not "05". A stored Null
        // equals "", so it stays Null.
        if (Texto(coluna) == valor)
            continue;
        // The record's own spelling of a column the schema has.
        atribuicoes << QStringLiteral("\"%1\" = ?").arg(m_registro.fieldName(m_registro.indexOf(coluna)));
        dados << valor;
    }
    if (atribuicoes.isEmpty())
        return 0;
    // The key is bound last because its placeholder stands after those of SET.
    dados << m_declaracao;
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE In_Declaracao = ?").arg(m_tabela, atribuicoes.join(u", ")));
    for (const QVariant &v : dados)
        q.addBindValue(v);
    if (!q.exec())
        Falha(q);
    Le();
    return int(atribuicoes.size());
}
