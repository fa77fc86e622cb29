#pragma once
// The forms of the sheets with answers beside their amounts (67A, 67B, 70 and
// 29A) on screen, the choice a group shows, and an answer as stored.
#include "Grade_Teste.h"
#include "sheets/forms/frmInformacoes.h"

#include <QRadioButton>

#include <memory>

namespace Informacoes_Teste {

// The form of a sheet, opened as the sheet tree opens it, on screen, active
// (its answers shown as activating it shows them, the focus where it goes)
// with its cursor placed; nullptr (the failure recorded) when it never got
// there.
inline std::unique_ptr<frmInformacoes> Abre_Informacoes(const QString &formulario, const QString &ficha)
{
    VarPublica::Ficha_Corrente = ficha;
    auto f = std::make_unique<frmInformacoes>(frmInformacoes::Descricao(formulario));
    if (!Grade_Teste::Mostra_Ativa(f.get()))
        return nullptr;
    return f;
}

// The caption of the button a group shows chosen; empty for no choice.
inline QString Escolhido(Grupo_Opcoes *g)
{
    const int i = g->selecionado();
    return i < 0 ? QString() : g->botao(i)->text();
}

// An answer kept in the first row of a sheet's table of the open declaration.
inline QString Resposta_Gravada(const QString &tabela, const QString &campo)
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?").arg(campo, tabela));
    q.addBindValue(User_Types_Public::Declaracao_Corrente.In_Declaracao);
    if (!q.exec() || !q.next())
        return QStringLiteral("<no row>");
    return q.value(0).toString();
}

}
