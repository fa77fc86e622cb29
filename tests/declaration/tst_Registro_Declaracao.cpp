/*
 * Checks what creating a declaration writes: which columns come from the pending record, which
 * from a stored declaration, and what is left after a failure. The tests fill the global
 * Nova_Declaracao, call Inclui_Registro_Declaracao or Cria_Declaracao, and then read the new key
 * from Nova_Declaracao.In_Declaracao to query the tables. Cria_Declaracao also makes the new
 * declaration the global Declaracao_Corrente and gives it a representative row. These records
 * outlive a test, so Nova_Declaracao is assigned again before a creation, while init opens another
 * temporary program for the tables.
 */
#include "Declaracao_Teste.h"
#include "TestSupport.h"
#include "platform/RuntimeError.h"
#include "platform/TransactionScope.h"

#include <QTest>

#include <memory>

using User_Types_Public::Declaracao_Corrente;
using User_Types_Public::Nova_Declaracao;

namespace {

// A stored declaration with registration data, a representative and a
// journal mark of its own, as an import or restore may leave one.
int Armazenada()
{
    // In_Importacao '1', In_Operacao 999 and In_Decla_Excluida 77 differ from the '0', 7 and 0 the
    // mode 6 test expects in its new row, so a column copied against the rule shows up there.
    const int chave = Teste::Cria(Teste::Nova());
    Teste::Consulta(QStringLiteral("UPDATE DECLARACAO SET No_Nome_Empresarial = 'Empresa Armazenada', "
                                   "Co_Municipio = '7107', No_Email = 'a@b.c', Va_RBT = 1234.5, In_Importacao = '1', "
                                   "In_Operacao = 999, In_Decla_Excluida = 77 WHERE In_Declaracao = ?"),
                    {chave});
    Teste::Consulta(QStringLiteral("UPDATE REPRESENTANTE_RESPONSAVEL SET No_Representante = 'Fulano', "
                                   "Nu_CPF_Representante = '12345678909', Nu_Fax_responsavel = '5551234' "
                                   "WHERE In_Declaracao = ?"),
                    {chave});
    return chave;
}

}

class tst_Registro_Declaracao : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Teste::Prepara_Programa();
    }

    // Destroys the old program before the next init; the assignment there alone would build the
    // new one while the old still existed.
    void cleanup() { programa.reset(); }

    // The masks are those of the period stored, whatever the record held.
    void a_new_row_holds_the_64_columns_and_the_recomputed_masks()
    {
        tpNovaDeclaracao d = Teste::Nova();
        // The record claims twelve months, four quarters and first month 1, but the period starts
        // on 0104, day then month. April onwards gives '000' plus nine ones, quarters '0111' and
        // first month 4.
        d.Da_Periodo_Inicial = QStringLiteral("0104");
        d.In_Meses_Periodo.Define(QStringLiteral("111111111111"));
        d.In_Trimestres_Periodo.Define(QStringLiteral("1111"));
        d.Pri_Mes_Periodo = 1;
        Nova_Declaracao = d;

        Registro_Declaracao::Inclui_Registro_Declaracao(0, 9, 7);
        const int chave = Nova_Declaracao.In_Declaracao;
        QVERIFY(chave > 0);
        const QSqlRecord linha = Teste::Linha_Declaracao(chave);
        QCOMPARE(linha.value("In_Meses_Periodo").toString(), QString("000111111111"));
        QCOMPARE(linha.value("In_Trimestres_Periodo").toString(), QString("0111"));
        QCOMPARE(linha.value("Pri_Mes_Periodo").toInt(), 4);
        QCOMPARE(linha.value("In_Operacao").toInt(), 9);
        // Compared as text, because the value read back may have another type than the one in the
        // list; a null and an empty text count as equal here.
        const auto colunas = User_Types_Public::Colunas_Declaracao(Nova_Declaracao, 9);
        QCOMPARE(colunas.size(), 64);
        for (const auto &[coluna, valor] : colunas)
            QVERIFY2(linha.value(coluna).toString() == valor.toString(), qPrintable(coluna));
        // Mode 7 takes nothing from anywhere.
        QVERIFY(linha.isNull("No_Nome_Empresarial"));
        QCOMPARE(linha.value("In_Decla_Excluida").toInt(), 0);
    }

    // Mode 6 takes the stored row's registration columns by name, a column
    // added to the table after the others among them, but never the journal
    // nor the mark of an imported declaration.
    void beside_a_stored_row_its_registration_columns_are_taken_over()
    {
        // Added while the program is running, so Colunas_Cadastrais can name it only by looking at
        // the table; a fixed list of names would miss it.
        QVERIFY(Teste::Consulta(QStringLiteral("ALTER TABLE DECLARACAO ADD COLUMN No_Acrescentada TEXT(10)")).isActive());
        const int armazenada = Armazenada();
        Teste::Consulta(QStringLiteral("UPDATE DECLARACAO SET No_Acrescentada = 'nova' WHERE In_Declaracao = ?"),
                        {armazenada});
        QVERIFY(Registro_Declaracao::Colunas_Cadastrais().contains(QStringLiteral("No_Acrescentada")));

        // The pending record's own answers, form '2' and In_Retificadora '1', have to survive the
        // columns taken over from the stored row.
        tpNovaDeclaracao d = Teste::Nova(QStringLiteral("2"));
        d.In_Retificadora = QStringLiteral("1");
        Nova_Declaracao = d;
        Registro_Declaracao::Inclui_Registro_Declaracao(armazenada, 7, 6);
        const QSqlRecord linha = Teste::Linha_Declaracao(Nova_Declaracao.In_Declaracao);
        QCOMPARE(linha.value("No_Nome_Empresarial").toString(), QString("Empresa Armazenada"));
        QCOMPARE(linha.value("Co_Municipio").toString(), QString("7107"));
        QCOMPARE(linha.value("No_Email").toString(), QString("a@b.c"));
        QCOMPARE(linha.value("No_Acrescentada").toString(), QString("nova"));
        QCOMPARE(linha.value("Va_RBT").toDouble(), 1234.5);
        QCOMPARE(linha.value("In_Importacao").toString(), QString("0"));
        QCOMPARE(linha.value("In_Operacao").toInt(), 7);
        QCOMPARE(linha.value("In_Decla_Excluida").toInt(), 0);
        QCOMPARE(linha.value("In_Forma_Tributacao").toString(), QString("2"));
        QCOMPARE(linha.value("In_Retificadora").toString(), QString("1"));
        QCOMPARE(linha.value("In_Trimestres_Presumido").toString(), QString("1111"));
    }

    // With flag -1 the creation also writes rows in GRUPO_IRPJ and PJ_LUCRO_REAL; with 0 those
    // tables have none for the key. The representative row is made in both cases.
    void the_created_declaration_becomes_current_with_its_rows_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("linhas");
        QTest::newRow("a brand-new declaration") << -1 << true;
        QTest::newRow("one the rebuild fills") << 0 << false;
    }

    void the_created_declaration_becomes_current_with_its_rows()
    {
        QFETCH(int, flag);
        QFETCH(bool, linhas);
        Nova_Declaracao = Teste::Nova();
        Registro_Declaracao::Cria_Declaracao(0, 0, 7, short(flag));
        const int chave = Nova_Declaracao.In_Declaracao;
        QCOMPARE(Declaracao_Corrente.In_Declaracao, chave);
        QCOMPARE(VarPublica::Fichas_Declaracao[0][1], QString("01"));
        QCOMPARE(Teste::Conta("SELECT count(*) FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ? "
                              "AND No_Representante IS NULL AND No_Email_Responsavel IS NULL",
                              {chave}),
                 1);
        QCOMPARE(Teste::Conta("SELECT count(*) FROM GRUPO_IRPJ WHERE In_Declaracao = ?", {chave}), linhas ? 1 : 0);
        QCOMPARE(Teste::Conta("SELECT count(*) FROM PJ_LUCRO_REAL WHERE In_Declaracao = ?", {chave}) > 0, linhas);
    }

    void the_representative_is_copied_whole_or_not_at_all()
    {
        const int armazenada = Armazenada();
        Nova_Declaracao = Teste::Nova();
        // Copia_Representante receives only the source key, so the target comes from what
        // Cria_Declaracao left in the globals; creating has to come first.
        Registro_Declaracao::Cria_Declaracao(armazenada, 0, 6, 0);
        Registro_Declaracao::Copia_Representante(armazenada);
        const int nova = Nova_Declaracao.In_Declaracao;
        // A missing row gives an empty record. Had the source none, the loop below would compare
        // nothing, and the fax number checked after it would be what fails.
        const auto linha = [](int chave) {
            QSqlQuery q = Teste::Consulta(QStringLiteral("SELECT * FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?"),
                                          {chave});
            return q.next() ? q.record() : QSqlRecord();
        };
        const QSqlRecord copia = linha(nova);
        const QSqlRecord original = linha(armazenada);
        // Starts at 1 because the keys have to differ: with In_Declaracao as the first column, the
        // others must all be equal.
        for (int i = 1; i < original.count(); ++i)
            QVERIFY2(copia.value(i) == original.value(i), qPrintable(original.fieldName(i)));
        QCOMPARE(copia.value("Nu_Fax_responsavel").toString(), QString("5551234"));

        // A stored declaration without a representative row: the new one keeps
        // its own, empty.
        Teste::Consulta(QStringLiteral("DELETE FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?"), {armazenada});
        Nova_Declaracao = Teste::Nova();
        Registro_Declaracao::Cria_Declaracao(armazenada, 0, 6, 0);
        Registro_Declaracao::Copia_Representante(armazenada);
        QCOMPARE(Teste::Conta("SELECT count(*) FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ? "
                              "AND No_Representante IS NULL",
                              {Nova_Declaracao.In_Declaracao}),
                 1);
    }

    // A creation that fails half-way leaves nothing and puts the current
    // declaration back.
    void a_failing_creation_leaves_nothing()
    {
        const int anterior = Teste::Cria(Teste::Nova());
        const QStringList antes = Teste::Todas_As_Linhas();
        // The trigger fires only on an insert into GRUPO_IRPJ, which is why the creation below
        // passes flag -1; with 0 nothing would be inserted there and nothing would fail.
        QVERIFY(Teste::Consulta(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON GRUPO_IRPJ "
                                               "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END"))
                    .isActive());
        Nova_Declaracao = Teste::Nova(QStringLiteral("2"));
        QVERIFY_THROWS_EXCEPTION(RuntimeError::Raised, Registro_Declaracao::Cria_Declaracao(anterior, 0, 6, -1));
        QCOMPARE(Teste::Todas_As_Linhas(), antes);
        QCOMPARE(Declaracao_Corrente.In_Declaracao, anterior);
        // The failed creation had form '2', so '1' shows that more than the key of the current
        // record came back.
        QCOMPARE(Declaracao_Corrente.In_Forma_Tributacao, QString("1"));
        QCOMPARE(Nova_Declaracao.In_Declaracao, 0);
        // Depth 0 means that the exception left no transaction open on the connection.
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }
};

QTEST_GUILESS_MAIN(tst_Registro_Declaracao)
#include "tst_Registro_Declaracao.moc"
