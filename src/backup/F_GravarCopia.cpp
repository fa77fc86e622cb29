#include "F_GravarCopia.h"
#include "Execucao_Copia.h"

#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/Janela_Progresso.h"
#include "foundation/RetornaDados.h"
#include "foundation/VarPublica.h"
#include "platform/CheckValue.h"
#include "platform/DiskSpace.h"
#include "platform/MessageService.h"
#include "platform/MountTable.h"
#include "platform/ProgramFiles.h"
#include "platform/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace F_GravarCopia {

namespace {

using namespace Execucao_Copia;
using Leiaute_Copia::Campo;
using MessageService::vbCritical;
using MessageService::vbInformation;

const QByteArray Quebra = QByteArrayLiteral("\r\n");
constexpr char Fim_Arquivo = 0x1A;
// A new CNPJ folder takes room of its own on the unit.
constexpr double Espaco_Pasta_Nova = 512;
// The composition gives the window the turn after this many rows of a table.
constexpr int Linhas_Por_Vez = 200;

// The files the run has written, in order: the notice that ends the run says
// where they are, since the CNPJ folder under the destination was not the
// user's choice. Emptied when a run writes its first copy.
QStringList &Copias_Gravadas()
{
    static QStringList copias;
    return copias;
}

void Registra_Copia(const QString &caminho)
{
    if (VarPublica::Quantidade_Copias == 1)
        Copias_Gravadas().clear();
    Copias_Gravadas() << QDir::cleanPath(caminho);
}

// Where the copies of the run are: the file of a single copy, or the folders
// of several.
QString Local_Copias()
{
    const QStringList &copias = Copias_Gravadas();
    if (copias.size() == 1)
        return QStringLiteral("A cópia foi gravada no arquivo:\n") + copias.first();
    QStringList pastas;
    for (const QString &copia : copias)
        if (const QString pasta = QFileInfo(copia).path(); !pastas.contains(pasta))
            pastas << pasta;
    return (pastas.size() == 1 ? QStringLiteral("As cópias foram gravadas na pasta:\n")
                               : QStringLiteral("As cópias foram gravadas nas pastas:\n"))
        + pastas.join(u'\n');
}

// Why the run stopped with the dialog kept open, writing no further copy.
enum class Parada {
    Nenhuma,
    Destino_Ausente,  // met gone and said so: it is said no more
    Cancelada         // Cancel at the question about a file at a copy's name
};

Parada &Execucao_Parada()
{
    static Parada parada = Parada::Nenhuma;
    return parada;
}

// The declarations of the run copied and not copied so far, for the message
// that ends it. Emptied when a run starts on its first declaration.
Resultado_Execucao &Resultado_Copias()
{
    static Resultado_Execucao resultado;
    return resultado;
}

// The message that ends a run that copied one declaration at least: success
// for those copied, naming them when some were not, and where they are.
void Informa_Resultado(const Resultado_Execucao &resultado)
{
    Mostra(Texto_Final(resultado, QStringLiteral("Declaração copiada com sucesso"),
                       QStringLiteral("Declarações copiadas com sucesso"),
                       QStringLiteral("Não foi copiada a declaração"),
                       QStringLiteral("Não foram copiadas as declarações")),
           vbInformation, Local_Copias());
}

void abandona(bool interrompe = false)
{
    VarPublica::Copia_Atual_Cancelada = -1;
    VarPublica::Erro_A_Repetir = 0;
    if (interrompe)
        VarPublica::Copia_Interrompida = -1;
}

QSqlRecord Carrega_Declaracao(int declaracao)
{
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {declaracao}, &q))
        Levanta_Sql(q);
    if (!q.next())
        Levanta(RuntimeError::NoCurrentRecord,
                QStringLiteral("A declaração escolhida não está mais armazenada; sua cópia de segurança não foi gravada."));
    return q.record();
}

using Leiaute_Copia::Tabela;

// The two tables of the IPI movements and the counterparts of the foreign
// trade operations hold the rows of two sheets each.
QString Filtro_Ficha(const QString &tabela)
{
    if (tabela == u"IPI_REMETENTE_DESTINATARIO_MERC_INS")
        return QStringLiteral(" AND (In_Ficha = '23' OR In_Ficha = '25')");
    if (tabela == u"IPI_ENTRADAS_SAIDAS_MERC_INS")
        return QStringLiteral(" AND (In_Ficha = '24' OR In_Ficha = '26')");
    if (tabela == u"TC_REMETENTES_DESTINATARIO_DIVISAS")
        return QStringLiteral(" AND (In_Ficha = '31' OR In_Ficha = '33')");
    return QString();
}

// The selection of a table's rows by its linking fields, the leading fields
// that tie a row to its declaration or to its parent row, each compared with
// the one value bound as many times as there are conditions. A table with no
// linking field cannot be told apart by declaration and is refused.
struct Selecao
{
    QString sql;
    int condicoes = 0;
};

Selecao Monta_SQL_Tabela(const Tabela &t)
{
    static const QStringList ligacoes = {
        QStringLiteral("In_Declaracao"), QStringLiteral("In_Seq_Estabelecimento"), QStringLiteral("In_Seq_Empresa"),
        QStringLiteral("In_Seq_Ent_Sai"), QStringLiteral("In_Seq_Pai"),
    };
    QStringList condicoes;
    QString filtro;
    for (const Campo &c : t.campos) {
        if (ligacoes.contains(c.nome, Qt::CaseInsensitive)) {
            condicoes << c.nome + QStringLiteral(" = ?");
            continue;
        }
        if (c.nome.compare(QStringLiteral("In_Ficha"), Qt::CaseInsensitive) == 0) {
            filtro = Filtro_Ficha(t.nome);
            continue;
        }
        break;
    }
    if (condicoes.isEmpty())
        Levanta(RuntimeError::InvalidProcedureCall,
                QStringLiteral("A tabela %1 não tem campo que ligue suas linhas à declaração.").arg(t.nome));
    return Selecao{QStringLiteral("SELECT * FROM %1 WHERE %2%3 ORDER BY rowid")
                       .arg(Schema::tabelaSegura(Banco::db(), t.nome), condicoes.join(QStringLiteral(" AND ")), filtro),
                   int(condicoes.size())};
}

Selecao Selecao_Por_Declaracao(const Tabela &t)
{
    return Selecao{QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ? ORDER BY rowid")
                       .arg(Schema::tabelaSegura(Banco::db(), t.nome)),
                   1};
}

// The composition of one copy: the text, the running check value over it and
// the window that follows it.
class Composicao
{
public:
    Composicao(int declaracao, Janela_Progresso *janela) : declaracao(declaracao), janela(janela) {}

    QByteArray Compoe()
    {
        tabelas = Leiaute_Copia::Descreve_Tabelas(Banco::db());
        const int grupos = Leiaute_Copia::Primeira_Tabela_Grupo(tabelas);
        Monta_Primeira_Linha();
        for (int n = 1; n < grupos; ++n) {
            if (VarPublica::Copia_Atual_Cancelada)
                return QByteArray();
            Mostra_Progresso(janela, n);
            const Tabela &t = tabela(n);
            Monta_Linhas_Tabela(t, n == 1 ? Selecao{QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), 1}
                                          : Monta_SQL_Tabela(t),
                                declaracao);
            Cede_Vez(janela);
        }
        Mostra_Progresso(janela, grupos);
        Grava_Grupos_Pai_Filho(grupos);
        Monta_Linhas_Tabela(tabela(Tabelas_Copia), Selecao_Por_Declaracao(tabela(Tabelas_Copia)), declaracao);
        Monta_Ultima_Linha();
        texto.replace(29, 11, Texto_Verificacao(valor));
        return texto;
    }

private:
    const Tabela &tabela(int numero) const { return tabelas[numero - 1]; }

    void Anexa(const QByteArray &linha)
    {
        Acumula_Valor_Verificacao(linha, valor);
        texto += linha;
    }

    void Monta_Primeira_Linha()
    {
        Anexa("00" + Marca_Copia + VarPublica::Versao_Banco.toLatin1().leftJustified(11, ' ', true) + Verificacao_Zerada
              + Quebra);
    }

    // The last line counts in the check value with its 0x1A and without its line end.
    void Monta_Ultima_Linha()
    {
        Anexa("99" + Marca_Copia + Fim_Arquivo);
        texto += Quebra;
    }

    QByteArray Monta_Linha_Registro(const Tabela &t, const QSqlQuery &q) const
    {
        QByteArray linha;
        linha.reserve(Leiaute_Copia::Largura_Linha(t.campos) + 2);
        linha += t.numero;
        for (qsizetype i = 0; i < t.campos.size(); ++i) {
            const QString motivo = Leiaute_Copia::Codifica(t.campos[i], q.value(int(i)), linha);
            if (!motivo.isEmpty())
                throw Valor_Nao_Representavel{t.nome, t.campos[i].nome, motivo};
        }
        return linha + Quebra;
    }

    void Seleciona(QSqlQuery &q, const Selecao &selecao, const QVariant &valor) const
    {
        q.setForwardOnly(true);
        if (!q.prepare(selecao.sql))
            Levanta_Sql(q);
        for (int i = 0; i < selecao.condicoes; ++i)
            q.addBindValue(valor);
        if (!q.exec())
            Levanta_Sql(q);
    }

    void Monta_Linhas_Tabela(const Tabela &t, const Selecao &selecao, const QVariant &valor)
    {
        QSqlQuery q(Banco::db());
        Seleciona(q, selecao, valor);
        for (int linhas = 1; q.next(); ++linhas) {
            Anexa(Monta_Linha_Registro(t, q));
            if (linhas % Linhas_Por_Vez == 0)
                Cede_Vez(janela);
        }
    }

    // Each parent row of a group is followed by its rows in every further
    // table of the group, in table order.
    void Grava_Grupos_Pai_Filho(int primeira)
    {
        for (int a = primeira; a < Tabelas_Copia;) {
            const int fim = Leiaute_Copia::Fim_Grupo(tabelas, a);
            Grava_Grupo(a, fim);
            a = fim;
        }
    }

    // The parent rows are read whole before their children are selected.
    void Grava_Grupo(int pai, int fim)
    {
        struct Linha_Pai
        {
            QByteArray linha;
            QVariant chave;
        };
        QList<Linha_Pai> pais;
        {
            QSqlQuery q(Banco::db());
            Seleciona(q, Selecao_Por_Declaracao(tabela(pai)), declaracao);
            while (q.next())
                pais << Linha_Pai{Monta_Linha_Registro(tabela(pai), q), q.value(1)};
        }
        QList<Selecao> filhos;
        for (int b = pai + 1; b < fim; ++b)
            filhos << Monta_SQL_Tabela(tabela(b));
        for (const Linha_Pai &p : pais) {
            Mostra_Progresso(janela, pai);
            Anexa(p.linha);
            for (int b = pai + 1; b < fim; ++b)
                Monta_Linhas_Tabela(tabela(b), filhos[b - pai - 1], p.chave);
            Cede_Vez(janela);
        }
    }

    const int declaracao;
    Janela_Progresso *const janela;
    QList<Tabela> tabelas;
    QByteArray texto;
    quint32 valor = 0;
};

// The name of the temporary files of a copy being written: hidden, and never
// taken for a copy.
const QString Prefixo_Temporario = QStringLiteral(".~copia-");

bool Grava_Tudo(int fd, const QByteArray &texto)
{
    const char *dados = texto.constData();
    qsizetype resta = texto.size();
    while (resta > 0) {
        const ssize_t gravados = ::write(fd, dados, size_t(resta));
        if (gravados < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        dados += gravados;
        resta -= gravados;
    }
    return true;
}

// The destination folder is gone (removed, or its unit taken out) from the
// run's start or since. Raised where the copy looks at it or fails to write
// in it, so that the failure is named as such and not as a file not found.
struct Destino_Ausente
{
};

void Exige_Destino(const QString &destino)
{
    if (!QFileInfo(destino).isDir())
        throw Destino_Ausente{};
}

// Said once in a run; the copy is abandoned, and the run goes no further
// (the dialog stays open for another folder).
void Informa_Destino_Ausente(const QString &destino, bool restamOutras)
{
    QString texto = QStringLiteral("A pasta de destino não existe mais: foi removida, ou a sua unidade retirada.##"
                                   "A cópia de segurança desta declaração não foi gravada.");
    if (restamOutras)
        texto += QStringLiteral("##A gravação foi interrompida: as declarações seguintes não foram copiadas.");
    Mostra(texto, vbCritical, destino);
    Execucao_Parada() = Parada::Destino_Ausente;
    abandona();
}

bool Unidade_Optica(const QString &pasta)
{
    if (MountTable::kindOf(pasta) != MountTable::Kind::Optical)
        return false;
    MessageService::show(QStringLiteral("Unidade de CDROM selecionada. Impossível Gravar cópia de segurança nesta unidade."),
                         vbCritical);
    return true;
}

// Whether the copy may go to the destination: a missing folder and a
// read-only unit are raised, an optical unit is refused with its message.
bool Confere_Destino(const QString &destino)
{
    Exige_Destino(destino);
    if (Unidade_Optica(destino))
        return false;
    if (MountTable::readOnlyPath(destino))
        Levanta(RuntimeError::PermissionDenied, QStringLiteral("A unidade de destino só permite leitura: ") + destino);
    return true;
}

// Creates the CNPJ folder; one made meanwhile by someone else will do. The
// cause raised is that of the failing mkdir itself: any call after it (a
// look at the folder) would put its own errno in its place.
void Cria_Pasta_Cnpj(const QString &pasta)
{
    if (::mkdir(QFile::encodeName(pasta).constData(), 0777) == 0)
        return;
    const int causa = errno;
    if (causa == EEXIST && QFileInfo(pasta).isDir())
        return;
    Exige_Destino(QFileInfo(pasta).path());
    throw RuntimeError::Raised(RuntimeError::fromErrno(causa));
}

bool CNPJ_Valido_Para_Pasta(const QString &cnpj)
{
    if (cnpj.size() != 14)
        return false;
    for (QChar c : cnpj)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Whether the file is a copy of the declaration: its DECLARACAO line, read
// no further than its own width, identifies it.
bool E_Copia_Da_Declaracao(const QString &caminho, const Identificacao &id, const QList<Campo> &leiauteDeclaracao)
{
    QFile copia(caminho);
    if (!copia.open(QIODevice::ReadOnly))
        return false;
    const qint64 limite = Leiaute_Copia::Largura_Linha(leiauteDeclaracao) + 2;
    copia.readLine(Tamanho_Primeira_Linha + 3);
    return Compara_Identificacao_Copia(leiauteDeclaracao, copia.readLine(limite + 1), id);
}

Identidade_Arquivo Identidade_De(const struct stat &s)
{
    return Identidade_Arquivo{quint64(s.st_dev), quint64(s.st_ino)};
}

// What stands at the path itself (a link is not followed), if anything.
std::optional<Identidade_Arquivo> Identidade_Em(const QString &caminho)
{
    struct stat dados;
    if (::lstat(QFile::encodeName(caminho).constData(), &dados) != 0)
        return std::nullopt;
    return Identidade_De(dados);
}

// Asks whether the file at the path is to be replaced by the copy: "001220"
// when it is a copy of this declaration, "001225" naming it when it is any
// other file. True on Yes; otherwise the declaration is abandoned, and on
// Cancel the run stops, the dialog kept open.
bool Pergunta_Substituicao(const QString &caminho, const Identificacao &id)
{
    const QString identificacao =
        Formularios::Monta_Texto_Identificacao(id.cnpj, id.nome, id.situacao, id.retificadora);
    const bool copia =
        E_Copia_Da_Declaracao(caminho, id, Leiaute_Copia::Campos_Tabela(Banco::db(), QStringLiteral("DECLARACAO")));
    VarPublica::Mensagens_Ativas = -1;
    const int estilo = MessageService::vbYesNoCancel + MessageService::vbQuestion;
    const int resposta = copia ? Geral::Exibe_Mensagem(QStringLiteral("001220"), estilo, QString(), identificacao)
                               : Geral::Exibe_Mensagem(QStringLiteral("001225"), estilo, QString(), identificacao,
                                                       caminho);
    if (resposta == MessageService::vbYes)
        return true;
    abandona();
    if (resposta != MessageService::vbNo)
        Execucao_Parada() = Parada::Cancelada;
    return false;
}

// The name the copy goes by, and the file there the user agreed to replace.
struct Nome_Escolhido
{
    QString nome;
    std::optional<Identidade_Arquivo> substituivel;
};

// The file name of the copy, asking about a copy of the same declaration
// already in the folder; no name when the user keeps it (the declaration is
// then abandoned, and the run stopped on Cancel).
Nome_Escolhido Escolhe_Nome(const QString &pastaCnpj, const Identificacao &id)
{
    const QString nomeNovo = Monta_Nome_Copia(id);
    QString existente =
        Procura_Copia_Existente(pastaCnpj, id, Leiaute_Copia::Campos_Tabela(Banco::db(), QStringLiteral("DECLARACAO")));
    // A file of the new copy's name, in any case, is not replaced unasked
    // either: it may hold a declaration that differs only by its event date.
    if (existente.isEmpty() && QFileInfo::exists(ProgramFiles::localiza(pastaCnpj, nomeNovo)))
        existente = ProgramFiles::localiza(pastaCnpj, nomeNovo);
    if (existente.isEmpty())
        return Nome_Escolhido{nomeNovo, std::nullopt};
    const std::optional<Identidade_Arquivo> encontrada = Identidade_Em(existente);
    if (!Pergunta_Substituicao(existente, id))
        return Nome_Escolhido();
    return Nome_Escolhido{QFileInfo(existente).fileName(), encontrada};
}

void Informa_Valor_Nao_Representavel(const Identificacao &id, const Valor_Nao_Representavel &v)
{
    Geral::Exibe_Mensagem(QStringLiteral("001240"), vbCritical, QString(),
                          Formularios::Monta_Texto_Identificacao(id.cnpj, id.nome, id.situacao, id.retificadora),
                          v.tabela, v.campo, v.motivo);
    abandona();
}

// The CNPJ folder held open over the writing and the read-back of a copy:
// the file the run put in it is found there again even when the folder was
// renamed or moved meanwhile.
class Pasta_Aberta
{
public:
    explicit Pasta_Aberta(const QString &pasta)
        : fd(::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~Pasta_Aberta()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Pasta_Aberta(const Pasta_Aberta &) = delete;
    Pasta_Aberta &operator=(const Pasta_Aberta &) = delete;

    const int fd;
};

// How the copy stands at its path, read back.
enum class Releitura {
    Inteira,       // the file put in place, every byte as written
    Alterada,      // the file put in place, with other bytes
    Fora_Do_Lugar  // the path leads to no file or to another one
};

// Whether the file, read on from where it stands, holds the text and nothing more.
bool Confere_Bytes(int fd, const QByteArray &texto)
{
    QByteArray bloco(qsizetype(1) << 16, Qt::Uninitialized);
    qsizetype posicao = 0;
    for (;;) {
        const ssize_t lidos = ::read(fd, bloco.data(), size_t(bloco.size()));
        if (lidos < 0 && errno == EINTR)
            continue;
        if (lidos < 0)
            return false;
        if (lidos == 0)
            return posicao == texto.size();
        if (posicao + lidos > texto.size()
            || QByteArrayView(bloco.constData(), lidos) != QByteArrayView(texto).sliced(posicao, lidos))
            return false;
        posicao += lidos;
    }
}

// The copy written to a file of the CNPJ folder that has no name while it is
// written, and the one descriptor held on that file from the write until the
// object goes: over the putting in place, the read-back, any removal and the
// last look before success. Whatever stands at the copy's path is told from
// it by that descriptor; while it is held, no other file can be given its
// inode number, which an unlinked file gives back at once.
class Copia_Escrita
{
public:
    explicit Copia_Escrita(const QString &pastaCnpj) : pasta(pastaCnpj), arquivo(pastaCnpj, Prefixo_Temporario) {}

    RuntimeError::Error Grava(const QByteArray &texto)
    {
        ProgramFiles::PendingFile::removeStale(pasta, Prefixo_Temporario);
        if (const int codigo = arquivo.open(); codigo != 0)
            return RuntimeError::fromErrno(codigo);
        if (!Grava_Tudo(arquivo.descriptor(), texto))
            return RuntimeError::fromErrno(errno);
        struct stat dados;
        if (::fstat(arquivo.descriptor(), &dados) != 0)
            return RuntimeError::fromErrno(errno);
        identidade = Identidade_De(dados);
        return RuntimeError::Error();
    }

    // Puts the file at the path where no file stands (EEXIST when one does),
    // or over the one there: 0, or the errno with its text.
    int Coloca(const QString &caminho, QString *descricao) { return arquivo.coloca(caminho, descricao); }
    int Substitui(const QString &caminho, QString *descricao) { return arquivo.substitui(caminho, descricao); }

    // Whether the path leads to this file now.
    bool Esta_Em(const QString &caminho) const { return Identidade_Em(caminho) == identidade; }
    bool E_Este(int fd) const
    {
        struct stat dados;
        return ::fstat(fd, &dados) == 0 && Identidade_De(dados) == identidade;
    }

    // Removes the file the run put in place, by its name in the folder held
    // open (wherever that folder went) and at its path, each only while it is
    // still this file: what another program put at either meanwhile is not
    // touched.
    void Remove(const Pasta_Aberta &aberta, const QString &nome, const QString &caminho) const
    {
        struct stat dados;
        const QByteArray nomeArquivo = QFile::encodeName(nome);
        if (aberta.fd >= 0 && ::fstatat(aberta.fd, nomeArquivo.constData(), &dados, AT_SYMLINK_NOFOLLOW) == 0
            && Identidade_De(dados) == identidade)
            ::unlinkat(aberta.fd, nomeArquivo.constData(), 0);
        if (Esta_Em(caminho))
            ::unlink(QFile::encodeName(caminho).constData());
    }

private:
    const QString pasta;
    ProgramFiles::PendingFile arquivo;
    Identidade_Arquivo identidade;
};

// The copy is read back by its path once it is in place: the destination may
// have been removed, renamed or replaced at any moment since, even while the
// file is read (an open file reads on when its path is gone), so the path
// must still lead to the file put in place after the last byte is read.
Releitura Rele_Copia(const QString &caminho, const QByteArray &texto, const Copia_Escrita &copia)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Releitura::Fora_Do_Lugar;
    if (Ao_Reler_Copia)
        Ao_Reler_Copia(caminho);
    const bool propria = copia.E_Este(fd);
    const bool inteira = propria && Confere_Bytes(fd, texto);
    ::close(fd);
    if (!propria || !copia.Esta_Em(caminho))
        return Releitura::Fora_Do_Lugar;
    return inteira ? Releitura::Inteira : Releitura::Alterada;
}

// How putting the copy in place ended.
enum class Colocacao {
    Posta,    // the copy stands at its path
    Mantida,  // the user kept the file found there: the declaration abandoned
    Falha     // the error given
};

// Puts the copy at its path without replacing a file that stands there by
// then: such a file is replaced only when it is the one the user already
// agreed to replace, or on Yes to the question asked again about it.
Colocacao Poe_No_Lugar(Copia_Escrita &copia, const QString &caminho, const Identificacao &id,
                       const std::optional<Identidade_Arquivo> &substituivel, RuntimeError::Error &erro)
{
    QString descricao;
    int codigo = copia.Coloca(caminho, &descricao);
    // A file there a moment ago and gone already is tried again.
    if (codigo == EEXIST && !Identidade_Em(caminho))
        codigo = copia.Coloca(caminho, &descricao);
    if (codigo == EEXIST) {
        const std::optional<Identidade_Arquivo> encontrada = Identidade_Em(caminho);
        if (!(encontrada && encontrada == substituivel) && !Pergunta_Substituicao(caminho, id))
            return Colocacao::Mantida;
        codigo = copia.Substitui(caminho, &descricao);
    }
    if (codigo == 0)
        return Colocacao::Posta;
    erro = RuntimeError::fromErrno(codigo);
    erro.description = descricao;
    return Colocacao::Falha;
}

// The declaration as the message that ends the run names it; by its key
// when it can no longer be read.
QString Descreve_Declaracao(int declaracao)
{
    try {
        return Linha_Declaracao(Carrega_Declaracao(declaracao));
    } catch (const RuntimeError::Raised &) {
        return QStringLiteral("Declaração %1").arg(declaracao);
    }
}

void Mostra_Identificacao(Janela_Progresso *janela, int declaracao)
{
    if (!janela)
        return;
    try {
        const Formularios::Identificacao_Declaracao id =
            Formularios::Obtem_Identificacao_Declaracao(Carrega_Declaracao(declaracao));
        janela->Define_Legenda(QStringLiteral("lblNome"), id.nome);
        janela->Define_Legenda(QStringLiteral("lblCGC"), id.cnpj);
        janela->Define_Legenda(QStringLiteral("lblAnoCalendario"), id.ano);
        janela->Define_Legenda(QStringLiteral("lblTipo"), id.tipo);
    } catch (const RuntimeError::Raised &) {
        // The copy itself reports a declaration that cannot be read.
    }
    janela->Cede_Vez();
}

}

Identificacao Le_Identificacao(const QSqlRecord &declaracao)
{
    const auto campo = [&](const char *nome) { return declaracao.value(QLatin1String(nome)).toString(); };
    return Identificacao{declaracao.value(QStringLiteral("In_Declaracao")).toInt(),
                         campo("Nu_CNPJ"),
                         campo("No_Nome_Empresarial"),
                         campo("In_Situacao_Declaracao"),
                         campo("In_Retificadora"),
                         campo("In_Evento"),
                         campo("Da_Evento")};
}

QString Monta_Nome_Copia(const Identificacao &id)
{
    const QString ano = id.situacao.trimmed() == u"0" ? VarPublica::Ano_Calendario : VarPublica::Ano_Exercicio;
    const QString tipo = id.retificadora.trimmed() == u"0" ? QStringLiteral("ORIGI") : QStringLiteral("RETIF");
    const QString evento = id.evento.trimmed();
    const QString sufixo = evento.isEmpty() || evento == u"0"
        ? QString()
        : u'-' + RetornaDados::Obtem_Nome_Situacao(evento, 2);
    return (id.cnpj.trimmed() + QStringLiteral("-KOVA-2011-") + ano.trimmed() + u'-' + tipo + sufixo
            + QStringLiteral(".DBK"))
        .toUpper();
}

bool Compara_Identificacao_Copia(const QList<Campo> &leiauteDeclaracao, QByteArrayView linha, const Identificacao &id)
{
    if (!linha.startsWith("01"))
        return false;
    const QList<QPair<QString, QString>> esperados = {
        {QStringLiteral("Nu_CNPJ"), id.cnpj},
        {QStringLiteral("In_Situacao_Declaracao"), id.situacao},
        {QStringLiteral("In_Retificadora"), id.retificadora},
        {QStringLiteral("In_Evento"), id.evento},
        {QStringLiteral("Da_Evento"), id.dataEvento},
    };
    int conferidos = 0;
    qsizetype posicao = 2;
    for (const Campo &campo : leiauteDeclaracao) {
        const int largura = Leiaute_Copia::Largura(campo);
        if (posicao + largura > linha.size())
            return false;
        const QString fatia = QString::fromLatin1(linha.sliced(posicao, largura)).trimmed();
        posicao += largura;
        for (const auto &[nome, valor] : esperados) {
            if (campo.nome.compare(nome, Qt::CaseInsensitive) != 0)
                continue;
            const bool igual = campo.tipo == Leiaute_Copia::Tipo::Boolean
                ? (fatia == u"1") == (valor.trimmed() != u"0" && !valor.trimmed().isEmpty())
                : fatia == valor.trimmed();
            if (!igual)
                return false;
            ++conferidos;
        }
    }
    return conferidos == esperados.size();
}

QString Procura_Copia_Existente(const QString &pastaCnpj, const Identificacao &id,
                                const QList<Campo> &leiauteDeclaracao)
{
    Rotina("Procura_Copia_Existente");
    QDir pasta(pastaCnpj);
    pasta.setNameFilters({Padrao_Nome_Copia});
    pasta.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    pasta.setSorting(QDir::Name);
    for (const QString &nome : pasta.entryList())
        if (E_Copia_Da_Declaracao(pasta.filePath(nome), id, leiauteDeclaracao))
            return pasta.filePath(nome);
    return QString();
}

void Acumula_Valor_Verificacao(QByteArrayView texto, quint32 &valor)
{
    valor = CheckValue::Crc32(valor, texto);
}

QByteArray Texto_Verificacao(quint32 valor)
{
    const qint32 comSinal = qint32(valor);
    const QByteArray numero = QByteArray::number(comSinal);
    return (comSinal < 0 ? numero : ' ' + numero).leftJustified(11, ' ');
}

QByteArray Monta_Copia(int declaracao, Janela_Progresso *janela)
{
    Rotina("Monta_Copia");
    Composicao composicao(declaracao, janela);
    return composicao.Compoe();
}

RuntimeError::Error Grava_Arquivo_Copia(const QString &pastaCnpj, const QString &nome, const QByteArray &texto)
{
    Rotina("Grava_Arquivo_Copia");
    Copia_Escrita copia(pastaCnpj);
    if (const RuntimeError::Error erro = copia.Grava(texto); erro.isSet())
        return erro;
    QString descricao;
    const int codigo = copia.Coloca(pastaCnpj + u'/' + nome, &descricao);
    if (codigo == 0)
        return RuntimeError::Error();
    RuntimeError::Error erro = RuntimeError::fromErrno(codigo);
    erro.description = descricao;
    return erro;
}

void Grava_Copia_Declaracao(const QString &destino, int declaracao, double &espacoLivre, int indiceSelecao,
                            int quantidadeSelecionadas, Janela_Progresso *janela)
{
    Rotina("Grava_Copia_Declaracao");
    VarPublica::Copia_Atual_Cancelada = 0;
    VarPublica::Copia_Interrompida = 0;
    QSqlRecord registro;
    Identificacao id;
    try {
        registro = Carrega_Declaracao(declaracao);
        id = Le_Identificacao(registro);
        if (!CNPJ_Valido_Para_Pasta(id.cnpj))
            Levanta(RuntimeError::BadFileName, QStringLiteral("O CNPJ da declaração não forma um nome de pasta: ") + id.cnpj);
        if (!Confere_Destino(destino)) {
            abandona();
            return;
        }
        const QString pastaCnpj = Banco::Normaliza_Pasta_Com_Barra(destino) + id.cnpj.left(8);
        const bool pastaNova = !QFileInfo(pastaCnpj).isDir();
        const Nome_Escolhido escolhido = Escolhe_Nome(pastaCnpj, id);
        if (escolhido.nome.isEmpty())
            return;

        const QByteArray texto = Monta_Copia(declaracao, janela);
        if (VarPublica::Copia_Atual_Cancelada) {
            Mostra(QStringLiteral("Gravação da cópia de segurança atual cancelada."), vbInformation);
            return;
        }
        // The window gave the turn while the copy was composed.
        Exige_Destino(destino);
        if (espacoLivre - (pastaNova ? Espaco_Pasta_Nova : 0) < double(texto.size()))
            Levanta(RuntimeError::DiskFull, QStringLiteral("Espaço insuficiente em ") + destino);
        if (pastaNova)
            Cria_Pasta_Cnpj(pastaCnpj);

        Mostra_Progresso(janela, 14);
        const QString &nome = escolhido.nome;
        const QString caminho = pastaCnpj + u'/' + nome;
        const Pasta_Aberta pasta(pastaCnpj);
        Copia_Escrita copia(pastaCnpj);
        RuntimeError::Error erro = copia.Grava(texto);
        if (!erro.isSet()) {
            const Colocacao colocacao = Poe_No_Lugar(copia, caminho, id, escolhido.substituivel, erro);
            if (colocacao == Colocacao::Mantida)
                return;
        }
        Mostra_Progresso(janela, 15);
        if (!erro.isSet()) {
            const Releitura releitura = Rele_Copia(caminho, texto, copia);
            if (releitura != Releitura::Inteira)
                copia.Remove(pasta, nome, caminho);
            if (releitura == Releitura::Fora_Do_Lugar)
                throw Destino_Ausente{};
            if (releitura == Releitura::Alterada)
                erro = RuntimeError::Error{
                    RuntimeError::DeviceIOError,
                    QStringLiteral("A cópia gravada não ficou inteira no disco e foi removida: ") + caminho};
        }
        if (erro.isSet()) {
            // A write that failed in a destination gone (removed, or made a
            // file) is the destination's failure, said as such.
            Exige_Destino(destino);
            // Reported here, and not counted; the run goes on.
            Mostra(Obtem_Texto_Erro(erro, destino), vbCritical);
            VarPublica::Erro_A_Repetir = 0;
            return;
        }
        const bool ultima = indiceSelecao + 1 == quantidadeSelecionadas;
        if (ultima) {
            Mostra_Progresso(janela, 100);
            // The last look at the path, right before success is said: a
            // copy no longer there is the destination's failure.
            if (!copia.Esta_Em(caminho)) {
                copia.Remove(pasta, nome, caminho);
                throw Destino_Ausente{};
            }
        }
        ++VarPublica::Quantidade_Copias;
        Registra_Copia(caminho);
        if (ultima) {
            Resultado_Execucao resultado = indiceSelecao == 0 ? Resultado_Execucao() : Resultado_Copias();
            resultado.feitas << Linha_Declaracao(registro);
            Informa_Resultado(resultado);
        }
        VarPublica::Erro_A_Repetir = 0;
    } catch (const Valor_Nao_Representavel &v) {
        Informa_Valor_Nao_Representavel(id, v);
    } catch (const Destino_Ausente &) {
        Informa_Destino_Ausente(destino, indiceSelecao + 1 < quantidadeSelecionadas);
    } catch (const RuntimeError::Raised &falha) {
        Trata_Erro_Copia(falha.error, destino, indiceSelecao, quantidadeSelecionadas);
    }
}

void Grava_Copias(QString destino, const QList<int> &declaracoes, Janela_Progresso *janela)
{
    Execucao_Parada() = Parada::Nenhuma;
    Resultado_Copias() = Resultado_Execucao();
    VarPublica::Quantidade_Copias = 0;
    VarPublica::Copia_Atual_Cancelada = 0;
    VarPublica::Copia_Interrompida = 0;
    VarPublica::Erro_A_Repetir = 0;
    // The run's own: the dialog, given the turn meanwhile, reads the unit of
    // whatever folder it shows into VarPublica.
    double livre = 0, total = 0;
    Obtem_Espaco_Unidade(destino, livre, total);
    Cede_Vez(janela);
    const int quantidade = int(declaracoes.size());
    Resultado_Execucao &resultado = Resultado_Copias();
    bool ultimaCopiada = false;
    for (int i = 0; i < quantidade && !VarPublica::Copia_Interrompida && Execucao_Parada() == Parada::Nenhuma; ++i) {
        Mostra_Identificacao(janela, declaracoes[i]);
        const int copiadas = VarPublica::Quantidade_Copias;
        do {
            Grava_Copia_Declaracao(destino, declaracoes[i], livre, i, quantidade, janela);
            Obtem_Espaco_Unidade(destino, livre, total);
        } while (!VarPublica::Copia_Interrompida && !VarPublica::Copia_Atual_Cancelada
                 && VarPublica::Erro_A_Repetir != 0);
        VarPublica::Copia_Atual_Cancelada = 0;
        ultimaCopiada = VarPublica::Quantidade_Copias > copiadas;
        (ultimaCopiada ? resultado.feitas : resultado.nao_feitas) << Descreve_Declaracao(declaracoes[i]);
    }
    VarPublica::Copia_Atual_Cancelada = 0;
    // The last copy said how the run went. Otherwise a run that copied some
    // and went to its end, or that the user cancelled, says it here, naming
    // every declaration not copied, those not reached too.
    if (ultimaCopiada || resultado.feitas.isEmpty() || VarPublica::Copia_Interrompida
        || Execucao_Parada() == Parada::Destino_Ausente)
        return;
    for (qsizetype i = resultado.feitas.size() + resultado.nao_feitas.size(); i < quantidade; ++i)
        resultado.nao_feitas << Descreve_Declaracao(declaracoes[i]);
    Informa_Resultado(resultado);
}

int Obtem_Espaco_Unidade(const QString &pasta, double &livre, double &total)
{
    const DiskSpace::Space espaco = DiskSpace::of(pasta);
    if (!espaco.ok)
        return 1;
    livre = espaco.free;
    total = espaco.total;
    return 0;
}

bool Troca_Unidade_Destino(const QString &pasta)
{
    if (Unidade_Optica(pasta))
        return false;
    Obtem_Espaco_Unidade(pasta, VarPublica::Espaco_Livre_Unidade, VarPublica::Espaco_Total_Unidade);
    return true;
}

QString Obtem_Texto_Erro(const RuntimeError::Error &erro, const QString &destino)
{
    QString codigo;
    switch (erro.number) {
    case RuntimeError::BadFileNameOrNumber:
    case RuntimeError::DeviceUnavailable: codigo = QStringLiteral("001110"); break;
    case RuntimeError::FileNotFound:
    case RuntimeError::DiskFull:
    case RuntimeError::BadFileName:
    case RuntimeError::PathFileAccessError: codigo = QStringLiteral("9900%1").arg(erro.number); break;
    case RuntimeError::PermissionDenied:
        // On a removable medium the likely cause is its write protection.
        codigo = MountTable::kindOf(destino) == MountTable::Kind::Removable ? QStringLiteral("990070")
                                                                            : QStringLiteral("991070");
        break;
    case RuntimeError::InputPastEndOfFile: codigo = QStringLiteral("990057"); break;
    case RuntimeError::DiskNotReady: codigo = QStringLiteral("990075"); break;
    case RuntimeError::PathNotFound:
    case 419: codigo = QStringLiteral("990052"); break;
    case 1000: codigo = QStringLiteral("991000"); break;
    default: break;
    }
    if (!codigo.isEmpty()) {
        try {
            return Geral::Obtem_Mensagem(codigo);
        } catch (const RuntimeError::Raised &) {
            // The message table cannot be read: the failure's own text follows.
        }
    }
    return erro.description.trimmed().isEmpty() ? QStringLiteral("Erro %1.").arg(erro.number) : erro.description;
}

void Trata_Erro_Copia(const RuntimeError::Error &erro, const QString &destino, int indiceSelecao,
                      int quantidadeSelecionadas)
{
    using namespace MessageService;
    const QString texto = Obtem_Texto_Erro(erro, destino);
    try {
        if (erro.number == RuntimeError::BadFileNameOrNumber) {
            if (Mostra(texto, vbRetryCancel + vbQuestion) == vbRetry)
                VarPublica::Erro_A_Repetir = erro.number;
            else
                abandona();
            return;
        }
        if (erro.number == RuntimeError::DiskFull) {
            if (Geral::Exibe_Mensagem(QStringLiteral("001230"), vbYesNo + vbCritical, QString(), destino) == vbYes)
                VarPublica::Erro_A_Repetir = 0;
            else
                abandona();
            return;
        }
        if (indiceSelecao + 1 < quantidadeSelecionadas) {
            if (Mostra(texto + QStringLiteral("####Deseja continuar com a gravação da cópia de segurança?"),
                       vbYesNo + vbInformation)
                == vbYes)
                VarPublica::Erro_A_Repetir = 0;
            else
                abandona(true);
            return;
        }
        Mostra(texto, vbCritical);
        abandona();
    } catch (const RuntimeError::Raised &) {
        // The message table cannot be read: the failure is shown as it came.
        MessageService::show(QString(texto).replace(QStringLiteral("##"), Retorna_Quebra_Linha()), vbCritical);
        abandona();
    }
}

}
