#include "RECB_Rotinas.h"

#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Config_Fichas.h"
#include "verification/LimLegal.h"

namespace RECB_Rotinas {

namespace {

const QString E8 = QStringLiteral("Linha_01+Linha_02+Linha_03+Linha_04+Linha_05+Linha_06+Linha_07+Linha_08");
const QString E9 = E8 + QStringLiteral("+Linha_09");
const QString E26 = E9 + QStringLiteral("+Linha_10+Linha_26");

// The sum of an expression over every stored row of the open declaration in
// the data table of a sheet number.
Valor S(int ficha, const QString &expressao)
{
    return LimLegal::Soma_Campo_Ficha(VarPublica::Tabela_Ficha[ficha], expressao);
}

// The revenue of the result sheet: its lines 01 to 09 less its line 10.
Valor Receita_06()
{
    return S(6, E9) - S(6, QStringLiteral("Linha_10"));
}

Valor Total_Por_Qualificacao(const QString &qualificacao, const QString &forma)
{
    if (qualificacao == u"1") {
        if (forma == u"1")
            return Receita_06();
        if (forma == u"2")
            return S(14, E8);
        if (forma == u"3")
            return S(15, E26);
        if (forma == u"4")
            return Receita_06() + S(15, E26);
        if (forma == u"5")
            return S(14, E8) + S(15, E26);
        if (forma == u"8")
            return S(14, E8) + Receita_06();
        if (forma == u"9")
            return S(14, E8) + S(15, E26) + Receita_06();
        return Valor();
    }
    // The financial system's companies take line 33 of the result sheet; the
    // insurers and pension entities line 33 of sheet 04's table. Neither has
    // a revenue under forms 2, 5, 8 and 9.
    const int fichaLinha33 = qualificacao == u"2" ? 6 : qualificacao == u"3" ? 4 : 0;
    if (fichaLinha33 == 0)
        return Valor();
    if (forma == u"1")
        return S(fichaLinha33, QStringLiteral("Linha_33"));
    if (forma == u"3")
        return S(15, E26);
    if (forma == u"4")
        return S(fichaLinha33, QStringLiteral("Linha_33")) + S(15, E26);
    return Valor();
}

}

Valor Calcula_Receita_Bruta_Total(bool &foraDaFaixa)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const QString forma = d.In_Forma_Tributacao.trimmed();
    try {
        Valor total = Total_Por_Qualificacao(d.In_Qualificacao_PJ.trimmed(), forma);
        // Immune and exempt entities declare their revenue in sheet 39, but
        // for the entity type "06".
        if (forma == u"6" || (forma == u"7" && d.In_Tipo_Entidade_Imunes_Isentas.trimmed() != u"06"))
            total = S(39, QStringLiteral("Linha_02"));
        if (total.naFaixaDeclaracao())
            return total;
    } catch (const FalhaCalculo &) {
        // A sum beyond what an amount holds is far beyond the range too.
    }
    foraDaFaixa = true;
    return Valor();
}

void Instala_Rotinas()
{
    Config_Fichas::Calcula_Receita_Bruta_Total = [] {
        bool foraDaFaixa = false;
        return Calcula_Receita_Bruta_Total(foraDaFaixa);
    };
}

}
