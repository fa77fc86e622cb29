// Linked into every test program (see kova_alvo_de_teste): before main, a test run by ctest empties its own
// folders (kova_pastas_do_teste), so that what a killed or crashed run left there never shows in this run's
// folder trees nor lies in its way. Only ctest names the folder, in KOVA_PASTAS_TESTE; the name is then taken
// out of the environment, so that a program the test starts (itself again, the program, a tool) never empties
// the folders the test is using.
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

// The test's runtime, temporary and home folders, made again empty; the runtime folder its owner's alone, as
// Qt wants it. Only a folder under pastas_testes is touched, whatever the environment says.
void Esvazia_Pastas_Do_Teste()
{
    const char *nome = std::getenv("KOVA_PASTAS_TESTE");
    if (nome == nullptr)
        return;
    const fs::path pasta(nome);
    ::unsetenv("KOVA_PASTAS_TESTE");
    if (!pasta.is_absolute() || pasta.parent_path().filename() != "pastas_testes")
        return;
    std::error_code erro;
    fs::create_directories(pasta, erro);
    if (!erro)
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
