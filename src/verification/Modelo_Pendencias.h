#pragma once
#include <QAbstractTableModel>
#include <QSqlError>
#include <QSqlQueryModel>

// The issues of the last verification as the list window shows them, in three
// columns: "Identificação" (the folder, the establishment of an IPI issue, a
// line break and the sheet), "Definição" ("ERRO" or "AVISO") and "Descrição "
// (the position, a line break and the message). It reads the run's list query
// (VarPublica::SQL_Relacao_Pendencias with its values) and fetches its rows as
// the view asks for them, so that a long list opens at once.
class Modelo_Pendencias : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit Modelo_Pendencias(QObject *parent = nullptr);

    // Runs the list query; false, with erro(), when the database refuses it.
    bool Abre();
    QSqlError erro() const { return m_fonte.lastError(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The text of a column for an ERRO_PENDENCIA row's fields.
    static QString Identificacao(const QString &pasta, const QString &estabelecimento, const QString &descricao);
    static QString Definicao(const QString &tipo);
    static QString Descricao(const QString &sequencia, const QString &mensagem);

private:
    QSqlQueryModel m_fonte;
};
