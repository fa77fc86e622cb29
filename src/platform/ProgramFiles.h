#pragma once
#include <QString>

// Files of the program folder. Names are matched without regard to case, since
// the program names some of its files with two casings; paths keep their case.
namespace ProgramFiles {

// The path of the file in the folder whose name equals nome ignoring case, or
// folder + "/" + nome when there is none.
QString localiza(const QString &pasta, const QString &nome);
bool existe(const QString &pasta, const QString &nome);

// Replaces destino by origem in one rename, after flushing origem to disk, and
// flushes the folder so the rename itself survives a power cut.
bool substituiAtomico(const QString &origem, const QString &destino, QString *erro = nullptr);
// Copies origem to a temporary file beside destino, then puts it in place with
// substituiAtomico: destino is never a partial copy.
bool copiaAtomica(const QString &origem, const QString &destino, QString *erro = nullptr);
bool sincronizaArquivo(const QString &caminho);
bool sincronizaPasta(const QString &pasta);

}
