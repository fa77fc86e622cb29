/*
 * Checks how a delivered declaration's receipt and late-delivery fine notice are laid out, and how
 * they leave as print jobs or PDF files. Helper functions build a receipt and a fine in memory.
 * Most tests lay one out on a blank in-memory page and check its texts by wording, column and
 * line; the last ones put the data in the global Recibo_Lido and go through Registra and
 * Relatorios_Impressao::Imprime. The tests share the temporary program and its database, the
 * VarPublica globals and the PrintSurface document, so init and cleanup reset the globals and the
 * document around each test.
 */
#include "TestSupport.h"
#include "delivery/F_GravarDeclaracao_Leiaute.h"
#include "delivery/F_ImprimirRecibo.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/PrintOutput.h"
#include "platform/PrintSurface.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"
#include "printing/Relatorios_Impressao.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace F_ImprimirRecibo;

namespace {

// Title of the reception box. Its printed width at size 9 fixes the column from which the box's
// contents are measured, so changing this wording shifts the positions expected in the reception
// tests.
const QString Titulo_Caixa = QStringLiteral("DADOS DO REPRESENTANTE DA PESSOA JURÍDICA");

// A receipt as the reader leaves it: a normal original of form 1, annual,
// qualification 1, every answer "0", received through a ".rec" receipt.
tpReciboLido Recibo(const QStringList &campos = {})
{
    // The record is built in layers: one-character fields first get "0", then the defaults, then
    // the caller's fields. A later Define of the same name replaces the earlier value, so a test
    // passes only what differs, such as "In_Forma_Tributacao=8".
    F_GravarDeclaracao::Registro_Fixo id(F_GravarDeclaracao::tpReciboIdentificacao);
    for (const F_GravarDeclaracao::Campo_Fixo &c : F_GravarDeclaracao::tpReciboIdentificacao)
        if (c.largura == 1)
            id.Define(c.nome, QStringLiteral("0"));
    // Da_Periodo_Inicial and Da_Periodo_Final hold day and month without a year: 0101 and 3112
    // come out as 01/01/2010 and 31/12/2010. Va_Base carries two decimals, so 00000012345600
    // prints as 123.456,00.
    const QStringList padrao{"Tipo_Registro=KOVA", "Ano_Exercicio=2011", "Nu_CNPJ=11222333000181",
                             "Da_Evento=00000000", "Da_Desenquadramento=00000000", "Da_Periodo_Inicial=0101",
                             "Da_Periodo_Final=3112", "In_Forma_Tributacao=1", "In_Trimestres_Apuracao_IR_CSLL=0000",
                             "In_Forma_Apuracao=1", "In_Qualificacao_PJ=1", "In_Tipo_Entidade_Imunes_Isentas=00",
                             "No_Nome_Empresarial=METALURGICA HORIZONTE LTDA", "In_Trimestres_Arbitramento=0000",
                             "Co_Tipo_Base=01", "Va_Base=00000012345600", "Nu_Identificador=10123456789812"};
    // Each entry is split at its first "=": the name is what stands before it and the value is
    // everything after it. A value may therefore contain "=" itself, or be made of blanks, as in
    // "Co_Tipo_Base=  ".
    for (const QString &c : padrao + campos)
        id.Define(c.section(u'=', 0, 0).toLatin1().constData(), c.section(u'=', 1));
    tpReciboLido r;
    r.Recibo_Identificacao = id.Texto();
    r.Recibo_Representante.No_Representante = QStringLiteral("JOSE DA SILVA");
    r.Recibo_Representante.Nu_CPF_Representante = QStringLiteral("12345678909");
    r.Recibo_Representante.No_Email_Representante = QStringLiteral("jose@exemplo.com.br");
    tpRecepcao &p = r.Recepcao;
    p.Valor_Controle = QStringLiteral("1234567890");
    // The last three letters choose the wording of the reception box, REC here and BIN in one row
    // of reception_box. They are not printed: the box shows just 0987654321.
    p.Autenticacao_Recibo = QStringLiteral("0987654321REC");
    // Reception dates put the day first, so 05052011 prints as 05/05/2011. The dates of the fine
    // in Multa put the year first; mixing the two orders up would give a wrong date without
    // failing to compile.
    p.Data_Recepcao = QStringLiteral("05052011");
    p.Hora_Recepcao = QStringLiteral("143000");
    p.Agente_Recepcao = QStringLiteral("VELTRA");
    // Fourteen blanks stand for a declaration signed without a certificate, and then the signature
    // lines are left out of the receipt.
    p.NI_Certificado = QString(14, u' ');
    return r;
}

// The fine of a model: three months, R$ 1.234,56 before and R$ 617,28 after the reduction.
tpMultaAtraso Multa(const QString &modelo)
{
    tpMultaAtraso m;
    m.In_Modelo = modelo;
    m.Nu_Meses_Atraso = QStringLiteral("03");
    // The raw amounts of Valor count ten-thousandths: 12'345'600 is 1.234,56. That differs from
    // Va_Base in the record, where the same digits mean 123.456,00.
    m.Va_Multa_Minima = Valor::deBruto(12'345'600);
    // With "0" the notice shows the percentage, the first amount and, in model 2, the reduced
    // amount. With "1" it leaves the first two blank and shows the minimum fine.
    m.In_Multa_Minima = QStringLiteral("0");
    m.Da_Vencimento = QStringLiteral("20110630");
    m.Va_Multa = Valor::deBruto(6'172'800);
    m.Da_Periodo_Apuracao = QStringLiteral("20101231");
    m.Da_Prazo_Entrega = QStringLiteral("20110531");
    m.Co_Unidade = QStringLiteral("0010100");
    m.Co_Municipio = QStringLiteral("9701");
    return m;
}

// The receipt number computed here: ten digits and two modulus-11 digits, weights 2 to 9 from the right.
QString Numero_Independente(const QString &controle)
{
    // For 1234567890 the weighted sum is 231, remainder 0, so the first check digit is 0. The
    // second pass runs over 12345678900, whose sum is 252 and remainder 10, so the digit is 1 and
    // the result is 123456789001.
    QString n = controle;
    for (int k = 0; k < 2; ++k) {
        int soma = 0, peso = 2;
        // The second pass includes the digit added by the first, because n has grown. The weights
        // start again at 2 on the new last digit, so each older digit gets a different weight than
        // before.
        for (qsizetype i = n.size() - 1; i >= 0; --i) {
            soma += n[i].digitValue() * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int resto = soma % 11;
        // Remainders 0 and 1 both give the digit 0, since 11 minus them would be 11 or 10 and
        // would not fit in one digit.
        n += QString::number(resto < 2 ? 0 : 11 - resto);
    }
    return n;
}

}

// Holds the tests and the helpers that read the laid-out page. Qt Test runs a test once for each
// row of the function of the same name ending in _data, with init and cleanup around each row, so
// no row may count on what an earlier one left behind.
class tst_F_ImprimirRecibo_Impressao : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Stands in for the user at message boxes and records each request in pedidos, so a test can
    // check which messages appeared. It is renewed for each test, while programa lasts for the
    // whole run.
    std::unique_ptr<ScriptedResponder> caixas;

    // Returns a reference to the current document, not a copy. What it shows changes with the next
    // killDoc, open or layout, so read the page before laying out another one.
    PrintSurface::Document &Impressora() { return PrintSurface::printer(); }

    // The receipt laid out on a fresh page of memory, as text.
    QStringList Linhas_Recibo(const tpReciboLido &r)
    {
        // Dropping the previous document first lets a test lay out several receipts in turn, each
        // read from page 0. Without it, the page read could still hold the texts of an earlier
        // layout.
        PrintSurface::killDoc();
        // QVERIFY contains a plain return, which does not compile in a function that returns a
        // value, hence the void lambda. A failure marks the test as failed but leaves just the
        // lambda, and the layout below still runs.
        [&] { QVERIFY(PrintSurface::open(QString())); }();
        Monta_Recibo(r);
        return Impressora().pages().value(0).lines();
    }
    QStringList Linhas_Notificacao(const tpReciboLido &r, int modelo)
    {
        // Same preparation as Linhas_Recibo. The notice ends by starting a new page, so page 0 is
        // its full content and the document counts two pages.
        PrintSurface::killDoc();
        [&] { QVERIFY(PrintSurface::open(QString())); }();
        Monta_Notificacao(r, modelo);
        return Impressora().pages().value(0).lines();
    }
    // The laid-out text that begins with the words, on the first page.
    std::optional<PrintSurface::Text> Texto(const QString &inicio, bool exato = false)
    {
        // The first match in the page's list wins. With exato false, a short beginning can also
        // hit a longer text: "VERSÃO 1.0" is the start of the padded version text at the right, so
        // title_block asks for the exact one.
        for (const PrintSurface::Text &t : Impressora().pages().value(0).texts)
            if (exato ? t.text == inicio : t.text.startsWith(inicio))
                return t;
        return std::nullopt;
    }
    // What stands right-aligned on the line of the text that begins with the words.
    QString Direita_De(const QString &inicio)
    {
        const auto t = Texto(inicio);
        // A caption that is absent gives "(missing)", while a caption with nothing to its right
        // gives an empty string. Tests that expect a blank amount therefore still fail if the
        // caption itself disappears.
        if (!t)
            return QStringLiteral("(missing)");
        // Two texts are on one line when their y values agree within a tiny tolerance, as they are
        // floating-point numbers. The first text found further right is returned, wherever it
        // ends.
        for (const PrintSurface::Text &outro : Impressora().pages().value(0).texts)
            if (qAbs(outro.y - t->y) < 1e-9 && outro.x > t->x)
                return outro.text;
        return {};
    }
    // Returns the first line that contains the text, or an empty string when there is none. Tests
    // use the emptiness of the result to state that a text is present or absent.
    static QString Com(const QStringList &linhas, const QString &texto)
    {
        for (const QString &l : linhas)
            if (l.contains(texto))
                return l;
        return {};
    }
    // Like Com but gives the position, so that a test can look at the following line or count
    // between two lines. It returns -1 when nothing matches; check that before using the result as
    // an index or iterator offset.
    static qsizetype Indice(const QStringList &linhas, const QString &texto)
    {
        for (qsizetype i = 0; i < linhas.size(); ++i)
            if (linhas[i].contains(texto))
                return i;
        return -1;
    }
    static bool Regra(const QString &linha) { return linha.trimmed().startsWith(u"-----"); }
    // The column where the box of the reception begins its lines.
    static double Coluna_Caixa() { return 95 - PrintSurface::textWidth(Titulo_Caixa, 9) - 3; }

private slots:
    void initTestCase()
    {
        // The program and its database are created once and shared by all the tests, so a test
        // that alters the database has to put it back.
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
    }
    void cleanupTestCase() { programa.reset(); }
    void init()
    {
        // The old responder is destroyed before the new one is built. Assigning the result of
        // make_unique directly would build the second while the first still existed.
        caixas.reset();
        caixas = std::make_unique<ScriptedResponder>();
        // These globals feed the expected texts: 2010 is the calendar year of a normal
        // declaration, and "100" appears as "VERSÃO 1.0" in the title and "Versão: 1.00" in the
        // reception box.
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Versao_Aplicativo = QStringLiteral("100");
        // Some tests leave this flag nonzero, and a nonzero flag makes the header and whole print
        // runs produce nothing. Clearing it here keeps the later tests from running on empty
        // pages.
        VarPublica::Impressao_Cancelada = 0;
    }
    void cleanup()
    {
        PrintSurface::killDoc();
        // takeSent hands over the documents sent so far. Taking them here keeps a later test's
        // count from including this test's documents.
        PrintSurface::takeSent();
    }

    void title_block()
    {
        const QStringList linhas = Linhas_Recibo(Recibo());
        QCOMPARE(linhas.value(1).indexOf(u"SECRETARIA DA QUINTARA DO BRASIL"), 7);
        for (const QString &direita : {QStringLiteral("RECIBO DE ENTREGA DA KOVA 2011 -"),
                                       QStringLiteral("VERSÃO 1.0           ")}) {
            const auto t = Texto(direita);
            QVERIFY2(t, qPrintable(direita));
            QCOMPARE(t->text, direita);
            // The trailing blanks belong to the text and count in its width. The version therefore
            // ends at column 94 with its blanks, and its visible part stands further left.
            QCOMPARE(t->end(), 94.0);
        }
        // The declaration's name once: "KOVA", then its year.
        QVERIFY(!Texto(QStringLiteral("KOVA - KOVA 2011"), true));
        // The centred titles are found by exact text and must be of size 10. Their column is half
        // of what remains of 95 after the text's width, with 5 added before halving, which moves
        // them 2.5 columns right of the plain centre.
        for (const QString &centro : {QStringLiteral("KOVA 2011"), QStringLiteral("VERSÃO 1.0")}) {
            const auto t = Texto(centro, true);
            QVERIFY(t && t->size == 10);
            QCOMPARE(t->x, (95 - PrintSurface::textWidth(centro, 10) + 5) / 2);
        }
        // With the cancel flag set, CABECALHO must leave the open page without content. The
        // document is opened anew so that the page is empty beforehand.
        VarPublica::Impressao_Cancelada = -1;
        PrintSurface::killDoc();
        QVERIFY(PrintSurface::open(QString()));
        CABECALHO(Recibo());
        QVERIFY(Impressora().pages().value(0).isEmpty());
    }

    void normal_original()
    {
        const QStringList linhas = Linhas_Recibo(Recibo());
        QVERIFY(Com(linhas, "CNPJ: 11.222.333/0001-81").contains("Ano-calendário: 2010"));
        QVERIFY(!Com(linhas, "Declaração Retificadora:  NÃO").isEmpty());
        QVERIFY(Com(linhas, "Número do Recibo da Declaração Retificada").isEmpty());
        QVERIFY(Com(linhas, "Situação Especial").isEmpty());
        // The period, Refis and Paes follow one another on one line, blanks
        // between them: the end date never runs into "Refis:".
        const auto periodo = Texto("Período:"), refis = Texto("Refis:"), paes = Texto("Paes:");
        QVERIFY(periodo && refis && paes);
        // The gaps are part of the texts themselves: 10 blanks after the period, 10 after Refis
        // and 5 after Paes. Each text starts where the one before it ends, so changing a blank
        // count moves everything to its right.
        QCOMPARE(periodo->text, QString("Período:  01/01/2010  a  31/12/2010") + QString(10, u' '));
        QCOMPARE(refis->text, QString("Refis:  NÃO") + QString(10, u' '));
        QCOMPARE(paes->text, QString("Paes:  NÃO") + QString(5, u' '));
        QCOMPARE(refis->x, periodo->end());
        QCOMPARE(paes->x, refis->end());
        QVERIFY(refis->y == periodo->y && paes->y == periodo->y);
        QVERIFY(!Com(linhas, "Inclusão no Simples Nacional:  NÃO").isEmpty());
        QCOMPARE(Direita_De("Nome Empresarial: "), QString("METALURGICA HORIZONTE LTDA"));
        // The comparison above has already found the company name on its line, so this optional
        // holds a value.
        QCOMPARE(Texto("METALURGICA")->x, 24.0);
        QVERIFY(!Com(linhas, "Forma de Tributação do Lucro:  ").isEmpty());
        QVERIFY(!Com(linhas, "Apuração do IRPJ e da CSLL:  Anual").isEmpty());
    }

    void special_rectifying_with_event()
    {
        // A special situation with an event on 30/06/2011: the receipt shows calendar year 2011
        // instead of 2010, and the period ends on the 3006 of the record. In_Evento=3 selects the
        // text Incorporação/Incorporada.
        const QStringList linhas = Linhas_Recibo(Recibo({"In_Situacao_Declaracao=1", "In_Evento=3",
                                                         "Da_Evento=30062011", "In_Retificadora=1",
                                                         "Nu_RecDecRetificada=123456789012", "Da_Periodo_Final=3006"}));
        QVERIFY(Com(linhas, "CNPJ: ").contains("Ano-calendário: 2011"));
        QVERIFY(Texto(QStringLiteral("Período:  01/01/2011  a  30/06/2011") + QString(10, u' '), true));
        const qsizetype sim = Indice(linhas, "Declaração Retificadora:  SIM");
        QVERIFY(sim > 0);
        // The number of the rectified receipt stands on the line right after the "SIM". Its twelve
        // digits are set in pairs with a hyphen before the last: 123456789012 becomes
        // 12.34.56.78.90-12.
        QVERIFY(linhas.value(sim + 1).contains("Número do Recibo da Declaração Retificada: 12.34.56.78.90-12"));
        const QString evento = Com(linhas, "Situação Especial: ");
        QVERIFY(evento.contains("Situação Especial: Incorporação/Incorporada"));
        QVERIFY(evento.contains("Data do Evento: 30/06/2011"));
    }

    void quarters_of_form_8()
    {
        // The position of each character is the quarter and its value the kind of assessment. In
        // 1023, quarter 1 has 1 (Real-Estimativa), quarter 2 has 0 and prints no line, quarter 3
        // has 2 (Real-Trimestral) and quarter 4 has 3 (Presumido).
        const QStringList linhas = Linhas_Recibo(Recibo({"In_Forma_Tributacao=8",
                                                         "In_Trimestres_Apuracao_IR_CSLL=1023"}));
        const auto legenda = Texto("Apuração do IRPJ e da CSLL por Trimestre: ");
        QVERIFY(legenda);
        double altura = legenda->y;
        for (const char *trimestre : {"1° Trimestre: Real-Estimativa", "3° Trimestre: Real-Trimestral",
                                      "4° Trimestre: Presumido"}) {
            const auto t = Texto(trimestre);
            QVERIFY2(t && t->text == trimestre, trimestre);
            QCOMPARE(t->x, 47.0);
            QCOMPARE(t->y, altura);      // the first beside the caption, then one a line
            // The expected height grows by one line for each printed quarter, not for each quarter
            // of the year. The third quarter therefore comes directly under the first, with no gap
            // for the skipped second.
            altura += PrintSurface::lineHeight(t->size);
        }
        QVERIFY(Com(linhas, "2° Trimestre").isEmpty());
        // A quarter character outside "0" to "4" prints no line.
        QVERIFY(Com(Linhas_Recibo(Recibo({"In_Forma_Tributacao=8", "In_Trimestres_Apuracao_IR_CSLL=X0A0"})),
                    "° Trimestre").isEmpty());
    }

    void form_4_prints_arbitration_and_assessment()
    {
        // In_Forma_Apuracao=2 prints "Trimestral", where the default 1 prints "Anual".
        // In_Trimestres_Arbitramento=0100 marks the second quarter; what is checked is that its
        // caption appears.
        const QStringList linhas = Linhas_Recibo(Recibo({"In_Forma_Tributacao=4", "In_Trimestres_Arbitramento=0100",
                                                         "In_Forma_Apuracao=2"}));
        QVERIFY(!Com(linhas, "Trimestres de Arbitramento:").isEmpty());
        QVERIFY(!Com(linhas, "Apuração do IRPJ e da CSLL:  Trimestral").isEmpty());
    }

    void forms_6_and_7_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::newRow("form 6") << "6";
        QTest::newRow("form 7") << "7";
    }
    void forms_6_and_7()
    {
        QFETCH(QString, forma);
        // In_Oper_Exterior=1 answers yes to an item that must still be absent. This shows that the
        // form decides whether the item is printed, not the answer.
        const QStringList linhas =
            Linhas_Recibo(Recibo({"In_Forma_Tributacao=" + forma, "In_Forma_Apuracao=2", "In_Oper_Exterior=1"}));
        for (const char *ausente : {"Operações com o Exterior", "Inovação Tecnológica", "Capacitação de Informática",
                                    "PJ Habilitada no Repes", "Recompe, Retaero", "Pólo Industrial",
                                    "Zonas de Processamento", "Áreas de Livre Comércio", "Inclusão no Simples"})
            QVERIFY2(Com(linhas, ausente).isEmpty(), ausente);
        QVERIFY(!Com(linhas, "Apuração da CSLL:  Trimestral").isEmpty());
        QVERIFY(!Com(linhas, "Desenquadramento em 2010:  NÃO").isEmpty());
        // None of items 4, 8, 3, 2, 10 and 9 applies: one rule only between the consortia and the assets abroad.
        const qsizetype de = Indice(linhas, "Participações em Consórcios"), ate = Indice(linhas, "Ativos no Exterior");
        // Both positions are checked first because they become iterator offsets below. A -1 from
        // Indice would point before the list, and an end before the start would make the count run
        // astray.
        QVERIFY(de > 0 && ate > de);
        // The count covers the lines from the consortia up to, but not including, the assets
        // abroad. An item that is left out must take its rule with it, otherwise two rules would
        // stand one after the other.
        QCOMPARE(std::count_if(linhas.begin() + de, linhas.begin() + ate, Regra), 1);
        // Form 1: the rule over item 1, and the items between two rules.
        const QStringList forma1 = Linhas_Recibo(Recibo({"In_Doacoes_Eleitorais=1"}));
        const qsizetype de1 = Indice(forma1, "Participações em Consórcios"), ate1 = Indice(forma1, "Ativos no Exterior");
        QCOMPARE(std::count_if(forma1.begin() + de1, forma1.begin() + ate1, Regra), 3);
        QVERIFY(Indice(forma1, "Doações a Campanhas Eleitorais:  SIM") > de1);
    }

    void statement_by_case_data()
    {
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QString>("declaracao");
        QTest::addColumn<QString>("citacao");
        // The two wordings differ only in their blanks, which are part of the expected layout. Do
        // not tidy the doubled blanks: the search compares character by character and would no
        // longer find the line.
        const QString compacta = "As informações prestadas na KOVA - VERSÃO 1.0 correspondem à expressão da verdade";
        const QString espacada =
            "As  informações   prestadas  na  KOVA - VERSÃO  1.0  correspondem  à  expressão  da  verdade";
        const QString citacao = "(Decreto-lei n.º 2.124/84, art. 5º e Lei nº 9.779/99, art. 16).";
        const QString espacadaCitacao = "(Decreto-lei  n.º 2.124/84, art. 5º e  Lei nº 9.779/99, art. 16).";
        QTest::newRow("form 3") << QStringList{"In_Forma_Tributacao=3"} << compacta << citacao;
        QTest::newRow("form 7 exempt") << QStringList{"In_Forma_Tributacao=7", "In_Forma_Apuracao=3"} << compacta
                                       << citacao;
        QTest::newRow("form 1") << QStringList{"In_Forma_Tributacao=1"} << espacada << citacao;
        // This is the one row in which the citation is spaced as well. Form 1 pairs the spaced
        // statement with the compact citation, so the two spacings vary independently.
        QTest::newRow("form 6 quarterly") << QStringList{"In_Forma_Tributacao=6", "In_Forma_Apuracao=2"} << espacada
                                          << espacadaCitacao;
    }
    void statement_by_case()
    {
        QFETCH(QStringList, campos);
        QFETCH(QString, declaracao);
        QFETCH(QString, citacao);
        const QStringList linhas = Linhas_Recibo(Recibo(campos));
        const qsizetype i = Indice(linhas, declaracao);
        QVERIFY(i > 0);
        // Taking the line from column 7 to its end checks both the starting column and that
        // nothing follows the statement. The citation must be on the very next line.
        QCOMPARE(linhas[i].mid(7), declaracao);
        QCOMPARE(linhas[i + 1].mid(7), citacao);
        QVERIFY(Com(linhas, "fora de prazo").isEmpty());
    }

    void late_delivery_lines()
    {
        tpReciboLido r = Recibo();
        for (const QString &modelo : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
            // The same receipt is used three times with a different fine model; the late-delivery
            // lines must be the same in all three.
            r.Multa_Atraso = Multa(modelo);
            const QStringList linhas = Linhas_Recibo(r);
            const qsizetype i = Indice(linhas, "Esta declaração foi  entregue  fora de prazo.");
            QVERIFY(i > 0);
            // The notice number is the record's Nu_Identificador, set in pairs with a hyphen
            // before the last: 10123456789812 gives 10.12.34.56.78.98-12.
            QVERIFY(linhas[i + 1].mid(7).startsWith("10.12.34.56.78.98-12 conforme  previsto  no  art. 23"));
            QVERIFY(linhas[i + 2].contains("1972, com redação dada pelo art. 113"));
        }
    }

    void reception_box_data()
    {
        QTest::addColumn<QString>("autenticacao");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QStringList>("textos");      // each "offset|text"
        // The offsets are columns counted from Coluna_Caixa and may be negative, as in the last
        // line of the "bin" row. A filled Local_Recepcao is appended to the first line, which then
        // starts 3 columns further left.
        QTest::newRow("rec without a place") << "0987654321REC" << ""
                                             << QStringList{"3|Declaração recebida via Internet",
                                                            "5|pelo Agente Receptor VELTRA"};
        QTest::newRow("rec with a place") << "0987654321REC" << "SP001"
                                          << QStringList{"0|Declaração recebida via Internet SP001",
                                                         "5|pelo Agente Receptor VELTRA"};
        QTest::newRow("bin") << "0987654321BIN" << ""
                             << QStringList{"1|Declaração recebida pelo Agente", "4|Receptor AGENTE01 no lote",
                                            "-1|2011/05/05 14:30:00 LOTE001 SP1 ABCD"};
    }
    void reception_box()
    {
        QFETCH(QString, autenticacao);
        QFETCH(QString, local);
        QFETCH(QStringList, textos);
        tpReciboLido r = Recibo();
        r.Recepcao.Autenticacao_Recibo = autenticacao;
        r.Recepcao.Local_Recepcao = local;
        if (autenticacao.endsWith(u"BIN")) {
            r.Recepcao.Agente_Recepcao = QStringLiteral("AGENTE01");
            // The block is cut by position: 14 digits of date and time, then pieces of 7, 3 and 4
            // characters. 20110505143000LOTE001SP1ABCD prints as 2011/05/05 14:30:00 LOTE001 SP1
            // ABCD.
            r.Recepcao.Dados_Recepcao_Bin = QStringLiteral("20110505143000LOTE001SP1ABCD");
        }
        const QStringList linhas = Linhas_Recibo(r);
        for (const QString &t : textos) {
            const auto texto = Texto(t.section(u'|', 1));
            QVERIFY2(texto && texto->text == t.section(u'|', 1), qPrintable(t));
            QCOMPARE(texto->x, Coluna_Caixa() + t.section(u'|', 0, 0).toDouble());
        }
        const auto em = Texto("em ");
        QVERIFY(em && em->text == "em 05/05/2011 às 14:30:00");
        QCOMPARE(em->x, Coluna_Caixa() + 6);
        const auto aut = Texto("0987654321");
        // The equality matters after the search by beginning: it proves that the suffix REC or BIN
        // is not printed with the ten digits.
        QVERIFY(aut && aut->text == "0987654321");
        QCOMPARE(aut->x, Coluna_Caixa() + 12.5);
        QVERIFY(!Com(linhas, "12.34.56.78.90").isEmpty());
        QVERIFY(!Com(linhas, "Versão: 1.00").isEmpty());
    }

    void blank_authentication_leaves_the_box_empty()
    {
        tpReciboLido r = Recibo();
        // Without an authentication the box loses its delivery texts, but the control value, the
        // version and the receipt number below must remain.
        r.Recepcao.Autenticacao_Recibo.clear();
        const QStringList linhas = Linhas_Recibo(r);
        for (const char *ausente : {"Declaração recebida", "Agente Receptor", "em 05/05/2011", "0987654321"})
            QVERIFY2(Com(linhas, ausente).isEmpty(), ausente);
        const auto controle = Texto("12.34.56.78.90");
        QVERIFY(controle && controle->text == "12.34.56.78.90");
        QCOMPARE(controle->x, Coluna_Caixa() + 10);
        QVERIFY(!Com(linhas, "Versão: 1.00").isEmpty());
        QVERIFY(!Com(linhas, "exigido este número de recibo:").isEmpty());
        const QString numero = Numero_Independente("1234567890");
        // Expected with nine blanks in front: 12.34.56.78.90-01, that is, the control value
        // 1234567890 followed by its two check digits.
        QVERIFY(!Com(linhas, "         " + numero.left(2) + "." + numero.mid(2, 2) + "." + numero.mid(4, 2) + "."
                                 + numero.mid(6, 2) + "." + numero.mid(8, 2) + "-" + numero.mid(10, 2))
                     .isEmpty());
        const QList<PrintSurface::Rule> regras = Impressora().pages().value(0).rules;
        // The page's rules include both boxes and plain lines, so just those marked as box are
        // counted. The frame of the reception is drawn even when it has no delivery texts.
        QCOMPARE(std::count_if(regras.begin(), regras.end(), [](const PrintSurface::Rule &regra) { return regra.box; }),
                 1);
    }

    void certificate_holder_data()
    {
        QTest::addColumn<QString>("ni");
        QTest::addColumn<QString>("linha");
        // The field is 14 characters wide. An 11-digit CPF is padded with three blanks and must be
        // recognised by that, or it would be formatted as a CNPJ.
        QTest::newRow("CPF") << "12345678909   " << "digital do NI 123.456.789-09";
        QTest::newRow("CNPJ") << "11222333000181" << "digital do NI 11.222.333/0001-81";
        QTest::newRow("none") << QString(14, u' ') << "";
    }
    void certificate_holder()
    {
        QFETCH(QString, ni);
        QFETCH(QString, linha);
        tpReciboLido r = Recibo();
        r.Recepcao.NI_Certificado = ni;
        const QStringList linhas = Linhas_Recibo(r);
        if (linha.isEmpty()) {
            QVERIFY(Com(linhas, "Essa declaração foi assinada").isEmpty());
            QVERIFY(Com(linhas, "digital do NI").isEmpty());
        } else {
            const qsizetype i = Indice(linhas, "Essa declaração foi assinada com o certificado");
            QVERIFY(i > 0);
            QVERIFY(linhas.value(i + 1).contains(linha));
        }
    }

    void receipt_number_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::newRow("plain") << "1234567890";
        QTest::newRow("zeros") << "0000000000";
        QTest::newRow("remainder 1 of the first digit") << "0000000010";
        QTest::newRow("remainder 0 of the first digit") << "0000000011";
        // Ten nines reach the remainder 1 case: the sum is 441, which leaves 1, so the first digit
        // is 0. The second sum is 459, remainder 8, digit 3, giving 999999999903.
        QTest::newRow("nines") << "9999999999";
        QTest::newRow("mixed") << "3141592653";
    }
    void receipt_number()
    {
        QFETCH(QString, controle);
        tpReciboLido r = Recibo();
        r.Recepcao.Valor_Controle = controle;
        // The program's result is compared with the separate calculation above rather than with
        // fixed numbers, so a new row needs just a ten-digit control value.
        QCOMPARE(Obtem_Numero_Recibo(r), Numero_Independente(controle));
    }

    void fine_percentage_data()
    {
        QTest::addColumn<QString>("meses");
        QTest::addColumn<int>("percentual");
        // Two per cent for each month, up to 20: 3 months give 6, 9 give 18, 10 give exactly 20,
        // and 12 would give 24 but stay at 20. Text that is not a number counts as no months.
        QTest::newRow("three months") << "03" << 6;
        QTest::newRow("nine months") << "09" << 18;
        QTest::newRow("ten months") << "10" << 20;
        QTest::newRow("twelve months") << "12" << 20;
        QTest::newRow("blanks") << "  " << 0;
        QTest::newRow("letters") << "AB" << 0;
    }
    void fine_percentage()
    {
        QFETCH(QString, meses);
        QFETCH(int, percentual);
        tpMultaAtraso m = Multa("2");
        m.Nu_Meses_Atraso = meses;
        QCOMPARE(Calcula_Percentual_Multa(m), percentual);
        tpReciboLido r = Recibo();
        r.Multa_Atraso = m;
        const QStringList linhas = Linhas_Notificacao(r, 2);
        // The same percentage is then read from the printed notice, so the calculation and its
        // place on the page are both covered.
        QCOMPARE(Direita_De("calendário/fração de atraso limitado a 20%"), QString::number(percentual) + "%");
    }

    void notice_amounts()
    {
        tpReciboLido r = Recibo();
        r.Multa_Atraso = Multa("2");
        QStringList linhas = Linhas_Notificacao(r, 2);
        QCOMPARE(Direita_De("Valor da Multa por atraso na entrega da declaração:"), QString("1.234,56"));
        // The caption up to "declaração" is the same in both lines. The colon or the words in
        // brackets after it must be in the searched text, otherwise Texto would return whichever
        // line comes first.
        QCOMPARE(Direita_De("Valor da Multa por atraso na entrega da declaração ( = com redução):"), QString("617,28"));
        QVERIFY(Com(linhas, "( = multa mínima)").isEmpty());
        // The amount to pay is half of the reduced fine: 617,28 / 2 = 308,64.
        QVERIFY(Com(linhas, "Valor: ").contains("Valor: 308,64"));
        QCOMPARE(Direita_De("Base de Cálculo da Multa"), QString("123.456,00"));
        QCOMPARE(Texto("- MODELO II -")->text, QString("- MODELO II -    "));
        QCOMPARE(Texto("- MODELO II -")->end(), 94.0);

        // The minimum fine: no percentage, no first amount, the whole fine to pay.
        r.Multa_Atraso.In_Multa_Minima = QStringLiteral("1");
        r.Multa_Atraso.Va_Multa_Minima = Valor::deBruto(5'000'000);
        r.Multa_Atraso.Va_Multa = Valor::deBruto(5'000'000);
        linhas = Linhas_Notificacao(r, 2);
        // An empty result, not "(missing)", is expected here: the captions of the percentage and
        // of the first amount stay on the notice while their values are left blank.
        QCOMPARE(Direita_De("calendário/fração de atraso limitado a 20%"), QString());
        QCOMPARE(Direita_De("Valor da Multa por atraso na entrega da declaração:"), QString());
        QCOMPARE(Direita_De("Valor da Multa por atraso na entrega da declaração ( = multa mínima):"), QString("500,00"));
        QVERIFY(Com(linhas, "( = com redução)").isEmpty());
        QVERIFY(Com(linhas, "Valor: ").contains("Valor: 500,00"));

        // Model 3 without the minimum: no reduced line, half to pay, cut after two decimals.
        r.Multa_Atraso = Multa("3");
        // The raw value 10'000'100 is 1.000,01. Half of it is 500,005, which must print as 500,00.
        r.Multa_Atraso.Va_Multa = Valor::deBruto(10'000'100);
        linhas = Linhas_Notificacao(r, 3);
        QVERIFY(Com(linhas, "( = com redução)").isEmpty());
        QVERIFY(Com(linhas, "Valor: ").contains("Valor: 500,00"));
        QVERIFY(!Com(linhas, "- MODELO III -").isEmpty());
    }

    void notice_formula_data()
    {
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QString>("formula");      // "-": no formula line
        QTest::newRow("kind 03") << QStringList{"Co_Tipo_Base=03"} << "Soma Trimestres[F14B/(L62 + L63 + L64 + L76)]";
        // With a blank kind the caption "Fórmula = " is still printed, with nothing to its right.
        // That is different from forms 6 and 7, where the whole line is absent.
        QTest::newRow("kind of two blanks") << QStringList{"Co_Tipo_Base=  "} << "";
        QTest::newRow("form 6") << QStringList{"In_Forma_Tributacao=6"} << "-";
        QTest::newRow("form 7") << QStringList{"In_Forma_Tributacao=7"} << "-";
    }
    void notice_formula()
    {
        QFETCH(QStringList, campos);
        QFETCH(QString, formula);
        tpReciboLido r = Recibo(campos);
        r.Multa_Atraso = Multa("1");
        const QStringList linhas = Linhas_Notificacao(r, 1);
        if (formula == u"-") {
            QVERIFY(Com(linhas, "Fórmula").isEmpty());
        } else {
            QCOMPARE(Direita_De("Fórmula = "), formula);
            // An empty formula has no position to check. Searching for it would return the first
            // text of the page, because any text starts with the empty string.
            if (!formula.isEmpty())
                QCOMPARE(Texto(formula)->x, 16.0);
        }
    }

    void formula_texts()
    {
        // Kinds 09 and 18 share the formula of 05, and 20 gives a zero with a blank on each side.
        // An unknown kind such as 22 gives an empty text like blanks do, instead of failing.
        QCOMPARE(Obtem_Formula_Base("09"), Obtem_Formula_Base("05"));
        QCOMPARE(Obtem_Formula_Base("18"), Obtem_Formula_Base("05"));
        QCOMPARE(Obtem_Formula_Base("20"), QString(" 0 "));
        QCOMPARE(Obtem_Formula_Base("  "), QString());
        QCOMPARE(Obtem_Formula_Base("22"), QString());
        QVERIFY(Obtem_Formula_Base("21").startsWith("Soma Trimestres[F15/"));
    }

    void notice_numbers_and_blocks()
    {
        tpReciboLido r = Recibo();
        r.Multa_Atraso = Multa("1");
        const QStringList linhas = Linhas_Notificacao(r, 1);
        const QString numero = Numero_Independente("1234567890");
        const QString recibo = Com(linhas, "Nº do Recibo de Entrega da Declaração: ");
        // The whole line is compared, including the 42 blanks in front, so a shift of one column
        // fails the test. The number is the computed one, 12.34.56.78.90-01.
        QCOMPARE(recibo, QString(42, u' ') + "Nº do Recibo de Entrega da Declaração: " + numero.left(2) + "."
                             + numero.mid(2, 2) + "." + numero.mid(4, 2) + "." + numero.mid(6, 2) + "."
                             + numero.mid(8, 2) + "-" + numero.mid(10, 2));
        QCOMPARE(Com(linhas, "Nº da  Notificação"),
                 QString(42, u' ') + "Nº da  Notificação  de  Lançamento: 10.12.34.56.78.98-12");
        QVERIFY(Paginas_Em_Ordem(linhas, {"NOTIFICAÇÃO DE LANÇAMENTO", "1 - IDENTIFICAÇÃO DO CONTRIBUINTE",
                                          "Local/Município: 00.10.1.00 / 9701", "2 - DADOS DA DECLARAÇÃO",
                                          "Prazo Final Entrega: 31/05/2011    Data Entrega: 05/05/2011",
                                          "3 - DEMONSTRATIVO", "4 - DESCRIÇÃO DOS FATOS", "Descrição dos fatos",
                                          "    Kova (KOVA)-VERSÃO 1.0 entregue", "valor mínimo de R$500,00",
                                          "Enquadramento Legal", "5 - INTIMAÇÃO",
                                          "    Fica o contribuinte acima identificado INTIMADO",
                                          "maio de 2009).", "6 - AUDITOR-FISCAL", "7 - DADOS PARA PREENCHIMENTO",
                                          "Período de Apuração: 31/12/2010", "Data de Vencimento: 30/06/2011"}));
        QCOMPARE(Impressora().pages().size(), 2);   // the notice's page, and the new page that ends it
    }

    // Any failure abandons the receipt: nothing sent, one report.
    void a_failure_abandons_the_document()
    {
        ArquivoBanco banco(programa->banco());
        // Renaming a table that the receipt reads makes its query fail in the middle of the
        // layout. The name is put back further down, since the later tests use the same database.
        banco.executa("ALTER TABLE CB_FORMA_TRIBUTACAO RENAME TO CB_FORMA_TRIBUTACAO_X");
        Recibo_Lido = Recibo();
        Recibo_Lido.Multa_Atraso = Multa("2");
        Registra();
        // Imprime answers true even when the document is abandoned. The failure shows in the
        // single "Atenção!" box and in the nonzero Impressao_Cancelada, so a caller cannot tell it
        // from the return value.
        QVERIFY(Relatorios_Impressao::Imprime(2));
        banco.executa("ALTER TABLE CB_FORMA_TRIBUTACAO_X RENAME TO CB_FORMA_TRIBUTACAO");
        QVERIFY(PrintSurface::takeSent().isEmpty());
        QCOMPARE(caixas->pedidos.size(), 1);
        QCOMPARE(caixas->pedidos[0].titulo, QString("Atenção!"));
        QVERIFY(VarPublica::Impressao_Cancelada != 0);
    }

    void receipt_then_notice()
    {
        Registra();
        Recibo_Lido = Recibo();
        Recibo_Lido.Multa_Atraso = Multa("2");
        QVERIFY(Relatorios_Impressao::Imprime(2));
        const QList<PrintSurface::Document> enviados = PrintSurface::takeSent();
        // The receipt and the notice are two separate documents, in that order, and not two pages
        // of one. The receipt has a single page to send.
        QCOMPARE(enviados.size(), 2);
        QCOMPARE(enviados[0].pagesToSend().size(), 1);
        QVERIFY(enviados[0].pagesToSend()[0].lines().join(u'\n').contains("RECIBO DE ENTREGA"));
        QVERIFY(enviados[1].pagesToSend()[0].lines().join(u'\n').contains("NOTIFICAÇÃO DE LANÇAMENTO"));
        QVERIFY(caixas->pedidos.isEmpty());

        // No fine: the receipt alone.
        Recibo_Lido.Multa_Atraso = tpMultaAtraso();
        QVERIFY(Relatorios_Impressao::Imprime(4));
        QCOMPARE(PrintSurface::takeSent().size(), 1);

        // Cancelled before it starts: nothing.
        VarPublica::Impressao_Cancelada = -1;
        // A run that is already cancelled also returns true; the empty list of sent documents is
        // what shows that nothing was printed.
        QVERIFY(Relatorios_Impressao::Imprime(2));
        QVERIFY(PrintSurface::takeSent().isEmpty());
    }

    // Where no printer is installed, or the setting asks for files, each
    // document becomes a PDF of its own, its accented letters and signs intact.
    void documents_go_to_pdf_files_data()
    {
        QTest::addColumn<bool>("semImpressora");
        QTest::newRow("no printer installed") << true;
        QTest::newRow("output set to PDF") << false;
    }
    void documents_go_to_pdf_files()
    {
        QFETCH(bool, semImpressora);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        PrintOutput::instala();
        // setLister returns the lister that was in place, kept here so that it can be put back.
        // The lambda copies semImpressora, so the answer does not depend on this function's
        // variables.
        Printers::Lister lister = Printers::setLister([semImpressora] {
            return semImpressora ? QStringList() : QStringList{QStringLiteral("Laser")};
        });
        // When a printer does exist, the setting is what sends the output to files; in the other
        // row the missing printer is enough.
        if (!semImpressora)
            QVERIFY(ProgramSettings::setValue(programa->pasta(), QStringLiteral("Impressao/Saida"),
                                              QStringLiteral("PDF")));
        const QStringList arquivos{programa->pasta() + "/recibo.pdf", programa->pasta() + "/notificacao.pdf"};
        int escolhas = 0;
        // The chooser is called once for each document, giving recibo.pdf first and
        // notificacao.pdf second. It holds references to local variables, so it must be replaced
        // before this function ends.
        Printers::FileChooser escolha = Printers::setFileChooser([&] { return arquivos.value(escolhas++); });
        Registra();
        Recibo_Lido = Recibo({"In_Forma_Tributacao=8", "In_Trimestres_Apuracao_IR_CSLL=1000"});
        Recibo_Lido.Multa_Atraso = Multa("2");
        QVERIFY(Relatorios_Impressao::Imprime(2));
        // The global hooks, the output and the setting go back to their earlier or empty state
        // before the files are examined, so a failed check below does not carry them into the next
        // tests.
        Printers::setLister(std::move(lister));
        Printers::setFileChooser(std::move(escolha));
        PrintSurface::setOutput({});
        ProgramSettings::setValue(programa->pasta(), QStringLiteral("Impressao/Saida"), QString());

        // The user is told about the PDF just when no printer is installed. Output to PDF by
        // setting is the user's own choice and raises no message.
        QCOMPARE(caixas->textos(),
                 semImpressora ? QStringList{"Não há impressora instalada. A impressão será gravada em um arquivo PDF."}
                               : QStringList());
        QCOMPARE(escolhas, 2);
        // Texto_Pdf joins runs of blanks, so the expected texts have single blanks where the page
        // layout has two or more.
        const QString recibo = Texto_Pdf(arquivos[0]);
        for (const char *esperado : {"RECIBO DE ENTREGA DA KOVA 2011 -", "Declaração Retificadora: NÃO",
                                     "1° Trimestre: Real-Estimativa", "Decreto-lei n.º 2.124/84, art. 5º",
                                     "Esta declaração foi entregue fora de prazo.", "Correio Eletrônico: jose@exemplo.com.br"})
            QVERIFY2(recibo.contains(QString::fromUtf8(esperado)), esperado);
        QVERIFY(Texto_Pdf(arquivos[1]).contains(QStringLiteral("NOTIFICAÇÃO DE LANÇAMENTO")));
        // The period's end date stands apart from "Refis:", and the title names the declaration once.
        QVERIFY2(recibo.contains(QStringLiteral("a 31/12/2010 Refis: NÃO")), qPrintable(recibo));
        QVERIFY(!recibo.contains(QStringLiteral("KOVA - KOVA")));
        // No glyph passes the right end of the rules (column 94, past the
        // 4.4 mm margin): texts aligned at the right end exactly there.
        const double fimDasRegras = 4.4 / 25.4 * 72 + 94 * 6;
        // From here on caixas is this process and hides the member of the same name. Checks on the
        // message boxes have to stay above this line.
        QProcess caixas;
        caixas.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivos[0], QStringLiteral("-")});
        QVERIFY(caixas.waitForFinished(Espera_Maxima_ms));
        // With -bbox, pdftotext writes each word as an element with its coordinates. The first
        // group takes the right edge and the second the word, which is kept to make a failure
        // readable.
        static const QRegularExpression palavra(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        int palavras = 0;
        QStringList alem;
        for (auto it = palavra.globalMatch(QString::fromUtf8(caixas.readAllStandardOutput())); it.hasNext();) {
            const auto m = it.next();
            ++palavras;
            if (m.captured(1).toDouble() > fimDasRegras + 1.0)   // the margin is rounded to a point
                alem << m.captured(2) + u' ' + m.captured(1);
        }
        // Without this minimum the next check would pass on empty output, for example if the
        // pattern no longer matched anything.
        QVERIFY(palavras > 100);
        QCOMPARE(alem, QStringList());
    }

private:
    // The text of a PDF as pdftotext lays it out, every run of blanks made one.
    static QString Texto_Pdf(const QString &arquivo)
    {
        QProcess leitor;
        leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        if (!leitor.waitForFinished(Espera_Maxima_ms)) {
            // QVERIFY cannot be used in a function that returns a value, so the failure is
            // recorded by hand. The empty text returned then finds none of the words the caller
            // looks for.
            Registra_Falha(QStringLiteral("pdftotext did not end: ") + arquivo, __FILE__, __LINE__);
            return QString();
        }
        QStringList linhas;
        for (const QString &l : QString::fromUtf8(leitor.readAllStandardOutput()).split(u'\n'))
            linhas << l.simplified();
        return linhas.join(u'\n');
    }

    // Checks that the texts appear one after another, joining the lines with line breaks. It
    // answers false at the first text that is missing or out of place and names it in a warning.
    static bool Paginas_Em_Ordem(const QStringList &linhas, const QStringList &textos)
    {
        const QString pagina = linhas.join(u'\n');
        qsizetype de = 0;
        for (const QString &t : textos) {
            de = pagina.indexOf(t, de);
            if (de < 0) {
                qWarning() << "missing or out of order:" << t;
                return false;
            }
            // The next search starts after the end of this match, so texts cannot overlap, and a
            // text listed twice must also appear twice.
            de += t.size();
        }
        return true;
    }
};

// The test class is declared in a .cpp file, so the code that moc generates for its Q_OBJECT has
// to be included here, after the class is complete.
QTEST_MAIN(tst_F_ImprimirRecibo_Impressao)
#include "tst_F_ImprimirRecibo_Impressao.moc"
