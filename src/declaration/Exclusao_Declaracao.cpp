/*
 * Deletes a stored declaration and keeps the current-declaration record in step with the table.
 */
#include "Exclusao_Declaracao.h"

#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Exclusao_Declaracao {

bool Exclui_Declaracao(int chave, RuntimeError::Error &erro)
{
    erro.clear();
    QSqlQuery q(Banco::db());
    // A key without a row is no error in SQL, so the function still returns true.
    if (!Banco::Executa(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {chave}, &q)) {
        erro = RuntimeError::fromSql(q.lastError());
        return false;
    }
    if (User_Types_Public::Declaracao_Corrente.In_Declaracao == chave)
        User_Types_Public::Limpa_Declaracao_Corrente();
    return true;
}

}
