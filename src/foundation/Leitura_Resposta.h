#pragma once
#include <QString>
#include <QStringView>
#include <QVariant>

// The one reading of an answer: a one-character field that holds the index
// of the option chosen for a question of a sheet (29A's question and 29B's
// copy of it, the answers of 67A, 67B and 70, the monthly basis of 11 and
// 16). The sheets' load, their forms, the calculation, the verification and
// the printout read it here, so that an answer one of them takes as none is
// none for every one of them, however it came to be stored.
namespace Leitura_Resposta {

// The answer a stored value holds: its text without the blanks around it.
// A Null, an empty text and a text of blanks alone are no answer, the empty
// text: an imported file, a restored copy or another program may leave any
// of them, and none of them stops a reader.
QString Le(const QVariant &valor);

// The option an answer chooses: its index, from a text of digits; -1 for no
// answer and for any other text, which no option stands for.
int Indice(QStringView resposta);

// Whether an answer chooses none of the options of a question whose first
// index is `primeiro`: on 67A, 67B and 70 the options start at 1 and "0"
// says that none was chosen; on 29A and the basis of 11 and 16 "0" is the
// first option.
bool Sem_Escolha(QStringView resposta, int primeiro);

}
