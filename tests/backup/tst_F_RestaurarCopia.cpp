#include "Copia_Teste.h"
#include "Janela_Progresso_Teste.h"
#include "TestSupport.h"
#include "backup/F_GravarCopia.h"
#include "backup/F_RestaurarCopia.h"
#include "backup/Leiaute_Copia.h"
#include "delivery/F_GravarDeclaracao.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/Schema.h"
#include "shell/Tree_View.h"
#include "verification/F_VerificarPendencia.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

using namespace Copia_Teste;
using F_RestaurarCopia::Copia;

namespace {

const QString Nome_Copia = "11222333000181-KOVA-2011-2010-ORIGI.DBK";

// A progress window that runs a step when the bar first reaches a value.
class Janela_Com_Passo : public Janela_Progresso_Teste
{
public:
    Janela_Com_Passo(int valor, std::function<void()> passo)
        : Janela_Progresso_Teste(F_GravarCopia::Janela_Copia), valor(valor), passo(std::move(passo))
    {
    }
    void Define_Progresso(int v) override
    {
        Janela_Progresso_Teste::Define_Progresso(v);
        if (v >= valor && passo) {
            auto p = std::move(passo);
            passo = nullptr;
            p();
        }
    }
    int valor;
    std::function<void()> passo;
};

// The rows of a declaration in every table, each value as a copy can hold it
// (a Null number is 0, an empty text Null), its keys told by position: the
// declaration's as "D", an automatic number as its row's place in its table,
// a child's link as its parent's place. Two declarations with the same rows
// under other keys give the same text.
QStringList Linhas_Declaracao(int declaracao)
{
    const QList<Leiaute_Copia::Tabela> tabelas = Leiaute_Copia::Descreve_Tabelas(Banco::db());
    QMap<QString, QMap<qint64, int>> lugares;       // table -> key -> place
    QStringList saida;
    QString pai, chavePai;
    for (const Leiaute_Copia::Tabela &t : tabelas) {
        const QString ligacao = t.campos.first().nome;
        const bool filho = ligacao != u"In_Declaracao";
        if (!filho) {
            pai = t.nome;
            for (const Leiaute_Copia::Campo &c : t.campos)
                if (c.automatico)
                    chavePai = c.nome;
        }
        const QString sql = filho
            ? QString("SELECT * FROM %1 WHERE %2 IN (SELECT %3 FROM %4 WHERE In_Declaracao = ?) ORDER BY rowid")
                  .arg(t.nome, ligacao, chavePai, pai)
            : QString("SELECT * FROM %1 WHERE In_Declaracao = ? ORDER BY rowid").arg(t.nome);
        QSqlQuery q(Banco::db());
        if (!Banco::Executa(sql, {declaracao}, &q))
            return {"erro " + t.nome};
        for (int lugar = 0; q.next(); ++lugar) {
            QStringList valores;
            for (int i = 0; i < t.campos.size(); ++i) {
                const Leiaute_Copia::Campo &c = t.campos[i];
                const QVariant v = q.value(i);
                if (c.nome == u"In_Declaracao")
                    valores << "D";
                else if (c.automatico) {
                    lugares[t.nome][v.toLongLong()] = lugar;
                    valores << "#" + QString::number(lugar);
                } else if (filho && i == 0)
                    valores << "pai#" + QString::number(lugares[pai].value(v.toLongLong(), -1));
                else if (c.tipo == Leiaute_Copia::Tipo::Text)
                    valores << (v.toString().isEmpty() ? "<nulo>" : v.toString());
                else
                    valores << QString::number(v.toDouble(), 'g', 17);
            }
            saida << t.numero + " " + valores.join('|');
        }
    }
    return saida;
}

int Conta(const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(Banco::db());
    return Banco::Executa(sql, valores, &q) && q.next() ? q.value(0).toInt() : -1;
}

// The first column of every row, as texts.
QStringList Textos(const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(sql, valores, &q))
        return {"erro"};
    QStringList lidos;
    while (q.next())
        lidos << q.value(0).toString();
    return lidos;
}

}

class tst_F_RestaurarCopia : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<QTemporaryDir> origem;
    int fixture = 0;

    QString pastaCnpj() const { return origem->path() + "/11222333"; }

    // Writes the bytes as a copy in the CNPJ folder of the origin.
    QString grava(const QByteArray &texto, const QString &nome = Nome_Copia, const QString &sub = "11222333")
    {
        QDir().mkpath(origem->path() + "/" + sub);
        QFile f(origem->path() + "/" + sub + "/" + nome);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(texto);
        return f.fileName();
    }

    QList<Copia> lista() { return F_RestaurarCopia::Monta_Lista_Copias(origem->path()); }

    // The stored values of the restored declaration verified, as the open
    // declaration.
    static void verificaValores(int nova)
    {
        Banco::Carrega_Tabelas_Fichas();
        Banco::Carrega_Declaracao_Por_Id(nova);
        Tree_View::Monta_Arvore_Fichas();
        F_VerificarPendencia::Registro_Pendencias registro;
        F_VerificarPendencia::Verifica_Valores_Gravados();
    }

    // Restores every listed copy in list order.
    void recuperaTudo(Janela_Progresso *janela = nullptr)
    {
        const QList<Copia> copias = lista();
        QList<int> linhas;
        for (int i = 0; i < copias.size(); ++i)
            linhas << i;
        F_RestaurarCopia::Recupera_Copias(origem->path(), copias, linhas, janela);
    }

    // The fixture's copy, with one line (from 0) replaced or inserted, signed again.
    QByteArray altera(const QByteArray &copia, int indice, const QByteArray &linha, bool insere = false)
    {
        QList<QByteArray> linhas = Linhas(copia);
        if (insere)
            linhas.insert(indice, linha);
        else
            linhas[indice] = linha;
        return Assina(linhas.join("\r\n") + "\r\n");
    }

    QMap<QString, QStringList> despejo() const { return Despeja_Banco(programa->banco()); }

    // A line of sheet 09's table with its quarter (a Byte) made 999: the
    // slice holds it, the field cannot.
    static QByteArray Com_Trimestre_999(QByteArray linha)
    {
        int posicao = 2;
        for (const Leiaute_Copia::Campo &c : Leiaute_Copia::Campos_Tabela(Banco::db(), "PJ_LUCRO_REAL")) {
            if (c.nome == u"In_Trimestre")
                break;
            posicao += Leiaute_Copia::Largura(c);
        }
        linha.replace(posicao, 3, "999");
        return linha;
    }

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        respostas = std::make_unique<ScriptedResponder>();
        origem = std::make_unique<QTemporaryDir>();
        Prepara_Variaveis();
        User_Types_Public::Limpa_Registros_Correntes();
        User_Types_Public::Guarda_Registros_Correntes();
        fixture = Declaracao_Fixture();
        QVERIFY(fixture > 0);
    }

    void cleanup()
    {
        respostas.reset();
        origem.reset();
        programa.reset();
    }

    // The fixture backed up and restored in place of itself: every row the
    // same under new keys, each child under its parent's new key.
    void round_trip_replaces_the_stored_declaration()
    {
        const QStringList antes = Linhas_Declaracao(fixture);
        QCOMPARE(antes.size(), 23);
        grava(F_GravarCopia::Monta_Copia(fixture));
        const QList<Copia> copias = lista();
        QCOMPARE(copias.size(), 1);
        QCOMPARE(copias[0].nome, QString("PADARIA D'ÁVILA LTDA"));
        QCOMPARE(copias[0].cnpj, QString(Cnpj));
        QCOMPARE(copias[0].versao.trimmed(), QString("KOVA2011100"));

        // The old declaration is still there, at 999, when the last row goes in.
        QVERIFY(Banco::Executa("CREATE TABLE VISTO (n INTEGER)"));
        QVERIFY(Banco::Executa(QString("CREATE TRIGGER ultima AFTER INSERT ON TRANSPORTE BEGIN INSERT INTO VISTO "
                                       "SELECT count(*) FROM DECLARACAO WHERE In_Declaracao = %1 AND In_Operacao = 999; END")
                                   .arg(fixture)));
        respostas->responde(MessageService::vbYes);
        Janela_Progresso_Teste janela(F_GravarCopia::Janela_Copia);
        recuperaTudo(&janela);
        // The bar stands at its end when the run says it succeeded.
        QCOMPARE(janela.valores.last(), 100);
        QCOMPARE(respostas->pedidos.size(), 2);
        QVERIFY(respostas->pedidos[0].texto.startsWith("Já existe uma declaração armazenada"));
        QVERIFY(respostas->pedidos[0].texto.contains("PADARIA D'ÁVILA LTDA"));
        QCOMPARE(respostas->pedidos[0].botoes(), MessageService::vbYesNoCancel);
        QCOMPARE(MessageService::respostaPadrao(respostas->pedidos[0].estilo), int(MessageService::vbNo));
        QCOMPARE(respostas->textos()[1], QString("Declaração recuperada com sucesso."));
        QCOMPARE(Conta("SELECT n FROM VISTO"), 1);

        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO WHERE In_Declaracao = ?", {fixture}), 0);
        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO"), 1);
        const int nova = Conta("SELECT In_Declaracao FROM DECLARACAO");
        QVERIFY(nova != fixture);
        QCOMPARE(Conta("SELECT In_Operacao + In_Decla_Excluida FROM DECLARACAO"), 0);
        QCOMPARE(Linhas_Declaracao(nova), antes);
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa("SELECT No_Nome_Empresarial, No_Complemento FROM DECLARACAO", {}, &q) && q.next());
        QCOMPARE(q.value(0).toString(), QString("PADARIA D'ÁVILA LTDA"));
        QVERIFY(q.value(1).isNull());
        QCOMPARE(Conta("SELECT count(*) FROM IPI_APURACAO_SALDO a JOIN IPI_ESTABELECIMENTOS e "
                       "ON a.In_Seq_Estabelecimento = e.In_Seq_Estabelecimento WHERE e.In_Declaracao = ?", {nova}),
                 2);
        QCOMPARE(VarPublica::Quantidade_Copias, 1);
    }

    // The number of months of a period shorter than ten comes back as a new
    // declaration and the import store it, left-aligned in its two
    // characters; the copy's bytes are those an earlier release wrote too.
    void the_months_of_a_short_period_come_back_as_stored()
    {
        QVERIFY(Banco::Executa("UPDATE DECLARACAO SET In_Qtd_Meses_Periodo = '6 ' WHERE In_Declaracao = ?", {fixture}));
        grava(F_GravarCopia::Monta_Copia(fixture));
        respostas->responde(MessageService::vbYes);
        recuperaTudo();
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa("SELECT In_Qtd_Meses_Periodo FROM DECLARACAO", {}, &q) && q.next());
        QCOMPARE(q.value(0).toString(), QString("6 "));
        QVERIFY(!q.next());
    }

    // A copy of an earlier release holds sheet 20's creditor balances with a
    // minus: restored, they are stored without it, their side as it was.
    void a_creditor_balance_with_a_minus_is_restored_without_it()
    {
        QVERIFY(Banco::Executa("UPDATE IPI_APURACAO_SALDO SET Linha_04 = -400.5, In_Credor_Devedor = '1'"));
        grava(F_GravarCopia::Monta_Copia(fixture));
        respostas->responde(MessageService::vbYes);
        recuperaTudo();
        QCOMPARE(respostas->textos().value(1), QString("Declaração recuperada com sucesso."));
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa("SELECT Linha_04, In_Credor_Devedor FROM IPI_APURACAO_SALDO a JOIN IPI_ESTABELECIMENTOS e "
                               "ON a.In_Seq_Estabelecimento = e.In_Seq_Estabelecimento WHERE e.In_Declaracao <> ?",
                               {fixture}, &q));
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).toString() + " " + q.value(1).toString();
        QCOMPARE(linhas, (QStringList{"400.5 1", "400.5 1"}));
    }

    // A copy of an earlier release, its creditor balances with a minus and
    // the period's month count given back trimmed ("6") by that release's
    // restore, comes back in the form this one stores, as the data refresh
    // mends such rows; the database's other declaration, already in that
    // form, keeps every row as it was.
    void a_copy_of_an_earlier_release_is_mended_as_the_data_refresh_mends_it()
    {
        QVERIFY(Banco::Executa("UPDATE DECLARACAO SET In_Qtd_Meses_Periodo = '6' WHERE In_Declaracao = ?", {fixture}));
        QVERIFY(Banco::Executa("UPDATE IPI_APURACAO_SALDO SET Linha_04 = -400.5, In_Credor_Devedor = '1'"));
        grava(F_GravarCopia::Monta_Copia(fixture));
        const int outra = Declaracao_Teste::Insere({"Nu_CNPJ=33444555000166", "In_Qtd_Meses_Periodo=12", "In_IPI"});
        const int estabelecimento = Declaracao_Teste::Insere_Estabelecimento(outra, "000166");
        QVERIFY(outra > 0 && estabelecimento > 0);
        QVERIFY(Banco::Executa("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, Linha_04, "
                               "In_Credor_Devedor) VALUES (?, '01', '00', 300, '1'), (?, '02', '00', 200, '2')",
                               {estabelecimento, estabelecimento}));
        const QStringList outraAntes = Linhas_Declaracao(outra);

        respostas->responde(MessageService::vbYes);
        recuperaTudo();
        QCOMPARE(respostas->textos().value(1), QString("Declaração recuperada com sucesso."));
        const int nova = Conta("SELECT In_Declaracao FROM DECLARACAO WHERE In_Declaracao NOT IN (?, ?)", {fixture, outra});
        QVERIFY(nova > 0);
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa("SELECT In_Qtd_Meses_Periodo FROM DECLARACAO WHERE In_Declaracao = ?", {nova}, &q)
                && q.next());
        QCOMPARE(q.value(0).toString(), QString("6 "));
        QVERIFY(Banco::Executa("SELECT Linha_04, In_Credor_Devedor FROM IPI_APURACAO_SALDO a JOIN IPI_ESTABELECIMENTOS e "
                               "ON a.In_Seq_Estabelecimento = e.In_Seq_Estabelecimento WHERE e.In_Declaracao = ?",
                               {nova}, &q));
        QStringList saldos;
        while (q.next())
            saldos << q.value(0).toString() + " " + q.value(1).toString();
        QCOMPARE(saldos, (QStringList{"400.5 1", "400.5 1"}));
        QCOMPARE(Linhas_Declaracao(outra), outraAntes);
    }

    // Restoring the declaration that was open: the main window's saved slot
    // is emptied, so that it reopens none.
    void the_open_declaration_replaced_is_reopened_no_more()
    {
        Banco::Carrega_Declaracao_Por_Id(fixture);
        User_Types_Public::Guarda_Registros_Correntes();
        grava(F_GravarCopia::Monta_Copia(fixture));
        respostas->responde(MessageService::vbYes);
        recuperaTudo();
        QCOMPARE(User_Types_Public::Declaracao_Salva.In_Declaracao, 0);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, 0);
    }

    // "001330" No keeps both, Cancel stops the run too: nothing is written.
    void declining_the_replacement_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::newRow("No") << int(MessageService::vbNo);
        QTest::newRow("Cancel") << int(MessageService::vbCancel);
    }

    void declining_the_replacement()
    {
        QFETCH(int, resposta);
        grava(F_GravarCopia::Monta_Copia(fixture));
        Banco::Carrega_Declaracao_Por_Id(fixture);
        User_Types_Public::Guarda_Registros_Correntes();
        const auto antes = despejo();
        respostas->responde(resposta);
        recuperaTudo();
        QCOMPARE(respostas->pedidos.size(), 1);
        QCOMPARE(despejo(), antes);
        QCOMPARE(VarPublica::Copia_Interrompida, resposta == MessageService::vbCancel ? -1 : 0);
        QCOMPARE(User_Types_Public::Declaracao_Salva.In_Declaracao, fixture);
    }

    // A failure at the last row, or a Cancel half-way: the database as it
    // was, the stored declaration listed (0/0), and the open one kept.
    void a_restore_cut_short_leaves_nothing_data()
    {
        QTest::addColumn<bool>("falha");
        QTest::newRow("failure at the last row") << true;
        QTest::newRow("cancel half-way") << false;
    }

    void a_restore_cut_short_leaves_nothing()
    {
        QFETCH(bool, falha);
        grava(F_GravarCopia::Monta_Copia(fixture));
        Banco::Carrega_Declaracao_Por_Id(fixture);
        User_Types_Public::Guarda_Registros_Correntes();
        if (falha)
            QVERIFY(Banco::Executa("CREATE TRIGGER falha BEFORE INSERT ON TRANSPORTE "
                                   "BEGIN SELECT RAISE(ABORT, 'disco com defeito'); END"));
        const auto antes = despejo();
        respostas->responde(MessageService::vbYes);
        Janela_Com_Passo janela(9, [falha] {
            if (!falha)
                VarPublica::Recuperacao_Atual_Cancelada = -1;
        });
        recuperaTudo(&janela);
        QCOMPARE(despejo(), antes);
        QCOMPARE(Conta("SELECT In_Operacao + In_Decla_Excluida FROM DECLARACAO WHERE In_Declaracao = ?", {fixture}), 0);
        QCOMPARE(User_Types_Public::Declaracao_Salva.In_Declaracao, fixture);
        QCOMPARE(respostas->pedidos.size(), 2);
        if (falha) {
            QVERIFY2(respostas->pedidos[1].texto.contains("disco com defeito"), qPrintable(respostas->pedidos[1].texto));
            QCOMPARE(respostas->pedidos[1].icone(), MessageService::vbCritical);
        } else {
            QCOMPARE(respostas->pedidos[1].texto, QString("Recuperação da cópia de segurança atual cancelada."));
        }
        QCOMPARE(VarPublica::Quantidade_Copias, 0);
    }

    // The program killed half-way through a restore (pages of the
    // transaction already in the file): the next start finds the database
    // as it was, the stored declaration listed.
    void a_kill_half_way_and_a_start()
    {
        grava(F_GravarCopia::Monta_Copia(fixture));
        const QList<Copia> copias = lista();
        const auto antes = despejo();
        const pid_t filho = fork();
        QVERIFY(filho >= 0);
        if (filho == 0) {
            if (!Banco::Conecta(programa->banco()))
                _exit(2);
            Banco::Executa("PRAGMA cache_size = 2");
            respostas->responde(MessageService::vbYes);
            Janela_Com_Passo janela(64, [] { ::kill(::getpid(), SIGKILL); });
            QByteArray texto;
            F_RestaurarCopia::Verifica_Copia(copias[0].arquivo, &texto);
            F_RestaurarCopia::Recupera_Copia_Declaracao(copias[0], texto, 0, 1, &janela);
            _exit(0);
        }
        int estado = 0;
        QCOMPARE(waitpid(filho, &estado, 0), filho);
        QVERIFY(WIFSIGNALED(estado));
        QVERIFY(QFileInfo(programa->banco() + "-journal").size() > 0);
        QVERIFY(programa->abre());
        Formularios::Recupera_Operacoes_Interrompidas();
        QCOMPARE(despejo(), antes);
    }

    // A copy whose participant revenue (sheet 65) fills its field: the copy
    // holds 99.999.999.999.999,9999, the delivery file no more than
    // 999.999.999.999,99. Restored, the verification names the value an
    // error before writing refuses it; at the limit, neither does.
    void a_revenue_beyond_the_delivery_file_data()
    {
        QTest::addColumn<QByteArray>("campo");    // the field's 18 digits in the copy (four decimals)
        QTest::addColumn<bool>("recusado");
        QTest::newRow("the field's widest") << QByteArray("999999999999999999") << true;
        QTest::newRow("a cent beyond the file") << QByteArray("010000000000000000") << true;
        QTest::newRow("the file's widest") << QByteArray("009999999999999900") << false;
    }

    void a_revenue_beyond_the_delivery_file()
    {
        QFETCH(QByteArray, campo);
        QFETCH(bool, recusado);
        QVERIFY(Banco::Executa("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET Nu_CNPJ_Empresa_Lider = '44555666000177'"));
        const QByteArray copia = F_GravarCopia::Monta_Copia(fixture);
        const QList<QByteArray> linhas = Linhas(copia);
        QByteArray numero;
        for (const Leiaute_Copia::Tabela &t : Leiaute_Copia::Descreve_Tabelas(Banco::db()))
            if (t.nome == u"PJ_PARTICIPANTES_CONSORCIO")
                numero = t.numero;
        const int indice = int(std::find_if(linhas.begin(), linhas.end(),
                                            [&](const QByteArray &l) { return l.startsWith(numero); })
                               - linhas.begin());
        QVERIFY(!numero.isEmpty() && indice < linhas.size());
        int posicao = 2;
        for (const Leiaute_Copia::Campo &c : Leiaute_Copia::Campos_Tabela(Banco::db(), "PJ_PARTICIPANTES_CONSORCIO")) {
            if (c.nome == u"Va_Receita_Participante")
                break;
            posicao += Leiaute_Copia::Largura(c);
        }
        QByteArray linha = linhas[indice];
        QCOMPARE(linha.mid(posicao, 18), QByteArray("000000000010000000"));
        linha.replace(posicao, 18, campo);
        grava(altera(copia, indice, linha));
        respostas->responde(MessageService::vbYes);
        recuperaTudo();
        const int nova = Conta("SELECT In_Declaracao FROM DECLARACAO");
        QVERIFY(nova > 0 && nova != fixture);
        verificaValores(nova);
        QCOMPARE(Conta("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND Nu_Mensagem = '001455' "
                       "AND In_Mensagem = '2'",
                       {nova}),
                 recusado ? 1 : 0);

        const qsizetype antes = respostas->pedidos.size();
        QBuffer buffer;
        F_GravarDeclaracao::Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        QCOMPARE(arquivo.Grava_FICHA_QTA("64", "PJ_PARTICIPACOES_CONSORCIOS"), !recusado);
        QCOMPARE(respostas->pedidos.size(), antes + (recusado ? 1 : 0));
        if (recusado)
            QVERIFY(respostas->pedidos.last().texto.contains("campo Va_Receita_Participante"));
        // Nor does a new copy refuse what the verification passed.
        bool copiaRecusada = false;
        try {
            F_GravarCopia::Monta_Copia(nova);
        } catch (const F_GravarCopia::Valor_Nao_Representavel &) {
            copiaRecusada = true;
        }
        QVERIFY(!copiaRecusada || recusado);
    }

    // A place left damaged by another program (a BLOB, a real, a text) and
    // a flag left unanswered (Null) come back as stored, type included; the
    // restored declaration's verification names the place as before.
    void a_damaged_place_comes_back_as_stored_data()
    {
        QTest::addColumn<QString>("planta");    // one statement, the fixture's key bound
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("codigo");    // the issue named, by its position; empty: none
        QTest::addColumn<QString>("nomeia");
        const QString lucroReal = QStringLiteral("UPDATE PJ_LUCRO_REAL SET %1 WHERE In_Declaracao = ?");
        QTest::newRow("quarter as a BLOB") << lucroReal.arg("In_Trimestre = CAST('1' AS BLOB)") << "PJ_LUCRO_REAL"
                                           << "In_Trimestre" << "001465" << "Trimestre (valor binário)";
        QTest::newRow("quarter 1.5") << lucroReal.arg("In_Trimestre = 1.5") << "PJ_LUCRO_REAL" << "In_Trimestre"
                                     << "001465" << "Trimestre 1.5";
        QTest::newRow("column as a BLOB") << lucroReal.arg("In_Coluna = CAST('1' AS BLOB)") << "PJ_LUCRO_REAL"
                                          << "In_Coluna" << "001457" << "Coluna (valor binário)";
        QTest::newRow("column as a text") << lucroReal.arg("In_Coluna = 'x'") << "PJ_LUCRO_REAL" << "In_Coluna"
                                          << "001457" << "Coluna x";
        QTest::newRow("a child's quarter as a BLOB")
            << "UPDATE IPI_CREDITOS_DEBITOS SET In_Trimestre = CAST('4' AS BLOB) WHERE In_Seq_Estabelecimento = "
               "(SELECT min(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?)"
            << "IPI_CREDITOS_DEBITOS" << "In_Trimestre" << "001465" << "Trimestre (valor binário)";
        QTest::newRow("a month of sheet 20 led by a tab")
            << "UPDATE IPI_APURACAO_SALDO SET In_Mes = char(9) || '1' WHERE In_Seq_Estabelecimento = "
               "(SELECT min(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?)"
            << "IPI_APURACAO_SALDO" << "In_Mes" << "001465" << "Mês \t1";
        QTest::newRow("unanswered flag of 29A")
            << "INSERT INTO TC_RESUMO_ENTRADA_SAIDA_EXTERIOR (In_Declaracao, In_Trimestre, In_Coluna, "
               "In_PJ_Enquadrada) VALUES (?, 4, 1, NULL)"
            << "TC_RESUMO_ENTRADA_SAIDA_EXTERIOR" << "In_PJ_Enquadrada" << "" << "";
    }

    void a_damaged_place_comes_back_as_stored()
    {
        QFETCH(QString, planta);
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QString, codigo);
        QFETCH(QString, nomeia);
        QVERIFY(Banco::Executa(planta, {fixture}));
        // Every value of the column, as SQLite quotes it with its type: the
        // table holds the fixture's rows only.
        const auto valores = [&] {
            return Textos(QString("SELECT quote(%1) || ' ' || typeof(%1) FROM %2 ORDER BY rowid").arg(coluna, tabela));
        };
        const QStringList antes = valores();
        const QStringList linhasAntes = Linhas_Declaracao(fixture);
        QByteArray copia;
        try {
            copia = F_GravarCopia::Monta_Copia(fixture);
        } catch (const F_GravarCopia::Valor_Nao_Representavel &recusa) {
            QFAIL(qPrintable("copy refused: " + recusa.tabela + "." + recusa.campo + " " + recusa.motivo));
        }
        grava(copia);
        respostas->responde(MessageService::vbYes);
        recuperaTudo();
        QCOMPARE(respostas->textos().last(), QString("Declaração recuperada com sucesso."));
        const int nova = Conta("SELECT In_Declaracao FROM DECLARACAO");
        QVERIFY(nova > 0 && nova != fixture);
        QCOMPARE(valores(), antes);
        QCOMPARE(Linhas_Declaracao(nova), linhasAntes);

        verificaValores(nova);
        const QStringList nomeadas =
            Textos("SELECT Nu_Mensagem || ' ' || CO_SEQUENCIA FROM ERRO_PENDENCIA WHERE In_Declaracao = ? "
                   "AND Nu_Mensagem IN ('001457', '001465', '001466')",
                   {nova});
        if (codigo.isEmpty())
            QCOMPARE(nomeadas, QStringList());
        else
            QVERIFY2(nomeadas.size() == 1 && nomeadas[0].startsWith(codigo) && nomeadas[0].contains(nomeia),
                     qPrintable(nomeadas.join(u'\n')));
    }

    // Copies the writer cannot have written, each refused whole at its line:
    // the reading gives no row.
    void lines_a_writer_cannot_write_data()
    {
        QTest::addColumn<int>("indice");          // the line replaced or inserted (from 0)
        QTest::addColumn<QByteArray>("linha");    // "<01>": the DECLARACAO line again; "<65>": an IPI line
        QTest::addColumn<bool>("insere");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("table number ab") << 2 << QByteArray("ab") << false << "número de tabela \"ab\"";
        QTest::newRow("table 72") << 2 << QByteArray("72") << false << "número de tabela \"72\"";
        QTest::newRow("table 00 among the data") << 2 << QByteArray("00") << false << "número de tabela \"00\"";
        QTest::newRow("a 99 line among the data") << 2 << QByteArray("99KOVA2011COPSEG01") << true << "\"99\"";
        QTest::newRow("two DECLARACAO lines") << 2 << QByteArray("<01>") << true << "segunda linha da declaração";
        QTest::newRow("a data line before DECLARACAO") << 1 << QByteArray("<02>") << true << "antes da linha da declaração";
        QTest::newRow("a child before any parent") << 3 << QByteArray("<65>") << true << "não tem antes dela";
        QTest::newRow("a line one character short") << 2 << QByteArray("<02->") << false << "caracteres";
        QTest::newRow("a letter in an amount") << 3 << QByteArray("<09x>") << false << "Linha_01";
        QTest::newRow("quarter 999") << 3 << QByteArray("<09q>") << false << "In_Trimestre";
    }

    void lines_a_writer_cannot_write()
    {
        QFETCH(int, indice);
        QFETCH(QByteArray, linha);
        QFETCH(bool, insere);
        QFETCH(QString, motivo);
        const QByteArray copia = F_GravarCopia::Monta_Copia(fixture);
        const QList<QByteArray> linhas = Linhas(copia);
        QCOMPARE(linhas[2].left(2), QByteArray("02"));
        QCOMPARE(linhas[3].left(2), QByteArray("09"));
        QCOMPARE(linhas[10].left(2), QByteArray("65"));
        if (linha == "<01>")
            linha = linhas[1];
        else if (linha == "<02>")
            linha = linhas[2];
        else if (linha == "<65>")
            linha = linhas[10];
        else if (linha == "<02->")
            linha = linhas[2].chopped(1);
        else if (linha == "<09x>") {
            linha = linhas[3];
            int posicao = 2;
            for (const Leiaute_Copia::Campo &c : Leiaute_Copia::Campos_Tabela(Banco::db(), "PJ_LUCRO_REAL")) {
                if (c.nome == u"Linha_01")
                    break;
                posicao += Leiaute_Copia::Largura(c);
            }
            QCOMPARE(linha.mid(posicao, 18), QByteArray("000000000000015000"));
            linha[posicao + 10] = 'x';
        } else if (linha == "<09q>") {
            linha = Com_Trimestre_999(linhas[3]);
        } else if (!insere) {
            linha = linha + linhas[indice].mid(2);
        }
        const QByteArray alterada = altera(copia, indice, linha, insere);
        QVERIFY(F_RestaurarCopia::Verifica_Texto(alterada));
        QList<F_RestaurarCopia::Linha_Copia> lidas;
        const F_RestaurarCopia::Recusa recusa =
            F_RestaurarCopia::Le_Linhas_Copia(alterada, Leiaute_Copia::Descreve_Tabelas(Banco::db()), lidas);
        QCOMPARE(recusa.linha, indice + 1);
        QVERIFY2(recusa.motivo.contains(motivo), qPrintable(recusa.motivo));
        QVERIFY(lidas.isEmpty());
    }

    // The refusals through the run: the message names the line, and the
    // database is as it was. A 10 MB line, a table "ab", a child line before
    // any parent, two DECLARACAO lines.
    void a_refused_copy_writes_nothing_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QByteArray>("linha");
        QTest::addColumn<bool>("insere");
        QTest::newRow("a 10 MB line") << 2 << QByteArray("02" + QByteArray(10 << 20, '0')) << true;
        QTest::newRow("table ab") << 4 << QByteArray("ab") << false;
        QTest::newRow("a child before any parent") << 3 << QByteArray("<65>") << true;
        QTest::newRow("two DECLARACAO lines") << 2 << QByteArray("<01>") << true;
        QTest::newRow("quarter 999 on sheet 09") << 3 << QByteArray("<09q>") << false;
    }

    void a_refused_copy_writes_nothing()
    {
        QFETCH(int, indice);
        QFETCH(QByteArray, linha);
        QFETCH(bool, insere);
        const QByteArray copia = F_GravarCopia::Monta_Copia(fixture);
        const QList<QByteArray> linhas = Linhas(copia);
        if (linha == "<01>")
            linha = linhas[1];
        else if (linha == "<65>")
            linha = linhas[10];
        else if (linha == "<09q>")
            linha = Com_Trimestre_999(linhas[3]);
        else if (!insere)
            linha = linha + linhas[indice].mid(2);
        grava(altera(copia, indice, linha, insere));
        QVERIFY(Banco::Executa("DELETE FROM DECLARACAO"));
        const auto antes = despejo();
        recuperaTudo();
        QCOMPARE(respostas->pedidos.size(), 1);
        const QString texto = respostas->pedidos[0].texto;
        QVERIFY2(texto.startsWith("A cópia de segurança da declaração abaixo não pode ser recuperada"), qPrintable(texto));
        QVERIFY2(texto.contains(QString("Linha %1 do arquivo %2: ").arg(indice + 1).arg(Nome_Copia)), qPrintable(texto));
        QCOMPARE(respostas->pedidos[0].icone(), MessageService::vbCritical);
        QVERIFY2(!texto.contains(u'#'), qPrintable(texto));
        QCOMPARE(despejo(), antes);
    }

    // Copies that fail their check are not listed.
    void copies_not_listed_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::newRow("line 1 of 39 characters") << QByteArray("39");
        QTest::newRow("line 1 of 41 characters") << QByteArray("41");
        QTest::newRow("letters in the check field") << QByteArray("letras");
        QTest::newRow("truncated before its last line") << QByteArray("truncada");
        QTest::newRow("no 0x1A") << QByteArray("sem1A");
        QTest::newRow("lying in the folder itself") << QByteArray("na raiz");
        QTest::newRow("in a folder of other name") << QByteArray("outra pasta");
        QTest::newRow("another version is listed") << QByteArray("versao");
        QTest::newRow("bytes after 0x1A are listed") << QByteArray("depois");
    }

    void copies_not_listed()
    {
        QFETCH(QByteArray, texto);
        QByteArray copia = F_GravarCopia::Monta_Copia(fixture);
        QString sub = "11222333";
        bool listada = false;
        if (texto == "39")
            copia.remove(39, 1);
        else if (texto == "41")
            copia.insert(39, ' ');
        else if (texto == "letras")
            copia.replace(30, 3, "abc");
        else if (texto == "truncada")
            copia.truncate(copia.lastIndexOf("99KOVA"));
        else if (texto == "sem1A")
            copia.replace('\x1A', "");
        else if (texto == "na raiz")
            sub = ".";
        else if (texto == "outra pasta")
            sub = "1122233";
        else if (texto == "versao") {
            copia = Assina(copia.replace(18, 11, "KOVA2011099"));
            listada = true;
        } else if (texto == "depois") {
            copia += "lixo depois do fim\r\n\x1A";
            listada = true;
        }
        grava(copia, Nome_Copia, sub);
        QCOMPARE(lista().size(), listada ? 1 : 0);
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // One changed character in any data line changes the check value.
    void one_changed_character_in_any_line()
    {
        const QByteArray copia = F_GravarCopia::Monta_Copia(fixture);
        QVERIFY(F_RestaurarCopia::Verifica_Texto(copia));
        qsizetype inicio = copia.indexOf("\r\n") + 2;
        for (int linha = 2; inicio < copia.size(); ++linha) {
            const qsizetype fim = copia.indexOf("\r\n", inicio);
            QByteArray alterada = copia;
            const qsizetype posicao = (inicio + fim) / 2;
            alterada[posicao] = alterada[posicao] == '1' ? '2' : '1';
            QVERIFY2(!F_RestaurarCopia::Verifica_Texto(alterada), qPrintable(QString("line %1").arg(linha)));
            inicio = fim + 2;
        }
    }

    // A copy of another version: the three-line message, nothing written.
    void another_database_version()
    {
        grava(Assina(F_GravarCopia::Monta_Copia(fixture).replace(18, 11, "KOVA2011099")));
        QVERIFY(Banco::Executa("DELETE FROM DECLARACAO"));
        const auto antes = despejo();
        recuperaTudo();
        QCOMPARE(respostas->textos(), QStringList{"A versão da base de dados gravada\r\né diferente da versão atual."
                                                  "\r\n\r\nRecuperação da declaração atual cancelada!"});
        QCOMPARE(respostas->pedidos[0].icone(), MessageService::vbCritical);
        QCOMPARE(despejo(), antes);
    }

    // Two copies in one run, the second with IPI lines but no establishment
    // of its own: the second is refused, never attached to the first's
    // establishments.
    void a_second_copy_never_takes_the_first_ones_parents()
    {
        const QByteArray primeira = F_GravarCopia::Monta_Copia(fixture);
        // Listed after the bakery: the list is sorted by company name.
        const int outra = Declaracao_Teste::Insere({"Nu_CNPJ=22333444000155", "No_Nome_Empresarial=ZETA LTDA"});
        const QByteArray segunda = F_GravarCopia::Monta_Copia(outra);
        const QByteArray ipi = Linhas(primeira)[10];
        QCOMPARE(Linhas(segunda).size(), 3);      // line 1, 01, 99
        grava(primeira);
        grava(altera(segunda, 2, ipi, true), "22333444000155-KOVA-2011-2010-ORIGI.DBK", "22333444");
        QVERIFY(Banco::Executa("DELETE FROM DECLARACAO"));
        recuperaTudo();
        // The run ends naming the first as restored and the second as not.
        QCOMPARE(respostas->pedidos.size(), 2);
        QVERIFY(respostas->pedidos[0].texto.contains("Linha 3 do arquivo 22333444000155"));
        QCOMPARE(respostas->pedidos[1].texto,
                 QString("Declaração recuperada com sucesso:\r\nPADARIA D'ÁVILA LTDA (CNPJ 11.222.333/0001-81, 2010, "
                         "Original)\r\n\r\nNão foi recuperada a declaração:\r\nZETA LTDA (CNPJ 22.333.444/0001-55, "
                         "2010, Original)"));
        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO"), 1);
        QCOMPARE(Conta("SELECT count(*) FROM IPI_APURACAO_SALDO"), 2);
        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO WHERE Nu_CNPJ = '22333444000155'"), 0);
    }

    // A copy changed on disk after it was listed: "001110", the run goes on
    // with the next copy, and ends naming the one not restored.
    void a_copy_changed_after_listing()
    {
        const QString primeira = grava(F_GravarCopia::Monta_Copia(fixture));
        const int outra = Declaracao_Teste::Insere({"Nu_CNPJ=22333444000155", "No_Nome_Empresarial=ZETA LTDA"});
        grava(F_GravarCopia::Monta_Copia(outra), "22333444000155-KOVA-2011-2010-ORIGI.DBK", "22333444");
        const QList<Copia> copias = lista();
        QCOMPARE(copias.size(), 2);
        QCOMPARE(copias[0].arquivo, primeira);
        QVERIFY(Banco::Executa("DELETE FROM DECLARACAO"));
        QFile f(primeira);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(100);
        f.write("Z");
        f.close();
        F_RestaurarCopia::Recupera_Copias(origem->path(), copias, {0, 1});
        QCOMPARE(respostas->pedidos.size(), 2);
        QVERIFY(respostas->pedidos[0].texto.startsWith("Não foi possível ler ou gravar na unidade ou no arquivo escolhido"));
        QCOMPARE(respostas->pedidos[1].texto,
                 QString("Declaração recuperada com sucesso:\r\nZETA LTDA (CNPJ 22.333.444/0001-55, 2010, Original)"
                         "\r\n\r\nNão foi recuperada a declaração:\r\nPADARIA D'ÁVILA LTDA (CNPJ 11.222.333/0001-81, "
                         "2010, Original)"));
        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO WHERE Nu_CNPJ = '22333444000155'"), 1);
        QCOMPARE(Conta("SELECT count(*) FROM DECLARACAO"), 1);
    }

    // The list: copies of 8-digit folders only, sorted by name, type,
    // situation and CNPJ; a folder that cannot be read gets its error.
    void the_list_of_copies()
    {
        const int zeta = Declaracao_Teste::Insere({"Nu_CNPJ=22333444000155", "No_Nome_Empresarial=ALFA LTDA"});
        const int retificadora = Declaracao_Teste::Insere({"No_Nome_Empresarial=ALFA LTDA", "Nu_CNPJ=22333444000155",
                                                           "In_Retificadora=1"});
        grava(F_GravarCopia::Monta_Copia(fixture));
        grava(F_GravarCopia::Monta_Copia(retificadora), "22333444000155-KOVA-2011-2010-RETIF.DBK", "22333444");
        grava(F_GravarCopia::Monta_Copia(zeta), "22333444000155-kova-2011-2010-origi.dbk", "22333444");
        grava("não é uma cópia", "22333444000155-KOVA-2011-2010-ORIGI-X.DBK", "22333444");
        const QList<Copia> copias = lista();
        QCOMPARE(copias.size(), 3);
        QCOMPARE(copias[0].retificadora, QString("0"));
        QCOMPARE(copias[1].retificadora, QString("1"));
        QCOMPARE(copias[2].nome, QString("PADARIA D'ÁVILA LTDA"));
        QVERIFY(respostas->pedidos.isEmpty());

        QCOMPARE(F_RestaurarCopia::Monta_Lista_Copias(origem->path() + "/nenhuma").size(), 0);
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY2(respostas->pedidos[0].texto.startsWith("Arquivo não encontrado."), qPrintable(respostas->pedidos[0].texto));
    }

    void numbers_of_the_check_field_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<bool>("valido");
        QTest::newRow("digits") << QByteArray("123") << true;
        QTest::newRow("negative") << QByteArray("-123") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("blank inside") << QByteArray("1 2") << false;
        QTest::newRow("letter") << QByteArray("12a") << false;
    }

    void numbers_of_the_check_field()
    {
        QFETCH(QByteArray, texto);
        QFETCH(bool, valido);
        QCOMPARE(F_RestaurarCopia::E_Numero_Valido(texto), valido);
    }
};

QTEST_GUILESS_MAIN(tst_F_RestaurarCopia)
#include "tst_F_RestaurarCopia.moc"
