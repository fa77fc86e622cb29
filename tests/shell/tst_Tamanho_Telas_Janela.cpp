#include "Tamanho_Telas_Teste.h"
#include "TestSupport.h"
#include "sheets/forms/Ficha_Linhas.h"
#include "sheets/forms/Grade_Linhas.h"
#include "sheets/model/Config_Fichas.h"

#include <QPointer>

using namespace Tamanho_Telas_Teste;

namespace {

// A change of the main window the user makes with a sheet open: the window
// maximised on the 1280 x 800 screen, restored to its normal 1000 x 700, at
// the size of a maximised window on a 1024 x 768 or an 800 x 600 screen, or
// the tree's splitter dragged so many pixels (the tree wider for a positive
// count).
struct Passo
{
    enum Tipo { Maximizada, Restaurada, Tela_1024, Tela_800, Divisor } tipo;
    int arrasto = 0;
};
using Caminho_Janela = QList<Passo>;

QString Nome_Passo(const Passo &p)
{
    switch (p.tipo) {
    case Passo::Maximizada:
        return QStringLiteral("maximizada");
    case Passo::Restaurada:
        return QStringLiteral("restaurada");
    case Passo::Tela_1024:
        return QStringLiteral("1024x768");
    case Passo::Tela_800:
        return QStringLiteral("800x600");
    case Passo::Divisor:
        return QStringLiteral("divisor %1%2").arg(p.arrasto > 0 ? u"+" : u"").arg(p.arrasto);
    }
    return {};
}

// A grid's columns that stand out of the place's sight: each column the grid
// shows (a line sheet's value split, which scrolls by period, the columns of
// the period it shows; any other grid, every column) must end inside the grid
// and inside the place, and there is one at least.
QStringList Colunas_Fora(const QTableView *grade, const QScrollArea *lugar)
{
    QStringList fora;
    int vistas = 0;
    const bool porPeriodo = grade->parentWidget() && grade->parentWidget()->objectName() == u"Grade_Linhas";
    const int vista = grade->viewport()->width();
    const int direita = lugar->viewport()->width();
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        const int inicio = grade->columnViewportPosition(c);
        if (grade->isColumnHidden(c) || grade->columnWidth(c) == 0 || (porPeriodo && (inicio < 0 || inicio >= vista)))
            continue;
        ++vistas;
        const int fim = inicio + grade->columnWidth(c);
        const int fimNoLugar = grade->viewport()->mapTo(lugar->viewport(), QPoint(fim, 0)).x();
        if (inicio < 0 || fim > vista || fimNoLugar > direita)
            fora << QStringLiteral("%1, coluna \"%2\": %3..%4 numa grade de %5, termina em %6 num lugar de %7")
                        .arg(grade->objectName(), grade->model()->headerData(c, Qt::Horizontal).toString())
                        .arg(inicio).arg(fim).arg(vista).arg(fimNoLugar).arg(direita);
    }
    if (vistas == 0)
        fora << grade->objectName() + QStringLiteral(": nenhuma coluna à vista");
    return fora;
}

// What of a sheet form stands out of its place's width: a column of its
// grids (Colunas_Fora), or a field or button of its own.
QStringList Fora_Da_Largura(QWidget *formulario, const QScrollArea *lugar)
{
    QStringList fora;
    for (QWidget *w : formulario->findChildren<QWidget *>()) {
        if (!w->isVisible() || Dentro_De_Grade(w, formulario))
            continue;
        // A line sheet's descriptions are cut where they must.
        if (const auto *grade = qobject_cast<const QTableView *>(w)) {
            if (grade->objectName() != u"TDBGrid1_Divisao0")
                fora += Colunas_Fora(grade, lugar);
            continue;
        }
        if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w) && !qobject_cast<QAbstractButton *>(w))
            continue;
        const QRect r = Na_Vista(w, lugar);
        if (r.left() < 0 || r.right() >= lugar->viewport()->width())
            fora << QStringLiteral("fora da largura: ") + Descreve(w);
    }
    return fora;
}

}

Q_DECLARE_METATYPE(Caminho_Janela)

// The main window made smaller and larger, and the tree's splitter moved,
// with a sheet open: the sheet follows its place's width.
class tst_Tamanho_Telas_Janela : public Teste_Tamanho_Telas
{
    Q_OBJECT

private:
    // The window changed as the step says, its layout settled.
    void aplica(const Passo &passo)
    {
        switch (passo.tipo) {
        case Passo::Maximizada:
            janela->showMaximized();
            QTRY_COMPARE_WITH_TIMEOUT(janela->frameGeometry().size(), QSize(1280, 800), Espera_Maxima_ms);
            break;
        case Passo::Restaurada:
            janela->showNormal();
            janela->setGeometry(0, 0, 1000, 700);
            QTRY_COMPARE_WITH_TIMEOUT(janela->frameGeometry().size(), QSize(1000, 700), Espera_Maxima_ms);
            break;
        case Passo::Tela_1024:
            janela->showNormal();
            janela->setGeometry(0, 0, 1024, 768);
            QTRY_COMPARE_WITH_TIMEOUT(janela->frameGeometry().size(), QSize(1024, 768), Espera_Maxima_ms);
            break;
        case Passo::Tela_800:
            janela->showNormal();
            janela->setGeometry(0, 0, 800, 600);
            QTRY_COMPARE_WITH_TIMEOUT(janela->frameGeometry().size(), QSize(800, 600), Espera_Maxima_ms);
            break;
        case Passo::Divisor: {
            const int antes = janela->picTreeView->width();
            Arrasta(janela->splArvore, passo.arrasto);
            QCOMPARE(janela->picTreeView->width(), antes + passo.arrasto);
            break;
        }
        }
        QVERIFY(Assenta(janela.get()));
    }

private slots:
    void initTestCase() { iniciaPrograma(); }
    void init() { abreJanelaEdicao(); }
    void cleanup() { fechaJanela(); }

    // A line sheet of one, two and three values per period, sheet 31's grid
    // and a record list with amounts, opened at the road's first size and
    // taken along it: at every step each figure column, each grid column and
    // each field and button stands inside the place's width, the place not
    // scrolled (the descriptions and the names cut where they must). Until
    // the splitter is moved, the tree takes its first width for the window's
    // width, which leaves the place what a line sheet needs with its
    // descriptions at their own width.
    void figures_stay_in_the_places_width_as_the_window_changes_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<Caminho_Janela>("caminho");
        const QList<Caminho_Janela> caminhos = {
            {{Passo::Maximizada}, {Passo::Restaurada}, {Passo::Maximizada}},
            {{Passo::Tela_1024}, {Passo::Restaurada}, {Passo::Tela_1024}},
            {{Passo::Restaurada}, {Passo::Maximizada}, {Passo::Tela_1024}},
            // The tree given a width by the user, kept as the window changes.
            {{Passo::Maximizada}, {Passo::Divisor, -200}, {Passo::Restaurada}, {Passo::Divisor, 40},
             {Passo::Maximizada}, {Passo::Tela_1024}},
            {{Passo::Tela_1024}, {Passo::Divisor, -100}, {Passo::Restaurada}, {Passo::Divisor, 120}, {Passo::Tela_1024}},
        };
        // The tree widened by the user until a line sheet's descriptions are
        // cut: as the window narrows it yields what the sheet's figures need,
        // and takes its width back as the window widens.
        const Caminho_Janela arvoreLarga = {{Passo::Maximizada}, {Passo::Divisor, 150}, {Passo::Restaurada},
                                            {Passo::Maximizada}};
        const QStringList real = Perfis().first().respostas;
        const QStringList arbitrado = Perfis().at(4).respostas + QStringList{"In_Trimestres_Arbitramento=1111"};
        const struct
        {
            const char *ficha;
            QStringList respostas;
            bool linhas;
        } fichas[] = {{"04AR", real, true}, {"15", arbitrado, true}, {"21", real, true}, {"31", real, true},
                      {"57", real, false}};
        const auto linha = [](const char *ficha, const QStringList &respostas, const Caminho_Janela &caminho) {
            QStringList nomes;
            for (const Passo &p : caminho)
                nomes << Nome_Passo(p);
            QTest::addRow("%s: %s", ficha, qPrintable(nomes.join(u", "))) << QString::fromLatin1(ficha) << respostas
                                                                         << caminho;
        };
        for (const auto &f : fichas)
            for (const Caminho_Janela &caminho : caminhos + (f.linhas ? QList<Caminho_Janela>{arvoreLarga} : QList<Caminho_Janela>{}))
                linha(f.ficha, f.respostas, caminho);
        // The tree widened by the user with a list open whose columns need
        // more than a line sheet's figures: as the window narrows the tree
        // yields what that list needs, and takes its width back as the
        // window widens. 19's eight columns at their floors need more than
        // an 800 x 600 window leaves beside the tree at its least.
        linha("19", real, {{Passo::Maximizada}, {Passo::Divisor, 40}, {Passo::Restaurada}, {Passo::Tela_1024},
                           {Passo::Maximizada}});
        linha("23", real, {{Passo::Maximizada}, {Passo::Divisor, 100}, {Passo::Restaurada}, {Passo::Tela_800},
                           {Passo::Maximizada}});
    }

    void figures_stay_in_the_places_width_as_the_window_changes()
    {
        QFETCH(QString, ficha);
        QFETCH(QStringList, respostas);
        QFETCH(Caminho_Janela, caminho);
        aplica(caminho.first());
        abre({"declaração da ficha", respostas});
        QWidget *formulario = abreFicha(ficha);
        QVERIFY(formulario);
        QScrollArea *lugar = Lugar(formulario);
        QVERIFY(lugar);
        QStringList problemas;
        bool divisorMovido = false;
        for (int i = 0; i < caminho.size(); ++i) {
            if (i > 0)
                aplica(caminho[i]);
            if (QTest::currentTestFailed())
                return;
            divisorMovido = divisorMovido || caminho[i].tipo == Passo::Divisor;
            const QString passo = QStringLiteral("%1 (%2x%3, árvore de %4 px): ")
                                      .arg(Nome_Passo(caminho[i])).arg(janela->width()).arg(janela->height())
                                      .arg(janela->picTreeView->width());
            for (const QString &p : Fora_Da_Largura(formulario, lugar))
                problemas << passo + p;
            if (lugar->horizontalScrollBar()->value() != 0)
                problemas << passo + QStringLiteral("o lugar está rolado em %1").arg(lugar->horizontalScrollBar()->value());
            if (divisorMovido)
                continue;
            if (janela->picTreeView->width() != janela->Largura_Inicial_Arvore())
                problemas << passo + QStringLiteral("a árvore não tem a primeira largura da janela, %1 px")
                                         .arg(janela->Largura_Inicial_Arvore());
            if (lugar->viewport()->width() < Registro_Formularios::Largura_Fichas_Linhas())
                problemas << passo + QStringLiteral("a árvore deixa %1 px à ficha, uma ficha de linhas precisa de %2")
                                         .arg(lugar->viewport()->width()).arg(Registro_Formularios::Largura_Fichas_Linhas());
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // A digit typed after a click on a line's description goes into that
    // line's figure, in sight as it takes the key: on sheet 04AR with the
    // window restored from maximised (the place holds the whole sheet), and
    // with the tree dragged so wide that the figure stands out of sight (the
    // click brings the figure into sight, and a place the user scrolled back
    // to the descriptions comes to the figure before the key is taken).
    void a_digit_after_a_click_on_a_lines_description_goes_to_its_figure_in_sight_data()
    {
        QTest::addColumn<QSize>("tela");
        QTest::addColumn<int>("arvore");
        QTest::addColumn<bool>("rolaDeVolta");
        QTest::newRow("maximizada, restaurada") << QSize() << 0 << false;
        // The tree leaving the sheet a place narrower than its descriptions
        // at their least and its first value column.
        for (const QSize &tela : Telas)
            for (bool rola : {false, true})
                QTest::addRow("%dx%d, árvore até 260 px da direita%s", tela.width(), tela.height(),
                              rola ? ", o lugar rolado de volta às descrições" : "")
                    << tela << tela.width() - 260 << rola;
    }

    void a_digit_after_a_click_on_a_lines_description_goes_to_its_figure_in_sight()
    {
        QFETCH(QSize, tela);
        QFETCH(int, arvore);
        QFETCH(bool, rolaDeVolta);
        if (tela.isEmpty())
            abre(Perfis().first());
        else
            poeComArvore(tela, arvore);
        auto *ficha = qobject_cast<Ficha_Linhas *>(abreFicha(QStringLiteral("04AR")));
        QVERIFY(ficha);
        if (tela.isEmpty())
            aplica({Passo::Restaurada});
        Grade_Linhas *grade = ficha->TDBGrid1;
        QTableView *valores = grade->divisaoValores();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(valores), Espera_Maxima_ms);
        // The next line after the first place that takes typing.
        const int coluna = grade->coluna();
        int linha = grade->linha() + 1;
        while (linha < valores->model()->rowCount()
               && !QList{1, 3, 4}.contains(Config_Fichas::Obtem_Captacao_Celula(linha, coluna)))
            ++linha;
        QVERIFY(linha < valores->model()->rowCount());
        QScrollArea *lugar = Lugar(ficha);
        const auto celulaEmVista = [&] {
            const QRect r = valores->visualRect(valores->model()->index(linha, coluna))
                                .translated(valores->viewport()->mapTo(lugar->viewport(), QPoint(0, 0)));
            return lugar->viewport()->rect().contains(r);
        };
        QTableView *descricoes = grade->divisaoFixa();
        const QPoint ponto(20, descricoes->visualRect(descricoes->model()->index(linha, 0)).center().y());
        QVERIFY(lugar->viewport()->rect().contains(descricoes->viewport()->mapTo(lugar->viewport(), ponto)));
        if (arvore > 0)
            QVERIFY2(!celulaEmVista(), "a figura já está à vista: o lugar não é estreito");
        Clique_Pela_Janela(descricoes->viewport(), ponto);
        QCOMPARE(grade->linha(), linha);
        QVERIFY2(celulaEmVista(), "o clique deixou a figura fora de vista");
        if (rolaDeVolta) {
            lugar->horizontalScrollBar()->setValue(0);
            QVERIFY(!celulaEmVista());
        }
        bool emVista = false;
        connect(grade->editorCelula(), &QLineEdit::textChanged, this, [&] { emVista = celulaEmVista(); });
        Digita_Pela_Janela(janela.get(), QStringLiteral("7"));
        QVERIFY2(emVista, "a tecla foi digitada na figura fora de vista");
        QCOMPARE(grade->editorCelula()->text(), QStringLiteral("7"));
        Tecla_Pela_Janela(janela.get(), Qt::Key_Return);
        QCOMPARE(valores->model()->index(linha, coluna).data().toString().trimmed(), QStringLiteral("7,00"));
        QVERIFY(celulaEmVista() || grade->linha() != linha);
    }
};

QTEST_MAIN(tst_Tamanho_Telas_Janela)

#include "tst_Tamanho_Telas_Janela.moc"
