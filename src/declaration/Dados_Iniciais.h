#pragma once
#include "foundation/User_Types_Public.h"

#include <QString>

#include <array>

// The texts of sheet 01, the read-only summary of the answers a declaration was
// created with: one text per line of the sheet, each its fixed caption followed
// by the value, and which lines and frames the form shows.
namespace Dados_Iniciais {

constexpr int Qtd_Textos = 46;
using Textos = std::array<QString, Qtd_Textos>;

// Where the form's frames stand (twips) for the forms of taxation of immune and
// exempt entities and for the others.
struct Alturas_Quadros
{
    int Frame8 = 0;
    int Topo_Frame1 = 0;
    int Corpo = 0;
    int Painel = 0;
};

struct Tela
{
    Dados_Iniciais::Textos Textos;
    // The lines the form hides (8, 12, 23 share one place; 33 to 42 go for
    // immune and exempt entities); every other line is shown, empty or not.
    std::array<bool, Qtd_Textos> Visivel{};
    // Frame5 holds line 8, 12 or 23, whichever applies; Frame2 the foreign
    // operations, Frame3 the answers of items 2, 3, 4, 8, 9 and 10, Frame4 line
    // 21 and 45, Frame9 lines 42 and 39.
    bool Frame5 = false;
    bool Frame2 = true;
    bool Frame3 = true;
    bool Frame4 = true;
    bool Frame9 = true;
    Alturas_Quadros Alturas;
};

// Every text as its fixed caption (the lines composed elsewhere empty).
Textos Inicia_Textos();

// The texts and the visibility of the sheet for a declaration record. The names
// of the situation and of the form of taxation are read from their code tables;
// a failing database raises RuntimeError::Raised.
Tela Monta_Textos(const tpDeclaracao &declaracao);

// "SIM" for an answer whose number is 1, "NÃO" for 0 (an empty answer
// included), nothing for any other.
QString Sim_Nao(const QString &resposta);

// The value laid out in the pattern: each "x" takes the next character of the
// value, every other character of the pattern is put between them; the layout
// stops where the value ends.
QString Dispoe(const QString &valor, const QString &padrao);

}
