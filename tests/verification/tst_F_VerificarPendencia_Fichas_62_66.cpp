/*
 * Tests the list checks of sheets 62 to 66 by storing rows that pass except in the fields under
 * test and comparing the issues each check gives. Insere() takes a table, a full set of values and
 * "field=value" changes, and Executa() runs a check and returns its issues. Expected issues are
 * built with Erro() or Aviso(), so severity is compared along with code, sheet and row. One check
 * covers sheets 64 and 65, a consortium and its participants being linked by In_Seq_Pai. init()
 * opens a declaration in normal situation, while sheet 66 needs one in special situation.
 */
#include "Listas_Verificacao_Teste.h"

using namespace F_VerificarPendencia;

namespace {

const QString Coligadas = QStringLiteral("PJ_COLIGADAS_CONTROLADAS");
const QString Fundos = QStringLiteral("PJ_FUNDOS_CLUBES_INVESTIMENTO");
const QString Consorcios = QStringLiteral("PJ_PARTICIPACOES_CONSORCIOS");
const QString Participantes = QStringLiteral("PJ_PARTICIPANTES_CONSORCIO");
const QString Sucessoras = QStringLiteral("PJ_DADOS_SUCESSORAS");

// Valid CNPJs of other companies (the declarant is 11.222.333/0001-81).
const QString Empresa_A = QStringLiteral("33444555000181");
// Has the root of Empresa_A, its first eight digits, but is another establishment;
// Declarante_Filial relates to the declarant in the same way. With them a test shows that CNPJs
// are compared by root and not as a whole.
const QString Empresa_A_Filial = QStringLiteral("33444555000262");
const QString Empresa_B = QStringLiteral("11444777000161");
const QString Empresa_C = QStringLiteral("60701190000104");
const QString Declarante_Filial = QStringLiteral("11222333000262");

// This row and the two below pass their sheets' tests unchanged. Constants at namespace level are
// built from top to bottom, so the CNPJs must stay above the maps that copy them.
const QVariantMap Coligada{{"N", 1},
                           {"Co_Pais", "105"},
                           {"Nu_CNPJ", Empresa_A},
                           {"No_Empresarial", "Horizonte Participações SA"},
                           {"Va_Total", 5000.0},
                           {"Va_Percentual_Total", 40.0},
                           {"Va_Percentual_Votante", 40.0}};
// Dates are text in the order day, month, year: 01031998 is 1 March 1998. The empty closing date
// is a fund that is still open.
const QVariantMap Fundo{{"N", 1},
                        {"Nu_CNPJ_Fundo", Empresa_A},
                        {"Nu_Quotista", 12.0},
                        {"Nu_Quotas", 1000.0},
                        {"Va_Patrimonio", 250000.0},
                        {"Da_Abertura", "01031998"},
                        {"Data_Encerramento", ""}};
const QVariantMap Sucessora{{"N", 1},
                            {"Nu_CNPJ_Sucessora", Empresa_A},
                            {"No_Empresarial", "Sucessora Alfa Ltda"},
                            {"Va_Percentual_Patrimonio_Liquido", 60.0}};

}

class tst_F_VerificarPendencia_Fichas_62_66 : public Listas_Verificacao_Teste
{
    Q_OBJECT

    static QStringList Pendencias_Linha(const QStringList &codigos, const QString &ficha, int linha,
                                        const QSet<QString> &avisos, const QString &sequencia = {})
    {
        // A code found in avisos becomes a warning, any other an error. The order of codigos is
        // kept, so a case must list its codes in the order in which the check reports them.
        QStringList p;
        for (const QString &c : codigos)
            p << (avisos.contains(c) ? Aviso(c, ficha, linha, sequencia) : Erro(c, ficha, linha, sequencia));
        return p;
    }

    // A consortium of sheet 64 and its participants: "cnpj=revenue", the
    // declarant's own row marked with a leading "*", a row without its mark
    // (Null) with "?".
    int Insere_Consorcio(const Campos &campos, const QStringList &membros)
    {
        // The passing consortium: condition 1, where the declarant leads, its own CNPJ as the
        // leader's, and 600 out of a revenue of 1,000. With condition 2 another company leads, and
        // a test then has to change the leader's CNPJ as well.
        const QVariantMap base{{"N", 1},
                               {"Nu_CNPJ_Consorcio", Empresa_A},
                               {"In_Condicao_Declarante", "1"},
                               {"Va_Receita_Consorcio", 1000.0},
                               {"Nu_CNPJ_Empresa_Lider", "11222333000181"},
                               {"Va_Receita_Participacao", 600.0}};
        // QVERIFY cannot be used here, since it expands to a return without a value. The key is
        // handed back instead, and callers verify that it is not 0.
        const int seq = Insere(Consorcios, base, campos);
        int n = 0;
        for (const QString &m : membros) {
            const bool lider = m.startsWith(u'*');
            const bool semMarca = m.startsWith(u'?');
            // "*11222333000181=600" loses its mark and is cut at the "=", giving the CNPJ and,
            // below, the revenue 600. "=0" gives a blank CNPJ.
            const QString cnpj = m.mid(lider || semMarca ? 1 : 0).section(u'=', 0, 0);
            // In_Lider_64 is "0" on the leader's row and "1" on the others, the reverse of the
            // usual flag. N starts at 1 in each consortium, and that is the row reported on sheet
            // 65.
            Insere(Participantes, {{"In_Seq_Pai", seq}, {"N", ++n}, {"Nu_CNPJ_Participante", cnpj},
                                   {"Va_Receita_Participante", m.section(u'=', 1)},
                                   {"In_Lider_64", semMarca ? QVariant() : QVariant(lider ? "0" : "1")}});
        }
        return seq;
    }

private slots:
    void init()
    {
        Prepara();
        Abre_Declaracao({QStringLiteral("In_Participacao_Coligadas"), QStringLiteral("In_Fundos_Clubes"),
                         QStringLiteral("In_Participacoes_Consorcios")});
    }
    void cleanup() { Encerra(); }

    void sheet_62_data()
    {
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("complete") << Campos{} << QStringList{};
        QTest::newRow("home company without CNPJ") << Campos{"Nu_CNPJ= "} << QStringList{"620010"};
        // A foreign company may go without CNPJ, and its row is tested further: the value 0 gives
        // 620080.
        QTest::newRow("foreign company without CNPJ, content still tested")
            << Campos{"Nu_CNPJ=<null>", "Co_Pais=249", "Va_Total=0"} << QStringList{"620080"};
        QTest::newRow("CNPJ invalid") << Campos{"Nu_CNPJ=33444555000182"} << QStringList{"620020"};
        QTest::newRow("declarant's root") << Campos{"Nu_CNPJ=" + Declarante_Filial} << QStringList{"620030"};
        // The blank name ends the row: the two zero values, which would give 620080 and 620090,
        // are not reported.
        QTest::newRow("blank name and zero values")
            << Campos{"No_Empresarial= ", "Va_Total=0", "Va_Percentual_Total=0"} << QStringList{"620050"};
        QTest::newRow("name of three") << Campos{"No_Empresarial=Abc"} << QStringList{"620060"};
        QTest::newRow("name of digits") << Campos{"No_Empresarial=12345"} << QStringList{"620070"};
        // Null counts as 0. The upper limit is inclusive: 100 passes and 100.01 gives 620100.
        QTest::newRow("total share 0") << Campos{"Va_Percentual_Total=<null>"} << QStringList{"620090"};
        QTest::newRow("total share 100") << Campos{"Va_Percentual_Total=100"} << QStringList{};
        QTest::newRow("total share 100,01") << Campos{"Va_Percentual_Total=100.01"} << QStringList{"620100"};
        QTest::newRow("voting share 100,01") << Campos{"Va_Percentual_Votante=100.01"} << QStringList{"620110"};
        // An invalid CNPJ does not end the row, so an error and a warning come from the same one.
        QTest::newRow("invalid CNPJ and short name")
            << Campos{"Nu_CNPJ=123", "No_Empresarial=Ab"} << QStringList{"620020", "620060"};
    }

    void sheet_62()
    {
        QFETCH(Campos, campos);
        QFETCH(QStringList, codigos);
        QVERIFY(Insere(Coligadas, Coligada, campos));
        // A row with a blank CNPJ in another declaration: if the check read it, 620010 would join
        // the result of every case.
        QVERIFY(Insere(Coligadas, Coligada, {Outra_Declaracao(), "Nu_CNPJ="}));
        QCOMPARE(Executa(Verifica_Ficha_62), Pendencias_Linha(codigos, "62", 1, {"620060", "620070"}));
    }

    // Three rows of one root, walked by N: the second and third are repeated.
    void sheet_62_roots_seen()
    {
        // Stored as 3, 1, 2, 4, so a check that took the rows in the order of insertion would
        // report other numbers. Row 1 holds the root first and is not reported, unlike sheet 60,
        // where all rows of a repeated root are.
        QVERIFY(Insere(Coligadas, Coligada, {"N=3", "Nu_CNPJ=" + Empresa_A}));
        QVERIFY(Insere(Coligadas, Coligada, {"N=1", "Nu_CNPJ=" + Empresa_A_Filial}));
        QVERIFY(Insere(Coligadas, Coligada, {"N=2", "Nu_CNPJ=" + Empresa_A}));
        QVERIFY(Insere(Coligadas, Coligada, {"N=4", "Nu_CNPJ=" + Empresa_B}));
        Contador_Consultas consultas(Banco::db());
        QCOMPARE(Executa(Verifica_Ficha_62), (QStringList{Erro("620040", "62", 2), Erro("620040", "62", 3)}));
        QCOMPARE(consultas.Consultas_De(Coligadas), 1);
    }

    void empty_sheets()
    {
        // Each call returns the issues of its own check. Sheets 64 and 65 share one, and without a
        // consortium it reports sheet 64 alone.
        QCOMPARE(Executa(Verifica_Ficha_62), QStringList{Erro("620130", "62", 0)});
        QCOMPARE(Executa(Verifica_Ficha_63), QStringList{Erro("630150", "63", 0)});
        QCOMPARE(Executa(Verifica_Fichas_64_65), QStringList{Erro("640130", "64", 0)});
    }

    void sheet_63_data()
    {
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("complete") << Campos{} << QStringList{};
        QTest::newRow("CNPJ blank") << Campos{"Nu_CNPJ_Fundo="} << QStringList{"630010"};
        QTest::newRow("CNPJ invalid") << Campos{"Nu_CNPJ_Fundo=3344455500016"} << QStringList{"630020"};
        QTest::newRow("declarant's root") << Campos{"Nu_CNPJ_Fundo=" + Declarante_Filial} << QStringList{"630025"};
        QTest::newRow("quota holders Null") << Campos{"Nu_Quotista=<null>"} << QStringList{"630030"};
        QTest::newRow("quota holders blank") << Campos{"Nu_Quotista= "} << QStringList{"630030"};
        // Passes because it is not 0; rounded to a whole number of holders it would be 0 and give
        // 630030.
        QTest::newRow("quota holders 0,4") << Campos{"Nu_Quotista=0.4"} << QStringList{};
        QTest::newRow("quotas 0") << Campos{"Nu_Quotas=0"} << QStringList{"630040"};
        QTest::newRow("net equity 0") << Campos{"Va_Patrimonio=0"} << QStringList{"630050"};
        QTest::newRow("opening Null") << Campos{"Da_Abertura=<null>"} << QStringList{"630060"};
        QTest::newRow("opening ab") << Campos{"Da_Abertura=ab"} << QStringList{"630070"};
        // Eight digits in the right form, but 2011 is not a leap year, so the day does not exist.
        QTest::newRow("opening 29022011") << Campos{"Da_Abertura=29022011"} << QStringList{"630070"};
        QTest::newRow("closing 29022011") << Campos{"Data_Encerramento=29022011"} << QStringList{"630080"};
        // The period ends on 31 December 2010, so this opening is one day late. The missing quota
        // holders do not end the row, and both codes are reported.
        QTest::newRow("no quota holders, opened after the period")
            << Campos{"Nu_Quotista=0", "Da_Abertura=01012011"} << QStringList{"630030", "630130"};
        // The limit lies between two days: 31 December 1950 is reported and 1 January 1951, in the
        // next case, passes.
        QTest::newRow("opened 31121950") << Campos{"Da_Abertura=31121950"} << QStringList{"630160"};
        QTest::newRow("opened 01011951") << Campos{"Da_Abertura=01011951"} << QStringList{};
        // 31 December 2009 is before the period and also before the opening on 1 January 2010.
        // 630100 is reported alone; 630120 needs a closing within the period, as in the case of 31
        // May 2010 below.
        QTest::newRow("closed before the period, and before opening")
            << Campos{"Da_Abertura=01012010", "Data_Encerramento=31122009"} << QStringList{"630100"};
        QTest::newRow("closed after the period") << Campos{"Data_Encerramento=01012011"} << QStringList{"630110"};
        QTest::newRow("closed within the period, before opening")
            << Campos{"Da_Abertura=01062010", "Data_Encerramento=31052010"} << QStringList{"630120"};
        QTest::newRow("closed on the day it opened")
            << Campos{"Da_Abertura=01062010", "Data_Encerramento=01062010"} << QStringList{};
    }

    void sheet_63()
    {
        QFETCH(Campos, campos);
        QFETCH(QStringList, codigos);
        QVERIFY(Insere(Fundos, Fundo, campos));
        // Dates out of period or out of order are warnings, while a missing or impossible date,
        // like the other faults of the row, is an error.
        const QSet<QString> avisos{"630090", "630100", "630110", "630120", "630130", "630160"};
        QStringList esperado = Pendencias_Linha(codigos, "63", 1, avisos);
        QCOMPARE(Executa(Verifica_Ficha_63), esperado);
    }

    // The year fills the text of the two period codes in normal situation.
    void sheet_63_texts_carry_the_calendar_year()
    {
        // The opening gives 630130 and the closing 630110, so one row yields both texts. Each has
        // to show 2010 in place of "#1".
        QVERIFY(Insere(Fundos, Fundo, {"Da_Abertura=01012011", "Data_Encerramento=01022011"}));
        Executa(Verifica_Ficha_63);
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT No_Mensagem FROM ERRO_PENDENCIA WHERE In_Declaracao = ? "
                                              "ORDER BY rowid"),
                               {chave}, &q));
        int n = 0;
        while (q.next()) {
            ++n;
            QVERIFY2(q.value(0).toString().contains(u"2010") && !q.value(0).toString().contains(u"#1"),
                     qPrintable(q.value(0).toString()));
        }
        // Without this count the loop would pass when no message was stored at all.
        QCOMPARE(n, 2);
    }

    void sheet_63_in_special_situation()
    {
        QVERIFY(Situacao_Especial());
        // Written directly into the shared current declaration, after Situacao_Especial() has run.
        // The event is on 30 June 2011; the end of the period is given as day and month, without a
        // year.
        User_Types_Public::Declaracao_Corrente.Da_Evento = QStringLiteral("30062011");
        User_Types_Public::Declaracao_Corrente.Da_Periodo_Final = QStringLiteral("3006");
        // 1 July 2011 is one day after the event. As an opening it gives 630090, where a normal
        // situation gives 630130; as a closing it gives 630110 in both. Row 3 opened in 1900 and
        // has no issue, so the limit of 1951 is not applied here.
        QVERIFY(Insere(Fundos, Fundo, {"N=1", "Da_Abertura=01072011"}));
        QVERIFY(Insere(Fundos, Fundo, {"N=2", "Nu_CNPJ_Fundo=" + Empresa_B, "Data_Encerramento=01072011"}));
        QVERIFY(Insere(Fundos, Fundo, {"N=3", "Nu_CNPJ_Fundo=" + Empresa_C, "Da_Abertura=01011900"}));
        QCOMPARE(Executa(Verifica_Ficha_63), (QStringList{Aviso("630090", "63", 1), Aviso("630110", "63", 2)}));
        // The period of a special situation ends in the exercise year: the
        // closing's text names it, never the row's number.
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT No_Mensagem FROM ERRO_PENDENCIA WHERE In_Declaracao = ? "
                                              "AND Nu_Mensagem = '630110'"),
                               {chave}, &q));
        QVERIFY(q.next());
        const QString texto = q.value(0).toString();
        QVERIFY2(texto.contains(QStringLiteral("declaração de 2011")) && !texto.contains(u'#'), qPrintable(texto));
    }

    void sheet_64_data()
    {
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("declarant leads") << Campos{} << QStringList{};
        // Condition 0 gives 640040 on its own, two cases below. Its absence here shows that a
        // blank CNPJ ends the row.
        QTest::newRow("consortium CNPJ blank, nothing else")
            << Campos{"Nu_CNPJ_Consorcio=", "In_Condicao_Declarante=0"} << QStringList{"640010"};
        QTest::newRow("consortium CNPJ invalid") << Campos{"Nu_CNPJ_Consorcio=33444555000100"} << QStringList{"640020"};
        QTest::newRow("consortium of the declarant's root")
            << Campos{"Nu_CNPJ_Consorcio=" + Declarante_Filial} << QStringList{"640030"};
        QTest::newRow("condition 0") << Campos{"In_Condicao_Declarante=0"} << QStringList{"640040"};
        QTest::newRow("condition Null") << Campos{"In_Condicao_Declarante=<null>"} << QStringList{"640040"};
        // The participation is 0 too, but 640060 is not added once the consortium's own revenue is
        // missing.
        QTest::newRow("leads, consortium revenue 0")
            << Campos{"Va_Receita_Consorcio=0", "Va_Receita_Participacao=0"} << QStringList{"640050"};
        // A leader whose 1,000 equals the consortium's 1,000 leaves nothing for the others. It is
        // a warning, and 999.99 already passes.
        QTest::newRow("leads, participation of the whole revenue")
            << Campos{"Va_Receita_Participacao=1000"} << QStringList{"640065"};
        QTest::newRow("leads, participation one cent below")
            << Campos{"Va_Receita_Participacao=999.99"} << QStringList{};
        QTest::newRow("participation 0") << Campos{"Va_Receita_Participacao=0"} << QStringList{"640060"};
        QTest::newRow("another leads") << Campos{"In_Condicao_Declarante=2", "Nu_CNPJ_Empresa_Lider=" + Empresa_B}
                                       << QStringList{};
        QTest::newRow("another leads, leader blank")
            << Campos{"In_Condicao_Declarante=2", "Nu_CNPJ_Empresa_Lider= ", "Va_Receita_Participacao=0"}
            << QStringList{"640090", "640060"};
        QTest::newRow("another leads, leader invalid")
            << Campos{"In_Condicao_Declarante=2", "Nu_CNPJ_Empresa_Lider=11444777000162"} << QStringList{"640100"};
        // The leader's CNPJ is left as in the base row, the declarant's own, which contradicts
        // condition 2.
        QTest::newRow("another leads, the declarant's root")
            << Campos{"In_Condicao_Declarante=2"} << QStringList{"640110"};
        QTest::newRow("another leads with the consortium's root")
            << Campos{"In_Condicao_Declarante=2", "Nu_CNPJ_Empresa_Lider=" + Empresa_A_Filial}
            << QStringList{"640120"};
        // A revenue the delivery file cannot carry takes the sheet's checks as
        // any other (its own error is the stored values' check, tst_Campo_Entrega).
        QTest::newRow("participation beyond the file")
            << Campos{"Va_Receita_Participacao=99999999999999.9999"} << QStringList{"640065"};
        QTest::newRow("consortium revenue at the file's limit")
            << Campos{"Va_Receita_Consorcio=999999999999.99"} << QStringList{};
        QTest::newRow("consortium revenue rounding beyond it")
            << Campos{"Va_Receita_Consorcio=999999999999.995"} << QStringList{};
        QTest::newRow("consortium revenue beyond an amount, CNPJ blank")
            << Campos{"Va_Receita_Consorcio=1e15", "Nu_CNPJ_Consorcio="} << QStringList{"640010"};
        QTest::newRow("participation below the file's lowest")
            << Campos{"Va_Receita_Participacao=-100000000000"} << QStringList{};
        // 5,000 out of 1,000 gives nothing here: the comparison behind 640065 is made when the
        // declarant leads.
        QTest::newRow("another leads, revenue above the consortium's")
            << Campos{"In_Condicao_Declarante=2", "Nu_CNPJ_Empresa_Lider=" + Empresa_B,
                      "Va_Receita_Participacao=5000"}
            << QStringList{};
    }

    void sheet_64()
    {
        QFETCH(Campos, campos);
        QFETCH(QStringList, codigos);
        // Stored without participants, which sheet 65 accepts, so the result holds issues of sheet
        // 64 alone.
        QVERIFY(Insere_Consorcio(campos, {}));
        QCOMPARE(Executa(Verifica_Fichas_64_65), Pendencias_Linha(codigos, "64", 1, {"640065"}));
    }

    // Sorted by consortium CNPJ: the rows of one root are both repeated.
    void sheet_64_repeated_consortium()
    {
        QVERIFY(Insere_Consorcio({"N=1", "Nu_CNPJ_Consorcio=" + Empresa_B}, {}));
        QVERIFY(Insere_Consorcio({"N=2", "Nu_CNPJ_Consorcio=" + Empresa_A_Filial}, {}));
        QVERIFY(Insere_Consorcio({"N=3", "Nu_CNPJ_Consorcio=" + Empresa_A}, {}));
        // By CNPJ the order is 11444777000161, 33444555000181, 33444555000262, that is rows 1, 3,
        // 2. Row 3 is therefore reported before row 2, while the number shown is still N.
        QCOMPARE(Executa(Verifica_Fichas_64_65), (QStringList{Erro("640070", "64", 3), Erro("640070", "64", 2)}));
    }

    void sheet_65_data()
    {
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<QStringList>("membros");
        QTest::addColumn<QStringList>("pendencias");   // "code line", line 0 for the consortium
        // The leader's row as sheet 64 gives it, same CNPJ and same 600. With 400 from Empresa_B
        // it makes the consortium's 1,000.
        const QString declarante = QStringLiteral("*11222333000181=600");
        QTest::newRow("complete") << Campos{} << QStringList{declarante, Empresa_B + "=400"} << QStringList{};
        QTest::newRow("no participant row") << Campos{} << QStringList{} << QStringList{};
        // The revenue is lowered to 600 so that the sum agrees and 650015 stands alone. Sheet 64
        // also warns that the leader has it all, but sheet_65() filters that out.
        QTest::newRow("only the leader's row")
            << Campos{"Va_Receita_Consorcio=600"} << QStringList{declarante} << QStringList{"650015 0"};
        // 600 + 399.99 = 999.99 gives 650040; in the next case 600 + 400.01 = 1,000.01 gives
        // 650050. Both belong to the consortium, hence row 0.
        QTest::newRow("one cent below the consortium")
            << Campos{} << QStringList{declarante, Empresa_B + "=399.99"} << QStringList{"650040 0"};
        QTest::newRow("above the consortium")
            << Campos{} << QStringList{declarante, Empresa_B + "=400.01"} << QStringList{"650050 0"};
        QTest::newRow("participant blank, revenue 0")
            << Campos{"Va_Receita_Consorcio=600"} << QStringList{declarante, "=0"}
            << QStringList{"650020 2", "650030 2"};
        QTest::newRow("participant invalid")
            << Campos{} << QStringList{declarante, "11444777000162=400"} << QStringList{"650010 2"};
        // The second CNPJ has a trailing space and is still the same participant. The revenue is
        // 600 + 400 + 400 = 1,400, so the sum raises nothing.
        QTest::newRow("participant twice")
            << Campos{"Va_Receita_Consorcio=1400"}
            << QStringList{declarante, Empresa_B + "=400", Empresa_B + " =400"}
            << QStringList{"650060 2", "650060 3"};
        QTest::newRow("the consortium itself")
            << Campos{} << QStringList{declarante, Empresa_A + "=400"} << QStringList{"650070 2"};
        QTest::newRow("the leader again")
            << Campos{} << QStringList{declarante, "11222333000181=400"} << QStringList{"650060 1", "650060 2"};
        // Sheet 64 already names Empresa_B as leader, so its CNPJ on a row not marked as the
        // leader's gives 650080.
        QTest::newRow("another leader again")
            << Campos{"In_Condicao_Declarante=2", "Nu_CNPJ_Empresa_Lider=" + Empresa_B, "Va_Receita_Consorcio=1000"}
            << QStringList{Empresa_C + "=600", Empresa_B + "=400"} << QStringList{"650080 2"};
        // Sheet 64 has 1,000.004 and the leader's row 1,000: equal once rounded to cents. The next
        // case differs by a full cent, 1,000.01 against 1,000, and gives 650090.
        QTest::newRow("leader's revenue to the cent")
            << Campos{"Va_Receita_Consorcio=1400.004", "Va_Receita_Participacao=1000.004"}
            << QStringList{"*11222333000181=1000", Empresa_B + "=400.004"} << QStringList{};
        QTest::newRow("leader's revenue a cent off")
            << Campos{"Va_Receita_Consorcio=1400.01", "Va_Receita_Participacao=1000.01"}
            << QStringList{"*11222333000181=1000", Empresa_B + "=400.01"} << QStringList{"650090 1"};
        // The 600 agrees but the CNPJ does not: the row marked as leader must match sheet 64 in
        // both.
        QTest::newRow("leader's CNPJ not sheet 64's")
            << Campos{} << QStringList{"*" + Empresa_C + "=600", Empresa_B + "=400"} << QStringList{"650090 1"};
        QTest::newRow("a revenue beyond the file")
            << Campos{} << QStringList{declarante, Empresa_B + "=99999999999999.9999"}
            << QStringList{"650050 0"};
        QTest::newRow("a revenue beyond an amount")
            << Campos{} << QStringList{declarante, Empresa_B + "=1e15"} << QStringList{"650050 0"};
        QTest::newRow("a revenue at the file's limit")
            << Campos{} << QStringList{declarante, Empresa_B + "=999999999999.99"} << QStringList{"650050 0"};
        QTest::newRow("a Null mark is not the leader's row")
            << Campos{"In_Condicao_Declarante=2", "Nu_CNPJ_Empresa_Lider=" + Empresa_B}
            << QStringList{Empresa_C + "=600", "?" + Empresa_B + "=400"} << QStringList{"650080 2"};
    }

    void sheet_65()
    {
        QFETCH(Campos, campos);
        QFETCH(QStringList, membros);
        QFETCH(QStringList, pendencias);
        const int seq = Insere_Consorcio(campos, membros);
        QVERIFY(seq);
        // Another consortium's participants never count.
        QVERIFY(Insere_Consorcio({"N=2", "Nu_CNPJ_Consorcio=" + Empresa_C}, {"*11222333000181=600", Empresa_B + "=400"}));
        // Issues of sheet 65 carry the formatted CNPJ of their consortium. It is Empresa_A
        // throughout, so a case must not change Nu_CNPJ_Consorcio.
        const QString sequencia = QStringLiteral("CNPJ do Consórcio: 33.444.555/0001-81");
        const QSet<QString> avisos{"650040", "650050", "650090"};
        QStringList esperado;
        for (const QString &p : pendencias) {
            const QString codigo = p.section(u' ', 0, 0);
            esperado << Pendencias_Linha({codigo}, "65", p.section(u' ', 1).toInt(), avisos, sequencia);
        }
        QStringList obtido = Executa(Verifica_Fichas_64_65);
        // The check also returns issues of sheet 64. What follows the code starts with the sheet,
        // so entries not beginning with "65|" there are dropped.
        obtido.removeIf([](const QString &p) { return !p.section(u' ', 1).startsWith(u"65|"); });
        QCOMPARE(obtido, esperado);
    }

    // The participants of every consortium are read in one query, whoever leads.
    void sheet_65_one_query_for_every_consortium()
    {
        // Stored first but reported last, as 60701190 sorts after 33444555. Its one participant is
        // the leader without a mark, so 650080 comes on top of 650015 and of 650040 for 500 out of
        // 1,000.
        QVERIFY(Insere_Consorcio({"N=1", "Nu_CNPJ_Consorcio=" + Empresa_C, "In_Condicao_Declarante=2",
                                  "Nu_CNPJ_Empresa_Lider=" + Empresa_B},
                                 {Empresa_B + "=500"}));
        QVERIFY(Insere_Consorcio({"N=2"}, {"*11222333000181=600"}));
        Contador_Consultas consultas(Banco::db());
        QCOMPARE(Executa(Verifica_Fichas_64_65),
                 (QStringList{Erro("650015", "65", 0, "CNPJ do Consórcio: 33.444.555/0001-81"),
                              Aviso("650040", "65", 0, "CNPJ do Consórcio: 33.444.555/0001-81"),
                              Erro("650015", "65", 0, "CNPJ do Consórcio: 60.701.190/0001-04"),
                              Erro("650080", "65", 1, "CNPJ do Consórcio: 60.701.190/0001-04"),
                              Aviso("650040", "65", 0, "CNPJ do Consórcio: 60.701.190/0001-04")}));
        // Two consortia and still one read of the participants; the consortium table is read twice
        // in the whole call.
        QCOMPARE(consultas.Consultas_De(Participantes), 1);
        QCOMPARE(consultas.Consultas_De(Consorcios), 2);
    }

    void sheet_66_data()
    {
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QList<Campos>>("linhas");
        QTest::addColumn<QStringList>("pendencias");   // "code line"
        QTest::newRow("incorporation, one row") << "3" << QList<Campos>{{}} << QStringList{};
        // An incorporation has a single successor. The second row is reported although its CNPJ
        // has another root, and the first is not.
        QTest::newRow("incorporation, two rows")
            << "3" << QList<Campos>{{}, {"N=2", "Nu_CNPJ_Sucessora=" + Empresa_B}} << QStringList{"660040 2"};
        QTest::newRow("total split 60 + 40")
            << "5" << QList<Campos>{{}, {"N=2", "Nu_CNPJ_Sucessora=" + Empresa_B, "Va_Percentual_Patrimonio_Liquido=40"}}
            << QStringList{};
        // 60 + 39.99 = 99.99: a total split has to reach 100, and a cent less gives 660120 for the
        // sheet.
        QTest::newRow("total split 60 + 39,99")
            << "5"
            << QList<Campos>{{}, {"N=2", "Nu_CNPJ_Sucessora=" + Empresa_B, "Va_Percentual_Patrimonio_Liquido=39.99"}}
            << QStringList{"660120 0"};
        // The reverse of the total split: a partial one must not hand over everything, so 60 + 40
        // = 100 gives 660125.
        QTest::newRow("partial split of exactly 100")
            << "6" << QList<Campos>{{}, {"N=2", "Nu_CNPJ_Sucessora=" + Empresa_B, "Va_Percentual_Patrimonio_Liquido=40"}}
            << QStringList{"660125 0"};
        // In a split, two rows are allowed but not of one root, and both are reported. 20 + 20
        // stays well below 100.
        QTest::newRow("partial split, one root twice")
            << "6" << QList<Campos>{{"Va_Percentual_Patrimonio_Liquido=20"},
                                    {"N=2", "Nu_CNPJ_Sucessora=" + Empresa_A_Filial, "Va_Percentual_Patrimonio_Liquido=20"}}
            << QStringList{"660040 1", "660040 2"};
        // Each share breaks a limit of its own row, 0 with 660080 and 100 with 660090, and their
        // sum of 100 gives 660125 besides.
        QTest::newRow("partial split, share 0 and 100")
            << "6" << QList<Campos>{{"Va_Percentual_Patrimonio_Liquido=0"},
                                    {"N=2", "Nu_CNPJ_Sucessora=" + Empresa_B, "Va_Percentual_Patrimonio_Liquido=100"}}
            << QStringList{"660080 1", "660090 2", "660125 0"};
        // Row 1 ends at its missing CNPJ, so its empty name is not reported. From row 2 on, each
        // row first gets 660040 as one too many for an incorporation and then the issue of its own
        // content.
        QTest::newRow("identifiers and names")
            << "3"
            << QList<Campos>{{"Nu_CNPJ_Sucessora=<null>", "No_Empresarial="},
                             {"N=2", "Nu_CNPJ_Sucessora=33444555000182"},
                             {"N=3", "Nu_CNPJ_Sucessora=" + Declarante_Filial},
                             {"N=4", "Nu_CNPJ_Sucessora=" + Empresa_B, "No_Empresarial= "},
                             {"N=5", "Nu_CNPJ_Sucessora=" + Empresa_B, "No_Empresarial=Abc"},
                             {"N=6", "Nu_CNPJ_Sucessora=" + Empresa_B, "No_Empresarial=1234"}}
            << QStringList{"660010 1", "660040 2", "660020 2", "660040 3", "660030 3", "660040 4", "660050 4",
                           "660040 5", "660060 5", "660040 6", "660070 6"};
    }

    void sheet_66()
    {
        QFETCH(QString, evento);
        QFETCH(QList<Campos>, linhas);
        QFETCH(QStringList, pendencias);
        // Replaces the declaration opened by init() and must come before the inserts, which go to
        // the current one. The event decides which rules for the number of rows and the shares
        // apply.
        Abre_Declaracao({"In_Situacao_Declaracao=1", "In_Evento=" + evento, "Da_Evento=30062011"});
        const QString ficha = Obtem_Codigo_Ficha(QStringLiteral("66"));
        QCOMPARE(ficha, QStringLiteral("66"));
        for (const Campos &c : linhas)
            QVERIFY(Insere(Sucessoras, Sucessora, c));
        const QSet<QString> avisos{"660060", "660070"};
        QStringList esperado;
        for (const QString &p : pendencias)
            esperado << Pendencias_Linha({p.section(u' ', 0, 0)}, ficha, p.section(u' ', 1).toInt(), avisos);
        QCOMPARE(Executa(Verifica_Ficha_66), esperado);
    }

    void sheet_66_empty_and_normal_situation()
    {
        // The blank CNPJ would give 660010, but in a normal situation the sheet is not tested at
        // all. The row stays with this declaration, so the one opened next is empty and gives
        // 660100.
        QVERIFY(Insere(Sucessoras, Sucessora, {"Nu_CNPJ_Sucessora="}));
        QCOMPARE(Executa(Verifica_Ficha_66), QStringList{});   // normal situation
        Abre_Declaracao({"In_Situacao_Declaracao=1", "In_Evento=5", "Da_Evento=30062011"});
        QCOMPARE(Executa(Verifica_Ficha_66), QStringList{Erro("660100", "66", 0)});
    }
};

// Starts the tests without a GUI; the .moc included below holds the meta-object code for the class
// defined above.
QTEST_GUILESS_MAIN(tst_F_VerificarPendencia_Fichas_62_66)
#include "tst_F_VerificarPendencia_Fichas_62_66.moc"
