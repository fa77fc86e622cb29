/*
 * Turns a stored row and a new declaration into comparable texts and reports whether they differ.
 * Both sources are first wrapped as a Campos function that gives a column's text by name, so the
 * same tables and loops build both sides. Compara gathers the signatures and answer strings and
 * has the summary descriptions written, and the two public comparisons then decide on Diferentes.
 * The order of the tables fixes the position of each field, so moving an entry or changing a width
 * shifts what follows it.
 */
#include "Assinatura_Declaracao.h"
#include "Assinatura_Declaracao_Campos.h"

#include "foundation/User_Types_Public.h"

#include <QHash>
#include <QSqlRecord>

namespace Assinatura_Declaracao {

namespace {

struct Campo
{
    const char *coluna;
    // Number of characters the column takes in the text, whatever the length of its value.
    int largura;
};

// Signature positions 1 to 42.
constexpr Campo Campos_Iniciais[] = {
    {"In_Evento", 1},           {"Da_Evento", 8},           {"In_Desenquadramento", 1},
    {"Da_Desenquadramento", 8}, {"Da_Periodo_Inicial", 4},  {"Da_Periodo_Final", 4},
    {"In_Forma_Tributacao", 1}, {"In_Forma_Apuracao", 1},   {"In_Qualificacao_PJ", 1},
    {"In_Tipo_Entidade_Imunes_Isentas", 2},
    {"In_Oper_Exterior", 1},    {"In_Doacoes_Eleitorais", 1}, {"In_Lucro_Exploracao", 1},
    {"In_Lucro_Exterior", 1},   {"In_Fundos_Clubes", 1},
    {"In_Oper_Exterior_Pessoa", 1}, {"In_AtivRural", 1},    {"In_Isencao_Reducao", 1},
    {"In_Refis", 1},            {"In_Paes", 1},             {"In_IPI", 1},
};

// Signature positions 43 to 110.
constexpr Campo Campos_Mascaras[] = {
    {"In_Trimestres_Real", 4},         {"In_Meses_Real", 12},
    {"In_Trimestres_Presumido", 4},    {"In_Meses_Presumido", 12},
    {"In_Trimestres_Arbitramento", 4}, {"In_Meses_Arbitramento", 12},
    {"In_Trimestres_Periodo", 4},      {"In_Meses_Periodo", 12},
    {"In_Trimestres_Apuracao_IR_CSLL", 4},
};

// Signature positions 111 to 130, answer-string positions 20 to 39.
constexpr const char *Respostas_Finais[] = {
    "In_Ativo_Exterior", "In_Participacao_Coligadas", "In_Comercio_Eletronico", "In_Royalties_Recebidos",
    "In_Royalties_Pagos", "In_Rendimentos_Brasil_Exterior", "In_Pagamentos_Brasil_Exterior",
    "In_Inovacao_Tecnologica", "In_Capacitacao_Informatica", "In_Repes_Recap", "In_Polo_Manaus", "In_ZPE",
    "In_ALC", "In_FinorFinamFunres", "In_Pj_Com_Exportadora", "In_Efetuou_Vendas_Exportadora",
    "In_Rendimentos_Exterior_NResidentes", "In_Pagamentos_Exterior_NResidentes", "In_Participacoes_Consorcios",
    "In_PJ_Sujeita_Aliquota_CSLL_15",
};

// Answer-string positions 1 to 19.
constexpr Campo Respostas_Iniciais[] = {
    {"In_Forma_Tributacao", 1}, {"In_Forma_Apuracao", 1}, {"In_Qualificacao_PJ", 1},
    {"In_Tipo_Entidade_Imunes_Isentas", 2}, {"In_AtivRural", 1}, {"In_Retificadora", 1},
    {"In_Doacoes_Eleitorais", 1}, {"In_Lucro_Exploracao", 1}, {"In_Lucro_Exterior", 1}, {"In_Fundos_Clubes", 1},
    {"In_Oper_Exterior_Pessoa", 1}, {"In_Isencao_Reducao", 1}, {"In_Refis", 1}, {"In_Paes", 1},
    {"In_Trimestres_Apuracao_IR_CSLL", 4},
};

QString Fixo(const Campos &campos, const Campo &c)
{
    return User_Types_Public::Texto_Fixo(campos(c.coluna), c.largura);
}

QString Assinatura(const Campos &campos)
{
    QString texto;
    // The fixed part is 31 + 11 characters from the first table, 68 from the masks and 20 from the
    // final answers, 130 in all; the extra 12 leave room for the receipt number.
    texto.reserve(Tamanho_Assinatura_Fixa + 12);
    for (const Campo &c : Campos_Iniciais)
        texto += Fixo(campos, c);
    for (const Campo &c : Campos_Mascaras)
        texto += Fixo(campos, c);
    for (const char *coluna : Respostas_Finais)
        texto += Fixo(campos, {coluna, 1});
    return texto + campos("Nu_RecDecRetificada").trimmed();
}

QString Respostas(const Campos &campos, bool aparaRecibo)
{
    QString texto;
    for (const Campo &c : Respostas_Iniciais)
        texto += Fixo(campos, c);
    for (const char *coluna : Respostas_Finais)
        texto += Fixo(campos, {coluna, 1});
    const QString recibo = campos("Nu_RecDecRetificada");
    // Only the new declaration has its receipt trimmed, so blanks around a stored number remain in
    // the answer string, though the signatures trim both.
    return texto + (aparaRecibo ? recibo.trimmed() : recibo);
}

tpComparacao Compara(const QSqlRecord &existente, tpNovaDeclaracao &nova)
{
    tpComparacao c;
    c.Assinatura_Existente = Monta_Assinatura_Existente(existente);
    Descreve_Declaracao_Existente(existente);
    c.Respostas_Existente = Monta_Respostas_Existente(existente);
    // Building the new signature may change In_Forma_Apuracao in the record, so it comes before
    // the description and the answer string, which would otherwise show the unadjusted value. The
    // stored row is read as it is.
    c.Assinatura_Nova = Monta_Assinatura_Nova(nova);
    Descreve_Nova_Declaracao(nova);
    c.Respostas_Nova = Monta_Respostas_Nova(nova);
    return c;
}

}

Campos Campos_Nova(const tpNovaDeclaracao &registro)
{
    QHash<QString, QString> valores;
    for (const auto &[coluna, valor] : User_Types_Public::Colunas_Declaracao(registro, 0))
        valores.insert(coluna, valor.toString());
    // The function holds its own table of values, so it may outlive the record but does not see
    // later changes to it. A column missing from the table gives an empty text.
    return [valores](const char *coluna) { return valores.value(QString::fromLatin1(coluna)); };
}

Campos Campos_Existente(const QSqlRecord &linha)
{
    return [linha](const char *coluna) {
        const QVariant v = linha.value(QString::fromLatin1(coluna));
        return v.isNull() ? QString() : v.toString();
    };
}

void Ajusta_Forma_Apuracao(tpNovaDeclaracao &registro)
{
    const QString forma = registro.In_Forma_Tributacao.trimmed();
    // With form "3" and assessment "1" the assessment becomes "2"; with form "1" it is left alone.
    if (forma == u"2" || forma == u"3" || forma == u"5" || forma == u"8" || forma == u"9")
        registro.In_Forma_Apuracao = QStringLiteral("2");
}

QString Monta_Assinatura_Nova(tpNovaDeclaracao &registro)
{
    Ajusta_Forma_Apuracao(registro);
    return Assinatura(Campos_Nova(registro));
}

QString Monta_Assinatura_Existente(const QSqlRecord &linha)
{
    return Assinatura(Campos_Existente(linha));
}

QString Monta_Respostas_Nova(const tpNovaDeclaracao &registro)
{
    return Respostas(Campos_Nova(registro), true);
}

QString Monta_Respostas_Existente(const QSqlRecord &linha)
{
    return Respostas(Campos_Existente(linha), false);
}

tpComparacao Compara_Assinaturas(const QSqlRecord &existente, tpNovaDeclaracao &nova)
{
    tpComparacao c = Compara(existente, nova);
    // The comparison covers the whole receipt number, so two declarations that rectify different
    // receipts differ even when their answers agree.
    c.Diferentes = c.Assinatura_Existente == c.Assinatura_Nova ? 0 : 1;
    return c;
}

tpComparacao Compara_Prefixo_Assinaturas(const QSqlRecord &existente, tpNovaDeclaracao &nova)
{
    tpComparacao c = Compara(existente, nova);
    // With equal fixed parts, receipts beginning 12 and 13 count as equal, since position 131
    // holds "1" in both. A missing receipt against one beginning with 1 differs, because that text
    // ends at position 130.
    c.Diferentes = c.Assinatura_Existente.left(Tamanho_Prefixo) == c.Assinatura_Nova.left(Tamanho_Prefixo) ? 0 : 1;
    return c;
}

}
