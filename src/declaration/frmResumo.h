#pragma once
#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

// The summary of a new declaration beside the stored one it matches. It shows
// VarPublica::Dados_Resumo (Resumo_Declaracao::Monta_Tela_Resumo) and leaves
// the answer in entry 5: the tag of the button pressed, or "0" when it is
// closed in any other way.
class frmResumo : public QDialog
{
    Q_OBJECT
public:
    explicit frmResumo(QWidget *parent = nullptr);

    QLabel *lblIdentNova = nullptr;
    std::array<QLabel *, 2> lblMsg{};
    // 0 "Nova Declaração", 1 "Declaração Existente", 2 and 3 the title lines.
    std::array<QLabel *, 4> lblTitulo{};
    std::array<QLabel *, 2> lblCarac{};
    std::array<QWidget *, 2> PicBotoes{};
    // 0 "&Abrir", 1 the action, 2 "&Cancelar" (panel 1); 3 "&Ok", 4 "&Cancelar" (panel 0).
    std::array<QPushButton *, 5> cmdBotoes{};

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void Form_Load();
    void cmdBotoes_Click(int indice);
};
