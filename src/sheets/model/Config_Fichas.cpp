#include "Config_Fichas.h"

#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

#include <QVariant>

#include <array>

namespace Config_Fichas {

namespace {

using Linha_Dicionario = std::array<QVariant, 30>;

short Inteiro(const QVariant &valor)
{
    return static_cast<short>(valor.toInt());
}

// The row's columns in the order of the definition's fields.
tpDefinicaoFicha Definicao(const Linha_Dicionario &c)
{
    tpDefinicaoFicha d;
    d.Nu_Ficha = c[0].toString();
    d.In_Mensal_Trimestral_Anual = c[1].toString();
    d.No_Descricao = c[2].toString();
    d.No_Descricao_Impressao = c[3].toString();
    d.No_Pasta = c[4].toString();
    d.Nu_Max_Colunas = Inteiro(c[5]);
    d.Nu_Max_Linhas = Inteiro(c[6]);
    d.Nu_Pri_Col_Captacaocol1 = Inteiro(c[7]);
    d.Nu_Ult_Col_Captacaocol1 = Inteiro(c[8]);
    d.Nu_Pri_Lin_Util_col1 = Inteiro(c[9]);
    d.Nu_Ult_Lin_Util_col1 = Inteiro(c[10]);
    d.Nu_Pri_Lin_Foco_col1 = Inteiro(c[11]);
    d.Nu_Pri_Col_Captacaocol2 = Inteiro(c[12]);
    d.Nu_Ult_Col_Captacaocol2 = Inteiro(c[13]);
    d.Nu_Pri_Lin_Util_col2 = Inteiro(c[14]);
    d.Nu_Ult_Lin_Util_col2 = Inteiro(c[15]);
    d.Nu_Pri_Lin_Foco_col2 = Inteiro(c[16]);
    d.Nu_Pri_Col_Captacaocol3 = Inteiro(c[17]);
    d.Nu_Ult_Col_Captacaocol3 = Inteiro(c[18]);
    d.Nu_Pri_Lin_Util_col3 = Inteiro(c[19]);
    d.Nu_Ult_Lin_Util_col3 = Inteiro(c[20]);
    d.Nu_Pri_Lin_Foco_col3 = Inteiro(c[21]);
    d.Ds_Cabec_Col1 = c[22].toString();
    d.Ds_Cabec_Col2 = c[23].toString();
    d.Ds_Cabec_Col3 = c[24].toString();
    d.No_Tabela = c[25].toString();
    d.Nu_Tamanho_Registro = Inteiro(c[26]);
    d.Nu_Pri_Cpo_Tabela = Inteiro(c[27]);
    d.nu_ult_cpo_tabela = Inteiro(c[28]);
    d.Nu_Qtd_Colunas = Inteiro(c[29]);
    return d;
}

}

void Carrega_Dicionario_Ficha(const QString &ficha)
{
    const auto &dicionario = VarPublica::Dicionario_Fichas;
    for (const Linha_Dicionario &linha : dicionario) {
        if (linha[0].toString() == ficha) {
            User_Types_Public::Definicao_Ficha = Definicao(linha);
            return;
        }
    }
    // A sheet the dictionary lacks would be built, written or printed with the
    // definition of another: it goes on with the first row, as the callers
    // expect a definition, but the fault in the delivered data is reported, once
    // a run as by every other lookup of the dictionary.
    Geral::Obtem_Atributo_Ficha(ficha, 0);
    User_Types_Public::Definicao_Ficha = dicionario.isEmpty() ? tpDefinicaoFicha() : Definicao(dicionario.first());
}

}
