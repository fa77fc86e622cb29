/*
 * Works out sheet lines that are carried over from values stored for other sheets. A table pairs a
 * sheet name and an item test with an evaluator; the entry point reads the sheet from the
 * formula's name, finds the matching row and runs its evaluator inside a Gravados scope.
 * Evaluators read their sources through a small context holding item, period and value column, and
 * pick the source sheet from the current declaration. Those of sheets 10 and 12A also set the
 * shared Base_Adicional, and sheet 10 Valor_Adicional, so evaluating a line can change state.
 */
#include "Calculo_Generico.h"
#include "Calculo_Generico_Gravados.h"

#include "foundation/User_Types_Public.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Calculo_Generico {

namespace {

const tpDeclaracao &declaracao()
{
    return User_Types_Public::Declaracao_Corrente;
}

constexpr Valor Zero;

Valor pos(Valor v)
{
    return v > Zero ? v : Zero;
}

Valor duplo(double d)
{
    // Dividing a double by zero gives infinity or NaN instead of stopping, so the failure is
    // raised here, before the conversion to Valor. A result too large for a double ends in the
    // same failure.
    if (!std::isfinite(d))
        throw FalhaCalculo::divisaoPorZero();
    return Valor::deDouble(d);
}

// Rural activity as the sources of the transports see it: any answer but "0".
bool rural()
{
    // An empty field counts as rural here, while sheet 38 asks for exactly "1", so the two tests
    // are not interchangeable.
    return declaracao().In_AtivRural.trimmed() != u"0";
}

QString qualificacao()
{
    return declaracao().In_Qualificacao_PJ.trimmed();
}

struct Contexto
{
    int item;
    int periodo;
    int colunaValor;

    // The stored value of an item of a sheet in a value column, for the period.
    Valor G(const char16_t *ficha, int n, int coluna = 1) const
    {
        return Gravados::Valor_Referencia(QString::fromUtf16(ficha), n, coluna, periodo);
    }
    // Value columns 1 and 2 of a two-column sheet.
    Valor G12(const char16_t *ficha, int n) const { return G(ficha, n, 1) + G(ficha, n, 2); }
};

using Avaliacao = Valor (*)(const Contexto &);

struct Regra
{
    const char16_t *ficha;
    // Guards the evaluator: several of them index arrays or use a lookup's result unchecked,
    // relying on this test having accepted the item.
    bool (*temItem)(int item);
    Avaliacao avalia;
};

// The lines of sheet 08 that sum items of sheet 07 (both value columns of 07AR
// for rural activity, or its value column 1 only), never below 0.
struct Soma07
{
    int item;
    std::initializer_list<int> itens;
    bool ruralAmbasColunas;
};
const Soma07 Somas_08[] = {
    {15, {61, 62, 63}, false}, {17, {47}, true},         {18, {48, 49, 50, 51}, true},
    {21, {52}, true},          {27, {58, 59, 60}, false}, {28, {24}, true},
    {29, {25, 26, 27, 28}, true}, {30, {29}, true},       {33, {31}, true},
    {34, {32}, true},          {35, {37}, true},          {36, {38}, true},
};

const Soma07 *soma07(int item)
{
    for (const Soma07 &s : Somas_08)
        if (s.item == item)
            return &s;
    return nullptr;
}

Valor ficha08(const Contexto &x)
{
    const bool r = rural();
    switch (x.item) {
    case 12: return r ? x.G12(u"06AR", 71) : x.G(u"06A", 71);
    case 13: return r ? x.G12(u"07AR", 71) - x.G12(u"06AR", 71) : x.G(u"07A", 71) - x.G(u"06A", 71);
    // For rural activity each column is floored before adding: -30 and 50 give 50, not 20.
    case 16: return pos(r ? pos(x.G(u"07AR", 70, 1)) + pos(x.G(u"07AR", 70, 2)) : x.G(u"07A", 70));
    default: break;
    }
    // Not null here, since the rule's item test accepted the item through this same lookup.
    const Soma07 *s = soma07(x.item);
    Valor soma;
    for (int n : s->itens)
        soma += !r ? x.G(u"07A", n) : s->ruralAmbasColunas ? x.G12(u"07AR", n) : x.G(u"07AR", n);
    // The floor applies to the sum, so a negative item still offsets the others: 100 and -30 give
    // 70.
    return pos(soma);
}

// Sheets 09A, 09AR, 09B and 09C take sheet 07 (and 06) of their own variant.
Valor ficha09(const Contexto &x, const char16_t *f07, const char16_t *f06, int k, std::initializer_list<int> itens)
{
    const int *n = itens.begin();      // items of 07/06 for lines 2, 5 or 6, 13 or 14
    switch (x.item) {
    case 2: return x.G(f07, n[0], k) - x.G(f06, n[0], k);
    case 5: case 6: return pos(x.G(f07, n[1], k));
    default: {
        Valor v = x.G(f07, n[2], k);
        if (itens.size() > 3)
            v += x.G(f07, n[3], k);
        return pos(v);
    }
    }
}

// Sheet 10: the exploration profit's share of the surcharge.
Valor ficha10(const Contexto &x)
{
    // Lines run in groups of five, of which the first and third have a rule: items 1 and 3 give j
    // = 1, items 36 and 38 give j = 8.
    const int j = (x.item - 1) / 5 + 1;         // 1..8
    if ((x.item - 1) % 5 == 0)
        return pos(x.G(u"08", 39 + j));
    // Set before Calcula_Adicional is called, as sheet 12A does too; keep that order unless that
    // function is known not to read it. Both shared values stay set even when the line comes out
    // 0.
    Base_Adicional = Obtem_Base_Lucro_Real(x.periodo);
    const Valor adicional = Calcula_Adicional(x.periodo);
    Valor_Adicional = adicional;
    const Valor lucro = rural() ? x.G12(u"09AR", 88) : x.G(u"09A", 88);
    const Valor exploracao = x.G(u"08", 39);
    if (lucro < exploracao) {
        const Valor d = x.G(u"08", 11);
        return d == Zero ? Zero : duplo(x.G(u"08", j).paraDouble() * adicional.paraDouble() / d.paraDouble());
    }
    return lucro == Zero ? Zero : duplo(x.G(u"08", 39 + j).paraDouble() * adicional.paraDouble() / lucro.paraDouble());
}

Valor ficha12B(const Contexto &x)
{
    const QString q = qualificacao();
    Valor base;
    if (q == u"2")
        base = x.G(u"09B", 68);
    else if (q == u"3")
        base = x.G(u"09C", 66);
    else
        return Zero;
    if (x.item == 1)
        return base <= Zero ? Zero : base * Valor::deBruto(1500);
    const int meses = Conta_Meses_Periodo(x.periodo);
    // A month count that does not fit 0 to 255 is raised as an overflow rather than used in the
    // limit.
    if (meses < 0 || meses > 255)
        throw FalhaCalculo::estouro();
    const Valor limite = Valor::deInteiro(20'000) * Valor::deInteiro(meses);
    // Three months give a limit of 60,000, so a base of 100,000 yields 4,000. A negative base
    // falls under the limit and gives 0.
    return limite >= base ? Zero : duplo((base - limite).paraDouble() * 0.1);
}

// Sheet 14B: the incentivised revenues of sheet 13's table for the quarter.
Valor ficha14B(const Contexto &x)
{
    static constexpr double fatores[7] = {1, 0.75, 0.7, 0.5, 0.3333, 0.25, 0.125};
    static const QList<int> itens = [] {
        QList<int> n;
        for (int i = 1; i <= 72; ++i)
            n << i;
        return n;
    }();
    const Gravados::Tabela &t = Gravados::Le_Tabela(QStringLiteral("PJ_RECEITAS_INCENTIVADAS"), itens);
    const auto linhas = t.linhasDoPeriodo(x.periodo);
    // A period without a row is a failure, unlike an empty field inside a row, which counts as 0.
    if (linhas.empty())
        throw FalhaCalculo(QStringLiteral("Nenhum registro atual: a ficha 13 não tem os valores do período."));
    const QList<QVariant> &linha = *linhas.front();
    // An empty field is a revenue not informed: 0.
    auto campo = [&](int n) { return Gravados::Valor_Campo(t, linha, t.campo(n), false); };
    if (x.item <= 13) {
        // First field to sum for each accepted item; the zeros belong to items the rule's test
        // refuses. Fields repeat in blocks of eight, so item 3 sums the nine fields 2, 10, ... 66.
        static constexpr int primeiro[14] = {0, 1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0, 0, 7};
        Valor soma;
        for (int n = primeiro[x.item]; n <= primeiro[x.item] + 64; n += 8)
            soma += campo(n);
        return soma;
    }
    // Items come in groups of five, each group reading the eighth field of its block. Item 31
    // gives field 16 as it is, and item 32 the same field times 0.75, so 1000 becomes 750.
    const int k = (x.item - 26) / 5;           // 0..6
    const Valor v = campo(8 * (k + 1));
    if ((x.item - 26) % 5 == 0)
        return pos(v);
    return pos(duplo(v.paraDouble() * fatores[k]));
}

// Sheet 17: the social contribution's base, from the sheets of the qualification.
Valor ficha17(const Contexto &x)
{
    const QString q = qualificacao();
    const int i = x.item;
    const int qi = q == u"1" ? 1 : q == u"2" ? 2 : q == u"3" ? 3 : 0;
    if (qi == 0)
        return Zero;
    auto de09 = [&](int n) { return x.G(qi == 1 ? u"09A" : qi == 2 ? u"09B" : u"09C", n); };
    if (i == 1)
        return qi == 1 ? x.G(u"06A", 69) : qi == 2 ? x.G(u"06B", 78) : x.G(u"06C", 50);
    if (i == 2)
        return de09(2);
    if (i >= 7 && i <= 30)
        return de09(qi == 1 ? i : i - 1);
    if (i >= 31 && i <= 33)
        return qi == 1 ? de09(i) : qi == 2 && i == 31 ? de09(30) : Zero;
    if (i == 34)
        return qi == 1 ? Zero : de09(qi == 2 ? 31 : 30);
    if (i >= 38 && i <= 52)
        return de09(qi == 1 ? i + 8 : i + 1);
    if (i == 53)
        return qi == 1 ? de09(61) : qi == 2 ? de09(54) : Zero;
    if (i == 54 || i == 55)
        return qi == 1 ? de09(i + 8) : Zero;
    if (i == 56)
        return qi == 1 ? Zero : de09(qi == 2 ? 55 : 54);
    // Reached by items 3 to 6 and 35 to 37, which the rule accepts but which have no source line.
    return Zero;
}

// Sheet 18A: the lines of sheet 14A or 15 by the profit the quarter is taxed on.
Valor ficha18A(const Contexto &x)
{
    const tpDeclaracao &d = declaracao();
    const QString t = d.In_Forma_Tributacao.trimmed();
    // The mask holds one character per period: period 2 looks at the second. A mask too short for
    // the period counts as not marked.
    const auto marcado = [&](const QString &mascara) { return mascara.mid(x.periodo - 1, 1) == u"1"; };
    struct Par { int item, origem; };
    auto procura = [&](std::initializer_list<Par> pares) {
        for (const Par &p : pares)
            if (p.item == x.item)
                return p.origem;
        return 0;
    };
    // Tested before the other mask, so for forms 5 and 9 a quarter marked in both takes sheet 14A.
    if (t == u"2" || ((t == u"5" || t == u"8" || t == u"9") && marcado(d.In_Trimestres_Presumido))) {
        const int n = procura({{6, 10}, {7, 11}, {9, 13}, {11, 15}, {12, 16}, {13, 17}, {14, 18}, {15, 19},
                               {16, 20}, {17, 21}, {18, 22}});
        return n ? x.G(u"14A", n) : Zero;
    }
    if (t == u"3" || ((t == u"4" || t == u"5" || t == u"9") && marcado(d.In_Trimestres_Arbitramento))) {
        const int n = procura({{6, 12}, {7, 13}, {9, 15}, {11, 17}, {12, 18}, {13, 19}, {14, 20}, {15, 21},
                               {16, 22}, {17, 23}, {18, 24}, {21, 26}, {22, 27}});
        return n ? x.G(u"15", n) : Zero;
    }
    return Zero;
}

// Sheet 38: the net profit or loss of the year, on annual real profit only.
Valor ficha38(const Contexto &x)
{
    const tpDeclaracao &d = declaracao();
    if (d.In_Forma_Tributacao.trimmed() != u"1" || d.In_Forma_Apuracao.trimmed() != u"1")
        return Zero;
    const QString q = qualificacao();
    Valor lucro;
    if (q == u"1")
        lucro = d.In_AtivRural.trimmed() == u"1" ? x.G(u"06AR", 73) : x.G(u"06A", 73);
    else if (q == u"2")
        lucro = x.G(u"06B", 82);
    else if (q == u"3")
        lucro = x.G(u"06C", 54);
    if (x.item == 5)
        return lucro > Zero ? lucro : Zero;
    return lucro <= Zero ? -lucro : Zero;
}

bool um(int item, std::initializer_list<int> itens)
{
    return std::find(itens.begin(), itens.end(), item) != itens.end();
}

// The first row matching both sheet and item wins. A new row needs an item test no wider than what
// its evaluator can handle. Of the sheet 09 variants, 09AR passes on the caller's value column
// while the others read column 1.
const Regra Regras[] = {
    {u"08", [](int i) { return i == 12 || i == 13 || i == 16 || soma07(i) != nullptr; }, ficha08},
    {u"09A", [](int i) { return um(i, {2, 6, 14}); },
     [](const Contexto &x) { return ficha09(x, u"07A", u"06A", 1, {71, 70, 48, 51}); }},
    {u"09AR", [](int i) { return um(i, {2, 6, 14}); },
     [](const Contexto &x) { return ficha09(x, u"07AR", u"06AR", x.colunaValor, {71, 70, 48, 51}); }},
    {u"09B", [](int i) { return um(i, {2, 5, 13}); },
     [](const Contexto &x) { return ficha09(x, u"07B", u"06B", 1, {80, 79, 58}); }},
    {u"09C", [](int i) { return um(i, {2, 5, 13}); },
     [](const Contexto &x) { return ficha09(x, u"07C", u"06C", 1, {52, 51, 30}); }},
    {u"10", [](int i) { return i >= 1 && i <= 38 && ((i - 1) % 5 == 0 || (i - 3) % 5 == 0); }, ficha10},
    {u"12A", [](int i) { return i == 1 || i == 2; },
     [](const Contexto &x) {
         const Valor base = Obtem_Base_Lucro_Real(x.periodo);
         Base_Adicional = base;
         return x.item == 1 ? duplo(base.paraDouble() * 0.15) : Calcula_Adicional(x.periodo);
     }},
    {u"12B", [](int i) { return i == 1 || i == 2; }, ficha12B},
    {u"14B", [](int i) { return um(i, {1, 3, 5, 7, 13}) || (i >= 26 && i <= 57 && (i - 26) % 5 <= 1); },
     ficha14B},
    {u"17", [](int i) { return i >= 1 && i <= 56; }, ficha17},
    {u"18A", [](int i) { return um(i, {6, 7, 9, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22}); }, ficha18A},
    {u"38", [](int i) { return i == 5 || i == 8; }, ficha38},
};

const Regra *regraTransporte(QStringView ficha, int item)
{
    for (const Regra &regra : Regras)
        if (ficha == QStringView(regra.ficha) && regra.temItem(item))
            return &regra;
    return nullptr;
}

}

bool Existe_Regra_Transporte(QStringView ficha, int item)
{
    return regraTransporte(ficha, item) != nullptr;
}

Valor Avalia_Regra_Transporte(QStringView formula, int item, int periodo, int colunaValor)
{
    QString ficha;
    int itemNome = -1;
    // An unreadable name or an item without a rule gives 0, which looks like a computed 0;
    // Existe_Regra_Transporte tells them apart. The sheet comes from the formula, the item from
    // the caller.
    if (!Le_Nome_Regra(formula, ficha, itemNome))
        return Zero;
    const Regra *regra = regraTransporte(ficha, item);
    if (!regra)
        return Zero;
    // Must be declared before the evaluation and live until it returns, so that the evaluator's
    // stored reads all fall within one scope.
    Gravados::Escopo escopo;
    return regra->avalia(Contexto{item, periodo, colunaValor});
}

}
