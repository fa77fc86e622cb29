#pragma once
#include "sheets/model/Valor.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// A sheet of the fixture dictionary built in memory as the sheet build lays it
// out, over a database of the fixture that holds declaration 1, for the tests
// of the calculation passes.
namespace Ficha_Teste {

// Builds the fixture database in the folder, connects to it, loads the
// dictionary caches and inserts declaration 1; false with the reason.
bool Abre_Fixture(const QString &pasta, QString *erro);
// The same with the rows of another fixture folder; an empty one gives the
// delivered dictionary.
bool Abre_Banco(const QString &pasta, const QString &pastaFixture, QString *erro);

// Loads the dictionary caches of the database open (symbols, masks, sheets)
// and sets the calendar year 2010, the 2011 exercise.
void Carrega_Dicionario();

// Declaration 1 in normal situation, the whole year, real profit assessed by
// quarter, no answer given: the marks of the sheet build.
void Declaracao_Basica();
// The same with every quarter and month marked, and the answers the
// calculation passes read (nothing pending to recalculate).
void Declaracao_Padrao();
// No sheet current, no modal dialog open, no verification running.
void Sem_Ficha_Aberta();

// Lays out and reads a sheet (screen presentation) and empties its
// transported-value cache; false when the code is not a line sheet.
bool Monta(const QString &ficha);

// The row of an item of the sheet built (-1 when it has none), and its cell.
int Linha(int item);
QString &Celula(int item, int coluna);
// Types a value into a cell as the grid leaves it ("1.234,56").
void Digita(int item, int coluna, const QString &texto);
// The cells of an item from grid column 2 on (none when the sheet lacks it).
QStringList Celulas(int item);
// Every value cell of the sheet built holds this text.
void Preenche(const QString &texto);
// What the transported-value cache holds for an item of a sheet.
QString Guardado(const QString &ficha, int item, int periodo, int colunaValor);

// The last grid column of the sheet built.
int Ultima_Coluna();
// Computes the lines with a total formula as the column totals do: value
// column 1 first, line after line in running order, each across its grid
// columns; the whole sheet as many times as the passes given.
void Calcula_Formulas(const QString &ficha, int passos = 1);
// The first row with a computed cell (capture 2) that does not hold an amount
// within the range of a declaration; -1 when there is none.
int Linha_Fora_Da_Faixa();
// Whether the text of a cell reads as the amount given in the pt_BR notation.
bool Mostra_Valor(const QString &texto, const QString &esperado);

// "item@column=value": a cell of the grid in the pt_BR notation.
struct Celula_Texto
{
    int item = 0;
    int coluna = 0;
    QString valor;
};
Celula_Texto Le_Celula(const QString &texto);
// The items a row of a table of referenced items names ("07", "13-16").
QList<int> Itens(const QString &texto);

// Stores a row of a sheet table for declaration 1: key fields and Linha_nn
// values ({"In_Trimestre", 2, "Linha_88", 100000.0}).
bool Grava_Linha(const QString &tabela, const QVariantList &camposValores);
bool Executa(const QString &sql, const QVariantList &valores = {});
// Deletes every row of the sheet tables (names checked against the schema).
bool Esvazia(const QStringList &tabelas);

}

// An amount in a failed comparison.
char *toString(const Valor &valor);
