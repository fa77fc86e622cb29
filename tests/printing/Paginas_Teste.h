#pragma once
#include "platform/PrintSurface.h"

#include <QString>
#include <QStringList>

// Printed pages read as text, for the tests of the printers.
namespace Paginas_Teste {

inline QString Texto(const PrintSurface::Page &pagina)
{
    return pagina.lines().join(u'\n');
}

inline QStringList Paginas(const PrintSurface::Document &documento)
{
    QStringList paginas;
    for (const PrintSurface::Page &p : documento.pagesToSend())
        paginas << Texto(p);
    return paginas;
}

// The pages of the document that hold the text.
inline QStringList Paginas_Com(const PrintSurface::Document &documento, const QString &texto)
{
    QStringList com;
    for (const QString &p : Paginas(documento))
        if (p.contains(texto))
            com << p;
    return com;
}

// The texts, in that order, in the page.
inline bool Em_Ordem(const QString &pagina, const QStringList &textos)
{
    qsizetype de = 0;
    for (const QString &t : textos) {
        de = pagina.indexOf(t, de);
        if (de < 0)
            return false;
        de += t.size();
    }
    return true;
}

}
