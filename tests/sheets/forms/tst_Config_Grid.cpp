// The rules of the line grids without a window: the index lists, the keys a
// grid swallows, Page Up over a long sheet, the characters a cell accepts and
// how a cell's stored text is shown. The sheet is laid out in memory, one
// value per period, its lines given by capture code, mask and value kind.
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/forms/Config_Grid_Edicao.h"
#include "sheets/model/Config_Fichas.h"

#include <QTest>

using namespace Config_Fichas;

namespace {

// The mask has twelve integer places and two decimals, so a thirteenth integer digit or a third
// decimal has no room. It writes the comma for grouping and the point for decimals, while the
// cells show them the other way round, as in 1.234,50.
const QString Valor_Monetario = QStringLiteral("###,###,###,##0.00");
// Thirty places of free text, so the 31st character is the first one refused.
const QString Texto_30 = QString(30, u'@');

// The defaults describe an amount line of capture code 5, which Monta_Ficha puts among the blocked
// lines. A test therefore names only the lines it wants to take a value.
struct Linha_Teste
{
    int captacao = 5;
    QString mascara = Valor_Monetario;
    int tipoValor = 1;
};

// A sheet of one value per period and one period (grid column 2).
void Monta_Ficha(const QList<Linha_Teste> &linhas)
{
    // The sheet lives in globals that outlast a data row. Each one used here is set again so that
    // no row depends on the one before it.
    VarPublica::Ficha_Corrente = QStringLiteral("46");
    VarPublica::Valores_Por_Periodo = 1;
    VarPublica::Tipo_Periodo = QStringLiteral("A");
    VarPublica::Grade_Configurada = -1;
    VarPublica::Dialogo_Modal_Aberto = 0;
    VarPublica::Verificacao_Em_Curso = 0;
    tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    d = tpDefinicaoFicha();
    d.Nu_Max_Colunas = 2;
    d.Nu_Max_Linhas = static_cast<short>(linhas.size());
    d.Nu_Pri_Col_Captacaocol1 = 2;
    d.Nu_Ult_Col_Captacaocol1 = 2;
    // Lists from the previous sheet would still name its lines. Every list goes back to {-1}, the
    // marker of an empty list, before the lines are filed below.
    for (int l = 0; l < 6; ++l)
        for (int k = 1; k <= 3; ++k)
            Linhas_Lista(static_cast<Lista>(l), k) = {-1};
    VarPublica::Linhas_Ficha.clear();
    VarPublica::Matriz_Valores.clear();
    for (int r = 0; r < linhas.size(); ++r) {
        std::array<QString, 31> l;
        l[Col_Linha::Item] = QString::number(r);
        l[Col_Linha::Captacao(1)] = QString::number(linhas[r].captacao);
        l[Col_Linha::Tipo_Valor(1)] = QString::number(linhas[r].tipoValor);
        l[Col_Linha::Mascara_Valor(1)] = linhas[r].mascara;
        // The reduced mask, length and decimals come from the program's own analysis, so they
        // cannot disagree with the mask given by the test.
        const Mascara_Analisada m = Analisa_Mascara(linhas[r].mascara);
        l[Col_Linha::Mascara_Reduzida(1)] = m.reduzida;
        l[Col_Linha::Comprimento(1)] = QString::number(m.comprimento);
        l[Col_Linha::Decimais(1)] = QString::number(m.decimais);
        VarPublica::Linhas_Ficha.append(l);
        // The line's title is at index 0 and its value at index 2, the grid column that the tests
        // read and write.
        VarPublica::Matriz_Valores.append({QStringLiteral("Linha %1").arg(r), QString(), QString()});
        // Code 1 is typed, 3 and 4 are computed but editable, and any other code, such as 2, 5 or
        // 6, is blocked. Lines are filed in rising order, so the lists come out sorted.
        switch (linhas[r].captacao) {
        case 1: Inclui_Linha_Lista(Linhas_Lista(Lista::Digitadas, 1), r); break;
        case 3:
        case 4: Inclui_Linha_Lista(Linhas_Lista(Lista::Calculadas_Editaveis, 1), r); break;
        default: Inclui_Linha_Lista(Linhas_Lista(Lista::Bloqueadas, 1), r); break;
        }
    }
}

// Lines not named keep code 5. The numbers count from 0 and must be below quantidade, since they
// index the list directly: Digitadas_Em(10, {3, 5, 9}) gives ten lines, three of them typed.
QList<Linha_Teste> Digitadas_Em(int quantidade, const QList<int> &digitadas)
{
    QList<Linha_Teste> linhas(quantidade);
    for (int r : digitadas)
        linhas[r].captacao = 1;
    return linhas;
}

// A grid of a given window height, in memory.
class Grade_Memoria : public Config_Grid::Grade
{
public:
    // A line of -1 means that there is no current line. The window shows lines topo to topo +
    // visiveis - 1.
    int l = -1, c = 2, topo = 0, visiveis = 20;
    bool ativo = false;
    // Text, cursor and selection count only while ativo is true. Closing the editor leaves them as
    // they were, so the readers below check ativo first.
    QString texto;
    int cursor = 0, selecao = 0;
    bool focada = false;

    bool temLinhaCorrente() const override { return l >= 0; }
    int linha() const override { return l; }
    int coluna() const override { return c; }
    int primeiraLinhaVisivel() const override { return topo; }
    int linhasVisiveis() const override { return visiveis; }
    int colunaEsquerda() const override { return 2; }
    bool divisaoComTamanho() const override { return true; }
    bool vaiPara(int linha, int coluna) override
    {
        ativo = false;
        l = linha;
        c = coluna;
        if (l < topo)
            topo = l;
        else if (l >= topo + visiveis)
            topo = l - visiveis + 1;
        Config_Grid::Grid_RowColChange(*this);
        return true;
    }
    // Accepts whatever was typed and does not copy it to the sheet. A test that needs the value
    // stored must write Matriz_Valores itself.
    bool confirmaCelula() override
    {
        ativo = false;
        return true;
    }
    // The top line stops at 0 but has no limit at the other end of the sheet.
    void rolaLinhas(int n) override { topo = std::max(0, topo + n); }
    void rolaColunas(int) override {}
    void defineTituloDivisao(const QString &) override {}
    void focaGrade() override { focada = true; }
    bool editorAtivo() const override { return ativo; }
    // With the editor closed the text comes straight from the sheet, so l must be one of its
    // lines; the initial -1 would index outside it.
    QString textoEditor() const override { return ativo ? texto : VarPublica::Matriz_Valores[l][c]; }
    int posicaoCursor() const override { return ativo ? cursor : 0; }
    int tamanhoSelecao() const override { return ativo ? selecao : 0; }
    // Opening clears the selection, so a test that wants one sets it afterwards.
    void abreEditor(const QString &t, int p) override
    {
        ativo = true;
        texto = t;
        cursor = p;
        selecao = 0;
    }
    // Changes text and cursor but neither opens the editor nor touches the selection.
    void defineTextoEditor(const QString &t, int p) override
    {
        texto = t;
        cursor = p;
    }
    void fechaEditor() override { ativo = false; }
};

}

// Each rule has a test and a _data function that supplies its rows. The tests call the Config_Grid
// functions directly and compare what they return or what they leave in the grid and the sheet.
class tst_Config_Grid : public QObject
{
    Q_OBJECT

private slots:
    void lists_answer_around_a_line_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("anterior");
        QTest::addColumn<int>("seguinte");
        QTest::addColumn<int>("maisProxima");
        QTest::addColumn<int>("paginaAcima");
        QTest::addColumn<int>("paginaAbaixo");
        // The list holds lines 3, 5 and 9.
        QTest::newRow("before the first") << 1 << -1 << 3 << 3 << 3 << 3;
        // Given a listed line, the two page functions answer its neighbours: 9, the one after, for
        // Page Up and 3, the one before, for Page Down. The argument is the line the page aims at,
        // not the line the user is on.
        QTest::newRow("a listed line") << 5 << 3 << 9 << 5 << 9 << 3;
        QTest::newRow("between lines") << 7 << 5 << 9 << 9 << 5 << 9;
        // Linha_Seguinte answers -1 because nothing follows, while the nearest and page functions
        // fall back to the last listed line.
        QTest::newRow("after the last") << 12 << 9 << -1 << 9 << 9 << 9;
    }

    void lists_answer_around_a_line()
    {
        QFETCH(int, linha);
        QFETCH(int, anterior);
        QFETCH(int, seguinte);
        QFETCH(int, maisProxima);
        QFETCH(int, paginaAcima);
        QFETCH(int, paginaAbaixo);
        const QList<int> lista{3, 5, 9};
        QCOMPARE(Config_Grid::Linha_Anterior(lista, linha), anterior);
        QCOMPARE(Config_Grid::Linha_Seguinte(lista, linha), seguinte);
        QCOMPARE(Config_Grid::Linha_Mais_Proxima(lista, linha), maisProxima);
        QCOMPARE(Config_Grid::Linha_Pagina_Acima(lista, linha), paginaAcima);
        QCOMPARE(Config_Grid::Linha_Pagina_Abaixo(lista, linha), paginaAbaixo);
        // The empty list's marker is never a line.
        QCOMPARE(Config_Grid::Linha_Mais_Proxima({-1}, linha), -1);
        QVERIFY(!Config_Grid::Contem_Linha({-1}, -1));
    }

    // Page Up from line 30 with 20 lines in the window aims at line 10: the
    // typed line above it when 10 takes no value, else the one after it.
    void page_up_aims_a_window_above_data()
    {
        QTest::addColumn<QList<int>>("digitadas");
        QTest::addColumn<int>("fim");
        // The aim is 30 - 20 = 10, which is not in the list; the typed line before it is 9.
        QTest::newRow("line 10 untyped") << QList<int>{3, 5, 9, 12, 30} << 9;
        // Now 10 is in the list, so the answer is the entry after it, 11.
        QTest::newRow("line 10 typed") << QList<int>{3, 10, 11, 30} << 11;
    }

    void page_up_aims_a_window_above()
    {
        QFETCH(QList<int>, digitadas);
        QFETCH(int, fim);
        Monta_Ficha(Digitadas_Em(40, digitadas));
        Grade_Memoria g;
        g.vaiPara(30, 2);
        g.topo = 15;
        // Key code 33 is Page Up. Grid_KeyDown takes it by reference and sets it to 0 when it has
        // dealt with the key.
        int tecla = 33;
        Config_Grid::Grid_KeyDown(tecla, 0, g);
        QCOMPARE(tecla, 0);
        QCOMPARE(g.linha(), fim);
    }

    void function_keys_are_swallowed_but_help_and_closing_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("passa");
        // The codes are Windows virtual keys. In the shift column 1 is Shift, 2 is Ctrl and 4 is
        // Alt, so F4 is swallowed alone but passes with Alt.
        QTest::newRow("F5") << 116 << 0 << false;
        QTest::newRow("F4") << 115 << 0 << false;
        QTest::newRow("Alt+F4") << 115 << 4 << true;
        QTest::newRow("F1") << 112 << 0 << true;
        QTest::newRow("Shift+Insert") << 45 << 1 << false;
        QTest::newRow("Ctrl+Right") << 39 << 2 << false;
        QTest::newRow("keypad minus") << 109 << 0 << true;
    }

    void function_keys_are_swallowed_but_help_and_closing()
    {
        QFETCH(int, tecla);
        QFETCH(int, shift);
        QFETCH(bool, passa);
        Monta_Ficha(Digitadas_Em(10, {3, 5, 9}));
        Grade_Memoria g;
        g.vaiPara(5, 2);
        // Grid_KeyDown overwrites tecla, so the code is kept to prove that a passing key comes out
        // unchanged.
        const int original = tecla;
        Config_Grid::Grid_KeyDown(tecla, shift, g);
        QCOMPARE(tecla, passa ? original : 0);
        QCOMPARE(g.linha(), 5);
    }

    // What a typed character makes of the cell: the character the cell takes
    // (0 refused) and the editor's text afterwards.
    void typed_characters_follow_the_cell_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<int>("tipoValor");
        QTest::addColumn<int>("captacao");
        QTest::addColumn<bool>("ativo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selecao");
        QTest::addColumn<int>("caractere");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("editor");
        const QString v = Valor_Monetario;
        // The cell is empty and closed. The key itself opens the editor with "0," and is then
        // consumed, which is why the result is 0 although the text changed.
        QTest::newRow("'.' first opens '0,'") << v << 1 << 1 << false << "" << 0 << 0 << int('.') << 0 << "0,";
        QTest::newRow("',' after '-' gives '-0,'") << v << 4 << 1 << true << "-" << 1 << 0 << int(',') << 0 << "-0,";
        // The point comes back as a comma, yet the editor still reads "12": an accepted character
        // is only returned, and putting it into the text is left to the caller.
        QTest::newRow("'.' after '12' is ','") << v << 1 << 1 << true << "12" << 2 << 0 << int('.') << int(',') << "12";
        QTest::newRow("a second comma") << v << 1 << 1 << true << "1,5" << 3 << 0 << int(',') << 0 << "1,5";
        QTest::newRow("13th integer digit") << v << 1 << 1 << true << "123456789012" << 12 << 0 << int('3') << 0
                                            << "123456789012";
        // The twelve selected digits would be replaced by the new one, so the limit is not
        // reached.
        QTest::newRow("13th digit over a selection") << v << 1 << 1 << true << "123456789012" << 0 << 12 << int('3')
                                                     << int('3') << "123456789012";
        // Typing in a closed cell starts the value afresh, so the twelve digits in the sheet do
        // not count. The expected editor text is empty because the editor stays closed.
        QTest::newRow("a digit over a full cell not yet edited")
            << v << 1 << 1 << false << "123456789012" << 0 << 0 << int('3') << int('3') << "";
        QTest::newRow("third decimal") << v << 1 << 1 << true << "12,34" << 5 << 0 << int('5') << 0 << "12,34";
        // With the cursor at 0 the digit would land in front of the minus and give "5-1".
        QTest::newRow("digit before the sign") << v << 4 << 1 << true << "-1" << 0 << 0 << int('5') << 0 << "-1";
        QTest::newRow("grouping dots are dropped") << v << 1 << 1 << true << "1.234" << 5 << 0 << int('5') << int('5')
                                                   << "1234";
        QTest::newRow("'-' of kind 1") << v << 1 << 1 << true << "" << 0 << 0 << int('-') << 0 << "";
        QTest::newRow("'-' of kind 4") << v << 4 << 1 << true << "" << 0 << 0 << int('-') << int('-') << "";
        QTest::newRow("letter in an amount") << v << 1 << 1 << true << "1" << 1 << 0 << int('a') << 0 << "1";
        QTest::newRow("letter in a text") << Texto_30 << 1 << 1 << true << "abc" << 3 << 0 << int('d') << int('d')
                                          << "abc";
        QTest::newRow("31st letter in a text") << Texto_30 << 1 << 1 << true << QString(30, u'x') << 30 << 0
                                               << int('y') << 0 << QString(30, u'x');
        // The text is empty, so the length is not what refuses 0xE7 (ç).
        QTest::newRow("accented letter in a text") << Texto_30 << 1 << 1 << true << "" << 0 << 0 << 0xE7 << 0 << "";
        // Code 3 is filed among the editable computed lines and takes the digit; code 2 in the
        // next row is filed as blocked and refuses it.
        QTest::newRow("computed line that takes a value") << v << 1 << 3 << true << "" << 0 << 0 << int('7')
                                                          << int('7') << "";
        QTest::newRow("total line") << v << 1 << 2 << false << "" << 0 << 0 << int('7') << 0 << "";
        QTest::newRow("backspace") << v << 1 << 1 << true << "12" << 2 << 0 << 8 << 8 << "12";
    }

    void typed_characters_follow_the_cell()
    {
        QFETCH(QString, mascara);
        QFETCH(int, tipoValor);
        QFETCH(int, captacao);
        QFETCH(bool, ativo);
        QFETCH(QString, texto);
        QFETCH(int, cursor);
        QFETCH(int, selecao);
        QFETCH(int, caractere);
        QFETCH(int, resultado);
        QFETCH(QString, editor);
        Monta_Ficha({Linha_Teste{5}, Linha_Teste{captacao, mascara, tipoValor}});
        Grade_Memoria g;
        // The line is set directly because vaiPara would run Grid_RowColChange before the key
        // under test.
        g.l = 1;
        if (ativo)
            g.abreEditor(texto, cursor);
        else
            VarPublica::Matriz_Valores[1][2] = texto;
        // This must follow abreEditor, which resets the selection to 0.
        g.selecao = selecao;

        QCOMPARE(Config_Grid::Grid_KeyPress(caractere, g), resultado);
        // A closed editor counts as empty text, so a row with text here also proves that the
        // editor is open.
        QCOMPARE(g.ativo ? g.texto : QString(), editor);
    }

    // The text shown for a stored value; a blank value of a line that takes
    // one gets its default in the sheet in memory as well.
    void cells_show_their_mask_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<int>("captacao");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("guardado");
        const QString v = Valor_Monetario;
        QTest::newRow("amount") << v << 1 << "1234,5" << "1.234,50" << "1234,5";
        // The blank is shown as zero and the sheet now holds "0". A lone minus is replaced in the
        // same way, but a lone comma stays stored as it is.
        QTest::newRow("empty typed amount") << v << 1 << "" << "0,00" << "0";
        QTest::newRow("lone minus") << v << 1 << "-" << "0,00" << "0";
        QTest::newRow("lone comma") << v << 1 << "," << " 0,00" << ",";
        // A total takes no typing but still gets the default. Codes 6 and 5 below show nothing,
        // and the heading's stored 12 is left alone.
        QTest::newRow("empty total") << v << 2 << "" << "0,00" << "0";
        QTest::newRow("not applicable") << v << 6 << "" << "" << "";
        QTest::newRow("heading with a value") << v << 5 << "12" << "" << "12";
        QTest::newRow("date") << "@@/@@/@@@@" << 1 << "31122010" << "31/12/2010" << "31122010";
        // The sheet receives one space instead of a zero, since this mask holds text and not an
        // amount.
        QTest::newRow("empty date: its separators") << "@@/@@/@@@@" << 1 << "" << "/  /" << " ";
        QTest::newRow("CNPJ") << "@@.@@@.@@@/@@@@-@@" << 1 << "11222333000181" << "11.222.333/0001-81"
                              << "11222333000181";
    }

    void cells_show_their_mask()
    {
        QFETCH(QString, mascara);
        QFETCH(int, captacao);
        QFETCH(QString, valor);
        QFETCH(QString, mostrado);
        QFETCH(QString, guardado);
        Monta_Ficha({Linha_Teste{captacao, mascara}});
        // The value goes both into the sheet and into texto, because Grid_FormatText may change
        // either: texto becomes what is shown, and the sheet's copy may receive a default.
        VarPublica::Matriz_Valores[0][2] = valor;
        QString texto = valor;
        Config_Grid::Grid_FormatText(1, 2, texto, 0);
        QCOMPARE(texto, mostrado);
        QCOMPARE(VarPublica::Matriz_Valores[0][2], guardado);
    }
};

// No widget is created here, so the tests run without a GUI application or a display.
QTEST_GUILESS_MAIN(tst_Config_Grid)
#include "tst_Config_Grid.moc"
