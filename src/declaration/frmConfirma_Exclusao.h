#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>

#include <array>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

// A declaration chosen for deletion: its key and its row, as they stood when
// the user chose it.
struct Declaracao_Selecionada
{
    int chave = 0;
    QSqlRecord linha;
};

// Asks, one declaration at a time, whether to delete each of the declarations
// selected in the delete dialog, and deletes it by its key ("&Sim"), skips it
// ("&Não"), deletes it and all the rest without asking ("&Todas") or stops
// ("&Cancelar"). Deletions already made stay. A delete the database refuses is
// reported through the central error routine and ends the questions.
class frmConfirma_Exclusao : public QDialog
{
    Q_OBJECT
public:
    explicit frmConfirma_Exclusao(const QList<Declaracao_Selecionada> &declaracoes, QWidget *parent = nullptr);

    QGroupBox *fraDeclaracao = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *lblNome = nullptr, *lblCGC = nullptr, *lblAnoCalendario = nullptr, *lblTipo = nullptr;
    QLabel *lblEliminar = nullptr;
    // Panel 0: "&Sim" and "&Não", for one declaration; panel 1 adds "&Todas"
    // and "&Cancelar", for several.
    std::array<QWidget *, 2> panBotoes{};
    std::array<QPushButton *, 2> cmdsim{};
    std::array<QPushButton *, 2> cmdNao{};
    QPushButton *cmdTodas = nullptr;
    QPushButton *cmdNenhuma = nullptr;

    // The declaration being asked about, from 0.
    int Indice() const { return indice; }

    void cmdsim_Click(int painel);
    void cmdNao_Click();
    void cmdTodas_Click();
    void cmdNenhuma_Click();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Form_Load();
    void Mostra_Identificacao(int i);
    bool Exclui(int i);
    bool Exclui_Em_Trabalho(int i);
    bool Trata_Tecla(QWidget *foco, QKeyEvent *evento);

    QList<Declaracao_Selecionada> declaracoes;
    int indice = 0;
};
