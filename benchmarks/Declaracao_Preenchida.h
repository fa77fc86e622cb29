/*
 * Prepara_Declaracao opens the program folder, loads the dictionary and sets the years, then works
 * inside one transaction. Cria_Declaracao inserts the declaration row and loads it as the current
 * declaration; building the tree and making the sheets' rows take no key, so they must come after
 * it. Establishments and companies follow, and the amounts are filled in last, once there are rows
 * to hold them. Caixas stands apart: while one lives, it answers message boxes by default and
 * counts them.
 */
#pragma once
// The filled declaration of the benchmarks that build sheets: a quarterly
// real-profit declaration whose line sheets are all filled, with IPI
// establishments and companies abroad, on the delivered dictionary.
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"
#include "shell/Tree_View.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>
#include <memory>

namespace Declaracao_Preenchida {

// Every answer "0" but IPI and profits abroad; real profit by quarter, the
// whole year.
inline int Cria_Declaracao()
{
    // The insert is built from the columns the schema really has, so a new answer column gets its
    // "0" without a change here.
    QSqlQuery q(Banco::db());
    const QStringList colunas = Schema::colunas(Banco::db(), QStringLiteral("DECLARACAO"));
    QStringList nomes, marcas;
    QVariantList valores;
    // Keeps the three lists in step: the same index gives a column, its marker and its value.
    auto poe = [&](const QString &coluna, const QVariant &valor) {
        nomes << coluna;
        marcas << QStringLiteral("?");
        valores << valor;
    };
    for (const QString &c : colunas) {
        // In_Declaracao is left out so that the database assigns the key, read back after the
        // insert.
        if (c == u"In_Declaracao" || c == u"Va_RBT" || c == u"In_Decla_Excluida" || c == u"In_Operacao")
            continue;
        // The period columns and the entity type are held back because they get their own values
        // below; the In_Qtd columns are left to the table's defaults.
        if (c.startsWith(u"In_") && !c.startsWith(u"In_Trimestres") && !c.startsWith(u"In_Meses")
            && !c.startsWith(u"In_Qtd") && !c.startsWith(u"In_Periodos") && c != u"In_Tipo_Entidade_Imunes_Isentas")
            poe(c, QStringLiteral("0"));
    }
    poe(QStringLiteral("Nu_CNPJ"), QStringLiteral("11222333000181"));
    // Day then month: "3112" is 31 December.
    poe(QStringLiteral("Da_Periodo_Inicial"), QStringLiteral("0101"));
    poe(QStringLiteral("Da_Periodo_Final"), QStringLiteral("3112"));
    poe(QStringLiteral("Da_Evento"), QStringLiteral("00000000"));
    poe(QStringLiteral("Da_Desenquadramento"), QStringLiteral("00000000"));
    poe(QStringLiteral("In_Tipo_Entidade_Imunes_Isentas"), QStringLiteral("00"));
    // One character per quarter here and one per month in the In_Meses columns, so "1111" and
    // twelve ones both cover the whole year.
    poe(QStringLiteral("In_Trimestres_Real"), QStringLiteral("1111"));
    poe(QStringLiteral("In_Trimestres_Presumido"), QStringLiteral("0000"));
    poe(QStringLiteral("In_Trimestres_Arbitramento"), QStringLiteral("0000"));
    poe(QStringLiteral("In_Trimestres_Periodo"), QStringLiteral("1111"));
    poe(QStringLiteral("In_Periodos_Estimativa"), QStringLiteral("0000"));
    poe(QStringLiteral("In_Trimestres_Apuracao_IR_CSLL"), QStringLiteral("1111"));
    poe(QStringLiteral("In_Meses_Real"), QStringLiteral("111111111111"));
    poe(QStringLiteral("In_Meses_Presumido"), QStringLiteral("000000000000"));
    poe(QStringLiteral("In_Meses_Arbitramento"), QStringLiteral("000000000000"));
    poe(QStringLiteral("In_Meses_Periodo"), QStringLiteral("111111111111"));
    poe(QStringLiteral("In_Meses_Apuracao_IR_CSLL"), QStringLiteral("111111111111"));
    // Replaces the "0" already queued, at the same index, rather than adding the column a second
    // time.
    for (int i = 0; i < nomes.size(); ++i) {
        if (nomes[i] == u"In_Forma_Tributacao" || nomes[i] == u"In_Qualificacao_PJ" || nomes[i] == u"In_IPI"
            || nomes[i] == u"In_Lucro_Exterior")
            valores[i] = QStringLiteral("1");
        else if (nomes[i] == u"In_Forma_Apuracao")
            valores[i] = QStringLiteral("2");
        else if (nomes[i] == u"In_PJ_Sujeita_Aliquota_CSLL_15")
            valores[i] = QStringLiteral("2");
    }
    Banco::Executa(QStringLiteral("INSERT INTO DECLARACAO (%1) VALUES (%2)").arg(nomes.join(u','), marcas.join(u',')),
                   valores, &q);
    const int chave = q.lastInsertId().toInt();
    // The row is read back whole, so the current declaration also carries the defaults of columns
    // not named in the insert.
    QSqlQuery linha(Banco::db());
    Banco::Executa(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {chave}, &linha);
    linha.next();
    User_Types_Public::Carrega_Declaracao_Corrente(linha);
    return chave;
}

// The responder holds this object's address, so the object must stay in place while installed, and
// nested ones must end in reverse order.
struct Caixas
{
    // Counts every box answered, including those not printed.
    int quantidade = 0;
    MessageService::Responder anterior;
    Caixas()
    {
        anterior = MessageService::setResponder([this](const MessageService::Pedido &p) {
            // Prints the first three boxes only (counts 0, 1 and 2); later ones are still counted
            // and answered.
            if (quantidade++ < 3)
                std::fprintf(stderr, "caixa: %s\n", qPrintable(p.texto));
            return MessageService::respostaPadrao(p.estilo);
        });
    }
    ~Caixas() { MessageService::setResponder(std::move(anterior)); }
};

// The filled declaration of the benchmarks, with its establishments and
// companies abroad, made the open one with its tree; gives the number of
// sheets in its tree.
inline int Prepara_Declaracao(ProgramaTemporario &programa, int estabelecimentos, int empresas)
{
    programa.abre();
    Geral::Carrega_Simbolos();
    Geral::Carrega_Mascaras();
    Geral::Carrega_Dicionario_Fichas();
    Banco::Carrega_Tabelas_Fichas();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");

    // Held by pointer so that the transaction object can be destroyed right after the commit,
    // before the sheets are counted.
    auto preparo = std::make_unique<TransactionScope>(Banco::db());
    const int declaracao = Cria_Declaracao();
    Tree_View::Monta_Arvore_Fichas();
    Banco::Cria_Registros_Declaracao();
    // Numbering starts at 2: the first establishment gets "000200", the second "000300".
    for (int e = 1; e <= estabelecimentos; ++e) {
        QSqlQuery q(Banco::db());
        Banco::Executa(QStringLiteral("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                                      "Co_Tipo_Estabelecimento, Da_Periodo_Inicial, Da_Periodo_Final, "
                                      "In_Cria_IPI_Meses) VALUES (?, ?, '01', '0101', '3112', '111111111111')"),
                       {declaracao, QStringLiteral("%1").arg(e + 1, 4, 10, QLatin1Char('0')) + QStringLiteral("00")}, &q);
        Banco::Insere_Creditos_Debitos_IPI(q.lastInsertId().toInt());
    }
    for (int e = 1; e <= empresas; ++e) {
        QSqlQuery q(Banco::db());
        Banco::Executa(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa) VALUES (?, ?)"),
                       {declaracao, QStringLiteral("Empresa %1").arg(e)}, &q);
        Banco::Insere_Resultado_Lucro_Exterior(q.lastInsertId().toInt());
    }
    // SQLite evaluates the expression: the remainder runs from 0 to 9999999, and dividing by 100.0
    // keeps the cents, so 1234567 becomes 12345.67. Amounts differ from run to run.
    Preenche_Linhas_Fichas(declaracao, QStringLiteral("(abs(random()) % 10000000) / 100.0"));
    preparo->commit();
    preparo.reset();

    int fichas = 0;
    // Entries whose second field is empty are not counted.
    for (const auto &entrada : VarPublica::Fichas_Declaracao)
        fichas += entrada[1].isEmpty() ? 0 : 1;
    return fichas;
}

}
