#include "TestSupport.h"
#include "Paginas_Teste.h"
#include "../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "printing/F_ImprimirDeclaracao.h"
#include "printing/F_ImprimirDeclaracao_Fichas.h"
#include "shell/Tree_View.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>

using namespace Paginas_Teste;
namespace Impr = F_ImprimirDeclaracao;

namespace {

// The table, the In_Ficha and the printer of each record-list sheet.
struct Lista
{
    QString tabela;
    QString inFicha;
    std::function<void()> imprime;
};

Lista Lista_Da_Ficha(const QString &ficha)
{
    if (ficha == u"28") return {"PJ_ATIVIDADES_INCENTIVADAS", {}, Impr::Imprime_Ficha_Atividades_Incentivadas};
    if (ficha == u"41") return {"PJ_COMERCIO_ELETRONICO", {}, Impr::Imprime_Ficha_Comercio_Eletronico};
    if (ficha == u"52") return {"PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES", ficha, Impr::Imprime_Ficha_Rendimentos_Exterior};
    if (ficha == u"53") return {"PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES", ficha, Impr::Imprime_Ficha_Pagamentos_Exterior};
    if (ficha == u"58") return {"PJ_DOACOES_ELEITORAIS", {}, Impr::Imprime_Ficha_Doacoes_Eleitorais};
    if (ficha == u"60" || ficha == u"61A" || ficha == u"61B")
        return {"PJ_DIRIGENTES_SOCIOS_TITULAR", ficha, [ficha] { Impr::Imprime_Ficha_Socios(ficha); }};
    if (ficha == u"62") return {"PJ_COLIGADAS_CONTROLADAS", {}, Impr::Imprime_Ficha_Coligadas_Controladas};
    if (ficha == u"63") return {"PJ_FUNDOS_CLUBES_INVESTIMENTO", {}, Impr::Imprime_Ficha_Fundos_Clubes};
    if (ficha == u"66") return {"PJ_DADOS_SUCESSORAS", {}, Impr::Imprime_Ficha_Sucessoras};
    if (ficha == u"42" || ficha == u"44")
        return {"PJ_ROYALTIES_RECEBIDOS_PAGOS", ficha, [ficha] { Impr::Imprime_Ficha_Royalties(ficha); }};
    if (ficha == u"43") return {"PJ_RENDIMENTOS_RECEBIDOS_SERVICOS", {}, Impr::Imprime_Ficha_Rendimentos_Servicos};
    if (ficha == u"45") return {"PJ_PAGAMENTOS_SERVICOS", {}, Impr::Imprime_Ficha_Pagamentos_Servicos};
    if (ficha == u"54") return {"PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA", {}, Impr::Imprime_Ficha_Receita_Estabelecimentos};
    if (ficha == u"55") return {"PJ_VENDAS_CE", {}, Impr::Imprime_Ficha_Vendas_Comercial_Exportadora};
    if (ficha == u"56") return {"PJ_DETALHAMENTO_EXPORTACOES_CE", {}, Impr::Imprime_Ficha_Detalhamento_Exportacoes};
    if (ficha == u"57") return {"PJ_IR_FONTE", {}, Impr::Imprime_Ficha_Retencoes_Fonte};
    if (ficha == u"59") return {"PJ_BENS_EXTERIOR", {}, [] { Impr::Imprime_Ficha_Bens_Exterior(Impr::Registros_Ficha); }};
    return {};
}

// The start of a record's first line, by its order number.
QString Marca(const QString &modelo, int digitos, int n)
{
    return modelo.arg(n, digitos, 10, QChar(u'0'));
}

// The start of each sheet's record block and the digits of its order number.
// (The page read as text puts a character in every column, where a printed
// 9-point character takes nine tenths of one: a value placed at its column
// may cover the end of the label before it.)
const QMap<QString, QPair<QString, int>> Marcas = {
    {"28", {"%1. Benefício Fiscal:", 3}}, {"41", {"%1. País:", 3}}, {"52", {"%1.País:", 4}}, {"53", {"%1.País:", 4}},
    {"58", {"%1.CNPJ do Beneficiário:", 3}}, {"60", {"%1.CPF/CNPJ:", 3}}, {"61A", {"%1.CPF/CNPJ:", 3}},
    {"61B", {"%1.CPF:", 3}}, {"62", {"%1.CNPJ:", 4}}, {"63", {"%1.CNPJ:", 4}}, {"66", {"%1.Evento:", 3}},
    {"42", {"%1.País:", 3}}, {"44", {"%1. País:", 3}}, {"43", {"%1. País:", 3}}, {"45", {"%1. País:", 3}},
    {"54", {"%1.CNPJ do Estabelecimento", 4}}, {"55", {"%1.CNPJ da Comercial Exportadora:", 4}},
    {"56", {"%1.CNPJ do Produtor/Vendedor:", 4}}, {"57", {"%1.CNPJ Fonte Pagadora:", 4}}, {"59", {"%1.Tipo de Ativo", 4}}};

QString Marca(const QString &ficha, int n)
{
    return Marca(Marcas[ficha].first, Marcas[ficha].second, n);
}

// The line of the page that holds the text; "" when none does.
QString Linha_Com(const QStringList &paginas, const QString &texto)
{
    for (const QString &pagina : paginas)
        for (const QString &linha : pagina.split(u'\n'))
            if (linha.contains(texto))
                return linha;
    return QString();
}

const QString Descricao_Longa =
    QStringLiteral("Imóvel comercial situado na avenida principal da cidade, com três pavimentos, garagem para doze "
                   "veículos, depósito nos fundos e área de convivência, adquirido em leilão público no ano de dois "
                   "mil e oito");

}

class tst_F_ImprimirDeclaracao_Listas : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> caixas;
    int declaracao = 0;

    // A stored declaration made the one being printed, as the run loads it.
    void Nova(const QStringList &respostas = {})
    {
        declaracao = Declaracao_Teste::Insere(respostas);
        QVERIFY(declaracao > 0);
        Banco::Carrega_Declaracao_Por_Id(declaracao);
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {declaracao}, &q));
        QVERIFY(q.next());
        Impr::Registro_Declaracao = Impr::Registros({q.record()});
    }

    void Insere(const QString &tabela, QVariantMap campos)
    {
        campos[QStringLiteral("In_Declaracao")] = declaracao;
        const QStringList marcas(campos.size(), QStringLiteral("?"));
        QVERIFY2(Banco::Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(tabela, campos.keys().join(u", "), marcas.join(u", ")),
                                campos.values()),
                 qPrintable(tabela));
    }

    // Rows 1..n of the sheet, with the fields given.
    void Insere_Linhas(const QString &ficha, int de, int ate, QVariantMap campos = {})
    {
        const Lista lista = Lista_Da_Ficha(ficha);
        if (!lista.inFicha.isEmpty())
            campos[QStringLiteral("In_Ficha")] = lista.inFicha;
        for (int n = de; n <= ate; ++n) {
            campos[ficha == u"59" ? QStringLiteral("Nu_Ordem") : QStringLiteral("N")] = n;
            Insere(lista.tabela, campos);
        }
    }

    // The sheet's printer over its records as the run opens them; the pages
    // as text.
    QStringList Imprime(const QString &ficha)
    {
        Impr::Abre_Registros_Ficha(Lista_Da_Ficha(ficha).tabela, QString(), ficha);
        return Imprime_Abertos(ficha);
    }

    QStringList Imprime_Abertos(const QString &ficha)
    {
        PrintSurface::killDoc();
        PrintSurface::open(QString());
        VarPublica::Numero_Pagina = 0;
        Lista_Da_Ficha(ficha).imprime();
        Impr::Registros_Ficha.Fecha();
        return Paginas(PrintSurface::printer());
    }

    // The texts laid out, in the order printed.
    QList<PrintSurface::Text> Textos() const
    {
        QList<PrintSurface::Text> textos;
        for (const PrintSurface::Page &p : PrintSurface::printer().pagesToSend())
            textos << p.texts;
        return textos;
    }

    double Altura(const QString &inicio) const
    {
        for (const PrintSurface::Text &t : Textos())
            if (t.text.startsWith(inicio))
                return t.y;
        return -1;
    }

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        caixas = std::make_unique<ScriptedResponder>();
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        Geral::Carrega_Dicionario_Fichas();
        Banco::Carrega_Tabelas_Fichas();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        Impr::Cancelamento_Solicitado = 0;
        User_Types_Public::Limpa_Registros_Correntes();
        PrintSurface::killDoc();
        PrintSurface::takeSent();
    }
    void cleanup()
    {
        PrintSurface::killDoc();
        PrintSurface::takeSent();
        Impr::Registro_Declaracao.Fecha();
        Impr::Registros_Ficha.Fecha();
        caixas.reset();
        programa.reset();
    }

    // Each sheet's records per page: as many as fit print on one page with no
    // header after them; one more starts a second page, under its own header.
    void records_per_page_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("porPagina");
        QTest::addColumn<int>("longas");        // 59: records whose description wraps to three lines
        QTest::newRow("28") << "28" << 10 << 0;
        QTest::newRow("41") << "41" << 12 << 0;
        QTest::newRow("52") << "52" << 10 << 0;
        QTest::newRow("53") << "53" << 10 << 0;
        QTest::newRow("58") << "58" << 10 << 0;
        QTest::newRow("60") << "60" << 5 << 0;
        QTest::newRow("61A") << "61A" << 4 << 0;
        QTest::newRow("61B") << "61B" << 6 << 0;
        QTest::newRow("62") << "62" << 6 << 0;
        QTest::newRow("63") << "63" << 7 << 0;
        QTest::newRow("66") << "66" << 7 << 0;
        QTest::newRow("42") << "42" << 4 << 0;
        QTest::newRow("44") << "44" << 4 << 0;
        QTest::newRow("43") << "43" << 4 << 0;
        QTest::newRow("45") << "45" << 3 << 0;
        QTest::newRow("54") << "54" << 10 << 0;
        QTest::newRow("55") << "55" << 12 << 0;
        QTest::newRow("56") << "56" << 10 << 0;
        QTest::newRow("57") << "57" << 4 << 0;
        QTest::newRow("59 one-line") << "59" << 7 << 0;
        // 12 + 12 + 12 + 10 + 10 + 10: the seventh finds the budget at 66.
        QTest::newRow("59 three wrapped") << "59" << 6 << 3;
    }
    void records_per_page()
    {
        QFETCH(QString, ficha);
        QFETCH(int, porPagina);
        QFETCH(int, longas);
        Nova();
        if (longas > 0)
            Insere_Linhas(ficha, 1, longas, {{QStringLiteral("No_Descricao"), Descricao_Longa}});
        Insere_Linhas(ficha, longas + 1, porPagina);

        // The records of a page all begin on it; what runs past its bottom
        // (the totals of a full page of 44) goes on under the next page's header.
        const QStringList paginas = Imprime(ficha);
        QString tudo = paginas.join(u'\n');
        QVERIFY2(paginas.value(0).contains(Marca(ficha, porPagina)), qPrintable(tudo));
        for (qsizetype i = 0; i < paginas.size(); ++i)
            QVERIFY2(paginas[i].contains(QStringLiteral("Pag. %1\n").arg(i + 1)), qPrintable(paginas[i]));
        QVERIFY(caixas->pedidos.isEmpty());

        Insere_Linhas(ficha, porPagina + 1, porPagina + 1);
        tudo = Imprime(ficha).join(u'\n');
        QVERIFY(Em_Ordem(tudo, {"Pag. 1\n", Marca(ficha, porPagina), "Pag. 2\n",
                                Marca(ficha, porPagina + 1)}));
        QVERIFY(!tudo.contains(u"Pag. 3"));
        QCOMPARE(tudo.count(QStringLiteral("Ficha ") + ficha), 2);
        if (longas > 0)
            QCOMPARE(Linha_Com({tudo}, QStringLiteral("depósito nos fundos")).isEmpty(), false);
    }

    // A number of 11 characters is a CPF, of 14 a CNPJ, of any other length
    // nothing after the label; where only a CNPJ is admitted 11 is nothing too.
    void document_numbers_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("impresso");
        QTest::newRow("60 CPF") << "60" << "Nu_CPF_CNPJ" << "12345678909" << "001.CPF/CNPJ:" << "123.456.789-09";
        QTest::newRow("60 CNPJ") << "60" << "Nu_CPF_CNPJ" << "11222333000181" << "001.CPF/CNPJ:" << "11.222.333/0001-81";
        QTest::newRow("60 twelve") << "60" << "Nu_CPF_CNPJ" << "112223330001" << "001.CPF/CNPJ:" << "";
        QTest::newRow("60 blanks around") << "60" << "Nu_CPF_CNPJ" << " 12345678909 " << "001.CPF/CNPJ:" << "123.456.789-09";
        QTest::newRow("58 eleven") << "58" << "Nu_CNPJ_Beneficiario" << "12345678909" << "001.CNPJ do Beneficiário:" << "";
        QTest::newRow("58 CNPJ") << "58" << "Nu_CNPJ_Beneficiario" << "11222333000181" << "001.CNPJ do Beneficiário:"
                                 << "11.222.333/0001-81";
        QTest::newRow("55 eleven") << "55" << "Nu_CNPJ_CE" << "12345678909" << "0001.CNPJ da Comercial Exportadora:" << "";
        QTest::newRow("57 CPF") << "57" << "Nu_CNPJ" << "12345678909" << "0001.CNPJ Fonte Pagadora:" << "123.456.789-09";
    }
    void document_numbers()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, campo);
        QFETCH(QString, numero);
        QFETCH(QString, rotulo);
        QFETCH(QString, impresso);
        Nova();
        Insere_Linhas(ficha, 1, 1, {{campo, numero}});
        const QString linha = Linha_Com(Imprime(ficha), rotulo).trimmed();
        QCOMPARE(linha, rotulo + impresso);
    }

    // A PF/PJ kind other than 1 or 2 prints no line and leaves no gap: the
    // next item follows a tenth of a line under the one before.
    void pf_pj_line_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("depois");
        QTest::newRow("60 legal") << "60" << "1" << "PF/PJ: Pessoa Jurídica" << "País:" << "Qualificação:";
        QTest::newRow("60 natural") << "60" << "2" << "PF/PJ: Pessoa Física" << "País:" << "Qualificação:";
        QTest::newRow("60 other") << "60" << "3" << "" << "País:" << "Qualificação:";
        QTest::newRow("61A legal") << "61A" << "01" << "PF/PJ: Pessoa Jurídica" << "País:" << "Nome/Nome Empresarial:";
        QTest::newRow("61A other") << "61A" << "3" << "" << "País:" << "Nome/Nome Empresarial:";
        QTest::newRow("61A null") << "61A" << QString() << "" << "País:" << "Nome/Nome Empresarial:";
    }
    void pf_pj_line()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, tipo);
        QFETCH(QString, linha);
        QFETCH(QString, antes);
        QFETCH(QString, depois);
        Nova();
        Insere_Linhas(ficha, 1, 1,
                      {{QStringLiteral("In_PF_PJ"), tipo.isNull() ? QVariant() : QVariant(tipo)},
                       {QStringLiteral("Co_Pais"), QStringLiteral("013")}});
        const QString tudo = Imprime(ficha).join(u'\n');
        QCOMPARE(tudo.contains(u"PF/PJ"), !linha.isEmpty());
        if (!linha.isEmpty())
            QVERIFY(tudo.contains(linha));
        QVERIFY(tudo.contains(u"País: AFEGANISTAO") || tudo.contains(u"País:  AFEGANISTAO"));
        const double passo = PrintSurface::lineHeight(9) + 0.1;
        QCOMPARE(Altura(depois) - Altura(antes), (linha.isEmpty() ? 1 : 2) * passo);
    }

    // 61B's printer handed the rows of 60 and 61A too prints and counts only
    // its own: its six records still fit one page.
    void partners_of_other_sheets_are_passed_over()
    {
        Nova();
        for (int n = 1; n <= 10; ++n) {
            Insere(QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR"),
                   {{"In_Ficha", "60"}, {"N", n}, {"No_Nome_Empresarial", QStringLiteral("Pessoa Sessenta %1").arg(n)}});
            Insere(QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR"),
                   {{"In_Ficha", "61A"}, {"N", n}, {"No_Nome_Empresarial", QStringLiteral("Pessoa Sessenta e Um A %1").arg(n)}});
            if (n <= 6)
                Insere(QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR"),
                       {{"In_Ficha", "61B"}, {"N", n}, {"No_Nome_Empresarial", QStringLiteral("Isenta %1").arg(n)}});
        }
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT * FROM PJ_DIRIGENTES_SOCIOS_TITULAR ORDER BY N"), {}, &q));
        QList<QSqlRecord> linhas;
        while (q.next())
            linhas << q.record();
        Impr::Registros_Ficha = Impr::Registros(linhas);
        const QString tudo = Imprime_Abertos(QStringLiteral("61B")).join(u'\n');
        QVERIFY(!tudo.contains(u"Pag. 2"));
        QCOMPARE(tudo.count(u".CPF:"), 6);
        QVERIFY(Em_Ordem(tudo, {"Isenta 1", "Isenta 6"}));
        QVERIFY(!tudo.contains(u"Pessoa"));
    }

    // Sheet 66 shows the declaration's event on every record; a merger or a
    // takeover has no share line, an event beyond the list no name.
    void successors_event_data()
    {
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("primeira");
        QTest::addColumn<bool>("percentual");
        QTest::newRow("2 merger") << "2" << "001.Evento: Fusão" << false;
        QTest::newRow("3 taken over") << "3" << "001.Evento: Incorporação/Incorporada" << false;
        QTest::newRow("5 full split") << "5" << "001.Evento: Cisão Total" << true;
        QTest::newRow("9 unknown") << "9" << "001.Evento:" << true;
    }
    void successors_event()
    {
        QFETCH(QString, evento);
        QFETCH(QString, primeira);
        QFETCH(bool, percentual);
        Nova({QStringLiteral("In_Evento=") + evento, QStringLiteral("Da_Evento=31052010")});
        Insere_Linhas(QStringLiteral("66"), 1, 1,
                      {{QStringLiteral("Nu_CNPJ_Sucessora"), QStringLiteral("11222333000181")},
                       {QStringLiteral("Va_Percentual_Patrimonio_Liquido"), 12.5}});
        const QStringList paginas = Imprime(QStringLiteral("66"));
        QCOMPARE(Linha_Com(paginas, QStringLiteral("001.Evento:")).trimmed(), primeira);
        QCOMPARE(Linha_Com(paginas, QStringLiteral("Data:")).trimmed(), QString("Data: 31/05/2010"));
        QCOMPARE(Linha_Com(paginas, QStringLiteral("CNPJ da Sucessora:")).trimmed(),
                 QString("CNPJ da Sucessora: 11.222.333/0001-81"));
        QCOMPARE(Linha_Com(paginas, QStringLiteral("Percentual do Patrimônio Líquido:")).trimmed(),
                 percentual ? QString("Percentual do Patrimônio Líquido: 12,50%") : QString());
    }

    // Sheet 28: validity as two dates or as the label alone; a benefit or a
    // project without a row in its code table still prints, with an empty name.
    void incentivised_activities()
    {
        Nova();
        Insere_Linhas(QStringLiteral("28"), 1, 1,
                      {{QStringLiteral("Co_Beneficio_Fiscal"), QStringLiteral("1")}, {QStringLiteral("Co_Projeto"), QStringLiteral("2")},
                       {QStringLiteral("No_Natureza_Ato"), QStringLiteral("Portaria 12/2009")},
                       {QStringLiteral("Da_Inicio_Vigencia"), QStringLiteral("01012009")}});
        Insere_Linhas(QStringLiteral("28"), 2, 2,
                      {{QStringLiteral("Co_Beneficio_Fiscal"), QStringLiteral("Z")}, {QStringLiteral("Co_Projeto"), QStringLiteral("Y")},
                       {QStringLiteral("Da_Inicio_Vigencia"), QStringLiteral("        ")}});
        const QString tudo = Imprime(QStringLiteral("28")).join(u'\n');
        QVERIFY2(Em_Ordem(tudo, {"001. Benefício Fiscal: Isenção\n", "Projeto: Ampliação\n",
                                 "Ato Concessório - Natureza e Número: Portaria 12/2009\n", "Início da Vigência: 01/01/2009\n",
                                 "Fim da Vigência:\n", "002. Benefício Fiscal:\n", "Projeto:\n",
                                 "Ato Concessório - Natureza e Número:\n", "Prazo de Vigência:"}),
                 qPrintable(tudo));
        QCOMPARE(tudo.count(u"Início da Vigência"), 1);
        QCOMPARE(tudo.count(u"Prazo de Vigência"), 1);
    }

    // Sheet 59's values are labelled with the limits of the period; a period
    // from the first of January starts on the last day of the year before.
    void assets_abroad_dates_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("whole year") << "0101" << "Valor em 31/12/2009 (R$)";
        QTest::newRow("from May") << "0105" << "Valor em 01/05/2010 (R$)";
    }
    void assets_abroad_dates()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, rotulo);
        Nova({QStringLiteral("Da_Periodo_Inicial=") + inicio});
        Insere_Linhas(QStringLiteral("59"), 1, 2,
                      {{QStringLiteral("Co_Tipo_Bem"), QStringLiteral("0101")}, {QStringLiteral("No_Pais"), QStringLiteral("ALBANIA")},
                       {QStringLiteral("No_Descricao"), QStringLiteral("Terreno urbano")},
                       {QStringLiteral("Va_AnoAnterior"), 1500.25}, {QStringLiteral("Va_AnoCalendario"), 2000}});
        const QString tudo = Imprime(QStringLiteral("59")).join(u'\n');
        QVERIFY2(Em_Ordem(tudo, {"0001.Tipo de Ativo", "0101 - Terreno\n", "País: ALBANIA\n", "Discriminação", "Terreno urbano\n",
                                 "     " + rotulo, "1.500,25\n", "     Valor em 31/12/2010 (R$)", "2.000,00\n", "0002.",
                                 "T O T A L", "\n   " + rotulo, "3.000,50\n", "   Valor em 31/12/2010 (R$)", "4.000,00"}),
                 qPrintable(tudo));
    }

    // Sheet 54: the establishment's number from the company's root; the code
    // line only with a code; the company's gross revenue as stored, whatever
    // the total of the establishments.
    void revenue_per_establishment()
    {
        Nova({QStringLiteral("Va_RBT=5000")});
        Insere_Linhas(QStringLiteral("54"), 1, 1,
                      {{QStringLiteral("Nu_CNPJ_Estabelecimento"), QStringLiteral("000272")},
                       {QStringLiteral("Va_Receita_Bruta"), 100.10}, {QStringLiteral("Co_CNAE"), QStringLiteral("0000000")}});
        Insere_Linhas(QStringLiteral("54"), 2, 2,
                      {{QStringLiteral("Nu_CNPJ_Estabelecimento"), QStringLiteral("000353")}, {QStringLiteral("Va_Receita_Bruta"), 200}});
        const QStringList paginas = Imprime(QStringLiteral("54"));
        const QString tudo = paginas.join(u'\n');
        QVERIFY2(Em_Ordem(tudo, {"0001.CNPJ do Estabelecimento", "11.222.333/0002-72\n",
                                 "Receita de Vendas de Bens e Serviços dos Estabelecimentos", "100,10\n",
                                 "CNAE Preponderante do Estabelecimento:\n", "00.00-0/00 -", "Agricultura, pecuária e serviços relacionados\n",
                                 "0002.CNPJ do Estabelecimento", "11.222.333/0003-53\n", "CNAE Preponderante do Estabelecimento:\n",
                                 "TOTAL - Receita de Vendas de Bens e Serviços dos Estabelecimentos", "300,10\n",
                                 "Valor Total da Receita de Vendas da PJ:", "5.000,00"}),
                 qPrintable(tudo));
        QCOMPARE(tudo.count(u"00.00-0/00"), 1);
        QVERIFY(tudo.trimmed().endsWith(u"5.000,00"));
    }

    // Sheet 57: the revenue code's name, or the label alone without a code;
    // the amounts in the shorter pattern, and no total of the gross income.
    void taxes_withheld()
    {
        Nova();
        Insere_Linhas(QStringLiteral("57"), 1, 1,
                      {{QStringLiteral("Co_Receita_IRRF"), QStringLiteral("0916")}, {QStringLiteral("In_Orgao_Publico"), 1},
                       {QStringLiteral("No_Fonte_Pagadora"), QStringLiteral("Prefeitura de Ourinhos")},
                       {QStringLiteral("Va_Rendimento_Bruto"), 1000}, {QStringLiteral("Va_IRRF"), 15},
                       {QStringLiteral("Va_CSLLRF"), 10}, {QStringLiteral("Va_ContPrev"), 110}});
        Insere_Linhas(QStringLiteral("57"), 2, 2,
                      {{QStringLiteral("Co_Receita_IRRF"), QStringLiteral("    ")}, {QStringLiteral("In_Orgao_Publico"), 2},
                       {QStringLiteral("Va_IRRF"), 1.5}});
        const QStringList paginas = Imprime(QStringLiteral("57"));
        const QString tudo = paginas.join(u'\n');
        QVERIFY2(Em_Ordem(tudo, {"Nome Empresarial", "Prefeitura de Ourinhos\n", "Órgão Público:  SIM\n",
                                 "Código Receita", "0916 - Prêmios e sorteios em geral\n", "Rendimento Bruto/Receita", "1.000,00\n",
                                 "0002.", "Órgão Público:  NÃO\n", "     Código Receita:\n", "T O T A L",
                                 "\n   Imposto de Renda Retido na Fonte", "16,50\n", "   CSLL Retida na Fonte", "10,00\n",
                                 "   Contribuição Previdenciária Retida na Fonte", "110,00"}),
                 qPrintable(tudo));
        QVERIFY(!tudo.contains(u"\n   Rendimento Bruto"));
    }

    // The sums keep two decimals, rounded after every record; amounts at the
    // limits of a declaration print whole; a field without a value prints
    // nothing and adds nothing.
    void totals_data()
    {
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QStringList>("impressos");
        QTest::addColumn<QString>("total");
        // Each record adds its amount as printed, rounded to the cent.
        QTest::newRow("halves of a cent") << QVariantList{0.005, 0.005} << QStringList{"0,01", "0,01"} << "0,02";
        QTest::newRow("halves of a cent, both signs") << QVariantList{9800.0, 0.005, -0.005}
                                                      << QStringList{"9.800,00", "0,01", "-0,01"} << "9.800,00";
        QTest::newRow("range limits") << QVariantList{999999999999.99, -99999999999.99}
                                      << QStringList{"999.999.999.999,99", "-99.999.999.999,99"} << "900.000.000.000,00";
        QTest::newRow("null") << QVariantList{QVariant(), 12.3} << QStringList{"", "12,30"} << "12,30";
        // A stored value no amount can hold (a damaged row) prints in full
        // digits, as the lists on screen show it, and the list goes on.
        QTest::newRow("beyond an amount") << QVariantList{10.0, 1e15, 2.5}
                                          << QStringList{"10,00", "1000000000000000", "2,50"} << "1000000000000012,5";
        QTest::newRow("beyond, and back") << QVariantList{1e15, -1e15, 3.0}
                                          << QStringList{"1000000000000000", "-1000000000000000", "3,00"} << "3,00";
        // A text that is no number prints as stored, and leaves the total
        // blank, as the list's footer on screen does: a figure there would
        // not be the sum of the rows printed above it.
        QTest::newRow("texts that are no number") << QVariantList{10.0, "1,234", "abc", 2.5}
                                                  << QStringList{"10,00", "1,234", "abc", "2,50"} << "";
        QTest::newRow("a regional text") << QVariantList{10.0, "12,5"} << QStringList{"10,00", "12,5"} << "";
    }
    void totals()
    {
        QFETCH(QVariantList, valores);
        QFETCH(QStringList, impressos);
        QFETCH(QString, total);
        Nova();
        for (int n = 1; n <= valores.size(); ++n)
            Insere_Linhas(QStringLiteral("55"), n, n, {{QStringLiteral("Va_Venda"), valores[n - 1]}});
        const QStringList paginas = Imprime(QStringLiteral("55"));
        const QStringList linhas = paginas.join(u'\n').split(u'\n');
        QStringList vendas;
        for (const QString &l : linhas)
            if (l.contains(u"Valor da Venda"))
                vendas << l.section(QStringLiteral("Valor da Venda"), 1).trimmed();
        QCOMPARE(vendas, QStringList(impressos) << total);
        // Right-aligned, whole, one column short of the edge.
        const PrintSurface::Document &d = PrintSurface::printer();
        for (const PrintSurface::Text &t : Textos())
            if (t.text.contains(u',') && !t.text.contains(u' '))
                QVERIFY(qAbs(t.end() - (d.width() - 1)) < 1e-9);
    }

    // A printer entered once the run is cancelled prints neither records nor totals.
    void cancelled_prints_nothing_data()
    {
        QTest::addColumn<QString>("ficha");
        for (const char *ficha : {"28", "58", "61A", "42", "54", "55", "59"})
            QTest::newRow(ficha) << QString::fromLatin1(ficha);
    }
    void cancelled_prints_nothing()
    {
        QFETCH(QString, ficha);
        Nova();
        Insere_Linhas(ficha, 1, 3);
        Impr::Cancelamento_Solicitado = -1;
        QVERIFY(Imprime(ficha).join(QString()).trimmed().isEmpty());
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // A database failure while a list prints is reported once and ends that
    // list without its totals; the next sheet prints.
    void a_failing_lookup_is_reported_once()
    {
        Nova();
        Insere_Linhas(QStringLiteral("58"), 1, 3, {{QStringLiteral("Co_Forma_Doacao"), QStringLiteral("01")}});
        Insere_Linhas(QStringLiteral("55"), 1, 2, {{QStringLiteral("Va_Venda"), 10}});
        QVERIFY(Banco::Executa(QStringLiteral("DROP TABLE CB_FORMA_DOACAO")));
        const QString doacoes = Imprime(QStringLiteral("58")).join(u'\n');
        QCOMPARE(caixas->pedidos.size(), 1);
        QCOMPARE(caixas->pedidos[0].titulo, QString("Atenção!"));
        QVERIFY(!doacoes.contains(u"002."));
        const QString vendas = Imprime(QStringLiteral("55")).join(u'\n');
        QVERIFY(Em_Ordem(vendas, {"0001.", "0002.", "T O T A L", "20,00"}));
        QCOMPARE(caixas->pedidos.size(), 1);
    }

    // A whole declaration prints every list with its records, in tree order.
    void a_whole_declaration_prints_every_list()
    {
        QStringList respostas;
        for (const char *coluna : tpDeclaracao::Colunas_Respostas)
            respostas << QString::fromLatin1(coluna);
        Nova(respostas);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
        const QStringList fichas = {"28", "41", "42", "43", "44", "45", "52", "53", "54", "55", "56", "57",
                                    "58", "59", "60", "61A", "61B", "62", "63", "66"};
        for (const QString &ficha : fichas)
            Insere_Linhas(ficha, 1, 1);
        QStringList emOrdem;
        for (const auto &entrada : VarPublica::Fichas_Declaracao)
            if (fichas.contains(entrada[1]))
                emOrdem << entrada[1];
        QVERIFY2(emOrdem.size() >= 18, qPrintable(emOrdem.join(u' ')));

        VarPublica::Declaracoes_Impressao = {declaracao};
        VarPublica::Impressao_Completa = true;
        VarPublica::Impressao_Ficha_Corrente = false;
        VarPublica::Numero_Pagina = 0;
        Impr::Imprime_Declaracoes();
        const QList<PrintSurface::Document> documentos = PrintSurface::takeSent();
        QCOMPARE(documentos.size(), 1);
        const QString tudo = Paginas(documentos[0]).join(u'\n');
        QStringList esperado;
        for (const QString &ficha : emOrdem)
            esperado << QStringLiteral("Ficha ") + ficha << Marca(ficha, 1);
        QVERIFY2(Em_Ordem(tudo, esperado), qPrintable(esperado.join(u" | ")));
        QVERIFY2(caixas->pedidos.isEmpty(), qPrintable(caixas->textos().join(u" | ")));
    }
};

QTEST_GUILESS_MAIN(tst_F_ImprimirDeclaracao_Listas)
#include "tst_F_ImprimirDeclaracao_Listas.moc"
