#include "Tamanho_Telas_Teste.h"

using namespace Tamanho_Telas_Teste;

// Every record list in a place that the tree, dragged wide, leaves narrow.
class tst_Tamanho_Telas_Listas_Arvore_Larga : public Teste_Tamanho_Telas
{
    Q_OBJECT

private slots:
    void initTestCase() { iniciaPrograma(); }
    void init() { abreJanelaEdicao(); }
    void cleanup() { fechaJanela(); }

    // Every record list at both sizes, with the tree dragged to two thirds of the screen (see confereListas).
    void record_lists_fit_their_place_with_the_tree_wide_data() { Cada_Tela(); }

    void record_lists_fit_their_place_with_the_tree_wide()
    {
        QFETCH(QSize, tela);
        confereListas(tela, true);
    }
};

QTEST_MAIN(tst_Tamanho_Telas_Listas_Arvore_Larga)

#include "tst_Tamanho_Telas_Listas_Arvore_Larga.moc"
