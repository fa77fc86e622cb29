#include "Importacao_Teste.h"

#include "foundation/Criticas.h"
#include "import/F_ImportarDeclaracao_Carga.h"

#include <QSet>

using namespace F_ImportarDeclaracao;
using namespace Importacao_Teste;

class tst_ImportarDeclaracao_Carga : public Teste_Com_Programa
{
    Q_OBJECT

    int origem = 0;

    QString Arquivo() const { return programa->pasta() + QStringLiteral("/KOVA2011.TXT"); }

    void Prepara()
    {
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Declaracao_Maxima_Bm::Carrega_Dicionario();
    }

    // The import of the lines; the id of the declaration it stored (0: none).
    int Importa(const QList<QByteArray> &linhas)
    {
        Instala_R01(origem);
        if (!Grava(Arquivo(), linhas))
            return 0;
        ScriptedResponder caixas;
        LerDisquete(Arquivo());
        Remove_Leitores();
        return User_Types_Public::Declaracao_Corrente.In_Declaracao == origem
                   ? 0
                   : User_Types_Public::Declaracao_Corrente.In_Declaracao;
    }

    // The pendencies of the run: code, field and key, in the order found.
    static QStringList Pendencias()
    {
        QStringList r;
        for (const tpPendencia &p : Tabela_Pendencias)
            r << QStringLiteral("%1 %2 %3 %4").arg(p.No_Mensagem.left(6), p.No_Descricao, p.Co_Chave.trimmed(),
                                                   p.CO_SEQUENCIA);
        return r;
    }

    static QSet<QString> Tabelas_Fichas()
    {
        QSet<QString> tabelas;
        for (int n = 4; n <= 70; ++n)
            if (!VarPublica::Tabela_Ficha[n].isEmpty())
                tabelas << VarPublica::Tabela_Ficha[n];
        return tabelas;
    }

    // The establishments' CNPJ digits made valid for the declarant's root,
    // branches 0001, 0002 ...
    static void Sufixos_Validos(int declaracao)
    {
        QSqlQuery q(Banco::db());
        q.prepare(QStringLiteral("SELECT In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? "
                                 "ORDER BY In_Seq_Estabelecimento"));
        q.addBindValue(declaracao);
        QVERIFY(q.exec());
        int filial = 0;
        while (q.next()) {
            const QString base = QStringLiteral("11222333%1").arg(++filial, 4, 10, QLatin1Char('0'));
            QString cnpj = base + Criticas::Calcula_Digito_Modulo11(base + QStringLiteral("00"), 13, 9) + u'0';
            cnpj[13] = Criticas::Calcula_Digito_Modulo11(cnpj, 14, 9).at(0);
            QVERIFY(Criticas::Valida_CNPJ(cnpj));
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE IPI_ESTABELECIMENTOS SET Nu_CNPJ_Estabelecimento = ? "
                                                  "WHERE In_Seq_Estabelecimento = ?"),
                                   {cnpj.mid(8), q.value(0)}));
        }
    }

private slots:
    // A declaration with every sheet of its folders, two IPI establishments
    // and its lists filled, written and imported, gives the same rows.
    void ida_e_volta()
    {
        Prepara();
        Declaracao_Maxima_Bm::Dimensoes d;
        d.linhas = 3;
        d.estabelecimentos = 2;
        d.operacoes = 2;
        d.contrapartes = 3;
        d.empresas = 2;
        d.participantes = 2;
        origem = Declaracao_Maxima_Bm::Declaracao_Maxima(d);
        Sufixos_Validos(origem);
        // The balances of sheet 20 are monthly.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE IPI_APURACAO_SALDO SET In_Periodo = '00'")));
        // What the lists of the establishments need to be whole.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE IPI_REMETENTE_DESTINATARIO_MERC_INS SET "
                                              "Nu_CNPJ_CPF = '11222333000181'")));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE IPI_ENTRADAS_SAIDAS_MERC_INS SET "
                                              "NO_MERCADORIA_INSUMO = 'PARAFUSOS DE ACO'")));
        Preenche_Linhas_Fichas(origem, QStringLiteral("(abs(random()) % 9999) / 100.0"));
        Calculo_Generico::Recalcula_Todas_Fichas(0);
        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Escreve_Arquivo();
        QVERIFY2(linhas.size() > 100, qPrintable(escrita.textos().join(u'\n')));
        const int nova = Importa(linhas);
        QVERIFY2(nova != 0, qPrintable(Pendencias().join(u'\n')));
        QVERIFY2(Pendencias().isEmpty(), qPrintable(Pendencias().join(u'\n')));
        for (const QString &tabela : Tabelas_Fichas())
            QCOMPARE(Linhas_Tabela(tabela, nova), Linhas_Tabela(tabela, origem));
    }
};

QTEST_GUILESS_MAIN(tst_ImportarDeclaracao_Carga)
#include "tst_ImportarDeclaracao_Carga.moc"
