/*
 * Builds sheets in memory, applies the line rules of Config_Fichas to them and checks the capture
 * code, lists, formulas, value types and masks that the lines end up with. Most tests fill the
 * current declaration, build a sheet through Monta, run one rule or code change, and read the
 * result back through the small helpers at the top. Sheet, declaration and rule marker are global
 * and outlive a test, so init restores the declaration and Monta clears the marker. The last test
 * builds its sheet from stored monthly rows instead and compares the global state before and after
 * a read-only query.
 */
#include "Ficha_Teste.h"
#include "Montagem_Teste.h"
#include "TestSupport.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Config_Fichas.h"

#include <QTest>

using Config_Fichas::Col_Linha::Captacao;
using Config_Fichas::Col_Linha::Total;
using Config_Fichas::Col_Linha::Transporte;
using Config_Fichas::Col_Linha::Tipo_Valor;
using Ficha_Teste::Celula;
using Ficha_Teste::Digita;

namespace {

// Items are numbered as on the sheet, rows as in memory, so the item is translated first. The
// result refers to the global table itself: it shows what a rule has just changed and should not
// be kept across another build.
const std::array<QString, 31> &Linha(int item)
{
    return VarPublica::Linhas_Ficha[Ficha_Teste::Linha(item)];
}

QString Codigo(int item, int k = 1)
{
    return Linha(item)[Captacao(k)];
}

// The lists of value column k that hold an item's row: D typed, B blocked, E
// editable computed, T total, P transported, F formula.
QString Listas(int item, int k = 1)
{
    using Config_Fichas::Lista;
    // The lists hold row indexes, not item numbers.
    const int r = Ficha_Teste::Linha(item);
    QString letras;
    // The order of this table fixes the order of the letters, so expected strings must follow D,
    // B, E, T, P, F. A row that is blocked, total and formula always reads "BTF".
    const std::pair<Lista, QChar> listas[] = {{Lista::Digitadas, u'D'}, {Lista::Bloqueadas, u'B'},
                                              {Lista::Calculadas_Editaveis, u'E'}, {Lista::Total, u'T'},
                                              {Lista::Transporte, u'P'}, {Lista::Formula, u'F'}};
    for (const auto &[lista, letra] : listas)
        if (Config_Fichas::Linhas_Lista(lista, k).contains(r))
            letras += letra;
    return letras;
}

// Requires strictly ascending lists in value column 1. Sorting alone would accept a repeated row
// such as 3, 5, 5, which the search for equal neighbours rejects; an empty list passes.
bool Listas_Ordenadas()
{
    using Config_Fichas::Lista;
    for (int l = 0; l < 6; ++l) {
        // The cast relies on the six enumerators of Lista having the values 0 to 5.
        const QList<int> &lista = Config_Fichas::Linhas_Lista(static_cast<Lista>(l), 1);
        if (!std::is_sorted(lista.begin(), lista.end()) || std::adjacent_find(lista.begin(), lista.end()) != lista.end())
            return false;
    }
    return true;
}

// Every index list of the sheet in memory, value column after value column.
QList<QList<int>> Todas_Listas()
{
    // The lists are copied, so the result is a snapshot that later rules cannot change. It has 3 x
    // 6 = 18 entries, with list l of value column k at position (k - 1) * 6 + l.
    QList<QList<int>> listas;
    for (int k = 1; k <= 3; ++k)
        for (int l = 0; l < 6; ++l)
            listas << Config_Fichas::Linhas_Lista(static_cast<Config_Fichas::Lista>(l), k);
    return listas;
}

bool Monta(const QString &ficha)
{
    // No test here passes column 99 to a rule, so the first rule after a build runs even when the
    // previous test ended on the same column.
    VarPublica::Ultima_Coluna_Regras = 99;
    return Ficha_Teste::Monta(ficha);
}

}

// Qt Test calls initTestCase once and init before every test and data row; a slot ending in _data
// supplies the rows of the slot it is named after. The temporary folder is deleted together with
// this object.
class tst_Config_Fichas_Regras : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;

private slots:
    void initTestCase()
    {
        // If this check fails, Qt Test runs none of the other tests, and the text left in erro is
        // the reported reason.
        QString erro;
        QVERIFY2(Montagem_Teste::Abre(pasta.path(), &erro), qPrintable(erro));
    }

    void init()
    {
        // Rows overwrite single fields of the global declaration; starting again from the standard
        // one keeps a row from depending on those before it.
        Ficha_Teste::Declaracao_Padrao();
    }

    // Sheet 13 carries one line of each capture code: items 1 to 7 hold the
    // codes 1, 2, 3, 4, 6, 5 and 7.
    void a_new_capture_code_moves_the_line_to_its_lists_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("nova");
        QTest::addColumn<QString>("listas");
        // Indexed by the new code, with position 0 unused: the lists expected depend on where the
        // line goes, not on where it came from. Going from 1 to 3 or from 4 to 3 both expect "EF".
        const QString porCodigo[] = {"", "D", "BTF", "EF", "EP"};
        // Pairs of item and present code. Items 1 to 4 skip their own code and give three rows
        // each, while item 5 holds code 6 and gives four, 16 in all.
        const std::pair<int, int> itensCodigos[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}};
        for (const auto &[item, antiga] : itensCodigos)
            for (int nova = 1; nova <= 4; ++nova)
                if (nova != antiga)
                    QTest::addRow("%d to %d", antiga, nova) << item << nova << porCodigo[nova];
        // The lines that start with codes 5 and 7 take the new code and symbol like the others,
        // but must stay in the lists they were in.
        QTest::newRow("fixed line keeps its lists") << 6 << 1 << "B";
        QTest::newRow("fixed transported line keeps its lists") << 7 << 3 << "BP";
    }

    void a_new_capture_code_moves_the_line_to_its_lists()
    {
        QFETCH(int, item);
        QFETCH(int, nova);
        QFETCH(QString, listas);
        ScriptedResponder respostas;
        QVERIFY(Monta("13"));
        // Emptied first, so that the "0" checked below can only come from the change of code.
        Celula(item, 3).clear();
        // Codes 2 and 3 are given a total formula and code 4 a transport reference; code 1 gets
        // neither.
        Config_Fichas::Altera_Captacao_Linha(nova, item, 3, nova == 2 || nova == 3 ? "01" : "",
                                             nova == 4 ? "F04A  I01C1" : "", 1, 1, 1);
        QCOMPARE(Listas(item), listas);
        QCOMPARE(Codigo(item), QString::number(nova));
        // Membership alone would not show a row inserted at the wrong place or twice.
        QVERIFY(Listas_Ordenadas());
        // The symbol of the code, shown in the row; the empty cell gets a value.
        const QString simbolos[] = {"", " ", "=", "C", "T"};
        // The symbol is kept both in the line's record and in grid column 1, and the two must
        // agree. For code 1 it is a space, not an empty text.
        QCOMPARE(Linha(item)[Config_Fichas::Col_Linha::Simbolo], simbolos[nova]);
        QCOMPARE(Celula(item, 1), simbolos[nova]);
        QCOMPARE(Celula(item, 3), QString("0"));
        QVERIFY(respostas.pedidos.isEmpty());
    }

    void a_change_the_lists_do_not_provide_for_is_reported()
    {
        ScriptedResponder respostas;
        QVERIFY(Monta("13"));
        Config_Fichas::Altera_Captacao_Linha(5, 1, 2, "", "", 1, 1, 1);
        QCOMPARE(respostas.textos(), QStringList{"Habilita Tipo  5"});
        // The code is stored although the change is reported, while the lists stay as they were:
        // the line says 5 and is still listed as typed.
        QCOMPARE(Codigo(1), QString("5"));
        QCOMPARE(Listas(1), QString("D"));
    }

    // With the declaration changed in between, only the reset lets the rule
    // see it; without the flag it also recomputes the column.
    void a_rule_runs_once_per_column_until_reset()
    {
        ScriptedResponder respostas;
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        d.In_Forma_Tributacao = "9";
        d.In_Trimestres_Apuracao_IR_CSLL = "1411";
        QVERIFY(Monta("04A"));
        Digita(1, 2, "1,00");
        Digita(2, 2, "2,00");
        // The last argument is left out, so the column is computed as well: 1,00 and 2,00 typed in
        // items 1 and 2 give 3,00 in item 3.
        Config_Fichas::Aplica_Regras_Ficha_04A("04A", 1, 2);
        QCOMPARE(Codigo(47), QString("1"));
        QCOMPARE(Celula(3, 2), QString("3,00"));

        d.In_Forma_Tributacao = "1";
        Config_Fichas::Aplica_Regras_Ficha_04A("04A", 1, 2);
        QCOMPARE(Codigo(47), QString("1"));
        VarPublica::Ultima_Coluna_Regras = 99;
        Config_Fichas::Aplica_Regras_Ficha_04A("04A", 1, 2, true);
        QCOMPARE(Codigo(47), QString("6"));
        QVERIFY(respostas.pedidos.isEmpty());
    }

    void rule_04A_data()
    {
        QTest::addColumn<QString>("tributacao");
        QTest::addColumn<QString>("apuracao");
        QTest::addColumn<QString>("rural");
        QTest::addColumn<int>("trimestre");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("linha47");
        QTest::addColumn<QString>("linha64");
        // Quarters coded "1411": a quarter of real profit next to one coded 4.
        QTest::newRow("form 9, quarter 1 next to a 4") << "9" << "2" << "0" << 1 << 2 << "1" << "6";
        QTest::newRow("form 9, quarter 2 coded 4") << "9" << "2" << "0" << 2 << 4 << "6" << "6";
        QTest::newRow("form 9, quarter 3 after a 4") << "9" << "2" << "0" << 3 << 6 << "1" << "6";
        QTest::newRow("form 9, quarter 4 after 4 and 1") << "9" << "2" << "0" << 4 << 8 << "1" << "6";
        QTest::newRow("form 4 annual, rural, value column 1") << "4" << "1" << "1" << 4 << 2 << "1" << "1";
        QTest::newRow("form 4 annual, rural, value column 2") << "4" << "1" << "1" << 4 << 3 << "1" << "1";
        QTest::newRow("form 1") << "1" << "1" << "1" << 4 << 2 << "6" << "6";
    }

    void rule_04A()
    {
        QFETCH(QString, tributacao);
        QFETCH(QString, apuracao);
        QFETCH(QString, rural);
        QFETCH(int, trimestre);
        QFETCH(int, coluna);
        QFETCH(QString, linha47);
        QFETCH(QString, linha64);
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        d.In_Forma_Tributacao = tributacao;
        d.In_Forma_Apuracao = apuracao;
        d.In_AtivRural = rural;
        d.In_Trimestres_Apuracao_IR_CSLL = "1411";
        QVERIFY(Monta("04A"));
        // Even grid columns belong to value column 1 and odd ones to value column 2: column 8
        // gives 1, column 3 gives 2.
        const int k = coluna % 2 == 0 ? 1 : 2;
        Config_Fichas::Aplica_Regras_Ficha("04A", trimestre, coluna, true);
        QCOMPARE(Codigo(47, k), linha47);
        QCOMPARE(Codigo(64, k), linha64);
        if (linha47 == u"1")
            QCOMPARE(Linha(47)[Tipo_Valor(k)], QString(k == 1 ? "4" : "1"));
    }

    void rule_11_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("linha7");
        QTest::addColumn<QString>("formula7");
        QTest::addColumn<QString>("linha12");
        QTest::newRow("gross revenue") << 3 << "0" << "0" << "6" << "" << "6";
        QTest::newRow("balance, first month") << 1 << "1" << "0" << "6" << "" << "1";
        QTest::newRow("balance, later month") << 3 << "1" << "0" << "3" << "#F11   I07" << "1";
        QTest::newRow("balance, later month, special situation") << 3 << "1" << "1" << "1" << "" << "1";
    }

    void rule_11()
    {
        QFETCH(int, mes);
        QFETCH(QString, base);
        QFETCH(QString, situacao);
        QFETCH(QString, linha7);
        QFETCH(QString, formula7);
        QFETCH(QString, linha12);
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = situacao;
        QVERIFY(Monta("11"));
        VarPublica::Forma_Calculo_Mes[mes] = base;
        // Month m is in grid column m + 1, so month 3 is tested in column 4.
        Config_Fichas::Aplica_Regras_Ficha("11", mes, mes + 1, true);
        QCOMPARE(Codigo(7), linha7);
        QCOMPARE(Linha(7)[Total(1)], formula7);
        QCOMPARE(Codigo(12), linha12);
    }

    void rule_12A_data()
    {
        QTest::addColumn<QString>("apuracao");
        QTest::addColumn<QString>("trimestres");
        QTest::addColumn<QString>("linha19");
        QTest::newRow("annual") << "1" << "3333" << "1";
        QTest::newRow("quarter of real profit") << "2" << "1222" << "1";
        QTest::newRow("quarterly, another code") << "2" << "2222" << "6";
        QTest::newRow("other assessment, code 3: unchanged") << "3" << "3333" << "6";
    }

    // Line 19 starts not applicable, so that an unchanged line shows.
    void rule_12A()
    {
        QFETCH(QString, apuracao);
        QFETCH(QString, trimestres);
        QFETCH(QString, linha19);
        QVERIFY(Monta("12A"));
        Config_Fichas::Desabilita_Linha(19, 2, 1);
        User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao = apuracao;
        User_Types_Public::Declaracao_Corrente.In_Trimestres_Apuracao_IR_CSLL = trimestres;
        Config_Fichas::Aplica_Regras_Ficha("12A", 1, 2, true);
        QCOMPARE(Codigo(19), linha19);
    }

    void rule_18A_data()
    {
        QTest::addColumn<QString>("presumido");
        QTest::addColumn<QString>("arbitrado");
        QTest::addColumn<QString>("refis");
        // The codes are listed in the order in which the test collects them, so both places must
        // change together.
        QTest::addColumn<QStringList>("codigos");     // items 21, 22, 23, 27, 28
        QTest::newRow("presumed and arbitrated") << "1000" << "1000" << "1" << QStringList{"6", "6", "6", "6", "6"};
        QTest::newRow("neither, Refis") << "0000" << "0000" << "1" << QStringList{"4", "4", "2", "1", "1"};
        QTest::newRow("arbitrated only") << "0000" << "1000" << "0" << QStringList{"4", "4", "2", "6", "6"};
    }

    void rule_18A()
    {
        QFETCH(QString, presumido);
        QFETCH(QString, arbitrado);
        QFETCH(QString, refis);
        QFETCH(QStringList, codigos);
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        d.In_Refis = refis;
        QVERIFY(Monta("18A"));
        Config_Fichas::Desabilita_Linha(27, 2, 1);
        Config_Fichas::Desabilita_Linha(28, 2, 1);
        d.In_Trimestres_Presumido = presumido;
        d.In_Trimestres_Arbitramento = arbitrado;
        Config_Fichas::Aplica_Regras_Ficha("18A", 1, 2, true);
        QStringList obtidos;
        for (int item : {21, 22, 23, 27, 28})
            obtidos << Codigo(item);
        QCOMPARE(obtidos, codigos);
        if (codigos.first() == u"4") {
            QCOMPARE(Linha(21)[Transporte(1)], QString("#F18A  I21"));
            QCOMPARE(Linha(22)[Transporte(1)], QString("#F18A  I22"));
            QCOMPARE(Linha(23)[Total(1)], QString("21-22"));
        }
    }

    void rule_68A_data()
    {
        QTest::addColumn<QString>("tributacao");
        QTest::addColumn<QString>("trimestres");
        QTest::addColumn<QString>("linha9");
        QTest::addColumn<QString>("tipo9");
        QTest::addColumn<QString>("linha10");
        QTest::newRow("form 1: as the dictionary has them") << "1" << "2222" << "1" << "1" << "2";
        QTest::newRow("form 9, quarter coded 2") << "9" << "2222" << "1" << "3" << "1";
        QTest::newRow("form 9, quarter coded 3") << "9" << "3333" << "6" << "0" << "6";
    }

    void rule_68A()
    {
        QFETCH(QString, tributacao);
        QFETCH(QString, trimestres);
        QFETCH(QString, linha9);
        QFETCH(QString, tipo9);
        QFETCH(QString, linha10);
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        d.In_Forma_Tributacao = tributacao;
        d.In_Trimestres_Apuracao_IR_CSLL = trimestres;
        QVERIFY(Monta("68A"));
        Config_Fichas::Aplica_Regras_Ficha("68A", 5, 6, true);
        QCOMPARE(Codigo(9), linha9);
        QCOMPARE(Linha(9)[Tipo_Valor(1)], tipo9);
        QCOMPARE(Codigo(10), linha10);
    }

    // The masks of a sheet's lines in each grid column are those the rules of
    // the column's month give them: line 7 of 11 is not applicable in January
    // (gross revenue) and an amount in February (balance). Looking leaves the
    // sheet as built, with its lines as January has them, not December (on
    // balance too): its lines, lists, cells, and the column its rules last
    // ran for.
    void each_column_has_the_masks_its_rules_give()
    {
        ScriptedResponder respostas;
        const QString tabela = VarPublica::Tabela_Ficha[11];
        QVERIFY(Ficha_Teste::Esvazia({tabela}));
        // Each month gets a different amount, 1000 for January up to 12000 for December, so cells
        // taken from another month would show in the comparison.
        for (int mes = 1; mes <= 12; ++mes)
            QVERIFY(Ficha_Teste::Grava_Linha(tabela, {"In_Mes", mes, "In_Coluna", 1, "In_Forma_Calc",
                                                      mes == 2 || mes == 12 ? "1" : "0", "Linha_01", 1000.0 * mes}));
        QVERIFY(Config_Fichas::Monta_Ficha_Oculta("11", 2));
        // These are copies taken before the query; references would follow any change and the
        // comparisons below would prove nothing.
        const auto linhas = VarPublica::Linhas_Ficha;
        const QList<QList<int>> listas = Todas_Listas();
        const auto matriz = VarPublica::Matriz_Valores;
        const short ultimaColuna = VarPublica::Ultima_Coluna_Regras;

        const QList<QStringList> mascaras = Config_Fichas::Mascaras_Valor_Colunas();
        const int r = Ficha_Teste::Linha(7);
        QCOMPARE(mascaras.size(), linhas.size());
        // Masks are indexed by row and then by grid column, so 2 is January and 3 is February.
        QCOMPARE(mascaras[r][2], QString("0"));
        QCOMPARE(mascaras[r][3], VarPublica::Tabela_Mascaras[1]);
        const int base = Ficha_Teste::Linha(1);
        QCOMPARE(mascaras[base][2], linhas[base][Config_Fichas::Col_Linha::Mascara_Valor(1)]);

        QVERIFY(VarPublica::Linhas_Ficha == linhas);
        QCOMPARE(Todas_Listas(), listas);
        QCOMPARE(VarPublica::Matriz_Valores, matriz);
        QCOMPARE(VarPublica::Ultima_Coluna_Regras, ultimaColuna);
        QVERIFY2(respostas.pedidos.isEmpty(), qPrintable(respostas.textos().join(u" / ")));
    }
};

// Runs without a graphical application, so no display is needed. The moc file is included because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_Config_Fichas_Regras)
#include "tst_Config_Fichas_Regras.moc"
