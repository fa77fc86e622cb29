#include "Consistencia_Dicionario.h"
#include "Ficha_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Config_Fichas.h"
#include "sheets/model/Leiaute_Entrega.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

using namespace Config_Fichas;
using Ficha_Teste::Itens;
using Ficha_Teste::Le_Celula;
using Ficha_Teste::Ultima_Coluna;

// The delivered lines of the IRPJ and CSLL folders (sheets 04 to 18), read by
// the sheet engine and computed by the formula evaluator.
namespace {

const QStringList Fichas = {"04A", "04AR", "04B", "04C", "05A", "05AR", "05B", "05C", "06A", "06AR", "06B", "06C",
                            "07A", "07AR", "07B", "07C", "08",  "09A",  "09AR", "09B", "09C", "10",  "11",  "12A",
                            "12B", "13",   "14A", "14B", "15",  "16",   "17",   "17R", "18A", "18B"};

// Declaration 1 of a kind whose answers change these sheets' lines. Every
// quarter and month is marked, so any mask a sheet takes lays out its periods.
void Declaracao(const QString &perfil)
{
    Ficha_Teste::Declaracao_Padrao();
    tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    d.In_Forma_Apuracao = "1";
    d.In_PJ_Sujeita_Aliquota_CSLL_15 = "2";
    d.In_Trimestres_Presumido = "1111";
    d.In_Trimestres_Arbitramento = "1111";
    d.In_Meses_Presumido = "111111111111";
    if (perfil == u"trimestral")
        d.In_Forma_Apuracao = "2";
    else if (perfil == u"rural")
        d.In_AtivRural = "1";
    else if (perfil == u"financeira")
        d.In_Qualificacao_PJ = "2";
    else if (perfil == u"seguradora")
        d.In_Qualificacao_PJ = "3";
    else if (perfil == u"presumido")
        d.In_Forma_Tributacao = "2";
    else if (perfil == u"refis") {
        d.In_Forma_Tributacao = "2";
        d.In_Refis = "1";
        d.In_Lucro_Exterior = "1";
    } else if (perfil == u"imune") {
        d.In_Forma_Tributacao = "7";
        d.In_Tipo_Entidade_Imunes_Isentas = "06";
    } else if (perfil == u"especial")
        d.In_Situacao_Declaracao = "1";
}

int Captacao(int item, int colunaValor)
{
    const int r = Ficha_Teste::Linha(item);
    return r < 0 ? -1 : VarPublica::Linhas_Ficha[r][Col_Linha::Captacao(colunaValor)].toInt();
}

// The cells as a loaded sheet holds them: every cell that keeps a value holds
// the stored 0 (a total too), and every cell the user types or a transport
// fills starts as the given number.
void Preenche_Digitadas(const QString &valor)
{
    for (int r = 0; r < VarPublica::Linhas_Ficha.size(); ++r)
        for (int c = 2; c <= Ultima_Coluna(); ++c) {
            const int captacao = Obtem_Captacao_Celula(r, c);
            if (captacao == 1 || captacao == 4 || captacao == 7)
                VarPublica::Matriz_Valores[r][c] = valor;
            else if (captacao == 2 || captacao == 3)
                VarPublica::Matriz_Valores[r][c] = QStringLiteral("0");
        }
}

// The rules that read the other value column of the period see it as the
// previous pass left it, so the sheet is computed twice, as two edits in a row
// would.
void Calcula(const QString &ficha)
{
    Ficha_Teste::Calcula_Formulas(ficha, 2);
}

double Valor_Consulta(const QString &sql)
{
    QSqlQuery q(Banco::db());
    return q.exec(sql) && q.next() ? q.value(0).toDouble() : -1;
}

QList<int> Faixa(int primeiro, int ultimo, int passo = 1)
{
    QList<int> itens;
    for (int i = primeiro; i <= ultimo; i += passo)
        itens << i;
    return itens;
}

// Every value of a declaration field that the option rules tell apart, one
// after the other: each call of faz sees the next combination.
struct Dimensao
{
    QString tpDeclaracao::*campo;
    QStringList valores;
};

void Combina(const QList<Dimensao> &dimensoes, const std::function<void()> &faz, int i = 0)
{
    if (i == dimensoes.size()) {
        faz();
        return;
    }
    for (const QString &v : dimensoes[i].valores) {
        User_Types_Public::Declaracao_Corrente.*(dimensoes[i].campo) = v;
        Combina(dimensoes, faz, i + 1);
    }
}

// Every text of n characters over the characters given.
QStringList Mascaras(const QString &caracteres, int n)
{
    QStringList r{QString()};
    for (int i = 0; i < n; ++i) {
        QStringList proximas;
        for (const QString &m : std::as_const(r))
            for (QChar c : caracteres)
                proximas << m + c;
        r = proximas;
    }
    return r;
}

}

Q_DECLARE_METATYPE(QList<Dimensao>)

class tst_Dicionario_IRPJ_CSLL : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QString erro;
        QVERIFY2(Ficha_Teste::Abre_Banco(pasta.path(), QString(), &erro), qPrintable(erro));
        // The stored rows that the coded rules of sheets 08 and 14B read: sheets 07 and 13.
        for (int trimestre = 1; trimestre <= 4; ++trimestre) {
            for (int coluna = 1; coluna <= 2; ++coluna)
                QVERIFY(Ficha_Teste::Grava_Linha("PJ_DEMONSTRACAO_RESULTADO_CRITERIOS",
                                                 {"In_Trimestre", trimestre, "In_Coluna", coluna}));
            QVERIFY(Ficha_Teste::Grava_Linha("PJ_RECEITAS_INCENTIVADAS", {"In_Trimestre", trimestre, "In_Coluna", 1}));
        }
    }

    void cleanupTestCase() { Banco::Fecha_Banco_Dados(); }

    void init()
    {
        Declaracao("real");
        Ficha_Teste::Sem_Ficha_Aberta();
    }

    // The engine can build each of these sheets: tables, folders, periods, item
    // order, masks, symbols, formulas, coded rules, references and slots.
    void the_sheets_pass_the_dictionary_check()
    {
        const auto falhas = Consistencia_Dicionario::Das_Fichas(Consistencia_Dicionario::Verifica(Banco::db()), Fichas);
        QVERIFY2(falhas.isEmpty(), qPrintable(Consistencia_Dicionario::Descreve(falhas)));
    }

    // The column totals compute the lines in running order, once per pass: a
    // total that read a line computed after it would show the value of the
    // previous pass.
    void every_formula_reads_lines_above_it()
    {
        QStringList erradas;
        for (const QString &ficha : Fichas) {
            QVERIFY(Ficha_Teste::Monta(ficha));
            for (int r = 0; r < VarPublica::Linhas_Ficha.size(); ++r)
                for (int k = 1; k <= VarPublica::Valores_Por_Periodo; ++k) {
                    const QString formula = VarPublica::Linhas_Ficha[r][Col_Linha::Total(k)];
                    if (formula.startsWith(u'#'))
                        continue;
                    const QString itens = formula.section(u'%', 0, 0);
                    for (qsizetype i = 0; i + 1 < itens.size(); i += 3)
                        if (Ficha_Teste::Linha(itens.mid(i, 2).toInt()) >= r)
                            erradas << QStringLiteral("%1 row %2: %3").arg(ficha).arg(r).arg(formula);
                }
        }
        QVERIFY2(erradas.isEmpty(), qPrintable(erradas.join(", ")));
    }

    // Every item that a rule, a transport or a check of the program names is a
    // line of its sheet.
    void every_referenced_item_is_on_its_sheet()
    {
        QFile arquivo(qEnvironmentVariable("KOVA_DATA_DIR") + "/dicionario/itens_referenciados_04_18.tsv");
        QVERIFY(arquivo.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QStringList faltam;
        for (const QString &linha : linhas.mid(1)) {
            const QStringList campos = linha.split(u'\t');
            QCOMPARE(campos.size(), 3);
            QVERIFY2(Fichas.contains(campos[0]), qPrintable(linha));
            QSqlQuery q(Banco::db());
            q.prepare("SELECT 1 FROM DIC_LINHAS WHERE Nu_Ficha = ? AND Nu_item = ?");
            for (int item : Itens(campos[1])) {
                q.addBindValue(campos[0]);
                q.addBindValue(item);
                if (!q.exec() || !q.next())
                    faltam << QStringLiteral("%1 item %2").arg(campos[0]).arg(item);
            }
        }
        QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(", ")));
    }

    // The sheet descriptor matches the lines: the printout's line count, the
    // second value column that the grid and the checks infer from it, and the
    // first line the cursor takes.
    void the_sheet_descriptor_matches_the_lines()
    {
        for (const QString &ficha : Fichas) {
            QVERIFY(Ficha_Teste::Monta(ficha));
            const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
            QCOMPARE(d.Nu_Max_Linhas, short(VarPublica::Linhas_Ficha.size()));
            QCOMPARE(d.Nu_Ult_Lin_Util_col2 != 0, VarPublica::Valores_Por_Periodo == 2);
            QCOMPARE(d.Nu_Ult_Lin_Util_col3, short(0));
            QCOMPARE(int(d.Nu_Pri_Lin_Foco_col1), Linhas_Lista(Lista::Digitadas, 1).first());
            QCOMPARE(d.Nu_Qtd_Colunas, short(VarPublica::Valores_Por_Periodo));
        }
    }

    // Lines that the program treats in a fixed way carry the capture it needs:
    // a line that a check compares with its transported value keeps that value
    // (computed or transported, and editable); a line that the import requires
    // to be zero in a value column does not apply there. The declaration is in
    // Refis with profits abroad, so that no line rule empties a line of 18A.
    void lines_the_program_names_have_the_capture_it_needs_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("colunaValor");
        QTest::addColumn<QList<int>>("itens");
        QTest::addColumn<QList<int>>("captacoes");
        const QList<int> guarda{3, 4};
        const QList<int> naoSeAplica{6};
        QTest::newRow("08 transports and rules") << "08" << 1
            << QList<int>{12, 13, 15, 16, 17, 18, 21, 27, 28, 29, 30, 33, 34, 35, 36, 37} + Faixa(40, 49) << guarda;
        for (const char *f : {"09A", "09AR"})
            QTest::newRow(f) << f << 1 << QList<int>{1, 2, 4, 5, 6, 14} << guarda;
        QTest::newRow("09AR general column") << "09AR" << 1 << QList<int>{82} << guarda;
        QTest::newRow("09AR rural column") << "09AR" << 2 << QList<int>{1, 2, 4, 5, 6, 14, 81} << guarda;
        for (const char *f : {"09B", "09C"})
            QTest::newRow(f) << f << 1 << QList<int>{1, 2, 4, 5, 13} << guarda;
        QList<int> dez;
        for (int i = 1; i <= 40; ++i)
            if (i % 5 != 4)
                dez << i;
        QTest::newRow("10") << "10" << 1 << dez << guarda;
        QTest::newRow("11") << "11" << 1 << QList<int>{2, 3} << guarda;
        QTest::newRow("12A") << "12A" << 1 << QList<int>{1, 2} << guarda;
        QTest::newRow("12B") << "12B" << 1 << QList<int>{1, 2} << guarda;
        QTest::newRow("13") << "13" << 1 << Faixa(5, 69, 8) << guarda;
        QTest::newRow("14A") << "14A" << 1 << QList<int>{9, 26, 27} << guarda;
        QList<int> quatorzeB{1, 3, 5, 7, 9, 13, 62, 63};
        for (int i = 26; i <= 59; ++i)
            if ((i - 26) % 5 != 4)
                quatorzeB << i;
        QTest::newRow("14B") << "14B" << 1 << quatorzeB << guarda;
        QTest::newRow("15") << "15" << 1 << QList<int>{11, 29, 30} << guarda;
        QTest::newRow("16") << "16" << 1 << QList<int>{2} << guarda;
        QTest::newRow("17") << "17" << 1 << QList<int>{1, 2} + Faixa(7, 34) + Faixa(38, 56) + QList<int>{69} << guarda;
        QTest::newRow("17R general column")
            << "17R" << 1 << QList<int>{1, 2} + Faixa(7, 33) + Faixa(38, 55) + QList<int>{64, 69} << guarda;
        QTest::newRow("17R rural column")
            << "17R" << 2 << QList<int>{1, 2} + Faixa(7, 33) + Faixa(38, 55) + QList<int>{63, 69} << guarda;
        QTest::newRow("18A") << "18A" << 1 << QList<int>{5, 6, 7, 9, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 24} << guarda;
        QTest::newRow("18B") << "18B" << 1 << QList<int>{2} << guarda;

        for (const char *f : {"06A", "06AR", "07A", "07AR"})
            QTest::newRow(qPrintable(QStringLiteral("%1 rural revenue in the general column").arg(f)))
                << f << 1 << QList<int>{9} << naoSeAplica;
        for (const char *f : {"06AR", "07AR"})
            QTest::newRow(qPrintable(QStringLiteral("%1 rural column").arg(f)))
                << f << 2 << Faixa(3, 8) + Faixa(58, 63) + QList<int>{72, 73} << naoSeAplica;
        QTest::newRow("09A without rural activity") << "09A" << 1 << QList<int>{81, 82} << naoSeAplica;
        QTest::newRow("17 without rural activity") << "17" << 1 << QList<int>{63, 64} << naoSeAplica;
        QTest::newRow("17R general column") << "17R" << 1 << QList<int>{34, 56, 63} << naoSeAplica;
        QTest::newRow("17R rural column")
            << "17R" << 2 << QList<int>{34, 56, 64} + Faixa(70, 86) << naoSeAplica;
    }
    void lines_the_program_names_have_the_capture_it_needs()
    {
        QFETCH(QString, ficha);
        QFETCH(int, colunaValor);
        QFETCH(QList<int>, itens);
        QFETCH(QList<int>, captacoes);
        Declaracao("refis");
        QVERIFY(Ficha_Teste::Monta(ficha));
        QStringList erradas;
        for (int item : itens)
            if (!captacoes.contains(Captacao(item, colunaValor)))
                erradas << QStringLiteral("%1: %2").arg(item).arg(Captacao(item, colunaValor));
        QVERIFY2(erradas.isEmpty(), qPrintable(erradas.join(", ")));
    }

    // The repeat-values window copies the stored lines of sheet 06 into sheet
    // 07 except the items of its exclusion lists: every copied item is a line
    // the user may hold a value in, and every excluded one is computed or does
    // not apply, on both sheets.
    void the_repeat_copy_of_sheet_06_lands_on_lines_of_values_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<int>("colunaValor");
        QTest::addColumn<QString>("excluidos");
        QTest::addColumn<int>("ultimoItem");
        const QString a = "09 16 18 33 34 35 53 54 55 56 57 64 69 71";
        QTest::newRow("07A") << "06A" << "07A" << 1 << a << 72;
        QTest::newRow("07B") << "06B" << "07B" << 1 << "33 35 47 48 49 62 63 64 65 66 73 78 80" << 81;
        QTest::newRow("07C") << "06C" << "07C" << 1 << "15 16 17 34 35 36 37 38 45 50 52" << 53;
        QTest::newRow("07AR general") << "06AR" << "07AR" << 1 << a << 72;
        QTest::newRow("07AR rural") << "06AR" << "07AR" << 2
                                    << "03 04 05 06 07 08 16 18 33 34 35 53 54 55 56 57 58 59 60 61 62 63 64 69" << 70;
    }
    void the_repeat_copy_of_sheet_06_lands_on_lines_of_values()
    {
        QFETCH(QString, origem);
        QFETCH(QString, destino);
        QFETCH(int, colunaValor);
        QFETCH(QString, excluidos);
        QFETCH(int, ultimoItem);
        for (const QString &ficha : {origem, destino}) {
            QVERIFY(Ficha_Teste::Monta(ficha));
            QStringList erradas;
            for (int item = 1; item <= ultimoItem; ++item) {
                const int captacao = Captacao(item, colunaValor);
                const bool excluido = excluidos.contains(QStringLiteral("%1").arg(item, 2, 10, QLatin1Char('0')));
                if (excluido != (captacao == 2 || captacao == 6))
                    erradas << QStringLiteral("%1: %2").arg(item).arg(captacao);
            }
            QVERIFY2(erradas.isEmpty(), qPrintable(ficha + ": " + erradas.join(", ")));
        }
    }

    // The printer cuts the value-column headings at fixed places: no cut falls
    // inside a word, and none leaves a blank caption.
    void the_printed_headings_cut_between_words_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("pedacos");       // column:first:length
        // Quarterly and annual cuts of the two-column sheets of costs and expenses.
        for (const char *f : {"04A", "04AR", "05A", "05AR", "05B", "05C"})
            QTest::newRow(f) << f << QStringList{"1:1:10", "1:11:18", "1:1:6", "1:6:10", "2:1:12", "2:14:26", "2:14:11"};
        for (const char *f : {"06AR", "07AR", "09AR"})
            QTest::newRow(f) << f << QStringList{"1:1:11", "1:1:10", "1:11:9", "2:1:13", "2:15:8"};
        QTest::newRow("17R") << "17R" << QStringList{"1:1:10", "1:11:9", "2:1:12", "2:15:9", "2:18:8"};
    }
    void the_printed_headings_cut_between_words()
    {
        QFETCH(QString, ficha);
        QFETCH(QStringList, pedacos);
        Carrega_Dicionario_Ficha(ficha);
        const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
        for (const QString &p : pedacos) {
            const QStringList n = p.split(u':');
            const QString cabecalho = n[0] == u"1" ? d.Ds_Cabec_Col1 : d.Ds_Cabec_Col2;
            const int inicio = n[1].toInt() - 1;
            const int fim = std::min(int(cabecalho.size()), inicio + n[2].toInt());
            const auto borda = [&](int i) { return i <= 0 || i >= cabecalho.size() || cabecalho[i - 1] == u' '
                                                   || cabecalho[i] == u' '; };
            QVERIFY2(!cabecalho.mid(inicio, fim - inicio).trimmed().isEmpty() && borda(inicio) && borda(fim),
                     qPrintable(QStringLiteral("%1 %2: \"%3\"").arg(ficha, p, cabecalho.mid(inicio, fim - inicio))));
        }
    }

    // The delivery file carries every figure a sheet can hold: each line and
    // value column that an option rule makes typed, computed or carried in
    // some period, under any declaration the rule tells apart, is written as
    // an amount, never as zeros; and a field written as zeros holds no
    // figure in any period.
    void every_cell_a_rule_opens_is_carried_by_the_delivery_file_data()
    {
        using D = tpDeclaracao;
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QList<Dimensao>>("dimensoes");
        QTest::addColumn<QStringList>("bases");   // each month's basis of 11 and 16, all months alike
        const QStringList trimestres04 = Mascaras("014", 4);
        const QList<Dimensao> regras04{{&D::In_Forma_Apuracao, {"1", "2"}},
                                       {&D::In_Forma_Tributacao, {"1", "4", "9"}},
                                       {&D::In_AtivRural, {"0", "1"}},
                                       {&D::In_Trimestres_Apuracao_IR_CSLL, trimestres04}};
        const QList<Dimensao> estimativas{{&D::In_Situacao_Declaracao, {"0", "1"}}};
        const QList<Dimensao> regras17{{&D::In_Forma_Apuracao, {"1", "2"}},
                                       {&D::In_Qualificacao_PJ, {"1", "2", "3"}},
                                       {&D::In_Trimestres_Apuracao_IR_CSLL, Mascaras("0123", 4)}};
        QTest::newRow("04A") << "04A" << regras04 << QStringList{"0"};
        QTest::newRow("04AR") << "04AR" << regras04 << QStringList{"0"};
        QTest::newRow("11") << "11" << estimativas << QStringList{"0", "1"};
        QTest::newRow("16") << "16" << estimativas << QStringList{"0", "1"};
        QTest::newRow("12A") << "12A"
                             << QList<Dimensao>{{&D::In_Forma_Apuracao, {"1", "2", "3"}},
                                                {&D::In_Trimestres_Apuracao_IR_CSLL, Mascaras("0123", 4)}}
                             << QStringList{"0"};
        QTest::newRow("17") << "17" << regras17 << QStringList{"0"};
        QTest::newRow("17R") << "17R" << regras17 << QStringList{"0"};
        QTest::newRow("18A") << "18A"
                             << QList<Dimensao>{{&D::In_Situacao_Declaracao, {"0", "1"}},
                                                {&D::In_Refis, {"0", "1"}},
                                                {&D::In_Trimestres_Presumido, Mascaras("01", 4)},
                                                {&D::In_Trimestres_Arbitramento, Mascaras("01", 4)}}
                             << QStringList{"0"};
        QTest::newRow("68A") << "68A"
                             << QList<Dimensao>{{&D::In_Forma_Tributacao, {"1", "4", "8", "9"}},
                                                {&D::In_Trimestres_Apuracao_IR_CSLL, Mascaras("01234", 4)}}
                             << QStringList{"0"};
    }

    void every_cell_a_rule_opens_is_carried_by_the_delivery_file()
    {
        QFETCH(QString, ficha);
        QFETCH(QList<Dimensao>, dimensoes);
        QFETCH(QStringList, bases);
        ScriptedResponder respostas;
        QVERIFY(Tem_Regras_Ficha(ficha));
        RuntimeError::Error erro;
        const std::optional<Leiaute_Entrega::Ficha> leiaute = Leiaute_Entrega::Le(ficha, erro);
        QVERIFY2(leiaute && !leiaute->vazio(), qPrintable(erro.description));
        // The format code of each line's field by value column.
        QHash<int, std::array<int, 3>> formatos;
        for (const Leiaute_Entrega::Campo &campo : leiaute->Campos)
            if (const int item = Leiaute_Entrega::Item_Da_Coluna(campo.No_Campo); item > 0)
                formatos.insert(item, campo.Co_Formato);

        // (item, value column) of every cell that holds a figure in some
        // period of some declaration: by the dictionary, or by a rule.
        QSet<std::pair<int, int>> comFigura;
        const auto nota = [&] {
            for (const auto &l : std::as_const(VarPublica::Linhas_Ficha)) {
                const int item = l[Col_Linha::Item].toInt();
                for (int k = 1; item > 0 && k <= VarPublica::Valores_Por_Periodo; ++k)
                    if (!QList<int>{0, 5, 6}.contains(l[Col_Linha::Captacao(k)].toInt()))
                        comFigura.insert({item, k});
            }
        };
        // The dictionary's own capture, before the declaration's answers change it.
        QSqlQuery q(Banco::db());
        q.prepare(QStringLiteral("SELECT Nu_item, In_Captacao_Col1, In_Captacao_Col2, In_Captacao_Col3 FROM DIC_LINHAS "
                                 "WHERE Nu_Ficha = ? AND Nu_item > 0 AND In_Tipo_Apresentacao <> 3"));
        q.addBindValue(ficha);
        QVERIFY(q.exec());
        while (q.next())
            for (int k = 1; k <= 3; ++k)
                if (!QList<int>{0, 5, 6}.contains(q.value(k).toInt()))
                    comFigura.insert({q.value(0).toInt(), k});
        QString montada;
        int casos = 0;
        Combina(dimensoes, [&] {
            // The periods a sheet lays out follow the assessment.
            const QString chave = User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao;
            if (chave != montada) {
                QVERIFY(Ficha_Teste::Monta(ficha));
                montada = chave;
                nota();
            }
            for (const QString &base : bases) {
                VarPublica::Forma_Calculo_Mes.fill(base);
                for (int c = 2; c <= Ultima_Coluna(); ++c) {
                    VarPublica::Ultima_Coluna_Regras = 99;
                    Aplica_Regras_Ficha(ficha, Periodo_Regras_Coluna(ficha, c), c, true);
                    nota();
                }
            }
            ++casos;
        });
        QVERIFY(casos > 1);

        QStringList zerados, semFigura;
        for (const auto &[item, k] : std::as_const(comFigura))
            if (formatos.contains(item) && formatos[item][k - 1] == Leiaute_Entrega::Codigo_Zeros)
                zerados << QStringLiteral("line %1 column %2").arg(item).arg(k);
        for (auto it = formatos.cbegin(); it != formatos.cend(); ++it)
            for (int k = 1; k <= 3; ++k)
                if (it.value()[k - 1] != 0 && it.value()[k - 1] != Leiaute_Entrega::Codigo_Zeros
                    && !comFigura.contains({it.key(), k}) && k <= VarPublica::Valores_Por_Periodo)
                    semFigura << QStringLiteral("line %1 column %2").arg(it.key()).arg(k);
        zerados.sort();
        semFigura.sort();
        QVERIFY2(zerados.isEmpty(), qPrintable(ficha + " writes as zeros: " + zerados.join(", ")));
        QVERIFY2(semFigura.isEmpty(), qPrintable(ficha + " writes as an amount what holds none: " + semFigura.join(", ")));
        QVERIFY2(respostas.pedidos.isEmpty(), qPrintable(respostas.textos().join(" / ")));
    }

    // Whatever the declaration's answers make of the lines, every total of
    // every sheet computes without a failure and stays within the range.
    void every_total_computes_under_each_kind_of_declaration_data()
    {
        QTest::addColumn<QString>("perfil");
        for (const char *perfil :
             {"real", "trimestral", "rural", "financeira", "seguradora", "presumido", "refis", "imune", "especial"})
            QTest::newRow(perfil) << QString(perfil);
    }
    void every_total_computes_under_each_kind_of_declaration()
    {
        QFETCH(QString, perfil);
        Declaracao(perfil);
        ScriptedResponder respostas;
        for (const QString &ficha : Fichas) {
            QVERIFY(Ficha_Teste::Monta(ficha));
            Preenche_Digitadas(QStringLiteral("1.000,00"));
            Calcula(ficha);
            QVERIFY2(respostas.pedidos.isEmpty(), qPrintable(ficha + ": " + respostas.textos().join(" / ")));
            const int r = Ficha_Teste::Linha_Fora_Da_Faixa();
            QVERIFY2(r < 0, qPrintable(ficha + " row " + QString::number(r)));
        }
    }

    // Totals worked out by hand from the typed cells of one sheet (annual
    // assessment: the year in column 2, its second value in column 3; the
    // quarterly sheets show the first quarter and the monthly ones January in
    // column 2).
    void totals_by_hand_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("perfil");
        QTest::addColumn<QStringList>("digitadas");
        QTest::addColumn<QStringList>("esperadas");

        QTest::newRow("04A production, goods, services and the total of the activities")
            << "04A" << "real"
            << QStringList{"01@2=10.000,00", "02@2=2.000,00", "14@2=500,00", "14@3=500,00", "20@2=3.000,00",
                           "21@2=1.500,00", "23@2=8.000,00", "26@2=300,00", "27@2=1.200,00", "28@2=900,00",
                           "30@2=4.000,00", "40@2=100,00", "40@3=100,00", "41@2=250,00", "42@2=750,00",
                           "45@2=2.000,00"}
            << QStringList{"22@2=14.000,00", "22@3=500,00", "29@2=8.000,00", "44@2=5.100,00", "44@3=100,00",
                           "46@2=29.100,00", "46@3=600,00"};
        QTest::newRow("04AR rural costs with a fall of the stocks")
            << "04AR" << "rural" << QStringList{"48@2=1.000,00", "55@3=50,00", "55@2=50,00", "59@2=-200,00"}
            << QStringList{"60@2=850,00", "60@3=50,00", "46@2=0"};
        QTest::newRow("04C gross revenue and result of an insurer")
            << "04C" << "seguradora"
            << QStringList{"01@2=500.000,00", "13@2=100.000,00", "19@2=50.000,00", "35@2=80.000,00",
                           "37@2=-20.000,00", "38@2=200.000,00"}
            << QStringList{"33@2=650.000,00", "50@2=260.000,00", "51@2=390.000,00"};
        QTest::newRow("05A donations and provisions in both columns")
            << "05A" << "real" << QStringList{"07@2=2.000,00", "07@3=500,00", "25@2=300,00", "25@3=300,00"}
            << QStringList{"30@2=2.300,00", "30@3=800,00"};
        QTest::newRow("06A from the gross revenue to the net profit")
            << "06A" << "real"
            << QStringList{"01@2=10.000,00", "05@2=90.000,00", "11@2=12.000,00", "13@2=3.000,00", "17@2=40.000,00",
                           "19@2=1.000,00", "25@2=5.000,00", "39@2=20.000,00", "41@2=2.000,00", "47@2=500,00",
                           "58@2=3.000,00", "61@2=1.000,00", "66@2=1.500,00", "70@2=3.000,00", "72@2=5.000,00"}
            << QStringList{"16@2=85.000,00", "18@2=45.000,00", "35@2=6.000,00", "53@2=2.000,00", "54@2=20.500,00",
                           "57@2=28.500,00", "64@2=2.000,00", "69@2=29.000,00", "71@2=26.000,00", "73@2=21.000,00"};
        QTest::newRow("06AR net profit of both activities in the general column")
            << "06AR" << "rural" << QStringList{"05@2=30.000,00", "09@3=10.000,00", "72@2=6.000,00"}
            << QStringList{"71@2=30.000,00", "71@3=10.000,00", "73@2=34.000,00"};
        QTest::newRow("08 exploitation profit and its shares")
            << "08" << "real"
            << QStringList{"01@2=60.000,00", "10@2=40.000,00", "12@2=50.000,00", "16@2=5.000,00", "28@2=5.000,00"}
            << QStringList{"11@2=100.000,00", "22@2=5.000,00", "37@2=0", "39@2=50.000,00", "40@2=30.000,00",
                           "49@2=20.000,00"};
        QTest::newRow("09A adjusted profit, offsetting and real profit")
            << "09A" << "real"
            << QStringList{"01@2=100.000,00", "02@2=-5.000,00", "04@2=1.000,00", "05@2=2.000,00", "06@2=9.000,00",
                           "07@2=500,00", "34@2=1.500,00", "47@2=3.000,00", "58@2=2.000,00", "84@2=10.000,00",
                           "86@2=1.000,00"}
            << QStringList{"03@2=95.000,00", "78@2=14.000,00", "79@2=5.000,00", "80@2=104.000,00", "83@2=104.000,00",
                           "88@2=93.000,00"};
        QTest::newRow("09AR the general profit absorbs the rural loss")
            << "09AR" << "rural" << QStringList{"01@2=50.000,00", "01@3=-20.000,00"}
            << QStringList{"80@2=50.000,00", "80@3=-20.000,00", "81@3=0", "82@2=20.000,00", "83@2=30.000,00",
                           "83@3=0", "88@2=30.000,00", "88@3=0"};
        QTest::newRow("09B real profit of a financial institution")
            << "09B" << "financeira"
            << QStringList{"01@2=10.000,00", "05@2=900,00", "31@2=200,00", "55@2=100,00", "67@2=1.000,00"}
            << QStringList{"03@2=10.000,00", "64@2=1.100,00", "65@2=100,00", "66@2=11.000,00", "68@2=10.000,00"};
        QTest::newRow("10 exemption and a reduction of 75 %")
            << "10" << "real" << QStringList{"01@2=100.000,00", "03@2=5.000,00", "11@2=40.000,00"}
            << QStringList{"02@2=15.000,00", "04@2=20.000,00", "05@2=20.000,00", "12@2=6.000,00", "15@2=4.500,00",
                           "41@2=24.500,00"};
        QTest::newRow("11 estimate of January on the gross revenue")
            << "11" << "real" << QStringList{"01@2=50.000,00", "08@2=500,00"}
            << QStringList{"02@2=7.500,00", "03@2=3.000,00", "13@2=10.000,00"};
        QTest::newRow("12A tax, deductions and the tax to pay")
            << "12A" << "real"
            << QStringList{"01@2=15.000,00", "02@2=4.000,00", "03@2=400,00", "04@2=300,00", "07@2=100,00",
                           "11@2=2.000,00", "15@2=1.000,00", "19@2=5.000,00"}
            << QStringList{"21@2=10.200,00"};
        QTest::newRow("12A of a special situation deducts the elderly funds")
            << "12A" << "especial" << QStringList{"01@2=15.000,00", "07@2=100,00", "08@2=50,00"}
            << QStringList{"21@2=14.850,00"};
        QTest::newRow("12B tax of a financial institution")
            << "12B" << "financeira"
            << QStringList{"01@2=10.000,00", "02@2=1.000,00", "03@2=200,00", "11@2=300,00", "15@2=5.000,00"}
            << QStringList{"17@2=5.500,00"};
        QTest::newRow("13 presumed profit of the exempt activity")
            << "13" << "refis" << QStringList{"01@2=100.000,00", "02@2=50.000,00", "06@2=1.000,00"}
            << QStringList{"05@2=5.600,00", "08@2=6.600,00", "73@2=6.600,00"};
        QTest::newRow("14A presumed profit, tax and surcharge of a quarter")
            << "14A" << "presumido"
            << QStringList{"04@2=100.000,00", "08@2=250.000,00", "10@2=2.000,00", "13@2=1.000,00", "29@2=500,00"}
            << QStringList{"09@2=88.000,00", "25@2=91.000,00", "26@2=13.650,00", "27@2=3.100,00",
                           "34@2=16.250,00"};
        QTest::newRow("15 arbitrated profit with a base of unknown revenue")
            << "15" << "presumido"
            << QStringList{"03@2=100.000,00", "14@2=400,00", "26@2=5.000,00", "27@2=1.000,00"}
            << QStringList{"11@2=9.600,00", "25@2=10.000,00", "28@2=4.000,00", "29@2=2.100,00", "30@2=0",
                           "37@2=2.100,00"};
        QTest::newRow("16 contribution of January at 9 %")
            << "16" << "real" << QStringList{"01@2=1.000,00"} << QStringList{"02@2=90,00", "11@2=90,00"};
        QTest::newRow("17R the general base absorbs the rural negative base")
            << "17R" << "rural" << QStringList{"01@2=40.000,00", "01@3=-10.000,00"}
            << QStringList{"62@2=40.000,00", "62@3=-10.000,00", "63@3=0", "64@2=10.000,00", "65@2=30.000,00",
                           "65@3=0", "68@2=30.000,00", "69@2=2.700,00", "69@3=0", "71@2=2.700,00", "83@2=2.700,00"};
        QTest::newRow("18A contribution on the presumed profit of a quarter")
            << "18A" << "presumido"
            << QStringList{"01@2=100.000,00", "03@2=50.000,00", "06@2=2.000,00", "08@2=1.000,00", "27@2=100,00"}
            << QStringList{"05@2=28.000,00", "20@2=31.000,00", "24@2=2.790,00", "26@2=2.790,00", "34@2=2.690,00"};
        QTest::newRow("18B contribution of an exempt entity")
            << "18B" << "imune" << QStringList{"01@2=1.000,00", "06@2=10,00"} << QStringList{"02@2=90,00", "10@2=80,00"};
    }
    void totals_by_hand()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, perfil);
        QFETCH(QStringList, digitadas);
        QFETCH(QStringList, esperadas);
        Declaracao(perfil);
        ScriptedResponder respostas;
        QVERIFY(Ficha_Teste::Monta(ficha));
        Preenche_Digitadas(QStringLiteral("0"));
        for (const QString &texto : digitadas) {
            const auto c = Le_Celula(texto);
            // Typed, or computed or transported and typed over.
            const int r = Ficha_Teste::Linha(c.item);
            const int captacao = r >= 0 ? Obtem_Captacao_Celula(r, c.coluna) : 0;
            QVERIFY2(captacao == 1 || captacao == 3 || captacao == 4, qPrintable(texto));
            Ficha_Teste::Digita(c.item, c.coluna, c.valor);
        }
        Calcula(ficha);
        QVERIFY2(respostas.pedidos.isEmpty(), qPrintable(respostas.textos().join(" / ")));
        for (const QString &texto : esperadas) {
            const auto c = Le_Celula(texto);
            QVERIFY2(Ficha_Teste::Linha(c.item) >= 0, qPrintable(texto));
            const QString obtido = Ficha_Teste::Celula(c.item, c.coluna);
            QVERIFY2(Ficha_Teste::Mostra_Valor(obtido, c.valor), qPrintable(texto + " got \"" + obtido + "\""));
        }
    }

    // A coverage check of sheet 05 that the verification groups under one
    // flag for the three variants reads lines of one meaning in each.
    void lines_one_check_groups_across_variants_mean_the_same_data()
    {
        QTest::addColumn<QList<int>>("itens");   // 05A, 05B, 05C; 0 where the variant has no such check
        QTest::newRow("other donations (flag 3)") << QList<int>{9, 10, 16};
        QTest::newRow("provisions (flag 4)") << QList<int>{25, 26, 0};
        QTest::newRow("non-deductible fines (flag 6)") << QList<int>{26, 24, 5};
    }

    void lines_one_check_groups_across_variants_mean_the_same()
    {
        QFETCH(QList<int>, itens);
        const QStringList variantes{"05A", "05B", "05C"};
        QStringList descricoes;
        for (int v = 0; v < 3; ++v) {
            if (itens[v] == 0)
                continue;
            QSqlQuery q(Banco::db());
            q.prepare("SELECT No_Descricao FROM DIC_LINHAS WHERE Nu_Ficha = ? AND Nu_item = ?");
            q.addBindValue(variantes[v]);
            q.addBindValue(itens[v]);
            QVERIFY(q.exec() && q.next());
            descricoes << q.value(0).toString();
        }
        descricoes.removeDuplicates();
        QCOMPARE(descricoes.size(), 1);
    }

    // The sheets built without a form from the stored rows of their sources:
    // 09A takes the profit of 06A, the adjustment and the social contribution
    // of 07A and is saved; 12A then takes the tax and the surcharge on the
    // real profit that 09A stored, and totals the tax to pay.
    void the_real_profit_chain_builds_from_the_stored_rows()
    {
        Declaracao("real");
        ScriptedResponder respostas;
        QVERIFY(Ficha_Teste::Grava_Linha("PJ_DEMONSTRACAO_RESULTADO",
                                         {"In_Trimestre", 4, "In_Coluna", 1, "Linha_71", 400000.0}));
        QVERIFY(Ficha_Teste::Executa("UPDATE PJ_DEMONSTRACAO_RESULTADO_CRITERIOS SET Linha_71 = 400000, "
                                     "Linha_70 = 50000, Linha_48 = 6000, Linha_51 = 4000 "
                                     "WHERE In_Declaracao = 1 AND In_Trimestre = 4 AND In_Coluna = 1"));
        QVERIFY(Ficha_Teste::Grava_Linha("PJ_LUCRO_REAL", {"In_Trimestre", 4, "In_Coluna", 1}));
        QVERIFY(Ficha_Teste::Grava_Linha("PJ_IR_LUCRO_REAL", {"In_Trimestre", 4, "In_Coluna", 1}));

        QVERIFY(Monta_Ficha_Oculta("09A", 1));
        const QStringList lucroReal{"01@2=400.000,00", "02@2=0", "06@2=50.000,00", "14@2=10.000,00",
                                    "03@2=400.000,00", "78@2=60.000,00", "80@2=460.000,00", "88@2=460.000,00"};
        for (const QString &texto : lucroReal) {
            const auto c = Le_Celula(texto);
            QCOMPARE(Valor::leLeniente(Ficha_Teste::Celula(c.item, c.coluna)), Valor::leRegional(c.valor));
        }
        QCOMPARE(Valor::deDouble(Valor_Consulta("SELECT Linha_88 FROM PJ_LUCRO_REAL WHERE In_Declaracao = 1")),
                 Valor::leRegional(QStringLiteral("460.000,00")));

        QVERIFY(Monta_Ficha_Oculta("12A", 1, true));
        // 15 % of the real profit, and 10 % of what exceeds 20.000 a month over the year.
        for (const QString &texto : QStringList{"01@2=69.000,00", "02@2=22.000,00", "21@2=91.000,00"}) {
            const auto c = Le_Celula(texto);
            QCOMPARE(Valor::leLeniente(Ficha_Teste::Celula(c.item, c.coluna)), Valor::leRegional(c.valor));
        }
        QVERIFY2(respostas.pedidos.isEmpty(), qPrintable(respostas.textos().join(" / ")));
    }
};

QTEST_GUILESS_MAIN(tst_Dicionario_IRPJ_CSLL)
#include "tst_Dicionario_IRPJ_CSLL.moc"
