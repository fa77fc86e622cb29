/*
 * Builds small delivery files for tests and reads or rewrites them as plain lines. Grava sends the
 * body through the record writer first, because the header needs the value accumulated over it,
 * then puts the header in front and resumes after the body for the receipt block. Linhas and
 * Escreve bypass that writer, so lines changed between them keep their old check values.
 */
#include "Arquivo_Entrega_Teste.h"

#include "delivery/F_GravarDeclaracao.h"

#include <QFile>

namespace Arquivo_Entrega_Teste {

namespace {
// Gives exactly largura characters: shorter text is padded with spaces on the right, longer text
// is cut, so later columns stay in place.
QString campo(const QString &texto, int largura)
{
    return texto.leftJustified(largura, u' ', true);
}
}

QStringList Corpo()
{
    return {QStringLiteral("R01 0000") + CNPJ + QStringLiteral("00") + QString(12, u'0')
                + campo(QStringLiteral("000000101123101110000000000"), 80),
            QStringLiteral("R04A0001") + CNPJ + QStringLiteral("00") + QStringLiteral("00000000012345600000000000000"),
            QStringLiteral("R05A0001") + CNPJ + QStringLiteral("00") + QStringLiteral("00000000065432100000000000000"),
            QStringLiteral("R88 000001020304A05A"),
            QStringLiteral("T9") + CNPJ + QStringLiteral("00007")};
}

QStringList Bloco_Recibo()
{
    return {QStringLiteral("KOVA2011") + CNPJ + campo(QStringLiteral("Empresa de Teste Ltda"), 60),
            QStringLiteral("REC001") + QString(40, u'0'), QStringLiteral("REC002") + QString(40, u'1'),
            QStringLiteral("REC003") + campo(QStringLiteral("Responsável"), 40), QStringLiteral("R9") + CNPJ};
}

QString Cabecalho(const QString &controle, const QString &anoExercicio, bool retificadora)
{
    // The fields before the CNPJ take 8 + 4 + 4 + 4 + 1 = 21 characters, provided the year has
    // four; the control value then starts at offset 101.
    QString texto = QStringLiteral("KOVA    ") + anoExercicio + QStringLiteral("2010") + QStringLiteral("2181")
        + (retificadora ? QStringLiteral("1") : QStringLiteral("0")) + CNPJ + QStringLiteral("2100") + campo(QStringLiteral("EMPRESA DE TESTE LTDA"), 60)
        + QStringLiteral("SP") + controle;
    texto = campo(texto, 364);
    quint32 descartado = 0;
    QString textoDescartado;
    // The check value also covers a prefix that is not written: mid(21, 8) takes the CNPJ's first
    // eight digits, giving "11222333.DEC".
    return texto + F_GravarDeclaracao::CalcHash10(texto.mid(21, 8) + QStringLiteral(".DEC") + texto, descartado,
                                                  textoDescartado);
}

bool Grava(const QString &caminho, const QStringList &corpo, const QStringList &bloco, const QString &anoExercicio,
           bool retificadora)
{
    QFile arquivo(caminho);
    F_GravarDeclaracao::Arquivo_Entrega gravador(arquivo);
    gravador.Caminho_Arquivo = caminho;
    if (gravador.AbreArquivoQTA().isSet())
        return false;
    // The 12 stands for the ten-digit check value and CR LF: the 21-character T9 record is passed
    // as 33.
    for (QString registro : corpo)
        if (!gravador.Grava_Registro_QTA(registro, int(registro.size()) + 12))
            return false;
    // Kept so that the block follows the trailer, wherever the header write leaves the position.
    const qint64 posicaoBloco = gravador.Posicao_Gravacao;
    const QByteArray cabecalho = Cabecalho(gravador.Texto_Acumulado, anoExercicio, retificadora).toLatin1() + "\r\n";
    if (!gravador.Grava_Na_Posicao(1, cabecalho))
        return false;
    gravador.Posicao_Gravacao = posicaoBloco;
    for (QString registro : bloco)
        if (!gravador.Grava_Registro_QTA(registro, 0))
            return false;
    return !gravador.Fecha_Arquivo_QTA().isSet();
}

QList<QByteArray> Linhas(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    // A final line feed leaves an empty last piece, dropped below: "a\r\nb\r\n" gives "a" and "b".
    // An empty file and an unreadable one both give an empty list.
    QList<QByteArray> linhas = arquivo.readAll().split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QByteArray &l : linhas)
        if (l.endsWith('\r'))
            l.chop(1);
    return linhas;
}

bool Escreve(const QString &caminho, const QList<QByteArray> &linhas)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QByteArray &l : linhas)
        if (arquivo.write(l + "\r\n") != l.size() + 2)
            return false;
    return true;
}

}
