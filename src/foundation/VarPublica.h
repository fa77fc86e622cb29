#pragma once
#include <QString>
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

inline std::array<QString, 71> Tabela_Ficha;   // data table by two-digit sheet number, 04 to 70

}
