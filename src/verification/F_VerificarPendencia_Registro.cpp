// The issue recorder and the small procedures the checks share.
#include "verification/F_VerificarPendencia.h"

#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MemoryAdvice.h"
#include "platform/PreparedStatement.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/TableWatch.h"
#include "platform/TransactionScope.h"
#include "verification/LimLegal.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

namespace F_VerificarPendencia {

namespace {

// A text as the recorder binds it: in UTF-8, a null text kept null.
QByteArray Utf8(const QString &texto)
{
    return texto.isNull() ? QByteArray() : texto.toUtf8();
}

struct Libera_Bytes_Copia
{
    void operator()(char *bytes) const { std::free(bytes); }
};

// Bytes written in place one after another: room is made ahead, a few times
// what is asked at once, never filled first, and grown in place (a run writes
// megabytes: realloc keeps the pages already touched, where a new block would
// touch each of them again).
struct Bytes_Copia
{
    std::unique_ptr<char, Libera_Bytes_Copia> dados;
    size_t tamanho = 0;
    size_t capacidade = 0;

    Bytes_Copia() = default;
    // A buffer taken leaves none behind.
    Bytes_Copia(Bytes_Copia &&outra) noexcept { *this = std::move(outra); }
    Bytes_Copia &operator=(Bytes_Copia &&outra) noexcept
    {
        dados = std::move(outra.dados);
        tamanho = std::exchange(outra.tamanho, 0);
        capacidade = std::exchange(outra.capacidade, 0);
        return *this;
    }

    const char *data() const { return dados.get(); }
    size_t size() const { return tamanho; }
    void clear() { tamanho = 0; }
    // Room for at least the bytes asked after those written.
    char *reserva(size_t mais)
    {
        if (tamanho + mais > capacidade)
            realoca(std::max(tamanho + mais, 2 * capacidade));
        return dados.get() + tamanho;
    }
    void acrescenta(const char *bytes, size_t n)
    {
        if (n == 0)
            return;
        std::memcpy(reserva(n), bytes, n);
        tamanho += n;
    }
    void acrescenta(char c)
    {
        *reserva(1) = c;
        ++tamanho;
    }
    // Room for at least the bytes given in all, made at once.
    void prepara(size_t total)
    {
        if (capacidade >= total)
            return;
        // An empty buffer has nothing to carry over: realloc would copy the
        // whole old block into pages never touched yet.
        if (tamanho == 0) {
            dados.reset();
            capacidade = 0;
        }
        realoca(total);
    }

private:
    void realoca(size_t nova)
    {
        char *velhos = dados.release();
        char *novos = static_cast<char *>(std::realloc(velhos, std::max<size_t>(nova, 1)));
        if (!novos) {
            dados.reset(velhos);
            throw std::bad_alloc();
        }
        dados.reset(novos);
        capacidade = std::max<size_t>(nova, 1);
        if (capacidade >= Bytes_Paginas_Grandes)
            adviseHugePages(novos, capacidade);
    }
    static constexpr size_t Bytes_Paginas_Grandes = size_t(4) << 20;
};

const QString Texto_Falta_Descricao = QStringLiteral("*** Falta descrição da mensagem.*** ");

// A CB_MENSAGENS row as the recorder reads it.
struct Mensagem
{
    bool existe = false;
    QString texto;
    QString tipo;
    int linha = 0;
    int parametro = 0;
    // A text without "#1" takes no number: its line breaks are put in once.
    bool temMarca = false;
    QString textoPronto;
    // What Tipo_Pendencia gives for the message's kind.
    std::optional<QString> tipoPendencia;
    // The text as the issues store it, in UTF-8 (null when the text is): the
    // ready text, or else the parts before and after its first "#1", line
    // breaks put in, between which an issue's number goes.
    QByteArray prontoUtf8;
    QByteArray antesUtf8;
    QByteArray depoisUtf8;
};

// What the issues of a sheet show of it: its code (three characters), its
// description and its folder, from the sheet dictionary.
struct Ficha_Pendencia
{
    QString codigo;
    QString descricao;
    QString pasta;
};

// The sheet's texts as every issue of it stores them, converted once.
struct Ficha_Gravada
{
    QByteArray codigo;
    QByteArray descricao;
    QByteArray pasta;
    // The end of a row of its issues as the copies of the rows have it (the
    // three texts and the key's NULL), made when first asked; none when a
    // text is empty.
    bool fimFeito = false;
    bool temFim = false;
    Bytes_Copia fim;
};

// The values of the issue recorded last. SQLite keeps a statement's values
// from one run to the next: a value the next issue shares with the last one
// is left bound (issues come in runs of one sheet, one code, one kind).
struct Ligados
{
    // False when nothing is known to be bound.
    bool valido = false;
    // The statement's preparation the values were bound to.
    int preparacao = 0;
    qint64 declaracao = 0;
    QString codigo, estabelecimento, ficha;
    // The position text and the message text bound, in UTF-8, and whether they are null.
    QByteArray sequencia, texto;
    bool sequenciaNula = false, textoNulo = false;
    std::optional<int> coluna;
    std::optional<QString> tipo;
};

// What an open recorder keeps for the run: its two statements, the messages
// and sheets read so far, and the codes whose broken flag position was
// already reported.
struct Sessao
{
    QSqlQuery consulta{Banco::db()};
    // A run may record tens of thousands of issues.
    PreparedStatement insercao{Banco::db(),
                               QStringLiteral("INSERT INTO ERRO_PENDENCIA (In_Declaracao, Nu_Mensagem, Co_Linha, "
                                              "CO_SEQUENCIA, In_Modulo, Co_Coluna, CO_ESTABELECIMENTO, No_Mensagem, "
                                              "In_Mensagem, Co_Ficha, No_Descricao, No_Pasta) "
                                              "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)")};
    // The last run's rows, rewritten in place (Reaproveita_Anteriores); the
    // values bound in the same places as the insertion's, the row id first.
    PreparedStatement reescrita{Banco::db(),
                                QStringLiteral("UPDATE ERRO_PENDENCIA SET Nu_Mensagem = ?2, Co_Linha = ?3, "
                                               "CO_SEQUENCIA = ?4, Co_Coluna = ?5, CO_ESTABELECIMENTO = ?6, "
                                               "No_Mensagem = ?7, In_Mensagem = ?8, Co_Ficha = ?9, No_Descricao = ?10, "
                                               "No_Pasta = ?11, Co_Chave = NULL WHERE rowid = ?1")};
    Ligados ligadosReescrita;
    qint64 declaracaoAnterior = 0;
    std::vector<qint64> linhasAnteriores;
    size_t proximaAnterior = 0;
    // A window of the last run's rows as they are when read, from position
    // inicioJanela on, one after another (the row at inicioJanela + i from
    // inicioCopia[i] to inicioCopia[i + 1]; none when inicioCopia is empty),
    // read a few hundred at a time as the issues reach them: a row that
    // already holds its issue is left as it is, while the table is known
    // unchanged since (vigia).
    PreparedStatement janela{Banco::db(),
                             QStringLiteral("SELECT rowid, Nu_Mensagem, Co_Linha, CO_SEQUENCIA, Co_Coluna, "
                                            "CO_ESTABELECIMENTO, No_Mensagem, In_Mensagem, Co_Ficha, No_Descricao, "
                                            "No_Pasta, Co_Chave FROM ERRO_PENDENCIA WHERE In_Declaracao = ? "
                                            "AND In_Modulo = 1 AND rowid BETWEEN ? AND ? ORDER BY rowid")};
    Bytes_Copia copia;
    std::vector<size_t> inicioCopia;
    size_t inicioJanela = 0;
    // Whether an issue was found in the window's rows. Issues shifted against
    // the last run's rows (one more or one fewer early in the run) find none:
    // the rows are then not read again for a while (from retomaComparacao on).
    bool janelaAcertou = false;
    size_t retomaComparacao = 0;
    // Rows read at a time: more while issues are found in them.
    size_t linhasJanela = 0;
    qint64 maiorAnterior = 0;
    // The copy holds every row of the last run, kept from its end: no window is read.
    bool copiaCompleta = false;
    // The declaration's rows as this run leaves them, each as it is left,
    // rewritten or added, in the copy's form (the row at i from inicioNova[i]
    // to inicioNova[i + 1]): kept for the next run when the watch still holds
    // at the run's end.
    std::vector<qint64> linhasNovas;
    Bytes_Copia copiaNova;
    std::vector<size_t> inicioNova{0};
    bool novaValida = true;
    // The marks Posicao_Registro handed out: the next of the last run's rows
    // and the count of this run's rows, each when the mark was taken.
    std::vector<std::pair<size_t, size_t>> marcas;
    // The texts of the sheet compared last, and the end of a row of its
    // issues as the copy has it (its three texts and the key's NULL), when
    // none of the texts is empty.
    QString fichaCopia;
    Ficha_Gravada *textosFichaCopia = nullptr;
    // The issue's position text in UTF-8, built for each issue; the caller's
    // label it starts with, converted once while it repeats.
    QByteArray sequencia;
    QString rotulo;
    QByteArray rotuloUtf8;
    // The issue's text in UTF-8, when it is built for the issue.
    QByteArray texto;
    QHash<QString, Mensagem> mensagens;
    // Node-based: the sheet compared last is kept by its address.
    std::unordered_map<QString, Ficha_Gravada> fichas;
    QSet<QString> parametrosInformados;
    QSet<int> tabelasInformadas;
    Ligados ligados;
    // Last, so that it ends first, while the statements hold the connection.
    std::unique_ptr<TableWatch> vigia;
};
std::unique_ptr<Sessao> sessao;

// The rows the last run left for its declaration, in the copy's form, kept
// for the next run while the watch says nothing but the recorder changed the
// table since: that run then reads no row. Only the declaration verified last.
// Never freed at exit: it holds hooks on a connection that is gone by then.
struct Copia_Registro_Guardada
{
    qint64 declaracao = 0;
    std::vector<qint64> linhas;
    Bytes_Copia copia;
    std::vector<size_t> inicio;
    std::unique_ptr<TableWatch> vigia;
    // The buffer of the copy before, whose pages the next run writes its own in.
    Bytes_Copia reserva;
};
Copia_Registro_Guardada *copiaRegistroGuardada = nullptr;

void Descarta_Copia_Guardada()
{
    delete copiaRegistroGuardada;
    copiaRegistroGuardada = nullptr;
}

[[noreturn]] void Levanta_Sql(const QSqlError &erro)
{
    throw RuntimeError::Raised(RuntimeError::fromSql(erro));
}

const Mensagem &Le_Mensagem(const QString &codigo)
{
    const auto achada = sessao->mensagens.constFind(codigo);
    if (achada != sessao->mensagens.cend())
        return *achada;
    QSqlQuery &q = sessao->consulta;
    q.addBindValue(codigo);
    if (!q.exec())
        Levanta_Sql(q.lastError());
    Mensagem m;
    if (q.next()) {
        m.existe = true;
        m.texto = q.value(0).toString();
        m.tipo = q.value(1).toString().trimmed();
        m.linha = q.value(2).toInt();
        m.parametro = q.value(3).toInt();
        m.temMarca = m.texto.contains(u"#1");
        if (!m.temMarca) {
            m.textoPronto = Troca_Quebra_Linha(m.texto);
            m.prontoUtf8 = Utf8(m.textoPronto);
        } else {
            // A number holds no "#": the line breaks of the whole text are
            // those of the parts around it.
            const qsizetype marca = m.texto.indexOf(u"#1");
            m.antesUtf8 = Troca_Quebra_Linha(m.texto.left(marca)).toUtf8();
            m.depoisUtf8 = Troca_Quebra_Linha(m.texto.mid(marca + 2)).toUtf8();
        }
        m.tipoPendencia = Tipo_Pendencia(m.tipo);
    }
    q.finish();
    return *sessao->mensagens.insert(codigo, m);
}

Ficha_Gravada &Le_Ficha(const QString &ficha)
{
    const auto achada = sessao->fichas.find(ficha);
    if (achada != sessao->fichas.end())
        return achada->second;
    // A code the dictionary lacks takes its first sheet, and is reported there once.
    const Ficha_Pendencia f{Geral::Obtem_Atributo_Ficha(ficha, 0).toString().left(3),
                            Geral::Obtem_Atributo_Ficha(ficha, 2).toString(),
                            Geral::Obtem_Atributo_Ficha(ficha, 4).toString()};
    Ficha_Gravada gravada;
    gravada.codigo = Utf8(f.codigo);
    gravada.descricao = Utf8(f.descricao);
    gravada.pasta = Utf8(f.pasta);
    return sessao->fichas.emplace(ficha, std::move(gravada)).first->second;
}

// A flag position the program has no place for is broken delivered data: it
// changes nothing, and is told once per code and run.
void Marca_Parametro_Mensagem(const QString &codigo, int posicao)
{
    if (posicao == 0)
        return;
    if (posicao >= 1 && posicao <= VarPublica::Tamanho_Parametros) {
        LimLegal::Marca_Parametro_Fiscal(posicao);
        return;
    }
    if (sessao->parametrosInformados.contains(codigo))
        return;
    sessao->parametrosInformados.insert(codigo);
    Formularios::Trata_Erro_Execucao(
        RuntimeError::InvalidProcedureCall,
        QStringLiteral("A mensagem %1 indica a posição %2 dos parâmetros fiscais, que vão de 1 a %3: a posição foi "
                       "ignorada. Os dados do programa estão incompletos: reinstale o aplicativo.")
            .arg(codigo)
            .arg(posicao)
            .arg(VarPublica::Tamanho_Parametros));
}


}

// ---- The recorder ---------------------------------------------------------------

Registro_Pendencias::Registro_Pendencias()
{
    if (sessao)
        return;
    auto nova = std::make_unique<Sessao>();
    nova->consulta.setForwardOnly(true);
    if (!nova->consulta.prepare(QStringLiteral(
            "SELECT No_Mensagem, In_Mensagem, IN_LINHA, nu_parametro FROM CB_MENSAGENS WHERE CO_MENSAGEM = ?")))
        Levanta_Sql(nova->consulta.lastError());
    if (!nova->insercao.prepare())
        Levanta_Sql(nova->insercao.lastError());
    sessao = std::move(nova);
    dono = true;
}

Registro_Pendencias::~Registro_Pendencias()
{
    Fecha();
}

void Registro_Pendencias::Fecha()
{
    if (dono)
        sessao.reset();
    dono = false;
}

size_t Posicao_Registro()
{
    if (!sessao)
        return 0;
    sessao->marcas.emplace_back(sessao->proximaAnterior, sessao->linhasNovas.size());
    return sessao->marcas.size();
}

void Volta_Registro(size_t marca)
{
    if (!sessao || marca == 0 || marca > sessao->marcas.size())
        return;
    Sessao &s = *sessao;
    const auto [posicao, feitas] = s.marcas[marca - 1];
    if (posicao < s.proximaAnterior) {
        s.proximaAnterior = posicao;
        // The rows taken since hold what was recorded, or what the rollback put back: read again.
        s.inicioCopia.clear();
        s.copiaCompleta = false;
        s.retomaComparacao = 0;
    }
    // The rows the level rewrote or added are as they were before it.
    if (feitas < s.linhasNovas.size()) {
        s.linhasNovas.resize(feitas);
        s.inicioNova.resize(feitas + 1);
        s.copiaNova.tamanho = s.inicioNova.back();
    }
}

std::optional<QString> Tipo_Pendencia(const QString &tipoMensagem)
{
    const QString tipo = tipoMensagem.trimmed();
    if (tipo == u"2" || tipo == u"3")
        return QStringLiteral("2");
    if (tipo == u"4" || tipo == u"5")
        return QStringLiteral("4");
    return std::nullopt;
}

namespace {

int Numero_Sequencia(int linhaMensagem, int linha);
int Algarismos_Numero_Linha(int numero, char *saida);

// The buffer made of the pieces one after another with one resize: each
// append is a call into Qt, and a run builds tens of thousands of texts.
void Junta_Bytes(QByteArray &destino, std::initializer_list<QByteArrayView> partes)
{
    qsizetype tamanho = 0;
    for (const QByteArrayView parte : partes)
        tamanho += parte.size();
    destino.resize(tamanho);
    char *d = destino.data();
    for (const QByteArrayView parte : partes) {
        if (!parte.isEmpty())
            std::memcpy(d, parte.data(), size_t(parte.size()));
        d += parte.size();
    }
}

// The text Monta_Sequencia gives for the label, made straight in UTF-8 into
// the session's buffer: a run numbers tens of thousands of issues. False when
// the text is null.
bool Sequencia_Utf8(const QString &rotulo, int linhaMensagem, int linha)
{
    Sessao &s = *sessao;
    if (rotulo != s.rotulo || rotulo.isNull() != s.rotulo.isNull()) {
        s.rotulo = rotulo;
        s.rotuloUtf8 = rotulo.toUtf8();
    }
    const int numero = Numero_Sequencia(linhaMensagem, linha);
    if (numero == 0 && (linhaMensagem == -1 || rotulo.isNull()))
        return false;
    if (numero == 0) {
        Junta_Bytes(s.sequencia, {s.rotuloUtf8});
        return true;
    }
    char algarismos[16];
    const QByteArrayView digitos(algarismos, Algarismos_Numero_Linha(numero, algarismos));
    if (rotulo.isEmpty())
        Junta_Bytes(s.sequencia, {"Linha ", digitos});
    else
        Junta_Bytes(s.sequencia, {s.rotuloUtf8, " - Linha ", digitos});
    return true;
}

// A value of the last run's rows as the copy keeps it: a tag, then an
// integer's eight bytes or a text's length (eight bytes) and UTF-8 bytes. Any
// other value (a real, a blob) takes a tag no issue is written with.
void Copia_Celula(Bytes_Copia &copia, const PreparedStatement::Cell &celula)
{
    switch (celula.type) {
    case PreparedStatement::Cell::Integer:
        copia.acrescenta('I');
        copia.acrescenta(reinterpret_cast<const char *>(&celula.integer), sizeof celula.integer);
        break;
    case PreparedStatement::Cell::Text: {
        const qint64 tamanho = celula.bytes.size();
        copia.acrescenta('T');
        copia.acrescenta(reinterpret_cast<const char *>(&tamanho), sizeof tamanho);
        copia.acrescenta(celula.bytes.data(), size_t(tamanho));
        break;
    }
    case PreparedStatement::Cell::Null: copia.acrescenta('N'); break;
    default: copia.acrescenta('X'); break;
    }
}

// Writes a row's values into a copy as the recorder binds them: a null text
// is NULL, and an empty one takes the tag no issue is found equal to (its
// bound form depends on the buffer it is bound from). A row is written in
// place: abre makes room for at most the sizes told, fecha keeps what was
// written.
struct Escrita_Copia
{
    Bytes_Copia &copia;
    char *d = nullptr;

    // Room for a row of the given count of values and of texts of at most
    // the given bytes.
    void abre(size_t valores, size_t bytes) { d = copia.reserva(9 * valores + bytes); }
    void fecha() { copia.tamanho = size_t(d - copia.data()); }

    void nula() { *d++ = 'N'; }
    void vazia() { *d++ = 'X'; }
    void inteiro(qint64 valor)
    {
        *d++ = 'I';
        std::memcpy(d, &valor, sizeof valor);
        d += sizeof valor;
    }
    void bytes(const char *texto, qint64 tamanho)
    {
        *d++ = 'T';
        std::memcpy(d, &tamanho, sizeof tamanho);
        std::memcpy(d + sizeof tamanho, texto, size_t(tamanho));
        d += sizeof tamanho + size_t(tamanho);
    }
    void utf8(const QByteArray &valor)
    {
        if (valor.isNull())
            nula();
        else if (valor.isEmpty())
            vazia();
        else
            bytes(valor.constData(), valor.size());
    }
    // A text bound from a QString (room for three bytes a character).
    void texto(const QString &valor)
    {
        if (valor.isNull())
            return nula();
        if (valor.isEmpty())
            return vazia();
        // Written as ASCII, and written again converted at the first other character.
        const qsizetype n = valor.size();
        const char16_t *c = reinterpret_cast<const char16_t *>(valor.constData());
        char *t = d + 1 + sizeof(qint64);
        for (qsizetype i = 0; i < n; ++i) {
            if (c[i] >= 0x80) {
                const QByteArray convertido = valor.toUtf8();
                return bytes(convertido.constData(), convertido.size());
            }
            t[i] = char(c[i]);
        }
        *d = 'T';
        const qint64 tamanho = n;
        std::memcpy(d + 1, &tamanho, sizeof tamanho);
        d = t + n;
    }
};

// The room a run's copy starts with: a block this large is mapped on its
// own, so that it grows without being copied, and only the pages written are
// ever touched. A copy keeps its room from run to run.
constexpr size_t Reserva_Copia = size_t(64) << 20;

constexpr size_t Linhas_Janela_Menor = 64;
constexpr size_t Linhas_Janela_Maior = 512;
// The rows left uncompared after a window where no issue was found.
constexpr size_t Linhas_Sem_Comparar = 1024;

// Reads the window of the last run's rows from the next one on. A row that
// is gone is kept as one that holds no issue.
void Le_Janela_Anteriores()
{
    Sessao &s = *sessao;
    const size_t inicio = s.proximaAnterior;
    s.linhasJanela = s.janelaAcertou && !s.inicioCopia.empty()
                         ? std::min(2 * s.linhasJanela, Linhas_Janela_Maior)
                         : Linhas_Janela_Menor;
    const size_t fim = std::min(inicio + s.linhasJanela, s.linhasAnteriores.size());
    PreparedStatement &q = s.janela;
    q.bind(0, s.declaracaoAnterior);
    q.bind(1, s.linhasAnteriores[inicio]);
    q.bind(2, s.linhasAnteriores[fim - 1]);
    if (!q.select())
        Levanta_Sql(q.lastError());
    s.copia.clear();
    s.inicioCopia.assign(1, 0);
    s.inicioJanela = inicio;
    size_t i = inicio;
    const auto ausente = [&s] {
        s.copia.acrescenta('X');
        s.inicioCopia.push_back(s.copia.size());
    };
    qint64 linha = 0;
    while (q.next()) {
        if (!q.integer64(0, linha))
            continue;
        for (; i < fim && s.linhasAnteriores[i] < linha; ++i)
            ausente();
        if (i == fim || s.linhasAnteriores[i] != linha)
            continue;
        for (int coluna = 1; coluna <= 11; ++coluna)
            Copia_Celula(s.copia, q.cell(coluna));
        s.inicioCopia.push_back(s.copia.size());
        ++i;
    }
    if (q.lastError().isValid())
        Levanta_Sql(q.lastError());
    for (; i < fim; ++i)
        ausente();
}

// A row of the copy read value by value, each compared with what the issue
// binds in its place. An empty text is never found equal: it is always written.
struct Registro_Anterior
{
    const char *p;
    const char *fim;

    bool nula()
    {
        if (p == fim || *p != 'N')
            return false;
        ++p;
        return true;
    }
    bool inteiro(qint64 valor)
    {
        if (fim - p < 9 || *p != 'I' || std::memcmp(p + 1, &valor, sizeof valor) != 0)
            return false;
        p += 9;
        return true;
    }
    bool texto(QByteArrayView &bytes)
    {
        qint64 tamanho = 0;
        if (fim - p < 9 || *p != 'T')
            return false;
        std::memcpy(&tamanho, p + 1, sizeof tamanho);
        if (tamanho > fim - p - 9)
            return false;
        bytes = QByteArrayView(p + 9, tamanho);
        p += 9 + tamanho;
        return true;
    }
    // Passes over a value of any kind.
    bool salta()
    {
        if (p == fim)
            return false;
        switch (*p) {
        case 'N':
        case 'X':
            ++p;
            return true;
        case 'I':
            if (fim - p < 9)
                return false;
            p += 9;
            return true;
        default: {
            QByteArrayView bytes;
            return texto(bytes);
        }
        }
    }
    // A text bound in UTF-8, a null one as NULL.
    bool utf8(const QByteArray &valor)
    {
        if (valor.isNull())
            return nula();
        QByteArrayView bytes;
        return !valor.isEmpty() && texto(bytes) && bytes.size() == valor.size()
               && std::memcmp(bytes.data(), valor.constData(), size_t(bytes.size())) == 0;
    }
    // A text bound from a QString, a null one as NULL: compared without
    // converting it where it is ASCII (a text with other characters is
    // longer in UTF-8).
    bool texto(const QString &valor)
    {
        if (valor.isNull())
            return nula();
        QByteArrayView bytes;
        if (valor.isEmpty() || !texto(bytes))
            return false;
        if (bytes.size() != valor.size())
            return bytes == QByteArrayView(valor.toUtf8());
        const char16_t *c = reinterpret_cast<const char16_t *>(valor.constData());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (c[i] != char16_t(uchar(bytes[i])) || c[i] >= 0x80)
                return false;
        return true;
    }
};

// The texts of the sheet as its issues store them, for the copies: the
// sheet compared last kept at hand.
const Ficha_Gravada &Textos_Ficha_Copia(const QString &ficha)
{
    Sessao &s = *sessao;
    if (!s.textosFichaCopia || ficha != s.fichaCopia || ficha.isNull() != s.fichaCopia.isNull()) {
        s.textosFichaCopia = &Le_Ficha(ficha);
        s.fichaCopia = ficha;
    }
    Ficha_Gravada &f = *s.textosFichaCopia;
    if (!f.fimFeito) {
        const auto vazio = [](const QByteArray &texto) { return texto.isEmpty() && !texto.isNull(); };
        f.temFim = !vazio(f.codigo) && !vazio(f.descricao) && !vazio(f.pasta);
        if (f.temFim) {
            Escrita_Copia e{f.fim};
            e.abre(4, size_t(f.codigo.size() + f.descricao.size() + f.pasta.size()));
            e.utf8(f.codigo);
            e.utf8(f.descricao);
            e.utf8(f.pasta);
            e.nula();
            e.fecha();
        }
        f.fimFeito = true;
    }
    return f;
}

// The last run's next row, found holding the issue and left as it is, goes
// into this run's copy as the last run's copy has it.
void Mantem_Linha_Copia()
{
    Sessao &s = *sessao;
    if (!s.novaValida)
        return;
    const size_t k = s.proximaAnterior - s.inicioJanela;
    const size_t tamanho = s.inicioCopia[k + 1] - s.inicioCopia[k];
    Escrita_Copia e{s.copiaNova};
    e.abre(0, tamanho);
    std::memcpy(e.d, s.copia.data() + s.inicioCopia[k], tamanho);
    e.d += tamanho;
    e.fecha();
    s.inicioNova.push_back(s.copiaNova.size());
    s.linhasNovas.push_back(s.linhasAnteriores[s.proximaAnterior]);
}

// A row the issue was written into goes into this run's copy with the values
// bound. Row ids come in ascending order, or the copy is not kept.
void Acrescenta_Linha_Copia(qint64 linha, const QString &codigo, int coLinha, bool temSequencia,
                            std::optional<int> coluna, const std::optional<QString> &estabelecimento,
                            const QByteArray &texto, const std::optional<QString> &tipo, const QString &ficha)
{
    Sessao &s = *sessao;
    if (!s.linhasNovas.empty() && linha <= s.linhasNovas.back())
        s.novaValida = false;
    if (!s.novaValida)
        return;
    const Ficha_Gravada &f = Textos_Ficha_Copia(ficha);
    const QString &loja = estabelecimento && !estabelecimento->isEmpty() ? *estabelecimento : QString();
    const QString &natureza = tipo ? *tipo : QString();
    const size_t fim = f.temFim ? f.fim.size()
                                          : size_t(36 + f.codigo.size() + f.descricao.size() + f.pasta.size());
    Escrita_Copia e{s.copiaNova};
    e.abre(7, size_t(3 * (codigo.size() + loja.size() + natureza.size()) + s.sequencia.size() + texto.size()) + fim);
    e.texto(codigo);
    e.inteiro(coLinha);
    if (!temSequencia)
        e.nula();
    else if (s.sequencia.isEmpty())
        e.vazia();
    else
        e.bytes(s.sequencia.constData(), s.sequencia.size());
    if (coluna)
        e.inteiro(*coluna);
    else
        e.nula();
    e.texto(loja);
    e.utf8(texto);
    e.texto(natureza);
    if (f.temFim) {
        std::memcpy(e.d, f.fim.data(), fim);
        e.d += fim;
    } else {
        e.utf8(f.codigo);
        e.utf8(f.descricao);
        e.utf8(f.pasta);
        e.nula();
    }
    e.fecha();
    s.inicioNova.push_back(s.copiaNova.size());
    s.linhasNovas.push_back(linha);
}

// Whether the last run's next row already holds the issue, by its copy,
// while nothing but the recorder could have changed the table: the row is
// then left as it is, which is what rewriting it would leave.
bool Ja_Registrada(const QString &codigo, int coLinha, bool temSequencia, std::optional<int> coluna,
                   const std::optional<QString> &estabelecimento, const QByteArray &texto,
                   const std::optional<QString> &tipo, const QString &ficha)
{
    Sessao &s = *sessao;
    if (!s.vigia)
        return false;
    // In the order of the copy's columns; a position text is bound empty
    // when its bytes are.
    const size_t p = s.proximaAnterior;
    if (!s.copiaCompleta) {
        if (p < s.retomaComparacao)
            return false;
        if (s.inicioCopia.empty() || p < s.inicioJanela || p - s.inicioJanela + 1 >= s.inicioCopia.size()) {
            if (!s.inicioCopia.empty() && !s.janelaAcertou && p == s.inicioJanela + s.inicioCopia.size() - 1) {
                s.inicioCopia.clear();
                s.retomaComparacao = p + Linhas_Sem_Comparar;
                return false;
            }
            Le_Janela_Anteriores();
            s.janelaAcertou = false;
        }
    }
    const size_t k = p - s.inicioJanela;
    Registro_Anterior l{s.copia.data() + s.inicioCopia[k], s.copia.data() + s.inicioCopia[k + 1]};
    if (!l.texto(codigo) || !l.inteiro(coLinha) || !(temSequencia ? !s.sequencia.isEmpty() && l.utf8(s.sequencia) : l.nula())
        || !(coluna ? l.inteiro(*coluna) : l.nula())
        || !l.texto(estabelecimento && !estabelecimento->isEmpty() ? *estabelecimento : QString()) || !l.utf8(texto)
        || !l.texto(tipo ? *tipo : QString()))
        return false;
    const Ficha_Gravada &f = Textos_Ficha_Copia(ficha);
    if (f.temFim) {
        // The rest of the row in one comparison.
        const Bytes_Copia &fim = f.fim;
        if (size_t(l.fim - l.p) != fim.size() || std::memcmp(l.p, fim.data(), fim.size()) != 0)
            return false;
    } else if (!l.utf8(f.codigo) || !l.utf8(f.descricao) || !l.utf8(f.pasta) || !l.nula() || l.p != l.fim) {
        return false;
    }
    s.janelaAcertou = true;
    switch (s.vigia->state()) {
    case TableWatch::Unchanged:
        return true;
    case TableWatch::Unknown:
        // Rewritten, the row tells whether it is still there.
        return false;
    case TableWatch::Changed:
        break;
    }
    s.vigia.reset();
    return false;
}

// Binds an issue's values in place and runs the insertion, or the rewriting
// of the last run's next row; false when that row is no longer there. The
// row written is given.
bool Grava_Pendencia(bool reescreve, qint64 declaracao, const QString &codigo, int coLinha,
                     bool temSequencia, std::optional<int> coluna,
                     const std::optional<QString> &estabelecimento, const QByteArray &texto,
                     const std::optional<QString> &tipo, const QString &ficha, qint64 &linhaGravada)
{
    // Bound in place: a run may record tens of thousands of issues. The line
    // is bound first, always: it makes the statement ready for this run.
    PreparedStatement &q = reescreve ? sessao->reescrita : sessao->insercao;
    Ligados &l = reescreve ? sessao->ligadosReescrita : sessao->ligados;
    bool ligado = q.bindInteger(2, coLinha);
    if (l.preparacao != q.preparations())
        l.valido = false;
    if (reescreve) {
        ligado = ligado && q.bindInteger(0, sessao->linhasAnteriores[sessao->proximaAnterior]);
    } else if (ligado && (!l.valido || declaracao != l.declaracao)) {
        ligado = q.bindInteger(0, declaracao);
        l.declaracao = declaracao;
    }
    const auto liga_texto = [&](int posicao, const QString &valor, QString &anterior) {
        if (!ligado || (l.valido && valor == anterior && valor.isNull() == anterior.isNull()))
            return;
        ligado = q.bindText(posicao, valor);
        anterior = valor;
    };
    liga_texto(1, codigo, l.codigo);
    const QByteArray &sequencia = sessao->sequencia;
    if (ligado && (!l.valido || temSequencia == l.sequenciaNula || (temSequencia && sequencia != l.sequencia))) {
        if (temSequencia) {
            // Copied into the statement's own buffer, which stays as bound until it is bound again.
            l.sequencia.resize(sequencia.size());
            std::copy(sequencia.cbegin(), sequencia.cend(), l.sequencia.begin());
            ligado = l.sequencia.isEmpty() ? q.bindText(3, QStringLiteral("")) : q.bindUtf8(3, l.sequencia);
        } else {
            ligado = q.bindNull(3);
        }
        l.sequenciaNula = !temSequencia;
    }
    if (ligado && (!l.valido || coluna != l.coluna)) {
        ligado = coluna ? q.bindInteger(4, *coluna) : q.bindNull(4);
        l.coluna = coluna;
    }
    liga_texto(5, estabelecimento && !estabelecimento->isEmpty() ? *estabelecimento : QString(), l.estabelecimento);
    if (ligado && (!l.valido || texto.isNull() != l.textoNulo || (!texto.isNull() && texto != l.texto))) {
        if (texto.isNull()) {
            ligado = q.bindNull(6);
        } else {
            // In the statement's own buffer, as the position text.
            l.texto.resize(texto.size());
            std::copy(texto.cbegin(), texto.cend(), l.texto.begin());
            ligado = q.bindUtf8(6, l.texto);
        }
        l.textoNulo = texto.isNull();
    }
    if (ligado && (!l.valido || tipo != l.tipo)) {
        ligado = tipo ? q.bindText(7, *tipo) : q.bindNull(7);
        l.tipo = tipo;
    }
    if (!l.valido || ficha != l.ficha) {
        const Ficha_Gravada &f = Le_Ficha(ficha);
        ligado = ligado && q.bindUtf8(8, f.codigo) && q.bindUtf8(9, f.descricao) && q.bindUtf8(10, f.pasta);
        l.ficha = ficha;
    }
    l.valido = ligado;
    l.preparacao = q.preparations();
    TableWatch *vigia = sessao->vigia.get();
    if (vigia)
        vigia->beginOwn();
    const bool executado = ligado && q.execBound();
    if (vigia)
        vigia->endOwn();
    if (!executado) {
        l.valido = false;
        Levanta_Sql(q.lastError());
    }
    if (!reescreve) {
        linhaGravada = q.lastInsertId();
        // A new row below the last run's last one: some of them were deleted
        // unseen, and the row ids taken again.
        if (vigia && linhaGravada <= sessao->maiorAnterior)
            vigia->lose();
        return true;
    }
    linhaGravada = sessao->linhasAnteriores[sessao->proximaAnterior];
    ++sessao->proximaAnterior;
    const bool achada = q.numRowsAffected() == 1;
    if (vigia) {
        if (achada)
            vigia->confirm();
        else
            vigia->lose();
    }
    return achada;
}

}

void Registra_Pendencia(const QString &codigoInformado, const QString &ficha, const std::optional<QString> &sequencia,
                        std::optional<int> linha, std::optional<int> coluna, const std::optional<QString> &ordinal,
                        const std::optional<QString> &estabelecimento, std::optional<int> numero,
                        const std::optional<QString> &marca)
{
    if (!sessao)
        throw RuntimeError::Raised(RuntimeError::Error{
            RuntimeError::InvalidProcedureCall,
            QStringLiteral("A pendência %1 foi registrada fora de uma verificação.").arg(codigoInformado)});
    const QString codigo = codigoInformado.trimmed();
    const QString rotulo = sequencia.value_or(QString());
    int coLinha = linha.value_or(0);
    int linhaMensagem = 0;
    int linhaSequencia = 0;
    // The text in UTF-8: the message's own, or built for the issue.
    const QByteArray *texto = &sessao->texto;
    std::optional<QString> tipo = QStringLiteral("4");

    const Mensagem &m = Le_Mensagem(codigo);
    if (!m.existe) {
        sessao->texto = Utf8(Texto_Falta_Descricao + codigo);
    } else {
        Marca_Parametro_Mensagem(codigo, m.parametro);
        const bool linhaUsada = linha && *linha != 0;
        const bool ordinalUsado = ordinal && !ordinal->isEmpty();
        if (!m.temMarca) {
            texto = &m.prontoUtf8;
        } else if (numero.has_value() != linhaUsada && !ordinalUsado && !marca) {
            // One number in place of the first "#1", written straight in UTF-8:
            // a run numbers tens of thousands of issues.
            char algarismos[16];
            const int digitos = Algarismos_Numero_Linha(numero ? *numero : *linha, algarismos);
            Junta_Bytes(sessao->texto, {m.antesUtf8, QByteArrayView(algarismos, digitos), m.depoisUtf8});
        } else {
            QString comMarca = m.texto;
            if (marca)
                comMarca.replace(comMarca.indexOf(u"#1"), 2, *marca);
            if (numero)
                comMarca = Substitui_Numero(comMarca, *numero);
            if (linhaUsada)
                comMarca = Substitui_Numero(comMarca, *linha);
            if (ordinalUsado)
                comMarca = Substitui_Ordinal(comMarca, *ordinal);
            sessao->texto = Utf8(Troca_Quebra_Linha(comMarca));
        }
        tipo = m.tipoPendencia;
        coLinha = linhaUsada ? *linha : m.linha;
        linhaMensagem = m.linha;
        linhaSequencia = linhaUsada ? *linha : 0;
    }

    const bool temSequencia = Sequencia_Utf8(rotulo, linhaMensagem, linhaSequencia);
    const qint64 declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    Sessao &s = *sessao;
    // A rewritten row that is no longer there passes to the next one, or to a new row.
    for (;;) {
        const bool reescreve = declaracao == s.declaracaoAnterior && s.proximaAnterior < s.linhasAnteriores.size();
        if (reescreve && Ja_Registrada(codigo, coLinha, temSequencia, coluna, estabelecimento, *texto, tipo, ficha)) {
            Mantem_Linha_Copia();
            ++s.proximaAnterior;
            return;
        }
        qint64 linha = 0;
        if (Grava_Pendencia(reescreve, declaracao, codigo, coLinha, temSequencia, coluna, estabelecimento, *texto,
                            tipo, ficha, linha)) {
            if (s.vigia && declaracao == s.declaracaoAnterior)
                Acrescenta_Linha_Copia(linha, codigo, coLinha, temSequencia, coluna, estabelecimento, *texto, tipo,
                                       ficha);
            return;
        }
    }
}

bool Registro_Pendencias::Reaproveita_Anteriores(int declaracao)
{
    if (!dono)
        return false;
    Sessao &s = *sessao;
    s.declaracaoAnterior = declaracao;
    s.proximaAnterior = 0;
    s.inicioCopia.clear();
    s.copiaCompleta = false;
    s.retomaComparacao = 0;
    s.linhasNovas.clear();
    s.inicioNova.assign(1, 0);
    s.novaValida = true;
    s.marcas.clear();
    s.vigia.reset();
    // The rows the last run left, as it left them, while nothing else changed
    // the table since: none is read.
    Copia_Registro_Guardada *guardada = copiaRegistroGuardada;
    if (guardada && guardada->reserva.capacidade > s.copiaNova.capacidade)
        s.copiaNova = std::move(guardada->reserva);
    s.copiaNova.clear();
    s.copiaNova.prepara(Reserva_Copia);
    if (guardada && guardada->declaracao == declaracao && guardada->vigia && guardada->vigia->resume(Banco::db())) {
        s.linhasAnteriores = std::move(guardada->linhas);
        s.copia = std::move(guardada->copia);
        s.inicioCopia = std::move(guardada->inicio);
        s.inicioJanela = 0;
        s.copiaCompleta = true;
        s.maiorAnterior = s.linhasAnteriores.empty() ? 0 : s.linhasAnteriores.back();
        s.vigia = std::move(guardada->vigia);
        // A delete of every row at once, which the watch cannot tell, leaves
        // a declaration that had none as it was.
        if (s.linhasAnteriores.empty())
            s.vigia->confirm();
        Descarta_Copia_Guardada();
        return true;
    }
    if (guardada && guardada->copia.capacidade > s.copiaNova.capacidade)
        s.copiaNova = std::move(guardada->copia);
    s.copiaNova.clear();
    Descarta_Copia_Guardada();
    PreparedStatement q(Banco::db(), QStringLiteral("SELECT rowid FROM ERRO_PENDENCIA WHERE In_Declaracao = ? "
                                                    "AND In_Modulo = 1 ORDER BY rowid"));
    q.bind(0, declaracao);
    if (!q.select())
        Levanta_Sql(q.lastError());
    std::vector<qint64> linhas;
    qint64 linha = 0;
    while (q.next())
        if (q.integer64(0, linha))
            linhas.push_back(linha);
    if (q.lastError().isValid())
        Levanta_Sql(q.lastError());
    s.maiorAnterior = linhas.empty() ? 0 : linhas.back();
    s.linhasAnteriores = std::move(linhas);
    // A run mostly finds the last one's issues again: a row that holds its
    // issue already is left unwritten, trusted only while nothing else could
    // have changed the table since the run read it (never outside a transaction).
    s.vigia = std::make_unique<TableWatch>(Banco::db(), QStringLiteral("ERRO_PENDENCIA"));
    if (s.vigia->state() != TableWatch::Unchanged)
        s.vigia.reset();
    return true;
}

namespace {

// Whether the declaration's rows are all there as this run's copy has them,
// by the watch. Each row was there when the run took it (left while the watch
// was Unchanged, or written); the only change the watch cannot tell, a delete
// of all of the table's rows at once, would have taken the first of them with
// the rest. A delete before the first row was taken leaves all of them.
bool Linhas_Da_Copia_Presentes(TableWatch &vigia)
{
    const TableWatch::State estado = vigia.state();
    if (estado != TableWatch::Unknown)
        return estado == TableWatch::Unchanged;
    const std::vector<qint64> &linhas = sessao->linhasNovas;
    if (!linhas.empty()) {
        PreparedStatement q(Banco::db(), QStringLiteral("SELECT 1 FROM ERRO_PENDENCIA WHERE rowid = ?"));
        q.bind(0, linhas.front());
        if (!q.select())
            Levanta_Sql(q.lastError());
        const bool achada = q.next();
        if (q.lastError().isValid())
            Levanta_Sql(q.lastError());
        if (!achada)
            return false;
    }
    vigia.confirm();
    return vigia.state() == TableWatch::Unchanged;
}

// The rows of a copy counted by the kind they hold (In_Mensagem, the
// seventh value): only a text counts, as in the table. Nothing when a row is
// not in the copy's form.
std::optional<Contagem_Pendencias> Conta_Copia(const Bytes_Copia &copia, const std::vector<size_t> &inicio)
{
    Contagem_Pendencias contagem;
    for (size_t i = 0; i + 1 < inicio.size(); ++i) {
        Registro_Anterior l{copia.data() + inicio[i], copia.data() + inicio[i + 1]};
        for (int valor = 0; valor < 6; ++valor)
            if (!l.salta())
                return std::nullopt;
        if (l.p == l.fim)
            return std::nullopt;
        QByteArrayView tipo;
        if (*l.p != 'T')
            continue;
        if (!l.texto(tipo))
            return std::nullopt;
        contagem.Conta(std::string_view(tipo.data(), size_t(tipo.size())));
    }
    return contagem;
}

}

std::optional<Contagem_Pendencias> Registro_Pendencias::Exclui_Restantes()
{
    if (!dono)
        return std::nullopt;
    Sessao &s = *sessao;
    s.inicioCopia.clear();
    s.copiaCompleta = false;
    // The rows before are this run's; no new row was added while these were
    // left. Run whether rows are left or not (a NULL bound matches none): a
    // run removes its earlier issues with one delete, as it always did.
    PreparedStatement q(Banco::db(), QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ? "
                                                    "AND In_Modulo = 1 AND rowid >= ?"));
    q.bind(0, s.declaracaoAnterior);
    const bool restam = s.proximaAnterior < s.linhasAnteriores.size();
    q.bind(1, restam ? QVariant(s.linhasAnteriores[s.proximaAnterior]) : QVariant());
    TableWatch *vigia = s.vigia.get();
    if (vigia)
        vigia->beginOwn();
    const bool excluidas = q.exec();
    if (vigia)
        vigia->endOwn();
    if (!excluidas) {
        s.vigia.reset();
        Levanta_Sql(q.lastError());
    }
    // The declaration's rows are now the run's, as its copy has them: kept
    // for its next run. Only at the transaction's outermost level, which no
    // level rolled back to its savepoint can undo unseen.
    std::optional<Contagem_Pendencias> contagem;
    if (vigia && s.novaValida && TransactionScope::depth(Banco::db()) == 1 && Linhas_Da_Copia_Presentes(*vigia)) {
        contagem = Conta_Copia(s.copiaNova, s.inicioNova);
        vigia->keep();
        // The copy keeps its room: the pages it wrote are the next run's but
        // one, and room never written costs no memory.
        auto *guardada = new Copia_Registro_Guardada{s.declaracaoAnterior, std::move(s.linhasNovas),
                                                     std::move(s.copiaNova), std::move(s.inicioNova),
                                                     std::move(s.vigia), std::move(s.copia)};
        Descarta_Copia_Guardada();
        copiaRegistroGuardada = guardada;
    }
    s.vigia.reset();
    s.linhasAnteriores.clear();
    s.proximaAnterior = 0;
    s.linhasNovas.clear();
    s.copiaNova.clear();
    s.inicioNova.assign(1, 0);
    return contagem;
}

// ---- Shared procedures ------------------------------------------------------------

namespace {

// The line number as Formata_Numero_Linha writes it, put at the end of the text.
void Acrescenta_Numero_Linha(QString &texto, int numero)
{
    char algarismos[16];
    texto += QLatin1StringView(algarismos, Algarismos_Numero_Linha(numero, algarismos));
}

}

namespace {

// The characters of the line number as Formata_Numero_Linha writes them (at
// most 15), written out; their count is returned.
int Algarismos_Numero_Linha(int numero, char *saida)
{
    const int digitos = numero >= 0 && numero <= 99 ? 2 : numero >= 100 && numero <= 999 ? 3 : 4;
    char algarismos[12];
    int n = 0;
    for (quint64 resto = quint64(qAbs(qint64(numero))); n == 0 || resto != 0; resto /= 10)
        algarismos[n++] = char('0' + resto % 10);
    int k = 0;
    if (numero < 0)
        saida[k++] = '-';
    for (int zeros = digitos - n; zeros > 0; --zeros)
        saida[k++] = '0';
    while (n > 0)
        saida[k++] = algarismos[--n];
    return k;
}

// The number a position text ends with (0: none).
int Numero_Sequencia(int linhaMensagem, int linha)
{
    if (linhaMensagem != 0 && linhaMensagem != -1)
        return linhaMensagem;
    return linha;
}

}

QString Formata_Numero_Linha(int numero)
{
    QString texto;
    texto.reserve(12);
    Acrescenta_Numero_Linha(texto, numero);
    return texto;
}

QString Substitui_Numero(const QString &texto, int numero)
{
    QString resultado = texto;
    const qsizetype i = resultado.indexOf(u"#1");
    if (i >= 0)
        resultado.replace(i, 2, Formata_Numero_Linha(numero));
    return resultado;
}

QString Substitui_Ordinal(const QString &texto, const QString &ordinal)
{
    QString resultado = texto;
    const qsizetype i = resultado.indexOf(u"#1");
    if (i >= 0)
        resultado.replace(i, 2, ordinal + QStringLiteral("º"));
    return resultado;
}

QString Troca_Quebra_Linha(const QString &texto)
{
    QString resultado = texto;
    return resultado.replace(QStringLiteral("##"), QStringLiteral("\r\n"));
}

QString Monta_Sequencia(const QString &sequencia, int linhaMensagem, int linha)
{
    const int numero = Numero_Sequencia(linhaMensagem, linha);
    if (numero == 0)
        return linhaMensagem == -1 ? QString() : sequencia;
    // Built in one piece: a run may number tens of thousands of issues.
    QString texto;
    texto.reserve(sequencia.size() + 21);
    if (!sequencia.isEmpty()) {
        texto += sequencia;
        texto += u" - ";
    }
    texto += u"Linha ";
    Acrescenta_Numero_Linha(texto, numero);
    return texto;
}

bool Somente_Digitos(const QString &texto)
{
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool Campo_Preenchido(const QString &texto, int tamanho)
{
    const QString aparado = texto.trimmed();
    return !aparado.isEmpty() && aparado != QString(tamanho, u'0');
}

namespace {

// A character's value in the check-digit sums: a digit its own, anything else 0.
int Valor_Digito(QChar c)
{
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

// The check digit at a 1-based position, over the characters before it (a
// character that is no digit counts 0, as a blank does).
int Digito_CNPJ(const QString &cnpj, int posicao)
{
    return Criticas::Calcula_Digito_Modulo11(cnpj, posicao, 9).toInt();
}

}

QString Critica_CNPJ(const QString &texto)
{
    QString critica;
    if (!texto.trimmed().isEmpty() && Criticas::Classifica_Caracteres(texto) != Criticas::SoDigitos)
        critica = QStringLiteral("CNPJ inválido. ");
    if (texto == u"00000000000000")
        critica = QStringLiteral("CNPJ inválido.");
    if (texto.trimmed().isEmpty())
        critica = QStringLiteral("CNPJ ausente. ");
    if (texto.size() != 14)
        return QStringLiteral("CNPJ inválido. ");
    if (Digito_CNPJ(texto, 13) != Valor_Digito(texto[12]) || Digito_CNPJ(texto, 14) != Valor_Digito(texto[13]))
        return QStringLiteral("CNPJ inválido.");
    return critica;
}

QString Tabela_Ficha_Segura(int numero)
{
    const QString tabela = numero >= 0 && numero < int(VarPublica::Tabela_Ficha.size())
                               ? VarPublica::Tabela_Ficha[numero]
                               : QString();
    const QString segura = tabela.isEmpty() ? QString() : Schema::tabelaSegura(Banco::db(), tabela);
    if (!segura.isEmpty())
        return segura;
    if (sessao && sessao->tabelasInformadas.contains(numero))
        return QString();
    if (sessao)
        sessao->tabelasInformadas.insert(numero);
    Formularios::Trata_Erro_Execucao(
        RuntimeError::TableNotFound,
        QStringLiteral("A tabela \"%1\" da ficha %2 não existe no banco de dados: a ficha não foi verificada. Os "
                       "dados do programa estão incompletos: reinstale o aplicativo.")
            .arg(tabela)
            .arg(numero, 2, 10, QLatin1Char('0')));
    return QString();
}

QString Obtem_Codigo_Ficha(const QString &numero)
{
    for (const auto &entrada : VarPublica::Fichas_Declaracao)
        if (!entrada[1].isEmpty() && entrada[1].startsWith(numero.left(2)))
            return entrada[1];
    return QString();
}

}
