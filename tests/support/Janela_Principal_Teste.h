#pragma once
#include "TestSupport.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "shell/MDIKova.h"

#include <QObject>
#include <QtTest>

#include <memory>

// The main window's tests: a program folder of their own, message boxes
// answered by a script and the main window loaded and shown, no declaration
// open. The test class's init() calls abreJanela(), its cleanup() fechaJanela().
class Teste_Janela_Principal : public QObject
{
protected:
    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<MDIKova> janela;

    void abreJanela()
    {
        programa = std::make_unique<ProgramaTemporario>();
        respostas = std::make_unique<ScriptedResponder>();
        User_Types_Public::Limpa_Declaracao_Corrente();
        VarPublica::Ultima_Pasta = 0;
        janela = std::make_unique<MDIKova>();
        janela->Form_Load();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    }

    void fechaJanela()
    {
        janela.reset();
        respostas.reset();
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
    }
};
