/*
 * Prepares the database the sheet build's tests run on and uses temporary triggers to observe or
 * break the writes made to it. The SQL here goes through one helper that binds the values and
 * reports failure through a flag. Log triggers write to LOG_GRAVACAO, which is read back as a
 * condensed list, while failure triggers are remembered by name so that they can be dropped again.
 * The triggers belong to the connection, so the database must be open first, and they act only on
 * inserts made through that connection.
 */
#include "Montagem_Teste.h"

#include "Dicionario_Teste.h"
#include "Ficha_Teste.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

namespace Montagem_Teste {

namespace {

// Names of the failure triggers in force. The list's size numbers the next one (falha_0, falha_1),
// so a name is added only once its trigger exists.
QStringList falhas;

QSqlQuery Executa(const QString &sql, const QVariantList &valores, bool *ok)
{
    QSqlQuery q(Banco::db());
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    *ok = q.exec();
    if (!*ok)
        qWarning() << sql << q.lastError().text();
    return q;
}

}

QString Pasta_Fixture()
{
    return Dicionario_Teste::Pasta_Fixture() + QStringLiteral("/montagem");
}

bool Abre(const QString &pasta, QString *erro)
{
    return Ficha_Teste::Abre_Banco(pasta, Pasta_Fixture(), erro);
}

void Declaracao(const QStringList &fichas)
{
    Ficha_Teste::Declaracao_Padrao();
    // Emptied first, so that a shorter list leaves no code of an earlier one behind.
    VarPublica::Fichas_Declaracao = {};
    for (int i = 0; i < fichas.size(); ++i)
        VarPublica::Fichas_Declaracao[i][1] = fichas[i];
}

QList<QVariantList> Linhas(const QString &sql, const QVariantList &valores)
{
    bool ok = false;
    QSqlQuery q = Executa(sql, valores, &ok);
    QList<QVariantList> linhas;
    // A failed statement gives an empty list, the same as a query without rows; only the warning
    // tells them apart.
    while (ok && q.next()) {
        QVariantList linha;
        for (int i = 0; i < q.record().count(); ++i)
            linha << q.value(i);
        linhas << linha;
    }
    return linhas;
}

QVariant Valor(const QString &sql, const QVariantList &valores)
{
    const QList<QVariantList> linhas = Linhas(sql, valores);
    return linhas.isEmpty() || linhas.first().isEmpty() ? QVariant() : linhas.first().first();
}

bool Registra_Gravacoes(const QStringList &tabelas)
{
    bool ok = false;
    Executa(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS LOG_GRAVACAO (n INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "registro TEXT)"),
            {}, &ok);
    if (!ok)
        return false;
    for (const QString &tabela : tabelas) {
        QString chave = QStringLiteral("''");
        if (tabela == u"IPI_CREDITOS_DEBITOS")
            chave = QStringLiteral("' ' || NEW.In_Ficha || '/' || NEW.In_Seq_Estabelecimento");
        else if (tabela == u"LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO")
            chave = QStringLiteral("' ' || NEW.In_Seq_Empresa");
        // A temporary trigger may watch a table of main and write to a temporary one. IF NOT
        // EXISTS lets a test register the same table twice without logging its rows twice.
        Executa(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS log_%1 AFTER INSERT ON main.%1 BEGIN "
                               "INSERT INTO LOG_GRAVACAO (registro) VALUES ('%1' || %2); END")
                    .arg(tabela, chave),
                {}, &ok);
        if (!ok)
            return false;
    }
    return true;
}

QStringList Gravacoes()
{
    QStringList gravacoes;
    for (const QVariantList &l : Linhas(QStringLiteral("SELECT registro FROM LOG_GRAVACAO ORDER BY n"))) {
        const QString registro = l.first().toString();
        // Only neighbours are compared: A, A, B, A is listed as A, B, A, and two saves in a row
        // with the same keys count as one.
        if (gravacoes.isEmpty() || gravacoes.last() != registro)
            gravacoes << registro;
    }
    return gravacoes;
}

void Limpa_Gravacoes()
{
    bool ok = false;
    Executa(QStringLiteral("DELETE FROM LOG_GRAVACAO"), {}, &ok);
}

bool Falha_Insercao(const QString &tabela, const QString &condicao)
{
    bool ok = false;
    const QString nome = QStringLiteral("falha_%1").arg(falhas.size());
    // RAISE(ABORT) undoes the failing statement alone and leaves an open transaction to the
    // caller. The condition is pasted in as SQL text.
    Executa(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE INSERT ON main.%2 WHEN %3 BEGIN "
                           "SELECT RAISE(ABORT, 'falha forçada em %2'); END")
                .arg(nome, tabela, condicao),
            {}, &ok);
    if (ok)
        falhas << nome;
    return ok;
}

void Remove_Falhas()
{
    bool ok = false;
    for (const QString &nome : falhas)
        Executa(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nome), {}, &ok);
    falhas.clear();
}

}
