/*
 * Builds the description of the electronic commerce list: a country and two yes/no answers per
 * row, with their columns, order and checks. The country is stored as a code, and its name is
 * added when the row is completed because the list is ordered by that name. Most checks look at
 * one row alone; the one for a repeated country also asks the list itself.
 */
#include "CE_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/RetornaDados.h"
#include "foundation/VarPublica.h"

namespace CE_Rotinas {

using Regras_Listas::Campo;

Descricao_Lista Descricao()
{
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmComercioEletronico");
    d.tag = QStringLiteral("CE01");
    d.grade = QStringLiteral("TDBGComercio_Eletronico");
    d.ficha = 41;
    d.modo = &VarPublica::Modo_Lista_CE;
    d.limite = 999;
    d.ordem = {QStringLiteral("No_Pais ASC")};

    Campo_Lista pais{QStringLiteral("cmbPais"), QStringLiteral("Co_Pais"), QStringLiteral("País"), Campo_Lista::Escolha};
    pais.tabela = QStringLiteral("CB_PAIS");
    pais.exibida = QStringLiteral("No_Pais");
    pais.armazenada = QStringLiteral("Co_Pais");
    pais.filtro = QStringLiteral("1");   // every country, Brazil included
    // A pattern for both yes/no fields: the table and its columns are set once and copied, then
    // each copy gets its own control name, column and caption. Settings common to both must be
    // made before the copies are taken.
    Campo_Lista simNao{QString(), QString(), QString(), Campo_Lista::Escolha};
    simNao.tabela = QStringLiteral("CB_SIM_NAO");
    simNao.exibida = QStringLiteral("No_SimNao");
    simNao.armazenada = QStringLiteral("Co_SimNao");
    Campo_Lista homepage = simNao, servidor = simNao;
    homepage.nome = QStringLiteral("cmbHomepageDisponivel");
    homepage.coluna = QStringLiteral("In_Homepage");
    homepage.legenda = QStringLiteral("Homepage Disponível");
    servidor.nome = QStringLiteral("cmbServidorDisponivel");
    servidor.coluna = QStringLiteral("In_Servidor_Disposicao");
    servidor.legenda = QStringLiteral("Mantém Servidor à Disposição");
    d.campos = {pais, homepage, servidor};

    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")},
                 {QStringLiteral("No_Pais"), QStringLiteral("País")},
                 {QStringLiteral("In_Homepage"), QStringLiteral("Homepage Disponível")},
                 {QStringLiteral("In_Servidor_Disposicao"), QStringLiteral("Mantém Servidor à Disposição")}};
    d.grupoInclusao = 1;
    d.grupoAlteracao = 4;
    d.grupoGrade = 4;

    d.criticas = [](const Lista_Registros &lista) {
        // The pointer is captured by the duplicate check and outlives this call, so the list must
        // live at least as long as the checks returned here.
        const Lista_Registros *l = &lista;
        return QList<Critica_Lista>{
            {QStringLiteral("410010"), QStringLiteral("Co_Pais"),
             [](const Registro &r) { return Campo(r, QStringLiteral("Co_Pais")).isEmpty(); }},
            {QStringLiteral("410020"), QStringLiteral("In_Homepage"),
             [](const Registro &r) { return Campo(r, QStringLiteral("In_Homepage")).isEmpty(); }},
            {QStringLiteral("410030"), QStringLiteral("In_Servidor_Disposicao"),
             [](const Registro &r) { return Campo(r, QStringLiteral("In_Servidor_Disposicao")).isEmpty(); }},
            {QStringLiteral("410040"), QStringLiteral("In_Homepage"),
             [](const Registro &r) {
                 // The answers are compared as codes. "2" in both columns makes the row fail,
                 // since it would state neither a homepage nor a server; "1" and "2" in either
                 // order passes.
                 return Campo(r, QStringLiteral("In_Homepage")) == u"2"
                        && Campo(r, QStringLiteral("In_Servidor_Disposicao")) == u"2";
             }},
            {QStringLiteral("410045"), QStringLiteral("Co_Pais"),
             [l](const Registro &r) { return l->Existe_Pais_Duplicado(Campo(r, QStringLiteral("Co_Pais"))); }},
        };
    };
    // The list is ordered by the country's name, which the row keeps.
    d.completa = [](Registro &r, const Lista_Registros &) {
        r.insert(QStringLiteral("No_Pais"), RetornaDados::Obtem_Nome_Pais(Campo(r, QStringLiteral("Co_Pais"))));
    };
    return d;
}

}
