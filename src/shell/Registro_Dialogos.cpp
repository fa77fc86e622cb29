#include "Registro_Dialogos.h"

#include "Geral_Janela.h"
#include "frmSobre.h"
#include "frmVetrix.h"
#include "platform/ModalDialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace Registro_Dialogos {

namespace {

QHash<QString, Fabrica> &Fabricas()
{
    static QHash<QString, Fabrica> fabricas = {
        {QStringLiteral("frmSobre"), [](QWidget *pai) -> QDialog * { return new frmSobre(pai); }},
        {QStringLiteral("frmVetrix"), [](QWidget *pai) -> QDialog * { return new frmVetrix(pai); }},
    };
    return fabricas;
}

// The caption of a command's window while its dialog is not built.
QString Titulo(const QString &dialogo)
{
    static const QHash<QString, QString> titulos = {
        {QStringLiteral("frmNova"), QStringLiteral("Nova Declaração")},
        {QStringLiteral("frmAbrir_Decla"), QStringLiteral("Abrir Declaração")},
        {QStringLiteral("frmExcluir_Decla"), QStringLiteral("Excluir Declaração")},
        {QStringLiteral("frmImportar"), QStringLiteral("Importar Declaração")},
        {QStringLiteral("frmEscala"), QStringLiteral("Verificar Pendências")},
        {QStringLiteral("frmGerar_Decla"), QStringLiteral("Gravar Declaração para Entrega à QTA")},
        {QStringLiteral("frmImprimir_Decla"), QStringLiteral("Imprimir Declaração")},
        {QStringLiteral("frmMsgImpressao"), QStringLiteral("Imprimir")},
        {QStringLiteral("frmImprimirRecibo"), QStringLiteral("Recibo")},
        {QStringLiteral("frmUtil_Backup"), QStringLiteral("Gravar Cópia de Segurança")},
        {QStringLiteral("frmUtil_Restaurar"), QStringLiteral("Recuperar Cópia de Segurança")},
    };
    return titulos.value(dialogo, QStringLiteral("KOVA 2011"));
}

// Stands for a command's dialog that is not built yet.
class frmComando_Provisorio : public QDialog
{
public:
    frmComando_Provisorio(const QString &dialogo, QWidget *pai)
        : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    {
        setObjectName(dialogo);
        setWindowTitle(Titulo(dialogo));
        auto *texto = new QLabel(QStringLiteral("Este comando ainda não está disponível."), this);
        texto->setObjectName(QStringLiteral("lblTexto"));
        auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
        ok->setObjectName(QStringLiteral("cmdOk"));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        auto *botoes = new QHBoxLayout;
        botoes->addStretch();
        botoes->addWidget(ok);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 20, 24, 12);
        layout->addWidget(texto);
        layout->addLayout(botoes);
        setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
        Geral::Centraliza_Janela(this);
    }
};

}

void Registra(const QString &dialogo, Fabrica fabrica)
{
    if (fabrica)
        Fabricas().insert(dialogo, std::move(fabrica));
    else
        Fabricas().remove(dialogo);
}

bool Registrado(const QString &dialogo)
{
    return Fabricas().contains(dialogo);
}

QStringList Nomes()
{
    QStringList nomes = Fabricas().keys();
    nomes.sort();
    return nomes;
}

QDialog *Cria(const QString &dialogo, QWidget *pai)
{
    const auto it = Fabricas().constFind(dialogo);
    if (it != Fabricas().constEnd())
        if (QDialog *janela = (*it)(pai))
            return janela;
    return new frmComando_Provisorio(dialogo, pai);
}

int Mostra_Modal(const QString &dialogo, QWidget *pai)
{
    std::unique_ptr<QDialog> janela(Cria(dialogo, pai));
    return ModalDialog::exec(janela.get());
}

}
