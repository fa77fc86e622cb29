#include "Listas_Pais_Valores.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/RetornaDados.h"

namespace Listas_Pais_Valores {

using namespace Regras_Listas;

namespace {

const QString Pais = QStringLiteral("Co_Pais"), Nome_Pais = QStringLiteral("No_Pais");

}

Descricao_Lista Descricao(const Familia &familia)
{
    Descricao_Lista d;
    d.formulario = familia.formulario;
    d.tag = familia.tag;
    d.grade = familia.grade;
    d.ficha = familia.ficha;
    d.modo = familia.modo;
    d.porFicha = familia.porFicha;
    d.limite = 999;
    d.ordem = {Nome_Pais};

    // The list offers only its countries (Brazil among them): a text that
    // names none cannot be taken.
    Campo_Lista pais{QStringLiteral("cmbPais"), Pais, QStringLiteral("País"), Campo_Lista::Escolha};
    pais.tabela = QStringLiteral("CB_PAIS");
    pais.exibida = Nome_Pais;
    pais.armazenada = Pais;
    pais.filtro = QStringLiteral("1");
    d.campos = {pais};
    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")}, {Nome_Pais, QStringLiteral("País")}};
    QStringList valores;
    for (const Coluna_Valor &v : familia.valores) {
        d.campos << Campo_Valor(v.nome.isEmpty() ? QStringLiteral("TDBN") + v.coluna : v.nome, v.coluna,
                                v.legenda.trimmed());
        d.colunas << Coluna_Grade{v.coluna, v.legenda.trimmed()};
        valores << v.coluna;
    }
    d.limites = valores;
    d.totais = valores;
    d.rotuloTotal = QStringLiteral("N");
    d.inicial = [valores](Registro &r) {
        for (const QString &c : valores)
            r.insert(c, QStringLiteral("0"));
    };

    d.criticas = [valores](const Lista_Registros &lista) {
        const Lista_Registros *l = &lista;
        const QString ficha = lista.Ficha();
        return QList<Critica_Lista>{
            {ficha + QStringLiteral("0010"), Pais, [](const Registro &r) { return Campo(r, Pais).isEmpty(); }},
            {ficha + QStringLiteral("0020"), valores.value(0),
             [valores](const Registro &r) {
                 return std::all_of(valores.cbegin(), valores.cend(),
                                    [&r](const QString &c) { return Zero(Campo(r, c)); });
             }},
            {ficha + QStringLiteral("0025"), Pais,
             [l](const Registro &r) { return l->Existe_Pais_Duplicado(Campo(r, Pais)); }},
        };
    };
    // The list is ordered by the country's name, which every written row keeps.
    d.completa = [](Registro &r, const Lista_Registros &) {
        r.insert(Nome_Pais, RetornaDados::Obtem_Nome_Pais(Campo(r, Pais)));
    };
    return d;
}

}
