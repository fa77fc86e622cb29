// A stored row that a sheet has no place for (a value column the sheet lacks,
// a month or quarter that does not exist, a row without its column, a
// period's row missing), left by another program or a damaged file: opening
// the sheet and the whole recalculation leave it and every other row as they
// are, without a box, and the writing refuses it, naming the sheet and where
// the row stands.
#include "Declaracao_Entrega_Teste.h"
#include "Janela_Progresso_Teste.h"

#include "sheets/model/Config_Fichas.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace F_GravarDeclaracao;

class tst_Linhas_Sem_Lugar : public Declaracao_Entrega_Teste
{
    Q_OBJECT

    // Every row of a table under a key (the declaration's, or the
    // establishment's), whatever its order: each row its fields' values.
    static QStringList Tabela(const QString &tabela, const QString &campo, int valor)
    {
        QSqlQuery q(Banco::db());
        Banco::Executa(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabela, campo), {valor}, &q);
        QStringList linhas;
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.record().count(); ++i)
                valores << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            linhas << valores.join(u'|');
        }
        linhas.sort();
        return linhas;
    }

private slots:
    void init()
    {
        Prepara();
        Carrega_Dicionario();
        VarPublica::Ficha_Desatualizada.fill(0);
        VarPublica::Seq_Empresa_Corrente = 0;
    }
    void cleanup() { Encerra(); }

    void a_row_without_a_place_stays_and_is_refused_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QString>("ficha");          // the sheet opened, and written (sheet 20 by its parent 19)
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("planta");         // run over the declaration's rows, bound to its key
        QTest::addColumn<QString>("recusa");         // what the writing's message names; empty: it writes

        const QString incentivos = QStringLiteral("UPDATE PJ_APLICACOES_INCENTIVOS_FISCAIS SET %1, Linha_02 = 7 "
                                                  "WHERE In_Declaracao = ? AND In_Trimestre = 1 AND In_Coluna = %2");
        const QString lucro = QStringLiteral("UPDATE PJ_LUCRO_REAL SET %1, Linha_01 = 7 WHERE In_Declaracao = ? "
                                             "AND In_Trimestre = 1 AND In_Coluna = 1");
        const QStringList incentivo{QStringLiteral("In_FinorFinamFunres")};
        QTest::newRow("27: column 0") << incentivo << "27" << "PJ_APLICACOES_INCENTIVOS_FISCAIS"
                                      << incentivos.arg("In_Coluna = 0").arg(2)
                                      << "Ficha < 27 >, trimestre 1, coluna 0: a coluna de valores 0 não existe.";
        QTest::newRow("27: column 3") << incentivo << "27" << "PJ_APLICACOES_INCENTIVOS_FISCAIS"
                                      << incentivos.arg("In_Coluna = 3").arg(1)
                                      << "Ficha < 27 >, trimestre 1, coluna 3: a coluna de valores 3 não existe.";
        QTest::newRow("27: column 4") << incentivo << "27" << "PJ_APLICACOES_INCENTIVOS_FISCAIS"
                                      << incentivos.arg("In_Coluna = 4").arg(1)
                                      << "Ficha < 27 >, trimestre 1, coluna 4: a coluna de valores 4 não existe.";
        QTest::newRow("27: a row without its column")
            << incentivo << "27" << "PJ_APLICACOES_INCENTIVOS_FISCAIS" << incentivos.arg("In_Coluna = NULL").arg(2)
            << "Ficha < 27 >, trimestre 1, coluna : a coluna de valores em branco não existe.";
        QTest::newRow("27: a quarter without its second row")
            << incentivo << "27" << "PJ_APLICACOES_INCENTIVOS_FISCAIS"
            << QStringLiteral("DELETE FROM PJ_APLICACOES_INCENTIVOS_FISCAIS WHERE In_Declaracao = ? "
                              "AND In_Trimestre = 1 AND In_Coluna = 2")
            << "";
        const QStringList rural{QStringLiteral("In_AtivRural")};
        QTest::newRow("09AR: column 4") << rural << "09AR" << "PJ_LUCRO_REAL" << lucro.arg("In_Coluna = 4")
                                        << "Ficha < 09AR >, trimestre 1, coluna 4: a coluna de valores 4 não existe.";
        QTest::newRow("09AR: quarter 5") << rural << "09AR" << "PJ_LUCRO_REAL" << lucro.arg("In_Trimestre = 5")
                                         << "Ficha < 09AR >, trimestre 5, coluna 1: o trimestre 5 não existe.";
        QTest::newRow("09A, one column: column 2")
            << QStringList() << "09A" << "PJ_LUCRO_REAL" << lucro.arg("In_Coluna = 2")
            << "Ficha < 09A >, trimestre 1, coluna 2: a coluna de valores 2 não existe.";
        QTest::newRow("36A, two columns: column 3")
            << QStringList() << "36A" << "PJ_BALANCO_PATRIMONIAL_ATIVO"
            << QStringLiteral("UPDATE PJ_BALANCO_PATRIMONIAL_ATIVO SET In_Coluna = 3, Linha_01 = 7 "
                              "WHERE In_Declaracao = ? AND In_Coluna = 1")
            << "Ficha < 36A >, trimestre 4, coluna 3: a coluna de valores 3 não existe.";
        QTest::newRow("11, monthly: month 13")
            << QStringList{QStringLiteral("In_Forma_Apuracao=1"), QStringLiteral("In_Meses_Real=111111111111"),
                           QStringLiteral("In_Meses_Periodo=111111111111")}
            << "11"
            << "PJ_IR_MENSAL_ESTIMATIVA"
            << QStringLiteral("UPDATE PJ_IR_MENSAL_ESTIMATIVA SET In_Mes = 13, Linha_01 = 7 WHERE In_Declaracao = ? "
                              "AND In_Mes = 1")
            << "Ficha < 11 >, mês 13, coluna 1: o mês 13 não existe.";
        QTest::newRow("20: month 13")
            << QStringList{QStringLiteral("In_IPI")} << "20" << "IPI_APURACAO_SALDO"
            << QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, "
                              "In_Movimento, Linha_01, Linha_02, Linha_03, Linha_04, In_Credor_Devedor) "
                              "VALUES (?, '13', '1', '1', 0, 7, 0, 7, '2')")
            << "Ficha < 20 >, mês 13, período 1: o mês 13 não existe.";
        // A ten-day period that is no number goes out as the whole month's,
        // which the month's row holds already.
        QTest::newRow("20: a month's period 'x' beside '00'")
            << QStringList{QStringLiteral("In_IPI")} << "20" << "IPI_APURACAO_SALDO"
            << QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, "
                              "In_Movimento, Linha_01, Linha_02, Linha_03, Linha_04, In_Credor_Devedor) "
                              "SELECT e, '01', p, '1', 0, 7, 0, 7, '2' FROM (SELECT ? AS e), (SELECT '00' AS p "
                              "UNION ALL SELECT 'x')")
            << "Ficha < 20 >, mês 01, período x: outro registro da ficha já ocupa este período e coluna de valores.";
    }

    void a_row_without_a_place_stays_and_is_refused()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QString, ficha);
        QFETCH(QString, tabela);
        QFETCH(QString, planta);
        QFETCH(QString, recusa);
        FAZ(Abre_Com_Fichas(respostas));
        // Sheet 20's rows are an establishment's.
        const bool ipi = ficha == u"20";
        const int dono = ipi ? Declaracao_Teste::Insere_Estabelecimento(chave, QStringLiteral("000101")) : chave;
        QVERIFY(dono > 0);
        const QString campo = ipi ? QStringLiteral("In_Seq_Estabelecimento") : QStringLiteral("In_Declaracao");
        QVERIFY(Banco::Executa(planta, {dono}));
        const QStringList antes = Tabela(tabela, campo, dono);
        QVERIFY(!antes.isEmpty());

        // Opened as a sheet (and saved), built for printing, then the whole
        // recalculation.
        if (!ipi) {
            QVERIFY(Config_Fichas::Monta_Ficha_Oculta(ficha, 1));
            QCOMPARE(Tabela(tabela, campo, dono), antes);
            QVERIFY(Config_Fichas::Monta_Ficha_Oculta(ficha, 2));
            // The printout's note names each row it leaves out, by its place
            // as stored; nothing else says a word.
            const bool deixou = !Config_Fichas::Ficha_Em_Memoria().linhasDeixadas.isEmpty();
            QCOMPARE(caixas->pedidos.size(), deixou ? 1 : 0);
            if (deixou)
                QVERIFY2(caixas->pedidos[0].texto.contains(u": fora do lugar"), qPrintable(caixas->pedidos[0].texto));
            caixas->pedidos.clear();
        }
        Janela_Progresso_Teste janela;
        Config_Fichas::Executa_Calculos_Transportes(janela);
        QCOMPARE(Tabela(tabela, campo, dono), antes);
        QVERIFY2(caixas->pedidos.isEmpty(), qPrintable(caixas->textos().join(u'\n')));

        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        const QString gravada = ipi ? QStringLiteral("19") : ficha;
        const QString tabelaGravada = ipi ? QStringLiteral("IPI_ESTABELECIMENTOS") : tabela;
        QCOMPARE(arquivo.Grava_FICHA_QTA(gravada, tabelaGravada), recusa.isEmpty());
        if (recusa.isEmpty()) {
            QVERIFY2(caixas->pedidos.isEmpty(), qPrintable(caixas->textos().join(u'\n')));
            return;
        }
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY2(caixas->pedidos.first().texto.contains(recusa), qPrintable(caixas->pedidos.first().texto));
        QCOMPARE(Tabela(tabela, campo, dono), antes);
    }

    // Sheet 20's months go out in the order the reader reads them, whatever
    // text holds them: '5' and ' 7' around '06'.
    void sheet_20_goes_out_in_month_order()
    {
        FAZ(Abre_Com_Fichas({QStringLiteral("In_IPI")}));
        const int estabelecimento = Declaracao_Teste::Insere_Estabelecimento(chave, QStringLiteral("000101"));
        QVERIFY(estabelecimento > 0);
        for (const char *mes : {" 7", "06", "5"})
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, "
                                                  "In_Periodo, In_Movimento, Linha_01, Linha_02, Linha_03, Linha_04, "
                                                  "In_Credor_Devedor) VALUES (?, ?, '00', '1', 0, 7, 0, 7, '2')"),
                                   {estabelecimento, QString::fromLatin1(mes)}));
        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        QVERIFY(arquivo.Grava_FICHA_QTA(QStringLiteral("19"), QStringLiteral("IPI_ESTABELECIMENTOS")));
        QVERIFY2(caixas->pedidos.isEmpty(), qPrintable(caixas->textos().join(u'\n')));
        QByteArrayList meses;
        for (const QByteArray &linha : Linhas(buffer.data().mid(int(Posicao_Inicio_Corpo) - 1)))
            if (linha.startsWith("R20"))
                meses << Colunas(linha, 5, 8);
        QCOMPARE(meses, (QByteArrayList{"0500", "0600", "0700"}));
    }
};

QTEST_MAIN(tst_Linhas_Sem_Lugar)
#include "tst_Linhas_Sem_Lugar.moc"
