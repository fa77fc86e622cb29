#pragma once
#include <QString>

#include <array>
#include <functional>

// The folders and sheets of the open declaration, chosen in code from its
// answers, and the table of its enabled sheets. A model without widgets: the
// main window fills its folder buttons and trees from it, and the writer, the
// printer and the import rebuild it for the declaration they process.
namespace Tree_View {

constexpr int Qtd_Pastas = 7;          // folder slots, by the position of their button
constexpr int Qtd_Nos_Pasta = 101;     // entries of a folder's node table

// One node of a folder's tree. Entry i of a node table is the node shown at
// position i + 1, and its number is that position.
struct tpNoPasta
{
    QString Nu_No;                     // the tree node's key is "n" followed by it
    QString No_Pai;                    // number of the parent node; empty for a root
    QString No_Titulo;
    QString In_Nivel;                  // "0" root, "1" child of No_Pai (any depth)
    QString In_Grupo;                  // "1": expanded together with its root
    QString Nu_Ficha;                  // the sheet the node opens; empty for a group
    int In_Visivel = 0;                // -1 shown, 0 hidden
    int Nu_Indice_No = 0;              // index of the node in the tree control once added
    QString No_Titulo_Exibido;         // the title shown, which the tree may replace

    bool operator==(const tpNoPasta &) const = default;
};

using tpNosPasta = std::array<tpNoPasta, Qtd_Nos_Pasta>;

// One node table per folder index.
inline std::array<tpNosPasta, Qtd_Pastas> Nos_Pastas;

// Sets the main window's folder buttons from VarPublica::Pastas_Arvore and
// VarPublica::Ultima_Pasta: buttons 0 to the last folder captioned, enabled and
// visible, the others hidden and disabled. The window installs it; headless,
// nothing.
inline std::function<void()> Ajusta_Botoes_Pastas = [] {};

// Rebuilds every folder and node table of the open declaration
// (User_Types_Public::Declaracao_Corrente) and sets the folder buttons.
void Escolhe_Pastas();

// The builders: each fills the node table of the folder index given from the
// open declaration's answers, every node shown, and returns the number of
// nodes it built (groups included).
int Monta_Pasta_Cadastro(int pasta);
int Monta_Pasta_IRPJ(int pasta);
int Monta_Pasta_CSLL(int pasta);
int Monta_Pasta_IPI(int pasta);
int Monta_Pasta_Informacoes(int pasta);
int Monta_Pasta_Previdenciarias(int pasta);

// Rebuilds the folders (Escolhe_Pastas) and then VarPublica::Fichas_Declaracao:
// every sheet of the tree in tree order, with its dictionary facts.
void Monta_Arvore_Fichas();

}
