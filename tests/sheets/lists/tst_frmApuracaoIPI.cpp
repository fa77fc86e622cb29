// The IPI ledger balance (sheet 20) of the current establishment on the one
// list form: the months of its activity period, the computed balance and its
// side, the movement answer, the duplicate month and the range of the balance.
#include "Formulario_Lista_Teste.h"
#include "sheets/lists/IPI_Rotinas.h"

using namespace Lista_Teste;

namespace {

const QString Tabela = QStringLiteral("IPI_APURACAO_SALDO");
// These names serve twice, as columns of the table in SQL and as the keys by which the form's
// fields and the list's columns are asked for.
const QString Mes = QStringLiteral("In_Mes"), Periodo = QStringLiteral("In_Periodo"), Movimento = QStringLiteral("In_Movimento"),
              Anterior = QStringLiteral("Linha_01"), Debitos = QStringLiteral("Linha_02"), Creditos = QStringLiteral("Linha_03"),
              Saldo = QStringLiteral("Linha_04"), Credor_Devedor = QStringLiteral("In_Credor_Devedor");

}

// The form tests share one pattern: an environment with its declaration, one current
// establishment, then the form; the global mode string and the stored rows are read back after the
// clicks. saldo_apurado needs none of that and calls the calculation directly.
class tst_frmApuracaoIPI : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    Formulario f;
    int estabelecimento = 0;

    // An establishment active from April to June, current, and sheet 20 open on it.
    void abre()
    {
        // The environment comes first because the rows below are inserted under its declaration.
        ambiente = std::make_unique<Ambiente>(QStringLiteral("19"));
        // The mask has one digit for each month, January first: 000111000000 marks April, May and
        // June, in agreement with the dates 0104 and 3006 (day, then month).
        Insere(QStringLiteral("IPI_ESTABELECIMENTOS"), ambiente->declaracao,
               {{{"Nu_CNPJ_Estabelecimento", "000262"}, {"Co_Tipo_Estabelecimento", "01"}, {"Da_Periodo_Inicial", "0104"},
                 {"Da_Periodo_Final", "3006"}, {"In_Cria_IPI_Meses", "000111000000"}}});
        estabelecimento = Teste::Valor(QStringLiteral("SELECT In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS")).toInt();
        QSqlQuery q = Consulta(QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS"));
        // A query stands before its first record until next() is called, so the row must be
        // reached before it is loaded as the current establishment.
        QVERIFY(q.next());
        User_Types_Public::Carrega_Estabelecimento_Corrente(q);
        // The current establishment and the sheet number are globals, set before the form opens,
        // because the form shows the months and the rows of that establishment.
        VarPublica::Ficha_Corrente = QStringLiteral("20");
        f.abre(IPI_Rotinas::Descricao_Apuracao());
    }

    int linhas() const { return Conta(QStringLiteral("SELECT count(*) FROM ") + Tabela); }
    // The table as one string, in the order the rows were inserted: fields split by a bar, rows by
    // a semicolon, as in 04|00|1|300.0|1000.0|200.0|500.0|2. In SQLite a null in one of the fields
    // makes the whole row null and group_concat skips it, so a row with an unfilled column would
    // drop out of the string.
    QString gravado() const
    {
        return Teste::Valor(QStringLiteral("SELECT group_concat(In_Mes || '|' || In_Periodo || '|' || In_Movimento || '|' || "
                                           "Linha_01 || '|' || Linha_02 || '|' || Linha_03 || '|' || Linha_04 || '|' || "
                                           "In_Credor_Devedor, ';') FROM (SELECT * FROM %1 ORDER BY rowid)")
                                .arg(Tabela))
            .toString();
    }

    // Types the three amounts, leaving each field for the next; the last one goes back to Anterior
    // so that Creditos is left too and the balance takes its value.
    void valores(const QString &anterior, const QString &debitos, const QString &creditos)
    {
        f.digita_e_sai(Anterior, anterior, Debitos);
        f.digita_e_sai(Debitos, debitos, Creditos);
        f.digita_e_sai(Creditos, creditos, Anterior);
    }

private slots:
    void cleanup()
    {
        // The form goes while its environment still stands; the mode and the current establishment
        // are globals and would otherwise reach the next test.
        f.form.reset();
        ambiente.reset();
        VarPublica::Modo_Lista_IPI_Saldo.clear();
        User_Types_Public::Limpa_Estabelecimento_Corrente();
    }

    void saldo_apurado_data()
    {
        QTest::addColumn<QString>("anterior");
        QTest::addColumn<QString>("debitos");
        QTest::addColumn<QString>("creditos");
        QTest::addColumn<QString>("saldo");
        QTest::addColumn<QString>("lado");
        QTest::addColumn<bool>("naFaixa");
        // The balance is debits less credits less the previous balance: 1000 - 200 - 300 = 500,
        // side 2 (debtor). The next row gives 100 - 0 - 500 = -400, side 1 (creditor), and a zero
        // balance has side 0.
        QTest::newRow("devedor") << "300" << "1000" << "200" << "500" << "2" << true;
        QTest::newRow("credor") << "500" << "100" << "0" << "-400" << "1" << true;
        QTest::newRow("zero") << "0" << "0" << "0" << "0" << "0" << true;
        // The range is not symmetric: it runs from -99999999999,99 to 999999999999,99, both ends
        // included. This row and the next three stand on each end and one cent beyond it.
        QTest::newRow("no mínimo") << "99999999999,99" << "0" << "0" << "-99999999999,99" << "1" << true;
        QTest::newRow("abaixo do mínimo") << "99999999999,99" << "0" << "0,01" << "-100000000000" << "1" << false;
        QTest::newRow("no máximo") << "0" << "999999999999,99" << "0" << "999999999999,99" << "2" << true;
        // The negative credit adds the last cent: 999999999999,99 + 0,01 = 1000000000000. Balance
        // and side are still worked out when the range flag is false, so the caller has to look at
        // the flag.
        QTest::newRow("acima do máximo") << "0" << "999999999999,99" << "-0,01" << "1000000000000" << "2" << false;
    }

    void saldo_apurado()
    {
        QFETCH(QString, anterior);
        QFETCH(QString, debitos);
        QFETCH(QString, creditos);
        QFETCH(QString, saldo);
        QFETCH(QString, lado);
        QFETCH(bool, naFaixa);
        // The calculation keeps the minus of a creditor balance; it is the form that shows and
        // stores the amount without it.
        const IPI_Rotinas::Saldo_Apurado s = IPI_Rotinas::Calcula_Saldo_Apurado(
            Valor::leRegional(anterior), Valor::leRegional(debitos), Valor::leRegional(creditos));
        QCOMPARE(s.saldo.texto(), saldo);
        QCOMPARE(s.credorDevedor, lado);
        QCOMPARE(s.naFaixa, naFaixa);
    }

    // Only the months of the activity period; a new row starts on the first, monthly, with movement.
    void nova_linha_no_periodo_do_estabelecimento()
    {
        abre();
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        QComboBox *mes = f.lista(Mes);
        QStringList meses;
        for (int i = 0; i < mes->count(); ++i)
            meses << mes->itemText(i);
        // The months come in calendar order and match the digits set in the establishment's mask.
        QCOMPARE(meses, (QStringList{"Abril", "Maio", "Junho"}));
        QCOMPARE(mes->currentText(), QStringLiteral("Abril"));
        QCOMPARE(f.lista(Periodo)->currentText(), QStringLiteral("Mensal"));
        // The period is shown but can't be chosen; Mensal is stored as 00.
        QVERIFY(!f.campo(Periodo)->isEnabled());
        QCOMPARE(f.lista(Movimento)->currentText(), QStringLiteral("Sim"));
        QCOMPARE(f.texto(Anterior)->text(), QStringLiteral("0,00"));
        QVERIFY(!f.campo(Saldo)->isEnabled());

        valores(QStringLiteral("300"), QStringLiteral("1000"), QStringLiteral("200"));
        // 1000 - 200 - 300 = 500, shown as soon as the last amount is left, before Ok.
        QCOMPARE(f.texto(Saldo)->text(), QStringLiteral("500,00"));
        QCOMPARE(f.lista(Credor_Devedor)->currentText(), QStringLiteral("Devedor"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_IPI_Saldo, QStringLiteral("GRID"));
        // Month and answers are stored as codes (04 for Abril, 1 for Sim, 2 for Devedor), the
        // amounts as real numbers.
        QCOMPARE(gravado(), QStringLiteral("04|00|1|300.0|1000.0|200.0|500.0|2"));
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT In_Seq_Estabelecimento FROM ") + Tabela).toInt(), estabelecimento);

        // A creditor balance: stored without its sign, the side beside it,
        // as the import stores it and the file carries it.
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        // A new row starts on April again, which is already stored, so another month has to be
        // chosen or Ok would refuse the duplicate.
        f.preenche(Mes, QStringLiteral("Maio"));
        valores(QStringLiteral("500"), QStringLiteral("100"), QStringLiteral("0"));
        QCOMPARE(f.texto(Saldo)->text(), QStringLiteral("400,00"));
        QCOMPARE(f.lista(Credor_Devedor)->currentText(), QStringLiteral("Credor"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        // section from 1 drops the first row and leaves the one just added: 100 - 0 - 500 = -400,
        // kept as 400 with side 1.
        QCOMPARE(gravado().section(u';', 1), QStringLiteral("05|00|1|500.0|100.0|0.0|400.0|1"));
        // Browsing, the panel shows the stored side by its name.
        f.seleciona(0);
        QCOMPARE(f.lista(Credor_Devedor)->currentText(), QStringLiteral("Devedor"));
    }

    // A creditor balance that an earlier release stored with a minus comes in
    // mended (by the data refresh or a restore) and reads without it, in the
    // grid and in the panel.
    void saldo_credor_guardado_com_sinal()
    {
        abre();
        // Inserted by SQL because the form itself never writes the minus: the amounts give 100 - 0
        // - 500 = -400.
        Consulta(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, In_Movimento, "
                                "Linha_01, Linha_02, Linha_03, Linha_04, In_Credor_Devedor) "
                                "VALUES (?, '04', '00', '1', 500, 100, 0, -400, '1')"),
                 {estabelecimento});
        // The repair's result is valid when there was an error, so an invalid one is the success
        // expected here.
        QVERIFY(!Banco::Repara_Formas_Gravadas(Banco::db()).isValid());
        QCOMPARE(gravado(), QStringLiteral("04|00|1|500.0|100.0|0.0|400.0|1"));
        // The form opened before the row was inserted, so the list has to be loaded again to show
        // it.
        QVERIFY(f->Lista().Carrega_Lista());
        // The list holds the stored value, 400; the panel below gives it the two decimals.
        QCOMPARE(Coluna(f->Lista(), Saldo), QStringList{QStringLiteral("400")});
        f.seleciona(0);
        QCOMPARE(f.texto(Saldo)->text(), QStringLiteral("400,00"));
        QCOMPARE(f.lista(Credor_Devedor)->currentText(), QStringLiteral("Credor"));
    }

    void sem_movimento_zera_debito_e_credito()
    {
        abre();
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        valores(QStringLiteral("300"), QStringLiteral("1000"), QStringLiteral("200"));
        // Answering no after the amounts were typed clears debits and credits and locks them; the
        // previous balance stays open and keeps its 300.
        f.preenche(Movimento, QStringLiteral("Não"));
        QCOMPARE(f.texto(Debitos)->text(), QStringLiteral("0,00"));
        QCOMPARE(f.texto(Creditos)->text(), QStringLiteral("0,00"));
        QVERIFY(!f.campo(Debitos)->isEnabled());
        QVERIFY(!f.campo(Creditos)->isEnabled());
        QVERIFY(f.campo(Anterior)->isEnabled());
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        // Zero debits and credits are accepted without a message when there is no movement; with
        // movement the same zeros are refused, as criticas shows.
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        // The balance follows the cleared amounts: 0 - 0 - 300 = -300, stored as 300 on the
        // creditor side.
        QCOMPARE(gravado(), QStringLiteral("04|00|2|300.0|0.0|0.0|300.0|1"));

        // A change keeps the month and the period; the movement opens the amounts again.
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        QVERIFY(!f.campo(Mes)->isEnabled());
        QVERIFY(!f.campo(Periodo)->isEnabled());
        QVERIFY(!f.campo(Debitos)->isEnabled());
        f.preenche(Movimento, QStringLiteral("Sim"));
        QVERIFY(f.campo(Debitos)->isEnabled());
        // 300 - 0 - 300 = 0, so the row is stored with side 0.
        f.digita_e_sai(Debitos, QStringLiteral("300"), Creditos);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(gravado(), QStringLiteral("04|00|1|300.0|300.0|0.0|0.0|0"));
        // Side 0 has no entry in the combo box, which is therefore left without a selection.
        QCOMPARE(f.lista(Credor_Devedor)->currentIndex(), -1);
    }

    void criticas()
    {
        abre();
        // Movement without debit or credit.
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("200010")));
        QCOMPARE(QApplication::focusWidget(), f.campo(Movimento));
        // The refused row is still being added, so one amount is enough to complete it: a credit
        // alone satisfies the check.
        f.digita_e_sai(Creditos, QStringLiteral("10"), Anterior);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(linhas(), 1);

        // The same month again, when adding only.
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        // The month is left as it comes, April, which the row above has already taken.
        f.digita_e_sai(Debitos, QStringLiteral("10"), Anterior);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("200020")));
        QCOMPARE(QApplication::focusWidget(), f.campo(Mes));
        // The form stays in adding mode after the refusal, so the steps below go on with the same
        // row and only correct its month and amounts.
        QCOMPARE(VarPublica::Modo_Lista_IPI_Saldo, QStringLiteral("INCLUIR"));
        QCOMPARE(linhas(), 1);

        // A balance beyond the declaration's range writes nothing.
        f.preenche(Mes, QStringLiteral("Junho"));
        f.digita_e_sai(Debitos, QStringLiteral("999999999999,99"), Anterior);
        // An emptied amount counts as zero and is stored as 0.0. The balance is then exactly the
        // upper limit, which is accepted.
        f.digita_e_sai(Creditos, QString(), Anterior);
        f.digita_e_sai(Anterior, QString(), Creditos);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        // The two requests are the refusals 200010 and 200020 above; saving at the limit added
        // none.
        QCOMPARE(ambiente->respostas.pedidos.size(), 2);
        QCOMPARE(linhas(), 2);
        ambiente->respostas.pedidos.clear();
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        // 0 - 0,01 - 100000000000 = -100000000000,01, below the lower limit, so Ok refuses the
        // change and the stored June row keeps its old amounts.
        f.digita_e_sai(Anterior, QStringLiteral("100000000000"), Debitos);
        f.digita_e_sai(Debitos, QStringLiteral("0"), Creditos);
        f.digita_e_sai(Creditos, QStringLiteral("0,01"), Anterior);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("001455")));
        QCOMPARE(QApplication::focusWidget(), f.campo(Anterior));
        QCOMPARE(VarPublica::Modo_Lista_IPI_Saldo, QStringLiteral("ALTERAR"));
        QCOMPARE(gravado().section(u';', 1), QStringLiteral("06|00|1|0.0|999999999999.99|0.0|999999999999.99|2"));
    }

    void so_as_linhas_do_estabelecimento_corrente()
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("19"));
        Insere(QStringLiteral("IPI_ESTABELECIMENTOS"), ambiente->declaracao,
               {{{"Nu_CNPJ_Estabelecimento", "000262"}, {"Da_Periodo_Inicial", "0101"}, {"Da_Periodo_Final", "3112"}},
                {{"Nu_CNPJ_Estabelecimento", "000343"}, {"Da_Periodo_Inicial", "0101"}, {"Da_Periodo_Final", "3112"}}});
        QSqlQuery q = Consulta(QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS ORDER BY In_Seq_Estabelecimento"));
        QVERIFY(q.next());
        const int outro = q.value(QStringLiteral("In_Seq_Estabelecimento")).toInt();
        QVERIFY(q.next());
        // The second establishment is made current, so a list that took the first one, or both,
        // would show here.
        User_Types_Public::Carrega_Estabelecimento_Corrente(q);
        const int corrente = User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento;
        Consulta(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, In_Movimento, "
                                "Linha_02) VALUES (?, '01', '00', '1', 5), (?, '02', '00', '1', 7), (?, '03', '00', '1', 9)"),
                 {outro, corrente, corrente});
        VarPublica::Ficha_Corrente = QStringLiteral("20");
        f.abre(IPI_Rotinas::Descricao_Apuracao());
        QCOMPARE(f->Lista().Quantidade(), 2);
        QCOMPARE(Coluna(f->Lista(), Mes), (QStringList{"02", "03"}));
        // The other establishment's January does not block this one's.
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        // The row is valid because the same month is refused only within one establishment; the
        // one January stored so far is the other's.
        f.preenche(Mes, QStringLiteral("Janeiro"));
        f.digita_e_sai(Debitos, QStringLiteral("1"), Anterior);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_IPI_Saldo, QStringLiteral("GRID"));
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Seq_Estabelecimento = ?").arg(Tabela), {corrente}), 3);

        // Deleting a row (001460) leaves the other establishment's alone.
        f.seleciona(0);
        // The answer is queued before the click, since the question is put while the click is
        // being handled.
        ambiente->respostas.responde(MessageService::vbYes);
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("001460")));
        // Of the current establishment's three rows two are left, and the other's single row is
        // still there.
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Seq_Estabelecimento = ?").arg(Tabela), {corrente}), 2);
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Seq_Estabelecimento = ?").arg(Tabela), {outro}), 1);
    }
};

QTEST_MAIN(tst_frmApuracaoIPI)
#include "tst_frmApuracaoIPI.moc"
