// The forms of the line sheets: what they store, when they store it, the
// value split of two-value sheets, the quarters of 06AR and the repeat-values
// button.
#include "Grade_Teste.h"
#include "sheets/forms/frmGenericoDuasColunas.h"
#include "sheets/forms/frmGenericoUmaColuna.h"
#include "sheets/forms/frmIPIGenericoTresColunas.h"

#include "shell/MDIKova.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using namespace Grade_Teste;

namespace {

std::unique_ptr<Ficha_Linhas> Abre_Formulario(int valores, const QString &ficha)
{
    switch (valores) {
    case 2: return Abre<frmGenericoDuasColunas>(ficha);
    case 3: return Abre<frmIPIGenericoTresColunas>(ficha);
    default: return Abre<frmGenericoUmaColuna>(ficha);
    }
}

}

class tst_Fichas_Linhas : public QObject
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
        Repeticao_Valores::Mostra_Janela = nullptr;
        respostas.reset();
        programa.reset();
    }

    // A value typed into a sheet and left in its editor is stored when the
    // form closes, in the row of its period and value column, and the sheet
    // opened again shows it.
    void a_sheet_stores_what_was_typed_and_shows_it_reopened_data()
    {
        QTest::addColumn<int>("valores");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("respostasDeclaracao");
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("trimestre");
        QTest::addColumn<int>("colunaValor");
        QTest::newRow("one value, annual (46)") << 1 << "46" << QStringList{"In_Inovacao_Tecnologica"} << 2 << 2
                                                << "1234,5" << "1.234,50" << "PJ_INOVACAO_TECNOLOGICA" << 2 << 4 << 1;
        QTest::newRow("one value, second quarter (06A)") << 1 << "06A" << QStringList{} << 1 << 3 << "250"
                                                         << "250,00" << "PJ_DEMONSTRACAO_RESULTADO" << 1 << 2 << 1;
        QTest::newRow("two values, second quarter (04A)") << 2 << "04A" << QStringList{} << 2 << 4 << "77,1"
                                                          << "77,10" << "PJ_DESPESAS_CUSTOS" << 2 << 2 << 1;
        QTest::newRow("three values, IPI establishment (21)") << 3 << "21" << QStringList{"In_IPI"} << 1 << 3 << "88"
                                                              << "88,00" << "IPI_CREDITOS_DEBITOS" << 1 << 4 << 2;
    }

    void a_sheet_stores_what_was_typed_and_shows_it_reopened()
    {
        QFETCH(int, valores);
        QFETCH(QString, ficha);
        QFETCH(QStringList, respostasDeclaracao);
        QFETCH(int, linha);
        QFETCH(int, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QString, tabela);
        QFETCH(int, item);
        QFETCH(int, trimestre);
        QFETCH(int, colunaValor);
        QVERIFY(Declaracao(respostasDeclaracao) > 0);
        if (valores == 3)
            QVERIFY(Estabelecimento(QStringLiteral("000281")) > 0);
        const QString fichaGravada = valores == 3 ? ficha : QString();

        auto f = Abre_Formulario(valores, ficha);
        QVERIFY(f);
        QVERIFY(f->lblCaption->text().contains(ficha));
        QVERIFY(f->TDBGrid1->vaiPara(linha, coluna));
        QCOMPARE(f->TDBGrid1->linha(), linha);
        Digita(f->TDBGrid1, digitado);
        QVERIFY(f->TDBGrid1->editorAtivo());
        f->close();
        f.reset();
        QCOMPARE(Gravado(tabela, item, trimestre, colunaValor, fichaGravada).toDouble(),
                 Valor::leRegional(digitado).paraDouble());

        f = Abre_Formulario(valores, ficha);
        QVERIFY(f);
        QCOMPARE(Mostrado(f->TDBGrid1, linha, coluna), mostrado);
        QCOMPARE(respostas->pedidos.size(), 0);
    }

    // The two value columns of a quarter of 06AR feed each other (item 73
    // adds both item 71): a value typed into either is computed in both.
    void on_06AR_a_value_of_either_column_is_computed_in_both()
    {
        QVERIFY(Declaracao({"In_AtivRural"}) > 0);
        auto f = Abre<frmGenericoDuasColunas>(QStringLiteral("06AR"));
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        const int item73 = VarPublica::Linha_Por_Item.value(73);
        QVERIFY(item73 > 0);

        QVERIFY(g->vaiPara(1, 2));
        Digita(g, "1000");
        Tecla(g, Qt::Key_Return);
        QCOMPARE(Mostrado(g, item73, 2), QStringLiteral("1.000,00"));

        QVERIFY(g->vaiPara(1, 3));
        Digita(g, "500");
        Tecla(g, Qt::Key_Return);
        QCOMPARE(Mostrado(g, item73, 2), QStringLiteral("1.500,00"));
        QCOMPARE(respostas->pedidos.size(), 0);
    }

    // A value typed over a line carried from another sheet stays over it, in
    // the form and when the sheet is opened again, until the carried value
    // changes.
    void a_value_typed_over_a_carried_line_stays()
    {
        QVERIFY(Declaracao({}) > 0);
        auto f = Abre<frmGenericoUmaColuna>(QStringLiteral("06A"));
        QVERIFY(f);
        const int custo = VarPublica::Linha_Por_Item.value(17);
        const int receitaLiquida = VarPublica::Linha_Por_Item.value(16);
        const int lucroBruto = VarPublica::Linha_Por_Item.value(18);
        QCOMPARE(Config_Fichas::Obtem_Captacao_Celula(custo, 2), 4);
        QVERIFY(f->TDBGrid1->vaiPara(1, 2));
        Digita(f->TDBGrid1, "1000");
        Tecla(f->TDBGrid1, Qt::Key_Return);
        QVERIFY(f->TDBGrid1->vaiPara(custo, 2));
        QCOMPARE(f->TDBGrid1->linha(), custo);
        Digita(f->TDBGrid1, "300");
        Tecla(f->TDBGrid1, Qt::Key_Return);
        QCOMPARE(Mostrado(f->TDBGrid1, receitaLiquida, 2), QStringLiteral("1.000,00"));
        QCOMPARE(Mostrado(f->TDBGrid1, lucroBruto, 2), QStringLiteral("700,00"));
        f->close();
        f.reset();

        f = Abre<frmGenericoUmaColuna>(QStringLiteral("06A"));
        QVERIFY(f);
        QCOMPARE(Mostrado(f->TDBGrid1, custo, 2), QStringLiteral("300,00"));
        QCOMPARE(Mostrado(f->TDBGrid1, lucroBruto, 2), QStringLiteral("700,00"));
        QCOMPARE(respostas->pedidos.size(), 0);
    }

    // The value split of a quarterly two-value sheet shows one quarter under
    // its caption; scrolled by the user to a quarter's second column it
    // comes back to a quarter's first.
    void the_value_split_keeps_to_whole_quarters()
    {
        QVERIFY(Declaracao({}) > 0);
        auto f = Abre<frmGenericoDuasColunas>(QStringLiteral("04A"));
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QLabel *titulo = g->tituloDivisaoValores();
        QCOMPARE(g->colunaEsquerda(), 2);
        QCOMPARE(titulo->text(), QStringLiteral("1º Trimestre"));
        QScrollBar *barra = g->divisaoValores()->horizontalScrollBar();

        barra->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(g->colunaEsquerda(), 4);
        QCOMPARE(titulo->text(), QStringLiteral("2º Trimestre"));

        barra->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(g->colunaEsquerda(), 2);
        QCOMPARE(titulo->text(), QStringLiteral("1º Trimestre"));

        // Right from a quarter's second value goes to the next quarter's first.
        QVERIFY(g->vaiPara(1, 3));
        Tecla(g, Qt::Key_Right);
        QCOMPARE(g->coluna(), 4);
        QCOMPARE(g->colunaEsquerda(), 4);
        QCOMPARE(titulo->text(), QStringLiteral("2º Trimestre"));
        Tecla(g, Qt::Key_Left);
        QCOMPARE(g->coluna(), 3);
        QCOMPARE(g->colunaEsquerda(), 2);
        QCOMPARE(titulo->text(), QStringLiteral("1º Trimestre"));
    }

    // Only the sheets that repeat another sheet's values are saved at every
    // accepted cell; the others when the user leaves them.
    void sheets_that_repeat_values_are_saved_at_every_cell_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<double>("gravado");
        QTest::newRow("07A") << "07A" << "PJ_DEMONSTRACAO_RESULTADO_CRITERIOS" << 321.0;
        QTest::newRow("06A") << "06A" << "PJ_DEMONSTRACAO_RESULTADO" << 0.0;
    }

    void sheets_that_repeat_values_are_saved_at_every_cell()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, tabela);
        QFETCH(double, gravado);
        QVERIFY(Declaracao({}) > 0);
        auto f = Abre<frmGenericoUmaColuna>(ficha);
        QVERIFY(f);
        QVERIFY(f->TDBGrid1->vaiPara(1, 2));
        Digita(f->TDBGrid1, "321");
        Tecla(f->TDBGrid1, Qt::Key_Tab);
        QCOMPARE(Gravado(tabela, 1, 1, 1).toDouble(), gravado);
    }

    // The repeat-values button of the sheets that have one asks its question;
    // the copy is offered only once the repeat-values window is there.
    void the_repeat_values_button_asks_its_question_data()
    {
        QTest::addColumn<int>("valores");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("respostasDeclaracao");
        QTest::addColumn<QString>("dica");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("07A") << 1 << "07A" << QStringList{} << "Repetir Valores da Ficha 06A" << "070100";
        QTest::newRow("07B") << 1 << "07B" << QStringList{"In_Qualificacao_PJ=2"} << "Repetir Valores da Ficha 06B"
                             << "071100";
        QTest::newRow("38A") << 1 << "38A" << QStringList{} << "Repetir Valores da Ficha 38" << "381000";
        QTest::newRow("07AR") << 2 << "07AR" << QStringList{"In_AtivRural"} << "Repetir Valores da Ficha 06A"
                              << "073100";
        QTest::newRow("06A has none") << 1 << "06A" << QStringList{} << "" << "";
    }

    void the_repeat_values_button_asks_its_question()
    {
        QFETCH(int, valores);
        QFETCH(QString, ficha);
        QFETCH(QStringList, respostasDeclaracao);
        QFETCH(QString, dica);
        QFETCH(QString, codigo);
        QVERIFY(Declaracao(respostasDeclaracao) > 0);
        auto f = Abre_Formulario(valores, ficha);
        QVERIFY(f);
        QCOMPARE(f->Cmd1->isVisible(), !dica.isEmpty());
        if (dica.isEmpty())
            return;
        QCOMPARE(f->Cmd1->toolTip(), dica);
        const QString antes = Celula(1, 2);

        // No: nothing changes and the grid has the focus back.
        respostas->responde(MessageService::vbNo);
        QTest::mouseClick(f->Cmd1, Qt::LeftButton);
        QCOMPARE(Codigos(respostas->pedidos, {codigo}), QStringList{codigo});
        QCOMPARE(respostas->pedidos.first().estilo, 36);
        QCOMPARE(Celula(1, 2), antes);
        QCOMPARE(QApplication::focusWidget(), f->TDBGrid1->divisaoValores());

        // Yes: the repeat-values window, once installed.
        QWidget *mostrada = nullptr;
        Repeticao_Valores::Mostra_Janela = [&](QWidget *formulario) { mostrada = formulario; };
        respostas->responde(MessageService::vbYes);
        QTest::mouseClick(f->Cmd1, Qt::LeftButton);
        QCOMPARE(mostrada, f.get());
    }
    // Sheet 14A of a form-9 declaration without a presumed quarter has no
    // period: its form says so over an empty grid, without the box of a
    // sheet whose rows are missing, and closing it stores nothing.
    void a_sheet_without_periods_shows_a_notice()
    {
        QVERIFY(Declaracao({"In_Forma_Tributacao=9", "In_Trimestres_Apuracao_IR_CSLL=4222",
                            "In_Trimestres_Real=0111", "In_Trimestres_Arbitramento=1000",
                            "In_Trimestres_Presumido=0000"})
                > 0);
        VarPublica::Ficha_Corrente = QStringLiteral("14A");
        auto f = std::make_unique<frmGenericoUmaColuna>();
        f->resize(1100, 760);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get(), Espera_Maxima_ms));
        QVERIFY(Espera_Temporizadores(0));             // the placing of the lines, queued at the show
        QVERIFY(f->lblSemPeriodos->isVisible());
        QCOMPARE(f->lblSemPeriodos->text(),
                 QStringLiteral("Não há trimestres de apuração para esta ficha nesta declaração."));
        QVERIFY(!f->TDBGrid1->isEnabled());
        QVERIFY(!f->TDBGrid1->temLinhaCorrente());
        f->close();
        f.reset();
        QCOMPARE(respostas->pedidos.size(), 0);
        QCOMPARE(Gravado(QStringLiteral("PJ_IR_LUCRO_PRESUMIDO"), 1, 1, 1), QVariant(QStringLiteral("<no row>")));
    }

    // The frame of the IPI sheets is a little taller than the grid on 22, and
    // never shorter than the grid, whose last line it would cut (21).
    void the_ipi_frames_follow_their_grid_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("ajuste");
        QTest::newRow("21") << "21" << 0;
        QTest::newRow("22") << "22" << 40;
    }

    void the_ipi_frames_follow_their_grid()
    {
        QFETCH(QString, ficha);
        QFETCH(int, ajuste);
        QVERIFY(Declaracao({"In_IPI"}) > 0);
        QVERIFY(Estabelecimento(QStringLiteral("000281")) > 0);
        auto f = Abre<frmIPIGenericoTresColunas>(ficha);
        QVERIFY(f);
        QCOMPARE(f->Picture1->maximumHeight(), f->TDBGrid1->alturaIdeal() + MDIKova::Pixels(ajuste));
    }

    // 17R's layout carries the grid setting 5, which leaves the grid as it is:
    // its current cell stays highlighted.
    void sheet_17R_keeps_its_cursor_highlighted()
    {
        QVERIFY(Declaracao({"In_AtivRural", "In_Forma_Apuracao=1"}) > 0);
        auto f = Abre<frmGenericoDuasColunas>(QStringLiteral("17R"));
        QVERIFY(f);
        QCOMPARE(Config_Fichas::Monta_Colunas_Periodo(VarPublica::Tipo_Periodo, QStringLiteral("17R")).ajusteGrade, 5);
        QCOMPARE(f->TDBGrid1->estiloCursor(), 2);
    }

    // A stored value beyond any amount in line 02, value column 1, of every
    // period (left by another program): a value typed where no total it
    // recomputes reads that cell is stored; one whose total reads it is
    // refused with the total's message; a valid value typed over the damaged
    // cell mends it.
    void typing_away_from_a_damaged_cell_is_stored_data()
    {
        QTest::addColumn<int>("valores");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("respostasDeclaracao");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<bool>("aceito");
        const QStringList ipi{"In_IPI"};
        const QString t21 = QStringLiteral("IPI_CREDITOS_DEBITOS"), t05 = QStringLiteral("PJ_DESPESAS_OPERACIONAIS");
        QTest::newRow("21 line 13, third column") << 3 << "21" << ipi << t21 << 13 << 4 << true;
        QTest::newRow("21 line 03, second column") << 3 << "21" << ipi << t21 << 3 << 3 << true;
        QTest::newRow("21 line 03, first column: its total reads line 02") << 3 << "21" << ipi << t21 << 3 << 2 << false;
        QTest::newRow("21 over the damaged cell") << 3 << "21" << ipi << t21 << 2 << 2 << true;
        QTest::newRow("05A line 03, second column") << 2 << "05A" << QStringList() << t05 << 3 << 3 << true;
        QTest::newRow("05A line 03, first column: its total reads line 02")
            << 2 << "05A" << QStringList() << t05 << 3 << 2 << false;
        QTest::newRow("05A over the damaged cell") << 2 << "05A" << QStringList() << t05 << 2 << 2 << true;
    }

    void typing_away_from_a_damaged_cell_is_stored()
    {
        QFETCH(int, valores);
        QFETCH(QString, ficha);
        QFETCH(QStringList, respostasDeclaracao);
        QFETCH(QString, tabela);
        QFETCH(int, item);
        QFETCH(int, coluna);
        QFETCH(bool, aceito);
        QVERIFY(Declaracao(respostasDeclaracao) > 0);
        if (valores == 3)
            QVERIFY(Estabelecimento(QStringLiteral("000281")) > 0);
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_02 = ? WHERE In_Coluna = 1").arg(tabela), {1e15}));
        const auto guardados = [&tabela, item] {
            QSqlQuery q(Banco::db());
            q.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Linha_%2 = 123")
                       .arg(tabela)
                       .arg(item, 2, 10, QLatin1Char('0')));
            return q.next() ? q.value(0).toInt() : -1;
        };
        auto f = Abre_Formulario(valores, ficha);
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        respostas->pedidos.clear();
        const int linha = VarPublica::Linha_Por_Item.value(item);
        QVERIFY(linha > 0);
        QVERIFY(g->vaiPara(linha, coluna));
        const QString antigo = Celula(linha, coluna);
        Digita(g, "123");
        Tecla(g, Qt::Key_Tab);
        const QStringList codigos = Codigos(respostas->pedidos, {QStringLiteral("001450")});
        if (aceito) {
            QVERIFY2(codigos.isEmpty(), qPrintable(respostas->pedidos.value(0).texto));
            QCOMPARE(Mostrado(g, linha, coluna), QStringLiteral("123,00"));
        } else {
            QCOMPARE(codigos, QStringList{"001450"});
            QCOMPARE(Celula(linha, coluna), antigo);
            Tecla(g, Qt::Key_Escape);
        }
        f->close();
        f.reset();
        QCOMPARE(guardados(), aceito ? 1 : 0);
    }

    // A text stored by another program in line 03 of the first grid column
    // (the first quarter's value column 1; 36A's previous year), which the
    // column's totals read: the grid shows it as it stands and the sheet
    // never reads it as a figure. Opened, walked by click and keys and closed
    // with nothing typed, the sheet leaves every table byte for byte as it
    // was; then a value whose total reads the text is refused, one in a
    // column that does not read it is stored, and a value typed over the
    // text itself mends it and its total.
    void a_stored_text_is_shown_and_kept_as_stored_data()
    {
        QTest::addColumn<int>("valores");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("total");
        QTest::addColumn<QVariant>("texto");
        const struct
        {
            int valores;
            const char *ficha, *tabela;
            int total;
        } fichas[] = {{2, "04A", "PJ_DESPESAS_CUSTOS", 22},
                      {2, "05A", "PJ_DESPESAS_OPERACIONAIS", 30},
                      {1, "06A", "PJ_DEMONSTRACAO_RESULTADO", 16},
                      {2, "36A", "PJ_BALANCO_PATRIMONIAL_ATIVO", 14}};
        const std::pair<const char *, QVariant> textos[] = {
            {"regional", QStringLiteral("12,5")}, {"grouped", QStringLiteral("1,234")}, {"tab", QStringLiteral("\t")}};
        for (const auto &f : fichas)
            for (const auto &[nome, texto] : textos)
                QTest::addRow("%s, %s", f.ficha, nome) << f.valores << f.ficha << f.tabela << f.total << texto;
        QTest::addRow("05A, blob") << 2 << "05A" << "PJ_DESPESAS_OPERACIONAIS" << 30
                                   << QVariant(QByteArray("12,5"));
    }

    void a_stored_text_is_shown_and_kept_as_stored()
    {
        QFETCH(int, valores);
        QFETCH(QString, ficha);
        QFETCH(QString, tabela);
        QFETCH(int, total);
        QFETCH(QVariant, texto);
        QVERIFY(Declaracao({}) > 0);
        QSqlQuery q(Banco::db());
        q.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE In_Declaracao = ? AND In_Coluna = 1 "
                                 "ORDER BY In_Trimestre LIMIT 1").arg(tabela));
        q.addBindValue(User_Types_Public::Declaracao_Corrente.In_Declaracao);
        QVERIFY(q.exec() && q.next());
        const qint64 rowid = q.value(0).toLongLong();
        const QString campoTotal = QStringLiteral("Linha_%1").arg(total, 2, 10, QLatin1Char('0'));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_01 = 1000, Linha_03 = ?, %2 = 1500 WHERE rowid = ?")
                                   .arg(tabela, campoTotal),
                               {texto, rowid}));
        const auto gravado = [&](const QString &campo, qint64 linha) {
            QSqlQuery g(Banco::db());
            g.exec(QStringLiteral("SELECT typeof(%1) || ':' || quote(%1) FROM %2 WHERE rowid = %3")
                       .arg(campo, tabela)
                       .arg(linha));
            return g.next() ? g.value(0).toString() : QStringLiteral("<no row>");
        };
        const QString guardado = gravado(QStringLiteral("Linha_03"), rowid);
        QVERIFY2(!guardado.startsWith(u"real") && !guardado.startsWith(u"integer"), qPrintable(guardado));
        const QStringList antes = Retrato_Tabelas();

        auto f = Abre_Formulario(valores, ficha);
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        const int linha03 = VarPublica::Linha_Por_Item.value(3), linha01 = VarPublica::Linha_Por_Item.value(1);
        const int linhaTotal = VarPublica::Linha_Por_Item.value(total);
        const QAbstractItemModel *m = g->divisaoValores()->model();
        const QString mostrado = texto.typeId() == QMetaType::QByteArray ? QString::fromUtf8(texto.toByteArray())
                                                                         : texto.toString();
        QCOMPARE(m->data(m->index(linha03, 2)).toString(), mostrado);
        QCOMPARE(Mostrado(g, linhaTotal, 2), QStringLiteral("1.500,00"));
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY2(respostas->pedidos[0].texto.contains(QStringLiteral(": ") + mostrado),
                 qPrintable(respostas->pedidos[0].texto));
        // Walked by clicks and keys, nothing typed: the editor a double-click
        // opens shows the text as stored, and leaving it by Tab, by Enter or
        // by closing the form stores nothing.
        const auto duploClique = [&](int linha, int coluna) {
            g->posiciona(linha, coluna);
            const QPoint ponto = g->divisaoValores()->visualRect(m->index(linha, coluna)).center();
            QTest::mouseClick(g->divisaoValores()->viewport(), Qt::LeftButton, {}, ponto);
            QTest::mouseDClick(g->divisaoValores()->viewport(), Qt::LeftButton, {}, ponto);
            return g->editorAtivo() ? g->editorCelula()->text() : QStringLiteral("<no editor>");
        };
        QCOMPARE(duploClique(linha03, 2), mostrado);
        Tecla(g, Qt::Key_Tab);
        Tecla(g, Qt::Key_Down);
        Tecla(g, Qt::Key_Right);
        QCOMPARE(duploClique(linha03, 2), mostrado);
        Tecla(g, Qt::Key_Return);
        QCOMPARE(duploClique(linha01, 2), QStringLiteral("1.000,00"));
        Tecla(g, Qt::Key_Tab);
        QCOMPARE(duploClique(linha03, 2), mostrado);
        f->close();
        f.reset();
        QCOMPARE(Retrato_Tabelas(), antes);
        QCOMPARE(respostas->pedidos.size(), 1);

        // A value typed with the sheet open again: the boxes it shows.
        const auto digita = [&](int linha, int coluna, const char *valor) {
            respostas->pedidos.clear();
            if (!g->vaiPara(linha, coluna))
                return QStringList{QStringLiteral("<no cursor>")};
            Digita(g, valor);
            Tecla(g, Qt::Key_Tab);
            QStringList caixas;
            for (const MessageService::Pedido &p : std::as_const(respostas->pedidos))
                caixas << p.texto;
            return caixas;
        };
        f = Abre_Formulario(valores, ficha);
        QVERIFY(f);
        g = f->TDBGrid1;
        // The refusal gives its reason: the total reads a value that is no number.
        const QStringList recusa = digita(linha01, 2, "123");
        QCOMPARE(recusa.size(), 1);
        QVERIFY2(recusa[0].contains(u"lê um valor gravado na ficha que não é um número"), qPrintable(recusa[0]));
        QCOMPARE(Celula(linha01, 2), QStringLiteral("1.000,00"));
        Tecla(g, Qt::Key_Escape);
        QCOMPARE(digita(linha01, 3, "77"), QStringList());
        QCOMPARE(Mostrado(g, linhaTotal, 3), QStringLiteral("77,00"));
        f->close();
        f.reset();
        QCOMPARE(gravado(QStringLiteral("Linha_03"), rowid), guardado);
        QCOMPARE(gravado(campoTotal, rowid), QStringLiteral("real:1500.0"));
        QCOMPARE(gravado(QStringLiteral("Linha_01"), rowid), QStringLiteral("real:1000.0"));
        QSqlQuery outra(Banco::db());
        QVERIFY(outra.exec(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Linha_01 = 77 AND %2 = 77").arg(tabela, campoTotal)));
        QVERIFY(outra.next());
        QCOMPARE(outra.value(0).toInt(), 1);

        // A value typed over the text mends it, and its total is computed.
        f = Abre_Formulario(valores, ficha);
        QVERIFY(f);
        g = f->TDBGrid1;
        QCOMPARE(digita(linha03, 2, "5"), QStringList());
        QCOMPARE(Mostrado(g, linhaTotal, 2), QStringLiteral("1.005,00"));
        f->close();
        f.reset();
        QCOMPARE(gravado(QStringLiteral("Linha_03"), rowid), QStringLiteral("real:5.0"));
        QCOMPARE(gravado(campoTotal, rowid), QStringLiteral("real:1005.0"));
    }

    // A row of 09AR that another program moved out of its place (a value
    // column the sheet lacks), or a second row for a place another row
    // holds: the place left empty, or held twice, is read as nothing. The
    // sheet opened and closed with no key typed writes nothing: not the
    // empty place as zero, nor the totals and carried values that read it,
    // nor its rows again in another order.
    void a_row_out_of_place_is_left_with_what_reads_its_place_data()
    {
        QTest::addColumn<bool>("copia");   // a second row beside it, or the row moved
        QTest::addColumn<int>("coluna");
        QTest::newRow("moved to value column 4") << false << 4;
        QTest::newRow("a second row for quarter 1, value column 1") << true << 1;
    }

    void a_row_out_of_place_is_left_with_what_reads_its_place()
    {
        QFETCH(bool, copia);
        QFETCH(int, coluna);
        QVERIFY(Declaracao({"In_AtivRural"}) > 0);
        const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        // Figures in every place, their totals and carried values saved once
        // by the form: the general activity's profit (value column 1) makes
        // up for the rural activity's loss (value column 2), which reads it,
        // and leaves a tax that 12A computes.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_LUCRO_REAL SET Linha_07 = 1000 + 10 * In_Trimestre + In_Coluna "
                                              "+ 100000 * (2 - In_Coluna), Linha_46 = 5000 * (In_Coluna - 1) "
                                              "WHERE In_Declaracao = ?"),
                               {declaracao}));
        auto f = Abre<frmGenericoDuasColunas>(QStringLiteral("09AR"));
        QVERIFY(f);
        f->close();
        f.reset();
        // 12A reads 09AR's profit, in its own form.
        auto leitora = Abre<frmGenericoUmaColuna>(QStringLiteral("12A"));
        QVERIFY(leitora);
        leitora->close();
        leitora.reset();
        QVERIFY(Gravado(QStringLiteral("PJ_IR_LUCRO_REAL"), 1, 1, 1).toDouble() != 0);

        QSqlQuery q(Banco::db());
        q.prepare(QStringLiteral("SELECT rowid FROM PJ_LUCRO_REAL WHERE In_Declaracao = ? AND In_Trimestre = 1 "
                                 "AND In_Coluna = 1"));
        q.addBindValue(declaracao);
        QVERIFY(q.exec() && q.next());
        qint64 rowid = q.value(0).toLongLong();
        q.finish();
        if (copia) {
            QVERIFY(q.exec(QStringLiteral("INSERT INTO PJ_LUCRO_REAL SELECT * FROM PJ_LUCRO_REAL WHERE rowid = %1")
                               .arg(rowid)));
            rowid = q.lastInsertId().toLongLong();
        }
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_LUCRO_REAL SET In_Coluna = ? WHERE rowid = ?"),
                               {coluna, rowid}));
        const QStringList antes = Retrato_Tabelas();

        f = Abre<frmGenericoDuasColunas>(QStringLiteral("09AR"));
        QVERIFY(f);
        f->close();
        f.reset();
        QCOMPARE(Retrato_Tabelas(), antes);
        // Nor does a sheet that reads its places, opened and closed.
        leitora = Abre<frmGenericoUmaColuna>(QStringLiteral("12A"));
        QVERIFY(leitora);
        leitora->close();
        leitora.reset();
        QCOMPARE(Retrato_Tabelas(), antes);

        // A value typed where no total reads the place is stored; one whose
        // totals read it (the rural activity's of the same quarter) is refused.
        const QVariant ruralAntes = Gravado(QStringLiteral("PJ_LUCRO_REAL"), 83, 1, 2);
        f = Abre<frmGenericoDuasColunas>(QStringLiteral("09AR"));
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        const int linha07 = VarPublica::Linha_Por_Item.value(7);
        respostas->pedidos.clear();
        QVERIFY(g->vaiPara(linha07, 4));
        Digita(g, "5");
        Tecla(g, Qt::Key_Tab);
        QCOMPARE(respostas->pedidos.size(), 0);
        QVERIFY(g->vaiPara(linha07, 3));
        Digita(g, "7");
        Tecla(g, Qt::Key_Tab);
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY2(respostas->pedidos[0].texto.contains(u"registro gravado fora do seu lugar"),
                 qPrintable(respostas->pedidos[0].texto));
        Tecla(g, Qt::Key_Escape);
        // The place itself has no row of its own to take a typed value: it
        // is refused with a word, not dropped by the save.
        respostas->pedidos.clear();
        QVERIFY(g->vaiPara(linha07, 2));
        Digita(g, "9");
        Tecla(g, Qt::Key_Tab);
        QCOMPARE(Codigos(respostas->pedidos, {QStringLiteral("001467")}), QStringList{"001467"});
        Tecla(g, Qt::Key_Escape);
        f->close();
        f.reset();
        QCOMPARE(Gravado(QStringLiteral("PJ_LUCRO_REAL"), 7, 2, 1).toDouble(), 5.0);
        QCOMPARE(Gravado(QStringLiteral("PJ_LUCRO_REAL"), 7, 1, 2).toDouble(), 1012.0);
        QCOMPARE(Gravado(QStringLiteral("PJ_LUCRO_REAL"), 83, 1, 2), ruralAntes);
    }

    // 04A holding a text another program stored in a line its cost total
    // reads (line 46, which 06A carries and 09A's profit reads): 09A opened
    // and closed with no key typed, with 04A rebuilt first (stale, as a save
    // leaves it) or not, shows what reads that total as stored and writes
    // nothing, neither its lines nor the carried values.
    void a_sheet_reading_a_damaged_chain_writes_nothing_data()
    {
        QTest::addColumn<bool>("desatualizada");
        QTest::newRow("04A saved") << false;
        QTest::newRow("04A stale") << true;
    }

    void a_sheet_reading_a_damaged_chain_writes_nothing()
    {
        QFETCH(bool, desatualizada);
        QVERIFY(Declaracao({}) > 0);
        const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_DESPESAS_CUSTOS SET Linha_01 = 20000 + 1000 * In_Trimestre, "
                                              "Linha_03 = 5000 + In_Coluna, Linha_30 = 700.5 WHERE In_Declaracao = ?"),
                               {declaracao}));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_DEMONSTRACAO_RESULTADO SET Linha_01 = 10000 * In_Trimestre "
                                              "WHERE In_Declaracao = ?"),
                               {declaracao}));
        // Saved once by the forms, in the order they read each other: 09A
        // shows the figures its rows hold.
        const auto mostrados = [](Grade_Linhas *g) {
            QStringList textos;
            for (int r = 0; r < VarPublica::Linhas_Ficha.size(); ++r)
                for (int c = 2; c <= 5; ++c) {
                    // The figure, whether the grid shows it through its mask yet or not.
                    bool numero = false;
                    const double v = QLocale(QLocale::Portuguese, QLocale::Brazil)
                                         .toDouble(Mostrado(g, r, c).remove(u'.'), &numero);
                    textos << (numero ? QString::number(v, 'f', 2) : Mostrado(g, r, c));
                }
            return textos;
        };
        QStringList antesDoTexto;
        for (const auto &[valores, ficha] : {std::pair{2, "04A"}, {1, "06A"}, {2, "09A"}}) {
            auto f = Abre_Formulario(valores, QString::fromLatin1(ficha));
            QVERIFY(f);
            antesDoTexto = mostrados(f->TDBGrid1);
            f->close();
        }
        QVERIFY(Gravado(QStringLiteral("PJ_LUCRO_REAL"), 1, 1, 1).toDouble() != 0);
        // The text stands where 04A's line 03 was, and 06A's net profit, which
        // reads 04A's total through its carried cost, is not the figure the
        // stored rows give (a declaration another program wrote): what reads
        // the chain keeps its stored figure, as the verification keeps it.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_DESPESAS_CUSTOS SET Linha_03 = '12,5' "
                                              "WHERE In_Declaracao = ? AND In_Trimestre = 1 AND In_Coluna = 1"),
                               {declaracao}));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_DEMONSTRACAO_RESULTADO SET Linha_71 = Linha_71 - 5000 "
                                              "WHERE In_Declaracao = ? AND In_Trimestre = 1 AND In_Coluna = 1"),
                               {declaracao}));
        if (desatualizada)
            Config_Fichas::Marca_Dependentes_Desatualizadas(QStringLiteral("04A"));
        const QStringList antes = Retrato_Tabelas();

        auto f = Abre<frmGenericoDuasColunas>(QStringLiteral("09A"));
        QVERIFY(f);
        QCOMPARE(mostrados(f->TDBGrid1), antesDoTexto);
        f->close();
        f.reset();
        QCOMPARE(Retrato_Tabelas(), antes);
    }

    // 29B shares its row with 29A, whose answer gives the row a flag: opened and
    // closed with no key typed where that answer is not known yet (a program
    // just started on a restored declaration), the sheet writes nothing.
    void sheet_29B_opened_and_closed_writes_nothing()
    {
        QVERIFY(Declaracao({}) > 0);
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO TC_RESUMO_ENTRADA_SAIDA_EXTERIOR (In_Declaracao, In_Trimestre, "
                                              "In_Coluna, In_PJ_Enquadrada) VALUES (?, 4, 1, '0')"),
                               {User_Types_Public::Declaracao_Corrente.In_Declaracao}));
        VarPublica::Ficha_29A_PJ_Enquadrada.clear();
        const QStringList antes = Retrato_Tabelas();
        auto f = Abre<frmGenericoUmaColuna>(QStringLiteral("29B"));
        QVERIFY(f);
        f->close();
        f.reset();
        QCOMPARE(Retrato_Tabelas(), antes);
    }

    // A place of 09AR whose row is missing: the sheet opened and closed
    // creates no row for it. A value typed there is stored in a row of its
    // own where no row may stand for the place, and refused (001467) where
    // the table holds a place twice, one of whose rows may be the one taken
    // from it: never dropped by the save.
    void a_value_typed_where_no_row_stands_is_stored_data()
    {
        QTest::addColumn<bool>("dobrada");
        QTest::newRow("no row out of place") << false;
        QTest::newRow("a second row for quarter 1") << true;
    }

    void a_value_typed_where_no_row_stands_is_stored()
    {
        QFETCH(bool, dobrada);
        QVERIFY(Declaracao({}) > 0);
        const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM PJ_LUCRO_REAL WHERE In_Declaracao = ? AND In_Trimestre = 2 "
                                              "AND In_Coluna = 1"),
                               {declaracao}));
        if (dobrada)
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_LUCRO_REAL SELECT * FROM PJ_LUCRO_REAL "
                                                  "WHERE In_Declaracao = ? AND In_Trimestre = 1 AND In_Coluna = 1"),
                                   {declaracao}));
        const auto linhas = [] {
            QSqlQuery q(Banco::db());
            q.exec(QStringLiteral("SELECT COUNT(*) FROM PJ_LUCRO_REAL WHERE In_Trimestre = 2 AND In_Coluna = 1"));
            return q.next() ? q.value(0).toInt() : -1;
        };
        auto f = Abre<frmGenericoDuasColunas>(QStringLiteral("09AR"));
        QVERIFY(f);
        f->close();
        f.reset();
        QCOMPARE(linhas(), 0);

        f = Abre<frmGenericoDuasColunas>(QStringLiteral("09AR"));
        QVERIFY(f);
        respostas->pedidos.clear();
        QVERIFY(f->TDBGrid1->vaiPara(VarPublica::Linha_Por_Item.value(7), 4));
        Digita(f->TDBGrid1, "5");
        Tecla(f->TDBGrid1, Qt::Key_Tab);
        QCOMPARE(Codigos(respostas->pedidos, {QStringLiteral("001467")}),
                 dobrada ? QStringList{"001467"} : QStringList());
        if (dobrada)
            Tecla(f->TDBGrid1, Qt::Key_Escape);
        f->close();
        f.reset();
        QCOMPARE(linhas(), dobrada ? 0 : 1);
        if (!dobrada)
            QCOMPARE(Gravado(QStringLiteral("PJ_LUCRO_REAL"), 7, 2, 1).toDouble(), 5.0);
    }
};

QTEST_MAIN(tst_Fichas_Linhas)
#include "tst_Fichas_Linhas.moc"
