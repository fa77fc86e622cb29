/*
 * Checks the text lines and frames of frmDadContr against declarations stored with different
 * answers. init() builds and opens a new temporary program, Cria() stores one declaration, and the
 * form or Monta_Textos() then turns the current declaration into titles and visibility. The link
 * between these steps is the global Declaracao_Corrente: the form takes no argument, so the
 * declaration must be created before the form is. cleanup() clears that global so that no row sees
 * the declaration of the row before.
 */
#include "Fichas_Cadastro_Teste.h"
#include "declaration/frmDadContr.h"
#include "foundation/User_Types_Public.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <memory>

using namespace Fichas_Cadastro_Teste;

namespace {

// Both ends are included, so Ate(33, 42) gives the ten strings "33" to "42"; a start above the end
// gives an empty list. The numbers are text because the hidden lines are looked up with
// QString::number().
QStringList Ate(int de, int ate)
{
    QStringList linhas;
    for (int i = de; i <= ate; ++i)
        linhas << QString::number(i);
    return linhas;
}

}

// Qt Test runs the private slots as tests and pairs each with the slot of the same name ending in
// _data, so renaming one means renaming the other.
class tst_frmDadContr : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

private slots:
    // Runs before each data row, not just once per test function. A failed QVERIFY here keeps that
    // row's test from running.
    void init()
    {
        Prepara_Edicao();
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
    }

    void cleanup()
    {
        // Destroys the program now. Left to the next assignment in init(), the old one would still
        // exist while Prepara_Edicao() runs and the new one is constructed.
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
    }

    // Each row: the answers stored (see Declaracao_Teste::Insere: form 1,
    // qualification 1, the whole of 2010, every answer "0"), the texts of some
    // lines ("line|text"), the lines hidden and the frames hidden.
    void the_lines_follow_the_form_of_taxation_data()
    {
        // The names and types must match the QFETCH calls in the test, and each row must stream
        // its values in this order.
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QStringList>("linhasOcultas");
        QTest::addColumn<QStringList>("quadrosOcultos");

        // In_PJ_Sujeita_Aliquota_CSLL_15=2 must read NÃO, while In_Paes=2 leaves nothing after its
        // colon. The empty list of hidden lines is itself a check: even lines with no text must
        // not be hidden.
        QTest::newRow("form 1, normal, not rectifying")
            << QStringList{"In_Forma_Apuracao=1", "In_PJ_Sujeita_Aliquota_CSLL_15=2", "In_Oper_Exterior",
                           "In_Oper_Exterior_Pessoa", "In_IPI", "In_AtivRural", "In_Paes=2"}
            << QStringList{"0|Ano-calendário:  2010",
                           "1|",
                           "2|Retificadora:  NÃO",
                           "3|",
                           "4|Período:  01/01/2010    a    31/12/2010",
                           "5|Forma de Tributação do Lucro:  Lucro Real",
                           "6|Qualificação da Pessoa Jurídica:  PJ em Geral",
                           "7|Apuração do IRPJ e da CSLL:  Anual",
                           "8|",
                           "9|Atividade Rural:  SIM",
                           "10|Apuração e Informações de IPI no Período:  SIM",
                           "12|",
                           "13|CNPJ:  11.222.333/0001-81",
                           "14|",
                           "15|",
                           "16|Operações com o Exterior:  SIM",
                           "17|Operações com Pessoa Vinculada/Interposta Pessoa/País com Tributação Favorecida:  SIM",
                           "18|Doações a Campanhas Eleitorais:  NÃO",
                           "19|Lucro da Exploração:  NÃO",
                           "20|Participações no Exterior:  NÃO",
                           "21|Administradora de Fundos e Clubes de Investimento:  NÃO",
                           "22|Optante pelo Refis:  NÃO",
                           "23|",
                           "24|Finor/Finam/Funres:  NÃO",
                           "25|",
                           "26|Optante pelo Paes: ",
                           "33|Inovação Tecnológica e Desenvolvimento Tecnológico: NÃO",
                           "37|PJ Comercial Exportadora: NÃO",
                           "39|Inclusão no Simples Nacional: NÃO ",
                           "42|PJ Sujeita à Alíquota da CSLL de 15%: NÃO",
                           "45|Participações em Consórcios de Empresas: NÃO"}
            << QStringList{} << QStringList{"Frame5"};

        QTest::newRow("form 4, arbitrated quarters")
            << QStringList{"In_Forma_Tributacao=4", "In_Forma_Apuracao=2", "In_Trimestres_Arbitramento=1001",
                           "In_PJ_Sujeita_Aliquota_CSLL_15=1"}
            << QStringList{"5|Forma de Tributação do Lucro:  Lucro Real/Arbitrado",
                           "7|Apuração do IRPJ e da CSLL:  Trimestral",
                           "8|",
                           "12|Trimestres de Arbitramento:  1º Trimestre e 4º Trimestre",
                           "23|",
                           "42|PJ Sujeita à Alíquota da CSLL de 15%: SIM"}
            << QStringList{"8", "23"} << QStringList{};

        QTest::newRow("form 6, immune, exempt from the CSLL computation")
            << QStringList{"In_Forma_Tributacao=6", "In_Forma_Apuracao=3", "In_Tipo_Entidade_Imunes_Isentas=99",
                           "In_Desenquadramento", "Da_Desenquadramento=15062010", "In_Qualificacao_PJ=0"}
            << QStringList{"5|Forma de Tributação do Lucro:  Imune do IRPJ",
                           "6|Tipo de Entidade:  Outras entidades imunes",
                           "7|Apuração da CSLL:  Desobrigada",
                           "8|Desenquadramento:  SIM              Data do Desenquadramento:  15/06/2010",
                           "12|", "23|", "33|", "37|", "39|", "41|", "42|"}
            << QStringList{"12", "23"} + Ate(33, 42) << QStringList{"Frame2", "Frame3", "Frame9"};

        QTest::newRow("form 7, exempt, quarterly")
            << QStringList{"In_Forma_Tributacao=7", "In_Forma_Apuracao=2", "In_Tipo_Entidade_Imunes_Isentas=11",
                           "In_Fundos_Clubes", "In_PJ_Sujeita_Aliquota_CSLL_15=1"}
            << QStringList{"6|Tipo de Entidade:  Sociedade cooperativa de crédito",
                           "7|Apuração da CSLL:  Trimestral",
                           "8|Desenquadramento:  NÃO ",
                           "21|Administradora de Fundos e Clubes de Investimento:  SIM",
                           "42|PJ Sujeita à Alíquota da CSLL de 15%: SIM"}
            << QStringList{"12", "23"} + Ate(33, 41) << QStringList{"Frame2", "Frame3"};

        QTest::newRow("form 8, each quarter its own assessment")
            << QStringList{"In_Forma_Tributacao=8", "In_Forma_Apuracao=2", "In_Trimestres_Apuracao_IR_CSLL=1234",
                           "In_Desenquadramento", "Da_Desenquadramento=01072010"}
            << QStringList{"5|Forma de Tributação do Lucro:  Lucro Presumido/Real",
                           "7|",
                           "12|",
                           "23|Apuração do IRPJ e da CSLL por Trimestre:  1º Trimestre Real-Estimativa,  2º Trimestre "
                           "Real-Trimestral,  3º Trimestre Presumido e 4º Trimestre Arbitrado",
                           "39|Inclusão no Simples Nacional: SIM        Data da Inclusão: 01/07/2010"}
            << QStringList{"8", "12"} << QStringList{};

        // The expected year and both ends of the period move from 2010 to 2011. The receipt
        // 123456789012 is shown grouped as 12.34.56.78.90-12.
        QTest::newRow("special situation, rectifying")
            << QStringList{"In_Situacao_Declaracao=1", "In_Evento=2", "Da_Evento=30062011", "Da_Periodo_Final=3006",
                           "In_Retificadora", "Nu_RecDecRetificada=123456789012"}
            << QStringList{"0|Ano-calendário:  2011",
                           "1|Situação Especial:  Fusão",
                           "2|Retificadora:  SIM",
                           "3|Nº do Recibo da KOVA a ser Retificada:  12.34.56.78.90-12",
                           "4|Período:  01/01/2011    a    30/06/2011",
                           "14|Data do Evento:  30/06/2011"}
            << QStringList{} << QStringList{"Frame5"};
    }

    void the_lines_follow_the_form_of_taxation()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QStringList, textos);
        QFETCH(QStringList, linhasOcultas);
        QFETCH(QStringList, quadrosOcultos);
        QVERIFY(Cria(respostas) > 0);

        frmDadContr ficha;
        for (const QString &t : textos) {
            const int linha = t.section(u'|', 0, 0).toInt();
            // Takes everything after the first bar, so "1|" expects an empty title. The comparison
            // is exact: trailing blanks, as in "39|Inclusão no Simples Nacional: NÃO ", count.
            QCOMPARE(ficha.lblTitulo[linha]->text(), t.section(u'|', 1));
        }
        // Goes through all lines, including those the row gives no text for. The form is never
        // shown, so isVisible() would be false throughout; isHidden() tells only whether the label
        // itself was hidden, whatever its frame does.
        for (int i = 0; i < Dados_Iniciais::Qtd_Textos; ++i)
            QVERIFY2(ficha.lblTitulo[i]->isHidden() == linhasOcultas.contains(QString::number(i)),
                     qPrintable(QStringLiteral("line %1").arg(i)));
        for (QFrame *quadro : {ficha.Frame2, ficha.Frame3, ficha.Frame4, ficha.Frame5, ficha.Frame9})
            QVERIFY2(quadro->isHidden() == quadrosOcultos.contains(quadro->objectName()),
                     qPrintable(quadro->objectName()));
        // The search goes through all descendants, so an edit field nested in a frame would fail
        // it too.
        QVERIFY(ficha.findChildren<QLineEdit *>().isEmpty());
    }

    // The composition itself needs no window.
    void the_texts_are_composed_without_a_window()
    {
        QVERIFY(Cria({"In_Forma_Tributacao=2", "In_Forma_Apuracao=2"}) > 0);
        const Dados_Iniciais::Tela tela = Dados_Iniciais::Monta_Textos(User_Types_Public::Declaracao_Corrente);
        QCOMPARE(tela.Textos[5], QString("Forma de Tributação do Lucro:  Lucro Presumido"));
        // No assessment line for the presumed profit; its answers frame is kept.
        QCOMPARE(tela.Textos[7], QString());
        QCOMPARE(tela.Textos[25], QString());
        // These flags are true for a frame that is kept, the reverse of the isHidden() checks
        // above.
        QVERIFY(tela.Frame3);
        QVERIFY(!tela.Frame5);
    }

    // Empty and blank answers count as 0, and a number other than 0 or 1 gives no word at all
    // rather than SIM.
    void yes_and_no_read_the_answer_as_a_number_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("texto");
        QTest::newRow("0") << "0" << "NÃO";
        QTest::newRow("empty") << "" << "NÃO";
        QTest::newRow("blank") << " " << "NÃO";
        QTest::newRow("1") << "1" << "SIM";
        QTest::newRow("2") << "2" << "";
    }

    void yes_and_no_read_the_answer_as_a_number()
    {
        QFETCH(QString, resposta);
        QFETCH(QString, texto);
        QCOMPARE(Dados_Iniciais::Sim_Nao(resposta), texto);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(tst_frmDadContr)
#include "tst_frmDadContr.moc"
