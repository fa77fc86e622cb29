#include "MDIKova.h"

#include "Principal.h"
#include "foundation/Geral.h"

#include <QApplication>

MDIKova::MDIKova(QWidget *parent) : QMainWindow(parent)
{
    mdiArea = new QMdiArea(this);
    setCentralWidget(mdiArea);
    resize(1000, 700);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &MDIKova::Timer1_Timer);
}

void MDIKova::Form_Load()
{
    setWindowTitle(QStringLiteral("KOVA 2011"));
    QApplication::setApplicationDisplayName(QStringLiteral("KOVA 2011"));
    const int quantidade = Principal::Carrega_Principal();
    Geral::Ajusta_Menus_Por_Quantidade(quantidade);
    Geral::Ajusta_Botoes_Por_Quantidade(quantidade);
    Timer1.start(200);
}

void MDIKova::Timer1_Timer()
{
    Timer1.stop();
    QApplication::restoreOverrideCursor();
}
