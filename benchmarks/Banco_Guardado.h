#pragma once
// Program folders that take long to make (the largest declarations, a
// database of many declarations), made once and kept in the temporary folder
// between runs of the benchmarks, and the runs of a benchmark on copies of
// them: every timed run the first after opening a fresh copy, or runs
// repeated on one copy.
//
// A kept folder belongs to the schema of the pristine database it was made
// from: another schema makes the folders again. Two builds of the same schema
// (the code before and after a change) share them, so that both work on the
// same rows and amounts.
//
// Under callgrind (--instr-atstart=no) only the timed runs are instrumented:
// the instructions callgrind collects are those of the runs the benchmark
// reports, whatever the making and opening of the folders cost.
//
// KOVA_BM_PLANOS=1 in the environment lists, after a benchmark, the
// statements its timed runs ran whose query plan walks every row of a table
// that holds declarations' rows.
#include "Declaracao_Valida.h"
#include "Declaracao_Maxima.h"
#include "Janela_Progresso_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/TransactionScope.h"
#include "shell/Tree_View.h"
#include "verification/F_VerificarPendencia.h"
#include "Contador_Consultas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KOVA_BM_INSTRUMENTA_INICIO() CALLGRIND_START_INSTRUMENTATION
#define KOVA_BM_INSTRUMENTA_FIM() CALLGRIND_STOP_INSTRUMENTATION
#else
#define KOVA_BM_INSTRUMENTA_INICIO() ((void)0)
#define KOVA_BM_INSTRUMENTA_FIM() ((void)0)
#endif

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace Banco_Guardado {

// The folder of the kept program folders of the pristine database's schema.
inline QString Pasta()
{
    static QString pasta;
    if (!pasta.isEmpty())
        return pasta;
    QByteArray esquema;
    {
        ArquivoBanco intacto(QDir(ProgramaTemporario::pastaIntacta()).filePath(QStringLiteral("KOVA2011.MDB")));
        for (const QStringList &linha :
             intacto.linhas(QStringLiteral("SELECT type, name, ifnull(sql, '') FROM sqlite_master ORDER BY type, name")))
            esquema += linha.join(u'\t').toUtf8() + '\n';
    }
    pasta = QDir::tempPath() + QStringLiteral("/kova-bm-")
            + QString::fromLatin1(QCryptographicHash::hash(esquema, QCryptographicHash::Sha256).toHex().left(16));
    QDir().mkpath(pasta);
    return pasta;
}

// Every file under origem copied to the same path under destino, replacing
// what is there.
inline bool Copia_Pasta(const QString &origem, const QString &destino)
{
    const QDir de(origem), para(destino);
    QDirIterator arquivos(origem, QDir::Files, QDirIterator::Subdirectories);
    while (arquivos.hasNext()) {
        const QString arquivo = arquivos.next();
        const QString alvo = para.filePath(de.relativeFilePath(arquivo));
        QDir().mkpath(QFileInfo(alvo).path());
        QFile::remove(alvo);
        if (!QFile::copy(arquivo, alvo))
            return false;
        QFile(alvo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

// A kept program folder and the key of the declaration the benchmark works on.
struct Guardado
{
    QString pasta;
    int chave = 0;
    explicit operator bool() const { return chave != 0; }
};

// The kept folder of the name given; made when missing by monta on an open
// program folder of its own, which gives the key of the declaration to work
// on (0 when it failed: nothing is kept). Call it before the benchmark opens
// its own program folder: making one sets the program's folder.
inline Guardado Obtem(const QString &nome, const std::function<int()> &monta)
{
    const QString pasta = Pasta() + u'/' + nome;
    QFile arquivoChave(pasta + QStringLiteral(".chave"));
    if (QFileInfo::exists(pasta) && arquivoChave.open(QIODevice::ReadOnly))
        return {pasta, arquivoChave.readAll().trimmed().toInt()};
    std::fprintf(stderr, "making the kept folder %s\n", qPrintable(pasta));
    int chave = 0;
    {
        ProgramaTemporario programa;
        if (programa.abre())
            chave = monta();
        Banco::Fecha_Banco_Dados();
        const QString provisoria = pasta + QStringLiteral(".parcial");
        QDir(provisoria).removeRecursively();
        QDir(pasta).removeRecursively();
        if (chave == 0 || !Copia_Pasta(programa.pasta(), provisoria) || !QDir().rename(provisoria, pasta))
            return {};
    }
    arquivoChave.open(QIODevice::WriteOnly);
    arquivoChave.write(QByteArray::number(chave));
    return {pasta, chave};
}

// A program folder of its own, a copy of the kept one, open.
inline std::unique_ptr<ProgramaTemporario> Abre(const Guardado &g)
{
    auto programa = std::make_unique<ProgramaTemporario>();
    if (!Copia_Pasta(g.pasta, programa->pasta()) || !programa->abre())
        return nullptr;
    return programa;
}

// ---- The program and its declarations --------------------------------------------

// What the program holds from its start that the steps measured read: the
// sheet dictionary's caches and the years of the exercise.
inline void Prepara_Programa()
{
    Declaracao_Maxima_Bm::Carrega_Dicionario();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    VarPublica::Complemento_Versao = QStringLiteral("   ");
}

// The declaration open with its sheet tree, as opening it leaves it.
inline void Abre_Declaracao(int chave)
{
    Banco::Carrega_Declaracao_Por_Id(chave);
    Tree_View::Monta_Arvore_Fichas();
}

// The open declaration verified, as the office verified it in a session
// before: its issues are stored.
inline bool Verificada()
{
    Janela_Progresso_Teste janela;
    return F_VerificarPendencia::Verifica_Pendencias(janela) >= 0;
}

// ---- Other declarations in the same database ------------------------------------

// A CNPJ of its own for the n-th other declaration, with its check digits.
inline QString Cnpj_Outra(int n)
{
    return Declaracao_Valida::Cnpj(QString::number(40000000 + n), 1);
}

// A small declaration: the usual shape with every answer "0", the rows of
// its sheets made as a new declaration's are.
inline int Declaracao_Pequena()
{
    const int chave = Declaracao_Teste::Insere();
    if (chave == 0)
        return 0;
    Abre_Declaracao(chave);
    TransactionScope escopo(Banco::db());
    Banco::Cria_Registros_Declaracao();
    escopo.commit();
    return chave;
}

inline constexpr int Outras_Grandes = 50;
inline constexpr int Outras_Pequenas = 1000;

// The declaration made by medida among 50 others made by grande and 1,000
// small ones, half of them stored before it and half after, each other one
// under a CNPJ of its own; medida's key, or 0. feita, when given, is called
// on each other declaration once made, open (false: a failure). medida's
// declaration is made last open again.
inline int Com_Outras(const std::function<int()> &grande, const std::function<int()> &medida,
                      const std::function<bool()> &feita = {})
{
    // One transaction for all of it: the steps' own commits are savepoints.
    TransactionScope escopo(Banco::db());
    int outra = 0;
    const auto outras = [&](int grandes, int pequenas) {
        for (int i = 0; i < grandes + pequenas; ++i) {
            const int chave = i < grandes ? grande() : Declaracao_Pequena();
            if (chave == 0 || (feita && !feita()) || !Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET Nu_CNPJ = ? WHERE In_Declaracao = ?"),
                                              {Cnpj_Outra(++outra), chave}))
                return false;
        }
        return true;
    };
    if (!outras(Outras_Grandes / 2, Outras_Pequenas / 2))
        return 0;
    const int chave = medida();
    if (chave == 0 || !outras(Outras_Grandes - Outras_Grandes / 2, Outras_Pequenas - Outras_Pequenas / 2))
        return 0;
    escopo.commit();
    Abre_Declaracao(chave);
    return chave;
}

// The kept folder of the declaration monta makes, verified once in an
// earlier session: alone in its database (nome), or among others (outras:
// nome + "_com_outras") of its kind, all verified once too.
inline Guardado Obtem_Verificada(const QString &nome, bool outras, int (*monta)())
{
    const auto verificada = [monta] {
        const int chave = monta();
        return chave != 0 && Verificada() ? chave : 0;
    };
    if (!outras)
        return Obtem(nome, verificada);
    return Obtem(nome + QStringLiteral("_com_outras"), [&] { return Com_Outras(monta, verificada, Verificada); });
}

// ---- Query plans ---------------------------------------------------------------

// With KOVA_BM_PLANOS set, the statements run while Registra() is on, and
// after the benchmark those of them whose plan walks a table of the
// declarations, with the step that walks it.
class Planos
{
public:
    Planos() : ativo(!qEnvironmentVariableIsEmpty("KOVA_BM_PLANOS")) {}
    void Registra(bool ligado)
    {
        if (!ativo)
            return;
        if (ligado)
            contador.emplace();
        else if (contador) {
            for (const QString &sql : contador->instrucoes)
                instrucoes.insert(sql);
            contador.reset();
        }
    }
    // On the program's connection, still open.
    void Relata() const
    {
        if (!ativo)
            return;
        const QSet<QString> tabelas = Contador_Consultas::Tabelas_Das_Declaracoes();
        Contador_Consultas todas;
        todas.instrucoes = QStringList(instrucoes.cbegin(), instrucoes.cend());
        const QStringList varreduras = todas.Varreduras(tabelas);
        std::fprintf(stderr, "== %d distinct statements in the timed runs, %d steps walking declarations' tables\n",
                     int(instrucoes.size()), int(varreduras.size()));
        for (const QString &v : varreduras)
            std::fprintf(stderr, "-- %s\n", qPrintable(v));
    }

private:
    bool ativo;
    std::optional<Contador_Consultas> contador;
    QSet<QString> instrucoes;
};

// ---- Runs ----------------------------------------------------------------------

// The variants of a benchmark on kept folders: the runs repeated or each the
// first after opening (primeira), the declaration alone or among others
// (outras).
inline void Variantes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"primeira", "outras"})->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});
    b->Unit(benchmark::kMillisecond);
}

// The runs of a benchmark on copies of a kept folder. With primeira, every
// timed run is the first on a copy made and opened for it (abre prepares
// what opening the program and the declaration prepares, outside the
// timing); without it, one copy is opened and run once untimed, and the
// timed runs repeat on it. executa is the timed run: false when it failed,
// with the reason in erro.
inline void Rodadas(benchmark::State &estado, const Guardado &guardado, bool primeira, const std::function<void()> &abre,
                    const std::function<bool()> &executa, QString *erro = nullptr)
{
    if (!guardado) {
        estado.SkipWithError("the kept folder was not made");
        return;
    }
    Planos planos;
    std::unique_ptr<ProgramaTemporario> programa;
    const auto novo = [&] {
        programa.reset();
        programa = Abre(guardado);
        if (programa)
            abre();
        return programa != nullptr;
    };
    bool ok = primeira || (novo() && executa());
    for (auto _ : estado) {
        if (!ok)
            break;
        if (primeira) {
            estado.PauseTiming();
            ok = novo();
            estado.ResumeTiming();
            if (!ok)
                break;
        }
        planos.Registra(true);
        KOVA_BM_INSTRUMENTA_INICIO();
        ok = executa();
        KOVA_BM_INSTRUMENTA_FIM();
        planos.Registra(false);
    }
    if (!ok) {
        estado.SkipWithError(qPrintable(QStringLiteral("the run failed: ") + (erro ? *erro : QString())));
        return;
    }
    if (programa)
        planos.Relata();
}

}
