#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Delivery files of the tests' own, written record by record through the
// record writer as the writing step does: body, header at byte 1 (carrying the
// running value after T9 as its control value), then the receipt data block.
namespace Arquivo_Entrega_Teste {

inline const QString CNPJ = QStringLiteral("11222333000181");
inline const QString Nome_Arquivo = QStringLiteral("11222333000181-KOVA-2011-2010-ORIGI.dec");

// R01, two sheet records, R88 and T9.
QStringList Corpo();
// The receipt data block: its first record, REC001 to REC003 and R9.
QStringList Bloco_Recibo();
// A 364-character header of the given exercise year and control value, of an
// original declaration or a rectifying one, followed by its check value.
QString Cabecalho(const QString &controle, const QString &anoExercicio = QStringLiteral("2011"),
                  bool retificadora = false);

// Writes header, body (the last record the trailer) and block to the path;
// false when any write fails. Each body record is checked against its own
// length: the sizes of the dictionary are not what is tested here.
bool Grava(const QString &caminho, const QStringList &corpo, const QStringList &bloco,
           const QString &anoExercicio = QStringLiteral("2011"), bool retificadora = false);

// The file's lines without their CR LF, and a file written from such lines.
QList<QByteArray> Linhas(const QString &caminho);
bool Escreve(const QString &caminho, const QList<QByteArray> &linhas);

}
