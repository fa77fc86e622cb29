/*
 * Tests how a declaration's answers decide the folders, sheets and nodes of the sheet tree. A
 * short text is turned into a declaration, made the current one and handed to Tree_View, and the
 * results are read back from global tables in Tree_View and VarPublica. Tests that need only
 * folders and nodes stop at Escolhe_Pastas and open no database; those that check the table of
 * enabled sheets or the dictionary first open a temporary copy of the program's database. As the
 * tables are shared by the whole process, they are emptied before each test row.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "sheets/model/Config_Fichas.h"
#include "shell/Tree_View.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace {

// A declaration from a short text. "forma=9 q=1 apuracao=2 t=06 trimestres=1333
// meses=000000000001 situacao=1 evento=2" set those fields; the name of an
// answer ("In_Refis") answers it "1", and "In_ZPE=2" gives it that value.
// Unnamed answers are "0"; by default form 1, qualification 1, quarterly.
tpDeclaracao Declaracao(const QString &texto)
{
    tpDeclaracao d;
    // Respostas holds pointers to members, so this loop reaches the yes/no answers without naming
    // them. It has to run before the text is read, or it would wipe the answers given there.
    for (auto resposta : tpDeclaracao::Respostas)
        d.*resposta = QStringLiteral("0");
    d.In_Forma_Tributacao = QStringLiteral("1");
    d.In_Qualificacao_PJ = QStringLiteral("1");
    d.In_Forma_Apuracao = QStringLiteral("2");
    d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("00");
    // One digit per quarter and one per month, so these defaults are four and twelve zeros. A row
    // that leaves out "meses" therefore has no month of real profit, which several expected lists
    // depend on.
    d.In_Trimestres_Apuracao_IR_CSLL = QStringLiteral("0000");
    d.In_Meses_Real = QStringLiteral("000000000000");
    d.In_Situacao_Declaracao = QStringLiteral("0");
    d.In_Evento = QStringLiteral("0");

    // Short keys for the fields that hold a code rather than a yes or no. The values are pointers
    // to members, so one assignment below serves them all.
    const QMap<QString, QString tpDeclaracao::*> campos = {
        {"forma", &tpDeclaracao::In_Forma_Tributacao},
        {"q", &tpDeclaracao::In_Qualificacao_PJ},
        {"apuracao", &tpDeclaracao::In_Forma_Apuracao},
        {"t", &tpDeclaracao::In_Tipo_Entidade_Imunes_Isentas},
        {"trimestres", &tpDeclaracao::In_Trimestres_Apuracao_IR_CSLL},
        {"meses", &tpDeclaracao::In_Meses_Real},
        {"situacao", &tpDeclaracao::In_Situacao_Declaracao},
        {"evento", &tpDeclaracao::In_Evento},
    };
    // Items are separated by spaces, and SkipEmptyParts lets joined pieces leave double spaces
    // without producing an empty name, which would end in qFatal. A value can't contain a space.
    // When a name is repeated, the last one wins.
    for (const QString &item : texto.split(u' ', Qt::SkipEmptyParts)) {
        const QString nome = item.section(u'=', 0, 0);
        // Section 1 onwards is everything after the first equals sign, so "In_ZPE=2" gives "2". An
        // item with no equals sign, such as "In_Refis", gives "1".
        const QString valor = item.contains(u'=') ? item.section(u'=', 1) : QStringLiteral("1");
        if (campos.contains(nome)) {
            d.*campos[nome] = valor;
            continue;
        }
        bool achou = false;
        // Colunas_Respostas and Respostas are read as parallel arrays: the name at position i
        // belongs to the member at position i. Reordering one without the other would set the
        // wrong answer with no error here.
        for (std::size_t i = 0; i < tpDeclaracao::Respostas.size(); ++i)
            if (nome == QLatin1String(tpDeclaracao::Colunas_Respostas[i])) {
                d.*tpDeclaracao::Respostas[i] = valor;
                achou = true;
            }
        // Stops the whole test program instead of failing one row. A misspelt answer would
        // otherwise leave the default "0" in place, and a row that expects a sheet to be absent
        // would pass for the wrong reason.
        if (!achou)
            qFatal("unknown field in a test declaration: %s", qPrintable(nome));
    }
    return d;
}

// Makes the text the current declaration and chooses its folders and nodes. It doesn't build the
// table of enabled sheets, so it can be used without an open database; tests that need that table
// call Monta_Arvore_Fichas instead.
void Escolhe(const QString &texto)
{
    User_Types_Public::Declaracao_Corrente = Declaracao(texto);
    Tree_View::Escolhe_Pastas();
}

// Returns the folder's position in the tree, or -1 when the declaration doesn't have it. Positions
// shift with the answers, so callers look them up after each build. Ultima_Pasta is an index and
// not a count, hence the inclusive bound.
int Indice_Pasta(const QString &nome)
{
    for (int f = 0; f <= VarPublica::Ultima_Pasta; ++f)
        if (VarPublica::Pastas_Arvore[f][0] == nome)
            return f;
    return -1;
}

// The second cell of a folder's row holds its node count as text. An emptied row gives 0, since
// toInt returns 0 for an empty string, so loops over it do nothing.
int Quantidade_Nos(int f)
{
    return VarPublica::Pastas_Arvore[f][1].toInt();
}

// The folder's nodes in order: a group as "<title>", a sheet by its code.
// Empty when the declaration has no such folder.
QStringList Nos(const QString &pasta)
{
    QStringList nos;
    const int f = Indice_Pasta(pasta);
    // The test on f comes first in the condition so that -1 is never used as an index into the
    // folder tables. A node that is both a group and a sheet, like 19 in the IPI folder, is shown
    // by its code, because the title is used only when the code is empty.
    for (int i = 0; f >= 0 && i < Quantidade_Nos(f); ++i) {
        const Tree_View::tpNoPasta &no = Tree_View::Nos_Pastas[f][i];
        nos << (no.Nu_Ficha.isEmpty() ? u'<' + no.No_Titulo + u'>' : no.Nu_Ficha);
    }
    return nos;
}

// Names of the folders in tree order, up to and including Ultima_Pasta. On the emptied state,
// where Ultima_Pasta is 0, the result is one empty name and not an empty list.
QStringList Pastas()
{
    QStringList nomes;
    for (int f = 0; f <= VarPublica::Ultima_Pasta; ++f)
        nomes << VarPublica::Pastas_Arvore[f][0];
    return nomes;
}

// Everything a rebuild writes.
struct Estado
{
    // The member initialisers copy the global tables at the moment an Estado is constructed.
    // Writing Estado() therefore takes a snapshot of the present state, and two snapshots taken at
    // different times can be compared.
    std::array<Tree_View::tpNosPasta, Tree_View::Qtd_Pastas> nos = Tree_View::Nos_Pastas;
    std::array<std::array<QString, 2>, 7> pastas = VarPublica::Pastas_Arvore;
    int ultima = VarPublica::Ultima_Pasta;
    std::array<std::array<QString, 7>, 102> fichas = VarPublica::Fichas_Declaracao;

    // Compares the four copies member by member, down to each node and cell. A table added to the
    // struct is included without further work, provided its element type can be compared.
    bool operator==(const Estado &) const = default;
};

// Puts the shared tables back to default values. It leaves Declaracao_Corrente alone, so a test
// has to set that itself before it builds a tree.
void Limpa_Estado()
{
    Tree_View::Nos_Pastas = {};
    VarPublica::Pastas_Arvore = {};
    VarPublica::Ultima_Pasta = 0;
    VarPublica::Fichas_Declaracao = {};
}

// Sheet codes of the Cadastro folder, the same for every row of the folder test whatever the form
// of taxation.
const QStringList Tabela_Cadastro = {"01", "02", "03"};

}

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. init and cleanup run around each row, not just around each function, so no row sees
// tables left by the one before.
class tst_Tree_View : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

    // The program's database copy, open, with the dictionary cache loaded.
    void abreDicionario()
    {
        // The database copy has to be open before the dictionary is loaded, since the cache is
        // filled from it. The check for an empty cache stops a test from going on to compare
        // sheets with nothing.
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Geral::Carrega_Dicionario_Fichas();
        QVERIFY(!VarPublica::Dicionario_Fichas.isEmpty());
    }

private slots:
    void init() { Limpa_Estado(); }

    void cleanup()
    {
        // The folder test installs a callback that refers to one of its own local variables. Left
        // in place, it would write to a destroyed list at the next build, so a callback that does
        // nothing takes its place. Resetting programa afterwards has no effect in tests that never
        // opened the database.
        Tree_View::Ajusta_Botoes_Pastas = [] {};
        programa.reset();
    }

    void folders_follow_the_answers_in_fixed_order_data()
    {
        QTest::addColumn<QString>("declaracao");
        QTest::addColumn<QStringList>("pastas");
        const QString cadastro = "Cadastro", info = "Informações", prev = "Informações Previdenciárias";
        // With forma=0 the tree has neither IRPJ nor CSLL, and the IPI answer is given here to
        // show that it adds no folder either. The last folder is then at index 2.
        QTest::newRow("no form of taxation: IPI answer ignored") << "forma=0 q=0 In_IPI" << QStringList{cadastro, info, prev};
        QTest::newRow("real profit with IPI: all six")
            << "forma=1 In_IPI" << QStringList{cadastro, "IRPJ", "CSLL", "IPI", info, prev};
        QTest::newRow("presumed, no IPI") << "forma=2" << QStringList{cadastro, "IRPJ", "CSLL", info, prev};
        // With apuracao=3 the form 7 declaration has no CSLL folder even though all twelve months
        // are marked. The IPI answer still counts here, unlike in the row for forma=0.
        QTest::newRow("exempt from CSLL computation, no estimate")
            << "forma=7 q=0 t=01 apuracao=3 In_IPI meses=111111111111" << QStringList{cadastro, "IPI", info, prev};
        QTest::newRow("immune, annual with a real month")
            << "forma=6 q=0 t=01 apuracao=1 meses=000000000001" << QStringList{cadastro, "CSLL", info, prev};
    }

    void folders_follow_the_answers_in_fixed_order()
    {
        QFETCH(QString, declaracao);
        QFETCH(QStringList, pastas);
        QStringList vistasPeloBotao;
        // Copies the folder names at the moment the callback runs. If it is never called the list
        // stays empty, and if it is called before the folders are in place it holds old names, so
        // the comparison below catches both cases.
        Tree_View::Ajusta_Botoes_Pastas = [&] { vistasPeloBotao = Pastas(); };
        Escolhe(declaracao);
        QCOMPARE(Pastas(), pastas);
        // Ultima_Pasta is the index of the last folder: six folders give 5, three give 2.
        QCOMPARE(VarPublica::Ultima_Pasta, pastas.size() - 1);
        // The buttons are set once the folders are chosen.
        QCOMPARE(vistasPeloBotao, pastas);
        // The rows after the last folder must hold neither a name nor a count. For the
        // three-folder row this covers index 3 up to the end of the tree's folders.
        for (int f = pastas.size(); f < Tree_View::Qtd_Pastas; ++f)
            QCOMPARE(VarPublica::Pastas_Arvore[f], (std::array<QString, 2>{}));
        // These two folders don't depend on the answers, so they are compared with constants in
        // each row: Cadastro with its three sheets, and the social security folder with sheet 70
        // alone.
        QCOMPARE(Nos("Cadastro"), Tabela_Cadastro);
        QCOMPARE(Nos("Informações Previdenciárias"), QStringList{"70"});
    }

    void irpj_and_csll_sheets_data()
    {
        QTest::addColumn<QString>("declaracao");
        QTest::addColumn<QStringList>("irpj");
        QTest::addColumn<QStringList>("csll");
        // The rural answer swaps 04A, 05A, 06A, 07A and 09A for their AR codes and 17 for 17R, but
        // 12A stays as it is. The exploration answer adds 08 and 10, and the annual estimate adds
        // 11 to IRPJ and 16 to CSLL.
        QTest::newRow("real, rural, exploration, annual with estimate")
            << "forma=1 In_AtivRural In_Lucro_Exploracao apuracao=1 meses=000011111111"
            << QStringList{"04AR", "05AR", "06AR", "07AR", "08", "09AR", "10", "11", "12A"} << QStringList{"16", "17R"};
        // No months are given, so the default of twelve zeros applies, and annual computation
        // alone brings neither 11 nor 16.
        QTest::newRow("real, annual, no month of real profit")
            << "forma=1 apuracao=1" << QStringList{"04A", "05A", "06A", "07A", "09A", "12A"} << QStringList{"17"};
        // The opposite case: all twelve months are marked, but apuracao=2 means quarterly and the
        // months are ignored. The two rows together show that both conditions are needed.
        QTest::newRow("real, quarterly: no estimate")
            << "forma=1 apuracao=2 meses=111111111111" << QStringList{"04A", "05A", "06A", "07A", "09A", "12A"}
            << QStringList{"17"};
        QTest::newRow("real, qualification 2")
            << "forma=1 q=2" << QStringList{"04B", "05B", "06B", "07B", "09B", "12B"} << QStringList{"17"};
        // Qualification 3 gives C codes up to 09C and then shares 12B with qualification 2. The
        // rural answer changes nothing in IRPJ here but still turns 17 into 17R in CSLL.
        QTest::newRow("real, qualification 3, rural answer has no variant")
            << "forma=1 q=3 In_AtivRural" << QStringList{"04C", "05C", "06C", "07C", "09C", "12B"} << QStringList{"17R"};
        // Under forma=2, sheet 13 and the 14B layout need Refis and the exemption together. The
        // next row drops Refis and gets 14A with no 13.
        QTest::newRow("presumed, Refis with exemption")
            << "forma=2 In_Refis In_Isencao_Reducao" << QStringList{"13", "14B"} << QStringList{"18A"};
        QTest::newRow("presumed, exemption without Refis") << "forma=2 In_Isencao_Reducao" << QStringList{"14A"}
                                                           << QStringList{"18A"};
        // For presumed profit the incentive condition is the exemption answer, not the exploration profit.
        QTest::newRow("presumed, Refis with exploration profit")
            << "forma=2 In_Refis In_Lucro_Exploracao" << QStringList{"08", "10", "14A"} << QStringList{"18A"};
        QTest::newRow("arbitrated") << "forma=3" << QStringList{"15"} << QStringList{"18A"};
        // Form 4 combines two computations: the real profit sheets with their estimates, then 15
        // in IRPJ and 18A in CSLL for the arbitrated quarters.
        QTest::newRow("real with arbitrated quarters")
            << "forma=4 apuracao=1 meses=111111111111"
            << QStringList{"04A", "05A", "06A", "07A", "09A", "11", "12A", "15"} << QStringList{"16", "17", "18A"};
        QTest::newRow("presumed with arbitrated quarters") << "forma=5" << QStringList{"14A", "15"} << QStringList{"18A"};
        // The same two answers that give 13 and 14B under forma=2 give 14A without 13 here. The
        // form 9 row below reaches 13 and 14B through Refis with the exploration profit instead.
        QTest::newRow("per quarter, presumed or real, Refis with exemption only")
            << "forma=8 In_Refis In_Isencao_Reducao trimestres=2333"
            << QStringList{"04A", "05A", "06A", "07A", "09A", "12A", "14A"} << QStringList{"17", "18A"};
        // In form 9 the estimate sheets 11 and 16 need a 1 among the quarter digits as well as a
        // marked month. Here 2344 has no 1, so twelve marked months bring nothing. The next row
        // has 1344 with three marked months and gets both sheets; the one after has 1344 with no
        // month and gets neither.
        QTest::newRow("form 9, exploration, Refis, no quarter 1")
            << "forma=9 In_Lucro_Exploracao In_Refis trimestres=2344 meses=111111111111"
            << QStringList{"04A", "05A", "06A", "07A", "08", "09A", "10", "12A", "13", "14B", "15"}
            << QStringList{"17", "18A"};
        QTest::newRow("form 9, a quarter of monthly estimates")
            << "forma=9 trimestres=1344 meses=111000000000"
            << QStringList{"04A", "05A", "06A", "07A", "09A", "11", "12A", "14A", "15"}
            << QStringList{"16", "17", "18A"};
        QTest::newRow("form 9, estimate quarter but no real month")
            << "forma=9 trimestres=1344" << QStringList{"04A", "05A", "06A", "07A", "09A", "12A", "14A", "15"}
            << QStringList{"17", "18A"};
        // Forms 6 and 7 have no IRPJ folder. An empty expected list stands for a missing folder,
        // because Nos returns an empty list when the name isn't found.
        QTest::newRow("immune, annual with estimate")
            << "forma=6 q=0 apuracao=1 meses=000000000001" << QStringList{} << QStringList{"16", "18B"};
        QTest::newRow("exempt, quarterly") << "forma=7 q=0 t=01 apuracao=2" << QStringList{} << QStringList{"18B"};
        // The months are all marked so that the row proves apuracao=3 wins over them: not even
        // sheet 16 remains, and the CSLL folder is gone.
        QTest::newRow("exempt from the CSLL computation")
            << "forma=7 q=0 t=01 apuracao=3 meses=111111111111" << QStringList{} << QStringList{};
    }

    void irpj_and_csll_sheets()
    {
        QFETCH(QString, declaracao);
        QFETCH(QStringList, irpj);
        QFETCH(QStringList, csll);
        Escolhe(declaracao);
        QCOMPARE(Nos("IRPJ"), irpj);
        QCOMPARE(Nos("CSLL"), csll);
    }

    // The title of sheet 18A depends on the form: forms 2 and 8 name presumed profit, 3 and 4
    // arbitrated profit, 5 and 9 both. Form 6 uses sheet 18B, with a title of its own.
    void csll_calculation_sheet_is_titled_by_form_data()
    {
        QTest::addColumn<QString>("declaracao");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("2") << "forma=2" << "CSLL - Lucro Presumido - F18A";
        QTest::newRow("8") << "forma=8" << "CSLL - Lucro Presumido - F18A";
        QTest::newRow("3") << "forma=3" << "CSLL - Lucro Arbitrado - F18A";
        QTest::newRow("4") << "forma=4" << "CSLL - Lucro Arbitrado - F18A";
        QTest::newRow("5") << "forma=5" << "CSLL - Lucro Presumido/Arbitrado - F18A";
        QTest::newRow("9") << "forma=9" << "CSLL - Lucro Presumido/Arbitrado - F18A";
        QTest::newRow("6") << "forma=6 q=0 apuracao=2" << "CSLL - Cálculo - F18B";
    }

    void csll_calculation_sheet_is_titled_by_form()
    {
        QFETCH(QString, declaracao);
        QFETCH(QString, titulo);
        Escolhe(declaracao);
        const int f = Indice_Pasta("CSLL");
        // Cadastro holds index 0, so a valid CSLL folder has a higher one. The check also rejects
        // the -1 of a missing folder before it is used as an index below.
        QVERIFY(f > 0);
        // The calculation sheet comes after 16 and 17 when those are present, so it is the
        // folder's last node. Nodes are stored from index 0, hence the count less one.
        QCOMPARE(Tree_View::Nos_Pastas[f][Quantidade_Nos(f) - 1].No_Titulo, titulo);
    }

    void informacoes_sheets_data()
    {
        QTest::addColumn<QString>("declaracao");
        QTest::addColumn<QStringList>("nos");
        const QString gerais = "<Informações Gerais>", demonstracoes = "<Demonstrações Financeiras>";
        // The shortest list for a presumed profit declaration: one group and the five sheets that
        // need no answer. Later rows with forma=2 repeat these five, and what they add comes from
        // the answers they set.
        QTest::newRow("presumed, every answer no")
            << "forma=2" << QStringList{gerais, "54", "57", "60", "61A", "67B"};
        QTest::newRow("no form of taxation") << "forma=0 q=0" << QStringList{gerais, "54", "57", "60", "61A", "67B"};
        // Qualification 1 alone among the three also brings the criteria sheets 36E, 37E and 38A.
        // Real profit closes the list with 67A where presumed profit has 67B.
        QTest::newRow("real, q1")
            << "forma=1" << QStringList{demonstracoes, "36A", "36E", "37A", "37E", "38", "38A",
                                        gerais, "54", "57", "60", "61A", "67A"};
        QTest::newRow("real, q2") << "forma=1 q=2"
                                  << QStringList{demonstracoes, "36B", "37B", "38", gerais, "54", "57", "60", "61A", "67A"};
        QTest::newRow("real, q3") << "forma=4 q=3"
                                  << QStringList{demonstracoes, "36C", "37C", "38", gerais, "54", "57", "60", "61A", "67A"};
        // For exempt entities the type picks the balance sheet layout: 06 gives the D codes, 11
        // the B codes, 12 the C codes, and 01 and 05 the A codes. Type 06 also drops sheets 39 and
        // 54.
        QTest::newRow("exempt, type 06")
            << "forma=7 q=0 t=06" << QStringList{demonstracoes, "36D", "37D", gerais, "57", "61B"};
        QTest::newRow("exempt, type 11")
            << "forma=7 q=0 t=11" << QStringList{demonstracoes, "36B", "37B", "39", gerais, "54", "57", "61B"};
        QTest::newRow("exempt, type 05, funds answer brings no 63")
            << "forma=7 q=0 t=05 In_Fundos_Clubes"
            << QStringList{demonstracoes, "36A", "37A", "39", gerais, "54", "57", "61B"};
        QTest::newRow("exempt, type 12, funds")
            << "forma=7 q=0 t=12 In_Fundos_Clubes"
            << QStringList{demonstracoes, "36C", "37C", "39", gerais, "54", "57", "61B", "63"};
        QTest::newRow("exempt from the CSLL computation: no 57")
            << "forma=7 q=0 t=01 apuracao=3" << QStringList{demonstracoes, "36A", "37A", "39", gerais, "54", "61B"};
        // Type 06 drops 39 and 54 for form 6 too, but the balance sheets use the A codes, not the
        // D codes that form 7 gives. Refis appears as 68B here and as 68A in the presumed row
        // further down.
        QTest::newRow("immune, type 06, Refis")
            << "forma=6 q=0 t=06 In_Refis" << QStringList{demonstracoes, "36A", "37A", gerais, "57", "61B", "68B"};
        // The nine answers set here are also set in the presumed row below, yet 55, 56 and 58
        // appear only there. The In_Participacoes_Consorcios answer brings two sheets, 64 and 65.
        QTest::newRow("immune, questionnaire of the list sheets")
            << "forma=6 q=0 t=01 In_Rendimentos_Exterior_NResidentes In_Pagamentos_Exterior_NResidentes "
               "In_Efetuou_Vendas_Exportadora In_Pj_Com_Exportadora In_Doacoes_Eleitorais In_Ativo_Exterior "
               "In_Participacao_Coligadas In_Participacoes_Consorcios In_Paes situacao=1 evento=2"
            << QStringList{demonstracoes, "36A", "37A", "39", gerais, "52", "53", "54", "57", "59", "61B", "62",
                           "64", "65", "66", "69"};
        QTest::newRow("presumed, questionnaire of the list sheets")
            << "forma=2 In_Rendimentos_Exterior_NResidentes In_Pagamentos_Exterior_NResidentes "
               "In_Efetuou_Vendas_Exportadora In_Pj_Com_Exportadora In_Doacoes_Eleitorais In_Ativo_Exterior "
               "In_Participacao_Coligadas In_Fundos_Clubes In_Participacoes_Consorcios In_Refis In_Paes situacao=1 evento=2"
            << QStringList{gerais, "52", "53", "54", "55", "56", "57", "58", "59", "60", "61A", "62", "63", "64", "65",
                           "66", "67B", "68A", "69"};
        // Sheet 66 depends on two fields at once. It is present with situacao=1 and evento=2, and
        // absent both here, where the event is 4, and in the next row, where the situation is 0.
        QTest::newRow("special situation, event 4: no successor")
            << "forma=2 situacao=1 evento=4" << QStringList{gerais, "54", "57", "60", "61A", "67B"};
        QTest::newRow("normal situation, event 2: no successor")
            << "forma=2 situacao=0 evento=2" << QStringList{gerais, "54", "57", "60", "61A", "67B"};
        QTest::newRow("incentives")
            << "forma=2 In_FinorFinamFunres In_Isencao_Reducao"
            << QStringList{"<Incentivos Fiscais>", "27", "28", gerais, "54", "57", "60", "61A", "67B"};
        // Without linked persons the sheet is 29B and the export and import groups are left out.
        // With them, as in the next row, 29A replaces it and sheets 30 to 33 follow in their own
        // groups.
        QTest::newRow("operations abroad, no linked person")
            << "forma=2 In_Oper_Exterior"
            << QStringList{"<Preços de Transferência>", "<Operações com Exterior>", "29B", gerais, "54", "57", "60",
                           "61A", "67B"};
        QTest::newRow("operations abroad with linked persons")
            << "forma=2 In_Oper_Exterior In_Oper_Exterior_Pessoa"
            << QStringList{"<Preços de Transferência>", "<Operações com Exterior>", "29A", "<Exportações>", "30", "31",
                           "<Importações>", "32", "33", gerais, "54", "57", "60", "61A", "67B"};
        // The linked persons answer counts only under operations abroad: given alone, it brings
        // neither a sheet nor the group.
        QTest::newRow("linked person without operations abroad")
            << "forma=2 In_Oper_Exterior_Pessoa" << QStringList{gerais, "54", "57", "60", "61A", "67B"};
        QTest::newRow("profits abroad")
            << "forma=2 In_Lucro_Exterior"
            << QStringList{"<Participações no Exterior>", "34", "35", gerais, "54", "57", "60", "61A", "67B"};
        // Eleven answers give the twelve sheets 40 to 51, so one of them brings two. The order of
        // the nodes follows the sheet numbers, whatever order the answers are written in.
        QTest::newRow("every economic answer, in sheet order 42 43 44 45")
            << "forma=2 In_Comercio_Eletronico In_Royalties_Recebidos In_Royalties_Pagos In_Rendimentos_Brasil_Exterior "
               "In_Pagamentos_Brasil_Exterior In_Inovacao_Tecnologica In_Capacitacao_Informatica In_Repes_Recap "
               "In_Polo_Manaus In_ZPE In_ALC"
            << QStringList{"<Informações Econômicas>", "40", "41", "42", "43", "44", "45", "46", "47", "48", "49", "50",
                           "51", gerais, "54", "57", "60", "61A", "67B"};
        QTest::newRow("ZPE alone")
            << "forma=2 In_ZPE" << QStringList{"<Informações Econômicas>", "50", gerais, "54", "57", "60", "61A", "67B"};
        // The group follows the numeric value of the answer, the sheet its "1".
        QTest::newRow("ALC answered 2")
            << "forma=2 In_ALC=2" << QStringList{"<Informações Econômicas>", gerais, "54", "57", "60", "61A", "67B"};
    }

    void informacoes_sheets()
    {
        QFETCH(QString, declaracao);
        QFETCH(QStringList, nos);
        Escolhe(declaracao);
        QCOMPARE(Nos("Informações"), nos);
    }

    // Node numbers, parents, levels, groups, codes and titles, and the entries
    // beyond the last node empty and hidden.
    void nodes_carry_their_structure_and_titles_data()
    {
        QTest::addColumn<QString>("declaracao");
        QTest::addColumn<QString>("pasta");
        // The parent is a node number counted from 1 and is empty for a node at the root, so root
        // rows begin with a bar. The code is empty for a group that isn't itself a sheet, which
        // leaves two bars together.
        QTest::addColumn<QStringList>("nos");   // parent|level|group|code|title
        QTest::newRow("Cadastro") << "forma=2" << "Cadastro"
                                  << QStringList{"|0|0|01|Dados Iniciais - F01", "|0|0|02|Dados Cadastrais - F02",
                                                 "|0|0|03|Dados do Representante e do Responsável - F03"};
        QTest::newRow("IRPJ, form 9")
            << "forma=9 In_Lucro_Exploracao In_Refis" << "IRPJ"
            << QStringList{"|0|0|04A|Custo dos Bens e Serviços Vendidos - F04A",
                           "|0|0|05A|Despesas Operacionais - F05A",
                           "|0|0|06A|Resultado do Período de Apuração - F06A",
                           "|0|0|07A|Resultado do Período de Apuração - Critérios em 31.12.2007 - F07A",
                           "|0|0|08|Lucro da Exploração - F08",
                           "|0|0|09A|Lucro Real - F09A",
                           "|0|0|10|Isenção e Redução do Imposto - F10",
                           "|0|0|12A|IR sobre o Lucro Real - F12A",
                           "|0|0|13|Receitas Incentivadas - F13",
                           "|0|0|14B|IR sobre o Lucro Presumido e Cálculo da Isenção e Redução - F14B",
                           "|0|0|15|IR sobre o Lucro Arbitrado - F15"};
        QTest::newRow("IRPJ, qualification 3")
            << "forma=1 q=3 apuracao=1 meses=111111111111" << "IRPJ"
            << QStringList{"|0|0|04C|Receitas e Despesas de Seguros, Previdência e Capitalização- F04C",
                           "|0|0|05C|Despesas Administrativas - F05C",
                           "|0|0|06C|Resultado do Período de Apuração - F06C",
                           "|0|0|07C|Resultado do Período de Apuração - Critérios em 31.12.2007 - F07C",
                           "|0|0|09C|Lucro Real - F09C",
                           "|0|0|11|IR Mensal por Estimativa - F11",
                           "|0|0|12B|IR sobre o Lucro Real - F12B"};
        // The code carries the variant but the title doesn't: sheet 17R ends in F17. Code and
        // title therefore have to be checked separately.
        QTest::newRow("CSLL, rural") << "forma=1 In_AtivRural apuracao=1 meses=111111111111" << "CSLL"
                                     << QStringList{"|0|0|16|CSLL - Mensal por Estimativa - F16",
                                                    "|0|0|17R|CSLL - Lucro Real - F17"};
        // Sheet 21 names parent 4, the fourth node in this list, "Informações", whose own parent
        // is node 2. The level is 1 for every node with a parent, however deep, so only the parent
        // numbers give the real depth.
        QTest::newRow("IPI") << "forma=1 In_IPI" << "IPI"
                             << QStringList{"|0|1|19|Estabelecimentos Industriais ou Equiparados - F19",
                                            "1|1|1||Estabelecimento Corrente",
                                            "2|1|0|20|Apuração do Saldo do IPI - F20",
                                            "2|1|1||Informações",
                                            "4|1|0|21|Entradas e Créditos - F21",
                                            "4|1|0|22|Saídas e Débitos - F22",
                                            "4|1|1||Insumos e Mercadorias",
                                            "7|1|0|23|Remetentes de Insumos/Mercadorias - F23",
                                            "7|1|0|24|Entradas de Insumos/Mercadorias - F24",
                                            "7|1|0|25|Destinatários de Produtos/Mercadorias/Insumos - F25",
                                            "7|1|0|26|Saídas de Produtos/Mercadorias/Insumos - F26"};
        // The group flag isn't tied to having children: sheets 30, 31, 34 and 64 carry 1 although
        // no node in the row names them as parent. An extra node early in the folder shifts the
        // parent numbers after it, so the expected numbers have to be recounted when a row's
        // answers change.
        QTest::newRow("Informações, linked persons, profits abroad, consortia")
            << "forma=1 In_Oper_Exterior In_Oper_Exterior_Pessoa In_Lucro_Exterior In_Participacoes_Consorcios"
            << "Informações"
            << QStringList{"|0|1||Preços de Transferência",
                           "1|1|1||Operações com Exterior",
                           "2|1|0|29A|Operações com o Exterior - Pessoa Vinculada - F29A",
                           "1|1|1||Exportações",
                           "4|1|1|30|Exportações - F30",
                           "4|1|1|31|Contratantes das Exportações - F31",
                           "1|1|1||Importações",
                           "7|1|0|32|Importações - F32",
                           "7|1|0|33|Contratantes das Importações - F33",
                           "|0|1||Participações no Exterior",
                           "10|1|1|34|Participações no Exterior - F34",
                           "10|1|0|35|Resultado do Período de Apuração - F35",
                           "|0|1||Demonstrações Financeiras",
                           "13|1|0|36A|Ativo - Balanço Patrimonial - F36A",
                           "13|1|0|36E|Ativo - Balanço Patrimonial - Critérios em 31/12/2007 - F36E",
                           "13|1|0|37A|Passivo - Balanço Patrimonial - F37A",
                           "13|1|0|37E|Passivo - Balanço Patrimonial - Critérios em 31/12/2007 - F37E",
                           "13|1|0|38|Lucros ou Prejuízos Acumulados - F38",
                           "13|1|0|38A|Lucros ou Prejuízos Acumulados - Critérios em 31/12/2007 - F38A",
                           "|0|1||Informações Gerais",
                           "20|1|0|54|Receita de Vendas por CNAE - F54",
                           "20|1|0|57|IR, CSLL e Contribuição Previdenciária Retidos na Fonte - F57",
                           "20|1|0|60|Identificação de Sócios ou Titular - F60",
                           "20|1|0|61A|Rendimentos de Dirigentes, Conselheiros, Sócios ou Titular - F61A",
                           "20|1|1|64|Participações em Consórcios de Empresas - F64",
                           "20|1|0|65|Participantes do Consórcio - F65",
                           "20|1|0|67A|Outras Informações - F67A"};
        QTest::newRow("Informações, exempt")
            << "forma=7 q=0 t=01 In_Refis In_Paes situacao=1 evento=3" << "Informações"
            << QStringList{"|0|1||Demonstrações Financeiras",
                           "1|1|0|36A|Ativo - Balanço Patrimonial - F36A",
                           "1|1|0|37A|Passivo - Balanço Patrimonial - F37A",
                           "1|1|0|39|Origem e Aplicação de Recursos - F39",
                           "|0|1||Informações Gerais",
                           "5|1|0|54|Receita de Vendas por CNAE - F54",
                           "5|1|0|57|IR, CSLL e Contribuição Previdenciária Retidos na Fonte - F57",
                           "5|1|0|61B|Rendimentos de Dirigentes e Conselheiros - F61B",
                           "5|1|0|66|Dados de Sucessoras - F66",
                           "5|1|0|68B|Refis - F68B",
                           "5|1|0|69|Paes - F69"};
        QTest::newRow("Informações Previdenciárias")
            << "forma=0 q=0" << "Informações Previdenciárias" << QStringList{"|0|1|70|Informações Previdenciárias - F70"};
    }

    void nodes_carry_their_structure_and_titles()
    {
        QFETCH(QString, declaracao);
        QFETCH(QString, pasta);
        QFETCH(QStringList, nos);
        // A larger declaration first: its nodes must not linger.
        Escolhe("forma=9 In_IPI In_Oper_Exterior In_Oper_Exterior_Pessoa In_Lucro_Exterior In_Comercio_Eletronico "
                "In_Refis In_Paes In_Participacoes_Consorcios In_FinorFinamFunres In_Lucro_Exploracao");
        Escolhe(declaracao);
        // Looked up after the second build, because the position depends on the last declaration.
        // The social security folder is at index 2 for forma=0 but at 5 when all six folders
        // exist.
        const int f = Indice_Pasta(pasta);
        QVERIFY(f >= 0);
        // The count is stored as text, so the expected size is converted to a string before
        // comparing.
        QCOMPARE(VarPublica::Pastas_Arvore[f][1], QString::number(nos.size()));
        QStringList vistos;
        // Goes through the folder's whole capacity and not just the nodes in use, since leftovers
        // of the larger declaration would sit past the last expected node. Those entries must
        // equal a default tpNoPasta.
        for (int i = 0; i < Tree_View::Qtd_Nos_Pasta; ++i) {
            const Tree_View::tpNoPasta &no = Tree_View::Nos_Pastas[f][i];
            if (i >= nos.size()) {
                QCOMPARE(no, Tree_View::tpNoPasta());
                continue;
            }
            // Node numbers are text and start at 1, one above the array index. The parent numbers
            // in the expected rows refer to these.
            QCOMPARE(no.Nu_No, QString::number(i + 1));
            QCOMPARE(no.In_Visivel, -1);
            QCOMPARE(no.No_Titulo_Exibido, no.No_Titulo);
            vistos << QStringList{no.No_Pai, no.In_Nivel, no.In_Grupo, no.Nu_Ficha, no.No_Titulo}.join(u'|');
        }
        QCOMPARE(vistos, nos);
    }

    // The table of enabled sheets lists the tree's sheets folder after folder,
    // hidden IPI sheets included, with the index of each folder's button.
    void enabled_sheets_follow_the_tree_data()
    {
        QTest::addColumn<QString>("declaracao");
        QTest::addColumn<QStringList>("fichas");   // code@folder index
        // Indexes count only the folders this declaration has, so sheet 70 moves from 2 to 4 to 5
        // in the three rows while its folder stays last.
        QTest::newRow("no form of taxation: sheet 70 in folder 2")
            << "forma=0 q=0" << QStringList{"01@0", "02@0", "03@0", "54@1", "57@1", "60@1", "61A@1", "67B@1", "70@2"};
        QTest::newRow("IRPJ and CSLL without IPI: sheet 70 in folder 4")
            << "forma=2" << QStringList{"01@0", "02@0", "03@0", "14A@1", "18A@2", "54@3", "57@3", "60@3", "61A@3",
                                        "67B@3", "70@4"};
        QTest::newRow("all six folders, no establishment: 19 to 26 listed, 70 in folder 5")
            << "forma=1 In_IPI"
            << QStringList{"01@0", "02@0", "03@0", "04A@1", "05A@1", "06A@1", "07A@1", "09A@1", "12A@1", "17@2",
                           "19@3", "20@3", "21@3", "22@3", "23@3", "24@3", "25@3", "26@3", "36A@4", "36E@4", "37A@4",
                           "37E@4", "38@4", "38A@4", "54@4", "57@4", "60@4", "61A@4", "67A@4", "70@5"};
    }

    void enabled_sheets_follow_the_tree()
    {
        QFETCH(QString, declaracao);
        QFETCH(QStringList, fichas);
        // Monta_Arvore_Fichas fills the table of enabled sheets with facts from the dictionary, so
        // the dictionary has to be loaded before it runs.
        abreDicionario();
        User_Types_Public::Declaracao_Corrente = Declaracao(declaracao);
        Tree_View::Monta_Arvore_Fichas();

        QSqlQuery q(Banco::db());
        // Reads the expected facts straight from the database instead of the cached dictionary, so
        // that a fault in the cache would show. The inner join gives no row for a sheet whose
        // folder number has no match, and the check on next then fails.
        QVERIFY(q.prepare("SELECT a.Nu_Max_Colunas, a.No_Tabela, a.In_Mensal_Trimestral_Anual, a.No_Descricao, b.No_Pasta "
                          "FROM DIC_FICHAS a JOIN DIC_PASTAS b ON a.Nu_Pasta = b.Nu_Pasta WHERE a.Nu_Ficha = ?"));
        QStringList vistas;
        for (int k = 0; k < fichas.size(); ++k) {
            const auto &e = VarPublica::Fichas_Declaracao[k];
            // Cell 1 is the sheet code and cell 2 the folder index. The other cells hold maximum
            // columns (0), table (3), periodicity (4), description (5) and folder name (6),
            // compared below in that order.
            vistas << e[1] + u'@' + e[2];
            q.bindValue(0, e[1]);
            QVERIFY(q.exec() && q.next());
            QCOMPARE(e[0], q.value(0).toString());
            QCOMPARE(e[3], q.value(1).toString());
            QCOMPARE(e[4], q.value(2).toString());
            QCOMPARE(e[5], q.value(3).toString());
            QCOMPARE(e[6], q.value(4).toString());
        }
        QCOMPARE(vistas, fichas);
        // The rest of the table must be empty. In the first row nine sheets are listed, so entries
        // 9 to 101 are checked.
        for (std::size_t k = fichas.size(); k < VarPublica::Fichas_Declaracao.size(); ++k)
            QCOMPARE(VarPublica::Fichas_Declaracao[k], (std::array<QString, 7>{}));
        // The definition is left holding the last sheet's.
        QCOMPARE(User_Types_Public::Definicao_Ficha.Nu_Ficha, QString("70"));
    }

    // A rebuild replaces everything the one before wrote: the same declaration
    // gives the same state whatever was built before it.
    void rebuilds_are_identical()
    {
        abreDicionario();
        const QString pequena = "forma=2 In_Oper_Exterior";
        User_Types_Public::Declaracao_Corrente = Declaracao(pequena);
        Tree_View::Monta_Arvore_Fichas();
        // Copies the tables here, after the first build from an emptied state. This is the
        // reference for the later comparisons, so it must be taken before the larger declaration
        // is built.
        const Estado limpo;

        User_Types_Public::Declaracao_Corrente =
            Declaracao("forma=9 In_IPI In_Oper_Exterior In_Oper_Exterior_Pessoa In_Lucro_Exterior In_Refis In_Paes "
                       "In_Comercio_Eletronico In_Royalties_Recebidos In_Participacoes_Consorcios trimestres=1111 "
                       "meses=111111111111");
        Tree_View::Monta_Arvore_Fichas();
        // Makes sure the larger declaration really changed the tables. Without that, the equality
        // checked below would prove nothing about replacing old content.
        QVERIFY(!(Estado() == limpo));

        User_Types_Public::Declaracao_Corrente = Declaracao(pequena);
        Tree_View::Monta_Arvore_Fichas();
        QVERIFY(Estado() == limpo);
        // Builds the same declaration again with no other in between, to catch a rebuild that adds
        // to the tables instead of replacing them.
        Tree_View::Monta_Arvore_Fichas();
        QVERIFY(Estado() == limpo);
    }

    // Fixture: sheet 70 taken out of the test's dictionary.
    void a_sheet_missing_from_the_dictionary_is_reported()
    {
        abreDicionario();
        QVERIFY(Banco::Executa("DELETE FROM DIC_FICHAS WHERE Nu_Ficha = '70'"));
        // The cache filled by abreDicionario still has the deleted row, so it is loaded again
        // before the trees are built.
        Geral::Carrega_Dicionario_Fichas();
        // Taken after the reload, so it is the first row of the dictionary the builds will use.
        // Its fields are compared below with the entry for the missing sheet.
        const auto primeira = VarPublica::Dicionario_Fichas.first();

        // Has to exist before the first build, since it collects the message requests checked
        // below.
        ScriptedResponder r;
        User_Types_Public::Declaracao_Corrente = Declaracao("forma=0 q=0");
        Tree_View::Monta_Arvore_Fichas();
        // The second build meets the same missing sheet, yet one request is expected in total: the
        // report must not be repeated at each rebuild.
        Tree_View::Monta_Arvore_Fichas();

        // Reported once, through the error routine, by its code.
        QCOMPARE(r.pedidos.size(), 1);
        QVERIFY(r.pedidos[0].texto.startsWith(QString::number(RuntimeError::NoCurrentRecord)));
        QVERIFY(r.pedidos[0].texto.contains("\"70\""));
        QCOMPARE(r.pedidos[0].icone(), MessageService::vbCritical);
        // The entry keeps its code and goes on with the first row's facts.
        const auto &ultima = VarPublica::Fichas_Declaracao[8];
        QCOMPARE(ultima[1], QString("70"));
        QCOMPARE(ultima[0], primeira[5].toString());
        QCOMPARE(ultima[3], primeira[25].toString());
        QVERIFY(VarPublica::Fichas_Declaracao[9][1].isEmpty());
    }

    // Fixture: a dictionary row whose 30 values all differ, so that a field
    // read from the wrong column shows.
    void a_definition_copies_the_thirty_fields_in_order()
    {
        abreDicionario();
        QStringList atribuicoes;
        // Twenty-one numeric columns, in the same order as the list read back further down. The
        // two lists are matched by position alone, so a change in one needs the same change in the
        // other.
        const QStringList inteiros = {"Nu_Max_Colunas", "Nu_Max_Linhas", "Nu_Pri_Col_Captacaocol1", "Nu_Ult_Col_Captacaocol1",
                                      "Nu_Pri_Lin_Util_col1", "Nu_Ult_Lin_Util_col1", "Nu_Pri_Lin_Foco_col1",
                                      "Nu_Pri_Col_Captacaocol2", "Nu_Ult_Col_Captacaocol2", "Nu_Pri_Lin_Util_col2",
                                      "Nu_Ult_Lin_Util_col2", "Nu_Pri_Lin_Foco_col2", "Nu_Pri_Col_Captacaocol3",
                                      "Nu_Ult_Col_Captacaocol3", "Nu_Pri_Lin_Util_col3", "Nu_Ult_Lin_Util_col3",
                                      "Nu_Pri_Lin_Foco_col3", "Nu_Tamanho_Registro", "Nu_Pri_Cpo_Tabela",
                                      "nu_ult_cpo_tabela", "Nu_Qtd_Colunas"};
        for (int i = 0; i < inteiros.size(); ++i)
            atribuicoes << QStringLiteral("%1 = %2").arg(inteiros[i]).arg(101 + i);
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE DIC_FICHAS SET %1, In_Mensal_Trimestral_Anual = 'P', "
                                              "No_Descricao = 'D', No_Descricao_Impressao = 'I', Ds_Cabec_Col1 = 'C1', "
                                              "Ds_Cabec_Col2 = 'C2', Ds_Cabec_Col3 = 'C3' WHERE Nu_Ficha = '36E'")
                                   .arg(atribuicoes.join(", "))));
        // The update reaches only the database, so the cache is loaded again before the definition
        // is read from it.
        Geral::Carrega_Dicionario_Fichas();
        Config_Fichas::Carrega_Dicionario_Ficha("36E");
        const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
        // The fields are short, which is why the expected values are cast to short below: QCOMPARE
        // needs both sides to have the same type.
        const QList<short> lidos = {d.Nu_Max_Colunas, d.Nu_Max_Linhas, d.Nu_Pri_Col_Captacaocol1,
                                    d.Nu_Ult_Col_Captacaocol1, d.Nu_Pri_Lin_Util_col1, d.Nu_Ult_Lin_Util_col1,
                                    d.Nu_Pri_Lin_Foco_col1, d.Nu_Pri_Col_Captacaocol2, d.Nu_Ult_Col_Captacaocol2,
                                    d.Nu_Pri_Lin_Util_col2, d.Nu_Ult_Lin_Util_col2, d.Nu_Pri_Lin_Foco_col2,
                                    d.Nu_Pri_Col_Captacaocol3, d.Nu_Ult_Col_Captacaocol3, d.Nu_Pri_Lin_Util_col3,
                                    d.Nu_Ult_Lin_Util_col3, d.Nu_Pri_Lin_Foco_col3, d.Nu_Tamanho_Registro,
                                    d.Nu_Pri_Cpo_Tabela, d.nu_ult_cpo_tabela, d.Nu_Qtd_Colunas};
        for (int i = 0; i < lidos.size(); ++i)
            QCOMPARE(lidos[i], short(101 + i));
        // Nine text fields complete the thirty. Six come from the update above, while the code,
        // folder and table keep the dictionary's own values.
        QCOMPARE(QStringList({d.Nu_Ficha, d.In_Mensal_Trimestral_Anual, d.No_Descricao, d.No_Descricao_Impressao,
                              d.No_Pasta, d.Ds_Cabec_Col1, d.Ds_Cabec_Col2, d.Ds_Cabec_Col3, d.No_Tabela}),
                 QStringList({"36E", "P", "D", "I", "Informações", "C1", "C2", "C3",
                              "PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS"}));
    }

    // Every sheet code a tree can hold has its dictionary row, in the folder the
    // tree puts it, with a table of the schema that suits its periodicity and a
    // column code that suits the form that opens it.
    void the_dictionary_holds_every_sheet_of_every_tree()
    {
        abreDicionario();
        QMap<QString, QString> pastaDaFicha;
        // A lambda called on the spot, so that the list of answer names can be built in a loop and
        // still be const. Each name stands for the answer "1" when Declaracao reads it.
        const QStringList todasSim = [] {
            QStringList s;
            for (const char *c : tpDeclaracao::Colunas_Respostas)
                s << QString::fromLatin1(c);
            return s;
        }();
        // Three sets of answers meant to reach the alternative codes. The first says yes to all,
        // with every month and quarter marked and a successor event. The second leaves out linked
        // persons, Refis and rural activity, which brings codes such as 29B and 14A. The third
        // answers nothing and sets apuracao=3. In the pattern, the dollar sign makes the exclusion
        // apply to whole names.
        const QStringList variantes = {
            todasSim.join(u' ') + " apuracao=1 meses=111111111111 trimestres=1111 situacao=1 evento=2",
            QStringList(todasSim).filter(QRegularExpression("^(?!In_Oper_Exterior_Pessoa$|In_Refis$|In_AtivRural$)"))
                    .join(u' ')
                + " apuracao=2",
            "apuracao=3",
        };
        // Builds 96 trees: eight forms with three qualifications and three variants give 72, and
        // forms 6 and 7 with four entity types and three variants give 24.
        for (const QString forma : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
            const bool imune = forma == u"6" || forma == u"7";
            for (const QString q : imune ? QStringList{"0"} : QStringList{"1", "2", "3"})
                for (const QString t : imune ? QStringList{"01", "06", "11", "12"} : QStringList{"00"})
                    for (const QString &v : variantes) {
                        Escolhe(QStringLiteral("forma=%1 q=%2 t=%3 %4").arg(forma, q, t, v));
                        // Collects each sheet code with the folder the tree put it in. Groups
                        // without a code are skipped, and a code met in many trees keeps one
                        // entry, so the dictionary is checked once per code.
                        for (int f = 0; f <= VarPublica::Ultima_Pasta; ++f)
                            for (int i = 0; i < Quantidade_Nos(f); ++i)
                                if (const QString c = Tree_View::Nos_Pastas[f][i].Nu_Ficha; !c.isEmpty())
                                    pastaDaFicha[c] = VarPublica::Pastas_Arvore[f][0];
                    }
        }

        // Codes that must have two value columns. The next list has those with three, and a code
        // in neither must have one, so a new sheet with more than one column has to be added here.
        const QStringList duasColunas = {"04A", "04AR", "05A", "05AR", "05B", "05C", "06AR", "07AR", "09AR", "17R",
                                         "27", "36A", "36B", "36C", "36D", "36E", "37A", "37B", "37C", "37D", "37E",
                                         "67B"};
        const QStringList tresColunas = {"20", "21", "22"};
        const QSqlDatabase db = Banco::db();
        Banco::Carrega_Tabelas_Fichas();
        QSqlQuery q(db);
        // The left join keeps the row of a sheet whose folder is unknown. It then fails on the
        // folder name below, and so can be told apart from a sheet that has no dictionary row.
        QVERIFY(q.prepare("SELECT a.In_Mensal_Trimestral_Anual, a.Nu_Max_Colunas, a.No_Tabela, b.No_Pasta "
                          "FROM DIC_FICHAS a LEFT JOIN DIC_PASTAS b ON a.Nu_Pasta = b.Nu_Pasta WHERE a.Nu_Ficha = ?"));
        for (auto it = pastaDaFicha.cbegin(); it != pastaDaFicha.cend(); ++it) {
            const QString &ficha = it.key();
            q.bindValue(0, ficha);
            QVERIFY2(q.exec() && q.next(), qPrintable(ficha));
            const QString periodo = q.value(0).toString(), tabela = q.value(2).toString();
            const int colunas = q.value(1).toInt();
            QCOMPARE(q.value(3).toString(), it.value());
            QVERIFY2(Schema::tabelaExiste(db, tabela), qPrintable(ficha + ": " + tabela));

            // Turns the dictionary's column code into a number of value columns: 5 gives 1, 25
            // gives 2, 37 gives 3. A code not in the map gives 0, which matches none of the
            // expected numbers and so fails.
            const int valores = QMap<int, int>{{2, 1}, {5, 1}, {13, 1}, {3, 2}, {9, 2}, {25, 2}, {4, 3}, {37, 3}}
                                    .value(colunas);
            const int esperados = duasColunas.contains(ficha) ? 2 : tresColunas.contains(ficha) ? 3 : 1;
            QVERIFY2(valores == esperados, qPrintable(ficha));

            // The rows of a new declaration are created for these periodicities
            // alone, with its key and their period and column: a record list
            // must not be among them, and a line sheet of the declaration must.
            const QStringList campos = Schema::colunas(db, tabela);
            const bool linhas = !campos.filter(QRegularExpression("^Linha_", QRegularExpression::CaseInsensitiveOption))
                                     .isEmpty();
            // value(0) returns an empty string for an empty list, so a table without columns
            // counts as not belonging to the declaration instead of causing an index error.
            const bool daDeclaracao = campos.value(0).compare("In_Declaracao", Qt::CaseInsensitive) == 0;
            const bool trimestral = QStringList{"T", "A", "TA"}.contains(periodo);
            const bool criaLinhas = trimestral || periodo == u"M";
            // Compares the two conditions for equality, so it fails both ways: a periodicity that
            // creates rows for a record list, and a line sheet of the declaration whose
            // periodicity creates none.
            QVERIFY2(criaLinhas == (linhas && daDeclaracao), qPrintable(ficha + ": " + periodo));
            if (criaLinhas) {
                // T, A and TA need the quarter column and M needs the month column, matching the
                // period that new rows are keyed by.
                QVERIFY2(Schema::colunaExiste(db, tabela, trimestral ? "In_Trimestre" : "In_Mes"), qPrintable(ficha));
                QVERIFY2(Schema::colunaExiste(db, tabela, "In_Coluna"), qPrintable(ficha));
            }

            // The table of a sheet number is the first of its codes: the one
            // without the criteria or the alternative layout.
            const int numero = ficha.left(2).toInt();
            if (numero > 3 && !QStringList{"36E", "37E", "38A", "67B", "68B"}.contains(ficha))
                QVERIFY2(VarPublica::Tabela_Ficha[numero] == tabela, qPrintable(ficha));
        }
    }
};

// Runs the tests with a QCoreApplication and no graphical interface, so they need no display.
QTEST_GUILESS_MAIN(tst_Tree_View)
#include "tst_Tree_View.moc"
