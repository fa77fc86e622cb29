/*
 * Turns a sheet's dictionary lines into the shared in-memory state that the rest of the build
 * works on: the lines, the index from item to row, the value matrix and the row lists kept by
 * capture kind and value column. Loading resets that state, takes the lines from the database or
 * from the store an open scope keeps, bends them to the declaration's answers, and then fills the
 * matrix, lists and index from the result. The sheet's definition must be in place first, since it
 * sizes the matrix. Later steps disable single lines in place, and have to keep line, matrix and
 * lists in agreement. Formulas read the outcome through Fonte_Ficha.
 */
#include "Config_Fichas.h"
#include "Config_Fichas_Interno.h"

#include "foundation/Banco.h"
#include "foundation/Leitura_Valor.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PreparedStatement.h"
#include "platform/RuntimeError.h"
#include "platform/StatementCache.h"

#include <QHash>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Config_Fichas {

namespace {

using Linha = std::array<QString, 31>;

// An empty row list holds this single mark instead of having no elements. Code that walks a list
// must expect -1, and code that changes one must take the mark out or put it back.
constexpr int Marca_Lista_Vazia = -1;

// The place of a cached code (symbol or mask) in its table; -1 for a code the
// table lacks, or a Null.
int Indice_Codigo(const QStringList &tabela, const QVariant &codigo)
{
    // Tested before the conversion: a Null that converted to 0 would pass for the first entry of
    // the table.
    if (codigo.isNull())
        return -1;
    bool numero = false;
    const int c = codigo.toInt(&numero);
    return numero && c >= 0 && c < tabela.size() ? c : -1;
}

// The name of a cached code; a code the table lacks, or a Null, gives the
// empty text.
QString Texto_Codigo(const QStringList &tabela, const QVariant &codigo)
{
    const int c = Indice_Codigo(tabela, codigo);
    return c < 0 ? QString() : tabela[c];
}

// The places of the dictionary's columns in the query's rows (-1 for a
// column the query lacks), found once per sheet: a sheet has up to hundreds
// of lines, each read in 27 columns.
struct Colunas_Linha
{
    int corrida, item, descricao, simbolo;
    std::array<int, 4> captacao{}, tipoValor{}, mascaraValor{}, mascaraEntrada{}, total{}, transporte{};

    // The arrays have four places so that value columns 1 to 3 index them directly; place 0 is not
    // used. A column the record lacks gets the -1 of indexOf, which the readers turn into an empty
    // value.
    explicit Colunas_Linha(const QSqlRecord &r)
        : corrida(r.indexOf(QStringLiteral("Nu_Linha_Corrida"))), item(r.indexOf(QStringLiteral("Nu_item"))),
          descricao(r.indexOf(QStringLiteral("No_Descricao"))), simbolo(r.indexOf(QStringLiteral("Co_Simbolo")))
    {
        for (int k = 1; k <= 3; ++k) {
            const QString n = QString::number(k);
            captacao[k] = r.indexOf(QStringLiteral("In_Captacao_Col") + n);
            tipoValor[k] = r.indexOf(QStringLiteral("In_Valor_Col") + n);
            mascaraValor[k] = r.indexOf(QStringLiteral("Co_Mascara_VCol") + n);
            mascaraEntrada[k] = r.indexOf(QStringLiteral("Co_Mascara_ICol") + n);
            total[k] = r.indexOf(QStringLiteral("Ds_Total_Col") + n);
            transporte[k] = r.indexOf(QStringLiteral("Ds_Transp_Col") + n);
        }
    }
};

// A mask as a line keeps it: its name and its analysis in text.
struct Mascara_Linha
{
    QString texto, reduzida, comprimento, decimais;
};

// What reading lines finds once and uses for every line: the places of the
// columns and each mask code's resolution. A sheet's lines name a handful
// of masks, three times a line.
struct Leitura_Linhas
{
    std::optional<Colunas_Linha> colunas;
    std::vector<std::optional<Mascara_Linha>> mascaras;    // by code + 1; entry 0: no mask

    const Mascara_Linha &mascara(const QVariant &codigo)
    {
        const QStringList &tabela = VarPublica::Tabela_Mascaras;
        const int c = Indice_Codigo(tabela, codigo);
        // Sized for the whole table at the first use, so that later calls leave the entries where
        // they are while the table keeps its size. Le_Linha relies on this: it holds the value
        // mask's reference across the call that fetches the entry mask.
        if (mascaras.size() < size_t(tabela.size()) + 1)
            mascaras.resize(size_t(tabela.size()) + 1);
        // Shifted by one so that -1, no mask, has a place of its own: code -1 is entry 0, code 0
        // is entry 1, code 7 is entry 8. An entry is analysed at its first use and reused from
        // then on.
        std::optional<Mascara_Linha> &m = mascaras[size_t(c + 1)];
        if (!m) {
            const QString texto = c < 0 ? QString() : tabela[c];
            const Mascara_Analisada a = Analisa_Mascara(texto);
            m = Mascara_Linha{texto, a.reduzida, QString::number(a.comprimento), QString::number(a.decimais)};
        }
        return *m;
    }
};

// A column holding a one-digit code (a capture code, a value kind) as text:
// the same text for every line, shared rather than written anew six times a
// line.
QString Texto_Codigo_Linha(const PreparedStatement &q, int i)
{
    if (i < 0)
        return QString();
    static const std::array<QString, 10> algarismos = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const QVariant v = q.value(i);
    // Just an integer from 0 to 9 takes the shared text. A value of another type or size falls
    // through to the column's own text, so nothing stored is changed by the shortcut.
    if (v.typeId() == QMetaType::LongLong) {
        const qlonglong n = v.toLongLong();
        if (n >= 0 && n <= 9)
            return algarismos[size_t(n)];
    }
    return q.text(i);
}

// A line of the dictionary, its codes resolved through the caches.
Linha Le_Linha(const PreparedStatement &q, Leitura_Linhas &leitura)
{
    // The places must have been found already: Le_Linhas_Dicionario sets them at the first row,
    // before it calls this.
    const Colunas_Linha &colunas = *leitura.colunas;
    auto valor = [&q](int i) { return i < 0 ? QVariant() : q.value(i); };
    auto texto = [&q](int i) { return i < 0 ? QString() : q.text(i); };
    Linha l;
    l[Col_Linha::Corrida] = texto(colunas.corrida);
    // The item is written as a number even when the column is absent, where it becomes "0".
    // Carrega_Linhas_Ficha leaves items below 1 out of the item index.
    l[Col_Linha::Item] = QString::number(colunas.item < 0 ? 0 : q.integer(colunas.item));
    l[Col_Linha::Descricao] = texto(colunas.descricao);
    l[Col_Linha::Simbolo] = Texto_Codigo(VarPublica::Tabela_Simbolos, valor(colunas.simbolo));
    for (int k = 1; k <= 3; ++k) {
        l[Col_Linha::Captacao(k)] = Texto_Codigo_Linha(q, colunas.captacao[k]);
        l[Col_Linha::Tipo_Valor(k)] = Texto_Codigo_Linha(q, colunas.tipoValor[k]);
        // The reduced form, length and decimals kept for a column are those of its value mask; of
        // the entry mask the line keeps the text alone.
        const Mascara_Linha &m = leitura.mascara(valor(colunas.mascaraValor[k]));
        l[Col_Linha::Mascara_Valor(k)] = m.texto;
        l[Col_Linha::Mascara_Entrada(k)] = leitura.mascara(valor(colunas.mascaraEntrada[k])).texto;
        l[Col_Linha::Mascara_Reduzida(k)] = m.reduzida;
        l[Col_Linha::Comprimento(k)] = m.comprimento;
        l[Col_Linha::Decimais(k)] = m.decimais;
        l[Col_Linha::Total(k)] = texto(colunas.total[k]);
        l[Col_Linha::Transporte(k)] = texto(colunas.transporte[k]);
    }
    return l;
}

// Not applicable in value column k: no capture, no kind, the masks "0".
void Torna_Nao_Aplicavel(Linha &l, int k)
{
    // Capture "6" is what makes Distribui_Linha list the row as blocked and nothing more. The
    // symbol, total formula and transport are left as they are, for the callers to clear where
    // they need to.
    l[Col_Linha::Captacao(k)] = QStringLiteral("6");
    l[Col_Linha::Tipo_Valor(k)] = QStringLiteral("0");
    l[Col_Linha::Mascara_Valor(k)] = QStringLiteral("0");
    l[Col_Linha::Mascara_Entrada(k)] = QStringLiteral("0");
    l[Col_Linha::Mascara_Reduzida(k)] = QString();
    l[Col_Linha::Comprimento(k)] = QStringLiteral("0");
    l[Col_Linha::Decimais(k)] = QStringLiteral("0");
}

// The value is trimmed before the comparison, the options are not, so they must be given without
// blanks.
bool Uma_De(const QString &valor, std::initializer_list<const char16_t *> opcoes)
{
    const QString v = valor.trimmed();
    return std::any_of(opcoes.begin(), opcoes.end(), [&v](const char16_t *o) { return v == QStringView(o); });
}

// Not applicable in value column 1, the symbol blank or the transport gone
// where asked.
void Nao_Aplicavel(Linha &l, bool simboloBranco = false, bool semTransporte = false)
{
    Torna_Nao_Aplicavel(l, 1);
    if (simboloBranco)
        l[Col_Linha::Simbolo] = QStringLiteral(" ");
    if (semTransporte)
        l[Col_Linha::Transporte(1)].clear();
}

// What the open declaration's answers make of some lines of some sheets, by
// item: the answers are read once a build, not once a line. None for a sheet
// whose lines the answers leave as they are.
using Regra_Linha = std::function<void(Linha &l, int item)>;

// Picks the rule by the exact sheet name, letter included, and returns a function that carries
// copies of the answers, so it stays valid after this returns. The rule edits the line alone and
// not the row lists, so it has to run before Distribui_Linha. A sheet without a rule gets an empty
// function, which the caller must test before calling.
Regra_Linha Regra_Linhas(const QString &ficha)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    // The answers are compared as trimmed text. A blank one equals no code, so it counts neither
    // as normal here nor as a "0" in the tests below.
    const bool normal = d.In_Situacao_Declaracao.trimmed() == u"0";
    const QString apuracao = d.In_Forma_Apuracao.trimmed();
    const QString tributacao = d.In_Forma_Tributacao.trimmed();
    const bool semRefis = d.In_Refis.trimmed() == u"0";
    const bool semLucroExterior = d.In_Lucro_Exterior.trimmed() == u"0";
    const bool trimestral = apuracao == u"2";

    if (ficha == u"12A")
        return [normal](Linha &l, int item) {
            if (normal && item == 8)
                Nao_Aplicavel(l);
        };
    if (ficha == u"12B") {
        const bool anualOuTrimestral = apuracao == u"1" || trimestral;
        return [=](Linha &l, int item) {
            // Item 7 goes when the situation is "0" and the assessment is "1" or "2"; items 15 and
            // 16 go under assessment "2" whatever the situation.
            if ((normal && anualOuTrimestral && item == 7) || (trimestral && (item == 15 || item == 16)))
                Nao_Aplicavel(l);
        };
    }
    if (ficha == u"14A")
        return [=](Linha &l, int item) {
            // With In_Refis "0", items 16, 17 and 30 all go. Otherwise item 16 alone can still go,
            // when In_Lucro_Exterior is "0".
            if ((semRefis && (item == 16 || item == 17 || item == 30)) || (!semRefis && semLucroExterior && item == 16))
                Nao_Aplicavel(l);
        };
    if (ficha == u"14B")
        return [=](Linha &l, int item) {
            if (semLucroExterior && item == 16)
                Nao_Aplicavel(l);
        };
    if (ficha == u"18A")
        return [=](Linha &l, int item) {
            // The same two cases as 14A under other item numbers, but here the symbol is blanked
            // and the transport removed as well.
            if ((semRefis && (item == 12 || item == 13 || item == 28)) || (!semRefis && semLucroExterior && item == 12))
                Nao_Aplicavel(l, true, true);
        };
    if (ficha == u"18B") {
        const bool entidade = Uma_De(d.In_Tipo_Entidade_Imunes_Isentas, {u"06", u"11"});
        return [=](Linha &l, int item) {
            if ((!entidade && item == 3) || (trimestral && (item == 4 || item == 5)))
                Nao_Aplicavel(l, true);
        };
    }
    if (ficha == u"37C") {
        const bool imuneOuIsenta = tributacao == u"7" && d.In_Tipo_Entidade_Imunes_Isentas.trimmed() == u"12";
        return [imuneOuIsenta](Linha &l, int item) {
            // The two ranges exclude each other: taxation "7" with entity "12" drops items 92 to
            // 106 and keeps 107 to 113, and any other answer does the reverse. Both value columns
            // are dropped, so a line has to be treated twice.
            if (!(imuneOuIsenta ? Entre(item, 92, 106) : Entre(item, 107, 113)))
                return;
            for (int k = 1; k <= 2; ++k) {
                Torna_Nao_Aplicavel(l, k);
                l[Col_Linha::Transporte(k)].clear();
            }
        };
    }
    if (ficha == u"38" || ficha == u"38A") {
        const bool anualReal = tributacao == u"1" && apuracao == u"1";
        return [anualReal](Linha &l, int item) {
            // Taxation "1" with assessment "1" keeps the sheet as the dictionary has it. Under
            // other answers items 5 and 8 become typed lines, capture "1", and lose the transport
            // that would have filled them.
            if (anualReal || (item != 5 && item != 8))
                return;
            l[Col_Linha::Captacao(1)] = QStringLiteral("1");
            l[Col_Linha::Tipo_Valor(1)] = item == 5 ? QStringLiteral("3") : QStringLiteral("2");
            l[Col_Linha::Simbolo] = QStringLiteral(" ");
            l[Col_Linha::Transporte(1)].clear();
        };
    }
    const bool presumidoOuArbitrado = Uma_De(tributacao, {u"2", u"3", u"5"});
    if (ficha == u"46")
        return [presumidoOuArbitrado](Linha &l, int item) {
            if (presumidoOuArbitrado && Entre(item, 10, 15))
                Nao_Aplicavel(l);
        };
    if (ficha == u"67A")
        return [normal](Linha &l, int item) {
            if (normal && item == 3)
                Nao_Aplicavel(l);
        };
    if (ficha == u"68A")
        return [presumidoOuArbitrado](Linha &l, int item) {
            if (presumidoOuArbitrado && (item == 9 || item == 10))
                Nao_Aplicavel(l, true);
        };
    if (ficha == u"70") {
        // A blank qualification also differs from "1", so it drops items 1 to 3 and 18 to 32 too.
        const bool outraQualificacao = d.In_Qualificacao_PJ.trimmed() != u"1";
        return [outraQualificacao](Linha &l, int item) {
            if (outraQualificacao && (Entre(item, 1, 3) || Entre(item, 18, 32)))
                Nao_Aplicavel(l, true);
        };
    }
    return {};
}

// The dictionary lines of a sheet for a presentation, in order, their codes
// resolved. Read through SQLite itself, and kept for a recalculation.
QList<Linha> Le_Linhas_Dicionario(int apresentacao, const QString &ficha, Leitura_Linhas &leitura)
{
    // Lines of presentation 0 belong to whichever presentation is asked for. The order matters
    // beyond display: a line's position becomes its row number in the matrix, the row lists and
    // the item index.
    const StatementCache::Statement comando(Banco::db(),
                                            QStringLiteral("SELECT * FROM DIC_LINHAS WHERE Nu_Ficha = ? "
                                                           "AND (In_Tipo_Apresentacao = 0 OR In_Tipo_Apresentacao = ?) "
                                                           "ORDER BY Nu_Linha_Corrida"));
    PreparedStatement &q = *comando;
    q.bind(0, ficha);
    q.bind(1, apresentacao);
    // A failed select is raised, not returned as a sheet without lines, so Linhas_Dicionario does
    // not store an empty result for the sheet.
    if (!q.select())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    QList<Linha> linhas;
    while (q.next()) {
        // The places are found at the first row. Inside a scope they also serve the sheets read
        // later, since these run the same statement.
        if (!leitura.colunas)
            leitura.colunas.emplace(q.record());
        linhas.append(Le_Linha(q, leitura));
    }
    return linhas;
}

// The lines read while a scope is open, by sheet and presentation, what
// their reading found once, and what they were read from.
struct Linhas_Guardadas
{
    // How many scopes are open. At 0 nothing is kept, and lines are read anew at each request.
    int niveis = 0;
    QString banco;
    QStringList simbolos;
    QStringList mascaras;
    Leitura_Linhas leitura;
    std::map<std::pair<QString, int>, QList<Linha>> porFicha;
};

Linhas_Guardadas &Guardadas()
{
    static Linhas_Guardadas guardadas;
    return guardadas;
}

QList<Linha> Linhas_Dicionario(int apresentacao, const QString &ficha)
{
    Linhas_Guardadas &g = Guardadas();
    if (g.niveis == 0) {
        Leitura_Linhas leitura;
        return Le_Linhas_Dicionario(apresentacao, ficha, leitura);
    }
    // Equal lists that share their data compare at once.
    const QString banco = Banco::db().databaseName();
    // Stored lines already have their symbols and masks resolved, so they hold good just for the
    // database and the two code tables they were read with. A change in one of the three empties
    // the store.
    if (banco != g.banco || VarPublica::Tabela_Simbolos != g.simbolos || VarPublica::Tabela_Mascaras != g.mascaras) {
        // The count outlives the reset because the scopes are still open. If it went back to 0,
        // the closing scope would take it to -1 and the store would not be emptied at the end.
        const int niveis = g.niveis;
        g = Linhas_Guardadas();
        g.niveis = niveis;
        g.banco = banco;
        g.simbolos = VarPublica::Tabela_Simbolos;
        g.mascaras = VarPublica::Tabela_Mascaras;
    }
    const auto chave = std::make_pair(ficha, apresentacao);
    if (const auto it = g.porFicha.find(chave); it != g.porFicha.end())
        return it->second;
    QList<Linha> linhas = Le_Linhas_Dicionario(apresentacao, ficha, g.leitura);
    // Kept as the dictionary gives them, before the answers are applied. The caller edits its own
    // list, so the changes of one build do not reach the next one through the store.
    g.porFicha.emplace(chave, linhas);
    return linhas;
}

// Appends without looking for duplicates or order; it relies on the load handing over rows from
// first to last. Inclui_Linha_Lista is the one to use on a list already filled.
void Acrescenta_Linha_Lista(QList<int> &lista, int linha)
{
    if (lista.size() == 1 && lista.first() == Marca_Lista_Vazia)
        lista.first() = linha;
    else
        lista.append(linha);
}

// The lists a capture code puts a row into.
void Distribui_Linha(int r, const Linha &l)
{
    // A row can enter several lists, one set for each value column. Row 4 with captures "2", "6"
    // and blank enters Bloqueadas, Total and Formula of column 1, Bloqueadas of column 2 and
    // nothing of column 3, because a blank text converts to 0.
    for (int k = 1; k <= 3; ++k) {
        const int captacao = l[Col_Linha::Captacao(k)].toInt();
        auto poe = [&](Lista lista) { Acrescenta_Linha_Lista(Linhas_Lista(lista, k), r); };
        switch (captacao) {
        case 1: poe(Lista::Digitadas); break;
        case 2: poe(Lista::Bloqueadas); poe(Lista::Total); poe(Lista::Formula); break;
        case 3: poe(Lista::Calculadas_Editaveis); poe(Lista::Formula); break;
        case 4: poe(Lista::Calculadas_Editaveis); poe(Lista::Transporte); break;
        case 5: case 6: poe(Lista::Bloqueadas); break;
        case 7: poe(Lista::Bloqueadas); poe(Lista::Transporte); break;
        default: break;
        }
    }
}

}

// Returns the global list itself, so a change made through the result changes the sheet in memory.
// A value column outside 1 to 3 is brought to the nearest: 0 gives column 1 and 5 gives column 3.
QList<int> &Linhas_Lista(Lista lista, int colunaValor)
{
    using namespace VarPublica;
    // The rows are indexed by the numeric value of Lista, so they must stand in the order of that
    // enumeration, and a new list needs its place in both.
    static QList<int> *const listas[6][3] = {
        {&Linhas_Digitadas_Col1, &Linhas_Digitadas_Col2, &Linhas_Digitadas_Col3},
        {&Linhas_Bloqueadas_Col1, &Linhas_Bloqueadas_Col2, &Linhas_Bloqueadas_Col3},
        {&Linhas_Calculadas_Editaveis_Col1, &Linhas_Calculadas_Editaveis_Col2, &Linhas_Calculadas_Editaveis_Col3},
        {&Linhas_Total_Col1, &Linhas_Total_Col2, &Linhas_Total_Col3},
        {&Linhas_Transporte_Col1, &Linhas_Transporte_Col2, &Linhas_Transporte_Col3},
        {&Linhas_Formula_Col1, &Linhas_Formula_Col2, &Linhas_Formula_Col3},
    };
    return *listas[static_cast<int>(lista)][std::clamp(colunaValor, 1, 3) - 1];
}

// Keeps the list ascending and free of repeats, which the binary search depends on. Adding 7 to
// {2, 5, 9} gives {2, 5, 7, 9}; adding it to {-1} gives {7}, as the mark goes first.
void Inclui_Linha_Lista(QList<int> &lista, int linha)
{
    if (lista.contains(linha))
        return;
    lista.removeAll(Marca_Lista_Vazia);
    lista.insert(std::lower_bound(lista.begin(), lista.end(), linha), linha);
}

// The mark returns when the removal empties the list: taking 4 from {4} leaves {-1}. A row that is
// not there changes nothing.
void Retira_Linha_Lista(QList<int> &lista, int linha)
{
    if (lista.removeAll(linha) > 0 && lista.isEmpty())
        lista.append(Marca_Lista_Vazia);
}

// Drops the separators and measures what is left. "###,###,##0.00" reduces to "########0.00",
// length 12 with the point counted, and 2 decimals. In a mask that starts with "@" the point is a
// separator too: "@@.@@@/@" reduces to six characters, and no decimals are counted.
Mascara_Analisada Analisa_Mascara(const QString &mascara)
{
    const bool caracteres = mascara.startsWith(u'@');
    Mascara_Analisada m;
    for (const QChar c : mascara) {
        if (c == u',' || c == u' ' || c == u'\\' || c == u'/' || c == u'%' || c == u'-' || (caracteres && c == u'.'))
            continue;
        m.reduzida += c;
    }
    m.comprimento = static_cast<int>(m.reduzida.size());
    const qsizetype ponto = m.reduzida.indexOf(u'.');
    if (ponto >= 0 && !caracteres)
        m.decimais = static_cast<int>(m.reduzida.size() - ponto - 1);
    return m;
}

void Ajusta_Linha_Situacao_Especial(int linha, const QString &ficha)
{
    // A situation other than "0", a blank one included, goes on to the adjustment; sheet 29A is
    // exempt whatever the situation.
    if (User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed() == u"0" || ficha == u"29A")
        return;
    if (linha < 0 || linha >= VarPublica::Linhas_Ficha.size())
        return;
    Linha &l = VarPublica::Linhas_Ficha[linha];
    bool mudou = false;
    for (int k = 1; k <= 3; ++k) {
        QString &captacao = l[Col_Linha::Captacao(k)];
        // Captures 3 and 4, the calculated ones the user may edit, become typed lines. Captures 2
        // and 7 stay calculated, with their formula or transport.
        if (captacao.trimmed() != u"3" && captacao.trimmed() != u"4")
            continue;
        captacao = QStringLiteral("1");
        l[Col_Linha::Total(k)].clear();
        l[Col_Linha::Transporte(k)].clear();
        mudou = true;
    }
    if (mudou)
        l[Col_Linha::Simbolo] = QStringLiteral(" ");
    short &foco = User_Types_Public::Definicao_Ficha.Nu_Pri_Lin_Foco_col1;
    if (linha < foco)
        foco = static_cast<short>(linha);
}

void Desabilita_Linha(int item, int coluna, int colunaValor)
{
    // A value column other than 1 is taken as 2. The grid column is a separate argument and just
    // says which cell to empty.
    const int k = colunaValor == 1 ? 1 : 2;
    if (item < 1 || item >= VarPublica::Linha_Por_Item.size())
        return;
    const int r = VarPublica::Linha_Por_Item[item];
    // The item index fills its gaps with 0, so a missing item points at row 0. With items 1 and 3
    // alone, item 2 finds row 0, whose item is 1, and the comparison stops it from disabling the
    // wrong line.
    if (r < 0 || r >= VarPublica::Linhas_Ficha.size() || VarPublica::Linhas_Ficha[r][Col_Linha::Item].toInt() != item)
        return;
    Linha &l = VarPublica::Linhas_Ficha[r];
    // Read before the line is changed, because the lists are corrected below by the capture the
    // row had. A line already at 6 returns at once, so repeating the call does no harm.
    const int antiga = l[Col_Linha::Captacao(k)].toInt();
    if (antiga == 6)
        return;
    Torna_Nao_Aplicavel(l, k);
    l[Col_Linha::Simbolo] = QStringLiteral(" ");
    l[Col_Linha::Total(k)].clear();
    l[Col_Linha::Transporte(k)].clear();
    if (r < VarPublica::Matriz_Valores.size()) {
        QStringList &celulas = VarPublica::Matriz_Valores[r];
        if (coluna >= 0 && coluna < celulas.size())
            celulas[coluna].clear();
        // Cell 1 of a matrix row repeats the line's symbol, so it is blanked along with it.
        if (celulas.size() > 1)
            celulas[1] = QStringLiteral(" ");
    }

    auto lista = [k](Lista l) -> QList<int> & { return Linhas_Lista(l, k); };
    // The lists were filled from the old capture and do not follow the line by themselves. Rows of
    // captures 1 to 4 end up in Bloqueadas alone, as a row loaded with capture 6 would.
    switch (antiga) {
    case 1:
        Inclui_Linha_Lista(lista(Lista::Bloqueadas), r);
        Retira_Linha_Lista(lista(Lista::Digitadas), r);
        break;
    case 2:
        // A row of capture 2 is in Bloqueadas since the load, so it just has to leave the other
        // two lists.
        Retira_Linha_Lista(lista(Lista::Total), r);
        Retira_Linha_Lista(lista(Lista::Formula), r);
        break;
    case 3:
        Retira_Linha_Lista(lista(Lista::Formula), r);
        Inclui_Linha_Lista(lista(Lista::Bloqueadas), r);
        Retira_Linha_Lista(lista(Lista::Calculadas_Editaveis), r);
        break;
    case 4:
        Inclui_Linha_Lista(lista(Lista::Bloqueadas), r);
        Retira_Linha_Lista(lista(Lista::Calculadas_Editaveis), r);
        Retira_Linha_Lista(lista(Lista::Transporte), r);
        break;
    default:
        break;
    }
}

// Replaces the whole sheet in memory. Definicao_Ficha must already describe this sheet, and values
// written to the matrix before the call are lost.
void Carrega_Linhas_Ficha(int apresentacao, const QString &ficha)
{
    for (int lista = 0; lista < 6; ++lista)
        for (int k = 1; k <= 3; ++k)
            Linhas_Lista(static_cast<Lista>(lista), k) = {Marca_Lista_Vazia};
    VarPublica::Linhas_Ficha.clear();
    // Items count from 1; place 0 is a filler so that an item can be used directly as the index.
    VarPublica::Linha_Por_Item = {0};
    VarPublica::Matriz_Valores.clear();

    // The later lines of 67A and 67B are answers that their forms show.
    const int limite = ficha == u"67A" ? 14 : ficha == u"67B" ? 12 : -1;
    QList<Linha> &linhas = VarPublica::Linhas_Ficha;
    linhas = Linhas_Dicionario(apresentacao, ficha);
    if (limite >= 0 && linhas.size() > limite)
        linhas.resize(limite);

    // The grid columns plus column 0: a maximum of 13 gives 14 cells, 0 to 13. The lower bound of
    // 1 guarantees two cells, which the description and the symbol below need.
    const int colunas = std::max<int>(User_Types_Public::Definicao_Ficha.Nu_Max_Colunas, 1) + 1;
    const Regra_Linha regra = Regra_Linhas(ficha);
    VarPublica::Matriz_Valores.reserve(linhas.size());
    for (int r = 0; r < linhas.size(); ++r) {
        VarPublica::Matriz_Valores.append(QStringList(QList<QString>(colunas)));
        if (regra)
            regra(linhas[r], linhas[r][Col_Linha::Item].toInt());
        // Runs after the answers' rule and before the matrix and the lists are filled, since both
        // are taken from the line's final capture and symbol. Moved below Distribui_Linha, it
        // would leave rows in the lists of their old capture.
        Ajusta_Linha_Situacao_Especial(r, ficha);

        const Linha &l = linhas[r];
        VarPublica::Matriz_Valores[r][0] = l[Col_Linha::Descricao];
        VarPublica::Matriz_Valores[r][1] = l[Col_Linha::Simbolo];
        Distribui_Linha(r, l);
        if (const int item = l[Col_Linha::Item].toInt(); item > 0) {
            // Grows the index to end at this item, which supposes that items rise with the rows: a
            // lower item would cut off the entries after it. Places skipped on the way are filled
            // with 0.
            VarPublica::Linha_Por_Item.resize(item + 1);
            VarPublica::Linha_Por_Item[item] = r;
        }
    }

    // One line a month: the months outside the sheet's mask do not apply.
    if (ficha == u"68B" || ficha == u"69") {
        // Done after the loop because Desabilita_Linha needs the index, the matrix and the lists
        // complete. The month serves as the item, so a mask "000111111111" disables items 1 to 3.
        // A mask that is too short leaves its remaining months enabled, as a missing character is
        // not "0".
        const QString meses = Banco::Obtem_Mascara_Meses_Ficha(ficha);
        for (int m = 1; m <= 12; ++m)
            if (meses.mid(m - 1, 1) == u"0")
                Desabilita_Linha(m, 2, 1);
    }
}

Escopo_Linhas_Dicionario::Escopo_Linhas_Dicionario()
{
    // Scopes may nest; an inner one just raises the count and uses the lines already stored.
    ++Guardadas().niveis;
}

Escopo_Linhas_Dicionario::~Escopo_Linhas_Dicionario()
{
    Linhas_Guardadas &g = Guardadas();
    // The outermost scope empties the store as it closes, so a later scope reads the dictionary
    // afresh.
    if (--g.niveis == 0)
        g = Linhas_Guardadas();
}

void MudaCor_Total(int linha, Estilo_Linha &estilo)
{
    if (VarPublica::Dialogo_Modal_Aberto != 0 || linha < 0 || linha >= VarPublica::Linhas_Ficha.size())
        return;
    const Linha &l = VarPublica::Linhas_Ficha.at(linha);
    // The symbol must be exactly "=", without blanks, whereas the capture is trimmed. Just value
    // column 1 decides, even on sheets with more.
    const bool azul = l[Col_Linha::Simbolo] == u"=" || l[Col_Linha::Captacao(1)].trimmed() == u"7";
    estilo.corTexto = azul ? Cor_Azul : Cor_Preta;
    // These are row positions counted from 0, not item numbers.
    if (VarPublica::Ficha_Corrente == u"38" && linha >= 19 && linha <= 21)
        estilo.destaque = 1;
}

QString Formata_Valor_Celula(int linha, int coluna, Valor valor)
{
    // A column that shows no value, or a row outside the sheet, leaves the mask empty, and the
    // value is formatted with that.
    const int k = Coluna_Valor_Grade(coluna);
    QString mascara;
    if (k > 0 && linha >= 0 && linha < VarPublica::Linhas_Ficha.size())
        mascara = VarPublica::Linhas_Ficha.at(linha)[Col_Linha::Mascara_Valor(k)];
    return Mascara::formata(valor.bruto(), mascara);
}

int Fonte_Ficha::linhaDoItem(int item) const
{
    // An item outside the index gives -1, which celula reads as an empty cell.
    return item >= 1 && item < VarPublica::Linha_Por_Item.size() ? VarPublica::Linha_Por_Item[item] : -1;
}

QStringView Fonte_Ficha::celula(int linha, int coluna) const
{
    // A row or column outside the matrix reads as empty instead of failing. The view returned
    // points into the matrix, so it must not be held after the cell changes.
    if (linha < 0 || linha >= VarPublica::Matriz_Valores.size())
        return {};
    const QStringList &celulas = VarPublica::Matriz_Valores.at(linha);
    // A stored value no amount reads is never read as a figure.
    if (const Celula_Fora_Do_Tipo *danificada = Fora_Do_Tipo(linha, coluna))
        throw Leitura_Valor::Falha_Leitura(Leitura_Valor::Le_Valor(danificada->armazenado));
    return coluna >= 0 && coluna < celulas.size() ? QStringView(celulas.at(coluna)) : QStringView();
}

QStringView Fonte_Ficha::mascaraReduzida(int linha, int colunaValor) const
{
    // The view points into the line's own text and lasts until the lines are reloaded or that line
    // is changed.
    if (linha < 0 || linha >= VarPublica::Linhas_Ficha.size() || colunaValor < 1 || colunaValor > 3)
        return {};
    return VarPublica::Linhas_Ficha.at(linha)[Col_Linha::Mascara_Reduzida(colunaValor)];
}

int Fonte_Ficha::valoresPorPeriodo() const
{
    return VarPublica::Valores_Por_Periodo;
}

}
