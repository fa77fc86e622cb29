/*
 * Checks the rules by which Tree_View decides which form a sheet opens, whether a dependent sheet
 * may open, and which parent row is current. Each case runs on a temporary database with one new
 * declaration, made current through global state that is set before the case and cleared after it.
 * Cases insert parent rows, let Prepara_Raiz choose the current ones, then ask
 * Verifica_Ficha_Dependente for the reason a sheet is blocked, where an empty string means it may
 * open. Table-driven cases take their rows from the function of the same name ending in _data.
 */
#include "Declaracao_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "shell/Tree_View.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// These texts are compared whole with what Verifica_Ficha_Dependente returns, so a change of
// wording or accent there has to be made here too.
const QString Sem_Exportacao = "Nenhuma Operação de Exportação incluída";
const QString Sem_Importacao = "Nenhuma Operação de Importação incluída";
const QString Sem_Empresa = "Nenhuma Empresa incluída";
const QString Sem_Lider = "Nenhum Consórcio em que o declarante participa como empresa líder incluído na ficha 64";
// Differs from Sem_Lider: this one is expected when the declaration does have a consortium led by
// the declarant, but the current row is not it.
const QString Nao_Lider =
    "Informações sobre Participantes do Consórcio apenas para declarante na condição de empresa líder do consórcio";

// Zero stands for no parent row chosen. These are globals that outlive a test case, so a key left
// over from one case would otherwise look like a chosen row in the next.
void Zera_Pais()
{
    VarPublica::Seq_Exportacao_Corrente = 0;
    VarPublica::Seq_Importacao_Corrente = 0;
    VarPublica::Seq_Empresa_Corrente = 0;
    VarPublica::Seq_Participacao_Corrente = 0;
}

}

class tst_Tree_View_Fichas : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Key of the declaration init creates for the running case. Helpers that insert rows take it
    // as the owner.
    int declaracao = 0;

    // The rows a case starts from, by word: "exportacao", "importacao",
    // "empresa", "lider" and "nao_lider" (consortia), in order; "outra:" before a
    // word puts the row in another declaration.
    void insere(const QStringList &linhas)
    {
        // The second declaration is inserted on every call, even when no word asks for it, so the
        // checks run with a foreign declaration present.
        const int outra = Declaracao_Teste::Insere();
        for (QString linha : linhas) {
            int chave = declaracao;
            // The prefix has six characters, which mid(6) drops: "outra:exportacao" becomes
            // "exportacao" with the other declaration as its owner.
            if (linha.startsWith("outra:")) {
                chave = outra;
                linha = linha.mid(6);
            }
            // Stays zero when the word matches no branch, so a misspelt word in a data row fails
            // the check below, with the word in the message, instead of quietly inserting nothing.
            int seq = 0;
            // Exports are operations of sheet 30 and imports of sheet 32; both go in with order 1.
            // For consortia, "1" marks the declarant as leader and "2" marks another company.
            if (linha == "exportacao")
                seq = Declaracao_Teste::Insere_Operacao(chave, "30", 1);
            else if (linha == "importacao")
                seq = Declaracao_Teste::Insere_Operacao(chave, "32", 1);
            else if (linha == "empresa")
                seq = Declaracao_Teste::Insere_Empresa(chave);
            else if (linha == "lider")
                seq = Declaracao_Teste::Insere_Consorcio(chave, "1");
            else if (linha == "nao_lider")
                seq = Declaracao_Teste::Insere_Consorcio(chave, "2");
            QVERIFY2(seq > 0, qPrintable(linha));
        }
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row sees
    // what another inserted. The order matters: the database must be open before the sheet tables
    // are loaded and the declaration is inserted.
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Banco::Carrega_Tabelas_Fichas();
        declaracao = Declaracao_Teste::Insere();
        QVERIFY(declaracao > 0);
        // Clears the whole record before the key is set, so no other field keeps a value from an
        // earlier case.
        User_Types_Public::Limpa_Declaracao_Corrente();
        User_Types_Public::Declaracao_Corrente.In_Declaracao = declaracao;
        Zera_Pais();
    }

    // Runs after a failed case as well, which keeps one failure from leaking its globals into the
    // next case.
    void cleanup()
    {
        programa.reset();
        Zera_Pais();
        User_Types_Public::Limpa_Declaracao_Corrente();
    }

    void a_sheet_opens_its_form_with_its_help_topic_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("formulario");
        QTest::addColumn<int>("contexto");
        // Number of the sheet whose current row this one depends on; empty for a sheet that stands
        // alone.
        QTest::addColumn<QString>("pai");
        // The registration sheets keep the topic of the sheet opened before.
        QTest::newRow("01") << "01" << "frmDadContr" << -1 << "";
        QTest::newRow("03") << "03" << "frmDadRepre" << -1 << "";
        // Variants of one number differ in topic and form.
        QTest::newRow("04A") << "04A" << "frmGenericoDuasColunas" << 7205 << "";
        QTest::newRow("04AR") << "04AR" << "frmGenericoDuasColunas" << 7205 << "";
        QTest::newRow("04B") << "04B" << "frmGenericoUmaColuna" << 8205 << "";
        QTest::newRow("05B two columns") << "05B" << "frmGenericoDuasColunas" << 8206 << "";
        QTest::newRow("06AR") << "06AR" << "frmGenericoDuasColunas" << 7207 << "";
        QTest::newRow("07C") << "07C" << "frmGenericoUmaColuna" << 4008 << "";
        QTest::newRow("09AR") << "09AR" << "frmGenericoDuasColunas" << 7210 << "";
        QTest::newRow("11") << "11" << "frmGenericoEstimativa" << 7212 << "";
        QTest::newRow("14B") << "14B" << "frmGenericoUmaColuna" << 7000 << "";
        QTest::newRow("16") << "16" << "frmGenericoEstimativa" << 7329 << "";
        QTest::newRow("17R") << "17R" << "frmGenericoDuasColunas" << 7330 << "";
        QTest::newRow("18B") << "18B" << "frmGenericoUmaColuna" << 7332 << "";
        QTest::newRow("19") << "19" << "frmIPIEstabelecimento" << 7634 << "";
        QTest::newRow("22") << "22" << "frmIPIGenericoTresColunas" << 7637 << "";
        QTest::newRow("26") << "26" << "frmGenericoBound" << 7641 << "";
        QTest::newRow("29A") << "29A" << "frmResumoEntradaSaida" << 7218 << "";
        QTest::newRow("29B") << "29B" << "frmGenericoUmaColuna" << 8242 << "";
        // The parent does not follow from the form: 26 opens the same form as 31 and has no
        // parent.
        QTest::newRow("31") << "31" << "frmGenericoBound" << 7220 << "30";
        QTest::newRow("32") << "32" << "frmTC_ExpImp" << 7221 << "";
        QTest::newRow("33") << "33" << "frmGenericoBound" << 7222 << "32";
        QTest::newRow("35") << "35" << "frmLE_Resultado" << 7224 << "34";
        QTest::newRow("36D") << "36D" << "frmGenericoDuasColunas" << 8255 << "";
        QTest::newRow("37E") << "37E" << "frmGenericoDuasColunas" << 8349 << "";
        QTest::newRow("38A") << "38A" << "frmGenericoUmaColuna" << 7229 << "";
        QTest::newRow("44 paid royalties") << "44" << "frmRoyaltiesRecebidosPagos" << 7909 << "";
        QTest::newRow("53") << "53" << "frmRendimentosPagamentosExtNResidentes" << 8250 << "";
        QTest::newRow("61B") << "61B" << "frmRendimentosDirigentes" << 7230 << "";
        QTest::newRow("63") << "63" << "frmFundosClubesInvestimento" << 5800 << "";
        QTest::newRow("65") << "65" << "frmGenericoBound" << 4010 << "64";
        QTest::newRow("67B") << "67B" << "frmInformacoesPresuArbit" << 4016 << "";
        QTest::newRow("68B") << "68B" << "frmGenericoUmaColuna" << 4020 << "";
        QTest::newRow("70") << "70" << "frmInformacoesPrevidenciarias" << 4024 << "";
    }

    void a_sheet_opens_its_form_with_its_help_topic()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, formulario);
        QFETCH(int, contexto);
        QFETCH(QString, pai);
        const std::optional<Tree_View::tpFormularioFicha> forma = Tree_View::Formulario_Ficha(ficha);
        // Ends the case here when the sheet is unknown, before the empty optional would be
        // dereferenced below.
        QVERIFY(forma);
        QCOMPARE(forma->Formulario, formulario);
        QCOMPARE(forma->Contexto_Ajuda, contexto);
        QCOMPARE(forma->Pai, pai);
    }

    // Every sheet the dictionary knows opens a form; a group, which has no
    // code, and the record types of the delivery file open none.
    void every_sheet_of_the_dictionary_has_a_form()
    {
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec("SELECT Nu_Ficha FROM DIC_FICHAS"));
        int fichas = 0;
        while (q.next()) {
            const QString ficha = q.value(0).toString().trimmed();
            // The size is tested first so that both index reads stay in range. "04A" passes and
            // counts as sheet 4; "R01" fails on its first character, and a code starting with 71
            // or more is skipped by the next test.
            const bool numero = ficha.size() >= 2 && ficha[0].isDigit() && ficha[1].isDigit();
            if (!numero || ficha.left(2).toInt() > 70)
                continue;
            ++fichas;
            QVERIFY2(Tree_View::Formulario_Ficha(ficha), qPrintable(ficha));
        }
        // Without a minimum count, an empty or badly filtered dictionary would skip the loop body
        // and the case would pass having checked nothing.
        QVERIFY(fichas > 90);
        QVERIFY(!Tree_View::Formulario_Ficha(""));
        QVERIFY(!Tree_View::Formulario_Ficha("R01"));
        // A bare number is not enough where the sheet exists as variants: 04A, 04AR and 04B have
        // forms, 04 has none.
        QVERIFY(!Tree_View::Formulario_Ficha("04"));
    }

    // Qt Test runs this before init, when no declaration exists yet, so the rows are given as
    // words for insere to turn into records later.
    void a_dependent_sheet_needs_its_parent_rows_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("31, imports only") << "31" << QStringList{"importacao"} << Sem_Exportacao;
        QTest::newRow("31, exports of another declaration") << "31" << QStringList{"outra:exportacao"} << Sem_Exportacao;
        QTest::newRow("31, an export") << "31" << QStringList{"exportacao"} << "";
        QTest::newRow("33, exports only") << "33" << QStringList{"exportacao"} << Sem_Importacao;
        QTest::newRow("33, an import") << "33" << QStringList{"importacao"} << "";
        QTest::newRow("35, no company") << "35" << QStringList{} << Sem_Empresa;
        QTest::newRow("35, a company") << "35" << QStringList{"empresa"} << "";
        QTest::newRow("65, no consortium") << "65" << QStringList{} << Sem_Lider;
        // A current row exists here, yet the expected reason is the lack of any led consortium:
        // that check outranks the one on the current row.
        QTest::newRow("65, every consortium led by another")
            << "65" << QStringList{"nao_lider", "nao_lider"} << Sem_Lider;
        // Order decides this pair. The first row inserted becomes current, so here it is the one
        // led by another, and in the next case, with the words swapped, the sheet opens.
        QTest::newRow("65, the current one led by another") << "65" << QStringList{"nao_lider", "lider"} << Nao_Lider;
        QTest::newRow("65, the current one led by the declarant") << "65" << QStringList{"lider", "nao_lider"} << "";
        QTest::newRow("64 depends on nothing") << "64" << QStringList{} << "";
    }

    // The parent rows are chosen as opening a node of the group does: the
    // first row of each parent sheet.
    void a_dependent_sheet_needs_its_parent_rows()
    {
        QFETCH(QString, ficha);
        QFETCH(QStringList, linhas);
        QFETCH(QString, motivo);
        // The rows must be in place before the roots are prepared, because preparing a root picks
        // the current rows from those that exist at that moment.
        insere(linhas);
        // All three roots are prepared for every sheet, and each must succeed even when there are
        // no parent rows; a missing parent blocks the dependent sheet, not its group.
        for (const QString raiz : {"Preços de Transferência", "Participações no Exterior", "Informações Gerais"})
            QVERIFY(Tree_View::Prepara_Raiz(raiz));
        QCOMPARE(Tree_View::Verifica_Ficha_Dependente(ficha), motivo);
    }

    // The current parent row was deleted since it was chosen: the sheet shows
    // the first remaining row, or stands blocked when none remains.
    void a_deleted_parent_gives_way_to_the_first_remaining_row()
    {
        // The operation with order 2 is inserted before the one with order 1, so insertion order
        // and sheet order disagree and the next check can tell which one is used.
        const int segunda = Declaracao_Teste::Insere_Operacao(declaracao, "30", 2);
        const int primeira = Declaracao_Teste::Insere_Operacao(declaracao, "30", 1);
        QVERIFY(Tree_View::Prepara_Raiz("Preços de Transferência"));
        QCOMPARE(VarPublica::Seq_Exportacao_Corrente, primeira);   // by its order, not by its key
        QCOMPARE(VarPublica::Seq_Importacao_Corrente, 0);

        QVERIFY(Declaracao_Teste::Exclui("TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Seq_Ent_Sai", primeira));
        // The check does more than answer: finding the current key gone, it moves the global on to
        // the remaining export, and to zero once that is deleted too.
        QCOMPARE(Tree_View::Verifica_Ficha_Dependente("31"), QString());
        QCOMPARE(VarPublica::Seq_Exportacao_Corrente, segunda);
        QVERIFY(Declaracao_Teste::Exclui("TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Seq_Ent_Sai", segunda));
        QCOMPARE(Tree_View::Verifica_Ficha_Dependente("31"), Sem_Exportacao);
        QCOMPARE(VarPublica::Seq_Exportacao_Corrente, 0);

        const int empresa = Declaracao_Teste::Insere_Empresa(declaracao);
        // A key that no row has stands in for a deleted company, so the check must fall back to
        // the only one inserted.
        VarPublica::Seq_Empresa_Corrente = empresa + 100;
        QCOMPARE(Tree_View::Verifica_Ficha_Dependente("35"), QString());
        QCOMPARE(VarPublica::Seq_Empresa_Corrente, empresa);

        const int lider = Declaracao_Teste::Insere_Consorcio(declaracao, "1");
        const int outroLider = Declaracao_Teste::Insere_Consorcio(declaracao, "1");
        // Gives the deletion below two possible successors; the expected one is outroLider, the
        // earlier of the two.
        const int naoLider = Declaracao_Teste::Insere_Consorcio(declaracao, "2");
        QVERIFY(Tree_View::Prepara_Raiz("Informações Gerais"));
        QCOMPARE(VarPublica::Seq_Participacao_Corrente, lider);
        QVERIFY(Declaracao_Teste::Exclui("PJ_PARTICIPACOES_CONSORCIOS", "In_Seq_Participacoes", lider));
        QCOMPARE(Tree_View::Verifica_Ficha_Dependente("65"), QString());
        QCOMPARE(VarPublica::Seq_Participacao_Corrente, outroLider);

        // A current row that still exists is kept, whichever it is.
        VarPublica::Seq_Participacao_Corrente = naoLider;
        // Preparing the root again must not replace a current row that exists, even though a led
        // consortium is available and would let sheet 65 open.
        QVERIFY(Tree_View::Prepara_Raiz("Informações Gerais"));
        QCOMPARE(Tree_View::Verifica_Ficha_Dependente("65"), Nao_Lider);
        QCOMPARE(VarPublica::Seq_Participacao_Corrente, naoLider);
    }

    // The root of sheet 19 opens only on an establishment that is current.
    void the_establishments_root_opens_on_a_current_establishment()
    {
        const QString raiz = Tree_View::Titulo_Estabelecimentos;
        User_Types_Public::Limpa_Estabelecimento_Corrente();
        QVERIFY(!Tree_View::Prepara_Raiz(raiz));
        const int seq = Declaracao_Teste::Insere_Estabelecimento(declaracao, "000262");
        // Still refused: inserting the establishment does not make it current, only its key in
        // Estabelecimento_Corrente does.
        QVERIFY(!Tree_View::Prepara_Raiz(raiz));
        User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento = seq;
        QVERIFY(Tree_View::Prepara_Raiz(raiz));
        QVERIFY(Tree_View::Prepara_Raiz("Demonstrações Financeiras"));
        QVERIFY(!Tree_View::Prepara_Raiz(""));
        // Neither init nor cleanup clears the current establishment, so this case does it itself.
        User_Types_Public::Limpa_Estabelecimento_Corrente();
    }

    void a_table_the_schema_lacks_is_raised()
    {
        try {
            // The whole text is taken as one table name, and since no table is called that, the
            // call must raise TableNotFound before anything is counted.
            Tree_View::Conta_Registros_Declaracao("IPI_ESTABELECIMENTOS; DROP TABLE DECLARACAO");
            QFAIL("no error");
        } catch (const RuntimeError::Raised &e) {
            QCOMPARE(e.error.number, RuntimeError::TableNotFound);
        }
        // The one row is the declaration from init, which also shows that the table is still there
        // after the call above.
        QCOMPARE(Tree_View::Conta_Registros_Declaracao("DECLARACAO"), 1);
    }

    void the_establishment_node_shows_the_declarants_root_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("texto");
        // The number is trimmed to six digits and put after the first eight of the CNPJ: 11222333
        // and 000262 give 11222333000262, shown with a dash before the last two digits.
        QTest::newRow("six stored digits") << "11222333000181" << "000262        " << "112223330002-62";
        // The leading zero is not shown: 01234567 and 000195 give 01234567000195, which appears as
        // 12345670001-95.
        QTest::newRow("a root that begins with zero") << "01234567000195" << "000195" << "12345670001-95";
        // A number that already has fourteen digits brings its own root, so the declarant's CNPJ
        // plays no part in the text.
        QTest::newRow("fourteen digits as they are") << "11222333000181" << "44555666000177" << "445556660001-77";
        QTest::newRow("no number") << "11222333000181" << "      " << "";
    }

    void the_establishment_node_shows_the_declarants_root()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, numero);
        QFETCH(QString, texto);
        QCOMPARE(Tree_View::Texto_No_Estabelecimento(cnpj, numero), texto);
    }
};

// Runs the cases under a core application without a GUI, so the Tree_View functions called here
// have to work without any widget.
QTEST_GUILESS_MAIN(tst_Tree_View_Fichas)
#include "tst_Tree_View_Fichas.moc"
