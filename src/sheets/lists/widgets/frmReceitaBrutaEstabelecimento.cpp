/*
 * Adds a company-wide revenue total to a record list, keeping its display and its stored copy as
 * separate steps that each report a runtime error instead of letting it out. Clicks on Ok and
 * Excluir refresh only the display; losing activation or closing stores the total. Gaining
 * activation recalculates the display and warns with 540080 when the total is out of range.
 */
#include "frmReceitaBrutaEstabelecimento.h"

#include "foundation/Formularios.h"
#include "foundation/Mascara.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/RuntimeError.h"
#include "sheets/lists/RECB_Rotinas.h"
#include "sheets/model/Config_Fichas.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

frmReceitaBrutaEstabelecimento::frmReceitaBrutaEstabelecimento(QWidget *parent)
    : frmListaRegistros(RECB_Rotinas::Descricao(), parent)
{
    TDBNumber2 = new QLineEdit(this);
    TDBNumber2->setObjectName(QStringLiteral("TDBNumber2"));
    TDBNumber2->setReadOnly(true);
    TDBNumber2->setAlignment(Qt::AlignRight);
    // Computed, never typed: it looks as the other computed values do, so
    // that nobody clicks into it to type or to select.
    Formularios::Trava_Campo(TDBNumber2, true);
    QWidget *caixa = Formularios::Legendado(QStringLiteral("Receita Bruta Total da Empresa"), TDBNumber2, this);
    if (auto *pilha = qobject_cast<QVBoxLayout *>(layout()))
        pilha->insertWidget(1, caixa);
    Mostra_Receita_Total();
    Grava_Receita_Total();
    // After the list's own handlers: the total follows every change of the list.
    connect(cmdOk, &QPushButton::clicked, this, &frmReceitaBrutaEstabelecimento::Mostra_Receita_Total);
    // The bool result is dropped on a click, so an out-of-range total brings no warning until the
    // form is next activated.
    connect(cmdExcluir, &QPushButton::clicked, this, &frmReceitaBrutaEstabelecimento::Mostra_Receita_Total);
}

bool frmReceitaBrutaEstabelecimento::Mostra_Receita_Total()
{
    bool foraDaFaixa = false;
    try {
        const ::Valor total = RECB_Rotinas::Calcula_Receita_Bruta_Total(foraDaFaixa);
        TDBNumber2->setText(total.formata(Mascara::Padrao_Valor));
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
        // The error is already reported; false here would make changeEvent show 540080 as well.
        // The field keeps its earlier text.
        return true;
    }
    return !foraDaFaixa;
}

void frmReceitaBrutaEstabelecimento::Grava_Receita_Total()
{
    try {
        Config_Fichas::Atualiza_Receita_Bruta();
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
    }
}

void frmReceitaBrutaEstabelecimento::changeEvent(QEvent *evento)
{
    frmListaRegistros::changeEvent(evento);
    if (evento->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        // The message box of 540080 takes the focus and gives it back: that
        // return is no new activation.
        if (m_avisando)
            m_voltaDoAviso = true;
        Grava_Receita_Total();
        return;
    }
    // Used up once: the box opens, the form deactivates and sets the flag, the box closes and this
    // activation ends here. Without it, closing the box would bring it up again.
    if (m_voltaDoAviso) {
        m_voltaDoAviso = false;
        return;
    }
    if (Mostra_Receita_Total())
        return;
    // Reset when the message call returns, so a later switch to another window is not taken for
    // the box opening.
    const QScopedValueRollback avisando(m_avisando, true);
    Lista().Mensagem(QStringLiteral("540080"));
}

void frmReceitaBrutaEstabelecimento::closeEvent(QCloseEvent *evento)
{
    // The total is stored whether or not the base accepts the closing.
    frmListaRegistros::closeEvent(evento);
    Grava_Receita_Total();
}
