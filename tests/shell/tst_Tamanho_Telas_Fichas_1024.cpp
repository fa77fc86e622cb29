/*
 * Runs the base class's sheet check as its own test program, in a window opened before it and
 * closed after.
 */
#include "Tamanho_Telas_Teste.h"

using namespace Tamanho_Telas_Teste;

// Every registered sheet form at 1024 x 768 (see confereFichas).
class tst_Tamanho_Telas_Fichas_1024 : public Teste_Tamanho_Telas
{
    Q_OBJECT

private slots:
    void initTestCase() { iniciaPrograma(); }
    void init() { abreJanelaEdicao(); }
    void cleanup() { fechaJanela(); }

    // With no _data slot, it runs once.
    void every_sheet_form_fits_the_screen() { confereFichas(QSize(1024, 768)); }
};

QTEST_MAIN(tst_Tamanho_Telas_Fichas_1024)

#include "tst_Tamanho_Telas_Fichas_1024.moc"
