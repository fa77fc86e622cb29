// Lines the option rules open only in some periods: the tax and CSLL due in
// the months before a month assessed on a balance sheet (sheets 11 and 16,
// computed, or typed in a declaration of special situation), the income tax
// withheld in earlier months (11 line 12, typed on a balance month), and the
// costs of 04A that an annual real-profit declaration with arbitrated quarters
// types (lines 47 and 64). Typed as the user types them, written, imported
// into a fresh program folder as a user moving the declaration to another
// computer does, they come back as typed and computed: the same issues, the
// same records written again, the same lines on screen, the same again once
// imported over itself, and once backed up and restored.
#include "../declaration/Declaracao_Teste.h"
#include "../sheets/forms/Grade_Teste.h"
#include "Declaracao_Formularios.h"
#include "../backup/Copia_Programa_Novo.h"
#include "Ida_Volta_Teste.h"
#include "Retrato_Tabelas.h"
#include "sheets/forms/Grupo_Opcoes.h"
#include "sheets/forms/frmGenericoDuasColunas.h"
#include "sheets/forms/frmGenericoEstimativa.h"

#include <QRadioButton>

using namespace Ida_Volta_Teste;
using Copia_Programa_Novo::No_Menu;

namespace {

const QString Tabela_11 = QStringLiteral("PJ_IR_MENSAL_ESTIMATIVA");
const QString Tabela_16 = QStringLiteral("PJ_CSLL_MENSAL_ESTIMATIVA");

int Coluna_Do_Mes(const QString &ficha, int mes)
{
    for (int c = 2; c <= User_Types_Public::Definicao_Ficha.Nu_Max_Colunas; ++c)
        if (Config_Fichas::Obtem_Mes_Coluna(c, ficha) == mes)
            return c;
    return -1;
}

// A month of a monthly estimate as the user fills it: the basis chosen
// ("1" the balance sheet) and the amounts typed, by line item.
struct Mes_Digitado
{
    int mes;
    int base;
    QList<QPair<int, QString>> valores;
};

// The sheet's form opened from the tree, each month filled with the keys and
// clicks of the user, and closed.
void Preenche_Estimativa(const QString &ficha, const QList<Mes_Digitado> &meses)
{
    VarPublica::Modo_Edicao = QStringLiteral("Edicao");
    auto f = Grade_Teste::Abre<frmGenericoEstimativa>(ficha);
    QVERIFY(f);
    Grade_Linhas *g = f->TDBGrid1;
    for (const Mes_Digitado &m : meses) {
        const int coluna = Coluna_Do_Mes(ficha, m.mes);
        g->posiciona(User_Types_Public::Definicao_Ficha.Nu_Pri_Lin_Foco_col1, coluna);
        QCOMPARE(f->Mes_Mostrado(), m.mes);
        if (f->Optbaserecbruta->selecionado() != m.base)
            QTest::mouseClick(f->Optbaserecbruta->botao(m.base), Qt::LeftButton, {},
                              QPoint(6, f->Optbaserecbruta->botao(m.base)->height() / 2));
        QCOMPARE(f->Optbaserecbruta->selecionado(), m.base);
        for (const auto &[item, valor] : m.valores) {
            g->posiciona(VarPublica::Linha_Por_Item.value(item), coluna);
            Grade_Teste::Digita(g, valor);
            Grade_Teste::Tecla(g, Qt::Key_Enter);
        }
    }
    f->close();
}

// A stored line of a month, as an amount ("8000"); "<none>" without the row.
QString Gravado(const QString &tabela, int declaracao, int mes, int item)
{
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("SELECT Linha_%1 FROM %2 WHERE In_Declaracao = ? AND In_Mes = ?")
                            .arg(item, 2, 10, QLatin1Char('0'))
                            .arg(tabela),
                        {declaracao, mes}, &q)
        || !q.next())
        return QStringLiteral("<none>");
    return QString::number(q.value(0).toDouble(), 'f', 2);
}

// The lines a test follows, month by month: "11 02 L07 8000.00".
QStringList Linhas_Seguidas(int declaracao)
{
    QStringList r;
    for (int mes = 1; mes <= 4; ++mes) {
        for (int item : {2, 3, 7, 12, 13})
            r << QStringLiteral("11 %1 L%2 %3")
                     .arg(mes, 2, 10, QLatin1Char('0'))
                     .arg(item, 2, 10, QLatin1Char('0'))
                     .arg(Gravado(Tabela_11, declaracao, mes, item));
        for (int item : {2, 5, 11})
            r << QStringLiteral("16 %1 L%2 %3")
                     .arg(mes, 2, 10, QLatin1Char('0'))
                     .arg(item, 2, 10, QLatin1Char('0'))
                     .arg(Gravado(Tabela_16, declaracao, mes, item));
    }
    return r;
}

// Every row of the tables a declaration writes, byte for byte
// (Retrato_Tabelas), but the issues and fiscal flags a verification writes
// afresh.
QStringList Sem_Pendencias(const QStringList &retrato)
{
    QStringList linhas;
    for (const QString &l : retrato)
        if (!l.startsWith(u"ERRO_PENDENCIA|") && !l.startsWith(u"PARAMETROS_FISCAIS|"))
            linhas << l;
    return linhas;
}

}

class tst_ImportarDeclaracao_Calculadas : public Teste_Ida_Volta
{
    Q_OBJECT

    // The file read once more into the program that imported it, over the
    // declaration it stored (every question answered yes): no pendency, one
    // declaration of the company, and the lines as before.
    void Importa_Sobre_A_Guardada(const QString &arquivo, const QStringList &seguidas)
    {
        QStringList perguntas;
        MessageService::setResponder([&perguntas](const MessageService::Pedido &p) {
            perguntas << p.texto;
            return MessageService::vbYes;
        });
        Remove_Leitores();
        LerDisquete(arquivo);
        MessageService::setResponder({});
        const QStringList pendencias = Pendencias_Importacao();
        QVERIFY2(pendencias.isEmpty(), qPrintable(pendencias.join(u'\n') + u'\n' + perguntas.join(u'\n')));
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO WHERE Nu_CNPJ = ?"),
                               {QStringLiteral("11222333000181")}, &q));
        QVERIFY(q.next());
        const int importada = q.value(0).toInt();
        QVERIFY(!q.next());
        QCOMPARE(Linhas_Seguidas(importada), seguidas);
    }

private slots:
    // A real-profit declaration with monthly estimates, February and March
    // of 11 and 16 and April of 11 on a balance sheet: the tax due in the
    // months before (11 line 07, 16 line 05) is computed there, or typed in
    // a declaration of special situation, and in March typed over; the tax
    // withheld in earlier months (11 line 12) is typed in February, and in
    // April before the month goes back to gross revenue, which leaves it no
    // figure. The file carries them: imported into a fresh program folder,
    // they come back as they were, a computed line the file carries keeps
    // the value typed over it (11 line 02 in March), no pendency of the
    // import, the same issues of the verification, the same records written
    // again; sheet 11 opened after the import shows the lines and closing it
    // changes no table; imported over itself, and backed up and restored,
    // it stays the same.
    void balance_months_come_back_as_typed_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QStringList>("transportes");   // computed lines typed over: item, month, column
        QTest::newRow("normal") << "0" << QStringList{"11 2 3", "11 7 3", "16 5 3"};
        QTest::newRow("special situation") << "1" << QStringList{};
    }

    void balance_months_come_back_as_typed()
    {
        QFETCH(QString, situacao);
        QFETCH(QStringList, transportes);
        QVERIFY(Grade_Teste::Prepara());
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        // No sheet is being edited while the dialog commits.
        VarPublica::Modo_Edicao.clear();
        ScriptedResponder criacao;
        QString falha;
        tpNovaDeclaracao nova = Teste::Nova();
        nova.In_Situacao_Declaracao = situacao;
        if (situacao == u"1") {
            // An event in June of the exercise's year ends the period.
            nova.In_Evento = QStringLiteral("1");
            nova.Da_Evento = QStringLiteral("30062011");
            nova.Da_Periodo_Final = QStringLiteral("3006");
            criacao.responde(MessageService::vbOK);
        }
        const int origem = Declaracao_Formularios::Cria(nova, falha);
        QVERIFY2(origem != 0, qPrintable(falha + u'\n' + criacao.textos().join(u'\n')));
        QVERIFY(Declaracao_Formularios::Preenche_Cadastro(origem));
        // What the normal situation computes in February, the special one types.
        const bool especial = situacao == u"1";
        QList<QPair<int, QString>> fevereiro11{{1, QStringLiteral("120000")}, {8, QStringLiteral("100")},
                                              {12, QStringLiteral("500")}};
        QList<QPair<int, QString>> fevereiro16{{1, QStringLiteral("120000")}};
        if (especial) {
            fevereiro11 << qMakePair(7, QStringLiteral("13000"));
            fevereiro16 << qMakePair(5, QStringLiteral("5400"));
        }
        Preenche_Estimativa(QStringLiteral("11"),
                            {{1, 0, {{1, QStringLiteral("60000")}}},
                             {2, 1, fevereiro11},
                             {3, 1, {{1, QStringLiteral("200000")}, {2, QStringLiteral("29000")},
                                     {7, QStringLiteral("30000")}}},
                             {4, 1, {{12, QStringLiteral("700")}}},
                             {4, 0, {}}});
        if (QTest::currentTestFailed())
            return;
        Preenche_Estimativa(QStringLiteral("16"),
                            {{1, 0, {{1, QStringLiteral("60000")}}},
                             {2, 1, fevereiro16},
                             {3, 1, {{5, QStringLiteral("9000")}}}});
        if (QTest::currentTestFailed())
            return;
        const QStringList digitadas = Linhas_Seguidas(origem);
        // The months before, computed: January's 9.000 + 4.000 on 11 and
        // January's 5.400 on 16 (typed alike in the special situation); March's
        // typed over; the tax withheld typed in February, none in April.
        for (const char *linha : {"11 02 L07 13000.00", "11 03 L07 30000.00", "11 02 L12 500.00", "11 04 L12 0.00",
                                  "16 02 L05 5400.00", "16 03 L05 9000.00"})
            QVERIFY2(digitadas.contains(QLatin1String(linha)), qPrintable(digitadas.join(u'\n')));

        No_Menu();
        const QStringList verificada = Verifica(origem);
        // What was typed over a computed line is all the verification finds
        // computed otherwise.
        QStringList tipados;
        for (const QString &p : verificada)
            if (p.section(u' ', 1, 1) == u"001430")
                tipados << p.section(u' ', 2, 4);
        tipados.sort();
        QCOMPARE(tipados, transportes);
        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Escreve_Arquivo();
        QVERIFY2(!linhas.isEmpty(), qPrintable(escrita.textos().join(u'\n')));
        QTemporaryDir usuario;
        const QString arquivo = usuario.path() + QStringLiteral("/balanço.dec");
        QVERIFY(Grava(arquivo, linhas));

        Importa_Em_Programa_Novo(arquivo);
        if (QTest::currentTestFailed())
            return;
        const QStringList pendencias = Pendencias_Importacao();
        QVERIFY2(pendencias.isEmpty(), qPrintable(pendencias.join(u'\n')));
        const int importada = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(importada != 0);
        QCOMPARE(Linhas_Seguidas(importada), digitadas);

        No_Menu();
        QCOMPARE(Verifica(importada), verificada);
        ScriptedResponder reescrita;
        const QList<QByteArray> novas = Escreve_Arquivo();
        QVERIFY2(!novas.isEmpty(), qPrintable(reescrita.textos().join(u'\n')));
        Compara_Registros(linhas, novas);

        // Sheet 11 opened from the tree shows February's lines, and closing
        // it changes no table.
        QVERIFY(Grade_Teste::Prepara());
        Banco::Carrega_Declaracao_Por_Id(importada);
        Tree_View::Monta_Arvore_Fichas();
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        const QStringList antes = Sem_Pendencias(Retrato_Tabelas());
        ScriptedResponder abertura;
        auto f = Grade_Teste::Abre<frmGenericoEstimativa>(QStringLiteral("11"));
        QVERIFY(f);
        const int fevereiro = Coluna_Do_Mes(QStringLiteral("11"), 2);
        f->TDBGrid1->posiciona(User_Types_Public::Definicao_Ficha.Nu_Pri_Lin_Foco_col1, fevereiro);
        QCOMPARE(f->Mes_Mostrado(), 2);
        QCOMPARE(Grade_Teste::Mostrado(f->TDBGrid1, VarPublica::Linha_Por_Item.value(7), fevereiro),
                 QStringLiteral("13.000,00"));
        QCOMPARE(Grade_Teste::Mostrado(f->TDBGrid1, VarPublica::Linha_Por_Item.value(12), fevereiro),
                 QStringLiteral("500,00"));
        f->close();
        f.reset();
        QVERIFY2(abertura.pedidos.isEmpty(), qPrintable(abertura.textos().join(u'\n')));
        QCOMPARE(Sem_Pendencias(Retrato_Tabelas()), antes);

        Importa_Sobre_A_Guardada(arquivo, digitadas);
        if (QTest::currentTestFailed())
            return;
        QSqlQuery guardada(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO"), {}, &guardada) && guardada.next());
        const int reimportada = guardada.value(0).toInt();
        QCOMPARE(Verifica(reimportada), verificada);

        // Backed up and restored into another fresh program folder, it keeps
        // them, and verifies as it did.
        QString falha_copia;
        const int restaurada = Copia_Programa_Novo::Copia_E_Restaura(programa, reimportada, falha_copia);
        QVERIFY2(restaurada != 0, qPrintable(falha_copia));
        QCOMPARE(Linhas_Seguidas(restaurada), digitadas);
        QCOMPARE(Verifica(restaurada), verificada);
        QCOMPARE(Linhas_Seguidas(restaurada), digitadas);
    }

    // An annual declaration of real profit with its second quarter
    // arbitrated (form of taxation 4) and rural activity: its costs sheet types lines 47 and 64
    // in both value columns. Typed in the form, written and imported into a
    // fresh program folder, they come back as typed, with no pendency of the
    // import, the same issues and the same records written again.
    void annual_costs_beside_arbitrated_quarters_come_back_as_typed()
    {
        QVERIFY(Grade_Teste::Prepara());
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        VarPublica::Modo_Edicao.clear();
        ScriptedResponder criacao;
        QString falha;
        tpNovaDeclaracao nova = Teste::Nova(QStringLiteral("4"), QStringLiteral("1"));
        nova.In_AtivRural = QStringLiteral("1");
        nova.In_Trimestres_Arbitramento[2] = u'1';
        const int origem = Declaracao_Formularios::Cria(nova, falha);
        QVERIFY2(origem != 0, qPrintable(falha + u'\n' + criacao.textos().join(u'\n')));
        QVERIFY(Declaracao_Formularios::Preenche_Cadastro(origem));
        QString ficha;
        for (const auto &entrada : VarPublica::Fichas_Declaracao)
            if (entrada[1].startsWith(u"04A"))
                ficha = entrada[1].trimmed();
        QVERIFY(!ficha.isEmpty());
        const QString tabela = VarPublica::Tabela_Ficha[4];
        const auto custos = [&](int declaracao) {
            QSqlQuery q(Banco::db());
            QStringList r;
            if (Banco::Executa(QStringLiteral("SELECT In_Coluna, Linha_01, Linha_47, Linha_64 FROM %1 "
                                              "WHERE In_Declaracao = ? ORDER BY In_Trimestre, In_Coluna").arg(tabela),
                               {declaracao}, &q))
                while (q.next())
                    r << QStringLiteral("%1: %2 %3 %4")
                             .arg(q.value(0).toString(), QString::number(q.value(1).toDouble(), 'f', 2),
                                  QString::number(q.value(2).toDouble(), 'f', 2),
                                  QString::number(q.value(3).toDouble(), 'f', 2));
            return r;
        };

        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        {
            auto f = Grade_Teste::Abre<frmGenericoDuasColunas>(ficha);
            QVERIFY(f);
            Grade_Linhas *g = f->TDBGrid1;
            const QList<std::tuple<int, int, QString>> digitadas{
                {1, 2, QStringLiteral("80000")}, {47, 2, QStringLiteral("10000")}, {64, 2, QStringLiteral("5000")},
                {47, 3, QStringLiteral("2000")}, {64, 3, QStringLiteral("1000")}};
            for (const auto &[item, coluna, valor] : digitadas) {
                g->posiciona(VarPublica::Linha_Por_Item.value(item), coluna);
                Grade_Teste::Digita(g, valor);
                Grade_Teste::Tecla(g, Qt::Key_Enter);
            }
            f->close();
        }
        const QStringList digitados = custos(origem);
        QCOMPARE(digitados, (QStringList{"1: 80000.00 10000.00 5000.00", "2: 0.00 2000.00 1000.00"}));

        No_Menu();
        const QStringList verificada = Verifica(origem);
        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Escreve_Arquivo();
        QVERIFY2(!linhas.isEmpty(), qPrintable(escrita.textos().join(u'\n')));
        QTemporaryDir usuario;
        const QString arquivo = usuario.path() + QStringLiteral("/arbitrado.dec");
        QVERIFY(Grava(arquivo, linhas));

        Importa_Em_Programa_Novo(arquivo);
        if (QTest::currentTestFailed())
            return;
        const QStringList pendencias = Pendencias_Importacao();
        QVERIFY2(pendencias.isEmpty(), qPrintable(pendencias.join(u'\n')));
        const int importada = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(importada != 0);
        QCOMPARE(custos(importada), digitados);
        No_Menu();
        QCOMPARE(Verifica(importada), verificada);
        QCOMPARE(custos(importada), digitados);
        ScriptedResponder reescrita;
        const QList<QByteArray> novas = Escreve_Arquivo();
        QVERIFY2(!novas.isEmpty(), qPrintable(reescrita.textos().join(u'\n')));
        Compara_Registros(linhas, novas);
    }
};

QTEST_MAIN(tst_ImportarDeclaracao_Calculadas)
#include "tst_ImportarDeclaracao_Calculadas.moc"
