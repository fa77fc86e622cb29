#pragma once
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QItemSelectionModel>
#include <QLayout>
#include <QList>
#include <QRadioButton>
#include <QRect>
#include <QTest>

#include <algorithm>
#include <climits>

// A dialog walked by keys as the user walks it: the window active, each key
// pressed where the focus stands, the stops of Tab against the order the
// screen reads, the rows a grid has chosen read back.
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

// The keys of a pending-issue list on a row read in it: Enter closes the list
// as Fechar does and prints nothing, though Imprimir comes first after the list
// in Tab's order; Alt+I prints and leaves it open. Columns "tecla",
// "modificadores" and "imprime".
inline void Teclas_Linha_Pendencias()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificadores");
    QTest::addColumn<bool>("imprime");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
    QTest::newRow("Alt+I") << int(Qt::Key_I) << int(Qt::AltModifier) << true;
}

// The controls where Tab stops in a window, in the order the screen reads
// them, worked out from where they stand: a layout's items in rows top to
// bottom, where a line across them parts them, each row left to right; where
// none does, in columns left to right, each column top to bottom. An item
// that holds other controls (a sub-layout, a frame) is read the same way
// within it, and a widget without a layout by the places of its children.
namespace Ordem_Da_Tela_Detalhe {

struct Bloco
{
    QRect lugar;                  // in the window
    QList<QWidget *> controles;   // in their order
};

// Tab stops at it: shown, open and taking the focus from Tab itself.
inline bool Para_Tab(const QWidget *w, const QWidget *janela)
{
    return w->isVisibleTo(janela) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// The blocks in bands parted by lines that cross none of them: rows when
// `linhas`, else columns.
inline QList<QList<Bloco>> Faixas(QList<Bloco> blocos, bool linhas)
{
    const auto inicio = [linhas](const Bloco &b) { return linhas ? b.lugar.top() : b.lugar.left(); };
    const auto fim = [linhas](const Bloco &b) {
        return linhas ? b.lugar.top() + b.lugar.height() : b.lugar.left() + b.lugar.width();
    };
    std::stable_sort(blocos.begin(), blocos.end(),
                     [&](const Bloco &a, const Bloco &b) { return inicio(a) < inicio(b); });
    QList<QList<Bloco>> faixas;
    int limite = INT_MIN;
    for (const Bloco &b : blocos) {
        if (faixas.isEmpty() || inicio(b) >= limite)
            faixas.append(QList<Bloco>());
        faixas.last() << b;
        limite = std::max(limite, fim(b));
    }
    return faixas;
}

inline QList<QWidget *> Le(QList<Bloco> blocos)
{
    QList<QWidget *> controles;
    for (const bool linhas : {true, false})
        if (const QList<QList<Bloco>> faixas = Faixas(blocos, linhas); faixas.size() > 1) {
            for (const QList<Bloco> &faixa : faixas)
                controles << Le(faixa);
            return controles;
        }
    // One block, or blocks that overlap both ways: by their top-left corners.
    std::stable_sort(blocos.begin(), blocos.end(), [](const Bloco &a, const Bloco &b) {
        return std::pair(a.lugar.top(), a.lugar.left()) < std::pair(b.lugar.top(), b.lugar.left());
    });
    for (const Bloco &b : blocos)
        controles << b.controles;
    return controles;
}

inline QList<QWidget *> Do_Widget(QWidget *w, QWidget *janela);

inline QList<QWidget *> Do_Leiaute(QLayout *leiaute, QWidget *janela)
{
    QList<Bloco> blocos;
    for (int i = 0; i < leiaute->count(); ++i) {
        QLayoutItem *item = leiaute->itemAt(i);
        Bloco b;
        if (QWidget *w = item->widget()) {
            if (!w->isVisibleTo(janela))
                continue;
            b = {QRect(w->mapTo(janela, QPoint(0, 0)), w->size()), Do_Widget(w, janela)};
        } else if (QLayout *l = item->layout()) {
            b = {QRect(leiaute->parentWidget()->mapTo(janela, l->geometry().topLeft()), l->geometry().size()),
                 Do_Leiaute(l, janela)};
        }
        if (!b.controles.isEmpty())
            blocos << b;
    }
    return Le(blocos);
}

inline QList<QWidget *> Do_Widget(QWidget *w, QWidget *janela)
{
    if (Para_Tab(w, janela))
        return {w};
    if (w->layout())
        return Do_Leiaute(w->layout(), janela);
    QList<Bloco> blocos;
    for (QWidget *filho : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!filho->isWindow() && filho->isVisibleTo(janela))
            if (Bloco b{QRect(filho->mapTo(janela, QPoint(0, 0)), filho->size()), Do_Widget(filho, janela)};
                !b.controles.isEmpty())
                blocos << b;
    return Le(blocos);
}

}

// Of the option buttons of one group, Tab stops at one only: once one of them
// has had the focus, the others no longer take it from Tab.
inline QList<QWidget *> Ordem_Da_Tela(QWidget *janela)
{
    QList<QWidget *> paradas;
    QList<const QObject *> grupos;
    for (QWidget *w : Ordem_Da_Tela_Detalhe::Do_Widget(janela, janela)) {
        const auto *opcao = qobject_cast<const QRadioButton *>(w);
        if (opcao && (opcao->group() || opcao->autoExclusive())) {
            const QObject *grupo = opcao->group() ? static_cast<const QObject *>(opcao->group()) : opcao->parent();
            if (grupos.contains(grupo))
                continue;
            grupos << grupo;
        }
        paradas << w;
    }
    return paradas;
}

// Where the focus stands after each of `passos` presses of Tab (or of
// Shift+Tab, `recuo`), from where it stands now.
inline QList<QWidget *> Percorre_Tab(qsizetype passos, bool recuo)
{
    QList<QWidget *> paradas;
    for (qsizetype i = 0; i < passos; ++i) {
        if (recuo)
            Shift_Tab();
        else
            Tecla(Qt::Key_Tab);
        paradas << QApplication::focusWidget();
    }
    return paradas;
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
