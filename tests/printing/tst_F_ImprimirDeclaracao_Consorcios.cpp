#include "TestSupport.h"
#include "Execucao_Teste.h"
#include "Paginas_Teste.h"

#include <QTest>

using namespace Execucao_Teste;
using namespace Paginas_Teste;

namespace {

// Read as lines, a CNPJ printed at its column covers the colon of its label
// (on paper a 9-point glyph is 0.9 column wide and they stand apart).
const QString CNPJ_Participante = QStringLiteral(".CNPJ da Empresa Participante");
const QString CNPJ_Consorcio = QStringLiteral(".CNPJ do Consórcio");

// A participation of sheet 64, numbered, led by the declarant or not.
int Participacao(int declaracao, int n, const QString &condicao, const QString &cnpj = QStringLiteral("33444555000166"))
{
    const int chave = Declaracao_Teste::Insere_Consorcio(declaracao, condicao);
    const bool feito = Banco::Executa(QStringLiteral("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET N = ?, Nu_CNPJ_Consorcio = ?, "
                                                     "Va_Receita_Consorcio = 1234567.891, "
                                                     "Nu_CNPJ_Empresa_Lider = '11222333000181', "
                                                     "Va_Receita_Participacao = 500 WHERE In_Seq_Participacoes = ?"),
                                      {n, cnpj, chave});
    return feito ? chave : 0;
}

bool Participantes(int participacao, int quantos, double receita)
{
    for (int n = 1; n <= quantos; ++n)
        if (!Banco::Executa(QStringLiteral("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, N, Nu_CNPJ_Participante, "
                                           "Va_Receita_Participante) VALUES (?, ?, '33444555000166', ?)"),
                            {participacao, n, receita}))
            return false;
    return true;
}

}

class tst_F_ImprimirDeclaracao_Consorcios : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;

private slots:
    void init()
    {
        ambiente = std::make_unique<Ambiente>();
        QVERIFY(ambiente->abre());
    }
    void cleanup()
    {
        ambiente.reset();
    }

    // Ten participations a page, the eleventh after a page header; a CNPJ
    // that is not whole is left out. (Ten blocks of 9 points are taller than
    // the page under its header: the end of the tenth runs on under the page
    // header of a page of its own, numbered like every other.)
    void eleven_participations_on_screen()
    {
        const int chave = Nova({QStringLiteral("In_Participacoes_Consorcios")});
        for (int n = 1; n <= 11; ++n)
            QVERIFY(Participacao(chave, n, n == 2 ? QString() : QStringLiteral("1"),
                                 n == 3 ? QStringLiteral("3344455500016") : QStringLiteral("33444555000166")));
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("64"));
        QCOMPARE(documentos.size(), 1);
        const QStringList paginas = Paginas(documentos[0]);
        QCOMPARE(paginas[0].count(CNPJ_Consorcio), 10);
        for (qsizetype i = 0; i < paginas.size(); ++i)
            QVERIFY2(Em_Ordem(paginas[i], {"CNPJ 11.222.333/0001-81", QStringLiteral("Pag. %1\n").arg(i + 1), "Ficha 64"}),
                     qPrintable(paginas[i]));
        const QStringList decima_primeira = Paginas_Com(documentos[0], "0011" + CNPJ_Consorcio);
        QCOMPARE(decima_primeira.size(), 1);
        QCOMPARE(decima_primeira[0].count(CNPJ_Consorcio), 1);
        QVERIFY(decima_primeira[0] != paginas[0]);
        QVERIFY2(Em_Ordem(paginas[0], {"Ficha 64", "0001" + CNPJ_Consorcio, "33.444.555/0001-66",
                                       "     Condição do Declarante no Consórcio: Líder",
                                       "     Receita do Consórcio : ", "1.234.567,89",
                                       "     CNPJ da Empresa Líder: 11.222.333/0001-81",
                                       "     Receita do Declarante no Consórcio : ", "500,00",
                                       "0002" + CNPJ_Consorcio, "Condição do Declarante no Consórcio: Participante",
                                       "\n   0003.CNPJ do Consórcio:\n", "0010."}),
                 qPrintable(paginas[0]));
    }

    // Sixteen participants a page, the seventeenth after a page header of
    // sheet 65, then the total in bold; the consortium above them.
    void seventeen_participants_on_screen()
    {
        const int chave = Nova({QStringLiteral("In_Participacoes_Consorcios")});
        VarPublica::Seq_Participacao_Corrente = Participacao(chave, 1, QStringLiteral("1"));
        QVERIFY(Participantes(VarPublica::Seq_Participacao_Corrente, 17, 1.004));
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("65"));
        QCOMPARE(documentos.size(), 1);
        const QStringList paginas = Paginas(documentos[0]);
        QCOMPARE(paginas.size(), 2);
        QCOMPARE(paginas[0].count(CNPJ_Participante), 16);
        QCOMPARE(paginas[1].count(CNPJ_Participante), 1);
        QVERIFY2(Em_Ordem(paginas[0], {"Ficha 65", "CNPJ do Consórcio: 33.444.555/0001-66\n", "Receita do Consórcio: ",
                                       "1.234.567,89\n", "0001" + CNPJ_Participante, "33.444.555/0001-66",
                                       "     Receita do Participante (R$)", "1,00\n", "0016."}),
                 qPrintable(paginas[0]));
        QVERIFY(!paginas[0].contains(u"TOTAL"));
        QVERIFY(Em_Ordem(paginas[1], {"Pag. 2\n", "Ficha 65", "0017.", "TOTAL", "17,00"}));
        const PrintSurface::Page ultima = documentos[0].pagesToSend().last();
        QVERIFY(Texto_Com(ultima, QStringLiteral("TOTAL"))->bold);
        QVERIFY(Texto_Com(ultima, QStringLiteral("17,00"))->bold);
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }

    // The total adds the amounts as the rows show them.
    void the_total_adds_what_the_rows_show()
    {
        const int chave = Nova({QStringLiteral("In_Participacoes_Consorcios")});
        VarPublica::Seq_Participacao_Corrente = Participacao(chave, 1, QStringLiteral("1"));
        QVERIFY(Participantes(VarPublica::Seq_Participacao_Corrente, 2, 1.004));
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("65"));
        const QString pagina = Paginas(documentos.value(0)).value(0);
        QCOMPARE(pagina.count(u"1,00\n"), 2);
        QVERIFY(Em_Ordem(pagina, {"TOTAL", "2,00"}));
        QVERIFY(!pagina.contains(u"2,01"));
    }

    // A participant's revenue that no amount can hold (a damaged row) prints
    // in full digits; the participants after it and the total print too.
    void a_revenue_no_amount_holds_prints_the_whole_list()
    {
        const int chave = Nova({QStringLiteral("In_Participacoes_Consorcios")});
        VarPublica::Seq_Participacao_Corrente = Participacao(chave, 1, QStringLiteral("1"));
        QVERIFY(Participantes(VarPublica::Seq_Participacao_Corrente, 3, 1.004));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_PARTICIPANTES_CONSORCIO SET Va_Receita_Participante = 1e15 "
                                              "WHERE N = 2")));
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("65"));
        const QString pagina = Paginas(documentos.value(0)).join(u'\n');
        for (const char *n : {"0001", "0002", "0003"})
            QVERIFY2(pagina.contains(n + CNPJ_Participante), qPrintable(pagina));
        QCOMPARE(pagina.count(u"1,00\n"), 2);
        QVERIFY2(Em_Ordem(pagina, {"1000000000000000\n", "TOTAL", "1000000000000002"}), qPrintable(pagina));
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }

    // A consortium on screen whose identification cannot be read is reported
    // once, and no participant prints.
    void a_consortium_gone_from_screen()
    {
        const int chave = Nova({QStringLiteral("In_Participacoes_Consorcios")});
        const int consorcio = Participacao(chave, 1, QStringLiteral("1"));
        QVERIFY(Participantes(consorcio, 2, 10));
        VarPublica::Seq_Participacao_Corrente = consorcio;
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET Nu_CNPJ_Consorcio = NULL, "
                                              "Va_Receita_Consorcio = NULL")));
        const QList<PrintSurface::Document> documentos = Imprime_Na_Tela(chave, QStringLiteral("65"));
        QCOMPARE(ambiente->caixas.pedidos.size(), 1);
        QCOMPARE(ambiente->caixas.pedidos[0].titulo, QString("Atenção!"));
        const QString pagina = Paginas(documentos.value(0)).value(0);
        QVERIFY(!pagina.contains(CNPJ_Participante));
    }

    // On a folder run each participation starts a page, with the title band
    // of sheet 65 and its participants, or the notice when it has none.
    void participations_on_a_folder_run()
    {
        const int chave = Nova({QStringLiteral("In_Participacoes_Consorcios")});
        const int lider = Participacao(chave, 1, QStringLiteral("1"));
        QVERIFY(Participantes(lider, 2, 250.5));
        QVERIFY(Participacao(chave, 2, QStringLiteral("2")));
        Abre(chave);
        const QList<PrintSurface::Document> documentos = Imprime({chave}, {Pasta_Da_Ficha(QStringLiteral("64"))});
        QCOMPARE(documentos.size(), 1);
        const QStringList paginas = Paginas_Com(documentos[0], QStringLiteral("Ficha 64"));
        QCOMPARE(paginas.size(), 2);
        QVERIFY2(Em_Ordem(paginas[0], {"0001" + CNPJ_Consorcio, "     Receita do Consórcio :", "1.234.567,89",
                                       "Ficha 65 - Participantes do Consórcio", "CNPJ do Consórcio: 33.444.555/0001-66",
                                       "Receita do Consórcio: ", "1.234.567,89", "0001" + CNPJ_Participante,
                                       "     Receita do Participante ", "250,50", "0002" + CNPJ_Participante,
                                       "TOTAL", "501,00"}),
                 qPrintable(paginas[0]));
        QVERIFY(!paginas[0].contains(u"(R$)"));
        QVERIFY2(Em_Ordem(paginas[1], {"0002" + CNPJ_Consorcio, "Condição do Declarante no Consórcio: Participante",
                                       "Ficha 65 - Participantes do Consórcio",
                                       QString(15, u' ') + "Informações sobre Participantes do Consórcio apenas para",
                                       QString(17, u' ') + "Declarante na condição de Empresa Líder do Consórcio"}),
                 qPrintable(paginas[1]));
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_F_ImprimirDeclaracao_Consorcios)
#include "tst_F_ImprimirDeclaracao_Consorcios.moc"
