/*
 * Stores one account in a small text file and later checks a name and password against it. escreve
 * draws a new salt and saves it with the iteration count beside the digest; confere reads both
 * back, so the two run resumo on the same inputs. The count in the file governs a check, so
 * changing the constant leaves existing files usable.
 */
#include "Workgroup.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSaveFile>

namespace Workgroup {

namespace {
const QByteArray Assinatura = "KOVA2011 GRUPO DE TRABALHO";
constexpr int Iteracoes = 20000;

QByteArray resumo(const QByteArray &sal, const QString &senha, int iteracoes)
{
    QByteArray h = sal + senha.toUtf8();
    // Round one hashes sal + sal + senha, and later rounds hash the salt with the digest before;
    // any change in this order makes existing files fail.
    for (int i = 0; i < iteracoes; ++i)
        h = QCryptographicHash::hash(sal + h, QCryptographicHash::Sha256);
    return h;
}

bool iguais(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diferenca = 0;
    // The loop runs to the end wherever the first difference lies, so its length does not tell how
    // much matched.
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferenca == 0;
}
}

bool escreve(const QString &caminho, const QString &conta, const QString &senha, QString *erro)
{
    QByteArray sal(16, '\0');
    for (auto &b : sal)
        b = char(QRandomGenerator::system()->bounded(256));
    // The target is replaced only by commit, which also fails if an earlier write did; a failure
    // leaves the previous file as it was.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        if (erro)
            *erro = arquivo.errorString();
        return false;
    }
    arquivo.write(Assinatura + "\n");
    arquivo.write("Conta=" + conta.toUtf8() + "\n");
    arquivo.write("Sal=" + sal.toHex() + "\n");
    arquivo.write("Iteracoes=" + QByteArray::number(Iteracoes) + "\n");
    arquivo.write("Resumo=" + resumo(sal, senha, Iteracoes).toHex() + "\n");
    if (!arquivo.commit()) {
        if (erro)
            *erro = arquivo.errorString();
        return false;
    }
    return true;
}

int confere(const QString &caminho, const QString &conta, const QString &senha)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return ErroArquivoInvalido;
    const QList<QByteArray> linhas = arquivo.read(4096).split('\n');
    if (linhas.size() < 5 || linhas[0] != Assinatura)
        return ErroArquivoInvalido;
    QMap<QByteArray, QByteArray> campos;
    for (const QByteArray &l : linhas) {
        const qsizetype igual = l.indexOf('=');
        // Cut at the first '=', so an account named a=b comes back whole.
        if (igual > 0)
            campos.insert(l.left(igual), l.mid(igual + 1));
    }
    const QByteArray sal = QByteArray::fromHex(campos.value("Sal"));
    const int iteracoes = campos.value("Iteracoes").toInt();
    // toInt gives 0 for a missing or malformed count, refused here; the upper bound limits the
    // work a file can ask for.
    if (sal.isEmpty() || iteracoes <= 0 || iteracoes > 10000000 || !campos.contains("Resumo"))
        return ErroArquivoInvalido;
    const bool contaCerta = campos.value("Conta") == conta.toUtf8();
    const bool senhaCerta = iguais(resumo(sal, senha, iteracoes), QByteArray::fromHex(campos.value("Resumo")));
    return contaCerta && senhaCerta ? 0 : ErroContaInvalida;
}

}
