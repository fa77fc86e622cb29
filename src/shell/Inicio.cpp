#include "Inicio.h"

#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/DatabaseBuilder.h"
#include "platform/MessageService.h"
#include "platform/PreparedStatement.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

#include <unistd.h>

namespace Inicio {

namespace {

const QString ArquivoTemporario = QStringLiteral("NwKOVA2011.MDB");
const QString ArquivoAntesInicio = QStringLiteral("PreKOVA2011.MDB");

[[noreturn]] void encerra(const QString &texto, int estilo = MessageService::vbCritical, const QString &titulo = QString())
{
    MessageService::show(texto, estilo, titulo);
    throw EncerramentoPrograma();
}

QString mensagemPasta(const QString &pasta)
{
    return QStringLiteral("O programa KOVA 2011 não pode ser executado a partir do diretório ") + pasta
        + QStringLiteral(" .\nInstale novamente o programa num diretório válido.");
}

// The box says why in the user's words; SQLite's own text and the integrity
// report are details it leaves out.
[[noreturn]] void falhaReparo(const QString &causa)
{
    encerra(QStringLiteral("Não foi possível reparar o Banco de Dados!\r") + causa);
}

// A file the program brings with it is missing or damaged ("não encontrado",
// "danificado"): only a new installation mends it.
[[noreturn]] void arquivoSistemaCorrompido(const QString &nome, const QString &estado)
{
    encerra(QStringLiteral("Arquivo do sistema, ") + VarPublica::Pasta_Aplicativo + u'/' + nome + u' ' + estado
            + QStringLiteral(". Sistema corrompido.\nReinstale o Programa KOVA 2011"));
}

QString caminhoBanco()
{
    return ProgramFiles::localiza(VarPublica::Pasta_Aplicativo, VarPublica::Nome_Banco);
}

// SQLite's failures met at start, by their primary code (the low byte of an
// extended one).
constexpr int Sqlite_Sem_Permissao = 3;
constexpr int Sqlite_Ocupado = 5;
constexpr int Sqlite_Travado = 6;
constexpr int Sqlite_Somente_Leitura = 8;
constexpr int Sqlite_Falha_Leitura = 10;
constexpr int Sqlite_Danificado = 11;
constexpr int Sqlite_Disco_Cheio = 13;
constexpr int Sqlite_Nao_Abre = 14;
constexpr int Sqlite_Nao_E_Banco = 26;

int Codigo_Sqlite(const QSqlError &erro)
{
    bool ok = false;
    const int codigo = erro.nativeErrorCode().toInt(&ok);
    return ok && codigo != 0 ? codigo : 1;
}

struct Requisito
{
    int numero;
    int grupo;
    QString exigido;
    bool soPrimeiro;   // only the first character is compared
    bool maiusculas;   // compared in upper case
};

const Requisito Requisitos[] = {
    {22, Moeda, QStringLiteral(","), false, false},
    {23, Moeda, QStringLiteral("."), false, false},
    {24, Moeda, QStringLiteral("3"), true, false},
    {25, Moeda, QStringLiteral("2"), true, false},
    {14, Numero, QStringLiteral(","), false, false},
    {15, Numero, QStringLiteral("."), false, false},
    {16, Numero, QStringLiteral("3"), true, false},
    {17, Numero, QStringLiteral("2"), false, false},
    {29, Data, QStringLiteral("/"), false, false},
    {31, Data, QStringLiteral("DD/MM/YYYY"), false, true},
};

}

QString Causa_Falha_Banco(int codigo, const QString &arquivo)
{
    switch (codigo & 0xFF) {
    case Sqlite_Nao_E_Banco:
        return QStringLiteral("O arquivo ") + arquivo + QStringLiteral(" não é um banco de dados do programa.");
    case Sqlite_Danificado:
        return QStringLiteral("O banco de dados ") + arquivo + QStringLiteral(" está danificado.");
    case Sqlite_Sem_Permissao:
    case Sqlite_Falha_Leitura:
    case Sqlite_Nao_Abre:
        return QStringLiteral("O arquivo ") + arquivo + QStringLiteral(" não pôde ser lido.");
    case Sqlite_Ocupado:
    case Sqlite_Travado:
        return QStringLiteral("O banco de dados ") + arquivo + QStringLiteral(" está em uso por outro programa.");
    case Sqlite_Somente_Leitura:
        return QStringLiteral("O arquivo ") + arquivo + QStringLiteral(" está protegido contra gravação.");
    case Sqlite_Disco_Cheio:
        return QStringLiteral("Não há espaço suficiente na unidade para compactar o banco de dados ") + arquivo
            + u'.';
    default:
        return QStringLiteral("O banco de dados ") + arquivo + QStringLiteral(" não pôde ser aberto (erro %1).")
            .arg(codigo);
    }
}

Ambiente Ambiente::doSistema()
{
    Ambiente a;
    a.regionais = RegionalSettings::fromSystem();
    a.resolveFonte = [](const QString &familia) { return QFontInfo(QFont(familia)).family(); };
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        a.larguraTela = tela->geometry().width();
    return a;
}

QString Texto_Ate_Nulo(const QString &texto)
{
    const qsizetype nulo = texto.indexOf(QChar(0));
    return nulo < 0 ? QString() : texto.left(nulo);
}

QStringList Lista_Arquivos_Programa()
{
    return {QString(), QStringLiteral("KOVA2011.EXE"), QStringLiteral("KOVA2011.CHM"), QStringLiteral("KOVA2011.MDB"),
            QStringLiteral("KOVA2011.MDW")};
}

QList<int> Confere_Configuracoes_Regionais(const RegionalSettings &regionais)
{
    QList<int> grupos;
    for (const Requisito &r : Requisitos) {
        QString valor = regionais.valor(r.numero);
        if (r.soPrimeiro)
            valor = valor.left(1);
        if (r.maiusculas)
            valor = valor.toUpper();
        if (valor != r.exigido && !grupos.contains(r.grupo))
            grupos << r.grupo;
    }
    std::sort(grupos.begin(), grupos.end());
    return grupos;
}

QString Mensagem_Configuracao(int grupo)
{
    const QString inicio = QStringLiteral("Para o sistema funcionar corretamente, alterar em Configurações Regionais/Opções Regionais do Painel de Controle, ");
    switch (grupo) {
    case Moeda:
        return inicio + QStringLiteral("na guia Moeda, o símbolo decimal para ',' e o símbolo de agrupamento de dígitos para '.'");
    case Numero:
        return inicio + QStringLiteral("na guia Número, o símbolo decimal para ',' , o número de dígitos decimais para 2, o símbolo de agrupamento de dígitos para '.' e o número de dígitos de grupo para 3.");
    default:
        return inicio + QStringLiteral("na guia Data, o símbolo separador para '/' e o formato da Data para 'dd/mm/aaaa'.");
    }
}

QString Substituta_Fonte(const QString &nome)
{
    if (nome == QStringLiteral("Arial"))
        return QStringLiteral("Liberation Sans");
    if (nome == QStringLiteral("MS Sans Serif"))
        return QStringLiteral("Liberation Sans");
    if (nome == QStringLiteral("Courier New"))
        return QStringLiteral("Liberation Mono");
    return QString();
}

bool Fonte_Instalada(const QString &nome, const std::function<QString(const QString &)> &resolveFonte)
{
    if (resolveFonte(nome) == nome)
        return true;
    const QString substituta = Substituta_Fonte(nome);
    return !substituta.isEmpty() && resolveFonte(substituta) == substituta;
}

QString Mensagem_Fonte(const QString &nome)
{
    return QStringLiteral("Para o sistema funcionar corretamente, desmarque a opção ''Mostrar somente as TrueTypes nos programas de meu computador'' ou, se for o caso, instale a fonte '")
        + nome + QStringLiteral("', a partir da opção 'Fontes' do 'Painel de Controle'.");
}

// A network path ("\\server\..." or "//server/...") cannot hold the program.
bool Pasta_Invalida(const QString &pasta)
{
    return pasta.startsWith(u'\\') || pasta.startsWith(QStringLiteral("//"));
}

void Define_Pasta_Aplicativo(const QString &pastaExecutavel)
{
    VarPublica::Pasta_Aplicativo = Banco::Normaliza_Pasta_Sem_Barra(pastaExecutavel);
    VarPublica::Nome_Banco = QStringLiteral("KOVA2011.MDB");
}

QString Mensagem_Pasta_Protegida(const QString &pasta)
{
    return QStringLiteral("Não é possível gravar na pasta do programa, ") + pasta
        + QStringLiteral(" .\nO programa precisa gravar nessa pasta para trabalhar com o banco de dados. "
                         "Verifique as permissões da pasta e inicie o programa novamente.");
}

QString Mensagem_Banco_Protegido(const QString &arquivo)
{
    return QStringLiteral("O arquivo do banco de dados, ") + arquivo
        + QStringLiteral(" , está protegido contra gravação.\nRetire a proteção do arquivo e inicie o programa "
                         "novamente. O arquivo não foi alterado.");
}

std::unique_ptr<QLockFile> Trava_Instancia()
{
    auto trava = std::make_unique<QLockFile>(VarPublica::Pasta_Aplicativo + QStringLiteral("/KOVA2011.lck"));
    // A lock whose process is gone is stale and taken over at once.
    trava->setStaleLockTime(0);
    if (trava->tryLock(0))
        return trava;
    // Only a lock held by a running process means a second instance; a lock
    // that cannot even be made tells of a folder the program cannot write.
    if (trava->error() != QLockFile::LockFailedError)
        encerra(Mensagem_Pasta_Protegida(VarPublica::Pasta_Aplicativo));
    encerra(QStringLiteral("Já existe uma seção aberta para o aplicativo. "),
            MessageService::vbInformation | MessageService::vbSystemModal, QStringLiteral("KOVA 2011 - Kova."));
}

namespace {

QString Mensagem_Sqlite(const QString &fonteDriver, const QString &fontePrograma)
{
    const auto fonte = [](const QString &id) { return id.isEmpty() ? QStringLiteral("não identificado") : id; };
    return QStringLiteral("O programa KOVA 2011 não pode ser executado: o driver de banco de dados do Qt (QSQLITE) "
                          "não usa a mesma biblioteca SQLite que o programa.\n"
                          "SQLite do driver: %1\nSQLite do programa: %2\n"
                          "Instale o driver SQLite do Qt fornecido pelo sistema e execute o programa novamente.")
        .arg(fonte(fonteDriver), fonte(fontePrograma));
}

}

void Verifica_Sqlite(const QString &fonteDriver, const QString &fontePrograma)
{
    if (fonteDriver.isEmpty() || fonteDriver != fontePrograma)
        encerra(Mensagem_Sqlite(fonteDriver, fontePrograma));
}

void Verifica_Ambiente(const Ambiente &ambiente)
{
    const QString pasta = VarPublica::Pasta_Aplicativo;
    if (pasta.size() > 1 && (pasta.endsWith(u'\\') || pasta.endsWith(u'/')))
        encerra(mensagemPasta(pasta));

    const QList<int> grupos = Confere_Configuracoes_Regionais(ambiente.regionais);
    for (int grupo : grupos)
        MessageService::show(Mensagem_Configuracao(grupo), MessageService::vbCritical);
    if (!grupos.isEmpty())
        throw EncerramentoPrograma();

    for (const QString &fonte : {QStringLiteral("Arial"), QStringLiteral("MS Sans Serif")})
        if (!Fonte_Instalada(fonte, ambiente.resolveFonte))
            encerra(Mensagem_Fonte(fonte));

    const QString ajuda = Lista_Arquivos_Programa().at(2);
    if (!ProgramFiles::existe(pasta, ajuda))
        arquivoSistemaCorrompido(ajuda, QStringLiteral("não encontrado"));

    if (ambiente.larguraTela < 800)
        MessageService::show(QStringLiteral("É recomendável que o monitor de vídeo esteja configurado para: \r\n")
                                 + QStringLiteral("    Resolução de 800 x 600 pixels (fontes pequenas) e, no mínimo, com 256 cores."),
                             MessageService::vbCritical);

    Repara_Banco();
    Compacta_Banco();
    Atualiza_Dados_Entregues();
    Remove_Diarios_Frios();
}

// The first read over a read-write connection lets SQLite roll back the journal
// that a write cut short left beside the file (a read-only connection refuses
// to); the check itself only reads, so a damaged file is reported and left as
// it is.
void Repara_Banco()
{
    const QString arquivo = caminhoBanco();
    // The compaction would otherwise put a writable copy in the place of a
    // file marked read-only.
    if (QFileInfo::exists(arquivo) && !ProgramFiles::gravavel(arquivo))
        encerra(Mensagem_Banco_Protegido(arquivo));
    if (!QFileInfo::exists(arquivo))
        falhaReparo(QStringLiteral("O arquivo ") + arquivo + QStringLiteral(" não foi encontrado."));
    const QString conexao = QStringLiteral("kova_reparo_") + QUuid::createUuid().toString(QUuid::Id128);
    int numero = 0;
    {
        QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        banco.setDatabaseName(arquivo);
        if (!banco.open()) {
            numero = Codigo_Sqlite(banco.lastError());
        } else {
            QSqlQuery q(banco);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
                numero = Codigo_Sqlite(q.lastError());
            else if (!q.next() || q.value(0).toString() != QStringLiteral("ok"))
                numero = Sqlite_Danificado;
        }
        banco.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    if (numero != 0)
        falhaReparo(Causa_Falha_Banco(numero, arquivo));
}

// Compacts into a fresh copy and puts it in place in one rename: at every
// moment there is a complete database under the program's name. The file as it
// was stays beside it, under a second name of the same file, until the start
// ends: a start that fails puts it back byte for byte.
void Compacta_Banco()
{
    const int erroConta = Banco::Abre_Espaco_Trabalho_Seguro(VarPublica::Pasta_Aplicativo, QStringLiteral("/KOVA2011.mdw"),
                                                             VarPublica::Usuario_Banco, VarPublica::Senha_Banco,
                                                             Banco::Espaco_Trabalho);
    if (erroConta != 0)
        encerra(QStringLiteral("Banco KOVA") + VarPublica::Ano_Exercicio.trimmed()
                + QStringLiteral(" não encontrado ou corrompido.\nImpossível abrir Base."));

    const QString arquivo = caminhoBanco();
    const QString copia = VarPublica::Pasta_Aplicativo + u'/' + ArquivoTemporario;
    const QString sobra = ProgramFiles::localiza(VarPublica::Pasta_Aplicativo, ArquivoTemporario);
    if (QFileInfo::exists(sobra) && !QFile::remove(sobra))
        falhaReparo(QStringLiteral("Não foi possível excluir ") + sobra + u'.');
    // Left by a start cut short after its compaction: the database in place
    // is complete, and this older one is no longer needed.
    const QString anterior = ProgramFiles::localiza(VarPublica::Pasta_Aplicativo, ArquivoAntesInicio);
    if (QFileInfo::exists(anterior) && !QFile::remove(anterior))
        falhaReparo(QStringLiteral("Não foi possível excluir ") + anterior + u'.');

    const QString conexao = QStringLiteral("kova_compacta_") + QUuid::createUuid().toString(QUuid::Id128);
    int numero = 0;
    {
        QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        banco.setDatabaseName(arquivo);
        if (!banco.open()) {
            numero = Codigo_Sqlite(banco.lastError());
        } else {
            QSqlQuery q(banco);
            q.prepare(QStringLiteral("VACUUM INTO ?"));
            q.addBindValue(copia);
            if (!q.exec())
                numero = Codigo_Sqlite(q.lastError());
        }
        banco.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    if (numero != 0) {
        QFile::remove(copia);
        falhaReparo(Causa_Falha_Banco(numero, arquivo));
    }
    const QString guardado = VarPublica::Pasta_Aplicativo + u'/' + ArquivoAntesInicio;
    // A second name costs nothing; a file system without them gets a copy.
    if (::link(QFile::encodeName(arquivo).constData(), QFile::encodeName(guardado).constData()) != 0
        && !QFile::copy(arquivo, guardado)) {
        QFile::remove(copia);
        falhaReparo(QStringLiteral("Não foi possível guardar o arquivo ") + arquivo
                    + QStringLiteral(" antes da compactação."));
    }
    if (!ProgramFiles::substituiAtomico(copia, arquivo)) {
        QFile::remove(copia);
        QFile::remove(guardado);
        falhaReparo(QStringLiteral("Não foi possível substituir o arquivo ") + arquivo
                    + QStringLiteral(" pela cópia compactada."));
    }
    Compactacao_Pendente = true;
}

void Conclui_Compactacao()
{
    if (!Compactacao_Pendente)
        return;
    Compactacao_Pendente = false;
    QFile::remove(VarPublica::Pasta_Aplicativo + u'/' + ArquivoAntesInicio);
}

void Desfaz_Compactacao()
{
    if (!Compactacao_Pendente)
        return;
    Compactacao_Pendente = false;
    const QString guardado = VarPublica::Pasta_Aplicativo + u'/' + ArquivoAntesInicio;
    ProgramFiles::substituiAtomico(guardado, caminhoBanco());
}

// An update of the program brings a newer model of the delivered tables: the
// database takes them before the version check reads its HEADER, and keeps
// every declaration, its rows of an earlier release mended in the same
// transaction.
void Atualiza_Dados_Entregues()
{
    const QString pasta = VarPublica::Pasta_Aplicativo;
    if (!ProgramFiles::existe(pasta, DatabaseBuilder::ArquivoModelo))
        arquivoSistemaCorrompido(DatabaseBuilder::ArquivoModelo, QStringLiteral("não encontrado"));
    const QString arquivo = caminhoBanco();
    const QString modelo = ProgramFiles::localiza(pasta, DatabaseBuilder::ArquivoModelo);
    QString erro;
    switch (DatabaseBuilder::poeEmDia(modelo, arquivo, ProgramFiles::localiza(pasta, DatabaseBuilder::ArquivoAnterior),
                                      &erro, Banco::Repara_Formas_Gravadas)) {
    case DatabaseBuilder::Situacao::MaisNova:
        encerra(QStringLiteral("O banco de dados ") + arquivo
                + QStringLiteral(" foi atualizado por uma versão mais recente do programa KOVA 2011 e não pode ser usado por esta.\n"
                                 "Instale a versão mais recente do programa. O arquivo não foi alterado."));
        break;
    case DatabaseBuilder::Situacao::Falha:
        encerra(QStringLiteral("Não foi possível atualizar as tabelas do sistema no banco de dados ") + arquivo
                + QStringLiteral(".\rO arquivo não foi alterado.\r") + erro);
        break;
    case DatabaseBuilder::Situacao::ModeloDanificado:
        // SQLite's words would tell the user nothing the advice does not.
        arquivoSistemaCorrompido(DatabaseBuilder::ArquivoModelo, QStringLiteral("danificado"));
    case DatabaseBuilder::Situacao::ModeloProtegido:
        // Not damaged: a write cut short could not be rolled back.
        encerra(Mensagem_Banco_Protegido(modelo));
    default:
        // Another version's database is left to the version check.
        break;
    }
}

namespace {

// True while a journal that the super-journal names is hot: SQLite needs the
// super-journal to roll that one back. A cold journal (its header zeroed) is
// never played back and needs it no more. A super-journal that cannot be read
// is kept.
bool Nomeia_Diario_Quente(const QString &superDiario)
{
    QFile f(superDiario);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QList<QByteArray> diarios = f.readAll().split('\0');
    return std::any_of(diarios.begin(), diarios.end(), [](const QByteArray &diario) {
        return !diario.isEmpty() && DatabaseBuilder::diarioQuente(QFile::decodeName(diario));
    });
}

}

// A commit over two files writes a super-journal beside the database
// ("KOVA2011.MDB-mj" and hexadecimal digits), which a kill in the commit could
// leave for good, with a cold journal beside the model: earlier builds attached
// the model read-write. A kill before a journal's first sync leaves it with its
// header zeroed beside the database itself: SQLite ignores it, and only the
// next write takes it away. Run once the repair has rolled back any journal of
// the database and the refresh any of the model, it removes the cold journals
// of both, which nothing but this program writes while the start holds the
// instance lock, and the super-journals that name no hot journal. A hot
// journal always stays: SQLite must roll it back. Only the database's own
// files, in the program folder, are looked at; the other names the
// super-journals hold are only tested, never removed.
void Remove_Diarios_Frios()
{
    const QString pasta = VarPublica::Pasta_Aplicativo;
    for (const QString &banco : {caminhoBanco(), ProgramFiles::localiza(pasta, DatabaseBuilder::ArquivoModelo)}) {
        const QString diario = banco + QStringLiteral("-journal");
        if (QFileInfo::exists(diario) && !DatabaseBuilder::diarioQuente(diario))
            QFile::remove(diario);
    }
    const QRegularExpression proprio(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(QFileInfo(caminhoBanco()).fileName()) + QStringLiteral("-mj[0-9A-Fa-f]+")));
    for (const QString &nome : QDir(pasta).entryList(QDir::Files | QDir::NoSymLinks)) {
        const QString superDiario = pasta + u'/' + nome;
        if (proprio.match(nome).hasMatch() && !Nomeia_Diario_Quente(superDiario))
            QFile::remove(superDiario);
    }
}

std::unique_ptr<QLockFile> Prepara_Aplicativo(const QString &pastaExecutavel, const Ambiente &ambiente)
{
    Define_Pasta_Aplicativo(pastaExecutavel);
    if (Pasta_Invalida(VarPublica::Pasta_Aplicativo))
        encerra(mensagemPasta(VarPublica::Pasta_Aplicativo));
    QDir::setCurrent(VarPublica::Pasta_Aplicativo);
    auto trava = Trava_Instancia();
    VarPublica::Arquivo_Ajuda = ProgramFiles::localiza(VarPublica::Pasta_Aplicativo, QStringLiteral("KOVA2011.chm"));
    Banco::Monta_Credenciais_Banco();
    Verifica_Sqlite(Sqlite::fonteDoDriver(), Sqlite::fonteDoPrograma());
    Verifica_Ambiente(ambiente);
    return trava;
}

}
