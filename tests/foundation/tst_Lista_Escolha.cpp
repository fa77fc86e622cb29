// The closed width of a choice box over a list that a filter restricts.
#include "foundation/widgets/Lista_Escolha.h"

#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTest>

class tst_Lista_Escolha : public QObject
{
    Q_OBJECT

private slots:
    // A row that allows only some entries restricts the list; the box keeps
    // the width of the whole list, so that the fields beside it stay put. The
    // entries are all under the box's bound, where the width follows them.
    void restricted_list_keeps_the_whole_list_width_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::newRow("short entries left") << QStringLiteral("^(Sócio|Titular)$");
        QTest::newRow("long entries left") << QStringLiteral("administra");
        QTest::newRow("nothing left") << QStringLiteral("^$");
    }

    void restricted_list_keeps_the_whole_list_width()
    {
        QFETCH(QString, filtro);
        QStringListModel linhas({"Sócio", "Titular", "Administrador", "Procurador", "Representante legal",
                                 "Sócio administrador", "Conselheiro de administração", "Diretor"});
        QSortFilterProxyModel restrita;
        restrita.setSourceModel(&linhas);
        Lista_Escolha lista;
        lista.setModel(&restrita);
        const QSize inteira = lista.sizeHint();
        restrita.setFilterRegularExpression(QRegularExpression(filtro));
        QVERIFY(restrita.rowCount() < linhas.rowCount());
        QCOMPARE(lista.sizeHint(), inteira);
        QCOMPARE(lista.minimumSizeHint(), inteira);
    }
};

QTEST_MAIN(tst_Lista_Escolha)
#include "tst_Lista_Escolha.moc"
