// The checks of the IPI sheets 19 to 26, one establishment after another.
//
// The rows of the establishments' sheets are read once, one query per table,
// in a fixed order (establishments by key, sheet 20 by month and period, the
// lists by their number), and every sum, duplicate and comparison is found in
// memory: the same declaration gives the same issues in the same order on
// every run.
#include "verification/F_VerificarPendencia.h"

#include "foundation/Banco.h"
#include "foundation/Cadeia.h"
#include "foundation/Criticas.h"
#include "foundation/Leitura_Lugar.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PreparedStatement.h"
#include "platform/RuntimeError.h"
#include "sheets/lists/IPI_Rotinas.h"
#include "verification/F_VerificarPendencia_Listas.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace F_VerificarPendencia {

namespace {

using namespace Listas;

const QString Ficha_19 = QStringLiteral("19");
const QString Ficha_20 = QStringLiteral("20");
const QString Rotulo_Total = QStringLiteral("Total");

// The rows of the establishment under verification, in their order: sheet
// 20 by month and period, 21 and 22 by value column, the lists by number.
struct Filhas
{
    QList<Apuracao_IPI> apuracao;
    // By sheet code.
    QHash<QString, QList<Creditos_Debitos_IPI>> creditosDebitos;
    // Sheets 23 and 25; sheets 24 and 26.
    std::array<std::vector<Remetente_Destinatario_IPI>, 2> remetentes;
    std::array<std::vector<Mercadoria_IPI>, 2> mercadorias;
    // The sheets (20, 21, 22) of which the check of stored values named a row
    // out of place, or for a place another row holds: such a row is left out,
    // and a place of the sheet no row holds is read as damaged.
    QSet<QString> semLugar;
};
Filhas filhas;

// Names and codes looked up in the code tables, each once per walk.
struct Codigos
{
    QHash<QString, QString> meses, periodos;
    QHash<QString, bool> tipos;
};
Codigos codigos;

// ---- Reading ------------------------------------------------------------------------

QList<Estabelecimento_IPI> Le_Estabelecimentos(const QString &tabela)
{
    QSqlQuery q = Consulta(QStringLiteral("SELECT In_Seq_Estabelecimento, Nu_CNPJ_Estabelecimento, In_Escrit_Eletronico, "
                                          "Da_Periodo_Inicial, Da_Periodo_Final, Co_Tipo_Estabelecimento FROM %1 "
                                          "WHERE In_Declaracao = ? ORDER BY In_Seq_Estabelecimento")
                               .arg(tabela),
                           {User_Types_Public::Declaracao_Corrente.In_Declaracao});
    QList<Estabelecimento_IPI> lista;
    while (q.next())
        lista << Estabelecimento_IPI{q.value(0).toInt(), Texto(q.value(1)), Texto(q.value(2)),
                                     Texto(q.value(3)),  Texto(q.value(4)), Texto(q.value(5))};
    return lista;
}

// The rows of every establishment of the open declaration, by establishment.
using Filhas_Por_Estabelecimento = QHash<int, Filhas>;

// The data tables of sheets 20, 21 (and 22), 23 (and 25), 24 (and 26),
// checked against the schema once per walk; one the schema lacks is empty.
struct Tabelas_Filhas
{
    QString apuracao, creditosDebitos, remetentes, mercadorias;
};

// Where the establishments of the open declaration are stored: the table
// (sheet 19's) and the declaration's key.
struct Estabelecimentos_Lidos
{
    QString tabela;
    int declaracao = 0;
};

// One query per table for the whole declaration, through the index by
// establishment of the declaration's establishments only: the other
// declarations' rows are never read, however many the file holds.
// The rows come by establishment and, within one, in the order they were
// stored, which the index gives with no sort; each establishment's lists are
// put in their order in memory. Read through SQLite itself: the lists of 20
// establishments hold 80,000 rows. Por_Estabelecimento finds the lists of one
// establishment once for each run of its rows. The lists' tables hold the
// rows of two sheets each, and their rows are given to the sheet in the
// program (Lista_Da_Linha), which reads the sheet code anyway.
std::unique_ptr<PreparedStatement> Consulta_Filhas(const Estabelecimentos_Lidos &e, const QString &tabela,
                                                   const QString &campos, const QString &fichas = QString(),
                                                   const QVariantList &valores = {})
{
    const QString sql = QStringLiteral("SELECT In_Seq_Estabelecimento, %1 FROM %2 WHERE In_Seq_Estabelecimento IN "
                                       "(SELECT In_Seq_Estabelecimento FROM %3 WHERE In_Declaracao = ?)%4 "
                                       "ORDER BY In_Seq_Estabelecimento, rowid")
                            .arg(campos, tabela, e.tabela, fichas);
    auto q = std::make_unique<PreparedStatement>(Banco::db(), sql);
    const QVariantList todos = QVariantList{e.declaracao} + valores;
    for (int i = 0; i < todos.size(); ++i)
        q->bind(i, todos[i]);
    if (!q->select())
        throw RuntimeError::Raised(RuntimeError::fromSql(q->lastError()));
    return q;
}

// The lists of the establishment of a query's row, found once for each run of
// its rows (Consulta_Filhas gives only the rows of the declaration's
// establishments); none for a number that is not a whole number in a key's
// range, which no establishment has.
class Por_Estabelecimento
{
public:
    explicit Por_Estabelecimento(Filhas_Por_Estabelecimento &filhas) : filhas(filhas) {}
    Filhas *operator()(const PreparedStatement &q)
    {
        const PreparedStatement::Cell c = q.cell(0);
        if (c.type != PreparedStatement::Cell::Integer || c.integer < std::numeric_limits<int>::min()
            || c.integer > std::numeric_limits<int>::max())
            return nullptr;
        const qint64 seq = c.integer;
        if (!lido || seq != seqAtual) {
            atual = &filhas[int(seq)];
            seqAtual = seq;
            lido = true;
        }
        return atual;
    }

private:
    Filhas_Por_Estabelecimento &filhas;
    Filhas *atual = nullptr;
    qint64 seqAtual = 0;
    bool lido = false;
};

// Stable: rows of one key keep the order they were stored in. Rows mostly
// come stored in their order already, which needs no sort.
template <typename Lista, typename Chave>
void Ordena(Lista &linhas, Chave chave)
{
    using Linha = typename Lista::value_type;
    const auto antes = [&](const Linha &a, const Linha &b) { return chave(a) < chave(b); };
    if (!std::is_sorted(linhas.cbegin(), linhas.cend(), antes))
        std::stable_sort(linhas.begin(), linhas.end(), antes);
}

bool Texto_Ascii(std::string_view bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
}

// A column's text as the lists keep it: trimmed of its blanks as Cadeia::Apara
// trims text(), in UTF-8. A text of plain ASCII, whose bytes are its
// characters, is trimmed in its bytes; any other value is read by text().
std::string Texto_Aparado(const PreparedStatement &q, int i)
{
    const PreparedStatement::Cell c = q.cell(i);
    if (c.type == PreparedStatement::Cell::Null)
        return {};
    const std::string_view bytes(c.bytes.data(), size_t(c.bytes.size()));
    if (c.type != PreparedStatement::Cell::Text || !Texto_Ascii(bytes))
        return Cadeia::Apara(q.text(i)).toStdString();
    const size_t inicio = std::min(bytes.find_first_not_of(' '), bytes.size());
    const size_t fim = bytes.find_last_not_of(' ');
    return std::string(bytes.substr(inicio, fim == std::string_view::npos ? 0 : fim + 1 - inicio));
}

// Whether Cadeia::Apara leaves anything of a column's text. In UTF-8 a blank is
// a byte of its own: a text is blank when every byte is.
bool Preenchido(const PreparedStatement &q, int i)
{
    const PreparedStatement::Cell c = q.cell(i);
    switch (c.type) {
    case PreparedStatement::Cell::Null:
        return false;
    case PreparedStatement::Cell::Text:
        return std::any_of(c.bytes.cbegin(), c.bytes.cend(), [](char b) { return b != ' '; });
    default:
        return !Cadeia::Apara(q.text(i)).isEmpty();
    }
}

// Column i as PreparedStatement::integer() reads it.
int Inteiro_Coluna(const PreparedStatement &q, int i)
{
    const PreparedStatement::Cell c = q.cell(i);
    if (c.type == PreparedStatement::Cell::Integer)
        return int(c.integer);
    return c.type == PreparedStatement::Cell::Null ? 0 : q.integer(i);
}

// A stored amount read by the one reader straight from the row, as every list
// check reads it (Listas::Le_Valor): a blank (a sender's or a month's value
// left out) is 0, which the checks of a missing value look for; a damaged
// value, named by the check of stored values before this step, stands beyond
// the declaration's range (Nomeado).
Valor Valor_Coluna(const PreparedStatement &q, int i)
{
    return Le_Valor(Campo_Entrega::Le_Celula(q.cell(i)));
}

// A value beyond the declaration's range, which every amount of these sheets'
// fields keeps: a stored value the check of stored values has named (a
// damaged one is read beyond it). A comparison that reads it is left out, so
// that the value is named once, by what it is.
bool Nomeado(Valor v)
{
    return !v.naFaixaDeclaracao();
}

// The list (0 or 1) of a row of a table of two sheets' lists, by its sheet
// code: a text of the same bytes, as the column's comparison with a text in
// SQL finds it. -1 for a row of any other sheet.
int Lista_Da_Linha(const PreparedStatement &q, int i, std::string_view primeira, std::string_view segunda)
{
    Q_ASSERT(primeira.size() == 2 && segunda.size() == 2);
    const PreparedStatement::Cell c = q.cell(i);
    if (c.type != PreparedStatement::Cell::Text || c.bytes.size() != 2)
        return -1;
    const auto igual = [&](std::string_view ficha) { return c.bytes[0] == ficha[0] && c.bytes[1] == ficha[1]; };
    return igual(primeira) ? 0 : igual(segunda) ? 1 : -1;
}

// A row the check of stored values named whole (a month, a period or a value
// column its sheet lacks), by its rowid in column `id`: no check of a
// period reads it, its place is named already.
bool Fora_Do_Lugar(const Danificadas_Tabela &danificadas, const PreparedStatement &q, int id)
{
    return !danificadas.Vazia() && danificadas.Linha_Inteira(q.cell(id).integer);
}

// A list's amount in column i, none where the check of stored values named
// it damaged (the row's id in column `id`).
Quantia_Lida Quantia_Da_Linha(const Danificadas_Tabela &danificadas, const PreparedStatement &q, int i, int id)
{
    if (!danificadas.Vazia() && danificadas.Danificada(q.cell(id).integer, q.columnName(i)))
        return std::nullopt;
    return Valor_Coluna(q, i);
}

template <typename Linha>
void Ordena_Por_Numero(Filhas_Por_Estabelecimento &filhas, std::array<std::vector<Linha>, 2> Filhas::*listas)
{
    for (Filhas &f : filhas)
        for (std::vector<Linha> &linhas : f.*listas)
            Ordena(linhas, [](const Linha &l) { return l.n; });
}

// Line 4 holds the balance without its sign, In_Credor_Devedor its side.
void Le_Apuracao(const Tabelas_Filhas &t, const Estabelecimentos_Lidos &e, Filhas_Por_Estabelecimento &filhas)
{
    if (t.apuracao.isEmpty())
        return;
    const Danificadas_Tabela danificadas(VarPublica::Tabela_Ficha[20]);
    const auto q = Consulta_Filhas(e, t.apuracao,
                                  Com_Id(QStringLiteral("In_Mes, In_Periodo, In_Movimento, In_Credor_Devedor, "
                                                        "Linha_01, Linha_02, Linha_03, Linha_04"),
                                         danificadas),
                                  QString(), {});
    Por_Estabelecimento de(filhas);
    while (q->next()) {
        Filhas *f = de(*q);
        if (!f)
            continue;
        if (Fora_Do_Lugar(danificadas, *q, 9)) {
            f->semLugar.insert(Ficha_20);
            continue;
        }
        f->apuracao << Apuracao_IPI{q->text(1),          q->text(2),          q->text(3),
                                    q->text(4),          Valor_Coluna(*q, 5), Valor_Coluna(*q, 6),
                                    Valor_Coluna(*q, 7), Valor_Coluna(*q, 8)};
    }
    for (Filhas &f : filhas)
        Ordena(f.apuracao, [](const Apuracao_IPI &l) {
            return std::pair(Leitura_Lugar::Mes(l.mes).value_or(0), Leitura_Lugar::Decendio(l.periodo));
        });
}

void Le_Creditos_Debitos(const Tabelas_Filhas &t, const Estabelecimentos_Lidos &e, Filhas_Por_Estabelecimento &filhas)
{
    if (t.creditosDebitos.isEmpty())
        return;
    QStringList campos{QStringLiteral("In_Ficha"), QStringLiteral("In_Coluna")};
    for (int linha = 1; linha <= 19; ++linha)
        campos << QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0'));
    const Danificadas_Tabela danificadas(VarPublica::Tabela_Ficha[21]);
    const auto q = Consulta_Filhas(e, t.creditosDebitos, Com_Id(campos.join(QStringLiteral(", ")), danificadas),
                                  QStringLiteral(" AND In_Ficha IN (?, ?)"), {QStringLiteral("21"), QStringLiteral("22")});
    Por_Estabelecimento de(filhas);
    while (q->next()) {
        Filhas *f = de(*q);
        if (!f)
            continue;
        if (Fora_Do_Lugar(danificadas, *q, 22)) {
            f->semLugar.insert(q->text(1));
            continue;
        }
        Creditos_Debitos_IPI linha{q->text(1), Leitura_Lugar::Coluna(q->value(2), 3).value_or(0), {}};
        for (int i = 0; i < 19; ++i)
            linha.linhas[i] = Valor_Coluna(*q, 3 + i);
        f->creditosDebitos[linha.ficha] << linha;
    }
    for (Filhas &f : filhas)
        for (QList<Creditos_Debitos_IPI> &linhas : f.creditosDebitos)
            Ordena(linhas, [](const Creditos_Debitos_IPI &l) { return l.coluna; });
}

void Le_Remetentes(const Tabelas_Filhas &t, const Estabelecimentos_Lidos &e, Filhas_Por_Estabelecimento &filhas)
{
    if (t.remetentes.isEmpty())
        return;
    const Danificadas_Tabela danificadas(VarPublica::Tabela_Ficha[23]);
    const auto q = Consulta_Filhas(e, t.remetentes,
                                  Com_Id(QStringLiteral("In_Ficha, N, Nu_CNPJ_CPF, IN_SUBSTITUICAO_TRIBUTARIA, "
                                                        "In_Relacao_Interdependencia, Va_Remet_Desti_Mercad_Insumos"),
                                         danificadas));
    Por_Estabelecimento de(filhas);
    while (q->next()) {
        Filhas *f = de(*q);
        const int lista = f ? Lista_Da_Linha(*q, 1, "23", "25") : -1;
        if (lista < 0)
            continue;
        f->remetentes[lista].push_back(Remetente_Destinatario_IPI{Inteiro_Coluna(*q, 2), Texto_Aparado(*q, 3),
                                                                  Preenchido(*q, 4), Preenchido(*q, 5),
                                                                  Quantia_Da_Linha(danificadas, *q, 6, 7)});
    }
    Ordena_Por_Numero(filhas, &Filhas::remetentes);
}

void Le_Mercadorias(const Tabelas_Filhas &t, const Estabelecimentos_Lidos &e, Filhas_Por_Estabelecimento &filhas)
{
    if (t.mercadorias.isEmpty())
        return;
    const Danificadas_Tabela danificadas(VarPublica::Tabela_Ficha[24]);
    const auto q = Consulta_Filhas(e, t.mercadorias,
                                  Com_Id(QStringLiteral("In_Ficha, N, CO_CLASSIFICACAO_FISCAL, NO_MERCADORIA_INSUMO, "
                                                        "IN_SUBSTITUICAO_TRIBUTARIA, Va_Mercadoria_Insumo"),
                                         danificadas));
    Por_Estabelecimento de(filhas);
    while (q->next()) {
        Filhas *f = de(*q);
        const int lista = f ? Lista_Da_Linha(*q, 1, "24", "26") : -1;
        if (lista < 0)
            continue;
        f->mercadorias[lista].push_back(Mercadoria_IPI{Inteiro_Coluna(*q, 2), Texto_Aparado(*q, 3), Preenchido(*q, 4),
                                                       Preenchido(*q, 5), Quantia_Da_Linha(danificadas, *q, 6, 7)});
    }
    Ordena_Por_Numero(filhas, &Filhas::mercadorias);
}

// A row of a child table whose key points at no parent (named by the check
// of stored values) may be any establishment's: each establishment's rows
// of that table may lack it, and what reads them is left.
void Marca_Filhas_Sem_Pai(Filhas_Por_Estabelecimento &filhas)
{
    struct Tabela
    {
        int n;
        QStringList fichas;
    };
    const Tabela tabelas[] = {{20, {Ficha_20}},
                              {21, {QStringLiteral("21"), QStringLiteral("22")}},
                              {23, {QStringLiteral("23"), QStringLiteral("25")}},
                              {24, {QStringLiteral("24"), QStringLiteral("26")}}};
    for (const Tabela &t : tabelas) {
        if (!Celulas_Danificadas::Linha_Sem_Pai(VarPublica::Tabela_Ficha[t.n]))
            continue;
        for (Filhas &f : filhas)
            for (const QString &ficha : t.fichas)
                f.semLugar.insert(ficha);
    }
}

Filhas_Por_Estabelecimento Le_Filhas(const QString &tabela)
{
    const Tabelas_Filhas tabelas{Tabela_Ficha_Segura(20), Tabela_Ficha_Segura(21),
                                 Tabela_Ficha_Segura(23), Tabela_Ficha_Segura(24)};
    const Estabelecimentos_Lidos lidos{tabela, User_Types_Public::Declaracao_Corrente.In_Declaracao};
    Filhas_Por_Estabelecimento filhas;
    Le_Apuracao(tabelas, lidos, filhas);
    Le_Creditos_Debitos(tabelas, lidos, filhas);
    Le_Remetentes(tabelas, lidos, filhas);
    Le_Mercadorias(tabelas, lidos, filhas);
    Marca_Filhas_Sem_Pai(filhas);
    return filhas;
}

template <typename Linha>
QList<Linha> Da_Ficha(const QHash<QString, QList<Linha>> &linhas, const QString &ficha)
{
    return linhas.value(ficha);
}

// The list of sheet 23 or 25 (24 or 26) of the establishment under
// verification; none for another sheet.
const std::vector<Remetente_Destinatario_IPI> &Remetentes(const QString &ficha)
{
    static const std::vector<Remetente_Destinatario_IPI> nenhum;
    return ficha == u"23" ? filhas.remetentes[0] : ficha == u"25" ? filhas.remetentes[1] : nenhum;
}

const std::vector<Mercadoria_IPI> &Mercadorias(const QString &ficha)
{
    static const std::vector<Mercadoria_IPI> nenhuma;
    return ficha == u"24" ? filhas.mercadorias[0] : ficha == u"26" ? filhas.mercadorias[1] : nenhuma;
}

// ---- Code tables -----------------------------------------------------------------------

// A code as the tables key it: digits made two ("1" gives "01"), anything else as it is.
QString Formata_Codigo(const QString &codigo)
{
    const QString t = Cadeia::Apara(codigo);
    if (t.isEmpty() || t.size() > 9 || !Somente_Digitos(t))
        return t;
    return QString::number(t.toInt()).rightJustified(2, u'0');
}

QString Nome_Codigo(QHash<QString, QString> &memoria, const char *tabela, const char *chave, const char *campo,
                    const QString &codigo)
{
    const QString formatado = Formata_Codigo(codigo);
    const auto achado = memoria.constFind(formatado);
    if (achado != memoria.cend())
        return *achado;
    const QString nome = RetornaDados::Obtem_Descricao(QString::fromLatin1(tabela), QString::fromLatin1(chave),
                                                       formatado, QString::fromLatin1(campo));
    memoria.insert(formatado, nome);
    return nome;
}

QString Nome_Mes(const QString &mes)
{
    return Nome_Codigo(codigos.meses, "CB_PAMES", "In_Mes", "No_NoMes", mes);
}

QString Nome_Periodo(const QString &periodo)
{
    return Nome_Codigo(codigos.periodos, "CB_PERIODO", "Co_Periodo", "No_Periodo", periodo);
}

bool Existe_Tipo_Estabelecimento(const QString &tipo)
{
    const auto achado = codigos.tipos.constFind(tipo);
    if (achado != codigos.tipos.cend())
        return *achado;
    const QString coluna = QStringLiteral("Co_Tipo_Estabelecimento");
    const bool existe =
        !RetornaDados::Obtem_Descricao(QStringLiteral("CB_TIPO_ESTABELECIMENTO"), coluna, tipo, coluna).isEmpty();
    codigos.tipos.insert(tipo, existe);
    return existe;
}

// ---- What the tables share -------------------------------------------------------------------

bool Situacao(const char *codigo)
{
    return Cadeia::Apara(User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao) == QLatin1String(codigo);
}

// An issue of the current establishment: no position unless given, column 0.
void Registra_IPI(const QString &codigo, const QString &ficha, const QString &sequencia = QString(), int linha = 0,
                  int coluna = 0)
{
    Registra_Pendencia(codigo, ficha, sequencia, linha, coluna, std::nullopt, Rotulo_Estabelecimento_Verificado);
}

// The month of a sheet-20 row as the one reader of a place reads it, 1 to
// 12; 0 for a month out of place.
int Numero_Mes(const QString &mes)
{
    return Leitura_Lugar::Mes(mes).value_or(0);
}

// Whether a value column (1 to 3) of sheet 21 or 22 is a place of the sheet
// that no row read holds, where a row of the sheet was left out of place:
// maybe the place that row was taken from, and what reads it is left.
bool Coluna_Danificada(const QString &ficha, const QList<Creditos_Debitos_IPI> &linhas, int coluna)
{
    if (!filhas.semLugar.contains(ficha))
        return false;
    return std::none_of(linhas.cbegin(), linhas.cend(),
                        [coluna](const Creditos_Debitos_IPI &l) { return l.coluna == coluna; });
}

bool Colunas_Danificadas(const QString &ficha, const QList<Creditos_Debitos_IPI> &linhas,
                         std::initializer_list<int> colunas)
{
    return std::any_of(colunas.begin(), colunas.end(),
                       [&](int coluna) { return Coluna_Danificada(ficha, linhas, coluna); });
}

QString Rotulo_Mes(int mes)
{
    return mes >= 1 && mes <= 12 ? VarPublica::Nomes_Meses[mes].trimmed() : QString();
}

// The year that the establishment's ddmm dates belong to.
QString Ano_Periodo()
{
    return Situacao("1") ? VarPublica::Ano_Exercicio : VarPublica::Ano_Calendario;
}

bool Periodo_Valido(const QString &ddmm)
{
    return !Cadeia::Apara(ddmm).isEmpty() && Critica_Data(ddmm + Ano_Periodo()).isEmpty();
}

// "3112" gives "1231": dates of one year compared as text.
QString Mmdd(const QString &ddmm)
{
    return ddmm.right(2) + ddmm.left(2);
}

// Lines 1, 2, 7 and 8 of the value columns with and without credits (or
// debits): what the lists of senders and goods detail.
Montante Movimento_Ficha(const QList<Creditos_Debitos_IPI> &linhas)
{
    Montante soma = 0;
    for (const Creditos_Debitos_IPI &l : linhas)
        if (l.coluna == 1 || l.coluna == 2)
            for (int n : {1, 2, 7, 8})
                soma += l.linhas[n - 1].bruto();
    return soma;
}

// The sum of a list's values (sheets 23 to 26).
template <typename Lista>
Soma_Lida Soma_Lista(const Lista &linhas)
{
    Soma_Lida soma;
    for (const auto &l : linhas)
        soma.Soma(l.valor);
    return soma;
}

QString Ficha_Principal(const QString &lista)
{
    return lista == u"23" || lista == u"24" ? QStringLiteral("21") : QStringLiteral("22");
}

QString Codigo(const QString &ficha, const char *sufixo)
{
    return ficha + QLatin1String(sufixo);
}

// ---- Table A: sheet 19 -----------------------------------------------------------------------

void Registra_19(const char *codigo)
{
    Registra_IPI(QString::fromLatin1(codigo), Ficha_19);
}

void Verifica_CNPJ_19(const Estabelecimento_IPI &e, const QList<Estabelecimento_IPI> &todos)
{
    const QString cnpj = Cadeia::Apara(e.cnpj);
    if (cnpj.isEmpty()) {
        Registra_19("190030");
        return;
    }
    const QString raiz = Cadeia::Apara(User_Types_Public::Declaracao_Corrente.Nu_CNPJ).left(8);
    Ultima_Critica = Critica_CNPJ(raiz + cnpj);
    if (cnpj.size() != 6 || !Ultima_Critica.isEmpty())
        Registra_19("190010");
    const auto iguais = std::count_if(todos.cbegin(), todos.cend(),
                                      [&](const Estabelecimento_IPI &o) { return Cadeia::Apara(o.cnpj) == cnpj; });
    if (iguais > 1)
        Registra_19("190040");
}

void Verifica_Data_19(const QString &data, const char *ausente)
{
    if (Cadeia::Apara(data).isEmpty())
        Registra_19(ausente);
    else if (!Critica_Data(data + Ano_Periodo()).isEmpty())
        Registra_19("190100");
}

// A missing date (empty or Null alike) has its own issue and takes no part
// in the comparisons.
void Verifica_Ordem_Datas_19(const Estabelecimento_IPI &e)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const auto presente = [](const QString &data) { return !Cadeia::Apara(data).isEmpty(); };
    const bool inicio = presente(e.inicio), fim = presente(e.fim);
    const bool inicioDeclaracao = presente(d.Da_Periodo_Inicial), fimDeclaracao = presente(d.Da_Periodo_Final);
    if (inicio && inicioDeclaracao && Mmdd(e.inicio) < Mmdd(d.Da_Periodo_Inicial))
        Registra_19("190110");
    if (fim && inicioDeclaracao && Mmdd(e.fim) < Mmdd(d.Da_Periodo_Inicial))
        Registra_19("190130");
    if (fim && fimDeclaracao && Mmdd(e.fim) > Mmdd(d.Da_Periodo_Final))
        Registra_19("190140");
    if (inicio && fim && Mmdd(e.inicio) > Mmdd(e.fim))
        Registra_19("190150");
}

// ---- Table B: sheet 20 -----------------------------------------------------------------------

void Registra_20(const QString &codigo, const QString &sequencia = QString(), int linha = 0, int coluna = 0)
{
    Registra_IPI(codigo, Ficha_20, sequencia, linha, coluna);
}

// The rows of months 1 to 12 in month order (by period within a month).
QList<const Apuracao_IPI *> Em_Ordem_De_Mes()
{
    QList<const Apuracao_IPI *> linhas;
    for (const Apuracao_IPI &l : filhas.apuracao)
        if (Numero_Mes(l.mes) != 0)
            linhas << &l;
    std::stable_sort(linhas.begin(), linhas.end(), [](const Apuracao_IPI *a, const Apuracao_IPI *b) {
        return Numero_Mes(a->mes) < Numero_Mes(b->mes);
    });
    return linhas;
}

// Each month opens with the creditor balance that the month before closed
// with (line 4 when it is a credit), or with 0.
void Confere_Saldos_Transportados(const QList<const Apuracao_IPI *> &linhas)
{
    Valor carregado;
    bool primeira = true;
    for (const Apuracao_IPI *l : linhas) {
        const int mes = Numero_Mes(l->mes);
        if (!primeira && l->linha01 != carregado && !Nomeado(l->linha01) && !Nomeado(carregado))
            Registra_20(QStringLiteral("200052"), Rotulo_Mes(mes), 0, mes);
        primeira = false;
        carregado = IPI_Rotinas::Saldo_Transportado(l->credorDevedor, l->linha04);
    }
}

void Confere_Meses_Ficha_20(const std::array<bool, 13> &presente)
{
    // A month no row holds, or held twice, where a row was left out of place:
    // the months are not known whole, nor the balances carried between them.
    if (filhas.semLugar.contains(Ficha_20))
        return;
    const int primeiro = Inicio_Periodo_Estabelecimento.right(2).toInt();
    const int ultimo = Fim_Periodo_Estabelecimento.right(2).toInt();
    const QList<const Apuracao_IPI *> linhas = Em_Ordem_De_Mes();
    bool completo = true;
    for (int mes = primeiro; mes <= ultimo; ++mes)
        if (!presente[mes]) {
            Registra_20(QStringLiteral("200050"));
            completo = false;
            break;
        }
    if (completo)
        Confere_Saldos_Transportados(linhas);
    // A period that starts after 1 January has no balance carried into it.
    if (Cadeia::Apara(Inicio_Periodo_Estabelecimento) != u"0101" && !linhas.isEmpty()
        && linhas.first()->linha01 != Valor() && !Nomeado(linhas.first()->linha01))
        Registra_20(QStringLiteral("200060"));
}

// ---- Table C: sheets 21 and 22 -------------------------------------------------------------

void Verifica_Movimento_Fichas_21_22(const QString &ficha, const QList<Creditos_Debitos_IPI> &linhas)
{
    if (Colunas_Danificadas(ficha, linhas, {1, 2}) || Movimento_Ficha(linhas) != 0)
        return;
    const QString remetentes = ficha == u"21" ? QStringLiteral("23") : QStringLiteral("25");
    const QString mercadorias = ficha == u"21" ? QStringLiteral("24") : QStringLiteral("26");
    // A list sum that reads a damaged value is not judged.
    const auto comValores = [](const Soma_Lida &soma) { return soma.Conhecida() && soma.Total() != 0; };
    if (comValores(Soma_Lista(Remetentes(remetentes))))
        Registra_IPI(Codigo(ficha, "0030"), ficha);
    if (comValores(Soma_Lista(Mercadorias(mercadorias))))
        Registra_IPI(Codigo(ficha, "0040"), ficha);
}

// The credits (line 3) or debits (line 2) booked in sheet 20 against the
// sheet's total in the IPI column.
void Confere_Apuracao_Fichas_21_22(const QString &ficha, const QList<Creditos_Debitos_IPI> &linhas)
{
    const bool entradas = ficha == u"21";
    if (filhas.semLugar.contains(Ficha_20) || Coluna_Danificada(ficha, linhas, 3))
        return;
    Montante escriturado = 0;
    for (const Apuracao_IPI &l : filhas.apuracao) {
        const Valor lancado = entradas ? l.linha03 : l.linha02;
        if (Nomeado(lancado))
            return;
        escriturado += lancado.bruto();
    }
    const Valor total = Valor_Linha_Coluna(linhas, entradas ? 18 : 19, 3);
    if (escriturado != total.bruto() && !Nomeado(total))
        Registra_IPI(Codigo(ficha, "0010"), ficha);
}

// The IPI column never above the column with credits (or debits), line by line.
void Confere_Colunas_Fichas_21_22(const QString &ficha, const QList<Creditos_Debitos_IPI> &linhas)
{
    const std::initializer_list<int> entradas{1, 2, 3, 4, 5, 7, 8, 10};
    const std::initializer_list<int> saidas{1, 2, 3, 4, 5};
    if (Colunas_Danificadas(ficha, linhas, {1, 3}))
        return;
    for (int n : ficha == u"21" ? entradas : saidas) {
        const Valor valores = Valor_Linha_Coluna(linhas, n, 1), imposto = Valor_Linha_Coluna(linhas, n, 3);
        if (valores < imposto && !Nomeado(valores) && !Nomeado(imposto)) {
            Registra_IPI(Codigo(ficha, "0020"), ficha);
            return;
        }
    }
}

// A subtotal line of a sheet-21 or sheet-22 row and the lines it adds.
struct Subtotal
{
    int linha;
    std::vector<int> parcelas;
};

std::vector<Subtotal> Subtotais(const QString &ficha, int coluna)
{
    const Subtotal seis{6, {1, 2, 3, 4, 5}};
    if (ficha == u"21") {
        std::vector<Subtotal> s{seis, {12, {6, 11}}};
        if (coluna == 1)
            s.push_back({11, {7, 8, 10}});
        else if (coluna == 2)
            s.push_back({11, {7, 8, 9, 10}});
        else if (coluna == 3)
            s.insert(s.end(), {{11, {7, 8, 10}}, {17, {13, 14, 15, 16}}, {18, {12, 17}}});
        return s;
    }
    std::vector<Subtotal> s{seis};
    if (coluna == 1)
        s.push_back({12, {6}});
    else if (coluna == 2)
        s.insert(s.end(), {{11, {7, 8, 9, 10}}, {12, {6, 11}}});
    else if (coluna == 3)
        s.insert(s.end(), {{12, {6}}, {18, {13, 14, 15, 16, 17}}, {19, {12, 18}}});
    return s;
}

void Verifica_Limites_Fichas_21_22(const QString &ficha, const Creditos_Debitos_IPI &linha)
{
    for (const Subtotal &s : Subtotais(ficha, linha.coluna)) {
        // A subtotal of a value named damaged is that value's, named already.
        Montante soma = 0;
        bool nomeado = false;
        for (int n : s.parcelas) {
            nomeado = nomeado || Nomeado(linha.linhas[n - 1]);
            soma += linha.linhas[n - 1].bruto();
        }
        if (!nomeado && Total_Fora_Da_Faixa(soma))
            Registra_IPI(Codigo_Fora_Da_Faixa, ficha, Rotulo_Coluna_IPI, s.linha);
    }
}

// The codes of a list's row issues, made once for the list: the sheet's code
// and a suffix ("23" and "0020").
struct Codigos_Linha
{
    QString ficha, invalida, repetida, incompleta;

    Codigos_Linha(const QString &ficha, const char *invalida, const char *repetida, const char *incompleta)
        : ficha(ficha), invalida(Codigo(ficha, invalida)), repetida(repetida ? Codigo(ficha, repetida) : QString()),
          incompleta(Codigo(ficha, incompleta))
    {
    }
};

// ---- Table D: sheets 23 and 25 -------------------------------------------------------------

bool Zeros(std::string_view texto)
{
    return !texto.empty() && texto.find_first_not_of('0') == std::string_view::npos;
}

// Calls f with the text of a list's UTF-8 bytes. A short text of plain ASCII is
// widened into a buffer here and seen as a QString without a copy; any other
// is decoded.
template <typename F>
bool Com_Texto(std::string_view bytes, F f)
{
    std::array<char16_t, 16> largo;
    if (bytes.size() > largo.size() || !Texto_Ascii(bytes))
        return f(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    std::copy(bytes.cbegin(), bytes.cend(), largo.begin());
    return f(QString::fromRawData(reinterpret_cast<const QChar *>(largo.data()), qsizetype(bytes.size())));
}

// Whether an identification is neither a valid CNPJ (14 characters) nor a
// valid CPF (11) nor all zeros; an empty one is not invalid.
bool Identificacao_Invalida(const QString &t)
{
    if (t.size() != 14 && t.size() != 11)
        return !t.isEmpty();
    bool zeros = true, digitos = true;
    for (const QChar c : t) {
        zeros = zeros && c == u'0';
        digitos = digitos && c >= u'0' && c <= u'9';
    }
    if (zeros)
        return false;
    return t.size() == 14 ? !Critica_CNPJ(t).isEmpty() : !digitos || !Confere_CPF(t);
}

void Verifica_CNPJ_CPF_Fichas_23_25(const Codigos_Linha &codigosLista, const Remetente_Destinatario_IPI &l)
{
    const std::string_view t = l.cnpjCpf;
    // Plain ASCII of another length than 11 or 14 is invalid unless empty.
    const bool invalido = t.size() != 11 && t.size() != 14 && Texto_Ascii(t)
                              ? !t.empty()
                              : Com_Texto(t, [](const QString &texto) { return Identificacao_Invalida(texto); });
    if (invalido)
        Registra_IPI(codigosLista.invalida, codigosLista.ficha, QString(), l.n);
}

// The rows of each identification of a list, in the walk's order: whether a
// row is the first of its identification, and the next row that has the same.
struct Identificacoes_Repetidas
{
    std::vector<bool> primeira;
    std::vector<qsizetype> seguinte;

    explicit Identificacoes_Repetidas(const std::vector<Remetente_Destinatario_IPI> &linhas)
        : primeira(linhas.size(), false), seguinte(linhas.size(), -1)
    {
        // The last row met of each identification, counted from 1 (0: none
        // yet). The identifications are the trimmed texts in UTF-8, one byte
        // sequence for each text.
        QHash<QByteArrayView, qsizetype> ultima;
        ultima.reserve(qsizetype(linhas.size()));
        for (size_t i = 0; i < linhas.size(); ++i) {
            qsizetype &anterior = ultima[QByteArrayView(linhas[i].cnpjCpf)];
            if (anterior == 0)
                primeira[i] = true;
            else
                seguinte[anterior - 1] = qsizetype(i);
            anterior = qsizetype(i) + 1;
        }
    }
};

// Every row of a repeated identification but the first (in number order) is
// reported, once, as the walk meets the first.
void Verifica_Duplicidade_Fichas_23_25(const Codigos_Linha &codigosLista,
                                       const std::vector<Remetente_Destinatario_IPI> &linhas, size_t i,
                                       const Identificacoes_Repetidas &repetidas)
{
    const std::string &t = linhas[i].cnpjCpf;
    if (t.empty() || Zeros(t) || !repetidas.primeira[i] || repetidas.seguinte[i] < 0)
        return;
    Ultimo_CNPJ_Duplicado = QString::fromStdString(t);
    for (qsizetype j = repetidas.seguinte[i]; j >= 0; j = repetidas.seguinte[size_t(j)])
        Registra_IPI(codigosLista.repetida, codigosLista.ficha, QString(), linhas[size_t(j)].n);
}

void Verifica_Campos_Fichas_23_25(const Codigos_Linha &codigosLista, const Remetente_Destinatario_IPI &l)
{
    Regra_Lista([&] {
        if (l.cnpjCpf.empty() || !l.substituicao || !l.interdependencia || Lida(l.valor) == Valor())
            Registra_IPI(codigosLista.incompleta, codigosLista.ficha, QString(), l.n);
    });
}

// An empty list (or one of zeros) where its line sheet has entries or exits.
template <typename Lista>
void Confere_Movimento_Lista(const QString &ficha, const Lista &linhas, const char *sufixo)
{
    // The list may lack a row that points at no establishment.
    if (filhas.semLugar.contains(ficha))
        return;
    const Soma_Lida soma = Soma_Lista(linhas);
    if (!soma.Conhecida() || soma.Total() != 0)
        return;
    const QString principal = Ficha_Principal(ficha);
    const QList<Creditos_Debitos_IPI> movimento = Da_Ficha(filhas.creditosDebitos, principal);
    if (!Colunas_Danificadas(principal, movimento, {1, 2}) && Movimento_Ficha(movimento) != 0)
        Registra_IPI(Codigo(ficha, sufixo), ficha);
}

template <typename Lista>
void Verifica_Total_Lista(const QString &ficha, const Lista &linhas)
{
    if (Total_Fora_Da_Faixa(Soma_Lista(linhas).Total()))
        Registra_IPI(Codigo_Total_Fora_Da_Faixa, ficha, Rotulo_Total);
}

void Confere_Movimento_Fichas_23_25(const QString &ficha, const std::vector<Remetente_Destinatario_IPI> &linhas)
{
    Confere_Movimento_Lista(ficha, linhas, "0050");
}

void Verifica_Total_Fichas_23_25(const QString &ficha, const std::vector<Remetente_Destinatario_IPI> &linhas)
{
    Verifica_Total_Lista(ficha, linhas);
}

// ---- Table E: sheets 24 and 26 -------------------------------------------------------------

void Verifica_Campos_Fichas_24_26(const Codigos_Linha &codigosLista, const Mercadoria_IPI &l)
{
    // The value is read last: a damaged one skips the rule only when the
    // other fields leave it to decide.
    Regra_Lista([&] {
        if (l.classificacao.empty() || !l.nome || !l.substituicao || Lida(l.valor) == Valor())
            Registra_IPI(codigosLista.incompleta, codigosLista.ficha, QString(), l.n);
    });
}

// The tax classification has eight digits (an empty one has none).
void Verifica_Classificacao_Fichas_24_26(const Codigos_Linha &codigosLista, const Mercadoria_IPI &l)
{
    const auto invalida = [](const QString &classificacao) {
        return (classificacao.size() >= 1 && classificacao.size() <= 7)
               || Criticas::Classifica_Caracteres(classificacao) != Criticas::SoDigitos;
    };
    if (Com_Texto(l.classificacao, invalida))
        Registra_IPI(codigosLista.invalida, codigosLista.ficha, QString(), l.n);
}

void Confere_Movimento_Fichas_24_26(const QString &ficha, const std::vector<Mercadoria_IPI> &linhas)
{
    Confere_Movimento_Lista(ficha, linhas, "0040");
}

void Verifica_Total_Fichas_24_26(const QString &ficha, const std::vector<Mercadoria_IPI> &linhas)
{
    Verifica_Total_Lista(ficha, linhas);
}

// ---- The walk -------------------------------------------------------------------------------

void Define_Estabelecimento(const Estabelecimento_IPI &e)
{
    const QString cnpj = Cadeia::Apara(e.cnpj);
    Seq_Estabelecimento_Verificado = QString::number(e.seq);
    Rotulo_Estabelecimento_Verificado = QStringLiteral(" / ") + cnpj.left(4) + u'-' + cnpj.mid(4, 2);
    Inicio_Periodo_Estabelecimento = e.inicio;
    Fim_Periodo_Estabelecimento = e.fim;
}

}

void Verifica_Fichas_IPI()
{
    codigos = Codigos{};
    const QString tabela = Tabela_Ficha_Segura(19);
    if (tabela.isEmpty())
        return;
    const QList<Estabelecimento_IPI> estabelecimentos = Le_Estabelecimentos(tabela);
    if (Cadeia::Apara(User_Types_Public::Declaracao_Corrente.In_IPI) == u"1" && estabelecimentos.isEmpty())
        Registra_Pendencia(QStringLiteral("190160"), Ficha_19);
    Filhas_Por_Estabelecimento todas =
        estabelecimentos.isEmpty() ? Filhas_Por_Estabelecimento{} : Le_Filhas(tabela);
    for (const Estabelecimento_IPI &e : estabelecimentos) {
        Define_Estabelecimento(e);
        Verifica_Ficha_19(e, estabelecimentos);
        filhas = todas.take(e.seq);
        Verifica_Ficha_20();
        for (const QString &ficha : {QStringLiteral("21"), QStringLiteral("22")})
            Verifica_Fichas_21_22(ficha);
        for (const QString &ficha : {QStringLiteral("23"), QStringLiteral("25")})
            Verifica_Fichas_23_25(ficha);
        for (const QString &ficha : {QStringLiteral("24"), QStringLiteral("26")})
            Verifica_Fichas_24_26(ficha);
    }
    filhas = Filhas{};
}

void Verifica_Ficha_19(const Estabelecimento_IPI &estabelecimento, const QList<Estabelecimento_IPI> &todos)
{
    Verifica_CNPJ_19(estabelecimento, todos);
    if (Cadeia::Apara(estabelecimento.escritEletronica) == u"0")
        Registra_19("190095");
    Verifica_Data_19(estabelecimento.inicio, "190090");
    Verifica_Data_19(estabelecimento.fim, "190120");
    Verifica_Ordem_Datas_19(estabelecimento);
    const QString tipo = Cadeia::Apara(estabelecimento.tipo);
    if (tipo.isEmpty())
        Registra_19("190050");
    else if (!Existe_Tipo_Estabelecimento(tipo))
        Registra_19("190060");
}

void Verifica_Ficha_20()
{
    if (filhas.apuracao.isEmpty()) {
        Registra_20(QStringLiteral("200040"));
        return;
    }
    std::array<bool, 13> presente{};
    for (const Apuracao_IPI &l : filhas.apuracao) {
        if (Cadeia::Apara(l.movimento) == u"1" && l.linha02 == Valor() && l.linha03 == Valor())
            Registra_20(QStringLiteral("200010"), Nome_Mes(l.mes) + QStringLiteral(" - ") + Nome_Periodo(l.periodo));
        if (Leitura_Lugar::Decendio(l.periodo) == 0)
            presente[Numero_Mes(l.mes)] = true;
    }
    // Months are walked only between two valid dates of the period; sheet 19
    // reports a date that is not.
    if (Periodo_Valido(Inicio_Periodo_Estabelecimento) && Periodo_Valido(Fim_Periodo_Estabelecimento))
        Confere_Meses_Ficha_20(presente);
    Verifica_Limite_Ficha_20();
}

// Line 4 is the balance: a creditor balance counts below zero, read wider
// than an amount so that no stored value can overflow its negation.
void Verifica_Limite_Ficha_20()
{
    int posicao = 0;
    for (const Apuracao_IPI &l : filhas.apuracao) {
        ++posicao;
        if (Nomeado(l.linha04))
            continue;   // named already
        Montante saldo = l.linha04.bruto();
        if (IPI_Rotinas::Saldo_Credor(l.credorDevedor))
            saldo = -saldo;
        if (Fora_Da_Faixa(saldo))
            Registra_20(Codigo_Fora_Da_Faixa, Rotulo_Mes(Numero_Mes(l.mes)), posicao);
    }
}

void Verifica_Fichas_21_22(const QString &ficha)
{
    const QList<Creditos_Debitos_IPI> linhas = Da_Ficha(filhas.creditosDebitos, ficha);
    if (Situacao("0")) {
        Verifica_Movimento_Fichas_21_22(ficha, linhas);
        if (!linhas.isEmpty()) {
            Confere_Apuracao_Fichas_21_22(ficha, linhas);
            Confere_Colunas_Fichas_21_22(ficha, linhas);
        }
    }
    for (const Creditos_Debitos_IPI &linha : linhas) {
        Rotulo_Coluna_IPI = Obtem_Rotulo_Coluna_IPI(linha.coluna, ficha);
        Verifica_Limites_Fichas_21_22(ficha, linha);
    }
}

void Verifica_Fichas_23_25(const QString &ficha)
{
    const std::vector<Remetente_Destinatario_IPI> &linhas = Remetentes(ficha);
    if (!Situacao("1")) {
        Ultimo_CNPJ_Duplicado.clear();
        const Identificacoes_Repetidas repetidas(linhas);
        const Codigos_Linha codigosLista(ficha, "0020", "0030", "0040");
        for (size_t i = 0; i < linhas.size(); ++i) {
            const Remetente_Destinatario_IPI &l = linhas[i];
            Verifica_CNPJ_CPF_Fichas_23_25(codigosLista, l);
            Verifica_Duplicidade_Fichas_23_25(codigosLista, linhas, i, repetidas);
            Verifica_Campos_Fichas_23_25(codigosLista, l);
        }
        Confere_Movimento_Fichas_23_25(ficha, linhas);
    }
    Verifica_Total_Fichas_23_25(ficha, linhas);
}

void Verifica_Fichas_24_26(const QString &ficha)
{
    const std::vector<Mercadoria_IPI> &linhas = Mercadorias(ficha);
    if (Situacao("0")) {
        const Codigos_Linha codigosLista(ficha, "0020", nullptr, "0030");
        for (const Mercadoria_IPI &l : linhas) {
            Verifica_Campos_Fichas_24_26(codigosLista, l);
            Verifica_Classificacao_Fichas_24_26(codigosLista, l);
        }
        Confere_Movimento_Fichas_24_26(ficha, linhas);
    }
    Verifica_Total_Fichas_24_26(ficha, linhas);
}

Valor Valor_Linha_Coluna(const QList<Creditos_Debitos_IPI> &linhas, int linha, int coluna)
{
    if (linha < 1 || linha > 19)
        return Valor();
    for (const Creditos_Debitos_IPI &l : linhas)
        if (l.coluna == coluna)
            return l.linhas[linha - 1];
    return Valor();
}

QString Obtem_Rotulo_Coluna_IPI(int coluna, const QString &ficha)
{
    const bool entradas = ficha == u"21";
    switch (coluna) {
    case 1:
        return entradas ? QStringLiteral("Coluna Com Créditos") : QStringLiteral("Coluna Com Débitos");
    case 2:
        return entradas ? QStringLiteral("Coluna Sem Créditos") : QStringLiteral("Coluna Sem Débitos");
    case 3:
        return entradas ? QStringLiteral("Coluna IPI Creditado") : QStringLiteral("Coluna IPI Debitado");
    default:
        return QString();
    }
}

}
