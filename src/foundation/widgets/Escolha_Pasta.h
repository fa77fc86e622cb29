#pragma once
#include <QObject>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QGridLayout;
class QModelIndex;
class QTreeView;
class QTimer;
class QWidget;

// The unit list and the folder tree of the backup, restore and import
// dialogs: the mounted volumes, and the folders of the file system with the
// chosen one current and highlighted. What the user picks is announced; the
// dialog decides whether the folder is taken and then shows it.
//
// The tree's current folder is the dialog's folder: the highlight always
// stands on it, and nothing but the user or the dialog moves it. The folders
// are read in the background, so rows shift as they arrive; the chosen folder
// is brought back into sight only until the user first acts in the tree (a
// click, a key, the wheel, the scroll bars), so that what the user aims at
// stays where it is.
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
    // nothing highlighted.
    void Mostra_Pasta(const QString &caminho);
    // Reads the mounted volumes again.
    void Monta_Unidades();

signals:
    // The user picked a unit (its root) or a folder.
    void Pasta_Escolhida(const QString &caminho);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // The current folder scrolled into the tree's sight, while the user has
    // not yet acted in the tree.
    void Poe_Pasta_Em_Vista();
    void Agenda_Pasta_Em_Vista();
    // From the user's first click, key or wheel turn in the tree on, the
    // program leaves its scrolling and its highlight to the user.
    void Marca_Acao_Usuario();
    void Destaca_Pasta_Atual();
    void DrvDrive_Change(int indice);
    void Dir1_Change(const QModelIndex &atual);

    QFileSystemModel *pastas = nullptr;
    QTimer *vista = nullptr;
    bool usuarioAgiu = false;
    bool mostrando = false;
};
