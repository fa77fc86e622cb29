#pragma once
#include "platform/MessageService.h"

#include <QList>
#include <QSqlRecord>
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
// -1 while the message service is showing (or deciding on) a box, any box and
// nested ones included: the tree and the sheets ignore their events meanwhile.
// Read only: the message service owns it (MessageService::OpenScope).
inline const short &Mensagem_Aberta = MessageService::openFlag();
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
inline int Contexto_Ajuda = 0;                 // help topic of the sheet form being opened
// -1 from a node's click until the opening of its sheet handles it.
inline int Clique_No_Pendente = 0;
inline int Item_Arvore_Clicado = 0;            // tree index of the node last opened
// The place in the tree kept while a command closes the declaration's view:
// the folder and the selected node's title in upper case ("Dados Cadastrais": none).
inline int Pasta_Lembrada = 0;
inline QString Titulo_No_Lembrado = QStringLiteral("Dados Cadastrais");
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

// The line sheet last laid out by the sheet model (Config_Fichas): its kind of
// period ("A" annual, "T" quarterly, "M" monthly), its value columns per period
// (1 to 3) and the quarter of the grid's current column (first the sheet's
// first quarter).
inline QString Tipo_Periodo;
inline short Valores_Por_Periodo = 0;
inline short Trimestre_Corrente = 0;
// Its lines, from DIC_LINHAS in running order, 31 texts each (the columns are
// named in Config_Fichas::Col_Linha).
inline QList<std::array<QString, 31>> Linhas_Ficha;
// Rows of Linhas_Ficha by the capture code of each value column, ascending; an
// empty list is the single marker -1. Digitadas 1, Bloqueadas 2/5/6/7,
// Calculadas_Editaveis 3/4, Total 2, Transporte 4/7, Formula 2/3.
inline QList<int> Linhas_Digitadas_Col1{-1}, Linhas_Digitadas_Col2{-1}, Linhas_Digitadas_Col3{-1};
inline QList<int> Linhas_Bloqueadas_Col1{-1}, Linhas_Bloqueadas_Col2{-1}, Linhas_Bloqueadas_Col3{-1};
inline QList<int> Linhas_Calculadas_Editaveis_Col1{-1}, Linhas_Calculadas_Editaveis_Col2{-1},
    Linhas_Calculadas_Editaveis_Col3{-1};
inline QList<int> Linhas_Total_Col1{-1}, Linhas_Total_Col2{-1}, Linhas_Total_Col3{-1};
inline QList<int> Linhas_Transporte_Col1{-1}, Linhas_Transporte_Col2{-1}, Linhas_Transporte_Col3{-1};
inline QList<int> Linhas_Formula_Col1{-1}, Linhas_Formula_Col2{-1}, Linhas_Formula_Col3{-1};
// The row of each item number (entry 0 unused); sized to the last line's item,
// an item no line carries holds 0.
inline QList<int> Linha_Por_Item;
// The cells of the sheet as the grid shows them: one row per line, columns 0
// (description), 1 (symbol) and 2 to Nu_Max_Colunas (the values).
inline QList<QStringList> Matriz_Valores;
// Set by the main window: -1 while it shows a modal dialog over the open sheet,
// and while its verification runs.
inline short Dialogo_Modal_Aberto = 0;
inline short Verificacao_Em_Curso = 0;
// Set to 0 by the pending-issue check when it ends the cell edit of the bound
// sheet form's grid.
inline short Grade_Em_Edicao = 0;
// The keys of the declarations that the print-message dialog prints.
inline QList<int> Declaracoes_Impressao;
// The folders chosen in the print dialog, by name in folder order; empty when
// the whole declaration is printed.
inline QStringList Pastas_Impressao;
// The page counter of the declaration being printed: 0 at the start of each
// declaration; every page header adds 1 and prints it.
inline int Numero_Pagina = 0;
// The report that the report window (frmImprimir) prints: 1 the pending-issue
// list, 2 the receipt, 3 the import's pending issues, 4 the receipt with its
// late-filing fine notice.
inline int Tipo_Relatorio = 0;
// -1 once a report printed through the report window is to stop: its Cancelar,
// or its first error. The report tests it between steps.
inline int Impressao_Cancelada = 0;
// The year in the header of the printed list of pending issues: the calendar
// year of a declaration in normal situation, the exercise year otherwise.
inline QString Ano_Relatorio_Pendencias;
// True while the toolbar's write button runs the write command: the write
// dialog then takes the open declaration without asking.
inline bool Gravacao_Declaracao_Aberta = false;
// What the receipt dialog is shown for: "Recibo" printing a receipt, "Vetrix"
// handing a written declaration to the transmission program.
inline QString Modo_Recibo;
// The open dialog's answer: -1 when a declaration was chosen with Ok, else 0.
inline short Escolha_Confirmada = 0;
// The number of declarations selected in the delete dialog.
inline int Qtd_Declaracoes_Selecionadas = 0;

// The current company abroad of sheet 34 (its In_Seq_Empresa; 0 none).
inline int Seq_Empresa_Corrente = 0;
// The current parent rows of the other dependent sheets (0 none): the export
// of sheet 30 and the import of sheet 32 (In_Seq_Ent_Sai), the consortium of
// sheet 64 (In_Seq_Participacoes).
inline int Seq_Exportacao_Corrente = 0;
inline int Seq_Importacao_Corrente = 0;
inline int Seq_Participacao_Corrente = 0;

// The editing mode of each family of record lists: "GRID" while the list is
// browsed, "INCLUIR" while a record is added, "ALTERAR" while one is changed,
// empty before the family's form was first opened.
inline QString Modo_Lista_SO, Modo_Lista_DS, Modo_Lista_PP, Modo_Lista_DEM, Modo_Lista_FCI, Modo_Lista_PC,
    Modo_Lista_PR, Modo_Lista_RO, Modo_Lista_CE, Modo_Lista_AIN, Modo_Lista_DEL, Modo_Lista_COM_EXP, Modo_Lista_VC,
    Modo_Lista_RP_Ext, Modo_Lista_TC, Modo_Lista_BE, Modo_Lista_LE, Modo_Lista_IPI_Estabelecimento,
    Modo_Lista_IPI_Saldo, Modo_Lista_RECB;

// The caches of the sheet dictionary, loaded once at start (Geral::Carrega_*).
// Dicionario_Fichas[row][column]: one row per DIC_FICHAS sheet whose folder is
// in DIC_PASTAS, in Nu_Ficha order; columns 0 to 29 in the order of
// tpDefinicaoFicha, column 4 the folder's name. Ultima_Ficha_Dicionario is the
// index of the last row (-1 when none).
inline QList<std::array<QVariant, 30>> Dicionario_Fichas;
inline short Ultima_Ficha_Dicionario = -1;
inline QStringList Tabela_Simbolos;            // No_Simbolo by Co_Simbolo
inline QStringList Tabela_Mascaras;            // No_Mascara by Co_Mascara

// The exchange with the summary dialog of a new declaration: 0 and 1 the
// descriptions of the new and of the stored declaration (title line, then the
// characteristics), 2 and 4 the codes of the messages at its top and bottom,
// 3 the button panel shown ("0" Ok/Cancelar, "1" Abrir/action/Cancelar), 5 the
// answer ("0" until a button is pressed, then its tag: "1" Ok, "2" Cancelar,
// "3" Abrir, "4" the action), 6 the new declaration's identification, 8 the
// caption of the action button.
inline std::array<QString, 9> Dados_Resumo;
// -1 while a recalculation of every sheet stores all transported values
// unconditionally; the recalculation clears it.
inline short Recalculo_Pendente = 0;
// -1 when the new-declaration dialog closed having created a declaration or
// made a stored one current; 0 when it closed otherwise. The main window
// resets it before it shows the dialog.
inline short Nova_Declaracao_Criada = 0;
// Last year's rows of the CNPJ of a new declaration, read from last year's
// database and kept after it is closed: its declarations joined with their
// representative rows (the first is the one the data come from), the closing
// assets and liabilities of that declaration, and its assets abroad.
inline QList<QSqlRecord> Declaracao_Ano_Anterior;
inline QList<QSqlRecord> Ativo_Ano_Anterior;
inline QList<QSqlRecord> Passivo_Ano_Anterior;
inline QList<QSqlRecord> Bens_Exterior_Ano_Anterior;

// The basis of the monthly estimate of sheets 11 and 16, by month 1..12: "1"
// a balance sheet, "0" (or empty) the gross revenue.
inline std::array<QString, 13> Forma_Calculo_Mes;
// The first and last month of the declaration's period, as the last month
// count of the calculation read them.
inline short Mes_Inicial_Periodo = 0;
inline short Mes_Final_Periodo = 0;

// The grid column for which the option rules of the sheet last ran; 99: none,
// so that the next call runs (Config_Fichas).
inline short Ultima_Coluna_Regras = 99;
// -1 once a sheet was built: the grid layer does nothing before.
inline short Grade_Configurada = 0;
// The leftmost column of a line grid's value split, remembered before the
// split moves sideways.
inline short Coluna_Esquerda_Anterior = 0;
// The sheets to rebuild and save before a sheet that depends on them is
// shown, by two-digit number (1: stale). Config_Fichas keeps them for the open
// declaration only: they are cleared when another declaration is open.
inline std::array<quint8, 71> Ficha_Desatualizada{};
// The answers of the information sheets, one character each, read and written
// with the rows of their sheet.
inline QString Ficha_29A_PJ_Enquadrada;
inline QString Ficha_67A_Linha_15, Ficha_67A_Linha_16, Ficha_67A_Linha_17, Ficha_67A_Linha_18;
inline QString Ficha_67B_Linha_13, Ficha_67B_Linha_14, Ficha_67B_Linha_15;
inline QString Ficha_70_Imune_Isenta;

// The last verification run: its error and warning counts, and the query that
// lists its issues (the SQL, with "?" for the values bound in order), which the
// list window and the printed list run as they are.
inline int Qtd_Erros = 0;
inline int Qtd_Avisos = 0;
inline QString SQL_Relacao_Pendencias;
inline QVariantList Valores_Relacao_Pendencias;
// The fiscal-parameter flags that a verification run builds: 228 characters
// "0" or "1" each, position n the n-th character. Reset by every run, stored in
// PARAMETROS_FISCAIS at its end; only LimLegal::Marca_Parametro_* set them.
inline constexpr int Tamanho_Parametros = 228;
inline QString Parametro_Fiscal = QString(Tamanho_Parametros, u'0');
inline QString Parametro_Valor = QString(Tamanho_Parametros, u'0');
// The control value of the delivery file last written: the running check value
// after its trailer, ten digits, as its header carries it.
inline QString Valor_Controle;

// The backup run of the progress dialog and the copy writer: 2 while the
// dialog runs a backup. -1 in Copia_Atual_Cancelada abandons the declaration
// being copied (its Cancelar, Esc, a refusal), in Copia_Interrompida the whole
// run. Erro_A_Repetir holds the error of a copy the user chose to try again
// (0: go on with the next). Quantidade_Copias counts the copies written in the
// run; the free and total bytes are those of the destination's unit. In a
// restore (Modo_Copia 1), -1 in Recuperacao_Atual_Cancelada abandons the copy
// being restored, and Quantidade_Copias counts the copies restored.
inline int Modo_Copia = 0;
inline int Copia_Atual_Cancelada = 0;
inline int Recuperacao_Atual_Cancelada = 0;
inline int Copia_Interrompida = 0;
inline long Erro_A_Repetir = 0;
inline long Quantidade_Copias = 0;
inline double Espaco_Livre_Unidade = 0;
inline double Espaco_Total_Unidade = 0;

}
