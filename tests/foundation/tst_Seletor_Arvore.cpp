// The code picker on a small tree: which nodes choose, how it closes, and
// the names typed into it.
#include "TestSupport.h"
#include "foundation/widgets/Seletor_Arvore.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

namespace {

struct No
{
    QString chave, pai, texto;
};

const QList<No> Nos = {{"G1", "", "Grupo 1"}, {"A1", "G1", "A1 - Primeiro"}, {"A2", "G1", "A2 - Segundo"},
                       {"G2", "", "Grupo 2"}, {"B1", "G2", "B1 - Terceiro"},
                       {"F1", "", "Fabricação de produtos alimentícios"}, {"F2", "", "Fabricação de bebidas"},
                       {"F3", "", "Fabricação"}};

}

class tst_Seletor_Arvore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> janela;
    QLineEdit *campo = nullptr;
    QLineEdit *outro = nullptr;
    Seletor_Arvore *arvore = nullptr;

    QTreeWidgetItem *no(const QString &texto) const
    {
        const QList<QTreeWidgetItem *> achados = arvore->findItems(texto, Qt::MatchStartsWith | Qt::MatchRecursive);
        return achados.value(0);
    }

    QPoint ponto(QTreeWidgetItem *item) const { return arvore->visualItemRect(item).center(); }

    // A name typed is one search however busy the machine is between two keys.
    const Busca_Sem_Pausa busca;

private slots:
    void init()
    {
        janela = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(janela.get());
        campo = new QLineEdit(janela.get());
        auto *rotulo = new QLabel(QStringLiteral("descrição"), janela.get());
        outro = new QLineEdit(janela.get());
        layout->addWidget(campo);
        layout->addWidget(rotulo);
        layout->addWidget(outro);
        // Codes are the keys that are not groups.
        arvore = new Seletor_Arvore(QStringLiteral("trvTeste"), [](const QString &c) { return !c.startsWith(u'G'); },
                                    janela.get());
        arvore->Monta(Nos);
        arvore->expandAll();
        janela->resize(400, 400);
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
        arvore->Mostra(campo, rotulo, 200);
        QVERIFY(arvore->isVisible());
        QCOMPARE(QApplication::focusWidget(), arvore);
    }

    void cleanup() { janela.reset(); }

    void um_titulo_nunca_e_escolhido()
    {
        QSignalSpy clicados(arvore, &Seletor_Arvore::clicado), escolhidos(arvore, &Seletor_Arvore::escolhido);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, ponto(no("Grupo 1")));
        QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, {}, ponto(no("Grupo 1")));
        arvore->setCurrentItem(no("Grupo 2"));
        QTest::keyClick(arvore, Qt::Key_Return);
        QCOMPARE(clicados.count(), 0);
        QCOMPARE(escolhidos.count(), 0);
        QVERIFY(arvore->isVisible());
    }

    void clique_toma_o_codigo_e_duplo_clique_fecha()
    {
        QSignalSpy clicados(arvore, &Seletor_Arvore::clicado), escolhidos(arvore, &Seletor_Arvore::escolhido);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, ponto(no("A2")));
        QCOMPARE(clicados.count(), 1);
        QCOMPARE(Seletor_Arvore::Chave(clicados.last().at(0).value<QTreeWidgetItem *>()), QStringLiteral("A2"));
        QVERIFY(arvore->isVisible());
        QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, {}, ponto(no("A2")));
        QCOMPARE(escolhidos.count(), 1);
        QVERIFY(arvore->isHidden());
        QCOMPARE(QApplication::focusWidget(), campo);
    }

    void enter_numa_folha_escolhe()
    {
        QSignalSpy escolhidos(arvore, &Seletor_Arvore::escolhido);
        arvore->setCurrentItem(no("B1"));
        QTest::keyClick(arvore, Qt::Key_Return);
        QCOMPARE(escolhidos.count(), 1);
        QCOMPARE(Seletor_Arvore::Chave(escolhidos.last().at(0).value<QTreeWidgetItem *>()), QStringLiteral("B1"));
        QVERIFY(arvore->isHidden());
    }

    // A name typed reaches the node it begins, accents aside; a node that
    // chooses is taken on the way, a heading is not. "\b" is Backspace.
    void um_nome_digitado_alcanca_o_no_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("chave");
        QTest::newRow("a name typed without its accents") << "FABRICACAO DE BEBIDAS" << "F2";
        QTest::newRow("a wrong letter taken out") << "GRUPO X\b2" << "G2";
    }

    void um_nome_digitado_alcanca_o_no()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, chave);
        QSignalSpy clicados(arvore, &Seletor_Arvore::clicado);
        for (const QChar c : digitado)
            QTest::keyClick(arvore, c.toLatin1());
        QCOMPARE(Seletor_Arvore::Chave(arvore->currentItem()), chave);
        QVERIFY(arvore->currentItem()->isSelected());
        const QString tomado =
            clicados.isEmpty() ? QString() : Seletor_Arvore::Chave(clicados.last().at(0).value<QTreeWidgetItem *>());
        QCOMPARE(tomado, arvore->Escolhe(arvore->currentItem()) ? chave : QString());
        QVERIFY(arvore->isVisible());
    }

    // Any key that is not part of the search, and a click, end it: Backspace
    // after them takes no letter out ("↓" is the down arrow, "*" a click on
    // the node A2).
    void outra_tecla_ou_um_clique_encerram_a_busca_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("chave");
        QTest::newRow("Backspace after an arrow") << "FAB↓\b" << "F2";
        QTest::newRow("Backspace after a click") << "FAB*\b" << "A2";
    }

    void outra_tecla_ou_um_clique_encerram_a_busca()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, chave);
        for (const QChar c : digitado) {
            if (c == u'↓')
                QTest::keyClick(arvore, Qt::Key_Down);
            else if (c == u'*')
                QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, ponto(no("A2")));
            else
                QTest::keyClick(arvore, c.toLatin1());
        }
        QCOMPARE(Seletor_Arvore::Chave(arvore->currentItem()), chave);
    }

    // A blank that a longer name goes on with, after a whole name or a part
    // of one, waits for the next key, typed at once or after a pause ("|",
    // longer than the keyboard interval): the longer name goes on however
    // late; a name no node goes on with chooses nothing else within its
    // burst, and after a pause is a new search.
    void um_branco_entre_palavras_espera_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("chave");
        QTest::newRow("the whole name, a blank, the longer name") << "FABRICACAO DE B" << "F2";
        QTest::newRow("the whole name, a pause, a blank, the longer name") << "FABRICACAO| DE B" << "F2";
        QTest::newRow("the whole name, a blank, a pause, the longer name") << "FABRICACAO |DE B" << "F2";
        QTest::newRow("the whole name, a blank, another name at once") << "FABRICACAO B1" << "F3";
        QTest::newRow("the whole name, a blank, a pause, another name") << "FABRICACAO |B1" << "B1";
        QTest::newRow("a part of a name, a pause, a blank, the rest") << "FABRICACAO DE| BEBIDAS" << "F2";
        QTest::newRow("a part of a name, a blank, a pause, the rest") << "FABRICACAO DE |BEBIDAS" << "F2";
    }

    void um_branco_entre_palavras_espera()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, chave);
        const Intervalo_Teclado teclado(200);
        quint64 quando = 1000;
        for (const QChar c : digitado) {
            if (c == u'|')
                quando += 1000;
            else
                Tecla_No_Instante(arvore, c, quando += 60);
        }
        QCOMPARE(Seletor_Arvore::Chave(arvore->currentItem()), chave);
        QVERIFY(arvore->isVisible());
    }

    // A name typed at once is one search however long the node's handler
    // takes between two keys: the interval runs between the keys' own times.
    void um_nome_digitado_de_uma_vez_e_uma_busca()
    {
        constexpr int intervalo = 200;
        const Intervalo_Teclado teclado(intervalo);
        // A code field reads the database for the node it takes.
        connect(arvore, &Seletor_Arvore::clicado, arvore, [] { QThread::msleep(2 * intervalo); });
        quint64 quando = 1000;
        for (const QChar c : QStringLiteral("FABRICACAO DE B")) {
            Tecla_No_Instante(arvore, c, quando);
            quando += 60;
        }
        QCOMPARE(Seletor_Arvore::Chave(arvore->currentItem()), QStringLiteral("F2"));
    }

    void esc_e_perda_de_foco_fecham_sem_escolher()
    {
        QSignalSpy escolhidos(arvore, &Seletor_Arvore::escolhido);
        QTest::keyClick(arvore, Qt::Key_Escape);
        QVERIFY(arvore->isHidden());
        QCOMPARE(QApplication::focusWidget(), campo);

        arvore->Mostra(campo, campo, 200);
        QVERIFY(arvore->isVisible());
        outro->setFocus();
        QVERIFY(arvore->isHidden());
        QCOMPARE(escolhidos.count(), 0);
    }
};

QTEST_MAIN(tst_Seletor_Arvore)
#include "tst_Seletor_Arvore.moc"
