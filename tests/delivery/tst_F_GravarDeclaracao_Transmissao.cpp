/*
 * Drives Transmite_Declaracao against a real child process and checks what reaches the user:
 * message boxes, the disabling of the dialog and the call for the install window. For each test
 * init() builds a scratch tree holding a settings file, a copy of the program and a declaration,
 * and the test then changes one of these through vetrixIni, cenario or roteiro before it sends.
 * The results are read back from three places: the boxes recorded by ScriptedResponder, the
 * counters of Chamador_Teste, and the calls logged in chamadas.txt beside the program. Both the
 * responder and the altered files have to be in place before the call, because the whole exchange
 * happens inside it.
 */
#include "Arquivo_Entrega_Teste.h"
#include "TestSupport.h"
#include "delivery/F_GravarDeclaracao_Transmissao.h"
#include "foundation/VarPublica.h"
#include "platform/CheckValue.h"
#include "platform/ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

namespace Teste = Arquivo_Entrega_Teste;
using namespace F_GravarDeclaracao;
using MessageService::Pedido;

namespace {

// The dialog that sends, as the transmission sees it.
class Chamador_Teste : public Chamador_Transmissao
{
public:
    // These three flags are what the transmission asks of the dialog. Left at false they make it
    // call the program in mode 0, which the tests that do not set them rely on.
    bool recibo = false;
    bool digital = false;
    bool mesmo = false;
    int vetrix = 0;
    // Keeps the arguments in the order they came, so {false, true} proves that the dialog was
    // disabled once and enabled again once, and an empty list proves that it was left alone.
    QList<bool> habilitacoes;
    int esperas = 0;
    // Optional hook run inside each wait, through which a test can act while the program is still
    // running.
    std::function<void(int)> aoEsperar;

    bool Dialogo_Recibo() const override { return recibo; }
    bool chkTransmitirDigital() const override { return digital; }
    bool chkMesmoCertificado() const override { return mesmo; }
    void Mostra_Vetrix() override { ++vetrix; }
    void Habilita_Janela(bool habilitada) override { habilitacoes << habilitada; }
    void Aguarda() override
    {
        // Counting before the hook runs makes the first wait number 1, and leaves esperas equal to
        // the number the hook was given.
        ++esperas;
        if (aoEsperar)
            aoEsperar(esperas);
    }
};

// The tests compare the whole style value with these two, so an extra icon or default-button bit
// in a box makes them fail.
const int Caixa = MessageService::vbOKOnly | MessageService::vbSystemModal;
const int Pergunta = MessageService::vbYesNo | MessageService::vbSystemModal;
// Expected texts are built as this heading, two line feeds and the message; that is where the
// "size() + 2" offsets below come from.
const QString Cabecalho = QStringLiteral("11.222.333/0001-81 - EMPRESA DE TESTE LTDA");

}

// The hand-over to the transmission program, with the stand-in program (or a
// script in its place) in a scratch folder named by a scratch vetrix.ini, which
// the program setting Vetrix/Pasta points at.
class tst_F_GravarDeclaracao_Transmissao : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> raiz;
    // Kept apart from the program's folder so that the search has to take both steps: the program
    // setting leads to this folder, and Path in its vetrix.ini leads to transmissor.
    QString configuracao;   // the folder of vetrix.ini
    QString transmissor;    // the folder of the program
    QString declaracao;

    // Worked out from transmissor at each call, so a test that reassigns transmissor also moves
    // what programa(), cenario(), modos() and chamado() refer to.
    QString programa() const { return QDir(transmissor).filePath(QStringLiteral("zelta21")); }

    void escreve(const QString &caminho, const QByteArray &bytes)
    {
        // A check that fails here returns from this helper alone; the calling test is marked as
        // failed but goes on with its next statement.
        QFile arquivo(caminho);
        QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(arquivo.write(bytes), bytes.size());
    }
    void vetrixIni(const QByteArray &bytes, const QString &nome = QStringLiteral("vetrix.ini"))
    {
        escreve(QDir(configuracao).filePath(nome), bytes);
    }
    void cenario(const QByteArray &linhas)
    {
        // The section heading is added here, so callers pass bare "Key=value" lines, each with its
        // own line feed.
        escreve(QDir(transmissor).filePath(QStringLiteral("zelta21.ini")), "[Simulacao]\n" + linhas);
    }
    // A shell script in the program's place.
    void roteiro(const QByteArray &corpo)
    {
        // Removing the copied program first gives the script a new file with permissions of its
        // own instead of new contents inside the copy.
        QFile::remove(programa());
        escreve(programa(), "#!/bin/sh\n" + corpo + "\n");
        // A newly created file has no execute bit, and without it the script could not be started.
        // The bit is added to the permissions already there so that the file stays readable.
        QVERIFY(QFile::setPermissions(programa(), QFile::permissions(programa()) | QFileDevice::ExeOwner));
    }
    // The modes of the calls the program received.
    QStringList modos() const
    {
        // A missing log means that the program was not called, and it gives an empty list rather
        // than a failure.
        QFile chamadas(QDir(transmissor).filePath(QStringLiteral("chamadas.txt")));
        if (!chamadas.open(QIODevice::ReadOnly))
            return {};
        QStringList lista;
        // The mode is everything after "--modo ", so it has to end its line: "... --modo 2" gives
        // "2". The empty piece that split leaves after the last line feed is skipped.
        for (const QByteArray &linha : chamadas.readAll().split('\n'))
            if (!linha.isEmpty())
                lista << QString::fromUtf8(linha).section(QStringLiteral("--modo "), 1);
        return lista;
    }
    bool chamado() const { return QFile::exists(QDir(transmissor).filePath(QStringLiteral("chamadas.txt"))); }

private slots:
    void init()
    {
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        // Assigning the new folder destroys the previous QTemporaryDir and its contents with it,
        // so no log, receipt or settings file passes from one test to the next.
        raiz = std::make_unique<QTemporaryDir>();
        const QDir r(raiz->path());
        QVERIFY(r.mkpath(QStringLiteral("programa")) && r.mkpath(QStringLiteral("windows"))
                && r.mkpath(QStringLiteral("transmissor")));
        VarPublica::Pasta_Aplicativo = r.filePath(QStringLiteral("programa"));
        configuracao = r.filePath(QStringLiteral("windows"));
        transmissor = r.filePath(QStringLiteral("transmissor"));
        // Pasta_Aplicativo must already be set, since it tells where the setting is stored. The
        // value is the folder of vetrix.ini, not that of the program.
        QVERIFY(ProgramSettings::setValue(VarPublica::Pasta_Aplicativo, QStringLiteral("Vetrix/Pasta"), configuracao));
        // ZELTA21_PROGRAMA comes from the build and has to be a string literal for QStringLiteral
        // to accept it. Each test works on its own copy, so replacing it with a script harms
        // nothing outside the scratch tree.
        QVERIFY(QFile::copy(QStringLiteral(ZELTA21_PROGRAMA), programa()));
        vetrixIni("[Vetrix]\r\nPath=" + transmissor.toUtf8() + "\r\n");
        declaracao = r.filePath(Teste::Nome_Arquivo);
        QVERIFY(Teste::Grava(declaracao, Teste::Corpo(), Teste::Bloco_Recibo()));
    }

    void program_not_found_shows_the_install_window_data()
    {
        // In these rows "@" becomes the path of the scratch root. semArquivo tells a missing
        // settings file apart from one whose contents lead nowhere.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("semArquivo");
        QTest::newRow("no vetrix.ini") << QByteArray() << true;
        QTest::newRow("no section") << QByteArray("Path=@\n") << false;
        QTest::newRow("another section") << QByteArray("[Outro]\nPath=@\n") << false;
        QTest::newRow("no key") << QByteArray("[Vetrix]\nPasta=@\n") << false;
        QTest::newRow("empty Path") << QByteArray("[Vetrix]\nPath=\n") << false;
        QTest::newRow("blank Path") << QByteArray("[Vetrix]\nPath=   \n") << false;
        QTest::newRow("Path without the program") << QByteArray("[Vetrix]\nPath=@/vazia\n") << false;
        QTest::newRow("Windows path") << QByteArray("[Vetrix]\nPath=C:\\Arquivos de Programas\\Vetrix\n") << false;
        // The explicit length is needed because the first byte is zero and would otherwise end the
        // array at once. The nine bytes are the eight written here plus the literal's own
        // terminating zero.
        QTest::newRow("binary bytes") << QByteArray("\x00\xff\xfe[\x01\n=\x80", 9) << false;
    }
    void program_not_found_shows_the_install_window()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, semArquivo);
        // Created for every row, so that "Path=@/vazia" names a folder that does exist and the
        // program is the one thing missing from it.
        QVERIFY(QDir(raiz->path()).mkpath(QStringLiteral("vazia")));
        if (semArquivo)
            QVERIFY(QFile::remove(QDir(configuracao).filePath(QStringLiteral("vetrix.ini"))));
        else
            vetrixIni(ini.replace('@', raiz->path().toUtf8()));
        ScriptedResponder respostas;
        Chamador_Teste chamador;
        QVERIFY(!Transmite_Declaracao(declaracao, chamador, Cabecalho, true));
        // A program that is not found leads to the install window instead of a message box. The
        // empty habilitacoes below shows that the search is over before the dialog would be
        // disabled.
        QCOMPARE(chamador.vetrix, 1);
        QVERIFY(respostas.pedidos.isEmpty());
        QVERIFY(chamador.habilitacoes.isEmpty());
        QVERIFY(!chamado());
    }

    // The settings file as users and installers leave it.
    void settings_file_forms_that_find_the_program_data()
    {
        // Here "@" becomes the program's folder, not the scratch root. An empty pasta keeps the
        // folder made by init(); otherwise the program is first copied into the folder named.
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("nome");
        const QString acentos = QStringLiteral("Transmissão d'Ávila/Programa X");
        QTest::newRow("byte-order mark, CR LF") << QString() << QByteArray("\xEF\xBB\xBF[Vetrix]\r\nPath=@\r\n")
                                                << "vetrix.ini";
        QTest::newRow("names in other cases") << QString() << QByteArray("; instalado\n[VETRIX]\nPATH = @  \n")
                                              << "VETRIX.INI";
        // The first Path inside [Vetrix] has to win: /nada belongs to another section and /outro
        // comes after the right one, and neither holds the program.
        QTest::newRow("other keys and sections")
            << QString() << QByteArray("[Geral]\nPath=/nada\n[Vetrix]\nVersao=2\nPath=@\nPath=/outro\n") << "vetrix.ini";
        QTest::newRow("blanks, apostrophe, accents in UTF-8") << acentos << QByteArray("[Vetrix]\nPath=@\n")
                                                              << "vetrix.ini";
        // The test looks for "1252" in this row's name to choose the encoding of the settings
        // file, so renaming the row changes what it tests.
        QTest::newRow("accents in Windows-1252") << acentos << QByteArray("[Vetrix]\r\nPath=@\r\n") << "Vetrix.ini";
        QTest::newRow("quoted") << acentos << QByteArray("[Vetrix]\nPath=\"@\"\n") << "vetrix.ini";
        QTest::newRow("closing separator") << QString() << QByteArray("[Vetrix]\nPath=@/\n") << "vetrix.ini";
    }
    void settings_file_forms_that_find_the_program()
    {
        QFETCH(QString, pasta);
        QFETCH(QByteArray, ini);
        QFETCH(QString, nome);
        if (!pasta.isEmpty()) {
            const QString nova = QDir(raiz->path()).filePath(pasta);
            QVERIFY(QDir().mkpath(nova));
            // Copied under an upper-case name, so the program must be found whatever the case of
            // its file name. This has to precede the change of transmissor, because programa()
            // still has to name the original copy.
            QVERIFY(QFile::copy(programa(), QDir(nova).filePath(QStringLiteral("ZELTA21"))));
            transmissor = nova;
        }
        // The path goes in before the text is encoded, so that its accents are written in the same
        // encoding as the rest of the file.
        const QString linha = QString::fromUtf8(ini).replace(u'@', transmissor);
        const bool cp1252 = QString::fromLatin1(QTest::currentDataTag()).contains(u"1252");
        // Where file names are case-sensitive, the file from init() would stay beside VETRIX.INI
        // and could be the one found. Removing it leaves the row's file alone.
        QFile::remove(QDir(configuracao).filePath(QStringLiteral("vetrix.ini")));
        vetrixIni(cp1252 ? CheckValue::bytesDoTexto(linha) : linha.toUtf8(), nome);
        ScriptedResponder respostas;
        Chamador_Teste chamador;
        QVERIFY(Transmite_Declaracao(declaracao, chamador, Cabecalho, true));
        QCOMPARE(chamador.vetrix, 0);
        QCOMPARE(respostas.pedidos.size(), 1);
        QCOMPARE(modos(), QStringList{"0"});
    }

    void sent_file_shows_the_programs_text_and_leaves_its_receipt()
    {
        // A file whose path holds blanks and accents.
        const QString pasta = QDir(raiz->path()).filePath(QStringLiteral("Declarações Gravadas/Empresa de Teste"));
        QVERIFY(QDir().mkpath(pasta));
        const QString arquivo = QDir(pasta).filePath(Teste::Nome_Arquivo);
        // Moved rather than copied, so the receipt checked below can have come only from sending
        // the file at its new path.
        QVERIFY(QFile::rename(declaracao, arquivo));
        const QString atual = QDir::currentPath();
        ScriptedResponder respostas;
        Chamador_Teste chamador;
        QVERIFY(Transmite_Declaracao(arquivo, chamador, Cabecalho, true));

        QCOMPARE(respostas.pedidos.size(), 1);
        const Pedido caixa = respostas.pedidos[0];
        QCOMPARE(caixa.titulo, QString("Transmitir via Internet"));
        QCOMPARE(caixa.estilo, Caixa);
        // Just the opening of the text is compared; what the program says after the CNPJ is left
        // free.
        QVERIFY2(caixa.texto.startsWith(Cabecalho + "\n\nDeclaração do CNPJ 11.222.333/0001-81 recebida"),
                 qPrintable(caixa.texto));
        // Dropping the last three characters keeps the dot, so "X.dec" becomes "X.rec" in the same
        // folder.
        QVERIFY(QFile::exists(arquivo.chopped(3) + "rec"));
        QCOMPARE(chamador.habilitacoes, (QList<bool>{false, true}));
        QCOMPARE(chamador.vetrix, 0);
        QCOMPARE(QDir::currentPath(), atual);
    }

    // Results 19 and 1901 are handled alike: a Yes/No question first, then a closing box chosen by
    // the answer. Yes leads to the text about recording a rectifying declaration, No to the one
    // saying it was already delivered, and the call returns false either way.
    void already_delivered_asks_then_refuses_data()
    {
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("final");
        QTest::newRow("19, Yes") << "19" << int(MessageService::vbYes) << Texto_Gravar_Retificadora;
        QTest::newRow("19, No") << "19" << int(MessageService::vbNo) << Texto_Ja_Entregue;
        QTest::newRow("1901, Yes") << "1901" << int(MessageService::vbYes) << Texto_Gravar_Retificadora;
        QTest::newRow("1901, No") << "1901" << int(MessageService::vbNo) << Texto_Ja_Entregue;
    }
    void already_delivered_asks_then_refuses()
    {
        QFETCH(QString, resultado);
        QFETCH(int, resposta);
        QFETCH(QString, final);
        cenario("Resultado=" + resultado.toLatin1() + "\n");
        ScriptedResponder respostas;
        // The answer has to be given in advance, since the question comes up and is answered
        // inside the call below.
        respostas.responde(resposta);
        Chamador_Teste chamador;
        QVERIFY(!Transmite_Declaracao(declaracao, chamador, Cabecalho, true));
        QCOMPARE(respostas.pedidos.size(), 2);
        QCOMPARE(respostas.pedidos[0].estilo, Pergunta);
        QVERIFY(respostas.pedidos[0].texto.startsWith(Cabecalho + "\n\nJá foi entregue declaração original"));
        QCOMPARE(respostas.pedidos[1].estilo, Caixa);
        QCOMPARE(respostas.pedidos[1].texto, Cabecalho + "\n\n" + final);
        for (const Pedido &p : respostas.pedidos)
            QCOMPARE(p.titulo, Titulo_Transmissao);
        QVERIFY(!QFile::exists(declaracao.chopped(3) + "rec"));
    }

    // -19 differs from the 19 that asks a question by its sign alone, so the sign must survive the
    // reading and the comparison.
    void other_results_show_one_box_data()
    {
        QTest::addColumn<QString>("resultado");
        QTest::newRow("2") << "2";
        QTest::newRow("-19") << "-19";
    }
    void other_results_show_one_box()
    {
        QFETCH(QString, resultado);
        cenario("Resultado=" + resultado.toLatin1() + "\n");
        ScriptedResponder respostas;
        // Should a question be asked by mistake, this Yes would answer it and a second box would
        // follow, which the count of one below would catch.
        respostas.responde(MessageService::vbYes);
        Chamador_Teste chamador;
        QVERIFY(!Transmite_Declaracao(declaracao, chamador, Cabecalho, true));
        QCOMPARE(respostas.pedidos.size(), 1);
        QCOMPARE(respostas.pedidos[0].estilo, Caixa);
        // The message must hold at least one character beyond the heading and its two line feeds.
        QVERIFY(respostas.pedidos[0].texto.size() > Cabecalho.size() + 2);
    }

    void same_original_twice_then_rectifying()
    {
        // No scenario is written here, so the result depends on what the program has already
        // received. No answer is scripted either, because Yes and No both end in false.
        ScriptedResponder respostas;
        Chamador_Teste chamador;
        QVERIFY(Transmite_Declaracao(declaracao, chamador, Cabecalho, true));
        QVERIFY(!Transmite_Declaracao(declaracao, chamador, Cabecalho, true));
        QCOMPARE(respostas.pedidos.size(), 3);   // sent; then the question and its answer
        QCOMPARE(respostas.pedidos[1].estilo, Pergunta);

        const QString retificadora = QDir(raiz->path()).filePath(QStringLiteral("11222333000181-KOVA-2011-2010-RETIF.dec"));
        QVERIFY(Teste::Grava(retificadora, Teste::Corpo(), Teste::Bloco_Recibo(), QStringLiteral("2011"), true));
        // Unlike the original, the rectifying file is accepted both times it is sent.
        QVERIFY(Transmite_Declaracao(retificadora, chamador, Cabecalho, true));
        QVERIFY(Transmite_Declaracao(retificadora, chamador, Cabecalho, true));
    }

    void batch_modes_data()
    {
        // Mode 2 takes both boxes ticked, a dialog other than the receipt one, and a file after
        // the first: the first goes with 1 and the next two with 2. The same-certificate box has
        // no effect without the digital one.
        QTest::addColumn<bool>("recibo");
        QTest::addColumn<bool>("digital");
        QTest::addColumn<bool>("mesmo");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("both boxes") << false << true << true << QStringList{"1", "2", "2"};
        QTest::newRow("certificate only") << false << true << false << QStringList{"1", "1", "1"};
        QTest::newRow("no box") << false << false << false << QStringList{"0", "0", "0"};
        QTest::newRow("same certificate alone") << false << false << true << QStringList{"0", "0", "0"};
        QTest::newRow("receipt dialog, both boxes") << true << true << true << QStringList{"1", "1", "1"};
    }
    void batch_modes()
    {
        QFETCH(bool, recibo);
        QFETCH(bool, digital);
        QFETCH(bool, mesmo);
        QFETCH(QStringList, esperados);
        // A fixed result of 0 lets one declaration be sent three times in a row; without it the
        // second sending of an original is refused.
        cenario("Resultado=0\nRecibo=nenhum\n");
        ScriptedResponder respostas;
        Chamador_Teste chamador;
        chamador.recibo = recibo;
        chamador.digital = digital;
        chamador.mesmo = mesmo;
        // The last argument is true for the first file alone, and this is what lets the batch
        // change from mode 1 to mode 2.
        for (int i = 0; i < 3; ++i)
            QVERIFY(Transmite_Declaracao(declaracao, chamador, QString(), i == 0));
        QCOMPARE(modos(), esperados);
    }

    // A program that fails, or answers outside the protocol, counts as one
    // that cannot be called: the heading and an empty text.
    void program_that_cannot_be_called_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        // A proper answer is not enough when the exit code is not zero: this script prints 0 and a
        // text and is still taken as failed. The crash row checks the same for a process ended by
        // a signal.
        QTest::newRow("exits non-zero") << QByteArray("echo 0; echo enviada; exit 3");
        QTest::newRow("prints abc") << QByteArray("echo abc");
        QTest::newRow("number with text") << QByteArray("echo '0 enviada'");
        QTest::newRow("prints nothing") << QByteArray("true");
        // 99999999999 is above 2147483647, the largest value of a 32-bit Long, so the line is
        // refused instead of being cut to some other number.
        QTest::newRow("number beyond a Long") << QByteArray("echo 99999999999");
        QTest::newRow("crashes") << QByteArray("echo 0; kill -SEGV $$");
        QTest::newRow("not executable") << QByteArray();
    }
    void program_that_cannot_be_called()
    {
        QFETCH(QByteArray, corpo);
        roteiro(corpo);
        // roteiro() has just set the execute bit, so it must be taken away afterwards. The empty
        // body is what marks this row.
        if (corpo.isEmpty())
            QVERIFY(QFile::setPermissions(programa(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        ScriptedResponder respostas;
        Chamador_Teste chamador;
        QVERIFY(!Transmite_Declaracao(declaracao, chamador, Cabecalho, true));
        QCOMPARE(respostas.pedidos.size(), 1);
        QCOMPARE(respostas.pedidos[0].texto, Cabecalho + "\n\n");
        QCOMPARE(respostas.pedidos[0].titulo, Titulo_Transmissao);
        QCOMPARE(chamador.vetrix, 0);
        // The dialog has to be enabled again on the failing paths too, or the user would be left
        // with a dead window.
        QCOMPARE(chamador.habilitacoes, (QList<bool>{false, true}));
    }

    void long_or_binary_text_is_cut_to_the_buffer_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("enviada");
        // Eight million bytes are far more than a pipe holds, so a caller that waited for the end
        // without reading would leave the program blocked. The last row does the same on standard
        // error.
        QTest::newRow("megabytes") << QByteArray("echo 0; yes 'linha da mensagem ç' | head -c 8000000") << true;
        QTest::newRow("binary") << QByteArray("echo 2; head -c 200000 /dev/urandom") << false;
        QTest::newRow("megabytes on standard error")
            << QByteArray("yes erro | head -c 8000000 >&2; echo 0; echo enviada") << true;
    }
    void long_or_binary_text_is_cut_to_the_buffer()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(bool, enviada);
        roteiro(corpo);
        ScriptedResponder respostas;
        Chamador_Teste chamador;
        QCOMPARE(Transmite_Declaracao(declaracao, chamador, Cabecalho, true), enviada);
        QCOMPARE(respostas.pedidos.size(), 1);
        // Skips the heading and its two line feeds, so the limit is applied to the program's
        // message alone.
        const QString mensagem = respostas.pedidos[0].texto.mid(Cabecalho.size() + 2);
        QVERIFY(mensagem.size() <= Tamanho_Mensagem_Transmissor);
        QVERIFY(!mensagem.isEmpty());
        // The random bytes differ at each run, so the check is on a property and not on a fixed
        // text: line feed and tab are the control characters that may remain.
        for (QChar c : mensagem)
            QVERIFY(c.category() != QChar::Other_Control || c == u'\n' || c == u'\t');
    }

    // The program works in its own folder; the process's stays where it was.
    void program_runs_in_its_own_folder()
    {
        // The path is absolute because the script's working folder is the very thing being tested,
        // and it is quoted in the script because the name holds blanks.
        const QString registro = QDir(raiz->path()).filePath(QStringLiteral("pasta do programa"));
        roteiro("pwd > '" + registro.toUtf8() + "'; echo 0; echo enviada");
        const QString atual = QDir::currentPath();
        ScriptedResponder respostas;
        Chamador_Teste chamador;
        QVERIFY(Transmite_Declaracao(declaracao, chamador, Cabecalho, true));
        // value(0) gives an empty Pedido when no box was shown, so the comparison fails instead of
        // reading past the end of the list. The line feed that echo adds is not part of the
        // message.
        QCOMPARE(respostas.pedidos.value(0).texto, Cabecalho + "\n\nenviada");
        QFile pwd(registro);
        QVERIFY(pwd.open(QIODevice::ReadOnly));
        // The temporary folder may be reached through a symbolic link, while pwd can print the
        // resolved path; the canonical form makes the two comparable.
        QCOMPARE(QString::fromUtf8(pwd.readAll().trimmed()), QFileInfo(transmissor).canonicalFilePath());
        QCOMPARE(QDir::currentPath(), atual);
    }

    // While the program works the dialog stays disabled and keeps repainting;
    // a program killed meanwhile ends the call as one that failed.
    void hung_program_killed_by_the_user()
    {
        const QString pid = QDir(raiz->path()).filePath(QStringLiteral("pid"));
        // exec turns the shell itself into sleep, so the number written is that of the process
        // still running. Without it the kill would end the shell and leave sleep holding the
        // output pipe open.
        roteiro("echo $$ > '" + pid.toUtf8() + "'; exec sleep 600");
        ScriptedResponder respostas;
        Chamador_Teste chamador;
        chamador.aoEsperar = [&](int vez) {
            QCOMPARE(chamador.habilitacoes, QList<bool>{false});
            QFile arquivo(pid);
            // Waiting for the tenth call proves that the dialog keeps being served while the
            // program hangs. If the file cannot be opened yet, a later wait tries again.
            if (vez >= 10 && arquivo.open(QIODevice::ReadOnly))
                ::kill(arquivo.readAll().trimmed().toInt(), SIGKILL);
        };
        QVERIFY(!Transmite_Declaracao(declaracao, chamador, Cabecalho, true));
        QVERIFY(chamador.esperas >= 10);
        QCOMPARE(chamador.habilitacoes, (QList<bool>{false, true}));
        QCOMPARE(respostas.pedidos.size(), 1);
        QCOMPARE(respostas.pedidos[0].texto, Cabecalho + "\n\n");
    }

    void reading_the_programs_answer_data()
    {
        // When numero is false the answer is expected to be refused as a whole, and the last two
        // columns are not compared.
        QTest::addColumn<QByteArray>("saida");
        QTest::addColumn<bool>("numero");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("result and text") << QByteArray("0\nEnviada.\nRecibo gravado.\n") << true << 0
                                         << "Enviada.\nRecibo gravado.";
        QTest::newRow("negative, CR LF") << QByteArray("-19\r\nRecusada.\r\n") << true << -19 << "Recusada.";
        QTest::newRow("blanks around the number") << QByteArray("  1901 \nPergunta?") << true << 1901 << "Pergunta?";
        QTest::newRow("number alone") << QByteArray("2") << true << 2 << "";
        QTest::newRow("UTF-8 text") << QByteArray("0\nDeclaração recebida") << true << 0 << "Declaração recebida";
        // The length of 15 carries the text past its embedded zero: 14 bytes written here plus the
        // literal's terminating zero. Tab is kept, while the bytes 01, 00 and 1B vanish without
        // leaving a blank.
        QTest::newRow("control characters dropped") << QByteArray("0\n\x01Te\x00xto\x1b\tfim", 15) << true << 0
                                                    << "Texto\tfim";
        // A leading minus is accepted but a plus is not, so the number is read more strictly than
        // an ordinary integer conversion would.
        QTest::newRow("plus sign") << QByteArray("+5\n") << false << 0 << "";
        // The first line alone decides; the valid 0 on the second line does not rescue the answer.
        // The row with an empty first line checks the same rule.
        QTest::newRow("letters") << QByteArray("abc\n0\n") << false << 0 << "";
        QTest::newRow("empty") << QByteArray() << false << 0 << "";
        QTest::newRow("empty first line") << QByteArray("\n0\n") << false << 0 << "";
    }
    void reading_the_programs_answer()
    {
        QFETCH(QByteArray, saida);
        QFETCH(bool, numero);
        QFETCH(int, resultado);
        QFETCH(QString, mensagem);
        const std::optional<Retorno_Transmissor> retorno = Le_Retorno_Transmissor(saida);
        QCOMPARE(retorno.has_value(), numero);
        // The fields below exist only when a number was read, and dereferencing an empty optional
        // is undefined.
        if (!retorno)
            return;
        QCOMPARE(retorno->resultado, resultado);
        QCOMPARE(retorno->mensagem, mensagem);
    }
};

// A main without a graphical interface is enough, as the dialog and the boxes are replaced by
// objects that record. The generated file included after it is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(tst_F_GravarDeclaracao_Transmissao)
#include "tst_F_GravarDeclaracao_Transmissao.moc"
