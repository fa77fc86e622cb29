/*
 * Checks the database schema for code that addresses fields by position: link columns first,
 * generated numbers in known places, declared types, defaults, and deletes that carry over to
 * dependent rows. Each test gets its own ProgramaTemporario from init, and the helpers reach its
 * data through the shared connection Banco::db(), so nothing here works until abre() has
 * succeeded. Table-wide tests loop over Banco::Lista_Tabelas_Declaracao(), so a table added to
 * that list is checked without touching them. The delete tests start from criaDeclaracaoCompleta,
 * which needs that list to name DECLARACAO first and parents before their children.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "platform/Schema.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Child tables and the parent whose sequence field (its field 1) they carry in field 0.
const QMap<QString, QString> Pais = {
    {"TC_REMETENTES_DESTINATARIO_DIVISAS", "TC_ENTRADAS_SAIDAS_EXTERIOR"},
    {"LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", "LE_LUCROS_EXTERIOR"},
    {"IPI_APURACAO_SALDO", "IPI_ESTABELECIMENTOS"},
    {"IPI_CREDITOS_DEBITOS", "IPI_ESTABELECIMENTOS"},
    {"IPI_REMETENTE_DESTINATARIO_MERC_INS", "IPI_ESTABELECIMENTOS"},
    {"IPI_ENTRADAS_SAIDAS_MERC_INS", "IPI_ESTABELECIMENTOS"},
    {"PJ_PARTICIPANTES_CONSORCIO", "PJ_PARTICIPACOES_CONSORCIOS"},
};

// The index of a name in this list is what the tests treat as the field number, counted from 0.
QStringList colunas(const QString &tabela)
{
    return Schema::colunas(Banco::db(), tabela);
}

// Returns -1 when the query fails or gives no row, so a broken statement cannot pass for the count
// of 0 that some tests expect.
int conta(const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(sql, valores, &q) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// PRAGMA table_info of one table: name -> (declared type, default, part of the key).
struct Campo
{
    // The default is kept as the SQL text SQLite reports: an empty-string default reads as two
    // quote characters, and a column without a default gives an empty QString.
    QString nome, tipo, padrao;
    // SQLite reports 0 for a column outside the primary key and its position in the key, from 1,
    // for the others, so any positive number means part of the key.
    bool chave = false;
};

// An unknown table and a failed query both give an empty list.
// declaration_tables_lead_with_their_link still notices this, because it compares the leading
// names before it loops over the fields.
QList<Campo> campos(const QString &tabela)
{
    QList<Campo> lista;
    QSqlQuery q(Banco::db());
    q.prepare("SELECT name, type, dflt_value, pk FROM pragma_table_info(?) ORDER BY cid");
    q.addBindValue(tabela);
    if (q.exec())
        while (q.next())
            lista << Campo{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() > 0};
    return lista;
}

// One row in every declaration table for a new declaration, children under their parents;
// returns the declaration's key.
qlonglong criaDeclaracaoCompleta(const QString &cnpj)
{
    // Stays 0 until the DECLARACAO row is stored, so any table listed before it would be linked to
    // 0.
    qlonglong declaracao = 0;
    QMap<QString, qlonglong> sequencia;
    for (const QString &tabela : Banco::Lista_Tabelas_Declaracao()) {
        const QString nome = Schema::tabelaSegura(Banco::db(), tabela);
        QSqlQuery q(Banco::db());
        bool ok;
        if (tabela == "DECLARACAO") {
            ok = Banco::Executa(QString("INSERT INTO %1 (Nu_CNPJ) VALUES (?)").arg(nome), {cnpj}, &q);
        } else {
            // The link is whatever column stands first, so the same statement serves tables led by
            // In_Declaracao and children led by their parent's number.
            const QString ligacao = Schema::colunaSegura(Banco::db(), tabela, colunas(tabela).value(0));
            // A child takes the number generated for its parent earlier in this loop:
            // IPI_APURACAO_SALDO gets the id of the IPI_ESTABELECIMENTOS row. With the parent not
            // yet inserted, value() would give 0.
            const qlonglong valor = Pais.contains(tabela) ? sequencia.value(Pais[tabela]) : declaracao;
            ok = Banco::Executa(QString("INSERT INTO %1 (%2) VALUES (?)").arg(nome, ligacao), {valor}, &q);
        }
        if (!ok) {
            // The 0 returned below means failure. Generated keys start at 1, which is why callers
            // test for a result above 0.
            qWarning() << tabela << q.lastError().text();
            return 0;
        }
        if (tabela == "DECLARACAO")
            declaracao = q.lastInsertId().toLongLong();
        // For a parent this id is also its sequence field, since an INTEGER primary key in SQLite
        // is the row's own id.
        sequencia[tabela] = q.lastInsertId().toLongLong();
    }
    const QVariantList chave{declaracao};
    // These tables are filled outside the loop. PARAMETROS_FISCAIS is inserted without column
    // names, so it depends on the three-column layout that transport_rows_are_inserted_by_position
    // fixes.
    if (!Banco::Executa("INSERT INTO ERRO_PENDENCIA (In_Declaracao, Nu_Mensagem, In_Modulo) VALUES (?, '000010', 1)", chave)
        || !Banco::Executa("INSERT INTO PARAMETROS_FISCAIS VALUES (?, '0', '0')", chave)
        || !Banco::Executa("INSERT INTO Chaves_TXT (In_Declaracao, Co_Chave) VALUES (?, 'R020000')", chave))
        return 0;
    return declaracao;
}

}

class tst_Esquema : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row. The delete tests count
    // whole tables, so they need a start without declarations left by another test.
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
    }
    // Releasing here ends the old program before init builds the next; the assignment in init
    // alone would construct the new one while the old was still alive.
    void cleanup() { programa.reset(); }

    void the_header_names_this_build()
    {
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec("SELECT Versao, AnoCalendario, AnoExercicio FROM HEADER") && q.next());
        QCOMPARE(q.value(0).toString(), QString("KOVA2011100"));
        QCOMPARE(q.value(1).toString(), QString("2010"));
        QCOMPARE(q.value(2).toString(), QString("2011"));
    }

    void municipalities_are_code_name_state()
    {
        // Only the first three positions are fixed, so further columns may follow them.
        QCOMPARE(colunas("CB_MUNICIPIO").mid(0, 3), (QStringList{"Co_Municipio", "No_Municipio", "Sg_UF"}));
        // The lookups filter municipalities by Co_Uf; a row added by position answers to it.
        QVERIFY(Banco::Executa("DELETE FROM CB_MUNICIPIO WHERE Sg_UF = 'MS'"));
        // Without a column list SQLite wants a value for each ordinary column, so Co_Uf has to
        // draw its content from these three values. The delete above makes the count of 1 exact,
        // whatever MS rows were delivered.
        QVERIFY(Banco::Executa("INSERT INTO CB_MUNICIPIO VALUES ('1178', 'FIGUEIRAO', 'MS')"));
        QCOMPARE(conta("SELECT count(*) FROM CB_MUNICIPIO WHERE Co_Uf = ?", {"MS"}), 1);
    }

    void every_declaration_table_exists()
    {
        for (const QString &tabela : Banco::Lista_Tabelas_Declaracao())
            QVERIFY2(Schema::tabelaExiste(Banco::db(), tabela), qPrintable(tabela));
    }

    // A declaration made beside a stored one copies, by position, the columns from 65 to the
    // last but one: the key and the 64 columns of a new declaration come first, and the
    // journal's pointer to another row stands last, out of the copy's reach.
    void declaration_puts_new_columns_first_and_the_journal_key_last()
    {
        const QStringList esperadas = {
            "In_Declaracao", "Nu_CNPJ", "In_Situacao_Declaracao", "In_Evento", "Da_Evento", "In_Desenquadramento",
            "Da_Desenquadramento", "In_Retificadora", "Nu_RecDecRetificada", "Da_Periodo_Inicial", "Da_Periodo_Final",
            "In_Forma_Tributacao", "In_Forma_Apuracao", "In_Qualificacao_PJ", "In_Tipo_Entidade_Imunes_Isentas",
            "In_PJ_Sujeita_Aliquota_CSLL_15", "In_Oper_Exterior", "In_Oper_Exterior_Pessoa", "In_Doacoes_Eleitorais",
            "In_Lucro_Exploracao", "In_Lucro_Exterior", "In_Fundos_Clubes", "In_AtivRural", "In_Refis", "In_Paes",
            "In_Ativo_Exterior", "In_Participacao_Coligadas", "In_Pj_Com_Exportadora", "In_Efetuou_Vendas_Exportadora",
            "In_Participacoes_Consorcios", "In_Rendimentos_Exterior_NResidentes", "In_Pagamentos_Exterior_NResidentes",
            "In_Comercio_Eletronico", "In_Royalties_Recebidos", "In_Royalties_Pagos", "In_Rendimentos_Brasil_Exterior",
            "In_Pagamentos_Brasil_Exterior", "In_Capacitacao_Informatica", "In_Inovacao_Tecnologica", "In_Repes_Recap",
            "In_Polo_Manaus", "In_ZPE", "In_ALC", "In_Isencao_Reducao", "In_FinorFinamFunres", "In_IPI",
            "In_Trimestres_Real", "In_Trimestres_Presumido", "In_Trimestres_Arbitramento", "In_Trimestres_Periodo",
            "In_Periodos_Estimativa", "In_Meses_Real", "In_Meses_Presumido", "In_Meses_Arbitramento", "In_Meses_Periodo",
            "In_Trimestres_Apuracao_IR_CSLL", "In_Meses_Apuracao_IR_CSLL", "Pri_Trimestre_Periodo", "Ult_Trimestre_Periodo",
            "Pri_Mes_Periodo", "Ult_Mes_Periodo", "Pri_Trimestre_Arbitramento", "In_Qtd_Trimestres_Periodo",
            "In_Qtd_Meses_Periodo", "In_Operacao"};
        // Guards the expected list itself: a name lost or doubled in it would shift the comparison
        // below.
        QCOMPARE(esperadas.size(), 65);
        const QStringList todas = colunas("DECLARACAO");
        QCOMPARE(todas.mid(0, 65), esperadas);
        QCOMPARE(todas.last(), QString("In_Decla_Excluida"));
        // The range runs from index 65 to the one before the last. With 100 columns, mid(65, 34)
        // gives 65 to 98 and leaves out 99, the journal's column.
        const QStringList copiadas = todas.mid(65, todas.size() - 66);
        // These registration fields must lie inside the copied range, or a declaration made beside
        // a stored one would start without them.
        for (const QString &registro : {"No_Nome_Empresarial", "Co_UF_Logradouro", "Co_Municipio", "No_Email"})
            QVERIFY2(copiadas.contains(registro), qPrintable(registro));
    }

    void transport_rows_are_inserted_by_position()
    {
        // The whole list is compared, not just its start, because an insert by position fails on
        // an additional column as much as on a changed order.
        QCOMPARE(colunas("TRANSPORTE"),
                 (QStringList{"In_Declaracao", "In_Ficha", "Seq_Campo", "In_Periodo", "In_Coluna", "Va_Transporte"}));
        QCOMPARE(colunas("PARAMETROS_FISCAIS"), (QStringList{"In_Declaracao", "ParametroFiscal", "ParametroValor"}));
    }

    // Rows are created, selected and copied by the key fields found before the first Linha_.
    void line_tables_keep_every_key_field_before_the_first_line()
    {
        const QStringList chaves = {"In_Declaracao", "In_Ficha", "In_Trimestre", "In_Mes", "In_Coluna", "In_Decendio",
                                    "In_Forma_Calc", "In_PJ_Enquadrada", "In_Escrituracao", "In_Seq_Estabelecimento",
                                    "In_Seq_Empresa"};
        QStringList vistas;
        for (const QString &tabela : Banco::Lista_Tabelas_Declaracao()) {
            const QStringList nomes = colunas(tabela);
            // Matches names made only of Linha_ and at least two digits, so Linha_01 and Linha_100
            // count while a Linha_ name with another ending does not.
            const qsizetype primeira = nomes.indexOf(QRegularExpression("^Linha_\\d\\d+$"));
            if (primeira < 0)
                continue;
            vistas << tabela;
            // A key field standing at or after the first line would be missed by code that stops
            // looking there.
            for (qsizetype i = primeira; i < nomes.size(); ++i)
                QVERIFY2(!chaves.contains(nomes[i]), qPrintable(tabela + "." + nomes[i]));
            // Either period column is enough, but one of them must stand among the leading fields.
            const bool temPeriodo = nomes.mid(0, primeira).contains("In_Trimestre")
                || nomes.mid(0, primeira).contains("In_Mes");
            QVERIFY2(temPeriodo, qPrintable(tabela));
        }
        // Without this the test could pass by skipping everything: if the pattern stopped
        // matching, every table would take the continue above.
        QVERIFY(vistas.contains("PJ_DESPESAS_CUSTOS") && vistas.contains("IPI_CREDITOS_DEBITOS"));
    }

    // The repeat-values copy treats field i (from 3) of both tables as item i - 2, up to a last
    // field per sheet; months of 68B and 69 are fields 3 to 14.
    void positional_line_tables_data()
    {
        QTest::addColumn<QString>("tabela");
        // An index, not a count: 83 means that fields 3 to 83 are Linha_01 to Linha_81.
        QTest::addColumn<int>("ultimoCampo");
        // A sheet and its CRITERIOS counterpart carry the same last field, so a change to one of
        // the pair has to be made in both tables and both rows.
        QTest::newRow("06 (source of 07)") << "PJ_DEMONSTRACAO_RESULTADO" << 83;
        QTest::newRow("07") << "PJ_DEMONSTRACAO_RESULTADO_CRITERIOS" << 83;
        QTest::newRow("36") << "PJ_BALANCO_PATRIMONIAL_ATIVO" << 65;
        QTest::newRow("36E") << "PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS" << 65;
        QTest::newRow("37") << "PJ_BALANCO_PATRIMONIAL_PASSIVO" << 46;
        QTest::newRow("37E") << "PJ_BALANCO_PATRIMONIAL_PASSIVO_CRITERIOS" << 46;
        QTest::newRow("38") << "PJ_LUCROS_PREJUIZOS_ACUMULADOS" << 15;
        QTest::newRow("38A") << "PJ_LUCROS_PREJUIZOS_ACUMULADOS_CRITERIOS" << 15;
        QTest::newRow("68B months") << "PJ_INFORMACOES_REFIS_IMUNES_ISENTAS" << 14;
        QTest::newRow("69 months") << "PJ_INFORMACOES_PAES" << 14;
    }

    void positional_line_tables()
    {
        QFETCH(QString, tabela);
        QFETCH(int, ultimoCampo);
        const QStringList nomes = colunas(tabela);
        QCOMPARE(nomes.mid(0, 3), (QStringList{"In_Declaracao", "In_Trimestre", "In_Coluna"}));
        // Strictly greater, because the last field is an index; this also keeps nomes[i] below
        // within the list.
        QVERIFY(nomes.size() > ultimoCampo);
        // Field 3 must be Linha_01 and field 14 Linha_12: the number is i - 2, padded with a zero
        // to two digits.
        for (int i = 3; i <= ultimoCampo; ++i)
            QCOMPARE(nomes[i], QString("Linha_%1").arg(i - 2, 2, 10, QChar('0')));
    }

    // The backup selects a table by its leading link fields, and the copies leave the row's own
    // number (field 1, or 2 after In_Ficha) to the database.
    void declaration_tables_lead_with_their_link_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("inicio");
        // The index of the number the database generates for the row, or -1 for a table that has
        // none.
        QTest::addColumn<int>("numeroProprio");
        QTest::newRow("list") << "PJ_IR_FONTE" << QStringList{"In_Declaracao"} << 1;
        // In_Ficha tells apart the sheets that share one table, and it moves the row's own number
        // from field 1 to field 2.
        QTest::newRow("shared list") << "PJ_DIRIGENTES_SOCIOS_TITULAR" << QStringList{"In_Declaracao", "In_Ficha"} << 2;
        QTest::newRow("shared list 42/44") << "PJ_ROYALTIES_RECEBIDOS_PAGOS" << QStringList{"In_Declaracao", "In_Ficha"} << 2;
        QTest::newRow("shared list 52/53") << "PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES"
                                           << QStringList{"In_Declaracao", "In_Ficha"} << 2;
        QTest::newRow("assets abroad") << "PJ_BENS_EXTERIOR" << QStringList{"In_Declaracao"} << 1;
        // In a parent the second leading column is the generated number itself, and the child
        // tables repeat it as their field 0.
        QTest::newRow("parent 60") << "TC_ENTRADAS_SAIDAS_EXTERIOR" << QStringList{"In_Declaracao", "In_Seq_Ent_Sai"} << 1;
        QTest::newRow("child 61") << "TC_REMETENTES_DESTINATARIO_DIVISAS" << QStringList{"In_Seq_Ent_Sai", "In_Ficha"} << 2;
        QTest::newRow("parent 62") << "LE_LUCROS_EXTERIOR" << QStringList{"In_Declaracao", "In_Seq_Empresa"} << 1;
        // No index equals -1, so for this row the test demands that no field be an INTEGER key.
        QTest::newRow("child 63") << "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO" << QStringList{"In_Seq_Empresa"} << -1;
        QTest::newRow("parent 64") << "IPI_ESTABELECIMENTOS" << QStringList{"In_Declaracao", "In_Seq_Estabelecimento"} << 1;
        QTest::newRow("child 65") << "IPI_APURACAO_SALDO" << QStringList{"In_Seq_Estabelecimento"} << -1;
        QTest::newRow("child 66") << "IPI_CREDITOS_DEBITOS" << QStringList{"In_Seq_Estabelecimento", "In_Ficha"} << -1;
        QTest::newRow("child 67") << "IPI_REMETENTE_DESTINATARIO_MERC_INS" << QStringList{"In_Seq_Estabelecimento", "In_Ficha"}
                                  << 2;
        QTest::newRow("child 68") << "IPI_ENTRADAS_SAIDAS_MERC_INS" << QStringList{"In_Seq_Estabelecimento", "In_Ficha"} << 2;
        QTest::newRow("parent 69") << "PJ_PARTICIPACOES_CONSORCIOS"
                                   << QStringList{"In_Declaracao", "In_Seq_Participacoes"} << 1;
        // The link here has a name of its own, In_Seq_Pai, so the child is tied to its parent by
        // position and not by a shared column name.
        QTest::newRow("child 70") << "PJ_PARTICIPANTES_CONSORCIO" << QStringList{"In_Seq_Pai"} << 1;
    }

    void declaration_tables_lead_with_their_link()
    {
        QFETCH(QString, tabela);
        QFETCH(QStringList, inicio);
        QFETCH(int, numeroProprio);
        const QList<Campo> lista = campos(tabela);
        QStringList nomes;
        for (const Campo &c : lista)
            nomes << c.nome;
        QCOMPARE(nomes.mid(0, inicio.size()), inicio);
        // Checks both directions: the field at numeroProprio must be an INTEGER key and no other
        // field may be one. SQLite fills in a left-out value only for a key declared exactly
        // INTEGER, so a LONG key would not do.
        for (int i = 0; i < lista.size(); ++i)
            QCOMPARE(lista[i].chave && lista[i].tipo == "INTEGER", i == numeroProprio);
    }

    // The backup writes each field by its type and declared size; it knows no other types.
    void declaration_fields_carry_a_backup_type_and_text_its_size()
    {
        // Anchored at both ends, so TEXT(14) passes while a TEXT without a size, or INT, fails.
        const QRegularExpression tipos("^(TEXT\\(\\d+\\)|BYTE|INTEGER|LONG|SINGLE|DOUBLE|BOOLEAN)$");
        for (const QString &tabela : Banco::Lista_Tabelas_Declaracao())
            for (const Campo &c : campos(tabela)) {
                const QString onde = tabela + "." + c.nome + " " + c.tipo;
                QVERIFY2(tipos.match(c.tipo).hasMatch(), qPrintable(onde));
                if (c.nome.startsWith("Va_") || c.nome.startsWith("Valor"))
                    QVERIFY2(c.tipo == "DOUBLE", qPrintable(onde));
                // A free text starts empty; an amount, a date or a one-character answer at 0.
                if (c.nome.startsWith("Linha_"))
                    QVERIFY2(c.padrao == (c.tipo.startsWith("TEXT(") && c.tipo != "TEXT(1)" ? "''" : "0"),
                             qPrintable(onde + " default " + c.padrao));
            }
    }

    // A row holding only its key fields reads 0 on every line.
    void a_row_created_with_its_keys_reads_zero_lines()
    {
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000181')", {}, &q));
        // The line columns are left out on purpose, so whatever they hold afterwards comes from
        // the defaults in the schema.
        QVERIFY(Banco::Executa("INSERT INTO PJ_INFORMACOES_GERAIS_LUCRO_REAL (In_Declaracao, In_Trimestre, In_Coluna) "
                               "VALUES (?, 4, 1)", {q.lastInsertId()}));
        QVERIFY(q.exec("SELECT Linha_01, Linha_18 FROM PJ_INFORMACOES_GERAIS_LUCRO_REAL") && q.next());
        // A NULL also converts to 0.0, so the comparison below could not tell a missing default
        // from a zero without this check.
        QVERIFY(!q.value(0).isNull());
        QCOMPARE(q.value(0).toDouble(), 0.0);
        QCOMPARE(q.value(1).toString(), QString("0"));  // an answer line: the text "0", none chosen
    }

    void deleting_a_declaration_removes_its_rows_from_every_table()
    {
        const qlonglong apagada = criaDeclaracaoCompleta("11222333000181");
        // The second declaration shows that the delete spares rows that belong to another one.
        const qlonglong mantida = criaDeclaracaoCompleta("11444777000161");
        QVERIFY(apagada > 0 && mantida > 0);
        // An import records issues of a file before its declaration exists.
        QVERIFY(Banco::Executa("INSERT INTO ERRO_PENDENCIA (In_Declaracao, Nu_Mensagem, In_Modulo) VALUES (0, '900001', 3)"));

        // The only delete the test issues; the rows in all the other tables have to go as a
        // consequence of it.
        QVERIFY(Banco::Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {apagada}));

        // ERRO_PENDENCIA is counted separately below, since it keeps two rows: that of the
        // remaining declaration and the one stored under 0.
        QStringList tabelas = Banco::Lista_Tabelas_Declaracao();
        tabelas << "PARAMETROS_FISCAIS" << "Chaves_TXT";
        for (const QString &tabela : tabelas) {
            const QString nome = Schema::tabelaSegura(Banco::db(), tabela);
            // Two rows were created and one must be left. For children that do not carry
            // In_Declaracao this total is the whole proof; the others are also checked for the
            // right owner.
            QCOMPARE(conta(QString("SELECT count(*) FROM %1").arg(nome)), 1);
            if (colunas(tabela).first() == "In_Declaracao")
                QCOMPARE(conta(QString("SELECT count(*) FROM %1 WHERE In_Declaracao = ?").arg(nome), {mantida}), 1);
        }
        QCOMPARE(conta("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Declaracao = ?", {apagada}), 0);
        QCOMPARE(conta("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Declaracao = ?", {mantida}), 1);
        QCOMPARE(conta("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Declaracao = 0"), 1);
    }

    void deleting_a_parent_row_removes_only_its_children()
    {
        const qlonglong declaracao = criaDeclaracaoCompleta("11222333000181");
        QVERIFY(declaracao > 0);
        QSqlQuery q(Banco::db());
        // A second establishment in the same declaration; the first, made by
        // criaDeclaracaoCompleta, already has a row in each child table.
        QVERIFY(Banco::Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao) VALUES (?)", {declaracao}, &q));
        const qlonglong outro = q.lastInsertId().toLongLong();
        QVERIFY(Banco::Insere_Creditos_Debitos_IPI(outro));

        QVERIFY(Banco::Executa("DELETE FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento <> ?", {outro}));

        QCOMPARE(conta("SELECT count(*) FROM IPI_CREDITOS_DEBITOS WHERE In_Seq_Estabelecimento = ?", {outro}), 6);
        // The total equals the count for the kept establishment, so the child row of the deleted
        // one is gone.
        QCOMPARE(conta("SELECT count(*) FROM IPI_CREDITOS_DEBITOS"), 6);
        // The only row here belonged to the deleted establishment, whereas the PJ_IR_FONTE row
        // below hangs on the declaration and has to stay.
        QCOMPARE(conta("SELECT count(*) FROM IPI_APURACAO_SALDO"), 0);
        QCOMPARE(conta("SELECT count(*) FROM PJ_IR_FONTE"), 1);
    }

    // A memo keeps its text: a numeric-looking message is not turned into a number.
    void a_memo_keeps_leading_zeros()
    {
        // A code no delivered message uses.
        QVERIFY(Banco::Executa("INSERT INTO CB_MENSAGENS (CO_MENSAGEM, No_Mensagem) VALUES ('000000', '00123')"));
        QSqlQuery q(Banco::db());
        // In a column of numeric affinity SQLite would store 123, and this filter would still
        // match because the literal is converted too. The text comparisons below are what reveal
        // the loss.
        QVERIFY(q.exec("SELECT CO_MENSAGEM, No_Mensagem FROM CB_MENSAGENS WHERE No_Mensagem = '00123'") && q.next());
        QCOMPARE(q.value(0).toString(), QString("000000"));
        QCOMPARE(q.value(1).toString(), QString("00123"));
    }

private:
    std::unique_ptr<ProgramaTemporario> programa;
};

// No widget is used, so a QCoreApplication is enough. The moc file is included because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_Esquema)
#include "tst_Esquema.moc"
