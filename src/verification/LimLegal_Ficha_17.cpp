// The cross-sheet checks of the social contribution on real profit (sheet
// 17, or 17R with rural activity: value column 1 the general activity, 2 the
// rural one): against sheets 04 and 05, the limits of the compensations and
// deductions, the negative bases, the start of activity, the withholdings of
// sheet 57 and the values transported into the sheet.
#include "verification/LimLegal.h"
#include "verification/LimLegal_Interno.h"

#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

namespace LimLegal {

namespace {

const tpDeclaracao &Declaracao()
{
    return User_Types_Public::Declaracao_Corrente;
}

const Valor Um = Valor::deInteiro(1);
const Valor Trinta_Por_Cento = Valor::deBruto(3000);

// Line n of sheet 17 in value column c, current quarter; both columns summed.
Valor L(int linha, int coluna)
{
    return Valor_Linha(Rs_Ficha_17, linha, coluna);
}

Valor L12(int linha)
{
    return L(linha, 1) + L(linha, 2);
}

Valor F04(int linha, int coluna)
{
    return Valor_Linha(Rs_Ficha_04, linha, coluna);
}

Valor F05(int linha, int coluna)
{
    return Valor_Linha(Rs_Ficha_05, linha, coluna);
}

// The sum of lines over the rows of sheet 05's value column 2, current quarter.
Valor S05(std::initializer_list<int> linhas)
{
    return Soma_Campo_Ficha(VarPublica::Tabela_Ficha[5], Expressao_Linhas(linhas),
                            {{QStringLiteral("In_Coluna"), 2}, {QStringLiteral("In_Trimestre"), Trimestre_Atual}});
}

// Lines 72 to 76 (the deductions of the contribution) over the quarter's rows,
// of value column 1 only or of both.
Valor Deducoes(bool soColuna1)
{
    QList<RetornaDados::Condicao> condicao{{QStringLiteral("In_Trimestre"), Trimestre_Atual}};
    if (soColuna1)
        condicao << RetornaDados::Condicao{QStringLiteral("In_Coluna"), 1};
    return Soma_Campo_Ficha(VarPublica::Tabela_Ficha[17], Expressao_Linhas({72, 73, 74, 75, 76}), condicao);
}

QString Qualificacao()
{
    return Declaracao().In_Qualificacao_PJ.trimmed();
}

bool Natureza_Sujeita()
{
    return Declaracao().Co_Natureza_Juridica != u"2143";
}

bool Variante_05A()
{
    return Obtem_Variante_Ficha(QStringLiteral("05")) == u"05A";
}

// Line 43 (values to add in later periods) belongs to the quarters whose
// contribution is assessed on the year: annual assessment, or the quarter's
// character of In_Trimestres_Apuracao_IR_CSLL; and in quarter 4 of a
// quarterly declaration.
bool Guarda_Anual()
{
    const tpDeclaracao &d = Declaracao();
    return d.In_Forma_Apuracao == u"1" || Caractere_Trimestre(d.In_Trimestres_Apuracao_IR_CSLL, Trimestre_Atual) == u'1';
}

bool Guarda_Trimestre_4()
{
    return Declaracao().In_Forma_Apuracao == u"2" && Trimestre_Atual == 4;
}

// A check of the table: its code, where it is recorded, its fiscal flag (0
// none) and when it fails.
struct Verificacao
{
    const char *codigo;
    Posicao posicao;
    int fiscal;
    bool (*falha)();
};

void Executa(const Verificacao &v)
{
    Verifica_Atividade(QLatin1String(v.codigo), v.posicao, v.fiscal, v.falha);
}

// ---- Line 72, in both sets ---------------------------------------------------------------------

// The compensation of the CSLL credit: within 30 % of the contribution for the
// companies that may take it, none for the other companies of qualification 1;
// nothing when the activity is not known.
void Verifica_Linha_72()
{
    const auto acima = [] { return L(72, 1) > L(71, 1) * Trinta_Por_Cento; };
    const QString prefixo = Prefixo_Atividade(QStringLiteral("17"));
    if (Qualificacao() != u"1") {
        Verifica_Atividade(QStringLiteral("170570"), Posicao::Periodo, 69, acima);
        return;
    }
    const QString atividade = Declaracao().Co_Atividade_Economica.trimmed();
    if (atividade == u"6622300")
        Verifica_Atividade(prefixo + QStringLiteral("570"), Posicao::Geral, 69, acima);
    else if (!atividade.isEmpty())
        Verifica_Atividade(prefixo + QStringLiteral("575"), Posicao::Geral, 70, [] { return L(72, 1) > Valor(); });
}

// ---- The start of activity ------------------------------------------------------------------------

// A company whose period starts after 1 January has no negative base of its
// own to offset: recorded under the column's activity, the year filling the
// message. The caller has passed the start-of-activity guard.
void Verifica_Inicio_Tardio(const char *codigo, int coluna, bool (*compensa)())
{
    const QString texto = QLatin1String(codigo);
    Executa_Verificacao(texto, [&] {
        if (compensa() && Inicio_Depois_De_Janeiro())
            Registra_Inicio_Atividade(texto, coluna == 1 ? Rotulo_Geral : Rotulo_Rural);
    });
}

// ---- The general set ------------------------------------------------------------------------------------

// Line 5 against sheet 05's line b (value column 1) and lines e of its value
// column 2, by qualification.
bool Linha_5_Abaixo_05()
{
    const QString q = Qualificacao();
    if (q == u"1")
        return L(5, 1) < F05(9, 1) + S05({7, 8, 15, 16, 20, 21}) - Um;
    if (q == u"2")
        return L(5, 1) < F05(10, 1) + S05({8, 9, 17, 18, 22}) - Um;
    return L(5, 1) < F05(16, 1) + S05({7, 14, 15}) - Um;
}

bool Linha_4_Abaixo_04_05()
{
    return L(4, 1) < F04(14, 2) + F04(40, 2) + F05(25, 1) - Um;
}

const Verificacao Geral_Antes_72[] = {
    {"170545", Posicao::Periodo, 65, [] { return L(65, 1) < Valor() && L(57, 1) > Valor(); }},
    {"170548", Posicao::Periodo, 66, [] { return L(65, 1) < Valor() && L(58, 1) > Valor(); }},
    {"170550", Posicao::Geral, 67,
     [] { return L(65, 1) > Valor() && L(62, 1) * Trinta_Por_Cento + Um < L(66, 1) + L(67, 1); }},
};

const Verificacao Geral_Depois_72[] = {
    {"170110", Posicao::Geral, 0, [] { return Guarda_Anual() && L(43, 1) > Valor(); }},
    {"170120", Posicao::Geral, 0, [] { return Guarda_Trimestre_4() && L(43, 1) > Valor(); }},
    {"170100", Posicao::Periodo, 0, [] {
         const Valor deducoes = Deducoes(false);
         return deducoes > Valor() && L(71, 1) < deducoes;
     }},
    {"170280", Posicao::Geral, 0, [] { return L(65, 1) > Valor() && L(65, 1) < L(66, 1) + L(67, 1); }},
    {"170290", Posicao::Geral, 0, [] { return L(65, 1) < Valor() && L(66, 1) + L(67, 1) > Valor(); }},
};

void Verifica_Geral()
{
    if (Variante_05A())
        Verifica_Atividade(QStringLiteral("170505"), Posicao::Geral, 60, Linha_4_Abaixo_04_05);
    Verifica_Atividade(QStringLiteral("170530"), Posicao::Geral, 62, Linha_5_Abaixo_05);
    if (Natureza_Sujeita())
        Verifica_Atividade(QStringLiteral("170540"), Posicao::Geral, 64, [] { return L(53, 1) > Valor(); });
    for (const Verificacao &v : Geral_Antes_72)
        Executa(v);
    Verifica_Linha_72();
    for (const Verificacao &v : Geral_Depois_72)
        Executa(v);
    if (Trimestre_Inicio_Atividade())
        Verifica_Inicio_Tardio("170300", 1, [] { return L(66, 1) + L(67, 1) > Valor(); });
}

// ---- The rural set -----------------------------------------------------------------------------------------

const Verificacao Rural_Antes_72[] = {
    {"173545", Posicao::Periodo, 65, [] { return L12(65) < Valor() && L12(57) > Valor(); }},
    {"173548", Posicao::Periodo, 66, [] { return L12(65) < Valor() && L12(58) > Valor(); }},
    {"173550", Posicao::Geral, 67,
     [] { return L(62, 1) * Trinta_Por_Cento + Um < L(66, 1) + L(67, 1) && L(65, 1) > Valor(); }},
    {"173555", Posicao::Rural, 68,
     [] { return L(62, 2) * Trinta_Por_Cento + Um < L(66, 2) && L(65, 2) > Valor(); }},
};

const Verificacao Rural_Depois_72[] = {
    {"173110", Posicao::Geral, 0, [] { return Guarda_Anual() && L(43, 1) > Valor(); }},
    {"173110", Posicao::Rural, 0, [] { return Guarda_Anual() && L(43, 2) > Valor(); }},
    {"173120", Posicao::Geral, 0, [] { return Guarda_Trimestre_4() && L(43, 1) > Valor(); }},
    {"173120", Posicao::Rural, 0, [] { return Guarda_Trimestre_4() && L(43, 2) > Valor(); }},
    {"173090", Posicao::Rural, 0, [] { return L(43, 2) > Valor(); }},
    {"173100", Posicao::Geral, 0, [] {
         const Valor deducoes = Deducoes(true);
         return deducoes > Valor() && L(71, 1) < deducoes;
     }},
    {"173130", Posicao::Geral, 0, [] { return L(62, 1) >= Valor() && L(62, 1) < L(64, 1); }},
    {"173140", Posicao::Geral, 0, [] { return L(62, 1) < Valor() && L(64, 1) > Valor(); }},
    {"173150", Posicao::Geral, 0, [] { return L(62, 2) < Valor() && -L(62, 2) < L(64, 1); }},
    {"173160", Posicao::Geral, 0, [] { return L(64, 1) > Valor() && L(62, 2) > Valor(); }},
    {"173210", Posicao::Rural, 0, [] { return L(62, 2) >= Valor() && L(62, 2) < L(63, 2); }},
    {"173220", Posicao::Rural, 0, [] { return L(62, 2) < Valor() && L(63, 2) > Valor(); }},
    {"173230", Posicao::Rural, 0, [] { return L(62, 1) < Valor() && -L(62, 1) < L(63, 2); }},
    {"173240", Posicao::Rural, 0, [] { return L(62, 1) > Valor() && L(63, 2) > Valor(); }},
};

// Lines of the rural column that the rural activity cannot hold.
const std::pair<int, const char *> Linhas_Sem_Rural[] = {
    {7, "173060"}, {8, "173070"}, {16, "173080"}, {23, "173085"}, {47, "173095"}};

const Verificacao Rural_Bases[] = {
    {"173170", Posicao::Geral, 0, [] { return L(65, 1) >= Valor() && L(65, 1) < L(66, 1) + L(67, 1); }},
    {"173180", Posicao::Geral, 0, [] { return L(65, 1) < Valor() && L(66, 1) + L(67, 1) > Valor(); }},
    {"173250", Posicao::Rural, 0, [] { return L(65, 2) >= Valor() && L(65, 2) < L(66, 2) + L(67, 2); }},
    {"173260", Posicao::Rural, 0, [] { return L(65, 2) < Valor() && L(66, 2) + L(67, 2) > Valor(); }},
};

void Verifica_Rural()
{
    const bool q1 = Qualificacao() == u"1";
    if (q1) {
        Verifica_Atividade(QStringLiteral("173510"), Posicao::Geral, 60, Linha_4_Abaixo_04_05);
        Verifica_Atividade(QStringLiteral("173515"), Posicao::Rural, 61, [] { return L(4, 2) < F05(49, 1) - Um; });
    }
    if (Variante_05A()) {
        Verifica_Atividade(QStringLiteral("173520"), Posicao::Geral, 62,
                           [] { return L(5, 1) < F05(9, 1) + S05({7, 8, 15, 16, 20, 21}) - Um; });
        Verifica_Atividade(QStringLiteral("173525"), Posicao::Rural, 63,
                           [] { return L(5, 2) < S05({37, 43, 44, 46, 47}) - Um; });
    }
    if (Natureza_Sujeita())
        Verifica_Atividade(QStringLiteral("173540"), Posicao::Periodo, 64, [] { return L12(53) > Valor(); });
    for (const Verificacao &v : Rural_Antes_72)
        Executa(v);
    Verifica_Linha_72();
    for (const Verificacao &v : Rural_Depois_72)
        Executa(v);
    for (const auto &par : Linhas_Sem_Rural) {
        const int linha = par.first;
        const char *codigo = par.second;
        Executa_Verificacao(QLatin1String(codigo), [&] {
            if (L(linha, 2) > Valor())
                Registra_Atividade(QLatin1String(codigo), Posicao::Rural, linha);
        });
    }
    if (Trimestre_Inicio_Atividade()) {
        Verifica_Inicio_Tardio("173190", 1, [] { return L(66, 1) > Valor() || L(67, 1) > Valor(); });
        Verifica_Inicio_Tardio("173270", 2, [] { return L(66, 2) > Valor() || L(67, 2) > Valor(); });
    }
    for (const Verificacao &v : Rural_Bases)
        Executa(v);
}

// ---- The transports --------------------------------------------------------------------------------------

void Confere(int linha, int coluna, int flag, Marca_Transporte quando)
{
    Confere_Com_Marca(Rs_Ficha_17, linha, coluna, coluna == 1 ? Rotulo_Geral : Rotulo_Rural, flag, quando);
}

// The lines that the sheet disables for a qualification: never compared.
QList<int> Linhas_Desabilitadas()
{
    const QString q = Qualificacao();
    if (q == u"1")
        return {34, 56};
    if (q == u"2")
        return {32, 33, 54, 55};
    if (q == u"3")
        return {31, 32, 33, 53, 54, 55};
    return {};
}

// Lines 7 to `ate1` and 38 to `ate2` of a value column, each with its value
// flag: 37 (or 38 for column 2) and every second position on, and 92 (93) on.
void Confere_Blocos(int coluna, int ate1, int ate2, const QList<int> &desabilitadas)
{
    for (int linha = 7; linha <= ate1; ++linha)
        if (!desabilitadas.contains(linha))
            Confere(linha, coluna, 37 + coluna - 1 + 2 * (linha - 7), Marca_Transporte::Qualquer);
    for (int linha = 38; linha <= ate2; ++linha)
        if (!desabilitadas.contains(linha))
            Confere(linha, coluna, 92 + coluna - 1 + 2 * (linha - 38), Marca_Transporte::Qualquer);
}

void Verifica_Transportes_Geral()
{
    Confere(69, 1, 131, Marca_Transporte::Qualquer);
    Confere(1, 1, 33, Marca_Transporte::Abaixo);
    Confere(2, 1, 35, Marca_Transporte::Abaixo);
    Confere_Blocos(1, 34, 56, Linhas_Desabilitadas());
}

void Verifica_Transportes_Rural()
{
    Confere(64, 1, 130, Marca_Transporte::Acima);
    Confere(63, 2, 129, Marca_Transporte::Acima);
    Confere(69, 1, 131, Marca_Transporte::Abaixo);
    Confere(69, 2, 132, Marca_Transporte::Abaixo);
    for (int coluna : {1, 2}) {
        Confere(1, coluna, 32 + coluna, Marca_Transporte::Abaixo);
        Confere(2, coluna, 34 + coluna, Marca_Transporte::Qualquer);
        Confere_Blocos(coluna, 33, 55, {});
    }
}

}

void Verifica_Ficha_17()
{
    Localiza_Ficha(QStringLiteral("17"));
    if (Ficha_Atual.isEmpty())
        return;
    Primeiro_Periodo_Verificado = false;
    Verifica_Retencao_57(QStringLiteral("570270"), 17, {79, 80}, 2);
    Verifica_Retencao_57(QStringLiteral("570280"), 17, {77, 78}, 1);
    const bool geral = Declaracao().In_AtivRural == u"0";
    Percorre_Trimestres(
        Rs_Ficha_17,
        [geral] {
            Rotulo_Geral = Rotulo_Atividade_Geral();
            Rotulo_Rural = Rotulo_Atividade_Rural();
            if (geral) {
                Verifica_Geral();
                Verifica_Transportes_Geral();
            } else {
                Verifica_Rural();
                Verifica_Transportes_Rural();
            }
        },
        1);
}

}
