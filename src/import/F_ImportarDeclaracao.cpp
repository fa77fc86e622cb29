#include "F_ImportarDeclaracao.h"
#include "F_ImportarDeclaracao_ChaveTXT.h"
#include "F_ImportarDeclaracao_Consulta.h"
#include "F_ImportarDeclaracao_Criticas_Interno.h"
#include "F_ImportarDeclaracao_Dominio.h"
#include "F_ImportarDeclaracao_Linha.h"
#include "F_ImportarDeclaracao_Pais_Filhos.h"
#include "F_ImportarDeclaracao_R01.h"

#include "delivery/F_GravarDeclaracao.h"
#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/PreparedStatement.h"
#include "platform/TransactionScope.h"
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Config_Fichas.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace F_ImportarDeclaracao {

namespace {

const QString Tipo_Fim = QStringLiteral("T9 ");
constexpr int Janela_Registro = 2000;
constexpr qint64 Tamanho_Resto_Header = 371;
constexpr qint64 Avanco_Header = 376;

// The file of the run, read by byte position; a line is never kept whole.
std::unique_ptr<QFile> Arquivo;
QHash<QString, Leitor> &Leitores()
{
    static QHash<QString, Leitor> leitores;
    return leitores;
}
QHash<QString, tpLeiauteFicha> Leiautes;
// The sheet whose layout was found last, and that layout: the records of a
// sheet come together, and find it again without the hash. Forgotten with
// the layouts.
QString Codigo_Achado;
const tpLeiauteFicha *Leiaute_Achado = nullptr;
const tpLeiauteFicha Leiaute_Vazio;
const tpLeiauteFicha *Leiaute_Atual = &Leiaute_Vazio;
bool Fim_Encontrado = false;    // reading reached a T9 record

// Whether the bytes are plain ASCII (nearly every record), which read the
// same in Latin-1 and Windows-1252. Asked of Qt's own scan: a loop of ours
// over every byte costs far more under the fuzz build's instrumentation.
bool So_Ascii(QByteArrayView bytes)
{
    return QtPrivate::isAscii(QLatin1StringView(bytes.data(), bytes.size()));
}

// One decoder for the run: finding the codec by its name costs more than
// decoding a record. A single-byte encoding carries no state from one piece
// to the next.
QString Decodifica_1252(QByteArrayView bytes)
{
    static QStringDecoder decodificador("windows-1252");
    decodificador.resetState();
    return decodificador.decode(bytes);
}

}

// An ASCII piece (nearly every record) reads the same in Windows-1252 and in
// Latin-1, which Qt decodes without a codec.
QString Decodifica_Arquivo(QByteArrayView bytes)
{
    return So_Ascii(bytes) ? QString::fromLatin1(bytes) : Decodifica_1252(bytes);
}

namespace {

// A record's window: its own line decoded and blank to the window's width, so
// that a field past the line's end reads blank. It is written into the last
// record's window when nothing holds that one any more (records are read one
// at a time), an ASCII line straight from its bytes, and the blanks are
// copied from one text made once.
QString Janela_Do_Registro(QByteArrayView proprio)
{
    static const QString brancos(Janela_Registro, u' ');
    static QString janela(Janela_Registro, Qt::Uninitialized);
    // The window's characters from here on are blanks: only those the last
    // record wrote past the new one's end are blanked again.
    static qsizetype escrita_ate = Janela_Registro;
    static QStringDecoder latin1(QStringConverter::Latin1);
    const bool ascii = So_Ascii(proprio);
    const QString texto = ascii ? QString() : Decodifica_1252(proprio);
    const qsizetype n = ascii ? proprio.size() : texto.size();
    if (n >= Janela_Registro)
        return ascii ? QString::fromLatin1(proprio) : texto;
    // A window still held elsewhere is copied here first, as it stands.
    QChar *destino = janela.data();
    QChar *fim = ascii ? latin1.appendToBuffer(destino, proprio) : std::copy_n(texto.constData(), n, destino);
    if (escrita_ate > n)
        std::copy_n(brancos.constData(), escrita_ate - n, fim);
    escrita_ate = n;
    return janela;
}

bool Parado() { return Posicao_Leitura >= Posicao_Parada; }

// The bytes last read from the file, from the 1-based position Inicio_Lido:
// a record's few small reads, and the scan of its line, are served from them,
// so that the file is read in large pieces rather than a few bytes at a time.
constexpr qint64 Tamanho_Leitura = 256 * 1024;
QByteArray Lido;
qint64 Inicio_Lido = 0;
qint64 Tamanho_Arquivo = 0;

// The bytes from a 1-based position, up to n and fewer at the end of the file,
// as a view into Lido (valid until the next read); with parcial, whatever
// Lido already holds from there, which is empty only at the end of the file.
// A failing read goes to the error handler; nullopt when it is given up.
std::optional<QByteArrayView> Vista(qint64 posicao, qint64 n, bool parcial = false)
{
    const qint64 fimLido = Inicio_Lido + Lido.size();
    const qint64 fimPedido = parcial ? qMin(posicao + 1, Tamanho_Arquivo + 1) : qMin(posicao + n, Tamanho_Arquivo + 1);
    if (posicao < Inicio_Lido || fimPedido > fimLido) {
        for (;;) {
            if (Arquivo->seek(posicao - 1)) {
                // What is asked, and ahead of it no further than the file's end:
                // a buffer of the whole read size for a small file costs more
                // than reading it.
                Lido = Arquivo->read(qMax(n, qMin(Tamanho_Leitura, Tamanho_Arquivo - posicao + 1)));
                if (Arquivo->error() == QFileDevice::NoError)
                    break;
            }
            Lido.clear();
            const RuntimeError::Error erro = RuntimeError::fromFile(*Arquivo);
            Arquivo->unsetError();
            if (Trata_Erro_Leitura(erro) != 1)
                return std::nullopt;
        }
        Inicio_Lido = posicao;
    }
    const qint64 deslocamento = qMin<qint64>(posicao - Inicio_Lido, Lido.size());
    return QByteArrayView(Lido).sliced(deslocamento).first(qMin(n, Lido.size() - deslocamento));
}

// Reads up to n bytes at a 1-based position; fewer at the end of the file.
std::optional<QByteArray> Le(qint64 posicao, qint64 n)
{
    const auto vista = Vista(posicao, n);
    if (!vista)
        return std::nullopt;
    return vista->toByteArray();
}

// The length of the line from a position up to its CR (or the end of the
// file), scanned in pieces so that a very long line costs no memory.
std::optional<qint64> Resto_Linha(qint64 posicao)
{
    qint64 comprimento = 0;
    for (;;) {
        const auto bytes = Vista(posicao + comprimento, Tamanho_Leitura, true);
        if (!bytes)
            return std::nullopt;
        if (bytes->isEmpty())
            return comprimento;
        const qsizetype cr = bytes->indexOf('\r');
        if (cr >= 0)
            return comprimento + cr;
        comprimento += bytes->size();
    }
}

bool Tipo_Malformado(const QString &tipo)
{
    const QString t = tipo.trimmed();
    return (!tipo.startsWith(QLatin1Char('R')) && !tipo.startsWith(QLatin1Char('T'))) || tipo.size() < 3
           || !tipo.at(tipo.size() - 1).isDigit() || !tipo.at(tipo.size() - 2).isDigit() || t.size() != 3;
}

int Numero_Tipo(const QString &tipo)
{
    bool ok = false;
    const int n = tipo.mid(1, 2).toInt(&ok);
    return ok && tipo.size() == 3 ? n : -1;
}

// Runs a database statement with its values bound, handing its result to le
// when given; a failure goes to the error handler, which may repeat it. False
// when it was given up.
bool Executa(const QString &sql, const QVariantList &valores, const std::function<void(QSqlQuery &)> &le = {})
{
    return Executa_Repetindo(sql, valores, le, Trata_Erro_Leitura);
}

bool Tem_Linha(const QString &sql, const QVariantList &valores, bool &falhou)
{
    bool tem = false;
    falhou = !Consulta_Direta(sql, valores, [&tem](PreparedStatement &q) { tem = q.next(); }, Trata_Erro_Leitura);
    return tem;
}

// The texts of the messages a run has recorded, by code: a file with many
// refusals repeats the same few codes thousands of times. Kept only during a
// run.
QHash<QString, QString> Mensagens_Lidas;

QString Texto_Mensagem(const QString &codigo)
{
    if (!Em_Importacao)
        Mensagens_Lidas.clear();
    auto it = Mensagens_Lidas.constFind(codigo);
    if (it == Mensagens_Lidas.cend())
        it = Mensagens_Lidas.insert(codigo, Geral::Obtem_Mensagem(codigo));
    return *it;
}

int Declaracao_Atual() { return User_Types_Public::Declaracao_Corrente.In_Declaracao; }

void Progresso(int valor)
{
    if (Mostra_Progresso)
        Mostra_Progresso(valor);
}

void Mostra_Identificacao()
{
    if (Atualiza_Pic)
        Atualiza_Pic();
}

}

void Rotina(const char *nome)
{
    // The names are few and asked for record after record: each text is made once.
    static QHash<const char *, QString> nomes;
    auto it = nomes.constFind(nome);
    if (it == nomes.constEnd())
        it = nomes.insert(nome, QStringLiteral("(%1)").arg(QLatin1String(nome)));
    VarPublica::Rotina_Corrente = *it;
}

void Define_Id_Registro(const QString &registro)
{
    const QStringView id = QStringView(registro).left(4);
    if (Id_Registro.isNull() != registro.isNull() || Id_Registro != id)
        Id_Registro = id.toString();
}

void Esquece_Leituras()
{
    Leiautes.clear();
    Leiaute_Achado = nullptr;
    Codigo_Achado.clear();
    Leiaute_Atual = &Leiaute_Vazio;
    Esquece_Consultas();
    Mensagens_Lidas.clear();
    Esquece_Esquema();
    Esquece_Codigos();
    Criticas_Internas::Esquece_Consultas_De_Codigo();
}

void Registra_Leitor(const QString &tipo, Leitor leitor) { Leitores().insert(tipo, std::move(leitor)); }
bool Leitor_Registrado(const QString &tipo) { return Leitores().contains(tipo); }
void Remove_Leitores() { Leitores().clear(); }

const tpLeiauteFicha &Layout_Ficha() { return *Leiaute_Atual; }

std::optional<tpLinhaArquivo> Le_Linha(qint64 posicao, qint64 maximo)
{
    const auto resto = Resto_Linha(posicao + 3);
    if (!resto)
        return std::nullopt;
    const auto bytes = Le(posicao, qMin(maximo, *resto + 3));
    if (!bytes)
        return std::nullopt;
    return tpLinhaArquivo{Decodifica_Arquivo(*bytes), *resto};
}

QString Texto_Sequencia(qint64 sequencia)
{
    return QStringLiteral("%1").arg(sequencia, sequencia > 32767 ? 10 : 5, 10, QLatin1Char('0'));
}

void grava_erro(const QString &tipo, qint64 sequencia, const QString &chave, int campo, const QString &mensagem,
                int declaracao)
{
    Rotina("grava_erro");
    tpPendencia p;
    p.In_Declaracao = declaracao != 0 ? declaracao : Declaracao_Atual();
    p.In_Mensagem = tipo;
    if (Criticas::Classifica_Caracteres(mensagem) == Criticas::SoDigitos) {
        try {
            p.No_Mensagem = Texto_Mensagem(mensagem);
        } catch (const RuntimeError::Raised &) {
            p.No_Mensagem = mensagem;
        }
    } else {
        p.No_Mensagem = mensagem;
    }
    p.No_Descricao = campo != 0 ? QStringLiteral("%1").arg(campo, 2, 10, QLatin1Char(u'0')) : QStringLiteral("");
    p.Co_Chave = chave;
    p.CO_SEQUENCIA = Texto_Sequencia(sequencia);
    Tabela_Pendencias << p;
}

QString Obtem_Tipo()
{
    Rotina("Obtem_Tipo");
    for (;;) {
        const auto par = Vista(Posicao_Leitura, 2);
        if (!par)
            return QString();
        if (*par != QByteArrayView("\r\n"))
            break;
        Posicao_Leitura += 2;
        ++Sequencia_Registro;
    }
    const auto tipo = Vista(Posicao_Leitura, 3);
    if (!tipo)
        return QString();
    // A type is read twice a record and runs of records share it: the text
    // of the last one read is given again when its bytes come again.
    static QByteArray bytes_anterior;
    static QString anterior;
    if (*tipo != QByteArrayView(bytes_anterior) || bytes_anterior.isNull()) {
        const QString t = Decodifica_Arquivo(*tipo);
        anterior = t.startsWith(QLatin1String("T9")) ? Tipo_Fim : t;
        bytes_anterior = tipo->toByteArray();
    }
    return anterior;
}

void LerDummy(int)
{
    Rotina("LerDummy");
    Tipo_Corrente = Obtem_Tipo();
    if (Parado())
        return;
    const auto resto = Resto_Linha(Posicao_Leitura + 3);
    if (!resto)
        return;
    Posicao_Leitura += *resto + 5;
    ++Sequencia_Registro;
}

int Obtem_IndFicha(const QString &tipo)
{
    Rotina("Obtem_IndFicha");
    if (!tipo.startsWith(QLatin1Char('R')))
        return 100;
    const int n = tipo.trimmed().size() == 3 ? 2 : 3;
    const int i = Ficha_Com_Prefixo(QStringView(tipo).mid(1, n));
    if (i < 0)
        return 100;
    const QString &codigo = VarPublica::Fichas_Declaracao[i][1];
    if (Leiaute_Achado && codigo == Codigo_Achado) {
        Leiaute_Atual = Leiaute_Achado;
        return i;
    }
    auto it = Leiautes.find(codigo);
    if (it == Leiautes.end()) {
        const auto leiaute = SQLDicFichasDicLinhas(codigo, 1);
        if (!leiaute)
            return 100;
        it = Leiautes.insert(codigo, *leiaute);
    }
    Leiaute_Atual = Leiaute_Achado = &*it;
    Codigo_Achado = codigo;
    return i;
}

int Numero_Texto(QStringView texto, bool *ok)
{
    if (texto.isEmpty() || texto.size() > 9)
        return texto.toInt(ok);
    int valor = 0;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return texto.toInt(ok);
        valor = valor * 10 + (u - u'0');
    }
    if (ok)
        *ok = true;
    return valor;
}

QString Chave_Registro_TXT(const QString &janela)
{
    const int ficha = Numero_Texto(QStringView(janela).mid(1, 2));
    // The records of an establishment's sheets carry its whole CNPJ, so that
    // those of two establishments never meet.
    if (ficha >= 20 && ficha <= 26)
        return QStringView(janela).left(38).trimmed().toString();
    if (ficha == 19)
        return QStringView(janela).left(30).trimmed().toString();
    if (ficha == 31 || ficha == 33 || ficha == 35 || ficha == 65)
        return (janela.left(24) + QString::number(Numero_Pai)).trimmed();
    if (ficha == 59)
        return (janela.left(23) + QString::number(Numero_Pai)).trimmed();
    return QStringView(janela).left(24).trimmed().toString();
}

namespace {

// The keys a run has stored, by declaration. The run empties the key table
// when it starts, so while that succeeded the table holds none but these: a
// key not among them is not in the table, and is not looked up. A rollback
// may take some back out of the table, so a key found here is looked up.
QHash<int, QSet<QString>> Chaves_Da_Execucao;
bool Chaves_Da_Execucao_Completas = false;

void Esquece_Chaves_Da_Execucao(bool completas)
{
    Chaves_Da_Execucao.clear();
    Chaves_Da_Execucao_Completas = completas;
}

bool Chave_Talvez_Gravada(int declaracao, const QString &chave)
{
    if (!Em_Importacao || !Chaves_Da_Execucao_Completas)
        return true;
    const auto it = Chaves_Da_Execucao.constFind(declaracao);
    return it != Chaves_Da_Execucao.constEnd() && it->contains(chave);
}

}

int VerificaDuplicataTXT(const QString &chave)
{
    Rotina("VerificaDuplicataTXT");
    const QString k = chave.trimmed();
    const int i = Declaracao_Atual();
    bool falhou = false;
    const auto resultado = [&](int r) {
        Chave_Pendente = r == 0 ? k : QString();
        return falhou ? -1 : r;
    };
    const bool talvez = Chave_Talvez_Gravada(i, k);
    const bool estabelecimento = k.startsWith(u"R19");
    // The table is read as the keys stored so far make it.
    if (talvez || estabelecimento)
        Grava_Chaves_Guardadas();
    if (talvez
        && (Tem_Linha(QStringLiteral("SELECT 1 FROM Chaves_TXT WHERE Co_Chave = ? AND In_Declaracao = ?"), {k, i}, falhou)
            || falhou))
        return resultado(1);
    if (!estabelecimento)
        return resultado(0);
    if (Tem_Linha(QStringLiteral("SELECT 1 FROM Chaves_TXT WHERE substr(Co_Chave, 1, 8) = ? AND In_Declaracao = ?"),
                  {k.left(8), i}, falhou)
        || falhou)
        return resultado(2);
    if (Tem_Linha(QStringLiteral("SELECT 1 FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? "
                                 "AND Nu_CNPJ_Estabelecimento = ?"),
                  {i, k.mid(24, 6)}, falhou)
        || falhou)
        return resultado(3);
    return resultado(0);
}

namespace {

// The keys held back during a run, with their declarations, in the order they
// were stored. Held only while the connection is inside a transaction: a key
// stored outside one is written at once, as it would commit at once.
struct tpChaveGuardada
{
    int declaracao;
    QString chave;
};
QList<tpChaveGuardada> Chaves_Guardadas;
// The most rows one statement writes; a batch is written in blocks of powers
// of two, each block's statement made once.
constexpr qsizetype Bloco_Chaves = 128;

// The run's SQLite connection, found once at its start (every key asks), and
// null outside a run.
sqlite3 *Conexao_Da_Execucao = nullptr;

bool Em_Transacao()
{
    sqlite3 *conexao = Conexao_Da_Execucao ? Conexao_Da_Execucao : Sqlite::handle(Conexao_Dos_Comandos());
    return conexao && sqlite3_get_autocommit(conexao) == 0;
}

const QString &Insercao_Chaves(qsizetype linhas)
{
    static QHash<qsizetype, QString> textos;
    auto it = textos.constFind(linhas);
    if (it == textos.constEnd()) {
        QString sql = QStringLiteral("INSERT INTO Chaves_TXT (In_Declaracao, Co_Chave) VALUES (?, ?)");
        for (qsizetype i = 1; i < linhas; ++i)
            sql += QStringLiteral(", (?, ?)");
        it = textos.insert(linhas, sql);
    }
    return *it;
}

void Grava_Chaves_No_Limite() { Grava_Chaves_Guardadas(); }

}

bool Grava_Chaves_Guardadas()
{
    if (Chaves_Guardadas.isEmpty())
        return true;
    // Held keys are made inside a transaction, and every level's end writes
    // them first: a connection outside one now lost its transaction to the
    // database (a full disk, an I/O error), which took back every row of it,
    // these keys among them.
    if (!Em_Transacao()) {
        Chaves_Guardadas.clear();
        return true;
    }
    const QList<tpChaveGuardada> chaves = std::exchange(Chaves_Guardadas, {});
    const auto trata = [](const RuntimeError::Error &erro) {
        const int resposta = Trata_Falha(erro);
        return resposta == 1 && Em_Transacao() ? 1 : 0;
    };
    for (qsizetype feitas = 0; feitas < chaves.size();) {
        qsizetype bloco = Bloco_Chaves;
        while (bloco > chaves.size() - feitas)
            bloco /= 2;
        // Bound as the single insert binds them: the declaration a number, the key a text.
        const auto liga = [&](PreparedStatement &q) {
            for (int i = 0; i < bloco; ++i)
                if (!q.bindInteger(2 * i, chaves[feitas + i].declaracao) || !q.bindText(2 * i + 1, chaves[feitas + i].chave))
                    return false;
            return true;
        };
        if (!Executa_Ligando(Insercao_Chaves(bloco), liga, trata))
            return false;
        feitas += bloco;
    }
    return true;
}

void GravaChaveTXT()
{
    Rotina("GravaChaveTXT");
    const QString chave = Chave_Pendente.trimmed();
    if (chave.isEmpty())
        return;
    const int declaracao = Declaracao_Atual();
    if (Em_Importacao)
        Chaves_Da_Execucao[declaracao].insert(chave);
    // Held only inside a run, whose ends and boundaries write them.
    if (Em_Importacao && Conexao_Da_Execucao && Em_Transacao()) {
        Chaves_Guardadas.append({declaracao, chave});
        Chave_Pendente.clear();
        return;
    }
    Grava_Chaves_Guardadas();
    if (Executa_Direto(QStringLiteral("INSERT INTO Chaves_TXT (In_Declaracao, Co_Chave) VALUES (?, ?)"),
                       {declaracao, chave}, Trata_Erro_Leitura))
        Chave_Pendente.clear();
}

QString Obtem_Registro_TXT()
{
    Rotina("Obtem_Registro_TXT");
    const auto recusa = [](const QString &codigo, int campo) {
        grava_erro(QStringLiteral("2"), Sequencia_Registro, Id_Registro, campo, codigo);
        Registro_Aceito = 0;
    };
    Registro_Aceito = -1;
    Tipo_Corrente = Obtem_Tipo();
    if (Parado())
        return QString();
    const qint64 inicio = Posicao_Leitura;
    const auto resto = Resto_Linha(inicio + 3);
    if (!resto)
        return QString();
    // Decoded from the read buffer itself, before anything else is read.
    const auto bytes = Vista(inicio, Janela_Registro);
    if (!bytes)
        return QString();
    Posicao_Leitura += *resto + 5;
    ++Sequencia_Registro;
    // The window ends at the record's own line: what follows belongs to the
    // next record, and a field beyond the line end is blank.
    const QByteArrayView proprio = bytes->first(qMin<qint64>(bytes->size(), *resto + 3));
    QString janela = Janela_Do_Registro(proprio);
    Define_Id_Registro(janela);

    // The line after its type, read in place in the window (one character a byte).
    const qsizetype apos_tipo = qMax<qsizetype>(0, proprio.size() - 3);
    const QStringView linha = QStringView(janela).sliced(3, std::min<qint64>({apos_tipo, *resto, Janela_Registro - 3}));
    if (*resto > Janela_Registro - 3 || !F_GravarDeclaracao::TestaCaracterValido(linha)) {
        // A line longer than any record is refused by its length, below.
        if (*resto <= Janela_Registro - 3) {
            recusa(QStringLiteral("993164"), 0);
            return QString();
        }
    }

    const QStringView quatro = QStringView(janela).left(4);
    const bool subficha = quatro == u"R36E" || quatro == u"R37E" || quatro == u"R38A";
    Indice_Ficha = Obtem_IndFicha(subficha ? quatro.toString() : Tipo_Corrente);
    if (Indice_Ficha == 100) {
        const int n = Numero_Tipo(Tipo_Corrente);
        if (Tipo_Malformado(Tipo_Corrente)) {
            recusa(QStringLiteral("900240"), 1);
            return janela;
        }
        if (Tipo_Corrente == QLatin1String("R80") || Tipo_Corrente == QLatin1String("R81"))
            return janela;
        if (n < 1 || n > 70) {
            recusa(QStringLiteral("900010"), 1);
            return janela;
        }
        // Its reader records the sheet's profile error; the sub-sheets still
        // go through the tests below.
        Registro_Aceito = 0;
        if (!subficha)
            return janela;
    }

    if (*resto != Layout_Ficha().Nu_Tamanho_Registro - 5) {
        recusa(QStringLiteral("900030"), 0);
        return janela;
    }

    const int ficha = Numero_Texto(QStringView(janela).mid(1, 2));
    if (ficha == 30 || ficha == 32 || ficha == 34 || ficha == 64)
        Numero_Pai = Numero_Texto(QStringView(janela).mid(4, 4).trimmed());
    else if (ficha == 55)
        Numero_Pai = Numero_Texto(QStringView(janela).mid(4, 3).trimmed());

    if (CriticaChaveTXT(janela) != 0)
        Registro_Aceito = 0;
    if (Registro_Aceito == 0)
        return janela;
    const int duplicata = VerificaDuplicataTXT(Chave_Registro_TXT(janela));
    if (duplicata < 0) {
        Registro_Aceito = 0;
    } else if (duplicata == 2 && ficha >= 19 && ficha <= 26) {
        recusa(QStringLiteral("900016"), 3);
    } else if (duplicata == 3 && ficha >= 19 && ficha <= 26) {
        recusa(QStringLiteral("900017"), 7);
    } else if (duplicata != 0) {
        recusa(QStringLiteral("900015"), 0);
    }
    return janela;
}

bool Atualiza_Lucro_Liquido_Exterior(int declaracao)
{
    Rotina("Atualiza_Lucro_Liquido_Exterior");
    return Executa(QStringLiteral(
                       "UPDATE LE_LUCROS_EXTERIOR SET Va_Lucro_Liquido_Per_Base = ("
                       "SELECT round(coalesce(r.Linha_11, 0) + coalesce(r.Linha_14, 0), 4) "
                       "FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO AS r "
                       "WHERE r.In_Seq_Empresa = LE_LUCROS_EXTERIOR.In_Seq_Empresa LIMIT 1) "
                       "WHERE In_Declaracao = ? AND EXISTS (SELECT 1 FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO AS r "
                       "WHERE r.In_Seq_Empresa = LE_LUCROS_EXTERIOR.In_Seq_Empresa)"),
                   {declaracao});
}

namespace {

// A record whose reader is not built yet: framed and tested, its key kept,
// nothing loaded. A parent takes the children that follow it with it.
void Le_Sem_Carga(int)
{
    static const QHash<QString, QSet<QString>> filhos{
        {QStringLiteral("R19"), {"R20", "R21", "R22", "R23", "R24", "R25", "R26"}},
        {QStringLiteral("R30"), {"R31"}},
        {QStringLiteral("R32"), {"R33"}},
        {QStringLiteral("R34"), {"R35"}},
        {QStringLiteral("R64"), {"R65"}},
    };
    const QSet<QString> seus = filhos.value(Tipo_Corrente);
    do {
        Obtem_Registro_TXT();
        if (Registro_Aceito != 0)
            GravaChaveTXT();
        if (Parado() || seus.isEmpty())
            return;
        // The blank lines before the next type are counted here once; the
        // driver finds the position at that type.
        Posicao_Registro = Posicao_Leitura;
        Tipo_Corrente = Obtem_Tipo();
    } while (!Parado() && seus.contains(Tipo_Corrente));
}

void Chama(const QString &tipo, int indice)
{
    const auto it = Leitores().constFind(tipo);
    if (it != Leitores().constEnd())
        (*it)(indice);
    else
        Le_Sem_Carga(indice);
    // R02 completes the identification the dialog shows.
    if (tipo == QLatin1String("R02"))
        Mostra_Identificacao();
}

enum class Desfecho { Segue, Fim, Encerrada };

void Pendencia_Tipo(const QString &codigo, int campo)
{
    grava_erro(QStringLiteral("2"), Sequencia_Registro, Tipo_Corrente, campo, codigo);
}

void Filho_Sozinho(const QString &codigo, int indice)
{
    LerDummy(indice);
    Pendencia_Tipo(indice != 100 ? codigo : QStringLiteral("900020"), 1);
}

bool LerHeader()
{
    Rotina("LerHeader");
    const auto resto = Resto_Linha(4);
    const auto ano = Le(9, 4);
    if (!resto || !ano)
        return false;
    Posicao_Leitura += Avanco_Header;
    ++Sequencia_Registro;
    if (*resto != Tamanho_Resto_Header) {
        Geral::Exibe_Mensagem(QStringLiteral("900003"), MessageService::vbCritical);
        return false;
    }
    if (Sequencia_Registro != 1) {
        Geral::Exibe_Mensagem(QStringLiteral("900001"), MessageService::vbCritical);
        return false;
    }
    if (Decodifica_Arquivo(*ano) != VarPublica::Ano_Exercicio) {
        MessageService::show(QStringLiteral("Header - Ano de Lançamento do TVM Inválido"), MessageService::vbCritical);
        return false;
    }
    return true;
}

Desfecho Le_R01(int indice)
{
    // R01 must be the second record, right after the header line.
    if (Sequencia_Registro != 1 || Posicao_Leitura != F_GravarDeclaracao::Posicao_Inicio_Corpo) {
        LerDummy(indice);
        Geral::Exibe_Mensagem(QStringLiteral("900002"), MessageService::vbCritical);
        R01_Aceito = 0;
        return Desfecho::Encerrada;
    }
    const auto it = Leitores().constFind(QStringLiteral("R01"));
    if (it == Leitores().constEnd()) {
        LerDummy(indice);
        return Desfecho::Segue;
    }
    // Its reader may delete a provisional declaration, and its keys with it.
    Grava_Chaves_Guardadas();
    (*it)(indice);
    if (Id_Declaracao_Nova != 0)
        Mostra_Identificacao();
    if (Declaracao_Rejeitada == -1) {
        Geral::Exibe_Mensagem(QStringLiteral("900006"), MessageService::vbCritical);
        R01_Aceito = 0;
        return Desfecho::Encerrada;
    }
    if (R01_Aceito == -1 && Id_Declaracao_Nova != 0)
        R01_Lido = 1;
    else
        R01_Aceito = 0;
    return Desfecho::Segue;
}

Desfecho Despacha()
{
    const QString &t = Tipo_Corrente;
    if (t == QLatin1String("KOV")) {
        if (Header_Lido) {
            LerDummy();
            grava_erro(QStringLiteral("2"), Sequencia_Registro, QStringLiteral("KOVA2011"), 1, QStringLiteral("900015"));
            return Desfecho::Segue;
        }
        if (!LerHeader()) {
            Declaracao_Rejeitada = -1;
            return Desfecho::Encerrada;
        }
        Header_Lido = 1;
        return Desfecho::Segue;
    }
    if (t == Tipo_Fim) {
        ++Sequencia_Registro;
        Fim_Encontrado = true;
        return Desfecho::Fim;
    }
    const int indice = Obtem_IndFicha(t);
    if (t == QLatin1String("R01")) {
        if (!R01_Lido)
            return Le_R01(indice);
        LerDummy(indice);
        grava_erro(QStringLiteral("2"), Sequencia_Registro, QStringLiteral("R01"), 1, QStringLiteral("900015"));
        return Desfecho::Segue;
    }
    const int n = Numero_Tipo(t);
    const bool normal = t.startsWith(QLatin1Char('R')) && !Tipo_Malformado(t);
    if (normal && n >= 20 && n <= 26)
        Filho_Sozinho(QStringLiteral("900795"), indice);
    else if (normal && n == 31)
        Filho_Sozinho(QStringLiteral("900705"), indice);
    else if (normal && n == 33)
        Filho_Sozinho(QStringLiteral("900745"), indice);
    else if (normal && n == 35)
        Filho_Sozinho(QStringLiteral("900747"), indice);
    else if (normal && n == 65) {
        LerDummy(indice);
        Pendencia_Tipo(QStringLiteral("900790"), 0);
        if (indice == 100)
            Pendencia_Tipo(QStringLiteral("900020"), 1);
    } else if (normal && (n == 80 || n == 81 || n == 88))
        LerDummy(indice);
    else if (normal && n >= 2 && n <= 70)
        Chama(t, indice);
    else {
        const bool malformado = Tipo_Malformado(t);
        LerDummy(indice);
        Pendencia_Tipo(malformado ? QStringLiteral("900240") : QStringLiteral("900010"), 1);
    }
    return Desfecho::Segue;
}

// The opening tests of the file; false when it is refused (the message shown).
bool Testa_Abertura()
{
    if (Tamanho_Arquivo == 0) {
        Geral::Exibe_Mensagem(QStringLiteral("900007"), MessageService::vbCritical);
        return false;
    }
    const auto marca = Le(1, 8);
    if (!marca)
        return false;
    static const QRegularExpression brancos_iniciais(QStringLiteral("^ +"));
    if (QString::fromLatin1(*marca).remove(brancos_iniciais) != QLatin1String("KOVA    ")) {
        Declaracao_Rejeitada = -1;
        Geral::Exibe_Mensagem(QStringLiteral("900001"), MessageService::vbCritical);
        return false;
    }
    Posicao_Leitura = 1;
    Obtem_Tipo();
    Posicao_Leitura = F_GravarDeclaracao::Posicao_Inicio_Corpo;
    if (Obtem_Tipo().trimmed() == QLatin1String("KOV")) {
        Declaracao_Rejeitada = -1;
        Geral::Exibe_Mensagem(QStringLiteral("900015"), MessageService::vbCritical);
        return false;
    }
    Sequencia_Registro = 0;
    Posicao_Leitura = 1;
    const auto tipo = Le(1, 3);
    if (!tipo)
        return false;
    if (tipo->size() < 3) {
        Geral::Exibe_Mensagem(QStringLiteral("900007"), MessageService::vbCritical);
        return false;
    }
    Tipo_Corrente = Decodifica_Arquivo(*tipo);
    return true;
}

// Deletes a declaration's rows of the tables that reference it on cascade,
// deepest first, before the declaration itself: the rows the cascade would
// take, one statement a table instead of the cascade's work row by row. A
// reference of several columns is left to the cascade. The caller's
// transaction takes every step back when one is given up.
bool Exclui_Dependentes_Da_Declaracao(qint64 declaracao)
{
    struct Referencia {
        QString filha, coluna, coluna_pai;
    };
    QHash<QString, QList<Referencia>> filhas;
    QSet<QString> compostas;
    const bool lida = Executa(
        QStringLiteral("SELECT m.name, f.\"table\", f.\"from\", f.\"to\", f.seq, f.on_delete "
                       "FROM sqlite_master m JOIN pragma_foreign_key_list(m.name) f WHERE m.type = 'table'"),
        {}, [&filhas, &compostas](QSqlQuery &q) {
            while (q.next()) {
                const QString filha = q.value(0).toString();
                const QString pai = q.value(1).toString().toUpper();
                if (q.value(4).toInt() != 0)
                    compostas.insert(filha.toUpper() + QLatin1Char('|') + pai);
                else if (q.value(5).toString().compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) == 0
                         && !q.value(3).isNull())
                    filhas[pai].append({filha, q.value(2).toString(), q.value(3).toString()});
            }
        });
    if (!lida)
        return false;
    QStringList comandos;
    // filtro: the parent's rows of this declaration, as "IN (...)" or "= ?".
    const std::function<void(const QString &, const QString &, int)> desce =
        [&](const QString &pai, const QString &filtro, int nivel) {
            for (const Referencia &r : filhas.value(pai.toUpper())) {
                if (nivel > 8 || compostas.contains(r.filha.toUpper() + QLatin1Char('|') + pai.toUpper()))
                    continue;
                const QString filtro_filha = nivel == 0
                    ? QStringLiteral(" WHERE \"%1\" = ?").arg(r.coluna)
                    : QStringLiteral(" WHERE \"%1\" IN (SELECT \"%2\" FROM \"%3\"%4)")
                          .arg(r.coluna, r.coluna_pai, pai, filtro);
                desce(r.filha, filtro_filha, nivel + 1);
                comandos.append(QStringLiteral("DELETE FROM \"%1\"%2").arg(r.filha, filtro_filha));
            }
        };
    desce(QStringLiteral("DECLARACAO"), QString(), 0);
    for (const QString &comando : std::as_const(comandos))
        if (!Executa(comando, {declaracao}))
            return false;
    return true;
}

// The provisional declaration becomes the stored one, replacing the one the
// user agreed to replace. False when a step failed and was given up.
bool Efetiva()
{
    Rotina("LerDisquete");
    if (Id_Declaracao_Substituida != 0) {
        if (!Executa(QStringLiteral("UPDATE DECLARACAO SET In_Operacao = 2 WHERE In_Declaracao = ?"),
                     {Id_Declaracao_Nova})
            || !Exclui_Dependentes_Da_Declaracao(Id_Declaracao_Substituida)
            || !Executa(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {Id_Declaracao_Substituida}))
            return false;
    }
    if (!Executa(QStringLiteral("UPDATE DECLARACAO SET In_Operacao = 0, In_Decla_Excluida = 0 WHERE In_Declaracao = ?"),
                 {Id_Declaracao_Nova}))
        return false;
    VarPublica::Recalculo_Pendente = -1;
    try {
        Calculo_Generico::Recalcula_Todas_Fichas(0);
        if (!Atualiza_Lucro_Liquido_Exterior(Id_Declaracao_Nova))
            return false;
        Config_Fichas::Atualiza_Receita_Bruta();
    } catch (const RuntimeError::Raised &falha) {
        VarPublica::Recalculo_Pendente = 0;
        if (falha.error.number != Formularios::Erro_Ja_Exibido)
            Trata_Erro_Leitura(falha.error);
        return false;
    }
    VarPublica::Recalculo_Pendente = 0;
    return true;
}

// Writes the run's pendencies. Those of a stored declaration go in the
// declaration's own transaction: a run cut after its commit never leaves the
// declaration without the list of what it refused. Those of a run that stored
// nothing belong to no declaration, so that the next run clears them.
bool Grava_Pendencias(bool efetivada)
{
    Rotina("grava_erro");
    TransactionScope escopo(Banco::db());
    for (tpPendencia &p : Tabela_Pendencias) {
        if (!efetivada)
            p.In_Declaracao = 0;
        if (!Executa(QStringLiteral("INSERT INTO ERRO_PENDENCIA (In_Declaracao, In_Modulo, In_Mensagem, No_Mensagem, "
                                    "No_Pasta, No_Descricao, Co_Chave, CO_SEQUENCIA) VALUES (?, 3, ?, ?, '', ?, ?, ?)"),
                     {p.In_Declaracao, p.In_Mensagem, p.No_Mensagem, p.No_Descricao, p.Co_Chave, p.CO_SEQUENCIA}))
            return false;
    }
    return escopo.commit();
}

// The readers of the record types, installed at the start of every run where
// no other reader stands in for them.
void Instala_Leitores()
{
    Registra_Leitores_R01_R03();
    Registra_Leitores_Fichas();
}

void Inicia_Estado()
{
    Posicao_Registro = 0;
    Posicao_Leitura = 0;
    Sequencia_Registro = 0;
    Id_Declaracao_Nova = 0;
    Id_Declaracao_Temporaria = 0;
    Id_Declaracao_Substituida = 0;
    Declaracao_Rejeitada = 0;
    R01_Aceito = -1;
    Header_Lido = 0;
    R01_Lido = 0;
    Numero_Pai = 0;
    Indice_Ficha = 100;
    Chave_Pendente.clear();
    Id_Registro.clear();
    Tipo_Corrente.clear();
    Tabela_Pendencias.clear();
    Leiaute_Atual = &Leiaute_Vazio;
    Fim_Encontrado = false;
    Repeticoes = 0;
    if (!Mantem_Leituras)
        Esquece_Leituras();
}

// The reading loop; false when the run stopped on an error or was ended by
// the header or R01.
bool Le_Registros()
{
    while (true) {
        Registro_Aceito = -1;
        Progresso(int(qMin<qint64>(Sequencia_Registro / 4, 100)));
        if (Header_Lido && !R01_Lido && Tipo_Corrente != QLatin1String("KOV") && Tipo_Corrente != QLatin1String("R01"))
            return true;
        const Desfecho d = Despacha();
        if (d == Desfecho::Encerrada)
            return false;
        if (d == Desfecho::Fim)
            return true;
        Posicao_Registro = Posicao_Leitura;
        if (Parado())
            return false;
        if (Posicao_Leitura > Tamanho_Arquivo)
            return true;
        Rotina("LerDisquete");
        Tipo_Corrente = Obtem_Tipo();
        if (Parado())
            return false;
        if (Posicao_Leitura > Tamanho_Arquivo || Tipo_Corrente.isEmpty())
            return true;
        if (Sequencia_Registro == 1 && Tipo_Corrente != QLatin1String("R01"))
            Tipo_Corrente = Tipo_Fim;
    }
}

}

namespace {

// What a run does once the file was read and found acceptable.
enum class Conclusao { Efetiva, Desfaz };

// One run over the file. With Desfaz everything the run loaded is rolled
// back and its pendencies are left in Tabela_Pendencias; the result is then
// 1 when the file would have been committed, else -1 (0: no such file).
int Executa_Importacao(const QString &caminho, Conclusao conclusao)
{
    VarPublica::Operacao_Corrente = QStringLiteral("Importação");
    Rotina("LerDisquete");
    // A run that is undone leaves the database as it found it, the run's
    // opening clean-ups included.
    std::optional<TransactionScope> desfeita;
    if (conclusao == Conclusao::Desfaz)
        desfeita.emplace(Banco::db());
    Inicia_Estado();
    Instala_Leitores();
    Em_Importacao = true;
    Abre_Consultas();
    // The keys held back go to the table before any level of its transaction
    // begins or ends.
    const TransactionScope::BeforeBoundary limite = TransactionScope::setBeforeBoundary(Grava_Chaves_No_Limite);
    struct Fim_Execucao
    {
        TransactionScope::BeforeBoundary limite;
        ~Fim_Execucao()
        {
            Grava_Chaves_Guardadas();
            Conexao_Da_Execucao = nullptr;
            TransactionScope::setBeforeBoundary(limite);
            Em_Importacao = false;
            Esquece_Chaves_Da_Execucao(false);
            Criticas_Internas::Esquece_Textos_Listas();
            if (!Mantem_Leituras)
                Esquece_Leituras();
            Arquivo.reset();
            Lido.clear();
        }
    } fim{limite};
    Conexao_Da_Execucao = Sqlite::handle(Conexao_Dos_Comandos());

    Esquece_Chaves_Da_Execucao(Executa(QStringLiteral("DELETE FROM Chaves_TXT"), {}));
    User_Types_Public::Limpa_Declaracao_Corrente();
    Mostra_Identificacao();
    Progresso(0);
    Caminho_Arquivo = caminho;
    Arquivo = std::make_unique<QFile>(caminho);
    // Read in large pieces of its own (Vista): a buffer of the device would only copy them.
    if (!QFile::exists(caminho) || !Arquivo->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        Geral::Exibe_Mensagem(QStringLiteral("991100"), MessageService::vbCritical);
        return 0;
    }
    Tamanho_Arquivo = Arquivo->size();
    Lido.clear();
    Inicio_Lido = 0;
    if (!Testa_Abertura())
        return -1;
    Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = 0 AND In_Modulo = 3"), {});
    Sequencia_Registro = 0;

    bool efetivada = false;
    bool aceita = false;
    {
        TransactionScope escopo(Banco::db());
        const bool lido = Le_Registros();
        Rotina("LerDisquete");
        Grava_Chaves_Guardadas();
        if (lido && !Parado()) {
            if (!Header_Lido) {
                Declaracao_Rejeitada = -1;
                Geral::Exibe_Mensagem(QStringLiteral("900001"), MessageService::vbCritical);
                R01_Aceito = 0;
            }
            if (Header_Lido && !R01_Lido) {
                Geral::Exibe_Mensagem(QStringLiteral("900002"), MessageService::vbCritical);
                R01_Aceito = 0;
            }
            // A file cut short is not the declaration: without its T9 record
            // nothing of it is stored.
            if (R01_Aceito == -1 && !Fim_Encontrado) {
                Geral::Exibe_Mensagem(QStringLiteral("900008"), MessageService::vbCritical, QString(),
                                      Id_Registro.trimmed(), Texto_Sequencia(Sequencia_Registro));
                R01_Aceito = 0;
            }
            Progresso(90);
            if (R01_Aceito == -1 && conclusao == Conclusao::Desfaz)
                aceita = true;
            else if (R01_Aceito == -1)
                efetivada = Efetiva() && Grava_Pendencias(true) && escopo.commit();
            else if (!Header_Lido || !R01_Lido)
                Geral::Exibe_Mensagem(QStringLiteral("900006"), MessageService::vbCritical);
            if (R01_Aceito == -1 && !efetivada && escopo.lastError().size())
                Formularios::Trata_Erro_Execucao(escopo.failure().number, escopo.failure().description);
        }
        if (!efetivada) {
            escopo.rollback();
            Id_Declaracao_Temporaria = 0;
        }
    }
    if (conclusao == Conclusao::Desfaz) {
        User_Types_Public::Limpa_Declaracao_Corrente();
        return aceita ? 1 : -1;
    }
    if (!efetivada)
        Grava_Pendencias(false);
    if (efetivada) {
        Progresso(100);
        Geral::Exibe_Mensagem(QStringLiteral("900005"), MessageService::vbInformation);
    } else {
        User_Types_Public::Limpa_Declaracao_Corrente();
    }
    return -1;
}

}

int LerDisquete(const QString &caminho)
{
    return Executa_Importacao(caminho, Conclusao::Efetiva);
}

bool Confere_Arquivo(const QString &caminho)
{
    return Executa_Importacao(caminho, Conclusao::Desfaz) == 1;
}

}
