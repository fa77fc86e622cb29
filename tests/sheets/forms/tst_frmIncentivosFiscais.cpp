// Sheet 27: the rate check of its movers and of a click in the same quarter,
// its own movers, and the colours of its cells.
#include "Grade_Teste.h"
#include "sheets/forms/frmIncentivosFiscais.h"
#include "sheets/model/Config_Fichas.h"

#include <QLabel>
#include <QSqlQuery>
#include <QTableView>

using namespace Grade_Teste;

namespace {

const QStringList Avisos = {"270020", "270030", "270040", "270050", "270060"};

int Declaracao_Incentivos(const QString &uf)
{
    return Declaracao({QStringLiteral("In_FinorFinamFunres"), QStringLiteral("Co_UF_Logradouro=") + uf});
}

void Clica(Grade_Linhas *g, int linha, int coluna)
{
    QTableView *v = g->divisaoValores();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(linha, coluna)).center());
}

}

class tst_frmIncentivosFiscais : public QObject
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

    // Leaving a rate line by the keyboard: the FUNRES rate of line 6 by the
    // state, and the FINOR and FINAM limits; warnings keep the value.
    void rates_warn_by_line_and_state_data()
    {
        QTest::addColumn<QString>("uf");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("aliquota");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("ES, 8 on line 6") << "ES" << 6 << "8" << QStringList{};
        QTest::newRow("ES, 9,5 on line 6") << "ES" << 6 << "9,5" << QStringList{"270060"};
        QTest::newRow("SP, 5 on line 6") << "SP" << 6 << "5" << QStringList{"270050"};
        QTest::newRow("SP, 6 on line 3") << "SP" << 3 << "6" << QStringList{};
        QTest::newRow("SP, 7 on line 4") << "SP" << 4 << "7" << QStringList{"270040"};
    }

    void rates_warn_by_line_and_state()
    {
        QFETCH(QString, uf);
        QFETCH(int, linha);
        QFETCH(QString, aliquota);
        QFETCH(QStringList, mensagens);
        QVERIFY(Declaracao_Incentivos(uf) > 0);
        auto f = Abre<frmIncentivosFiscais>(QStringLiteral("27"));
        QVERIFY(f);
        QVERIFY(f->TDBGrid1->vaiPara(linha, 2));
        QCOMPARE(f->TDBGrid1->linha(), linha);
        Digita(f->TDBGrid1, aliquota);
        Tecla(f->TDBGrid1, Qt::Key_Tab);
        QCOMPARE(Codigos(respostas->pedidos, Avisos), mensagens);
        QCOMPARE(Valor::leRegional(Celula(linha, 2)), Valor::leRegional(aliquota));
    }

    // A rate above 100, or too long to be read as an amount, is refused as
    // the line is left: the cell holds "0,00" and the cursor stays.
    void a_rate_above_100_is_refused_on_leaving_data()
    {
        QTest::addColumn<QString>("aliquota");
        QTest::newRow("101") << "101";
        QTest::newRow("20 nines") << QString(20, u'9');
    }

    void a_rate_above_100_is_refused_on_leaving()
    {
        QFETCH(QString, aliquota);
        QVERIFY(Declaracao_Incentivos(QStringLiteral("SP")) > 0);
        auto f = Abre<frmIncentivosFiscais>(QStringLiteral("27"));
        QVERIFY(f);
        QVERIFY(f->TDBGrid1->vaiPara(4, 2));
        Digita(f->TDBGrid1, aliquota);
        Tecla(f->TDBGrid1, Qt::Key_Down);
        QCOMPARE(Codigos(respostas->pedidos, Avisos), QStringList{"270020"});
        QCOMPARE(f->TDBGrid1->linha(), 4);
        QCOMPARE(f->TDBGrid1->coluna(), 2);
        QCOMPARE(Celula(4, 2), QStringLiteral("0,00"));
        QVERIFY(!f->TDBGrid1->editorAtivo());
    }

    // A click in another cell of the same quarter warns of a rate beyond
    // its limit; one above 100 is left to the cell's own refusal.
    void a_click_in_the_quarter_warns_data()
    {
        QTest::addColumn<QString>("aliquota");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("7 on line 3") << "7" << QStringList{"270030"};
        QTest::newRow("150 on line 3") << "150" << QStringList{"270020"};
        QTest::newRow("20 nines on line 3") << QString(20, u'9') << QStringList{"270020"};
    }

    void a_click_in_the_quarter_warns()
    {
        QFETCH(QString, aliquota);
        QFETCH(QStringList, mensagens);
        QVERIFY(Declaracao_Incentivos(QStringLiteral("SP")) > 0);
        auto f = Abre<frmIncentivosFiscais>(QStringLiteral("27"));
        QVERIFY(f);
        QVERIFY(f->TDBGrid1->vaiPara(3, 2));
        Digita(f->TDBGrid1, aliquota);
        Clica(f->TDBGrid1, 4, 2);
        QCOMPARE(Codigos(respostas->pedidos, Avisos), mensagens);
    }

    // Tab goes from the period's base to its rates, and from its last rate
    // to the next quarter's base.
    void tab_runs_through_a_quarter()
    {
        QVERIFY(Declaracao_Incentivos(QStringLiteral("ES")) > 0);
        auto f = Abre<frmIncentivosFiscais>(QStringLiteral("27"));
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        QCOMPARE(g->coluna(), 3);
        QCOMPARE(g->linha(), 1);
        QList<QPair<int, int>> caminho;
        for (int i = 0; i < 4; ++i) {
            Tecla(g, Qt::Key_Tab);
            caminho << qMakePair(g->linha(), g->coluna());
        }
        QCOMPARE(caminho, (QList<QPair<int, int>>{{3, 2}, {4, 2}, {6, 2}, {1, 5}}));
        QCOMPARE(g->tituloDivisaoValores()->text(), QStringLiteral("2º Trimestre"));
        QCOMPARE(respostas->pedidos.size(), 0);
    }

    // A stored value no amount can hold (1e15, a damaged file) opens the
    // sheet with one message naming each such cell by its line and column.
    // A FINOR rate typed then is stored on leaving the sheet, or refused with
    // a message where its value would read that one; a stored value not typed
    // over stays as it was.
    void a_value_no_amount_holds_keeps_what_is_typed_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QList<int>>("trimestres");
        QTest::addColumn<double>("aliquota");
        QTest::addColumn<QStringList>("recusas");
        QTest::addColumn<bool>("mantido");
        QTest::newRow("bases of other quarters") << 1 << QList<int>{2, 3} << 5.0 << QStringList{} << true;
        QTest::newRow("the rate's own value") << 2 << QList<int>{1} << 5.0 << QStringList{} << false;
        QTest::newRow("the base of its quarter") << 1 << QList<int>{1} << 0.0 << QStringList{"001450"} << true;
    }

    void a_value_no_amount_holds_keeps_what_is_typed()
    {
        QFETCH(int, item);
        QFETCH(QList<int>, trimestres);
        QFETCH(double, aliquota);
        QFETCH(QStringList, recusas);
        QFETCH(bool, mantido);
        const QString tabela = QStringLiteral("PJ_APLICACOES_INCENTIVOS_FISCAIS");
        QVERIFY(Declaracao_Incentivos(QStringLiteral("SP")) > 0);
        for (int trimestre : trimestres)
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_%2 = 1e15 WHERE In_Trimestre = ? AND In_Coluna = 2")
                                       .arg(tabela)
                                       .arg(item, 2, 10, QLatin1Char('0')),
                                   {trimestre}));
        auto f = Abre<frmIncentivosFiscais>(QStringLiteral("27"));
        QVERIFY(f);
        QCOMPARE(respostas->pedidos.size(), 1);
        const QString aviso = respostas->pedidos[0].texto;
        const QString linha = VarPublica::Linhas_Ficha.at(item == 1 ? 1 : 3)[Config_Fichas::Col_Linha::Descricao].trimmed();
        for (int trimestre : trimestres)
            QVERIFY2(aviso.contains(QStringLiteral("linha %1 - %2 (%3º Trimestre, Valor Líquido do Incentivo): "
                                                   "1000000000000000")
                                        .arg(item, 2, 10, QLatin1Char('0'))
                                        .arg(linha)
                                        .arg(trimestre)),
                     qPrintable(aviso));
        QCOMPARE(Mostrado(f->TDBGrid1, item == 1 ? 1 : 3, 1 + 2 * trimestres.first()), QString("1000000000000000"));

        // The FINOR rate of the first quarter, by the keys.
        QVERIFY(f->TDBGrid1->vaiPara(3, 2));
        Digita(f->TDBGrid1, QStringLiteral("5"));
        Tecla(f->TDBGrid1, Qt::Key_Down);
        QCOMPARE(Codigos(respostas->pedidos.mid(1), {"001450"}), recusas);
        QCOMPARE(respostas->pedidos.size(), 1 + recusas.size());
        f->close();
        f.reset();

        QCOMPARE(Gravado(tabela, 2, 1, 1).toDouble(), aliquota);
        for (int trimestre : trimestres)
            QCOMPARE(Gravado(tabela, item, trimestre, 2).toDouble() == 1e15, mantido);
        QCOMPARE(Gravado(tabela, 1, 4, 2).toDouble(), 0.0);
    }

    // A row beyond the sheet's quarters is left where it stands: the sheet
    // loads whole and a rate typed there is stored.
    void a_row_beyond_the_quarters_leaves_the_sheet_editable()
    {
        const QString tabela = QStringLiteral("PJ_APLICACOES_INCENTIVOS_FISCAIS");
        QVERIFY(Declaracao_Incentivos(QStringLiteral("SP")) > 0);
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO %1 (In_Declaracao, In_Trimestre, In_Coluna) SELECT "
                                              "In_Declaracao, 5, 1 FROM %1 WHERE In_Trimestre = 2 AND In_Coluna = 1")
                                   .arg(tabela)));
        auto f = Abre<frmIncentivosFiscais>(QStringLiteral("27"));
        QVERIFY(f);
        QCOMPARE(respostas->pedidos.size(), 0);
        QVERIFY(f->TDBGrid1->vaiPara(3, 2));
        Digita(f->TDBGrid1, QStringLiteral("5"));
        Tecla(f->TDBGrid1, Qt::Key_Down);
        f->close();
        f.reset();
        QCOMPARE(Gravado(tabela, 2, 1, 1).toDouble(), 5.0);
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Trimestre = 5").arg(tabela)) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    // Blue: the values of lines 03 to 07 and the rates of the totals 05 and 07.
    void cell_colours()
    {
        for (int linha = 0; linha < 8; ++linha) {
            for (int coluna = 0; coluna < 6; ++coluna) {
                const bool azul = coluna % 2 != 0 ? linha >= 3 && linha <= 7 : linha == 5 || linha == 7;
                QCOMPARE(frmIncentivosFiscais::Cor_Celula(linha, coluna), std::optional<QColor>(azul ? Qt::blue : Qt::black));
            }
        }
        QVERIFY(Declaracao_Incentivos(QStringLiteral("ES")) > 0);
        auto f = Abre<frmIncentivosFiscais>(QStringLiteral("27"));
        QVERIFY(f);
        const QAbstractItemModel *m = f->TDBGrid1->divisaoValores()->model();
        QCOMPARE(m->data(m->index(4, 3), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QCOMPARE(m->data(m->index(4, 2), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    }
};

QTEST_MAIN(tst_frmIncentivosFiscais)
#include "tst_frmIncentivosFiscais.moc"
