/*
 * Brings figures from one sheet's stored rows into another sheet. A textual reference is split
 * into sheet, item and value column, its table is found through the dictionary, and the row of the
 * wanted period gives the amount. An Escopo marks a pass: while one is open, tables and resolved
 * references stay in a shared cache, and closing the outermost drops them.
 * Calcula_Transportes_Ficha drives this for a whole sheet: it plans its references first, so that
 * a table is read once with just the fields needed, then evaluates cell by cell and stores or
 * shows each result.
 */
#include "Calculo_Generico.h"
#include "Calculo_Generico_Gravados.h"

#include "foundation/Banco.h"
#include "foundation/Leitura_Lugar.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/Schema.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Celulas_Danificadas.h"
#include "sheets/model/Config_Fichas.h"
#include "sheets/model/Lugares_Incertos.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <memory>

namespace Calculo_Generico {

namespace Gravados {

namespace {

// A reference resolved to its table, field and value column.
struct Referencia
{
    // Shared with the cache, so the table stays at one address however the cache's hashes grow.
    std::shared_ptr<const Tabela> tabela;
    QString ficha;
    // Position of the value within a row of the table, not the item number; Tabela::campo
    // translates one into the other.
    int campo = -1;
    int coluna = 0;
};

// What one pass has read. It holds stored values as they were at the first reading, so it must not
// outlive the pass.
struct Cache
{
    // Number of Escopo objects alive. Only the steps from 0 to 1 and from 1 to 0 empty the cache.
    int profundidade = 0;
    // Tables read with every field, by table name.
    QHash<QString, std::shared_ptr<const Tabela>> tabelas;
    // The tables read with only the fields that the pass's references name.
    QHash<QString, std::shared_ptr<const Tabela>> parciais;
    // Items wanted from each table, by table name. They count only until the partial table is
    // read: an item planned after that is not in it.
    QHash<QString, QSet<int>> itensPlanejados;
    QHash<QString, QString> tabelaDaFicha;
    // References already resolved, by their text. The period is not part of the key, so one entry
    // serves every period of a row.
    QHash<QString, Referencia> referencias;

    void limpa()
    {
        Lugares_Incertos::Esquece();
        referencias.clear();
        tabelas.clear();
        parciais.clear();
        itensPlanejados.clear();
        tabelaDaFicha.clear();
    }
};

Cache &cache()
{
    static Cache c;
    return c;
}

// The fields of a table, in order; none when the database lacks it. The schema
// is the delivered one and does not change while a database is open: it is
// read once per database file and table.
const QStringList &camposDaTabela(const QSqlDatabase &db, const QString &nome)
{
    // A missing table is remembered too, as an empty list, so a table created later under the same
    // file name would not be noticed. The reference returned is for immediate use: a later call
    // may insert and move the entries.
    static QHash<QString, QStringList> campos;
    const QString chave = db.databaseName() + u'|' + nome;
    auto it = campos.constFind(chave);
    if (it == campos.cend())
        it = campos.insert(chave, Schema::tabelaExiste(db, nome) ? Schema::colunas(db, nome) : QStringList());
    return it.value();
}

QString aspas(const QString &nome)
{
    return u'"' + nome + u'"';
}

// The fields before the first value field are the row's key. A reference
// names a row by declaration, sheet, period and value column; fields that
// tell the rows of one establishment, one company abroad or one ten-day period
// apart it cannot name.
bool chaveQueReferenciaNaoDiz(const QString &campo)
{
    return campo.startsWith(u"In_Seq_", Qt::CaseInsensitive) || campo.compare(u"In_Periodo", Qt::CaseInsensitive) == 0
        || campo.compare(u"In_Decendio", Qt::CaseInsensitive) == 0;
}


// The item number in a value field's name, or -1. "Linha_07" gives 7; "Linha_", "Linha_7A" and
// "Linha_1000" give -1. The upper limit also bounds campoDoItem, which is sized by the greatest
// item found.
int itemDoCampo(const QString &campo)
{
    if (!campo.startsWith(u"Linha_", Qt::CaseInsensitive))
        return -1;
    bool ok = false;
    const int item = campo.mid(6).toInt(&ok);
    return ok && item >= 0 && item < 1000 ? item : -1;
}

// Reads the open declaration's rows of a table: every field, or the key and
// the value fields of the items given.
std::shared_ptr<const Tabela> carrega(const QString &nome, const QSet<int> *itens)
{
    const QSqlDatabase db = Banco::db();
    const QStringList &campos = camposDaTabela(db, nome);
    if (campos.isEmpty())
        throw FalhaCalculo(QStringLiteral("A tabela \"%1\" não existe no banco de dados.").arg(nome));

    // The key: the fields before the first value field.
    QStringList chave;
    // The walk stops at the first value field. A key field that a reference cannot express ends
    // the reading with an error, because otherwise one of several valid rows would be picked
    // arbitrarily.
    for (const QString &campo : campos) {
        if (campo.startsWith(u"Linha_", Qt::CaseInsensitive))
            break;
        if (chaveQueReferenciaNaoDiz(campo))
            throw FalhaCalculo(QStringLiteral("As linhas da tabela \"%1\" se distinguem por \"%2\", que uma referência "
                                              "entre fichas não informa.")
                                   .arg(nome, campo));
        chave << campo;
    }
    // The query below filters by In_Declaracao, so a table without it in the key cannot be
    // narrowed to the open declaration.
    if (!chave.contains(QStringLiteral("In_Declaracao"), Qt::CaseInsensitive))
        throw FalhaCalculo(
            QStringLiteral("As linhas da tabela \"%1\" não pertencem a uma declaração: uma referência entre fichas "
                           "não as distingue.")
                .arg(nome));

    // The names that go into the text all come from the schema's own list.
    QStringList lidos;
    // Only value fields are left out of a partial reading. Every other field stays, since the
    // sheet, period and column are needed to place a row. An item with no field raises no error
    // here; Tabela::campo reports it when it is asked for.
    if (itens) {
        for (const QString &campo : campos)
            if (!campo.startsWith(u"Linha_", Qt::CaseInsensitive) || itens->contains(itemDoCampo(campo)))
                lidos << aspas(campo);
    } else {
        lidos << QStringLiteral("*");
    }
    // Rows come by period, then value column, then rowid, whatever order the key declares. Two
    // passes over the key are needed for that. The rowid breaks ties, so of two rows in one place
    // the older rowid is met first.
    QString ordem;
    for (const QString &campo : chave)
        if (campo.compare(u"In_Trimestre", Qt::CaseInsensitive) == 0 || campo.compare(u"In_Mes", Qt::CaseInsensitive) == 0)
            ordem += aspas(campo) + QStringLiteral(", ");
    for (const QString &campo : chave)
        if (campo.compare(u"In_Coluna", Qt::CaseInsensitive) == 0)
            ordem += aspas(campo) + QStringLiteral(", ");

    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The rowid must stay the last column selected: the loop over the fields stops at it, and
    // Valor_Campo takes the last element of a row as its rowid.
    q.prepare(QStringLiteral("SELECT %1, rowid FROM %2 WHERE In_Declaracao = ? ORDER BY %3rowid")
                  .arg(lidos.join(QStringLiteral(", ")), aspas(nome), ordem));
    q.addBindValue(User_Types_Public::Declaracao_Corrente.In_Declaracao);
    if (!q.exec())
        throw FalhaCalculo(q.lastError().text());

    auto t = std::make_shared<Tabela>();
    t->nome = nome;
    const QSqlRecord registro = q.record();
    const int n = registro.count();
    // Positions in `nomes`, in campoDoItem and in each stored row are the same index, that of the
    // query's columns.
    for (int i = 0; i < n; ++i) {
        const QString campo = registro.fieldName(i);
        t->nomes << campo;
        if (i == n - 1)
            break;   // the rowid
        if (const int item = itemDoCampo(campo); item >= 0) {
            // Gaps are filled with -1, which Tabela::campo takes as "no such field".
            if (int(t->campoDoItem.size()) <= item)
                t->campoDoItem.resize(item + 1, -1);
            // The first field wins when two names give the same item, as "Linha_7" and "Linha_07"
            // would.
            if (t->campoDoItem[item] < 0)
                t->campoDoItem[item] = i;
        } else if (campo.compare(u"In_Ficha", Qt::CaseInsensitive) == 0) {
            t->campoFicha = i;
        } else if (campo.compare(u"In_Trimestre", Qt::CaseInsensitive) == 0) {
            t->campoTrimestre = i;
        } else if (campo.compare(u"In_Mes", Qt::CaseInsensitive) == 0) {
            t->campoMes = i;
        } else if (campo.compare(u"In_Coluna", Qt::CaseInsensitive) == 0) {
            t->campoColuna = i;
        }
    }
    // A table with both period fields is placed by its quarter. One with neither gets -1 in every
    // row, and No_Lugar then does not look at the period.
    const int campoPeriodo = t->campoTrimestre >= 0 ? t->campoTrimestre : t->campoMes;
    const int ultimoPeriodo = t->campoTrimestre >= 0 ? Leitura_Lugar::Ultimo_Trimestre : Leitura_Lugar::Ultimo_Mes;
    // A place out of place (Leitura_Lugar) is -1, which no reference names.
    const auto lugar = [](const QVariant &campo, int ultimo) {
        return Leitura_Lugar::Le(campo, 1, ultimo).value_or(-1);
    };
    while (q.next()) {
        QList<QVariant> linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i)
            linha.append(q.value(i));
        t->periodoDaLinha.push_back(campoPeriodo >= 0 ? lugar(linha[campoPeriodo], ultimoPeriodo) : -1);
        t->colunaDaLinha.push_back(t->campoColuna >= 0 ? lugar(linha[t->campoColuna], 3) : -1);
        t->linhas.push_back(std::move(linha));
    }
    return t;
}

// Accepts just the ASCII digits 0 to 9, and refuses an empty text, which all_of alone would
// accept.
bool algarismos(QStringView texto)
{
    return !texto.isEmpty()
        && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; });
}

// The sheet, item and value column of a reference; false for another shape.
bool partes(const QString &referencia, QString &ficha, int &item, int &coluna)
{
    // The parts are taken by fixed position: sheet in 1 to 5, item in 7 and 8, column in 10. "F06A
    // /05/2" gives sheet "06A", item 5 and column 2. A text too short yields an empty or
    // one-character piece and is refused; the outputs are written only once both numbers have
    // passed.
    const QStringView texto(referencia);
    const QStringView numero = texto.mid(7, 2);
    const QStringView digito = texto.mid(10, 1);
    if (numero.size() != 2 || !algarismos(numero) || !algarismos(digito))
        return false;
    ficha = referencia.mid(1, 5).trimmed();
    item = numero.toInt();
    coluna = digito.toInt();
    return true;
}

// Whether the row `i` of the table stands in the sheet's place (its period
// and value column).
bool No_Lugar(const Tabela &tabela, const QString &ficha, int coluna, int periodo, std::size_t i)
{
    // Each condition applies only if the table has the field. A table without period fields
    // therefore matches for whatever period is asked, and one without In_Ficha for whatever sheet.
    const bool temPeriodo = tabela.campoTrimestre >= 0 || tabela.campoMes >= 0;
    return !(temPeriodo && tabela.periodoDaLinha[i] != periodo)
           && !(tabela.campoColuna >= 0 && tabela.colunaDaLinha[i] != coluna)
           && !(tabela.campoFicha >= 0 && tabela.linhas[i][tabela.campoFicha].toString().trimmed() != ficha);
}

// Whether a row after `i` stands in the same place.
bool Outra_Linha_No_Lugar(const Tabela &tabela, const QString &ficha, int coluna, int periodo, std::size_t i)
{
    // Scans to the end rather than just the next row: the rows are not ordered by In_Ficha, so
    // another sheet's row may lie between two of the same place.
    for (std::size_t j = i + 1; j < tabela.linhas.size(); ++j)
        if (No_Lugar(tabela, ficha, coluna, periodo, j))
            return true;
    return false;
}

// The first row in the place gives the value, read non-strictly, so a blank field raises no error.
Valor valorNaTabela(const Tabela &tabela, const QString &ficha, int campo, int coluna, int periodo)
{
    for (std::size_t i = 0; i < tabela.linhas.size(); ++i) {
        const QList<QVariant> &l = tabela.linhas[i];
        if (!No_Lugar(tabela, ficha, coluna, periodo, i))
            continue;
        // Of an uncertain table, a place two rows hold is not known either.
        if (Lugares_Incertos::Tabela_Incerta(tabela.nome) && Outra_Linha_No_Lugar(tabela, ficha, coluna, periodo, i))
            Lugares_Incertos::Confere_Lugar_Vago(tabela.nome);
        return Valor_Campo(tabela, l, campo, false);
    }
    // No row in the place counts as zero, but the table is checked first: a row known to be out of
    // place might be the very one sought.
    Lugares_Incertos::Confere_Lugar_Vago(tabela.nome);
    return Valor();
}

}

// Scopes nest. An inner one, such as that of Valor_Da_Referencia called during a sheet's pass,
// only raises the count and uses the tables already read.
Escopo::Escopo()
{
    // Tables read outside any scope are never taken into a new one.
    if (cache().profundidade++ == 0)
        cache().limpa();
}

// Once the outermost scope closes, table references from Le_Tabela and row pointers from
// linhasDoPeriodo are no longer valid.
Escopo::~Escopo()
{
    if (--cache().profundidade == 0)
        cache().limpa();
}

bool Escopo::Aberto()
{
    return cache().profundidade > 0;
}

// Never returns -1: a missing item throws, so callers may index a row with the result unchecked.
// Item 5 is named "Linha_05" in the message.
int Tabela::campo(int item) const
{
    const int i = item >= 0 && item < int(campoDoItem.size()) ? campoDoItem[item] : -1;
    if (i < 0)
        throw FalhaCalculo(QStringLiteral("A tabela \"%1\" não tem o campo \"Linha_%2\".")
                               .arg(nome)
                               .arg(item, 2, 10, QLatin1Char('0')));
    return i;
}

// The pointers lead into the table's own rows, so they live only as long as the table. A table
// without period fields gives all its rows for any period.
std::vector<const QList<QVariant> *> Tabela::linhasDoPeriodo(int periodo) const
{
    // Which period the row out of place belongs to is not known: none of
    // the table's periods is known whole.
    Lugares_Incertos::Confere_Lugar_Vago(nome);
    const bool temPeriodo = campoTrimestre >= 0 || campoMes >= 0;
    std::vector<const QList<QVariant> *> doPeriodo;
    for (std::size_t i = 0; i < linhas.size(); ++i)
        if (!temPeriodo || periodoDaLinha[i] == periodo)
            doPeriodo.push_back(&linhas[i]);
    return doPeriodo;
}

// Needs an open Escopo. The table belongs to the cache and the reference lasts until the outermost
// scope closes. If the reading throws, nothing is kept and the next call reads again.
const Tabela &Le_Tabela(const QString &nome)
{
    Q_ASSERT(cache().profundidade > 0);
    auto &tabelas = cache().tabelas;
    auto it = tabelas.find(nome);
    if (it == tabelas.end())
        it = tabelas.insert(nome, carrega(nome, nullptr));
    return *it.value();
}

const Tabela &Le_Tabela(const QString &nome, const QList<int> &itens)
{
    Q_ASSERT(cache().profundidade > 0);
    Cache &c = cache();
    // A table already read whole serves any choice of items without another query.
    if (const auto inteira = c.tabelas.constFind(nome); inteira != c.tabelas.cend())
        return *inteira.value();
    // The key keeps the order of the items: 3 and 5 give "name|3|5", while 5 and 3 are read and
    // kept separately.
    QString chave = nome;
    for (int item : itens)
        chave += u'|' + QString::number(item);
    auto it = c.parciais.find(chave);
    if (it == c.parciais.end()) {
        const QSet<int> conjunto(itens.begin(), itens.end());
        it = c.parciais.insert(chave, carrega(nome, &conjunto));
    }
    return *it.value();
}

QString Tabela_Da_Ficha(const QString &ficha)
{
    // Looked up once a pass.
    if (cache().profundidade > 0) {
        const auto it = cache().tabelaDaFicha.constFind(ficha);
        if (it != cache().tabelaDaFicha.cend())
            return it.value();
    }
    const auto &dicionario = VarPublica::Dicionario_Fichas;
    // The declared last index is cut to the list's real size, so neither a short nor an empty
    // dictionary is read past its end.
    const int ultima = std::min<int>(VarPublica::Ultima_Ficha_Dicionario, int(dicionario.size()) - 1);
    for (int i = 0; i <= ultima; ++i) {
        if (dicionario[i][0].toString() != ficha)
            continue;
        const QString tabela = dicionario[i][25].toString().trimmed();
        // The first entry with the sheet's code decides: if its table is blank the search ends in
        // the error below, without trying later entries. Failures are not cached.
        if (tabela.isEmpty())
            break;
        if (cache().profundidade > 0)
            cache().tabelaDaFicha.insert(ficha, tabela);
        return tabela;
    }
    throw FalhaCalculo(QStringLiteral("A ficha \"%1\" não tem tabela de dados no dicionário.").arg(ficha));
}

// With `estrito` a blank value is an error; without it, a blank goes through Quantia like any
// other reading.
Valor Valor_Campo(const QVariant &campo, bool estrito)
{
    const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(campo);
    if (leitura.branco && estrito)
        throw FalhaCalculo(QStringLiteral("Uso inválido de Nulo: um valor gravado está vazio."));
    return leitura.Quantia();
}

// Checks the cell against those named damaged before reading it. The row must come from this
// table's `linhas`, because its last element is taken as the rowid.
Valor Valor_Campo(const Tabela &tabela, const QList<QVariant> &linha, int campo, bool estrito)
{
    if (Celulas_Danificadas::Celula_Danificada(tabela.nome, linha.constLast().toLongLong(), tabela.nomes.value(campo)))
        throw Campo_Entrega::Falha_Valor_Danificado(
            QStringLiteral("O valor gravado em %1.%2 foi apontado pela verificação: o cálculo que o lê não foi "
                           "feito.")
                .arg(tabela.nome, tabela.nomes.value(campo)));
    return Valor_Campo(linha[campo], estrito);
}

Valor Valor_Referencia(const QString &ficha, int item, int coluna, int periodo)
{
    // Lets the function be called outside a pass, at the price of reading the whole table on each
    // such call.
    Escopo escopo;
    const Tabela &tabela = Le_Tabela(Tabela_Da_Ficha(ficha));
    return valorNaTabela(tabela, ficha, tabela.campo(item), coluna, periodo);
}

// To be called for all the references of a pass before the first is evaluated. A malformed
// reference is passed over here; Valor_Da_Referencia raises the error for it.
void Planeja_Referencia(const QString &referencia)
{
    Q_ASSERT(cache().profundidade > 0);
    QString ficha;
    int item = 0, coluna = 0;
    if (!partes(referencia, ficha, item, coluna))
        return;
    try {
        cache().itensPlanejados[Tabela_Da_Ficha(ficha)].insert(item);
    } catch (const FalhaCalculo &) {
        // Reported when the reference is evaluated, in its turn.
    }
}

Valor Valor_Da_Referencia(const QString &referencia, int periodo)
{
    Escopo escopo;
    Cache &c = cache();
    auto it = c.referencias.constFind(referencia);
    // Resolved once per text; later periods go straight to the row search. An entry is added only
    // after every step has succeeded, so a faulty reference throws on each use.
    if (it == c.referencias.cend()) {
        Referencia r;
        int item = 0;
        if (!partes(referencia, r.ficha, item, r.coluna))
            throw FalhaCalculo(QStringLiteral("Referência a valor de outra ficha inválida: \"%1\".").arg(referencia));
        const QString nome = Tabela_Da_Ficha(r.ficha);
        const auto planejados = c.itensPlanejados.constFind(nome);
        // A planned item comes from the partial table, read on first need with all the items
        // planned so far. An unplanned one needs the whole table, since the partial one may lack
        // its field.
        if (planejados != c.itensPlanejados.cend() && planejados->contains(item)) {
            auto parcial = c.parciais.find(nome);
            if (parcial == c.parciais.end())
                parcial = c.parciais.insert(nome, carrega(nome, &planejados.value()));
            r.tabela = parcial.value();
        } else {
            // Le_Tabela only returns a reference; the call makes sure the table is in the cache,
            // from where the shared pointer is then taken.
            Le_Tabela(nome);
            r.tabela = c.tabelas.value(nome);
        }
        r.campo = r.tabela->campo(item);
        it = c.referencias.insert(referencia, r);
    }
    const Referencia &r = it.value();
    return valorNaTabela(*r.tabela, r.ficha, r.campo, r.coluna, periodo);
}

}

namespace {

void relata_transporte(const FalhaCalculo &falha)
{
    MessageService::show(falha.descricao(), MessageService::vbCritical);
}

// The period of a grid column of the sheet laid out: its month on a monthly
// sheet, else its quarter (4 for an annual sheet).
int periodoDaColuna(int coluna, const QString &ficha)
{
    return VarPublica::Tipo_Periodo == u"M" ? Config_Fichas::Obtem_Mes_Coluna(coluna, ficha)
                                            : Config_Fichas::Obtem_Trimestre_Coluna(coluna);
}

}

Valor Obtem_Valor_Gravado(QStringView referencia, int periodo)
{
    // An empty reference is worth zero here, whereas Valor_Da_Referencia would throw for it.
    if (referencia.isEmpty())
        return Valor();
    return Gravados::Valor_Da_Referencia(referencia.toString(), periodo);
}

// `colunaValor` is the value column (1 to 3) that chooses the formula, and `coluna` the grid
// column that chooses the mask. A line or value column out of range, or a line with no formula,
// gives zero.
Valor Avalia_Transporte(int linha, int colunaValor, int periodo, int item, int coluna)
{
    if (linha < 0 || linha >= VarPublica::Linhas_Ficha.size() || colunaValor < 1 || colunaValor > 3)
        return Valor();
    const auto &l = VarPublica::Linhas_Ficha.at(linha);
    const QString &formula = l[Config_Fichas::Col_Linha::Transporte(colunaValor)];
    if (formula.isEmpty())
        return Valor();
    // A formula starting with "#" is a rule; any other text is a direct reference to one stored
    // value.
    Valor resultado = formula.startsWith(u'#') ? Avalia_Regra_Transporte(formula, item, periodo, colunaValor)
                                               : Gravados::Valor_Da_Referencia(formula, periodo);
    // An amount outside the declaration's range becomes zero; it is not cut to the nearest limit.
    if (!resultado.naFaixaDeclaracao())
        resultado = Valor();
    const int k = Config_Fichas::Coluna_Valor_Grade(coluna);
    if (k == 0)
        return resultado;
    return resultado.arredondaMascara(l[Config_Fichas::Col_Linha::Mascara_Reduzida(k)]);
}

// Returns true only when the grid cell must be refreshed, that is, when the stored figure was
// different.
bool Guarda_Valor_Editavel(const QString &ficha, int item, int periodo, int colunaValor, const Valor &valor)
{
    // With a recalculation pending the value is stored without comparison, and the answer is
    // false, so the caller leaves the grid cell alone.
    if (VarPublica::Recalculo_Pendente != 0) {
        User_Types_Public::Armazena_Valor_Transportado(ficha, item, periodo, colunaValor, valor.texto());
        return false;
    }
    // A damaged stored value is never equal to a figure: the value given mends it.
    const Campo_Entrega::Leitura guardado = User_Types_Public::Le_Valor_Transportado(ficha, item, periodo, colunaValor);
    if (!guardado.Danificado() && valor == guardado.numero)
        return false;
    User_Types_Public::Armazena_Valor_Transportado(ficha, item, periodo, colunaValor, valor.texto());
    return true;
}

void Calcula_Transportes_Ficha(const QString &ficha)
{
    if (User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed() == u"1" && !ficha.startsWith(u"06"))
        return;
    using namespace Config_Fichas;
    Gravados::Escopo escopo;
    // May be null. With a set, a cell whose source is damaged is added to it and skipped; without
    // one, the same failure ends the loop.
    Celulas_Grade *const mantidas = Escopo_Mantidas::Atuais();
    const int v = VarPublica::Valores_Por_Periodo;
    // Zero for an empty matrix, which keeps the column loop from starting, as it begins at 2 or
    // later.
    const int ultima = VarPublica::Matriz_Valores.isEmpty() ? 0 : int(VarPublica::Matriz_Valores.first().size()) - 1;
    // The fields the references of the sheet name are read together, once.
    for (int k = 1; k <= 3 && (k == 1 || v >= k); ++k)
        for (int r : std::as_const(Linhas_Lista(Lista::Transporte, k)))
            if (r >= 0 && r < VarPublica::Linhas_Ficha.size())
                if (const QString &f = VarPublica::Linhas_Ficha.at(r)[Col_Linha::Transporte(k)]; f.startsWith(u'F'))
                    Gravados::Planeja_Referencia(f);
    try {
        for (int k = 1; k <= 3 && (k == 1 || v >= k); ++k) {
            const QList<int> linhas = Linhas_Lista(Lista::Transporte, k);
            for (int r : linhas) {
                if (r < 0 || r >= VarPublica::Linhas_Ficha.size() || r >= VarPublica::Matriz_Valores.size())
                    continue;
                const auto &linha = VarPublica::Linhas_Ficha.at(r);
                if (linha[Col_Linha::Transporte(k)].isEmpty())
                    continue;
                const int item = linha[Col_Linha::Item].toInt();
                // Value column k of the first period sits at grid column 1 + k and recurs every
                // `v` columns: with v = 3 and k = 2, columns 3, 6, 9. The step is at least 1,
                // otherwise v = 0 would loop forever.
                for (int c = 1 + k; c <= ultima; c += std::max(v, 1)) {
                    const int colunaValor = Obtem_Coluna_Valor(c, VarPublica::Tipo_Periodo);
                    const int periodo = periodoDaColuna(c, ficha);
                    // A grid column with no period is skipped, and so is a cell already marked as
                    // kept, whose stored value must not be overwritten.
                    if (periodo == 0 || (mantidas && mantidas->contains({r, c})))
                        continue;
                    Valor valor;
                    try {
                        valor = Avalia_Transporte(r, colunaValor, periodo, item, c);
                    } catch (const Campo_Entrega::Falha_Valor_Danificado &) {
                        if (!mantidas)
                            throw;
                        // What it carries was named damaged: it keeps what is stored.
                        mantidas->insert({r, c});
                        continue;
                    }
                    QString &celula = VarPublica::Matriz_Valores[r][c];
                    // A cell of this kind is only shown, formatted, and nothing is stored. The
                    // others are stored first and their grid text changes only if the figure did.
                    if (Obtem_Captacao_Celula(r, c) == 7) {
                        celula = Formata_Valor_Celula(r, c, valor);
                        continue;
                    }
                    if (Guarda_Valor_Editavel(ficha, item, periodo, colunaValor, valor))
                        celula = valor.texto();
                }
            }
        }
    } catch (const FalhaCalculo &falha) {
        // The first such failure stops the sheet's remaining transports and is shown once. Cells
        // and stored values already written stay as they are.
        relata_transporte(falha);
    }
}

}
