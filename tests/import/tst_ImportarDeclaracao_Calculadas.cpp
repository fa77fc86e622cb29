// Lines the delivery file does not carry (it writes zeros for them) but that
// the declaration computes: the tax and CSLL due in the months before a month
// assessed on a balance sheet (sheets 11 and 16). Typed as the user types
// them, written, imported into a fresh program folder as a user moving the
// declaration to another computer does, they come back computed: the same
// issues, the same records written again, the same lines on screen, and the
// same again once backed up and restored.
#include "../declaration/Declaracao_Teste.h"
#include "../sheets/forms/Grade_Teste.h"
#include "Declaracao_Formularios.h"
#include "../backup/Copia_Programa_Novo.h"
#include "Ida_Volta_Teste.h"
#include "sheets/forms/Grupo_Opcoes.h"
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
    for (int mes = 1; mes <= 3; ++mes) {
        for (int item : {2, 3, 7, 13})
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

}

class tst_ImportarDeclaracao_Calculadas : public Teste_Ida_Volta
{
    Q_OBJECT

private slots:
    // A real-profit declaration with monthly estimates, February and March
    // of 11 and February of 16 on a balance sheet: the tax due in the months
    // before (11 line 07, 16 line 05) is computed there and carried by the
    // file as zeros. Imported into a fresh program folder, those lines come
    // back computed, while a computed line the file carries keeps the value
    // typed over it (11 line 02 in March): no pendency of the import, the
    // same issues of the verification, the same records written again, and
    // sheet 11 opened after the import shows the lines computed.
    void balance_months_come_back_computed()
    {
        QVERIFY(Grade_Teste::Prepara());
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        ScriptedResponder criacao;
        QString falha;
        const int origem = Declaracao_Formularios::Cria(Teste::Nova(), falha);
        QVERIFY2(origem != 0, qPrintable(falha));
        QVERIFY(Declaracao_Formularios::Preenche_Cadastro(origem));
        Preenche_Estimativa(QStringLiteral("11"),
                            {{1, 0, {{1, QStringLiteral("60000")}}},
                             {2, 1, {{1, QStringLiteral("120000")}, {8, QStringLiteral("100")}}},
                             {3, 1, {{1, QStringLiteral("200000")}, {2, QStringLiteral("29000")}}}});
        if (QTest::currentTestFailed())
            return;
        Preenche_Estimativa(QStringLiteral("16"),
                            {{1, 0, {{1, QStringLiteral("60000")}}}, {2, 1, {{1, QStringLiteral("120000")}}}});
        if (QTest::currentTestFailed())
            return;
        const QStringList digitadas = Linhas_Seguidas(origem);
        // The months before, computed: January's 9.000 + 4.000 on 11, with
        // February's 18.000 + 8.000 - 13.000 in March; January's 5.400 on 16.
        QVERIFY2(digitadas.contains(QStringLiteral("11 02 L07 13000.00"))
                     && digitadas.contains(QStringLiteral("11 03 L07 26000.00"))
                     && digitadas.contains(QStringLiteral("16 02 L05 5400.00")),
                 qPrintable(digitadas.join(u'\n')));

        No_Menu();
        const QStringList verificada = Verifica(origem);
        // March's 15 % typed over the computed 30.000 is all the verification
        // finds computed otherwise.
        QStringList transportes;
        for (const QString &p : verificada)
            if (p.section(u' ', 1, 1) == u"001430")
                transportes << p.section(u' ', 2, 4);
        QCOMPARE(transportes, QStringList{"11 2 3"});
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

        // Sheet 11 opened from the tree shows February's line 07 computed,
        // and closing it writes nothing.
        QVERIFY(Grade_Teste::Prepara());
        Banco::Carrega_Declaracao_Por_Id(importada);
        Tree_View::Monta_Arvore_Fichas();
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        ScriptedResponder abertura;
        auto f = Grade_Teste::Abre<frmGenericoEstimativa>(QStringLiteral("11"));
        QVERIFY(f);
        const int fevereiro = Coluna_Do_Mes(QStringLiteral("11"), 2);
        f->TDBGrid1->posiciona(User_Types_Public::Definicao_Ficha.Nu_Pri_Lin_Foco_col1, fevereiro);
        QCOMPARE(f->Mes_Mostrado(), 2);
        QCOMPARE(Grade_Teste::Mostrado(f->TDBGrid1, VarPublica::Linha_Por_Item.value(7), fevereiro),
                 QStringLiteral("13.000,00"));
        f->close();
        f.reset();
        QVERIFY2(abertura.pedidos.isEmpty(), qPrintable(abertura.textos().join(u'\n')));
        QCOMPARE(Linhas_Seguidas(importada), digitadas);

        // Backed up and restored into another fresh program folder, it keeps
        // them, and verifies as it did.
        QString falha_copia;
        const int restaurada = Copia_Programa_Novo::Copia_E_Restaura(programa, importada, falha_copia);
        QVERIFY2(restaurada != 0, qPrintable(falha_copia));
        QCOMPARE(Linhas_Seguidas(restaurada), digitadas);
        QCOMPARE(Verifica(restaurada), verificada);
        QCOMPARE(Linhas_Seguidas(restaurada), digitadas);
    }
};

QTEST_MAIN(tst_ImportarDeclaracao_Calculadas)
#include "tst_ImportarDeclaracao_Calculadas.moc"
