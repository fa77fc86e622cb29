#include "TestSupport.h"

#include "foundation/Banco.h"
#include "foundation/VarPublica.h"

#include <QDir>
#include <QFile>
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
    for (const QString &nome : {QStringLiteral("KOVA2011.MDB"), QStringLiteral("KOVA2011.mdw"), QStringLiteral("KOVA2011.chm")})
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
