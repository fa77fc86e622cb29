// The monthly estimates 11 and 16: the basis of the month in view, its
// confirmations by sheet, month and situation, and the keys between the grid
// and the basis.
#include "Grade_Teste.h"
#include "sheets/forms/Grupo_Opcoes.h"
#include "sheets/forms/frmGenericoEstimativa.h"

#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

using namespace Grade_Teste;

namespace {

// A declaration assessed by year with monthly estimates for the whole year;
// "1" in In_Situacao_Declaracao for a special one.
int Declaracao_Estimativa(const QString &situacao = QStringLiteral("0"))
{
    return Declaracao({QStringLiteral("In_Forma_Apuracao=1"), QStringLiteral("In_Meses_Periodo=111111111111"),
                       QStringLiteral("In_Meses_Real=111111111111"),
                       QStringLiteral("In_Situacao_Declaracao=") + situacao});
}

// The basis stored for a month of sheet 11 or 16.
bool Base_Gravada(const QString &ficha, int mes, const QString &base)
{
    const QString tabela = ficha == u"11" ? QStringLiteral("PJ_IR_MENSAL_ESTIMATIVA")
                                          : QStringLiteral("PJ_CSLL_MENSAL_ESTIMATIVA");
    QSqlQuery q(Banco::db());
    return Banco::Executa(QStringLiteral("UPDATE %1 SET In_Forma_Calc = ? WHERE In_Declaracao = ? AND In_Mes = ?").arg(tabela),
                          {base, User_Types_Public::Declaracao_Corrente.In_Declaracao, mes}, &q)
        && q.numRowsAffected() > 0;
}

int Coluna_Do_Mes(const QString &ficha, int mes)
{
    for (int c = 2; c <= User_Types_Public::Definicao_Ficha.Nu_Max_Colunas; ++c)
        if (Config_Fichas::Obtem_Mes_Coluna(c, ficha) == mes)
            return c;
    return -1;
}

// The month in view becomes the one given, as the user scrolls to it.
void Mostra_Mes(frmGenericoEstimativa *f, int mes)
{
    const int coluna = Coluna_Do_Mes(VarPublica::Ficha_Corrente, mes);
    f->TDBGrid1->posiciona(User_Types_Public::Definicao_Ficha.Nu_Pri_Lin_Foco_col1, coluna);
}

// A stored field of a month of sheet 16 (or of another table), with its
// type: "real:90.0".
QString Gravado_Mes(const QString &campo, int mes,
                    const QString &tabela = QStringLiteral("PJ_CSLL_MENSAL_ESTIMATIVA"))
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT typeof(%1) || ':' || quote(%1) FROM %2 WHERE In_Declaracao = ? AND In_Mes = ?")
                  .arg(campo, tabela));
    q.addBindValue(User_Types_Public::Declaracao_Corrente.In_Declaracao);
    q.addBindValue(mes);
    return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
}

QString Titulo_Coluna(Grade_Linhas *g, int coluna)
{
    return g->divisaoValores()->model()->headerData(coluna, Qt::Horizontal).toString();
}

}

class tst_frmGenericoEstimativa : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(Prepara());
        respostas = std::make_unique<ScriptedResponder>();
    }

    void cleanup()
    {
        respostas.reset();
        programa.reset();
    }

    // Scrolling from March to April shows April's stored basis without a
    // question, under April's name.
    void scrolling_to_a_month_shows_its_basis()
    {
        QVERIFY(Declaracao_Estimativa() > 0);
        QVERIFY(Base_Gravada(QStringLiteral("11"), 4, QStringLiteral("1")));
        auto f = Abre<frmGenericoEstimativa>(QStringLiteral("11"));
        QVERIFY(f);
        QVERIFY(f->lblForma->text().endsWith(QStringLiteral(" DO IMPOSTO DE RENDA")));
        Mostra_Mes(f.get(), 3);
        QCOMPARE(f->Mes_Mostrado(), 3);
        QCOMPARE(f->Optbaserecbruta->selecionado(), 0);

        f->TDBGrid1->divisaoValores()->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(f->Mes_Mostrado(), 4);
        QCOMPARE(f->Optbaserecbruta->selecionado(), 1);
        QCOMPARE(Titulo_Coluna(f->TDBGrid1, f->TDBGrid1->colunaEsquerda()), VarPublica::Nomes_Meses[4].trimmed());
        QCOMPARE(respostas->pedidos.size(), 0);
    }

    // On 11, a month other than the first of a normal declaration going back
    // to the gross revenue asks 110010: OK zeroes its transported item 07,
    // Cancel leaves the month exactly as it was.
    void back_to_gross_revenue_is_confirmed_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("item07");
        QTest::newRow("OK") << int(MessageService::vbOK) << "0" << "0";
        QTest::newRow("Cancel") << int(MessageService::vbCancel) << "1" << "500";
    }

    void back_to_gross_revenue_is_confirmed()
    {
        QFETCH(int, resposta);
        QFETCH(QString, base);
        QFETCH(QString, item07);
        QVERIFY(Declaracao_Estimativa() > 0);
        QVERIFY(Base_Gravada(QStringLiteral("11"), 5, QStringLiteral("1")));
        auto f = Abre<frmGenericoEstimativa>(QStringLiteral("11"));
        QVERIFY(f);
        Mostra_Mes(f.get(), 5);
        QVERIFY(User_Types_Public::Armazena_Valor_Transportado(QStringLiteral("11"), 7, 5, 1, QStringLiteral("500")));
        QCOMPARE(f->Optbaserecbruta->selecionado(), 1);

        respostas->responde(resposta);
        f->Optbaserecbruta->botao(0)->click();
        QCOMPARE(Codigos(respostas->pedidos, {"110005", "110010", "110012", "110015"}), QStringList{"110010"});
        QCOMPARE(VarPublica::Forma_Calculo_Mes[5], base);
        QCOMPARE(f->Optbaserecbruta->selecionado(), base.toInt());
        QCOMPARE(User_Types_Public::Obtem_Valor_Transportado(QStringLiteral("11"), 7, 5, 1), item07);
    }

    // Where no message is defined the change happens at once: the first month
    // of 16 going to the gross revenue, a special declaration going to the
    // balance sheet.
    void changes_without_a_message_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<int>("indice");
        QTest::newRow("first month of 16, to gross revenue") << "16" << "0" << 1 << "1" << 0;
        QTest::newRow("special 11, to balance sheet") << "11" << "1" << 3 << "0" << 1;
        QTest::newRow("special 16, to balance sheet") << "16" << "1" << 2 << "0" << 1;
    }

    void changes_without_a_message()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, situacao);
        QFETCH(int, mes);
        QFETCH(QString, antes);
        QFETCH(int, indice);
        QVERIFY(Declaracao_Estimativa(situacao) > 0);
        QVERIFY(Base_Gravada(ficha, mes, antes));
        auto f = Abre<frmGenericoEstimativa>(ficha);
        QVERIFY(f);
        Mostra_Mes(f.get(), mes);
        f->Optbaserecbruta->botao(indice)->click();
        QCOMPARE(respostas->pedidos.size(), 0);
        QCOMPARE(VarPublica::Forma_Calculo_Mes[mes], QString::number(indice));
        f->close();
        f.reset();

        // The choice is stored with the sheet.
        VarPublica::Forma_Calculo_Mes.fill(QString());
        f = Abre<frmGenericoEstimativa>(ficha);
        QVERIFY(f);
        Mostra_Mes(f.get(), mes);
        QCOMPARE(f->Optbaserecbruta->selecionado(), indice);
    }

    // A sheet whose load stopped at a basis its table lacks (a database
    // altered by another program) is never saved: a click on the basis of a
    // month is refused with a message, and the month keeps its basis.
    void a_sheet_read_in_part_refuses_a_chosen_basis()
    {
        QVERIFY(Declaracao_Estimativa(QStringLiteral("1")) > 0);
        QVERIFY(Banco::Executa(QStringLiteral("ALTER TABLE PJ_CSLL_MENSAL_ESTIMATIVA DROP COLUMN In_Forma_Calc")));
        auto f = Abre<frmGenericoEstimativa>(QStringLiteral("16"));
        QVERIFY(f);
        QCOMPARE(respostas->pedidos.size(), 1);           // the load's own report
        Mostra_Mes(f.get(), 2);
        QCOMPARE(f->Optbaserecbruta->selecionado(), 0);

        // On its round mark: the button is wider than its caption.
        QRadioButton *balanco = f->Optbaserecbruta->botao(1);
        QTest::mouseClick(balanco, Qt::LeftButton, {}, QPoint(6, balanco->height() / 2));
        QCOMPARE(respostas->pedidos.size(), 2);
        QVERIFY2(respostas->pedidos[1].texto.contains(u"não pode ser alterada"), qPrintable(respostas->pedidos[1].texto));
        QCOMPARE(f->Optbaserecbruta->selecionado(), 0);
        QCOMPARE(VarPublica::Forma_Calculo_Mes[2], QStringLiteral("0"));
    }

    // A month whose basis is stored empty (a Null, as a restored copy gives a
    // blank back; an empty text; a blank) opens with no message and shows the
    // gross revenue, as "0" does, and closing the sheet untouched writes
    // nothing. A click on the gross revenue shown then stores "0".
    void a_month_without_basis_opens_and_takes_the_choice_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("mostrado");      // the button shown; -1 none
        for (const char *ficha : {"11", "16"}) {
            QTest::addRow("%s, Null", ficha) << ficha << QVariant() << 0;
            QTest::addRow("%s, empty", ficha) << ficha << QVariant(QString("")) << 0;
            QTest::addRow("%s, blank", ficha) << ficha << QVariant(QString(" ")) << 0;
            QTest::addRow("%s, 0", ficha) << ficha << QVariant(QString("0")) << 0;
            QTest::addRow("%s, a letter", ficha) << ficha << QVariant(QString("X")) << -1;
        }
    }

    void a_month_without_basis_opens_and_takes_the_choice()
    {
        QFETCH(QString, ficha);
        QFETCH(QVariant, valor);
        QFETCH(int, mostrado);
        QVERIFY(Declaracao_Estimativa() > 0);
        const QString tabela = ficha == u"11" ? QStringLiteral("PJ_IR_MENSAL_ESTIMATIVA")
                                              : QStringLiteral("PJ_CSLL_MENSAL_ESTIMATIVA");
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET In_Forma_Calc = ? WHERE In_Declaracao = ? AND In_Mes = 2")
                                   .arg(tabela),
                               {valor, User_Types_Public::Declaracao_Corrente.In_Declaracao}));
        const QStringList antes = Retrato_Tabelas();
        auto f = Abre<frmGenericoEstimativa>(ficha);
        QVERIFY(f);
        Mostra_Mes(f.get(), 2);
        QCOMPARE(f->Optbaserecbruta->selecionado(), mostrado);
        f->close();
        f.reset();
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->textos().join(" / ")));
        QCOMPARE(Retrato_Tabelas(), antes);

        f = Abre<frmGenericoEstimativa>(ficha);
        QVERIFY(f);
        Mostra_Mes(f.get(), 2);
        QTest::mouseClick(f->Optbaserecbruta->botao(0), Qt::LeftButton, {},
                          QPoint(6, f->Optbaserecbruta->botao(0)->height() / 2));
        QCOMPARE(f->Optbaserecbruta->selecionado(), 0);
        f->close();
        f.reset();
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->textos().join(" / ")));
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT In_Forma_Calc FROM %1 WHERE In_Declaracao = ? AND In_Mes = 2")
                                   .arg(tabela),
                               {User_Types_Public::Declaracao_Corrente.In_Declaracao}, &q));
        QVERIFY(q.next());
        QCOMPARE(q.value(0), QVariant(QStringLiteral("0")));
    }

    // Sheet 16 on the balance basis every month: a month adds the CSLL of
    // the months before it (line 05). A value typed in month 2 is stored
    // with what it reaches in the later months, also while a stored text in
    // month 6 keeps that month, and what reads it, as stored.
    void a_value_typed_reaches_the_later_months_data()
    {
        QTest::addColumn<QVariant>("texto");
        QTest::newRow("sound sheet") << QVariant();
        QTest::newRow("a text in month 6") << QVariant(QStringLiteral("12,5"));
    }

    void a_value_typed_reaches_the_later_months()
    {
        QFETCH(QVariant, texto);
        QVERIFY(Declaracao({QStringLiteral("In_Forma_Apuracao=1"), QStringLiteral("In_Meses_Periodo=111111111111"),
                            QStringLiteral("In_Meses_Real=111111111111"), QStringLiteral("In_Situacao_Declaracao=0"),
                            QStringLiteral("In_PJ_Sujeita_Aliquota_CSLL_15=2")})
                > 0);
        const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_CSLL_MENSAL_ESTIMATIVA SET In_Forma_Calc = '1' "
                                              "WHERE In_Declaracao = ?"),
                               {declaracao}));
        if (texto.isValid())
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_CSLL_MENSAL_ESTIMATIVA SET Linha_04 = ? "
                                                  "WHERE In_Declaracao = ? AND In_Mes = 6"),
                                   {texto, declaracao}));
        const QString mes6 = Gravado_Mes(QStringLiteral("Linha_04"), 6);
        const QString devidaMes7 = Gravado_Mes(QStringLiteral("Linha_05"), 7);
        auto f = Abre<frmGenericoEstimativa>(QStringLiteral("16"));
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        respostas->pedidos.clear();
        g->posiciona(VarPublica::Linha_Por_Item.value(1), Coluna_Do_Mes(QStringLiteral("16"), 2));
        Digita(g, "1000");
        Tecla(g, Qt::Key_Tab);
        QCOMPARE(respostas->pedidos.size(), 0);
        f->close();
        f.reset();
        QCOMPARE(Gravado_Mes(QStringLiteral("Linha_01"), 2), QStringLiteral("real:1000.0"));
        QCOMPARE(Gravado_Mes(QStringLiteral("Linha_05"), 3), QStringLiteral("real:90.0"));
        QCOMPARE(Gravado_Mes(QStringLiteral("Linha_05"), 5), QStringLiteral("real:90.0"));
        QCOMPARE(Gravado_Mes(QStringLiteral("Linha_04"), 6), mes6);
        if (texto.isValid())
            QCOMPARE(Gravado_Mes(QStringLiteral("Linha_05"), 7), devidaMes7);
    }

    // A sheet holding a damaged value writes in place what changes: line 12
    // typed in a month on the balance sheet is saved while the form's window
    // gives the focus away for a while (a click where no control is); the
    // month set back to the gross revenue closes the line, and the sheet
    // left keeps no figure there.
    void a_line_closed_after_a_save_in_place_keeps_no_figure()
    {
        const QString tabela = QStringLiteral("PJ_IR_MENSAL_ESTIMATIVA");
        QVERIFY(Declaracao_Estimativa() > 0);
        QVERIFY(Base_Gravada(QStringLiteral("11"), 2, QStringLiteral("1")));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_01 = '12,5' WHERE In_Declaracao = ? AND In_Mes = 3")
                                   .arg(tabela),
                               {User_Types_Public::Declaracao_Corrente.In_Declaracao}));
        auto f = Abre<frmGenericoEstimativa>(QStringLiteral("11"));
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(g->vaiPara(VarPublica::Linha_Por_Item.value(12), Coluna_Do_Mes(QStringLiteral("11"), 2)));
        Digita(g, "500");
        Tecla(g, Qt::Key_Tab);

        QWidget outra;
        outra.show();
        outra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&outra, Espera_Maxima_ms));
        QTRY_COMPARE(Gravado_Mes(QStringLiteral("Linha_12"), 2, tabela), QStringLiteral("real:500.0"));
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get(), Espera_Maxima_ms));

        Mostra_Mes(f.get(), 2);
        respostas->pedidos.clear();
        respostas->responde(MessageService::vbOK);
        f->Optbaserecbruta->botao(0)->click();
        QCOMPARE(Codigos(respostas->pedidos, {"110010"}), QStringList{"110010"});
        QCOMPARE(VarPublica::Forma_Calculo_Mes[2], QStringLiteral("0"));
        f->close();
        f.reset();
        QCOMPARE(Gravado_Mes(QStringLiteral("In_Forma_Calc"), 2, tabela), QStringLiteral("text:'0'"));
        QCOMPARE(Gravado_Mes(QStringLiteral("Linha_12"), 2, tabela), QStringLiteral("real:0.0"));
        QCOMPARE(Gravado_Mes(QStringLiteral("Linha_01"), 3, tabela), QStringLiteral("text:'12,5'"));
    }

    // A month of 16 held by two rows: its basis, either button, is refused
    // with a word and stays, and the sheet closed writes nothing.
    void the_basis_of_a_month_held_twice_is_refused()
    {
        QVERIFY(Declaracao_Estimativa() > 0);
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_CSLL_MENSAL_ESTIMATIVA SELECT * FROM PJ_CSLL_MENSAL_ESTIMATIVA "
                                              "WHERE In_Declaracao = ? AND In_Mes = 3"),
                               {User_Types_Public::Declaracao_Corrente.In_Declaracao}));
        const QStringList antes = Retrato_Tabelas();
        auto f = Abre<frmGenericoEstimativa>(QStringLiteral("16"));
        QVERIFY(f);
        Mostra_Mes(f.get(), 3);
        for (int indice : {1, 0}) {
            respostas->pedidos.clear();
            f->Optbaserecbruta->botao(indice)->click();
            QCOMPARE(Codigos(respostas->pedidos, {QStringLiteral("001467")}), QStringList{"001467"});
            QCOMPARE(f->Optbaserecbruta->selecionado(), 0);
            QCOMPARE(VarPublica::Forma_Calculo_Mes[3], QStringLiteral("0"));
        }
        f->close();
        f.reset();
        QCOMPARE(Retrato_Tabelas(), antes);
    }

    // Alt+R reaches the button of the month's own basis; Tab on it comes back
    // to the grid, at row 1 on sheet 11.
    void keys_between_the_grid_and_the_basis()
    {
        QVERIFY(Declaracao_Estimativa() > 0);
        QVERIFY(Base_Gravada(QStringLiteral("11"), 2, QStringLiteral("1")));
        auto f = Abre<frmGenericoEstimativa>(QStringLiteral("11"));
        QVERIFY(f);
        Mostra_Mes(f.get(), 2);
        Tecla(f->TDBGrid1, Qt::Key_R, Qt::AltModifier);
        QVERIFY(f->Optbaserecbruta->botao(1)->hasFocus());
        QCOMPARE(f->TDBGrid1->estiloCursor(), 5);

        QTest::keyClick(f->Optbaserecbruta->botao(1), Qt::Key_Tab);
        QVERIFY(f->TDBGrid1->divisaoValores()->hasFocus());
        QCOMPARE(f->TDBGrid1->linha(), 1);
        QCOMPARE(f->TDBGrid1->estiloCursor(), 2);
        QCOMPARE(f->Mes_Mostrado(), 2);
        QCOMPARE(respostas->pedidos.size(), 0);
    }

    // Alt+R, Alt+B and Alt+I from the grid reach the button of the month's
    // own basis and choose nothing; from a cell being typed, the cell keeps
    // what was typed, without the letter. Among the options, Alt+B then
    // presses the balance sheet's basis as a click does: its confirmation,
    // then the month's basis changed.
    void a_basis_letter_from_the_grid_reaches_the_months_basis_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("digitando");
        for (const auto &[tecla, nome] : {std::pair{Qt::Key_R, "Alt+R"}, std::pair{Qt::Key_B, "Alt+B"},
                                          std::pair{Qt::Key_I, "Alt+I"}}) {
            QTest::newRow(nome) << int(tecla) << false;
            QTest::addRow("%s from a cell being typed", nome) << int(tecla) << true;
        }
    }

    void a_basis_letter_from_the_grid_reaches_the_months_basis()
    {
        QFETCH(int, tecla);
        QFETCH(bool, digitando);
        QVERIFY(Declaracao_Estimativa() > 0);
        auto f = Abre<frmGenericoEstimativa>(QStringLiteral("11"));
        QVERIFY(f);
        Mostra_Mes(f.get(), 2);
        const int linha = f->TDBGrid1->linha(), coluna = f->TDBGrid1->coluna();
        if (digitando) {
            Digita(f->TDBGrid1, "5");
            QVERIFY(f->TDBGrid1->editorAtivo());
        }
        Tecla(f->TDBGrid1, Qt::Key(tecla), Qt::AltModifier);
        if (digitando)
            QCOMPARE(Mostrado(f->TDBGrid1, linha, coluna), QStringLiteral("5,00"));
        QVERIFY(f->Optbaserecbruta->botao(0)->hasFocus());
        QCOMPARE(f->Optbaserecbruta->selecionado(), 0);
        QCOMPARE(VarPublica::Forma_Calculo_Mes[2], QStringLiteral("0"));
        QCOMPARE(respostas->pedidos.size(), 0);

        respostas->responde(MessageService::vbOK);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        QCOMPARE(Codigos(respostas->pedidos, {QStringLiteral("110020")}), QStringList{"110020"});
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY(f->Optbaserecbruta->botao(1)->hasFocus());
        QCOMPARE(f->Optbaserecbruta->selecionado(), 1);
        QCOMPARE(VarPublica::Forma_Calculo_Mes[2], QStringLiteral("1"));
    }

    // Shift+Tab from the first cell of 16 reaches the basis of the month.
    void shift_tab_from_the_first_cell_reaches_the_basis()
    {
        QVERIFY(Declaracao_Estimativa() > 0);
        auto f = Abre<frmGenericoEstimativa>(QStringLiteral("16"));
        QVERIFY(f);
        const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
        QVERIFY(f->TDBGrid1->vaiPara(d.Nu_Pri_Lin_Foco_col1, d.Nu_Pri_Col_Captacaocol1));
        Tecla(f->TDBGrid1, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(f->Optbaserecbruta->botao(0)->hasFocus());
        QVERIFY(f->lblForma->text().endsWith(QStringLiteral(" DA CSLL")));
    }
};

QTEST_MAIN(tst_frmGenericoEstimativa)
#include "tst_frmGenericoEstimativa.moc"
