#include "Listas_CNPJ_NCM.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/Criticas.h"

namespace Listas_CNPJ_NCM {

using namespace Regras_Listas;

namespace {

const QString NCM = QStringLiteral("Co_NCM");

bool NCM_Completo(const QString &ncm)
{
    return ncm.size() >= 8 && Criticas::Classifica_Caracteres(ncm) == Criticas::SoDigitos;
}

}

Descricao_Lista Descricao(const Familia &f)
{
    const QString ficha = QString::number(f.ficha);
    const QString cnpj = f.colunaCNPJ;
    Descricao_Lista d;
    d.formulario = f.formulario;
    d.tag = f.tag;
    d.grade = f.grade;
    d.ficha = f.ficha;
    d.modo = f.modo;
    d.limite = 9999;
    d.ordem = {cnpj, NCM};

    Campo_Lista ncm{QStringLiteral("TDBMCo_NCM"), NCM, QStringLiteral("Código NCM"), Campo_Lista::Padrao};
    ncm.mascara = QStringLiteral("9999\\.99\\.99");
    // Only a code cut short is refused on leaving; an empty one waits for Ok.
    ncm.aoSair = [codigo = ficha + QStringLiteral("0050")](const QString &valor,
                                                          const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (valor.trimmed().size() >= 8)
            return std::nullopt;
        return Falha_Lista{codigo, NCM, std::nullopt};
    };
    d.campos = {Campo_CNPJ(f.nomeCNPJ, cnpj, f.legendaCNPJ, ficha + QStringLiteral("0020")), ncm};
    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")}, {cnpj, f.legendaCNPJ}, {NCM, QStringLiteral("Código NCM")}};
    QStringList valores;
    for (const Coluna_Valor &v : f.valores) {
        d.campos << Campo_Valor(v.nome, v.coluna, v.legenda);
        d.colunas << Coluna_Grade{v.coluna, v.legenda};
        valores << v.coluna;
    }
    d.limites = valores;
    d.totais = valores;
    d.rotuloTotal = NCM;
    d.inicial = [valores](Registro &r) {
        for (const QString &c : valores)
            r.insert(c, QStringLiteral("0"));
    };

    d.criticas = [ficha, cnpj, valores](const Lista_Registros &lista) {
        const Lista_Registros *l = &lista;
        auto codigo = [ficha](const char *final) { return ficha + QLatin1String(final); };
        return QList<Critica_Lista>{
            {codigo("0010"), cnpj, [cnpj](const Registro &r) { return Campo(r, cnpj).isEmpty(); }},
            {codigo("0020"), cnpj, [cnpj](const Registro &r) { return !Criticas::Valida_CNPJ(Campo(r, cnpj)); }},
            {codigo("0030"), cnpj, [cnpj](const Registro &r) { return Raiz_Declarante(Campo(r, cnpj)); }},
            {codigo("0040"), NCM, [](const Registro &r) { return Campo(r, NCM).isEmpty(); }},
            {codigo("0050"), NCM, [](const Registro &r) { return !NCM_Completo(Campo(r, NCM)); }},
            {codigo("0070"), valores.value(0),
             [valores](const Registro &r) {
                 return std::all_of(valores.cbegin(), valores.cend(),
                                    [&r](const QString &c) { return Zero(Campo(r, c)); });
             }},
            {codigo("0080"), cnpj,
             [l, cnpj](const Registro &r) {
                 return l->Existe_Duplicado({{cnpj, Campo(r, cnpj)}, {NCM, Campo(r, NCM)}});
             }},
        };
    };
    return d;
}

}
