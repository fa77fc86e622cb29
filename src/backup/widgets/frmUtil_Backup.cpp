#include "frmUtil_Backup.h"

#include "frmUtil_Conf_Backup_Restaura.h"
#include "backup/F_GravarCopia.h"
#include "declaration/Lista_Declaracoes.h"
#include "foundation/VarPublica.h"
#include "platform/ModalDialog.h"
#include "shell/Geral_Janela.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The volumes a copy can go to: mounted, ready, with a file system of files
// (the kernel's own trees left out).
QStringList Volumes()
{
    static const QStringList internos = {QStringLiteral("proc"),   QStringLiteral("sysfs"),  QStringLiteral("devpts"),
                                         QStringLiteral("cgroup"), QStringLiteral("cgroup2"), QStringLiteral("mqueue"),
                                         QStringLiteral("devtmpfs"), QStringLiteral("securityfs"),
                                         QStringLiteral("debugfs"), QStringLiteral("tracefs"), QStringLiteral("pstore"),
                                         QStringLiteral("bpf"), QStringLiteral("configfs"), QStringLiteral("fusectl"),
                                         QStringLiteral("hugetlbfs"), QStringLiteral("binfmt_misc")};
    QStringList raizes;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !internos.contains(QString::fromLatin1(v.fileSystemType())))
            raizes << v.rootPath();
    raizes.removeDuplicates();
    std::sort(raizes.begin(), raizes.end());
    return raizes;
}

QString Volume_De(const QString &caminho)
{
    return QStorageInfo(caminho).rootPath();
}

}

frmUtil_Backup::frmUtil_Backup(QWidget *parent)
    : Dialogo_Lista_Declaracoes(
          QStringLiteral("frmUtil_Backup"), QStringLiteral("Gravar Cópia de Segurança"),
          QStringLiteral("   Indicar a unidade e a pasta de destino      e  selecionar as declarações  a  serem      "
                         "copiadas:"),
          QStringLiteral("grdGERABKP_RESTAURA"), Contexto_Ajuda, parent),
      grdGERABKP_RESTAURA(grade)
{
    Label1->setWordWrap(true);
    grdGERABKP_RESTAURA->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Acompanha_Selecao();
    connect(grdGERABKP_RESTAURA->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmUtil_Backup::Ok_Pela_Selecao);
    connect(grdGERABKP_RESTAURA->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmUtil_Backup::Ok_Pela_Selecao);
    connect(grdGERABKP_RESTAURA, &QAbstractItemView::doubleClicked, this, [this] {
        if (cmdOk->isEnabled())
            cmdOk_Click();
    });

    DrvDrive = new QComboBox(this);
    DrvDrive->setObjectName(QStringLiteral("DrvDrive"));
    pastas = new QFileSystemModel(this);
    pastas->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    pastas->setRootPath(QString());
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(pastas);
    for (int coluna = 1; coluna < pastas->columnCount(); ++coluna)
        Dir1->hideColumn(coluna);
    Dir1->header()->hide();
    Dir1->setMinimumHeight(160);
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, &frmUtil_Backup::Dir1_Change);

    auto *rotuloUnidade = new QLabel(QStringLiteral("&Unidade Destino:"), this);
    rotuloUnidade->setBuddy(DrvDrive);
    auto *rotuloPasta = new QLabel(QStringLiteral("&Pasta Destino:"), this);
    rotuloPasta->setBuddy(Dir1);
    auto *destino = new QGridLayout;
    destino->addWidget(rotuloUnidade, 0, 0);
    destino->addWidget(DrvDrive, 1, 0);
    destino->addWidget(rotuloPasta, 2, 0);
    destino->addWidget(Dir1, 3, 0);
    qobject_cast<QVBoxLayout *>(layout())->insertLayout(1, destino);

    cmdTodas = Cria_Botao_Todas();
    connect(cmdTodas, &QPushButton::clicked, this, &frmUtil_Backup::cmdTodas_Click);

    Form_Load();
}

void frmUtil_Backup::Form_Load()
{
    Monta_Unidades();
    Define_Pasta(VarPublica::Pasta_Aplicativo);
    Carrega_Lista();
    cmdTodas->setEnabled(lista->rowCount() > 0);
    Volta_Primeira_Linha();
    Ok_Pela_Selecao();
    adjustSize();
    Geral::Centraliza_Janela(this);
}

void frmUtil_Backup::Monta_Unidades()
{
    const QSignalBlocker bloqueio(DrvDrive);
    DrvDrive->clear();
    DrvDrive->addItems(Volumes());
    connect(DrvDrive, &QComboBox::currentIndexChanged, this, &frmUtil_Backup::DrvDrive_Change, Qt::UniqueConnection);
}

void frmUtil_Backup::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    grdGERABKP_RESTAURA->setFocus();
}

// Shows the folder as the destination: its unit in the list, the folder
// current in the tree.
void frmUtil_Backup::Mostra_Pasta(const QString &caminho)
{
    pasta = caminho;
    const QString volume = Volume_De(caminho);
    {
        const QSignalBlocker bloqueio(DrvDrive);
        if (DrvDrive->findText(volume) < 0)
            DrvDrive->addItem(volume);
        DrvDrive->setCurrentIndex(DrvDrive->findText(volume));
    }
    const QSignalBlocker bloqueio(Dir1->selectionModel());
    const QModelIndex indice = pastas->index(caminho);
    Dir1->setCurrentIndex(indice);
    Dir1->scrollTo(indice);
}

void frmUtil_Backup::Define_Pasta(const QString &caminho)
{
    const QString escolhida = QFileInfo(caminho).absoluteFilePath();
    if (F_GravarCopia::Troca_Unidade_Destino(escolhida))
        Mostra_Pasta(escolhida);
    else if (escolhida != VarPublica::Pasta_Aplicativo)
        Define_Pasta(VarPublica::Pasta_Aplicativo);
}

void frmUtil_Backup::DrvDrive_Change(int indice)
{
    if (indice >= 0)
        Define_Pasta(DrvDrive->itemText(indice));
}

void frmUtil_Backup::Dir1_Change(const QModelIndex &atual)
{
    if (atual.isValid())
        Define_Pasta(pastas->filePath(atual));
}

void frmUtil_Backup::cmdTodas_Click()
{
    Alterna_Todas();
    Ok_Pela_Selecao();
    grdGERABKP_RESTAURA->setFocus();
}

// Without a row selected, the current row is copied.
void frmUtil_Backup::cmdOk_Click()
{
    QItemSelectionModel *selecao = grdGERABKP_RESTAURA->selectionModel();
    if (!selecao->hasSelection() && selecao->currentIndex().isValid())
        selecao->select(selecao->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QList<int> chaves = Chaves_Selecionadas();
    if (chaves.isEmpty())
        return;
    VarPublica::Modo_Copia = 2;
    VarPublica::Copia_Interrompida = 0;
    {
        frmUtil_Conf_Backup_Restaura progresso(pasta, chaves, this);
        ModalDialog::exec(&progresso);
    }
    if (VarPublica::Copia_Interrompida) {
        accept();
        return;
    }
    Define_Pasta(pasta);
    grdGERABKP_RESTAURA->setFocus();
}
