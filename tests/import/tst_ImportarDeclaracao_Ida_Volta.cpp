#include "Declaracao_Valida.h"
#include "Importacao_Teste.h"

using namespace F_ImportarDeclaracao;
using namespace Importacao_Teste;

// The end-to-end trip of the largest valid declaration, every list at the
// most rows its keys allow (one row per country abroad where a list names a
// country once): written by the delivery writer and imported with every
// reader (R01's own, replacing the stored declaration of the same identity)
// and every check, it gives no pendency at all and the file written again
// from the stored rows is the file it was read from.
class tst_ImportarDeclaracao_Ida_Volta : public Teste_Com_Programa
{
    Q_OBJECT

    // The rows of every sheet table of a declaration, by table.
    // The sheet records of a file without their check values, sorted.
    static QStringList Registros(const QList<QByteArray> &arquivo)
    {
        QStringList r;
        for (const QByteArray &l : arquivo)
            if (l.startsWith('R'))
                r << QString::fromLatin1(l.left(l.size() - 10));
        r.sort();
        return r;
    }

    // The pendencies of the run by kind, code, field and record type: how
    // many, and the line of the first.
    static QStringList Pendencias()
    {
        QMap<QString, QPair<int, QString>> grupos;
        for (const tpPendencia &p : Tabela_Pendencias) {
            auto &g = grupos[QStringLiteral("%1 %2 %3 %4").arg(p.In_Mensagem, p.No_Mensagem.left(6), p.No_Descricao,
                                                                p.Co_Chave.trimmed().left(4))];
            if (g.first++ == 0)
                g.second = p.CO_SEQUENCIA;
        }
        QStringList r;
        for (auto it = grupos.cbegin(); it != grupos.cend(); ++it)
            r << QStringLiteral("%1: %2, the first at %3").arg(it.key()).arg(it->first).arg(it->second);
        return r;
    }

private slots:
    void declaracao_maxima()
    {
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        const int origem = Declaracao_Valida::Cria(Declaracao_Valida::Dimensoes_Maximas());
        QVERIFY(origem != 0);
        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Escreve_Arquivo();
        QVERIFY2(linhas.size() > 20000, qPrintable(escrita.textos().join(u'\n')));
        const QString arquivo = programa->pasta() + QStringLiteral("/KOVA2011.TXT");
        QVERIFY(Grava(arquivo, linhas));

        Remove_Leitores();
        ScriptedResponder caixas;
        caixas.responde(MessageService::vbYes);
        LerDisquete(arquivo);
        QVERIFY2(Tabela_Pendencias.isEmpty(), qPrintable(Pendencias().join(u'\n')));
        const int nova = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(nova != 0 && nova != origem);
        // The stored declaration of the same identity was replaced, as the
        // run's first box asked.
        QVERIFY(!caixas.pedidos.isEmpty());
        QCOMPARE(caixas.pedidos.first().estilo % 16, int(MessageService::vbYesNo));
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT count(*) FROM DECLARACAO WHERE In_Declaracao = ?"), {origem}, &q));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        // The imported declaration written again gives the records it was
        // read from, but for their check values.
        Banco::Carrega_Declaracao_Por_Id(nova);
        Tree_View::Monta_Arvore_Fichas();
        ScriptedResponder reescrita;
        const QList<QByteArray> novas = Escreve_Arquivo();
        QVERIFY2(!novas.isEmpty(), qPrintable(reescrita.textos().join(u'\n')));
        const QStringList lidos = Registros(linhas), escritos = Registros(novas);
        for (qsizetype i = 0; i < qMin(lidos.size(), escritos.size()); ++i)
            QCOMPARE(escritos[i], lidos[i]);
        QCOMPARE(escritos.size(), lidos.size());
    }
};

QTEST_GUILESS_MAIN(tst_ImportarDeclaracao_Ida_Volta)
#include "tst_ImportarDeclaracao_Ida_Volta.moc"
