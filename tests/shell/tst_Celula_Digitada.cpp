// A cell being typed when a command ends the typing to store its figure
// (Abrir cancelled, the help window, the print of the sheet or of the
// declaration, the verification, Gravar cancelled, Repetir Valores answered
// No) comes back being typed once the user is back in the sheet with that
// figure unchanged: its editor open with the text as typed and the caret
// where it was, so that the next key goes on with it. In a line sheet (a
// one-column sheet, a monthly sheet at a later month) and in a grid of the
// dependent lists (a new row, a row being changed). Where the command changed
// the figure, the next key starts a new one.
#include "../sheets/forms/Bound_Teste.h"
#include "Declaracao_Teste.h"
#include "DialogosRoteirizados.h"
#include "Ficha_Aberta_Teste.h"
#include "Registro_Programa.h"
#include "sheets/forms/frmGenericoBound.h"
#include "shell/Comandos.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace {

// How the user runs the command and comes back to the sheet: its windows
// cancelled, the verification's run and its list closed.
struct Comando
{
    std::function<void(MDIKova &, DialogosRoteirizados &)> executa;
};

Comando atalho(Qt::Key tecla)
{
    return {[tecla](MDIKova &j, DialogosRoteirizados &) { Tecla_Pela_Janela(&j, tecla, Qt::ControlModifier); }};
}

// The check runs in its window; its list of pendencies, if any, is closed.
Comando verificacao()
{
    return {[](MDIKova &j, DialogosRoteirizados &dialogos) {
        dialogos.responde([](QDialog *d) { return d->exec(); });
        Tecla_Pela_Janela(&j, Qt::Key_P, Qt::ControlModifier);
    }};
}

QWidget *janelaAjuda()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == u"KOVA 2011 - Ajuda")
            return w;
    return nullptr;
}

// F1 shows the help window, which the user closes by Escape; the main
// window is active again.
Comando ajuda()
{
    return {[](MDIKova &j, DialogosRoteirizados &) {
        Tecla_Pela_Janela(&j, Qt::Key_F1);
        QPointer<QWidget> janelaAjuda = ::janelaAjuda();
        QVERIFY(janelaAjuda);
        QVERIFY(QTest::qWaitForWindowActive(janelaAjuda, Espera_Maxima_ms));
        Tecla_Pela_Janela(janelaAjuda, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!janelaAjuda || janelaAjuda->isHidden(), Espera_Maxima_ms);
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j, Espera_Maxima_ms));
    }};
}

void comandos(const std::function<void(const char *, const Comando &)> &linha)
{
    linha("Abrir (Ctrl+A) cancelled", atalho(Qt::Key_A));
    linha("help (F1) closed by Escape", ajuda());
    linha("print of the sheet (Ctrl+I) cancelled", atalho(Qt::Key_I));
    linha("print of the declaration (Ctrl+D) cancelled", atalho(Qt::Key_D));
    linha("verification (Ctrl+P)", verificacao());
    linha("Gravar (Ctrl+G) cancelled", atalho(Qt::Key_G));
}

}

Q_DECLARE_METATYPE(Comando)

class tst_Celula_Digitada : public Teste_Ficha_Aberta
{
    Q_OBJECT

    frmGenericoBound *lista() const { return qobject_cast<frmGenericoBound *>(janela->Formulario_Ficha()); }

    // Sheet 23 of an establishment with rows of 100,00, open in the view.
    int abreLista23(int linhas)
    {
        const int declaracao = Grade_Teste::Declaracao({"In_IPI"});
        const int estabelecimento = Grade_Teste::Estabelecimento(QStringLiteral("000181"));
        if (declaracao <= 0 || estabelecimento <= 0)
            return 0;
        for (int i = 0; i < linhas; ++i)
            if (!Banco::Executa("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, In_Ficha, "
                                "Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos) VALUES (?, '23', ?, 100)",
                                {estabelecimento, Bound_Teste::CNPJ(QStringLiteral("1122233300%1").arg(i + 10))}))
                return 0;
        abreVisao(QStringLiteral("23"));
        return lista() ? estabelecimento : 0;
    }

    // The cell editor open in the sheet form, with what it holds and its caret.
    static QString editor(QWidget *formulario)
    {
        auto *campo = qobject_cast<QLineEdit *>(formulario ? formulario->focusWidget() : nullptr);
        if (!campo || !campo->isVisible())
            return QStringLiteral("(no editor)");
        QString texto = campo->text();
        return texto.insert(campo->cursorPosition(), u'|');
    }

private slots:
    void initTestCase() { Registro_Programa::Registra(); }

    void init() { abreJanelaAtiva(); }

    void cleanup() { fechaJanela(); }

    // "12" typed into the user's cell, the caret moved back one place: after
    // the command the editor holds "1|2", and "3" typed goes in at the caret:
    // 132,00 shown and stored, read back from the sheet built again. On 04A
    // a cell below the first; on a monthly 11 a cell in May.
    void a_line_sheets_cell_comes_back_being_typed_data()
    {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("direitas");
        QTest::addColumn<int>("descidas");
        QTest::addColumn<Comando>("comando");
        comandos([&](const char *nome, const Comando &comando) {
            QTest::addRow("04A, %s", nome) << QStringList{} << "04A" << 0 << 2 << comando;
            QTest::addRow("11 in May, %s", nome) << Mensal << "11" << 4 << 3 << comando;
        });
    }

    void a_line_sheets_cell_comes_back_being_typed()
    {
        QFETCH(QStringList, respostas);
        QFETCH(QString, codigo);
        QFETCH(int, direitas);
        QFETCH(int, descidas);
        QFETCH(Comando, comando);
        FAZ(abreFicha(respostas, codigo));
        Grade_Linhas *g = grade();
        for (int i = 0; i < direitas; ++i)
            Tecla_Pela_Janela(janela.get(), Qt::Key_Right);
        for (int i = 0; i < descidas; ++i)
            Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
        const int linha = g->linha(), coluna = g->coluna();
        Digita_Pela_Janela(janela.get(), "12");
        Tecla_Pela_Janela(janela.get(), Qt::Key_Left);
        QCOMPARE(editor(ficha()), QString("1|2"));

        DialogosRoteirizados dialogos;
        FAZ(comando.executa(*janela, dialogos));
        QVERIFY(grade());
        g = grade();
        QCOMPARE(g->linha(), linha);
        QCOMPARE(g->coluna(), coluna);
        QTRY_COMPARE_WITH_TIMEOUT(editor(ficha()), QString("1|2"), Espera_Maxima_ms);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(g->editorCelula()),
                                  Espera_Maxima_ms);
        digitaComEnter("3");
        QCOMPARE(Grade_Teste::Mostrado(g, linha, coluna), QString("132,00"));

        Comandos::Conclui_Edicao_Ficha();
        Registro_Formularios::Reabre_Ficha_Ativa();
        QCOMPARE(Grade_Teste::Mostrado(g, linha, coluna), QString("132,00"));
    }

    // Sheet 23 sorted by value: "12" typed into the value of a new row (its
    // CNPJ typed first) or over a stored row's 100,00; after the command the
    // editor holds "12", "3" goes on with it: 123,00 stored in that row, the
    // other rows keep their 100,00.
    void a_grid_cell_comes_back_being_typed_data()
    {
        QTest::addColumn<bool>("nova");
        QTest::addColumn<Comando>("comando");
        comandos([&](const char *nome, const Comando &comando) {
            QTest::addRow("a new row, %s", nome) << true << comando;
            QTest::addRow("a row being changed, %s", nome) << false << comando;
        });
    }

    void a_grid_cell_comes_back_being_typed()
    {
        QFETCH(bool, nova);
        QFETCH(Comando, comando);
        const int linhas = 3;
        const int estabelecimento = abreLista23(linhas);
        QVERIFY(estabelecimento > 0);
        frmGenericoBound *f = lista();
        const Config_Bound::Definicao_Bound &def = f->Lista()->Definicao();
        const int colunaCnpj = def.Coluna_Do_Campo("Nu_CNPJ_CPF"), colunaValor = def.Coluna_Do_Campo("Va_Remet_Desti_Mercad_Insumos");
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(f->Grid1), Espera_Maxima_ms);
        const QString cnpj = nova ? Bound_Teste::CNPJ(QStringLiteral("998887770001")) : QString();
        if (nova) {
            f->Grid1->setCurrentIndex(f->Lista()->index(linhas, colunaCnpj));
            Digita_Pela_Janela(janela.get(), cnpj);
            Tecla_Pela_Janela(janela.get(), Qt::Key_Tab);
        } else {
            f->Grid1->setCurrentIndex(f->Lista()->index(1, colunaValor));
        }
        QCOMPARE(f->Grid1->currentIndex().column(), colunaValor);
        Digita_Pela_Janela(janela.get(), "12");
        QCOMPARE(editor(f), QString("12|"));

        DialogosRoteirizados dialogos;
        FAZ(comando.executa(*janela, dialogos));
        QVERIFY(lista());
        f = lista();
        QTRY_COMPARE_WITH_TIMEOUT(editor(f), QString("12|"), Espera_Maxima_ms);
        digitaComEnter("3");
        QTRY_VERIFY_WITH_TIMEOUT(!f->Grid1->Editor(), Espera_Maxima_ms);
        Comandos::Confirma_Campo_Digitado();

        const QString tabela = QStringLiteral("IPI_REMETENTE_DESTINATARIO_MERC_INS");
        QCOMPARE(Bound_Teste::Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE Va_Remet_Desti_Mercad_Insumos = 123").arg(tabela)), 1);
        QCOMPARE(Bound_Teste::Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE Va_Remet_Desti_Mercad_Insumos = 100").arg(tabela)),
                 nova ? linhas : linhas - 1);
        if (nova)
            QCOMPARE(Bound_Teste::Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE Nu_CNPJ_CPF = ? "
                                                       "AND Va_Remet_Desti_Mercad_Insumos = 123").arg(tabela),
                                        {cnpj}),
                     1);
    }

    // "12" typed, F1, then Escape and "3" typed at once: the window system
    // sends the "3" to the help window, and the program reads it once the
    // help is hidden, before the main window is active again. It goes on
    // with the cell's typing: 123,00, on 04A and in 23's value.
    void a_key_typed_as_the_help_closes_goes_on_with_the_cell_being_typed_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::newRow("04A") << "04A";
        QTest::newRow("23, a row being changed") << "23";
    }

    void a_key_typed_as_the_help_closes_goes_on_with_the_cell_being_typed()
    {
        QFETCH(QString, codigo);
        QAbstractItemView *g = nullptr;
        if (codigo == u"04A") {
            FAZ(abreFicha({}, codigo));
            Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
            g = grade()->divisaoValores();
        } else {
            QVERIFY(abreLista23(3) > 0);
            g = lista()->Grid1;
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(g), Espera_Maxima_ms);
            const Config_Bound::Definicao_Bound &def = lista()->Lista()->Definicao();
            g->setCurrentIndex(lista()->Lista()->index(1, def.Coluna_Do_Campo("Va_Remet_Desti_Mercad_Insumos")));
        }
        const QModelIndex celula = g->currentIndex();
        Digita_Pela_Janela(janela.get(), "12");
        Tecla_Pela_Janela(janela.get(), Qt::Key_F1);
        QPointer<QWidget> ajuda = janelaAjuda();
        QVERIFY(ajuda);
        QVERIFY(QTest::qWaitForWindowActive(ajuda, Espera_Maxima_ms));

        Le_De_Uma_Vez({{ajuda, Qt::Key_Escape}, {ajuda, Qt::Key_3, QStringLiteral("3")}});
        QTRY_COMPARE_WITH_TIMEOUT(editor(janela->Formulario_Ficha()), QString("123|"), Espera_Maxima_ms);
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        QCOMPARE(editor(janela->Formulario_Ficha()), QString("123|"));
        Tecla_Pela_Janela(janela.get(), Qt::Key_Return);
        QCOMPARE(celula.data().toString(), QString("123,00"));
    }
};

QTEST_MAIN(tst_Celula_Digitada)
#include "tst_Celula_Digitada.moc"
