#pragma once
#include <QString>
#include <QStringList>

// The DECLARACAO row of a declaration made in the new-declaration dialog, from
// User_Types_Public::Nova_Declaracao, and the steps that make it the current
// declaration. Every failure is raised as RuntimeError::Raised unless said.
namespace Registro_Declaracao {

// The columns of DECLARACAO, by name, as a new row takes them:
//   - written from the record: the key (given by the database) and the 64
//     columns of User_Types_Public::Colunas_Declaracao;
//   - never taken over from a stored declaration: the replacement journal
//     (In_Operacao, In_Decla_Excluida) and the mark of an imported
//     declaration (In_Importacao), since a row made in the dialog is neither
//     being replaced nor imported;
//   - taken over from the stored declaration it is made beside (mode 6): every
//     other column, read from the schema, so that a column added later comes
//     along: the registration data of sheet 02 and the gross revenue Va_RBT,
//     which matches the sheet rows that the rebuild carries over.
inline const QStringList Colunas_Nunca_Copiadas = {
    QStringLiteral("In_Operacao"), QStringLiteral("In_Decla_Excluida"), QStringLiteral("In_Importacao")};
QStringList Colunas_Cadastrais();

// Adds the DECLARACAO row of the record: its period masks recomputed from its
// period limits (as the row holds them), the 64 columns, In_Operacao the
// operation given (0, or 7 or 9 for an alteration). Mode 6 with a stored key
// other than 0 also takes over that row's registration columns
// (Colunas_Cadastrais); any other mode takes nothing. The record's
// In_Declaracao becomes the new row's key. One transaction: all or nothing.
void Inclui_Registro_Declaracao(int idExistente, short operacao, short modo);

// Makes the record's row the current declaration with its tree and table of
// enabled sheets, and gives it its REPRESENTANTE_RESPONSAVEL row; a flag other
// than 0 also creates its group rows and the empty rows of its sheets (a
// declaration rebuilt from a stored one gets them from the rebuild). One
// transaction.
void Carrega_Declaracao_Criada(short flag);

// Copies the stored declaration's representative and person responsible
// (every column but the key) into the record's row. Nothing when the stored
// declaration has none.
void Copia_Representante(int idExistente);

// Loads a stored declaration into the current record and builds its tree and
// table of enabled sheets. A key that is not stored raises NoCurrentRecord.
void Torna_Corrente(int chave);

// Deletes a declaration that could not be completed, with every row under it.
// Should the database refuse, the row is left for the start-up recovery to
// remove (In_Operacao 1). Never raises. When it was the current declaration,
// the current record and its table of enabled sheets are cleared.
void Descarta_Declaracao(int chave);

// A declaration created as the dialog's commit does: the row (Inclui) and its
// loading (Carrega), all or nothing. On failure the current declaration is put
// back as it was and the record's key to 0, and the failure is raised.
void Cria_Declaracao(int idExistente, short operacao, short modo, short flag);

// A declaration made beside a stored one, or in its place (operations 2 to 5,
// 7 and 9 of the commit): created (taking over the stored row's registration
// columns and representative), rebuilt from the stored declaration
// (Banco::Reconstroi_Declaracao_Alterada) and, in the normal situation,
// recalculated (Recalculo_Declaracao: transported values only after
// operations 2 and 4, every sheet otherwise). A failure at any step, the
// recalculation included, leaves nothing behind: the new row and all under it
// are deleted, the stored declaration is as it was, the current declaration is
// put back; it is reported once through the central error routine and gives
// false. Run inside the commit's transaction, whose rollback also takes back
// the stored declaration's retirement.
bool Cria_Declaracao_Reconstruida(short operacao, int idExistente, const QString &respostasExistente,
                                  const QString &respostasNova);

}
