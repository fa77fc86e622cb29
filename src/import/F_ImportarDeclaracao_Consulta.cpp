#include "F_ImportarDeclaracao_Consulta.h"

#include "F_ImportarDeclaracao.h"

#include "delivery/F_ImportarDeclaracao_Estado.h"
#include "F_ImportarDeclaracao_Linha.h"
#include "foundation/Banco.h"
#include "foundation/RetornaDados.h"
#include "foundation/VarPublica.h"
#include "platform/Schema.h"
#include "platform/StatementCache.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>

#include <memory>
#include <optional>

namespace F_ImportarDeclaracao {

namespace {

QHash<QString, std::shared_ptr<QSqlQuery>> Preparadas;
// The run's statements and table descriptions, from its start to its end,
// and the connection they were opened on: every statement of every record
// asks for it, and the run does not change it.
std::unique_ptr<StatementCache> Comandos_Execucao;
std::unique_ptr<Schema::Cache> Esquema_Execucao;
QSqlDatabase Conexao_Execucao;

// Binds and runs the statement (during a run, the run's own); on a failure
// it is dropped from the run and the handler asked: true to run it again.
// The values go to SQLite as they are bound, without a copy each; a
// statement whose parameters they do not match is bound through bind(),
// whose run reports the mismatch.
template <typename Corre>
bool Repete_Direto(const QString &sql, const QVariantList &valores,
                   const std::function<int(const RuntimeError::Error &)> &trata, Corre corre)
{
    for (;;) {
        RuntimeError::Error erro;
        {
            const StatementCache::Statement q(Conexao_Dos_Comandos(), sql);
            bool ligados = !valores.isEmpty();
            for (int i = 0; ligados && i < valores.size(); ++i)
                ligados = q->bindValue(i, valores[i]);
            if (ligados && q->parameterCount() != valores.size())
                ligados = false;
            if (!ligados)
                for (int i = 0; i < valores.size(); ++i)
                    q->bind(i, valores[i]);
            if (corre(*q, ligados))
                return true;
            erro = RuntimeError::fromSql(q->lastError());
        }
        StatementCache::forget(Banco::db(), sql);
        if (trata(erro) != 1)
            return false;
    }
}

// The names the loaders looked up in the code tables during one run: they do
// not change while a file is read, and every row of a list asks them again.
// A lookup that failed is not kept. The value's type is part of the key: a
// number and a text of the same digits need not find the same row, and a
// null finds none.
struct tpNomeLido
{
    QString tabela;
    QString coluna;
    QString campo;
    int tipo;
    bool nulo;
    QString valor;
    bool operator==(const tpNomeLido &) const = default;
};
size_t qHash(const tpNomeLido &k, size_t semente = 0)
{
    return qHashMulti(semente, k.tabela, k.coluna, k.campo, k.tipo, k.nulo, k.valor);
}
QHash<tpNomeLido, QString> Nomes_Lidos;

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

void Abre_Consultas()
{
    if (!Comandos_Execucao) {
        Conexao_Execucao = Banco::db();
        Comandos_Execucao = std::make_unique<StatementCache>(Conexao_Execucao);
    }
    if (!Esquema_Execucao)
        Esquema_Execucao = std::make_unique<Schema::Cache>(Banco::db());
}

QSqlDatabase Conexao_Dos_Comandos()
{
    return Em_Importacao && Comandos_Execucao ? Conexao_Execucao : Banco::db();
}

void Esquece_Consultas()
{
    Preparadas.clear();
    Comandos_Execucao.reset();
    Conexao_Execucao = QSqlDatabase();
    Esquema_Execucao.reset();
    Nomes_Lidos.clear();
}

bool Executa_Repetindo(const QString &sql, const QVariantList &valores, const std::function<void(QSqlQuery &)> &le,
                       const std::function<int(const RuntimeError::Error &)> &trata)
{
    // Any statement of these (a declaration deleted with its keys among
    // them) finds the key table as the keys stored so far make it.
    Grava_Chaves_Guardadas();
    for (;;) {
        std::optional<QSqlQuery> avulsa;
        if (!Em_Importacao) {
            avulsa.emplace(Banco::db());
            avulsa->prepare(sql);
        }
        QSqlQuery &q = avulsa ? *avulsa : Preparada(sql);
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, valores[i]);
        if (q.exec()) {
            if (le)
                le(q);
            q.finish();
            return true;
        }
        const RuntimeError::Error erro = RuntimeError::fromSql(q.lastError());
        if (!avulsa)
            Esquece_Preparada(sql);
        if (trata(erro) != 1)
            return false;
    }
}

bool Executa_Direto(const QString &sql, const QVariantList &valores,
                    const std::function<int(const RuntimeError::Error &)> &trata, qint64 *rowid)
{
    return Repete_Direto(sql, valores, trata, [rowid](PreparedStatement &q, bool ligados) {
        if (!(ligados ? q.execBound() : q.exec()))
            return false;
        if (rowid)
            *rowid = q.lastInsertId();
        return true;
    });
}

bool Consulta_Direta(const QString &sql, const QVariantList &valores, const std::function<void(PreparedStatement &)> &le,
                     const std::function<int(const RuntimeError::Error &)> &trata)
{
    return Repete_Direto(sql, valores, trata, [&le](PreparedStatement &q, bool ligados) {
        if (!(ligados ? q.selectBound() : q.select()))
            return false;
        le(q);
        q.reset();
        return true;
    });
}

bool Executa_Ligando(const QString &sql, const std::function<bool(PreparedStatement &)> &liga,
                     const std::function<int(const RuntimeError::Error &)> &trata)
{
    for (;;) {
        RuntimeError::Error erro;
        {
            const StatementCache::Statement q(Conexao_Dos_Comandos(), sql);
            if (liga(*q) && q->execBound())
                return true;
            erro = RuntimeError::fromSql(q->lastError());
        }
        StatementCache::forget(Banco::db(), sql);
        if (trata(erro) != 1)
            return false;
    }
}

bool Executa_Importacao(const QString &sql, const QVariantList &valores, QSqlQuery *resultado)
{
    // Only a statement on the key table, or on the declarations (whose
    // deletion takes their keys), can find the keys held back missing.
    static const QRegularExpression chaves(QStringLiteral("\\b(Chaves_TXT|DECLARACAO)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (sql.contains(chaves))
        Grava_Chaves_Guardadas();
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
    // The run's statement: the checks of a list ask for every record.
    qint64 total = 0;
    if (!Consulta_Direta(sql, valores, [&total](PreparedStatement &q) { total = q.next() ? q.value(0).toLongLong() : 0; },
                         Trata_Falha))
        return -1;
    return total;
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

int Ficha_Com_Prefixo(QStringView prefixo)
{
    // Asked three times for every record, over every enabled sheet: an entry
    // whose first or second character differs (most share the first with
    // their neighbours) is passed over without the comparison's call.
    // The prefix's characters are held apart, so that an entry costs a few
    // loads and comparisons.
    const auto &fichas = VarPublica::Fichas_Declaracao;
    if (prefixo.isEmpty())
        return fichas[0][1].isEmpty() ? -1 : 0;
    const qsizetype n = prefixo.size();
    const char16_t primeiro = prefixo[0].unicode();
    const char16_t segundo = n > 1 ? prefixo[1].unicode() : u'\0';
    for (auto entrada = fichas.cbegin(); entrada != fichas.cend(); ++entrada) {
        const QString &codigo = (*entrada)[1];
        const qsizetype tamanho = codigo.size();
        if (tamanho == 0)
            break;
        if (codigo.front().unicode() != primeiro || (n > 1 && (tamanho < 2 || codigo[1].unicode() != segundo)))
            continue;
        if (QStringView(codigo).startsWith(prefixo))
            return int(entrada - fichas.cbegin());
    }
    return -1;
}

QString Consulta_Codigo(const QString &tabela, const QString &coluna, const QVariant &valor, const QString &campo)
{
    const bool nulo = valor.isNull();
    tpNomeLido chave{tabela, coluna, campo, valor.typeId(), nulo, nulo ? QString() : valor.toString()};
    if (const auto it = Nomes_Lidos.constFind(chave); it != Nomes_Lidos.constEnd())
        return *it;
    for (;;) {
        try {
            const QString nome = RetornaDados::Obtem_Valor_Consulta({{coluna, valor}}, campo, tabela);
            if (Em_Importacao)
                Nomes_Lidos.insert(std::move(chave), nome);
            return nome;
        } catch (const RuntimeError::Raised &falha) {
            if (Trata_Falha(falha.error) != 1)
                return QString();
        }
    }
}

}
