#pragma once
#include <QString>

#include <functional>
#include <sys/types.h>

// Files of the program folder. Names are matched without regard to case, since
// the program names some of its files with two casings; paths keep their case.
namespace ProgramFiles {

// The path of the file in the folder whose name equals nome ignoring case, or
// folder + "/" + nome when there is none.
QString localiza(const QString &pasta, const QString &nome);
bool existe(const QString &pasta, const QString &nome);

// True when this account may write the file and the file is not marked
// read-only: the mark is kept even for an account that could write past it
// (the superuser), since the program never writes a file its owner protected.
bool gravavel(const QString &arquivo);

// Replaces destino by origem in one rename, after flushing origem to disk, and
// flushes the folder so the rename itself survives a power cut.
bool substituiAtomico(const QString &origem, const QString &destino, QString *erro = nullptr);
// Copies origem to a temporary file beside destino, then puts it in place with
// substituiAtomico: destino is never a partial copy.
bool copiaAtomica(const QString &origem, const QString &destino, QString *erro = nullptr);
bool sincronizaArquivo(const QString &caminho);
bool sincronizaPasta(const QString &pasta);

// The mode an ordinary new file gets under the process's umask (0644 under
// 022). Temporary files are created 0600; one that is to become a file of
// the user's is given this mode before it takes its place.
mode_t modoComum();
// Gives the file the ordinary mode; false (errno set) when it cannot.
bool aplicaModoComum(const QString &caminho);

// A file written beside the one it is to replace and put in its place whole.
// Where the file system allows, it has no name while it is written
// (O_TMPFILE): a run cut short, even by a kill, leaves nothing in the folder.
// It takes a hidden name made of the prefix only for the instant before the
// rename; where the file system has no unnamed files, it carries such a name
// from the start. Either way its mode is the ordinary one. A file not put in
// place is removed when the object goes.
class PendingFile
{
public:
    PendingFile(const QString &pasta, const QString &prefixo);
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // 0, or the errno of the failure.
    int open();
    int descriptor() const { return fd; }
    // The name the file has now; empty while it has none.
    QString nomeAtual() const { return caminho; }
    // Syncs, names and renames the file over destino, then syncs the folder;
    // the descriptor is closed. 0, or the errno of the failure, with its text.
    int commit(const QString &destino, QString *erro = nullptr);
    // Syncs and names the file and puts it at destino only where no file
    // stands there (EEXIST when one does: it is left as it was, and the file
    // keeps its hidden name for substitui or for removal). The descriptor
    // stays open on the file put in place until the object goes. 0, or the
    // errno of the failure, with its text.
    int coloca(const QString &destino, QString *erro = nullptr);
    // Renames the file, named by coloca, over destino; the descriptor stays
    // open. 0, or the errno of the failure, with its text.
    int substitui(const QString &destino, QString *erro = nullptr);

    // Removes the files of the prefix that runs cut short left in the folder.
    static void removeStale(const QString &pasta, const QString &prefixo);

    // Called with the hidden name once the file bears it, just before the
    // rename: where a test stops a writing program with its file named.
    static inline std::function<void(const QString &)> aoNomear;

private:
    int nomeia();
    int prepara();
    void descarta();

    QString pasta;
    QString prefixo;
    int fd = -1;
    QString caminho;
};

}
