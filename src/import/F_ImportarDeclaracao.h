#pragma once
#include "delivery/F_ImportarDeclaracao_Estado.h"
#include "delivery/F_ImportarDeclaracao_Leiaute.h"

#include <QString>

#include <functional>
#include <optional>

// The import of a declaration file: the driver that reads a file in the
// delivery layout record by record, the record framing every reader shares,
// the import pendencies and the keys of the records loaded in the run.
namespace F_ImportarDeclaracao {

// Runs one import of the file at the given path. 0 when there is no such
// file, -1 in every other case. The provisional declaration, the journal
// steps and the recalculation are one transaction, committed only when the
// header and R01 were accepted and the file was read up to its T9 record;
// otherwise the database is left as it was. The run's pendencies are written
// in every case (with declaration 0 when nothing was committed).
int LerDisquete(const QString &caminho);

// The same run up to the commit: the opening tests and every record framed,
// tested, checked and loaded under the provisional declaration, then all of
// it rolled back, with neither the commit and its recalculation nor the
// writing of the pendencies (they stay in Tabela_Pendencias). True when the
// file would have been committed.
bool Confere_Arquivo(const QString &caminho);

// What a run reads of the database besides the file (the sheets' layouts, the
// tables' columns, the code lookups, the message texts, the prepared
// statements) is read anew by every run. A caller that runs many files over a
// database whose dictionary, code tables and schema stay as they are (the fuzz
// target of the readers) may keep it from one run to the next, and then calls
// Esquece_Leituras before the connection goes.
inline bool Mantem_Leituras = false;
void Esquece_Leituras();

// A record reader: called with Tipo_Corrente the type of the record at the
// read position and the sheet index Obtem_IndFicha gave for it. It consumes
// its record (and the child records that follow a parent) through
// Obtem_Registro_TXT or LerDummy, loads what it accepts under
// Id_Declaracao_Nova, records its pendencies and stores the keys it kept
// (GravaChaveTXT). The reader of "R01" creates the provisional declaration,
// makes it the current one and sets Id_Declaracao_Nova and
// Id_Declaracao_Substituida; refusing R01 it sets Declaracao_Rejeitada -1.
using Leitor = std::function<void(int indice)>;
// Installs the reader of a record type. A type without a reader of its own is
// framed and tested (length, key, duplicate) but not loaded; R01 without a
// reader is consumed and counts as not read.
void Registra_Leitor(const QString &tipo, Leitor leitor);
bool Leitor_Registrado(const QString &tipo);
void Remove_Leitores();

// What the dialog shows while a run goes on; nothing when headless.
inline std::function<void(int)> Mostra_Progresso;
inline std::function<void()> Atualiza_Pic;

// The record framing.
// The file's bytes (Windows-1252) as text.
QString Decodifica_Arquivo(QByteArrayView bytes);
QString Obtem_Tipo();
// The line at a position, decoded (at most `maximo` characters from its type
// on), and the length of the line after its first three characters, up to its
// CR or the end of the file. nullopt when a failing read was given up.
struct tpLinhaArquivo
{
    QString texto;
    qint64 resto = 0;
};
std::optional<tpLinhaArquivo> Le_Linha(qint64 posicao, qint64 maximo);
void LerDummy(int indice = 100);
QString Obtem_Registro_TXT();
int Obtem_IndFicha(const QString &tipo);
// The layout of the sheet of the record last framed (read once per sheet and run).
const tpLeiauteFicha &Layout_Ficha();

// Appends an import pendency: kind "2" error or "4" warning, the record's
// sequence, its key, the field order (0: none), a message code (digits) or a
// text, and the declaration (0: the current one).
void grava_erro(const QString &tipo, qint64 sequencia, const QString &chave, int campo, const QString &mensagem,
                int declaracao = 0);
// The stored form of a sequence: five digits up to 32767, ten above.
QString Texto_Sequencia(qint64 sequencia);

// A number's text as toInt() reads it (0 when it is none, and ok false); a
// text of one to nine ASCII digits, nearly every number of a record's key,
// without the general conversion.
int Numero_Texto(QStringView texto, bool *ok = nullptr);

// The key the duplicate test compares for a record's 2000-byte window.
QString Chave_Registro_TXT(const QString &janela);
// 0 new key, 1 key already loaded, 2 an establishment with the same eight
// first characters already loaded, 3 an establishment whose CNPJ suffix is
// already stored; -1 when the database failed and the run stopped.
int VerificaDuplicataTXT(const QString &chave);
// Stores the key the duplicate test left pending (Chave_Pendente). During a
// run, inside its transaction, the key is held back and written with the
// others held (Grava_Chaves_Guardadas), several rows a statement: before the
// key table is read, before any transaction level begins or ends, and before
// the run's other statements, whichever comes first. The table then holds the
// same rows in the same order as if each had been written at once.
void GravaChaveTXT();
// Writes the keys held back; false when that failed and was given up.
bool Grava_Chaves_Guardadas();

// Sets the net profit of every company abroad of a declaration from its
// results sheet (lines 11 and 14).
bool Atualiza_Lucro_Liquido_Exterior(int declaracao);

}
