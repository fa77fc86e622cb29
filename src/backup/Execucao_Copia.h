#pragma once
#include "foundation/Geral.h"
#include "foundation/Janela_Progresso.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// What the backup writer and the restore share while they run: the routine
// named for the error reports, failures raised, their own texts shown, and
// the progress window told how far the run went.
namespace Execucao_Copia {

inline void Rotina(const char *nome)
{
    VarPublica::Rotina_Corrente = u'(' + QLatin1String(nome) + u')';
}

[[noreturn]] inline void Levanta(long numero, const QString &descricao)
{
    throw RuntimeError::Raised(RuntimeError::Error{numero, descricao});
}

[[noreturn]] inline void Levanta_Sql(const QSqlQuery &q)
{
    throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
}

// A text of the program's own (not a numbered message), its "##" made line
// breaks, through the message service; the detail is shown under it.
inline int Mostra(const QString &texto, int estilo, const QString &detalhe = QString())
{
    return Geral::Exibe_Mensagem(QString(), estilo, QString(), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, texto, detalhe);
}

inline void Mostra_Progresso(Janela_Progresso *janela, int valor)
{
    if (janela)
        janela->Define_Progresso(valor);
}

inline void Cede_Vez(Janela_Progresso *janela)
{
    if (janela)
        janela->Cede_Vez();
}

}
