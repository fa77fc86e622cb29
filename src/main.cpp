#include "backup/widgets/Dialogos_Copia.h"
#include "import/widgets/Dialogos_Importacao.h"
#include "declaration/Dialogos_Declaracao.h"
#include "declaration/Grava_Nova_Declaracao_Janela.h"
#include "declaration/Registro_Fichas_Cadastro.h"
#include "delivery/F_ImprimirRecibo.h"
#include "delivery/widgets/Dialogos_Entrega.h"
#include "platform/BusyCursorUi.h"
#include "platform/FieldEntry.h"
#include "platform/MessageBoxResponder.h"
#include "platform/PrintOutput.h"
#include "printing/Dialogos_Impressao.h"
#include "shell/frmAbertura.h"
#include "sheets/forms/Registro_Fichas_Linhas.h"
#include "sheets/lists/RECB_Rotinas.h"
#include "sheets/lists/widgets/Registro_Fichas_Listas.h"
#include "sheets/model/Config_Fichas.h"
#include "verification/Dialogos_Verificacao.h"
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
    PrintOutput::instala();
    BusyCursorUi::instala();
    FieldEntry::instala();
    Dialogos_Declaracao::Registra();
    Dialogos_Impressao::Registra();
    F_ImprimirRecibo::Registra();
    Dialogos_Copia::Registra();
    Dialogos_Importacao::Registra();
    Registro_Fichas_Cadastro::Registra();
    Registro_Fichas_Linhas::Registra();
    Registro_Fichas_Listas::Registra();
    Dialogos_Verificacao::Registra();
    Dialogos_Entrega::Registra();
    Grava_Nova_Declaracao::Instala();
    Config_Fichas::Instala_Rotinas();
    RECB_Rotinas::Instala_Rotinas();

    frmAbertura abertura;
    abertura.show();
    const int codigo = app.exec();
    Banco::Fecha_Banco_Dados();
    return codigo;
}
