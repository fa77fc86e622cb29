// The sheets with answers beside their amounts (67A, 67B, 70 and 29A): the
// answers shown and stored as they are, the keys within and between the
// groups, the hand-overs from the grid and the areas the declaration greys.
#include "Informacoes_Teste.h"

#include <QRadioButton>

using namespace Grade_Teste;

namespace {

using Informacoes_Teste::Abre_Informacoes;
using Informacoes_Teste::Escolhido;
using Informacoes_Teste::Resposta_Gravada;

// The answers kept in the first row of a sheet's table.
bool Grava_Respostas(const QString &tabela, const QMap<QString, QString> &respostas)
{
    for (auto it = respostas.cbegin(); it != respostas.cend(); ++it)
        if (!Banco::Executa(QStringLiteral("UPDATE %1 SET %2 = ? WHERE In_Declaracao = ?").arg(tabela, it.key()),
                            {it.value(), User_Types_Public::Declaracao_Corrente.In_Declaracao}))
            return false;
    return true;
}

const QString Real = QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL");

// The part of a widget's picture that differs between two pictures of it
// (empty when none does).
QRect Diferenca(const QImage &a, const QImage &b)
{
    QRect r;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

}

class tst_frmInformacoes : public QObject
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

    // Stored answers open as they are, an answer of no button ("0") shows
    // no choice, and closing the sheet untouched stores them unchanged.
    void answers_open_and_close_unchanged()
    {
        QVERIFY(Declaracao({}) > 0);
        QVERIFY(Grava_Respostas(Real, {{"Linha_15", "2"}, {"Linha_16", "1"}, {"Linha_17", "0"}, {"Linha_18", "3"}}));
        auto f = Abre_Informacoes(QStringLiteral("frmInformacoesReal"), QStringLiteral("67A"));
        QVERIFY(f);
        QCOMPARE(Escolhido(f->grupo("optEscrituracao")), QStringLiteral("Sim"));
        QCOMPARE(Escolhido(f->grupo("optAlteracao")), QStringLiteral("Não"));
        QCOMPARE(Escolhido(f->grupo("OptOpcao")), QString());
        QCOMPARE(Escolhido(f->grupo("OptMetodo")), QStringLiteral("Arbitramento - art. 296, Inc. I e II, do RIR/99"));
        f->close();
        f.reset();
        const QStringList gravadas = {Resposta_Gravada(Real, "Linha_15"), Resposta_Gravada(Real, "Linha_16"),
                                      Resposta_Gravada(Real, "Linha_17"), Resposta_Gravada(Real, "Linha_18")};
        QCOMPARE(gravadas, (QStringList{"2", "1", "0", "3"}));
        QCOMPARE(respostas->pedidos.size(), 0);
    }

    // Enter moves to the next group and chooses its first button when it has
    // no answer; the arrows choose within a group; Tab, Home and End do nothing.
    void keys_on_the_groups()
    {
        QVERIFY(Declaracao({}) > 0);
        QVERIFY(Grava_Respostas(Real, {{"Linha_15", "0"}, {"Linha_16", "2"}, {"Linha_17", "0"}, {"Linha_18", "0"}}));
        auto f = Abre_Informacoes(QStringLiteral("frmInformacoesReal"), QStringLiteral("67A"));
        QVERIFY(f);
        Grupo_Opcoes *linha16 = f->grupo("optAlteracao");
        Grupo_Opcoes *linha17 = f->grupo("OptOpcao");
        linha16->botao(2)->setFocus();
        QTest::keyClick(linha16->botao(2), Qt::Key_Return);
        QVERIFY(linha17->botao(1)->hasFocus());
        QCOMPARE(Escolhido(linha17), QStringLiteral("Não"));
        QCOMPARE(VarPublica::Ficha_67A_Linha_17, QStringLiteral("1"));

        for (Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Home, Qt::Key_End}) {
            QTest::keyClick(linha17->botao(1), tecla);
            QVERIFY(linha17->botao(1)->hasFocus());
            QCOMPARE(VarPublica::Ficha_67A_Linha_17, QStringLiteral("1"));
        }
        QTest::keyClick(linha17->botao(1), Qt::Key_Up);
        QVERIFY(linha17->botao(2)->hasFocus());
        QCOMPARE(VarPublica::Ficha_67A_Linha_17, QStringLiteral("2"));
        QTest::keyClick(linha17->botao(2), Qt::Key_Down);
        QCOMPARE(VarPublica::Ficha_67A_Linha_17, QStringLiteral("1"));

        // Enter on the last group goes back to the grid.
        Grupo_Opcoes *linha18 = f->grupo("OptMetodo");
        QTest::keyClick(linha17->botao(1), Qt::Key_Return);
        QVERIFY(linha18->botao(1)->hasFocus());
        QTest::keyClick(linha18->botao(1), Qt::Key_Return);
        QVERIFY(f->TDBGrid1->divisaoValores()->hasFocus());
        QCOMPARE(f->TDBGrid1->linha(), int(User_Types_Public::Definicao_Ficha.Nu_Pri_Lin_Foco_col1));
    }

    // The keys reach each group of 67A from the program (the grid's Tab,
    // then Enter from group to group), never by a Tab of the window's own:
    // the group holding the focus still shows it, on the button that has
    // it, and shows it no more once the focus has moved on.
    void a_group_with_the_focus_shows_it()
    {
        QVERIFY(Declaracao({}) > 0);
        QVERIFY(Grava_Respostas(Real, {{"Linha_15", "2"}, {"Linha_16", "1"}, {"Linha_17", "2"}, {"Linha_18", "3"}}));
        auto f = Abre_Informacoes(QStringLiteral("frmInformacoesReal"), QStringLiteral("67A"));
        QVERIFY(f);
        const int ultima = User_Types_Public::Definicao_Ficha.Nu_Ult_Lin_Util_col1;
        QVERIFY(f->TDBGrid1->vaiPara(ultima, 2));
        Tecla(f->TDBGrid1, Qt::Key_Tab);
        for (Grupo_Opcoes *g : f->Grupos) {
            QRadioButton *focado = g->botao(g->selecionado());
            QVERIFY2(focado && focado->hasFocus(), qPrintable(g->objectName()));
            const QImage comFoco = g->grab().toImage();
            QTest::keyClick(focado, Qt::Key_Return);
            QVERIFY2(!g->temFoco(), qPrintable(g->objectName()));
            const QRect mostra = Diferenca(comFoco, g->grab().toImage());
            QVERIFY2(!mostra.isEmpty(), qPrintable(g->objectName() + QStringLiteral(" não mostra o foco")));
            QVERIFY2(focado->geometry().contains(mostra), qPrintable(g->objectName()));
        }
        QVERIFY(f->TDBGrid1->divisaoValores()->hasFocus());
        QCOMPARE((QStringList{VarPublica::Ficha_67A_Linha_15, VarPublica::Ficha_67A_Linha_16,
                              VarPublica::Ficha_67A_Linha_17, VarPublica::Ficha_67A_Linha_18}),
                 (QStringList{"2", "1", "2", "3"}));
    }

    // A sheet whose load stopped at an answer its table lacks (a database
    // altered by another program) is never saved: a click on an answer is
    // refused with a message and the stored answer stands, and Enter reaches
    // a group without answering it.
    void a_sheet_read_in_part_refuses_a_chosen_answer()
    {
        QVERIFY(Declaracao({}) > 0);
        QVERIFY(Grava_Respostas(Real, {{"Linha_15", "1"}, {"Linha_16", "2"}, {"Linha_17", "0"}}));
        QVERIFY(Banco::Executa(QStringLiteral("ALTER TABLE %1 DROP COLUMN Linha_18").arg(Real)));
        auto f = Abre_Informacoes(QStringLiteral("frmInformacoesReal"), QStringLiteral("67A"));
        QVERIFY(f);
        QCOMPARE(respostas->pedidos.size(), 1);           // the load's own report
        Grupo_Opcoes *linha15 = f->grupo("optEscrituracao");
        QCOMPARE(Escolhido(linha15), QStringLiteral("Não"));

        QTest::mouseClick(linha15->botao(2), Qt::LeftButton);
        QCOMPARE(respostas->pedidos.size(), 2);
        QVERIFY2(respostas->pedidos[1].texto.contains(u"não pode ser alterada"), qPrintable(respostas->pedidos[1].texto));
        QCOMPARE(Escolhido(linha15), QStringLiteral("Não"));
        QCOMPARE(VarPublica::Ficha_67A_Linha_15, QStringLiteral("1"));

        Grupo_Opcoes *linha16 = f->grupo("optAlteracao");
        Grupo_Opcoes *linha17 = f->grupo("OptOpcao");
        linha16->botao(2)->setFocus();
        QTest::keyClick(linha16->botao(2), Qt::Key_Return);
        QVERIFY(linha17->botao(1)->hasFocus());
        QCOMPARE(Escolhido(linha17), QString());
        QCOMPARE(VarPublica::Ficha_67A_Linha_17, QStringLiteral("0"));
        QCOMPARE(respostas->pedidos.size(), 2);

        f->close();
        f.reset();
        QCOMPARE(Resposta_Gravada(Real, "Linha_15"), QStringLiteral("1"));
        QCOMPARE(Resposta_Gravada(Real, "Linha_17"), QStringLiteral("0"));
    }

    // However a question is stored without an answer (a Null, as a restored
    // copy gives a blank back; an empty text, as an imported file leaves it;
    // a blank; "0" where it means none), its sheet opens whole, with no
    // message, and closing it untouched writes nothing. 67A, 67B and 70 show
    // no choice; 29A, whose first option is "0", shows "NÃO" for each. The
    // user's choice is then stored, also a click on the "NÃO" 29A shows.
    void an_unanswered_question_opens_and_takes_the_choice_data()
    {
        QTest::addColumn<QStringList>("declaracao");
        QTest::addColumn<QString>("formulario");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("mostrado");      // the option shown at opening; empty: none
        QTest::addColumn<int>("escolha");           // the button the user then clicks
        const QStringList imune{"In_Forma_Tributacao=6", "In_Qualificacao_PJ=0"};
        const QStringList presumida{"In_Forma_Tributacao=2", "In_Trimestres_Presumido=1111"};
        const QString previdenciarias = QStringLiteral("PJ_INFORMACOES_PREVIDENCIARIAS");
        const QString presumido = QStringLiteral("PJ_INFORMACOES_GERAIS_PRESUMIDO");
        const QString resumo = QStringLiteral("TC_RESUMO_ENTRADA_SAIDA_EXTERIOR");
        const struct
        {
            const char *nome;
            QStringList declaracao;
            const char *formulario;
            const char *ficha;
            QString tabela;
            const char *campo;
            const char *grupo;
            int escolha;
        } perguntas[] = {
            {"67A line 15", {}, "frmInformacoesReal", "67A", Real, "Linha_15", "optEscrituracao", 2},
            {"67A line 16", {}, "frmInformacoesReal", "67A", Real, "Linha_16", "optAlteracao", 1},
            {"67A line 17", {}, "frmInformacoesReal", "67A", Real, "Linha_17", "OptOpcao", 2},
            {"67A line 18", {}, "frmInformacoesReal", "67A", Real, "Linha_18", "OptMetodo", 3},
            {"67B line 13", presumida, "frmInformacoesPresuArbit", "67B", presumido, "Linha_13", "optLivroContabil", 2},
            {"67B line 14", presumida, "frmInformacoesPresuArbit", "67B", presumido, "Linha_14", "optRegime", 1},
            {"67B line 15", presumida, "frmInformacoesPresuArbit", "67B", presumido, "Linha_15", "OptMetodo", 2},
            {"70", imune, "frmInformacoesPrevidenciarias", "70", previdenciarias, "In_Entidade_Imune_Isenta",
             "optSimNao", 1},
            {"29A", {"In_Oper_Exterior", "In_Oper_Exterior_Pessoa"}, "frmResumoEntradaSaida", "29A", resumo,
             "In_PJ_Enquadrada", "optSimNao", 1},
        };
        const std::pair<const char *, QVariant> formas[] = {
            {"Null", QVariant()}, {"empty", QString("")}, {"blank", QString(" ")}, {"0", QString("0")}};
        for (const auto &p : perguntas) {
            const bool desdeZero = QByteArrayView(p.ficha) == "29A";
            for (const auto &[forma, valor] : formas) {
                QTest::addRow("%s, %s", p.nome, forma)
                    << p.declaracao << QString::fromLatin1(p.formulario) << QString::fromLatin1(p.ficha) << p.tabela
                    << QString::fromLatin1(p.campo) << QString::fromLatin1(p.grupo) << valor
                    << (desdeZero ? QStringLiteral("NÃO") : QString()) << p.escolha;
                if (desdeZero)
                    QTest::addRow("%s, %s, the option shown clicked", p.nome, forma)
                        << p.declaracao << QString::fromLatin1(p.formulario) << QString::fromLatin1(p.ficha)
                        << p.tabela << QString::fromLatin1(p.campo) << QString::fromLatin1(p.grupo) << valor
                        << QStringLiteral("NÃO") << 0;
            }
        }
    }

    void an_unanswered_question_opens_and_takes_the_choice()
    {
        QFETCH(QStringList, declaracao);
        QFETCH(QString, formulario);
        QFETCH(QString, ficha);
        QFETCH(QString, tabela);
        QFETCH(QString, campo);
        QFETCH(QString, grupo);
        QFETCH(QVariant, valor);
        QFETCH(QString, mostrado);
        QFETCH(int, escolha);
        QVERIFY(Declaracao(declaracao) > 0);
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET %2 = ? WHERE In_Declaracao = ?").arg(tabela, campo),
                               {valor, User_Types_Public::Declaracao_Corrente.In_Declaracao}));
        const QStringList antes = Retrato_Tabelas();
        auto f = Abre_Informacoes(formulario, ficha);
        QVERIFY(f);
        QCOMPARE(Escolhido(f->grupo(grupo)), mostrado);
        f->close();
        f.reset();
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->textos().join(" / ")));
        QCOMPARE(Retrato_Tabelas(), antes);

        f = Abre_Informacoes(formulario, ficha);
        QVERIFY(f);
        QTest::mouseClick(f->grupo(grupo)->botao(escolha), Qt::LeftButton);
        f->close();
        f.reset();
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->textos().join(" / ")));
        QCOMPARE(Resposta_Gravada(tabela, campo), QString::number(escolha));
    }

    // 67A with a second row for its one place: an answer, stored in every
    // row, is refused with a word and stands, and the sheet writes nothing.
    void an_answer_over_a_place_held_twice_is_refused()
    {
        QVERIFY(Declaracao({}) > 0);
        QVERIFY(Grava_Respostas(Real, {{"Linha_15", "1"}, {"Linha_16", "2"}, {"Linha_17", "0"}, {"Linha_18", "1"}}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO %1 SELECT * FROM %1 WHERE In_Declaracao = ?").arg(Real),
                               {User_Types_Public::Declaracao_Corrente.In_Declaracao}));
        const QStringList antes = Retrato_Tabelas();
        auto f = Abre_Informacoes(QStringLiteral("frmInformacoesReal"), QStringLiteral("67A"));
        QVERIFY(f);
        respostas->pedidos.clear();
        Grupo_Opcoes *linha15 = f->grupo("optEscrituracao");
        const QString escolhido = Escolhido(linha15);
        QTest::mouseClick(linha15->botao(2), Qt::LeftButton);
        QCOMPARE(Codigos(respostas->pedidos, {QStringLiteral("001467")}), QStringList{"001467"});
        QCOMPARE(Escolhido(linha15), escolhido);
        QCOMPARE(VarPublica::Ficha_67A_Linha_15, QStringLiteral("1"));
        f->close();
        f.reset();
        QCOMPARE(Retrato_Tabelas(), antes);
    }

    // Tab on the last amount of 67A reaches line 15, which takes "Não" when
    // it had no answer.
    void tab_on_the_last_amount_reaches_line_15()
    {
        QVERIFY(Declaracao({}) > 0);
        auto f = Abre_Informacoes(QStringLiteral("frmInformacoesReal"), QStringLiteral("67A"));
        QVERIFY(f);
        QCOMPARE(VarPublica::Ficha_67A_Linha_15.trimmed(), QStringLiteral("0"));
        const int ultima = User_Types_Public::Definicao_Ficha.Nu_Ult_Lin_Util_col1;
        QVERIFY(f->TDBGrid1->vaiPara(ultima, 2));
        QCOMPARE(f->TDBGrid1->linha(), ultima);
        Digita(f->TDBGrid1, "10");
        Tecla(f->TDBGrid1, Qt::Key_Tab);
        QVERIFY(f->grupo("optEscrituracao")->botao(1)->hasFocus());
        QCOMPARE(VarPublica::Ficha_67A_Linha_15, QStringLiteral("1"));
        QCOMPARE(Mostrado(f->TDBGrid1, ultima, 2), QStringLiteral("10,00"));
        QCOMPARE(f->TDBGrid1->estiloCursor(), 5);
    }

    // 67B under arbitrated profit asks none of its three questions: the
    // groups are grey, and no key on the last amount of the second column
    // leaves the grid for them (Down stays on the line, Tab and Enter keep
    // the grid), so that nothing is answered there.
    void arbitrated_67B()
    {
        QVERIFY(Declaracao({"In_Forma_Tributacao=3", "In_Trimestres_Arbitramento=1111"}) > 0);
        const QString presumido = QStringLiteral("PJ_INFORMACOES_GERAIS_PRESUMIDO");
        auto f = Abre_Informacoes(QStringLiteral("frmInformacoesPresuArbit"), QStringLiteral("67B"));
        QVERIFY(f);
        for (const char *g : {"optLivroContabil", "optRegime", "OptMetodo"})
            QVERIFY2(!f->grupo(g)->isEnabled(), g);
        const int ultima = User_Types_Public::Definicao_Ficha.Nu_Ult_Lin_Util_col2;
        for (Qt::Key tecla : {Qt::Key_Down, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down}) {
            QVERIFY(f->TDBGrid1->vaiPara(ultima, 3));
            Tecla(f->TDBGrid1, tecla);
            QVERIFY2(f->TDBGrid1->divisaoValores()->hasFocus(), qPrintable(QString::number(tecla, 16)));
            if (tecla == Qt::Key_Down)
                QCOMPARE(f->TDBGrid1->linha(), ultima);
        }
        const QStringList nenhuma{"0", "0", "0"};
        QCOMPARE((QStringList{VarPublica::Ficha_67B_Linha_13, VarPublica::Ficha_67B_Linha_14,
                              VarPublica::Ficha_67B_Linha_15}),
                 nenhuma);
        f->close();
        f.reset();
        QCOMPARE((QStringList{Resposta_Gravada(presumido, "Linha_13"), Resposta_Gravada(presumido, "Linha_14"),
                              Resposta_Gravada(presumido, "Linha_15")}),
                 nenhuma);
    }

    // The control: under presumed profit the same keys reach the groups and
    // answer them.
    void presumed_67B_takes_its_answers_by_the_keys()
    {
        QVERIFY(Declaracao({"In_Forma_Tributacao=2", "In_Trimestres_Presumido=1111"}) > 0);
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        auto f = Abre_Informacoes(QStringLiteral("frmInformacoesPresuArbit"), QStringLiteral("67B"));
        QVERIFY(f);
        const int ultima = User_Types_Public::Definicao_Ficha.Nu_Ult_Lin_Util_col2;
        QVERIFY(f->TDBGrid1->vaiPara(ultima, 3));
        Tecla(f->TDBGrid1, Qt::Key_Down);
        Grupo_Opcoes *linha13 = f->grupo("optLivroContabil");
        QVERIFY(linha13->botao(1)->hasFocus());
        QTest::keyClick(linha13->botao(1), Qt::Key_Return);
        QVERIFY(f->grupo("optRegime")->botao(1)->hasFocus());
        QTest::keyClick(f->grupo("optRegime")->botao(1), Qt::Key_Return);
        QVERIFY(f->grupo("OptMetodo")->botao(1)->hasFocus());
        QCOMPARE((QStringList{VarPublica::Ficha_67B_Linha_13, VarPublica::Ficha_67B_Linha_14,
                              VarPublica::Ficha_67B_Linha_15}),
                 (QStringList{"1", "1", "1"}));
    }

    // Sheet 70 outside immune and exempt entities: its question is grey and
    // cannot be chosen, and its answer stays as stored.
    void sheet_70_is_grey_outside_immune_entities()
    {
        QVERIFY(Declaracao({}) > 0);
        QVERIFY(Grava_Respostas(QStringLiteral("PJ_INFORMACOES_PREVIDENCIARIAS"), {{"In_Entidade_Imune_Isenta", "2"}}));
        auto f = Abre_Informacoes(QStringLiteral("frmInformacoesPrevidenciarias"), QStringLiteral("70"));
        QVERIFY(f);
        Grupo_Opcoes *g = f->grupo("optSimNao");
        QVERIFY(!g->isEnabled());
        QVERIFY(!g->botao(1)->isEnabled());
        QCOMPARE(Escolhido(g), QStringLiteral("NÃO"));
        // Its caption and buttons are drawn in grey, none in the sheet's navy.
        for (QWidget *w : {static_cast<QWidget *>(g->rotulo), static_cast<QWidget *>(g->botao(1)),
                           static_cast<QWidget *>(g->botao(2))}) {
            const QImage imagem = w->grab().toImage();
            int cinza = 0, azul = 0;
            for (int y = 0; y < imagem.height(); ++y)
                for (int x = 0; x < imagem.width(); ++x) {
                    const QColor c = imagem.pixelColor(x, y);
                    azul += c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
                    cinza += c.red() == c.green() && c.green() == c.blue() && c.red() < 0xA0;
                }
            QVERIFY2(azul == 0, qPrintable(QStringLiteral("%1: %2 navy pixels").arg(w->objectName()).arg(azul)));
            QVERIFY2(cinza > 0, qPrintable(w->objectName()));
        }
        f->close();
        f.reset();
        QCOMPARE(Resposta_Gravada(QStringLiteral("PJ_INFORMACOES_PREVIDENCIARIAS"), "In_Entidade_Imune_Isenta"),
                 QStringLiteral("2"));
    }

    // 29A with a blank answer, which reads as "NÃO": Shift+Tab from the first
    // cell reaches the question on "NÃO" and leaves the answer as stored, and
    // Down chooses "SIM".
    void sheet_29A_without_answer_is_reached_by_the_keys()
    {
        QVERIFY(Declaracao({"In_Oper_Exterior", "In_Oper_Exterior_Pessoa"}) > 0);
        QVERIFY(Grava_Respostas(QStringLiteral("TC_RESUMO_ENTRADA_SAIDA_EXTERIOR"), {{"In_PJ_Enquadrada", " "}}));
        auto f = Abre_Informacoes(QStringLiteral("frmResumoEntradaSaida"), QStringLiteral("29A"));
        QVERIFY(f);
        Grupo_Opcoes *g = f->grupo("optSimNao");
        QCOMPARE(Escolhido(g), QStringLiteral("NÃO"));
        const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
        QVERIFY(f->TDBGrid1->vaiPara(d.Nu_Pri_Lin_Foco_col1, 2));
        Tecla(f->TDBGrid1, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(g->botao(0)->hasFocus());
        QCOMPARE(Escolhido(g), QStringLiteral("NÃO"));
        QCOMPARE(VarPublica::Ficha_29A_PJ_Enquadrada, QString());
        QTest::keyClick(g->botao(0), Qt::Key_Down);
        QCOMPARE(Escolhido(g), QStringLiteral("SIM"));
        f->close();
        f.reset();
        QCOMPARE(Resposta_Gravada(QStringLiteral("TC_RESUMO_ENTRADA_SAIDA_EXTERIOR"), "In_PJ_Enquadrada"),
                 QStringLiteral("1"));
    }
};

QTEST_MAIN(tst_frmInformacoes)
#include "tst_frmInformacoes.moc"
