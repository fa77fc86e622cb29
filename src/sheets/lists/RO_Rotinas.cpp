/*
 * Describes one record list that serves two sheets, by filling a Familia and handing it to
 * Listas_Pais_Valores::Descricao. The sheet number given is 42; porFicha is what keeps the rows of
 * each sheet apart.
 */
#include "RO_Rotinas.h"

#include "Listas_Pais_Valores.h"
#include "foundation/VarPublica.h"

namespace RO_Rotinas {

Descricao_Lista Descricao()
{
    using Listas_Pais_Valores::Coluna_Valor;
    Listas_Pais_Valores::Familia f;
    f.formulario = QStringLiteral("frmRoyaltiesRecebidosPagos");
    f.tag = QStringLiteral("RO01");
    f.grade = QStringLiteral("TDBGRO_Recebidos_Pagos");
    f.ficha = 42;
    f.modo = &VarPublica::Modo_Lista_RO;
    f.porFicha = true;
    // The last entry also gives a third text, whose ending "Direitos_Rel_Cultivares" differs from
    // its column Va_Direitos_Cultivares. The other entries leave that member at its default, so
    // dropping the text would lose the difference.
    f.valores = {
        {QStringLiteral("Va_Direitos_Rel_Software"),
         QStringLiteral("Exploração Econômica dos Direitos Patrimoniais do Autor Relativos a Software")},
        {QStringLiteral("Va_Direitos_Exc_Software"),
         QStringLiteral("Exploração Econômica dos Direitos Patrimoniais do Autor, Exceto Software")},
        {QStringLiteral("Va_Direitos_Marcas"), QStringLiteral("Exploração Econômica dos Direitos Patrimoniais de Marcas")},
        {QStringLiteral("Va_Direitos_Patentes"),
         QStringLiteral("Exploração Econômica dos Direitos Patrimoniais de Patentes e de Desenho Industrial")},
        {QStringLiteral("Va_Know_How"), QStringLiteral("Exploração de Know-How")},
        {QStringLiteral("Va_Franquias"), QStringLiteral("Exploração de Franquias")},
        {QStringLiteral("Va_Direitos_Cultivares"),
         QStringLiteral("Exploração dos Direitos Relativos à Propriedade Intelectual Referente a Cultivares"),
         QStringLiteral("TDBNVa_Direitos_Rel_Cultivares")},
    };
    return Listas_Pais_Valores::Descricao(f);
}

}
