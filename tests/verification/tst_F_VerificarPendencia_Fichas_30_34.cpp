/*
 * Tests the checks of operations (sheets 30 and 32), of their contractors (sheets 31 and 33) and
 * of companies abroad (sheet 34). A test inserts copies of three complete template rows with some
 * fields altered, runs a check through Executa and compares the issues, in order, with a list
 * built by Erro and Aviso. A contractor points to its operation by the key that the insert
 * returned, so the operation must be inserted first. init opens a declaration with the answers
 * that bring these sheets in, and some tests replace it or turn it into a special situation. A few
 * also count the queries a check makes.
 */
#include "Listas_Verificacao_Teste.h"

using namespace F_VerificarPendencia;

namespace {

const QString Operacoes = QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR");
const QString Contratantes = QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS");
const QString Empresas = QStringLiteral("LE_LUCROS_EXTERIOR");

// A service with its price adjustment, and the one contractor of its value.
const QVariantMap Operacao{{"Nu_Ordem", 1},
                           {"Co_Tipo_Operacao", "2"},
                           {"No_Descricao", "Consultoria técnica"},
                           {"Va_Total", 1000.0},
                           {"Va_Juros", 0.0},
                           {"Qt_Remetentes_Destinatarios", 1},
                           {"In_Metodo_Ajuste", "1"},
                           {"Va_Preco_Medio_Praticado", 1000.0},
                           {"Va_Preco_Medio_Apurado", 900.0}};
// The value of 1000 equals the operation's total of 1000 plus interest of 0. Altering one side
// alone therefore brings 0230 into the expected list.
const QVariantMap Contratante{{"N", 1},
                              {"No_Empresa", "Acme Trading Co"},
                              {"Co_Pais", "249"},
                              {"In_Condicao_Pessoa", "1"},
                              {"Va_Operacao", 1000.0}};
// The 1000 of profits is above the 300 + 200 that Insere_Empresa writes by default, and 60 lies
// within the accepted participation, so the unaltered company draws no issue.
const QVariantMap Empresa{{"No_Empresa", "Horizonte Holdings SA"},
                          {"In_Tipo_Empresa", "1"},
                          {"In_Empresa_Lider", "1"},
                          {"Co_Pais", "249"},
                          {"No_Pais", "ESTADOS UNIDOS"},
                          {"Va_Participacao", 60.0},
                          {"Va_Lucros_Disponibilizados", 1000.0},
                          {"Va_Lucro_Liquido_Per_Base", 5000.0}};

// Suffixes expected as Aviso; Operacao_Pendencia takes the others as Erro. A check that changes
// the kind of an issue needs the same change here.
const QSet<QString> Sufixos_Avisos{"0010", "0150", "0160", "0230"};

// Contractors sit on the sheet one number above their operations: 30 gives 31, and 32 gives 33.
QString Contratante_De(const QString &ficha)
{
    return QString::number(ficha.toInt() + 1);
}

}

class tst_F_VerificarPendencia_Fichas_30_34 : public Listas_Verificacao_Teste
{
    Q_OBJECT

    // An issue of sheets 30 to 33 by its four last digits (or 001450), with its kind.
    static QString Operacao_Pendencia(const QString &ficha, const QString &sufixo, int linha)
    {
        // 001450 is a whole code shared by the sheets, so it gets no prefix. A suffix does: 0040
        // on sheet 32 becomes the error 320040, and 0230 on sheet 30 the warning 300230.
        if (sufixo == u"001450")
            return Erro(sufixo, ficha, linha);
        return Sufixos_Avisos.contains(sufixo) ? Aviso(ficha + sufixo, ficha, linha) : Erro(ficha + sufixo, ficha, linha);
    }

    // Returns the operation's key, and the callers take 0 as a failed insert. Passing std::nullopt
    // leaves the operation without a contractor, which is not the same as a contractor of 0.
    int Insere_Operacao(const QString &ficha, const Campos &campos, std::optional<double> contratante = 1000.0)
    {
        const int chaveOperacao = Insere(Operacoes, Operacao, Campos{"In_Ficha=" + ficha} + campos);
        // The amount is written in fixed notation with two decimals, so 1e12 goes in as
        // 1000000000000.00 and not with an exponent.
        if (chaveOperacao && contratante)
            Insere(Contratantes, Contratante,
                   {QStringLiteral("In_Seq_Ent_Sai=%1").arg(chaveOperacao), "In_Ficha=" + Contratante_De(ficha),
                    QStringLiteral("Va_Operacao=%1").arg(*contratante, 0, 'f', 2)});
        return chaveOperacao;
    }

    // The pair fills Linha_11 and Linha_14 of the company's result row, whose sum the profits are
    // compared with. std::nullopt leaves the company without that row.
    int Insere_Empresa(const Campos &campos, std::optional<std::pair<double, double>> resultado = std::pair{300.0, 200.0})
    {
        const int seq = Insere(Empresas, Empresa, campos);
        if (seq && resultado)
            Banco::Executa(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa, Linha_11, "
                                          "Linha_14) VALUES (?, ?, ?)"),
                           {seq, resultado->first, resultado->second});
        return seq;
    }

private slots:
    void init()
    {
        Prepara();
        // The answers are set after Prepara and before any row is inserted. With In_Oper_Exterior
        // alone sheets 30 and 31 report nothing, as no_sheet_30_nothing shows.
        Abre_Declaracao({QStringLiteral("In_Oper_Exterior"), QStringLiteral("In_Oper_Exterior_Pessoa"),
                         QStringLiteral("In_Lucro_Exterior")});
    }
    void cleanup() { Encerra(); }

    // One operation and its contractor, in normal situation.
    void operation_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<double>("contratante");   // below 0: none
        QTest::addColumn<QStringList>("sufixos");
        // The template's total of 1000 plus this interest of 50 makes 1050, which is why the rows
        // with these fields unaltered pass 1050 for the contractor.
        const Campos financeira{"Co_Tipo_Operacao=4", "Va_Juros=50", "Co_Natureza_CNC=45500", "Co_Moeda=220",
                                "Va_Taxa_Juros_Minimo=1", "Va_Taxa_Juros_Maximo=5"};
        const Campos bem{"Co_Tipo_Operacao=1", "Co_Produto_NCM=84713012", "Qt_produto_NCM=10",
                         "No_Unidade_Medida=UNIDADE"};
        QTest::newRow("complete") << "32" << Campos{} << 1000.0 << QStringList{};
        // A blank type does not end the checks of the operation: the adjustment is still examined,
        // and method 0 adds 0120 after 0030.
        QTest::newRow("no type, through the adjustment")
            << "32" << Campos{"Co_Tipo_Operacao= ", "In_Metodo_Ajuste=0"} << 1000.0 << QStringList{"0030", "0120"};
        // A zero total is told three times: as missing (0040), as lower than the average of 900
        // (0150) and as different from the contractor's 1000 (0230).
        QTest::newRow("total 0") << "32" << Campos{"Va_Total=0"} << 1000.0 << QStringList{"0040", "0150", "0230"};
        QTest::newRow("description blank") << "32" << Campos{"No_Descricao= "} << 1000.0 << QStringList{"0050"};
        // Type 5 may lack a description, so 0050 is absent. 0160 comes because this one operation
        // makes up the whole sheet, far more than a fifth of it.
        QTest::newRow("not specified, no description")
            << "32" << Campos{"Co_Tipo_Operacao=5", "No_Descricao=<null>"} << 1000.0 << QStringList{"0160"};
        QTest::newRow("financial complete") << "32" << financeira << 1050.0 << QStringList{};
        // The added fields have to win over those of the same name in financeira: interest 0
        // replaces 50. The contractor then matches at 1000, and a Null rate counts as missing just
        // as 0 does.
        QTest::newRow("financial without interest or rates")
            << "32" << financeira + Campos{"Va_Juros=0", "Va_Taxa_Juros_Minimo=0", "Va_Taxa_Juros_Maximo=<null>"}
            << 1000.0 << QStringList{"0200", "0210", "0060"};
        // The value with an apostrophe must end as an unknown nature, 0190. A blank nature, in the
        // next row, is reported as missing, 0100, and not as unknown too.
        QTest::newRow("financial, unknown nature")
            << "30" << financeira + Campos{"Co_Natureza_CNC=45'00"} << 1050.0 << QStringList{"0190"};
        QTest::newRow("financial, nature and currency blank")
            << "30" << financeira + Campos{"Co_Natureza_CNC= ", "Co_Moeda="} << 1050.0 << QStringList{"0100", "0110"};
        QTest::newRow("goods complete") << "32" << bem << 1000.0 << QStringList{};
        QTest::newRow("goods, NCM of 7") << "32" << bem + Campos{"Co_Produto_NCM=8471301"} << 1000.0 << QStringList{"0180"};
        // The length of the NCM is what counts here: eight letters pass, while seven digits draw
        // 0180. A Null one is missing and draws 0070.
        QTest::newRow("goods, NCM of 8 letters") << "32" << bem + Campos{"Co_Produto_NCM=abcdefgh"} << 1000.0
                                                 << QStringList{};
        QTest::newRow("goods, NCM Null") << "32" << bem + Campos{"Co_Produto_NCM=<null>"} << 1000.0
                                         << QStringList{"0070"};
        // The empty unit is not told as well while the quantity is 0. The next row keeps the
        // quantity of 10, and the blank unit then draws 0090.
        QTest::newRow("goods, quantity 0") << "32" << bem + Campos{"Qt_produto_NCM=0", "No_Unidade_Medida="} << 1000.0
                                           << QStringList{"0080"};
        QTest::newRow("goods, no unit") << "32" << bem + Campos{"No_Unidade_Medida= "} << 1000.0 << QStringList{"0090"};
        QTest::newRow("import, method 0") << "32" << Campos{"In_Metodo_Ajuste=0"} << 1000.0 << QStringList{"0120"};
        // Method 0 is accepted on sheet 30 until In_Op_Sujeita_Ajuste is 1, as the next row shows.
        // On sheet 32 it draws 0120 without that field.
        QTest::newRow("export not subject, method 0") << "30" << Campos{"In_Metodo_Ajuste=0"} << 1000.0 << QStringList{};
        QTest::newRow("export subject, method 0")
            << "30" << Campos{"In_Metodo_Ajuste=0", "In_Op_Sujeita_Ajuste=1"} << 1000.0 << QStringList{"0120"};
        QTest::newRow("parameter price 0") << "32" << Campos{"Va_Preco_Medio_Praticado=0"} << 1000.0
                                           << QStringList{"0130"};
        QTest::newRow("practised price 0") << "32" << Campos{"Va_Preco_Medio_Apurado=<null>"} << 1000.0
                                           << QStringList{"0140"};
        QTest::newRow("total below the practised price")
            << "32" << Campos{"Va_Preco_Medio_Apurado=1000.01"} << 1000.0 << QStringList{"0150"};
        // 900 + 100 equals the contractor's 1000, so 0230 stays away. The total of 900 also equals
        // the average of 900, which shows that 0150 needs a total strictly below it.
        QTest::newRow("900 and 100 of interest against 1.000")
            << "32" << Campos{"Va_Total=900", "Va_Juros=100"} << 1000.0 << QStringList{};
        QTest::newRow("900 without interest against 1.000")
            << "32" << Campos{"Va_Total=900"} << 1000.0 << QStringList{"0230"};
        // The -1 means that no contractor is inserted. The absence is told by 0220 alone, without
        // a 0230 for the difference between 1000 and nothing.
        QTest::newRow("no contractor") << "32" << Campos{"Qt_Remetentes_Destinatarios=0"} << -1.0
                                       << QStringList{"0220"};
        // A contractor sum of 1e12 is already out of range. It is reported in place of the
        // comparison with the total, so no 0230 comes with it.
        QTest::newRow("contractors out of range") << "32" << Campos{} << 1e12 << QStringList{"001450"};
        // A contractor's amount no amount can hold (a damaged file) is an error, not a failure.
        QTest::newRow("contractor beyond an amount") << "30" << Campos{} << 1e15 << QStringList{"001450"};
        // Here the operation itself is out of range and the contractors are not, so the comparison
        // still takes place and 0230 precedes 001450.
        QTest::newRow("total out of range")
            << "30" << Campos{"Va_Total=1000000000000"} << 1000.0 << QStringList{"0230", "001450"};
    }

    void operation()
    {
        QFETCH(QString, ficha);
        QFETCH(Campos, campos);
        QFETCH(double, contratante);
        QFETCH(QStringList, sufixos);
        QVERIFY(Insere_Operacao(ficha, campos, contratante < 0 ? std::nullopt : std::optional(contratante)));
        QStringList esperado;
        for (const QString &s : sufixos)
            esperado << Operacao_Pendencia(ficha, s, s == u"0220" || s == u"0160" ? 0 : 1);
        QCOMPARE(Executa([&] { Verifica_Fichas_30_32(ficha); }), esperado);
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // Special situation: the operation's own fields only.
    void special_situation()
    {
        QVERIFY(Situacao_Especial());
        // In a normal situation the unknown nature, the missing rates, the count of 0 and the
        // contractor of 5 against 1000 would bring further codes. Here the zero interest, 320060,
        // is what remains.
        QVERIFY(Insere_Operacao("32", {"Co_Tipo_Operacao=4", "Va_Juros=0", "Co_Natureza_CNC=99999", "Co_Moeda=220",
                                       "Qt_Remetentes_Destinatarios=0"},
                                5.0));
        // A second operation, of type 5 and half of the sheet's 2000, would draw 0160 in a normal
        // situation.
        QVERIFY(Insere_Operacao("32", {"Nu_Ordem=2", "Co_Tipo_Operacao=5"}));
        QCOMPARE(Executa([] { Verifica_Fichas_30_32("32"); }), QStringList{Erro("320060", "32", 1)});
        QCOMPARE(Executa([] { Verifica_Fichas_31_33("33"); }), QStringList{});
    }

    // One operation "not specified" may be up to a fifth of the sheet, unless
    // the sheet is full; two of them are one too many.
    void operations_not_specified_data()
    {
        QTest::addColumn<int>("outras");            // services of 700 / n each
        QTest::addColumn<int>("naoEspecificadas");
        QTest::addColumn<QStringList>("codigos");
        // A fifth of 700 + 300 is 200, and 300 exceeds it. The next row keeps the same sums but
        // has 49 + 1 = 50 operations, a full sheet, so nothing is reported. Two operations of type
        // 5 draw 300010 and not 300160 as well.
        QTest::newRow("one of 300 in 1.000") << 1 << 1 << QStringList{"300160"};
        QTest::newRow("one of 300 in 1.000, 50 operations") << 49 << 1 << QStringList{};
        QTest::newRow("two") << 1 << 2 << QStringList{"300010"};
    }

    void operations_not_specified()
    {
        QFETCH(int, outras);
        QFETCH(int, naoEspecificadas);
        QFETCH(QStringList, codigos);
        int ordem = 0;
        for (int i = 0; i < outras; ++i) {
            // The first service takes what the others leave, so the sum stays at 700 for any count
            // used here. With 49 services it is 700 - 480 = 220, and the other 48 carry 10 apiece.
            const double valor = i == 0 ? 700.0 - (outras - 1) * 10.0 : 10.0;
            const QString texto = QString::number(valor, 'f', 2);
            // The average of 1 stays below the smallest total of 10, since the template's 900
            // would exceed these totals. The contractor gets the same amount as the operation,
            // which keeps 0230 away.
            QVERIFY(Insere_Operacao("30", {QStringLiteral("Nu_Ordem=%1").arg(++ordem), "Va_Total=" + texto,
                                           "Va_Preco_Medio_Apurado=1"},
                                    valor));
        }
        for (int i = 0; i < naoEspecificadas; ++i)
            QVERIFY(Insere_Operacao("30", {QStringLiteral("Nu_Ordem=%1").arg(++ordem), "Co_Tipo_Operacao=5",
                                           "Va_Total=300"},
                                    300.0));
        QStringList esperado;
        for (const QString &c : codigos)
            esperado << Aviso(c, "30", 0);
        QCOMPARE(Executa([] { Verifica_Fichas_30_32("30"); }), esperado);
    }

    // Once the running total leaves the range, every operation is told
    // while it stays out; the walk is in Nu_Ordem order.
    void running_total_of_the_operations()
    {
        // Inserted out of order, so that the result depends on the sort by Nu_Ordem. 600000000000
        // is within range, adding 400000000000 reaches 1000000000000 and is told at 2, and adding
        // 10 at 3 stays outside and is told again.
        QVERIFY(Insere_Operacao("32", {"Nu_Ordem=3", "Va_Total=10", "Va_Preco_Medio_Apurado=1"}, 10.0));
        QVERIFY(Insere_Operacao("32", {"Nu_Ordem=1", "Va_Total=600000000000"}, 600000000000.0));
        QVERIFY(Insere_Operacao("32", {"Nu_Ordem=2", "Va_Total=400000000000"}, 400000000000.0));
        QVERIFY(Insere_Operacao("30", {"Va_Total=1000000000000"}, 1000000000000.0));   // the other sheet
        // Created after the inserts, so that they are not counted along with the queries of the
        // check.
        Contador_Consultas consultas(Banco::db());
        QCOMPARE(Executa([] { Verifica_Fichas_30_32("32"); }),
                 (QStringList{Erro("001450", "32", 2), Erro("001450", "32", 3)}));
        // One query walks the operations, one sums their contractors.
        QCOMPARE(consultas.Consultas_De(Operacoes), 2);
        // The query that sums the contractors also counts as one on the operations, hence 2 there
        // and 1 here. With three operations on the sheet, a query for each of them would show up
        // as 3.
        QCOMPARE(consultas.Consultas_De(Contratantes), 1);
    }

    void no_sheet_30_nothing()
    {
        // Opens the declaration anew with one answer in place of the three from init.
        Abre_Declaracao({QStringLiteral("In_Oper_Exterior")});   // unlinked persons: 29B only
        QVERIFY(LimLegal::Obtem_Variante_Ficha("30").isEmpty());
        // The blank type would draw 300030 if the sheet were examined, so the empty list proves
        // that it is passed over.
        QVERIFY(Insere_Operacao("30", {"Co_Tipo_Operacao="}, 0.0));
        QCOMPARE(Executa([] { Verifica_Fichas_30_32("30"); }), QStringList{});
        QCOMPARE(Executa([] { Verifica_Fichas_31_33("31"); }), QStringList{});
    }

    void contractor_data()
    {
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("complete") << Campos{} << QStringList{};
        // The five rows from here share 330020: it covers an empty or Null name, country 000, an
        // empty condition and a value of 0, whichever of them is missing.
        QTest::newRow("name empty") << Campos{"No_Empresa="} << QStringList{"330020"};
        QTest::newRow("name Null") << Campos{"No_Empresa=<null>"} << QStringList{"330020"};
        QTest::newRow("country 000") << Campos{"Co_Pais=000"} << QStringList{"330020"};
        QTest::newRow("condition empty") << Campos{"In_Condicao_Pessoa="} << QStringList{"330020"};
        QTest::newRow("value 0") << Campos{"Va_Operacao=0"} << QStringList{"330020"};
        QTest::newRow("name of three letters") << Campos{"No_Empresa=Abc"} << QStringList{"330030"};
        QTest::newRow("name of five digits") << Campos{"No_Empresa=12345"} << QStringList{"330040"};
        // The blank at the end counts twice in the name's favour: it makes up the fourth
        // character, and it keeps the name from being digits alone.
        QTest::newRow("name of four with a blank") << Campos{"No_Empresa=123 "} << QStringList{};
    }

    void contractor()
    {
        QFETCH(Campos, campos);
        QFETCH(QStringList, codigos);
        // Order 7 and type 3 reappear in the expected text as "Número de Ordem: 7 - Direitos",
        // while the line of the issue is the contractor's own N, 4.
        const int operacao = Insere(Operacoes, Operacao, {"In_Ficha=32", "Nu_Ordem=7", "Co_Tipo_Operacao=3"});
        QVERIFY(Insere(Contratantes, Contratante,
                       Campos{QStringLiteral("In_Seq_Ent_Sai=%1").arg(operacao), "In_Ficha=33", "N=4"} + campos));
        // A contractor of sheet 31 under the same operation is not one of sheet 33.
        QVERIFY(Insere(Contratantes, Contratante,
                       {QStringLiteral("In_Seq_Ent_Sai=%1").arg(operacao), "In_Ficha=31", "No_Empresa="}));
        QStringList esperado;
        for (const QString &c : codigos)
            esperado << (c == u"330020" ? Erro(c, "33", 4, "Número de Ordem: 7 - Direitos")
                                        : Aviso(c, "33", 4, "Número de Ordem: 7 - Direitos"));
        QCOMPARE(Executa([] { Verifica_Fichas_31_33("33"); }), esperado);
    }

    // The contractors are walked by operation, then N; the walk ends at the
    // first that takes the running total out of range.
    void contractors_total_out_of_range()
    {
        const int primeira = Insere(Operacoes, Operacao, {"In_Ficha=30", "Nu_Ordem=1", "Co_Tipo_Operacao=1"});
        const int segunda = Insere(Operacoes, Operacao, {"In_Ficha=30", "Nu_Ordem=2"});
        // Builds the fields of a sheet 31 contractor. The value is passed as text, so it reaches
        // the insert as written.
        const auto contratante = [](int operacao, int n, const QString &valor, const QString &nome) {
            return Campos{QStringLiteral("In_Seq_Ent_Sai=%1").arg(operacao), "In_Ficha=31",
                          QStringLiteral("N=%1").arg(n), "Va_Operacao=" + valor, "No_Empresa=" + nome};
        };
        // In walking order the first operation adds 5 x 120000000000 = 600000000000. The second
        // adds 200000000000 at N 1, giving 800000000000, and as much again at N 2, which reaches
        // 1000000000000 and ends the walk. The rows go in backwards, so insertion order cannot
        // give this result.
        QVERIFY(Insere(Contratantes, Contratante, contratante(segunda, 2, "200000000000", "Nove Trading")));
        QVERIFY(Insere(Contratantes, Contratante, contratante(segunda, 1, "200000000000", "Abc")));
        for (int n = 5; n >= 1; --n)
            QVERIFY(Insere(Contratantes, Contratante, contratante(primeira, n, "120000000000", "Acme Trading Co")));
        // The name of two letters would draw 310030 if the walk went on, so its absence shows that
        // nothing is examined after N 2.
        QVERIFY(Insere(Contratantes, Contratante, contratante(segunda, 3, "1", "Xy")));
        Contador_Consultas consultas(Banco::db());
        QCOMPARE(Executa([] { Verifica_Fichas_31_33("31"); }),
                 (QStringList{Aviso("310030", "31", 1, "Número de Ordem: 2 - Serviços"),
                              Erro("001450", "31", 2)}));
        QCOMPARE(consultas.Consultas_De(Contratantes), 1);
    }

    void sheet_34_empty()
    {
        // A company of another declaration must not make the sheet count as filled in.
        QVERIFY(Insere(Empresas, Empresa, {Outra_Declaracao()}));
        QCOMPARE(Executa(Verifica_Ficha_34), QStringList{Erro("340100", "34", 0)});
    }

    void company_data()
    {
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("complete") << Campos{} << QStringList{};
        // A blank name and an empty type together draw 340020 alone. The type missing by itself
        // draws 340030, two rows below.
        QTest::newRow("name blank, type empty") << Campos{"No_Empresa= ", "In_Tipo_Empresa="} << QStringList{"340020"};
        // The blanks around the name do not count: it is measured as the three letters Abc.
        QTest::newRow("name of three") << Campos{"No_Empresa= Abc "} << QStringList{"340025"};
        QTest::newRow("type Null") << Campos{"In_Tipo_Empresa=<null>"} << QStringList{"340030"};
        QTest::newRow("country name empty") << Campos{"No_Pais="} << QStringList{"340040"};
        QTest::newRow("leader answer empty") << Campos{"In_Empresa_Lider="} << QStringList{"340045"};
        // The question of the leader is not asked of type 3, so the empty answer that draws 340045
        // for the template's type 1 passes here.
        QTest::newRow("type 3, leader answer empty") << Campos{"In_Tipo_Empresa=3", "In_Empresa_Lider="}
                                                      << QStringList{};
        QTest::newRow("participation 100") << Campos{"Va_Participacao=100"} << QStringList{};
        QTest::newRow("participation 100,01") << Campos{"Va_Participacao=100.01"} << QStringList{"340070"};
        QTest::newRow("participation 0, name of three")
            << Campos{"Va_Participacao=0", "No_Empresa=Abc"} << QStringList{"340025", "340050"};
        QTest::newRow("profits below lines 11 and 14")
            << Campos{"Va_Lucros_Disponibilizados=499.99"} << QStringList{"340090"};
        QTest::newRow("profits of lines 11 and 14") << Campos{"Va_Lucros_Disponibilizados=500"} << QStringList{};
        QTest::newRow("type 3, profits below") << Campos{"In_Tipo_Empresa=3", "Va_Lucros_Disponibilizados=0"}
                                                << QStringList{};
        QTest::newRow("base profit 0") << Campos{"Va_Lucro_Liquido_Per_Base=<null>"} << QStringList{"340080"};
    }

    void company()
    {
        QFETCH(Campos, campos);
        QFETCH(QStringList, codigos);
        QVERIFY(Insere_Empresa(campos));
        QStringList esperado;
        for (const QString &c : codigos) {
            // The text of an issue varies with its code: 340090 names the company, 340080 carries
            // no text, and the others here carry the company's two-digit place in the list.
            if (c == u"340090")
                esperado << Aviso(c, "34", 0, "Empresa: Horizonte Holdings SA");
            else if (c == u"340080")
                esperado << Erro(c, "34", 0);
            else
                esperado << (c == u"340025" ? Aviso(c, "34", 0, "01") : Erro(c, "34", 0, "01"));
        }
        QCOMPARE(Executa(Verifica_Ficha_34), esperado);
    }

    // Sorted by name: the third company carries "03"; a company without its
    // sheet-35 row reads 0 there; two leaders of one country mark every
    // company of type 1 or 2 of that country that answered the question.
    void companies_in_name_order_and_their_leaders()
    {
        // Sorted without regard to case the places are alpha 01, Beta 02, Delta 03, Epsilon 04 and
        // Gamma 05. alpha and Beta both lead in country 249, so Gamma is marked too, although it
        // answered 2. Delta is of type 3 and shows just its participation of 0, and Epsilon is the
        // sole leader of country 160.
        QVERIFY(Insere_Empresa({"No_Empresa=Gamma Investments", "In_Empresa_Lider=2"}));
        // Profits of 0 are not below a sum of 0, so no 340090 is expected. With the default 300
        // and 200 there would be one.
        QVERIFY(Insere_Empresa({"No_Empresa=alpha Corp", "Va_Lucros_Disponibilizados=0"}, std::nullopt));
        QVERIFY(Insere_Empresa({"No_Empresa=Beta Ltd"}));
        QVERIFY(Insere_Empresa({"No_Empresa=Delta Partners", "In_Tipo_Empresa=3", "Va_Participacao=0"}));
        QVERIFY(Insere_Empresa({"No_Empresa=Epsilon SA", "Co_Pais=160", "No_Pais=ALEMANHA"}));
        Contador_Consultas consultas(Banco::db());
        QCOMPARE(Executa(Verifica_Ficha_34),
                 (QStringList{Erro("340047", "34", 0, "01"), Erro("340047", "34", 0, "02"),
                              Erro("340050", "34", 0, "03"), Erro("340047", "34", 0, "05")}));
        // Five companies are checked with one query on their table, so the search for leaders must
        // work on the rows already read.
        QCOMPARE(consultas.Consultas_De(Empresas), 1);
    }

    void sheet_34_in_special_situation()
    {
        QVERIFY(Situacao_Especial());
        // Profits of 0 against 500 and a base profit of 0 would draw 340090 and 340080 in a normal
        // situation. In the special one the participation of 0 is still reported.
        QVERIFY(Insere_Empresa({"Va_Lucros_Disponibilizados=0", "Va_Lucro_Liquido_Per_Base=0", "Va_Participacao=0"}));
        QCOMPARE(Executa(Verifica_Ficha_34), QStringList{Erro("340050", "34", 0, "01")});
    }
};

// The tests need no GUI application. The .moc name in the include must match this source file, and
// the include has to come after the class.
QTEST_GUILESS_MAIN(tst_F_VerificarPendencia_Fichas_30_34)
#include "tst_F_VerificarPendencia_Fichas_30_34.moc"
