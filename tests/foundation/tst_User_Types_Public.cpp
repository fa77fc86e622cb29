/*
 * Tests how rows of DECLARACAO and IPI_ESTABELECIMENTOS are loaded into the global current
 * records, and how those records are cleared, kept and restored. Each test inserts rows into the
 * database opened by init, positions a query on one by its key, hands that query to the loader and
 * compares the global record field by field. The records and VarPublica::Seq_Empresa_Corrente
 * outlive a test, so init resets them before each one. Text fields are compared at full width,
 * trailing blanks included, because the padding is part of what a load must produce.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/UiHooks.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/ValueRow.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace User_Types_Public;

namespace {

// Inserts a row with the columns given and returns its AutoNumber key.
int insere(const QString &tabela, const QVariantMap &colunas)
{
    // The three lists grow in step, so the n-th mark belongs to the n-th name and value: two
    // columns give two names, the marks "?,?" and two values. Names go into the SQL text because a
    // placeholder cannot stand for an identifier; the values are bound.
    QStringList nomes, marcas;
    QVariantList valores;
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        nomes << Schema::colunaSegura(Banco::db(), tabela, it.key());
        marcas << QStringLiteral("?");
        valores << it.value();
    }
    // The key is read from the query that ran the insert, so q is passed to Executa rather than
    // left to it. A failed insert returns 0, which the tests that use the key do not check
    // themselves.
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Schema::tabelaSegura(Banco::db(), tabela), nomes.join(u','), marcas.join(u',')),
                        valores, &q))
        return 0;
    return q.lastInsertId().toInt();
}

// A query standing on the row of a key, as the callers hand it over.
std::unique_ptr<QSqlQuery> linha(const QString &tabela, const QString &chave, int valor)
{
    // The query is returned on the heap with its position kept. The result of next() is ignored:
    // with an unknown key the caller gets a query standing on no row, which the establishment test
    // relies on with key 999999.
    auto q = std::make_unique<QSqlQuery>(Banco::db());
    Banco::Executa(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabela, chave), {valor}, q.get());
    q->next();
    return q;
}

void carregaDeclaracao(int chave)
{
    // The temporary query lives until the end of this full expression, so it is still standing on
    // its row while the loader reads it.
    Carrega_Declaracao_Corrente(*linha("DECLARACAO", "In_Declaracao", chave));
}

void carregaEstabelecimento(int chave)
{
    // The key column differs from the declaration's: rows are found by In_Seq_Estabelecimento,
    // while In_Declaracao links an establishment to its declaration.
    Carrega_Estabelecimento_Corrente(*linha("IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento", chave));
}

// Every answer column with a value of its own slot: slot parity, but for the
// two columns the table keeps in the other order.
QVariantMap respostasPorSlot()
{
    // Even slots get "0" and odd slots "1", so a load that shifts the answers by one slot gives
    // wrong values everywhere.
    QVariantMap colunas;
    for (std::size_t slot = 0; slot < tpDeclaracao::Colunas_Respostas.size(); ++slot)
        colunas[tpDeclaracao::Colunas_Respostas[slot]] = slot % 2 ? "1" : "0";
    // Set by name after the loop, so these values replace whatever parity gave the two columns.
    // They differ from each other, so a load that swaps the two fields is noticed.
    colunas["In_Inovacao_Tecnologica"] = "1";      // slot 22
    colunas["In_Capacitacao_Informatica"] = "0";   // slot 23
    return colunas;
}

// A row with every group of fields filled, some with values the loader has to reshape: a name of
// 160 characters for a field of 150, a legal nature code with blanks around it, and counts of
// quarters and months stored as text but read as short. The answers come from respostasPorSlot, so
// the load test can compute the same expectations again.
QVariantMap declaracaoCompleta()
{
    QVariantMap c = respostasPorSlot();
    c.insert(QVariantMap{{"Nu_CNPJ", "11222333000181"},
              {"In_Situacao_Declaracao", "1"},
              {"In_Evento", "2"},
              {"Da_Evento", "15062010"},
              {"In_Desenquadramento", "1"},
              {"Da_Desenquadramento", "01032010"},
              {"In_Retificadora", "1"},
              {"Nu_RecDecRetificada", "123456789012"},
              {"Da_Periodo_Inicial", "0101"},
              {"Da_Periodo_Final", "1506"},
              {"In_Forma_Tributacao", "8"},
              {"In_Forma_Apuracao", "2"},
              {"In_Qualificacao_PJ", "1"},
              {"In_Tipo_Entidade_Imunes_Isentas", "00"},
              {"In_Trimestres_Real", "1100"},
              {"In_Trimestres_Presumido", "0011"},
              {"In_Trimestres_Arbitramento", "0000"},
              {"In_Trimestres_Periodo", "1100"},
              {"In_Periodos_Estimativa", "1000"},
              {"In_Meses_Real", "111111000000"},
              {"In_Meses_Presumido", "000000111111"},
              {"In_Meses_Arbitramento", "000000000000"},
              {"In_Meses_Periodo", "111111000000"},
              {"In_Trimestres_Apuracao_IR_CSLL", "1233"},
              {"In_Meses_Apuracao_IR_CSLL", "111222333333"},
              {"No_Nome_Empresarial", QString(160, u'N')},
              {"Co_Natureza_Juridica", " 2062 "},
              {"Co_Atividade_Economica", "6920601"},
              {"Co_UF_Logradouro", "SP"},
              {"Pri_Trimestre_Periodo", 1},
              {"Ult_Trimestre_Periodo", 2},
              {"Pri_Mes_Periodo", 1},
              {"Ult_Mes_Periodo", 6},
              {"Pri_Trimestre_Arbitramento", 0},
              {"In_Qtd_Trimestres_Periodo", "2"},
              {"In_Qtd_Meses_Periodo", "6"},
              {"Va_RBT", 1234567.5}});
    return c;
}

// The padding expected of fixed-width text fields: a value of 3 characters in a field of 14 is
// compared as the value followed by brancos(11).
QString brancos(int n)
{
    return QString(n, u' ');
}

}

// Holds the temporary program of the running test. Qt Test calls init and cleanup around each test
// function and, for data-driven ones, around each data row, so no row sees what another stored.
class tst_User_Types_Public : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

private slots:
    // The database is opened before anything else, since every test inserts into it. The records
    // and the company number are globals that a new program object does not reset by itself, hence
    // the explicit clearing.
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Limpa_Registros_Correntes();
        VarPublica::Seq_Empresa_Corrente = 0;
    }

    // The hook is replaced because a test may have installed a lambda that captures its own local
    // list by reference; called after that test returned, it would write to a dead object.
    void cleanup()
    {
        UiHooks::Monta_Arvore_Fichas = [] {};
        programa.reset();
    }

    // Checks that widths are applied in both directions: the name of 160 characters is cut to 150,
    // and 1234567.5 becomes "1234567,5", 9 characters, followed by 5 blanks to fill 14. The codes
    // keep their leading zeros because they stay text, as in "00".
    void a_row_loads_by_name_at_the_widths_of_the_record()
    {
        const int chave = insere("DECLARACAO", declaracaoCompleta());
        carregaDeclaracao(chave);
        const tpDeclaracao &d = Declaracao_Corrente;

        QCOMPARE(d.In_Declaracao, chave);
        QCOMPARE(d.Nu_CNPJ, QString("11222333000181"));
        QCOMPARE(d.Da_Evento, QString("15062010"));
        QCOMPARE(d.Nu_RecDecRetificada, QString("123456789012"));
        QCOMPARE(d.Da_Periodo_Final, QString("1506"));
        QCOMPARE(d.In_Tipo_Entidade_Imunes_Isentas, QString("00"));
        QCOMPARE(d.In_Trimestres_Apuracao_IR_CSLL, QString("1233"));
        QCOMPARE(d.In_Meses_Apuracao_IR_CSLL, QString("111222333333"));
        QCOMPARE(d.No_Nome_Empresarial, QString(150, u'N'));
        QCOMPARE(d.Co_UF_Logradouro, QString("SP"));
        QCOMPARE(d.Pri_Trimestre_Periodo, short(1));
        QCOMPARE(d.Ult_Mes_Periodo, short(6));
        QCOMPARE(d.In_Qtd_Trimestres_Periodo, short(2));
        QCOMPARE(d.In_Qtd_Meses_Periodo, short(6));
        QCOMPARE(d.Va_RBT, QString("1234567,5     "));

        // Each answer in its own slot, though two columns stand in the other order.
        const QVariantMap colunas = respostasPorSlot();
        // Respostas holds pointers to members and Colunas_Respostas the column names, both indexed
        // by slot, so one loop compares every answer with the value its column was given.
        for (std::size_t slot = 0; slot < tpDeclaracao::Respostas.size(); ++slot)
            QCOMPARE(d.*tpDeclaracao::Respostas[slot], colunas[tpDeclaracao::Colunas_Respostas[slot]].toString());
        // The loop pairs fields and columns through the same two arrays, so it could agree with a
        // loader that uses them even if they were misaligned. These two checks tie field name to
        // column name directly.
        QCOMPARE(d.In_Inovacao_Tecnologica, QString("1"));
        QCOMPARE(d.In_Capacitacao_Informatica, QString("0"));
    }

    // The import hands the row as values under their names: it loads as the
    // record does, also with names in another case, and with a name twice
    // (the first column of the name counts).
    void a_row_of_values_loads_as_the_record_does()
    {
        // The load from a query gives the reference copy. The same row is then loaded as a
        // ValueRow built from the record, and again from separate lists with lower-case names.
        const int chave = insere("DECLARACAO", declaracaoCompleta());
        carregaDeclaracao(chave);
        const tpDeclaracao doRegistro = Declaracao_Corrente;
        const QSqlRecord registro = linha("DECLARACAO", "In_Declaracao", chave)->record();

        // Cleared before each further load; otherwise the record would still equal the reference
        // and a load that did nothing would pass.
        Limpa_Declaracao_Corrente();
        Carrega_Declaracao_Corrente(ValueRow(registro));
        QVERIFY(Declaracao_Corrente == doRegistro);

        QStringList nomes;
        QList<QVariant> valores;
        for (int i = 0; i < registro.count(); ++i) {
            nomes << registro.fieldName(i).toLower();
            valores << registro.value(i);
        }
        Limpa_Declaracao_Corrente();
        Carrega_Declaracao_Corrente(ValueRow(nomes, valores));
        QVERIFY(Declaracao_Corrente == doRegistro);

        // The number now appears three times: a new value in front, the stored one in the middle
        // under its lower-case name, and another at the end. Getting the front value shows that
        // neither the last one nor an exact match in the middle wins.
        nomes.prepend(QStringLiteral("Nu_CNPJ"));
        valores.prepend(QStringLiteral("99888777000100"));
        nomes.append(QStringLiteral("Nu_CNPJ"));
        valores.append(QStringLiteral("55444333000122"));
        Limpa_Declaracao_Corrente();
        Carrega_Declaracao_Corrente(ValueRow(nomes, valores));
        QCOMPARE(Declaracao_Corrente.Nu_CNPJ, QString("99888777000100"));
    }

    void nulls_load_as_blanks_and_zeros()
    {
        // One column is given as an explicit null and nearly all the others are left out of the
        // insert. The loaded answers are then blank, unlike after clearing, where they are "0".
        const int chave = insere("DECLARACAO", {{"Nu_CNPJ", "123"}, {"Va_RBT", QVariant()}});
        carregaDeclaracao(chave);
        const tpDeclaracao &d = Declaracao_Corrente;
        QCOMPARE(d.Nu_CNPJ, QString("123") + brancos(11));
        QCOMPARE(d.In_Situacao_Declaracao, brancos(1));
        QCOMPARE(d.In_IPI, brancos(1));
        QCOMPARE(d.In_Meses_Real, brancos(12));
        // The code is empty rather than padded, because the codes are kept trimmed; its looked-up
        // name still has its full width of 70.
        QCOMPARE(d.Co_Natureza_Juridica, QString());
        QCOMPARE(d.No_Natureza_Juridica, brancos(70));
        QCOMPARE(d.Pri_Mes_Periodo, short(0));
        QCOMPARE(d.In_Qtd_Meses_Periodo, short(0));
        QCOMPARE(d.Va_RBT, brancos(14));
    }

    // The gross revenue is read as every stored value is: an amount in its
    // regional text, and one stored by another program that no amount reads
    // as it is shown, whole, never as a figure of its own.
    void the_gross_revenue_is_read_by_the_one_reader_data()
    {
        // Amounts are padded to 14 characters: "99,25" takes 5 and 9 blanks follow. The two values
        // beyond an amount have 16 characters and must come through uncut, since dropping digits
        // would show a different, plausible figure. The regional text "12,5" is kept as text and
        // padded too.
        QTest::addColumn<QVariant>("armazenado");
        QTest::addColumn<QString>("texto");
        QTest::newRow("an amount") << QVariant(1234567.5) << "1234567,5     ";
        QTest::newRow("a text in C notation") << QVariant(QStringLiteral(" 99.25")) << "99,25         ";
        QTest::newRow("blanks") << QVariant(QStringLiteral("   ")) << brancos(14);
        QTest::newRow("beyond an amount") << QVariant(1e15) << "1000000000000000";
        QTest::newRow("beyond an amount, negative") << QVariant(-9.3e14) << "-930000000000000";
        QTest::newRow("a regional text") << QVariant(QStringLiteral("12,5")) << "12,5          ";
    }
    void the_gross_revenue_is_read_by_the_one_reader()
    {
        QFETCH(QVariant, armazenado);
        QFETCH(QString, texto);
        const int chave = insere("DECLARACAO", {{"Nu_CNPJ", "123"}, {"Va_RBT", armazenado}});
        carregaDeclaracao(chave);
        QCOMPARE(Declaracao_Corrente.Va_RBT, texto);
    }

    void the_names_of_the_codes_are_looked_up_data()
    {
        // The codes come back trimmed, and a code without a match keeps its own text beside an
        // empty name. The row with quotes would break a lookup that pasted the code into its SQL
        // text.
        QTest::addColumn<QString>("natureza");
        QTest::addColumn<QString>("atividade");
        QTest::addColumn<QString>("codigoNatureza");
        QTest::addColumn<QString>("nomeNatureza");
        QTest::addColumn<QString>("codigoAtividade");
        QTest::addColumn<QString>("nomeAtividade");
        QTest::newRow("both found") << "2062" << "6920601" << "2062" << "Sociedade Empresária Limitada" << "6920601"
                                    << "Atividades de contabilidade";
        QTest::newRow("blanks around") << " 3069 " << " 1052000  " << "3069" << "Fundação Privada" << "1052000"
                                       << "Fabricação de laticínios";
        QTest::newRow("blank codes") << "    " << "" << "" << "" << "" << "";
        QTest::newRow("codes not in the tables") << "9876" << "9999999" << "9876" << "" << "9999999" << "";
        QTest::newRow("a quote in the code") << "1' O" << "'" << "1' O" << "" << "'" << "";
    }

    void the_names_of_the_codes_are_looked_up()
    {
        QFETCH(QString, natureza);
        QFETCH(QString, atividade);
        const int chave = insere("DECLARACAO", {{"Co_Natureza_Juridica", natureza}, {"Co_Atividade_Economica", atividade}});
        carregaDeclaracao(chave);
        const tpDeclaracao &d = Declaracao_Corrente;
        // QTEST compares with the named column of the current data row. Names are trimmed for that
        // comparison, so their sizes are checked apart: 70 and 195 characters even when nothing
        // was found.
        QTEST(d.Co_Natureza_Juridica, "codigoNatureza");
        QTEST(d.No_Natureza_Juridica.trimmed(), "nomeNatureza");
        QCOMPARE(d.No_Natureza_Juridica.size(), 70);
        QTEST(d.Co_Atividade_Economica, "codigoAtividade");
        QTEST(d.No_Atividade.trimmed(), "nomeAtividade");
        QCOMPARE(d.No_Atividade.size(), 195);
    }

    // A full declaration is loaded first so that each field has something to lose. The cleared
    // revenue is "0" with 13 blanks, while a null revenue loads as 14 blanks, so the two states
    // can be told apart.
    void clearing_leaves_zeros_where_the_record_wants_them_and_blanks_elsewhere()
    {
        carregaDeclaracao(insere("DECLARACAO", declaracaoCompleta()));
        Limpa_Declaracao_Corrente();
        const tpDeclaracao &d = Declaracao_Corrente;
        QCOMPARE(d.In_Declaracao, 0);
        for (auto resposta : tpDeclaracao::Respostas)
            QCOMPARE(d.*resposta, QString("0"));
        QCOMPARE(d.In_Desenquadramento, QString("0"));
        QCOMPARE(d.In_Retificadora, QString("0"));
        QCOMPARE(d.In_Situacao_Declaracao, brancos(1));
        QCOMPARE(d.Nu_CNPJ, brancos(14));
        QCOMPARE(d.In_Trimestres_Real, brancos(4));         // blank, not "0000"
        QCOMPARE(d.In_Meses_Periodo, brancos(12));
        QCOMPARE(d.No_Atividade, brancos(195));
        QCOMPARE(d.Pri_Trimestre_Periodo, short(0));
        QCOMPARE(d.In_Qtd_Meses_Periodo, short(0));
        QCOMPARE(d.Va_RBT, QString("0") + brancos(13));
    }

    void an_establishment_takes_the_group_of_its_type_data()
    {
        // The group is chosen by the type code, with 05 and 06 on either side of the boundary.
        // Type 42 has no name in the table but still gets the prefix of the second group, followed
        // by nothing.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("01 industrial") << "01" << "Industrial / Estabelecimento industrial em geral";
        QTest::newRow("05 last industrial")
            << "05" << "Industrial / Estabelecimento industrial de produtos sujeitos a regime especial";
        QTest::newRow("06 first treated as industrial")
            << "06" << "Equiparados a Industrial / Importador de produtos de procedência estrangeira";
        QTest::newRow("type not in the table") << "42" << "Equiparados a Industrial / ";
    }

    void an_establishment_takes_the_group_of_its_type()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, nome);
        const int declaracao = insere("DECLARACAO", {{"Nu_CNPJ", "11222333000181"}});
        // The flags are stored both as integers and as the text "1", and all must load as bool.
        // The establishment's CNPJ has 6 characters here and is padded with 8 blanks to 14.
        const int chave = insere("IPI_ESTABELECIMENTOS", {{"In_Declaracao", declaracao},
                                                          {"Nu_CNPJ_Estabelecimento", "000181"},
                                                          {"Co_Tipo_Estabelecimento", tipo},
                                                          {"In_Substituto", 1},
                                                          {"In_Substituido", 0},
                                                          {"In_Escrit_Eletronico", "1"},
                                                          {"Da_Periodo_Inicial", "0104"},
                                                          {"Da_Periodo_Final", "3009"},
                                                          {"In_Cria_IPI_Meses", "000111111000"}});
        carregaEstabelecimento(chave);
        const tpEstabelecimento &e = Estabelecimento_Corrente;
        QCOMPARE(e.No_Tipo_Estabelecimento, nome);
        QCOMPARE(e.In_Declaracao, declaracao);
        QCOMPARE(e.In_Seq_Estabelecimento, chave);
        QCOMPARE(e.Nu_CNPJ_Estabelecimento, QString("000181") + brancos(8));
        QCOMPARE(e.Co_Tipo_Estabelecimento, tipo);
        QVERIFY(e.In_Substituto);
        QVERIFY(!e.In_Substituido);
        QVERIFY(e.In_Escrit_Eletronico);
        QCOMPARE(e.Da_Periodo_Final, QString("3009"));
        QCOMPARE(e.In_Cria_IPI_Meses, QString("000111111000"));
    }

    // A list with no rows, or a row being added, leaves the record as it was.
    void an_establishment_without_a_row_changes_nothing()
    {
        // A valid establishment is loaded first, so that "unchanged" can be told from "cleared".
        const int declaracao = insere("DECLARACAO", {{"Nu_CNPJ", "11222333000181"}});
        carregaEstabelecimento(insere("IPI_ESTABELECIMENTOS", {{"In_Declaracao", declaracao}, {"Co_Tipo_Estabelecimento", "01"}}));
        const tpEstabelecimento antes = Estabelecimento_Corrente;

        // No row has this key, so the loader gets a query standing on no row. The next case does
        // have a row, but its In_Declaracao was left out of the insert.
        carregaEstabelecimento(999999);
        QVERIFY(Estabelecimento_Corrente == antes);
        carregaEstabelecimento(insere("IPI_ESTABELECIMENTOS", {{"Co_Tipo_Estabelecimento", "06"}}));
        QVERIFY(Estabelecimento_Corrente == antes);

        // Emptying the record takes this explicit call, as both loads above left the old values in
        // place.
        Limpa_Estabelecimento_Corrente();
        QCOMPARE(Estabelecimento_Corrente.In_Seq_Estabelecimento, 0);
        QCOMPARE(Estabelecimento_Corrente.Co_Tipo_Estabelecimento, brancos(2));
        QVERIFY(!Estabelecimento_Corrente.In_Substituto);
    }

    // Keeping covers three things at once: the declaration, the establishment and the company
    // number. Each is changed after Guarda_Registros_Correntes, and the two records are checked to
    // differ before the restore, so a restore that does nothing cannot pass.
    void a_kept_state_comes_back_exactly_after_another_declaration_was_loaded()
    {
        const int primeira = insere("DECLARACAO", declaracaoCompleta());
        const int estabelecimento = insere("IPI_ESTABELECIMENTOS", {{"In_Declaracao", primeira},
                                                                    {"Co_Tipo_Estabelecimento", "05"},
                                                                    {"In_Substituto", 1}});
        QVariantMap outra = respostasPorSlot();
        outra.insert(QVariantMap{{"Nu_CNPJ", "99888777000100"}, {"In_Forma_Tributacao", "2"}, {"Co_Natureza_Juridica", "3069"}});
        const int segunda = insere("DECLARACAO", outra);
        const int outroEstabelecimento = insere("IPI_ESTABELECIMENTOS", {{"In_Declaracao", segunda},
                                                                         {"Co_Tipo_Estabelecimento", "06"}});
        carregaDeclaracao(primeira);
        carregaEstabelecimento(estabelecimento);
        VarPublica::Seq_Empresa_Corrente = 5;
        const tpDeclaracao declaracao = Declaracao_Corrente;
        const tpEstabelecimento doEstabelecimento = Estabelecimento_Corrente;

        Guarda_Registros_Correntes();
        Banco::Carrega_Declaracao_Por_Id(segunda);
        carregaEstabelecimento(outroEstabelecimento);
        VarPublica::Seq_Empresa_Corrente = 9;
        QVERIFY(!(Declaracao_Corrente == declaracao));
        QVERIFY(!(Estabelecimento_Corrente == doEstabelecimento));
        Restaura_Registros_Correntes();

        QVERIFY(Declaracao_Corrente == declaracao);
        QVERIFY(Estabelecimento_Corrente == doEstabelecimento);
        QCOMPARE(VarPublica::Seq_Empresa_Corrente, 5);
        // The first 13 characters are the group prefix of type 05. The other establishment has
        // type 06 and starts with "Equiparados", so this shows that the derived name came back
        // along with the stored fields.
        QCOMPARE(Estabelecimento_Corrente.No_Tipo_Estabelecimento.left(13), QString("Industrial / "));
    }

    // A dialog that must leave no declaration open clears the records and keeps
    // that state, so that the main window's restore brings back nothing.
    void a_cleared_and_kept_state_is_what_comes_back()
    {
        // State is kept twice without a restore in between: first the full declaration, then the
        // cleared records. The restore must give back the second, so the current record ends with
        // key 0 although another declaration was loaded meanwhile.
        carregaDeclaracao(insere("DECLARACAO", declaracaoCompleta()));
        Guarda_Registros_Correntes();
        Limpa_Registros_Correntes();
        const tpDeclaracao limpa = Declaracao_Corrente;
        Guarda_Registros_Correntes();
        carregaDeclaracao(insere("DECLARACAO", declaracaoCompleta()));
        Restaura_Registros_Correntes();
        QVERIFY(Declaracao_Corrente == limpa);
        QCOMPARE(Declaracao_Corrente.In_Declaracao, 0);
    }

    void loading_by_key_rebuilds_the_tree_of_the_loaded_declaration()
    {
        const int chave = insere("DECLARACAO", declaracaoCompleta());
        // The hook notes the current key at the moment it is called. The expected list of exactly
        // one key therefore proves two things: it runs once per load, and it runs after the record
        // has been filled.
        QList<int> vistas;
        UiHooks::Monta_Arvore_Fichas = [&] { vistas << Declaracao_Corrente.In_Declaracao; };

        Banco::Carrega_Declaracao_Por_Id(chave);
        QCOMPARE(vistas, QList<int>{chave});
        QCOMPARE(Declaracao_Corrente.No_Natureza_Juridica.trimmed(), QString("Sociedade Empresária Limitada"));

        // An unknown key must raise before anything changes: the hook is not called again, so the
        // list still has one entry, and the record keeps the declaration loaded earlier.
        try {
            Banco::Carrega_Declaracao_Por_Id(chave + 100);
            QFAIL("a key that is not stored must be raised");
        } catch (const RuntimeError::Raised &e) {
            QCOMPARE(e.error.number, RuntimeError::NoCurrentRecord);
        }
        QCOMPARE(vistas, QList<int>{chave});
        QCOMPARE(Declaracao_Corrente.In_Declaracao, chave);
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_User_Types_Public)
#include "tst_User_Types_Public.moc"
