// Reading a receipt back: the declaration file and the receipt that the
// transmission left beside it, both checked before anything is printed.
#include "F_ImprimirRecibo.h"

#include "F_GravarDeclaracao.h"
#include "F_GravarDeclaracao_Entrega.h"
#include "F_GravarDeclaracao_Leiaute.h"
#include "Geral_Entrega.h"
#include "Leitura_Entrega.h"

#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/BinReceipt.h"
#include "platform/CheckValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace F_GravarDeclaracao {

bool Valida_Autenticacao(const QString &autenticacao, const QString &cnpj, const QString &controle, int dia, int mes,
                         int ano, int hora, int minuto, int segundo)
{
    return CheckValue::VA5(autenticacao, cnpj, controle, dia, mes, ano, hora, minuto, segundo) == 1;
}

QString Converte_Linha_Bin(const QString &texto)
{
    return BinReceipt::decodifica(texto);
}

}

namespace F_ImprimirRecibo {

namespace {

using namespace MessageService;

const QString Titulo = QStringLiteral("Imprimir Recibo");

void Marca_Rotina()
{
    VarPublica::Rotina_Corrente = QStringLiteral("(LerRecibo)");
}

// A refusal: its message, and the call ends.
void Recusa(const QString &codigo, const std::optional<QString> &valor = std::nullopt)
{
    Marca_Rotina();
    Geral::Exibe_Mensagem(codigo, vbCritical, Titulo, valor);
    Marca_Rotina();
}

// A run-time error of a step goes to the central error routine: true when the
// user asks for the step again.
bool Repete(const RuntimeError::Error &erro)
{
    const int resposta = Formularios::Trata_Erro_Execucao(erro.number, erro.description);
    Marca_Rotina();
    return resposta == vbYes || resposta == vbOK || resposta == vbRetry;
}

bool So_Digitos(QStringView texto)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The columns of a text, 1-based and inclusive as the layouts count them.
QString Colunas(const QString &texto, int de, int ate)
{
    return texto.mid(de - 1, ate - de + 1);
}

// ------------------------------------------------------------------ entries

// The entries of the folder that the reader looks at: how many, and the first
// file by name of each kind, its extension matched in any case.
struct Entradas
{
    int quantidade = 0;
    QString dec, rec, bin;
};

QString Primeiro(const QFileInfoList &arquivos, QStringView extensao)
{
    for (const QFileInfo &a : arquivos)
        if (a.fileName().endsWith(extensao, Qt::CaseInsensitive) && a.fileName().size() > extensao.size())
            return a.fileName();
    return {};
}

// Counts and lists the folder; a folder that cannot be read is a unit not ready.
std::optional<Entradas> Lista_Entradas(const QString &pasta, RuntimeError::Error &erro)
{
    Entradas e;
    const int estado = Geral::Conta_Arquivos_Unidade(pasta, e.quantidade);
    Marca_Rotina();
    if (estado > 1) {
        erro = {estado == RuntimeError::FileNotFound ? RuntimeError::DiskNotReady : long(estado),
                QStringLiteral("A unidade ou pasta %1 não pode ser lida.").arg(pasta)};
        return std::nullopt;
    }
    if (e.quantidade == 0)
        return e;
    QFileInfoList arquivos =
        QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    // A broken link is listed as a file: it is one whose open fails.
    std::sort(arquivos.begin(), arquivos.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.fileName() < b.fileName(); });
    e.dec = Primeiro(arquivos, u".dec");
    e.rec = Primeiro(arquivos, u".rec");
    e.bin = Primeiro(arquivos, u".bin");
    return e;
}

// A declaration's own folder under "Declaracoes Gravadas"; anything else is
// taken as a removable medium, whose root bears no declaration's name.
bool Pasta_Declaracao(const QString &pasta)
{
    const QFileInfo info(pasta);
    return QFileInfo(info.path()).fileName().compare(F_GravarDeclaracao::Pasta_Declaracoes_Gravadas,
                                                     Qt::CaseInsensitive)
        == 0;
}

// The names' checks: 001205 or 991208 when one fails.
bool Nomes_Conferem(const QString &pasta, const Entradas &e)
{
    const QString dec = e.dec;
    const QString base = dec.left(dec.size() - 4);
    bool nomeValido = dec.size() >= 14 && So_Digitos(QStringView(dec).left(14));
    if (nomeValido && Pasta_Declaracao(pasta)) {
        // The folder may carry the event date after the file's name.
        const QString nomePasta = QFileInfo(pasta).fileName();
        nomeValido = nomePasta.left(base.size()).compare(base, Qt::CaseInsensitive) == 0;
    }
    if (!nomeValido) {
        Recusa(QStringLiteral("001205"));
        return false;
    }
    if (e.quantidade > 1 && !e.rec.isEmpty()) {
        const QString rec = e.rec.toUpper();
        const bool mesmoNome = rec.chopped(3) == dec.chopped(3).toUpper();
        const bool raizCnpj = rec.chopped(4) == dec.left(8).toUpper();
        if (!mesmoNome && !raizCnpj) {
            UiHooks::Restaura_Ponteiro_Padrao();
            Recusa(QStringLiteral("991208"));
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------- declaration file

enum class Leitura { Aceita, Recusada, Falhou };

// The block's records as they are read.
void Carrega_REC001(const QString &texto, tpReciboValores &v)
{
    for (int g = 0; g < 10; ++g)
        for (int q = 0; q < 4; ++q)
            v.Va_Grupo[g][q] = texto.mid(6 + 60 * g + 15 * q, 15).trimmed();
}

void Carrega_REC002(const QString &texto, tpReciboValores &v)
{
    for (int m = 0; m < 12; ++m) {
        v.Va_IR_Estimativa[m] = texto.mid(6 + 15 * m, 15).trimmed();
        v.Va_CSLL_Estimativa[m] = texto.mid(186 + 15 * m, 15).trimmed();
    }
    v.Va_Saldo_IPI = Colunas(texto, 367, 381).trimmed();
    v.Va_Base = Colunas(texto, 382, 396).trimmed();
}

tpReciboRepresentante Carrega_REC003(const QString &texto)
{
    const auto campo = [&](int de, int ate) { return Colunas(texto, de, ate).trimmed(); };
    tpReciboRepresentante r;
    r.No_Representante = campo(7, 156);
    r.Nu_CPF_Representante = campo(157, 167);
    r.Nu_DDD_Telefone_Representante = campo(168, 171);
    r.Nu_Telefone_Representante = campo(172, 179);
    r.Nu_Ramal_Representante = campo(180, 184);
    r.Nu_DDD_Fax_Representante = campo(185, 188);
    r.Nu_Fax_Representante = campo(189, 196);
    r.No_Email_Representante = campo(197, 311).toLower();
    return r;
}

// Checks the whole declaration file and loads its receipt data block: the
// header under the file's name and this exercise year, every record's check
// value, the control value where the block begins, the block's five records
// and the running value that R9 stores.
Leitura Le_Declaracao(const QString &caminho, tpReciboLido &lido, RuntimeError::Error &erro)
{
    QFile arquivo(caminho);
    errno = 0;
    if (!arquivo.open(QIODevice::ReadOnly)) {
        erro = RuntimeError::fromFile(arquivo, errno);
        return Leitura::Falhou;
    }
    Leitura_Entrega::Leitor_Linhas leitor(arquivo);
    const auto falhou = [&] {
        erro = RuntimeError::fromFile(arquivo);
        if (!erro.isSet())
            erro = {RuntimeError::DeviceIOError, arquivo.errorString()};
        return Leitura::Falhou;
    };
    const std::optional<QByteArray> cabecalho = leitor.proxima();
    if (leitor.falhou())
        return falhou();
    const QByteArray raiz = CheckValue::bytesDoTexto(QFileInfo(caminho).fileName().left(8));
    if (!cabecalho || leitor.fim() || !Leitura_Entrega::Cabecalho_Confere(*cabecalho, raiz))
        return Leitura::Recusada;
    const QByteArray controle = Leitura_Entrega::Controle_Cabecalho(*cabecalho);

    quint32 valor = F_GravarDeclaracao::Inicial_Hash_Acumulado;
    int registrosBloco = 0;
    QByteArray valorAntesR9;
    QByteArray ultima;
    while (std::optional<QByteArray> linha = leitor.proxima()) {
        if (linha->startsWith("KOV") && CheckValue::dezDigitos(valor).toLatin1() != controle)
            return Leitura::Recusada;
        if (linha->startsWith("R9")) {
            valorAntesR9 = CheckValue::dezDigitos(valor).toLatin1();
            ++registrosBloco;
        }
        if (!leitor.linhaTerminada() || !Leitura_Entrega::Hash_Confere(*linha, valor))
            return Leitura::Recusada;
        if (linha->startsWith("KOV") || linha->startsWith("REC")) {
            const QString texto = CheckValue::textoDosBytes(QByteArrayView(*linha).chopped(10));
            const QStringView tipo = QStringView(texto).mid(3, 3);
            if (texto.startsWith(u"KOV")) {
                lido.Recibo_Identificacao = texto;
                ++registrosBloco;
            } else if (tipo == u"001") {
                Carrega_REC001(texto, lido.Recibo_Valores);
                ++registrosBloco;
            } else if (tipo == u"002") {
                Carrega_REC002(texto, lido.Recibo_Valores);
                ++registrosBloco;
            } else if (tipo == u"003") {
                lido.Recibo_Representante = Carrega_REC003(texto);
                ++registrosBloco;
            }
        }
        ultima = std::move(*linha);
    }
    if (leitor.falhou())
        return falhou();
    // The block ends the file: its last line is the R9 whose running value was kept.
    if (registrosBloco != 5 || !ultima.startsWith("R9") || ultima.mid(157, 10) != valorAntesR9)
        return Leitura::Recusada;
    lido.Recepcao.Valor_Controle = QString::fromLatin1(controle);
    return Leitura::Aceita;
}

// ----------------------------------------------------------------- receipt

// The lines of a receipt file, each without its CR LF. Nothing when a line
// lacks its CR LF: the lengths would no longer be those of the layout.
std::optional<QList<QByteArray>> Linhas_Recibo(const QByteArray &conteudo)
{
    QList<QByteArray> linhas;
    qsizetype inicio = 0;
    while (inicio < conteudo.size()) {
        const qsizetype fim = conteudo.indexOf("\r\n", inicio);
        if (fim < 0)
            return std::nullopt;
        const QByteArray linha = conteudo.mid(inicio, fim - inicio);
        if (linha.contains('\r') || linha.contains('\n'))
            return std::nullopt;
        linhas << linha;
        inicio = fim + 2;
    }
    return linhas;
}

// A receipt line of that length, ending with the running value after its text.
bool Linha_Recibo_Confere(const QByteArray &linha, int tamanho, quint32 &valor)
{
    if (linha.size() != tamanho)
        return false;
    QString acumulado;
    F_GravarDeclaracao::CalcHash10Recibo(CheckValue::textoDosBytes(QByteArrayView(linha).chopped(10)), valor,
                                         acumulado);
    return acumulado.toLatin1() == linha.right(10);
}

// The place of reception of a place type, code and suffix. A type other than
// "1" and "2" names no place the receipt can print.
QString Local_Recepcao(const tpRecepcao &r)
{
    if (r.Tipo_Local_Recepcao != u"2" || r.Codigo_Local_Recepcao == u"  ")
        return {};
    if (r.Sufixo_Local_Recepcao == u"999")
        return r.Codigo_Local_Recepcao;
    return r.Codigo_Local_Recepcao + r.Sufixo_Local_Recepcao;
}

enum class Recibo { Aceito, Ausente, Recusado };

// A ".rec" receipt: four or three lines (without a fine, the last begins with
// "TC"), each of its length and ending with the running value, and an
// authentication that belongs to this declaration.
Recibo Le_Rec(const QByteArray &conteudo, tpReciboLido &lido)
{
    const std::optional<QList<QByteArray>> linhas = Linhas_Recibo(conteudo);
    if (conteudo.isEmpty() || conteudo.startsWith("\r\n"))
        return Recibo::Ausente;
    if (!linhas || linhas->size() < 3)
        return Recibo::Recusado;
    const QList<QByteArray> &l = *linhas;
    quint32 valor = F_GravarDeclaracao::Inicial_Hash_Acumulado;
    QString acumulado;
    if (l[0].size() != 26
        || F_GravarDeclaracao::CalcHash10Recibo(CheckValue::textoDosBytes(l[0].left(16)), valor, acumulado).toLatin1()
               != l[0].right(10))
        return Recibo::Recusado;
    if (!Linha_Recibo_Confere(l[1], 131, valor))
        return Recibo::Recusado;
    const bool semMulta = l[2].startsWith("TC");
    if (l.size() != (semMulta ? 3 : 4))
        return Recibo::Recusado;
    tpMultaAtraso multa;
    if (!semMulta) {
        if (!Linha_Recibo_Confere(l[2], 262, valor))
            return Recibo::Recusado;
        const std::optional<tpMultaAtraso> lida = Carrega_Multa_Atraso(CheckValue::textoDosBytes(l[2].chopped(10)));
        if (!lida)
            return Recibo::Recusado;
        multa = *lida;
    }
    if (!Linha_Recibo_Confere(l.last(), 58, valor))
        return Recibo::Recusado;

    const QString linha2 = CheckValue::textoDosBytes(l[1]);
    tpRecepcao &r = lido.Recepcao;
    r.Agente_Recepcao = QStringLiteral("VELTRA");
    r.Dados_Recepcao_Bin.clear();
    r.Data_Recepcao = Colunas(linha2, 17, 24);
    r.Hora_Recepcao = Colunas(linha2, 25, 30);
    const QString autenticacao = Colunas(linha2, 60, 69);
    r.Tipo_Local_Recepcao = Colunas(linha2, 72, 72);
    r.Codigo_Local_Recepcao = Colunas(linha2, 73, 74);
    r.Sufixo_Local_Recepcao = Colunas(linha2, 75, 77);
    r.NI_Certificado = Colunas(linha2, 78, 91);
    r.Local_Recepcao = Local_Recepcao(r);
    lido.Multa_Atraso = multa;
    // The date and time are numbers to the authentication: anything else is a damaged receipt.
    if (!So_Digitos(r.Data_Recepcao) || !So_Digitos(r.Hora_Recepcao))
        return Recibo::Recusado;
    const auto numero = [](const QString &texto, int de, int largura) { return texto.mid(de, largura).toInt(); };
    const QString cnpj = Colunas(lido.Recibo_Identificacao, 9, 22);
    if (!F_GravarDeclaracao::Valida_Autenticacao(autenticacao, cnpj, r.Valor_Controle, numero(r.Data_Recepcao, 0, 2),
                                                 numero(r.Data_Recepcao, 2, 2), numero(r.Data_Recepcao, 4, 4),
                                                 numero(r.Hora_Recepcao, 0, 2), numero(r.Hora_Recepcao, 2, 2),
                                                 numero(r.Hora_Recepcao, 4, 2)))
        return Recibo::Recusado;
    r.Autenticacao_Recibo = autenticacao + QStringLiteral("REC");
    return Recibo::Aceito;
}

// A ".bin" receipt: one line of 64 stored characters and their check value,
// which is the authentication; its text names this declaration's control value.
Recibo Le_Bin(const QByteArray &conteudo, tpReciboLido &lido)
{
    QByteArray linha = conteudo;
    if (linha.endsWith("\r\n"))
        linha.chop(2);
    if (linha.size() != 74 || linha.contains('\r') || linha.contains('\n'))
        return Recibo::Recusado;
    const QString armazenado = CheckValue::textoDosBytes(linha.left(64));
    if (F_GravarDeclaracao::Hash_Registro(armazenado).toLatin1() != linha.right(10))
        return Recibo::Recusado;
    lido.Multa_Atraso = tpMultaAtraso();
    const QString texto = F_GravarDeclaracao::Converte_Linha_Bin(armazenado);
    Marca_Rotina();
    tpRecepcao &r = lido.Recepcao;
    r.Agente_Recepcao = Colunas(texto, 1, 8);
    r.Dados_Recepcao_Bin = Colunas(texto, 9, 36);
    r.Data_Recepcao = Colunas(texto, 37, 46).remove(u'/');
    r.Hora_Recepcao = Colunas(texto, 47, 54).remove(u':');
    if (Colunas(texto, 55, 64) != r.Valor_Controle)
        return Recibo::Recusado;
    r.Autenticacao_Recibo = QString::fromLatin1(linha.right(10)) + QStringLiteral("BIN");
    return Recibo::Aceito;
}

// Reads the whole receipt file; a failure to read it is returned.
std::optional<QByteArray> Le_Arquivo(const QString &caminho, RuntimeError::Error &erro)
{
    QFile arquivo(caminho);
    errno = 0;
    if (!arquivo.open(QIODevice::ReadOnly)) {
        erro = RuntimeError::fromFile(arquivo, errno);
        return std::nullopt;
    }
    QByteArray conteudo = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError) {
        erro = RuntimeError::fromFile(arquivo);
        return std::nullopt;
    }
    return conteudo;
}

// Publishes what was read: the printout and the next steps read it from here.
void Publica(const tpReciboLido &lido)
{
    Recibo_Lido = lido;
    VarPublica::Valor_Controle = lido.Recepcao.Valor_Controle;
    User_Types_Public::Recibo_Identificacao = lido.Recibo_Identificacao;
    Recibo_Valores = lido.Recibo_Valores;
    Recibo_Representante = lido.Recibo_Representante;
}

}

std::optional<tpMultaAtraso> Carrega_Multa_Atraso(const QString &linha)
{
    tpMultaAtraso m;
    if (linha.isEmpty())
        return m;
    const auto campo = [&](int de, int ate) { return Colunas(linha, de, ate).leftJustified(ate - de + 1, u' '); };
    const auto valor = [&](int de, int ate) -> std::optional<Valor> {
        const QString digitos = Colunas(linha, de, ate);
        if (digitos.size() != ate - de + 1 || !So_Digitos(digitos))
            return std::nullopt;
        return Valor::deBruto(digitos.toLongLong() * (Valor::Escala / 100));
    };
    const std::optional<Valor> minima = valor(6, 19), multa = valor(29, 42);
    if (!minima || !multa)
        return std::nullopt;
    m.In_Modelo = campo(3, 3);
    m.Nu_Meses_Atraso = campo(4, 5);
    m.Va_Multa_Minima = *minima;
    m.In_Multa_Minima = campo(20, 20);
    m.Da_Vencimento = campo(21, 28);
    m.Va_Multa = *multa;
    m.Da_Periodo_Apuracao = campo(43, 50);
    m.Da_Prazo_Entrega = campo(51, 58);
    m.Nu_Matricula = campo(59, 66);
    m.No_Local = campo(67, 116);
    m.No_Responsavel = campo(117, 176);
    m.No_Cargo = campo(177, 226);
    m.Ds_Campo_227 = campo(227, 234);
    m.Co_Unidade = campo(235, 241);
    m.Co_Municipio = campo(242, 245);
    return m;
}

void LerRecibo(const QString &unidade)
{
    VarPublica::Operacao_Corrente = Titulo;
    Marca_Rotina();
    const QString pasta = QDir::cleanPath(unidade);
    RuntimeError::Error erro;

    std::optional<Entradas> entradas;
    while (!(entradas = Lista_Entradas(pasta, erro)))
        if (!Repete(std::exchange(erro, {})))
            return;
    if (entradas->quantidade == 0) {
        MessageService::show(pasta + QStringLiteral("/ não contém declaração."), vbCritical, Titulo);
        return;
    }
    const QString pastaComSeparador = pasta.endsWith(u'/') ? pasta : pasta + u'/';
    if (entradas->quantidade > 3 || entradas->dec.isEmpty()
        || (entradas->quantidade > 1 && entradas->rec.isEmpty() && entradas->bin.isEmpty())) {
        Recusa(QStringLiteral("001125"), pastaComSeparador);
        return;
    }
    if (!Nomes_Conferem(pasta, *entradas))
        return;

    tpReciboLido lido;
    for (;;) {
        lido = tpReciboLido();
        const Leitura leitura = Le_Declaracao(pastaComSeparador + entradas->dec, lido, erro);
        Marca_Rotina();
        if (leitura == Leitura::Aceita)
            break;
        if (leitura == Leitura::Recusada) {
            Recusa(QStringLiteral("991206"));
            return;
        }
        if (!Repete(std::exchange(erro, {})))
            return;
    }
    // From here on the declaration's data stand; the reception is read anew.
    Publica(lido);

    const bool rec = !entradas->rec.isEmpty();
    if (rec || !entradas->bin.isEmpty()) {
        std::optional<QByteArray> conteudo;
        const QString caminho = pastaComSeparador + (rec ? entradas->rec : entradas->bin);
        while (!(conteudo = Le_Arquivo(caminho, erro)))
            if (!Repete(std::exchange(erro, {})))
                return;
        tpReciboLido comRecibo = lido;
        const Recibo recibo = rec ? Le_Rec(*conteudo, comRecibo) : Le_Bin(*conteudo, comRecibo);
        Marca_Rotina();
        if (recibo == Recibo::Recusado) {
            Recusa(QStringLiteral("991207"));
            return;
        }
        if (recibo == Recibo::Aceito)
            lido = comRecibo;
    }
    Publica(lido);
    VarPublica::Tipo_Relatorio = 2;
    Mostra_Janela_Relatorio();
    Marca_Rotina();
}

}
