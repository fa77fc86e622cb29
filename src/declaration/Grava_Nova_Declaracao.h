#pragma once
#include "foundation/User_Types_Public_Nova.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>

// What the new-declaration dialog does with its answers on Ok: the checks that
// need several fields at once, the comparison of the new declaration
// (User_Types_Public::Nova_Declaracao) with the declarations stored for its
// CNPJ, and the commit that follows from it: create it, create it beside a
// stored one with the other rectifying flag, alter a stored one, open the
// stored one instead, or refuse it. The dialog only hands the record over and
// closes, or stays open, as the result says.
//
// The commit is one transaction: the rebuild of a stored declaration's sheets
// and the recalculation's sheet saves run as inner levels, and a failure at
// any step takes the whole new declaration away (and puts back a stored one
// being altered), reports the failure and leaves the dialog open with its
// answers. The questions asked after the declaration's row exists run inside
// that transaction, so a half-made declaration is never seen.
namespace Grava_Nova_Declaracao {

enum class Desfecho {
    Permanece,   // the dialog stays open with its answers
    Criada,      // closes: a declaration was created or a stored one made current
    Cancelada,   // closes as by Cancelar
};

// The classes of a new declaration against those stored for its CNPJ.
//   0 none stored;
//   1 stored only in the other situation (normal or special);
//   2 / 4 same situation, only the other rectifying flag, first 131 signature
//         characters equal;
//   3 / 5 as 2 / 4, the prefixes differ;
//   6 / 8 same situation and flag, whole signatures equal;
//   7 / 9 as 6 / 8, signatures differ.
// The lower of each pair when the new CNPJ is the one of the declaration open
// in the main window, the higher otherwise.
struct tpClassificacao
{
    short Classe = 0;
    int Id_Declaracao_Existente = 0;   // the stored declaration matched (0 for class 0)
    QString Respostas_Existente;       // answer strings left by the comparison
    QString Respostas_Nova;
};

// Shows the summary dialog over VarPublica::Dados_Resumo and returns when it
// has closed, its answer in entry 5. The window installs it; until then the
// answer stays "0", which keeps the new-declaration dialog open.
inline std::function<void()> Exibe_Resumo = [] {};

// The economic-information answers run together: 1 to 5 for forms of
// taxation 6 and 7, 1 to 11 otherwise.
QString Monta_Informacoes_Economicas(const tpNovaDeclaracao &registro);

// Rows of a set whose column equals the value (diferente false) or differs
// from it (true).
QList<QSqlRecord> Filtra_Declaracoes(const QList<QSqlRecord> &linhas, const QString &coluna, const QString &valor,
                                     bool diferente);

// The checks of Ok, in order; the first that fails shows its message and gives
// false: 000115 / 999999 the 15 % CSLL answer required or not asked, 000141
// too few quarters assessed (forms 8 and 9), 000168 a quarter combination that
// is not allowed or a quarter of the period with no assessment. On success the
// record's period fields are computed. A failing database is raised
// (RuntimeError::Raised).
bool Valida_Nova_Declaracao();

// The class of the record against the stored declarations of its CNPJ, with
// the summary dialog's descriptions of the two. Raises a failing database.
tpClassificacao Classifica_Nova_Declaracao();

// The commit of a validated record; sets VarPublica::Nova_Declaracao_Criada
// when the dialog is to close. Never raises: a failure is reported through the
// central error routine and keeps the dialog open.
Desfecho Grava_Nova_Declaracao();

// Ok: the event of a normal declaration cleared, the checks, then the commit.
Desfecho Confirma_Nova_Declaracao();

// Cancelar: no declaration to open.
void Cancela_Nova_Declaracao();

}
