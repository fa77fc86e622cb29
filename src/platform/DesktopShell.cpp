/*
 * Each open goes to a replaceable opener kept in one function-local static, or to the desktop
 * while that is empty.
 */
#include "DesktopShell.h"

#include <QDesktopServices>
#include <QUrl>

namespace DesktopShell {

namespace {
Abridor &atual()
{
    static Abridor a;
    return a;
}
}

Abridor setAbridor(Abridor abridor)
{
    Abridor anterior = std::move(atual());
    atual() = std::move(abridor);
    return anterior;
}

bool abre(const QString &endereco, const QString &pastaTrabalho)
{
    if (atual())
        return atual()(endereco);
    // Text without a scheme becomes a local file path even when no such file exists, never a web
    // host.
    return QDesktopServices::openUrl(QUrl::fromUserInput(endereco, pastaTrabalho, QUrl::AssumeLocalFile));
}

}
