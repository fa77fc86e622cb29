#pragma once
#include "foundation/Cadeia.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

#include <QString>

// The identification of the current declaration as the import dialog's panel
// and the pendency window show it: a field that is not set shows nothing.
namespace Identificacao_Importacao {

inline QString Nome()
{
    return Cadeia::Apara(User_Types_Public::Declaracao_Corrente.No_Nome_Empresarial);
}

inline QString CNPJ()
{
    const QString cnpj = Cadeia::Apara(User_Types_Public::Declaracao_Corrente.Nu_CNPJ);
    return cnpj.isEmpty() ? QString() : Mascara::formata(cnpj, Mascara::Padrao_CNPJ);
}

// The calendar year of a declaration in normal situation, the exercise of one
// in special situation.
inline QString Ano()
{
    const QString situacao = Cadeia::Apara(User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao);
    return situacao == u"0" ? VarPublica::Ano_Calendario : situacao == u"1" ? VarPublica::Ano_Exercicio : QString();
}

inline QString Tipo()
{
    const QString retificadora = Cadeia::Apara(User_Types_Public::Declaracao_Corrente.In_Retificadora);
    return retificadora == u"0"   ? QStringLiteral("Original")
           : retificadora == u"1" ? QStringLiteral("Retificadora")
                                  : QString();
}

}
