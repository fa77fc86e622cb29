#pragma once
#include "platform/HelpViewer.h"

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
