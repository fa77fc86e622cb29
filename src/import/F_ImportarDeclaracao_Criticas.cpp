#include "F_ImportarDeclaracao_Criticas.h"
#include "F_ImportarDeclaracao.h"
#include "F_ImportarDeclaracao_Carga.h"
#include "F_ImportarDeclaracao_Consulta.h"
#include "F_ImportarDeclaracao_Criticas_Interno.h"

#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/TransactionScope.h"
#include "platform/WrittenTexts.h"

#include <QHash>
#include <QVarLengthArray>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <array>
#include <memory>

namespace F_ImportarDeclaracao {

namespace Criticas_Internas {

namespace {

[[noreturn]] void Levanta(long numero, const QString &descricao)
{
    throw RuntimeError::Raised(RuntimeError::Error{numero, descricao});
}

const tpDeclaracao &Decl() { return User_Types_Public::Declaracao_Corrente; }

// The columns of a table, read once per database file. A failing read (a
// locked file) is raised as the failure it is, so that the user may retry it;
// only a table the schema lacks is TableNotFound.
const QStringList &Colunas(const QString &tabela)
{
    // Kept by the name as asked (the same few names, record after record),
    // for the database file they were read from.
    static QHash<QString, QStringList> conhecidas;
    static QString banco;
    if (const QString atual = Banco::db().databaseName(); atual != banco) {
        conhecidas.clear();
        banco = atual;
    }
    const QString &chave = tabela;
    if (const auto it = conhecidas.constFind(chave); it != conhecidas.constEnd())
        return *it;
    QSqlQuery q(Banco::db());
    q.setForwardOnly(true);
    if (!Banco::Executa(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabela}, &q))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    QStringList nomes;
    while (q.next())
        nomes << q.value(0).toString();
    if (nomes.isEmpty())
        Levanta(RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente: ") + tabela);
    return *conhecidas.insert(chave, nomes);
}

// The query's text, every name checked against the schema, a mark for each
// condition's value in the conditions' order. Written in one piece.
QString Texto_Consulta(const QString &colunas, const QString &tabela, const QList<Condicao> &condicoes,
                       const QString &resto)
{
    QString sql;
    sql.reserve(64 + colunas.size() + tabela.size() + resto.size() + 24 * condicoes.size());
    sql += u"SELECT ";
    sql += colunas;
    sql += u" FROM \"";
    sql += tabela;
    sql += u'"';
    const QStringList &nomes = Colunas(tabela);
    bool primeira = true;
    for (const Condicao &c : condicoes) {
        // A name as the schema writes it is found without folding case.
        if (!nomes.contains(c.coluna) && !nomes.contains(c.coluna, Qt::CaseInsensitive))
            Levanta(RuntimeError::ItemNotFound, QStringLiteral("Campo inexistente: %1.%2").arg(tabela, c.coluna));
        sql += primeira ? QStringView(u" WHERE \"") : QStringView(u" AND \"");
        primeira = false;
        sql += c.coluna;
        sql += c.diferente ? QStringView(u"\" <> ?") : QStringView(u"\" = ?");
    }
    sql += resto;
    return sql;
}

// What a query's text is made of. The checks of every record ask the same
// few shapes with other values.
struct tpFormaConsulta
{
    QString colunas;
    QString tabela;
    QString resto;
    QVarLengthArray<std::pair<QString, bool>, 8> condicoes;
    bool operator==(const tpFormaConsulta &) const = default;
};

size_t qHash(const tpFormaConsulta &f, size_t semente = 0)
{
    semente = qHashMulti(semente, f.colunas, f.tabela, f.resto);
    for (const auto &[coluna, diferente] : f.condicoes)
        semente = qHashMulti(semente, coluna, diferente);
    return semente;
}

bool Mesma_Forma(const tpFormaConsulta &f, const QString &colunas, const QString &tabela,
                 const QList<Condicao> &condicoes, const QString &resto)
{
    if (f.condicoes.size() != condicoes.size() || f.tabela != tabela || f.colunas != colunas || f.resto != resto)
        return false;
    for (qsizetype i = 0; i < condicoes.size(); ++i)
        if (f.condicoes[i].second != condicoes[i].diferente || f.condicoes[i].first != condicoes[i].coluna)
            return false;
    return true;
}

// The text of a query of this shape, made and its names checked once per
// shape and database file (a name not in the schema is raised each time, as
// the text is not kept): the same text then finds the run's statement by its
// address, without being made and hashed again. The shapes asked last are
// looked for first, name by name: the checks of a list ask the same few for
// every record, and comparing the names costs less than hashing them.
QString Texto_Da_Forma(const QString &colunas, const QString &tabela, const QList<Condicao> &condicoes,
                       const QString &resto)
{
    static QHash<tpFormaConsulta, QString> textos;
    static std::array<std::pair<tpFormaConsulta, QString>, 8> recentes;
    static size_t proxima = 0;
    static QString banco;
    if (const QString atual = Conexao_Dos_Comandos().databaseName(); atual != banco) {
        textos.clear();
        recentes = {};
        banco = atual;
    }
    for (const auto &[forma, texto] : recentes)
        if (!texto.isEmpty() && Mesma_Forma(forma, colunas, tabela, condicoes, resto))
            return texto;
    tpFormaConsulta forma{colunas, tabela, resto, {}};
    for (const Condicao &c : condicoes)
        forma.condicoes.append({c.coluna, c.diferente});
    auto it = textos.constFind(forma);
    if (it == textos.constEnd())
        it = textos.insert(forma, Texto_Consulta(colunas, tabela, condicoes, resto));
    recentes[proxima++ % recentes.size()] = {std::move(forma), *it};
    return *it;
}

// Runs the query through SQLite itself and hands its result to le. During a
// run each query is prepared once and reused: every record of a list asks the
// same ones. It is reset after le, so that no read stays open on the rows a
// retry may take back.
void Consulta_Direta(const QString &sql, const QList<Condicao> &condicoes,
                     const std::function<void(PreparedStatement &)> &le)
{
    QVariantList valores;
    valores.reserve(condicoes.size());
    for (const Condicao &c : condicoes)
        valores << c.valor;
    std::optional<RuntimeError::Error> falha;
    F_ImportarDeclaracao::Consulta_Direta(sql, valores, le, [&falha](const RuntimeError::Error &erro) {
        falha = erro;
        return 0;
    });
    if (falha)
        throw RuntimeError::Raised(*falha);
}

void Consulta_Direta(const QString &colunas, const QString &tabela, const QList<Condicao> &condicoes,
                     const QString &resto, const std::function<void(PreparedStatement &)> &le)
{
    Consulta_Direta(Texto_Da_Forma(colunas, tabela, condicoes, resto), condicoes, le);
}

// The answers of the code tables (CB_...) during one run, as the domain
// checks keep theirs: the import never writes them, and every record of a
// list asks again. The query's text names the table, the columns and the
// shape; each value is kept with its type (a number and a text of the same
// digits need not find the same row) and null-ness. A query that failed is
// not kept. Outside a run nothing is kept.
struct tpConsultaCodigo
{
    QString sql;
    QVarLengthArray<std::tuple<int, bool, QString>, 4> valores;
    bool operator==(const tpConsultaCodigo &) const = default;
};

size_t qHash(const tpConsultaCodigo &k, size_t semente = 0)
{
    semente = qHash(k.sql, semente);
    for (const auto &[tipo, nulo, valor] : k.valores)
        semente = qHashMulti(semente, tipo, nulo, valor);
    return semente;
}

QHash<tpConsultaCodigo, bool> Existencias_De_Codigo;
QHash<tpConsultaCodigo, std::optional<QSqlRecord>> Primeiras_De_Codigo;

bool Tabela_De_Codigos(const QString &tabela) { return tabela.startsWith(QLatin1String("CB_"), Qt::CaseInsensitive); }

tpConsultaCodigo Consulta_De_Codigo(const QString &sql, const QList<Condicao> &condicoes)
{
    tpConsultaCodigo k{sql, {}};
    for (const Condicao &c : condicoes) {
        const bool nulo = c.valor.isNull();
        k.valores.append({c.valor.typeId(), nulo, nulo ? QString() : c.valor.toString()});
    }
    return k;
}

// The texts the rows of the lists may hold during a run, by table, columns
// and declaration: most checks of a list ask whether a row of the declaration
// already holds the record's texts, and the answer is nearly always none. A
// set of texts not among them is in no row, and is not asked. They hold while
// no level of a transaction began or ended since they were read (a rollback
// may put back rows deleted before the reading) and the connection's writes
// were all seen.
struct tpTextosListas
{
    std::unique_ptr<WrittenTexts> textos;
    quint64 limites = 0;
    // The watch of each query's shape and declaration (-1: not watched).
    QHash<std::pair<QString, qint64>, int> vigias;
    // The last ones found, by the address of the query's text: the same text
    // of a shape is handed back record after record, and a text kept here
    // cannot be freed and its place reused.
    struct tpRecente
    {
        QString sql;
        qint64 declaracao = 0;
        int vigia = -1;
    };
    std::array<tpRecente, 4> recentes;
    size_t proxima = 0;
};

// Never destroyed: a connection may be gone when the program exits.
tpTextosListas &Textos_Listas()
{
    static auto *textos = new tpTextosListas;
    return *textos;
}

const QString *Texto_Da_Condicao(const Condicao &c)
{
    if (c.valor.typeId() != QMetaType::QString)
        return nullptr;
    const auto *texto = static_cast<const QString *>(c.valor.constData());
    return texto->isNull() ? nullptr : texto;
}

// Whether no row can hold the conditions of the query `sql`: those of a row
// of the declaration in a list, each equality on a text column with a text
// (an inequality is left out, which can only let more rows in). False
// whenever it cannot be told without the query.
bool Nenhuma_Linha_Pode(const QString &sql, const QString &tabela, const QList<Condicao> &condicoes)
{
    if (condicoes.isEmpty())
        return false;
    const Condicao &declaracao = condicoes.first();
    const int tipo = declaracao.valor.typeId();
    if (declaracao.diferente || declaracao.coluna != QLatin1String("In_Declaracao")
        || (tipo != QMetaType::Int && tipo != QMetaType::LongLong))
        return false;
    tpTextosListas &t = Textos_Listas();
    quint64 chave = WrittenTexts::emptyKey;
    for (qsizetype i = 1; i < condicoes.size(); ++i) {
        if (condicoes[i].diferente)
            continue;
        const QString *texto = Texto_Da_Condicao(condicoes[i]);
        if (!texto)
            return false;
        chave = WrittenTexts::addToKey(chave, *texto);
    }
    const QSqlDatabase banco = Conexao_Dos_Comandos();
    if (!t.textos || t.limites != TransactionScope::boundaries() || TransactionScope::depth(banco) == 0
        || !t.textos->intact(banco)) {
        Esquece_Textos_Listas();
        if (TransactionScope::depth(banco) == 0)
            return false;
        t.textos = std::make_unique<WrittenTexts>(banco);
        t.limites = TransactionScope::boundaries();
    }
    const qint64 numero = tipo == QMetaType::Int ? *static_cast<const int *>(declaracao.valor.constData())
                                                 : *static_cast<const qlonglong *>(declaracao.valor.constData());
    for (const auto &r : t.recentes)
        if (!r.sql.isNull() && r.sql.constData() == sql.constData() && r.sql.size() == sql.size()
            && r.declaracao == numero)
            return r.vigia >= 0 && !t.textos->mayHold(r.vigia, chave);
    const std::pair<QString, qint64> forma{sql, numero};
    auto it = t.vigias.constFind(forma);
    if (it == t.vigias.constEnd()) {
        QStringList colunas;
        for (qsizetype i = 1; i < condicoes.size(); ++i)
            if (!condicoes[i].diferente)
                colunas << condicoes[i].coluna;
        it = t.vigias.insert(forma, t.textos->watch(tabela, colunas, declaracao.coluna, declaracao.valor));
    }
    t.recentes[t.proxima++ % t.recentes.size()] = {sql, numero, *it};
    return *it >= 0 && !t.textos->mayHold(*it, chave);
}

}

void Esquece_Textos_Listas()
{
    tpTextosListas &t = Textos_Listas();
    t.textos.reset();
    t.vigias.clear();
    t.recentes = {};
}

void Esquece_Consultas_De_Codigo()
{
    Existencias_De_Codigo.clear();
    Primeiras_De_Codigo.clear();
    Esquece_Textos_Listas();
}

QString Teste::chave() const { return QStringLiteral("R") + m_ficha.left(4).trimmed(); }

void Teste::recusa(int campo, const char *codigo) const
{
    grava_erro(QStringLiteral("2"), Sequencia_Registro, chave(), campo, QLatin1String(codigo));
    Registro_Aceito = 0;
}

bool Teste::falha(bool condicao, int campo, const char *codigo) const
{
    if (condicao)
        recusa(campo, codigo);
    return condicao;
}

bool Teste::aponta(bool condicao, int campo, const char *codigo) const
{
    if (condicao)
        grava_erro(QStringLiteral("4"), Sequencia_Registro, chave(), campo, QLatin1String(codigo));
    return condicao;
}

QVariant Teste::valor(const QString &campo) const
{
    const int i = m_linha.indexOf(campo);
    if (i < 0)
        Levanta(RuntimeError::ItemNotFound, QStringLiteral("Campo inexistente na linha: ") + campo);
    return m_linha.value(i);
}

QString Teste::bruto(const QString &campo) const
{
    const QVariant v = valor(campo);
    return v.isNull() ? QString() : v.toString();
}

QString Teste::texto(const QString &campo) const { return bruto(campo).trimmed(); }

int Teste::numero(const QString &campo) const
{
    const QVariant v = valor(campo);
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? int(d) : texto(campo).toInt();
}

Valor Teste::va(const QString &campo) const { return Como_Valor(valor(campo)); }

bool Teste::em(const QString &campo, std::initializer_list<const char *> codigos) const
{
    return Um_De(bruto(campo), codigos);
}

QString Linha(int numero) { return QStringLiteral("Linha_%1").arg(numero, 2, 10, QLatin1Char('0')); }

Valor Como_Valor(const QVariant &valor)
{
    if (valor.isNull())
        return Valor();
    if (valor.typeId() == QMetaType::Bool)
        return Valor::deInteiro(valor.toBool() ? 1 : 0);
    bool ok = false;
    const double d = valor.toDouble(&ok);
    if (ok)
        return Valor::deDouble(d);
    return Valor::leLeniente(valor.toString());
}

bool Um_De(const QString &texto, std::initializer_list<const char *> codigos)
{
    for (const char *c : codigos)
        if (texto == QLatin1String(c))
            return true;
    return false;
}

int Conta(const QString &tabela, const QList<Condicao> &condicoes)
{
    int total = 0;
    Consulta_Direta(QStringLiteral("count(*) AS Total"), tabela, condicoes, QString(),
                    [&total](PreparedStatement &q) { total = q.next() ? q.value(0).toInt() : 0; });
    return total;
}

namespace {

// One query's answer, read from the table, or during an import from the
// answers kept for the run when the table is a code table (they do not change
// while the import runs).
template <typename Resposta, typename Leitura>
Resposta Resposta_Consulta(QHash<tpConsultaCodigo, Resposta> &guardadas, const QString &colunas,
                           const QString &tabela, const QList<Condicao> &condicoes, const QString &fim,
                           Leitura le)
{
    if (!Em_Importacao)
        Esquece_Consultas_De_Codigo();
    const QString sql = Texto_Da_Forma(colunas, tabela, condicoes, fim);
    std::optional<tpConsultaCodigo> codigo;
    if (Em_Importacao && Tabela_De_Codigos(tabela)) {
        codigo = Consulta_De_Codigo(sql, condicoes);
        if (const auto it = guardadas.constFind(*codigo); it != guardadas.constEnd())
            return *it;
    } else if (Em_Importacao && Nenhuma_Linha_Pode(sql, tabela, condicoes)) {
        return Resposta{};
    }
    Resposta resposta{};
    Consulta_Direta(sql, condicoes, [&resposta, &le](PreparedStatement &q) { resposta = le(q); });
    if (codigo)
        guardadas.insert(std::move(*codigo), resposta);
    return resposta;
}

}

bool Existe(const QString &tabela, const QList<Condicao> &condicoes)
{
    return Resposta_Consulta(Existencias_De_Codigo, QStringLiteral("1"), tabela, condicoes, QStringLiteral(" LIMIT 1"),
                             [](PreparedStatement &q) { return q.next(); });
}

namespace {

std::optional<QSqlRecord> Primeira_Com(const QString &colunas, const QString &tabela, const QList<Condicao> &condicoes)
{
    return Resposta_Consulta(Primeiras_De_Codigo, colunas, tabela, condicoes, QStringLiteral(" ORDER BY rowid LIMIT 1"),
                             [](PreparedStatement &q) -> std::optional<QSqlRecord> {
                                 if (q.next())
                                     return q.record();
                                 return std::nullopt;
                             });
}

}

std::optional<QSqlRecord> Primeira(const QString &tabela, const QList<Condicao> &condicoes)
{
    return Primeira_Com(QStringLiteral("*"), tabela, condicoes);
}

std::optional<QSqlRecord> Primeira(const QString &tabela, const QList<Condicao> &condicoes, const QStringList &campos)
{
    const QStringList &nomes = Colunas(tabela);
    QString lista;
    for (const QString &campo : campos) {
        if (!nomes.contains(campo) && !nomes.contains(campo, Qt::CaseInsensitive))
            Levanta(RuntimeError::ItemNotFound, QStringLiteral("Campo inexistente: %1.%2").arg(tabela, campo));
        if (!lista.isEmpty())
            lista += u", ";
        lista += u'"' + campo + u'"';
    }
    return Primeira_Com(lista, tabela, condicoes);
}

Condicao Da_Declaracao() { return {QStringLiteral("In_Declaracao"), Decl().In_Declaracao}; }

QString Com_Ano(const QString &ddmm, const QString &ano) { return ddmm.trimmed() + ano; }

bool Depois(const QString &a, const QString &b) { return Criticas::Compara_Datas(a, b, 8, 0) == 1; }
bool Antes(const QString &a, const QString &b) { return Criticas::Compara_Datas(a, b, 8, 0) == 2; }

QString Raiz(const QString &cnpj) { return cnpj.left(8); }
QString Raiz_Declarante() { return Raiz(Decl().Nu_CNPJ); }

void Percorre_Campos(const tpRegistro &linha,
                     const std::function<void(int indice, const tpCampoLeiaute &campo)> &visita)
{
    const tpLeiauteFicha &leiaute = Layout_Ficha();
    const auto &campos = leiaute.Campos;
    qsizetype k = 0;
    while (k < campos.size() && campos[k].Nu_Ordem_Layout != leiaute.Nu_Pri_Cpo_Layout)
        ++k;
    if (k == campos.size())
        Levanta(RuntimeError::NoCurrentRecord,
                QStringLiteral("Leiaute da ficha %1 sem o campo de ordem %2").arg(leiaute.Nu_Ficha).arg(leiaute.Nu_Pri_Cpo_Layout));
    for (int i = leiaute.Nu_Pri_Cpo_Tabela; i <= leiaute.Nu_Ult_Cpo_Tabela; ++i) {
        if (i < 0 || i >= linha.count())
            Levanta(RuntimeError::ItemNotFound, QStringLiteral("Campo %1 inexistente na linha").arg(i));
        visita(i, campos[k]);
        if (k + 1 < campos.size())
            ++k;
    }
}

void Com_Repeticao(tpRegistro &linha, const std::function<void()> &testes)
{
    const tpRegistro original = linha;
    const qsizetype pendencias = Tabela_Pendencias.size();
    const int aceito = Registro_Aceito;
    const qint64 posicao = Posicao_Leitura;
    for (;;) {
        try {
            testes();
            return;
        } catch (const RuntimeError::Raised &falha) {
            if (Trata_Erro_Leitura(falha.error) != 1) {
                Registro_Aceito = 0;
                return;
            }
            // The record was read already: the handler's return to its start
            // would read it a second time.
            Posicao_Leitura = posicao;
            linha = original;
            Tabela_Pendencias.resize(pendencias);
            Registro_Aceito = aceito;
        }
    }
}

}

using namespace Criticas_Internas;

namespace {

const tpDeclaracao &Decl() { return User_Types_Public::Declaracao_Corrente; }

QString Ano_Declaracao()
{
    return Decl().In_Situacao_Declaracao == u"0" ? VarPublica::Ano_Calendario : VarPublica::Ano_Exercicio;
}

// The character of the quarter in the declaration's assessment per quarter ("" beyond it).
QString Apuracao_Trimestre(int trimestre)
{
    const QString &m = Decl().In_Trimestres_Apuracao_IR_CSLL;
    return trimestre >= 1 && trimestre <= m.size() ? m.mid(trimestre - 1, 1) : QString();
}

// A quarter whose code is "1" (forms 8 and 9: real profit with monthly
// estimates) is assessed on its estimates, whatever the declaration's form of
// assessment, which the period routine sets to "2" for those forms: its sheets
// 12A and 17 take the estimates paid (lines 19 and 20, 81 and 82), as the
// sheets' option rules open them there.
bool Por_Trimestre(const Teste &t)
{
    const QString codigo = Apuracao_Trimestre(t.numero(QStringLiteral("In_Trimestre")));
    return codigo == u"2" || (Decl().In_Forma_Apuracao == u"2" && codigo != u"1");
}

// The lines from..to that must be zero, each failing one its own pendency at
// the line number plus the shift.
void Linhas_Zeradas(const Teste &t, int de, int ate, int deslocamento, const char *codigo)
{
    for (int n = de; n <= ate; ++n)
        t.falha(!t.zero(Linha(n)), n + deslocamento, codigo);
}

// The month of a monthly sheet's first active month (1 to 12; 0 for none).
int Primeiro_Mes(const QString &ficha) { return int(Banco::Obtem_Mascara_Meses_Ficha(ficha).indexOf(u'1')) + 1; }

void Ficha_02(const Teste &t)
{
    const QString municipio = t.texto(QStringLiteral("Co_Municipio"));
    const QString uf = t.texto(QStringLiteral("Co_UF_Logradouro"));
    if (municipio.isEmpty() || uf.isEmpty())
        return;
    // The state is stored as Sg_UF (Co_UF is only its alias for the lookups).
    // A municipality of another state is one the form cannot show: the
    // record is kept without it, and the verification asks for one.
    if (t.aponta(!Existe(QStringLiteral("CB_MUNICIPIO"),
                         {{QStringLiteral("Co_Municipio"), t.valor(QStringLiteral("Co_Municipio"))},
                          {QStringLiteral("Sg_UF"), t.valor(QStringLiteral("Co_UF_Logradouro"))}}),
                 15, "900555"))
        t.linha().setValue(QStringLiteral("Co_Municipio"), QStringLiteral(""));
}

// Lines 47 and 64 of the cost of goods sold (04A, 04AR) hold a figure only in
// the periods their option rules open. The other sheets of the same table
// (04B, 04C) have lines of those numbers of their own, typed as any other.
void Ficha_04(const Teste &t)
{
    if (t.ficha() != u"04A" && t.ficha() != u"04AR")
        return;
    const QString forma = Decl().In_Forma_Tributacao;
    if (forma == u"4" && Decl().In_Forma_Apuracao == u"1")
        return;
    if (forma == u"9" && Verifica_Trimestre_Vizinho_Arbitramento(t.numero(QStringLiteral("In_Trimestre"))))
        return;
    t.falha(!t.zero(QStringLiteral("Linha_47")), 54, "900570");
    if (Decl().In_AtivRural == u"1")
        t.falha(!t.zero(QStringLiteral("Linha_64")), 71, "900570");
}

// The orders that a row of each value column must leave at zero, for a
// declarant qualified "1".
bool Ordem_Sem_Valor_06(int coluna, int ordem)
{
    if (coluna == 1)
        return ordem == 16;
    if (coluna == 2)
        return (ordem >= 10 && ordem <= 15) || (ordem >= 65 && ordem <= 70) || ordem == 79 || ordem == 80;
    return false;
}

// A value field: neither yes/no nor text.
bool Campo_De_Valor(const tpRegistro &linha, int indice)
{
    const int tipo = linha.metaType(indice).id();
    return tipo != QMetaType::Bool && tipo != QMetaType::QString;
}

void Ficha_06(const Teste &t)
{
    const int coluna = t.numero(QStringLiteral("In_Coluna"));
    const bool qualificacao_1 = Decl().In_Qualificacao_PJ == u"1";
    // The capture code of the row's own value column: a cell that does not
    // apply (code 6) must be empty. A field refused by the qualification
    // leaves the rest of the row to that test alone.
    bool captacao = coluna >= 1 && coluna <= 3;
    Percorre_Campos(t.linha(), [&](int i, const tpCampoLeiaute &campo) {
        const bool preenchido = Como_Valor(t.linha().value(i)) != Valor();
        if (qualificacao_1 && preenchido && Ordem_Sem_Valor_06(coluna, campo.Nu_Ordem_Layout)) {
            t.recusa(campo.Nu_Ordem_Layout, "900230");
            captacao = false;
        }
        if (captacao && preenchido && campo.In_Captacao[coluna - 1] == 6 && Campo_De_Valor(t.linha(), i)) {
            grava_erro(QStringLiteral("2"), Sequencia_Registro, Id_Registro, campo.Nu_Ordem_Layout,
                       QStringLiteral("900240"));
            Registro_Aceito = 0;
        }
    });
}

void Ficha_09(const Teste &t)
{
    if (t.numero(QStringLiteral("In_Coluna")) == 1 && Decl().In_AtivRural == u"0")
        t.falha(!t.zero(QStringLiteral("Linha_82")), 89, "900603");
}

// Sheets 11 and 16: the month's basis of estimate against its tax line.
void Estimativa_Mensal(const Teste &t, const QString &ficha, const QString &linhaImposto, int campo,
                       const char *semBase)
{
    const QString forma = t.bruto(QStringLiteral("In_Forma_Calc"));
    if (!t.zero(linhaImposto)) {
        t.falha(forma == u"0", campo, semBase);
        if (forma == u"1")
            t.falha(t.numero(QStringLiteral("In_Mes")) == Primeiro_Mes(ficha), campo, "900630");
    }
}

void Ficha_11(const Teste &t)
{
    Estimativa_Mensal(t, QStringLiteral("11"), QStringLiteral("Linha_07"), 15, "900640");
    if (t.bruto(QStringLiteral("In_Forma_Calc")) == u"0")
        t.falha(!t.zero(QStringLiteral("Linha_12")), 20, "900640");
}

void Ficha_12(const Teste &t)
{
    const QString q = Decl().In_Qualificacao_PJ;
    if (q == u"1" && Por_Trimestre(t)) {
        t.falha(!t.zero(QStringLiteral("Linha_19")), 26, "900655");
        t.falha(!t.zero(QStringLiteral("Linha_20")), 27, "900655");
    }
    if ((q == u"2" || q == u"3") && Decl().In_Forma_Apuracao == u"2") {
        t.falha(!t.zero(QStringLiteral("Linha_15")), 22, "900650");
        t.falha(!t.zero(QStringLiteral("Linha_16")), 23, "900650");
    }
}

void Ficha_14(const Teste &t)
{
    const tpDeclaracao &d = Decl();
    if (d.In_Isencao_Reducao == u"0") {
        if (d.In_Refis == u"0" || d.In_Lucro_Exterior == u"0")
            t.falha(!t.zero(QStringLiteral("Linha_16")), 23, "900624");
        if (d.In_Refis == u"0") {
            t.falha(!t.zero(QStringLiteral("Linha_17")), 24, "900625");
            t.falha(!t.zero(QStringLiteral("Linha_30")), 37, "900625");
        }
    } else if (d.In_Isencao_Reducao == u"1" && d.In_Lucro_Exterior == u"0") {
        t.falha(!t.zero(QStringLiteral("Linha_16")), 23, "900634");
    }
}

void Ficha_16(const Teste &t)
{
    Estimativa_Mensal(t, QStringLiteral("16"), QStringLiteral("Linha_05"), 13, "900750");
}

bool Ordem_Sem_Valor_17(int coluna, int ordem)
{
    if (coluna == 1)
        return ordem == 70 || (ordem == 71 && Decl().In_AtivRural == u"0");
    if (coluna == 2)
        return ordem == 71 || (ordem >= 77 && ordem <= 93);
    return false;
}

void Ficha_17(const Teste &t)
{
    const int coluna = t.numero(QStringLiteral("In_Coluna"));
    Percorre_Campos(t.linha(), [&](int i, const tpCampoLeiaute &campo) {
        if (Ordem_Sem_Valor_17(coluna, campo.Nu_Ordem_Layout))
            t.falha(Como_Valor(t.linha().value(i)) != Valor(), campo.Nu_Ordem_Layout, "900230");
    });
    if (Decl().In_Qualificacao_PJ == u"1") {
        t.falha(!t.zero(QStringLiteral("Linha_34")), 41, "900658");
        t.falha(!t.zero(QStringLiteral("Linha_56")), 63, "900658");
    }
    if (Por_Trimestre(t)) {
        t.falha(!t.zero(QStringLiteral("Linha_81")), 88, "900655");
        t.falha(!t.zero(QStringLiteral("Linha_82")), 89, "900655");
    }
}

void Ficha_18(const Teste &t)
{
    const tpDeclaracao &d = Decl();
    const QString forma = d.In_Forma_Tributacao;
    if (forma == u"6" || forma == u"7") {
        if (!Um_De(d.In_Tipo_Entidade_Imunes_Isentas, {"06", "11"}))
            t.falha(!t.zero(QStringLiteral("Linha_03")), 10, "900775");
        if (d.In_Forma_Apuracao == u"2") {
            t.falha(!t.zero(QStringLiteral("Linha_04")), 11, "900650");
            t.falha(!t.zero(QStringLiteral("Linha_05")), 12, "900650");
        }
        return;
    }
    if (!Um_De(forma, {"2", "3", "4", "5"}))
        return;
    if (d.In_Refis == u"0") {
        t.falha(!t.zero(QStringLiteral("Linha_12")), 19, "900780");
        t.falha(!t.zero(QStringLiteral("Linha_13")), 20, "900780");
        t.falha(!t.zero(QStringLiteral("Linha_28")), 35, "900780");
    } else if (d.In_Lucro_Exterior == u"0") {
        t.falha(!t.zero(QStringLiteral("Linha_12")), 19, "900230");
    }
    if (forma == u"3") {
        t.falha(!t.zero(QStringLiteral("Linha_27")), 34, "900715");
        t.falha(!t.zero(QStringLiteral("Linha_28")), 35, "900715");
    }
}

void Ficha_19(const Teste &t)
{
    const tpDeclaracao &d = Decl();
    const QString tabela = QStringLiteral("IPI_ESTABELECIMENTOS");
    const QString sequencia = t.texto(QStringLiteral("In_Seq_Estabelecimento"));
    if (sequencia != u"0000" && t.numero(QStringLiteral("In_Seq_Estabelecimento")) != 0)
        t.falha(Existe(tabela, {Da_Declaracao(), {QStringLiteral("In_Seq_Estabelecimento"),
                                                  t.valor(QStringLiteral("In_Seq_Estabelecimento"))}}),
                3, "900016");
    const QString sufixo = t.texto(QStringLiteral("Nu_CNPJ_Estabelecimento"));
    if (sufixo != u"000000") {
        t.falha(!Criticas::Valida_CNPJ(Raiz(d.Nu_CNPJ.trimmed()) + sufixo), 7, "900240");
        t.falha(Existe(tabela, {Da_Declaracao(), {QStringLiteral("Nu_CNPJ_Estabelecimento"),
                                                  t.valor(QStringLiteral("Nu_CNPJ_Estabelecimento"))}}),
                7, "900017");
    }
    const QString tipo = t.bruto(QStringLiteral("Co_Tipo_Estabelecimento"));
    if (tipo != u"00")
        t.falha(!Existe(QStringLiteral("CB_TIPO_ESTABELECIMENTO"), {{QStringLiteral("Co_Tipo_Estabelecimento"), tipo}}),
                8, "900806");

    const bool matriz = d.Nu_CNPJ.trimmed().mid(8, 6) == sufixo;
    const QString ano = Ano_Declaracao();
    const QString inicio = t.texto(QStringLiteral("Da_Periodo_Inicial"));
    const QString fim = t.texto(QStringLiteral("Da_Periodo_Final"));
    // An activity period outside the declaration's is only warned about by
    // the verification: the establishment and its sheets 20 to 26 are kept.
    if (matriz)
        t.aponta(inicio != d.Da_Periodo_Inicial.trimmed(), 12, "900807");
    else
        t.aponta(Antes(Com_Ano(inicio, ano), Com_Ano(d.Da_Periodo_Inicial, ano)), 12, "900812");
    if (matriz)
        t.aponta(fim != d.Da_Periodo_Final.trimmed(), 13, "900809");
    else
        t.aponta(Depois(Com_Ano(fim, ano), Com_Ano(d.Da_Periodo_Final, ano)), 13, "900814");
}

void Ficha_20(const Teste &t)
{
    const QString movimento = t.bruto(QStringLiteral("In_Movimento"));
    const bool sem_valores = t.zero(QStringLiteral("Linha_02")) && t.zero(QStringLiteral("Linha_03"));
    // A month with movement and neither debit nor credit, and a month that
    // does not open with the creditor balance carried, are warnings of the
    // verification: the month is kept. The form clears both amounts of a
    // month without movement.
    if (movimento == u"1")
        t.aponta(sem_valores, 9, "900835");
    else if (movimento == u"2")
        t.falha(!sem_valores, 9, "900835");
    const int primeiro = User_Types_Public::Estabelecimento_Corrente.Da_Periodo_Inicial.mid(2, 2).toInt();
    if (Qtd_Meses_IPI >= 2 && t.numero(QStringLiteral("In_Mes")) != primeiro)
        t.aponta(t.va(QStringLiteral("Linha_01")) != Saldo_IPI_Anterior, 10, "900825");
}

void Ficha_21(const Teste &t)
{
    const int coluna = t.numero(QStringLiteral("In_Coluna"));
    if (coluna == 1 || coluna == 3)
        t.falha(!t.zero(QStringLiteral("Linha_09")), 17, "900230");
    if (coluna == 1 || coluna == 2)
        Linhas_Zeradas(t, 13, 18, 8, "900230");
}

void Ficha_22(const Teste &t)
{
    const int coluna = t.numero(QStringLiteral("In_Coluna"));
    if (coluna == 1 || coluna == 3)
        Linhas_Zeradas(t, 7, 11, 8, "900230");
    if (coluna == 1 || coluna == 2)
        Linhas_Zeradas(t, 13, 19, 8, "900230");
}

bool Projeto_Permitido(const QString &beneficio, const QString &projeto)
{
    static const QHash<QString, QStringList> permitidos{
        {QStringLiteral("0"), {"0"}},
        {QStringLiteral("1"), {"1", "2", "3", "4", "6", "8"}},
        {QStringLiteral("2"), {"7", "8"}},
        {QStringLiteral("3"), {"1", "2", "3", "4", "8"}},
        {QStringLiteral("4"), {"1", "8"}},
        {QStringLiteral("5"), {"1", "3", "8"}},
        {QStringLiteral("6"), {"3", "8"}},
        {QStringLiteral("7"), {"1", "2", "3", "4", "8"}},
        {QStringLiteral("8"), {"5", "8"}},
        {QStringLiteral("9"), {"8"}},
    };
    return permitidos.value(beneficio).contains(projeto);
}

void Ficha_28(const Teste &t)
{
    const tpDeclaracao &d = Decl();
    const QString beneficio = QString::number(t.numero(QStringLiteral("Co_Beneficio_Fiscal")));
    const QString projeto = QString::number(t.texto(QStringLiteral("Co_Projeto")).toInt());
    const bool com_datas = beneficio != u"0" && beneficio != u"9";
    const QString inicio = t.texto(QStringLiteral("Da_Inicio_Vigencia"));
    const QString fim = t.texto(QStringLiteral("Da_Fim_Vigencia"));
    const QString ano = Ano_Declaracao();
    t.falha(!Projeto_Permitido(beneficio, projeto), 8, "900830");
    if (com_datas)
        t.falha(inicio.isEmpty() || inicio == u"00000000", 10, "900240");
    // The verification warns about a validity outside the period, or ending
    // before it begins: the activity is kept.
    t.aponta(Depois(inicio, Com_Ano(d.Da_Periodo_Final, ano)), 10, "900850");
    if (com_datas)
        t.falha(fim.isEmpty() || fim == u"00000000", 11, "900240");
    if (!t.aponta(Antes(fim, Com_Ano(d.Da_Periodo_Inicial, ano)), 11, "900860"))
        t.aponta(Antes(fim, inicio), 11, "900845");
}

// The codes of the tests that sheets 30 (exports) and 32 (imports) share in
// shape and differ in code.
struct Codigos_Operacao
{
    const char *semDescricao, *comDescricao, *semTotal, *comTotal;
    const char *semNcm, *ncmIndevido, *quantidadeIndevida, *unidadeIndevida;
    const char *juros, *semJuros;
};

void Operacao_Comum_Inicio(const Teste &t, int tipo, const Codigos_Operacao &c, bool unidadeZeros)
{
    const bool tipo123 = tipo >= 1 && tipo <= 3;
    const bool tipo45 = tipo == 4 || tipo == 5;
    const QString descricao = t.texto(QStringLiteral("No_Descricao"));
    if (tipo123)
        t.falha(descricao.isEmpty(), 8, c.semDescricao);
    if (tipo45)
        t.falha(!descricao.isEmpty(), 8, c.comDescricao);
    if (tipo123 || tipo == 5)
        t.falha(t.zero(QStringLiteral("Va_Total")), 9, c.semTotal);
    if (tipo == 4)
        t.falha(!t.zero(QStringLiteral("Va_Total")), 9, c.comTotal);
    const QString ncm = t.texto(QStringLiteral("Co_Produto_NCM"));
    const QString unidade = t.texto(QStringLiteral("Co_Unidade_Medida"));
    if (tipo == 1) {
        t.falha(ncm.isEmpty(), 10, c.semNcm);
        t.falha(t.zero(QStringLiteral("Qt_produto_NCM")), 11, c.semNcm);
        t.falha(unidade.isEmpty() || (unidadeZeros && unidade == u"00"), 12, c.semNcm);
    }
    if (tipo >= 2 && tipo <= 5) {
        t.falha(!ncm.isEmpty(), 10, c.ncmIndevido);
        t.falha(!t.zero(QStringLiteral("Qt_produto_NCM")), 11, c.quantidadeIndevida);
        t.falha(!unidade.isEmpty(), 12, c.ncmIndevido);
    }
}

// A price above the operation's total is a warning of the verification.
void Preco_Parametro(const Teste &t)
{
    t.aponta(t.va(QStringLiteral("Va_Total")) < t.va(QStringLiteral("Va_Preco_Medio_Apurado")), 16, "900703");
}

// The nature of the exchange contract: the file writes zeros for none.
bool Sem_Natureza(const Teste &t)
{
    const QString cnc = t.texto(QStringLiteral("Co_Natureza_CNC"));
    return cnc.count(u'0') == cnc.size();
}

// The interest, its rates, the nature and the currency belong to a financing (type 4) only.
void Juros(const Teste &t, int tipo, const Codigos_Operacao &c)
{
    const bool sem_juros = (tipo >= 1 && tipo <= 3) || tipo == 5;
    if (sem_juros) {
        t.falha(!t.zero(QStringLiteral("Va_Juros")), 18, c.juros);
        t.falha(!t.zero(QStringLiteral("Va_Taxa_Juros_Minimo")), 19, c.juros);
        t.falha(!t.zero(QStringLiteral("Va_Taxa_Juros_Maximo")), 20, c.juros);
        t.falha(!Sem_Natureza(t), 21, c.juros);
        t.falha(t.numero(QStringLiteral("Co_Moeda")) != 0, 22, c.juros);
    }
    if (tipo == 4) {
        t.falha(t.zero(QStringLiteral("Va_Juros")), 18, c.semJuros);
        t.falha(Sem_Natureza(t), 21, "900240");
        t.falha(t.numero(QStringLiteral("Co_Moeda")) == 0, 22, "900240");
    }
}

void Ficha_30(const Teste &t)
{
    static const Codigos_Operacao c{"900663", "900660", "900667", "900665", "900671",
                                    "900670", "900675", "900670", "900704", "900673"};
    const int tipo = t.numero(QStringLiteral("Co_Tipo_Operacao"));
    Operacao_Comum_Inicio(t, tipo, c, false);
    const bool ajuste = t.sim(QStringLiteral("In_Op_Sujeita_Ajuste"));
    if (tipo == 4 || tipo == 5)
        t.falha(ajuste, 13, "900666");
    // An operation not subject to adjustment has no method: the list keeps
    // it empty, which the file writes as a blank.
    const QString codigoMetodo = t.bruto(QStringLiteral("In_Metodo_Ajuste"));
    const bool metodo = !codigoMetodo.isEmpty() && codigoMetodo != u"0";
    if (ajuste) {
        t.falha(!metodo, 14, "900700");
        t.falha(t.zero(QStringLiteral("Va_Preco_Medio_Praticado")), 15, "900700");
        t.falha(t.zero(QStringLiteral("Va_Preco_Medio_Apurado")), 16, "900700");
    } else {
        t.falha(metodo, 14, "900702");
        t.falha(!t.zero(QStringLiteral("Va_Preco_Medio_Praticado")), 15, "900702");
        t.falha(!t.zero(QStringLiteral("Va_Preco_Medio_Apurado")), 16, "900702");
    }
    Preco_Parametro(t);
    if (tipo >= 1 && tipo <= 3)
        t.falha(!ajuste && !t.zero(QStringLiteral("Va_Ajuste")), 17, "900664");
    Juros(t, tipo, c);
}

void Ficha_32(const Teste &t)
{
    static const Codigos_Operacao c{"900672", "900710", "900668", "900669", "900730",
                                    "900720", "900680", "900720", "900708", "900709"};
    const int tipo = t.numero(QStringLiteral("Co_Tipo_Operacao"));
    Operacao_Comum_Inicio(t, tipo, c, true);
    const bool tipo123 = tipo >= 1 && tipo <= 3;
    const bool tipo45 = tipo == 4 || tipo == 5;
    if (tipo45)
        t.falha(Um_De(t.texto(QStringLiteral("In_Metodo_Ajuste")), {"1", "2", "3", "4"}), 14, "900690");
    if (tipo123)
        t.falha(t.bruto(QStringLiteral("In_Metodo_Ajuste")) == u"0", 14, "900740");
    if (tipo45) {
        t.falha(!t.zero(QStringLiteral("Va_Preco_Medio_Praticado")), 15, "900707");
        t.falha(!t.zero(QStringLiteral("Va_Preco_Medio_Apurado")), 16, "900707");
    }
    if (tipo123) {
        t.falha(t.zero(QStringLiteral("Va_Preco_Medio_Praticado")), 15, "900706");
        t.falha(t.zero(QStringLiteral("Va_Preco_Medio_Apurado")), 16, "900706");
    }
    Preco_Parametro(t);
    Juros(t, tipo, c);
}

void Ficha_31_33(const Teste &t) { t.falha(t.bruto(QStringLiteral("Co_Pais")) == u"105", 8, "900685"); }

void Ficha_34(const Teste &t)
{
    const QString tipo = t.bruto(QStringLiteral("In_Tipo_Empresa"));
    const QString lider = t.bruto(QStringLiteral("In_Empresa_Lider"));
    const bool coligada = tipo == u"1" || tipo == u"2";
    // A company that is neither a branch nor a branch office has no answer:
    // the list keeps it empty, which the file writes as a blank.
    if (!coligada)
        t.falha(lider != u"0" && !lider.isEmpty(), 9, "900880");
    else
        t.falha(lider == u"0", 9, "900885");
    if (coligada && lider == u"1")
        t.falha(Existe(VarPublica::Tabela_Ficha[34],
                       {Da_Declaracao(), {QStringLiteral("Co_Pais"), t.valor(QStringLiteral("Co_Pais"))},
                        {QStringLiteral("In_Empresa_Lider"), t.valor(QStringLiteral("In_Empresa_Lider"))}}),
                9, "900840");
    t.falha(t.bruto(QStringLiteral("Co_Pais")) == u"105", 10, "900685");
}

void Ficha_37(const Teste &t)
{
    const tpDeclaracao &d = Decl();
    if (d.In_Forma_Tributacao == u"7" && d.In_Tipo_Entidade_Imunes_Isentas == u"12")
        Linhas_Zeradas(t, 92, 106, 7, "900230");
    if (d.In_Qualificacao_PJ == u"3")
        Linhas_Zeradas(t, 107, 113, 7, "900230");
}

// The sheet's number when its code begins with two digits ("04A" is 4); -1
// for any other code.
int Numero_Ficha(const QString &ficha)
{
    if (ficha.size() < 2)
        return -1;
    const char16_t a = ficha[0].unicode();
    const char16_t b = ficha[1].unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a - u'0') * 10 + (b - u'0');
}

void Testes_Parte1(const QString &ficha, tpRegistro &linha)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Criticas_Cruzadas)");
    const Teste t(ficha, linha);
    switch (Numero_Ficha(ficha)) {
    case 2: Ficha_02(t); return;
    case 4: Ficha_04(t); return;
    case 6: Ficha_06(t); return;
    case 9:
        if (Decl().In_Qualificacao_PJ == u"1")
            Ficha_09(t);
        return;
    case 11: Ficha_11(t); return;
    case 12: Ficha_12(t); return;
    case 14: Ficha_14(t); return;
    case 16: Ficha_16(t); return;
    case 17: Ficha_17(t); return;
    case 18: Ficha_18(t); return;
    case 19: Ficha_19(t); return;
    case 20: Ficha_20(t); return;
    case 21: Ficha_21(t); return;
    case 22: Ficha_22(t); return;
    case 28: Ficha_28(t); return;
    case 30: Ficha_30(t); return;
    case 31: case 33: Ficha_31_33(t); return;
    case 32: Ficha_32(t); return;
    case 34: Ficha_34(t); return;
    case 37: Ficha_37(t); return;
    case 7: case 8: case 13: case 15: return;
    default: Testes_Parte2(ficha, linha); return;
    }
}

}

void Criticas_Cruzadas(const QString &ficha, tpRegistro &linha)
{
    Com_Repeticao(linha, [&] { Testes_Parte1(ficha, linha); });
}

void Criticas_Cruzadas(const QString &ficha, QSqlRecord &linha)
{
    tpRegistro registro(linha);
    Criticas_Cruzadas(ficha, registro);
    registro.Copia_Para(linha);
}

bool Verifica_Trimestre_Vizinho_Arbitramento(int trimestre)
{
    const auto m = [](int n) { return Apuracao_Trimestre(n); };
    if (m(trimestre) != u"1")
        return false;
    switch (trimestre) {
    case 1: return m(2) == u"4";
    case 2: return m(1) == u"4" || m(3) == u"4";
    case 3: return m(2) == u"4" || m(4) == u"4" || m(1) + m(2) == u"41";
    case 4: return m(3) == u"4" || m(2) + m(3) == u"41";
    default: return false;
    }
}

}
