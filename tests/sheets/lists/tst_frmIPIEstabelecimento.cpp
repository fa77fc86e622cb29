// The IPI establishments (sheet 19) on the one list form: the CNPJ under the
// company's root, the activity period and its checks, the type tree, the
// substitution boxes, the rows made and removed with an establishment, and
// the current establishment the tree shows.
#include "Formulario_Lista_Teste.h"
#include "foundation/UiHooks.h"
#include "foundation/widgets/Seletor_Arvore.h"
#include "sheets/forms/Grade_Linhas.h"
#include "sheets/forms/frmIPIGenericoTresColunas.h"
#include "sheets/lists/IPI_Rotinas.h"
#include "shell/Principal.h"
#include "shell/Tree_View.h"

#include <QLabel>

using namespace Lista_Teste;

namespace {

const QString Tabela = QStringLiteral("IPI_ESTABELECIMENTOS");
// The names are both columns in SQL and keys to the form's fields, so the tests can pass them as
// data.
const QString CNPJ_Estab = QStringLiteral("Nu_CNPJ_Estabelecimento"), Tipo = QStringLiteral("Co_Tipo_Estabelecimento"),
              Substituto = QStringLiteral("In_substituto"), Substituido = QStringLiteral("In_Substituido"),
              Escrituracao = QStringLiteral("In_Escrit_Eletronico"), Inicio = QStringLiteral("Da_Periodo_Inicial"),
              Fim = QStringLiteral("Da_Periodo_Final");
// The declarant is 11.222.333/0001-81; 0002-62 and 0003-43 are its other establishments.
const QString Declarante = QStringLiteral("000181"), Filial = QStringLiteral("000262"), Outra = QStringLiteral("000343");
// The tables whose rows belong to an establishment through In_Seq_Estabelecimento and must go when
// it is deleted.
const QStringList Filhas{QStringLiteral("IPI_APURACAO_SALDO"), QStringLiteral("IPI_CREDITOS_DEBITOS"),
                         QStringLiteral("IPI_REMETENTE_DESTINATARIO_MERC_INS"), QStringLiteral("IPI_ENTRADAS_SAIDAS_MERC_INS")};

// The usual declaration moved to start on 1 April, so that January to March fall outside it; its
// end stays at 31 December.
tpNovaDeclaracao Desde_Abril()
{
    tpNovaDeclaracao d = Nova();
    d.Da_Periodo_Inicial = QStringLiteral("0104");
    return d;
}

// The total over the four tables, not a count for each. An establishment with the six line rows
// and one row in each of the other three tables gives 9.
int Filhos(int seq)
{
    int n = 0;
    for (const QString &t : Filhas)
        n += Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Seq_Estabelecimento = ?").arg(t), {seq});
    return n;
}

}

// Two ways in: abre opens the form on an empty table, for tests that add through it, while tests
// about stored rows build the environment, insert, and open the form afterwards. The hooks set in
// init record what the form tells the tree.
class tst_frmIPIEstabelecimento : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    Formulario f;
    QList<QPair<QString, int>> filhosArvore;   // title, count
    QStringList nosCorrentes;

    // For tests that begin without establishments. Rows inserted after this call would not be in
    // the list the form has already loaded.
    void abre(tpNovaDeclaracao registro = Nova())
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("19"), registro);
        f.abre(IPI_Rotinas::Descricao_Estabelecimentos());
    }

    int estabelecimentos() const { return Conta(QStringLiteral("SELECT count(*) FROM ") + Tabela); }
    // The argument goes into the SQL as it is, so it may be an expression joining several columns
    // as well as one name. Rows come in key order, split by semicolons.
    QString coluna(const QString &c) const
    {
        return Teste::Valor(QStringLiteral("SELECT group_concat(%1, ';') FROM (SELECT * FROM %2 ORDER BY In_Seq_Estabelecimento)")
                                .arg(c, Tabela))
            .toString();
    }

    // A stored establishment of the period ddmmddmm, with a monthly ledger
    // row for each month between the two dates; its key.
    int guarda(const QString &cnpj, const QString &periodo) const
    {
        // Written by SQL, past the form's checks, so that periods the form would refuse can be
        // stored too.
        Insere(Tabela, ambiente->declaracao,
               {{{"Nu_CNPJ_Estabelecimento", cnpj}, {"Co_Tipo_Estabelecimento", "01"}, {"In_Escrit_Eletronico", "1"},
                 {"Da_Periodo_Inicial", periodo.left(4)}, {"Da_Periodo_Final", periodo.mid(4)},
                 {"In_Cria_IPI_Meses", IPI_Rotinas::Mascara_Meses(periodo.left(4), periodo.mid(4))}}});
        // The highest key is that of the row just inserted.
        const int seq = Teste::Valor(QStringLiteral("SELECT max(In_Seq_Estabelecimento) FROM ") + Tabela).toInt();
        // The smaller and the larger month are taken because a stored period may end before it
        // starts: 01063105 (1 June to 31 May) gives ledger rows for May and June.
        const int primeiro = qMin(periodo.mid(2, 2).toInt(), periodo.mid(6, 2).toInt());
        const int ultimo = qMax(periodo.mid(2, 2).toInt(), periodo.mid(6, 2).toInt());
        for (int m = primeiro; m <= ultimo; ++m)
            Consulta(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo) VALUES (?, ?, '00')"),
                     {seq, QStringLiteral("%1").arg(m, 2, 10, QChar(u'0'))});
        return seq;
    }

    // Something in a stored ledger month, by month: January a movement
    // without amounts, February a creditor balance without movement, March
    // both.
    void daValores(int seq, const QString &mes) const
    {
        // Three different ways for a month to hold something, since the question 190180 must count
        // each of them: an answered movement by itself, a balance carried over without movement
        // (250,5 creditor), and real amounts (80 debtor). A month other than 01 and 02 gets the
        // third.
        const QString atribuicoes = mes == u"01"   ? QStringLiteral("In_Movimento = '1'")
                                    : mes == u"02" ? QStringLiteral("In_Movimento = '2', Linha_01 = 250.5, Linha_04 = 250.5, "
                                                                    "In_Credor_Devedor = '1'")
                                                   : QStringLiteral("In_Movimento = '1', Linha_02 = 80, Linha_04 = 80, "
                                                                    "In_Credor_Devedor = '2'");
        Consulta(QStringLiteral("UPDATE IPI_APURACAO_SALDO SET %1 WHERE In_Seq_Estabelecimento = ? AND In_Mes = ?").arg(atribuicoes),
                 {seq, mes});
    }

    // The order is that of text, not of numbers, so a month stored as 5 comes after 12. The rows
    // are not filtered by establishment, which serves the tests that store just one.
    QString mesesGuardados() const
    {
        return Teste::Valor(QStringLiteral("SELECT group_concat(In_Mes, ' ') FROM (SELECT In_Mes FROM IPI_APURACAO_SALDO "
                                           "ORDER BY In_Mes)"))
            .toString();
    }

    // Types into a masked field, from its first position, without leaving it.
    void digita(const QString &coluna, const QString &texto) const
    {
        // The focus stays in the field afterwards, so a check that runs while typing can be told
        // apart from one that runs on leaving.
        QLineEdit *t = f.texto(coluna);
        t->setFocus(Qt::TabFocusReason);
        t->selectAll();
        t->del();
        // The cursor is put at the start because an input mask keeps its positions after the text
        // is deleted, and typing would go on from wherever the cursor was left.
        t->setCursorPosition(0);
        QTest::keyClicks(t, texto);
    }

    // A new establishment up to its CNPJ, left for the type field.
    void inicia(const QString &seis)
    {
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        // Leaving the CNPJ is what fills the period, so this must come before a test reads or
        // types the dates.
        f.digita_e_sai(CNPJ_Estab, seis, Tipo);
    }

    void completa_e_confirma(const QString &tipo = QStringLiteral("01"))
    {
        f.preenche(Tipo, tipo);
        // The answer on electronic bookkeeping has to be given each time: a new row starts without
        // one and Ok refuses it (190095).
        f.preenche(Escrituracao, QStringLiteral("Sim"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    }

    void inclui(const QString &seis, const QString &tipo = QStringLiteral("01"))
    {
        inicia(seis);
        completa_e_confirma(tipo);
    }

private slots:
    void initTestCase() { Principal::Carrega_Nomes_Meses(); }

    void init()
    {
        filhosArvore.clear();
        nosCorrentes.clear();
        // Global hooks that capture this object, set anew for each test with empty records. Calls
        // for folders other than IPI are left out.
        UiHooks::Ajusta_Filhos_No = [this](const QString &pasta, const QString &titulo, int n) {
            if (pasta == u"IPI")
                filhosArvore << qMakePair(titulo, n);
        };
        UiHooks::Atualiza_No_Estabelecimento_Corrente = [this](const QString &, const QString &numero) {
            // Trimmed so that the number compares equal to the six digits of the constants.
            nosCorrentes << numero.trimmed();
        };
    }

    void cleanup()
    {
        // The form is destroyed before the environment it works on, and while the recording hooks
        // are still in place.
        f.form.reset();
        ambiente.reset();
        VarPublica::Modo_Lista_IPI_Estabelecimento.clear();
        User_Types_Public::Limpa_Estabelecimento_Corrente();
        // The hooks get functions that do nothing, so a later call remains valid and no longer
        // reaches this object.
        UiHooks::Ajusta_Filhos_No = [](const QString &, const QString &, int) {};
        UiHooks::Atualiza_No_Estabelecimento_Corrente = [](const QString &, const QString &) {};
    }

    void declarante_toma_o_periodo_da_declaracao()
    {
        abre(Desde_Abril());
        inicia(Declarante);
        // Typing the declarant's CNPJ is enough to bring in the declaration's dates, 1 April to 31
        // December; they are then locked, as the next checks show.
        QCOMPARE(Formularios::Valor_Campo(f.texto(Inicio)), QStringLiteral("0104"));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Fim)), QStringLiteral("3112"));
        QVERIFY(!f.campo(Inicio)->isEnabled());
        QVERIFY(!f.campo(Fim)->isEnabled());
        completa_e_confirma();
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        QCOMPARE(VarPublica::Modo_Lista_IPI_Estabelecimento, QStringLiteral("GRID"));
        // The string is the CNPJ 000181, the dates 0104 and 3112, and the mask 000111111111 with
        // April to December set.
        QCOMPARE(coluna(QStringLiteral("Nu_CNPJ_Estabelecimento || Da_Periodo_Inicial || Da_Periodo_Final || In_Cria_IPI_Meses")),
                 QStringLiteral("00018101043112000111111111"));
    }

    // Another establishment starts from the declaration's period and is
    // asked nothing for it; the six line rows of sheets 21 and 22 come with it.
    void outro_estabelecimento_cria_as_linhas_21_e_22()
    {
        abre();
        // Before a row is being added the dates are locked; they open once a CNPJ other than the
        // declarant's is given.
        QVERIFY(!f.campo(Inicio)->isEnabled());
        inicia(Filial);
        QVERIFY(f.campo(Inicio)->isEnabled());
        QCOMPARE(Formularios::Valor_Campo(f.texto(Inicio)), QStringLiteral("0101"));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Fim)), QStringLiteral("3112"));
        completa_e_confirma();
        // The dates are those of the declaration, so the question 190170 is not asked.
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        QCOMPARE(estabelecimentos(), 1);
        const int seq = Teste::Valor(QStringLiteral("SELECT In_Seq_Estabelecimento FROM ") + Tabela).toInt();
        // Each entry is sheet, column and quarter: three columns for each of the two sheets, with
        // 4 as the quarter.
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT group_concat(In_Ficha || ':' || In_Coluna || ':' || In_Trimestre, ' ') FROM "
                                             "(SELECT * FROM IPI_CREDITOS_DEBITOS WHERE In_Seq_Estabelecimento = ? "
                                             "ORDER BY In_Ficha, In_Coluna)"),
                              {seq})
                     .toString(),
                 QStringLiteral("21:1:4 21:2:4 21:3:4 22:1:4 22:2:4 22:3:4"));
        // Counted without a filter as well, so line rows made under another key would show.
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM IPI_CREDITOS_DEBITOS")), 6);
        // The row written is the current establishment, and the tree shows it.
        QCOMPARE(User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento, seq);
        // The hook may be called more than once while the row is saved, so the test asks only that
        // the call with one child is among them.
        QVERIFY(filhosArvore.contains(qMakePair(Tree_View::Titulo_Estabelecimentos, 1)));
        QCOMPARE(nosCorrentes.last(), Filial);
        // Boxes left alone are stored as 0 and the answer Sim as 1.
        QCOMPARE(coluna(QStringLiteral("In_substituto || In_Substituido || In_Escrit_Eletronico")), QStringLiteral("001"));
    }

    // Its line sheets open on the rows made with it, and a value typed there
    // lands in them.
    void fichas_21_e_22_do_estabelecimento_incluido()
    {
        abre();
        inclui(Filial);
        const int seq = User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento;
        // The list form is closed first; the establishment it left current is a global and is what
        // the line sheets open on.
        f.form.reset();
        for (const QString ficha : {QStringLiteral("21"), QStringLiteral("22")}) {
            VarPublica::Ficha_Corrente = ficha;
            auto linhas = std::make_unique<frmIPIGenericoTresColunas>();
            linhas->resize(1100, 760);
            linhas->show();
            linhas->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(linhas.get(), Espera_Maxima_ms));
            // The grid must have a current row before it can be sent to a cell.
            QVERIFY(QTest::qWaitFor([&] { return linhas->TDBGrid1->temLinhaCorrente(); }, Espera_Maxima_ms));
            QVERIFY(linhas->lblCaption->text().contains(ficha));
            QVERIFY(linhas->TDBGrid1->vaiPara(1, 3));
            QTest::keyClicks(linhas->TDBGrid1->divisaoValores(), QStringLiteral("8"));
            // No key confirms the value, so it has to be in the database by the time the sheet is
            // closed.
            linhas->close();
        }
        // Still six: the typed values went into the rows made with the establishment and added
        // none.
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM IPI_CREDITOS_DEBITOS WHERE In_Seq_Estabelecimento = ?"), {seq}), 6);
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT group_concat(In_Ficha || ':' || In_Coluna, ' ') FROM IPI_CREDITOS_DEBITOS "
                                             "WHERE In_Seq_Estabelecimento = ? AND Linha_01 = 8"),
                              {seq})
                     .toString(),
                 QStringLiteral("21:2 22:2"));
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
    }

    void periodo_diferente_pergunta_190170()
    {
        abre();
        inicia(Filial);
        // 30 June lies inside the declaration, so the date is acceptable, but the period no longer
        // equals the declaration's and Ok asks for confirmation.
        digita(Fim, QStringLiteral("3006"));
        f.preenche(Tipo, QStringLiteral("01"));
        f.preenche(Escrituracao, QStringLiteral("Não"));
        // With No the row is not written, the form stays in adding mode with the typed date, and
        // the focus goes to the end of the period.
        ambiente->respostas.responde(MessageService::vbNo);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("190170")));
        QCOMPARE(VarPublica::Modo_Lista_IPI_Estabelecimento, QStringLiteral("INCLUIR"));
        QCOMPARE(QApplication::focusWidget(), f.campo(Fim));
        QCOMPARE(estabelecimentos(), 0);
        QCOMPARE(Formularios::Valor_Campo(f.texto(Fim)), QStringLiteral("3006"));

        ambiente->respostas.responde(MessageService::vbYes);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_IPI_Estabelecimento, QStringLiteral("GRID"));
        // 3006, then the mask for January to June, then 2 for the answer Não.
        QCOMPARE(coluna(QStringLiteral("Da_Periodo_Final || In_Cria_IPI_Meses || In_Escrit_Eletronico")),
                 QStringLiteral("3006111111000000") + u'2');
    }

    // The period's own checks, as the fourth digit is typed.
    void datas_do_periodo_data()
    {
        // campo is the field under test, inicio an optional start typed beforehand, codigo the
        // message expected (empty for none) and fica what the field holds afterwards. The
        // declaration starts on 1 April, and dates are day then month.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("fica");
        // There is no 31 February, so the field is emptied; a real date outside the declaration
        // goes back to the declaration's own, as the next two rows show.
        QTest::newRow("início fora do calendário") << Inicio << "" << "3102" << "190100" << "";
        QTest::newRow("início antes da declaração") << Inicio << "" << "0101" << "190110" << "0104";
        QTest::newRow("fim antes da declaração") << Fim << "" << "1503" << "190130" << "3112";
        // 10 April is inside the declaration but before the start of 1 May typed first. This
        // refusal leaves the typed date in place.
        QTest::newRow("fim antes do início") << Fim << "0105" << "1004" << "190150" << "1004";
        // Start and end may be the same day, a period of one day.
        QTest::newRow("fim no início") << Fim << "" << "0104" << "" << "0104";
    }

    void datas_do_periodo()
    {
        QFETCH(QString, campo);
        QFETCH(QString, inicio);
        QFETCH(QString, digitado);
        QFETCH(QString, codigo);
        QFETCH(QString, fica);
        abre(Desde_Abril());
        inicia(Filial);
        if (!inicio.isEmpty())
            digita(Inicio, inicio);
        // The start typed beforehand must be accepted in silence, or the message checked below
        // could be its own.
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        digita(campo, digitado);
        if (codigo.isEmpty())
            QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        else
            QVERIFY2(Mostrou(ambiente->respostas, codigo), qPrintable(Ultima(ambiente->respostas)));
        QCOMPARE(Formularios::Valor_Campo(f.texto(campo)), fica);
        // The check runs with the fourth digit, and the focus is still in the field, whether the
        // date was refused or not.
        QCOMPARE(QApplication::focusWidget(), f.campo(campo));
    }

    void criticas_da_confirmacao_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("campo");
        // Each row leaves one required field empty and names the message and the field that Ok
        // must point to.
        QTest::newRow("sem CNPJ") << "190030" << CNPJ_Estab;
        QTest::newRow("sem tipo") << "190050" << Tipo;
        QTest::newRow("sem escrituração") << "190095" << Escrituracao;
        QTest::newRow("sem início") << "190090" << Inicio;
        QTest::newRow("sem fim") << "190120" << Fim;
    }

    void criticas_da_confirmacao()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, campo);
        abre();
        // The other cases begin with a CNPJ, which also fills the dates; here it is left empty.
        if (campo == CNPJ_Estab)
            QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        else
            inicia(Filial);
        if (campo != Tipo)
            f.preenche(Tipo, QStringLiteral("09"));
        if (campo != Escrituracao)
            f.preenche(Escrituracao, QStringLiteral("Sim"));
        // The dates come filled with the CNPJ, so they have to be emptied on purpose.
        if (campo == Inicio || campo == Fim)
            f.preenche(campo, QString());
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY2(Mostrou(ambiente->respostas, codigo), qPrintable(Ultima(ambiente->respostas)));
        QCOMPARE(QApplication::focusWidget(), f.campo(campo));
        QCOMPARE(VarPublica::Modo_Lista_IPI_Estabelecimento, QStringLiteral("INCLUIR"));
        // A refused row writes nothing and the form stays in adding mode.
        QCOMPARE(estabelecimentos(), 0);
    }

    void cnpj_invalido_ou_repetido()
    {
        abre();
        inclui(Filial);
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        // A valid number is accepted first, so there is a value for the refusal of the next one to
        // return to.
        f.digita_e_sai(CNPJ_Estab, Outra, Tipo);
        // The last two digits of a CNPJ are check digits: 43 belongs to this establishment, so 44
        // is refused on leaving the field and the number before it comes back.
        f.digita_e_sai(CNPJ_Estab, QStringLiteral("000344"), Tipo);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("190010")));
        QCOMPARE(QApplication::focusWidget(), f.campo(CNPJ_Estab));
        QCOMPARE(Formularios::Valor_Campo(f.texto(CNPJ_Estab)), Outra);

        f.digita_e_sai(CNPJ_Estab, Filial, Tipo);
        // A repeated number has valid digits and passes when the field is left; it is refused at
        // Ok, and this time the field is emptied.
        completa_e_confirma();
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("190040")));
        QCOMPARE(Formularios::Valor_Campo(f.texto(CNPJ_Estab)), QString());
        QCOMPARE(QApplication::focusWidget(), f.campo(CNPJ_Estab));
        QCOMPARE(estabelecimentos(), 1);
    }

    void substituto_desmarca_substituido()
    {
        abre();
        inicia(Filial);
        auto *substituto = qobject_cast<QCheckBox *>(f.campo(Substituto));
        auto *substituido = qobject_cast<QCheckBox *>(f.campo(Substituido));
        // Clicked near the left edge, where the box itself is drawn: the widget can be wider than
        // its text, and a click in the middle could then miss.
        QTest::mouseClick(substituido, Qt::LeftButton, {}, QPoint(2, substituido->height() / 2));
        QVERIFY(substituido->isChecked());
        // Ticking Substituto must clear the Substituido ticked just before; the row is then stored
        // as 1 and 0.
        QTest::mouseClick(substituto, Qt::LeftButton, {}, QPoint(2, substituto->height() / 2));
        QVERIFY(substituto->isChecked());
        QVERIFY(!substituido->isChecked());
        completa_e_confirma();
        QCOMPARE(coluna(QStringLiteral("In_substituto || In_Substituido")), QStringLiteral("10"));
    }

    void arvore_de_tipos()
    {
        abre();
        inicia(Filial);
        Seletor_Arvore *arvore = f->Arvore(Tipo);
        QLabel *rotulo = f->Rotulo_Codigo(Tipo);
        QVERIFY(arvore && rotulo);
        QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("cmdTipoEstab")), Qt::LeftButton);
        QVERIFY(arvore->isVisible());
        // The top level holds two headings, Industrial and Equiparados a Industrial; the types are
        // their children.
        QCOMPARE(arvore->topLevelItemCount(), 2);
        arvore->setCurrentItem(arvore->topLevelItem(1));   // a heading chooses nothing
        QCOMPARE(Formularios::Valor_Campo(f.texto(Tipo)), QString());
        QCOMPARE(rotulo->text(), QString());
        // The second child of the second heading, type 07. Making it the current item is enough to
        // fill the field and the label.
        QTreeWidgetItem *filial = arvore->topLevelItem(1)->child(1);
        QVERIFY(filial->text(0).startsWith(u"07 - "));
        arvore->setCurrentItem(filial);
        QCOMPARE(Formularios::Valor_Campo(f.texto(Tipo)), QStringLiteral("07"));
        QCOMPARE(rotulo->toolTip(), QStringLiteral("Equiparados a Industrial / Filial atacadista de estabelecimento industrial"));

        // A heading's code or an unknown one typed is refused; the label keeps the type.
        for (const QString &codigo : {QStringLiteral("00"), QStringLiteral("10")}) {
            // Both codes are refused on leaving the field: 07 returns and the focus comes back to
            // the type, although it was on its way to the next field.
            f.digita_e_sai(Tipo, codigo, Escrituracao);
            QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("190060")));
            QCOMPARE(Formularios::Valor_Campo(f.texto(Tipo)), QStringLiteral("07"));
            QCOMPARE(QApplication::focusWidget(), f.campo(Tipo));
            QVERIFY(rotulo->text().startsWith(u"Equiparados a Industrial / Filial"));
        }
        // A long name is cut at 60 characters; the tip keeps it whole.
        QCOMPARE(rotulo->text(), QStringLiteral("Equiparados a Industrial / Filial atacadista de estabelecime..."));
        // This name has 50 characters, under the limit of 60, so it is shown whole.
        f.digita_e_sai(Tipo, QStringLiteral("02"), Escrituracao);
        QCOMPARE(rotulo->text(), QStringLiteral("Industrial / Estabelecimento industrial de bebidas"));
    }

    // The type tree left by a key, over an empty type or "02": the focus
    // back in the type, and "05" typed at once is the establishment's type;
    // the boxes stay as they were (Tab would have gone on to Substituto,
    // Shift+Tab to the "...").
    void tipo_digitado_apos_deixar_a_arvore_data() { Linhas_Saida_Arvore(QStringLiteral("02")); }

    void tipo_digitado_apos_deixar_a_arvore()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, teclas);
        QFETCH(int, saida);
        abre();
        inicia(Filial);
        // An empty codigo leaves the type unfilled, so the tree is opened both with and without a
        // type to start from.
        if (!codigo.isEmpty())
            f.digita_e_sai(Tipo, codigo, Escrituracao);
        Seletor_Arvore *arvore = f.abre_arvore(Tipo, QStringLiteral("cmdTipoEstab"), teclas);
        QVERIFY(arvore);
        // The key is sent through the form's window and not to a field named here, so it lands
        // where the focus really is; the same holds for the digits typed below.
        Tecla_Pela_Janela(f.form.get(), saida);
        QVERIFY(arvore->isHidden());
        QCOMPARE(QApplication::focusWidget(), f.campo(Tipo));
        Digita_Pela_Janela(f.form.get(), QStringLiteral("05"));
        f.preenche(Escrituracao, QStringLiteral("Sim"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        // The CNPJ, the type 05 and two zeros: the digits reached the type field and neither box
        // was ticked on the way.
        QCOMPARE(coluna(QStringLiteral("Nu_CNPJ_Estabelecimento || '/' || Co_Tipo_Estabelecimento || '/' || In_substituto "
                                       "|| In_Substituido")),
                 Filial + QStringLiteral("/05/00"));
    }

    void exclusao_leva_as_fichas_do_estabelecimento()
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("19"));
        // Stored before the form opens, so that its list has both establishments from the start.
        Insere(Tabela, ambiente->declaracao,
               {{{"Nu_CNPJ_Estabelecimento", Filial}, {"Co_Tipo_Estabelecimento", "01"}, {"Da_Periodo_Inicial", "0101"},
                 {"Da_Periodo_Final", "3112"}},
                {{"Nu_CNPJ_Estabelecimento", Outra}, {"Co_Tipo_Estabelecimento", "06"}, {"Da_Periodo_Inicial", "0101"},
                 {"Da_Periodo_Final", "3112"}}});
        const int primeiro = Teste::Valor(QStringLiteral("SELECT min(In_Seq_Estabelecimento) FROM ") + Tabela).toInt();
        const int segundo = Teste::Valor(QStringLiteral("SELECT max(In_Seq_Estabelecimento) FROM ") + Tabela).toInt();
        for (int seq : {primeiro, segundo}) {
            // Six line rows from this call, plus the three inserted below, make the 9 children
            // counted at the end of the loop.
            QVERIFY(Banco::Insere_Creditos_Debitos_IPI(seq));
            Consulta(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes) VALUES (?, '01')"), {seq});
            Consulta(QStringLiteral("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, In_Ficha) VALUES (?, '23')"), {seq});
            Consulta(QStringLiteral("INSERT INTO IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha) VALUES (?, '24')"), {seq});
            QCOMPARE(Filhos(seq), 9);
        }
        f.abre(IPI_Rotinas::Descricao_Estabelecimentos());
        // Opening the form makes the first row the current establishment.
        QCOMPARE(User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento, primeiro);

        // Moving in the grid makes the row current and names the tree's node.
        f.seleciona(1);
        QCOMPARE(User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento, segundo);
        QCOMPARE(nosCorrentes.last(), Outra);

        // No keeps everything.
        ambiente->respostas.responde(MessageService::vbNo);
        // The answer No is already queued; the question 190020 comes up during this click.
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("190020")));
        QCOMPARE(estabelecimentos(), 2);

        ambiente->respostas.responde(MessageService::vbYes);
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        QCOMPARE(estabelecimentos(), 1);
        QCOMPARE(Filhos(segundo), 0);
        // Checked beside the zero for the deleted one, so that a deletion reaching too far would
        // show.
        QCOMPARE(Filhos(primeiro), 9);
        // The row that remains becomes the current establishment, so the next deletion acts on it
        // without a selection.
        QCOMPARE(User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento, primeiro);

        // The last one leaves no current establishment and hides the children.
        filhosArvore.clear();
        ambiente->respostas.responde(MessageService::vbYes);
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        QCOMPARE(estabelecimentos(), 0);
        QCOMPARE(Filhos(primeiro), 0);
        QCOMPARE(User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento, 0);
        QCOMPARE(filhosArvore, (QList<QPair<QString, int>>{{Tree_View::Titulo_Estabelecimentos, 0}}));
        // With the list empty there is nothing to delete, and the focus moves to the button that
        // adds a row.
        QVERIFY(!f->cmdExcluir->isEnabled());
        QCOMPARE(QApplication::focusWidget(), f->cmdIncluir);
    }

    // A changed period takes with it the ledger months it no longer covers,
    // in the row's own transaction.
    void mudanca_de_periodo_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<bool>("falha");
        QTest::addColumn<QString>("meses");
        QTest::addColumn<QString>("periodo");
        // From 1 March to 31 October down to 1 April to 30 June: March and July to October are
        // deleted, and periodo holds the new dates followed by the new mask.
        QTest::newRow("encurtado") << "01033110" << "01043006" << false << "04 05 06" << "01043006000111000000";
        // A longer period adds no ledger rows: the three stored months stay as they are and only
        // the dates and the mask grow.
        QTest::newRow("alongado") << "01043006" << "01013112" << false << "04 05 06" << "01013112111111111111";
        // The deletion fails, so months, dates and mask are those from before the change.
        QTest::newRow("falha ao excluir") << "01033110" << "01043006" << true << "03 04 05 06 07 08 09 10"
                                          << "01033110001111111100";
    }

    void mudanca_de_periodo()
    {
        QFETCH(QString, antes);
        QFETCH(QString, depois);
        QFETCH(bool, falha);
        QFETCH(QString, meses);
        QFETCH(QString, periodo);
        ambiente = std::make_unique<Ambiente>(QStringLiteral("19"));
        guarda(Filial, antes);
        // The trigger makes the database refuse a deletion from the ledger, so the failure falls
        // in the part of the change that removes the months.
        if (falha)
            Consulta(QStringLiteral("CREATE TRIGGER falha BEFORE DELETE ON IPI_APURACAO_SALDO BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));

        // The list is driven without the form. The stored months hold no values, so their removal
        // needs no answer from the user.
        Lista_Registros lista(IPI_Rotinas::Descricao_Estabelecimentos());
        QVERIFY(lista.Carrega_Lista());
        QVERIFY(Edita(lista, 0));
        // The pending record is taken out, given the new dates and handed back to be confirmed.
        Registro r = lista.Pendente();
        r.insert(Inicio, depois.left(4));
        r.insert(Fim, depois.mid(4));
        QCOMPARE(Confirma(lista, r), falha ? QStringLiteral("falha do banco") : QString());
        QCOMPARE(mesesGuardados(), meses);
        QCOMPARE(coluna(QStringLiteral("Da_Periodo_Inicial || Da_Periodo_Final || In_Cria_IPI_Meses")), periodo);
        // After the failure the record is still being changed; otherwise the list is back to
        // browsing.
        QCOMPARE(VarPublica::Modo_Lista_IPI_Estabelecimento, falha ? QStringLiteral("ALTERAR") : QStringLiteral("GRID"));
    }

    // The import keeps an establishment whose period the checks refuse. In
    // Alterar its period is open: left alone it is kept while another field
    // changes, and once mended its months outside go with the change; the
    // declarant's own takes the declaration's period back.
    void periodo_guardado_fora_da_declaracao_data()
    {
        // inicio and fim are what is typed, empty for a field left alone; aberto says whether the
        // dates can be edited, pergunta whether Ok asks 190170, and periodo and meses what is
        // stored at the end.
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<bool>("aberto");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("meses");
        // The start of 1 January is before the declaration's 1 April, yet with the dates untouched
        // Ok accepts it and the twelve months stay.
        QTest::newRow("início antes, só a escrituração")
            << Filial << "01013112" << "" << "" << true << false << "01013112111111111111" << "01 02 03 04 05 06 07 08 09 10 11 12";
        // The corrected dates are exactly the declaration's, so nothing is asked, and the empty
        // months of January to March go.
        QTest::newRow("início antes, corrigido")
            << Filial << "01013112" << "0104" << "" << true << false << "01043112000111111111" << "04 05 06 07 08 09 10 11 12";
        // Stored from 1 June to 31 May, with rows for May and June. Ending on 30 June makes it
        // valid but different from the declaration's period, so 190170 is asked; May goes and June
        // stays.
        QTest::newRow("fim antes do início, corrigido")
            << Filial << "01063105" << "" << "3006" << true << true << "01063006000001000000" << "06";
        // The dates are locked, but the row takes the declaration's period when saved and loses
        // January to March.
        QTest::newRow("declarante com início antes")
            << Declarante << "01013112" << "" << "" << false << false << "01043112000111111111" << "04 05 06 07 08 09 10 11 12";
        // The period differs from the declaration's, yet it lies inside it and was not changed, so
        // there is no question.
        QTest::newRow("dentro da declaração, travado")
            << Filial << "01053110" << "" << "" << false << false << "01053110000011111100" << "05 06 07 08 09 10";
    }

    void periodo_guardado_fora_da_declaracao()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, guardado);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(bool, aberto);
        QFETCH(bool, pergunta);
        QFETCH(QString, periodo);
        QFETCH(QString, meses);
        ambiente = std::make_unique<Ambiente>(QStringLiteral("19"), Desde_Abril());
        const int seq = guarda(cnpj, guardado);
        const int mesesAntes = mesesGuardados().split(u' ').size();
        QVERIFY(Banco::Insere_Creditos_Debitos_IPI(seq));
        Consulta(QStringLiteral("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, In_Ficha) VALUES (?, '23')"), {seq});
        Consulta(QStringLiteral("INSERT INTO IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha) VALUES (?, '24')"), {seq});
        // The children that are not ledger months, 6 + 1 + 1 = 8. Subtracting the months isolates
        // the rows that a change of period must leave alone.
        const int fichas21a26 = Filhos(seq) - mesesAntes;

        f.abre(IPI_Rotinas::Descricao_Estabelecimentos());
        f.seleciona(0);
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_IPI_Estabelecimento, QStringLiteral("ALTERAR"));
        QVERIFY(!f.campo(CNPJ_Estab)->isEnabled());
        QCOMPARE(f.campo(Inicio)->isEnabled(), aberto);
        QCOMPARE(f.campo(Fim)->isEnabled(), aberto);
        if (!inicio.isEmpty())
            digita(Inicio, inicio);
        if (!fim.isEmpty())
            digita(Fim, fim);
        // Typing the correction raises no message, so the count after Ok belongs to Ok alone.
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        // A change in another field, common to all the cases, shows that the row is really saved
        // even when its period is left as it was.
        f.preenche(Escrituracao, QStringLiteral("Não"));
        if (pergunta)
            ambiente->respostas.responde(MessageService::vbYes);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(ambiente->respostas.pedidos.size(), pergunta ? 1 : 0);
        if (pergunta)
            QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("190170")));
        QCOMPARE(VarPublica::Modo_Lista_IPI_Estabelecimento, QStringLiteral("GRID"));
        QCOMPARE(coluna(QStringLiteral("Da_Periodo_Inicial || Da_Periodo_Final || In_Cria_IPI_Meses")), periodo);
        QCOMPARE(coluna(Escrituracao), QStringLiteral("2"));
        QCOMPARE(mesesGuardados(), meses);
        // The months expected are subtracted from what is left, and the other eight children must
        // all still be there.
        QCOMPARE(Filhos(seq) - meses.split(u' ').size(), fichas21a26);
    }

    // A change that would delete ledger months holding values asks first,
    // naming them, No by default: No writes nothing and leaves the row in
    // edit; Yes deletes the months outside the period, those without values
    // with them (alone they go without a question, as above). The declarant
    // shows the declaration's period it takes as soon as the row opens.
    void meses_com_valores_fora_do_periodo_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QStringList>("comValores");
        QTest::addColumn<QString>("nomes");
        // The names are written as a list in Portuguese, with commas and an "e" before the last.
        QTest::newRow("declarante, janeiro a março") << Declarante << QStringList{"01", "02", "03"} << "Janeiro, Fevereiro e Março";
        QTest::newRow("filial corrigida, janeiro a março") << Filial << QStringList{"01", "02", "03"} << "Janeiro, Fevereiro e Março";
        // January and March hold nothing, so the question doesn't name them, but Yes deletes them
        // along with February.
        QTest::newRow("filial corrigida, só fevereiro") << Filial << QStringList{"02"} << "Fevereiro";
    }

    void meses_com_valores_fora_do_periodo()
    {
        QFETCH(QString, cnpj);
        QFETCH(QStringList, comValores);
        QFETCH(QString, nomes);
        ambiente = std::make_unique<Ambiente>(QStringLiteral("19"), Desde_Abril());
        const int seq = guarda(cnpj, QStringLiteral("01013112"));
        for (const QString &mes : comValores)
            daValores(seq, mes);
        const QString todos = mesesGuardados();
        f.abre(IPI_Rotinas::Descricao_Estabelecimentos());
        f.seleciona(0);
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        // The declarant's start already reads 0104 without typing; the branch's still shows the
        // stored 0101 and has to be corrected by hand.
        if (cnpj == Declarante) {
            QVERIFY(!f.campo(Inicio)->isEnabled());
        } else {
            QCOMPARE(Formularios::Valor_Campo(f.texto(Inicio)), QStringLiteral("0101"));
            digita(Inicio, QStringLiteral("0104"));
        }
        QCOMPARE(Formularios::Valor_Campo(f.texto(Inicio)), QStringLiteral("0104"));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Fim)), QStringLiteral("3112"));
        f.preenche(Escrituracao, QStringLiteral("Não"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);

        // One question only: the period now equals the declaration's, so 190170 does not come on
        // top of it.
        QCOMPARE(ambiente->respostas.pedidos.size(), 1);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("190180")));
        const MessageService::Pedido &pergunta = ambiente->respostas.pedidos.last();
        // The names must fill a line of the message by themselves, so one month too many would
        // fail the comparison.
        QVERIFY2(pergunta.texto.split(Geral::Retorna_Quebra_Linha()).contains(nomes), qPrintable(pergunta.texto));
        QCOMPARE(pergunta.botoes(), MessageService::vbYesNo);
        // The buttons count from zero, so 1 is No.
        QCOMPARE(pergunta.botaoPadrao(), 1);
        QCOMPARE(VarPublica::Modo_Lista_IPI_Estabelecimento, QStringLiteral("ALTERAR"));
        // The declarant's period stays locked: the focus stays on Ok.
        QCOMPARE(QApplication::focusWidget(), cnpj == Declarante ? static_cast<QWidget *>(f->cmdOk) : f.campo(Inicio));
        QCOMPARE(f.campo(Inicio)->isEnabled(), cnpj != Declarante);
        QCOMPARE(Formularios::Valor_Campo(f.texto(Inicio)), QStringLiteral("0104"));
        QCOMPARE(mesesGuardados(), todos);
        // The stored row still has its old dates and the answer 1, although the form already shows
        // 0104 and Não.
        QCOMPARE(coluna(QStringLiteral("Da_Periodo_Inicial || Da_Periodo_Final || In_Escrit_Eletronico")),
                 QStringLiteral("010131121"));

        ambiente->respostas.responde(MessageService::vbYes);
        // The same question comes again: the earlier No is not remembered, and the total of
        // requests becomes 2.
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(ambiente->respostas.pedidos.size(), 2);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("190180")));
        QCOMPARE(VarPublica::Modo_Lista_IPI_Estabelecimento, QStringLiteral("GRID"));
        // January to March are gone, those with values and those without, and the nine months of
        // the declaration remain.
        QCOMPARE(mesesGuardados(), QStringLiteral("04 05 06 07 08 09 10 11 12"));
        QCOMPARE(coluna(QStringLiteral("Da_Periodo_Inicial || Da_Periodo_Final || In_Cria_IPI_Meses || In_Escrit_Eletronico")),
                 QStringLiteral("01043112000111111111") + u'2');
    }

    // Months stored by another hand without their leading zero are the
    // months of their number: with the period from April, January ("1")
    // is asked about and deleted, May ("5") is inside and stays.
    void meses_guardados_sem_o_zero()
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("19"), Desde_Abril());
        const int seq = guarda(Filial, QStringLiteral("01013112"));
        // right(1) turns 01 into 1 and 05 into 5. Both get an answered movement, so both would be
        // named if both were taken to be outside the period.
        for (const QString &mes : {QStringLiteral("01"), QStringLiteral("05")})
            Consulta(QStringLiteral("UPDATE IPI_APURACAO_SALDO SET In_Mes = ?, In_Movimento = '1' "
                                    "WHERE In_Seq_Estabelecimento = ? AND In_Mes = ?"),
                     {mes.right(1), seq, mes});
        f.abre(IPI_Rotinas::Descricao_Estabelecimentos());
        f.seleciona(0);
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        digita(Inicio, QStringLiteral("0104"));
        ambiente->respostas.responde(MessageService::vbYes);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);

        QCOMPARE(ambiente->respostas.pedidos.size(), 1);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("190180")));
        const QStringList linhas = ambiente->respostas.pedidos.last().texto.split(Geral::Retorna_Quebra_Linha());
        // Janeiro has to stand alone on its line, which it would not if May were named with it.
        QVERIFY2(linhas.contains(QStringLiteral("Janeiro")), qPrintable(linhas.join(u'|')));
        QCOMPARE(VarPublica::Modo_Lista_IPI_Estabelecimento, QStringLiteral("GRID"));
        // February and March held no values and went with January. The 5 is last because the
        // months are sorted as text.
        QCOMPARE(mesesGuardados(), QStringLiteral("04 06 07 08 09 10 11 12 5"));
    }

    // The period of a stored establishment open to mending is drawn white,
    // before and after the user types into it; the locked CNPJ grey.
    void periodo_editavel_desenhado_editavel()
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("19"), Desde_Abril());
        guarda(Filial, QStringLiteral("01013112"));
        f.abre(IPI_Rotinas::Descricao_Estabelecimentos());
        f.seleciona(0);
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        const QColor branco = Formularios::Cor_Qt(Formularios::Cor_Branca), cinza = Formularios::Cor_Qt(Formularios::Cor_Cinza);
        QVERIFY(f.campo(Inicio)->isEnabled());
        QCOMPARE(Fundo(f.campo(Inicio)), branco);
        // Typing must not bring back the look of a locked field, so the colour is checked again
        // after it, in both dates.
        digita(Inicio, QStringLiteral("0104"));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Inicio)), QStringLiteral("0104"));
        QCOMPARE(Fundo(f.campo(Inicio)), branco);
        QCOMPARE(Fundo(f.campo(Fim)), branco);
        QVERIFY(!f.campo(CNPJ_Estab)->isEnabled());
        // A field that really is locked serves as the contrast: the CNPJ can't be changed on a
        // stored row.
        QCOMPARE(Fundo(f.campo(CNPJ_Estab)), cinza);
    }

    // A mended period is checked as a typed one: left outside, Ok refuses
    // it with the focus on its field.
    void periodo_corrigido_ainda_fora_e_recusado()
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("19"), Desde_Abril());
        guarda(Filial, QStringLiteral("01013112"));
        f.abre(IPI_Rotinas::Descricao_Estabelecimentos());
        f.seleciona(0);
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        // 30 November is a good end date and raises nothing by itself; the start is still the
        // stored 1 January, before the declaration.
        digita(Fim, QStringLiteral("3011"));
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        // Once one date is changed the whole period is checked, so the message and the focus go to
        // the start although the end was the field typed in. An untouched period is let through,
        // as in the first row of periodo_guardado_fora_da_declaracao_data.
        QVERIFY2(Mostrou(ambiente->respostas, QStringLiteral("190110")), qPrintable(Ultima(ambiente->respostas)));
        QCOMPARE(QApplication::focusWidget(), f.campo(Inicio));
        QCOMPARE(VarPublica::Modo_Lista_IPI_Estabelecimento, QStringLiteral("ALTERAR"));
        QCOMPARE(coluna(QStringLiteral("Da_Periodo_Inicial || Da_Periodo_Final")), QStringLiteral("01013112"));
    }

    void mascara_dos_meses_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("mascara");
        QTest::newRow("ano inteiro") << "0101" << "3112" << "111111111111";
        QTest::newRow("um mês") << "0107" << "3107" << "000000100000";
        // Only the months count, not the days: 15 April to 10 June sets April, May and June in
        // full.
        QTest::newRow("abril a junho") << "1504" << "1006" << "000111000000";
        // Without dates the mask still has its twelve digits, all of them zero.
        QTest::newRow("vazio") << "" << "" << "000000000000";
    }

    void mascara_dos_meses()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, mascara);
        QCOMPARE(IPI_Rotinas::Mascara_Meses(inicio, fim), mascara);
    }

    // A failure after the establishment's row is written takes the row back
    // with its line rows; the form keeps what was typed.
    void falha_apos_a_gravacao_nao_deixa_nada()
    {
        abre();
        // A first establishment is saved before the trigger exists; its six line rows and its
        // place as the current one are what must survive.
        inclui(Outra);
        const int corrente = User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento;
        // The trigger fires on the third column, after the establishment's row and the first line
        // rows have been written, so there is something to take back.
        Consulta(QStringLiteral("CREATE TRIGGER falha AFTER INSERT ON IPI_CREDITOS_DEBITOS WHEN NEW.In_Coluna = 3 "
                                "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        inclui(Filial);
        QCOMPARE(VarPublica::Modo_Lista_IPI_Estabelecimento, QStringLiteral("INCLUIR"));
        QCOMPARE(estabelecimentos(), 1);
        // These six are the first establishment's; none is left from the failed one.
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM IPI_CREDITOS_DEBITOS")), 6);
        // The form is still in adding mode with the number typed, so the user can try again or
        // cancel.
        QCOMPARE(Formularios::Valor_Campo(f.texto(CNPJ_Estab)), Filial);
        QCOMPARE(f->Lista().Quantidade(), 1);
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
        // Cancelling leaves the first establishment current, not the one whose row was taken back.
        QCOMPARE(User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento, corrente);
    }
};

QTEST_MAIN(tst_frmIPIEstabelecimento)
#include "tst_frmIPIEstabelecimento.moc"
