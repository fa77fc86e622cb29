// What the benchmarks of the list forms share: a form shown at one size with
// its grid's first page painted, typing into a field of the record-list form,
// and a program in which any message box is a fault.
#pragma once

#include "TestSupport.h"
#include "platform/MessageService.h"
#include "sheets/lists/widgets/frmListaRegistros.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

namespace Formulario_Bm {

// The form is shown and its grid painted, as a user first sees it.
inline void Mostra(QWidget &formulario, QAbstractItemView &grade)
{
    formulario.resize(1100, 760);
    formulario.show();
    if (!QTest::qWaitForWindowExposed(&formulario))
        qFatal("the list did not come up");
    grade.viewport()->repaint();
}

// The record-list form of a list, made anew in place of the one before.
inline void Abre_Lista(std::unique_ptr<frmListaRegistros> &formulario, const Descricao_Lista &descricao)
{
    formulario.reset();
    formulario = std::make_unique<frmListaRegistros>(descricao);
    Mostra(*formulario, *formulario->grade);
}

// The text replaces what the field held, typed from its first position.
inline void Digita(const frmListaRegistros &formulario, const QString &coluna, const QString &texto)
{
    auto *campo = qobject_cast<QLineEdit *>(formulario.Campo(coluna));
    campo->clear();
    campo->setCursorPosition(0);
    QTest::keyClicks(campo, texto);
}

// From here on a message box stops the benchmark: none is expected.
inline void Recusa_Mensagens()
{
    MessageService::setResponder([](const MessageService::Pedido &p) -> int {
        qFatal("unexpected message: %s", qPrintable(p.texto));
    });
}

// A set-up that answered a message box went wrong.
inline void Sem_Mensagens(const ScriptedResponder &respostas)
{
    if (!respostas.pedidos.isEmpty())
        qFatal("unexpected message: %s", qPrintable(respostas.pedidos.first().texto));
}

}
