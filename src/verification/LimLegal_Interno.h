#pragma once
// What the files of LimLegal share and nothing else uses.
#include "verification/LimLegal.h"

#include <QString>

#include <functional>
#include <initializer_list>

namespace LimLegal {

// Forgets the transported values read so far: each run reads them again.
void Esquece_Transportes();
// Keeps the sums of the lists of sheets 44 and 45 from the step's opening of
// its tables (true) to their closing (false); each opening reads them again.
void Guarda_Somas_Listas(bool guarda);

// The steps of sheet 09 that a declaration with rural activity runs in place
// of the general set: once before the quarters, at quarter 4 before the
// quarter's checks, and for each quarter.
void Verifica_Ficha_09_Rural_Uma_Vez();
void Verifica_Ficha_09_Rural_Trimestre_4();
void Verifica_Ficha_09_Rural_Trimestre();

// ---- Sums of lines and the usual shapes of a check -----------------------------------

// The expression of a sum of lines: {1, 5} gives "Linha_01+Linha_05".
QString Expressao_Linhas(std::initializer_list<int> linhas);
// The sum of lines over every row of a sheet number's table, or over its rows
// of the current quarter (every value column).
Valor Soma_Linhas(int ficha, std::initializer_list<int> linhas);
Valor Soma_Linhas_Trimestre(int ficha, std::initializer_list<int> linhas);
// Whether the list of sheet 57 holds a paying source of that kind (1 a public body, 2 any other).
bool Tem_Fonte_57(int orgaoPublico);
// An amount withheld at source on a sheet with no paying source of its kind
// on sheet 57: recorded once, under sheet 57.
void Verifica_Retencao_57(const QString &codigo, int ficha, std::initializer_list<int> linhas, int orgaoPublico);
// A check of the current quarter, recorded with its label and the quarter as column.
void Verifica_Trimestre(const QString &codigo, const std::function<bool()> &pendente);
// The same, marking the fiscal-parameter flag the check stands for when it fails.
void Verifica_Limite(const QString &codigo, int parametro, const std::function<bool()> &pendente);
// A check of the whole sheet, recorded with no position.
void Verifica_Uma_Vez(const QString &codigo, const std::function<bool()> &pendente);

// ---- Sheets of two activities and their transports -----------------------------------

// Where an issue of a sheet that keeps the general and the rural activity
// apart stands: the period's label, or the label of either activity.
enum class Posicao { Periodo, Geral, Rural };
// Records an issue of the current sheet at that position, with the line (0:
// the message's own) and the quarter as column.
void Registra_Atividade(const QString &codigo, Posicao posicao, int linha = 0);
// Runs a check; when it fails, records it at the position and marks its
// fiscal-parameter flag (0: none).
void Verifica_Atividade(const QString &codigo, Posicao posicao, int fiscal, const std::function<bool()> &falha);

// How a line's value flag follows its transport: on any difference, only
// when the line is below it, or only when above.
enum class Marca_Transporte { Qualquer, Abaixo, Acima };
// 001430 for line n of a value column that differs from its transport
// (Confere_Transporte_Coluna, with the sequence given), then its value flag
// (0: none) when the line stands to the transport as asked.
void Confere_Com_Marca(const Registros_Ficha &rs, int linha, int coluna, const QString &sequencia, int flag,
                       Marca_Transporte quando);

}
