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
    static QString Cnpj_Valido(const QString &raiz, int filial)
    {
        const QString base = raiz + QStringLiteral("%1").arg(filial, 4, 10, QLatin1Char('0'));
        QString cnpj = base + Criticas::Calcula_Digito_Modulo11(base + QStringLiteral("00"), 13, 9) + u'0';
        cnpj[13] = Criticas::Calcula_Digito_Modulo11(cnpj, 14, 9).at(0);
        return cnpj;
    }

    static void Sufixos_Validos(int declaracao)
    {
        QSqlQuery q(Banco::db());
        q.prepare(QStringLiteral("SELECT In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? "
                                 "ORDER BY In_Seq_Estabelecimento"));
        q.addBindValue(declaracao);
        QVERIFY(q.exec());
        int filial = 0;
        while (q.next()) {
            const QString cnpj = Cnpj_Valido(QStringLiteral("11222333"), ++filial);
            QVERIFY(Criticas::Valida_CNPJ(cnpj));
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE IPI_ESTABELECIMENTOS SET Nu_CNPJ_Estabelecimento = ? "
                                                  "WHERE In_Seq_Estabelecimento = ?"),
                                   {cnpj.mid(8), q.value(0)}));
        }
    }

    // The fields the lists of the largest declaration leave empty: amounts,
    // a country abroad, the codes of sheets 28 and 30 to 34.
    static void Completa_Listas()
    {
        const QSqlDatabase db = Banco::db();
        for (const QString &tabela : Tabelas_Fichas()) {
            const QStringList colunas = Schema::colunas(db, tabela);
            QStringList atribuicoes;
            for (const QString &c : colunas)
                if (c.startsWith(u"Va_") && !c.startsWith(u"Va_Lucro_Liquido"))
                    atribuicoes << QStringLiteral("\"%1\" = 100").arg(c);
            if (colunas.contains(u"Co_Pais"))
                atribuicoes << QStringLiteral("Co_Pais = '249'");
            if (!atribuicoes.isEmpty())
                QVERIFY(Banco::Executa(QStringLiteral("UPDATE \"%1\" SET %2").arg(tabela, atribuicoes.join(u", "))));
        }
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_ATIVIDADES_INCENTIVADAS SET Co_Beneficio_Fiscal = '1', "
                                              "Co_Projeto = '1'")));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Co_Natureza_CNC = '10101', "
                                              "Co_Moeda = '150'")));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET Nu_CNPJ_Consorcio = ?, "
                                              "Nu_CNPJ_Empresa_Lider = ?"),
                               {Cnpj_Valido(QStringLiteral("44555666"), 1), Cnpj_Valido(QStringLiteral("55666777"), 1)}));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_PARTICIPANTES_CONSORCIO SET Nu_CNPJ_Participante = ?"),
                               {Cnpj_Valido(QStringLiteral("66777888"), 1)}));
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
        Completa_Listas();
        Preenche_Linhas_Fichas(origem, QStringLiteral("(abs(random()) % 9999) / 100.0"));
        // The balance of sheet 20 as the list form keeps it.
        QVERIFY(Banco::Executa(QStringLiteral(
            "UPDATE IPI_APURACAO_SALDO SET Linha_04 = abs(round(Linha_02 - Linha_03 - Linha_01, 2)), "
            "In_Movimento = '1', In_Credor_Devedor = CASE WHEN round(Linha_02 - Linha_03 - Linha_01, 2) > 0 THEN '2' "
            "WHEN round(Linha_02 - Linha_03 - Linha_01, 2) < 0 THEN '1' ELSE '0' END")));
        Calculo_Generico::Recalcula_Todas_Fichas(0);
        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Escreve_Arquivo();
        QVERIFY2(linhas.size() > 100, qPrintable(escrita.textos().join(u'\n')));
        const int nova = Importa(linhas);
        QVERIFY2(nova != 0, qPrintable(Pendencias().join(u'\n')));
        // None of the key, profile or loader checks finds fault with what the
        // writer wrote. The field checks may refuse a record of their own; its
        // sheet's table is then left out of the comparison.
        static const QSet<QString> proprias{
            "900020", "900025", "900028", "900029", "900035", "900045", "900050", "900055", "900060", "900070",
            "900080", "900095", "900100", "900120", "900160", "900180", "900190", "900200", "900210", "900705",
            "900745", "900747", "900790", "900795", "900796", "901345", "901346", "900015", "900030"};
        QSet<QString> recusadas;
        for (const tpPendencia &p : Tabela_Pendencias) {
            QVERIFY2(!proprias.contains(p.No_Mensagem.left(6)), qPrintable(p.No_Mensagem + u' ' + p.Co_Chave + u' ' + p.CO_SEQUENCIA));
            const int ficha = p.Co_Chave.mid(1, 2).toInt();
            recusadas << VarPublica::Tabela_Ficha[ficha];
            if (ficha == 30 || ficha == 32 || ficha == 19 || ficha == 34 || ficha == 64)
                recusadas << VarPublica::Tabela_Ficha[ficha + 1];
            if (!Tabela_Pendencias.isEmpty())
                qInfo() << "recusado pelos campos:" << p.No_Mensagem.left(6) << p.No_Descricao << p.Co_Chave;
        }
        // The imported declaration written again gives the records it was
        // read from, but for the sheets the field checks refused.
        Banco::Carrega_Declaracao_Por_Id(nova);
        Tree_View::Monta_Arvore_Fichas();
        ScriptedResponder reescrita;
        const QList<QByteArray> novas = Escreve_Arquivo();
        QVERIFY2(!novas.isEmpty(), qPrintable(reescrita.textos().join(u'\n')));
        const auto registros = [&](const QList<QByteArray> &arquivo) {
            QStringList r;
            for (const QByteArray &l : arquivo.mid(1)) {
                const int ficha = l.mid(1, 2).toInt();
                if (!l.startsWith('R') || ficha < 4 || recusadas.contains(VarPublica::Tabela_Ficha[ficha]))
                    continue;
                r << QString::fromLatin1(l.left(l.size() - 10));
            }
            r.sort();
            return r;
        };
        const QStringList lidos = registros(linhas);
        QVERIFY(lidos.size() > 100);
        const QStringList escritos = registros(novas);
        for (int i = 0; i < qMin(lidos.size(), escritos.size()); ++i)
            QCOMPARE(escritos[i], lidos[i]);
        QCOMPARE(escritos.size(), lidos.size());
    }
};

QTEST_GUILESS_MAIN(tst_ImportarDeclaracao_Carga)
#include "tst_ImportarDeclaracao_Carga.moc"
