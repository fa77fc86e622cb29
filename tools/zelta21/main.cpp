// The stand-in transmission program. Called as
//     zelta21 --arquivo <delivery file> --modo <0|1|2>
// it writes the result as a decimal number on the first line of its standard
// output and the text to show the user on the lines after it (UTF-8), and
// leaves the receipt beside the file on success. Each call's arguments are
// added to "chamadas.txt" beside the program; the scenario is read from
// "zelta21.ini" beside it.
#include "Zelta21.h"

#include "foundation/VarPublica.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

void Registra_Chamada(const QString &pasta, const QStringList &argumentos)
{
    QFile chamadas(QDir(pasta).filePath(QStringLiteral("chamadas.txt")));
    if (chamadas.open(QIODevice::WriteOnly | QIODevice::Append))
        chamadas.write(argumentos.join(u' ').toUtf8() + "\n");
}

}

int main(int argc, char *argv[])
{
    QCoreApplication aplicativo(argc, argv);
    const QString pasta = QCoreApplication::applicationDirPath();
    const QStringList argumentos = QCoreApplication::arguments().mid(1);
    Registra_Chamada(pasta, argumentos);

    const qsizetype a = argumentos.indexOf(QStringLiteral("--arquivo"));
    const qsizetype m = argumentos.indexOf(QStringLiteral("--modo"));
    bool modoValido = false;
    const int modo = m >= 0 && m + 1 < argumentos.size() ? argumentos[m + 1].toInt(&modoValido) : -1;
    if (a < 0 || a + 1 >= argumentos.size() || !modoValido || modo < 0 || modo > 2) {
        std::fputs("uso: zelta21 --arquivo <arquivo da declaração> --modo <0|1|2>\n", stderr);
        return 2;
    }

    // The receiving side takes declarations of this edition only.
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    const Zelta21::Cenario cenario = Zelta21::Le_Cenario(QDir(pasta).filePath(QStringLiteral("zelta21.ini")));
    const Zelta21::Resposta resposta = Zelta21::Recebe(cenario, argumentos[a + 1], modo, pasta);

    QFile saida;
    if (!saida.open(stdout, QIODevice::WriteOnly))
        return 1;
    saida.write(QByteArray::number(resposta.resultado) + "\n" + resposta.mensagem.toUtf8() + "\n");
    return saida.flush() ? 0 : 1;
}
