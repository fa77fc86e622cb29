#pragma once
#include <QObject>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QGridLayout;
class QModelIndex;
class QTreeView;
class QWidget;

// The unit list and the folder tree of the backup and restore dialogs: the
// mounted volumes, and the folders of the file system with the chosen one
// current. What the user picks is announced; the dialog decides whether the
// folder is taken and then shows it.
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

    // Shows the folder, with its unit, without announcing it.
    void Mostra_Pasta(const QString &caminho);
    // Reads the mounted volumes again.
    void Monta_Unidades();

signals:
    // The user picked a unit (its root) or a folder.
    void Pasta_Escolhida(const QString &caminho);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // The folder shown, selected and scrolled into the tree's sight.
    void Poe_Pasta_Em_Vista();
    void DrvDrive_Change(int indice);
    void Dir1_Change(const QModelIndex &atual);

    QFileSystemModel *pastas = nullptr;
    QString pastaMostrada;
};
