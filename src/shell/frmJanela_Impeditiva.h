#pragma once
#include <QWidget>

class QLabel;

// Stands in the MDI area in place of a sheet that cannot be filled yet, and
// tells why (VarPublica::Mensagem_Impeditiva). It has no buttons: the tree
// replaces it when another node is opened.
class frmJanela_Impeditiva : public QWidget
{
    Q_OBJECT
public:
    explicit frmJanela_Impeditiva(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;

    // The help topic of the sheet it stands for; 0 for a sheet that has none here.
    static int Contexto_Ficha(const QString &ficha);

private:
    void Form_Load();
};
