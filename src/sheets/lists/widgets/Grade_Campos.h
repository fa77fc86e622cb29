#pragma once
#include <QLayout>
#include <QList>

// The fields of a record list's edit panel, in rows of three at most: as many
// columns as the width given holds, each as wide as its widest field, so that
// a narrow place shows every field in fewer columns rather than cutting the
// last ones at its edge. Hidden fields take no place.
class Grade_Campos : public QLayout
{
public:
    explicit Grade_Campos(QWidget *pai, int colunas = 3);
    ~Grade_Campos() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int indice) const override;
    QLayoutItem *takeAt(int indice) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largura) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &area) override;

private:
    QList<QLayoutItem *> Visiveis() const;
    // The columns' widths when the fields stand in n columns.
    QList<int> Larguras(const QList<QLayoutItem *> &itens, int n) const;
    int Largura_Total(const QList<int> &larguras) const;
    // The most columns the width holds (at least one).
    int Colunas(const QList<QLayoutItem *> &itens, int largura) const;
    // Lays the fields out in n columns from the point given (or only measures
    // them); the height they take.
    int Dispoe(const QList<QLayoutItem *> &itens, int n, const QRect &area, bool aplica) const;

    QList<QLayoutItem *> m_itens;
    int m_colunas;
};
