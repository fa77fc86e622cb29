#include "platform/MessageBoxResponder.h"
#include "shell/frmAbertura.h"
#include "foundation/Banco.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVA 2011"));
    QApplication::setApplicationVersion(QStringLiteral(KOVA_VERSAO));

    QTranslator traducao;
    if (traducao.load(QLocale(QStringLiteral("pt_BR")), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&traducao);

    // The forms ask for the original's screen font; its metric-compatible stand-in draws it.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    MessageBoxResponder::instala();

    frmAbertura abertura;
    abertura.show();
    const int codigo = app.exec();
    Banco::Fecha_Banco_Dados();
    return codigo;
}
