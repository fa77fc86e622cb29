/*
 * Builds and runs SQL on tables whose names are checked against the schema. Tabela reads a table's
 * description; Coluna, Copia and Insere take it and put its quoted names into the SQL text, while
 * values go through placeholders. A failed statement ends in Levanta, so callers get an exception
 * and no return code. Copia and Insere open no transaction of their own: undoing rows already
 * written is up to the caller's.
 */
#include "Linhas_Tabela.h"

#include "foundation/Banco.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"

#include <QSqlError>
#include <QSqlRecord>

namespace Linhas_Tabela {

void Levanta(const QSqlError &erro)
{
    throw RuntimeError::Raised(RuntimeError::fromSql(erro));
}

void Levanta(long numero, const QString &descricao)
{
    throw RuntimeError::Raised(RuntimeError::Error{numero, descricao});
}

QSqlQuery Executa(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(Banco::db());
    if (!q.prepare(sql))
        Levanta(q.lastError());
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        Levanta(q.lastError());
    return q;
}

tpTabela Tabela(const QString &nome)
{
    tpTabela tabela;
    tabela.nome = nome.trimmed();
    tabela.sql = Schema::tabelaSegura(Banco::db(), tabela.nome);
    if (tabela.sql.isEmpty())
        Levanta(RuntimeError::TableNotFound,
                QStringLiteral("A tabela \"%1\" não existe no banco de dados.").arg(tabela.nome));
    QSqlQuery q = Executa(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"), {tabela.nome});
    int chaves = 0;
    QString inteira;
    while (q.next()) {
        tabela.colunas << q.value(0).toString();
        tabela.numeros << Schema::numero(q.value(1).toString());
        // pk is 0 outside the primary key and 1, 2 and so on within it, so chaves counts the key's
        // columns. A two-column key gives 2, and numeroProprio stays empty even if one of them is
        // INTEGER.
        if (q.value(2).toInt() > 0) {
            ++chaves;
            if (q.value(1).toString().compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0)
                inteira = q.value(0).toString();
        }
    }
    // Only a single INTEGER key is the row's own number.
    if (chaves == 1)
        tabela.numeroProprio = inteira;
    return tabela;
}

QString Coluna(const tpTabela &tabela, const QString &coluna)
{
    if (!tabela.tem(coluna))
        Levanta(RuntimeError::ItemNotFound,
                QStringLiteral("A tabela \"%1\" não tem o campo %2.").arg(tabela.nome, coluna));
    return u'"' + coluna + u'"';
}

namespace {

// The value of a column among the fixed ones, found without regard to case.
const QVariant *Fixo(const QHash<QString, QVariant> &fixos, const QString &coluna)
{
    // Scanned entry by entry because a QHash lookup would distinguish case.
    for (auto i = fixos.cbegin(); i != fixos.cend(); ++i)
        if (i.key().compare(coluna, Qt::CaseInsensitive) == 0)
            return &i.value();
    return nullptr;
}

}

QList<tpCopia> Copia(const tpTabela &tabela, const QString &condicao, const QVariantList &valores,
                     const QHash<QString, QVariant> &fixos, const QString &ordem)
{
    // Called only for its check: a wrong fixed column is raised before a row is read or written.
    for (auto i = fixos.cbegin(); i != fixos.cend(); ++i)
        Coluna(tabela, i.key());

    QList<QSqlRecord> linhas;
    {
        // A copy may itself meet the condition, so reading has to end before inserting begins; the
        // block also destroys the query by then.
        QSqlQuery q = Executa(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                                  .arg(tabela.sql, condicao, ordem.isEmpty() ? QStringLiteral("rowid") : ordem),
                              valores);
        while (q.next())
            linhas << q.record();
    }
    if (linhas.isEmpty())
        return {};

    QStringList colunas, marcas;
    for (const QString &coluna : tabela.colunas) {
        if (coluna.compare(tabela.numeroProprio, Qt::CaseInsensitive) == 0)
            continue;
        colunas << u'"' + coluna + u'"';
        marcas << QStringLiteral("?");
    }
    QSqlQuery insere(Banco::db());
    if (!insere.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabela.sql, colunas.join(u','), marcas.join(u','))))
        Levanta(insere.lastError());

    QList<tpCopia> copias;
    for (const QSqlRecord &linha : linhas) {
        // This loop skips the same column as the one that built the placeholders, which keeps i in
        // step with them: for columns A, own number, B, A binds at 0 and B at 1.
        int i = 0;
        for (const QString &coluna : tabela.colunas) {
            if (coluna.compare(tabela.numeroProprio, Qt::CaseInsensitive) == 0)
                continue;
            const QVariant *fixo = Fixo(fixos, coluna);
            insere.bindValue(i++, fixo ? *fixo : linha.value(coluna));
        }
        if (!insere.exec())
            Levanta(insere.lastError());
        tpCopia copia;
        if (!tabela.numeroProprio.isEmpty()) {
            copia.antigo = linha.value(tabela.numeroProprio).toLongLong();
            copia.novo = insere.lastInsertId().toLongLong();
        }
        copias << copia;
    }
    return copias;
}

qint64 Insere(const tpTabela &tabela, const QList<std::pair<QString, QVariant>> &valores)
{
    QStringList colunas, marcas;
    QVariantList dados;
    for (const auto &[coluna, valor] : valores) {
        colunas << Coluna(tabela, coluna);
        marcas << QStringLiteral("?");
        dados << valor;
    }
    QSqlQuery q = Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela.sql, colunas.join(u','), marcas.join(u',')),
                          dados);
    // The last insert id is the rowid, which is the row's own number only where the table has an
    // INTEGER primary key.
    return tabela.numeroProprio.isEmpty() ? 0 : q.lastInsertId().toLongLong();
}

}
