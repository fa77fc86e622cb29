/*
 * Trims, searches, joins, counts and pads texts, where a blank is the space character alone. The
 * routines share no state and work on their arguments; Remove_Caracter is the one that changes its
 * argument. The search and the fixed-width layout measure their texts through Apara, and a refused
 * search also shows a message.
 */
#include "Cadeia.h"

#include "platform/MessageService.h"

namespace Cadeia {

QString Apara(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto[inicio] == u' ')
        ++inicio;
    // Stopping at inicio keeps the scans from crossing: for three blanks inicio is already 3, and
    // the slice is empty.
    while (fim > inicio && texto[fim - 1] == u' ')
        --fim;
    // Nothing to take off: the text itself, shared, without a copy. (A null
    // text still gives an empty one, as the slice of it does.)
    if (inicio == 0 && fim == texto.size() && !texto.isNull())
        return texto;
    return texto.sliced(inicio, fim - inicio);
}

QStringView Apara_Vista(QStringView texto)
{
    // Only the view narrows. The characters still belong to the caller's text, which must outlive
    // the result.
    while (!texto.isEmpty() && texto.front() == u' ')
        texto = texto.sliced(1);
    while (!texto.isEmpty() && texto.back() == u' ')
        texto.chop(1);
    return texto;
}

QString Apara_Esquerda(const QString &texto)
{
    qsizetype inicio = 0;
    while (inicio < texto.size() && texto[inicio] == u' ')
        ++inicio;
    return texto.sliced(inicio);
}

QString Apara_Direita(const QString &texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto[fim - 1] == u' ')
        --fim;
    return texto.first(fim);
}

int Procura_Texto(const QString &texto, const QString &procurado, int direcao)
{
    if (direcao < 1 || direcao > 2 || texto.isEmpty() || procurado.isEmpty()
        || Apara(procurado).size() > Apara(texto).size()) {
        MessageService::show(QStringLiteral("Parâmetro Inválido"), MessageService::vbCritical);
        return 0;
    }
    // A match may start anywhere before the trailing blanks: they are padding
    // of the field, while leading blanks are part of what the caller counts.
    qsizetype ultimoInicio = texto.size();
    while (ultimoInicio > 0 && texto[ultimoInicio - 1] == u' ')
        --ultimoInicio;
    // An exclusive bound that also keeps each slice inside the text: "ABC  " with "BC" gives
    // min(3, 4) = 3, so starts 0 to 2 are tried. It can fall below zero, as for "AB" with "AB  "
    // (2 - 4 + 1 = -1); then neither loop runs and the answer is 0.
    ultimoInicio = qMin(ultimoInicio, texto.size() - procurado.size() + 1);

    if (direcao == 1) {
        for (qsizetype i = 0; i < ultimoInicio; ++i)
            if (QStringView(texto).sliced(i, procurado.size()) == procurado)
                return int(i + 1);
    } else {
        for (qsizetype i = ultimoInicio - 1; i >= 0; --i)
            if (QStringView(texto).sliced(i, procurado.size()) == procurado)
                return int(i + 1);
    }
    return 0;
}

QString Remove_Caracter(QString &texto, const QString &caracter)
{
    if (caracter.size() == 1)
        texto.remove(caracter[0]);
    return texto;
}

QString Enumera(const QStringList &itens)
{
    // An empty list has no last item, and a single one would get " e " in front of it.
    if (itens.size() < 2)
        return itens.join(QString());
    return itens.first(itens.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + itens.last();
}

int Conta_Pontos(const QString &texto, qsizetype n)
{
    // left takes a negative length as the whole text, so without this test a negative n would
    // count every dot.
    if (n <= 0)
        return 0;
    return int(QStringView(texto).left(n).count(u'.'));
}

QString Formata_Campo_Fixo(const QString &valor, int largura, int tipo)
{
    const QString aparado = Apara(valor);
    if (valor.isEmpty() || largura <= 0 || aparado.size() > largura || tipo < 0 || tipo > 1)
        return QString();
    if (tipo == 1)
        return aparado.leftJustified(largura, u' ');
    // The sign is set apart so that the zeros go after it: "-12" in width 6 gives "-00012", not
    // "000-12".
    if (aparado.startsWith(u'-'))
        return QChar(u'-') + aparado.mid(1).rightJustified(largura - 1, u'0');
    return aparado.rightJustified(largura, u'0');
}

}
