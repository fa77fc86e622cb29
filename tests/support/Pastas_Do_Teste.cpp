// Linked into every test program (see kova_alvo_de_teste): before main, a test run by ctest empties its own
// folders (kova_pastas_do_teste), so that what a killed or crashed run left there never shows in this run's
// folder trees nor lies in its way. Only ctest names the folder, in KOVA_PASTAS_TESTE; the name is then taken
// out of the environment, so that a program the test starts (itself again, the program, a tool) never empties
// the folders the test is using.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder that the variable names, when it stands right in `pasta`; null otherwise.
const char *Pasta_Em(const fs::path &pasta, const char *variavel)
{
    const char *caminho = std::getenv(variavel);
    return caminho != nullptr && fs::path(caminho).parent_path() == pasta ? caminho : nullptr;
}

// Everything in the folder goes; the folder itself stays, so that the folder of the tests' folders lists the same
// folders all through a run: the folder trees of a test running beside this one show it, and its rows must not
// come and go. A killed test may leave a folder it had made read-only: its contents can go only once it is
// writable again.
void Esvazia(const fs::path &pasta, std::error_code &erro)
{
    fs::permissions(pasta, fs::perms::owner_all, fs::perm_options::add, erro);
    for (fs::recursive_directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro))
        if (it->is_directory(erro) && !it->is_symlink(erro))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, erro);
    erro.clear();
    std::vector<fs::path> conteudo;
    for (fs::directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro))
        conteudo.push_back(it->path());
    for (const fs::path &item : conteudo)
        if (!erro)
            fs::remove_all(item, erro);
}

// What this code empties is one test's folder in this build's folder of the tests' folders, named as ctest
// names it: an absolute path in its normal form whose parent is that folder, neither a link nor reached through
// one below it. Anything else (a path ending in "/..", "/." or "/", a link to a folder elsewhere, a folder of
// the same name in another place) would name another folder to empty, and is refused. Empty when the folder is
// a test's; otherwise why it is not.
QString Recusa(const QString &pasta)
{
    const QString testes = QStringLiteral(KOVA_PASTAS_TESTES);
    if (!QDir::isAbsolutePath(pasta))
        return QStringLiteral("not an absolute path");
    if (QDir::cleanPath(pasta) != pasta)
        return QStringLiteral("not in its normal form");
    const QFileInfo info(pasta);
    const QString nome = info.fileName();
    if (nome.isEmpty() || nome == u"." || nome == u"..")
        return QStringLiteral("no folder's own name");
    if (info.path() != testes)
        return QStringLiteral("not in this build's %1").arg(testes);
    if (info.isSymLink())
        return QStringLiteral("a link");
    // Made at configure time; a run after the build folder was emptied makes it again.
    if (!info.exists() && !QDir().mkpath(pasta))
        return QStringLiteral("cannot be made");
    // The canonical path follows every link: the folder of the tests' folders may itself stand under one (the
    // build folder reached through a link), which its own canonical path then shows too.
    const QString canonica = QFileInfo(pasta).canonicalFilePath();
    if (canonica.isEmpty() || canonica != QFileInfo(testes).canonicalFilePath() + u'/' + nome
        || !QFileInfo(canonica).isDir())
        return QStringLiteral("not a folder of its own there (a link on its path)");
    return QString();
}

// The test's runtime, temporary and home folders, made again empty; the runtime folder its owner's alone, as
// Qt wants it. Only a test's own folder is touched, whatever the environment says (Recusa).
void Esvazia_Pastas_Do_Teste()
{
    const char *valor = std::getenv("KOVA_PASTAS_TESTE");
    if (valor == nullptr)
        return;
    const QByteArray nome(valor);
    ::unsetenv("KOVA_PASTAS_TESTE");
    if (const QString motivo = Recusa(QFile::decodeName(nome)); !motivo.isEmpty()) {
        std::fprintf(stderr, "The test's folders are left as they are: KOVA_PASTAS_TESTE=%s is %s\n",
                     nome.constData(), qPrintable(motivo));
        return;
    }
    const fs::path pasta(nome.constData());
    std::error_code erro;
    Esvazia(pasta, erro);
    for (const char *variavel : {"XDG_RUNTIME_DIR", "TMPDIR", "HOME"})
        if (const char *caminho = Pasta_Em(pasta, variavel); !erro && caminho != nullptr)
            fs::create_directories(caminho, erro);
    if (const char *xdg = Pasta_Em(pasta, "XDG_RUNTIME_DIR"); !erro && xdg != nullptr)
        fs::permissions(xdg, fs::perms::owner_all, erro);
    if (erro)
        std::fprintf(stderr, "The test's folders in %s could not be made empty: %s\n", pasta.c_str(),
                     erro.message().c_str());
}

[[maybe_unused]] const bool esvaziadas = (Esvazia_Pastas_Do_Teste(), true);

}
