#include "verification/LimLegal.h"

#include "foundation/Banco.h"
#include "foundation/Janela_Progresso.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"

#include <QSqlQuery>

namespace LimLegal {

namespace {

void Marca(QString &flags, int posicao)
{
    // A string that is not the full 228 characters (never reset) is put right
    // before it is written into, so that a position is never out of it.
    if (flags.size() != VarPublica::Tamanho_Parametros)
        flags = flags.leftJustified(VarPublica::Tamanho_Parametros, u'0', true);
    if (posicao >= 1 && posicao <= VarPublica::Tamanho_Parametros)
        flags[posicao - 1] = u'1';
}

[[noreturn]] void Recusa(long numero, const QString &texto)
{
    throw RuntimeError::Raised({numero, texto});
}

QString Coluna_Segura(const QSqlDatabase &db, const QString &tabela, const QString &coluna)
{
    const QString nome = Schema::colunaSegura(db, tabela, coluna.trimmed());
    if (nome.isEmpty())
        Recusa(RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: %1.%2").arg(tabela, coluna.trimmed()));
    return nome;
}

}

Valor Soma_Campo_Ficha(const QString &tabela, const QString &expressao,
                       const QList<RetornaDados::Condicao> &condicao)
{
    const QSqlDatabase db = Banco::db();
    const QString nomeTabela = Schema::tabelaSegura(db, tabela);
    if (nomeTabela.isEmpty())
        Recusa(RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente: ") + tabela);

    // A row whose expression is Null adds nothing, as an SQL Sum would have it.
    QStringList parcelas;
    for (const QString &coluna : expressao.split(u'+'))
        parcelas << Coluna_Segura(db, tabela, coluna);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?").arg(parcelas.join(u'+'), nomeTabela);
    for (const RetornaDados::Condicao &c : condicao)
        sql += QStringLiteral(" AND %1 = ?").arg(Coluna_Segura(db, tabela, c.coluna));

    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    q.addBindValue(User_Types_Public::Declaracao_Corrente.In_Declaracao);
    for (const RetornaDados::Condicao &c : condicao)
        q.addBindValue(c.valor);
    if (!q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    Valor total;
    while (q.next())
        if (!q.value(0).isNull())
            total += Valor::deDouble(q.value(0).toDouble());
    return total;
}

void Marca_Parametro_Fiscal(int posicao)
{
    Marca(VarPublica::Parametro_Fiscal, posicao);
}

void Marca_Parametro_Valor(int posicao)
{
    Marca(VarPublica::Parametro_Valor, posicao);
}

// The checks of each line sheet join here as they are written.
void Verifica_Limites_Legais(Janela_Progresso &)
{
}

}
