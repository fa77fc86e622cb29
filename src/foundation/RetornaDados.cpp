/*
 * Turns codes into the names kept in the code tables, and names back into codes, with one-row
 * SELECT statements built at run time. The lookups all pass through Primeira_Linha, which checks
 * the table and column names, binds the values and hands back a row or nothing; the public
 * functions choose the table and columns and add captions. A name the schema lacks or a failed
 * statement raises, while a missing row mostly gives "". Monta_Texto_Caracteristica asks no table
 * and works from its arguments alone. The two date functions at the end read the current
 * declaration and the years in VarPublica, so these must be set before them.
 */
#include "RetornaDados.h"

#include "Banco.h"
#include "Mascara.h"
#include "User_Types_Public.h"
#include "VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/StatementCache.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace RetornaDados {

namespace {

// Does not return, so the code after a guarded call may rely on what was tested:
// Obtem_Nome_Tipo_Operacao, for one, dereferences its row only when there is one.
[[noreturn]] void levanta(long numero, const QString &descricao)
{
    throw RuntimeError::Raised(RuntimeError::Error{numero, descricao});
}

// A table name cannot be bound as a value, so the text that enters the statement is the name given
// back by the schema, not the caller's.
QString tabelaSegura(const QString &tabela)
{
    const QString nome = Schema::tabelaSegura(Banco::db(), tabela);
    if (nome.isEmpty())
        levanta(RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente no banco de dados: ") + tabela);
    return nome;
}

// The column is looked for in this one table, and the error names both, as a lookup may involve
// several columns.
QString colunaSegura(const QString &tabela, const QString &coluna)
{
    const QString nome = Schema::colunaSegura(Banco::db(), tabela, coluna);
    if (nome.isEmpty())
        levanta(RuntimeError::ItemNotFound,
                QStringLiteral("Campo inexistente na tabela %1: %2").arg(tabela, coluna));
    return nome;
}

// The first row, in stored order, of the table where every condition holds;
// with no columns given, the row's every column.
std::optional<QSqlRecord> Primeira_Linha(const QString &tabela, const QList<Condicao> &condicoes,
                                         const QStringList &colunas = {})
{
    // The table is checked before its columns, so that an unknown table raises TableNotFound and
    // not an error about a column.
    const QString nome = tabelaSegura(tabela);
    QStringList selecionadas;
    for (const QString &c : colunas)
        selecionadas << colunaSegura(tabela, c);
    QStringList igualdades;
    for (const Condicao &c : condicoes)
        igualdades << colunaSegura(tabela, c.coluna) + QStringLiteral(" = ?");

    // For Obtem_Nome_Pais this selects No_Pais from CB_PAIS where Co_Pais equals the bound code.
    // With no conditions the WHERE is left out and the table's first row is taken.
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(selecionadas.isEmpty() ? QStringLiteral("*") : selecionadas.join(QStringLiteral(", ")), nome);
    if (!igualdades.isEmpty())
        sql += QStringLiteral(" WHERE ") + igualdades.join(QStringLiteral(" AND "));
    // The order makes the choice fixed when several rows match. It needs an ordinary SQLite table,
    // one that has a rowid.
    sql += QStringLiteral(" ORDER BY rowid LIMIT 1");

    // The statement of the operation's cache when one is open: a long run
    // (an import, a recalculation) asks the same code tables row after row.
    const StatementCache::Statement q(Banco::db(), sql);
    // Placeholders are numbered from 0 in the order of condicoes, the same order in which
    // igualdades was built.
    for (int i = 0; i < condicoes.size(); ++i)
        q->bind(i, condicoes[i].valor);
    // A statement that fails raises; one that runs and finds nothing gives nullopt, so callers can
    // tell a database error from an absent code.
    if (!q->select())
        throw RuntimeError::Raised(RuntimeError::fromSql(q->lastError()));
    if (!q->next())
        return std::nullopt;
    return q->record();
}

QString texto(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

// No row, a Null field and a field of blanks all give "". A caller that must tell them apart, as
// Obtem_Nome_Tipo_Operacao does, asks Primeira_Linha itself.
QString Campo(const QString &tabela, const QList<Condicao> &condicoes, const QString &campo)
{
    const auto linha = Primeira_Linha(tabela, condicoes, {campo});
    return linha ? texto(linha->value(0)) : QString();
}

// Only the exact text "1" is a yes: "0", a blank and "" all give "NÃO".
QString Sim_Nao(const QString &resposta)
{
    return resposta == u"1" ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

// Whether a code is one of the codes of a list written "1 4 8 9".
bool Pertence(const QString &codigo, const QString &lista)
{
    // Whole codes are compared, so "1" is not found in "06 11 12". An empty code belongs to no
    // list, since empty parts are skipped.
    return lista.split(u' ', Qt::SkipEmptyParts).contains(codigo.trimmed());
}

}

QString Obtem_Descricao(const QString &tabela, const QList<Condicao> &condicoes, const QString &campo,
                        const QString &segundoCampo)
{
    QStringList colunas{campo};
    if (!segundoCampo.isEmpty())
        colunas << segundoCampo;
    const auto linha = Primeira_Linha(tabela, condicoes, colunas);
    if (!linha)
        return QString();
    // Positions follow the order of colunas: 0 is campo, 1 is segundoCampo. Each part is trimmed
    // before joining, so "AB " and " CD" give "ABCD".
    QString resultado = texto(linha->value(0));
    if (!segundoCampo.isEmpty())
        resultado += texto(linha->value(1));
    return resultado;
}

QString Obtem_Descricao(const QString &tabela, const QString &colunaChave, const QVariant &valor,
                        const QString &campo, const QString &segundoCampo)
{
    return Obtem_Descricao(tabela, {{colunaChave, valor}}, campo, segundoCampo);
}

// The table comes last here, unlike in Obtem_Descricao. Swapping campo and tabela still compiles,
// as both are strings.
QString Obtem_Valor_Consulta(const QList<Condicao> &condicoes, const QString &campo, const QString &tabela)
{
    return Campo(tabela, condicoes, campo);
}

QString Obtem_Nome_Tipo_Contribuinte(const QString &codigo)
{
    return Campo(QStringLiteral("CB_TIPO_CONTRIBUINTE"), {{QStringLiteral("Co_Tipo_Contribuinte"), codigo}},
                 QStringLiteral("No_Tipo_Contribuinte"));
}

QString Obtem_Nome_Pais(const QString &codigo)
{
    return Campo(QStringLiteral("CB_PAIS"), {{QStringLiteral("Co_Pais"), codigo}}, QStringLiteral("No_Pais"));
}

QString Obtem_Nome_Tipo_Operacao(const QString &ficha, const QString &codigo)
{
    // Only the beginning of the sheet's text is compared, so a longer text that starts with "30"
    // or "31" also counts as exports.
    const QString prefixo = ficha.startsWith(u"30") || ficha.startsWith(u"31") ? QStringLiteral("Exportações: ")
                                                                                : QStringLiteral("Importações: ");
    const auto linha = Primeira_Linha(QStringLiteral("CB_TIPO_OPERACAO"), {{QStringLiteral("Co_Tipo_Operacao"), codigo}},
                                      {QStringLiteral("No_Tipo_Operacao")});
    if (!linha)
        levanta(RuntimeError::NoCurrentRecord, QStringLiteral("Tipo de operação inexistente: ") + codigo);
    return prefixo + texto(linha->value(0));
}

QString Obtem_Nome_Forma_Tributacao(const QString &codigo, int modo)
{
    // The row is the same for either mode; modo only picks which of its two name columns is read.
    return Campo(QStringLiteral("CB_FORMA_TRIBUTACAO"), {{QStringLiteral("In_Tributacao"), codigo}},
                 modo == 1 ? QStringLiteral("No_Tributacao") : QStringLiteral("No_Trib_ArqGer"));
}

QString Obtem_Nome_Situacao(const QString &codigo, int modo)
{
    return Campo(QStringLiteral("CB_SITUACAO"), {{QStringLiteral("In_Situacao"), codigo}},
                 modo == 1 ? QStringLiteral("No_Situacao") : QStringLiteral("No_Situacao_ArqGer"));
}

// These tables are read by position: the name is the second column, or, for the
// establishment types, the third after the group.
QString Obtem_Nome_Codigo_Tabela(const QString &codigo, int tipo)
{
    switch (tipo) {
    case 1: {
        // No columns are given, so the row comes in the table's own column order. Moving a column
        // of the table would change what is printed here.
        const auto linha = Primeira_Linha(QStringLiteral("CB_TIPO_ESTABELECIMENTO"),
                                          {{QStringLiteral("Co_Tipo_Estabelecimento"), codigo}});
        if (!linha)
            return QString();
        const QString grupo = texto(linha->value(0));
        // A group other than "1" or "2" adds no prefix, and the name then stands alone.
        const QString prefixo = grupo == u"1"   ? QStringLiteral(" Industrial / ")
                                : grupo == u"2" ? QStringLiteral(" Equiparados a Industrial / ")
                                                : QString();
        return prefixo + texto(linha->value(2));
    }
    case 2:
    case 3: {
        const bool pais = tipo == 2;
        const auto linha = Primeira_Linha(pais ? QStringLiteral("CB_PAIS") : QStringLiteral("CB_CONDICAO_PESSOA"),
                                          {{pais ? QStringLiteral("Co_Pais") : QStringLiteral("Co_Condicao_Pessoa"), codigo}});
        return linha ? texto(linha->value(1)) : QString();
    }
    default:
        return QString();
    }
}

QString Converte_Qualificacao_Entidade(const QString &formaTributacao, const QString &qualificacao,
                                       const QString &tipoEntidade, int direcao)
{
    // The trimmed form serves both the tests and the condition daForma, so "7 " finds the rows
    // stored under "7".
    const QString forma = formaTributacao.trimmed();
    if (Pertence(forma, QStringLiteral("1 2 3 4 5 8 9"))) {
        const QString tabela = QStringLiteral("CB_Qualificacao");
        if (direcao == 0)
            return QStringLiteral("Qualificação da Pessoa Jurídica:  ")
                + Campo(tabela, {{QStringLiteral("In_Qualificacao"), qualificacao}}, QStringLiteral("No_Qualificacao"));
        // In this direction qualificacao carries a name, which must equal the stored one and come
        // without the printed caption.
        return Campo(tabela, {{QStringLiteral("No_Qualificacao"), qualificacao}}, QStringLiteral("In_Qualificacao"));
    }
    if (Pertence(forma, QStringLiteral("6 7"))) {
        const QString tabela = QStringLiteral("CB_TIPO_ENTIDADE_IMUNES_ISENTAS");
        // The form is a condition of both lookups below, so an entity type counts only under the
        // declared form.
        const Condicao daForma{QStringLiteral("In_Forma_Tributacao"), forma};
        if (direcao == 0)
            return QStringLiteral("Tipo de Entidade:  ")
                + Campo(tabela, {daForma, {QStringLiteral("Co_Tipo_Entidade_Imunes_Isentas"), tipoEntidade}},
                        QStringLiteral("No_Tipo_Entidade_Imunes_Isentas"));
        return Campo(tabela, {daForma, {QStringLiteral("No_Tipo_Entidade_Imunes_Isentas"), tipoEntidade}},
                     QStringLiteral("Co_Tipo_Entidade_Imunes_Isentas"));
    }
    return QString();
}

// Each case sets a caption only when its item applies, and the last line adds the answer or gives
// "". An item that is not a number becomes 0 and falls to the default.
QString Monta_Texto_Caracteristica(const QString &formaTributacao, const QString &qualificacao, const QString &item,
                                   const QString &resposta, const QString &segundaResposta)
{
    const QString &f = formaTributacao;
    const QString q = qualificacao.trimmed();
    QString legenda;
    switch (item.trimmed().toInt()) {
    case 1: {
        QString linha = QStringLiteral("Operações com o Exterior:  ") + Sim_Nao(resposta);
        if (resposta == u"1")
            linha += QStringLiteral("\r\n          Operações com Pessoa Vinculada/Interposta Pessoa/País com Tributação "
                                    "Favorecida:  ")
                + Sim_Nao(segundaResposta);
        return linha;
    }
    // The form is tested by exclusion, so a blank form gets this caption, while the other form
    // tests refuse it.
    case 2:
        if (!Pertence(f, QStringLiteral("6 7")))
            legenda = QStringLiteral("Doações a Campanhas Eleitorais:  ");
        break;
    case 3:
        if (Pertence(f, QStringLiteral("1 4 8 9")) && q == u"1")
            legenda = QStringLiteral("Lucro da Exploração:  ");
        break;
    // For forms 2 and 5 segundaResposta is a condition and is not printed, unlike in item 1, where
    // it is the second answer.
    case 4:
        if (Pertence(f, QStringLiteral("1 3 4 8 9")) || (Pertence(f, QStringLiteral("2 5")) && segundaResposta == u"1"))
            legenda = QStringLiteral("Participações no Exterior:  ");
        break;
    // For form 7 the argument qualificacao must hold the two-digit entity type: "06" passes, "6"
    // does not.
    case 5:
        if (Pertence(f, QStringLiteral("1 2 3 4 5 8 9")) || (f.trimmed() == u"7" && Pertence(q, QStringLiteral("06 11 12"))))
            legenda = QStringLiteral("Administradora de Fundos e Clubes de Investimento:  ");
        break;
    case 7:
        legenda = QStringLiteral("Ativos no Exterior:  ");
        break;
    case 8:
        if (Pertence(f, QStringLiteral("2 5")) && segundaResposta == u"1" && q == u"1")
            legenda = QStringLiteral("Isenção e Redução do Imposto:  ");
        break;
    case 9:
        if (Pertence(f, QStringLiteral("1 4 8 9")) && q == u"1")
            legenda = QStringLiteral("Atividade Rural:  ");
        break;
    case 10:
        if (Pertence(f, QStringLiteral("1 4 8 9")) && q != u"0")
            legenda = QStringLiteral("Finor/Finam/Funres:  ");
        break;
    default:
        break;
    }
    return legenda.isEmpty() ? QString() : legenda + Sim_Nao(resposta);
}

QString Obtem_Ano_Declaracao()
{
    // A cleared declaration holds a blank situation, not "0", and so gives the exercise year.
    return User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao == u"0" ? VarPublica::Ano_Calendario
                                                                                : VarPublica::Ano_Exercicio;
}

QString Formata_Data_Periodo(const QString &limite)
{
    const QString ano = Obtem_Ano_Declaracao().trimmed();
    // With the year 2010, "0101" becomes "31122009" and is shown as 31/12/2009, while "3103"
    // becomes "31032010" and is shown as 31/03/2010.
    if (limite == u"0101")
        return Mascara::formata(QStringLiteral("3112") + QString::number(ano.toInt() - 1), Mascara::Padrao_Data);
    return Mascara::formata(limite + ano, Mascara::Padrao_Data);
}

}
