#include "F_RestaurarCopia.h"

#include "Execucao_Copia.h"
#include "F_GravarCopia.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/Janela_Progresso.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/CheckValue.h"
#include "platform/MessageService.h"
#include "platform/PreparedStatement.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>

namespace F_RestaurarCopia {

namespace {

using namespace Execucao_Copia;
using Leiaute_Copia::Campo;
using Leiaute_Copia::Tabela;
using MessageService::vbCritical;
using MessageService::vbInformation;

const QByteArrayView Quebra = "\r\n";
constexpr char Fim_Arquivo = 0x1A;
constexpr int Tamanho_Primeira_Linha = F_GravarCopia::Tamanho_Primeira_Linha;
// The restore gives the window the turn after this many rows.
constexpr int Linhas_Por_Vez = 100;

void abandona(bool interrompe = false)
{
    VarPublica::Recuperacao_Atual_Cancelada = -1;
    VarPublica::Erro_A_Repetir = 0;
    if (interrompe)
        VarPublica::Copia_Interrompida = -1;
}

QString identificacao(const Copia &c)
{
    return Formularios::Monta_Texto_Identificacao(c.cnpj, c.nome, c.situacao, c.retificadora);
}

// The lines of the copy up to its 0x1A, without their line ends; the last one
// ends at the 0x1A, which it does not hold.
QList<QByteArrayView> Divide_Linhas(QByteArrayView texto)
{
    QList<QByteArrayView> linhas;
    const qsizetype fim = texto.indexOf(Fim_Arquivo);
    if (fim < 0)
        return linhas;
    qsizetype inicio = 0;
    // The line ends are found with memchr: a search for the two bytes over
    // the whole text sets up a table for every one of its 40,000 lines.
    const char *const dados = texto.data();
    const auto proxima_quebra = [&](qsizetype de) -> qsizetype {
        while (de + 1 < fim) {
            const void *cr = std::memchr(dados + de, Quebra[0], size_t(fim - 1 - de));
            if (!cr)
                return -1;
            const qsizetype i = static_cast<const char *>(cr) - dados;
            if (dados[i + 1] == Quebra[1])
                return i;
            de = i + 1;
        }
        return -1;
    };
    for (;;) {
        const qsizetype quebra = proxima_quebra(inicio);
        if (quebra < 0) {
            linhas << texto.sliced(inicio, fim - inicio);
            return linhas;
        }
        linhas << texto.sliced(inicio, quebra - inicio);
        inicio = quebra + Quebra.size();
    }
}

// The number a check field holds, when it is one a signed 32-bit value can be.
bool Valor_Gravado(QByteArrayView campo, qint32 &valor)
{
    const QByteArray texto = campo.toByteArray().trimmed();
    if (!E_Numero_Valido(texto) || texto.size() > 11)
        return false;
    bool ok = false;
    const qlonglong n = texto.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return false;
    valor = qint32(n);
    return true;
}

QString versaoDaCopia(QByteArrayView texto)
{
    return QString::fromLatin1(texto.sliced(18, 11)).trimmed();
}

// --- Loading -------------------------------------------------------------

// What a field of a new row receives.
enum class Papel {
    Valor,          // the copy's value
    Automatico,     // a new automatic number, read back after the row is added
    Declaracao,     // the new declaration's key
    Pai,            // the new key of the parent row
    Substituida,    // the key of the declaration replaced (-1 when none)
    Operacao,       // the journal value of a new row (1)
    Omitido,        // a parent key outside its own child table: left as a new row has it
};

struct Plano_Tabela
{
    QString nome;
    QList<Papel> papeis;
    QStringList colunas;
};

bool Ligacao(const QString &nome)
{
    static const QStringList ligacoes = {QStringLiteral("In_Seq_Ent_Sai"), QStringLiteral("In_Seq_Empresa"),
                                         QStringLiteral("In_Seq_Estabelecimento"), QStringLiteral("In_Seq_Pai")};
    return ligacoes.contains(nome, Qt::CaseInsensitive);
}

Papel Papel_Campo(const Tabela &t, int numero, qsizetype indice, bool filho)
{
    const Campo &c = t.campos[indice];
    if (c.automatico)
        return Papel::Automatico;
    if (filho && indice == 0)
        return Papel::Pai;
    if (c.nome.compare(QStringLiteral("In_Declaracao"), Qt::CaseInsensitive) == 0)
        return Papel::Declaracao;
    if (numero == 1 && c.nome.compare(QStringLiteral("In_Decla_Excluida"), Qt::CaseInsensitive) == 0)
        return Papel::Substituida;
    if (numero == 1 && c.nome.compare(QStringLiteral("In_Operacao"), Qt::CaseInsensitive) == 0)
        return Papel::Operacao;
    if (Ligacao(c.nome))
        return Papel::Omitido;
    return Papel::Valor;
}

// The parent table of each table (0 for a table outside the groups' children).
QList<int> Tabelas_Pai(const QList<Tabela> &tabelas)
{
    QList<int> pais(tabelas.size() + 1, 0);
    const int ultima = int(tabelas.size());
    for (int a = Leiaute_Copia::Primeira_Tabela_Grupo(tabelas); a < ultima;) {
        const int fim = Leiaute_Copia::Fim_Grupo(tabelas, a);
        for (int b = a + 1; b < fim; ++b)
            pais[b] = a;
        a = fim;
    }
    return pais;
}

// The restore of one copy's rows inside the caller's transaction.
class Carga
{
public:
    Carga(const QList<Tabela> &tabelas, int substituida, Janela_Progresso *janela)
        : substituida(substituida), janela(janela)
    {
        const QList<int> pais = Tabelas_Pai(tabelas);
        for (int n = 1; n <= int(tabelas.size()); ++n) {
            const Tabela &t = tabelas[n - 1];
            Plano_Tabela plano{Schema::tabelaSegura(Banco::db(), t.nome), {}, {}};
            for (qsizetype i = 0; i < t.campos.size(); ++i) {
                plano.papeis << Papel_Campo(t, n, i, pais[n] != 0);
                plano.colunas << Schema::colunaSegura(Banco::db(), t.nome, t.campos[i].nome);
            }
            planos << plano;
        }
        // The tables whose rows other rows point to: the declaration and the
        // parents of the groups. Their rows are added one at a time, each key
        // read back at once.
        referidas.assign(std::size_t(tabelas.size()) + 1, false);
        referidas[1] = true;
        for (int n = 1; n <= int(tabelas.size()); ++n)
            referidas[std::size_t(pais[n])] = pais[n] != 0;
        if (sqlite3 *conexao = Sqlite::handle(Banco::db()))
            maximoParametros = sqlite3_limit(conexao, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    }

    // Adds every row; false when the copy was abandoned meanwhile.
    bool Grava(const QList<Linha_Copia> &linhas)
    {
        chaves.assign(linhas.size(), 0);
        int ultimo = -1;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            if (i % Linhas_Por_Vez == 0) {
                // The rows before this one are all added when the window has its turn.
                Grava_Lote(linhas);
                Cede_Vez(janela);
                if (VarPublica::Recuperacao_Atual_Cancelada)
                    return false;
            }
            const int valor = Progresso_Linha(linhas[i].tabela, i, linhas.size());
            if (valor != ultimo)
                Mostra_Progresso(janela, ultimo = valor);
            Acrescenta_Linha(linhas, i);
            if (i == 0)
                Marca_Substituida(chaves[0]);
        }
        Grava_Lote(linhas);
        Cede_Vez(janela);
        return !VarPublica::Recuperacao_Atual_Cancelada;
    }

    int Declaracao_Nova() const { return novo; }

private:
    // The declaration row exists: the one it replaces is marked 999, pointing to it.
    void Marca_Substituida(int chave)
    {
        novo = chave;
        if (substituida > 0 && !Formularios::MarcaDeclaracaoExistente(substituida, novo))
            throw RuntimeError::Raised(RuntimeError::Error{
                RuntimeError::SqliteGenericError,
                QStringLiteral("A declaração %1 não pôde ser marcada como substituída.").arg(substituida)});
    }

    // The bar shows the table of the sheets up to 59, then how far the
    // parent/child groups went.
    static int Progresso_Linha(int tabela, qsizetype i, qsizetype total)
    {
        if (tabela < 60)
            return tabela;
        return std::min<int>(98, 60 + int(38 * i / std::max<qsizetype>(total, 1)));
    }

    QVariant Valor_Do_Campo(Papel papel, const Linha_Copia &linha, qsizetype indice) const
    {
        switch (papel) {
        case Papel::Declaracao: return novo;
        case Papel::Pai: return chaves[std::size_t(linha.pai)];
        case Papel::Substituida: return substituida;
        case Papel::Operacao: return 1;
        default: return linha.valores[indice];
        }
    }

    // One INSERT per table, set of columns given and number of rows, prepared
    // once: a copy holds tens of thousands of rows.
    std::shared_ptr<PreparedStatement> Comando(const Plano_Tabela &plano, const QStringList &colunas, int quantas)
    {
        const QString valores = u'(' + QStringList(colunas.size(), QStringLiteral("?")).join(u',') + u')';
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                .arg(plano.nome, colunas.join(u','), QStringList(quantas, valores).join(u','));
        std::shared_ptr<PreparedStatement> &comando = comandos[sql];
        if (!comando) {
            comando = std::make_shared<PreparedStatement>(Banco::db(), sql);
            if (!comando->prepare()) {
                const QSqlError erro = comando->lastError();
                comandos.remove(sql);
                throw RuntimeError::Raised(RuntimeError::fromSql(erro));
            }
        }
        return comando;
    }

    // The row's key: its table's number, then "1" for a field it gives and
    // "0" for one left out (a new key, a link outside its child table). A
    // Null of the copy (a blank text) is given as a Null: the column's
    // default would turn a flag left unanswered into an answer ('0').
    void Monta_Chave(const Linha_Copia &linha, QByteArray &chave, int &dados) const
    {
        const Plano_Tabela &plano = planos[linha.tabela - 1];
        const qsizetype n = plano.papeis.size();
        chave.resize(n + 1);
        char *marca = chave.data();
        *marca++ = char(linha.tabela);
        dados = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const Papel papel = plano.papeis[i];
            const bool omitido = papel == Papel::Automatico || papel == Papel::Omitido;
            *marca++ = omitido ? '0' : '1';
            dados += omitido ? 0 : 1;
        }
    }

    // Rows of one table that give the same fields, one after the other, go
    // in one INSERT of several rows: SQLite's own work for a statement (the
    // table's cursors, its automatic number kept in sqlite_sequence) is then
    // done once for them. A row that other rows point to goes alone, and its
    // key is read back before the next row.
    void Acrescenta_Linha(const QList<Linha_Copia> &linhas, qsizetype i)
    {
        const Linha_Copia &linha = linhas[i];
        int dados = 0;
        Monta_Chave(linha, chave, dados);
        if (!lote.isEmpty()
            && (chave != chaveLote || (lote.size() + 1) * qsizetype(dados) > qsizetype(maximoParametros)))
            Grava_Lote(linhas);
        if (lote.isEmpty())
            chaveLote = chave;
        lote << i;
        if (referidas[std::size_t(linha.tabela)])
            Grava_Lote(linhas);
    }

    // The waiting rows, in runs of a power of two rows each (the largest
    // first): the statements a copy prepares are then one per table, set of
    // fields and power of two, however its rows fall between the window's turns.
    void Grava_Lote(const QList<Linha_Copia> &linhas)
    {
        qsizetype inicio = 0;
        while (inicio < lote.size()) {
            qsizetype quantas = 1;
            while (quantas * 2 <= lote.size() - inicio)
                quantas *= 2;
            Grava_Linhas(linhas, inicio, int(quantas));
            inicio += quantas;
        }
        lote.clear();
    }

    void Grava_Linhas(const QList<Linha_Copia> &linhas, qsizetype inicio, int quantas)
    {
        const Plano_Tabela &plano = planos[linhas[lote[inicio]].tabela - 1];
        const qsizetype n = plano.papeis.size();
        // The statement is found by the rows' key and their number, without
        // writing its text for every row.
        QByteArray atalhoChave = chaveLote;
        atalhoChave += ':';
        atalhoChave += QByteArray::number(quantas);
        std::shared_ptr<PreparedStatement> &atalho = atalhos[atalhoChave];
        if (!atalho) {
            QStringList colunas;
            for (qsizetype i = 0; i < n; ++i)
                if (chaveLote[1 + i] == '1')
                    colunas << plano.colunas[i];
            atalho = Comando(plano, colunas, quantas);
        }
        PreparedStatement &q = *atalho;
        int parametro = 0;
        bool ligados = true;
        for (qsizetype r = inicio; r < inicio + quantas; ++r) {
            const Linha_Copia &linha = linhas[lote[r]];
            for (qsizetype i = 0; i < n && ligados; ++i) {
                if (chaveLote[1 + i] != '1')
                    continue;
                const Papel papel = plano.papeis[i];
                ligados = papel == Papel::Valor ? q.bindValue(parametro++, linha.valores[i])
                                                : q.bindValue(parametro++, Valor_Do_Campo(papel, linha, i));
            }
        }
        // A row that gives no field runs as the statement stands.
        if (!ligados || !(parametro > 0 ? q.execBound() : q.exec()))
            throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
        // Only a row added alone has its key read: no other row points to the others.
        if (quantas == 1)
            chaves[std::size_t(lote[inicio])] = int(q.lastInsertId());
    }

    const int substituida;
    Janela_Progresso *const janela;
    QList<Plano_Tabela> planos;
    QHash<QString, std::shared_ptr<PreparedStatement>> comandos;
    QHash<QByteArray, std::shared_ptr<PreparedStatement>> atalhos;
    // The key of the row being added, its room kept from row to row.
    QByteArray chave;
    // The rows waiting to be added together, and their key.
    QList<qsizetype> lote;
    QByteArray chaveLote;
    std::vector<bool> referidas;
    int maximoParametros = 999;
    std::vector<int> chaves;
    int novo = -1;
};

void Executa(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(sql, valores, &q))
        Levanta_Sql(q);
}

// The new declaration is complete: the replaced one goes, and the new one is
// listed in its place.
void Confirma_Recuperacao(int novo, int substituida)
{
    Rotina("Confirma_Recuperacao");
    Executa(QStringLiteral("UPDATE DECLARACAO SET In_Operacao = 2 WHERE In_Declaracao = ?"), {novo});
    if (substituida > 0)
        Executa(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {substituida});
    Executa(QStringLiteral("UPDATE DECLARACAO SET In_Decla_Excluida = 0, In_Operacao = 0 WHERE In_Declaracao = ?"),
            {novo});
}

// After the transaction was rolled back nothing of the copy is left; should
// any row have outlived it, it goes, and the replaced declaration is listed
// again.
void Desfaz_Recuperacao(int novo)
{
    Rotina("Desfaz_Recuperacao");
    if (novo <= 0)
        return;
    QSqlQuery q(Banco::db());
    Banco::Executa(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ? AND In_Operacao = 1"), {novo}, &q);
    Formularios::DesmarcaDeclaracaoExistente(novo);
}

// The stored declaration (listed, not one in the middle of a replacement) with
// the copy's CNPJ, situation and type; -1 when none.
int Procura_Declaracao_Existente(const Copia &c)
{
    Rotina("Procura_Declaracao_Existente");
    QSqlQuery q(Banco::db());
    if (!Banco::Executa(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO WHERE Nu_CNPJ = ? "
                                       "AND In_Situacao_Declaracao = ? AND In_Retificadora = ? "
                                       "AND In_Operacao = 0 AND In_Decla_Excluida = 0 ORDER BY In_Declaracao"),
                        {c.cnpj, c.situacao, c.retificadora}, &q))
        Levanta_Sql(q);
    return q.next() ? q.value(0).toInt() : -1;
}

void Avisa_Recuperacao_Cancelada()
{
    Mostra(QStringLiteral("Recuperação da cópia de segurança atual cancelada."), vbInformation);
    abandona();
}

// A failure while the rows were added: it is shown, and the user says whether
// the run goes on when more copies follow.
void Trata_Falha_Leitura(const RuntimeError::Error &erro, const Copia &copia, int indiceSelecao,
                         int quantidadeSelecionadas)
{
    const QString texto = F_GravarCopia::Obtem_Texto_Erro(erro, copia.arquivo);
    if (indiceSelecao + 1 >= quantidadeSelecionadas) {
        Mostra(texto, vbCritical);
        abandona();
        return;
    }
    if (Mostra(texto + QStringLiteral("####Deseja continuar com a recuperação da cópia de segurança?"),
               MessageService::vbYesNo + vbCritical)
        == MessageService::vbYes)
        VarPublica::Erro_A_Repetir = 0;
    else
        abandona(true);
}

void Informa_Recusa(const Copia &copia, const Recusa &recusa)
{
    Geral::Exibe_Mensagem(QStringLiteral("001340"), vbCritical, QString(), identificacao(copia),
                          QString::number(recusa.linha), QFileInfo(copia.arquivo).fileName(), recusa.motivo);
    abandona();
}

// Asks about a stored declaration the copy would replace: its key when the
// user says Yes, -1 when there is none, 0 when the copy is abandoned.
int Pergunta_Substituicao(const Copia &copia)
{
    const int existente = Procura_Declaracao_Existente(copia);
    if (existente < 0)
        return -1;
    VarPublica::Mensagens_Ativas = -1;
    // The stored declaration goes only on a Yes pressed: an Enter answers No.
    const int resposta = Geral::Exibe_Mensagem(QStringLiteral("001330"),
                                               MessageService::vbYesNoCancel + MessageService::vbQuestion
                                                   + MessageService::vbDefaultButton2,
                                               QString(), identificacao(copia));
    if (resposta == MessageService::vbYes)
        return existente;
    abandona(resposta != MessageService::vbNo);
    return 0;
}

// The open declaration was the one replaced: the main window reopens none.
void Esquece_Declaracao_Substituida(int substituida)
{
    if (substituida <= 0)
        return;
    if (User_Types_Public::Declaracao_Salva.In_Declaracao == substituida) {
        User_Types_Public::Limpa_Registros_Correntes();
        User_Types_Public::Guarda_Registros_Correntes();
    }
    User_Types_Public::Limpa_Declaracao_Corrente();
    User_Types_Public::Limpa_Estabelecimento_Corrente();
}

// Loads the rows in one transaction: the new declaration at 1 and the
// replaced one at 999 from its first row, then, after the last row, the
// replaced one deleted and the new one at 0/0. False when the copy was
// abandoned meanwhile; a failure is raised; either way the transaction leaves
// nothing behind.
bool Carrega_Linhas(const QList<Tabela> &tabelas, const QList<Linha_Copia> &linhas, int substituida,
                    Janela_Progresso *janela)
{
    Rotina("Le_Linhas_Copia");
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    Carga carga(tabelas, substituida, janela);
    int novo = -1;
    try {
        const bool completa = carga.Grava(linhas);
        novo = carga.Declaracao_Nova();
        if (!completa) {
            escopo.rollback();
            Desfaz_Recuperacao(novo);
            return false;
        }
        // Every copy is mended, whatever release wrote it, as the data
        // refresh mends a database: rows in a form this one no longer stores
        // (an earlier release's, or a copy edited by another hand) take the
        // stored form, and the others are left as they are.
        if (const QSqlError falha = Banco::Repara_Formas_Gravadas(Banco::db()); falha.isValid())
            throw RuntimeError::Raised(RuntimeError::fromSql(falha));
        Confirma_Recuperacao(novo, substituida);
        escopo.commitOrRaise();
        return true;
    } catch (const RuntimeError::Raised &) {
        escopo.rollback();
        Desfaz_Recuperacao(novo > 0 ? novo : carga.Declaracao_Nova());
        throw;
    }
}

}

QSqlRecord Copia::Registro() const
{
    QSqlRecord r;
    const auto campo = [&r](const char *nome, const QString &valor) {
        QSqlField f{QLatin1String(nome), QMetaType(QMetaType::QString)};
        f.setValue(valor);
        r.append(f);
    };
    campo("Nu_CNPJ", cnpj);
    campo("No_Nome_Empresarial", nome);
    campo("In_Retificadora", retificadora);
    campo("In_Situacao_Declaracao", situacao);
    campo("In_Evento", evento);
    campo("Da_Evento", dataEvento);
    return r;
}

bool E_Numero_Valido(QByteArrayView texto)
{
    if (texto.isEmpty())
        return false;
    return std::all_of(texto.begin(), texto.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

RuntimeError::Error Le_Arquivo_Copia(const QString &caminho, QByteArray &texto)
{
    Rotina("Le_Arquivo_Copia");
    texto.clear();
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return RuntimeError::fromErrno(errno ? errno : ENOENT);
    constexpr qint64 Bloco = 1 << 20;
    for (;;) {
        const qsizetype inicio = texto.size();
        texto.resize(inicio + Bloco);
        const qint64 lidos = arquivo.read(texto.data() + inicio, Bloco);
        if (lidos < 0) {
            texto.clear();
            return RuntimeError::Error{RuntimeError::DeviceIOError, arquivo.errorString()};
        }
        texto.resize(inicio + lidos);
        const qsizetype fim = texto.indexOf(Fim_Arquivo, inicio);
        if (fim >= 0) {
            texto.truncate(fim + 1);
            return RuntimeError::Error();
        }
        if (lidos == 0)
            return RuntimeError::Error();
    }
}

bool Verifica_Texto(QByteArrayView texto)
{
    const QList<QByteArrayView> linhas = Divide_Linhas(texto);
    if (linhas.size() < 2)
        return false;
    const QByteArrayView primeira = linhas.first();
    qint32 gravado = 0;
    if (primeira.size() != Tamanho_Primeira_Linha || !primeira.startsWith("00")
        || primeira.sliced(2, 16) != F_GravarCopia::Marca_Copia || !Valor_Gravado(primeira.sliced(29, 11), gravado))
        return false;
    if (!linhas.last().startsWith("99"))
        return false;
    for (const QByteArrayView &linha : linhas)
        if (linha.size() < 2)
            return false;
    const qsizetype fim = texto.indexOf(Fim_Arquivo) + 1;
    quint32 valor = 0;
    F_GravarCopia::Acumula_Valor_Verificacao(texto.first(29), valor);
    F_GravarCopia::Acumula_Valor_Verificacao(F_GravarCopia::Verificacao_Zerada, valor);
    F_GravarCopia::Acumula_Valor_Verificacao(texto.sliced(40, fim - 40), valor);
    return qint32(valor) == gravado;
}

namespace {

void Informa_Erro_Abertura(const QString &caminho)
{
    MessageService::show(QStringLiteral("Erro ao tentar abrir a cópia de segurança ") + caminho, vbCritical);
}

}

bool Verifica_Copia(const QString &caminho, QByteArray *texto)
{
    Rotina("Verifica_Copia");
    QByteArray lido;
    if (Le_Arquivo_Copia(caminho, lido).isSet()) {
        Informa_Erro_Abertura(caminho);
        return false;
    }
    const bool intacta = Verifica_Texto(lido);
    if (texto)
        *texto = intacta ? lido : QByteArray();
    return intacta;
}

bool Le_Identificacao_Copia(QByteArrayView linha, const QList<Campo> &leiaute, Copia &copia)
{
    if (!linha.startsWith("01") || linha.size() != Leiaute_Copia::Largura_Linha(leiaute))
        return false;
    const QList<QPair<QString, QString *>> campos = {
        {QStringLiteral("Nu_CNPJ"), &copia.cnpj},
        {QStringLiteral("In_Retificadora"), &copia.retificadora},
        {QStringLiteral("In_Situacao_Declaracao"), &copia.situacao},
        {QStringLiteral("In_Evento"), &copia.evento},
        {QStringLiteral("Da_Evento"), &copia.dataEvento},
        {QStringLiteral("No_Nome_Empresarial"), &copia.nome},
    };
    int lidos = 0;
    qsizetype posicao = 2;
    for (const Campo &campo : leiaute) {
        const int largura = Leiaute_Copia::Largura(campo);
        for (const auto &[nome, destino] : campos) {
            if (campo.nome.compare(nome, Qt::CaseInsensitive) != 0)
                continue;
            QVariant valor;
            if (!Leiaute_Copia::Decodifica(campo, linha.sliced(posicao, largura), valor).isEmpty())
                return false;
            *destino = valor.toString();
            ++lidos;
        }
        posicao += largura;
    }
    return lidos == campos.size();
}

QList<Copia> Monta_Lista_Copias(const QString &pasta)
{
    Rotina("Monta_Lista_Copias");
    QList<Copia> lista;
    if (DIR *d = ::opendir(QFile::encodeName(pasta).constData())) {
        ::closedir(d);
    } else {
        const RuntimeError::Error erro = RuntimeError::fromErrno(errno);
        Mostra(F_GravarCopia::Obtem_Texto_Erro(erro, pasta), vbCritical);
        return lista;
    }
    QList<Campo> leiaute;
    try {
        leiaute = Leiaute_Copia::Campos_Tabela(Banco::db(), QStringLiteral("DECLARACAO"));
    } catch (const RuntimeError::Raised &) {
    }
    if (leiaute.isEmpty()) {
        Geral::Exibe_Mensagem(QStringLiteral("001110"), vbCritical);
        return lista;
    }
    static const QRegularExpression oitoDigitos(QStringLiteral("^[0-9]{8}$"));
    const QDir raiz(pasta);
    for (const QString &sub : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (!oitoDigitos.match(sub).hasMatch())
            continue;
        QDir subpasta(raiz.filePath(sub));
        subpasta.setNameFilters({F_GravarCopia::Padrao_Nome_Copia});
        for (const QString &nome : subpasta.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            Copia copia;
            copia.arquivo = subpasta.filePath(nome);
            QByteArray texto;
            if (!Verifica_Copia(copia.arquivo, &texto))
                continue;
            const QList<QByteArrayView> linhas = Divide_Linhas(texto);
            if (!Le_Identificacao_Copia(linhas[1], leiaute, copia))
                continue;
            copia.versao = QString::fromLatin1(linhas[0].sliced(18, 11));
            lista << copia;
        }
    }
    std::stable_sort(lista.begin(), lista.end(), [](const Copia &a, const Copia &b) {
        return std::tie(a.nome, a.retificadora, a.situacao, a.cnpj) < std::tie(b.nome, b.retificadora, b.situacao, b.cnpj);
    });
    return lista;
}

Recusa Le_Linhas_Copia(QByteArrayView texto, const QList<Tabela> &tabelas, QList<Linha_Copia> &linhas)
{
    linhas.clear();
    const QList<QByteArrayView> partes = Divide_Linhas(texto);
    const QList<int> pais = Tabelas_Pai(tabelas);
    const int total = int(tabelas.size());
    // The last parent row of each parent table in this copy.
    QList<int> ultimoPai(total + 1, -1);
    const auto recusa = [&linhas](qsizetype indice, const QString &motivo) {
        linhas.clear();
        return Recusa{int(indice) + 1, motivo};
    };
    // The width of each table's lines and fields, found once.
    QList<int> larguraLinha(total + 1, 0);
    QList<QList<int>> larguras(total + 1);
    for (int n = 1; n <= total; ++n) {
        larguraLinha[n] = Leiaute_Copia::Largura_Linha(tabelas[n - 1].campos);
        for (const Campo &campo : tabelas[n - 1].campos)
            larguras[n] << Leiaute_Copia::Largura(campo);
    }
    for (qsizetype i = 1; i + 1 < partes.size(); ++i) {
        const QByteArrayView linha = partes[i];
        const QByteArrayView numero = linha.first(std::min<qsizetype>(2, linha.size()));
        const int n = numero.size() == 2 && numero[0] >= '0' && numero[0] <= '9' && numero[1] >= '0'
                && numero[1] <= '9'
            ? (numero[0] - '0') * 10 + (numero[1] - '0')
            : -1;
        if (n < 1 || n > total)
            return recusa(i, QStringLiteral("o número de tabela \"%1\" não existe na cópia")
                                 .arg(CheckValue::textoDosBytes(numero)));
        const Tabela &t = tabelas[n - 1];
        const int largura = larguraLinha[n];
        if (linha.size() != largura)
            return recusa(i, QStringLiteral("a linha tem %1 caracteres, e as da tabela %2 têm %3")
                                 .arg(linha.size()).arg(t.nome).arg(largura));
        if (n == 1 && !linhas.isEmpty())
            return recusa(i, QStringLiteral("a cópia tem uma segunda linha da declaração (01)"));
        if (n != 1 && linhas.isEmpty())
            return recusa(i, QStringLiteral("a linha vem antes da linha da declaração (01)"));
        Linha_Copia lida{n, int(i) + 1, -1, {}};
        if (pais[n] != 0) {
            lida.pai = ultimoPai[pais[n]];
            if (lida.pai < 0)
                return recusa(i, QStringLiteral("a linha da tabela %1 não tem antes dela a linha a que pertence (%2)")
                                     .arg(t.nome, tabelas[pais[n] - 1].nome));
        }
        // Each field read straight into its place in the row.
        lida.valores.resize(t.campos.size());
        QVariant *valor = lida.valores.data();
        const int *w = larguras[n].constData();
        qsizetype posicao = 2;
        for (const Campo &campo : t.campos) {
            const QString motivo = Leiaute_Copia::Decodifica(campo, linha.sliced(posicao, *w), *valor++);
            if (!motivo.isEmpty())
                return recusa(i, QStringLiteral("o campo %1 da tabela %2 %3").arg(campo.nome, t.nome, motivo));
            posicao += *w++;
        }
        ultimoPai[n] = int(linhas.size());
        linhas << lida;
    }
    if (linhas.isEmpty())
        return recusa(std::max<qsizetype>(partes.size() - 1, 1), QStringLiteral("a cópia não tem a linha da declaração (01)"));
    return Recusa();
}

void Recupera_Copia_Declaracao(const Copia &listada, const QByteArray &texto, int indiceSelecao,
                               int quantidadeSelecionadas, Janela_Progresso *janela)
{
    Rotina("Recupera_Copia_Declaracao");
    VarPublica::Recuperacao_Atual_Cancelada = 0;
    VarPublica::Erro_A_Repetir = 0;
    // The identification is the one of the bytes being restored, which may
    // differ from the list's when the file was replaced after it was listed.
    Copia copia = listada;
    try {
        const QList<Tabela> tabelas = Leiaute_Copia::Descreve_Tabelas(Banco::db());
        const QList<QByteArrayView> partes = Divide_Linhas(texto);
        if (partes.size() < 2 || !Le_Identificacao_Copia(partes[1], tabelas.first().campos, copia)) {
            Informa_Recusa(copia, Recusa{2, QStringLiteral("a segunda linha não é a linha da declaração (01)")});
            return;
        }
        if (versaoDaCopia(texto) != VarPublica::Versao_Banco.trimmed()) {
            Mostra(QStringLiteral("A versão da base de dados gravada##é diferente da versão atual.####"
                                  "Recuperação da declaração atual cancelada!"),
                   vbCritical);
            abandona();
            return;
        }
        QList<Linha_Copia> linhas;
        if (const Recusa recusa = Le_Linhas_Copia(texto, tabelas, linhas); recusa.recusada()) {
            Informa_Recusa(copia, recusa);
            return;
        }
        const int substituida = Pergunta_Substituicao(copia);
        if (substituida == 0)
            return;
        Cede_Vez(janela);
        if (VarPublica::Recuperacao_Atual_Cancelada || !Carrega_Linhas(tabelas, linhas, substituida, janela)) {
            Avisa_Recuperacao_Cancelada();
            return;
        }
        ++VarPublica::Quantidade_Copias;
        Esquece_Declaracao_Substituida(substituida);
        if (indiceSelecao + 1 == quantidadeSelecionadas)
            Mostra_Progresso(janela, 100);
        VarPublica::Erro_A_Repetir = 0;
    } catch (const RuntimeError::Raised &falha) {
        Trata_Falha_Leitura(falha.error, copia, indiceSelecao, quantidadeSelecionadas);
    }
}

namespace {

// The origin folder is gone (removed, or its unit taken out): said once,
// naming it; the run goes no further, and the dialog stays open for another
// folder.
void Informa_Origem_Ausente(const QString &origem, bool restamOutras)
{
    QString texto = QStringLiteral("A pasta de origem não existe mais: foi removida, ou a sua unidade retirada.##"
                                   "A cópia de segurança desta declaração não foi recuperada.");
    if (restamOutras)
        texto += QStringLiteral("##A recuperação foi interrompida: as declarações seguintes não foram recuperadas.");
    Mostra(texto, vbCritical, origem);
}

}

void Recupera_Copias(const QString &origem, const QList<Copia> &lista, const QList<int> &linhas,
                     Janela_Progresso *janela)
{
    VarPublica::Quantidade_Copias = 0;
    VarPublica::Copia_Atual_Cancelada = 0;
    VarPublica::Recuperacao_Atual_Cancelada = 0;
    VarPublica::Copia_Interrompida = 0;
    VarPublica::Erro_A_Repetir = 0;
    Cede_Vez(janela);
    const int quantidade = int(linhas.size());
    bool origemAusente = false;
    Resultado_Execucao resultado;
    for (int i = 0; i < quantidade && !VarPublica::Copia_Interrompida && !origemAusente; ++i) {
        const Copia &copia = lista[linhas[i]];
        Mostra_Identificacao_Copia(janela, copia);
        const int recuperadas = VarPublica::Quantidade_Copias;
        do {
            // The copy is read and checked again: the file may have changed
            // since it was listed, or its origin folder gone. A copy that
            // cannot be read once the origin is gone, even a moment after the
            // first look at it, is the origin's failure alone.
            if (!QFileInfo(origem).isDir()) {
                Informa_Origem_Ausente(origem, i + 1 < quantidade);
                origemAusente = true;
                break;
            }
            if (Ao_Ler_Copia)
                Ao_Ler_Copia(copia.arquivo);
            QByteArray texto;
            const bool lida = !Le_Arquivo_Copia(copia.arquivo, texto).isSet();
            if (!lida || !Verifica_Texto(texto)) {
                if (!QFileInfo(origem).isDir()) {
                    Informa_Origem_Ausente(origem, i + 1 < quantidade);
                    origemAusente = true;
                    break;
                }
                if (!lida)
                    Informa_Erro_Abertura(copia.arquivo);
                Geral::Exibe_Mensagem(QStringLiteral("001110"), vbCritical);
                break;
            }
            Recupera_Copia_Declaracao(copia, texto, i, quantidade, janela);
        } while (!VarPublica::Copia_Interrompida && !VarPublica::Recuperacao_Atual_Cancelada
                 && VarPublica::Erro_A_Repetir != 0);
        VarPublica::Recuperacao_Atual_Cancelada = 0;
        (VarPublica::Quantidade_Copias > recuperadas ? resultado.feitas : resultado.nao_feitas)
            << Linha_Declaracao(copia.Registro());
    }
    VarPublica::Recuperacao_Atual_Cancelada = 0;
    VarPublica::Copia_Atual_Cancelada = 0;
    // A run that went through every copy chosen ends by saying which came back,
    // and which did not (a copy abandoned by Esc, refused or unreadable).
    if (resultado.feitas.size() + resultado.nao_feitas.size() == quantidade && !resultado.feitas.isEmpty()
        && !VarPublica::Copia_Interrompida && !origemAusente)
        Mostra(Texto_Final(resultado, QStringLiteral("Declaração recuperada com sucesso"),
                           QStringLiteral("Declarações recuperadas com sucesso"),
                           QStringLiteral("Não foi recuperada a declaração"),
                           QStringLiteral("Não foram recuperadas as declarações")),
               vbInformation);
}

void Mostra_Identificacao_Copia(Janela_Progresso *janela, const Copia &copia)
{
    if (!janela)
        return;
    const Formularios::Identificacao_Declaracao id = Formularios::Obtem_Identificacao_Declaracao(copia.Registro());
    janela->Define_Legenda(QStringLiteral("lblNome"), id.nome);
    janela->Define_Legenda(QStringLiteral("lblCGC"), id.cnpj);
    janela->Define_Legenda(QStringLiteral("lblAnoCalendario"), id.ano);
    janela->Define_Legenda(QStringLiteral("lblTipo"), id.tipo);
    janela->Cede_Vez();
}

}
