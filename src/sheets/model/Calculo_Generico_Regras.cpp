/*
 * Computes the "#" total formulas of the line sheets from a table of small functions, and holds
 * the month counts and the surcharge that those functions share. A formula reaches
 * Avalia_Regra_Total through the sheet's Fonte_Ficha; its name is split into sheet and item, the
 * pair is looked up in Regras, and the function found reads neighbouring cells through a Contexto
 * and changes the result in place. Some rules also read saved rows of sheets 07 and 13, within the
 * scope opened for the call. State passes through globals: a rule sets Base_Adicional before
 * calling Calcula_Adicional, and both month counts first refresh the declaration's first and last
 * month.
 */
#include "Calculo_Generico.h"
#include "Calculo_Generico_Gravados.h"

#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Config_Fichas.h"

#include <algorithm>
#include <cmath>

namespace Calculo_Generico {

namespace {

const tpDeclaracao &declaracao()
{
    return User_Types_Public::Declaracao_Corrente;
}

// Takes ten-thousandths, the unit of an amount's raw value: fator(1500) is the rate 0,15 and
// fator(200'000'000) is 20.000.
constexpr Valor fator(qint64 dezMilesimos)
{
    return Valor::deBruto(dezMilesimos);
}

constexpr Valor Vinte_Mil = fator(200'000'000);
constexpr Valor Zero;

Valor pos(Valor v)
{
    return v > Zero ? v : Zero;
}

// A product or quotient computed in double precision, back to four decimals.
Valor duplo(double d)
{
    // An infinite or undefined result is reported as a quotient by zero, so it never reaches the
    // conversion to an amount.
    if (!std::isfinite(d))
        throw FalhaCalculo::divisaoPorZero();
    return Valor::deDouble(d);
}

// Positions count from 1, as months and quarters do. A position outside the text reads as '0', so
// a short or empty mask counts as unmarked.
QChar marca(const QString &mascara, int posicao)
{
    return posicao >= 1 && posicao <= mascara.size() ? mascara[posicao - 1] : QChar(u'0');
}

// The month of a ddmm text.
int mesDe(const QString &ddmm)
{
    // "0104" gives 4; a text too short to hold a month gives 0.
    return ddmm.mid(2, 2).trimmed().toInt();
}

// The two globals are derived again from the open declaration on each call, so the month counts do
// not depend on what an earlier declaration or sheet left there.
void defineMesesPeriodo()
{
    VarPublica::Mes_Inicial_Periodo = short(mesDe(declaracao().Da_Periodo_Inicial));
    VarPublica::Mes_Final_Periodo = short(mesDe(declaracao().Da_Periodo_Final));
}

bool tributacaoMista()
{
    const QString t = declaracao().In_Forma_Tributacao.trimmed();
    return t == u"8" || t == u"9";
}

// The social contribution's rate by the declaration's answer.
Valor aliquota(Valor base)
{
    // Answer 1 gives 15 % and answer 2 gives 9 %; with any other answer, blank included, the
    // contribution is 0.
    const QString resposta = declaracao().In_PJ_Sujeita_Aliquota_CSLL_15.trimmed();
    if (resposta == u"1")
        return base * fator(1500);
    if (resposta == u"2")
        return base * fator(900);
    return Zero;
}

// What a rule sees of the sheet: the cells of the grid column being
// evaluated (and its neighbours), its value column and its period.
struct Contexto
{
    const Fonte &fonte;
    int coluna;
    QString ficha;
    // The item in the rule's name. Functions that serve several items derive their source lines
    // from it.
    int item;

    QStringView texto(int n, int c) const
    {
        // An item the sheet's index lacks is a failure even for the lenient readers: leniency
        // covers what a cell holds, not whether its line exists.
        const int linha = fonte.linhaDoItem(n);
        if (linha < 0)
            throw FalhaCalculo(QStringLiteral("A regra de cálculo da ficha %1 cita o item %2, que não existe na ficha.")
                                   .arg(ficha)
                                   .arg(n, 2, 10, QLatin1Char('0')));
        return fonte.celula(linha, c);
    }
    // Strict: an empty cell or one that is not a number is a failure.
    Valor S(int n, int desloca = 0) const { return Valor::leRegional(texto(n, coluna + desloca)); }
    // Lenient: such a cell counts 0.
    Valor L(int n, int desloca = 0) const { return Converte_Texto_Valor(texto(n, coluna + desloca)); }
    // Takes an absolute grid column, where S and L take a shift from the column being evaluated.
    Valor L_em(int n, int c) const { return Converte_Texto_Valor(texto(n, c)); }

    // Grid columns with values start at 2. With two values per period, columns 2, 3, 4, 5 give 1,
    // 2, 1, 2; with three, columns 2 to 5 give 1, 2, 3, 1. Any other layout gives 0, which matches
    // no rule that tests for a value column.
    int colunaValor() const
    {
        switch (fonte.valoresPorPeriodo()) {
        case 1: return 1;
        case 2: return coluna % 2 == 0 ? 1 : 2;
        case 3: return coluna % 3 == 2 ? 1 : coluna % 3 == 0 ? 2 : 3;
        default: return 0;
        }
    }
    int trimestre() const { return Config_Fichas::Obtem_Trimestre_Coluna(coluna); }
    int periodo() const
    {
        // Under the types "M" and "D" the period is a month; under the others it is a quarter.
        // Rules that need the quarter whatever the type call trimestre() instead.
        const QString &tipo = VarPublica::Tipo_Periodo;
        return tipo == u"M" || tipo == u"D" ? Config_Fichas::Obtem_Mes_Coluna(coluna, ficha) : trimestre();
    }
};

using Avaliacao = void (*)(const Contexto &, Valor &);

// One table entry: up to two sheet codes (the second is null when there is one), a test for the
// items served, and the function. The functions are plain pointers, so whatever a rule needs must
// come through Contexto or the globals.
struct Regra
{
    const char16_t *fichas[2];
    bool (*temItem)(int item);
    Avaliacao avalia;
};

// The smaller part of a positive value that the other column's negative one
// offsets (the compensation between the general and the rural activity).
Valor compensacao(const Contexto &x, int item, int desloca)
{
    // With 100 here and -30 in the other column the result is 30; with 20 here and -30 there it is
    // 20, so the offset never exceeds either side. Both cells are read strictly, so a blank one is
    // a failure.
    const Valor a = x.S(item);
    const Valor b = x.S(item, desloca);
    return a > Zero && b < Zero ? std::min(a, -b) : Zero;
}

// The rows of sheet 07 (both value columns for rural activity) give the
// exploration profit's base.
void regra08_37(const Contexto &x, Valor &r)
{
    const QString tabela = VarPublica::Tabela_Ficha[7].trimmed();
    if (tabela.isEmpty())
        throw FalhaCalculo(QStringLiteral("A ficha 07 não tem tabela de dados."));
    // Only these value fields are requested from the table, so an item added to a sum below must
    // be added here too.
    static const QList<int> itens = {19, 20, 21, 22, 23, 41, 42, 43, 44, 45, 46};
    const Gravados::Tabela &t = Gravados::Le_Tabela(tabela, itens);
    const auto linhas = t.linhasDoPeriodo(x.trimestre());
    const bool rural = declaracao().In_AtivRural.trimmed() == u"1";
    // The rows come in value column order, and soma indexes the first two for rural activity, so
    // their number is checked before any is read.
    if (linhas.empty() || (rural && linhas.size() < 2))
        throw FalhaCalculo(QStringLiteral("Nenhum registro atual: a ficha 07 não tem os valores do período."));
    auto soma = [&](int de, int ate) {
        Valor s;
        for (std::size_t i = 0; i < (rural ? 2u : 1u); ++i)
            for (int n = de; n <= ate; ++n)
                s += Gravados::Valor_Campo(t, *linhas[i], t.campo(n), true);
        return s;
    };
    // Items 19, 20, 31 and 32 of this sheet decide the source. All zero: the stored items 19 to 23
    // less 41 to 46. Otherwise item 20 here takes the place of stored item 19, and item 32 here
    // that of stored item 41. Items 19 and 31 only influence the choice.
    const Valor v19 = x.S(19), v20 = x.S(20), v31 = x.S(31), v32 = x.S(32);
    Valor a, b;
    if (v19 == Zero && v20 == Zero && v31 == Zero && v32 == Zero) {
        a = soma(19, 23);
        b = soma(41, 46);
    } else {
        a = soma(20, 23) + v20;
        b = soma(42, 46) + v32;
    }
    // A negative difference gives 0.
    r = a < b ? Zero : a - b;
}

void regra11_03(const Contexto &x, Valor &r)
{
    const Valor base = x.L(1);
    if (base <= Zero)
        return;
    // The allowance is 20.000 for a single month, or 20.000 for each month counted when
    // Base_Calculo_Mes gives 1. With three months counted and a base of 75.000, the limit is
    // 60.000 and the result 1.500.
    const int mes = x.periodo();
    const bool balanco = Config_Fichas::Base_Calculo_Mes(mes) == 1;
    Valor limite = Vinte_Mil;
    if (balanco)
        limite = Vinte_Mil * Valor::deInteiro(Conta_Meses_Estimativa(mes));
    if (limite < base)
        r = duplo((base - limite).paraDouble() * 0.1);
}

// The sum, over the earlier months of the sheet, of what each month left due.
template<typename Parcela>
void somaMesesAnteriores(const Contexto &x, Valor &r, Parcela parcela)
{
    // Columns run from 2 up to the one before the current, one per month, so the first month adds
    // nothing. Each month is floored at 0 on its own: 100 and -40 add 100, not 60. The callers'
    // terms include the very item being computed, so the earlier columns must already hold their
    // totals.
    for (int c = 2; c < x.coluna; ++c)
        r += pos(parcela(c));
}

void regra14B_incentivos(const Contexto &x, Valor &r)
{
    static constexpr double fatores[7] = {1, 0.75, 0.7, 0.5, 0.3333, 0.25, 0.125};
    // Lines come in groups of five from item 28, and k selects both the factor and the line of
    // sheet 13. Item 38 gives k = 2: factor 0.7 and stored item 24. Item 39 shares them, but for
    // the surcharge.
    const int k = (x.item - 28) / 5;                // 0..6
    const bool imposto = (x.item - 28) % 5 == 0;   // 28, 33, ...; else 29, 34, ... the surcharge
    const QString tabela = VarPublica::Tabela_Ficha[13].trimmed();
    if (tabela.isEmpty())
        throw FalhaCalculo(QStringLiteral("A ficha 13 não tem tabela de dados."));
    // The items 8 * (k + 1) for k from 0 to 6; the field read below must be among them.
    static const QList<int> itens = {8, 16, 24, 32, 40, 48, 56};
    const Gravados::Tabela &t = Gravados::Le_Tabela(tabela, itens);
    const auto linhas = t.linhasDoPeriodo(x.trimestre());
    if (linhas.empty())
        throw FalhaCalculo(QStringLiteral("Nenhum registro atual: a ficha 13 não tem os valores do período."));

    const Valor v21 = x.S(21);
    const Valor v25 = x.S(25);
    const double total = v21.paraDouble() + v25.paraDouble();
    double razao = 0;
    // With item 25 at zero or below the ratio stays 0 and nothing is divided. Item 21 can cancel a
    // positive item 25, which is why the total is still tested.
    if (v25 > Zero) {
        if (total == 0)
            throw FalhaCalculo::divisaoPorZero();
        razao = Gravados::Valor_Campo(t, *linhas.front(), t.campo(8 * (k + 1)), false).paraDouble() / total;
    }
    // Must come before Calcula_Adicional, which takes its base from this global and not from an
    // argument.
    Base_Adicional = v25;
    const Valor adicional = Calcula_Adicional(x.trimestre(), true);
    const int meses = Conta_Meses_Periodo(x.periodo(), true);
    // With 40.000 stored in sheet 13, item 21 at 0 and item 25 at 100.000, the ratio is 0,4; item
    // 38 then gives 0,4 x (0,15 x 100.000 x 0,7) = 4.200.
    if (imposto) {
        r = duplo(razao * (0.15 * v25.paraDouble() * fatores[k]));
        return;
    }
    // Without a surcharge the result is left as it came.
    if (Vinte_Mil * Valor::deInteiro(meses) >= v25 || adicional == Zero)
        return;
    r = duplo(razao * adicional.paraDouble() * fatores[k]);
}

bool um(int item, std::initializer_list<int> itens)
{
    return std::find(itens.begin(), itens.end(), item) != itens.end();
}

// Each function receives the result as the caller holds it. Those that add term by term leave the
// partial sum there if a later strict read fails; those that assign leave it unchanged until their
// value is complete. Rules may cite items above 99, which the two-digit items of an ordinary
// expression cannot name.
const Regra Regras[] = {
    {{u"06AR", u"07AR"}, [](int i) { return i == 73; },
     [](const Contexto &x, Valor &r) {
         // Item 71 of both value columns is gathered in the first; in the second the rule adds
         // nothing.
         if (x.colunaValor() != 1)
             return;
         r += x.S(71);
         r += x.S(71, 1);
         r -= x.S(72);
     }},
    {{u"08"}, [](int i) { return i == 37; }, regra08_37},
    {{u"08"}, [](int i) { return i >= 40 && i <= 49; },
     [](const Contexto &x, Valor &r) {
         // Shares item 39 out in proportion to items 1 to 10 over item 11: item 40 uses item 1,
         // item 49 uses item 10. With item 39 at 1.000, item 2 at 300 and item 11 at 1.200, item
         // 41 gets 250. A zero item 11 leaves before the division.
         const Valor v39 = x.S(39);
         const Valor v11 = x.S(11);
         if (v39 < Zero || v11 == Zero)
             return;
         r = duplo(v39.paraDouble() * x.S(x.item - 39).paraDouble() / v11.paraDouble());
     }},
    {{u"09AR"}, [](int i) { return i == 81; },
     [](const Contexto &x, Valor &r) {
         if (x.colunaValor() == 2)
             r = compensacao(x, 80, -1);
     }},
    {{u"09AR"}, [](int i) { return i == 82; },
     [](const Contexto &x, Valor &r) {
         if (x.colunaValor() == 1)
             r = compensacao(x, 80, 1);
     }},
    {{u"09AR"}, [](int i) { return i == 83; },
     [](const Contexto &x, Valor &r) {
         // What one column gives up the other receives, so the two together keep their sum. With
         // item 80 at 100 and -30, item 82 is 30 in the first column, and this item becomes 70 and
         // 0. Items 81 and 82 must be filled in both columns before this one is read.
         if (x.colunaValor() == 1) {
             r += x.S(80);
             r -= x.S(82);
             r += x.S(81, 1);
         } else if (x.colunaValor() == 2) {
             r += x.S(80);
             r -= x.S(81);
             r += x.S(82, -1);
         }
     }},
    {{u"11"}, [](int i) { return i == 2; },
     [](const Contexto &x, Valor &r) {
         const Valor base = x.L(1);
         if (base > Zero)
             r = base * fator(1500);
     }},
    {{u"11"}, [](int i) { return i == 3; }, regra11_03},
    {{u"11"}, [](int i) { return i == 7; },
     [](const Contexto &x, Valor &r) {
         somaMesesAnteriores(x, r, [&x](int c) {
             return x.L_em(2, c) + x.L_em(3, c) + x.L_em(4, c) - x.L_em(5, c) - x.L_em(6, c) - x.L_em(7, c);
         });
     }},
    {{u"13"}, [](int i) { return i >= 5 && i <= 69 && (i - 5) % 8 == 0; },
     [](const Contexto &x, Valor &r) {
         // Blocks of eight lines: the total at item 13 weighs items 9 to 12 at 1,6 %, 8 %, 16 %
         // and 32 %. With 1.000 in each, it gives 576.
         const int n = x.item;
         r += x.S(n - 4) * fator(160);
         r += x.S(n - 3) * fator(800);
         r += x.S(n - 2) * fator(1600);
         r += x.S(n - 1) * fator(3200);
     }},
    {{u"14A", u"14B"}, [](int i) { return i == 9; },
     [](const Contexto &x, Valor &r) {
         const Valor soma = (x.L(1) + x.L(2)) * fator(160) + (x.L(3) + x.L(4)) * fator(800)
             + (x.L(5) + x.L(6)) * fator(1600) + (x.L(7) + x.L(8)) * fator(3200);
         if (soma > Zero)
             r = soma;
     }},
    {{u"14A"}, [](int i) { return i == 26; },
     [](const Contexto &x, Valor &r) {
         const Valor base = x.S(25);
         if (base > Zero)
             r = base * fator(1500);
     }},
    {{u"14B"}, [](int i) { return i == 62; },
     [](const Contexto &x, Valor &r) {
         const Valor base = x.S(25);
         if (base > Zero)
             r = base * fator(1500);
     }},
    {{u"14A"}, [](int i) { return i == 27; },
     [](const Contexto &x, Valor &r) {
         // Works out the surcharge locally and leaves Base_Adicional alone: for three months and a
         // base of 90.000, 10 % of 30.000 is 3.000.
         const int meses = Conta_Meses_Periodo(x.periodo(), true);
         const Valor base = x.S(25);
         const Valor limite = Vinte_Mil * Valor::deInteiro(meses);
         if (limite < base)
             r = duplo((base - limite).paraDouble() * 0.1);
     }},
    {{u"14B"}, [](int i) { return i == 63; },
     [](const Contexto &x, Valor &r) {
         Base_Adicional = x.S(25);
         r = Calcula_Adicional(x.periodo(), true);
     }},
    {{u"14B"}, [](int i) { return i >= 28 && i <= 59 && ((i - 28) % 5 == 0 || (i - 29) % 5 == 0); },
     regra14B_incentivos},
    {{u"15"}, [](int i) { return i == 11; },
     [](const Contexto &x, Valor &r) {
         // The weighted pairs are summed in double precision and brought back to four decimals
         // once, at the end; a sum of zero or less leaves the result unchanged.
         const double soma = (x.S(1) + x.S(2)).paraDouble() * 0.0192 + (x.S(3) + x.S(4)).paraDouble() * 0.096
             + (x.S(5) + x.S(6)).paraDouble() * 0.192 + (x.S(7) + x.S(8)).paraDouble() * 0.384
             + (x.S(9) + x.S(10)).paraDouble() * 0.45;
         const Valor v = duplo(soma);
         if (v > Zero)
             r = v;
     }},
    {{u"15"}, [](int i) { return i == 29 || i == 30; },
     [](const Contexto &x, Valor &r) {
         // Each part is floored separately, so -500 and 2.000 give a base of 2.000. Both items set
         // the global, so item 30 does not rely on item 29 having been computed first.
         Base_Adicional = pos(x.S(25)) + pos(x.S(28));
         r = x.item == 29 ? Base_Adicional * fator(1500) : Calcula_Adicional(x.periodo(), true);
     }},
    {{u"16", u"18B"}, [](int i) { return i == 2; },
     [](const Contexto &x, Valor &r) {
         // The lenient test comes first so that a blank or non-numeric base gives no contribution
         // instead of a failure; the strict read happens only for a positive number.
         if (x.L(1) > Zero)
             r = aliquota(x.S(1));
     }},
    {{u"16"}, [](int i) { return i == 5; },
     [](const Contexto &x, Valor &r) {
         somaMesesAnteriores(
             x, r, [&x](int c) { return x.L_em(2, c) - x.L_em(3, c) - x.L_em(4, c) - x.L_em(5, c); });
     }},
    {{u"17", u"17R"}, [](int i) { return i == 69; },
     [](const Contexto &x, Valor &r) {
         if (x.L(68) > Zero)
             r = aliquota(x.S(68));
     }},
    {{u"17R"}, [](int i) { return i == 63; },
     [](const Contexto &x, Valor &r) {
         if (x.colunaValor() == 2)
             r = compensacao(x, 62, -1);
     }},
    {{u"17R"}, [](int i) { return i == 64; },
     [](const Contexto &x, Valor &r) {
         if (x.colunaValor() == 1)
             r = compensacao(x, 62, 1);
     }},
    {{u"17R"}, [](int i) { return i == 65; },
     [](const Contexto &x, Valor &r) {
         // Works as item 83 of sheet 09AR does, with items 62, 63 and 64 in the places of 80, 81
         // and 82.
         if (x.colunaValor() == 1) {
             r += x.S(62);
             r -= x.S(64);
             r += x.S(63, 1);
         } else if (x.colunaValor() == 2) {
             r += x.S(62);
             r -= x.S(63);
             r += x.S(64, -1);
         }
     }},
    {{u"17R"}, [](int i) { return i == 71; },
     [](const Contexto &x, Valor &r) {
         if (x.colunaValor() != 1)
             return;
         r += x.L(69);
         r += x.L(69, 1);
         r += x.L(70);
     }},
    {{u"18A"}, [](int i) { return i == 5; },
     [](const Contexto &x, Valor &r) {
         const Valor soma = (x.L(1) + x.L(2)) * fator(1200) + (x.L(3) + x.L(4)) * fator(3200);
         if (soma > Zero)
             r = soma;
     }},
    {{u"18A"}, [](int i) { return i == 24; },
     [](const Contexto &x, Valor &r) {
         const Valor base = pos(x.L(20)) + pos(x.L(23));
         if (base > Zero)
             r = aliquota(base);
     }},
    {{u"27"}, [](int i) { return um(i, {2, 3, 5, 6}); },
     [](const Contexto &x, Valor &r) {
         // Item 1 of the second value column is a percentage, applied to the same item in the
         // first: 8 over 5.000 gives 400. Without a positive percentage nothing is added.
         if (x.colunaValor() != 2)
             return;
         const Valor percentual = x.S(1);
         if (percentual > Zero)
             r = duplo(percentual.paraDouble() * x.S(x.item, -1).paraDouble() / 100);
     }},
    {{u"36C"}, [](int i) { return i >= 1 && i <= 3; },
     [](const Contexto &x, Valor &r) {
         switch (x.item) {
         case 1: r += x.S(99); r -= x.S(100); r += x.S(101); r += x.S(102); break;
         case 2: for (int n : {71, 82, 91, 98, 103}) r += x.S(n); break;
         case 3: r += x.S(38); r += x.S(104); break;
         }
     }},
    {{u"37C"}, [](int i) { return i >= 1 && i <= 5; },
     [](const Contexto &x, Valor &r) {
         const tpDeclaracao &d = declaracao();
         // Decides only the last term of item 5: item 113 for this combination of taxation form
         // and entity type, item 106 for the others.
         const bool imuneIsenta =
             d.In_Forma_Tributacao.trimmed() == u"7" && d.In_Tipo_Entidade_Imunes_Isentas.trimmed() == u"12";
         switch (x.item) {
         case 1: for (int n : {96, 97, 98, 99}) r += x.S(n); break;
         case 2: r += x.S(101); r += x.S(102); r -= x.S(103); r += x.S(104); break;
         case 3: for (int n : {95, 100, 105}) r += x.S(n); break;
         case 4: for (int n : {107, 108, 109, 110, 111, 112}) r += x.S(n); break;
         case 5: for (int n : {47, 91, imuneIsenta ? 113 : 106}) r += x.S(n); break;
         }
     }},
};

// Sheet codes are compared whole, so "17" does not find an entry that lists only "17R". The
// pointer is into the static table and stays valid; null means no entry.
const Regra *regraTotal(QStringView ficha, int item)
{
    for (const Regra &regra : Regras)
        for (const char16_t *f : regra.fichas)
            if (f && ficha == QStringView(f) && regra.temItem(item))
                return &regra;
    return nullptr;
}

}

bool Le_Nome_Regra(QStringView formula, QString &ficha, int &item)
{
    if (!formula.startsWith(u'#'))
        return false;
    // In "#F11   I03" positions 1 to 6 hold the padded sheet name and positions 8 and 9 the item,
    // giving "11" and 3. The padding matters because the positions are fixed.
    const QStringView nome = formula.mid(1, 6).trimmed();
    if (nome.size() < 2 || nome.front() != u'F')
        return false;
    ficha = nome.mid(1).toString();
    const QStringView numero = formula.mid(8, 2);
    const auto algarismo = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    // An item that is not two digits becomes -1 and the name still counts as read; no entry of
    // Regras accepts -1, so it then finds no rule.
    item = numero.size() == 2 && algarismo(numero[0]) && algarismo(numero[1]) ? numero.toInt() : -1;
    return true;
}

bool Existe_Regra_Total(QStringView ficha, int item)
{
    return regraTotal(ficha, item) != nullptr;
}

void Avalia_Regra_Total(const Fonte &fonte, QStringView formula, int /*linha*/, int coluna, QStringView /*ficha*/,
                        Valor &resultado)
{
    QString ficha;
    int item = -1;
    if (!Le_Nome_Regra(formula, ficha, item))
        return;
    const Regra *regra = regraTotal(ficha, item);
    if (!regra)
        return;
    // Keeps the rows a rule reads from saved tables valid until it returns. Within a pass that
    // already holds a scope, they last until the outermost one ends.
    Gravados::Escopo escopo;
    regra->avalia(Contexto{fonte, coluna, ficha, item}, resultado);
}

int Conta_Meses_Periodo(int periodo, bool comIndicador)
{
    defineMesesPeriodo();
    const tpDeclaracao &d = declaracao();
    const int primeiro = VarPublica::Mes_Inicial_Periodo;
    const int ultimo = VarPublica::Mes_Final_Periodo;
    const QString &mascara = d.In_Trimestres_Apuracao_IR_CSLL;

    // For a quarter marked '1' under mixed taxation, the "141" patterns are tested before the walk
    // back, which would stop at the '4'. With "1411", quarter 3 and a start in January, the count
    // is 6, where the walk would give 3.
    if (tributacaoMista() && marca(mascara, periodo) == u'1') {
        if (mascara.left(3) == u"141")
            return 7 - primeiro;
        if (mascara.mid(1, 3) == u"141")
            return 6;
        // Finds the nearest earlier quarter not marked '1' and counts the marked ones after it,
        // the starting quarter only from its first month. With "0110", quarter 3 and a start in
        // May, quarter 3 gives 3 and quarter 2 gives 6 - 5 + 1 = 2, in all 5.
        int j = 0;
        for (int i = periodo; i >= 1; --i)
            if (marca(mascara, i) != u'1') {
                j = i;
                break;
            }
        int meses = 0;
        for (int i = periodo; i >= std::max(j, 1); --i)
            if (marca(mascara, i) == u'1')
                meses += 3 * i - 2 < primeiro ? 3 * i - primeiro + 1 : 3;
        return meses;
    }
    // A quarter counts 3 months, or fewer when the declaration starts inside it: a start in May
    // leaves 2 in quarter 2.
    if (d.In_Forma_Apuracao.trimmed() == u"2" || VarPublica::Tipo_Periodo == u"T")
        return 3 * periodo - 2 >= primeiro ? 3 : 3 * periodo - primeiro + 1;
    // From here on the period asked for plays no part: either the months marked in one of the two
    // masks are counted, or the whole span from first to last month, so March to December gives
    // 10.
    if (!comIndicador) {
        int meses = 0;
        for (int i = primeiro; i <= ultimo; ++i)
            if (marca(d.In_Meses_Real, i) == u'1' || marca(d.In_Meses_Presumido, i) == u'1')
                ++meses;
        return meses;
    }
    return ultimo - primeiro + 1;
}

int Conta_Meses_Estimativa(int mes)
{
    defineMesesPeriodo();
    const tpDeclaracao &d = declaracao();
    int meses = 0;
    if (tributacaoMista()) {
        // The count restarts after the last month marked '0', unless quarters 2 to 4 read "141",
        // when it runs from January. With months "111000111111" and month 8, the restart after
        // June gives 2; under that pattern the first three months count too, giving 5.
        int parada = 0;
        if (d.In_Trimestres_Apuracao_IR_CSLL.mid(1, 3) != u"141")
            for (int i = mes; i >= 1; --i)
                if (marca(d.In_Meses_Real, i) == u'0') {
                    parada = i;
                    break;
                }
        for (int i = parada + 1; i <= mes; ++i)
            if (marca(d.In_Meses_Real, i) == u'1')
                ++meses;
        return meses;
    }
    for (int i = VarPublica::Mes_Inicial_Periodo; i <= mes; ++i)
        if (marca(d.In_Meses_Real, i) == u'1' || marca(d.In_Meses_Presumido, i) == u'1')
            ++meses;
    return meses;
}

Valor Calcula_Adicional(int periodo, bool comIndicador)
{
    const int meses = Conta_Meses_Periodo(periodo, comIndicador);
    // The count can fall below zero for a quarter that ends before the declaration starts: quarter
    // 1 with a start in May gives 3 - 5 + 1 = -1. That raises an overflow failure instead of
    // producing a negative limit.
    if (meses < 0 || meses > 255)
        throw FalhaCalculo::estouro();
    // A base of 100.000 over three months exceeds the limit of 60.000 by 40.000 and gives 4.000; a
    // base equal to the limit gives 0.
    const Valor limite = Vinte_Mil * Valor::deInteiro(meses);
    if (limite >= Base_Adicional)
        return Zero;
    return duplo((Base_Adicional - limite).paraDouble() * 0.1);
}

Valor Obtem_Base_Lucro_Real(int trimestre)
{
    // One scope spans both references, so the rural table is read once for its two columns.
    Gravados::Escopo escopo;
    if (declaracao().In_AtivRural.trimmed() != u"1")
        return pos(Obtem_Valor_Gravado(u"F09A  I88C1", trimestre));
    // Each column is floored before the sum, so a loss in one does not reduce the other: -50 and
    // 200 give 200.
    return pos(Obtem_Valor_Gravado(u"F09AR I88C1", trimestre)) + pos(Obtem_Valor_Gravado(u"F09AR I88C2", trimestre));
}

}

namespace Config_Fichas {

// Connects the evaluator to the rule table: the sheet passes itself as the source, so the rules
// read the same cells as the ordinary expressions.
void Fonte_Ficha::avaliaRegraCodificada(QStringView formula, int linha, int coluna, QStringView ficha,
                                        Valor &resultado) const
{
    Calculo_Generico::Avalia_Regra_Total(*this, formula, linha, coluna, ficha, resultado);
}

}
