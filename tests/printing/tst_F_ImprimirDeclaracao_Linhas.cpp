// The line-sheet printer over the small dictionary of the sheet engine's
// tests: periods, pages, value columns, statements and failures, each sheet
// built from rows stored for declaration 1 and printed to memory.
#include "../sheets/model/Ficha_Teste.h"
#include "Paginas_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "printing/F_ImprimirDeclaracao.h"
#include "printing/F_ImprimirDeclaracao_Fichas.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Paginas_Teste;

namespace {

const QStringList Tabelas = {"PJ_LUCRO_REAL", "PJ_CSLL_MENSAL_ESTIMATIVA", "PJ_INFORMACOES_PREVIDENCIARIAS",
                             "TC_RESUMO_ENTRADA_SAIDA_EXTERIOR",
                             "IPI_CREDITOS_DEBITOS", "IPI_ESTABELECIMENTOS", "TRANSPORTE"};

// The lines of the pages that hold the text.
QStringList Linhas_Com(const QStringList &paginas, const QString &texto)
{
    QStringList linhas;
    for (const QString &p : paginas)
        for (const QString &l : p.split(u'\n'))
            if (l.contains(texto))
                linhas << l;
    return linhas;
}

}

class tst_F_ImprimirDeclaracao_Linhas : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;
    std::unique_ptr<ScriptedResponder> caixas;

    // The sheet printed alone into a document of its own; its pages as text.
    QStringList Imprime(const QString &ficha, int tipo)
    {
        VarPublica::Numero_Pagina = 0;
        if (!PrintSurface::open(pasta.path()))
            return {};
        F_ImprimirDeclaracao::Imprime_Ficha_Linhas(ficha, tipo);
        PrintSurface::endDoc();
        const QList<PrintSurface::Document> enviados = PrintSurface::takeSent();
        return enviados.isEmpty() ? QStringList() : Paginas(enviados.first());
    }

    // Sheet 09AR's rows of the quarters of the mask, item 2 holding 100 times
    // the quarter in value column 1 and that plus 10 in value column 2.
    void Grava_09AR(const QString &mascara)
    {
        User_Types_Public::Declaracao_Corrente.In_Trimestres_Real = mascara;
        for (int q = 1; q <= 4; ++q)
            if (mascara[q - 1] == u'1')
                for (int coluna = 1; coluna <= 2; ++coluna)
                    QVERIFY(Ficha_Teste::Grava_Linha(QStringLiteral("PJ_LUCRO_REAL"),
                                                     {"In_Trimestre", q, "In_Coluna", coluna, "Linha_02", 100.0 * q + (coluna - 1) * 10}));
    }

private slots:
    void initTestCase()
    {
        QString erro;
        QVERIFY2(Ficha_Teste::Abre_Fixture(pasta.path(), &erro), qPrintable(erro));
        const char *meses[14] = {"Dezembro", "Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                 "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro", "Janeiro"};
        for (int i = 0; i < 14; ++i)
            VarPublica::Nomes_Meses[i] = QString::fromUtf8(meses[i]).rightJustified(9, u' ');
    }

    void init()
    {
        Ficha_Teste::Declaracao_Padrao();
        Ficha_Teste::Sem_Ficha_Aberta();
        User_Types_Public::Declaracao_Corrente.Nu_CNPJ = QStringLiteral("11222333000181");
        for (const QString &tabela : Tabelas)
            QVERIFY(Ficha_Teste::Executa(QStringLiteral("DELETE FROM %1").arg(tabela)));
        F_ImprimirDeclaracao::Cancelamento_Solicitado = 0;
        VarPublica::Impressao_Ficha_Corrente = false;
        caixas = std::make_unique<ScriptedResponder>();
        PrintSurface::killDoc();
        PrintSurface::takeSent();
    }

    void cleanup()
    {
        caixas.reset();
        PrintSurface::killDoc();
    }

    // Sheet 09AR prints each quarter of its mask on a page of its own; the
    // values of a quarter come from its own grid columns, the quarter left
    // out moving nothing. A mask without quarters prints nothing at all.
    void quarters_of_the_mask_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("1101") << "1101" << QStringList{"1º Trimestre", "2º Trimestre", "4º Trimestre"};
        QTest::newRow("0010") << "0010" << QStringList{"3º Trimestre"};
        QTest::newRow("0000") << "0000" << QStringList{};
    }
    void quarters_of_the_mask()
    {
        QFETCH(QString, mascara);
        QFETCH(QStringList, titulos);
        Grava_09AR(mascara);
        const QStringList paginas = Imprime(QStringLiteral("09AR"), 2);
        QCOMPARE(paginas.size(), titulos.size());
        for (int i = 0; i < titulos.size(); ++i) {
            const int q = titulos[i].left(1).toInt();
            const QString valores = QStringLiteral("%1,00").arg(100 * q).rightJustified(18, u' ') + u' '
                                    + QStringLiteral("%1,00").arg(100 * q + 10).rightJustified(18, u' ');
            QVERIFY2(Em_Ordem(paginas[i], {QStringLiteral("Pag. %1\n").arg(i + 1), "Ficha 09AR", "Discriminação",
                                           titulos[i], "Lucro Líquido antes do IRPJ", valores, "Lucro Real"}),
                     qPrintable(paginas[i]));
            QCOMPARE(paginas[i].count(u"Trimestre"), 1);
        }
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // Kind 2: each value right-aligned in 18 characters, one blank between
    // the two; a value too long for its field is printed whole, a blank
    // before it; the values of every line end in the same column.
    void value_fields_of_a_two_column_line_data()
    {
        QTest::addColumn<double>("geral");
        QTest::addColumn<double>("rural");
        QTest::addColumn<QString>("parte");
        QTest::newRow("18 characters each") << 999999999999.99 << -99999999999.99
                                            << "999.999.999.999,99 -99.999.999.999,99";
        QTest::newRow("short") << 1.5 << 0.0 << QString(14, u' ') + "1,50" + QString(15, u' ') + "0,00";
        QTest::newRow("19 characters") << -100000000000.0 << 7.0
                                       << " -100.000.000.000,00" + QString(15, u' ') + "7,00";
    }
    void value_fields_of_a_two_column_line()
    {
        QFETCH(double, geral);
        QFETCH(double, rural);
        QFETCH(QString, parte);
        User_Types_Public::Declaracao_Corrente.In_Trimestres_Real = QStringLiteral("1000");
        QVERIFY(Ficha_Teste::Grava_Linha(QStringLiteral("PJ_LUCRO_REAL"), {"In_Trimestre", 1, "In_Coluna", 1, "Linha_02", geral}));
        QVERIFY(Ficha_Teste::Grava_Linha(QStringLiteral("PJ_LUCRO_REAL"), {"In_Trimestre", 1, "In_Coluna", 2, "Linha_02", rural}));
        const QStringList paginas = Imprime(QStringLiteral("09AR"), 2);
        QCOMPARE(paginas.size(), 1);
        const QStringList linha = Linhas_Com(paginas, QStringLiteral("Lucro Líquido antes do IRPJ"));
        QCOMPARE(linha.size(), 1);
        QVERIFY2(linha[0].endsWith(u' ' + parte), qPrintable(linha[0]));
        const QStringList real = Linhas_Com(paginas, QStringLiteral("   Lucro Real   "));
        QCOMPARE(real.size(), 1);
        QCOMPARE(real[0].size(), linha[0].size());
    }

    // Sheet 16: three months of the mask a page, each headed by its month and
    // the basis of its estimate; the fourth month opens the next page.
    void monthly_estimate_three_months_a_page()
    {
        User_Types_Public::Declaracao_Corrente.In_Meses_Periodo = QStringLiteral("111100000000");
        for (int mes = 1; mes <= 4; ++mes)
            QVERIFY(Ficha_Teste::Grava_Linha(QStringLiteral("PJ_CSLL_MENSAL_ESTIMATIVA"),
                                             {"In_Mes", mes, "In_Coluna", 1, "In_Forma_Calc", mes == 2 ? "1" : "0",
                                              "Linha_01", 1000.0 * mes}));
        const QStringList paginas = Imprime(QStringLiteral("16"), 1);
        QCOMPARE(paginas.size(), 2);
        const QString forma = QStringLiteral("   FORMA DE DETERMINAÇÃO DA BASE DE CÁLCULO DA CSLL");
        const QString receita = QStringLiteral("\n     Com Base na Receita Bruta e Acréscimos\n");
        const QString balanco = QStringLiteral("\n     Com Base em Balanço ou Balancete de Suspensão ou Redução\n");
        QVERIFY2(Em_Ordem(paginas[0], {"Pag. 1", "Janeiro", forma, receita, "Base de Cálculo da CSLL", "1.000,00",
                                       "Fevereiro", forma, balanco, "2.000,00", "Março", forma, receita, "3.000,00"}),
                 qPrintable(paginas[0]));
        QVERIFY2(Em_Ordem(paginas[1], {"Pag. 2", "Abril", forma, receita, "4.000,00"}), qPrintable(paginas[1]));
        QVERIFY(!paginas[1].contains(u"Março"));
    }

    // A month's basis stored empty prints as the gross revenue, as "0" does;
    // a value no option stands for prints no basis.
    void monthly_basis_heading_data()
    {
        QTest::addColumn<QVariant>("base");
        QTest::addColumn<QString>("impressa");
        const QString receita = QStringLiteral("Com Base na Receita Bruta e Acréscimos");
        QTest::newRow("0") << QVariant("0") << receita;
        QTest::newRow("1") << QVariant("1") << "Com Base em Balanço ou Balancete de Suspensão ou Redução";
        QTest::newRow("Null") << QVariant() << receita;
        QTest::newRow("empty") << QVariant("") << receita;
        QTest::newRow("blank") << QVariant(" ") << receita;
        QTest::newRow("a letter") << QVariant("X") << "";
    }
    void monthly_basis_heading()
    {
        QFETCH(QVariant, base);
        QFETCH(QString, impressa);
        User_Types_Public::Declaracao_Corrente.In_Meses_Periodo = QStringLiteral("100000000000");
        QVERIFY(Ficha_Teste::Grava_Linha(QStringLiteral("PJ_CSLL_MENSAL_ESTIMATIVA"),
                                         {"In_Mes", 1, "In_Coluna", 1, "In_Forma_Calc", base, "Linha_01", 1000.0}));
        const QStringList paginas = Imprime(QStringLiteral("16"), 1);
        QCOMPARE(paginas.size(), 1);
        const QString forma = QStringLiteral("   FORMA DE DETERMINAÇÃO DA BASE DE CÁLCULO DA CSLL");
        if (impressa.isEmpty())
            QVERIFY2(Em_Ordem(paginas[0], {"Janeiro", forma, "1.000,00"}) && !paginas[0].contains(u"Com Base"),
                     qPrintable(paginas[0]));
        else
            QVERIFY2(Em_Ordem(paginas[0], {"Janeiro", forma, "\n     " + impressa + "\n", "1.000,00"}),
                     qPrintable(paginas[0]));
    }

    // Sheet 21 heads its values with the establishment's CNPJ and prints
    // three fields of 18 characters a line.
    void establishment_sheet_three_columns()
    {
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) "
                                              "VALUES (1, '000292')"),
                               {}, &q));
        const int estabelecimento = q.lastInsertId().toInt();
        User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento = estabelecimento;
        User_Types_Public::Estabelecimento_Corrente.Nu_CNPJ_Estabelecimento = QStringLiteral("000292 ");
        QVERIFY(Banco::Insere_Creditos_Debitos_IPI(estabelecimento));
        QVERIFY(Ficha_Teste::Executa(QStringLiteral("UPDATE IPI_CREDITOS_DEBITOS SET Linha_01 = In_Coluna * 1000 "
                                                    "WHERE In_Ficha = '21'")));
        const QStringList paginas = Imprime(QStringLiteral("21"), 3);
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(Em_Ordem(paginas[0], {"Ficha 21", "\n   CNPJ do Estabelecimento: 11.222.333/0002-92\n", "Discriminação",
                                       "Valor Contábil     Base de Cálculo     IPI Creditado\n",
                                       "Entradas do Mercado Nacional"}),
                 qPrintable(paginas[0]));
        const QStringList linha = Linhas_Com(paginas, QStringLiteral("Entradas do Mercado Nacional"));
        QVERIFY2(linha[0].endsWith(QStringLiteral("1.000,00").rightJustified(19, u' ')
                                   + QStringLiteral("2.000,00").rightJustified(19, u' ')
                                   + QStringLiteral("3.000,00").rightJustified(19, u' ')),
                 qPrintable(linha[0]));
    }

    // A total line prints the sum of the lines as they print, each rounded
    // to the cent: halves of a cent stored by another program do not make
    // the total differ from what the page adds up to.
    void a_total_line_is_the_sum_of_the_printed_lines()
    {
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) "
                                              "VALUES (1, '000292')"),
                               {}, &q));
        const int estabelecimento = q.lastInsertId().toInt();
        User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento = estabelecimento;
        QVERIFY(Banco::Insere_Creditos_Debitos_IPI(estabelecimento));
        const QList<QVariantList> colunas = {{0.005, 0.005}, {9800.005, -0.005}, {1.004, 1.004}};
        for (int c = 0; c < colunas.size(); ++c)
            QVERIFY(Ficha_Teste::Executa(QStringLiteral("UPDATE IPI_CREDITOS_DEBITOS SET Linha_01 = ?, Linha_02 = ?, "
                                                        "Linha_03 = NULL WHERE In_Ficha = '21' AND In_Coluna = ?"),
                                         {colunas[c][0], colunas[c][1], c + 1}));
        const QStringList paginas = Imprime(QStringLiteral("21"), 3);
        const auto valores = [&](const QString &linha) {
            const QStringList l = Linhas_Com(paginas, linha);
            return l.isEmpty() ? QStringList() : l.first().mid(l.first().indexOf(linha) + linha.size()).split(u' ', Qt::SkipEmptyParts);
        };
        QCOMPARE(valores(QStringLiteral("Entradas do Mercado Nacional")), (QStringList{"0,01", "9.800,01", "1,00"}));
        QCOMPARE(valores(QStringLiteral("Entradas do Mercado Externo")), (QStringList{"0,01", "-0,01", "1,00"}));
        QCOMPARE(valores(QStringLiteral("Total")), (QStringList{"0,02", "9.800,00", "2,00"}));
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // Sheet 70 states the answer of the exempt entity before its lines; no
    // answer, however stored, is not marked; a code of no option states
    // nothing.
    void sheet_70_statement_data()
    {
        QTest::addColumn<QVariant>("codigo");
        QTest::addColumn<QString>("enunciado");
        const QString naoMarcado = QStringLiteral("Entidade Imune/Isenta de Contribuição Previdenciária:  Não Marcado");
        QTest::newRow("yes") << QVariant("1") << "Entidade Imune/Isenta de Contribuição Previdenciária:  Sim";
        QTest::newRow("not marked") << QVariant("0") << naoMarcado;
        QTest::newRow("blank") << QVariant(" ") << naoMarcado;
        QTest::newRow("Null") << QVariant() << naoMarcado;
        QTest::newRow("no option") << QVariant("7") << QString();
    }
    void sheet_70_statement()
    {
        QFETCH(QVariant, codigo);
        QFETCH(QString, enunciado);
        QVERIFY(Ficha_Teste::Grava_Linha(QStringLiteral("PJ_INFORMACOES_PREVIDENCIARIAS"),
                                         {"In_Trimestre", 4, "In_Coluna", 1, "In_Entidade_Imune_Isenta", codigo}));
        const QStringList paginas = Imprime(QStringLiteral("70"), 1);
        QCOMPARE(paginas.size(), 1);
        if (enunciado.isEmpty())
            QVERIFY(!paginas[0].contains(u"Entidade Imune/Isenta"));
        else
            QVERIFY2(Em_Ordem(paginas[0], {"Discriminação", "\n   " + enunciado + "\n", "Receita Bruta da Atividade Rural"}),
                     qPrintable(paginas[0]));
    }

    // Sheet 29A states whether the company is one of those the transfer
    // pricing rules name, word-wrapped within 60 characters, before its lines.
    void sheet_29A_statement_data()
    {
        QTest::addColumn<QVariant>("codigo");
        QTest::addColumn<QString>("resposta");
        QTest::newRow("yes") << QVariant("1") << "Sim";
        QTest::newRow("no") << QVariant("0") << "Não";
        // An empty answer, however stored, is "NÃO" on the form.
        QTest::newRow("blank") << QVariant(" ") << "Não";
        QTest::newRow("empty") << QVariant("") << "Não";
        QTest::newRow("Null") << QVariant() << "Não";
        // A value no option stands for states the question alone, as the
        // form shows no choice.
        QTest::newRow("a letter") << QVariant("S") << "";
    }
    void sheet_29A_statement()
    {
        QFETCH(QVariant, codigo);
        QFETCH(QString, resposta);
        QVERIFY(Ficha_Teste::Grava_Linha(QStringLiteral("TC_RESUMO_ENTRADA_SAIDA_EXTERIOR"),
                                         {"In_Trimestre", 4, "In_Coluna", 1, "In_PJ_Enquadrada", codigo}));
        const QStringList paginas = Imprime(QStringLiteral("29A"), 1);
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(Em_Ordem(paginas[0], {"Discriminação", "\n   PJ ENQUADRADA NOS ARTIGOS 35 OU 36 DA IN QTS N° 243/2002,\n",
                                       "   COM REDAÇÃO DAS IN QTS N° 382/2003 E 703/2006:"
                                           + (resposta.isEmpty() ? QString() : u' ' + resposta) + "\n",
                                       "   Receitas de Exportação"}),
                 qPrintable(paginas[0]));
    }

    // A kind of columns the printer does not know: one message a line, and
    // no line printed.
    void unknown_kind_of_columns()
    {
        Grava_09AR(QStringLiteral("1000"));
        const QStringList paginas = Imprime(QStringLiteral("09AR"), 4);
        QCOMPARE(caixas->pedidos.size(), 6);
        for (const MessageService::Pedido &p : caixas->pedidos) {
            QCOMPARE(p.texto, QString("Erro Qtd Colunas Impressao"));
            QCOMPARE(p.icone(), MessageService::vbCritical);
        }
        QCOMPARE(paginas.size(), 1);
        QVERIFY(paginas[0].contains(u"Ficha 09AR"));
        QVERIFY(!paginas[0].contains(u"Lucro Líquido"));
    }

    // A stored text that is no number prints as stored with the rest of the
    // sheet, as a number no amount holds does; its load names it once.
    void a_text_that_is_no_number_prints_as_stored()
    {
        Grava_09AR(QStringLiteral("1000"));
        QVERIFY(Ficha_Teste::Executa(QStringLiteral("UPDATE PJ_LUCRO_REAL SET Linha_02 = 'dez reais' WHERE In_Coluna = 1")));
        const QStringList paginas = Imprime(QStringLiteral("09AR"), 2);
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(Em_Ordem(paginas[0], {"Ficha 09AR", "dez reais", "110,00"}), qPrintable(paginas[0]));
        QVERIFY(!paginas[0].contains(u"NÃO PREENCHIDA"));
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY(caixas->pedidos[0].texto.contains(u"linha 02 - "));
    }

    // A stored number no amount can hold prints in full digits with the rest
    // of the sheet; its load names it once.
    void a_value_no_amount_holds_prints_in_full_digits()
    {
        Grava_09AR(QStringLiteral("1000"));
        QVERIFY(Ficha_Teste::Executa(QStringLiteral("UPDATE PJ_LUCRO_REAL SET Linha_02 = 1e15 WHERE In_Coluna = 1")));
        const QStringList paginas = Imprime(QStringLiteral("09AR"), 2);
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(Em_Ordem(paginas[0], {"Ficha 09AR", "1000000000000000", "110,00"}), qPrintable(paginas[0]));
        QVERIFY(!paginas[0].contains(u"NÃO PREENCHIDA"));
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY(caixas->pedidos[0].texto.contains(u"linha 02 - "));
    }

    // A cancelled run prints nothing of the sheet.
    void a_cancelled_run_prints_nothing()
    {
        Grava_09AR(QStringLiteral("1111"));
        F_ImprimirDeclaracao::Cancelamento_Solicitado = -1;
        QVERIFY(Imprime(QStringLiteral("09AR"), 2).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_F_ImprimirDeclaracao_Linhas)
#include "tst_F_ImprimirDeclaracao_Linhas.moc"
