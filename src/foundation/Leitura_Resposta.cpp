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
    // An answer is one character; a longer run of digits stands for no option.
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

bool Sem_Escolha(QStringView resposta, int primeiro)
{
    return Indice(resposta) < primeiro;
}

}
