// "Repetir Valores": what the copy takes from the source sheet's table and
// what it leaves, by field name whatever the order of the columns, all or
// nothing; and the command as the user runs it from a sheet form.
#include "DialogosRoteirizados.h"
#include "Grade_Teste.h"
#include "platform/HeldKeys.h"
#include "platform/MessageBoxResponder.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"
#include "platform/WindowSystem.h"
#include "sheets/forms/Registro_Fichas_Linhas.h"
#include "sheets/forms/Repeticao_Valores.h"
#include "sheets/forms/frmGenericoDuasColunas.h"
#include "sheets/forms/frmGenericoUmaColuna.h"
#include "sheets/model/Calculo_Generico.h"
#include "shell/Tree_View.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

using namespace Grade_Teste;
using Repeticao_Valores::Copia;
using Repeticao_Valores::Coluna_Copia;

namespace {

const QString Resultado = QStringLiteral("PJ_DEMONSTRACAO_RESULTADO");
const QString Resultado_Criterios = QStringLiteral("PJ_DEMONSTRACAO_RESULTADO_CRITERIOS");

// The amount fields of a table (its text and date lines left out).
QStringList Campos_Linha(const QString &tabela)
{
    const QStringList colunas = Schema::colunas(Banco::db(), tabela);
    const QStringList tipos = Schema::tipos(Banco::db(), tabela);
    QStringList campos;
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].startsWith(u"Linha_") && tipos.value(i).toUpper() == u"DOUBLE")
            campos << colunas[i];
    return campos;
}

// Every amount of the declaration's rows of a table set apart from every
// other: item + 100 x period + 1000 x value column, plus a base.
bool Preenche(const QString &tabela, int base)
{
    QStringList atribuicoes;
    for (const QString &c : Campos_Linha(tabela))
        atribuicoes << QStringLiteral("%1 = %2 + %3 + 100 * In_Trimestre + 1000 * In_Coluna").arg(c).arg(base).arg(c.mid(6).toInt());
    return Banco::Executa(QStringLiteral("UPDATE %1 SET %2 WHERE In_Declaracao = ?").arg(tabela, atribuicoes.join(u',')),
                          {User_Types_Public::Declaracao_Corrente.In_Declaracao});
}

// The amounts of the declaration's rows of a table, by "period/column" and item.
using Retrato = QMap<QString, QMap<int, double>>;
Retrato Retrata(const QString &tabela)
{
    Retrato r;
    QSqlQuery q(Banco::db());
    Banco::Executa(QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ?").arg(tabela),
                   {User_Types_Public::Declaracao_Corrente.In_Declaracao}, &q);
    while (q.next()) {
        const QSqlRecord rec = q.record();
        auto &linha = r[QStringLiteral("%1/%2").arg(rec.value("In_Trimestre").toInt()).arg(rec.value("In_Coluna").toInt())];
        for (int i = 0; i < rec.count(); ++i)
            if (rec.fieldName(i).startsWith(u"Linha_"))
                linha[rec.fieldName(i).mid(6).toInt()] = rec.value(i).toDouble();
    }
    return r;
}

// What the target should hold after a copy: the items copied take the
// source's amounts (those listed with their sign turned), the others keep
// the target's.
Retrato Esperado(const Retrato &destino, const Retrato &origem, const Copia &copia)
{
    Retrato r = destino;
    for (auto it = r.begin(); it != r.end(); ++it) {
        const int trimestre = it.key().section(u'/', 0, 0).toInt();
        const int coluna = it.key().section(u'/', 1, 1).toInt();
        if (trimestre != copia.periodo || coluna > copia.colunas.size())
            continue;
        const Coluna_Copia &c = copia.colunas[coluna - 1];
        for (int item = 1; item <= c.ultimoItem; ++item)
            if (!c.excluidos.contains(QStringLiteral("%1").arg(item, 2, 10, QLatin1Char('0'))))
                it.value()[item] = (copia.invertidos.contains(item) ? -1 : 1) * origem[it.key()][item];
    }
    return r;
}

}

class tst_Repeticao_Valores : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;

    // The usual declaration (real profit by quarter, qualification 1, which
    // has 07A, 36E, 37E and 38A), its tree and rows, every amount of the
    // source and target tables filled and the declaration recalculated once.
    void Abre_Declaracao(const QStringList &respostasDeclaracao, const QStringList &tabelas)
    {
        QVERIFY(Declaracao(respostasDeclaracao) > 0);
        Tree_View::Monta_Arvore_Fichas();
        int base = 0;
        for (const QString &t : tabelas)
            QVERIFY(Preenche(t, base += 10000));
        Calculo_Generico::Recalcula_Todas_Fichas(-1);
    }

    // 07A open, its cursor four lines down the quarter shown, the question
    // asked in the real message box: the line of the cursor.
    std::unique_ptr<frmGenericoUmaColuna> Abre_07A_Pergunta_Real(int &linha)
    {
        Abre_Declaracao({}, {Resultado, Resultado_Criterios});
        auto f = Abre<frmGenericoUmaColuna>(QStringLiteral("07A"));
        if (QTest::currentTestFailed() || !f)
            return nullptr;
        f->TDBGrid1->posiciona(0, 3);
        for (int i = 0; i < 4; ++i)
            Tecla(f->TDBGrid1, Qt::Key_Down);
        linha = f->TDBGrid1->linha();
        respostas.reset();
        MessageBoxResponder::instala();
        return f;
    }

    // The sheet back, the 7 typed with the answer in the cell being typed:
    // "3" and Enter store 73.
    static void Termina_Em_73(Grade_Linhas *grade, int linha)
    {
        QTRY_VERIFY_WITH_TIMEOUT(grade->editorAtivo(), Espera_Maxima_ms);
        Digita(grade, "3");
        Tecla(grade, Qt::Key_Return);
        QCOMPARE(Mostrado(grade, linha, 3), QString("73,00"));
    }

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(Prepara());
        respostas = std::make_unique<ScriptedResponder>();
        Registro_Fichas_Linhas::Registra();
    }

    void cleanup()
    {
        Repeticao_Valores::Mostra_Janela = nullptr;
        respostas.reset();
        programa.reset();
    }

    // 07A copies only the quarter asked, without its totals; 38A the items 01
    // to 13 of the year but 09, its item 08 (the loss, kept positive in sheet
    // 38) made negative as 38A adds it; 36E and 37E both value columns.
    void the_copy_takes_the_period_and_items_of_the_sheet_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("trimestre");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QStringList>("respostasDeclaracao");
        QTest::newRow("07A, second quarter") << "07A" << 2 << Resultado << Resultado_Criterios << QStringList{};
        QTest::newRow("07AR, third quarter") << "07AR" << 3 << Resultado << Resultado_Criterios
                                             << QStringList{"In_AtivRural"};
        QTest::newRow("38A") << "38A" << 0 << "PJ_LUCROS_PREJUIZOS_ACUMULADOS"
                             << "PJ_LUCROS_PREJUIZOS_ACUMULADOS_CRITERIOS" << QStringList{};
        QTest::newRow("36E") << "36E" << 0 << "PJ_BALANCO_PATRIMONIAL_ATIVO"
                             << "PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS" << QStringList{};
        QTest::newRow("37E") << "37E" << 0 << "PJ_BALANCO_PATRIMONIAL_PASSIVO"
                             << "PJ_BALANCO_PATRIMONIAL_PASSIVO_CRITERIOS" << QStringList{};
    }

    void the_copy_takes_the_period_and_items_of_the_sheet()
    {
        QFETCH(QString, ficha);
        QFETCH(int, trimestre);
        QFETCH(QString, origem);
        QFETCH(QString, destino);
        QFETCH(QStringList, respostasDeclaracao);
        Abre_Declaracao(respostasDeclaracao, {origem, destino});
        const auto copia = Repeticao_Valores::Copia_Ficha(ficha, trimestre);
        QVERIFY(copia);
        QCOMPARE(copia->origem, origem);
        QCOMPARE(copia->destino, destino);
        const Retrato antesOrigem = Retrata(origem);
        const Retrato antesDestino = Retrata(destino);
        QList<int> barra;
        Repeticao_Valores::Repete_Valores(*copia, [&](int v) { barra << v; });
        QCOMPARE(Retrata(origem), antesOrigem);
        const Retrato depois = Retrata(destino);
        QCOMPARE(depois, Esperado(antesDestino, antesOrigem, *copia));
        QVERIFY(depois != antesDestino);
        QVERIFY(!barra.isEmpty() && barra.last() <= 100);
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->textos().join(u'\n')));
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }

    void the_copy_parameters_of_each_sheet()
    {
        QVERIFY(Declaracao({}) > 0);
        const auto a = Repeticao_Valores::Copia_Ficha(QStringLiteral("07A"), 2);
        QCOMPARE(a->periodo, 2);
        QCOMPARE(a->colunas.size(), 1);
        QCOMPARE(a->colunas[0].ultimoItem, 72);
        QVERIFY(a->colunas[0].excluidos.contains("09") && a->colunas[0].excluidos.contains("16")
                && a->colunas[0].excluidos.contains("18"));
        const auto r = Repeticao_Valores::Copia_Ficha(QStringLiteral("38A"), 2);
        QCOMPARE(r->periodo, 4);
        QCOMPARE(r->colunas[0].ultimoItem, 13);
        QCOMPARE(r->colunas[0].excluidos, QStringList{"09"});
        QCOMPARE(r->invertidos, QList<int>{8});
        QCOMPARE(Repeticao_Valores::Copia_Ficha(QStringLiteral("07AR"), 1)->colunas[1].ultimoItem, 70);
        QVERIFY(!Repeticao_Valores::Copia_Ficha(QStringLiteral("06A"), 1));
    }

    // Copied by name: a target whose columns stand in another order gets each
    // item in its own field.
    void a_table_with_its_columns_in_another_order_copies_right()
    {
        QVERIFY(Declaracao({}) > 0);
        const int chave = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(Banco::Executa(QStringLiteral("CREATE TABLE ORIGEM_TESTE (In_Declaracao LONG, In_Trimestre BYTE, "
                                              "In_Coluna BYTE, Linha_01 DOUBLE, Linha_02 DOUBLE, Linha_03 DOUBLE)")));
        QVERIFY(Banco::Executa(QStringLiteral("CREATE TABLE DESTINO_TESTE (Linha_03 DOUBLE, In_Coluna BYTE, "
                                              "Linha_01 DOUBLE, In_Trimestre BYTE, Linha_02 DOUBLE, "
                                              "In_Declaracao LONG)")));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO ORIGEM_TESTE VALUES (?, 4, 1, 11, 12, 13)"), {chave}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO DESTINO_TESTE VALUES (0, 1, 0, 4, 0, ?)"), {chave}));
        Repeticao_Valores::Repete_Valores(Copia{"ORIGEM_TESTE", "DESTINO_TESTE", 4, {Coluna_Copia{{"02"}, 3}}, {}});
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT Linha_01, Linha_02, Linha_03 FROM DESTINO_TESTE"), {}, &q));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 11.0);
        QCOMPARE(q.value(1).toDouble(), 0.0);
        QCOMPARE(q.value(2).toDouble(), 13.0);
    }

    // A value column that cannot be written stops the copy half-way: the
    // target is as it was, and so is every sheet the recalculation saved.
    void a_failure_mid_copy_leaves_the_target_unchanged()
    {
        Abre_Declaracao({}, {"PJ_BALANCO_PATRIMONIAL_ATIVO", "PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS"});
        QVERIFY(Banco::Executa(QStringLiteral(
            "CREATE TRIGGER falha BEFORE UPDATE ON PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS WHEN new.In_Coluna = 2 "
            "BEGIN SELECT RAISE(ABORT, 'forçada'); END")));
        // The recalculation computes line 16 of sheet 06A again: it goes back too.
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE PJ_DEMONSTRACAO_RESULTADO SET Linha_16 = 7")));
        const Retrato destino = Retrata(QStringLiteral("PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS"));
        const Retrato resultado = Retrata(Resultado);
        QVERIFY_THROWS_EXCEPTION(RuntimeError::Raised,
                                 Repeticao_Valores::Repete_Valores(*Repeticao_Valores::Copia_Ficha(QStringLiteral("36E"), 0)));
        QCOMPARE(Retrata(QStringLiteral("PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS")), destino);
        QCOMPARE(Retrata(Resultado), resultado);
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }

    // A source row without its target row is reported, and the rows copied
    // before it go back.
    void a_source_row_without_a_target_row_copies_nothing()
    {
        QVERIFY(Declaracao({}) > 0);
        const int chave = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(Banco::Executa(QStringLiteral("CREATE TABLE ORIGEM_TESTE (In_Declaracao LONG, In_Trimestre BYTE, "
                                              "In_Coluna BYTE, Linha_01 DOUBLE)")));
        QVERIFY(Banco::Executa(QStringLiteral("CREATE TABLE DESTINO_TESTE (In_Declaracao LONG, In_Trimestre BYTE, "
                                              "In_Coluna BYTE, Linha_01 DOUBLE)")));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO ORIGEM_TESTE VALUES (?, 4, 1, 11)"), {chave}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO ORIGEM_TESTE VALUES (?, 4, 2, 12)"), {chave}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO DESTINO_TESTE VALUES (?, 4, 1, 0)"), {chave}));
        const Coluna_Copia c{{}, 1};
        try {
            Repeticao_Valores::Repete_Valores(Copia{"ORIGEM_TESTE", "DESTINO_TESTE", 4, {c, c}, {}});
            QFAIL("the copy went through");
        } catch (const RuntimeError::Raised &e) {
            QCOMPARE(e.error.number, long(RuntimeError::InvalidProcedureCall));
            QVERIFY(e.error.description.contains(u"DESTINO_TESTE"));
        }
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT Linha_01 FROM DESTINO_TESTE"), {}, &q));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 0.0);
    }

    // The source's values read as every stored value is: a number in any form
    // the program stores is copied (its sign turned where the target keeps it
    // turned), a blank stays blank, and a damaged value (beyond an amount, a
    // regional text, letters) stops the copy, named by its sheet, line and
    // column, the target left as it was.
    void a_damaged_source_value_stops_the_copy_data()
    {
        QTest::addColumn<QVariant>("linha01");   // turned in the target
        QTest::addColumn<QVariant>("linha02");
        QTest::addColumn<QString>("recusa");     // what the refusal names; empty when copied
        QTest::addColumn<QVariant>("copiado01");
        const QVariant nulo;
        QTest::newRow("a number turned") << QVariant(12.5) << QVariant(3.0) << "" << QVariant(-12.5);
        QTest::newRow("a text in C notation turned") << QVariant(QStringLiteral("-7.25")) << QVariant(3.0) << ""
                                                     << QVariant(7.25);
        QTest::newRow("a blank kept blank") << nulo << QVariant(3.0) << "" << nulo;
        QTest::newRow("beyond an amount, turned") << QVariant(1e15) << QVariant(3.0)
                                                  << "linha 01, coluna 1 (\"1000000000000000\")" << nulo;
        QTest::newRow("a regional text, turned") << QVariant(QStringLiteral("12,5")) << QVariant(3.0)
                                                 << "linha 01, coluna 1 (\"12,5\") não é um número" << nulo;
        QTest::newRow("letters, copied as they are") << QVariant(1.0) << QVariant(QStringLiteral("abc"))
                                                     << "linha 02, coluna 1 (\"abc\") não é um número" << nulo;
    }

    void a_damaged_source_value_stops_the_copy()
    {
        QFETCH(QVariant, linha01);
        QFETCH(QVariant, linha02);
        QFETCH(QString, recusa);
        QFETCH(QVariant, copiado01);
        QVERIFY(Declaracao({}) > 0);
        const int chave = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(Banco::Executa(QStringLiteral("CREATE TABLE ORIGEM_TESTE (In_Declaracao LONG, In_Trimestre BYTE, "
                                              "In_Coluna BYTE, Linha_01 DOUBLE, Linha_02 DOUBLE)")));
        QVERIFY(Banco::Executa(QStringLiteral("CREATE TABLE DESTINO_TESTE (In_Declaracao LONG, In_Trimestre BYTE, "
                                              "In_Coluna BYTE, Linha_01 DOUBLE, Linha_02 DOUBLE)")));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO ORIGEM_TESTE VALUES (?, 4, 1, ?, ?)"), {chave, linha01, linha02}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO DESTINO_TESTE VALUES (?, 4, 1, 5, 6)"), {chave}));
        const Copia copia{"ORIGEM_TESTE", "DESTINO_TESTE", 4, {Coluna_Copia{{}, 2}}, {1}};
        QString descricao;
        try {
            Repeticao_Valores::Copia_Valores(copia);
        } catch (const RuntimeError::Raised &e) {
            QCOMPARE(e.error.number, long(RuntimeError::TypeMismatch));
            descricao = e.error.description;
        }
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT Linha_01, Linha_02 FROM DESTINO_TESTE"), {}, &q));
        QVERIFY(q.next());
        if (!recusa.isEmpty()) {
            QVERIFY2(descricao.contains(QStringLiteral("tabela ORIGEM_TESTE, ") + recusa)
                         && descricao.contains(u"nenhum valor foi repetido"),
                     qPrintable(descricao));
            QCOMPARE(q.value(0), QVariant(5.0));
            QCOMPARE(q.value(1), QVariant(6.0));
        } else {
            QVERIFY2(descricao.isEmpty(), qPrintable(descricao));
            QCOMPARE(q.value(0).isNull(), copiado01.isNull());
            if (!copiado01.isNull())
                QCOMPARE(q.value(0).toDouble(), copiado01.toDouble());
            QCOMPARE(q.value(1).toDouble(), 3.0);
        }
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }

    // A source row out of its place (a value column the sheet lacks, read
    // as the one reader of places reads it, or a column another row holds
    // too) stops the copy, named as stored, the target left as it was.
    void a_source_row_out_of_place_stops_the_copy_data()
    {
        QTest::addColumn<QVariant>("coluna");
        QTest::addColumn<bool>("dobrada");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("value column 1.5") << QVariant(1.5) << false << "coluna \"1.5\" está fora do seu lugar";
        QTest::newRow("value column '1x'") << QVariant(QStringLiteral("1x")) << false
                                           << "coluna \"1x\" está fora do seu lugar";
        QTest::newRow("value column 3") << QVariant(3) << false << "coluna \"3\" está fora do seu lugar";
        QTest::newRow("value column 1 held twice") << QVariant(1) << true << "coluna \"1\" não é o único";
    }

    void a_source_row_out_of_place_stops_the_copy()
    {
        QFETCH(QVariant, coluna);
        QFETCH(bool, dobrada);
        QFETCH(QString, recusa);
        QVERIFY(Declaracao({}) > 0);
        const int chave = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        for (const char *tabela : {"ORIGEM_TESTE", "DESTINO_TESTE"})
            QVERIFY(Banco::Executa(QStringLiteral("CREATE TABLE %1 (In_Declaracao LONG, In_Trimestre BYTE, "
                                                  "In_Coluna BYTE, Linha_01 DOUBLE)")
                                       .arg(tabela)));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO ORIGEM_TESTE VALUES (?, 4, 1, 7)"), {chave}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO ORIGEM_TESTE VALUES (?, 4, ?, 8)"), {chave, coluna}));
        for (int k : {1, 2})
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO DESTINO_TESTE VALUES (?, 4, ?, 5)"), {chave, k}));
        if (!dobrada)
            QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM ORIGEM_TESTE WHERE Linha_01 = 7")));
        const QStringList antes = Retrato_Tabelas();
        const Copia copia{"ORIGEM_TESTE", "DESTINO_TESTE", 4, {Coluna_Copia{{}, 1}, Coluna_Copia{{}, 1}}, {}};
        QString descricao;
        try {
            Repeticao_Valores::Copia_Valores(copia);
        } catch (const RuntimeError::Raised &e) {
            descricao = e.error.description;
        }
        QVERIFY2(descricao.contains(QStringLiteral("tabela ORIGEM_TESTE, período 4, ") + recusa)
                     && descricao.contains(u"nenhum valor foi repetido"),
                 qPrintable(descricao));
        QCOMPARE(Retrato_Tabelas(), antes);
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }

    void a_column_of_no_quarter_copies_nothing()
    {
        Abre_Declaracao({}, {Resultado, Resultado_Criterios});
        const Retrato antes = Retrata(Resultado_Criterios);
        Repeticao_Valores::Repete_Valores(*Repeticao_Valores::Copia_Ficha(QStringLiteral("07A"), 0));
        QCOMPARE(Retrata(Resultado_Criterios), antes);
    }

    void the_quarter_of_the_leftmost_column_data()
    {
        QTest::addColumn<int>("colunas");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<int>("trimestre");
        // The sheet's quarters are the second and the fourth.
        QTest::newRow("one value, first") << 1 << 2 << 2;
        QTest::newRow("one value, second") << 1 << 3 << 4;
        QTest::newRow("one value, beyond") << 1 << 4 << 0;
        QTest::newRow("two values, first") << 2 << 3 << 2;
        QTest::newRow("two values, second") << 2 << 4 << 4;
        QTest::newRow("three values, second") << 3 << 5 << 4;
        QTest::newRow("descriptor column") << 1 << 1 << 0;
        QTest::newRow("no value columns") << 0 << 2 << 0;
    }

    void the_quarter_of_the_leftmost_column()
    {
        QFETCH(int, colunas);
        QFETCH(int, coluna);
        QFETCH(int, trimestre);
        QVERIFY(Declaracao({"In_Trimestres_Real=0101"}) > 0);
        User_Types_Public::Definicao_Ficha.Nu_Qtd_Colunas = short(colunas);
        QCOMPARE(Repeticao_Valores::Obtem_Trimestre_Coluna_Esquerda(coluna, QStringLiteral("07A")), trimestre);
    }

    // As the user runs it: 07A scrolled to the second quarter, the cursor on
    // a lower line, "Repetir Valores", Yes. Only that quarter takes sheet
    // 06's values; the sheet is rebuilt with its totals, on the same quarter,
    // the cursor on the same line, where the keys typed next go.
    void the_user_repeats_the_quarter_shown()
    {
        Abre_Declaracao({}, {Resultado, Resultado_Criterios});
        const Retrato origem = Retrata(Resultado);
        const Retrato destino = Retrata(Resultado_Criterios);
        auto f = Abre<frmGenericoUmaColuna>(QStringLiteral("07A"));
        QVERIFY(f);
        f->TDBGrid1->posiciona(0, 3);
        QCOMPARE(f->TDBGrid1->colunaEsquerda(), 3);
        const int primeira = f->TDBGrid1->linha();
        for (int i = 0; i < 4; ++i)
            Tecla(f->TDBGrid1, Qt::Key_Down);
        const int linha = f->TDBGrid1->linha();
        QVERIFY(linha > primeira);

        // No: nothing is copied.
        respostas->responde(MessageService::vbNo);
        QTest::mouseClick(f->Cmd1, Qt::LeftButton);
        QCOMPARE(Retrata(Resultado_Criterios), destino);

        respostas->responde(MessageService::vbYes);
        QTest::mouseClick(f->Cmd1, Qt::LeftButton);
        QCOMPARE(Codigos(respostas->pedidos, {"070100"}), (QStringList{"070100", "070100"}));
        QCOMPARE(respostas->pedidos.size(), 2);
        QCOMPARE(Retrata(Resultado_Criterios),
                 Esperado(destino, origem, *Repeticao_Valores::Copia_Ficha(QStringLiteral("07A"), 2)));
        QCOMPARE(f->TDBGrid1->colunaEsquerda(), 3);
        QCOMPARE(f->TDBGrid1->coluna(), 3);
        QCOMPARE(f->TDBGrid1->linha(), linha);
        QCOMPARE(f->focusWidget(), static_cast<QWidget *>(f->TDBGrid1->divisaoValores()));
        // Line 16 (01 to 09 less 10 to 15) computed again from the copied lines.
        const auto &q2 = origem[QStringLiteral("2/1")];
        double receita = 0;
        for (int item = 1; item <= 8; ++item)
            receita += q2[item];
        for (int item = 10; item <= 15; ++item)
            receita -= q2[item];
        QCOMPARE(Celula(VarPublica::Linha_Por_Item[16], 3), Valor::deDouble(receita).formata(u"###,###,###,##0.00"));
        Digita(f->TDBGrid1, "7");
        Tecla(f->TDBGrid1, Qt::Key_Return);
        QCOMPARE(Mostrado(f->TDBGrid1, linha, 3), QString("7,00"));
    }

    // "12" typed into a cell of the quarter shown, the caret moved back one
    // place, as the button is pressed: No changes nothing, and the cell goes
    // on being typed, the caret where it was ("3" stores 132,00). Yes copies
    // sheet 06's amount over the figure typed: the cursor stays on the cell
    // and the key typed next starts a new figure.
    void a_cell_being_typed_as_the_button_is_pressed()
    {
        Abre_Declaracao({}, {Resultado, Resultado_Criterios});
        auto f = Abre<frmGenericoUmaColuna>(QStringLiteral("07A"));
        QVERIFY(f);
        Grade_Linhas *g = f->TDBGrid1;
        g->posiciona(0, 3);
        for (int i = 0; i < 4; ++i)
            Tecla(g, Qt::Key_Down);
        const int linha = g->linha();
        Digita(g, "12");
        Tecla(g, Qt::Key_Left);

        respostas->responde(MessageService::vbNo);
        QTest::mouseClick(f->Cmd1, Qt::LeftButton);
        QCOMPARE(Mostrado(g, linha, 3), QString("12,00"));
        QVERIFY(g->editorAtivo());
        QCOMPARE(g->textoEditor(), QString("12"));
        QCOMPARE(g->posicaoCursor(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->editorCelula()));
        Digita(g, "3");
        Tecla(g, Qt::Key_Return);
        QCOMPARE(Mostrado(g, linha, 3), QString("132,00"));

        QVERIFY(g->vaiPara(linha, 3));
        Digita(g, "12");
        respostas->responde(MessageService::vbYes);
        QTest::mouseClick(f->Cmd1, Qt::LeftButton);
        QCOMPARE(g->linha(), linha);
        QCOMPARE(g->coluna(), 3);
        QVERIFY(!g->editorAtivo());
        QVERIFY(Mostrado(g, linha, 3) != u"12,00");
        Digita(g, "7");
        Tecla(g, Qt::Key_Return);
        QCOMPARE(Mostrado(g, linha, 3), QString("7,00"));
    }

    // Yes pressed in the real question, "7" typed at once, as the question
    // closes or at the window that shows the copy at work, and "3" once the
    // sheet is back: the user's cell stores 73. The window at work takes
    // nothing typed.
    void a_key_typed_as_the_copy_runs_reaches_the_users_cell_data()
    {
        QTest::addColumn<bool>("naJanela");   // typed at the window at work, not as the question closed
        QTest::newRow("as the question closes") << false;
        QTest::newRow("at the window at work") << true;
    }

    void a_key_typed_as_the_copy_runs_reaches_the_users_cell()
    {
        QFETCH(bool, naJanela);
        int linha = 0;
        const auto f = Abre_07A_Pergunta_Real(linha);
        QVERIFY(f);

        DialogosRoteirizados dialogos;
        dialogos.responde([&](QDialog *d) {
            d->show();
            ESPERA_REGISTRADA(d->isActiveWindow());
            static_cast<QMessageBox *>(d)->button(QMessageBox::Yes)->click();
            if (!naJanela)
                Digita_Pela_Janela(d, "7");
            return d->result();
        });
        dialogos.responde([&](QDialog *d) {
            d->show();
            if (naJanela && ESPERA_REGISTRADA(d->isActiveWindow()))
                Digita_Pela_Janela(d, "7");
            return d->exec();
        });
        QTest::mouseClick(f->Cmd1, Qt::LeftButton);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(dialogos.mostrados.size(), 2);
        Termina_Em_73(f->TDBGrid1, linha);
    }

    // No answered in the real question, with "7" typed at once, both read in
    // one batch as a busy machine reads them: by its letter N (which Qt
    // presses a tenth of a second later), by Alt+N, or by Tab and Enter. The
    // question closes on the answer and the 7 goes on to the user's cell:
    // "3" then stores 73.
    void a_key_typed_with_the_answer_no_reaches_the_users_cell_data()
    {
        QTest::addColumn<QList<int>>("teclas");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<int>("modificadores");
        const int nenhum = int(Qt::NoModifier);
        QTest::newRow("N") << QList<int>{Qt::Key_N} << QStringList{"n"} << nenhum;
        QTest::newRow("Alt+N") << QList<int>{Qt::Key_N} << QStringList{"n"} << int(Qt::AltModifier);
        QTest::newRow("Tab, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << QStringList{"\t", "\r"} << nenhum;
    }

    void a_key_typed_with_the_answer_no_reaches_the_users_cell()
    {
        QFETCH(QList<int>, teclas);
        QFETCH(QStringList, textos);
        QFETCH(int, modificadores);
        int linha = 0;
        const auto f = Abre_07A_Pergunta_Real(linha);
        QVERIFY(f);

        DialogosRoteirizados dialogos;
        bool nao = false;
        dialogos.responde([&](QDialog *d) {
            d->show();
            ESPERA_REGISTRADA(d->isActiveWindow());
            // The user answers once the question can be read: it takes no key
            // typed with the keys and clicks before it.
            const HeldKeys::Closing *pergunta = HeldKeys::Closing::of(d);
            ESPERA_REGISTRADA(!pergunta || !pergunta->since()
                              || !WindowSystem::now().before(*pergunta->since()));
            QList<Entrada_Lida> lidas;
            for (int i = 0; i < teclas.size(); ++i)
                lidas.append({d, teclas[i], textos[i], Qt::KeyboardModifiers(modificadores)});
            lidas.append({d, Qt::Key_7, QStringLiteral("7")});
            Le_De_Uma_Vez(lidas);
            ESPERA_REGISTRADA(d->isHidden());
            const auto *caixa = static_cast<QMessageBox *>(d);
            nao = caixa->clickedButton() == caixa->button(QMessageBox::No);
            return d->result();
        });
        QTest::mouseClick(f->Cmd1, Qt::LeftButton);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(dialogos.mostrados.size(), 1);
        QVERIFY(nao);
        Termina_Em_73(f->TDBGrid1, linha);
    }

    // A failure during the copy is told, the target stays as it was and the
    // form shows the same quarter again.
    void a_failed_copy_is_told_and_the_form_shows_the_same_quarter()
    {
        Abre_Declaracao({"In_AtivRural"}, {Resultado, Resultado_Criterios});
        QVERIFY(Banco::Executa(QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON PJ_DEMONSTRACAO_RESULTADO_CRITERIOS "
                                              "WHEN new.In_Coluna = 2 AND new.In_Trimestre = 3 "
                                              "BEGIN SELECT RAISE(ABORT, 'forçada'); END")));
        const Retrato destino = Retrata(Resultado_Criterios);
        auto f = Abre<frmGenericoDuasColunas>(QStringLiteral("07AR"));
        QVERIFY(f);
        // The second value column of the third quarter.
        f->TDBGrid1->posiciona(0, 7);
        QCOMPARE(f->TDBGrid1->colunaEsquerda(), 6);
        respostas->responde(MessageService::vbYes);
        QTest::mouseClick(f->Cmd1, Qt::LeftButton);
        QCOMPARE(Codigos(respostas->pedidos, {"073100"}), QStringList{"073100"});
        QCOMPARE(respostas->pedidos.size(), 2);
        QCOMPARE(Retrata(Resultado_Criterios), destino);
        QCOMPARE(f->TDBGrid1->colunaEsquerda(), 6);
        QCOMPARE(f->TDBGrid1->tituloDivisaoValores()->text(), QStringLiteral("3º Trimestre"));
    }
};

QTEST_MAIN(tst_Repeticao_Valores)
#include "tst_Repeticao_Valores.moc"
