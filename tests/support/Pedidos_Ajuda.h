#pragma once
#include "platform/HelpViewer.h"

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QWidget>

// The help topics asked for while it lives, instead of the help window: each
// with the window it was asked over and the help file named.
struct PedidosAjuda
{
    QList<int> topicos;
    QList<QWidget *> donos;
    QStringList arquivos;
    HelpViewer::Abridor anterior;

    PedidosAjuda()
    {
        anterior = HelpViewer::setAbridor([this](QWidget *dono, const QString &arquivo, int topico) {
            donos << dono;
            arquivos << arquivo;
            topicos << topico;
        });
    }
    ~PedidosAjuda() { HelpViewer::setAbridor(std::move(anterior)); }
    PedidosAjuda(const PedidosAjuda &) = delete;
    PedidosAjuda &operator=(const PedidosAjuda &) = delete;
};

// The help window shown, if any.
inline QWidget *Janela_Ajuda()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == u"KOVA 2011 - Ajuda")
            return w;
    return nullptr;
}
