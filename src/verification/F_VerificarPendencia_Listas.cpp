// What the checks of the record lists share.
#include "verification/F_VerificarPendencia_Listas.h"

#include "foundation/Banco.h"
#include "foundation/Cadeia.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "verification/F_VerificarPendencia.h"
#include "verification/LimLegal.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace F_VerificarPendencia::Listas {

// Read through SQLite itself: the lists hold up to 999 rows each.
Linhas_Lista Linhas_Lista::Le(const QString &sql, const QVariantList &valores)
{
    PreparedStatement q(Banco::db(), sql);
    // Positions count from zero and follow the order of the placeholders in the SQL.
    for (int i = 0; i < valores.size(); ++i)
        q.bind(i, valores[i]);
    if (!q.select())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return De_Consulta(q);
}

// Copies every remaining row into memory, so later reads go by index and no longer need the query.
// Column names are stored in lower case, which makes lookups ignore case.
Linhas_Lista Linhas_Lista::De_Consulta(PreparedStatement &q)
{
    Linhas_Lista lista;
    const int colunas = q.columnCount();
    for (int i = 0; i < colunas; ++i)
        lista.posicao.insert(q.columnName(i).toLower(), i);
    while (q.next()) {
        QVariantList linha;
        linha.reserve(colunas);
        for (int i = 0; i < colunas; ++i)
            linha << q.value(i);
        lista.linhas << linha;
    }
    return lista;
}

// Expects a query already executed. Reading starts after its current row, so rows already stepped
// over are left out.
Linhas_Lista Linhas_Lista::De_Consulta(QSqlQuery &q)
{
    Linhas_Lista lista;
    const QSqlRecord registro = q.record();
    for (int i = 0; i < registro.count(); ++i)
        lista.posicao.insert(registro.fieldName(i).toLower(), i);
    while (q.next()) {
        QVariantList linha;
        linha.reserve(registro.count());
        for (int i = 0; i < registro.count(); ++i)
            linha << q.value(i);
        lista.linhas << linha;
    }
    return lista;
}

// Remembers each answer under the exact spelling asked for, including -1 for an absent column, so
// repeated reads of a field skip the lower-casing. The remembered indices hold only while the
// column positions stay as they were.
int Linhas_Lista::Indice(const QString &campo) const
{
    if (const auto pedido = pedidos.constFind(campo); pedido != pedidos.cend())
        return *pedido;
    const auto achada = posicao.constFind(campo.toLower());
    const int indice = achada == posicao.cend() ? -1 : *achada;
    pedidos.insert(campo, indice);
    return indice;
}

// For callers that need the column to exist: an absent one raises ItemNotFound, where Indice gives
// -1.
int Linhas_Lista::Coluna(const QString &campo) const
{
    const int indice = Indice(campo);
    if (indice < 0)
        throw RuntimeError::Raised(RuntimeError::Error{
            RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente na lista: ") + campo});
    return indice;
}

int Linhas_Lista::Coluna(const char *campo) const
{
    // This key only borrows the caller's characters, so a hit copies no text. The insertion below
    // makes its own copy, because the cache may outlive the caller's buffer. An unknown name
    // throws before it gets there.
    const QByteArray nome = QByteArray::fromRawData(campo, qsizetype(qstrlen(campo)));
    if (const auto pedido = pedidosLatin1.constFind(nome); pedido != pedidosLatin1.cend())
        return *pedido;
    const int indice = Coluna(QString::fromLatin1(campo));
    pedidosLatin1.insert(QByteArray(campo), indice);
    return indice;
}

// The key column is looked up only when the table has damaged cells, and is kept only if the
// primary key is a single column. Otherwise it stays empty, which makes Da_Tabela switch the
// per-cell check off.
Danificadas_Tabela::Danificadas_Tabela(const QString &tabela)
    : celulas(Celulas_Danificadas::Celulas_Da_Tabela(tabela))
{
    if (celulas.isEmpty())
        return;
    const QStringList chaves = Schema::chavesPrimarias(Banco::db(), tabela);
    if (chaves.size() == 1)
        chave = chaves.first();
}

// Call it after the rows are loaded, since it finds the key column among the query's columns. If
// the query does not select that column, no cell is checked.
void Linhas_Lista::Da_Tabela(const QString &tabela)
{
    danificadas = Danificadas_Tabela(tabela);
    colunaId = danificadas.Chave().isEmpty() ? -1 : Indice(danificadas.Chave());
    nomes.clear();
    if (colunaId < 0)
        return;
    // A name the query gives twice keeps its last column; the other has none.
    for (auto it = posicao.cbegin(); it != posicao.cend(); ++it) {
        // The names do not come in column order, so the list grows as needed: index 4 arriving
        // first makes it five long, with blanks filled in later.
        if (nomes.size() <= it.value())
            nomes.resize(it.value() + 1);
        nomes[it.value()] = it.key().toUpper();
    }
}

// Identifies the cell by its row's key value and its upper-cased column name.
void Linhas_Lista::Confere(int linha, int coluna) const
{
    if (colunaId >= 0 && coluna < nomes.size())
        danificadas.Confere(linhas[linha][colunaId].toLongLong(), nomes[coluna]);
}

// The damage check runs before the value is handed out. The row index is not checked here and must
// be below the number of rows.
QVariant Linhas_Lista::Campo(int linha, const char *campo) const
{
    const int coluna = Coluna(campo);
    Confere(linha, coluna);
    return linhas[linha][coluna];
}

QVariant Linhas_Lista::Campo(int linha, const QString &campo) const
{
    const int coluna = Coluna(campo);
    Confere(linha, coluna);
    return linhas[linha][coluna];
}

QString Linhas_Lista::Texto(int linha, const char *campo) const
{
    return Cadeia::Apara(Texto_Bruto(linha, campo));
}

QString Linhas_Lista::Texto_Bruto(int linha, const char *campo) const
{
    return Listas::Texto(Campo(linha, campo));
}

// Read as every stored value is (Campo_Entrega::Le_Valor). A damaged value
// (no number, or none an amount holds) is held inside the type, still far
// outside any range a check tests; never read as a figure of its own.
Valor Linhas_Lista::Numero(int linha, const char *campo) const
{
    return Le_Valor(Campo(linha, campo));
}

// Null or non-numeric text reads as 0.
int Linhas_Lista::Inteiro(int linha, const char *campo) const
{
    return Campo(linha, campo).toInt();
}

// An empty SQL text in the result means there is no query to run for this sheet.
Consulta_Lista Monta_Consulta(int numeroFicha, const QString &ficha, const QString &ordem)
{
    // Checked (and a missing table reported) first; the query takes the name itself.
    if (Tabela_Ficha_Segura(numeroFicha).isEmpty())
        return {};
    const LimLegal::Consulta base = LimLegal::Monta_SQL_Ficha(VarPublica::Tabela_Ficha[numeroFicha]);
    if (base.sql.isEmpty())
        return {};
    Consulta_Lista consulta{base.sql, base.valores};
    if (!ficha.isEmpty()) {
        // A base query with bound values is taken to have its WHERE already, so the sheet filter
        // joins it with AND. Its value goes last, matching the position of its placeholder.
        consulta.sql += base.valores.isEmpty() ? QStringLiteral(" WHERE In_Ficha = ?") : QStringLiteral(" AND In_Ficha = ?");
        consulta.valores << ficha;
    }
    // A sort order cannot be bound as a value, so it enters as SQL text and must come after the
    // filter.
    if (!ordem.isEmpty())
        consulta.sql += QStringLiteral(" ORDER BY ") + ordem;
    return consulta;
}

void Total_Faixa::Soma(Valor parcela)
{
    try {
        soma += parcela;
    } catch (const FalhaCalculo &) {
        // The overflow is remembered rather than passed on, so the caller can go on adding rows.
        // Nothing here clears the flag, and Fora_Faixa then answers true whatever is added later.
        estourou = true;
    }
}

// Only damage stops this; an overflow is reported by Fora_Faixa alone.
Valor Total_Faixa::Valor_Total() const
{
    if (danificada)
        throw Leu_Danificado{};
    return soma;
}

bool Total_Faixa::Fora_Faixa() const
{
    // Damage is tested before overflow, so a total with both throws instead of answering true.
    if (danificada)
        throw Leu_Danificado{};
    if (estourou)
        return true;
    // The range is tested on the total rounded to two decimals, and a total that cannot be rounded
    // counts as outside it.
    try {
        return !soma.arredondaMascara(u"0.00").naFaixaDeclaracao();
    } catch (const FalhaCalculo &) {
        return true;
    }
}

// Joins the first two characters of the sheet to the suffix: "05A" with "_01" gives "05_01".
QString Codigo(const QString &ficha, const char *sufixo)
{
    return ficha.left(2) + QString::fromLatin1(sufixo);
}

// For lists whose issues carry a line but no sequence, which is passed on as a null string.
void Registra_Linha(const QString &codigo, const QString &ficha, int linha)
{
    Registra_Pendencia(codigo, ficha, QString(), linha);
}

void Registra_Linha(const QString &codigo, const QString &ficha, const QString &sequencia, int linha)
{
    Registra_Pendencia(codigo, ficha, sequencia, linha);
}

void Registra_Ficha(const QString &codigo, const QString &ficha)
{
    Registra_Pendencia(codigo, ficha);
}

}
