// Export and import operations (sheets 30 and 32) on the one list form: the
// fields and checks by kind, the codes refused on leaving, the single
// unspecified operation, the limit, the order numbers, the current operation
// and the description lines of the child sheets.
#include "Formulario_Lista_Teste.h"
#include "sheets/lists/TC_Rotinas.h"

using namespace Lista_Teste;

namespace {

// Sheets 30 and 32 keep their rows in this one table, told apart by In_Ficha.
const QString Tabela = QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR");
// These names serve twice: as table columns in the SQL and as the keys by which f.campo() and
// f.texto() find the form's fields.
const QString Tipo = QStringLiteral("Co_Tipo_Operacao"), Descricao = QStringLiteral("No_Descricao"),
              Total = QStringLiteral("Va_Total"), NCM = QStringLiteral("Co_Produto_NCM"),
              Quantidade = QStringLiteral("Qt_produto_NCM"), Unidade = QStringLiteral("Co_Unidade_Medida"),
              Sujeita = QStringLiteral("In_Op_Sujeita_Ajuste"), Metodo = QStringLiteral("In_Metodo_Ajuste"),
              Parametro = QStringLiteral("Va_Preco_Medio_Praticado"), Praticado = QStringLiteral("Va_Preco_Medio_Apurado"),
              Juros = QStringLiteral("Va_Juros"), CNC = QStringLiteral("Co_Natureza_CNC"), Moeda = QStringLiteral("Co_Moeda");

using Valores = QList<QPair<QString, QString>>;

// A complete goods operation that is saved as it stands. The kind comes first because choosing a
// kind clears the fields of the former one; amounts are typed with a decimal comma.
const Valores Bens = {{Tipo, "Bens"},       {Descricao, "Soja em grãos"}, {Total, "1000"},
                      {NCM, "12010090"},    {Quantidade, "12,50"},        {Unidade, "QUILOGRAMA"}};
// There is no total here, since that field is locked for a financial operation.
const Valores Financeira = {{Tipo, "Operações Financeiras"}, {Juros, "50"}, {CNC, "10101"}, {Moeda, "DOLAR DOS EUA"}};

// Appends the extra pairs and replaces nothing. A field named twice is filled twice and the later
// value stays, so Mais(Bens, {{NCM, ""}}) is a goods operation with its NCM emptied again. The
// base is taken by value, which leaves the shared constants unchanged.
Valores Mais(Valores base, const Valores &extra)
{
    return base << extra;
}

QString Metodo_Importacao()
{
    return Teste::Valor(QStringLiteral("SELECT No_Metodo FROM CB_METODO WHERE In_Entr_Saida = 2 ORDER BY Co_Metodo")).toString();
}

}

// QTest data columns carry only types known to the metatype system. The macro has to stay at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Valores)

class tst_frmTC_ExpImp : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    // Declared after the environment, so that it is also destroyed before it.
    Formulario f;

    // For tests that start from an empty table. Those that need stored rows build the environment
    // themselves, insert, and only then open the form, so that it loads them.
    void abre(const QString &ficha)
    {
        ambiente = std::make_unique<Ambiente>(ficha);
        f.abre(TC_Rotinas::Descricao());
    }

    // Counts the rows of both sheets, with no filter on In_Ficha.
    int operacoes() const { return Conta(QStringLiteral("SELECT count(*) FROM ") + Tabela); }

private slots:
    // Runs after each test and each data row. The form goes before the environment it works on,
    // and the globals are cleared because the next test would otherwise start in the mode, or with
    // the current operation, left by this one.
    void cleanup()
    {
        f.form.reset();
        ambiente.reset();
        VarPublica::Modo_Lista_TC.clear();
        VarPublica::Seq_Exportacao_Corrente = VarPublica::Seq_Importacao_Corrente = 0;
    }

    // Each row gives the sheet, the values typed, the message code expected and the field that
    // must then hold the focus. The adjustment rows add one value at a time, so each passes the
    // check before it and stops at the next.
    void criticas_por_tipo_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<Valores>("valores");
        QTest::addColumn<QString>("codigo");   // empty: written
        QTest::addColumn<QString>("campo");

        QTest::newRow("bens sem arbitramento dispensam o método") << "30" << Bens << "" << "";
        // With the adjustment ticked, the method, the parameter price and the practised price
        // become required, and are asked for in that order.
        const Valores sujeita = Mais(Bens, {{Sujeita, "1"}});
        QTest::newRow("arbitramento pede o método") << "30" << sujeita << "300120" << Metodo;
        QTest::newRow("arbitramento pede o preço parâmetro") << "30" << Mais(sujeita, {{Metodo, "PVEx"}}) << "300130" << Parametro;
        QTest::newRow("arbitramento pede o preço praticado")
            << "30" << Mais(sujeita, {{Metodo, "PVEx"}, {Parametro, "10"}}) << "300140" << Praticado;
        // The total is 1000, so 1001 is refused, while the next row shows that exactly 1000 is
        // accepted.
        QTest::newRow("preço praticado acima do total")
            << "30" << Mais(sujeita, {{Metodo, "PVEx"}, {Parametro, "10"}, {Praticado, "1001"}}) << "300150" << Praticado;
        QTest::newRow("arbitramento completo")
            << "30" << Mais(sujeita, {{Metodo, "PVEx"}, {Parametro, "10"}, {Praticado, "1000"}}) << "" << "";
        // Nothing is ticked here: on sheet 32 the kind alone makes the method required.
        QTest::newRow("serviços importados sempre pedem o método")
            << "32" << Valores{{Tipo, "Serviços"}, {Descricao, "Consultoria"}, {Total, "500"}} << "320120" << Metodo;
        QTest::newRow("sem tipo") << "32" << Valores{{Total, "500"}} << "320030" << Tipo;
        QTest::newRow("bens sem NCM") << "30" << Mais(Bens, {{NCM, ""}}) << "300070" << NCM;
        // A zero typed in an amount counts as not filled in, the same as an empty code.
        QTest::newRow("bens sem quantidade") << "30" << Mais(Bens, {{Quantidade, "0"}}) << "300080" << Quantidade;
        QTest::newRow("financeira sem juros") << "30" << Mais(Financeira, {{Juros, "0"}}) << "300060" << Juros;
        QTest::newRow("financeira sem CNC") << "30" << Mais(Financeira, {{CNC, ""}}) << "300100" << CNC;
        QTest::newRow("financeira sem moeda") << "30" << Mais(Financeira, {{Moeda, ""}}) << "300110" << Moeda;
        // A code that is filled in but not in the list gets its own message, 300190, where an
        // empty one gets 300100.
        QTest::newRow("financeira com CNC fora da lista") << "30" << Mais(Financeira, {{CNC, "99999"}}) << "300190" << CNC;
        QTest::newRow("financeira completa") << "32" << Financeira << "" << "";
    }

    // Fills in and confirms one new operation, then checks one of two outcomes. A refusal must
    // leave the form in inclusion mode with the focus on the faulty field and nothing stored; a
    // success must return to the grid with one row stored.
    void criticas_por_tipo()
    {
        QFETCH(QString, ficha);
        QFETCH(Valores, valores);
        QFETCH(QString, codigo);
        QFETCH(QString, campo);
        abre(ficha);
        if (ficha == u"32")
            for (Valores::iterator it = valores.begin(); it != valores.end(); ++it)
                if (it->first == Metodo)
                    it->second = Metodo_Importacao();
        f.inclui(valores);
        if (!codigo.isEmpty()) {
            QVERIFY(Mostrou(ambiente->respostas, codigo));
            QCOMPARE(VarPublica::Modo_Lista_TC, QStringLiteral("INCLUIR"));
            QCOMPARE(QApplication::focusWidget(), f.campo(campo));
            QCOMPARE(operacoes(), 0);
            return;
        }
        // The last message shown is given as the failure text, which tells which check stopped the
        // save.
        QVERIFY2(Mostrou(ambiente->respostas, ficha + QStringLiteral("0170")), qPrintable(Ultima(ambiente->respostas)));
        // Asking for exactly one confirmation catches a save that runs or reports twice.
        QCOMPARE(Vezes(ambiente->respostas, ficha + QStringLiteral("0170")), 1);
        QCOMPARE(VarPublica::Modo_Lista_TC, QStringLiteral("GRID"));
        QCOMPARE(operacoes(), 1);
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT In_Ficha FROM ") + Tabela).toString(), ficha);
    }

    // Follows one inclusion through two kinds, checking which fields open and close at each step
    // and that what is saved belongs to the last kind only.
    void campos_seguem_o_tipo()
    {
        abre(QStringLiteral("30"));
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.preenche(Bens);
        QVERIFY(f.campo(NCM)->isEnabled());
        QVERIFY(!f.campo(Metodo)->isEnabled());
        QVERIFY(!f.campo(Juros)->isEnabled());
        // Ticking the box opens the method and the prices at once, before anything is saved.
        f.preenche(Sujeita, QStringLiteral("1"));
        QVERIFY(f.campo(Metodo)->isEnabled());
        QVERIFY(f.campo(Parametro)->isEnabled());

        // A new kind clears the former one's fields; a financial operation has no total.
        f.preenche(Tipo, QStringLiteral("Operações Financeiras"));
        QCOMPARE(f.texto(Descricao)->text(), QString());
        QVERIFY(!f.campo(NCM)->isEnabled());
        QVERIFY(!f.campo(Total)->isEnabled());
        QVERIFY(!f.campo(Sujeita)->isEnabled());
        QVERIFY(f.campo(CNC)->isEnabled());
        f.preenche(Financeira);
        f.preenche(Total, QStringLiteral("700"));   // a locked field typed by other means
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_TC, QStringLiteral("GRID"));
        // In SQL, joining a NULL gives NULL, so this text also proves that no piece is null. The
        // total comes back as 0.0 although 700 was put in its locked field.
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT Va_Total || '|' || Va_Juros || '|' || No_Tipo_Operacao || '|' || No_Moeda FROM ")
                              + Tabela)
                     .toString(),
                 QStringLiteral("0.0|50.0|Operações Financeiras|DOLAR DOS EUA"));
    }

    // Sheet 32 has no box to tick, so choosing services is enough to open the method and the
    // practised price.
    void importacao_sem_caixa_de_arbitramento()
    {
        abre(QStringLiteral("32"));
        // isVisibleTo() asks whether the field would show if the form did, so the answer does not
        // depend on the window being on screen.
        QVERIFY(!f.campo(Sujeita)->isVisibleTo(f.form.get()));
        QCOMPARE(f->grade->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Importações"));
        QVERIFY(f->grade->isColumnHidden(6));
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.preenche(Tipo, QStringLiteral("Serviços"));
        QVERIFY(f.campo(Metodo)->isEnabled());
        QVERIFY(f.campo(Praticado)->isEnabled());
    }

    // The quantity typed as 12,50 is stored as the number 12.5, the names are stored as text in
    // the row, and the first operation gets order number 1.
    void bens_gravados_com_quantidade_e_nomes()
    {
        abre(QStringLiteral("30"));
        f.inclui(Bens);
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT Qt_produto_NCM FROM ") + Tabela).toDouble(), 12.5);
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT No_Tipo_Operacao || '|' || No_Unidade_Medida || '|' || Nu_Ordem FROM ") + Tabela)
                     .toString(),
                 QStringLiteral("Bens|QUILOGRAMA|1"));
        const int chave = Teste::Valor(QStringLiteral("SELECT In_Seq_Ent_Sai FROM ") + Tabela).toInt();
        // Saving also makes the new row the current export operation.
        QCOMPARE(VarPublica::Seq_Exportacao_Corrente, chave);
    }

    // Leaving a field checks its code at once, before any save. A refused code brings the focus
    // back and puts the last accepted value in the field.
    void codigos_recusados_ao_sair()
    {
        abre(QStringLiteral("30"));
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.preenche(Tipo, QStringLiteral("Bens"));
        f.digita_e_sai(NCM, QStringLiteral("12010090"), Descricao);
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        // Seven digits do not make an NCM code. The field must return to 12010090, accepted just
        // before, and not to empty.
        f.digita_e_sai(NCM, QStringLiteral("1234567"), Descricao);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("300180")));
        QCOMPARE(QApplication::focusWidget(), f.campo(NCM));
        QCOMPARE(Formularios::Valor_Campo(f.texto(NCM)), QStringLiteral("12010090"));

        // Letters and the minus never reach an amount.
        f.preenche(Quantidade, QString());
        f.campo(Quantidade)->setFocus();
        // Typed key by key so that the field sees each character: from "a-3,5" only "3,5" stays.
        QTest::keyClicks(f.campo(Quantidade), QStringLiteral("a-3,5"));
        QCOMPARE(f.texto(Quantidade)->text(), QStringLiteral("3,5"));

        f.preenche(Tipo, QStringLiteral("Operações Financeiras"));
        f.digita_e_sai(CNC, QStringLiteral("99999"), Juros);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("300190")));
        QCOMPARE(QApplication::focusWidget(), f.campo(CNC));
        // No CNC code had been accepted before this one, so the value put back is empty.
        QCOMPARE(Formularios::Valor_Campo(f.texto(CNC)), QString());
    }

    // With this situation of the declaration, a CNC outside the list passes both when the field is
    // left and when the operation is saved.
    void situacao_especial_aceita_qualquer_CNC()
    {
        abre(QStringLiteral("30"));
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = QStringLiteral("1");
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.preenche(Tipo, QStringLiteral("Operações Financeiras"));
        f.digita_e_sai(CNC, QStringLiteral("99999"), Juros);
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        f.preenche(Mais(Financeira, {{CNC, "99999"}}));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(operacoes(), 1);
    }

    // A second unspecified operation is refused and what was typed stays in the form.
    void uma_so_nao_especificada()
    {
        abre(QStringLiteral("30"));
        const Valores nao = {{Tipo, "Não Especificadas"}, {Total, "100"}};
        f.inclui(nao);
        QCOMPARE(operacoes(), 1);
        f.inclui(Mais(nao, {{Total, "200"}}));
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("300010")));
        QCOMPARE(VarPublica::Modo_Lista_TC, QStringLiteral("INCLUIR"));
        QCOMPARE(f.texto(Total)->text(), QStringLiteral("200"));
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);

        // Changing the one unspecified operation must pass: the check may not count the very row
        // being edited.
        f.seleciona(0);
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        f.preenche(Total, QStringLiteral("300"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_TC, QStringLiteral("GRID"));
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT Va_Total FROM ") + Tabela).toDouble(), 300.0);
    }

    // Stores 49 rows on sheet 30 and one on sheet 32 before opening. Were both sheets counted,
    // that would make 50 and the include button would already be off; it must go off only after
    // one more is added.
    void limite_de_cinquenta()
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("30"));
        QList<QVariantMap> linhas;
        for (int i = 0; i < 49; ++i)
            linhas << QVariantMap{{"In_Ficha", "30"}, {"Co_Tipo_Operacao", "2"}, {"Va_Total", 1000 + i}, {"Nu_Ordem", i + 1}};
        Insere(Tabela, ambiente->declaracao, linhas);
        // Sheet 32's rows do not count on sheet 30.
        Insere(Tabela, ambiente->declaracao, {{{"In_Ficha", "32"}, {"Co_Tipo_Operacao", "2"}, {"Va_Total", 1}}});
        f.abre(TC_Rotinas::Descricao());
        QVERIFY(f->cmdIncluir->isEnabled());
        f.inclui(Bens);
        QCOMPARE(f->Lista().Quantidade(), 50);
        QVERIFY(!f->cmdIncluir->isEnabled());
    }

    // The rows go in out of order and without order numbers, so opening the form has to sort and
    // number them from 1 to 5.
    void ordem_sem_lacunas_e_filhas_excluidas()
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("30"));
        // Kind, then total and interest descending.
        Insere(Tabela, ambiente->declaracao,
               {{{"In_Ficha", "30"}, {"Co_Tipo_Operacao", "4"}, {"Va_Juros", 10}, {"No_Descricao", "F10"}},
                {{"In_Ficha", "30"}, {"Co_Tipo_Operacao", "2"}, {"Va_Total", 50}, {"No_Descricao", "S50"}},
                {{"In_Ficha", "30"}, {"Co_Tipo_Operacao", "4"}, {"Va_Juros", 90}, {"No_Descricao", "F90"}},
                {{"In_Ficha", "30"}, {"Co_Tipo_Operacao", "1"}, {"Va_Total", 70}, {"No_Descricao", "B70"}},
                {{"In_Ficha", "30"}, {"Co_Tipo_Operacao", "2"}, {"Va_Total", 80}, {"No_Descricao", "S80"}}});
        // The key is looked up by description; two child rows are then hung on it to see that they
        // go with their parent.
        const int servico = Teste::Valor(QStringLiteral("SELECT In_Seq_Ent_Sai FROM %1 WHERE No_Descricao = 'S80'").arg(Tabela)).toInt();
        Consulta(QStringLiteral("INSERT INTO TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, No_Empresa) "
                                "VALUES (?, '31', 'A'), (?, '31', 'B')"),
                 {servico, servico});
        f.abre(TC_Rotinas::Descricao());
        QCOMPARE(Coluna(f->Lista(), Descricao), (QStringList{"B70", "S80", "S50", "F90", "F10"}));
        QCOMPARE(Coluna(f->Lista(), QStringLiteral("Nu_Ordem")), Sequencia(5));

        // Rows count from 0, so this selects S80, second in the sorted list.
        f.seleciona(1);
        QCOMPARE(VarPublica::Seq_Exportacao_Corrente, servico);
        // The answer is queued first because the question comes up while the click is being
        // handled.
        ambiente->respostas.responde(MessageService::vbYes);
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        QCOMPARE(Coluna(f->Lista(), Descricao), (QStringList{"B70", "S50", "F90", "F10"}));
        // The remaining rows are numbered again from 1 to 4, which closes the gap left by the
        // second.
        QCOMPARE(Coluna(f->Lista(), QStringLiteral("Nu_Ordem")), Sequencia(4));
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM TC_REMETENTES_DESTINATARIO_DIVISAS")), 0);
    }

    // The heading shows formatted values: the code 12010090 as 1201.00.90 and the total 1234.5 as
    // 1.234,50. When no operation is found its five lines are emptied, so the text of the former
    // one does not linger.
    void descricao_da_operacao_para_a_ficha_filha()
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("31"));
        Insere(Tabela, ambiente->declaracao,
               {{{"In_Ficha", "30"}, {"Co_Tipo_Operacao", "1"}, {"Va_Total", 1234.5}, {"No_Descricao", "Soja"},
                 {"Co_Produto_NCM", "12010090"}, {"Nu_Ordem", 3}}});
        TC_Rotinas::Monta_Descricao_Operacao(Teste::Valor(QStringLiteral("SELECT In_Seq_Ent_Sai FROM ") + Tabela).toInt());
        QCOMPARE(TC_Rotinas::Cabecalho_Operacao,
                 (QStringList{"Código NCM: 1201.00.90", "Exportações: Bens", "Total da Operação: 1.234,50",
                              "Descrição: Soja", "Número de Ordem: 3"}));
        // The same key read as an import is no operation.
        VarPublica::Ficha_Corrente = QStringLiteral("33");
        TC_Rotinas::Monta_Descricao_Operacao(Teste::Valor(QStringLiteral("SELECT In_Seq_Ent_Sai FROM ") + Tabela).toInt());
        QCOMPARE(TC_Rotinas::Cabecalho_Operacao, QStringList(5, QString()));
    }
};

// Creates the application object that the widgets need and runs each private slot as a test.
QTEST_MAIN(tst_frmTC_ExpImp)
#include "tst_frmTC_ExpImp.moc"
