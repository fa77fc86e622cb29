#pragma once
#include "Dialogo_Copia.h"

// "Gravar Cópia de Segurança": the user chooses a destination folder (a unit
// among the mounted volumes, then a folder on it; at first the program
// folder) and one or more stored declarations; "&Ok" writes their copies in
// the progress window. The dialog stays open for another run unless the run
// was stopped.
class frmUtil_Backup : public Dialogo_Copia
{
    Q_OBJECT
public:
    static constexpr int Contexto_Ajuda = 6005;

    explicit frmUtil_Backup(QWidget *parent = nullptr);

    QTableView *const grdGERABKP_RESTAURA;

    // The destination folder chosen.
    QString Pasta_Destino() const { return pasta; }
    // Makes a folder the destination, with its unit; a folder on an optical
    // unit is refused with its message, and the program folder is chosen.
    void Define_Pasta(const QString &caminho) override;

    void cmdOk_Click() override;

private:
    QString pasta;
};
