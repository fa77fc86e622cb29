/*
 * Prepares the data the program needs before its main window can be used, and returns how many
 * declarations are stored. Carrega_Principal drives the other routines in a fixed order: the
 * versions come first, because Le_Header compares the database's with Versao_Banco, and the
 * database is opened before anything queries it. Years, month names and versions are left in
 * shared variables instead of being returned. A failure reported here shows a critical message and
 * throws EncerramentoPrograma, which callers must let pass for the program to end.
 */
#include "Principal.h"

#include "Inicio.h"
#include "Tree_View.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/UiHooks.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/ProgramFiles.h"
#include "platform/ProgramEnd.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QVersionNumber>

namespace Principal {

namespace {

// The cause, when one is known, goes on a line of its own below the message.
[[noreturn]] void encerraAbertura(const QString &causa = QString())
{
    QString texto = QStringLiteral("Erro na abertura do banco de dados. Reinstale o aplicativo.");
    if (!causa.isEmpty())
        texto += u'\n' + causa;
    MessageService::show(texto, MessageService::vbCritical);
    throw EncerramentoPrograma();
}

QString causa(const RuntimeError::Error &erro)
{
    return QStringLiteral("Erro numero: %1 - %2").arg(erro.number).arg(erro.description);
}

QString quatro(const QString &texto)
{
    // Always gives four characters: "20115" becomes "2011", "98" gains two blanks, and a null
    // column yields four blanks.
    return texto.left(4).leftJustified(4, u' ');
}

struct Municipio
{
    const char *codigo;
    const char *nome;
    const char *uf;
};

const Municipio MunicipiosNovos[] = {
    {"1178", "FIGUEIRAO", "MS"},
    {"1184", "IPIRANGA DO NORTE", "MT"},
    {"1186", "ITANHANGA", "MT"},
    {"1188", "AROEIRAS DO ITAIM", "PI"},
};

}

void Define_Versoes()
{
    // The last three digits of major, minor and revision written one after the
    // other: 1.0.0 gives "100" and 1.0.12 gives "012".
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    // Parts that are missing or cannot be parsed count as 0, so an empty version gives "000".
    VarPublica::Versao_Aplicativo = (QString::number(v.majorVersion()) + QString::number(v.minorVersion())
                                     + QString::number(v.microVersion())).right(3);
    VarPublica::Complemento_Versao = QStringLiteral("   ");
    Inicio::Data_Versao = QStringLiteral("18/04/2011");
    // Gives "KOVA2011100", which the header must match exactly. It does not follow the
    // application's version.
    VarPublica::Versao_Banco = QStringLiteral("KOVA2011") + QStringLiteral("100");
}

void Le_Header()
{
    QSqlQuery q(Banco::db());
    if (!q.exec(QStringLiteral("SELECT Versao, AnoCalendario, AnoExercicio FROM HEADER")))
        encerraAbertura();
    // An empty table, a null version and a different one all end the same way. Only the first row
    // is read.
    if (!q.next() || q.value(0).isNull() || q.value(0).toString() != VarPublica::Versao_Banco) {
        MessageService::show(QStringLiteral("Versão do banco de dados incorreta. Reinstale o aplicativo."), MessageService::vbCritical);
        throw EncerramentoPrograma();
    }
    VarPublica::Ano_Calendario = quatro(q.value(1).toString());
    VarPublica::Ano_Exercicio = quatro(q.value(2).toString());
}

void Carrega_Nomes_Meses()
{
    // Month m sits at index m, with a December before and a January after, so m - 1 and m + 1 are
    // valid indexes for any month from 1 to 12.
    const char *nomes[14] = {"Dezembro", "Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                             "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro", "Janeiro"};
    for (int i = 0; i < 14; ++i)
        VarPublica::Nomes_Meses[i] = QString::fromUtf8(nomes[i]).rightJustified(9, u' ');
}

void Cria_Pasta_Declaracoes_Gravadas()
{
    const QString pasta = ProgramFiles::localiza(VarPublica::Pasta_Aplicativo, QStringLiteral("Declaracoes Gravadas"));
    if (!QDir(pasta).exists() && !QDir().mkpath(pasta))
        encerraAbertura();
}

void Inclui_Municipios_Novos()
{
    for (const Municipio &m : MunicipiosNovos) {
        QSqlQuery q(Banco::db());
        if (!Banco::Executa(QStringLiteral("SELECT Co_Municipio FROM CB_MUNICIPIO WHERE Co_Municipio = ?"),
                            {QString::fromLatin1(m.codigo)}, &q))
            encerraAbertura();
        if (q.next())
            continue;
        // No columns are named, so the values must follow the table's own order: code, name,
        // state. Codes already present were skipped above, which lets this run at every load.
        if (!Banco::Executa(QStringLiteral("INSERT INTO CB_MUNICIPIO VALUES (?, ?, ?)"),
                            {QString::fromLatin1(m.codigo), QString::fromLatin1(m.nome), QString::fromLatin1(m.uf)}))
            encerraAbertura();
    }
}

int Carrega_Principal()
{
    Define_Versoes();
    // Loading a declaration by its key rebuilds its sheets, window or not.
    UiHooks::Monta_Arvore_Fichas = [] { Tree_View::Monta_Arvore_Fichas(); };
    VarPublica::Item_Arvore_Corrente = 0;
    VarPublica::Modo_Edicao = QStringLiteral("Edicao");
    Banco::Abre_Banco_Dados();
    Le_Header();
    // The program never goes on with half its caches: any failure of the load
    // ends it here, with its cause.
    try {
        // Runs before the count, so the number returned reflects the database after recovery.
        Formularios::Recupera_Operacoes_Interrompidas();
        const int quantidade = Banco::Conta_Declaracoes_Ativas();
        Carrega_Nomes_Meses();
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        Geral::Carrega_Dicionario_Fichas();
        Banco::Carrega_Tabelas_Fichas();
        Cria_Pasta_Declaracoes_Gravadas();
        Inclui_Municipios_Novos();
        return quantidade;
    } catch (const EncerramentoPrograma &) {
        // Its message has already been shown; catching it first keeps the handlers below from
        // reporting it again.
        throw;
    } catch (const RuntimeError::Raised &falha) {
        encerraAbertura(causa(falha.error));
    } catch (const std::exception &falha) {
        encerraAbertura(QString::fromLocal8Bit(falha.what()));
    }
}

}
