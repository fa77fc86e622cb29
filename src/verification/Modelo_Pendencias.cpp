/*
 * Runs the list query of the last verification into an inner QSqlQueryModel and shows each of its
 * rows as three composed texts. Rows correspond one to one with the inner model's, while columns
 * do not: data() builds each from several fields found by name. Abre must run before there is
 * anything to show, and later rows arrive through canFetchMore and fetchMore. The inner model's
 * insert and reset signals are repeated as this model's own, which keeps attached views in step.
 */
#include "verification/Modelo_Pendencias.h"

#include "foundation/Banco.h"
#include "foundation/Cadeia.h"
#include "foundation/VarPublica.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QChar LF = u'\n';

}

Modelo_Pendencias::Modelo_Pendencias(QObject *parent) : QAbstractTableModel(parent)
{
    // The rows the source fetches become the rows of this model.
    connect(&m_fonte, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int primeira, int ultima) { beginInsertRows({}, primeira, ultima); });
    // Closes the beginInsertRows above; Qt requires the two calls in pairs around the change.
    connect(&m_fonte, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    // setQuery in Abre resets the inner model, and this pair passes the reset on to the views.
    connect(&m_fonte, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&m_fonte, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
}

bool Modelo_Pendencias::Abre()
{
    QSqlQuery q(Banco::db());
    // The values are bound by position, so their order must match the placeholders of the SQL.
    q.prepare(VarPublica::SQL_Relacao_Pendencias);
    for (const QVariant &v : VarPublica::Valores_Relacao_Pendencias)
        q.addBindValue(v);
    if (!q.exec()) {
        // The failed query is handed over all the same, because erro() reads the error from
        // m_fonte.
        m_fonte.setQuery(std::move(q));
        return false;
    }
    m_fonte.setQuery(std::move(q));
    // setQuery can fail even after a good exec, so its own error decides the result.
    return !m_fonte.lastError().isValid();
}

int Modelo_Pendencias::rowCount(const QModelIndex &parent) const
{
    // Counts the rows fetched so far, not the whole result. A valid parent is a cell, which has no
    // children in a table.
    return parent.isValid() ? 0 : m_fonte.rowCount();
}

int Modelo_Pendencias::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QString Modelo_Pendencias::Identificacao(const QString &pasta, const QString &estabelecimento,
                                         const QString &descricao)
{
    const QString nome = Cadeia::Apara(pasta);
    // With folder "IPI" and establishment "0001" the first line reads "IPI0001"; for another
    // folder the establishment is left out and pasta is used as received.
    return (nome == u"IPI" ? nome + estabelecimento : pasta) + LF + descricao;
}

QString Modelo_Pendencias::Definicao(const QString &tipo)
{
    const QString t = Cadeia::Apara(tipo);
    // A code other than 2 or 4 is shown as it is.
    return t == u"2" ? QStringLiteral("ERRO") : t == u"4" ? QStringLiteral("AVISO") : t;
}

QString Modelo_Pendencias::Descricao(const QString &sequencia, const QString &mensagem)
{
    const QString posicao = Cadeia::Apara(sequencia);
    // Without a position the message stands alone, with no empty first line.
    return posicao.isEmpty() ? mensagem : posicao + LF + mensagem;
}

QVariant Modelo_Pendencias::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const QSqlRecord r = m_fonte.record(index.row());
    const auto campo = [&](const char *nome) { return r.value(QString::fromLatin1(nome)).toString(); };
    switch (index.column()) {
    case 0:
        return Identificacao(campo("No_Pasta"), campo("CO_ESTABELECIMENTO"), campo("No_Descricao"));
    case 1:
        return Definicao(campo("In_Mensagem"));
    case 2:
        // The stored message breaks its lines with CR LF; the grid breaks with LF.
        return Descricao(campo("CO_SEQUENCIA"), campo("No_Mensagem").replace(QStringLiteral("\r\n"), QString(LF)));
    default:
        return {};
    }
}

QVariant Modelo_Pendencias::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0: return QStringLiteral("Identificação");
    case 1: return QStringLiteral("Definição");
    case 2: return QStringLiteral("Descrição ");
    default: return {};
    }
}

bool Modelo_Pendencias::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_fonte.canFetchMore();
}

void Modelo_Pendencias::fetchMore(const QModelIndex &parent)
{
    // The new rows reach the views through the signals connected in the constructor.
    if (!parent.isValid())
        m_fonte.fetchMore();
}
