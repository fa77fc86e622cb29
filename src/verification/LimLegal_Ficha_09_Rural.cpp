// The cross-sheet checks of the real profit (sheet 09) of a declaration with
// rural activity: sheet 09A only, its value column 1 the general activity and
// column 2 the rural one. Each check of the general set is applied either to
// both columns summed or to each column on its own, and the checks found only
// here keep the two activities' lines 80 to 82 apart.
#include "verification/LimLegal.h"
#include "verification/LimLegal_Interno.h"

#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "verification/F_VerificarPendencia.h"

#include <functional>

namespace LimLegal {

namespace {

const tpDeclaracao &Declaracao()
{
    return User_Types_Public::Declaracao_Corrente;
}

// Only 09A has the columns of the two activities: 09B and 09C of a rural
// declaration get no check of the sheet.
bool Variante_Rural()
{
    return Variante_Ficha == u"09A";
}

bool Tributacao_Real()
{
    return Declaracao().In_Forma_Tributacao == u"1";
}

// Line n of sheet 09 in value column c, current quarter (or the one given).
Valor L(int linha, int coluna, std::optional<int> trimestre = std::nullopt)
{
    return Valor_Linha(Rs_Ficha_09, linha, coluna, trimestre);
}

// Both columns summed.
Valor L12(int linha, std::optional<int> trimestre = std::nullopt)
{
    return L(linha, 1, trimestre) + L(linha, 2, trimestre);
}

Valor F07(int linha, int coluna)
{
    return Valor_Linha(Rs_Ficha_07, linha, coluna);
}

Valor F07_12(int linha)
{
    return F07(linha, 1) + F07(linha, 2);
}

using Forma = Posicao;

void Verifica(const char *codigo, Forma forma, int fiscal, const std::function<bool()> &falha)
{
    Verifica_Atividade(QLatin1String(codigo), forma, fiscal, falha);
}

// The sum of lines over the sheet's rows of the current quarter, and of one value column (0: both).
Valor Soma_Trimestre(int ficha, const QString &linhas, int coluna = 0)
{
    QList<RetornaDados::Condicao> condicao{{QStringLiteral("In_Trimestre"), Trimestre_Atual}};
    if (coluna)
        condicao << RetornaDados::Condicao{QStringLiteral("In_Coluna"), coluna};
    return Soma_Campo_Ficha(VarPublica::Tabela_Ficha[ficha], linhas, condicao);
}

// ---- Against sheet 07 ----------------------------------------------------------------------------

void Verifica_Adicoes_07()
{
    Verifica("093537", Forma::Periodo, 10, [] {
        return Soma_Trimestre(9, QStringLiteral("Linha_16")) < Soma_Trimestre(7, QStringLiteral("Linha_52"));
    });
    Verifica("093557", Forma::Geral, 11, [] { return L(34, 1) < F07(67, 1); });
    Verifica("093507", Forma::Rural, 12, [] { return L(34, 2) < F07(67, 2); });
    Verifica("093567", Forma::Periodo, 13, [] { return L12(42) < F07_12(42) - F07_12(20); });
    Verifica("093577", Forma::Periodo, 14, [] { return L12(43) < F07_12(43); });
    Verifica("093580", Forma::Periodo, 15,
             [] { return Declaracao().Co_Natureza_Juridica != u"2143" && L12(61) > Valor(); });
    // Lines 47 and 48 limited by the lines of sheet 07 they come from, with a tolerance of 1.
    const auto excede = [](int c) { return L(47, c) + L(48, c) > F07(25, c) + F07(28, c) + Valor::deInteiro(1); };
    Verifica("093597", Forma::Geral, 16, [&] { return excede(1); });
    Verifica("093547", Forma::Rural, 17, [&] { return excede(2); });
}

// With a negative result of both activities, these lines must not be positive.
void Verifica_Resultado_Negativo()
{
    const auto positiva = [](int linha) { return [linha] { return L12(83) < Valor() && L12(linha) > Valor(); }; };
    Verifica("093601", Forma::Periodo, 18, positiva(65));
    Verifica("093602", Forma::Periodo, 19, positiva(66));
    Verifica("093603", Forma::Periodo, 20, positiva(77));
}

void Verifica_Ganhos_Renda_Variavel()
{
    Verifica("093607", Forma::Periodo, 21, [] {
        const Valor ganhos = F07_12(20);
        const Valor perdas = F07_12(42);
        return L12(75) > Valor() && ganhos > Valor() && perdas > Valor() && L12(75) > ganhos - perdas;
    });
}

// Losses offset up to 30 % of the activity's adjusted profit, the product in
// floating point compared without rounding; the rural activity does not
// count line 86, and each needs its result after offsetting (line 83) positive.
void Verifica_Limite_30()
{
    const auto excede = [](int c, Valor compensacao) {
        return L(83, c) > Valor() && 0.3 * L(80, c).paraDouble() + 1 < compensacao.paraDouble();
    };
    Verifica("093610", Forma::Geral, 22, [&] { return excede(1, L(84, 1) + L(86, 1)); });
    Verifica("093615", Forma::Rural, 23, [&] { return excede(2, L(84, 2)); });
}

// Seven lines against their lines of sheet 07, both columns summed on both sides.
void Verifica_Sete_Linhas_07()
{
    struct Limite
    {
        const char *codigo;
        int linha09;
        bool abaixo;        // the issue is the line below the other; else above it
        int linha07;
        int fiscal;
    };
    static const Limite limites[] = {
        {"093627", 15, true, 49, 24},  {"093637", 49, false, 26, 25}, {"093647", 56, false, 31, 26},
        {"093657", 57, false, 32, 27}, {"093667", 58, false, 36, 28}, {"093677", 59, false, 37, 29},
        {"093687", 60, false, 38, 30},
    };
    for (const Limite &l : limites)
        Verifica(l.codigo, Forma::Periodo, l.fiscal, [&] {
            const Valor a = L12(l.linha09);
            const Valor b = F07_12(l.linha07);
            return l.abaixo ? a < b : a > b;
        });
}

// Nothing is left to add in later periods (line 51 of the general activity)
// by an annual declaration, by a quarter of assessment, or by the last quarter.
void Verifica_Prejuizo_Periodo()
{
    const bool anual = Declaracao().In_Forma_Apuracao == u"1";
    const bool apuracao = Caractere_Trimestre(Declaracao().In_Trimestres_Apuracao_IR_CSLL, Trimestre_Atual) == u'1';
    const char *codigo = nullptr;
    if (anual || apuracao)
        codigo = "093060";
    else if (Declaracao().In_Forma_Apuracao == u"2" && Trimestre_Atual == 4)
        codigo = "093070";
    if (codigo)
        Verifica(codigo, Forma::Geral, 0, [] { return L(51, 1) > Valor(); });
}

// ---- Lines 80 to 83 between the activities ---------------------------------------------------

void Verifica_Linhas_80_82()
{
    Verifica("093080", Forma::Geral, 0, [] { return L(80, 1) >= Valor() && L(80, 1) < L(82, 1); });
    Verifica("093090", Forma::Geral, 0, [] { return L(80, 1) < Valor() && L(82, 1) > Valor(); });
    Verifica("093220", Forma::Rural, 0, [] { return L(80, 2) >= Valor() && L(80, 2) < L(81, 2); });
    Verifica("093230", Forma::Rural, 0, [] { return L(80, 2) < Valor() && L(81, 2) > Valor(); });
}

// One activity's loss offsets the other's profit (line 81 the rural column's
// share of the general loss, line 82 the general column's share of the rural loss).
void Verifica_Compensacao_Atividades()
{
    Verifica("093240", Forma::Rural, 0, [] { return L(80, 1) < Valor() && -L(80, 1) < L(81, 2); });
    Verifica("093250", Forma::Rural, 0, [] { return L(80, 1) > Valor() && L(81, 2) > Valor(); });
    Verifica("093100", Forma::Geral, 0, [] { return L(80, 2) < Valor() && -L(80, 2) < L(82, 1); });
    Verifica("093110", Forma::Geral, 0, [] { return L(82, 1) > Valor() && L(80, 2) > Valor(); });
}

// The offsetting of losses of each activity (lines 84 to 87 of the quarter)
// is not above a non-negative result, and none with a negative one.
void Verifica_Compensacao_Resultado()
{
    const auto compensacoes = [](int c) {
        return Soma_Trimestre(9, QStringLiteral("Linha_84+Linha_85+Linha_86+Linha_87"), c);
    };
    Verifica("093120", Forma::Geral, 0, [&] { return L(83, 1) >= Valor() && L(83, 1) < compensacoes(1); });
    Verifica("093130", Forma::Geral, 0, [&] { return L(83, 1) < Valor() && compensacoes(1) > Valor(); });
    Verifica("093260", Forma::Rural, 0, [&] { return L(83, 2) >= Valor() && L(83, 2) < compensacoes(2); });
    Verifica("093270", Forma::Rural, 0, [&] { return L(83, 2) < Valor() && compensacoes(2) > Valor(); });
}

// A company whose period starts after 1 January has no loss of its own to
// offset, in either activity.
void Verifica_Inicio_Atividade()
{
    if (!Trimestre_Inicio_Atividade())
        return;
    const auto positiva = [](int coluna, std::initializer_list<int> linhas) {
        for (int linha : linhas)
            if (L(linha, coluna) > Valor())
                return true;
        return false;
    };
    Executa_Verificacao(QStringLiteral("093140"), [&] {
        if (positiva(1, {84, 86, 87}) && Inicio_Depois_De_Janeiro())
            Registra_Inicio_Atividade(QStringLiteral("093140"), Rotulo_Geral);
    });
    Executa_Verificacao(QStringLiteral("093280"), [&] {
        if (positiva(2, {84, 85, 86, 87}) && Inicio_Depois_De_Janeiro())
            Registra_Inicio_Atividade(QStringLiteral("093280"), Rotulo_Rural);
    });
}

// ---- Against sheet 08 and sheet 07's equal lines --------------------------------------------------

// With exploration profit, a line of both activities equals the line of sheet 08.
void Verifica_Igual_08(const char *codigo, int linha09, int linha08)
{
    if (Declaracao().In_Lucro_Exploracao != u"1")
        return;
    Verifica(codigo, Forma::Periodo, 0, [=] {
        const Valor a = L12(linha09);
        const Valor b = Valor_Linha(Rs_Ficha_08, linha08, 1);
        return a != b && (a > Valor() || b > Valor());
    });
}

// Lines of the rural column that the rural activity cannot hold.
void Verifica_Linhas_Coluna_Rural()
{
    static const std::pair<int, const char *> linhas[] = {
        {7, "093150"},  {8, "093160"},  {16, "093170"}, {23, "093195"}, {42, "093180"},
        {43, "093190"}, {51, "093200"}, {55, "093215"}, {75, "093210"},
    };
    for (const auto &par : linhas) {
        const int linha = par.first;
        const char *codigo = par.second;
        Executa_Verificacao(QLatin1String(codigo), [&] {
            if (L(linha, 2) > Valor())
                Registra_Atividade(QLatin1String(codigo), Forma::Rural, linha);
        });
    }
}

// A positive line of an activity equals the same line of sheet 07.
void Verifica_Igualdades_07()
{
    const auto difere = [](int linha09, int linha07, int c) {
        return L(linha09, c) > Valor() && L(linha09, c) != F07(linha07, c);
    };
    Verifica("093027", Forma::Geral, 0, [&] { return difere(12, 41, 1); });
    Verifica("093167", Forma::Rural, 0, [&] { return difere(12, 41, 2); });
    Verifica("093047", Forma::Geral, 0, [&] { return difere(52, 19, 1); });
    Verifica("093207", Forma::Rural, 0, [&] { return difere(52, 19, 2); });
}

// ---- The lines carried in from other sheets --------------------------------------------------------

// 001430 for a line of a column that differs from its transport, under that
// column's activity, with its value flag.
using Marca = Marca_Transporte;

void Confere(int linha, int coluna, int flag, Marca quando)
{
    Confere_Com_Marca(Rs_Ficha_09, linha, coluna, coluna == 1 ? Rotulo_Geral : Rotulo_Rural, flag, quando);
}

void Verifica_Transportes_2_14_81_82()
{
    Confere(2, 1, 3, Marca::Qualquer);
    Confere(2, 2, 4, Marca::Qualquer);
    Confere(14, 1, 11, Marca::Abaixo);
    Confere(14, 2, 12, Marca::Abaixo);
    Confere(81, 2, 13, Marca::Acima);
    Confere(82, 1, 14, Marca::Acima);
}

void Verifica_Transportes_Linhas()
{
    for (int coluna : {1, 2})
        for (const auto &[linha, flag] : {std::pair{1, 1}, {4, 5}, {5, 7}, {6, 9}})
            Confere(linha, coluna, flag + coluna - 1, Marca::Abaixo);
}

}

void Verifica_Ficha_09_Rural_Uma_Vez()
{
    if (!Variante_Rural() || !Tributacao_Real())
        return;
    Executa_Verificacao(QStringLiteral("093510"), [] {
        const Valor lucros = Soma_Campo_Ficha(VarPublica::Tabela_Ficha[9], QStringLiteral("Linha_07"));
        if (lucros < Soma_Campo_Ficha(VarPublica::Tabela_Ficha[34], QStringLiteral("Va_Lucros_Disponibilizados"))) {
            Registra_Simples(QStringLiteral("093510"));
            Marca_Parametro_Fiscal(8);
        }
    });
}

void Verifica_Ficha_09_Rural_Trimestre_4()
{
    if (!Variante_Rural() || !Tributacao_Real() || Declaracao().In_Forma_Apuracao != u"2")
        return;
    // What quarters 1 to 3 left to add in later periods is added back by quarters 2 to 4.
    Verifica("093520", Forma::Periodo, 9, [] {
        return L12(8, 4) + L12(8, 3) + L12(8, 2) < L12(51, 1) + L12(51, 2) + L12(51, 3);
    });
}

void Verifica_Ficha_09_Rural_Trimestre()
{
    if (!Variante_Rural())
        return;
    Verifica_Adicoes_07();
    Verifica_Resultado_Negativo();
    Verifica_Ganhos_Renda_Variavel();
    Verifica_Limite_30();
    Verifica_Sete_Linhas_07();
    Verifica_Prejuizo_Periodo();
    Verifica_Linhas_80_82();
    Verifica_Compensacao_Atividades();
    Verifica_Compensacao_Resultado();
    Verifica_Inicio_Atividade();
    Verifica_Igual_08("093030", 13, 20);
    Verifica_Igual_08("093050", 53, 32);
    Verifica_Linhas_Coluna_Rural();
    Verifica_Igualdades_07();
    Verifica_Igual_08("093015", 12, 19);
    Verifica_Igual_08("093035", 52, 31);
    Verifica_Transportes_2_14_81_82();
    Verifica_Transportes_Linhas();
}

}
