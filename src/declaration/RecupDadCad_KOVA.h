#pragma once
#include "foundation/Banco.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

// Last year's data of a company: the database that last year's edition of the
// program left in its own folder, opened read-only on a connection of its own,
// and the copies of its registration data, closing balance and assets abroad
// into a new declaration of this year.
//
// Last year's database is a file of this program's own format
// ("KOVA2010.mdb"), with its workgroup file ("KOVA2010.mdw") under the same
// account as this year's. Both names are matched without regard to case. The
// folder is the setting "UltimoAno/Pasta" of the program folder's
// "KOVA2011.ini"; without it, the folder "KOVA2010" beside the program folder.
//
// The data come from one declaration of the CNPJ, the first in this order:
// special situation before normal, rectifying before original (then the order
// in which they were stored). Declarations that last year's program left in
// the middle of a replacement are not looked at.
namespace RecupDadCad_KOVA {

inline const QString Nome_Banco_Ano_Anterior = QStringLiteral("KOVA2010.mdb");
inline const QString Nome_Grupo_Ano_Anterior = QStringLiteral("KOVA2010.mdw");
inline const QString Chave_Pasta_Ano_Anterior = QStringLiteral("UltimoAno/Pasta");
inline const QString NomeConexao = QStringLiteral("KOVA2010");

// The workspace opened over last year's workgroup file.
inline Banco::EspacoTrabalho Espaco_Trabalho_Ano_Anterior;

// Last year's folder, as the setting gives it or by default, without a
// closing "/"; its case is kept.
QString Pasta_Ano_Anterior();

// Last year's database while a lookup has left it open (invalid otherwise).
QSqlDatabase Banco_Ano_Anterior();

// Whether a file of that name (without regard to case) is in the folder and is
// not a folder.
bool Existe_Arquivo(const QString &pasta, const QString &nome);

// Opens last year's database of the folder, read-only: -1 when it is open, 0
// when it is not there, its workgroup file is missing or refuses the account,
// or it cannot be read as a database of ours. Never shows a message.
short Abre_Banco_Ano_Anterior(const QString &pasta);

// The folder when last year's database opens and holds a declaration of the
// CNPJ: the database stays open and VarPublica::Declaracao_Ano_Anterior holds
// those declarations. An empty text otherwise, with the database closed.
QString Localiza_Declaracao_Ano_Anterior(const QString &cnpj);

// Closes last year's database when the text is the folder a lookup gave; any
// other text (the empty one) does nothing.
void Fecha_Banco_Ano_Anterior(const QString &pasta);

// Last year's declarations of the CNPJ with their representative rows, in the
// order above. Empty when the database is not open or cannot be read.
QList<QSqlRecord> Consulta_Declaracoes_Ano_Anterior(const QString &cnpj);
// The closing balance of the chosen declaration (quarter 4, value column 2):
// its row of assets, of liabilities; each side empty when it has none.
QList<QSqlRecord> Consulta_Ativo_Ano_Anterior(const QString &cnpj);
QList<QSqlRecord> Consulta_Passivo_Ano_Anterior(const QString &cnpj);
// The assets abroad of the chosen declaration, in the order they were stored.
QList<QSqlRecord> Consulta_Bens_Exterior_Ano_Anterior(const QString &cnpj);

// The copies into the new declaration of this year (its key). They write in
// one transaction level each and raise every failure (RuntimeError::Raised).
//
// The registration data (sheet 02), the representative and the person
// responsible (sheet 03) of the first of VarPublica::Declaracao_Ano_Anterior,
// column by column (a null stays null); the current declaration takes the
// company's name, legal nature, activity and state. Then the rows are
// released. The folder is the lookup's, for the caller's closing.
void Copia_Dados_Cadastrais(int declaracao, const QString &pasta);
// Last year's closing balance as this year's opening balance (quarter 4,
// value column 1): the value lines Linha_01 to Linha_102 of the assets and to
// Linha_104 of the liabilities, of each side that has a row.
void Copia_Saldos_Balanco(int declaracao);
// Each asset abroad as a new row: last year's value at the end of the year
// becomes the value at the end of the previous year; the value at the end of
// this year keeps its default. Then the rows are released.
void Copia_Bens_Exterior(int declaracao);

}
