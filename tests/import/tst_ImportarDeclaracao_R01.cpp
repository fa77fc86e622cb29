/*
 * Tests how a declaration file is imported, from the checks on a single R01 record to whole runs
 * that store, replace or refuse a declaration. The record cases build an R01 from a few overridden
 * fields, hand it straight to CriticaR01 and read the pendencies from global state, which they
 * reset first because no run does it for them. The whole-run cases join records into a file in the
 * temporary program's folder, call LerDisquete, then compare the boxes shown and the rows left in
 * the database. Answers to boxes are scripted before the run starts, and snapshots of the database
 * are taken before it, so that a refused or broken run can be shown to have changed nothing.
 */
#include "Arquivo_Importacao.h"
#include "TestSupport.h"
#include "../declaration/Declaracao_Teste.h"

#include "declaration/Grava_Nova_Declaracao.h"
#include "declaration/Regras_Nova_Declaracao.h"

#include "delivery/F_GravarDeclaracao.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/F_ImportarDeclaracao.h"
#include "import/F_ImportarDeclaracao_R01.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace F_ImportarDeclaracao;
using namespace Arquivo_Importacao;

namespace {

// "name=value;name=value" as the R01 fields a row of cases overrides.
QMap<QString, QString> Campos(const QString &texto)
{
    // Empty parts are skipped, so an empty text gives an empty map, which means the default record
    // with nothing overridden.
    QMap<QString, QString> campos;
    // The value is everything after the first '=', so it may hold further '=' signs. A name given
    // twice keeps its last value.
    for (const QString &par : texto.split(u';', Qt::SkipEmptyParts))
        campos.insert(par.section(u'=', 0, 0), par.section(u'=', 1));
    return campos;
}

QStringList Pendencias()
{
    // Flattens the in-memory table to "code@field": the first six characters of the message are
    // the code, the description is the field number. "900240@14" is thus code 900240 at field 14.
    // The table's order is kept, so a comparison also checks the order in which the pendencies
    // were recorded.
    QStringList p;
    for (const tpPendencia &e : Tabela_Pendencias)
        p << e.No_Mensagem.left(6) + u'@' + e.No_Descricao;
    return p;
}

bool Mostrou(const ScriptedResponder &r, const QString &codigo)
{
    // Matches the start of a box's text, and any box will do: neither the order nor the number of
    // boxes is checked. The prefix may be longer than a code, as with "R01 - 993164", where the
    // record's name comes first.
    for (const QString &t : r.textos())
        if (t.startsWith(codigo))
            return true;
    return false;
}

}

// The tests count and list the whole DECLARACAO table, so each relies on beginning with a program
// that holds no declaration except the one it inserts itself.
class tst_ImportarDeclaracao_R01 : public Teste_Com_Programa
{
    Q_OBJECT

    // The file of the run; the sheet dictionary loaded, as the program's start does.
    QString Grava(const QByteArray &conteudo)
    {
        Geral::Carrega_Dicionario_Fichas();
        Banco::Carrega_Tabelas_Fichas();
        const QString caminho = programa->pasta() + QStringLiteral("/KOVA2011.TXT");
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        // The file object goes out of scope on return, which flushes and closes the file before
        // the caller hands the path to the import.
        f.write(conteudo);
        return caminho;
    }

    // Rows come back as lists of strings, so numbers are expected as text: a count of one is
    // {{"1"}}.
    QList<QStringList> Linhas(const QString &sql) { return ArquivoBanco(programa->banco()).linhas(sql); }

    int Declaracao_Guardada()
    {
        // A declaration at rest has In_Operacao and In_Decla_Excluida at 0. The name GUARDADA is
        // how the tests tell this row from the imported one, and its presence is what brings up
        // question 901100 in the replacement tests.
        QSqlQuery q(Banco::db());
        q.exec(QStringLiteral("INSERT INTO DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, In_Retificadora, "
                              "In_Forma_Tributacao, No_Nome_Empresarial, In_Operacao, In_Decla_Excluida) "
                              "VALUES ('11222333000181', '0', '0', '1', 'GUARDADA', 0, 0)"));
        // The id has to be read before the query object runs the next insert, which would replace
        // it with that of the GRUPO_INFO row.
        const int id = q.lastInsertId().toInt();
        q.exec(QStringLiteral("INSERT INTO GRUPO_INFO (In_Declaracao) VALUES (%1)").arg(id));
        return id;
    }

    // The database without the import's pendencies, which a run always writes.
    QMap<QString, QStringList> Banco_Sem_Pendencias()
    {
        // All the other tables stay in the dump, so a stray row left anywhere by a run makes the
        // snapshots before and after it differ.
        auto d = Despeja_Banco(programa->banco());
        d.remove(QStringLiteral("ERRO_PENDENCIA"));
        return d;
    }

private slots:
    void initTestCase()
    {
        // The years agree with the data used below, such as the event of 15 March (1503) expected
        // in the database as 15032011.
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Ano_Calendario = QStringLiteral("2010");
    }

    void init_caso() {}

    // The tests of R01, a case per order and code.
    void criticas_data()
    {
        // The first column names only what differs from the default R01. The row "valido" shows
        // that the default passes, so the pendencies of another row come from its own overrides.
        QTest::addColumn<QString>("campos");
        QTest::addColumn<QStringList>("pendencias");

        QTest::newRow("valido") << "" << QStringList();
        QTest::newRow("forma 0") << "In_Forma_Tributacao=0" << QStringList{"900240@14"};
        // This row and the next differ only in the entity code: 13 is refused at field 47 while
        // the higher 99 is taken, so the check cannot be a plain upper limit.
        QTest::newRow("entidade 13") << "In_Forma_Tributacao=6;In_Qualificacao_PJ=0;In_Tipo_Entidade_Imunes_Isentas=13"
                                     << QStringList{"900240@47"};
        QTest::newRow("entidade 99") << "In_Forma_Tributacao=6;In_Qualificacao_PJ=0;In_Tipo_Entidade_Imunes_Isentas=99"
                                     << QStringList();
        // A receipt number and the rectifying mark must go together. This row has the number
        // without the mark, the next the mark without the number; both are reported at field 07,
        // under different codes.
        QTest::newRow("original com recibo") << "Nu_RecDecRetificada=000000000019" << QStringList{"900255@07"};
        QTest::newRow("retificadora sem recibo") << "In_Retificadora=1" << QStringList{"900900@07"};
        QTest::newRow("normal terminando antes de 31/12") << "Da_Periodo_Final=3006" << QStringList{"900310@11"};
        // In a special situation the period must end on the day of the event, not on 31/12. Here
        // it ends on 3105 with the event on 3006, and is refused; in the next row both are 3006,
        // and it passes.
        QTest::newRow("especial fora da data do evento")
            << "In_Situacao_Declaracao=1;In_Evento=1;Da_Evento=3006;Da_Periodo_Final=3105"
            << QStringList{"900320@11"};
        QTest::newRow("especial na data do evento")
            << "In_Situacao_Declaracao=1;In_Evento=1;Da_Evento=3006;Da_Periodo_Final=3006" << QStringList();
        // Form 4 needs some quarters under arbitration but not all four: 1111 gives 900400 and
        // 0000, in the next row, gives 900390.
        QTest::newRow("forma 4 tudo arbitrado") << "In_Forma_Tributacao=4;In_Trimestres_Arbitramento=1111"
                                                << QStringList{"900400@17"};
        QTest::newRow("forma 4 nada arbitrado") << "In_Forma_Tributacao=4;In_Trimestres_Arbitramento=0000"
                                                << QStringList{"900390@17"};
        // The second quarter is the 0 in 1011, and that one gap is enough for 900420 under form 3.
        QTest::newRow("forma 3 trimestre sem arbitramento")
            << "In_Forma_Tributacao=3;In_Forma_Apuracao=2;In_Trimestres_Arbitramento=1011" << QStringList{"900420@17"};
        QTest::newRow("forma 8 combinacao inexistente")
            << "In_Forma_Tributacao=8;In_Forma_Apuracao=0;In_Trimestres_Apuracao_IR_CSLL=1234"
            << QStringList{"900397@18"};
        QTest::newRow("forma 9 combinacao inexistente")
            << "In_Forma_Tributacao=9;In_Forma_Apuracao=0;In_Trimestres_Apuracao_IR_CSLL=1234"
            << QStringList{"900397@18"};
        QTest::newRow("forma 8 combinacao existente")
            << "In_Forma_Tributacao=8;In_Forma_Apuracao=0;In_Trimestres_Apuracao_IR_CSLL=3222" << QStringList();
        // Every failing form is recorded; no rule between fields then.
        QTest::newRow("varios erros de forma")
            << "In_Situacao_Declaracao=2;Nu_RecDecRetificada=00000000001A;In_Forma_Tributacao=0;In_ZPE=2"
            << QStringList{"900240@05", "900240@07", "900240@14", "900240@45"};
        QTest::newRow("receita bruta nao numerica") << "Va_RBT=ABC" << QStringList{"900240@50"};
        // The sign stands before the zero filling, and this shape has to pass as a number where
        // ABC does not.
        QTest::newRow("receita bruta negativa do gravador") << "Va_RBT=-0000000010000" << QStringList();
        // One overridden name covers two fields of the record, so a bad key is reported twice, at
        // 02 and at 03.
        QTest::newRow("chave da ficha") << "Nu_Ficha_Chave=X0001" << QStringList{"900240@02", "900240@03"};
        // 3102 reads as 31 February. Only the date itself is reported: with a field failing in
        // form, the rule comparing the period's end with the event is not reached.
        QTest::newRow("data do evento invalida") << "In_Situacao_Declaracao=1;In_Evento=1;Da_Evento=3102"
                                                 << QStringList{"900240@09"};
        QTest::newRow("imune com inovacao") << "In_Forma_Tributacao=7;In_Qualificacao_PJ=0;"
                                               "In_Tipo_Entidade_Imunes_Isentas=05;In_Inovacao_Tecnologica=1"
                                            << QStringList{"900240@28"};
        QTest::newRow("csll 15 sem resposta") << "In_PJ_Sujeita_Aliquota_CSLL_15=0" << QStringList{"901170@51"};
        // The period ends on 3006, as in the normal declaration refused above with 900310, but
        // with these fields only 900495 is expected.
        QTest::newRow("desenquadramento no exercicio")
            << "In_Desenquadramento=1;Da_Desenquadramento=01072011;Da_Periodo_Final=3006"
            << QStringList{"900495@49"};
    }
    void criticas()
    {
        QFETCH(QString, campos);
        QFETCH(QStringList, pendencias);
        // CriticaR01 adds to these globals, and earlier rows leave their results there, so each
        // row starts them afresh.
        Tabela_Pendencias.clear();
        Declaracao_Rejeitada = 0;
        // R01 is the second record of a file, after the header.
        Sequencia_Registro = 2;
        CriticaR01(Texto_R01(Campos(campos)));
        QCOMPARE(Pendencias(), pendencias);
        // Every pendency in these rows rejects the declaration, which is flagged with -1; 0 means
        // it goes on.
        QCOMPARE(Declaracao_Rejeitada, pendencias.isEmpty() ? 0 : -1);
    }

    // Every entity type of the delivered table, under its form of taxation,
    // with Refis and without: the new-declaration dialog offers it (with
    // Refis every type but the fund administrators 06, 11 and 12 of form 7),
    // and the declaration it makes of that type, its R01 as the delivery
    // writer writes it, passes the import's checks of R01. A row added to
    // the table is a case of its own.
    void every_entity_type_offered_writes_an_r01_the_import_takes_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<bool>("refis");
        QTest::addColumn<QString>("tipo");
        // A second temporary program, used only to read the table as delivered; it is gone when
        // this function ends, and the rows keep copies of the values.
        ProgramaTemporario entregue;
        const QList<QStringList> tipos = ArquivoBanco(entregue.banco()).linhas(QStringLiteral(
            "SELECT In_Forma_Tributacao, Co_Tipo_Entidade_Imunes_Isentas, No_Tipo_Entidade_Imunes_Isentas "
            "FROM CB_TIPO_ENTIDADE_IMUNES_ISENTAS ORDER BY In_Forma_Tributacao, Nu_Ordem"));
        // The size is tested first, so an empty result fails here instead of being indexed, and a
        // lost table cannot pass as a test without cases.
        QVERIFY(tipos.size() > 1 && tipos[0].size() == 3);
        for (const QStringList &t : tipos)
            for (const bool refis : {false, true})
                QTest::addRow("form %s, %s %s%s", qPrintable(t[0]), qPrintable(t[1]), qPrintable(t[2]),
                              refis ? ", Refis" : "")
                    << t[0] << refis << t[1];
    }
    void every_entity_type_offered_writes_an_r01_the_import_takes()
    {
        // Follows a type along its whole path: the list the dialog offers, the rules applied on
        // choosing it, the stored declaration, the R01 written from that, and the import's checks.
        QFETCH(QString, forma);
        QFETCH(bool, refis);
        QFETCH(QString, tipo);
        const auto fonte = Regras_Nova_Declaracao::Fonte_Qualificacoes(forma, refis);
        QVERIFY(fonte);
        QSqlQuery lista(Banco::db());
        QVERIFY(Banco::Executa(fonte->sql, fonte->valores, &lista));
        QStringList oferecidos;
        while (lista.next())
            oferecidos << lista.value(QStringLiteral("Co_Tipo_Entidade_Imunes_Isentas")).toString();
        // For these types the test ends once their absence is proved, since there is no
        // declaration to make. Under form 7 with Refis, type 11 must be missing; without Refis it
        // goes through the whole path.
        if (refis && forma == u"7" && QStringList{"06", "11", "12"}.contains(tipo)) {
            QVERIFY2(!oferecidos.contains(tipo), qPrintable(oferecidos.join(u' ')));
            return;
        }
        QVERIFY2(oferecidos.contains(tipo), qPrintable(QStringLiteral("offered: ") + oferecidos.join(u' ')));

        // Made as the dialog makes it on Ok, the CSLL assessment "Desobrigada".
        Teste::Prepara_Programa();
        tpNovaDeclaracao d = Teste::Nova(forma, QStringLiteral("3"));
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = QStringLiteral("0");
        d.In_Refis = refis ? QStringLiteral("1") : QStringLiteral("0");
        Regras_Nova_Declaracao::Define_Forma_Tributacao(d, forma);
        Regras_Nova_Declaracao::Define_Qualificacao(d, tipo);
        // Validation and storing take no arguments and work on this global, so it has to be filled
        // after the form and the type have been applied to d.
        User_Types_Public::Nova_Declaracao = d;
        ScriptedResponder caixas;
        QVERIFY2(Grava_Nova_Declaracao::Valida_Nova_Declaracao(), qPrintable(caixas.textos().join(u'\n')));
        QVERIFY2(Grava_Nova_Declaracao::Grava_Nova_Declaracao() == Grava_Nova_Declaracao::Desfecho::Criada,
                 qPrintable(caixas.textos().join(u'\n')));

        const QString r01 = F_GravarDeclaracao::Monta_R01(
            F_GravarDeclaracao::Le_Declaracao(User_Types_Public::Declaracao_Corrente.In_Declaracao));
        // Positions count from 0, so the type sits in the 91st and 92nd characters. Without this
        // check, a record that lost its type could pass the import's checks for the wrong reason.
        QCOMPARE(r01.mid(90, 2), tipo);
        Tabela_Pendencias.clear();
        Declaracao_Rejeitada = 0;
        Sequencia_Registro = 2;
        // A line of the file goes on past the Tamanho_R01 characters that Monta_R01 builds, so ten
        // more are added to give the check a record of the file's shape.
        CriticaR01(r01 + QStringLiteral("0123456789"));
        QCOMPARE(Pendencias(), QStringList());
        QCOMPARE(Declaracao_Rejeitada, 0);
    }

    // A whole file: the provisional declaration is the committed one, with
    // what R01 and the period routine gave it; R02 and R03 fill it in.
    void arquivo_importado()
    {
        ScriptedResponder r;
        const auto r01 = R01(Campos(QStringLiteral("In_Situacao_Declaracao=1;In_Evento=1;Da_Evento=1503;"
                                                   "Da_Periodo_Final=1503")));
        // The name carries an apostrophe and an accented letter, so it also shows that neither the
        // SQL nor the file's encoding damages it.
        QCOMPARE(LerDisquete(Grava(Arquivo({Header(), r01, R02(QStringLiteral("PADARIA D'ÁVILA LTDA"), QStringLiteral("1122233300018110")),
                                          R03(QStringLiteral("11144477735"), QStringLiteral("1122233300018110")), T9}))),
                 -1);
        QVERIFY2(Mostrou(r, QStringLiteral("900005")), qPrintable(r.textos().join(" | ")));
        const auto d = Linhas(QStringLiteral(
            "SELECT In_Operacao, In_Decla_Excluida, In_Importacao, Da_Evento, No_Nome_Empresarial, "
            "In_Trimestres_Periodo, Pri_Mes_Periodo, Ult_Mes_Periodo, Nu_RecDecRetificada, Va_RBT FROM DECLARACAO"));
        // The event 1503 is stored with its year as 15032011, and a period ending on 15 March
        // covers months 1 to 3, hence only the first quarter in "1000". In_Operacao and
        // In_Decla_Excluida are back at 0, as for a declaration at rest.
        QCOMPARE(d, (QList<QStringList>{{"0", "0", "1", "15032011", "PADARIA D'ÁVILA LTDA", "1000", "1", "3", "", "1000"}}));
        QCOMPARE(User_Types_Public::Declaracao_Corrente.No_Nome_Empresarial.trimmed(), QStringLiteral("PADARIA D'ÁVILA LTDA"));
        QCOMPARE(Linhas(QStringLiteral("SELECT No_Representante, Nu_CPF_Representante, No_Responsavel "
                                       "FROM REPRESENTANTE_RESPONSAVEL")),
                 (QList<QStringList>{{"JOANA SILVA", "11144477735", "CARLOS CONTADOR"}}));
        QCOMPARE(Linhas(QStringLiteral("SELECT count(*) FROM GRUPO_INFO")), (QList<QStringList>{{"1"}}));
        // What the writer makes of the stored row is the record read.
        const QString escrito = F_GravarDeclaracao::Monta_R01(
            F_GravarDeclaracao::Le_Declaracao(User_Types_Public::Declaracao_Corrente.In_Declaracao));
        // The record read is cut to the length the writer builds, leaving out what follows in the
        // file's line.
        QCOMPARE(escrito, QString::fromLatin1(r01.left(F_GravarDeclaracao::Tamanho_R01)));
        QCOMPARE(Linhas(QStringLiteral("SELECT count(*) FROM ERRO_PENDENCIA")), (QList<QStringList>{{"0"}}));
    }

    // A second R02 is a repeated record: the first one's data stay.
    void segundo_r02_nao_substitui()
    {
        ScriptedResponder r;
        LerDisquete(Grava(Arquivo({Header(), R01(), R02(QStringLiteral("PRIMEIRA LTDA")),
                                   R02(QStringLiteral("SEGUNDA LTDA")), T9})));
        QCOMPARE(Linhas(QStringLiteral("SELECT No_Nome_Empresarial FROM DECLARACAO")),
                 (QList<QStringList>{{"PRIMEIRA LTDA"}}));
        // The records are numbered from the header as 1, which makes the second R02 number 4.
        QCOMPARE(Linhas(QStringLiteral("SELECT substr(No_Mensagem, 1, 6), CO_SEQUENCIA FROM ERRO_PENDENCIA")),
                 (QList<QStringList>{{"900015", "00004"}}));
    }

    // A refused R03 field is a pendency of the declaration, which is still imported.
    void r03_recusado()
    {
        ScriptedResponder r;
        // The number differs from the accepted 11144477735 only in its last two digits, the check
        // digits of a CPF.
        LerDisquete(Grava(Arquivo({Header(), R01(), R02(), R03(QStringLiteral("11144477700")), T9})));
        QVERIFY(Mostrou(r, QStringLiteral("900005")));
        const auto id = Linhas(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO"));
        // The pendency carries the declaration's own id, because the declaration was stored; a run
        // that stores nothing leaves its list under 0.
        QCOMPARE(Linhas(QStringLiteral("SELECT In_Declaracao, substr(No_Mensagem, 1, 6), No_Descricao, Co_Chave, "
                                       "CO_SEQUENCIA FROM ERRO_PENDENCIA")),
                 (QList<QStringList>{{id[0][0], "900240", "08", "R03 ", "00004"}}));
        // Counting a column skips nulls, so 0 means that no representative's name was kept: one
        // refused field holds back the valid ones of the same record too.
        QCOMPARE(Linhas(QStringLiteral("SELECT count(No_Representante) FROM REPRESENTANTE_RESPONSAVEL")),
                 (QList<QStringList>{{"0"}}));
    }

    // An R01 that fails rejects the file: nothing is written but its pendencies.
    void r01_recusado()
    {
        const int guardada = Declaracao_Guardada();
        // Taken with a declaration already stored, so the comparison also shows that a rejected
        // file does not touch existing data.
        const auto antes = Banco_Sem_Pendencias();
        ScriptedResponder r;
        LerDisquete(Grava(Arquivo({Header(), R01(Campos(QStringLiteral("In_Forma_Tributacao=0;Va_RBT=ABC"))),
                                   R02(), T9})));
        QVERIFY(Mostrou(r, QStringLiteral("900006")));
        QCOMPARE(Banco_Sem_Pendencias(), antes);
        // Both failures are listed, in field order, under record 2: the check does not stop at the
        // first.
        QCOMPARE(Linhas(QStringLiteral("SELECT substr(No_Mensagem, 1, 6), No_Descricao, Co_Chave, CO_SEQUENCIA "
                                       "FROM ERRO_PENDENCIA ORDER BY rowid")),
                 (QList<QStringList>{{"900240", "14", "R01", "00002"}, {"900240", "50", "R01", "00002"}}));
        QVERIFY(guardada > 0);
    }

    // Characters outside the file's set in R01: a box of their own, and the
    // file is refused.
    void r01_com_caracter_invalido()
    {
        ScriptedResponder r;
        QByteArray r01 = R01();
        // One character is replaced in place, so the record keeps its length and only the
        // character itself can be refused.
        r01[60] = '#';
        LerDisquete(Grava(Arquivo({Header(), r01, R02(), T9})));
        QVERIFY2(Mostrou(r, QStringLiteral("R01 - 993164")), qPrintable(r.textos().join(" | ")));
        QVERIFY(Mostrou(r, QStringLiteral("900006")));
        QCOMPARE(Linhas(QStringLiteral("SELECT count(*) FROM DECLARACAO")), (QList<QStringList>{{"0"}}));
    }

    // The replacement is asked at R01: Yes marks the stored declaration for
    // replacement while the file is read, and the commit replaces it.
    void substituicao_aceita()
    {
        const int guardada = Declaracao_Guardada();
        QList<QStringList> durante;
        // The run calls this hook as it goes, which lets the test look at the database between the
        // answer and the commit. It keeps the first sight of the rows after the provisional
        // declaration has an id and ignores later calls.
        Atualiza_Pic = [&] {
            // Seen inside the run's own transaction.
            if (!durante.isEmpty() || Id_Declaracao_Nova == 0)
                return;
            // The query uses the program's own connection, because SQLite hides uncommitted rows
            // from any other.
            QSqlQuery q(Banco::db());
            q.exec(QStringLiteral("SELECT In_Declaracao, In_Operacao, In_Decla_Excluida FROM DECLARACAO "
                                  "ORDER BY In_Declaracao"));
            while (q.next())
                durante << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
        };
        ScriptedResponder r;
        r.responde(MessageService::vbYes);
        LerDisquete(Grava(Arquivo({Header(), R01(), R02(), T9})));
        // The hook holds a reference to a local list, so it is removed before the checks, which
        // leave the function when they fail; a later run would otherwise call it with the list
        // gone.
        Atualiza_Pic = nullptr;
        QVERIFY(r.textos().first().startsWith(QStringLiteral("901100")));
        QVERIFY(r.textos().first().contains(QStringLiteral("GUARDADA")));
        // The question's default answer is No, so replacing a declaration takes a deliberate
        // choice.
        QCOMPARE(MessageService::respostaPadrao(r.pedidos.first().estilo), int(MessageService::vbNo));
        const QString nova = QString::number(User_Types_Public::Declaracao_Corrente.In_Declaracao);
        // During the run the two rows point at each other. With ids 1 and 2, the stored one is {1,
        // 999, 2} and the provisional one {2, 1, 1}; after the commit only the second is left,
        // with both marks at 0.
        QCOMPARE(durante, (QList<QStringList>{{QString::number(guardada), "999", nova}, {nova, "1", QString::number(guardada)}}));
        QCOMPARE(Linhas(QStringLiteral("SELECT In_Declaracao, In_Operacao, In_Decla_Excluida, No_Nome_Empresarial "
                                       "FROM DECLARACAO")),
                 (QList<QStringList>{{nova, "0", "0", "IMPORTADA"}}));
    }

    // No to the replacement: the database as it was.
    void substituicao_recusada()
    {
        Declaracao_Guardada();
        // The dump includes the pendencies here, unlike the other snapshots: answering No must not
        // write even those.
        const auto antes = Despeja_Banco(programa->banco());
        ScriptedResponder r;
        r.responde(MessageService::vbNo);
        LerDisquete(Grava(Arquivo({Header(), R01(), R02(), T9})));
        QVERIFY(r.textos().first().startsWith(QStringLiteral("901100")));
        QVERIFY(!Mostrou(r, QStringLiteral("900005")));
        QCOMPARE(Despeja_Banco(programa->banco()), antes);
    }

    // A run that does not end well leaves the stored declaration row for row,
    // its journal at 0/0 and no provisional row, even after Yes. The list of
    // the records refused (a second R02) is written in the declaration's own
    // transaction: when it cannot be, nothing of the declaration is
    // committed, and the list goes in for no declaration, as a run that
    // stores nothing leaves it.
    void substituicao_interrompida_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("gatilho");
        QTest::newRow("arquivo sem T9") << "cortado" << QString();
        // The trigger fires only when In_Operacao is set to 0, so the marks made during the run
        // (999 and 1) go through and the failure falls on the final step.
        QTest::newRow("falha na efetivacao")
            << "efetivacao"
            << "CREATE TRIGGER Falha_Efetivacao BEFORE UPDATE OF In_Operacao ON DECLARACAO "
               "WHEN new.In_Operacao = 0 BEGIN SELECT RAISE(ABORT, 'disco'); END";
        // Only rows that belong to a declaration are blocked. The same list written again under
        // declaration 0 gets through, which the last check of the test depends on.
        QTest::newRow("falha na lista da declaracao")
            << "pendencias"
            << "CREATE TRIGGER Falha_Pendencias BEFORE INSERT ON ERRO_PENDENCIA "
               "WHEN new.In_Declaracao <> 0 BEGIN SELECT RAISE(ABORT, 'disco'); END";
    }
    void substituicao_interrompida()
    {
        QFETCH(QString, caso);
        QFETCH(QString, gatilho);
        Declaracao_Guardada();
        if (!gatilho.isEmpty())
            ArquivoBanco(programa->banco()).executa(gatilho);
        const auto antes = Banco_Sem_Pendencias();
        ScriptedResponder r;
        // The answers are used in order: Yes to the replacement, then Cancel for whatever boxes
        // the failure brings up, with some to spare.
        r.responde(MessageService::vbYes);
        for (int i = 0; i < 5; ++i)
            r.responde(MessageService::vbCancel);
        // The repeated R02 gives each case one refused record, so there is a list to write;
        // leaving out T9 is what makes the file a cut one.
        QList<QByteArray> linhas{Header(), R01(), R02(), R02()};
        if (caso != u"cortado")
            linhas << T9;
        LerDisquete(Grava(Arquivo(linhas)));
        QVERIFY(!Mostrou(r, QStringLiteral("900005")));
        QCOMPARE(Banco_Sem_Pendencias(), antes);
        QCOMPARE(Linhas(QStringLiteral("SELECT In_Operacao, In_Decla_Excluida, No_Nome_Empresarial FROM DECLARACAO")),
                 (QList<QStringList>{{"0", "0", "GUARDADA"}}));
        // The refused R02 is listed under declaration 0 in each of the cases, whether the run
        // broke on the file, on the commit or on the list itself.
        QCOMPARE(Linhas(QStringLiteral("SELECT In_Declaracao, In_Mensagem, Co_Chave FROM ERRO_PENDENCIA "
                                       "WHERE In_Modulo = 3")),
                 (QList<QStringList>{{"0", "2", "R02 "}}));
    }

    // The program killed during a run that replaces a declaration, while the
    // file is read: the next start finds the stored declaration as it was.
    void morte_durante_a_importacao()
    {
        Declaracao_Guardada();
        // The second R02 is refused: its key was loaded already.
        const QString caminho = Grava(Arquivo({Header(), R01(), R02(), R02(), R03(), T9}));
        // Taken before the fork, so the parent holds the expected state while the child works on
        // the same database file.
        const auto antes = Banco_Sem_Pendencias();
        const pid_t filho = ::fork();
        QVERIFY(filho >= 0);
        if (filho == 0) {
            ScriptedResponder r;
            r.responde(MessageService::vbYes);
            // Ends the child at the first progress step after the provisional declaration exists.
            // _exit runs no destructors, so nothing is rolled back or closed, as when a process is
            // killed.
            Mostra_Progresso = [](int valor) {
                if (valor >= 1 && Id_Declaracao_Nova != 0)
                    ::_exit(0);
            };
            // With a cache of two pages SQLite has to write changed pages to the file before the
            // commit. The kill then leaves a file that was really altered, not one whose changes
            // were all still in memory.
            Banco::db().exec(QStringLiteral("PRAGMA cache_size = 2"));
            LerDisquete(caminho);
            ::_exit(3);
        }
        int estado = 0;
        QCOMPARE(::waitpid(filho, &estado, 0), filho);
        // Status 0 comes only from the progress hook. A 3 would mean the run came to its end
        // without being stopped, and a crash would fail the first half of the test.
        QVERIFY(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
        // The program starts again on the database the run left.
        Banco::Fecha_Banco_Dados();
        // The connection is opened anew before the recovery, which works on the database; keeping
        // the old one would not show what a fresh start finds.
        QVERIFY(Banco::Conecta(programa->banco()));
        Formularios::Recupera_Operacoes_Interrompidas();
        QCOMPARE(Banco_Sem_Pendencias(), antes);
        QCOMPARE(Linhas(QStringLiteral("SELECT In_Operacao, In_Decla_Excluida, No_Nome_Empresarial FROM DECLARACAO")),
                 (QList<QStringList>{{"0", "0", "GUARDADA"}}));
    }
};

// The .moc include has to come after the class, because Q_OBJECT is used in a source file and the
// generated code needs the full definition.
QTEST_MAIN(tst_ImportarDeclaracao_R01)
#include "tst_ImportarDeclaracao_R01.moc"
