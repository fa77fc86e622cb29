#include "Calculo_Generico.h"

#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/StatementCache.h"
#include "platform/TransactionScope.h"
#include "sheets/model/Config_Fichas.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Calculo_Generico {

namespace {

[[noreturn]] void Levanta_Sql(const QSqlError &erro)
{
    throw RuntimeError::Raised(RuntimeError::fromSql(erro));
}

// The sheets that the recalculation rebuilds, by two-digit number.
bool Ficha_Recalculada(int n)
{
    static const QList<int> numeros = {4,  5,  6,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 27,
                                       29, 35, 36, 37, 38, 39, 40, 46, 47, 48, 49, 50, 51, 67, 68, 69, 70};
    return numeros.contains(n);
}

// The rows of the open declaration in a parent list, in their order.
QList<QSqlRecord> Linhas_Declaracao(const QString &sql)
{
    QSqlQuery q(Banco::db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        Levanta_Sql(q.lastError());
    q.addBindValue(User_Types_Public::Declaracao_Corrente.In_Declaracao);
    if (!q.exec())
        Levanta_Sql(q.lastError());
    QList<QSqlRecord> linhas;
    while (q.next())
        linhas << q.record();
    return linhas;
}

// Saved, or only its transported values written. A sheet that could not be
// read or saved has been reported where it failed: the pass stops there, and
// the number says so to the callers, which do not show it again.
void Recalcula_Ficha(const QString &ficha, short modo)
{
    // A sheet without periods has nothing to recalculate.
    if (!Config_Fichas::Define_Periodo_Ficha(ficha))
        return;
    if (!Config_Fichas::Monta_Ficha_Oculta(ficha, 1, modo != -1))
        throw RuntimeError::Raised(RuntimeError::Error{
            Formularios::Erro_Ja_Exibido, QStringLiteral("A ficha %1 não pôde ser recalculada.").arg(ficha)});
    if (modo != -1)
        User_Types_Public::Grava_Valores_Transportados(ficha);
}

// The current establishment and company abroad are given back when the pass
// ends, however it ends; and no recalculation is pending any longer.
struct Fim_Recalculo
{
    tpEstabelecimento estabelecimento = User_Types_Public::Estabelecimento_Corrente;
    int empresa = VarPublica::Seq_Empresa_Corrente;
    ~Fim_Recalculo()
    {
        User_Types_Public::Estabelecimento_Corrente = estabelecimento;
        VarPublica::Seq_Empresa_Corrente = empresa;
        VarPublica::Recalculo_Pendente = 0;
    }
};

}

void Recalcula_Todas_Fichas(short modo)
{
    const Fim_Recalculo fim;
    // One commit for the whole declaration; each sheet's save is a level of
    // its own inside it. A failure anywhere leaves the scope uncommitted, so
    // every sheet of the pass goes back to its stored rows.
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    // The sheets' saves keep their statements for the pass, and the builds
    // the dictionary lines of each sheet.
    const StatementCache comandos(Banco::db());
    const Config_Fichas::Escopo_Linhas_Dicionario linhas;
    {
        for (const auto &entrada : VarPublica::Fichas_Declaracao) {
            const QString ficha = entrada[1];
            if (ficha.isEmpty())
                break;
            bool numero = false;
            const int n = ficha.left(2).trimmed().toInt(&numero);
            if (!numero || !Ficha_Recalculada(n))
                continue;
            if (n == 21 || n == 22) {
                const QList<QSqlRecord> estabelecimentos = Linhas_Declaracao(QStringLiteral(
                    "SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? ORDER BY In_Seq_Estabelecimento"));
                for (const QSqlRecord &estabelecimento : estabelecimentos) {
                    User_Types_Public::Carrega_Estabelecimento_Corrente(estabelecimento);
                    Recalcula_Ficha(ficha, modo);
                }
                User_Types_Public::Limpa_Estabelecimento_Corrente();
            } else if (n == 35) {
                const QList<QSqlRecord> empresas = Linhas_Declaracao(QStringLiteral(
                    "SELECT In_Seq_Empresa FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ? ORDER BY In_Seq_Empresa"));
                for (const QSqlRecord &empresa : empresas) {
                    VarPublica::Seq_Empresa_Corrente = empresa.value(0).toInt();
                    Recalcula_Ficha(ficha, modo);
                }
            } else {
                Recalcula_Ficha(ficha, modo);
            }
        }
    }
    escopo.commitOrRaise();
}

}
