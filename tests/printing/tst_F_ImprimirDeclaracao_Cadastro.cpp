/*
 * Prints the registration sheets 01, 02 and 03 of declarations built for the purpose and checks
 * the text that lands on the pages. A test makes a declaration with Nova, some with answers that
 * override the defaults, then prints it either by folder, through Abre and Imprime, or as a single
 * sheet, through Imprime_Na_Tela. What comes back is a list of documents whose pages are searched
 * for labels, values, order and indentation. The tests share the environment in ambiente, which is
 * rebuilt around each of them, and several end by checking that the run asked for no message box.
 */
#include "TestSupport.h"
#include "Execucao_Teste.h"
#include "Paginas_Teste.h"

#include <QTest>

using namespace Execucao_Teste;
using namespace Paginas_Teste;

// Qt Test runs the private slots as tests, apart from init, cleanup and the _data slots, which
// feed the test of the same name. Ficha_01 stays outside the slots because it is a helper with an
// argument and a result.
class tst_F_ImprimirDeclaracao_Cadastro : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;

    // Sheet 01 on screen of a declaration with these answers: its one page.
    QString Ficha_01(const QStringList &respostas)
    {
        // A QCOMPARE or QVERIFY cannot stand here: on failure they return without a value, and
        // this method returns a QString.
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(Nova(respostas), QStringLiteral("01"));
        // Anything but one document of one page gives a null string. The callers look for a whole
        // line in the result, so they fail on it and no index runs past a list.
        if (documentos.size() != 1 || Paginas(documentos[0]).size() != 1)
            return QString();
        return Paginas(documentos[0]).first();
    }

private slots:
    // Runs before each test and before each row of a data-driven one, so a row never sees the
    // declarations of the row before it. A failed QVERIFY here keeps the test itself from running.
    void init()
    {
        ambiente = std::make_unique<Ambiente>();
        QVERIFY(ambiente->abre());
    }
    void cleanup()
    {
        // Destroys the environment before the next init. Without this, make_unique would build the
        // new one while the old one was still alive, since the old is released only at the
        // assignment.
        ambiente.reset();
    }

    // The registration folder: the cover, sheet 01 and sheet 02 share the
    // first page, which has no page header and counts as page 1; sheet 03
    // starts page 2 with its header.
    void the_cover_sheets_01_and_02_share_page_1()
    {
        const int chave = Nova();
        QVERIFY(Declaracao_Teste::Completa_Cadastro(chave));
        // Pasta_Da_Ficha is given only a sheet number, so the declaration is opened before the
        // folder is asked for.
        Abre(chave);
        const QList<PrintSurface::Document> documentos = Imprime({chave}, {Pasta_Da_Ficha(QStringLiteral("01"))});
        QCOMPARE(documentos.size(), 1);
        const QStringList paginas = Paginas(documentos[0]);
        QCOMPARE(paginas.size(), 2);
        // Em_Ordem looks for each text after the end of the one before it, and lets other text
        // stand between them. It proves the order of cover, sheet 01 and sheet 02 on this page,
        // not that they touch.
        QVERIFY2(Em_Ordem(paginas[0], {"K O V A  2011", "Ficha 01 - Dados Iniciais", "CNPJ:  11.222.333/0001-81",
                                       "Áreas de Livre Comércio:  NÃO", "Ficha 02 - Dados Cadastrais",
                                       "Nome Empresarial:Metalurgica Horizonte Ltda", "206-2 -Sociedade Empresária Limitada",
                                       "Município: ", "CEP: 01310-100", "Correio Eletrônico:contato@horizonte.com.br"}),
                 qPrintable(paginas[0]));
        QVERIFY(!paginas[0].contains(u"Pag. "));
        // The line break after the number makes the match exact: "Pag. 2" alone would also be
        // found in "Pag. 20".
        QVERIFY(Em_Ordem(paginas[1], {"Pag. 2\n", "Ficha 03", "DADOS DO REPRESENTANTE DA PESSOA JURÍDICA",
                                      "Nome: Ana Souza", "CPF: 111.444.777-35", "DADOS DO RESPONSÁVEL PELO PREENCHIMENTO",
                                      "Nome: Carlos Lima", "CRC: 1SP123456        UF: SP"}));
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }

    // Each form of taxation prints its own lines, and none of another's.
    void sheet_01_by_form_of_taxation_data()
    {
        // The answers go to Nova as "field=value" or as a bare field name. The other two columns
        // hold texts that the page must show and texts that it must not.
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QStringList>("ausentes");
        // Lines common to forms 6 and 7; each of those rows adds its own lines in front.
        const QStringList imunes = {"Apuração da CSLL:  Trimestral", "Tipo de Entidade:  ", "Desenquadramento:  NÃO",
                                    "Participações em Consórcios de Empresas:  NÃO",
                                    "     Juros e Dividendos a Beneficiários do Brasil e do Exterior:  NÃO"};
        // These are labels without their values, so a line is caught whatever answer it prints.
        const QStringList semImunes = {"Qualificação da Pessoa Jurídica", "Inclusão no Simples Nacional",
                                       "Operações com o Exterior", "Inovação Tecnológica", "Áreas de Livre Comércio"};
        // "Apuração da CSLL:" can be asked to be absent although "Apuração do IRPJ e da CSLL:" is
        // present, because the shorter label is not a part of the longer one.
        QTest::newRow("1") << QStringList{"In_Forma_Tributacao=1"}
                           << QStringList{"Forma de Tributação do Lucro:  Lucro Real",
                                          "Qualificação da Pessoa Jurídica:  PJ em Geral",
                                          "Apuração do IRPJ e da CSLL:  Trimestral", "Participações no Exterior:  NÃO",
                                          "Finor/Finam/Funres:  NÃO", "Lucro da Exploração:  NÃO", "Atividade Rural:  NÃO",
                                          "PJ Comercial Exportadora:  NÃO", "Áreas de Livre Comércio:  NÃO"}
                           << QStringList{"Trimestres de Arbitramento", "Apuração da CSLL:", "Tipo de Entidade"};
        QTest::newRow("2") << QStringList{"In_Forma_Tributacao=2"}
                           << QStringList{"Forma de Tributação do Lucro:  Lucro Presumido",
                                          "Doações a Campanhas Eleitorais:  NÃO", "Inclusão no Simples Nacional:  NÃO"}
                           << QStringList{"Participações no Exterior", "Finor", "Apuração do IRPJ e da CSLL:",
                                          "Trimestres de Arbitramento"};
        QTest::newRow("3") << QStringList{"In_Forma_Tributacao=3"}
                           << QStringList{"Forma de Tributação do Lucro:  Lucro Arbitrado", "Participações no Exterior:  NÃO"}
                           << QStringList{"Finor", "Trimestres de Arbitramento", "Apuração do IRPJ e da CSLL:"};
        // The mask has one digit per quarter, from the first to the fourth, so "0001" names the
        // fourth alone. In_Forma_Apuracao=1 turns the "Trimestral" of row 1 into "Anual".
        QTest::newRow("4") << QStringList{"In_Forma_Tributacao=4", "In_Trimestres_Arbitramento=0001", "In_Forma_Apuracao=1"}
                           << QStringList{"Forma de Tributação do Lucro:  Lucro Real/Arbitrado",
                                          "Apuração do IRPJ e da CSLL:  Anual",
                                          "Trimestres de Arbitramento:  4° Trimestre", "Finor/Finam/Funres:  NÃO"}
                           << QStringList{"Apuração da CSLL:"};
        // In_Refis stands without a value and prints as SIM. The mask "0100" has its 1 in second
        // place, hence the second quarter.
        QTest::newRow("5 with Refis") << QStringList{"In_Forma_Tributacao=5", "In_Trimestres_Arbitramento=0100", "In_Refis"}
                                      << QStringList{"Forma de Tributação do Lucro:  Lucro Presumido/Arbitrado",
                                                     "Optante pelo Refis:  SIM",
                                                     "Trimestres de Arbitramento:  2° Trimestre",
                                                     "Participações no Exterior:  NÃO",
                                                     "Isenção e Redução do Imposto:  NÃO"}
                                      << QStringList{"Finor", "Apuração do IRPJ e da CSLL:"};
        QTest::newRow("6") << QStringList{"In_Forma_Tributacao=6"}
                           << (QStringList{"Forma de Tributação do Lucro:  Imune do IRPJ"} + imunes) << semImunes;
        QTest::newRow("7 of type 11") << QStringList{"In_Forma_Tributacao=7", "In_Tipo_Entidade_Imunes_Isentas=11"}
                                      << (QStringList{"Forma de Tributação do Lucro:  Isenta do IRPJ",
                                                      "Administradora de Fundos e Clubes de Investimentos:  NÃO"}
                                          + imunes)
                                      << semImunes;
        // Here the digit also chooses the regime. In "1304" the first quarter has 1,
        // Real-Estimativa; the second 3, Presumido; the third 0, which prints no line; the fourth
        // 4, Arbitrado. The last absent text has its colon right after CSLL, so it does not match
        // the label "por Trimestre:" of this form.
        QTest::newRow("8") << QStringList{"In_Forma_Tributacao=8", "In_Trimestres_Apuracao_IR_CSLL=1304"}
                           << QStringList{"Forma de Tributação do Lucro:  Lucro Presumido/Real",
                                          "Apuração do IRPJ e da CSLL por Trimestre:", "1° Trimestre Real-Estimativa",
                                          "2° Trimestre Presumido", "4° Trimestre Arbitrado", "Finor/Finam/Funres:  NÃO"}
                           << QStringList{"3° Trimestre", "Trimestres de Arbitramento", "Apuração do IRPJ e da CSLL:  "};
        // The remaining digit: 2 in third place prints "3° Trimestre Real-Trimestral", and the
        // zeros print nothing.
        QTest::newRow("9") << QStringList{"In_Forma_Tributacao=9", "In_Trimestres_Apuracao_IR_CSLL=0020"}
                           << QStringList{"Forma de Tributação do Lucro:  Lucro Presumido/Real/Arbitrado",
                                          "3° Trimestre Real-Trimestral", "Finor/Finam/Funres:  NÃO"}
                           << QStringList{"1° Trimestre", "Trimestres de Arbitramento"};
    }
    void sheet_01_by_form_of_taxation()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, ausentes);
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(Nova(respostas), QStringLiteral("01"));
        QCOMPARE(documentos.size(), 1);
        // Checked before first() is called below, which needs a list that is not empty.
        QCOMPARE(documentos[0].pagesToSend().size(), 1);
        const QString textos = Textos(documentos[0].pagesToSend().first()).join(u'\n');
        // Shows that the sheet did print. The absent texts would otherwise be missing from a blank
        // page too.
        QVERIFY(textos.contains(u"Ficha 01 - Dados Iniciais"));
        for (const QString &t : presentes)
            QVERIFY2(textos.contains(t), qPrintable(t + QStringLiteral("\n---\n") + textos));
        for (const QString &t : ausentes)
            QVERIFY2(!textos.contains(t), qPrintable(t));
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }

    // The first quarter of forms 8 and 9 stands on the line of its label.
    void the_first_quarter_stands_on_its_label_line()
    {
        // The mask "0102" leaves the first and third quarters at 0, so the first one printed is
        // the second. It is this first printed quarter that shares the line of the label.
        const QList<PrintSurface::Document> documentos =
            Imprime_Na_Tela(Nova({"In_Forma_Tributacao=8", "In_Trimestres_Apuracao_IR_CSLL=0102"}), QStringLiteral("01"));
        // value(0) gives an empty page when nothing printed, and the QVERIFY on the pointers then
        // stops the test. The page is a variable that lives to the end of the test, as the
        // pointers below are texts found in it.
        const PrintSurface::Page pagina = documentos.value(0).pagesToSend().value(0);
        const PrintSurface::Text *rotulo = Texto_Com(pagina, QStringLiteral("por Trimestre:"));
        const PrintSurface::Text *segundo = Texto_Com(pagina, QStringLiteral("2° Trimestre Real-Estimativa"));
        const PrintSurface::Text *quarto = Texto_Com(pagina, QStringLiteral("4° Trimestre Real-Trimestral"));
        QVERIFY(rotulo && segundo && quarto);
        // The same y means the same line. The quarter must also start at or after the end of the
        // label, so that the two do not overlap.
        QCOMPARE(segundo->y, rotulo->y);
        QCOMPARE(segundo->x, 42.0);
        QVERIFY(segundo->x >= rotulo->end());
        QCOMPARE(quarto->x, 42.0);
        // y grows down the page: the next printed quarter keeps column 42 and goes to a lower
        // line.
        QVERIFY(quarto->y > segundo->y);
    }

    void arbitrated_quarters_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("texto");
        // The three rows cover the joining of the names: a comma between the earlier ones and " e
        // " before the last, " e " alone for two, and no joiner for one.
        QTest::newRow("1110") << "1110" << "Trimestres de Arbitramento:  1° Trimestre, 2° Trimestre e 3° Trimestre";
        QTest::newRow("1010") << "1010" << "Trimestres de Arbitramento:  1° Trimestre e 3° Trimestre";
        QTest::newRow("0001") << "0001" << "Trimestres de Arbitramento:  4° Trimestre";
    }
    void arbitrated_quarters()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, texto);
        const QString pagina = Ficha_01({"In_Forma_Tributacao=4", "In_Trimestres_Arbitramento=" + mascara});
        // The line breaks on both sides pin the whole line: three blanks of indent, the text, and
        // nothing after it. A quarter too many would break the match.
        QVERIFY2(pagina.contains(u'\n' + QString(3, u' ') + texto + u'\n'), qPrintable(pagina));
    }

    // Situation, event and rectification: a line each, or two where the
    // declaration says more.
    void situation_and_rectification_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QStringList>("ausentes");
        // With no answers given, the defaults of Nova show: a normal, original declaration for
        // 2010, without event or receipt lines.
        QTest::newRow("normal, original")
            << QStringList{} << QStringList{"Situação da Declaração:  Normal", "Retificadora:  NÃO", "Ano-calendário:  2010"}
            << QStringList{"Evento:", "Nº do Recibo"};
        // Event 0 has no name, so its label ends in two blanks and the line ends there. The date
        // is given as day, month and year without separators: 15062011 prints as 15/06/2011.
        QTest::newRow("special, event 0")
            << QStringList{"In_Situacao_Declaracao=1", "In_Evento=0", "Da_Evento=15062011"}
            << QStringList{"Situação da Declaração:  Especial", "Evento:  \n", "Data do Evento:  15/06/2011",
                           "Ano-calendário:  2011", "Período:  01/01/2011  a  31/12/2011"}
            << QStringList{"Normal"};
        // The twelve digits of the receipt print in pairs, with points between them and a hyphen
        // before the last pair: 123456789012 becomes 12.34.56.78.90-12.
        QTest::newRow("special, merger, rectifying")
            << QStringList{"In_Situacao_Declaracao=1", "In_Evento=2", "Da_Evento=30092011", "In_Retificadora",
                           "Nu_RecDecRetificada=123456789012"}
            << QStringList{"Evento:  Fusão", "Data do Evento:  30/09/2011", "Retificadora:  SIM",
                           "Nº do Recibo da KOVA a ser Retificada: 12.34.56.78.90-12"}
            << QStringList{"Retificadora:  NÃO"};
        QTest::newRow("no period") << QStringList{"Da_Periodo_Inicial=0000"} << QStringList{"Ano-calendário:  2010"}
                                   << QStringList{"\nPeríodo:"};
    }
    void situation_and_rectification()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, ausentes);
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(Nova(respostas), QStringLiteral("01"));
        // The line break added at the end lets "Evento:  \n" match even if it were the last text.
        // With no document the string holds only that break, and the row fails, since every row
        // names at least one present text.
        const QString textos = Textos(documentos.value(0).pagesToSend().value(0)).join(u'\n') + u'\n';
        for (const QString &t : presentes)
            QVERIFY2(textos.contains(t), qPrintable(t + QStringLiteral("\n---\n") + textos));
        for (const QString &t : ausentes)
            QVERIFY2(!textos.contains(t), qPrintable(t));
    }

    // The longest qualification is split after 94 characters and goes on
    // at column 33.
    void a_long_qualification_goes_on_at_column_33()
    {
        const QString pagina = Ficha_01({"In_Qualificacao_PJ=3"});
        const QString inteira = QStringLiteral("Qualificação da Pessoa Jurídica:  Sociedade Seguradora, de Capitalização "
                                               "ou Entidade Aberta de Previdência Complementar");
        // The first 94 characters end with "Aberta de". The rest begins with the blank before
        // "Previdência", so on the second line the word itself stands after 34 blanks: 33 of
        // indent and its own.
        QVERIFY2(pagina.contains(u'\n' + QString(3, u' ') + inteira.left(94) + u'\n' + QString(33, u' ') + inteira.mid(94)
                                 + u'\n'),
                 qPrintable(pagina));
    }

    // Empty registration fields print their labels, and the patterns their
    // punctuation between blanks; a null prints as nothing.
    void empty_fields_print_their_labels()
    {
        const int chave = Nova();
        QVERIFY(Declaracao_Teste::Completa_Cadastro(chave));
        // Both kinds of emptiness are covered, an empty string for the city code and NULL for the
        // others. The update follows Completa_Cadastro so that the rest of the sheet stays filled.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET Co_Municipio = '', Nu_CEP_UF_Logradouro = NULL, "
                                              "No_Email = NULL, No_Logradouro = NULL WHERE In_Declaracao = ?"),
                               {chave}));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE REPRESENTANTE_RESPONSAVEL SET Nu_CPF_Representante = '', "
                                              "No_Responsavel = NULL WHERE In_Declaracao = ?"),
                               {chave}));
        QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("02"));
        QCOMPARE(documentos.size(), 1);
        const PrintSurface::Page pagina02 = documentos[0].pagesToSend().value(0);
        const QString texto02 = Texto(pagina02);
        QVERIFY2(texto02.contains(u"\n   UF: SP"), qPrintable(texto02));
        // The city is the exception among these fields: without a code its label goes too, and UF
        // moves to the start of the line.
        QVERIFY(!texto02.contains(u"Município"));
        // One blank after the label and five in place of the digits before the hyphen. The line
        // read ends at the hyphen, without blanks for the three digits after it.
        QVERIFY(texto02.contains(u"CEP:      -\n"));
        QVERIFY(texto02.contains(u"\n   Logradouro:\n"));
        // The e-mail is the last line of the sheet, so a null leaves the page ending at its label.
        QVERIFY(texto02.endsWith(u"\n   Correio Eletrônico:"));
        // Printed alone on screen, sheet 02 has a page header, which it lacks on the first page of
        // a folder run.
        QVERIFY(texto02.contains(u"Pag. 1\n"));

        documentos = Imprime_Na_Tela(chave, QStringLiteral("03"));
        const QString texto03 = Texto(documentos.value(0).pagesToSend().value(0));
        // The CPF pattern keeps its points and hyphen between groups of three blanks. The name of
        // the person responsible is null but the CPF under it still prints, so an empty field does
        // not drag its neighbours along.
        QVERIFY2(Em_Ordem(texto03, {"DADOS DO REPRESENTANTE", "\n   CPF:    .   .   -\n", "DADOS DO RESPONSÁVEL",
                                    "\n   Nome:\n", "CPF: 529.982.247-25"}),
                 qPrintable(texto03));
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }
};

// Runs the tests on a QCoreApplication, without a GUI. The moc file is included after it because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_F_ImprimirDeclaracao_Cadastro)
#include "tst_F_ImprimirDeclaracao_Cadastro.moc"
