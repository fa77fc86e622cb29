#pragma once
// A declaration taken to another computer as a user takes it: backed up, and
// restored into a fresh copy of the program, from the main window's menu.
#include "../sheets/forms/Grade_Teste.h"
#include "backup/F_GravarCopia.h"
#include "backup/F_RestaurarCopia.h"

#include <QTemporaryDir>

#include <memory>

namespace Copia_Programa_Novo {

// The main window's state while a command of its menu runs (the import, the
// verification, a backup, a restore): no sheet being edited, and every
// message shown, as they are once any dialog or sheet asked for one.
inline void No_Menu()
{
    VarPublica::Modo_Edicao = QStringLiteral("Menu");
    VarPublica::Mensagens_Ativas = -1;
}

// The declaration backed up, and restored into a fresh copy of the program
// that takes the place of `programa`, left as the menu leaves it: its key
// there, or 0 with what went wrong in `falha`.
inline int Copia_E_Restaura(std::unique_ptr<ProgramaTemporario> &programa, int declaracao, QString &falha)
{
    QTemporaryDir copias;
    No_Menu();
    {
        ScriptedResponder copia;
        double livre = 1e9;
        F_GravarCopia::Grava_Copia_Declaracao(copias.path(), declaracao, livre, 0, 1);
        if (copia.textos() != QStringList{"Declaração copiada com sucesso."}) {
            falha = QStringLiteral("the backup said: ") + copia.textos().join(u'\n');
            return 0;
        }
    }
    programa.reset();
    programa = std::make_unique<ProgramaTemporario>();
    if (!programa->abre() || !Grade_Teste::Prepara()) {
        falha = QStringLiteral("the fresh program folder did not open");
        return 0;
    }
    No_Menu();
    {
        ScriptedResponder recuperacao;
        const QList<F_RestaurarCopia::Copia> lidas = F_RestaurarCopia::Monta_Lista_Copias(copias.path());
        if (lidas.size() != 1) {
            falha = QStringLiteral("%1 backup copies listed").arg(lidas.size());
            return 0;
        }
        F_RestaurarCopia::Recupera_Copias(copias.path(), lidas, {0});
        if (recuperacao.textos() != QStringList{"Declaração recuperada com sucesso."}) {
            falha = QStringLiteral("the restore said: ") + recuperacao.textos().join(u'\n');
            return 0;
        }
    }
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO"), {}, &q) || !q.next()) {
        falha = QStringLiteral("no declaration was restored");
        return 0;
    }
    const int restaurada = q.value(0).toInt();
    if (q.next()) {
        falha = QStringLiteral("more than one declaration in the fresh program folder");
        return 0;
    }
    return restaurada;
}

}
