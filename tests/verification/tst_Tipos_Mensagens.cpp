// The kinds of the messages that the verification records, as decided in
// data/verificacao/tipos_mensagens.tsv, against the delivered CB_MENSAGENS.
#include "TestSupport.h"
#include "foundation/Banco.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {

struct Decisao
{
    QString codigo;
    QString tipo;
    QString motivo;
};

QList<Decisao> Decisoes()
{
    QFile arquivo(qEnvironmentVariable("KOVA_DATA_DIR") + QStringLiteral("/verificacao/tipos_mensagens.tsv"));
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<Decisao> decisoes;
    arquivo.readLine();
    while (!arquivo.atEnd()) {
        const QStringList campos = QString::fromUtf8(arquivo.readLine()).chopped(1).split(u'\t');
        if (campos.size() == 3)
            decisoes << Decisao{campos[0], campos[1], campos[2]};
    }
    return decisoes;
}

// The kind each reason gives: a missing or invalid field of the registration
// sheets and a value the file would carry plainly wrong are errors; a flag's
// code and anything else are warnings.
QString Tipo_Do_Motivo(const QString &motivo)
{
    const QString razao = motivo.section(u':', 0, 0);
    if (razao == u"cadastro" || razao == u"valor errado")
        return QStringLiteral("2");
    if (razao == u"parâmetro" || razao == u"aviso")
        return QStringLiteral("4");
    return QString();
}

}

class tst_Tipos_Mensagens : public Teste_Com_Programa
{
    Q_OBJECT

private slots:
    void every_decision_follows_its_reason_and_is_delivered()
    {
        const QList<Decisao> decisoes = Decisoes();
        QVERIFY(!decisoes.isEmpty());
        QSet<QString> vistos;
        for (const Decisao &d : decisoes) {
            QVERIFY2(!vistos.contains(d.codigo), qPrintable(d.codigo + " decided twice"));
            vistos.insert(d.codigo);
            QVERIFY2(Tipo_Do_Motivo(d.motivo) == d.tipo, qPrintable(d.codigo + ": " + d.motivo));
            QSqlQuery q(Banco::db());
            QVERIFY(Banco::Executa(QStringLiteral("SELECT In_Mensagem, count(*) FROM CB_MENSAGENS WHERE CO_MENSAGEM = ?"),
                                   {d.codigo}, &q));
            QVERIFY(q.next());
            QVERIFY2(q.value(1).toInt() == 1, qPrintable(d.codigo + " is not delivered once"));
            QVERIFY2(q.value(0).toString() == d.tipo, qPrintable(d.codigo + " is delivered as " + q.value(0).toString()));
        }
    }

    // Flags travel only in a file that could be written: a message that sets
    // one never stops the writing.
    void every_flag_message_is_a_decided_warning()
    {
        QSet<QString> decididos;
        for (const Decisao &d : Decisoes())
            if (d.tipo == u"4")
                decididos.insert(d.codigo);
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT CO_MENSAGEM, In_Mensagem, IN_LINHA, nu_parametro FROM CB_MENSAGENS "
                                              "WHERE coalesce(nu_parametro, 0) <> 0"),
                               {}, &q));
        while (q.next()) {
            const QString codigo = q.value(0).toString();
            QVERIFY2(decididos.contains(codigo), qPrintable(codigo + " sets a flag and is not a decided warning"));
            const int posicao = q.value(3).toInt();
            QVERIFY2(posicao >= 1 && posicao <= 228, qPrintable(codigo));
        }
    }
};

QTEST_GUILESS_MAIN(tst_Tipos_Mensagens)
#include "tst_Tipos_Mensagens.moc"
