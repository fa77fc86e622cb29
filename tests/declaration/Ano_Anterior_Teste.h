#pragma once
// Last year's database for the tests: a folder holding "KOVA2010.mdb" (a copy
// of the delivered database, the same schema as this year's) and its
// workgroup file "KOVA2010.mdw" under the same account, with declarations
// written straight into it.
#include "TestSupport.h"
#include "declaration/RecupDadCad_KOVA.h"
#include "platform/ProgramSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

namespace Ano_Anterior_Teste {

inline const QString Conexao = QStringLiteral("fixture_ano_anterior");

class Banco_Anterior
{
public:
    // The folder "KOVA2010" of a temporary folder, set as last year's folder
    // of the program folder given. Without files until Cria.
    explicit Banco_Anterior(const QString &pastaPrograma)
    {
        pasta = base.path() + QStringLiteral("/KOVA2010");
        QDir().mkpath(pasta);
        ProgramSettings::setValue(pastaPrograma, RecupDadCad_KOVA::Chave_Pasta_Ano_Anterior, pasta);
    }
    ~Banco_Anterior() { Fecha(); }

    // The two files, named as given, and the fixture's own connection to the database.
    bool Cria(const QString &nomeBanco = QStringLiteral("KOVA2010.mdb"),
              const QString &nomeGrupo = QStringLiteral("KOVA2010.mdw"))
    {
        const QDir intacta(ProgramaTemporario::pastaIntacta());
        arquivo = pasta + u'/' + nomeBanco;
        if (!QFile::copy(intacta.filePath(QStringLiteral("KOVA2011.MDB")), arquivo))
            return false;
        QFile(arquivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (!nomeGrupo.isEmpty()) {
            QFile::copy(intacta.filePath(QStringLiteral("KOVA2011.mdw")), pasta + u'/' + nomeGrupo);
            QFile(pasta + u'/' + nomeGrupo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Conexao);
        db.setDatabaseName(arquivo);
        return db.open();
    }

    QSqlDatabase db() const { return QSqlDatabase::database(Conexao, false); }

    bool Executa(const QString &sql, const QVariantList &valores = {}, qint64 *chave = nullptr)
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant &v : valores)
            q.addBindValue(v);
        if (!q.exec()) {
            qWarning("fixture: %s", qPrintable(q.lastError().text()));
            return false;
        }
        if (chave)
            *chave = q.lastInsertId().toLongLong();
        return true;
    }

    qint64 Insere(const QString &tabela, const QMap<QString, QVariant> &campos)
    {
        QStringList marcas;
        for (qsizetype i = 0; i < campos.size(); ++i)
            marcas << QStringLiteral("?");
        qint64 chave = 0;
        Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tabela, campos.keys().join(u','), marcas.join(u',')),
                campos.values(), &chave);
        return chave;
    }

    // A declaration of last year, normal, original, of real profit over the
    // whole year, with its representative row; the fields given replace those.
    qint64 Declaracao(const QString &nome, QMap<QString, QVariant> campos = {},
                      const QMap<QString, QVariant> &representante = {})
    {
        const QMap<QString, QVariant> padrao = {
            {"Nu_CNPJ", QStringLiteral("11222333000181")}, {"In_Situacao_Declaracao", QStringLiteral("0")},
            {"In_Retificadora", QStringLiteral("0")},      {"In_Forma_Tributacao", QStringLiteral("1")},
            {"In_Forma_Apuracao", QStringLiteral("1")},    {"In_Qualificacao_PJ", QStringLiteral("1")},
            {"In_Tipo_Entidade_Imunes_Isentas", QStringLiteral("00")},
            {"Da_Periodo_Inicial", QStringLiteral("0101")}, {"Da_Periodo_Final", QStringLiteral("3112")},
            {"No_Nome_Empresarial", nome}};
        for (auto i = padrao.cbegin(); i != padrao.cend(); ++i)
            if (!campos.contains(i.key()))
                campos.insert(i.key(), i.value());
        const qint64 chave = Insere(QStringLiteral("DECLARACAO"), campos);
        QMap<QString, QVariant> linha = representante;
        linha.insert(QStringLiteral("In_Declaracao"), chave);
        if (!linha.contains(QStringLiteral("No_Representante")))
            linha.insert(QStringLiteral("No_Representante"), QStringLiteral("Representante de ") + nome);
        Insere(QStringLiteral("REPRESENTANTE_RESPONSAVEL"), linha);
        return chave;
    }

    // The closing balance row (quarter 4, value column 2) of one side.
    void Saldo(const QString &tabela, qint64 declaracao, QMap<QString, QVariant> linhas)
    {
        linhas.insert(QStringLiteral("In_Declaracao"), declaracao);
        linhas.insert(QStringLiteral("In_Trimestre"), 4);
        linhas.insert(QStringLiteral("In_Coluna"), 2);
        Insere(tabela, linhas);
    }

    void Bem(qint64 declaracao, const QString &descricao, double anterior, double calendario)
    {
        Insere(QStringLiteral("PJ_BENS_EXTERIOR"), {{"In_Declaracao", declaracao},
                                                    {"Co_Tipo_Bem", QStringLiteral("11")},
                                                    {"Co_Pais", QStringLiteral("249")},
                                                    {"No_Descricao", descricao},
                                                    {"Va_AnoAnterior", anterior},
                                                    {"Va_AnoCalendario", calendario}});
    }

    // Closes the fixture's connection: the file is then what the program finds.
    void Fecha()
    {
        if (!QSqlDatabase::contains(Conexao))
            return;
        {
            QSqlDatabase d = db();
            d.close();
        }
        QSqlDatabase::removeDatabase(Conexao);
    }

    // The bytes of every file of the folder, to show that nothing was written.
    QMap<QString, QByteArray> Conteudo() const
    {
        QMap<QString, QByteArray> arquivos;
        for (const QString &nome : QDir(pasta).entryList(QDir::Files)) {
            QFile f(pasta + u'/' + nome);
            if (f.open(QIODevice::ReadOnly))
                arquivos.insert(nome, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
        }
        return arquivos;
    }

    QString pasta;
    QString arquivo;

private:
    QTemporaryDir base;
};

}
