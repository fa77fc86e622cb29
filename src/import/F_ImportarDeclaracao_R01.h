#pragma once
#include <QStringList>

// The three records that identify an imported declaration. R01 carries its
// identity and the answers that decide its sheets: it is read by position,
// tested field by field and across fields, and becomes the provisional
// declaration under which the rest of the file is loaded, replacing a stored
// one on request. R02 and R03 fill the provisional declaration's registration
// data and its representative through the sheet dictionary.
namespace F_ImportarDeclaracao {

// Reads the R01 record at the read position (the file's second record). On a
// refusal Declaracao_Rejeitada is -1 and the pendencies stand under the
// temporary row; when the user keeps the stored declaration the read position
// is the stop position and nothing was created; otherwise Id_Declaracao_Nova
// (and Id_Declaracao_Substituida when replacing) name the new rows, which are
// the open declaration and its table of enabled sheets.
void LerR01(int indice);

// The tests of an R01 record's 126 characters: the form of every field first,
// and only when every field has its form, the rules between fields. Each
// failure is an error pendency of the open declaration with key "R01" and
// sets Declaracao_Rejeitada -1.
void CriticaR01(const QString &registro);

// The next R02 (registration data) or R03 (representative and person
// responsible) record into the provisional declaration's rows; a refused
// record leaves the rows as they were.
void LerR02(int indice);
void LerR03(int indice);

// The DECLARACAO columns of the period that the provisional declaration takes
// from the period routine (Geral::Calcula_Mascaras_Periodo) rather than R01.
const QStringList &Colunas_Do_Periodo();

// Installs the readers of R01, R02 and R03 where no other is installed.
void Registra_Leitores_R01_R03();

}
