// The program folder of the backup benchmarks: the largest declaration, the
// program's state as the backup menu leaves it, and the boxes answered.
#pragma once

#include "Declaracao_Maxima.h"
#include "TestSupport.h"
#include "foundation/VarPublica.h"

namespace Copia_Maxima_Bm {

struct Ambiente
{
    ProgramaTemporario programa;
    ScriptedResponder respostas;
    int chave = 0;

    Ambiente()
    {
        programa.abre();
        VarPublica::Versao_Banco = QStringLiteral("KOVA2011100");
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Modo_Edicao = QStringLiteral("Menu");
        chave = Declaracao_Maxima_Bm::Declaracao_Maxima();
    }
};

}
