/*
 * Turns the delivery subfolders of a folder into a sorted list of declaration rows, and finds the
 * receipt beside a declaration file. The load walks the matching subfolders, puts each file
 * through the written-file check, reads its header line, and slices that into a row whose sent
 * state comes from the receipt search. The rows are sorted once all are gathered. The shared flag
 * Existem_Declaracoes is cleared at the start and set after the sort, so a load that raises leaves
 * it false.
 */
#include "Declaracoes_Gravadas.h"
#include "F_GravarDeclaracao_Leiaute.h"
#include "Geral_Entrega.h"

#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <cerrno>

namespace F_GravarDeclaracao {

namespace {

// Lists a folder's entries by name; a folder that cannot be read is a unit not ready.
QStringList Lista(const QString &pasta, QDir::Filters filtro)
{
    int quantidade = 0;
    // States 0 and 1 go on to the listing; anything higher is raised with the path in its text,
    // and "file not found" is renumbered as a disk that is not ready.
    const int estado = Geral::Conta_Arquivos_Unidade(pasta, quantidade);
    if (estado > 1)
        throw RuntimeError::Raised({estado == RuntimeError::FileNotFound ? RuntimeError::DiskNotReady : long(estado),
                                    QStringLiteral("A unidade ou pasta %1 não pode ser lida.").arg(pasta)});
    return QDir(pasta).entryList(filtro | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Returns the name as the disk spells it, so the caller can open it even where the file system
// tells case apart; a null string when nothing matches.
QString Procura(const QStringList &nomes, const QString &nome)
{
    for (const QString &n : nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

// The header of a file that passed the check, and whether a second line follows it.
std::optional<QString> Le_Cabecalho(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray cabecalho = arquivo.readLine();
    const QByteArray segunda = arquivo.readLine().trimmed();
    if (segunda.isEmpty())
        return std::nullopt;
    // Latin-1 makes one character of each byte, so the fixed columns of the header keep their
    // offsets.
    return QString::fromLatin1(cabecalho.trimmed());
}

Declaracao_Gravada Monta_Linha(const QString &cabecalho, const QString &caminho, const QString &pasta)
{
    const Registro_Fixo h = Registro_Fixo::Le(tpHeaderDeclaracao, cabecalho);
    Declaracao_Gravada d;
    d.Nu_CNPJ = h.Campo("Nu_CNPJ");
    d.No_Nome_Empresarial = h.Campo("No_Nome_Empresarial").trimmed();
    d.In_Retificadora = h.Campo("In_Retificadora");
    d.Ano_Calendario = h.Campo("Ano_Calendario");
    // A numeric event loses its leading zeros, "01" becoming "1"; a blank or non-numeric one is
    // kept as trimmed text.
    bool numero = false;
    const int evento = h.Campo("In_Evento").trimmed().toInt(&numero);
    d.In_Evento = numero ? QString::number(evento) : h.Campo("In_Evento").trimmed();
    d.Da_Evento = h.Campo("Da_Evento");
    d.Arquivo = caminho;
    // Characters 108 to 110 of the header line, padded on the left with zeros: a line that ends
    // after "7" at 108 gives "007".
    d.Versao_Banco = QString(cabecalho).mid(107, 3).rightJustified(3, u'0');
    d.Transmitida = Recibo_Declaracao(pasta, QFileInfo(caminho).fileName()).isEmpty() ? QStringLiteral("Não")
                                                                                        : QStringLiteral("Sim");
    return d;
}

bool Ordem(const Declaracao_Gravada &a, const Declaracao_Gravada &b)
{
    if (a.Transmitida != b.Transmitida)
        return a.Transmitida == u"Não";   // not yet sent first
    if (a.No_Nome_Empresarial != b.No_Nome_Empresarial)
        return a.No_Nome_Empresarial < b.No_Nome_Empresarial;
    if (a.Ano_Calendario != b.Ano_Calendario)
        return a.Ano_Calendario > b.Ano_Calendario;
    if (a.In_Retificadora != b.In_Retificadora)
        return a.In_Retificadora < b.In_Retificadora;
    return a.Da_Evento < b.Da_Evento;
}

}

QString Declaracao_Gravada::Pasta() const
{
    return QFileInfo(Arquivo).path();
}

bool Nome_Pasta_Entrega(const QString &nome)
{
    static const QRegularExpression forma(QStringLiteral("^[0-9]{14}-KOVA-2011-[0-9]{4}-.{5}"));
    return forma.match(nome.toUpper()).hasMatch();
}

QString Recibo_Declaracao(const QString &pasta, const QString &arquivo)
{
    const QStringList nomes = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Without a dot lastIndexOf gives -1, and left(-1) keeps the whole name.
    const QString base = arquivo.left(arquivo.lastIndexOf(u'.'));
    // The order is the preference: for "12345678000195-X.dec" it tries "12345678000195-X.rec",
    // "12345678.rec", then "12345678000195-X.bin".
    for (const QString &recibo : {base + QStringLiteral(".rec"), arquivo.left(8) + QStringLiteral(".rec"),
                                  base + QStringLiteral(".bin")})
        if (const QString achado = Procura(nomes, recibo); !achado.isEmpty())
            return achado;
    return {};
}

QString Primeira_Declaracao(const QString &pasta)
{
    // The size test passes over a file named just ".dec".
    for (const QString &nome : Lista(pasta, QDir::Files))
        if (nome.size() > 4 && nome.endsWith(QStringLiteral(".dec"), Qt::CaseInsensitive))
            return nome;
    return {};
}

QList<Declaracao_Gravada> Carrega_Declaracoes_Gravadas(const QString &pasta)
{
    Existem_Declaracoes = false;
    QList<Declaracao_Gravada> linhas;
    for (const QString &nome : Lista(pasta, QDir::Dirs)) {
        if (!Nome_Pasta_Entrega(nome))
            continue;
        const QString subpasta = pasta + u'/' + nome;
        // Hidden and system entries count too, so a folder holding nothing else is not taken for
        // empty.
        const QStringList entradas =
            QDir(subpasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        // An empty folder of a declaration is left over from a writing given up.
        if (entradas.isEmpty()) {
            QDir(pasta).rmdir(nome);
            continue;
        }
        for (const QString &arquivo : QDir(subpasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            const QString caminho = subpasta + u'/' + arquivo;
            if (!Geral::Valida_Arquivo_Entrega(caminho))
                continue;
            if (const std::optional<QString> cabecalho = Le_Cabecalho(caminho))
                linhas << Monta_Linha(*cabecalho, caminho, subpasta);
        }
    }
    // Rows equal in every key keep the order of the walk, by folder name and then file name.
    std::stable_sort(linhas.begin(), linhas.end(), Ordem);
    Existem_Declaracoes = !linhas.isEmpty();
    return linhas;
}

}
