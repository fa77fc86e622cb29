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
        if (c < u'0' || c > u'9')
            return -1;
        indice = indice * 10 + (c.unicode() - u'0');
    }
    return indice;
}

int Escolha(QStringView resposta, int primeiro)
{
    if (primeiro == Opcoes_Desde_Zero && Cadeia::Apara_Vista(resposta).isEmpty())
        return 0;
    const int indice = Indice(resposta);
    return indice < primeiro ? -1 : indice;
}

bool Sem_Escolha(QStringView resposta, int primeiro)
{
    return Escolha(resposta, primeiro) < 0;
}

}
