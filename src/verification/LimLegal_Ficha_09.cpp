// The cross-sheet checks of the real profit (sheet 09): the driver, and the
// set of a declaration without rural activity (variants 09A, 09B and 09C):
// the profits made available abroad, the lines held against sheets 07, 04
// and 08, the losses and their offsetting, the start of activity and the
// lines carried in from other sheets.
#include "verification/LimLegal.h"
#include "verification/LimLegal_Interno.h"

#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

#include <array>
#include <functional>

namespace LimLegal {

namespace {

const tpDeclaracao &Declaracao()
{
    return User_Types_Public::Declaracao_Corrente;
}

bool Sim(const QString &resposta)
{
    return resposta == u"1";
}

bool Tributacao_Real()
{
    return Declaracao().In_Forma_Tributacao == u"1";
}

bool Trimestral()
{
    return Declaracao().In_Forma_Apuracao == u"2";
}

// 0 for 09A, 1 for 09B, 2 for 09C, -1 for any other variant: the digit of the
// codes and the index of the per-variant tables below.
int Indice_Variante()
{
    if (Variante_Ficha == u"09A")
        return 0;
    if (Variante_Ficha == u"09B")
        return 1;
    if (Variante_Ficha == u"09C")
        return 2;
    return -1;
}

// "09", the variant digit and the check's own three digits.
QString Codigo(int variante, const char *sufixo)
{
    return QStringLiteral("09%1").arg(variante) + QLatin1String(sufixo);
}

// Line n of sheet 09 (or 07, 04, 08), value column 1, current quarter.
Valor L(int linha)
{
    return Valor_Linha(Rs_Ficha_09, linha, 1);
}

Valor F07(int linha)
{
    return Valor_Linha(Rs_Ficha_07, linha, 1);
}

// The issue of the quarter, and the fiscal flag the check stands for.
void Registra_Fiscal(const QString &codigo, int fiscal)
{
    Registra_Periodo(codigo);
    Marca_Parametro_Fiscal(fiscal);
}

// Runs a check of the current variant: one that has no such check (a line
// number 0 in its table) does nothing.
void Verifica(int linha, const char *sufixo, const std::function<bool(int variante)> &falha, int fiscal = 0)
{
    const int v = Indice_Variante();
    if (v < 0 || linha == 0)
        return;
    const QString codigo = Codigo(v, sufixo);
    Executa_Verificacao(codigo, [&] {
        if (!falha(v))
            return;
        if (fiscal)
            Registra_Fiscal(codigo, fiscal);
        else
            Registra_Periodo(codigo);
    });
}

// A line's value per variant: 09A, 09B, 09C; 0 where the variant has no such line.
using Por_Variante = std::array<int, 3>;

int Linha_Da_Variante(const Por_Variante &linhas)
{
    const int v = Indice_Variante();
    return v < 0 ? 0 : linhas[v];
}

// ---- Once, before the quarters ---------------------------------------------------------------

// The profits earned abroad added over the year (line 7 of 09A's value
// column, line 6 of every row of 09B and 09C) hold at least the profits that
// the companies abroad of sheet 34 made available.
void Verifica_Lucros_Exterior()
{
    if (!Tributacao_Real())
        return;
    const int v = Indice_Variante();
    if (v < 0)
        return;
    const QString codigo = Codigo(v, "510");
    Executa_Verificacao(codigo, [&] {
        const QString tabela = VarPublica::Tabela_Ficha[9];
        const Valor adicoes = v == 0 ? Soma_Campo_Ficha(tabela, QStringLiteral("Linha_07"),
                                                        {{QStringLiteral("In_Coluna"), 1}})
                                     : Soma_Campo_Ficha(tabela, QStringLiteral("Linha_06"));
        const Valor disponibilizados =
            Soma_Campo_Ficha(VarPublica::Tabela_Ficha[34], QStringLiteral("Va_Lucros_Disponibilizados"));
        if (adicoes < disponibilizados) {
            Registra_Simples(codigo);
            Marca_Parametro_Fiscal(8);
        }
    });
}

// ---- At quarter 4 ------------------------------------------------------------------------------

// What quarters 1 to 3 left to add in later periods (line 51, 09B and 09C
// line 44) is added back by quarters 2 to 4 (line 8, 09B and 09C line 7); a
// quarter without a row counts 0 on both sides.
void Verifica_Prejuizo_Trimestres()
{
    if (!Tributacao_Real() || !Trimestral())
        return;
    const int compensada = Linha_Da_Variante({8, 7, 7});
    const int prejuizo = Linha_Da_Variante({51, 44, 44});
    Verifica(compensada, "520", [&](int) {
        const Valor compensacoes = Valor_Linha(Rs_Ficha_09, compensada, 1, 4)
                                   + Valor_Linha(Rs_Ficha_09, compensada, 1, 3)
                                   + Valor_Linha(Rs_Ficha_09, compensada, 1, 2);
        const Valor prejuizos = Valor_Linha(Rs_Ficha_09, prejuizo, 1, 1) + Valor_Linha(Rs_Ficha_09, prejuizo, 1, 2)
                                + Valor_Linha(Rs_Ficha_09, prejuizo, 1, 3);
        return compensacoes < prejuizos;
    }, 9);
}

// ---- Per quarter: against sheet 07 -------------------------------------------------------------

// A line of sheet 09 that must not be below (or above) a line of sheet 07.
struct Limite_07
{
    const char *sufixo;
    Por_Variante linha09;
    bool abaixo;            // the issue is the line below the other; else above it
    Por_Variante linha07;
    int fiscal;
};

void Verifica_Limite_07(const Limite_07 &limite)
{
    const int v = Indice_Variante();
    if (v < 0)
        return;
    Verifica(limite.linha09[v], limite.sufixo, [&](int) {
        const Valor a = L(limite.linha09[v]);
        const Valor b = F07(limite.linha07[v]);
        return limite.abaixo ? a < b : a > b;
    }, limite.fiscal);
}

// Additions of 09A at least the amounts of sheet 07 they come from: line 42
// the losses on variable income net of the gains of line 20, line 43 its own.
void Verifica_Renda_Variavel()
{
    Verifica(Linha_Da_Variante({42, 0, 0}), "567", [](int) { return L(42) < F07(42) - F07(20); }, 13);
    Verifica(Linha_Da_Variante({43, 0, 0}), "577", [](int) { return L(43) < F07(43); }, 14);
}

// The cooperatives' exclusion, for any other legal nature.
void Verifica_Cooperativas()
{
    const int linha = Linha_Da_Variante({61, 54, 0});
    Verifica(linha, "580", [&](int) { return Declaracao().Co_Natureza_Juridica != u"2143" && L(linha) > Valor(); },
             15);
}

// Two exclusions limited by the lines of sheet 07 they come from, with a
// tolerance of 1 for the rounding of either.
void Verifica_Exclusoes_Limitadas()
{
    Verifica(Linha_Da_Variante({47, 40, 40}), "597", [](int v) {
        static const Por_Variante primeira{47, 40, 40};
        static const Por_Variante segunda{48, 41, 41};
        const Valor exclusoes = L(primeira[v]) + L(segunda[v]);
        const Valor limite = v == 0 ? F07(25) + F07(28) : v == 1 ? F07(38) + F07(39) : F07(9);
        return exclusoes > limite + Valor::deInteiro(1);
    }, 16);
}

// With a negative result, these lines must not be positive.
void Verifica_Resultado_Negativo()
{
    const int resultado = Linha_Da_Variante({83, 66, 64});
    if (resultado == 0)
        return;
    const auto positiva = [resultado](int linha) {
        return [resultado, linha](int) { return L(resultado) < Valor() && L(linha) > Valor(); };
    };
    const int linhas[] = {Linha_Da_Variante({65, 57, 56}), Linha_Da_Variante({66, 58, 57}),
                          Linha_Da_Variante({77, 0, 0})};
    Verifica(linhas[0], "601", positiva(linhas[0]), 18);
    Verifica(linhas[1], "602", positiva(linhas[1]), 19);
    Verifica(linhas[2], "603", positiva(linhas[2]), 20);
}

// The exclusion of line 75 limited by the gains on variable income of sheet 07.
void Verifica_Ganhos_Renda_Variavel()
{
    Verifica(Linha_Da_Variante({75, 0, 0}), "607", [](int) {
        const Valor ganhos = F07(20);
        const Valor perdas = F07(42);
        return L(75) > Valor() && ganhos > Valor() && perdas > Valor() && L(75) > ganhos - perdas;
    }, 21);
}

// Losses offset up to 30 % of the adjusted profit, with a tolerance of 1. The
// limit is the product in floating point, compared without rounding.
void Verifica_Limite_30()
{
    const int base = Linha_Da_Variante({80, 66, 64});
    Verifica(base, "610", [&](int v) {
        const Valor lucro = L(base);
        const Valor compensacao = v == 0 ? L(84) + L(86) : L(v == 1 ? 67 : 65);
        return lucro > Valor() && 0.3 * lucro.paraDouble() + 1 < compensacao.paraDouble();
    }, 22);
}

// Seven lines against their lines of sheet 07, each on its own.
void Verifica_Sete_Linhas_07()
{
    static const Limite_07 limites[] = {
        {"627", {15, 14, 14}, true, {49, 59, 31}, 24},  {"637", {49, 42, 42}, false, {26, 40, 10}, 25},
        {"647", {56, 49, 49}, false, {31, 45, 13}, 26}, {"657", {57, 50, 50}, false, {32, 46, 14}, 27},
        {"667", {58, 51, 51}, false, {36, 50, 18}, 28}, {"677", {59, 52, 52}, false, {37, 51, 19}, 29},
        {"687", {60, 53, 53}, false, {38, 52, 20}, 30},
    };
    for (const Limite_07 &limite : limites)
        Verifica_Limite_07(limite);
}

// Nothing is left to add in later periods (line 51, 09B and 09C line 44) by
// an annual declaration, by a quarter of assessment of 09A (its mask
// character "1") or by the last quarter of a quarterly one.
void Verifica_Prejuizo_Periodo()
{
    const int v = Indice_Variante();
    if (v < 0)
        return;
    const bool anual = Declaracao().In_Forma_Apuracao == u"1";
    const bool apuracao =
        v == 0 && Caractere_Trimestre(Declaracao().In_Trimestres_Apuracao_IR_CSLL, Trimestre_Atual) == u'1';
    const char *sufixo = nullptr;
    if (anual || apuracao)
        sufixo = "060";
    else if (Trimestral() && Trimestre_Atual == 4)
        sufixo = "070";
    if (!sufixo)
        return;
    const int linha = v == 0 ? 51 : 44;
    Verifica(linha, sufixo, [linha](int) { return L(linha) > Valor(); });
}

// 09A: the offsetting of losses (lines 84, 86 and 87 of the quarter) is not
// above a non-negative result, and none with a negative one.
void Verifica_Compensacao_Resultado_A()
{
    if (Indice_Variante() != 0)
        return;
    const auto compensacoes = [] {
        return Soma_Campo_Ficha(VarPublica::Tabela_Ficha[9], QStringLiteral("Linha_84+Linha_86+Linha_87"),
                                {{QStringLiteral("In_Trimestre"), Trimestre_Atual}, {QStringLiteral("In_Coluna"), 1}});
    };
    Verifica(83, "120", [&](int) { return L(83) >= Valor() && L(83) < compensacoes(); });
    Verifica(83, "130", [&](int) { return L(83) < Valor() && compensacoes() > Valor(); });
}

// 09B and 09C: the same with their one offsetting line.
void Verifica_Compensacao_Resultado_BC()
{
    const int v = Indice_Variante();
    if (v != 1 && v != 2)
        return;
    const int resultado = v == 1 ? 66 : 64;
    const int compensacao = v == 1 ? 67 : 65;
    Verifica(resultado, "120", [=](int) { return L(compensacao) > Valor() && L(resultado) < L(compensacao); });
    Verifica(resultado, "130", [=](int) { return L(resultado) < Valor() && L(compensacao) > Valor(); });
}

// A company whose period starts after 1 January has no loss of its own to offset.
void Verifica_Inicio_Atividade()
{
    const int v = Indice_Variante();
    if (v < 0 || !Trimestre_Inicio_Atividade())
        return;
    const QString codigo = Codigo(v, "140");
    Executa_Verificacao(codigo, [&] {
        const bool compensa = v == 0   ? L(84) > Valor() || L(86) > Valor() || L(87) > Valor()
                              : v == 1 ? L(67) > Valor()
                                       : L(65) > Valor();
        if (compensa && Inicio_Depois_De_Janeiro())
            Registra_Inicio_Atividade(codigo, Rotulo_Periodo);
    });
}

// ---- Per quarter: equalities with sheets 07, 04 and 08 ---------------------------------------------

struct Igualdade
{
    int variante;
    const char *sufixo;
    int linha09;
    const Registros_Ficha *outra;
    int linhaOutra;
    bool semSinal;          // compared whatever the sign of the sheet-09 line
};

void Verifica_Igualdades()
{
    static const Igualdade igualdades[] = {
        {0, "027", 12, &Rs_Ficha_07, 41, false}, {0, "047", 52, &Rs_Ficha_07, 19, false},
        {1, "025", 31, &Rs_Ficha_04, 17, true},  {1, "027", 11, &Rs_Ficha_07, 56, false},
        {1, "047", 45, &Rs_Ficha_07, 42, false}, {1, "077", 55, &Rs_Ficha_07, 32, false},
        {2, "027", 11, &Rs_Ficha_07, 25, false}, {2, "037", 30, &Rs_Ficha_07, 24, false},
        {2, "047", 45, &Rs_Ficha_07, 5, false},  {2, "077", 54, &Rs_Ficha_07, 4, false},
    };
    const int v = Indice_Variante();
    for (const Igualdade &i : igualdades) {
        if (i.variante != v)
            continue;
        Verifica(i.linha09, i.sufixo, [&](int) {
            const Valor linha = L(i.linha09);
            return (i.semSinal || linha > Valor()) && linha != Valor_Linha(*i.outra, i.linhaOutra, 1);
        });
    }
}

// 09A with exploration profit: the exchange variations equal those of sheet 08.
void Verifica_Igualdades_08(std::initializer_list<std::array<int, 2>> pares,
                            std::initializer_list<const char *> sufixos)
{
    if (Indice_Variante() != 0 || !Sim(Declaracao().In_Lucro_Exploracao))
        return;
    auto sufixo = sufixos.begin();
    for (const auto &par : pares) {
        Verifica(par[0], *sufixo++, [&](int) {
            const Valor a = L(par[0]);
            const Valor b = Valor_Linha(Rs_Ficha_08, par[1], 1);
            return a != b && (a > Valor() || b > Valor());
        });
    }
}

// ---- Per quarter: the lines carried in from other sheets ---------------------------------------------

// 001430 for a line of value column 1 that differs from its transport; the
// value flag of the line when it is below it (or, for flagEmQualquer, on any
// difference).
void Confere_Linha_Transportada(int linha, int flag, bool flagEmQualquer = false)
{
    Executa_Verificacao(QStringLiteral("001430"), [&] {
        const int posicao = Confere_Transporte_Coluna(Rs_Ficha_09, linha, 1, Rotulo_Periodo);
        if (posicao < 0 || (flagEmQualquer && posicao > 0))
            Marca_Parametro_Valor(flag);
    });
}

void Verifica_Transportes_2_14()
{
    const int v = Indice_Variante();
    if (v < 0)
        return;
    Confere_Linha_Transportada(2, 3, true);
    if (v == 0)
        Confere_Linha_Transportada(14, 11);
}

void Verifica_Transportes_Linhas()
{
    const int v = Indice_Variante();
    if (v == 0) {
        for (const auto &[linha, flag] : {std::pair{1, 1}, {4, 5}, {5, 7}, {6, 9}})
            Confere_Linha_Transportada(linha, flag);
    } else if (v > 0) {
        for (const auto &[linha, flag] : {std::pair{1, 1}, {4, 7}, {5, 9}, {13, 11}})
            Confere_Linha_Transportada(linha, flag);
    }
}

// ---- The general set of a quarter, in order ----------------------------------------------------------

void Verifica_Trimestre_Geral()
{
    Verifica_Limite_07({"537", {16, 15, 15}, true, {52, 61, 27}, 10});
    Verifica_Limite_07({"557", {34, 32, 31}, true, {67, 76, 48}, 11});
    Verifica_Renda_Variavel();
    Verifica_Cooperativas();
    Verifica_Exclusoes_Limitadas();
    Verifica_Resultado_Negativo();
    Verifica_Ganhos_Renda_Variavel();
    Verifica_Limite_30();
    Verifica_Sete_Linhas_07();
    Verifica_Prejuizo_Periodo();
    Verifica_Compensacao_Resultado_A();
    Verifica_Inicio_Atividade();
    Verifica_Compensacao_Resultado_BC();
    Verifica_Igualdades();
    Verifica_Igualdades_08({{13, 20}, {53, 32}}, {"030", "050"});
    Verifica_Igualdades_08({{12, 19}, {52, 31}}, {"015", "035"});
    Verifica_Transportes_2_14();
    Verifica_Transportes_Linhas();
}

}

void Verifica_Ficha_09()
{
    Localiza_Ficha(QStringLiteral("09"));
    if (Ficha_Atual.isEmpty())
        return;
    const bool rural = Atividade_Rural();
    if (rural)
        Verifica_Ficha_09_Rural_Uma_Vez();
    else
        Verifica_Lucros_Exterior();
    Primeiro_Periodo_Verificado = false;
    Percorre_Trimestres(Rs_Ficha_09, [rural] {
        Rotulo_Geral = Rotulo_Atividade_Geral();
        Rotulo_Rural = Rotulo_Atividade_Rural();
        if (Trimestre_Atual == 4) {
            if (rural)
                Verifica_Ficha_09_Rural_Trimestre_4();
            else
                Verifica_Prejuizo_Trimestres();
        }
        if (rural)
            Verifica_Ficha_09_Rural_Trimestre();
        else
            Verifica_Trimestre_Geral();
    });
}

}
