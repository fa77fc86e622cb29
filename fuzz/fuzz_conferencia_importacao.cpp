// The import's readers over any bytes, without the commit: the opening tests,
// the header, R01, the framing of every record, the key, profile, field and
// domain tests and the cross checks, with the loaders of line, list and
// parent and child sheets, each input then rolled back by
// F_ImportarDeclaracao::Confere_Arquivo. The commit with its recalculation
// of the whole declaration, which holds fuzz_importacao to about an input a
// second, is left to that target.
//
// The delivered database is copied into memory once (SQLite's own in-memory
// image of the file, on the program's connection), with the sheet dictionary
// loaded as the program's start loads it, so that every input meets the same
// database without a journal file on disk. Every message gets its default
// button's answer (no responder is installed).
//
// Making the provisional declaration of an R01 record (its row and the
// hundreds of pre-created rows of its sheets) costs more than all the other
// records of a seed. The seeds share one R01 record: its provisional
// declaration is made once, from the seed given at build time, and stored.
// An input whose R01 record is that same text has its fields tested as the
// R01 reader tests them and then reads on into the stored declaration, as
// the R01 reader would have read on into a new one made from the same text;
// any other R01 record goes through the R01 reader itself.
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/F_ImportarDeclaracao.h"
#include "delivery/F_GravarDeclaracao_Leiaute.h"
#include "import/F_ImportarDeclaracao_Carga.h"
#include "import/F_ImportarDeclaracao_R01.h"
#include "shell/Tree_View.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace F_ImportarDeclaracao;

std::unique_ptr<QTemporaryDir> Pasta;
QString Arquivo;

// The stored declaration made from the seeds' R01 record, that record's
// text, and the declaration's record as the R01 reader loads it.
int Provisoria = 0;
QString R01_Provisoria;
tpDeclaracao Registro_Provisoria;
// R01's place in the file and the read position after it, as the R01 reader takes them.
constexpr qint64 Avanco_R01 = 128;

// The sheet tree of the stored declaration, as Monta_Arvore_Fichas builds it
// from the declaration's record and the dictionary, neither of which changes
// between inputs: built once, and every input starts from it. A run that
// builds another tree (an R01 record other than the stored one makes its own
// declaration) has it put back when the input ends: the new tree would
// otherwise outlive the input, and libFuzzer runs every input that leaves
// more allocations than it found a second time, to look for a leak.
struct tpArvore
{
    decltype(Tree_View::Nos_Pastas) nos;
    decltype(VarPublica::Pastas_Arvore) pastas;
    int ultima = 0;
    decltype(VarPublica::Fichas_Declaracao) fichas;
    tpDefinicaoFicha definicao;

    void Guarda()
    {
        nos = Tree_View::Nos_Pastas;
        pastas = VarPublica::Pastas_Arvore;
        ultima = VarPublica::Ultima_Pasta;
        fichas = VarPublica::Fichas_Declaracao;
        definicao = User_Types_Public::Definicao_Ficha;
    }
    void Repoe() const
    {
        Tree_View::Nos_Pastas = nos;
        VarPublica::Pastas_Arvore = pastas;
        VarPublica::Ultima_Pasta = ultima;
        VarPublica::Fichas_Declaracao = fichas;
        User_Types_Public::Definicao_Ficha = definicao;
    }

    // Whether the tree is another than the stored one. Its rebuilding clears
    // every node first, and the stored tree's first node holds a number made
    // for it, which no other tree shares.
    bool Alterada() const
    {
        return !Tree_View::Nos_Pastas[0][0].Nu_No.isSharedWith(nos[0][0].Nu_No);
    }
} Arvore_Provisoria;

// Replaces the connection's database by an image of it in memory.
bool Leva_Para_Memoria(const QSqlDatabase &db)
{
    const QVariant alca = db.driver()->handle();
    if (!alca.isValid() || qstrcmp(alca.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *conexao = *static_cast<sqlite3 *const *>(alca.constData());
    sqlite3_int64 tamanho = 0;
    unsigned char *imagem = sqlite3_serialize(conexao, "main", &tamanho, 0);
    if (!imagem)
        return false;
    return sqlite3_deserialize(conexao, "main", imagem, tamanho, tamanho,
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
        == SQLITE_OK;
}

// The input's file, opened once: every input is written over the one before
// it and the file cut to its length, without opening and closing it again.
std::unique_ptr<QFile> Entrada;

bool Grava_Entrada(const char *dados, qint64 tamanho)
{
    if (!Entrada) {
        Entrada = std::make_unique<QFile>(Arquivo);
        if (!Entrada->open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
            return false;
    }
    return Entrada->seek(0) && Entrada->write(dados, tamanho) == tamanho && Entrada->resize(tamanho);
}

// The seed's header and R01 record with its trailer: imported and committed,
// they leave the declaration R01 makes, with no other record's rows.
void Cria_Provisoria()
{
    QFile semente(QStringLiteral(KOVA_SEMENTE_R01));
    if (!semente.open(QIODevice::ReadOnly))
        std::abort();
    const QList<QByteArray> linhas = semente.readAll().split('\n');
    if (linhas.size() < 3 || !linhas[1].startsWith("R01"))
        std::abort();
    const QByteArray t9 = linhas[linhas.size() - 2];
    const QByteArray arquivo = linhas[0] + '\n' + linhas[1] + '\n' + t9 + '\n';
    if (!Grava_Entrada(arquivo.constData(), arquivo.size()))
        std::abort();
    LerDisquete(Arquivo);
    Provisoria = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    if (Provisoria == 0)
        std::abort();
    R01_Provisoria = QString::fromLatin1(linhas[1]).chopped(linhas[1].endsWith('\r') ? 1 : 0);
    Banco::Carrega_Declaracao_Por_Id(Provisoria);
    Registro_Provisoria = User_Types_Public::Declaracao_Corrente;
    Tree_View::Monta_Arvore_Fichas();
    Arvore_Provisoria.Guarda();
    if (Arvore_Provisoria.nos[0][0].Nu_No.isEmpty())
        std::abort();
    User_Types_Public::Limpa_Declaracao_Corrente();
}

void Le_R01(int indice)
{
    const auto linha = Le_Linha(Posicao_Leitura, 2000);
    if (!linha || linha->texto != R01_Provisoria) {
        LerR01(indice);
        return;
    }
    // Its row is as it was made: every input's run is rolled back.
    User_Types_Public::Declaracao_Corrente = Registro_Provisoria;
    if (Arvore_Provisoria.Alterada())
        Arvore_Provisoria.Repoe();
    Posicao_Leitura += Avanco_R01;
    ++Sequencia_Registro;
    Id_Registro = QStringLiteral("R01");
    CriticaR01(linha->texto.left(F_GravarDeclaracao::Tamanho_R01 + 10));
    Id_Declaracao_Nova = Provisoria;
}

// What a run leaves behind for whoever looks at it afterwards (its
// pendencies, the declaration and establishment it read, the last record's
// texts), dropped before the input ends. libFuzzer runs an input a second
// time, and then looks for leaks through the whole heap, whenever it
// allocated more than it freed: left to the next input's start, these would
// make every input that reads further than the one before it look so.
void Esquece_Entrada()
{
    Tabela_Pendencias.clear();
    Tipo_Corrente.clear();
    Id_Registro.clear();
    Chave_Pendente.clear();
    Sufixo_Estabelecimento.clear();
    User_Types_Public::Limpa_Declaracao_Corrente();
    User_Types_Public::Limpa_Estabelecimento_Corrente();
    if (Arvore_Provisoria.Alterada())
        Arvore_Provisoria.Repoe();
}

}

// An input makes a few thousand small allocations (Qt's strings, records
// and variants, SQLite's statements). With the address sanitizer's default
// quarantine of 256 MB, each one then costs two microseconds on its way
// through memory that has left the caches; 16 MB still holds a freed block
// back for the next several inputs and costs a sixth of it.
// The sanitizer also records the call stack of every allocation and every
// free (30 frames by default) for its reports, and storing them costs more
// than the allocation itself. Two frames are kept: the allocating function
// and its caller, which the leak check needs (it passes over a block whose
// caller it does not know, so with fewer frames no leak would be found).
// What is found stays the same, and an error is reported with its own whole
// stack; only a report's "allocated by" and "freed by" stacks (and a leak's
// "allocated from") stop after two frames. The input is kept under crashes/:
// run the program on it with ASAN_OPTIONS=malloc_context_size=30 for them.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=16:malloc_context_size=2";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    const QString memoria = QStringLiteral("/dev/shm");
    Pasta = std::make_unique<QTemporaryDir>(
        (QDir(memoria).exists() ? memoria : QDir::tempPath()) + QStringLiteral("/kova_fuzz_conferencia-XXXXXX"));
    const QString banco = Pasta->path() + QStringLiteral("/KOVA2011.MDB");
    if (!QFile::copy(QStringLiteral(KOVA_BANCO_FUZZ), banco) || !Banco::Conecta(banco)
        || !Leva_Para_Memoria(Banco::db()))
        std::abort();
    QFile::remove(banco);
    Arquivo = Pasta->path() + QStringLiteral("/KOVA2011.TXT");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Complemento_Versao = QStringLiteral("   ");
    Geral::Carrega_Simbolos();
    Geral::Carrega_Mascaras();
    Geral::Carrega_Dicionario_Fichas();
    Banco::Carrega_Tabelas_Fichas();
    // The dictionary, the code tables and the schema stay as they are: what
    // one input's run read of them serves the next, until the program ends.
    Mantem_Leituras = true;
    Cria_Provisoria();
    // Registered once the first run has opened its caches, so that they are
    // dropped before the registries they stand in (statics made during that
    // run, which the program's end destroys in the reverse order).
    std::atexit(Esquece_Leituras);
    Registra_Leitor(QStringLiteral("R01"), Le_R01);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho)
{
    if (!Grava_Entrada(reinterpret_cast<const char *>(dados), qint64(tamanho)))
        std::abort();
    Confere_Arquivo(Arquivo);
    Esquece_Entrada();
    return 0;
}
