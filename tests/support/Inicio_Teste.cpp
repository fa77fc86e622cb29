// Linked into every test program (see kova_alvo_de_teste): the test support's start runs as the test's
// application object is made, before the test class is built, as the program's main starts the program.
#include "TestSupport.h"

#include <QCoreApplication>

Q_COREAPP_STARTUP_FUNCTION(Inicia_Aplicacao_Teste)
