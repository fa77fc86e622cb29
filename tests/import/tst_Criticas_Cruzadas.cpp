/*
 * Plays single sheet records through the import's cross checks and compares the codes they raise
 * with the codes expected. The rows of tabela_data give a sheet, changes to the declaration,
 * statements run beforehand, the record's fields and the expected codes, and the fixture's
 * Caso_Da_Tabela runs them one at a time. The other slots call the helpers behind the checks
 * directly: the table queries, the answers kept during a run, the search for a sheet by prefix and
 * the test for a neighbouring arbitrated quarter. They share one database and process-wide state,
 * above all the current declaration, the list of enabled sheets and the Em_Importacao flag, so
 * what a slot leaves changed is seen by those after it.
 */
#include "Criticas_Cruzadas_Teste.h"

#include "import/F_ImportarDeclaracao_Consulta.h"
#include "import/F_ImportarDeclaracao_Criticas_Interno.h"
#include "platform/RuntimeError.h"

using L = QStringList;

// The cross checks of the sheets up to 37, each check with a failing and a
// passing row, and what the handling of a record does with its failures.
class tst_Criticas_Cruzadas : public QObject, public Criticas_Cruzadas_Teste
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before the first test and cleanupTestCase once after the
    // last, not around each row, so the rows run on the same prepared database.
    void initTestCase() { Prepara(); }
    void cleanupTestCase() { Encerra(); }

    void tabela_data()
    {
        // QtTest wants the columns declared before a row is added, so this call has to stay ahead
        // of the first caso.
        Colunas_Da_Tabela();
        // A row reads: label, sheet, declaration fields to change, SQL to run first (:d is the
        // declaration's key), record fields, expected codes. A code is a message number, a colon
        // and the order of the field concerned, so 900570:54 is message 900570 on field 54. A
        // leading plus marks a warning with which the record is still accepted: the record
        // expecting +900555:15 below is the one municipio_de_outra_uf_nao_guardado sees accepted.
        const auto caso = &Caso;
        // Sheets without cross checks, and 09 of a declarant not qualified "1".
        caso("07 sem testes", "07A", {}, {}, {"Linha_47=5"}, {});
        caso("08 sem testes", "08", {}, {}, {"Linha_01=5"}, {});
        caso("13 sem testes", "13", {}, {}, {"Linha_01=5"}, {});
        caso("15 sem testes", "15", {}, {}, {"Linha_01=5"}, {});
        // The same record raises 900603:89 further down under the default declaration, so what
        // silences it here is the qualification and not the value in Linha_82.
        caso("09 qualificacao 2", "09A", {"In_Qualificacao_PJ=2"}, {}, {"In_Coluna=1", "Linha_82=5"}, {});

        caso("02 municipio da UF", "02", {}, {}, {"Co_Municipio=0001", "Co_UF_Logradouro=RO"}, {});
        caso("02 municipio de outra UF", "02", {}, {}, {"Co_Municipio=0001", "Co_UF_Logradouro=SP"}, {"+900555:15"});
        // A state of one space counts as no state: municipality 0001 is then compared with
        // nothing, while with SP it warns because it belongs to RO.
        caso("02 sem UF", "02", {}, {}, {"Co_Municipio=0001", "Co_UF_Logradouro= "}, {});

        // The quarter codes hold one character a quarter, and the 4 marks the arbitrated one. With
        // 4111, Linha_47 passes in quarters 2 and 3 and raises 900570 in quarters 1 and 4, the
        // same false, true, true, false that vizinho_do_arbitramento expects for 4111.
        const L arbitrado_1 = {"In_Forma_Tributacao=9", "In_Trimestres_Apuracao_IR_CSLL=4111"};
        caso("04 vizinho do arbitrado T2", "04A", arbitrado_1, {}, {"In_Trimestre=2", "Linha_47=1"}, {});
        caso("04 depois de estimativa T3", "04A", arbitrado_1, {}, {"In_Trimestre=3", "Linha_47=1"}, {});
        caso("04 arbitrado T1", "04A", arbitrado_1, {}, {"In_Trimestre=1", "Linha_47=1"}, {"900570:54"});
        caso("04 longe do arbitrado T4", "04A", arbitrado_1, {}, {"In_Trimestre=4", "Linha_47=1"}, {"900570:54"});
        caso("04 forma 4 apuracao 1", "04A", {"In_Forma_Tributacao=4", "In_Forma_Apuracao=1"}, {},
             {"In_Trimestre=1", "Linha_47=1", "Linha_64=1"}, {});
        // The order in sheet 04 is the line number plus 7: Linha_47 is order 54 and Linha_64 is
        // order 71. Rural activity is what brings in the second failure, since the next row fills
        // Linha_64 in the same quarter without it and passes.
        caso("04 rural", "04A", {"In_AtivRural=1"}, {}, {"In_Trimestre=4", "Linha_47=1", "Linha_64=1"},
             {"900570:54", "900570:71"});
        caso("04 linha 64 sem rural", "04A", {}, {}, {"In_Trimestre=4", "Linha_64=1"}, {});

        caso("06 coluna 2 ordem 12", "06A", {}, {}, {"In_Coluna=2", "Linha_05=1"}, {"900230:12"});
        caso("06 coluna 2 ordem 12 outra qualificacao", "06A", {"In_Qualificacao_PJ=2"}, {},
             {"In_Coluna=2", "Linha_05=1"}, {});
        caso("06 coluna 1 ordem 16 pela qualificacao", "06A", {}, {}, {"In_Coluna=1", "Linha_09=1", "Linha_02=3"},
             {"900230:16"});
        // Linha_09 of column 1 fails under both qualifications tried, with 900230 under the
        // default one and 900240 under 2. The order, 9 plus 7, is 16 in both, so the message
        // number is what tells the two causes apart.
        caso("06 celula que nao se aplica", "06A", {"In_Qualificacao_PJ=2"}, {}, {"In_Coluna=1", "Linha_09=1"},
             {"900240:16"});
        caso("06 coluna 1 preenchida onde se aplica", "06A", {"In_Qualificacao_PJ=2"}, {},
             {"In_Coluna=1", "Linha_01=1", "Linha_10=2"}, {});

        caso("09 rural ausente", "09A", {}, {}, {"In_Coluna=1", "Linha_82=5"}, {"900603:89"});
        caso("09 rural", "09A", {"In_AtivRural=1"}, {}, {"In_Coluna=1", "Linha_82=5"}, {});

        // In_Forma_Calc decides in sheet 11. With 0, a filled Linha_07 or Linha_12 raises 900640;
        // with 1, Linha_07 raises 900630 in month 1 and passes in month 2; with 2 both lines pass.
        // The order here is the line number plus 8, so Linha_07 is 15 and Linha_12 is 20.
        caso("11 imposto sem base", "11", {}, {}, {"In_Mes=3", "In_Forma_Calc=0", "Linha_07=1"}, {"900640:15"});
        caso("11 balanco no primeiro mes", "11", {}, {}, {"In_Mes=1", "In_Forma_Calc=1", "Linha_07=1"}, {"900630:15"});
        caso("11 balanco em outro mes", "11", {}, {}, {"In_Mes=2", "In_Forma_Calc=1", "Linha_07=1"}, {});
        caso("11 linha 12 sem base", "11", {}, {}, {"In_Mes=2", "In_Forma_Calc=0", "Linha_12=1"}, {"900640:20"});
        caso("11 receita bruta", "11", {}, {}, {"In_Mes=2", "In_Forma_Calc=2", "Linha_07=1", "Linha_12=1"}, {});

        caso("12 apuracao trimestral", "12A", {"In_Forma_Apuracao=2", "In_Trimestres_Apuracao_IR_CSLL=2222"}, {},
             {"In_Trimestre=1", "Linha_19=1", "Linha_20=1"}, {"900655:26", "900655:27"});
        // The declaration's own assessment is left at its default, so the quarter's code decides.
        // In 1211 the second character is 2 and quarter 2 fails, while the next row asks for
        // quarter 1, coded 1, and passes.
        caso("12 trimestre real trimestral", "12A", {"In_Trimestres_Apuracao_IR_CSLL=1211"}, {},
             {"In_Trimestre=2", "Linha_19=1"}, {"900655:26"});
        caso("12 trimestre por estimativa", "12A", {"In_Trimestres_Apuracao_IR_CSLL=1211"}, {},
             {"In_Trimestre=1", "Linha_19=1"}, {});
        // Forms 8 and 9 are assessed quarterly ("2"), and a quarter coded "1"
        // on its monthly estimates: the estimates paid are its own.
        const L forma_9 = {"In_Forma_Tributacao=9", "In_Forma_Apuracao=2", "In_Trimestres_Apuracao_IR_CSLL=3142"};
        // The codes 3142 give quarter 1 a 3, quarter 2 a 1, quarter 3 a 4 and quarter 4 a 2.
        // Quarter 2 passes although In_Forma_Apuracao is 2, and quarters 3 and 4 fail, so for form
        // 9 the quarter's code outweighs the assessment of the declaration.
        caso("12 forma 9 trimestre por estimativa", "12A", forma_9, {}, {"In_Trimestre=2", "Linha_19=1", "Linha_20=1"},
             {});
        caso("12 forma 9 trimestre real trimestral", "12A", forma_9, {}, {"In_Trimestre=4", "Linha_19=1"}, {"900655:26"});
        caso("12 forma 9 trimestre arbitrado", "12A", forma_9, {}, {"In_Trimestre=3", "Linha_20=1"}, {"900655:27"});
        // Sheet 17 must read the quarter's code in the same way; its estimate lines are 81 and 82,
        // orders 88 and 89.
        caso("17 forma 9 trimestre por estimativa", "17", forma_9, {},
             {"In_Trimestre=2", "In_Coluna=1", "Linha_81=1", "Linha_82=1"}, {});
        caso("17 forma 9 trimestre real trimestral", "17", forma_9, {}, {"In_Trimestre=4", "In_Coluna=1", "Linha_81=1"},
             {"900655:88"});
        // Linha_19 is filled as well and has to raise nothing: under qualification 2 the refused
        // lines are 15 and 16, orders 22 and 23.
        caso("12 qualificacao 2", "12A", {"In_Qualificacao_PJ=2", "In_Forma_Apuracao=2"}, {},
             {"In_Trimestre=1", "Linha_15=1", "Linha_16=1", "Linha_19=1"}, {"900650:22", "900650:23"});

        caso("14 sem isencao nem refis", "14A", {}, {}, {"Linha_16=1", "Linha_17=1", "Linha_30=1"},
             {"900624:23", "900625:24", "900625:37"});
        caso("14 refis e lucro exterior", "14A", {"In_Refis=1", "In_Lucro_Exterior=1"}, {},
             {"Linha_16=1", "Linha_17=1", "Linha_30=1"}, {});
        // Linha_16 can fail in two ways: with 900624 when the declaration has neither answer, and
        // with 900634 when In_Isencao_Reducao is 1 but In_Lucro_Exterior is left as it was.
        // Linha_17 does not depend on the foreign profit and passes here.
        caso("14 isencao sem lucro exterior", "14A", {"In_Isencao_Reducao=1"}, {}, {"Linha_16=1", "Linha_17=1"},
             {"900634:23"});
        // Answer 2 is neither the default, which gives 900624, nor 1, which gives 900634. Linha_16
        // passes under it, so the check has to compare particular answers and not treat everything
        // other than 1 alike.
        caso("14 outra resposta", "14A", {"In_Isencao_Reducao=2"}, {}, {"Linha_16=1"}, {});

        // Sheet 16 follows the pattern of sheet 11, but a missing base has its own message,
        // 900750. The first-month message stays 900630 in both sheets. Linha_05 is order 13, the
        // line number plus 8.
        caso("16 contribuicao sem base", "16", {}, {}, {"In_Mes=4", "In_Forma_Calc=0", "Linha_05=1"}, {"900750:13"});
        caso("16 balanco no primeiro mes", "16", {}, {}, {"In_Mes=1", "In_Forma_Calc=1", "Linha_05=1"},
             {"900630:13"});
        caso("16 balanco em outro mes", "16", {}, {}, {"In_Mes=5", "In_Forma_Calc=1", "Linha_05=1"}, {});

        caso("17 coluna 1 ordens 70 e 71", "17", {"In_Qualificacao_PJ=2"}, {},
             {"In_Trimestre=1", "In_Coluna=1", "Linha_63=1", "Linha_64=1"}, {"900230:70", "900230:71"});
        caso("17 coluna 1 rural", "17", {"In_Qualificacao_PJ=2", "In_AtivRural=1"}, {},
             {"In_Trimestre=1", "In_Coluna=1", "Linha_64=1"}, {});
        // The closed cells depend on the column: Linha_63 fails in column 1, two rows above, and
        // passes here in column 2, where Linha_70, order 77, fails instead.
        caso("17 coluna 2", "17", {"In_Qualificacao_PJ=2"}, {}, {"In_Trimestre=1", "In_Coluna=2", "Linha_70=1", "Linha_63=1"},
             {"900230:77"});
        caso("17 qualificacao 1", "17", {}, {}, {"In_Trimestre=1", "In_Coluna=1", "Linha_34=1", "Linha_56=1"},
             {"900658:41", "900658:63"});
        caso("17 trimestral", "17", {"In_Qualificacao_PJ=2", "In_Forma_Apuracao=2", "In_Trimestres_Apuracao_IR_CSLL=2222"},
             {},
             {"In_Trimestre=1", "In_Coluna=1", "Linha_81=1", "Linha_82=1"}, {"900655:88", "900655:89"});

        // Linha_03, order 10, is tied to the kind of entity: type 01 under form 6 is refused, and
        // type 06 under form 7 passes.
        caso("18 imune de outro tipo", "18A", {"In_Forma_Tributacao=6", "In_Tipo_Entidade_Imunes_Isentas=01"}, {},
             {"Linha_03=1"}, {"900775:10"});
        caso("18 isenta tipo 06", "18A", {"In_Forma_Tributacao=7", "In_Tipo_Entidade_Imunes_Isentas=06"}, {},
             {"Linha_03=1"}, {});
        caso("18 isenta trimestral", "18A",
             {"In_Forma_Tributacao=7", "In_Forma_Apuracao=2", "In_Tipo_Entidade_Imunes_Isentas=11"}, {},
             {"Linha_04=1", "Linha_05=1"}, {"900650:11", "900650:12"});
        caso("18 sem refis", "18A", {"In_Forma_Tributacao=2"}, {}, {"Linha_12=1", "Linha_13=1", "Linha_28=1"},
             {"900780:19", "900780:20", "900780:35"});
        // Refis clears Linha_13 and changes the message of Linha_12 from 900780 to 900230, because
        // the foreign profit is still missing. The next row, under form 3, has both answers and
        // Linha_12 passes there.
        caso("18 refis sem lucro exterior", "18A", {"In_Forma_Tributacao=2", "In_Refis=1"}, {},
             {"Linha_12=1", "Linha_13=1"}, {"900230:19"});
        caso("18 presumido", "18A", {"In_Forma_Tributacao=3", "In_Refis=1", "In_Lucro_Exterior=1"}, {},
             {"Linha_12=1", "Linha_27=1", "Linha_28=1"}, {"900715:34", "900715:35"});
        caso("18 lucro real", "18A", {}, {}, {"Linha_03=1", "Linha_12=1", "Linha_27=1"}, {});

        // The period dates are day and month without a year: 0101 is 1 January and 3112 is 31
        // December. This list is the passing record the next rows start from.
        const L matriz = {"Nu_CNPJ_Estabelecimento=000181", "Co_Tipo_Estabelecimento=01", "Da_Periodo_Inicial=0101",
                          "Da_Periodo_Final=3112"};
        caso("19 matriz", "19", {}, {}, matriz, {});
        // L(matriz) is a copy that now holds Da_Periodo_Final twice. The row relies on the later
        // entry taking effect, 3011 over 3112; the rows built with << elsewhere rely on the same
        // rule.
        caso("19 matriz termina em outro dia", "19", {}, {}, L(matriz) << "Da_Periodo_Final=3011", {"+900809:13"});
        caso("19 matriz comeca em outro dia", "19", {}, {}, L(matriz) << "Da_Periodo_Inicial=0201", {"+900807:12"});
        caso("19 filial dentro do periodo", "19", {}, {},
             {"Nu_CNPJ_Estabelecimento=000262", "Co_Tipo_Estabelecimento=00", "Da_Periodo_Inicial=0102",
              "Da_Periodo_Final=3011"},
             {});
        // The branch starts on 0102, 1 February, and the declaration on 0103, 1 March, so the
        // branch begins before the period. A branch inside the period may start and end on other
        // days, as the row above shows, whereas the head office warns as soon as a date differs.
        caso("19 filial antes do periodo", "19", {"Da_Periodo_Inicial=0103"}, {},
             {"Nu_CNPJ_Estabelecimento=000262", "Co_Tipo_Estabelecimento=00", "Da_Periodo_Inicial=0102",
              "Da_Periodo_Final=3112"},
             {"+900812:12"});
        caso("19 filial depois do periodo", "19", {"Da_Periodo_Final=3011"}, {},
             {"Nu_CNPJ_Estabelecimento=000262", "Co_Tipo_Estabelecimento=00", "Da_Periodo_Inicial=0101",
              "Da_Periodo_Final=3112"},
             {"+900814:13"});
        // Three fields fail together: number 901 is already stored, CNPJ ending 000299 has wrong
        // check digits (branch 0002 ends in 62 in the rows above), and type 99 does not exist. All
        // three codes are expected, so one failure must not end the testing of the record.
        caso("19 numero repetido, CNPJ invalido, tipo inexistente", "19", {},
             {"INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, In_Seq_Estabelecimento, Nu_CNPJ_Estabelecimento) "
              "VALUES (:d, 901, '000343')"},
             {"In_Seq_Estabelecimento=901", "Nu_CNPJ_Estabelecimento=000299", "Co_Tipo_Estabelecimento=99",
              "Da_Periodo_Inicial=0101", "Da_Periodo_Final=3112"},
             {"900016:03", "900240:07", "900806:08"});
        caso("19 CNPJ repetido", "19", {},
             {"INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) VALUES (:d, '000343')"},
             {"Nu_CNPJ_Estabelecimento=000343", "Co_Tipo_Estabelecimento=01", "Da_Periodo_Inicial=0101",
              "Da_Periodo_Final=3112"},
             {"900017:07"});

        caso("20 com movimento sem valores", "20", {}, {}, {"In_Mes=1", "In_Movimento=1"}, {"+900835:09"});
        caso("20 com movimento", "20", {}, {}, {"In_Mes=1", "In_Movimento=1", "Linha_02=5"}, {});
        // The message number is the same as two rows above but without the plus: movement with no
        // values is a warning, values without movement refuse the record.
        caso("20 sem movimento com valores", "20", {}, {}, {"In_Mes=1", "In_Movimento=2", "Linha_03=5"},
             {"900835:09"});
        // The balance the month before carries in: its creditor balance, or
        // nothing after a debtor month.
        const L saldo_credor = {"@Qtd_Meses_IPI=2", "@Saldo_IPI_Anterior=150", "@Inicio_Estabelecimento=0101"};
        // The entries beginning with @ describe what the earlier months left behind. With a
        // carried balance of 150, Linha_01 has to open with 150, and 100 in the next row warns at
        // order 10.
        caso("20 abre com o saldo anterior", "20", saldo_credor, {}, {"In_Mes=2", "In_Movimento=2", "Linha_01=150"},
             {});
        caso("20 abre com outro saldo", "20", saldo_credor, {}, {"In_Mes=2", "In_Movimento=2", "Linha_01=100"},
             {"+900825:10"});
        const L depois_de_devedor = {"@Qtd_Meses_IPI=2", "@Saldo_IPI_Anterior=0", "@Inicio_Estabelecimento=0101"};
        caso("20 depois de um mes devedor", "20", depois_de_devedor, {}, {"In_Mes=2", "In_Movimento=2"}, {});
        // The carried balance is 0 after a debtor month, so an opening credit of 12.34 warns,
        // while the row above opens with nothing and passes.
        caso("20 saldo credor depois de um mes devedor", "20", depois_de_devedor, {},
             {"In_Mes=4", "In_Movimento=2", "Linha_01=12.34"}, {"+900825:10"});
        // With a count of 1 there is no earlier month to compare with, so the carried 150 is
        // ignored even though the record opens without a balance.
        caso("20 primeiro registro", "20",
             {"@Qtd_Meses_IPI=1", "@Saldo_IPI_Anterior=150", "@Inicio_Estabelecimento=0101"}, {},
             {"In_Mes=2", "In_Movimento=2"}, {});
        // The count is 3, but the establishment starts on 0104, 1 April, and the record is month
        // 4: the first month of the period is excused from the comparison too.
        caso("20 primeiro mes do periodo", "20",
             {"@Qtd_Meses_IPI=3", "@Saldo_IPI_Anterior=150", "@Inicio_Estabelecimento=0104"}, {},
             {"In_Mes=4", "In_Movimento=2"}, {});

        caso("21 coluna 1", "21", {}, {}, {"In_Coluna=1", "Linha_09=1", "Linha_13=1", "Linha_18=1"},
             {"900230:17", "900230:21", "900230:26"});
        // Columns 1 and 3 refuse Linha_09, order 17, and column 2 accepts it; Linha_15, order 23,
        // is refused in column 2 and accepted in column 3. The same record is tried in columns 2
        // and 3 so that a mix-up of the columns shows.
        caso("21 coluna 2", "21", {}, {}, {"In_Coluna=2", "Linha_09=1", "Linha_15=1"}, {"900230:23"});
        caso("21 coluna 3", "21", {}, {}, {"In_Coluna=3", "Linha_09=1", "Linha_15=1"}, {"900230:17"});
        caso("22 coluna 3", "22", {}, {}, {"In_Coluna=3", "Linha_07=1", "Linha_11=1", "Linha_13=1"},
             {"900230:15", "900230:19"});
        caso("22 coluna 2", "22", {}, {}, {"In_Coluna=2", "Linha_07=1", "Linha_19=1"}, {"900230:27"});

        // Benefit 09 is excused from the dates that the last row of this sheet shows to be
        // required for benefit 1.
        caso("28 beneficio 9 sem datas", "28", {}, {}, {"Co_Beneficio_Fiscal=09", "Co_Projeto=8"}, {});
        caso("28 projeto nao admitido", "28", {}, {},
             {"Co_Beneficio_Fiscal=03", "Co_Projeto=5", "Da_Inicio_Vigencia=01012010", "Da_Fim_Vigencia=31122010"},
             {"900830:08"});
        // The end, 31 December 2009, lies both before the period and before the start date. One
        // warning is expected, 900860, so the test against the period comes first; the next row
        // keeps the end inside 2010 and gets 900845.
        caso("28 fim antes do periodo e do inicio", "28", {}, {},
             {"Co_Beneficio_Fiscal=1", "Co_Projeto=1", "Da_Inicio_Vigencia=01012010", "Da_Fim_Vigencia=31122009"},
             {"+900860:11"});
        caso("28 fim antes do inicio", "28", {}, {},
             {"Co_Beneficio_Fiscal=1", "Co_Projeto=1", "Da_Inicio_Vigencia=01062010", "Da_Fim_Vigencia=01032010"},
             {"+900845:11"});
        caso("28 inicio depois do periodo", "28", {}, {},
             {"Co_Beneficio_Fiscal=1", "Co_Projeto=1", "Da_Inicio_Vigencia=01012011", "Da_Fim_Vigencia=31122011"},
             {"+900850:10"});
        caso("28 sem datas", "28", {}, {}, {"Co_Beneficio_Fiscal=1", "Co_Projeto=1", "Da_Inicio_Vigencia=00000000"},
             {"900240:10", "900240:11"});

        // A goods operation that passes, with total 100, quantity 10 and both prices 10. The rows
        // below copy it and append the fields they want to break, so the failures expected there
        // come from those fields alone.
        const L exportacao = {"Co_Tipo_Operacao=1",     "No_Descricao=SOJA",    "Va_Total=100",
                              "Co_Produto_NCM=12019000", "Qt_produto_NCM=10",    "Co_Unidade_Medida=KG",
                              "In_Op_Sujeita_Ajuste=1",  "In_Metodo_Ajuste=1",   "Va_Preco_Medio_Praticado=10",
                              "Va_Preco_Medio_Apurado=10"};
        caso("30 bens completa", "30", {}, {}, exportacao, {});
        caso("30 bens vazia", "30", {}, {}, {"Co_Tipo_Operacao=1", "In_Op_Sujeita_Ajuste=0", "In_Metodo_Ajuste=0"},
             {"900663:08", "900667:09", "900671:10", "900671:11", "900671:12"});
        caso("30 ajuste sem metodo nem precos", "30", {}, {},
             L(exportacao) << "In_Metodo_Ajuste=0" << "Va_Preco_Medio_Praticado=0" << "Va_Preco_Medio_Apurado=0",
             {"900700:14", "900700:15", "900700:16"});
        // This is the reverse of the row before. There the operation is subject to adjustment and
        // orders 14 to 16 fail for being empty; here it is not, and the same three fail for being
        // filled, as does the adjustment itself at order 17.
        caso("30 sem ajuste com metodo, precos e ajuste", "30", {}, {},
             L(exportacao) << "In_Op_Sujeita_Ajuste=0" << "Va_Ajuste=5",
             {"900702:14", "900702:15", "900702:16", "900664:17"});
        // The list keeps no method (nor currency) for a service not subject to adjustment.
        caso("30 servico sem ajuste, metodo nem moeda", "30", {}, {},
             {"Co_Tipo_Operacao=2", "No_Descricao=X", "Va_Total=10", "In_Op_Sujeita_Ajuste=0", "In_Metodo_Ajuste=",
              "Co_Moeda=", "Co_Natureza_CNC="},
             {});
        // The total stays 100 while the parameter price goes from 10 to 500, which warns at the
        // price's order and does not refuse the record.
        caso("30 total menor que o preco parametro", "30", {}, {}, L(exportacao) << "Va_Preco_Medio_Apurado=500",
             {"+900703:16"});
        caso("30 servico com mercadoria e juros", "30", {}, {},
             {"Co_Tipo_Operacao=2", "No_Descricao=X", "Va_Total=10", "Co_Produto_NCM=1", "Qt_produto_NCM=1",
              "Co_Unidade_Medida=KG", "In_Metodo_Ajuste=0", "Va_Juros=1", "Co_Moeda=220"},
             {"900670:10", "900675:11", "900670:12", "900704:18", "900704:22"});
        // Zeros count as not filled: 00000 for the nature of the contract and 000 for the currency
        // raise nothing on a service, while currency 220 is refused in the row above.
        caso("30 sem natureza do contrato em zeros", "30", {}, {},
             {"Co_Tipo_Operacao=2", "No_Descricao=X", "Va_Total=10", "In_Metodo_Ajuste=0", "Co_Natureza_CNC=00000",
              "Co_Moeda=000"},
             {});
        caso("30 financiamento", "30", {}, {},
             {"Co_Tipo_Operacao=4", "In_Metodo_Ajuste=0", "Va_Juros=3", "Co_Natureza_CNC=12345", "Co_Moeda=220"}, {});
        // A financing turns the requirements round: description, total, adjustment, method and
        // prices must be left out, and interest, nature and currency must be there. The passing
        // row above has exactly that shape.
        caso("30 financiamento incompleto", "30", {}, {},
             {"Co_Tipo_Operacao=4", "No_Descricao=X", "Va_Total=5", "In_Op_Sujeita_Ajuste=1", "In_Metodo_Ajuste=1",
              "Va_Preco_Medio_Praticado=1", "Va_Preco_Medio_Apurado=1"},
             {"900660:08", "900665:09", "900666:13", "900673:18", "900240:21", "900240:22"});

        caso("32 bens completa", "32", {}, {},
             {"Co_Tipo_Operacao=1", "No_Descricao=TRIGO", "Va_Total=100", "Co_Produto_NCM=10019000",
              "Qt_produto_NCM=5", "Co_Unidade_Medida=KG", "In_Metodo_Ajuste=2", "Va_Preco_Medio_Praticado=10",
              "Va_Preco_Medio_Apurado=10"},
             {});
        // The unit 00 is refused at order 12 although the field is not blank, and method 0
        // likewise at order 14. The two prices are simply absent.
        caso("32 bens incompleta", "32", {}, {},
             {"Co_Tipo_Operacao=1", "Co_Produto_NCM=10019000", "Qt_produto_NCM=5", "Co_Unidade_Medida=00",
              "In_Metodo_Ajuste=0"},
             {"900672:08", "900668:09", "900730:12", "900740:14", "900706:15", "900706:16"});
        caso("32 outra operacao com metodo e precos", "32", {}, {},
             {"Co_Tipo_Operacao=5", "Va_Total=50", "Qt_produto_NCM=2", "In_Metodo_Ajuste=2",
              "Va_Preco_Medio_Praticado=1", "Va_Preco_Medio_Apurado=1", "Co_Natureza_CNC=1"},
             {"900680:11", "900690:14", "900707:15", "900707:16", "900708:21"});
        caso("32 financiamento sem juros", "32", {}, {}, {"Co_Tipo_Operacao=4", "In_Metodo_Ajuste=0"},
             {"900709:18", "900240:21", "900240:22"});

        caso("31 Brasil", "31", {}, {}, {"Co_Pais=105"}, {"900685:08"});
        caso("33 outro pais", "33", {}, {}, {"Co_Pais=249"}, {});

        caso("34 lider de empresa que nao e coligada", "34", {}, {}, {"In_Tipo_Empresa=3", "In_Empresa_Lider=1",
                                                                       "Co_Pais=249"},
             {"900880:09"});
        // The list keeps no answer for such a company; the file writes it blank.
        caso("34 nao coligada sem resposta", "34", {}, {}, {"In_Tipo_Empresa=3", "In_Empresa_Lider=", "Co_Pais=249"},
             {});
        caso("34 coligada sem indicador", "34", {}, {}, {"In_Tipo_Empresa=1", "In_Empresa_Lider=0", "Co_Pais=105"},
             {"900885:09", "900685:10"});
        caso("34 primeira lider do pais", "34", {},
             {"INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, In_Tipo_Empresa, In_Empresa_Lider, Co_Pais) "
              "VALUES (:d, '2', '1', '160')"},
             {"In_Tipo_Empresa=1", "In_Empresa_Lider=1", "Co_Pais=249"}, {});
        // The stored leader is of type 2 and the record of type 1, so the kind of company plays no
        // part: one leader is allowed for country 249. In the row above the stored leader is in
        // 160 and nothing clashes.
        caso("34 segunda lider do pais", "34", {},
             {"INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, In_Tipo_Empresa, In_Empresa_Lider, Co_Pais) "
              "VALUES (:d, '2', '1', '249')"},
             {"In_Tipo_Empresa=1", "In_Empresa_Lider=1", "Co_Pais=249"}, {"900840:09"});

        // Six lines are filled and four are refused: 92, 106, 107 and 113, orders 99, 113, 114 and
        // 120. Linha_91 and Linha_114 border the refused ones and must stay silent, which pins
        // down the limits of the list.
        caso("37 imune tipo 12 qualificacao 3", "37C",
             {"In_Forma_Tributacao=7", "In_Tipo_Entidade_Imunes_Isentas=12", "In_Qualificacao_PJ=3"}, {},
             {"Linha_91=1", "Linha_92=1", "Linha_106=1", "Linha_107=1", "Linha_113=1", "Linha_114=1"},
             {"900230:99", "900230:113", "900230:114", "900230:120"});
        caso("37 lucro real", "37C", {}, {}, {"Linha_92=1", "Linha_107=1"}, {});
    }
    void tabela() { Caso_Da_Tabela(); }

    // A municipality of another state is one the form cannot show: the
    // address is kept without it, one of the state is kept as it came.
    void municipio_de_outra_uf_nao_guardado_data()
    {
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("da UF") << QStringLiteral("RO") << QStringLiteral("0001");
        // QString() compares equal to an empty string, so the test accepts a municipality left
        // null or left empty.
        QTest::newRow("de outra UF") << QStringLiteral("SP") << QString();
    }
    void municipio_de_outra_uf_nao_guardado()
    {
        QFETCH(QString, uf);
        QFETCH(QString, guardado);
        QVERIFY(Banco::db().transaction());
        Aplica_Declaracao({});
        // The record is kept in a variable because Testa changes it: the municipality is cleared
        // in r itself, and that is what the last comparison reads.
        QSqlRecord r = Linha(QStringLiteral("02"), {"Co_Municipio=0001", "Co_UF_Logradouro=" + uf});
        Testa(QStringLiteral("02"), r);
        // The rollback comes before the comparisons because a failing QCOMPARE returns from the
        // slot at once and would leave the transaction open for the tests that follow.
        Banco::db().rollback();
        QCOMPARE(F_ImportarDeclaracao::Registro_Aceito, -1);
        QCOMPARE(r.value(QStringLiteral("Co_Municipio")).toString(), guardado);
    }

    // The checks' queries are made once per shape: each shape asked again,
    // with other values, an inequality in place of an equality, a column in
    // other case, must answer as its own query; a name the schema lacks is
    // refused every time it is asked.
    void consultas_por_forma()
    {
        using namespace F_ImportarDeclaracao::Criticas_Internas;
        const QString uf = QStringLiteral("CB_UF");
        const QString coluna = QStringLiteral("Co_Uf");
        const int total = Conta(uf, {});
        // The counts below are derived from this total: leaving out SP gives 26, and leaving out
        // SP and RO gives 25.
        QCOMPARE(total, 27);
        // The first pass asks each shape for the first time and the second asks it again after
        // other values have gone through it, so a query that kept an old value or an old position
        // would answer wrongly.
        for (int vez = 0; vez < 2; ++vez) {
            QVERIFY(Existe(uf, {{coluna, QStringLiteral("SP")}}));
            QVERIFY(!Existe(uf, {{coluna, QStringLiteral("XX")}}));
            // Case is ignored in the name of a column but not in a value: sp finds nothing, while
            // co_uf in the next line still finds RO.
            QVERIFY(!Existe(uf, {{coluna, QStringLiteral("sp")}}));
            QVERIFY(Existe(uf, {{QStringLiteral("co_uf"), QStringLiteral("RO")}}));
            QCOMPARE(Conta(uf, {{coluna, QStringLiteral("SP")}}), 1);
            // The third member of a condition turns it into "different from". Two equalities on
            // one column cannot both hold and count 0, while two inequalities each take one row
            // away.
            QCOMPARE(Conta(uf, {{coluna, QStringLiteral("SP"), true}}), total - 1);
            QCOMPARE(Conta(uf, {{coluna, QStringLiteral("SP")}, {coluna, QStringLiteral("RO")}}), 0);
            QCOMPARE(Conta(uf, {{coluna, QStringLiteral("SP"), true}, {coluna, QStringLiteral("RO"), true}}), total - 2);
            const auto primeira = Primeira(uf, {{coluna, QStringLiteral("RO"), true}});
            QVERIFY(primeira.has_value());
            QVERIFY(primeira->value(coluna).toString() != u"RO");
            // erro is set back to 0 in each pass, so a call that raises nothing fails the
            // comparison below instead of passing on the number left from the pass before.
            long erro = 0;
            try {
                Existe(uf, {{coluna, QStringLiteral("SP")}, {QStringLiteral("Co_Nada"), 1}});
            } catch (const RuntimeError::Raised &falha) {
                erro = falha.error.number;
            }
            QCOMPARE(erro, long(RuntimeError::ItemNotFound));
        }
    }

    // During a run the answers of the code tables are kept: asked again, in
    // any order, each is the answer the table gives outside a run, a number
    // and a text of the same digits each their own; a failing query is
    // raised every time; and a new run reads the table again.
    void consultas_de_codigo_na_execucao()
    {
        using namespace F_ImportarDeclaracao::Criticas_Internas;
        using F_ImportarDeclaracao::Em_Importacao;
        const QString pais = QStringLiteral("CB_PAIS");
        const QString coluna = QStringLiteral("Co_Pais");
        const QList<QList<Condicao>> casos{
            {{coluna, QStringLiteral("105")}},  {{coluna, 105.0}},   // the real binds as the text "105.0"
            {{coluna, QStringLiteral("999")}},
            {{coluna, QStringLiteral(" 105")}}, {{coluna, QStringLiteral("105 ")}},
            {{coluna, 105}},                    {{coluna, QStringLiteral("0105")}},
            {{coluna, QString()}},              {{coluna, QVariant()}},
            {{coluna, QStringLiteral("")}},     {{coluna, QStringLiteral("105"), true}},
            {{QStringLiteral("co_pais"), QStringLiteral("105")}},
        };
        // These answers are taken while Em_Importacao is still false and serve as the reference
        // for the questions asked during the run.
        QList<bool> existe;
        QList<std::optional<QSqlRecord>> primeira;
        for (const auto &c : casos) {
            existe << Existe(pais, c);
            primeira << Primeira(pais, c);
        }
        // The reference itself is checked first: text 105 is found, the real 105.0 and text 999
        // are not. With an empty table the loop below would compare false with false and prove
        // nothing.
        QVERIFY(existe[0] && !existe[1] && !existe[2]);
        Em_Importacao = true;
        // The cases are asked from last to first, and then again. A kept answer filed under too
        // wide a key, such as one shared by the number 105 and the text 105 or by a null and an
        // empty text, would come back for the wrong case.
        for (int vez = 0; vez < 2; ++vez)
            for (int i = int(casos.size()) - 1; i >= 0; --i) {
                QCOMPARE(Existe(pais, casos[i]), existe[i]);
                const auto r = Primeira(pais, casos[i]);
                QCOMPARE(r.has_value(), primeira[i].has_value());
                if (r)
                    QCOMPARE(*r, *primeira[i]);
                long erro = 0;
                try {
                    // A good condition is joined to a column the table lacks, between two good
                    // questions: the failure must be raised in both passes and must not disturb
                    // the answers already kept.
                    Existe(pais, {casos[i][0], {QStringLiteral("Co_Nada"), 1}});
                } catch (const RuntimeError::Raised &falha) {
                    erro = falha.error.number;
                }
                QCOMPARE(erro, long(RuntimeError::ItemNotFound));
            }
        // Asking for 998 while it does not exist makes the run keep a "no", which is the stale
        // answer the end of this test needs.
        QVERIFY(!Existe(pais, {{coluna, QStringLiteral("998")}}));
        Em_Importacao = false;
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("INSERT INTO CB_PAIS (Co_Pais, No_Pais) VALUES ('998', 'NOVO')")));
        Em_Importacao = true;
        // Em_Importacao is set again and the kept readings are dropped, as at the start of a new
        // run. Without the drop the "no" for 998 could still be given although the row now exists.
        F_ImportarDeclaracao::Esquece_Leituras();
        const bool novo = Existe(pais, {{coluna, QStringLiteral("998")}});
        // The flag is lowered before the check, because a failing QVERIFY returns at once and
        // would leave later tests running as if inside an import.
        Em_Importacao = false;
        QVERIFY(novo);
    }

    // The first enabled sheet whose code begins with a prefix, the search
    // ending at the first empty code: against the plain search, for codes
    // that share their first or their first two characters, a code of one
    // character, and prefixes of every length up to a whole code and past it.
    void ficha_com_prefixo()
    {
        const auto guardadas = VarPublica::Fichas_Declaracao;
        // Clearing the whole list first leaves empty codes after those set below, so nothing of
        // the real sheets can match.
        VarPublica::Fichas_Declaracao = {};
        // The order matters: 36E stands before 36, so prefix 36 must give index 8 and not the
        // exact code at 9. The empty code at index 13 ends the search, so 60 behind it must not be
        // found.
        const QStringList codigos{"01", "02", "04A", "04B", "05", "1", "19", "20", "36E", "36", "52", "53", "59", "", "60"};
        for (int i = 0; i < codigos.size(); ++i)
            VarPublica::Fichas_Declaracao[i][1] = codigos[i];
        const auto esperada = [&](const QString &prefixo) {
            for (int i = 0; i < codigos.size() && !codigos[i].isEmpty(); ++i)
                if (codigos[i].startsWith(prefixo))
                    return i;
            return -1;
        };
        // Some expected results: the empty prefix gives 0, "04B" gives 3, "1" gives 5 and "5"
        // gives 10; "04C", "04A " with its space, "200" and "60" give -1.
        for (const QString &prefixo : {"", "0", "04", "04B", "04C", "04A ", "05", "1", "19", "2", "36", "36E", "3", "5",
                                       "53", "59", "6", "60", "x", "1 ", "20", "200"})
            QCOMPARE(F_ImportarDeclaracao::Ficha_Com_Prefixo(prefixo), esperada(prefixo));
        VarPublica::Fichas_Declaracao = guardadas;
    }

    void vizinho_do_arbitramento_data()
    {
        QTest::addColumn<QString>("trimestres");
        QTest::addColumn<QList<bool>>("vizinhos");
        // A quarter counts in these rows when it is coded 1 and the 4 stands in the quarter after
        // it or in one of the two before it. With 4111 that is quarters 2 and 3, and with 1411 it
        // is quarters 1, 3 and 4.
        QTest::newRow("4111") << "4111" << QList<bool>{false, true, true, false};
        QTest::newRow("1411") << "1411" << QList<bool>{true, false, true, true};
        QTest::newRow("1141") << "1141" << QList<bool>{false, true, false, true};
        QTest::newRow("1114") << "1114" << QList<bool>{false, false, true, false};
        // Quarters 1 and 3 have a 4 beside them but are coded 2, and an arbitrated quarter is not
        // its own neighbour, so none counts.
        QTest::newRow("2424") << "2424" << QList<bool>{false, false, false, false};
        // The string covers two quarters. Quarter 3 would be near enough to the 4 but has no code,
        // so the function must give false there and not read past the end.
        QTest::newRow("curta") << "41" << QList<bool>{false, true, false, false};
    }
    void vizinho_do_arbitramento()
    {
        QFETCH(QString, trimestres);
        QFETCH(QList<bool>, vizinhos);
        // The function takes the codes from the current declaration, so setting this one field is
        // enough and the database is not involved. Quarters count from 1 and the expected list
        // from 0, hence the q - 1 below.
        User_Types_Public::Declaracao_Corrente.In_Trimestres_Apuracao_IR_CSLL = trimestres;
        for (int q = 1; q <= 4; ++q)
            QCOMPARE(F_ImportarDeclaracao::Verifica_Trimestre_Vizinho_Arbitramento(q), vizinhos[q - 1]);
    }
};

// The class is declared in a .cpp file, so the .moc file has to be included after it: that is
// where the code moc generates for Q_OBJECT gets compiled.
QTEST_MAIN(tst_Criticas_Cruzadas)
#include "tst_Criticas_Cruzadas.moc"
