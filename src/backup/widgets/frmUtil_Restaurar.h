#pragma once
#include "Dialogo_Copia.h"
#include "backup/F_RestaurarCopia.h"

// "Recuperar Cópia de Segurança": the user chooses an origin folder (a unit
// among the mounted volumes, then a folder on it; at first the program
// folder), whose subfolders named by 8 digits hold the copies listed, and one
// or more copies; "&Ok" restores them in the progress window. The dialog stays
// open for another run unless the run was stopped.
class frmUtil_Restaurar : public Dialogo_Copia
{
    Q_OBJECT
public:
    static constexpr int Contexto_Ajuda = 6006;

    explicit frmUtil_Restaurar(QWidget *parent = nullptr);

    QTableView *const grdGeraBkp_Restaura;

    // The origin folder chosen, and the copies listed from it.
    QString Pasta_Origem() const { return pasta; }
    const QList<F_RestaurarCopia::Copia> &Copias() const { return copias; }
    // Makes a folder the origin, with its unit, and lists its copies.
    void Define_Pasta(const QString &caminho) override;
    // Lists the copies of the origin folder again.
    void Monta_Lista_Copias();

    void cmdOk_Click() override;

private:
    QString pasta;
    QList<F_RestaurarCopia::Copia> copias;
};
