#include "sheets/model/Leiaute_Campos.h"

#include "foundation/Banco.h"

#include <QSqlQuery>

#include <algorithm>

namespace Leiaute_Campos {

namespace {

// The layout rows of a sheet that go into the file, with their width and the
// format of each value column.
QSqlQuery Linhas_Leiaute(const QString &ficha)
{
    return Banco::Consulta(QStringLiteral("SELECT Nu_item, In_Tipo_Apresentacao, No_Descricao, Nu_Tamanho, "
                                          "Co_FormatoCol1, Co_FormatoCol2, Co_FormatoCol3 FROM DIC_LINHAS "
                                          "WHERE Nu_Ficha = ? AND In_Tipo_Apresentacao IN (0, 1, 3) "
                                          "AND Nu_Ordem_Layout <> 0 ORDER BY Nu_Linha_Corrida, Nu_Ordem_Layout"),
                           {ficha});
}

std::optional<Campo> Do_Formato(const QSqlQuery &q, int coluna)
{
    const auto formato = Campo_Entrega::Formato_Do_Codigo(q.value(4 + coluna).toInt());
    if (!formato)
        return std::nullopt;
    return Campo{q.value(3).toInt(), *formato};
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
    QSqlQuery q = Linhas_Leiaute(ficha);
    while (q.next()) {
        const QString coluna = q.value(2).toString().trimmed().toLower();
        if (q.value(1).toInt() != 3 || coluna.isEmpty() || campos.contains(coluna))
            continue;
        if (const std::optional<Campo> campo = Do_Formato(q, 0))
            campos.insert(coluna, *campo);
    }
    return campos;
}

QHash<int, std::array<std::optional<Campo>, 3>> Da_Ficha_Linhas(const QString &ficha)
{
    QHash<int, std::array<std::optional<Campo>, 3>> linhas;
    QSqlQuery q = Linhas_Leiaute(ficha);
    while (q.next()) {
        const int item = q.value(0).toInt();
        if (item <= 0)
            continue;
        std::array<std::optional<Campo>, 3> &campos = linhas[item];
        for (int k = 0; k < 3; ++k)
            if (!campos[k])
                campos[k] = Do_Formato(q, k);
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
