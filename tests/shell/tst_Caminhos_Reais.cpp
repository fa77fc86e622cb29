// A declaration's road through a program folder whose path has lower case,
// blanks and accented letters: written for delivery, sent by the stand-in
// transmission program, backed up, restored, printed to PDF and imported.
// Every path the program tells is the path on the disk, every file found is
// found whatever its case, and every file written has an ordinary file's mode.
#include "DialogosRoteirizados.h"
#include "TestSupport.h"
#include "../import/Declaracao_Valida.h"

#include "backup/F_GravarCopia.h"
#include "backup/F_RestaurarCopia.h"
#include "delivery/F_GravarDeclaracao_Entrega.h"
#include "delivery/widgets/frmMostraDclaGerada.h"
#include "declaration/Lista_Declaracoes.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/widgets/frmImportar.h"
#include "platform/MessageBoxResponder.h"
#include "platform/ModalDialog.h"
#include "platform/PrintOutput.h"
#include "platform/PrintSurface.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"
#include "printing/Dialogos_Impressao.h"
#include "printing/frmImprimir_Decla.h"
#include "shell/Tree_View.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTreeView>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace MessageService;

namespace {

const QString Nome = QStringLiteral("11222333000181-KOVA-2011-2010-ORIGI");

// Stands in for the panel the writing reports to. It answers the program folder as the unit, drops
// captions and progress, and keeps each place it is told, in order, so that the test can read the
// label's text back.
class Painel_Local : public F_GravarDeclaracao::Painel_Gravacao
{
public:
    QString Unidade() const override { return VarPublica::Pasta_Aplicativo; }
    void Legenda(const QString &) override {}
    void Barra(double) override {}
    void Local(const QString &texto) override { locais << texto; }
    QStringList locais;
};

// The mask 07777 drops the file type and keeps the permission bits with setuid, setgid and sticky.
// A path that cannot be read gives 0, which never equals the 0644 expected. encodeName turns the
// accented letters into the bytes the file system uses.
mode_t Modo(const QString &caminho)
{
    struct stat s {};
    return ::stat(QFile::encodeName(caminho).constData(), &s) == 0 ? (s.st_mode & 07777) : 0;
}

// A query that fails gives -1, so it cannot pass for an empty table.
int Declaracoes()
{
    QSqlQuery q(Banco::db());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM DECLARACAO")) && q.next() ? q.value(0).toInt() : -1;
}

}

class tst_Caminhos_Reais : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Scripted answers to the message boxes. Its requests and texts pile up over the whole test,
    // so a step that needs only its own boxes notes the count first.
    std::unique_ptr<ScriptedResponder> caixas;
    // Handlers for the modal dialogs, queued before the step that opens them.
    std::unique_ptr<DialogosRoteirizados> dialogos;
    std::unique_ptr<QTemporaryDir> transmissao;
    QStringList mostrados;   // every text of a dialog that names a place
    QStringList copiados;    // the files the test's program folder was made with
    Printers::Lister listerAnterior;
    Printers::FileChooser escolhaAnterior;

    QString Pasta() const { return VarPublica::Pasta_Aplicativo; }
    QString Ferramenta() const { return transmissao->path() + QStringLiteral("/transmissor"); }

    // The program folder as the program may tell it: the path itself, never
    // the same letters in other cases.
    void Confere_Caminhos(const QStringList &textos) const
    {
        // The path is looked for in any case and then compared exactly. With the folder /tmp/kova
        // x, the text "/TMP/KOVA X/a" is found at 0 but its slice differs, and the check fails. A
        // text that does not name the folder passes.
        for (const QString &texto : textos) {
            for (qsizetype de = texto.indexOf(Pasta(), 0, Qt::CaseInsensitive); de >= 0;
                 de = texto.indexOf(Pasta(), de + 1, Qt::CaseInsensitive))
                QVERIFY2(QStringView(texto).sliced(de, Pasta().size()) == Pasta(), qPrintable(texto));
        }
    }

    // A declaration the import takes back whole, small lists, made and
    // written for delivery; its key, 0 where either failed.
    static int Grava_Declaracao_Pequena(Painel_Local &painel)
    {
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        // One entry in each of the six lists.
        Declaracao_Maxima_Bm::Dimensoes tamanhos;
        tamanhos.linhas = tamanhos.estabelecimentos = tamanhos.operacoes = tamanhos.contrapartes = 1;
        tamanhos.empresas = tamanhos.participantes = 1;
        const int chave = Declaracao_Valida::Cria(tamanhos);
        if (chave <= 0)
            return 0;
        // The current declaration is emptied between creating and writing, so the writing is
        // handed the declaration by its key.
        User_Types_Public::Limpa_Declaracao_Corrente();
        return F_GravarDeclaracao::GravarDisqueteQTA(chave, painel) ? chave : 0;
    }

private slots:
    // A file created with mode 0666 under this mask gets 0666 & ~022 = 0644, the mode compared at
    // the end. Setting it here keeps the result independent of the mask the test was started with.
    void initTestCase()
    {
        ::umask(022);
        Dialogos_Impressao::Registra();
    }

    void init()
    {
        programa = std::make_unique<ProgramaTemporario>(QDir::tempPath()
                                                        + QStringLiteral("/kova programa declaração-XXXXXX"));
        QVERIFY(programa->abre());
        // Taken before anything is written, so that later files count as the program's. The
        // listing does not go into subfolders: it holds bare names, which equal the relative paths
        // of files at the top of the folder.
        copiados = QDir(Pasta()).entryList(QDir::Files);
        caixas = std::make_unique<ScriptedResponder>();
        dialogos = std::make_unique<DialogosRoteirizados>();
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        Geral::Carrega_Dicionario_Fichas();
        Banco::Carrega_Tabelas_Fichas();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        User_Types_Public::Limpa_Registros_Correntes();
        // Without a blank and an accented letter in the path, the test would pass without trying
        // what it is for.
        QVERIFY(Pasta().contains(QStringLiteral(" ")) && Pasta().contains(QStringLiteral("ç")));

        transmissao = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(transmissao->path()).mkpath(QStringLiteral("transmissor")));
        QVERIFY(QFile::copy(QStringLiteral(ZELTA21_PROGRAMA), Ferramenta() + QStringLiteral("/zelta21")));
        QFile ini(transmissao->path() + QStringLiteral("/Vetrix.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Vetrix]\nPath=" + Ferramenta().toUtf8() + "\n");
        // Closing flushes the buffered text, so the file is whole on disk before the program looks
        // for it.
        ini.close();
        QVERIFY(ProgramSettings::setValue(Pasta(), QStringLiteral("Vetrix/Pasta"), transmissao->path()));

        // One made-up printer, so the printing does not depend on those of the machine. The
        // previous lister is kept for cleanup().
        listerAnterior = Printers::setLister([] { return QStringList{QStringLiteral("Laser")}; });
        // Answers the file name without a dialog. The function holds this object and reads the
        // folder when called, so cleanup() has to take it out again.
        escolhaAnterior = Printers::setFileChooser([this] { return Pasta() + QStringLiteral("/Impressões/declaração.pdf"); });
        PrintOutput::instala();
        QVERIFY(ProgramSettings::setValue(Pasta(), QStringLiteral("Impressao/Saida"), QStringLiteral("PDF")));
    }

    void cleanup()
    {
        // The printing state outlives a test: the document is ended, the output removed and
        // whatever was sent thrown away, so that the next test starts with none of it.
        PrintSurface::killDoc();
        PrintSurface::setOutput({});
        PrintSurface::takeSent();
        Printers::setLister(std::move(listerAnterior));
        Printers::setFileChooser(std::move(escolhaAnterior));
        // Released in the reverse order of init(), the program folder last, after all that was set
        // up on top of it.
        transmissao.reset();
        dialogos.reset();
        caixas.reset();
        programa.reset();
    }

    void a_declaracao_percorre_a_pasta_do_programa()
    {
        // Written for delivery: the label tells the file's own path.
        Painel_Local painel;
        const int chave = Grava_Declaracao_Pequena(painel);
        QVERIFY(chave > 0);
        const QString pastaDeclaracao = Pasta() + QStringLiteral("/Declaracoes Gravadas/") + Nome;
        const QString arquivo = pastaDeclaracao + u'/' + Nome + QStringLiteral(".dec");
        QVERIFY(QFileInfo(arquivo).isFile());
        // The label's first line is its heading; the path may be broken over the lines after it,
        // so these are joined with nothing between. "Heading\n/tmp/kova\n/a.dec" gives
        // "/tmp/kova/a.dec". If no place was told, the split still yields one empty string, and
        // the comparison fails without removing from an empty list.
        QStringList local = painel.locais.value(0).split(u'\n');
        local.removeFirst();
        QCOMPARE(local.join(QString()), arquivo);
        mostrados << painel.locais;

        // Sent by the stand-in, from the list of the written declarations,
        // whose rows name the file where it is.
        VarPublica::Modo_Recibo = QStringLiteral("Vetrix");
        {
            frmMostraDclaGerada lista;
            lista.show();
            QCOMPARE(lista.Linhas().size(), 1);
            QCOMPARE(lista.Linhas()[0].Arquivo, arquivo);
            lista.Grid->selectionModel()->select(lista.Grid->model()->index(0, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
            QTest::mouseClick(lista.cmdOk, Qt::LeftButton);
            // Read straight after the click with no wait, so the sending has to be finished, and
            // the row updated, by the time the click returns.
            QCOMPARE(lista.Linhas()[0].Transmitida, QStringLiteral("Sim"));
        }
        QVERIFY(QFileInfo(pastaDeclaracao + u'/' + Nome + QStringLiteral(".rec")).isFile());

        // Backed up into a folder of the program folder, then restored from it.
        const QString copias = Pasta() + QStringLiteral("/Cópias de segurança");
        QVERIFY(QDir().mkpath(copias));
        F_GravarCopia::Grava_Copias(copias, {chave}, nullptr);
        // The copy goes into a subfolder named by the first eight digits of the number: 11222333
        // of 11222333000181. The listing below is given only the folder above it and has to find
        // the copy there.
        const QString copia = copias + QStringLiteral("/11222333/") + Nome + QStringLiteral(".DBK");
        QVERIFY2(QFileInfo(copia).isFile(), qPrintable(caixas->textos().join(u'|')));
        const QList<F_RestaurarCopia::Copia> lista = F_RestaurarCopia::Monta_Lista_Copias(copias);
        QCOMPARE(lista.size(), 1);
        QCOMPARE(lista[0].arquivo, copia);
        // Marks where the restoring's boxes begin, so that a failure below prints those alone.
        const qsizetype antesDaRestauracao = caixas->pedidos.size();
        caixas->responde(vbYes);   // the copy replaces the stored declaration
        F_RestaurarCopia::Recupera_Copias(copias, lista, {0});
        QCOMPARE(Declaracoes(), 1);
        const int restaurada = [] {
            QSqlQuery q(Banco::db());
            return q.exec(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO")) && q.next() ? q.value(0).toInt() : 0;
        }();
        // The restored declaration is stored under a new key. One declaration with another key
        // shows that the old one was replaced; the same key would mean it was left alone. A failed
        // query gives 0 and fails here too.
        QVERIFY2(restaurada != chave && restaurada > 0, qPrintable(caixas->textos().mid(antesDaRestauracao).join(u'|')));

        // Printed to a PDF file of the program folder.
        QVERIFY(QDir().mkpath(Pasta() + QStringLiteral("/Impressões")));
        {
            frmImprimir_Decla dialogo;
            // The row is found by the new key, since the old one is no longer stored.
            for (int linha = 0; linha < dialogo.lista->rowCount(); ++linha)
                if (dialogo.lista->Chave(linha) == restaurada)
                    dialogo.grdImpressao->selectionModel()->select(
                        dialogo.grdImpressao->model()->index(linha, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // Queued before the click, which runs the printing before it returns; the dialog the
            // printing opens is run as usual.
            dialogos->responde([](QDialog *d) { return d->exec(); });
            dialogo.cmdOk->click();
        }
        const QString pdf = Pasta() + QStringLiteral("/Impressões/declaração.pdf");
        QVERIFY(QFileInfo(pdf).isFile());

        // Imported: the dialog lists the file written and a copy whose
        // extension is in capitals, and the copy is read.
        const QString maiusculo = pastaDeclaracao + QStringLiteral("/copia-") + Nome + QStringLiteral(".DEC");
        QVERIFY(QFile::copy(arquivo, maiusculo));
        {
            frmImportar importar;
            importar.Muda_Pasta(pastaDeclaracao);
            importar.show();
            QVERIFY(QTest::qWaitForWindowExposed(&importar, Espera_Maxima_ms));
            QCOMPARE(importar.DirDiretorio->currentIndex().data(QFileSystemModel::FilePathRole).toString(),
                     pastaDeclaracao);
            QStringList listados;
            for (int i = 0; i < importar.lstArquivos->count(); ++i)
                listados << importar.lstArquivos->item(i)->text();
            // Both spellings of the extension are listed, and the order matters: the name starting
            // with a digit comes before "copia-", so item 1 below is the copy in capitals.
            QCOMPARE(listados, (QStringList{Nome + QStringLiteral(".dec"), QStringLiteral("copia-") + Nome
                                                                                + QStringLiteral(".DEC")}));
            const QRect item = importar.lstArquivos->visualItemRect(importar.lstArquivos->item(1));
            QTest::mouseClick(importar.lstArquivos->viewport(), Qt::LeftButton, {}, item.center());
            QCOMPARE(importar.Text1->text(), QStringLiteral("copia-") + Nome + QStringLiteral(".DEC"));
            QVERIFY(importar.cmdOk->isEnabled());
            const qsizetype perguntas = caixas->pedidos.size();
            caixas->responde(vbYes);   // replaces the stored declaration
            importar.cmdOk->click();
            QVERIFY2(caixas->pedidos.size() > perguntas, "the import said nothing");
            // Both checks read every box since init(), the backup's and the restoring's included:
            // none may hold 991100, and one has to hold 900005.
            QVERIFY2(!caixas->textos().join(u'|').contains(QStringLiteral("991100")),
                     qPrintable(caixas->textos().join(u'|')));
            QVERIFY2(caixas->textos().join(u'|').contains(QStringLiteral("900005")),
                     qPrintable(caixas->textos().join(u'|')));
        }

        Confere_Caminhos(mostrados + caixas->textos());
        QVERIFY(!caixas->textos().join(u'|').contains(Pasta().toUpper()));

        // Every file the program wrote has an ordinary file's mode.
        QStringList escritos;
        QDirIterator percurso(Pasta(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (percurso.hasNext()) {
            const QString caminho = percurso.next();
            const QString relativo = QDir(Pasta()).relativeFilePath(caminho);
            // Left out are the files the folder came with, the copy made by the test itself, and
            // every path that starts with the database's name. Hidden files and subfolders are
            // walked like the rest.
            if (copiados.contains(relativo) || caminho == maiusculo || relativo.startsWith(u"KOVA2011.MDB"))
                continue;
            escritos << relativo;
            QVERIFY2(Modo(caminho) == 0644, qPrintable(QStringLiteral("%1: %2").arg(relativo).arg(Modo(caminho), 0, 8)));
        }
        escritos.sort();
        // The five files are named because a walk that met none of them would otherwise pass
        // without checking a mode.
        for (const QString &esperado : {QStringLiteral("Declaracoes Gravadas/") + Nome + u'/' + Nome + QStringLiteral(".dec"),
                                        QStringLiteral("Declaracoes Gravadas/") + Nome + u'/' + Nome + QStringLiteral(".rec"),
                                        QStringLiteral("Cópias de segurança/11222333/") + Nome + QStringLiteral(".DBK"),
                                        QStringLiteral("Impressões/declaração.pdf"), QStringLiteral("KOVA2011.ini")})
            QVERIFY2(escritos.contains(esperado), qPrintable(escritos.join(u'|')));
    }

    // An Enter typed at once as the import's Ok is pressed, read once the
    // import asks whether its file replaces the stored declaration: it
    // answers nothing (the question stays up), and the declaration is
    // replaced only by a Yes pressed on the question.
    void an_enter_typed_as_the_import_starts_answers_none_of_its_questions_data()
    {
        QTest::addColumn<int>("resposta");   // pressed on the question
        QTest::newRow("No pressed") << int(QMessageBox::No);
        QTest::newRow("Yes pressed") << int(QMessageBox::Yes);
    }

    void an_enter_typed_as_the_import_starts_answers_none_of_its_questions()
    {
        QFETCH(int, resposta);
        Painel_Local painel;
        const int chave = Grava_Declaracao_Pequena(painel);
        QVERIFY(chave > 0);
        const QString pastaDeclaracao = Pasta() + QStringLiteral("/Declaracoes Gravadas/") + Nome;

        // The scripted answers give way to real message boxes, which reach the second handler
        // below; the Enter needs a window it could act on.
        caixas.reset();
        MessageBoxResponder::instala();
        frmImportar importar;
        importar.Muda_Pasta(pastaDeclaracao);
        importar.Text1->setText(Nome + QStringLiteral(".dec"));
        QStringList perguntas;
        // Runs the import dialog in place of exec(). Ok's press and the Enter are handed over
        // together once the dialog is active, and the dialog is dismissed after Cancel is enabled.
        dialogos->responde([&](QDialog *d) {
            d->show();
            if (ESPERA_REGISTRADA(d->isActiveWindow()))
                Le_De_Uma_Vez({{importar.cmdOk}, {d, Qt::Key_Return}});
            ESPERA_REGISTRADA(importar.cmdCancelar->isEnabled());
            d->reject();
            return d->result();
        });
        dialogos->responde([&](QDialog *d) {
            d->show();
            auto *caixa = static_cast<QMessageBox *>(d);
            if (ESPERA_REGISTRADA(d->isActiveWindow())) {
                // Lets a waiting Enter arrive before the question is looked at. Had it closed the
                // box, no text would be noted and the count of one below would fail.
                QCoreApplication::processEvents();
                if (d->isVisible())
                    perguntas << caixa->text();
            }
            caixa->button(QMessageBox::StandardButton(resposta))->click();
            return d->result();
        });
        ModalDialog::exec(&importar);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(perguntas.size(), 1);
        QVERIFY2(perguntas[0].startsWith(QStringLiteral("901100")), qPrintable(perguntas[0]));
        QCOMPARE(Declaracoes(), 1);
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO")) && q.next());
        // Holds both ways: after No the stored key is still the first one, after Yes it is
        // another.
        QCOMPARE(q.value(0).toInt() == chave, resposta == int(QMessageBox::No));
    }
};

QTEST_MAIN(tst_Caminhos_Reais)
#include "tst_Caminhos_Reais.moc"
