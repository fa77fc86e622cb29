#pragma once
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QGridLayout;
class QModelIndex;
class QTreeView;
class QTimer;
class QWidget;

// The unit list and the folder tree of the backup, restore and import
// dialogs: the units (the file system's root, the mounted volumes and the
// unit of the folder shown), and the folders of the file system with the
// chosen one current and highlighted. What the user picks is announced; the
// dialog decides whether the folder is taken and then shows it. Enter in the
// tree opens the highlighted folder and presses none of the dialog's buttons.
//
// The tree's current folder is the dialog's folder: the highlight stands on
// it while it is on the disk, and nothing but the user or the dialog moves it. The view
// moves the current row itself when the model removes it: that move is not
// the user's pick, and is not announced. Once the model's change is complete
// (and once the dialog has taken a pick) the tree goes back to the dialog's
// folder, or, when that folder is gone from the disk, to the nearest folder
// above it, unannounced: the dialog keeps the folder the user picked, gone,
// until the user picks one (the highlighted one too, by a click). The dialog
// never hears of a folder (nor opens a message) while the model is half-way
// through a change, which a message's event loop would let another change
// interrupt.
//
// The folders are read in the background, so rows shift as they arrive; the
// chosen folder is brought back into sight only until the user first acts in
// the tree (a click, a key, the wheel, the scroll bars), and again when the
// dialog sets another folder. Rows that come or go leave the row the user
// aims at where it is: the row under the pointer while the pointer is over the
// tree, else the current row when in sight, else the first row in sight.
class Escolha_Pasta : public QObject
{
    Q_OBJECT
public:
    // The two lists under their captions ("&Unidade Destino:", "&Pasta Destino:").
    Escolha_Pasta(QWidget *dialogo, const QString &legendaUnidade, const QString &legendaPasta);

    QComboBox *DrvDrive = nullptr;
    QTreeView *Dir1 = nullptr;
    // The captions and the lists, to be laid in the dialog.
    QGridLayout *Disposicao = nullptr;

    // Makes the folder, with its unit, the current one, without announcing
    // it: the dialog already holds it. A folder that is not there leaves
    // nothing highlighted, and the unit list gets the unit of the nearest
    // folder above it.
    void Mostra_Pasta(const QString &caminho);
    // Reads the units again: the root and the mounted volumes.
    void Monta_Unidades();

    // While the dialog runs a copy or a restore (whose progress window gives
    // the event loop its turn), the tree tells the dialog of no folder: the
    // dialog's folder is the run's, and a folder taken meanwhile may open a
    // message over the run or change what the dialog shows under it. The
    // look at the dialog's folder waits, and is done once when the run ends;
    // the tree keeps its place.
    class Espera_Execucao
    {
    public:
        explicit Espera_Execucao(Escolha_Pasta *escolha);
        ~Espera_Execucao();
        Espera_Execucao(const Espera_Execucao &) = delete;
        Espera_Execucao &operator=(const Espera_Execucao &) = delete;

    private:
        Escolha_Pasta *escolha;
    };

signals:
    // The user picked a unit (its root) or a folder.
    void Pasta_Escolhida(const QString &caminho);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Escolhe_Unidade(const QString &unidade);
    // Enter in the tree opens the highlighted folder: the dialog is told of
    // it when it holds another, and once it has taken it the folder shows
    // its folders. No button of the dialog is pressed.
    void Abre_Pasta_Destacada();
    // The current folder scrolled into the tree's sight, while the user has
    // not yet acted in the tree.
    void Poe_Pasta_Em_Vista();
    void Agenda_Pasta_Em_Vista();
    // From the user's first click, key or wheel turn in the tree on, the
    // program leaves its scrolling and its highlight to the user.
    void Marca_Acao_Usuario();
    void Destaca_Pasta_Atual();
    // Before and after a change of the model's rows (nested ones counted).
    void Inicia_Mudanca();
    void Conclui_Mudanca();
    void Guarda_Linhas_Em_Vista();
    void Repoe_Linhas_Em_Vista();
    // The row that keeps its place when rows come or go.
    QModelIndex Linha_Fixa() const;
    // Once no change is under way and no folder is being announced.
    void Confere_Pasta();
    void Anuncia(const QString &caminho);
    void DrvDrive_Change(int indice);
    void Dir1_Change(const QModelIndex &atual);
    void Dir1_Escolha(const QModelIndex &indice);

    QFileSystemModel *pastas = nullptr;
    QTimer *vista = nullptr;
    QTimer *conferencia = nullptr;
    // The folder the dialog holds: the last one it showed or was told of.
    QString pastaDialogo;
    int mudancas = 0;
    bool anunciando = false;
    // The rows in sight before a change of the rows, with their tops.
    struct Linha_Em_Vista
    {
        QPersistentModelIndex indice;
        int topo = 0;
    };
    QList<Linha_Em_Vista> emVista;
    bool usuarioAgiu = false;
    bool mostrando = false;
    bool emExecucao = false;
};
