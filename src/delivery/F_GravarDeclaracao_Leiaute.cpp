/*
 * Keeps a record as one text per layout field, at the same index as in the layout, so that names,
 * columns and values are matched through that index. Widths are applied only when Texto joins the
 * values; Define and Campo work on the full text.
 */
#include "F_GravarDeclaracao_Leiaute.h"

#include <QLatin1StringView>

#include <stdexcept>

namespace F_GravarDeclaracao {

// The span does not copy the layout, which must outlive the record.
Registro_Fixo::Registro_Fixo(std::span<const Campo_Fixo> leiaute)
    : leiaute(leiaute), valores(qsizetype(leiaute.size()))
{
}

Registro_Fixo Registro_Fixo::Le(std::span<const Campo_Fixo> leiaute, QStringView linha)
{
    Registro_Fixo registro(leiaute);
    for (size_t i = 0; i < leiaute.size(); ++i) {
        const Campo_Fixo &campo = leiaute[i];
        // Columns count from 1 and the line from 0.
        if (campo.coluna - 1 < linha.size())
            registro.valores[qsizetype(i)] = linha.mid(campo.coluna - 1, campo.largura).toString();
    }
    return registro;
}

qsizetype Registro_Fixo::Indice(const char *campo) const
{
    for (size_t i = 0; i < leiaute.size(); ++i)
        if (QLatin1StringView(leiaute[i].nome) == QLatin1StringView(campo))
            return qsizetype(i);
    throw std::invalid_argument(std::string("campo fora do leiaute: ") + campo);
}

void Registro_Fixo::Define(const char *campo, const QString &valor)
{
    valores[Indice(campo)] = valor;
}

QString Registro_Fixo::Campo(const char *campo) const
{
    return valores[Indice(campo)];
}

QString Registro_Fixo::Texto() const
{
    QString texto;
    for (size_t i = 0; i < leiaute.size(); ++i)
        texto += valores[qsizetype(i)].left(leiaute[i].largura).leftJustified(leiaute[i].largura, u' ');
    return texto;
}

}
