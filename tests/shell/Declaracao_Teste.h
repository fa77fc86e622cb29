#pragma once
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

// Stored declarations and their parent rows, written straight into the test's
// database copy.
namespace Declaracao_Teste {

// A DECLARACAO row of the usual shape: CNPJ 11.222.333/0001-81, normal
// situation, the whole year, every answer "0"; form 1 (real profit),
// qualification 1, quarterly. The names given ("In_IPI") are answered "1";
// "In_Forma_Tributacao=2" gives a column that value. Returns its key, 0 on failure.
inline int Insere(const QStringList &respostas = {})
{
    QMap<QString, QVariant> campos;
    for (const char *coluna : tpDeclaracao::Colunas_Respostas)
        campos[QString::fromLatin1(coluna)] = QStringLiteral("0");
    campos[QStringLiteral("Nu_CNPJ")] = QStringLiteral("11222333000181");
    campos[QStringLiteral("No_Nome_Empresarial")] = QStringLiteral("Metalurgica Horizonte Ltda");
    campos[QStringLiteral("In_Situacao_Declaracao")] = QStringLiteral("0");
    campos[QStringLiteral("In_Evento")] = QStringLiteral("0");
    campos[QStringLiteral("Da_Evento")] = QStringLiteral("00000000");
    campos[QStringLiteral("In_Desenquadramento")] = QStringLiteral("0");
    campos[QStringLiteral("Da_Desenquadramento")] = QStringLiteral("00000000");
    campos[QStringLiteral("In_Retificadora")] = QStringLiteral("0");
    campos[QStringLiteral("Da_Periodo_Inicial")] = QStringLiteral("0101");
    campos[QStringLiteral("Da_Periodo_Final")] = QStringLiteral("3112");
    campos[QStringLiteral("In_Forma_Tributacao")] = QStringLiteral("1");
    campos[QStringLiteral("In_Forma_Apuracao")] = QStringLiteral("2");
    campos[QStringLiteral("In_Qualificacao_PJ")] = QStringLiteral("1");
    campos[QStringLiteral("In_Tipo_Entidade_Imunes_Isentas")] = QStringLiteral("00");
    campos[QStringLiteral("In_Trimestres_Real")] = QStringLiteral("1111");
    campos[QStringLiteral("In_Trimestres_Periodo")] = QStringLiteral("1111");
    campos[QStringLiteral("In_Trimestres_Apuracao_IR_CSLL")] = QStringLiteral("0000");
    campos[QStringLiteral("In_Meses_Real")] = QStringLiteral("000000000000");
    for (const QString &resposta : respostas) {
        const QString nome = resposta.section(u'=', 0, 0);
        campos[nome] = resposta.contains(u'=') ? resposta.section(u'=', 1) : QStringLiteral("1");
    }
    QStringList marcas;
    for (qsizetype i = 0; i < campos.size(); ++i)
        marcas << QStringLiteral("?");
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("INSERT INTO DECLARACAO (%1) VALUES (%2)")
                            .arg(campos.keys().join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                        campos.values(), &q))
        return 0;
    return q.lastInsertId().toInt();
}

// The registration data of sheets 02 and 03 of a declaration filled as the
// checks want them: a known legal nature, activity, municipality and state,
// a full address, telephone and e-mail, and the representative and the person
// responsible with valid CPFs. False on failure.
inline bool Completa_Cadastro(int declaracao)
{
    const QMap<QString, QVariant> empresa = {
        {"Co_Natureza_Juridica", "2062"}, {"Co_Atividade_Economica", "2511000"}, {"Co_Tipo_Logradouro", "AV"},
        {"No_Logradouro", "Paulista"}, {"Co_Municipio", "7107"}, {"Co_UF_Logradouro", "SP"},
        {"Nu_CEP_UF_Logradouro", "01310100"}, {"Nu_DDD_Logradouro", "11"}, {"Nu_Telefone", "32145678"},
        {"No_Email", "contato@horizonte.com.br"},
    };
    QStringList atribuicoes;
    for (const QString &coluna : empresa.keys())
        atribuicoes << coluna + QStringLiteral(" = ?");
    QVariantList valores = empresa.values();
    valores << declaracao;
    if (!Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET %1 WHERE In_Declaracao = ?").arg(atribuicoes.join(u", ")),
                        valores))
        return false;
    return Banco::Executa(
        QStringLiteral("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, Nu_CPF_Representante, "
                       "Nu_DDD_Telefone_Representante, Nu_Telefone_Representante, No_Email_Representante, "
                       "No_Responsavel, Nu_CPF_Responsavel, Nu_CRC_Responsavel, Co_UF_CRC_Responsavel, "
                       "Nu_DDD_Telefone_Responsavel, Nu_Telefone_Responsavel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {declaracao, "Ana Souza", "11144477735", "11", "32145679", "ana@horizonte.com.br", "Carlos Lima", "52998224725",
         "1SP123456", "SP", "11", "32145680"});
}

inline int Ultima_Chave(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(Banco::db());
    return Banco::Executa(sql, valores, &q) ? q.lastInsertId().toInt() : 0;
}

// An operation of sheet 30 (exports) or 32 (imports).
inline int Insere_Operacao(int declaracao, const QString &ficha, int ordem)
{
    return Ultima_Chave(QStringLiteral("INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Nu_Ordem, "
                                       "No_Descricao) VALUES (?, ?, ?, ?)"),
                        {declaracao, ficha, ordem, QStringLiteral("Operação %1").arg(ordem)});
}

// A company abroad of sheet 34.
inline int Insere_Empresa(int declaracao)
{
    return Ultima_Chave(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa) VALUES (?, ?)"),
                        {declaracao, QStringLiteral("Horizonte Holdings SA")});
}

// A consortium of sheet 64: condicao "1" led by the declarant, "2" not.
inline int Insere_Consorcio(int declaracao, const QString &condicao)
{
    return Ultima_Chave(QStringLiteral("INSERT INTO PJ_PARTICIPACOES_CONSORCIOS (In_Declaracao, Nu_CNPJ_Consorcio, "
                                       "In_Condicao_Declarante) VALUES (?, ?, ?)"),
                        {declaracao, QStringLiteral("33444555000166"), condicao});
}

// An IPI establishment of sheet 19, by its six branch and check digits.
inline int Insere_Estabelecimento(int declaracao, const QString &digitos)
{
    return Ultima_Chave(QStringLiteral("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                                       "Co_Tipo_Estabelecimento, Da_Periodo_Inicial, Da_Periodo_Final) "
                                       "VALUES (?, ?, '01', '0101', '3112')"),
                        {declaracao, digitos});
}

// A revenue and a result on sheets 06 and 07 in every quarter of a
// declaration whose rows exist: the checks want the result of the period not zero.
inline bool Da_Resultado_Fichas_06_07(int declaracao)
{
    for (const char *tabela : {"PJ_DEMONSTRACAO_RESULTADO", "PJ_DEMONSTRACAO_RESULTADO_CRITERIOS"})
        if (!Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_01 = 1000, Linha_69 = 1000, Linha_71 = 1000 "
                                           "WHERE In_Declaracao = ? AND In_Coluna = 1")
                                .arg(QLatin1String(tabela)),
                            {declaracao}))
            return false;
    return true;
}

// The balance sheet, the accumulated profits, the other information and the
// social-security sheets of a declaration whose rows exist filled so that
// their checks pass: typed lines only, so that a recalculation keeps them.
inline bool Completa_Fichas_Anuais(int declaracao)
{
    const char *alteracoes[][2] = {
        {"PJ_BALANCO_PATRIMONIAL_ATIVO", "Linha_01 = 1000 WHERE In_Coluna = 2"},
        {"PJ_BALANCO_PATRIMONIAL_PASSIVO", "Linha_01 = 1000 WHERE In_Coluna = 2"},
        {"PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS", "Linha_01 = 1000 WHERE In_Coluna = 2"},
        {"PJ_BALANCO_PATRIMONIAL_PASSIVO_CRITERIOS", "Linha_01 = 1000 WHERE In_Coluna = 2"},
        {"PJ_LUCROS_PREJUIZOS_ACUMULADOS", "Linha_01 = 1, Linha_17 = 'AGO', Linha_18 = '30042011' WHERE 1"},
        {"PJ_LUCROS_PREJUIZOS_ACUMULADOS_CRITERIOS", "Linha_01 = 1 WHERE 1"},
        {"PJ_INFORMACOES_GERAIS_LUCRO_REAL", "Linha_01 = 1, Linha_15 = '1', Linha_16 = '1', Linha_17 = '1', "
                                             "Linha_18 = '1' WHERE 1"},
        {"PJ_INFORMACOES_PREVIDENCIARIAS", "Linha_01 = 1 WHERE 1"},
    };
    for (const auto &[tabela, alteracao] : alteracoes)
        if (!Banco::Executa(QStringLiteral("UPDATE %1 SET %2 AND In_Declaracao = ?")
                                .arg(QLatin1String(tabela), QLatin1String(alteracao)),
                            {declaracao}))
            return false;
    return true;
}

// A partner on sheet 60 and his income on sheet 61A, as their checks want them.
inline bool Completa_Socios(int declaracao)
{
    for (const char *ficha : {"60", "61A"})
        if (!Banco::Executa(QStringLiteral("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, N, Co_Pais, "
                                           "In_PF_PJ, Nu_CPF_CNPJ, No_Nome_Empresarial, In_Qualificacao_Socio, "
                                           "Va_Percentual_Total, Va_Percentual_Votante, Va_Trabalho) "
                                           "VALUES (?, ?, 1, '105', '02', '52998224725', 'Maria da Silva', '05', 100, 100, 1)"),
                            {declaracao, QString::fromLatin1(ficha)}))
            return false;
    return true;
}

inline bool Exclui(const QString &tabela, const QString &chave, int valor)
{
    return Banco::Executa(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabela, chave), {valor});
}

}
