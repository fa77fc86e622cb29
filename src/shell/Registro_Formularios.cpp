#include "Registro_Formularios.h"

#include "foundation/Geral.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace Registro_Formularios {

namespace {

QHash<QString, Fabrica> &Fabricas()
{
    static QHash<QString, Fabrica> fabricas;
    return fabricas;
}

// Stands for a sheet form that is not built yet: the sheet's title, under the
// form's name, so that the tree opens, focuses and replaces it as the form.
class frmFicha_Provisoria : public QWidget
{
public:
    explicit frmFicha_Provisoria(const QString &formulario)
    {
        setObjectName(formulario);
        const QString ficha = VarPublica::Ficha_Corrente;
        QString titulo = Geral::Obtem_Atributo_Ficha(ficha, 2).toString().trimmed();
        if (titulo.isEmpty())
            titulo = QStringLiteral("Ficha ") + ficha;
        setWindowTitle(titulo);
        setFocusPolicy(Qt::StrongFocus);

        auto *rotulo = new QLabel(titulo, this);
        rotulo->setObjectName(QStringLiteral("lblTitulo"));
        rotulo->setAlignment(Qt::AlignCenter);
        rotulo->setWordWrap(true);
        QFont negrito = rotulo->font();
        negrito.setBold(true);
        negrito.setPointSize(negrito.pointSize() + 3);
        rotulo->setFont(negrito);
        QPalette azul = rotulo->palette();
        azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
        rotulo->setPalette(azul);

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(rotulo, 0, Qt::AlignTop);
        layout->addStretch();
        HelpViewer::defineContexto(this, VarPublica::Contexto_Ajuda);
    }
};

}

void Registra(const QString &formulario, Fabrica fabrica)
{
    if (fabrica)
        Fabricas().insert(formulario, std::move(fabrica));
    else
        Fabricas().remove(formulario);
}

bool Registrado(const QString &formulario)
{
    return Fabricas().contains(formulario);
}

QStringList Nomes()
{
    QStringList nomes = Fabricas().keys();
    nomes.sort();
    return nomes;
}

QWidget *Cria(const QString &formulario)
{
    const auto it = Fabricas().constFind(formulario);
    if (it != Fabricas().constEnd())
        if (QWidget *janela = (*it)())
            return janela;
    return new frmFicha_Provisoria(formulario);
}

}
