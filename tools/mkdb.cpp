// Makes the delivered database, its workgroup file and the help file from the
// readable files of data/.
//   kova_mkdb <data folder> <pristine folder> <program folder>
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/DatabaseBuilder.h"
#include "platform/HelpFile.h"
#include "platform/ProgramFiles.h"
#include "platform/Workgroup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Returns the exit code as well, so that main can report and leave in one statement.
int falha(const QString &texto)
{
    QTextStream(stderr) << "kova_mkdb: " << texto << '\n';
    return 1;
}

// The help file: one HTML page per topic id, made from help/topicos.tsv.
bool montaAjuda(const QString &dados, QString *html, QString *erro)
{
    QFile lista(dados + QStringLiteral("/help/topicos.tsv"));
    if (!lista.open(QIODevice::ReadOnly)) {
        *erro = lista.fileName() + QStringLiteral(": ") + lista.errorString();
        return false;
    }
    QList<HelpFile::Topico> topicos;
    // On failure erro holds only what is wrong inside the text; the file name is put before it,
    // since the parser is given no path.
    if (!HelpFile::leTopicos(QString::fromUtf8(lista.readAll()), &topicos, erro)) {
        *erro = lista.fileName() + QStringLiteral(", ") + *erro;
        return false;
    }
    *html = HelpFile::monta(topicos);
    return true;
}

// QSaveFile replaces the old help file only at commit, so a failed write leaves the previous one
// in place. The chain stops at the first step that fails.
bool instalaAjuda(const QString &html, const QString &pasta)
{
    QSaveFile arquivo(ProgramFiles::localiza(pasta, QStringLiteral("KOVA2011.chm")));
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(html.toUtf8()) >= 0 && arquivo.commit();
}

}

// Builds in the pristine folder first and then brings the program folder up from it. Any failure
// ends the run with code 1; a database kept because of its declarations is not a failure.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The name of the program counts as the first argument, so three folders make four.
    if (args.size() != 4)
        return falha(QStringLiteral("uso: kova_mkdb <dados> <pasta intacta> <pasta do programa>"));
    const QString dados = args[1], intacta = args[2], programa = args[3];
    QDir().mkpath(intacta);
    QDir().mkpath(programa);

    QString erro;
    QString ajuda;
    // The help is made in memory before the database, so an error in the topics stops the run
    // before any file is written.
    if (!montaAjuda(dados, &ajuda, &erro))
        return falha(erro);
    const QString banco = intacta + QStringLiteral("/KOVA2011.MDB");
    // Built under another name and put in place only when complete: a build that fails leaves the
    // earlier database as it was.
    const QString novo = banco + QStringLiteral(".novo");
    if (!DatabaseBuilder::constroi(dados, novo, &erro) || !ProgramFiles::substituiAtomico(novo, banco, &erro))
        return falha(erro);

    // The pristine folder is a complete program folder for the tests.
    VarPublica::Pasta_Aplicativo = intacta;
    // Comes after the folder is set and before the workgroup file, which takes the user and
    // password from the globals.
    Banco::Monta_Credenciais_Banco();
    if (!Workgroup::escreve(intacta + QStringLiteral("/KOVA2011.mdw"), VarPublica::Usuario_Banco, VarPublica::Senha_Banco, &erro))
        return falha(erro);
    if (!instalaAjuda(ajuda, intacta))
        return falha(QStringLiteral("arquivo de ajuda"));

    // The model goes beside the database in both folders: the start brings a
    // database of an older data release up to date from it.
    for (const QString &pasta : {intacta, programa}) {
        const QString modelo = ProgramFiles::localiza(pasta, DatabaseBuilder::ArquivoModelo);
        if (!ProgramFiles::copiaAtomica(banco, modelo, &erro))
            return falha(erro);
    }

    const QString destino = ProgramFiles::localiza(programa, QStringLiteral("KOVA2011.MDB"));
    // Installs from the model in the program folder, so the loop above must have copied it there.
    switch (DatabaseBuilder::instala(ProgramFiles::localiza(programa, DatabaseBuilder::ArquivoModelo), destino, &erro,
                                     Banco::Repara_Formas_Gravadas)) {
    // Only a new database gets a workgroup file here; in the other outcomes the existing one is
    // left alone.
    case DatabaseBuilder::Situacao::Instalada:
        VarPublica::Pasta_Aplicativo = programa;
        Banco::Monta_Credenciais_Banco();
        if (!Workgroup::escreve(programa + QStringLiteral("/KOVA2011.mdw"), VarPublica::Usuario_Banco, VarPublica::Senha_Banco, &erro))
            return falha(erro);
        break;
    case DatabaseBuilder::Situacao::Atual:
        break;
    case DatabaseBuilder::Situacao::Atualizada:
        QTextStream(stdout) << "kova_mkdb: " << destino << " guarda declarações: tabelas entregues atualizadas, cópia anterior em "
                            << DatabaseBuilder::ArquivoAnterior << '\n';
        break;
    // The database in place is kept and the run still ends well, with a note on the standard
    // output.
    case DatabaseBuilder::Situacao::MaisNova:
    case DatabaseBuilder::Situacao::OutraVersao:
        QTextStream(stdout) << "kova_mkdb: " << destino << " guarda declarações de outra versão dos dados e foi mantido\n";
        break;
    case DatabaseBuilder::Situacao::Falha:
    case DatabaseBuilder::Situacao::ModeloDanificado:
    case DatabaseBuilder::Situacao::ModeloProtegido:
        return falha(destino + QStringLiteral(": ") + erro);
    }
    // Reached in every outcome that didn't fail, so the help is renewed even when the database was
    // kept.
    if (!instalaAjuda(ajuda, programa))
        return falha(QStringLiteral("arquivo de ajuda"));
    return 0;
}
