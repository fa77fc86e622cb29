#include "F_ImportarDeclaracao_Linha.h"
#include "F_ImportarDeclaracao_Consulta.h"
#include "delivery/F_ImportarDeclaracao_Estado.h"
#include "delivery/F_ImportarDeclaracao_Leiaute.h"

#include "foundation/Banco.h"
#include "platform/Schema.h"

#include <QHash>
#include <QSqlError>
#include <QSqlField>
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
struct tpEsquema
{
    QString segura;         // the quoted name; empty when not in the schema
    QStringList colunas;
    QStringList colunasSeguras;   // the columns' quoted names
    QStringList tipos;
    QStringList chaves;
};
QHash<QString, tpEsquema> Esquemas;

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
            for (const QString &coluna : std::as_const(e.colunas))
                e.colunasSeguras << u'"' + coluna + u'"';
            e.tipos = Schema::tipos(Banco::db(), tabela);
            e.chaves = Schema::chavesPrimarias(Banco::db(), tabela);
        }
        it = Esquemas.insert(tabela, e);
    }
    return *it;
}

QString Coluna_Segura(const QString &tabela, const QString &coluna)
{
    return Esquema(tabela).colunas.contains(coluna, Qt::CaseInsensitive) ? u'"' + coluna + u'"' : QString();
}

// Runs a statement with its values bound until it succeeds or the user gives
// it up; le reads its result.
bool Executa(const QString &sql, const QVariantList &valores, const std::function<void(QSqlQuery &)> &le = {})
{
    return Executa_Repetindo(sql, valores, le, Trata_Falha);
}

// The quoted names of the row's columns; empty when one is not in the schema.
QStringList Colunas_Seguras(const tpLinha &linha)
{
    // A row laid out as its table (Linha_Nova) has the table's own names.
    const tpEsquema &esquema = Esquema(linha.tabela);
    if (linha.registro.count() == esquema.colunas.size()) {
        int i = 0;
        while (i < esquema.colunas.size() && linha.registro.fieldName(i) == esquema.colunas[i])
            ++i;
        if (i == esquema.colunas.size())
            return esquema.colunasSeguras;
    }
    QStringList nomes;
    for (int i = 0; i < linha.registro.count(); ++i) {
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

void Esquece_Esquema() { Esquemas.clear(); }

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
    for (const QString &coluna : esquema.colunas)
        linha.registro.append(QSqlField(coluna));
    return linha;
}

std::optional<tpLinha> Abre_Linha(const QString &tabela, const QList<RetornaDados::Condicao> &condicoes)
{
    auto linha = Linha_Nova(tabela);
    if (!linha)
        return std::nullopt;
    QStringList igualdades;
    QVariantList valores;
    for (const RetornaDados::Condicao &c : condicoes) {
        const QString nome = Coluna_Segura(tabela, c.coluna);
        if (nome.isEmpty()) {
            Trata_Falha(Nome_Inexistente(tabela, c.coluna));
            return std::nullopt;
        }
        igualdades << nome + QStringLiteral(" = ?");
        valores << c.valor;
    }
    QString sql = QStringLiteral("SELECT rowid, * FROM ") + Esquema(tabela).segura;
    if (!igualdades.isEmpty())
        sql += QStringLiteral(" WHERE ") + igualdades.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY rowid LIMIT 1");
    bool achada = false;
    const bool lida = Executa(sql, valores, [&](QSqlQuery &q) {
        achada = q.next();
        if (!achada)
            return;
        linha->rowid = q.value(0).toLongLong();
        for (int i = 0; i < linha->registro.count(); ++i)
            linha->registro.setValue(i, q.value(i + 1));
    });
    if (!lida || !achada)
        return std::nullopt;
    return linha;
}

bool Grava_Linha(tpLinha &linha)
{
    const QStringList nomes = Colunas_Seguras(linha);
    if (nomes.size() != linha.registro.count())
        return false;
    const QString tabela = Esquema(linha.tabela).segura;
    if (!linha.nova()) {
        QStringList atribuicoes;
        QVariantList valores;
        for (int i = 0; i < nomes.size(); ++i) {
            atribuicoes << nomes[i] + QStringLiteral(" = ?");
            valores << linha.registro.value(i);
        }
        valores << linha.rowid;
        return Executa_Direto(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(tabela, atribuicoes.join(u", ")),
                              valores, Trata_Falha);
    }
    QStringList colunas, marcas;
    QVariantList valores;
    for (int i = 0; i < nomes.size(); ++i) {
        if (linha.registro.isNull(i))
            continue;
        colunas << nomes[i];
        marcas << QStringLiteral("?");
        valores << linha.registro.value(i);
    }
    const QString sql = colunas.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabela)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(tabela, colunas.join(u", "), marcas.join(u", "));
    if (!Executa_Direto(sql, valores, Trata_Falha, &linha.rowid))
        return false;
    // An integer key is the row's own place: the caller reads it from the record.
    const QStringList chaves = Esquema(linha.tabela).chaves;
    if (chaves.size() == 1 && linha.registro.isNull(chaves.first())) {
        const int i = linha.registro.indexOf(chaves.first());
        if (Esquema(linha.tabela).tipos.value(i).startsWith(u"INTEGER", Qt::CaseInsensitive))
            linha.registro.setValue(i, linha.rowid);
    }
    return true;
}

}
