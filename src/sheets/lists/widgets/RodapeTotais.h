#pragma once
#include "sheets/model/Valor.h"

#include <QList>
#include <QTableView>

class QStandardItemModel;

// The footer row under a record list's grid: "TOTAL" under one column and the
// total of each amount column under its own, blank while the list is empty.
// It follows the grid's column widths, hidden columns and horizontal scroll.
class RodapeTotais : public QTableView
{
    Q_OBJECT
public:
    // `rotulo` is the grid column that reads "TOTAL", `totais` the amount
    // columns in the order their totals come.
    RodapeTotais(QTableView *grade, int rotulo, QList<int> totais, QWidget *parent = nullptr);

    // The totals in the order of the amount columns; an empty list blanks
    // them. A column whose total cannot be told (a damaged stored value in
    // it) shows none, never a figure its rows do not add up to.
    void Mostra(const QList<std::optional<Valor>> &totais);
    QString Texto(int coluna) const;
    // The width a column needs to show the footer's text under it whole (0: none).
    int Largura_Texto(int coluna) const;
    // Lays the footer's columns out as the grid's are.
    void Sincroniza();

private:
    QTableView *m_grade;
    QStandardItemModel *m_modelo;
    int m_rotulo;
    QList<int> m_totais;
};
