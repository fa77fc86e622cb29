#include "DatabaseBuilder.h"

#include "ProgramFiles.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace DatabaseBuilder {

namespace {

class Conexao
{
public:
    explicit Conexao(const QString &arquivo)
        : nome(QStringLiteral("kova_construtor_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(arquivo);
        db.open();
    }
    ~Conexao()
    {
        { QSqlDatabase::database(nome, false).close(); }
        QSqlDatabase::removeDatabase(nome);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(nome, false); }

private:
    QString nome;
};

bool executaEsquema(QSqlDatabase db, const QString &arquivo, QString *erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *erro = arquivo + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QString comando;
    int numero = 0;
    while (!f.atEnd()) {
        const QString linha = QString::fromUtf8(f.readLine());
        ++numero;
        if (linha.trimmed().startsWith(QStringLiteral("--")))
            continue;
        comando += linha;
        if (!linha.trimmed().endsWith(u';'))
            continue;
        QSqlQuery q(db);
        if (!q.exec(comando)) {
            *erro = QStringLiteral("%1:%2: %3").arg(arquivo).arg(numero).arg(q.lastError().text());
            return false;
        }
        comando.clear();
    }
    if (!comando.trimmed().isEmpty()) {
        *erro = arquivo + QStringLiteral(": comando sem ';' final");
        return false;
    }
    return true;
}

QString desescapa(const QString &campo)
{
    QString r;
    r.reserve(campo.size());
    for (qsizetype i = 0; i < campo.size(); ++i) {
        if (campo[i] != u'\\' || i + 1 == campo.size()) {
            r += campo[i];
            continue;
        }
        const QChar c = campo[++i];
        r += c == u't' ? QChar(u'\t') : c == u'n' ? QChar(u'\n') : c;
    }
    return r;
}

bool carregaLinhas(QSqlDatabase db, const QString &arquivo, QString *erro)
{
    // "DIC_LINHAS.irpj.tsv" and "DIC_LINHAS.tsv" both load into DIC_LINHAS: a large table may
    // be kept in several files.
    const QString tabela = QFileInfo(arquivo).baseName();
    const QString nomeTabela = Schema::tabelaSegura(db, tabela);
    if (nomeTabela.isEmpty()) {
        *erro = arquivo + QStringLiteral(": tabela inexistente no esquema");
        return false;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *erro = arquivo + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QStringList colunas = QString::fromUtf8(f.readLine()).chopped(0).trimmed().split(u'\t');
    QStringList nomes;
    for (const QString &c : colunas) {
        const QString seguro = Schema::colunaSegura(db, tabela, c);
        if (seguro.isEmpty()) {
            *erro = arquivo + QStringLiteral(": coluna inexistente ") + c;
            return false;
        }
        nomes << seguro;
    }
    QSqlQuery q(db);
    const QString marcas = QStringList(QList<QString>(colunas.size(), QStringLiteral("?"))).join(u',');
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(nomeTabela, nomes.join(u','), marcas));
    int numero = 1;
    while (!f.atEnd()) {
        QString linha = QString::fromUtf8(f.readLine());
        ++numero;
        if (linha.endsWith(u'\n'))
            linha.chop(1);
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        if (linha.isEmpty())
            continue;
        const QStringList campos = linha.split(u'\t');
        if (campos.size() != colunas.size()) {
            *erro = QStringLiteral("%1:%2: %3 campos, esperados %4").arg(arquivo).arg(numero).arg(campos.size()).arg(colunas.size());
            return false;
        }
        for (const QString &campo : campos)
            q.addBindValue(campo == QStringLiteral("\\N") ? QVariant() : QVariant(desescapa(campo)));
        if (!q.exec()) {
            *erro = QStringLiteral("%1:%2: %3").arg(arquivo).arg(numero).arg(q.lastError().text());
            return false;
        }
    }
    return true;
}

}

bool constroi(const QString &pastaDados, const QString &arquivoBanco, QString *erro)
{
    QFile::remove(arquivoBanco);
    Conexao conexao(arquivoBanco);
    QSqlDatabase db = conexao.db();
    if (!db.isOpen()) {
        *erro = db.lastError().text();
        return false;
    }
    QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    QSqlQuery(db).exec(QStringLiteral("BEGIN"));
    const QDir esquema(pastaDados + QStringLiteral("/schema"));
    for (const QString &nome : esquema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        if (!executaEsquema(db, esquema.filePath(nome), erro))
            return false;
    const QDir linhas(pastaDados + QStringLiteral("/rows"));
    for (const QString &nome : linhas.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        if (!carregaLinhas(db, linhas.filePath(nome), erro))
            return false;
    QSqlQuery fim(db);
    if (!fim.exec(QStringLiteral("COMMIT"))) {
        *erro = fim.lastError().text();
        return false;
    }
    return true;
}

bool contemDeclaracoes(const QString &arquivoBanco)
{
    if (!QFileInfo::exists(arquivoBanco))
        return false;
    Conexao conexao(arquivoBanco);
    QSqlQuery q(conexao.db());
    return q.exec(QStringLiteral("SELECT 1 FROM DECLARACAO LIMIT 1")) && q.next();
}

bool instala(const QString &pastaDados, const QString &destino, bool *mantido, QString *erro)
{
    *mantido = false;
    if (contemDeclaracoes(destino)) {
        *mantido = true;
        return false;
    }
    const QString temporario = destino + QStringLiteral(".novo");
    if (!constroi(pastaDados, temporario, erro)) {
        QFile::remove(temporario);
        return false;
    }
    if (!ProgramFiles::substituiAtomico(temporario, destino, erro)) {
        QFile::remove(temporario);
        return false;
    }
    return true;
}

}
