// A line sheet holding a damaged stored value (another program, a damaged
// file): the verification's recalculation computes every total that does not
// read it and leaves the value, every total that reads it and every row it
// cannot place as stored; the legal limits skip only the checks that read
// it, or a total reading it.
#include "Valores_Gravados_Teste.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "verification/LimLegal.h"
#include "shell/Tree_View.h"

#include <QSqlQuery>
#include <QTest>

using namespace Valores_Gravados_Teste;

namespace {

// The codes of the declaration's issues of a sheet.
QStringList Codigos(int declaracao, const QString &ficha)
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT Nu_Mensagem FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 1 "
                             "AND Co_Ficha = ?"));
    q.addBindValue(declaracao);
    q.addBindValue(ficha);
    q.exec();
    QStringList codigos;
    while (q.next())
        codigos << q.value(0).toString().trimmed();
    codigos.sort();
    return codigos;
}

}

class tst_Recalculo_Danificado : public Programa
{
    Q_OBJECT

    qint64 primeiro = 0;   // the rowid of 09A's first quarter

    // A quarterly real-profit declaration whose checks pass, with an addition
    // (line 04), two exclusions (46, read by the damaged plants, and 61, a
    // cooperative's exclusion that a company of another nature cannot make)
    // and a loss offset (84) in 09A's first quarter.
    void Abre_Declaracao(const QStringList &respostas = {})
    {
        chave = Declaracao_Teste::Insere(respostas);
        QVERIFY(chave > 0);
        QVERIFY(Declaracao_Teste::Completa_Cadastro(chave));
        FAZ(Abre_Completa());
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT rowid FROM PJ_LUCRO_REAL WHERE In_Declaracao = ? AND "
                                              "In_Trimestre = 1 AND In_Coluna = 1"),
                               {chave}, &q));
        QVERIFY(q.next());
        primeiro = q.value(0).toLongLong();
        QVERIFY(Executa(QStringLiteral("UPDATE PJ_LUCRO_REAL SET Linha_04 = 300, Linha_46 = 20, Linha_61 = 50, "
                                       "Linha_84 = 400 WHERE rowid = ?"),
                        {primeiro}));
    }

    QVariant Linha(int item)
    {
        QSqlQuery q(Banco::db());
        Banco::Executa(
            QStringLiteral("SELECT Linha_%1 FROM PJ_LUCRO_REAL WHERE rowid = ?").arg(item, 2, 10, QChar(u'0')),
            {primeiro}, &q);
        return q.next() ? q.value(0) : QVariant();
    }

private slots:
    void init() { Prepara(); }
    void cleanup()
    {
        F_VerificarPendencia::Passo_Iniciado = nullptr;
        LimLegal::Passo_Iniciado = nullptr;
        Encerra();
    }

    void only_what_reads_the_damaged_value_is_left_data()
    {
        QTest::addColumn<QString>("planta");     // run over 09A's first quarter (rowid bound)
        QTest::addColumn<QVariant>("valor");     // bound before the rowid; none: the plant binds nothing
        QTest::addColumn<bool>("le79");          // whether the exclusions' total reads the plant

        const QString linha46 = QStringLiteral("UPDATE PJ_LUCRO_REAL SET Linha_46 = ? WHERE rowid = ?");
        QTest::newRow("beyond an amount") << linha46 << QVariant(1e15) << true;
        QTest::newRow("not a number") << linha46 << QVariant(QStringLiteral("12,5")) << true;
        // An amount, but beyond the declaration's range: read by every
        // calculation, refused by the writing.
        QTest::newRow("beyond the declaration") << linha46 << QVariant(5e12) << true;
        // The quarter's row copied into a value column the sheet lacks: no
        // cell of the sheet reads it, every total is computed.
        QTest::newRow("row in column 4")
            << QStringLiteral("INSERT INTO PJ_LUCRO_REAL SELECT * FROM PJ_LUCRO_REAL WHERE rowid = ?; "
                              "UPDATE PJ_LUCRO_REAL SET In_Coluna = 4 WHERE rowid = last_insert_rowid()")
            << QVariant() << false;
    }

    // The declaration is verified first as it is, which computes its
    // totals; then the plant goes in with three wrong stored totals: line 78
    // (the additions, which never read line 46), 79 (the exclusions) and 80
    // (03 + 78 - 79). The run mends 78; 79 and 80 stay as planted when they
    // read the damaged value, and so does every other stored cell.
    void only_what_reads_the_damaged_value_is_left()
    {
        QFETCH(QString, planta);
        QFETCH(QVariant, valor);
        QFETCH(bool, le79);
        FAZ(Abre_Declaracao());
        QVERIFY(Verifica() >= 0);
        QCOMPARE(caixas->textos(), QStringList());
        const QVariant adicoes = Linha(78), exclusoes = Linha(79), lucro = Linha(80);
        QCOMPARE(adicoes.toDouble(), 300.0);
        QCOMPARE(exclusoes.toDouble(), 70.0);
        const QStringList calculado = Retrato();

        for (const QString &comando : planta.split(QStringLiteral("; "))) {
            QVariantList valores;
            if (comando.startsWith(u"UPDATE PJ_LUCRO_REAL SET Linha_46") && valor.isValid())
                valores << valor;
            if (comando.contains(u'?'))
                valores << primeiro;
            QVERIFY(Executa(comando, valores));
        }
        QVERIFY(Executa(QStringLiteral("UPDATE PJ_LUCRO_REAL SET Linha_78 = 999, Linha_79 = 777, Linha_80 = 555 "
                                       "WHERE rowid = ?"),
                        {primeiro}));
        const QStringList plantado = Retrato();

        QVERIFY(Verifica() >= 0);
        QVERIFY2(caixas->textos().isEmpty(), qPrintable(caixas->textos().join(u'\n')));
        QCOMPARE(Linha(78).toDouble(), 300.0);
        if (le79) {
            QCOMPARE(Linha(79).toDouble(), 777.0);
            QCOMPARE(Linha(80).toDouble(), 555.0);
            // Every stored cell as planted, but the mended total.
            QStringList esperado = plantado;
            for (QString &l : esperado)
                if (l.startsWith(QStringLiteral("PJ_LUCRO_REAL|rowid=%1|").arg(primeiro)))
                    l.replace(QStringLiteral("|Linha_78=999|"),
                              QStringLiteral("|Linha_78=%1|").arg(adicoes.toString()));
            QCOMPARE(Retrato(), esperado);
        } else {
            // Every total computed again: the sheet as before, the row without
            // a place beside it.
            QCOMPARE(Linha(79), exclusoes);
            QCOMPARE(Linha(80), lucro);
            QStringList esperado = calculado;
            for (const QString &l : plantado)
                if (!calculado.contains(l) && !l.startsWith(QStringLiteral("PJ_LUCRO_REAL|rowid=%1|").arg(primeiro)))
                    esperado << l;
            QStringList depois = Retrato();
            esperado.sort();
            depois.sort();
            QCOMPARE(depois, esperado);
        }
    }

    // The cooperatives' exclusion (line 61) is an issue of its own; the
    // offset of losses above 30 % of the adjusted profit reads line 80, a
    // total that reads the damaged line 46 once the run left it as stored:
    // that check is skipped, the other recorded.
    void a_legal_limit_reading_the_damaged_value_alone_is_skipped()
    {
        FAZ(Abre_Declaracao());
        QVERIFY(Verifica() >= 0);
        const QStringList antes = Codigos(chave, QStringLiteral("09A"));
        QVERIFY2(antes.contains(u"090580"), qPrintable(antes.join(u' ')));
        QVERIFY2(antes.contains(u"090610"), qPrintable(antes.join(u' ')));

        QVERIFY(Executa(QStringLiteral("UPDATE PJ_LUCRO_REAL SET Linha_46 = ?, Linha_80 = 100 WHERE rowid = ?"),
                        {1e15, primeiro}));
        QVERIFY(Verifica() >= 0);
        QVERIFY2(caixas->textos().isEmpty(), qPrintable(caixas->textos().join(u'\n')));
        const QStringList depois = Codigos(chave, QStringLiteral("09A"));
        QVERIFY2(depois.contains(u"090580"), qPrintable(depois.join(u' ')));
        QVERIFY2(!depois.contains(u"090610"), qPrintable(depois.join(u' ')));
        QCOMPARE(depois.count(u"001455"), 1);
    }

    // The run saves every sheet in place around a damaged value; a line its
    // option rules close in a period is saved as a row written anew holds
    // it, with no figure: line 12 of 11 (typed on a balance month) in a
    // month on gross revenue, line 47 of 04A under real profit without
    // arbitrated quarters. Where the rules open a line it keeps what was
    // typed, and the damaged value stays as stored.
    void a_line_its_rules_close_is_saved_in_place_without_its_figure()
    {
        chave = Declaracao_Teste::Insere({QStringLiteral("In_Forma_Apuracao=1"),
                                          QStringLiteral("In_Meses_Real=111111111111"),
                                          QStringLiteral("In_Meses_Periodo=111111111111")});
        QVERIFY(chave > 0);
        QVERIFY(Declaracao_Teste::Completa_Cadastro(chave));
        FAZ(Abre_Completa());
        QVERIFY(Verifica() >= 0);
        const QString estimativa = VarPublica::Tabela_Ficha[11];
        const QString custos = VarPublica::Tabela_Ficha[4];
        const auto linhas = [&](const QString &tabela, const QString &chave, int item) {
            QSqlQuery q(Banco::db());
            Banco::Executa(QStringLiteral("SELECT %1, Linha_%2 FROM %3 WHERE In_Declaracao = ? ORDER BY 1, rowid")
                               .arg(chave)
                               .arg(item, 2, 10, QChar(u'0'))
                               .arg(tabela),
                           {this->chave}, &q);
            QStringList r;
            while (q.next())
                r << q.value(0).toString() + u'=' + q.value(1).toString();
            return r;
        };
        QVERIFY(Executa(QStringLiteral("UPDATE %1 SET In_Forma_Calc = CASE In_Mes WHEN 8 THEN '1' ELSE '0' END, "
                                       "Linha_12 = CASE WHEN In_Mes IN (2, 8) THEN 500 ELSE 0 END "
                                       "WHERE In_Declaracao = ?").arg(estimativa),
                        {chave}));
        QVERIFY(Executa(QStringLiteral("UPDATE %1 SET Linha_01 = '12,5' WHERE In_Declaracao = ? AND In_Mes = 3")
                            .arg(estimativa),
                        {chave}));
        QVERIFY(Executa(QStringLiteral("UPDATE %1 SET Linha_47 = 300 WHERE In_Declaracao = ?").arg(custos), {chave}));
        QCOMPARE(linhas(estimativa, QStringLiteral("In_Mes"), 12).size(), 12);
        QVERIFY(!linhas(custos, QStringLiteral("In_Coluna"), 47).isEmpty());

        QVERIFY(Verifica() >= 0);
        QVERIFY2(caixas->textos().isEmpty(), qPrintable(caixas->textos().join(u'\n')));
        QStringList esperadas;
        for (int mes = 1; mes <= 12; ++mes)
            esperadas << QStringLiteral("%1=%2").arg(mes).arg(mes == 8 ? 500 : 0);
        QCOMPARE(linhas(estimativa, QStringLiteral("In_Mes"), 12), esperadas);
        QCOMPARE(linhas(estimativa, QStringLiteral("In_Mes"), 1).at(2), QStringLiteral("3=12,5"));
        for (const QString &l : linhas(custos, QStringLiteral("In_Coluna"), 47))
            QCOMPARE(l.section(u'=', 1), QStringLiteral("0"));
    }

    // The additions' total (line 78) beyond the declaration's range reads
    // two sound lines: it is recorded, on the sheet that holds the damaged
    // line 46, once; no total reading line 46 is recorded beyond the range,
    // though the pass stopped at line 78 before leaving it and its text read
    // as a regional figure would take the exclusions' total (79) beyond it.
    void a_total_beyond_the_range_that_does_not_read_the_damaged_value_is_recorded_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("linha47");
        QTest::newRow("a small text") << "12,5" << 0.0;
        QTest::newRow("a regional text beyond the range with line 47") << "900.000.000.000,00" << 9e11;
    }

    void a_total_beyond_the_range_that_does_not_read_the_damaged_value_is_recorded()
    {
        QFETCH(QString, texto);
        QFETCH(double, linha47);
        FAZ(Abre_Declaracao());
        QVERIFY(Executa(QStringLiteral("UPDATE PJ_LUCRO_REAL SET Linha_04 = 900000000000, Linha_05 = 900000000000, "
                                       "Linha_46 = ?, Linha_47 = ? WHERE rowid = ?"),
                        {texto, linha47, primeiro}));
        QVERIFY(Verifica() >= 0);
        QVERIFY2(caixas->textos().isEmpty(), qPrintable(caixas->textos().join(u'\n')));
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT Nu_Mensagem, Co_Linha FROM ERRO_PENDENCIA WHERE "
                                              "In_Declaracao = ? AND In_Modulo = 1 AND Co_Ficha = '09A' AND "
                                              "Nu_Mensagem IN ('001450', '001464') ORDER BY Nu_Mensagem"),
                               {chave}, &q));
        QStringList nomeadas;
        while (q.next())
            nomeadas << q.value(0).toString().trimmed() + u':' + q.value(1).toString();
        QCOMPARE(nomeadas, QStringList({"001450:78", "001464:46"}));
    }

    // Sheet 27's second column applies the percentage of its line 01 to the
    // first column's line, by a coded rule: the rule of line 03 reads sound
    // cells and is computed; that of line 05 reads the damaged line 05 of
    // the first column and is left as stored.
    void a_coded_rule_is_computed_unless_it_reads_the_damaged_value()
    {
        FAZ(Abre_Declaracao({QStringLiteral("In_FinorFinamFunres")}));
        const QString linha = QStringLiteral("SELECT Linha_%1 FROM PJ_APLICACOES_INCENTIVOS_FISCAIS WHERE "
                                             "In_Declaracao = ? AND In_Trimestre = 1 AND In_Coluna = %2");
        const auto valor = [&](const char *item, int coluna) {
            QSqlQuery q(Banco::db());
            Banco::Executa(linha.arg(QLatin1String(item)).arg(coluna), {chave}, &q);
            return q.next() ? q.value(0).toDouble() : -1.0;
        };
        const QString planta = QStringLiteral("UPDATE PJ_APLICACOES_INCENTIVOS_FISCAIS SET %1 WHERE In_Declaracao = ? "
                                              "AND In_Trimestre = 1 AND In_Coluna = %2");
        QVERIFY(Executa(planta.arg(QStringLiteral("Linha_03 = 500, Linha_05 = 300")).arg(1), {chave}));
        QVERIFY(Executa(planta.arg(QStringLiteral("Linha_01 = 10")).arg(2), {chave}));
        QVERIFY(Verifica() >= 0);
        QCOMPARE(valor("03", 2), 50.0);
        QCOMPARE(valor("05", 2), 30.0);

        QVERIFY(Executa(planta.arg(QStringLiteral("Linha_05 = '12,5'")).arg(1), {chave}));
        QVERIFY(Executa(planta.arg(QStringLiteral("Linha_03 = 9, Linha_05 = 7")).arg(2), {chave}));
        QVERIFY(Verifica() >= 0);
        QVERIFY2(caixas->textos().isEmpty(), qPrintable(caixas->textos().join(u'\n')));
        QCOMPARE(valor("03", 2), 50.0);
        QCOMPARE(valor("05", 2), 7.0);
    }

    void a_failure_of_a_step_is_told_as_when_nothing_was_named_data()
    {
        QTest::addColumn<bool>("limites");   // a driver of the legal limits, or a step of the run
        QTest::addColumn<QString>("passo");
        QTest::addColumn<int>("falha");      // 0: an amount's overflow; else the run-time error's number
        QTest::addColumn<bool>("encerra");   // whether the failure ends the run (else: told, the run goes on)

        const int tipos = RuntimeError::TypeMismatch, subscrito = RuntimeError::SubscriptOutOfRange;
        QTest::newRow("limits, overflow") << true << "Verifica_Ficha_04" << 0 << false;
        QTest::newRow("limits, type mismatch") << true << "Verifica_Ficha_04" << tipos << true;
        QTest::newRow("limits, subscript") << true << "Verifica_Ficha_04" << subscrito << true;
        QTest::newRow("step, overflow") << false << "Verifica_Ficha_28" << 0 << true;
        QTest::newRow("list, type mismatch") << false << "Verifica_Ficha_62" << tipos << true;
    }

    // A calculation or run-time failure of a step that reads nothing damaged
    // takes its own path whether or not the run named 09A's damaged line 46:
    // the same result and the same message. Only a damaged read is the
    // damaged value's, which the run names once.
    void a_failure_of_a_step_is_told_as_when_nothing_was_named()
    {
        QFETCH(bool, limites);
        QFETCH(QString, passo);
        QFETCH(int, falha);
        QFETCH(bool, encerra);
        FAZ(Abre_Declaracao({QStringLiteral("In_Participacao_Coligadas")}));
        int chegou = 0;
        const auto falhaNo = [&](const QString &nome) {
            if (nome != passo)
                return;
            ++chegou;
            if (falha == 0)
                throw FalhaCalculo::estouro();
            throw RuntimeError::Raised(RuntimeError::Error{falha, QStringLiteral("falha de teste")});
        };
        (limites ? LimLegal::Passo_Iniciado : F_VerificarPendencia::Passo_Iniciado) = falhaNo;

        const int semDanificado = Verifica();
        const QStringList caixasSem = caixas->textos();
        QCOMPARE(chegou, 1);
        QCOMPARE(semDanificado == F_VerificarPendencia::Falha_Verificacao, encerra);
        QCOMPARE(caixasSem.size(), 1);

        QVERIFY(Executa(QStringLiteral("UPDATE PJ_LUCRO_REAL SET Linha_46 = '12,5' WHERE rowid = ?"), {primeiro}));
        caixas->pedidos.clear();
        const int comDanificado = Verifica();
        QCOMPARE(chegou, 2);
        QCOMPARE(comDanificado == F_VerificarPendencia::Falha_Verificacao, encerra);
        QCOMPARE(caixas->textos(), caixasSem);
    }
};

QTEST_GUILESS_MAIN(tst_Recalculo_Danificado)
#include "tst_Recalculo_Danificado.moc"
