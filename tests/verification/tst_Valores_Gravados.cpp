// A stored value that another program or a damaged file left in a sheet: the
// verification names it once, by the kind of failure, and every other issue of
// the declaration is still found; nothing stored changes. So with a row of a
// line sheet out of place, or a second row for a place: named once, nothing
// else rewritten, and the writing refuses it.
#include "Valores_Gravados_Teste.h"
#include "delivery/F_GravarDeclaracao.h"
#include "foundation/Banco.h"
#include "foundation/Leitura_Lugar.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Leiaute_Entrega.h"
#include "shell/Tree_View.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

using namespace Valores_Gravados_Teste;

class tst_Valores_Gravados : public Programa
{
    Q_OBJECT

    // An IPI establishment of the declaration with its sheets 21 and 22 and
    // its twelve months of sheet 20, each with a movement.
    void Insere_Estabelecimento_IPI(int &estabelecimento)
    {
        estabelecimento = Declaracao_Teste::Insere_Estabelecimento(chave, QStringLiteral("000101"));
        QVERIFY(Banco::Insere_Creditos_Debitos_IPI(estabelecimento));
        for (int mes = 1; mes <= 12; ++mes)
            QVERIFY(Executa(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, "
                                           "In_Periodo, In_Movimento, In_Credor_Devedor, Linha_01) "
                                           "VALUES (?, '%1', '00', '1', '2', 100)")
                                .arg(mes, 2, 10, QLatin1Char('0')),
                            {estabelecimento}));
    }

    // A row of sheet 23 or 25 of the establishment, as its checks accept it.
    void Insere_Remetente(int estabelecimento, const char *ficha)
    {
        QVERIFY(Executa("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, In_Ficha, N, "
                        "Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos, IN_SUBSTITUICAO_TRIBUTARIA, "
                        "In_Relacao_Interdependencia) VALUES (?, ?, 1, '33444555000166', 1000, '0', '0')",
                        {estabelecimento, QString::fromLatin1(ficha)}));
    }

    // An operation of sheet 30 or 32 of the declaration with its counterpart
    // (31 or 33).
    void Insere_Operacao_Com_Contraparte(int declaracao, const char *ficha)
    {
        const int operacao = Declaracao_Teste::Insere_Operacao(declaracao, QString::fromLatin1(ficha), 1);
        QVERIFY(operacao > 0);
        QVERIFY(Executa("INSERT INTO TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, N, No_Empresa, "
                        "Co_Pais, Va_Operacao, In_Condicao_Pessoa) VALUES (?, ?, 1, 'Importadora Atlas', '249', "
                        "1000, '1')",
                        {operacao, QString::number(QByteArray(ficha).toInt() + 1)}));
        // The import of goods has no quantity, and its goods code is short.
        if (QByteArrayView(ficha) == "30")
            QVERIFY(Executa("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Co_Tipo_Operacao = '1', Va_Total = 1000, "
                            "Co_Produto_NCM = '7318' WHERE In_Seq_Ent_Sai = ?",
                            {operacao}));
    }

    // The value stored in the first row `onde` picks of the table, or in a
    // copy of that row stored beside it. Stored as another program would,
    // without the database's check of a parent's key.
    void Planta(const QString &tabela, const QString &onde, bool copia, const QString &coluna, const QVariant &valor)
    {
        QVERIFY(Executa(QStringLiteral("PRAGMA foreign_keys = OFF")));
        const auto religa = qScopeGuard([this] { Executa(QStringLiteral("PRAGMA foreign_keys = ON")); });
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT 1").arg(tabela, onde)));
        QVERIFY(q.next());
        qint64 linha = q.value(0).toLongLong();
        q.finish();
        if (copia) {
            QVERIFY(q.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %1 WHERE rowid = %2").arg(tabela).arg(linha)));
            linha = q.lastInsertId().toLongLong();
        }
        QVERIFY(Executa(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(tabela, coluna), {valor, linha}));
    }

    // Of the issues a run found anew, the one of the plant's sheet and code,
    // its position naming it; the others are left in novas.
    void Da_Planta(QStringList &novas, const QString &ficha, const QString &codigo, const QString &nomeia,
                   QString &daPlanta)
    {
        const QStringList achadas =
            novas.filter(QRegularExpression(QStringLiteral("^%1\\|%2\\|").arg(ficha, codigo)));
        QVERIFY2(achadas.size() == 1, qPrintable(novas.join(u'\n')));
        QVERIFY2(achadas[0].split(u'|')[4].contains(nomeia), qPrintable(achadas[0]));
        daPlanta = achadas[0];
        novas.removeOne(daPlanta);
    }

    // A declaration with a row in every list the table plants into, each as
    // its checks accept it, and its sheets' rows as the program creates them;
    // some lists have a second row with an issue of its own, and some planted
    // rows an issue of another field. In special situation (a partial
    // split-up) the declaration has the successors' list.
    void Abre_Declaracao(bool especial, const QStringList &outrasRespostas = {})
    {
        QStringList respostas{"In_PJ_Sujeita_Aliquota_CSLL_15=2", "In_IPI", "In_FinorFinamFunres", "In_Oper_Exterior",
                              "In_Oper_Exterior_Pessoa", "In_Doacoes_Eleitorais", "In_Ativo_Exterior",
                              "In_Participacao_Coligadas", "In_Fundos_Clubes", "In_Participacoes_Consorcios",
                              "In_Efetuou_Vendas_Exportadora", "In_Royalties_Recebidos",
                              "In_Rendimentos_Brasil_Exterior", "In_Rendimentos_Exterior_NResidentes",
                              "In_Pj_Com_Exportadora"};
        if (especial)
            respostas << "In_Situacao_Declaracao=1" << "In_Evento=6" << "Da_Evento=30062011";
        respostas << outrasRespostas;
        chave = Declaracao_Teste::Insere(respostas);
        QVERIFY(chave > 0);
        QVERIFY(Declaracao_Teste::Completa_Cadastro(chave));
        int estabelecimento = 0;
        FAZ(Insere_Estabelecimento_IPI(estabelecimento));
        for (const char *ficha : {"23", "25"})
            FAZ(Insere_Remetente(estabelecimento, ficha));
        for (const char *ficha : {"24", "26"})
            QVERIFY(Executa("INSERT INTO IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha, N, "
                            "CO_CLASSIFICACAO_FISCAL, NO_MERCADORIA_INSUMO, Va_Mercadoria_Insumo, "
                            "IN_SUBSTITUICAO_TRIBUTARIA) VALUES (?, ?, 1, '73181500', 'Parafusos', 1000, '0')",
                            {estabelecimento, QString::fromLatin1(ficha)}));
        // Sheet 24's screen shows its rows by value, the largest first: the
        // second row stored comes first there.
        QVERIFY(Executa("INSERT INTO IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha, N, "
                        "CO_CLASSIFICACAO_FISCAL, NO_MERCADORIA_INSUMO, Va_Mercadoria_Insumo, "
                        "IN_SUBSTITUICAO_TRIBUTARIA) VALUES (?, '24', 2, '73181600', 'Porcas', 5000, '0')",
                        {estabelecimento}));
        for (const char *ficha : {"30", "32"})
            FAZ(Insere_Operacao_Com_Contraparte(chave, ficha));
        QVERIFY(Executa("INSERT INTO PJ_VENDAS_CE (In_Declaracao, N, Nu_CNPJ_CE, Co_NCM, Va_Venda) "
                        "VALUES (?, 1, '33444555000166', '73181500', 1000)", {chave}));
        // Of the royalties, the second row repeats the first's country.
        QVERIFY(Executa("INSERT INTO PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha, N, Co_Pais, Va_Know_How, "
                        "Va_Franquias) VALUES (?, '42', 1, '249', 1000, 0), (?, '42', 2, '249', 0, 500)",
                        {chave, chave}));
        QVERIFY(Executa("INSERT INTO PJ_RENDIMENTOS_RECEBIDOS_SERVICOS (In_Declaracao, N, Co_Pais, Va_Juros) "
                        "VALUES (?, 1, '249', 1000), (?, 2, '', 500)", {chave, chave}));
        // The second income to non-residents has no nature of operation.
        QVERIFY(Executa("INSERT INTO PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES (In_Declaracao, In_Ficha, N, Co_Pais, "
                        "Co_Forma_Receb_Pag, Co_Natureza_Operacao, Va_Total_Periodo) VALUES (?, '52', 1, '249', '1', "
                        "'10001', 1000), (?, '52', 2, '249', '1', '', 500)", {chave, chave}));
        QVERIFY(Executa("INSERT INTO PJ_DETALHAMENTO_EXPORTACOES_CE (In_Declaracao, N, Nu_CNPJ_Prod_Vendedor, Co_NCM, "
                        "Valor_Compra, Valor_Exportado) VALUES (?, 1, '11444777000161', '7318', 1000, 1000), "
                        "(?, 2, '11444777000161', '73181500', 0, 0)", {chave, chave}));
        // The withholding of income tax is due on code 1708; the second source is short of a name.
        QVERIFY(Executa("INSERT INTO PJ_IR_FONTE (In_Declaracao, N, Nu_CNPJ, No_Fonte_Pagadora, In_Orgao_Publico, "
                        "Co_Receita_IRRF, Va_Rendimento_Bruto, Va_IRRF) VALUES (?, 1, '11444777000161', "
                        "'Fonte Pagadora SA', 0, '1708', 1000, 15), (?, 2, '11444777000161', 'FP', 0, '3426', 500, 0)",
                        {chave, chave}));
        // The second donation has no value.
        QVERIFY(Executa("INSERT INTO PJ_DOACOES_ELEITORAIS (In_Declaracao, N, Nu_CNPJ_Beneficiario, "
                        "Co_Tipo_Beneficiario, Co_Forma_Doacao, Valor) VALUES (?, 1, '33444555000166', '01', '01', "
                        "1000), (?, 2, '11444777000161', '01', '01', 0)", {chave, chave}));
        // The second asset's description is too short.
        QVERIFY(Executa("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem, Co_Tipo_Bem, Co_Pais, No_Pais, "
                        "No_Descricao, Va_AnoAnterior, Va_AnoCalendario) VALUES (?, 1, '11', '249', 'ESTADOS UNIDOS', "
                        "'Apartamento', 20000, 20000), (?, 2, '11', '249', 'ESTADOS UNIDOS', 'AP', 500, 500)",
                        {chave, chave}));
        // The second company's name is too short.
        QVERIFY(Executa("INSERT INTO PJ_COLIGADAS_CONTROLADAS (In_Declaracao, N, Nu_CNPJ, No_Empresarial, Va_Total, "
                        "Va_Percentual_Total, Va_Percentual_Votante, Va_Result_Patrimonial, Co_Pais) "
                        "VALUES (?, 1, '33444555000166', 'Coligada SA', 1000, 10, 10, 100, '105'), "
                        "(?, 2, '11444777000161', 'CS', 1000, 10, 10, 100, '105')", {chave, chave}));
        // Of the successors, the first's name is too short and the second has no share.
        if (especial)
            QVERIFY(Executa("INSERT INTO PJ_DADOS_SUCESSORAS (In_Declaracao, N, Nu_CNPJ_Sucessora, No_Empresarial, "
                            "Va_Percentual_Patrimonio_Liquido) VALUES (?, 1, '33444555000166', 'SB', 40), "
                            "(?, 2, '11444777000161', 'Sucessora Beta', 0)", {chave, chave}));
        QVERIFY(Executa("INSERT INTO PJ_FUNDOS_CLUBES_INVESTIMENTO (In_Declaracao, N, Nu_CNPJ_Fundo, Nu_Quotista, "
                        "Nu_Quotas, Va_Patrimonio, Da_Abertura) VALUES (?, 1, '33444555000166', 1, 100, 1000, "
                        "'01012010')", {chave}));
        const int consorcio = Declaracao_Teste::Insere_Consorcio(chave, QStringLiteral("1"));
        QVERIFY(consorcio > 0);
        QVERIFY(Executa("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET N = 1, Va_Receita_Consorcio = 1000, "
                        "Va_Receita_Participacao = 500 WHERE In_Seq_Participacoes = ?", {consorcio}));
        QVERIFY(Executa("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, N, Nu_CNPJ_Participante, "
                        "Va_Receita_Participante) VALUES (?, 1, '11444777000161', 500)", {consorcio}));
        FAZ(Abre_Completa());
        // The partner of sheet 60 has no qualification, and a second one no
        // share of the capital: the voting shares add up past 100%.
        QVERIFY(Executa("UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET In_Qualificacao_Socio = '' WHERE In_Ficha = '60'"));
        QVERIFY(Executa("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, N, Co_Pais, In_PF_PJ, "
                        "Nu_CPF_CNPJ, No_Nome_Empresarial, In_Qualificacao_Socio, Va_Percentual_Total, "
                        "Va_Percentual_Votante) VALUES (?, '60', 2, '105', '02', '11144477735', 'Joao Souza', '05', 0, "
                        "10)", {chave}));
        QVERIFY(Executa("UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET Va_Lucro = 10 WHERE In_Ficha = '61A'"));
        QVERIFY(Executa("UPDATE PJ_APLICACOES_INCENTIVOS_FISCAIS SET Linha_01 = 100 WHERE In_Declaracao = ?", {chave}));
        QVERIFY(Executa("UPDATE IPI_CREDITOS_DEBITOS SET Linha_01 = 100 WHERE In_Ficha = '21'"));
    }

    // Among a case's answers: a second declaration in the database, whose
    // rows share the tables (an IPI establishment with a row of sheet 23, an
    // export with its counterpart, a company abroad with its results).
    static inline const QString Com_Outra_Declaracao = QStringLiteral("+outra declaração");

    void Insere_Outra_Declaracao()
    {
        const int outra = Declaracao_Teste::Insere({"Nu_CNPJ=33444555000166", "In_IPI", "In_Oper_Exterior", "In_Oper_Exterior_Pessoa",
                                                    "In_Lucro_Exterior"});
        QVERIFY(outra > 0 && outra != chave);
        const int estabelecimento = Declaracao_Teste::Insere_Estabelecimento(outra, QStringLiteral("000101"));
        QVERIFY(estabelecimento > 0);
        FAZ(Insere_Remetente(estabelecimento, "23"));
        FAZ(Insere_Operacao_Com_Contraparte(outra, "30"));
        const int empresa = Declaracao_Teste::Insere_Empresa(outra);
        QVERIFY(empresa > 0);
        QVERIFY(Banco::Insere_Resultado_Lucro_Exterior(empresa));
    }

    // A quarterly declaration of real profit with rural activity (09AR),
    // tax incentives (27), an IPI establishment with its twelve months (20),
    // its sheets 21 and 22 and a row of 23, an export with its counterpart
    // (31), and a company abroad with its results (35), its sheets' rows
    // created and filled so that their own checks pass.
    void Abre_Declaracao_Lugares(QStringList outras)
    {
        const bool outraDeclaracao = outras.removeAll(Com_Outra_Declaracao) > 0;
        chave = Declaracao_Teste::Insere(QStringList{"In_AtivRural", "In_IPI", "In_FinorFinamFunres",
                                                     "In_Lucro_Exterior", "In_Oper_Exterior", "In_Oper_Exterior_Pessoa"}
                                         + outras);
        QVERIFY(chave > 0);
        QVERIFY(Declaracao_Teste::Completa_Cadastro(chave));
        int estabelecimento = 0;
        FAZ(Insere_Estabelecimento_IPI(estabelecimento));
        FAZ(Insere_Remetente(estabelecimento, "23"));
        FAZ(Insere_Operacao_Com_Contraparte(chave, "30"));
        const int empresa = Declaracao_Teste::Insere_Empresa(chave);
        QVERIFY(empresa > 0);
        QVERIFY(Banco::Insere_Resultado_Lucro_Exterior(empresa));
        QVERIFY(Executa("UPDATE LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO SET Linha_11 = 300, Linha_14 = 200"));
        FAZ(Abre_Completa());
        // Sheet 27's value column computes each incentive from the tax and
        // the percentage its first column holds.
        QVERIFY(Executa(QStringLiteral("UPDATE PJ_APLICACOES_INCENTIVOS_FISCAIS SET Linha_01 = 100 "
                                       "WHERE In_Declaracao = ?"),
                        {chave}));
        QVERIFY(Executa(QStringLiteral("UPDATE PJ_APLICACOES_INCENTIVOS_FISCAIS SET Linha_02 = 10, Linha_05 = 5 "
                                       "WHERE In_Declaracao = ? AND In_Coluna = 1"),
                        {chave}));
        QVERIFY(Executa("UPDATE IPI_CREDITOS_DEBITOS SET Linha_01 = 100 WHERE In_Ficha = '21'"));
        // 17R carries these of 09AR, quarter by quarter.
        QVERIFY(Executa(QStringLiteral("UPDATE PJ_LUCRO_REAL SET Linha_53 = 52.73, Linha_54 = 1.23 "
                                       "WHERE In_Declaracao = ?"),
                        {chave}));
        // 10 carries these of 08, where the declaration has them.
        QVERIFY(Executa(QStringLiteral("UPDATE PJ_LUCRO_EXPLORACAO SET Linha_40 = 1000, Linha_41 = 500 "
                                       "WHERE In_Declaracao = ?"),
                        {chave}));
        if (outraDeclaracao)
            FAZ(Insere_Outra_Declaracao());
    }

private slots:
    void init() { Prepara(); }
    void cleanup() { Encerra(); }

    void a_row_out_of_place_is_named_once_and_nothing_else_rewritten_data()
    {
        QTest::addColumn<QStringList>("respostas");   // besides Abre_Declaracao_Lugares's
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("onde");            // the row planted into, or copied
        QTest::addColumn<bool>("copia");              // a second row beside it, or the row moved
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("ficha");           // as its issues name it (09AR is 09A's tree entry)
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nomeia");          // what the issue's position says
        QTest::addColumn<QString>("gravada");         // the sheet written, and its table
        QTest::addColumn<QString>("tabelaGravada");
        QTest::addColumn<QString>("recusa");          // what the writing's message says
        QTest::addColumn<bool>("outra");              // a second declaration in the database, with its rows

        const QStringList trimestral;
        const QStringList estimativa{"In_Forma_Apuracao=1", "In_Meses_Real=111111111111",
                                     "In_Meses_Periodo=111111111111"};
        const QString saldo = QStringLiteral("IPI_APURACAO_SALDO");
        const QString outubro = QStringLiteral("In_Mes = '10'");
        const auto mes = [&](const char *nome, const QVariant &valor, const QString &texto) {
            QTest::newRow(nome) << trimestral << saldo << outubro << false << "In_Mes" << valor << "20" << "001465"
                                << "Mês " + texto << "19" << "IPI_ESTABELECIMENTOS"
                                << "o mês " + texto + " não existe" << false;
        };
        mes("20 month 0", 0, "0");
        mes("20 month '00'", "00", "00");
        mes("20 month '10a'", "10a", "10a");
        mes("20 month '100'", "100", "100");
        mes("20 month blank", QVariant(), "em branco");
        mes("20 month 1.5", 1.5, "1.5");
        const QString lucroReal = QStringLiteral("PJ_LUCRO_REAL");
        const QString primeiro = QStringLiteral("In_Trimestre = 1 AND In_Coluna = 1");
        const QString repetido = QStringLiteral("outro registro da ficha já ocupa este período e coluna de valores");
        QTest::newRow("09AR quarter 0") << trimestral << lucroReal << primeiro << false << "In_Trimestre" << QVariant(0)
                                        << "09A" << "001465" << "Trimestre 0" << "09AR" << lucroReal
                                        << "o trimestre 0 não existe" << false;
        QTest::newRow("21 a second column 3")
            << trimestral << "IPI_CREDITOS_DEBITOS" << "In_Ficha = '21' AND In_Coluna = 1" << true << "In_Coluna"
            << QVariant(3) << "21" << "001466" << "" << "19" << "IPI_ESTABELECIMENTOS" << repetido << false;
        // A ten-day period that is no number goes out as the whole month's.
        for (const QVariant &periodo : {QVariant(QStringLiteral("x")), QVariant()})
            QTest::newRow(qPrintable("20 a second October, period " + Leitura_Lugar::Texto(periodo)))
                << trimestral << saldo << outubro << true << "In_Periodo" << periodo << "20" << "001466" << ""
                << "19" << "IPI_ESTABELECIMENTOS" << repetido << false;
        QTest::newRow("35 a second row") << trimestral << "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO" << "1" << true
                                         << "In_Coluna" << QVariant(1) << "35" << "001466" << "" << "34"
                                         << "LE_LUCROS_EXTERIOR" << repetido << false;
        QTest::newRow("09AR a second quarter 1, column 1")
            << trimestral << lucroReal << primeiro << true << "In_Coluna" << QVariant(1) << "09A" << "001466"
            << "1º Trimestre - Atividade Geral" << "09AR" << lucroReal << repetido << false;
        QTest::newRow("35 column 2") << trimestral << "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO" << "1" << false
                                     << "In_Coluna" << QVariant(2) << "35" << "001457" << "Coluna 2" << "34"
                                     << "LE_LUCROS_EXTERIOR" << "a coluna de valores 2 não existe" << false;
        QTest::newRow("09AR moved to column 4") << trimestral << lucroReal << primeiro << false << "In_Coluna"
                                                << QVariant(4) << "09A" << "001457" << "Coluna 4" << "09AR"
                                                << lucroReal << "a coluna de valores 4 não existe" << false;
        QTest::newRow("27's percentages moved to quarter 5")
            << trimestral << "PJ_APLICACOES_INCENTIVOS_FISCAIS" << "In_Trimestre = 4 AND In_Coluna = 1" << false
            << "In_Trimestre" << QVariant(5) << "27" << "001465" << "Trimestre 5" << "27"
            << "PJ_APLICACOES_INCENTIVOS_FISCAIS" << "o trimestre 5 não existe" << false;
        // A child row whose parent key points at no parent: of an
        // establishment (23), an operation (31), a company abroad (35).
        const QString semPai = QStringLiteral("que não existe (chave ");
        const auto orfa = [&](const char *nome, const QStringList &outras, const QString &tabelaFilha,
                              const QString &onde, const QString &chavePai, const QVariant &valor, const QString &ficha,
                              const QString &pai, const QString &tabelaPai, const QString &texto) {
            QTest::newRow(nome) << outras << tabelaFilha << onde << false << chavePai << valor << ficha << "001468"
                                << "Ficha " + pai + " sem o registro de chave " + texto << pai << tabelaPai
                                << semPai + texto << false;
        };
        const QStringList outra{Com_Outra_Declaracao};
        const QString remetentes = QStringLiteral("IPI_REMETENTE_DESTINATARIO_MERC_INS");
        const QString contrapartes = QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS");
        const QString resultados = QStringLiteral("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO");
        orfa("23 key 99999", trimestral, remetentes, "In_Ficha = '23'", "In_Seq_Estabelecimento", 99999, "23", "19",
             "IPI_ESTABELECIMENTOS", "99999");
        orfa("23 key 'abc', another declaration", outra, remetentes, "In_Ficha = '23'", "In_Seq_Estabelecimento",
             "abc", "23", "19", "IPI_ESTABELECIMENTOS", "abc");
        orfa("31 key blank", trimestral, contrapartes, "In_Ficha = '31'", "In_Seq_Ent_Sai", QVariant(), "31", "30",
             "TC_ENTRADAS_SAIDAS_EXTERIOR", "em branco");
        orfa("31 key BLOB, another declaration", outra, contrapartes, "In_Ficha = '31'", "In_Seq_Ent_Sai",
             QByteArray("\x01\x02", 2), "31", "30", "TC_ENTRADAS_SAIDAS_EXTERIOR", "");
        orfa("35 key 99999", trimestral, resultados, "1", "In_Seq_Empresa", 99999, "35", "34", "LE_LUCROS_EXTERIOR",
             "99999");
        orfa("35 key 0, another declaration", outra, resultados, "1", "In_Seq_Empresa", 0, "35", "34",
             "LE_LUCROS_EXTERIOR", "0");
        QTest::newRow("16 a month twice") << estimativa << "PJ_CSLL_MENSAL_ESTIMATIVA" << "In_Mes = 3" << true
                                          << "In_Mes" << QVariant(3) << "16" << "001466" << "" << "16"
                                          << "PJ_CSLL_MENSAL_ESTIMATIVA" << repetido << false;
        // A row moved onto a place another row holds leaves its own place
        // empty: what reads that place is left as stored too.
        const QString segundo = QStringLiteral("In_Trimestre = 2 AND In_Coluna = 1");
        const auto movida = [&](const char *nome, const QStringList &respostas, const QString &tabela,
                                const QString &onde, const char *ficha, const QString &nomeia) {
            for (const bool outra : {false, true})
                QTest::newRow(outra ? qPrintable(QString::fromUtf8(nome) + QStringLiteral(", another declaration"))
                                    : nome)
                    << respostas << tabela << onde << false << "In_Trimestre" << QVariant(1)
                    << (ficha == QLatin1String("09AR") ? "09A" : ficha) << "001466" << nomeia << ficha << tabela
                    << repetido << outra;
        };
        movida("09AR quarter 2 moved onto quarter 1", trimestral, lucroReal, segundo, "09AR",
               "1º Trimestre - Atividade Geral");
        movida("10 quarter 2 moved onto quarter 1", {"In_Lucro_Exploracao"}, "PJ_CALCULO_ISENCAO_REDUCAO",
               "In_Trimestre = 2", "10", "1º Trimestre");
        movida("17R quarter 2 moved onto quarter 1", trimestral, "PJ_CSLL_LUCRO_REAL", segundo, "17R",
               "1º Trimestre - Atividade Geral");
        movida("27 quarter 2 moved onto quarter 1", trimestral, "PJ_APLICACOES_INCENTIVOS_FISCAIS", segundo, "27",
               "1º Trimestre");
        QTest::newRow("17R quarter 0") << trimestral << "PJ_CSLL_LUCRO_REAL" << primeiro << false << "In_Trimestre"
                                      << QVariant(0) << "17R" << "001465" << "Trimestre 0" << "17R"
                                      << "PJ_CSLL_LUCRO_REAL" << "o trimestre 0 não existe" << true;
    }

    // The declaration is verified as it was, then planted: the run names the
    // row once, by its kind, finds no other new issue and leaves every stored
    // row as the plant left it (the place the row leaves empty, or holds
    // twice, is read by nothing); the writing then refuses the row.
    void a_row_out_of_place_is_named_once_and_nothing_else_rewritten()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QString, tabela);
        QFETCH(QString, onde);
        QFETCH(bool, copia);
        QFETCH(QString, coluna);
        QFETCH(QVariant, valor);
        QFETCH(QString, ficha);
        QFETCH(QString, codigo);
        QFETCH(QString, nomeia);
        QFETCH(QString, gravada);
        QFETCH(QString, tabelaGravada);
        QFETCH(QString, recusa);
        QFETCH(bool, outra);
        FAZ(Abre_Declaracao_Lugares(respostas));
        if (outra) {
            // Created after, its rows come later: the plant is the first declaration's.
            const int primeira = chave;
            FAZ(Abre_Declaracao_Lugares(respostas));
            chave = primeira;
            Banco::Carrega_Declaracao_Por_Id(chave);
            Tree_View::Monta_Arvore_Fichas();
        }
        QVERIFY(Verifica() >= 0);
        QVERIFY2(caixas->textos().isEmpty(), qPrintable(caixas->textos().join(u'\n')));
        const QStringList antes = Pendencias(chave);

        FAZ(Planta(tabela, outra ? QStringLiteral("(%1) AND In_Declaracao = %2").arg(onde).arg(chave) : onde, copia,
                   coluna, valor));
        const QStringList plantado = Retrato_Exato();

        QVERIFY(Verifica() >= 0);
        QVERIFY2(caixas->textos().isEmpty(), qPrintable(caixas->textos().join(u'\n')));
        QCOMPARE(Retrato_Exato(), plantado);
        QStringList novas = Menos(Pendencias(chave), antes);
        QString daPlanta;
        FAZ(Da_Planta(novas, ficha, codigo, nomeia, daPlanta));
        QVERIFY2(novas.isEmpty(), qPrintable(novas.join(u'\n')));

        QBuffer buffer;
        F_GravarDeclaracao::Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        QVERIFY(!arquivo.Grava_FICHA_QTA(gravada, tabelaGravada));
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY2(caixas->pedidos.first().texto.contains(recusa), qPrintable(caixas->pedidos.first().texto));
        QCOMPARE(Retrato_Exato(), plantado);
    }

    void a_stored_value_is_named_once_and_the_run_finds_every_other_issue_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("onde");     // the row planted into
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nomeia");   // what the issue's position says
        // What else may change: only the planted row's own issues (of its
        // sheet and line) and those of the rules across rows, or of the
        // totals and limits, that read it ("leem").
        QTest::addColumn<QStringList>("leem");
        QTest::addColumn<bool>("especial");    // a declaration in special situation

        const QVariant bilhao15 = 1e15, negativo = -9.3e14;
        // Sheet 09A, quarter 1, line 01: a line sheet.
        const QString lucroReal = QStringLiteral("In_Trimestre = 1 AND In_Coluna = 1");
        QTest::newRow("09A 1e15") << "PJ_LUCRO_REAL" << "Linha_01" << lucroReal << bilhao15 << "09A" << "001455"
                                  << "1º Trimestre" << QStringList() << false;
        QTest::newRow("09A '12,5'") << "PJ_LUCRO_REAL" << "Linha_01" << lucroReal << QVariant("12,5") << "09A"
                                    << "001464" << "1º Trimestre" << QStringList() << false;
        QTest::newRow("09A '1,234'") << "PJ_LUCRO_REAL" << "Linha_01" << lucroReal << QVariant("1,234") << "09A"
                                     << "001464" << "1º Trimestre" << QStringList() << false;
        QTest::newRow("09A tab") << "PJ_LUCRO_REAL" << "Linha_01" << lucroReal << QVariant("\t") << "09A" << "001464"
                                 << "1º Trimestre" << QStringList() << false;
        QTest::newRow("09A NaN") << "PJ_LUCRO_REAL" << "Linha_01" << lucroReal << QVariant("NaN") << "09A" << "001464"
                                 << "1º Trimestre" << QStringList() << false;
        QTest::newRow("09A BLOB 12") << "PJ_LUCRO_REAL" << "Linha_01" << lucroReal << QVariant(QByteArray("1x2"))
                                     << "09A" << "001464" << "1º Trimestre" << QStringList() << false;
        QTest::newRow("09A out after rounding")
            << "PJ_LUCRO_REAL" << "Linha_01" << lucroReal << QVariant(999999999999.995) << "09A" << "001455"
            << "1º Trimestre" << QStringList() << false;
        QTest::newRow("09A column 4") << "PJ_LUCRO_REAL" << "In_Coluna" << lucroReal << QVariant(4) << "09A"
                                      << "001457" << "Coluna 4" << QStringList() << false;
        QTest::newRow("09A column 0") << "PJ_LUCRO_REAL" << "In_Coluna" << lucroReal << QVariant(0) << "09A"
                                      << "001457" << "Coluna 0" << QStringList() << false;
        QTest::newRow("09A quarter 5") << "PJ_LUCRO_REAL" << "In_Trimestre" << lucroReal << QVariant(5) << "09A"
                                       << "001465" << "Trimestre 5" << QStringList() << false;
        QTest::newRow("27 1e15") << "PJ_APLICACOES_INCENTIVOS_FISCAIS" << "Linha_02"
                                 << "In_Trimestre = 1 AND In_Coluna = 2" << bilhao15 << "27" << "001455" << ""
                                 << QStringList() << false;
        QTest::newRow("27 column 3") << "PJ_APLICACOES_INCENTIVOS_FISCAIS" << "In_Coluna" << "In_Coluna = 1"
                                     << QVariant(3) << "27" << "001457" << "Coluna 3"
                                     << QStringList() << false;
        QTest::newRow("21 -9,3e14") << "IPI_CREDITOS_DEBITOS" << "Linha_01" << "In_Ficha = '21' AND In_Coluna = 1"
                                    << negativo << "21" << "001455" << "" << QStringList() << false;
        QTest::newRow("20 month 13") << "IPI_APURACAO_SALDO" << "In_Mes" << "In_Mes = '01'" << QVariant("13") << "20"
                                     << "001465" << "Mês 13" << QStringList() << false;
        QTest::newRow("20 '12,5'") << "IPI_APURACAO_SALDO" << "Linha_01" << "In_Mes = '03'" << QVariant("12,5")
                                   << "20" << "001464" << "Março" << QStringList{"200052"} << false;
        QTest::newRow("23 1e15") << "IPI_REMETENTE_DESTINATARIO_MERC_INS" << "Va_Remet_Desti_Mercad_Insumos"
                                 << "In_Ficha = '23'" << bilhao15 << "23" << "001455" << "Valor"
                                 << QStringList{"210030"} << false;
        QTest::newRow("24 '12,5'") << "IPI_ENTRADAS_SAIDAS_MERC_INS" << "Va_Mercadoria_Insumo" << "In_Ficha = '24'"
                                   << QVariant("12,5") << "24" << "001464" << ""
                                   << QStringList{"210040"} << false;
        QTest::newRow("24 -9,3e14 numbered as its screen") << "IPI_ENTRADAS_SAIDAS_MERC_INS" << "Va_Mercadoria_Insumo"
                                                           << "In_Ficha = '24'" << negativo << "24" << "001455"
                                                           << "Valor - Linha 02"
                                                           << QStringList{"210040"} << false;
        QTest::newRow("25 NaN") << "IPI_REMETENTE_DESTINATARIO_MERC_INS" << "Va_Remet_Desti_Mercad_Insumos"
                                << "In_Ficha = '25'" << QVariant("NaN") << "25" << "001464" << ""
                                << QStringList{"220030"} << false;
        QTest::newRow("26 -9,3e14") << "IPI_ENTRADAS_SAIDAS_MERC_INS" << "Va_Mercadoria_Insumo" << "In_Ficha = '26'"
                                    << negativo << "26" << "001455" << "" << QStringList{"220040"} << false;
        QTest::newRow("30 1e15") << "TC_ENTRADAS_SAIDAS_EXTERIOR" << "Va_Total" << "In_Ficha = '30'" << bilhao15
                                 << "30" << "001455" << "" << QStringList() << false;
        QTest::newRow("31 1e15") << "TC_REMETENTES_DESTINATARIO_DIVISAS" << "Va_Operacao" << "In_Ficha = '31'"
                                 << bilhao15 << "31" << "001455" << "" << QStringList{"300230"} << false;
        QTest::newRow("33 tab") << "TC_REMETENTES_DESTINATARIO_DIVISAS" << "Va_Operacao" << "In_Ficha = '33'"
                                << QVariant("\t") << "33" << "001464" << ""
                                << QStringList{"320230"} << false;
        QTest::newRow("42 1e15") << "PJ_ROYALTIES_RECEBIDOS_PAGOS" << "Va_Know_How" << "N = 1" << bilhao15 << "42"
                                 << "001455" << "" << QStringList() << false;
        QTest::newRow("43 -9,3e14") << "PJ_RENDIMENTOS_RECEBIDOS_SERVICOS" << "Va_Juros" << "N = 1" << negativo
                                    << "43" << "001455" << "" << QStringList() << false;
        QTest::newRow("52 '12,5'") << "PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES" << "Va_Total_Periodo" << "N = 1"
                                   << QVariant("12,5") << "52" << "001464" << "" << QStringList() << false;
        QTest::newRow("55 1e15") << "PJ_VENDAS_CE" << "Va_Venda" << "1" << bilhao15 << "55" << "001455" << ""
            << QStringList{"070020"} << false;
        QTest::newRow("56 1e15") << "PJ_DETALHAMENTO_EXPORTACOES_CE" << "Valor_Compra" << "N = 1" << bilhao15 << "56"
                                 << "001455" << "" << QStringList() << false;
        QTest::newRow("57 NaN") << "PJ_IR_FONTE" << "Va_IRRF" << "N = 1" << QVariant("NaN") << "57" << "001464" << ""
                                << QStringList() << false;
        QTest::newRow("58 1e15") << "PJ_DOACOES_ELEITORAIS" << "Valor" << "1" << bilhao15 << "58" << "001455" << ""
            << QStringList() << false;
        QTest::newRow("58 -9,3e14") << "PJ_DOACOES_ELEITORAIS" << "Valor" << "1" << negativo << "58" << "001455"
                                    << "" << QStringList() << false;
        QTest::newRow("59 calendar 1e15") << "PJ_BENS_EXTERIOR" << "Va_AnoCalendario" << "1" << bilhao15 << "59"
                                          << "001455" << "" << QStringList{"590060"} << false;
        QTest::newRow("59 previous -9,3e14") << "PJ_BENS_EXTERIOR" << "Va_AnoAnterior" << "1" << negativo << "59"
                                             << "001455" << "" << QStringList{"590060"} << false;
        QTest::newRow("60 percentage 1e15") << "PJ_DIRIGENTES_SOCIOS_TITULAR" << "Va_Percentual_Total"
                                            << "In_Ficha = '60'" << bilhao15 << "60" << "001455" << ""
                                            << QStringList() << false;
        QTest::newRow("60 percentage -0,01") << "PJ_DIRIGENTES_SOCIOS_TITULAR" << "Va_Percentual_Total"
                                             << "In_Ficha = '60'" << QVariant(-0.01) << "60" << "001463" << ""
                                             << QStringList() << false;
        QTest::newRow("60 percentage 1000") << "PJ_DIRIGENTES_SOCIOS_TITULAR" << "Va_Percentual_Total"
                                            << "In_Ficha = '60'" << QVariant(1000) << "60" << "001462" << ""
                                            << QStringList() << false;
        QTest::newRow("61A profit 1e15") << "PJ_DIRIGENTES_SOCIOS_TITULAR" << "Va_Lucro" << "In_Ficha = '61A'"
                                         << bilhao15 << "61A" << "001455" << "" << QStringList() << false;
        QTest::newRow("61A work -9,3e14") << "PJ_DIRIGENTES_SOCIOS_TITULAR" << "Va_Trabalho" << "In_Ficha = '61A'"
                                          << negativo << "61A" << "001455" << "" << QStringList() << false;
        QTest::newRow("62 1e15") << "PJ_COLIGADAS_CONTROLADAS" << "Va_Total" << "1" << bilhao15 << "62" << "001455"
                                 << "" << QStringList() << false;
        QTest::newRow("63 quotas 1e10") << "PJ_FUNDOS_CLUBES_INVESTIMENTO" << "Nu_Quotas" << "1" << QVariant(1e10)
                                        << "63" << "001462" << "Quantidade de Quotas"
                                        << QStringList() << false;
        QTest::newRow("63 -9,3e14") << "PJ_FUNDOS_CLUBES_INVESTIMENTO" << "Va_Patrimonio" << "1" << negativo << "63"
                                    << "001455" << "" << QStringList() << false;
        QTest::newRow("64 1e15") << "PJ_PARTICIPACOES_CONSORCIOS" << "Va_Receita_Consorcio" << "1" << bilhao15 << "64"
                                 << "001455" << "" << QStringList{"650040", "650050"} << false;
        QTest::newRow("65 '1,234'") << "PJ_PARTICIPANTES_CONSORCIO" << "Va_Receita_Participante" << "1"
                                    << QVariant("1,234") << "65" << "001464" << "Ficha 64, linha 01"
                                    << QStringList{"650040", "650050"} << false;
        QTest::newRow("66 1e15") << "PJ_DADOS_SUCESSORAS" << "Va_Percentual_Patrimonio_Liquido" << "N = 1" << bilhao15
                                 << "66" << "001455" << "" << QStringList() << true;
        QTest::newRow("66 -9,3e14") << "PJ_DADOS_SUCESSORAS" << "Va_Percentual_Patrimonio_Liquido" << "N = 1"
                                    << negativo << "66" << "001455" << "" << QStringList() << true;
    }

    // The same declaration is verified first as it was (without the planted
    // row): the run finds every one of those issues again and names the plant
    // once. Only what reads the damaged value may differ: no issue comes of
    // it, and only the planted row's own issues and those of the rules across
    // rows, totals or limits that read it may go.
    void a_stored_value_is_named_once_and_the_run_finds_every_other_issue()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QString, onde);
        QFETCH(QVariant, valor);
        QFETCH(QString, ficha);
        QFETCH(QString, codigo);
        QFETCH(QString, nomeia);
        QFETCH(QStringList, leem);
        QFETCH(bool, especial);
        FAZ(Abre_Declaracao(especial));
        QVERIFY(Verifica() >= 0);
        QCOMPARE(caixas->textos(), QStringList());
        const QStringList antes = Pendencias(chave);

        // A row in a column or a period its sheet lacks comes beside the sheet's own.
        FAZ(Planta(tabela, onde, coluna.startsWith(u"In_"), coluna, valor));
        const QStringList guardado = Retrato();

        QVERIFY(Verifica() >= 0);
        QVERIFY2(caixas->textos().isEmpty(), qPrintable(caixas->textos().join(u'\n')));
        QCOMPARE(Retrato(), guardado);
        const QStringList depois = Pendencias(chave);
        QStringList outras = Menos(depois, antes);
        QString daPlanta;
        FAZ(Da_Planta(outras, ficha, codigo, nomeia, daPlanta));
        const QStringList perdidas = Menos(antes, depois);
        QVERIFY2(outras.isEmpty(), qPrintable(outras.join(u'\n')));
        const QString linhaPlantada = daPlanta.split(u'|')[2];
        const auto daLinha = [&](const QString &pendencia) {
            const QStringList c = pendencia.split(u'|');
            return (c[0] == ficha && c[2] == linhaPlantada) || leem.contains(c[1]);
        };
        for (const QString &perdida : perdidas)
            QVERIFY2(daLinha(perdida), qPrintable(perdida));
    }

    void a_value_of_another_declaration_is_left_to_it_data()
    {
        QTest::addColumn<QString>("daOutra");     // the other declaration's damaged row, bound to its key
        QTest::addColumn<bool>("doEstabelecimento"); // ... or to its establishment's
        QTest::addColumn<QString>("daCorrente");  // the current one's damage, bound to its key
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("codigo");

        QTest::newRow("line sheet")
            << "INSERT INTO PJ_LUCRO_REAL (In_Declaracao, In_Trimestre, In_Coluna, Linha_01) VALUES (?, 1, 1, 1e15)"
            << false
            << "UPDATE PJ_LUCRO_REAL SET Linha_01 = 'NaN' WHERE In_Declaracao = ? AND In_Trimestre = 1 "
               "AND In_Coluna = 1"
            << "09A" << "001464";
        QTest::newRow("list of the declaration")
            << "INSERT INTO PJ_VENDAS_CE (In_Declaracao, N, Nu_CNPJ_CE, Co_NCM, Va_Venda) "
               "VALUES (?, 1, '33444555000166', '73181500', 1e15)"
            << false << "UPDATE PJ_VENDAS_CE SET Va_Venda = '12,5' WHERE In_Declaracao = ?" << "55" << "001464";
        QTest::newRow("list of an establishment")
            << "INSERT INTO IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha, N, "
               "CO_CLASSIFICACAO_FISCAL, NO_MERCADORIA_INSUMO, Va_Mercadoria_Insumo, IN_SUBSTITUICAO_TRIBUTARIA) "
               "VALUES (?, '24', 1, '73181500', 'Parafusos', 1e15, '0')"
            << true
            << "UPDATE IPI_ENTRADAS_SAIDAS_MERC_INS SET Va_Mercadoria_Insumo = '1,234' WHERE In_Ficha = '26' "
               "AND In_Seq_Estabelecimento IN (SELECT In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS "
               "WHERE In_Declaracao = ?)"
            << "26" << "001464";
    }

    // With other declarations in the database their rows share the tables:
    // the run names the current declaration's damaged value once and never
    // one of another declaration's, which a run of that one names.
    void a_value_of_another_declaration_is_left_to_it()
    {
        QFETCH(QString, daOutra);
        QFETCH(bool, doEstabelecimento);
        QFETCH(QString, daCorrente);
        QFETCH(QString, ficha);
        QFETCH(QString, codigo);
        FAZ(Abre_Declaracao(false));
        const int outra = Declaracao_Teste::Insere({"Nu_CNPJ=33444555000166", "In_IPI"});
        QVERIFY(outra > 0 && outra != chave);
        const int estabelecimento = Declaracao_Teste::Insere_Estabelecimento(outra, QStringLiteral("000101"));
        QVERIFY(estabelecimento > 0);
        QVERIFY(Verifica() >= 0);
        const QStringList antes = Pendencias(chave);

        QVERIFY(Executa(daOutra, {doEstabelecimento ? estabelecimento : outra}));
        QVERIFY(Executa(daCorrente, {chave}));
        QVERIFY(Verifica() >= 0);
        QVERIFY2(caixas->textos().isEmpty(), qPrintable(caixas->textos().join(u'\n')));
        const QStringList novas = Menos(Pendencias(chave), antes);
        QVERIFY2(novas.filter(QRegularExpression(QStringLiteral("^%1\\|%2\\|").arg(ficha, codigo))).size() == 1,
                 qPrintable(novas.join(u'\n')));
        QVERIFY2(novas.filter(QRegularExpression(QStringLiteral("^[^|]*\\|001455\\|"))).isEmpty(),
                 qPrintable(novas.join(u'\n')));
        QCOMPARE(Pendencias(outra), QStringList());
    }

    void a_list_sheet_beside_another_names_its_columns_by_their_captions_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("legenda");

        QTest::newRow("32") << "32" << "TC_ENTRADAS_SAIDAS_EXTERIOR" << "Va_Total" << "Total da Operação";
        QTest::newRow("44") << "44" << "PJ_ROYALTIES_RECEBIDOS_PAGOS" << "Va_Know_How" << "Exploração de Know-How";
        QTest::newRow("53") << "53" << "PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES" << "Va_Total_Periodo"
                            << "Total do Período";
        QTest::newRow("61A") << "61A" << "PJ_DIRIGENTES_SOCIOS_TITULAR" << "Va_Lucro" << "Lucros / Dividendos";
    }

    // A sheet that a form shows beside another (32 beside 30, 44 beside 42,
    // 53 beside 52), or that shares its table with others (61A), names a
    // damaged value's column by the caption its screen shows.
    void a_list_sheet_beside_another_names_its_columns_by_their_captions()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QString, legenda);
        FAZ(Abre_Declaracao(false, {"In_Royalties_Pagos", "In_Pagamentos_Exterior_NResidentes"}));
        QVERIFY(Executa("INSERT INTO PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha, N, Co_Pais, Va_Know_How) "
                        "VALUES (?, '44', 1, '249', 1000)", {chave}));
        QVERIFY(Executa("INSERT INTO PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES (In_Declaracao, In_Ficha, N, Co_Pais, "
                        "Co_Forma_Receb_Pag, Co_Natureza_Operacao, Va_Total_Periodo) VALUES (?, '53', 1, '249', '1', "
                        "'10001', 1000)", {chave}));
        QVERIFY(Executa(QStringLiteral("UPDATE %1 SET %2 = '12,5' WHERE In_Ficha = ?").arg(tabela, coluna), {ficha}));

        QVERIFY(Verifica() >= 0);
        const QStringList nomeadas =
            Pendencias(chave).filter(QRegularExpression(QStringLiteral("^%1\\|001464\\|").arg(ficha)));
        QVERIFY2(nomeadas.size() == 1, qPrintable(nomeadas.join(u'\n')));
        QCOMPARE(nomeadas[0].split(u'|')[4], legenda + QStringLiteral(" - Linha 01"));
        QVERIFY2(!nomeadas[0].contains(QRegularExpression(QStringLiteral("\\b(Va|Nu|In|Co|No)_"))),
                 qPrintable(nomeadas[0]));
    }

    // Every number column of every list sheet (the sheets of one value column)
    // is named in the issues by a caption of its screen, never by its name in
    // the database: the sheets a form shows with another (32 beside 30, 44
    // beside 42, 53 beside 52) and those sharing a table (61A and 61B with 60)
    // as well.
    void every_number_column_of_a_list_is_named_by_its_caption()
    {
        QStringList semLegenda;
        int colunas = 0;
        QStringList fichas;
        for (const QString &formulario : Tree_View::Formularios_Arvore())
            fichas << Tree_View::Fichas_Formulario(formulario);
        for (const QString &ficha : std::as_const(fichas)) {
            if (!Campo_Entrega::Coluna_Unica(ficha))
                continue;
            const Leiaute_Entrega::Numeros_Ficha numeros = Leiaute_Entrega::Campos_Numero(ficha);
            const QHash<QString, QString> legendas = F_VerificarPendencia::Legendas_Lista(ficha, numeros.tabela);
            for (const Leiaute_Entrega::Campo_Numero &campo : numeros.campos[0]) {
                if (Leiaute_Entrega::Item_Da_Coluna(campo.coluna) > 0)
                    continue;
                ++colunas;
                const QString legenda = legendas.value(campo.coluna.toLower());
                if (legenda.isEmpty() || legenda.contains(u'_'))
                    semLegenda << QStringLiteral("%1 %2: \"%3\"").arg(ficha, campo.coluna, legenda);
            }
        }
        QVERIFY(colunas > 40);
        QVERIFY2(semLegenda.isEmpty(), qPrintable(semLegenda.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(tst_Valores_Gravados)
#include "tst_Valores_Gravados.moc"
