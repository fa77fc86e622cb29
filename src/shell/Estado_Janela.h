#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

// What the main window shows, worked out apart from its widgets: which menu
// entries and toolbar buttons are enabled in each state of the window, and the
// texts of the three identification panels.
//
// Items are named as the window names its actions: the menus by their own
// names ("mnuAbrir_Decla"), the toolbar buttons by their index ("Botao_3").
namespace Estado_Janela {

// Item name -> enabled. A partial map leaves the items it lacks as they are.
using Habilitacao = QMap<QString, bool>;

QString Botao(int indice);

// The three top menus.
const QStringList &Menus_Principais();
// The entries of the menus Declaração and Ferramentas, the submenu Imprimir included.
const QStringList &Entradas();
// The toolbar buttons, separators left out: 2, 3, 4, 5, 6, 8, 10, 12 and 14.
const QStringList &Botoes();
// The top menu that holds an entry.
QString Menu_Da_Entrada(const QString &entrada);

// The whole state with no declaration open and that many declarations stored,
// or with a declaration open.
Habilitacao Matriz(int quantidade, bool declaracaoAberta);

// The parts that the window's routines set.
Habilitacao Menus_Por_Quantidade(int quantidade);   // the entries, no declaration open
Habilitacao Botoes_Por_Quantidade(int quantidade);  // every button, no declaration open
Habilitacao Menus_Declaracao_Aberta();              // the entries that need a declaration, on
Habilitacao Botoes_Declaracao_Aberta();             // buttons 3, 4, 5, 6 and 8 on
Habilitacao Topo(bool ligado);                      // the three top menus
Habilitacao Botoes_Principais(bool ligado);         // every button, Ajuda included

// The navigation switch: the top menus and every button but Ajuda. Switching
// it on gives a button back only where the window's state allows it
// (permitido: the buttons as the count or the open declaration left them), so
// that a box shown with no declaration open does not wake the buttons that
// need one.
Habilitacao Navegacao(bool ligada, const Habilitacao &permitido);

// The identification panels of the open declaration.
struct Texto_Painel
{
    QString legenda;
    QString dica;
};
Texto_Painel Painel_Cnpj(const QString &cnpj);
Texto_Painel Painel_Situacao(const QString &situacao, const QString &anoCalendario, const QString &anoExercicio);
// The company name, cut at 45 characters followed by " ...".
Texto_Painel Painel_Razao(const QString &nomeEmpresarial);

}
