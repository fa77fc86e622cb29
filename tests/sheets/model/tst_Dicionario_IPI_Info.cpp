#include "Consistencia_Dicionario.h"
#include "Ficha_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Config_Fichas.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Config_Fichas;
using Ficha_Teste::Itens;
using Ficha_Teste::Le_Celula;
using Ficha_Teste::Ultima_Coluna;

// The delivered lines of the IPI sheets and of the information folders, read by
// the sheet engine and computed by the formula evaluator.
namespace {

const QStringList Fichas = {"21",  "22",  "27",  "29A", "29B", "35",  "36A", "36B", "36C", "36D", "36E",
                            "37A", "37B", "37C", "37D", "37E", "38",  "38A", "39",  "40",  "46",  "47",
                            "48",  "49",  "50",  "51",  "67A", "67B", "68A", "68B", "69",  "70"};

// The kinds of declaration whose answers change these sheets' lines.
void Declaracao(const QString &perfil)
{
    User_Types_Public::Limpa_Declaracao_Corrente();
    tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    d.In_Declaracao = 1;
    d.In_Situacao_Declaracao = "0";
    d.Da_Periodo_Inicial = "0101";
    d.Da_Periodo_Final = "3112";
    d.In_Forma_Tributacao = "1";
    d.In_Forma_Apuracao = "1";
    d.In_Qualificacao_PJ = "1";
    d.In_Tipo_Entidade_Imunes_Isentas = "00";
    d.In_Refis = "1";
    d.In_Lucro_Exterior = "0";
    d.In_Trimestres_Apuracao_IR_CSLL = "1111";
    d.In_Trimestres_Real = "1111";
    d.In_Trimestres_Periodo = "1111";
    d.In_Periodos_Estimativa = "0000";
    d.In_Meses_Periodo = "111111111111";
    d.In_Meses_Real = "111111111111";
    d.Co_UF_Logradouro = "SP";
    if (perfil == u"financeira")
        d.In_Qualificacao_PJ = "2";
    else if (perfil == u"seguradora")
        d.In_Qualificacao_PJ = "3";
    else if (perfil == u"poupanca") {
        d.In_Forma_Tributacao = "7";
        d.In_Tipo_Entidade_Imunes_Isentas = "12";
    } else if (perfil == u"presumido")
        d.In_Forma_Tributacao = "2";
    else if (perfil == u"especial")
        d.In_Situacao_Declaracao = "1";
}

// Lays out and reads a sheet as the sheet build does.
void Monta(const QString &ficha)
{
    Carrega_Dicionario_Ficha(ficha);
    QVERIFY2(Define_Periodo_Ficha(ficha), qPrintable(ficha));
    Monta_Colunas_Periodo(VarPublica::Tipo_Periodo, ficha);
    Carrega_Linhas_Ficha(1, ficha);
}

int Linha(int item)
{
    return VarPublica::Linha_Por_Item.value(item, -1);
}

// Every cell the user types or a transport fills starts as a number, as a
// loaded sheet holds it; text and date lines stay empty.
void Zera_Celulas_Digitadas(const QString &valor = QStringLiteral("0"))
{
    for (int r = 0; r < VarPublica::Linhas_Ficha.size(); ++r)
        for (int c = 2; c <= Ultima_Coluna(); ++c) {
            const int captacao = Obtem_Captacao_Celula(r, c);
            const int k = Coluna_Valor_Grade(c);
            if ((captacao == 1 || captacao == 4 || captacao == 7)
                && !VarPublica::Linhas_Ficha[r][Col_Linha::Mascara_Valor(k)].startsWith(u'@'))
                VarPublica::Matriz_Valores[r][c] = valor;
        }
}

QString Descricao(const QString &ficha, int item)
{
    QSqlQuery q(Banco::db());
    q.prepare("SELECT No_Descricao FROM DIC_LINHAS WHERE Nu_Ficha = ? AND Nu_item = ?");
    q.addBindValue(ficha);
    q.addBindValue(item);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

}

class tst_Dicionario_IPI_Info : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Ficha_Teste::Carrega_Dicionario();
    }

    void cleanupTestCase()
    {
        Banco::Fecha_Banco_Dados();
        programa.reset();
    }

    void init()
    {
        Declaracao("real");
        Ficha_Teste::Sem_Ficha_Aberta();
    }

    // The engine can build each of these sheets: tables, folders, periods,
    // item order, masks, symbols and the transported-value slots.
    void the_sheets_pass_the_dictionary_check()
    {
        const auto falhas = Consistencia_Dicionario::Das_Fichas(Consistencia_Dicionario::Verifica(Banco::db()), Fichas);
        QVERIFY2(falhas.isEmpty(), qPrintable(Consistencia_Dicionario::Descreve(falhas)));
    }

    // Every item that a rule, a form, a transport or a check of the program
    // names is a line of its sheet.
    void every_referenced_item_is_on_its_sheet()
    {
        QFile arquivo(qEnvironmentVariable("KOVA_DATA_DIR") + "/dicionario/itens_referenciados_19_70.tsv");
        QVERIFY(arquivo.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QStringList faltam;
        for (const QString &linha : linhas.mid(1)) {
            const QStringList campos = linha.split(u'\t');
            QCOMPARE(campos.size(), 3);
            QVERIFY2(Fichas.contains(campos[0]), qPrintable(linha));
            for (int item : Itens(campos[1]))
                if (Descricao(campos[0], item).isEmpty())
                    faltam << QStringLiteral("%1 item %2").arg(campos[0]).arg(item);
        }
        QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(", ")));
    }

    // Once the answers have made some lines not applicable, every total left
    // still computes: no formula or coded rule reads an emptied line or a line
    // computed after it, and no total leaves the range of an amount.
    void every_total_computes_under_each_kind_of_declaration_data()
    {
        QTest::addColumn<QString>("perfil");
        for (const char *perfil : {"real", "financeira", "seguradora", "poupanca", "presumido", "especial"})
            QTest::newRow(perfil) << QString(perfil);
    }
    void every_total_computes_under_each_kind_of_declaration()
    {
        QFETCH(QString, perfil);
        Declaracao(perfil);
        ScriptedResponder respostas;
        for (const QString &ficha : Fichas) {
            Monta(ficha);
            Zera_Celulas_Digitadas(QStringLiteral("1.000,00"));
            Ficha_Teste::Calcula_Formulas(ficha);
            QVERIFY2(respostas.pedidos.isEmpty(), qPrintable(ficha + ": " + respostas.textos().join(" / ")));
            const int r = Ficha_Teste::Linha_Fora_Da_Faixa();
            QVERIFY2(r < 0, qPrintable(ficha + " row " + QString::number(r)));
        }
    }

    // Totals worked out by hand from the typed cells of one sheet.
    void totals_by_hand_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("perfil");
        QTest::addColumn<QStringList>("digitadas");
        QTest::addColumn<QStringList>("esperadas");

        // Assets at the end of the year (column 3), the year before left at zero.
        QTest::newRow("36A asset groups and total")
            << "36A" << "real"
            << QStringList{"01@3=1.000,00", "02@3=2.500,50", "04@3=10.000,00", "05@3=500,00", "08@3=3.000,00",
                           "17@3=4.000,00", "24@3=20.000,00", "34@3=50.000,00", "41@3=12.500,25", "49@3=8.000,00",
                           "55@3=2.000,00", "58@3=1.500,00", "63@3=300,00", "01@2=700,00"}
            << QStringList{"14@3=16.000,50", "23@3=4.000,00", "31@3=20.000,00", "46@3=37.499,75", "57@3=6.000,00",
                           "64@3=1.200,00", "65@3=68.699,75", "66@3=84.700,25", "66@2=700,00"};
        QTest::newRow("37A liabilities matching the 36A case")
            << "37A" << "real"
            << QStringList{"01@3=5.000,00", "02@3=10.000,25", "14@3=20.000,00", "25@3=1.000,00", "26@3=400,00",
                           "30@3=50.000,00", "31@3=5.000,00", "34@3=1.000,00", "42@3=3.100,00"}
            << QStringList{"12@3=15.000,25", "24@3=20.000,00", "29@3=600,00", "45@3=49.100,00",
                           "46@3=35.000,25", "47@3=84.700,25"};
        QTest::newRow("36E keeps the layout of 36A")
            << "36E" << "real" << QStringList{"01@2=100,00", "05@2=30,00", "32@2=1.000,00", "41@2=250,00"}
            << QStringList{"14@2=70,00", "46@2=750,00", "65@2=750,00", "66@2=820,00"};
        QTest::newRow("36B financial institution")
            << "36B" << "financeira"
            << QStringList{"01@3=500,00", "06@3=10.000,00", "07@3=300,00", "23@3=2.000,00", "24@3=100,00",
                           "37@3=800,00", "40@3=200,00"}
            << QStringList{"19@3=10.200,00", "31@3=1.900,00", "41@3=600,00", "52@3=600,00", "53@3=12.700,00"};
        QTest::newRow("36C insurer: coded totals over items from 100 on")
            << "36C" << "seguradora"
            << QStringList{"01@3=1.000,00", "07@3=100,00", "39@3=2.000,00", "72@3=3.000,00", "83@3=4.000,00",
                           "89@3=1.000,00", "92@3=500,00", "99@3=800,00", "100@3=200,00", "101@3=100,00",
                           "102@3=50,00"}
            << QStringList{"38@3=900,00", "71@3=2.000,00", "82@3=3.000,00", "91@3=3.000,00", "98@3=500,00",
                           "103@3=750,00", "104@3=9.250,00", "105@3=10.150,00"};
        QTest::newRow("37C insurer balancing the 36C case")
            << "37C" << "seguradora"
            << QStringList{"01@3=1.000,00", "48@3=2.000,00", "92@3=5.000,00", "93@3=1.000,00", "96@3=300,00",
                           "98@3=200,00", "101@3=100,00", "102@3=2.650,00", "103@3=100,00"}
            << QStringList{"47@3=1.000,00", "91@3=2.000,00", "95@3=4.000,00", "100@3=500,00", "105@3=2.650,00",
                           "106@3=7.150,00", "114@3=10.150,00"};
        QTest::newRow("37C savings and loan association: its own equity")
            << "37C" << "poupanca"
            << QStringList{"01@3=1.000,00", "48@3=2.000,00", "107@3=5.000,00", "111@3=-250,00"}
            << QStringList{"113@3=4.750,00", "114@3=7.750,00"};
        QTest::newRow("36D and its liabilities 37D")
            << "36D" << "real" << QStringList{"01@3=100,00", "02@3=200,00", "12@3=50,00"}
            << QStringList{"11@3=200,00", "15@3=50,00", "16@3=350,00"};
        QTest::newRow("37D balancing 36D")
            << "37D" << "real" << QStringList{"01@3=10,00", "10@3=300,00", "15@3=20,00", "17@3=60,00"}
            << QStringList{"05@3=10,00", "16@3=280,00", "19@3=60,00", "24@3=340,00", "26@3=350,00"};

        // Rates in the first column of a period, amounts in the second.
        QTest::newRow("27 rates of the tax")
            << "27" << "real"
            << QStringList{"01@3=1.000.000,00", "02@2=5,00", "03@2=1,00", "05@2=4,00"}
            << QStringList{"02@3=50.000,00", "03@3=10.000,00", "04@2=6,00", "04@3=60.000,00", "05@3=40.000,00",
                           "06@2=10,00", "06@3=100.000,00"};
        QTest::newRow("27 rounds the amount to cents")
            << "27" << "real" << QStringList{"01@3=123.456,78", "02@2=3,33"}
            << QStringList{"02@3=4.111,11", "06@2=3,33", "06@3=4.111,11"};
        QTest::newRow("27 without a tax base")
            << "27" << "real" << QStringList{"02@2=5,00"} << QStringList{"02@3=0", "06@3=0"};

        QTest::newRow("21 each column its own subtotals")
            << "21" << "real"
            << QStringList{"01@2=100,00", "07@2=10,00", "10@2=5,00", "01@3=50,00", "08@3=1,00", "09@3=20,00",
                           "01@4=10,00", "13@4=2,00", "16@4=3,00"}
            << QStringList{"06@2=100,00", "11@2=15,00", "12@2=115,00", "06@3=50,00", "11@3=21,00", "12@3=71,00",
                           "12@4=10,00", "17@4=5,00", "18@4=15,00"};
        QTest::newRow("22 exits without debit only in the second column")
            << "22" << "real" << QStringList{"01@2=80,00", "02@3=40,00", "07@3=25,00", "01@4=8,00", "13@4=1,50"}
            << QStringList{"12@2=80,00", "11@3=25,00", "12@3=65,00", "12@4=8,00", "18@4=1,50", "19@4=9,50"};
        QTest::newRow("35 result of a company abroad")
            << "35" << "real"
            << QStringList{"01@2=1.000,00", "02@2=100,00", "04@2=300,00", "06@2=150,00", "07@2=50,00",
                           "09@2=-20,00", "10@2=80,00"}
            << QStringList{"03@2=900,00", "05@2=600,00", "08@2=500,00", "11@2=400,00"};
        QTest::newRow("38 accumulated profits from a loss carried")
            << "38" << "real" << QStringList{"01@2=-5.000,00", "05@2=12.000,00", "10@2=350,00"}
            << QStringList{"09@2=7.000,00", "14@2=6.650,00"};
        QTest::newRow("38A takes the loss with its sign")
            << "38A" << "real" << QStringList{"01@2=10.000,00", "08@2=-4.000,00", "11@2=1.000,00"}
            << QStringList{"09@2=6.000,00", "14@2=5.000,00"};
        QTest::newRow("39 sources and uses")
            << "39" << "real" << QStringList{"01@2=500,00", "02@2=100,00", "09@2=250,00"}
            << QStringList{"07@2=600,00", "14@2=250,00"};
        QTest::newRow("68A instalment of March")
            << "68A" << "real" << QStringList{"01@4=80.000,00", "02@4=20.000,00", "06@4=1,20"}
            << QStringList{"05@4=100.000,00", "07@4=1.200,00", "07@5=0"};
    }
    void totals_by_hand()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, perfil);
        QFETCH(QStringList, digitadas);
        QFETCH(QStringList, esperadas);
        Declaracao(perfil);
        ScriptedResponder respostas;
        Monta(ficha);
        Zera_Celulas_Digitadas();
        for (const QString &texto : digitadas) {
            const auto c = Le_Celula(texto);
            // Typed, or computed or transported and typed over.
            const int captacao = Linha(c.item) >= 0 ? Obtem_Captacao_Celula(Linha(c.item), c.coluna) : 0;
            QVERIFY2(captacao == 1 || captacao == 3 || captacao == 4, qPrintable(texto));
            VarPublica::Matriz_Valores[Linha(c.item)][c.coluna] = c.valor;
        }
        Ficha_Teste::Calcula_Formulas(ficha);
        QVERIFY2(respostas.pedidos.isEmpty(), qPrintable(respostas.textos().join(" / ")));
        for (const QString &texto : esperadas) {
            const auto c = Le_Celula(texto);
            QVERIFY2(Linha(c.item) >= 0, qPrintable(texto));
            const QString obtido = VarPublica::Matriz_Valores[Linha(c.item)][c.coluna];
            QVERIFY2(Ficha_Teste::Mostra_Valor(obtido, c.valor), qPrintable(texto + " got \"" + obtido + "\""));
        }
    }

    // The grid rows at which the form of sheet 27 checks its rates are the
    // rate lines that the verification reads by item.
    void sheet_27_keeps_its_rates_on_the_rows_of_its_form()
    {
        Monta("27");
        QCOMPARE(VarPublica::Linhas_Ficha.size(), 8);       // the printout's lines 0 to 7
        QCOMPARE((QList<int>{Linha(2), Linha(3), Linha(5)}), (QList<int>{3, 4, 6}));
        for (int r : {3, 4, 6})
            QCOMPARE(Obtem_Captacao_Celula(r, 2), 1);
        // The tax base is typed in the amount column only, and the cursor starts on it.
        QCOMPARE(Linha(1), 1);
        QCOMPARE(Obtem_Captacao_Celula(1, 2), 5);
        QCOMPARE(Obtem_Captacao_Celula(1, 3), 1);
        const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
        QCOMPARE(d.Nu_Pri_Col_Captacaocol1, short(3));
        QCOMPARE(d.Nu_Pri_Lin_Foco_col2, short(Linha(1)));
    }

    // Without the rural lines (a company other than "in general"), the form
    // of sheet 70 sends the cursor seven rows below the first focus line, and
    // its option group aims at the row six below the first useful one: both
    // are the first line that company types.
    void sheet_70_without_the_rural_lines_starts_at_item_4()
    {
        Declaracao("financeira");
        Monta("70");
        const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
        const int primeira = Linhas_Lista(Lista::Digitadas, 1).first();
        QCOMPARE(primeira, Linha(4));
        QCOMPARE(d.Nu_Pri_Lin_Foco_col1 + 7, primeira);
        QCOMPARE(d.Nu_Pri_Lin_Util_col1 + 6, primeira);

        Declaracao("real");
        Monta("70");
        QCOMPARE(Linhas_Lista(Lista::Digitadas, 1).first(), Linha(1));
    }

    // 67A and 67B keep their amount lines in the grid and their answers after
    // them; the forms go back to the last amount line.
    void sheets_67_keep_the_answers_after_the_amounts_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("valores");
        QTest::addColumn<QList<int>>("respostas");
        QTest::newRow("67A") << "67A" << 14 << QList<int>{15, 16, 17, 18};
        QTest::newRow("67B") << "67B" << 12 << QList<int>{13, 14, 15};
    }
    void sheets_67_keep_the_answers_after_the_amounts()
    {
        QFETCH(QString, ficha);
        QFETCH(int, valores);
        QFETCH(QList<int>, respostas);
        Monta(ficha);
        QCOMPARE(VarPublica::Linhas_Ficha.size(), valores);
        for (int item = 1; item <= valores; ++item)
            QCOMPARE(Linha(item), item - 1);
        const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
        QCOMPARE(ficha == u"67A" ? d.Nu_Ult_Lin_Util_col1 : d.Nu_Ult_Lin_Util_col2, short(valores - 1));
        QCOMPARE(d.Nu_Max_Linhas, short(valores + respostas.size()));
        for (int item : respostas)
            QVERIFY2(!Descricao(ficha, item).isEmpty(), qPrintable(QString::number(item)));
    }

    // The check of sheet 07 compares its interest paid or credited to a
    // related person abroad with lines 24 to 27 of 29A: a company that pays
    // 1.000,00 of such interest and types each part of it into the 29A line
    // that names it finds those four lines adding up to what 07 carries.
    void related_interest_of_29A_adds_up_to_the_line_of_sheet_07_data()
    {
        QTest::addColumn<QString>("perfil");
        QTest::addColumn<QString>("ficha07");
        QTest::addColumn<int>("item07");
        QTest::newRow("07A") << "real" << "07A" << 45;
        QTest::newRow("07B") << "financeira" << "07B" << 57;
        QTest::newRow("07C") << "seguradora" << "07C" << 28;
    }

    void related_interest_of_29A_adds_up_to_the_line_of_sheet_07()
    {
        QFETCH(QString, perfil);
        QFETCH(QString, ficha07);
        QFETCH(int, item07);
        Declaracao(perfil);
        const QString juros = QStringLiteral("Juros Pagos ou Creditados a Pessoa Vinculada no Exterior");
        QCOMPARE(Descricao(ficha07, item07), "(-) " + juros);

        Monta("29A");
        const QStringList partes{"400", "300", "200", "100"};
        QList<int> itensDasPartes;
        for (int r = 0; r < VarPublica::Linhas_Ficha.size(); ++r) {
            const auto &linha = VarPublica::Linhas_Ficha[r];
            if (!linha[Col_Linha::Descricao].startsWith(juros + " - "))
                continue;
            QCOMPARE(linha[Col_Linha::Captacao(1)].toInt(), 1);
            VarPublica::Matriz_Valores[r][2] = partes.value(int(itensDasPartes.size()), QStringLiteral("999"));
            itensDasPartes << linha[Col_Linha::Item].toInt();
        }
        QCOMPARE(itensDasPartes, (QList<int>{24, 25, 26, 27}));
        Valor soma;
        for (int item = 24; item <= 27; ++item)
            soma += Valor::leLeniente(VarPublica::Matriz_Valores[Linha(item)][2]);
        QCOMPARE(soma, Valor::leRegional(QStringLiteral("1.000,00")));
    }

    // Sheet 38 holds amounts down to row 17 and its two text lines below, in
    // the rows that its grid draws apart.
    void sheet_38_holds_its_texts_below_row_17()
    {
        Monta("38");
        for (int item = 1; item <= 16; ++item)
            QVERIFY(Linha(item) <= 17);
        QCOMPARE((QList<int>{Linha(17), Linha(18)}), (QList<int>{20, 21}));
        QCOMPARE(VarPublica::Linhas_Ficha[19][Col_Linha::Item], QString("0"));
        QCOMPARE(VarPublica::Linhas_Ficha[Linha(17)][Col_Linha::Mascara_Valor(1)], QString(30, u'@'));
        QCOMPARE(VarPublica::Linhas_Ficha[Linha(18)][Col_Linha::Mascara_Valor(1)], QString("@@/@@/@@@@"));
    }

    // "Repetir Valores" copies a sheet into its criteria sheet item by item:
    // every item copied means the same in both. The loss of 38A is the one
    // told with its sign (the verification compares it, sign included, with
    // the result of sheet 07), where 38 subtracts a positive loss.
    void copied_items_mean_the_same_in_both_sheets_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<int>("ultimo");
        QTest::addColumn<QList<int>>("excluidos");
        QTest::addColumn<QList<int>>("comSinal");
        QTest::newRow("36A to 36E") << "36A" << "36E" << 63
                                    << QList<int>{14, 23, 31, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57}
                                    << QList<int>{};
        QTest::newRow("37A to 37E") << "37A" << "37E" << 44 << QList<int>{12, 24, 29, 37, 38, 39, 40}
                                    << QList<int>{};
        QTest::newRow("38 to 38A") << "38" << "38A" << 13 << QList<int>{9} << QList<int>{8};
    }
    void copied_items_mean_the_same_in_both_sheets()
    {
        QFETCH(QString, origem);
        QFETCH(QString, destino);
        QFETCH(int, ultimo);
        QFETCH(QList<int>, excluidos);
        QFETCH(QList<int>, comSinal);
        for (int item = 1; item <= ultimo; ++item) {
            if (excluidos.contains(item))
                continue;
            const QString descricao = Descricao(origem, item);
            QVERIFY2(!descricao.isEmpty(), qPrintable(QString::number(item)));
            if (comSinal.contains(item))
                QCOMPARE(Descricao(destino, item), descricao.mid(4) + " (com sinal negativo)");
            else
                QCOMPARE(Descricao(destino, item), descricao);
        }
    }
};

QTEST_GUILESS_MAIN(tst_Dicionario_IPI_Info)
#include "tst_Dicionario_IPI_Info.moc"
