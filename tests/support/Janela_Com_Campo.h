#pragma once
#include "TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A window with a field, which has the window's focus.
struct Janela_Com_Campo
{
    QWidget janela;
    QLineEdit *campo = new QLineEdit(&janela);

    Janela_Com_Campo() { (new QVBoxLayout(&janela))->addWidget(campo); }
    bool mostraAtiva()
    {
        janela.show();
        QApplication::setActiveWindow(&janela);
        return QTest::qWaitForWindowActive(&janela, Espera_Maxima_ms);
    }
};
