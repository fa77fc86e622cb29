// What the screens let a user store, its delivery file gives back whole: the
// roads that once led to a record the import refused, each as the user takes
// it (the keys on a sheet, a list, the new-declaration dialog's alteration),
// written, imported into a fresh program folder, verified and written again:
// no pendency of the import, the same records, the same issues and the same
// stored figures.
#include "../backup/Copia_Programa_Novo.h"
#include "../declaration/Declaracao_Teste.h"
#include "../sheets/forms/Informacoes_Teste.h"
#include "Declaracao_Formularios.h"
#include "Ida_Volta_Teste.h"
#include "declaration/Grava_Nova_Declaracao.h"
#include "sheets/forms/frmGenericoDuasColunas.h"
#include "sheets/forms/frmGenericoUmaColuna.h"
#include "sheets/lists/DS_Rotinas.h"

#include <QTemporaryDir>

using namespace Ida_Volta_Teste;
using Copia_Programa_Novo::No_Menu;

namespace {

// The grid column of a quarter's value column on the open sheet; -1 when none.
int Coluna_Do_Trimestre(int trimestre, int colunaValor)
{
    for (int c = 2; c <= User_Types_Public::Definicao_Ficha.Nu_Max_Colunas; ++c)
        if (Config_Fichas::Obtem_Trimestre_Coluna(c) == trimestre && Config_Fichas::Coluna_Valor_Grade(c) == colunaValor)
            return c;
    return -1;
}

// Amounts typed on a sheet's grid, by line item, in one grid column: the
// cursor placed on the line, the figure typed and Enter.
void Digita(Grade_Linhas *g, int coluna, const QList<QPair<int, QString>> &valores)
{
    QVERIFY(coluna >= 2);
    for (const auto &[item, valor] : valores) {
        QVERIFY2(VarPublica::Linha_Por_Item.contains(item), qPrintable(QString::number(item)));
        g->posiciona(VarPublica::Linha_Por_Item.value(item), coluna);
        Grade_Teste::Digita(g, valor);
        Grade_Teste::Tecla(g, Qt::Key_Enter);
    }
}

// A stored field of every row of a table of a declaration, in the table's
// order: "4: 1500.00".
QStringList Gravados(const QString &tabela, const QString &chave, const QString &campo, int declaracao)
{
    QSqlQuery q(Banco::db());
    QStringList r;
    if (!Banco::Executa(QStringLiteral("SELECT %1, %2 FROM %3 WHERE In_Declaracao = ? ORDER BY %1, rowid")
                            .arg(chave, campo, tabela),
                        {declaracao}, &q))
        return {QStringLiteral("<no query>")};
    while (q.next()) {
        const QVariant v = q.value(1);
        r << q.value(0).toString() + QStringLiteral(": ")
                 + (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString());
    }
    return r;
}

}

class tst_ImportarDeclaracao_Guardas : public Teste_Ida_Volta
{
    Q_OBJECT

    // A declaration made as the new-declaration dialog makes it (altered in
    // place when one of its identity is stored and `alteracao` is set), its
    // registration sheets filled.
    static int Cria(const tpNovaDeclaracao &d, bool alteracao = false)
    {
        Grava_Nova_Declaracao::Exibe_Resumo = [alteracao] {
            VarPublica::Dados_Resumo[5] = alteracao ? QStringLiteral("4") : QStringLiteral("0");
        };
        ScriptedResponder caixas;
        QString falha;
        // The dialog's messages shown and answered by their default button.
        VarPublica::Mensagens_Ativas = -1;
        const int chave = Declaracao_Formularios::Cria(d, falha);
        Grava_Nova_Declaracao::Exibe_Resumo = [] {};
        if (chave == 0 || !Declaracao_Formularios::Preenche_Cadastro(chave)) {
            QTest::qFail(qPrintable(falha + u'\n' + caixas.textos().join(u'\n')), __FILE__, __LINE__);
            return 0;
        }
        return chave;
    }

    static void Prepara()
    {
        QVERIFY(Grade_Teste::Prepara());
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Declaracao_Maxima_Bm::Carrega_Dicionario();
    }

private slots:
    // Forms 8 and 9 are assessed by quarter, and a quarter on monthly
    // estimates (code "1") takes the estimates paid: 12A lines 19 and 20, 17
    // lines 81 and 82, typed in the second quarter of "3141".
    void estimates_paid_in_a_quarter_of_monthly_estimates()
    {
        Prepara();
        tpNovaDeclaracao d = Teste::Nova(QStringLiteral("9"), QStringLiteral("0"));
        d.In_Refis = QStringLiteral("1");
        d.In_Trimestres_Apuracao_IR_CSLL.Define(QStringLiteral("3141"));
        const int origem = Cria(d);
        QVERIFY(origem != 0);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao, QStringLiteral("2"));
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        {
            auto f = Grade_Teste::Abre<frmGenericoUmaColuna>(QStringLiteral("12A"));
            QVERIFY(f);
            Digita(f->TDBGrid1, Coluna_Do_Trimestre(2, 1), {{19, "1500"}, {20, "700"}});
            f->close();
        }
        {
            auto f = Grade_Teste::Abre<frmGenericoDuasColunas>(QStringLiteral("17"));
            QVERIFY(f);
            Digita(f->TDBGrid1, Coluna_Do_Trimestre(2, 1), {{81, "900"}, {82, "300"}});
            f->close();
        }
        if (QTest::currentTestFailed())
            return;
        const Seguidos estimativas = [](int declaracao) {
            return Gravados(QStringLiteral("PJ_IR_LUCRO_REAL"), QStringLiteral("In_Trimestre"),
                            QStringLiteral("Linha_19 || ' ' || Linha_20"), declaracao)
                   + Gravados(QStringLiteral("PJ_CSLL_LUCRO_REAL"), QStringLiteral("In_Trimestre"),
                              QStringLiteral("In_Coluna || ' ' || Linha_81 || ' ' || Linha_82"), declaracao);
        };
        const QStringList digitadas = estimativas(origem);
        QVERIFY2(digitadas.contains(QStringLiteral("2: 1500.0 700.0")) && digitadas.contains(QStringLiteral("2: 1 900.0 300.0")),
                 qPrintable(digitadas.join(u'\n')));
        No_Menu();
        Ida_E_Volta(origem, estimativas);
    }

    // Sheet 70's numbers of people, whole numbers the record writes as its
    // amounts, with two decimals: twenty thousand employees typed in line 34.
    void numbers_of_people_on_sheet_70()
    {
        Prepara();
        const int origem = Cria(Teste::Nova());
        QVERIFY(origem != 0);
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        {
            auto f = Informacoes_Teste::Abre_Informacoes(QStringLiteral("frmInformacoesPrevidenciarias"),
                                                         QStringLiteral("70"));
            QVERIFY(f);
            Digita(f->TDBGrid1, 2, {{1, "350000"}, {34, "20000"}});
            f->close();
        }
        if (QTest::currentTestFailed())
            return;
        const Seguidos pessoas = [](int declaracao) {
            return Gravados(QStringLiteral("PJ_INFORMACOES_PREVIDENCIARIAS"), QStringLiteral("In_Coluna"),
                            QStringLiteral("Linha_34"), declaracao);
        };
        QCOMPARE(pessoas(origem), QStringList{"1: 20000.00"});
        No_Menu();
        Ida_E_Volta(origem, pessoas);
    }

    // An insurer (qualification 3) types 04C's line 47, the costs of
    // acquiring capitalisation bonds: a line of its own that shares its number
    // and table with the cost sheet's line the option rules govern.
    void line_47_of_the_insurers_sheet()
    {
        Prepara();
        tpNovaDeclaracao d = Teste::Nova();
        d.In_Qualificacao_PJ = QStringLiteral("3");
        const int origem = Cria(d);
        QVERIFY(origem != 0);
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        {
            auto f = Grade_Teste::Abre<frmGenericoUmaColuna>(QStringLiteral("04C"));
            QVERIFY(f);
            Digita(f->TDBGrid1, 2, {{47, "1250"}});
            f->close();
        }
        if (QTest::currentTestFailed())
            return;
        const Seguidos custos = [](int declaracao) {
            return Gravados(QStringLiteral("PJ_DESPESAS_CUSTOS"), QStringLiteral("In_Coluna"),
                            QStringLiteral("Linha_47"), declaracao);
        };
        QVERIFY2(custos(origem).contains(QStringLiteral("1: 1250.00")), qPrintable(custos(origem).join(u'\n')));
        No_Menu();
        Ida_E_Volta(origem, custos);
    }

    // The successors of a partial split-up listed, then the event altered in
    // the new-declaration dialog: each row says the declaration's event and
    // date, and a single successor keeps no share of the equity.
    void successors_after_the_event_is_altered_data()
    {
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("sucessoras");
        QTest::newRow("another date") << "6" << "20062011" << 2;
        QTest::newRow("a merger, one successor") << "3" << "30062011" << 1;
    }

    void successors_after_the_event_is_altered()
    {
        QFETCH(QString, evento);
        QFETCH(QString, data);
        QFETCH(int, sucessoras);
        Prepara();
        tpNovaDeclaracao d = Teste::Nova();
        d.In_Situacao_Declaracao = QStringLiteral("1");
        d.In_Evento = QStringLiteral("6");
        d.Da_Periodo_Final = QStringLiteral("3006");
        d.Da_Evento = QStringLiteral("30062011");
        const int antiga = Cria(d);
        QVERIFY(antiga != 0);
        QList<Registro> linhas;
        const QStringList cnpjs{Declaracao_Valida::Cnpj(QStringLiteral("44555666"), 1), Declaracao_Valida::Cnpj(QStringLiteral("77888999"), 1)};
        for (int i = 0; i < sucessoras; ++i)
            linhas << Registro{{"Nu_CNPJ_Sucessora", cnpjs[i]},
                               {"No_Empresarial", QStringLiteral("SUCESSORA %1 LTDA").arg(i + 1)},
                               {"Va_Percentual_Patrimonio_Liquido", QStringLiteral("%1").arg(30 + 10 * i)}};
        const QString incluidas = Declaracao_Formularios::Inclui_Linhas(QStringLiteral("66"), DS_Rotinas::Descricao, linhas);
        QVERIFY2(incluidas.isEmpty(), qPrintable(incluidas));

        d.In_Evento = evento;
        d.Da_Evento = data;
        d.Da_Periodo_Final = data.left(4);
        const int origem = Cria(d, true);
        QVERIFY(origem != 0 && origem != antiga);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Evento, evento);
        const Seguidos sucessoras66 = [](int declaracao) {
            return Gravados(QStringLiteral("PJ_DADOS_SUCESSORAS"), QStringLiteral("N"),
                            QStringLiteral("In_Evento || ' ' || Da_Evento || ' ' || Nu_CNPJ_Sucessora || ' ' || "
                                           "Va_Percentual_Patrimonio_Liquido"),
                            declaracao);
        };
        const QStringList carregadas = sucessoras66(origem);
        QCOMPARE(carregadas.size(), sucessoras);
        for (const QString &s : carregadas)
            QVERIFY2(s.section(u' ', 1, 2) == evento + u' ' + data, qPrintable(s));
        if (evento == u"3")
            QVERIFY2(carregadas.first().endsWith(u" 0.0"), qPrintable(carregadas.first()));
        No_Menu();
        Ida_E_Volta(origem, sucessoras66);
    }
};

QTEST_MAIN(tst_ImportarDeclaracao_Guardas)
#include "tst_ImportarDeclaracao_Guardas.moc"
