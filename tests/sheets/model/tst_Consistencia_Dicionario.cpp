/*
 * Checks the checker of the sheet dictionary: sound data must give no fault, and data broken on
 * purpose must give the expected one. Two databases are built once, one from the engine's fixture
 * and one from the delivered data. Each run copies one to a working file through abre, changes the
 * copy with SQL where the test calls for it, and passes the connection to
 * Consistencia_Dicionario::Verifica. Tests of sound data want an empty list; tests of broken data
 * look for one pair of fault and sheet in it, since a single change can cause several faults.
 */
#include "Consistencia_Dicionario.h"
#include "Dicionario_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using Consistencia_Dicionario::Falta;

// Lets a Falta travel in the test tables' QVariant columns. The macro has to stand outside any
// namespace and after the type is known.
Q_DECLARE_METATYPE(Falta)

namespace {

// Runs one statement per call, which is why a change that needs several is given as a list.
bool Executa(const QString &sql)
{
    // The connection is asked for each time, because abre closes and reopens the database between
    // runs.
    QSqlQuery q(Banco::db());
    if (q.exec(sql))
        return true;
    // QVERIFY prints only its own expression, so the statement and the database's message are
    // logged here.
    qWarning() << sql << q.lastError().text();
    return false;
}

}

class tst_Consistencia_Dicionario : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;
    // Paths of the two databases as built. They are only copied from, never opened for the
    // changes.
    QString fixture;
    QString entregue;

    // Puts a fresh copy of arquivo in use, so that a run's changes end with it and no later run
    // sees them.
    void abre(const QString &arquivo)
    {
        const QString copia = pasta.filePath(QStringLiteral("em_uso.db"));
        // Closed first, because an open file can't be removed on every platform. The removal is
        // needed because QFile::copy doesn't overwrite; its result is ignored, as the first run
        // finds no file to remove.
        Banco::Fecha_Banco_Dados();
        QFile::remove(copia);
        QVERIFY(QFile::copy(arquivo, copia));
        QVERIFY(Banco::Conecta(copia));
    }

private slots:
    void initTestCase()
    {
        QString erro;
        fixture = pasta.filePath(QStringLiteral("fixture.db"));
        // Both databases are built here once; copying a file is all that each of the many data
        // rows then needs.
        QVERIFY2(Dicionario_Teste::Monta_Banco(Dicionario_Teste::Pasta_Fixture(), fixture, &erro), qPrintable(erro));
        entregue = pasta.filePath(QStringLiteral("entregue.db"));
        QVERIFY2(Dicionario_Teste::Monta_Banco(QString(), entregue, &erro), qPrintable(erro));
    }

    // The connection must let go of the file before pasta removes its folder.
    void cleanupTestCase() { Banco::Fecha_Banco_Dados(); }

    void the_dictionary_passes_data()
    {
        QTest::addColumn<QString>("pastaFixture");
        QTest::addColumn<bool>("verificaLeiaute");
        // Every line sheet of either has its lines: one without is a fault.
        QTest::newRow("delivered data") << QString() << true;
        // The engine's fixture carries no record layout.
        QTest::newRow("fixture") << Dicionario_Teste::Pasta_Fixture() << false;
    }
    void the_dictionary_passes()
    {
        QFETCH(QString, pastaFixture);
        QFETCH(bool, verificaLeiaute);
        QString erro;
        const QString arquivo = pasta.filePath(QStringLiteral("verificado.db"));
        QVERIFY2(Dicionario_Teste::Monta_Banco(pastaFixture, arquivo, &erro), qPrintable(erro));
        abre(arquivo);

        // The option not named here keeps its default, while the tests of broken data set both by
        // position.
        const auto falhas = Consistencia_Dicionario::Verifica(Banco::db(), {.verificaLeiaute = verificaLeiaute});
        // The list is described in the failure text, so the output names the faults and sheets and
        // not just "not empty".
        QVERIFY2(falhas.isEmpty(), qPrintable(Consistencia_Dicionario::Descreve(falhas)));
    }

    // Each fault made in the fixture is found, and named by the sheet it is in.
    void a_broken_fixture_fails_data()
    {
        // The statements run in the order listed. The fault is then looked for under ficha, so a
        // fault of the right kind reported for another sheet doesn't count.
        QTest::addColumn<QStringList>("alteracoes");
        QTest::addColumn<Falta>("falta");
        QTest::addColumn<QString>("ficha");

        QTest::newRow("table missing from the schema")
            << QStringList{"UPDATE DIC_FICHAS SET No_Tabela = 'PJ_NENHUMA' WHERE Nu_Ficha = '38'"}
            << Falta::Tabela_Inexistente << "38";
        // Sheet 19 is a list and has no lines, yet its table must exist too.
        QTest::newRow("list sheet's table missing")
            << QStringList{"UPDATE DIC_FICHAS SET No_Tabela = 'NENHUMA' WHERE Nu_Ficha = '19'"}
            << Falta::Tabela_Inexistente << "19";
        QTest::newRow("folder missing")
            << QStringList{"UPDATE DIC_FICHAS SET Nu_Pasta = 9 WHERE Nu_Ficha = '70'"} << Falta::Pasta_Inexistente << "70";
        // A null counts as empty here, and in the next case an empty text does as well.
        QTest::newRow("copied column empty")
            << QStringList{"UPDATE DIC_FICHAS SET Nu_Pri_Lin_Foco_col1 = NULL WHERE Nu_Ficha = '11'"}
            << Falta::Campo_Vazio << "11";
        QTest::newRow("description empty")
            << QStringList{"UPDATE DIC_FICHAS SET No_Descricao = '' WHERE Nu_Ficha = '11'"} << Falta::Campo_Vazio << "11";
        // 5 is the last grid column when four quarters hold one value each, in columns 2 to 5. 04A
        // stores two values a quarter, so the number is known but wrong for it.
        QTest::newRow("columns of one value a quarter on a two-value sheet")
            << QStringList{"UPDATE DIC_FICHAS SET Nu_Max_Colunas = 5 WHERE Nu_Ficha = '04A'"}
            << Falta::Colunas_Invalidas << "04A";
        QTest::newRow("columns of no known shape on a list sheet")
            << QStringList{"UPDATE DIC_FICHAS SET Nu_Max_Colunas = 7 WHERE Nu_Ficha = '19'"}
            << Falta::Colunas_Invalidas << "19";
        QTest::newRow("unknown periodicity")
            << QStringList{"UPDATE DIC_FICHAS SET In_Mensal_Trimestral_Anual = 'X' WHERE Nu_Ficha = '19'"}
            << Falta::Periodicidade_Invalida << "19";
        // Unlike the 'X' above, 'T' is a valid letter. The fault is that it disagrees with a sheet
        // kept by month.
        QTest::newRow("monthly sheet said quarterly")
            << QStringList{"UPDATE DIC_FICHAS SET In_Mensal_Trimestral_Anual = 'T' WHERE Nu_Ficha = '11'"}
            << Falta::Periodicidade_Invalida << "11";
        QTest::newRow("line sheet without lines")
            << QStringList{"DELETE FROM DIC_LINHAS WHERE Nu_Ficha = '69'"} << Falta::Ficha_Sem_Linhas << "69";
        // The item is renumbered, not added, so the sheet still has as many lines; only the field
        // for item 19 is lacking in its table.
        QTest::newRow("item beyond the table's lines")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_item = 19 WHERE Nu_Ficha = '38' AND Nu_item = 17"}
            << Falta::Item_Sem_Campo << "38";
        // Item 1 now comes after the higher items when the lines are read by Nu_Linha_Corrida.
        QTest::newRow("items out of running order")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_Linha_Corrida = 99 WHERE Nu_Ficha = '14A' AND Nu_item = 1"}
            << Falta::Itens_Fora_De_Ordem << "14A";
        // Item 9 gets a second line, at running number 8, so the same item would appear twice.
        QTest::newRow("item repeated on the printout")
            << QStringList{"INSERT INTO DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida, Nu_item, Co_Simbolo, In_Captacao_Col1, "
                           "Co_Mascara_VCol1, Co_Mascara_ICol1, Co_Mascara_VCol2, Co_Mascara_ICol2, Co_Mascara_VCol3, "
                           "Co_Mascara_ICol3, In_Tipo_Apresentacao) VALUES ('38', 8, 9, 0, 1, 1, 1, 0, 0, 0, 0, 2)"}
            << Falta::Itens_Fora_De_Ordem << "38";
        // Number 199 is kept for the end marker, so no real item may carry it.
        QTest::newRow("item at the end marker")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_item = 199 WHERE Nu_Ficha = '37C' AND Nu_item = 113"}
            << Falta::Item_No_Marcador << "37C";
        // The recursive query yields i from 1 to 191 and so adds 191 rows, with running numbers
        // 101 to 291. Their item is 0, which keeps them clear of the rules on items: what is wrong
        // is how many there are.
        QTest::newRow("rows beyond the end marker")
            << QStringList{"INSERT INTO DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida, Nu_item, Co_Simbolo, In_Captacao_Col1, "
                           "Co_Mascara_VCol1, Co_Mascara_ICol1, Co_Mascara_VCol2, Co_Mascara_ICol2, Co_Mascara_VCol3, "
                           "Co_Mascara_ICol3, In_Tipo_Apresentacao) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 191) "
                           "SELECT '70', 100 + i, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0 FROM n"}
            << Falta::Linhas_Demais << "70";
        QTest::newRow("value mask missing")
            << QStringList{"UPDATE DIC_LINHAS SET Co_Mascara_VCol1 = 99 WHERE Nu_Ficha = '21' AND Nu_item = 2"}
            << Falta::Mascara_Inexistente << "21";
        // A mask left null is as much a fault as an unknown number, in value column 3 too.
        QTest::newRow("input mask of value column 3 empty")
            << QStringList{"UPDATE DIC_LINHAS SET Co_Mascara_ICol3 = NULL WHERE Nu_Ficha = '21' AND Nu_item = 2"}
            << Falta::Mascara_Inexistente << "21";
        QTest::newRow("symbol missing")
            << QStringList{"UPDATE DIC_LINHAS SET Co_Simbolo = 42 WHERE Nu_Ficha = '29A' AND Nu_item = 1"}
            << Falta::Simbolo_Inexistente << "29A";
        // Even lines are editable in value column 1 (code 4) and odd ones in value column 2 (code
        // 3): 31 + 32 = 63. Neither column has too many by itself, so the check has to count lines
        // over both columns together.
        QTest::newRow("63 editable transported lines")
            << QStringList{"DELETE FROM DIC_LINHAS WHERE Nu_Ficha = '04A'",
                           "INSERT INTO DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida, Nu_item, Co_Simbolo, In_Captacao_Col1, "
                           "Co_Mascara_VCol1, Co_Mascara_ICol1, In_Captacao_Col2, Co_Mascara_VCol2, Co_Mascara_ICol2, "
                           "Co_Mascara_VCol3, Co_Mascara_ICol3, In_Tipo_Apresentacao) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 63) "
                           "SELECT '04A', i, i, 2, CASE WHEN i % 2 = 0 THEN 4 ELSE 1 END, 1, 1, "
                           "CASE WHEN i % 2 = 0 THEN 1 ELSE 3 END, 1, 1, 0, 0, 0 FROM n"}
            << Falta::Editaveis_Demais << "04A";
        QTest::newRow("editable transported line in value column 3")
            << QStringList{"UPDATE DIC_LINHAS SET In_Captacao_Col3 = 4 WHERE Nu_Ficha = '21' AND Nu_item = 1"}
            << Falta::Editavel_Na_Coluna_3 << "21";

        // Total formulas.
        auto total = [](const QString &ficha, int item, const QString &formula) {
            // The formula holds "%": it is joined to the text, not substituted.
            return QStringList{QStringLiteral("UPDATE DIC_LINHAS SET Ds_Total_Col1 = '") + formula
                               + QStringLiteral("' WHERE Nu_Ficha = '%1' AND Nu_item = %2").arg(ficha).arg(item)};
        };
        // Item numbers in a formula have two digits, so 106 can't be read as one item. This case
        // and the four after it can't be read at all.
        QTest::newRow("an item of three digits") << total("37C", 1, "91+92+106") << Falta::Formula_Invalida << "37C";
        QTest::newRow("a blank inside") << total("04A", 4, "01+02 +03") << Falta::Formula_Invalida << "04A";
        QTest::newRow("an unknown operator") << total("04A", 4, "01x02") << Falta::Formula_Invalida << "04A";
        QTest::newRow("a percentage with a decimal comma") << total("04A", 4, "01%0,15") << Falta::Formula_Invalida << "04A";
        QTest::newRow("an opening parenthesis at the end") << total("04A", 4, "01+(") << Falta::Formula_Invalida << "04A";
        // The formula is well formed; only item 05 doesn't exist in the sheet. It gets a fault of
        // its own, apart from those of syntax.
        QTest::newRow("an item the sheet lacks") << total("04A", 4, "01+05") << Falta::Formula_Item_Inexistente << "04A";
        // From here the formulas can be read, but not as arithmetic would. With 2, 3 and 4 in the
        // items, strict left to right gives (2+3)*4 = 20, where the arithmetic gives 2+3*4 = 14.
        QTest::newRow("a sum before a product") << total("04A", 4, "01+02*03") << Falta::Formula_Lida_Diferente << "04A";
        QTest::newRow("a product of groups") << total("21", 3, "(01+02)*(01+02)") << Falta::Formula_Lida_Diferente << "21";
        // A percentage is accepted as the last term, as in 03%0.15, but here "+02" follows it and
        // would not be added.
        QTest::newRow("a percentage that ends the expression")
            << total("04A", 4, "01%0.15+02") << Falta::Formula_Lida_Diferente << "04A";
        // The same shape with 0.15 in place of 5 passes in formulas_read_as_written_pass; the
        // length of the percentage makes the difference.
        QTest::newRow("a one-character percentage of a group")
            << total("04A", 4, "(01+02)%5") << Falta::Formula_Lida_Diferente << "04A";
        QTest::newRow("a quotient of groups") << total("04A", 4, "(01+02)/(03)") << Falta::Formula_Lida_Diferente << "04A";
        // A text that starts with "#" names a coded rule and not a calculation, so what is checked
        // is that the rule exists.
        QTest::newRow("a coded rule the tables lack") << total("11", 3, "#F11   I09") << Falta::Regra_Inexistente << "11";

        // Transports.
        auto transporte = [](const QString &ficha, int item, int k, const QString &formula) {
            // The column number is filled in before the formula is joined on, so only the fixed
            // text is searched for place marks.
            return QStringList{QStringLiteral("UPDATE DIC_LINHAS SET Ds_Transp_Col%1 = '").arg(k) + formula
                               + QStringLiteral("' WHERE Nu_Ficha = '%1' AND Nu_item = %2").arg(ficha).arg(item)};
        };
        QTest::newRow("a transport rule the tables lack")
            << transporte("04A", 3, 1, "#F04A  I03") << Falta::Regra_Inexistente << "04A";
        // A sheet code takes five places, filled with blanks: "F09A  I02C1" is well formed, while
        // this one has a single blank and puts the "I" one place early.
        QTest::newRow("a sheet code of four places")
            << transporte("04A", 3, 1, "F09A I02C1") << Falta::Referencia_Invalida << "04A";
        // Written correctly, with the two blanks; the source sheet just has no item 03.
        QTest::newRow("an item the source lacks")
            << transporte("04A", 3, 1, "F09A  I03C1") << Falta::Referencia_Inexistente << "04A";
        // The "C2" asks for the source's second value column. It is placed in column 2 of 04A, so
        // the target is sound and only the source is at fault.
        QTest::newRow("value column 2 of a one-value sheet")
            << transporte("04A", 3, 2, "F09A  I02C2") << Falta::Referencia_Inexistente << "04A";
        QTest::newRow("a list sheet") << transporte("04A", 3, 1, "F19   I01C1") << Falta::Referencia_Inexistente << "04A";
        // Sheet 21 has rows for each establishment, and a reference has no place to say which one
        // is meant. The rows of sheet 35, by company, meet the same rule.
        QTest::newRow("the rows of an establishment")
            << transporte("04A", 3, 1, "F21   I01C1") << Falta::Referencia_Sem_Chave << "04A";
        QTest::newRow("the rows of a company abroad")
            << transporte("38", 8, 1, "F35   I01C1") << Falta::Referencia_Sem_Chave << "38";
        // Sheet 11 is kept by month and 09A isn't, so their periods can't be paired.
        QTest::newRow("a monthly sheet reading quarters")
            << transporte("11", 1, 1, "F09A  I88C1") << Falta::Referencia_Outro_Periodo << "11";
    }
    void a_broken_fixture_fails()
    {
        QFETCH(QStringList, alteracoes);
        QFETCH(Falta, falta);
        QFETCH(QString, ficha);
        abre(fixture);
        // Many of these changes point at folders, masks or symbols that don't exist. With foreign
        // keys enforced, the database could refuse them before Verifica saw them. The setting
        // belongs to the connection, so it has to follow abre.
        QVERIFY(Executa(QStringLiteral("PRAGMA foreign_keys = OFF")));
        for (const QString &sql : alteracoes)
            QVERIFY(Executa(sql));

        // The record layout is left out, because the fixture has none.
        const auto falhas = Consistencia_Dicionario::Verifica(Banco::db(), {false, false});
        // Looks for the pair anywhere in the list, as one change may break several rules at once.
        const bool achou = std::any_of(falhas.begin(), falhas.end(), [&](const Consistencia_Dicionario::Falha &f) {
            return f.falta == falta && f.ficha == ficha;
        });
        QVERIFY2(achou, qPrintable(Consistencia_Dicionario::Descreve(falhas)));
    }

    // Each fault made in the delivered records' layout is found, and named by
    // the sheet it is in.
    void a_broken_record_layout_fails_data()
    {
        QTest::addColumn<QStringList>("alteracoes");
        QTest::addColumn<Falta>("falta");
        QTest::addColumn<QString>("ficha");

        // Start and end move together, so the width stays right. One position before the line is
        // left unused.
        QTest::newRow("a gap before a line")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_Pos_Inicial = Nu_Pos_Inicial + 1, Nu_Pos_Final = Nu_Pos_Final + 1 "
                           "WHERE Nu_Ficha = '38' AND Nu_item = 5"}
            << Falta::Lacuna << "38";
        QTest::newRow("a field over the one before")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_Pos_Inicial = Nu_Pos_Inicial - 1, Nu_Pos_Final = Nu_Pos_Final - 1 "
                           "WHERE Nu_Ficha = '41' AND No_Descricao = 'In_Homepage'"}
            << Falta::Sobreposicao << "41";
        // Only the end moves, so end - start + 1 is one more than the stated width.
        QTest::newRow("positions one wider than the width")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_Pos_Final = Nu_Pos_Final + 1 WHERE Nu_Ficha = '04A' AND Nu_item = 1"}
            << Falta::Posicoes_Tamanho << "04A";
        QTest::newRow("a record size one too large")
            << QStringList{"UPDATE DIC_FICHAS SET Nu_Tamanho_Registro = Nu_Tamanho_Registro + 1 WHERE Nu_Ficha = '61B'"}
            << Falta::Tamanho_Registro << "61B";
        // The four positions taken away are those of the parent's number, which the record of a
        // child sheet must carry.
        QTest::newRow("a child record without room for its parent's number")
            << QStringList{"UPDATE DIC_FICHAS SET Nu_Tamanho_Registro = Nu_Tamanho_Registro - 4 WHERE Nu_Ficha = '65'"}
            << Falta::Tamanho_Registro << "65";
        QTest::newRow("a sheet without its record size")
            << QStringList{"UPDATE DIC_FICHAS SET Nu_Tamanho_Registro = 0 WHERE Nu_Ficha = '66'"} << Falta::Sem_Leiaute << "66";
        // Width and end grow together, so the positions agree with the width, and what remains
        // wrong is the text against its column in the table.
        QTest::newRow("a text wider than its column")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_Tamanho = 151, Nu_Pos_Final = Nu_Pos_Final + 1 "
                           "WHERE Nu_Ficha = '02' AND No_Descricao = 'No_Nome_Empresarial'"}
            << Falta::Texto_Maior_Que_Campo << "02";
        QTest::newRow("a line's text wider than its column")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_Tamanho = 2, Nu_Pos_Final = Nu_Pos_Final + 1 WHERE Nu_Ficha = '67A' AND Nu_item = 18"}
            << Falta::Texto_Maior_Que_Campo << "67A";
        // This case and the next are the two directions of one rule: an amount code on a text, and
        // a text code on an amount. Both codes are known ones; the third case uses an unknown one.
        QTest::newRow("an amount code on a text column")
            << QStringList{"UPDATE DIC_LINHAS SET Co_FormatoCol1 = 11 WHERE Nu_Ficha = '59' AND No_Descricao = 'No_Descricao'"}
            << Falta::Formato_Do_Tipo << "59";
        QTest::newRow("a text code on an amount")
            << QStringList{"UPDATE DIC_LINHAS SET Co_FormatoCol1 = 2 WHERE Nu_Ficha = '35' AND Nu_item = 3"}
            << Falta::Formato_Do_Tipo << "35";
        QTest::newRow("a code the writer does not know")
            << QStringList{"UPDATE DIC_LINHAS SET Co_FormatoCol2 = 18 WHERE Nu_Ficha = '04A' AND Nu_item = 2"}
            << Falta::Formato_Inexistente << "04A";
        // The first 39 items keep their order, so a check of the sheet's first lines alone would
        // miss the shift.
        QTest::newRow("lines shifted by one order")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_Ordem_Layout = Nu_Ordem_Layout + 1 WHERE Nu_Ficha = '09A' AND Nu_item >= 40"}
            << Falta::Ordem_Fora_Do_Item << "09A";
        // The row of the basis goes and each line moves down one, so the orders have no hole. They
        // are still wrong, as the table keeps the field and the lines no longer match it.
        QTest::newRow("a monthly sheet's lines at item + 7")
            << QStringList{"DELETE FROM DIC_LINHAS WHERE Nu_Ficha = '11' AND No_Descricao = 'In_Forma_Calc'",
                           "UPDATE DIC_LINHAS SET Nu_Ordem_Layout = Nu_Ordem_Layout - 1 WHERE Nu_Ficha = '11' AND Nu_item > 0"}
            << Falta::Ordem_Fora_Do_Item << "11";
        // Order 0 takes the line out of the record. The last-field numbers drop by one and the
        // size by 14 to match, so the totals don't give the missing line away.
        QTest::newRow("a line left out of the record")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_Ordem_Layout = 0 WHERE Nu_Ficha = '70' AND Nu_item = 35",
                           "UPDATE DIC_FICHAS SET nu_ult_cpo_tabela = nu_ult_cpo_tabela - 1, Nu_Ult_Cpo_Layout = Nu_Ult_Cpo_Layout - 1, "
                           "Nu_Tamanho_Registro = Nu_Tamanho_Registro - 14 WHERE Nu_Ficha = '70'"}
            << Falta::Ordem_Fora_Do_Item << "70";
        // The size and the last layout order are adjusted, but not nu_ult_cpo_tabela: the table's
        // range still takes in Va_ContPrev, for which no row is left.
        QTest::newRow("a field of the range without its row")
            << QStringList{"DELETE FROM DIC_LINHAS WHERE Nu_Ficha = '57' AND No_Descricao = 'Va_ContPrev'",
                           "UPDATE DIC_FICHAS SET Nu_Tamanho_Registro = Nu_Tamanho_Registro - 14, Nu_Ult_Cpo_Layout = 13 "
                           "WHERE Nu_Ficha = '57'"}
            << Falta::Campo_Sem_Leiaute << "57";
        // The reverse of the case before: the ranges end one field earlier, while the row for that
        // field is still there.
        QTest::newRow("a row past the last field that reads one")
            << QStringList{"UPDATE DIC_FICHAS SET nu_ult_cpo_tabela = nu_ult_cpo_tabela - 1, Nu_Ult_Cpo_Layout = Nu_Ult_Cpo_Layout - 1 "
                           "WHERE Nu_Ficha = '58'"}
            << Falta::Leitura_Alem_Do_Ultimo << "58";
        // The range must start after the key fields, both in the table and, in the next case, in
        // the layout.
        QTest::newRow("a field range that starts in the keys")
            << QStringList{"UPDATE DIC_FICHAS SET Nu_Pri_Cpo_Tabela = 1 WHERE Nu_Ficha = '28'"} << Falta::Faixa_Invalida << "28";
        QTest::newRow("a first layout order inside the key")
            << QStringList{"UPDATE DIC_FICHAS SET Nu_Pri_Cpo_Layout = 6 WHERE Nu_Ficha = '23'"} << Falta::Faixa_Invalida << "23";
        // The writer puts a "0" in column 25 of 29B, where 29A has its indicator.
        QTest::newRow("29B's lines from column 25")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_Pos_Inicial = Nu_Pos_Inicial - 1, Nu_Pos_Final = Nu_Pos_Final - 1 "
                           "WHERE Nu_Ficha = '29B' AND Nu_Ordem_Layout > 0",
                           "UPDATE DIC_FICHAS SET Nu_Tamanho_Registro = Nu_Tamanho_Registro - 1 WHERE Nu_Ficha = '29B'"}
            << Falta::Sobreposicao << "29B";
        // Value column 1 of 27 fills the amount's place with fourteen zeros.
        QTest::newRow("27's amount as narrow as its percentage")
            << QStringList{"UPDATE DIC_LINHAS SET Nu_Tamanho = 5, Nu_Pos_Final = Nu_Pos_Inicial + 4 "
                           "WHERE Nu_Ficha = '27' AND No_Descricao = 'Linha_06' AND In_Tipo_Apresentacao = 3",
                           "UPDATE DIC_FICHAS SET Nu_Tamanho_Registro = Nu_Tamanho_Registro - 9 WHERE Nu_Ficha = '27'"}
            << Falta::Posicoes_Tamanho << "27";
        // The writer and the import take fields by position: a column added
        // or moved in the table would shift every later field of the file.
        QTest::newRow("a column moved in the table")
            << QStringList{"ALTER TABLE PJ_COMERCIO_ELETRONICO RENAME TO Antiga",
                           "CREATE TABLE PJ_COMERCIO_ELETRONICO (In_Declaracao LONG, In_Seq_Registro INTEGER PRIMARY KEY, "
                           "In_Homepage TEXT(1), Co_Pais TEXT(3), In_Servidor_Disposicao TEXT(1), N INTEGER, No_Pais TEXT(40))"}
            << Falta::Campo_Trocado << "41";
        // The old table is set aside as Antiga to free its name. The case above uses Antiga too;
        // they don't clash because each starts from its own copy.
        QTest::newRow("a column added in the middle of the table")
            << QStringList{"ALTER TABLE PJ_DOACOES_ELEITORAIS RENAME TO Antiga",
                           "CREATE TABLE PJ_DOACOES_ELEITORAIS (In_Declaracao LONG, In_Seq_Registro INTEGER PRIMARY KEY, "
                           "Nu_CNPJ_Beneficiario TEXT(14), Co_Partido TEXT(2), Co_Tipo_Beneficiario TEXT(2), "
                           "Co_Forma_Doacao TEXT(2), Valor DOUBLE, N INTEGER)"}
            << Falta::Campo_Trocado << "58";
    }
    void a_broken_record_layout_fails()
    {
        QFETCH(QStringList, alteracoes);
        QFETCH(Falta, falta);
        QFETCH(QString, ficha);
        // These changes need the delivered data, where the sheets have their positions, sizes and
        // format codes.
        abre(entregue);
        QVERIFY(Executa(QStringLiteral("PRAGMA foreign_keys = OFF")));
        for (const QString &sql : alteracoes)
            QVERIFY(Executa(sql));

        // Both options are on, so the layout is checked along with the rest.
        const auto falhas = Consistencia_Dicionario::Verifica(Banco::db(), {true, true});
        const bool achou = std::any_of(falhas.begin(), falhas.end(), [&](const Consistencia_Dicionario::Falha &f) {
            return f.falta == falta && f.ficha == ficha;
        });
        QVERIFY2(achou, qPrintable(Consistencia_Dicionario::Descreve(falhas)));
    }

    // Formulas whose grammar reads as their arithmetic: each left to right
    // where that is the arithmetic's order, groups combined by sums, constant
    // factors.
    void formulas_read_as_written_pass_data()
    {
        QTest::addColumn<QString>("formula");
        // Reading left to right gives the right answer here, because no stronger operator follows
        // a weaker one.
        QTest::newRow("sums and differences") << "01+02-03";
        // The order that makes "01+02*03" fail is turned round: with 2, 3 and 4 in the items,
        // 3*4+2 is 14 either way.
        QTest::newRow("a product first") << "02*03+01";
        QTest::newRow("a quotient first") << "01/02-03";
        QTest::newRow("a percentage") << "03%0.15";
        QTest::newRow("difference of groups") << "(01+02)-(03)";
        QTest::newRow("percentage of a group") << "(01+02)%0.15";
        // Two groups of items can't be multiplied, but a group times a constant in parentheses
        // can.
        QTest::newRow("constant factor of a group") << "(01+02+03)*(0.5)";
        // A group may follow single items, and its sum is taken before the subtraction.
        QTest::newRow("items before a group") << "01-(02+03)";
    }
    void formulas_read_as_written_pass()
    {
        QFETCH(QString, formula);
        abre(fixture);
        // Joined to the text, because a "%0" in the formula could be taken for a place mark by
        // arg. Item 4 is the total, and the formulas use items 01 to 03, so it never refers to
        // itself.
        QVERIFY(Executa(QStringLiteral("UPDATE DIC_LINHAS SET Ds_Total_Col1 = '") + formula
                        + QStringLiteral("' WHERE Nu_Ficha = '04A' AND Nu_item = 4")));
        const auto falhas = Consistencia_Dicionario::Verifica(Banco::db(), {false, false});
        // The whole list must be empty, so the new formula may not cause a fault of another kind
        // either.
        QVERIFY2(falhas.isEmpty(), qPrintable(Consistencia_Dicionario::Descreve(falhas)));
    }

    // Exactly 62 editable lines fill the transported-value slots and pass.
    void sixty_two_editable_lines_pass()
    {
        abre(fixture);
        QVERIFY(Executa(QStringLiteral("DELETE FROM DIC_LINHAS WHERE Nu_Ficha = '04A'")));
        // Each line is editable in both value columns, codes 4 and 3. That makes 124 cells but 62
        // lines, and it passes: a line counts once. With the 63 lines refused above, this fixes
        // the limit on both sides.
        QVERIFY(Executa(QStringLiteral(
            "INSERT INTO DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida, Nu_item, Co_Simbolo, In_Captacao_Col1, Co_Mascara_VCol1, "
            "Co_Mascara_ICol1, In_Captacao_Col2, Co_Mascara_VCol2, Co_Mascara_ICol2, Co_Mascara_VCol3, Co_Mascara_ICol3, "
            "In_Tipo_Apresentacao) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 62) "
            "SELECT '04A', i, i, 2, 4, 1, 1, 3, 1, 1, 0, 0, 0 FROM n")));
        const auto falhas = Consistencia_Dicionario::Verifica(Banco::db(), {false, false});
        QVERIFY2(falhas.isEmpty(), qPrintable(Consistencia_Dicionario::Descreve(falhas)));
    }
};

// The moc file is included because the class with Q_OBJECT is declared in this source and not in a
// header.
QTEST_GUILESS_MAIN(tst_Consistencia_Dicionario)
#include "tst_Consistencia_Dicionario.moc"
