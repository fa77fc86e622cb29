#pragma once
#include <QString>

// Databases for the sheet engine's tests: the delivered schema and rows, with
// the rows of a fixture folder (its rows/<TABLE>.tsv) in place of every
// delivered row file of the same tables.
namespace Dicionario_Teste {

// The data folder of the program (KOVA_DATA_DIR) and the small dictionary kept
// with these tests.
QString Pasta_Dados();
QString Pasta_Fixture();

// Builds the database file; false with the builder's error. An empty fixture
// folder gives the delivered database.
bool Monta_Banco(const QString &pastaFixture, const QString &arquivo, QString *erro);

}
