// Typing a name into the choice lists that show a name beside the code they
// store, closed or open, with a row chosen or none yet: the registration
// sheet's municipality, a record list's new row, the new-declaration dialog.
#include "../declaration/Fichas_Cadastro_Teste.h"
#include "../sheets/lists/Formulario_Lista_Teste.h"
#include "declaration/frmDadPJ.h"
#include "declaration/frmNova.h"
#include "platform/ChoiceBox.h"
#include "sheets/lists/CE_Rotinas.h"
#include "sheets/lists/DEL_Rotinas.h"

#include <QAbstractItemView>
#include <QStandardItemModel>

namespace {

// The lists of the table.
enum Lista { Municipio_02, Pais_41, Forma_Doacao_58, Forma_Tributacao_Nova };

// A name typed is one search however busy the machine is between two keys.
constexpr int Intervalo_Teclado_ms = 60 * 1000;

QString Lido(const QString &sql, int declaracao)
{
    QSqlQuery q = Teste::Consulta(sql, {declaracao});
    return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
}

}

class tst_ChoiceBox : public QObject
{
    Q_OBJECT

    // One case opens one of these.
    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<frmDadPJ> ficha;
    std::unique_ptr<Lista_Teste::Ambiente> ambiente;
    Lista_Teste::Formulario formulario;
    std::unique_ptr<frmNova> nova;
    int declaracao = 0;

    static void ativa(QWidget *janela)
    {
        janela->show();
        QApplication::setActiveWindow(janela);
        QVERIFY(QTest::qWaitForWindowActive(janela, Espera_Maxima_ms));
    }

    // Opens the form where the list waits with no row chosen, the focus in it.
    void abre(int lista, QComboBox *&caixa)
    {
        switch (lista) {
        case Municipio_02:
            // The company moves from Niterói to São Paulo: the state typed
            // empties the municipality and lists the new state's.
            Fichas_Cadastro_Teste::Prepara_Edicao();
            programa = std::make_unique<ProgramaTemporario>();
            QVERIFY(programa->abre());
            respostas = std::make_unique<ScriptedResponder>();
            declaracao = Fichas_Cadastro_Teste::Cria({}, {{"Co_UF_Logradouro", "RJ"}, {"Co_Municipio", "5865"}});
            QVERIFY(declaracao > 0);
            ficha = std::make_unique<frmDadPJ>();
            ativa(ficha.get());
            Fichas_Cadastro_Teste::Digita(ficha->TDBMUF_Logradouro, QStringLiteral("SP"));
            Fichas_Cadastro_Teste::Sai(ficha->TDBMUF_Logradouro);
            caixa = ficha->cmbMunicipio;
            break;
        case Pais_41:
        case Forma_Doacao_58: {
            const bool pais = lista == Pais_41;
            ambiente = std::make_unique<Lista_Teste::Ambiente>(pais ? QStringLiteral("41") : QStringLiteral("58"));
            declaracao = ambiente->declaracao;
            formulario.abre(pais ? CE_Rotinas::Descricao() : DEL_Rotinas::Descricao());
            QTest::mouseClick(formulario->cmdIncluir, Qt::LeftButton);
            caixa = formulario.lista(pais ? QStringLiteral("Co_Pais") : QStringLiteral("Co_Forma_Doacao"));
            if (!pais)
                caixa->setFocus(Qt::MouseFocusReason);
            break;
        }
        case Forma_Tributacao_Nova:
            programa = std::make_unique<ProgramaTemporario>();
            QVERIFY(programa->abre());
            respostas = std::make_unique<ScriptedResponder>();
            VarPublica::Ano_Calendario = QStringLiteral("2010");
            VarPublica::Ano_Exercicio = QStringLiteral("2011");
            VarPublica::Modo_Edicao = QStringLiteral("Menu");
            nova = std::make_unique<frmNova>();
            ativa(nova.get());
            // A CNPJ and the period's start accepted open the lower panel and its lists.
            for (CampoMascara *campo : {nova->mskCNPJ, nova->TDBMPerInicial}) {
                campo->setFocus(Qt::TabFocusReason);
                QTest::keyClick(campo, Qt::Key_Home);
                QTest::keyClicks(campo, campo == nova->mskCNPJ ? QStringLiteral("11222333000181") : QStringLiteral("0101"));
                QTest::keyClick(campo, Qt::Key_Tab);
            }
            QTRY_VERIFY(nova->cboFormaTributacao->isVisible());
            caixa = nova->cboFormaTributacao;
            caixa->setFocus(Qt::MouseFocusReason);
            break;
        }
        QTRY_COMPARE(QApplication::focusWidget(), caixa);
        QCOMPARE(caixa->currentIndex(), -1);
    }

    // Stores the row as the form stores it and reads back the code kept.
    void guarda(int lista, QComboBox *caixa, QString &codigo)
    {
        switch (lista) {
        case Municipio_02:
            Fichas_Cadastro_Teste::Sai(caixa);
            codigo = Fichas_Cadastro_Teste::Coluna(QStringLiteral("DECLARACAO"), QStringLiteral("Co_Municipio"), declaracao);
            break;
        case Pais_41:
            formulario.preenche({{"In_Homepage", "Sim"}, {"In_Servidor_Disposicao", "Sim"}});
            QTest::mouseClick(formulario->cmdOk, Qt::LeftButton);
            codigo = Lido(QStringLiteral("SELECT Co_Pais FROM PJ_COMERCIO_ELETRONICO WHERE In_Declaracao = ?"), declaracao);
            break;
        case Forma_Doacao_58:
            formulario.preenche({{"Nu_CNPJ_Beneficiario", Lista_Teste::CNPJ(QStringLiteral("445556660001"))},
                                 {"Co_Tipo_Beneficiario", "Candidato"},
                                 {"Valor", "10"}});
            QTest::mouseClick(formulario->cmdOk, Qt::LeftButton);
            codigo = Lido(QStringLiteral("SELECT Co_Forma_Doacao FROM PJ_DOACOES_ELEITORAIS WHERE In_Declaracao = ?"),
                          declaracao);
            break;
        case Forma_Tributacao_Nova:
            codigo = User_Types_Public::Nova_Declaracao.In_Forma_Tributacao;
            QCOMPARE(nova->cboFormaTributacao->valor(), codigo);
            break;
        }
        QVERIFY2(respostas ? respostas->pedidos.isEmpty() : ambiente->respostas.pedidos.isEmpty(),
                 qPrintable(respostas ? respostas->textos().join(u'|') : ambiente->respostas.textos().join(u'|')));
    }

private slots:
    void initTestCase() { QApplication::setKeyboardInputInterval(Intervalo_Teclado_ms); }

    void cleanup()
    {
        ficha.reset();
        formulario.form.reset();
        nova.reset();
        ambiente.reset();
        respostas.reset();
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
        VarPublica::Modo_Lista_CE.clear();
        VarPublica::Modo_Lista_DEL.clear();
    }

    // Down chooses the first row before the typing, where a row is chosen
    // first; an open list is opened by a click, typed into, and its
    // highlighted row chosen with Enter.
    void a_typed_name_chooses_its_row_data()
    {
        QTest::addColumn<int>("lista");
        QTest::addColumn<bool>("escolhida");
        QTest::addColumn<bool>("aberta");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("02 municipality, none chosen") << int(Municipio_02) << false << false << "CAMPINAS" << "CAMPINAS" << "6291";
        QTest::newRow("02 municipality, one chosen") << int(Municipio_02) << true << false << "CAMPINAS" << "CAMPINAS" << "6291";
        QTest::newRow("02 far down, none chosen") << int(Municipio_02) << false << false << "SOROCABA" << "SOROCABA" << "7145";
        QTest::newRow("02 far down, one chosen") << int(Municipio_02) << true << false << "SOROCABA" << "SOROCABA" << "7145";
        QTest::newRow("02 open, none chosen") << int(Municipio_02) << false << true << "SOROCABA" << "SOROCABA" << "7145";
        QTest::newRow("02 first row, none chosen") << int(Municipio_02) << false << false << "A" << "ADAMANTINA" << "6101";
        QTest::newRow("02 first row, open") << int(Municipio_02) << false << true << "A" << "ADAMANTINA" << "6101";
        QTest::newRow("02 a name no row begins with") << int(Municipio_02) << true << false << "XQ" << "ADAMANTINA" << "6101";
        QTest::newRow("02 open, one chosen") << int(Municipio_02) << true << true << "CAMPINAS" << "CAMPINAS" << "6291";
        QTest::newRow("41 country, none chosen") << int(Pais_41) << false << false << "BRASIL" << "BRASIL" << "105";
        QTest::newRow("41 country, one chosen") << int(Pais_41) << true << false << "BRASIL" << "BRASIL" << "105";
        QTest::newRow("41 country in lower case") << int(Pais_41) << false << false << "brasil" << "BRASIL" << "105";
        QTest::newRow("41 open, none chosen") << int(Pais_41) << false << true << "BRASIL" << "BRASIL" << "105";
        QTest::newRow("58 form of donation, none chosen")
            << int(Forma_Doacao_58) << false << false << "PREST" << "Prestação de serviços" << "06";
        QTest::newRow("58 form of donation, one chosen")
            << int(Forma_Doacao_58) << true << false << "TRANSF" << "Transferência bancária" << "03";
        QTest::newRow("new declaration's form of taxation, none chosen")
            << int(Forma_Tributacao_Nova) << false << false << "ISENTA" << "Isenta do IRPJ" << "7";
        QTest::newRow("new declaration's form of taxation, one chosen")
            << int(Forma_Tributacao_Nova) << true << false << "IMUNE" << "Imune do IRPJ" << "6";
        QTest::newRow("new declaration's form of taxation, open")
            << int(Forma_Tributacao_Nova) << false << true << "ISENTA" << "Isenta do IRPJ" << "7";
    }

    void a_typed_name_chooses_its_row()
    {
        QFETCH(int, lista);
        QFETCH(bool, escolhida);
        QFETCH(bool, aberta);
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QString, codigo);
        QComboBox *caixa = nullptr;
        abre(lista, caixa);
        if (QTest::currentTestFailed())
            return;
        if (escolhida) {
            QTest::keyClick(caixa, Qt::Key_Down);
            QCOMPARE(caixa->currentIndex(), 0);
        }
        if (aberta) {
            QTest::mouseClick(caixa, Qt::LeftButton);
            QTRY_VERIFY(caixa->view()->isVisible());
            QTest::keyClicks(caixa->view(), digitado);
            QCOMPARE(caixa->view()->currentIndex().data().toString(), mostrado);
            QTest::keyClick(caixa->view(), Qt::Key_Return);
            QTRY_VERIFY(!caixa->view()->isVisible());
        } else {
            QTest::keyClicks(caixa, digitado);
        }
        QCOMPARE(caixa->currentText(), mostrado);
        QString guardado;
        guarda(lista, caixa, guardado);
        QCOMPARE(guardado, codigo);
    }

    // The keys that move on from a list still do after a name typed: the
    // space bar and Enter on sheet 02 (a name with a blank is chosen by its
    // first word), Enter on a record list and in the dialog; F4 opens none.
    void keys_that_move_on_from_a_list_data()
    {
        QTest::addColumn<int>("lista");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<bool>("sai");
        QTest::newRow("02 space bar") << int(Municipio_02) << "SAO" << int(Qt::Key_Space) << "SAO BENTO DO SAPUCAI" << true;
        QTest::newRow("02 Enter") << int(Municipio_02) << "SOROCABA" << int(Qt::Key_Return) << "SOROCABA" << true;
        QTest::newRow("02 F4") << int(Municipio_02) << "SOROCABA" << int(Qt::Key_F4) << "SOROCABA" << false;
        QTest::newRow("41 Enter") << int(Pais_41) << "BRASIL" << int(Qt::Key_Return) << "BRASIL" << true;
        QTest::newRow("41 F4") << int(Pais_41) << "BRASIL" << int(Qt::Key_F4) << "BRASIL" << false;
        QTest::newRow("new declaration Enter")
            << int(Forma_Tributacao_Nova) << "ISENTA" << int(Qt::Key_Return) << "Isenta do IRPJ" << true;
    }

    void keys_that_move_on_from_a_list()
    {
        QFETCH(int, lista);
        QFETCH(QString, digitado);
        QFETCH(int, tecla);
        QFETCH(QString, mostrado);
        QFETCH(bool, sai);
        QComboBox *caixa = nullptr;
        abre(lista, caixa);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClicks(caixa, digitado);
        QTest::keyClick(caixa, Qt::Key(tecla));
        QVERIFY(!caixa->view()->isVisible());
        QCOMPARE(QApplication::focusWidget() != caixa, sai);
        QCOMPARE(caixa->currentText(), mostrado);
    }
};

QTEST_MAIN(tst_ChoiceBox)
#include "tst_ChoiceBox.moc"
