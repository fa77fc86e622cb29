#pragma once
#include "F_GravarDeclaracao.h"
#include "foundation/VarPublica.h"
#include "platform/CheckValue.h"

#include <QByteArray>
#include <QFile>

#include <optional>

// Reading a written delivery file back: its lines and their check values, as
// the check of a written file and the receipt reader both need them.
namespace Leitura_Entrega {

// The lines of a delivery file, each without its CR LF. A line end other than
// CR LF stays in the line, whose check value then fails.
class Leitor_Linhas
{
public:
    explicit Leitor_Linhas(QFile &arquivo) : arquivo(arquivo) {}

    // The next line; nothing at the end of the file or when it cannot be read
    // (falhou() tells the two apart).
    std::optional<QByteArray> proxima()
    {
        if (arquivo.atEnd())
            return std::nullopt;
        QByteArray linha = arquivo.readLine();
        if (arquivo.error() != QFileDevice::NoError) {
            erro = true;
            return std::nullopt;
        }
        terminada = linha.endsWith("\r\n");
        if (terminada)
            linha.chop(2);
        return linha;
    }

    bool fim() const { return arquivo.atEnd(); }
    bool falhou() const { return erro; }
    // Whether the line last read ended in CR LF, as the writer ends every record.
    bool linhaTerminada() const { return terminada; }

private:
    QFile &arquivo;
    bool terminada = false;
    bool erro = false;
};

// A line holds its text and, in its last ten characters, the text's check
// value; the running value moves over the line as the writer moved it.
inline bool Hash_Confere(const QByteArray &linha, quint32 &valorAcumulado)
{
    if (linha.size() <= 10)
        return false;
    const QByteArrayView texto(linha.constData(), linha.size() - 10);
    return F_GravarDeclaracao::CalcHash10_Bytes(texto, valorAcumulado) == QByteArrayView(linha).last(10);
}

// A header of this program's exercise year whose check value is right. The
// check value goes over the CNPJ's root and ".DEC" before the text, so that a
// header is not valid under another company's name: raiz is that root, taken
// from the header itself or from the file's name.
inline bool Cabecalho_Confere(const QByteArray &cabecalho, const QByteArray &raiz)
{
    if (cabecalho.size() < 111)
        return false;
    const QByteArray ano = CheckValue::bytesDoTexto(VarPublica::Ano_Exercicio);
    if (cabecalho.left(12).toUpper() != "KOVA    " + ano)
        return false;
    const QByteArray entrada = raiz.toUpper() + ".DEC" + cabecalho.left(cabecalho.size() - 10);
    quint32 descartado = 0;     // the header moves no running value
    return F_GravarDeclaracao::CalcHash10_Bytes(entrada, descartado) == cabecalho.right(10);
}

// The header's control value: the running value after the trailer.
inline QByteArray Controle_Cabecalho(const QByteArray &cabecalho)
{
    return cabecalho.mid(101, 10);
}

}
