/*
 * Builds whole test declarations in steps that hand over to one another through global state. Cria
 * makes the declaration and leaves it as the current one, with its tree built; the other steps
 * rely on both. The registration and text steps take its key and update rows that must already be
 * there, answering true or false. Preenche_Listas then writes the parent rows of the enabled
 * sheets, and Preenche_Dependentes must come after it, because it reads those parents back and
 * makes each one current before filling its children. Both list steps answer with a text that is
 * empty on success.
 */
#pragma once
// Declarations filled the way the forms store what the user picks and types:
// made by the new-declaration dialog's own routines (its checks, the period
// it computes, its commit), the registration sheets holding the codes their
// lists store ("R" for a street chosen as "RUA"), texts as typed (trimmed,
// in lower case and with accents) and the fields left empty as empty, and the
// record lists filled row by row through the list engine the list form runs,
// every list with at least two rows. The import's round-trip test writes each
// with the delivery writer and imports it into a fresh database.
#include "Declaracao_Valida.h"
#include "../declaration/Declaracao_Teste.h"
#include "declaration/Grava_Nova_Declaracao.h"
#include "sheets/forms/Config_Bound.h"
#include "sheets/lists/AIN_Rotinas.h"
#include "sheets/lists/BE_Rotinas.h"
#include "sheets/lists/CE_Rotinas.h"
#include "sheets/lists/COM_EXP_Rotinas.h"
#include "sheets/lists/DEL_Rotinas.h"
#include "sheets/lists/DEM_Rotinas.h"
#include "sheets/lists/DS_Rotinas.h"
#include "sheets/lists/FCI_Rotinas.h"
#include "sheets/lists/IPI_Rotinas.h"
#include "sheets/lists/LE_Rotinas.h"
#include "sheets/lists/Lista_Registros.h"
#include "sheets/lists/PC_Rotinas.h"
#include "sheets/lists/PP_Rotinas.h"
#include "sheets/lists/PR_Rotinas.h"
#include "sheets/lists/RECB_Rotinas.h"
#include "sheets/lists/RO_Rotinas.h"
#include "sheets/lists/RP_Ext_Rotinas.h"
#include "sheets/lists/SO_Rotinas.h"
#include "sheets/lists/TC_Rotinas.h"
#include "sheets/lists/VC_Rotinas.h"

#include <QSqlQuery>

#include <functional>

namespace Declaracao_Formularios {

using Declaracao_Valida::Cnpj;
using Declaracao_Valida::Cpf;

// A declaration made as the new-declaration dialog makes it on Ok: its
// checks (which compute the period), then its commit. Its key, or 0 with the
// reason in `falha`.
inline int Cria(const tpNovaDeclaracao &registro, QString &falha)
{
    // The checks and the commit take no arguments: both work on this global, so it has to be set
    // before either runs.
    User_Types_Public::Nova_Declaracao = registro;
    // The checks must come first and not just as a guard, since they also compute the period that
    // the commit stores.
    if (!Grava_Nova_Declaracao::Valida_Nova_Declaracao()) {
        falha = QStringLiteral("the new-declaration checks refused it");
        return 0;
    }
    // Every outcome other than Criada counts as a failure here, so the key below is read only
    // after a declaration was really made.
    if (Grava_Nova_Declaracao::Grava_Nova_Declaracao() != Grava_Nova_Declaracao::Desfecho::Criada) {
        falha = QStringLiteral("the new declaration was not created");
        return 0;
    }
    // The commit does not return the key; it is taken from the current declaration, which the
    // commit has just set. The declaration is then loaded again by that key, so that later steps
    // work on what the database holds, and the tree is built from it last, for Habilitada to
    // consult.
    const int chave = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    Banco::Carrega_Declaracao_Por_Id(chave);
    Tree_View::Monta_Arvore_Fichas();
    return chave;
}

// The code a list of a code table stores for the name the user picks.
inline QString Codigo_Da_Lista(const QString &sql, const QString &nome)
{
    // A failed query and a name that is not in the table both give an empty string, so a caller
    // has to treat empty as "not found".
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(sql, {nome}, &q) || !q.next())
        return QString();
    // Trimmed so that blanks padding the stored code do not end up in the declaration.
    return q.value(0).toString().trimmed();
}

// Declared ahead because Preenche_Cadastro calls it and its definition comes after.
inline bool Preenche_Ficha_03(int chave);

// Sheets 02 and 03 as their forms store them: codes picked from the lists,
// texts as typed, the fields left alone empty.
inline bool Preenche_Cadastro(int chave)
{
    // The code is looked up by name instead of being written here, so the test stores whatever the
    // program's own table holds for "RUA".
    const QString rua = Codigo_Da_Lista(
        QStringLiteral("SELECT Co_Tipo_Logradouro FROM CB_TIPO_LOGRADOURO WHERE No_Tipo_Logradouro = ?"),
        QStringLiteral("RUA"));
    // Without this stop a missing table row would store an empty street type, and the mistake
    // would only show much later, in the import.
    if (rua.isEmpty())
        return false;
    // Pairs of column and value. The fields the user left alone are listed too, with an empty
    // text, so the update overwrites whatever the new declaration had in those columns.
    const QList<QPair<QString, QVariant>> empresa{
        {"No_Nome_Empresarial", "Comércio de Flores Primavera Ltda"},
        {"Co_Natureza_Juridica", "2062"}, {"Co_Atividade_Economica", "4711302"}, {"Co_Tipo_Logradouro", rua},
        {"No_Logradouro", "das Flores"}, {"Nu_Numero", "1250"}, {"No_Complemento", "sala 4"},
        {"No_Bairro", "Jardim São Paulo"}, {"Co_UF_Logradouro", "SP"}, {"Co_Municipio", "7107"},
        {"Nu_CEP_UF_Logradouro", "02045000"}, {"Nu_DDD_Logradouro", "11"}, {"Nu_Telefone", "32145678"},
        {"Nu_DDD_Fax", ""}, {"Nu_Fax", ""}, {"Nu_Caixa_Postal", ""}, {"Co_UF_Caixa_Postal", ""},
        {"Nu_CEP_Caixa_Postal", ""}, {"No_Email", "contato@floresprimavera.com.br"},
    };
    QStringList atribuicoes;
    QVariantList valores;
    // One pass builds both lists, so the n-th placeholder matches the n-th value. The first pair,
    // for instance, adds "No_Nome_Empresarial" = ? to one list and the company name to the other.
    for (const auto &[coluna, valor] : empresa) {
        atribuicoes << QStringLiteral("\"%1\" = ?").arg(coluna);
        valores << valor;
    }
    // The key goes last because the placeholder of the WHERE clause follows all those of the SET
    // clause: 19 columns and the key make 20 values.
    valores << chave;
    // Sheet 03 is written only if this update succeeded, and the result is true only when both
    // were.
    return Declaracao_Valida::Executa(
               QStringLiteral("UPDATE DECLARACAO SET %1 WHERE In_Declaracao = ?").arg(atribuicoes.join(u", ")), valores)
           && Preenche_Ficha_03(chave);
}

// Sheet 03 as its form stores it: the representative and the person
// responsible, the fields left alone empty.
inline bool Preenche_Ficha_03(int chave)
{
    // Values are bound by position: five for the representative, six for the person responsible,
    // then the key. The fields left empty are literals in the statement and take no value, so
    // filling one of them means adding a placeholder and a value at the same position.
    return Declaracao_Valida::Executa(
        QStringLiteral("UPDATE REPRESENTANTE_RESPONSAVEL SET No_Representante = ?, Nu_CPF_Representante = ?, "
                       "Nu_DDD_Telefone_Representante = ?, Nu_Telefone_Representante = ?, Nu_Ramal_Representante = '', "
                       "Nu_DDD_Fax_Representante = '', Nu_Fax_Representante = '', No_Email_Representante = ?, "
                       "No_Responsavel = ?, Nu_CPF_Responsavel = ?, Nu_CRC_Responsavel = ?, Co_UF_CRC_Responsavel = ?, "
                       "Nu_DDD_Telefone_Responsavel = ?, Nu_Telefone_Responsavel = ?, Nu_Ramal_Responsavel = '', "
                       "Nu_DDD_Fax_Responsavel = '', Nu_Fax_responsavel = '', No_Email_Responsavel = '' "
                       "WHERE In_Declaracao = ?"),
        {"Ana Conceição Souza", "11144477735", "11", "32145679", "ana.souza@floresprimavera.com.br", "Carlos Lima",
         "52998224725", "1SP123456", "SP", "11", "32145680", chave});
}

// The text line of sheet 38 as typed, its date left empty.
inline bool Preenche_Textos(int chave)
{
    // Only the key is bound; the accented text stands in the statement itself. The empty date is
    // stored as an empty text, not as NULL.
    return Declaracao_Valida::Executa(QStringLiteral("UPDATE PJ_LUCROS_PREJUIZOS_ACUMULADOS SET "
                                                     "Linha_17 = 'Assembléia geral ordinária', Linha_18 = '' "
                                                     "WHERE In_Declaracao = ?"),
                                      {chave});
}

// One list of the open declaration filled through the list engine, row by
// row as the form confirms them. Empty when every row was written, else the
// sheet, the row and the check that refused it.
inline QString Inclui_Linhas(const QString &ficha, const std::function<Descricao_Lista()> &descricao,
                             const QList<Registro> &linhas)
{
    // Set before descricao is called, because the description is asked for without arguments and
    // sheets such as 30 and 32 share one: the sheet in hand is known only from this global.
    VarPublica::Ficha_Corrente = ficha;
    VarPublica::Modo_Edicao = QStringLiteral("Edicao");
    Lista_Registros lista(descricao());
    if (!lista.Carrega_Lista())
        return ficha + QStringLiteral(": the list did not load");
    for (int i = 0; i < linhas.size(); ++i) {
        // Opens a new pending row in the engine. The copy taken next starts from that row and not
        // from an empty one, so the fields a case does not mention keep the values the engine gave
        // them.
        lista.Inclui_Registro();
        Registro campos = lista.Pendente();
        // The form hides or locks some fields for some declarations: nothing is typed there.
        QStringList ocultos = lista.Descricao().ocultos ? lista.Descricao().ocultos() : QStringList();
        // A list may come without this function, so it is tested before the call. Hidden and
        // locked fields are asked for again on each row, and end up in one list because both are
        // treated alike.
        if (lista.Descricao().bloqueados)
            ocultos += lista.Descricao().bloqueados();
        // Lays the typed values over the pending row. A value given for a hidden or locked field
        // is dropped without an error, so one set of rows can serve declarations that show
        // different fields.
        for (auto it = linhas[i].cbegin(); it != linhas[i].cend(); ++it)
            if (!ocultos.contains(it.key()))
                campos.insert(it.key(), it.value());
        // The engine's pending row is brought up to date before the confirmation, so that it and
        // the copy passed to Confirma_Registro hold the same values.
        lista.Define_Campos(campos);
        // Only Gravado lets the loop go on. The first refused or failed row ends the whole list,
        // and the rows confirmed before it stay written.
        switch (lista.Confirma_Registro(campos)) {
        case Lista_Registros::Resultado::Gravado:
            break;
        // The braces are needed: without them the later case label would jump past the
        // initialisation of the reference declared here.
        case Lista_Registros::Resultado::Recusado: {
            // The failure may be absent, in which case its code and field are reported as empty.
            // Rows are counted from 1 in the message, so a refusal at i = 1 on sheet 34 begins "34
            // row 2: refused by".
            const auto &f = lista.Falha_Corrente();
            return QStringLiteral("%1 row %2: refused by %3 at %4").arg(ficha).arg(i + 1)
                .arg(f ? f->codigo : QString(), f ? f->campo : QString());
        }
        case Lista_Registros::Resultado::Falhou:
            return QStringLiteral("%1 row %2: the database failed").arg(ficha).arg(i + 1);
        }
    }
    return QString();
}

// Whether the open declaration's tree enables a sheet.
inline bool Habilitada(const QString &ficha)
{
    // Position 1 of an entry holds the sheet's number. The match is exact: "61A" and "61B" are
    // separate sheets, and "61" would find neither.
    for (const auto &entrada : VarPublica::Fichas_Declaracao)
        if (entrada[1] == ficha)
            return true;
    return false;
}

// The record lists the declaration's tree enables (of the families filled
// here), two rows each or more, as a user types them. Empty when every row
// was written, else what refused one.
inline QString Preenche_Listas()
{
    // A reference to the global and not a copy, so the declaration has to be current before this
    // runs.
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    // The first eight characters, shared by all establishments of a company: 11222333000181 gives
    // 11222333.
    const QString raiz = d.Nu_CNPJ.left(8);
    // Used for the closing date in the second row of sheet 63. With calendar year 2010 and
    // exercise year 2011, situation "1" gives 15062011 and every other situation 15062010.
    const QString ano = d.In_Situacao_Declaracao == u"1" ? VarPublica::Ano_Exercicio : VarPublica::Ano_Calendario;
    struct Lista
    {
        QString ficha;
        // Kept as a function and called only in Inclui_Linhas, once the sheet is current. A
        // description built here, with the table, would be made before that.
        std::function<Descricao_Lista()> descricao;
        QList<Registro> linhas;
    };
    // Makes one row per country code, in the order given; the rows of such a list differ only in
    // their country.
    const auto paises = [](const QStringList &codigos, const std::function<Registro(const QString &)> &linha) {
        QList<Registro> r;
        for (const QString &p : codigos)
            r << linha(p);
        return r;
    };
    // Every amount is filled in: six are zero and one is not. The nonzero one has a decimal comma,
    // as a user types it, and not the point of a number literal.
    const auto royalties = [](const QString &pais) {
        Registro r{{"Co_Pais", pais}};
        for (const char *c : {"Va_Direitos_Rel_Software", "Va_Direitos_Exc_Software", "Va_Direitos_Marcas",
                              "Va_Direitos_Patentes", "Va_Franquias", "Va_Direitos_Cultivares"})
            r.insert(QString::fromLatin1(c), QStringLiteral("0"));
        r.insert(QStringLiteral("Va_Know_How"), QStringLiteral("1234,56"));
        return r;
    };
    // Serves sheets 43 and 45, whose rows have the same fields.
    const auto servicos = [](const QString &pais) {
        return Registro{{"Co_Pais", pais}, {"Va_Servicos_Com_Transferencia", "0"},
                        {"Va_Servicos_Sem_Transferencia_Brasil", "100,5"}, {"Va_Servicos_Sem_Transferencia_Exterior", "0"},
                        {"Va_Juros", "10"}, {"Va_Demais_Juros", "0"}, {"Va_Dividendos", "0"}};
    };
    // Some rows are tied to others, so change them together. Sheets 19 and 54 name the same two
    // establishments by the part of the CNPJ after the root; 60 and 61A name the same two partners
    // with the same qualifications. The shares on 60 and on 66 add up to 100 (60 and 40). On 64
    // the declarant leads the first consortium and another company the second, so just one of them
    // gets participants on sheet 65.
    const QList<Lista> listas{
        {"19", IPI_Rotinas::Descricao_Estabelecimentos,
         {{{"Nu_CNPJ_Estabelecimento", Cnpj(raiz, 1).mid(8)}, {"Co_Tipo_Estabelecimento", "01"},
           {"In_substituto", "0"}, {"In_Substituido", "1"}, {"Da_Periodo_Inicial", d.Da_Periodo_Inicial},
           {"Da_Periodo_Final", d.Da_Periodo_Final}, {"In_Escrit_Eletronico", "1"}},
          {{"Nu_CNPJ_Estabelecimento", Cnpj(raiz, 2).mid(8)}, {"Co_Tipo_Estabelecimento", "02"},
           {"In_substituto", "0"}, {"In_Substituido", "0"}, {"Da_Periodo_Inicial", d.Da_Periodo_Inicial},
           {"Da_Periodo_Final", d.Da_Periodo_Final}, {"In_Escrit_Eletronico", "2"}}}},
        {"28", AIN_Rotinas::Descricao,
         {{{"Co_Beneficio_Fiscal", "1"}, {"Co_Projeto", "1"}, {"No_Natureza_Ato", "Portaria no 12/2005"},
           {"Da_Inicio_Vigencia", "01012005"}, {"Da_Fim_Vigencia", "31122015"}},
          {{"Co_Beneficio_Fiscal", "1"}, {"Co_Projeto", "1"}, {"No_Natureza_Ato", "Portaria no 7/2008"},
           {"Da_Inicio_Vigencia", "01012008"}, {"Da_Fim_Vigencia", "31122018"}}}},
        {"30", TC_Rotinas::Descricao,
         {{{"Co_Tipo_Operacao", "2"}, {"No_Descricao", "Serviços de paisagismo"}, {"Va_Total", "1500"},
           {"In_Op_Sujeita_Ajuste", "0"}},
          {{"Co_Tipo_Operacao", "2"}, {"No_Descricao", "Consultoria técnica"}, {"Va_Total", "800,25"},
           {"In_Op_Sujeita_Ajuste", "0"}}}},
        {"32", TC_Rotinas::Descricao,
         {{{"Co_Tipo_Operacao", "2"}, {"No_Descricao", "Licença de software"}, {"Va_Total", "1200"},
           {"In_Op_Sujeita_Ajuste", "1"}, {"In_Metodo_Ajuste", "1"}, {"Va_Preco_Medio_Praticado", "500"},
           {"Va_Preco_Medio_Apurado", "500"}},
          {{"Co_Tipo_Operacao", "2"}, {"No_Descricao", "Assistência técnica"}, {"Va_Total", "700"},
           {"In_Op_Sujeita_Ajuste", "1"}, {"In_Metodo_Ajuste", "1"}, {"Va_Preco_Medio_Praticado", "300"},
           {"Va_Preco_Medio_Apurado", "300"}}}},
        {"34", LE_Rotinas::Descricao,
         {{{"No_Empresa", "Horizonte Holding S.A."}, {"In_Tipo_Empresa", "3"}, {"Co_Pais", "063"},
           {"In_Empresa_Lider", "0"}, {"Va_Participacao", "25,5"}, {"Va_Ativo_Total", "100000"},
           {"Va_Patrimonio_Liquido", "-5000"}, {"Va_Lucros_Disponibilizados", "0"}, {"Va_IR_Fonte", "0"}},
          {{"No_Empresa", "Flores del Sur S.R.L."}, {"In_Tipo_Empresa", "4"}, {"Co_Pais", "063"},
           {"In_Empresa_Lider", "0"}, {"Va_Participacao", "10"}, {"Va_Ativo_Total", "5000"},
           {"Va_Patrimonio_Liquido", "3000"}, {"Va_Lucros_Disponibilizados", "100"}, {"Va_IR_Fonte", "0"}}}},
        {"64", PC_Rotinas::Descricao,
         {{{"Nu_CNPJ_Consorcio", Cnpj("12312312", 1)}, {"In_Condicao_Declarante", "1"},
           {"Nu_CNPJ_Empresa_Lider", d.Nu_CNPJ}, {"Va_Receita_Consorcio", "10000"},
           {"Va_Receita_Participacao", "4000"}},
          {{"Nu_CNPJ_Consorcio", Cnpj("45645645", 1)}, {"In_Condicao_Declarante", "2"},
           {"Nu_CNPJ_Empresa_Lider", Cnpj("65465465", 1)}, {"Va_Receita_Consorcio", "8000"},
           {"Va_Receita_Participacao", "800"}}}},
        {"41", CE_Rotinas::Descricao,
         paises({"063", "023"}, [](const QString &p) {
             // The same answers for both countries of sheet 41.
             return Registro{{"Co_Pais", p}, {"In_Homepage", "1"}, {"In_Servidor_Disposicao", "0"}};
         })},
        {"42", RO_Rotinas::Descricao, paises({"063", "023"}, royalties)},
        {"44", RO_Rotinas::Descricao, paises({"063", "249"}, royalties)},
        {"43", PR_Rotinas::Descricao_Rendimentos, paises({"063", "023"}, servicos)},
        {"45", PR_Rotinas::Descricao_Pagamentos, paises({"063", "023"}, servicos)},
        {"52", RP_Ext_Rotinas::Descricao,
         {{{"Co_Pais", "063"}, {"Co_Forma_Receb_Pag", "1"}, {"Co_Natureza_Operacao", "10001"}, {"Va_Total_Periodo", "500"}},
          {{"Co_Pais", "023"}, {"Co_Forma_Receb_Pag", "2"}, {"Co_Natureza_Operacao", "10002"}, {"Va_Total_Periodo", "300"}}}},
        {"53", RP_Ext_Rotinas::Descricao,
         {{{"Co_Pais", "063"}, {"Co_Forma_Receb_Pag", "1"}, {"Co_Natureza_Operacao", "10001"}, {"Va_Total_Periodo", "500"}},
          {{"Co_Pais", "023"}, {"Co_Forma_Receb_Pag", "5"}, {"Co_Natureza_Operacao", "10002"}, {"Va_Total_Periodo", "300"}}}},
        {"54", RECB_Rotinas::Descricao,
         {{{"Nu_CNPJ_Estabelecimento", Cnpj(raiz, 1).mid(8)}, {"Co_CNAE", "4711302"}, {"Va_Receita_Bruta", "60000"}},
          {{"Nu_CNPJ_Estabelecimento", Cnpj(raiz, 2).mid(8)}, {"Co_CNAE", "4711302"}, {"Va_Receita_Bruta", "40000"}}}},
        {"55", VC_Rotinas::Descricao,
         {{{"Nu_CNPJ_CE", Cnpj("44555666", 1)}, {"Co_NCM", "06031100"}, {"Va_Venda", "1000"}},
          {{"Nu_CNPJ_CE", Cnpj("44555666", 1)}, {"Co_NCM", "06039000"}, {"Va_Venda", "250,75"}}}},
        {"56", COM_EXP_Rotinas::Descricao,
         {{{"Nu_CNPJ_Prod_Vendedor", Cnpj("55666777", 1)}, {"Co_NCM", "06031100"}, {"Valor_Compra", "800"},
           {"Valor_Exportado", "1000"}},
          {{"Nu_CNPJ_Prod_Vendedor", Cnpj("55666777", 2)}, {"Co_NCM", "06031100"}, {"Valor_Compra", "80"},
           {"Valor_Exportado", "100"}}}},
        {"57", DEM_Rotinas::Descricao,
         {{{"Nu_CNPJ", Cnpj("66777888", 1)}, {"No_Fonte_Pagadora", "Banco Exemplo S.A."}, {"In_Orgao_Publico", "2"},
           {"Co_Receita_IRRF", "9999"}, {"Va_Rendimento_Bruto", "1000"}, {"Va_IRRF", "15"}, {"Va_CSLLRF", "0"},
           {"Va_ContPrev", "0"}},
          {{"Nu_CNPJ", Cnpj("66777888", 2)}, {"No_Fonte_Pagadora", "Cliente Dois Ltda"}, {"In_Orgao_Publico", "2"},
           {"Co_Receita_IRRF", "9999"}, {"Va_Rendimento_Bruto", "2000"}, {"Va_IRRF", "30"}, {"Va_CSLLRF", "0"},
           {"Va_ContPrev", "0"}}}},
        {"58", DEL_Rotinas::Descricao,
         {{{"Nu_CNPJ_Beneficiario", Cnpj("77888999", 1)}, {"Co_Tipo_Beneficiario", "01"}, {"Co_Forma_Doacao", "01"},
           {"Valor", "500"}},
          {{"Nu_CNPJ_Beneficiario", Cnpj("77888999", 2)}, {"Co_Tipo_Beneficiario", "02"}, {"Co_Forma_Doacao", "02"},
           {"Valor", "250"}}}},
        {"59", BE_Rotinas::Descricao,
         {{{"Co_Tipo_Bem", "0101"}, {"Co_Pais", "063"}, {"No_Descricao", "Terreno em Buenos Aires"},
           {"Va_AnoAnterior", "0"}, {"Va_AnoCalendario", "150000"}},
          {{"Co_Tipo_Bem", "0101"}, {"Co_Pais", "023"}, {"No_Descricao", "Apartamento em Berlim"},
           {"Va_AnoAnterior", "200000"}, {"Va_AnoCalendario", "180000"}}}},
        {"60", SO_Rotinas::Descricao_Socios,
         {{{"Co_Pais", "105"}, {"In_PF_PJ", "02"}, {"Nu_CPF_CNPJ", Cpf(1)}, {"No_Nome_Empresarial", "Maria da Conceição"},
           {"In_Qualificacao_Socio", "01"}, {"Va_Percentual_Total", "60"}, {"Va_Percentual_Votante", "60"}},
          {{"Co_Pais", "105"}, {"In_PF_PJ", "02"}, {"Nu_CPF_CNPJ", Cpf(2)}, {"No_Nome_Empresarial", "José Antônio Lima"},
           {"In_Qualificacao_Socio", "09"}, {"Va_Percentual_Total", "40"}, {"Va_Percentual_Votante", "40"}}}},
        {"61A", SO_Rotinas::Descricao_Rendimentos,
         {{{"Co_Pais", "105"}, {"In_PF_PJ", "02"}, {"Nu_CPF_CNPJ", Cpf(1)}, {"No_Nome_Empresarial", "Maria da Conceição"},
           {"In_Qualificacao_Socio", "01"}, {"Va_Trabalho", "24000"}, {"Va_Lucro", "0"}, {"Va_Juros_Capital", "0"},
           {"Va_Rendimentos", "0"}, {"Va_IR_Retido_Fonte", "0"}},
          {{"Co_Pais", "105"}, {"In_PF_PJ", "02"}, {"Nu_CPF_CNPJ", Cpf(2)}, {"No_Nome_Empresarial", "José Antônio Lima"},
           {"In_Qualificacao_Socio", "09"}, {"Va_Trabalho", "12000"}, {"Va_Lucro", "5000"}, {"Va_Juros_Capital", "0"},
           {"Va_Rendimentos", "0"}, {"Va_IR_Retido_Fonte", "0"}}}},
        {"61B", SO_Rotinas::Descricao_Dirigentes,
         {{{"Nu_CPF_CNPJ", Cpf(3)}, {"No_Nome_Empresarial", "Antônia Diretora Silva"}, {"In_Qualificacao_Socio", "11"},
           {"Va_Trabalho", "36000"}, {"Va_Rendimentos", "0"}, {"Va_IR_Retido_Fonte", "1500,75"}},
          {{"Nu_CPF_CNPJ", Cpf(4)}, {"No_Nome_Empresarial", "Pedro Conselheiro Alves"}, {"In_Qualificacao_Socio", "12"},
           {"Va_Trabalho", "6000"}, {"Va_Rendimentos", "250"}, {"Va_IR_Retido_Fonte", "0"}}}},
        {"62", PP_Rotinas::Descricao,
         {{{"Co_Pais", "105"}, {"Nu_CNPJ", Cnpj("88999000", 1)}, {"No_Empresarial", "Coligada Um S.A."},
           {"Va_Total", "1000"}, {"Va_Percentual_Total", "10"}, {"Va_Percentual_Votante", "0"},
           {"Va_Result_Patrimonial", "-250,5"}},
          {{"Co_Pais", "105"}, {"Nu_CNPJ", Cnpj("87687687", 1)}, {"No_Empresarial", "Controlada Dois Ltda"},
           {"Va_Total", "5000"}, {"Va_Percentual_Total", "55,25"}, {"Va_Percentual_Votante", "55,25"},
           {"Va_Result_Patrimonial", "0"}}}},
        {"63", FCI_Rotinas::Descricao,
         {{{"Nu_CNPJ_Fundo", Cnpj("99000111", 1)}, {"Nu_Quotista", "10"}, {"Nu_Quotas", "1000"}, {"Va_Patrimonio", "5000,5"},
           {"Da_Abertura", "01012005"}, {"Data_Encerramento", ""}},
          {{"Nu_CNPJ_Fundo", Cnpj("98798798", 1)}, {"Nu_Quotista", "3"}, {"Nu_Quotas", "10"}, {"Va_Patrimonio", "700"},
           {"Da_Abertura", "01022008"}, {"Data_Encerramento", QStringLiteral("1506") + ano}}}},
        {"66", DS_Rotinas::Descricao,
         {{{"Nu_CNPJ_Sucessora", Cnpj("12121212", 1)}, {"No_Empresarial", "Sucessora Um Ltda"},
           {"Va_Percentual_Patrimonio_Liquido", "60"}},
          {{"Nu_CNPJ_Sucessora", Cnpj("34343434", 1)}, {"No_Empresarial", "Sucessora Dois Ltda"},
           {"Va_Percentual_Patrimonio_Liquido", "40"}}}},
    };
    // A sheet the tree does not enable is skipped without a word, so an empty result does not mean
    // that every sheet above has rows. The first refusal ends the run and leaves the later sheets
    // unfilled.
    for (const Lista &l : listas) {
        if (!Habilitada(l.ficha))
            continue;
        const QString falha = Inclui_Linhas(l.ficha, l.descricao, l.linhas);
        if (!falha.isEmpty())
            return falha;
    }
    return QString();
}

// The rows of a dependent list of the current parent (an establishment, an
// operation, a consortium), typed cell by cell into its grid and confirmed.
// Empty when every row was written, else what refused one.
inline QString Inclui_Dependentes(const QString &ficha, const QList<QList<QPair<QString, QString>>> &linhas)
{
    // Only the sheet is passed in. The parent the rows belong to is taken from global state, which
    // the caller must have set before this call.
    VarPublica::Ficha_Corrente = ficha;
    Config_Bound::Lista_Bound lista;
    if (!lista.Configura(ficha))
        return ficha + QStringLiteral(": the list did not load");
    for (int i = 0; i < linhas.size(); ++i) {
        // Asked again for each row: the count is the index just past the existing rows, where the
        // new one is typed. In an empty list the first row is typed at index 0.
        const int linha = lista.Quantidade();
        for (const auto &[campo, valor] : linhas[i]) {
            // A negative column means the grid has no such field. It is tested first, so Digita is
            // never called with it, and both cases are reported with the field's name.
            const int coluna = lista.Definicao().Coluna_Do_Campo(campo);
            if (coluna < 0 || !lista.Digita(linha, coluna, valor))
                return QStringLiteral("%1 row %2: %3 refused").arg(ficha).arg(i + 1).arg(campo);
        }
        // Confirmed only after all its cells are typed, so the row is judged as a whole.
        if (lista.Confirma_Linha() != Config_Bound::Lista_Bound::Resultado::Gravada)
            return QStringLiteral("%1 row %2 not written").arg(ficha).arg(i + 1);
    }
    // Done once, after the last row, because it stores how many counterparts the list has; the
    // other dependent sheets keep no such count.
    if ((ficha == u"31" || ficha == u"33") && !lista.Atualiza_Qtd_Remetentes())
        return ficha + QStringLiteral(": the count of counterparts was not stored");
    return QString();
}

// The keys of the open declaration's parent rows, in stored order.
inline QList<int> Chaves(const QString &sql)
{
    // The keys are gathered before the caller starts writing, so no query stays open over the
    // parents while their children are added. A failed query gives an empty list, just like a
    // declaration without parents. The statement needs the key in its first column and one
    // placeholder, for the declaration.
    QList<int> r;
    QSqlQuery q(Banco::db());
    if (Banco::Executa(sql, {User_Types_Public::Declaracao_Corrente.In_Declaracao}, &q))
        while (q.next())
            r << q.value(0).toInt();
    return r;
}

// The dependent lists of every parent the lists made: sheets 23 to 26 of
// each establishment, 31 and 33 of each operation, 65 of each consortium,
// two rows each. Empty when every row was written, else what refused one.
inline QString Preenche_Dependentes()
{
    // Numbers the counterparts across all sheets and parents, so that the companies and names made
    // from it do not repeat. Two establishments take it to 4, so the first operation's
    // counterparts are "Cliente 5 del Sur" and "Kunde 6 GmbH".
    int outro = 0;
    QString falha;
    // Keeps the first failure: once there is one, later calls write nothing and the loops simply
    // run out. The rows are built before the call, so the counter advances even when the sheet is
    // not enabled.
    const auto inclui = [&](const QString &ficha, const QList<QList<QPair<QString, QString>>> &linhas) {
        if (falha.isEmpty() && Habilitada(ficha))
            falha = Inclui_Dependentes(ficha, linhas);
    };
    for (int estabelecimento : Chaves(QStringLiteral("SELECT In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS "
                                                      "WHERE In_Declaracao = ? ORDER BY In_Seq_Estabelecimento"))) {
        // The whole row is read, since the current establishment is loaded from a full record and
        // not from its key.
        QSqlQuery q(Banco::db());
        if (!Banco::Executa(QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?"),
                            {estabelecimento}, &q)
            || !q.next())
            return QStringLiteral("the establishment was not read");
        // Has to come before the sheets below are filled, as this is how their rows find their
        // establishment.
        User_Types_Public::Carrega_Estabelecimento_Corrente(q.record());
        // Braced lists are evaluated from left to right, so the CNPJ of the first row advances the
        // counter and the CPF of the second reuses the new number. The first establishment gets 1
        // on sheet 23 and 2 on sheet 25.
        for (const char *f : {"23", "25"})
            inclui(QLatin1String(f), {{{"Nu_CNPJ_CPF", Cnpj("99888777", ++outro)}, {"Va_Remet_Desti_Mercad_Insumos", "1500,5"},
                                       {"IN_SUBSTITUICAO_TRIBUTARIA", "N"}, {"In_Relacao_Interdependencia", "S"}},
                                      {{"Nu_CNPJ_CPF", Cpf(outro)}, {"Va_Remet_Desti_Mercad_Insumos", "20"},
                                       {"IN_SUBSTITUICAO_TRIBUTARIA", "S"}, {"In_Relacao_Interdependencia", "N"}}});
        // These rows are goods and not counterparts, so they use no counter and are the same for
        // every establishment.
        for (const char *f : {"24", "26"})
            inclui(QLatin1String(f), {{{"CO_CLASSIFICACAO_FISCAL", "73181500"}, {"NO_MERCADORIA_INSUMO", "Parafusos de aço"},
                                       {"Va_Mercadoria_Insumo", "300"}, {"IN_SUBSTITUICAO_TRIBUTARIA", "N"}},
                                      {{"CO_CLASSIFICACAO_FISCAL", "06031100"}, {"NO_MERCADORIA_INSUMO", "Rosas frescas"},
                                       {"Va_Mercadoria_Insumo", "120,75"}, {"IN_SUBSTITUICAO_TRIBUTARIA", "S"}}});
    }
    // The sheets that follow do not belong to an establishment, so none is left current.
    User_Types_Public::Limpa_Estabelecimento_Corrente();
    // Two counterparts for one operation. Their amounts add up to 350,5 on sheet 31 and 175 on
    // sheet 33, below the total of every operation entered on sheets 30 and 32, the smallest being
    // 800,25 and 700.
    const auto partes = [&](const QString &ficha) {
        return QList<QList<QPair<QString, QString>>>{
            {{"No_Empresa", QStringLiteral("Cliente %1 del Sur").arg(++outro)}, {"Co_Pais", "063"},
             {"Va_Operacao", "100"}, {"In_Condicao_Pessoa", "1"}},
            {{"No_Empresa", QStringLiteral("Kunde %1 GmbH").arg(++outro)}, {"Co_Pais", "023"},
             {"Va_Operacao", ficha == u"31" ? "250,5" : "75"}, {"In_Condicao_Pessoa", "2"}}};
    };
    // Operations of sheets 30 and 32 share one table and are told apart by In_Ficha. Without that
    // condition sheet 31 would also be filled for the operations of sheet 32.
    for (int operacao : Chaves(QStringLiteral("SELECT In_Seq_Ent_Sai FROM TC_ENTRADAS_SAIDAS_EXTERIOR "
                                               "WHERE In_Declaracao = ? AND In_Ficha = '30' ORDER BY In_Seq_Ent_Sai"))) {
        VarPublica::Seq_Exportacao_Corrente = operacao;
        inclui(QStringLiteral("31"), partes(QStringLiteral("31")));
    }
    for (int operacao : Chaves(QStringLiteral("SELECT In_Seq_Ent_Sai FROM TC_ENTRADAS_SAIDAS_EXTERIOR "
                                               "WHERE In_Declaracao = ? AND In_Ficha = '32' ORDER BY In_Seq_Ent_Sai"))) {
        // Sheet 33 finds its parent through a different global from sheet 31, which is why the two
        // loops are separate.
        VarPublica::Seq_Importacao_Corrente = operacao;
        inclui(QStringLiteral("33"), partes(QStringLiteral("33")));
    }
    // Only a consortium the declarant leads lists its participants.
    for (int consorcio : Chaves(QStringLiteral("SELECT In_Seq_Participacoes FROM PJ_PARTICIPACOES_CONSORCIOS "
                                                "WHERE In_Declaracao = ? AND In_Condicao_Declarante = '1' "
                                                "ORDER BY In_Seq_Participacoes"))) {
        // The consortium that passes the condition has receipts of 10000, of which 4000 are the
        // declarant's; the participants added here bring 900 and 450,5, which stays within that
        // total.
        VarPublica::Seq_Participacao_Corrente = consorcio;
        inclui(QStringLiteral("65"), {{{"Nu_CNPJ_Participante", Cnpj("77766655", ++outro)}, {"Va_Receita_Participante", "900"}},
                                      {{"Nu_CNPJ_Participante", Cnpj("77766655", ++outro)}, {"Va_Receita_Participante", "450,5"}}});
    }
    // Back to zero, so that no parent stays current for whatever runs next. This is reached after
    // a refused row too, since a refusal does not leave the loops early.
    VarPublica::Seq_Exportacao_Corrente = VarPublica::Seq_Importacao_Corrente = VarPublica::Seq_Participacao_Corrente = 0;
    return falha;
}

}
