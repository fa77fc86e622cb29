#pragma once
#include <QString>
#include <QStringView>
#include <QVariant>

// The one reading of an answer: a one-character field that holds the index
// of the option chosen for a question of a sheet (29A's question and 29B's
// copy of it, the answers of 67A, 67B and 70, the monthly basis of 11 and
// 16). The sheets' load, their forms, the calculation, the verification and
// the printout read it here, so that they all take an answer, however it
// came to be stored, for the same option or for none.
namespace Leitura_Resposta {

// Where the options of a question start. From 0 on 29A's question ("NÃO",
// "SIM") and on the monthly basis of 11 and 16 (gross revenue, balance
// sheet): such a question always has an answer, and an empty one is its
// first option. From 1 on 67A, 67B and 70, where "0" and an empty answer
// say that no option was chosen.
inline constexpr int Opcoes_Desde_Zero = 0;
inline constexpr int Opcoes_Desde_Um = 1;

// The text a stored value holds, without the blanks around it: the empty
// text for a Null, an empty text and a text of blanks alone, which an
// imported file, a restored copy or another program may leave. Never raises.
QString Le(const QVariant &valor);

// The number an answer's text stands for: the value of a run of one to nine
// digits, blanks around it ignored ("05" is 5, "12" is 12, which no option
// has); -1 for an empty answer and for any other text.
int Indice(QStringView resposta);

// The option an answer chooses on a question whose options start at
// `primeiro` (Opcoes_Desde_Zero or Opcoes_Desde_Um): its number (Indice);
// the first option, 0, for an empty answer where the options start at 0;
// -1 for none: an empty answer or "0" where they start at 1, and a text that
// is no number. A number beyond the options is given as it is: no option
// stands for it.
int Escolha(QStringView resposta, int primeiro);

// Whether an answer chooses none of the options of its question (Escolha
// gives -1).
bool Sem_Escolha(QStringView resposta, int primeiro);

// Whether the declaration's form of taxation asks a sheet's question kept
// in the field named: 67B's bookkeeping, regime of the revenues and stock
// method (Linha_13 to Linha_15) are not asked under arbitrated profit ("3"),
// nor 70's immune or exempt entity (In_Entidade_Imune_Isenta) outside the
// immune and exempt entities ("6" and "7"); every other question is. A
// question not asked is grey on its sheet and takes no choice, an alteration
// of the form of taxation into one that does not ask it clears it, and the
// sheet's record writes it as zeros, whatever was stored before.
bool Perguntada(QStringView ficha, QStringView campo, QStringView formaTributacao);

}
