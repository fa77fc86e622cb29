// The lists with column totals on the one list form: the footer row through
// adding, changing and deleting, the fields that refuse bad input, and the
// country list of the sheets 42 to 45.
#include "Lista_Teste.h"
#include "sheets/lists/DEM_Rotinas.h"
#include "sheets/lists/PR_Rotinas.h"
#include "sheets/lists/RECB_Rotinas.h"
#include "sheets/lists/RO_Rotinas.h"
#include "sheets/lists/VC_Rotinas.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "sheets/lists/widgets/frmListaRegistros.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace Lista_Teste;

namespace {

// Twelve digits go in, a CNPJ without its two check digits. The value is typed into the CNPJ
// fields of sheets 55 and 57 and stored in rows of sheet 57.
const QString A = CNPJ(QStringLiteral("445556660001"));

// Picks an entry by its exact, case-sensitive text. False means that the widget is not a combo box
// or that the text is not offered.
bool Escolhe(QWidget *campo, const QString &texto)
{
    auto *lista = qobject_cast<QComboBox *>(campo);
    if (!lista)
        return false;
    const int i = lista->findText(texto);
    // For a text that is not found the index is -1, so a failed choice also clears what was
    // selected before.
    lista->setCurrentIndex(i);
    return i >= 0;
}

// The alignment a grid's delegate gives a cell.
struct Acesso_Delegado : QStyledItemDelegate
{
    // Runs the delegate's own initStyleOption on an empty option and reads the alignment it filled
    // in. That function is protected, so its address is taken through this derived struct. The
    // call is still virtual, so a grid delegate that overrides it is the one asked. The cast
    // requires the grid's delegate to be a QStyledItemDelegate.
    static Qt::Alignment Alinhamento(const QAbstractItemView *grade, const QModelIndex &indice)
    {
        QStyleOptionViewItem opcao;
        const auto *d = static_cast<const QStyledItemDelegate *>(grade->itemDelegateForIndex(indice));
        (d->*(&Acesso_Delegado::initStyleOption))(&opcao, indice);
        return opcao.displayAlignment;
    }
};

// Null for a widget that is not a line edit.
QLineEdit *Texto(QWidget *campo)
{
    return qobject_cast<QLineEdit *>(campo);
}

}

// Each test builds an Ambiente for a sheet, opens the form with a list description, and drives it
// through clicks and keys. Results are read from the footer texts, the focus, the messages shown
// and the VarPublica mode, which is back at GRID once a row is accepted.
class tst_frmListas_Totais : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    // Declared after ambiente, so the form is destroyed first here too, in the order cleanup uses.
    std::unique_ptr<frmListaRegistros> form;

    // Creates the environment before the form, then waits for the window to be active, because
    // QApplication::focusWidget, which several tests compare, depends on the active window.
    void abre(const QString &ficha, Descricao_Lista descricao)
    {
        ambiente = std::make_unique<Ambiente>(ficha);
        form = std::make_unique<frmListaRegistros>(std::move(descricao));
        form->resize(1000, 600);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get(), Espera_Maxima_ms));
    }

    // Replaces a field's content key by key, so its validation sees each character as with a user.
    // Taking the focus also makes the field edited before it lose the focus, which sets off any
    // check made on leaving.
    void digita(const QString &coluna, const QString &texto)
    {
        QLineEdit *campo = Texto(form->Campo(coluna));
        QVERIFY(campo);
        campo->setFocus();
        // With everything selected the first key overwrites the old value instead of adding to it.
        campo->selectAll();
        QTest::keyClicks(campo, texto);
    }

    // Gives the footer texts in the order of the names asked for, so several totals compare in one
    // QCOMPARE.
    QStringList rodape(const QStringList &colunas) const
    {
        QStringList t;
        for (const QString &c : colunas)
            t << form->Texto_Rodape(c);
        return t;
    }

private slots:
    void cleanup()
    {
        // The form goes before the environment it was opened in. QtTest calls cleanup after each
        // test function, failed ones included.
        form.reset();
        ambiente.reset();
    }

    // Blank while empty, the sums after each add, change and delete, "TOTAL"
    // under the order column throughout.
    void rodape_segue_a_lista()
    {
        abre(QStringLiteral("43"), PR_Rotinas::Descricao_Rendimentos());
        const QStringList colunas{QStringLiteral("Va_Juros"), QStringLiteral("Va_Dividendos")};
        QCOMPARE(form->Texto_Rodape(QStringLiteral("N")), QStringLiteral("TOTAL"));
        QCOMPARE(rodape(colunas), (QStringList{"", ""}));

        // Adds one row through the form. Modo_Lista_PR back at GRID shows that Ok accepted it; a
        // refused row would fail here, before its total is compared.
        auto inclui = [&](const QString &pais, const QString &juros) {
            QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
            QVERIFY(Escolhe(form->Campo(QStringLiteral("Co_Pais")), pais));
            digita(QStringLiteral("Va_Juros"), juros);
            QTest::mouseClick(form->cmdOk, Qt::LeftButton);
            QCOMPARE(VarPublica::Modo_Lista_PR, QStringLiteral("GRID"));
        };
        inclui(QStringLiteral("BRASIL"), QStringLiteral("1234,5"));
        // The typed 1234,5 is shown with two decimals and a thousands dot. Va_Dividendos was never
        // filled, yet with a row in the list its total is 0,00 and no longer blank.
        QCOMPARE(rodape(colunas), (QStringList{"1.234,50", "0,00"}));
        inclui(QStringLiteral("ARGENTINA"), QStringLiteral("0,5"));
        QCOMPARE(rodape(colunas), (QStringList{"1.235,00", "0,00"}));
        // Brazil is chosen like any other country, and the rows follow the names.
        QCOMPARE(Coluna(form->Lista(), QStringLiteral("No_Pais")), (QStringList{"ARGENTINA", "BRASIL"}));

        // Row 1 is BRASIL, since the list is ordered by country name and not by order of entry.
        form->grade->setCurrentIndex(form->grade->model()->index(1, 0));
        QTest::mouseClick(form->cmdAlterar, Qt::LeftButton);
        // Only the dividends are retyped. The interest total must stay at 1.235,00, which shows
        // that changing a row keeps its other amounts.
        digita(QStringLiteral("Va_Dividendos"), QStringLiteral("7"));
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        QCOMPARE(rodape(colunas), (QStringList{"1.235,00", "7,00"}));

        // A refused row leaves the footers as they were.
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        QVERIFY(Escolhe(form->Campo(QStringLiteral("Co_Pais")), QStringLiteral("ALEMANHA")));
        // Added to the 1.235,00 already in the column this would make 1.000.000.001.234,00, and Ok
        // answers with message 001455.
        digita(QStringLiteral("Va_Juros"), QStringLiteral("999999999999"));
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("001455")));
        QCOMPARE(QApplication::focusWidget(), form->Campo(QStringLiteral("Va_Juros")));
        QCOMPARE(rodape(colunas), (QStringList{"1.235,00", "7,00"}));
        // Leaves the refused row, so that the deletions below start from the grid.
        QTest::mouseClick(form->cmdCancelar, Qt::LeftButton);

        // Two rows, and row 0 both times: after the first deletion the remaining row has moved up
        // to it.
        for (int i = 0; i < 2; ++i) {
            // The Yes is supplied before the click, because the click returns only after its
            // handler, confirmation included, has run.
            ambiente->respostas.responde(MessageService::vbYes);
            form->grade->setCurrentIndex(form->grade->model()->index(0, 0));
            QTest::mouseClick(form->cmdExcluir, Qt::LeftButton);
        }
        QCOMPARE(form->Lista().Quantidade(), 0);
        QCOMPARE(rodape(colunas), (QStringList{"", ""}));
        QCOMPARE(form->Texto_Rodape(QStringLiteral("N")), QStringLiteral("TOTAL"));
    }

    // The footer sits under the grid's own columns and follows their widths.
    void rodape_acompanha_as_colunas()
    {
        abre(QStringLiteral("42"), RO_Rotinas::Descricao());
        // The footer is a table view of its own, found by the grid's object name with _Rodape
        // added.
        auto *rodape = form->findChild<QTableView *>(QStringLiteral("TDBGRO_Recebidos_Pagos_Rodape"));
        QVERIFY(rodape);
        // A field's position in the list's record serves as the column number in both the grid and
        // the footer.
        const int coluna = form->Lista().Modelo().record().indexOf(QStringLiteral("Va_Know_How"));
        form->grade->setColumnWidth(coluna, 321);
        QCOMPARE(rodape->columnWidth(coluna), 321);
        const int ficha = form->Lista().Modelo().record().indexOf(QStringLiteral("In_Ficha"));
        // A column hidden in the grid must be hidden in the footer as well, or the totals would
        // stand under the wrong columns.
        QVERIFY(form->grade->isColumnHidden(ficha));
        QVERIFY(rodape->isColumnHidden(ficha));
    }

    // A column whose edge the user dragged keeps its width when a row is
    // added (the list and its totals read again) and when the grid's view
    // resizes; the other columns fit around it.
    void largura_arrastada_fica()
    {
        abre(QStringLiteral("43"), PR_Rotinas::Descricao_Rendimentos());
        QHeaderView *cabecalho = form->grade->horizontalHeader();
        const int coluna = form->Lista().Modelo().record().indexOf(QStringLiteral("Va_Juros"));
        // Wider than the current width, so a column fitted again to its old size would fail the
        // comparisons below.
        const int arrastada = cabecalho->sectionSize(coluna) + 57;
        // What a drag of the column's edge does.
        cabecalho->resizeSection(coluna, arrastada);
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        QVERIFY(Escolhe(form->Campo(QStringLiteral("Co_Pais")), QStringLiteral("BRASIL")));
        digita(QStringLiteral("Va_Juros"), QStringLiteral("1234567,89"));
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        QCOMPARE(form->Lista().Quantidade(), 1);
        // Shows that the totals were read again before the width is compared.
        QCOMPARE(form->Texto_Rodape(QStringLiteral("Va_Juros")), QStringLiteral("1.234.567,89"));
        QCOMPARE(cabecalho->sectionSize(coluna), arrastada);
        const int vista = form->grade->viewport()->width();
        form->resize(form->width() - 200, form->height());
        // The new size may reach the grid's viewport later than the resize call. Without this wait
        // the width could be compared before the columns had been fitted again.
        QTRY_VERIFY_WITH_TIMEOUT(form->grade->viewport()->width() < vista, Espera_Maxima_ms);
        QCOMPARE(cabecalho->sectionSize(coluna), arrastada);
    }

    // The country list offers only its entries; an amount takes no letters
    // nor a minus, typed or pasted.
    void campos_recusam_o_que_nao_cabe()
    {
        abre(QStringLiteral("44"), RO_Rotinas::Descricao());
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        auto *pais = qobject_cast<QComboBox *>(form->Campo(QStringLiteral("Co_Pais")));
        QVERIFY(pais && !pais->isEditable());
        QVERIFY(pais->findText(QStringLiteral("BRASIL")) >= 0);
        QLineEdit *valor = Texto(form->Campo(QStringLiteral("Va_Know_How")));
        digita(QStringLiteral("Va_Know_How"), QStringLiteral("12"));
        // Two refused keys, a letter and a minus, after an accepted 12.
        QTest::keyClicks(valor, QStringLiteral("a-"));
        QCOMPARE(valor->text(), QStringLiteral("12"));
        valor->selectAll();
        // Stands for pasting: insert replaces the selection and validates the result as a whole.
        // As -5 is refused, the 12 stays although it was selected.
        valor->insert(QStringLiteral("-5"));
        QCOMPARE(valor->text(), QStringLiteral("12"));
    }

    // An NCM cut short is refused on leaving the field: the message, the
    // last accepted value back and the focus kept; an empty one waits for Ok.
    void ncm_incompleto_recusado_ao_sair()
    {
        abre(QStringLiteral("55"), VC_Rotinas::Descricao());
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        digita(QStringLiteral("Nu_CNPJ_CE"), A);
        QLineEdit *ncm = Texto(form->Campo(QStringLiteral("Co_NCM")));
        // Seven digits, one short of the eight in an NCM; Tab then leaves the field.
        digita(QStringLiteral("Co_NCM"), QStringLiteral("1234567"));
        QTest::keyClick(ncm, Qt::Key_Tab);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("550050")));
        QCOMPARE(QApplication::focusWidget(), ncm);
        // The row is new and no NCM has been accepted yet, so the value put back is the empty one.
        QCOMPARE(Formularios::Valor_Campo(ncm), QString());

        // Typing here moves the focus off the empty NCM. It is Ok that reports it, with a message
        // other than the one for a cut-short NCM, and takes the focus back there.
        digita(QStringLiteral("Va_Venda"), QStringLiteral("10"));
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("550040")));
        QCOMPARE(QApplication::focusWidget(), ncm);

        digita(QStringLiteral("Co_NCM"), QStringLiteral("12345678"));
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_VC, QStringLiteral("GRID"));
        // In this list TOTAL stands under Co_NCM, not under N as in sheet 43.
        QCOMPARE(form->Texto_Rodape(QStringLiteral("Co_NCM")), QStringLiteral("TOTAL"));
        QCOMPARE(form->Texto_Rodape(QStringLiteral("Va_Venda")), QStringLiteral("10,00"));
    }

    // The withheld amounts open and lock as the answer and the code change;
    // a new answer empties the code and offers its own codes.
    void retencoes_57_travam_pelo_orgao_e_codigo()
    {
        abre(QStringLiteral("57"), DEM_Rotinas::Descricao());
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        auto *orgao = qobject_cast<QComboBox *>(form->Campo(QStringLiteral("In_Orgao_Publico")));
        auto *receita = qobject_cast<QComboBox *>(form->Campo(QStringLiteral("Co_Receita_IRRF")));
        QCOMPARE(orgao->currentText(), QStringLiteral("Não"));
        // Names the withheld amounts that are enabled, in a fixed order, so one comparison checks
        // both the open field and the locked ones.
        auto abertos = [&] {
            QStringList a;
            for (const char *c : {"Va_IRRF", "Va_CSLLRF", "Va_ContPrev"})
                if (form->Campo(QLatin1String(c))->isEnabled())
                    a << QLatin1String(c);
            return a;
        };
        QCOMPARE(abertos(), QStringList());
        // The combo shows names, not codes, so the name is read from the table for each code.
        auto nome = [](const QString &codigo) {
            return Teste::Valor(QStringLiteral("SELECT No_Receita FROM CB_RECEITA_IR_CSLL_RET_FONTE WHERE Co_Receita = ?"),
                                {codigo})
                .toString();
        };
        // 2640 is not offered under Não; further down, after Sim, it can be chosen.
        QVERIFY(receita->findText(nome(QStringLiteral("2640"))) < 0);
        QVERIFY(Escolhe(receita, nome(QStringLiteral("1708"))));
        QCOMPARE(abertos(), QStringList{"Va_IRRF"});
        // Going from 1708 to 2631 must lock Va_IRRF again as well as open Va_ContPrev.
        QVERIFY(Escolhe(receita, nome(QStringLiteral("2631"))));
        QCOMPARE(abertos(), QStringList{"Va_ContPrev"});

        QVERIFY(Escolhe(orgao, QStringLiteral("Sim")));
        QCOMPARE(receita->currentIndex(), -1);
        QVERIFY(receita->findText(nome(QStringLiteral("1708"))) < 0);
        QVERIFY(receita->findText(nome(QStringLiteral("3426"))) >= 0);
        QVERIFY(Escolhe(receita, nome(QStringLiteral("2640"))));
        QCOMPARE(abertos(), QStringList{"Va_ContPrev"});
        QVERIFY(Escolhe(receita, nome(QStringLiteral("4085"))));
        QCOMPARE(abertos(), QStringList{"Va_CSLLRF"});
    }

    // The amounts of a list stand right-aligned over their right-aligned
    // totals, and every text of the footer ("TOTAL" under a narrow column, a
    // total wider than its cells) shows whole.
    void valores_alinhados_com_os_totais_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QVariantMap>("linha");
        QTest::newRow("57") << "57" << "PJ_IR_FONTE"
                            << QVariantMap{{"Nu_CNPJ", A}, {"No_Fonte_Pagadora", "F"}, {"In_Orgao_Publico", 2},
                                           {"Co_Receita_IRRF", "1708"}, {"Va_Rendimento_Bruto", 1},
                                           {"Va_IRRF", 999999999.99}, {"N", 1}};
        QTest::newRow("54") << "54" << "PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA"
                            << QVariantMap{{"Nu_CNPJ_Estabelecimento", "000181"}, {"Va_Receita_Bruta", 5},
                                           {"Co_CNAE", "1011201"}, {"N", 1}};
    }

    void valores_alinhados_com_os_totais()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, tabela);
        QFETCH(QVariantMap, linha);
        ambiente = std::make_unique<Ambiente>(ficha);
        // The rows go in between environment and form, so the list already holds them when it
        // opens. That is why abre is not used here.
        Insere(tabela, ambiente->declaracao, {linha, linha});
        // Any sheet but 57 gets the RECB description; a data row for a third sheet needs its own
        // case here.
        form = std::make_unique<frmListaRegistros>(ficha == u"57" ? DEM_Rotinas::Descricao() : RECB_Rotinas::Descricao());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get(), Espera_Maxima_ms));
        auto *rodape = form->findChild<QTableView *>(form->grade->objectName() + QStringLiteral("_Rodape"));
        QVERIFY(rodape);
        const QAbstractItemModel *m = form->grade->model();
        QCOMPARE(m->rowCount(), 2);
        // Qt's styles leave the focus frame margin plus one pixel on both sides of an item's text.
        // With a metric of 2 that makes 2 * (2 + 1) = 6 pixels.
        const int margem = 2 * (rodape->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, rodape) + 1);
        int totais = 0;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (form->grade->isColumnHidden(c))
                continue;
            const QModelIndex pe = rodape->model()->index(0, c);
            const QString texto = pe.data().toString();
            QVERIFY2(rodape->fontMetrics().horizontalAdvance(texto) + margem <= rodape->columnWidth(c),
                     qPrintable(QStringLiteral("\"%1\" cortado: coluna de %2").arg(texto).arg(rodape->columnWidth(c))));
            // Blank cells and the TOTAL label are checked for width above but are not amounts, so
            // their alignment is not compared.
            if (texto.isEmpty() || texto == u"TOTAL")
                continue;
            ++totais;
            // The footer's alignment comes from its model, the grid's from its delegate, which may
            // set it without the model knowing.
            QVERIFY(pe.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
            QVERIFY2(Acesso_Delegado::Alinhamento(form->grade, m->index(0, c)) & Qt::AlignRight,
                     qPrintable(m->headerData(c, Qt::Horizontal).toString()));
        }
        // Without this the test would pass if no column showed a total.
        QVERIFY(totais > 0);
    }

    // The 9,999th row can be added, then Incluir is off; a withheld total
    // beyond the limit stops the row on its field.
    void retencoes_57_limites()
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("57"));
        QList<QVariantMap> linhas;
        for (int i = 0; i < 9998; ++i)
            linhas << QVariantMap{{"Nu_CNPJ", CNPJ(QStringLiteral("%1").arg(100000000001LL + i * 10000LL))},
                                  {"No_Fonte_Pagadora", "FONTE"}, {"In_Orgao_Publico", 2}, {"Co_Receita_IRRF", "1708"},
                                  {"Va_Rendimento_Bruto", 10}, {"Va_IRRF", i == 0 ? 999999999999.99 : 0.0},
                                  {"N", i + 1}};
        Insere(QStringLiteral("PJ_IR_FONTE"), ambiente->declaracao, linhas);
        form = std::make_unique<frmListaRegistros>(DEM_Rotinas::Descricao());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get(), Espera_Maxima_ms));
        QCOMPARE(form->Texto_Rodape(QStringLiteral("Va_IRRF")), QStringLiteral("999.999.999.999,99"));
        // Here this column carries the label and not the sum of its amounts.
        QCOMPARE(form->Texto_Rodape(QStringLiteral("Va_Rendimento_Bruto")), QStringLiteral("TOTAL"));

        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        digita(QStringLiteral("Nu_CNPJ"), A);
        QVERIFY(Escolhe(form->Campo(QStringLiteral("Co_Receita_IRRF")),
                        Teste::Valor(QStringLiteral("SELECT No_Receita FROM CB_RECEITA_IR_CSLL_RET_FONTE "
                                                    "WHERE Co_Receita = '1708'"))
                            .toString()));
        digita(QStringLiteral("No_Fonte_Pagadora"), QStringLiteral("OUTRA FONTE"));
        digita(QStringLiteral("Va_Rendimento_Bruto"), QStringLiteral("10"));
        // One cent more would make the total 1.000.000.000.000,00.
        digita(QStringLiteral("Va_IRRF"), QStringLiteral("0,01"));
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("001455")));
        QCOMPARE(QApplication::focusWidget(), form->Campo(QStringLiteral("Va_IRRF")));
        // Zero would keep the total within the limit, but Ok refuses it too, with a different
        // message, so this row is cancelled.
        digita(QStringLiteral("Va_IRRF"), QStringLiteral("0"));
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("570110")));
        QTest::mouseClick(form->cmdCancelar, Qt::LeftButton);

        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        digita(QStringLiteral("Nu_CNPJ"), A);
        // Code 5952 is used with Va_CSLLRF, whose column is still far from the limit, so this row
        // can be the 9,999th.
        QVERIFY(Escolhe(form->Campo(QStringLiteral("Co_Receita_IRRF")),
                        Teste::Valor(QStringLiteral("SELECT No_Receita FROM CB_RECEITA_IR_CSLL_RET_FONTE "
                                                    "WHERE Co_Receita = '5952'"))
                            .toString()));
        digita(QStringLiteral("No_Fonte_Pagadora"), QStringLiteral("OUTRA FONTE"));
        digita(QStringLiteral("Va_Rendimento_Bruto"), QStringLiteral("10"));
        digita(QStringLiteral("Va_CSLLRF"), QStringLiteral("2,5"));
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_DEM, QStringLiteral("GRID"));
        QCOMPARE(form->Lista().Quantidade(), 9999);
        QVERIFY(!form->cmdIncluir->isEnabled());
        // The inserted rows carry no Va_CSLLRF, so the total is the new row's amount alone.
        QCOMPARE(form->Texto_Rodape(QStringLiteral("Va_CSLLRF")), QStringLiteral("2,50"));
    }
};

// Supplies main with the QApplication the widgets need. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(tst_frmListas_Totais)
#include "tst_frmListas_Totais.moc"
