#include "Tamanho_Telas_Teste.h"

using namespace Tamanho_Telas_Teste;

// Every record list in its place, with the tree at its first width.
class tst_Tamanho_Telas_Listas : public Teste_Tamanho_Telas
{
    Q_OBJECT

private slots:
    void initTestCase() { iniciaPrograma(); }
    void init() { abreJanelaEdicao(); }
    void cleanup() { fechaJanela(); }

    // Every record list at both sizes, with the tree at its first width (see confereListas).
    void record_lists_fit_their_place_data() { Cada_Tela(); }

    void record_lists_fit_their_place()
    {
        QFETCH(QSize, tela);
        confereListas(tela, false);
    }
};

QTEST_MAIN(tst_Tamanho_Telas_Listas)

#include "tst_Tamanho_Telas_Listas.moc"
