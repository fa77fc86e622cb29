#include "Arquivo_Importacao.h"
#include "TestSupport.h"

#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/F_ImportarDeclaracao.h"
#include "platform/TransactionScope.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTest>

using namespace F_ImportarDeclaracao;

namespace {

// A record of a sheet laid out to its dictionary length (CR LF excluded).
QByteArray Registro(const QByteArray &inicio, int tamanhoDicionario)
{
    return inicio.leftJustified(tamanhoDicionario - 2, ' ', true);
}

QByteArray Header(const QByteArray &ano = "2011", int resto = 371)
{
    return QByteArray("KOVA    ") + ano + QByteArray(resto - 9, ' ');
}

const QByteArray R01 = QByteArray("R01").leftJustified(300, '1');
const QByteArray T9 = QByteArray("T9").leftJustified(40, '0');

// A valid R02 (its reader loads it), naming the company as the stand-in does,
// and an R28 with the sub-key given, of the declaration's CNPJ, situation and
// rectifying flag.
QByteArray R02() { return Arquivo_Importacao::R02(QStringLiteral("IMPORTADA")); }
QByteArray R28(const QByteArray &subchave) { return Registro("R28 " + subchave + "11222333000181" "00", 154); }
QByteArray R19(const QByteArray &subchave, const QByteArray &sufixo)
{
    return Registro("R19 " + subchave + "11222333000181" + "00" + sufixo, 61);
}

QByteArray Arquivo(const QList<QByteArray> &linhas)
{
    QByteArray texto;
    for (const QByteArray &l : linhas)
        texto += l + "\r\n";
    return texto;
}

// Stands in for the R01 reader: the provisional declaration with the sheets
// the crafted files use, replacing the given declaration when not 0.
void Instala_R01(int substituida)
{
    Registra_Leitor(QStringLiteral("R01"), [substituida](int) {
        LerDummy();
        QSqlQuery q(Banco::db());
        q.prepare(QStringLiteral("INSERT INTO DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, In_Retificadora, In_Forma_Tributacao, "
                                 "No_Nome_Empresarial, In_Operacao, In_Decla_Excluida) "
                                 "VALUES ('11222333000181', '0', '0', '1', 'IMPORTADA', 1, ?)"));
        q.addBindValue(substituida);
        QVERIFY(q.exec());
        Id_Declaracao_Nova = q.lastInsertId().toInt();
        Id_Declaracao_Substituida = substituida;
        User_Types_Public::Declaracao_Corrente.In_Declaracao = Id_Declaracao_Nova;
        User_Types_Public::Declaracao_Corrente.Nu_CNPJ = QStringLiteral("11222333000181");
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = QStringLiteral("0");
        User_Types_Public::Declaracao_Corrente.In_Retificadora = QStringLiteral("0");
        if (substituida)
            QVERIFY(Formularios::MarcaDeclaracaoExistente(substituida, Id_Declaracao_Nova));
        // The sheets of the crafted files are framed and their keys kept,
        // nothing loaded: what is tested here is the framing.
        for (const char *tipo : {"R19", "R28"})
            Registra_Leitor(QLatin1String(tipo), [](int) {
                Obtem_Registro_TXT();
                if (Registro_Aceito != 0)
                    GravaChaveTXT();
            });
        VarPublica::Fichas_Declaracao = {};
        const QStringList fichas{"19", "20", "28", "02"};
        for (int i = 0; i < fichas.size(); ++i)
            VarPublica::Fichas_Declaracao[i][1] = fichas[i];
    });
}

}

class tst_ImportarDeclaracao : public Teste_Com_Programa
{
    Q_OBJECT

    QString arquivo;

    QString Grava(const QByteArray &conteudo)
    {
        arquivo = programa->pasta() + QStringLiteral("/KOVA2011.TXT");
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write(conteudo);
        return arquivo;
    }

    int Declaracao_Guardada()
    {
        QSqlQuery q(Banco::db());
        q.exec(QStringLiteral("INSERT INTO DECLARACAO (Nu_CNPJ, In_Forma_Tributacao, No_Nome_Empresarial) "
                              "VALUES ('11222333000181', '1', 'GUARDADA')"));
        return q.lastInsertId().toInt();
    }

    QList<QStringList> Linhas(const QString &sql)
    {
        ArquivoBanco a(programa->banco());
        return a.linhas(sql);
    }

    QList<QStringList> Pendencias()
    {
        return Linhas(QStringLiteral("SELECT In_Declaracao, substr(No_Mensagem, 1, 6), No_Descricao, Co_Chave, "
                                     "CO_SEQUENCIA FROM ERRO_PENDENCIA WHERE In_Modulo = 3 ORDER BY rowid"));
    }

    static bool Mostrou(const ScriptedResponder &r, const QString &codigo)
    {
        for (const QString &t : r.textos())
            if (t.startsWith(codigo))
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Ano_Calendario = QStringLiteral("2010");
    }

    // The file's text read as Windows-1252, byte by byte and in a whole
    // record mixing plain, accented and 0x80-0x9F bytes ("€", "Œ", quotes).
    void decodificacao_windows_1252()
    {
        QStringDecoder codec("windows-1252");
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            codec.resetState();
            QCOMPARE(Decodifica_Arquivo(QByteArrayView(&c, 1)), codec.decode(QByteArrayView(&c, 1)));
        }
        const QString texto = QStringLiteral("R02 AÇÃO São Paulo € “Œ” ‰ fim");
        QCOMPARE(Decodifica_Arquivo(Arquivo_Importacao::Windows1252(texto)), texto);
        QCOMPARE(Decodifica_Arquivo(Arquivo_Importacao::Windows1252(QStringLiteral("Razão Social ÁÉÍÓÚ ü"))),
                 QStringLiteral("Razão Social ÁÉÍÓÚ ü"));
        QVERIFY(Decodifica_Arquivo(QByteArrayView()).isEmpty());
    }

    // Every file refused at its opening leaves the database as it was.
    void arquivos_recusados_na_abertura_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("vazio") << QByteArray() << "900007";
        QTest::newRow("marca com tres brancos") << QByteArray("KOVA   X2011") << "900001";
        QTest::newRow("binario") << QByteArray("\x00\x01\xff\xfe\r\n\x00", 7) << "900001";
        QTest::newRow("header de 370") << Arquivo({Header("2011", 370), R01, T9}) << "900003";
        QTest::newRow("so LF") << (Header() + "\n" + R01 + "\n" + T9 + "\n") << "900003";
        QTest::newRow("ano 2010") << Arquivo({Header("2010"), R01, T9}) << "Header - Ano";
        QTest::newRow("segundo header") << Arquivo({Header(), Header(), R01, T9}) << "900015";
        QTest::newRow("linha em branco antes do R01") << Arquivo({Header(), "", R01, T9}) << "900002";
        QTest::newRow("segundo registro nao R01") << Arquivo({Header(), R02(), R01, T9}) << "900002";
        QTest::newRow("sem header") << Arquivo({R01, T9}) << "900001";
    }
    void arquivos_recusados_na_abertura()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, mensagem);
        const int guardada = Declaracao_Guardada();
        Instala_R01(guardada);
        const auto antes = Despeja_Banco(programa->banco());
        ScriptedResponder r;
        QCOMPARE(LerDisquete(Grava(conteudo)), -1);
        Remove_Leitores();
        QVERIFY2(Mostrou(r, mensagem), qPrintable(r.textos().join(" | ")));
        auto depois = Despeja_Banco(programa->banco());
        depois.remove(QStringLiteral("ERRO_PENDENCIA"));
        auto antesSem = antes;
        antesSem.remove(QStringLiteral("ERRO_PENDENCIA"));
        QCOMPARE(depois, antesSem);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, 0);
    }

    void arquivo_inexistente()
    {
        ScriptedResponder r;
        QCOMPARE(LerDisquete(programa->pasta() + QStringLiteral("/NADA.TXT")), 0);
        QVERIFY(Mostrou(r, QStringLiteral("991100")));
    }

    // A whole file: the records the framing refuses become pendencies with
    // their sequence, the rest is kept and the declaration replaces the
    // stored one in one commit.
    void arquivo_completo_substitui_a_declaracao()
    {
        const int guardada = Declaracao_Guardada();
        Instala_R01(guardada);
        QByteArray linhaLonga = "R28" + QByteArray(10 * 1024 * 1024, 'A');
        const QByteArray conteudo = Arquivo({Header(), R01, R02(), R02(),                  // 3, 4
                                             R28("0001"), R28("0001"),                     // 5, 6
                                             Registro("R75", 100), "X12AAA", "R1A",        // 7, 8, 9
                                             "R80", "R81", "R88", linhaLonga,              // 10..13
                                             R28("O'BR"), Registro("R28 0009", 153), "",       // 14, 15, 16 blank
                                             Registro("R20", 108),                         // 17
                                             T9, "R75 depois do fim"});
        ScriptedResponder r;
        QCOMPARE(LerDisquete(Grava(conteudo)), -1);
        Remove_Leitores();
        QVERIFY2(Mostrou(r, QStringLiteral("900005")), qPrintable(r.textos().join(" | ")));

        const auto declaracoes = Linhas(QStringLiteral("SELECT In_Declaracao, No_Nome_Empresarial, In_Operacao, "
                                                       "In_Decla_Excluida FROM DECLARACAO"));
        QCOMPARE(declaracoes.size(), 1);
        const QString nova = declaracoes[0][0];
        QCOMPARE(declaracoes[0].mid(1), (QStringList{"IMPORTADA", "0", "0"}));
        QVERIFY(nova.toInt() != guardada);

        const QList<QStringList> esperadas{
            {nova, "900015", "", "R02 ", "00004"}, {nova, "900015", "", "R28 ", "00006"},
            {nova, "900010", "01", "R75", "00007"}, {nova, "900240", "01", "X12", "00008"},
            {nova, "900240", "01", "R1A", "00009"}, {nova, "900030", "", "R28A", "00013"},
            {nova, "900240", "03", "R28 ", "00014"}, {nova, "900030", "", "R28 ", "00015"}, {nova, "900795", "01", "R20", "00017"},
        };
        QCOMPARE(Pendencias(), esperadas);
        // The keys of the records kept (an order number of letters is refused
        // by the key check; the apostrophe of a stored key is tested with the
        // establishments).
        QCOMPARE(Linhas(QStringLiteral("SELECT Co_Chave FROM Chaves_TXT ORDER BY rowid")),
                 (QList<QStringList>{{"R02 0000" "11222333000181" "00"}, {"R28 0001" "11222333000181" "00"}}));
    }

    void estabelecimentos_repetidos()
    {
        Instala_R01(0);
        ScriptedResponder r;
        const QByteArray conteudo = Arquivo({Header(), R01, R19("0001", "000199"), R19("0001", "000288"),
                                             R19("0002", "0'0377"), T9});
        LerDisquete(Grava(conteudo));
        const int nova = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(nova != 0);
        // A stored establishment with the suffix of a new sub-key.
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) "
                                      "VALUES (%1, '000455')").arg(nova)));
        Sequencia_Registro = 9;
        QCOMPARE(VerificaDuplicataTXT(QStringLiteral("R19 0009") + "11222333000181" + "00" + "000455"), 3);
        QCOMPARE(Chave_Pendente, QString());
        Remove_Leitores();
        const auto p = Pendencias();
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].mid(1), (QStringList{"900016", "03", "R19 ", "00004"}));
    }

    void arquivo_cortado_nao_substitui()
    {
        const int guardada = Declaracao_Guardada();
        Instala_R01(guardada);
        const auto antes = Despeja_Banco(programa->banco());
        QList<QByteArray> linhas{Header(), R01};
        for (int i = 1; i <= 8; ++i)
            linhas << R28(QByteArray::number(1000 + i));
        ScriptedResponder r;
        LerDisquete(Grava(Arquivo(linhas)));
        Remove_Leitores();
        QVERIFY2(Mostrou(r, QStringLiteral("900008")), qPrintable(r.textos().join(" | ")));
        QVERIFY(r.textos().join(" ").contains(QStringLiteral("R28")));
        auto depois = Despeja_Banco(programa->banco());
        depois.remove(QStringLiteral("ERRO_PENDENCIA"));
        auto antesSem = antes;
        antesSem.remove(QStringLiteral("ERRO_PENDENCIA"));
        QCOMPARE(depois, antesSem);
        QCOMPARE(Linhas(QStringLiteral("SELECT In_Operacao, In_Decla_Excluida FROM DECLARACAO")),
                 (QList<QStringList>{{"0", "0"}}));
    }

    // Rows of the declaration in tables that reference it, and in tables that
    // reference those (the establishments' sheets, the companies abroad, the
    // consortia, the remitters), with its fiscal parameters. (The key table is
    // emptied by every run.)
    void Guarda_Dependentes(int declaracao)
    {
        QSqlQuery q(Banco::db());
        const auto insere = [&q](const QString &sql, qint64 valor) {
            q.prepare(sql);
            q.addBindValue(valor);
            if (!q.exec())
                qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            return q.lastInsertId().toLongLong();
        };
        const QList<std::pair<QString, QStringList>> arvores{
            {QStringLiteral("IPI_ESTABELECIMENTOS"),
             {QStringLiteral("IPI_APURACAO_SALDO"), QStringLiteral("IPI_CREDITOS_DEBITOS")}},
            {QStringLiteral("LE_LUCROS_EXTERIOR"), {QStringLiteral("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO")}},
            {QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR"), {QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS")}},
            {QStringLiteral("PJ_PARTICIPACOES_CONSORCIOS"), {QStringLiteral("PJ_PARTICIPANTES_CONSORCIO")}},
        };
        const QHash<QString, QString> chaveFilha{
            {QStringLiteral("IPI_ESTABELECIMENTOS"), QStringLiteral("In_Seq_Estabelecimento")},
            {QStringLiteral("LE_LUCROS_EXTERIOR"), QStringLiteral("In_Seq_Empresa")},
            {QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR"), QStringLiteral("In_Seq_Ent_Sai")},
            {QStringLiteral("PJ_PARTICIPACOES_CONSORCIOS"), QStringLiteral("In_Seq_Pai")},
        };
        for (const auto &[pai, netas] : arvores)
            for (int i = 0; i < 2; ++i) {
                const qint64 id = insere(QStringLiteral("INSERT INTO %1 (In_Declaracao) VALUES (?)").arg(pai), declaracao);
                for (const QString &neta : netas)
                    for (int j = 0; j <= i; ++j)
                        insere(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(neta, chaveFilha[pai]), id);
            }
        for (const char *sql : {"INSERT INTO PARAMETROS_FISCAIS (In_Declaracao) VALUES (?)",
                                "INSERT INTO GRUPO_IRPJ (In_Declaracao) VALUES (?)"})
            insere(QLatin1String(sql), declaracao);
    }

    // The declaration replaced by an import leaves the database as deleting it
    // alone would (its rows in every table that references it, to the tables
    // that reference those); another declaration's rows stay.
    void substituicao_leva_os_dependentes()
    {
        const int outra = Declaracao_Guardada();
        Guarda_Dependentes(outra);
        const int guardada = Declaracao_Guardada();
        Guarda_Dependentes(guardada);
        const auto antes = Despeja_Banco(programa->banco());
        // The same database with the declaration deleted alone.
        const QString copia = programa->pasta() + QStringLiteral("/esperado.db");
        {
            QSqlQuery q(Banco::db());
            QVERIFY(q.exec(QStringLiteral("VACUUM INTO '%1'").arg(copia)));
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("esperado"));
            c.setDatabaseName(copia);
            QVERIFY(c.open());
            QSqlQuery d(c);
            QVERIFY(d.exec(QStringLiteral("PRAGMA foreign_keys = ON")));
            QVERIFY(d.exec(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = %1").arg(guardada)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("esperado"));
        const auto esperado = Despeja_Banco(copia);
        QVERIFY(esperado.value(QStringLiteral("IPI_APURACAO_SALDO")).size() == 3);

        Instala_R01(guardada);
        ScriptedResponder r;
        QCOMPARE(LerDisquete(Grava(Arquivo({Header(), R01, R02(), T9}))), -1);
        Remove_Leitores();
        QVERIFY2(Mostrou(r, QStringLiteral("900005")), qPrintable(r.textos().join(" | ")));
        // Every row that was there before the import is as the plain delete
        // leaves it; the import's own rows are new.
        const auto depois = Despeja_Banco(programa->banco());
        for (auto t = esperado.cbegin(); t != esperado.cend(); ++t) {
            QStringList ficaram;
            for (const QString &linha : depois.value(t.key()))
                if (antes.value(t.key()).contains(linha))
                    ficaram << linha;
            QVERIFY2(ficaram == t.value(), qPrintable(t.key() + QStringLiteral(": ") + ficaram.join(QStringLiteral(" / "))
                                                      + QStringLiteral(" <> ") + t.value().join(QStringLiteral(" / "))));
        }
        QCOMPARE(Linhas(QStringLiteral("SELECT count(*) FROM DECLARACAO WHERE In_Declaracao = %1").arg(guardada)),
                 (QList<QStringList>{{"0"}}));
    }

    // A failure while the replaced declaration's rows are being deleted,
    // after some tables have been emptied of them, takes every step back.
    void falha_ao_excluir_a_substituida()
    {
        const int guardada = Declaracao_Guardada();
        Guarda_Dependentes(guardada);
        Instala_R01(guardada);
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER Falha_Exclusao BEFORE DELETE ON PARAMETROS_FISCAIS "
                                      "BEGIN SELECT RAISE(ABORT, 'disco'); END")));
        const auto antes = Despeja_Banco(programa->banco());
        ScriptedResponder r;
        for (int i = 0; i < 3; ++i)
            r.responde(MessageService::vbRetry);
        LerDisquete(Grava(Arquivo({Header(), R01, R02(), T9})));
        Remove_Leitores();
        QVERIFY(!Mostrou(r, QStringLiteral("900005")));
        auto depois = Despeja_Banco(programa->banco());
        depois.remove(QStringLiteral("ERRO_PENDENCIA"));
        auto antesSem = antes;
        antesSem.remove(QStringLiteral("ERRO_PENDENCIA"));
        for (auto t = antesSem.cbegin(); t != antesSem.cend(); ++t)
            QVERIFY2(depois.value(t.key()) == t.value(), qPrintable(t.key() + QStringLiteral(": ") + depois.value(t.key()).join(QStringLiteral(" / "))
                                                      + QStringLiteral(" <> ") + t.value().join(QStringLiteral(" / "))));
        QCOMPARE(depois, antesSem);
        QCOMPARE(depois.value(QStringLiteral("IPI_APURACAO_SALDO")).size(), 3);
    }

    void falha_do_banco_na_efetivacao()
    {
        const int guardada = Declaracao_Guardada();
        Instala_R01(guardada);
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER Falha_Efetivacao BEFORE UPDATE OF In_Operacao ON DECLARACAO "
                                      "WHEN new.In_Operacao = 0 BEGIN SELECT RAISE(ABORT, 'disco'); END")));
        const auto antes = Despeja_Banco(programa->banco());
        ScriptedResponder r;
        for (int i = 0; i < 5; ++i)
            r.responde(MessageService::vbRetry);
        LerDisquete(Grava(Arquivo({Header(), R01, R02(), R02(), T9})));
        Remove_Leitores();
        QVERIFY(!Mostrou(r, QStringLiteral("900005")));
        auto depois = Despeja_Banco(programa->banco());
        depois.remove(QStringLiteral("ERRO_PENDENCIA"));
        auto antesSem = antes;
        antesSem.remove(QStringLiteral("ERRO_PENDENCIA"));
        QCOMPARE(depois, antesSem);
        // The pendency found survives the rollback, with no declaration.
        const auto p = Pendencias();
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].mid(0, 2), (QStringList{"0", "900015"}));
    }

    // The run without its commit reads and checks the whole file, tells
    // whether it would be stored, keeps its pendencies in memory and leaves
    // the database as it found it, every table included.
    void conferencia_sem_efetivar()
    {
        const int guardada = Declaracao_Guardada();
        Instala_R01(guardada);
        const auto antes = Despeja_Banco(programa->banco());
        ScriptedResponder r;
        QVERIFY(Confere_Arquivo(Grava(Arquivo({Header(), R01, R02(), R02(), T9}))));
        QVERIFY(!Mostrou(r, QStringLiteral("900005")));
        QCOMPARE(Tabela_Pendencias.size(), 1);
        QCOMPARE(Tabela_Pendencias[0].No_Mensagem.left(6), QStringLiteral("900015"));
        QCOMPARE(Tabela_Pendencias[0].CO_SEQUENCIA, QStringLiteral("00004"));
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, 0);

        // Without its T9 record the file would not be stored.
        QVERIFY(!Confere_Arquivo(Grava(Arquivo({Header(), R01, R02()}))));
        QVERIFY(Mostrou(r, QStringLiteral("900008")));
        Remove_Leitores();
        QCOMPARE(Despeja_Banco(programa->banco()), antes);
    }

    // A record's window is its own line, then blanks to the window's width,
    // whatever the records before it held and whether a reader still holds
    // their windows.
    void janela_de_cada_registro()
    {
        Instala_R01(0);
        QStringList janelas;
        const auto leitor = [&janelas](int) { janelas << Obtem_Registro_TXT(); };
        // The stand-in R01 installs its own R28 reader: R02 puts this one in its place.
        Registra_Leitor(QStringLiteral("R02"), [leitor](int) {
            LerDummy();
            Registra_Leitor(QStringLiteral("R28"), leitor);
        });
        const QList<QByteArray> registros{R28("0001"),
                                          "R28 0002" + QByteArray(600, 'X'),
                                          "R28 0003",
                                          "R28 0004 A\xC7\xC3O" + QByteArray(40, 'Y'),
                                          "R28 0005 AB",
                                          R28("0006"),
                                          "R28 0007" + QByteArray(300, 'Z')};
        ScriptedResponder r;
        LerDisquete(Grava(Arquivo(QList<QByteArray>{Header(), R01, R02()} + registros + QList<QByteArray>{T9})));
        Remove_Leitores();
        QCOMPARE(janelas.size(), registros.size());
        for (qsizetype i = 0; i < registros.size(); ++i)
            QCOMPARE(janelas[i], Decodifica_Arquivo(registros[i]).leftJustified(2000, u' '));
    }

    // The run holds its keys back and writes them several at a time: the
    // key table ends as if each had been written when stored. A key stored
    // in a level that is rolled back is not kept (and so is no duplicate
    // later); one stored in a level that is released is; and the rows keep
    // the order the keys were stored in.
    void chaves_seguem_os_niveis_da_transacao()
    {
        Instala_R01(0);
        bool desfeita = false;
        const auto leitor = [&desfeita](int) {
            const QString registro = Obtem_Registro_TXT();
            if (Registro_Aceito == 0)
                return;
            const QString sub = registro.mid(4, 4);
            if (sub == QLatin1String("0002") && !desfeita) {
                desfeita = true;
                TransactionScope nivel(Banco::db());
                GravaChaveTXT();
                nivel.rollback();
            } else if (sub == QLatin1String("0003")) {
                TransactionScope nivel(Banco::db());
                GravaChaveTXT();
                QVERIFY(nivel.commit());
            } else {
                GravaChaveTXT();
            }
        };
        // The stand-in R01 installs its own R28 reader: R02 puts this one in its place.
        Registra_Leitor(QStringLiteral("R02"), [leitor](int) {
            LerDummy();
            Registra_Leitor(QStringLiteral("R28"), leitor);
        });
        ScriptedResponder r;
        QCOMPARE(LerDisquete(Grava(Arquivo({Header(), R01, R02(), R28("0001"), R28("0002"), R28("0003"), R28("0002"),
                                            R28("0001"), R28("0004"), T9}))),
                 -1);
        Remove_Leitores();
        QVERIFY2(Mostrou(r, QStringLiteral("900005")), qPrintable(r.textos().join(" | ")));
        QCOMPARE(Linhas(QStringLiteral("SELECT Co_Chave FROM Chaves_TXT ORDER BY rowid")),
                 (QList<QStringList>{{"R28 0001" "11222333000181" "00"}, {"R28 0003" "11222333000181" "00"},
                                     {"R28 0002" "11222333000181" "00"}, {"R28 0004" "11222333000181" "00"}}));
        const auto p = Pendencias();
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].mid(1), (QStringList{"900015", "", "R28 ", "00008"}));
    }

    // A transaction the database itself rolls back (as after a full disk)
    // takes the keys stored in it with it, those not yet written included.
    void chaves_de_transacao_perdida()
    {
        Instala_R01(0);
        Registra_Leitor(QStringLiteral("R02"), [](int) {
            LerDummy();
            Registra_Leitor(QStringLiteral("R28"), [](int) {
                const QString registro = Obtem_Registro_TXT();
                if (Registro_Aceito == 0)
                    return;
                GravaChaveTXT();
                if (registro.mid(4, 4) == QLatin1String("0002"))
                    QSqlQuery(Banco::db()).exec(QStringLiteral("ROLLBACK"));
            });
        });
        ScriptedResponder r;
        for (int i = 0; i < 10; ++i)
            r.responde(MessageService::vbCancel);
        LerDisquete(Grava(Arquivo({Header(), R01, R02(), R28("0001"), R28("0002"), T9})));
        Remove_Leitores();
        QVERIFY(!Mostrou(r, QStringLiteral("900005")));
        QVERIFY2(!r.textos().join(" ").contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive),
                 qPrintable(r.textos().join(" | ")));
        QCOMPARE(Linhas(QStringLiteral("SELECT Co_Chave FROM Chaves_TXT")), QList<QStringList>{});
        QCOMPARE(Linhas(QStringLiteral("SELECT count(*) FROM DECLARACAO")), (QList<QStringList>{{"0"}}));
    }

    // The numbers of a record's key read as toInt() reads them, the short
    // texts of ASCII digits without the general conversion included.
    void numero_texto_como_toint()
    {
        const QStringList textos{QString(), "", " ", "0", "00", "07", "12", "0030", " 7", "7 ", " 07 ", "+5", "-5",
                                 "1a", "a1", "1 2", "123456789", "999999999", "1234567890", "2147483647",
                                 "2147483648", "-2147483648", "1.0", "1,0", "0x10",
                                 QString(QChar(0xFF11)), QString(QChar(0x0663)), QStringLiteral("1") + QChar(0x00A0)};
        for (const QString &t : textos) {
            QCOMPARE(Numero_Texto(t), t.toInt());
            bool ok = false, esperado = false;
            QCOMPARE(Numero_Texto(t, &ok), t.toInt(&esperado));
            QCOMPARE(ok, esperado);
        }
    }

    void sequencias_e_campos()
    {
        QCOMPARE(Texto_Sequencia(12), QStringLiteral("00012"));
        QCOMPARE(Texto_Sequencia(32767), QStringLiteral("32767"));
        QCOMPARE(Texto_Sequencia(40000), QStringLiteral("0000040000"));
        Tabela_Pendencias.clear();
        grava_erro(QStringLiteral("4"), 1, QStringLiteral("R02"), 7, QStringLiteral("texto livre"), 5);
        grava_erro(QStringLiteral("2"), 1, QStringLiteral("R02"), 0, QStringLiteral("900015"), 5);
        QCOMPARE(Tabela_Pendencias[0].No_Mensagem, QStringLiteral("texto livre"));
        QCOMPARE(Tabela_Pendencias[0].No_Descricao, QStringLiteral("07"));
        QVERIFY(Tabela_Pendencias[1].No_Mensagem.startsWith(QStringLiteral("900015")));
        QCOMPARE(Tabela_Pendencias[1].No_Descricao, QString());
        Tabela_Pendencias.clear();
    }
};

QTEST_GUILESS_MAIN(tst_ImportarDeclaracao)
#include "tst_ImportarDeclaracao.moc"
