#include "F_ImportarDeclaracao_Linha.h"
#include "F_ImportarDeclaracao_Consulta.h"
#include "delivery/F_ImportarDeclaracao_Estado.h"
#include "delivery/F_ImportarDeclaracao_Leiaute.h"

#include "foundation/Banco.h"
#include "platform/Schema.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace F_ImportarDeclaracao {

namespace {

RuntimeError::Error Nome_Inexistente(const QString &tabela, const QString &coluna = QString())
{
    if (coluna.isEmpty())
        return {RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente no banco de dados: ") + tabela};
    return {RuntimeError::ItemNotFound, QStringLiteral("Campo inexistente na tabela %1: %2").arg(tabela, coluna)};
}

// What the schema says of a table, read once per run: the readers open and
// save rows of the same few tables for every record, and asking the database
// each time costs more than the row itself. Outside a run nothing is kept.
// The empty row, the quoted column names and the text that updates a stored
// row are made here once as well: a record's row is made, named and saved
// again for every record.
struct tpEsquema
{
    QString segura;         // the quoted name; empty when not in the schema
    QStringList colunas;
    QStringList tipos;
    QStringList chaves;
    QStringList colunas_seguras;
    tpRegistro vazia;       // every column, every value Null
    QString atualiza;       // UPDATE of every column of the row at a rowid
    // The column that is the row's own place (an integer key, the rowid under
    // another name), and the UPDATE of every other column. Writing the key
    // again, unchanged, would have SQLite look for the rows of every table
    // that refers to it (the declaration's row has dozens of them).
    int chave_rowid = -1;
    QString atualiza_sem_chave;
};
QHash<QString, tpEsquema> Esquemas;
// The INSERT of a row of a table in the schema's column order, by which of its
// values are null (a byte per column, 1 for a null): the rows of a list share
// a few such patterns, and its text is made once for each during a run.
QHash<QString, QHash<QByteArray, QString>> Insercoes;

// Outside a run the answer is read again each time: a copy is kept by the
// caller, not a reference, when it asks again before it is done.
const tpEsquema &Esquema(const QString &tabela)
{
    if (!Em_Importacao)
        Esquemas.clear();
    auto it = Esquemas.find(tabela);
    if (it == Esquemas.end()) {
        tpEsquema e;
        e.segura = Schema::tabelaSegura(Banco::db(), tabela);
        if (!e.segura.isEmpty()) {
            e.colunas = Schema::colunas(Banco::db(), tabela);
            e.tipos = Schema::tipos(Banco::db(), tabela);
            e.chaves = Schema::chavesPrimarias(Banco::db(), tabela);
            QStringList atribuicoes;
            for (const QString &coluna : std::as_const(e.colunas)) {
                e.colunas_seguras << u'"' + coluna + u'"';
                atribuicoes << e.colunas_seguras.last() + QStringLiteral(" = ?");
            }
            e.vazia = tpRegistro(e.colunas);
            e.atualiza = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(e.segura, atribuicoes.join(u", "));
            const int chave = e.chaves.size() == 1 ? int(e.colunas.indexOf(e.chaves.first())) : -1;
            if (chave >= 0 && e.tipos.value(chave).compare(u"INTEGER", Qt::CaseInsensitive) == 0
                && e.colunas.size() > 1) {
                e.chave_rowid = chave;
                atribuicoes.removeAt(chave);
                e.atualiza_sem_chave =
                    QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(e.segura, atribuicoes.join(u", "));
            }
        }
        it = Esquemas.insert(tabela, e);
    }
    return *it;
}

QString Coluna_Segura(const QString &tabela, const QString &coluna)
{
    return Esquema(tabela).colunas.contains(coluna, Qt::CaseInsensitive) ? u'"' + coluna + u'"' : QString();
}

// The quoted names of the row's columns; empty when one is not in the schema.
// A row made by Linha_Nova holds the schema's columns in the schema's order,
// whose quoted names are kept (asking the record for its names costs an
// allocation a name).
QStringList Colunas_Seguras(const tpLinha &linha)
{
    const tpEsquema &esquema = Esquema(linha.tabela);
    const int n = linha.registro.count();
    if (n == esquema.colunas.size() && linha.registro.colunas() == esquema.colunas)
        return esquema.colunas_seguras;
    QStringList nomes;
    for (int i = 0; i < n; ++i) {
        const QString nome = Coluna_Segura(linha.tabela, linha.registro.fieldName(i));
        if (nome.isEmpty()) {
            Trata_Falha(Nome_Inexistente(linha.tabela, linha.registro.fieldName(i)));
            return {};
        }
        nomes << nome;
    }
    return nomes;
}

}

void Esquece_Esquema()
{
    Esquemas.clear();
    Insercoes.clear();
}

int Trata_Falha(const RuntimeError::Error &erro)
{
    const qint64 posicao = Posicao_Leitura;
    const int resposta = Trata_Erro_Leitura(erro);
    if (resposta == 1)
        Posicao_Leitura = posicao;
    return resposta;
}

std::optional<tpLinha> Linha_Nova(const QString &tabela)
{
    const tpEsquema &esquema = Esquema(tabela);
    if (esquema.segura.isEmpty()) {
        Trata_Falha(Nome_Inexistente(tabela));
        return std::nullopt;
    }
    tpLinha linha;
    linha.tabela = tabela;
    linha.registro = esquema.vazia;
    return linha;
}

std::optional<tpLinha> Abre_Linha(const QString &tabela, const QList<RetornaDados::Condicao> &condicoes)
{
    auto linha = Linha_Nova(tabela);
    if (!linha)
        return std::nullopt;
    // The text is written in one piece: a row is opened for many records.
    QString sql = QStringLiteral("SELECT rowid, * FROM ") + Esquema(tabela).segura;
    QVariantList valores;
    valores.reserve(condicoes.size());
    for (const RetornaDados::Condicao &c : condicoes) {
        if (!Esquema(tabela).colunas.contains(c.coluna, Qt::CaseInsensitive)) {
            Trata_Falha(Nome_Inexistente(tabela, c.coluna));
            return std::nullopt;
        }
        sql += valores.isEmpty() ? QStringView(u" WHERE \"") : QStringView(u" AND \"");
        sql += c.coluna;
        sql += u"\" = ?";
        valores << c.valor;
    }
    sql += u" ORDER BY rowid LIMIT 1";
    bool achada = false;
    const bool lida = Consulta_Direta(sql, valores, [&](PreparedStatement &q) {
        achada = q.next();
        if (!achada)
            return;
        linha->rowid = q.value(0).toLongLong();
        for (int i = 0; i < linha->registro.count(); ++i)
            linha->registro.setValue(i, q.value(i + 1));
    }, Trata_Falha);
    if (!lida || !achada)
        return std::nullopt;
    return linha;
}

bool Grava_Linha(tpLinha &linha)
{
    const QStringList nomes = Colunas_Seguras(linha);
    if (nomes.size() != linha.registro.count())
        return false;
    const tpEsquema esquema = Esquema(linha.tabela);
    const QString tabela = esquema.segura;
    if (!linha.nova()) {
        const bool todas = nomes == esquema.colunas_seguras;
        // The key left out only when it still names the row itself.
        bool ok = false;
        const int sem = todas && esquema.chave_rowid >= 0
                                && linha.registro.valor(esquema.chave_rowid).toLongLong(&ok) == linha.rowid && ok
                            ? esquema.chave_rowid
                            : -1;
        QVariantList valores;
        valores.reserve(nomes.size() + 1);
        for (int i = 0; i < nomes.size(); ++i)
            if (i != sem)
                valores << linha.registro.value(i);
        valores << linha.rowid;
        if (sem >= 0)
            return Executa_Direto(esquema.atualiza_sem_chave, valores, Trata_Falha);
        if (todas)
            return Executa_Direto(esquema.atualiza, valores, Trata_Falha);
        QStringList atribuicoes;
        for (const QString &nome : nomes)
            atribuicoes << nome + QStringLiteral(" = ?");
        return Executa_Direto(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(tabela, atribuicoes.join(u", ")),
                              valores, Trata_Falha);
    }
    QVariantList valores;
    valores.reserve(nomes.size());
    QByteArray nulos(nomes.size(), '\0');
    for (int i = 0; i < nomes.size(); ++i) {
        const QVariant &valor = linha.registro.valor(i);
        if (valor.isNull())
            nulos[i] = 1;
        else
            valores << valor;
    }
    const auto monta = [&] {
        QString colunas, marcas;
        colunas.reserve(24 * nomes.size());
        marcas.reserve(3 * nomes.size());
        for (int i = 0; i < nomes.size(); ++i) {
            if (nulos[i])
                continue;
            if (!marcas.isEmpty()) {
                colunas += u", ";
                marcas += u", ";
            }
            colunas += nomes[i];
            marcas += u'?';
        }
        QString sql;
        sql.reserve(32 + tabela.size() + colunas.size() + marcas.size());
        sql += u"INSERT INTO ";
        sql += tabela;
        if (valores.isEmpty()) {
            sql += u" DEFAULT VALUES";
        } else {
            sql += u" (";
            sql += colunas;
            sql += u") VALUES (";
            sql += marcas;
            sql += u')';
        }
        return sql;
    };
    QString sql;
    if (Em_Importacao && nomes == esquema.colunas_seguras) {
        QString &guardada = Insercoes[linha.tabela][nulos];
        if (guardada.isEmpty())
            guardada = monta();
        sql = guardada;
    } else {
        sql = monta();
    }
    if (!Executa_Direto(sql, valores, Trata_Falha, &linha.rowid))
        return false;
    // An integer key is the row's own place: the caller reads it from the record.
    const QStringList &chaves = esquema.chaves;
    if (chaves.size() == 1 && linha.registro.isNull(chaves.first())) {
        const int i = linha.registro.indexOf(chaves.first());
        if (esquema.tipos.value(i).startsWith(u"INTEGER", Qt::CaseInsensitive))
            linha.registro.setValue(i, linha.rowid);
    }
    return true;
}

}
