/*
 * Runs the printing of whole declarations, chosen folders and single sheets, and checks what a run
 * delivers as a whole: documents, page numbers, sheet order, and the notices of empty sheets. Each
 * test sets up its rows in the database, calls Imprime or Imprime_Na_Tela and reads the returned
 * documents as text. Other tests look at what surrounds a run: the global state it must put back,
 * the tables it must not change, the message boxes recorded in ambiente->caixas.pedidos, and a
 * cancel that arrives in the middle. Single sheets and folders depend on state set beforehand,
 * such as the declaration opened by Abre or the current record in VarPublica.
 */
#include "TestSupport.h"
#include "Paginas_Teste.h"
#include "Execucao_Teste.h"
#include "../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "printing/F_ImprimirDeclaracao.h"
#include "shell/Tree_View.h"

#include <QTimer>
#include <QTest>

using namespace Paginas_Teste;

using namespace Execucao_Teste;

namespace {

// The notice printed by a sheet without rows. The tests count it as well as find it, because
// Em_Ordem does not notice one too many.
const QString Nao_Preenchida = QStringLiteral("***   FICHA NÃO PREENCHIDA   ***");

}

// Several tests damage the schema, delete rows or leave global variables set, so each gets an
// environment of its own from init.
class tst_F_ImprimirDeclaracao_Execucao : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;

private slots:
    void init()
    {
        // Made anew for each test and each data row; cleanup has already destroyed the one before,
        // so two never exist together.
        ambiente = std::make_unique<Ambiente>();
        QVERIFY(ambiente->abre());
    }
    void cleanup()
    {
        ambiente.reset();
    }

    // Each declaration is a document of its own, the whole declaration in
    // tree order: the cover with sheets 01 and 02 on its first page, which
    // counts as page 1, then every page numbered from 2.
    void each_declaration_is_one_document_from_page_1()
    {
        const int alfa = Nova();
        // A different CNPJ lets the checks at the end tell which declaration each document belongs
        // to.
        const int beta = Nova({QStringLiteral("Nu_CNPJ=33444555000166")});
        const QList<PrintSurface::Document> documentos = Imprime({alfa, beta});
        QCOMPARE(documentos.size(), 2);
        for (const PrintSurface::Document &d : documentos) {
            const QStringList paginas = Paginas(d);
            // A guard for the loop below, which would check nothing in a document of one page.
            QVERIFY(paginas.size() > 10);
            QVERIFY(Em_Ordem(paginas.first(), {"SECRETARIA DA QUINTARA DO BRASIL", "K O V A  2011",
                                               "Ficha 01", "Ficha 02"}));
            QVERIFY(!paginas.first().contains(u"Pag. "));
            // Every page after the first has the header and its own number,
            // also where a block runs past the end of a page.
            for (qsizetype n = 1; n < paginas.size(); ++n) {
                const QString &p = paginas[n];
                const qsizetype i = p.indexOf(u"Pag. ");
                QVERIFY2(i >= 0, qPrintable(p));
                // Takes the digits between "Pag. ", five characters long, and the end of the line.
                // With "Pag. 12" at position 60 the line break is at 67, so two characters are
                // read from 65. Text that is no number gives 0, which never equals the expected n
                // + 1, at least 2 here.
                const int numero = p.mid(i + 5, p.indexOf(u'\n', i) - i - 5).toInt();
                QCOMPARE(numero, int(n + 1));
                // The loop serves both declarations, so either CNPJ is accepted in the header.
                QVERIFY(Em_Ordem(p, {"CNPJ 11.", "KOVA 2011", "Pag. "}) || Em_Ordem(p, {"CNPJ 33.", "KOVA 2011", "Pag. "}));
            }
        }
        QVERIFY(Paginas(documentos[0]).first().contains(u"CNPJ:  11.222.333/0001-81"));
        QVERIFY(Paginas(documentos[1]).first().contains(u"CNPJ:  33.444.555/0001-66"));
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }

    // Chosen folders print alone, folder after folder in tree order, in one
    // document; the cover only with the folder of sheet 01.
    void chosen_folders_print_in_tree_order()
    {
        const int chave = Nova();
        Abre(chave);
        const QString cadastro = Pasta_Da_Ficha(QStringLiteral("01"));
        const QString csll = Pasta_Da_Ficha(QStringLiteral("17"));
        const QString irpj = Pasta_Da_Ficha(QStringLiteral("09A"));
        // An empty name would mean that the folder was not found. The two folders must differ, or
        // the order between them would prove nothing.
        QVERIFY(!cadastro.isEmpty() && !csll.isEmpty() && !irpj.isEmpty() && csll != irpj);

        QList<PrintSurface::Document> documentos = Imprime({chave}, {irpj, csll});
        QCOMPARE(documentos.size(), 1);
        // The pages are joined so that Em_Ordem can follow the order of sheets across page breaks.
        QString tudo = Paginas(documentos[0]).join(u'\n');
        // The title in spaced letters belongs to the cover; the page headers write "KOVA 2011"
        // without the spaces, so they do not match.
        QVERIFY(!tudo.contains(u"K O V A  2011"));
        QVERIFY(!tudo.contains(u"Ficha 01"));
        // Without the cover the first page has a header and is numbered 1. The folder of sheet 09A
        // brings its other sheets with it, 04A before and 12A after, and sheet 17 follows from the
        // second folder.
        QVERIFY(Em_Ordem(tudo, {"Pag. 1\n", "Ficha 04A", "Ficha 09A", "Ficha 12A", "Ficha 17"}));

        documentos = Imprime({chave}, {cadastro, csll});
        tudo = Paginas(documentos[0]).join(u'\n');
        QVERIFY(Em_Ordem(tudo, {"K O V A  2011", "Ficha 01", "Ficha 02", "Ficha 03", "Ficha 17"}));
        QVERIFY(!tudo.contains(u"Ficha 09A"));
    }

    // A folder of an earlier state of the declaration prints nothing, and the
    // next folder prints.
    void a_folder_the_declaration_lost_prints_nothing()
    {
        const int chave = Nova();
        Abre(chave);
        const QString csll = Pasta_Da_Ficha(QStringLiteral("17"));
        // Nova was called without In_IPI here, so the declaration has no IPI folder, though the
        // run is asked for one.
        const QList<PrintSurface::Document> documentos = Imprime({chave}, {QStringLiteral("IPI"), csll});
        QCOMPARE(documentos.size(), 1);
        // The lost folder uses up no page number: the first page sent is still page 1.
        QVERIFY(Paginas(documentos[0]).first().contains(u"Pag. 1\n"));
        QVERIFY(Paginas(documentos[0]).join(u'\n').contains(u"Ficha 17"));
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }

    // Sheets 23 to 26 of an establishment: the first empty one prints its
    // page, the empty ones after it are appended under it.
    void empty_goods_sheets_are_appended_data()
    {
        // comLinhas is the sheet that receives one row, empty for none. pagina is the title of the
        // first sheet left empty, and blocos are the titles expected below it on the same page.
        QTest::addColumn<QString>("comLinhas");
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QStringList>("blocos");
        QTest::newRow("all empty") << QString() << "Ficha 23 - Remetentes de Insumos/Mercadorias"
                                   << QStringList{"Ficha 24 - Entradas de Insumos/Mercadorias",
                                                  "Ficha 25 - Destinatários de Produtos/Mercadorias/Insumos",
                                                  "Ficha 26 - Saídas de Produtos/Mercadorias/Insumos"};
        // With a row in sheet 23, the first empty sheet is 24: it opens the page, and only 25 and
        // 26 are appended.
        QTest::newRow("23 printed") << "23" << "Ficha 24 - Entradas de Insumos/Mercadorias"
                                    << QStringList{"Ficha 25 - Destinatários de Produtos/Mercadorias/Insumos",
                                                   "Ficha 26 - Saídas de Produtos/Mercadorias/Insumos"};
    }
    void empty_goods_sheets_are_appended()
    {
        QFETCH(QString, comLinhas);
        QFETCH(QString, pagina);
        QFETCH(QStringList, blocos);
        const int chave = Nova({QStringLiteral("In_IPI")}, {QStringLiteral("000101")});
        // The row belongs to an establishment, so its key is selected through the declaration and
        // the parameters supply the sheet number and the declaration.
        if (!comLinhas.isEmpty())
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, "
                                                  "In_Ficha, N) SELECT In_Seq_Estabelecimento, ?, 1 FROM "
                                                  "IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?"),
                                   {comLinhas, chave}));
        Abre(chave);
        const QList<PrintSurface::Document> documentos = Imprime({chave}, {Pasta_Da_Ficha(QStringLiteral("19"))});
        QCOMPARE(documentos.size(), 1);
        const QStringList paginas = Paginas_Com(documentos[0], pagina);
        QCOMPARE(paginas.size(), 1);
        // Each title must be followed by its own notice. For "23 printed" the list is 24, notice,
        // 25, notice, 26, notice.
        QStringList esperado{pagina, Nao_Preenchida};
        for (const QString &bloco : blocos)
            esperado << bloco << Nao_Preenchida;
        QVERIFY2(Em_Ordem(paginas[0], esperado), qPrintable(paginas[0]));
        // One notice for the sheet that opens the page and one for each block: four when all are
        // empty, three when 23 has a row.
        QCOMPARE(paginas[0].count(Nao_Preenchida), blocos.size() + 1);
        // Sheet 26 must not print a second time on a page of its own after being appended.
        QCOMPARE(Paginas_Com(documentos[0], QStringLiteral("Ficha 26 - ")).size(), 1);
    }

    // 61A empty after 60 is appended under 60's last page; 66 empty after an
    // empty 62 under 62's page.
    void empty_lists_are_appended_to_their_neighbour()
    {
        const int socios = Nova();
        // A single row in sheet 60 is enough to make it print, while 61A stays empty.
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, N) "
                                              "VALUES (?, '60', 1)"),
                               {socios}));
        // The answers bring in sheets 62 and 66, and no rows are inserted for either, so both
        // print as not filled.
        const int sucessora = Nova({QStringLiteral("In_Participacao_Coligadas"), QStringLiteral("In_Situacao_Declaracao=1"),
                                    QStringLiteral("In_Evento=2"), QStringLiteral("Nu_CNPJ=33444555000166")});
        const QList<PrintSurface::Document> documentos = Imprime({socios, sucessora});
        QCOMPARE(documentos.size(), 2);

        QStringList paginas = Paginas_Com(documentos[0], QStringLiteral("Ficha 61A - Rendimentos de Dirigentes, Sócios ou Titular"));
        QCOMPARE(paginas.size(), 1);
        QVERIFY(Em_Ordem(paginas[0], {"Ficha 60", "001.CPF/CNPJ:", "Ficha 61A - Rendimentos de Dirigentes, Sócios ou Titular",
                                      Nao_Preenchida}));
        // Searched by the number alone, so that a second appearance under any other wording of the
        // title is found too.
        QCOMPARE(Paginas_Com(documentos[0], QStringLiteral("Ficha 61A")).size(), 1);

        paginas = Paginas_Com(documentos[1], QStringLiteral("Ficha 66 - Dados de Sucessoras"));
        QCOMPARE(paginas.size(), 1);
        QVERIFY(Em_Ordem(paginas[0], {"Ficha 62 - Coligadas ou Controladas", Nao_Preenchida,
                                      "Ficha 66 - Dados de Sucessoras", Nao_Preenchida}));
    }

    // Sheet 34 without companies says so, and its sheet 35 prints nothing.
    void no_company_abroad()
    {
        const int chave = Nova({QStringLiteral("In_Lucro_Exterior")});
        const QList<PrintSurface::Document> documentos = Imprime({chave});
        const QStringList paginas = Paginas_Com(documentos[0], QStringLiteral("NENHUMA EMPRESA"));
        QCOMPARE(paginas.size(), 1);
        // The line break and the 23 blanks fix the column of the notice at the start of its line.
        QVERIFY(paginas[0].contains(u'\n' + QString(23, u' ') + "***   NENHUMA EMPRESA INCLUÍDA   ***"));
        QVERIFY(Paginas_Com(documentos[0], QStringLiteral("Ficha 35")).isEmpty());
    }

    // Sheet 31 on screen without contracting parties: its not-filled page
    // while sheet 30 has operations, nothing when it has none.
    void sheet_31_on_screen_data()
    {
        QTest::addColumn<bool>("comOperacao");
        QTest::newRow("with exports") << true;
        QTest::newRow("without exports") << false;
    }
    void sheet_31_on_screen()
    {
        QFETCH(bool, comOperacao);
        const int chave = Nova({QStringLiteral("In_Oper_Exterior"), QStringLiteral("In_Oper_Exterior_Pessoa")});
        // The operation whose contracting parties sheet 31 would list is taken from this global
        // and not from an argument; 0 stands for no operation.
        VarPublica::Seq_Exportacao_Corrente = comOperacao ? Declaracao_Teste::Insere_Operacao(chave, QStringLiteral("30"), 1) : 0;
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("31"));
        // Without an operation no document comes back at all, not even an empty one.
        QCOMPARE(documentos.size(), comOperacao ? 1 : 0);
        if (comOperacao) {
            const QStringList paginas = Paginas(documentos[0]);
            QCOMPARE(paginas.size(), 1);
            QVERIFY(Em_Ordem(paginas[0], {"Pag. 1\n", "Ficha 31", Nao_Preenchida}));
        }
        // The flag of a single-sheet print must be down again in both cases, also when nothing
        // printed; otherwise it would still be set for the next run.
        QVERIFY(!VarPublica::Impressao_Ficha_Corrente);
    }

    // The toolbar's whole-declaration print leaves the open establishment,
    // company abroad and sheet table as they were.
    void the_open_records_come_back()
    {
        const int chave = Nova({QStringLiteral("In_IPI"), QStringLiteral("In_Lucro_Exterior")},
                               {QStringLiteral("000101"), QStringLiteral("000292")});
        Declaracao_Teste::Insere_Empresa(chave);
        // The second company is made the current one, and below the second establishment, so a run
        // that left the first record current would be noticed.
        const int segunda = Declaracao_Teste::Insere_Empresa(chave);
        Abre(chave);
        QSqlQuery estabelecimento(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS WHERE Nu_CNPJ_Estabelecimento = '000292'"),
                               {}, &estabelecimento));
        // A query stands before its first row until next() is called, and the fields are loaded
        // from the row it stands on.
        QVERIFY(estabelecimento.next());
        User_Types_Public::Carrega_Estabelecimento_Corrente(estabelecimento);
        VarPublica::Seq_Empresa_Corrente = segunda;
        // Copies taken before the run. References to the globals would compare each one with
        // itself afterwards.
        const tpDeclaracao declaracao = User_Types_Public::Declaracao_Corrente;
        const tpEstabelecimento aberto = User_Types_Public::Estabelecimento_Corrente;
        const auto fichas = VarPublica::Fichas_Declaracao;

        QCOMPARE(Imprime({chave}).size(), 1);

        QCOMPARE(User_Types_Public::Estabelecimento_Corrente, aberto);
        // Compares with a literal value as well, so the test does not pass merely because the
        // record was already wrong before the run.
        QCOMPARE(User_Types_Public::Estabelecimento_Corrente.Nu_CNPJ_Estabelecimento.trimmed(), QString("000292"));
        QCOMPARE(VarPublica::Seq_Empresa_Corrente, segunda);
        QCOMPARE(User_Types_Public::Declaracao_Corrente, declaracao);
        QVERIFY(VarPublica::Fichas_Declaracao == fichas);
    }

    // A declaration deleted since it was chosen is reported once and skipped;
    // the others print.
    void a_deleted_declaration_is_skipped()
    {
        const int apagada = Nova();
        const int outra = Nova({QStringLiteral("Nu_CNPJ=33444555000166")});
        // Deleted after both were created, so its key is still in the list handed to the run.
        QVERIFY(Declaracao_Teste::Exclui(QStringLiteral("DECLARACAO"), QStringLiteral("In_Declaracao"), apagada));
        const QList<PrintSurface::Document> documentos = Imprime({apagada, outra});
        QCOMPARE(documentos.size(), 1);
        // The one document left belongs to the second declaration, which shows that the missing
        // one did not end the run.
        QVERIFY(Paginas(documentos[0]).first().contains(u"33.444.555/0001-66"));
        QCOMPARE(ambiente->caixas.pedidos.size(), 1);
        QCOMPARE(ambiente->caixas.pedidos[0].titulo, QString("Atenção!"));
    }

    // A sheet whose table the schema lacks, or whose rows cannot be read, is
    // reported and prints nothing; the sheets after it print.
    void a_broken_sheet_is_reported_and_the_run_goes_on_data()
    {
        QTest::addColumn<QString>("estrago");
        QTest::addColumn<QString>("texto");
        QTest::newRow("table missing") << "DROP TABLE PJ_COLIGADAS_CONTROLADAS" << "PJ_COLIGADAS_CONTROLADAS";
        QTest::newRow("table unreadable") << "ALTER TABLE PJ_COLIGADAS_CONTROLADAS DROP COLUMN N" << "";
    }
    void a_broken_sheet_is_reported_and_the_run_goes_on()
    {
        QFETCH(QString, estrago);
        QFETCH(QString, texto);
        const int chave = Nova({QStringLiteral("In_Participacao_Coligadas"), QStringLiteral("In_Fundos_Clubes")});
        // The damage is done after Nova, which needs the tables whole. Both cases strike the table
        // of sheet 62.
        QVERIFY(Banco::Executa(estrago));
        const QList<PrintSurface::Document> documentos = Imprime({chave});
        QCOMPARE(documentos.size(), 1);
        // One report for the broken sheet, and no more as the run goes on.
        QCOMPARE(ambiente->caixas.pedidos.size(), 1);
        QVERIFY2(ambiente->caixas.pedidos[0].texto.contains(texto), qPrintable(ambiente->caixas.pedidos[0].texto));
        QVERIFY(Paginas_Com(documentos[0], QStringLiteral("Ficha 62")).isEmpty());
        // Sheet 63 comes after 62, so finding it shows that the run passed the broken sheet.
        QCOMPARE(Paginas_Com(documentos[0], QStringLiteral("Ficha 63")).size(), 1);
    }

    // A run reads and never writes the declaration's tables, though it builds
    // every line sheet.
    void a_run_writes_nothing()
    {
        const int chave = Nova({QStringLiteral("In_IPI"), QStringLiteral("In_Lucro_Exterior"),
                                QStringLiteral("In_Oper_Exterior"), QStringLiteral("In_Oper_Exterior_Pessoa"),
                                QStringLiteral("In_Participacoes_Consorcios")},
                               {QStringLiteral("000101")});
        Declaracao_Teste::Insere_Empresa(chave);
        Declaracao_Teste::Insere_Operacao(chave, QStringLiteral("30"), 1);
        Declaracao_Teste::Insere_Consorcio(chave, QStringLiteral("1"));
        // The line sheets are built for printing from amounts of their own.
        Preenche_Linhas_Fichas_Variadas(chave, 10000000);
        // Dumped after the last insertion, so the run is the only thing between the two dumps.
        const auto antes = Despeja_Banco(ambiente->programa.banco());
        const QList<PrintSurface::Document> documentos = Imprime({chave});
        QCOMPARE(documentos.size(), 1);
        // Shows that the sheets really printed; an idle run would leave the tables unchanged as
        // well.
        QVERIFY(Em_Ordem(Paginas(documentos[0]).join(u'\n'),
                         {"Ficha 04A", "Discriminação", "Ficha 12A", "Ficha 21", "CNPJ do Estabelecimento"}));
        QCOMPARE(Despeja_Banco(ambiente->programa.banco()), antes);
    }

    // Cancelled while the first of three declarations prints: no sheet starts
    // after it, no other declaration prints, and nothing is sent.
    void a_cancel_stops_everything()
    {
        const QList<int> chaves = {Nova(), Nova({QStringLiteral("Nu_CNPJ=33444555000166")}), Nova()};
        int folgas = 0;
        int paginasNoCancelamento = -1;
        // With an interval of 0 the timer fires whenever the run lets events be processed, which
        // is how the cancel gets in while Imprime is still working. It is declared after the
        // variables that its lambda captures by reference, so it is destroyed before them.
        QTimer bomba;
        bomba.setInterval(0);
        connect(&bomba, &QTimer::timeout, this, [&] {
            // The first five ticks only count and the sixth cancels. Counting goes on after that,
            // so a later tick would show in folgas.
            if (++folgas != 6)
                return;
            // The cancel has two parts, the request that the run looks at and the end of the open
            // print document. The page number is noted between them, to be compared when the run
            // has returned.
            F_ImprimirDeclaracao::Cancelamento_Solicitado = -1;
            paginasNoCancelamento = VarPublica::Numero_Pagina;
            PrintSurface::killDoc();
        });
        bomba.start();
        const QList<PrintSurface::Document> documentos = Imprime(chaves);
        bomba.stop();
        QVERIFY(documentos.isEmpty());
        // It starts at -1, so a positive value shows that the sixth tick came and that pages had
        // already been counted by then.
        QVERIFY(paginasNoCancelamento > 0);
        // An unchanged page number means that no page was started after the cancel.
        QCOMPARE(VarPublica::Numero_Pagina, paginasNoCancelamento);
        // Still six: the run did not go back to processing events after the cancel, as it would
        // have while printing more sheets.
        QCOMPARE(folgas, 6);
        QVERIFY(!PrintSurface::isOpen());
    }
};

// No GUI application is needed, since the pages are read from the PrintSurface documents. The
// timer above relies on the application object that this main creates.
QTEST_GUILESS_MAIN(tst_F_ImprimirDeclaracao_Execucao)
#include "tst_F_ImprimirDeclaracao_Execucao.moc"
