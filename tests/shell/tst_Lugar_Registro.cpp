// A command that writes the row being typed and shows the list again in its
// order (Abrir cancelled, by Ctrl+A or the menu; the verification; Imprimir
// Declaração and Gravar cancelled) gives the grid back on the same record
// and column, wherever the order now puts it, and a key typed next goes into
// that record's row; a record list shown again after its rows changed comes
// back on the user's record. A sheet that belongs to a parent row (an
// establishment of 19) comes back for that parent row, the tree on the same
// node; so do 65 for 64's consortium and 31 for 30's export, each for the
// first parent row left where the command deleted its own.
#include "../sheets/forms/Bound_Teste.h"
#include "../sheets/forms/Grade_Teste.h"
#include "Declaracao_Teste.h"
#include "DialogosRoteirizados.h"
#include "Janela_Principal_Teste.h"
#include "Registro_Programa.h"
#include "shell/Geral_Janela.h"
#include "sheets/forms/frmGenericoBound.h"
#include "sheets/lists/widgets/frmListaRegistros.h"

#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace {

const QString Tabela = QStringLiteral("IPI_REMETENTE_DESTINATARIO_MERC_INS");
const QString Campo_Valor = QStringLiteral("Va_Remet_Desti_Mercad_Insumos");

// How the user runs the command, and the dialog it shows, cancelled.
struct Comando
{
    std::function<void(MDIKova &)> executa;
    QString dialogo;
};

Comando atalho(Qt::Key tecla, const QString &dialogo)
{
    return {[tecla](MDIKova &j) { Tecla_Pela_Janela(&j, tecla, Qt::ControlModifier); }, dialogo};
}

const QList<std::pair<const char *, Comando>> &Comandos()
{
    static const QList<std::pair<const char *, Comando>> comandos = {
        {"Abrir, Ctrl+A", atalho(Qt::Key_A, "frmAbrir_Decla")},
        {"Abrir, the menu", {[](MDIKova &j) { j.mnuAbrir_Decla->trigger(); }, "frmAbrir_Decla"}},
        {"Imprimir Declaração, Ctrl+D", atalho(Qt::Key_D, "frmImprimir_Decla")},
        {"Gravar, Ctrl+G", atalho(Qt::Key_G, "frmGerar_Decla")},
        {"the verification, Ctrl+P", atalho(Qt::Key_P, "frmEscala")},
    };
    return comandos;
}

}

Q_DECLARE_METATYPE(Comando)

class tst_Lugar_Registro : public Teste_Janela_Principal
{
    Q_OBJECT

    int declaracao = 0;
    int primeiro = 0, segundo = 0;   // the establishments 0001-81 and 0002-62

    frmGenericoBound *grade() const { return qobject_cast<frmGenericoBound *>(janela->Formulario_Ficha()); }
    int coluna(const QString &campo) const { return grade()->Lista()->Definicao().Coluna_Do_Campo(campo); }

    // Rows of 23 of an establishment, each of its value.
    void insere23(int estabelecimento, const QList<double> &valores)
    {
        for (qsizetype i = 0; i < valores.size(); ++i)
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO %1 (In_Seq_Estabelecimento, In_Ficha, Nu_CNPJ_CPF, %2) "
                                                  "VALUES (?, '23', ?, ?)")
                                       .arg(Tabela, Campo_Valor),
                                   {estabelecimento,
                                    Bound_Teste::CNPJ(QStringLiteral("9988877%1").arg(estabelecimento * 100 + i, 5, 10,
                                                                                      QLatin1Char('0'))),
                                    valores[i]}));
    }

    // A sorted grid and the fields of its table: the parent row's key, the
    // CNPJ typed first, the value it is sorted by.
    struct Ordenada
    {
        QString tabela, pai, cnpj, valor;
        int chavePai = 0;
    } ordenada;

    // The stored values of a parent row's rows, by value.
    QStringList guardados(const Ordenada &o) const
    {
        QSqlQuery q(Banco::db());
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1 DESC").arg(o.valor, o.tabela, o.pai));
        q.addBindValue(o.chavePai);
        QStringList v;
        if (q.exec())
            while (q.next())
                v << QString::number(q.value(0).toDouble(), 'f', 2);
        return v;
    }
    QStringList guardados(int estabelecimento) const
    {
        return guardados({Tabela, QStringLiteral("In_Seq_Estabelecimento"), QString(), Campo_Valor, estabelecimento});
    }

    // 23 (under the second establishment) or 65 (under a consortium the
    // declarant leads) with 20 rows of 100,00, open, the focus in its grid.
    void abreOrdenada(const QString &ficha)
    {
        if (ficha == u"23") {
            FAZ(criaDeclaracao());
            ordenada = {Tabela, QStringLiteral("In_Seq_Estabelecimento"), QStringLiteral("Nu_CNPJ_CPF"), Campo_Valor,
                        segundo};
            FAZ(insere23(segundo, QList<double>(20, 100)));
            FAZ(abreDeclaracao());
            FAZ(abre23());
            return;
        }
        declaracao = Grade_Teste::Declaracao({"In_Participacoes_Consorcios"});
        QVERIFY(declaracao > 0);
        ordenada = {QStringLiteral("PJ_PARTICIPANTES_CONSORCIO"), QStringLiteral("In_Seq_Pai"),
                    QStringLiteral("Nu_CNPJ_Participante"), QStringLiteral("Va_Receita_Participante"),
                    Declaracao_Teste::Insere_Consorcio(declaracao, "1")};
        for (int i = 0; i < 20; ++i)
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, "
                                                  "Nu_CNPJ_Participante, Va_Receita_Participante) VALUES (?, ?, 100)"),
                                   {ordenada.chavePai,
                                    Bound_Teste::CNPJ(QStringLiteral("7766655%1").arg(i + 1, 5, 10, QLatin1Char('0')))}));
        Geral::Reabre_Visao_Declaracao(0);
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        QVERIFY(Arvore_Teste::Clica_Codigo_Ficha(*janela, ficha));
        QVERIFY(grade());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(grade()->Grid1),
                                  Espera_Maxima_ms);
    }

    // A declaration with two IPI establishments.
    void criaDeclaracao()
    {
        declaracao = Grade_Teste::Declaracao({"In_IPI"});
        QVERIFY(declaracao > 0);
        primeiro = Grade_Teste::Estabelecimento(QStringLiteral("000181"));
        segundo = Grade_Teste::Estabelecimento(QStringLiteral("000262"));
        QVERIFY(primeiro > 0 && segundo > 0);
    }

    // The view open on 19, the second establishment chosen in its list.
    void abreDeclaracao()
    {
        Geral::Reabre_Visao_Declaracao(0);
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        Arvore_Teste::Abre_Pasta(*janela, "IPI");
        auto *lista19 = qobject_cast<frmListaRegistros *>(janela->Formulario_Ficha());
        QVERIFY(lista19);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(lista19->grade),
                                  Espera_Maxima_ms);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
        QCOMPARE(User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento, segundo);
    }

    // Sheet 23 opened by its node in the IPI tree, the focus in its grid.
    void abre23()
    {
        QTreeWidget *ipi = janela->trvForms[Arvore_Teste::Indice_Pasta("IPI")];
        QTreeWidgetItem *no = nullptr;
        for (QTreeWidgetItemIterator it(ipi); *it && !no; ++it)
            if ((*it)->text(0).endsWith(u" - F23"))
                no = *it;
        QVERIFY(no);
        for (QTreeWidgetItem *pai = no->parent(); pai; pai = pai->parent())
            pai->setExpanded(true);
        ipi->scrollToItem(no);
        const QRect r = ipi->visualItemRect(no);
        Clique_Pela_Janela(ipi->viewport(), QPoint(std::min(r.left() + 30, ipi->viewport()->width() - 2), r.center().y()));
        QCOMPARE(VarPublica::Ficha_Corrente, QString("23"));
        QVERIFY(grade());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(grade()->Grid1),
                                  Espera_Maxima_ms);
    }

    // The command run, its dialog cancelled, and the view back.
    void executa(const Comando &comando)
    {
        DialogosRoteirizados dialogos;
        comando.executa(*janela);
        QVERIFY(dialogos.mostrados.contains(comando.dialogo));
        QVERIFY(Espera_Temporizadores(100));
        QVERIFY(grade());
        QTRY_VERIFY_WITH_TIMEOUT(grade()->Grid1->isAncestorOf(QApplication::focusWidget())
                                     || QApplication::focusWidget() == grade()->Grid1,
                                 Espera_Maxima_ms);
    }

    // The texts of the tree's current node and of the nodes over it.
    QStringList noCorrente() const
    {
        QTreeWidget *ipi = janela->trvForms[Arvore_Teste::Indice_Pasta("IPI")];
        QStringList textos;
        for (const QTreeWidgetItem *no = ipi->currentItem(); no; no = no->parent())
            textos << no->text(0);
        return textos;
    }

    // The rows of a table: each sheet with each command.
    static void porFichaEComando(const QStringList &fichas,
                                 const std::function<void(const QString &, const char *, const Comando &)> &linha)
    {
        for (const QString &ficha : fichas)
            for (const auto &[nome, comando] : Comandos())
                linha(ficha, nome, comando);
    }

    static void data()
    {
        QTest::addColumn<Comando>("comando");
        for (const auto &[nome, comando] : Comandos())
            QTest::newRow(nome) << comando;
    }

private slots:
    void initTestCase() { Registro_Programa::Registra(); }

    void init() { abreJanelaAtiva(); }
    void cleanup() { fechaJanela(); }

    // 19's second establishment chosen, 23 opened for it: after the command
    // 23 shows that establishment's rows, under its node, and a figure typed
    // goes into its row; the first establishment's row keeps its value.
    void a_sheet_comes_back_for_its_parent_row_data() { data(); }

    void a_sheet_comes_back_for_its_parent_row()
    {
        QFETCH(Comando, comando);
        FAZ(criaDeclaracao());
        FAZ(insere23(primeiro, {100}));
        FAZ(insere23(segundo, {300, 200}));
        FAZ(abreDeclaracao());
        FAZ(abre23());
        QCOMPARE(grade()->Lista()->Quantidade(), 2);
        const QStringList no = noCorrente();
        QVERIFY2(no.contains("112223330002-62"), qPrintable(no.join(u'|')));
        Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Tab);
        const QModelIndex celula = grade()->Grid1->currentIndex();
        QCOMPARE(celula.column(), coluna(Campo_Valor));

        FAZ(executa(comando));
        QCOMPARE(VarPublica::Ficha_Corrente, QString("23"));
        QCOMPARE(User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento, segundo);
        QCOMPARE(noCorrente(), no);
        QCOMPARE(grade()->Lista()->Quantidade(), 2);
        QCOMPARE(grade()->Grid1->currentIndex().row(), celula.row());
        QCOMPARE(grade()->Grid1->currentIndex().column(), celula.column());
        Digita_Pela_Janela(janela.get(), "7");
        Tecla_Pela_Janela(janela.get(), Qt::Key_Return);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Up);   // the row written as the cursor leaves it
        QTRY_COMPARE_WITH_TIMEOUT(guardados(segundo), (QStringList{"300.00", "7.00"}), Espera_Maxima_ms);
        QCOMPARE(guardados(primeiro), QStringList{"100.00"});
    }

    // The parent chosen in its list (64's second consortium, 30's second
    // export), its sheet (65, 31) opened under it: after the command the
    // sheet shows that parent's rows. Where the command's work deleted that
    // parent, the sheet comes back for the first one left.
    void a_dependent_sheet_comes_back_for_its_parent_row_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<bool>("excluida");
        QTest::addColumn<Comando>("comando");
        porFichaEComando({"65", "31"}, [](const QString &ficha, const char *nome, const Comando &comando) {
            QTest::addRow("%s, %s", qPrintable(ficha), nome) << ficha << false << comando;
            if (comando.dialogo == u"frmImprimir_Decla")
                QTest::addRow("%s, its parent deleted, %s", qPrintable(ficha), nome) << ficha << true << comando;
        });
    }

    void a_dependent_sheet_comes_back_for_its_parent_row()
    {
        QFETCH(QString, ficha);
        QFETCH(bool, excluida);
        QFETCH(Comando, comando);
        const bool consorcio = ficha == u"65";
        declaracao = Grade_Teste::Declaracao(consorcio ? QStringList{"In_Participacoes_Consorcios"}
                                                       : QStringList{"In_Oper_Exterior", "In_Oper_Exterior_Pessoa"});
        QVERIFY(declaracao > 0);
        QList<int> pais;
        for (int ordem = 1; ordem <= 2; ++ordem)
            pais << (consorcio ? Declaracao_Teste::Insere_Consorcio(declaracao, "1")
                               : Declaracao_Teste::Insere_Operacao(declaracao, "30", ordem));
        // The first parent one row, the second two.
        for (int i = 0; i < 3; ++i) {
            const int pai = pais[i == 0 ? 0 : 1];
            QVERIFY(consorcio ? Banco::Executa("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, Nu_CNPJ_Participante, "
                                               "Va_Receita_Participante) VALUES (?, ?, 100)",
                                               {pai, Bound_Teste::CNPJ(QStringLiteral("77666555%1").arg(i + 1, 4, 10, QLatin1Char('0')))})
                              : Banco::Executa("INSERT INTO TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, "
                                               "No_Empresa, Co_Pais, Co_Pais_N, Va_Operacao, In_Condicao_Pessoa) "
                                               "VALUES (?, '31', ?, '249', 249, 100, '1')",
                                               {pai, QStringLiteral("Empresa %1").arg(i)}));
        }
        int &corrente = consorcio ? VarPublica::Seq_Participacao_Corrente : VarPublica::Seq_Exportacao_Corrente;
        Geral::Reabre_Visao_Declaracao(0);
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        QVERIFY(Arvore_Teste::Clica_Codigo_Ficha(*janela, consorcio ? "64" : "30"));
        auto *lista = qobject_cast<frmListaRegistros *>(janela->Formulario_Ficha());
        QVERIFY(lista);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(lista->grade), Espera_Maxima_ms);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
        QCOMPARE(corrente, pais[1]);
        QVERIFY(Arvore_Teste::Clica_Codigo_Ficha(*janela, ficha));
        QVERIFY(grade());
        QCOMPARE(grade()->Lista()->Quantidade(), 2);

        DialogosRoteirizados dialogos;
        dialogos.responde([&](QDialog *) {
            if (excluida)
                ESPERA_REGISTRADA(consorcio ? Declaracao_Teste::Exclui("PJ_PARTICIPACOES_CONSORCIOS", "In_Seq_Participacoes", pais[1])
                                            : Declaracao_Teste::Exclui("TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Seq_Ent_Sai", pais[1]));
            return int(QDialog::Rejected);
        });
        comando.executa(*janela);
        QVERIFY(dialogos.mostrados.contains(comando.dialogo));
        QVERIFY(Espera_Temporizadores(100));
        QCOMPARE(VarPublica::Ficha_Corrente, ficha);
        QCOMPARE(corrente, pais[excluida ? 0 : 1]);
        QVERIFY(grade());
        QCOMPARE(grade()->Lista()->Quantidade(), excluida ? 1 : 2);
    }

    // 23 (by value) and 65 (by revenue) with 20 rows of 100,00: a new row
    // (or the sixth) typed 500 (or 700), still being typed as the command
    // runs. Written, it sorts first: the cursor comes back on it, in its
    // value column, and the figure typed next goes into it; every other row
    // keeps 100,00.
    void a_row_being_typed_comes_back_by_its_record_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<Comando>("comando");
        QTest::addColumn<bool>("nova");
        porFichaEComando({"23", "65"}, [](const QString &ficha, const char *nome, const Comando &comando) {
            QTest::addRow("%s, a new row, %s", qPrintable(ficha), nome) << ficha << comando << true;
            QTest::addRow("%s, a row changed, %s", qPrintable(ficha), nome) << ficha << comando << false;
        });
    }

    void a_row_being_typed_comes_back_by_its_record()
    {
        QFETCH(QString, ficha);
        QFETCH(Comando, comando);
        QFETCH(bool, nova);
        FAZ(abreOrdenada(ficha));
        QTableView *g = grade()->Grid1;
        const int linha = nova ? 20 : 5;
        g->setCurrentIndex(g->model()->index(linha, coluna(nova ? ordenada.cnpj : ordenada.valor)));
        if (nova) {
            Digita_Pela_Janela(janela.get(), Bound_Teste::CNPJ("112223330009"));
            Tecla_Pela_Janela(janela.get(), Qt::Key_Return);
        }
        QCOMPARE(g->currentIndex(), g->model()->index(linha, coluna(ordenada.valor)));
        Digita_Pela_Janela(janela.get(), nova ? "500" : "700");

        FAZ(executa(comando));
        g = grade()->Grid1;
        QCOMPARE(g->currentIndex().row(), 0);
        QCOMPARE(g->currentIndex().column(), coluna(ordenada.valor));
        QCOMPARE(g->model()->index(0, coluna(ordenada.valor)).data(Qt::EditRole).toString().toDouble(),
                 nova ? 500.0 : 700.0);
        Digita_Pela_Janela(janela.get(), "3");
        Tecla_Pela_Janela(janela.get(), Qt::Key_Return);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Down);   // the row written as the cursor leaves it
        QTRY_COMPARE_WITH_TIMEOUT(guardados(ordenada).size(), nova ? 21 : 20, Espera_Maxima_ms);
        QStringList valores = guardados(ordenada);
        QCOMPARE(valores.removeAll(QStringLiteral("100.00")), nova ? 20 : 19);
        // The figure typed went on with the one the command stored.
        QCOMPARE(valores, QStringList{nova ? "5003.00" : "7003.00"});
    }

    // 30's list shown again after a command whose work changed its rows (as
    // a restore of another copy does): the cursor on the user's record,
    // wherever it now is; on the list's first row where that record is gone.
    void a_list_comes_back_on_its_record_data()
    {
        QTest::addColumn<int>("excluida");   // the operation taken away meanwhile, of three
        QTest::addColumn<int>("linha");      // the row the cursor is on after
        QTest::newRow("a row before it gone") << 0 << 1;
        QTest::newRow("its record gone") << 2 << 0;
    }

    void a_list_comes_back_on_its_record()
    {
        QFETCH(int, excluida);
        QFETCH(int, linha);
        declaracao = Grade_Teste::Declaracao({"In_Oper_Exterior", "In_Oper_Exterior_Pessoa"});
        QVERIFY(declaracao > 0);
        QList<int> operacoes;
        for (int ordem = 1; ordem <= 3; ++ordem)
            operacoes << Declaracao_Teste::Insere_Operacao(declaracao, "30", ordem);
        Geral::Reabre_Visao_Declaracao(0);
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        QVERIFY(Arvore_Teste::Clica_Codigo_Ficha(*janela, "30"));
        auto *lista = qobject_cast<frmListaRegistros *>(janela->Formulario_Ficha());
        QVERIFY(lista);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(lista->grade), Espera_Maxima_ms);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
        Tecla_Pela_Janela(janela.get(), Qt::Key_Down);
        QCOMPARE(lista->Lista().Seq_Da_Linha(lista->grade->currentIndex().row()), operacoes[2]);

        DialogosRoteirizados dialogos;
        dialogos.responde([&](QDialog *) {
            ESPERA_REGISTRADA(Declaracao_Teste::Exclui("TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Seq_Ent_Sai",
                                                       operacoes[excluida]));
            return int(QDialog::Rejected);
        });
        Tecla_Pela_Janela(janela.get(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(dialogos.mostrados, QStringList{"frmImprimir_Decla"});
        QVERIFY(Espera_Temporizadores(100));
        auto *aberta = qobject_cast<frmListaRegistros *>(janela->Formulario_Ficha());
        QVERIFY(aberta);
        QCOMPARE(aberta->Lista().Quantidade(), 2);
        QCOMPARE(aberta->grade->currentIndex().row(), linha);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(aberta->grade));
    }
};

QTEST_MAIN(tst_Lugar_Registro)
#include "tst_Lugar_Registro.moc"
