#pragma once
#include <QAbstractTableModel>
#include <QSqlRecord>

#include <utility>

class QTableView;
class RecordSourceModel;

// The grid of stored declarations of the open and delete dialogs: six columns
// (CNPJ, company name, type, year, event, event date) over a list bound to the
// active declarations, each row's key and whole record at hand.
class Lista_Declaracoes : public QAbstractTableModel
{
public:
    // The list the grid shows; it follows the list's resets.
    Lista_Declaracoes(RecordSourceModel *fonte, QObject *pai);

    // Binds the list to the active declarations (CarregaDados) and runs it. A
    // failing database raises RuntimeError::Raised.
    void Carrega();
    // Runs the list again, after declarations were deleted.
    void Recarrega();
    // Shows rows given in memory in place of the stored declarations (records
    // with the six columns' fields), as the list of backup copies does; a row's
    // key is then its position in the list. Further columns, each a field of
    // the records and its caption, follow the six.
    void Mostra_Registros(const QList<QSqlRecord> &registros,
                          const QList<std::pair<QString, QString>> &colunasExtras = {});
    // Changes a field of a row shown in memory, and redraws the row.
    void Define_Valor(int linha, const QString &campo, const QVariant &valor);

    int Chave(int linha) const;
    QSqlRecord Registro(int linha) const;

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    // Lays a grid out over the list: whole rows, the cell formats and widths
    // of the declaration lists, no editing, no context menu.
    static void Prepara_Grade(QTableView *grade, Lista_Declaracoes *lista);

private:
    QVariant valor(int linha, const QString &coluna) const;

    RecordSourceModel *m_fonte;
    bool m_emMemoria = false;
    QList<QSqlRecord> m_registros;
    QList<std::pair<QString, QString>> m_extras;
};
