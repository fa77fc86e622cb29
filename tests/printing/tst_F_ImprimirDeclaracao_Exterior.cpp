/*
 * Prints sheets 30, 31, 34 and 35 of a declaration and checks the words, their order and their
 * place on the page. Each test makes a declaration with Nova, writes its rows by direct SQL,
 * prints one sheet on screen or a whole folder, and compares the page text with fragments listed
 * in page order. Where a sheet belongs to one operation or one company, the key travels through a
 * global of VarPublica, which has to be set before the print call. The on-screen heading of sheet
 * 31 travels the same way, through TC_Rotinas::Cabecalho_Operacao.
 */
#include "TestSupport.h"
#include "Execucao_Teste.h"
#include "Paginas_Teste.h"
#include "sheets/lists/TC_Rotinas.h"

#include <QTest>

using namespace Execucao_Teste;
using namespace Paginas_Teste;

namespace {

// Handed to Nova by every test here, so that one declaration can hold operations, parties and
// companies alike. The test of sheet 35 appends a further entry to it.
const QStringList Com_Exterior = {QStringLiteral("In_Oper_Exterior"), QStringLiteral("In_Oper_Exterior_Pessoa"),
                                  QStringLiteral("In_Lucro_Exterior")};
// Read as lines, a name printed at its column covers the last characters of
// its label (on paper a 9-point glyph is 0.9 column wide and they stand apart).
const QString Nome_Pessoa = QStringLiteral(".Nome da Pessoa Jurídica/Físic");

// An operation of sheet 30 of that kind, with the fields every kind prints.
int Operacao(int declaracao, int ordem, const QString &tipo, double quantidade = 2.5)
{
    // The new row's key limits the update below to this one operation. Total, adjustment, interest
    // and rates are filled whatever the kind, so a line missing on the page comes from the kind
    // and not from missing data.
    const int chave = Declaracao_Teste::Insere_Operacao(declaracao, QStringLiteral("30"), ordem);
    // The values bind by position: kind, quantity, key. The pages show the stored figures
    // formatted: 1500 as 1.500,00, 73181500 as 7318.15.00, 1.25 as 1,2500.
    const bool feito = Banco::Executa(
        QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Co_Tipo_Operacao = ?, Va_Total = 1500, "
                       "Co_Produto_NCM = '73181500', Qt_produto_NCM = ?, No_Unidade_Medida = 'Quilograma', "
                       "In_Op_Sujeita_Ajuste = 0, Va_Ajuste = 12, Va_Juros = 3.5, Va_Taxa_Juros_Minimo = 1.25, "
                       "Va_Taxa_Juros_Maximo = 6, Co_Natureza_CNC = '12345', No_Moeda = 'Dólar' "
                       "WHERE In_Seq_Ent_Sai = ?"),
        {tipo, quantidade, chave});
    // QVERIFY returns without a value and so cannot stand in a function that returns int; a failed
    // update is passed on as 0, which makes the caller's QVERIFY(Operacao(...)) fail.
    return feito ? chave : 0;
}

// Gives the operation parties numbered from 1, all with the same condition code, and stops at the
// first insert that is refused.
bool Contratantes(int operacao, int quantos, const QString &condicao = QStringLiteral("1"))
{
    // The number goes into both N and the name, so a page can be checked for the right pair: 01
    // beside Cliente 1, 02 beside Cliente 2.
    for (int n = 1; n <= quantos; ++n)
        if (!Banco::Executa(QStringLiteral("INSERT INTO TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, N, "
                                           "No_Empresa, Co_Pais, Va_Operacao, In_Condicao_Pessoa) "
                                           "VALUES (?, '31', ?, ?, '105', 100, ?)"),
                            {operacao, n, QStringLiteral("Cliente %1").arg(n), condicao}))
            return false;
    return true;
}

// Kind and leader are stored as codes; the pages are expected to show kind 1 as Filial, 3 as
// Controlada and 4 as Coligada, and leader 0 as NÃO. Share and assets are the same for each
// company, printed as 45,50% and 98.765,43.
bool Empresa(int declaracao, const QString &nome, const QString &tipo, const QString &lider)
{
    return Banco::Executa(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa, In_Tipo_Empresa, "
                                         "In_Empresa_Lider, No_Pais, Va_Participacao, Va_Ativo_Total) "
                                         "VALUES (?, ?, ?, ?, 'Argentina', 45.5, 98765.43)"),
                          {declaracao, nome, tipo, lider});
}

}

// Qt Test runs init and cleanup around every test function and every data row, so each of them
// works on an Ambiente of its own.
class tst_F_ImprimirDeclaracao_Exterior : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;

    // Prints the whole folder that holds the sheet, so the documents can carry pages of other
    // sheets too: the folder of sheet 30 also brings sheet 31. Callers therefore pick their pages
    // by a text on them.
    QList<PrintSurface::Document> Imprime_Pasta_Da(int chave, const QString &ficha)
    {
        Abre(chave);
        return Imprime({chave}, {Pasta_Da_Ficha(ficha)});
    }

private slots:
    // The heading of sheet 31 is static and outlives a test. It is emptied here because
    // parties_on_screen fills it and leaves it filled.
    void init()
    {
        ambiente = std::make_unique<Ambiente>();
        QVERIFY(ambiente->abre());
        TC_Rotinas::Cabecalho_Operacao.clear();
    }
    void cleanup()
    {
        // Without this, the assignment in init would build the new environment while the old one
        // still existed, since make_unique runs before the old pointer is released.
        ambiente.reset();
    }

    // A financial operation: on screen no total, the adjustment and the
    // interest on one line; on a folder run on two.
    void a_financial_operation_on_screen_and_on_a_folder_run()
    {
        const int chave = Nova(Com_Exterior);
        QVERIFY(Operacao(chave, 1, QStringLiteral("4")));
        QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("30"));
        QCOMPARE(documentos.size(), 1);
        // value(0) yields an empty page when nothing was printed, so the check below fails with a
        // message instead of reading past the end of the list.
        PrintSurface::Page pagina = documentos[0].pagesToSend().value(0);
        QVERIFY2(Em_Ordem(Texto(pagina), {"Ficha 30", "1.Exportações: Operações Financeiras\n",
                                          "Valor do Ajuste: 12,00", "Juros: 3,50\n", "Taxa Juros Mínima: 1,2500",
                                          "Taxa Juros Máxima: 6,0000\n", "Código CNC: 12345", "Moeda: Dólar"}),
                 qPrintable(Texto(pagina)));
        // The row does store a total of 1500; its absence is due to kind 4.
        QVERIFY(!Texto(pagina).contains(u"Total da Operação"));
        // Equal heights prove the shared line. The colon in the label keeps the search off Taxa
        // Juros Mínima, and the order check above has already shown that both texts exist, so the
        // pointers can be followed.
        QCOMPARE(Texto_Com(pagina, QStringLiteral("Juros: "))->y, Texto_Com(pagina, QStringLiteral("Valor do Ajuste"))->y);

        documentos = Imprime_Pasta_Da(chave, QStringLiteral("30"));
        const QStringList paginas = Paginas_Com(documentos.value(0), QStringLiteral("Operações Financeiras"));
        QCOMPARE(paginas.size(), 1);
        // The line break expected right after 12,00 is what tells this layout from the one on
        // screen, where the interest follows on the same line.
        QVERIFY2(Em_Ordem(paginas[0], {"Ficha 30", "1.Exportações: Operações Financeiras\n", "Valor do Ajuste: 12,00\n",
                                       "Juros: 3,50\n", "Taxa Juros Mínima: 1,2500"}),
                 qPrintable(paginas[0]));
    }

    // Goods: a quantity of 0 prints its label alone; an operation not
    // subject to arbitration prints neither method nor prices.
    void goods_operations()
    {
        const int chave = Nova(Com_Exterior);
        // Two operations that differ only in order number and quantity, 0 and 2.5, so that both
        // forms of the quantity line stand on one page.
        QVERIFY(Operacao(chave, 1, QStringLiteral("1"), 0));
        QVERIFY(Operacao(chave, 2, QStringLiteral("1"), 2.5));
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("30"));
        const PrintSurface::Page pagina = documentos.value(0).pagesToSend().value(0);
        const QStringList textos = Textos(pagina);
        // The list is searched for a whole text, not for a part of one: the bare label matches
        // only where no figure was printed with it, and "Quantidade: 2,50" cannot satisfy it.
        QVERIFY(textos.contains(QStringLiteral("Quantidade: ")));
        QVERIFY(textos.contains(QStringLiteral("Quantidade: 2,50")));
        QVERIFY2(Em_Ordem(Texto(pagina), {"1.Exportações: Bens", "Total da Operação: 1.500,00\n", "Descrição:Operação 1\n",
                                          "Código NCM: 7318.15.00", "Unidade de Medida: Quilograma\n",
                                          "Operação Sujeita a Arbitramento (Art.14 da IN QTS nº 243/2002): Não\n",
                                          "2.Exportações: Bens"}),
                 qPrintable(Texto(pagina)));
        QVERIFY(!Texto(pagina).contains(u"Método"));
    }

    // An operation kind the kinds table lacks prints an empty name, and the
    // operations after it print.
    void an_unknown_operation_kind()
    {
        const int chave = Nova(Com_Exterior);
        QVERIFY(Operacao(chave, 1, QStringLiteral("7")));
        QVERIFY(Operacao(chave, 2, QStringLiteral("2")));
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("30"));
        const QString pagina = Paginas(documentos.value(0)).value(0);
        // The first heading is matched only up to its colon, as kind 7 has no name to follow it.
        // The second operation, of kind 2, proves that the printing went on.
        QVERIFY2(Em_Ordem(pagina, {"1.Exportações:", "Total da Operação: 1.500,00\n", "2.Exportações: Serviços"}),
                 qPrintable(pagina));
        // The missing name must not bring up a message box either.
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }

    // On a folder run seven parties stand on the operation's page, the
    // eighth after a page header of sheet 31; an operation without parties
    // says so under its block.
    void parties_on_a_folder_run()
    {
        const int chave = Nova(Com_Exterior);
        const int operacao = Operacao(chave, 1, QStringLiteral("5"));
        // The parties carry condition 0, and the first page is checked further down to hold no
        // condition line.
        QVERIFY(Contratantes(operacao, 8, QStringLiteral("0")));
        QVERIFY(Operacao(chave, 2, QStringLiteral("5")));
        const QList<PrintSurface::Document> documentos = Imprime_Pasta_Da(chave, QStringLiteral("30"));
        QCOMPARE(documentos.size(), 1);
        const QStringList paginas = Paginas_Com(documentos[0], QStringLiteral("Contratantes das Exportações"));
        // Eight parties and an empty operation make three pages with this title: seven parties on
        // the first, the eighth on the second, and the notice of operation 2 on the third.
        QCOMPARE(paginas.size(), 3);
        QVERIFY2(Em_Ordem(paginas[0], {"Ficha 30 - Exportações", "1.Exportações: Não Especificadas",
                                       "Ficha 31 - Contratantes das Exportações", "01" + Nome_Pessoa + "Cliente 1",
                                       "País:", "Valor da Operação: 100,00"}),
                 qPrintable(paginas[0]));
        QCOMPARE(paginas[0].count(Nome_Pessoa), 7);
        QVERIFY(!paginas[0].contains(u"Condição da Pessoa"));
        QVERIFY(Em_Ordem(paginas[1], {"Pag. ", "Ficha 31 - Contratantes das Exportações", "08" + Nome_Pessoa}));
        QCOMPARE(paginas[1].count(Nome_Pessoa), 1);

        // Stays an empty page if operation 2 is nowhere, and the order check after the loop then
        // fails.
        PrintSurface::Page vazia;
        for (const PrintSurface::Page &p : documentos[0].pagesToSend())
            if (Texto(p).contains(u"2.Exportações"))
                vazia = p;
        QVERIFY(Em_Ordem(Texto(vazia), {"2.Exportações: Não Especificadas", "Valor do Ajuste: 12,00",
                                        "Ficha 31 - Operações com o Exterior - Contratantes das Exportações",
                                        "***   FICHA NÃO PREENCHIDA   ***"}));
        // The order of the texts says nothing of the space between them, so the title of the empty
        // sheet 31 is also measured: it must stand more than three 9-point lines below the
        // adjustment.
        const double linha = PrintSurface::lineHeight(9);
        QVERIFY(Texto_Com(vazia, QStringLiteral("Contratantes das Exportações"))->y
                > Texto_Com(vazia, QStringLiteral("Valor do Ajuste"))->y + 3 * linha);
    }

    // The parties of the operation on screen under its heading; a step that
    // fails every time is tried three times, then the sheet gives up.
    void parties_on_screen()
    {
        const int chave = Nova(Com_Exterior);
        // Sheet 31 on screen shows the parties of the operation held in this global, so it has to
        // be set before printing.
        VarPublica::Seq_Exportacao_Corrente = Operacao(chave, 3, QStringLiteral("1"));
        QVERIFY(Contratantes(VarPublica::Seq_Exportacao_Corrente, 2, QStringLiteral("3")));
        // Only the second party loses its condition. Its label is still expected, with nothing
        // after it, while party 1 shows the text of code 3.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE TC_REMETENTES_DESTINATARIO_DIVISAS SET In_Condicao_Pessoa = NULL "
                                              "WHERE N = 2")));
        // The page does not follow the order of this list: the last entry comes first, the second
        // and the first share the next line, and the total and the description follow.
        TC_Rotinas::Cabecalho_Operacao = {"Código NCM: 7318.15.00", "Exportações: Bens", "Total da Operação: 1.500,00",
                                          "Descrição:Operação 3", "Número de Ordem: 3"};
        QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("31"));
        QString pagina = Paginas(documentos.value(0)).value(0);
        QVERIFY2(Em_Ordem(pagina, {"Ficha 31", "Número de Ordem: 3\n", "Exportações: Bens          Código NCM: 7318.15.00",
                                   "Total da Operação: 1.500,00", "Descrição:Operação 3", "01" + Nome_Pessoa + "Cliente 1",
                                   "País: ", "Valor da Operação: 100,00",
                                   "Condição da Pessoa Envolvida na Operação: Residente/Domiciliada em País com Tribut. "
                                   "Favorecida",
                                   "02" + Nome_Pessoa + "Cliente 2", "Condição da Pessoa Envolvida na Operação:"}),
                 qPrintable(pagina));
        // Nothing has been asked so far, so the three boxes counted at the end all belong to the
        // second printing.
        QVERIFY(ambiente->caixas.pedidos.isEmpty());

        // With the table of countries gone, the party's step fails at each try. The operation's
        // heading must still print, without a single party under it.
        QVERIFY(Banco::Executa(QStringLiteral("DROP TABLE CB_PAIS")));
        documentos = Imprime_Na_Tela(chave, QStringLiteral("31"));
        pagina = Paginas(documentos.value(0)).value(0);
        QVERIFY(pagina.contains(u"Número de Ordem: 3"));
        QVERIFY(!pagina.contains(Nome_Pessoa));
        QCOMPARE(ambiente->caixas.pedidos.size(), 3);
    }

    // A party's condition is printed as the list of sheets 31 and 33 names
    // it: each code's list name and printed text speak of the same condition,
    // by the words that tell the three apart.
    void a_condition_is_printed_as_its_list_names_it_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QStringList>("palavras");   // both texts hold them
        QTest::addColumn<QStringList>("alheias");    // neither holds them
        // The text for code 2 also holds "vinculada", so that word alone does not identify code 1;
        // the absence of "interposta" does.
        QTest::newRow("linked") << "1" << QStringList{"vinculada"} << QStringList{"interposta", "favorecida"};
        QTest::newRow("interposed") << "2" << QStringList{"interposta", "vinculada"} << QStringList{"favorecida"};
        QTest::newRow("favoured taxation") << "3" << QStringList{"residente", "tribut", "favorecida"}
                                           << QStringList{"interposta", "vinculada"};
    }

    void a_condition_is_printed_as_its_list_names_it()
    {
        QFETCH(QString, codigo);
        QFETCH(QStringList, palavras);
        QFETCH(QStringList, alheias);
        const int chave = Nova(Com_Exterior);
        VarPublica::Seq_Exportacao_Corrente = Operacao(chave, 1, QStringLiteral("1"));
        QVERIFY(Contratantes(VarPublica::Seq_Exportacao_Corrente, 1, codigo));
        const QString pagina = Paginas(Imprime_Na_Tela(chave, QStringLiteral("31")).value(0)).value(0);
        const QString rotulo = QStringLiteral("Condição da Pessoa Envolvida na Operação:");
        const qsizetype onde = pagina.indexOf(rotulo);
        // The label has to be found before the text is cut: with -1 the cut would start at an
        // arbitrary place and the later checks would compare unrelated words.
        QVERIFY2(onde >= 0, qPrintable(pagina));
        // Takes the rest of the label's line in lower case. For code 3 that is
        // "residente/domiciliada em país com tribut. favorecida", which is why the table asks for
        // the stem "tribut" and not for a longer word.
        const QString impresso = pagina.mid(onde + rotulo.size()).section(u'\n', 0, 0).toLower();
        QSqlQuery nome = Banco::Consulta(
            QStringLiteral("SELECT No_Condicao_Pessoa FROM CB_CONDICAO_PESSOA WHERE Co_Condicao_Pessoa = ?"), {codigo});
        QVERIFY(nome.next());
        const QString listado = nome.value(0).toString().toLower();
        QVERIFY(!listado.isEmpty());
        // The two texts are worded differently and cannot be compared with each other; both are
        // held against the same words instead.
        for (const QString &texto : {impresso, listado}) {
            for (const QString &palavra : palavras)
                QVERIFY2(texto.contains(palavra), qPrintable(texto));
            for (const QString &palavra : alheias)
                QVERIFY2(!texto.contains(palavra), qPrintable(texto));
        }
    }

    // Companies abroad on screen: the leader line only for branches.
    void companies_abroad()
    {
        const int chave = Nova(Com_Exterior);
        // Alfa has a leader answer stored as well, so the single leader line counted at the end
        // shows that the kind decides and not the stored value.
        QVERIFY(Empresa(chave, QStringLiteral("Alfa Controlada SA"), QStringLiteral("3"), QStringLiteral("1")));
        QVERIFY(Empresa(chave, QStringLiteral("Beta Filial SRL"), QStringLiteral("1"), QStringLiteral("0")));
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("34"));
        const QString pagina = Paginas(documentos.value(0)).value(0);
        // The withheld tax is not among the inserted columns, yet its line is expected, with 0,00.
        QVERIFY2(Em_Ordem(pagina, {"Ficha 34", "Nome da Empresa:Alfa Controlada SA", "Tipo de Empresa:  Controlada\n",
                                   "País:  Argentina", "Participação %", "45,50%", "Ativo Total", "98.765,43",
                                   "Imposto de Renda Retido na Fonte", "0,00", "Nome da Empresa:Beta Filial SRL",
                                   "Tipo de Empresa:  Filial\n", "Empresa Líder:  NÃO\n", "País:  Argentina"}),
                 qPrintable(pagina));
        QCOMPARE(pagina.count(u"Empresa Líder"), 1);
    }

    // Each company on a folder run: its block on a new page, the title band
    // of its sheet 35 and that sheet's lines.
    void a_company_on_a_folder_run()
    {
        const int chave = Nova(Com_Exterior);
        QVERIFY(Empresa(chave, QStringLiteral("Gama Coligada SA"), QStringLiteral("4"), QString()));
        const QList<PrintSurface::Document> documentos = Imprime_Pasta_Da(chave, QStringLiteral("34"));
        const QStringList paginas = Paginas_Com(documentos.value(0), QStringLiteral("Gama Coligada SA"));
        // A single page carries the company's name, and the title of sheet 35 is looked for on
        // that same page, below the block.
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(Em_Ordem(paginas[0], {"Ficha 34", "Nome da Empresa:Gama Coligada SA", "Tipo de Empresa: Coligada\n",
                                       "País: Argentina", "Imposto de Renda Retido na Fonte",
                                       "Ficha 35 - Resultado do Período de Apuração"}),
                 qPrintable(paginas[0]));
    }

    // The heading of sheet 35 for a company that is not the declaration's:
    // an empty name, type and country, the heading still printed.
    void the_heading_of_sheet_35_without_its_company()
    {
        // The company and its result row belong to this declaration, while another one is opened
        // below. The key thus points to an existing company that the open declaration does not
        // own.
        const int outra = Nova(Com_Exterior);
        const int empresa = Declaracao_Teste::Insere_Empresa(outra);
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa) VALUES (?)"),
                               {empresa}));
        // Entries can be bare flags or a column with its value after an equals sign.
        const int chave = Nova(Com_Exterior + QStringList{"Nu_CNPJ=33444555000166"});
        Abre(chave);
        VarPublica::Seq_Empresa_Corrente = empresa;
        const QList<PrintSurface::Document> documentos = Imprime_Ficha_Aberta(QStringLiteral("35"));
        QCOMPARE(documentos.size(), 1);
        const QString pagina = Paginas(documentos[0]).value(0);
        // The 31 blanks are the empty type field: it keeps its width, so País stays in its column.
        QVERIFY2(Em_Ordem(pagina, {"Ficha 35 - Resultado do Período de Apuração", "\n   Nome da Empresa:\n",
                                   "   Tipo de Empresa:" + QString(31, u' ') + "País:\n"}),
                 qPrintable(pagina));
        QVERIFY(!pagina.contains(u"Horizonte Holdings"));
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }
};

// Runs the tests on a QCoreApplication, with no window system. The include below it is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_F_ImprimirDeclaracao_Exterior)
#include "tst_F_ImprimirDeclaracao_Exterior.moc"
