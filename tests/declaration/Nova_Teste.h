#pragma once
// The new-declaration dialog filled in as a user fills it: fields typed and
// left, boxes clicked, rows of its lists chosen.
#include "declaration/frmNova.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace Nova_Teste {

inline const QString CNPJ_Valido = QStringLiteral("11222333000181");

// Typing into a field as a user does: it is entered first, and the typing
// goes over what it holds from its first place.
inline void Digita(CampoMascara *campo, const QString &texto)
{
    campo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(campo, Qt::Key_Home);
    QTest::keyClicks(campo, texto);
}

inline void Sai(QWidget *campo)
{
    QTest::keyClick(campo, Qt::Key_Tab);
}

// A click on a check box or option button lands on its indicator.
inline void Clica(QAbstractButton *botao)
{
    const QPoint ponto = qobject_cast<QPushButton *>(botao) ? botao->rect().center() : QPoint(6, botao->height() / 2);
    QTest::mouseClick(botao, Qt::LeftButton, Qt::NoModifier, ponto);
}

inline void Escolhe(ListaCodigos *lista, const QString &codigo)
{
    lista->setFocus(Qt::OtherFocusReason);
    const int linha = lista->linhaDoCodigo(codigo);
    QVERIFY2(linha >= 0, qPrintable(lista->objectName() + QStringLiteral(" sem o código ") + codigo));
    lista->setCurrentIndex(linha);
}

// A valid CNPJ and a period start accepted: the lower panel open.
inline void Abre_Periodo(frmNova &f, const QString &inicio = QStringLiteral("0101"))
{
    Digita(f.mskCNPJ, CNPJ_Valido);
    Sai(f.mskCNPJ);
    Digita(f.TDBMPerInicial, inicio);
    Sai(f.TDBMPerInicial);
    if (f.focusWidget() == f.TDBMPerInicial)
        Sai(f.TDBMPerInicial);   // past the notice of a start other than 1 January
}

// Special situation, its event and the date of the event.
inline void Situacao_Especial(frmNova &f, const QString &evento, const QString &data)
{
    Clica(f.optSituacaoDeclaracao[1]);
    Escolhe(f.cboSitEsp, evento);
    Digita(f.TDBMDataEvento, data);
    Sai(f.TDBMDataEvento);
}

}
