#include "TestSupport.h"

#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "import/widgets/frmErroImportacao.h"
#include "import/widgets/frmImportar.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

class tst_frmErroImportacao : public Teste_Com_Programa
{
    Q_OBJECT

    void Pendencia(const QString &tipo, const QString &sequencia, const QString &codigo)
    {
        QSqlQuery q(Banco::db());
        q.prepare(QStringLiteral("INSERT INTO ERRO_PENDENCIA (In_Declaracao, In_Modulo, In_Mensagem, No_Mensagem, "
                                 "No_Descricao, Co_Chave, CO_SEQUENCIA) VALUES (0, 3, ?, ?, '', 'R28 ', ?)"));
        q.addBindValue(tipo);
        q.addBindValue(codigo + QStringLiteral(" - texto"));
        q.addBindValue(sequencia);
        QVERIFY(q.exec());
    }

private slots:
    // Warnings alone count no error; the rows go by record number, the
    // ten-digit ones after 32767; none is left once the window is closed.
    void lista_por_numero_e_apaga_ao_fechar()
    {
        Pendencia(QStringLiteral("4"), QStringLiteral("0000040000"), QStringLiteral("900100"));
        Pendencia(QStringLiteral("4"), QStringLiteral("32767"), QStringLiteral("900100"));
        Pendencia(QStringLiteral("4"), QStringLiteral("00012"), QStringLiteral("900100"));
        {
            frmErroImportacao janela(0);
            QCOMPARE(janela.PanErro->text(), QStringLiteral("Total de Erros - 0"));
            QCOMPARE(janela.PanAviso->text(), QStringLiteral("Total de Avisos - 3"));
            QCOMPARE(janela.TDBGrid1->rowCount(), 3);
            QStringList ordem;
            for (int r = 0; r < 3; ++r)
                ordem << janela.TDBGrid1->item(r, 0)->text();
            QCOMPARE(ordem, (QStringList{"00012", "32767", "0000040000"}));
            QCOMPARE(janela.TDBGrid1->item(0, 3)->text(), QStringLiteral("AVISO"));
        }
        QVERIFY(!frmErroImportacao::Tem_Pendencias(0));
    }

    void lista_de_arquivos_sem_distinguir_maiusculas()
    {
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        QTemporaryDir pasta;
        for (const char *nome : {"kova2011.txt", "B.qts", "A.QTS", "KOVA2010.TXT", "outro.txt", "123456789010"})
            QFile(QDir(pasta.path()).filePath(QLatin1String(nome))).open(QIODevice::WriteOnly);
        QCOMPARE(frmImportar::Arquivos_Da_Pasta(pasta.path()), (QStringList{"A.QTS", "B.qts", "kova2011.txt"}));
    }
};

QTEST_MAIN(tst_frmErroImportacao)
#include "tst_frmErroImportacao.moc"
