#pragma once
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QList>
#include <QTest>

#include <algorithm>

// A dialog walked by keys as the user walks it: the window active, each key
// pressed where the focus stands, the rows a grid has chosen read back.
namespace Teclado_Dialogo {

// Shows the window and makes it the active one, so that keys reach its focus.
inline bool Ativa(QWidget *janela)
{
    janela->show();
    QApplication::setActiveWindow(janela);
    return QTest::qWaitForWindowActive(janela, Espera_Maxima_ms);
}

// A key pressed where the focus stands.
inline void Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), tecla, modificadores);
}

// Shift+Tab, which the keyboard sends as Backtab with Shift held.
inline void Shift_Tab()
{
    Tecla(Qt::Key_Backtab, Qt::ShiftModifier);
}

// The rows chosen in a grid, in order.
inline QList<int> Linhas_Escolhidas(const QAbstractItemView *grade)
{
    QList<int> linhas;
    for (const QModelIndex &i : grade->selectionModel()->selectedRows())
        linhas << i.row();
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

}
