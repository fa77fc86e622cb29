/*
 * Exercises the checks the program makes before it opens: regional settings, fonts, screen width,
 * help file, the SQLite in use, the database with its workgroup and journals, and the lock against
 * a second instance. A typical test builds a temporary program folder, spoils one thing in it or
 * in a good environment, runs the checks and reads the messages a scripted responder collected. A
 * refused start arrives as an EncerramentoPrograma exception, which the tests turn into a result.
 * Tests that store rows close the database before the start runs and open it again afterwards to
 * count them.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/PreparedStatement.h"
#include "platform/ProgramEnd.h"
#include "platform/Workgroup.h"
#include "shell/Inicio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {

// Settings that pass every check. Tests replace single keys, so a group reported afterwards comes
// from that change and not from the machine the test runs on.
RegionalSettings regionaisBrasil()
{
    RegionalSettings r;
    r.valores = {{14, ","}, {15, "."}, {16, "3;3"}, {17, "2"}, {22, ","}, {23, "."}, {24, "3;3"}, {25, "2"},
                 {29, "/"}, {31, "dd/MM/yyyy"}};
    return r;
}

// An environment in which nothing is refused or warned about, independent of the machine's own
// fonts and screen. Tests alter one member of it to provoke one outcome.
Inicio::Ambiente ambienteBom()
{
    Inicio::Ambiente a;
    a.regionais = regionaisBrasil();
    // Arial and Liberation Sans both resolve to Liberation Sans, and any other name falls back to
    // DejaVu Sans, MS Sans Serif included.
    a.resolveFonte = [](const QString &f) { return f == "Liberation Sans" || f == "Arial" ? QString("Liberation Sans") : QString("DejaVu Sans"); };
    a.larguraTela = 1024;
    return a;
}

// A file that cannot be opened reads as empty, which lets the case with no database compare its
// before and after like the others.
QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}

class tst_Inicio : public QObject
{
    Q_OBJECT

    // Runs the checks; returns true when the program would go on.
    bool verifica(const Inicio::Ambiente &a)
    {
        // Only the exception that ends the program counts as a refusal; another one passes through
        // and fails the test instead of looking like an expected end.
        try {
            Inicio::Verifica_Ambiente(a);
            return true;
        } catch (const EncerramentoPrograma &) {
            return false;
        }
    }

private slots:
    void regional_settings_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QList<int>>("grupos");
        const QList<int> nenhum, moeda{Inicio::Moeda}, numero{Inicio::Numero}, data{Inicio::Data};
        // Number 0 means that no setting is replaced, so this row checks the good settings as they
        // are.
        QTest::newRow("all right") << 0 << QString() << nenhum;
        QTest::newRow("dd/MM/yyyy upper-cased passes") << 31 << "dd/MM/yyyy" << nenhum;
        QTest::newRow("dd/mm/yy fails") << 31 << "dd/mm/yy" << data;
        QTest::newRow("d/M/yyyy fails") << 31 << "d/M/yyyy" << data;
        QTest::newRow("date separator") << 29 << "-" << data;
        // Both "3;0" and the usual "3;3" are accepted, while "4;0" below is not.
        QTest::newRow("grouping 3;0 passes") << 16 << "3;0" << nenhum;
        QTest::newRow("grouping 4") << 16 << "4;0" << numero;
        QTest::newRow("digits exactly 2") << 17 << "2" << nenhum;
        // The same text "20" is refused for key 17 and accepted for key 25 in the next row: the
        // first is compared whole, the second by its first character.
        QTest::newRow("digits 20 fail (whole text)") << 17 << "20" << numero;
        QTest::newRow("currency digits 2x pass (first char)") << 25 << "20" << nenhum;
        QTest::newRow("currency decimal point") << 22 << "." << moeda;
        QTest::newRow("thousand separator blank") << 15 << "" << numero;
    }
    void regional_settings()
    {
        QFETCH(int, numero);
        QFETCH(QString, valor);
        QFETCH(QList<int>, grupos);
        RegionalSettings r = regionaisBrasil();
        if (numero)
            r.valores[numero] = valor;
        // The result lists the groups at fault, each named once however it failed; an empty list
        // lets the start go on.
        QCOMPARE(Inicio::Confere_Configuracoes_Regionais(r), grupos);
    }

    // Unlike the other rows and tests, this one reads the real machine: it passes only under
    // Brazilian regional settings and with fonts that resolve as the start requires.
    void this_machine_under_pt_BR_passes()
    {
        QCOMPARE(Inicio::Confere_Configuracoes_Regionais(RegionalSettings::fromSystem()), QList<int>());
        QVERIFY(Inicio::Fonte_Instalada("Arial", Inicio::Ambiente::doSistema().resolveFonte));
        QVERIFY(Inicio::Fonte_Instalada("MS Sans Serif", Inicio::Ambiente::doSistema().resolveFonte));
    }

    // Faults in two groups give one message each before the single end. The date is spoiled first
    // and the currency second, yet the currency message comes first: the order is that of the
    // groups, not of the changes.
    void mismatching_groups_show_their_messages_in_order_then_end()
    {
        ProgramaTemporario programa;
        ScriptedResponder r;
        Inicio::Ambiente a = ambienteBom();
        a.regionais.valores[31] = "d/M/yyyy";
        a.regionais.valores[22] = ".";
        QVERIFY(!verifica(a));
        QCOMPARE(r.pedidos.size(), 2);
        QVERIFY(r.pedidos[0].texto.contains("guia Moeda"));
        QVERIFY(r.pedidos[1].texto.contains("guia Data"));
        QCOMPARE(r.pedidos[1].icone(), int(MessageService::vbCritical));
    }

    void fonts_resolve_to_themselves_or_their_installed_stand_in()
    {
        auto liberation = [](const QString &f) { return f == "Arial" || f == "Liberation Sans" ? QString("Liberation Sans") : QString("DejaVu Sans"); };
        auto semNada = [](const QString &) { return QString("DejaVu Sans"); };
        auto windows = [](const QString &f) { return f; };
        QVERIFY(Inicio::Fonte_Instalada("Arial", liberation));
        QVERIFY(Inicio::Fonte_Instalada("MS Sans Serif", liberation));
        QVERIFY(Inicio::Fonte_Instalada("MS Sans Serif", windows));
        QVERIFY(!Inicio::Fonte_Instalada("Arial", semNada));
        QVERIFY(!Inicio::Fonte_Instalada("MS Sans Serif", semNada));
    }

    void arial_missing_ends_before_ms_sans_serif_is_tested()
    {
        ProgramaTemporario programa;
        ScriptedResponder r;
        Inicio::Ambiente a = ambienteBom();
        a.resolveFonte = [](const QString &) { return QString("DejaVu Sans"); };
        QVERIFY(!verifica(a));
        // Both fonts are missing here, so a single message, the one for Arial, shows that the
        // check stops at the first font it lacks.
        QCOMPARE(r.textos(), QStringList{Inicio::Mensagem_Fonte("Arial")});
    }

    void helpers_of_the_start()
    {
        // The text is cut at the first NUL. Text without a NUL gives an empty string, not the
        // whole text, as the next line shows.
        QCOMPARE(Inicio::Texto_Ate_Nulo(QString("abc") + QChar(0) + "lixo"), QString("abc"));
        QCOMPARE(Inicio::Texto_Ate_Nulo("sem nulo"), QString());
        // A network path is refused with either kind of slash, while blanks, accents and an
        // apostrophe in a local folder are accepted.
        QVERIFY(Inicio::Pasta_Invalida("\\\\servidor\\kova"));
        QVERIFY(Inicio::Pasta_Invalida("//servidor/kova"));
        QVERIFY(!Inicio::Pasta_Invalida("/opt/Kova D'Ávila 2011"));
        QCOMPARE(Banco::Normaliza_Pasta_Sem_Barra("/opt/Kova D'Ávila 2011/"), QString("/opt/Kova D'Ávila 2011"));
        QCOMPARE(Banco::Normaliza_Pasta_Com_Barra("/opt/Kova"), QString("/opt/Kova/"));
    }

    // The program calls SQLite on the connections of Qt's driver: a driver
    // that runs another SQLite, or none the start can name, ends the start
    // with a message that names the ids it knows; this machine's runs the
    // program's own.
    void another_sqlite_in_qts_driver_ends_the_start_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QStringList>("nomeados");   // none when the start goes on
        // Asked for at run time, so the rows hold whichever SQLite the program is built with.
        const QString proprio = Sqlite::fonteDoPrograma();
        const QString outra = "2021-06-18 18:36:39 5c9a6c06871cb9fe42814af9c039eb6da5427a6ec28f187af7ebfb6b3d5aa0a0";
        // Uses the real id of Qt's driver, so this row also fails on a machine whose Qt runs a
        // different SQLite from the program's.
        QTest::newRow("the same id") << Sqlite::fonteDoDriver() << proprio << QStringList{};
        QTest::newRow("another id") << outra << proprio << QStringList{outra, proprio};
        // With no id from the driver, the message can only name the program's own.
        QTest::newRow("no id") << "" << proprio << QStringList{proprio};
    }

    void another_sqlite_in_qts_driver_ends_the_start()
    {
        QFETCH(QString, driver);
        QFETCH(QString, programa);
        QFETCH(QStringList, nomeados);
        // An empty id would empty the checks below of meaning, since every text contains the empty
        // string.
        QVERIFY(!Sqlite::fonteDoPrograma().isEmpty());
        ScriptedResponder r;
        bool seguiu = true;
        try {
            Inicio::Verifica_Sqlite(driver, programa);
        } catch (const EncerramentoPrograma &) {
            seguiu = false;
        }
        // The ids expected in the message double as the expected outcome: none named means that
        // the start goes on, and then no message may appear either.
        QCOMPARE(seguiu, nomeados.isEmpty());
        if (seguiu) {
            QVERIFY(r.pedidos.isEmpty());
            return;
        }
        QCOMPARE(r.pedidos.size(), 1);
        QCOMPARE(r.pedidos[0].icone(), int(MessageService::vbCritical));
        const QString texto = r.textos().constFirst();
        QVERIFY2(texto.startsWith(u"O programa KOVA 2011 não pode ser executado"), qPrintable(texto));
        for (const QString &id : nomeados)
            QVERIFY2(texto.contains(id), qPrintable(texto));
    }

    void a_missing_help_file_ends_the_start()
    {
        ProgramaTemporario programa;
        QFile::remove(programa.pasta() + "/KOVA2011.chm");
        ScriptedResponder r;
        QVERIFY(!verifica(ambienteBom()));
        // Compares the whole message. It writes the extension in capitals although the file
        // removed had it in small letters.
        QCOMPARE(r.textos(), QStringList{"Arquivo do sistema, " + programa.pasta() + "/KOVA2011.CHM"
                                         " não encontrado. Sistema corrompido.\nReinstale o Programa KOVA 2011"});
    }

    void the_help_file_name_is_matched_without_case()
    {
        ProgramaTemporario programa;
        // Changes the case of both the name and the extension, so that an exact comparison would
        // miss the file.
        QVERIFY(QFile::rename(programa.pasta() + "/KOVA2011.chm", programa.pasta() + "/kova2011.CHM"));
        ScriptedResponder r;
        QVERIFY(verifica(ambienteBom()));
        QVERIFY(r.pedidos.isEmpty());
    }

    // At 640 a message appears but the start goes on, unlike the other faults; the good
    // environment's 1024 brings none.
    void a_narrow_screen_only_warns()
    {
        ProgramaTemporario programa;
        ScriptedResponder r;
        Inicio::Ambiente a = ambienteBom();
        a.larguraTela = 640;
        QVERIFY(verifica(a));
        QCOMPARE(r.pedidos.size(), 1);
        QVERIFY(r.pedidos[0].texto.startsWith("É recomendável"));
    }

    void compaction_leaves_one_sound_database_with_every_row()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        for (int i = 0; i < 3; ++i)
            QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES (?)", {"11222333000181"}));
        // The connection is closed first so that the start finds the file complete and free of
        // this test's own use.
        Banco::Fecha_Banco_Dados();
        // A file of the compacted copy's name, holding text that is no database, stands in the
        // way. The start has to get past it and leave nothing under that name.
        QFile sobra(programa.pasta() + "/NwKOVA2011.MDB");
        QVERIFY(sobra.open(QIODevice::WriteOnly));
        sobra.write("left by a cut start");
        sobra.close();

        ScriptedResponder r;
        QVERIFY(verifica(ambienteBom()));
        QVERIFY(r.pedidos.isEmpty());
        QVERIFY(!QFile::exists(programa.pasta() + "/NwKOVA2011.MDB"));
        // Opened again after the start, since the rows have to be read from the file the
        // compaction left in place.
        QVERIFY(programa.abre());
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec("PRAGMA integrity_check") && q.next());
        QCOMPARE(q.value(0).toString(), QString("ok"));
        QVERIFY(q.exec("SELECT count(*) FROM DECLARACAO") && q.next());
        QCOMPARE(q.value(0).toInt(), 3);
    }

    void broken_files_end_the_start_and_are_left_as_they_were_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("inicioMensagem");
        QTest::newRow("not a database") << "lixo" << "Não foi possível reparar o Banco de Dados!";
        QTest::newRow("truncated") << "truncado" << "Não foi possível reparar o Banco de Dados!";
        QTest::newRow("no database") << "ausente" << "Não foi possível reparar o Banco de Dados!";
        QTest::newRow("wrong password") << "senha" << "Banco KOVA";
        QTest::newRow("foreign workgroup") << "grupo" << "Banco KOVA";
        QTest::newRow("no workgroup") << "semgrupo" << "Arquivo ";
        QTest::newRow("read-only file") << "somenteleitura" << "O arquivo do banco de dados, ";
    }
    // Each case spoils one thing before the start, which must give exactly one message and end.
    // The database's bytes and permissions must then be what they were, and no half-made copy may
    // remain.
    void broken_files_end_the_start_and_are_left_as_they_were()
    {
        QFETCH(QString, caso);
        QFETCH(QString, inicioMensagem);
        ProgramaTemporario programa;
        const QString banco = programa.banco();
        if (caso == "lixo") {
            QFile f(banco);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(8192, 'x'));
        } else if (caso == "truncado") {
            QFile f(banco);
            f.open(QIODevice::ReadWrite);
            f.resize(f.size() / 2);
        } else if (caso == "ausente") {
            QFile::remove(banco);
        } else if (caso == "senha") {
            // Changes the password the program holds and not the file, so the refusal comes from a
            // sound database.
            VarPublica::Senha_Banco = "ERRADA";
        } else if (caso == "grupo") {
            QFile f(programa.pasta() + "/KOVA2011.mdw");
            f.open(QIODevice::WriteOnly);
            f.write("outro arquivo qualquer\n");
        } else if (caso == "semgrupo") {
            QFile::remove(programa.pasta() + "/KOVA2011.mdw");
        } else if (caso == "somenteleitura") {
            // Takes the write permission from everyone and leaves the content sound.
            QFile(banco).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        // Taken after the damage, because the start is to leave the spoiled file exactly as it
        // found it, neither repaired nor replaced.
        const QByteArray antes = conteudo(banco);
        const QFile::Permissions permissoes = QFile(banco).permissions();
        ScriptedResponder r;
        QVERIFY(!verifica(ambienteBom()));
        QCOMPARE(r.pedidos.size(), 1);
        QVERIFY2(r.pedidos[0].texto.startsWith(inicioMensagem), qPrintable(r.pedidos[0].texto));
        QCOMPARE(conteudo(banco), antes);
        QCOMPARE(QFile(banco).permissions(), permissoes);
        QVERIFY(!QFile::exists(programa.pasta() + "/NwKOVA2011.MDB"));
        // Only this message is required to name the database file; the other cases are checked by
        // their opening words.
        if (caso == "somenteleitura")
            QVERIFY(r.pedidos[0].texto.contains(banco));
    }

    // A damaged database ends the start with its cause in Portuguese on the
    // line below the first, and nothing else: neither SQLite's English text
    // nor its integrity report.
    void a_damaged_database_is_named_in_portuguese_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("causa");   // %1: the database file
        QTest::newRow("not a database") << "lixo" << "O arquivo %1 não é um banco de dados do programa.";
        QTest::newRow("truncated") << "truncado" << "O banco de dados %1 está danificado.";
        QTest::newRow("a table page overwritten") << "pagina" << "O banco de dados %1 está danificado.";
        QTest::newRow("no database") << "ausente" << "O arquivo %1 não foi encontrado.";
    }

    void a_damaged_database_is_named_in_portuguese()
    {
        QFETCH(QString, caso);
        QFETCH(QString, causa);
        ProgramaTemporario programa;
        const QString banco = programa.banco();
        QFile f(banco);
        if (caso == "lixo") {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        } else if (caso == "truncado") {
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() / 2));
        } else if (caso == "pagina") {
            // Page 2 holds the b-tree of the first table made.
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Bytes 16 and 17 of the SQLite header hold the page size, high byte first: 0x10 and
            // 0x00 give 4096. A size of 65536 does not fit in two bytes and is stored as 1.
            const QByteArray cabecalho = f.read(100);
            int pagina = (uchar(cabecalho[16]) << 8) | uchar(cabecalho[17]);
            if (pagina == 1)
                pagina = 65536;
            // Pages are numbered from 1, so an offset of one page size is the start of page 2.
            // Page 1 and its header stay whole, and the file still looks like a database until its
            // content is checked.
            QVERIFY(f.seek(pagina));
            f.write(QByteArray(pagina, 'x'));
        } else {
            QVERIFY(f.remove());
        }
        // Closing writes out what is still buffered, so the start meets the damage on disk.
        f.close();
        ScriptedResponder r;
        QVERIFY(!verifica(ambienteBom()));
        // Comparing the whole list rules out a second message and any further text after the
        // cause; a carriage return parts the two lines.
        QCOMPARE(r.textos(), QStringList{"Não foi possível reparar o Banco de Dados!\r" + causa.arg(banco)});
        QCOMPARE(r.pedidos[0].icone(), int(MessageService::vbCritical));
    }

    // A write cut short leaves a hot journal: the start rolls it back, as one
    // read-write open does, instead of refusing the file it cannot check.
    void a_write_cut_short_is_rolled_back_at_the_next_start()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        for (int i = 0; i < 3; ++i)
            QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES (?)", {"11222333000181"}));
        Banco::Fecha_Banco_Dados();
        // The interrupted transaction uses a number other than the stored rows', so that a row
        // surviving from it would show as a second group below.
        QVERIFY(Morre_Em_Transacao(programa.banco(), "99888777000166"));

        ScriptedResponder r;
        QVERIFY(verifica(ambienteBom()));
        QVERIFY2(r.pedidos.isEmpty(), qPrintable(r.textos().join(" | ")));
        QVERIFY(!QFile::exists(programa.banco() + "-journal"));
        QVERIFY(programa.abre());
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec("PRAGMA integrity_check") && q.next());
        QCOMPARE(q.value(0).toString(), QString("ok"));
        QVERIFY(q.exec("SELECT Nu_CNPJ, count(*) FROM DECLARACAO GROUP BY Nu_CNPJ") && q.next());
        QCOMPARE(q.value(0).toString(), QString("11222333000181"));
        QCOMPARE(q.value(1).toInt(), 3);
        // One group of three rows means that the unfinished change is gone and the finished ones
        // are kept.
        QVERIFY(!q.next());
    }

    // A kill before a journal's first sync leaves it beside the database with
    // its header zeroed: the start removes it and the rows stay. A hot journal
    // is never removed: the repair rolls it back.
    void a_cold_journal_beside_the_database_goes_and_a_hot_one_is_rolled_back()
    {
        ProgramaTemporario programa;
        QVERIFY(programa.abre());
        QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES (?)", {"11222333000181"}));
        Banco::Fecha_Banco_Dados();
        const QString diario = programa.banco() + "-journal";
        {
            // Builds a cold journal by hand: 28 zero bytes where the header would be, then page
            // content. Judged by its size alone it would look like one still in use.
            QFile f(diario);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(28, '\0') + QByteArray(1024, 'p'));
        }
        ScriptedResponder r;
        QVERIFY(verifica(ambienteBom()));
        QVERIFY2(r.pedidos.isEmpty(), qPrintable(r.textos().join(" | ")));
        QVERIFY(!QFile::exists(diario));

        QVERIFY(Morre_Em_Transacao(programa.banco(), "99888777000166"));
        const QByteArray quente = conteudo(diario);
        // Called alone, without the rest of the start, to show that the removal passes over a hot
        // journal and leaves it byte for byte. The full start that follows then rolls it back and
        // the file goes.
        Inicio::Remove_Diarios_Frios();
        QCOMPARE(conteudo(diario), quente);
        QVERIFY(verifica(ambienteBom()));
        QVERIFY2(r.pedidos.isEmpty(), qPrintable(r.textos().join(" | ")));
        QVERIFY(!QFile::exists(diario));
        QVERIFY(programa.abre());
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec("SELECT Nu_CNPJ, count(*) FROM DECLARACAO GROUP BY Nu_CNPJ") && q.next());
        QCOMPARE(q.value(0).toString(), QString("11222333000181"));
        // Only the row committed before the interruption is left, neither lost with the cold
        // journal nor joined by the unfinished one.
        QCOMPARE(q.value(1).toInt(), 1);
        QVERIFY(!q.next());
    }

    // A super-journal that an earlier build left beside the database goes at
    // the next start, unless a journal it names is still hot (SQLite needs it
    // to roll that journal back): a journal that is empty or whose header is
    // zeroed is cold. A cold journal of the model goes too; other journals are
    // only looked at. Only the database's own super-journals, in the program
    // folder, are touched.
    void super_journals_left_beside_the_database_are_removed()
    {
        ProgramaTemporario programa;
        const QDir pasta(programa.pasta());
        QVERIFY(pasta.mkdir("sub"));
        // Reports success only when every byte was written, so a setup that fails stops the test
        // instead of changing what it proves.
        const auto escreve = [&](const QString &nome, const QByteArray &dados) {
            QFile f(pasta.filePath(nome));
            return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
        };
        // As SQLite writes one: the journals of the commit, each ended by a NUL.
        const auto nomeia = [&](const QStringList &diarios) {
            QByteArray dados;
            for (const QString &d : diarios)
                dados += QFile::encodeName(pasta.filePath(d)) + '\0';
            return dados;
        };
        // Neither journal named here is hot: the database's own does not exist and the model's is
        // written below with a zeroed header.
        const QByteArray filhos = nomeia({"KOVA2011.MDB-journal", "ModKOVA2011.MDB-journal"});
        // As SQLite leaves a journal it is done with: the header zeroed, the pages after it.
        const QByteArray frio = QByteArray(28, '\0') + QByteArray(1024, 'p');
        const QStringList frios{"ModKOVA2011.MDB-journal", "frio.db-journal", "vazio.db-journal"};
        QVERIFY(escreve(frios[0], frio));
        QVERIFY(escreve(frios[1], frio));
        QVERIFY(escreve(frios[2], QByteArray()));
        // These go, each for a different content: journals absent or cold, no content at all, one
        // absent journal, and cold journals of other databases. The suffixes have eight or nine
        // hexadecimal digits, and both lengths are taken.
        const QStringList removidos{"KOVA2011.MDB-mj0A1B2C3D", "KOVA2011.MDB-mj5E6F7091", "KOVA2011.MDB-mjC0FFEE9AB",
                                    "KOVA2011.MDB-mj7A8B9C0D"};
        // These stay: the first because it names a hot journal, the next ones because another
        // database's name, a suffix that is not hexadecimal, a longer name or a subfolder puts
        // them outside the pattern. The last is that hot journal itself.
        const QStringList mantidos{"KOVA2011.MDB-mj12345678", "OUTRO.MDB-mj12345678", "ModKOVA2011.MDB-mj12345678",
                                   "KOVA2011.MDB-mjnota", "XKOVA2011.MDB-mj12345678", "sub/KOVA2011.MDB-mj0A1B2C3D",
                                   "outro.db-journal"};
        QVERIFY(escreve(removidos[0], filhos));
        QVERIFY(escreve(removidos[1], QByteArray()));
        QVERIFY(escreve(removidos[2], nomeia({"KOVA2011.MDB-journal"})));
        QVERIFY(escreve(removidos[3], nomeia(frios.mid(1))));
        QVERIFY(escreve(mantidos[0], nomeia({"KOVA2011.MDB-journal", "outro.db-journal"})));
        // The last name written here is outro.db-journal. Its first bytes are a path and not
        // zeros, so it counts as hot and keeps the first super-journal in place.
        for (const QString &nome : mantidos.mid(1))
            QVERIFY(escreve(nome, filhos));

        ScriptedResponder r;
        QVERIFY(verifica(ambienteBom()));
        QVERIFY2(r.pedidos.isEmpty(), qPrintable(r.textos().join(" | ")));
        for (const QString &nome : removidos)
            QVERIFY2(!pasta.exists(nome), qPrintable(nome));
        for (const QString &nome : mantidos)
            QVERIFY2(pasta.exists(nome), qPrintable(nome));
        // Of the cold journals only the model's is removed. The other two were read to judge the
        // super-journal naming them, and belong to other databases.
        QVERIFY(!pasta.exists(frios[0]));
        QVERIFY(pasta.exists(frios[1]) && pasta.exists(frios[2]));
    }

    // The lock lasts as long as the object returned, so the first one is held in a variable while
    // the second attempt is made. That attempt informs the user and ends the program.
    void a_second_instance_is_refused()
    {
        ProgramaTemporario programa;
        ScriptedResponder r;
        auto primeira = Inicio::Trava_Instancia();
        QVERIFY(primeira);
        QVERIFY_THROWS_EXCEPTION(EncerramentoPrograma, Inicio::Trava_Instancia());
        QCOMPARE(r.pedidos.size(), 1);
        QCOMPARE(r.pedidos[0].texto, QString("Já existe uma seção aberta para o aplicativo. "));
        QCOMPARE(r.pedidos[0].titulo, QString("KOVA 2011 - Kova."));
        QCOMPARE(r.pedidos[0].icone(), int(MessageService::vbInformation));
        // Releasing the first lock must make the next attempt succeed; a lock that outlived its
        // owner would keep the program from starting again.
        primeira.reset();
        QVERIFY(Inicio::Trava_Instancia());
    }

    void a_folder_that_cannot_be_written_is_not_taken_for_a_second_instance()
    {
        ProgramaTemporario programa;
        const QByteArray antes = conteudo(programa.banco());
        ScriptedResponder r;
        {
            // The folder is protected only within this block, so the checks after it run once the
            // guard is gone.
            PastaProtegida protegida(programa.pasta());
            // Where the protection has no effect the case cannot arise, so the test is skipped and
            // not failed.
            if (!protegida.ok())
                QSKIP("the folder cannot be made read-only here");
            QVERIFY_THROWS_EXCEPTION(EncerramentoPrograma, Inicio::Trava_Instancia());
        }
        // The one message is about the folder. Both causes end the program with the same
        // exception, so only the text and the icon tell them apart.
        QCOMPARE(r.textos(), QStringList{Inicio::Mensagem_Pasta_Protegida(programa.pasta())});
        QCOMPARE(r.pedidos[0].icone(), int(MessageService::vbCritical));
        QCOMPARE(conteudo(programa.banco()), antes);
    }
};

QTEST_MAIN(tst_Inicio)
#include "tst_Inicio.moc"
