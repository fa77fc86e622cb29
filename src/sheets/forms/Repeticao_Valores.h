#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The copy behind "Repetir Valores": the sheets that restate another sheet's
// values (07A, 07B, 07C and 07AR those of sheet 06 for a quarter; 38A, 36E
// and 37E those of 38, 36 and 37 for the year) take the stored values of the
// period from their source table into their own, item by item, but the items
// each keeps for itself (its totals and its own lines). Headless: the window
// that runs it is frmEscalaTransporteValores.
namespace Repeticao_Valores {

// What is copied of a value column: the fields Linha_01 up to the last item,
// but the items excluded (two digits each).
struct Coluna_Copia
{
    QStringList excluidos;
    int ultimoItem = 0;
};

struct Copia
{
    QString origem;                    // data tables, checked against the schema when copied
    QString destino;
    int periodo = 0;                   // In_Trimestre of the rows copied; 0 copies nothing
    QList<Coluna_Copia> colunas;       // by value column, from 1
    // Items stored with the opposite sign in the target: sheet 38 keeps the
    // loss of the period as a positive amount to subtract, 38A as a negative
    // one to add.
    QList<int> invertidos;
};

// The copy of a sheet that repeats another's values: from the quarter given
// (07 sheets) or of the year (period 4). None for any other sheet.
std::optional<Copia> Copia_Ficha(const QString &ficha, int trimestre);

// The quarter of a grid column of the sheet shown: with the sheet's
// Nu_Qtd_Colunas d, the n-th quarter of its period mask
// (Banco::Obtem_Mascara_Trimestres_Ficha), n = c - 1 (d 1), c div 2 (d 2) or
// (c + 1) div 3 (d 3); 0 when there is none.
int Obtem_Trimestre_Coluna_Esquerda(int coluna, const QString &ficha);

// Recalculates the whole declaration (every sheet saved, so that the source
// holds current values), then copies each source row of the period into the
// target row of the same period and value column, by field name. One level of
// TransactionScope for all of it: a failure (a table or field the schema
// lacks, a source row without a target row, the database) raises
// RuntimeError::Raised and leaves every table as it was. The bar's value
// grows by 5 a field copied, up to 100.
void Repete_Valores(const Copia &copia, const std::function<void(int)> &progresso = {});
// The copy alone, in its own level of TransactionScope, with the same failures.
void Copia_Valores(const Copia &copia, const std::function<void(int)> &progresso = {});

}
