// The focus the sheet tree gives a sheet already open: a click on its node (or
// on its folder's button) gives its form the focus where the user left it,
// and the keys typed at once after the click land there.
#include "../sheets/forms/Grade_Teste.h"
#include "Janela_Principal_Teste.h"
#include "declaration/Registro_Fichas_Cadastro.h"
#include "declaration/frmDadRepre.h"
#include "sheets/forms/Registro_Fichas_Linhas.h"
#include "shell/Geral_Janela.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

class tst_Tree_View_Foco : public Teste_Janela_Principal
{
    Q_OBJECT

    // A press and a release of the mouse over the widget's point, delivered
    // by the window system as a user's click is.
    void clica(QWidget *w, const QPoint &ponto)
    {
        QWidget *topo = w->window();
        QTest::mouseClick(topo->windowHandle(), Qt::LeftButton, {}, w->mapTo(topo, ponto));
    }

    // Clicks the node of the sheet of that code in the folder's tree.
    void clicaFicha(const QString &pasta, const QString &ficha)
    {
        QTreeWidget *a = janela->trvForms[Arvore_Teste::Indice_Pasta(pasta)];
        QTreeWidgetItem *item = nullptr;
        for (QTreeWidgetItemIterator it(a); *it && !item; ++it)
            if ((*it)->text(0).endsWith(QStringLiteral(" - F") + ficha))
                item = *it;
        QVERIFY2(item, qPrintable(ficha));
        a->scrollToItem(item);
        const QRect r = a->visualItemRect(item);
        clica(a->viewport(), QPoint(std::min(r.left() + 30, a->viewport()->width() - 2), r.center().y()));
    }

    // Keys typed into the window, where the focus sends them.
    void digita(const QString &texto)
    {
        for (QChar c : texto)
            QTest::keyClick(janela->windowHandle(), c.toLatin1());
    }

    // A declaration with sheet 29A, its view open on the sheet of that code.
    void abreFicha(const QString &pasta, const QString &ficha)
    {
        QVERIFY(Grade_Teste::Declaracao({"In_Oper_Exterior", "In_Oper_Exterior_Pessoa"}) > 0);
        Geral::Reabre_Visao_Declaracao(0);
        Arvore_Teste::Abre_Pasta(*janela, pasta);
        FAZ(clicaFicha(pasta, ficha));
        QCOMPARE(VarPublica::Ficha_Corrente, ficha);
    }

    Ficha_Linhas *fichaLinhas() const { return qobject_cast<Ficha_Linhas *>(janela->Formulario_Ficha()); }

private slots:
    void initTestCase()
    {
        Registro_Fichas_Linhas::Registra();
        Registro_Fichas_Cadastro::Registra();
        Config_Fichas::Instala_Rotinas();
    }

    void init()
    {
        abreJanela();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
    }

    void cleanup() { fechaJanela(); }

    void digits_typed_after_a_click_on_the_open_sheet_land_in_its_cell_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<bool>("botao");      // the folder's button clicked, not the node
        QTest::addColumn<QString>("antes");   // typed into the cell before the click
        QTest::addColumn<int>("pausa");       // ms between the click and the keys
        QTest::newRow("04A, its node") << "IRPJ" << "04A" << false << "" << 0;
        QTest::newRow("04A, its node, a pause") << "IRPJ" << "04A" << false << "" << 300;
        QTest::newRow("04A, its folder's button") << "IRPJ" << "04A" << true << "" << 0;
        QTest::newRow("29A, its node") << "Informações" << "29A" << false << "" << 0;
        // The cell's editor closes as the click takes the focus: the grid
        // takes the keys, not the answers above it.
        QTest::newRow("29A, its node, a cell being typed") << "Informações" << "29A" << false << "12" << 0;
    }

    void digits_typed_after_a_click_on_the_open_sheet_land_in_its_cell()
    {
        QFETCH(QString, pasta);
        QFETCH(QString, ficha);
        QFETCH(bool, botao);
        QFETCH(QString, antes);
        QFETCH(int, pausa);
        FAZ(abreFicha(pasta, ficha));
        QTRY_VERIFY_WITH_TIMEOUT(fichaLinhas() && fichaLinhas()->TDBGrid1->temLinhaCorrente(), Espera_Maxima_ms);
        Grade_Linhas *grade = fichaLinhas()->TDBGrid1;
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), grade->divisaoValores(), Espera_Maxima_ms);
        const int linha = grade->linha(), coluna = grade->coluna();
        digita(antes);
        QCOMPARE(grade->editorAtivo(), !antes.isEmpty());

        if (botao) {
            QPushButton *b = janela->cmdForms[Arvore_Teste::Indice_Pasta(pasta)];
            clica(b, b->rect().center());
        } else {
            FAZ(clicaFicha(pasta, ficha));
        }
        if (pausa)
            QVERIFY(Espera_Temporizadores(pausa));
        digita("8");
        QTest::keyClick(janela->windowHandle(), Qt::Key_Return);
        QCOMPARE(fichaLinhas()->TDBGrid1, grade);   // the same form, not loaded again
        QCOMPARE(Grade_Teste::Mostrado(grade, linha, coluna), QString("8,00"));
    }

    // A sheet of fields takes the keys in the field it had, after what was
    // typed there, not in its first field.
    void a_name_typed_on_after_a_click_on_the_open_sheet_goes_on_in_its_field()
    {
        FAZ(abreFicha("Cadastro", "03"));
        auto *ficha = qobject_cast<frmDadRepre *>(janela->Formulario_Ficha());
        QVERIFY(ficha);
        QLineEdit *campo = ficha->TDBTNome[1];
        campo->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), campo, Espera_Maxima_ms);
        const QString primeiro = ficha->TDBTNome[0]->text();
        digita("ANA");

        FAZ(clicaFicha("Cadastro", "03"));
        digita(" SOUZA");
        QCOMPARE(janela->Formulario_Ficha(), ficha);
        QCOMPARE(campo->text(), QString("ANA SOUZA"));
        QCOMPARE(ficha->TDBTNome[0]->text(), primeiro);
    }
};

QTEST_MAIN(tst_Tree_View_Foco)
#include "tst_Tree_View_Foco.moc"
