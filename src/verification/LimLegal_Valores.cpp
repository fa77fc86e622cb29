// The rows of the sheets, read once per run, and the values the checks take from them.
#include "verification/LimLegal.h"
#include "verification/LimLegal_Interno.h"

#include "foundation/Banco.h"
#include "foundation/Leitura_Lugar.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PreparedStatement.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/StatementCache.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Celulas_Danificadas.h"
#include "sheets/model/Lugares_Incertos.h"

#include <QSqlError>

namespace LimLegal {

namespace {

qint64 Chave(int periodo, int coluna)
{
    return (qint64(periodo) << 32) | quint32(coluna);
}

// Where the stored value of the current sheet's transports stands: the sheet
// whose TRANSPORTE rows are loaded, empty when none is (a new run).
QString Ficha_Transportes;

// Compares a stored value with a condition's value: as numbers when both are,
// else as text.
bool Igual(const QVariant &armazenado, const QVariant &procurado)
{
    bool n1 = false, n2 = false;
    const double a = armazenado.toString().toDouble(&n1);
    const double b = procurado.toString().toDouble(&n2);
    if (n1 && n2)
        return a == b;
    return armazenado.toString().trimmed() == procurado.toString().trimmed();
}

}

namespace {

bool E_Chave_Da_Ficha(const QString &coluna)
{
    for (const char *chave : {"In_Declaracao", "In_Seq_Estabelecimento", "In_Seq_Empresa"})
        if (coluna.compare(QLatin1String(chave), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Monta_SQL_Ficha's query of a table whose one key column is In_Declaracao,
// as most sheet tables are, made without describing the table first; empty
// for a table the schema lacks or without that column. The columns the query
// gives (every column of the table) show whether it is one of them.
QString Consulta_Da_Declaracao(const QSqlDatabase &db, const QString &tabela)
{
    const QString nome = Schema::tabelaSegura(db, tabela);
    if (nome.isEmpty() || !Schema::colunaExiste(db, tabela, QStringLiteral("In_Declaracao")))
        return QString();
    return QStringLiteral("SELECT *, rowid FROM %1 WHERE In_Declaracao = ? ORDER BY rowid").arg(nome);
}

// What a query's columns tell of a table's rows.
struct Leiaute_Registros
{
    quint64 compilacao = 0;
    QStringList colunas;                       // the query's own: the table's, in its order
    QHash<QString, int> posicao;               // lower-case name -> column
    int chaves = 0;                            // key columns among them
    bool mensal = false;
    int colPeriodo = -1;
    int colColuna = -1;
};

Leiaute_Registros Leiaute_De(const PreparedStatement &q)
{
    Leiaute_Registros l;
    l.compilacao = q.compilation();
    for (int i = 0; i < q.columnCount(); ++i) {
        l.colunas << q.columnName(i);
        l.chaves += E_Chave_Da_Ficha(l.colunas.constLast());
        l.posicao.insert(l.colunas.constLast().toLower(), i);
    }
    // The period column is the first of In_Trimestre and In_Mes the table has.
    const int trimestre = l.posicao.value(QStringLiteral("in_trimestre"), -1);
    const int mes = l.posicao.value(QStringLiteral("in_mes"), -1);
    l.mensal = mes >= 0 && (trimestre < 0 || mes < trimestre);
    l.colPeriodo = l.mensal ? mes : trimestre;
    l.colColuna = l.posicao.value(QStringLiteral("in_coluna"), -1);
    return l;
}

// The columns of the sheet tables' kept queries, by query: the checks read
// the same tables at every run, and the columns change only when the
// statement is compiled again.
QHash<QString, Leiaute_Registros> Leiautes_Fichas;

const Leiaute_Registros &Leiaute_Guardado(const QString &sql, const PreparedStatement &q)
{
    Leiaute_Registros &l = Leiautes_Fichas[sql];
    if (l.compilacao != q.compilation() || l.compilacao == 0)
        l = Leiaute_De(q);
    return l;
}

}

void Registros_Ficha::Le_Linhas(PreparedStatement &q, int colPeriodo, int colColuna)
{
    const int campos = q.columnCount();
    while (q.next()) {
        QVariantList linha;
        linha.reserve(campos);
        for (int i = 0; i < campos; ++i)
            linha << q.value(i);
        const int indice = int(linhas.size());
        linhas << linha;
        if (colPeriodo < 0)
            continue;
        // A row out of place (Leitura_Lugar) has no period nor value column a
        // check asks for: the check of stored values named it.
        const std::optional<int> periodo = Leitura_Lugar::Le(
            linha[colPeriodo], 1, mensal ? Leitura_Lugar::Ultimo_Mes : Leitura_Lugar::Ultimo_Trimestre);
        const std::optional<int> coluna = colColuna >= 0 ? Leitura_Lugar::Le(linha[colColuna], 1, 3) : 0;
        if (!periodo || !coluna)
            continue;
        if (!primeira.contains(Chave(*periodo, *coluna)))
            primeira.insert(Chave(*periodo, *coluna), indice);
        if (!primeiraDoPeriodo.contains(*periodo))
            primeiraDoPeriodo.insert(*periodo, indice);
    }
}

Registros_Ficha Registros_Ficha::Le(const QString &tabela)
{
    Registros_Ficha rs;
    const QSqlDatabase db = Banco::db();
    const auto le = [&rs, &tabela](PreparedStatement &q, const Leiaute_Registros &l) {
        rs.tabela = tabela;
        rs.colunas = l.colunas;
        rs.posicao = l.posicao;
        rs.mensal = l.mensal;
        rs.Le_Linhas(q, l.colPeriodo, l.colColuna);
    };
    // Read through SQLite itself: a sheet table has up to a hundred columns,
    // which QSqlQuery describes field by field before the first row. The
    // query of such a table is kept on the connection: compiling it costs
    // more than its rows.
    if (const QString sql = Consulta_Da_Declaracao(db, tabela); !sql.isEmpty()) {
        QSqlError falha;
        {
            const StatementCache::Statement q(db, sql, StatementCache::Keep::Connection);
            q->bind(0, User_Types_Public::Declaracao_Corrente.In_Declaracao);
            if (!q->select()) {
                falha = q->lastError();
            } else if (const Leiaute_Registros &l = Leiaute_Guardado(sql, *q); l.chaves == 1) {
                le(*q, l);
                return rs;
            }
        }
        if (falha.isValid()) {
            StatementCache::forget(db, sql);
            throw RuntimeError::Raised(RuntimeError::fromSql(falha));
        }
    }
    const Consulta consulta = Monta_SQL_Ficha(tabela);
    if (consulta.sql.isEmpty())
        return rs;
    // Every row ends with its rowid, as above.
    const QString todas = QStringLiteral("SELECT * FROM ");
    if (!consulta.sql.startsWith(todas))
        throw RuntimeError::Raised(RuntimeError::Error{
            RuntimeError::InvalidProcedureCall, QStringLiteral("Consulta da ficha sem suas colunas: ") + tabela});
    PreparedStatement q(db, QStringLiteral("SELECT *, rowid FROM ") + consulta.sql.mid(todas.size())
                                + QStringLiteral(" ORDER BY rowid"));
    for (int i = 0; i < consulta.valores.size(); ++i)
        q.bind(i, consulta.valores[i]);
    if (!q.select())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    le(q, Leiaute_De(q));
    return rs;
}

bool Registros_Ficha::Tem_Periodo(int periodo) const
{
    return primeiraDoPeriodo.contains(periodo);
}

int Registros_Ficha::Procura(int periodo, int coluna) const
{
    return primeira.value(Chave(periodo, coluna), -1);
}

int Registros_Ficha::Coluna_Campo(const QString &campo) const
{
    const int i = posicao.value(campo.trimmed().toLower(), -1);
    if (i < 0)
        throw RuntimeError::Raised(RuntimeError::Error{
            RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: %1.%2").arg(tabela, campo.trimmed())});
    return i;
}

int Registros_Ficha::Coluna_Linha(int linha) const
{
    if (const auto achada = colunasLinhas.constFind(linha); achada != colunasLinhas.cend())
        return *achada;
    const int coluna = Coluna_Campo(QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0')));
    colunasLinhas.insert(linha, coluna);
    return coluna;
}

QVariant Registros_Ficha::Campo(int linha, const QString &campo) const
{
    return linhas[linha][Coluna_Campo(campo)];
}

bool Posiciona_Trimestre(const Registros_Ficha &rs)
{
    return !rs.Mensal() && rs.Tem_Periodo(Trimestre_Atual);
}

bool Posiciona_Mes(const Registros_Ficha &rs)
{
    return rs.Mensal() && rs.Tem_Periodo(Mes_Atual);
}

Valor Quantia_Armazenada(const QVariant &v)
{
    return Campo_Entrega::Le_Valor(v).Quantia();
}

Valor Valor_Linha(const Registros_Ficha &rs, int linha, int coluna, std::optional<int> trimestre)
{
    if (rs.Tabela().isEmpty())
        return Valor();
    const int campo = rs.Coluna_Linha(linha);
    const int periodo = rs.Mensal() ? Mes_Atual : trimestre.value_or(Trimestre_Atual);
    const int i = rs.Procura(periodo, coluna);
    if (i < 0) {
        Lugares_Incertos::Confere_Lugar_Vago(rs.Tabela());
        return Valor();
    }
    // A total the recalculation left as stored reads a damaged value: the
    // check that reads it is skipped as the value's own would be.
    if (Celulas_Danificadas::Celula_Danificada(rs.Tabela(), rs.Rowid(i), rs.Nome_Coluna(campo)))
        throw Campo_Entrega::Falha_Valor_Danificado(
            QStringLiteral("O valor gravado em %1.%2 foi apontado pela verificação: a verificação que o lê não "
                           "foi feita.")
                .arg(rs.Tabela(), rs.Nome_Coluna(campo)));
    return Quantia_Armazenada(rs.Campo(i, campo));
}

QVariant Valor_Campo(const Registros_Ficha &rs, const QString &campo, int coluna,
                     const QList<RetornaDados::Condicao> &condicao)
{
    if (rs.Tabela().isEmpty())
        return QString();
    const int c = rs.Coluna_Campo(campo);
    QList<int> colunasCondicao;
    for (const RetornaDados::Condicao &termo : condicao)
        colunasCondicao << rs.Coluna_Campo(termo.coluna);
    const int periodo = rs.Mensal() ? Mes_Atual : Trimestre_Atual;
    const int colPeriodo = rs.Coluna_Campo(rs.Mensal() ? QStringLiteral("In_Mes") : QStringLiteral("In_Trimestre"));
    const int colColuna = rs.Coluna_Campo(QStringLiteral("In_Coluna"));
    const int primeira = rs.Procura(periodo, coluna);
    for (int i = primeira; i >= 0 && i < rs.Quantidade(); ++i) {
        if (!Leitura_Lugar::Le(rs.Campo(i, colPeriodo), periodo, periodo)
            || !Leitura_Lugar::Le(rs.Campo(i, colColuna), coluna, coluna))
            continue;
        bool atende = true;
        for (int t = 0; t < condicao.size() && atende; ++t)
            atende = Igual(rs.Campo(i, colunasCondicao[t]), condicao[t].valor);
        if (atende)
            return rs.Campo(i, c);
    }
    if (primeira < 0)
        Lugares_Incertos::Confere_Lugar_Vago(rs.Tabela());
    return QString();
}

Valor Valor_Transportado(int linha, int coluna, int periodo)
{
    // Nothing changes the stored transports while the checks run: a sheet's
    // are loaded once, when a check first asks for them.
    if (Ficha_Transportes != Ficha_Atual || Ficha_Atual.isEmpty()) {
        User_Types_Public::Carrega_Valores_Transportados(Ficha_Atual);
        Ficha_Transportes = Ficha_Atual;
    }
    // A damaged stored value stops the check that reads it, as any other does.
    return User_Types_Public::Le_Valor_Transportado(Ficha_Atual, linha, periodo, coluna).Quantia();
}

bool Ficha_Tem_Valor(int numero, int linhas)
{
    const QString tabela = numero >= 0 && numero < int(VarPublica::Tabela_Ficha.size())
                               ? VarPublica::Tabela_Ficha[numero]
                               : QString();
    const Registros_Ficha rs = Registros_Ficha::Le(tabela);
    if (rs.Tabela().isEmpty())
        throw RuntimeError::Raised(
            RuntimeError::Error{RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente: ") + tabela});
    for (int n = 1; n <= linhas; ++n)
        if (Valor_Linha(rs, n, 1, 4) != Valor())
            return true;
    return false;
}

// A new run reads the transports again: the recalculation before it rewrote them.
void Esquece_Transportes()
{
    Ficha_Transportes.clear();
}

}
