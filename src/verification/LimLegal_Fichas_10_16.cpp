// The cross-sheet checks of the exemptions (sheet 10), the monthly estimates
// (11 and 16) and the income tax on real profit (12). A value tested against a
// set of codes ("2 3", "1 4 8 9") must be one of them: a blank one is in none.
#include "verification/LimLegal.h"
#include "verification/LimLegal_Interno.h"

#include "foundation/Banco.h"
#include "foundation/Leitura_Resposta.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "verification/F_VerificarPendencia.h"

namespace LimLegal {

namespace {

// Checks sheets 10, 11, 12 and 16 against their own limits, against the amounts transported into
// them and against other sheets, and records an issue code for each breach. Sheets 10 and 12 are
// walked by quarter, 11 and 16 by month, and the helpers take the current period from
// Trimestre_Atual or Mes_Atual. Outside the normal situation, sheet 12 is held to two limits and
// sheet 16 only to the comparison of its basis with that of sheet 11. Sheets 11 and 16 also note
// whether any month held a value; when none did, lines of sheets 12, 17 or 18 are tested instead.
const tpDeclaracao &Declaracao()
{
    return User_Types_Public::Declaracao_Corrente;
}

// Adds several lines of one sheet for the current month only. The filter reads Mes_Atual, so the
// month must be set before the call.
Valor Soma_Mes(int ficha, std::initializer_list<int> linhas)
{
    return Soma_Campo_Ficha(VarPublica::Tabela_Ficha[ficha], Expressao_Linhas(linhas),
                            {{QStringLiteral("In_Mes"), Mes_Atual}});
}

// A check of the current month: recorded with its label, the line and the month as column.
void Registra_Mes(const QString &codigo, int linha = 0)
{
    // The line stays 0 when the issue concerns the month as a whole; only Confere_Transporte_Mes
    // names one.
    F_VerificarPendencia::Registra_Pendencia(codigo, Ficha_Atual, Rotulo_Periodo, linha, Mes_Atual);
}

// The function passed in returns true when there is an issue, so the conditions below describe the
// breach and not the correct state.
void Verifica_Mes(const QString &codigo, const std::function<bool()> &pendente)
{
    Executa_Verificacao(codigo, [&] {
        if (pendente())
            Registra_Mes(codigo);
    });
}

// A value in the sets of codes the checks name; a blank value is in none.
bool Um_De(const QString &valor, std::initializer_list<const char16_t *> valores)
{
    // Trimming lets a padded code match: "2 " is found among "2" and "3".
    const QString v = valor.trimmed();
    return !v.isEmpty() && std::any_of(valores.begin(), valores.end(), [&](const char16_t *c) { return v == c; });
}

// The first month marked "1" in a sheet's month mask; 0 when none is.
int Primeiro_Mes_Mascara(const QString &ficha)
{
    // indexOf counts from 0 and gives -1 when nothing is found, so adding 1 yields both the month
    // and the 0 for none. A mask starting "001" gives 2 + 1 = 3.
    return int(Banco::Obtem_Mascara_Meses_Ficha(ficha).indexOf(u'1')) + 1;
}

// ---- Sheet 10 ------------------------------------------------------------------------------

// The lines compared with their transported values: first those that are not
// the first of their group of five, then the first of each; the fourth of each
// group (4, 9, ... 39) is not transported.
QList<int> Linhas_Transportadas_10()
{
    QList<int> linhas;
    for (int k = 1; k <= 40; ++k)
        if (k % 5 == 0 || k % 5 == 2 || k % 5 == 3)
            linhas << k;
    // Adds 1, 6, 11 and so on up to 36: eight more lines, which makes 32.
    for (int k = 1; k <= 36; k += 5)
        linhas << k;
    return linhas;
}

void Verifica_Trimestre_10()
{
    Verifica_Trimestre(QStringLiteral("100010"), [] {
        return Valor_Linha(Rs_Ficha_12, 11, 1) + Valor_Linha(Rs_Ficha_12, 12, 1) > Valor()
               && Valor_Linha(Rs_Ficha_10, 41, 1) == Valor();
    });
    Verifica_Trimestre(QStringLiteral("100020"), [] {
        return Valor_Linha(Rs_Ficha_12, 13, 1) > Valor() && Valor_Linha(Rs_Ficha_10, 42, 1) == Valor();
    });
    // The order of the list is the order in which differing lines are recorded.
    for (int linha : Linhas_Transportadas_10())
        Executa_Verificacao(QStringLiteral("001430"),
                            [&] { Confere_Transporte(Rs_Ficha_10, linha, Rotulo_Periodo, Trimestre_Atual); });
}

// The basis of the month's row of 11 or 16, read as the sheet reads it
// (Leitura_Resposta::Escolha): 0 the gross revenue, also for an empty basis;
// 1 a balance sheet; -1 for a value no option stands for, and for a month
// the sheet holds no row of.
int Base_Calculo(const Registros_Ficha &rs)
{
    // The row must be found before its basis is read. The -1 equals neither 0 nor 1, so the checks
    // that ask for one of these pass over the month.
    if (!Posiciona_Mes(rs))
        return -1;
    return Leitura_Resposta::Escolha(Leitura_Resposta::Le(Valor_Campo(rs, QStringLiteral("In_Forma_Calc"), 1)),
                                     Leitura_Resposta::Opcoes_Desde_Zero);
}

// ---- Sheet 11 ------------------------------------------------------------------------------

Valor L11(int linha)
{
    return Valor_Linha(Rs_Ficha_11, linha, 1);
}

// The additional tax (line 4) in two or more months from the start of the period.
void Verifica_Adicional_11()
{
    Verifica_Uma_Vez(QStringLiteral("110035"), [] {
        // The last two characters of the date are read as the month. Text that is no number
        // converts to 0, which max raises to January.
        const int inicio = std::max(1, Declaracao().Da_Periodo_Inicial.right(2).toInt());
        int meses = 0;
        for (int mes = inicio; mes <= 12; ++mes) {
            // The month is set by hand because Posiciona_Mes and L11 take it from Mes_Atual. The
            // loop leaves it changed, so this check must not be called from inside a month walk.
            Mes_Atual = mes;
            if (Posiciona_Mes(Rs_Ficha_11) && L11(4) > Valor())
                ++meses;
        }
        return meses >= 2;
    });
}

// A line against the value transported into it for the month; the flag says
// which way it differs.
void Confere_Transporte_Mes(const Registros_Ficha &rs, int linha, bool abaixo, int parametro)
{
    Executa_Verificacao(QStringLiteral("001430"), [&] {
        const Valor valor = Valor_Linha(rs, linha, 1);
        const Valor transportado = Valor_Transportado(linha, 1, Mes_Atual);
        // Every difference is recorded, but the flag is marked in one direction only. With abaixo
        // true, 90 against a transported 100 marks it, while 110 is recorded without the flag.
        if (valor != transportado)
            Registra_Mes(QStringLiteral("001430"), linha);
        if (abaixo ? valor < transportado : valor > transportado)
            Marca_Parametro_Valor(parametro);
    });
}

void Verifica_Mes_11()
{
    Verifica_Mes(QStringLiteral("110030"), [] { return Base_Calculo(Rs_Ficha_11) == 0 && L11(1) < Valor(); });
    Verifica_Mes(QStringLiteral("110060"), [] {
        const Valor deducoes = Soma_Mes(11, {8, 9, 10, 11, 12});
        const Valor restante = Soma_Mes(11, {2, 3, 4}) - Soma_Mes(11, {5, 6, 7});
        return deducoes > Valor() && restante < deducoes;
    });
    Verifica_Mes(QStringLiteral("110040"), [] { return L11(5) > Soma_Mes(11, {2, 3, 4}); });
    Verifica_Mes(QStringLiteral("110045"),
                 [] { return L11(6) > Valor() && Soma_Mes(11, {2, 4}) - L11(5) < L11(6); });
    // When the mask marks no month the function gives 0, which is no month's number, so nothing is
    // recorded.
    Verifica_Mes(QStringLiteral("110033"),
                 [] { return Mes_Atual == Primeiro_Mes_Mascara(QStringLiteral("11")) && L11(4) > Valor(); });
}

// ---- Sheet 12 ------------------------------------------------------------------------------

bool Situacao_Normal()
{
    // Normal means that the reference year is the calendar year. Sheets 12 and 16 choose their
    // whole set of checks by this.
    return Ano_Referencia == VarPublica::Ano_Calendario;
}

bool Variante_A()
{
    return Variante_Ficha == u"12A";
}

// The code of variant 12A or of 12B.
QString Codigo_12(const char *a, const char *b)
{
    return QString::fromLatin1(Variante_A() ? a : b);
}

Valor L12(int linha)
{
    return Valor_Linha(Rs_Ficha_12, linha, 1);
}

// An amount above p % of line 1 plus 1, in double precision as the limit is
// stated; equal to the limit is within it.
bool Acima_Do_Percentual(const Valor &valor, double percentual)
{
    return valor.paraDouble() > percentual * L12(1).paraDouble() + 1;
}

// The margin of one unit for the limits compared as Valor; Acima_Do_Percentual adds its own.
const Valor Um = Valor::deInteiro(1);

void Verifica_Retencoes_12()
{
    const bool a = Variante_A();
    // The lines of 12B stand four lower than those of 12A: 11 for 15, and 12 and 13 for 16 and 17.
    // The list type is spelled out because bare braces cannot be operands of a conditional
    // expression.
    Verifica_Retencao_57(Codigo_12("570150", "570170"), 12, a ? std::initializer_list<int>{15}
                                                                : std::initializer_list<int>{11}, 2);
    Verifica_Retencao_57(Codigo_12("570160", "570180"), 12, a ? std::initializer_list<int>{16, 17}
                                                                : std::initializer_list<int>{12, 13}, 1);
}

// The deductions of lines 3 to 9 within their share of line 1.
void Verifica_Percentuais_12()
{
    const bool a = Variante_A();
    Verifica_Limite(Codigo_12("120510", "121510"), 31, [] { return Acima_Do_Percentual(L12(3), 0.04); });
    Verifica_Limite(Codigo_12("120520", "121520"), 32, [a] {
        const Valor outra = L12(a ? 6 : 5);
        return L12(3) > Valor() && outra > Valor() && Acima_Do_Percentual(L12(3) + outra, 0.04);
    });
    Verifica_Limite(Codigo_12("120530", "121530"), 33, [] { return Acima_Do_Percentual(L12(4), 0.04); });
    if (a) {
        Verifica_Limite(QStringLiteral("120540"), 34, [] {
            return L12(4) > Valor() && L12(5) > Valor() && Acima_Do_Percentual(L12(4) + L12(5), 0.04);
        });
        Verifica_Limite(QStringLiteral("120550"), 35, [] { return Acima_Do_Percentual(L12(5), 0.04); });
    }
    // From here on, 12B's counterpart stands one line lower: 6, 7 and 9 of 12A are 5, 6 and 8 of
    // 12B.
    Verifica_Limite(Codigo_12("120560", "121560"), 36, [a] { return Acima_Do_Percentual(L12(a ? 6 : 5), 0.03); });
    Verifica_Limite(Codigo_12("120570", "121570"), 37, [a] { return Acima_Do_Percentual(L12(a ? 7 : 6), 0.01); });
    Verifica_Limite(Codigo_12("120572", "121572"), 40, [a] { return Acima_Do_Percentual(L12(a ? 9 : 8), 0.01); });
}

// Lines 9 to 13 within what lines 1 and 2 leave after the lines before them.
void Verifica_Tetos_12()
{
    const bool a = Variante_A();
    Verifica_Limite(Codigo_12("120610", "121610"), 41, [a] {
        const Valor valor = L12(a ? 10 : 9);
        const Valor antes = a ? Soma_Linhas_Trimestre(12, {3, 4, 5, 6, 7, 8, 9}) : Soma_Linhas_Trimestre(12, {3, 4, 5, 6, 7, 8});
        return valor > Valor() && valor > L12(1) - antes + Um;
    });
    // The limits that follow, including those against sheet 10, exist for 12A only.
    if (!a)
        return;
    Verifica_Limite(QStringLiteral("120575"), 42, [] {
        return L12(11) > Valor()
               && L12(11) > Soma_Linhas_Trimestre(12, {1, 2}) - Soma_Linhas_Trimestre(12, {3, 4, 5, 6, 7, 8, 9, 10}) + Um;
    });
    Verifica_Limite(QStringLiteral("120580"), 43, [] {
        return L12(12) > Valor()
               && L12(12) > Soma_Linhas_Trimestre(12, {1, 2}) - Soma_Linhas_Trimestre(12, {3, 4, 5, 6, 7, 8, 9, 10, 11}) + Um;
    });
    const bool exploracao = Declaracao().In_Lucro_Exploracao == u"1";
    if (exploracao) {
        Verifica_Limite(QStringLiteral("120590"), 44,
                        [] { return L12(11) + L12(12) > Valor_Linha(Rs_Ficha_10, 41, 1); });
        Verifica_Limite(QStringLiteral("120600"), 46, [] { return L12(13) > Valor_Linha(Rs_Ficha_10, 42, 1); });
    } else {
        Verifica_Limite(QStringLiteral("120595"), 45, [] { return L12(11) + L12(12) > Valor(); });
        Verifica_Limite(QStringLiteral("120605"), 47, [] { return L12(13) > Valor(); });
    }
}

// Against sheets 09 and 08, and the transported lines 1 and 2.
void Verifica_Outras_Fichas_12()
{
    const bool a = Variante_A();
    if (a)
        Verifica_Trimestre(QStringLiteral("120050"),
                           [] { return L12(24) == Valor() && Valor_Linha(Rs_Ficha_09, 89, 1) > Valor(); });
    Verifica_Trimestre(Codigo_12("120030", "121030"), [a] {
        const Valor deducoes = a ? Soma_Linhas_Trimestre(12, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
                                 : Soma_Linhas_Trimestre(12, {3, 4, 5, 6, 7, 8, 9, 10});
        return deducoes > Valor() && Soma_Linhas_Trimestre(12, {1, 2}) < deducoes;
    });
    const QString qualificacao = Declaracao().In_Qualificacao_PJ.trimmed();
    if (!a && qualificacao == u"2")
        Verifica_Trimestre(QStringLiteral("121050"),
                           [] { return L12(19) == Valor() && Valor_Linha(Rs_Ficha_09, 69, 1) > Valor(); });
    if (!a && qualificacao == u"3")
        Verifica_Trimestre(QStringLiteral("121055"),
                           [] { return L12(19) == Valor() && Valor_Linha(Rs_Ficha_09, 67, 1) > Valor(); });
    if (a && Declaracao().In_Lucro_Exploracao == u"1") {
        Executa_Verificacao(QStringLiteral("120010"), [] {
            if (Soma_Linhas_Trimestre(8, {40, 41, 42, 43, 44, 45, 46, 47}) <= Valor())
                return;
            if (L12(1) < Valor_Transportado(1, 1, Trimestre_Atual))
                Registra_Periodo(QStringLiteral("120010"), 1);
            if (L12(2) < Valor_Transportado(2, 1, Trimestre_Atual))
                Registra_Periodo(QStringLiteral("120020"), 2);
        });
    }
    for (int linha : {1, 2}) {
        Executa_Verificacao(QStringLiteral("001430"), [linha] {
            const Valor transportado = Valor_Transportado(linha, 1, Trimestre_Atual);
            if (L12(linha) != transportado)
                Registra_Periodo(QStringLiteral("001430"), linha);
            if (L12(linha) < transportado)
                Marca_Parametro_Valor(linha == 1 ? 18 : 19);
        });
    }
}

// A declaration in special situation: two 1 % limits and nothing else.
void Verifica_Situacao_Especial_12()
{
    const bool a = Variante_A();
    Verifica_Limite(Codigo_12("120573", "121573"), 38, [a] { return Acima_Do_Percentual(L12(a ? 8 : 7), 0.01); });
    Verifica_Limite(Codigo_12("120574", "121574"), 39, [a] {
        // Unlike the joint limits of the normal situation, this one does not ask for both lines to
        // be positive.
        return Acima_Do_Percentual(a ? L12(7) + L12(8) : L12(6) + L12(7), 0.01);
    });
}

// ---- Sheet 16 ------------------------------------------------------------------------------

Valor L16(int linha)
{
    return Valor_Linha(Rs_Ficha_16, linha, 1);
}

// Line 3 above 30 % of line 2, in double precision.
bool Acima_De_30_Por_Cento()
{
    return L16(3).paraDouble() > 0.3 * L16(2).paraDouble();
}

// Which issue a positive line 3 is, by the company's form, qualification,
// entity type and activity; empty when none.
QString Pendencia_Linha_3_16()
{
    const tpDeclaracao &d = Declaracao();
    const QString forma = d.In_Forma_Tributacao.trimmed();
    const QString teto = Acima_De_30_Por_Cento() ? QStringLiteral("160070") : QString();
    if (forma == u"6")
        return QStringLiteral("160080");
    // For form "7", entity types 06 and 11 are held to the 30 % limit; any other type, a blank one
    // included, gets 160080.
    if (forma == u"7")
        return Um_De(d.In_Tipo_Entidade_Imunes_Isentas, {u"06", u"11"}) ? teto : QStringLiteral("160080");
    if (d.In_Qualificacao_PJ.trimmed() != u"1")
        return teto;
    const QString atividade = d.Co_Atividade_Economica.trimmed();
    // A blank activity must leave before the comparison below, which would otherwise treat it as a
    // different activity.
    if (atividade.isEmpty())
        return QString();
    return atividade != u"6622300" ? QStringLiteral("160080") : teto;
}

void Verifica_Bases_16()
{
    Verifica_Mes(QStringLiteral("160010"), [] {
        const int base16 = Base_Calculo(Rs_Ficha_16);
        const int base11 = Base_Calculo(Rs_Ficha_11);
        // Only 0 against 1 is a contradiction. If either sheet gives -1, for a missing row or an
        // unknown basis, neither side of the condition holds.
        return (base16 == 0 && base11 == 1) || (base16 == 1 && base11 == 0);
    });
}

void Verifica_Mes_16()
{
    Verifica_Mes(QStringLiteral("160040"), [] { return Base_Calculo(Rs_Ficha_16) == 0 && L16(1) < Valor(); });
    Executa_Verificacao(QStringLiteral("160070"), [] {
        if (L16(3) <= Valor())
            return;
        const QString codigo = Pendencia_Linha_3_16();
        if (!codigo.isEmpty())
            Registra_Mes(codigo);
    });
    Verifica_Mes(QStringLiteral("160100"), [] {
        const Valor deducoes = Soma_Mes(16, {6, 7, 8, 9, 10});
        return deducoes > Valor() && Soma_Mes(16, {2}) - Soma_Mes(16, {3, 4, 5}) < deducoes;
    });
    Verifica_Bases_16();
    Verifica_Mes(QStringLiteral("160045"), [] { return Base_Calculo(Rs_Ficha_16) == 0 && L16(3) > Valor(); });
}

void Verifica_Transportes_16()
{
    Confere_Transporte_Mes(Rs_Ficha_16, 2, true, 31);
    if (Base_Calculo(Rs_Ficha_16) == 1 && Mes_Atual != Primeiro_Mes_Mascara(QStringLiteral("16")))
        Confere_Transporte_Mes(Rs_Ficha_16, 5, false, 32);
}

}

bool Mes_Tem_Valor_Ficha_16()
{
    // Negative amounts count as values too, since the test is for anything other than zero.
    for (int linha = 1; linha <= 12; ++linha)
        if (L16(linha) != Valor())
            return true;
    return false;
}

bool Mes_Tem_Valor_Ficha_11()
{
    for (int linha = 1; linha <= 14; ++linha)
        if (linha != 13 && L11(linha) != Valor())
            return true;
    return false;
}

void Verifica_Ficha_10()
{
    Localiza_Ficha(QStringLiteral("10"));
    if (Ficha_Atual.isEmpty())
        return;
    Percorre_Trimestres(Rs_Ficha_10, Verifica_Trimestre_10);
}

void Verifica_Ficha_11()
{
    Localiza_Ficha(QStringLiteral("11"));
    if (Ficha_Atual.isEmpty())
        return;
    // Comes before the month walk because it runs through the months itself and changes Mes_Atual.
    Verifica_Adicional_11();
    Verifica_Retencao_57(QStringLiteral("570130"), 11, {8}, 2);
    Verifica_Retencao_57(QStringLiteral("570140"), 11, {10, 11}, 1);

    // Set by any month and never taken back, so one month with a value is enough to skip the
    // checks at the end.
    bool temValor = false;
    Percorre_Meses(Rs_Ficha_11, [&] {
        Verifica_Mes_11();
        if (Mes_Tem_Valor_Ficha_11())
            temValor = true;
        Confere_Transporte_Mes(Rs_Ficha_11, 2, true, 15);
        Confere_Transporte_Mes(Rs_Ficha_11, 3, true, 16);
        Confere_Transporte_Mes(Rs_Ficha_11, 7, false, 17);
    });
    if (temValor)
        return;
    if (Um_De(Declaracao().In_Qualificacao_PJ, {u"2", u"3"}))
        Verifica_Uma_Vez(QStringLiteral("110080"), [] { return Soma_Linhas(12, {15, 16}) > Valor(); });
    else
        Verifica_Uma_Vez(QStringLiteral("110070"), [] { return Soma_Linhas(12, {19, 20}) > Valor(); });
}

void Verifica_Ficha_12()
{
    Localiza_Ficha(QStringLiteral("12"));
    if (Ficha_Atual.isEmpty())
        return;
    const bool normal = Situacao_Normal();
    if (normal)
        Verifica_Retencoes_12();
    Percorre_Trimestres(Rs_Ficha_12, [normal] {
        if (!normal) {
            Verifica_Situacao_Especial_12();
            return;
        }
        Verifica_Percentuais_12();
        Verifica_Tetos_12();
        Verifica_Outras_Fichas_12();
    });
}

void Verifica_Ficha_16()
{
    Localiza_Ficha(QStringLiteral("16"));
    if (Ficha_Atual.isEmpty())
        return;
    const bool normal = Situacao_Normal();
    bool temValor = false;
    Percorre_Meses(Rs_Ficha_16, [&] {
        // Here temValor stays false for the whole walk, so the return after it is needed to keep
        // the checks for an empty sheet from running.
        if (!normal) {
            Verifica_Bases_16();
            return;
        }
        Verifica_Mes_16();
        // Once a month with a value is found, later months are not searched.
        if (!temValor)
            temValor = Mes_Tem_Valor_Ficha_16();
        Verifica_Transportes_16();
    });
    if (!normal)
        return;
    Verifica_Retencao_57(QStringLiteral("570250"), 16, {9, 10}, 2);
    Verifica_Retencao_57(QStringLiteral("570260"), 16, {7, 8}, 1);
    if (temValor)
        return;
    const tpDeclaracao &d = Declaracao();
    // The two sets of forms share no code, so at most one of these checks runs, and a form in
    // neither set runs none.
    if (Um_De(d.In_Forma_Tributacao, {u"1", u"4", u"8", u"9"}))
        Verifica_Uma_Vez(QStringLiteral("160110"), [] { return Soma_Linhas(17, {81, 82}) > Valor(); });
    if (Um_De(d.In_Forma_Tributacao, {u"6", u"7"}) && d.In_Forma_Apuracao != u"3")
        Verifica_Uma_Vez(QStringLiteral("160120"), [] { return Soma_Linhas(18, {4, 5}) > Valor(); });
}

}
