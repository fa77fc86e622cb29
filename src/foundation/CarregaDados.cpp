/*
 * Builds the SELECT behind each list and sets it on the caller's RecordSourceModel. For code
 * tables, fonteDaTabela turns the table and the filter into a Fonte, which Carrega_Combo_Tabela
 * joins to the checked table name; the Vincula routines write their own condition, and each new
 * source goes through vincula, which raises on failure. Names given by callers enter the SQL only
 * through tabelaSegura and colunaSegura. Some lists depend on VarPublica::Ficha_Corrente or on the
 * open declaration, so these must be set before the call.
 */
#include "CarregaDados.h"

#include "Banco.h"
#include "User_Types_Public.h"
#include "VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"

#include <QStringList>

namespace CarregaDados {

namespace {

// What follows "SELECT <colunas> FROM <table>" in a record source, and the
// values of its places.
struct Fonte
{
    // Starts with a blank, because it is appended straight after the table name; its "?" places
    // must match valores in number and order.
    QString condicao;
    QVariantList valores;
    QString colunas = QStringLiteral("*");
};

// The leading number of a text, blanks ignored ("52", " 1", "61B" gives 61);
// 0 when it has none.
double valorNumerico(const QString &texto)
{
    QString t = texto;
    // Blanks go even from the middle, so "1 2" reads as 12.
    t.remove(u' ');
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
        ++i;
    // Only a dot opens the decimals: "3.5" gives 3.5, but "3,5" stops at the comma and gives 3.
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
            ++i;
    }
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    return ok ? v : 0.0;
}

// " WHERE <coluna> IN (?, ...) ORDER BY Nu_Ordem" over the codes.
Fonte codigosPorOrdem(const QString &coluna, const QStringList &codigos, const QString &ordem)
{
    // Each code adds one "?" and one value, so the two stay in step: three codes give "IN (?, ?,
    // ?)". The column and the order go into the text unchecked and must be names written in this
    // code. The order is the caller's choice, not always Nu_Ordem.
    Fonte f;
    QStringList marcas;
    for (const QString &c : codigos) {
        marcas << QStringLiteral("?");
        f.valores << c;
    }
    f.condicao = QStringLiteral(" WHERE %1 IN (%2) ORDER BY %3").arg(coluna, marcas.join(QStringLiteral(", ")), ordem);
    return f;
}

// Two answers must not be confused: an empty Fonte is the whole table, while nullopt means no new
// source, so Carrega_Combo_Tabela only refreshes the list. The filter is compared exactly, without
// trimming or change of case.
std::optional<Fonte> fonteQualificacaoSocio(const std::optional<QString> &filtro)
{
    if (!filtro)
        return Fonte{};
    const QString coluna = QStringLiteral("In_Qualificacao_Socio");
    const QString ordem = QStringLiteral("Nu_Ordem");
    if (*filtro == u"02BRASIL") {
        // Only "02BRASIL" looks at the open sheet. It is compared as text, so 61A and 61B get
        // different lists, and a sheet not named here gets the last one.
        const QString ficha = VarPublica::Ficha_Corrente.trimmed();
        if (ficha == u"60")
            return codigosPorOrdem(coluna, {"01", "02", "09", "00"}, ordem);
        if (ficha == u"61A")
            return codigosPorOrdem(coluna, {"01", "02", "09", "10", "11", "12", "13", "14", "15", "17", "00"}, ordem);
        if (ficha == u"61B")
            return codigosPorOrdem(coluna, {"10", "11", "12", "13", "14", "15", "16", "17", "00"}, ordem);
        return codigosPorOrdem(coluna, {"01", "02", "09", "10", "11", "12", "00"}, ordem);
    }
    if (*filtro == u"02")
        return codigosPorOrdem(coluna, {"05", "06", "00"}, ordem);
    if (*filtro == u"01BRASIL")
        return codigosPorOrdem(coluna, {"03", "04", "00"}, ordem);
    if (*filtro == u"01")
        return codigosPorOrdem(coluna, {"07", "08", "00"}, ordem);
    return std::nullopt;
}

std::optional<Fonte> fonteQualificacaoRepresentante(const std::optional<QString> &filtro)
{
    if (!filtro)
        return Fonte{};
    const QString coluna = QStringLiteral("In_Qualificacao_Repre");
    // The order in which the codes are written has no effect on the list: the rows come sorted by
    // the column itself, so 0 comes before 1 and 6.
    if (*filtro == u"01")
        return codigosPorOrdem(coluna, {"1", "6", "0"}, coluna);
    if (*filtro == u"02")
        return Fonte{QStringLiteral(" ORDER BY In_Qualificacao_Repre"), {}};
    return std::nullopt;
}

// The record source of a code table's list; none when the list keeps its own.
std::optional<Fonte> fonteDaTabela(const QString &tabela, const std::optional<QString> &filtro)
{
    // The names below must be written in capitals to match; TabImpress is therefore tested as
    // "TABIMPRESS".
    const QString t = tabela.toUpper();
    const bool temFiltro = filtro.has_value();
    if (t == u"CB_UF")
        return Fonte{QStringLiteral(" ORDER BY Co_Uf"), {}, QStringLiteral("Co_Uf")};
    if (t == u"CB_PAIS") {
        // Brazil, the country the partner forms preset, is left out of the plain
        // list; the list is in the order of the names as a whole.
        if (!temFiltro)
            return Fonte{QStringLiteral(" WHERE Co_Pais >= ? OR Co_Pais <= ? ORDER BY No_Pais COLLATE NOCASE"),
                         {QStringLiteral("106"), QStringLiteral("104")}};
        // The filter's value is not read: its presence alone, even as an empty text, selects this
        // fuller list.
        return Fonte{QStringLiteral(" WHERE Co_Pais >= ? ORDER BY No_Pais COLLATE NOCASE"), {QStringLiteral("001")}};
    }
    if (t == u"CB_MOEDA")
        return temFiltro ? Fonte{QStringLiteral(" ORDER BY No_Moeda COLLATE NOCASE"), {}} : Fonte{};
    if (t == u"CB_QUALIFICACAO_SOCIO")
        return fonteQualificacaoSocio(filtro);
    if (t == u"CB_QUALIFICACAO_REPRE_LEGAL")
        return fonteQualificacaoRepresentante(filtro);
    if (t == u"CB_MUNICIPIO")
        return Fonte{QStringLiteral(" WHERE Co_Uf = ? ORDER BY No_Municipio COLLATE NOCASE"), {filtro.value_or(QString())}};
    if (t == u"CB_UNIDADE_MEDIDA")
        return Fonte{QStringLiteral(" ORDER BY No_Unidade_Medida COLLATE NOCASE"), {}};
    if (t == u"CB_TIPO_CONTRIBUINTE")
        return Fonte{QStringLiteral(" ORDER BY Co_Tipo_Contribuinte DESC"), {}};
    // Without a filter this test fails, no later branch names the table, and the Fonte at the end
    // gives all its rows. CB_PAMES below works the same way.
    if (t == u"CB_METODO" && temFiltro)   // the methods of exports ("1") or imports ("2")
        return Fonte{QStringLiteral(" WHERE In_Entr_Saida = ? ORDER BY Co_Metodo"), {valorNumerico(*filtro)}};
    if (t == u"CB_SIM_NAO")
        return Fonte{QStringLiteral(" WHERE No_SimNao <> ''"), {}};
    if (t == u"CB_PERIODO")
        return Fonte{QStringLiteral(" WHERE Co_Periodo = ?"), {QStringLiteral("00")}};
    // "0406" splits into "04" and "06", which lists the months 4 to 6.
    if (t == u"CB_PAMES" && temFiltro)   // "mmMM": the months mm to MM
        return Fonte{QStringLiteral(" WHERE In_Mes >= ? AND In_Mes <= ? ORDER BY In_Mes"), {filtro->left(2), filtro->mid(2, 2)}};
    if (t == u"CB_RECEITA_IR_CSLL_RET_FONTE") {
        // A filter of blanks counts as none here; otherwise valorNumerico would read it as 0 and
        // only the revenues marked 3 or 0 would be listed.
        if (!temFiltro || filtro->trimmed().isEmpty())
            return Fonte{};
        return Fonte{QStringLiteral(" WHERE (In_Orgao_Publico = ? OR In_Orgao_Publico = ?) ORDER BY Co_Receita"),
                     {3, valorNumerico(*filtro)}};
    }
    if (t == u"TABIMPRESS")   // the folders of one declaration offered for printing
        return Fonte{QStringLiteral(" WHERE DeclaSelec = ? ORDER BY Nu_Pasta"), {valorNumerico(filtro.value_or(QString()))}};
    if (t == u"CB_PROJETO")
        return temFiltro ? Fonte{QStringLiteral(" WHERE Co_Projeto = ?"), {QStringLiteral("0")}} : Fonte{};
    if (t == u"CB_FORMA_RECEBIMENTO") {
        // Read as a number, so a letter after the sheet's digits would not matter. Sheets other
        // than 52 and 53 fall through to the whole table.
        const double ficha = valorNumerico(VarPublica::Ficha_Corrente);
        if (ficha == 52)
            return Fonte{QStringLiteral(" WHERE Co_Forma_Recebimento <> ?"), {QStringLiteral("5")}};
        if (ficha == 53)
            return Fonte{QStringLiteral(" WHERE Co_Forma_Recebimento <> ?"), {QStringLiteral("4")}};
    }
    return Fonte{};
}

[[noreturn]] void naoExiste(long numero, const QString &descricao)
{
    throw RuntimeError::Raised(RuntimeError::Error{numero, descricao});
}

// The table's name quoted for SQL text, once the schema has it.
QString tabelaSegura(const QString &tabela)
{
    // The check comes before any SQL is put together, so an unknown table raises TableNotFound
    // here and not a syntax or query error later.
    const QString nome = Schema::tabelaSegura(Banco::db(), tabela);
    if (nome.isEmpty())
        naoExiste(RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente: ") + tabela);
    return nome;
}

QString colunaSegura(const QString &tabela, const QString &coluna)
{
    const QString nome = Schema::colunaSegura(Banco::db(), tabela, coluna);
    if (nome.isEmpty())
        naoExiste(RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: %1.%2").arg(tabela, coluna));
    return nome;
}

// The values fill the "?" places in order. A refusal by the database becomes an exception here, so
// the callers have no result to test.
void vincula(RecordSourceModel &lista, const QString &sql, const QVariantList &valores = {})
{
    if (!lista.setRecordSource(Banco::db(), sql, valores))
        throw RuntimeError::Raised(RuntimeError::fromSql(lista.error()));
}

// Starts with a blank because it follows a finished statement. Both declaration lists append this
// one text, which keeps them in the same order.
const QString OrdemDeclaracoes = QStringLiteral(
    " ORDER BY No_Nome_Empresarial COLLATE NOCASE, In_Retificadora, In_Situacao_Declaracao, Nu_CNPJ");

}

void Carrega_Combo_Tabela(RecordSourceModel &lista, const QString &tabela, const std::optional<QString> &filtro)
{
    // The name is checked before the filter is looked at, so an unknown table raises even where
    // the list would keep its source.
    const QString nome = tabelaSegura(tabela);
    const std::optional<Fonte> fonte = fonteDaTabela(tabela, filtro);
    if (!fonte) {
        if (!lista.refresh())
            throw RuntimeError::Raised(RuntimeError::fromSql(lista.error()));
        return;
    }
    // arg fills in the columns and the table before the condition is appended, so the condition's
    // own text is not searched for place markers.
    vincula(lista, QStringLiteral("SELECT %1 FROM %2").arg(fonte->colunas, nome) + fonte->condicao, fonte->valores);
}

void Vincula_Declaracoes_Ativas(RecordSourceModel &lista)
{
    vincula(lista, QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Operacao = 0 AND In_Decla_Excluida = 0")
                       + OrdemDeclaracoes);
}

void Vincula_Todas_Declaracoes(RecordSourceModel &lista)
{
    vincula(lista, QStringLiteral("SELECT * FROM DECLARACAO") + OrdemDeclaracoes);
}

void Vincula_Tabela_Declaracao(RecordSourceModel &lista, const QString &tabela)
{
    const QString nome = tabelaSegura(tabela);
    // Called for its check alone: it raises ItemNotFound when the table has no such column. The
    // name it returns is not needed, as the SQL below spells the column out.
    colunaSegura(tabela, QStringLiteral("In_Declaracao"));
    // The key is the one open at this moment; after another declaration is opened the list has to
    // be bound again.
    vincula(lista, QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ?").arg(nome),
            {User_Types_Public::Declaracao_Corrente.In_Declaracao});
}

void Vincula_Tabela_Filtrada(RecordSourceModel &lista, const QString &tabela, const QString &campo,
                             const QVariant &valor)
{
    const QString nome = tabelaSegura(tabela);
    const QString coluna = colunaSegura(tabela, campo);
    vincula(lista, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(nome, coluna), {valor});
}

QString Obtem_Nome_Evento(const QString &codigo)
{
    // The position in the list is the code, so the order must not change and a new name can only
    // go at the end, with the limit 6 below raised to match.
    static const QStringList nomes = {
        QStringLiteral("Normal"),
        QStringLiteral("Extinção"),
        QStringLiteral("Fusão"),
        QStringLiteral("Incorporação/Incorporada"),
        QStringLiteral("Incorporação/Incorporadora"),
        QStringLiteral("Cisão Total"),
        QStringLiteral("Cisão Parcial"),
    };
    const double n = valorNumerico(codigo);
    // The range is tested before the conversion to int, and the last test turns away fractions
    // such as "1.5". A text without a number reads as 0 and so gives "Normal".
    if (n < 0 || n > 6 || n != int(n))
        return QString();
    return nomes[int(n)];
}

}
