/*
 * Describes the one list that serves sheets 52 and 53, with its nature-of-operation field, tree
 * and checks. Captions follow the sheet open when Descricao is called, and message codes follow
 * the sheet of the list being checked. Localiza_Natureza is the single rule for a valid nature:
 * the field's check on leaving, the row checks and the tree's label all go through it.
 */
#include "RP_Ext_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/RetornaDados.h"
#include "foundation/VarPublica.h"

namespace RP_Ext_Rotinas {

using namespace Regras_Listas;

namespace {

const QString Pais = QStringLiteral("Co_Pais"), Nome_Pais = QStringLiteral("No_Pais"),
              Forma = QStringLiteral("Co_Forma_Receb_Pag"), Natureza = QStringLiteral("Co_Natureza_Operacao"),
              Total = QStringLiteral("Va_Total_Periodo");

// Sheet 52 receives, sheet 53 pays.
QString Legenda_Forma()
{
    // Any sheet other than "52", a blank one included, gets the payment caption, so the current
    // sheet must be set before the description is built.
    return VarPublica::Ficha_Corrente.trimmed() == u"52" ? QStringLiteral("Forma de Recebimento")
                                                          : QStringLiteral("Forma de Pagamento");
}

Campo_Lista Campo_Natureza()
{
    Campo_Lista c{QStringLiteral("TDBMNatOper"), Natureza, QStringLiteral("Natureza da Operação"), Campo_Lista::Padrao};
    c.mascara = QStringLiteral("99999");
    c.aoSair = [](const QString &valor, const Lista_Registros &lista) -> std::optional<Falha_Lista> {
        if (Natureza_Valida(valor))
            return std::nullopt;
        // The code is put together when the field is left: on sheet 53 it is "530035", the same
        // code the row check gives.
        return Falha_Lista{lista.Ficha() + QStringLiteral("0035"), Natureza, std::nullopt};
    };
    Arvore_Codigos a;
    a.botao = QStringLiteral("cmdNatOper");
    a.arvore = QStringLiteral("trvNatOper");
    a.rotulo = QStringLiteral("lblNatOper");
    a.dica = QStringLiteral("Seleção da Natureza da Operação");
    a.nos = &Monta_Arvore_Natureza;
    // Tells natures from headings by key length. With account "12" a heading is "NO12", four
    // characters, and its first nature "NOGR121", seven. A heading would become selectable if its
    // account had more than two characters.
    a.escolhe = [](const QString &chave) { return chave.trimmed().size() > 4; };
    // Relies on codes of five characters at the start of the "code - description" text: "12345 -
    // X" gives "12345".
    a.codigo = [](const QString &texto) { return texto.left(5); };
    a.nome = [](const QString &codigo) { return Localiza_Natureza(codigo).value_or(QString()); };
    a.largura = 60;
    a.cortaNaLargura = true;
    c.arvore = a;
    return c;
}

// The duplicate check holds a pointer to the list, which must outlive the checks. An empty nature
// meets both 0030 and 0035, the message for the empty field coming first.
QList<Critica_Lista> Criticas(const Lista_Registros &lista)
{
    const Lista_Registros *l = &lista;
    const QString ficha = lista.Ficha();
    return {
        {ficha + QStringLiteral("0010"), Pais, [](const Registro &r) { return Codigo_Ausente(Campo(r, Pais)); }},
        {ficha + QStringLiteral("0020"), Forma, [](const Registro &r) { return Codigo_Ausente(Campo(r, Forma)); }},
        {ficha + QStringLiteral("0030"), Natureza, [](const Registro &r) { return Campo(r, Natureza).isEmpty(); }},
        {ficha + QStringLiteral("0035"), Natureza, [](const Registro &r) { return !Natureza_Valida(Campo(r, Natureza)); }},
        {ficha + QStringLiteral("0050"), Total, [](const Registro &r) { return Zero(Campo(r, Total)); }},
        // Any other row of the open sheet with the same three codes, whatever its place.
        {ficha + QStringLiteral("0060"), Pais,
         [l](const Registro &r) {
             // All three codes must match for a duplicate, so the same country may appear again
             // with another nature or form.
             return l->Existe_Duplicado({{Pais, Campo(r, Pais)}, {Natureza, Campo(r, Natureza)}, {Forma, Campo(r, Forma)}});
         }},
    };
}

}

std::optional<QString> Localiza_Natureza(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty() || c == u"00000")
        return std::nullopt;
    // Should a code stand under several accounts, the order makes the description that of the
    // first account, and the choice stays the same at each call.
    return Nome_Codigo(QStringLiteral("SELECT No_Operacao FROM CB_NATUREZA_OPERACAO WHERE Co_Operacao = ? "
                                      "ORDER BY Co_Conta, Nu_Ordem LIMIT 1"),
                       c);
}

bool Natureza_Valida(const QString &codigo)
{
    return Localiza_Natureza(codigo).has_value();
}

// The heading code given here is the one Localiza_Natureza refuses, so a heading can't pass as a
// valid nature. Nodes follow the query's order, account by account.
QList<No_Codigo> Monta_Arvore_Natureza()
{
    return Arvore_Grupos(QStringLiteral("SELECT Co_Conta, Co_Operacao, No_Operacao FROM CB_NATUREZA_OPERACAO "
                                        "ORDER BY Co_Conta, Nu_Ordem"),
                         QStringLiteral("00000"), QStringLiteral("NO"), QStringLiteral("NOGR"));
}

Descricao_Lista Descricao()
{
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmRendimentosPagamentosExtNResidentes");
    d.tag = QStringLiteral("RPEXT01");
    d.grade = QStringLiteral("TDBGRP_Ext");
    // The number is 52 for sheet 53 too; porFicha separates their rows.
    d.ficha = 52;
    d.modo = &VarPublica::Modo_Lista_RP_Ext;
    d.limite = 9999;
    d.porFicha = true;
    // Largest total first, so changing an amount can move a row to another place.
    d.ordem = {QStringLiteral("Va_Total_Periodo DESC")};
    // Taken once, so that the field and its grid column carry the same caption.
    const QString forma = Legenda_Forma();
    d.campos = {Campo_Escolha(QStringLiteral("cmbPais"), Pais, QStringLiteral("País"), QStringLiteral("CB_PAIS"),
                              Nome_Pais, Pais),
                Campo_Escolha(QStringLiteral("cmbIn_Forma_Receb_Pag"), Forma, forma,
                              QStringLiteral("CB_FORMA_RECEBIMENTO"), QStringLiteral("No_Forma_Recebimento"),
                              QStringLiteral("Co_Forma_Recebimento")),
                Campo_Natureza(),
                Campo_Valor(QStringLiteral("TDBNVa_Total_Periodo"), Total, QStringLiteral("Total do Período"))};
    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")},
                 {Pais, QStringLiteral("País")},
                 {Forma, forma},
                 {Natureza, QStringLiteral("Natureza da Operação")},
                 {Total, QStringLiteral("Total do Período"), Formato_Padrao_Grade}};
    d.criticas = &Criticas;
    // A new row starts at "0", which check 0050 reports until an amount is typed.
    d.inicial = [](Registro &r) { r.insert(Total, QStringLiteral("0")); };
    // Every written row keeps its country's name, a new one and a changed one.
    d.completa = [](Registro &r, const Lista_Registros &) {
        r.insert(Nome_Pais, RetornaDados::Obtem_Nome_Pais(Campo(r, Pais)).trimmed());
    };
    return d;
}

}
