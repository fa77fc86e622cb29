// The answers of the sheets' option groups (67A, 67B, 70, 29A and the monthly
// basis of 16), chosen in the main window by clicks on the buttons and their
// captions and by keys, are stored when the sheet is left, whatever was
// clicked or typed before them (a click on a group's frame where no button
// is, a figure typed in the grid), and the sheet opened again shows them.
#include "Grade_Teste.h"
#include "DialogosRoteirizados.h"
#include "Janela_Principal_Teste.h"
#include "Registro_Provisorio_Teste.h"
#include "declaration/Dialogos_Declaracao.h"
#include "declaration/Lista_Declaracoes.h"
#include "declaration/frmAbrir_Decla.h"
#include "sheets/forms/Grupo_Opcoes.h"
#include "sheets/forms/Registro_Fichas_Linhas.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"

#include <QRadioButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QTableView>
#include <QToolBar>

using namespace Grade_Teste;

namespace {

// How a step reaches the group: the round indicator of a button, its
// caption, the group's own frame between its first two buttons, or a key
// (the step's index) on the button of the group that has the focus.
enum class Modo { Botao, Rotulo, Vazio, Tecla };

struct Passo
{
    const char *grupo;
    int indice;
    Modo modo;
};

// A question of the sheet: its group, its field and the answer stored before
// and after the road.
struct Resposta
{
    const char *grupo;
    const char *campo;
    const char *antes;
    const char *depois;
};

struct Caminho
{
    const char *nome;
    QStringList declaracao;
    const char *ficha;
    QString tabela;
    // The rows looked at, beside the declaration's ("" for every row).
    QString condicao;
    QList<Resposta> respostas;
    QList<Passo> passos;
    // The figure typed before the answers: the item's line, in a value
    // column (0: the sheet's first column typed in).
    int item;
    int coluna;
    // A stored value no amount reads, set in the sheet's rows ("Linha_02 =
    // 'x'"): the sheet then writes only what changed since it opened.
    const char *danificado = nullptr;
};

const QStringList Presumida = {"In_Forma_Tributacao=2", "In_Trimestres_Presumido=1111"};
const QString Presumido = QStringLiteral("PJ_INFORMACOES_GERAIS_PRESUMIDO");
const QString Real = QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL");

const QList<Caminho> &Caminhos()
{
    static const QList<Caminho> caminhos = {
        {"67B",
         Presumida,
         "67B",
         Presumido,
         {},
         {{"optLivroContabil", "Linha_13", "2", "1"},
          {"optRegime", "Linha_14", "2", "1"},
          {"OptMetodo", "Linha_15", "2", "1"}},
         {{"optLivroContabil", 1, Modo::Botao},
          {"optRegime", 0, Modo::Vazio},
          {"OptMetodo", 1, Modo::Rotulo},
          {"optRegime", 1, Modo::Botao}},
         10,
         3},
        // Down chooses within the group, Enter reaches the next one on its
        // answer, Up chooses there.
        {"67B by keys",
         Presumida,
         "67B",
         Presumido,
         {},
         {{"optLivroContabil", "Linha_13", "1", "2"},
          {"optRegime", "Linha_14", "2", "1"},
          {"OptMetodo", "Linha_15", "2", "2"}},
         {{"optLivroContabil", 1, Modo::Botao},
          {"optRegime", 0, Modo::Vazio},
          {"optLivroContabil", Qt::Key_Down, Modo::Tecla},
          {"optLivroContabil", Qt::Key_Return, Modo::Tecla},
          {"optRegime", Qt::Key_Up, Modo::Tecla}},
         10,
         3},
        {"67A",
         {},
         "67A",
         Real,
         {},
         {{"optEscrituracao", "Linha_15", "2", "1"},
          {"optAlteracao", "Linha_16", "2", "2"},
          {"OptOpcao", "Linha_17", "2", "1"},
          {"OptMetodo", "Linha_18", "2", "3"}},
         {{"optEscrituracao", 1, Modo::Botao},
          {"optAlteracao", 0, Modo::Vazio},
          {"OptMetodo", 3, Modo::Rotulo},
          {"OptOpcao", 1, Modo::Botao}},
         1,
         0},
        // Enter reaches a question without answer and answers it.
        {"67A by keys",
         {},
         "67A",
         Real,
         {},
         {{"optEscrituracao", "Linha_15", "2", "2"},
          {"optAlteracao", "Linha_16", "2", "1"},
          {"OptOpcao", "Linha_17", "0", "1"},
          {"OptMetodo", "Linha_18", "2", "2"}},
         {{"optAlteracao", 1, Modo::Rotulo},
          {"optAlteracao", 0, Modo::Vazio},
          {"optAlteracao", Qt::Key_Return, Modo::Tecla}},
         1,
         0},
        // An answer chosen, saved by the click where no control is, and
        // chosen back as it was opened.
        {"67A holding a damaged value, an answer chosen back",
         {},
         "67A",
         Real,
         {},
         {{"optEscrituracao", "Linha_15", "1", "1"},
          {"optAlteracao", "Linha_16", "2", "2"},
          {"OptOpcao", "Linha_17", "2", "2"},
          {"OptMetodo", "Linha_18", "2", "2"}},
         {{"optEscrituracao", 2, Modo::Botao},
          {"optAlteracao", 0, Modo::Vazio},
          {"optEscrituracao", 1, Modo::Rotulo}},
         1,
         0,
         "Linha_02 = 'x'"},
        {"70",
         {"In_Forma_Tributacao=6", "In_Qualificacao_PJ=0"},
         "70",
         QStringLiteral("PJ_INFORMACOES_PREVIDENCIARIAS"),
         {},
         {{"optSimNao", "In_Entidade_Imune_Isenta", "2", "1"}},
         {{"optSimNao", 2, Modo::Botao}, {"optSimNao", 0, Modo::Vazio}, {"optSimNao", 1, Modo::Rotulo}},
         4,
         0},
        {"29A",
         {"In_Oper_Exterior", "In_Oper_Exterior_Pessoa"},
         "29A",
         QStringLiteral("TC_RESUMO_ENTRADA_SAIDA_EXTERIOR"),
         {},
         {{"optSimNao", "In_PJ_Enquadrada", "0", "1"}},
         {{"optSimNao", 0, Modo::Botao}, {"optSimNao", 0, Modo::Vazio}, {"optSimNao", 1, Modo::Rotulo}},
         1,
         0},
        // A special declaration: the change of basis asks nothing.
        {"16, January's basis",
         {"In_Forma_Apuracao=1", "In_Meses_Periodo=111111111111", "In_Meses_Real=111111111111",
          "In_Situacao_Declaracao=1"},
         "16",
         QStringLiteral("PJ_CSLL_MENSAL_ESTIMATIVA"),
         QStringLiteral("In_Mes = 1"),
         {{"Optbaserecbruta", "In_Forma_Calc", "0", "1"}},
         {{"Optbaserecbruta", 0, Modo::Rotulo},
          {"Optbaserecbruta", 0, Modo::Vazio},
          {"Optbaserecbruta", 1, Modo::Botao}},
         1,
         0},
    };
    return caminhos;
}

QString Onde(const Caminho &c)
{
    return c.condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + c.condicao;
}

// The values a field holds in the rows of a declaration, each once.
QStringList Gravados(const Caminho &c, const QString &campo, int declaracao)
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT DISTINCT COALESCE(%1, '<null>') FROM %2 WHERE In_Declaracao = ?%3 ORDER BY 1")
                  .arg(campo, c.tabela, Onde(c)));
    q.addBindValue(declaracao);
    QStringList valores;
    if (!q.exec())
        return {q.lastError().text()};
    while (q.next())
        valores << q.value(0).toString();
    return valores;
}

bool Grava_Iniciais(const Caminho &c, int declaracao)
{
    for (const Resposta &r : c.respostas) {
        QSqlQuery q(Banco::db());
        if (!Banco::Executa(QStringLiteral("UPDATE %1 SET %2 = ? WHERE In_Declaracao = ?%3")
                                .arg(c.tabela, QString::fromLatin1(r.campo), Onde(c)),
                            {QString::fromLatin1(r.antes), declaracao}, &q)
            || q.numRowsAffected() == 0)
            return false;
    }
    if (!c.danificado)
        return true;
    return Banco::Executa(QStringLiteral("UPDATE %1 SET %2 WHERE In_Declaracao = ?%3")
                              .arg(c.tabela, QString::fromLatin1(c.danificado), Onde(c)),
                          {declaracao});
}

QStyleOptionButton Opcao_Estilo(const QRadioButton *b)
{
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    return o;
}

// Where a user clicks a button's round indicator, or its caption's text.
QPoint Ponto_Indicador(const QRadioButton *b)
{
    const QStyleOptionButton o = Opcao_Estilo(b);
    return b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &o, b).center();
}

QPoint Ponto_Rotulo(const QRadioButton *b)
{
    const QStyleOptionButton o = Opcao_Estilo(b);
    const QRect r = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, b);
    const int texto = b->fontMetrics().horizontalAdvance(b->text().remove(u'&'));
    return QPoint(r.left() + std::min(texto, r.width()) / 2, r.center().y());
}

// A point of the group's own frame between its first two buttons (beside
// each other or one over the other), where no control is.
QPoint Ponto_Vazio(const Grupo_Opcoes *g)
{
    const QList<QRadioButton *> botoes = g->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    const QRect a = botoes.at(0)->geometry(), b = botoes.at(1)->geometry();
    if (b.left() > a.right())
        return QPoint((a.right() + b.left() + 1) / 2, a.center().y());
    return QPoint(a.center().x(), (a.bottom() + b.top() + 1) / 2);
}

QString Escolhido(const Grupo_Opcoes *g)
{
    const int i = g->selecionado();
    return i < 0 ? QString() : g->botao(i)->text();
}

}

class tst_Respostas_Janela : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<DialogosRoteirizados> dialogos;
    std::unique_ptr<MDIKova> janela;

    Ficha_Linhas *ficha() const { return qobject_cast<Ficha_Linhas *>(janela->Formulario_Ficha()); }

    // The sheet of that code, clicked in the tree, on screen with its cursor
    // placed and the focus in its grid.
    void abreFicha(const QString &codigo)
    {
        QVERIFY2(Arvore_Teste::Clica_Codigo_Ficha(*janela, codigo), qPrintable(codigo));
        QCOMPARE(VarPublica::Ficha_Corrente, codigo);
        QVERIFY(ficha());
        QTRY_VERIFY_WITH_TIMEOUT(ficha()->TDBGrid1->temLinhaCorrente(), Espera_Maxima_ms);
        QTRY_VERIFY_WITH_TIMEOUT(ficha()->isAncestorOf(QApplication::focusWidget()), Espera_Maxima_ms);
    }

    // A click on another sheet of the tree that shows the open one, or, where
    // it shows no other, on a sheet of the first folder.
    void clicaOutraFicha()
    {
        const QString atual = QStringLiteral(" - F") + VarPublica::Ficha_Corrente;
        for (int f = 0; f <= VarPublica::Ultima_Pasta; ++f) {
            QTreeWidget *a = janela->trvForms[f];
            if (!a || !a->isVisible())
                continue;
            for (QTreeWidgetItemIterator it(a); *it; ++it) {
                const QString texto = (*it)->text(0);
                if (!texto.contains(QStringLiteral(" - F")) || texto.endsWith(atual) || !a->visualItemRect(*it).isValid())
                    continue;
                Arvore_Teste::Clica_Ficha(*janela, VarPublica::Pastas_Arvore[f][0], texto);
                return;
            }
        }
        Arvore_Teste::Abre_Pasta(*janela, VarPublica::Pastas_Arvore[0][0]);
        QTreeWidget *a = janela->trvForms[0];
        Arvore_Teste::Clica_Ficha(*janela, VarPublica::Pastas_Arvore[0][0], a->topLevelItem(0)->text(0));
    }

    // The spot of a control that the user clicks, brought into the sight of
    // the window's place as the user scrolls it there.
    void mostra(QWidget *w, const QPoint &ponto)
    {
        auto *rolagem = janela->findChild<QScrollArea *>(QStringLiteral("scrFicha"));
        QVERIFY(rolagem);
        rolagem->ensureVisible(w->mapTo(rolagem->widget(), ponto).x(), w->mapTo(rolagem->widget(), ponto).y(), 20, 20);
        const QPoint naVista = w->mapTo(rolagem->viewport(), ponto);
        QVERIFY2(rolagem->viewport()->rect().contains(naVista),
                 qPrintable(QStringLiteral("%1 is out of sight").arg(w->objectName())));
    }

    // A figure typed into a cell clicked, ended by Enter.
    void digita(const Caminho &c) { digita(c.item, c.coluna, QStringLiteral("36000,00"), QStringLiteral("36.000,00")); }

    void digita(int item, int colunaGrade, const QString &texto, const QString &mostrado)
    {
        Grade_Linhas *g = ficha()->TDBGrid1;
        const int linha = VarPublica::Linha_Por_Item.value(item);
        const int coluna = colunaGrade ? colunaGrade : int(User_Types_Public::Definicao_Ficha.Nu_Pri_Col_Captacaocol1);
        QTableView *valores = g->divisaoValores();
        const QRect celula = valores->visualRect(valores->model()->index(linha, coluna));
        QVERIFY2(celula.isValid(), "the cell is not in sight");
        mostra(valores->viewport(), celula.center());
        QTest::mouseClick(valores->viewport(), Qt::LeftButton, {}, celula.center());
        QTRY_COMPARE_WITH_TIMEOUT(g->linha(), linha, Espera_Maxima_ms);
        QCOMPARE(g->coluna(), coluna);
        Digita(g, texto);
        Tecla(g, Qt::Key_Return);
        QCOMPARE(Mostrado(g, linha, coluna), mostrado);
    }

    void clica(const Passo &p)
    {
        auto *g = ficha()->findChild<Grupo_Opcoes *>(QString::fromLatin1(p.grupo));
        QVERIFY2(g, p.grupo);
        if (p.modo == Modo::Tecla) {
            QWidget *foco = QApplication::focusWidget();
            QVERIFY2(foco && g->isAncestorOf(foco), p.grupo);
            QTest::keyClick(foco, Qt::Key(p.indice));
            return;
        }
        if (p.modo == Modo::Vazio) {
            const QPoint ponto = Ponto_Vazio(g);
            QVERIFY2(!g->childAt(ponto), qPrintable(QStringLiteral("%1: a control at the empty spot").arg(p.grupo)));
            mostra(g, ponto);
            QTest::mouseClick(g, Qt::LeftButton, {}, ponto);
            return;
        }
        QRadioButton *b = g->botao(p.indice);
        const QPoint ponto = p.modo == Modo::Botao ? Ponto_Indicador(b) : Ponto_Rotulo(b);
        mostra(b, ponto);
        QTest::mouseClick(b, Qt::LeftButton, {}, ponto);
        QCOMPARE(Escolhido(g), b->text());
    }

    // The road of the answers; the screen shows what was chosen.
    void percorre(const Caminho &c, bool grade)
    {
        abreFicha(QString::fromLatin1(c.ficha));
        if (grade)
            digita(c);
        for (const Passo &p : c.passos)
            clica(p);
    }

    // Every row of the sheet holds each answer the road left, and the
    // figure typed.
    void confereGravados(const Caminho &c, int declaracao, bool grade)
    {
        for (const Resposta &r : c.respostas)
            QCOMPARE(Gravados(c, QString::fromLatin1(r.campo), declaracao), QStringList{QString::fromLatin1(r.depois)});
        if (!grade)
            return;
        QSqlQuery q(Banco::db());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE In_Declaracao = ? AND Linha_%2 = 36000")
                      .arg(c.tabela)
                      .arg(c.item, 2, 10, QLatin1Char('0')));
        q.addBindValue(declaracao);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

private slots:
    void initTestCase()
    {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        Dialogos_Declaracao::Registra();
    }

    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        respostas = std::make_unique<ScriptedResponder>();
        dialogos = std::make_unique<DialogosRoteirizados>();
        Registro_Fichas_Linhas::Registra();
        Registro_Provisorio_Teste::Registra_Fichas();
        Config_Fichas::Instala_Rotinas();
        User_Types_Public::Limpa_Declaracao_Corrente();
        VarPublica::Ultima_Pasta = 0;
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        janela = std::make_unique<MDIKova>();
        janela->Form_Load();
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
    }

    void cleanup()
    {
        janela.reset();
        dialogos.reset();
        respostas.reset();
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
    }

    // Each sheet's road, with and without a figure typed first, left by the
    // tree; 67B also by the window's close and by another declaration opened.
    void the_answers_chosen_are_stored_when_the_sheet_is_left_data()
    {
        QTest::addColumn<int>("caminho");
        QTest::addColumn<bool>("grade");
        QTest::addColumn<QString>("saida");
        for (int i = 0; i < Caminhos().size(); ++i)
            for (const bool grade : {false, true})
                QTest::addRow("%s%s, left by the tree", Caminhos()[i].nome, grade ? ", a figure typed first" : "")
                    << i << grade << QStringLiteral("arvore");
        for (const bool grade : {false, true}) {
            QTest::addRow("67B%s, the window closed", grade ? ", a figure typed first" : "")
                << 0 << grade << QStringLiteral("janela");
            QTest::addRow("67B%s, another declaration opened", grade ? ", a figure typed first" : "")
                << 0 << grade << QStringLiteral("outra");
        }
    }

    void the_answers_chosen_are_stored_when_the_sheet_is_left()
    {
        QFETCH(int, caminho);
        QFETCH(bool, grade);
        QFETCH(QString, saida);
        const Caminho &c = Caminhos()[caminho];
        const int declaracao = Declaracao(c.declaracao);
        QVERIFY(declaracao > 0);
        QVERIFY(Grava_Iniciais(c, declaracao));
        const int outra = saida == u"outra" ? Declaracao_Teste::Insere({"Nu_CNPJ=22333444000155"}) : 0;
        Geral::Reabre_Visao_Declaracao(0);
        percorre(c, grade);
        if (QTest::currentTestFailed())
            return;

        if (saida == u"arvore") {
            clicaOutraFicha();
            QVERIFY(VarPublica::Ficha_Corrente != QString::fromLatin1(c.ficha));
        } else if (saida == u"janela") {
            QVERIFY(janela->close());
        } else {
            dialogos->responde([outra](QDialog *d) {
                auto *abrir = qobject_cast<frmAbrir_Decla *>(d);
                d->show();
                for (int linha = 0; linha < abrir->lista->rowCount(); ++linha)
                    if (abrir->lista->Chave(linha) == outra)
                        abrir->grdAbrir->setCurrentIndex(abrir->lista->index(linha, 0));
                QTest::mouseClick(abrir->cmdOk, Qt::LeftButton);
                return d->result();
            });
            QTest::mouseClick(janela->Toolbar1->widgetForAction(janela->Botoes[3]), Qt::LeftButton);
            QCOMPARE(dialogos->mostrados, QStringList{"frmAbrir_Decla"});
            QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, outra);
        }
        confereGravados(c, declaracao, grade);
        // Only the note of a sheet opened holding a damaged value.
        QVERIFY2(respostas->pedidos.size() == (c.danificado ? 1 : 0), qPrintable(respostas->textos().join(" / ")));
        if (saida != u"arvore")
            return;

        // Opened again, the sheet shows what is stored.
        abreFicha(QString::fromLatin1(c.ficha));
        for (const Resposta &r : c.respostas)
            QCOMPARE(ficha()->findChild<Grupo_Opcoes *>(QString::fromLatin1(r.grupo))->selecionado(),
                     QByteArrayView(r.depois).toInt());
    }

    // 67B holding a damaged value, with no stored row for the column "Ano da
    // Declaração": a figure typed there, the sheet saved by the click where
    // no control is, an answer chosen (and a second figure typed in the same
    // column), then the sheet left by the tree. The column's place holds one
    // row, with the figures and the answer, as every row of the sheet does.
    void a_column_without_a_row_saved_twice_holds_one_row_data()
    {
        QTest::addColumn<bool>("segunda");
        QTest::newRow("an answer") << false;
        QTest::newRow("an answer and a second figure") << true;
    }

    void a_column_without_a_row_saved_twice_holds_one_row()
    {
        QFETCH(bool, segunda);
        Caminho c = Caminhos()[0];
        c.danificado = "Linha_02 = 'x'";
        const int declaracao = Declaracao(c.declaracao);
        QVERIFY(declaracao > 0);
        QVERIFY(Grava_Iniciais(c, declaracao));
        const auto linhasDaColuna = [&] {
            QSqlQuery q(Banco::db());
            q.prepare(QStringLiteral("SELECT Linha_10 || '/' || Linha_11 FROM %1 WHERE In_Declaracao = ? "
                                     "AND In_Coluna = 2")
                          .arg(c.tabela));
            q.addBindValue(declaracao);
            QStringList linhas;
            if (!q.exec())
                return QStringList{q.lastError().text()};
            while (q.next())
                linhas << q.value(0).toString();
            return linhas;
        };
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM %1 WHERE In_Declaracao = ? AND In_Coluna = 2").arg(c.tabela),
                               {declaracao}));
        Geral::Reabre_Visao_Declaracao(0);
        abreFicha(QStringLiteral("67B"));

        digita(10, 3, QStringLiteral("36000,00"), QStringLiteral("36.000,00"));
        clica({"optRegime", 0, Modo::Vazio});
        // The click on the group's frame leaves the focus where it is; the
        // user moving to another program and back saves the sheet first.
        QVERIFY(Sai_Do_Programa());
        QTRY_COMPARE_WITH_TIMEOUT(linhasDaColuna(), QStringList{"36000.0/0.0"}, Espera_Maxima_ms);
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        clica({"optRegime", 1, Modo::Botao});
        if (segunda)
            digita(11, 3, QStringLiteral("7000,00"), QStringLiteral("7.000,00"));
        clicaOutraFicha();
        QVERIFY(VarPublica::Ficha_Corrente != u"67B");

        QCOMPARE(linhasDaColuna(), QStringList{segunda ? "36000.0/7000.0" : "36000.0/0.0"});
        QCOMPARE(Gravados(c, QStringLiteral("Linha_13"), declaracao), QStringList{"2"});
        QCOMPARE(Gravados(c, QStringLiteral("Linha_14"), declaracao), QStringList{"1"});
        QCOMPARE(Gravados(c, QStringLiteral("Linha_15"), declaracao), QStringList{"2"});
        QVERIFY2(respostas->pedidos.size() == 1, qPrintable(respostas->textos().join(" / ")));
    }
};

QTEST_MAIN(tst_Respostas_Janela)
#include "tst_Respostas_Janela.moc"
