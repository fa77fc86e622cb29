// The cross-sheet checks of the incentivised revenue (sheet 13), the presumed
// and arbitrated profit (14 and 15) and the social contribution of the
// companies taxed on them or immune and exempt (18). Sheets 14, 15 and 18 walk
// quarters 1 to 4 whatever the form of assessment says.
#include "verification/LimLegal.h"
#include "verification/LimLegal_Interno.h"

#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

namespace LimLegal {

namespace {

// Checks sheets 13, 14, 15 and 18: lines against their transported values, deductions against the
// tax, and totals against other sheets. The entry points locate the sheet and stop when
// Ficha_Atual is empty; for 14, 15 and 18 the checks that need the sheet as a whole come first,
// followed by the walk over the quarters. Inside the walk, the helpers take the quarter from
// Trimestre_Atual, and Confere_Linha does the comparisons with the transports. The variant decides
// line numbers and codes on sheets 14 and 18. Sheet 18A also carries Limite_Acumulado_18A from
// quarter to quarter, so its quarters must be visited in ascending order.
const tpDeclaracao &Declaracao()
{
    return User_Types_Public::Declaracao_Corrente;
}

// The margin of one unit that two of the limits of 14B allow.
const Valor Um = Valor::deInteiro(1);

// Line k of a sheet, value column 1, current quarter; T(k) its transported value.
Valor L(const Registros_Ficha &rs, int linha)
{
    return Valor_Linha(rs, linha, 1);
}

Valor T(int linha)
{
    return Valor_Transportado(linha, 1, Trimestre_Atual);
}

// The first quarter of the declaration's period: the first "1" of its quarter
// mask (a shorter or blank mask reads "0" where it lacks characters); 0 when none.
int Primeiro_Trimestre_Periodo()
{
    // A mask of "0011" gives 3.
    for (int trimestre = 1; trimestre <= 4; ++trimestre)
        if (Caractere_Trimestre(Declaracao().In_Trimestres_Periodo, trimestre) == u'1')
            return trimestre;
    return 0;
}

// How many of quarters 1 to 4 hold a positive value in a line.
int Trimestres_Positivos(const Registros_Ficha &rs, int linha)
{
    int trimestres = 0;
    // The quarter is passed explicitly, which lets the count run before the walk has set a current
    // quarter.
    for (int trimestre = 1; trimestre <= 4; ++trimestre)
        if (Valor_Linha(rs, linha, 1, trimestre) > Valor())
            ++trimestres;
    return trimestres;
}

// The total of a line below the profits that the companies abroad of sheet 34
// made available: recorded once with its fiscal flag.
void Verifica_Lucros_Disponibilizados(const QString &codigo, int ficha, int linha, int parametro)
{
    Executa_Verificacao(codigo, [&] {
        const Valor disponibilizados =
            Soma_Campo_Ficha(VarPublica::Tabela_Ficha[34], QStringLiteral("Va_Lucros_Disponibilizados"));
        // Reaching the sheet 34 total is enough: 100 against 100 passes, while 99 records the code
        // and marks the flag.
        if (Soma_Linhas(ficha, {linha}) >= disponibilizados)
            return;
        Registra_Simples(codigo);
        Marca_Parametro_Fiscal(parametro);
    });
}

// 001430 for a line that differs from its transport; its value flag when the
// line is below it, or (emQualquer) on any difference.
void Confere_Linha(const Registros_Ficha &rs, int linha, int parametro = 0, bool emQualquer = false)
{
    // A parametro of 0 is what callers pass for a line without a value flag.
    Confere_Com_Marca(rs, linha, 1, Rotulo_Periodo, parametro,
                      emQualquer ? Marca_Transporte::Qualquer : Marca_Transporte::Abaixo);
}

bool Natureza_Sujeita()
{
    // Every code but 2143 gives true, a blank one included.
    return Declaracao().Co_Natureza_Juridica != u"2143";
}

// ---- Sheet 13 ------------------------------------------------------------------------------

Valor L13(int linha)
{
    return L(Rs_Ficha_13, linha);
}

void Verifica_Trimestre_13()
{
    // Takes every eighth line, 5, 13, 21 and so on up to 69: nine comparisons without a value
    // flag.
    for (int linha = 5; linha <= 69; linha += 8)
        Confere_Linha(Rs_Ficha_13, linha);
    Verifica_Trimestre(QStringLiteral("130010"), [] { return L13(21) > Valor(); });
}

// ---- Sheet 14 ------------------------------------------------------------------------------

bool Variante_14A()
{
    return Variante_Ficha == u"14A";
}

QString Codigo_14(const char *a, const char *b)
{
    return QString::fromLatin1(Variante_14A() ? a : b);
}

Valor L14(int linha)
{
    return L(Rs_Ficha_14, linha);
}

bool Incentivo_Respondido()
{
    // One "1" in either answer is enough.
    return Declaracao().In_Lucro_Exploracao == u"1" || Declaracao().In_Isencao_Reducao == u"1";
}

void Verifica_Uma_Vez_14()
{
    const bool a = Variante_14A();
    Verifica_Uma_Vez(Codigo_14("140055", "141055"),
                     [a] { return Trimestres_Positivos(Rs_Ficha_14, a ? 28 : 64) >= 2; });
    Verifica_Retencao_57(Codigo_14("570190", "570210"), 14, {a ? 29 : 68}, 2);
    Verifica_Retencao_57(Codigo_14("570200", "570220"), 14,
                         a ? std::initializer_list<int>{31, 32} : std::initializer_list<int>{70, 71}, 1);
    if (Declaracao().In_Forma_Tributacao == u"2")
        Verifica_Lucros_Disponibilizados(Codigo_14("140520", "141520"), 14, 16, 49);
}

// The lines compared with their transports, in ascending order, and the value
// flag each marks: when below, or on any difference.
struct Linha_Transportada
{
    int linha;
    // 0 for a line that has no value flag.
    int parametro;
    bool emQualquer;
};

const QList<Linha_Transportada> &Transportes_14(bool a)
{
    // Both lists are built once and kept, so a reference to them can be returned; they do not
    // depend on the declaration.
    static const QList<Linha_Transportada> linhas14A{{9, 24, false}, {26, 26, false}, {27, 27, false}};
    static const QList<Linha_Transportada> linhas14B = [] {
        QList<Linha_Transportada> linhas{{1, 20, false}, {3, 21, false}, {5, 22, false}, {7, 23, false},
                                         {9, 24, false}, {13, 25, true}};
        // Takes the second to fourth line of each of seven groups: 27 to 29, 32 to 34 and so on up
        // to 57 to 59. The first line of each group is compared later, in Verifica_Trimestre_14.
        for (int grupo = 26; grupo <= 56; grupo += 5)
            for (int linha = grupo + 1; linha <= grupo + 3; ++linha)
                linhas << Linha_Transportada{linha, 0, false};
        // Appended after the groups to keep the ascending order, since the last group ends at 59.
        linhas << Linha_Transportada{62, 26, false} << Linha_Transportada{63, 27, false};
        return linhas;
    }();
    return a ? linhas14A : linhas14B;
}

// 14B: the deductions of the exemption and the reductions held against the
// tax and against sheet 13.
void Verifica_Incentivos_14B()
{
    Verifica_Trimestre(QStringLiteral("141070"), [] { return L14(66) > Valor() && L14(61) == Valor(); });
    Executa_Verificacao(QStringLiteral("141043"), [] {
        if (Soma_Linhas_Trimestre(13, {8, 16, 24, 32, 40, 48, 56}) <= Valor())
            return;
        if (L14(62) < T(62))
            Registra_Periodo(QStringLiteral("141043"));
        if (L14(63) < T(63))
            Registra_Periodo(QStringLiteral("141047"));
    });
}

void Verifica_Limites_14()
{
    const bool a = Variante_14A();
    if (!a)
        Verifica_Limite(QStringLiteral("141510"), 48,
                        [] { return L14(14) < Soma_Linhas_Trimestre(13, {6, 14, 22, 30, 38, 46, 54, 62, 70}); });
    Verifica_Limite(Codigo_14("140530", "141530"), 50, [] { return L14(19) < L14(22); });
    Verifica_Limite(Codigo_14("140540", "141540"), 51, [] { return Natureza_Sujeita() && L14(23) > Valor(); });
    if (!a) {
        Verifica_Limite(QStringLiteral("141545"), 52,
                        [] { return L14(65) > Valor() && L14(65) > L14(62) + L14(63) + Um; });
        Verifica_Limite(QStringLiteral("141550"), 53, [] {
            return L14(66) > Valor() && L14(66) > L14(62) + L14(63) + L14(64) - L14(65) + Um;
        });
        Verifica_Limite(QStringLiteral("141560"), 54, [] { return Incentivo_Respondido() && L14(66) > L14(61); });
        Verifica_Limite(QStringLiteral("141570"), 55, [] {
            return L14(67) > Valor() && Incentivo_Respondido() && L14(67) > L14(62) - L14(65) - L14(66);
        });
    }
    Verifica_Limite(Codigo_14("140580", "141580"), 56,
                    [] { return L14(20) < Valor() && L14(19) < L14(22) - L14(20); });
}

void Verifica_Trimestre_14()
{
    const bool a = Variante_14A();
    Verifica_Trimestre(Codigo_14("140040", "141040"),
                       [] { return Soma_Linhas_Trimestre(14, {21, 22, 23, 24}) == Valor() && L14(25) == Valor(); });
    // Equal totals pass; the issue is a total of deductions above the total of the lines they
    // reduce.
    Verifica_Trimestre(Codigo_14("140060", "141060"), [a] {
        if (a)
            return Soma_Linhas_Trimestre(14, {26, 27, 28}) < Soma_Linhas_Trimestre(14, {29, 30, 31, 32, 33});
        return Soma_Linhas_Trimestre(14, {62, 63, 64}) < Soma_Linhas_Trimestre(14, {65, 66, 67, 68, 69, 70, 71, 72});
    });
    Verifica_Trimestre(Codigo_14("140050", "141050"), [a] {
        // If the mask marks no quarter the function gives 0, which matches none of the quarters
        // walked, so nothing is recorded.
        return Trimestre_Atual == Primeiro_Trimestre_Periodo() && L14(a ? 28 : 64) > Valor();
    });
    if (!a)
        Verifica_Incentivos_14B();
    for (const Linha_Transportada &t : Transportes_14(a))
        Confere_Linha(Rs_Ficha_14, t.linha, t.parametro, t.emQualquer);
    // The first line of each group, which Transportes_14 leaves out: 26, 31 and so on up to 56,
    // without a value flag.
    if (!a)
        for (int linha = 26; linha <= 56; linha += 5)
            Confere_Linha(Rs_Ficha_14, linha);
    Verifica_Limites_14();
}

// ---- Sheet 15 ------------------------------------------------------------------------------

Valor L15(int linha)
{
    return L(Rs_Ficha_15, linha);
}

void Verifica_Uma_Vez_15()
{
    Verifica_Uma_Vez(QStringLiteral("150055"), [] { return Trimestres_Positivos(Rs_Ficha_15, 31) >= 2; });
    Verifica_Retencao_57(QStringLiteral("570230"), 15, {32}, 2);
    Verifica_Retencao_57(QStringLiteral("570240"), 15, {34, 35}, 1);
    if (Declaracao().In_Forma_Tributacao == u"3")
        Verifica_Lucros_Disponibilizados(QStringLiteral("150520"), 15, 18, 57);
}

void Verifica_Trimestre_15()
{
    Verifica_Trimestre(QStringLiteral("150040"), [] {
        // Each line is tested by itself, because in a sum amounts of opposite sign could cancel
        // and look like an empty quarter.
        for (int linha = 23; linha <= 27; ++linha)
            if (L15(linha) != Valor())
                return false;
        return true;
    });
    Verifica_Trimestre(QStringLiteral("150060"), [] {
        return Soma_Linhas_Trimestre(15, {29, 30, 31}) < Soma_Linhas_Trimestre(15, {32, 33, 34, 35, 36});
    });
    Verifica_Trimestre(QStringLiteral("150070"), [] { return L15(26) < L15(27); });
    Verifica_Trimestre(QStringLiteral("150050"),
                       [] { return Trimestre_Atual == Primeiro_Trimestre_Periodo() && L15(31) > Valor(); });
    for (const auto &[linha, parametro] : {std::pair{11, 28}, {29, 29}, {30, 30}})
        Confere_Linha(Rs_Ficha_15, linha, parametro);
    Verifica_Limite(QStringLiteral("150530"), 58, [] { return L15(21) < L15(24); });
    Verifica_Limite(QStringLiteral("150580"), 59,
                    [] { return L15(22) < Valor() && L15(21) < L15(24) - L15(22); });
}

// ---- Sheet 18 ------------------------------------------------------------------------------

bool Variante_18A()
{
    return Variante_Ficha == u"18A";
}

Valor L18(int linha)
{
    return L(Rs_Ficha_18, linha);
}

bool Trimestre_Presumido()
{
    // Looks at the current quarter's character only, so it is meaningful just inside the walk.
    return Caractere_Trimestre(Declaracao().In_Trimestres_Presumido, Trimestre_Atual) == u'1';
}

bool Trimestre_Arbitrado()
{
    return Caractere_Trimestre(Declaracao().In_Trimestres_Arbitramento, Trimestre_Atual) == u'1';
}

// 18A labels its quarters itself; 18B of an annual assessment has no label.
QString Rotulo_Trimestre_18()
{
    if (!Variante_18A() && Declaracao().In_Forma_Apuracao == u"1")
        return QString();
    return QString::number(Trimestre_Atual) + QStringLiteral("° Trimestre");
}

// Line 3 of 18B above 30 % of line 2, the double product rounded once to the cent.
bool Acima_De_30_Por_Cento_18B()
{
    return L18(3) > Valor::deDoubleCentavos(0.3 * L18(2).paraDouble());
}

// Line 27 of quarter 4 within one hundredth of line 20 summed over the
// presumed quarters walked.
void Verifica_Limite_Acumulado_18A()
{
    Executa_Verificacao(QStringLiteral("180540"), [] {
        if (Trimestre_Presumido())
            Limite_Acumulado_18A += Soma_Campo_Ficha(VarPublica::Tabela_Ficha[18], QStringLiteral("Linha_20"),
                                                     {{QStringLiteral("In_Coluna"), 1},
                                                      {QStringLiteral("In_Trimestre"), Trimestre_Atual}})
                                    / Valor::deInteiro(100);
        if (Trimestre_Atual != 4 || L18(27) <= Valor() || Limite_Acumulado_18A >= L18(27))
            return;
        Registra_Periodo(QStringLiteral("180540"));
        Marca_Parametro_Fiscal(74);
        Limite_Acumulado_18A = Valor();
    });
}

void Verifica_Trimestre_18A()
{
    Verifica_Limite(QStringLiteral("180505"), 71, [] { return Natureza_Sujeita() && L18(19) > Valor(); });
    Verifica_Limite(QStringLiteral("180530"), 72, [] { return L18(15) < L18(18); });
    // Form "3" skips the accumulated limit altogether, both the adding up and the test.
    if (Declaracao().In_Forma_Tributacao != u"3")
        Verifica_Limite_Acumulado_18A();
    Verifica_Limite(QStringLiteral("180550"), 75,
                    [] { return L18(16) < Valor() && L18(15) < L18(18) - L18(16); });
    Verifica_Trimestre(QStringLiteral("180050"),
                       [] { return L18(26) < Soma_Linhas_Trimestre(18, {27, 28, 29, 30, 31, 32, 33}); });
    if (Trimestre_Presumido())
        Verifica_Trimestre(QStringLiteral("180060"), [] {
            return Soma_Linhas_Trimestre(14, {1, 2, 3, 4, 5, 6, 7, 8}) != Soma_Linhas_Trimestre(18, {1, 2, 3, 4});
        });
    if (Trimestre_Arbitrado())
        Verifica_Trimestre(QStringLiteral("180070"), [] {
            return Soma_Linhas_Trimestre(15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
                   != Soma_Linhas_Trimestre(18, {1, 2, 3, 4});
        });
    // These two mark their flags only when the line is below its transport, unlike the list that
    // follows.
    Confere_Linha(Rs_Ficha_18, 5, 133);
    Confere_Linha(Rs_Ficha_18, 24, 147);
    // Value flags 134 to 146 follow these lines in order, on any difference.
    int parametro = 134;
    for (int linha : {6, 7, 9, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22})
        Confere_Linha(Rs_Ficha_18, linha, parametro++, true);
}

void Verifica_Trimestre_18B()
{
    Verifica_Limite(QStringLiteral("181540"), 73, Acima_De_30_Por_Cento_18B);
    Confere_Linha(Rs_Ficha_18, 2, 147);
}

}

bool Trimestre_Tem_Valor_Ficha_13()
{
    // Searches the current quarter only; Verifica_Ficha_13 combines the quarters.
    for (int linha = 1; linha <= 73; ++linha)
        if (L13(linha) != Valor())
            return true;
    return false;
}

void Verifica_Ficha_13()
{
    Localiza_Ficha(QStringLiteral("13"));
    if (Ficha_Atual.isEmpty())
        return;
    bool temValor = false;
    Percorre_Trimestres(Rs_Ficha_13, [&temValor] {
        // The line checks are for the variant named plainly "13", but the search for a value runs
        // whatever the variant is.
        if (Variante_Ficha == u"13")
            Verifica_Trimestre_13();
        if (!temValor)
            temValor = Trimestre_Tem_Valor_Ficha_13();
    });
    // Must wait for the end of the walk, because a value in any quarter is enough to avoid the
    // issue.
    if (!temValor)
        Registra_Simples(QStringLiteral("130020"));
}

void Verifica_Ficha_14()
{
    Localiza_Ficha(QStringLiteral("14"));
    if (Ficha_Atual.isEmpty())
        return;
    // Runs before the walk because it judges the sheet as a whole; inside, its issues would come
    // up again in every quarter.
    Verifica_Uma_Vez_14();
    Percorre_Trimestres(Rs_Ficha_14, Verifica_Trimestre_14, 1);
}

void Verifica_Ficha_15()
{
    Localiza_Ficha(QStringLiteral("15"));
    if (Ficha_Atual.isEmpty())
        return;
    Verifica_Uma_Vez_15();
    Percorre_Trimestres(Rs_Ficha_15, Verifica_Trimestre_15, 1);
}

void Verifica_Ficha_18()
{
    Localiza_Ficha(QStringLiteral("18"));
    if (Ficha_Atual.isEmpty())
        return;
    // The limit lives outside this function, so an amount left from an earlier run would raise the
    // limit of this one.
    Limite_Acumulado_18A = Valor();
    const bool a = Variante_18A();
    Verifica_Retencao_57(QString::fromLatin1(a ? "570290" : "570310"), 18,
                         a ? std::initializer_list<int>{32, 33} : std::initializer_list<int>{8, 9}, 2);
    Verifica_Retencao_57(QString::fromLatin1(a ? "570300" : "570320"), 18,
                         a ? std::initializer_list<int>{30, 31} : std::initializer_list<int>{6, 7}, 1);
    Percorre_Trimestres(
        Rs_Ficha_18,
        [a] {
            // Set before any check of the quarter, since Confere_Linha hands Rotulo_Periodo on
            // with the comparison.
            Rotulo_Periodo = Rotulo_Trimestre_18();
            if (a)
                Verifica_Trimestre_18A();
            else
                Verifica_Trimestre_18B();
        },
        1);
}

}
