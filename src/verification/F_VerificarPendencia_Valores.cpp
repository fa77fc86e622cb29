// Every stored number of the declaration's sheets checked by the delivery
// file's own rule (Campo_Entrega), one value at a time: what the writing
// would refuse at its row is an error of the verification first. The fields
// are the writer's own (Leiaute_Entrega); SQLite picks the rows the rule may
// refuse, and the rule judges them. A row's place (its period and value
// column) is judged by the one reader of a place (Leitura_Lugar), as the
// writer and the sheets read it: a row out of place, and a second row for a
// place another row holds, is named, and what reads its place is left.
#include "verification/F_VerificarPendencia.h"

#include "foundation/Banco.h"
#include "foundation/Leitura_Lugar.h"
#include "foundation/Linhas_Sem_Pai.h"
#include "foundation/VarPublica.h"
#include "platform/PreparedStatement.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/StatementCache.h"
#include "sheets/forms/Config_Bound.h"
#include "sheets/lists/IPI_Rotinas.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Celulas_Danificadas.h"
#include "sheets/model/Lugares_Incertos.h"
#include "sheets/model/Config_Fichas.h"
#include "sheets/model/Leiaute_Entrega.h"
#include "foundation/User_Types_Public.h"
#include "verification/F_VerificarPendencia_Listas.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace F_VerificarPendencia {

namespace {

using Campo_Entrega::Formato_Numero;
using Leiaute_Entrega::Campo_Numero;
using Leiaute_Numeros = Leiaute_Entrega::Numeros_Ficha;

const QString Codigo_Coluna_Inexistente = QStringLiteral("001457");
const QString Codigo_Campo_Largo = QStringLiteral("001462");
const QString Codigo_Negativo = QStringLiteral("001463");
const QString Codigo_Nao_Numero = QStringLiteral("001464");
const QString Codigo_Periodo_Inexistente = QStringLiteral("001465");
const QString Codigo_Lugar_Repetido = QStringLiteral("001466");
const QString Codigo_Sem_Pai = QStringLiteral("001468");


// The columns of each table the check reads (a sheet's, its parent's), read
// from the schema once for the run: every sheet asks which of them its table
// has. Kept by node, so that a table's list stays where it is while others
// are read.
class Colunas_Tabelas
{
public:
    // None for a name the database has no table of.
    const QStringList &De(const QString &tabela)
    {
        const QString chave = tabela.toLower();
        auto it = lidas.find(chave);
        if (it == lidas.end())
            it = lidas.emplace(chave, Schema::colunas(Banco::db(), tabela)).first;
        return it->second;
    }
    bool Tem(const QString &tabela, const QString &coluna)
    {
        return De(tabela).contains(coluna, Qt::CaseInsensitive);
    }
    // The name quoted for SQL text, or empty where the table has none such
    // (as Schema::tabelaSegura and colunaSegura).
    QString Tabela_Segura(const QString &tabela) { return De(tabela).isEmpty() ? QString() : Aspas(tabela); }
    QString Coluna_Segura(const QString &tabela, const QString &coluna)
    {
        return Tem(tabela, coluna) ? Aspas(coluna) : QString();
    }

private:
    static QString Aspas(const QString &nome) { return u'"' + nome + u'"'; }

    std::map<QString, QStringList> lidas;
};

// The query of the declaration's rows of a sheet's table, of the sheet
// alone where the table keeps several (In_Ficha), the table's row as "c": its
// FROM and WHERE, the values they bind and its order. A table whose rows hang
// on a parent's (an establishment, an operation, a company, a consortium) is
// read through the parent's rows of the declaration ("p").
struct Consulta_Linhas
{
    QString colunasPai;   // the parent's row as its own issues name it
    QString origem;       // FROM ... WHERE ...
    QString ordem;
    QVariantList valores;
    // The same rows as the table alone ("c") and the test that a row is the
    // declaration's (of the sheet's), which binds the same values: for a
    // query that tests each row's values first.
    QString tabela;
    QString daDeclaracao;
    // The column of the row's owner: the declaration, or the parent's key;
    // as SQL names it (quoted), and as the row's field.
    QString dono;
    QString campoDono;

    bool Vazia() const { return origem.isEmpty(); }
};

Consulta_Linhas Monta_Consulta(const QString &ficha, const QString &tabela, Colunas_Tabelas &colunas,
                               bool daFicha = true)
{
    const QString nome = colunas.Tabela_Segura(tabela);
    if (nome.isEmpty())
        return {};
    Consulta_Linhas consulta;
    consulta.ordem = QStringLiteral(" ORDER BY c.rowid");
    const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    if (colunas.Tem(tabela, QStringLiteral("In_Declaracao"))) {
        consulta.origem = QStringLiteral(" FROM %1 AS c WHERE c.In_Declaracao = ?").arg(nome);
        consulta.daDeclaracao = QStringLiteral("c.In_Declaracao = ?");
        consulta.dono = consulta.campoDono = QStringLiteral("In_Declaracao");
    } else {
        const std::optional<Linhas_Sem_Pai::Pai> pai = Linhas_Sem_Pai::Pai_Da_Tabela(tabela);
        if (!pai)
            return {};
        const QString &tabelaPai = pai->tabela, &nomePai = pai->nome, &filho = pai->filho, &chave = pai->chave;
        // The parent's row as its own issues name it: a list's number, an establishment's CNPJ digits.
        if (colunas.Tem(tabelaPai, QStringLiteral("N")))
            consulta.colunasPai += QStringLiteral(", p.N AS Pai_N");
        else if (colunas.Tem(tabelaPai, QStringLiteral("Nu_Ordem")))
            consulta.colunasPai += QStringLiteral(", p.Nu_Ordem AS Pai_N");
        if (colunas.Tem(tabelaPai, QStringLiteral("Nu_CNPJ_Estabelecimento")))
            consulta.colunasPai += QStringLiteral(", p.Nu_CNPJ_Estabelecimento AS Pai_Estabelecimento");
        consulta.origem = QStringLiteral(" FROM %1 AS c INNER JOIN %2 AS p ON c.%3 = p.%4 WHERE p.In_Declaracao = ?")
                              .arg(nome, nomePai, filho, chave);
        consulta.ordem = QStringLiteral(" ORDER BY p.rowid, c.rowid");
        consulta.daDeclaracao =
            QStringLiteral("c.%1 IN (SELECT p.%2 FROM %3 AS p WHERE p.In_Declaracao = ?)").arg(filho, chave, nomePai);
        consulta.dono = filho;
        consulta.campoDono = pai->campoFilho;
    }
    consulta.tabela = nome;
    consulta.valores = {declaracao};
    if (daFicha && colunas.Tem(tabela, QStringLiteral("In_Ficha"))) {
        consulta.origem += QStringLiteral(" AND c.In_Ficha = ?");
        consulta.daDeclaracao += QStringLiteral(" AND c.In_Ficha = ?");
        consulta.valores << ficha;
    }
    return consulta;
}

// Every row of the query, each with its rowid (Id_Linha_Gravada), in order.
Listas::Linhas_Lista Le_Linhas(const Consulta_Linhas &consulta)
{
    return Listas::Linhas_Lista::Le(QStringLiteral("SELECT c.*, c.rowid AS Id_Linha_Gravada") + consulta.colunasPai
                                        + consulta.origem + consulta.ordem,
                                    consulta.valores);
}

// The bounds past which the rule may refuse a number of a field: within a
// fraction of a unit of the field's last decimal from what the field holds,
// or beyond it (the rule rounds to the field's decimals first, and an
// amount's range is narrower than a wide field's); any negative one where the
// field has no sign.
struct Limites
{
    double acima = 0;
    double abaixo = 0;
    bool inteiro = false;   // a whole number's field, which takes a text of digits
    int largura = 0;
};

Limites Limites_Do_Campo(const Campo_Numero &campo)
{
    const int decimais = std::clamp(campo.formato.decimais, 0, 4);
    const double unidade = std::pow(10.0, -decimais);
    // The largest amount (Valor), a little below it.
    constexpr double Maximo_Valor = 9.2e14;
    Limites limites;
    limites.acima = std::min(std::pow(10.0, campo.largura - decimais) - 0.75 * unidade, Maximo_Valor);
    limites.abaixo = campo.formato.comSinal
                         ? -std::min(std::pow(10.0, campo.largura - 1 - decimais) - 0.75 * unidade, Maximo_Valor)
                         : 0.0;
    // Taken as SQL's BETWEEN takes them, the bounds themselves inside: a step further in.
    limites.acima = std::nextafter(limites.acima, 0.0);
    limites.abaixo = std::nextafter(limites.abaixo, 0.0);
    limites.inteiro = decimais == 0;
    limites.largura = campo.largura;
    return limites;
}

// SQL's test of a stored value of a field that the rule may refuse. SQLite
// orders any text and any BLOB above every number, so that the bounds pick
// them too (a text of blanks as well, which the rule passes). A whole
// number's field takes a text of digits: only one from the field's width, or
// from the 15 digits an amount may not hold, or with another character (a
// blank too), is picked, with any number past the bounds and any BLOB.
// Loose on purpose: the rule judges what it picks. The column is compared
// as stored ("+", no affinity): a text column would otherwise turn the bounds
// into texts, and a text of digits would fall between them.
void Suspeito(QString &saida, const QString &nome, const Limites &limites, QVariantList &valores)
{
    const auto coluna = [&saida, &nome] {
        saida += QLatin1StringView("+c.\"");
        saida += nome;
        saida += u'"';
    };
    saida += u'(';
    coluna();
    saida += QLatin1StringView(" NOT BETWEEN ? AND ?");
    valores << limites.abaixo << limites.acima;
    if (limites.inteiro) {
        saida += QLatin1StringView(" AND (");
        coluna();
        saida += QLatin1StringView(" < '' OR ");
        coluna();
        saida += QLatin1StringView(" >= x'' OR ");
        coluna();
        saida += QLatin1StringView(" GLOB '*[^0-9]*' OR length(");
        coluna();
        saida += QLatin1StringView(") >= ?)");
        valores << std::min(limites.largura, 15);
    }
    saida += u')';
}

using Colunas_Limites = QList<std::pair<QString, Limites>>;

// The tests joined by OR in a balanced tree: SQLite compiles a long chain
// of them in a time that grows with its square. The values are bound in the
// order of the columns.
void Uniao(QString &saida, const Colunas_Limites &colunas, qsizetype inicio, qsizetype fim, QVariantList &valores)
{
    if (fim - inicio == 1) {
        Suspeito(saida, colunas[inicio].first, colunas[inicio].second, valores);
        return;
    }
    const qsizetype meio = inicio + (fim - inicio) / 2;
    saida += u'(';
    Uniao(saida, colunas, inicio, meio, valores);
    saida += QLatin1StringView(" OR ");
    Uniao(saida, colunas, meio, fim, valores);
    saida += u')';
}

// The rows with a value the rule may refuse in any value column: each
// column of the table tested once, by the loosest bounds its number fields
// have in the record of any value column. The columns are the table's own,
// as its description spells them (Campos_Numero takes them from the schema's
// list), so that they go into the text quoted without another look-up.
QString Suspeitos(const Leiaute_Numeros &leiaute, QVariantList &valores)
{
    Colunas_Limites porColuna;
    QHash<QString, qsizetype> lugar;
    for (const QList<Campo_Numero> &campos : leiaute.campos) {
        for (const Campo_Numero &campo : campos) {
            const Limites novo = Limites_Do_Campo(campo);
            const auto it = lugar.constFind(campo.coluna);
            if (it == lugar.cend()) {
                lugar.insert(campo.coluna, porColuna.size());
                porColuna.append({campo.coluna, novo});
                continue;
            }
            Limites &limites = porColuna[*it].second;
            limites.acima = std::min(limites.acima, novo.acima);
            limites.abaixo = std::max(limites.abaixo, novo.abaixo);
            limites.inteiro = limites.inteiro || novo.inteiro;
            limites.largura = std::min(limites.largura, novo.largura);
        }
    }
    if (porColuna.isEmpty())
        return QStringLiteral("0");
    QString uniao;
    uniao.reserve(porColuna.size() * 57);
    valores.reserve(valores.size() + 2 * porColuna.size());
    Uniao(uniao, porColuna, 0, porColuna.size(), valores);
    return uniao;
}

// SQL's test of a stored place that may be out of place: all but a whole
// number from 1 to `ultimo`, and a text of two digits in that range (sheet
// 20 keeps its months so). Loose on purpose: the reader of a place
// (Leitura_Lugar) judges what it picks, whatever the column's type.
void Lugar_Suspeito(QString &saida, const QString &coluna, int ultimo, QVariantList &valores)
{
    saida += QStringLiteral(" OR NOT (typeof(c.%1) = 'integer' AND c.%1 BETWEEN 1 AND ? "
                            "OR typeof(c.%1) = 'text' AND c.%1 GLOB '[0-9][0-9]' AND c.%1 BETWEEN '01' AND ?)")
                 .arg(coluna);
    valores << ultimo << QStringLiteral("%1").arg(ultimo, 2, 10, QLatin1Char('0'));
}

// The fields of a table that place a row on its sheet: its period (a month
// or a quarter; sheet 20's ten-day period too) and its value column (none of
// them for a list's table), and the sheet code of a table of several sheets.
// Looked up once per table, in its columns as read for the run.
struct Campos_Lugar
{
    bool coluna = false, mes = false, trimestre = false, ficha = false;
    QStringList lugar;   // every place field, the value column last

    explicit Campos_Lugar(const QStringList &colunas)
    {
        const auto tem = [&colunas](const char *campo) {
            return colunas.contains(QLatin1StringView(campo), Qt::CaseInsensitive);
        };
        coluna = tem("In_Coluna");
        mes = tem("In_Mes");
        trimestre = tem("In_Trimestre");
        ficha = tem("In_Ficha");
        for (const char *campo : {"In_Mes", "In_Trimestre", "In_Periodo", "In_Decendio", "In_Coluna"})
            if (tem(campo))
                lugar << QString::fromLatin1(campo);
    }
};

// SQL's test that another row of the same owner (and sheet, where the table
// keeps several) may stand in the row's place: the place read loosely (the
// number a text without its blanks begins with), so that rows the reader
// takes for one place are always picked together, and the reader judges
// them (Verifica_Valores_Ficha). Sheet 20's ten-day period, which the reader
// takes as the whole month for anything that is no number, is not compared:
// the rows of one month are picked together.
QString Lugar_Repetido(const Consulta_Linhas &consulta, const Campos_Lugar &campos)
{
    QString teste = QStringLiteral(" OR EXISTS (SELECT 1 FROM %1 AS d WHERE d.%2 = c.%2 AND d.rowid <> c.rowid")
                        .arg(consulta.tabela, consulta.dono);
    if (campos.ficha)
        teste += QStringLiteral(" AND d.In_Ficha IS c.In_Ficha");
    for (const QString &campo : campos.lugar)
        if (campo != u"In_Periodo")
            teste += QStringLiteral(" AND CAST(trim(d.%1) AS INTEGER) IS CAST(trim(c.%1) AS INTEGER)").arg(campo);
    return teste + u')';
}

// The rowids of the rows the rule may refuse a value of, or whose place the
// writing cannot take: a value column the sheet does not have (or none), a
// month outside 1 to 12, a quarter outside 1 to 4, a place another row of
// the sheet may hold. One query for the sheet; SQLite plans it. With the
// declaration alone in the database every row of the table is its own, or
// no declaration's (which no reading of the sheet's rows finds): the query
// then asks nothing of the declaration, and the table is read straight
// through, as an index of the declaration would add a look-up of each row.
QSet<qint64> Linhas_Suspeitas(const Leiaute_Numeros &leiaute, const Consulta_Linhas &consulta, bool colunaUnica,
                              const Campos_Lugar &campos, bool declaracaoUnica)
{
    QVariantList valores;
    QString teste = Suspeitos(leiaute, valores);
    if (campos.coluna)
        Lugar_Suspeito(teste, QStringLiteral("In_Coluna"), colunaUnica ? 1 : std::clamp(leiaute.colunas, 0, 3),
                       valores);
    if (campos.mes)
        Lugar_Suspeito(teste, QStringLiteral("In_Mes"), Leitura_Lugar::Ultimo_Mes, valores);
    if (campos.trimestre)
        Lugar_Suspeito(teste, QStringLiteral("In_Trimestre"), Leitura_Lugar::Ultimo_Trimestre, valores);
    if (!campos.lugar.isEmpty())
        teste += Lugar_Repetido(consulta, campos);
    QString sql = QStringLiteral("SELECT c.rowid FROM ") + consulta.tabela + QStringLiteral(" AS c WHERE (") + teste
                  + u')';
    if (!declaracaoUnica) {
        sql += QStringLiteral(" AND ") + consulta.daDeclaracao;
        valores += consulta.valores;
    }
    // Kept on the connection: the next run over the same layouts asks the same.
    const StatementCache::Statement q(Banco::db(), sql, StatementCache::Keep::Connection);
    for (int i = 0; i < valores.size(); ++i)
        q->bind(i, valores[i]);
    if (!q->select())
        throw RuntimeError::Raised(RuntimeError::fromSql(q->lastError()));
    QSet<qint64> linhas;
    while (q->next())
        linhas.insert(q->value(0).toLongLong());
    return linhas;
}

// The period of a line sheet's row as its issues name it ("1º Trimestre");
// nothing on an annual sheet, nor for a period out of place.
QString Rotulo_Periodo(const Listas::Linhas_Lista &rs, int i)
{
    if (rs.Tem_Campo(QStringLiteral("In_Trimestre"))) {
        const std::optional<int> trimestre = Leitura_Lugar::Trimestre(rs.Campo(i, "In_Trimestre"));
        return trimestre ? Config_Fichas::Monta_Rotulo_Periodo(QStringLiteral("T"), *trimestre) : QString();
    }
    if (rs.Tem_Campo(QStringLiteral("In_Mes"))) {
        const std::optional<int> mes = Leitura_Lugar::Mes(rs.Campo(i, "In_Mes"));
        return mes ? Config_Fichas::Monta_Rotulo_Periodo(QStringLiteral("M"), *mes) : QString();
    }
    return QString();
}

// The period and value column of a line sheet's row, as its issues name
// them: "1º Trimestre - Percentual (%)", "Coluna 1" on an annual sheet
// without headers.
QString Rotulo_Coluna_Linha(const Leiaute_Numeros &leiaute, const Listas::Linhas_Lista &rs, int i, int k)
{
    QStringList partes{Rotulo_Periodo(rs, i), leiaute.cabecalhos[k - 1]};
    partes.removeAll(QString());
    return partes.isEmpty() ? QStringLiteral("Coluna %1").arg(k) : partes.join(QStringLiteral(" - "));
}

// The parent row of a child list's row, before the child's column:
// "Ficha 64, linha 02: ".
QString Pai(const QString &fichaPai, const Listas::Linhas_Lista &rs, int i)
{
    if (fichaPai.isEmpty() || !rs.Tem_Campo(QStringLiteral("Pai_N")) || rs.Campo(i, "Pai_N").isNull())
        return QString();
    return QStringLiteral("Ficha %1, linha %2: ").arg(fichaPai, Formata_Numero_Linha(rs.Inteiro(i, "Pai_N")));
}

// The establishment of an IPI sheet's row as the IPI checks name it (" / 0001-91").
std::optional<QString> Estabelecimento(const Listas::Linhas_Lista &rs, int i)
{
    if (!rs.Tem_Campo(QStringLiteral("Pai_Estabelecimento")))
        return std::nullopt;
    const QString cnpj = rs.Texto(i, "Pai_Estabelecimento");
    return QStringLiteral(" / ") + cnpj.left(4) + u'-' + cnpj.mid(4, 2);
}

// The row id of a row read by Le_Linhas.
qint64 Rowid(const Listas::Linhas_Lista &rs, int i)
{
    return rs.Campo(i, "Id_Linha_Gravada").toLongLong();
}

// The number a dependent list's screen gives the row: its place among its
// parent row's rows in the screen's order, which the screen stores as the
// rows' numbers on opening. None for a list shown by its key alone.
std::optional<int> Numero_Na_Tela(const QString &ficha, const QString &tabela, qint64 rowid)
{
    const QString ordem = Config_Bound::Ordem_Da_Ficha(ficha);
    const QSqlDatabase db = Banco::db();
    const QString nome = Schema::tabelaSegura(db, tabela);
    if (ordem.isEmpty() || nome.isEmpty())
        return std::nullopt;
    QSqlQuery pai = Banco::Consulta(QStringLiteral("SELECT \"from\" FROM pragma_foreign_key_list(?)"), {tabela});
    const QString filho = pai.next() ? Schema::colunaSegura(db, tabela, pai.value(0).toString()) : QString();
    if (filho.isEmpty())
        return std::nullopt;
    QString sql =
        QStringLiteral("SELECT c.rowid FROM %1 AS c WHERE c.%2 = (SELECT %2 FROM %1 WHERE rowid = ?)").arg(nome, filho);
    QVariantList valores{rowid};
    if (Schema::colunaExiste(db, tabela, QStringLiteral("In_Ficha"))) {
        sql += QStringLiteral(" AND c.In_Ficha = ?");
        valores << ficha;
    }
    QSqlQuery q = Banco::Consulta(sql + QStringLiteral(" ORDER BY ") + ordem + QStringLiteral(", c.rowid"), valores);
    for (int numero = 1; q.next(); ++numero)
        if (q.value(0).toLongLong() == rowid)
            return numero;
    return std::nullopt;
}

// A row in a value column the sheet does not have (left by another program
// or a damaged file): the writing stops at it whatever it holds. The row
// holds every line of its period and column: it is named by those, the
// column as stored.
void Registra_Coluna_Inexistente(const QString &ficha, const QString &fichaPai, const Listas::Linhas_Lista &rs, int i)
{
    const QVariant coluna = rs.Campo(i, "In_Coluna");
    QStringList partes{Rotulo_Periodo(rs, i), QStringLiteral("Coluna %1").arg(Leitura_Lugar::Texto(coluna))};
    partes.removeAll(QString());
    Registra_Pendencia(Codigo_Coluna_Inexistente, ficha, Pai(fichaPai, rs, i) + partes.join(QStringLiteral(" - ")), 0,
                       Leitura_Lugar::Le(coluna, 0, 99).value_or(0), std::nullopt, Estabelecimento(rs, i));
}

// A row of a period the sheet does not have (a month outside 1 to 12, a
// quarter outside 1 to 4, or no number at all): named by the period as
// stored, as no label exists.
void Registra_Periodo_Inexistente(const QString &ficha, const QString &fichaPai, const Listas::Linhas_Lista &rs, int i,
                                  int k)
{
    const bool mensal = rs.Tem_Campo(QStringLiteral("In_Mes"));
    const QString periodo =
        mensal ? QStringLiteral("Mês %1").arg(Leitura_Lugar::Texto(rs.Campo(i, "In_Mes")))
               : QStringLiteral("Trimestre %1").arg(Leitura_Lugar::Texto(rs.Campo(i, "In_Trimestre")));
    Registra_Pendencia(Codigo_Periodo_Inexistente, ficha, Pai(fichaPai, rs, i) + periodo, 0, k, std::nullopt,
                       Estabelecimento(rs, i));
}

// A period the sheet's rows cannot have, as the reader of a place reads it:
// a month outside 1 to 12, a quarter outside 1 to 4 (an annual sheet's rows
// keep quarter 4), or no such number.
bool Periodo_Inexistente(const Listas::Linhas_Lista &rs, int i)
{
    if (rs.Tem_Campo(QStringLiteral("In_Mes")) && !Leitura_Lugar::Mes(rs.Campo(i, "In_Mes")))
        return true;
    return rs.Tem_Campo(QStringLiteral("In_Trimestre")) && !Leitura_Lugar::Trimestre(rs.Campo(i, "In_Trimestre"));
}

// A second row for a place another row of the sheet holds (another program,
// a damaged file): which of them is the sheet's is not known. Named once, at
// the later row; both are left as stored, and what reads the place is left.
void Registra_Lugar_Repetido(const QString &ficha, const QString &fichaPai, const Leiaute_Numeros &leiaute,
                             const Listas::Linhas_Lista &rs, int i, int k)
{
    Registra_Pendencia(Codigo_Lugar_Repetido, ficha, Pai(fichaPai, rs, i) + Rotulo_Coluna_Linha(leiaute, rs, i, k), 0,
                       k, std::nullopt, Estabelecimento(rs, i));
}

// The place of a row whose period and column are in place, by the reader:
// its owner, the sheet it belongs to, its period and its value column; rows
// of one place give the same text.
QString Lugar_Da_Linha(const Listas::Linhas_Lista &rs, int i, const QString &dono, const QStringList &campos, int k)
{
    QString lugar = rs.Texto_Bruto(i, dono.toLatin1().constData());
    if (rs.Tem_Campo(QStringLiteral("In_Ficha")))
        lugar += u'|' + rs.Texto(i, "In_Ficha");
    for (const QString &campo : campos) {
        lugar += u'|';
        if (campo == u"In_Coluna")
            lugar += QString::number(k);
        else if (campo == u"In_Periodo")
            lugar += QString::number(Leitura_Lugar::Decendio(rs.Campo(i, "In_Periodo")));
        else
            lugar += QString::number(Leitura_Lugar::Le(rs.Campo(i, campo), 0, 99).value_or(-1));
    }
    return lugar;
}

// The message of a stored value the file would refuse, by the kind of
// failure, and the field's largest value where the message names it.
struct Falha_Valor
{
    QString codigo;
    std::optional<QString> maior;
};

// The fields of 14 positions and two decimals carry the declaration's range
// (-99.999.999.999,99 to 999.999.999.999,99), which 001455 quotes.
bool Campo_Da_Faixa(int largura, Formato_Numero formato)
{
    return largura == 14 && formato.decimais == 2 && formato.comSinal;
}

std::optional<Falha_Valor> Critica_Valor(const QVariant &valor, int largura, Formato_Numero formato)
{
    // A whole number's text of digits, as the writer takes it: digit for digit.
    QString guardado;
    if (const auto digitos = Campo_Entrega::Digitos_Do_Texto(Campo_Entrega::De_Variante(valor, guardado), formato)) {
        if (Campo_Entrega::Cabe_Digitos(*digitos, largura) == Campo_Entrega::Falha::Nenhuma)
            return std::nullopt;
        return Falha_Valor{Codigo_Campo_Largo, Campo_Entrega::Maior_Valor(largura, formato)};
    }
    const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(valor);
    if (leitura.branco)
        return std::nullopt;
    if (leitura.falha == Campo_Entrega::Falha::Nao_Numero)
        return Falha_Valor{Codigo_Nao_Numero, std::nullopt};
    if (leitura.falha == Campo_Entrega::Falha::Largo)
        return Falha_Valor{Listas::Codigo_Total_Fora_Da_Faixa, std::nullopt};
    qint64 unidades = 0;
    switch (Campo_Entrega::Em_Unidades(leitura.numero, largura, formato, unidades)) {
    case Campo_Entrega::Falha::Nenhuma:
        return std::nullopt;
    case Campo_Entrega::Falha::Negativo:
        return Falha_Valor{Codigo_Negativo, std::nullopt};
    case Campo_Entrega::Falha::Nao_Numero:
        return Falha_Valor{Codigo_Nao_Numero, std::nullopt};
    case Campo_Entrega::Falha::Largo:
        break;
    }
    if (Campo_Da_Faixa(largura, formato))
        return Falha_Valor{Listas::Codigo_Total_Fora_Da_Faixa, std::nullopt};
    return Falha_Valor{Codigo_Campo_Largo, Campo_Entrega::Maior_Valor(largura, formato)};
}

// A stored value of a field the writing refuses, named by its sheet, its
// line or record and its column, with the message of its kind of failure.
void Registra_Valor_Gravado(const QString &ficha, const QString &fichaPai, const Leiaute_Numeros &leiaute,
                            const QHash<QString, QString> &legendas, const Listas::Linhas_Lista &rs, int i,
                            const Campo_Numero &campo, int k, const Falha_Valor &falha)
{
    const int item = Leiaute_Entrega::Item_Da_Coluna(campo.coluna);
    const bool daLinha = item > 0;
    const QString coluna =
        daLinha ? Rotulo_Coluna_Linha(leiaute, rs, i, k) : legendas.value(campo.coluna.toLower(), campo.coluna);
    const auto naTela = daLinha ? std::nullopt : Numero_Na_Tela(ficha, leiaute.tabela, Rowid(rs, i));
    const int linha = daLinha  ? item
                      : naTela ? *naTela
                      : rs.Tem_Campo(QStringLiteral("N")) && !rs.Campo(i, "N").isNull() ? rs.Inteiro(i, "N")
                                                                                     : i + 1;
    Registra_Pendencia(falha.codigo, ficha, Pai(fichaPai, rs, i) + coluna, linha, k, std::nullopt,
                       Estabelecimento(rs, i), std::nullopt, falha.maior);
    Celulas_Danificadas::Marca_Celula(leiaute.tabela, Rowid(rs, i), campo.coluna);
    Celulas_Danificadas::Marca_Ficha(ficha);
    Celulas_Danificadas::Marca_Ficha(fichaPai);
}

// The rule's verdict on a value of a field: the message of the first refusal
// of the record's steps that write the column (a column written twice is
// named once).
std::optional<Falha_Valor> Confere(const QList<Campo_Numero> &campos, qsizetype j, const QVariant &valor)
{
    for (qsizetype anterior = 0; anterior < j; ++anterior)
        if (campos[anterior].coluna.compare(campos[j].coluna, Qt::CaseInsensitive) == 0)
            return std::nullopt;
    for (qsizetype outro = j; outro < campos.size(); ++outro) {
        const Campo_Numero &campo = campos[outro];
        if (outro != j && campo.coluna.compare(campos[j].coluna, Qt::CaseInsensitive) != 0)
            continue;
        if (auto falha = Critica_Valor(valor, campo.largura, campo.formato))
            return falha;
    }
    return std::nullopt;
}

// A sheet the writing writes, with the parent that writes it and the number
// fields of its record.
struct Ficha_Gravada
{
    QString ficha;
    QString pai;
    Leiaute_Numeros leiaute;
};

// A sheet of one value column, or whose table keeps none.
bool Coluna_Unica(const Ficha_Gravada &f, const Campos_Lugar &campos)
{
    return Campo_Entrega::Coluna_Unica(f.ficha) || !campos.coluna;
}

// The suspect rows of a table, picked once for every sheet it keeps (a table
// of several sheets is walked once, by the number fields of all of them).
class Suspeitas_Tabelas
{
public:
    Suspeitas_Tabelas(const QList<Ficha_Gravada> &fichas, bool declaracaoUnica) : declaracaoUnica(declaracaoUnica)
    {
        for (const Ficha_Gravada &f : fichas)
            if (!f.leiaute.vazio())
                porTabela[f.leiaute.tabela.toLower()] << &f;
    }

    // The rows that may be out of place, share their place with another
    // row, or hold a value the rule refuses.
    const QSet<qint64> &Da_Tabela(const QString &tabela)
    {
        const QString chave = tabela.toLower();
        if (const auto it = linhas.constFind(chave); it != linhas.cend())
            return *it;
        Leiaute_Numeros juntos;
        juntos.tabela = tabela;
        // A row in a column that any of them lacks is picked.
        juntos.colunas = 3;
        bool colunaUnica = true;
        QString primeira;
        const Campos_Lugar &lugar = Campos_Da_Tabela(tabela);
        for (const Ficha_Gravada *gravada : porTabela.value(chave)) {
            const Ficha_Gravada &f = *gravada;
            if (primeira.isEmpty())
                primeira = f.ficha;
            for (int k = 0; k < 3; ++k)
                juntos.campos[k] += f.leiaute.campos[k];
            juntos.colunas = std::min(juntos.colunas, f.leiaute.colunas);
            colunaUnica = colunaUnica && Coluna_Unica(f, lugar);
        }
        const Consulta_Linhas consulta = Monta_Consulta(primeira, tabela, colunas, false);
        return *linhas.insert(chave, consulta.Vazia() ? QSet<qint64>()
                                                      : Linhas_Suspeitas(juntos, consulta, colunaUnica, lugar,
                                                                         declaracaoUnica));
    }

    const Campos_Lugar &Campos_Da_Tabela(const QString &tabela)
    {
        const QString chave = tabela.toLower();
        auto it = campos.find(chave);
        if (it == campos.end())
            it = campos.emplace(chave, Campos_Lugar(colunas.De(tabela))).first;
        return it->second;
    }

    Colunas_Tabelas &Colunas() { return colunas; }

private:
    Colunas_Tabelas colunas;
    // The sheets of each table, by its name in small letters.
    QHash<QString, QList<const Ficha_Gravada *>> porTabela;
    const bool declaracaoUnica;
    QHash<QString, QSet<qint64>> linhas;
    std::map<QString, Campos_Lugar> campos;
};

// A row named out of place, or for a place another row holds: the whole row
// is left, and so is what reads its place.
void Marca_Fora_Do_Lugar(const QString &ficha, const QString &tabela, qint64 rowid)
{
    Celulas_Danificadas::Marca_Celula(tabela, rowid);
    Celulas_Danificadas::Marca_Ficha(ficha);
}

void Verifica_Valores_Ficha(const Ficha_Gravada &gravada, Suspeitas_Tabelas &tabelas)
{
    const QString &ficha = gravada.ficha;
    const QString &fichaPai = gravada.pai;
    const Leiaute_Numeros &leiaute = gravada.leiaute;
    if (leiaute.vazio() || leiaute.tabela.isEmpty())
        return;
    const QSet<qint64> &suspeitas = tabelas.Da_Tabela(leiaute.tabela);
    if (suspeitas.isEmpty())
        return;
    const Consulta_Linhas consulta = Monta_Consulta(ficha, leiaute.tabela, tabelas.Colunas());
    if (consulta.Vazia())
        return;
    const Campos_Lugar &lugarTabela = tabelas.Campos_Da_Tabela(leiaute.tabela);
    const bool colunaUnica = Coluna_Unica(gravada, lugarTabela);
    // The sheet's rows are read whole (a list's row is named by its place
    // among them), and the rule judges those SQLite picked.
    const Listas::Linhas_Lista rs = Le_Linhas(consulta);
    const QHash<QString, QString> legendas = Legendas_Lista(ficha, leiaute.tabela);
    const bool temColuna = rs.Tem_Campo(QStringLiteral("In_Coluna"));
    const QStringList &camposLugar = lugarTabela.lugar;
    // The place each row picked holds, with the first row found there: rows
    // of one place are picked together.
    QHash<QString, qint64> lugares;
    for (int i = 0; i < rs.Quantidade(); ++i) {
        const qint64 rowid = Rowid(rs, i);
        if (!suspeitas.contains(rowid))
            continue;
        const std::optional<int> k =
            temColuna ? Leitura_Lugar::Coluna(rs.Campo(i, "In_Coluna"), colunaUnica ? 1 : leiaute.colunas) : 1;
        if (!k) {
            Registra_Coluna_Inexistente(ficha, fichaPai, rs, i);
            Marca_Fora_Do_Lugar(ficha, leiaute.tabela, rowid);
            Lugares_Incertos::Marca(leiaute.tabela);
            continue;
        }
        if (Periodo_Inexistente(rs, i)) {
            Registra_Periodo_Inexistente(ficha, fichaPai, rs, i, *k);
            Marca_Fora_Do_Lugar(ficha, leiaute.tabela, rowid);
            Lugares_Incertos::Marca(leiaute.tabela);
            continue;
        }
        if (!camposLugar.isEmpty()) {
            const QString lugar = Lugar_Da_Linha(rs, i, consulta.campoDono, camposLugar, *k);
            if (const auto primeira = lugares.constFind(lugar); primeira != lugares.cend()) {
                Registra_Lugar_Repetido(ficha, fichaPai, leiaute, rs, i, *k);
                Marca_Fora_Do_Lugar(ficha, leiaute.tabela, *primeira);
                Marca_Fora_Do_Lugar(ficha, leiaute.tabela, rowid);
                // One of them may have been taken from a place now empty.
                Lugares_Incertos::Marca(leiaute.tabela);
                continue;
            }
            lugares.insert(lugar, rowid);
        }
        const QList<Campo_Numero> &campos = leiaute.campos[*k - 1];
        for (qsizetype j = 0; j < campos.size(); ++j) {
            if (!rs.Tem_Campo(campos[j].coluna))
                continue;
            if (const auto falha = Confere(campos, j, rs.Campo(i, campos[j].coluna)))
                Registra_Valor_Gravado(ficha, fichaPai, leiaute, legendas, rs, i, campos[j], *k, *falha);
        }
    }
}

// A child row whose parent key points at no parent: named by its sheet, the
// parent's sheet and the key as stored, and the row (its period and column,
// or its number in the list). Its place is not known: the row is left whole,
// and every place of its table no row holds reads as damaged, so that
// nothing is computed, nor created, for the parent it left.
void Registra_Sem_Pai(const Ficha_Gravada &gravada, const QString &tabela, const QString &colunaPai,
                      const Listas::Linhas_Lista &rs, int i)
{
    const QString &ficha = gravada.ficha;
    const Leiaute_Numeros &leiaute = gravada.leiaute;
    const bool temColuna = rs.Tem_Campo(QStringLiteral("In_Coluna"));
    const int colunas = std::clamp(leiaute.colunas, 1, 3);
    const int k = temColuna ? Leitura_Lugar::Coluna(rs.Campo(i, "In_Coluna"), colunas).value_or(0) : 1;
    QString posicao = QStringLiteral("Ficha %1 sem o registro de chave %2: ")
                          .arg(gravada.pai, Leitura_Lugar::Texto(rs.Campo(i, colunaPai.toLatin1().constData())));
    int linha = 0;
    if (temColuna || rs.Tem_Campo(QStringLiteral("In_Mes")) || rs.Tem_Campo(QStringLiteral("In_Trimestre"))) {
        posicao += k > 0 ? Rotulo_Coluna_Linha(leiaute, rs, i, k)
                         : QStringLiteral("Coluna %1").arg(Leitura_Lugar::Texto(rs.Campo(i, "In_Coluna")));
    } else {
        const QVariant numero = rs.Tem_Campo(QStringLiteral("N")) ? rs.Campo(i, "N") : QVariant();
        linha = Leitura_Lugar::Le(numero, 1, 9999).value_or(0);
        posicao += QStringLiteral("Linha %1")
                       .arg(linha > 0 ? Formata_Numero_Linha(linha) : Leitura_Lugar::Texto(numero));
    }
    Registra_Pendencia(Codigo_Sem_Pai, ficha, posicao, linha, k);
    Marca_Fora_Do_Lugar(ficha, tabela, Rowid(rs, i));
    Celulas_Danificadas::Marca_Sem_Pai(tabela);
    Lugares_Incertos::Marca(tabela);
    Celulas_Danificadas::Marca_Ficha(gravada.pai);
}

// The child rows of the sheets written that point at no parent
// (Linhas_Sem_Pai), in the tables the parents' writing reads them from: one
// statement for each child table, whatever sheets it keeps. Such a row
// belongs to no declaration the database can tell: every declaration that
// writes its sheet names it, as its writing would leave it out.
void Verifica_Linhas_Sem_Pai(const QList<Ficha_Gravada> &fichas)
{
    std::map<QString, QList<const Ficha_Gravada *>> porTabela;
    for (const Ficha_Gravada &f : fichas)
        if (!f.pai.isEmpty())
            porTabela[VarPublica::Tabela_Ficha[f.ficha.left(2).toInt()].trimmed().toUpper()] << &f;
    for (const auto &[tabela, daTabela] : porTabela) {
        QStringList codigos;
        for (const Ficha_Gravada *f : daTabela)
            codigos << f->ficha;
        const std::optional<Linhas_Sem_Pai::Consulta> consulta = Linhas_Sem_Pai::Monta(tabela, codigos);
        if (!consulta)
            continue;
        QSqlQuery q = Linhas_Sem_Pai::Le(*consulta);
        const Listas::Linhas_Lista rs = Listas::Linhas_Lista::De_Consulta(q);
        for (int i = 0; i < rs.Quantidade(); ++i) {
            const QString inFicha = consulta->porFicha ? rs.Texto_Bruto(i, "In_Ficha") : QString();
            for (const Ficha_Gravada *f : daTabela) {
                if (consulta->porFicha && f->ficha != inFicha)
                    continue;
                Registra_Sem_Pai(*f, tabela, consulta->colunaPai, rs, i);
                break;
            }
        }
    }
}

// The sheets the writing writes, each with the parent that writes it: the
// enabled ones, and the children their parents write with them (an
// establishment's 20 to 26 whether enabled or not).
QList<std::pair<QString, QString>> Fichas_Gravadas()
{
    QList<std::pair<QString, QString>> fichas;
    const auto inclui = [&fichas](const QString &ficha, const QString &pai) {
        for (const auto &f : std::as_const(fichas))
            if (f.first == ficha)
                return;
        fichas.append({ficha, pai});
    };
    for (const auto &entrada : VarPublica::Fichas_Declaracao) {
        const QString ficha = entrada[1].trimmed().toUpper();
        if (ficha.isEmpty())
            break;
        inclui(ficha, QString());
        const int n = ficha.left(2).toInt();
        if (n == 19)
            for (int filho = 20; filho <= 26; ++filho)
                inclui(QString::number(filho), ficha);
        else if (n == 30 || n == 32 || n == 34 || n == 64)
            inclui(QString::number(n + 1), ficha);
    }
    return fichas;
}

// Whether the current declaration is the only one the database holds: asked
// by its key on either side, without a walk of the declarations.
bool Declaracao_Unica()
{
    const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    QSqlQuery q = Banco::Consulta(QStringLiteral("SELECT EXISTS (SELECT 1 FROM DECLARACAO WHERE In_Declaracao < ?) "
                                                 "OR EXISTS (SELECT 1 FROM DECLARACAO WHERE In_Declaracao > ?)"),
                                  {declaracao, declaracao});
    return q.next() && !q.value(0).toBool();
}

// The receipt block carries the debtor balances of sheet 20 summed over every
// establishment, whichever sheets are enabled: each may lie in range and
// their sum not.
void Verifica_Saldo_IPI_Recibo()
{
    if (!IPI_Rotinas::Soma_Saldos_Devedores(User_Types_Public::Declaracao_Corrente.In_Declaracao))
        Registra_Pendencia(Listas::Codigo_Total_Fora_Da_Faixa, QStringLiteral("20"),
                           QStringLiteral("Soma dos saldos devedores dos estabelecimentos"), 4);
}

}

void Verifica_Valores_Gravados()
{
    QList<Ficha_Gravada> fichas;
    for (const auto &[ficha, pai] : Fichas_Gravadas())
        fichas.append({ficha, pai, Leiaute_Entrega::Campos_Numero(ficha)});
    Suspeitas_Tabelas tabelas(fichas, Declaracao_Unica());
    for (const Ficha_Gravada &ficha : std::as_const(fichas))
        Verifica_Valores_Ficha(ficha, tabelas);
    Verifica_Linhas_Sem_Pai(fichas);
    Verifica_Saldo_IPI_Recibo();
}

}
