// A figure being typed on a line sheet when a command of the main window
// runs reaches every stored line that reads it, directly or through other
// sheets, before anything reads them: in the verification's own pass; in
// the windows of the commands that print the whole declaration or copy
// it, and once the declaration is closed, where every stored line is as a
// verification then leaves it; and in a sheet opened next, which shows
// what its sources carry. On 09A (read by 17), 04AR (read by 06AR and
// 09AR, and through them by 17R) and 13 (read by 14B); the sheet opened
// next, 12A, reads 07A through 09A.
#include "DialogosRoteirizados.h"
#include "Ficha_Aberta_Teste.h"
#include "Janela_Progresso_Teste.h"
#include "Registro_Programa.h"
#include "Retrato_Tabelas.h"
#include "shell/Tree_View.h"

#include <QAction>
#include <QMenu>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace {

// A sheet of the declaration, a cell of its grid (row and grid column), and
// the stored line that the figure typed there reaches: its table, item,
// quarter and value column.
struct Figura
{
    QStringList respostas;
    QString ficha;
    int linha = 0, coluna = 0;
    QString tabela;
    int item = 0, trimestre = 0, colunaValor = 0;
};

// The stored value of an item of a declaration's sheet table in a quarter
// and value column.
QVariant Armazenado(int declaracao, const QString &tabela, int item, int trimestre, int colunaValor)
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT Linha_%1 FROM %2 WHERE In_Declaracao = ? AND In_Trimestre = ? AND In_Coluna = ?")
                  .arg(item, 2, 10, QLatin1Char('0'))
                  .arg(tabela));
    q.addBindValue(declaracao);
    q.addBindValue(trimestre);
    q.addBindValue(colunaValor);
    return q.exec() && q.next() ? q.value(0) : QVariant();
}

// The declaration's stored lines and carried values, as a reader of them
// finds them: the verification's own issues and flags left out.
QStringList Linhas_Armazenadas()
{
    QStringList linhas;
    for (const QString &linha : Retrato_Tabelas())
        if (!linha.startsWith(u"ERRO_PENDENCIA|") && !linha.startsWith(u"PARAMETROS_FISCAIS|"))
            linhas << linha;
    return linhas;
}

// What the lines of one picture are not in the other.
QStringList Diferencas(const QStringList &lidas, const QStringList &esperadas)
{
    QStringList diferencas;
    for (const QString &linha : lidas)
        if (!esperadas.contains(linha))
            diferencas << QStringLiteral("read:     ") + linha.left(160);
    for (const QString &linha : esperadas)
        if (!lidas.contains(linha))
            diferencas << QStringLiteral("expected: ") + linha.left(160);
    return diferencas;
}

// How a command is chosen on the main window.
using Comando = std::function<void(MDIKova &)>;

Comando atalho(Qt::Key tecla)
{
    return [tecla](MDIKova &j) { Tecla_Pela_Janela(&j, tecla, Qt::ControlModifier); };
}

Comando menu(const QString &entrada)
{
    return [entrada](MDIKova &j) { j.Item(entrada)->trigger(); };
}

// An entry of the print button's drop-down.
Comando impressao(const QString &entrada)
{
    return [entrada](MDIKova &j) { j.Menu_Botao_Imprimir->findChild<QAction *>(entrada)->trigger(); };
}

const Figura Em_09A{{}, QStringLiteral("09A"), 8, 2, QStringLiteral("PJ_CSLL_LUCRO_REAL"), 7, 1, 1};
const Figura Em_04AR{{QStringLiteral("In_AtivRural")}, QStringLiteral("04AR"), 48, 3, QStringLiteral("PJ_LUCRO_REAL"),
                     4, 1, 1};
// Presumed profit with tax incentives: 13's revenues make 14B's.
const Figura Em_13{{QStringLiteral("In_Forma_Tributacao=2"), QStringLiteral("In_Trimestres_Presumido=1111"),
                    QStringLiteral("In_Refis"), QStringLiteral("In_Isencao_Reducao")},
                   QStringLiteral("13"), 1, 2, QStringLiteral("PJ_IR_LUCRO_PRESUMIDO"), 1, 1, 1};

}

Q_DECLARE_METATYPE(Figura)
Q_DECLARE_METATYPE(Comando)

class tst_Figura_Transportada : public Teste_Ficha_Aberta
{
    Q_OBJECT

    int chave = 0;

    // The declaration made, its view open on the sheet clicked in its tree
    // (the rural variants show under the codes of the others), the cursor
    // in its grid.
    void abre(const QStringList &respostas, const QString &ficha)
    {
        chave = Grade_Teste::Declaracao(respostas);
        QVERIFY(chave > 0);
        Geral::Reabre_Visao_Declaracao(0);
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        clica(ficha);
    }

    void clica(const QString &ficha)
    {
        QVERIFY(Arvore_Teste::Clica_Codigo_Ficha(*janela, ficha.endsWith(u"AR") ? ficha.chopped(1) : ficha));
        FAZ(aberta(ficha));
    }

    // A sheet of the folder open clicked in its tree, as the user moves
    // within a folder: no folder's button is clicked (that opens its first
    // sheet).
    void clicaNaPasta(const QString &ficha)
    {
        const QString sufixo = QStringLiteral(" - F") + ficha;
        for (QTreeWidget *arvore : janela->trvForms) {
            if (!arvore || !arvore->isVisible())
                continue;
            for (QTreeWidgetItemIterator it(arvore); *it; ++it) {
                if (!(*it)->text(0).endsWith(sufixo))
                    continue;
                const QRect r = arvore->visualItemRect(*it);
                QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 30, r.center().y()));
                FAZ(aberta(ficha));
                return;
            }
        }
        QFAIL(qPrintable(ficha));
    }

    // The sheet open in its form, the cursor placed in its grid.
    void aberta(const QString &ficha)
    {
        QCOMPARE(VarPublica::Ficha_Corrente, ficha);
        QTRY_VERIFY_WITH_TIMEOUT(grade() && grade()->temLinhaCorrente(), Espera_Maxima_ms);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(grade()->divisaoValores()),
                                  Espera_Maxima_ms);
    }

    // The figure typed into the cell, left being typed.
    void digita(const Figura &f, const QString &texto)
    {
        QVERIFY(grade());
        QVERIFY(grade()->vaiPara(f.linha, f.coluna));
        QCOMPARE(grade()->linha(), f.linha);
        QCOMPARE(grade()->coluna(), f.coluna);
        Digita_Pela_Janela(janela.get(), texto);
        QVERIFY(grade()->editorAtivo());
    }

    // Ctrl+P: the check runs in its window, and its list is closed by Escape.
    void verifica()
    {
        DialogosRoteirizados dialogos;
        dialogos.responde([](QDialog *d) { return d->exec(); });
        dialogos.responde([](QDialog *d) {
            Tecla_Quando_Ativa("frmVerifica", Qt::Key_Escape);
            return d->exec();
        });
        Tecla_Pela_Janela(janela.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(dialogos.mostrados.value(0), QString("frmEscala"));
    }

    // The stored lines once the verification's calculation pass has run over
    // the declaration, open again where a command closed it.
    QStringList linhasRecalculadas()
    {
        if (User_Types_Public::Declaracao_Corrente.In_Declaracao != chave) {
            Banco::Carrega_Declaracao_Por_Id(chave);
            Tree_View::Monta_Arvore_Fichas();
        }
        Janela_Progresso_Teste progresso;
        Config_Fichas::Executa_Calculos_Transportes(progresso);
        return Linhas_Armazenadas();
    }

private slots:
    void initTestCase() { Registro_Programa::Registra(); }

    void init() { abreJanelaAtiva(); }

    void cleanup() { fechaJanela(); }

    // 45 typed and checked, then 451 typed over it and the check run with
    // the cell still being typed: the line that reads it stores 451.
    void the_verification_carries_the_figure_being_typed_data()
    {
        QTest::addColumn<Figura>("figura");
        QTest::newRow("09A, read by 17") << Em_09A;
        QTest::newRow("04AR, read by 09AR") << Em_04AR;
    }

    void the_verification_carries_the_figure_being_typed()
    {
        QFETCH(Figura, figura);
        FAZ(abre(figura.respostas, figura.ficha));
        FAZ(digita(figura, "45"));
        FAZ(verifica());
        QCOMPARE(Armazenado(chave, figura.tabela, figura.item, figura.trimestre, figura.colunaValor).toDouble(), 45.0);

        FAZ(digita(figura, "451"));
        FAZ(verifica());
        QCOMPARE(Armazenado(chave, figura.tabela, figura.item, figura.trimestre, figura.colunaValor).toDouble(), 451.0);
    }

    // A figure typed over one a first command stored (a print cancelled),
    // the command chosen with the cell still being typed: its window
    // (cancelled) finds every stored line as the verification's pass then
    // leaves it; and so does the declaration closed.
    void a_commands_window_finds_no_line_left_behind_data()
    {
        QTest::addColumn<Figura>("figura");
        QTest::addColumn<Comando>("comando");
        QTest::addColumn<QString>("janela");
        const QList<std::tuple<const char *, Comando, QString>> comandos = {
            {"Imprimir Declaração", atalho(Qt::Key_D), "frmImprimir_Decla"},
            {"the open declaration's print", impressao("ImpDecCorr"), "frmMsgImpressao"},
            {"Gravar Cópia de Segurança", menu("mnuCopia_Seguranca"), "frmUtil_Backup"},
            {"Fechar", atalho(Qt::Key_F), ""},
        };
        for (const auto &[nome, comando, dialogo] : comandos) {
            QTest::addRow("09A, %s", nome) << Em_09A << comando << dialogo;
            QTest::addRow("04AR, %s", nome) << Em_04AR << comando << dialogo;
            QTest::addRow("13, %s", nome) << Em_13 << comando << dialogo;
        }
    }

    void a_commands_window_finds_no_line_left_behind()
    {
        QFETCH(Figura, figura);
        QFETCH(Comando, comando);
        QFETCH(QString, janela);
        FAZ(abre(figura.respostas, figura.ficha));
        FAZ(digita(figura, "45"));
        {
            DialogosRoteirizados cancelados;
            atalho(Qt::Key_D)(*this->janela);
            QCOMPARE(cancelados.mostrados, QStringList{"frmImprimir_Decla"});
        }
        FAZ(digita(figura, "451"));

        QStringList lidas;
        DialogosRoteirizados dialogos;
        dialogos.responde([&lidas](QDialog *) {
            lidas = Linhas_Armazenadas();
            return int(QDialog::Rejected);
        });
        comando(*this->janela);
        QCOMPARE(dialogos.mostrados.value(0), janela);
        if (janela.isEmpty())
            lidas = Linhas_Armazenadas();
        QCOMPARE(Armazenado(chave, figura.tabela, figura.item, figura.trimestre, figura.colunaValor).toDouble(), 451.0);
        const QStringList diferencas = Diferencas(lidas, linhasRecalculadas());
        QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas.join(u'\n')));
    }

    // 12A opened (its sources rebuilt), 451 typed on 07A's first revenue,
    // then 12A opened again in the IRPJ folder's tree: its tax is 15 % of the
    // profit 09A takes from 07A.
    void a_sheet_opened_next_shows_what_its_sources_carry()
    {
        FAZ(abre({}, QStringLiteral("12A")));
        FAZ(clicaNaPasta(QStringLiteral("07A")));
        FAZ(digita({{}, QStringLiteral("07A"), 1, 2, {}, 0, 0, 0}, "451"));
        FAZ(clicaNaPasta(QStringLiteral("12A")));
        QCOMPARE(Grade_Teste::Mostrado(grade(), 1, 2), QString("67,65"));
    }
};

QTEST_MAIN(tst_Figura_Transportada)
#include "tst_Figura_Transportada.moc"
