// A declaration imported from a delivery file, backed up and restored into
// another copy of the program, as a user moves it from one machine to
// another: what the file left unanswered stays unanswered on the way, however
// each step stores it, and every step that reads it reads it alike.
#include "../import/Declaracao_Formularios.h"
#include "../import/Ida_Volta_Teste.h"
#include "../sheets/forms/Informacoes_Teste.h"
#include "Copia_Programa_Novo.h"

#include <QTemporaryDir>

using namespace Ida_Volta_Teste;
using Copia_Programa_Novo::No_Menu;

namespace {

const QString Informacoes_Real = QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL");

// Line 17 of each 67A row of the declaration, as "type:value" (SQLite's
// type: an empty text and a Null tell apart).
QStringList Linha_17(int declaracao)
{
    QSqlQuery q(Banco::db());
    QStringList linhas;
    if (!Banco::Executa(QStringLiteral("SELECT typeof(Linha_17), Linha_17 FROM %1 WHERE In_Declaracao = ? "
                                       "ORDER BY In_Trimestre, In_Coluna")
                            .arg(Informacoes_Real),
                        {declaracao}, &q))
        return {QStringLiteral("erro")};
    while (q.next())
        linhas << q.value(0).toString() + u':' + q.value(1).toString();
    return linhas;
}

// The stored fields of every row of a sheet's table, as "type:value" (an
// empty text and a Null told apart), in the rows' order.
QStringList Campos(const QString &tabela, const QString &campos, int declaracao)
{
    QStringList tipados;
    for (const QString &campo : campos.split(u','))
        tipados << QStringLiteral("typeof(%1) || ':' || ifnull(%1, '')").arg(campo.trimmed());
    QSqlQuery q(Banco::db());
    QStringList linhas;
    if (!Banco::Executa(QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ? ORDER BY rowid")
                            .arg(tipados.join(QStringLiteral(" || ' ' || ")), tabela),
                        {declaracao}, &q))
        return {QStringLiteral("erro")};
    while (q.next())
        linhas << q.value(0).toString();
    return linhas;
}

// Every row of the tables a declaration writes, each field byte for byte
// (Retrato_Tabelas), in the rows' order, but what a verification writes
// afresh: its issues and its fiscal flags. A row's internal number is left
// out: a sheet kept once per company abroad is saved by replacing its rows,
// which then follow the other companies'.
QStringList Sem_Pendencias(const QStringList &retrato)
{
    QStringList linhas;
    for (const QString &l : retrato)
        if (!l.startsWith(u"ERRO_PENDENCIA|") && !l.startsWith(u"PARAMETROS_FISCAIS|"))
            linhas << l.section(u'|', 0, 0) + u'|' + l.section(u'|', 2);
    return linhas;
}

// The issues of a verification (Teste_Ida_Volta::Verifica) that name 67A's
// answers on lines 15, 16 and 17.
QStringList Respostas_67A(const QStringList &pendencias)
{
    QStringList r;
    for (const QString &p : pendencias)
        if (QStringList{"670030", "670040", "670050"}.contains(p.section(u' ', 1, 1)))
            r << p;
    return r;
}

}

class tst_Copia_Declaracao_Importada : public Teste_Ida_Volta
{
    Q_OBJECT

private slots:
    // Line 17 of 67A blank in the file: the import stores it as an empty
    // text, the restore of its backup copy as a Null. The verification names
    // it (670050) the same way on both sides and shows no message; the
    // restored sheet opens without a word, shows no choice on line 17, and
    // stores the one the user clicks, which the verification then accepts.
    void a_blank_answer_of_67a_stays_unanswered_through_backup_and_restore()
    {
        // The file, written by the delivery writer: an answer stored empty
        // is written blank, every check value the writer's own.
        QVERIFY(Grade_Teste::Prepara());
        No_Menu();
        const int origem = Declaracao_Valida::Cria(Declaracao_Maxima_Bm::Dimensoes{2, 2, 2, 2, 2, 3});
        QVERIFY(origem != 0);
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_15 = '1', Linha_16 = '2', Linha_17 = '', "
                                              "Linha_18 = '1' WHERE In_Declaracao = ?")
                                   .arg(Informacoes_Real),
                               {origem}));
        ScriptedResponder escrita;
        const QList<QByteArray> linhas = Escreve_Arquivo();
        QVERIFY2(!linhas.isEmpty(), qPrintable(escrita.textos().join(u'\n')));
        QByteArrayList respostasEscritas;
        for (const QByteArray &l : linhas)
            if (l.startsWith("R67A"))
                respostasEscritas << l.mid(220, 4);     // lines 15 to 18, positions 221 to 224
        QCOMPARE(respostasEscritas, QByteArrayList{"12 1"});
        QTemporaryDir usuario;
        const QString arquivo = usuario.path() + QStringLiteral("/resposta em branco.dec");
        QVERIFY(Importacao_Teste::Grava(arquivo, linhas));

        // Imported into a fresh program folder: no pendency, the blank
        // stored as an empty text.
        Importa_Em_Programa_Novo(arquivo);
        if (QTest::currentTestFailed())
            return;
        const QStringList pendencias = Pendencias_Importacao();
        QVERIFY2(pendencias.isEmpty(), qPrintable(pendencias.join(u'\n')));
        const int importada = User_Types_Public::Declaracao_Corrente.In_Declaracao;
        QVERIFY(importada != 0);
        QCOMPARE(Linha_17(importada), QStringList{"text:"});

        ScriptedResponder verificacao;
        const QStringList importadas = Verifica(importada);
        QVERIFY2(verificacao.pedidos.isEmpty(), qPrintable(verificacao.textos().join(u'\n')));
        const QStringList daLinha17 = Respostas_67A(importadas);
        QVERIFY2(daLinha17.size() == 1 && daLinha17[0].section(u' ', 1, 2) == u"670050 67A",
                 qPrintable(daLinha17.join(u'\n')));

        // Backed up, and restored into another fresh program folder.
        QString falha;
        const int restaurada = Copia_Programa_Novo::Copia_E_Restaura(programa, importada, falha);
        QVERIFY2(restaurada != 0, qPrintable(falha));
        const QStringList restaurado = Linha_17(restaurada);
        QCOMPARE(restaurado.size(), 1);
        QVERIFY2(restaurado[0] == u"null:" || restaurado[0].section(u':', 1).trimmed().isEmpty(),
                 qPrintable(restaurado[0]));

        ScriptedResponder tudo;
        QCOMPARE(Verifica(restaurada), importadas);
        QVERIFY2(tudo.pedidos.isEmpty(), qPrintable(tudo.textos().join(u'\n')));
        // The run's recalculation rewrote the sheet and left the answer as
        // it was stored.
        QCOMPARE(Linha_17(restaurada), restaurado);

        // The sheet's form, opened from the tree: no choice on line 17 until
        // the user clicks one.
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        auto f = Informacoes_Teste::Abre_Informacoes(QStringLiteral("frmInformacoesReal"), QStringLiteral("67A"));
        QVERIFY(f);
        Grupo_Opcoes *linha17 = f->grupo(QStringLiteral("OptOpcao"));
        QVERIFY(linha17);
        QCOMPARE(Informacoes_Teste::Escolhido(linha17), QString());
        QTest::mouseClick(linha17->botao(2), Qt::LeftButton);
        QCOMPARE(Informacoes_Teste::Escolhido(linha17), QStringLiteral("Sim"));
        f->close();
        f.reset();
        QVERIFY2(tudo.pedidos.isEmpty(), qPrintable(tudo.textos().join(u'\n')));
        QCOMPARE(Linha_17(restaurada), QStringList{"text:2"});

        QStringList respondidas = importadas;
        respondidas.removeAll(daLinha17[0]);
        No_Menu();
        QCOMPARE(Verifica(restaurada), respondidas);
        QVERIFY2(tudo.pedidos.isEmpty(), qPrintable(tudo.textos().join(u'\n')));
    }

    // A declaration whose texts were left blank (the statement and date of
    // sheet 38's lines 17 and 18, 29A's question) comes back from its backup
    // copy with Nulls in those fields. Its verification, whose recalculation
    // saves every sheet, records its issues and writes nothing else, byte
    // for byte: no empty text over a Null; and a second run finds the same.
    void verifying_a_restored_declaration_writes_nothing_but_its_issues()
    {
        QVERIFY(Grade_Teste::Prepara());
        No_Menu();
        const int origem = Declaracao_Valida::Cria(Declaracao_Maxima_Bm::Dimensoes{2, 2, 2, 2, 2, 3});
        QVERIFY(origem != 0);
        const QString acumulados = QStringLiteral("PJ_LUCROS_PREJUIZOS_ACUMULADOS");
        const QString resumo = QStringLiteral("TC_RESUMO_ENTRADA_SAIDA_EXTERIOR");
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET Linha_17 = '', Linha_18 = ' ' WHERE In_Declaracao = ?")
                                   .arg(acumulados),
                               {origem}));
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET In_PJ_Enquadrada = '' WHERE In_Declaracao = ?").arg(resumo),
                               {origem}));
        QCOMPARE(Verifica(origem).filter(QStringLiteral("29A")), QStringList());

        QString falha;
        const int restaurada = Copia_Programa_Novo::Copia_E_Restaura(programa, origem, falha);
        QVERIFY2(restaurada != 0, qPrintable(falha));
        QCOMPARE(Campos(acumulados, QStringLiteral("Linha_17, Linha_18"), restaurada), QStringList{"null: null:"});
        const QStringList enquadrada = Campos(resumo, QStringLiteral("In_PJ_Enquadrada"), restaurada);
        QVERIFY(!enquadrada.isEmpty());
        QCOMPARE(enquadrada, QStringList(enquadrada.size(), QStringLiteral("null:")));

        const QStringList antes = Sem_Pendencias(Retrato_Tabelas());
        ScriptedResponder caixas;
        const QStringList pendencias = Verifica(restaurada);
        QVERIFY2(caixas.pedidos.isEmpty(), qPrintable(caixas.textos().join(u'\n')));
        QCOMPARE(Sem_Pendencias(Retrato_Tabelas()), antes);
        QCOMPARE(Verifica(restaurada), pendencias);
        QCOMPARE(Sem_Pendencias(Retrato_Tabelas()), antes);
    }
};

QTEST_MAIN(tst_Copia_Declaracao_Importada)
#include "tst_Copia_Declaracao_Importada.moc"
