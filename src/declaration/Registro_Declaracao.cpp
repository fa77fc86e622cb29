/*
 * Builds a new DECLARACAO row from the shared record Nova_Declaracao, then loads that row as
 * Declaracao_Corrente. The insert writes the new key back into the record, and the loading, the
 * representative's copy and the rebuild all take the key from there, so the insert has to come
 * first. Both records are shared state: the creating functions keep a copy of the current
 * declaration and put it back when a step raises. Transaction scopes are nested, one in each step
 * and one around the pair of steps that creates the row.
 */
#include "Registro_Declaracao.h"

#include "Banco_Reconstrucao.h"
#include "Linhas_Tabela.h"
#include "Recalculo_Declaracao.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/TransactionScope.h"
#include "shell/Tree_View.h"

#include <QSqlQuery>

namespace Registro_Declaracao {

namespace {

using Linhas_Tabela::Executa;
using User_Types_Public::Declaracao_Corrente;
using User_Types_Public::Nova_Declaracao;

QStringList Aspas(const QStringList &colunas)
{
    QStringList nomes;
    for (const QString &c : colunas)
        nomes << u'"' + c + u'"';
    return nomes;
}

// Copies the columns named from one row of a table to another, both found by
// the key column; nothing when the first row is not there.
void Copia_Colunas(const QString &tabela, const QString &chave, const QStringList &colunas, int de, int para)
{
    if (colunas.isEmpty())
        return;
    const Linhas_Tabela::tpTabela t = Linhas_Tabela::Tabela(tabela);
    const QString c = Linhas_Tabela::Coluna(t, chave);
    // The results are dropped: the lookup itself is what counts, and it runs for each name before
    // the names are joined into the SQL text.
    for (const QString &coluna : colunas)
        Linhas_Tabela::Coluna(t, coluna);
    const QString lista = Aspas(colunas).join(u',');
    // The values bind in order as source of the inner SELECT, row to update, and source again for
    // EXISTS. Without the EXISTS test a missing source row would make the inner SELECT yield nulls
    // and blank the target's columns.
    Executa(QStringLiteral("UPDATE %1 SET (%2) = (SELECT %2 FROM %1 WHERE %3 = ?) WHERE %3 = ? "
                           "AND EXISTS (SELECT 1 FROM %1 WHERE %3 = ?)")
                .arg(t.sql, lista, c),
            {de, para, de});
}

void Restaura_Corrente(const tpDeclaracao &anterior)
{
    Declaracao_Corrente = anterior;
    // A key of 0 means that no declaration was current before, so there is no tree to build and
    // only the table of enabled sheets is emptied.
    if (anterior.In_Declaracao != 0)
        Tree_View::Monta_Arvore_Fichas();
    else
        VarPublica::Fichas_Declaracao = {};
}

void Recalcula(short operacao)
{
    if (Declaracao_Corrente.In_Situacao_Declaracao.trimmed() != u"0")
        return;
    // After a rebuild with equal answers the sheets' values are the stored
    // ones: only what they carry to other sheets is written again.
    const bool soTransportes = operacao == 2 || operacao == 4;
    // The two flags are opposites: operation 2 sets -1 here and passes 0 below, operation 7 sets 0
    // here and passes -1.
    VarPublica::Recalculo_Pendente = soTransportes ? -1 : 0;
    Recalculo_Declaracao::Recalcula_Todas_Fichas(soTransportes ? 0 : -1);
}

}

QStringList Colunas_Cadastrais()
{
    QStringList fora = Colunas_Nunca_Copiadas;
    fora << QStringLiteral("In_Declaracao");
    // An empty record is enough because only the column names are used, not the values.
    for (const auto &coluna : User_Types_Public::Colunas_Declaracao(tpNovaDeclaracao(), 0))
        fora << coluna.first;
    QStringList cadastrais;
    for (const QString &coluna : Linhas_Tabela::Tabela(QStringLiteral("DECLARACAO")).colunas)
        if (!fora.contains(coluna, Qt::CaseInsensitive))
            cadastrais << coluna;
    return cadastrais;
}

void Inclui_Registro_Declaracao(int idExistente, short operacao, short modo)
{
    // A reference to the shared record, so the key assigned at the end is what the later steps
    // read.
    tpNovaDeclaracao &r = Nova_Declaracao;
    TransactionScope escopo(Banco::db());
    escopo.requireActive();

    // The masks follow the period as the row stores it, whatever the record
    // held before.
    Geral::Calcula_Mascaras_Periodo(User_Types_Public::Texto_Fixo(r.Da_Periodo_Inicial, 4),
                                    User_Types_Public::Texto_Fixo(r.Da_Periodo_Final, 4));
    const Linhas_Tabela::tpTabela declaracao = Linhas_Tabela::Tabela(QStringLiteral("DECLARACAO"));
    QList<std::pair<QString, QVariant>> colunas;
    for (const auto &coluna : User_Types_Public::Colunas_Declaracao(r, operacao))
        colunas << coluna;
    const auto chave = static_cast<int>(Linhas_Tabela::Insere(declaracao, colunas));

    if (idExistente != 0 && modo == 6)
        Copia_Colunas(QStringLiteral("DECLARACAO"), QStringLiteral("In_Declaracao"), Colunas_Cadastrais(), idExistente,
                      chave);
    escopo.commitOrRaise();
    // Set only after the commit, so a failure raised earlier does not leave the key of a row that
    // was rolled back.
    r.In_Declaracao = chave;
}

void Torna_Corrente(int chave)
{
    QSqlQuery q = Executa(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {chave});
    if (!q.next())
        Linhas_Tabela::Levanta(RuntimeError::NoCurrentRecord, QStringLiteral("Declaração inexistente: %1").arg(chave));
    User_Types_Public::Carrega_Declaracao_Corrente(q);
    // Releases the SELECT before the tree is built and other statements run on the connection.
    q.finish();
    Tree_View::Monta_Arvore_Fichas();
}

void Carrega_Declaracao_Criada(short flag)
{
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    const int chave = Nova_Declaracao.In_Declaracao;
    Torna_Corrente(chave);
    // This row has to exist before Copia_Representante runs, since that function only updates and
    // would change nothing without it.
    Executa(QStringLiteral("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)"), {chave});
    if (flag != 0)
        Banco::Cria_Registros_Declaracao();
    escopo.commitOrRaise();
}

void Copia_Representante(int idExistente)
{
    QStringList colunas = Linhas_Tabela::Tabela(QStringLiteral("REPRESENTANTE_RESPONSAVEL")).colunas;
    // The key is left out, or the update would write the stored declaration's key over the new
    // row's own.
    colunas.removeIf([](const QString &c) { return c.compare(QStringLiteral("In_Declaracao"), Qt::CaseInsensitive) == 0; });
    Copia_Colunas(QStringLiteral("REPRESENTANTE_RESPONSAVEL"), QStringLiteral("In_Declaracao"), colunas, idExistente,
                  Nova_Declaracao.In_Declaracao);
}

void Descarta_Declaracao(int chave)
{
    QSqlQuery q(Banco::db());
    // Banco::Executa reports failure by its result, unlike the raising Executa used elsewhere
    // here, so a refused delete can fall through to the update.
    if (!Banco::Executa(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {chave}, &q))
        Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET In_Operacao = 1 WHERE In_Declaracao = ?"), {chave}, &q);
    if (Declaracao_Corrente.In_Declaracao == chave) {
        User_Types_Public::Limpa_Declaracao_Corrente();
        VarPublica::Fichas_Declaracao = {};
    }
}

void Cria_Declaracao(int idExistente, short operacao, short modo, short flag)
{
    // Taken by value before anything runs, because Torna_Corrente overwrites the shared record.
    const tpDeclaracao anterior = Declaracao_Corrente;
    try {
        // Covers both steps, so a failure while loading also takes back the inserted row. Stack
        // unwinding destroys this scope before the catch block runs, so the earlier declaration is
        // restored with the scope already closed.
        TransactionScope escopo(Banco::db());
        escopo.requireActive();
        Inclui_Registro_Declaracao(idExistente, operacao, modo);
        Carrega_Declaracao_Criada(flag);
        escopo.commitOrRaise();
    } catch (...) {
        Nova_Declaracao.In_Declaracao = 0;
        Restaura_Corrente(anterior);
        throw;
    }
}

bool Cria_Declaracao_Reconstruida(short operacao, int idExistente, const QString &respostasExistente,
                                  const QString &respostasNova)
{
    VarPublica::Operacao_Corrente = QStringLiteral("Nova Declaração");
    const tpDeclaracao anterior = Declaracao_Corrente;
    // Only 7 and 9 are stored in the new row's In_Operacao; operation 3, for example, stores 0,
    // while the rebuild and the recalculation still receive 3.
    const short operacaoCriacao = operacao == 7 || operacao == 9 ? operacao : 0;
    // Stays 0 until the row exists, which tells the catch block whether there is anything to
    // discard.
    int destino = 0;
    try {
        VarPublica::Rotina_Corrente = QStringLiteral("(Inclui_Registro_Declaracao)");
        Cria_Declaracao(idExistente, operacaoCriacao, 6, 0);
        destino = Nova_Declaracao.In_Declaracao;
        VarPublica::Rotina_Corrente = QStringLiteral("(Copia_Representante)");
        Copia_Representante(idExistente);
        VarPublica::Rotina_Corrente = QStringLiteral("(Reconstroi_Declaracao_Alterada)");
        Banco::Reconstroi_Declaracao_Alterada(operacao, idExistente, respostasExistente, destino, respostasNova);
        VarPublica::Rotina_Corrente = QStringLiteral("(Recalcula_Todas_Fichas)");
        Recalcula(operacao);
    } catch (const RuntimeError::Raised &e) {
        // Discarding may clear the current record, so the earlier declaration is put back after
        // it. When the creation itself failed, destino is still 0 and only the restoring is
        // repeated.
        if (destino != 0)
            Descarta_Declaracao(destino);
        Nova_Declaracao.In_Declaracao = 0;
        Restaura_Corrente(anterior);
        Formularios::Trata_Erro_Execucao(e.error.number, e.error.description);
        return false;
    }
    return true;
}

}
