/*
 * Checks the texts by which a declaration is identified to the user: quarter lists, column
 * captions, the identification block, dialog labels, list cells and tooltips. Most tests pass
 * plain values or a record built in memory to Formularios and compare the wording exactly, spaces
 * included. The two years are globals set once in initTestCase, and the caption test writes the
 * current declaration and sheet before each call. Dialog and list tests use small widgets built on
 * the spot.
 */
#include "TestSupport.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"

#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QSqlField>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Builds a record with the four fields the dialog is filled from, so no table or query is needed.
QSqlRecord linhaDeclaracao(const QString &cnpj, const QString &nome, const QString &situacao,
                           const QString &retificadora)
{
    QSqlRecord r;
    const std::pair<const char *, QString> campos[] = {{"Nu_CNPJ", cnpj},
                                                       {"No_Nome_Empresarial", nome},
                                                       {"In_Situacao_Declaracao", situacao},
                                                       {"In_Retificadora", retificadora}};
    for (const auto &[campo, valor] : campos) {
        QSqlField f(QLatin1String(campo), QMetaType(QMetaType::QString));
        f.setValue(valor);
        // The record stores a copy of the field, so the value has to be set before this line.
        r.append(f);
    }
    return r;
}

}

class tst_Identificacao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The two years must differ: situation "0" shows the calendar year and "1" the exercise
        // year, and equal values would hide a wrong choice.
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
    }

    // Each position of the mask stands for one quarter, and "1" puts it in the list. "1101" picks
    // quarters 1, 2 and 4: a comma and two spaces separate the names, and " e " comes before the
    // last. With none chosen the title stands alone, with no spaces after it.
    void arbitrated_quarters_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("texto");
        const QString t = QStringLiteral("Trimestres de Arbitramento:");
        QTest::newRow("one quarter") << "0100" << t + QStringLiteral("  2º Trimestre");
        QTest::newRow("two quarters") << "1001" << t + QStringLiteral("  1º Trimestre e 4º Trimestre");
        QTest::newRow("three quarters") << "1101"
                                        << t + QStringLiteral("  1º Trimestre,  2º Trimestre e 4º Trimestre");
        QTest::newRow("every quarter")
            << "1111" << t + QStringLiteral("  1º Trimestre,  2º Trimestre,  3º Trimestre e 4º Trimestre");
        QTest::newRow("none") << "0000" << t;
        QTest::newRow("blank mask") << "    " << t;
    }
    void arbitrated_quarters()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, texto);
        QCOMPARE(Formularios::Monta_Texto_Trimestres_Arbitramento(mascara), texto);
    }

    // The position gives the quarter and the digit the kind, 1 to 4; "0" and "9" leave the quarter
    // out. "1930" therefore names quarter 1 as Real-Estimativa and quarter 3 as Presumido.
    void assessment_per_quarter_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("texto");
        const QString t = QStringLiteral("Apuração do IRPJ e da CSLL por Trimestre:");
        QTest::newRow("9 is no quarter") << "1930"
                                         << t + QStringLiteral("  1º Trimestre Real-Estimativa e 3º Trimestre Presumido");
        QTest::newRow("every kind") << "1234"
                                    << t + QStringLiteral("  1º Trimestre Real-Estimativa,  2º Trimestre Real-Trimestral,  "
                                                          "3º Trimestre Presumido e 4º Trimestre Arbitrado");
        // A digit without a known kind still lists its quarter, just with no kind and no trailing
        // space.
        QTest::newRow("unknown kind keeps the quarter") << "0050" << t + QStringLiteral("  3º Trimestre");
        QTest::newRow("none") << "0990" << t;
    }
    void assessment_per_quarter()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, texto);
        QCOMPARE(Formularios::Monta_Texto_Apuracao_Trimestres(mascara), texto);
    }

    // The mask marks the quarters assessed by estimates. A quarter not marked keeps its own name;
    // a marked one takes the name of its half, quarters 1 and 2 giving "1º Período" and 3 and 4
    // "2º Período".
    void quarter_column_caption_data()
    {
        QTest::addColumn<QString>("estimativa");
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("trimestre");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("quarter not by estimates") << "1100" << "09A" << 3 << "3º Trimestre";
        QTest::newRow("first half by estimates") << "1100" << "09A" << 1 << "1º Período";
        QTest::newRow("second half by estimates") << "0011" << "09A" << 4 << "2º Período";
        // The marked quarters lie in different halves, and the caption follows the half of the
        // quarter asked for: 3 falls in the second.
        QTest::newRow("estimates across the halves") << "0110" << "09A" << 3 << "2º Período";
        // A single marked quarter gets no caption, which on sheet 27 is one space instead of an
        // empty text.
        QTest::newRow("one estimate quarter") << "1000" << "09A" << 1 << "";
        QTest::newRow("one estimate quarter, sheet 27") << "1000" << "27" << 1 << " ";
        QTest::newRow("no estimates") << "0000" << "27" << 2 << "2º Trimestre";
    }
    void quarter_column_caption()
    {
        QFETCH(QString, estimativa);
        QFETCH(QString, ficha);
        QFETCH(int, trimestre);
        QFETCH(QString, titulo);
        // The method receives only the quarter and reads the mask and the sheet from these
        // globals, so both are set before the call, in every row.
        User_Types_Public::Declaracao_Corrente.In_Periodos_Estimativa = estimativa;
        VarPublica::Ficha_Corrente = ficha;
        QCOMPARE(Geral::Monta_Titulo_Trimestre(trimestre), titulo);
    }

    void identification_text_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("retificadora");
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("normal original") << "0" << "0" << "2010" << "Original";
        QTest::newRow("special rectifying") << "1" << "1" << "2011" << "Retificadora";
        // Spaces around the digits do not count: " 1 " chooses 2011 just as "1" does, and " 0"
        // still means Original.
        QTest::newRow("read as numbers after trimming") << " 1 " << " 0" << "2011" << "Original";
    }
    void identification_text()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, retificadora);
        QFETCH(QString, ano);
        QFETCH(QString, tipo);
        // The CNPJ goes in as 14 bare digits and comes out punctuated, while the name is kept as
        // given.
        QCOMPARE(Formularios::Monta_Texto_Identificacao(QStringLiteral("11222333000181"), QStringLiteral("Indústria Ltda"),
                                                        situacao, retificadora),
                 QStringLiteral("Nome Empresarial: \r\nIndústria Ltda\r\nCNPJ: 11.222.333/0001-81\r\n"
                                "Ano-calendário: %1\r\nTipo: %2")
                     .arg(ano, tipo));
    }

    void dialog_labels()
    {
        QWidget dialogo;
        // The labels are found by object name, so these names are the whole contract with the
        // dialog. The dialog is their parent and deletes them.
        for (const char *nome : {"lblNome", "lblCGC", "lblAnoCalendario", "lblTipo"})
            (new QLabel(&dialogo))->setObjectName(QLatin1String(nome));
        Formularios::Preenche_Identificacao_Declaracao(
            &dialogo, linhaDeclaracao("11222333000181", QStringLiteral("Comércio S.A."), "1", "1"));
        // Looks the label up anew at each call; the name must be one of the four created above,
        // since the pointer is used unchecked.
        const auto texto = [&](const char *nome) { return dialogo.findChild<QLabel *>(QLatin1String(nome))->text(); };
        QCOMPARE(texto("lblNome"), QStringLiteral("Comércio S.A."));
        QCOMPARE(texto("lblCGC"), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(texto("lblAnoCalendario"), QStringLiteral("2011"));
        QCOMPARE(texto("lblTipo"), QStringLiteral("Retificadora"));

        // Filling the same dialog again must replace what the first record left, here the year and
        // the type.
        Formularios::Preenche_Identificacao_Declaracao(&dialogo, linhaDeclaracao("11222333000181", "X", "0", "0"));
        QCOMPARE(texto("lblAnoCalendario"), QStringLiteral("2010"));
        QCOMPARE(texto("lblTipo"), QStringLiteral("Original"));
    }

    // Columns 0, 4 and 5 are rewritten for display and column 2 is left as stored. An event number
    // is trimmed before its name is looked up, and one without a name gives an empty cell. A date
    // is stored as day, month and year without separators, so "15032010" reads 15/03/2010; eight
    // zeros show nothing.
    void declaration_list_cells_data()
    {
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QVariant>("exibido");
        QTest::newRow("CNPJ") << 0 << QVariant("11222333000181") << QVariant("11.222.333/0001-81");
        QTest::newRow("event") << 4 << QVariant(" 3 ") << QVariant(QStringLiteral("Incorporação/Incorporada"));
        QTest::newRow("event out of range") << 4 << QVariant("7") << QVariant("");
        QTest::newRow("event date") << 5 << QVariant("15032010") << QVariant("15/03/2010");
        QTest::newRow("no event date") << 5 << QVariant("00000000") << QVariant("");
        QTest::newRow("blank event date unchanged") << 5 << QVariant("   ") << QVariant("   ");
        QTest::newRow("type unchanged") << 2 << QVariant("1") << QVariant("1");
    }
    void declaration_list_cells()
    {
        QFETCH(int, coluna);
        QFETCH(QVariant, valor);
        QFETCH(QVariant, exibido);
        // Changes its second argument in place, so from here on valor holds the text to display.
        Formularios::Formata_Coluna_Declaracoes(coluna, valor);
        // Compared as text, so an invalid QVariant and an empty string count as the same empty
        // cell.
        QCOMPARE(valor.toString(), exibido.toString());
    }

    // A folder list shows the folder's whole path; a point away from every
    // item clears the tooltip.
    void list_item_tooltip()
    {
        // Declared before the view so that it outlives it; the model owns the items appended to
        // it.
        QStandardItemModel modelo;
        for (const char *nome : {"Declaracoes Gravadas", "11222333"}) {
            auto *item = new QStandardItem(QLatin1String(nome));
            // Stores the path under the role a file system model uses, so the list can act as a
            // folder list without folders on disk.
            item->setData(QStringLiteral("/kova/") + QLatin1String(nome), QFileSystemModel::FilePathRole);
            modelo.appendRow(item);
        }
        QListView lista;
        lista.setModel(&modelo);
        lista.resize(200, 200);
        lista.show();
        // The item's rectangle is read next, so the list must have been laid out and shown first.
        QVERIFY(QTest::qWaitForWindowExposed(&lista, Espera_Maxima_ms));
        const QPoint segundo = lista.visualRect(modelo.index(1, 0)).center();
        // With 1 as the last argument the tooltip is the item's own text; with 2 it is the path.
        Formularios::Mostra_Dica_Item_Lista(&lista, segundo, 1);
        QCOMPARE(lista.toolTip(), QStringLiteral("11222333"));
        Formularios::Mostra_Dica_Item_Lista(&lista, segundo, 2);
        QCOMPARE(lista.toolTip(), QStringLiteral("/kova/11222333"));
        // Two short rows at the top of a 200-pixel list leave this point empty. The previous
        // tooltip was not blank, so the clearing can be seen.
        Formularios::Mostra_Dica_Item_Lista(&lista, QPoint(5, 190), 2);
        QCOMPARE(lista.toolTip(), QString());
    }
};

// Widgets need a full application object, so the guiless main would not do here.
QTEST_MAIN(tst_Identificacao)
#include "tst_Identificacao.moc"
