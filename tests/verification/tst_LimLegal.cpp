/*
 * Exercises lookups, labels, table reads and whole verification runs of LimLegal against a test
 * declaration. The tests share global state: the sheet table, the current sheet, quarter and
 * month, and the loaded declaration, so a test sets the globals its calls read before making them.
 * Label and lookup tests need no rows, while the others open a declaration first, plant amounts or
 * rows, then read them back or run Verifica. A run is judged by the steps and progress values it
 * leaves behind and by the issues stored in the database.
 */
#include "LimLegal_Teste.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Config_Fichas.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace LimLegal;

namespace {

// Rebuilds the global sheet table from pairs of code and description. The list must not be longer
// than the table, since entries are written by index without a bounds check.
void Define_Fichas(const QList<QPair<QString, QString>> &fichas)
{
    // Blanks every entry first, so that the one after the last pair has no code. The lookup ends
    // at such an entry; a leftover code from an earlier call would otherwise still be found.
    for (auto &entrada : VarPublica::Fichas_Declaracao)
        entrada.fill(QString());
    for (int i = 0; i < fichas.size(); ++i) {
        // Column 1 holds the code that the lookup compares; column 5 holds the descriptive text.
        VarPublica::Fichas_Declaracao[i][1] = fichas[i].first;
        VarPublica::Fichas_Declaracao[i][5] = fichas[i].second;
    }
}

// Turns a raised runtime error into its number so that it can be compared, with 0 meaning that the
// call returned normally. An exception of an unrelated type is not caught here and fails the test.
long Erro_De(const std::function<void()> &chamada)
{
    try {
        chamada();
    } catch (const RuntimeError::Raised &e) {
        return e.error.number;
    }
    return 0;
}

}

class tst_LimLegal : public LimLegal_Teste
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows do not
    // build on one another's amounts.
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    void a_sheet_is_found_by_its_number_or_by_its_exact_code()
    {
        Define_Fichas({{"04A", "Ficha 04A - Custo"}, {"36A", "Ficha 36A - Ativo"}, {"37B", "Ficha 37B - Passivo"}});
        // A code with a letter must match in full. The table has 36A, yet 36E does not fall back
        // to it, and both globals are left empty.
        Localiza_Ficha(QStringLiteral("36E"));
        QCOMPARE(Ficha_Atual, QString());
        QCOMPARE(Variante_Ficha, QString());
        // A bare number takes the entry whose code starts with it, so 36 gives 36A.
        Localiza_Ficha(QStringLiteral("36"));
        QCOMPARE(Ficha_Atual, QStringLiteral("36A"));
        QCOMPARE(Variante_Ficha, QStringLiteral("36A"));
        QCOMPARE(Obtem_Variante_Ficha(QStringLiteral("37")), QStringLiteral("37B"));
        // A number that no entry carries gives an empty string rather than an error.
        QCOMPARE(Obtem_Variante_Ficha(QStringLiteral("38")), QString());

        // The walk stops at the first entry without a code.
        Define_Fichas({{"36", "Ficha 36 - Ativo"}, {"", ""}, {"36E", "Ficha 36E - Ativo - Critérios"}});
        Localiza_Ficha(QStringLiteral("36E"));
        QCOMPARE(Ficha_Atual, QString());
        // With no gap in the table, the exact code is found even though 36A, of the same number,
        // comes first.
        Define_Fichas({{"36A", "Ficha 36A - Ativo"}, {"36E", "Ficha 36E - Ativo - Critérios"}});
        Localiza_Ficha(QStringLiteral("36E"));
        QCOMPARE(Ficha_Atual, QStringLiteral("36E"));
        // The two globals can differ: the current sheet keeps the full code 04AR, while the
        // variant holds its first three characters, 04A.
        Define_Fichas({{"04AR", "Ficha 04AR - Custo - Atividade Rural"}});
        Localiza_Ficha(QStringLiteral("04"));
        QCOMPARE(Ficha_Atual, QStringLiteral("04AR"));
        QCOMPARE(Variante_Ficha, QStringLiteral("04A"));
    }

    void period_labels_data()
    {
        QTest::addColumn<QString>("apuracao");
        QTest::addColumn<QString>("tributacao");
        QTest::addColumn<QString>("estimativa");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("trimestre");
        QTest::addColumn<QString>("rotulo");
        // The expected texts differ in one character that is easy to miss: form 1 uses the degree
        // sign (3°) and form 8 the ordinal sign (3º). An editor that normalises them would break
        // the comparison.
        QTest::newRow("quarterly, form 1: degree sign") << "2" << "1" << "0000" << "09A" << 3 << "3° Trimestre";
        QTest::newRow("form 8, quarter not estimated") << "2" << "8" << "1100" << "09A" << 3 << "3º Trimestre";
        // The estimate mask is read at the current quarter: 0011 has a 1 in third place and gives
        // a Período label, whereas 1100 in the row above has a 0 there and keeps Trimestre.
        QTest::newRow("form 9, two estimated quarters") << "2" << "9" << "0011" << "09A" << 3 << "2º Período";
        QTest::newRow("annual") << "1" << "1" << "0000" << "09A" << 4 << "";
        // Annual assessment normally has no quarter label; sheet 15 keeps it, so the label depends
        // on the current sheet as well as on the declaration.
        QTest::newRow("annual, sheet 15") << "1" << "1" << "0000" << "15" << 4 << "4° Trimestre";
        QTest::newRow("other assessment") << "3" << "1" << "0000" << "09A" << 4 << "";
    }

    void period_labels()
    {
        QFETCH(QString, apuracao);
        QFETCH(QString, tributacao);
        QFETCH(QString, estimativa);
        QFETCH(QString, ficha);
        QFETCH(int, trimestre);
        QFETCH(QString, rotulo);
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        // Descreve_Periodo takes just the kind of period as argument; the rest comes from these
        // globals, which must be in place before the call.
        d.In_Forma_Apuracao = apuracao;
        d.In_Forma_Tributacao = tributacao;
        d.In_Periodos_Estimativa = estimativa;
        Ficha_Atual = ficha;
        Trimestre_Atual = trimestre;
        QCOMPARE(Descreve_Periodo(QStringLiteral("T")), rotulo);
        // The kind is accepted in either case.
        QCOMPARE(Descreve_Periodo(QStringLiteral("t")), rotulo);
        // The month label depends on the current month alone, so it is the same in every row
        // whatever the assessment or quarter.
        Mes_Atual = 3;
        QCOMPARE(Descreve_Periodo(QStringLiteral("M")), QStringLiteral("Março"));
        // An unknown kind gives an empty label, not an error.
        QCOMPARE(Descreve_Periodo(QStringLiteral("X")), QString());
    }

    void activity_labels_data()
    {
        QTest::addColumn<QString>("apuracao");
        QTest::addColumn<QString>("rural");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("geral");
        QTest::addColumn<QString>("ruralRotulo");
        // Annual labels name the activity without a period; without rural activity there is
        // nothing to tell apart and both are empty.
        QTest::newRow("annual, rural") << "1" << "1" << "" << "Atividade Geral" << "Atividade Rural";
        QTest::newRow("annual, no rural") << "1" << "0" << "" << "" << "";
        // Without rural activity, both quarterly labels are the bare period.
        QTest::newRow("quarterly, no rural") << "2" << "0" << "2° Trimestre" << "2° Trimestre" << "2° Trimestre";
        QTest::newRow("quarterly, rural") << "2" << "1" << "2° Trimestre" << "2° Trimestre - Atividade Geral"
                                          << "2° Trimestre - Atividade Rural";
        // A period of a single space drops the dash: the result is one space and the activity, not
        // " - Atividade Geral".
        QTest::newRow("quarterly, rural, blank period") << "2" << "1" << " " << " Atividade Geral"
                                                        << " Atividade Rural";
        // Any period text is ignored when the assessment is neither annual nor quarterly, even
        // with rural activity.
        QTest::newRow("other assessment") << "0" << "1" << "x" << "" << "";
    }

    void activity_labels()
    {
        QFETCH(QString, apuracao);
        QFETCH(QString, rural);
        QFETCH(QString, periodo);
        QFETCH(QString, geral);
        QFETCH(QString, ruralRotulo);
        User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao = apuracao;
        User_Types_Public::Declaracao_Corrente.In_AtivRural = rural;
        // The period is set directly instead of through Descreve_Periodo, so these labels are
        // tested apart from how the period text is made.
        Rotulo_Periodo = periodo;
        QCOMPARE(Rotulo_Atividade_Geral(), geral);
        QCOMPARE(Rotulo_Atividade_Rural(), ruralRotulo);
    }

    void months_give_their_quarter()
    {
        // Entry mes - 1 is the quarter of month mes: month 7 reads index 6 and expects 3.
        const int esperados[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
        for (int mes = 1; mes <= 12; ++mes)
            QCOMPARE(Config_Fichas::Converte_Mes_Trimestre(mes), esperados[mes - 1]);
    }

    void a_normal_declaration_runs_the_full_set_in_order()
    {
        Abre_Declaracao({"In_Royalties_Pagos", "In_Pagamentos_Brasil_Exterior", "In_Lucro_Exploracao"});
        Verifica();
        // The leading 55 is reported before the climb from 10 to 100, where 55 appears again in
        // its turn. A special situation reports that first 55 alone. There is no 40 in the
        // sequence.
        QCOMPARE(progresso, (QList<int>{55, 10, 15, 20, 25, 30, 35, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}));
        // The order is that of execution, not of sheet numbers: 12, 16 and 67 come before 04.
        const QStringList ordem{"Verifica_Ficha_12", "Verifica_Ficha_16", "Verifica_Ficha_67", "Verifica_Ficha_04",
                                "Verifica_Ficha_05", "Verifica_Ficha_06", "Verifica_Ficha_07", "Verifica_Ficha_08",
                                "Verifica_Ficha_09", "Verifica_Ficha_10", "Verifica_Ficha_11", "Verifica_Ficha_13",
                                "Verifica_Ficha_14", "Verifica_Ficha_15", "Verifica_Ficha_17", "Verifica_Ficha_18",
                                "Verifica_Ficha_27", "Verifica_Ficha_29", "Verifica_Ficha_36", "Verifica_Ficha_36E",
                                "Verifica_Ficha_37", "Verifica_Ficha_37E", "Verifica_Ficha_38", "Verifica_Ficha_38A",
                                "Verifica_Ficha_39", "Verifica_Fichas_44_45(44)", "Verifica_Fichas_44_45(45)",
                                "Verifica_Ficha_68", "Verifica_Ficha_69", "Verifica_Ficha_70"};
        // Each step that ran is one of the set, in the set's order; the
        // steps of sheets with rows and of answered questions ran.
        int anterior = -1;
        for (const QString &passo : passos) {
            const int i = int(ordem.indexOf(passo));
            // One comparison covers three faults. A step outside the list has index -1 and fails
            // even as the first one, a repeated step fails because its index is not greater, and
            // so does a step that runs too early.
            QVERIFY2(i > anterior, qPrintable(passo));
            anterior = i;
        }
        // The loop above accepts a list with gaps, so the steps that must be present are named
        // here.
        for (const char *passo : {"Verifica_Ficha_04", "Verifica_Ficha_05", "Verifica_Ficha_06", "Verifica_Ficha_07",
                                  "Verifica_Ficha_08", "Verifica_Ficha_09", "Verifica_Ficha_12",
                                  "Verifica_Fichas_44_45(44)", "Verifica_Fichas_44_45(45)"})
            QVERIFY2(passos.contains(QLatin1String(passo)), passo);
        // This step belongs to the reduced set of a special situation and must not appear in a
        // full run.
        QVERIFY(!passos.contains(u"Verifica_Linhas_Ficha_29"));
    }

    void a_sheet_without_rows_is_not_verified()
    {
        Abre_Declaracao();
        // Only sheet 6 loses its rows; step 05 must still run, which shows that the absence is
        // judged sheet by sheet.
        Exclui_Linhas(6);
        Verifica();
        QVERIFY(passos.contains(u"Verifica_Ficha_05"));
        QVERIFY(!passos.contains(u"Verifica_Ficha_06"));
        // Step 44 ran in the full-set test, where the declaration was opened with its answers;
        // this one is opened with none.
        QVERIFY(!passos.contains(u"Verifica_Fichas_44_45(44)"));
    }

    void a_special_situation_runs_the_reduced_set()
    {
        Abre_Declaracao({"In_Situacao_Declaracao=1", "In_Evento=3", "Da_Evento=30062011", "In_Oper_Exterior",
                         "In_Oper_Exterior_Pessoa", "In_Comercio_Eletronico", "In_Refis", "In_Paes",
                         "In_Royalties_Pagos"});
        // The arguments are sheet, line, quarter, column and value.
        Define_Linha(29, 1, 4, 1, 0);   // the sheet-29 row of quarter 4
        Verifica();
        // A special situation stops reporting after the first value; the climb of the full set is
        // absent.
        QCOMPARE(progresso, QList<int>{55});
        // This set limits which steps may run but not their order. The three checks after the loop
        // name those that must run, as an empty list of steps would pass the loop.
        const QSet<QString> permitidos{"Verifica_Ficha_12", "Verifica_Ficha_16", "Verifica_Ficha_67",
                                       "Verifica_Linhas_Ficha_29", "Ficha_Tem_Valor(40)", "Verifica_Ficha_68",
                                       "Verifica_Ficha_69", "Verifica_Ficha_70"};
        for (const QString &passo : passos)
            QVERIFY2(permitidos.contains(passo), qPrintable(passo));
        QVERIFY(passos.contains(u"Verifica_Linhas_Ficha_29"));
        QVERIFY(passos.contains(u"Ficha_Tem_Valor(40)"));
        QVERIFY(passos.contains(u"Verifica_Ficha_69"));
    }

    void an_answered_sheet_without_values_is_an_issue()
    {
        Abre_Declaracao({"In_Comercio_Eletronico"});
        Zera_Ficha(40);
        Verifica();
        // An issue reads as code and sheet, then position label, line and quarter, parted by bars.
        // Here the label is empty, the line is 0 and the dash means no quarter.
        QCOMPARE(Com_Prefixo(Pendencias(), {"40"}), QStringList{"400010 40||0|-"});

        // Removes the first run's issue, so that an empty list after the next run says something
        // about that run.
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        // One cent in a single line is enough for the sheet to count as filled in.
        Define_Linha(40, 22, 4, 1, 0.01);
        Verifica();
        QCOMPARE(Com_Prefixo(Codigos(), {"40"}), QStringList());

        Exclui_Linhas(40);   // missing rows read as zeros
        Verifica();
        QCOMPARE(Com_Prefixo(Codigos(), {"40"}), QStringList{"400010"});
    }

    void a_null_line_and_a_missing_transport_read_zero()
    {
        Abre_Declaracao();
        // Three ways a line can be stored: Null, empty text and a number. The first two must read
        // as zero, unlike the damaged texts tested further down.
        Define_Linha(8, 13, 2, 1, QVariant());
        Define_Linha(8, 14, 2, 1, QStringLiteral(""));
        Define_Linha(8, 15, 2, 1, 12.5);
        const Registros_Ficha rs = Registros_Ficha::Le(VarPublica::Tabela_Ficha[8]);
        // Valor_Linha reads this quarter unless a fourth argument gives another one.
        Trimestre_Atual = 2;
        QCOMPARE(Valor_Linha(rs, 13, 1), Valor());
        QCOMPARE(Valor_Linha(rs, 14, 1), Valor());
        QCOMPARE(Valor_Linha(rs, 15, 1), Valor::deDouble(12.5));
        // The fourth argument asks for quarter 3, where nothing was planted, so the answer is zero
        // although quarter 2 holds 12.5.
        QCOMPARE(Valor_Linha(rs, 15, 1, 3), Valor());
        QCOMPARE(Valor_Linha(rs, 15, 3), Valor());   // no third value column
        // A line that the table has no column for is an error, whereas a missing row or value
        // column is merely zero.
        QCOMPARE(Erro_De([&] { Valor_Linha(rs, 99, 1); }), RuntimeError::ItemNotFound);
        // A set that was never read has no columns either, but gives zero instead of raising.
        QCOMPARE(Valor_Linha(Registros_Ficha(), 15, 1), Valor());

        // Valor_Transportado takes no sheet argument: it looks under the current sheet, so this
        // must be set to the sheet the transport was planted for.
        Ficha_Atual = QStringLiteral("08");
        Define_Transporte(QStringLiteral("08"), 15, 2, 1, 12.5);
        QCOMPARE(Valor_Transportado(15, 1, 2), Valor::deDouble(12.5));
        QCOMPARE(Valor_Transportado(16, 1, 2), Valor());
        QCOMPARE(Valor_Transportado(15, 1, 3), Valor());
    }

    // A stored value that is no number, or that no amount holds, is read as
    // no figure: a line's value, or a sum over it, raises a failure naming it
    // (the checks that read it are not made).
    void a_damaged_value_is_read_as_no_figure_data()
    {
        // A QVariant column lets the rows plant both texts and a number.
        QTest::addColumn<QVariant>("plantado");
        QTest::addColumn<QString>("texto");
        QTest::newRow("grouped") << QVariant("1,234") << "1,234";
        QTest::newRow("regional") << QVariant("12,5") << "12,5";
        QTest::newRow("a tab") << QVariant("\t") << "\t";
        QTest::newRow("letters") << QVariant("abc") << "abc";
        // The message must spell the number in full; exponent notation would not contain the
        // expected text.
        QTest::newRow("beyond an amount") << QVariant(1e15) << "1000000000000000";
    }

    void a_damaged_value_is_read_as_no_figure()
    {
        QFETCH(QVariant, plantado);
        QFETCH(QString, texto);
        Abre_Declaracao();
        Define_Linha(8, 15, 2, 1, plantado);
        // A sound line beside the damaged one, in the same quarter and column: reading it must
        // still work, so damage is confined to the line that holds it.
        Define_Linha(8, 16, 2, 1, 7.5);
        const Registros_Ficha rs = Registros_Ficha::Le(VarPublica::Tabela_Ficha[8]);
        Trimestre_Atual = 2;
        // Returns the failure's description, or an empty string when nothing was raised. The empty
        // string cannot pass the check below, because it does not contain the planted text.
        const auto falha = [](const std::function<void()> &leitura) {
            try {
                leitura();
            } catch (const FalhaCalculo &e) {
                return e.descricao();
            }
            return QString();
        };
        // Containing the stored text is not enough: a description that starts as an overflow or
        // type failure would mean that the value had been taken for a figure and failed later.
        const auto nomeia = [&](const QString &descricao) {
            return descricao.contains(texto) && !descricao.startsWith(u"Estouro") && !descricao.startsWith(u"Tipos");
        };
        const QString daLinha = falha([&] { Valor_Linha(rs, 15, 1); });
        QVERIFY2(nomeia(daLinha), qPrintable(daLinha));
        QCOMPARE(Valor_Linha(rs, 16, 1), Valor::deDouble(7.5));

        // The damaged row lies between two sound ones of the same declaration. The sum must fail
        // as a whole, not return the 11.75 of the other two.
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_VENDAS_CE (In_Declaracao, Va_Venda) VALUES (?, 10.25), "
                                              "(?, ?), (?, 1.5)"),
                               {chave, chave, plantado, chave}));
        const QString daSoma = falha([&] {
            Soma_Campo_Tabela(QStringLiteral("PJ_VENDAS_CE"), QStringLiteral("Va_Venda"), {{"In_Declaracao", chave}});
        });
        QVERIFY2(nomeia(daSoma), qPrintable(daSoma));
    }

    // A sheet table's query outlives the run that made it: the next run reads
    // the table as it is then, whatever changed in its columns or connection.
    void a_table_changed_between_runs_is_read_as_it_now_is()
    {
        Abre_Declaracao();
        const QString tabela = VarPublica::Tabela_Ficha[8];
        Define_Linha(8, 15, 2, 1, 12.5);
        Trimestre_Atual = 2;
        // Calls Le again each time, so every reading goes through the table's query and none
        // reuses rows already fetched.
        const auto linha = [&](int n) { return Valor_Linha(Registros_Ficha::Le(tabela), n, 1); };
        QCOMPARE(linha(15), Valor::deDouble(12.5));
        QCOMPARE(Erro_De([&] { linha(99); }), RuntimeError::ItemNotFound);

        // A column added.
        QVERIFY(Banco::Executa(QStringLiteral("ALTER TABLE %1 ADD COLUMN Linha_99 DOUBLE").arg(tabela)));
        Define_Linha(8, 99, 2, 1, 4);
        QCOMPARE(linha(99), Valor::deInteiro(4));
        QCOMPARE(linha(15), Valor::deDouble(12.5));

        // The table made again with its columns in another order.
        QVERIFY(Banco::Executa(QStringLiteral("DROP TABLE %1").arg(tabela)));
        QVERIFY(Banco::Executa(QStringLiteral("CREATE TABLE %1 (Linha_99 DOUBLE, Linha_15 DOUBLE, In_Coluna BYTE, "
                                              "In_Trimestre BYTE, In_Declaracao LONG)")
                                   .arg(tabela)));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO %1 VALUES (8, 30, 1, 2, ?)").arg(tabela), {chave}));
        QCOMPARE(linha(15), Valor::deInteiro(30));
        QCOMPARE(linha(99), Valor::deInteiro(8));

        // A second key column: the rows of the current company only.
        QVERIFY(Banco::Executa(QStringLiteral("ALTER TABLE %1 ADD COLUMN In_Seq_Empresa LONG").arg(tabela)));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET In_Seq_Empresa = 9").arg(tabela)));
        VarPublica::Seq_Empresa_Corrente = 5;
        QCOMPARE(linha(15), Valor());
        VarPublica::Seq_Empresa_Corrente = 9;
        QCOMPARE(linha(15), Valor::deInteiro(30));

        // Gone: an empty set, as for any table the schema lacks.
        QVERIFY(Banco::Executa(QStringLiteral("DROP TABLE %1").arg(tabela)));
        QVERIFY(Registros_Ficha::Le(tabela).Tabela().isEmpty());
    }

    void a_connection_reopened_between_runs_reads_its_own_file()
    {
        Abre_Declaracao();
        const QString tabela = VarPublica::Tabela_Ficha[8];
        Define_Linha(8, 15, 2, 1, 12.5);
        Trimestre_Atual = 2;
        QCOMPARE(Valor_Linha(Registros_Ficha::Le(tabela), 15, 1), Valor::deDouble(12.5));

        // Another copy of the file, with another value, opened on the same connection name.
        const QString copia = QFileInfo(programa->banco()).absolutePath() + QStringLiteral("/outra copia.mdb");
        // Closes the connection before copying, so the file is complete on disk and not held open.
        // The copy still contains the 12.5 planted above.
        Banco::Fecha_Banco_Dados();
        // QFile::copy does not overwrite, so this also requires that no such copy exists yet.
        QVERIFY(QFile::copy(programa->banco(), copia));
        QVERIFY(Banco::Conecta(copia));
        // Goes to the copy alone. Reading 40 next shows that the query follows the new connection.
        Define_Linha(8, 15, 2, 1, 40);
        QCOMPARE(Valor_Linha(Registros_Ficha::Le(tabela), 15, 1), Valor::deInteiro(40));

        // Back on the first file, the 12.5 is still there: neither the write nor the reading of
        // the copy has leaked into it.
        QVERIFY(Banco::Conecta(programa->banco()));
        QCOMPARE(Valor_Linha(Registros_Ficha::Le(tabela), 15, 1), Valor::deDouble(12.5));
    }

    void a_field_is_read_from_the_current_period_and_condition()
    {
        Abre_Declaracao();
        const QString tabela = VarPublica::Tabela_Ficha[16];
        // Clears the declaration's own rows so that the two inserted next are its only ones. They
        // share month and column and differ in In_Forma_Calc, with 7 under '0' and 9 under '1'.
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM %1 WHERE In_Declaracao = ?").arg(tabela), {chave}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO %1 (In_Declaracao, In_Mes, In_Coluna, In_Forma_Calc, "
                                              "Linha_02) VALUES (?, 5, 1, '0', 7), (?, 5, 1, '1', 9)")
                                   .arg(tabela),
                               {chave, chave}));
        const Registros_Ficha rs = Registros_Ficha::Le(tabela);
        QVERIFY(rs.Mensal());
        Mes_Atual = 5;
        Trimestre_Atual = 1;   // a monthly table is searched by month whatever the quarter
        QVERIFY(Posiciona_Mes(rs));
        QVERIFY(!Posiciona_Trimestre(rs));
        // The quarter argument has no effect on a monthly table; without a condition the row
        // holding 7 is the one read.
        QCOMPARE(Valor_Linha(rs, 2, 1, 4), Valor::deInteiro(7));
        // The extra condition passes over that row and reaches the one holding 9.
        QCOMPARE(Valor_Campo(rs, QStringLiteral("Linha_02"), 1, {{QStringLiteral("In_Forma_Calc"), "1"}}).toInt(), 9);
        // With no matching row, Valor_Campo gives an empty string, not an invalid variant, so
        // callers can use it as text.
        QCOMPARE(Valor_Campo(rs, QStringLiteral("Linha_02"), 2), QVariant(QString()));
        Mes_Atual = 6;
        QVERIFY(!Posiciona_Mes(rs));
        QCOMPARE(Valor_Campo(rs, QStringLiteral("Linha_02"), 1), QVariant(QString()));
    }

    void the_query_of_a_table_takes_the_keys_it_has()
    {
        Abre_Declaracao();
        // The keys get different values, so the bound list shows which of them a query took.
        User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento = 7;
        VarPublica::Seq_Empresa_Corrente = 9;
        const Consulta linhas = Monta_SQL_Ficha(QStringLiteral("PJ_LUCRO_EXPLORACAO"));
        QCOMPARE(linhas.sql, QStringLiteral("SELECT * FROM \"PJ_LUCRO_EXPLORACAO\" WHERE \"In_Declaracao\" = ?"));
        QCOMPARE(linhas.valores, QVariantList{chave});
        const Consulta ipi = Monta_SQL_Ficha(QStringLiteral("IPI_APURACAO_SALDO"));
        // This table is keyed by establishment alone, and the query must not ask for a declaration
        // column.
        QVERIFY(ipi.sql.endsWith(u"WHERE \"In_Seq_Estabelecimento\" = ?"));
        QCOMPARE(ipi.valores, QVariantList{7});
        // With two keys the values are bound in order: declaration, then company.
        QCOMPARE(Monta_SQL_Ficha(QStringLiteral("LE_LUCROS_EXTERIOR")).valores, (QVariantList{chave, 9}));
        // A table with none of the keys is read whole, without a WHERE clause.
        QVERIFY(!Monta_SQL_Ficha(QStringLiteral("CB_UF")).sql.contains(u"WHERE"));
        // An unknown table yields empty SQL instead of an error, which the caller has to allow
        // for.
        QCOMPARE(Monta_SQL_Ficha(QStringLiteral("NAO_EXISTE")).sql, QString());
    }

    void a_table_sum_needs_a_key_in_its_condition()
    {
        Abre_Declaracao();
        // A second declaration with a row of 100, which would show at once in a sum that is not
        // restricted.
        const int outra = Declaracao_Teste::Insere();
        const QString tabela = QStringLiteral("PJ_VENDAS_CE");
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_VENDAS_CE (In_Declaracao, Va_Venda) VALUES "
                                              "(?, 10.25), (?, 1.5), (?, 100)"),
                               {chave, chave, outra}));
        // An empty condition is refused rather than summing the rows of all declarations. A
        // condition that names no key column, as in the next check, is refused in the same way.
        QCOMPARE(Erro_De([&] { Soma_Campo_Tabela(tabela, QStringLiteral("Va_Venda"), {}); }),
                 RuntimeError::InvalidProcedureCall);
        QCOMPARE(Erro_De([&] { Soma_Campo_Tabela(tabela, QStringLiteral("Va_Venda"), {{"N", 1}}); }),
                 RuntimeError::InvalidProcedureCall);
        // 10.25 + 1.5 = 11.75; the other declaration's 100 stays out.
        QCOMPARE(Soma_Campo_Tabela(tabela, QStringLiteral("Va_Venda"), {{"In_Declaracao", chave}}),
                 Valor::deDouble(11.75));
        // Key names are matched without regard to case, and the key may be that of a declaration
        // other than the open one.
        QCOMPARE(Soma_Campo_Tabela(tabela, QStringLiteral("Va_Venda"), {{"in_declaracao", outra}}),
                 Valor::deInteiro(100));
        QCOMPARE(Erro_De([&] { Soma_Campo_Tabela(tabela, QStringLiteral("Va_Nada"), {{"In_Declaracao", chave}}); }),
                 RuntimeError::ItemNotFound);
    }

    void a_row_exists_by_bound_terms()
    {
        Abre_Declaracao();
        const int outra = Declaracao_Teste::Insere();
        // The open declaration gets 0 and the other one 5. The first search must find nothing,
        // which holds only if it is limited to the open declaration.
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_DETALHAMENTO_EXPORTACOES_CE (In_Declaracao, "
                                              "Valor_Exportado) VALUES (?, 0), (?, 5)"),
                               {chave, outra}));
        // A term is a column, an operator and a value.
        const QList<Termo> exportado{{QStringLiteral("Valor_Exportado"), QStringLiteral("<>"), 0}};
        QVERIFY(!Existe_Registro(56, exportado));
        // A negative cent also differs from zero, so the test is for any value and not just a
        // positive one.
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_DETALHAMENTO_EXPORTACOES_CE (In_Declaracao, "
                                              "Valor_Exportado) VALUES (?, -0.01)"),
                               {chave}));
        QVERIFY(Existe_Registro(56, exportado));
        // SQL can bind a value but not an operator or a column name, so both are checked before
        // use: an unknown operator is an invalid call, and a name that is not exactly a column of
        // the table is an item not found.
        QCOMPARE(Erro_De([&] { Existe_Registro(56, {{"Valor_Exportado", "; DROP", 0}}); }),
                 RuntimeError::InvalidProcedureCall);
        QCOMPARE(Erro_De([&] { Existe_Registro(56, {{"Valor_Exportado = 0 OR 1", "=", 0}}); }),
                 RuntimeError::ItemNotFound);
    }

    void a_table_or_column_the_schema_lacks_is_told_and_its_step_records_nothing()
    {
        Abre_Declaracao({"In_Comercio_Eletronico", "In_ZPE"});
        Zera_Ficha(40);
        VarPublica::Tabela_Ficha[40] = QStringLiteral("PJ_INFORMACOES_PAES");   // 12 lines: no line 13
        // Sheet 40 now points to a real table that lacks a column, and sheet 50 to a table that
        // does not exist: two different failures in one run.
        VarPublica::Tabela_Ficha[50] = QStringLiteral("NAO_EXISTE");
        Verifica();
        QCOMPARE(Com_Prefixo(Codigos(), {"40", "50"}), QStringList());
        // One message for each of the two sheets.
        QCOMPARE(caixas->pedidos.size(), 2);
        // No flag may remain from a step that failed: the string must be zeros over its full
        // length.
        QCOMPARE(VarPublica::Parametro_Fiscal, QString(VarPublica::Tamanho_Parametros, u'0'));
        // Shows that step 50 was entered, so its missing issue is due to the failure and not to a
        // skipped step.
        QVERIFY(passos.contains(u"Ficha_Tem_Valor(50)"));
    }
};

// Runs on QCoreApplication, without a display. The moc include below is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_LimLegal)
#include "tst_LimLegal.moc"
