#pragma once
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/Janela_Progresso.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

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

// A declaration as a line of the message that ends a run: its company name,
// CNPJ, year and type.
inline QString Linha_Declaracao(const QSqlRecord &declaracao)
{
    const Formularios::Identificacao_Declaracao id = Formularios::Obtem_Identificacao_Declaracao(declaracao);
    return id.nome.trimmed() + QStringLiteral(" (CNPJ ") + id.cnpj + QStringLiteral(", ") + id.ano
        + QStringLiteral(", ") + id.tipo + u')';
}

// What a run did with the declarations chosen, in their order.
struct Resultado_Execucao
{
    QStringList feitas;
    QStringList nao_feitas;
};

// The message that ends a run: success, when it applies only to the
// declarations done, naming them, and those not done named under it. The
// texts name what was done for one declaration and for several ("copiada",
// "copiadas"), without the final period.
inline QString Texto_Final(const Resultado_Execucao &resultado, const QString &umaFeita, const QString &variasFeitas,
                           const QString &umaNaoFeita, const QString &variasNaoFeitas)
{
    const QString sucesso = resultado.feitas.size() == 1 ? umaFeita : variasFeitas;
    if (resultado.nao_feitas.isEmpty())
        return sucesso + u'.';
    const QString lista = QStringLiteral("##");
    return sucesso + u':' + lista + resultado.feitas.join(lista) + QStringLiteral("####")
        + (resultado.nao_feitas.size() == 1 ? umaNaoFeita : variasNaoFeitas) + u':' + lista
        + resultado.nao_feitas.join(lista);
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
