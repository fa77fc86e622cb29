#include "Declaracao_Valida.h"
#include "Importacao_Teste.h"

#include "foundation/Criticas.h"
#include "import/F_ImportarDeclaracao_Carga.h"
#include "sheets/model/Leiaute_Entrega.h"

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
        return Importa_Instalado(linhas);
    }
    int Importa_Instalado(const QList<QByteArray> &linhas)
    {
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
    static QString Cnpj_Valido(const QString &raiz, int filial) { return Declaracao_Valida::Cnpj(raiz, filial); }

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
        // Sheets 41 to 45 list a country once: each row its own.
        for (int ficha = 41; ficha <= 45; ++ficha)
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE \"%1\" SET Co_Pais = (SELECT min(p.Co_Pais) FROM CB_PAIS p "
                                                  "WHERE p.Co_Pais <> '000' AND (SELECT count(*) FROM CB_PAIS q "
                                                  "WHERE q.Co_Pais <> '000' AND q.Co_Pais < p.Co_Pais) = N - 1)")
                                       .arg(VarPublica::Tabela_Ficha[ficha])));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_ATIVIDADES_INCENTIVADAS SET Co_Beneficio_Fiscal = '1', "
                                              "Co_Projeto = '1'")));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Co_Natureza_CNC = '10101', "
                                              "Co_Moeda = '150'")));
        // An operation not subject to adjustment has neither method nor
        // prices, and a company abroad that is not affiliated leads nothing:
        // the cross checks refuse the parent records otherwise.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET In_Metodo_Ajuste = '0', "
                                              "Va_Preco_Medio_Praticado = 0, Va_Preco_Medio_Apurado = 0")));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE LE_LUCROS_EXTERIOR SET In_Empresa_Lider = '0' "
                                              "WHERE In_Tipo_Empresa NOT IN ('1', '2') OR In_Tipo_Empresa IS NULL")));
        // The declarant only takes part in the consortia: no revenue of the consortium.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET In_Condicao_Declarante = '2', "
                                              "Va_Receita_Consorcio = 0")));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET Nu_CNPJ_Consorcio = ?, "
                                              "Nu_CNPJ_Empresa_Lider = ?"),
                               {Cnpj_Valido(QStringLiteral("44555666"), 1), Cnpj_Valido(QStringLiteral("55666777"), 1)}));
        // A consortium is listed once: each its own CNPJ.
        QSqlQuery consorcios(Banco::db());
        QVERIFY(consorcios.exec(QStringLiteral("SELECT In_Seq_Participacoes FROM PJ_PARTICIPACOES_CONSORCIOS "
                                               "ORDER BY In_Seq_Participacoes")));
        for (int i = 1; consorcios.next(); ++i)
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET Nu_CNPJ_Consorcio = ? "
                                                  "WHERE In_Seq_Participacoes = ?"),
                                   {Cnpj_Valido(QStringLiteral("44555666"), i), consorcios.value(0)}));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_PARTICIPANTES_CONSORCIO SET Nu_CNPJ_Participante = ?"),
                               {Cnpj_Valido(QStringLiteral("66777888"), 1)}));
    }

    // The declaration the file is written from: every folder and sheet,
    // its lists of the sizes given, filled as the field checks want them,
    // and recalculated.
    // The sizes in the order of Dimensoes: list rows, establishments,
    // operations, their parties, companies (and consortia), participants.
    void Origem(std::initializer_list<int> tamanhos)
    {
        Declaracao_Maxima_Bm::Dimensoes d;
        int *campos[] = {&d.linhas, &d.estabelecimentos, &d.operacoes, &d.contrapartes, &d.empresas, &d.participantes};
        int i = 0;
        for (int t : tamanhos)
            *campos[i++] = t;
        Prepara();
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
        Preenche_Linhas_Fichas_Variadas(origem, 9999);
        // The lines the option rules close hold no figure, as every save leaves them.
        QVERIFY(Declaracao_Valida::Zera_Linhas_Sem_Valor(origem));
        Recalcula();
    }

    // The balances of sheet 20 as the list form keeps them, and the sheets
    // recalculated, before the file is written.
    void Recalcula()
    {
        QVERIFY(Banco::Executa(QStringLiteral(
            "UPDATE IPI_APURACAO_SALDO SET Linha_04 = abs(round(Linha_02 - Linha_03 - Linha_01, 2)), "
            "In_Movimento = '1', In_Credor_Devedor = CASE WHEN round(Linha_02 - Linha_03 - Linha_01, 2) > 0 THEN '2' "
            "WHEN round(Linha_02 - Linha_03 - Linha_01, 2) < 0 THEN '1' ELSE '0' END")));
        Calculo_Generico::Recalcula_Todas_Fichas(0);
    }

    QList<QByteArray> Escreve()
    {
        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Escreve_Arquivo();
        if (linhas.isEmpty())
            qWarning() << escrita.textos();
        return linhas;
    }

    // Another declarant's CNPJ in a record's key: the key check refuses it.
    static void Recusa(QList<QByteArray> &linhas, int i)
    {
        QVERIFY(i > 0);
        linhas[i].replace(8, 14, "99888777000100");
    }

    static int Conta(const QString &sql, const QVariantList &valores)
    {
        QSqlQuery q(Banco::db());
        if (!Banco::Executa(sql, valores, &q) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    static QStringList Coluna(const QString &sql, const QVariantList &valores)
    {
        QSqlQuery q(Banco::db());
        QStringList r;
        if (!Banco::Executa(sql, valores, &q))
            return {QStringLiteral("falhou")};
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    // The pendencies of these codes only.
    static QStringList Pendencias_De(const QStringList &codigos)
    {
        QStringList r;
        for (const tpPendencia &p : Tabela_Pendencias)
            if (codigos.contains(p.No_Mensagem.left(6)))
                r << QStringLiteral("%1 %2 %3 %4").arg(p.No_Mensagem.left(6), p.No_Descricao, p.Co_Chave.trimmed(),
                                                       p.CO_SEQUENCIA);
        return r;
    }

private slots:
    // A declaration with every sheet of its folders, two IPI establishments
    // and its lists filled as the checks want them, written and imported,
    // gives no pendency at all and the same records.
    void ida_e_volta()
    {
        Prepara();
        origem = Declaracao_Valida::Cria({3, 2, 2, 3, 2, 2});
        QVERIFY(origem != 0);
        const QList<QByteArray> linhas = Escreve();
        QVERIFY(linhas.size() > 100);
        const int nova = Importa(linhas);
        QVERIFY2(nova != 0, qPrintable(Pendencias().join(u'\n')));
        QVERIFY2(Tabela_Pendencias.isEmpty(), qPrintable(Pendencias().join(u'\n')));
        // The imported declaration written again gives every record it was
        // read from.
        Banco::Carrega_Declaracao_Por_Id(nova);
        Tree_View::Monta_Arvore_Fichas();
        ScriptedResponder reescrita;
        const QList<QByteArray> novas = Escreve_Arquivo();
        QVERIFY2(!novas.isEmpty(), qPrintable(reescrita.textos().join(u'\n')));
        const auto registros = [&](const QList<QByteArray> &arquivo) {
            QStringList r;
            for (const QByteArray &l : arquivo.mid(1)) {
                const int ficha = l.mid(1, 2).toInt();
                if (!l.startsWith('R') || ficha < 4)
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

    // Children numbered in the order they are kept, refused ones leaving no
    // gap; the count of an operation's children; the result row of a company
    // made with it and filled by its R35, and the company's net profit.
    void pais_e_filhos()
    {
        Origem({3, 1, 1, 3, 1, 2});
        QList<QByteArray> linhas = Escreve();
        const int r31 = Linha_De(linhas, "R31");
        Recusa(linhas, r31 + 1);
        const int r23 = Linha_De(linhas, "R23");
        Recusa(linhas, r23 + 1);
        const int nova = Importa(linhas);
        QVERIFY(nova != 0);
        QCOMPARE(Pendencias_De({"900190", "900705", "900745", "900795", "900796"}),
                 (QStringList{QStringLiteral("900190 04 R23 %1").arg(r23 + 2, 5, 10, QLatin1Char('0')),
                              QStringLiteral("900190 04 R31 %1").arg(r31 + 2, 5, 10, QLatin1Char('0'))}));
        QCOMPARE(Coluna(QStringLiteral("SELECT r.N FROM TC_REMETENTES_DESTINATARIO_DIVISAS r JOIN TC_ENTRADAS_SAIDAS_EXTERIOR o "
                                       "ON o.In_Seq_Ent_Sai = r.In_Seq_Ent_Sai WHERE o.In_Declaracao = ? AND r.In_Ficha = '31' "
                                       "ORDER BY r.In_Seq_Registro"),
                        {nova}),
                 (QStringList{"1", "2"}));
        QCOMPARE(Coluna(QStringLiteral("SELECT Qt_Remetentes_Destinatarios FROM TC_ENTRADAS_SAIDAS_EXTERIOR "
                                       "WHERE In_Declaracao = ? ORDER BY In_Ficha"),
                        {nova}),
                 (QStringList{"2", "3"}));
        QCOMPARE(Coluna(QStringLiteral("SELECT s.N FROM IPI_REMETENTE_DESTINATARIO_MERC_INS s JOIN IPI_ESTABELECIMENTOS e "
                                       "ON e.In_Seq_Estabelecimento = s.In_Seq_Estabelecimento WHERE e.In_Declaracao = ? "
                                       "AND s.In_Ficha = '23' ORDER BY s.In_Seq_Registro"),
                        {nova}),
                 (QStringList{"1", "2"}));
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM IPI_CREDITOS_DEBITOS c JOIN IPI_ESTABELECIMENTOS e "
                                      "ON e.In_Seq_Estabelecimento = c.In_Seq_Estabelecimento WHERE e.In_Declaracao = ?"),
                       {nova}),
                 6);
        // One result row, the one made with the company; the commit's net profit.
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT e.Va_Lucro_Liquido_Per_Base, r.Linha_11, r.Linha_14, "
                                              "(SELECT count(*) FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO x "
                                              "WHERE x.In_Seq_Empresa = e.In_Seq_Empresa) FROM LE_LUCROS_EXTERIOR e "
                                              "JOIN LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO r ON r.In_Seq_Empresa = e.In_Seq_Empresa "
                                              "WHERE e.In_Declaracao = ?"),
                               {nova}, &q));
        QVERIFY(q.next());
        QCOMPARE(q.value(3).toInt(), 1);
        QVERIFY(q.value(1).toDouble() != 0);
        QCOMPARE(Valor::deDouble(q.value(0).toDouble()),
                 Valor::deDouble(q.value(1).toDouble()) + Valor::deDouble(q.value(2).toDouble()));
    }

    // A letter in an amount field that takes the field as read (R22, Linha_16,
    // the record's check value made anew): the field's pendency, its record
    // neither stored nor its key kept, and no text in the amount column.
    void letra_em_campo_de_quantia()
    {
        Prepara();
        origem = Declaracao_Valida::Cria({1, 1, 1, 1, 1, 1});
        QVERIFY(origem != 0);
        QList<QByteArray> linhas = Escreve();
        const int r22 = Linha_De(linhas, "R22");
        QVERIFY(r22 > 0);
        QByteArray &r = linhas[r22];
        r.replace(248, 14, "0A000000000000");
        r.chop(10);
        r += F_GravarDeclaracao::Hash_Registro(QString::fromLatin1(r)).toLatin1();
        const int nova = Importa(linhas);
        QVERIFY(nova != 0);
        QCOMPARE(Pendencias_De({"900240"}),
                 QStringList{QStringLiteral("900240 24 R22 %1").arg(r22 + 1, 5, 10, QLatin1Char('0'))});
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM IPI_CREDITOS_DEBITOS c JOIN IPI_ESTABELECIMENTOS e "
                                      "ON e.In_Seq_Estabelecimento = c.In_Seq_Estabelecimento WHERE e.In_Declaracao = ? "
                                      "AND typeof(c.Linha_16) = 'text'"),
                       {nova}),
                 0);
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Chaves_TXT WHERE Co_Chave = ?"),
                       {QString::fromLatin1(r.left(24)).trimmed()}),
                 0);
    }

    // A refused establishment: each of its records gets its pendency with
    // its own number, and the record after them loads.
    void estabelecimento_recusado()
    {
        Origem({1, 1, 1, 1, 1, 1});
        QList<QByteArray> linhas = Escreve();
        const int r19 = Linha_De(linhas, "R19");
        Recusa(linhas, r19);
        // Of its records, one R20 and one R23.
        for (int i = linhas.size() - 1; i > r19; --i) {
            const int ficha = linhas[i].mid(1, 2).toInt();
            if (linhas[i].startsWith('R') && ficha >= 20 && ficha <= 26 && !linhas[i].startsWith("R23")
                && i != r19 + 1)
                linhas.removeAt(i);
        }
        QVERIFY(linhas[r19 + 1].startsWith("R20"));
        QVERIFY(linhas[r19 + 2].startsWith("R23"));
        const int nova = Importa(linhas);
        QVERIFY(nova != 0);
        const auto seq = [](int i) { return QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')); };
        QCOMPARE(Pendencias_De({"900190", "900795"}),
                 (QStringList{"900190 04 R19 " + seq(r19), "900795 01 R20 " + seq(r19 + 1),
                              "900795 01 R23 " + seq(r19 + 2)}));
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?"), {nova}), 0);
        // The record after the group is loaded under its own key.
        const QByteArray seguinte = linhas[r19 + 3];
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Chaves_TXT WHERE Co_Chave = ?"),
                       {QString::fromLatin1(seguinte.left(24)).trimmed()}),
                 1);
    }

    // The establishment's months from its period, and a credit balance.
    void apuracao_do_estabelecimento()
    {
        Origem({1, 1, 1, 1, 1, 1});
        // A branch (the head office's period is the declaration's), and the
        // credit balance of March carried into April.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE IPI_ESTABELECIMENTOS SET Da_Periodo_Inicial = '0103', "
                                              "Da_Periodo_Final = '3009', Nu_CNPJ_Estabelecimento = ?"),
                               {Cnpj_Valido(QStringLiteral("11222333"), 2).mid(8)}));
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM IPI_APURACAO_SALDO WHERE In_Mes < '03' OR In_Mes > '09'")));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE IPI_APURACAO_SALDO SET Linha_01 = 0, Linha_02 = 1000, Linha_03 = 0 "
                                              "WHERE In_Mes > '03'")));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE IPI_APURACAO_SALDO SET Linha_01 = 150 WHERE In_Mes = '04'")));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE IPI_APURACAO_SALDO SET Linha_01 = 150, Linha_02 = 0, Linha_03 = 0 "
                                              "WHERE In_Mes = '03'")));
        Recalcula();
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE IPI_APURACAO_SALDO SET In_Movimento = '2' WHERE In_Mes = '03'")));
        const int nova = Importa(Escreve());
        QVERIFY(nova != 0);
        QCOMPARE(Pendencias_De({"900120", "900795", "900796"}), QStringList());
        QCOMPARE(Coluna(QStringLiteral("SELECT In_Cria_IPI_Meses FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?"), {nova}),
                 QStringList{"001111111000"});
        QCOMPARE(Coluna(QStringLiteral("SELECT s.Linha_04 || ' ' || s.In_Credor_Devedor FROM IPI_APURACAO_SALDO s "
                                       "JOIN IPI_ESTABELECIMENTOS e ON e.In_Seq_Estabelecimento = s.In_Seq_Estabelecimento "
                                       "WHERE e.In_Declaracao = ? AND s.In_Mes = '03'"),
                        {nova}),
                 QStringList{"150.0 1"});
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM IPI_APURACAO_SALDO s JOIN IPI_ESTABELECIMENTOS e "
                                      "ON e.In_Seq_Estabelecimento = s.In_Seq_Estabelecimento WHERE e.In_Declaracao = ?"),
                       {nova}),
                 7);
    }

    // A record whose row the declaration lacks is refused with its pendency;
    // the next record still loads.
    void linha_inexistente()
    {
        Origem({1, 1, 1, 1, 1, 1});
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_01 = 12.34 WHERE In_Declaracao = ?")
                                   .arg(VarPublica::Tabela_Ficha[4]),
                               {origem}));
        QList<QByteArray> linhas = Escreve();
        const int r04 = Linha_De(linhas, "R04A0101");
        QVERIFY(r04 > 0 && Linha_De(linhas, "R04A0201") > r04);
        const QString tabela = VarPublica::Tabela_Ficha[4];
        Instala_R01(origem, {}, [tabela](int nova) {
            QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM %1 WHERE In_Declaracao = ? AND In_Trimestre = 1 "
                                                  "AND In_Coluna = 1").arg(tabela),
                                   {nova}));
        });
        const int nova = Importa_Instalado(linhas);
        QVERIFY(nova != 0);
        QCOMPARE(Pendencias_De({"900796"}),
                 QStringList{QStringLiteral("900796 03 R04A %1").arg(r04 + 1, 5, 10, QLatin1Char('0'))});
        QCOMPARE(Coluna(QStringLiteral("SELECT Linha_01 FROM %1 WHERE In_Declaracao = ? AND In_Trimestre = 2 "
                                       "AND In_Coluna = 1").arg(tabela),
                        {nova}),
                 QStringList{"12.34"});
    }

    // The consortium leader rules: led by the declarant without participants,
    // or without the declarant among them; and the participants of a refused
    // consortium.
    void consorcios()
    {
        Origem({1, 1, 1, 1, 3, 2});
        const QStringList consorcios = Coluna(QStringLiteral("SELECT In_Seq_Participacoes FROM PJ_PARTICIPACOES_CONSORCIOS "
                                                             "WHERE In_Declaracao = ? ORDER BY In_Seq_Participacoes"),
                                              {origem});
        QCOMPARE(consorcios.size(), 3);
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET In_Condicao_Declarante = '1', "
                                              "Va_Receita_Consorcio = 1000, "
                                              "Nu_CNPJ_Empresa_Lider = '11222333000181' WHERE In_Seq_Participacoes IN (?, ?)"),
                               {consorcios[0], consorcios[1]}));
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM PJ_PARTICIPANTES_CONSORCIO WHERE In_Seq_Pai = ?"),
                               {consorcios[0]}));
        QList<QByteArray> linhas = Escreve();
        const int terceiro = Linha_De(linhas, "R64 0003");
        QVERIFY(terceiro > 0);
        Recusa(linhas, terceiro);
        const int nova = Importa(linhas);
        QVERIFY(nova != 0);
        const auto seq = [](int i) { return QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')); };
        const int segundo = Linha_De(linhas, "R64 0002");
        // The cross checks refuse the participants of the second consortium
        // too: the declarant leads it and its own participation is not first.
        QStringList achadas = Pendencias_De({"901345", "901346", "900790"});
        achadas.removeIf([&](const QString &p) {
            return p.startsWith(u"900790  R65 ") && p.mid(12).toInt() <= terceiro;
        });
        QCOMPARE(achadas,
                 (QStringList{"901345  R64 " + seq(segundo - 1), "901346  R64 " + seq(terceiro - 1),
                              "900790  R65 " + seq(terceiro + 1), "900790  R65 " + seq(terceiro + 2)}));
        QVERIFY(Tabela_Pendencias[Tabela_Pendencias.size() - 1].No_Mensagem.size() > 0);
        bool nomeado = false;
        for (const tpPendencia &p : Tabela_Pendencias)
            nomeado |= p.No_Mensagem.startsWith(u"901346") && p.No_Mensagem.contains(Cnpj_Valido("44555666", 2));
        QVERIFY(nomeado);
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM PJ_PARTICIPACOES_CONSORCIOS WHERE In_Declaracao = ?"), {nova}), 0);
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM PJ_PARTICIPANTES_CONSORCIO"), {}), 4);
    }

    // A second operation of type 5 is refused with its children.
    void segunda_operacao_tipo5()
    {
        Origem({1, 1, 2, 2, 1, 1});
        // Operations of type 5 carry neither a description nor interest.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Co_Tipo_Operacao = '5', "
                                              "No_Descricao = NULL, Va_Juros = 0, Va_Taxa_Juros_Minimo = 0, "
                                              "Va_Taxa_Juros_Maximo = 0, Co_Natureza_CNC = '00000', Co_Moeda = '000' "
                                              "WHERE In_Ficha = '30'")));
        const QList<QByteArray> linhas = Escreve();
        const int nova = Importa(linhas);
        QVERIFY(nova != 0);
        const QStringList p = Pendencias_De({"900035", "900705"});
        QVERIFY2(p.size() == 3 && p[0].startsWith(u"900035"), qPrintable(p.join(u'\n')));
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? "
                                      "AND In_Ficha = '30'"),
                       {nova}),
                 1);
    }

    // A sheet the declaration's tree does not enable (sheet 04 of a
    // presumed-profit declaration) is dropped with its pendency, and the run
    // goes on to store the declaration.
    void ficha_fora_do_perfil()
    {
        Origem({1, 1, 1, 1, 1, 1});
        const QList<QByteArray> linhas = Escreve();
        Instala_R01(origem, [](int nova) {
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET In_Forma_Tributacao = '2' WHERE In_Declaracao = ?"),
                                   {nova}));
        });
        const int nova = Importa_Instalado(linhas);
        QVERIFY(nova != 0);
        bool recusa = false;
        for (const tpPendencia &p : Tabela_Pendencias)
            recusa |= p.No_Mensagem.startsWith(u"900020") && p.In_Mensagem == u"2" && p.Co_Chave == u"R04A";
        QVERIFY(recusa);
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Declaracao = ? AND Linha_01 <> 0")
                           .arg(VarPublica::Tabela_Ficha[4]),
                       {nova}),
                 0);
    }

    // An annual declaration writes its records with quarter "00": they fill
    // the row of quarter 4, column 1.
    void trimestre_00_anual()
    {
        Prepara();
        origem = Declaracao_Teste::Insere({QStringLiteral("In_Forma_Apuracao=1")});
        QVERIFY(origem != 0);
        QVERIFY(Declaracao_Teste::Completa_Cadastro(origem));
        Banco::Carrega_Declaracao_Por_Id(origem);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
        const QString tabela = VarPublica::Tabela_Ficha[4];
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_01 = 12.34 WHERE In_Declaracao = ? "
                                              "AND In_Trimestre = 4 AND In_Coluna = 1").arg(tabela),
                               {origem}));
        const QList<QByteArray> linhas = Escreve();
        QVERIFY(Linha_De(linhas, "R04A0001") > 0);
        const int nova = Importa(linhas);
        QVERIFY(nova != 0);
        QCOMPARE(Pendencias_De({"900080", "900240", "900796"}), QStringList());
        QCOMPARE(Coluna(QStringLiteral("SELECT In_Trimestre || ' ' || In_Coluna || ' ' || Linha_01 FROM %1 "
                                       "WHERE In_Declaracao = ? AND Linha_01 <> 0").arg(tabela),
                        {nova}),
                 QStringList{"4 1 12.34"});
    }

    // The lines the option rules open in some period travel in the file: a
    // figure the program stored where the rule opens the line is taken with
    // no pendency, and the same field planted in a record of a period where
    // the rule closes it (the record's check value made anew) is refused with
    // its code and field, the row keeping no figure. A case: the
    // declaration's answers, the sheet, the months of 11 and 16 on the
    // balance basis ("0111": February to April; January is the sheet's first
    // month), the period, line and value
    // the program stores (none, or period 0 for every row of an annual
    // sheet), the period and line planted (none), and the pendency.
    void linhas_que_a_regra_abre_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("balanco");
        QTest::addColumn<QList<int>>("digitada");
        QTest::addColumn<QList<int>>("plantada");
        QTest::addColumn<QString>("pendencia");   // code, field and the sheet's key
        const QStringList anual{"In_Forma_Apuracao=1", "In_Meses_Real=111111111111", "In_Meses_Periodo=111111111111"};
        const QStringList forma4{"In_Forma_Tributacao=4", "In_Forma_Apuracao=1"};
        const QStringList forma9{"In_Forma_Tributacao=9", "In_Trimestres_Apuracao_IR_CSLL=1422"};
        QTest::newRow("04A 47, form 4 annual") << forma4 << "04A" << "" << QList<int>{0, 47, 100} << QList<int>{} << "";
        QTest::newRow("04A 64 rural, form 4 annual") << forma4 + QStringList{"In_AtivRural"} << "04A" << ""
                                                     << QList<int>{0, 64, 100} << QList<int>{} << "";
        QTest::newRow("04A 47, form 9 beside the arbitrated quarter; the arbitrated one")
            << forma9 << "04A" << "" << QList<int>{1, 47, 100} << QList<int>{2, 47} << "900570 54 R04A";
        QTest::newRow("04A 64 rural, form 9 beside the arbitrated quarter; the arbitrated one")
            << forma9 + QStringList{"In_AtivRural"} << "04A" << "" << QList<int>{1, 64, 100} << QList<int>{2, 64}
            << "900570 71 R04AR";
        QTest::newRow("04A 47, form 1 quarterly") << QStringList{} << "04A" << "" << QList<int>{} << QList<int>{1, 47}
                                                  << "900570 54 R04A";
        QTest::newRow("11 07 typed over in March; January on balance, the sheet's first month")
            << anual << "11" << "1111" << QList<int>{3, 7, 100} << QList<int>{1, 7} << "900630 15 R11";
        QTest::newRow("11 07 computed in February; gross revenue")
            << anual << "11" << "0111" << QList<int>{} << QList<int>{1, 7} << "900640 15 R11";
        QTest::newRow("11 12 in February; gross revenue") << anual << "11" << "01" << QList<int>{2, 12, 500}
                                                          << QList<int>{3, 12} << "900640 20 R11";
        QTest::newRow("16 05 typed over in March; January on balance, the sheet's first month")
            << anual << "16" << "1111" << QList<int>{3, 5, 100} << QList<int>{1, 5} << "900630 13 R16";
        QTest::newRow("16 05 in March; gross revenue") << anual << "16" << "011" << QList<int>{3, 5, 100}
                                                       << QList<int>{4, 5} << "900750 13 R16";
    }

    void linhas_que_a_regra_abre()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QString, ficha);
        QFETCH(QString, balanco);
        QFETCH(QList<int>, digitada);
        QFETCH(QList<int>, plantada);
        QFETCH(QString, pendencia);
        Prepara();
        origem = Declaracao_Teste::Insere(respostas);
        QVERIFY(origem != 0);
        QVERIFY(Declaracao_Teste::Completa_Cadastro(origem));
        Banco::Carrega_Declaracao_Por_Id(origem);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
        const bool mensal = ficha == u"11" || ficha == u"16";
        const QString tabela = VarPublica::Tabela_Ficha[ficha.left(2).toInt()];
        const QString periodo = mensal ? QStringLiteral("In_Mes") : QStringLiteral("In_Trimestre");
        const int item = digitada.isEmpty() ? plantada[1] : digitada[1];
        const QString linha = QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
        if (mensal) {
            for (const QString &t : {tabela, VarPublica::Tabela_Ficha[11]})
                QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET In_Forma_Calc = substr(?, In_Mes, 1), Linha_01 = 100000 "
                                                      "WHERE In_Declaracao = ?").arg(t),
                                       {balanco.leftJustified(12, u'0'), origem}));
        }
        if (!digitada.isEmpty()) {
            const QString onde = digitada[0] == 0 ? QStringLiteral("1")
                                                  : QStringLiteral("%1 = %2").arg(periodo).arg(digitada[0]);
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET %2 = ? WHERE In_Declaracao = ? AND In_Coluna = 1 AND %3")
                                       .arg(tabela, linha, onde),
                                   {digitada[2], origem}));
        }
        // The sheets saved as the verification saves them: the closed lines
        // at zero, the computed ones computed.
        {
            ScriptedResponder caixas;
            Calculo_Generico::Recalcula_Todas_Fichas(-1);
        }
        const auto guardadas = [&](int declaracao) {
            return Coluna(QStringLiteral("SELECT %1 || ' ' || %2 FROM %3 WHERE In_Declaracao = ? AND In_Coluna = 1 "
                                         "AND %2 <> 0 ORDER BY %1")
                              .arg(periodo, linha, tabela),
                          {declaracao});
        };
        const QStringList escritas = guardadas(origem);
        QCOMPARE(escritas.isEmpty(), digitada.isEmpty() && !ficha.startsWith(u"11") && !ficha.startsWith(u"16"));

        QList<QByteArray> linhas = Escreve();
        QVERIFY(!linhas.isEmpty());
        int plantado = -1;
        if (!plantada.isEmpty()) {
            // The field planted in the record of the period where the rule closes the line.
            RuntimeError::Error erro;
            const std::optional<Leiaute_Entrega::Ficha> leiaute = Leiaute_Entrega::Le(ficha, erro);
            QVERIFY(leiaute);
            int posicao = 0;
            for (const Leiaute_Entrega::Campo &c : leiaute->Campos)
                if (c.No_Campo == linha)
                    posicao = c.Nu_Pos_Inicial;
            QVERIFY(posicao > 0);
            const QByteArray chave = (u'R' + ficha.leftJustified(3) + QString::number(plantada[0]).rightJustified(2, u'0')
                                      + QStringLiteral("01"))
                                         .toLatin1();
            plantado = Linha_De(linhas, chave);
            QVERIFY2(plantado > 0, chave.constData());
            QByteArray &r = linhas[plantado];
            QCOMPARE(r.mid(posicao - 1, 14), QByteArray("00000000000000"));
            r.replace(posicao - 1, 14, "00000000012345");
            r.chop(10);
            r += F_GravarDeclaracao::Hash_Registro(QString::fromLatin1(r)).toLatin1();
        }

        const int nova = Importa(linhas);
        QVERIFY(nova != 0);
        QStringList esperadas;
        if (plantado > 0)
            esperadas << pendencia + QStringLiteral(" %1").arg(plantado + 1, 5, 10, QLatin1Char('0'));
        QCOMPARE(Pendencias_De({"900570", "900630", "900640", "900750"}), esperadas);
        QCOMPARE(guardadas(nova), escritas);
    }

    // A Refis sheet of an exempt entity whose period runs from March to
    // September: the months outside it come back as 0, whatever the record
    // held, and the months inside keep their values.
    void refis_meses_fora_do_periodo()
    {
        Prepara();
        origem = Declaracao_Teste::Insere({QStringLiteral("In_Forma_Tributacao=7"), QStringLiteral("In_Forma_Apuracao=1"),
                                           QStringLiteral("In_Refis"), QStringLiteral("In_Situacao_Declaracao=1"),
                                           QStringLiteral("In_Evento=2"), QStringLiteral("Da_Evento=30092010"),
                                           QStringLiteral("Da_Periodo_Inicial=0103"),
                                           QStringLiteral("Da_Periodo_Final=3009"),
                                           QStringLiteral("Pri_Mes_Periodo=3"), QStringLiteral("Ult_Mes_Periodo=9"),
                                           QStringLiteral("In_Trimestres_Periodo=1110"),
                                           QStringLiteral("In_Trimestres_Real=1110")});
        QVERIFY(origem != 0);
        QVERIFY(Declaracao_Teste::Completa_Cadastro(origem));
        Banco::Carrega_Declaracao_Por_Id(origem);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
        const QString tabela = QStringLiteral("PJ_INFORMACOES_REFIS_IMUNES_ISENTAS");
        QStringList meses;
        for (int m = 1; m <= 12; ++m)
            meses << QStringLiteral("Linha_%1 = %2").arg(m, 2, 10, QLatin1Char('0')).arg(m * 100);
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET %2 WHERE In_Declaracao = ?").arg(tabela, meses.join(u", ")),
                               {origem}));
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Declaracao = ? AND Linha_12 = 1200").arg(tabela),
                       {origem}),
                 1);
        const QList<QByteArray> linhas = Escreve();
        const int r68 = Linha_De(linhas, "R68B0001");
        QVERIFY(r68 > 0);
        // The written record carries every month, those outside the period too.
        // The written record carries every month, those outside the period too.
        for (int m : {1, 2, 10, 11, 12})
            QVERIFY2(linhas[r68].contains(QByteArray::number(m * 10000).rightJustified(13, '0')),
                     qPrintable(QString::number(m)));
        const int nova = Importa(linhas);
        QVERIFY(nova != 0);
        QCOMPARE(Pendencias_De({"900095", "900240", "900796"}), QStringList());
        QStringList valores;
        for (int m = 1; m <= 12; ++m)
            valores << QStringLiteral("Linha_%1").arg(m, 2, 10, QLatin1Char('0'));
        QCOMPARE(Coluna(QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?")
                            .arg(valores.join(QStringLiteral(" || ' ' || ")), tabela),
                        {nova}),
                 QStringList{"0.0 0.0 300.0 400.0 500.0 600.0 700.0 800.0 900.0 0.0 0.0 0.0"});
    }
};

QTEST_GUILESS_MAIN(tst_ImportarDeclaracao_Carga)
#include "tst_ImportarDeclaracao_Carga.moc"
