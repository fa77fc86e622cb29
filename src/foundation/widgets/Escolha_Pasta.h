#pragma once
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QSet>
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
// click, a key, the wheel, the scroll bars), and again when the dialog sets
// another folder. Rows that come or go above the ones in sight (folders read
// late, or made by another program) leave the rows in sight where they are,
// so that what the user aims at stays under the pointer.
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
    // Every folder above the current one has been read once: the rows above
    // it stand as the reading left them.
    bool Pastas_Lidas() const;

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
    // Before and after the tree's rows change.
    void Guarda_Linhas_Em_Vista();
    void Repoe_Linhas_Em_Vista();
    void DrvDrive_Change(int indice);
    void Dir1_Change(const QModelIndex &atual);

    QFileSystemModel *pastas = nullptr;
    QTimer *vista = nullptr;
    // The rows in sight before a change of the rows, with their tops.
    struct Linha_Em_Vista
    {
        QPersistentModelIndex indice;
        int topo = 0;
    };
    QList<Linha_Em_Vista> emVista;
    QSet<QString> lidas;
    bool usuarioAgiu = false;
    bool mostrando = false;
};
