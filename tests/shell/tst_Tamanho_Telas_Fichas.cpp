#include "Tamanho_Telas_Teste.h"
#include "shell/Registro_Formularios.h"

using namespace Tamanho_Telas_Teste;

// Every registered sheet form, opened from the declaration's trees for each declaration that enables it.
class tst_Tamanho_Telas_Fichas : public Teste_Tamanho_Telas
{
    Q_OBJECT

private slots:
    void initTestCase() { iniciaPrograma(); }
    void init() { abreJanelaEdicao(); }
    void cleanup() { fechaJanela(); }

    // Every registered sheet form, for the declarations that enable them, at
    // both sizes: its controls within reach, its texts whole, the tree's
    // splitter free; a picture of each under the build folder.
    void every_sheet_form_fits_the_screen_data() { Cada_Tela(); }

    void every_sheet_form_fits_the_screen()
    {
        QFETCH(QSize, tela);
        poeNaTela(tela);
        QSet<QString> vistas, formularios;
        QStringList problemas;
        for (const Perfil &perfil : Perfis()) {
            abre(perfil);
            percorreFichas(tela, vistas, formularios, problemas);
            Geral::Fecha_Visao_Declaracao();
        }
        QStringList faltam;
        for (const QString &nome : Registro_Formularios::Nomes())
            if (!formularios.contains(nome))
                faltam << nome;
        QVERIFY2(faltam.isEmpty(), qPrintable(QStringLiteral("formulários não abertos: ") + faltam.join(u", ")));
        Relata(problemas);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }
};

QTEST_MAIN(tst_Tamanho_Telas_Fichas)

#include "tst_Tamanho_Telas_Fichas.moc"
