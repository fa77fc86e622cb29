#include "sheets/model/Leiaute_Campos.h"

#include "platform/RuntimeError.h"
#include "sheets/model/Leiaute_Entrega.h"

#include <algorithm>

namespace Leiaute_Campos {

namespace {

// The one reading of the layout, the writer's; a failing database leaves the
// screens without the check (the verification and the writing still refuse).
Leiaute_Entrega::Numeros_Ficha Numeros(const QString &ficha)
{
    try {
        return Leiaute_Entrega::Campos_Numero(ficha);
    } catch (const RuntimeError::Raised &) {
        return {};
    }
}


int Decimais_Padrao(const QString &mascara)
{
    const qsizetype ponto = mascara.indexOf(u'.');
    if (ponto < 0)
        return 0;
    int n = 0;
    for (qsizetype i = ponto + 1; i < mascara.size() && (mascara[i] == u'0' || mascara[i] == u'#'); ++i)
        ++n;
    return n;
}

}

QHash<QString, Campo> Da_Lista(const QString &ficha)
{
    QHash<QString, Campo> campos;
    const Leiaute_Entrega::Numeros_Ficha numeros = Numeros(ficha);
    for (const Leiaute_Entrega::Campo_Numero &c : numeros.campos[0]) {
        const QString coluna = c.coluna.trimmed().toLower();
        if (!coluna.isEmpty() && !campos.contains(coluna))
            campos.insert(coluna, Campo{c.largura, c.formato});
    }
    return campos;
}

QHash<int, std::array<std::optional<Campo>, 3>> Da_Ficha_Linhas(const QString &ficha)
{
    QHash<int, std::array<std::optional<Campo>, 3>> linhas;
    const Leiaute_Entrega::Numeros_Ficha numeros = Numeros(ficha);
    for (int k = 0; k < 3; ++k) {
        for (const Leiaute_Entrega::Campo_Numero &c : numeros.campos[k]) {
            const int item = Leiaute_Entrega::Item_Da_Coluna(c.coluna);
            if (item <= 0)
                continue;
            std::optional<Campo> &campo = linhas[item][k];
            if (!campo)
                campo = Campo{c.largura, c.formato};
        }
    }
    return linhas;
}

QString Maior_Valor(const Campo &campo, const QString &mascara)
{
    static constexpr qint64 Por_Unidade[] = {10000, 1000, 100, 10, 1};
    const int decimais = std::clamp(campo.formato.decimais, 0, 4);
    // Past 14 positions no amount of a declaration reaches the field's edge.
    const int largura = std::clamp(campo.largura, 1, 14);
    qint64 unidades = 1;
    for (int i = 0; i < largura; ++i)
        unidades *= 10;
    --unidades;
    Valor maior = Valor::deBruto(unidades * Por_Unidade[decimais]);
    // Cut, never rounded up, to the decimals the pattern shows.
    const int mostradas = Decimais_Padrao(mascara);
    if (mostradas < decimais)
        maior = Valor::deBruto(maior.bruto() / Por_Unidade[mostradas] * Por_Unidade[mostradas]);
    return maior.formata(mascara);
}

Campo_Entrega::Falha Confere(const Valor &numero, const Campo &campo)
{
    qint64 unidades = 0;
    return Campo_Entrega::Em_Unidades(numero, campo.largura, campo.formato, unidades);
}

}
