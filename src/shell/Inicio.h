#pragma once
#include "platform/RegionalSettings.h"

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The start of the program: the program folder, the single instance, the machine
// checks, the repair and the compaction of the database.
namespace Inicio {

// The build date, shown in the about box.
inline QString Data_Versao;

// What the machine checks read, so that a test can hand in another machine.
struct Ambiente
{
    RegionalSettings regionais;
    // The family that the font system gives for a requested family.
    std::function<QString(const QString &)> resolveFonte;
    int larguraTela = 1024;

    static Ambiente doSistema();
};

enum GrupoRegional { Moeda = 1, Numero = 2, Data = 3 };

QString Texto_Ate_Nulo(const QString &texto);
QStringList Lista_Arquivos_Programa();

// The groups of regional settings in mismatch, in the order their messages show.
QList<int> Confere_Configuracoes_Regionais(const RegionalSettings &regionais);
QString Mensagem_Configuracao(int grupo);

// A required font is present when the font system resolves it, or the installed
// metric-compatible family that stands in for it, to exactly that family: a
// fallback to any other font does not count.
bool Fonte_Instalada(const QString &nome, const std::function<QString(const QString &)> &resolveFonte);
QString Substituta_Fonte(const QString &nome);
QString Mensagem_Fonte(const QString &nome);

bool Pasta_Invalida(const QString &pasta);

// Sets the program folder and the file names from the folder of the executable.
void Define_Pasta_Aplicativo(const QString &pastaExecutavel);
// Refuses a second instance: the lock lives as long as the returned object. A
// folder where the lock cannot be made is refused with its own message.
std::unique_ptr<QLockFile> Trava_Instancia();
QString Mensagem_Pasta_Protegida(const QString &pasta);

// A database file that cannot be written is refused before the repair and the
// compaction touch it, and so is a model that must be rolled back.
QString Mensagem_Banco_Protegido(const QString &arquivo);

// The cause of a failure of the database file at start, in the user's words,
// by SQLite's code (primary or extended): a file that is not a database, a
// damaged one, one that cannot be read, one in use or protected, a full disk.
QString Causa_Falha_Banco(int codigoSqlite, const QString &arquivo);

// Ends the start, with a message, unless Qt's SQLite driver runs the same
// SQLite as the program (by their source ids): the program calls SQLite on
// the driver's connections.
void Verifica_Sqlite(const QString &fonteDriver, const QString &fontePrograma);

void Verifica_Ambiente(const Ambiente &ambiente);
void Repara_Banco();
void Compacta_Banco();
void Atualiza_Dados_Entregues();
void Remove_Diarios_Frios();

// The database as it was before this start's compaction is kept until the
// start ends: Conclui_Compactacao lets it go once the main window has loaded;
// Desfaz_Compactacao puts it back, byte for byte, when the start fails (the
// program's connection closed first). Both do nothing when this run did not
// compact.
inline bool Compactacao_Pendente = false;
void Conclui_Compactacao();
void Desfaz_Compactacao();

// The headless steps of the start, from the program folder to the clearing of
// the current declaration (the splash's animation aside).
std::unique_ptr<QLockFile> Prepara_Aplicativo(const QString &pastaExecutavel, const Ambiente &ambiente);

}
