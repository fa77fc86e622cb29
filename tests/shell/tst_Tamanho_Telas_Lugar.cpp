#include "Tamanho_Telas_Teste.h"

#include <QHelpEvent>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QToolTip>

using namespace Tamanho_Telas_Teste;

// Record lists with rows, long codes and typed values in a place narrower than their form.
class tst_Tamanho_Telas_Lugar : public Teste_Tamanho_Telas
{
    Q_OBJECT

private slots:
    void initTestCase() { iniciaPrograma(); }
    void init() { abreJanelaEdicao(); }
    void cleanup() { fechaJanela(); }

    // Sheet 30 with more operations than its grid shows, the last one chosen
    // by Ctrl+End: as the tree is dragged to two thirds of the screen the
    // grid keeps four rows with the chosen one among them, the form scrolls
    // to its Incluir, Alterar and Excluir, and a click on another row
    // chooses it.
    void narrow_place_keeps_the_current_row_in_view_data() { Cada_Tela(); }

    void narrow_place_keeps_the_current_row_in_view()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        for (int ordem = 2; ordem <= 15; ++ordem)
            QVERIFY(Declaracao_Teste::Insere_Operacao(declaracao, QStringLiteral("30"), ordem));
        QWidget *formulario = abreFicha(QStringLiteral("30"));
        QVERIFY(formulario);
        QTableView *grade = Grade_Da_Lista(formulario);
        QVERIFY(grade);
        QCOMPARE(grade->model()->rowCount(), 15);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(0, 0)).center());
        QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grade->currentIndex().row(), 14);
        Arrasta(janela->splArvore, Arvore_Larga(tela) - janela->picTreeView->width());
        QCOMPARE(janela->picTreeView->width(), Arvore_Larga(tela));
        QVERIFY(Assenta(janela.get()));
        Captura(janela.get(), tela, QStringLiteral("lista_30_linha_corrente_arvore_larga"));
        QStringList problemas = Problemas_Linhas_Grade(formulario);
        QScrollArea *lugar = Lugar(formulario);
        for (const char *nome : {"cmdIncluir", "cmdAlterar", "cmdExcluir"})
            if (auto *botao = formulario->findChild<QPushButton *>(QLatin1String(nome)); !Alcancavel(botao, janela.get()))
                problemas << QStringLiteral("fora de alcance: ") + Descreve(botao);
        const QModelIndex outra = grade->model()->index(grade->currentIndex().row() - 1, 0);
        lugar->ensureWidgetVisible(grade);
        QVERIFY(Assenta(janela.get()));
        const QRect r = grade->visualRect(outra);
        if (!grade->viewport()->rect().contains(r.center()) || !lugar->viewport()->rect().contains(
                                                                    grade->viewport()->mapTo(lugar->viewport(), r.center())))
            problemas << QStringLiteral("a linha acima da corrente não pode ser clicada: %1,%2 %3x%4")
                             .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        else {
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
            if (grade->currentIndex().row() != outra.row())
                problemas << QStringLiteral("o clique escolheu a linha %1").arg(grade->currentIndex().row());
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // Sheet 57 with the longest revenue code: neither the edit panel nor the
    // grid's code column grows with it; the column shows the whole name on
    // hover. With the tree at its first width, at both sizes, the name columns
    // give up width so that the amounts and the TOTAL show with no scrolling.
    void long_revenue_code_keeps_the_amounts_in_sight_data() { Cada_Tela(); }

    void long_revenue_code_keeps_the_amounts_in_sight()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("SELECT Co_Receita, No_Receita, In_Orgao_Publico FROM CB_RECEITA_IR_CSLL_RET_FONTE "
                                      "ORDER BY LENGTH(No_Receita) DESC LIMIT 1")));
        QVERIFY(q.next());
        const QString codigo = q.value(0).toString().trimmed(), texto = q.value(1).toString().trimmed();
        // A code of either kind of payer is taken as a private payer's.
        const int orgao = q.value(2).toInt() == 3 ? 2 : q.value(2).toInt();
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_IR_FONTE (In_Declaracao, Nu_CNPJ, No_Fonte_Pagadora, "
                                              "In_Orgao_Publico, Co_Receita_IRRF, Va_Rendimento_Bruto, Va_IRRF, "
                                              "Va_CSLLRF, Va_ContPrev, N) VALUES (?, '11222333000181', "
                                              "'Fonte Pagadora Ltda', ?, ?, 150000, 1500, 1000, 0, 1)"),
                               {declaracao, orgao, codigo}));
        QWidget *formulario = abreFicha(QStringLiteral("57"));
        QScrollArea *rolagem = Rolagem(formulario);
        QVERIFY(rolagem);
        QStringList problemas = Problemas_Lista_No_Lugar(formulario, rolagem);
        auto *grade = formulario->findChild<QTableView *>(QStringLiteral("TDBG_PJ_IR_FONTE"));
        auto *rodape = formulario->findChild<QTableView *>(QStringLiteral("TDBG_PJ_IR_FONTE_Rodape"));
        QVERIFY(grade && rodape);
        const QSqlRecord colunas = static_cast<QSqlQueryModel *>(grade->model())->record();
        const int receita = colunas.indexOf(QStringLiteral("Co_Receita_IRRF"));
        const int limite = 30 * QFontMetrics(grade->font()).averageCharWidth() + 8;
        if (grade->columnWidth(receita) > limite)
            problemas << QStringLiteral("a coluna do código tem %1 px").arg(grade->columnWidth(receita));
        // The edit panel shows the row: its closed box keeps its width and
        // says the whole name in its tooltip.
        auto *caixa = formulario->findChild<QComboBox *>(QStringLiteral("cmbCodReceita"));
        QVERIFY(caixa);
        QCOMPARE(caixa->currentText(), texto);
        QCOMPARE(caixa->toolTip(), texto);
        if (caixa->width() >= QFontMetrics(caixa->font()).horizontalAdvance(texto))
            problemas << QStringLiteral("a caixa do código tem %1 px").arg(caixa->width());
        const QRect r = grade->visualRect(grade->model()->index(0, receita));
        QHelpEvent dica(QEvent::ToolTip, r.center(), grade->viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(grade->viewport(), &dica);
        if (QToolTip::text() != texto)
            problemas << QStringLiteral("dica da célula: \"%1\"").arg(QToolTip::text());
        QToolTip::hideText();
        // The amounts of the row, and the TOTAL with the totals under them.
        const auto fora = [&](QTableView *vista, const char *coluna) {
            const QRect c = vista->visualRect(vista->model()->index(0, colunas.indexOf(QLatin1String(coluna))));
            return vista->viewport()->rect().contains(c)
                       ? QString()
                       : QStringLiteral("%1 fora da vista de %2: %3+%4 numa vista de %5")
                             .arg(QLatin1String(coluna), vista->objectName()).arg(c.x()).arg(c.width())
                             .arg(vista->viewport()->width());
        };
        const auto confereValores = [&] {
            for (const char *coluna : {"Va_Rendimento_Bruto", "Va_IRRF", "Va_CSLLRF", "Va_ContPrev"})
                for (QTableView *vista : {grade, rodape})
                    if (const QString p = fora(vista, coluna); !p.isEmpty())
                        problemas << p;
        };
        confereValores();
        if (rodape->model()->index(0, colunas.indexOf(QStringLiteral("Va_Rendimento_Bruto"))).data().toString() != u"TOTAL")
            problemas << QStringLiteral("o rodapé não diz TOTAL sob o rendimento bruto");
        Captura(janela.get(), tela, QStringLiteral("ficha_57_receita_longa"));
        // A narrower tree gives the grid's view more room: the code column
        // takes some of it back, the amounts stay in view.
        if (tela.width() >= 1280) {
            const int antes = grade->columnWidth(receita);
            Arrasta(janela->splArvore, 300 - janela->picTreeView->width());
            QCoreApplication::processEvents();
            if (grade->columnWidth(receita) <= antes)
                problemas << QStringLiteral("com a árvore estreita a coluna do código segue com %1 px").arg(antes);
            confereValores();
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // A record list with rows keeps the layout it has without them: the
    // buttons beside the edit panel where they stood (61A), each grid caption
    // whole (60's and 54's), the amounts and the footer's TOTAL under them in
    // view (45); with the tree at its first width.
    void record_lists_with_rows_keep_their_layout_data() { Cada_Tela(); }

    void record_lists_with_rows_keep_their_layout()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        abre(Perfis().first());
        const QStringList fichas = {"45", "54", "60", "61A"};
        QHash<QString, QPoint> semLinhas;
        for (const QString &ficha : fichas) {
            QWidget *formulario = abreFicha(ficha);
            QVERIFY2(formulario, qPrintable(ficha));
            semLinhas.insert(ficha, Lugar_Botoes(formulario));
        }
        const QString socio = QStringLiteral(
            "INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Co_Pais, In_PF_PJ, Nu_CPF_CNPJ, "
            "No_Nome_Empresarial, In_Qualificacao_Socio, Va_Percentual_Total, Va_Percentual_Votante, "
            "Nu_CPF_Representante, In_Qualificacao_Repre, Va_Trabalho, Va_Lucro, N) "
            "VALUES (?, ?, '105', '1', '11144477735', 'José da Silva', '05', 100, 100, '52998224725', '05', "
            "150000, 2500000, 1)");
        QVERIFY(Banco::Executa(socio, {declaracao, QStringLiteral("60")}));
        QVERIFY(Banco::Executa(socio, {declaracao, QStringLiteral("61A")}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (In_Declaracao, "
                                              "Nu_CNPJ_Estabelecimento, Va_Receita_Bruta, Co_CNAE, N) "
                                              "VALUES (?, '000181', 12345678.9, '0111301', 1)"),
                               {declaracao}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_PAGAMENTOS_SERVICOS (In_Declaracao, Co_Pais, No_Pais, "
                                              "Va_Servicos_Com_Transferencia, Va_Servicos_Sem_Transferencia_Brasil, "
                                              "Va_Servicos_Sem_Transferencia_Exterior, Va_Juros_Pagos_Fisica, "
                                              "Va_Juros_Pagos_Juridica, Va_Demais_Juros, Va_Dividendos_Fisica, "
                                              "Va_Dividendos_Juridica, N) VALUES (?, '249', 'ESTADOS UNIDOS', "
                                              "1234567.89, 2345678.9, 3456789.01, 4567890.12, 5678901.23, "
                                              "6789012.34, 7890123.45, 8901234.56, 1)"),
                               {declaracao}));
        QStringList problemas;
        for (const QString &ficha : fichas) {
            QWidget *formulario = abreFicha(ficha);
            QVERIFY2(formulario, qPrintable(ficha));
            Captura(janela.get(), tela, QStringLiteral("lista_com_linha_") + ficha);
            if (const QPoint agora = Lugar_Botoes(formulario); agora != semLinhas.value(ficha))
                problemas << ficha + QStringLiteral(": botões em %1,%2 com uma linha, em %3,%4 sem linhas")
                                         .arg(agora.x()).arg(agora.y())
                                         .arg(semLinhas.value(ficha).x()).arg(semLinhas.value(ficha).y());
            for (QTableView *grade : formulario->findChildren<QTableView *>()) {
                if (!grade->isVisible())
                    continue;
                for (const QString &t : Cabecalhos_Cortados(grade))
                    problemas << ficha + QStringLiteral(": ") + t;
                // The footer's TOTAL and every total in view, and so the
                // grid's amount columns over them.
                if (!grade->objectName().endsWith(u"_Rodape"))
                    continue;
                for (int c = 0; c < grade->model()->columnCount(); ++c) {
                    const QModelIndex i = grade->model()->index(0, c);
                    const QString texto = i.data(Qt::DisplayRole).toString();
                    const QRect r = grade->visualRect(i);
                    if (!grade->isColumnHidden(c) && !texto.isEmpty() && !grade->viewport()->rect().contains(r))
                        problemas << ficha + QStringLiteral(": \"%1\" de %2 fora da vista: %3+%4 numa vista de %5")
                                                 .arg(texto, grade->objectName()).arg(r.x()).arg(r.width())
                                                 .arg(grade->viewport()->width());
                }
            }
        }
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // A dependent list's grid takes the width its columns need, as far as its
    // place holds them: no caption cut, and a value typed leaves the first
    // columns in view; with the tree at its first width and at its narrowest.
    void dependent_list_grid_uses_its_place_data()
    {
        Telas_E_Arvore("arvoreEstreita", QStringLiteral("árvore estreita"));
    }

    void dependent_list_grid_uses_its_place()
    {
        QFETCH(QSize, tela);
        QFETCH(bool, arvoreEstreita);
        poeNaTela(tela);
        abre(Perfis().first());
        if (arvoreEstreita) {
            Arrasta(janela->splArvore, -janela->picTreeView->width());
            QCoreApplication::processEvents();
        }
        QVERIFY(abreFicha(QStringLiteral("23")));
        QWidget *formulario = janela->Formulario_Ficha();
        auto *grade = formulario->findChild<QTableView *>(QStringLiteral("Grid1"));
        QVERIFY(grade);
        int colunas = 0, valor = -1;
        for (int c = 0; c < grade->model()->columnCount(); ++c) {
            if (grade->isColumnHidden(c))
                continue;
            colunas += grade->columnWidth(c);
            if (grade->model()->headerData(c, Qt::Horizontal).toString() == u"Valor")
                valor = c;
        }
        QVERIFY(valor >= 0);
        const int lugar = Lugar(formulario)->viewport()->width();
        QVERIFY2(colunas + 100 < lugar, qPrintable(QStringLiteral("colunas de %1 px num lugar de %2 px")
                                                       .arg(colunas).arg(lugar)));
        QVERIFY2(grade->viewport()->width() >= colunas,
                 qPrintable(QStringLiteral("grade de %1 px para colunas de %2 px num lugar de %3 px")
                                .arg(grade->width()).arg(colunas).arg(lugar)));
        QCOMPARE(grade->horizontalScrollBar()->maximum(), 0);

        grade->setFocus();
        grade->setCurrentIndex(grade->model()->index(0, valor));
        QTest::keyClicks(grade, QStringLiteral("150000"));
        QCoreApplication::processEvents();
        Captura(janela.get(), tela, QStringLiteral("lista_23_valor_%1").arg(arvoreEstreita));
        QCOMPARE(grade->horizontalScrollBar()->value(), 0);
    }

    // A field whose left part is in sight, entered by a click on that part
    // or by Tab, comes whole into sight: sheet 60's CPF/CNPJ, with the tree
    // widened until the field is cut at the place's right edge.
    void a_field_partly_in_view_scrolls_whole_into_sight_data()
    {
        QTest::addColumn<bool>("clique");
        QTest::newRow("clique") << true;
        QTest::newRow("Tab") << false;
    }

    void a_field_partly_in_view_scrolls_whole_into_sight()
    {
        QFETCH(bool, clique);
        const QSize tela(1280, 800);
        poeNaTela(tela);
        abre(Perfis().first());
        QVERIFY(abreFicha(QStringLiteral("60")));
        QWidget *formulario = janela->Formulario_Ficha();
        QScrollArea *lugar = Lugar(formulario);
        QTest::mouseClick(formulario->findChild<QPushButton *>(QStringLiteral("cmdIncluir")), Qt::LeftButton);
        QCoreApplication::processEvents();
        auto *campo = formulario->findChild<QLineEdit *>(QStringLiteral("TDBMNu_CPF_CNPJ"));
        QVERIFY(campo && campo->isEnabled());
        QVERIFY(campo != QApplication::focusWidget());
        // A sight wider than the field, through which the field shows only in
        // part: the place narrowed below the form's least width (a form that
        // fits its place narrows and reflows with it), then the form scrolled
        // sideways until the field's left part lies beyond the sight's left.
        const auto cortado = [&] {
            const QRect r = Na_Vista(campo, lugar);
            const int largura = lugar->viewport()->width();
            return largura > campo->width() && r.right() > 0 && r.left() < largura
                   && (r.left() < 0 || r.right() >= largura);
        };
        for (int i = 0; i < 5 && lugar->viewport()->width() > campo->width() + 100; ++i) {
            Arrasta(janela->splArvore, lugar->viewport()->width() - (campo->width() + 100));
            QCoreApplication::processEvents();
        }
        QScrollBar *barra = lugar->horizontalScrollBar();
        barra->setValue(barra->value() + Na_Vista(campo, lugar).left() + campo->width() / 2);
        QCoreApplication::processEvents();
        QVERIFY2(cortado(), qPrintable(Descreve(campo)));
        if (clique) {
            QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(6, campo->height() / 2));
        } else {
            for (int i = 0; i < 20 && QApplication::focusWidget() != campo; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), campo);
        QTest::keyClicks(campo, QStringLiteral("1234567890"));
        QCoreApplication::processEvents();
        Captura(janela.get(), tela, QStringLiteral("foco_60_%1").arg(clique ? u"clique" : u"tab"));
        const QRect r = Na_Vista(campo, lugar);
        QVERIFY2(lugar->viewport()->rect().contains(r),
                 qPrintable(QStringLiteral("campo em %1,%2 %3x%4 numa vista de %5 px")
                                .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(lugar->viewport()->width())));
    }
};

QTEST_MAIN(tst_Tamanho_Telas_Lugar)

#include "tst_Tamanho_Telas_Lugar.moc"
