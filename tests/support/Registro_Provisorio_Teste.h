#pragma once
#include "foundation/Geral.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "shell/Registro_Dialogos.h"
#include "shell/Registro_Formularios.h"
#include "shell/Tree_View.h"

#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

// The shell's tests run the main window without the sheet forms and the
// dialogs of the layers above it: each name the sheet tree or a command asks
// for gets a plain stand-in here, unless a module registered it. Needs kova_shell.
namespace Registro_Provisorio_Teste {

// A sheet form's stand-in: the sheet's title under the form's name, so that
// the tree opens, focuses and replaces it as the form.
class Ficha_Provisoria : public QWidget
{
public:
    explicit Ficha_Provisoria(const QString &formulario)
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
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(rotulo, 0, Qt::AlignTop);
        layout->addStretch();
        HelpViewer::defineContexto(this, VarPublica::Contexto_Ajuda);
    }
};

// Every form the sheet tree can name that no module registered.
inline void Registra_Fichas()
{
    for (const QString &nome : Tree_View::Formularios_Arvore())
        if (!Registro_Formularios::Registrado(nome))
            Registro_Formularios::Registra(nome, [nome]() -> QWidget * { return new Ficha_Provisoria(nome); });
}

// An empty dialog carrying its name, for each name that no module registered.
inline void Registra_Dialogos(const QStringList &nomes)
{
    for (const QString &nome : nomes)
        if (!Registro_Dialogos::Registrado(nome))
            Registro_Dialogos::Registra(nome, [nome](QWidget *pai) -> QDialog * {
                auto *dialogo = new QDialog(pai);
                dialogo->setObjectName(nome);
                return dialogo;
            });
}

}
