// The form of the dependent lists on screen: typing into its grid as the
// user does, the cells refused with the typed text kept, the default answer,
// the row limit, deleting and renumbering, the identification panels, and
// the form opened and committed from the main window.
#include "../../shell/Declaracao_Teste.h"
#include "Bound_Teste.h"
#include "DialogosRoteirizados.h"
#include "Janela_Principal_Teste.h"
#include "foundation/Criticas.h"
#include "foundation/Geral.h"
#include "sheets/forms/Registro_Fichas_Linhas.h"
#include "sheets/forms/frmGenericoBound.h"
#include "sheets/model/Config_Fichas.h"
#include "shell/Geral_Janela.h"
#include "shell/Principal.h"
#include "shell/frmJanela_Impeditiva.h"
#include "verification/Dialogos_Verificacao.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>

using namespace Config_Bound;
using namespace Bound_Teste;

class tst_frmGenericoBound : public Teste_Janela_Principal
{
    Q_OBJECT

    std::unique_ptr<frmGenericoBound> form;
    int declaracao = 0;
    int estabelecimento = 0;

    void abre(const QString &ficha)
    {
        VarPublica::Ficha_Corrente = ficha;
        form = std::make_unique<frmGenericoBound>();
        form->resize(1000, 700);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get(), Espera_Maxima_ms));
    }

    Lista_Bound *lista() const { return form->Lista(); }
    int coluna(const QString &campo) const { return lista()->Definicao().Coluna_Do_Campo(campo); }
    QString mostrado(int linha, const QString &campo) const
    {
        return lista()->index(linha, coluna(campo)).data().toString();
    }
    QStringList mostrados(const QString &campo) const
    {
        QStringList v;
        for (int i = 0; i < lista()->Quantidade(); ++i)
            v << mostrado(i, campo);
        return v;
    }

    void vaiPara(int linha, const QString &campo) const
    {
        form->Grid1->setCurrentIndex(lista()->index(linha, coluna(campo)));
    }

    // Keys go to the cell editor while it is open, else to the grid.
    QWidget *alvo() const
    {
        QWidget *editor = form->Grid1->Editor();
        return editor ? editor : static_cast<QWidget *>(form->Grid1);
    }
    void digita(const QString &texto) const
    {
        for (const QChar c : texto)
            QTest::keyClicks(alvo(), QString(c));
    }
    QString editado() const
    {
        auto *t = qobject_cast<QLineEdit *>(form->Grid1->Editor());
        return t ? t->text() : QStringLiteral("(no editor)");
    }
    void tecla(Qt::Key k) const
    {
        QTest::keyClick(alvo(), k);
        QCoreApplication::processEvents();
    }

    // Typed at a user's pace: the first key at once, then one every 60 ms,
    // each where the focus is when it is pressed.
    static void noRitmo(const QString &texto)
    {
        for (qsizetype i = 0; i < texto.size(); ++i) {
            if (i > 0)
                QTest::qWait(60);
            QVERIFY2(Foco_Teclado(), "no widget has the focus");
            QTest::keyClicks(Foco_Teclado(), QString(texto[i]));
        }
    }
    static void teclaNoFoco(Qt::Key k)
    {
        QVERIFY2(Foco_Teclado(), "no widget has the focus");
        QTest::keyClick(Foco_Teclado(), k);
    }
    QPoint centro(int linha, const QString &campo) const
    {
        return form->Grid1->visualRect(lista()->index(linha, coluna(campo))).center();
    }
    // The rows of the sheet's table holding the value in the field.
    int guardados(const QString &campo, const QString &valor) const
    {
        return Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(lista()->Definicao().tabela, campo),
                     {valor});
    }

    // Sheet 31 lists the counterparts of an export operation.
    void operacao31()
    {
        VarPublica::Seq_Exportacao_Corrente = Declaracao_Teste::Insere_Operacao(declaracao, "30", 1);
        QVERIFY(Banco::Executa("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Co_Tipo_Operacao = '2'"));
    }
    void abreComPai(const QString &ficha)
    {
        if (ficha == u"31")
            FAZ(operacao31());
        abre(ficha);
    }

    void insere23(const QList<QPair<QString, double>> &linhas, const QString &ficha = QStringLiteral("23"))
    {
        for (const auto &[cnpj, valor] : linhas)
            QVERIFY(Banco::Executa("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, In_Ficha, "
                                   "Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos) VALUES (?, ?, ?, ?)",
                                   {estabelecimento, ficha, cnpj, valor}));
    }

    // A new row of the sheet (after one that holds the largest total) whose
    // cell the text typed is refused: the message, and the editor keeps the
    // text and the focus. The row.
    int recusa(const QString &ficha, const QString &campo, const QString &texto, const QString &mensagem)
    {
        insere23({{"00000000000", 999999999999.0}}, ficha);
        VarPublica::Seq_Participacao_Corrente = Declaracao_Teste::Insere_Consorcio(declaracao, "1");
        abre(ficha);
        const int linha = lista()->Quantidade();
        vaiPara(linha, campo);
        digita(texto);
        tecla(Qt::Key_Return);
        [&] {
            QCOMPARE(respostas->pedidos.size(), 1);
            QCOMPARE(respostas->pedidos.last().texto.left(15), Geral::Obtem_Mensagem(mensagem).left(15));
            QCOMPARE(respostas->pedidos.last().icone(), 16);
            QVERIFY(form->Grid1->Editor());
            QCOMPARE(editado(), texto);
            QCOMPARE(QApplication::focusWidget(), form->Grid1->Editor());
        }();
        return linha;
    }

private slots:
    void init()
    {
        abreJanela();
        Registro_Fichas_Linhas::Registra();
        Dialogos_Verificacao::Registra();
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        declaracao = Declaracao_Teste::Insere({"In_IPI", "In_Oper_Exterior", "In_Oper_Exterior_Pessoa",
                                               "In_Participacoes_Consorcios"});
        QVERIFY(declaracao > 0);
        Banco::Carrega_Declaracao_Por_Id(declaracao);
        Banco::Cria_Registros_Declaracao();
        estabelecimento = Declaracao_Teste::Insere_Estabelecimento(declaracao, QStringLiteral("000181"));
        User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento = estabelecimento;
    }

    void cleanup()
    {
        form.reset();
        fechaJanela();
        User_Types_Public::Limpa_Estabelecimento_Corrente();
        VarPublica::Seq_Exportacao_Corrente = VarPublica::Seq_Importacao_Corrente = 0;
        VarPublica::Seq_Participacao_Corrente = 0;
        VarPublica::Origem_Acao.clear();
    }

    // A double click on a value opens its editor with the value selected:
    // what is typed replaces it.
    void a_double_click_then_typing_replaces_the_value()
    {
        insere23({{CNPJ("998887770001"), 200}});
        abre("23");
        const QModelIndex celula = lista()->index(0, coluna("Va_Remet_Desti_Mercad_Insumos"));
        const QPoint ponto = form->Grid1->visualRect(celula).center();
        QTest::mouseClick(form->Grid1->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(form->Grid1->viewport(), Qt::LeftButton, {}, ponto);
        QTRY_VERIFY_WITH_TIMEOUT(form->Grid1->Editor(), Espera_Maxima_ms);
        digita("60");
        QCOMPARE(editado(), QString("60"));
        tecla(Qt::Key_Return);
        QCOMPARE(mostrado(0, "Va_Remet_Desti_Mercad_Insumos"), QString("60,00"));
    }

    // A click on a cell and typing at once, as a user types: a click on the
    // current cell opens it only after the double-click interval, and every
    // key typed before that must still go into the cell (none was kept until
    // then, and the cell then opened on its old value). The click alone still
    // opens the cell; a click on another cell, and a double click, as controls.
    void keys_typed_right_after_a_click_go_into_the_cell_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("antes");   // the cell the cursor stands on before the click
        QTest::addColumn<QString>("campo");   // the cell clicked
        QTest::addColumn<bool>("duplo");
        QTest::addColumn<bool>("espera");   // typing only once the click has opened the cell
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("exibido");
        QTest::addColumn<QString>("guardado");
        const QString nome = QStringLiteral("No_Empresa"), valor = QStringLiteral("Va_Remet_Desti_Mercad_Insumos"),
                      cnpj = QStringLiteral("Nu_CNPJ_CPF");
        const QString banco = QStringLiteral("BETA BANK AG");
        struct Celula
        {
            const char *nome;
            QString ficha, campo, outro, texto, exibido, guardado;
        };
        const QList<Celula> celulas{
            {"31's name", "31", nome, QStringLiteral("Va_Operacao"), banco, banco, banco},
            {"23's amount", "23", valor, cnpj, "1234567", "1.234.567,00", "1234567"},
            {"23's CNPJ", "23", cnpj, valor, "11222333000181", "11.222.333/0001-81", "11222333000181"},
        };
        for (const Celula &c : celulas) {
            QTest::addRow("%s, the current cell clicked", c.nome)
                << c.ficha << c.campo << c.campo << false << false << c.texto << c.exibido << c.guardado;
            QTest::addRow("%s, the current cell clicked and opened", c.nome)
                << c.ficha << c.campo << c.campo << false << true << c.texto << c.exibido << c.guardado;
            QTest::addRow("%s, clicked from another cell", c.nome)
                << c.ficha << c.outro << c.campo << false << false << c.texto << c.exibido << c.guardado;
            QTest::addRow("%s, a double click", c.nome)
                << c.ficha << c.campo << c.campo << true << false << c.texto << c.exibido << c.guardado;
        }
    }

    void keys_typed_right_after_a_click_go_into_the_cell()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, antes);
        QFETCH(QString, campo);
        QFETCH(bool, duplo);
        QFETCH(bool, espera);
        QFETCH(QString, texto);
        QFETCH(QString, exibido);
        QFETCH(QString, guardado);
        FAZ(abreComPai(ficha));
        const int linha = lista()->Quantidade();
        vaiPara(linha, antes);
        QTest::mouseClick(form->Grid1->viewport(), Qt::LeftButton, {}, centro(linha, campo));
        if (duplo)
            QTest::mouseDClick(form->Grid1->viewport(), Qt::LeftButton, {}, centro(linha, campo));
        if (espera)
            QTRY_VERIFY_WITH_TIMEOUT(form->Grid1->Editor(), Espera_Maxima_ms);
        FAZ(noRitmo(texto));
        // Nothing sets the editor back to the cell's value afterwards.
        QVERIFY(Espera_Temporizadores(2 * QApplication::doubleClickInterval()));
        QCOMPARE(editado(), texto);
        QCOMPARE(form->Grid1->currentIndex(), lista()->index(linha, coluna(campo)));
        FAZ(teclaNoFoco(Qt::Key_Return));
        QTRY_COMPARE_WITH_TIMEOUT(mostrado(linha, campo), exibido, Espera_Maxima_ms);
        form->Conclui_Digitacao();
        QCOMPARE(guardados(campo, guardado), 1);
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // Enter in an open cell stores it and moves on, as Tab does: the value
    // typed next goes into the next cell, and the first keeps its own (the
    // next value went over it, and a CNPJ's cell then refused it).
    void enter_in_an_open_cell_moves_on_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("exibido");
        QTest::addColumn<QString>("proximo");
        QTest::addColumn<QString>("textoProximo");
        QTest::addColumn<QString>("exibidoProximo");
        const QString cnpj = QStringLiteral("Nu_CNPJ_CPF"), valor = QStringLiteral("Va_Remet_Desti_Mercad_Insumos");
        QTest::newRow("23's CNPJ, then the amount") << "23" << cnpj << "11222333000181" << "11.222.333/0001-81"
                                                    << valor << "5000" << "5.000,00";
        QTest::newRow("25's CPF, then the amount") << "25" << cnpj << "52998224725" << "529.982.247-25" << valor
                                                   << "777" << "777,00";
        QTest::newRow("31's name, then the country") << "31" << "No_Empresa" << "BETA BANK AG" << "BETA BANK AG"
                                                     << "Co_Pais" << "URUGUAI" << "URUGUAI";
    }

    void enter_in_an_open_cell_moves_on()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, exibido);
        QFETCH(QString, proximo);
        QFETCH(QString, textoProximo);
        QFETCH(QString, exibidoProximo);
        // A country's letters are one search however busy the machine is.
        const Busca_Sem_Pausa busca;
        FAZ(abreComPai(ficha));
        vaiPara(0, campo);
        FAZ(noRitmo(texto));
        QCOMPARE(editado(), texto);
        FAZ(teclaNoFoco(Qt::Key_Return));
        QTest::qWait(60);
        FAZ(noRitmo(textoProximo));
        FAZ(teclaNoFoco(Qt::Key_Return));
        QTRY_VERIFY_WITH_TIMEOUT(!form->Grid1->Editor() || !respostas->pedidos.isEmpty(), Espera_Maxima_ms);
        QVERIFY(respostas->pedidos.isEmpty());
        QCOMPARE(mostrado(0, campo), exibido);
        QCOMPARE(mostrado(0, proximo), exibidoProximo);
        QVERIFY(form->Grid1->currentIndex().column() > coluna(proximo));
    }

    // A row typed cell after cell, Enter between the cells, then Enter or Tab
    // on its last cell (open, or closed and blank: the yes/no cell answers
    // "N"): the row is written and the cursor stands on the next row's first
    // cell the user types in, never on the order column, so the next row's
    // first value typed at once goes into it (it was lost).
    void the_next_row_is_typed_at_once_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("celulas");   // the row's values from its first typed cell; "" last: left closed
        QTest::addColumn<int>("tecla");             // on the row's last cell
        QTest::addColumn<QString>("ultimo");        // what the last cell shows then
        QTest::addColumn<QString>("seguinte");
        QTest::addColumn<QString>("exibido");
        const QStringList linha31{"ALFA TRADING LTD", "URUGUAI", "1000", "PESSOA VINCULADA"};
        const QStringList aberta31 = linha31.first(3) + QStringList{""};
        const QStringList linha23{"11222333000181", "5000", "S", "N"};
        const QStringList aberta23 = linha23.first(3) + QStringList{""};
        const QString gamma = QStringLiteral("GAMMA LENDING GMBH"), cnpj = QStringLiteral("11444777000161"),
                      cnpjExibido = QStringLiteral("11.444.777/0001-61");
        QTest::newRow("31, Enter in the last cell") << "31" << linha31 << int(Qt::Key_Return) << "Pessoa Vinculada"
                                                    << gamma << gamma;
        QTest::newRow("31, Tab in the last cell") << "31" << linha31 << int(Qt::Key_Tab) << "Pessoa Vinculada" << gamma
                                                  << gamma;
        QTest::newRow("31, Tab on the closed last cell") << "31" << aberta31 << int(Qt::Key_Tab) << "" << gamma
                                                         << gamma;
        QTest::newRow("23, Enter in the last cell") << "23" << linha23 << int(Qt::Key_Return) << "Não" << cnpj
                                                    << cnpjExibido;
        QTest::newRow("23, Tab in the last cell") << "23" << linha23 << int(Qt::Key_Tab) << "Não" << cnpj
                                                  << cnpjExibido;
        QTest::newRow("23, Enter on the closed blank answer") << "23" << aberta23 << int(Qt::Key_Return) << "Não"
                                                              << cnpj << cnpjExibido;
        QTest::newRow("23, Tab on the closed blank answer") << "23" << aberta23 << int(Qt::Key_Tab) << "Não" << cnpj
                                                            << cnpjExibido;
    }

    void the_next_row_is_typed_at_once()
    {
        QFETCH(QString, ficha);
        QFETCH(QStringList, celulas);
        QFETCH(int, tecla);
        QFETCH(QString, ultimo);
        QFETCH(QString, seguinte);
        QFETCH(QString, exibido);
        // The names typed into the drop-downs are one search however busy the machine is.
        const Busca_Sem_Pausa busca;
        FAZ(abreComPai(ficha));
        const Definicao_Bound &def = lista()->Definicao();
        QStringList campos;
        for (const Coluna_Bound &c : def.colunas)
            if (c.papel == Papel::Dados)
                campos << c.campo;
        QCOMPARE(campos.size(), celulas.size());
        vaiPara(0, campos.first());
        for (int i = 0; i < celulas.size(); ++i) {
            const bool ultima = i == celulas.size() - 1;
            FAZ(noRitmo(celulas[i]));
            FAZ(teclaNoFoco(ultima ? Qt::Key(tecla) : Qt::Key_Return));
        }
        FAZ(noRitmo(seguinte));
        QVERIFY(respostas->pedidos.isEmpty());
        QCOMPARE(form->Grid1->currentIndex(), lista()->index(1, coluna(campos.first())));
        QCOMPARE(editado(), seguinte);
        FAZ(teclaNoFoco(Qt::Key_Return));
        QTRY_COMPARE_WITH_TIMEOUT(mostrado(1, campos.first()), exibido, Espera_Maxima_ms);
        QCOMPARE(mostrado(0, campos.last()), ultimo);
        QCOMPARE(guardados(campos.first(), celulas.first()), 1);
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // At the row limit the last row has no row after it: Enter on its last
    // cell leaves the cursor there, and what is typed at once changes no
    // stored row (going round to the first row would put it into that row's
    // CNPJ).
    void at_the_row_limit_the_last_row_keeps_the_cursor()
    {
        const auto restaura = qScopeGuard([] { Geral::Carrega_Dicionario_Fichas(); });
        for (auto &linha : VarPublica::Dicionario_Fichas)
            if (linha[0].toString().trimmed() == u"23")
                linha[6] = 2;
        insere23({{"00000000000", 1}});
        abre("23");
        vaiPara(1, "Nu_CNPJ_CPF");
        for (const char *valor : {"11222333000181", "5000", "S", "N"}) {
            FAZ(noRitmo(QString::fromLatin1(valor)));
            FAZ(teclaNoFoco(Qt::Key_Return));
        }
        QCOMPARE(form->Grid1->currentIndex(), lista()->index(1, coluna("In_Relacao_Interdependencia")));
        FAZ(noRitmo("11444777000161"));
        form->Conclui_Digitacao();
        QCOMPARE(mostrados("Nu_CNPJ_CPF"), (QStringList{"000.000.000-00", "11.222.333/0001-81"}));
        QCOMPARE(Conta("SELECT count(*) FROM IPI_REMETENTE_DESTINATARIO_MERC_INS WHERE Nu_CNPJ_CPF = '11222333000181' "
                       "AND Va_Remet_Desti_Mercad_Insumos = 5000 AND In_Relacao_Interdependencia = 'N'"),
                 1);
        QCOMPARE(guardados("Nu_CNPJ_CPF", "00000000000"), 1);
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // Shift+Tab moves back as Tab moves on, over the cells the user types in:
    // within a row (an open cell stored first), and from a row's first typed
    // cell to the last typed cell of the row above, never onto the order
    // column, so that an answer typed at once goes into that cell (it was
    // lost, or a digit searched the order column and moved to another row).
    // Before the grid's first typed cell there is no step back: the cursor
    // stays. The arrows still reach the order column.
    void shift_tab_moves_back_over_the_typed_cells_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");   // typed into the cell first, left open
        QTest::addColumn<QString>("destino");    // the cell Shift+Tab reaches, on the row given
        QTest::addColumn<int>("linhaDestino");
        QTest::newRow("second row's first cell") << 1 << "Nu_CNPJ_CPF" << "" << "In_Relacao_Interdependencia" << 0;
        QTest::newRow("an open cell within a row") << 0 << "Va_Remet_Desti_Mercad_Insumos" << "7000" << "Nu_CNPJ_CPF"
                                                  << 0;
        QTest::newRow("the grid's first typed cell") << 0 << "Nu_CNPJ_CPF" << "" << "Nu_CNPJ_CPF" << 0;
    }

    void shift_tab_moves_back_over_the_typed_cells()
    {
        QFETCH(int, linha);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, destino);
        QFETCH(int, linhaDestino);
        insere23({{"11222333000181", 5000}});
        abre("23");
        vaiPara(linha, campo);
        if (!digitado.isEmpty())
            FAZ(noRitmo(digitado));
        FAZ(teclaNoFoco(Qt::Key_Backtab));
        QCOMPARE(form->Grid1->currentIndex(), lista()->index(linhaDestino, coluna(destino)));
        QVERIFY(!form->Grid1->Editor());
        if (!digitado.isEmpty())
            QCOMPARE(mostrado(linha, campo), QStringLiteral("7.000,00"));
        if (destino == u"In_Relacao_Interdependencia") {
            FAZ(noRitmo("S"));
            FAZ(teclaNoFoco(Qt::Key_Return));
            QTRY_COMPARE_WITH_TIMEOUT(mostrado(0, destino), QStringLiteral("Sim"), Espera_Maxima_ms);
        }
        QVERIFY(respostas->pedidos.isEmpty());
    }

    void the_arrows_reach_the_order_column()
    {
        abre("23");
        vaiPara(0, "Nu_CNPJ_CPF");
        tecla(Qt::Key_Left);
        QCOMPARE(form->Grid1->currentIndex(), lista()->index(0, coluna("N")));
    }

    // Enter on a drop-down's cell opens its list, also right after a click on
    // the cell the cursor stands on; Enter or Tab in the open list chooses
    // the highlighted row (moved to by the arrows or by a name typed), stores
    // the cell and moves on to the next cell, where the amount typed at once
    // is kept (it went into the list's search).
    void enter_in_an_open_list_chooses_the_row_data()
    {
        QTest::addColumn<bool>("clique");
        QTest::addColumn<QString>("digitado");   // "": two down arrows
        QTest::addColumn<int>("tecla");
        QTest::newRow("reached by keys") << false << "" << int(Qt::Key_Return);
        QTest::newRow("the current cell clicked") << true << "" << int(Qt::Key_Return);
        QTest::newRow("URUGUAI typed, Enter") << false << "URUGUAI" << int(Qt::Key_Return);
        QTest::newRow("URUGUAI typed, Tab") << false << "URUGUAI" << int(Qt::Key_Tab);
    }

    void enter_in_an_open_list_chooses_the_row()
    {
        QFETCH(bool, clique);
        QFETCH(QString, digitado);
        QFETCH(int, tecla);
        // The country's letters are one search however busy the machine is.
        const Busca_Sem_Pausa busca;
        FAZ(abreComPai("31"));
        vaiPara(0, "Co_Pais");
        if (clique)
            QTest::mouseClick(form->Grid1->viewport(), Qt::LeftButton, {}, centro(0, "Co_Pais"));
        FAZ(teclaNoFoco(Qt::Key_Return));
        QVERIFY(Espera_Lista_Aberta());
        auto *caixa = qobject_cast<QComboBox *>(form->Grid1->Editor());
        QVERIFY(caixa);
        if (digitado.isEmpty()) {
            FAZ(teclaNoFoco(Qt::Key_Down));
            FAZ(teclaNoFoco(Qt::Key_Down));
        } else {
            FAZ(noRitmo(digitado));
        }
        const QString escolhido = caixa->view()->currentIndex().data().toString();
        QVERIFY(!escolhido.isEmpty());
        if (!digitado.isEmpty())
            QCOMPARE(escolhido, digitado);
        FAZ(teclaNoFoco(Qt::Key(tecla)));
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget() && !form->Grid1->Editor(), Espera_Maxima_ms);
        QCOMPARE(mostrado(0, "Co_Pais"), escolhido);
        const QModelIndex proxima = lista()->index(0, coluna("Co_Pais") + 1);
        QCOMPARE(form->Grid1->currentIndex(), proxima);
        FAZ(noRitmo("1000"));
        FAZ(teclaNoFoco(Qt::Key_Return));
        QTRY_COMPARE_WITH_TIMEOUT(proxima.data().toString(), QStringLiteral("1.000,00"), Espera_Maxima_ms);
        QCOMPARE(mostrado(0, "Co_Pais"), escolhido);
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // Alt+Down on a list cell, the cell being typed or not, opens its list
    // and moves no row: the name typed next and Enter store it in the row
    // being filled.
    void alt_down_on_a_list_cell_opens_its_list_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");   // before Alt+Down: the cell being typed
        QTest::addColumn<QString>("escolhido");
        QTest::newRow("the country") << "Co_Pais" << "" << "URUGUAI";
        QTest::newRow("the country being typed") << "Co_Pais" << "URU" << "URUGUAI";
        QTest::newRow("the condition") << "In_Condicao_Pessoa" << "" << "PESSOA VINCULADA";
    }

    void alt_down_on_a_list_cell_opens_its_list()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, escolhido);
        const Busca_Sem_Pausa busca;
        FAZ(abreComPai("31"));
        vaiPara(0, "No_Empresa");
        digita("ACME");
        tecla(Qt::Key_Return);
        vaiPara(0, campo);
        if (!digitado.isEmpty())
            FAZ(noRitmo(digitado));
        QTest::keyClick(alvo(), Qt::Key_Down, Qt::AltModifier);
        QVERIFY(Espera_Lista_Aberta());
        QCOMPARE(form->Grid1->currentIndex(), lista()->index(0, coluna(campo)));
        FAZ(noRitmo(escolhido));
        FAZ(teclaNoFoco(Qt::Key_Return));
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget() && !form->Grid1->Editor(), Espera_Maxima_ms);
        QCOMPARE(mostrado(0, campo).toUpper(), escolhido);
        QCOMPARE(mostrado(0, "No_Empresa"), QStringLiteral("ACME"));
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // The wheel over the country cell's list, the cell open with a name typed
    // into it, never changes the row, nor takes the focus from it: the cell
    // stores the name typed.
    void the_wheel_over_a_cells_list_keeps_its_row()
    {
        const Busca_Sem_Pausa busca;
        FAZ(abreComPai("31"));
        vaiPara(0, "Co_Pais");
        FAZ(noRitmo("URUGUAI"));
        auto *caixa = qobject_cast<QComboBox *>(form->Grid1->Editor());
        QVERIFY(caixa);
        QCOMPARE(caixa->currentText(), QStringLiteral("URUGUAI"));
        for (const int entalhes : {1, 1, -1})
            Roda(caixa, entalhes);
        QCOMPARE(caixa->currentText(), QStringLiteral("URUGUAI"));
        QCOMPARE(QApplication::focusWidget(), caixa);
        FAZ(teclaNoFoco(Qt::Key_Return));
        QTRY_COMPARE_WITH_TIMEOUT(mostrado(0, "Co_Pais"), QStringLiteral("URUGUAI"), Espera_Maxima_ms);
    }

    // A name being typed into 31's cell: the Alt+letters of no button
    // (Excluir's own, the button off with no row stored) type nothing.
    void an_alt_letter_types_nothing_into_a_cell()
    {
        FAZ(abreComPai("31"));
        QVERIFY(!form->CmdExcluir->isEnabled());
        vaiPara(0, "No_Empresa");
        digita("ACME");
        QWidget *editor = form->Grid1->Editor();
        QVERIFY(editor);
        for (const Qt::Key tecla : {Qt::Key_T, Qt::Key_X, Qt::Key_I})
            QTest::keyClick(editor, tecla, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(editado(), QStringLiteral("ACME"));
        tecla(Qt::Key_Return);
        QCOMPARE(mostrado(0, "No_Empresa"), QStringLiteral("ACME"));
    }

    // "Ordem" numbers the rows by value, largest first; the footer reads
    // "TOTAL" beside the column's total.
    void ordem_por_valor_e_total()
    {
        insere23({{CNPJ("998887770001"), 10}, {"52998224725", 3000.5}, {"00000000000", 200}});
        abre("23");
        QCOMPARE(form->lblCaption->text(), QString("Ficha 23 - Remetentes de Insumos/Mercadorias"));
        QCOMPARE(mostrados("N"), (QStringList{"1", "2", "3"}));
        QCOMPARE(mostrados("Va_Remet_Desti_Mercad_Insumos"), (QStringList{"3.000,50", "200,00", "10,00"}));
        QCOMPARE(mostrado(0, "Nu_CNPJ_CPF"), QString("529.982.247-25"));
        QVERIFY(form->Grid1->isColumnHidden(coluna("In_Seq_Registro")));
        QVERIFY(!form->Grid1->isColumnHidden(coluna("N")));
        QCOMPARE(form->Coluna_Rotulo_Total, 4);
        QCOMPARE(form->Texto_Rodape(4), QString("TOTAL"));
        QCOMPARE(form->Texto_Rodape(5), QString("3.210,50"));
        QVERIFY(form->CmdExcluir->isEnabled());
        QVERIFY(form->Titulo_Picture[0]->isVisible());
        QCOMPARE(form->Titulo_Label[0]->text(), QString("Indicadores"));
        QVERIFY(!form->ID_Picture->isVisible());
    }

    // An amount cell: a comma first gives "0,", a second is refused, a minus
    // is refused; left, the row is written and the footer follows.
    void digitacao_de_valor()
    {
        abre("23");
        QVERIFY(!form->CmdExcluir->isEnabled());
        vaiPara(0, "Va_Remet_Desti_Mercad_Insumos");
        digita(",");
        QCOMPARE(editado(), QString("0,"));
        digita(",-a5");
        QCOMPARE(editado(), QString("0,5"));
        tecla(Qt::Key_Return);
        QVERIFY(!form->Grid1->Editor());
        QCOMPARE(mostrado(0, "Va_Remet_Desti_Mercad_Insumos"), QString("0,50"));
        // Leaving the row writes it.
        vaiPara(1, "Va_Remet_Desti_Mercad_Insumos");
        QCOMPARE(Conta("SELECT count(*) FROM IPI_REMETENTE_DESTINATARIO_MERC_INS WHERE In_Ficha = '23' AND "
                       "In_Seq_Estabelecimento = ? AND N = 1",
                       {estabelecimento}),
                 1);
        QCOMPARE(form->Texto_Rodape(5), QString("0,50"));
        QVERIFY(form->CmdExcluir->isEnabled());
        // A blank new row left is dropped.
        vaiPara(0, "Va_Remet_Desti_Mercad_Insumos");
        QCOMPARE(lista()->Quantidade(), 1);
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // A value taking the total beyond its bound, or a participant's CPF on
    // 65: the message, and the cell keeps the typed text and the focus.
    void celula_recusada_mantem_o_texto_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("total beyond its bound") << "23" << "Va_Remet_Desti_Mercad_Insumos" << "5" << "001455";
        QTest::newRow("eleven digits on 65") << "65" << "Nu_CNPJ_Participante" << "52998224725" << "650010";
        QTest::newRow("wrong CNPJ on 25") << "25" << "Nu_CNPJ_CPF" << "11222333000182" << "250020";
    }

    void celula_recusada_mantem_o_texto()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        const int linha = recusa(ficha, campo, texto, mensagem);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(form->Grid1->currentIndex(), lista()->index(linha, coluna(campo)));
        // Moving away keeps the cell.
        vaiPara(0, campo);
        QCOMPARE(form->Grid1->currentIndex().row(), linha);
    }

    // The refused text comes back selected: what is typed next replaces it
    // whole (a full CNPJ cell dropped every digit), though Num Lock, Caps
    // Lock or AltGr is pressed first or the cell is clicked into (-1); the
    // corrected value is taken.
    void a_refused_cell_takes_new_typing_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("recusado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("antes");
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("exibido");
        Teclas_Antes_De_Digitar([](const char *nome, int tecla) {
            QTest::addRow("sender's CNPJ on 23, %s", nome) << "23" << "Nu_CNPJ_CPF" << "11222333000182" << "230020"
                                                           << tecla << "11222333000181" << "11.222.333/0001-81";
            QTest::addRow("total beyond its bound on 23, %s", nome)
                << "23" << "Va_Remet_Desti_Mercad_Insumos" << "5" << "001455" << tecla << ",5" << "0,50";
            QTest::addRow("wrong CNPJ on 25, %s", nome) << "25" << "Nu_CNPJ_CPF" << "11222333000182" << "250020"
                                                        << tecla << "11222333000181" << "11.222.333/0001-81";
        });
        // The click that enters the refused cell selects the value again.
        QTest::newRow("sender's CNPJ on 23, a click into the cell first")
            << "23" << "Nu_CNPJ_CPF" << "11222333000182" << "230020" << -1 << "11222333000181" << "11.222.333/0001-81";
        QTest::newRow("total beyond its bound on 23, a click into the cell first")
            << "23" << "Va_Remet_Desti_Mercad_Insumos" << "5" << "001455" << -1 << ",5" << "0,50";
    }

    void a_refused_cell_takes_new_typing()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, campo);
        QFETCH(QString, recusado);
        QFETCH(QString, mensagem);
        QFETCH(int, antes);
        QFETCH(QString, novo);
        QFETCH(QString, exibido);
        const int linha = recusa(ficha, campo, recusado, mensagem);
        if (QTest::currentTestFailed())
            return;
        QWidget *editor = form->Grid1->Editor();
        if (antes < 0)
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(editor->width() / 2, editor->height() / 2));
        Digita_Apos(editor, std::max(antes, 0), novo);
        QCOMPARE(editado(), QString(novo).replace(u',', QStringLiteral("0,")));
        tecla(Qt::Key_Return);
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY(!form->Grid1->Editor());
        QCOMPARE(mostrado(linha, campo), exibido);
    }

    // An amount typed into a cell is checked by the rule of its field of the
    // delivery file, as the record lists check theirs: here sheet 23's value
    // narrowed to five positions without a sign (a percentage's). Wider than
    // the field is refused with 001462 naming the field's largest value, the
    // editor keeps the text for mending, and Escape gives the cell its last
    // value back, which the row keeps; the largest value is taken.
    void an_amount_wider_than_its_field_is_refused_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("exibido");   // accepted: the cell, and the row as written
        QTest::newRow("wider") << "1000" << "001462" << "";
        QTest::newRow("wider with decimals") << "99999,99" << "001462" << "";
        QTest::newRow("the largest") << "999,99" << "" << "999,99";
        QTest::newRow("a leading comma") << ",5" << "" << "0,50";
    }

    void an_amount_wider_than_its_field_is_refused()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, codigo);
        QFETCH(QString, exibido);
        const QString campo = QStringLiteral("Va_Remet_Desti_Mercad_Insumos");
        QVERIFY(Banco::Executa("UPDATE DIC_LINHAS SET Nu_Tamanho = 5, Co_FormatoCol1 = 10 WHERE Nu_Ficha = '23' "
                               "AND No_Descricao = ?",
                               {campo}));
        insere23({{CNPJ("998887770001"), 12}});
        abre("23");
        QVERIFY(respostas->pedidos.isEmpty());
        vaiPara(0, campo);
        digita(digitado);
        tecla(Qt::Key_Return);
        const QString armazenado = QStringLiteral("SELECT count(*) FROM IPI_REMETENTE_DESTINATARIO_MERC_INS "
                                                  "WHERE Va_Remet_Desti_Mercad_Insumos = ?");
        if (codigo.isEmpty()) {
            QCOMPARE(respostas->pedidos.size(), 0);
            QCOMPARE(mostrado(0, campo), exibido);
            vaiPara(1, campo);   // leaving the row writes it
            QCOMPARE(Conta(armazenado, {Valor::leRegional(exibido).paraDouble()}), 1);
            return;
        }
        QCOMPARE(respostas->pedidos.size(), 1);
        const QString texto = respostas->pedidos.last().texto;
        QVERIFY2(texto.startsWith(Geral::Obtem_Mensagem(codigo).section(u'#', 0, 0)) && texto.contains("999,99"),
                 qPrintable(texto));
        QCOMPARE(respostas->pedidos.last().icone(), 16);
        QVERIFY(form->Grid1->Editor());
        QCOMPARE(editado(), digitado);
        tecla(Qt::Key_Escape);
        QVERIFY(!form->Grid1->Editor());
        QCOMPARE(mostrado(0, campo), QString("12,00"));
        vaiPara(1, campo);
        QCOMPARE(Conta(armazenado, {12.0}), 1);
        QCOMPARE(respostas->pedidos.size(), 1);
    }

    // The fields' layout cannot be read as the list opens (the dictionary
    // table gone from the database): the failure is reported through the
    // error routine, and the list takes nothing typed, which it could not check.
    void a_layout_that_cannot_be_read_is_reported_and_nothing_is_typed()
    {
        const QString campo = QStringLiteral("Va_Remet_Desti_Mercad_Insumos");
        insere23({{CNPJ("998887770001"), 12}});
        QVERIFY(Banco::Executa(QStringLiteral("ALTER TABLE DIC_LINHAS RENAME TO DIC_LINHAS_FORA")));
        abre("23");
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY2(respostas->pedidos.first().texto.contains(QStringLiteral("DIC_LINHAS")),
                 qPrintable(respostas->pedidos.first().texto));
        QCOMPARE(respostas->pedidos.first().icone(), 16);
        const int linha = lista()->Quantidade();
        vaiPara(linha, campo);
        digita(QStringLiteral("34"));
        tecla(Qt::Key_Return);
        QVERIFY(!form->Grid1->Editor());
        QVERIFY(!lista()->setData(lista()->index(linha, coluna(campo)), QStringLiteral("34"), Qt::EditRole));
        QVERIFY(Banco::Executa(QStringLiteral("ALTER TABLE DIC_LINHAS_FORA RENAME TO DIC_LINHAS")));
        form->close();
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM IPI_REMETENTE_DESTINATARIO_MERC_INS")), 1);
    }

    // A row whose stored amount is a text no amount reads shows it as it
    // stands, and the footer no total over it; another cell of the row typed and the row left writes that
    // cell, and the damaged amount stays as it was stored, byte for byte,
    // never read as another figure ("1,234" as 1,234, a tab as 0); the editor
    // opened on it (shown whole, however long) and left untouched changes
    // nothing. A value beyond an amount keeps the row from being written
    // while the footer's total stays beyond its limit: only the untouched
    // editor is tried on it.
    void a_damaged_amount_stays_when_its_row_is_written_data()
    {
        QTest::addColumn<QVariant>("plantado");
        QTest::addColumn<QString>("literal");   // as SQLite quotes it
        QTest::addColumn<QString>("exibido");
        QTest::newRow("grouped text") << QVariant(QStringLiteral("1,234")) << "'1,234'" << "1,234";
        QTest::newRow("regional decimals") << QVariant(QStringLiteral("12,5")) << "'12,5'" << "12,5";
        QTest::newRow("a lone tab") << QVariant(QStringLiteral("\t")) << "'\t'" << "\t";
        QTest::newRow("beyond an amount") << QVariant(1e15) << "1.0e+15" << "1000000000000000";
    }

    void a_damaged_amount_stays_when_its_row_is_written()
    {
        QFETCH(QVariant, plantado);
        QFETCH(QString, literal);
        QFETCH(QString, exibido);
        const QString valor = QStringLiteral("Va_Remet_Desti_Mercad_Insumos");
        QVERIFY(Banco::Executa("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, In_Ficha, "
                               "Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos) VALUES (?, '23', ?, ?)",
                               {estabelecimento, CNPJ("998887770001"), plantado}));
        abre("23");
        QCOMPARE(respostas->pedidos.size(), 1);   // named once at opening
        const QString mostradoAntes = mostrado(0, valor);
        QCOMPARE(mostradoAntes, exibido);
        // The footer never sums a text no amount reads; a value beyond an amount shows its digits.
        QCOMPARE(form->Texto_Rodape(coluna(valor)), plantado.typeId() == QMetaType::Double ? exibido : QString());
        const auto guardado = [&] {
            QSqlQuery q(Banco::db());
            return q.exec("SELECT quote(Va_Remet_Desti_Mercad_Insumos), Nu_CNPJ_CPF FROM "
                          "IPI_REMETENTE_DESTINATARIO_MERC_INS")
                           && q.next()
                       ? q.value(0).toString() + u'|' + q.value(1).toString()
                       : q.lastError().text();
        };
        QCOMPARE(guardado(), literal + u'|' + CNPJ("998887770001"));

        // The damaged cell entered and left untouched.
        const QPoint ponto = form->Grid1->visualRect(lista()->index(0, coluna(valor))).center();
        QTest::mouseClick(form->Grid1->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(form->Grid1->viewport(), Qt::LeftButton, {}, ponto);
        QTRY_VERIFY_WITH_TIMEOUT(form->Grid1->Editor(), Espera_Maxima_ms);
        QCOMPARE(editado(), mostradoAntes);
        tecla(Qt::Key_Return);
        QVERIFY(!form->Grid1->Editor());
        if (plantado.typeId() == QMetaType::Double) {
            vaiPara(1, "Nu_CNPJ_CPF");
            QCOMPARE(guardado(), literal + u'|' + CNPJ("998887770001"));
            QCOMPARE(mostrado(0, valor), mostradoAntes);
            QCOMPARE(respostas->pedidos.size(), 1);
            return;
        }
        // Another cell of the row typed, and the row left.
        vaiPara(0, "Nu_CNPJ_CPF");
        digita(CNPJ("112223330001"));
        tecla(Qt::Key_Return);
        vaiPara(1, "Nu_CNPJ_CPF");
        QCOMPARE(guardado(), literal + u'|' + CNPJ("112223330001"));
        QCOMPARE(mostrado(0, valor), mostradoAntes);
        QCOMPARE(respostas->pedidos.size(), 1);
    }

    // Eleven zeros on 23; "s" becomes "S"; Enter on the blank answer after
    // filled cells puts "N".
    void sim_nao_e_zeros()
    {
        abre("23");
        vaiPara(0, "Nu_CNPJ_CPF");
        digita("00000000000");
        tecla(Qt::Key_Tab);
        QVERIFY(respostas->pedidos.isEmpty());
        QCOMPARE(form->Grid1->currentIndex().column(), coluna("Va_Remet_Desti_Mercad_Insumos"));
        digita("12");
        tecla(Qt::Key_Tab);
        QCOMPARE(form->Grid1->currentIndex().column(), coluna("IN_SUBSTITUICAO_TRIBUTARIA"));
        digita("s");
        QCOMPARE(editado(), QString("S"));
        tecla(Qt::Key_Tab);
        QCOMPARE(mostrado(0, "IN_SUBSTITUICAO_TRIBUTARIA"), QString("Sim"));
        QCOMPARE(form->Grid1->currentIndex().column(), coluna("In_Relacao_Interdependencia"));
        tecla(Qt::Key_Return);
        QCOMPARE(mostrado(0, "In_Relacao_Interdependencia"), QString("Não"));
        form->Conclui_Digitacao();
        QCOMPARE(Conta("SELECT count(*) FROM IPI_REMETENTE_DESTINATARIO_MERC_INS WHERE Nu_CNPJ_CPF = '00000000000' "
                       "AND Va_Remet_Desti_Mercad_Insumos = 12 AND IN_SUBSTITUICAO_TRIBUTARIA = 'S' "
                       "AND In_Relacao_Interdependencia = 'N'"),
                 1);
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // At a row limit (here one a test sets in the dictionary) the new-row
    // line is not there to enter; deleting a row brings it back.
    void limite_de_linhas()
    {
        for (auto &linha : VarPublica::Dicionario_Fichas)
            if (linha[0].toString().trimmed() == u"23")
                linha[6] = 2;
        insere23({{"00000000000", 1}, {"00000000000", 2}});
        abre("23");
        QCOMPARE(lista()->Quantidade(), 2);
        QCOMPARE(lista()->rowCount(), 2);
        vaiPara(2, "Nu_CNPJ_CPF");
        QVERIFY(form->Grid1->currentIndex().row() < 2);
        vaiPara(0, "Nu_CNPJ_CPF");
        QTest::mouseClick(form->CmdExcluir, Qt::LeftButton);
        QCOMPARE(lista()->rowCount(), 2);
        QCOMPARE(lista()->Quantidade(), 1);
        Geral::Carrega_Dicionario_Fichas();
    }

    // Deleting the middle of five: the order numbers 1 to 4 and the cursor
    // on the row numbered as the previous one.
    void exclusao_renumera()
    {
        insere23({{"00000000000", 5}, {"00000000000", 4}, {"00000000000", 3}, {"00000000000", 2}, {"00000000000", 1}});
        abre("23");
        vaiPara(2, "Va_Remet_Desti_Mercad_Insumos");
        QTest::mouseClick(form->CmdExcluir, Qt::LeftButton);
        QCOMPARE(respostas->pedidos.size(), 1);
        QCOMPARE(respostas->pedidos.first().texto, Geral::Obtem_Mensagem("001460"));
        QCOMPARE(mostrados("N"), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(mostrados("Va_Remet_Desti_Mercad_Insumos"), (QStringList{"5,00", "4,00", "2,00", "1,00"}));
        QCOMPARE(form->Grid1->currentIndex().row(), 1);
        QCOMPARE(Conta("SELECT count(DISTINCT N) FROM IPI_REMETENTE_DESTINATARIO_MERC_INS WHERE N BETWEEN 1 AND 4"), 4);
        QCOMPARE(form->Texto_Rodape(5), QString("12,00"));

        // Answering No deletes nothing; the new-row line has nothing to delete.
        respostas->responde(MessageService::vbNo);
        QTest::mouseClick(form->CmdExcluir, Qt::LeftButton);
        QCOMPARE(lista()->Quantidade(), 4);
        vaiPara(4, "Va_Remet_Desti_Mercad_Insumos");
        QTest::mouseClick(form->CmdExcluir, Qt::LeftButton);
        QCOMPARE(lista()->Quantidade(), 4);
        QCOMPARE(respostas->pedidos.size(), 2);
    }

    // Excluir, a stored row above and a new row being typed (its amount's
    // cell open): by its Alt+X as by a click, the cell loses the focus and
    // the new row is written first, then the deletion of the selected row,
    // now a stored one, is asked (answered No: both rows stay).
    void excluir_writes_the_row_being_typed_then_asks_data()
    {
        QTest::addColumn<bool>("atalho");
        QTest::newRow("Alt+X") << true;
        QTest::newRow("a click on Excluir") << false;
    }

    void excluir_writes_the_row_being_typed_then_asks()
    {
        QFETCH(bool, atalho);
        insere23({{"00000000000", 5}});
        abre("23");
        vaiPara(1, "Nu_CNPJ_CPF");
        digita("11222333000181");
        tecla(Qt::Key_Return);
        digita("700");
        QCOMPARE(editado(), QStringLiteral("700"));
        respostas->responde(MessageService::vbNo);
        if (atalho)
            QTest::keyClick(alvo(), Qt::Key_X, Qt::AltModifier);
        else
            QTest::mouseClick(form->CmdExcluir, Qt::LeftButton);
        QCOMPARE(respostas->textos(), QStringList{Geral::Obtem_Mensagem("001460")});
        QCOMPARE(lista()->Quantidade(), 2);
        QCOMPARE(Conta("SELECT count(*) FROM IPI_REMETENTE_DESTINATARIO_MERC_INS WHERE Nu_CNPJ_CPF = '11222333000181' "
                       "AND Va_Remet_Desti_Mercad_Insumos = 700"),
                 1);
    }

    // A new row's CNPJ refused as Excluir is pressed, by its Alt+X as by a
    // click, the message box holding the activation: once it is answered the
    // focus is back in the cell, its value selected, Excluir has not run, and
    // what is typed next replaces the value. The click's release falls on the
    // message box, which comes up as the button is pressed.
    void a_cell_refused_by_excluir_takes_the_next_keys_data()
    {
        QTest::addColumn<bool>("atalho");
        QTest::newRow("Alt+X") << true;
        QTest::newRow("a click on Excluir") << false;
    }

    void a_cell_refused_by_excluir_takes_the_next_keys()
    {
        QFETCH(bool, atalho);
        insere23({{"00000000000", 5}});
        abre("23");
        vaiPara(1, "Nu_CNPJ_CPF");
        digita("12345678000100");
        QWidget *editor = form->Grid1->Editor();
        QVERIFY(editor);
        {
            CaixaRetemAtivacao caixa;
            if (atalho)
                QTest::keyClick(editor, Qt::Key_X, Qt::AltModifier);
            else
                QTest::mousePress(form->CmdExcluir, Qt::LeftButton);
            QCOMPARE(respostas->pedidos.size(), 1);
            QCOMPARE(respostas->pedidos.last().texto.left(15), Geral::Obtem_Mensagem("230020").left(15));
            QVERIFY(caixa.devolveAtivacao(form.get()));
        }
        QCOMPARE(form->Grid1->Editor(), editor);
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(lista()->Quantidade(), 1);
        noRitmo(QStringLiteral("55"));
        QCOMPARE(editado(), QStringLiteral("55"));
        QCOMPARE(respostas->pedidos.size(), 1);
    }

    // Sheet 65: the consortium's CNPJ and revenue above the list, and the
    // declarant's row kept even when it is not the first.
    void participantes_do_consorcio()
    {
        VarPublica::Seq_Participacao_Corrente = Declaracao_Teste::Insere_Consorcio(declaracao, "1");
        QVERIFY(Banco::Executa("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET Va_Receita_Consorcio = 2500000.75"));
        for (const auto &[cnpj, lider] : {std::pair{CNPJ("776665550001"), QVariant()},
                                          std::pair{QString("11222333000181"), QVariant("0")}})
            QVERIFY(Banco::Executa("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, Nu_CNPJ_Participante, "
                                   "Va_Receita_Participante, In_Lider_64) VALUES (?, ?, 10, ?)",
                                   {VarPublica::Seq_Participacao_Corrente, cnpj, lider}));
        abre("65");
        QVERIFY(form->ID_Picture->isVisible());
        QCOMPARE(form->lblNuOrdem->text(), QString("CNPJ do Consórcio: 33.444.555/0001-66"));
        QCOMPARE(form->lblValor->text(), QString("Receita do Consórcio: 2.500.000,75"));
        QVERIFY(!form->lblTipo->isVisible());
        QCOMPARE(mostrado(1, "Nu_CNPJ_Participante"), QString("11.222.333/0001-81"));
        vaiPara(1, "Va_Receita_Participante");
        QTest::mouseClick(form->CmdExcluir, Qt::LeftButton);
        QCOMPARE(respostas->pedidos.size(), 1);
        QCOMPARE(respostas->pedidos.first().texto.left(20), Geral::Obtem_Mensagem("650005").left(20));
        QCOMPARE(lista()->Quantidade(), 2);
    }

    // A stored value that no amount can hold (1e15, a damaged file) opens
    // with the sheet: the value's digits in its cell, in the footer and above
    // the list, one message naming it; typed over, the row is mended.
    void valor_fora_do_tipo_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("cabecalho");   // what the panel above the list shows
        QTest::newRow("65") << "65" << "Va_Receita_Participante" << "Receita do Consórcio: 1000000000000000";
        QTest::newRow("31") << "31" << "Va_Operacao" << "Total da Operação: 1000000000000000";
    }

    void valor_fora_do_tipo()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, campo);
        QFETCH(QString, cabecalho);
        if (ficha == u"65") {
            VarPublica::Seq_Participacao_Corrente = Declaracao_Teste::Insere_Consorcio(declaracao, "1");
            QVERIFY(Banco::Executa("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET Va_Receita_Consorcio = 1e15"));
            QVERIFY(Banco::Executa("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, Nu_CNPJ_Participante, "
                                   "Va_Receita_Participante, In_Lider_64) VALUES (?, '11222333000181', 1e15, '0')",
                                   {VarPublica::Seq_Participacao_Corrente}));
        } else {
            VarPublica::Seq_Exportacao_Corrente = Declaracao_Teste::Insere_Operacao(declaracao, "30", 1);
            QVERIFY(Banco::Executa("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Co_Tipo_Operacao = '2', Va_Total = 1e15"));
            QVERIFY(Banco::Executa("INSERT INTO TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, No_Empresa, "
                                   "Co_Pais, Co_Pais_N, Va_Operacao, In_Condicao_Pessoa) VALUES (?, '31', 'Zeta Corp', "
                                   "'249', 249, 1e15, '1')",
                                   {VarPublica::Seq_Exportacao_Corrente}));
        }
        abre(ficha);
        QCOMPARE(mostrado(0, campo), QString("1000000000000000"));
        QCOMPARE(form->lblValor->text(), cabecalho);
        QCOMPARE(form->Texto_Rodape(coluna(campo)), QString(ficha == u"65" ? "1000000000000000" : ""));
        QCOMPARE(respostas->pedidos.size(), 1);
        QCOMPARE(respostas->pedidos[0].texto, Geral::Obtem_Mensagem("001455"));
        QVERIFY2(respostas->pedidos[0].detalhe.endsWith(": 1000000000000000"), qPrintable(respostas->pedidos[0].detalhe));

        vaiPara(0, campo);
        digita("75");
        tecla(Qt::Key_Return);
        QCOMPARE(mostrado(0, campo), QString("75,00"));
        vaiPara(1, campo);   // leaving the row writes it
        const QString tabela = ficha == u"65" ? "PJ_PARTICIPANTES_CONSORCIO" : "TC_REMETENTES_DESTINATARIO_DIVISAS";
        QCOMPARE(Conta(QString("SELECT count(*) FROM %1 WHERE %2 = 75").arg(tabela, campo)), 1);
        QCOMPARE(form->Texto_Rodape(coluna(campo)), QString(ficha == u"65" ? "75,00" : ""));
        QCOMPARE(respostas->pedidos.size(), 1);
    }

    // Sheet 31: the operation's lines above the list (no product line for
    // an operation without one), and its count of counterparts on leaving.
    void contratantes_e_quantidade_na_operacao()
    {
        VarPublica::Seq_Exportacao_Corrente = Declaracao_Teste::Insere_Operacao(declaracao, "30", 7);
        QVERIFY(Banco::Executa("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Co_Tipo_Operacao = '2', Va_Total = 100"));
        abre("31");
        QVERIFY(form->ID_Picture->isVisible());
        QCOMPARE(form->lblNuOrdem->text(), QString("Número de Ordem: 7"));
        QVERIFY(!form->lblProduto->isVisible());
        QVERIFY(form->lblValor->text().contains("100,00"));
        QVERIFY(!form->Picture1->isVisible());
        vaiPara(0, "No_Empresa");
        digita("Alfa Ltd");
        tecla(Qt::Key_Tab);
        QVERIFY(lista()->Digita(0, coluna("Co_Pais"), "249"));
        form->close();
        QCOMPARE(Conta("SELECT Qt_Remetentes_Destinatarios FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Seq_Ent_Sai = ?",
                       {VarPublica::Seq_Exportacao_Corrente}),
                 1);
        QCOMPARE(Conta("SELECT Co_Pais_N FROM TC_REMETENTES_DESTINATARIO_DIVISAS"), 249);
    }

    // The pending-issue command with a cell of 23 being typed: the cell and
    // its row are written before the check runs, and the cell goes on being
    // typed after it. By keys, the menu bar takes the focus as Alt+D opens its
    // menu, which closes the cell's editor before the command runs.
    void verificacao_grava_a_celula_digitada_data()
    {
        QTest::addColumn<bool>("porTeclas");
        QTest::newRow("the command's action") << false;
        QTest::newRow("Alt+D, P") << true;
    }

    void verificacao_grava_a_celula_digitada()
    {
        QFETCH(bool, porTeclas);
        Geral::Reabre_Visao_Declaracao(0);
        janela->mdiArea->closeAllSubWindows();
        QTRY_VERIFY_WITH_TIMEOUT(!janela->Ficha_Carregada(), Espera_Maxima_ms);
        VarPublica::Ficha_Corrente = QStringLiteral("23");
        auto *f = new frmGenericoBound;
        janela->Mostra_Ficha(f);
        QCOMPARE(janela->Formulario_Ficha(), f);
        QTRY_VERIFY_WITH_TIMEOUT(f->isVisible(), Espera_Maxima_ms);
        f->activateWindow();
        f->Grid1->setFocus();
        f->Grid1->setCurrentIndex(f->Lista()->index(0, f->Lista()->Definicao().Coluna_Do_Campo("Va_Remet_Desti_Mercad_Insumos")));
        QTest::keyClicks(f->Grid1, QStringLiteral("7"));
        QVERIFY(f->Grid1->Editor());
        QTest::keyClicks(f->Grid1->Editor(), QStringLiteral("5"));

        const QModelIndex celula = f->Grid1->currentIndex();
        DialogosRoteirizados dialogos;
        int gravadas = -1;
        short emEdicao = -1;
        QModelIndex cursor;
        dialogos.responde([&](QDialog *) {
            gravadas = Conta("SELECT count(*) FROM IPI_REMETENTE_DESTINATARIO_MERC_INS WHERE "
                             "Va_Remet_Desti_Mercad_Insumos = 75 AND N = 1");
            cursor = f->Grid1->currentIndex();
            emEdicao = VarPublica::Grade_Em_Edicao;
            return int(QDialog::Rejected);
        });
        if (porTeclas) {
            QTest::keyClick(janela->windowHandle(), Qt::Key_D, Qt::AltModifier);
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu *>(QApplication::activePopupWidget()), Espera_Maxima_ms);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_P);
            QTRY_VERIFY_WITH_TIMEOUT(!dialogos.mostrados.isEmpty(), Espera_Maxima_ms);
        } else {
            janela->mnuVerif_Pend->trigger();
        }
        QCOMPARE(dialogos.mostrados.value(0), QString("frmEscala"));
        QCOMPARE(gravadas, 1);
        // The program's own commit does not move the cursor, as Enter would.
        QCOMPARE(cursor, celula);
        QCOMPARE(emEdicao, short(0));
        QVERIFY(VarPublica::Origem_Acao.isEmpty());
        // The check over, the cell goes on being typed.
        QLineEdit *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((editor = qobject_cast<QLineEdit *>(f->Grid1->Editor())), Espera_Maxima_ms);
        QCOMPARE(editor->text(), QString("75"));
        QCOMPARE(VarPublica::Grade_Em_Edicao, short(-1));
    }

    // From the tree: sheet 31 without an export shows the blocking window,
    // with one this form on the operation.
    void ficha_31_pela_arvore()
    {
        Geral::Reabre_Visao_Declaracao(0);
        Arvore_Teste::Abre_Pasta(*janela, QStringLiteral("Informações"));
        Arvore_Teste::Clica_Ficha(*janela, QStringLiteral("Informações"), QStringLiteral("Preços de Transferência"));
        Arvore_Teste::Clica_Ficha(*janela, QStringLiteral("Informações"), QStringLiteral("Contratantes das Exportações - F31"));
        QVERIFY(qobject_cast<frmJanela_Impeditiva *>(janela->Formulario_Ficha()));
        Arvore_Teste::Clica_Ficha(*janela, QStringLiteral("Informações"), QStringLiteral("Contratantes das Importações - F33"));

        const int operacao = Declaracao_Teste::Insere_Operacao(declaracao, "30", 3);
        QVERIFY(Banco::Executa("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Co_Tipo_Operacao = '1', Co_Produto_NCM = '84713012'"));
        Arvore_Teste::Clica_Ficha(*janela, QStringLiteral("Informações"), QStringLiteral("Contratantes das Exportações - F31"));
        auto *bound = qobject_cast<frmGenericoBound *>(janela->Formulario_Ficha());
        QVERIFY(bound);
        QCOMPARE(VarPublica::Seq_Exportacao_Corrente, operacao);
        QCOMPARE(bound->lblNuOrdem->text(), QString("Número de Ordem: 3"));
        QCOMPARE(bound->lblProduto->text(), QString("Código NCM: 8471.30.12"));
        QVERIFY(bound->lblProduto->isVisible());
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // A sheet opened by a click in the tree takes what is typed at once in
    // its grid's first cell, as the line sheets do (the focus stayed on the
    // form, which did nothing with the keys).
    void typing_at_once_in_a_sheet_opened_from_the_tree_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("exibido");
        QTest::newRow("31") << "31" << "No_Empresa" << "BETA BANK AG" << "BETA BANK AG";
        QTest::newRow("23") << "23" << "Nu_CNPJ_CPF" << "11222333000181" << "11.222.333/0001-81";
    }

    void typing_at_once_in_a_sheet_opened_from_the_tree()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, exibido);
        if (ficha == u"31")
            FAZ(operacao31());
        Geral::Reabre_Visao_Declaracao(0);
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        QVERIFY(Arvore_Teste::Clica_Codigo_Ficha(*janela, ficha));
        auto *bound = qobject_cast<frmGenericoBound *>(janela->Formulario_Ficha());
        QVERIFY(bound);
        const int primeira = bound->Lista()->Definicao().Coluna_Do_Campo(campo);
        FAZ(noRitmo(texto));
        auto *editor = qobject_cast<QLineEdit *>(bound->Grid1->Editor());
        QVERIFY2(editor, qPrintable(QString("focus on %1").arg(Foco_Teclado() ? Foco_Teclado()->objectName() : QStringLiteral("nothing"))));
        QCOMPARE(editor->text(), texto);
        QCOMPARE(bound->Grid1->currentIndex(), bound->Lista()->index(0, primeira));
        FAZ(teclaNoFoco(Qt::Key_Return));
        QTRY_COMPARE_WITH_TIMEOUT(bound->Lista()->index(0, primeira).data().toString(), exibido, Espera_Maxima_ms);
        QVERIFY(respostas->pedidos.isEmpty());
    }
};

QTEST_MAIN(tst_frmGenericoBound)
#include "tst_frmGenericoBound.moc"
