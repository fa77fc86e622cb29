#include "shell/Inicio.h"

#include <QTest>

// Run under LC_ALL=C.UTF-8: a machine not set up for the program.
class tst_RegionalC : public QObject
{
    Q_OBJECT
private slots:
    void the_c_locale_fails_every_group()
    {
        const QList<int> grupos = Inicio::Confere_Configuracoes_Regionais(RegionalSettings::fromSystem());
        QCOMPARE(grupos, (QList<int>{Inicio::Moeda, Inicio::Numero, Inicio::Data}));
    }
};

QTEST_GUILESS_MAIN(tst_RegionalC)
#include "tst_RegionalC.moc"
