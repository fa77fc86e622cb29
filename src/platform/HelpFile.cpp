/*
 * Turns a tab-separated topic list into one HTML document and cuts single pages back out of it by
 * plain text search, with no HTML parser. Writing and cutting share the same opening and closing
 * tag strings, so a change to either must serve both, and a document built earlier is read only
 * while they stay the same.
 */
#include "HelpFile.h"

#include <QSet>
#include <QStringList>

namespace HelpFile {

namespace {

// pagina ends a page at the first of these after its opening, so a topic's text must not contain
// one.
const QString FimSecao = QStringLiteral("</section>");

// The closing quote is part of what pagina searches for: topic 91 gives id="t91", which does not
// match inside id="t9100".
QString inicioSecao(int id)
{
    return QStringLiteral("<section id=\"%1\">").arg(ancora(id));
}

QString secao(const Topico &t, const QString &extra)
{
    QString html = inicioSecao(t.id) + QStringLiteral("\n<h1>") + t.titulo.toHtmlEscaped() + QStringLiteral("</h1>\n");
    if (!t.texto.trimmed().isEmpty())
        html += t.texto + u'\n';
    return html + extra + FimSecao + u'\n';
}

}

QString ancora(int id)
{
    return QStringLiteral("t%1").arg(id);
}

// On failure, topicos keeps the topics read before the line at fault.
bool leTopicos(const QString &tsv, QList<Topico> *topicos, QString *erro)
{
    topicos->clear();
    QSet<int> vistos;
    const QStringList linhas = tsv.split(u'\n');
    for (int i = 1; i < linhas.size(); ++i) {
        QString linha = linhas[i];
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        if (linha.trimmed().isEmpty())
            continue;
        const QStringList campos = linha.split(u'\t');
        bool numero = false;
        const int id = campos[0].trimmed().toInt(&numero);
        // Row 0 is the header, so i = 1 is reported as "linha 2".
        const auto falha = [&](const QString &motivo) {
            if (erro)
                *erro = QStringLiteral("linha %1: %2").arg(i + 1).arg(motivo);
            return false;
        };
        if (!numero || id < 0 || id > 32767)
            return falha(QStringLiteral("tópico inválido \"%1\"").arg(campos[0]));
        if (campos.size() < 2 || campos[1].trimmed().isEmpty())
            return falha(QStringLiteral("tópico %1 sem título").arg(id));
        if (vistos.contains(id))
            return falha(QStringLiteral("tópico %1 repetido").arg(id));
        // Tabs after the second belong to the text, so the remaining fields are joined again.
        vistos.insert(id);
        *topicos << Topico{id, campos[1].trimmed(), campos.mid(2).join(u'\t').trimmed()};
    }
    return true;
}

QString monta(const QList<Topico> &topicos)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head><meta charset=\"utf-8\"/>"
                                  "<title>KOVA 2011 - Ajuda</title></head>\n<body>\n");
    for (const Topico &t : topicos) {
        QString indice;
        if (t.id == 0) {
            indice = QStringLiteral("<ul>\n");
            for (const Topico &outro : topicos)
                if (outro.id != 0)
                    indice += QStringLiteral("<li><a href=\"#%1\">%2</a></li>\n")
                                  .arg(ancora(outro.id), outro.titulo.toHtmlEscaped());
            indice += QStringLiteral("</ul>\n");
        }
        html += secao(t, indice);
    }
    return html + QStringLiteral("</body>\n</html>\n");
}

std::optional<QString> pagina(const QString &arquivo, int id)
{
    const QString inicio = inicioSecao(id);
    const qsizetype de = arquivo.indexOf(inicio);
    if (de < 0)
        return std::nullopt;
    const qsizetype ate = arquivo.indexOf(FimSecao, de);
    if (ate < 0)
        return std::nullopt;
    // With de = 100 and ate = 250, this takes 160 characters, the 10 of the closing tag included.
    return arquivo.mid(de, ate + FimSecao.size() - de);
}

std::optional<QString> paginaOuIndice(const QString &arquivo, int id)
{
    if (std::optional<QString> propria = pagina(arquivo, id))
        return propria;
    std::optional<QString> indice = pagina(arquivo, Indice);
    if (!indice)
        indice = pagina(arquivo, 0);
    if (!indice)
        return std::nullopt;
    const QString aviso = QStringLiteral("<p><b>Não há página de ajuda para o tópico %1; escolha o assunto abaixo.</b></p>\n").arg(id);
    // The first '>' ends the section's opening tag, so the notice lands inside the section, above
    // its heading.
    const qsizetype fimAbertura = indice->indexOf(u'>') + 1;
    return indice->left(fimAbertura) + u'\n' + aviso + indice->mid(fimAbertura);
}

}
