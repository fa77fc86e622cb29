#include "TestSupport.h"

#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/DatabaseBuilder.h"
#include "platform/Schema.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

ScriptedResponder::ScriptedResponder()
{
    anterior = MessageService::setResponder([this](const MessageService::Pedido &p) {
        pedidos << p;
        return respostas.isEmpty() ? MessageService::respostaPadrao(p.estilo) : respostas.takeFirst();
    });
}

ScriptedResponder::~ScriptedResponder()
{
    MessageService::setResponder(std::move(anterior));
}

QStringList ScriptedResponder::textos() const
{
    QStringList t;
    for (const auto &p : pedidos)
        t << p.texto;
    return t;
}

QString ProgramaTemporario::pastaIntacta()
{
    return qEnvironmentVariable("KOVA_PRISTINE_DIR");
}

ProgramaTemporario::ProgramaTemporario()
{
    const QDir origem(pastaIntacta());
    for (const QString &nome : {QStringLiteral("KOVA2011.MDB"), QStringLiteral("KOVA2011.mdw"), QStringLiteral("KOVA2011.chm"),
                                DatabaseBuilder::ArquivoModelo})
        QFile::copy(origem.filePath(nome), dir.filePath(nome));
    for (const QString &nome : QDir(dir.path()).entryList(QDir::Files))
        QFile(dir.filePath(nome)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    VarPublica::Pasta_Aplicativo = dir.path();
    VarPublica::Nome_Banco = QStringLiteral("KOVA2011.MDB");
    Banco::Monta_Credenciais_Banco();
}

ProgramaTemporario::~ProgramaTemporario()
{
    Banco::Fecha_Banco_Dados();
}

bool ProgramaTemporario::abre()
{
    return Banco::Conecta(banco());
}

void Teste_Com_Programa::init()
{
    programa = std::make_unique<ProgramaTemporario>();
    QVERIFY(programa->abre());
}

void Teste_Com_Programa::cleanup()
{
    programa.reset();
}

ArquivoBanco::ArquivoBanco(const QString &caminho)
{
    static int serie = 0;
    nome = QStringLiteral("kova_teste_arquivo_%1").arg(++serie);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    db.setDatabaseName(caminho);
    db.open();
}

ArquivoBanco::~ArquivoBanco()
{
    { QSqlDatabase::database(nome, false).close(); }
    QSqlDatabase::removeDatabase(nome);
}

QSqlDatabase ArquivoBanco::db() const
{
    return QSqlDatabase::database(nome, false);
}

void ArquivoBanco::executa(const QString &sql)
{
    QSqlQuery q(db());
    QVERIFY2(q.exec(sql), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
}

QList<QStringList> ArquivoBanco::linhas(const QString &sql)
{
    QList<QStringList> r;
    QSqlQuery q(db());
    if (!q.exec(sql))
        return {{QStringLiteral("erro: ") + q.lastError().text()}};
    while (q.next()) {
        QStringList l;
        for (int i = 0; i < q.record().count(); ++i)
            l << (q.value(i).isNull() ? QStringLiteral("\\N") : q.value(i).toString());
        r << l;
    }
    return r;
}

QMap<QString, QStringList> Despeja_Banco(const QString &arquivo)
{
    QMap<QString, QStringList> tabelas;
    ArquivoBanco a(arquivo);
    for (const QString &tabela : Schema::tabelas(a.db())) {
        const QStringList colunas = Schema::colunas(a.db(), tabela);
        QStringList &linhas = tabelas[tabela];
        for (const QStringList &l : a.linhas(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tabela))) {
            QStringList campos;
            for (qsizetype i = 0; i < l.size(); ++i)
                campos << colunas.value(i) + u'=' + l[i];
            campos.sort();
            linhas << campos.join(u';');
        }
    }
    return tabelas;
}
