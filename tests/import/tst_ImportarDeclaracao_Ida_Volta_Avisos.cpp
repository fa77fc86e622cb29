#include "Ida_Volta_Teste.h"

#include <QTemporaryDir>

using namespace Ida_Volta_Teste;

// Declarations with what the verification only warns about, one case a
// sheet's warning, written for delivery and imported back into a fresh copy
// of the program.
class tst_ImportarDeclaracao_Ida_Volta_Avisos : public Teste_Ida_Volta
{
    Q_OBJECT

private slots:
    void volta_inteira_com_avisos_data()
    {
        QTest::addColumn<QStringList>("razao");      // sheet 20 of the first establishment, as typed
        QTest::addColumn<QStringList>("comandos");   // then changed by hand
        QTest::addColumn<QStringList>("avisos");     // the import's pendencies, "kind code@field"
        QTest::addColumn<QStringList>("mudancas");   // what the import is to change, on the declaration written
        const QStringList razao = Razao();
        QStringList sem_saldo = razao;
        sem_saldo[2] = QStringLiteral("03 2 0 0 0");
        // The first row of a list; a change that moves a row in the list's
        // order (the order the file is written in, which numbers the rows
        // read back) keeps it first.
        const auto ficha = [](const char *tabela, const char *atribuicoes, const char *condicao = "") {
            return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT min(rowid) FROM %1 WHERE In_Declaracao = :d%3)")
                .arg(QLatin1String(tabela), QLatin1String(atribuicoes), QLatin1String(condicao));
        };
        const auto ultima = [](const char *tabela, const char *atribuicoes) {
            return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT max(rowid) FROM %1 WHERE In_Declaracao = :d)")
                .arg(QLatin1String(tabela), QLatin1String(atribuicoes));
        };
        QTest::newRow("balances carried by hand") << razao << QStringList() << QStringList() << QStringList();
        QTest::newRow("a month opened without its carried balance") << sem_saldo << QStringList()
                                                                    << QStringList{"4 900825@10"} << QStringList();
        QTest::newRow("20: movement without debit or credit")
            << razao
            << QStringList{"UPDATE IPI_APURACAO_SALDO SET Linha_02 = 0, Linha_04 = 0, In_Credor_Devedor = '0' "
                           "WHERE In_Seq_Estabelecimento = :e AND In_Mes = '05'"}
            << QStringList{"4 900835@09"} << QStringList();
        QStringList devedor_e_credor = razao;
        devedor_e_credor[3] = QStringLiteral("04 1 1234 2000 50");
        QTest::newRow("20: a creditor balance carried in after a debtor month")
            << devedor_e_credor << QStringList() << QStringList{"4 900825@10"} << QStringList();
        // Kept without the municipality, which the form could not show.
        QTest::newRow("02: municipality of another state")
            << razao << QStringList{"UPDATE DECLARACAO SET Co_UF_Logradouro = 'RJ' WHERE In_Declaracao = :d"}
            << QStringList{"4 900555@15"}
            << QStringList{"UPDATE DECLARACAO SET Co_Municipio = '' WHERE In_Declaracao = :d"};
        QTest::newRow("19: head office opened after the period's start")
            << razao
            << QStringList{"UPDATE IPI_ESTABELECIMENTOS SET Da_Periodo_Inicial = '0102', In_Cria_IPI_Meses = '011111111111' "
                           "WHERE In_Seq_Estabelecimento = :e",
                           "DELETE FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = :e AND In_Mes = '01'"}
            << QStringList{"4 900807@12"} << QStringList();
        QTest::newRow("19: head office closed before the period's end")
            << razao
            << QStringList{"UPDATE IPI_ESTABELECIMENTOS SET Da_Periodo_Final = '3011', In_Cria_IPI_Meses = '111111111110' "
                           "WHERE In_Seq_Estabelecimento = :e",
                           "DELETE FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = :e AND In_Mes = '12'"}
            << QStringList{"4 900809@13"} << QStringList();
        QTest::newRow("28: validity beginning after the period")
            << razao << QStringList{ultima("PJ_ATIVIDADES_INCENTIVADAS", "Da_Inicio_Vigencia = '01012011', Da_Inicio_Vigencia_Inv = '20110101'")}
            << QStringList{"4 900850@10"} << QStringList();
        QTest::newRow("28: validity ended before the period")
            << razao << QStringList{ficha("PJ_ATIVIDADES_INCENTIVADAS", "Da_Fim_Vigencia = '31122009', Da_Fim_Vigencia_Inv = '20091231'")}
            << QStringList{"4 900860@11"} << QStringList();
        QTest::newRow("28: validity ending before it begins")
            << razao
            << QStringList{ultima("PJ_ATIVIDADES_INCENTIVADAS", "Da_Inicio_Vigencia = '01062010', Da_Inicio_Vigencia_Inv = '20100601', "
                                                          "Da_Fim_Vigencia = '01032010', Da_Fim_Vigencia_Inv = '20100301'")}
            << QStringList{"4 900845@11"} << QStringList();
        QTest::newRow("32: price above the total")
            << razao << QStringList{ficha("TC_ENTRADAS_SAIDAS_EXTERIOR", "Va_Total = 5000, Va_Preco_Medio_Apurado = 6000",
                                          " AND In_Ficha = '32'")}
            << QStringList{"4 900703@16"} << QStringList();
        QTest::newRow("41: neither home page nor server")
            << razao << QStringList{ficha("PJ_COMERCIO_ELETRONICO", "In_Servidor_Disposicao = '2', In_Homepage = '2'")}
            << QStringList{"4 900985@08"} << QStringList();
        QTest::newRow("57: income tax of a listed code left at zero")
            << razao
            << QStringList{ficha("PJ_IR_FONTE", "In_Orgao_Publico = '2', Co_Receita_IRRF = '9999', "
                                                                  "Va_IRRF = 0, Va_CSLLRF = 0, Va_ContPrev = 0")}
            << QStringList{"4 900458@12"} << QStringList();
        QTest::newRow("57: public body withholding nothing")
            << razao
            << QStringList{ficha("PJ_IR_FONTE", "In_Orgao_Publico = '1', Co_Receita_IRRF = '6147', "
                                                                  "Va_IRRF = 0, Va_CSLLRF = 0, Va_ContPrev = 0")}
            << QStringList{"4 900983@13"} << QStringList();
        QTest::newRow("57: public body's social contribution left at zero")
            << razao
            << QStringList{ficha("PJ_IR_FONTE", "In_Orgao_Publico = '1', Co_Receita_IRRF = '4085', "
                                                                  "Va_IRRF = 0, Va_CSLLRF = 0, Va_ContPrev = 0")}
            << QStringList{"4 900459@13"} << QStringList();
        QTest::newRow("58: one beneficiary of two types")
            << razao
            << QStringList{"UPDATE PJ_DOACOES_ELEITORAIS SET Co_Tipo_Beneficiario = '01' WHERE In_Declaracao = :d AND N = 1",
                           "UPDATE PJ_DOACOES_ELEITORAIS SET Nu_CNPJ_Beneficiario = (SELECT Nu_CNPJ_Beneficiario "
                           "FROM PJ_DOACOES_ELEITORAIS WHERE In_Declaracao = :d AND N = 1), "
                           "Co_Tipo_Beneficiario = '02' WHERE In_Declaracao = :d AND N = 2"}
            << QStringList{"4 901005@08"} << QStringList();
        QTest::newRow("59: description of two characters")
            << razao << QStringList{ficha("PJ_BENS_EXTERIOR", "No_Descricao = 'AB', Va_AnoCalendario = 5000")} << QStringList{"4 900240@09"} << QStringList();
        QTest::newRow("60: partner's name of three letters")
            << razao << QStringList{ficha("PJ_DIRIGENTES_SOCIOS_TITULAR", "No_Nome_Empresarial = 'ANA'", " AND In_Ficha = '60'")}
            << QStringList{"4 900240@10"} << QStringList();
        QTest::newRow("61A: partner's name of digits")
            << razao << QStringList{ficha("PJ_DIRIGENTES_SOCIOS_TITULAR", "No_Nome_Empresarial = '12345'", " AND In_Ficha = '61A'")}
            << QStringList{"4 900240@10"} << QStringList();
        QTest::newRow("62: name of three letters")
            << razao << QStringList{ficha("PJ_COLIGADAS_CONTROLADAS", "No_Empresarial = 'ABC'")} << QStringList{"4 900240@08"} << QStringList();
        QTest::newRow("63: opened after the year")
            << razao << QStringList{ficha("PJ_FUNDOS_CLUBES_INVESTIMENTO", "Da_Abertura = '01012011', Data_Encerramento = ''")}
            << QStringList{"4 901120@11"} << QStringList();
        QTest::newRow("63: closed before the period")
            << razao << QStringList{ficha("PJ_FUNDOS_CLUBES_INVESTIMENTO", "Da_Abertura = '01012005', Data_Encerramento = '01062009'")}
            << QStringList{"4 901130@12"} << QStringList();
        QTest::newRow("63: closed after the period")
            << razao << QStringList{ficha("PJ_FUNDOS_CLUBES_INVESTIMENTO", "Da_Abertura = '01012005', Data_Encerramento = '01062011'")}
            << QStringList{"4 901140@12"} << QStringList();
        QTest::newRow("63: closed before it opened")
            << razao << QStringList{ficha("PJ_FUNDOS_CLUBES_INVESTIMENTO", "Da_Abertura = '01062010', Data_Encerramento = '01032010'")}
            << QStringList{"4 901160@12"} << QStringList();
        QTest::newRow("64: the leader's share the whole consortium's")
            << razao
            << QStringList{ficha("PJ_PARTICIPACOES_CONSORCIOS", "Va_Receita_Consorcio = Va_Receita_Participacao",
                                 " AND In_Condicao_Declarante = '1'")}
            << QStringList{"4 901370@11"} << QStringList();
        QTest::newRow("65: the leader's own row with another revenue")
            << razao
            << QStringList{"UPDATE PJ_PARTICIPANTES_CONSORCIO SET Va_Receita_Participante = Va_Receita_Participante + 1 "
                           "WHERE In_Lider_64 = 0 AND In_Seq_Pai = (SELECT min(In_Seq_Participacoes) FROM "
                           "PJ_PARTICIPACOES_CONSORCIOS WHERE In_Declaracao = :d AND In_Condicao_Declarante = '1')"}
            << QStringList{"4 901355@"} << QStringList();
        // The participants are written with the leader's mark, the leader's
        // row first, then by revenue, the largest first.
        const QString liderado = QStringLiteral(
            "In_Seq_Pai = (SELECT min(In_Seq_Participacoes) FROM PJ_PARTICIPACOES_CONSORCIOS WHERE In_Declaracao = :d "
            "AND In_Condicao_Declarante = '1')");
        const QString declarante = QStringLiteral("(SELECT Nu_CNPJ FROM DECLARACAO WHERE In_Declaracao = :d)");
        // The leader's own row listed after other companies': the first is
        // taken as the leader's row with a warning, and the mark goes to the
        // declarant's own row when the consortium's rows end.
        QTest::newRow("65: another company listed before the leader's own row")
            << razao
            << QStringList{"UPDATE PJ_PARTICIPANTES_CONSORCIO SET Va_Receita_Participante = 5000 WHERE "
                           "Nu_CNPJ_Participante <> " + declarante + " AND " + liderado,
                           "UPDATE PJ_PARTICIPANTES_CONSORCIO SET In_Lider_64 = '1' WHERE " + liderado}
            << QStringList{"4 901355@"}
            << QStringList{// numbered as read: the other companies first, the leader's own last
                           "UPDATE PJ_PARTICIPANTES_CONSORCIO SET N = N - 1 WHERE Nu_CNPJ_Participante <> " + declarante
                               + " AND " + liderado,
                           "UPDATE PJ_PARTICIPANTES_CONSORCIO SET In_Lider_64 = '0', N = 3 WHERE Nu_CNPJ_Participante = "
                               + declarante + " AND " + liderado};
        // The first row without a valid CNPJ, the leader's own second: the
        // first is refused, the second is the leader's row.
        QTest::newRow("65: the first participant's CNPJ invalid, the leader's own second")
            << razao
            << QStringList{"UPDATE PJ_PARTICIPANTES_CONSORCIO SET Nu_CNPJ_Participante = '99999999999999', "
                           "Va_Receita_Participante = 9000 WHERE Nu_CNPJ_Participante = " + declarante + " AND " + liderado,
                           "UPDATE PJ_PARTICIPANTES_CONSORCIO SET Nu_CNPJ_Participante = " + declarante
                               + ", Va_Receita_Participante = 4000 WHERE rowid = (SELECT max(rowid) FROM "
                                 "PJ_PARTICIPANTES_CONSORCIO WHERE " + liderado + ")"}
            << QStringList{"2 900240@07"}
            << QStringList{"DELETE FROM PJ_PARTICIPANTES_CONSORCIO WHERE Nu_CNPJ_Participante = '99999999999999'",
                           // numbered as read: the leader's own second, the other third
                           "UPDATE PJ_PARTICIPANTES_CONSORCIO SET N = 2, In_Lider_64 = '0' WHERE Nu_CNPJ_Participante = "
                               + declarante + " AND " + liderado,
                           "UPDATE PJ_PARTICIPANTES_CONSORCIO SET N = 3 WHERE Nu_CNPJ_Participante <> " + declarante
                               + " AND " + liderado};
        // The row listed as the leader's refused, another company next, the
        // declarant's own last: the refusal takes only its own row; the
        // company, the first row kept, takes the leader's mark with the
        // warning of a first row not the leader's own, and stays a
        // participant when the declarant's row takes the mark, so the
        // consortium keeps its two participants.
        const QString consorcio = QStringLiteral(
            "(SELECT Nu_CNPJ_Consorcio FROM PJ_PARTICIPACOES_CONSORCIOS WHERE In_Seq_Participacoes = In_Seq_Pai)");
        const struct
        {
            const char *caso;
            QString lider;          // the row listed first, with the leader's mark
            const char *aviso;
        } recusadas[] = {
            {"no CNPJ", QStringLiteral("Nu_CNPJ_Participante = ''"), "2 900240@07"},
            {"an invalid CNPJ", QStringLiteral("Nu_CNPJ_Participante = '99999999999999'"), "2 900240@07"},
            {"the consortium's CNPJ", "Nu_CNPJ_Participante = " + consorcio, "2 901320@07"},
            {"no revenue", QStringLiteral("Nu_CNPJ_Participante = '99888777000100', Va_Receita_Participante = 0"),
             "2 900240@08"},
        };
        for (const auto &r : recusadas)
            QTest::newRow(qPrintable(QStringLiteral("65: the leader's row with %1, another company, the declarant's own")
                                         .arg(QLatin1String(r.caso))))
                << razao
                << QStringList{"UPDATE PJ_PARTICIPANTES_CONSORCIO SET " + r.lider + " WHERE In_Lider_64 = 0 AND " + liderado,
                               "UPDATE PJ_PARTICIPANTES_CONSORCIO SET Va_Receita_Participante = 5000 WHERE rowid = (SELECT "
                               "min(rowid) FROM PJ_PARTICIPANTES_CONSORCIO WHERE In_Lider_64 = 1 AND " + liderado + ")",
                               "UPDATE PJ_PARTICIPANTES_CONSORCIO SET Nu_CNPJ_Participante = " + declarante
                                   + ", Va_Receita_Participante = 4000 WHERE rowid = (SELECT max(rowid) FROM "
                                     "PJ_PARTICIPANTES_CONSORCIO WHERE " + liderado + ")"}
                << QStringList{QLatin1String(r.aviso), QStringLiteral("4 901355@")}
                << QStringList{"DELETE FROM PJ_PARTICIPANTES_CONSORCIO WHERE In_Lider_64 = 0 AND " + liderado,
                               "UPDATE PJ_PARTICIPANTES_CONSORCIO SET In_Lider_64 = '0' WHERE Nu_CNPJ_Participante = "
                                   + declarante + " AND " + liderado};
    }

    // A declaration with what the verification only warns about, verified
    // and written for delivery, imported into a fresh copy of the program,
    // verified and written again: the same stored rows, the same data
    // records, the same issues of the verification, and the import's
    // pendencies warnings that keep the records. Where the import is to
    // change what it keeps, the declaration written, changed so, is what
    // comes back.
    void volta_inteira_com_avisos()
    {
        QFETCH(QStringList, razao);
        QFETCH(QStringList, comandos);
        QFETCH(QStringList, avisos);
        QFETCH(QStringList, mudancas);
        int origem = 0;
        Cria_Origem(razao, comandos, origem);
        if (QTest::currentTestFailed())
            return;
        QStringList verificada = Verifica(origem);
        ScriptedResponder escrita;
        QList<QByteArray> linhas = Escreve_Arquivo();
        QVERIFY2(!linhas.isEmpty(), qPrintable(escrita.textos().join(u'\n')));
        QTemporaryDir usuario;
        const QString arquivo = usuario.path() + QStringLiteral("/entregue.dec");
        QVERIFY(Grava(arquivo, linhas));
        if (!mudancas.isEmpty()) {
            QVERIFY(Executa_Comandos(origem, mudancas));
            verificada = Verifica(origem);
            linhas = Escreve_Arquivo();
            QVERIFY2(!linhas.isEmpty(), qPrintable(escrita.textos().join(u'\n')));
        }
        Confere_Volta(arquivo, linhas, verificada, Tabelas_Dos_Casos(origem), avisos);
    }
};

QTEST_GUILESS_MAIN(tst_ImportarDeclaracao_Ida_Volta_Avisos)
#include "tst_ImportarDeclaracao_Ida_Volta_Avisos.moc"
