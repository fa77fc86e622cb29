#pragma once
#include "Dados_Iniciais.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;

// Sheet 01, the answers the open declaration was created with, read-only:
// every line a label composed once, when the form is made, from the current
// declaration record. Nothing is written.
class frmDadContr : public QWidget
{
    Q_OBJECT
public:
    // The sheet has a help page of its own; opening it leaves VarPublica::Contexto_Ajuda as it was.
    static constexpr int Contexto_Ajuda = 7101;

    explicit frmDadContr(QWidget *parent = nullptr);

    QLabel *lblTituloForm = nullptr;
    std::array<QLabel *, Dados_Iniciais::Qtd_Textos> lblTitulo{};
    QFrame *FraDecla = nullptr, *Frame7 = nullptr, *fraPJ = nullptr, *Frame5 = nullptr, *Frame9 = nullptr,
           *Frame4 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame10 = nullptr, *Frame8 = nullptr,
           *Frame1 = nullptr;

    Dados_Iniciais::Textos Textos;

    void Inicia_Textos();
    void Monta_Textos();
    void Exibe_Textos();

private:
    void Monta_Tela();
    void Form_Load();
};
