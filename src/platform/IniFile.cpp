/*
 * Reads a settings file whole, decodes its bytes and splits the text into nested maps of sections
 * and keys. A lookup of one value goes through that full read and keeps nothing between calls, so
 * it sees the file as it is at that moment. Names are lowered when stored and again when looked
 * up, which makes the match ignore case.
 */
#include "IniFile.h"

#include "CheckValue.h"

#include <QFile>
#include <QStringDecoder>

namespace IniFile {

namespace {

// A value written between quotes keeps its inner blanks; the quotes go.
QString semAspas(QString valor)
{
    valor = valor.trimmed();
    if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') && valor.back() == valor.front())
        valor = valor.mid(1, valor.size() - 2);
    return valor;
}

}

QString texto(const QByteArray &bytes)
{
    QByteArrayView conteudo(bytes);
    if (conteudo.startsWith("\xEF\xBB\xBF"))
        conteudo = conteudo.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs in this assignment to QString, so hasError means something only after
    // it.
    const QString lido = utf8.decode(conteudo);
    if (!utf8.hasError())
        return lido;
    return CheckValue::textoDosBytes(conteudo);
}

Secoes interpreta(const QString &texto)
{
    Secoes secoes;
    Chaves *atual = nullptr;
    const QStringList linhas = texto.split(u'\n');
    for (const QString &bruta : linhas) {
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(u';'))
            continue;
        if (linha.startsWith(u'[')) {
            const qsizetype fim = linha.indexOf(u']');
            // A header with no "]" leaves no current section, and the keys under it are dropped
            // until the next good header. A repeated name goes on filling the same section.
            atual = fim < 0 ? nullptr : &secoes[linha.mid(1, fim - 1).trimmed().toLower()];
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        if (!atual || igual <= 0)
            continue;
        const QString chave = linha.left(igual).trimmed().toLower();
        if (!atual->contains(chave))
            atual->insert(chave, semAspas(linha.mid(igual + 1)));
    }
    return secoes;
}

std::optional<Secoes> le(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = arquivo.readAll();
    // readAll returns what it got before an error, so a partial file would otherwise pass for a
    // whole one.
    if (arquivo.error() != QFileDevice::NoError)
        return std::nullopt;
    return interpreta(texto(bytes));
}

std::optional<QString> valor(const QString &caminho, const QString &secao, const QString &chave)
{
    const std::optional<Secoes> secoes = le(caminho);
    if (!secoes)
        return std::nullopt;
    const auto s = secoes->constFind(secao.toLower());
    if (s == secoes->constEnd())
        return std::nullopt;
    const auto v = s->constFind(chave.toLower());
    if (v == s->constEnd())
        return std::nullopt;
    return *v;
}

}
