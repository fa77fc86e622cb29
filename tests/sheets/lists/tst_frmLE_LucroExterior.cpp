// Companies abroad (sheet 34) on the one list form: the checks, the leader of
// a country, the participation refused on leaving, the notice before each
// save, and the first result row (sheet 35) written with each new company.
#include "Formulario_Lista_Teste.h"
#include "sheets/lists/LE_Rotinas.h"

using namespace Lista_Teste;

namespace {

const QString Tabela = QStringLiteral("LE_LUCROS_EXTERIOR"), Resultado = QStringLiteral("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO");
// These column names do double duty: they find the form's fields through campo, texto and lista,
// and they address values in the list model.
const QString Nome = QStringLiteral("No_Empresa"), Tipo = QStringLiteral("In_Tipo_Empresa"), Pais = QStringLiteral("Co_Pais"),
              Lider = QStringLiteral("In_Empresa_Lider"), Participacao = QStringLiteral("Va_Participacao"),
              Patrimonio = QStringLiteral("Va_Patrimonio_Liquido");

using Valores = QList<QPair<QString, QString>>;

// A complete entry that the form accepts, from which the tests vary one or two values. The name
// has to stay the first pair, because criticas reads valores.first() as the name typed.
const Valores Filial = {{Nome, "Filial Lisboa"}, {Tipo, "Filial"}, {Pais, "PORTUGAL"}, {Lider, "Sim"}, {Participacao, "100"}};

// Takes the list by value, so Filial itself stays unchanged. A column absent from base is skipped
// silently: Patrimonio, for one, is not in Filial and has to be filled in on the form instead.
Valores Com(Valores base, const QString &coluna, const QString &valor)
{
    for (auto &v : base)
        if (v.first == coluna)
            v.second = valor;
    return base;
}

}

// Lets the data table carry Valores through addColumn and QFETCH. It stands outside the unnamed
// namespace because the macro specialises a global Qt template.
Q_DECLARE_METATYPE(Valores)

class tst_frmLE_LucroExterior : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    Formulario f;

    // The environment comes first because the form opens on it. Each test calls this before
    // touching f.
    void abre()
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("34"));
        f.abre(LE_Rotinas::Descricao());
    }

    // Counts the whole table with no filter by declaration, as does resultados below.
    int empresas() const { return Conta(QStringLiteral("SELECT count(*) FROM ") + Tabela); }
    int resultados() const { return Conta(QStringLiteral("SELECT count(*) FROM ") + Resultado); }

private slots:
    // Qt Test runs this after each test and each data row, failed ones included. The form goes
    // before the environment it was opened on, and the two globals are put back because they
    // outlive both.
    void cleanup()
    {
        f.form.reset();
        ambiente.reset();
        VarPublica::Modo_Lista_LE.clear();
        VarPublica::Seq_Empresa_Corrente = 0;
    }

    // Each row spoils one value of Filial and names the message expected and the field that must
    // get the focus, so a failure points to a single check.
    void criticas_data()
    {
        QTest::addColumn<Valores>("valores");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("campo");
        QTest::newRow("sem nome") << Com(Filial, Nome, "") << "340020" << Nome;
        QTest::newRow("nome curto") << Com(Filial, Nome, "ABC") << "340025" << Nome;
        QTest::newRow("sem tipo") << Com(Filial, Tipo, "") << "340030" << Tipo;
        QTest::newRow("sem país") << Com(Filial, Pais, "") << "340040" << Pais;
        QTest::newRow("filial sem resposta de líder") << Com(Filial, Lider, "") << "340045" << Lider;
        QTest::newRow("participação zero") << Com(Filial, Participacao, "0") << "340050" << Participacao;
        // The smallest step above the limit with two decimals, typed with a decimal comma. Exactly
        // 100 is accepted, as Filial shows.
        QTest::newRow("participação acima de cem") << Com(Filial, Participacao, "100,01") << "340070" << Participacao;
    }

    void criticas()
    {
        QFETCH(Valores, valores);
        QFETCH(QString, codigo);
        QFETCH(QString, campo);
        abre();
        f.inclui(valores);
        QVERIFY(Mostrou(ambiente->respostas, codigo));
        // 340060 is the notice shown before a save, so a count of zero proves that the check
        // stopped the entry earlier.
        QCOMPARE(Vezes(ambiente->respostas, QStringLiteral("340060")), 0);
        QCOMPARE(QApplication::focusWidget(), f.campo(campo));
        QCOMPARE(VarPublica::Modo_Lista_LE, QStringLiteral("INCLUIR"));
        // What was typed must survive the refusal. In the row without a name this compares two
        // empty texts.
        QCOMPARE(f.texto(Nome)->text(), valores.first().second);
        QCOMPARE(empresas(), 0);
    }

    void um_lider_por_pais()
    {
        abre();
        f.inclui(Filial);
        QCOMPARE(Vezes(ambiente->respostas, QStringLiteral("340060")), 1);
        QCOMPARE(empresas(), 1);

        f.inclui(Com(Filial, Nome, QStringLiteral("Sucursal Porto")));
        // Same country and also marked as leader, so Ok is refused and the focus goes to the
        // country.
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("340047")));
        QCOMPARE(QApplication::focusWidget(), f.campo(Pais));
        // The refused entry is still open, so changing the answer and pressing Ok again is enough
        // to save it.
        f.preenche(Lider, QStringLiteral("Não"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(empresas(), 2);
        // The count runs over the whole test: one notice for Lisboa, none for the refused attempt,
        // one for Porto.
        QCOMPARE(Vezes(ambiente->respostas, QStringLiteral("340060")), 2);

        // The leader itself may be changed; another country takes its own leader.
        f.seleciona(0);
        QCOMPARE(f->Lista().Modelo().value(0, Nome).toString(), QStringLiteral("Filial Lisboa"));
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        f.preenche(Participacao, QStringLiteral("80"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        // Back in GRID means the change was saved: the check must not take the row being changed
        // for a second leader of its own country.
        QCOMPARE(VarPublica::Modo_Lista_LE, QStringLiteral("GRID"));
        f.inclui(Com(Com(Filial, Nome, QStringLiteral("Filial Madri")), Pais, QStringLiteral("ESPANHA")));
        QCOMPARE(empresas(), 3);
        // Sim is stored as '1'. The two leaders are Lisboa for PORTUGAL and Madri for ESPANHA;
        // Porto was saved with Não.
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Empresa_Lider = '1'").arg(Tabela)), 2);
    }

    void controlada_sem_resposta_de_lider()
    {
        abre();
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        // The leader question is closed until a type that needs it is chosen: Filial opens it,
        // Controlada closes it again.
        QVERIFY(!f.campo(Lider)->isEnabled());
        f.preenche(Filial);
        QVERIFY(f.campo(Lider)->isEnabled());
        f.preenche(Tipo, QStringLiteral("Controlada"));
        QVERIFY(!f.campo(Lider)->isEnabled());
        f.preenche(Patrimonio, QStringLiteral("-2500,75"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        // The Sim given while the type was Filial must not reach the table. ifnull keeps a NULL
        // from turning the whole concatenation into NULL, and the typed -2500,75 comes back as
        // -2500.75.
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT ifnull(In_Empresa_Lider, '') || '|' || No_Tipo_Empresa || '|' || No_Pais || '|' "
                                             "|| Va_Patrimonio_Liquido FROM ")
                              + Tabela)
                     .toString(),
                 QStringLiteral("|Controlada|PORTUGAL|-2500.75"));
    }

    void brasil_fora_da_lista()
    {
        abre();
        QCOMPARE(f.lista(Pais)->findText(QStringLiteral("BRASIL")), -1);
        // Guards the check above, which an empty list would also pass.
        QVERIFY(f.lista(Pais)->findText(QStringLiteral("PORTUGAL")) >= 0);
    }

    void participacao_recusada_ao_sair()
    {
        abre();
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.digita_e_sai(Participacao, QStringLiteral("100"), Nome);
        // The limit itself, 100, passes without a message.
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        f.digita_e_sai(Participacao, QStringLiteral("100,5"), Nome);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("340070")));
        QCOMPARE(QApplication::focusWidget(), f.campo(Participacao));
        // After the refusal the field reads 100,00 and not the 100,5 that was typed.
        QCOMPARE(f.texto(Participacao)->text(), QStringLiteral("100,00"));
        // 0 is left alone until Ok; no amount but the net equity takes a minus.
        f.digita_e_sai(Participacao, QStringLiteral("0"), Nome);
        // Still the single message from 100,5. Zero is refused on Ok, as the criticas row for it
        // shows.
        QCOMPARE(ambiente->respostas.pedidos.size(), 1);
        f.campo(QStringLiteral("Va_Ativo_Total"))->setFocus();
        QTest::keyClicks(f.campo(QStringLiteral("Va_Ativo_Total")), QStringLiteral("-5x"));
        QCOMPARE(f.texto(QStringLiteral("Va_Ativo_Total"))->text().contains(u'-'), false);
    }

    void resultado_acompanha_a_empresa()
    {
        abre();
        f.inclui(Filial);
        // The table holds one company here, so the query needs no WHERE.
        const int chave = Teste::Valor(QStringLiteral("SELECT In_Seq_Empresa FROM ") + Tabela).toInt();
        QCOMPARE(resultados(), 1);
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT In_Seq_Empresa FROM ") + Resultado).toInt(), chave);
        QCOMPARE(VarPublica::Seq_Empresa_Corrente, chave);

        // A change writes no second result row.
        f.seleciona(0);
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(resultados(), 1);

        // The answer has to be in place before the click, because the deletion asks for
        // confirmation during it.
        ambiente->respostas.responde(MessageService::vbYes);
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        QCOMPARE(empresas(), 0);
        // Deleting the company takes its result row with it.
        QCOMPARE(resultados(), 0);
    }

    void falha_do_resultado_desfaz_a_empresa()
    {
        abre();
        // The trigger makes inserts into the result table fail while the company table still
        // accepts rows. In SQLite, ABORT undoes just the failing statement, so a company row
        // already written would remain unless the save itself rolls it back.
        Consulta(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")
                     .arg(Resultado));
        f.inclui(Filial);
        // The failure is reported after the notice.
        QCOMPARE(ambiente->respostas.pedidos.size(), 2);
        QVERIFY(!Mostrou(ambiente->respostas, QStringLiteral("340060")));
        // The form must stay in the middle of the addition with the typed values, although both
        // tables are empty.
        QCOMPARE(VarPublica::Modo_Lista_LE, QStringLiteral("INCLUIR"));
        QCOMPARE(empresas(), 0);
        QCOMPARE(resultados(), 0);
        QCOMPARE(f.texto(Nome)->text(), QStringLiteral("Filial Lisboa"));
    }
};

QTEST_MAIN(tst_frmLE_LucroExterior)
#include "tst_frmLE_LucroExterior.moc"
