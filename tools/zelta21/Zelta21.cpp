/*
 * Plays the receiving side of a delivery, with results that a scenario file can fix in advance.
 * Le_Cenario turns that file into settings, and Recebe applies them to a sent declaration: it
 * reads the header, decides the result and, on success, writes a receipt beside the file. The CNPJ
 * of each original accepted goes into a text file in the given folder, which is how a second
 * original is refused later. Both kinds of receipt are fixed-width text with check values, so
 * widths and line order are part of their format.
 */
#include "Zelta21.h"

#include "delivery/F_GravarDeclaracao.h"
#include "delivery/Geral_Entrega.h"
#include "platform/BinReceipt.h"
#include "platform/CheckValue.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace Zelta21 {

namespace {

// The receiving side's own data, printed on the fine notice and carried by a
// ".bin" receipt.
const QString Agente = QStringLiteral("VELTRA");
// Goes into the receipts without campo, like Lote, Municipio, Prazo_Entrega and Matricula, so a
// new value must keep the length: seven characters here, three for Lote, four for Municipio, eight
// for the other two.
const QString Unidade = QStringLiteral("0818000");
const QString Lote = QStringLiteral("001");
const QString Municipio = QStringLiteral("7107");
const QString Prazo_Entrega = QStringLiteral("20110630");
const QString Matricula = QStringLiteral("00712345");
const QString Local_Lancamento = QStringLiteral("DELEGACIA DA QUINTARA DO BRASIL EM SAO PAULO");
const QString Responsavel = QStringLiteral("JOAO CARLOS DE ALMEIDA PRADO");
const QString Cargo = QStringLiteral("AUDITOR-FISCAL DA QUINTARA DO BRASIL");
constexpr qint64 Multa_Minima = 50000;   // R$ 500,00 in cents

// Gives exactly largura characters: "AB" in three becomes "AB ", and "ABCD" is cut to "ABC".
QString campo(const QString &texto, int largura)
{
    return texto.leftJustified(largura, u' ', true);
}

// Fourteen digits with zeros on the left: 50000 becomes 00000000050000.
QString centavos(qint64 valor)
{
    return QString::number(valor).rightJustified(14, u'0');
}

QString Formata_CNPJ(const QString &cnpj)
{
    // Anything without 14 characters, an empty text included, comes back unchanged. 11222333000181
    // becomes 11.222.333/0001-81.
    if (cnpj.size() != 14)
        return cnpj;
    return cnpj.left(2) + u'.' + cnpj.mid(2, 3) + u'.' + cnpj.mid(5, 3) + u'/' + cnpj.mid(8, 4) + u'-' + cnpj.right(2);
}

QString Texto_Resultado(int resultado, const QString &cnpj)
{
    if (resultado == 2)
        return QStringLiteral("Arquivo inválido");
    // Goes by the first two digits, so 1901 and any other code of that family ask the same
    // question.
    if (QString::number(resultado).startsWith(u"19"))
        return QStringLiteral("Já foi entregue declaração original para o CNPJ %1.\n"
                              "Deseja substituí-la por uma declaração retificadora?")
            .arg(Formata_CNPJ(cnpj));
    return QStringLiteral("A declaração não foi transmitida (código %1).").arg(resultado);
}

// The CNPJs of the originals received, one a line.
QString Lista_Entregues(const QString &pasta)
{
    return QDir(pasta).filePath(QStringLiteral("entregues.txt"));
}

bool Entregue(const QString &pasta, const QString &cnpj)
{
    QFile lista(Lista_Entregues(pasta));
    // Before the first delivery there is no list, which means that nothing was delivered.
    if (!lista.open(QIODevice::ReadOnly))
        return false;
    while (!lista.atEnd())
        if (QString::fromLatin1(lista.readLine()).trimmed() == cnpj)
            return true;
    return false;
}

void Registra_Entrega(const QString &pasta, const QString &cnpj)
{
    QFile lista(Lista_Entregues(pasta));
    // Adds a line without looking for an earlier one; Recebe asks Entregue first.
    if (lista.open(QIODevice::WriteOnly | QIODevice::Append))
        lista.write(cnpj.toLatin1() + "\n");
}

bool Grava_Linhas(const QString &caminho, const QStringList &linhas)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    for (const QString &linha : linhas)
        arquivo.write(CheckValue::bytesDoTexto(linha) + "\r\n");
    // A failed write makes the commit fail too, so this one result covers all the lines, and a
    // partial receipt is never left in place.
    return arquivo.commit();
}

QString Linha_Recepcao(const Cenario &cenario, const Dados_Declaracao &dados, int modo, const QDateTime &recepcao)
{
    const QDate data = recepcao.date();
    const QTime hora = recepcao.time();
    // Computed from the same date and time that are printed in the line, so the two can be checked
    // against each other.
    qint64 autenticacao = CheckValue::codigoAutenticacao(dados.cnpj, dados.controle, data.day(), data.month(),
                                                         data.year(), hora.hour(), hora.minute(), hora.second())
                              .toLongLong();
    // One more gives a number of the right form that doesn't match its data.
    if (!cenario.autenticacaoValida)
        ++autenticacao;
    // Blank when modo is 0; otherwise the number set in the scenario or, without one, the CNPJ of
    // the declaration.
    const QString certificado = modo == 0 ? QString() : (cenario.ni.isEmpty() ? dados.cnpj : cenario.ni);
    // The pieces add up to 121 characters. The authentication number takes ten digits: zeros fill
    // a short one, and a longer one keeps its last ten.
    return QString(16, u' ') + recepcao.toString(QStringLiteral("ddMMyyyyHHmmss")) + QString(29, u' ')
        + QString::number(autenticacao).rightJustified(10, u'0').right(10) + QString(2, u' ')
        + campo(cenario.tipoLocal, 1) + campo(cenario.codigoLocal, 2) + campo(cenario.sufixoLocal, 3)
        + campo(certificado, 14) + QString(30, u' ');
}

// The fine of a late delivery: 2% of the base a month of delay, at most 20%,
// at least the minimum; the notice's model reduces it by 50%, 25% or nothing.
QString Linha_Multa(const Cenario &cenario, const Dados_Declaracao &dados, const QDateTime &recepcao)
{
    const int meses = std::clamp(cenario.mesesAtraso, 0, 99);
    // In cents. A base of 1000000 with three months gives 6%, 60000; from the tenth month on the
    // rate stays at 20%. A negative base counts as zero.
    const qint64 calculada = std::max<qint64>(dados.baseMulta, 0) * std::min(2 * meses, 20) / 100;
    const bool minima = calculada < Multa_Minima;
    const int reducao = cenario.multa == 1 ? 50 : cenario.multa == 2 ? 25 : 0;
    // The minimum is applied again after the reduction: 60000 less 50% would be 30000, so 50000 is
    // charged, while 200000 less 50% gives 100000. A fine already at the minimum isn't reduced.
    const qint64 multa = minima ? Multa_Minima : std::max(Multa_Minima, calculada * (100 - reducao) / 100);
    const QDate data = recepcao.date();
    // With a one-digit multa the line has 252 characters. The amount before the reduction comes
    // first, then the flag for the minimum, the due date 30 days after reception and the amount to
    // pay.
    return QString(2, u' ') + QString::number(cenario.multa) + QString::number(meses).rightJustified(2, u'0')
        + centavos(minima ? Multa_Minima : calculada) + (minima ? u'1' : u'0')
        + data.addDays(30).toString(QStringLiteral("yyyyMMdd")) + centavos(multa)
        + data.toString(QStringLiteral("yyyyMMdd")) + Prazo_Entrega + Matricula + campo(Local_Lancamento, 50)
        + campo(Responsavel, 60) + campo(Cargo, 50) + QString(8, u'0') + Unidade + Municipio + QString(7, u' ');
}

bool Grava_Recibo(const QString &arquivo, const Cenario &cenario, const Dados_Declaracao &dados, int modo,
                  const QDateTime &recepcao)
{
    // Having no receipt to write counts as success, so the delivery goes on.
    if (cenario.recibo == u"nenhum")
        return true;
    if (cenario.recibo == u"bin")
        return Grava_Recibo_Bin(Caminho_Recibo(arquivo, QStringLiteral("bin")), dados, recepcao);
    return Grava_Recibo_Rec(Caminho_Recibo(arquivo, QStringLiteral("rec")), cenario, dados, modo, recepcao);
}

}

// A missing file, a missing key or a value out of range leaves the default of Cenario in place, so
// a scenario needs only the keys it changes.
Cenario Le_Cenario(const QString &caminho)
{
    Cenario cenario;
    const IniFile::Chaves chaves = IniFile::le(caminho).value_or(IniFile::Secoes()).value(QStringLiteral("simulacao"));
    bool ok = false;
    const int resultado = chaves.value(QStringLiteral("resultado")).toInt(&ok);
    // Stays unset when the key is missing or isn't a number. Recebe treats that differently from
    // 0: unset means that it checks the file itself.
    if (ok)
        cenario.resultado = resultado;
    const QString recibo = chaves.value(QStringLiteral("recibo")).toLower();
    if (recibo == u"bin" || recibo == u"nenhum")
        cenario.recibo = recibo;
    const int multa = chaves.value(QStringLiteral("multa")).toInt(&ok);
    if (ok && multa >= 0 && multa <= 3)
        cenario.multa = multa;
    const int meses = chaves.value(QStringLiteral("mesesatraso")).toInt(&ok);
    if (ok && meses >= 0 && meses <= 99)
        cenario.mesesAtraso = meses;
    // Only the word "invalida" turns this off; a missing key leaves it valid.
    cenario.autenticacaoValida = chaves.value(QStringLiteral("autenticacao")).toLower() != u"invalida";
    const QStringList local = chaves.value(QStringLiteral("local")).split(u',');
    // Taken only when there are exactly three parts, as in "1,23,456", each fitted to its width of
    // one, two and three characters.
    if (local.size() == 3) {
        cenario.tipoLocal = campo(local[0].trimmed(), 1);
        cenario.codigoLocal = campo(local[1].trimmed(), 2);
        cenario.sufixoLocal = campo(local[2].trimmed(), 3);
    }
    cenario.ni = chaves.value(QStringLiteral("ni")).trimmed().left(14);
    const QDateTime dataHora =
        QDateTime::fromString(chaves.value(QStringLiteral("datahora")), QStringLiteral("ddMMyyyyHHmmss"));
    // Without a valid date the field stays unset and Recebe uses the current time.
    if (dataHora.isValid())
        cenario.dataHora = dataHora;
    return cenario;
}

std::optional<Dados_Declaracao> Le_Cabecalho(const QString &arquivo)
{
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only the first line is read, and at most 4096 bytes of it.
    const QString cabecalho = CheckValue::textoDosBytes(entrada.readLine(4096));
    // 177 is where the last field used here ends, 14 characters from position 163, so every
    // position below exists.
    if (cabecalho.size() < 177)
        return std::nullopt;
    Dados_Declaracao dados;
    // Any character but '0' counts as a rectifying declaration.
    dados.retificadora = cabecalho[20] != u'0';
    dados.cnpj = cabecalho.mid(21, 14);
    dados.controle = cabecalho.mid(101, 10);
    const QString base = cabecalho.mid(163, 14);
    // A base that starts with a minus sign counts as zero, and so does one that isn't a number.
    dados.baseMulta = base.startsWith(u'-') ? 0 : base.toLongLong();
    return dados;
}

QString Caminho_Recibo(const QString &arquivo, const QString &extensao)
{
    const QFileInfo info(arquivo);
    QString nome = info.fileName();
    if (nome.endsWith(QStringLiteral(".dec"), Qt::CaseInsensitive)) {
        // The receipt follows the case of the extension: "A.DEC" gives "A.REC" and "a.dec" gives
        // "a.rec"; a mixed "a.Dec" gives the small letters. Cutting three characters keeps the
        // dot.
        const bool maiusculo = nome.right(3) == nome.right(3).toUpper();
        nome.chop(3);
        nome += maiusculo ? extensao.toUpper() : extensao;
    } else {
        // Another extension is kept and the new one added: "a.txt" becomes "a.txt.rec".
        nome += u'.' + extensao;
    }
    return info.dir().filePath(nome);
}

// The order of the tests decides the answer: a fixed refusal, then an unusable file, then a
// repeated original, then a receipt that can't be written. The delivery is recorded only when all
// of them are passed.
Resposta Recebe(const Cenario &cenario, const QString &arquivo, int modo, const QString &pasta)
{
    // Taken once, so that the receipt and the message give the same moment.
    const QDateTime recepcao = cenario.dataHora.value_or(QDateTime::currentDateTime());
    const std::optional<Dados_Declaracao> dados = Le_Cabecalho(arquivo);
    const QString cnpj = dados ? dados->cnpj : QString();
    // A fixed refusal comes before any look at the state of the file and leaves neither a receipt
    // nor a record.
    if (cenario.resultado && *cenario.resultado != 0)
        return {*cenario.resultado, Texto_Resultado(*cenario.resultado, cnpj)};

    // A fixed result 0 skips the receiving side's checks: the receipt is
    // written for whatever file was sent.
    const bool automatico = !cenario.resultado;
    // A file without a readable header is refused even under a fixed 0, because everything after
    // this needs its data.
    if (!dados || (automatico && !Geral::Valida_Arquivo_Entrega(arquivo)))
        return {2, Texto_Resultado(2, cnpj)};
    // A rectifying declaration passes here, since it is meant to follow an original. The code 1901
    // makes the text offer that way out.
    if (automatico && !dados->retificadora && Entregue(pasta, cnpj))
        return {1901, Texto_Resultado(1901, cnpj)};
    // Returns before the delivery is recorded, so the same original can be sent again without
    // being taken for a second one.
    if (!Grava_Recibo(arquivo, cenario, *dados, modo, recepcao))
        return {3, QStringLiteral("A declaração foi recebida, mas o recibo não pôde ser gravado junto ao arquivo.")};
    // Under a fixed 0 the CNPJ may be in the list already; asking again keeps it there once.
    if (!dados->retificadora && !Entregue(pasta, cnpj))
        Registra_Entrega(pasta, cnpj);
    QString mensagem = QStringLiteral("Declaração do CNPJ %1 recebida com sucesso em %2 às %3.")
                           .arg(Formata_CNPJ(cnpj), recepcao.toString(QStringLiteral("dd/MM/yyyy")),
                                recepcao.toString(QStringLiteral("HH:mm:ss")));
    if (cenario.recibo != u"nenhum")
        mensagem += QStringLiteral("\nO recibo de entrega foi gravado junto ao arquivo da declaração.");
    return {0, mensagem};
}

bool Grava_Recibo_Rec(const QString &caminho, const Cenario &cenario, const Dados_Declaracao &dados, int modo,
                      const QDateTime &recepcao)
{
    // The hash value and its text are carried from one call to the next, so each line's check
    // value depends on the lines before it, and a line added or moved changes those that follow.
    quint32 valor = F_GravarDeclaracao::Inicial_Hash_Acumulado;
    QString acumulado;
    const QString identificacao = QStringLiteral("KOVA2011") + campo(dados.cnpj.left(8), 8);
    QStringList linhas{identificacao + F_GravarDeclaracao::CalcHash10Recibo(identificacao, valor, acumulado)};
    QStringList textos{Linha_Recepcao(cenario, dados, modo, recepcao)};
    // The fine stands between the reception line and the closing "TC" line, and only when the
    // scenario names a notice model.
    if (cenario.multa > 0)
        textos << Linha_Multa(cenario, dados, recepcao);
    textos << campo(QStringLiteral("TC") + dados.cnpj, 48);
    for (const QString &texto : textos) {
        // Called before the line is joined, because it updates acumulado, which is then added to
        // the end of that line.
        F_GravarDeclaracao::CalcHash10Recibo(texto, valor, acumulado);
        linhas << texto + acumulado;
    }
    return Grava_Linhas(caminho, linhas);
}

bool Grava_Recibo_Bin(const QString &caminho, const Dados_Declaracao &dados, const QDateTime &recepcao)
{
    // 64 characters in fixed positions. The moment of reception appears twice, once as plain
    // digits and once with separators.
    const QString texto = campo(Agente, 8) + recepcao.toString(QStringLiteral("yyyyMMddHHmmss")) + Unidade + Lote
        + Municipio + recepcao.toString(QStringLiteral("dd/MM/yyyy")) + recepcao.toString(QStringLiteral("HH:mm:ss"))
        + campo(dados.controle, 10);
    const QString gravado = BinReceipt::codifica(texto);
    // The check value is taken over the encoded text, as stored, so it can be verified without
    // decoding first.
    return Grava_Linhas(caminho, {gravado + F_GravarDeclaracao::Hash_Registro(gravado)});
}

}
