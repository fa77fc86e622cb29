// The lists with column totals and legal limits, run by the engine: the
// country lists 42 to 45 and the CNPJ and NCM lists 55 and 56.
#include "Lista_Teste.h"
#include "foundation/Mascara.h"
#include "sheets/lists/COM_EXP_Rotinas.h"
#include "sheets/lists/DEM_Rotinas.h"
#include "sheets/lists/PR_Rotinas.h"
#include "sheets/lists/RO_Rotinas.h"
#include "sheets/lists/VC_Rotinas.h"

using namespace Lista_Teste;

namespace {

// Runs the list descriptions through Lista_Registros without a form. Rows are maps from field to
// text, and Confirma gives the message code of the refusal, or an empty text when the row is
// accepted. A test opens a sheet with abre, stores rows that must pass with grava, then includes
// or edits one more and compares the code, the order, the numbering or the totals. The environment
// is made once per test and outlives the lists opened over it; cleanup drops the list before it.
const QString Maximo = QStringLiteral("999999999999,99");
const QString Brasil = QStringLiteral("105"), Argentina = QStringLiteral("063"), Alemanha = QStringLiteral("023");

// The declarant is 11.222.333/0001-81.
const QString Declarante2 = CNPJ(QStringLiteral("112223330002"));
// Each is given as a root of eight digits and a branch of four. The three roots differ from one
// another and from the declarant's 11222333, so neither a shared root nor a repeated payer arises
// unless a case asks for it.
const QString A = CNPJ(QStringLiteral("445556660001")), B = CNPJ(QStringLiteral("778889990001")),
              C = CNPJ(QStringLiteral("123456780001"));

// Only the know-how amount varies and the other six are 0, so a result depends on the country and
// one amount. With know-how at 0 too, the row has no amount at all.
Registro Royalties(const QString &pais, const QString &knowHow)
{
    Registro r{{"Co_Pais", pais}};
    for (const char *c : {"Va_Direitos_Rel_Software", "Va_Direitos_Exc_Software", "Va_Direitos_Marcas",
                          "Va_Direitos_Patentes", "Va_Franquias", "Va_Direitos_Cultivares"})
        r.insert(QString::fromLatin1(c), QStringLiteral("0"));
    r.insert(QStringLiteral("Va_Know_How"), knowHow);
    return r;
}

Registro Servicos(const QString &pais, const QString &juros, const QString &dividendos = QStringLiteral("0"))
{
    return {{"Co_Pais", pais}, {"Va_Servicos_Com_Transferencia", "0"}, {"Va_Servicos_Sem_Transferencia_Brasil", "0"},
            {"Va_Servicos_Sem_Transferencia_Exterior", "0"}, {"Va_Juros", juros}, {"Va_Demais_Juros", "0"},
            {"Va_Dividendos", dividendos}};
}

Registro Venda(const QString &cnpj, const QString &ncm, const QString &valor)
{
    return {{"Nu_CNPJ_CE", cnpj}, {"Co_NCM", ncm}, {"Va_Venda", valor}};
}

// The two amounts are separate arguments because sheet 56 accepts a row with either of them at 0,
// but not both.
Registro Compra(const QString &cnpj, const QString &ncm, const QString &compra, const QString &exportado)
{
    return {{"Nu_CNPJ_Prod_Vendedor", cnpj}, {"Co_NCM", ncm}, {"Valor_Compra", compra}, {"Valor_Exportado", exportado}};
}

// A row of sheet 57: payer, public-body answer, revenue code, then gross
// income, IR, CSLL and social security.
Registro Retencao(const QString &cnpj, const QString &orgao, const QString &receita, const QString &bruto,
                  const QString &ir = QStringLiteral("0"), const QString &csll = QStringLiteral("0"),
                  const QString &prev = QStringLiteral("0"), const QString &nome = QStringLiteral("FONTE PAGADORA SA"))
{
    // The withheld amounts default to 0 and the name to a valid one, so a case states just the
    // fields it is about.
    return {{"Nu_CNPJ", cnpj}, {"No_Fonte_Pagadora", nome}, {"In_Orgao_Publico", orgao}, {"Co_Receita_IRRF", receita},
            {"Va_Rendimento_Bruto", bruto}, {"Va_IRRF", ir}, {"Va_CSLLRF", csll}, {"Va_ContPrev", prev}};
}

// A column without a total gives a blank.
QStringList Textos(const QList<std::optional<::Valor>> &totais)
{
    // One text per column, blanks included, so that an index into the result is still the index of
    // the column.
    QStringList t;
    for (const std::optional<::Valor> &v : totais)
        t << (v ? v->formata(Mascara::Padrao_Valor) : QString());
    return t;
}

}

class tst_Listas_Totais : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    std::unique_ptr<Lista_Registros> lista;

    void abre(const QString &ficha, Descricao_Lista d)
    {
        // Made on the first call of a test and kept on later ones, so a second sheet opens over
        // the same declaration, with the first sheet's rows still stored.
        if (!ambiente)
            ambiente = std::make_unique<Ambiente>(ficha);
        // Set before the list is built: sheets 42 and 44 pass the very same description, and this
        // global is what tells them apart.
        VarPublica::Ficha_Corrente = ficha;
        lista = std::make_unique<Lista_Registros>(std::move(d));
        // A failed check in a helper leaves the helper only; the calling test goes on.
        QVERIFY(lista->Carrega_Lista());
    }

    // Each row must be accepted. The list keeps its own order, not that of the argument:
    // servicos_43_e_45 stores Brasil, Argentina and Alemanha and reads them back reversed, so
    // later row indexes must follow the list.
    void grava(const QList<Registro> &linhas)
    {
        for (const Registro &r : linhas) {
            lista->Inclui_Registro();
            QCOMPARE(Confirma(*lista, r), QString());
        }
    }

private slots:
    void cleanup()
    {
        lista.reset();
        ambiente.reset();
    }

    // Sheets 42 and 44 share a table: each has its own countries, numbering,
    // totals and legal limit.
    void royalties_42_e_44_separados()
    {
        abre(QStringLiteral("42"), RO_Rotinas::Descricao());
        grava({Royalties(Argentina, Maximo)});
        lista->Inclui_Registro();
        QCOMPARE(Confirma(*lista, Royalties(Alemanha, QStringLiteral("0,01"))), QStringLiteral("001455"));
        // A refused row is still pending and has to be cancelled. The total that follows shows
        // that its cent was not counted.
        lista->Cancela_Edicao();
        QCOMPARE(Textos(lista->Totaliza_Colunas()).at(4), QStringLiteral("999.999.999.999,99"));

        // The declaration still holds the row of sheet 42, for Argentina and at the limit. If the
        // sheets were not kept apart, the 10 for Argentina below would break both the limit and
        // the rule against repeated countries.
        abre(QStringLiteral("44"), RO_Rotinas::Descricao());
        QCOMPARE(lista->Quantidade(), 0);
        // Without rows there is an empty list of totals, not one zero per column.
        QVERIFY(lista->Totaliza_Colunas().isEmpty());
        grava({Royalties(Argentina, QStringLiteral("10")), Royalties(Brasil, QStringLiteral("1,25"))});
        QCOMPARE(Coluna(*lista, "In_Ficha"), (QStringList{"44", "44"}));
        QCOMPARE(Coluna(*lista, "No_Pais"), (QStringList{"ARGENTINA", "BRASIL"}));
        QCOMPARE(Coluna(*lista, "N"), Sequencia(2));
        // Know-how is the fifth column: 10 + 1,25 = 11,25.
        QCOMPARE(Textos(lista->Totaliza_Colunas()),
                 (QStringList{"0,00", "0,00", "0,00", "0,00", "11,25", "0,00", "0,00"}));

        lista->Inclui_Registro();
        // The three refusals on this pending row show the order of the checks. Brasil is already
        // stored, yet with 0 it gives 440020 and not 440025, so amounts are checked before
        // repetition; with no country and no amount it gives 440010, so the country comes first.
        QCOMPARE(Confirma(*lista, Royalties(Brasil, QStringLiteral("3"))), QStringLiteral("440025"));
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("440025")));
        QCOMPARE(Confirma(*lista, Royalties(Brasil, QStringLiteral("0"))), QStringLiteral("440020"));
        QCOMPARE(Confirma(*lista, Royalties(QString(), QStringLiteral("0"))), QStringLiteral("440010"));
        lista->Cancela_Edicao();
        // A row changed that keeps its country passes.
        QVERIFY(lista->Altera_Registro(1));
        QCOMPARE(Confirma(*lista, Royalties(Brasil, QStringLiteral("2"))), QString());
    }

    void servicos_43_e_45_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<bool>("rendimentos");
        QTest::addColumn<QString>("juros");
        // The interest column has a different name in each sheet, so the data carries it.
        QTest::newRow("43") << "43" << true << "Va_Juros";
        QTest::newRow("45") << "45" << false << "Va_Juros_Pagos_Juridica";
    }

    // A column at the limit refuses any other row above 0 there; lowering the
    // row that holds it passes, its stored value left out of the sum.
    void servicos_43_e_45()
    {
        QFETCH(QString, ficha);
        QFETCH(bool, rendimentos);
        QFETCH(QString, juros);
        abre(ficha, rendimentos ? PR_Rotinas::Descricao_Rendimentos() : PR_Rotinas::Descricao_Pagamentos());
        auto linha = [&](const QString &pais, const QString &valor) {
            Registro r{{"Co_Pais", pais}};
            // The fields come from the description of the open list, so one lambda serves both
            // sheets.
            for (const QString &c : lista->Descricao().totais)
                r.insert(c, QStringLiteral("0"));
            // Inserted after the loop, it replaces the 0 just put in the same field.
            r.insert(juros, valor);
            return r;
        };
        grava({linha(Brasil, Maximo)});

        lista->Inclui_Registro();
        QCOMPARE(Confirma(*lista, linha(Argentina, QStringLiteral("0,01"))), QStringLiteral("001455"));
        // The failure also names the field at fault, here the column that went over the limit.
        QCOMPARE(lista->Falha_Corrente()->campo, juros);
        // At 0 the row adds nothing to the full column, so the limit no longer refuses it; it now
        // fails for having no amount, with 430020 or 450020.
        QCOMPARE(Confirma(*lista, linha(Argentina, QStringLiteral("0"))), ficha + QStringLiteral("0020"));
        lista->Cancela_Edicao();

        QVERIFY(lista->Altera_Registro(0));
        // Were the stored 999999999999,99 still counted, the new value would come on top of it and
        // even a reduction would be refused. The change frees 0,99 in the column.
        QCOMPARE(Confirma(*lista, linha(Brasil, QStringLiteral("999999999999"))), QString());
        // The two rows use up what was freed, 0,50 + 0,49 = 0,99, and bring the column exactly to
        // its limit again.
        grava({linha(Argentina, QStringLiteral("0,5")), linha(Alemanha, QStringLiteral("0,49"))});
        // Ordered by the names, every row holding the name of its country.
        QCOMPARE(Coluna(*lista, "No_Pais"), (QStringList{"ALEMANHA", "ARGENTINA", "BRASIL"}));
        QCOMPARE(Coluna(*lista, "N"), Sequencia(3));
        // Totals come in the order of the description's total fields, so the position there is the
        // position in the result.
        const int j = lista->Descricao().totais.indexOf(juros);
        QCOMPARE(Textos(lista->Totaliza_Colunas()).at(j), QStringLiteral("999.999.999.999,99"));
    }

    // Many small amounts add up exactly, as the stored cents do.
    void totais_exatos()
    {
        // 0.1 has no exact binary form, so a thousand of them added in floating point end slightly
        // off 100; added as cents they give 100,00.
        abre(QStringLiteral("55"), VC_Rotinas::Descricao());
        QList<QVariantMap> linhas;
        // The rows go straight into the table, past the checks of the list, so N is given here.
        // The codes 10000000 to 10000999 keep every pair of CNPJ and NCM distinct.
        for (int i = 0; i < 1000; ++i)
            linhas << QVariantMap{{"Nu_CNPJ_CE", A}, {"Co_NCM", QStringLiteral("%1").arg(10000000 + i)},
                                  {"Va_Venda", 0.1}, {"N", i + 1}};
        Insere(QStringLiteral("PJ_VENDAS_CE"), ambiente->declaracao, linhas);
        // The totals are those of the rows the list holds: read again.
        QVERIFY(lista->Carrega_Lista());
        QCOMPARE(Textos(lista->Totaliza_Colunas()), QStringList{QStringLiteral("100,00")});
    }

    // In linha, -1 asks for a new row and 0 for the stored one. The pair A with 12345678 is
    // refused as new and accepted on row 0, since a row is not a repetition of itself.
    void cnpj_ncm_55_e_56_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("linha");
        QTest::addColumn<Registro>("registro");
        QTest::addColumn<QString>("codigo");
        // The list holds A with 12345678 (row 0).
        QTest::newRow("55 same CNPJ, another NCM") << "55" << -1 << Venda(A, "12345679", "5") << "";
        QTest::newRow("55 same NCM, another CNPJ") << "55" << -1 << Venda(B, "12345678", "5") << "";
        QTest::newRow("55 same pair") << "55" << -1 << Venda(A, "12345678", "5") << "550080";
        QTest::newRow("55 row kept") << "55" << 0 << Venda(A, "12345678", "7") << "";
        // Another branch of the declarant, 0002 instead of 0001, is refused as well: the root of
        // eight digits decides, not the whole number.
        QTest::newRow("55 declarant's root") << "55" << -1 << Venda(Declarante2, "12345678", "5") << "550030";
        QTest::newRow("55 empty CNPJ") << "55" << -1 << Venda("", "12345678", "5") << "550010";
        QTest::newRow("55 invalid CNPJ") << "55" << -1 << Venda("44555666000100", "12345678", "5") << "550020";
        QTest::newRow("55 empty NCM") << "55" << -1 << Venda(B, "", "5") << "550040";
        QTest::newRow("55 seven digits") << "55" << -1 << Venda(B, "1234567", "5") << "550050";
        QTest::newRow("55 no sale") << "55" << -1 << Venda(B, "12345678", "0") << "550070";
        // The amount alone equals the limit and would pass; the 10 already stored takes the column
        // over it.
        QTest::newRow("55 beyond the limit") << "55" << -1 << Venda(B, "12345678", Maximo) << "001455";
        QTest::newRow("56 purchases only") << "56" << -1 << Compra(B, "12345678", "5", "0") << "";
        QTest::newRow("56 exports only") << "56" << -1 << Compra(B, "12345678", "0", "5") << "";
        QTest::newRow("56 both 0") << "56" << -1 << Compra(B, "12345678", "0", "0") << "560070";
        QTest::newRow("56 same pair") << "56" << -1 << Compra(A, "12345678", "1", "0") << "560080";
        QTest::newRow("56 declarant's root") << "56" << -1 << Compra(Declarante2, "12345678", "1", "0") << "560030";
        // The stored row has 10 in both columns. Purchases reach only 11, so the refusal comes
        // from the exported column.
        QTest::newRow("56 exported beyond the limit") << "56" << -1 << Compra(B, "12345678", "1", Maximo) << "001455";
    }

    void cnpj_ncm_55_e_56()
    {
        QFETCH(QString, ficha);
        QFETCH(int, linha);
        QFETCH(Registro, registro);
        QFETCH(QString, codigo);
        const bool vendas = ficha == u"55";
        abre(ficha, vendas ? VC_Rotinas::Descricao() : COM_EXP_Rotinas::Descricao());
        grava({vendas ? Venda(A, "12345678", "10") : Compra(A, "12345678", "10", "10")});
        QVERIFY(Edita(*lista, linha));
        QCOMPARE(Confirma(*lista, registro), codigo);
        // An accepted row has no code to look for; a refusal must be shown to the user as well as
        // returned.
        if (!codigo.isEmpty())
            QVERIFY(Mostrou(ambiente->respostas, codigo));
    }

    // The second argument of Retencao is "1" for a public body and "2" for a private payer. The
    // revenue code then decides which withheld amount is required: the refusal is 570110 without
    // IR, 570120 without CSLL, 570105 without the contribution and 570100 when either IR or CSLL
    // would do.
    void retencoes_57_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<Registro>("registro");
        QTest::addColumn<QString>("codigo");
        // The list holds A with 1708 (row 0), A with 5952 (row 1) and B with 1708 (row 2).
        QTest::newRow("private 1708 without IR") << -1 << Retencao(C, "2", "1708", "100") << "570110";
        QTest::newRow("private 1708 with IR") << -1 << Retencao(C, "2", "1708", "100", "1") << "";
        QTest::newRow("private 5952 without CSLL") << -1 << Retencao(C, "2", "5952", "100") << "570120";
        QTest::newRow("private 2631 without contribution") << -1 << Retencao(C, "2", "2631", "100") << "570105";
        // A code in no list asks for no particular amount, so all three may be given.
        QTest::newRow("private code in no list") << -1 << Retencao(C, "2", "7777", "100", "5", "5", "5") << "";
        // IR and CSLL do not make up for the missing contribution.
        QTest::newRow("public 2640 without contribution") << -1 << Retencao(C, "1", "2640", "100", "5", "5") << "570105";
        QTest::newRow("public 2640 with contribution") << -1 << Retencao(C, "1", "2640", "100", "0", "0", "5") << "";
        QTest::newRow("public 4085 without CSLL") << -1 << Retencao(C, "1", "4085", "100", "5") << "570120";
        QTest::newRow("public 6147 without IR nor CSLL") << -1 << Retencao(C, "1", "6147", "100") << "570100";
        // For 6147 one of the two amounts is enough: CSLL alone passes here, IR alone is used in
        // other rows.
        QTest::newRow("public 6147 with CSLL") << -1 << Retencao(C, "1", "6147", "100", "0", "3") << "";
        QTest::newRow("public declarant's root") << -1 << Retencao(Declarante2, "1", "6147", "100", "1") << "570080";
        // The declarant's own root is refused for a public body only; a private payer may share
        // it.
        QTest::newRow("private declarant's root") << -1 << Retencao(Declarante2, "2", "0916", "100", "1") << "";
        QTest::newRow("public gross 0") << -1 << Retencao(C, "1", "6147", "0", "1") << "570090";
        QTest::newRow("private gross 0") << -1 << Retencao(C, "2", "0916", "0", "1") << "570090";
        QTest::newRow("name of three") << -1 << Retencao(C, "2", "0916", "1", "1", "0", "0", "ABC") << "570040";
        // Four characters are the shortest name accepted, one more than in the refused row above.
        QTest::newRow("name of four") << -1 << Retencao(C, "2", "0916", "1", "1", "0", "0", "ABCD") << "";
        QTest::newRow("name of digits") << -1 << Retencao(C, "2", "0916", "1", "1", "0", "0", "1234") << "570050";
        // A name of blanks counts as missing and not as too short.
        QTest::newRow("no name") << -1 << Retencao(C, "2", "0916", "1", "1", "0", "0", " ") << "570030";
        QTest::newRow("no CNPJ") << -1 << Retencao("", "2", "0916", "1", "1") << "570010";
        QTest::newRow("invalid CNPJ") << -1 << Retencao("44555666000100", "2", "0916", "1", "1") << "570020";
        QTest::newRow("no code") << -1 << Retencao(C, "2", "", "1", "1") << "570060";
        QTest::newRow("same payer and code") << -1 << Retencao(A, "2", "1708", "1", "1") << "570070";
        QTest::newRow("same as the last of three") << -1 << Retencao(B, "2", "1708", "1", "1") << "570070";
        // The pair sits in the middle of the list, so the search must look past the first row of
        // the same payer.
        QTest::newRow("same as the second of three") << -1 << Retencao(A, "2", "5952", "1", "0", "1") << "570070";
        QTest::newRow("same payer, another code") << -1 << Retencao(A, "2", "0916", "1", "1") << "";
        QTest::newRow("row kept") << 2 << Retencao(B, "2", "1708", "7", "7") << "";
        // Row 2 is edited into the pair of row 1. The search leaves out the row being edited but
        // still finds the others.
        QTest::newRow("row takes another's code") << 2 << Retencao(A, "2", "5952", "7", "0", "7") << "570070";
        // The stored rows already withhold 1 + 0 + 1 = 2 of IR, so the limit amount takes the
        // column over.
        QTest::newRow("IR beyond the limit") << -1 << Retencao(C, "2", "0916", "1", Maximo) << "001455";
    }

    void retencoes_57()
    {
        QFETCH(int, linha);
        QFETCH(Registro, registro);
        QFETCH(QString, codigo);
        abre(QStringLiteral("57"), DEM_Rotinas::Descricao());
        // A private code in none of the lists, which the delivered table lacks.
        Consulta(QStringLiteral("INSERT INTO CB_RECEITA_IR_CSLL_RET_FONTE VALUES ('7777', 'Outra receita', 2)"));
        // Each row carries the amount its code requires, IR for 1708 and CSLL for 5952, or it
        // would not be stored. Their order gives the row numbers that the data refers to.
        grava({Retencao(A, "2", "1708", "10", "1"), Retencao(A, "2", "5952", "10", "0", "1"),
               Retencao(B, "2", "1708", "10", "1")});
        QVERIFY(Edita(*lista, linha));
        QCOMPARE(Confirma(*lista, registro), codigo);
        if (!codigo.isEmpty())
            QVERIFY(Mostrou(ambiente->respostas, codigo));
    }

    // A code that allows no withheld amount writes them as 0.
    void retencoes_57_travadas_gravam_zero()
    {
        abre(QStringLiteral("57"), DEM_Rotinas::Descricao());
        // All three amounts are sent as 5, but 2640 keeps the contribution only, so the totals
        // read 0, 0 and 5.
        grava({Retencao(A, "1", "2640", "100", "5", "5", "5")});
        QCOMPARE(Textos(lista->Totaliza_Colunas()), (QStringList{"0,00", "0,00", "5,00"}));
        // The result names the fields a code does not allow: 4085 leaves CSLL open, and 6147
        // leaves both IR and CSLL.
        QCOMPARE(DEM_Rotinas::Valores_Bloqueados("1", "4085"), (QStringList{"Va_IRRF", "Va_ContPrev"}));
        QCOMPARE(DEM_Rotinas::Valores_Bloqueados("1", "6147"), QStringList{"Va_ContPrev"});
        QCOMPARE(DEM_Rotinas::Valores_Bloqueados("2", "5952"), (QStringList{"Va_IRRF", "Va_ContPrev"}));
        // The codes on offer depend on the public-body answer: 1708 belongs to private payers and
        // 2640 to public bodies.
        QVERIFY(DEM_Rotinas::Receitas_Do_Orgao("1").contains("3426"));
        QVERIFY(!DEM_Rotinas::Receitas_Do_Orgao("1").contains("1708"));
        QVERIFY(DEM_Rotinas::Receitas_Do_Orgao("2").contains("5273"));
        QVERIFY(!DEM_Rotinas::Receitas_Do_Orgao("2").contains("2640"));
    }
};

// No widget is created in these tests, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_Listas_Totais)
#include "tst_Listas_Totais.moc"
