#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

// State that the modules of the program share for the whole run.
namespace VarPublica {

inline QString Pasta_Aplicativo;               // the program folder, without a closing "/"
inline QString Nome_Banco = QStringLiteral("KOVA2011.MDB");
inline QString Arquivo_Ajuda;                  // the help file of the program folder
inline QString Usuario_Banco;                  // the workgroup account: never logged or shown
inline QString Senha_Banco;

inline QString Versao_Banco;                   // the HEADER version this build requires
inline QString Versao_Aplicativo;
inline QString Complemento_Versao;
inline QString Ano_Calendario;
inline QString Ano_Exercicio;

inline std::array<QString, 14> Nomes_Meses;    // 0 December of the year before .. 13 January after
inline QString Modo_Edicao;                    // "Edicao" or "Menu"
// -1 where a sheet lets a message box appear while it is edited (the user's own
// action), 0 while it loads or refreshes itself.
inline short Mensagens_Ativas = 0;
// -1 while the message service is showing (or deciding on) a box: the tree and
// the sheets ignore their events meanwhile.
inline short Mensagem_Aberta = 0;
// Where a long operation stands, for the central error routine.
inline QString Operacao_Corrente;              // "Importação", "Imprimir Recibo", ...
inline QString Rotina_Corrente;                // the step, in parentheses: "(LerR01)"
inline int Item_Arvore_Corrente = 0;
inline QString Ficha_Corrente;                 // the code of the sheet whose form is open ("61B")

// The main window's navigation.
inline int Pasta_Corrente = 0;                 // index of the open folder
inline QString Origem_Acao;                    // "cmdForms", "TrvForms", "mnuVerif_Pend_Click", "CmdExcluir"
inline QString Titulo_Raiz_Expandida;          // root group last expanded in "Informações" or "IPI"
inline QString Mensagem_Impeditiva;            // what the blocking window shows in place of a sheet
// What the print-message dialog prints: the current sheet, the whole
// declaration, or (both false) the folders chosen in it.
inline bool Impressao_Ficha_Corrente = false;
inline bool Impressao_Completa = false;

inline std::array<QString, 71> Tabela_Ficha;   // data table by two-digit sheet number, 04 to 70

// The folders of the open declaration's tree, by the position of their button
// (0 to 6): the folder's name and its node count as decimal text ("3", "11").
inline std::array<std::array<QString, 2>, 7> Pastas_Arvore;
inline int Ultima_Pasta = 0;                   // index of the last folder in use

// The enabled sheets of the open declaration in tree order, one entry a sheet:
// 0 Nu_Max_Colunas, 1 sheet code, 2 folder index, 3 data table, 4 periodicity,
// 5 description, 6 folder name. Every column of the entries after the last
// sheet is empty; readers stop at the first empty code, or after entry 101.
// Only Tree_View::Monta_Arvore_Fichas writes it.
inline std::array<std::array<QString, 7>, 102> Fichas_Declaracao;

// The quarter mask (4 characters) of the sheet whose rows were last created or
// whose periods the sheet model last laid out.
inline QString Trimestres_Ficha;

// The current company abroad of sheet 34 (its In_Seq_Empresa; 0 none).
inline int Seq_Empresa_Corrente = 0;

// The caches of the sheet dictionary, loaded once at start (Geral::Carrega_*).
// Dicionario_Fichas[row][column]: one row per DIC_FICHAS sheet whose folder is
// in DIC_PASTAS, in Nu_Ficha order; columns 0 to 29 in the order of
// tpDefinicaoFicha, column 4 the folder's name. Ultima_Ficha_Dicionario is the
// index of the last row (-1 when none).
inline QList<std::array<QVariant, 30>> Dicionario_Fichas;
inline short Ultima_Ficha_Dicionario = -1;
inline QStringList Tabela_Simbolos;            // No_Simbolo by Co_Simbolo
inline QStringList Tabela_Mascaras;            // No_Mascara by Co_Mascara

}
