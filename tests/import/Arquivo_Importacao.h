#pragma once
#include "delivery/F_GravarDeclaracao_Leiaute.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringEncoder>

// Records of crafted declaration files for the import tests: the header, a
// valid R01 whose fields a test overrides by name, valid R02 and R03, the end.
namespace Arquivo_Importacao {

inline QByteArray Windows1252(const QString &texto)
{
    QStringEncoder codificador("windows-1252");
    return codificador(texto);
}

inline QByteArray Header(const QByteArray &ano = "2011", int resto = 371)
{
    return QByteArray("KOVA    ") + ano + QByteArray(resto - 9, ' ');
}

inline const QByteArray T9 = QByteArray("T9").leftJustified(40, '0');

// A normal original declaration of real profit assessed yearly, for the
// whole year; every answer "no". The check value is not read.
inline QString Texto_R01(const QMap<QString, QString> &campos = {})
{
    using namespace F_GravarDeclaracao;
    Registro_Fixo r(tpRegistroR01);
    const QMap<QString, QString> padrao{
        {"Tipo_Registro", "R01"}, {"Nu_Ficha_Chave", " 0000"}, {"Nu_CNPJ", "11222333000181"},
        {"In_Situacao_Declaracao", "0"}, {"In_Retificadora", "0"}, {"Nu_RecDecRetificada", "000000000000"},
        {"In_Evento", "0"}, {"Da_Evento", "0000"}, {"Da_Periodo_Inicial", "0101"}, {"Da_Periodo_Final", "3112"},
        {"In_Refis", "0"}, {"In_Paes", "0"}, {"In_Forma_Tributacao", "1"}, {"In_Qualificacao_PJ", "1"},
        {"In_Forma_Apuracao", "1"}, {"In_Trimestres_Arbitramento", "0000"},
        {"In_Trimestres_Apuracao_IR_CSLL", "0000"}, {"In_Tipo_Entidade_Imunes_Isentas", "00"},
        {"In_Desenquadramento", "0"}, {"Da_Desenquadramento", "00000000"}, {"Va_RBT", "00000000100000"},
        {"In_PJ_Sujeita_Aliquota_CSLL_15", "1"},
    };
    for (const char *resposta : Respostas_R01)
        r.Define(resposta, QStringLiteral("0"));
    for (auto it = padrao.begin(); it != padrao.end(); ++it)
        r.Define(qPrintable(it.key()), it.value());
    for (auto it = campos.begin(); it != campos.end(); ++it)
        r.Define(qPrintable(it.key()), it.value());
    return r.Texto() + QStringLiteral("0123456789");
}
inline QByteArray R01(const QMap<QString, QString> &campos = {}) { return Windows1252(Texto_R01(campos)); }

// A field of a record, blank-padded or cut to its width.
inline QString Campo(const QString &valor, int largura) { return valor.leftJustified(largura, u' ', true); }

// The registration data of sheet 02, its name given.
// The key of R02 and R03 carries the declarant's CNPJ, situation and
// rectifying flag, those of R01.
inline const QString Identificacao = QStringLiteral("11222333000181" "00");

inline QByteArray R02(const QString &nome = QStringLiteral("IMPORTADA"), const QString &identificacao = Identificacao)
{
    const QString texto = QStringLiteral("R02 0000") + identificacao + Campo(nome, 150) + QStringLiteral("2062")
                          + QStringLiteral("0112101") + QStringLiteral("AV") + Campo(QStringLiteral("PAULISTA"), 150)
                          + Campo(QStringLiteral("1000"), 6) + Campo(QString(), 50) + Campo(QStringLiteral("BELA VISTA"), 50)
                          + QStringLiteral("SP") + QStringLiteral("7107") + QStringLiteral("01310100")
                          + QStringLiteral("0011") + QStringLiteral("32223333") + Campo(QString(), 4 + 8 + 6 + 2 + 8)
                          + Campo(QStringLiteral("CONTATO@EMPRESA.COM.BR"), 115);
    return Windows1252(texto + QStringLiteral("0123456789"));
}

// The representative and the person responsible of sheet 03.
inline QByteArray R03(const QString &cpfRepresentante = QStringLiteral("11144477735"),
                      const QString &identificacao = Identificacao)
{
    const QString texto = QStringLiteral("R03 0000") + identificacao + Campo(QStringLiteral("JOANA SILVA"), 150)
                          + cpfRepresentante + QStringLiteral("0011") + QStringLiteral("32223333")
                          + Campo(QString(), 5 + 4 + 8) + Campo(QString(), 115)
                          + Campo(QStringLiteral("CARLOS CONTADOR"), 150) + QStringLiteral("52998224725")
                          + Campo(QStringLiteral("SP123456"), 15) + QStringLiteral("SP")
                          + Campo(QString(), 4 + 8 + 5 + 4 + 8) + Campo(QString(), 115);
    return Windows1252(texto + QStringLiteral("0123456789"));
}

inline QByteArray Arquivo(const QList<QByteArray> &linhas)
{
    QByteArray texto;
    for (const QByteArray &l : linhas)
        texto += l + "\r\n";
    return texto;
}

}
