// The line grid as the user types into it, on sheet 46 (one value, annual) of
// a declaration that has it, with the lines of the sheet rewritten where a
// case needs lines of its own.
#include "Grade_Teste.h"
#include "sheets/forms/frmGenericoUmaColuna.h"

#include <QHelpEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>

using namespace Grade_Teste;

namespace {

const QString F46 = QStringLiteral("46");
const QString Tabela_46 = QStringLiteral("PJ_INOVACAO_TECNOLOGICA");
const QStringList Codigos_Celula = {"280120", "280130", "000030", "000010", "001450", "001455",
                                    "001410", "001390", "001462", "001463"};

// What the value split (its frame and scroll bars with it) shows on the
// screen once the pending drawing is done, against the same split drawn
// afresh from what its cells hold now. A cell left stale never matches, however
// long the drawing is given.
bool Tela_Em_Dia(Grade_Linhas *g)
{
    QWidget *v = g->divisaoValores();
    const auto confere = [v] {
        const QPoint origem = v->mapTo(v->window(), QPoint(0, 0));
        const QImage tela = v->screen()
                                ->grabWindow(v->window()->winId(), origem.x(), origem.y(), v->width(), v->height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        const QImage nova = v->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return !tela.isNull() && tela == nova;
    };
    QCoreApplication::processEvents();
    return confere() || QTest::qWaitFor(confere, Espera_Maxima_ms);
}

}

class tst_Grade_Linhas : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;

    std::unique_ptr<frmGenericoUmaColuna> abre()
    {
        auto f = Abre<frmGenericoUmaColuna>(F46);
        respostas->pedidos.clear();
        return f;
    }

    QStringList mensagens() const { return Codigos(respostas->pedidos, Codigos_Celula); }

    // Types the text into the line's value and leaves the cell with Tab.
    static bool Digita_E_Sai(Grade_Linhas *g, int linha, const QString &texto)
    {
        if (!g->vaiPara(linha, 2))
            return false;
        Digita(g, texto);
        Tecla(g, Qt::Key_Tab);
        return true;
    }

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(Prepara());
        respostas = std::make_unique<ScriptedResponder>();
        QVERIFY(Declaracao({"In_Inovacao_Tecnologica"}) > 0);
    }

    void cleanup()
    {
        respostas.reset();
        programa.reset();
    }

    // Down and Tab stop on typed lines only, Up also on a computed line that
    // takes a value; nothing moves past the last typed line or the last column.
    void keys_move_the_cursor_over_the_typed_lines_data()
    {
        QTest::addColumn<int>("captacaoLinha7");
        QTest::addColumn<int>("inicio");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificador");
        QTest::addColumn<int>("fim");
        QTest::newRow("Down from 3 goes to 5") << 5 << 3 << int(Qt::Key_Down) << 0 << 5;
        QTest::newRow("Down from 9 stays") << 5 << 9 << int(Qt::Key_Down) << 0 << 9;
        QTest::newRow("Up from 9 goes to 5") << 5 << 9 << int(Qt::Key_Up) << 0 << 5;
        QTest::newRow("Up from 9 stops on computed line 7") << 3 << 9 << int(Qt::Key_Up) << 0 << 7;
        QTest::newRow("Down from 5 passes computed line 7") << 3 << 5 << int(Qt::Key_Down) << 0 << 9;
        QTest::newRow("Tab from 3 goes to 5") << 5 << 3 << int(Qt::Key_Tab) << 0 << 5;
        QTest::newRow("Tab from 9 on the last column stays") << 5 << 9 << int(Qt::Key_Tab) << 0 << 9;
        QTest::newRow("Shift+Tab from 5 goes to 3") << 5 << 5 << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 3;
        QTest::newRow("Page Up from 9 goes to the first typed line") << 5 << 9 << int(Qt::Key_PageUp) << 0 << 3;
        QTest::newRow("Page Down from 3 goes to the last typed line") << 5 << 3 << int(Qt::Key_PageDown) << 0 << 9;
    }

    void keys_move_the_cursor_over_the_typed_lines()
    {
        QFETCH(int, captacaoLinha7);
        QFETCH(int, inicio);
        QFETCH(int, tecla);
        QFETCH(int, modificador);
        QFETCH(int, fim);
        QVERIFY(Somente_Digitadas(F46, {3, 5, 9}));
        QVERIFY(Linha(F46, 7, {{"In_Captacao_Col1", captacaoLinha7}, {"Ds_Total_Col1", "03+05"}}));
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(g->vaiPara(inicio, 2));
        QCOMPARE(g->linha(), inicio);

        Tecla(g, Qt::Key(tecla), Qt::KeyboardModifiers(modificador));
        QCOMPARE(g->linha(), fim);
        QCOMPARE(g->coluna(), 2);
    }

    // A click on a line that takes no value puts the cursor on the next typed
    // line (the last one below them all); a computed line that takes a value
    // keeps it, and so does a click on a description.
    void a_click_leaves_the_cursor_on_a_line_that_takes_a_value_data()
    {
        QTest::addColumn<int>("clicada");
        QTest::addColumn<bool>("naDescricao");
        QTest::addColumn<int>("fim");
        QTest::newRow("between typed lines") << 6 << false << 9;
        QTest::newRow("below the last typed line") << 12 << false << 9;
        QTest::newRow("computed line that takes a value") << 7 << false << 7;
        QTest::newRow("description of a heading") << 0 << true << 3;
    }

    void a_click_leaves_the_cursor_on_a_line_that_takes_a_value()
    {
        QFETCH(int, clicada);
        QFETCH(bool, naDescricao);
        QFETCH(int, fim);
        QVERIFY(Somente_Digitadas(F46, {3, 5, 9}));
        QVERIFY(Linha(F46, 7, {{"In_Captacao_Col1", 3}, {"Ds_Total_Col1", "03+05"}}));
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QTableView *vista = naDescricao ? g->divisaoFixa() : g->divisaoValores();
        const QModelIndex celula = vista->model()->index(clicada, naDescricao ? 0 : 2);
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(celula).center());
        QCOMPARE(g->linha(), fim);
        QCOMPARE(g->coluna(), 2);
    }

    // A lone "-" (on a line that takes a negative value without asking) is 0
    // once Enter leaves the cell, and a "." typed first starts the decimals.
    void enter_turns_a_lone_minus_into_zero()
    {
        QVERIFY(Linha(F46, 3, {{"In_Valor_Col1", 4}}));
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(g->vaiPara(3, 2));
        Digita(g, "-");
        QCOMPARE(g->editorCelula()->text(), QStringLiteral("-"));
        Tecla(g, Qt::Key_Return);
        QVERIFY(!g->editorAtivo());
        QCOMPARE(g->linha(), 4);
        QCOMPARE(Mostrado(g, 3, 2), QStringLiteral("0,00"));
        QCOMPARE(mensagens(), QStringList());
    }

    void a_point_typed_first_opens_the_decimals()
    {
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(g->vaiPara(2, 2));
        Digita(g, ".");
        QVERIFY(g->editorAtivo());
        QCOMPARE(g->editorCelula()->text(), QStringLiteral("0,"));
        Digita(g, "5");
        Tecla(g, Qt::Key_Tab);
        QCOMPARE(Mostrado(g, 2, 2), QStringLiteral("0,50"));
        QCOMPARE(g->linha(), 3);
    }

    // An amount being typed: a digit or a letter held with Alt, which no
    // button of the sheet takes, types nothing into the cell.
    void an_alt_key_types_nothing_into_an_open_cell()
    {
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(g->vaiPara(3, 2));
        Digita(g, "12");
        for (const Qt::Key tecla : {Qt::Key_5, Qt::Key_X})
            Tecla(g, tecla, Qt::AltModifier);
        QCOMPARE(g->editorCelula()->text(), QStringLiteral("12"));
        Tecla(g, Qt::Key_Tab);
        QCOMPARE(Mostrado(g, 3, 2), QStringLiteral("12,00"));
        QCOMPARE(mensagens(), QStringList());
    }

    // "-" on a line of value kind 2 or 3 asks first; only Yes leaves the sign.
    void a_minus_sign_is_confirmed_first_data()
    {
        QTest::addColumn<int>("tipoValor");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("editor");
        QTest::newRow("kind 2, Yes") << 2 << int(MessageService::vbYes) << "001410" << true;
        QTest::newRow("kind 3, Yes") << 3 << int(MessageService::vbYes) << "001390" << true;
        QTest::newRow("kind 2, No") << 2 << int(MessageService::vbNo) << "001410" << false;
        QTest::newRow("kind 1 refuses it") << 1 << 0 << "" << false;
    }

    void a_minus_sign_is_confirmed_first()
    {
        QFETCH(int, tipoValor);
        QFETCH(int, resposta);
        QFETCH(QString, codigo);
        QFETCH(bool, editor);
        QVERIFY(Linha(F46, 4, {{"In_Valor_Col1", tipoValor}}));
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(g->vaiPara(4, 2));
        respostas->responde(resposta);
        Digita(g, "-");
        QCOMPARE(mensagens(), codigo.isEmpty() ? QStringList() : QStringList{codigo});
        if (!codigo.isEmpty())
            QCOMPARE(respostas->pedidos.first().estilo, 292);
        QCOMPARE(g->editorAtivo(), editor);
        if (editor) {
            QCOMPARE(g->editorCelula()->text(), QStringLiteral("-"));
            Digita(g, "12");
            Tecla(g, Qt::Key_Tab);
            QCOMPARE(Mostrado(g, 4, 2), QStringLiteral("-12,00"));
        }
    }

    // Dates are checked by the line's mask when the cell is left: a date that
    // does not exist and a day-month of the wrong year are refused, the cell
    // keeping the cursor, its editor and its old value; a date beyond the
    // years of a declaration only gives a notice and counts as any value; a
    // typed 0 clears a day-month.
    void dates_are_checked_when_the_cell_is_left_data()
    {
        QTest::addColumn<int>("mascara");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QStringList>("digitados");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<bool>("aceita");
        QTest::addColumn<QString>("celula");
        // Line 1 (item 01) is summed by line 7; line 8 feeds no total.
        QTest::newRow("31/02/2010") << 6 << 1 << QStringList{"31022010"} << QStringList{"280120"} << false << "";
        QTest::newRow("31/12/2010") << 6 << 1 << QStringList{"31122010"} << QStringList{} << true << "31122010";
        QTest::newRow("01/01/1950, notice") << 6 << 1 << QStringList{"01011950"} << QStringList{"280130"} << true
                                            << "01011950";
        QTest::newRow("seven digits") << 6 << 1 << QStringList{"3112201"} << QStringList{"280120"} << false << "";
        QTest::newRow("day-month 31/12") << 7 << 1 << QStringList{"3112"} << QStringList{} << true << "3112";
        QTest::newRow("day-month 31/02") << 7 << 1 << QStringList{"3102"} << QStringList{"000030"} << false << "";
        QTest::newRow("day-month cleared by 0") << 7 << 1 << QStringList{"3112", "0"} << QStringList{} << true << "";
        QTest::newRow("CNPJ of 13 digits") << 8 << 8 << QStringList{"1122233300018"} << QStringList{"000010"} << false
                                           << "";
        QTest::newRow("CNPJ") << 8 << 8 << QStringList{"11222333000181"} << QStringList{} << true << "11222333000181";
        QTest::newRow("CNPJ cleared by 0") << 8 << 8 << QStringList{"11222333000181", "0"} << QStringList{} << true
                                           << "";
    }

    void dates_are_checked_when_the_cell_is_left()
    {
        QFETCH(int, mascara);
        QFETCH(int, linha);
        QFETCH(QStringList, digitados);
        QFETCH(QStringList, codigos);
        QFETCH(bool, aceita);
        QFETCH(QString, celula);
        QVERIFY(Linha(F46, linha, {{"Co_Mascara_VCol1", mascara}, {"Co_Mascara_ICol1", mascara}}));
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(g->vaiPara(2, 2));
        Digita(g, "100");
        Tecla(g, Qt::Key_Return);

        for (const QString &texto : digitados) {
            QVERIFY(g->vaiPara(linha, 2));
            respostas->pedidos.clear();
            Digita(g, texto);
            Tecla(g, Qt::Key_Return);
        }
        QCOMPARE(mensagens(), codigos);
        QCOMPARE(Celula(linha, 2).trimmed(), celula);
        QCOMPARE(g->editorAtivo(), !aceita);
        if (aceita) {
            QVERIFY(g->linha() > linha);
        } else {
            QCOMPARE(g->linha(), linha);
            QCOMPARE(g->editorCelula()->text().trimmed(), QString());
        }
        // Every accepted value, the one given a notice too, is summed again.
        if (linha == 1)
            QCOMPARE(Mostrado(g, 7, 2),
                     Valor::deInteiro(100 + celula.toLongLong()).formata(u"###,###,###,##0.00"));
    }

    // A refused value comes back selected in the cell's editor: what is typed
    // next replaces it, though Num Lock, Caps Lock or AltGr is pressed first.
    void after_a_refusal_typing_replaces_the_old_value_data()
    {
        QTest::addColumn<int>("antes");
        Teclas_Antes_De_Digitar([](const char *nome, int tecla) { QTest::addRow("%s", nome) << tecla; });
    }

    void after_a_refusal_typing_replaces_the_old_value()
    {
        QFETCH(int, antes);
        QVERIFY(Linha(F46, 12, {{"In_Captacao_Col1", 2}, {"Ds_Total_Col1", "01+02+03+04+05+06"}}));
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(Digita_E_Sai(g, 1, "999999999990"));
        QVERIFY(Digita_E_Sai(g, 2, "999999999999"));
        QCOMPARE(mensagens(), QStringList{"001450"});
        QVERIFY(g->editorAtivo());
        QCOMPARE(QApplication::focusWidget(), g->editorCelula());
        Digita_Apos(g->editorCelula(), antes, QStringLiteral("7"));
        QCOMPARE(g->editorCelula()->text(), QStringLiteral("7"));
        Tecla(g, Qt::Key_Tab);
        QCOMPARE(mensagens(), QStringList{"001450"});
        QCOMPARE(Mostrado(g, 2, 2), QStringLiteral("7,00"));
    }

    // A value that would carry a total beyond 999.999.999.999,99 is refused
    // before it reaches the sheet: the cursor stays on the cell with its old
    // value in the editor, every computed line keeps what it showed (line 7,
    // computed from item 02 and overridden by the user, included), and the
    // sheet saved when the form closes holds the old value.
    void a_total_out_of_range_refuses_the_value()
    {
        QVERIFY(Linha(F46, 7, {{"In_Captacao_Col1", 3}, {"Ds_Total_Col1", "02"}}));
        QVERIFY(Linha(F46, 12, {{"In_Captacao_Col1", 2}, {"Ds_Total_Col1", "01+02+03+04+05+06"}}));
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(Digita_E_Sai(g, 1, "999999999999"));
        QCOMPARE(g->linha(), 2);
        QVERIFY(g->vaiPara(7, 2));
        QCOMPARE(g->linha(), 7);
        Digita(g, "5");
        Tecla(g, Qt::Key_Tab);
        QCOMPARE(mensagens(), QStringList());
        QCOMPARE(Mostrado(g, 7, 2), QStringLiteral("5,00"));
        const QString total = Mostrado(g, 12, 2);
        QCOMPARE(total, QStringLiteral("999.999.999.999,00"));

        QVERIFY(g->vaiPara(2, 2));
        const QString antigo = Celula(2, 2);
        Digita(g, "999999999999");
        Tecla(g, Qt::Key_Tab);
        QCOMPARE(mensagens(), QStringList{"001450"});
        QCOMPARE(respostas->pedidos.first().estilo, int(MessageService::vbCritical));
        QVERIFY2(respostas->pedidos.first().texto.contains(QStringLiteral("linha 11 ")),
                 qPrintable(respostas->pedidos.first().texto));
        QCOMPARE(g->linha(), 2);
        QVERIFY(g->editorAtivo());
        QCOMPARE(g->editorCelula()->text(), antigo);
        QCOMPARE(Celula(2, 2), antigo);
        QCOMPARE(Mostrado(g, 12, 2), total);
        QCOMPARE(Mostrado(g, 7, 2), QStringLiteral("5,00"));

        // Leaving the untouched editor keeps the old value without asking again.
        respostas->pedidos.clear();
        Tecla(g, Qt::Key_Tab);
        QCOMPARE(g->linha(), 3);
        QCOMPARE(mensagens(), QStringList());
        f->close();
        QCOMPARE(Gravado(Tabela_46, 1, 4, 1).toDouble(), 999999999999.0);
        QCOMPARE(Gravado(Tabela_46, 2, 4, 1).toDouble(), 0.0);
        QCOMPARE(Gravado(Tabela_46, 7, 4, 1).toDouble(), 5.0);
    }

    // A value the line's field of the delivery file cannot hold (five
    // positions, two decimals, no sign, as a percentage's) is refused as the
    // cell is left, with the kind's message, and the cell keeps its value;
    // the field's largest value is taken.
    void a_value_wider_than_its_field_is_refused_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("wider") << "1000" << "001462" << "";
        QTest::newRow("the largest") << "999,99" << "" << "999,99";
    }

    void a_value_wider_than_its_field_is_refused()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, codigo);
        QFETCH(QString, mostrado);
        QVERIFY(Linha(F46, 2, {{"Nu_Tamanho", 5}, {"Co_FormatoCol1", 10}}));
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(Digita_E_Sai(g, 2, "12"));
        QCOMPARE(mensagens(), QStringList());
        QVERIFY(g->vaiPara(2, 2));
        Digita(g, digitado);
        Tecla(g, Qt::Key_Tab);
        if (codigo.isEmpty()) {
            QCOMPARE(mensagens(), QStringList());
            QCOMPARE(Mostrado(g, 2, 2), mostrado);
            return;
        }
        QCOMPARE(mensagens(), QStringList{codigo});
        if (codigo == u"001462")
            QVERIFY2(respostas->pedidos.first().texto.contains(QStringLiteral("999,99")),
                     qPrintable(respostas->pedidos.first().texto));
        QCOMPARE(g->linha(), 2);
        QCOMPARE(Valor::leRegional(Celula(2, 2)), Valor::deInteiro(12));
        Tecla(g, Qt::Key_Escape);
        f->close();
        QCOMPARE(Gravado(Tabela_46, 2, 4, 1).toDouble(), 12.0);
    }

    // The field's layout cannot be read (the dictionary table gone from the
    // database): the failure is reported through the error routine, and the
    // value, which could not be checked, is refused; the cell keeps its own.
    void a_layout_that_cannot_be_read_refuses_the_value()
    {
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(Digita_E_Sai(g, 2, "12"));
        QCOMPARE(respostas->pedidos.size(), 0);
        QVERIFY(Banco::Executa(QStringLiteral("ALTER TABLE DIC_LINHAS RENAME TO DIC_LINHAS_FORA")));
        QVERIFY(g->vaiPara(2, 2));
        Digita(g, QStringLiteral("34"));
        Tecla(g, Qt::Key_Tab);
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY2(respostas->pedidos.first().texto.contains(QStringLiteral("DIC_LINHAS")),
                 qPrintable(respostas->pedidos.first().texto));
        QCOMPARE(respostas->pedidos.first().icone(), 16);
        QCOMPARE(g->linha(), 2);
        QCOMPARE(Valor::leRegional(Celula(2, 2)), Valor::deInteiro(12));
        Tecla(g, Qt::Key_Escape);
        QVERIFY(Banco::Executa(QStringLiteral("ALTER TABLE DIC_LINHAS_FORA RENAME TO DIC_LINHAS")));
        f->close();
        QCOMPARE(Gravado(Tabela_46, 2, 4, 1).toDouble(), 12.0);
    }

    // A value whose total leaves even the amount type's range is a total out
    // of range like any other: one box, 001450 naming the total's item, the
    // value refused, and nothing more when the form saves on closing.
    void an_overflowing_total_shows_one_box_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("linha");           // the line typed into, after line 01 holds 999.999.999.999
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("a product beyond any amount") << "01*02" << 2 << "999999" << "001450";
    }
    void an_overflowing_total_shows_one_box()
    {
        QFETCH(QString, formula);
        QFETCH(int, linha);
        QFETCH(QString, digitado);
        QFETCH(QString, codigo);
        QVERIFY(Linha(F46, 7, {{"In_Captacao_Col1", 1}, {"Ds_Total_Col1", ""}}));
        QVERIFY(Linha(F46, 12, {{"In_Captacao_Col1", 2}, {"Ds_Total_Col1", formula}}));
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(g->vaiPara(1, 2));
        Digita(g, "999999999999");
        Tecla(g, Qt::Key_Tab);
        QCOMPARE(respostas->pedidos.size(), 0);
        QVERIFY(g->vaiPara(linha, 2));
        const QString antigo = Celula(linha, 2);
        Digita(g, digitado);
        Tecla(g, Qt::Key_Tab);
        QStringList textos;
        for (const auto &p : respostas->pedidos)
            textos << p.texto;
        QVERIFY2(respostas->pedidos.size() == 1, qPrintable(textos.join(u'|')));
        QVERIFY2(respostas->pedidos.first().texto.startsWith(Geral::Obtem_Mensagem(codigo).left(16))
                     && respostas->pedidos.first().texto.contains(QStringLiteral("linha 11 ")),
                 qPrintable(textos.join(u'|')));
        QCOMPARE(g->linha(), linha);
        QCOMPARE(Celula(linha, 2), antigo);
        respostas->pedidos.clear();
        Tecla(g, Qt::Key_Escape);
        f->close();
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->pedidos.value(0).texto));
        QCOMPARE(Gravado(Tabela_46, 1, 4, 1).toDouble(), 999999999999.0);
    }

    // A click on a cell at its left edge, its middle or its right edge, or a
    // double click that opens its editor, then typing and leaving the cell
    // with a click on another: the cell holds what was typed, whatever it
    // showed before ("0,00", a date, a CNPJ, a text).
    void a_click_into_a_cell_stores_what_is_typed_data()
    {
        QTest::addColumn<int>("mascara");
        QTest::addColumn<QString>("anterior");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("celula");
        QTest::addColumn<int>("x");          // 0 left edge, 1 middle, 2 right edge
        QTest::addColumn<bool>("duplo");
        const struct
        {
            const char *nome;
            int mascara;
            QString anterior, digitado, celula;
        } casos[] = {
            {"amount over 0,00", 1, "", "60", "60"},
            {"amount over 1.500,00", 1, "1500", "2500,5", "2500,5"},
            {"percentage over 0,00", 3, "", "12,5", "12,5"},
            {"date", 6, "", "31122010", "31122010"},
            {"date over a date", 6, "01012010", "31122010", "31122010"},
            {"day and month", 7, "", "3112", "3112"},
            {"CNPJ", 8, "", "11222333000181", "11222333000181"},
            {"text", 10, "", "Projeto Alfa", "Projeto Alfa"},
            {"text over a text", 10, "Antigo", "Novo", "Novo"},
        };
        for (const auto &c : casos)
            for (int x = 0; x < 3; ++x)
                for (bool duplo : {false, true})
                    QTest::addRow("%s, %s edge%s", c.nome, x == 0 ? "left" : x == 1 ? "middle" : "right",
                                  duplo ? ", double click" : "")
                        << c.mascara << c.anterior << c.digitado << c.celula << x << duplo;
    }

    void a_click_into_a_cell_stores_what_is_typed()
    {
        QFETCH(int, mascara);
        QFETCH(QString, anterior);
        QFETCH(QString, digitado);
        QFETCH(QString, celula);
        QFETCH(int, x);
        QFETCH(bool, duplo);
        QVERIFY(Linha(F46, 8, {{"Co_Mascara_VCol1", mascara}, {"Co_Mascara_ICol1", mascara}}));
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        if (!anterior.isEmpty()) {
            QVERIFY(g->vaiPara(8, 2));
            Digita(g, anterior);
            Tecla(g, Qt::Key_Return);
            QCOMPARE(Celula(8, 2).trimmed(), anterior);
            QVERIFY(g->vaiPara(2, 2));
        }
        QTableView *vista = g->divisaoValores();
        const QRect r = vista->visualRect(vista->model()->index(8, 2));
        const QPoint ponto(x == 0 ? r.left() + 3 : x == 1 ? r.center().x() : r.right() - 3, r.center().y());
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, ponto);
        QCOMPARE(g->linha(), 8);
        if (duplo) {
            QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, ponto);
            QVERIFY(g->editorAtivo());
        }
        Digita(g, digitado);
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(vista->model()->index(2, 2)).center());
        QCOMPARE(mensagens(), QStringList());
        QVERIFY(!g->editorAtivo());
        QCOMPARE(Celula(8, 2).trimmed(), celula);
    }

    // While a dialog of the main window runs over the sheet (the pending-issue
    // check), a cell drawn again shows what it showed, formatted, never the
    // bare stored text.
    void cells_keep_their_format_under_a_dialog()
    {
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(g->vaiPara(3, 2));
        Digita(g, "150000");
        Tecla(g, Qt::Key_Return);
        QCOMPARE(Mostrado(g, 3, 2), QStringLiteral("150.000,00"));
        VarPublica::Dialogo_Modal_Aberto = -1;
        const QString durante = Mostrado(g, 3, 2);
        g->divisaoValores()->viewport()->repaint();
        VarPublica::Dialogo_Modal_Aberto = 0;
        QCOMPARE(durante, QStringLiteral("150.000,00"));
        QCOMPARE(Mostrado(g, 3, 2), QStringLiteral("150.000,00"));
    }

    // The cells drawn again as the user types are the ones that changed, and
    // the screen always shows what every cell holds: after cells typed and
    // left (their totals with them), a value changed behind the grid, a
    // dialog's time over the sheet, and a scroll.
    void the_screen_shows_what_the_cells_hold()
    {
        QVERIFY(Linha(F46, 12, {{"In_Captacao_Col1", 2}, {"Ds_Total_Col1", "01+02+03+04+05+06"}}));
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QTableView *vista = g->divisaoValores();
        QVERIFY(Tela_Em_Dia(g));
        QSignalSpy avisos(vista->model(), &QAbstractItemModel::dataChanged);
        for (const char *valor : {"150000", "2500,5", "300"}) {
            Digita(g, QString::fromLatin1(valor));
            Tecla(g, Qt::Key_Tab);
            QVERIFY2(Tela_Em_Dia(g), valor);
        }
        QCOMPARE(Mostrado(g, 12, 2), QStringLiteral("152.800,50"));
        // Each notice names one cell: the grid is not drawn whole for a cell.
        QVERIFY(!avisos.isEmpty());
        for (const QList<QVariant> &aviso : std::as_const(avisos))
            QCOMPARE(aviso.at(0).toModelIndex(), aviso.at(1).toModelIndex());

        VarPublica::Matriz_Valores[5][2] = QStringLiteral("77");
        g->atualiza();
        QVERIFY(Tela_Em_Dia(g));
        // A cell drawn with a value the grid was not told of (a window
        // uncovering it), and then told of its old value again.
        const QString antes = VarPublica::Matriz_Valores[5][2];
        VarPublica::Matriz_Valores[5][2] = QStringLiteral("88");
        vista->viewport()->repaint();
        VarPublica::Matriz_Valores[5][2] = antes;
        g->atualiza();
        QVERIFY(Tela_Em_Dia(g));

        VarPublica::Dialogo_Modal_Aberto = -1;
        g->atualiza();
        QVERIFY(Tela_Em_Dia(g));
        VarPublica::Dialogo_Modal_Aberto = 0;
        g->atualiza();
        QVERIFY(Tela_Em_Dia(g));

        vista->verticalScrollBar()->setValue(vista->verticalScrollBar()->maximum());
        VarPublica::Matriz_Valores[1][2] = QStringLiteral("12");
        vista->verticalScrollBar()->setValue(0);
        g->atualiza();
        QVERIFY(Tela_Em_Dia(g));
    }

    // A right click drops what the editor holds.
    void a_right_click_drops_the_edit()
    {
        auto f = abre();
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QVERIFY(g->vaiPara(3, 2));
        Digita(g, "123");
        QVERIFY(g->editorAtivo());
        QTableView *vista = g->divisaoValores();
        QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, vista->visualRect(vista->model()->index(5, 2)).center());
        QVERIFY(!g->editorAtivo());
        QCOMPARE(g->linha(), 3);
        QCOMPARE(Mostrado(g, 3, 2), QStringLiteral("0,00"));
    }

    // The pointer over a description shows the whole of it.
    void a_description_shows_whole_in_a_tip()
    {
        auto f = abre();
        QVERIFY(f);
        QTableView *fixa = f->TDBGrid1->divisaoFixa();
        const QRect r = fixa->visualRect(fixa->model()->index(4, 0));
        QHelpEvent dica(QEvent::ToolTip, r.center(), fixa->viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(fixa->viewport(), &dica);
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), VarPublica::Matriz_Valores[4][0].trimmed(), Espera_Maxima_ms);
        QVERIFY(QToolTip::text().startsWith(QStringLiteral("Serviços Contratados")));
    }
};

QTEST_MAIN(tst_Grade_Linhas)
#include "tst_Grade_Linhas.moc"
