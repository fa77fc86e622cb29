#pragma once
// The largest declaration filled as an accountant would fill it: every record
// it writes passes every field and cross check of the import. Valid CNPJs and
// CPFs with their check digits, names, codes of the code tables, each
// company, person and country told apart row by row where a list names it
// once, amounts where one is wanted and zeros where the declaration's answers
// want none. The import's round-trip tests and its benchmark both use it.
#include "../../benchmarks/Declaracao_Maxima.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/F_ImportarDeclaracao_R01.h"
#include "platform/Schema.h"
#include "sheets/model/Calculo_Generico.h"

#include <QSqlQuery>
#include <QVariantMap>

#include <functional>

namespace Declaracao_Valida {

inline const QString Raiz_Declarante = QStringLiteral("11222333");

// A CNPJ of the root given, branch number filial, with its check digits.
inline QString Cnpj(const QString &raiz, int filial)
{
    const QString base = raiz + QStringLiteral("%1").arg(filial, 4, 10, QLatin1Char('0'));
    QString cnpj = base + Criticas::Calcula_Digito_Modulo11(base + QStringLiteral("00"), 13, 9) + u'0';
    cnpj[13] = Criticas::Calcula_Digito_Modulo11(cnpj, 14, 9).at(0);
    return cnpj;
}

// The n-th CPF of a series, with its check digits.
inline QString Cpf(int n)
{
    const QString base = QStringLiteral("%1").arg(n + 100000000, 9, 10, QLatin1Char('0'));
    QString cpf = base + Criticas::Calcula_Digito_Modulo11(base + QStringLiteral("00"), 10, 11) + u'0';
    cpf[10] = Criticas::Calcula_Digito_Modulo11(cpf, 11, 11).at(0);
    return cpf;
}

// The countries of the code table but Brazil, in code order.
inline QStringList Paises_Exterior()
{
    QStringList paises;
    QSqlQuery q(Banco::db());
    q.exec(QStringLiteral("SELECT Co_Pais FROM CB_PAIS WHERE Co_Pais NOT IN ('000', '105') ORDER BY Co_Pais"));
    while (q.next())
        paises << q.value(0).toString();
    return paises;
}

inline bool Executa(const QString &sql, const QVariantList &valores = {})
{
    if (Banco::Executa(sql, valores))
        return true;
    qWarning("Declaracao_Valida: %s", qPrintable(sql));
    return false;
}

// Every row of a table that the condition selects (its one bound value the
// declaration), in stored order, given the values its number (from 1) yields.
inline bool Cada_Linha(const QString &tabela, const QString &condicao, int declaracao,
                       const std::function<QVariantMap(int)> &valores)
{
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid").arg(tabela, condicao),
                        {declaracao}, &q))
        return false;
    QList<qint64> linhas;
    while (q.next())
        linhas << q.value(0).toLongLong();
    q.finish();
    for (int i = 0; i < linhas.size(); ++i) {
        const QVariantMap v = valores(i + 1);
        QStringList atribuicoes;
        QVariantList valoresSql;
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            atribuicoes << QStringLiteral("\"%1\" = ?").arg(it.key());
            valoresSql << it.value();
        }
        valoresSql << linhas[i];
        if (!Executa(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(tabela, atribuicoes.join(u", ")),
                     valoresSql))
            return false;
    }
    return true;
}
inline bool Cada_Linha(const QString &tabela, int declaracao, const std::function<QVariantMap(int)> &valores)
{
    return Cada_Linha(tabela, QStringLiteral("In_Declaracao = ?"), declaracao, valores);
}

// The tables of the declaration's sheets, each once.
inline QStringList Tabelas_Fichas()
{
    QStringList tabelas;
    for (int n = 4; n <= 70; ++n)
        if (!VarPublica::Tabela_Ficha[n].isEmpty() && !tabelas.contains(VarPublica::Tabela_Ficha[n]))
            tabelas << VarPublica::Tabela_Ficha[n];
    return tabelas;
}

// A list that names a country once holds one row per country abroad at most.
inline bool Um_Pais_Por_Linha(const QString &tabela, const QString &condicao, int declaracao,
                              const QStringList &paises)
{
    if (!Executa(QStringLiteral("DELETE FROM %1 WHERE %2 AND N > ?").arg(tabela, condicao), {declaracao, paises.size()}))
        return false;
    return Cada_Linha(tabela, condicao, declaracao, [&](int i) { return QVariantMap{{"Co_Pais", paises[i - 1]}}; });
}

// The rows of a table that belong to the declaration (its one bound value):
// of its own column, or under a parent row of it.
inline QString Da_Declaracao(const QString &tabela)
{
    if (Schema::colunas(Banco::db(), tabela).contains(u"In_Declaracao"))
        return QStringLiteral("In_Declaracao = ?");
    QSqlQuery fk(Banco::db());
    fk.exec(QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(tabela));
    if (!fk.next())
        return QStringLiteral("0 AND ? IS NULL");
    return QStringLiteral("\"%1\" IN (SELECT \"%2\" FROM \"%3\" WHERE In_Declaracao = ?)")
        .arg(fk.value(QStringLiteral("from")).toString(), fk.value(QStringLiteral("to")).toString(),
             fk.value(QStringLiteral("table")).toString());
}

// The rows of a list beyond the most that the file's keys number: 100 for
// sheets 23 and 25, 50 for 24 and 26, 30 parties of an operation.
inline bool Limita_Filhas(int declaracao)
{
    const auto limita = [&](const char *tabela, const char *fichas, int limite) {
        return Executa(QStringLiteral("DELETE FROM %1 WHERE In_Ficha IN (%2) AND N > ? AND %3")
                           .arg(QLatin1String(tabela), QLatin1String(fichas), Da_Declaracao(QLatin1String(tabela))),
                       {limite, declaracao});
    };
    return limita("IPI_REMETENTE_DESTINATARIO_MERC_INS", "'23', '25'", 100)
           && limita("IPI_ENTRADAS_SAIDAS_MERC_INS", "'24', '26'", 50)
           && limita("TC_REMETENTES_DESTINATARIO_DIVISAS", "'31', '33'", 30)
           && Executa(QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Qt_Remetentes_Destinatarios = "
                                     "(SELECT count(*) FROM TC_REMETENTES_DESTINATARIO_DIVISAS r "
                                     "WHERE r.In_Seq_Ent_Sai = TC_ENTRADAS_SAIDAS_EXTERIOR.In_Seq_Ent_Sai) "
                                     "WHERE In_Declaracao = ?"),
                      {declaracao});
}

// The IPI establishments: the head office first, then branches of the
// declarant's root; the balances of sheet 20 monthly, their lists whole.
inline bool Estabelecimentos(int declaracao)
{
    int filial = 0;
    const auto atualiza = [&](const char *tabela, const QString &atribuicoes, const QVariantList &valores = {}) {
        return Executa(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                           .arg(QLatin1String(tabela), atribuicoes, Da_Declaracao(QLatin1String(tabela))),
                       QVariantList(valores) << declaracao);
    };
    return Cada_Linha(QStringLiteral("IPI_ESTABELECIMENTOS"), declaracao,
                      [&](int) {
                          return QVariantMap{{"Nu_CNPJ_Estabelecimento", Cnpj(Raiz_Declarante, ++filial).mid(8)},
                                             {"Co_Atividade_Economica", ""}, {"In_Escrit_Eletronico", "1"},
                                             {"In_Cria_IPI_Meses", "111111111111"}};
                      })
           && atualiza("IPI_APURACAO_SALDO", QStringLiteral("In_Periodo = '00'"))
           && atualiza("IPI_REMETENTE_DESTINATARIO_MERC_INS",
                       QStringLiteral("Nu_CNPJ_CPF = ?, IN_SUBSTITUICAO_TRIBUTARIA = 'N', In_Relacao_Interdependencia = 'N'"),
                       {Cnpj(QStringLiteral("22333444"), 1)})
           && atualiza("IPI_ENTRADAS_SAIDAS_MERC_INS",
                       QStringLiteral("NO_MERCADORIA_INSUMO = 'PARAFUSOS DE ACO', CO_CLASSIFICACAO_FISCAL = '73181500', "
                                      "IN_SUBSTITUICAO_TRIBUTARIA = 'N'"));
}

// Sheets 30 to 33: services exported and imported, with no goods, no
// interest and, on imports, a method and its prices; parties abroad.
inline bool Operacoes(int declaracao, const QStringList &paises)
{
    int parte = 0;
    return Executa(QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Co_Tipo_Operacao = '2', "
                                  "No_Descricao = 'SERVICOS TECNICOS', Va_Total = 1000, Co_Produto_NCM = NULL, "
                                  "Qt_produto_NCM = 0, Co_Unidade_Medida = NULL, In_Op_Sujeita_Ajuste = 0, "
                                  "In_Metodo_Ajuste = '0', Va_Preco_Medio_Praticado = 0, Va_Preco_Medio_Apurado = 0, "
                                  "Va_Ajuste = 0, Va_Juros = 0, Va_Taxa_Juros_Minimo = 0, Va_Taxa_Juros_Maximo = 0, "
                                  "Co_Natureza_CNC = '', Co_Moeda = '000' WHERE In_Declaracao = ?"),
                   {declaracao})
           && Executa(QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET In_Metodo_Ajuste = '1', "
                                     "Va_Preco_Medio_Praticado = 500, Va_Preco_Medio_Apurado = 500 "
                                     "WHERE In_Declaracao = ? AND In_Ficha = '32'"),
                      {declaracao})
           && Cada_Linha(QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS"),
                         QStringLiteral("In_Seq_Ent_Sai IN (SELECT In_Seq_Ent_Sai FROM TC_ENTRADAS_SAIDAS_EXTERIOR "
                                        "WHERE In_Declaracao = ?)"),
                         declaracao, [&](int) {
                             ++parte;
                             return QVariantMap{{"No_Empresa", QStringLiteral("CLIENTE EXTERIOR %1").arg(parte)},
                                                {"Co_Pais", paises[parte % paises.size()]},
                                                {"In_Condicao_Pessoa", "1"}};
                         });
}

// Sheets 34 and 35: companies abroad that are neither affiliated nor led.
inline bool Empresas_Exterior(int declaracao, const QStringList &paises)
{
    return Cada_Linha(QStringLiteral("LE_LUCROS_EXTERIOR"), declaracao, [&](int i) {
        return QVariantMap{{"No_Empresa", QStringLiteral("HORIZONTE HOLDING %1").arg(i)},
                           {"Co_Pais", paises[i % paises.size()]},
                           {"In_Tipo_Empresa", "3"},
                           {"In_Empresa_Lider", "0"}};
    });
}

// Sheets 64 and 65: consortia the declarant leads, its own participation
// first among the participants, each consortium and company its own CNPJ.
inline bool Consorcios(int declaracao)
{
    const QString declarante = Cnpj(Raiz_Declarante, 1);
    if (!Cada_Linha(QStringLiteral("PJ_PARTICIPACOES_CONSORCIOS"), declaracao, [&](int i) {
            return QVariantMap{{"Nu_CNPJ_Consorcio", Cnpj(QStringLiteral("12312312"), i)},
                               {"In_Condicao_Declarante", "1"},
                               {"Nu_CNPJ_Empresa_Lider", declarante},
                               {"Va_Receita_Consorcio", 10000},
                               {"Va_Receita_Participacao", 4000}};
        }))
        return false;
    int outra = 0;
    QSqlQuery consorcios(Banco::db());
    if (!Banco::Executa(QStringLiteral("SELECT In_Seq_Participacoes FROM PJ_PARTICIPACOES_CONSORCIOS "
                                       "WHERE In_Declaracao = ? ORDER BY In_Seq_Participacoes"),
                        {declaracao}, &consorcios))
        return false;
    while (consorcios.next()) {
        const bool ok = Cada_Linha(QStringLiteral("PJ_PARTICIPANTES_CONSORCIO"), QStringLiteral("In_Seq_Pai = ?"),
                                   consorcios.value(0).toInt(), [&](int i) {
                                       if (i == 1)
                                           return QVariantMap{{"Nu_CNPJ_Participante", declarante},
                                                              {"Va_Receita_Participante", 4000},
                                                              {"In_Lider_64", 0}};
                                       return QVariantMap{{"Nu_CNPJ_Participante", Cnpj(QStringLiteral("32132132"), ++outra)},
                                                          {"Va_Receita_Participante", 300},
                                                          {"In_Lider_64", 1}};
                                   });
        if (!ok)
            return false;
    }
    return true;
}

// The record lists of sheets 28 and 41 to 63.
inline bool Listas(int declaracao, const QStringList &paises)
{
    const auto ficha = [](const char *codigo) {
        return QStringLiteral("In_Declaracao = ? AND In_Ficha = '%1'").arg(QLatin1String(codigo));
    };
    const QString declarada = QStringLiteral("In_Declaracao = ?");
    bool ok = Cada_Linha(QStringLiteral("PJ_ATIVIDADES_INCENTIVADAS"), declaracao, [](int i) {
        return QVariantMap{{"Co_Beneficio_Fiscal", "1"}, {"Co_Projeto", "1"},
                           {"No_Natureza_Ato", QStringLiteral("PORTARIA %1").arg(i)},
                           {"Da_Inicio_Vigencia", "01012005"}, {"Da_Fim_Vigencia", "31122015"}};
    });
    // Sheets 41 to 45 name each country once.
    ok = ok && Um_Pais_Por_Linha(QStringLiteral("PJ_COMERCIO_ELETRONICO"), declarada, declaracao, paises)
         && Executa(QStringLiteral("UPDATE PJ_COMERCIO_ELETRONICO SET In_Homepage = '1', In_Servidor_Disposicao = '1' "
                                   "WHERE In_Declaracao = ?"),
                    {declaracao});
    for (const char *f : {"42", "44"})
        ok = ok && Um_Pais_Por_Linha(QStringLiteral("PJ_ROYALTIES_RECEBIDOS_PAGOS"), ficha(f), declaracao, paises);
    for (const char *tabela : {"PJ_RENDIMENTOS_RECEBIDOS_SERVICOS", "PJ_PAGAMENTOS_SERVICOS"})
        ok = ok && Um_Pais_Por_Linha(QLatin1String(tabela), declarada, declaracao, paises);
    // Sheets 52 and 53 name a country, a form and a nature once together.
    static const QStringList naturezas{"10001", "10002", "10003", "20001", "20002", "30001"};
    for (const char *f : {"52", "53"}) {
        const QStringList formas = QLatin1String(f) == u"52" ? QStringList{"1", "2", "3", "4"}
                                                             : QStringList{"1", "2", "3", "5"};
        ok = ok && Cada_Linha(QStringLiteral("PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES"), ficha(f), declaracao, [&](int i) {
                 const int k = i - 1;
                 return QVariantMap{{"Co_Pais", paises[k % paises.size()]},
                                    {"Co_Forma_Receb_Pag", formas[(k / paises.size()) % formas.size()]},
                                    {"Co_Natureza_Operacao",
                                     naturezas[(k / (paises.size() * formas.size())) % naturezas.size()]}};
             });
    }
    ok = ok && Cada_Linha(QStringLiteral("PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA"), declaracao, [](int i) {
             return QVariantMap{{"Nu_CNPJ_Estabelecimento", Cnpj(Raiz_Declarante, i).mid(8)}, {"Co_CNAE", "2511000"}};
         });
    ok = ok && Cada_Linha(QStringLiteral("PJ_VENDAS_CE"), declaracao, [](int i) {
             return QVariantMap{{"Nu_CNPJ_CE", Cnpj(QStringLiteral("44555666"), i)}, {"Co_NCM", "73181500"}};
         });
    ok = ok && Cada_Linha(QStringLiteral("PJ_DETALHAMENTO_EXPORTACOES_CE"), declaracao, [](int i) {
             return QVariantMap{{"Nu_CNPJ_Prod_Vendedor", Cnpj(QStringLiteral("55666777"), i)}, {"Co_NCM", "73181500"},
                                {"Valor_Compra", 800}, {"Valor_Exportado", 1000}};
         });
    // Withholdings of other sources under the general code: income tax only.
    ok = ok && Cada_Linha(QStringLiteral("PJ_IR_FONTE"), declaracao, [](int i) {
             return QVariantMap{{"Nu_CNPJ", Cnpj(QStringLiteral("66777888"), i)},
                                {"No_Fonte_Pagadora", QStringLiteral("FONTE PAGADORA %1").arg(i)},
                                {"In_Orgao_Publico", 2}, {"Co_Receita_IRRF", "9999"}, {"Va_Rendimento_Bruto", 1000},
                                {"Va_IRRF", 15}, {"Va_CSLLRF", 0}, {"Va_ContPrev", 0}};
         });
    ok = ok && Cada_Linha(QStringLiteral("PJ_DOACOES_ELEITORAIS"), declaracao, [](int i) {
             return QVariantMap{{"Nu_CNPJ_Beneficiario", Cnpj(QStringLiteral("77888999"), i)},
                                {"Co_Tipo_Beneficiario", "01"}, {"Co_Forma_Doacao", "01"}, {"Valor", 500}};
         });
    ok = ok && Cada_Linha(QStringLiteral("PJ_BENS_EXTERIOR"), declaracao, [&](int i) {
             return QVariantMap{{"Co_Tipo_Bem", "0101"}, {"Co_Pais", paises[i % paises.size()]},
                                {"No_Descricao", QStringLiteral("TERRENO %1").arg(i)}};
         });
    // Partners and directors: people living in Brazil.
    for (const char *f : {"60", "61A"})
        ok = ok && Cada_Linha(QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR"), ficha(f), declaracao, [](int i) {
                 return QVariantMap{{"Co_Pais", "105"}, {"In_PF_PJ", "02"}, {"Nu_CPF_CNPJ", Cpf(i)},
                                    {"No_Nome_Empresarial", QStringLiteral("SOCIO NUMERO %1").arg(i)},
                                    {"In_Qualificacao_Socio", "01"}, {"Va_Percentual_Total", 0.1},
                                    {"Va_Percentual_Votante", 0.1}, {"Nu_CPF_Representante", QString()},
                                    {"In_Qualificacao_Repre", QString()}};
             });
    ok = ok && Cada_Linha(QStringLiteral("PJ_COLIGADAS_CONTROLADAS"), declaracao, [](int i) {
             return QVariantMap{{"Nu_CNPJ", Cnpj(QStringLiteral("88999000"), i)},
                                {"No_Empresarial", QStringLiteral("COLIGADA %1").arg(i)}, {"Va_Percentual_Total", 10},
                                {"Va_Percentual_Votante", 10}, {"Co_Pais", "105"}};
         });
    ok = ok && Cada_Linha(QStringLiteral("PJ_FUNDOS_CLUBES_INVESTIMENTO"), declaracao, [](int i) {
             return QVariantMap{{"Nu_CNPJ_Fundo", Cnpj(QStringLiteral("99000111"), i)}, {"Nu_Quotista", 10},
                                {"Nu_Quotas", 1000}, {"Da_Abertura", "01012005"}, {"Data_Encerramento", ""}};
         });
    return ok;
}

// The amounts of every list, before the fields each sheet wants its own way.
inline bool Quantias(int declaracao)
{
    for (const QString &tabela : Tabelas_Fichas()) {
        QStringList atribuicoes;
        for (const QString &c : Schema::colunas(Banco::db(), tabela))
            if (c.startsWith(u"Va_") && !c.startsWith(u"Va_Lucro_Liquido"))
                atribuicoes << QStringLiteral("\"%1\" = 100").arg(c);
        if (!atribuicoes.isEmpty()
            && !Executa(QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3").arg(tabela, atribuicoes.join(u", "), Da_Declaracao(tabela)),
                        {declaracao}))
            return false;
    }
    return true;
}

// The lines the cross checks want empty for this declaration (real profit,
// qualification 1, assessed by quarter): sheet 04's line 47 and its rural
// line, the value columns sheets 06 and 17 leave out, the quarterly lines of
// 12 and 17, and the IPI columns of 21 and 22 that do not apply.
inline bool Zera_Linhas_Sem_Valor(int declaracao)
{
    const auto zera = [&](int ficha, const QStringList &linhas, const QString &onde = QString()) {
        QStringList atribuicoes;
        for (const QString &l : linhas)
            atribuicoes << l + QStringLiteral(" = 0");
        const QString tabela = VarPublica::Tabela_Ficha[ficha];
        const bool direta = Schema::colunas(Banco::db(), tabela).contains(u"In_Declaracao");
        QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(tabela, atribuicoes.join(u", "));
        sql += direta ? QStringLiteral("In_Declaracao = %1").arg(declaracao)
                      : QStringLiteral("In_Seq_Estabelecimento IN (SELECT In_Seq_Estabelecimento FROM "
                                       "IPI_ESTABELECIMENTOS WHERE In_Declaracao = %1)").arg(declaracao);
        if (!onde.isEmpty())
            sql += QStringLiteral(" AND ") + onde;
        return Executa(sql);
    };
    const auto linhas = [](int de, int ate) {
        QStringList r;
        for (int n = de; n <= ate; ++n)
            r << QStringLiteral("Linha_%1").arg(n, 2, 10, QLatin1Char('0'));
        return r;
    };
    return zera(4, {"Linha_47", "Linha_64"})
           && zera(6, {"Linha_09"}, QStringLiteral("In_Coluna = 1"))
           && zera(6, linhas(3, 8) + linhas(58, 63) + linhas(72, 73), QStringLiteral("In_Coluna = 2"))
           && zera(12, {"Linha_19", "Linha_20"})
           && zera(17, {"Linha_34", "Linha_56", "Linha_81", "Linha_82"})
           && zera(17, {"Linha_63"}, QStringLiteral("In_Coluna = 1"))
           && zera(17, linhas(64, 64) + linhas(70, 86), QStringLiteral("In_Coluna = 2"))
           && zera(21, {"Linha_19"}, QStringLiteral("In_Ficha = '21'"))
           && zera(21, {"Linha_09"}, QStringLiteral("In_Coluna IN (1, 3)"))
           && zera(21, linhas(13, 18), QStringLiteral("In_Coluna IN (1, 2)"))
           && zera(22, linhas(7, 11), QStringLiteral("In_Coluna IN (1, 3)"))
           && zera(22, linhas(13, 19), QStringLiteral("In_Coluna IN (1, 2)"));
}

// Every month of sheet 20 ends with a debit balance, which the next month
// does not carry; then every sheet recalculated.
inline void Recalcula(int declaracao)
{
    Executa(QStringLiteral("UPDATE IPI_APURACAO_SALDO SET Linha_01 = 0, Linha_03 = 0, Linha_02 = 100, Linha_04 = 100, "
                           "In_Movimento = '1', In_Credor_Devedor = '2' WHERE %1")
                .arg(Da_Declaracao(QStringLiteral("IPI_APURACAO_SALDO"))),
            {declaracao});
    Calculo_Generico::Recalcula_Todas_Fichas(0);
}

// The names the list forms keep beside each code, and amounts that tell the
// rows apart where the file lists them by amount: the writer's order, then,
// is the one the import reads back.
inline bool Descricoes(int declaracao)
{
    const auto nome = [&](const char *tabela, const char *coluna, const char *codigos, const char *codigo,
                          const char *nomeCodigo) {
        const QString t = QLatin1String(tabela);
        return Executa(QStringLiteral("UPDATE %1 SET %2 = (SELECT c.%5 FROM %3 c WHERE c.%4 = %1.%4) WHERE %6")
                           .arg(t, QLatin1String(coluna), QLatin1String(codigos), QLatin1String(codigo),
                                QLatin1String(nomeCodigo), Da_Declaracao(t)),
                       {declaracao});
    };
    bool ok = true;
    for (const char *t : {"PJ_COMERCIO_ELETRONICO", "PJ_ROYALTIES_RECEBIDOS_PAGOS", "PJ_RENDIMENTOS_RECEBIDOS_SERVICOS",
                          "PJ_PAGAMENTOS_SERVICOS", "PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES", "PJ_BENS_EXTERIOR",
                          "LE_LUCROS_EXTERIOR"})
        ok = ok && nome(t, "No_Pais", "CB_PAIS", "Co_Pais", "No_Pais");
    const QString operacoes = Da_Declaracao(QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS"));
    return ok && nome("PJ_BENS_EXTERIOR", "No_Tipo_Bem", "CB_TIPO_BEM", "Co_Tipo_Bem", "No_Tipo_Bem")
           && nome("TC_REMETENTES_DESTINATARIO_DIVISAS", "Co_Pais_N", "CB_PAIS", "Co_Pais", "Co_Pais_N")
           && nome("TC_ENTRADAS_SAIDAS_EXTERIOR", "No_Tipo_Operacao", "CB_TIPO_OPERACAO", "Co_Tipo_Operacao",
                   "No_Tipo_Operacao")
           && Executa(QStringLiteral("UPDATE LE_LUCROS_EXTERIOR SET No_Tipo_Empresa = (SELECT c.No_Classificacao_Fiscal "
                                     "FROM CB_CLASSIFICACAO_FISCAL c WHERE c.Co_Classificacao_Fiscal = "
                                     "LE_LUCROS_EXTERIOR.In_Tipo_Empresa) WHERE In_Declaracao = ?"),
                      {declaracao})
           && Executa(QStringLiteral("UPDATE PJ_ATIVIDADES_INCENTIVADAS SET "
                                     "Da_Inicio_Vigencia_Inv = substr(Da_Inicio_Vigencia, 5, 4) || substr(Da_Inicio_Vigencia, 3, 2) "
                                     "|| substr(Da_Inicio_Vigencia, 1, 2), Da_Fim_Vigencia_Inv = substr(Da_Fim_Vigencia, 5, 4) "
                                     "|| substr(Da_Fim_Vigencia, 3, 2) || substr(Da_Fim_Vigencia, 1, 2) WHERE In_Declaracao = ?"),
                      {declaracao})
           && Executa(QStringLiteral("UPDATE TC_REMETENTES_DESTINATARIO_DIVISAS SET Va_Operacao = 100 + N WHERE %1")
                          .arg(operacoes),
                      {declaracao})
           && Executa(QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Va_Total = 1000 + Nu_Ordem "
                                     "WHERE In_Declaracao = ?"),
                      {declaracao})
           && Executa(QStringLiteral("UPDATE PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES SET Va_Total_Periodo = 100 + N "
                                     "WHERE In_Declaracao = ?"),
                      {declaracao})
           && Executa(QStringLiteral("UPDATE PJ_BENS_EXTERIOR SET Va_AnoCalendario = 100 + Nu_Ordem WHERE In_Declaracao = ?"),
                      {declaracao});
}

// Answers left "0": the exemption or reduction of tax, which a real-profit
// declaration cannot give, and Refis, whose monthly sheet 68A the import's
// sheet profile refuses for real profit while the sheet tree enables it.
inline const QStringList Respostas_Nao{QStringLiteral("In_Isencao_Reducao"), QStringLiteral("In_Refis")};

// The valid declaration of the sizes given, open with its sheet tree and
// recalculated; its key. Lists that name a country once hold one row per
// country abroad (the code table's count) when d.linhas is larger.
// The period columns of the declaration (real profit by quarter, the whole
// year, Paes answered "1") as the new-declaration routine and the
// import's R01 reader compute them.
inline QStringList Colunas_Do_Periodo()
{
    tpNovaDeclaracao &nova = User_Types_Public::Nova_Declaracao;
    nova = tpNovaDeclaracao();
    nova.In_Forma_Tributacao = QStringLiteral("1");
    nova.In_Trimestres_Apuracao_IR_CSLL.Define(QStringLiteral("0000"));
    nova.In_Trimestres_Arbitramento.Define(QStringLiteral("0000"));
    nova.In_Refis = QStringLiteral("0");
    nova.In_Paes = QStringLiteral("1");
    nova.In_Forma_Apuracao = QStringLiteral("2");
    nova.In_Situacao_Declaracao = QStringLiteral("0");
    nova.In_Desenquadramento = QStringLiteral("0");
    Geral::Calcula_Mascaras_Periodo(QStringLiteral("0101"), QStringLiteral("3112"));
    QStringList colunas;
    for (const auto &[coluna, valor] : User_Types_Public::Colunas_Declaracao(nova, 1))
        if (F_ImportarDeclaracao::Colunas_Do_Periodo().contains(coluna))
            colunas << coluna + u'=' + valor.toString();
    return colunas;
}

// The largest sizes the file's keys allow: 999-row lists, 5 establishments,
// 50 operations of each kind with 30 parties each, 50 companies abroad and
// 50 consortia of 20 participants (the child lists of the establishments are
// cut to their own limits by Cria).
inline Declaracao_Maxima_Bm::Dimensoes Dimensoes_Maximas()
{
    Declaracao_Maxima_Bm::Dimensoes d;
    d.operacoes = 50;
    d.contrapartes = 30;
    d.empresas = 50;
    return d;
}

inline int Cria(const Declaracao_Maxima_Bm::Dimensoes &d)
{
    const int chave = Declaracao_Maxima_Bm::Declaracao_Maxima(d, Respostas_Nao, Colunas_Do_Periodo());
    if (chave == 0 || !Declaracao_Teste::Completa_Cadastro(chave)
       )
        return 0;
    const QStringList paises = Paises_Exterior();
    TransactionScope escopo(Banco::db());
    const bool ok = Limita_Filhas(chave) && Quantias(chave) && Estabelecimentos(chave) && Operacoes(chave, paises)
                    && Empresas_Exterior(chave, paises) && Consorcios(chave) && Listas(chave, paises);
    if (!ok)
        return 0;
    Preenche_Linhas_Fichas_Variadas(chave, 9999);
    if (!Descricoes(chave) || !Zera_Linhas_Sem_Valor(chave))
        return 0;
    Recalcula(chave);
    escopo.commit();
    Banco::Carrega_Declaracao_Por_Id(chave);
    Tree_View::Monta_Arvore_Fichas();
    return chave;
}

}
