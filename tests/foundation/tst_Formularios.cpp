/*
 * Checks how a run-time error number becomes a message box and a return value, and how a path is
 * classed by the kind of unit it lies on. Before each test, init opens a temporary program, builds
 * a set of fake mounted units, moves to the fixed disk among them and fills the message table with
 * texts that name their own code. A test then runs the routine under a ScriptedResponder and
 * compares the value returned with the boxes recorded. The mount table sources, the current folder
 * and the pointer hook are shared by the whole process, so they are put back after each test.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/UiHooks.h"
#include "foundation/VarPublica.h"
#include "platform/MountTable.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

using namespace MessageService;

namespace {

// The codes the error routine shows, each with the number that leads to it.
const QStringList CodigosErro = {"990052", "990053", "990055", "990057", "990061", "990064", "990068", "990070", "991070",
                                 "990071", "990075", "990076", "990482", "991000", "993163", "999993"};

// The fixture and the expectations build the text the same way: 990053 gives "texto de 990053", so
// a comparison of texts is really a comparison of codes.
QString marca(const QString &codigo)
{
    return QStringLiteral("texto de ") + codigo;
}

// Makes the parent folders first, because QFile::open does not create them. The file is closed on
// return, so its content can be read at once.
bool escreve(const QString &caminho, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

// Units of a machine of the test's own: real folders, listed in a mount table
// beside a kernel block-device folder that says which disks are removable.
class Unidades
{
public:
    Unidades()
    {
        // Symbolic links in the temporary path are resolved, since QDir::currentPath gives the
        // real path and the mount points below must be spelled the same way.
        raiz = QFileInfo(dir.path()).canonicalFilePath();
        for (const char *pasta : {"cd", "rede", "samba", "memoria", "pen", "usb", "disco", "com espaco", "sys"})
            QDir().mkpath(raiz + u'/' + QLatin1String(pasta));
        const QByteArray r = raiz.toUtf8();
        // Each line has the fields of the kernel's mount table: device, mount point, type, options
        // and two numbers. Blanks separate the fields, so one inside a mount point is written
        // \040. The first line covers whatever no longer mount point covers, such as raiz itself.
        const QByteArray tabela =
            "/dev/sda1 / ext4 rw,relatime 0 0\n"
            "/dev/sr0 " + r + "/cd iso9660 ro 0 0\n"
            "servidor:/export " + r + "/rede nfs4 rw 0 0\n"
            "//servidor/dados " + r + "/samba cifs rw 0 0\n"
            "tmpfs " + r + "/memoria tmpfs rw 0 0\n"
            "/dev/sdb1 " + r + "/pen vfat rw 0 0\n"
            "/dev/sdc1 " + r + "/usb ext4 rw 0 0\n"
            "/dev/sdd1 " + r + "/disco ext4 rw 0 0\n"
            "/dev/sdb1 " + r + "/com\\040espaco vfat rw 0 0\n";
        escreve(raiz + "/mounts", tabela);
        // sda: a fixed disk; sdb: a card reader that says it is removable (the
        // flag sits on the disk, not on its partition); sdc: an external disk
        // that says it is fixed but hangs off a USB bus; sdd: fixed, no flag at all.
        disco("devices/pci0000:00/ata1/block/sda", "sda1", "0");
        disco("devices/pci0000:00/ata2/block/sdb", "sdb1", "1");
        disco("devices/pci0000:00/usb1/1-1/block/sdc", "sdc1", "0");
        disco("devices/pci0000:00/ata3/block/sdd", "sdd1", QByteArray());
        // Comes last, when the table and the disk folders are complete. The call hands back the
        // sources it replaces, which the destructor needs.
        anteriores = MountTable::setSources({raiz + "/mounts", raiz + "/sys"});
    }
    // The destructor's body runs before the members are destroyed, so the mount table stops
    // pointing into the temporary folder before dir removes it.
    ~Unidades() { MountTable::setSources(anteriores); }

    QString raiz;

private:
    // Imitates the kernel's layout for one disk. For "sdb1" the link sys/class/block/sdb1 leads to
    // the folder .../ata2/block/sdb/sdb1: its parent holds the removable flag, and the path itself
    // shows the bus, which is how sdc comes to hang off usb1.
    void disco(const QString &caminho, const QString &particao, const QByteArray &removivel)
    {
        const QString pasta = raiz + "/sys/" + caminho;
        QDir().mkpath(pasta + u'/' + particao);
        // A null array means that the disk has no flag file, as with sdd; "0" is not null and
        // writes a file that says fixed.
        if (!removivel.isNull())
            escreve(pasta + "/removable", removivel + '\n');
        QDir().mkpath(raiz + "/sys/class/block");
        // The link bears the partition's name because the mount table names partitions: /dev/sdb1
        // is looked up as sdb1, not as sdb.
        QFile::link(pasta + u'/' + particao, raiz + "/sys/class/block/" + particao);
    }

    QTemporaryDir dir;
    MountTable::Sources anteriores;
};

}

class tst_Formularios : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<Unidades> unidades;
    QString pastaInicial;

private slots:
    // Qt Test calls this before each test and again for each data row, so no row sees the rows,
    // folders or settings another one changed. The program has to be open before the statements on
    // its database.
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        unidades = std::make_unique<Unidades>();
        pastaInicial = QDir::currentPath();
        // Error 70 is judged by the current folder: here it gives 991070, in pen 990070. Starting
        // on the fixed disk settles the answer for tests that do not move.
        QVERIFY(QDir::setCurrent(unidades->raiz + "/disco"));
        // With the mode "Menu" the boxes appear although Mensagens_Ativas is 0; with "Edicao" the
        // same 0 suppresses them.
        VarPublica::Modo_Edicao = QStringLiteral("Menu");
        VarPublica::Mensagens_Ativas = 0;
        VarPublica::Operacao_Corrente = QStringLiteral("Importação");
        VarPublica::Rotina_Corrente = QStringLiteral("(LerR01)");
        // Each code shows a text that names it, so that a test sees which one came.
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM CB_MENSAGENS")));
        for (const QString &codigo : CodigosErro)
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO CB_MENSAGENS (CO_MENSAGEM, No_Mensagem, IN_MENSAGEM) VALUES (?, ?, '2')"),
                                   {codigo, marca(codigo)}));
    }

    void cleanup()
    {
        // The current folder lies inside the temporary units, so the process leaves it before they
        // are removed.
        QDir::setCurrent(pastaInicial);
        // One test installs a hook that refers to its own local counter; an empty hook takes its
        // place so that no later call reaches a variable that is gone.
        UiHooks::Restaura_Ponteiro_Padrao = [] {};
        unidades.reset();
        programa.reset();
    }

    // The code is usually 990000 plus the number: 52 gives 990052 and 3163 gives 993163. Two rows
    // depart from this: 70 on a fixed disk gives 991070, and 62 gives 999993.
    void each_error_shows_its_message_and_buttons_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("estilo");
        QTest::addColumn<int>("resultado");
        const int pergunta = vbRetryCancel + vbQuestion;   // 37
        const int critica = vbRetryCancel + vbCritical;    // 21
        QTest::newRow("52 bad file number") << 52 << int(vbCancel) << "990052" << pergunta << int(vbCancel);
        QTest::newRow("68 device unavailable") << 68 << int(vbRetry) << "990068" << pergunta << int(vbRetry);
        QTest::newRow("71 disk not ready, retry") << 71 << int(vbRetry) << "990071" << pergunta << int(vbRetry);
        QTest::newRow("71 disk not ready, cancel") << 71 << int(vbCancel) << "990071" << pergunta << int(vbCancel);
        QTest::newRow("75 path access") << 75 << int(vbRetry) << "990075" << pergunta << int(vbRetry);
        // A box with only an OK button gives vbNo, so that a caller does not take the answer for a
        // retry; 62 is the row that gives vbOK back.
        QTest::newRow("53 file not found, no retry") << 53 << int(vbOK) << "990053" << int(vbCritical) << int(vbNo);
        QTest::newRow("76 path not found, no retry") << 76 << int(vbOK) << "990076" << int(vbCritical) << int(vbNo);
        QTest::newRow("57 device i/o") << 57 << int(vbRetry) << "990057" << critica << int(vbRetry);
        QTest::newRow("61 disk full") << 61 << int(vbCancel) << "990061" << critica << int(vbCancel);
        QTest::newRow("64 bad file name") << 64 << int(vbRetry) << "990064" << critica << int(vbRetry);
        QTest::newRow("1000 four digits") << 1000 << int(vbRetry) << "991000" << critica << int(vbRetry);
        QTest::newRow("70 on a fixed disk") << 70 << int(vbRetry) << "991070" << critica << int(vbRetry);
        QTest::newRow("55 already open, no choice") << 55 << int(vbOK) << "990055" << int(vbCritical) << int(vbNo);
        QTest::newRow("482 printer, OK gives No") << 482 << int(vbOK) << "990482" << int(vbCritical) << int(vbNo);
        QTest::newRow("3163 field too small") << 3163 << int(vbOK) << "993163" << int(vbCritical) << int(vbNo);
        QTest::newRow("62 past end, own code") << 62 << int(vbOK) << "999993" << int(vbCritical) << int(vbOK);
    }

    void each_error_shows_its_message_and_buttons()
    {
        QFETCH(int, numero);
        QFETCH(int, resposta);
        QFETCH(QString, codigo);
        QFETCH(int, estilo);
        QFETCH(int, resultado);
        ScriptedResponder r;
        r.responde(resposta);
        // The description passed in must not show up, since a code with a stored message shows
        // that message alone.
        QCOMPARE(Formularios::Trata_Erro_Execucao(numero, QStringLiteral("descrição do sistema")), resultado);
        QCOMPARE(r.textos(), QStringList{marca(codigo)});
        QCOMPARE(r.pedidos[0].estilo, estilo);
    }

    void permission_denied_on_removable_media_blames_the_medium_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("card reader") << "pen" << "990070";
        QTest::newRow("subfolder of it") << "pen/DECLARACOES" << "990070";
        // This disk's own flag says fixed, so the row passes only if the USB bus in its path is
        // taken into account.
        QTest::newRow("external USB disk") << "usb" << "990070";
        QTest::newRow("fixed disk") << "disco" << "991070";
        QTest::newRow("network") << "rede" << "991070";
    }

    void permission_denied_on_removable_media_blames_the_medium()
    {
        QFETCH(QString, pasta);
        QFETCH(QString, codigo);
        // The fixture makes only the top folders, and setCurrent fails on a missing one, so
        // pen/DECLARACOES is made here.
        QVERIFY(QDir().mkpath(unidades->raiz + u'/' + pasta));
        QVERIFY(QDir::setCurrent(unidades->raiz + u'/' + pasta));
        ScriptedResponder r;
        QCOMPARE(Formularios::Trata_Erro_Execucao(RuntimeError::PermissionDenied, QString()), int(vbRetry));
        QCOMPARE(r.textos(), QStringList{marca(codigo)});
    }

    void an_error_without_a_message_is_shown_with_number_and_description()
    {
        // A real database failure, as a caller receives it.
        QSqlQuery q(Banco::db());
        // The code is one that init has already stored and the other columns are left out; the
        // test needs the database to refuse the row.
        q.prepare(QStringLiteral("INSERT INTO CB_MENSAGENS (CO_MENSAGEM) VALUES (?)"));
        q.addBindValue(CodigosErro.first());
        QVERIFY(!q.exec());
        const RuntimeError::Error erro = RuntimeError::fromSql(q.lastError());
        QVERIFY2(erro.number != 0 && !erro.description.isEmpty(), qPrintable(q.lastError().text()));

        ScriptedResponder r;
        r.responde(vbOK);
        // Erro_Ja_Exibido tells the caller that the error itself has been shown, as number and
        // description, in place of a stored message.
        QCOMPARE(Formularios::Trata_Erro_Execucao(erro.number, erro.description), Formularios::Erro_Ja_Exibido);
        QCOMPARE(r.textos(), QStringList{QString::number(erro.number) + " - " + erro.description});
        QCOMPARE(r.pedidos[0].estilo, int(vbCritical));
        QCOMPARE(r.pedidos[0].titulo, QString("Importação - (LerR01)"));

        // A file error of the platform that has no message of its own either.
        const RuntimeError::Error existe = RuntimeError::fromErrno(EEXIST);
        QCOMPARE(existe.number, RuntimeError::FileAlreadyExists);
        QCOMPARE(Formularios::Trata_Erro_Execucao(existe.number, existe.description), Formularios::Erro_Ja_Exibido);
        QCOMPARE(r.textos().last(), "58 - " + existe.description);
        // The count of open messages is back at zero once both boxes have been answered.
        QCOMPARE(VarPublica::Mensagem_Aberta, short(0));
    }

    // The lookup of the message fails here as well, and the box must still report the first error,
    // 71, rather than that second failure. Dropping the table harms no other test, as init opens a
    // new program.
    void an_unreadable_message_table_still_shows_the_error()
    {
        QVERIFY(Banco::Executa(QStringLiteral("DROP TABLE CB_MENSAGENS")));
        ScriptedResponder r;
        QCOMPARE(Formularios::Trata_Erro_Execucao(RuntimeError::DiskNotReady, QStringLiteral("sem disco")),
                 Formularios::Erro_Ja_Exibido);
        QCOMPARE(r.textos(), QStringList{"71 - sem disco"});
    }

    // A missing file and a file where a folder should be are shown in words,
    // never with the library's English text.
    void missing_files_and_folders_reach_their_messages()
    {
        ScriptedResponder r;
        QCOMPARE(Formularios::Trata_Erro_Execucao(RuntimeError::fromErrno(ENOENT).number, QStringLiteral("No such file")),
                 int(vbNo));
        QCOMPARE(Formularios::Trata_Erro_Execucao(RuntimeError::fromErrno(ENOTDIR).number, QStringLiteral("Not a directory")),
                 int(vbNo));
        QCOMPARE(r.textos(), (QStringList{marca("990053"), marca("990076")}));
        QCOMPARE(r.pedidos[1].estilo, int(vbCritical));
    }

    void platform_failures_reach_the_right_message()
    {
        // Qt reports a full disk as a resource error, not a write error.
        QFile cheio(QStringLiteral("/dev/full"));
        // Unbuffered, so that the write reaches the device at once and fails there; with a buffer
        // it would report one byte written and the error would come only at the flush.
        if (!cheio.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("no /dev/full here");
        QCOMPARE(cheio.write("x", 1), qint64(-1));
        const RuntimeError::Error porQt = RuntimeError::fromFile(cheio);
        QCOMPARE(porQt.number, RuntimeError::DiskFull);
        QCOMPARE(RuntimeError::fromErrno(ENOSPC).number, RuntimeError::DiskFull);
        QCOMPARE(RuntimeError::fromErrno(EROFS).number, RuntimeError::PermissionDenied);

        ScriptedResponder r;
        Formularios::Trata_Erro_Execucao(porQt.number, porQt.description);
        QCOMPARE(r.textos(), QStringList{marca("990061")});
    }

    void while_a_sheet_is_edited_a_suppressed_box_gives_the_step_up()
    {
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        VarPublica::Mensagens_Ativas = 0;
        ScriptedResponder r;
        // The 0 is none of the button values, so a caller can tell a suppressed box from an
        // answer.
        QCOMPARE(Formularios::Trata_Erro_Execucao(RuntimeError::DiskNotReady, QString()), 0);
        QVERIFY(r.pedidos.isEmpty());
    }

    void a_pending_error_is_reported_once_per_run()
    {
        int ponteiro = 0;
        UiHooks::Restaura_Ponteiro_Padrao = [&] { ++ponteiro; };
        int jaInformado = 0;
        RuntimeError::Error erro{RuntimeError::PrinterError, QStringLiteral("impressora")};
        ScriptedResponder r;

        // The flag goes from 0 to -1 with the first box, and the error is cleared through the
        // reference.
        Formularios::Trata_Erro_Pendente(jaInformado, erro);
        QCOMPARE(jaInformado, -1);
        QCOMPARE(r.textos(), QStringList{marca("990482")});
        QVERIFY(!erro.isSet());
        QCOMPARE(ponteiro, 1);

        // With the flag already at -1 no second box appears, yet the error is still cleared and
        // the pointer restored, so the count reaches 2.
        erro = {RuntimeError::PrinterError, QStringLiteral("impressora")};
        Formularios::Trata_Erro_Pendente(jaInformado, erro);
        QCOMPARE(r.pedidos.size(), 1);
        QVERIFY(!erro.isSet());
        QCOMPARE(ponteiro, 2);
    }

    void unit_kinds_data()
    {
        QTest::addColumn<QString>("caminho");   // under the fixture's root; "" is no path at all
        QTest::addColumn<QString>("tipo");
        QTest::newRow("optical") << "cd" << "5";
        QTest::newRow("file on the optical disc") << "cd/KOVA.DBK" << "5";
        QTest::newRow("nfs") << "rede" << "4";
        QTest::newRow("windows share") << "samba" << "4";
        QTest::newRow("ram disk") << "memoria" << "6";
        QTest::newRow("removable partition") << "pen" << "2";
        // The folder does not exist, so the kind has to come from the mount point above it.
        QTest::newRow("folder not yet made on it") << "pen/NOVA/SUB" << "2";
        QTest::newRow("usb disk") << "usb" << "2";
        QTest::newRow("blank in the mount point") << "com espaco" << "2";
        QTest::newRow("fixed, no flag") << "disco" << "3";
        // The path "." is the fixture's root, which only the "/" line covers; its disk sda has the
        // flag 0, hence fixed.
        QTest::newRow("root file system") << "." << "3";
        QTest::newRow("no path") << "" << "1";
    }

    void unit_kinds()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, tipo);
        // An empty entry must stay an empty path: joined to the root it would name the root folder
        // and give 3 instead of 1.
        const QString completo = caminho.isEmpty() ? QString() : unidades->raiz + u'/' + caminho;
        QCOMPARE(Formularios::Obtem_Tipo_Unidade(completo), tipo);
    }

    void an_unreadable_mount_table_leaves_the_kind_undetermined()
    {
        // Only the table is missing, the disk folders remain. The fixture's destructor still
        // restores the sources it saved, so nothing is kept here.
        MountTable::setSources({unidades->raiz + "/nao-existe", unidades->raiz + "/sys"});
        QCOMPARE(Formularios::Obtem_Tipo_Unidade(unidades->raiz), QString("0"));
    }

    void every_error_code_is_delivered_with_a_text()
    {
        // A second program is needed because init has replaced the messages in the first with its
        // own texts.
        ProgramaTemporario entregue;   // the delivered rows, untouched
        QVERIFY(entregue.abre());
        for (const QString &codigo : CodigosErro) {
            QString texto;
            try {
                texto = Geral::Obtem_Mensagem(codigo);
            } catch (const RuntimeError::Raised &e) {
                QFAIL(qPrintable(e.error.description));
            }
            QVERIFY2(!texto.startsWith(QStringLiteral("****")) && !texto.trimmed().isEmpty(), qPrintable(codigo));
            // The routine passes no values: a placeholder would be shown as it stands.
            QVERIFY2(!QString(texto).remove(QStringLiteral("##")).contains(QRegularExpression(QStringLiteral("#[1-4]"))),
                     qPrintable(codigo));
        }
        // Opening entregue came after the fixture's program was opened, so that one is opened
        // again before the test ends.
        QVERIFY(programa->abre());
    }
};

// No window system is needed, since the boxes are answered by ScriptedResponder.
QTEST_GUILESS_MAIN(tst_Formularios)
#include "tst_Formularios.moc"
