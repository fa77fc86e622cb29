#pragma once
#include <QString>

// The record of one DECLARACAO row.
struct tpDeclaracao
{
    int In_Declaracao = 0;
    QString Nu_CNPJ;
};

// The records of the open declaration and establishment.
namespace User_Types_Public {

inline tpDeclaracao Declaracao_Corrente;

// Clears the current-declaration record.
void Limpa_Declaracao_Corrente();

}
