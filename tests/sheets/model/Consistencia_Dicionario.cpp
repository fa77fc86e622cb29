/*
 * Checks the dictionary that describes the sheets against the database tables, the calculation
 * engine and the record layout of the delivery file, and returns each disagreement as a Falha.
 * Verifica() runs a Verificacao, which goes through the sheets once, checking each and keeping its
 * table and lines, and then checks the formulas, since a transport may name a sheet read later.
 * Total formulas are worked out both by Leitura_Natural and by the engine, and the values
 * compared. The layout check walks the rows as the writer would, tracking position and table
 * column together.
 */
#include "Consistencia_Dicionario.h"

#include "foundation/Banco.h"
#include "platform/MessageService.h"
#include "platform/Schema.h"
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Config_Fichas.h"

#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Consistencia_Dicionario {

namespace {

// The highest row a line may take below the end marker of the index lists.
constexpr int Marcador = 199;
// The most distinct items that may be editable on one sheet; exactly this many still pass.
constexpr int Posicoes_Transporte = 62;

// Nulls are left out because toInt() would turn them into 0 and make 0 look like a listed code. A
// query that fails gives an empty set, so each code looked up in it is then reported as missing.
QSet<int> Codigos(const QSqlDatabase &db, const QString &sql)
{
    QSet<int> codigos;
    QSqlQuery q(db);
    q.exec(sql);
    while (q.next())
        if (!q.value(0).isNull())
            codigos.insert(q.value(0).toInt());
    return codigos;
}

// The null test comes first for the same reason: a null reads as 0, which may be a real code.
bool Codigo_Valido(const QVariant &valor, const QSet<int> &codigos)
{
    return !valor.isNull() && codigos.contains(valor.toInt());
}

// Grid columns of a line sheet as the dictionary states them: the description,
// then every period of the year with its value columns.
int Colunas_Esperadas(const Config_Fichas::Forma_Periodo &forma)
{
    // A type other than "M" or "A" counts as four quarters. A quarterly sheet with 2 values per
    // period needs 1 + 4 x 2 = 9 columns, a monthly one with 1 value needs 13.
    const int periodos = forma.tipo == u"M" ? 12 : forma.tipo == u"A" ? 1 : 4;
    return 1 + periodos * forma.valores;
}

// An annual form accepts two codes, "A" and "G"; the others must match their own letter exactly.
bool Periodicidade_Da_Forma(const QString &periodicidade, const Config_Fichas::Forma_Periodo &forma)
{
    if (forma.tipo == u"A")
        return periodicidade == u"A" || periodicidade == u"G";
    return periodicidade == forma.tipo;
}

// A total formula as its arithmetic reads: "*", "/" and "%" before "+" and
// "-", parentheses first; a number without a point is an item, written with
// two digits; a constant has a point, or follows "%" (a factor: «04%0.15» is
// [04] x 0.15). Nothing else: no blanks, no signs in front of an item.
class Leitura_Natural
{
public:
    // Keeps a view and not a copy, so the formula's text must outlive this object.
    explicit Leitura_Natural(QStringView formula) : s(formula) {}

    // Reads the formula once; the reason it cannot be read, or nothing.
    std::optional<QString> analisa()
    {
        // With no values set, the same descent that computes a result only collects the items,
        // counting each as 1, and the number it returns is dropped.
        valores = nullptr;
        itens.clear();
        executa();
        return erro.isEmpty() ? std::nullopt : std::optional<QString>(erro);
    }
    // Its value for the values of its items (after analisa() succeeded).
    double avalia(const QHash<int, double> &v)
    {
        valores = &v;
        return executa();
    }
    // Items in the order they are read, repeated if the formula repeats them. Filled by analisa()
    // and only read afterwards.
    QList<int> itens;

private:
    // Starts again from the first character with no error, which lets one object be evaluated for
    // several sets of values.
    double executa()
    {
        p = 0;
        erro.clear();
        const double r = expressao();
        // Catches text left after a complete expression: in "01+02)" the sum ends at the
        // parenthesis, which is then reported as out of place.
        if (erro.isEmpty() && p < s.size())
            falha(QStringLiteral("\"%1\" fora de lugar").arg(s[p]));
        return r;
    }
    // Only the first reason is kept; later ones would merely follow from it.
    void falha(const QString &motivo)
    {
        if (erro.isEmpty())
            erro = motivo;
    }
    // False at the end of the text, so callers can test for an operator without checking the
    // length.
    bool em(QChar c) const { return p < s.size() && s[p] == c; }

    // Sums and differences group from the left: 05-03-01 is ([05] - [03]) - [01]. The loop also
    // stops at an error, so nothing more is read after one.
    double expressao()
    {
        double v = termo();
        while (erro.isEmpty() && (em(u'+') || em(u'-'))) {
            const bool soma = s[p++] == u'+';
            const double t = termo();
            v = soma ? v + t : v - t;
        }
        return v;
    }
    double termo()
    {
        double v = fator();
        while (erro.isEmpty() && (em(u'*') || em(u'/') || em(u'%'))) {
            const QChar op = s[p++];
            // What follows "%" is a constant even without a point: "04%15" is [04] x 15, not an
            // item 15.
            if (op == u'%') {
                v *= constante(true);
            } else {
                const double f = fator();
                // A zero divisor gives an infinite or undefined number and no error here;
                // Lida_Como_Escrita() turns down such a result.
                v = op == u'*' ? v * f : v / f;
            }
        }
        return v;
    }
    // Reads a parenthesis, a constant or an item. The parenthesis goes back to expressao(), which
    // is how nesting of any depth is handled.
    double fator()
    {
        if (em(u'(')) {
            ++p;
            const double v = expressao();
            if (!em(u')'))
                falha(QStringLiteral("parêntese não fechado"));
            // Moves on even when the parenthesis is missing, so p may pass the end; em() and the
            // loops compare it with the length before reading.
            ++p;
            return v;
        }
        const qsizetype inicio = p;
        while (p < s.size() && (s[p].isDigit() || s[p] == u'.'))
            ++p;
        const QStringView numero = s.sliced(inicio, p - inicio);
        // Nothing numeric here means either a stray character or the end of the text, as in "01+".
        if (numero.isEmpty()) {
            falha(p < s.size() ? QStringLiteral("\"%1\" fora de lugar").arg(s[p]) : QStringLiteral("termina num operador"));
            return 0;
        }
        if (numero.contains(u'.')) {
            // Goes back to the start of the number so that constante() reads it whole, with its
            // point.
            p = inicio;
            return constante(false);
        }
        // "7", "100" and "00" are refused; item 7 must be written "07".
        if (numero.size() != 2 || numero == u"00") {
            falha(QStringLiteral("o item \"%1\" não se escreve com dois algarismos").arg(numero));
            return 0;
        }
        const int item = numero.toInt();
        if (!valores) {
            itens << item;
            return 1;
        }
        // An item absent from the map counts as 0.
        return valores->value(item);
    }
    // A minus is taken only after "%", as in "04%-0.15". The conversion refuses an empty text or
    // one with two points, and reads the point as the decimal mark whatever the system's locale.
    double constante(bool sinal)
    {
        const qsizetype inicio = p;
        if (sinal && em(u'-'))
            ++p;
        while (p < s.size() && (s[p].isDigit() || s[p] == u'.'))
            ++p;
        bool ok = false;
        const double v = s.sliced(inicio, p - inicio).toDouble(&ok);
        if (!ok)
            falha(QStringLiteral("constante inválida"));
        return v;
    }

    QStringView s;
    qsizetype p = 0;
    QString erro;
    // Null while the formula is only being read, set while it is being valued; fator() chooses
    // what to do with an item by it.
    const QHash<int, double> *valores = nullptr;
};

// A sheet whose items hold given values, for the evaluator.
class Folha_Valores : public Calculo_Generico::Fonte
{
public:
    explicit Folha_Valores(const QHash<int, double> &valores)
    {
        // Each item gets a row with a single cell. The value is kept as text because the evaluator
        // reads cells as text, and the row number is taken before the text is appended, so the two
        // stay in step.
        for (auto it = valores.begin(); it != valores.end(); ++it) {
            linhas.insert(it.key(), int(textos.size()));
            textos << Valor::deDouble(it.value()).texto();
        }
    }
    // -1 tells the evaluator that the sheet has no such item.
    int linhaDoItem(int item) const override { return linhas.value(item, -1); }
    QStringView celula(int linha, int) const override { return textos[linha]; }
    QStringView mascaraReduzida(int, int) const override { return {}; }
    int valoresPorPeriodo() const override { return 1; }

private:
    QHash<int, int> linhas;
    QStringList textos;
};

// Whether the evaluator reads a formula as its arithmetic says: both give the
// same value for a few sets of values of its items, and the evaluator reports
// nothing.
bool Lida_Como_Escrita(QStringView formula, Leitura_Natural &natural)
{
    int mensagens = 0;
    // The evaluator's messages are counted here and answered with OK instead of being shown. The
    // responder refers to a local variable, so the former one must be put back before this
    // function returns, on whatever path.
    MessageService::Responder anterior = MessageService::setResponder([&mensagens](const MessageService::Pedido &) {
        ++mensagens;
        return MessageService::vbOK;
    });
    // The fixed seed gives the same values on each run, so a difference found once is found again.
    QRandomGenerator sorteio(20110101);
    bool iguais = true;
    // Three sets of values, since a wrong reading could match by chance on one.
    for (int vez = 0; vez < 3 && iguais; ++vez) {
        QHash<int, double> valores;
        // Whole numbers from 1 to 997: never 0, so dividing by a single item always gives a finite
        // value. An item named twice ends with one value for both places.
        for (int item : natural.itens)
            valores.insert(item, double(sorteio.bounded(1, 998)));
        const double esperado = natural.avalia(valores);
        const Folha_Valores folha(valores);
        const double lido = Calculo_Generico::Avalia_Formula(folha, formula, 0, 2, u"").paraDouble();
        // The margin is one hundredth, for rounding to cents, plus a share that grows with the
        // amount: for 1,000,000 it is 0.01 + 0.001 = 0.011. Any message raised makes the formula
        // count as read differently.
        iguais = mensagens == 0 && std::isfinite(esperado) && std::abs(lido - esperado) <= 0.01 + 1e-9 * std::abs(esperado);
    }
    MessageService::setResponder(std::move(anterior));
    return iguais;
}

// The delivery file's record of a sheet: its key, then its fields in layout
// order from Nu_Pri_Cpo_Layout, taken from the table's columns by position
// from Nu_Pri_Cpo_Tabela on.
namespace Registro {

// The format codes the writer knows, and those that read no field of the row.
const QSet<int> Formatos = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                            20, 21, 22, 23, 30, 31, 32, 33, 34, 40};
// These may stand after the last table column without being reported, as they need no value from
// it.
const QSet<int> Sem_Leitura = {0, 1, 9, 20, 30, 40};
// These add no characters to the record. Formats 1 and 20 are not among them: they read no value
// and yet take up room.
const QSet<int> Sem_Escrita = {0, 9, 30, 40};
// Value formats must not fall on a text column, nor the text formats below on any other. A code in
// neither set, such as 3, is not checked against the type.
const QSet<int> De_Valor = {10, 11, 12, 13, 15, 16, 17, 31, 32, 33, 34};
const QSet<int> De_Texto = {2, 6, 7, 8};

// Sheets whose records are laid out for value column 1 only.
const QStringList Coluna_Unica = QStringLiteral("02 03 19 20 23 24 25 26 28 30 31 32 33 34 35 41 42 43 44 45 52 53 54 55 "
                                                "56 57 58 59 60 61A 61B 62 63 64 65 66")
                                     .split(u' ');

// Looks at the first two characters only, so "61A" and "61B" both count as 61.
bool Na_Sequencia(const QString &ficha)
{
    const int numero = ficha.left(2).toInt();
    return numero == 2 || numero == 3 || numero == 19 || (numero >= 23 && numero <= 26) || numero == 28
        || (numero >= 30 && numero <= 34) || (numero >= 41 && numero <= 45) || (numero >= 52 && numero <= 66);
}

bool Com_Estabelecimento(const QString &ficha)
{
    const int numero = ficha.left(2).toInt();
    return numero >= 20 && numero <= 26;
}

// "R", the sheet, a sequence or a period and a value column, the CNPJ, the
// situation and the rectifying flag; the establishment's CNPJ on 20 to 26.
int Ordens_Da_Chave(const QString &ficha)
{
    return (Na_Sequencia(ficha) ? 6 : 7) + (Com_Estabelecimento(ficha) ? 1 : 0);
}

// The width does not depend on whether the key holds a sequence or a period and value column. The
// establishment's CNPJ adds its 14 digits, so the first field starts at position 25 or 39.
int Largura_Da_Chave(const QString &ficha)
{
    return Com_Estabelecimento(ficha) ? 38 : 24;
}

// The number of the parent record, after the fields.
int Numero_Do_Pai(const QString &ficha)
{
    static const QStringList filhas = {QStringLiteral("31"), QStringLiteral("33"), QStringLiteral("35"), QStringLiteral("65")};
    return filhas.contains(ficha.left(2)) ? 4 : 0;
}

// Fields between the key and the first line: the establishment's CNPJ of 21
// and 22, the calculation form of 11 and 16, the indicator of 29A (the "0"
// written in its place on 29B) and the entity answer of 70.
int Campos_Antes_Das_Linhas(const QString &ficha)
{
    static const QStringList fichas = {QStringLiteral("11"), QStringLiteral("16"), QStringLiteral("21"), QStringLiteral("22"),
                                       QStringLiteral("29A"), QStringLiteral("29B"), QStringLiteral("70")};
    return fichas.contains(ficha) ? 1 : 0;
}

// The layout order of a line. Sheet 27 gives each line from item 2 on one row
// for its percentage (value column 1) and one for its amount (value column 2).
int Ordem_Do_Item(const QString &ficha, int item)
{
    // Items 2, 3 and 6 of sheet 27 fall on orders 9, 11 and 17, leaving the even order after each
    // for the amount. Item 1 takes the general rule and falls on 8; on sheet 11, item 3 falls on 3
    // + 7 + 1 = 11.
    if (ficha == u"27" && item > 1)
        return 2 * item + 5;
    return item + 7 + Campos_Antes_Das_Linhas(ficha);
}

// Columns that the walk jumps over: 61A and 61B write no field from 8 to 11,
// 61B none at 13 and 14.
int Proximo_Campo(const QString &ficha, int campo)
{
    if ((ficha == u"61A" || ficha == u"61B") && campo == 7)
        return 12;
    if (ficha == u"61B" && campo == 12)
        return 15;
    return campo + 1;
}

bool Campo_Omitido(const QString &ficha, int campo)
{
    if (ficha == u"61A" || ficha == u"61B")
        return (campo >= 8 && campo <= 11) || (ficha == u"61B" && (campo == 13 || campo == 14));
    return false;
}

// Case is ignored, and any column whose name starts with In_Seq_ counts as part of the key.
bool Coluna_De_Chave(const QString &coluna)
{
    static const QStringList chaves = {QStringLiteral("In_Declaracao"), QStringLiteral("In_Ficha"), QStringLiteral("In_Trimestre"),
                                       QStringLiteral("In_Mes"), QStringLiteral("In_Coluna"), QStringLiteral("In_Periodo")};
    return chaves.contains(coluna, Qt::CaseInsensitive) || coluna.startsWith(u"In_Seq_", Qt::CaseInsensitive);
}

// "TEXT(14)" gives 14. A type without a length, MEMO among them, gives -1, which callers take as
// no limit.
int Tamanho_Declarado(const QString &tipo)
{
    static const QRegularExpression texto(QStringLiteral("^TEXT\\((\\d+)\\)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = texto.match(tipo.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One row of the record layout. Positions count from 1 and include both ends, and formato[0]
// belongs to value column 1.
struct Linha_Leiaute
{
    // 0 marks a row that is no numbered line of the sheet; it is then known by its description,
    // which must be the column's name.
    int item = 0;
    QString descricao;
    int ordem = 0;
    int inicio = 0;
    int fim = 0;
    int tamanho = 0;
    int formato[3] = {0, 0, 0};
};

}

// Holds the state of one run. Faults pile up in it, so Verifica() makes a new one for each call.
class Verificacao
{
public:
    Verificacao(const QSqlDatabase &db, const Opcoes &opcoes) : db(db), opcoes(opcoes)
    {
        // The code lists are read once here and then searched for each line, instead of being
        // queried again for each.
        pastas = Codigos(db, QStringLiteral("SELECT Nu_Pasta FROM DIC_PASTAS"));
        mascaras = Codigos(db, QStringLiteral("SELECT Co_Mascara FROM DIC_MASCARA"));
        simbolos = Codigos(db, QStringLiteral("SELECT Co_Simbolo FROM DIC_SIMBOLO"));
    }

    QList<Falha> executa()
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM DIC_FICHAS ORDER BY Nu_Ficha"));
        while (q.next()) {
            const QSqlRecord r = q.record();
            const QString ficha = r.value(QStringLiteral("Nu_Ficha")).toString();
            // Rows of record types ("R01"...) describe the delivery file, not a sheet.
            if (ficha.isEmpty() || !ficha.front().isDigit())
                continue;
            // Kept for each sheet, even one whose table is missing, because transports look up
            // their source sheet here.
            tabelaDaFicha.insert(ficha, r.value(QStringLiteral("No_Tabela")).toString().trimmed());
            verificaFicha(ficha, r);
            // R01 has a fixed layout of its own.
            if (opcoes.verificaLeiaute && ficha != u"01")
                verificaLeiaute(ficha, r);
        }
        // Waits until all the sheets have been read, since a transport may point to one that comes
        // later. Only sheets whose lines were kept are visited.
        for (auto it = linhasDaFicha.cbegin(); it != linhasDaFicha.cend(); ++it)
            verificaFormulas(it.key(), it.value());
        return falhas;
    }

private:
    // Reports each combination of kind, sheet and text once. A total on a line common to both
    // presentations is checked for each of them, and would otherwise appear twice.
    void falha(Falta falta, const QString &ficha, const QString &texto)
    {
        const QString chave = QStringLiteral("%1|%2|%3").arg(int(falta)).arg(ficha, texto);
        if (!relatadas.contains(chave)) {
            relatadas.insert(chave);
            falhas.append({falta, ficha, texto});
        }
    }

    void verificaFicha(const QString &ficha, const QSqlRecord &r)
    {
        // A null folder reads as 0, so it is tested for on its own.
        if (!pastas.contains(r.value(QStringLiteral("Nu_Pasta")).toInt()) || r.value(QStringLiteral("Nu_Pasta")).isNull())
            falha(Falta::Pasta_Inexistente, ficha, QStringLiteral("pasta %1").arg(r.value(QStringLiteral("Nu_Pasta")).toString()));
        const QString tabela = r.value(QStringLiteral("No_Tabela")).toString().trimmed();
        const bool temTabela = Schema::tabelaExiste(db, tabela);
        if (!temTabela)
            falha(Falta::Tabela_Inexistente, ficha, QStringLiteral("tabela \"%1\"").arg(tabela));

        for (int c = 0; c < r.count(); ++c) {
            const QString nome = r.fieldName(c);
            const bool texto = nome == u"Nu_Ficha" || nome == u"No_Descricao";
            // The folder has its own check above, and the _Layout columns are dealt with in
            // verificaLeiaute().
            const bool numero = nome.startsWith(u"Nu_", Qt::CaseInsensitive) && nome != u"Nu_Pasta"
                && !nome.endsWith(u"_Layout");
            if ((texto || numero) && (r.isNull(c) || r.value(c).toString().trimmed().isEmpty()))
                falha(Falta::Campo_Vazio, ficha, nome);
        }

        const QString periodicidade = r.value(QStringLiteral("In_Mensal_Trimestral_Anual")).toString().trimmed();
        const int colunas = r.value(QStringLiteral("Nu_Max_Colunas")).toInt();
        // An empty type means that this is not a sheet of lines. Its periodicity then only has to
        // be a known code and its lines are not checked.
        const Config_Fichas::Forma_Periodo forma = Config_Fichas::Forma_Periodo_Ficha(ficha);
        static const QSet<QString> conhecidas = {QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("TA"),
                                                 QStringLiteral("M"), QStringLiteral("L"), QStringLiteral("G"),
                                                 QStringLiteral("DM")};
        if (!conhecidas.contains(periodicidade) || (!forma.tipo.isEmpty() && !Periodicidade_Da_Forma(periodicidade, forma)))
            falha(Falta::Periodicidade_Invalida, ficha, QStringLiteral("periodicidade \"%1\"").arg(periodicidade));
        // A sheet of lines must have the exact number of columns its form gives; for the others it
        // is enough that Banco knows the number.
        const bool colunasValidas = forma.tipo.isEmpty() ? Banco::Colunas_Valor_Periodo(QString::number(colunas)) != 0
                                                         : colunas == Colunas_Esperadas(forma);
        if (!colunasValidas)
            falha(Falta::Colunas_Invalidas, ficha, QStringLiteral("Nu_Max_Colunas %1").arg(colunas));

        // With no table the name goes empty, which switches off the column checks: one missing
        // table is reported once and not again for each item.
        if (!forma.tipo.isEmpty())
            verificaLinhas(ficha, temTabela ? tabela : QString());
    }

    // The lines the engine reads: those of the screen and of printing.
    void verificaLinhas(const QString &ficha, const QString &tabela)
    {
        QSqlQuery q(db);
        // Type 0 lines belong to both presentations, types 1 and 2 to one each.
        q.prepare(QStringLiteral("SELECT * FROM DIC_LINHAS WHERE Nu_Ficha = ? AND In_Tipo_Apresentacao IN (0, 1, 2) "
                                 "ORDER BY Nu_Linha_Corrida"));
        q.addBindValue(ficha);
        q.exec();
        QList<QSqlRecord> linhas;
        while (q.next())
            linhas.append(q.record());
        if (linhas.isEmpty()) {
            if (!opcoes.aceitaFichasSemLinhas)
                falha(Falta::Ficha_Sem_Linhas, ficha, QString());
            return;
        }
        // Reached only with lines in hand, so a sheet missing from this map is one that has none;
        // verificaTransporte() relies on that.
        linhasDaFicha.insert(ficha, linhas);

        for (int apresentacao : {1, 2}) {
            int anterior = 0;
            int quantas = 0;
            bool emOrdem = true;
            for (const QSqlRecord &l : linhas) {
                const int tipo = l.value(QStringLiteral("In_Tipo_Apresentacao")).toInt();
                if (tipo != 0 && tipo != apresentacao)
                    continue;
                ++quantas;
                const int item = l.value(QStringLiteral("Nu_item")).toInt();
                // A row with item 0 counts towards the number of lines but has no place in the
                // order of items.
                if (item == 0)
                    continue;
                // Each item must be greater than the one before, so a repeated item is reported
                // too: 3, 5, 5 is out of order.
                emOrdem = emOrdem && item > anterior;
                anterior = item;
            }
            if (!emOrdem)
                falha(Falta::Itens_Fora_De_Ordem, ficha, QStringLiteral("apresentação %1").arg(apresentacao));
            // 199 lines still pass, 200 do not.
            if (quantas > Marcador)
                falha(Falta::Linhas_Demais, ficha, QStringLiteral("%1 linhas na apresentação %2").arg(quantas).arg(apresentacao));
        }

        // A set, so an item editable in columns 1 and 2, or listed once for each presentation,
        // takes a single place.
        QSet<int> editaveis;
        for (const QSqlRecord &l : linhas) {
            const int item = l.value(QStringLiteral("Nu_item")).toInt();
            const QString onde = QStringLiteral("item %1").arg(item);
            // The highest item allowed is 198.
            if (item >= Marcador)
                falha(Falta::Item_No_Marcador, ficha, onde);
            // At least two digits: item 7 is Linha_07, item 120 is Linha_120.
            const QString campo = QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
            if (item > 0 && !tabela.isEmpty() && !Schema::colunaExiste(db, tabela, campo))
                falha(Falta::Item_Sem_Campo, ficha, QStringLiteral("%1 de %2").arg(campo, tabela));
            if (!Codigo_Valido(l.value(QStringLiteral("Co_Simbolo")), simbolos))
                falha(Falta::Simbolo_Inexistente, ficha, onde);
            // All three columns need both their masks, whether or not the sheet shows them.
            for (int k = 1; k <= 3; ++k) {
                const QString n = QString::number(k);
                if (!Codigo_Valido(l.value(QStringLiteral("Co_Mascara_VCol") + n), mascaras)
                    || !Codigo_Valido(l.value(QStringLiteral("Co_Mascara_ICol") + n), mascaras))
                    falha(Falta::Mascara_Inexistente, ficha, onde + QStringLiteral(", coluna ") + n);
                // Codes 3 and 4 are the ones treated as editable.
                const int captacao = l.value(QStringLiteral("In_Captacao_Col") + n).toInt();
                if (captacao != 3 && captacao != 4)
                    continue;
                if (k == 3)
                    falha(Falta::Editavel_Na_Coluna_3, ficha, onde);
                else
                    editaveis.insert(item);
            }
        }
        if (editaveis.size() > Posicoes_Transporte)
            falha(Falta::Editaveis_Demais, ficha, QStringLiteral("%1 itens").arg(editaveis.size()));
    }

    // Checks one sheet's record layout, first the figures stated for it and then the rows, walked
    // once for each value column. It returns early when a wrong figure would leave the walk
    // nothing sound to go by.
    void verificaLeiaute(const QString &ficha, const QSqlRecord &r)
    {
        using namespace Registro;
        const QString tabela = r.value(QStringLiteral("No_Tabela")).toString().trimmed();
        const QStringList colunas = Schema::colunas(db, tabela);
        // Runs parallel to the list of columns: the same index gives a column and its type.
        const QStringList tipos = Schema::tipos(db, tabela);
        const int tamanhoRegistro = r.value(QStringLiteral("Nu_Tamanho_Registro")).toInt();
        const int pri = r.value(QStringLiteral("Nu_Pri_Cpo_Tabela")).toInt();
        const int ult = r.value(QStringLiteral("nu_ult_cpo_tabela")).toInt();
        const int priLeiaute = r.value(QStringLiteral("Nu_Pri_Cpo_Layout")).toInt();
        const int ultLeiaute = r.value(QStringLiteral("Nu_Ult_Cpo_Layout")).toInt();

        QList<Linha_Leiaute> linhas;
        QSqlQuery q(db);
        // The types read here are 0, 1 and 3, not the 0, 1 and 2 of the formula checks, so the two
        // lists of lines may differ.
        q.prepare(QStringLiteral("SELECT Nu_item, No_Descricao, Nu_Ordem_Layout, Nu_Pos_Inicial, Nu_Pos_Final, Nu_Tamanho, "
                                 "Co_FormatoCol1, Co_FormatoCol2, Co_FormatoCol3 FROM DIC_LINHAS "
                                 "WHERE Nu_Ficha = ? AND In_Tipo_Apresentacao IN (0, 1, 3) "
                                 "ORDER BY Nu_Linha_Corrida, Nu_Ordem_Layout"));
        q.addBindValue(ficha);
        q.exec();
        while (q.next()) {
            Linha_Leiaute l;
            l.item = q.value(0).toInt();
            l.descricao = q.value(1).toString().trimmed();
            l.ordem = q.value(2).toInt();
            l.inicio = q.value(3).toInt();
            l.fim = q.value(4).toInt();
            l.tamanho = q.value(5).toInt();
            for (int k = 0; k < 3; ++k)
                l.formato[k] = q.value(6 + k).toInt();
            // Checked before the rows without an order are dropped, so an item whose order is 0 is
            // reported.
            if (l.item > 0 && l.ordem != Ordem_Do_Item(ficha, l.item))
                falha(Falta::Ordem_Fora_Do_Item, ficha, QStringLiteral("item %1 na ordem %2").arg(l.item).arg(l.ordem));
            if (l.ordem != 0)
                linhas.append(l);
        }
        if (tamanhoRegistro <= 0 || linhas.isEmpty() || colunas.isEmpty()) {
            falha(Falta::Sem_Leiaute, ficha, QStringLiteral("Nu_Tamanho_Registro %1, %2 linhas").arg(tamanhoRegistro).arg(linhas.size()));
            return;
        }

        // Counts the key columns at the start of the table and stops at the first other one; a key
        // name further on is not counted.
        const qsizetype chaves = std::distance(colunas.begin(), std::find_if_not(colunas.begin(), colunas.end(), Coluna_De_Chave));
        // The column positions count from 0. Past this point each index from pri to ult exists in
        // the list of columns, which percorre() relies on when it reads colunas[campo].
        if (pri < chaves || ult >= colunas.size() || pri > ult) {
            falha(Falta::Faixa_Invalida, ficha, QStringLiteral("campos %1 a %2 de %3 colunas, das quais %4 de chave")
                                                     .arg(pri).arg(ult).arg(colunas.size()).arg(chaves));
            return;
        }
        // The fields begin right after the key: order 8 on sheet 29A, and 9 on 29B, where order 8
        // is the written "0". A wrong figure is reported but the walk still starts from the stated
        // one.
        const int priEsperado = Ordens_Da_Chave(ficha) + 1 + (ficha == u"29B" ? 1 : 0);
        if (priLeiaute != priEsperado)
            falha(Falta::Faixa_Invalida, ficha, QStringLiteral("Nu_Pri_Cpo_Layout %1, a chave ocupa as ordens 1 a %2")
                                                     .arg(priLeiaute).arg(priEsperado - 1));

        for (const Linha_Leiaute &l : linhas)
            for (int k = 0; k < 3; ++k)
                if (!Formatos.contains(l.formato[k]))
                    falha(Falta::Formato_Inexistente, ficha, QStringLiteral("ordem %1, coluna %2: formato %3").arg(l.ordem).arg(k + 1).arg(l.formato[k]));

        // The last stored order is the last that takes a field in any value column.
        const int colunasValor = Coluna_Unica.contains(ficha) ? 1 : std::max(1, r.value(QStringLiteral("Nu_Qtd_Colunas")).toInt());
        int ultimaComCampo = 0;
        // The value columns may take different rows, as on sheet 27, so the last order is the
        // highest over all the walks.
        for (int k = 1; k <= colunasValor; ++k)
            ultimaComCampo = std::max(ultimaComCampo, percorre(ficha, linhas, k, colunas, tipos, pri, ult, priLeiaute, tamanhoRegistro));
        if (ultimaComCampo != ultLeiaute)
            falha(Falta::Faixa_Invalida, ficha, QStringLiteral("Nu_Ult_Cpo_Layout %1, o último campo está na ordem %2").arg(ultLeiaute).arg(ultimaComCampo));
    }

    // Walks the layout rows as the writer does for records of value column k;
    // the order of the last row that took a field.
    int percorre(const QString &ficha, const QList<Registro::Linha_Leiaute> &linhas, int k, const QStringList &colunas,
                 const QStringList &tipos, int pri, int ult, int priLeiaute, int tamanhoRegistro)
    {
        using namespace Registro;
        const QString naColuna = QStringLiteral(" (coluna de valor %1)").arg(k);
        // The position where the next row must start; at first, just after the key.
        int posicao = Largura_Da_Chave(ficha) + 1;
        int campo = pri;
        // Width of the zeros that stand in for the next row; 0 when that row is written normally.
        int enchimento = 0;
        int ultimaComCampo = 0;
        bool iniciado = false;
        // How many times each table column has been taken, compared at the end with exactly one.
        QHash<int, int> tomados;

        // Compares a row with the running position without moving it. If 25 is expected, a row
        // starting at 27 leaves a gap and one at 23 overlaps the field before.
        auto confere = [&](const Linha_Leiaute &l) {
            const QString onde = QStringLiteral("ordem %1: coluna %2 do registro, esperada %3").arg(l.ordem).arg(l.inicio).arg(posicao);
            if (l.inicio > posicao)
                falha(Falta::Lacuna, ficha, onde);
            else if (l.inicio < posicao)
                falha(Falta::Sobreposicao, ficha, onde);
            if (l.fim - l.inicio + 1 != l.tamanho)
                falha(Falta::Posicoes_Tamanho, ficha, QStringLiteral("ordem %1: %2 a %3 com tamanho %4").arg(l.ordem).arg(l.inicio).arg(l.fim).arg(l.tamanho));
        };

        for (const Linha_Leiaute &l : linhas) {
            // Rows before the first field's order describe the key and are passed over. The walk
            // starts on an exact match, so an order that no row has is reported after the loop.
            if (!iniciado && l.ordem != priLeiaute)
                continue;
            iniciado = true;
            if (enchimento > 0) {
                // Passed over on sheet 27: the zeros of the other value column fill its place.
                confere(l);
                if (l.tamanho != enchimento)
                    falha(Falta::Posicoes_Tamanho, ficha, QStringLiteral("ordem %1: tamanho %2 no lugar de %3 zeros").arg(l.ordem).arg(l.tamanho).arg(enchimento));
                // Moves by the width of the zeros and not by the row's own size, since the zeros
                // are what the record receives. No table column is used up.
                posicao += enchimento;
                enchimento = 0;
                continue;
            }
            const int codigo = l.formato[k - 1];
            // The "0" of sheet 29B takes one position before the first line, and no table column.
            if (ficha == u"29B" && l.ordem == 9)
                ++posicao;
            // Format 0 means that the row is not used for this value column: neither the position
            // nor the table column moves.
            if (codigo == 0)
                continue;
            confere(l);
            // Each row that gets here uses up one table column, even if its format reads nothing
            // from it, which keeps rows and columns in step.
            if (campo <= ult) {
                confereCampo(ficha, l, codigo, colunas[campo], tipos[campo], naColuna);
                ++tomados[campo];
                ultimaComCampo = l.ordem;
                // Sheet 19 writes its two yes/no answers as one digit.
                if (ficha == u"19" && codigo == 22 && campo == 5)
                    ++tomados[++campo];
            } else if (!Sem_Leitura.contains(codigo)) {
                // Past the last column, only a format that reads nothing is acceptable.
                falha(Falta::Leitura_Alem_Do_Ultimo, ficha, QStringLiteral("ordem %1, formato %2").arg(l.ordem).arg(codigo) + naColuna);
            }
            // A format that writes nothing still uses its table column but leaves the position
            // where it was.
            posicao += Sem_Escrita.contains(codigo) ? 0 : l.tamanho;
            campo = Proximo_Campo(ficha, campo);
            // On sheet 27 each value column writes its own rows and fills the other's with zeros.
            // For column 1, order 9 is written and order 10 becomes 14 zeros, up to 17 and 18; for
            // column 2, order 8 is written and order 9 becomes 5 zeros, up to 16 and 17.
            if (ficha == u"27" && k == 1 && l.ordem >= 9 && l.ordem <= 17 && l.ordem % 2 == 1)
                enchimento = 14;
            else if (ficha == u"27" && k == 2 && l.ordem >= 8 && l.ordem <= 16 && l.ordem % 2 == 0)
                enchimento = 5;
        }
        if (!iniciado) {
            falha(Falta::Faixa_Invalida, ficha, QStringLiteral("nenhuma linha na ordem %1 (Nu_Pri_Cpo_Layout)").arg(priLeiaute));
            return 0;
        }
        // Zeros still due after the last row are part of the record as well.
        posicao += enchimento;
        // The position is one past the last character, hence the - 1. If a walk on sheet 31 ends
        // at position 101, the record has 100 + 4 + 10 + 2 = 116 characters.
        const int tamanho = posicao - 1 + Numero_Do_Pai(ficha) + 10 + 2;
        if (tamanho != tamanhoRegistro)
            falha(Falta::Tamanho_Registro, ficha, QStringLiteral("%1 caracteres com o fim de linha, Nu_Tamanho_Registro %2").arg(tamanho).arg(tamanhoRegistro) + naColuna);
        // Each column from pri to ult must be taken exactly once. Those the walk jumps on purpose
        // are entered as 1 so that they pass.
        for (int c = pri; c <= ult; ++c) {
            const int vezes = Campo_Omitido(ficha, c) ? 1 : tomados.value(c);
            if (vezes != 1)
                falha(Falta::Campo_Sem_Leiaute, ficha, QStringLiteral("%1 tomada %2 vezes").arg(colunas[c]).arg(vezes) + naColuna);
        }
        return ultimaComCampo;
    }

    // The column a row takes must be the one it names, and take its format.
    void confereCampo(const QString &ficha, const Registro::Linha_Leiaute &l, int codigo, const QString &coluna,
                      const QString &tipo, const QString &naColuna)
    {
        using namespace Registro;
        // A numbered line must take the column of its item, and any other row the column its
        // description names. One row too many or too few therefore shows up on all the rows after
        // it.
        const QString nome = l.item > 0 ? QStringLiteral("Linha_%1").arg(l.item, 2, 10, QLatin1Char('0')) : l.descricao;
        if (nome.compare(coluna, Qt::CaseInsensitive) != 0)
            falha(Falta::Campo_Trocado, ficha, QStringLiteral("ordem %1 (%2) tomaria %3").arg(l.ordem).arg(nome, coluna));
        const int declarado = Tamanho_Declarado(tipo);
        const bool texto = declarado > 0 || tipo.startsWith(u"MEMO", Qt::CaseInsensitive);
        // Only TEXT with a length and MEMO count as text.
        if ((De_Valor.contains(codigo) && texto) || (De_Texto.contains(codigo) && !texto))
            falha(Falta::Formato_Do_Tipo, ficha, QStringLiteral("ordem %1: formato %2 em %3 %4").arg(l.ordem).arg(codigo).arg(coluna, tipo) + naColuna);
        // Format 3 is held to the declared length as well, although it is not a text format. MEMO
        // has no declared length, so nothing is too long for it.
        if ((De_Texto.contains(codigo) || codigo == 3) && declarado > 0 && l.tamanho > declarado)
            falha(Falta::Texto_Maior_Que_Campo, ficha, QStringLiteral("ordem %1: %2 caracteres para %3 %4").arg(l.ordem).arg(l.tamanho).arg(coluna, tipo));
    }

    static QString onde(int item, int k, const QString &formula)
    {
        return QStringLiteral("item %1, coluna %2: «%3»").arg(item).arg(k).arg(formula);
    }

    // The items a presentation of the sheet shows: the ones its formulas may name.
    static QSet<int> itensDaApresentacao(const QList<QSqlRecord> &linhas, int apresentacao)
    {
        QSet<int> itens;
        for (const QSqlRecord &l : linhas) {
            const int tipo = l.value(QStringLiteral("In_Tipo_Apresentacao")).toInt();
            if (tipo == 0 || tipo == apresentacao)
                itens.insert(l.value(QStringLiteral("Nu_item")).toInt());
        }
        // Item 0 marks rows without a number, which a formula cannot name.
        itens.remove(0);
        return itens;
    }

    // Totals are checked for each presentation, because a formula may only name items shown along
    // with it. Transports take their value from a source sheet's table, so one check for each line
    // is enough.
    void verificaFormulas(const QString &ficha, const QList<QSqlRecord> &linhas)
    {
        for (int apresentacao : {1, 2}) {
            const QSet<int> itens = itensDaApresentacao(linhas, apresentacao);
            for (const QSqlRecord &l : linhas) {
                const int tipo = l.value(QStringLiteral("In_Tipo_Apresentacao")).toInt();
                if (tipo != 0 && tipo != apresentacao)
                    continue;
                const int item = l.value(QStringLiteral("Nu_item")).toInt();
                for (int k = 1; k <= 3; ++k) {
                    const QString total = l.value(QStringLiteral("Ds_Total_Col%1").arg(k)).toString();
                    if (!total.isEmpty())
                        verificaTotal(ficha, item, k, total, itens);
                }
            }
        }
        for (const QSqlRecord &l : linhas) {
            const int item = l.value(QStringLiteral("Nu_item")).toInt();
            for (int k = 1; k <= 3; ++k) {
                const QString transporte = l.value(QStringLiteral("Ds_Transp_Col%1").arg(k)).toString();
                if (!transporte.isEmpty())
                    verificaTransporte(ficha, item, k, transporte);
            }
        }
    }

    void verificaTotal(const QString &ficha, int item, int k, const QString &formula, const QSet<int> &itens)
    {
        // A name starting with "#" calls a coded rule instead of giving arithmetic, so it only has
        // to be readable and to exist.
        if (formula.startsWith(u'#')) {
            QString fichaRegra;
            int itemRegra = -1;
            if (!Calculo_Generico::Le_Nome_Regra(formula, fichaRegra, itemRegra)
                || !Calculo_Generico::Existe_Regra_Total(fichaRegra, itemRegra))
                falha(Falta::Regra_Inexistente, ficha, onde(item, k, formula));
            return;
        }
        Leitura_Natural natural(formula);
        if (const auto motivo = natural.analisa()) {
            falha(Falta::Formula_Invalida, ficha, onde(item, k, formula) + QStringLiteral(": ") + *motivo);
            return;
        }
        // All the missing items are reported, not just the first. The comparison is then skipped,
        // because the formula is already known to be wrong.
        bool existem = true;
        for (int n : natural.itens) {
            if (!itens.contains(n)) {
                falha(Falta::Formula_Item_Inexistente, ficha, onde(item, k, formula) + QStringLiteral(": item %1").arg(n));
                existem = false;
            }
        }
        if (existem && !Lida_Como_Escrita(formula, natural))
            falha(Falta::Formula_Lida_Diferente, ficha, onde(item, k, formula));
    }

    void verificaTransporte(const QString &ficha, int item, int k, const QString &formula)
    {
        const QString aqui = onde(item, k, formula);
        if (formula.startsWith(u'#')) {
            QString fichaRegra;
            int itemRegra = -1;
            if (!Calculo_Generico::Le_Nome_Regra(formula, fichaRegra, itemRegra)
                || !Calculo_Generico::Existe_Regra_Transporte(fichaRegra, item))
                falha(Falta::Regra_Inexistente, ficha, aqui);
            return;
        }
        // "F" + sheet code in five characters + "I" + two digits + "C" + a digit.
        static const QRegularExpression forma(QStringLiteral("^F(.{5})I(\\d\\d)C([1-3])$"));
        // "F04   I07C1" reads as sheet 04, item 7, value column 1. The sheet code is padded with
        // blanks to five characters and trimmed here; five blanks leave it empty and count as an
        // invalid reference.
        const QRegularExpressionMatch m = forma.match(formula);
        const QString origem = m.hasMatch() ? m.captured(1).trimmed() : QString();
        if (origem.isEmpty()) {
            falha(Falta::Referencia_Invalida, ficha, aqui);
            return;
        }
        const int itemOrigem = m.captured(2).toInt();
        const int colunaOrigem = m.captured(3).toInt();
        const Config_Fichas::Forma_Periodo formaOrigem = Config_Fichas::Forma_Periodo_Ficha(origem);
        // The source must be in the dictionary and be a sheet of lines, as only those have
        // numbered items by period and column.
        if (!tabelaDaFicha.contains(origem) || formaOrigem.tipo.isEmpty()) {
            falha(Falta::Referencia_Inexistente, ficha, aqui + QStringLiteral(": a ficha %1 não é uma ficha de linhas").arg(origem));
            return;
        }
        const QString tabela = tabelaDaFicha.value(origem);
        const QStringList campos = Schema::colunas(db, tabela);
        // The columns before the first Linha_ are taken as the key. If there is no such column,
        // the whole table counts as key and the item is reported as missing further down.
        const qsizetype primeiroValor = std::distance(
            campos.begin(), std::find_if(campos.begin(), campos.end(), [](const QString &c) { return c.startsWith(u"Linha_"); }));
        const QStringList chave = campos.mid(0, primeiroValor);
        const bool porDeclaracao = chave.contains(QStringLiteral("In_Declaracao"), Qt::CaseInsensitive);
        // A sequence, a ten-day period or an In_Periodo in the key allows several rows for the
        // same declaration, period and column, and the reference has no way to say which one it
        // means.
        const bool outraChave = std::any_of(chave.begin(), chave.end(), [](const QString &c) {
            return c.startsWith(u"In_Seq_", Qt::CaseInsensitive) || c.compare(u"In_Periodo", Qt::CaseInsensitive) == 0
                || c.compare(u"In_Decendio", Qt::CaseInsensitive) == 0;
        });
        if (!porDeclaracao || outraChave) {
            falha(Falta::Referencia_Sem_Chave, ficha, aqui + QStringLiteral(": as linhas de %1 (%2) não se distinguem por declaração, período e coluna")
                                                           .arg(origem, tabela));
            return;
        }
        const QString campo = QStringLiteral("Linha_%1").arg(itemOrigem, 2, 10, QLatin1Char('0'));
        // Column 3 of a sheet with 2 values per period does not exist, even though the pattern
        // accepts it.
        if (!campos.contains(campo, Qt::CaseInsensitive) || colunaOrigem > formaOrigem.valores) {
            falha(Falta::Referencia_Inexistente, ficha, aqui + QStringLiteral(": %1 da coluna %2 da ficha %3").arg(campo).arg(colunaOrigem).arg(origem));
            return;
        }
        const auto linhasOrigem = linhasDaFicha.constFind(origem);
        // Not found means that the source has no lines in the dictionary, which is a fault only if
        // the options do not accept such sheets. Otherwise the item has to appear in at least one
        // of the two presentations.
        if (linhasOrigem == linhasDaFicha.cend()) {
            if (!opcoes.aceitaFichasSemLinhas)
                falha(Falta::Referencia_Inexistente, ficha, aqui + QStringLiteral(": a ficha %1 não tem linhas").arg(origem));
        } else if (!itensDaApresentacao(*linhasOrigem, 1).contains(itemOrigem)
                   && !itensDaApresentacao(*linhasOrigem, 2).contains(itemOrigem)) {
            falha(Falta::Referencia_Inexistente, ficha, aqui + QStringLiteral(": a ficha %1 não tem o item %2").arg(origem).arg(itemOrigem));
        }
        // A period number is read as a month by a monthly table and as a
        // quarter by the others.
        const Config_Fichas::Forma_Periodo formaDestino = Config_Fichas::Forma_Periodo_Ficha(ficha);
        // True when exactly one side is monthly. Quarterly and annual sheets may draw on each
        // other.
        if ((formaDestino.tipo == u"M") != (formaOrigem.tipo == u"M"))
            falha(Falta::Referencia_Outro_Periodo, ficha, aqui);
    }

    // A handle on the caller's connection, not a second one: copying a QSqlDatabase shares the
    // connection.
    QSqlDatabase db;
    Opcoes opcoes;
    QSet<int> pastas, mascaras, simbolos;
    QList<Falha> falhas;
    // Keys of the faults already in the list, kept only to avoid repeats.
    QSet<QString> relatadas;
    QMap<QString, QString> tabelaDaFicha;
    // Sorted by sheet code, which makes the order of the formula faults the same on each run.
    QMap<QString, QList<QSqlRecord>> linhasDaFicha;
};

}

QList<Falha> Verifica(const QSqlDatabase &db, const Opcoes &opcoes)
{
    return Verificacao(db, opcoes).executa();
}

// Codes are compared whole, so asking for "61" does not bring the faults of "61A". The order of
// the list is kept.
QList<Falha> Das_Fichas(const QList<Falha> &falhas, const QStringList &fichas)
{
    QList<Falha> escolhidas;
    for (const Falha &f : falhas)
        if (fichas.contains(f.ficha))
            escolhidas << f;
    return escolhidas;
}

QString Descreve(const QList<Falha> &falhas)
{
    // Indexed by the numeric value of Falta, so the texts must follow the order of its
    // enumerators, one for each. A value added there without a text here would shift the names or
    // read past the end.
    static const char *const nomes[] = {
        "tabela inexistente", "pasta inexistente", "campo vazio", "colunas inválidas", "periodicidade inválida",
        "ficha sem linhas", "item sem campo na tabela", "itens fora de ordem", "item no marcador", "linhas demais",
        "máscara inexistente", "símbolo inexistente", "linhas editáveis demais", "linha editável na coluna 3",
        "fórmula inválida", "fórmula cita item inexistente", "fórmula lida de outro modo", "regra codificada inexistente",
        "transporte inválido", "transporte de origem inexistente", "transporte de ficha sem chave de declaração",
        "transporte entre períodos diferentes", "registro sem leiaute", "faixa de campos inválida", "lacuna no registro",
        "sobreposição no registro", "posições e tamanho discordam", "tamanho do registro errado", "formato inexistente",
        "formato impróprio ao tipo do campo", "texto maior que o campo", "campo sem linha de leiaute ou repetido",
        "linha de leiaute toma outro campo", "leitura além do último campo", "ordem fora do item",
    };
    QStringList linhas;
    // One line for each fault, and an empty text when there are none. The names are decoded as
    // UTF-8 because they carry accents.
    for (const Falha &f : falhas)
        linhas << QStringLiteral("ficha %1: %2 (%3)").arg(f.ficha, QString::fromUtf8(nomes[static_cast<int>(f.falta)]), f.texto);
    return linhas.join(u'\n');
}

}
