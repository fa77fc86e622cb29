// Typing a name into the choice lists that show a name beside the code they
// store, closed or open, with a row chosen or none yet: the registration
// sheet's municipality, a record list's new row, a dependent grid's cell, the
// new-declaration dialog; and the list's own rules on a model of its own: the
// keys that leave its open list, the wheel, and the keys timed as pressed.
#include "../declaration/Fichas_Cadastro_Teste.h"
#include "../sheets/lists/Formulario_Lista_Teste.h"
#include "declaration/frmDadPJ.h"
#include "declaration/frmNova.h"
#include "platform/ChoiceBox.h"
#include "sheets/forms/Registro_Fichas_Linhas.h"
#include "sheets/forms/frmGenericoBound.h"
#include "sheets/lists/CE_Rotinas.h"
#include "sheets/lists/DEL_Rotinas.h"
#include "sheets/lists/SO_Rotinas.h"
#include "sheets/lists/TC_Rotinas.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The lists of the tables. A new partner's country on 60 starts on BRASIL;
// an operation's currency on 30 is a financial one's; the country of 31 is
// the cell of a new row of the dependent grid, whose list opens on the first
// key typed.
enum Lista { Municipio_02, Pais_41, Forma_Doacao_58, Forma_Tributacao_Nova, Pais_60, Moeda_30, Pais_31 };

// The interval of a pause: a key after it starts a new search.
constexpr int Intervalo_Pausa_ms = 1;

// "\b" is Backspace, "↓" the down arrow, "⇱" Home, "⇧" Shift alone; a letter
// beyond ASCII is sent with its text alone.
void Digita(const QString &texto, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    const QHash<QChar, Qt::Key> comandos{{u'↓', Qt::Key_Down}, {u'⇱', Qt::Key_Home}, {u'⇧', Qt::Key_Shift}};
    for (const QChar c : texto) {
        if (comandos.contains(c))
            QTest::keyClick(Foco_Teclado(), comandos.value(c), modificadores);
        else if (c.unicode() < 0x80)
            QTest::keyClick(Foco_Teclado(), c.toLatin1(), modificadores);
        else
            QTest::sendKeyEvent(QTest::Click, Foco_Teclado(), Qt::Key_unknown, QString(c), modificadores);
    }
}

// Rows: 0 ALFA, 1 BETA, 2 BETA SUL, 3 BRAVO (disabled), 4 BRISA, 5 DELTA, 6 DELTA SUL,
// 7 Sócio ou acionista, 8 Sociedade controladora, 9 Não residente com tributação,
// 10 Não residente sem tributação, 11 BRASIL, 12 BRASIL (AFRETAMENTO); a code
// beside each name, which the list shows.
void Monta_Linhas(QStandardItemModel &linhas)
{
    const QStringList nomes{"ALFA", "BETA", "BETA SUL", "BRAVO", "BRISA", "DELTA", "DELTA SUL",
                            "Sócio ou acionista", "Sociedade controladora", "Não residente com tributação",
                            "Não residente sem tributação", "BRASIL", "BRASIL (AFRETAMENTO)"};
    for (int i = 0; i < nomes.size(); ++i) {
        auto *nome = new QStandardItem(nomes[i]);
        nome->setEnabled(nomes[i] != u"BRAVO");
        linhas.appendRow({new QStandardItem(QString::number(i + 1)), nome});
    }
}

// Enter moves on from the list, as the program's forms make it do: it
// becomes a Tab key stroke.
class Enter_Avanca : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if (evento->type() != QEvent::KeyPress || (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter))
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(objeto, &tab);
        return true;
    }
};

// A form of its own: a field, the list over the rows above, and a field,
// within a scroll area taller than its window.
struct Formulario_Proprio
{
    QStandardItemModel linhas;
    QScrollArea janela;
    QLineEdit *antes = new QLineEdit;
    ChoiceBox *caixa = new ChoiceBox;
    QLineEdit *depois = new QLineEdit;

    Formulario_Proprio()
    {
        Monta_Linhas(linhas);
        caixa->setModel(&linhas);
        caixa->setModelColumn(1);
        caixa->installEventFilter(new Enter_Avanca(caixa));
        auto *conteudo = new QWidget;
        auto *campos = new QVBoxLayout(conteudo);
        campos->addWidget(antes);
        campos->addWidget(caixa);
        campos->addWidget(depois);
        campos->addSpacing(2000);
        janela.setWidget(conteudo);
        janela.setWidgetResizable(true);
        janela.resize(300, 300);
    }
};


// Opens the list as F4 or Alt+Down would: a click could land on a row of the
// list it opens, and choose it.
void Abre_Lista(QComboBox *caixa)
{
    caixa->showPopup();
    QVERIFY(Espera_Lista_Aberta());
    QVERIFY(caixa->view()->isVisible());
}

// Types the text after a pause longer than the keyboard interval: its first
// key starts a new search, its letters are one search however busy the
// machine is.
void Digita_Apos_Pausa(const QString &texto)
{
    {
        const Intervalo_Teclado curto(Intervalo_Pausa_ms);
        QElapsedTimer pausa;
        pausa.start();
        QTRY_VERIFY(pausa.elapsed() > Intervalo_Pausa_ms);
        Digita(texto.left(1));
    }
    Digita(texto.mid(1));
}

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
    std::unique_ptr<frmGenericoBound> grade;
    // The grid's cell typed into (its row and column).
    QPoint celula;
    int declaracao = 0;
    // A name typed is one search however busy the machine is between two keys.
    const Busca_Sem_Pausa busca;

    static void ativa(QWidget *janela)
    {
        janela->show();
        QApplication::setActiveWindow(janela);
        QVERIFY(QTest::qWaitForWindowActive(janela, Espera_Maxima_ms));
    }

    // Opens the form where the list waits, the focus in it: with no row
    // chosen, but for 60's country (BRASIL); on 31 the focus is on the new
    // row's country cell, and the list is the one the first key opens.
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
        case Pais_60:
            ambiente = std::make_unique<Lista_Teste::Ambiente>(QStringLiteral("60"));
            formulario.abre(SO_Rotinas::Descricao_Socios());
            QTest::mouseClick(formulario->cmdIncluir, Qt::LeftButton);
            caixa = formulario.lista(QStringLiteral("Co_Pais"));
            caixa->setFocus(Qt::MouseFocusReason);
            break;
        case Moeda_30:
            ambiente = std::make_unique<Lista_Teste::Ambiente>(QStringLiteral("30"));
            formulario.abre(TC_Rotinas::Descricao());
            QTest::mouseClick(formulario->cmdIncluir, Qt::LeftButton);
            formulario.preenche(QStringLiteral("Co_Tipo_Operacao"), QStringLiteral("Operações Financeiras"));
            caixa = formulario.lista(QStringLiteral("Co_Moeda"));
            caixa->setFocus(Qt::MouseFocusReason);
            break;
        case Pais_31:
            abre_31();
            return;
        }
        QTRY_COMPARE(QApplication::focusWidget(), caixa);
        QCOMPARE(caixa->currentText(), lista == Pais_60 ? QStringLiteral("BRASIL") : QString());
    }

    // Sheet 31 of an export operation of sheet 30, empty, its new row's
    // country cell current.
    void abre_31()
    {
        ambiente = std::make_unique<Lista_Teste::Ambiente>(QStringLiteral("31"));
        Lista_Teste::Insere(QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR"), ambiente->declaracao,
                            {{{"In_Ficha", "30"}, {"Nu_Ordem", 1}, {"Co_Tipo_Operacao", "2"}, {"Va_Total", 100}}});
        VarPublica::Seq_Exportacao_Corrente =
            Teste::Valor(QStringLiteral("SELECT In_Seq_Ent_Sai FROM TC_ENTRADAS_SAIDAS_EXTERIOR")).toInt();
        // The form builds its grid through the sheet forms' registry.
        Registro_Fichas_Linhas::Registra();
        grade = std::make_unique<frmGenericoBound>();
        grade->resize(1000, 700);
        ativa(grade.get());
        Config_Bound::Lista_Bound *linhas = grade->Lista();
        celula = QPoint(linhas->Definicao().Coluna_Do_Campo(QStringLiteral("Co_Pais")), linhas->Quantidade());
        grade->Grid1->setFocus(Qt::MouseFocusReason);
        grade->Grid1->setCurrentIndex(linhas->index(celula.y(), celula.x()));
        QTRY_COMPARE(QApplication::focusWidget(), grade->Grid1);
    }

    // The messages asked of the case's form.
    const ScriptedResponder &perguntas() const { return respostas ? *respostas : ambiente->respostas; }

    // The name the list shows, and the code it keeps: on 31 the cell's.
    QPair<QString, QString> escolhido(int lista, QComboBox *caixa) const
    {
        if (lista == Pais_31) {
            const QModelIndex indice = grade->Lista()->index(celula.y(), celula.x());
            return {indice.data(Qt::DisplayRole).toString(), indice.data(Qt::EditRole).toString()};
        }
        // 02's town list is the table's rows themselves.
        if (const auto *municipios = qobject_cast<const QSqlQueryModel *>(caixa->model())) {
            const QSqlRecord linha = municipios->record(caixa->currentIndex());
            return {caixa->currentText(), linha.value(QStringLiteral("Co_Municipio")).toString().trimmed()};
        }
        const auto *filtro = qobject_cast<const QSortFilterProxyModel *>(caixa->model());
        const QString codigo = filtro && caixa->currentIndex() >= 0
            ? filtro->index(caixa->currentIndex(), filtro->filterKeyColumn()).data().toString().trimmed()
            : QString();
        return {caixa->currentText(), codigo};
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
        QVERIFY2(perguntas().pedidos.isEmpty(), qPrintable(perguntas().textos().join(u'|')));
    }

private slots:
    void cleanup()
    {
        ficha.reset();
        formulario.form.reset();
        grade.reset();
        nova.reset();
        ambiente.reset();
        respostas.reset();
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
        VarPublica::Modo_Lista_CE.clear();
        VarPublica::Modo_Lista_DEL.clear();
        VarPublica::Modo_Lista_SO.clear();
        VarPublica::Modo_Lista_TC.clear();
        VarPublica::Seq_Exportacao_Corrente = 0;
    }

    // Down chooses the first row before the typing, where a row is chosen
    // first; an open list is opened, typed into, and its highlighted row
    // chosen with Enter.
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
            Abre_Lista(caixa);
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
    // space bar and Enter on sheet 02 (but for a blank that a row's name goes
    // on with, which is part of the name), Enter on a record list and in the
    // dialog; F4 opens none. Enter and Tab in the open list choose the row
    // typed and move on too.
    void keys_that_move_on_from_a_list_data()
    {
        QTest::addColumn<int>("lista");
        QTest::addColumn<bool>("aberta");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<bool>("sai");
        QTest::newRow("02 space bar after a whole name") << int(Municipio_02) << false << "BAURU" << int(Qt::Key_Space)
                                                         << "BAURU" << true;
        QTest::newRow("02 space bar within a name") << int(Municipio_02) << false << "SAO" << int(Qt::Key_Space)
                                                    << "SAO BENTO DO SAPUCAI" << false;
        QTest::newRow("02 Enter") << int(Municipio_02) << false << "SOROCABA" << int(Qt::Key_Return) << "SOROCABA" << true;
        QTest::newRow("02 F4") << int(Municipio_02) << false << "SOROCABA" << int(Qt::Key_F4) << "SOROCABA" << false;
        QTest::newRow("41 Enter") << int(Pais_41) << false << "BRASIL" << int(Qt::Key_Return) << "BRASIL" << true;
        QTest::newRow("41 F4") << int(Pais_41) << false << "BRASIL" << int(Qt::Key_F4) << "BRASIL" << false;
        QTest::newRow("new declaration Enter")
            << int(Forma_Tributacao_Nova) << false << "ISENTA" << int(Qt::Key_Return) << "Isenta do IRPJ" << true;
        // In the open list the key chooses the row typed, and then does what
        // it does on the closed list.
        QTest::newRow("02 open, Enter") << int(Municipio_02) << true << "SOROCABA" << int(Qt::Key_Return) << "SOROCABA"
                                        << true;
        QTest::newRow("41 open, Enter") << int(Pais_41) << true << "BRASIL" << int(Qt::Key_Return) << "BRASIL" << true;
        QTest::newRow("new declaration open, Enter")
            << int(Forma_Tributacao_Nova) << true << "ISENTA" << int(Qt::Key_Return) << "Isenta do IRPJ" << true;
        QTest::newRow("new declaration open, Tab")
            << int(Forma_Tributacao_Nova) << true << "IMUNE" << int(Qt::Key_Tab) << "Imune do IRPJ" << true;
    }

    void keys_that_move_on_from_a_list()
    {
        QFETCH(int, lista);
        QFETCH(bool, aberta);
        QFETCH(QString, digitado);
        QFETCH(int, tecla);
        QFETCH(QString, mostrado);
        QFETCH(bool, sai);
        QComboBox *caixa = nullptr;
        abre(lista, caixa);
        if (QTest::currentTestFailed())
            return;
        if (aberta)
            Abre_Lista(caixa);
        QTest::keyClicks(Foco_Teclado(), digitado);
        QTest::keyClick(Foco_Teclado(), Qt::Key(tecla));
        QTRY_VERIFY(!caixa->view()->isVisible());
        QCOMPARE(QApplication::focusWidget() != caixa, sai);
        QCOMPARE(caixa->currentText(), mostrado);
    }

    // A name typed whole chooses the row it names, also where the row chosen
    // before begins with it or the next row begins with the name, and with
    // blanks in it; a word typed first, then a pause, makes a search of its
    // own. The key given last (Enter) goes where the user's key goes: in an
    // open list it chooses the highlighted row and then acts as on the closed
    // list, in a record list it moves on, in the grid's cell it commits the
    // cell.
    void a_name_typed_whole_chooses_the_row_it_names_data()
    {
        QTest::addColumn<int>("lista");
        QTest::addColumn<QString>("antes");   // typed first, then a pause
        QTest::addColumn<bool>("aberta");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("tecla");       // 0: none
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("60 new row on BRASIL, BRASIL typed")
            << int(Pais_60) << "" << false << "BRASIL" << 0 << "BRASIL" << "105";
        QTest::newRow("41 BRASIL typed again after a pause")
            << int(Pais_41) << "BRASIL" << false << "BRASIL" << 0 << "BRASIL" << "105";
        QTest::newRow("41 one letter twice, none chosen")
            << int(Pais_41) << "" << false << "BB" << 0 << "BAHREIN, ILHAS" << "080";
        QTest::newRow("41 one letter again after a pause")
            << int(Pais_41) << "B" << false << "B" << 0 << "BAHREIN, ILHAS" << "080";
        QTest::newRow("41 open, a name with blanks")
            << int(Pais_41) << "" << true << "SAO TOME E PRINCIPE" << int(Qt::Key_Return) << "SAO TOME E PRINCIPE" << "720";
        QTest::newRow("30 currency, a name with blanks, Enter")
            << int(Moeda_30) << "" << false << "DOLAR DOS EUA" << int(Qt::Key_Return) << "DOLAR DOS EUA" << "220";
        QTest::newRow("31 country cell, a name with blanks, Enter")
            << int(Pais_31) << "" << false << "SAO TOME E PRINCIPE" << int(Qt::Key_Return) << "SAO TOME E PRINCIPE" << "720";
        QTest::newRow("41 BRASIL typed over BRASIL (AFRETAMENTO)")
            << int(Pais_41) << "BRASIL (AF" << false << "BRASIL" << 0 << "BRASIL" << "105";
        QTest::newRow("41 a wrong letter taken out with Backspace")
            << int(Pais_41) << "" << false << "ARGR\bENTINA" << 0 << "ARGENTINA" << "063";
        QTest::newRow("31 country cell, a wrong letter taken out, Enter")
            << int(Pais_31) << "" << false << "ARGR\bENTINA" << int(Qt::Key_Return) << "ARGENTINA" << "063";
        // A blank after a whole name that a longer one goes on with waits for
        // the key that says whether the name was whole.
        QTest::newRow("41 GUIANA, a blank, a letter no name goes on with")
            << int(Pais_41) << "" << false << "GUIANA I" << 0 << "GUIANA" << "337";
        QTest::newRow("41 open, GUIANA, a blank, a letter no name goes on with, Enter")
            << int(Pais_41) << "" << true << "GUIANA I" << int(Qt::Key_Return) << "GUIANA" << "337";
        QTest::newRow("41 GUIANA, a blank, the longer name after a pause")
            << int(Pais_41) << "GUIANA " << false << "FRANCESA" << 0 << "GUIANA FRANCESA" << "325";
        QTest::newRow("41 GUIANA, two blanks, the longer name")
            << int(Pais_41) << "" << false << "GUIANA  FRANCESA" << 0 << "GUIANA FRANCESA" << "325";
        QTest::newRow("41 GUIANA, a pause, a blank, the longer name")
            << int(Pais_41) << "GUIANA" << false << " FRANCESA" << 0 << "GUIANA FRANCESA" << "325";
        QTest::newRow("41 open, GUIANA, a pause, a blank, the longer name, Enter")
            << int(Pais_41) << "GUIANA" << true << " FRANCESA" << int(Qt::Key_Return) << "GUIANA FRANCESA" << "325";
        // A name no row goes on with after the held blank: typed at once it
        // chooses nothing else; after a pause it is a new search.
        QTest::newRow("41 GUIANA, a blank, BRASIL at once")
            << int(Pais_41) << "" << false << "GUIANA BRASIL" << 0 << "GUIANA" << "337";
        QTest::newRow("41 open, GUIANA, a blank, BRASIL at once, Enter")
            << int(Pais_41) << "" << true << "GUIANA BRASIL" << int(Qt::Key_Return) << "GUIANA" << "337";
        QTest::newRow("41 GUIANA, a blank, a pause, BELGICA")
            << int(Pais_41) << "GUIANA " << false << "BELGICA" << 0 << "BELGICA" << "087";
        QTest::newRow("31 country cell, GUIANA, a blank, a pause, BELGICA, Enter")
            << int(Pais_31) << "GUIANA " << false << "BELGICA" << int(Qt::Key_Return) << "BELGICA" << "087";
        // A pause between the words of a name that is not yet whole, before
        // the blank or after it, ends nothing.
        QTest::newRow("41 COREIA, a blank: the first name that goes on with it")
            << int(Pais_41) << "" << false << "COREIA " << 0 << "COREIA REPUBLICA DA" << "190";
        QTest::newRow("41 COREIA, a pause, a blank: the same")
            << int(Pais_41) << "COREIA" << false << " " << 0 << "COREIA REPUBLICA DA" << "190";
        QTest::newRow("41 ESTADOS, a pause, a blank, the rest")
            << int(Pais_41) << "ESTADOS" << false << " UNIDOS" << 0 << "ESTADOS UNIDOS" << "249";
        QTest::newRow("41 COREIA, a pause, a blank, the rest")
            << int(Pais_41) << "COREIA" << false << " REPUBLICA DA" << 0 << "COREIA REPUBLICA DA" << "190";
        QTest::newRow("41 NOVA, a blank, a pause, the rest")
            << int(Pais_41) << "NOVA " << false << "ZELANDIA" << 0 << "NOVA ZELANDIA" << "548";
        QTest::newRow("41 open, ESTADOS, a pause, a blank, the rest, Enter")
            << int(Pais_41) << "ESTADOS" << true << " UNIDOS" << int(Qt::Key_Return) << "ESTADOS UNIDOS" << "249";
        QTest::newRow("41 open, NOVA, a blank, a pause, the rest, Enter")
            << int(Pais_41) << "NOVA " << true << "ZELANDIA" << int(Qt::Key_Return) << "NOVA ZELANDIA" << "548";
        QTest::newRow("31 country cell, COREIA, a pause, a blank, the rest, Enter")
            << int(Pais_31) << "COREIA" << false << " REPUBLICA DA" << int(Qt::Key_Return) << "COREIA REPUBLICA DA"
            << "190";
        QTest::newRow("02 open, VARGEM GRANDE, a pause, a blank, the rest, Enter")
            << int(Municipio_02) << "VARGEM GRANDE" << true << " PAULISTA" << int(Qt::Key_Return)
            << "VARGEM GRANDE PAULISTA" << "7273";
        QTest::newRow("02 open, SAO, a blank, a pause, the rest, Enter")
            << int(Municipio_02) << "SAO " << true << "PEDRO DO TURVO" << int(Qt::Key_Return) << "SAO PEDRO DO TURVO"
            << "7111";
    }

    void a_name_typed_whole_chooses_the_row_it_names()
    {
        QFETCH(int, lista);
        QFETCH(QString, antes);
        QFETCH(bool, aberta);
        QFETCH(QString, digitado);
        QFETCH(int, tecla);
        QFETCH(QString, mostrado);
        QFETCH(QString, codigo);
        QComboBox *caixa = nullptr;
        abre(lista, caixa);
        if (QTest::currentTestFailed())
            return;
        if (aberta)
            Abre_Lista(caixa);
        if (!antes.isEmpty()) {
            Digita(antes);
            Digita_Apos_Pausa(digitado);
        } else {
            Digita(digitado);
        }
        if (tecla)
            QTest::keyClick(Foco_Teclado(), Qt::Key(tecla));
        if (caixa)
            QTRY_VERIFY(!caixa->view()->isVisible());
        // The grid's cell is committed once the key is handled.
        QTRY_COMPARE(escolhido(lista, caixa), qMakePair(mostrado, codigo));
        QVERIFY2(perguntas().pedidos.isEmpty(), qPrintable(perguntas().textos().join(u'|')));
        // A record list's Enter moves on from its list.
        if (lista == Moeda_30)
            QVERIFY(QApplication::focusWidget() != caixa);
    }

    // The list's own rules, on a model of its own whose second column is
    // shown: the keys typed into the closed box (or into the list opened
    // first, then chosen with Enter; "\b" is Backspace, "↓" the down arrow,
    // "⇱" Home, "⇧" Shift alone, "|" a pause longer than the keyboard
    // interval), the row chosen, how many times `activated` was emitted, and
    // whether the list is open after the keys.
    void the_lists_own_rules_data()
    {
        QTest::addColumn<int>("escolhida");
        QTest::addColumn<bool>("abre");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("ativacoes");
        QTest::addColumn<bool>("aberta");
        const int nenhum = int(Qt::NoModifier);
        // The rows of Monta_Linhas.
        QTest::newRow("a disabled row is skipped") << -1 << false << "BR" << nenhum << 4 << 2 << false;
        QTest::newRow("one letter again and again, a disabled row skipped")
            << -1 << false << "BBB" << nenhum << 4 << 3 << false;
        QTest::newRow("a name over its own row stays") << 1 << false << "BETA" << nenhum << 1 << 2 << false;
        QTest::newRow("a name with a blank") << -1 << false << "DELTA S" << nenhum << 6 << 2 << false;
        QTest::newRow("letters no row begins with") << 0 << false << "ALFX" << nenhum << 0 << 0 << false;
        QTest::newRow("Ctrl keys are not typing") << -1 << false << "B" << int(Qt::ControlModifier) << -1 << 0 << false;
        QTest::newRow("Alt keys are not typing") << 0 << false << "B" << int(Qt::AltModifier) << 0 << 0 << false;
        QTest::newRow("the space bar with no search opens the list") << 0 << false << " " << nenhum << 0 << 0 << true;
        QTest::newRow("open, a name with a blank") << -1 << true << "DELTA S" << nenhum << 6 << 1 << true;
        QTest::newRow("open, a lone blank starts no search") << -1 << true << " B" << nenhum << 1 << 1 << true;
        QTest::newRow("open, Ctrl keys are not typing") << 0 << true << "D" << int(Qt::ControlModifier) << 0 << 1 << true;
        // Letters compared without their accents, on either side.
        QTest::newRow("a name typed without its accents") << -1 << false << "SOCIO OU" << nenhum << 7 << 1 << false;
        QTest::newRow("open, a name typed without its accents")
            << -1 << true << "NAO RESIDENTE SEM" << nenhum << 10 << 1 << true;
        QTest::newRow("a name typed with an accent its row has not")
            << -1 << false << "DELTÁ SUL" << nenhum << 6 << 2 << false;
        QTest::newRow("a row's whole text over a longer row that begins with it")
            << 12 << false << "BRASIL" << nenhum << 11 << 3 << false;
        // Backspace within a search, and after a pause.
        QTest::newRow("a wrong letter taken out") << -1 << false << "DELTAX\b SUL" << nenhum << 6 << 2 << false;
        QTest::newRow("open, a wrong letter taken out") << -1 << true << "DELTAX\b SUL" << nenhum << 6 << 1 << true;
        QTest::newRow("the only letter taken out goes back to the row chosen before")
            << 0 << false << "D\b" << nenhum << 0 << 2 << false;
        QTest::newRow("Backspace with no search running changes nothing")
            << 1 << false << "D|\b" << nenhum << 5 << 1 << false;
        QTest::newRow("open, Backspace with no search running changes nothing")
            << 1 << true << "D|\b" << nenhum << 5 << 1 << true;
        // Any other key ends a search: Backspace after it has none to take a
        // letter out of, and a letter after it starts a new one.
        QTest::newRow("Backspace after an arrow changes nothing") << -1 << false << "D↓\b" << nenhum << 6 << 2 << false;
        QTest::newRow("Backspace after Home changes nothing")
            << -1 << false << "DELTA S⇱\b" << nenhum << 0 << 3 << false;
        QTest::newRow("a letter after an arrow starts a new search") << -1 << false << "B↓E" << nenhum << 2 << 2 << false;
        QTest::newRow("Shift pressed for a capital is part of the typing")
            << -1 << false << "DELT⇧A ⇧S" << nenhum << 6 << 2 << false;
        // A blank after a whole name that a longer one goes on with is held,
        // the name's row chosen, and the next key decides.
        QTest::newRow("a blank after a whole name keeps its row") << -1 << false << "BRASIL " << nenhum << 11 << 3 << false;
        QTest::newRow("open, a blank after a whole name keeps its row")
            << -1 << true << "BRASIL " << nenhum << 11 << 1 << true;
        QTest::newRow("the key after it goes on with the longer name")
            << -1 << false << "BRASIL (" << nenhum << 12 << 4 << false;
        QTest::newRow("a letter after it that does not go on leaves the row named")
            << -1 << false << "BRASIL A" << nenhum << 11 << 3 << false;
        QTest::newRow("open, a letter after it that does not go on leaves the row named")
            << -1 << true << "BRASIL A" << nenhum << 11 << 1 << true;
        // The rest of that burst is one search that names no row: nothing
        // else is chosen; after a pause a new search begins.
        QTest::newRow("the keys after the one that ended it choose nothing else")
            << -1 << false << "BRASIL AD" << nenhum << 11 << 3 << false;
        QTest::newRow("open, the keys after the one that ended it choose nothing else")
            << -1 << true << "BRASIL BETA" << nenhum << 11 << 1 << true;
        QTest::newRow("after the burst and a pause, a new search")
            << -1 << false << "BRASIL AL|DELTA" << nenhum << 5 << 4 << false;
        // No pause ends the name after a held blank.
        QTest::newRow("the key after it goes on with the longer name after a pause")
            << -1 << false << "BRASIL |(" << nenhum << 12 << 4 << false;
        QTest::newRow("a letter that does not go on, after a pause, begins a new search")
            << -1 << false << "BRASIL |A" << nenhum << 0 << 4 << false;
        QTest::newRow("a name that does not go on, after a pause, is chosen")
            << -1 << false << "BRASIL |DELTA" << nenhum << 5 << 4 << false;
        // A blank after a pause after a whole name that a longer one goes on
        // with is held as one typed at once; where no row goes on with the
        // name and a blank it is no typing, and the closed box opens its list
        // on it.
        QTest::newRow("a blank after a pause after a whole name, then the longer name")
            << -1 << false << "BRASIL| (" << nenhum << 12 << 4 << false;
        QTest::newRow("open, a blank after a pause after a whole name, then the longer name")
            << -1 << true << "BRASIL| (" << nenhum << 12 << 1 << true;
        QTest::newRow("a blank after a pause after a whole name, then a letter no name goes on with")
            << -1 << false << "BRASIL| X" << nenhum << 11 << 3 << false;
        QTest::newRow("a blank after a pause after a name no longer one goes on with")
            << -1 << false << "ALFA| " << nenhum << 0 << 1 << true;
        QTest::newRow("a blank after a pause after a part of a name no row goes on with")
            << -1 << false << "BRAS| " << nenhum << 11 << 3 << true;
        // A name not yet whole: the blank that a row goes on with is held as
        // after a whole name, after a pause too, and a pause after it ends
        // nothing; within a word a pause still begins a new search.
        QTest::newRow("a part of a name, a pause, a blank, the rest")
            << -1 << false << "NAO| RESIDENTE S" << nenhum << 10 << 2 << false;
        QTest::newRow("open, a part of a name, a pause, a blank, the rest")
            << -1 << true << "NAO| RESIDENTE S" << nenhum << 10 << 1 << true;
        QTest::newRow("a part of a name, a blank, a pause, the rest")
            << -1 << false << "NAO |RESIDENTE S" << nenhum << 10 << 2 << false;
        QTest::newRow("a part of a name, a pause, a blank, a letter no row goes on with")
            << -1 << false << "NAO| X" << nenhum << 9 << 1 << false;
        QTest::newRow("a part of a name, a blank, a pause, a name no row goes on with")
            << -1 << false << "NAO |DELTA" << nenhum << 5 << 2 << false;
        QTest::newRow("a pause within a word begins a new search") << -1 << false << "DELT|A" << nenhum << 0 << 2 << false;
        QTest::newRow("a second blank is one with it") << -1 << false << "BRASIL  (" << nenhum << 12 << 4 << false;
        QTest::newRow("a second blank after a pause, then the longer name")
            << -1 << false << "BRASIL | |(" << nenhum << 12 << 4 << false;
        QTest::newRow("open, a second blank is one with it") << -1 << true << "BRASIL  (" << nenhum << 12 << 1 << true;
        QTest::newRow("Backspace takes the held blank out") << -1 << false << "BRASIL \b (" << nenhum << 12 << 4 << false;
        QTest::newRow("Backspace after a pause takes the held blank out")
            << -1 << false << "BRASIL |\b (" << nenhum << 12 << 4 << false;
        QTest::newRow("two blanks count as one") << -1 << false << "NAO  RESIDENTE S" << nenhum << 10 << 2 << false;
    }

    void the_lists_own_rules()
    {
        QFETCH(int, escolhida);
        QFETCH(bool, abre);
        QFETCH(QString, digitado);
        QFETCH(int, modificadores);
        QFETCH(int, linha);
        QFETCH(int, ativacoes);
        QFETCH(bool, aberta);
        QStandardItemModel linhas;
        Monta_Linhas(linhas);
        ChoiceBox caixa;
        caixa.setModel(&linhas);
        caixa.setModelColumn(1);
        caixa.setCurrentIndex(escolhida);
        ativa(&caixa);
        caixa.setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), &caixa);
        QSignalSpy ativada(&caixa, &QComboBox::activated);
        if (abre)
            Abre_Lista(&caixa);
        const QStringList partes = digitado.split(u'|');
        Digita(partes.front(), Qt::KeyboardModifiers(modificadores));
        for (const QString &parte : partes.mid(1))
            Digita_Apos_Pausa(parte);
        QCOMPARE(caixa.view()->isVisible(), aberta);
        if (abre) {
            QTest::keyClick(caixa.view(), Qt::Key_Return);
            QTRY_VERIFY(!caixa.view()->isVisible());
        }
        QCOMPARE(caixa.currentIndex(), linha);
        QCOMPARE(ativada.size(), ativacoes);
        if (ativacoes > 0)
            QCOMPARE(ativada.last().at(0).toInt(), linha);
    }

    // A key typed after the keys (each 60 ms after the one before, "" for
    // none) goes on with the search where some enabled row's name goes on
    // with the keys and it, compared as the search compares: a form whose
    // space bar moves on from the list lets such a blank into the name. Such
    // a blank, after a whole name or a part of one, at once or after a pause,
    // is held, the row reached kept, and the key after it decides, however
    // late: typing that no row goes on with ends the name typed, and the form
    // moves on with it; a second blank is one with the held one.
    void a_key_goes_on_with_a_name_that_a_row_goes_on_with_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<bool>("pausa");   // the key comes after a pause longer than the keyboard interval
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<bool>("continua");
        QTest::addColumn<bool>("encerra");   // the key ends the name typed whole before a held blank
        const int nenhum = int(Qt::NoModifier), ctrl = int(Qt::ControlModifier);
        // The rows of Monta_Linhas.
        QTest::newRow("a word a longer name goes on with") << "DELTA" << " " << false << nenhum << true << false;
        QTest::newRow("two words a longer name goes on with")
            << "NAO RESIDENTE" << " " << false << nenhum << true << false;
        QTest::newRow("in lower case, without the accent") << "socio" << " " << false << nenhum << true << false;
        QTest::newRow("a second blank, as one") << "NAO " << " " << false << nenhum << true << false;
        QTest::newRow("a whole name no row goes on with") << "ALFA" << " " << false << nenhum << false << false;
        QTest::newRow("a name with a blank no row goes on with") << "DELTA SUL" << " " << false << nenhum << false << false;
        QTest::newRow("letters no row begins with") << "DX" << " " << false << nenhum << false << false;
        QTest::newRow("no search running") << "" << " " << false << nenhum << false << false;
        QTest::newRow("after a pause, a part of a name no row goes on with")
            << "DELT" << " " << true << nenhum << false << false;
        QTest::newRow("after a pause, a whole name no row goes on with") << "ALFA" << " " << true << nenhum << false
                                                                         << false;
        QTest::newRow("with Ctrl") << "DELTA" << " " << false << ctrl << false << false;
        QTest::newRow("a letter no row goes on with, no blank held") << "ALFA" << "X" << false << nenhum << false << false;
        // A whole name that a longer one goes on with: the list takes the
        // blank and holds it.
        QTest::newRow("a row's whole name that a longer one goes on with: the list holds the blank")
            << "BRASIL" << " " << false << nenhum << true << false;
        QTest::newRow("a whole name that a longer one goes on with, after a pause: held")
            << "DELTA" << " " << true << nenhum << true << false;
        QTest::newRow("held: a key that goes on with the longer name")
            << "BRASIL " << "(" << false << nenhum << true << false;
        QTest::newRow("held: in lower case") << "delta " << "s" << false << nenhum << true << false;
        QTest::newRow("held: a letter that does not") << "BRASIL " << "X" << false << nenhum << false << true;
        QTest::newRow("held: a digit") << "DELTA " << "1" << false << nenhum << false << true;
        QTest::newRow("held: a key that goes on, after a pause") << "BRASIL " << "(" << true << nenhum << true << false;
        QTest::newRow("held: a letter that does not, after a pause") << "BRASIL " << "X" << true << nenhum << false << true;
        QTest::newRow("held: a second blank, as one") << "BRASIL " << " " << false << nenhum << true << false;
        QTest::newRow("held: a second blank after a pause") << "BRASIL " << " " << true << nenhum << true << false;
        QTest::newRow("held: with Ctrl") << "BRASIL " << "X" << false << ctrl << false << false;
        // The same after a part of a name that a longer one goes on with.
        QTest::newRow("a part of a name, after a pause: held") << "NAO" << " " << true << nenhum << true << false;
        QTest::newRow("held after a part of a name: a key that goes on, after a pause")
            << "NAO " << "r" << true << nenhum << true << false;
        QTest::newRow("held after a part of a name: a digit") << "NAO " << "1" << false << nenhum << false << true;
    }

    void a_key_goes_on_with_a_name_that_a_row_goes_on_with()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, tecla);
        QFETCH(bool, pausa);
        QFETCH(int, modificadores);
        QFETCH(bool, continua);
        QFETCH(bool, encerra);
        QStandardItemModel linhas;
        Monta_Linhas(linhas);
        ChoiceBox caixa;
        caixa.setModel(&linhas);
        caixa.setModelColumn(1);
        ativa(&caixa);
        caixa.setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), &caixa);
        quint64 quando = 1000;
        for (const QChar c : digitado)
            Tecla_No_Instante(&caixa, c, quando += 60);
        const int linha = caixa.currentIndex();
        const QChar c = tecla.front();
        QKeyEvent proxima(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : Qt::Key(c.toUpper().unicode()),
                          Qt::KeyboardModifiers(modificadores), tecla);
        proxima.setTimestamp(quando + (pausa ? quint64(QApplication::keyboardInputInterval()) + 1 : 60));
        QCOMPARE(caixa.continuesSearch(&proxima), continua);
        QCOMPARE(caixa.endsName(&proxima), encerra);
        // Asking changes nothing.
        QCOMPARE(caixa.currentIndex(), linha);
    }

    // The list opened on the form of its own, a name typed into it, then a
    // key (0: a click on the highlighted row): the row chosen, or the one
    // chosen before kept; `activated` as a click gives it; and the widget the
    // focus goes to, which takes the key typed next. Enter does what it does
    // on the closed list (the form moves on), Tab and Shift+Tab move on and
    // back; Escape and a click leave the focus on the list. Each key is
    // pressed in the list, and again through its window, as the window
    // system delivers it (its shortcut override first).
    void keys_that_leave_an_open_list_data()
    {
        QTest::addColumn<bool>("pelaJanela");
        QTest::addColumn<int>("escolhida");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("ativacoes");
        QTest::addColumn<QString>("foco");   // antes, caixa or depois
        const int nenhum = int(Qt::NoModifier), shift = int(Qt::ShiftModifier);
        for (const bool pelaJanela : {false, true}) {
            const auto linha = [pelaJanela](const char *nome) -> QTestData & {
                return QTest::addRow("%s%s", nome, pelaJanela ? ", through the window" : "") << pelaJanela;
            };
            linha("Enter") << -1 << "DELTA S" << int(Qt::Key_Return) << nenhum << 6 << 1 << "depois";
            linha("keypad Enter") << -1 << "DELTA S" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 6 << 1
                                   << "depois";
            linha("Tab") << -1 << "DELTA S" << int(Qt::Key_Tab) << nenhum << 6 << 1 << "depois";
            linha("Shift+Tab") << -1 << "DELTA S" << int(Qt::Key_Tab) << shift << 6 << 1 << "antes";
            linha("Shift+Tab as Backtab") << -1 << "DELTA S" << int(Qt::Key_Backtab) << shift << 6 << 1 << "antes";
            linha("Enter on the row chosen already") << 5 << "DELTA" << int(Qt::Key_Return) << nenhum << 5 << 1
                                                      << "depois";
            linha("Tab with no row highlighted") << -1 << "" << int(Qt::Key_Tab) << nenhum << -1 << 0 << "depois";
            linha("Escape keeps the row chosen before") << 0 << "DELTA S" << int(Qt::Key_Escape) << nenhum << 0 << 0
                                                         << "caixa";
        }
        QTest::newRow("a click on the row") << false << -1 << "DELTA S" << 0 << nenhum << 6 << 1 << "caixa";
    }

    void keys_that_leave_an_open_list()
    {
        QFETCH(bool, pelaJanela);
        QFETCH(int, escolhida);
        QFETCH(QString, digitado);
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(int, linha);
        QFETCH(int, ativacoes);
        QFETCH(QString, foco);
        Formulario_Proprio f;
        ChoiceBox *caixa = f.caixa;
        caixa->setCurrentIndex(escolhida);
        ativa(&f.janela);
        caixa->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), caixa);
        QSignalSpy ativada(caixa, &QComboBox::activated);
        Abre_Lista(caixa);
        Digita(digitado);
        if (tecla) {
            if (pelaJanela)
                Tecla_Pela_Janela(Foco_Teclado(), tecla, Qt::KeyboardModifiers(modificadores));
            else
                QTest::keyClick(Foco_Teclado(), Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
        } else {
            QAbstractItemView *lista = caixa->view();
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->currentIndex()).center());
        }
        QTRY_VERIFY(!caixa->view()->isVisible());
        QCOMPARE(caixa->currentIndex(), linha);
        QCOMPARE(ativada.size(), ativacoes);
        QWidget *esperado = foco == u"antes" ? f.antes : foco == u"depois" ? static_cast<QWidget *>(f.depois) : caixa;
        QCOMPARE(QApplication::focusWidget(), esperado);
        if (auto *campo = qobject_cast<QLineEdit *>(esperado)) {
            Digita(QStringLiteral("BETA"));
            QCOMPARE(campo->text(), QStringLiteral("BETA"));
            QCOMPARE(caixa->currentIndex(), linha);
        }
    }

    // The list opened by Alt+Down, through its window: the row it shows
    // highlighted is its current row, from which Down moves on. With no row
    // chosen none is either, and Down goes to the first row; opened on a
    // chosen row, that row is both. Down, Down and Enter then choose the
    // second row, or the row two below the one chosen. On the form of its
    // own, and in 31's country cell, whose grid opens its list itself.
    void an_open_lists_highlighted_row_is_its_current_row_data()
    {
        QTest::addColumn<bool>("naGrade");
        QTest::addColumn<int>("escolhida");
        QTest::addColumn<int>("linha");
        // The rows of Monta_Linhas.
        QTest::newRow("no row chosen") << false << -1 << 1;
        QTest::newRow("a row chosen") << false << 5 << 7;
        QTest::newRow("a grid's list cell, no row chosen") << true << -1 << 1;
    }

    void an_open_lists_highlighted_row_is_its_current_row()
    {
        QFETCH(bool, naGrade);
        QFETCH(int, escolhida);
        QFETCH(int, linha);
        Formulario_Proprio f;
        QWidget *foco = f.caixa;
        if (naGrade) {
            FAZ(abre_31());
            foco = grade->Grid1;
        } else {
            f.caixa->setCurrentIndex(escolhida);
            ativa(&f.janela);
            f.caixa->setFocus(Qt::MouseFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), f.caixa);
        }
        Tecla_Pela_Janela(foco, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(Espera_Lista_Aberta());
        auto *caixa = qobject_cast<QComboBox *>(QApplication::activePopupWidget()->parentWidget());
        QVERIFY(caixa);
        const QAbstractItemView *lista = caixa->view();
        const auto linhaAtual = [lista] { return lista->currentIndex().row(); };
        const auto destacadas = [lista] {
            QList<int> linhas;
            for (const QModelIndex &i : lista->selectionModel()->selectedIndexes())
                linhas << i.row();
            return linhas;
        };
        QCOMPARE(linhaAtual(), escolhida);
        QCOMPARE(destacadas(), escolhida < 0 ? QList<int>{} : QList<int>{escolhida});

        Tecla_Pela_Janela(Foco_Teclado(), Qt::Key_Down);
        const int primeira = escolhida < 0 ? 0 : escolhida + 1;
        QCOMPARE(linhaAtual(), primeira);
        QCOMPARE(destacadas(), QList<int>{primeira});
        Tecla_Pela_Janela(Foco_Teclado(), Qt::Key_Down);
        const QString texto = caixa->itemText(linha);
        // Pressed in the list itself: the grid's list goes with its cell's
        // editor as the Enter chooses, and its window with it, which then
        // could not take the key's release.
        QTest::keyClick(Foco_Teclado(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), Espera_Maxima_ms);
        if (naGrade)
            QCOMPARE(escolhido(Pais_31, nullptr).first, texto);
        else
            QCOMPARE(f.caixa->currentIndex(), linha);
    }

    // In a dialog whose form gives Enter no rule of its own, Enter in the open
    // list chooses the row and goes no further, as before: only Enter on the
    // closed list presses the default button.
    void enter_in_an_open_list_of_a_dialog_presses_no_button()
    {
        QStandardItemModel linhas;
        Monta_Linhas(linhas);
        QDialog dialogo;
        auto *caixa = new ChoiceBox;
        caixa->setModel(&linhas);
        caixa->setModelColumn(1);
        auto *ok = new QPushButton(QStringLiteral("Ok"));
        ok->setDefault(true);
        auto *campos = new QVBoxLayout(&dialogo);
        campos->addWidget(caixa);
        campos->addWidget(ok);
        QSignalSpy pressionado(ok, &QPushButton::clicked);
        ativa(&dialogo);
        caixa->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), caixa);
        Abre_Lista(caixa);
        Digita(QStringLiteral("DELTA S"));
        QTest::keyClick(Foco_Teclado(), Qt::Key_Return);
        QTRY_VERIFY(!caixa->view()->isVisible());
        QCOMPARE(caixa->currentIndex(), 6);
        QCOMPARE(pressionado.size(), 0);
        QVERIFY(dialogo.isVisible());
        QCOMPARE(QApplication::focusWidget(), caixa);
        QTest::keyClick(caixa, Qt::Key_Return);
        QCOMPARE(pressionado.size(), 1);
    }

    // The wheel over the closed list scrolls the form under it, whether the
    // list has the focus or not, and neither changes its row nor gives it the
    // focus; over the open list it scrolls the list, whose row changes only
    // when one is chosen.
    void the_wheel_never_changes_the_row_data()
    {
        QTest::addColumn<bool>("focada");
        QTest::addColumn<bool>("aberta");
        QTest::newRow("closed, focused") << true << false;
        QTest::newRow("closed, not focused") << false << false;
        QTest::newRow("open") << true << true;
    }

    void the_wheel_never_changes_the_row()
    {
        QFETCH(bool, focada);
        QFETCH(bool, aberta);
        Formulario_Proprio f;
        ChoiceBox *caixa = f.caixa;
        caixa->setCurrentIndex(5);
        ativa(&f.janela);
        QWidget *comFoco = focada ? static_cast<QWidget *>(caixa) : f.antes;
        comFoco->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), comFoco);
        QSignalSpy ativada(caixa, &QComboBox::activated);
        if (aberta) {
            // More rows than the screen's height shows: the open list scrolls.
            for (int i = 0; i < 100; ++i)
                f.linhas.appendRow({new QStandardItem(QString::number(100 + i)), new QStandardItem(QStringLiteral("ZETA"))});
            Abre_Lista(caixa);
            QScrollBar *rolagem = caixa->view()->verticalScrollBar();
            const int antes = rolagem->value();
            Roda(caixa->view()->viewport(), rolagem->value() > rolagem->minimum() ? -1 : 1);
            QVERIFY(rolagem->value() != antes);
            QVERIFY(caixa->view()->isVisible());
            QTest::keyClick(Foco_Teclado(), Qt::Key_Escape);
            QTRY_VERIFY(!caixa->view()->isVisible());
        } else {
            QScrollBar *rolagem = f.janela.verticalScrollBar();
            QCOMPARE(rolagem->value(), 0);
            Roda(caixa, 1);
            QVERIFY(rolagem->value() > 0);
            Roda(caixa, -1);
            QCOMPARE(rolagem->value(), 0);
        }
        QCOMPARE(caixa->currentIndex(), 5);
        QCOMPARE(ativada.size(), 0);
        QCOMPARE(QApplication::focusWidget(), comFoco);
    }

    // The keyboard interval runs between the keys' own times, not the times
    // the program got round to them: keys pressed 60 ms apart make one search
    // however long the chosen row's handler takes between them, and keys
    // pressed further apart than the interval make two, however quickly
    // they are handled.
    void keys_are_timed_as_pressed_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("passo");   // ms between two keys pressed
        QTest::addColumn<bool>("lento");  // the chosen row's handler outlasts the interval
        QTest::addColumn<int>("linha");
        QTest::newRow("a name typed at once, a slow handler between the keys") << "DELTA S" << 60 << true << 6;
        QTest::newRow("two keys further apart than the interval") << "DA" << 300 << false << 0;
    }

    void keys_are_timed_as_pressed()
    {
        QFETCH(QString, digitado);
        QFETCH(int, passo);
        QFETCH(bool, lento);
        QFETCH(int, linha);
        constexpr int intervalo = 200;
        const Intervalo_Teclado teclado(intervalo);
        QStandardItemModel linhas;
        Monta_Linhas(linhas);
        ChoiceBox caixa;
        caixa.setModel(&linhas);
        caixa.setModelColumn(1);
        // A record list's dependencies read the database when a row is chosen.
        connect(&caixa, &QComboBox::activated, &caixa, [lento] {
            if (lento)
                QThread::msleep(2 * intervalo);
        });
        ativa(&caixa);
        caixa.setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), &caixa);
        quint64 quando = 1000;
        for (const QChar c : digitado) {
            Tecla_No_Instante(&caixa, c, quando);
            quando += passo;
        }
        QCOMPARE(caixa.currentIndex(), linha);
    }
};

QTEST_MAIN(tst_ChoiceBox)
#include "tst_ChoiceBox.moc"
