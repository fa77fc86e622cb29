// The cross-sheet checks of the result sheets 06 and 07 and of the
// exploration profit (sheet 08).
#include "verification/LimLegal.h"

#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

namespace LimLegal {

namespace {

// Compares lines of sheets 06, 07 and 08 with each other, with the declaration's answers and with
// sheets 29, 55 and 56, and records an issue code when they disagree. The three entry points at
// the end call Localiza_Ficha first and stop when Ficha_Atual is empty; Variante_Ficha then
// decides which line numbers and codes apply. Checks of one quarter run inside Percorre_Trimestres
// and record with Registra_Periodo. Checks on totals over the whole sheet run once after the walk
// and record with Registra_Simples, so they are not repeated for each quarter.
const tpDeclaracao &Declaracao()
{
    return User_Types_Public::Declaracao_Corrente;
}

// Only an exact "1" counts, so a blank answer switches off the checks that depend on it.
bool Tributacao_Real()
{
    return Declaracao().In_Forma_Tributacao == u"1";
}

// The sum of a sheet's line over all its rows: every quarter and value column.
Valor Soma_Linha(int ficha, int linha)
{
    return Soma_Campo_Ficha(VarPublica::Tabela_Ficha[ficha], QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0')));
}

// A line's two value columns together.
Valor Duas_Colunas(const Registros_Ficha &rs, int linha)
{
    return Valor_Linha(rs, linha, 1) + Valor_Linha(rs, linha, 2);
}

// ---- Sheets 06 and 07 ----------------------------------------------------------------------

// The result of the period is not zero: with rural activity variant A looks
// at both activities' columns.
void Verifica_Resultado(const Registros_Ficha &rs, const QString &codigoA, const QString &codigoB,
                        const QString &codigoC)
{
    // Only the last letter is looked at, so 06A and 07A share one branch; any other ending runs no
    // check.
    const QString variante = Variante_Ficha.right(1);
    if (variante == u"A") {
        Executa_Verificacao(codigoA, [&] {
            // With 0 in column 1 and 500 in column 2, the issue is recorded only when there is no
            // rural activity, because column 2 is then ignored.
            const bool zero = Valor_Linha(rs, 69, 1) == Valor()
                              && (!Atividade_Rural() || Valor_Linha(rs, 69, 2) == Valor());
            if (zero)
                Registra_Periodo(codigoA);
        });
    } else if (variante == u"B" || variante == u"C") {
        const int linha = variante == u"B" ? 78 : 50;
        const QString &codigo = variante == u"B" ? codigoB : codigoC;
        Executa_Verificacao(codigo, [&] {
            if (Valor_Linha(rs, linha, 1) == Valor())
                Registra_Periodo(codigo);
        });
    }
}

// A line that holds a value on sheet 06 is not left empty on sheet 07.
void Verifica_06_Com_07(const QString &prefixo)
{
    // The test goes one way: a value that stands on sheet 07 alone is not reported.
    if (Variante_Ficha == u"07B" || Variante_Ficha == u"07C") {
        const bool b = Variante_Ficha == u"07B";
        const int linha = b ? 80 : 52;
        const QString codigo = b ? QStringLiteral("071005") : QStringLiteral("072005");
        Executa_Verificacao(codigo, [&] {
            if (Valor_Linha(Rs_Ficha_06, linha, 1) != Valor() && Valor_Linha(Rs_Ficha_07, linha, 1) == Valor())
                Registra_Periodo(codigo);
        });
    } else if (Variante_Ficha == u"07A") {
        const QString codigo = prefixo + QStringLiteral("005");
        Executa_Verificacao(codigo, [&] {
            // The columns are tested as a sum, so 100 and -100 together count as zero.
            if (Duas_Colunas(Rs_Ficha_06, 71) != Valor() && Duas_Colunas(Rs_Ficha_07, 71) == Valor())
                Registra_Periodo(codigo);
        });
    }
}

// The company declares exports through the exporting company's list (sheet
// 56) but no export revenue on line 1 of the sheet.
void Verifica_Exportadora(int ficha, const QString &codigo)
{
    if (!Tributacao_Real() || Declaracao().In_Pj_Com_Exportadora != u"1")
        return;
    Executa_Verificacao(codigo, [&] {
        // One quarter with revenue is enough to satisfy the check, since the total covers all
        // rows. Sheet 56 is only searched when that total is zero.
        if (Soma_Linha(ficha, 1) == Valor()
            && Existe_Registro(56, {{QStringLiteral("Valor_Exportado"), QStringLiteral("<>"), 0}}))
            Registra_Simples(codigo);
    });
}

// Sales to exporting companies (line 2) against the answer and the list of sheet 55.
void Verifica_Vendas_Exportadora(const QString &prefixo)
{
    // An answer other than "0" or "1" runs neither check, and "1" also needs taxation on real
    // profit.
    const QString &vendas = Declaracao().In_Efetuou_Vendas_Exportadora;
    if (vendas == u"0") {
        Executa_Verificacao(prefixo + QStringLiteral("015"), [&] {
            if (Soma_Linha(7, 2) > Valor())
                Registra_Simples(prefixo + QStringLiteral("015"));
        });
    }
    if (Tributacao_Real() && vendas == u"1") {
        Executa_Verificacao(prefixo + QStringLiteral("020"), [&] {
            if (Soma_Linha(7, 2) != Soma_Campo_Ficha(VarPublica::Tabela_Ficha[55], QStringLiteral("Va_Venda")))
                Registra_Simples(prefixo + QStringLiteral("020"));
        });
    }
}

// The interest paid to related persons abroad against the answer on
// operations abroad and lines 24 to 27 of sheet 29.
void Verifica_Ficha_29_Juros(const QString &prefixoA)
{
    int linha = 45;
    QString prefixo = prefixoA;
    if (Variante_Ficha == u"07B") {
        linha = 57;
        prefixo = QStringLiteral("071");
    } else if (Variante_Ficha == u"07C") {
        linha = 28;
        prefixo = QStringLiteral("072");
    }
    const QString &exterior = Declaracao().In_Oper_Exterior_Pessoa;
    if (exterior == u"0") {
        Executa_Verificacao(prefixo + QStringLiteral("030"), [&] {
            if (Soma_Linha(7, linha) != Valor())
                Registra_Simples(prefixo + QStringLiteral("030"));
        });
    } else if (exterior == u"1" && Tributacao_Real()) {
        Executa_Verificacao(prefixo + QStringLiteral("040"), [&] {
            // The four lines go in as one expression and come back as a single total, which is
            // compared with the line over all quarters and both columns.
            const Valor juros = Soma_Campo_Ficha(VarPublica::Tabela_Ficha[29],
                                                 QStringLiteral("Linha_24+Linha_25+Linha_26+Linha_27"));
            if (Soma_Linha(7, linha) != juros)
                Registra_Simples(prefixo + QStringLiteral("040"));
        });
    }
}

// ---- Sheet 08 ----------------------------------------------------------------------------------

void Verifica_Trimestre_08()
{
    const Registros_Ficha &f08 = Rs_Ficha_08;
    Executa_Verificacao(QStringLiteral("080005"), [&] {
        if (Valor_Linha(f08, 4, 1) > Valor())
            Registra_Periodo(QStringLiteral("080005"));
    });
    Executa_Verificacao(QStringLiteral("080010"), [&] {
        if (Valor_Linha(f08, 39, 1) == Valor())
            return;
        // The filter on the quarter is needed because the sum otherwise runs over all rows, and
        // revenue of another quarter would hide a quarter that has none.
        const Valor receitas = Soma_Campo_Ficha(
            VarPublica::Tabela_Ficha[8],
            QStringLiteral("Linha_01+Linha_02+Linha_03+Linha_04+Linha_05+Linha_06+Linha_07+Linha_08+Linha_09+Linha_10"),
            {{QStringLiteral("In_Trimestre"), Trimestre_Atual}});
        if (receitas == Valor())
            Registra_Periodo(QStringLiteral("080010"));
    });
    Executa_Verificacao(QStringLiteral("080017"), [&] {
        if (Valor_Linha(f08, 11, 1) != Duas_Colunas(Rs_Ficha_07, 16))
            Registra_Periodo(QStringLiteral("080017"));
    });
    // A positive line of sheet 08 equals the same amount of sheet 07.
    const auto compara = [&](const QString &codigo, int linha08, int linha07) {
        Executa_Verificacao(codigo, [&] {
            const Valor v = Valor_Linha(f08, linha08, 1);
            if (v > Valor() && v != Duas_Colunas(Rs_Ficha_07, linha07))
                Registra_Periodo(codigo);
        });
    };
    compara(QStringLiteral("080037"), 19, 41);
    compara(QStringLiteral("080057"), 31, 19);
    // The lines that other sheets carry into sheet 08, exactly.
    for (int linha : {13, 15, 18, 27, 29, 37, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 12, 16, 17, 21, 28, 30, 33, 34,
                      35, 36})
        Executa_Verificacao(QStringLiteral("001430"),
                            [&] { Confere_Transporte(f08, linha, Rotulo_Periodo, Trimestre_Atual); });
}

}

void Verifica_Ficha_06()
{
    Localiza_Ficha(QStringLiteral("06"));
    if (Ficha_Atual.isEmpty())
        return;
    const QString prefixo = Prefixo_Atividade(QStringLiteral("06"));
    Percorre_Trimestres(Rs_Ficha_06, [] {
        // The rural answer only changes the code for variant A. The codes for B and C are passed
        // along each time and the variant decides which one is used.
        Verifica_Resultado(Rs_Ficha_06, Atividade_Rural() ? QStringLiteral("063070") : QStringLiteral("060070"),
                           QStringLiteral("061070"), QStringLiteral("062070"));
    });
    // Stays outside the walk because it sums over all quarters; inside, the same issue would be
    // recorded once per quarter.
    if (Variante_Ficha == u"06A")
        Verifica_Exportadora(6, prefixo + QStringLiteral("010"));
}

void Verifica_Ficha_07()
{
    Localiza_Ficha(QStringLiteral("07"));
    if (Ficha_Atual.isEmpty())
        return;
    const QString prefixo = Prefixo_Atividade(QStringLiteral("07"));
    Percorre_Trimestres(Rs_Ficha_07, [&] {
        Verifica_Resultado(Rs_Ficha_07, prefixo + QStringLiteral("070"), QStringLiteral("071070"),
                           QStringLiteral("072070"));
        // Belongs in the walk because it compares single quarters of both sheets and records with
        // the period.
        Verifica_06_Com_07(prefixo);
    });
    if (Variante_Ficha == u"07A") {
        Verifica_Exportadora(7, prefixo + QStringLiteral("010"));
        Verifica_Vendas_Exportadora(prefixo);
    }
    // Not limited to 07A, since it picks the line and prefix of 07B and 07C itself.
    Verifica_Ficha_29_Juros(prefixo);
}

void Verifica_Ficha_08()
{
    Localiza_Ficha(QStringLiteral("08"));
    if (Ficha_Atual.isEmpty())
        return;
    Percorre_Trimestres(Rs_Ficha_08, Verifica_Trimestre_08);
}

}
