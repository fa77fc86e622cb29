#pragma once
#include <QDialog>

class Modelo_Pendencias;
class QLabel;
class QPushButton;
class QTableView;

// "Relação de Pendências": the issues of the last verification of the open
// declaration, with its identification and the counts of errors and warnings.
class frmVerifica : public QDialog
{
    Q_OBJECT
public:
    explicit frmVerifica(QWidget *parent = nullptr);

    // The window's help topic.
    static constexpr int Contexto_Ajuda = 6013;

    QLabel *PanCgcPend = nullptr;    // the CNPJ
    QLabel *PanTofgPend = nullptr;   // the year
    QLabel *Pandatapend = nullptr;   // "Original" or "Retificadora"
    QLabel *PanErro = nullptr;
    QLabel *panAviso = nullptr;
    QLabel *Label1 = nullptr;        // the legend
    QTableView *TDBGrid1 = nullptr;
    QPushButton *ComFechar = nullptr;
    QPushButton *CmdImprimir = nullptr;

    Modelo_Pendencias *modelo() const { return m_modelo; }

    // The legend's three lines.
    static QString Legenda();

private:
    void Preenche_Identificacao();
    void Monta_Grade();
    void CmdImprimir_Click();

    Modelo_Pendencias *m_modelo = nullptr;
};
