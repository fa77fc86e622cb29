#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/DatabaseBuilder.h"
#include "platform/ProgramEnd.h"
#include "shell/Inicio.h"
#include "shell/Principal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <cstdio>

#include <sqlite3.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

Inicio::Ambiente ambienteBom()
{
    Inicio::Ambiente a;
    a.regionais.valores = {{14, ","}, {15, "."}, {16, "3;3"}, {17, "2"}, {22, ","}, {23, "."}, {24, "3;3"}, {25, "2"},
                           {29, "/"}, {31, "dd/MM/yyyy"}};
    a.resolveFonte = [](const QString &f) { return f == "Liberation Sans" || f == "Arial" ? QString("Liberation Sans") : QString("DejaVu Sans"); };
    return a;
}

// The start up to the main window's load, as far as the database goes; a start
// that ends puts the database back as it was before the compaction, as the
// program does.
bool inicia()
{
    try {
        Inicio::Verifica_Ambiente(ambienteBom());
        return true;
    } catch (const EncerramentoPrograma &) {
        Inicio::Desfaz_Compactacao();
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
// transported rows, sheet 20's creditor balance stored with a minus as an earlier
// release's form stored it, the period's month count trimmed as an earlier release's
// restore gave it back; no DIC_MASCARA; DECLARACAO without In_Operacao (a column
// between others); older rows in three code tables.
void tornaAntigo(const QString &arquivo)
{
    ArquivoBanco a(arquivo);
    a.executa("PRAGMA foreign_keys = ON");
    for (const QString &cnpj : {QString("11222333000181"), QString("22333444000109")}) {
        a.executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Forma_Tributacao, No_Nome_Empresarial, In_Qtd_Meses_Periodo) "
                  "VALUES ('" + cnpj + "', '1', 'EMPRESA', '6')");
        const QString d = a.linhas("SELECT last_insert_rowid()").value(0).value(0);
        a.executa("INSERT INTO PJ_LUCRO_REAL (In_Declaracao, In_Trimestre, In_Coluna, Linha_01) VALUES (" + d + ", 4, 1, 1234.56)");
        a.executa("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Nu_CPF_CNPJ, No_Nome_Empresarial) "
                  "VALUES (" + d + ", '26', '12345678909', 'SÓCIO')");
        a.executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) VALUES (" + d + ", '000100')");
        const QString e = a.linhas("SELECT last_insert_rowid()").value(0).value(0);
        a.executa("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, Linha_01, Linha_04, In_Credor_Devedor) "
                  "VALUES (" + e + ", '01', 10, -400.5, '1')");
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

bool mesmosBytes(const QString &um, const QString &outro)
{
    QFile a(um), b(outro);
    return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
}

// A layer over SQLite's file system, for the process that refreshes (this
// program with --atualiza), that counts the changes the refresh makes to the
// files of the folder: a write, a truncation, a file made or deleted. Told a
// number, the process ends itself with SIGKILL just before that change, which
// leaves the files exactly as a kill at that moment would; told one more than
// there are, it ends so once the refresh is done.
namespace Corte {

sqlite3_vfs *original = nullptr;
sqlite3_vfs camada;
sqlite3_io_methods metodos;
long long feitas = 0;
long long antesDe = 0;
// The changes that begin a step of the journal's protocol: a file made,
// truncated or deleted, and the first change after a sync.
QList<long long> marcos;
bool sincronizado = false;

struct Arquivo
{
    sqlite3_file base;
    sqlite3_file *real;
    bool daPasta;    // not one of SQLite's temporary files
};

void muda(bool daPasta, bool marco = false)
{
    if (!daPasta)
        return;
    if (++feitas == antesDe)
        ::kill(::getpid(), SIGKILL);
    if (marco || sincronizado)
        marcos << feitas;
    sincronizado = false;
}

Arquivo *de(sqlite3_file *f) { return reinterpret_cast<Arquivo *>(f); }
sqlite3_file *real(sqlite3_file *f) { return de(f)->real; }

int fecha(sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); }
int le(sqlite3_file *f, void *p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); }
int escreve(sqlite3_file *f, const void *p, int n, sqlite3_int64 o)
{
    muda(de(f)->daPasta);
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
int trunca(sqlite3_file *f, sqlite3_int64 t)
{
    muda(de(f)->daPasta, true);
    return real(f)->pMethods->xTruncate(real(f), t);
}
int sincroniza(sqlite3_file *f, int flags)
{
    sincronizado = sincronizado || de(f)->daPasta;
    return real(f)->pMethods->xSync(real(f), flags);
}
int tamanho(sqlite3_file *f, sqlite3_int64 *t) { return real(f)->pMethods->xFileSize(real(f), t); }
int trava(sqlite3_file *f, int n) { return real(f)->pMethods->xLock(real(f), n); }
int destrava(sqlite3_file *f, int n) { return real(f)->pMethods->xUnlock(real(f), n); }
int reservada(sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int controle(sqlite3_file *f, int op, void *a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int setor(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int caracteristicas(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

int abre(sqlite3_vfs *, const char *nome, sqlite3_file *f, int flags, int *saida)
{
    Arquivo *a = de(f);
    a->real = reinterpret_cast<sqlite3_file *>(a + 1);
    a->daPasta = nome && !(flags & (SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL
                                    | SQLITE_OPEN_TRANSIENT_DB));
    if ((flags & SQLITE_OPEN_CREATE) && a->daPasta && ::access(nome, F_OK) != 0)
        muda(true, true);
    const int rc = original->xOpen(original, nome, a->real, flags, saida);
    f->pMethods = a->real->pMethods ? &metodos : nullptr;
    return rc;
}

int apaga(sqlite3_vfs *, const char *nome, int sincroniza)
{
    muda(true, true);
    return original->xDelete(original, nome, sincroniza);
}

void instala(long long corte)
{
    antesDe = corte;
    original = sqlite3_vfs_find(nullptr);
    camada = *original;
    camada.zName = "kova_corte";
    camada.pNext = nullptr;
    camada.szOsFile = int(sizeof(Arquivo)) + original->szOsFile;
    camada.xOpen = abre;
    camada.xDelete = apaga;
    metodos = {1, fecha, le, escreve, trunca, sincroniza, tamanho, trava, destrava, reservada, controle, setor,
               caracteristicas};
    sqlite3_vfs_register(&camada, 1);
}

void termina()
{
    if (antesDe > feitas)
        ::kill(::getpid(), SIGKILL);
}

}

QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The start run in a child process under the account "nobody", to which the
// program folder and the files in it have been given, the model and its journal
// excepted: the messages it shows, one a line of the file given. The child's
// status: 0 the start went on, 1 it ended, 2 the account cannot reach the folder.
int iniciaComoOutraConta(uid_t conta, gid_t grupo, const QString &mensagens)
{
    const pid_t filho = ::fork();
    if (filho < 0)
        return -1;
    if (filho == 0) {
        if (::setgid(grupo) != 0 || ::setuid(conta) != 0)
            ::_exit(3);
        if (!QFileInfo(VarPublica::Pasta_Aplicativo + "/KOVA2011.MDB").isWritable())
            ::_exit(2);
        ScriptedResponder r;
        const bool seguiu = inicia();
        QFile f(mensagens);
        if (!f.open(QIODevice::WriteOnly) || f.write(r.textos().join(u'\x1e').toUtf8()) < 0 || !f.flush())
            ::_exit(3);
        ::_exit(seguiu ? 0 : 1);
    }
    int estado = 0;
    return ::waitpid(filho, &estado, 0) == filho && WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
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
            // The user's tables: every row and value as before, plus the new column at its
            // default, sheet 20's balance without its sign, its side as it was, and the
            // month count in its two characters.
            QStringList semNova = depois[tabela];
            for (QString &linha : semNova) {
                if (tabela == "DECLARACAO") {
                    QVERIFY2(linha.contains("In_Operacao=0;"), qPrintable(linha));
                    linha.remove("In_Operacao=0;");
                    QVERIFY2(linha.contains("In_Qtd_Meses_Periodo=6 ;"), qPrintable(linha));
                    linha.replace("In_Qtd_Meses_Periodo=6 ;", "In_Qtd_Meses_Periodo=6;");
                }
                if (tabela == "IPI_APURACAO_SALDO") {
                    QVERIFY2(linha.contains("Linha_04=400.5"), qPrintable(linha));
                    linha.replace("Linha_04=400.5", "Linha_04=-400.5");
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

    // A write to the model cut short (by anything that ever wrote it) leaves a hot journal beside
    // it, which only a connection that may write can roll back: the start lets SQLite do so and
    // goes on with the model as it was, whether the database needs a refresh or not.
    void a_hot_journal_beside_the_model_is_rolled_back_data()
    {
        QTest::addColumn<bool>("antigo");
        QTest::newRow("older database") << true;
        QTest::newRow("current database") << false;
    }

    void a_hot_journal_beside_the_model_is_rolled_back()
    {
        QFETCH(bool, antigo);
        ProgramaTemporario programa;
        if (antigo)
            tornaAntigo(programa.banco());
        const QMap<QString, QStringList> doModelo = Despeja_Banco(modelo(programa));
        QVERIFY(Morre_Em_Transacao(modelo(programa), "99888777000166"));

        ScriptedResponder r;
        QVERIFY2(inicia(), qPrintable(r.textos().join(" | ")));
        QCOMPARE(r.textos(), QStringList());
        QVERIFY(!QFile::exists(modelo(programa) + "-journal"));
        QCOMPARE(Despeja_Banco(modelo(programa)), doModelo);
        QCOMPARE(DatabaseBuilder::release(programa.banco()), DatabaseBuilder::release(modelo(programa)));
        QCOMPARE(QFile::exists(copia(programa)), antigo);
        QVERIFY(carrega());
        QCOMPARE(r.textos(), QStringList());
    }

    // A model that cannot be written cannot be rolled back: it is not damaged. The start ends
    // naming it, refresh due or not, and leaves the database, the model and its journal as they
    // were. The model is marked read-only, which binds the superuser too, or belongs to another
    // account than the one that runs the program.
    void a_hot_journal_beside_a_model_that_cannot_be_written_ends_the_start_data()
    {
        QTest::addColumn<bool>("antigo");
        QTest::addColumn<bool>("outraConta");
        QTest::newRow("older database, model read-only") << true << false;
        QTest::newRow("current database, model read-only") << false << false;
        QTest::newRow("current database, model of another account") << false << true;
    }

    void a_hot_journal_beside_a_model_that_cannot_be_written_ends_the_start()
    {
        QFETCH(bool, antigo);
        QFETCH(bool, outraConta);
        const passwd *ninguem = ::getpwnam("nobody");
        if (outraConta && (::geteuid() != 0 || !ninguem))
            QSKIP("only the superuser can run the start under another account");
        ProgramaTemporario programa;
        if (antigo)
            tornaAntigo(programa.banco());
        QVERIFY(Morre_Em_Transacao(modelo(programa), "99888777000166"));
        const QString diario = modelo(programa) + "-journal";
        const QStringList arquivos{programa.banco(), modelo(programa), diario};
        QList<QByteArray> antes;
        for (const QString &arquivo : arquivos)
            antes << conteudo(arquivo);

        QStringList textos;
        if (outraConta) {
            const QFile::Permissions leitura = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
            QVERIFY(QFile::setPermissions(modelo(programa), leitura) && QFile::setPermissions(diario, leitura));
            QVERIFY(QFile::setPermissions(programa.pasta(), leitura | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
            QVERIFY(::chown(QFile::encodeName(programa.pasta()).constData(), ninguem->pw_uid, ninguem->pw_gid) == 0);
            for (const QString &nome : QDir(programa.pasta()).entryList(QDir::Files))
                if (!nome.startsWith(DatabaseBuilder::ArquivoModelo))
                    QVERIFY(::chown(QFile::encodeName(programa.pasta() + "/" + nome).constData(), ninguem->pw_uid,
                                    ninguem->pw_gid) == 0);
            const QString mensagens = programa.pasta() + "/mensagens";
            const int estado = iniciaComoOutraConta(ninguem->pw_uid, ninguem->pw_gid, mensagens);
            if (estado == 2)
                QSKIP("another account cannot reach the temporary folder here");
            QCOMPARE(estado, 1);
            textos = QString::fromUtf8(conteudo(mensagens)).split(u'\x1e');
        } else {
            QVERIFY(QFile::setPermissions(modelo(programa), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            ScriptedResponder r;
            QVERIFY(!inicia());
            textos = r.textos();
        }
        QCOMPARE(textos, QStringList{"O arquivo do banco de dados, " + modelo(programa)
                                     + " , está protegido contra gravação.\nRetire a proteção do arquivo e inicie o "
                                       "programa novamente. O arquivo não foi alterado."});
        for (qsizetype i = 0; i < arquivos.size(); ++i)
            QVERIFY2(conteudo(arquivos[i]) == antes[i], qPrintable(arquivos[i]));
        QVERIFY(!QFile::exists(copia(programa)));
    }

    void a_start_that_cannot_refresh_ends_and_leaves_the_database_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensagem");   // %1: the program folder
        const QString danificado = "Arquivo do sistema, %1/ModKOVA2011.MDB danificado. Sistema corrompido.\n"
                                   "Reinstale o Programa KOVA 2011";
        QTest::newRow("newer release")
            << "newer"
            << "O banco de dados %1/KOVA2011.MDB foi atualizado por uma versão mais recente do programa KOVA 2011 e não pode ser "
               "usado por esta.\nInstale a versão mais recente do programa. O arquivo não foi alterado.";
        QTest::newRow("model missing")
            << "missing" << "Arquivo do sistema, %1/ModKOVA2011.MDB não encontrado. Sistema corrompido.\n"
                            "Reinstale o Programa KOVA 2011";
        QTest::newRow("model without release") << "norelease" << danificado;
        QTest::newRow("model not a database") << "garbage" << danificado;
        QTest::newRow("model empty") << "empty" << danificado;
        QTest::newRow("model with a damaged page") << "page" << danificado;
    }

    // The database is left byte for byte, and no copy of it stays behind: nothing was refreshed.
    void a_start_that_cannot_refresh_ends_and_leaves_the_database()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensagem);
        ProgramaTemporario programa;
        tornaAntigo(programa.banco());
        QFile arquivoModelo(modelo(programa));
        if (caso == "newer") {
            ArquivoBanco(programa.banco()).executa(QString("PRAGMA user_version = %1").arg(DatabaseBuilder::release(modelo(programa)) + 1));
        } else if (caso == "missing") {
            QVERIFY(arquivoModelo.remove());
        } else if (caso == "norelease") {
            ArquivoBanco(modelo(programa)).executa("PRAGMA user_version = 0");
        } else if (caso == "garbage") {
            QVERIFY(arquivoModelo.open(QIODevice::WriteOnly));
            arquivoModelo.write(QByteArray(8192, 'x'));
        } else if (caso == "empty") {
            QVERIFY(arquivoModelo.open(QIODevice::WriteOnly));
        } else {
            // The page of a delivered table that the refresh copies row by row; the model's
            // version and release stay readable.
            const QString raiz = ArquivoBanco(modelo(programa)).linhas("SELECT rootpage FROM sqlite_master WHERE name = 'CB_UF'").value(0).value(0);
            const int tamanho = ArquivoBanco(modelo(programa)).linhas("PRAGMA page_size").value(0).value(0).toInt();
            QVERIFY(raiz.toInt() > 1 && tamanho > 0);
            QVERIFY(arquivoModelo.open(QIODevice::ReadWrite));
            QVERIFY(arquivoModelo.seek(qint64(raiz.toInt() - 1) * tamanho));
            arquivoModelo.write(QByteArray(tamanho, 'x'));
        }
        arquivoModelo.close();
        QFile::remove(copia(programa));
        QFile banco(programa.banco());
        QVERIFY(banco.open(QIODevice::ReadOnly));
        const QByteArray antes = banco.readAll();
        banco.close();

        ScriptedResponder r;
        QVERIFY(!inicia());
        QCOMPARE(r.textos(), QStringList{mensagem.arg(programa.pasta())});
        QVERIFY(banco.open(QIODevice::ReadOnly));
        QVERIFY(banco.readAll() == antes);
        QVERIFY(!QFile::exists(copia(programa)));
    }

    // The refresh runs in a process of its own, which ends itself with SIGKILL just before one of
    // the changes it makes to the files (Corte): before each step of the journal's protocol and
    // just after it began (a journal made or deleted, the writes after each sync), at the first
    // and last changes, at a few spread over the rest, and once it is done. The file that
    // remains, with the journal beside it, must read as the old database or the new one, and the
    // next start must succeed and leave the folder holding only the program's files (no journal
    // of any kind). The copy of the database made before the refresh's transaction is written
    // by the program, not through SQLite: the layer does not see it, so it is not a kill point
    // here (it is put in place whole by one rename, or not at all).
    void a_kill_during_the_refresh_leaves_the_old_or_the_new_database()
    {
        ProgramaTemporario programa;
        tornaAntigo(programa.banco());
        const QString antigo = programa.pasta() + "/antigo.db";
        QVERIFY(QFile::copy(programa.banco(), antigo));
        const QMap<QString, QStringList> antes = Despeja_Banco(antigo);

        // A refresh takes a second or two; one that has not ended within the suite's bound hangs.
        const auto refresca = [&](long long corte, QProcess &processo) {
            processo.start(QCoreApplication::applicationFilePath(),
                           {"--atualiza", modelo(programa), programa.banco(), copia(programa), QString::number(corte)});
            if (processo.waitForFinished(Espera_Maxima_ms))
                return true;
            processo.kill();
            if (!processo.waitForFinished(Espera_Maxima_ms))
                qWarning("the refresh that hung did not end when killed");
            return false;
        };
        const auto naoTerminou = [](long long corte) {
            const QString prazo = QStringLiteral(" did not end within %1 s").arg(Espera_Maxima_ms / 1000);
            return corte == 0 ? QString("the refresh") + prazo
                              : QString("the refresh to be killed before change %1").arg(corte) + prazo;
        };
        // The count of changes, then the changes that begin a step of the journal's protocol.
        long long mudancas = 0;
        QList<long long> cortes;
        {
            QProcess processo;
            QVERIFY2(refresca(0, processo), qPrintable(naoTerminou(0)));
            QCOMPARE(processo.exitStatus(), QProcess::NormalExit);
            QCOMPARE(processo.exitCode(), 0);
            const QList<QByteArray> numeros = processo.readAllStandardOutput().simplified().split(' ');
            mudancas = numeros.value(0).toLongLong();
            // Before each step and just after it has begun.
            for (qsizetype i = 1; i < numeros.size(); ++i)
                cortes << numeros[i].toLongLong() << numeros[i].toLongLong() + 1;
        }
        QVERIFY2(mudancas > 8, "the layer saw no refresh");
        const QMap<QString, QStringList> depois = Despeja_Banco(programa.banco());
        QVERIFY(depois != antes);
        const QString novo = programa.pasta() + "/novo.db";
        QVERIFY(QFile::copy(programa.banco(), novo));
        // The folder as a start leaves it.
        QStringList esperados;
        {
            ScriptedResponder r;
            QVERIFY2(inicia() && carrega(), qPrintable(r.textos().join(" | ")));
            esperados = arquivosPasta(programa);
        }

        // The first and the last changes, a few spread over the rest, and once the refresh is done.
        cortes << 1 << 2 << mudancas - 1 << mudancas << mudancas + 1;
        for (long long k = 1; k <= 4; ++k)
            cortes << mudancas * k / 5;
        std::sort(cortes.begin(), cortes.end());
        cortes.erase(std::unique(cortes.begin(), cortes.end()), cortes.end());

        const QString diario = programa.banco() + "-journal";
        const QString exame = programa.pasta() + "/exame.db";
        int velhos = 0, novos = 0;
        for (long long corte : cortes) {
            QVERIFY(copiaArquivo(antigo, programa.banco()));
            QFile::remove(diario);
            QFile::remove(copia(programa));
            QProcess processo;
            QVERIFY2(refresca(corte, processo), qPrintable(naoTerminou(corte)));
            const QString onde = QString("killed before change %1 of %2").arg(corte).arg(mudancas);
            QVERIFY2(processo.exitStatus() == QProcess::CrashExit, qPrintable(onde + ": the refresh was not killed"));

            // A copy, so that the start below meets the journal exactly as the kill left it. A
            // journal played back gives the old file back byte for byte, and a refresh that ended
            // leaves the new one; anything else is compared row by row.
            QVERIFY(copiaArquivo(programa.banco(), exame));
            QVERIFY(copiaArquivo(diario, exame + "-journal"));
            ArquivoBanco(exame).linhas("SELECT count(*) FROM sqlite_master");
            bool velho = mesmosBytes(exame, antigo);
            if (!velho && !mesmosBytes(exame, novo)) {
                const QMap<QString, QStringList> restou = Despeja_Banco(exame);
                QVERIFY2(restou == antes || restou == depois, qPrintable(onde + ": a mix of old and new"));
                velho = restou == antes;
            }
            QFile::remove(exame);
            QFile::remove(exame + "-journal");
            (velho ? velhos : novos)++;

            ScriptedResponder r;
            QVERIFY2(inicia() && carrega(), qPrintable(onde + ": " + r.textos().join(" | ")));
            QCOMPARE(DatabaseBuilder::release(programa.banco()), DatabaseBuilder::release(modelo(programa)));
            QVERIFY2(arquivosPasta(programa) == esperados,
                     qPrintable(onde + ": " + arquivosPasta(programa).join(", ")));
        }
        qInfo("%d kills left the old database, %d the new one", velhos, novos);
    }
};

int main(int argc, char *argv[])
{
    // The refresh alone, killed before the change given (0: none; the count then printed).
    if (argc == 6 && QByteArray(argv[1]) == "--atualiza") {
        Corte::instala(QByteArray(argv[5]).toLongLong());
        QCoreApplication app(argc, argv);
        QString erro;
        const auto s = DatabaseBuilder::poeEmDia(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                                 QString::fromLocal8Bit(argv[4]), &erro, Banco::Repara_Formas_Gravadas);
        Corte::termina();
        std::printf("%lld", Corte::feitas);
        for (long long marco : Corte::marcos)
            std::printf(" %lld", marco);
        std::printf("\n");
        return s == DatabaseBuilder::Situacao::Atualizada || s == DatabaseBuilder::Situacao::Atual ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    tst_Atualiza_Dados teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_Atualiza_Dados.moc"
