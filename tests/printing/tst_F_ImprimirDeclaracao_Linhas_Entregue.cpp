// The line-sheet printer over the delivered dictionary: the page breaks of
// the long sheets, the layouts of 12A, 27, 67A, 67B and of 22 under 21, and
// 22 under 21.
#include "Paginas_Teste.h"
#include "Retrato_Tabelas.h"
#include "TestSupport.h"
#include "../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "printing/F_ImprimirDeclaracao.h"
#include "printing/F_ImprimirDeclaracao_Fichas.h"
#include "sheets/model/Config_Fichas.h"
#include "shell/Tree_View.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

using namespace Paginas_Teste;

namespace {

// The description of a line of the sheet last built, as printed from column 3.
QString Linha_Impressa(int linha)
{
    return QStringLiteral("   ") + VarPublica::Linhas_Ficha.at(linha)[Config_Fichas::Col_Linha::Descricao];
}

// Whether the printed line is that line of the sheet. The text form gives a
// 9-point glyph a whole column, so a long description runs under the values:
// its start tells it.
bool E_A_Linha(const QString &impressa, int linha)
{
    return impressa.startsWith(Linha_Impressa(linha).left(45));
}

bool Regra(const QString &linha)
{
    return !linha.trimmed().isEmpty() && linha.trimmed().count(u'-') == linha.trimmed().size();
}

// The first line of a page under its column headings.
QString Primeira_Linha(const QString &pagina)
{
    const QStringList linhas = pagina.split(u'\n');
    qsizetype i = 0;
    while (i < linhas.size() && !linhas[i].contains(u"Discriminação"))
        ++i;
    ++i;
    while (i < linhas.size() && (Regra(linhas[i]) || !linhas[i].startsWith(u"   ") || linhas[i].trimmed().isEmpty()))
        ++i;
    return i < linhas.size() ? linhas[i] : QString();
}

QString Campo(const QString &valor)
{
    return valor.rightJustified(18, u' ');
}

// The figures of the pages under their headers that do not read as amounts
// do ("1.234,56"): a value printed without its mask.
QStringList Numeros_Sem_Mascara(const QStringList &paginas)
{
    static const QRegularExpression numero(QStringLiteral("^-?[0-9.]*[0-9](,[0-9]+)?$"));
    static const QRegularExpression mascarado(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{3})*,[0-9]{2}$"));
    QStringList fora;
    for (const QString &p : paginas)
        for (const QString &l : p.split(u'\n').mid(3))          // under the page header and title
            for (const QString &t : l.split(u' ', Qt::SkipEmptyParts))
                if (numero.match(t).hasMatch() && !mascarado.match(t).hasMatch())
                    fora << t;
    return fora;
}

}

class tst_F_ImprimirDeclaracao_Linhas_Entregue : public Teste_Com_Programa
{
    Q_OBJECT

    std::unique_ptr<ScriptedResponder> caixas;

    // A stored declaration with the answers given, open with its tree and the
    // rows of its sheets.
    int Nova(const QStringList &respostas = {})
    {
        const int chave = Declaracao_Teste::Insere(respostas);
        Banco::Carrega_Declaracao_Por_Id(chave);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
        return chave;
    }

    void Prepara()
    {
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        Geral::Carrega_Dicionario_Fichas();
        Banco::Carrega_Tabelas_Fichas();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        F_ImprimirDeclaracao::Cancelamento_Solicitado = 0;
        VarPublica::Impressao_Ficha_Corrente = false;
        VarPublica::Ficha_Corrente.clear();
        User_Types_Public::Limpa_Registros_Correntes();
        PrintSurface::killDoc();
        PrintSurface::takeSent();
        caixas.reset();
        caixas = std::make_unique<ScriptedResponder>();
    }

    // The sheets printed one after the other into one document; its pages.
    QStringList Imprime(const QList<std::pair<QString, int>> &fichas)
    {
        VarPublica::Numero_Pagina = 0;
        if (!PrintSurface::open(programa->pasta()))
            return {};
        for (const auto &[ficha, tipo] : fichas)
            F_ImprimirDeclaracao::Imprime_Ficha_Linhas(ficha, tipo);
        PrintSurface::endDoc();
        const QList<PrintSurface::Document> enviados = PrintSurface::takeSent();
        return enviados.isEmpty() ? QStringList() : Paginas(enviados.first());
    }

    QString Tabela(const QString &ficha)
    {
        return VarPublica::Tabela_Ficha[ficha.left(2).toInt()];
    }

    // A declaration with IPI and one establishment, made the current one,
    // with the rows of its sheets 21 and 22; its key.
    int Estabelecimento_IPI()
    {
        const int chave = Nova({QStringLiteral("In_IPI")});
        const int estabelecimento = Declaracao_Teste::Insere_Estabelecimento(chave, QStringLiteral("000292"));
        if (!Banco::Insere_Creditos_Debitos_IPI(estabelecimento))
            return 0;
        QSqlQuery q(Banco::db());
        if (!Banco::Executa(QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?"),
                            {estabelecimento}, &q)
            || !q.next())
            return 0;
        User_Types_Public::Carrega_Estabelecimento_Corrente(q);
        return estabelecimento;
    }

    // The rows the database has changed on this connection so far.
    static qint64 Alteracoes()
    {
        QSqlQuery q(Banco::db());
        return q.exec(QStringLiteral("SELECT total_changes()")) && q.next() ? q.value(0).toLongLong() : -1;
    }

private slots:
    // The long sheets break their period block at fixed lines: the first page
    // ends with the line given, the next one opens with the page header, the
    // column headings and the following line.
    void long_sheets_break_at_their_line_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<int>("ultima");
        QTest::newRow("17 quarterly") << "17" << QStringList{} << 59;
        QTest::newRow("17 annual") << "17" << QStringList{"In_Forma_Apuracao=1"} << 59;
        QTest::newRow("06B quarterly") << "06B" << QStringList{"In_Qualificacao_PJ=2"} << 59;
        QTest::newRow("06B annual") << "06B" << QStringList{"In_Qualificacao_PJ=2", "In_Forma_Apuracao=1"} << 61;
    }
    void long_sheets_break_at_their_line()
    {
        QFETCH(QString, ficha);
        QFETCH(QStringList, respostas);
        QFETCH(int, ultima);
        Prepara();
        Nova(respostas);
        const QStringList paginas = Imprime({{ficha, 1}});
        QVERIFY(paginas.size() >= 2);
        QVERIFY2(E_A_Linha(paginas[0].split(u'\n').last(), ultima), qPrintable(paginas[0]));
        QVERIFY(Em_Ordem(paginas[1], {"Pag. 2\n", "Ficha " + ficha, "Discriminação"}));
        QVERIFY2(E_A_Linha(Primeira_Linha(paginas[1]), ultima + 1), qPrintable(paginas[1]));
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // A period block longer than what is left of its page goes on under the
    // page header on the next page, which is counted like every other.
    void every_page_has_its_header_and_number_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("respostas");
        QTest::newRow("04AR quarterly") << "04AR" << 2 << QStringList{"In_AtivRural"};
        QTest::newRow("09AR quarterly") << "09AR" << 2 << QStringList{"In_AtivRural"};
        QTest::newRow("17 quarterly") << "17" << 1 << QStringList{};
        QTest::newRow("06A and 04A in a row") << "06A+04A" << 0 << QStringList{};
    }
    void every_page_has_its_header_and_number()
    {
        QFETCH(QString, ficha);
        QFETCH(int, tipo);
        QFETCH(QStringList, respostas);
        Prepara();
        const int chave = Nova(respostas);
        Preenche_Linhas_Fichas(chave, QStringLiteral("1234567.89"));
        QList<std::pair<QString, int>> fichas;
        if (tipo == 0)
            fichas = {{QStringLiteral("06A"), 1}, {QStringLiteral("04A"), 2}};
        else
            fichas = {{ficha, tipo}};
        const QStringList paginas = Imprime(fichas);
        QVERIFY(paginas.size() >= 2);
        for (qsizetype i = 0; i < paginas.size(); ++i)
            QVERIFY2(Em_Ordem(paginas[i], {"CNPJ 11.222.333/0001-81", QStringLiteral("Pag. %1\n").arg(i + 1), "Ficha "}),
                     qPrintable(QStringLiteral("page %1:\n%2").arg(i + 1).arg(paginas[i])));
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // Descriptions are printed whole: the longest of a sheet ends before the
    // value part of its line, at least a blank apart, however long the values.
    void descriptions_end_before_their_values_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<bool>("noveP");                  // keeps the 9 points of line texts
        QTest::newRow("12A") << "12A" << 1 << QStringList{} << false;
        QTest::newRow("06A") << "06A" << 1 << QStringList{} << false;
        QTest::newRow("06AR") << "06AR" << 2 << QStringList{"In_AtivRural"} << false;
        QTest::newRow("04A") << "04A" << 2 << QStringList{} << false;
        QTest::newRow("04B") << "04B" << 1 << QStringList{"In_Qualificacao_PJ=2"} << true;
    }
    void descriptions_end_before_their_values()
    {
        QFETCH(QString, ficha);
        QFETCH(int, tipo);
        QFETCH(QStringList, respostas);
        QFETCH(bool, noveP);
        Prepara();
        const int chave = Nova(respostas);
        Preenche_Linhas_Fichas(chave, QStringLiteral("-99999999999.99"));
        VarPublica::Numero_Pagina = 0;
        QVERIFY(PrintSurface::open(programa->pasta()));
        F_ImprimirDeclaracao::Imprime_Ficha_Linhas(ficha, tipo);
        PrintSurface::endDoc();
        const QList<PrintSurface::Document> enviados = PrintSurface::takeSent();
        QCOMPARE(enviados.size(), 1);
        int linhas = 0;
        double tamanho = 0;
        for (const PrintSurface::Page &p : enviados.first().pagesToSend())
            for (const PrintSurface::Text &d : p.texts) {
                if (d.x != 3 || d.bold)
                    continue;
                for (const PrintSurface::Text &v : p.texts) {
                    if (&v == &d || qAbs(v.y - d.y) > 1e-6 || !v.text.trimmed().startsWith(u"-99.999.999.999,99"))
                        continue;
                    ++linhas;
                    tamanho = d.size;
                    const double primeiro = v.x + (v.text.size() - v.text.trimmed().size()) * v.size / 10.0;
                    QVERIFY2(d.end() + d.size / 10.0 <= primeiro + 1e-9,
                             qPrintable(d.text + u'|' + v.text + u' ' + QString::number(d.end()) + u' '
                                        + QString::number(primeiro)));
                    QVERIFY2(qAbs(v.end() - (enviados.first().width() - 1)) < 1e-9, qPrintable(v.text));
                }
            }
        QVERIFY(linhas > 10);
        QCOMPARE(tamanho == 9, noveP);
    }

    // Sheet 12A with quarters 1, 2 and 4: the first two share a page, a rule
    // between them; the fourth opens a page and shows its own values.
    void quarters_1_2_and_4_of_12A()
    {
        Prepara();
        const int chave = Nova({QStringLiteral("In_Trimestres_Real=1101"), QStringLiteral("In_Trimestres_Periodo=1101")});
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_IR_LUCRO_REAL SET Linha_01 = In_Trimestre * 1111 "
                                              "WHERE In_Declaracao = ?"),
                               {chave}));
        const QStringList paginas = Imprime({{QStringLiteral("12A"), 1}});
        QCOMPARE(paginas.size(), 2);
        const QString q1 = paginas[0].left(paginas[0].indexOf(u"2º Trimestre"));
        QVERIFY2(q1.contains(u"1º Trimestre") && q1.contains(u"1.111,00"), qPrintable(paginas[0]));
        QVERIFY(Regra(q1.split(u'\n').at(q1.split(u'\n').size() - 2)));
        QVERIFY(paginas[0].contains(u"2.222,00"));
        QVERIFY(!paginas[0].contains(u"4º Trimestre"));
        QVERIFY2(Em_Ordem(paginas[1], {"Pag. 2\n", "4º Trimestre", "4.444,00"}), qPrintable(paginas[1]));
        QVERIFY(!paginas[1].contains(u"3.333,00"));
    }

    // Values of 18 characters fill their fields: one blank between the two
    // of a kind-2 line, four on sheet 27.
    void full_fields_of_two_value_columns_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<QString>("entre");
        QTest::newRow("04A") << "04A" << QStringList{} << "999.999.999.999,99" << " ";
        // Sheet 27's rate has a mask without grouping.
        QTest::newRow("27") << "27" << QStringList{"In_FinorFinamFunres"} << "   999999999999,99" << "    ";
    }
    void full_fields_of_two_value_columns()
    {
        QFETCH(QString, ficha);
        QFETCH(QStringList, respostas);
        QFETCH(QString, primeiro);
        QFETCH(QString, entre);
        Prepara();
        const int chave = Nova(respostas);
        Preenche_Linhas_Fichas(chave, QStringLiteral("999999999999.99"));
        const QStringList paginas = Imprime({{ficha, 2}});
        const QString cheio = QStringLiteral("999.999.999.999,99");
        const QString parte = u' ' + primeiro + entre + cheio;
        int cheias = 0;
        for (const QString &p : paginas)
            for (const QString &l : p.split(u'\n'))
                if (l.endsWith(parte))
                    ++cheias;
        QVERIFY2(cheias > 0, qPrintable(paginas.join(u"\n=====\n")));
    }

    // Sheet 27 prints its quarters on one page, with the captions of its
    // rate and incentive between its lines 2 and 3.
    void sheet_27_all_quarters_on_one_page()
    {
        Prepara();
        Nova({QStringLiteral("In_FinorFinamFunres")});
        const QStringList paginas = Imprime({{QStringLiteral("27"), 2}});
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(Em_Ordem(paginas[0], {"1º Trimestre", "Percentual    Valor Líquido do\n", "(%)           Incentivo\n",
                                       "2º Trimestre", "3º Trimestre", "4º Trimestre"}),
                 qPrintable(paginas[0]));
    }

    // A stored value no amount can hold (1e15, a damaged file) prints in full
    // digits where the screen shows it, with the rest of the sheet; its load
    // names it once.
    void sheet_27_prints_a_value_no_amount_holds()
    {
        Prepara();
        const int chave = Nova({QStringLiteral("In_FinorFinamFunres")});
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_APLICACOES_INCENTIVOS_FISCAIS SET Linha_01 = 1e15 "
                                              "WHERE In_Declaracao = ? AND In_Trimestre = 2 AND In_Coluna = 2"),
                               {chave}));
        const QStringList paginas = Imprime({{QStringLiteral("27"), 2}});
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(Em_Ordem(paginas[0], {"1º Trimestre", "2º Trimestre", "1000000000000000", "3º Trimestre",
                                       "4º Trimestre", "Total das Aplicações"}),
                 qPrintable(paginas[0]));
        QVERIFY(!paginas[0].contains(u"NÃO PREENCHIDA"));
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY2(caixas->pedidos[0].texto.contains(u"linha 01 - "), qPrintable(caixas->pedidos[0].texto));
    }

    // A row of 17R out of place (quarter 0) or a second row of a held place
    // is printed nowhere: the sheet's note names it by its place as stored,
    // the place it may stand for prints nothing where no row holds it, and
    // the printout writes nothing.
    void sheet_17R_with_a_row_out_of_place_data()
    {
        QTest::addColumn<QString>("plante");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<bool>("vago");
        QTest::newRow("quarter 0") << "UPDATE PJ_CSLL_LUCRO_REAL SET In_Trimestre = 0, Linha_01 = 777 WHERE rowid = "
                                      "(SELECT rowid FROM PJ_CSLL_LUCRO_REAL WHERE In_Declaracao = ? AND "
                                      "In_Trimestre = 3 AND In_Coluna = 1)"
                                   << "Trimestre 0 - Coluna 1: fora do lugar" << true;
        QTest::newRow("held twice") << "INSERT INTO PJ_CSLL_LUCRO_REAL (In_Declaracao, In_Trimestre, In_Coluna, Linha_01) "
                                       "VALUES (?, 3, 1, 777)"
                                    << "Trimestre 3 - Coluna 1: lugar ocupado por outro registro" << false;
    }
    void sheet_17R_with_a_row_out_of_place()
    {
        QFETCH(QString, plante);
        QFETCH(QString, nota);
        QFETCH(bool, vago);
        Prepara();
        const int chave = Nova({QStringLiteral("In_AtivRural")});
        Preenche_Linhas_Fichas(chave, QStringLiteral("1234.5"));
        QVERIFY(Banco::Executa(plante, {chave}));
        const QStringList antes = Retrato_Tabelas();
        const QStringList paginas = Imprime({{QStringLiteral("17R"), 2}});
        QCOMPARE(Retrato_Tabelas(), antes);
        const QString tudo = paginas.join(u'\n');
        QVERIFY2(!tudo.contains(u"777,00"), qPrintable(tudo));
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY2(caixas->pedidos[0].texto.contains(u"A ficha 17R guarda registros fora do seu lugar")
                     && caixas->pedidos[0].texto.contains(u'\n' + nota + u'\n'),
                 qPrintable(caixas->pedidos[0].texto));
        // The net profit of the third quarter: its general activity's value
        // as the row placed there holds it, or nothing for a vacant place.
        const QStringList terceiro = paginas.filter(QStringLiteral("3º Trimestre"));
        QVERIFY(!terceiro.isEmpty());
        const QStringList linhas = terceiro[0].split(u'\n').filter(QStringLiteral("Lucro Líquido antes da CSLL"));
        QCOMPARE(linhas.size(), 1);
        const QString primeira = linhas[0];
        const QString geral = vago ? QString() : QStringLiteral("1.234,50");
        QVERIFY2(primeira.endsWith(Campo(geral) + u' ' + Campo(QStringLiteral("1.234,50"))), qPrintable(primeira));
    }

    // 09A over a cost sheet holding a text that is no number: what reads it
    // prints as stored, through its line's mask as every other amount.
    void sheet_09A_over_a_damaged_source_prints_every_amount_masked()
    {
        Prepara();
        const int chave = Nova();
        Preenche_Linhas_Fichas(chave, QStringLiteral("1234.5"));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_DESPESAS_CUSTOS SET Linha_01 = '12,5' WHERE In_Declaracao = ? "
                                              "AND In_Trimestre = 1"),
                               {chave}));
        const QStringList antes = Retrato_Tabelas();
        const QStringList paginas = Imprime({{QStringLiteral("04A"), 2}, {QStringLiteral("09A"), 1}});
        QCOMPARE(Retrato_Tabelas(), antes);
        const QStringList de09A = paginas.filter(QStringLiteral("Ficha 09A"));
        QVERIFY(!de09A.isEmpty());
        static const QRegularExpression numero(QStringLiteral("^-?[0-9.]*[0-9],[0-9]+$"));
        static const QRegularExpression mascarado(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{3})*,[0-9]{2}$"));
        QStringList fora;
        for (const QString &p : de09A)
            for (const QString &l : p.split(u'\n').mid(2))    // under the page header
                for (const QString &t : l.split(u' ', Qt::SkipEmptyParts))
                    if (numero.match(t).hasMatch() && !mascarado.match(t).hasMatch())
                        fora << t;
        QVERIFY2(fora.isEmpty(), qPrintable(fora.join(u' ')));
        QCOMPARE(caixas->pedidos.size(), 1);    // 04A's note of its damaged cell
    }

    // 09A over a chain that reads a text: 04A's cost total reads it, 06A
    // carries that total into its net profit, whose stored figure is not the
    // one its rows give (a declaration another program wrote), and 09A's
    // profit reads it. 09A printed alone prints its profit as stored, as the
    // verification and the form keep it, never recomputed from the chain.
    void sheet_09A_over_a_damaged_chain_prints_what_reads_it_as_stored()
    {
        Prepara();
        const int chave = Nova();
        Preenche_Linhas_Fichas(chave, QStringLiteral("1234.5"));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_DESPESAS_CUSTOS SET Linha_03 = '12,5' WHERE In_Declaracao = ? "
                                              "AND In_Trimestre = 1 AND In_Coluna = 1"),
                               {chave}));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_DEMONSTRACAO_RESULTADO SET Linha_71 = Linha_71 - 5000 "
                                              "WHERE In_Declaracao = ? AND In_Trimestre = 1 AND In_Coluna = 1"),
                               {chave}));
        const QStringList antes = Retrato_Tabelas();
        const QStringList paginas = Imprime({{QStringLiteral("09A"), 2}});
        QCOMPARE(Retrato_Tabelas(), antes);
        const QString tudo = paginas.join(u'\n');
        QVERIFY2(!tudo.contains(u"3.765,50"), qPrintable(tudo));
        const QStringList primeiro = paginas.filter(QStringLiteral("1º Trimestre"));
        QVERIFY(!primeiro.isEmpty());
        const QStringList lucro = primeiro[0].split(u'\n').filter(QStringLiteral("Lucro Líquido antes do IRPJ"));
        QCOMPARE(lucro.size(), 1);
        QVERIFY2(lucro[0].endsWith(Campo(QStringLiteral("1.234,50")) + u' ' + Campo(QStringLiteral("1.234,50"))),
                 qPrintable(lucro[0]));
    }

    // Sheet 67A: its lines up to 13, then the statements of items 15 to 18;
    // the lines of those items are not printed.
    void sheet_67A_statements()
    {
        Prepara();
        const int chave = Nova();
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_15 = '2', Linha_16 = '1', Linha_17 = '0', "
                                              "Linha_18 = '9' WHERE In_Declaracao = ?")
                                   .arg(Tabela(QStringLiteral("67A"))),
                               {chave}));
        const QStringList paginas = Imprime({{QStringLiteral("67A"), 2}});
        QCOMPARE(User_Types_Public::Definicao_Ficha.Nu_Max_Linhas, 18);
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(Em_Ordem(paginas[0],
                          {Linha_Impressa(0), Linha_Impressa(13), "\n   15.Escrituração em Meio Magnético:  Sim",
                           "\n   16.Alteração de Capital na Forma dos art. 22 e 23 da Lei nº 9.249/95:  Não",
                           "\n   17.Opção pela Escrit., no Ativo, da Base de",
                           "\n      Cálc. Negativa da CSLL (MP 1.807/1999, art. 8º):  Não Marcado"}),
                 qPrintable(paginas[0]));
        QVERIFY(!paginas[0].contains(u"18.Método"));
        // The printout's build holds no line past 14: the lines of items 15
        // and 18 as the generic printer would print them.
        QCOMPARE(VarPublica::Linhas_Ficha.size(), 14);
        QVERIFY(!paginas[0].contains(u"   Escrituração em Meio Magnético "));
        QVERIFY(!paginas[0].contains(u"   Método de Avaliação de Estoques "));
    }

    // Sheet 67B of a declaration taxed by arbitration: the three labels,
    // without answers.
    void sheet_67B_labels_alone()
    {
        Prepara();
        Nova({QStringLiteral("In_Forma_Tributacao=3"), QStringLiteral("In_Trimestres_Arbitramento=1111")});
        const QStringList paginas = Imprime({{QStringLiteral("67B"), 2}});
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(Em_Ordem(paginas[0], {"Anterior      da Declaração", Linha_Impressa(0), "\n   13.Escrituração:\n",
                                       "   14.Regime de Apuração das Receitas:\n",
                                       "   15.Método de Avaliação de Estoques:"}),
                 qPrintable(paginas[0]));
        QVERIFY(paginas[0].endsWith(u"15.Método de Avaliação de Estoques:"));
    }

    // A date line prints as the grid shows it, beside text and amount lines
    // printed as they are.
    void sheet_38_prints_its_date_as_a_date()
    {
        Prepara();
        const int chave = Nova();
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_01 = 1500, Linha_17 = 'Assembleia Geral', "
                                              "Linha_18 = '30042011' WHERE In_Declaracao = ?")
                                   .arg(Tabela(QStringLiteral("38"))),
                               {chave}));
        const QStringList paginas = Imprime({{QStringLiteral("38"), 1}});
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(Em_Ordem(paginas[0], {Linha_Impressa(1), "1.500,00\n", "Assembleia Geral\n",
                                       "Data da Aprovação da Destinação do Resultado", "30/04/2011"}),
                 qPrintable(paginas[0]));
        QVERIFY(!paginas[0].contains(u"30042011"));
    }

    // Sheet 22 goes on under sheet 21 in a folder run, its title between
    // rules; as the sheet on screen it opens its own page.
    void sheet_22_under_sheet_21_data()
    {
        QTest::addColumn<bool>("naTela");
        QTest::newRow("folder") << false;
        QTest::newRow("on screen") << true;
    }
    void sheet_22_under_sheet_21()
    {
        QFETCH(bool, naTela);
        Prepara();
        QVERIFY(Estabelecimento_IPI() > 0);
        VarPublica::Impressao_Ficha_Corrente = naTela;
        const QStringList paginas = Imprime({{QStringLiteral("21"), 3}, {QStringLiteral("22"), 3}});
        const QString cnpj = QStringLiteral("CNPJ do Estabelecimento: 11.222.333/0002-92");
        if (naTela) {
            QCOMPARE(paginas.size(), 2);
            QVERIFY(Em_Ordem(paginas[1], {"Pag. 2\n", "Ficha 22", cnpj}));
            return;
        }
        QCOMPARE(paginas.size(), 1);
        const QStringList linhas = paginas[0].split(u'\n');
        const qsizetype titulo = linhas.indexOf(QStringLiteral("   ") + User_Types_Public::Definicao_Ficha.No_Descricao_Impressao);
        QVERIFY2(titulo > 0 && Regra(linhas[titulo - 1]) && Regra(linhas[titulo + 1]), qPrintable(paginas[0]));
        QVERIFY(linhas.mid(0, titulo).join(u'\n').contains(cnpj));
        QVERIFY(linhas.mid(titulo).join(u'\n').contains(cnpj));
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // Sheets 11 and 16 of a declaration with balance-basis months: the lines
    // the month's basis opens (the tax due in the months before, the tax
    // withheld in them, here typed in every month) print as amounts in each
    // month that has them, as the form shows them in that month, and blank
    // in a month that has them not. The printout writes nothing.
    void estimates_print_every_amount_formatted_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("balanco");          // the months on the balance basis
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QStringList>("meses");        // what the line prints, January to April
        QTest::newRow("11 line 7") << "11" << "PJ_IR_MENSAL_ESTIMATIVA" << "2,3"
                                   << "(-) Imposto de Renda Devido em Meses Anteriores"
                                   << QStringList{"", "10.500,00", "21.000,00", ""};
        QTest::newRow("11 line 12") << "11" << "PJ_IR_MENSAL_ESTIMATIVA" << "2,3"
                                    << "(-) Imposto de Renda Retido na Fonte em Meses Anteriores Não Deduzido"
                                    << QStringList{"", "1.234,50", "1.234,50", ""};
        QTest::newRow("16 line 5") << "16" << "PJ_CSLL_MENSAL_ESTIMATIVA" << "2"
                                   << "(-) CSLL Devida em Meses Anteriores" << QStringList{"", "4.500,00", "", ""};
    }
    void estimates_print_every_amount_formatted()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, tabela);
        QFETCH(QString, balanco);
        QFETCH(QString, linha);
        QFETCH(QStringList, meses);
        Prepara();
        const int chave = Nova({QStringLiteral("In_Forma_Apuracao=1"), QStringLiteral("In_Meses_Periodo=111100000000"),
                                QStringLiteral("In_Meses_Real=111100000000"),
                                QStringLiteral("In_PJ_Sujeita_Aliquota_CSLL_15=2")});
        // The base grows by 50.000,00 a month; 11's tax withheld in the months
        // before is typed wherever the month has it.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_01 = In_Mes * 50000, In_Forma_Calc = "
                                              "CASE WHEN In_Mes IN (%2) THEN '1' ELSE '0' END WHERE In_Declaracao = ?")
                                   .arg(tabela, balanco),
                               {chave}));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_IR_MENSAL_ESTIMATIVA SET Linha_12 = 1234.5 "
                                              "WHERE In_Declaracao = ?"),
                               {chave}));
        const QStringList antes = Retrato_Tabelas();
        const QStringList paginas = Imprime({{ficha, 1}});
        QCOMPARE(Retrato_Tabelas(), antes);
        const QString tudo = paginas.join(u'\n');
        const QStringList fora = Numeros_Sem_Mascara(paginas);
        QVERIFY2(fora.isEmpty(), qPrintable(fora.join(u' ')));
        const QStringList impressas = tudo.split(u'\n').filter(QStringLiteral("   ") + linha);
        QCOMPARE(impressas.size(), meses.size());
        for (qsizetype m = 0; m < meses.size(); ++m)
            QVERIFY2(meses[m].isEmpty() ? impressas[m].trimmed() == linha : impressas[m].endsWith(u' ' + meses[m]),
                     qPrintable(QStringLiteral("month %1: %2").arg(m + 1).arg(impressas[m])));
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // The sheets whose option rules open a line in some periods only, the
    // first period printed among those that have it not: each period prints
    // the line as the form shows it there, its amounts formatted (value
    // column 2 of 04A too), blank where the period has it not. Every amount
    // column holds 1.234,50. The printout writes nothing.
    void rule_opened_lines_print_formatted_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("linhas");       // the start of their descriptions
        QTest::addColumn<QStringList>("periodos");     // the figures of each of them, period by period
        const QString v = QStringLiteral("1.234,50");
        // Quarter 1 of real profit beside no arbitrated one; 2 and 4 beside the arbitrated 3.
        QTest::newRow("04A line 47")
            << QStringList{"In_Forma_Tributacao=9", "In_Trimestres_Apuracao_IR_CSLL=1141", "In_Trimestres_Real=1101",
                           "In_Trimestres_Arbitramento=0010"}
            << "04A" << 2 << QStringList{"Custos dos Períodos de Apuração do Lucro Arbitrado"}
            << QStringList{"", v + u' ' + v, v + u' ' + v};
        // Quarter 1 assessed neither by month nor by quarter.
        QTest::newRow("12A lines 19 and 20")
            << QStringList{"In_Trimestres_Apuracao_IR_CSLL=0111"} << "12A" << 1
            << QStringList{"(-) Imposto de Renda Mensal Pago por Estimativa",
                           "(-) Parcelamento Formalizado de IR sobre a Base de Cálculo Estimada"}
            << QStringList{"", v, v, v};
        // Quarter 1 presumed, quarter 2 arbitrated.
        const QStringList presumido{"In_Forma_Tributacao=9", "In_Trimestres_Presumido=1000",
                                    "In_Trimestres_Arbitramento=0100", "In_Trimestres_Real=0011",
                                    "In_Trimestres_Apuracao_IR_CSLL=3411"};
        QTest::newRow("18A lines 21 and 22")
            << presumido << "18A" << 1
            << QStringList{"Receita Bruta da Venda de Unidades Imobiliárias",
                           "(-) Custo das Unidades Imobiliárias Vendidas"}
            << QStringList{"", v};
        QTest::newRow("18A line 23") << presumido << "18A" << 1 << QStringList{"RESULTADO DAS ATIVIDADES IMOBILIÁRIAS"}
                                     << QStringList{"", "0,00"};
        // The first quarter arbitrated: its months have no parcel settled with losses.
        QStringList meses{"", "", ""};
        for (int m = 4; m <= 12; ++m)
            meses << v;
        QTest::newRow("68A lines 9 and 10")
            << QStringList{"In_Forma_Tributacao=4", "In_Trimestres_Apuracao_IR_CSLL=4111",
                           "In_Trimestres_Arbitramento=1000", "In_Trimestres_Real=0111",
                           "In_Meses_Periodo=111111111111", "In_Refis"}
            << "68A" << 1
            << QStringList{"Parcela Liquidada com Prejuízo Fiscal",
                           "Parcela Liquidada com Base de Cálculo Negativa da CSLL"}
            << meses;
    }
    void rule_opened_lines_print_formatted()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QString, ficha);
        QFETCH(int, tipo);
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, periodos);
        Prepara();
        const int chave = Nova(respostas);
        Preenche_Linhas_Fichas(chave, QStringLiteral("1234.5"));
        const QStringList antes = Retrato_Tabelas();
        const QStringList paginas = Imprime({{ficha, tipo}});
        QCOMPARE(Retrato_Tabelas(), antes);
        const QStringList impressas = paginas.join(u'\n').split(u'\n');
        static const QRegularExpression numero(QStringLiteral("^-?[0-9][0-9.,]*$"));
        for (const QString &linha : linhas) {
            QStringList figuras;
            for (const QString &l : impressas) {
                if (!l.startsWith(QStringLiteral("   ") + linha))
                    continue;
                QStringList daLinha;
                for (const QString &t : l.split(u' ', Qt::SkipEmptyParts))
                    if (numero.match(t).hasMatch())
                        daLinha << t;
                figuras << daLinha.join(u' ');
            }
            QCOMPARE(figuras, periodos);
        }
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // Sheet 21 holding one damaged cell (a regional text in line 07 of its
    // first column) and stale subtotals stored beside it: the cell prints as
    // stored, and so do the totals that read it, directly or through another
    // (its column's lines 11 and 12), under the one message naming it; every
    // other total prints computed, so that it is the sum of the lines printed
    // above it. The printout writes nothing.
    void sheet_21_with_a_damaged_cell_computes_the_other_totals()
    {
        Prepara();
        const int estabelecimento = Estabelecimento_IPI();
        QVERIFY(estabelecimento > 0);
        const QList<QVariantList> colunas = {
            {100.0, 200.5, 5.38, 4.0, 0.0, 44.04, QStringLiteral("12,5"), 100.0, 0.0, 7.0, 9.0},
            {10.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 3.0, 5.0},
            {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
        for (int c = 0; c < colunas.size(); ++c)
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE IPI_CREDITOS_DEBITOS SET Linha_01 = ?, Linha_02 = ?, "
                                                  "Linha_03 = ?, Linha_04 = ?, Linha_05 = ?, Linha_06 = ?, "
                                                  "Linha_07 = ?, Linha_08 = ?, Linha_10 = ?, Linha_11 = ?, "
                                                  "Linha_12 = ? WHERE In_Seq_Estabelecimento = ? AND In_Ficha = '21' "
                                                  "AND In_Coluna = ?"),
                                   QVariantList(colunas[c]) << estabelecimento << c + 1));
        const qint64 alteracoes = Alteracoes();
        const QStringList paginas = Imprime({{QStringLiteral("21"), 3}});
        QCOMPARE(Alteracoes(), alteracoes);
        const auto valores = [&](const QString &descricao) {
            for (const QString &p : paginas)
                for (const QString &l : p.split(u'\n'))
                    if (l.contains(descricao))
                        return l.mid(l.indexOf(descricao) + descricao.size()).split(u' ', Qt::SkipEmptyParts);
            return QStringList();
        };
        QCOMPARE(valores(QStringLiteral("Subtotal (Linhas 01 a 05)")), (QStringList{"309,88", "10,00", "1,00"}));
        QCOMPARE(valores(QStringLiteral("Insumos Importados")), (QStringList{"12,5", "0,00", "0,00"}));
        QCOMPARE(valores(QStringLiteral("Subtotal (Linhas 07 a 10)")), (QStringList{"7,00", "0,00", "0,00"}));
        QCOMPARE(valores(QStringLiteral("Total das Entradas (Linhas 06 + 11)")),
                 (QStringList{"9,00", "10,00", "1,00"}));
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY2(caixas->pedidos[0].texto.contains(u"linha 07 - ") && caixas->pedidos[0].texto.contains(u"12,5"),
                 qPrintable(caixas->pedidos[0].texto));
    }
};

QTEST_GUILESS_MAIN(tst_F_ImprimirDeclaracao_Linhas_Entregue)
#include "tst_F_ImprimirDeclaracao_Linhas_Entregue.moc"
