/*
 * Presents declarations as a table model fed from one of two sources: the bound list, or records
 * held in memory. m_emMemoria says which; Carrega turns to the list, Mostra_Registros to memory,
 * and the row count, values, keys and records are taken accordingly. data fetches a value through
 * valor and then replaces the type and year codes by captions. Resets of the bound list are passed
 * on as resets of this model, which also makes the grid adjust its widths again.
 */
#include "Lista_Declaracoes.h"

#include "foundation/CarregaDados.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/RecordSourceModel.h"
#include "platform/RuntimeError.h"

#include <QHeaderView>
#include <QTableView>

#include <array>

namespace {

struct Coluna
{
    const char *campo;
    const char *legenda;
};

// The position in this array is the model's column number. listaValores tests positions 2 and 3,
// so moving an entry means changing those tests too.
const std::array<Coluna, 6> Colunas = {{
    {"Nu_CNPJ", "CNPJ"},
    {"No_Nome_Empresarial", "Nome Empresarial"},
    {"In_Retificadora", "Tipo"},
    {"In_Situacao_Declaracao", "Ano-calendário"},
    {"In_Evento", "Situação"},
    {"Da_Evento", "Data"},
}};

// The value lists of the type and year columns: the year is the build's
// calendar year for a normal declaration, its exercise year for a special one.
QVariant listaValores(int coluna, const QVariant &valor)
{
    // Compared as trimmed text, so a numeric 0 and "0 " give the same caption; other codes go out
    // unchanged.
    const QString codigo = valor.toString().trimmed();
    if (coluna == 2)
        return codigo == u"0" ? QStringLiteral("Original") : codigo == u"1" ? QStringLiteral("Retificadora") : valor;
    if (coluna == 3)
        return codigo == u"0" ? VarPublica::Ano_Calendario : codigo == u"1" ? VarPublica::Ano_Exercicio : valor;
    return valor;
}

}

Lista_Declaracoes::Lista_Declaracoes(RecordSourceModel *fonte, QObject *pai) : QAbstractTableModel(pai), m_fonte(fonte)
{
    connect(m_fonte, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(m_fonte, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
}

void Lista_Declaracoes::Carrega()
{
    // Switched before the binding runs, so that a grid reading again during it already finds the
    // bound list as the source.
    m_emMemoria = false;
    m_extras.clear();
    CarregaDados::Vincula_Declaracoes_Ativas(*m_fonte);
}

void Lista_Declaracoes::Mostra_Registros(const QList<QSqlRecord> &registros,
                                         const QList<std::pair<QString, QString>> &colunasExtras)
{
    // The source, the rows and the extra columns change inside one reset, because together they
    // alter both the row and the column count a view relies on.
    beginResetModel();
    m_emMemoria = true;
    m_registros = registros;
    m_extras = colunasExtras;
    endResetModel();
}

void Lista_Declaracoes::Define_Valor(int linha, const QString &campo, const QVariant &valor)
{
    if (!m_emMemoria || linha < 0 || linha >= m_registros.size())
        return;
    m_registros[linha].setValue(campo, valor);
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

QVariant Lista_Declaracoes::valor(int linha, const QString &coluna) const
{
    if (!m_emMemoria)
        return m_fonte->value(linha, coluna);
    return linha >= 0 && linha < m_registros.size() ? m_registros[linha].value(coluna) : QVariant();
}

void Lista_Declaracoes::Recarrega()
{
    if (!m_fonte->refresh())
        throw RuntimeError::Raised(RuntimeError::fromSql(m_fonte->error()));
}

int Lista_Declaracoes::Chave(int linha) const
{
    // In memory the key is just the position, so it holds only until other records are shown.
    return m_emMemoria ? linha : m_fonte->value(linha, QStringLiteral("In_Declaracao")).toInt();
}

QSqlRecord Lista_Declaracoes::Registro(int linha) const
{
    if (m_emMemoria)
        return linha >= 0 && linha < m_registros.size() ? m_registros[linha] : QSqlRecord();
    return m_fonte->record(linha);
}

int Lista_Declaracoes::rowCount(const QModelIndex &pai) const
{
    if (pai.isValid())
        return 0;
    return m_emMemoria ? int(m_registros.size()) : m_fonte->rowCount();
}

int Lista_Declaracoes::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(Colunas.size() + m_extras.size());
}

QVariant Lista_Declaracoes::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole))
        return QVariant();
    const int coluna = indice.column();
    // Columns after the six fixed ones come from m_extras: column 7 reads its entry 1. Their
    // values skip the caption lists.
    if (coluna >= int(Colunas.size()))
        return valor(indice.row(), m_extras.value(coluna - int(Colunas.size())).first);
    return listaValores(coluna, valor(indice.row(), QString::fromLatin1(Colunas[std::size_t(coluna)].campo)));
}

QVariant Lista_Declaracoes::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= int(Colunas.size())
        && secao < columnCount())
        return m_extras.value(secao - int(Colunas.size())).second;
    // What is not a horizontal caption of the fixed columns goes to the base class, which numbers
    // the rows from 1.
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao >= int(Colunas.size()))
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    return QString::fromUtf8(Colunas[std::size_t(secao)].legenda);
}

void Lista_Declaracoes::Prepara_Grade(QTableView *grade, Lista_Declaracoes *lista)
{
    grade->setModel(lista);
    grade->setItemDelegate(new DelegadoColunasDeclaracoes(grade));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Formularios::Grade_Somente_Leitura(grade);
    grade->setContextMenuPolicy(Qt::PreventContextMenu);
    grade->setWordWrap(false);
    // Row height follows the grid's font: a font 14 pixels high gives rows of 20.
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->horizontalHeader()->setHighlightSections(false);
    Formularios::Ajusta_Colunas_Declaracoes(grade);
    // The grid is the connection's context object, so the connection ends with it and the lambda
    // is not run on a destroyed grid.
    QObject::connect(lista, &QAbstractItemModel::modelReset, grade,
                     [grade] { Formularios::Ajusta_Colunas_Declaracoes(grade); });
}
