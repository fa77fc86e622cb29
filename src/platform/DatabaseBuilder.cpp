#include "DatabaseBuilder.h"

#include "ProgramFiles.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace DatabaseBuilder {

namespace {

class Conexao
{
public:
    explicit Conexao(const QString &arquivo, const QString &opcoes = QString())
        : nome(QStringLiteral("kova_construtor_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(arquivo);
        db.setConnectOptions(opcoes);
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

// The release line of RELEASE; a data folder without the file is of release 0.
bool leRelease(const QString &pastaDados, int *numero, QString *erro)
{
    *numero = 0;
    QFile f(pastaDados + QStringLiteral("/RELEASE"));
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *erro = f.fileName() + QStringLiteral(": ") + f.errorString();
        return false;
    }
    int achados = 0;
    while (!f.atEnd()) {
        const QStringList campos = QString::fromUtf8(f.readLine()).simplified().split(u' ');
        if (campos.size() == 2 && campos[0] == QStringLiteral("release")) {
            *numero = campos[1].toInt();
            ++achados;
        }
    }
    if (achados != 1 || *numero <= 0) {
        *erro = f.fileName() + QStringLiteral(": sem uma linha \"release N\" (conflito de merge? rode tools/data-release.sh)");
        return false;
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
    int numero = 0;
    if (!leRelease(pastaDados, &numero, erro))
        return false;
    QSqlQuery fim(db);
    if (!fim.exec(QStringLiteral("PRAGMA user_version = %1").arg(numero)) || !fim.exec(QStringLiteral("COMMIT"))) {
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


namespace {

QString aspas(const QString &nome)
{
    return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool executa(QSqlQuery &q, const QString &sql, const QVariantList &valores, QString *erro)
{
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    ok = ok && q.exec();
    if (!ok)
        *erro = q.lastError().text();
    return ok;
}

bool executa(QSqlDatabase db, const QString &sql, const QVariantList &valores, QString *erro)
{
    QSqlQuery q(db);
    return executa(q, sql, valores, erro);
}

bool executa(QSqlDatabase db, const QString &sql, QString *erro)
{
    return executa(db, sql, {}, erro);
}

QVariant valor(QSqlDatabase db, const QString &sql, const QVariantList &valores = {})
{
    QString erro;
    QSqlQuery q(db);
    return executa(q, sql, valores, &erro) && q.next() ? q.value(0) : QVariant();
}

// The model is attached as "modelo"; the user's database is "main". Both names
// are ours, never from data.
const QString Modelo = QStringLiteral("modelo");
const QString Principal = QStringLiteral("main");

struct Coluna
{
    QString nome, tipo, padrao;
    bool naoNulo = false;
};

QList<Coluna> colunasDe(QSqlDatabase db, const QString &esquema, const QString &tabela)
{
    QList<Coluna> colunas;
    QString erro;
    QSqlQuery q(db);
    if (executa(q, QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?, ?) ORDER BY cid"),
                {tabela, esquema}, &erro))
        while (q.next())
            colunas << Coluna{q.value(0).toString(), q.value(1).toString(), q.value(3).toString(), q.value(2).toInt() != 0};
    return colunas;
}

bool contemColuna(const QList<Coluna> &colunas, const QString &nome)
{
    return std::any_of(colunas.begin(), colunas.end(),
                       [&](const Coluna &c) { return c.nome.compare(nome, Qt::CaseInsensitive) == 0; });
}

struct Objeto
{
    QString nome, sql;
};

QList<Objeto> objetosDe(QSqlDatabase db, const QString &esquema, const QString &tipo)
{
    QList<Objeto> objetos;
    QString erro;
    QSqlQuery q(db);
    if (executa(q, QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = ? AND sql IS NOT NULL "
                                   "AND name NOT LIKE 'sqlite_%' ORDER BY rowid").arg(esquema),
                {tipo}, &erro))
        while (q.next())
            objetos << Objeto{q.value(0).toString(), q.value(1).toString()};
    return objetos;
}

// The column as ALTER TABLE ADD COLUMN takes it: type, NOT NULL, default and
// the reference of the model's column.
QString definicao(QSqlDatabase db, const QString &tabela, const Coluna &c)
{
    QString def = aspas(c.nome) + u' ' + c.tipo;
    if (c.naoNulo)
        def += QStringLiteral(" NOT NULL");
    if (!c.padrao.isEmpty())
        def += QStringLiteral(" DEFAULT ") + c.padrao;
    QString erro;
    QSqlQuery q(db);
    if (executa(q, QStringLiteral("SELECT \"table\", \"to\", on_update, on_delete FROM pragma_foreign_key_list(?, ?) "
                                   "WHERE \"from\" = ? COLLATE NOCASE"),
                {tabela, Modelo, c.nome}, &erro) && q.next()) {
        def += QStringLiteral(" REFERENCES ") + aspas(q.value(0).toString());
        if (!q.value(1).isNull())
            def += QStringLiteral(" (") + aspas(q.value(1).toString()) + u')';
        if (q.value(2).toString() != QStringLiteral("NO ACTION"))
            def += QStringLiteral(" ON UPDATE ") + q.value(2).toString();
        if (q.value(3).toString() != QStringLiteral("NO ACTION"))
            def += QStringLiteral(" ON DELETE ") + q.value(3).toString();
    }
    return def;
}

bool falhaTabela(const QString &tabela, QString *erro)
{
    *erro = QStringLiteral("tabela ") + tabela + QStringLiteral(": ") + *erro;
    return false;
}

// A delivered table takes the model's shape and rows whatever it was before.
bool recriaEntregue(QSqlDatabase db, const Objeto &tabela, QString *erro)
{
    const QString nome = aspas(tabela.nome);
    // Generated columns are not stored: the list names the stored ones.
    QStringList colunas;
    for (const Coluna &c : colunasDe(db, Modelo, tabela.nome))
        colunas << aspas(c.nome);
    return (executa(db, QStringLiteral("DROP TABLE IF EXISTS main.") + nome, erro)
            && executa(db, tabela.sql, erro)
            && executa(db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM modelo.%1").arg(nome, colunas.join(u',')), erro))
        || falhaTabela(tabela.nome, erro);
}

// A table whose columns are not the first of the model's cannot take the missing
// ones at its end: code that inserts or reads by position needs the model's
// order. It is made anew in that order, every row copied by name; columns the
// model no longer has follow at the end, and the AutoNumber never goes back.
bool reconstroi(QSqlDatabase db, const Objeto &tabela, const QList<Coluna> &modelo, const QList<Coluna> &atuais, QString *erro)
{
    const QString nova = QStringLiteral("main.\"kova_tabela_nova\"");
    const QString nome = aspas(tabela.nome);
    QStringList colunas;
    for (const Coluna &c : atuais)
        colunas << aspas(c.nome);
    const QVariant sequencia = Schema::tabelaExiste(db, QStringLiteral("sqlite_sequence"))
        ? valor(db, QStringLiteral("SELECT seq FROM main.sqlite_sequence WHERE name = ?"), {tabela.nome}) : QVariant();
    if (!executa(db, QStringLiteral("DROP TABLE IF EXISTS ") + nova, erro)
        || !executa(db, QStringLiteral("CREATE TABLE ") + nova + u' ' + tabela.sql.mid(tabela.sql.indexOf(u'(')), erro))
        return falhaTabela(tabela.nome, erro);
    for (const Coluna &c : atuais)
        if (!contemColuna(modelo, c.nome)
            && !executa(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(nova, aspas(c.nome), c.tipo), erro))
            return falhaTabela(tabela.nome, erro);
    if (!executa(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM main.%3").arg(nova, colunas.join(u','), nome), erro)
        || !executa(db, QStringLiteral("DROP TABLE main.") + nome, erro)
        || !executa(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(nova, nome), erro))
        return falhaTabela(tabela.nome, erro);
    if (!sequencia.isNull()
        && !executa(db, QStringLiteral("UPDATE main.sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"),
                    {sequencia, tabela.nome, sequencia}, erro))
        return falhaTabela(tabela.nome, erro);
    return true;
}

// A table of the user's keeps every row and value; it only gains the model's
// columns it lacks, with their defaults.
bool completaColunas(QSqlDatabase db, const Objeto &tabela, QString *erro)
{
    const QList<Coluna> modelo = colunasDe(db, Modelo, tabela.nome);
    const QList<Coluna> atuais = colunasDe(db, Principal, tabela.nome);
    QList<Coluna> faltam;
    for (const Coluna &c : modelo)
        if (!contemColuna(atuais, c.nome))
            faltam << c;
    if (faltam.isEmpty())
        return true;
    bool prefixo = atuais.size() <= modelo.size();
    for (qsizetype i = 0; prefixo && i < atuais.size(); ++i)
        prefixo = atuais[i].nome.compare(modelo[i].nome, Qt::CaseInsensitive) == 0;
    if (!prefixo)
        return reconstroi(db, tabela, modelo, atuais, erro);
    for (const Coluna &c : faltam)
        if (!executa(db, QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2").arg(aspas(tabela.nome), definicao(db, tabela.nome, c)), erro))
            return falhaTabela(tabela.nome, erro);
    return true;
}

QStringList tabelasEntregues(QSqlDatabase db)
{
    QStringList nomes;
    QString erro;
    QSqlQuery q(db);
    if (executa(q, QStringLiteral("SELECT No_Tabela FROM modelo.TABELAS_BANCO WHERE In_Entregue = '1'"), {}, &erro))
        while (q.next())
            nomes << q.value(0).toString().toLower();
    return nomes;
}

// The model's tables replace or complete ours: `entregues` (the model's list)
// are replaced whole; the others are made where we lack them, or gain the
// columns they lack.
bool atualizaTabelas(QSqlDatabase db, const QStringList &entregues, int releaseModelo, QString *erro)
{
    QStringList existentes;
    for (const Objeto &t : objetosDe(db, Principal, QStringLiteral("table")))
        existentes << t.nome.toLower();
    for (const Objeto &t : objetosDe(db, Modelo, QStringLiteral("table"))) {
        const QString chave = t.nome.toLower();
        const bool ok = entregues.contains(chave) ? recriaEntregue(db, t, erro)
            : !existentes.contains(chave)         ? (executa(db, t.sql, erro) || falhaTabela(t.nome, erro))
                                                  : completaColunas(db, t, erro);
        if (!ok)
            return false;
    }
    // Indexes, triggers and views are schema, not data: the model's replace ours.
    for (const QString &tipo : {QStringLiteral("index"), QStringLiteral("trigger"), QStringLiteral("view")}) {
        for (const Objeto &o : objetosDe(db, Modelo, tipo)) {
            if (valor(db, QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = ? AND name = ?"), {tipo, o.nome}).toString() == o.sql)
                continue;
            if (!executa(db, QStringLiteral("DROP %1 IF EXISTS main.%2").arg(tipo.toUpper(), aspas(o.nome)), erro)
                || !executa(db, o.sql, erro))
                return falhaTabela(o.nome, erro);
        }
    }
    for (const QString &t : entregues) {
        if (valor(db, QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check(?, 'main')"), {t}).toInt() != 0) {
            *erro = QStringLiteral("chave estrangeira sem correspondência");
            return falhaTabela(t, erro);
        }
    }
    return executa(db, QStringLiteral("PRAGMA main.user_version = %1").arg(releaseModelo), erro);
}

// Compares the user's database with the attached model; -2 for another
// version, -1 older, 0 current, 1 newer; -3 for a model without its version or
// release, which no sound model lacks.
int compara(QSqlDatabase db, int *releaseModelo, QString *erro)
{
    const QVariant versaoModelo = valor(db, QStringLiteral("SELECT Versao FROM modelo.HEADER"));
    *releaseModelo = valor(db, QStringLiteral("PRAGMA modelo.user_version")).toInt();
    if (versaoModelo.isNull() || *releaseModelo <= 0) {
        *erro = QStringLiteral("banco modelo sem versão ou sem release");
        return -3;
    }
    if (valor(db, QStringLiteral("SELECT Versao FROM main.HEADER")) != versaoModelo)
        return -2;
    const int atual = valor(db, QStringLiteral("PRAGMA main.user_version")).toInt();
    return atual < *releaseModelo ? -1 : atual > *releaseModelo ? 1 : 0;
}

// Every page of the model is read before a refresh begins: a damaged model is
// told from a refresh that fails, and leaves the user's file and folder as
// they were.
bool modeloIntegro(QSqlDatabase db, const QStringList &entregues, QString *erro)
{
    QSqlQuery q(db);
    if (!executa(q, QStringLiteral("PRAGMA modelo.quick_check"), {}, erro))
        return false;
    if (!q.next() || q.value(0).toString() != QStringLiteral("ok")) {
        *erro = QStringLiteral("banco modelo danificado: ") + q.value(0).toString();
        return false;
    }
    if (entregues.isEmpty()) {
        *erro = QStringLiteral("o banco modelo não lista as tabelas entregues");
        return false;
    }
    return true;
}

bool repara(QSqlDatabase db, const Reparo &reparo, QString *erro)
{
    if (!reparo)
        return true;
    const QSqlError falha = reparo(db);
    if (falha.isValid())
        *erro = falha.text();
    return !falha.isValid();
}

Situacao atualizaAnexado(QSqlDatabase db, const QString &arquivoBanco, const QString &copia, const Reparo &reparo,
                         QString *erro)
{
    int releaseModelo = 0;
    switch (compara(db, &releaseModelo, erro)) {
    case -3:
        return Situacao::ModeloDanificado;
    case -2:
        return Situacao::OutraVersao;
    case 0:
        return Situacao::Atual;
    case 1:
        return Situacao::MaisNova;
    }
    const QStringList entregues = tabelasEntregues(db);
    if (!modeloIntegro(db, entregues, erro))
        return Situacao::ModeloDanificado;
    if (!ProgramFiles::copiaAtomica(arquivoBanco, copia, erro))
        return Situacao::Falha;
    if (!executa(db, QStringLiteral("BEGIN IMMEDIATE"), erro)) {
        QFile::remove(copia);
        return Situacao::Falha;
    }
    if (atualizaTabelas(db, entregues, releaseModelo, erro) && repara(db, reparo, erro)
        && executa(db, QStringLiteral("COMMIT"), erro))
        return Situacao::Atualizada;
    // Rolled back, the file is the one copied: the copy would only tell of a
    // refresh that never was. Should the rollback fail, it is what is left of
    // the file as it was.
    QString ignorado;
    if (executa(db, QStringLiteral("ROLLBACK"), &ignorado))
        QFile::remove(copia);
    return Situacao::Falha;
}

}

bool diarioQuente(const QString &diario)
{
    QFile f(diario);
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly))
        return true;
    char primeiro = 0;
    return f.getChar(&primeiro) && primeiro != 0;
}

int release(const QString &arquivoBanco)
{
    if (!QFileInfo::exists(arquivoBanco))
        return -1;
    Conexao conexao(arquivoBanco);
    const QVariant v = valor(conexao.db(), QStringLiteral("PRAGMA user_version"));
    return v.isNull() ? -1 : v.toInt();
}

namespace {

// A file named so that SQLite opens it for reading only, whatever its path holds
// ("?", "#", "%", blanks and accents are escaped).
QString Uri_Somente_Leitura(const QString &arquivo)
{
    return QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?mode=ro");
}

// SQLite refuses to write, or to roll a journal back, over a connection that
// could only open the file for reading (SQLITE_READONLY, 8, under every
// extended code): the file is protected, not damaged.
Situacao falhaDoModelo(const QSqlError &falha)
{
    constexpr int Somente_Leitura = 8;
    return (falha.nativeErrorCode().toInt() & 0xFF) == Somente_Leitura ? Situacao::ModeloProtegido
                                                                        : Situacao::ModeloDanificado;
}

// A write to the model cut short (by anything that ever wrote it) leaves a hot
// journal beside it, which SQLite rolls back only over a connection that may
// write: attached read-only, the model could never be read again. One read over
// a read-write connection lets SQLite put it back as it was. A model the
// program may not write is left as it is, as the user's database would be.
std::optional<Situacao> recuperaModelo(const QString &modelo, QString *erro)
{
    if (!diarioQuente(modelo + QStringLiteral("-journal")))
        return std::nullopt;
    if (!ProgramFiles::gravavel(modelo)) {
        *erro = modelo + QStringLiteral(" protegido contra gravação");
        return Situacao::ModeloProtegido;
    }
    Conexao conexao(QFileInfo(modelo).absoluteFilePath());
    QSqlQuery q(conexao.db());
    if (executa(q, QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, erro))
        return std::nullopt;
    return falhaDoModelo(q.lastError());
}

}

Situacao poeEmDia(const QString &modelo, const QString &arquivoBanco, const QString &copia, QString *erro,
                  const Reparo &reparo)
{
    for (const QString &arquivo : {modelo, arquivoBanco}) {
        if (!QFileInfo::exists(arquivo)) {
            *erro = arquivo + QStringLiteral(" não encontrado");
            return Situacao::Falha;
        }
    }
    if (const std::optional<Situacao> falha = recuperaModelo(modelo, erro))
        return *falha;
    Situacao situacao = Situacao::Falha;
    {
        // The user's file by its absolute path, which no URI can be mistaken for.
        Conexao conexao(QFileInfo(arquivoBanco).absoluteFilePath(), QStringLiteral("QSQLITE_OPEN_URI"));
        QSqlDatabase db = conexao.db();
        // Dropping a delivered table must never cascade into the user's rows, and
        // renaming a rebuilt table must not stop at a trigger of a table still to
        // come: both settings belong to this connection only. The model is only
        // read: attached read-only, it takes no part in the write transaction,
        // whose commit then involves the user's file alone. A commit over two
        // files writes a super-journal naming both journals, which a kill in the
        // commit can leave beside the database for good.
        if (!db.isOpen() || !executa(db, QStringLiteral("PRAGMA foreign_keys = OFF"), erro)
            || !executa(db, QStringLiteral("PRAGMA legacy_alter_table = ON"), erro))
            return db.isOpen() ? Situacao::Falha : (*erro = db.lastError().text(), Situacao::Falha);
        // The attachment reads the model's schema: a file that is not a database fails here.
        {
            QSqlQuery anexa(db);
            if (!executa(anexa, QStringLiteral("ATTACH DATABASE ? AS modelo"), {Uri_Somente_Leitura(modelo)}, erro))
                return falhaDoModelo(anexa.lastError());
        }
        situacao = atualizaAnexado(db, arquivoBanco, copia, reparo, erro);
        QString ignorado;
        executa(db, QStringLiteral("DETACH DATABASE modelo"), &ignorado);
    }
    if (situacao == Situacao::Atual)
        QFile::remove(copia);
    return situacao;
}

Situacao instala(const QString &modelo, const QString &destino, QString *erro, const Reparo &reparo)
{
    // A file that cannot be read may still hold declarations: it is never replaced.
    if (QFileInfo::exists(destino) && release(destino) < 0) {
        *erro = QStringLiteral("não pôde ser lido como banco de dados e foi mantido");
        return Situacao::Falha;
    }
    if (contemDeclaracoes(destino))
        return poeEmDia(modelo, destino, QFileInfo(destino).dir().filePath(ArquivoAnterior), erro, reparo);
    return ProgramFiles::copiaAtomica(modelo, destino, erro) ? Situacao::Instalada : Situacao::Falha;
}

}
