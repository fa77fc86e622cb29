#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/DatabaseBuilder.h"
#include "platform/ProgramEnd.h"
#include "shell/Inicio.h"
#include "shell/Principal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <csignal>

namespace {

Inicio::Ambiente ambienteBom()
{
    Inicio::Ambiente a;
    a.regionais.valores = {{14, ","}, {15, "."}, {16, "3;3"}, {17, "2"}, {22, ","}, {23, "."}, {24, "3;3"}, {25, "2"},
                           {29, "/"}, {31, "dd/MM/yyyy"}};
    a.resolveFonte = [](const QString &f) { return f == "Liberation Sans" || f == "Arial" ? QString("Liberation Sans") : QString("DejaVu Sans"); };
    return a;
}

// The start up to the main window's load, as far as the database goes.
bool inicia()
{
    try {
        Inicio::Verifica_Ambiente(ambienteBom());
        return true;
    } catch (const EncerramentoPrograma &) {
        return false;
    }
}

bool carrega()
{
    try {
        Principal::Carrega_Principal();
        Banco::Fecha_Banco_Dados();
        return true;
    } catch (const EncerramentoPrograma &) {
        Banco::Fecha_Banco_Dados();
        return false;
    }
}

// A database of an older data release: two declarations with sheet, list, child and
// transported rows; no DIC_MASCARA; DECLARACAO without In_Operacao (a column between
// others); older rows in three code tables.
void tornaAntigo(const QString &arquivo)
{
    ArquivoBanco a(arquivo);
    a.executa("PRAGMA foreign_keys = ON");
    for (const QString &cnpj : {QString("11222333000181"), QString("22333444000109")}) {
        a.executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Forma_Tributacao, No_Nome_Empresarial) VALUES ('" + cnpj + "', '1', 'EMPRESA')");
        const QString d = a.linhas("SELECT last_insert_rowid()").value(0).value(0);
        a.executa("INSERT INTO PJ_LUCRO_REAL (In_Declaracao, In_Trimestre, In_Coluna, Linha_01) VALUES (" + d + ", 4, 1, 1234.56)");
        a.executa("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Nu_CPF_CNPJ, No_Nome_Empresarial) "
                  "VALUES (" + d + ", '26', '12345678909', 'SÓCIO')");
        a.executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) VALUES (" + d + ", '000100')");
        const QString e = a.linhas("SELECT last_insert_rowid()").value(0).value(0);
        a.executa("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, Linha_01) VALUES (" + e + ", '01', 10)");
        a.executa("INSERT INTO TRANSPORTE VALUES (" + d + ", '04A', 1, 0, 0, 55.5)");
    }
    a.executa("DROP TABLE DIC_MASCARA");
    a.executa("ALTER TABLE DECLARACAO DROP COLUMN In_Operacao");
    a.executa("UPDATE CB_UF SET Co_Uf = 'ZZ' WHERE Co_Uf = 'RO'");
    a.executa("DELETE FROM CB_PAIS WHERE Co_Pais = '013'");
    a.executa("UPDATE CB_MENSAGENS SET No_Mensagem = 'texto antigo' WHERE CO_MENSAGEM = '990052'");
    a.executa("PRAGMA user_version = 0");
}

QStringList entregues()
{
    QStringList nomes;
    ArquivoBanco a(ProgramaTemporario::pastaIntacta() + "/KOVA2011.MDB");
    for (const QStringList &l : a.linhas("SELECT No_Tabela FROM TABELAS_BANCO WHERE In_Entregue = '1'"))
        nomes << l.value(0);
    return nomes;
}

QString modelo(const ProgramaTemporario &programa)
{
    return programa.pasta() + "/" + DatabaseBuilder::ArquivoModelo;
}

QString copia(const ProgramaTemporario &programa)
{
    return programa.pasta() + "/" + DatabaseBuilder::ArquivoAnterior;
}

bool copiaArquivo(const QString &origem, const QString &destino)
{
    QFile::remove(destino);
    return !QFile::exists(origem) || QFile::copy(origem, destino);
}

// Every name in the folder but the copy a refresh leaves, which the next start
// makes or removes as the database it finds asks.
QStringList arquivosPasta(const ProgramaTemporario &programa)
{
    QStringList nomes = QDir(programa.pasta())
                            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    nomes.removeAll(DatabaseBuilder::ArquivoAnterior);
    return nomes;
}

}

class tst_Atualiza_Dados : public QObject
{
    Q_OBJECT

private slots:
    void one_start_brings_an_older_database_up_to_date()
    {
        ProgramaTemporario programa;
        tornaAntigo(programa.banco());
        const QMap<QString, QStringList> antes = Despeja_Banco(programa.banco());
        ScriptedResponder r;
        QVERIFY(inicia());
        QCOMPARE(r.textos(), QStringList());

        const QMap<QString, QStringList> depois = Despeja_Banco(programa.banco());
        const QMap<QString, QStringList> intacto = Despeja_Banco(ProgramaTemporario::pastaIntacta() + "/KOVA2011.MDB");
        const QStringList delivered = entregues();
        for (const QString &tabela : intacto.keys()) {
            if (delivered.contains(tabela)) {
                QVERIFY2(depois[tabela] == intacto[tabela], qPrintable(tabela));
                continue;
            }
            // The user's tables: every row and value as before, plus the new column at its default.
            QStringList semNova = depois[tabela];
            for (QString &linha : semNova) {
                if (tabela == "DECLARACAO") {
                    QVERIFY2(linha.contains("In_Operacao=0;"), qPrintable(linha));
                    linha.remove("In_Operacao=0;");
                }
            }
            QVERIFY2(semNova == antes[tabela], qPrintable(tabela));
        }
        QCOMPARE(depois["DECLARACAO"].size(), 2);
        QCOMPARE(depois["IPI_APURACAO_SALDO"].size(), 2);
        QCOMPARE(DatabaseBuilder::release(programa.banco()), DatabaseBuilder::release(modelo(programa)));
        QVERIFY(QFile::exists(copia(programa)));
        QCOMPARE(Despeja_Banco(copia(programa)), antes);
        QVERIFY(carrega());
        QCOMPARE(r.textos(), QStringList());

        const QMap<QString, QStringList> carregado = Despeja_Banco(programa.banco());
        QVERIFY(inicia());
        QCOMPARE(Despeja_Banco(programa.banco()), carregado);
        QVERIFY(!QFile::exists(copia(programa)));
        QVERIFY(carrega());
        QCOMPARE(r.textos(), QStringList());
    }

    void a_start_that_cannot_refresh_ends_and_leaves_the_database_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("newer release") << "newer" << "foi atualizado por uma versão mais recente do programa";
        QTest::newRow("model missing") << "missing" << "ModKOVA2011.MDB não encontrado";
        QTest::newRow("model unreadable") << "broken" << "Não foi possível atualizar as tabelas do sistema";
    }

    void a_start_that_cannot_refresh_ends_and_leaves_the_database()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensagem);
        ProgramaTemporario programa;
        tornaAntigo(programa.banco());
        if (caso == "newer")
            ArquivoBanco(programa.banco()).executa(QString("PRAGMA user_version = %1").arg(DatabaseBuilder::release(modelo(programa)) + 1));
        else if (caso == "missing")
            QFile::remove(modelo(programa));
        else
            ArquivoBanco(modelo(programa)).executa("PRAGMA user_version = 0");
        const QMap<QString, QStringList> antes = Despeja_Banco(programa.banco());
        const int release = DatabaseBuilder::release(programa.banco());
        ScriptedResponder r;
        QVERIFY(!inicia());
        QCOMPARE(r.pedidos.size(), 1);
        QVERIFY2(r.pedidos[0].texto.contains(mensagem), qPrintable(r.pedidos[0].texto));
        QCOMPARE(Despeja_Banco(programa.banco()), antes);
        QCOMPARE(DatabaseBuilder::release(programa.banco()), release);
    }

    // The refresh runs in a process of its own (this program with --atualiza), killed at a
    // random moment of its run. The file that remains, with the journal beside it, must read
    // as the old database or the new one, and the next start must succeed and leave the
    // folder holding only the program's files (no journal of any kind).
    void a_kill_during_the_refresh_leaves_the_old_or_the_new_database()
    {
        ProgramaTemporario programa;
        tornaAntigo(programa.banco());
        const QString antigo = programa.pasta() + "/antigo.db";
        QVERIFY(QFile::copy(programa.banco(), antigo));
        const QMap<QString, QStringList> antes = Despeja_Banco(antigo);

        const QStringList argumentos{"--atualiza", modelo(programa), programa.banco(), copia(programa)};
        QElapsedTimer relogio;
        relogio.start();
        QCOMPARE(QProcess::execute(QCoreApplication::applicationFilePath(), argumentos), 0);
        const qint64 duracao = relogio.elapsed();
        const QMap<QString, QStringList> depois = Despeja_Banco(programa.banco());
        QVERIFY(depois != antes);

        // The folder as a start leaves it.
        QStringList esperados;
        {
            ScriptedResponder r;
            QVERIFY2(inicia() && carrega(), qPrintable(r.textos().join(" | ")));
            esperados = arquivosPasta(programa);
        }

        const QString diario = programa.banco() + "-journal";
        const QString exame = programa.pasta() + "/exame.db";
        int velhos = 0, novos = 0;
        for (int vez = 0; vez < 50; ++vez) {
            QVERIFY(copiaArquivo(antigo, programa.banco()));
            QFile::remove(diario);
            QFile::remove(copia(programa));
            const int espera = QRandomGenerator::global()->bounded(int(duracao) + 1);
            QProcess processo;
            processo.start(QCoreApplication::applicationFilePath(), argumentos);
            QVERIFY(processo.waitForStarted());
            QThread::msleep(espera);
            ::kill(pid_t(processo.processId()), SIGKILL);
            QVERIFY(processo.waitForFinished());

            // A copy, so that the start below meets the journal exactly as the kill left it.
            QVERIFY(copiaArquivo(programa.banco(), exame));
            QVERIFY(copiaArquivo(diario, exame + "-journal"));
            const QMap<QString, QStringList> restou = Despeja_Banco(exame);
            QFile::remove(exame);
            QFile::remove(exame + "-journal");
            const QString onde = QString("run %1, killed after %2 ms of %3").arg(vez).arg(espera).arg(duracao);
            QVERIFY2(restou == antes || restou == depois, qPrintable(onde + ": a mix of old and new"));
            (restou == antes ? velhos : novos)++;

            ScriptedResponder r;
            QVERIFY2(inicia() && carrega(), qPrintable(onde + ": " + r.textos().join(" | ")));
            QCOMPARE(DatabaseBuilder::release(programa.banco()), DatabaseBuilder::release(modelo(programa)));
            QCOMPARE(arquivosPasta(programa), esperados);
        }
        qInfo("%d kills left the old database, %d the new one", velhos, novos);
    }
};

int main(int argc, char *argv[])
{
    if (argc == 5 && QByteArray(argv[1]) == "--atualiza") {
        QCoreApplication app(argc, argv);
        QString erro;
        const auto s = DatabaseBuilder::poeEmDia(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                                 QString::fromLocal8Bit(argv[4]), &erro);
        return s == DatabaseBuilder::Situacao::Atualizada || s == DatabaseBuilder::Situacao::Atual ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    tst_Atualiza_Dados teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_Atualiza_Dados.moc"
