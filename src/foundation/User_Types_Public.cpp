/*
 * Fills, clears, saves and restores the global records of the current declaration and
 * establishment. One template copies a declaration from either kind of row, led by tables that
 * pair a member of the record with its column and width, and the same tables drive the clearing.
 * Most texts are cut or padded to a fixed width, and codes are completed with names through
 * RetornaDados, so a load also queries the code tables and can raise. There is one saved copy of
 * each record, so a save must come before its restore and a second save replaces the first.
 */
#include "User_Types_Public.h"

#include "Mascara.h"
#include "RetornaDados.h"
#include "VarPublica.h"
#include "platform/ValueRow.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

// Slot i here and entry i of Colunas_Respostas are the same answer, and the loader pairs them by
// index alone. An answer added or moved in one array must be added or moved in the other.
const std::array<QString tpDeclaracao::*, 31> tpDeclaracao::Respostas = {
    &tpDeclaracao::In_PJ_Sujeita_Aliquota_CSLL_15, &tpDeclaracao::In_Oper_Exterior,
    &tpDeclaracao::In_Oper_Exterior_Pessoa, &tpDeclaracao::In_Doacoes_Eleitorais,
    &tpDeclaracao::In_Lucro_Exploracao, &tpDeclaracao::In_Lucro_Exterior, &tpDeclaracao::In_Fundos_Clubes,
    &tpDeclaracao::In_AtivRural, &tpDeclaracao::In_Refis, &tpDeclaracao::In_Paes, &tpDeclaracao::In_Ativo_Exterior,
    &tpDeclaracao::In_Participacao_Coligadas, &tpDeclaracao::In_Pj_Com_Exportadora,
    &tpDeclaracao::In_Efetuou_Vendas_Exportadora, &tpDeclaracao::In_Participacoes_Consorcios,
    &tpDeclaracao::In_Rendimentos_Exterior_NResidentes, &tpDeclaracao::In_Pagamentos_Exterior_NResidentes,
    &tpDeclaracao::In_Comercio_Eletronico, &tpDeclaracao::In_Royalties_Recebidos, &tpDeclaracao::In_Royalties_Pagos,
    &tpDeclaracao::In_Rendimentos_Brasil_Exterior, &tpDeclaracao::In_Pagamentos_Brasil_Exterior,
    &tpDeclaracao::In_Inovacao_Tecnologica, &tpDeclaracao::In_Capacitacao_Informatica,
    &tpDeclaracao::In_Repes_Recap, &tpDeclaracao::In_Polo_Manaus, &tpDeclaracao::In_ZPE, &tpDeclaracao::In_ALC,
    &tpDeclaracao::In_Isencao_Reducao, &tpDeclaracao::In_FinorFinamFunres, &tpDeclaracao::In_IPI,
};

// The compiler does not check the pairing: two names swapped here would put each answer in the
// other's field, and an entry left out would leave a null pointer at the end of the array.
const std::array<const char *, 31> tpDeclaracao::Colunas_Respostas = {
    "In_PJ_Sujeita_Aliquota_CSLL_15", "In_Oper_Exterior", "In_Oper_Exterior_Pessoa", "In_Doacoes_Eleitorais",
    "In_Lucro_Exploracao", "In_Lucro_Exterior", "In_Fundos_Clubes", "In_AtivRural", "In_Refis", "In_Paes",
    "In_Ativo_Exterior", "In_Participacao_Coligadas", "In_Pj_Com_Exportadora", "In_Efetuou_Vendas_Exportadora",
    "In_Participacoes_Consorcios", "In_Rendimentos_Exterior_NResidentes", "In_Pagamentos_Exterior_NResidentes",
    "In_Comercio_Eletronico", "In_Royalties_Recebidos", "In_Royalties_Pagos", "In_Rendimentos_Brasil_Exterior",
    "In_Pagamentos_Brasil_Exterior", "In_Inovacao_Tecnologica", "In_Capacitacao_Informatica", "In_Repes_Recap",
    "In_Polo_Manaus", "In_ZPE", "In_ALC", "In_Isencao_Reducao", "In_FinorFinamFunres", "In_IPI",
};

namespace User_Types_Public {

// Cuts first and pads after, so the result has exactly largura characters: with width 4, "ABCDE"
// gives "ABCD" and "AB" gives "AB" and two blanks.
QString Texto_Fixo(const QString &texto, int largura)
{
    return texto.left(largura).leftJustified(largura, u' ');
}

namespace {

// A column of the row as text: a Null, or a column the row lacks, gives "".
template <typename Linha>
QString texto(const Linha &linha, const char *coluna)
{
    const QVariant v = linha.value(QString::fromLatin1(coluna));
    return v.isNull() ? QString() : v.toString();
}

// A Null or absent column gives a field full of blanks, never a shorter one, so the width holds
// whatever the row contains.
template <typename Linha>
QString fixo(const Linha &linha, const char *coluna, int largura)
{
    return Texto_Fixo(texto(linha, coluna), largura);
}

// A Null, an absent column or a text that is not a number gives 0, as toInt does when it cannot
// convert.
template <typename Linha>
short curto(const Linha &linha, const char *coluna)
{
    return static_cast<short>(linha.value(QString::fromLatin1(coluna)).toInt());
}

// The gross revenue is stored as an amount and held as its regional text
// ("1234,5"); a damaged stored value as it is shown (full digits, or the
// stored text), whole: cut to the field, it would read as another figure.
template <typename Linha>
QString Texto_Receita(const Linha &linha)
{
    const Leitura_Valor::Leitura leitura = Leitura_Valor::Le_Valor(linha.value(QStringLiteral("Va_RBT")));
    // A blank stored value stays blank in the record, which keeps it distinct from the "0" that
    // Limpa_Declaracao_Corrente puts there.
    if (leitura.branco)
        return Texto_Fixo(QString(), 14);
    // Pads without cutting, so this is the one case in which the field can be longer than 14
    // characters.
    if (leitura.Danificado())
        return leitura.texto.leftJustified(14, u' ');
    // The count is in ten-thousandths: 12345000 gives "1234,5" followed by eight blanks.
    return Texto_Fixo(Mascara::textoRegional(leitura.numero.bruto()), 14);
}

// An empty code is answered without a query. A code that the table lacks gives the same blanks, so
// the name does not show which of the two happened.
QString Nome_Do_Codigo(const QString &codigo, const char *tabela, const char *coluna, const char *campo, int largura)
{
    if (codigo.isEmpty())
        return Texto_Fixo(QString(), largura);
    return Texto_Fixo(RetornaDados::Obtem_Descricao(QString::fromLatin1(tabela), QString::fromLatin1(coluna), codigo,
                                                    QString::fromLatin1(campo)),
                      largura);
}

// One text field of the declaration: where it is kept, which column feeds it and how wide it is.
// The member pointer lets one loop serve both the global record and the empty one being built.
struct Campo_Texto
{
    QString tpDeclaracao::*campo;
    const char *coluna;
    // Counted in characters, and used for loading as well as clearing, so both keep the same
    // width.
    int largura;
};

// The fixed-width fields of the record between the type of entity and the
// answers, and between the answers and the company's name, in record order.
const Campo_Texto Identificacao[] = {
    {&tpDeclaracao::Nu_CNPJ, "Nu_CNPJ", 14},
    {&tpDeclaracao::In_Situacao_Declaracao, "In_Situacao_Declaracao", 1},
    {&tpDeclaracao::In_Evento, "In_Evento", 1},
    {&tpDeclaracao::Da_Evento, "Da_Evento", 8},
    {&tpDeclaracao::In_Desenquadramento, "In_Desenquadramento", 1},
    {&tpDeclaracao::Da_Desenquadramento, "Da_Desenquadramento", 8},
    {&tpDeclaracao::In_Retificadora, "In_Retificadora", 1},
    {&tpDeclaracao::Nu_RecDecRetificada, "Nu_RecDecRetificada", 12},
    {&tpDeclaracao::Da_Periodo_Inicial, "Da_Periodo_Inicial", 4},
    {&tpDeclaracao::Da_Periodo_Final, "Da_Periodo_Final", 4},
    {&tpDeclaracao::In_Forma_Tributacao, "In_Forma_Tributacao", 1},
    {&tpDeclaracao::In_Forma_Apuracao, "In_Forma_Apuracao", 1},
    {&tpDeclaracao::In_Qualificacao_PJ, "In_Qualificacao_PJ", 1},
    {&tpDeclaracao::In_Tipo_Entidade_Imunes_Isentas, "In_Tipo_Entidade_Imunes_Isentas", 2},
};

// A field listed here or in Identificacao is loaded and cleared with no further code. One kept out
// of the tables, such as Co_UF_Logradouro, needs its own line in Copia_Linha_Declaracao and in
// Limpa_Declaracao_Corrente.
const Campo_Texto Mascaras[] = {
    {&tpDeclaracao::In_Trimestres_Real, "In_Trimestres_Real", 4},
    {&tpDeclaracao::In_Trimestres_Presumido, "In_Trimestres_Presumido", 4},
    {&tpDeclaracao::In_Trimestres_Arbitramento, "In_Trimestres_Arbitramento", 4},
    {&tpDeclaracao::In_Trimestres_Periodo, "In_Trimestres_Periodo", 4},
    {&tpDeclaracao::In_Periodos_Estimativa, "In_Periodos_Estimativa", 4},
    {&tpDeclaracao::In_Meses_Real, "In_Meses_Real", 12},
    {&tpDeclaracao::In_Meses_Presumido, "In_Meses_Presumido", 12},
    {&tpDeclaracao::In_Meses_Arbitramento, "In_Meses_Arbitramento", 12},
    {&tpDeclaracao::In_Meses_Periodo, "In_Meses_Periodo", 12},
    {&tpDeclaracao::In_Trimestres_Apuracao_IR_CSLL, "In_Trimestres_Apuracao_IR_CSLL", 4},
    {&tpDeclaracao::In_Meses_Apuracao_IR_CSLL, "In_Meses_Apuracao_IR_CSLL", 12},
    {&tpDeclaracao::No_Nome_Empresarial, "No_Nome_Empresarial", 150},
};

// A numeric field of the declaration, read through curto; being a number, it carries no width.
struct Contador
{
    short tpDeclaracao::*campo;
    const char *coluna;
};

const Contador Contadores[] = {
    {&tpDeclaracao::Pri_Trimestre_Periodo, "Pri_Trimestre_Periodo"},
    {&tpDeclaracao::Ult_Trimestre_Periodo, "Ult_Trimestre_Periodo"},
    {&tpDeclaracao::Pri_Mes_Periodo, "Pri_Mes_Periodo"},
    {&tpDeclaracao::Ult_Mes_Periodo, "Ult_Mes_Periodo"},
    {&tpDeclaracao::Pri_Trimestre_Arbitramento, "Pri_Trimestre_Arbitramento"},
    {&tpDeclaracao::In_Qtd_Trimestres_Periodo, "In_Qtd_Trimestres_Periodo"},
    {&tpDeclaracao::In_Qtd_Meses_Periodo, "In_Qtd_Meses_Periodo"},
};

}

namespace {

// The columns read by name, from a record or from a row of values.
template <typename Linha>
void Copia_Linha_Declaracao(const Linha &linha)
{
    // The global record is written in place, field by field. If a name lookup further down raises,
    // the fields before it already hold the new row's values.
    tpDeclaracao &d = Declaracao_Corrente;
    d.In_Declaracao = linha.value(QStringLiteral("In_Declaracao")).toInt();
    for (const Campo_Texto &c : Identificacao)
        d.*c.campo = fixo(linha, c.coluna, c.largura);
    // Each answer goes to its own slot, whatever the order of the columns.
    for (std::size_t slot = 0; slot < tpDeclaracao::Respostas.size(); ++slot)
        d.*tpDeclaracao::Respostas[slot] = fixo(linha, tpDeclaracao::Colunas_Respostas[slot], 1);
    for (const Campo_Texto &c : Mascaras)
        d.*c.campo = fixo(linha, c.coluna, c.largura);

    // The code is trimmed and not padded: Nome_Do_Codigo knows an absent code by its being empty,
    // and the lookup compares the code with the key as stored.
    d.Co_Natureza_Juridica = texto(linha, "Co_Natureza_Juridica").trimmed().left(4);
    d.No_Natureza_Juridica = Nome_Do_Codigo(d.Co_Natureza_Juridica, "CB_NATUREZA_JURIDICA", "Co_Natureza_Juridica",
                                            "No_Natureza_Juridica", 70);
    d.Co_Atividade_Economica = texto(linha, "Co_Atividade_Economica").trimmed().left(7);
    // The key column of this table is Co_Atividade, while the declaration's own column is
    // Co_Atividade_Economica.
    d.No_Atividade = Nome_Do_Codigo(d.Co_Atividade_Economica, "CB_ATIVIDADE_ECONOMICA", "Co_Atividade",
                                    "No_Atividade", 195);

    d.Co_UF_Logradouro = fixo(linha, "Co_UF_Logradouro", 2);
    for (const Contador &c : Contadores)
        d.*c.campo = curto(linha, c.coluna);
    d.Va_RBT = Texto_Receita(linha);
}

}

void Carrega_Declaracao_Corrente(const QSqlRecord &linha)
{
    Copia_Linha_Declaracao(linha);
}

namespace {

// A row of values asked for its columns by name, a hundred of them: the
// names are found through a table made once, not by comparing each with the
// row's names one after another. A name the table lacks is asked of the row
// itself (which also finds it without regard to case).
class Linha_Por_Nome
{
public:
    explicit Linha_Por_Nome(const ValueRow &linha) : m_linha(linha)
    {
        // Inserting a name again replaces its position, which is why the loop runs backwards: with
        // one name at columns 7 and 2, 7 goes in first and 2 then takes its place.
        m_posicoes.reserve(linha.count());
        // From the last: the first column of a name is the one kept.
        for (int i = linha.count() - 1; i >= 0; --i)
            m_posicoes.insert(linha.fieldName(i), i);
    }
    QVariant value(const QString &nome) const
    {
        const auto it = m_posicoes.constFind(nome);
        return it != m_posicoes.constEnd() ? m_linha.value(*it) : m_linha.value(nome);
    }

private:
    // Held by reference, so the row must outlive this object; Carrega_Declaracao_Corrente builds
    // it as a temporary for a single call.
    const ValueRow &m_linha;
    QHash<QString, int> m_posicoes;
};

}

void Carrega_Declaracao_Corrente(const ValueRow &linha)
{
    Copia_Linha_Declaracao(Linha_Por_Nome(linha));
}

// The query must already stand on a row, since its record carries values only then.
void Carrega_Declaracao_Corrente(const QSqlQuery &consulta)
{
    Carrega_Declaracao_Corrente(consulta.record());
}

void Limpa_Declaracao_Corrente()
{
    // Made once: every import and every closing clears the declaration.
    static const tpDeclaracao vazia = [] {
        tpDeclaracao d;
        for (const Campo_Texto &c : Identificacao)
            d.*c.campo = Texto_Fixo(QString(), c.largura);
        for (const Campo_Texto &c : Mascaras)
            d.*c.campo = Texto_Fixo(QString(), c.largura);
        // Answers start as "0" and not as blanks, the value that the questionnaire prints as
        // "NÃO".
        for (auto resposta : tpDeclaracao::Respostas)
            d.*resposta = QStringLiteral("0");
        // These two are also in Identificacao, whose loop has just filled them with blanks, so
        // they must be set after it.
        d.In_Desenquadramento = QStringLiteral("0");
        d.In_Retificadora = QStringLiteral("0");
        // A cleared code is four blanks, whereas a loaded declaration without a code holds "". A
        // test for an absent code has to trim first.
        d.Co_Natureza_Juridica = Texto_Fixo(QString(), 4);
        d.No_Natureza_Juridica = Texto_Fixo(QString(), 70);
        d.Co_Atividade_Economica = Texto_Fixo(QString(), 7);
        d.No_Atividade = Texto_Fixo(QString(), 195);
        d.Co_UF_Logradouro = Texto_Fixo(QString(), 2);
        d.Va_RBT = Texto_Fixo(QStringLiteral("0"), 14);
        return d;
    }();
    // The whole record is replaced, so a member not set above goes back to the initial value that
    // tpDeclaracao gives it.
    Declaracao_Corrente = vazia;
}

// Copies the record whole into the single saved slot, replacing what an earlier save left there.
void Salva_Declaracao_Corrente()
{
    Declaracao_Salva = Declaracao_Corrente;
}

// The saved copy stays as it was, so the same state can be restored more than once.
void Restaura_Declaracao_Corrente()
{
    Declaracao_Corrente = Declaracao_Salva;
}

void Carrega_Estabelecimento_Corrente(const QSqlRecord &linha)
{
    // isEmpty only says that the record has no columns; the Null test catches a record that has
    // columns but no values. In both cases the current establishment is left as it was, not
    // cleared.
    if (linha.isEmpty() || linha.value(QStringLiteral("In_Declaracao")).isNull())
        return;
    tpEstabelecimento &e = Estabelecimento_Corrente;
    e.In_Declaracao = linha.value(QStringLiteral("In_Declaracao")).toInt();
    e.In_Seq_Estabelecimento = linha.value(QStringLiteral("In_Seq_Estabelecimento")).toInt();
    e.Nu_CNPJ_Estabelecimento = fixo(linha, "Nu_CNPJ_Estabelecimento", 14);
    // Read before the prefix and the lookup, which both use it. Two-digit codes compare as text in
    // the order of their numbers: "05" comes before "06" and "10" after it. A blank code also
    // sorts before "06" and takes the first prefix.
    e.Co_Tipo_Estabelecimento = fixo(linha, "Co_Tipo_Estabelecimento", 2);
    // The types below "06" are industrial; the others are treated as industrial.
    const QString prefixo = e.Co_Tipo_Estabelecimento < QStringLiteral("06") ? QStringLiteral("Industrial / ")
                                                              : QStringLiteral("Equiparados a Industrial / ");
    // A type that the table lacks leaves the prefix alone. This name is not padded to a width.
    e.No_Tipo_Estabelecimento = prefixo
        + RetornaDados::Obtem_Descricao(QStringLiteral("CB_TIPO_ESTABELECIMENTO"), QStringLiteral("Co_Tipo_Estabelecimento"),
                                        e.Co_Tipo_Estabelecimento, QStringLiteral("No_Tipo_Estabelecimento"));
    // A Null reads as false here and in the two flags below.
    e.In_Substituto = linha.value(QStringLiteral("In_Substituto")).toBool();
    e.In_Substituido = linha.value(QStringLiteral("In_Substituido")).toBool();
    e.In_Escrit_Eletronico = linha.value(QStringLiteral("In_Escrit_Eletronico")).toBool();
    e.Da_Periodo_Inicial = fixo(linha, "Da_Periodo_Inicial", 4);
    e.Da_Periodo_Final = fixo(linha, "Da_Periodo_Final", 4);
    e.In_Cria_IPI_Meses = fixo(linha, "In_Cria_IPI_Meses", 12);
}

void Carrega_Estabelecimento_Corrente(const QSqlQuery &consulta)
{
    // Off a row, a query's record can still list the columns, so the position is tested first. The
    // current establishment then stays unchanged.
    if (!consulta.isValid())
        return;
    Carrega_Estabelecimento_Corrente(consulta.record());
}

void Limpa_Estabelecimento_Corrente()
{
    // Starts from a new record, so the numbers, flags and type name left unset below take their
    // initial values and nothing of the previous establishment remains.
    tpEstabelecimento e;
    e.Nu_CNPJ_Estabelecimento = Texto_Fixo(QString(), 14);
    e.Co_Tipo_Estabelecimento = Texto_Fixo(QString(), 2);
    e.Da_Periodo_Inicial = Texto_Fixo(QString(), 4);
    e.Da_Periodo_Final = Texto_Fixo(QString(), 4);
    e.In_Cria_IPI_Meses = Texto_Fixo(QString(), 12);
    Estabelecimento_Corrente = e;
}

void Salva_Estabelecimento_Corrente()
{
    Estabelecimento_Salvo = Estabelecimento_Corrente;
}

void Restaura_Estabelecimento_Corrente()
{
    Estabelecimento_Corrente = Estabelecimento_Salvo;
}

// Sets aside the declaration, the establishment and the company number together, so that another
// declaration can be loaded for a while. Calls do not nest: a second one before
// Restaura_Registros_Correntes overwrites the first set.
void Guarda_Registros_Correntes()
{
    Salva_Declaracao_Corrente();
    Salva_Estabelecimento_Corrente();
    Seq_Empresa_Salva = VarPublica::Seq_Empresa_Corrente;
}

// Puts back the three values that Guarda_Registros_Correntes kept, and must follow a call to it.
// Only the records in memory change; nothing is written to the database.
void Restaura_Registros_Correntes()
{
    Restaura_Declaracao_Corrente();
    Restaura_Estabelecimento_Corrente();
    VarPublica::Seq_Empresa_Corrente = Seq_Empresa_Salva;
}

// Neither the saved copies nor VarPublica::Seq_Empresa_Corrente is touched, so a state set aside
// earlier can still be restored after this.
void Limpa_Registros_Correntes()
{
    Limpa_Declaracao_Corrente();
    Limpa_Estabelecimento_Corrente();
}

}
