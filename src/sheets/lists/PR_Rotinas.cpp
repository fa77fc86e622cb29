/*
 * Builds the descriptions of two record lists that share a grid, a mode variable and some value
 * columns, but differ in sheet number, form, tag and the rest of their columns. Each public
 * function starts from Familia, adds its own parts and hands the result to
 * Listas_Pais_Valores::Descricao, which turns it into a Descricao_Lista. No state is kept here
 * between calls.
 */
#include "PR_Rotinas.h"

#include "Listas_Pais_Valores.h"
#include "foundation/VarPublica.h"

namespace PR_Rotinas {

namespace {

using Listas_Pais_Valores::Coluna_Valor;

// Used by both lists, so a new column name or caption here changes sheets 43 and 45 together.
const Coluna_Valor Com_Transferencia{
    QStringLiteral("Va_Servicos_Com_Transferencia"),
    QStringLiteral("Serviços de Assistência Técnica, Científica, Administrativa e Assemelhados com Transferência de "
                   "Tecnologia")};
const Coluna_Valor Demais_Juros{QStringLiteral("Va_Demais_Juros"), QStringLiteral("Demais Juros")};

// The mode is stored as an address, so both lists work on the one global variable and not on
// copies.
Listas_Pais_Valores::Familia Familia(int ficha)
{
    Listas_Pais_Valores::Familia f;
    f.grade = QStringLiteral("TDBGServicos");
    f.ficha = ficha;
    f.modo = &VarPublica::Modo_Lista_PR;
    return f;
}

}

Descricao_Lista Descricao_Rendimentos()
{
    Listas_Pais_Valores::Familia f = Familia(43);
    f.formulario = QStringLiteral("frmRendimentosRelativos");
    f.tag = QStringLiteral("PR01");
    // Two service captions differ from sheet 45's by a single comma, so sharing them as
    // Com_Transferencia is shared would alter one sheet's text.
    f.valores = {
        Com_Transferencia,
        {QStringLiteral("Va_Servicos_Sem_Transferencia_Brasil"),
         QStringLiteral("Serviços Técnicos e de Assistência sem Transferência de Tecnologia Prestados no Brasil")},
        {QStringLiteral("Va_Servicos_Sem_Transferencia_Exterior"),
         QStringLiteral("Serviços Técnicos e de Assistência sem Transferência de Tecnologia Prestados no Exterior")},
        {QStringLiteral("Va_Juros"), QStringLiteral("Juros sobre o Capital Próprio")},
        Demais_Juros,
        {QStringLiteral("Va_Dividendos"), QStringLiteral("Dividendos ")},
    };
    return Listas_Pais_Valores::Descricao(f);
}

Descricao_Lista Descricao_Pagamentos()
{
    Listas_Pais_Valores::Familia f = Familia(45);
    f.formulario = QStringLiteral("frmPagamentosRemessas");
    f.tag = QStringLiteral("PR02");
    // Interest on own capital and dividends are split here between individuals and legal entities,
    // which gives eight columns against the six of sheet 43.
    f.valores = {
        Com_Transferencia,
        {QStringLiteral("Va_Servicos_Sem_Transferencia_Brasil"),
         QStringLiteral("Serviços Técnicos e de Assistência sem Transferência de Tecnologia, Prestados no Brasil")},
        {QStringLiteral("Va_Servicos_Sem_Transferencia_Exterior"),
         QStringLiteral("Serviços Técnicos e de Assistência sem Transferência de Tecnologia, Prestados no Exterior")},
        {QStringLiteral("Va_Juros_Pagos_Fisica"), QStringLiteral("Juros sobre o Capital Próprio Pagos a Pessoa Física")},
        {QStringLiteral("Va_Juros_Pagos_Juridica"),
         QStringLiteral("Juros sobre o Capital Próprio Pagos a Pessoa Jurídica")},
        Demais_Juros,
        {QStringLiteral("Va_Dividendos_Fisica"), QStringLiteral("Dividendos Pagos a Pessoa Física")},
        {QStringLiteral("Va_Dividendos_Juridica"), QStringLiteral("Dividendos Pagos a Pessoa Jurídica")},
    };
    return Listas_Pais_Valores::Descricao(f);
}

}
