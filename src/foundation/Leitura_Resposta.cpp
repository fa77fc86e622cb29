/*
 * Reads an answer in steps, stored value to trimmed text to number to option, with -1 carried
 * through as no choice; Perguntada stands apart and needs only names and the form of taxation.
 */
#include "foundation/Leitura_Resposta.h"

#include "foundation/Cadeia.h"

namespace Leitura_Resposta {

QString Le(const QVariant &valor)
{
    if (valor.isNull())
        return QStringLiteral("");
    return Cadeia::Apara(valor.toString());
}

int Indice(QStringView resposta)
{
    const QStringView texto = Cadeia::Apara_Vista(resposta);
    // Nine digits at most: a longer run would not fit in an int.
    if (texto.isEmpty() || texto.size() > 9)
        return -1;
    int indice = 0;
    for (const QChar c : texto) {
        // Only ASCII digits pass, so a sign, an inner blank or another script's digit gives -1.
        if (c < u'0' || c > u'9')
            return -1;
        indice = indice * 10 + (c.unicode() - u'0');
    }
    return indice;
}

int Escolha(QStringView resposta, int primeiro)
{
    // Tested before Indice, which would give -1 for the empty answer.
    if (primeiro == Opcoes_Desde_Zero && Cadeia::Apara_Vista(resposta).isEmpty())
        return 0;
    const int indice = Indice(resposta);
    // With primeiro 1, "0" gives 0 < 1, hence -1.
    return indice < primeiro ? -1 : indice;
}

bool Sem_Escolha(QStringView resposta, int primeiro)
{
    return Escolha(resposta, primeiro) < 0;
}

bool Perguntada(QStringView ficha, QStringView campo, QStringView formaTributacao)
{
    const QStringView forma = formaTributacao.trimmed();
    // Field names match in any case; sheet codes must match exactly.
    const auto e = [campo](QStringView nome) { return campo.compare(nome, Qt::CaseInsensitive) == 0; };
    if (ficha == u"67B")
        return forma != u"3" || !(e(u"Linha_13") || e(u"Linha_14") || e(u"Linha_15"));
    if (ficha == u"70")
        return forma == u"6" || forma == u"7" || !e(u"In_Entidade_Imune_Isenta");
    return true;
}

}
