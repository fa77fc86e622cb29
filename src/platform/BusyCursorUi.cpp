/*
 * Hooks BusyCursor up to Qt's application-wide wait cursor through a callback.
 */
#include "BusyCursorUi.h"

#include "BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace BusyCursorUi {

void instala()
{
    BusyCursor::mostra = [](bool ocupado) {
        // Qt stacks override cursors, so each set needs one restore.
        if (ocupado)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    };
}

}
