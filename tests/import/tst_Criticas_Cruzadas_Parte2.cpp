/*
 * Tests the cross checks of the list sheets and of the sheets from 41 on, and how the handling of
 * a record reacts to what they find. A test applies a declaration, writes the rows that should
 * already be there with Grava_Antes, builds a record with Linha and passes it to Testa, which
 * returns the codes raised and leaves the verdict in Registro_Aceito; the rows of tabela_data go
 * the same way through the fixture. The named slots cover what a row cannot show: the leader's
 * mark written into a record, kept answers staying equal to the table while rows and transactions
 * change, and a database failure that is retried or given up. The import flag Em_Importacao, the
 * read position and the retry count are globals, so the tests set them before a run and lower the
 * flag after it.
 */
#include "Criticas_Cruzadas_Teste.h"

#include "import/F_ImportarDeclaracao_Criticas_Interno.h"
#include "platform/TransactionScope.h"

using L = QStringList;

// The cross checks of the record lists and of the sheets from 41 on, the
// sheet-65 participants in their file order, and a database failure met
// inside a check.
class tst_Criticas_Cruzadas_Parte2 : public QObject, public Criticas_Cruzadas_Teste
{
    Q_OBJECT

    // A partner of sheet 60 that passes every test: a foreign person.
    static L Socio_Estrangeiro()
    {
        // Rows build on this partner by appending a field whose later value replaces the one here,
        // so they differ from a passing record just where they should fail. The CPF ends in its
        // correct check digits, 09; the row with 00 in their place is refused.
        return {"Co_Pais=249", "In_PF_PJ=02", "Nu_CPF_CNPJ=12345678909", "No_Nome_Empresarial=JOHN SMITH",
                "In_Qualificacao_Socio=05"};
    }

private slots:
    void initTestCase() { Prepara(); }
    void cleanupTestCase() { Encerra(); }

    void tabela_data()
    {
        Colunas_Da_Tabela();
        const auto caso = &Caso;
        caso("05 sem testes", "05A", {}, {}, {"Linha_01=5"}, {});
        caso("35 sem testes", "35", {}, {}, {}, {});
        caso("46 sem testes", "46", {}, {}, {"Linha_01=5"}, {});
        caso("69 sem testes", "69", {}, {}, {"Linha_01=5"}, {});

        // Two fields fail independently: country 249 is stored already, which refuses the record,
        // and the pair of answers 2 and 2 warns. The next row changes both and passes.
        caso("41 pais repetido e servidor", "41", {},
             {"INSERT INTO PJ_COMERCIO_ELETRONICO (In_Declaracao, Co_Pais) VALUES (:d, '249')"},
             {"Co_Pais=249", "In_Homepage=2", "In_Servidor_Disposicao=2"}, {"900995:07", "+900985:08"});
        caso("41 outro pais", "41", {}, {"INSERT INTO PJ_COMERCIO_ELETRONICO (In_Declaracao, Co_Pais) VALUES (:d, '249')"},
             {"Co_Pais=160", "In_Homepage=2", "In_Servidor_Disposicao=1"}, {});

        // Country 000 means that no country was given, so no values are asked for; with 249 the
        // next row is refused for having none.
        caso("42 sem pais", "42", {}, {}, {"Co_Pais=000"}, {});
        caso("42 pais sem valores", "42", {}, {}, {"Co_Pais=249"}, {"900998:08"});
        caso("42 pais repetido", "42", {},
             {"INSERT INTO PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha, Co_Pais) VALUES (:d, '42', '249')"},
             {"Co_Pais=249", "Va_Franquias=1"}, {"900995:07"});
        // Sheets 42 and 44 share this table, so the search for a repeated country has to include
        // In_Ficha. The same country stored by sheet 44 is no repetition, while in the row above
        // it is.
        caso("42 pais da ficha 44", "42", {},
             {"INSERT INTO PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha, Co_Pais) VALUES (:d, '44', '249')"},
             {"Co_Pais=249", "Va_Direitos_Cultivares=1"}, {});
        caso("43 pais sem valores", "43", {}, {}, {"Co_Pais=249"}, {"900999:08"});
        caso("43 pais com dividendos", "43", {}, {}, {"Co_Pais=249", "Va_Dividendos=1"}, {});
        caso("45 pais com juros", "45", {}, {}, {"Co_Pais=249", "Va_Juros_Pagos_Fisica=9"}, {});
        // A value of 0 counts as no value. The message depends on the sheet: 900998 for 42, 900999
        // for 43 and 900997 for 45.
        caso("45 pais sem valores", "45", {}, {}, {"Co_Pais=249", "Va_Demais_Juros=0"}, {"900997:08"});

        caso("52 Brasil e repetida", "52", {},
             {"INSERT INTO PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES (In_Declaracao, In_Ficha, Co_Pais, "
              "Co_Forma_Receb_Pag, Co_Natureza_Operacao) VALUES (:d, '52', '105', '1', '20')"},
             {"Co_Pais=105", "Co_Forma_Receb_Pag=1", "Co_Natureza_Operacao=20"}, {"900685:07", "900015:09"});
        // Country, form and nature are the same as in the stored row, but that row belongs to
        // sheet 52, so sheet 53 sees no repetition.
        caso("53 igual a uma da 52", "53", {},
             {"INSERT INTO PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES (In_Declaracao, In_Ficha, Co_Pais, "
              "Co_Forma_Receb_Pag, Co_Natureza_Operacao) VALUES (:d, '52', '249', '1', '20')"},
             {"Co_Pais=249", "Co_Forma_Receb_Pag=1", "Co_Natureza_Operacao=20"}, {});

        caso("54 estabelecimento repetido", "54", {},
             {"INSERT INTO PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (In_Declaracao, Nu_CNPJ_Estabelecimento) "
              "VALUES (:d, '11222333000262')"},
             {"Nu_CNPJ_Estabelecimento=11222333000262"}, {"900017:07"});
        caso("54 outro estabelecimento", "54", {}, {}, {"Nu_CNPJ_Estabelecimento=11222333000262"}, {});

        // The two stored rows have the same company and different products, to show which of them
        // a new row is compared with.
        const L vendas = {"INSERT INTO PJ_VENDAS_CE (In_Declaracao, Nu_CNPJ_CE, Co_NCM) VALUES (:d, '44555666000181', '11111111')",
                          "INSERT INTO PJ_VENDAS_CE (In_Declaracao, Nu_CNPJ_CE, Co_NCM) VALUES (:d, '44555666000181', '22222222')"};
        // 11222333000262 is another establishment of the declarant. The first eight digits of a
        // CNPJ identify the company, so the check has to compare those and not the whole number.
        caso("55 da propria declarante", "55", {}, {}, {"Nu_CNPJ_CE=11222333000262", "Co_NCM=11111111"}, {"901000:07"});
        caso("55 produto da primeira linha", "55", {}, vendas, {"Nu_CNPJ_CE=44555666000181", "Co_NCM=11111111"},
             {"900015:08"});
        // The product is compared with that of the company's first stored row: 11111111 is refused
        // above and 22222222 passes.
        caso("55 produto de outra linha", "55", {}, vendas, {"Nu_CNPJ_CE=44555666000181", "Co_NCM=22222222"}, {});
        caso("56 sem valores", "56", {}, {}, {"Nu_CNPJ_Prod_Vendedor=44555666000181", "Co_NCM=1"}, {"900982:10"});
        caso("56 com compra", "56", {}, {}, {"Nu_CNPJ_Prod_Vendedor=44555666000181", "Valor_Compra=1"}, {});

        // Orders 12, 13 and 14 are the income tax, CSLL and contribution amounts. The revenue code
        // settles which of them belong to the row: one that belongs and is missing gives a
        // warning, one that does not belong and is filled refuses the record. For 2640 that makes
        // CSLL of 5 a refusal, while the contribution of 1 passes.
        caso("57 orgao publico 2640 com CSLL", "57", {}, {},
             {"Nu_CNPJ=44555666000181", "In_Orgao_Publico=1", "Co_Receita_IRRF=2640", "Va_CSLLRF=5", "Va_Contprev=1"},
             {"900456:13"});
        caso("57 outra fonte da lista A sem IR", "57", {}, {},
             {"Nu_CNPJ=44555666000181", "In_Orgao_Publico=2", "Co_Receita_IRRF=9999"}, {"+900458:12"});
        caso("57 outra fonte com IR", "57", {}, {},
             {"Nu_CNPJ=44555666000181", "In_Orgao_Publico=2", "Co_Receita_IRRF=9999", "Va_IRRF=7"}, {});
        // A blank code does not let the amount through: the income tax of 3 is refused at order
        // 12.
        caso("57 codigo em branco", "57", {}, {},
             {"Nu_CNPJ=44555666000181", "In_Orgao_Publico=2", "Co_Receita_IRRF=    ", "Va_IRRF=3"}, {"900455:12"});
        // Code 9999 is accepted above with In_Orgao_Publico at 2 and is refused at order 10 here
        // with 1, so the list of valid codes depends on that answer. The CNPJ fails too, as it is
        // the declarant's own company.
        caso("57 orgao publico da declarante com codigo de outra fonte", "57", {}, {},
             {"Nu_CNPJ=11222333000262", "In_Orgao_Publico=1", "Co_Receita_IRRF=9999"},
             {"901013:07", "900240:10", "+900983:13"});
        caso("57 fonte e codigo repetidos", "57", {},
             {"INSERT INTO PJ_IR_FONTE (In_Declaracao, Nu_CNPJ, Co_Receita_IRRF) VALUES (:d, '44555666000181', '9999')"},
             {"Nu_CNPJ=44555666000181", "In_Orgao_Publico=2", "Co_Receita_IRRF=9999", "Va_IRRF=1"}, {"900015:10"});
        caso("57 orgao publico 4085 sem CSLL", "57", {}, {},
             {"Nu_CNPJ=44555666000181", "In_Orgao_Publico=1", "Co_Receita_IRRF=4085"}, {"+900459:13"});
        caso("57 cessao de mao de obra sem contribuicao", "57", {}, {},
             {"Nu_CNPJ=44555666000181", "In_Orgao_Publico=2", "Co_Receita_IRRF=2631"}, {"+900458:14"});
        // Code 5952 calls for CSLL and not for a contribution. The record has it the other way
        // round, so it gets a warning for the empty order 13 and a refusal for the 2 at order 14.
        caso("57 CSLL de outra fonte", "57", {}, {},
             {"Nu_CNPJ=44555666000181", "In_Orgao_Publico=2", "Co_Receita_IRRF=5952", "Va_Contprev=2"},
             {"+900458:13", "900455:14"});

        caso("58 sem beneficiario nem valor", "58", {}, {}, {"Co_Tipo_Beneficiario=1", "Co_Forma_Doacao=1"},
             {"900900:07", "900900:10"});
        caso("58 CNPJ invalido", "58", {}, {}, {"Nu_CNPJ_Beneficiario=44555666000199", "Valor=1"}, {"900240:07"});
        caso("58 CNPJ da declarante", "58", {}, {}, {"Nu_CNPJ_Beneficiario=11222333000262", "Valor=1"}, {"901000:07"});
        const L doacao = {"INSERT INTO PJ_DOACOES_ELEITORAIS (In_Declaracao, Nu_CNPJ_Beneficiario, Co_Tipo_Beneficiario, "
                          "Co_Forma_Doacao) VALUES (:d, '44555666000181', '1', '1')"};
        // The stored donation has type 1 and form 1. Another type for the same beneficiary warns
        // and is not taken for a repeated donation although the form is equal; the same type and
        // form is refused in the next row, and another form passes.
        caso("58 beneficiario com outro tipo", "58", {}, doacao,
             {"Nu_CNPJ_Beneficiario=44555666000181", "Co_Tipo_Beneficiario=2", "Co_Forma_Doacao=1", "Valor=1"},
             {"+901005:08"});
        caso("58 mesma forma de doacao", "58", {}, doacao,
             {"Nu_CNPJ_Beneficiario=44555666000181", "Co_Tipo_Beneficiario=1", "Co_Forma_Doacao=1", "Valor=1"},
             {"901015:09"});
        caso("58 outra forma de doacao", "58", {}, doacao,
             {"Nu_CNPJ_Beneficiario=44555666000181", "Co_Tipo_Beneficiario=1", "Co_Forma_Doacao=2", "Valor=1"}, {});

        // AB is too short a description and gives 900240:09 with a plus; the next row has no
        // description and gives the same number without it. The plus is all that separates a
        // record kept from one refused.
        caso("59 bem no Brasil com descricao curta e sem valor", "59", {}, {}, {"Co_Pais=105", "No_Descricao=AB"},
             {"900685:08", "+900240:09", "900940:10"});
        caso("59 sem descricao", "59", {}, {}, {"Co_Pais=249", "Va_AnoAnterior=1"}, {"900240:09"});
        caso("59 bem no exterior", "59", {}, {}, {"Co_Pais=249", "No_Descricao=IMOVEL", "Va_AnoAnterior=1"}, {});

        caso("60 pessoa estrangeira", "60", {}, {}, Socio_Estrangeiro(), {});
        // Qualification 03 does not suit a natural person, nor a foreign company, as a row of
        // sheet 61A shows. The rows with a company in country 105 use it and raise no 900965.
        caso("60 pessoa no pais qualificada 03", "60", {}, {},
             {"Co_Pais=105", "In_PF_PJ=02", "Nu_CPF_CNPJ=12345678909", "No_Nome_Empresarial=JOAO DA SILVA",
              "In_Qualificacao_Socio=03"},
             {"900965:11"});
        // A foreign company without a number needs a representative. The row "representante de
        // empresa" also has no number but names one, and 900980 is gone there.
        caso("60 estrangeira sem numero nem representante", "60", {}, {},
             {"Co_Pais=249", "In_PF_PJ=01", "No_Nome_Empresarial=ACME INC", "In_Qualificacao_Socio=07"},
             {"900980:09"});
        caso("60 sem pais, nome curto", "60", {}, {}, {"In_PF_PJ=01", "No_Nome_Empresarial=ABC", "In_Qualificacao_Socio=07"},
             {"900920:07", "900980:09", "+900240:10"});
        // An absent country and country 000 are different failures at order 7, 900920 and 900240.
        // The name has the same split at order 10: missing refuses with 900900, too short warns
        // with 900240.
        caso("60 pais 000 sem nome", "60", {}, {},
             {"Co_Pais=000", "In_PF_PJ=02", "Nu_CPF_CNPJ=12345678909", "In_Qualificacao_Socio=05"},
             {"900240:07", "900900:10"});
        // In the country a missing number gives 900900 and not the 900980 of a foreign company, so
        // the country has to be looked at before the number.
        caso("60 no pais sem numero", "60", {}, {},
             {"Co_Pais=105", "In_PF_PJ=01", "No_Nome_Empresarial=EMPRESA SA", "In_Qualificacao_Socio=03"},
             {"900900:09"});
        caso("60 empresa da declarante", "60", {}, {},
             {"Co_Pais=105", "In_PF_PJ=01", "Nu_CPF_CNPJ=11222333000262", "No_Nome_Empresarial=EMPRESA SA",
              "In_Qualificacao_Socio=03"},
             {"901000:09"});
        caso("60 CPF invalido", "60", {}, {}, L(Socio_Estrangeiro()) << "Nu_CPF_CNPJ=12345678900", {"900240:09"});
        caso("60 socio repetido", "60", {},
             {"INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Nu_CPF_CNPJ) "
              "VALUES (:d, '60', '12345678909')"},
             Socio_Estrangeiro(), {"900990:09"});
        // Sheets 60 and 61A share the table of partners, and the repetition is looked for within
        // one sheet. The same CPF under 61A does not count here.
        caso("60 repetido so na ficha 61A", "60", {},
             {"INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Nu_CPF_CNPJ) "
              "VALUES (:d, '61A', '12345678909')"},
             Socio_Estrangeiro(), {});
        // Naming a representative brings two more tests: the CPF must have correct check digits,
        // order 14, and the qualification must not be 0, order 15.
        caso("60 representante", "60", {}, {},
             L(Socio_Estrangeiro()) << "Nu_CPF_Representante=12345678900" << "In_Qualificacao_Repre=0",
             {"900240:14", "900900:15"});
        caso("60 representante de empresa", "60", {}, {},
             {"Co_Pais=249", "In_PF_PJ=01", "No_Nome_Empresarial=ACME INC", "In_Qualificacao_Socio=08",
              "Nu_CPF_Representante=98765432100", "In_Qualificacao_Repre=2"},
             {"900975:15"});

        const L imune = {"In_Forma_Tributacao=7"};
        caso("61B CPF repetido", "61B", imune,
             {"INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Nu_CPF_CNPJ) "
              "VALUES (:d, '61B', '12345678909')"},
             {"Nu_CPF_CNPJ=12345678909", "No_Nome_Empresarial=JOAO DA SILVA"}, {"900990:07"});
        // A name made of digits is long enough but still warns, so the test of the name is about
        // more than its length.
        caso("61B sem CPF e nome de digitos", "61B", imune, {}, {"No_Nome_Empresarial=12345"},
             {"900900:07", "+900240:08"});
        caso("61B sem nome", "61B", imune, {}, {"Nu_CPF_CNPJ=98765432100"}, {"900240:08"});
        caso("61B dirigente", "61B", imune, {}, {"Nu_CPF_CNPJ=98765432100", "No_Nome_Empresarial=MARIA SOUZA"}, {});
        // Qualification 17 is accepted in sheet 61A for a person in the country, with the same
        // fields that sheet 60 refuses for 03.
        caso("61A pessoa no pais qualificada 17", "61A", {}, {},
             {"Co_Pais=105", "In_PF_PJ=02", "Nu_CPF_CNPJ=12345678909", "No_Nome_Empresarial=JOAO DA SILVA",
              "In_Qualificacao_Socio=17"},
             {});
        // 00 counts as no qualification, so the message is the one for a missing field, 900900,
        // and not 900965.
        caso("61A sem qualificacao", "61A", {}, {}, L(Socio_Estrangeiro()) << "In_Qualificacao_Socio=00",
             {"900900:11"});
        caso("61A empresa estrangeira qualificada 03", "61A", {}, {},
             {"Co_Pais=249", "In_PF_PJ=01", "Nu_CPF_CNPJ=44555666000181", "No_Nome_Empresarial=ACME INC",
              "In_Qualificacao_Socio=03"},
             {"900965:11"});
        caso("61A repetido", "61A", {},
             {"INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Nu_CPF_CNPJ) "
              "VALUES (:d, '61A', '12345678909')"},
             Socio_Estrangeiro(), {"900990:09"});

        // The equity result of 5 is refused because of form 2: the last row of sheet 62 has the
        // same value under the default form and passes.
        caso("62 coligada da declarante com nome curto", "62", {"In_Forma_Tributacao=2"}, {},
             {"Nu_CNPJ=11222333000262", "No_Empresarial=ABC", "Va_Result_Patrimonial=5"},
             {"901000:07", "+900240:08", "900435:12"});
        caso("62 coligada repetida", "62", {},
             {"INSERT INTO PJ_COLIGADAS_CONTROLADAS (In_Declaracao, Nu_CNPJ) VALUES (:d, '44555666000181')"},
             {"Nu_CNPJ=44555666000181", "No_Empresarial=COLIGADA SA", "Va_Result_Patrimonial=5"}, {"900993:07"});
        caso("62 coligada", "62", {}, {}, {"Nu_CNPJ=44555666000181", "No_Empresarial=COLIGADA SA", "Va_Result_Patrimonial=5"},
             {});

        caso("63 fundo com o CNPJ da declarante", "63", {}, {}, {"Nu_CNPJ_Fundo=11222333000181"}, {"901000:07"});
        caso("63 fundo repetido", "63", {},
             {"INSERT INTO PJ_FUNDOS_CLUBES_INVESTIMENTO (In_Declaracao, Nu_CNPJ_Fundo) VALUES (:d, '44555666000181')"},
             {"Nu_CNPJ_Fundo=44555666000181"}, {"900993:07"});
        caso("63 aberto depois do ano", "63", {}, {}, {"Nu_CNPJ_Fundo=44555666000181", "Da_Abertura=01012011"},
             {"+901120:11"});
        // The dates are day, month and year. The declaration closes with an event on 30 June 2010,
        // so a fund opened on 1 July is too late although it is still within the year, and the
        // message is 900110's neighbour in the list of events, 901110, in place of 901120.
        caso("63 aberto depois do evento", "63", {"In_Situacao_Declaracao=1", "Da_Evento=30062010"}, {},
             {"Nu_CNPJ_Fundo=44555666000181", "Da_Abertura=01072010"}, {"+901110:11"});
        caso("63 encerrado antes do periodo", "63", {}, {}, {"Nu_CNPJ_Fundo=44555666000181", "Data_Encerramento=31122009"},
             {"+901130:12"});
        caso("63 encerrado depois do periodo", "63", {}, {},
             {"Nu_CNPJ_Fundo=44555666000181", "Data_Encerramento=01012011"}, {"+901140:12"});
        // Both dates lie inside the period, so the tests against the period pass and what remains
        // is their order: closed on 1 March, opened on 1 June.
        caso("63 encerrado antes de aberto", "63", {}, {},
             {"Nu_CNPJ_Fundo=44555666000181", "Da_Abertura=01062010", "Data_Encerramento=01032010"}, {"+901160:12"});
        caso("63 sem encerramento", "63", {}, {}, {"Nu_CNPJ_Fundo=44555666000181", "Da_Abertura=01062010"}, {});
        // Eight zeros mean no closing date. Read as a date they would come before the opening, so
        // they must be taken like the absent field in the row above.
        caso("63 encerramento em zeros", "63", {}, {},
             {"Nu_CNPJ_Fundo=44555666000181", "Da_Abertura=01062010", "Data_Encerramento=00000000"}, {});

        // The declarant leads this consortium: its condition is 1, the leader's CNPJ is its own,
        // and its share of 40 is below the consortium's 100. The rows below change one or two of
        // these facts.
        const L liderado = {"Nu_CNPJ_Consorcio=44555666000181", "In_Condicao_Declarante=1", "Va_Receita_Consorcio=100",
                            "Nu_CNPJ_Empresa_Lider=11222333000181", "Va_Receita_Participacao=40"};
        caso("64 liderado pela declarante", "64", {}, {}, liderado, {});
        // The share has to stay below the consortium's revenue, so 100 against 100 already warns.
        caso("64 receita da lider igual a do consorcio", "64", {}, {}, L(liderado) << "Va_Receita_Participacao=100",
             {"+901370:11"});
        caso("64 consorcio repetido", "64", {},
             {"INSERT INTO PJ_PARTICIPACOES_CONSORCIOS (In_Declaracao, Nu_CNPJ_Consorcio) VALUES (:d, '44555666000181')"},
             liderado, {"901310:07"});
        // Changing one field makes two fail. The consortium now has the declarant's root,
        // 11222333, and since the leader has it as well, the leader is also seen as the consortium
        // itself.
        caso("64 consorcio da declarante", "64", {}, {}, L(liderado) << "Nu_CNPJ_Consorcio=11222333000262",
             {"901300:07", "901320:10"});
        // With neither revenue given the share is not below the consortium's, so 901370 warns in
        // addition to the refusal of the missing revenue at order 09.
        caso("64 CNPJs invalidos sem receita", "64", {}, {},
             {"Nu_CNPJ_Consorcio=44555666000199", "In_Condicao_Declarante=1", "Nu_CNPJ_Empresa_Lider=1"},
             {"900240:07", "900240:09", "900240:10", "+901370:11"});
        caso("64 lider de outra empresa", "64", {}, {}, L(liderado) << "Nu_CNPJ_Empresa_Lider=99888777000100",
             {"901330:10"});
        // The root 44555666 is compared, not the whole number, so another branch of the consortium
        // is still the consortium. The leader is not the declarant either, yet one message is
        // expected for order 10: 901320 goes before 901330.
        caso("64 lider do proprio consorcio", "64", {}, {}, L(liderado) << "Nu_CNPJ_Empresa_Lider=44555666000262",
             {"901320:10"});
        // Condition 2 reverses the rules: the consortium's revenue must be empty and the leader
        // must be someone other than the declarant.
        caso("64 participante com receita e lider declarante", "64", {}, {},
             L(liderado) << "In_Condicao_Declarante=2",
             {"900240:09", "901340:10"});

        // %1 is the declarant's condition and %2 the leader's CNPJ. The consortium has number 501,
        // which the participants name in In_Seq_Pai, and a share of 40 for the leader's own row to
        // match.
        const QString consorcio = QStringLiteral(
            "INSERT INTO PJ_PARTICIPACOES_CONSORCIOS (In_Declaracao, In_Seq_Participacoes, Nu_CNPJ_Consorcio, "
            "In_Condicao_Declarante, Nu_CNPJ_Empresa_Lider, Va_Receita_Participacao) "
            "VALUES (:d, 501, '44555666000181', '%1', '%2', 40)");
        const L liderado_65 = {consorcio.arg(QStringLiteral("1"), QStringLiteral("11222333000181"))};
        const L lider_65 = {"In_Seq_Pai=501", "Nu_CNPJ_Participante=11222333000181", "Va_Receita_Participante=40"};
        const L outra_65 = {"In_Seq_Pai=501", "Nu_CNPJ_Participante=99888777000100", "Va_Receita_Participante=60"};
        caso("65 a propria lider primeiro", "65", {}, liderado_65, lider_65, {});
        // The warning has order 0 because it is about the consortium's leader row and not about
        // one field. The company is not the leader, so being the first row kept is what causes it.
        caso("65 outra empresa primeiro", "65", {}, liderado_65, outra_65, {"+901355:0"});
        // the first kept whatever its number in the file (which the checks
        // never see), warned of when it is not the leader's own: a row before
        // it refused, or numbers out of order
        caso("65 outra empresa depois, sem a lider", "65", {}, liderado_65, outra_65, {"+901355:0"});
        // The row is the leader's own, but its 35 differs from the 40 in sheet 64. That warns and
        // does not refuse the record.
        caso("65 a propria lider depois, com outra receita", "65", {}, liderado_65,
             L(lider_65) << "Va_Receita_Participante=35", {"+901355:0"});
        caso("65 a propria lider depois", "65", {}, liderado_65, lider_65, {});
        // In In_Lider_64 the value 0 marks the leader's row and 1 an ordinary participant, as the
        // slots after the table confirm.
        const QString lider_marcada = QStringLiteral("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, "
                                                     "Nu_CNPJ_Participante, In_Lider_64) VALUES (501, '11222333000181', 0)");
        // Once the leader's row is stored, another company raises nothing, although the same
        // record warns when it comes first.
        caso("65 outra empresa depois da lider", "65", {}, L(liderado_65) << lider_marcada, outra_65, {});
        caso("65 outra empresa numerada 0001 depois da lider", "65", {}, L(liderado_65) << lider_marcada,
             outra_65, {});
        // One leader's row a consortium, and never one the verification refuses.
        const QString lider_gravada = QStringLiteral("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, "
                                                     "Nu_CNPJ_Participante, Va_Receita_Participante, In_Lider_64) "
                                                     "VALUES (501, '%1', 60, 0)");
        // kept, to take the leader's mark when the consortium's rows end
        caso("65 a propria lider depois de outra empresa", "65", {},
             L(liderado_65) << lider_gravada.arg(QStringLiteral("99888777000100")), lider_65, {});
        // The leader's row is already stored with mark 1, behind another company that holds the
        // mark 0. A second one is a repeated participant, whatever mark the first has.
        caso("65 a propria lider duas vezes depois de outra empresa", "65", {},
             L(liderado_65) << lider_gravada.arg(QStringLiteral("99888777000100"))
                            << "INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, Nu_CNPJ_Participante, "
                               "Va_Receita_Participante, In_Lider_64) VALUES (501, '11222333000181', 40, '1')",
             lider_65, {"900993:07"});
        caso("65 a propria lider outra vez", "65", {},
             L(liderado_65) << lider_gravada.arg(QStringLiteral("11222333000181")), lider_65, {"900993:07"});
        caso("65 a primeira empresa outra vez", "65", {},
             L(liderado_65) << lider_gravada.arg(QStringLiteral("99888777000100")), outra_65, {"900993:07"});
        // The rows from here to the one without revenue are refused for a field of their own, and
        // +901355 is not expected beside it: a row that will not be kept must not be reported as
        // the consortium's first.
        caso("65 primeira sem CNPJ", "65", {}, liderado_65,
             {"In_Seq_Pai=501", "Nu_CNPJ_Participante=", "Va_Receita_Participante=60"}, {"900240:07"});
        caso("65 primeira com CNPJ invalido", "65", {}, liderado_65,
             {"In_Seq_Pai=501", "Nu_CNPJ_Participante=99999999999999", "Va_Receita_Participante=60"}, {"900240:07"});
        caso("65 primeira com o CNPJ do consorcio", "65", {}, liderado_65,
             {"In_Seq_Pai=501", "Nu_CNPJ_Participante=44555666000181", "Va_Receita_Participante=60"}, {"901320:07"});
        caso("65 primeira sem receita", "65", {}, liderado_65,
             {"In_Seq_Pai=501", "Nu_CNPJ_Participante=99888777000100", "Va_Receita_Participante=0"}, {"900240:08"});
        // Under condition 2 the declarant only takes part in the consortium, so it has no
        // participants to list. The failure is put on order 01 and not on a field of the
        // participant.
        caso("65 consorcio em que a declarante participa", "65", {},
             {consorcio.arg(QStringLiteral("2"), QStringLiteral("99888777000100"))}, outra_65, {"901350:01"});
        caso("65 sem consorcio", "65", {}, {}, outra_65, {"900790:0"});

        const L cisao = {"In_Evento=2", "Da_Evento=30062010"};
        const L sucessora = {"In_Evento=2", "Da_Evento=30062010", "Nu_CNPJ_Sucessora=44555666000181",
                             "No_Empresarial=SUCESSORA LTDA"};
        caso("66 evento 2 primeira sucessora", "66", cisao, {}, sucessora, {});
        // Event 2 allows one successor: the stored one has another CNPJ and the record is still
        // refused. Under event 5 the last row of this sheet has the same stored successor and
        // passes.
        caso("66 evento 2 segunda sucessora", "66", cisao,
             {"INSERT INTO PJ_DADOS_SUCESSORAS (In_Declaracao, Nu_CNPJ_Sucessora) VALUES (:d, '55666777000181')"},
             sucessora, {"901020:09"});
        // A percentage is not accepted with event 2, while under event 5 the value 40 passes and
        // 100 is refused at the same order.
        caso("66 evento 2 com percentual", "66", cisao, {}, L(sucessora) << "Va_Percentual_Patrimonio_Liquido=10",
             {"900265:11"});
        // The record has to repeat the event and the date of the declaration: 3 differs from 2 and
        // 1 July from 30 June. The successor's CNPJ fails on its own, as it has the declarant's
        // root.
        caso("66 outro evento e data, CNPJ da declarante", "66", cisao, {},
             {"In_Evento=3", "Da_Evento=01072010", "Nu_CNPJ_Sucessora=11222333000262", "No_Empresarial=SUCESSORA LTDA"},
             {"900930:07", "900935:08", "901010:09"});
        caso("66 CNPJ invalido e nome curto", "66", cisao, {},
             {"In_Evento=2", "Da_Evento=30062010", "Nu_CNPJ_Sucessora=44555666000199", "No_Empresarial=AB"},
             {"900240:09", "+900240:10"});
        caso("66 sem nome", "66", cisao, {}, {"In_Evento=2", "Da_Evento=30062010", "Nu_CNPJ_Sucessora=44555666000181"},
             {"900240:10"});
        const L incorporacao = {"In_Evento=5", "Da_Evento=30062010"};
        const L incorporadora = {"In_Evento=5", "Da_Evento=30062010", "Nu_CNPJ_Sucessora=44555666000181",
                                 "No_Empresarial=SUCESSORA LTDA"};
        caso("66 evento 5 percentual 100", "66", incorporacao, {}, L(incorporadora) << "Va_Percentual_Patrimonio_Liquido=100",
             {"900240:11"});
        caso("66 evento 5 sucessora repetida", "66", incorporacao,
             {"INSERT INTO PJ_DADOS_SUCESSORAS (In_Declaracao, Nu_CNPJ_Sucessora) VALUES (:d, '44555666000181')"},
             L(incorporadora) << "Va_Percentual_Patrimonio_Liquido=40", {"900950:09"});
        caso("66 evento 5 outra sucessora", "66", incorporacao,
             {"INSERT INTO PJ_DADOS_SUCESSORAS (In_Declaracao, Nu_CNPJ_Sucessora) VALUES (:d, '55666777000181')"},
             L(incorporadora) << "Va_Percentual_Patrimonio_Liquido=40", {});

        caso("67 presumido coluna 2", "67B", {"In_Forma_Tributacao=3"}, {},
             {"In_Trimestre=1", "In_Coluna=2", "Linha_13=1", "Linha_14=0", "Linha_15=2"}, {"900715:20", "900715:22"});
        caso("67 coluna 1", "67B", {"In_Forma_Tributacao=2"}, {},
             {"In_Trimestre=1", "In_Coluna=1", "Linha_13=0", "Linha_14=1", "Linha_15=0"}, {"900240:21"});
        caso("67 lucro real", "67A", {}, {}, {"In_Trimestre=1", "In_Coluna=1", "Linha_13=1", "Linha_14=1", "Linha_15=1"},
             {});

        // The month is led back to its quarter, and the quarter to its code. Month 4 lies in
        // quarter 2, coded 4 in 1414, and Linha_09 is refused; month 3 lies in quarter 1, coded 1,
        // and passes.
        const L arbitrado_t2 = {"In_Forma_Tributacao=4", "In_Trimestres_Apuracao_IR_CSLL=1414"};
        caso("68A trimestre arbitrado", "68A", arbitrado_t2, {}, {"In_Mes=4", "Linha_09=1"}, {"900140:16"});
        caso("68A trimestre real", "68A", arbitrado_t2, {}, {"In_Mes=3", "Linha_09=1", "Linha_10=1"}, {});
        // Under form 9 a quarter coded 3 is refused as well: month 6 is still quarter 2, and the
        // second character of 1311 is the 3.
        caso("68A forma 9 trimestre presumido", "68A", {"In_Forma_Tributacao=9", "In_Trimestres_Apuracao_IR_CSLL=1311"},
             {}, {"In_Mes=6", "Linha_10=1"}, {"900140:17"});
        // Under form 2 both lines fail with 900143 in place of 900140, and no quarter codes are
        // set for it.
        caso("68A presumido", "68A", {"In_Forma_Tributacao=2"}, {}, {"In_Mes=1", "Linha_09=1", "Linha_10=1"},
             {"900143:16", "900143:17"});

        caso("70 geral", "70", {}, {}, {"In_Trimestre=1", "In_Coluna=1", "In_Entidade_Imune_Isenta=0", "Linha_01=1"},
             {});
        caso("70 entidade imune fora da forma 6 e 7", "70", {}, {},
             {"In_Trimestre=1", "In_Coluna=1", "In_Entidade_Imune_Isenta=1"}, {"900240:08"});
        caso("70 qualificacao 2", "70", {"In_Qualificacao_PJ=2"}, {},
             {"In_Trimestre=1", "In_Coluna=1", "In_Entidade_Imune_Isenta=0", "Linha_01=1", "Linha_17=1", "Linha_18=1",
              "Linha_32=1", "Linha_33=1"},
             {"900333:09", "900333:26", "900333:40"});
    }
    void tabela() { Caso_Da_Tabela(); }

    // The leader's own participation is marked on the row the loader saves;
    // written first, it is the leader's own also when its revenue differs
    // from sheet 64's, which the verification only warns about.
    void participacao_da_lider_marcada_data()
    {
        QTest::addColumn<QString>("receita");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("a receita da ficha 64") << QStringLiteral("40") << QStringList();
        // The same record with 35 against the 40 of sheet 64 gives a warning, and the slot expects
        // it to be accepted and marked all the same.
        QTest::newRow("outra receita") << QStringLiteral("35") << QStringList{"+901355:0"};
    }
    void participacao_da_lider_marcada()
    {
        QFETCH(QString, receita);
        QFETCH(QStringList, esperado);
        QVERIFY(Banco::db().transaction());
        Aplica_Declaracao({});
        Grava_Antes({"INSERT INTO PJ_PARTICIPACOES_CONSORCIOS (In_Declaracao, In_Seq_Participacoes, "
                     "In_Condicao_Declarante, Nu_CNPJ_Empresa_Lider, Va_Receita_Participacao) "
                     "VALUES (:d, 501, '1', '11222333000181', 40)"});
        // The record arrives with mark 1, that of an ordinary participant, so the 0 expected at
        // the end can only come from the handling of the record.
        QSqlRecord r = Linha(QStringLiteral("65"), {"In_Seq_Pai=501", "Nu_CNPJ_Participante=11222333000181",
                                                    "Va_Receita_Participante=" + receita, "In_Lider_64=1"});
        const QStringList codigos = Testa(QStringLiteral("65"), r);
        // Codes and record are already in local variables, so the database can be rolled back
        // before a failing comparison has the chance to leave the slot.
        Banco::db().rollback();
        QCOMPARE(codigos, esperado);
        QCOMPARE(F_ImportarDeclaracao::Registro_Aceito, -1);
        QCOMPARE(r.value(QStringLiteral("In_Lider_64")).toInt(), 0);
    }

    // Once the leader's row is saved, a later row is an ordinary
    // participant whatever mark the file gives it.
    void uma_linha_de_lider_por_consorcio()
    {
        QVERIFY(Banco::db().transaction());
        Aplica_Declaracao({});
        Grava_Antes({"INSERT INTO PJ_PARTICIPACOES_CONSORCIOS (In_Declaracao, In_Seq_Participacoes, "
                     "In_Condicao_Declarante, Nu_CNPJ_Empresa_Lider, Va_Receita_Participacao) "
                     "VALUES (:d, 501, '1', '11222333000181', 40)",
                     "INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, Nu_CNPJ_Participante, "
                     "Va_Receita_Participante, In_Lider_64) VALUES (501, '11222333000181', 40, '0')"});
        // This is the opposite case: the file claims the leader's mark, 0, for another company
        // while the leader's row is stored, and the handling has to replace it with 1.
        QSqlRecord r = Linha(QStringLiteral("65"), {"In_Seq_Pai=501", "Nu_CNPJ_Participante=99888777000100",
                                                    "Va_Receita_Participante=60", "In_Lider_64=0"});
        const QStringList codigos = Testa(QStringLiteral("65"), r);
        Banco::db().rollback();
        QCOMPARE(codigos, QStringList());
        QCOMPARE(F_ImportarDeclaracao::Registro_Aceito, -1);
        QCOMPARE(r.value(QStringLiteral("In_Lider_64")).toString(), QStringLiteral("1"));
    }

    // During a run, what the checks ask of the rows of a list is what the
    // table answers: after rows written, changed or deleted by any statement,
    // after a level rolled back (rows deleted inside it come back, rows
    // inserted go), for texts and for values that are not texts, for another
    // declaration, and in the next transaction.
    void respostas_das_listas_na_execucao()
    {
        using namespace F_ImportarDeclaracao::Criticas_Internas;
        using F_ImportarDeclaracao::Em_Importacao;
        // The declaration is applied before the first TransactionScope, so the rollbacks below do
        // not take it away and its key, chave, stays valid throughout.
        Aplica_Declaracao({});
        const QString tabela = QStringLiteral("PJ_DOACOES_ELEITORAIS");
        const QString cnpj = QStringLiteral("Nu_CNPJ_Beneficiario");
        const QString tipo = QStringLiteral("Co_Tipo_Beneficiario");
        // The list mixes numbers that will be stored at some step with an accented text, an
        // integer with the digits of a stored text, a null string and an empty one. These are the
        // values for which a kept answer could most easily differ from the database's.
        const QVariantList numeros{QStringLiteral("11111111000191"), QStringLiteral("33333333000191"),
                                   QStringLiteral("22222222000191"), QStringLiteral("ÇÃO"),
                                   qlonglong(11111111000191), QString(), QStringLiteral("")};
        // One call compares 112 questions: two declarations, seven numbers, two codes and four
        // forms. Asking for chave + 1 as well shows that rows of one declaration are not taken for
        // another's.
        const auto confere = [&](const char *quando) {
            for (const int declaracao : {chave, chave + 1})
                for (const QVariant &numero : numeros)
                    for (const QString &codigo : {QStringLiteral("01"), QStringLiteral("02")})
                        for (int forma = 0; forma < 4; ++forma) {
                            // Form 0 asks by declaration alone, 1 adds the number, 2 adds an equal
                            // type and 3 a different type. The condition list and the SQL text
                            // grow side by side so that both put the same question.
                            QList<Condicao> c{{QStringLiteral("In_Declaracao"), declaracao}};
                            QString sql = QStringLiteral("SELECT count(*) FROM PJ_DOACOES_ELEITORAIS WHERE In_Declaracao = ?");
                            QVariantList valores{declaracao};
                            if (forma > 0) {
                                c << Condicao{cnpj, numero};
                                sql += QStringLiteral(" AND Nu_CNPJ_Beneficiario = ?");
                                valores << numero;
                            }
                            if (forma > 1) {
                                c << Condicao{tipo, codigo, forma == 3};
                                sql += forma == 3 ? QStringLiteral(" AND Co_Tipo_Beneficiario <> ?")
                                                  : QStringLiteral(" AND Co_Tipo_Beneficiario = ?");
                                valores << codigo;
                            }
                            // The reference comes from a query of its own, which does not pass
                            // through Existe or Primeira and so cannot repeat a kept answer.
                            QSqlQuery q(Banco::db());
                            q.prepare(sql);
                            for (const QVariant &v : valores)
                                q.addBindValue(v);
                            // A failing QVERIFY2 here returns from the lambda and not from the
                            // slot: the test is marked as failed, but the steps after this call
                            // still run.
                            QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
                            const bool existe = q.value(0).toInt() > 0;
                            // The text names the step, the number, the code and the form, because
                            // a bare failure inside four nested loops would not tell which
                            // question went wrong.
                            const QByteArray caso = QByteArray(quando) + ": " + numero.toString().toUtf8() + " "
                                + codigo.toUtf8() + " forma " + QByteArray::number(forma);
                            QVERIFY2(Existe(tabela, c) == existe, caso.constData());
                            QVERIFY2(Primeira(tabela, c).has_value() == existe, caso.constData());
                        }
        };
        Em_Importacao = true;
        {
            // Read first inside a level that deleted them: the rows come back
            // with the level's rollback.
            TransactionScope execucao(Banco::db());
            Grava_Antes({"INSERT INTO PJ_DOACOES_ELEITORAIS (In_Declaracao, Nu_CNPJ_Beneficiario, "
                         "Co_Tipo_Beneficiario) VALUES (:d, '11111111000191', '01')"});
            {
                // The inner level is not committed, so leaving the braces rolls it back, while the
                // row inserted before it belongs to the outer transaction and survives.
                TransactionScope nivel(Banco::db());
                Grava_Antes({"DELETE FROM PJ_DOACOES_ELEITORAIS WHERE In_Declaracao = :d"});
                confere("lidas depois de apagadas no nivel");
            }
            // The first answers for these rows were given while they were deleted. If those were
            // kept beyond the level, the row would still seem to be missing here.
            confere("de volta");
        }
        {
            TransactionScope execucao(Banco::db());
            // The table is asked while it has no rows, so that negative answers are already known
            // when the insert comes and have to be corrected.
            confere("vazia");
            Grava_Antes({"INSERT INTO PJ_DOACOES_ELEITORAIS (In_Declaracao, Nu_CNPJ_Beneficiario, "
                         "Co_Tipo_Beneficiario) VALUES (:d, '11111111000191', '01')"});
            confere("inserida");
            Grava_Antes({"INSERT INTO PJ_DOACOES_ELEITORAIS (In_Declaracao, Nu_CNPJ_Beneficiario, "
                         "Co_Tipo_Beneficiario) VALUES (:d, 'ÇÃO', '02')"});
            confere("acentuada");
            // The update changes the number being searched for, so two answers must turn at once:
            // 11111111000191 is gone and 33333333000191 is there.
            Grava_Antes({"UPDATE PJ_DOACOES_ELEITORAIS SET Nu_CNPJ_Beneficiario = '33333333000191' "
                         "WHERE Nu_CNPJ_Beneficiario = '11111111000191'"});
            confere("alterada");
            {
                TransactionScope nivel(Banco::db());
                Grava_Antes({"DELETE FROM PJ_DOACOES_ELEITORAIS WHERE In_Declaracao = :d"});
                confere("apagadas no nivel");
            }
            // The delete is undone with the level, so the two rows must be found again although
            // the last answers said that they were gone.
            confere("nivel desfeito");
            {
                TransactionScope nivel(Banco::db());
                Grava_Antes({"INSERT INTO PJ_DOACOES_ELEITORAIS (In_Declaracao, Nu_CNPJ_Beneficiario, "
                             "Co_Tipo_Beneficiario) VALUES (:d, '22222222000191', '01')"});
                confere("inserida no nivel");
            }
            // This is the reverse case: the row with 22222222000191 existed only inside the level,
            // and a "yes" kept from there would now be wrong.
            confere("insercao desfeita");

            // The same question again at once, a row written or changed
            // between: each answer is the table's, the first row's fields too.
            const QList<Condicao> numero{{QStringLiteral("In_Declaracao"), chave}, {cnpj, qlonglong(44444444000191)}};
            // The same digits are asked once as an integer and once as text. Both find the stored
            // text, but the two questions must not be confused while answers are kept.
            const QList<Condicao> texto{{QStringLiteral("In_Declaracao"), chave}, {cnpj, QStringLiteral("44444444000191")}};
            const auto forma = [&](const QList<Condicao> &c) {
                // The third argument names the fields wanted, so value(0) is Co_Forma_Doacao. The
                // word "nenhuma" stands for no row and cannot be mistaken for a code.
                const auto r = Primeira(tabela, c, {QStringLiteral("Co_Forma_Doacao")});
                return r ? r->value(0).toString() : QStringLiteral("nenhuma");
            };
            for (int vez = 0; vez < 2; ++vez) {
                QVERIFY(!Existe(tabela, numero));
                QCOMPARE(forma(numero), QStringLiteral("nenhuma"));
            }
            Grava_Antes({"INSERT INTO PJ_DOACOES_ELEITORAIS (In_Declaracao, Nu_CNPJ_Beneficiario, Co_Forma_Doacao) "
                         "VALUES (:d, '44444444000191', '01')"});
            // The first pass comes right after the insert and must not repeat the earlier "no";
            // the second asks again with nothing written in between.
            for (int vez = 0; vez < 2; ++vez) {
                QVERIFY(Existe(tabela, numero));
                QCOMPARE(forma(numero), QStringLiteral("01"));
                QCOMPARE(forma(texto), QStringLiteral("01"));
            }
            // The changed field is not part of the condition, so whether a row exists stays the
            // same. An answer dropped only when existence changes would still give 01 here.
            Grava_Antes({"UPDATE PJ_DOACOES_ELEITORAIS SET Co_Forma_Doacao = '02' "
                         "WHERE Nu_CNPJ_Beneficiario = '44444444000191'"});
            QCOMPARE(forma(numero), QStringLiteral("02"));
            QCOMPARE(forma(texto), QStringLiteral("02"));
            Grava_Antes({"DELETE FROM PJ_DOACOES_ELEITORAIS WHERE Nu_CNPJ_Beneficiario = '44444444000191'"});
            QVERIFY(!Existe(tabela, numero));
            QCOMPARE(forma(numero), QStringLiteral("nenhuma"));
            QCOMPARE(forma(texto), QStringLiteral("nenhuma"));

            // A field the table lacks is refused each time it is asked for.
            for (int vez = 0; vez < 2; ++vez) {
                // The first field is valid and the second is not, so the call must look at the
                // whole list. It is asked twice because a refusal must not turn into a kept
                // answer.
                long erro = 0;
                try {
                    Primeira(tabela, texto, {QStringLiteral("Co_Forma_Doacao"), QStringLiteral("Co_Nada")});
                } catch (const RuntimeError::Raised &falha) {
                    erro = falha.error.number;
                }
                QCOMPARE(erro, long(RuntimeError::ItemNotFound));
            }
        }
        {
            // The transaction before ended with a rollback, so the rows it wrote are gone and
            // nothing answered in it may be carried over.
            TransactionScope outra(Banco::db());
            confere("outra transacao");
        }
        Em_Importacao = false;
    }

    // The database fails while a check reads the rows already imported: the
    // user retries, the record is tested again from its first test, and the
    // pendency met before the failure is written once; the read position stays
    // past the record. The rows of sheet 52 are made to come from a second
    // file that another connection holds locked until the user answers, so the
    // message table stays readable.
    void falha_do_banco_repetida_grava_a_pendencia_uma_vez()
    {
        using namespace F_ImportarDeclaracao;
        Aplica_Declaracao({});
        const QString tabela = QStringLiteral("PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES");
        QSqlRecord r = Linha(QStringLiteral("52"), {"Co_Pais=105", "Co_Forma_Receb_Pag=1", "Co_Natureza_Operacao=20"});
        const QString outro = programa->pasta() + QStringLiteral("/outro.db");
        QSqlQuery q(Banco::db());
        // With no waiting time a locked file fails at once. Otherwise the query would sit out the
        // timeout before the failure reaches the user.
        QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = 0")));
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS outro"));
        q.addBindValue(outro);
        QVERIFY(q.exec());
        // The order counts: the empty copy needs the table under its own name, the rename then
        // frees that name, and the view takes it over. The view must be TEMP, because an SQLite
        // view stored in the main file cannot refer to a table of an attached one.
        for (const QString &sql :
             {QStringLiteral("CREATE TABLE outro.Linhas AS SELECT * FROM %1 WHERE 0"),
              QStringLiteral("ALTER TABLE %1 RENAME TO Guardada_52"),
              QStringLiteral("CREATE TEMP VIEW %1 AS SELECT * FROM outro.Linhas")})
            QVERIFY2(q.exec(sql.arg(tabela)), qPrintable(q.lastError().text()));

        // A connection is not stopped by its own lock, so a second one has to hold the file.
        QSqlDatabase trava = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trava"));
        trava.setDatabaseName(outro);
        QVERIFY(trava.open());
        QVERIFY(QSqlQuery(trava).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        int perguntas = 0;
        // The answer also removes the cause: the lock is released before Retry is returned, so the
        // second attempt can read the rows. A box without Retry and Cancel gets a plain OK, and
        // perguntas counts the boxes either way.
        const auto anterior = MessageService::setResponder([&](const MessageService::Pedido &p) {
            ++perguntas;
            QSqlQuery(trava).exec(QStringLiteral("COMMIT"));
            return p.botoes() == MessageService::vbRetryCancel ? MessageService::vbRetry : MessageService::vbOK;
        });
        Em_Importacao = true;
        Repeticoes = 0;
        // The record begins at 100 and the reader already stands behind it at 180. Should the
        // retry go back to the file, the position checked at the end would no longer be 180.
        Posicao_Registro = 100;
        Posicao_Leitura = 180;
        const QStringList codigos = Testa(QStringLiteral("52"), r);
        Em_Importacao = false;
        // The lambda holds references to variables of this slot, so it must not stay installed
        // after the slot returns.
        MessageService::setResponder(anterior);
        trava.close();
        // Qt wants no QSqlDatabase object left for a connection that is being removed, hence the
        // empty value assigned before removeDatabase.
        trava = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("trava"));
        // The steps are undone in reverse: the view gives up the name before the table takes it
        // back, and the second file is detached when nothing refers to it any more.
        for (const QString &sql : {QStringLiteral("DROP VIEW temp.%1"), QStringLiteral("ALTER TABLE Guardada_52 RENAME TO %1"),
                                   QStringLiteral("DETACH DATABASE outro")})
            QVERIFY2(q.exec(sql.arg(tabela)), qPrintable(q.lastError().text()));

        QCOMPARE(perguntas, 1);
        // Country 105 is refused before the rows are read, so both attempts find it. One code is
        // expected, so the pendency of the first attempt must not remain beside that of the
        // second.
        QCOMPARE(codigos, QStringList{QStringLiteral("900685:07")});
        QCOMPARE(Registro_Aceito, 0);
        QCOMPARE(Posicao_Leitura, qint64(180));
        QCOMPARE(Repeticoes, 1);
    }

    // Given up, the run stops: the pendencies met stay and the record is refused.
    void falha_do_banco_abandonada_para_a_importacao()
    {
        using namespace F_ImportarDeclaracao;
        Aplica_Declaracao({});
        QVERIFY(Banco::db().transaction());
        // Renaming the table makes the check's query fail again on every attempt, unlike the lock
        // of the test before, which goes away.
        QVERIFY(QSqlQuery(Banco::db()).exec(QStringLiteral("ALTER TABLE PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES "
                                                           "RENAME TO Sem_Ficha_52")));
        // The fields are taken from the new name because the old one no longer exists inside this
        // transaction.
        QSqlRecord r = Banco::db().record(QStringLiteral("Sem_Ficha_52"));
        r.setValue(QStringLiteral("Co_Pais"), QStringLiteral("105"));
        // Boxes recorded by earlier tests are dropped, so that the size checked at the end counts
        // the question of this failure alone.
        caixas->pedidos.clear();
        Em_Importacao = true;
        Repeticoes = 0;
        const QStringList codigos = Testa(QStringLiteral("52"), r);
        Em_Importacao = false;
        // SQLite undoes a rename with the transaction, so this also gives the table its name back.
        // The pendencies were read by Testa before it and are still in codigos.
        Banco::db().rollback();
        QCOMPARE(codigos, QStringList{QStringLiteral("900685:07")});
        QCOMPARE(Registro_Aceito, 0);
        // Posicao_Parada in the read position is the sign that the run is to stop, where a retried
        // record leaves the position as it was.
        QCOMPARE(Posicao_Leitura, Posicao_Parada);
        QCOMPARE(caixas->pedidos.size(), 1);
        caixas->pedidos.clear();
    }
};

// This class has a main of its own, so it runs as a separate program from the first part and
// shares no memory with it.
QTEST_MAIN(tst_Criticas_Cruzadas_Parte2)
#include "tst_Criticas_Cruzadas_Parte2.moc"
