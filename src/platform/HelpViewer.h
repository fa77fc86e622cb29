#pragma once
#include <QString>
#include <functional>

class QWidget;

// The help viewer: shows one page of the program's help file (see HelpFile) by
// its topic id in a help window of the program. Tests install an opener of
// their own and see which topic was asked for.
namespace HelpViewer {

using Abridor = std::function<void(QWidget *dono, const QString &arquivo, int topico)>;

// Installs the opener and returns the one it replaces; an empty opener puts
// back the help window.
Abridor setAbridor(Abridor abridor);

// Shows the topic of the help file, in a window that stays over the owner's.
// The keys typed as it opens are its own; those typed as it closes go on in
// the owner's window (HeldKeys).
void mostra(QWidget *dono, const QString &arquivo, int topico);

// A window's help topic, kept on the widget: what F1 opens in it.
void defineContexto(QWidget *janela, int topico);
int contexto(const QWidget *janela);
// The topic of the first widget from w up through its parents that has one; 0 when none has.
int contextoAcima(const QWidget *w);

}
