/*
 * Starts the program: it sets up Qt, the platform services and the registries, then shows the
 * opening window and runs the event loop. The services and dialogs are registered before that
 * window exists, so they are in place when it first needs them.
 */
#include "Registro_Programa.h"
#include "foundation/Banco.h"
#include "platform/BusyCursorUi.h"
#include "platform/InputRules.h"
#include "platform/MessageBoxResponder.h"
#include "platform/PrintOutput.h"
#include "shell/frmAbertura.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVA 2011"));
    QApplication::setApplicationVersion(QStringLiteral(KOVA_VERSAO));

    // installTranslator does not take ownership, so the translator lives in main as long as the
    // event loop runs. If loading fails, Qt's own texts stay untranslated.
    QTranslator traducao;
    if (traducao.load(QLocale(QStringLiteral("pt_BR")), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&traducao);

    // The forms ask for the original's screen font; its metric-compatible stand-in draws it.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    MessageBoxResponder::instala();
    PrintOutput::instala();
    BusyCursorUi::instala();
    InputRules::instala();
    Registro_Programa::Registra();

    frmAbertura abertura;
    abertura.show();
    const int codigo = app.exec();
    Banco::Fecha_Banco_Dados();
    return codigo;
}
