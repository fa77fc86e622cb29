#pragma once
#include "sheets/model/Valor.h"

#include <QString>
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

// Declaration 1 in normal situation, the whole year, real profit assessed by
// quarter, every quarter and month marked, no answer given.
void Declaracao_Padrao();

// Lays out and reads a sheet (screen presentation) and empties its
// transported-value cache; false when the code is not a line sheet.
bool Monta(const QString &ficha);

// The row of an item of the sheet built (-1 when it has none), and its cell.
int Linha(int item);
QString &Celula(int item, int coluna);
// Types a value into a cell as the grid leaves it ("1.234,56").
void Digita(int item, int coluna, const QString &texto);

// Stores a row of a sheet table for declaration 1: key fields and Linha_nn
// values ({"In_Trimestre", 2, "Linha_88", 100000.0}).
bool Grava_Linha(const QString &tabela, const QVariantList &camposValores);
bool Executa(const QString &sql, const QVariantList &valores = {});

}
