/*
 * Builds the description of the list of assets and rights abroad, with its fields, order, checks
 * and totals. The asset type runs through most of it: Monta_Arvore_Tipos supplies the tree it is
 * picked from, and Localiza_Tipo_Bem accepts or refuses a code, names it on the label and fills
 * the name stored in the row. The captions of the two values come from the period of the current
 * declaration, so they are settled when the description is built.
 */
#include "BE_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

namespace BE_Rotinas {

using namespace Regras_Listas;

namespace {

const QString Tipo = QStringLiteral("Co_Tipo_Bem"), Nome_Tipo = QStringLiteral("No_Tipo_Bem"),
              Pais = QStringLiteral("Co_Pais"), Nome_Pais = QStringLiteral("No_Pais"),
              Descricao_Bem = QStringLiteral("No_Descricao"), Anterior = QStringLiteral("Va_AnoAnterior"),
              Calendario = QStringLiteral("Va_AnoCalendario");

// "Valor em 31/12/2009 (R$)": the value's date is a limit of the declaration's period.
QString Legenda_Valor(const QString &limite)
{
    return QStringLiteral("Valor em ") + RetornaDados::Formata_Data_Periodo(limite.trimmed()) + QStringLiteral(" (R$)");
}

Campo_Lista Campo_Tipo()
{
    Campo_Lista c{QStringLiteral("TDBMTipoAtivo"), Tipo, QStringLiteral("Tipo de Ativo"), Campo_Lista::Padrao};
    c.mascara = QStringLiteral("9999");
    // No failure means the code is accepted. Localiza_Tipo_Bem finds nothing for an empty code
    // either, so that is also answered with 590015.
    c.aoSair = [](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (Localiza_Tipo_Bem(valor))
            return std::nullopt;
        return Falha_Lista{QStringLiteral("590015"), Tipo, std::nullopt};
    };
    Arvore_Codigos a;
    a.botao = QStringLiteral("cmdTipoAtivo");
    a.arvore = QStringLiteral("trvTipoAtivo");
    a.rotulo = QStringLiteral("lblTipoAtivo");
    a.dica = QStringLiteral("Seleção do Tipo de Ativo");
    a.nos = &Monta_Arvore_Tipos;
    // Tells types from classes by the length of the key: "BE01" has 4 characters and cannot be
    // chosen, while "BEGR011" has 7 and can. This holds only while class codes have at most two
    // characters.
    a.escolhe = [](const QString &chave) { return chave.size() > 4; };
    // A node reads "code - name", so its first four characters are the code, the same length as
    // the mask allows.
    a.codigo = [](const QString &texto) { return texto.left(4); };
    a.nome = [](const QString &codigo) { return Localiza_Tipo_Bem(codigo).value_or(QString()); };
    // The row keeps the whole name; the label shows 35 characters of it.
    a.largura = 35;
    a.cortaNaLargura = true;
    c.arvore = a;
    return c;
}

QList<Campo_Lista> Campos()
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    Campo_Lista pais{QStringLiteral("cmbPais"), Pais, QStringLiteral("País"), Campo_Lista::Escolha};
    pais.tabela = QStringLiteral("CB_PAIS");
    pais.exibida = Nome_Pais;
    pais.armazenada = Pais;
    // The order matters: Descricao takes the captions of two columns from positions 3 and 4 of
    // this list, so a field inserted before the values would shift them.
    return {Campo_Tipo(),
            pais,
            Campo_Lista{QStringLiteral("TDBTDescricao"), Descricao_Bem, QStringLiteral("Discriminação"), Campo_Lista::Texto},
            Campo_Valor(QStringLiteral("TDBNVa_AnoAnterior"), Anterior, Legenda_Valor(d.Da_Periodo_Inicial)),
            Campo_Valor(QStringLiteral("TDBNVa_AnoCalendario"), Calendario, Legenda_Valor(d.Da_Periodo_Final))};
}

QList<Critica_Lista> Criticas(const Lista_Registros &)
{
    // Some rows meet two checks: an empty type meets 590010 and 590015, and an empty description
    // meets 590030 and 590040. A description of two characters fails and one of three passes. Only
    // when both values are zero does 590050 apply.
    return {
        {QStringLiteral("590010"), Tipo, [](const Registro &r) { return Campo(r, Tipo).isEmpty(); }},
        {QStringLiteral("590020"), Pais, [](const Registro &r) { return Campo(r, Pais).isEmpty(); }},
        {QStringLiteral("590030"), Descricao_Bem, [](const Registro &r) { return Campo(r, Descricao_Bem).isEmpty(); }},
        {QStringLiteral("590040"), Descricao_Bem, [](const Registro &r) { return Campo(r, Descricao_Bem).size() < 3; }},
        {QStringLiteral("590050"), Anterior,
         [](const Registro &r) { return Zero(Campo(r, Anterior)) && Zero(Campo(r, Calendario)); }},
        {QStringLiteral("590015"), Tipo, [](const Registro &r) { return !Localiza_Tipo_Bem(Campo(r, Tipo)); }},
    };
}

// Every written row names its country and its type as the lists show them;
// the type's name is stored whole (the screen cuts it).
void Completa(Registro &r, const Lista_Registros &)
{
    // The list is ordered by this name, so a row written without it would sort in the wrong place.
    r.insert(Nome_Pais, RetornaDados::Obtem_Nome_Pais(Campo(r, Pais)).trimmed());
    r.insert(Nome_Tipo, Localiza_Tipo_Bem(Campo(r, Tipo)).value_or(QString()));
}

}

std::optional<QString> Localiza_Tipo_Bem(const QString &codigo)
{
    const QString c = codigo.trimmed();
    // A class heading shares the table with the types, so "0000" is refused before the query;
    // otherwise it would be found and pass as a type.
    if (c.isEmpty() || c == u"0000")
        return std::nullopt;
    // A code may stand under more than one class; the order makes the first class win, so the same
    // code gives the same name each time.
    return Nome_Codigo(QStringLiteral("SELECT No_Tipo_Bem FROM CB_TIPO_BEM WHERE Co_Tipo_Bem = ? "
                                      "ORDER BY Co_Tipo_Classe LIMIT 1"),
                       c);
}

QList<No_Codigo> Monta_Arvore_Tipos()
{
    // Ordering by class and then by type keeps the rows of a class together and puts its "0000"
    // heading ahead of its types.
    return Arvore_Grupos(QStringLiteral("SELECT Co_Tipo_Classe, Co_Tipo_Bem, No_Tipo_Bem FROM CB_TIPO_BEM "
                                        "ORDER BY Co_Tipo_Classe, Co_Tipo_Bem"),
                         QStringLiteral("0000"), QStringLiteral("BE"), QStringLiteral("BEGR"));
}

Descricao_Lista Descricao()
{
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmBE_RelBensExterior");
    d.tag = QStringLiteral("BE01");
    d.grade = QStringLiteral("TDBGBE_RelBensExterior");
    d.ficha = 59;
    d.chave = QStringLiteral("In_Seq_Bens");
    d.numero = QStringLiteral("Nu_Ordem");
    d.modo = &VarPublica::Modo_Lista_BE;
    d.limite = 9999;
    // The highest value at the end of the period comes first; country and then type settle equal
    // values.
    d.ordem = {QStringLiteral("Va_AnoCalendario DESC"), QStringLiteral("No_Pais ASC"), QStringLiteral("Co_Tipo_Bem ASC")};
    d.campos = Campos();
    d.colunas = {{Nome_Tipo, QStringLiteral("Tipo de Ativo")},
                 {Nome_Pais, QStringLiteral("País")},
                 {Descricao_Bem, QStringLiteral("Discriminação")},
                 {Anterior, d.campos[3].legenda},
                 {Calendario, d.campos[4].legenda},
                 {QStringLiteral("Nu_Ordem"), QStringLiteral("Ordem")}};
    d.criticas = &Criticas;
    // A new row starts with both values at zero, which 590050 refuses until one of them is filled
    // in.
    d.inicial = [](Registro &r) {
        r.insert(Anterior, QStringLiteral("0"));
        r.insert(Calendario, QStringLiteral("0"));
    };
    d.completa = &Completa;
    d.limites = {Anterior, Calendario};
    d.totais = {Anterior, Calendario};
    d.rotuloTotal = Descricao_Bem;
    return d;
}

}
