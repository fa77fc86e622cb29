/*
 * Turns the writer's number fields into lookups by column name or line item, and checks amounts
 * against such a field. Critica_Digitado reads the typed text, tests its range and hands the
 * number to Critica_Campo, which turns the outcome of Confere into a message code. Typed and
 * already read amounts thus share one field test.
 */
#include "sheets/model/Leiaute_Campos.h"

#include "foundation/Mascara.h"
#include "sheets/model/Leiaute_Entrega.h"

#include <algorithm>

namespace Leiaute_Campos {

namespace {

const QString Codigo_Fora_Da_Faixa = QStringLiteral("001455");
const QString Codigo_Mais_Largo = QStringLiteral("001462");
const QString Codigo_Negativo = QStringLiteral("001463");
const QString Codigo_Nao_Numero = QStringLiteral("001464");

}

QHash<QString, Campo> Da_Lista(const QString &ficha)
{
    QHash<QString, Campo> campos;
    const Leiaute_Entrega::Numeros_Ficha numeros = Leiaute_Entrega::Campos_Numero(ficha);
    for (const Leiaute_Entrega::Campo_Numero &c : numeros.campos[0]) {
        const QString coluna = c.coluna.trimmed().toLower();
        // The key is in lower case, so a lookup must be too; a column met again keeps its first
        // field.
        if (!coluna.isEmpty() && !campos.contains(coluna))
            campos.insert(coluna, Campo{c.largura, c.formato});
    }
    return campos;
}

QHash<int, std::array<std::optional<Campo>, 3>> Da_Ficha_Linhas(const QString &ficha)
{
    QHash<int, std::array<std::optional<Campo>, 3>> linhas;
    const Leiaute_Entrega::Numeros_Ficha numeros = Leiaute_Entrega::Campos_Numero(ficha);
    for (int k = 0; k < 3; ++k) {
        for (const Leiaute_Entrega::Campo_Numero &c : numeros.campos[k]) {
            const int item = Leiaute_Entrega::Item_Da_Coluna(c.coluna);
            if (item <= 0)
                continue;
            // Indexing creates the line with three empty fields, and k counts from 0: Linha_07 in
            // value column 2 fills linhas[7][1].
            std::optional<Campo> &campo = linhas[item][k];
            if (!campo)
                campo = Campo{c.largura, c.formato};
        }
    }
    return linhas;
}

QString Maior_Valor(const Campo &campo, const QString &mascara)
{
    return Campo_Entrega::Maior_Valor(campo.largura, campo.formato, Mascara::decimais(mascara));
}

Campo_Entrega::Falha Confere(const Valor &numero, const Campo &campo)
{
    // Em_Unidades needs somewhere to put the converted amount; only its outcome is used here.
    qint64 unidades = 0;
    return Campo_Entrega::Em_Unidades(numero, campo.largura, campo.formato, unidades);
}

std::optional<Recusa> Critica_Digitado(const QString &valor, const Campo *campo, const QString &mascara)
{
    if (valor.trimmed().isEmpty())
        return std::nullopt;
    Valor lido;
    switch (Valor::tentaLer(valor, lido)) {
    case Mascara::Leitura::Nao_Numero: return Recusa{Codigo_Nao_Numero, std::nullopt};
    case Mascara::Leitura::Estouro: return Recusa{Codigo_Fora_Da_Faixa, std::nullopt};
    case Mascara::Leitura::Numero: break;
    }
    // Tested before the field, so an amount beyond both the range and the field's width gets
    // 001455, not 001462.
    if (!lido.naFaixaDeclaracao())
        return Recusa{Codigo_Fora_Da_Faixa, std::nullopt};
    return campo ? Critica_Campo(lido, *campo, mascara) : std::nullopt;
}

std::optional<Recusa> Critica_Campo(const Valor &numero, const Campo &campo, const QString &mascara)
{
    switch (Confere(numero, campo)) {
    case Campo_Entrega::Falha::Nenhuma: return std::nullopt;
    case Campo_Entrega::Falha::Negativo: return Recusa{Codigo_Negativo, std::nullopt};
    case Campo_Entrega::Falha::Nao_Numero: return Recusa{Codigo_Nao_Numero, std::nullopt};
    // Largo leaves the switch for the return below, the one refusal that carries a largest value.
    case Campo_Entrega::Falha::Largo: break;
    }
    return Recusa{Codigo_Mais_Largo, Maior_Valor(campo, mascara)};
}

}
