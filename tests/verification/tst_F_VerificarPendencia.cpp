#include "Contador_Consultas.h"
#include "Janela_Progresso_Teste.h"
#include "Retrato_Tabelas.h"
#include "TestSupport.h"
#include "../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"
#include "shell/Tree_View.h"
#include "verification/F_VerificarPendencia.h"
#include "verification/LimLegal.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace F_VerificarPendencia;

namespace {

const QString Zeros = QString(228, u'0');

QStringList Passos_Sem_Respostas()
{
    return {"Verifica_Valores_Gravados", "Executa_Calculos_Transportes", "Verifica_Ficha_01", "Verifica_Ficha_02",
            "Verifica_Ficha_03", "Verifica_Limites_Legais", "Verifica_Ficha_28", "Verifica_Fichas_30_32(30)",
            "Verifica_Fichas_30_32(32)", "Verifica_Fichas_31_33(31)", "Verifica_Fichas_31_33(33)", "Verifica_Ficha_34",
            "Verifica_Ficha_54", "Verifica_Ficha_57", "Verifica_Ficha_60", "Verifica_Ficha_61", "Verifica_Ficha_66"};
}

QVariant Valor_Sql(const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(Banco::db());
    return Banco::Executa(sql, valores, &q) && q.next() ? q.value(0) : QVariant();
}

}

class tst_F_VerificarPendencia : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

    std::unique_ptr<ScriptedResponder> caixas;
    int chave = 0;
    // What a step of the run does besides its own checks, by the step's name.
    QHash<QString, std::function<void()>> acoes;
    QStringList passos;

    // A declaration of the usual shape with the answers given, loaded as the
    // open one with its tree and rows, as the main window leaves it.
    void Abre_Declaracao(const QStringList &respostas = {})
    {
        chave = Declaracao_Teste::Insere(QStringList{"In_PJ_Sujeita_Aliquota_CSLL_15=2"} + respostas);
        QVERIFY(chave > 0);
        QVERIFY(Declaracao_Teste::Completa_Cadastro(chave));
        if (respostas.contains(u"In_IPI")) {
            const int estabelecimento = Declaracao_Teste::Insere_Estabelecimento(chave, QStringLiteral("000101"));
            QVERIFY(Banco::Insere_Creditos_Debitos_IPI(estabelecimento));
        }
        if (respostas.contains(u"In_Lucro_Exterior")) {
            // A company abroad that its sheet's checks accept: an empty sheet 34 is an issue.
            const int empresa = Declaracao_Teste::Ultima_Chave(
                QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa, In_Tipo_Empresa, Co_Pais, "
                               "No_Pais, Va_Participacao, Va_Lucro_Liquido_Per_Base) "
                               "VALUES (?, 'Horizonte Holdings SA', '3', '249', 'ESTADOS UNIDOS', 10, 100)"),
                {chave});
            QVERIFY(empresa > 0 && Banco::Insere_Resultado_Lucro_Exterior(empresa));
        }
        Banco::Carrega_Declaracao_Por_Id(chave);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
        QVERIFY(Declaracao_Teste::Da_Resultado_Fichas_06_07(chave));
        QVERIFY(Declaracao_Teste::Completa_Fichas_Anuais(chave));
        QVERIFY(Declaracao_Teste::Completa_Socios(chave));
    }

    int Verifica(Janela_Progresso &janela)
    {
        const int resultado = Verifica_Pendencias(janela);
        [&] { QCOMPARE(TransactionScope::depth(Banco::db()), 0); }();
        return resultado;
    }

    int Verifica()
    {
        Janela_Progresso_Teste janela;
        return Verifica(janela);
    }

    // Every amount of the declaration's line sheets set to 1, so that their
    // totals no longer agree: the recalculation has something to save.
    void Desacerta_Fichas() { Preenche_Linhas_Fichas(chave, QStringLiteral("1")); }

    static void Insere_Mensagem(const QString &codigo, const QString &tipo, int parametro)
    {
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO CB_MENSAGENS VALUES (?, 'Teste.', ?, 0, ?)"),
                               {codigo, tipo, parametro}));
    }

    // The declaration's issues as the run left them, in row order, every
    // value but the row id.
    static QStringList Pendencias_Da_Declaracao(int declaracao)
    {
        QSqlQuery q(Banco::db());
        q.prepare(QStringLiteral("SELECT * FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 1 "
                                 "ORDER BY rowid"));
        q.addBindValue(declaracao);
        if (!q.exec())
            return {q.lastError().text()};
        QStringList linhas;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            linhas << campos.join(u'|');
        }
        return linhas;
    }

    // What the open declaration's run leaves when it finds none of its
    // earlier issues.
    QStringList Como_Primeira_Verificacao()
    {
        const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 1"),
                       {declaracao});
        if (Verifica() < 0)
            return {QStringLiteral("the run failed")};
        return Pendencias_Da_Declaracao(declaracao);
    }

    // A run with issues of every kind: the recalculation's and the checks' on
    // sheets of ones, and a few of the step's own, one of them numbered.
    void Prepara_Pendencias()
    {
        Desacerta_Fichas();
        acoes["Verifica_Ficha_28"] = [] {
            for (int i = 1; i <= 4; ++i)
                Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("28"), QStringLiteral("Item %1").arg(i), i);
            Registra_Pendencia(QStringLiteral("880004"), QStringLiteral("28"));
        };
    }

    // The row of the declaration's issues at a position, in row order.
    static QString Linha_Pendencia(int declaracao, int posicao)
    {
        return QStringLiteral("(SELECT rowid FROM ERRO_PENDENCIA WHERE In_Declaracao = %1 AND In_Modulo = 1 "
                              "ORDER BY rowid LIMIT 1 OFFSET %2)")
            .arg(declaracao)
            .arg(posicao);
    }

    void Insere_Pendencia_Antiga(int modulo, const QString &codigo)
    {
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO ERRO_PENDENCIA (In_Declaracao, Nu_Mensagem, In_Mensagem, "
                                              "In_Modulo) VALUES (?, ?, '2', ?)"),
                               {chave, codigo, modulo}));
    }

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        caixas = std::make_unique<ScriptedResponder>();
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        Geral::Carrega_Dicionario_Fichas();
        Banco::Carrega_Tabelas_Fichas();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        Insere_Mensagem(QStringLiteral("880002"), QStringLiteral("2"), 0);
        Insere_Mensagem(QStringLiteral("880004"), QStringLiteral("4"), 5);
        Insere_Mensagem(QStringLiteral("880001"), QStringLiteral("1"), 9);
        Insere_Mensagem(QStringLiteral("880666"), QStringLiteral("2"), 0);
        passos.clear();
        acoes.clear();
        Passo_Iniciado = [this](const QString &passo) {
            passos << passo;
            if (const auto acao = acoes.value(passo))
                acao();
        };
    }

    void cleanup()
    {
        Passo_Iniciado = nullptr;
        caixas.reset();
        programa.reset();
    }

    void a_key_that_is_not_stored_changes_nothing()
    {
        Abre_Declaracao();
        QCOMPARE(Verifica(), 0);
        Insere_Pendencia_Antiga(1, QStringLiteral("880002"));
        const QStringList antes = Retrato_Tabelas();
        User_Types_Public::Declaracao_Corrente.In_Declaracao = chave + 1;
        Insere_Pendencia_Antiga(1, QStringLiteral("880002"));   // of the key that is not stored
        const QStringList comOrfa = Retrato_Tabelas();
        QCOMPARE(Verifica(), Declaracao_Inexistente);
        QCOMPARE(Retrato_Tabelas(), comOrfa);
        QVERIFY(antes.size() < comOrfa.size());
        QCOMPARE(VarPublica::Qtd_Erros, 0);
        QCOMPARE(VarPublica::Qtd_Avisos, 0);
        QVERIFY(caixas->pedidos.isEmpty());
    }

    void a_declaration_without_issues_stores_zero_flags()
    {
        Abre_Declaracao();
        QCOMPARE(Verifica(), 0);
        QCOMPARE(VarPublica::Qtd_Erros, 0);
        QCOMPARE(VarPublica::Qtd_Avisos, 0);
        QCOMPARE(Valor_Sql("SELECT ParametroFiscal FROM PARAMETROS_FISCAIS WHERE In_Declaracao = ?", {chave}).toString(),
                 Zeros);
        QCOMPARE(Valor_Sql("SELECT ParametroValor FROM PARAMETROS_FISCAIS WHERE In_Declaracao = ?", {chave}).toString(),
                 Zeros);
        QCOMPARE(passos, Passos_Sem_Respostas());
        QVERIFY2(caixas->pedidos.isEmpty(), qPrintable(caixas->textos().join(u'\n')));
    }

    void the_answers_guard_the_record_list_steps()
    {
        Abre_Declaracao({"In_Royalties_Pagos", "In_Doacoes_Eleitorais", "In_Participacoes_Consorcios", "In_IPI"});
        QVERIFY(Verifica() >= 0);
        QStringList esperados = Passos_Sem_Respostas();
        esperados.insert(esperados.indexOf("Verifica_Ficha_54"), "Verifica_Fichas_42_44(44)");
        esperados.insert(esperados.indexOf("Verifica_Ficha_60"), "Verifica_Ficha_58");
        esperados.insert(esperados.indexOf("Verifica_Ficha_66"), "Verifica_Fichas_64_65");
        esperados << "Verifica_Fichas_IPI";
        QCOMPARE(passos, esperados);
    }

    void issues_are_counted_listed_and_replaced_by_the_next_run()
    {
        Abre_Declaracao();
        Insere_Pendencia_Antiga(1, QStringLiteral("880002"));
        Insere_Pendencia_Antiga(3, QStringLiteral("880004"));
        acoes["Verifica_Ficha_28"] = [] {
            Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("28"));
            Registra_Pendencia(QStringLiteral("880004"), QStringLiteral("28"));
            Registra_Pendencia(QStringLiteral("880001"), QStringLiteral("28"));
        };
        for (int run = 1; run <= 2; ++run) {
            QCOMPARE(Verifica(), 2);
            QCOMPARE(VarPublica::Qtd_Erros, 1);
            QCOMPARE(VarPublica::Qtd_Avisos, 1);
            QCOMPARE(Valor_Sql("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 1", {chave})
                         .toInt(),
                     3);
            QCOMPARE(Valor_Sql("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 3", {chave})
                         .toInt(),
                     1);
        }
        // The list query, as the list window runs it: errors and warnings only.
        QSqlQuery lista(Banco::db());
        QVERIFY(Banco::Executa(VarPublica::SQL_Relacao_Pendencias, VarPublica::Valores_Relacao_Pendencias, &lista));
        QStringList codigos;
        while (lista.next())
            codigos << lista.record().value("Nu_Mensagem").toString();
        QCOMPARE(codigos.size(), 2);
        QVERIFY(codigos.contains("880002") && codigos.contains("880004"));
        // The flags of the unlisted kind-1 issue and of the warning are stored.
        const QString fiscal =
            Valor_Sql("SELECT ParametroFiscal FROM PARAMETROS_FISCAIS WHERE In_Declaracao = ?", {chave}).toString();
        QCOMPARE(fiscal.size(), 228);
        QCOMPARE(fiscal.count(u'1'), 2);
        QCOMPARE(fiscal[4], u'1');
        QCOMPARE(fiscal[8], u'1');
    }

    void the_bar_and_the_caption_follow_the_steps_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QStringList>("legendas");
        QTest::newRow("delivery dialog")
            << "frmConfirmaGerar"
            << QStringList{"FraPendencias: Executando cálculos e transportes",
                           "FraPendencias: Verificando pendências da declaração"};
        QTest::newRow("progress window")
            << "frmEscala" << QStringList{"FraAvisos: Verificando pendências da declaração"};
    }

    void the_bar_and_the_caption_follow_the_steps()
    {
        QFETCH(QString, janela);
        QFETCH(QStringList, legendas);
        Abre_Declaracao();
        Janela_Progresso_Teste progresso(janela);
        QCOMPARE(Verifica(progresso), 0);
        QCOMPARE(progresso.legendas, legendas);
        QVERIFY(progresso.cessoes >= 1);
        // 0, the recalculation's own values, then the run's, the cross-sheet
        // checks' among them (normal situation).
        const QList<int> fim{0,  5,  55, 10, 15, 20, 25, 30, 35, 45, 50, 55, 60,
                             65, 70, 75, 80, 85, 90, 95, 100, 80, 85, 90, 95, 100};
        const QList<int> &v = progresso.valores;
        QVERIFY2(v.size() > fim.size() + 1, qPrintable(QString::number(v.size())));
        QCOMPARE(v.first(), 0);
        QCOMPARE(v.mid(v.size() - fim.size()), fim);
        for (int valor : v.mid(1, v.size() - fim.size() - 1))
            QVERIFY(valor >= 0 && valor <= 100);
    }

    // A line of sheet 27 stored beyond what an amount holds (1e15, a damaged
    // file) in every row: the run goes on and names each row's value once,
    // with no box; the recalculation leaves the sheet as stored.
    void a_stored_amount_beyond_an_amount_is_told_once()
    {
        Abre_Declaracao({"In_FinorFinamFunres"});
        QVERIFY(Valor_Sql("SELECT count(*) FROM PJ_APLICACOES_INCENTIVOS_FISCAIS WHERE In_Declaracao = ?", {chave}).toInt() > 0);
        QVERIFY(Banco::Executa("UPDATE PJ_APLICACOES_INCENTIVOS_FISCAIS SET Linha_02 = 1e15 WHERE In_Declaracao = ?", {chave}));
        QVERIFY(Verifica() >= 0);
        QCOMPARE(caixas->textos(), QStringList());
        const int nomeadas = Valor_Sql("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Declaracao = ? "
                                       "AND Co_Ficha = '27' AND Nu_Mensagem = '001455' AND Co_Linha = 2",
                                       {chave}).toInt();
        const int linhas =
            Valor_Sql("SELECT count(*) FROM PJ_APLICACOES_INCENTIVOS_FISCAIS WHERE In_Declaracao = ?", {chave}).toInt();
        QVERIFY(linhas > 0);
        QCOMPARE(nomeadas, linhas);
        QCOMPARE(Valor_Sql("SELECT count(*) FROM PJ_APLICACOES_INCENTIVOS_FISCAIS WHERE In_Declaracao = ? "
                           "AND Linha_02 <> 1e15", {chave}).toInt(), 0);
    }

    // Each failure undoes the whole run (the sheets the recalculation saved
    // before it included), is told once, and gives -2.
    void a_failure_keeps_the_declaration_as_it_was_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QString>("desfaz");
        QTest::addColumn<QString>("passo");
        const QString semGatilho = QStringLiteral("DROP TRIGGER falha");
        QTest::newRow("recording an issue")
            << QStringList{} << "CREATE TRIGGER falha BEFORE INSERT ON ERRO_PENDENCIA WHEN new.Nu_Mensagem = '880666' "
                                "BEGIN SELECT RAISE(ABORT, 'forçada'); END"
            << semGatilho << "Verifica_Ficha_28";
        QTest::newRow("storing the flags")
            << QStringList{} << "CREATE TRIGGER falha BEFORE INSERT ON PARAMETROS_FISCAIS "
                                "BEGIN SELECT RAISE(ABORT, 'forçada'); END"
            << semGatilho << "";
        QTest::newRow("saving a sheet in the recalculation")
            << QStringList{} << "CREATE TRIGGER falha BEFORE INSERT ON PJ_LUCRO_REAL "
                                "BEGIN SELECT RAISE(ABORT, 'forçada'); END"
            << semGatilho << "";
        // Sheet 35 comes after the IRPJ sheets: those are saved when it stops.
        QTest::newRow("recalculation stopped after some sheets")
            << QStringList{"In_Lucro_Exterior"} << "ALTER TABLE LE_LUCROS_EXTERIOR RENAME TO LE_LUCROS_EXTERIOR_FORA"
            << "ALTER TABLE LE_LUCROS_EXTERIOR_FORA RENAME TO LE_LUCROS_EXTERIOR" << "";
    }

    void a_failure_keeps_the_declaration_as_it_was()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QString, falha);
        QFETCH(QString, desfaz);
        QFETCH(QString, passo);
        Abre_Declaracao(respostas);
        acoes["Verifica_Ficha_28"] = [] {
            Registra_Pendencia(QStringLiteral("880004"), QStringLiteral("28"));
            LimLegal::Marca_Parametro_Valor(3);
        };
        QCOMPARE(Verifica(), 1);
        Insere_Pendencia_Antiga(3, QStringLiteral("880002"));
        Desacerta_Fichas();
        const QStringList antes = Retrato_Tabelas();
        QVERIFY(Banco::Executa(falha));
        acoes["Verifica_Ficha_28"] = [&] {
            Registra_Pendencia(QStringLiteral("880002"), QStringLiteral("28"));
            if (passo == u"Verifica_Ficha_28")
                Registra_Pendencia(QStringLiteral("880666"), QStringLiteral("28"));
        };
        caixas->pedidos.clear();
        QCOMPARE(Verifica(), Falha_Verificacao);
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY(Banco::Executa(desfaz));
        QCOMPARE(Retrato_Tabelas(), antes);
        QCOMPARE(VarPublica::Qtd_Erros, 0);
        QVERIFY(VarPublica::SQL_Relacao_Pendencias.isEmpty());
    }

    // A run keeps the rows it leaves in memory for the declaration's next
    // run: whatever else changed them in between, the next run ends as if it
    // found no earlier issue.
    void a_run_ends_as_a_first_one_whatever_changed_the_issues_since_the_last_data()
    {
        QTest::addColumn<QString>("entre");
        QTest::newRow("nothing") << "";
        QTest::newRow("a row changed by the program") << "alterada";
        QTest::newRow("a row deleted by the program") << "excluida";
        QTest::newRow("every row deleted at once") << "todas";
        QTest::newRow("another connection's change") << "outra";
        QTest::newRow("the database closed and reopened") << "reaberto";
        QTest::newRow("the database closed, changed by another and reopened") << "reaberto alterado";
        QTest::newRow("a sheet's amounts changed: other issues") << "ficha";
        QTest::newRow("an issue more first: every row shifted") << "deslocada";
    }

    void a_run_ends_as_a_first_one_whatever_changed_the_issues_since_the_last()
    {
        QFETCH(QString, entre);
        // A real path with a space in it.
        programa.reset();
        programa =
            std::make_unique<ProgramaTemporario>(QDir::tempPath() + QStringLiteral("/verificação repetida-XXXXXX"));
        QVERIFY(programa->abre());
        Abre_Declaracao();
        Prepara_Pendencias();
        QVERIFY(Verifica() >= 0);
        QVERIFY(Verifica() >= 0);
        const int linhas = Pendencias_Da_Declaracao(chave).size();
        QVERIFY2(linhas > 20, qPrintable(QString::number(linhas)));
        const QString linha = Linha_Pendencia(chave, 7);
        const auto altera = [&](const QSqlDatabase &db) {
            QSqlQuery q(db);
            QVERIFY2(q.exec(QStringLiteral("UPDATE ERRO_PENDENCIA SET No_Pasta = 'Outra' WHERE rowid = ") + linha),
                     qPrintable(q.lastError().text()));
        };
        if (entre == u"alterada") {
            altera(Banco::db());
        } else if (entre == u"excluida") {
            QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE rowid = ") + linha));
        } else if (entre == u"todas") {
            QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA")));
        } else if (entre == u"outra") {
            ArquivoBanco outra(programa->banco());
            altera(outra.db());
        } else if (entre.startsWith(u"reaberto")) {
            Banco::Fecha_Banco_Dados();
            if (entre.endsWith(u"alterado")) {
                ArquivoBanco outra(programa->banco());
                altera(outra.db());
            }
            QVERIFY(Banco::Conecta(programa->banco()));
        } else if (entre == u"ficha") {
            Preenche_Linhas_Fichas(chave, QStringLiteral("2"));
        } else if (entre == u"deslocada") {
            acoes["Verifica_Ficha_02"] = [] { Registra_Pendencia(QStringLiteral("880004"), QStringLiteral("02")); };
        }
        QVERIFY(Verifica() >= 0);
        const QStringList obtidas = Pendencias_Da_Declaracao(chave);
        QCOMPARE(obtidas, Como_Primeira_Verificacao());
    }

    // A run that fails is undone whole, its rows with it: the next run does
    // not take them for what the failed one left.
    void a_failed_run_leaves_nothing_for_the_next_to_trust()
    {
        Abre_Declaracao();
        Prepara_Pendencias();
        QVERIFY(Verifica() >= 0);
        QVERIFY(Verifica() >= 0);
        // The same issues with another text: every row of the step rewritten.
        acoes["Verifica_Ficha_28"] = [] {
            for (int i = 1; i <= 4; ++i)
                Registra_Pendencia(QStringLiteral("880666"), QStringLiteral("28"), QStringLiteral("Item %1").arg(i), i);
        };
        QVERIFY(Banco::Executa(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON PARAMETROS_FISCAIS "
                                              "BEGIN SELECT RAISE(ABORT, 'forçada'); END")));
        QCOMPARE(Verifica(), Falha_Verificacao);
        QVERIFY(Banco::Executa(QStringLiteral("DROP TRIGGER falha")));
        QVERIFY(Verifica() >= 0);
        const QStringList obtidas = Pendencias_Da_Declaracao(chave);
        QCOMPARE(obtidas, Como_Primeira_Verificacao());
    }

    // Two declarations verified by turns, each run ending as a first one;
    // then one of them replaced as a restored copy or an import replaces it
    // (deleted with its issues, the new one under a new key).
    void declarations_verified_by_turns_end_as_first_runs()
    {
        Abre_Declaracao();
        Prepara_Pendencias();
        const int primeira = chave;
        Abre_Declaracao();
        Preenche_Linhas_Fichas(chave, QStringLiteral("3"));
        const int segunda = chave;
        const auto abre = [](int declaracao) {
            Banco::Carrega_Declaracao_Por_Id(declaracao);
            Tree_View::Monta_Arvore_Fichas();
        };
        QHash<int, QStringList> deixadas;
        for (int vez = 0; vez < 3; ++vez)
            for (int declaracao : {primeira, segunda}) {
                abre(declaracao);
                QVERIFY(Verifica() >= 0);
                deixadas[declaracao] = Pendencias_Da_Declaracao(declaracao);
                if (vez == 1)
                    QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE rowid = ")
                                           + Linha_Pendencia(declaracao == primeira ? segunda : primeira, 3)));
            }
        for (int declaracao : {primeira, segunda}) {
            abre(declaracao);
            QCOMPARE(deixadas[declaracao], Como_Primeira_Verificacao());
        }
        // As the replaced declaration goes: its issues with it.
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {primeira}));
        QVERIFY(Pendencias_Da_Declaracao(primeira).isEmpty());
        Abre_Declaracao();
        Preenche_Linhas_Fichas(chave, QStringLiteral("1"));
        QVERIFY(Verifica() >= 0);
        QVERIFY(Verifica() >= 0);
        const QStringList obtidas = Pendencias_Da_Declaracao(chave);
        QCOMPARE(obtidas, Como_Primeira_Verificacao());
    }

    void a_successful_run_saves_what_a_failed_one_undoes()
    {
        Abre_Declaracao();
        Desacerta_Fichas();
        const QStringList antes = Retrato_Tabelas();
        QVERIFY(Verifica() >= 0);   // sheets of ones have issues of their own
        QVERIFY(Retrato_Tabelas() != antes);
        // Sheet 09A's line 1 is a total: saved again as computed, no longer 1.
        QVERIFY(Valor_Sql("SELECT count(*) FROM PJ_LUCRO_REAL WHERE In_Declaracao = ? AND Linha_01 <> 1", {chave}).toInt() > 0);
    }

    // An office keeps many declarations in one file: the run of one reads its
    // rows by the indexes of its own keys, and no step walks every row of a
    // table that holds the others' rows too, whatever it keeps of them.
    void no_step_walks_the_rows_of_every_declaration()
    {
        Abre_Declaracao({QStringLiteral("In_IPI"), QStringLiteral("In_Lucro_Exterior")});
        Abre_Declaracao({QStringLiteral("In_IPI"), QStringLiteral("In_Lucro_Exterior")});
        Contador_Consultas consultas;
        QVERIFY(consultas.Ativo());
        QVERIFY(Verifica() >= 0);
        QVERIFY(passos.contains(u"Verifica_Fichas_IPI") && passos.contains(u"Verifica_Ficha_34"));
        const QStringList varreduras = consultas.Varreduras(Contador_Consultas::Tabelas_Das_Declaracoes());
        QVERIFY2(varreduras.isEmpty(), qPrintable(varreduras.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(tst_F_VerificarPendencia)
#include "tst_F_VerificarPendencia.moc"
