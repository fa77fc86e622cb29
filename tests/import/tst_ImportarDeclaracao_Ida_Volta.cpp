#include "Declaracao_Formularios.h"
#include "Declaracao_Valida.h"
#include "Importacao_Teste.h"
#include "declaration/Regras_Nova_Declaracao.h"
#include "Janela_Progresso_Teste.h"
#include "verification/F_VerificarPendencia.h"

#include <QDir>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <optional>

using namespace F_ImportarDeclaracao;
using namespace Importacao_Teste;

// Declarations written for delivery and imported back. Declarations filled
// as the forms store what the user picks and types, of every kind, come back
// into a fresh program copy with every table as it was. And the end-to-end
// trip of the largest valid declaration, every list at the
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

    // A receipt number of twelve digits with its two check digits.
    static QString Recibo(const QString &dez)
    {
        QString r = dez;
        r += Criticas::Calcula_Digito_Modulo11(r + QStringLiteral("00"), 11, 9);
        r += u'0';
        r[11] = Criticas::Calcula_Digito_Modulo11(r, 12, 9).at(0);
        return r;
    }

    // Every questionnaire option the new-declaration dialog opens for the
    // declaration's form, qualification (or entity type) and Refis, ticked;
    // the exemption or reduction of tax left alone.
    static void Marca_Opcoes_Abertas(tpNovaDeclaracao &d)
    {
        const QString codigo = d.In_Forma_Tributacao == u"6" || d.In_Forma_Tributacao == u"7"
                                   ? d.In_Tipo_Entidade_Imunes_Isentas
                                   : d.In_Qualificacao_PJ;
        const auto o = Regras_Nova_Declaracao::Opcoes_Habilitadas(d.In_Forma_Tributacao, codigo, d.In_Refis == u"1");
        const auto marca = [](bool aberta) { return aberta ? QStringLiteral("1") : QStringLiteral("0"); };
        for (int i = 1; i <= d.In_Fichas_Opcionais.Tamanho(); ++i)
            d.In_Fichas_Opcionais[i] = o.fichas[i] ? u'1' : u'0';
        // Operations with linked persons open once operations abroad are ticked.
        d.In_Fichas_Opcionais[8] = o.fichas[1] ? u'1' : u'0';
        for (int i = 1; i <= d.In_Informacoes_Economicas.Tamanho(); ++i)
            d.In_Informacoes_Economicas[i] = o.economicas[i] ? u'1' : u'0';
        d.In_AtivRural = marca(o.atividadeRural);
        d.In_IPI = marca(o.ipi);
        d.In_Participacao_Coligadas = marca(o.participacaoColigadas);
        d.In_Pj_Com_Exportadora = marca(o.comExportadora);
        d.In_Efetuou_Vendas_Exportadora = marca(o.vendasExportadora);
        d.In_Rendimentos_Exterior_NResidentes = marca(o.rendimentosNResidentes);
        d.In_Pagamentos_Exterior_NResidentes = marca(o.pagamentosNResidentes);
        d.In_Isencao_Reducao = QStringLiteral("0");
    }

    // The declaration kinds, as the new-declaration dialog leaves them, every
    // option it opens for them ticked.
    static tpNovaDeclaracao Tipo_Declaracao(const QString &tipo)
    {
        tpNovaDeclaracao d = Teste::Nova();
        d.In_Paes = QStringLiteral("1");
        if (tipo == u"real trimestral com Refis") {
            d.In_Forma_Apuracao = QStringLiteral("2");
            d.In_Refis = QStringLiteral("1");
        } else if (tipo == u"forma 9 com trimestres presumidos") {
            d.In_Forma_Tributacao = QStringLiteral("9");
            d.In_Forma_Apuracao = QStringLiteral("0");
            d.In_Trimestres_Apuracao_IR_CSLL.Define(QStringLiteral("3224"));
        } else if (tipo == u"arbitrado") {
            d.In_Forma_Tributacao = QStringLiteral("3");
            d.In_Forma_Apuracao = QStringLiteral("2");
        } else if (tipo == u"isenta") {
            d.In_Forma_Tributacao = QStringLiteral("7");
            d.In_Forma_Apuracao = QStringLiteral("1");
            d.In_Qualificacao_PJ = QStringLiteral("0");
            d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("04");
        } else if (tipo == u"situacao especial") {
            d.In_Situacao_Declaracao = QStringLiteral("1");
            d.In_Evento = QStringLiteral("6");
            d.Da_Periodo_Final = QStringLiteral("3006");
            d.Da_Evento = QStringLiteral("30062011");
        } else if (tipo == u"retificadora") {
            d.In_Retificadora = QStringLiteral("1");
            d.Nu_RecDecRetificada = Recibo(QStringLiteral("1234567890"));
        }
        Marca_Opcoes_Abertas(d);
        return d;
    }

    // A fresh copy of the program, as a new user installs it, imports the file.
    void Importa_Em_Programa_Novo(const QString &arquivo)
    {
        programa.reset();
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Teste::Prepara_Programa();
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        Remove_Leitores();
        ScriptedResponder caixas;
        LerDisquete(arquivo);
    }

    // The sheet records of a file written again are those it was read from,
    // but for their check values.
    static void Compara_Registros(const QList<QByteArray> &lidas, const QList<QByteArray> &escritas)
    {
        const QStringList lidos = Registros(lidas), escritos = Registros(escritas);
        for (qsizetype i = 0; i < qMin(lidos.size(), escritos.size()); ++i)
            QCOMPARE(escritos[i], lidos[i]);
        QCOMPARE(escritos.size(), lidos.size());
    }

    // The declaration's first establishment.
    static std::optional<QSqlRecord> Primeiro_Estabelecimento(int declaracao)
    {
        QSqlQuery q(Banco::db());
        if (!Banco::Executa(QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? "
                                           "ORDER BY In_Seq_Estabelecimento LIMIT 1"),
                            {declaracao}, &q)
            || !q.next())
            return std::nullopt;
        return q.record();
    }

    // The ledger of sheet 20 of the declaration's first establishment, typed
    // month by month into the list as the user types it: "month movement
    // previous-balance debits credits" a month.
    static QString Digita_Razao(int declaracao, const QStringList &meses)
    {
        const std::optional<QSqlRecord> primeiro = Primeiro_Estabelecimento(declaracao);
        if (!primeiro)
            return QStringLiteral("no establishment");
        User_Types_Public::Carrega_Estabelecimento_Corrente(*primeiro);
        const int estabelecimento = User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento;
        if (!Banco::Executa(QStringLiteral("DELETE FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = ?"),
                            {estabelecimento}))
            return QStringLiteral("the ledger was not cleared");
        QList<Registro> linhas;
        for (const QString &mes : meses) {
            const QStringList v = mes.split(u' ');
            linhas << Registro{{"In_Mes", v[0]}, {"In_Movimento", v[1]}, {"Linha_01", v[2]}, {"Linha_02", v[3]},
                               {"Linha_03", v[4]}};
        }
        const QString falha = Declaracao_Formularios::Inclui_Linhas(QStringLiteral("20"), IPI_Rotinas::Descricao_Apuracao,
                                                                    linhas);
        User_Types_Public::Limpa_Estabelecimento_Corrente();
        return falha;
    }

    // Statements on the declaration (":d" its key, ":e" its first establishment's).
    static bool Executa_Comandos(int declaracao, const QStringList &comandos)
    {
        const std::optional<QSqlRecord> primeiro = Primeiro_Estabelecimento(declaracao);
        if (!primeiro)
            return false;
        const QVariant estabelecimento = primeiro->value(QStringLiteral("In_Seq_Estabelecimento"));
        for (const QString &comando : comandos) {
            QSqlQuery c(Banco::db());
            if (!c.prepare(comando))
                return false;
            if (comando.contains(QLatin1String(":d")))
                c.bindValue(QStringLiteral(":d"), declaracao);
            if (comando.contains(QLatin1String(":e")))
                c.bindValue(QStringLiteral(":e"), estabelecimento);
            if (!c.exec()) {
                qWarning("%s: %s", qPrintable(comando), qPrintable(c.lastError().text()));
                return false;
            }
        }
        return true;
    }

    // The open declaration verified: its issues, kind, code, sheet, line,
    // column, establishment and sequence each.
    static QStringList Verifica(int declaracao)
    {
        Banco::Carrega_Declaracao_Por_Id(declaracao);
        Tree_View::Monta_Arvore_Fichas();
        Janela_Progresso_Teste janela;
        F_VerificarPendencia::Verifica_Pendencias(janela);
        QStringList r;
        QSqlQuery q(Banco::db());
        if (Banco::Executa(QStringLiteral("SELECT In_Mensagem, Nu_Mensagem, Co_Ficha, Co_Linha, Co_Coluna, "
                                          "CO_ESTABELECIMENTO, CO_SEQUENCIA FROM ERRO_PENDENCIA "
                                          "WHERE In_Declaracao = ? AND In_Modulo = 1"),
                           {declaracao}, &q))
            while (q.next()) {
                QStringList campos;
                for (int i = 0; i < 7; ++i)
                    campos << q.value(i).toString().trimmed();
                r << campos.join(u' ');
            }
        r.sort();
        return r;
    }

    // What a write and a read change, each for its reason:
    // - texts written under the writer's character rule come back
    //   without accents and in capitals (the file holds only those);
    // - the import marks the row it made, and the journal columns are
    //   the import's own;
    // - the records of sheets 61A and 61B leave out the partner's share
    //   and representative, which the list fills with its defaults for
    //   those rows and the import leaves empty;
    // - a text left empty is written as blanks whether it was stored
    //   empty or Null, and read back empty.
    static QString Ajusta(const QString &coluna, const QString &valor, const QSqlRecord &linha)
    {
        static const QStringList dobradas{"No_Nome_Empresarial", "No_Logradouro", "No_Complemento", "No_Bairro",
                                          "No_Email", "No_Representante", "No_Email_Representante", "No_Responsavel",
                                          "No_Natureza_Ato", "No_Fonte_Pagadora", "No_Descricao", "No_Empresarial", "No_Empresa",
                                          "NO_MERCADORIA_INSUMO",
                                          "Linha_17"};
        static const QStringList doImportador{"In_Importacao", "In_Operacao", "In_Decla_Excluida"};
        static const QStringList foraDe61{"Va_Percentual_Total", "Va_Percentual_Votante", "Nu_CPF_Representante",
                                          "In_Qualificacao_Repre"};
        if (doImportador.contains(coluna))
            return QString();
        if (foraDe61.contains(coluna) && linha.value(QStringLiteral("In_Ficha")).toString().startsWith(u"61"))
            return QString();
        if (valor == u"<null>")
            return QString(u""_qs);
        QString v = valor;
        if (dobradas.contains(coluna))
            F_GravarDeclaracao::TestaCaracterValido(v, 1);
        return v;
    }

    // The rows of every declaration table of a declaration, by table, each
    // value as the comparison wants it.
    static QMap<QString, QStringList> Tabelas(int declaracao)
    {
        QMap<QString, QStringList> r;
        for (const QString &tabela : Banco::Lista_Tabelas_Declaracao())
            r.insert(tabela, Importacao_Teste::Linhas_Tabela(tabela, declaracao, Ajusta));
        return r;
    }

    // The tables the cases change, by the sheets they fill: the
    // declaration (02), the establishments and their ledgers (19, 20) and
    // the consortia with their participants (64, 65). The fixture fills the
    // others unlike the forms (numbers in the order rows were added, rows a
    // normal declaration never writes), and the other round trip compares
    // them as the forms store them.
    static QMap<QString, QStringList> Tabelas_Dos_Casos(int declaracao)
    {
        QMap<QString, QStringList> r;
        for (const char *tabela : {"DECLARACAO", "IPI_ESTABELECIMENTOS", "IPI_APURACAO_SALDO",
                                   "PJ_PARTICIPACOES_CONSORCIOS", "PJ_PARTICIPANTES_CONSORCIO"})
            r.insert(QLatin1String(tabela), Importacao_Teste::Linhas_Tabela(QLatin1String(tabela), declaracao, Ajusta));
        return r;
    }

    // Every declaration table holds what it held, column by column. The
    // pendencies and fiscal-parameter flags are the verification's, which
    // the file carries in records the import passes over.
    static void Compara_Tabelas(const QMap<QString, QStringList> &antes, const QMap<QString, QStringList> &depois)
    {
        const QStringList daVerificacao{"ERRO_PENDENCIA", "PARAMETROS_FISCAIS"};
        for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
            if (daVerificacao.contains(it.key()))
                continue;
            const QStringList &esperadas = it.value(), lidas = depois.value(it.key());
            for (qsizetype i = 0; i < qMin(esperadas.size(), lidas.size()); ++i)
                QVERIFY2(lidas[i] == esperadas[i], qPrintable(QStringLiteral("%1:\n  written %2\n  read    %3")
                                                                 .arg(it.key(), esperadas[i], lidas[i])));
            QVERIFY2(lidas.size() == esperadas.size(),
                     qPrintable(QStringLiteral("%1: %2 rows written, %3 read:\n  %4")
                                    .arg(it.key())
                                    .arg(esperadas.size())
                                    .arg(lidas.size())
                                    .arg((lidas.size() > esperadas.size() ? lidas : esperadas).mid(0, 5).join(u"\n  "))));
        }
    }

    // Sheet 20 of the first establishment as typed: creditor balances
    // carried from January to March, debtor ones after.
    static QStringList Razao()
    {
        QStringList razao{"01 1 0 1000 11000", "02 1 10000 5000 1000", "03 1 6000 8000 0", "04 1 0 100 50"};
        for (int mes = 5; mes <= 12; ++mes)
            razao << QStringLiteral("%1 1 0 100 0").arg(mes, 2, 10, QLatin1Char('0'));
        return razao;
    }

    // Two rows a list, two establishments, operations, parties, companies
    // and consortia, three participants each; the ledger typed, then the
    // statements run on it. Its key, 0 when it could not be made.
    static void Cria_Origem(const QStringList &razao, const QStringList &comandos, int &origem)
    {
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        origem = Declaracao_Valida::Cria(Declaracao_Maxima_Bm::Dimensoes{2, 2, 2, 2, 2, 3});
        QVERIFY(origem != 0);
        const QString digitada = Digita_Razao(origem, razao);
        QVERIFY2(digitada.isEmpty(), qPrintable(digitada));
        QVERIFY(Executa_Comandos(origem, comandos));
        // What the lists' forms store and the fixture leaves out: the
        // consortia's order numbers and the companies' profit before tax.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET N = (SELECT count(*) FROM "
                                              "PJ_PARTICIPACOES_CONSORCIOS p WHERE p.In_Declaracao = ? AND "
                                              "p.rowid <= PJ_PARTICIPACOES_CONSORCIOS.rowid) WHERE In_Declaracao = ?"),
                               {origem, origem}));
        QVERIFY(Atualiza_Lucro_Liquido_Exterior(origem));
    }

    // The file imported into a fresh copy of the program, verified and
    // written again: the import's pendencies those given, the same issues
    // of the verification as the declaration written (`verificada`), the
    // same data records as `escritas`, and the same rows of the tables the
    // cases change as `antes`.
    void Confere_Volta(const QString &arquivo, const QList<QByteArray> &escritas, const QStringList &verificada,
                       const QMap<QString, QStringList> &antes, const QStringList &avisos)
    {
        Importa_Em_Programa_Novo(arquivo);
        if (QTest::currentTestFailed())
            return;
        QStringList pendencias;
        for (const tpPendencia &p : Tabela_Pendencias)
            pendencias << p.In_Mensagem + u' ' + p.No_Mensagem.left(6) + u'@' + p.No_Descricao;
        QCOMPARE(pendencias.join(u'|'), avisos.join(u'|'));
        const int nova = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(nova != 0);

        const QStringList reverificada = Verifica(nova);
        QStringList so_antes, so_depois;
        for (const QString &v : verificada)
            if (!reverificada.contains(v))
                so_antes << v;
        for (const QString &v : reverificada)
            if (!verificada.contains(v))
                so_depois << v;
        QVERIFY2(so_antes.isEmpty() && so_depois.isEmpty(),
                 qPrintable(QStringLiteral("before only:\n  %1\nafter only:\n  %2")
                                .arg(so_antes.join(QStringLiteral("\n  ")), so_depois.join(QStringLiteral("\n  ")))));
        QCOMPARE(reverificada, verificada);
        ScriptedResponder reescrita;
        const QList<QByteArray> novas = Escreve_Arquivo();
        QVERIFY2(!novas.isEmpty(), qPrintable(reescrita.textos().join(u'\n')));
        Compara_Registros(escritas, novas);
        Compara_Tabelas(antes, Tabelas_Dos_Casos(nova));
    }

private slots:
    void declaracao_preenchida_pelos_formularios_data()
    {
        QTest::addColumn<QString>("tipo");
        for (const char *t : {"real anual com atividade rural", "real trimestral com Refis",
                              "forma 9 com trimestres presumidos", "arbitrado", "isenta", "situacao especial",
                              "retificadora"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }

    // A declaration filled as the forms store what the user picks and types,
    // written for delivery to a folder of the user's, and imported into a
    // fresh copy of the program: no pendency, and every declaration table
    // holds what it held, column by column, but for what the file cannot
    // carry (Ajusta).
    void declaracao_preenchida_pelos_formularios()
    {
        QFETCH(QString, tipo);
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Teste::Prepara_Programa();
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        ScriptedResponder criacao;
        QString falha;
        const int origem = Declaracao_Formularios::Cria(Tipo_Declaracao(tipo), falha);
        QVERIFY2(origem != 0, qPrintable(falha + u'\n' + criacao.textos().join(u'\n')));
        QVERIFY(Declaracao_Formularios::Preenche_Cadastro(origem));
        QVERIFY(Declaracao_Formularios::Preenche_Textos(origem));
        const QString listas = Declaracao_Formularios::Preenche_Listas();
        QVERIFY2(listas.isEmpty(), qPrintable(listas + u'\n' + criacao.textos().join(u'\n')));
        const QString dependentes = Declaracao_Formularios::Preenche_Dependentes();
        QVERIFY2(dependentes.isEmpty(), qPrintable(dependentes + u'\n' + criacao.textos().join(u'\n')));
        // Recalculated whole, as the import's commit recalculates what it
        // loaded: the carried values (TRANSPORTE) are stored alike.
        VarPublica::Recalculo_Pendente = -1;
        Calculo_Generico::Recalcula_Todas_Fichas(0);
        Banco::Carrega_Declaracao_Por_Id(origem);
        Tree_View::Monta_Arvore_Fichas();

        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Importacao_Teste::Escreve_Arquivo();
        QVERIFY2(!linhas.isEmpty(), qPrintable(escrita.textos().join(u'\n')));
        // The street type the list stored, "R", is written padded to its field.
        const int r02 = Linha_De(linhas, "R02 ");
        QVERIFY(r02 >= 0);
        QCOMPARE(linhas[r02].mid(185, 2), QByteArray("R "));
        QTemporaryDir usuario;
        QVERIFY(QDir(usuario.path()).mkpath(QStringLiteral("Minhas declarações")));
        const QString arquivo = usuario.path() + QStringLiteral("/Minhas declarações/declaração de teste.dec");
        QVERIFY(Importacao_Teste::Grava(arquivo, linhas));
        const QMap<QString, QStringList> antes = Tabelas(origem);

        Importa_Em_Programa_Novo(arquivo);
        if (QTest::currentTestFailed())
            return;
        if (!Tabela_Pendencias.isEmpty()) {
            // The record of the first pendency, as written.
            const int n = Tabela_Pendencias.first().CO_SEQUENCIA.toInt();
            QFAIL(qPrintable(Pendencias().join(u'\n') + u'\n'
                             + QString::fromLatin1(n >= 1 && n <= linhas.size() ? linhas[n - 1] : QByteArray())));
        }
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO WHERE In_Operacao = 0")));
        QVERIFY(q.next());
        const int nova = q.value(0).toInt();
        QVERIFY(!q.next());

        Compara_Tabelas(antes, Tabelas(nova));
    }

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

    // The participants of each consortium listed with the declarant's own
    // row, numbered 0001, last: nothing is wrong with the file but the
    // order it lists them in, which the first row kept, another company's,
    // is warned of, whatever its number. Every row comes back with its
    // number, the declarant's with the leader's mark, and the file written
    // again is the one written first.
    void participantes_fora_de_ordem()
    {
        int origem = 0;
        Cria_Origem(Razao(), {}, origem);
        if (QTest::currentTestFailed())
            return;
        const QStringList verificada = Verifica(origem);
        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Escreve_Arquivo();
        QVERIFY2(!linhas.isEmpty(), qPrintable(escrita.textos().join(u'\n')));
        QList<QByteArray> fora_de_ordem = linhas;
        int movidas = 0;
        for (int i = 0; i < fora_de_ordem.size(); ++i) {
            if (!fora_de_ordem[i].startsWith("R65 0001"))
                continue;
            int ultima = i;
            while (ultima + 1 < fora_de_ordem.size() && fora_de_ordem[ultima + 1].startsWith("R65 "))
                ++ultima;
            QVERIFY(ultima > i);
            fora_de_ordem.move(i, ultima);
            ++movidas;
            i = ultima;
        }
        QCOMPARE(movidas, 2);
        QTemporaryDir usuario;
        const QString arquivo = usuario.path() + QStringLiteral("/fora de ordem.dec");
        QVERIFY(Grava(arquivo, fora_de_ordem));
        Confere_Volta(arquivo, linhas, verificada, Tabelas_Dos_Casos(origem),
                      QStringList(movidas, QStringLiteral("4 901355@")));
    }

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
        Compara_Registros(linhas, novas);
    }
};

QTEST_GUILESS_MAIN(tst_ImportarDeclaracao_Ida_Volta)
#include "tst_ImportarDeclaracao_Ida_Volta.moc"
