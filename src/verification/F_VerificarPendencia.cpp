// The verification run: the steps in their fixed order, one transaction.
#include "verification/F_VerificarPendencia.h"

#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Janela_Progresso.h"
#include "foundation/Leitura_Valor.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PreparedStatement.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/StatementCache.h"
#include "platform/TransactionScope.h"
#include "sheets/model/Celulas_Danificadas.h"
#include "sheets/model/Config_Fichas.h"
#include "sheets/model/Valor.h"
#include "verification/F_VerificarPendencia_Listas.h"
#include "verification/LimLegal.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <string_view>

namespace F_VerificarPendencia {

namespace {

QSqlQuery Executa(const QString &sql, const QVariantList &valores)
{
    return Banco::Consulta(sql, valores);
}

// A step stopped by a damaged stored value it read (Falha_Valor_Danificado,
// or a rule of a list that read one outside the rules that skip it), once the
// check of stored values has named damaged values: the value is named
// already. It records nothing (its level is undone and the recorder put
// back), and the run goes on. Any other failure, a calculation's or the
// database's, ends the run as it does when nothing was named.
template <typename Verificacao>
void Passo(const QString &nome, Verificacao &&verifica)
{
    const auto executa = [&] {
        if (Passo_Iniciado)
            Passo_Iniciado(nome);
        verifica();
    };
    if (!Celulas_Danificadas::Alguma()) {
        executa();
        return;
    }
    const QString fiscal = VarPublica::Parametro_Fiscal;
    const QString valor = VarPublica::Parametro_Valor;
    const size_t registro = Posicao_Registro();
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    try {
        executa();
        escopo.commitOrRaise();
        return;
    } catch (const Leitura_Valor::Falha_Valor_Danificado &) {
    } catch (const Listas::Leu_Danificado &) {
    }
    escopo.rollback();
    Volta_Registro(registro);
    VarPublica::Parametro_Fiscal = fiscal;
    VarPublica::Parametro_Valor = valor;
}

bool Respondida(const QString &resposta)
{
    return resposta.left(1) == u"1";
}

// ---- The steps of the run -----------------------------------------------------

void Reinicia_Resultados(Janela_Progresso &janela)
{
    VarPublica::Parametro_Fiscal = QString(VarPublica::Tamanho_Parametros, u'0');
    VarPublica::Parametro_Valor = QString(VarPublica::Tamanho_Parametros, u'0');
    VarPublica::Qtd_Erros = 0;
    VarPublica::Qtd_Avisos = 0;
    janela.Define_Progresso(0);
}

void Exclui_Pendencias_Anteriores(int chave)
{
    Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 1"), {chave});
}

bool Le_Declaracao(int chave)
{
    QSqlQuery q = Executa(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {chave});
    Rs_Declaracao = q.next() ? q.record() : QSqlRecord();
    return !Rs_Declaracao.isEmpty();
}

// The recalculation may have changed the row: the checks read it as saved.
void Prepara_Verificacao(Janela_Progresso &janela, int chave)
{
    Le_Declaracao(chave);
    User_Types_Public::Declaracao_Corrente.Co_UF_Logradouro =
        User_Types_Public::Texto_Fixo(Rs_Declaracao.value(QStringLiteral("Co_UF_Logradouro")).toString(), 2);
    janela.Define_Progresso(0);
    Progresso::Mostra_Legenda(janela, QStringLiteral("Verificando pendências da declaração"));
    janela.Cede_Vez();
}

void Verifica_Fichas_Cadastro(Janela_Progresso &janela)
{
    Passo(QStringLiteral("Verifica_Ficha_01"), Verifica_Ficha_01);
    Passo(QStringLiteral("Verifica_Ficha_02"), Verifica_Ficha_02);
    Rs_Declaracao = QSqlRecord();
    Passo(QStringLiteral("Verifica_Ficha_03"), Verifica_Ficha_03);
    janela.Define_Progresso(5);
}

void Verifica_Fichas_Linhas(Janela_Progresso &janela)
{
    Passo(QStringLiteral("Verifica_Limites_Legais"), [&] { LimLegal::Verifica_Limites_Legais(janela); });
    janela.Define_Progresso(80);
}

void Verifica_Fichas_Atividades_Exterior(Janela_Progresso &janela)
{
    Passo(QStringLiteral("Verifica_Ficha_28"), Verifica_Ficha_28);
    for (const QString &ficha : {QStringLiteral("30"), QStringLiteral("32")})
        Passo(QStringLiteral("Verifica_Fichas_30_32(%1)").arg(ficha), [&] { Verifica_Fichas_30_32(ficha); });
    for (const QString &ficha : {QStringLiteral("31"), QStringLiteral("33")})
        Passo(QStringLiteral("Verifica_Fichas_31_33(%1)").arg(ficha), [&] { Verifica_Fichas_31_33(ficha); });
    Passo(QStringLiteral("Verifica_Ficha_34"), Verifica_Ficha_34);
    janela.Define_Progresso(85);
}

// The record lists, in their order, each run only when the declaration's
// answer says the company has what it lists (no answer: always).
struct Passo_Lista
{
    QString tpDeclaracao::*resposta;
    const char *nome;
    void (*verifica)();
};

const Passo_Lista Passos_Listas[] = {
    {&tpDeclaracao::In_Comercio_Eletronico, "Verifica_Ficha_41", Verifica_Ficha_41},
    {&tpDeclaracao::In_Royalties_Recebidos, "Verifica_Fichas_42_44(42)", [] { Verifica_Fichas_42_44(QStringLiteral("42")); }},
    {&tpDeclaracao::In_Royalties_Pagos, "Verifica_Fichas_42_44(44)", [] { Verifica_Fichas_42_44(QStringLiteral("44")); }},
    {&tpDeclaracao::In_Rendimentos_Brasil_Exterior, "Verifica_Fichas_43_45(43)",
     [] { Verifica_Fichas_43_45(QStringLiteral("43")); }},
    {&tpDeclaracao::In_Pagamentos_Brasil_Exterior, "Verifica_Fichas_43_45(45)",
     [] { Verifica_Fichas_43_45(QStringLiteral("45")); }},
    {&tpDeclaracao::In_Rendimentos_Exterior_NResidentes, "Verifica_Fichas_52_53(52)",
     [] { Verifica_Fichas_52_53(QStringLiteral("52")); }},
    {&tpDeclaracao::In_Pagamentos_Exterior_NResidentes, "Verifica_Fichas_52_53(53)",
     [] { Verifica_Fichas_52_53(QStringLiteral("53")); }},
    {nullptr, "Verifica_Ficha_54", Verifica_Ficha_54},
    {&tpDeclaracao::In_Efetuou_Vendas_Exportadora, "Verifica_Ficha_55", Verifica_Ficha_55},
    {&tpDeclaracao::In_Pj_Com_Exportadora, "Verifica_Ficha_56", Verifica_Ficha_56},
    {nullptr, "Verifica_Ficha_57", Verifica_Ficha_57},
    {&tpDeclaracao::In_Doacoes_Eleitorais, "Verifica_Ficha_58", Verifica_Ficha_58},
    {&tpDeclaracao::In_Ativo_Exterior, "Verifica_Ficha_59", Verifica_Ficha_59},
    {nullptr, "Verifica_Ficha_60", Verifica_Ficha_60},
    {nullptr, "Verifica_Ficha_61", Verifica_Ficha_61},
    {&tpDeclaracao::In_Participacao_Coligadas, "Verifica_Ficha_62", Verifica_Ficha_62},
    {&tpDeclaracao::In_Fundos_Clubes, "Verifica_Ficha_63", Verifica_Ficha_63},
    {&tpDeclaracao::In_Participacoes_Consorcios, "Verifica_Fichas_64_65", Verifica_Fichas_64_65},
    {nullptr, "Verifica_Ficha_66", Verifica_Ficha_66},
};

void Verifica_Fichas_Listas(Janela_Progresso &janela)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    for (const Passo_Lista &p : Passos_Listas)
        if (!p.resposta || Respondida(d.*p.resposta))
            Passo(QString::fromLatin1(p.nome), p.verifica);
    janela.Define_Progresso(90);
}

void Verifica_Estabelecimentos_IPI(Janela_Progresso &janela)
{
    if (Respondida(User_Types_Public::Declaracao_Corrente.In_IPI))
        Passo(QStringLiteral("Verifica_Fichas_IPI"), Verifica_Fichas_IPI);
    janela.Define_Progresso(95);
}

// The run's errors and warnings, and the size of its list: as the recorder
// counted them in the rows it keeps, or else in one pass over the issues (a
// run may record tens of thousands), each kind read once and counted here
// with the conditions of the counts in SQL, In_Mensagem IN ('2', '3'),
// IN ('4', '5') and BETWEEN '2' AND '5'. A column of text affinity holds a
// text, a blob or NULL; only a text meets them. Counting here costs a
// fraction of SQLite's aggregates over the same rows. The list's size is
// returned.
int Conta_Pendencias(int chave, const std::optional<Contagem_Pendencias> &contadas)
{
    Contagem_Pendencias contagem;
    if (contadas) {
        contagem = *contadas;
    } else {
        PreparedStatement q(Banco::db(), QStringLiteral("SELECT In_Mensagem FROM ERRO_PENDENCIA "
                                                        "WHERE In_Declaracao = ? AND In_Modulo = 1"));
        q.bind(0, chave);
        if (!q.select())
            throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
        QByteArrayView tipo;
        while (q.next())
            if (q.utf8(0, tipo))
                contagem.Conta(std::string_view(tipo.data(), size_t(tipo.size())));
        if (q.lastError().isValid())
            throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    }
    VarPublica::Qtd_Erros = contagem.erros;
    VarPublica::Qtd_Avisos = contagem.avisos;
    return contagem.listadas;
}

// The list of the run's issues, as the list window and the printout show it;
// its size (counted with the others) is the run's result.
int Monta_Relacao_Pendencias(int chave, int listadas)
{
    VarPublica::SQL_Relacao_Pendencias =
        QStringLiteral("SELECT * FROM ERRO_PENDENCIA WHERE (In_Mensagem BETWEEN ? AND ?) AND In_Declaracao = ? "
                       "AND In_Modulo = 1 ORDER BY Co_Ficha, Co_Estabelecimento, Co_Coluna, Co_Sequencia, Co_Linha, "
                       "Nu_Mensagem");
    VarPublica::Valores_Relacao_Pendencias = {QStringLiteral("2"), QStringLiteral("5"), chave};
    return listadas;
}

void Grava_Parametros_Fiscais(int chave)
{
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    Executa(QStringLiteral("DELETE FROM PARAMETROS_FISCAIS WHERE In_Declaracao = ?"), {chave});
    Executa(QStringLiteral("INSERT INTO PARAMETROS_FISCAIS VALUES (?, ?, ?)"),
            {chave, VarPublica::Parametro_Fiscal, VarPublica::Parametro_Valor});
    escopo.commitOrRaise();
}

// The steps after the declaration was found, in their order. Nothing is kept
// unless every one of them ends.
int Verifica_Declaracao(Janela_Progresso &janela, int chave)
{
    int resultado = 0;
    std::optional<Contagem_Pendencias> contadas;
    {
        // The recalculation records its own issues: the recorder is open first.
        Registro_Pendencias registro;
        if (!registro.Reaproveita_Anteriores(chave))
            Exclui_Pendencias_Anteriores(chave);
        // The stored values first: what it names, every later step skips.
        Celulas_Danificadas::Inicia();
        const auto esquece = qScopeGuard([] { Celulas_Danificadas::Limpa(); });
        Passo(QStringLiteral("Verifica_Valores_Gravados"), Verifica_Valores_Gravados);
        Passo(QStringLiteral("Executa_Calculos_Transportes"), [&] { Executa_Calculos_Transportes(janela); });
        Prepara_Verificacao(janela, chave);
        Verifica_Fichas_Cadastro(janela);
        Verifica_Fichas_Linhas(janela);
        Verifica_Fichas_Atividades_Exterior(janela);
        Verifica_Fichas_Listas(janela);
        Verifica_Estabelecimentos_IPI(janela);
        contadas = registro.Exclui_Restantes();
    }
    resultado = Monta_Relacao_Pendencias(chave, Conta_Pendencias(chave, contadas));
    Grava_Parametros_Fiscais(chave);
    return resultado;
}

void Descarta_Resultados()
{
    VarPublica::Qtd_Erros = 0;
    VarPublica::Qtd_Avisos = 0;
    VarPublica::SQL_Relacao_Pendencias.clear();
    VarPublica::Valores_Relacao_Pendencias.clear();
    Rs_Declaracao = QSqlRecord();
}

}

void Executa_Calculos_Transportes(Janela_Progresso &janela)
{
    const auto anterior = std::exchange(
        Config_Fichas::Registra_Pendencia,
        [](const QString &codigo, const QString &ficha, const QString &sequencia, int linha) {
            Registra_Pendencia(codigo, ficha, sequencia, linha);
        });
    const auto restaura = qScopeGuard([&anterior] { Config_Fichas::Registra_Pendencia = anterior; });
    Config_Fichas::Executa_Calculos_Transportes(janela);
}

int Verifica_Pendencias(Janela_Progresso &janela)
{
    const int chave = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    Reinicia_Resultados(janela);
    RuntimeError::Error erro;
    {
        // The run's statements and table descriptions, kept until it ends.
        const StatementCache comandos(Banco::db());
        const Schema::Cache descricoes(Banco::db());
        TransactionScope escopo(Banco::db());
        try {
            escopo.requireActive();
            if (!Le_Declaracao(chave))
                return Declaracao_Inexistente;
            const int resultado = Verifica_Declaracao(janela, chave);
            escopo.commitOrRaise();
            janela.Define_Progresso(100);
            return resultado;
        } catch (const RuntimeError::Raised &e) {
            erro = e.error;
        } catch (const FalhaCalculo &e) {
            erro = RuntimeError::Error{RuntimeError::TypeMismatch, e.descricao()};
        }
        escopo.rollback();
    }
    // Told once the database is as it was before the run; a sheet that could
    // not be saved has told it already.
    Descarta_Resultados();
    if (erro.number != Formularios::Erro_Ja_Exibido)
        Formularios::Trata_Erro_Execucao(erro.number, erro.description);
    return Falha_Verificacao;
}

}
