#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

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

// ---------------------------------------------------------------- opening a sheet
// What opening a node decides, apart from the widgets (Tree_View_Fichas.cpp).
// The counts and look-ups work on the open declaration
// (User_Types_Public::Declaracao_Corrente); a failing database, or a table name
// the schema lacks, raises RuntimeError::Raised.

// The titles that the opening and the hiding of nodes look for.
inline const QString Titulo_Estabelecimentos = QStringLiteral("Estabelecimentos Industriais ou Equiparados - F19");
inline const QString Titulo_Estabelecimento_Corrente = QStringLiteral("Estabelecimento Corrente");

// The form that shows a sheet, and the help topic set before it is shown.
struct tpFormularioFicha
{
    QString Formulario;                // the form's name: "frmGenericoUmaColuna", "frmDadPJ" ...
    int Contexto_Ajuda = -1;           // -1: VarPublica::Contexto_Ajuda is left as it is
    QString Pai;                       // the sheet whose rows the sheet depends on: "30", "32", "34", "64"
};

// The form of a sheet code; nothing for a code no form shows (a group's empty code).
std::optional<tpFormularioFicha> Formulario_Ficha(const QString &ficha);
// Every form the sheet tree can name, once each, in alphabetical order.
QStringList Formularios_Arvore();
// The sheet codes a form shows ("30" and "32" for one form), in code order.
QStringList Fichas_Formulario(const QString &formulario);

// Rows of a table that belong to the open declaration.
int Conta_Registros_Declaracao(const QString &tabela);
// Rows of a sheet in a table shared by several sheets (In_Ficha); for sheet
// "34" the rows of the declaration in the table.
int Conta_Linhas_Ficha(const QString &ficha, const QString &tabela);
// The key of the first row of a sheet by its order (In_Seq_Ent_Sai by
// Nu_Ordem; for "34", In_Seq_Empresa in stored order); 0 when it has none.
int Obtem_Primeira_Sequencia(const QString &ficha, const QString &tabela);
// Consortia of sheet 64 led by the declarant (In_Condicao_Declarante "1").
int Conta_Consorcios_Lider();
// Whether the current consortium (VarPublica::Seq_Participacao_Corrente) is one
// the declarant does not lead; false when it is not stored.
bool Consorcio_Corrente_Nao_Lider();
// The first consortium of sheet 64; 0 when there is none.
int Obtem_Primeiro_Consorcio();
// Whether the key is a row of the parent sheet ("30" an export, "32" an
// import, "34" a company abroad, "64" a consortium) in the open declaration.
bool Existe_Linha_Pai(const QString &fichaPai, int chave);

// The root group of the node numbered numero (from 1) in a folder's table: the
// title of the nearest entry at or before it that has no parent.
QString Titulo_Raiz(int pasta, int numero);

// Opening a node under a root group of "Informações" or "IPI": chooses the
// first row as the current parent of the dependent sheets of that group where
// none is current, and says whether the root is to be expanded.
bool Prepara_Raiz(const QString &raiz);

// The reason a dependent sheet (31, 33, 35, 65) cannot be filled now, shown in
// the blocking window in place of its form; empty when the form may open. A
// current parent row that is no longer stored (deleted since it was chosen)
// gives way to the first remaining row, or to none.
QString Verifica_Ficha_Dependente(const QString &ficha);

// The text of the node "Estabelecimento Corrente": the declarant's root (the
// first eight digits of its CNPJ) and the establishment's six stored digits,
// read as one number and shown with a hyphen before its last two digits.
// Empty when the establishment has no number.
QString Texto_No_Estabelecimento(const QString &cnpjDeclarante, const QString &numero);

}
