#include "Fichas_Cadastro_Teste.h"
#include "Registro_Provisorio_Teste.h"
#include "declaration/Registro_Fichas_Cadastro.h"
#include "declaration/frmDadContr.h"
#include "declaration/frmDadPJ.h"
#include "declaration/frmDadRepre.h"
#include "foundation/User_Types_Public.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"

#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Fichas_Cadastro_Teste;

namespace {

const QString Tabela = QStringLiteral("DECLARACAO");

QStringList Itens(const QComboBox *lista)
{
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i)
        itens << lista->itemText(i);
    return itens;
}

QTreeWidgetItem *No(QTreeWidget *arvore, const QString &inicio)
{
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
        if ((*it)->text(0).startsWith(inicio))
            return *it;
    return nullptr;
}

// A point at the left edge (0), the middle (1) or the right edge (2) of a field.
QPoint Borda(const QWidget *campo, int x)
{
    const int y = campo->height() / 2;
    return QPoint(x == 0 ? 3 : x == 1 ? campo->width() / 2 : campo->width() - 3, y);
}

// The columns whose values differ, "column: before -> after".
QStringList Diferencas(const QMap<QString, QString> &antes, const QMap<QString, QString> &depois)
{
    QStringList diferentes;
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        if (depois.value(it.key()) != it.value())
            diferentes << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> ") + depois.value(it.key());
    return diferentes;
}

QPoint Ponto(QTreeWidget *arvore, QTreeWidgetItem *no)
{
    for (QTreeWidgetItem *pai = no->parent(); pai; pai = pai->parent())
        pai->setExpanded(true);
    arvore->scrollToItem(no);
    const QRect r = arvore->visualItemRect(no);
    return QPoint(r.left() + 20, r.center().y());
}

}

class tst_frmDadPJ : public Teste_Ficha<frmDadPJ>
{
    Q_OBJECT

    QString coluna(const QString &nome) const { return Coluna(Tabela, nome, declaracao); }

    // The declaration's row, column by column ("" for a Null).
    QMap<QString, QString> linha() const
    {
        QMap<QString, QString> valores;
        QSqlQuery q(Banco::db());
        q.prepare(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"));
        q.addBindValue(declaracao);
        if (q.exec() && q.next())
            for (int i = 0; i < q.record().count(); ++i)
                valores.insert(q.record().fieldName(i), q.value(i).toString());
        return valores;
    }

    // A company in São Paulo, Ltda, accountancy, post-office box in Rio;
    // `outros` changes some of these columns.
    void criaDeclaracao(const QMap<QString, QString> &outros = {})
    {
        QVERIFY(programa->abre());
        QMap<QString, QString> cadastro{{"Co_Natureza_Juridica", "2062"},
                                        {"Co_Atividade_Economica", "6920601"},
                                        {"Co_UF_Logradouro", "SP"},
                                        {"Co_Municipio", "7107"},
                                        {"Co_UF_Caixa_Postal", "RJ"}};
        cadastro.insert(outros);
        declaracao = Cria({}, cadastro);
        QVERIFY(declaracao > 0);
    }

    void abre(const QMap<QString, QString> &outros = {})
    {
        criaDeclaracao(outros);
        mostra();
    }

private slots:
    void init() { preparaFicha(); }
    void cleanup() { encerraFicha(); }

    void the_form_shows_the_stored_row()
    {
        abre();
        QCOMPARE(ficha->TDBTNome->text(), QString("Metalurgica Horizonte Ltda"));
        QCOMPARE(ficha->tdbmNatJur->text(), QString("206-2"));
        QCOMPARE(ficha->lblNatJur->text(), QString("Sociedade Empresária Limitada"));
        QCOMPARE(ficha->TDBMAtEcon->text(), QString("69.20-6/01"));
        QCOMPARE(ficha->lblAtEcon->text(), QString("Atividades de contabilidade"));
        QCOMPARE(ficha->cmbMunicipio->currentText(), QString("SAO PAULO"));
        QVERIFY(ficha->cmbMunicipio->isEnabled());
        QCOMPARE(ficha->cmbTipo_Logradouro->currentIndex(), -1);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.No_Natureza_Juridica.trimmed(),
                 QString("Sociedade Empresária Limitada"));
    }

    // A click into an empty field at its left edge, its middle or its right
    // edge, typing and leaving it with Tab: the row holds what was typed. The
    // masked code fields show their literals (". - /") when empty, and a
    // click past the typed part must not lose the digits.
    void a_click_into_a_field_stores_what_is_typed_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<int>("x");
        const struct
        {
            const char *rotulo, *nome, *campo, *digitado, *gravado;
        } casos[] = {
            {"economic activity", "TDBMAtEcon", "Co_Atividade_Economica", "6920601", "6920601"},
            {"legal nature", "tdbmNatJur", "Co_Natureza_Juridica", "2062", "2062"},
            {"CEP", "TDBMCEP", "Nu_CEP_UF_Logradouro", "01310100", "01310100"},
            {"box CEP", "TDBMCEPCxPostal", "Nu_CEP_Caixa_Postal", "20010000", "20010000"},
            {"area code", "TDBTDDDTel", "Nu_DDD_Logradouro", "11", "11"},
            {"phone", "TDBTTel", "Nu_Telefone", "32145678", "32145678"},
            {"street", "TDBTLogradouro", "No_Logradouro", "Avenida Paulista", "Avenida Paulista"},
            {"e-mail", "TDBTEMail", "No_Email", "contato@alfa.com.br", "contato@alfa.com.br"},
        };
        for (const auto &c : casos)
            for (int x = 0; x < 3; ++x)
                QTest::addRow("%s, %s edge", c.rotulo, x == 0 ? "left" : x == 1 ? "middle" : "right")
                    << c.nome << c.campo << c.digitado << c.gravado << x;
    }

    void a_click_into_a_field_stores_what_is_typed()
    {
        QFETCH(QString, nome);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        QFETCH(int, x);
        QVERIFY(programa->abre());
        declaracao = Cria({}, {{"Co_UF_Logradouro", "SP"}, {"Co_Municipio", "7107"}, {"Co_UF_Caixa_Postal", "RJ"}});
        QVERIFY(declaracao > 0);
        mostra();
        auto *texto = ficha->findChild<QLineEdit *>(nome);
        QVERIFY(texto);
        QTest::mouseClick(texto, Qt::LeftButton, {}, Borda(texto, x));
        QCOMPARE(QApplication::focusWidget(), texto);
        QTest::keyClicks(texto, digitado);
        Sai(texto);
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->pedidos.value(0).texto));
        QCOMPARE(coluna(campo), gravado);
    }

    // Enter does nothing in a text or masked field: the focus and the text
    // stay as they were. From a list it moves to the next field.
    void enter_stays_in_a_text_field_and_moves_on_from_a_list_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("sai");
        QTest::newRow("street") << "TDBTLogradouro" << "Avenida" << false;
        QTest::newRow("CEP") << "TDBMCEP" << "01310" << false;
        QTest::newRow("municipality list") << "cmbMunicipio" << "" << true;
    }

    void enter_stays_in_a_text_field_and_moves_on_from_a_list()
    {
        QFETCH(QString, nome);
        QFETCH(QString, digitado);
        QFETCH(bool, sai);
        abre();
        auto *campo = ficha->findChild<QWidget *>(nome);
        QVERIFY(campo);
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, digitado);
        auto *texto = qobject_cast<QLineEdit *>(campo);
        const QString antes = texto ? texto->text() : QString();
        QTest::keyClick(campo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget() != campo, sai);
        if (texto)
            QCOMPARE(texto->text(), antes);
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->pedidos.value(0).texto));
    }

    // A click on the street type opens its list; a name typed into it, then
    // Enter or Tab: the row is chosen and the focus moves on to the street,
    // which keeps the whole name typed at once (its first word went into the
    // list's search, the blank moved on, and only the rest was stored).
    void a_list_opened_by_a_click_moves_on_with_the_row_typed_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("rua");
        QTest::newRow("Enter") << "avenida" << int(Qt::Key_Return) << "AV" << "RIO BRANCO";
        QTest::newRow("Tab") << "rua" << int(Qt::Key_Tab) << "R" << "DAS FLORES";
    }

    void a_list_opened_by_a_click_moves_on_with_the_row_typed()
    {
        QFETCH(QString, digitado);
        QFETCH(int, tecla);
        QFETCH(QString, tipo);
        QFETCH(QString, rua);
        // The letters typed into the list are one search however busy the machine is.
        const Busca_Sem_Pausa busca;
        abre();
        QComboBox *lista = ficha->cmbTipo_Logradouro;
        QVERIFY(Abre_Lista_Com_Clique(lista));
        QTest::keyClicks(Foco_Teclado(), digitado);
        QTest::keyClick(Foco_Teclado(), Qt::Key(tecla));
        QVERIFY(!lista->view()->isVisible());
        QCOMPARE(QApplication::focusWidget(), ficha->TDBTLogradouro);
        QTest::keyClicks(Foco_Teclado(), rua);
        Sai(ficha->TDBTLogradouro);
        QCOMPARE(coluna("Co_Tipo_Logradouro"), tipo);
        QCOMPARE(coluna("No_Logradouro"), rua);
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->pedidos.value(0).texto));
    }

    // ---------------------------------------------------------------- states

    void state_fields_take_letters_in_upper_case_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("colunaUF");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("colado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("address, typed") << "TDBMUF_Logradouro" << "Co_UF_Logradouro" << "rj" << false << "RJ";
        QTest::newRow("address, pasted") << "TDBMUF_Logradouro" << "Co_UF_Logradouro" << "mg" << true << "MG";
        QTest::newRow("box, typed") << "TDBMUF_Caixa_Postal" << "Co_UF_Caixa_Postal" << "sp" << false << "SP";
        QTest::newRow("box, digits dropped") << "TDBMUF_Caixa_Postal" << "Co_UF_Caixa_Postal" << "s1p" << false << "SP";
        QTest::newRow("box, pasted") << "TDBMUF_Caixa_Postal" << "Co_UF_Caixa_Postal" << "ba" << true << "BA";
    }

    void state_fields_take_letters_in_upper_case()
    {
        QFETCH(QString, nome);
        QFETCH(QString, colunaUF);
        QFETCH(QString, digitado);
        QFETCH(bool, colado);
        QFETCH(QString, esperado);
        abre();
        QLineEdit *uf = campo(nome);
        if (colado) {
            uf->setFocus(Qt::MouseFocusReason);
            uf->selectAll();
            QGuiApplication::clipboard()->setText(digitado);
            uf->paste();
        } else {
            Digita(uf, digitado);
        }
        QCOMPARE(uf->text(), esperado);
        Sai(uf);
        QCOMPARE(coluna(colunaUF), esperado);
        QVERIFY(respostas->pedidos.isEmpty());
    }

    void an_unknown_state_is_refused_and_the_last_valid_one_restored_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("colunaUF");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("anterior");
        QTest::newRow("address") << "TDBMUF_Logradouro" << "Co_UF_Logradouro" << "XX" << "SP";
        QTest::newRow("address, one letter") << "TDBMUF_Logradouro" << "Co_UF_Logradouro" << "S" << "SP";
        QTest::newRow("post-office box") << "TDBMUF_Caixa_Postal" << "Co_UF_Caixa_Postal" << "XX" << "RJ";
    }

    void an_unknown_state_is_refused_and_the_last_valid_one_restored()
    {
        QFETCH(QString, nome);
        QFETCH(QString, colunaUF);
        QFETCH(QString, digitado);
        QFETCH(QString, anterior);
        abre();
        QLineEdit *uf = campo(nome);
        Digita(uf, digitado);
        Sai(uf);
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY(Eh_Mensagem(respostas->pedidos[0], "999992"));
        QCOMPARE(respostas->pedidos[0].estilo, MessageService::vbCritical);
        QCOMPARE(uf->text(), anterior);
        QCOMPARE(QApplication::focusWidget(), uf);
        QCOMPARE(coluna(colunaUF), anterior);
        QCOMPARE(coluna("Co_Municipio"), QString("7107"));
        if (nome == "TDBMUF_Logradouro")
            QVERIFY(!ficha->cmbMunicipio->isEnabled());
        // What is typed next replaces the state given back.
        QTest::keyClicks(uf, QStringLiteral("MG"));
        QCOMPARE(uf->text(), QStringLiteral("MG"));
    }

    void changing_the_state_sets_the_municipality_list_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("municipio");
        QTest::addColumn<QStringList>("primeiros");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<bool>("habilitada");
        QTest::newRow("another state: cleared at once, the new state's list")
            << "RJ" << "" << QStringList{"ANGRA DOS REIS", "APERIBE", "ARARUAMA"} << 92 << true;
        QTest::newRow("the same state typed again: kept")
            << "SP" << "7107" << QStringList{"ADAMANTINA", "ADOLFO", "AGUAI"} << 645 << true;
        QTest::newRow("no state: cleared, no list") << "" << "" << QStringList{} << 0 << false;
    }

    void changing_the_state_sets_the_municipality_list()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, municipio);
        QFETCH(QStringList, primeiros);
        QFETCH(int, quantidade);
        QFETCH(bool, habilitada);
        abre();
        Digita(ficha->TDBMUF_Logradouro, digitado);
        // Before the field is left.
        QCOMPARE(coluna("Co_Municipio"), municipio);
        QCOMPARE(Itens(ficha->cmbMunicipio).mid(0, 3), primeiros);
        QCOMPARE(ficha->cmbMunicipio->count(), quantidade);
        QCOMPARE(ficha->cmbMunicipio->isEnabled(), habilitada);
        Sai(ficha->TDBMUF_Logradouro);
        QCOMPARE(coluna("Co_UF_Logradouro"), digitado);
        QCOMPARE(coluna("Co_Municipio"), municipio);
        QCOMPARE(ficha->cmbMunicipio->isEnabled(), habilitada);
        QCOMPARE(ficha->cmbMunicipio->currentIndex() >= 0, !municipio.isEmpty());
        QCOMPARE(User_Types_Public::Declaracao_Corrente.Co_UF_Logradouro.trimmed(), digitado);
        QVERIFY(respostas->pedidos.isEmpty());
    }

    // The state typed, Tab to the closed municipality list, a name typed key
    // by key (each key `passo` ms after the one before, as the user presses
    // them; "|" a pause longer than the keyboard interval, "\t" Tab, "\r"
    // Enter), then the CEP, Tab and the area code typed on at the same pace.
    // A blank that some town's name goes on with is part of the name, and the
    // town is chosen whole; two blanks are one. Such a blank, after a whole
    // name ("salto " of SALTO DE PIRAPORA) or a part of one ("vargem grande "
    // of VARGEM GRANDE PAULISTA), typed at once or after a pause, waits: a
    // next key that goes on with a longer name types it, however late; a
    // digit, at once or after a pause, moves on with the town reached and is
    // typed into the CEP; a blank, Enter or Tab moves on once. A letter no
    // town goes on with never moves on: typed at once it leaves the town
    // reached, after a pause it begins another name. A blank that no town
    // goes on with, the first key or one after a pause, moves on to the CEP
    // as Enter does. Each field keeps its own digits, and the telephone after
    // them is left as it was.
    void a_name_typed_into_the_closed_list_chooses_its_town_and_the_cep_follows_data()
    {
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("passo");
        QTest::addColumn<QString>("municipio");
        const struct
        {
            const char *digitado, *municipio;
        } nomes[] = {{"sao jose dos campos", "7099"}, {"sao paulo", "7107"}, {"ribeirao preto", "6969"}, {"sao carlos", "7079"}};
        for (const auto &n : nomes)
            for (const int passo : {60, 150})
                QTest::addRow("%s, Tab, %d ms a key", n.digitado, passo) << "SP" << QString(n.digitado) + u'\t' << passo
                                                                         << n.municipio;
        // A whole name that a longer one goes on with.
        QTest::newRow("salto, a blank") << "SP" << "salto " << 60 << "7005";
        QTest::newRow("salto, a blank, 150 ms a key") << "SP" << "salto " << 150 << "7005";
        QTest::newRow("salto, a blank, the CEP after a pause") << "SP" << "salto |" << 60 << "7005";
        QTest::newRow("sao pedro, a blank") << "SP" << "sao pedro " << 60 << "7109";
        QTest::newRow("sao pedro, a blank, the CEP after a pause") << "SP" << "sao pedro |" << 60 << "7109";
        QTest::newRow("santa barbara in MG, a blank") << "MG" << "santa barbara " << 60 << "5143";
        QTest::newRow("salto, a blank, Enter") << "SP" << "salto \r" << 60 << "7005";
        QTest::newRow("salto, a blank, Tab") << "SP" << "salto \t" << 60 << "7005";
        QTest::newRow("salto, two blanks") << "SP" << "salto  " << 60 << "7005";
        QTest::newRow("salto, two blanks, Tab") << "SP" << "salto  \t" << 60 << "7005";
        QTest::newRow("salto, a blank, Tab after a pause") << "SP" << "salto |\t" << 60 << "7005";
        // The longer name typed on, however late, and past a second blank.
        QTest::newRow("salto de pirapora, Tab") << "SP" << "salto de pirapora\t" << 60 << "7007";
        QTest::newRow("salto, a blank, a pause, de pirapora, Tab") << "SP" << "salto |de pirapora\t" << 60 << "7007";
        QTest::newRow("salto  de pirapora, two blanks, Tab") << "SP" << "salto  de pirapora\t" << 60 << "7007";
        QTest::newRow("salto, two blanks, a pause, de pirapora, Tab") << "SP" << "salto  |de pirapora\t" << 60 << "7007";
        QTest::newRow("salto, a pause, a blank, de pirapora, Tab") << "SP" << "salto| de pirapora\t" << 60 << "7007";
        QTest::newRow("sao pedro, a pause, a blank, do turvo, Tab") << "SP" << "sao pedro| do turvo\t" << 60 << "7111";
        QTest::newRow("salto, a pause, a blank, the CEP") << "SP" << "salto| " << 60 << "7005";
        QTest::newRow("salto, a pause, a blank, Tab") << "SP" << "salto| \t" << 60 << "7005";
        // A pause between the words of a name not yet whole, before the blank
        // or after it.
        QTest::newRow("vargem grande, a pause, a blank, paulista, Tab")
            << "SP" << "vargem grande| paulista\t" << 60 << "7273";
        QTest::newRow("vargem grande, a blank, a pause, paulista, Tab")
            << "SP" << "vargem grande |paulista\t" << 60 << "7273";
        QTest::newRow("sao, a pause, a blank, jose dos campos, Tab") << "SP" << "sao| jose dos campos\t" << 60 << "7099";
        QTest::newRow("sao, a pause, a blank, the CEP") << "SP" << "sao| " << 60 << "7073";
        QTest::newRow("vargem grande, a blank, a pause, the CEP") << "SP" << "vargem grande |" << 60 << "7231";
        // Another name after the held blank.
        QTest::newRow("salto, a blank, bauru at once, Tab") << "SP" << "salto bauru\t" << 60 << "7005";
        QTest::newRow("salto, a blank, a pause, bauru, Tab") << "SP" << "salto |bauru\t" << 60 << "6219";
        QTest::newRow("salto, a blank, bauru, a pause, the CEP after Tab") << "SP" << "salto bauru|\t" << 60 << "7005";
        QTest::newRow("sao pedro do turvo, Tab") << "SP" << "sao pedro do turvo\t" << 60 << "7111";
        QTest::newRow("santa barbara do leste in MG, Tab") << "MG" << "santa barbara do leste\t" << 60 << "2667";
        // Two blanks by a slip.
        QTest::newRow("sao  paulo, two blanks, Tab") << "SP" << "sao  paulo\t" << 60 << "7107";
        // Blanks that move on.
        QTest::newRow("bauru, a blank") << "SP" << "bauru " << 60 << "6219";
        QTest::newRow("sao jose dos campos, a blank") << "SP" << "sao jose dos campos " << 60 << "7099";
        QTest::newRow("a blank after a pause that no town goes on with moves on") << "SP" << "bauru| " << 60 << "6219";
        QTest::newRow("a blank with no search moves on") << "SP" << " " << 60 << "";
        QTest::newRow("Enter after a name with blanks") << "SP" << "sao jose dos campos\r" << 60 << "7099";
    }

    void a_name_typed_into_the_closed_list_chooses_its_town_and_the_cep_follows()
    {
        QFETCH(QString, uf);
        QFETCH(QString, digitado);
        QFETCH(int, passo);
        QFETCH(QString, municipio);
        const Busca_Sem_Pausa busca;
        abre({{"Co_Municipio", ""}, {"Nu_CEP_UF_Logradouro", "14010000"}, {"Nu_Telefone", "32345678"}});
        Digita(ficha->TDBMUF_Logradouro, uf);
        Sai(ficha->TDBMUF_Logradouro);
        QCOMPARE(QApplication::focusWidget(), ficha->cmbMunicipio);
        quint64 quando = 1000;
        for (const QChar c : digitado + QStringLiteral("13320000\t15")) {
            if (c == u'\t' || c == u'\r')
                QTest::keyClick(Foco_Teclado(), c == u'\t' ? Qt::Key_Tab : Qt::Key_Return);
            else if (c == u'|')
                quando += Espera_Maxima_ms;
            else
                Tecla_No_Instante(Foco_Teclado(), c, quando += passo);
        }
        QCOMPARE(QApplication::focusWidget(), ficha->TDBTDDDTel);
        Sai(Foco_Teclado());
        QCOMPARE(coluna("Co_UF_Logradouro"), uf);
        QCOMPARE(coluna("Co_Municipio"), municipio);
        QCOMPARE(coluna("Nu_CEP_UF_Logradouro"), QString("13320000"));
        QCOMPARE(coluna("Nu_DDD_Logradouro"), QString("15"));
        QCOMPARE(coluna("Nu_Telefone"), QString("32345678"));
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->pedidos.value(0).texto));
    }

    // A key that ends a whole name moves on and is typed in the next field;
    // where no other field takes the focus, it stays in the list, which keeps
    // the town named.
    void a_key_ending_the_name_stays_in_the_list_when_no_field_follows()
    {
        const Busca_Sem_Pausa busca;
        abre({{"Co_Municipio", ""}});
        Digita(ficha->TDBMUF_Logradouro, "SP");
        Sai(ficha->TDBMUF_Logradouro);
        QCOMPARE(QApplication::focusWidget(), ficha->cmbMunicipio);
        for (QWidget *campo : ficha->findChildren<QWidget *>())
            if (campo != ficha->cmbMunicipio)
                campo->setFocusPolicy(Qt::NoFocus);
        quint64 quando = 1000;
        for (const QChar c : QStringLiteral("salto 1"))
            Tecla_No_Instante(Foco_Teclado(), c, quando += 60);
        QCOMPARE(QApplication::focusWidget(), ficha->cmbMunicipio);
        QCOMPARE(ficha->cmbMunicipio->currentText(), QStringLiteral("SALTO"));
        QVERIFY(ficha->Grava_Linha());
        QCOMPARE(coluna("Co_Municipio"), QString("7005"));
    }

    void a_municipality_chosen_is_stored_when_left()
    {
        abre();
        Digita(ficha->TDBMUF_Logradouro, "RJ");
        Sai(ficha->TDBMUF_Logradouro);
        QCOMPARE(QApplication::focusWidget(), ficha->cmbMunicipio);
        ficha->cmbMunicipio->setCurrentIndex(ficha->cmbMunicipio->findText("NITEROI"));
        Sai(ficha->cmbMunicipio);
        QCOMPARE(coluna("Co_Municipio"), QString("5865"));
    }

    // ---------------------------------------------------------------- name and panel

    // Opened from the sheet tree of the main window, as the user opens it.
    void the_name_is_stored_whole_and_shown_in_the_main_window()
    {
        Registro_Fichas_Cadastro::Registra();
        Registro_Provisorio_Teste::Registra_Fichas();
        User_Types_Public::Limpa_Declaracao_Corrente();
        VarPublica::Ultima_Pasta = 0;
        MDIKova janela;
        janela.Form_Load();
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela, Espera_Maxima_ms));
        declaracao = Cria({});
        QVERIFY(declaracao > 0);
        Geral::Reabre_Visao_Declaracao(0);
        QVERIFY(qobject_cast<frmDadContr *>(janela.Formulario_Ficha()));

        const auto abreFicha = [&janela](const QString &titulo) {
            QTreeWidget *arvore = janela.trvForms[0];
            QTreeWidgetItem *no = No(arvore, titulo);
            QVERIFY2(no, qPrintable(titulo));
            QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, Ponto(arvore, no));
        };
        abreFicha("Dados Cadastrais");
        auto *pj = qobject_cast<frmDadPJ *>(janela.Formulario_Ficha());
        QVERIFY(pj);
        const QString nome = "Padaria D'Ouro & Filhos Ltda - Açaí";
        Digita(pj->TDBTNome, nome);
        Sai(pj->TDBTNome);
        QCOMPARE(Coluna(Tabela, "No_Nome_Empresarial", declaracao), nome);
        QCOMPARE(janela.lblRazao->text().trimmed(), nome);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.No_Nome_Empresarial.trimmed(), nome);

        abreFicha("Dados do Representante");
        QVERIFY(qobject_cast<frmDadRepre *>(janela.Formulario_Ficha()));
        abreFicha("Dados Cadastrais");
        pj = qobject_cast<frmDadPJ *>(janela.Formulario_Ficha());
        QVERIFY(pj);
        QCOMPARE(pj->TDBTNome->text(), nome);
        Geral::Fecha_Visao_Declaracao();
    }

    // ---------------------------------------------------------------- codes

    // A code refused gives back the stored one (none: the field is emptied)
    // while the message box still holds the window's activation, as a real
    // one does; the code typed next, with a click into the field or without,
    // is taken whole: a code given back is selected, an empty field takes the
    // digits from its first place.
    void an_unknown_code_is_refused_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("anterior");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<int>("clique");   // where the click lands: 0 left edge, 1 middle, 2 right edge, -1 none
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("rotuloNovo");
        const QString ltda = "Sociedade Empresária Limitada", contabil = "Atividades de contabilidade",
                      individual = "Empresário (Individual)", advocacia = "Serviços advocatícios";
        QTest::newRow("nature, a group heading") << "tdbmNatJur" << "0000" << "020050" << "Co_Natureza_Juridica" << "2062"
                                                 << ltda << -1 << "2135" << individual;
        QTest::newRow("nature, partly typed") << "tdbmNatJur" << "206" << "020050" << "Co_Natureza_Juridica" << "2062"
                                              << ltda << 1 << "2135" << individual;
        QTest::newRow("nature, not in the table") << "tdbmNatJur" << "9998" << "020050" << "Co_Natureza_Juridica"
                                                  << "2062" << ltda << 2 << "2135" << individual;
        QTest::newRow("nature, empty field, no click") << "tdbmNatJur" << "9998" << "020050" << "Co_Natureza_Juridica"
                                                       << "" << "" << -1 << "2135" << individual;
        QTest::newRow("activity, a heading") << "TDBMAtEcon" << "0000000" << "020070" << "Co_Atividade_Economica"
                                             << "6920601" << contabil << 0 << "6911701" << advocacia;
        QTest::newRow("activity, not in the table") << "TDBMAtEcon" << "1234567" << "020070" << "Co_Atividade_Economica"
                                                    << "6920601" << contabil << -1 << "6911701" << advocacia;
        QTest::newRow("activity, empty field, no click") << "TDBMAtEcon" << "1234567" << "020070"
                                                         << "Co_Atividade_Economica" << "" << "" << -1 << "6911701"
                                                         << advocacia;
        QTest::newRow("activity, empty field, click in the middle") << "TDBMAtEcon" << "1234567" << "020070"
                                                                    << "Co_Atividade_Economica" << "" << "" << 1
                                                                    << "6911701" << advocacia;
        QTest::newRow("activity, empty field, click at the right edge") << "TDBMAtEcon" << "1234567" << "020070"
                                                                        << "Co_Atividade_Economica" << "" << "" << 2
                                                                        << "6911701" << advocacia;
    }

    void an_unknown_code_is_refused()
    {
        QFETCH(QString, nome);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QFETCH(QString, coluna);
        QFETCH(QString, anterior);
        QFETCH(QString, rotulo);
        QFETCH(int, clique);
        QFETCH(QString, novo);
        QFETCH(QString, rotuloNovo);
        abre({{coluna, anterior}});
        QLineEdit *codigo = campo(nome);
        {
            CaixaRetemAtivacao caixa;
            Digita(codigo, digitado);
            Sai(codigo);
            QCOMPARE(respostas->pedidos.size(), 1);
            QVERIFY(caixa.devolveAtivacao(ficha.get()));
        }
        QVERIFY(Eh_Mensagem(respostas->pedidos[0], mensagem));
        QCOMPARE(respostas->pedidos[0].estilo, MessageService::vbCritical);
        QCOMPARE(Formularios::Valor_Campo(codigo), anterior);
        QCOMPARE(QApplication::focusWidget(), codigo);
        QCOMPARE(this->coluna(coluna), anterior);
        QLabel *nomeCodigo = nome == "tdbmNatJur" ? ficha->lblNatJur : ficha->lblAtEcon;
        QCOMPARE(nomeCodigo->text(), rotulo);

        if (clique >= 0)
            QTest::mouseClick(codigo, Qt::LeftButton, {}, Borda(codigo, clique));
        QTest::keyClicks(codigo, novo);
        QCOMPARE(Formularios::Valor_Campo(codigo), novo);
        Sai(codigo);
        QCOMPARE(respostas->pedidos.size(), 1);
        QCOMPARE(this->coluna(coluna), novo);
        QCOMPARE(nomeCodigo->text(), rotuloNovo);
    }

    void a_known_code_typed_is_looked_up_and_an_empty_one_clears_it()
    {
        abre();
        Digita(ficha->tdbmNatJur, "2135");
        Sai(ficha->tdbmNatJur);
        QCOMPARE(ficha->lblNatJur->text(), QString("Empresário (Individual)"));
        QCOMPARE(coluna("Co_Natureza_Juridica"), QString("2135"));
        QCOMPARE(User_Types_Public::Declaracao_Corrente.Co_Natureza_Juridica, QString("2135"));

        Digita(ficha->TDBMAtEcon, "");
        QCOMPARE(ficha->lblAtEcon->text(), QString());
        Sai(ficha->TDBMAtEcon);
        QCOMPARE(coluna("Co_Atividade_Economica"), QString());
        QVERIFY(User_Types_Public::Declaracao_Corrente.Co_Atividade_Economica.trimmed().isEmpty());
        QVERIFY(respostas->pedidos.isEmpty());
    }

    void a_nature_is_picked_in_its_tree_with_the_keyboard()
    {
        abre();
        QVERIFY(ficha->trvNatJur->isHidden());
        QTest::mouseClick(ficha->cmdNatJur, Qt::LeftButton);
        QTreeWidget *arvore = ficha->trvNatJur;
        QVERIFY(arvore->isVisible());
        QCOMPARE(QApplication::focusWidget(), arvore);
        QCOMPARE(arvore->topLevelItemCount(), 5);
        // The second group, opened; its second nature.
        QTest::keyClick(arvore, Qt::Key_Home);
        QTest::keyClick(arvore, Qt::Key_Down);
        QCOMPARE(arvore->currentItem()->text(0), QString("Entidades Empresariais"));
        QTest::keyClick(arvore, Qt::Key_Right);
        QTest::keyClick(arvore, Qt::Key_Down);
        QTest::keyClick(arvore, Qt::Key_Down);
        QCOMPARE(arvore->currentItem()->text(0), QString("2038 - Sociedade de Economia Mista"));
        QTest::keyClick(arvore, Qt::Key_Return);
        QVERIFY(arvore->isHidden());
        QCOMPARE(QApplication::focusWidget(), ficha->tdbmNatJur);
        QCOMPARE(Formularios::Valor_Campo(ficha->tdbmNatJur), QString("2038"));
        QCOMPARE(ficha->lblNatJur->text(), QString("Sociedade de Economia Mista"));
        QCOMPARE(coluna("Co_Natureza_Juridica"), QString("2038"));
        QCOMPARE(User_Types_Public::Declaracao_Corrente.No_Natureza_Juridica.trimmed(),
                 QString("Sociedade de Economia Mista"));
        // Enter on a group chooses nothing.
        QTest::mouseClick(ficha->cmdNatJur, Qt::LeftButton);
        QTest::keyClick(arvore, Qt::Key_Home);
        QTest::keyClick(arvore, Qt::Key_Return);
        QVERIFY(arvore->isVisible());
        QCOMPARE(coluna("Co_Natureza_Juridica"), QString("2038"));
    }

    void an_activity_is_picked_in_its_tree_with_the_mouse()
    {
        abre();
        QTest::mouseClick(ficha->cmdAtEcon, Qt::LeftButton);
        QTreeWidget *arvore = ficha->trvAtEcon;
        QVERIFY(arvore->isVisible());

        // A class heading: nothing chosen, the tree stays open.
        QTreeWidgetItem *classe = No(arvore, "Transporte rodoviário de carga");
        QVERIFY(classe);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, Ponto(arvore, classe));
        QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, {}, Ponto(arvore, classe));
        QVERIFY(arvore->isVisible());
        QCOMPARE(coluna("Co_Atividade_Economica"), QString("6920601"));

        // An activity whose description does not fit the label.
        QTreeWidgetItem *atividade = No(arvore, "4930202");
        QVERIFY(atividade);
        const QString descricao = "Transporte rodoviário de carga, exceto produtos perigosos e mudanças, "
                                  "intermunicipal, interestadual e internacional";
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, Ponto(arvore, atividade));
        QVERIFY(arvore->isVisible());
        QCOMPARE(coluna("Co_Atividade_Economica"), QString("4930202"));
        QCOMPARE(ficha->lblAtEcon->text(), descricao.left(110));
        QCOMPARE(ficha->lblAtEcon->toolTip(), descricao);
        QCOMPARE(User_Types_Public::Declaracao_Corrente.No_Atividade.trimmed(), descricao);

        QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, {}, Ponto(arvore, atividade));
        QVERIFY(arvore->isHidden());
        QCOMPARE(QApplication::focusWidget(), ficha->TDBMAtEcon);
        QCOMPARE(Formularios::Valor_Campo(ficha->TDBMAtEcon), QString("4930202"));

        // Shown again as the user left it, not built again.
        QTreeWidgetItem *primeiro = arvore->topLevelItem(0);
        QTest::mouseClick(ficha->cmdAtEcon, Qt::LeftButton);
        QCOMPARE(arvore->topLevelItem(0), primeiro);
        QVERIFY(atividade->parent()->isExpanded());
    }

    // An activity's heading typed by a slow typist, a pause ("|") before or
    // after the blank between its words: one name, not a new search at the
    // second word.
    void a_name_typed_into_the_activity_tree_with_a_pause_between_its_words_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::newRow("a pause, a blank, the rest") << "fabricacao| de moveis";
        QTest::newRow("a blank, a pause, the rest") << "fabricacao |de moveis";
    }

    void a_name_typed_into_the_activity_tree_with_a_pause_between_its_words()
    {
        QFETCH(QString, digitado);
        const Busca_Sem_Pausa busca;
        abre();
        QTest::mouseClick(ficha->cmdAtEcon, Qt::LeftButton);
        QTreeWidget *arvore = ficha->trvAtEcon;
        QVERIFY(arvore->isVisible());
        quint64 quando = 1000;
        for (const QChar c : digitado) {
            if (c == u'|')
                quando += Espera_Maxima_ms;
            else
                Tecla_No_Instante(arvore, c, quando += 60);
        }
        QVERIFY(arvore->currentItem());
        QCOMPARE(arvore->currentItem()->text(0), QStringLiteral("Fabricação de móveis"));
        QVERIFY(arvore->isVisible());
    }

    // Each code tree over an empty or a filled code field, opened by a click
    // on its "..." or by Tab onto it and a blank, left by Tab, Shift+Tab or
    // Esc: it closes choosing nothing, the focus back in its code field, and
    // a code typed at once replaces the field's code; no other field of the
    // row changes (the tree lies in no order of the fields: Tab would have
    // gone on to the company's name, Shift+Tab to the e-mail).
    void a_code_typed_after_leaving_a_tree_replaces_the_fields_code_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("nome");       // the code field
        QTest::addColumn<QString>("anterior");   // the field Tab leaves for the "..."
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("codigo");     // the field's code as the tree opens
        QTest::addColumn<bool>("teclas");        // opened by Tab and a blank, else by a click
        QTest::addColumn<int>("saida");          // the key that leaves the tree
        QTest::addColumn<QString>("novo");
        const struct
        {
            const char *rotulo, *botao, *nome, *anterior, *coluna, *codigo, *novo;
        } arvores[] = {
            {"nature", "cmdNatJur", "tdbmNatJur", "TDBTNome", "Co_Natureza_Juridica", "2062", "2135"},
            {"activity", "cmdAtEcon", "TDBMAtEcon", "tdbmNatJur", "Co_Atividade_Economica", "6920601", "6911701"},
        };
        const struct
        {
            const char *rotulo;
            int tecla;
        } saidas[] = {{"Tab", Qt::Key_Tab}, {"Shift+Tab", Qt::Key_Backtab}, {"Esc", Qt::Key_Escape}};
        for (const auto &a : arvores)
            for (const bool cheio : {false, true})
                for (const bool teclas : {false, true})
                    for (const auto &s : saidas)
                        QTest::addRow("%s, %s field, opened by %s, %s", a.rotulo, cheio ? "filled" : "empty",
                                      teclas ? "keys" : "a click", s.rotulo)
                            << a.botao << a.nome << a.anterior << a.coluna << (cheio ? a.codigo : "") << teclas
                            << s.tecla << a.novo;
    }

    void a_code_typed_after_leaving_a_tree_replaces_the_fields_code()
    {
        QFETCH(QString, botao);
        QFETCH(QString, nome);
        QFETCH(QString, anterior);
        QFETCH(QString, coluna);
        QFETCH(QString, codigo);
        QFETCH(bool, teclas);
        QFETCH(int, saida);
        QFETCH(QString, novo);
        abre({{coluna, codigo}});
        const QMap<QString, QString> antes = linha();
        QLineEdit *campo = this->campo(nome);
        auto *mostra = ficha->findChild<QPushButton *>(botao);
        QVERIFY(campo && mostra);
        if (teclas) {
            this->campo(anterior)->setFocus(Qt::TabFocusReason);
            Tecla_Pela_Janela(ficha.get(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), mostra);
            Tecla_Pela_Janela(ficha.get(), Qt::Key_Space);
        } else {
            Clique_Pela_Janela(mostra);
        }
        auto *arvore = qobject_cast<QTreeWidget *>(QApplication::focusWidget());
        QVERIFY(arvore && arvore->isVisible());

        Tecla_Pela_Janela(ficha.get(), saida);
        QVERIFY(arvore->isHidden());
        QCOMPARE(QApplication::focusWidget(), campo);
        Digita_Pela_Janela(ficha.get(), novo);
        QCOMPARE(Formularios::Valor_Campo(campo), novo);
        Tecla_Pela_Janela(ficha.get(), Qt::Key_Tab);
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->pedidos.value(0).texto));

        QMap<QString, QString> depois = linha();
        QCOMPARE(depois.take(coluna), novo);
        QMap<QString, QString> outras = antes;
        outras.remove(coluna);
        QCOMPARE(Diferencas(outras, depois), QStringList());
    }

    // ---------------------------------------------------------------- kinds and widths

    void pasted_text_keeps_to_the_fields_kind_and_width_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("name, cut at 150") << "TDBTNome" << "No_Nome_Empresarial" << QString(200, u'A') << QString(150, u'A');
        QTest::newRow("street, cut at 150") << "TDBTLogradouro" << "No_Logradouro" << QString(160, u'B') << QString(150, u'B');
        QTest::newRow("number, cut at 6") << "TDBTNumero" << "Nu_Numero" << "1234567" << "123456";
        QTest::newRow("complement, cut at 50") << "TDBTComplemento" << "No_Complemento" << QString(60, u'c') << QString(50, u'c');
        QTest::newRow("district, cut at 50") << "TDBTBairro" << "No_Bairro" << QString(51, u'd') << QString(50, u'd');
        QTest::newRow("area code, no letter") << "TDBTDDDTel" << "Nu_DDD_Logradouro" << "12a" << "";
        QTest::newRow("area code, cut at 4") << "TDBTDDDTel" << "Nu_DDD_Logradouro" << "011234" << "0112";
        QTest::newRow("telephone, cut at 8") << "TDBTTel" << "Nu_Telefone" << "3333444455" << "33334444";
        QTest::newRow("fax area code") << "TDBTDDDFax" << "Nu_DDD_Fax" << "21x" << "";
        QTest::newRow("fax, cut at 8") << "TDBTFax" << "Nu_Fax" << "123456789" << "12345678";
        QTest::newRow("post-office box, cut at 6") << "TDBTCxPostal" << "Nu_Caixa_Postal" << "1234567" << "123456";
        QTest::newRow("CEP with its dash: the digits") << "TDBMCEP" << "Nu_CEP_UF_Logradouro" << "01310-100" << "01310100";
        QTest::newRow("box CEP: the digits") << "TDBMCEPCxPostal" << "Nu_CEP_Caixa_Postal" << "20040020" << "20040020";
        QTest::newRow("e-mail, cut at 115") << "TDBTEMail" << "No_Email" << QString(120, u'e') << QString(115, u'e');
        QTest::newRow("e-mail, no symbol") << "TDBTEMail" << "No_Email" << "a#b@c.com" << "";
    }

    void pasted_text_keeps_to_the_fields_kind_and_width()
    {
        QFETCH(QString, nome);
        QFETCH(QString, coluna);
        QFETCH(QString, colado);
        QFETCH(QString, esperado);
        abre();
        QLineEdit *c = campo(nome);
        Cola(c, colado);
        Sai(c);
        QCOMPARE(this->coluna(coluna), esperado);
    }

    void a_cep_typed_with_its_dash_is_stored_as_digits()
    {
        abre();
        Digita(ficha->TDBMCEP, "01310-100");
        QVERIFY(ficha->TDBMCEP->hasAcceptableInput());
        Sai(ficha->TDBMCEP);
        QCOMPARE(coluna("Nu_CEP_UF_Logradouro"), QString("01310100"));
    }

    // The CEP holding 14010000, entered by Tab (the caret at its first
    // place) or by a click (its value selected), or with the caret put among
    // its digits: a blank typed into a digit's place is refused, the value
    // shown and stored kept, and a digit typed next goes where the caret
    // stood; Delete still clears a digit's place.
    void a_blank_typed_into_the_cep_is_refused_data()
    {
        QTest::addColumn<bool>("clique");   // entered by a click, else by Tab
        QTest::addColumn<int>("direita");   // Home and so many Right arrows first; -1 none
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("tecla");     // pressed after the text; 0 none
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("entered by Tab") << false << -1 << " " << 0 << "14010-000" << "14010000";
        QTest::newRow("entered by Tab, a blank then digits") << false << -1 << " 12200000" << 0 << "12200-000"
                                                             << "12200000";
        QTest::newRow("selected by a click") << true << -1 << " " << 0 << "14010-000" << "14010000";
        QTest::newRow("in the middle") << false << 2 << " " << 0 << "14010-000" << "14010000";
        QTest::newRow("in the middle, a blank then a digit") << false << 2 << " 7" << 0 << "14710-000" << "14710000";
        QTest::newRow("before the dash") << false << 5 << "  " << 0 << "14010-000" << "14010000";
        QTest::newRow("Delete still clears a place") << false << 2 << "" << int(Qt::Key_Delete) << "14 10-000"
                                                     << "14 10000";
    }

    void a_blank_typed_into_the_cep_is_refused()
    {
        QFETCH(bool, clique);
        QFETCH(int, direita);
        QFETCH(QString, digitado);
        QFETCH(int, tecla);
        QFETCH(QString, mostrado);
        QFETCH(QString, gravado);
        abre({{"Nu_CEP_UF_Logradouro", "14010000"}});
        QLineEdit *cep = ficha->TDBMCEP;
        if (clique) {
            QTest::mouseClick(cep, Qt::LeftButton, {}, Borda(cep, 1));
            QCOMPARE(cep->selectedText(), QString("14010-000"));
        } else {
            ficha->cmbMunicipio->setFocus(Qt::TabFocusReason);
            Sai(ficha->cmbMunicipio);
        }
        QCOMPARE(QApplication::focusWidget(), cep);
        if (direita >= 0) {
            QTest::keyClick(cep, Qt::Key_Home);
            for (int i = 0; i < direita; ++i)
                QTest::keyClick(cep, Qt::Key_Right);
        }
        QTest::keyClicks(cep, digitado);
        if (tecla)
            QTest::keyClick(cep, Qt::Key(tecla));
        QCOMPARE(cep->displayText(), mostrado);
        Sai(cep);
        QCOMPARE(coluna("Nu_CEP_UF_Logradouro"), gravado);
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->pedidos.value(0).texto));
    }

    void ctrl_v_pastes_no_letter_into_a_digit_field()
    {
        abre();
        QGuiApplication::clipboard()->setText("12a");
        ficha->TDBTDDDTel->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(ficha->TDBTDDDTel, Qt::Key_V, Qt::ControlModifier);
        Sai(ficha->TDBTDDDTel);
        QVERIFY(!coluna("Nu_DDD_Logradouro").contains(u'a'));
    }

    // ---------------------------------------------------------------- closing

    void a_street_type_chosen_is_stored_when_the_form_closes()
    {
        abre();
        ficha->cmbTipo_Logradouro->setFocus(Qt::MouseFocusReason);
        ficha->cmbTipo_Logradouro->setCurrentIndex(ficha->cmbTipo_Logradouro->findText("AVENIDA"));
        Digita(ficha->TDBTTel, "3333444");
        ficha->close();
        QCOMPARE(coluna("Co_Tipo_Logradouro"), QString("AV"));
        QCOMPARE(coluna("Nu_Telefone"), QString("3333444"));
    }

    void a_refused_state_gives_way_silently_when_the_form_closes()
    {
        abre();
        ficha->TDBMUF_Caixa_Postal->setFocus(Qt::MouseFocusReason);
        Digita(ficha->TDBMUF_Caixa_Postal, "XX");
        ficha->close();
        QVERIFY(respostas->pedidos.isEmpty());
        QCOMPARE(coluna("Co_UF_Caixa_Postal"), QString("RJ"));
    }

    // The main window closing (its close box, Alt+F4) speaks for a state
    // being typed before the form goes with it.
    void closing_the_main_window_refuses_an_unknown_state_first()
    {
        criaDeclaracao();
        QWidget janela;
        auto *pj = new frmDadPJ(&janela);
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela, Espera_Maxima_ms));
        Digita(pj->TDBMUF_Caixa_Postal, "ZZ");
        janela.close();
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY(Eh_Mensagem(respostas->pedidos[0], "999992"));
        QCOMPARE(coluna("Co_UF_Caixa_Postal"), QString("RJ"));
    }

    // A real box takes the focus from the form: the write that asks for is
    // held back, not dropped, and made when the box is gone.
    void an_edit_written_while_a_message_box_is_up_is_kept()
    {
        abre();
        QWidget outra;
        outra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outra, Espera_Maxima_ms));
        QApplication::setActiveWindow(ficha.get());
        QVERIFY(QTest::qWaitForWindowActive(ficha.get(), Espera_Maxima_ms));
        Caixa_Com_Acao caixa([&outra] { QApplication::setActiveWindow(&outra); });
        ficha->cmbTipo_Logradouro->setFocus(Qt::MouseFocusReason);
        ficha->cmbTipo_Logradouro->setCurrentIndex(ficha->cmbTipo_Logradouro->findText("RUA"));
        Digita(ficha->TDBMUF_Caixa_Postal, "XX");
        Sai(ficha->TDBMUF_Caixa_Postal);
        QCOMPARE(Conta_Mensagens(caixa.pedidos, "999992"), 1);
        // Written as the box closed, before anything else could write it.
        QCOMPARE(coluna("Co_Tipo_Logradouro"), QString("R"));
        QCOMPARE(coluna("Co_UF_Caixa_Postal"), QString("RJ"));
        QCOMPARE(ficha->TDBMUF_Caixa_Postal->text(), QString("RJ"));
    }
};

QTEST_MAIN(tst_frmDadPJ)
#include "tst_frmDadPJ.moc"
