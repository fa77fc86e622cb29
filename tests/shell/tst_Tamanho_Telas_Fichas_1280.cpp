/*
 * Gives the inherited sheet check one fixed screen size, once the program is started and an
 * editing window opened.
 */
#include "Tamanho_Telas_Teste.h"

using namespace Tamanho_Telas_Teste;

// Every registered sheet form at 1280 x 800 (see confereFichas).
class tst_Tamanho_Telas_Fichas_1280 : public Teste_Tamanho_Telas
{
    Q_OBJECT

private slots:
    void initTestCase() { iniciaPrograma(); }
    void init() { abreJanelaEdicao(); }
    // Qt Test calls this even after a failed check.
    void cleanup() { fechaJanela(); }

    void every_sheet_form_fits_the_screen() { confereFichas(QSize(1280, 800)); }
};

QTEST_MAIN(tst_Tamanho_Telas_Fichas_1280)

#include "tst_Tamanho_Telas_Fichas_1280.moc"
