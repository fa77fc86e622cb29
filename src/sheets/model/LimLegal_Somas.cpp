// Sums and lookups over a declaration's tables.
#include "sheets/model/LimLegal_Somas.h"

#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/StatementCache.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Celulas_Danificadas.h"
#include "sheets/model/Lugares_Incertos.h"

#include <QSqlError>

#include <algorithm>

namespace LimLegal {

namespace {

[[noreturn]] void Recusa(long numero, const QString &texto)
{
    throw RuntimeError::Raised({numero, texto});
}

QString Tabela_Segura(const QSqlDatabase &db, const QString &tabela)
{
    const QString nome = Schema::tabelaSegura(db, tabela);
    if (nome.isEmpty())
        Recusa(RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente: ") + tabela);
    return nome;
}

// A column of the table, quoted for SQL text. Looked up in the schema the
// connection holds: a run of the checks sums hundreds of expressions over
// tables of up to a hundred columns.
QString Coluna_Da_Tabela(const QSqlDatabase &db, const QString &tabela, const QString &coluna)
{
    const QString nome = coluna.trimmed();
    if (!Schema::colunaExiste(db, tabela, nome))
        Recusa(RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: %1.%2").arg(tabela, nome));
    return u'"' + nome + u'"';
}

// The terms of a condition as SQL text, each column checked, the values left
// for binding in the same order.
QString Monta_Condicao(const QSqlDatabase &db, const QString &tabela, const QList<Termo> &condicao)
{
    static const QStringList comparacoes{"=", "<>", "<", "<=", ">", ">="};
    QString sql;
    for (const Termo &t : condicao) {
        if (!comparacoes.contains(t.comparacao))
            Recusa(RuntimeError::InvalidProcedureCall, QStringLiteral("Comparação inválida: ") + t.comparacao);
        sql += QStringLiteral(" AND %1 %2 ?").arg(Coluna_Da_Tabela(db, tabela, t.coluna), t.comparacao);
    }
    return sql;
}

QList<Termo> Igualdades(const QList<RetornaDados::Condicao> &condicao)
{
    QList<Termo> termos;
    for (const RetornaDados::Condicao &c : condicao)
        termos << Termo{c.coluna, QStringLiteral("="), c.valor};
    return termos;
}

// Runs the query and reads its rows with `le`, through the statement cache of
// the operation when one is open: a run of the checks sums the same
// expressions quarter after quarter. A statement that fails is dropped from
// the cache and raised.
template <typename Le>
auto Executa(const QString &sql, const QVariantList &valores, Le le)
{
    RuntimeError::Error erro;
    {
        const StatementCache::Statement q(Banco::db(), sql);
        for (int i = 0; i < valores.size(); ++i)
            q->bind(i, valores[i]);
        if (q->select())
            return le(*q);
        erro = RuntimeError::fromSql(q->lastError());
    }
    StatementCache::forget(Banco::db(), sql);
    throw RuntimeError::Raised(erro);
}

// The sum of the expression over the rows where the condition holds (and the
// open declaration's, when asked), each value read to four decimals as every
// stored value is (Campo_Entrega::Le_Valor) and added exactly; a row whose
// expression is Null adds nothing, as an SQL Sum would. A damaged value (no
// number, or none an amount holds) leaves the sum unknown: FalhaCalculo
// names it, as a sum beyond an amount is refused.
Valor Soma(const QString &tabela, const QString &expressao, bool daDeclaracao, const QList<Termo> &condicao)
{
    const QSqlDatabase db = Banco::db();
    const QString nomeTabela = Tabela_Segura(db, tabela);
    QStringList parcelas, nomes;
    for (const QString &coluna : expressao.split(u'+')) {
        parcelas << Coluna_Da_Tabela(db, tabela, coluna);
        nomes << coluna.trimmed();
    }
    QVariantList valores;
    QString sql = QStringLiteral("SELECT %1, rowid FROM %2 WHERE 1 = 1").arg(parcelas.join(u','), nomeTabela);
    if (daDeclaracao) {
        sql += QStringLiteral(" AND In_Declaracao = ?");
        valores << User_Types_Public::Declaracao_Corrente.In_Declaracao;
    }
    sql += Monta_Condicao(db, tabela, condicao);
    for (const Termo &t : condicao)
        valores << t.valor;

    // A row of the table the verification named out of place may belong to
    // the rows the condition picks, or to none: the sum is unknown.
    Lugares_Incertos::Confere_Lugar_Vago(tabela);
    const int n = int(parcelas.size());
    return Executa(sql, valores, [n, &nomes, &tabela](PreparedStatement &q) {
        Valor total;
        while (q.next()) {
            Valor linha;
            bool nula = false;
            const qint64 rowid = q.value(n).toLongLong();
            for (int i = 0; i < n && !nula; ++i) {
                // A total the recalculation left as stored reads a damaged
                // value: the sum is unknown, as over the value itself.
                if (Celulas_Danificadas::Celula_Danificada(tabela, rowid, nomes[i]))
                    throw Campo_Entrega::Falha_Valor_Danificado(
                        QStringLiteral("O valor gravado em %1.%2 foi apontado pela verificação: a soma que o "
                                       "lê não foi feita.")
                            .arg(tabela, nomes[i]));
                const QVariant v = q.value(i);
                nula = v.isNull();
                linha += Campo_Entrega::Le_Valor(v).Quantia();
            }
            if (!nula)
                total += linha;
        }
        return total;
    });
}

bool E_Chave(const QString &coluna)
{
    for (const char *chave : {"In_Declaracao", "In_Seq_Estabelecimento", "In_Seq_Empresa"})
        if (coluna.trimmed().compare(QLatin1String(chave), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}

Valor Soma_Campo_Ficha(const QString &tabela, const QString &expressao,
                       const QList<RetornaDados::Condicao> &condicao)
{
    return Soma(tabela, expressao, true, Igualdades(condicao));
}

Valor Soma_Campo_Tabela(const QString &tabela, const QString &expressao,
                        const QList<RetornaDados::Condicao> &condicao)
{
    if (std::none_of(condicao.cbegin(), condicao.cend(), [](const auto &c) { return E_Chave(c.coluna); }))
        Recusa(RuntimeError::InvalidProcedureCall,
               QStringLiteral("Soma sobre %1 sem declaração, estabelecimento ou empresa na condição.").arg(tabela));
    return Soma(tabela, expressao, false, Igualdades(condicao));
}

bool Existe_Registro(int numero, const QList<Termo> &condicao)
{
    const QSqlDatabase db = Banco::db();
    const QString tabela = numero >= 0 && numero < int(VarPublica::Tabela_Ficha.size())
                               ? VarPublica::Tabela_Ficha[numero]
                               : QString();
    const QString nomeTabela = Tabela_Segura(db, tabela);
    QVariantList valores{User_Types_Public::Declaracao_Corrente.In_Declaracao};
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE In_Declaracao = ?").arg(nomeTabela)
                        + Monta_Condicao(db, tabela, condicao) + QStringLiteral(" LIMIT 1");
    for (const Termo &t : condicao)
        valores << t.valor;
    return Executa(sql, valores, [](PreparedStatement &q) { return q.next(); });
}

bool Existe_Registro_Pais(const QString &operador, const QString &ficha)
{
    if (operador != u"=" && operador != u"<>")
        Recusa(RuntimeError::InvalidProcedureCall, QStringLiteral("Comparação inválida: ") + operador);
    if (ficha != u"44" && ficha != u"45")
        Recusa(RuntimeError::InvalidProcedureCall, QStringLiteral("Ficha sem país: ") + ficha);
    const QSqlDatabase db = Banco::db();
    const QString tabela = VarPublica::Tabela_Ficha[ficha.toInt()];
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE In_Declaracao = ?").arg(Tabela_Segura(db, tabela));
    QVariantList valores{User_Types_Public::Declaracao_Corrente.In_Declaracao};
    if (ficha == u"44") {
        sql += QStringLiteral(" AND In_Ficha = ?");
        valores << ficha;
    }
    sql += QStringLiteral(" AND upper(trim(%1)) %2 ? LIMIT 1").arg(Coluna_Da_Tabela(db, tabela, QStringLiteral("No_Pais")), operador);
    valores << QStringLiteral("BRASIL");
    return Executa(sql, valores, [](PreparedStatement &q) { return q.next(); });
}

Consulta Monta_SQL_Ficha(const QString &tabela)
{
    const QSqlDatabase db = Banco::db();
    const QString nomeTabela = Schema::tabelaSegura(db, tabela);
    if (nomeTabela.isEmpty())
        return {};
    Consulta consulta;
    QStringList condicoes;
    for (const QString &coluna : Schema::colunas(db, tabela)) {
        if (coluna.compare(u"In_Declaracao", Qt::CaseInsensitive) == 0)
            consulta.valores << User_Types_Public::Declaracao_Corrente.In_Declaracao;
        else if (coluna.compare(u"In_Seq_Estabelecimento", Qt::CaseInsensitive) == 0)
            consulta.valores << User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento;
        else if (coluna.compare(u"In_Seq_Empresa", Qt::CaseInsensitive) == 0)
            consulta.valores << VarPublica::Seq_Empresa_Corrente;
        else
            continue;
        condicoes << Schema::colunaSegura(db, tabela, coluna) + QStringLiteral(" = ?");
    }
    consulta.sql = QStringLiteral("SELECT * FROM ") + nomeTabela;
    if (!condicoes.isEmpty())
        consulta.sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    return consulta;
}

}
