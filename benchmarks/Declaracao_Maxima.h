#pragma once
// The largest declaration the benchmarks use: real profit with every answer
// "1", so that every folder and sheet it may have is enabled, and its lists
// full: every record list at the list form's limit of 999 rows, 5 IPI
// establishments with the twelve months of sheet 20 and 999 rows in each of
// sheets 23 to 26, 20 export and 20 import operations with 50 contracting
// parties each, 20 companies abroad with their results and 20 consortia with
// 20 participants each. Tests take the same shape with smaller counts.
#include "../tests/shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "platform/TransactionScope.h"
#include "shell/Tree_View.h"

namespace Declaracao_Maxima_Bm {

inline constexpr int Limite_Lista = 999;

// Rows numbered 1..n in the order column, with the fixed values given.
inline void Insere_Linhas(const QString &tabela, int n, const QStringList &colunas, const QVariantList &valores,
                   const QString &ordem = QStringLiteral("N"))
{
    QStringList marcas(colunas.size() + 1, QStringLiteral("?"));
    const QString sql = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                            .arg(tabela, colunas.join(u", "), ordem, marcas.join(u", "));
    for (int i = 1; i <= n; ++i)
        Banco::Executa(sql, QVariantList(valores) << i);
}

// The sheet dictionary's caches that building the sheet tree reads, and the
// data table of every sheet, as the main window loads them at start.
inline void Carrega_Dicionario()
{
    Geral::Carrega_Simbolos();
    Geral::Carrega_Mascaras();
    Geral::Carrega_Dicionario_Fichas();
    Banco::Carrega_Tabelas_Fichas();
}

struct Dimensoes
{
    int linhas = Limite_Lista;         // rows of every record list and of sheets 23 to 26
    int estabelecimentos = 5;
    int operacoes = 20;                // of sheet 30 and of sheet 32
    int contrapartes = 50;             // of every operation
    int empresas = 20;                 // companies abroad, and consortia
    int participantes = 20;            // of every consortium
};

// The answers named in nao stay "0"; colunas gives other columns of the
// declaration their values ("In_Meses_Periodo=111111111111").
inline int Declaracao_Maxima(const Dimensoes &d = {}, const QStringList &nao = {}, const QStringList &colunas = {})
{
    QStringList respostas;
    for (const char *coluna : tpDeclaracao::Colunas_Respostas)
        if (!nao.contains(QLatin1String(coluna)))
            respostas << QString::fromLatin1(coluna);
    respostas << colunas;
    const int chave = Declaracao_Teste::Insere(respostas);
    Banco::Carrega_Declaracao_Por_Id(chave);
    Tree_View::Monta_Arvore_Fichas();
    TransactionScope escopo(Banco::db());
    Banco::Cria_Registros_Declaracao();
    const QStringList declaracao{QStringLiteral("In_Declaracao")};
    const QStringList porFicha{QStringLiteral("In_Declaracao"), QStringLiteral("In_Ficha")};
    for (const char *tabela : {"PJ_ATIVIDADES_INCENTIVADAS", "PJ_COMERCIO_ELETRONICO", "PJ_RENDIMENTOS_RECEBIDOS_SERVICOS",
                               "PJ_PAGAMENTOS_SERVICOS", "PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA", "PJ_VENDAS_CE",
                               "PJ_DETALHAMENTO_EXPORTACOES_CE", "PJ_IR_FONTE", "PJ_DOACOES_ELEITORAIS",
                               "PJ_COLIGADAS_CONTROLADAS", "PJ_FUNDOS_CLUBES_INVESTIMENTO", "PJ_DADOS_SUCESSORAS"})
        Insere_Linhas(QString::fromLatin1(tabela), d.linhas, declaracao, {chave});
    Insere_Linhas(QStringLiteral("PJ_BENS_EXTERIOR"), d.linhas, declaracao, {chave}, QStringLiteral("Nu_Ordem"));
    for (const char *ficha : {"42", "44"})
        Insere_Linhas(QStringLiteral("PJ_ROYALTIES_RECEBIDOS_PAGOS"), d.linhas, porFicha, {chave, ficha});
    for (const char *ficha : {"52", "53"})
        Insere_Linhas(QStringLiteral("PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES"), d.linhas, porFicha, {chave, ficha});
    for (const char *ficha : {"60", "61A"})
        Insere_Linhas(QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR"), d.linhas, porFicha, {chave, ficha});
    for (int e = 1; e <= d.estabelecimentos; ++e) {
        const int estabelecimento = Declaracao_Teste::Insere_Estabelecimento(chave, QStringLiteral("%1").arg(e * 100 + 1, 6, 10, QChar(u'0')));
        Banco::Insere_Creditos_Debitos_IPI(estabelecimento);
        for (int mes = 1; mes <= 12; ++mes)
            Banco::Executa(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo) "
                                          "VALUES (?, ?, '01')"),
                           {estabelecimento, QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0'))});
        const QStringList chaveIPI{QStringLiteral("In_Seq_Estabelecimento"), QStringLiteral("In_Ficha")};
        for (const char *ficha : {"23", "25"})
            Insere_Linhas(QStringLiteral("IPI_REMETENTE_DESTINATARIO_MERC_INS"), d.linhas, chaveIPI, {estabelecimento, ficha});
        for (const char *ficha : {"24", "26"})
            Insere_Linhas(QStringLiteral("IPI_ENTRADAS_SAIDAS_MERC_INS"), d.linhas, chaveIPI, {estabelecimento, ficha});
    }
    for (int o = 1; o <= d.operacoes; ++o)
        for (const char *ficha : {"30", "32"}) {
            const int operacao = Declaracao_Teste::Insere_Operacao(chave, QString::fromLatin1(ficha), o);
            Insere_Linhas(QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS"), d.contrapartes,
                          {QStringLiteral("In_Seq_Ent_Sai"), QStringLiteral("In_Ficha")},
                          {operacao, QString::number(QString::fromLatin1(ficha).toInt() + 1)});
        }
    for (int c = 1; c <= d.empresas; ++c) {
        const int empresa = Declaracao_Teste::Insere_Empresa(chave);
        Banco::Executa(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa) VALUES (?)"),
                       {empresa});
        const int consorcio = Declaracao_Teste::Insere_Consorcio(chave, QStringLiteral("2"));
        Insere_Linhas(QStringLiteral("PJ_PARTICIPANTES_CONSORCIO"), d.participantes, {QStringLiteral("In_Seq_Pai")}, {consorcio});
    }
    escopo.commit();
    return chave;
}

}
