/*
 * Prints the IPI sheets 19, 20, 23 and 24 and checks page breaks, line positions, amounts and
 * totals. For sheets 20, 23 and 24 a test opens a declaration, puts one establishment on screen
 * through Estabelecimento, inserts its rows and prints the open sheet; that order matters, because
 * the rows need the establishment's key. Sheet 19 lists the establishments themselves and is
 * printed from the declaration's key. Several tests store values that fit no month or amount and
 * check that they print as stored or in full digits.
 */
#include "TestSupport.h"
#include "Execucao_Teste.h"
#include "Paginas_Teste.h"
#include "Retrato_Tabelas.h"
#include "sheets/forms/Config_Bound.h"

#include <QSqlQuery>
#include <QTest>

using namespace Execucao_Teste;
using namespace Paginas_Teste;

namespace {

// The establishment of that key made the one on screen.
bool Mostra_Estabelecimento(int estabelecimento)
{
    // The result comes back in q, and next() has to place it on the row before the loader below
    // can read its columns. A failed query and an unknown key both end in false.
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?"),
                        {estabelecimento}, &q)
        || !q.next())
        return false;
    User_Types_Public::Carrega_Estabelecimento_Corrente(q);
    return true;
}

// Stores the identifier as given, of whatever length, since one test needs a wrong one. The two
// answers are fixed, S and N, and are expected on the page as SIM and NÃO.
bool Insere_Pessoa(int estabelecimento, const QString &ficha, int n, const QString &numero, double valor)
{
    return Banco::Executa(QStringLiteral("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, "
                                         "In_Ficha, N, Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos, "
                                         "IN_SUBSTITUICAO_TRIBUTARIA, In_Relacao_Interdependencia) "
                                         "VALUES (?, ?, ?, ?, ?, 'S', 'N')"),
                          {estabelecimento, ficha, n, numero, valor});
}

// All rows hold the same goods, so a page's rows can be counted by their name. The stored codes
// print in another form: 73181500 as 7318.15.00 and Ex 1 as 001.
bool Insere_Mercadoria(int estabelecimento, const QString &ficha, int n, double valor)
{
    return Banco::Executa(QStringLiteral("INSERT INTO IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha, "
                                         "N, CO_CLASSIFICACAO_FISCAL, Co_Ex, NO_MERCADORIA_INSUMO, "
                                         "Va_Mercadoria_Insumo, IN_SUBSTITUICAO_TRIBUTARIA) "
                                         "VALUES (?, ?, ?, '73181500', '1', 'Parafusos de aço', ?, 'N')"),
                          {estabelecimento, ficha, n, valor});
}

const QString Ficha_24 = QStringLiteral("Ficha 24 - Entradas de Insumos/Mercadorias");

}

class tst_F_ImprimirDeclaracao_IPI : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;

    // A declaration with IPI and one establishment, shown on screen.
    int Estabelecimento(int &declaracao)
    {
        // The caller's variable receives the key here, ahead of the steps that can fail.
        declaracao = Nova({QStringLiteral("In_IPI")});
        // These six digits are the end of the CNPJ; the pages show the establishment as
        // 11.222.333/0002-92.
        const int estabelecimento = Declaracao_Teste::Insere_Estabelecimento(declaracao, QStringLiteral("000292"));
        Abre(declaracao);
        // Returns 0 when the establishment could not be shown. QVERIFY cannot be used in a
        // function that returns a value, so the tests check the key themselves.
        return Mostra_Estabelecimento(estabelecimento) ? estabelecimento : 0;
    }
    // For tests that have no use for the declaration's key.
    int Estabelecimento()
    {
        int declaracao = 0;
        return Estabelecimento(declaracao);
    }

private slots:
    void init()
    {
        ambiente = std::make_unique<Ambiente>();
        QVERIFY(ambiente->abre());
    }
    void cleanup()
    {
        // Releases the environment before the next init makes another; this happens after each
        // data row too.
        ambiente.reset();
    }

    // Seven establishments a page; the eighth after a new page header.
    void eight_establishments_on_screen()
    {
        const int chave = Nova({QStringLiteral("In_IPI")});
        // The number runs through the establishment digits and leaves the last two at 01: 1 gives
        // 000101, 8 gives 000801, always six digits.
        for (int i = 1; i <= 8; ++i)
            QVERIFY(Declaracao_Teste::Insere_Estabelecimento(chave, QStringLiteral("000%1").arg(i * 100 + 1)));
        // Only the eighth establishment gets kind 10 and electronic bookkeeping, so what these
        // columns print can be expected on page 2 and ruled out on page 1.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE IPI_ESTABELECIMENTOS SET Co_Tipo_Estabelecimento = '10', "
                                              "In_Escrit_Eletronico = '1' WHERE Nu_CNPJ_Estabelecimento = '000801'")));
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("19"));
        QCOMPARE(documentos.size(), 1);
        const QStringList paginas = Paginas(documentos[0]);
        QCOMPARE(paginas.size(), 2);
        // Each block prints this label once, so counting it counts the establishments of a page: 7
        // and 1.
        QCOMPARE(paginas[0].count(u"CNPJ do Estabelecimento: "), 7);
        QCOMPARE(paginas[1].count(u"CNPJ do Estabelecimento: "), 1);
        QVERIFY2(Em_Ordem(paginas[0], {"Pag. 1\n", "Ficha 19", "CNPJ do Estabelecimento: 11.222.333/0001-01",
                                       "Código-Tipo de Estabelecimento:",
                                       "   01 - Industrial / Estabelecimento industrial em geral",
                                       "Período de Atividade: 01/01/2010  a  31/12/2010",
                                       "CNPJ do Estabelecimento: 11.222.333/0007-01"}),
                 qPrintable(paginas[0]));
        QVERIFY2(Em_Ordem(paginas[1], {"Pag. 2\n", "Ficha 19", "CNPJ do Estabelecimento: 11.222.333/0008-01",
                                       "10 - Equiparados a Industrial / Comerciantes e demais estabelecimentos equiparados",
                                       "Escrituração por Processamento Eletrônico: Sim"}),
                 qPrintable(paginas[1]));
        // No establishment on this page was given an answer about bookkeeping, so the line must be
        // missing altogether.
        QVERIFY(!paginas[0].contains(u"Escrituração"));
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }

    // The substitution line by its two answers; none, and no room for it,
    // when an answer was never given.
    void substitution_line_data()
    {
        // The answers are variants so that a row can also hold an empty one, which is stored as
        // NULL.
        QTest::addColumn<QVariant>("substituto");
        QTest::addColumn<QVariant>("substituido");
        QTest::addColumn<QString>("texto");
        const QString regime = QStringLiteral("Regime Especial de Substituição Tributária.      Substituto: ");
        // Both 1 and -1 stand for yes, and the rows use each of them for either answer.
        QTest::newRow("yes, yes") << QVariant(-1) << QVariant(1) << regime + "Sim     Substituído: Sim";
        QTest::newRow("yes, no") << QVariant(1) << QVariant(0) << regime + "Sim     Substituído: Não";
        QTest::newRow("no, no") << QVariant(0) << QVariant(0) << regime + "Não     Substituído: Não";
        // The text is compared whole, so its blanks count: this pair has six before Substituído,
        // the other pairs five.
        QTest::newRow("no, yes") << QVariant(0) << QVariant(-1) << regime + "Não      Substituído: Sim";
        // An empty expected text tells the test that no such line may be printed.
        QTest::newRow("no, empty") << QVariant(0) << QVariant() << QString();
    }
    void substitution_line()
    {
        QFETCH(QVariant, substituto);
        QFETCH(QVariant, substituido);
        QFETCH(QString, texto);
        const int chave = Nova({QStringLiteral("In_IPI")});
        QVERIFY(Declaracao_Teste::Insere_Estabelecimento(chave, QStringLiteral("000101")));
        // There is no WHERE clause: the update reaches every stored establishment, and the test
        // inserts just one.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE IPI_ESTABELECIMENTOS SET In_Substituto = ?, In_Substituido = ?"),
                               {substituto, substituido}));
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("19"));
        const PrintSurface::Page pagina = documentos.value(0).pagesToSend().value(0);
        const PrintSurface::Text *tipo = Texto_Com(pagina, QStringLiteral("Estabelecimento industrial em geral"));
        const PrintSurface::Text *periodo = Texto_Com(pagina, QStringLiteral("Período de Atividade"));
        // Both texts are needed for the distances below, so the pointers are checked before they
        // are followed.
        QVERIFY(tipo && periodo);
        const double linha = PrintSurface::lineHeight(9);
        if (texto.isEmpty()) {
            QVERIFY(!Texto_Com(pagina, QStringLiteral("Regime Especial")));
            // Without the substitution line the period comes directly after the kind, one line and
            // 0.5 further down.
            QCOMPARE(periodo->y - tipo->y, linha + 0.5);
            return;
        }
        const PrintSurface::Text *substituicao = Texto_Com(pagina, QStringLiteral("Regime Especial"));
        QVERIFY(substituicao);
        QCOMPARE(substituicao->text, texto);
        QCOMPARE(substituicao->x, 3.0);
        // The line adds its own height and a gap of 0.2: it stands at one line plus 0.2 under the
        // kind, and the period one line plus 0.5 under it, which makes two lines plus 0.7 in all.
        // The tolerance absorbs the rounding of sums of doubles.
        QVERIFY(qAbs(substituicao->y - tipo->y - linha - 0.2) < 1e-9);
        QVERIFY(qAbs(periodo->y - tipo->y - 2 * linha - 0.7) < 1e-9);
    }

    // Five month blocks a page; the sixth on a new page.
    void six_balances_of_sheet_20()
    {
        int declaracao = 0;
        const int estabelecimento = Estabelecimento(declaracao);
        QVERIFY(estabelecimento);
        // Months are stored as two digits, 01 to 06. The last one gets side 0 instead of 2, so
        // that page 2 can show a block without the creditor or debtor line.
        for (int mes = 1; mes <= 6; ++mes)
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, "
                                                  "In_Periodo, In_Movimento, Linha_01, Linha_02, Linha_03, Linha_04, "
                                                  "In_Credor_Devedor) VALUES (?, ?, '00', '1', 1234.5, 10, 20, 30, ?)"),
                                   {estabelecimento, QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')),
                                    mes == 6 ? QStringLiteral("0") : QStringLiteral("2")}));
        const QList<PrintSurface::Document> documentos = Imprime_Ficha_Aberta(QStringLiteral("20"));
        QCOMPARE(documentos.size(), 1);
        const QStringList paginas = Paginas(documentos[0]);
        QCOMPARE(paginas.size(), 2);
        QCOMPARE(paginas[0].count(u"Mês: "), 5);
        QCOMPARE(paginas[1].count(u"Mês: "), 1);
        // Month names end in the same column, ten places after the label: three blanks and
        // Janeiro, six blanks and Maio, and on the next page five blanks and Junho.
        QVERIFY2(Em_Ordem(paginas[0], {"Ficha 20", "CNPJ do Estabelecimento: 11.222.333/0002-92", "Mês:   Janeiro",
                                       "Período:  Mensal", "Existe Movimento no Período: Sim", "Credor/Devedor:  DEVEDOR",
                                       "Saldo Credor Período Anterior", "1.234,50", "Débito", "10,00", "Saldo Apurado",
                                       "30,00", "Mês:      Maio"}),
                 qPrintable(paginas[0]));
        QVERIFY(Em_Ordem(paginas[1], {"Pag. 2\n", "Mês:     Junho", "Existe Movimento no Período: Sim\n"}));
        // June has movement but side 0, for which the side's label is left out too.
        QVERIFY(!paginas[1].contains(u"Credor/Devedor"));
    }

    // A row holding no month (a text, 0, 13, a blank) prints under its month
    // as stored, never under a month's name, and a second row of a month and
    // period prints beside the first: the sheet's note names each by its
    // place as stored. The printout writes nothing.
    void a_row_out_of_place_on_sheet_20_data()
    {
        QTest::addColumn<QVariant>("mes");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("nota");
        // A text that starts with a valid month number must not be taken for that month.
        QTest::newRow("10a") << QVariant(QStringLiteral("10a")) << "Mês: 10a" << "Mês 10a - Período 00: fora do lugar";
        QTest::newRow("0") << QVariant(0) << "Mês: 0" << "Mês 0 - Período 00: fora do lugar";
        QTest::newRow("13") << QVariant(13) << "Mês: 13" << "Mês 13 - Período 00: fora do lugar";
        // A null string variant, bound as NULL.
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << "Mês: em branco"
                              << "Mês em branco - Período 00: fora do lugar";
        // The month is valid here; what puts the row out of place is that the test has already
        // stored a January for the same period.
        QTest::newRow("held twice") << QVariant(QStringLiteral("01")) << "Mês:   Janeiro"
                                    << "Mês 01 - Período 00: lugar ocupado por outro registro";
    }
    void a_row_out_of_place_on_sheet_20()
    {
        QFETCH(QVariant, mes);
        QFETCH(QString, rotulo);
        QFETCH(QString, nota);
        const int estabelecimento = Estabelecimento();
        QVERIFY(estabelecimento);
        // Every case stores a regular January first and the row under test second, so two blocks
        // are expected in each.
        for (const QVariant &m : {QVariant(QStringLiteral("01")), mes})
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, "
                                                  "In_Periodo, In_Movimento, Linha_01, Linha_02, Linha_03, Linha_04, "
                                                  "In_Credor_Devedor) VALUES (?, ?, '00', '1', 0, 10, 20, 30, '2')"),
                                   {estabelecimento, m}));
        // The contents of the tables are taken before printing and compared right after it, which
        // shows that reporting a misplaced row does not move or change it.
        const QStringList antes = Retrato_Tabelas();
        const QList<PrintSurface::Document> documentos = Imprime_Ficha_Aberta(QStringLiteral("20"));
        QCOMPARE(Retrato_Tabelas(), antes);
        QCOMPARE(documentos.size(), 1);
        const QString p = Paginas(documentos[0]).join(u'\n');
        QCOMPARE(p.count(u"Mês: "), 2);
        // The blank after the label closes the value: "Mês: 0 " cannot be satisfied by a month
        // such as 01.
        QVERIFY2(p.contains(rotulo + u' '), qPrintable(p));
        // The regular row accounts for one Janeiro; a second is due only when the row under test
        // is a January too.
        QCOMPARE(p.count(u"Janeiro"), rotulo.contains(u"Janeiro") ? 2 : 1);
        QVERIFY2(!p.contains(u"Dezembro"), qPrintable(p));
        // One message for the sheet, however the row is misplaced.
        QCOMPARE(ambiente->caixas.pedidos.size(), 1);
        // The line breaks on both sides require the note to be a line of its own in the message,
        // not a part of a longer one.
        QVERIFY2(ambiente->caixas.pedidos[0].texto.contains(u"A ficha 20 guarda registros fora do seu lugar")
                     && ambiente->caixas.pedidos[0].texto.contains(u'\n' + nota + u'\n'),
                 qPrintable(ambiente->caixas.pedidos[0].texto));
    }

    // The balance prints without its sign, its side beside it, also as an
    // earlier release stored a creditor balance (with a minus), mended when
    // it comes in.
    void creditor_balance_without_its_sign()
    {
        int declaracao = 0;
        const int estabelecimento = Estabelecimento(declaracao);
        QVERIFY(estabelecimento);
        // Each text supplies the month and the balance together and is put into the statement in
        // place of %1. January holds the balance as a positive figure, February the same balance
        // with a minus.
        for (const char *linha : {"'01', 1000", "'02', -1000"})
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, "
                                                  "Linha_04, In_Periodo, In_Movimento, Linha_01, Linha_02, Linha_03, "
                                                  "In_Credor_Devedor) VALUES (?, %1, '00', '1', 0, 0, 1000, '1')")
                                       .arg(QLatin1String(linha)),
                                   {estabelecimento}));
        // Has to run after the inserts and before the printing, so that February's row is there to
        // be mended.
        QVERIFY(!Banco::Repara_Formas_Gravadas(Banco::db()).isValid());
        const QList<PrintSurface::Document> documentos = Imprime_Ficha_Aberta(QStringLiteral("20"));
        QCOMPARE(documentos.size(), 1);
        const QString pagina = Paginas(documentos[0]).value(0);
        QCOMPARE(pagina.count(u"Credor/Devedor: CREDOR"), 2);
        // Two rows print 1.000,00 twice each, once from Linha_03 and once from Linha_04. This
        // count would also accept figures with a minus in front, so the next check rules those
        // out.
        QCOMPARE(pagina.count(u"1.000,00"), 4);
        QVERIFY2(!pagina.contains(u"-1.000,00"), qPrintable(pagina));
    }

    // Fifty-five rows of sheet 24 a page; the 56th on a new page under the
    // headings again; the total after the last row.
    void fifty_six_goods_rows()
    {
        int declaracao = 0;
        const int estabelecimento = Estabelecimento(declaracao);
        QVERIFY(estabelecimento);
        // Equal amounts make the total easy to follow: 56 rows of 10 give the 560,00 expected on
        // page 2.
        for (int n = 1; n <= 56; ++n)
            QVERIFY(Insere_Mercadoria(estabelecimento, QStringLiteral("24"), n, 10));
        const QList<PrintSurface::Document> documentos = Imprime_Ficha_Aberta(QStringLiteral("24"));
        QCOMPARE(documentos.size(), 1);
        const QStringList paginas = Paginas(documentos[0]);
        QCOMPARE(paginas.size(), 2);
        // The name of the goods appears once a row, so its count is the number of rows on the
        // page.
        QCOMPARE(paginas[0].count(u"Parafusos de aço"), 55);
        QCOMPARE(paginas[1].count(u"Parafusos de aço"), 1);
        for (const QString &p : paginas)
            QVERIFY2(Em_Ordem(p, {Ficha_24, "CNPJ do Estabelecimento: 11.222.333/0002-92", "Ordem  Classif.  Ex  "
                                  "Insumos/Mercadorias", "Valor     Subst.", "Fiscal", "Tribut."}),
                     qPrintable(p));
        // The classification ends before column 17 on paper; read as lines, the Ex field overlaps its last digit.
        QVERIFY(paginas[0].contains(u"\n   001  7318.15.0  001  Parafusos de aço"));
        // Searches the separate printed texts instead of the assembled lines, and so finds the
        // classification with its last digit.
        QVERIFY(Texto_Com(documentos[0].pagesToSend().first(), QStringLiteral("7318.15.00")));
        // The total belongs after the last row; page 1 must not end with a partial one.
        QVERIFY(!paginas[0].contains(u"T O T A L"));
        QVERIFY(Em_Ordem(paginas[1], {"Pag. 2\n", "056  7318.15.0", "T O T A L", "560,00"}));
    }

    // Each row shows its amount to the cent, and the total adds what the
    // rows show; an identifier of neither 11 nor 14 characters is left out,
    // its amount and answers printed.
    void rows_of_sheet_23()
    {
        int declaracao = 0;
        const int estabelecimento = Estabelecimento(declaracao);
        QVERIFY(estabelecimento);
        // The amounts tell the two ways of adding apart: 1.004 twice is 2.008 and would print
        // 2,01, while the two rows show 1,00 each and the total must be 2,00.
        QVERIFY(Insere_Pessoa(estabelecimento, QStringLiteral("23"), 1, QStringLiteral("11144477735"), 1.004));
        // Thirteen characters, one short of a CNPJ. The 11 digits of row 1 print in the pattern of
        // a CPF, the 14 of row 3 in that of a CNPJ.
        QVERIFY(Insere_Pessoa(estabelecimento, QStringLiteral("23"), 2, QStringLiteral("1122233300018"), 1.004));
        QVERIFY(Insere_Pessoa(estabelecimento, QStringLiteral("23"), 3, QStringLiteral("33444555000166"), 0));
        const QList<PrintSurface::Document> documentos = Imprime_Ficha_Aberta(QStringLiteral("23"));
        QCOMPARE(documentos.size(), 1);
        const QStringList paginas = Paginas(documentos[0]);
        QCOMPARE(paginas.size(), 1);
        const QString &p = paginas[0];
        // The runs of blanks are built by count, so the position of each heading over its column
        // is part of what is checked.
        QVERIFY2(Em_Ordem(p, {"Ordem" + QString(10, u' ') + "CNPJ/CPF" + QString(13, u' ') + "Valor" + QString(13, u' ')
                                  + "Substituição" + QString(7, u' ') + "Há Relação de",
                              QString(59, u' ') + "Tributária" + QString(7, u' ') + "Interdependência", "     001      111.444.777-35", "1,00", "SIM", "NÃO",
                              "\n     002", "1,00", "SIM", "NÃO", "     003      33.444.555/0001-66", "0,00",
                              "T O T A L", "2,00"}),
                 qPrintable(p));
        // The identifier must not appear in its raw digits either.
        QVERIFY(!p.contains(u"1122233300018"));
        const PrintSurface::Page pagina = documentos[0].pagesToSend().first();
        const PrintSurface::Text *total = Texto_Com(pagina, QStringLiteral("2,00"));
        QVERIFY(total);
        // The total is aligned by its right end, 42 columns before the edge of the page;
        // printed_total_of_sheet_23 finds the amounts by that same place.
        QVERIFY(qAbs(total->end() - (documentos[0].width() - 42)) < 1e-9);
    }

    // The total of sheet 23 is the sum of its rows as printed, each rounded
    // to the cent, and the list's footer on screen shows the same; a value
    // that is no amount prints as stored, never as a figure read into it
    // ("1,234" is no 1.234,00, "abc" no 0,00), and leaves the total blank,
    // as the footer does; one beyond an amount is added whole.
    void printed_total_of_sheet_23_data()
    {
        // Variants, so that a column meant for amounts can also be given texts.
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QStringList>("impressos");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("rodape");
        // Halves round away from zero, to 0,01 and -0,01, and cancel out in the total.
        QTest::newRow("halves of a cent, both signs") << QVariantList{9800, 0.005, -0.005}
                                                      << QStringList{"9.800,00", "0,01", "-0,01"} << "9.800,00" << true;
        // The rounded rows give 10 - 0.01 - 0.01 = 9,98; adding the stored values first would give
        // 9,99.
        QTest::newRow("halves of a cent, one sign") << QVariantList{-0.005, -0.005, 10}
                                                    << QStringList{"-0,01", "-0,01", "10,00"} << "9,98" << false;
        // The text "12,5" stays as it is, while the number 2.5 becomes 2,50. One such text is
        // enough to blank the total, although the other rows can be added.
        QTest::newRow("texts that are no number") << QVariantList{10, "1,234", "abc", "12,5", 2.5}
                                                  << QStringList{"10,00", "1,234", "abc", "12,5", "2,50"} << ""
                                                  << false;
        // The large number alone would still be added; it is the text that leaves this total
        // blank.
        QTest::newRow("beyond an amount, and a text") << QVariantList{1e15, "1.234,5", 0.005}
                                                      << QStringList{"1000000000000000", "1.234,5", "0,01"}
                                                      << "" << false;
    }
    void printed_total_of_sheet_23()
    {
        QFETCH(QVariantList, valores);
        QFETCH(QStringList, impressos);
        QFETCH(QString, total);
        QFETCH(bool, rodape);
        int declaracao = 0;
        const int estabelecimento = Estabelecimento(declaracao);
        QVERIFY(estabelecimento);
        // Inserts directly because Insere_Pessoa takes a double and could not carry the texts.
        for (int n = 1; n <= valores.size(); ++n)
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, "
                                                  "In_Ficha, N, Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos, "
                                                  "IN_SUBSTITUICAO_TRIBUTARIA, In_Relacao_Interdependencia) "
                                                  "VALUES (?, '23', ?, '11144477735', ?, 'S', 'N')"),
                                   {estabelecimento, n, valores[n - 1]}));
        const QList<PrintSurface::Document> documentos = Imprime_Ficha_Aberta(QStringLiteral("23"));
        QCOMPARE(documentos.size(), 1);
        // The amounts end 42 columns before the right edge, the total under them.
        QStringList montantes;
        // Picks out the amounts by where they end and not by how they look, so a text such as
        // "abc" is collected like any figure. The total, when there is one, comes last.
        for (const PrintSurface::Page &p : documentos[0].pagesToSend())
            for (const PrintSurface::Text &t : p.texts)
                if (qAbs(t.end() - (documentos[0].width() - 42)) < 1e-9)
                    montantes << t.text;
        // A blank total prints nothing under its rows.
        QCOMPARE(montantes, total.isEmpty() ? impressos : QStringList(impressos) << total);
        // The footer is compared only where the data row asks for it. The current sheet is set
        // before the list is configured for the same number.
        if (rodape) {
            VarPublica::Ficha_Corrente = QStringLiteral("23");
            Config_Bound::Lista_Bound lista;
            QVERIFY(lista.Configura(QStringLiteral("23")));
            QCOMPARE(lista.Texto_Total(), total);
        }
        // A value that is no amount prints without any message.
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }

    // A stored amount that no amount can hold (a damaged row) prints in full
    // digits, as the list on screen shows it, and the rows after it and the
    // total print too: the total is exact, in full digits as well.
    void a_value_no_amount_holds_prints_the_whole_list_data()
    {
        QTest::addColumn<QString>("ficha");
        // Both lists are tried because each is a separate sheet with its own table and its own
        // columns.
        QTest::newRow("23, people") << "23";
        QTest::newRow("24, goods") << "24";
    }
    void a_value_no_amount_holds_prints_the_whole_list()
    {
        QFETCH(QString, ficha);
        int declaracao = 0;
        const int estabelecimento = Estabelecimento(declaracao);
        QVERIFY(estabelecimento);
        // The large value sits second, so the rows after it show whether printing went on. The sum
        // is 10 + 1000000000000000 + 2.5 - 1 = 1000000000000011,5, which a double still holds
        // exactly.
        const QList<double> valores = {10, 1e15, 2.5, -1};
        // The sheet under test decides the table: people for 23, goods for 24. The amounts and
        // their order are the same.
        for (int n = 1; n <= valores.size(); ++n)
            QVERIFY(ficha == u"23" ? Insere_Pessoa(estabelecimento, ficha, n, QStringLiteral("11144477735"), valores[n - 1])
                                   : Insere_Mercadoria(estabelecimento, ficha, n, valores[n - 1]));
        const QList<PrintSurface::Document> documentos = Imprime_Ficha_Aberta(ficha);
        QCOMPARE(documentos.size(), 1);
        const QString p = Paginas(documentos[0]).join(u'\n');
        // Read as lines, the answer's column covers the end of a long amount:
        // the amount is looked for among the texts printed.
        QVERIFY2(Em_Ordem(p, {"001", "10,00", "002", "003", "2,50", "004", "-1,00", "T O T A L", "1000000000000011,5"}),
                 qPrintable(p));
        // The amount must be there in all its sixteen digits, without separators.
        QVERIFY(Texto_Com(documentos[0].pagesToSend().first(), QStringLiteral("1000000000000000")));
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }

    // On a folder run each establishment starts a page with its block,
    // whose CNPJ holds blanks where the stored digits are missing.
    void an_establishment_on_a_folder_run()
    {
        // Only the four digits 0003 are given for the establishment, without the two that would
        // follow the hyphen.
        const int chave = Nova({QStringLiteral("In_IPI")}, {QStringLiteral("0003")});
        Abre(chave);
        const QList<PrintSurface::Document> documentos = Imprime({chave}, {Pasta_Da_Ficha(QStringLiteral("19"))});
        QCOMPARE(documentos.size(), 1);
        const QStringList paginas = Paginas_Com(documentos[0], QStringLiteral("Ficha 19"));
        QCOMPARE(paginas.size(), 1);
        // The expected number stops at the hyphen because blanks take the place of the missing
        // digits.
        QVERIFY2(Em_Ordem(paginas[0], {"Pag. 1\n", "CNPJ do Estabelecimento: 11.222.333/0003-",
                                       "Código-Tipo de Estabelecimento:", "Período de Atividade: 01/01/2010  a  31/12/2010"}),
                 qPrintable(paginas[0]));
        // The establishment has no balances stored, and its page is expected without a title of
        // sheet 20.
        QVERIFY(!paginas[0].contains(u"Ficha 20"));
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }
};

// As no window is needed, the tests run on a QCoreApplication; the moc output is included because
// the class with Q_OBJECT is defined here and not in a header.
QTEST_GUILESS_MAIN(tst_F_ImprimirDeclaracao_IPI)
#include "tst_F_ImprimirDeclaracao_IPI.moc"
