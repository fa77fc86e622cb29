// Consortium participations (sheet 64) on the one list form: the checks, the
// CNPJs refused on leaving, the fields locked by the condition and in a
// change, and the declarant's own participant row (sheet 65) kept with a
// participation it leads.
#include "Formulario_Lista_Teste.h"
#include "sheets/lists/PC_Rotinas.h"

using namespace Lista_Teste;

namespace {

// Drives the consortium list form as a user would, by clicks, typed values and leaving fields,
// then reads back the messages, the focus, the mode variable and the rows of two tables. A test
// first builds an Ambiente and then opens the form on it; rows the form must find at opening go in
// between. A participation is entered as an ordered list of column and value pairs. One led by the
// declarant also leaves a row in PJ_PARTICIPANTES_CONSORCIO, tied to it by In_Seq_Pai. After each
// test the form, the environment and the public variables are dropped, so that the next one starts
// afresh.
const QString Tabela = QStringLiteral("PJ_PARTICIPACOES_CONSORCIOS"), Participantes = QStringLiteral("PJ_PARTICIPANTES_CONSORCIO");
const QString Consorcio = QStringLiteral("Nu_CNPJ_Consorcio"), Condicao = QStringLiteral("In_Condicao_Declarante"),
              Receita_Consorcio = QStringLiteral("Va_Receita_Consorcio"), Lider = QStringLiteral("Nu_CNPJ_Empresa_Lider"),
              Receita = QStringLiteral("Va_Receita_Participacao");
// The declarant is 11.222.333/0001-81.
const QString Um = QStringLiteral("11444777000161"), Mesma_Raiz = QStringLiteral("11444777000242"),
              Outro = QStringLiteral("33000167000101"), Raiz_Declarante = QStringLiteral("11222333000262");
// The texts as picked on the form. Rows written straight into the table carry a code instead, "1"
// for a participation the declarant leads.
const QString Lidera = QStringLiteral("Líder do consórcio"), Participa = QStringLiteral("Participante do consórcio");

using Valores = QList<QPair<QString, QString>>;

// Gives no leader: that field is locked for a participation the declarant leads, and the form
// stores the declarant's own CNPJ there. The condition comes before the amounts because choosing
// it locks or unlocks fields.
Valores Liderado(const QString &cnpj, const QString &receitaConsorcio, const QString &receita)
{
    return {{Consorcio, cnpj}, {Condicao, Lidera}, {Receita_Consorcio, receitaConsorcio}, {Receita, receita}};
}

// Gives no consortium revenue, as choosing the participant condition locks that field and unlocks
// the leader.
Valores Participado(const QString &cnpj, const QString &lider, const QString &receita)
{
    return {{Consorcio, cnpj}, {Condicao, Participa}, {Lider, lider}, {Receita, receita}};
}

}

// QTest::addColumn and QFETCH carry the list in a QVariant, which needs the type declared. The
// macro specializes a Qt template, so it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Valores)

class tst_frmParticipacoesConsorcios : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    // Qt Test runs all slots on one object, so this member outlives each test and its form must be
    // reset in cleanup.
    Formulario f;

    void abre()
    {
        // make_unique finishes before the old pointer is released. Two environments would overlap
        // here for a moment had cleanup not emptied the pointer first.
        ambiente = std::make_unique<Ambiente>(QStringLiteral("64"));
        f.abre(PC_Rotinas::Descricao());
    }

    int participacoes() const { return Conta(QStringLiteral("SELECT count(*) FROM ") + Tabela); }
    // One text for the declarant's own rows, as parent|CNPJ|revenue with ';' between rows, for
    // instance "1|11222333000181|999.99". An exact comparison therefore also fails on a second
    // row. In_Lider_64 = '0' marks the declarant's row, '1' the other participant's.
    QString declarante_65() const
    {
        return Teste::Valor(QStringLiteral("SELECT group_concat(In_Seq_Pai || '|' || Nu_CNPJ_Participante || '|' || "
                                           "Va_Receita_Participante, ';') FROM %1 WHERE In_Lider_64 = '0'")
                                .arg(Participantes))
            .toString();
    }

private slots:
    // Qt Test calls this after each data row too, and also after a failed check. The form goes
    // before the environment it was opened on. The mode must be cleared because a refused entry
    // leaves it at INCLUIR.
    void cleanup()
    {
        f.form.reset();
        ambiente.reset();
        VarPublica::Modo_Lista_PC.clear();
        VarPublica::Seq_Participacao_Corrente = 0;
    }

    // Each row spoils one thing in an otherwise acceptable participation and names the code
    // expected and the field that must get the focus.
    void criticas_data()
    {
        QTest::addColumn<Valores>("valores");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("campo");
        QTest::newRow("sem consórcio") << Liderado("", "1000", "500") << "640010" << Consorcio;
        // Refused as the field is left for Ok, it is then missing.
        QTest::newRow("consórcio inválido") << Liderado("11444777000160", "1000", "500") << "640020" << Consorcio;
        // 11222333000262 is another branch of the declarant: the first eight digits, 11222333, are
        // the same, and that is enough to refuse it.
        QTest::newRow("consórcio da raiz do declarante") << Liderado(Raiz_Declarante, "1000", "500") << "640030" << Consorcio;
        QTest::newRow("sem condição") << Valores{{Consorcio, Um}, {Receita, "500"}} << "640040" << Condicao;
        // A typed zero counts as missing, for the consortium's revenue here and for the
        // declarant's in 640060.
        QTest::newRow("líder sem receita do consórcio") << Liderado(Um, "0", "500") << "640050" << Receita_Consorcio;
        QTest::newRow("participante sem líder") << Participado(Um, "", "500") << "640090" << Lider;
        QTest::newRow("líder da raiz do declarante") << Participado(Um, Raiz_Declarante, "500") << "640110" << Lider;
        // Consortium 11444777000161 and leader 11444777000242 are different numbers with one root,
        // 11444777.
        QTest::newRow("líder da raiz do consórcio") << Participado(Um, Mesma_Raiz, "500") << "640120" << Lider;
        QTest::newRow("sem receita do declarante") << Participado(Um, Outro, "0") << "640060" << Receita;
        // The declarant's revenue must stay below the consortium's: 1000 of 1000 is refused, while
        // 999,99 of 1000 is saved in the test of the leader.
        QTest::newRow("receita do declarante igual à do consórcio") << Liderado(Um, "1000", "1000") << "640065" << Receita;
    }

    void criticas()
    {
        QFETCH(Valores, valores);
        QFETCH(QString, codigo);
        QFETCH(QString, campo);
        abre();
        f.inclui(valores);
        // Counts this code alone, not all messages, since a CNPJ refused on leaving may be
        // followed by the one for a missing field.
        QVERIFY2(Vezes(ambiente->respostas, codigo) == 1, qPrintable(Ultima(ambiente->respostas)));
        QCOMPARE(QApplication::focusWidget(), f.campo(campo));
        // Still including, so the user can correct the entry; neither table may have been touched.
        QCOMPARE(VarPublica::Modo_Lista_PC, QStringLiteral("INCLUIR"));
        QCOMPARE(participacoes(), 0);
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM ") + Participantes), 0);
    }

    // A field that takes typing is drawn white however it was drawn while
    // browsing, filled or not; a locked one grey.
    void campo_editavel_desenhado_editavel()
    {
        abre();
        const QColor branco = Formularios::Cor_Qt(Formularios::Cor_Branca), cinza = Formularios::Cor_Qt(Formularios::Cor_Cinza);
        QCOMPARE(Fundo(f.campo(Consorcio)), cinza);   // browsing
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        QVERIFY(f.campo(Consorcio)->isEnabled());
        QCOMPARE(Fundo(f.campo(Consorcio)), branco);
        // The leader is still locked at this point because no condition has been chosen yet.
        f.digita_e_sai(Consorcio, Um, Receita);
        QCOMPARE(Formularios::Valor_Campo(f.texto(Consorcio)), Um);
        QCOMPARE(Fundo(f.campo(Consorcio)), branco);
        QVERIFY(!f.campo(Lider)->isEnabled());
        QCOMPARE(Fundo(f.campo(Lider)), cinza);
        // One choice moves two locks in opposite directions: the leader opens and the consortium's
        // revenue closes.
        f.preenche(Condicao, Participa);
        QVERIFY(f.campo(Lider)->isEnabled());
        QCOMPARE(Fundo(f.campo(Lider)), branco);
        QVERIFY(!f.campo(Receita_Consorcio)->isEnabled());
        QCOMPARE(Fundo(f.campo(Receita_Consorcio)), cinza);
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
        QCOMPARE(Fundo(f.campo(Consorcio)), cinza);
    }

    void lider_grava_o_declarante_na_ficha_65()
    {
        abre();
        // One cent below the consortium's revenue, the nearest value that passes. The comma typed
        // here comes back as a point, 999.99, in the stored amount.
        f.inclui(Liderado(Um, "1000", "999,99"));
        QCOMPARE(Vezes(ambiente->respostas, QStringLiteral("640080")), 1);
        QCOMPARE(participacoes(), 1);
        const QString chave = Teste::Valor(QStringLiteral("SELECT In_Seq_Participacoes FROM ") + Tabela).toString();
        QCOMPARE(declarante_65(), chave + QStringLiteral("|11222333000181|999.99"));
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT Nu_CNPJ_Empresa_Lider FROM ") + Tabela).toString(),
                 QStringLiteral("11222333000181"));
        // The public variable must hold the key of the row just saved, the same key the
        // participant row has as its parent.
        QCOMPARE(QString::number(VarPublica::Seq_Participacao_Corrente), chave);

        // A participant adds no row of its own.
        f.inclui(Participado(Outro, Um, "300"));
        QCOMPARE(participacoes(), 2);
        // Still one: the message belongs to a participation the declarant leads and is not shown
        // for this second one.
        QCOMPARE(Vezes(ambiente->respostas, QStringLiteral("640080")), 1);
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT Va_Receita_Consorcio FROM %1 WHERE Nu_CNPJ_Consorcio = ?").arg(Tabela), {Outro})
                     .toDouble(),
                 0.0);
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM ") + Participantes), 1);
    }

    void consorcio_repetido_pela_raiz()
    {
        abre();
        f.inclui(Participado(Um, Outro, "300"));
        // Another branch of the consortium already listed: 11444777 is the root of both, and the
        // comparison goes by root, not by the whole number.
        f.inclui(Participado(Mesma_Raiz, Outro, "400"));
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("640070")));
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
        f.seleciona(0);
        // Changing the stored row must pass, as its own root does not count as a repetition of
        // itself.
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        f.preenche(Receita, QStringLiteral("350"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_PC, QStringLiteral("GRID"));
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT Va_Receita_Participacao FROM ") + Tabela).toDouble(), 350.0);
    }

    void alteracao_muda_so_a_linha_do_declarante()
    {
        // Does not use abre(), because the rows must be in the tables before the form opens and
        // reads them.
        ambiente = std::make_unique<Ambiente>(QStringLiteral("64"));
        Insere(Tabela, ambiente->declaracao,
               {{{"Nu_CNPJ_Consorcio", Um}, {"In_Condicao_Declarante", "1"}, {"Va_Receita_Consorcio", 1000},
                 {"Nu_CNPJ_Empresa_Lider", "11222333000181"}, {"Va_Receita_Participacao", 400}, {"N", 1}},
                {{"Nu_CNPJ_Consorcio", Outro}, {"In_Condicao_Declarante", "1"}, {"Va_Receita_Consorcio", 1000},
                 {"Nu_CNPJ_Empresa_Lider", "11222333000181"}, {"Va_Receita_Participacao", 400}, {"N", 2}}});
        const int primeira = Teste::Valor(QStringLiteral("SELECT In_Seq_Participacoes FROM %1 WHERE Nu_CNPJ_Consorcio = ?").arg(Tabela), {Um}).toInt();
        const int segunda = Teste::Valor(QStringLiteral("SELECT In_Seq_Participacoes FROM %1 WHERE Nu_CNPJ_Consorcio = ?").arg(Tabela), {Outro}).toInt();
        // Gives each participation two participants, the declarant with 400 and another with 600,
        // so a change that reaches too far shows up in one of the three other rows.
        for (int pai : {primeira, segunda})
            Consulta(QStringLiteral("INSERT INTO %1 (In_Seq_Pai, Nu_CNPJ_Participante, Va_Receita_Participante, In_Lider_64) "
                                    "VALUES (?, '11222333000181', 400, '0'), (?, '60901638000125', 600, '1')")
                         .arg(Participantes),
                     {pai, pai});
        f.abre(PC_Rotinas::Descricao());
        f.seleciona(0);
        QCOMPARE(VarPublica::Seq_Participacao_Corrente, primeira);
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        // The consortium and the condition of a stored participation stay.
        QVERIFY(!f.campo(Consorcio)->isEnabled());
        QVERIFY(!f.campo(Condicao)->isEnabled());
        QVERIFY(!f.campo(Lider)->isEnabled());
        QVERIFY(f.campo(Receita)->isEnabled());
        f.preenche(Receita, QStringLiteral("450,25"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_PC, QStringLiteral("GRID"));
        // The inner ORDER BY fixes the order in which the rows are joined. With keys 1 and 2 the
        // text is "1:450.25;1:600.0;2:400.0;2:600.0", where only the first amount has changed.
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT group_concat(In_Seq_Pai || ':' || Va_Receita_Participante, ';') FROM "
                                             "(SELECT * FROM %1 ORDER BY In_Seq_Registro)")
                                  .arg(Participantes))
                     .toString(),
                 QStringLiteral("%1:450.25;%1:600.0;%2:400.0;%2:600.0").arg(primeira).arg(segunda));

        // Deleting a participation takes its participants with it.
        ambiente->respostas.responde(MessageService::vbYes);
        QTest::mouseClick(f->cmdExcluir, Qt::LeftButton);
        QCOMPARE(participacoes(), 1);
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Seq_Pai = ?").arg(Participantes), {primeira}), 0);
        // The other participation keeps both its participants, so the delete went by parent.
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Seq_Pai = ?").arg(Participantes), {segunda}), 2);
    }

    void cnpj_recusado_ao_sair()
    {
        abre();
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.digita_e_sai(Consorcio, Um, Receita);
        // A valid CNPJ passes in silence and becomes the value the field falls back to after the
        // refusal below.
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        f.digita_e_sai(Consorcio, QStringLiteral("11444777000160"), Receita);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("640020")));
        QCOMPARE(QApplication::focusWidget(), f.campo(Consorcio));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Consorcio)), Um);

        f.preenche(Condicao, Participa);
        QVERIFY(f.campo(Lider)->isEnabled());
        QVERIFY(!f.campo(Receita_Consorcio)->isEnabled());
        // 33000167000101 with its last check digit changed from 1 to 2. The condition had to be
        // chosen first, as the leader takes no typing before that.
        f.digita_e_sai(Lider, QStringLiteral("33000167000102"), Receita);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("640100")));
        QCOMPARE(QApplication::focusWidget(), f.campo(Lider));
    }

    void falha_do_declarante_desfaz_a_participacao()
    {
        abre();
        // Makes an insert into the participants table fail while the participations table still
        // accepts one.
        Consulta(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")
                     .arg(Participantes));
        f.inclui(Liderado(Um, "1000", "500"));
        QCOMPARE(VarPublica::Modo_Lista_PC, QStringLiteral("INCLUIR"));
        QVERIFY(!Mostrou(ambiente->respostas, QStringLiteral("640080")));
        // RAISE(ABORT) undoes just the failing statement. A participation written before it would
        // stay, so reaching zero here takes a rollback of the whole save.
        QCOMPARE(participacoes(), 0);
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM ") + Participantes), 0);
    }
};

// Supplies main() with the application object the widgets need. The .moc is included after the
// class because Q_OBJECT is used in a .cpp, and its code needs the full class declaration.
QTEST_MAIN(tst_frmParticipacoesConsorcios)
#include "tst_frmParticipacoesConsorcios.moc"
