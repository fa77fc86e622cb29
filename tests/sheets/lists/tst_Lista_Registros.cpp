// The record-list engine on sheet 41 and on small fixtures: order and
// numbering, the checks, the legal limit, and what a failing database leaves.
#include "Lista_Teste.h"
#include "sheets/lists/CE_Rotinas.h"
#include "foundation/UiHooks.h"
#include "shell/Comandos.h"
#include "platform/RuntimeError.h"
#include "platform/TransactionScope.h"
#include "verification/LimLegal.h"

using namespace Lista_Teste;

namespace {

const QString Tabela = QStringLiteral("PJ_COMERCIO_ELETRONICO");

// Only the fields a user enters are set. No_Pais and N are left out because the engine has to
// supply them. The default answers "1" and "1" pass the checks, so a test overrides only the
// answer it wants refused.
Registro Pais(const QString &codigo, const QString &homepage = QStringLiteral("1"),
              const QString &servidor = QStringLiteral("1"))
{
    return {{QStringLiteral("Co_Pais"), codigo}, {QStringLiteral("In_Homepage"), homepage},
            {QStringLiteral("In_Servidor_Disposicao"), servidor}};
}

// A row as it would already lie in the table, for Insere to write without going through the
// engine. Name and number are therefore given by hand, and n may be deliberately wrong.
QVariantMap Linha41(const QString &codigo, const QString &nome, int n)
{
    return {{QStringLiteral("Co_Pais"), codigo}, {QStringLiteral("No_Pais"), nome}, {QStringLiteral("N"), n},
            {QStringLiteral("In_Homepage"), QStringLiteral("1")}, {QStringLiteral("In_Servidor_Disposicao"), QStringLiteral("1")}};
}

// A list of amounts over the donations table, with the legal limit on Valor.
Descricao_Lista Lista_Valores()
{
    // No checks and no after-write step are set here. Tests that need them assign criticas or
    // aposGravar to their own copy before passing it to abre.
    Descricao_Lista d;
    d.ficha = 58;
    d.ordem = {QStringLiteral("Valor")};
    Campo_Lista valor{QStringLiteral("TDBNValor"), QStringLiteral("Valor"), QStringLiteral("Valor"), Campo_Lista::Numero};
    // The mask does more than format: its decimal places decide how a figure is rounded before it
    // is checked and stored. One test replaces it for that reason.
    valor.mascara = QStringLiteral("###,###,###,##0.00");
    d.campos = {valor};
    return d;
}

}

// Each test builds its own fixture through abre, because the sheet and the list description differ
// between tests, and usually loads the list before acting on it. Rows are seeded directly with
// Insere or typed through Inclui_Registro or Altera_Registro followed by Confirma_Registro.
// Outcomes are read in three places: the list, the table itself, and the messages collected in
// ambiente->respostas.
class tst_Lista_Registros : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    // Declared after ambiente so that it is also destroyed first. The list must not outlive the
    // environment it was opened in.
    std::unique_ptr<Lista_Registros> lista;

    // The environment has to exist before the list is built. The defaults open sheet 41 with its
    // real description; the amount tests pass "58" and Lista_Valores instead.
    void abre(const QString &ficha = QStringLiteral("41"), Descricao_Lista d = CE_Rotinas::Descricao())
    {
        ambiente = std::make_unique<Ambiente>(ficha);
        lista = std::make_unique<Lista_Registros>(std::move(d));
    }

private slots:
    // Qt Test runs this after every test function and every data row, including failed ones. The
    // list goes before its environment, and the mode variable is global, so it would carry over
    // into the next test unless cleared.
    void cleanup()
    {
        lista.reset();
        ambiente.reset();
        VarPublica::Modo_Lista_CE.clear();
    }

    void soma_campo_ficha()
    {
        abre();
        Consulta(QStringLiteral("CREATE TABLE SOMA_TESTE (In_Declaracao LONG, In_Ficha TEXT(3), Linha_01 DOUBLE, Linha_02 DOUBLE)"));
        // With no rows at all the sum is a zero amount, not an error or a null.
        QCOMPARE(LimLegal::Soma_Campo_Ficha(QStringLiteral("SOMA_TESTE"), QStringLiteral("Linha_01")), ::Valor());
        Insere(QStringLiteral("SOMA_TESTE"), ambiente->declaracao,
               {{{"In_Ficha", "42"}, {"Linha_01", 1.25}, {"Linha_02", 10}},
                {{"In_Ficha", "44"}, {"Linha_01", 2.5}, {"Linha_02", QVariant()}}});
        // The same sheet number under another declaration. If the sum were not restricted to the
        // current declaration, the next result would be 103,75 instead of 3,75.
        Insere(QStringLiteral("SOMA_TESTE"), ambiente->declaracao + 1, {{{"In_Ficha", "42"}, {"Linha_01", 100}}});
        QCOMPARE(LimLegal::Soma_Campo_Ficha(QStringLiteral("SOMA_TESTE"), QStringLiteral("Linha_01")).texto(),
                 QStringLiteral("3,75"));
        // A row whose sum is Null adds nothing, as an SQL sum would have it.
        QCOMPARE(LimLegal::Soma_Campo_Ficha(QStringLiteral("SOMA_TESTE"), QStringLiteral("Linha_01+Linha_02")).texto(),
                 QStringLiteral("11,25"));
        // The extra condition narrows the sum to sheet 44, leaving only 2.5 of the 3,75. In the
        // last call no row has the whole quoted text as its In_Ficha, so the result is zero; read
        // as SQL, the OR would have let rows through.
        QCOMPARE(LimLegal::Soma_Campo_Ficha(QStringLiteral("SOMA_TESTE"), QStringLiteral("Linha_01"),
                                            {{QStringLiteral("In_Ficha"), QStringLiteral("44")}}).texto(),
                 QStringLiteral("2,5"));
        // A value that tries to leave the condition is only a value.
        QCOMPARE(LimLegal::Soma_Campo_Ficha(QStringLiteral("SOMA_TESTE"), QStringLiteral("Linha_01"),
                                            {{QStringLiteral("In_Ficha"), QStringLiteral("42' OR '1'='1")}}), ::Valor());
    }

    // The error number tells the cases apart: a bad expression on an existing table gives
    // ItemNotFound, a missing table gives TableNotFound. In "Valor+Linha_99" one half is a real
    // field, so every name in the expression has to be checked, not just the first.
    void soma_campo_ficha_recusa_nomes_fora_do_esquema_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("expressao");
        QTest::addColumn<long>("erro");
        QTest::newRow("unknown field") << "PJ_DOACOES_ELEITORAIS" << "Valor+Linha_99" << RuntimeError::ItemNotFound;
        QTest::newRow("spliced SQL") << "PJ_DOACOES_ELEITORAIS" << "Valor) FROM DECLARACAO; --" << RuntimeError::ItemNotFound;
        QTest::newRow("unknown table") << "PJ_NENHUMA" << "Valor" << RuntimeError::TableNotFound;
    }

    void soma_campo_ficha_recusa_nomes_fora_do_esquema()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, expressao);
        QFETCH(long, erro);
        abre();
        try {
            LimLegal::Soma_Campo_Ficha(tabela, expressao);
            // Reached only if no error was raised. QFAIL records the failure and returns, so it
            // does not end up in the catch below.
            QFAIL("accepted");
        } catch (const RuntimeError::Raised &falha) {
            QCOMPARE(falha.error.number, erro);
        }
    }

    // Verifica_Limite_Legal returns true when the limit is exceeded, so the negated calls are the
    // ones that pass. The amount given is added to what the column already holds.
    void limite_legal()
    {
        abre(QStringLiteral("58"), Lista_Valores());
        // The stored row alone sits exactly on the limit, so the smallest addition, one cent, must
        // cross it.
        Insere(QStringLiteral("PJ_DOACOES_ELEITORAIS"), ambiente->declaracao,
               {{{"Valor", 999999999999.99}, {"N", 1}}});
        QVERIFY(lista->Carrega_Lista());
        lista->Inclui_Registro();
        QVERIFY(!lista->Verifica_Limite_Legal(QStringLiteral("Valor"), ::Valor()));
        QVERIFY(ambiente->respostas.pedidos.isEmpty());
        QVERIFY(lista->Verifica_Limite_Legal(QStringLiteral("Valor"), ::Valor::leRegional(u"0,01")));
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("001455")));
        // A column total: no placeholder left unfilled, no line named.
        const QString texto = ambiente->respostas.pedidos.last().texto;
        QVERIFY2(!texto.contains(u'#') && !texto.contains(QStringLiteral("linha")), qPrintable(texto));
        QCOMPARE(lista->Falha_Corrente()->campo, QStringLiteral("Valor"));
        // Ends the pending inclusion so that the stored row can be opened for change next.
        lista->Cancela_Edicao();

        // Changing the row: its own stored amount is not counted twice.
        QVERIFY(lista->Altera_Registro(0));
        // If the stored amount were still counted, this would total almost twice the limit and be
        // refused. Replaced rather than added, the column stays one cent below it.
        QVERIFY(!lista->Verifica_Limite_Legal(QStringLiteral("Valor"), ::Valor::leRegional(u"999.999.999.999,98")));
        QVERIFY(!lista->Verifica_Limite_Legal(QStringLiteral("Valor"), ::Valor::leRegional(u"999.999.999.999,99")));
        QVERIFY(lista->Verifica_Limite_Legal(QStringLiteral("Valor"), ::Valor::leRegional(u"1.000.000.000.000,00")));
    }

    // An amount beyond the declaration's range, or too long to be an amount,
    // refuses the row on its field before any check reads it; the range's
    // ends are taken.
    void valor_fora_da_faixa_recusa_o_registro_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("gravado");
        // The range is not symmetric: twelve whole digits above zero but only eleven below. The
        // two cent cases sit directly outside those ends, 999999999999,99 + 0,01 and
        // -99999999999,99 - 0,01.
        QTest::newRow("largest amount") << "999999999999,99" << true;
        QTest::newRow("smallest amount") << "-99999999999,99" << true;
        QTest::newRow("a cent above") << "1000000000000" << false;
        QTest::newRow("a cent below") << "-100000000000" << false;
        QTest::newRow("15 nines") << QString(15, u'9') << false;
        QTest::newRow("17 nines") << QString(17, u'9') << false;
        QTest::newRow("20 nines") << QString(20, u'9') << false;
        QTest::newRow("minus 15 nines") << u'-' + QString(15, u'9') << false;
    }

    void valor_fora_da_faixa_recusa_o_registro()
    {
        QFETCH(QString, valor);
        QFETCH(bool, gravado);
        // A copy private to this data row, so the check added to it does not reach other tests.
        Descricao_Lista d = Lista_Valores();
        // A check that reads the amount: it never sees one out of range.
        d.criticas = [](const Lista_Registros &) {
            // A check returns true to refuse the row. This one fires on a zero amount, so an
            // out-of-range text that reached it and was read as zero would be refused with 580010,
            // while the test expects 001455. None of the accepted amounts is zero, so they pass.
            return QList<Critica_Lista>{{QStringLiteral("580010"), QStringLiteral("Valor"), [](const Registro &r) {
                                             return ::Valor::leLeniente(r.value(QStringLiteral("Valor"))) == ::Valor();
                                         }}};
        };
        abre(QStringLiteral("58"), d);
        QVERIFY(lista->Carrega_Lista());
        lista->Inclui_Registro();
        const Lista_Registros::Resultado resultado = lista->Confirma_Registro({{QStringLiteral("Valor"), valor}});
        if (gravado) {
            QCOMPARE(resultado, Lista_Registros::Resultado::Gravado);
            // The column comes back as a double and the input is regional text. Both are turned
            // into amounts so that the comparison is between like values.
            QCOMPARE(::Valor::deDouble(Coluna(*lista, QStringLiteral("Valor")).value(0).toDouble()),
                     ::Valor::leRegional(valor));
            return;
        }
        QCOMPARE(resultado, Lista_Registros::Resultado::Recusado);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("001455")));
        QCOMPARE(lista->Falha_Corrente()->campo, QStringLiteral("Valor"));
        // A refused row is still pending, so the user can correct it, and nothing has entered the
        // list.
        QVERIFY(lista->Editando());
        QCOMPARE(lista->Quantidade(), 0);
    }

    // A figure that reaches the engine with more places than its field shows
    // (no key brings one in; a family's own adjustment might) is checked and
    // stored as the field shows it, halves away from zero; within the places
    // it stays as it is, and past the declaration's range it is refused.
    void figura_guardada_como_o_campo_a_mostra_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("valor");
        // Written with a point and four decimals, to match the 'f', 4 formatting used in the
        // comparison, whatever the number of places in the mask.
        QTest::addColumn<QString>("guardado");   // empty: refused with 001455
        QTest::newRow("amount, third place down") << "###,###,###,##0.00" << "1234,5649" << "1234.5600";
        QTest::newRow("amount, half up") << "###,###,###,##0.00" << "15,555" << "15.5600";
        QTest::newRow("amount within its places") << "###,###,###,##0.00" << "15,5" << "15.5000";
        QTest::newRow("rate, four places kept") << "##0.0000" << "6,1234" << "6.1234";
        // Shows that rounding comes before the range test: 999999999999,994 is above the largest
        // amount as typed, but becomes 999999999999,99 and is accepted. With ,995 it rounds up to
        // 1000000000000,00 and is refused.
        QTest::newRow("largest amount, rounded down") << "###,###,###,##0.00" << "999999999999,994"
                                                      << "999999999999.9900";
        QTest::newRow("past the largest amount") << "###,###,###,##0.00" << "999999999999,995" << "";
    }

    void figura_guardada_como_o_campo_a_mostra()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, valor);
        QFETCH(QString, guardado);
        Descricao_Lista d = Lista_Valores();
        d.campos.first().mascara = mascara;
        // Filled in by the check through a reference, so it must live in the test function and not
        // inside the lambda.
        QString lido;
        d.criticas = [&lido](const Lista_Registros &) {
            // Never refuses. It only records the text that the checks are given, so the test can
            // show they see the rounded figure and not the one typed.
            return QList<Critica_Lista>{{QStringLiteral("580010"), QStringLiteral("Valor"), [&lido](const Registro &r) {
                                             lido = r.value(QStringLiteral("Valor"));
                                             return false;
                                         }}};
        };
        abre(QStringLiteral("58"), d);
        QVERIFY(lista->Carrega_Lista());
        lista->Inclui_Registro();
        const Lista_Registros::Resultado resultado = lista->Confirma_Registro({{QStringLiteral("Valor"), valor}});
        if (guardado.isEmpty()) {
            QCOMPARE(resultado, Lista_Registros::Resultado::Recusado);
            QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("001455")));
            return;
        }
        // On failure the collected messages are printed, since the result alone would not say why
        // the row was turned down.
        QVERIFY2(resultado == Lista_Registros::Resultado::Gravado, qPrintable(ambiente->respostas.textos().join(u'\n')));
        QCOMPARE(QString::number(Coluna(*lista, QStringLiteral("Valor")).value(0).toDouble(), 'f', 4), guardado);
        // The figure the check saw must equal the stored one; otherwise a row could pass on one
        // value and be saved with another.
        QCOMPARE(QString::number(::Valor::leRegional(lido).paraDouble(), 'f', 4), guardado);
    }

    // A calculation of the family's that fails while the row is confirmed,
    // before it is written or after it went in: the failure is reported, the
    // row stays pending and nothing of it is stored.
    void calculo_que_falha_no_ok_nada_grava_data()
    {
        // The first flag chooses where the calculation runs, the second which error it raises: an
        // overflow or a division by zero.
        QTest::addColumn<bool>("depoisDeGravar");
        QTest::addColumn<bool>("estouro");
        QTest::newRow("check, product beyond an amount") << false << true;
        QTest::newRow("check, division by zero") << false << false;
        QTest::newRow("rows written with it, product beyond an amount") << true << true;
    }

    void calculo_que_falha_no_ok_nada_grava()
    {
        QFETCH(bool, depoisDeGravar);
        QFETCH(bool, estouro);
        Descricao_Lista d = Lista_Valores();
        // Two amounts within the range whose product no amount holds.
        const auto calcula = [estouro](const Registro &r) {
            // With 999999999999,99 the product is about 10 to the 24th power. The other branch
            // divides by a default amount, which is zero.
            const ::Valor valor = ::Valor::leRegional(r.value(QStringLiteral("Valor")));
            return estouro ? valor * valor : valor / ::Valor();
        };
        // Checks run before the row is written, aposGravar after it, so the second case needs a
        // rollback. The comparisons around calcula only supply the bool each callback returns; the
        // calculation raises before they are evaluated.
        if (depoisDeGravar)
            d.aposGravar = [calcula](const Registro &r, int, const Lista_Registros &) {
                return calcula(r) > ::Valor();
            };
        else
            d.criticas = [calcula](const Lista_Registros &) {
                return QList<Critica_Lista>{{QStringLiteral("580010"), QStringLiteral("Valor"),
                                             [calcula](const Registro &r) { return calcula(r) < ::Valor(); }}};
            };
        abre(QStringLiteral("58"), d);
        QVERIFY(lista->Carrega_Lista());
        lista->Inclui_Registro();
        // Falhou, not Recusado: an error inside a check is a failure of the operation, not a
        // verdict on the row.
        QCOMPARE(lista->Confirma_Registro({{QStringLiteral("Valor"), QStringLiteral("999999999999,99")}}),
                 Lista_Registros::Resultado::Falhou);
        // Exactly one message, so the failure is not reported a second time on its way out.
        QCOMPARE(ambiente->respostas.pedidos.size(), 1);
        const QString mensagem = estouro ? Geral::Obtem_Mensagem(QStringLiteral("001455")) : QStringLiteral("Divisão por zero.");
        QVERIFY2(ambiente->respostas.pedidos.last().texto.contains(mensagem), qPrintable(Ultima(ambiente->respostas)));
        QVERIFY(lista->Editando());
        QCOMPARE(lista->Modo(), QStringLiteral("INCLUIR"));
        // A new row has no key yet. In the after-write case this also shows that the key of the
        // undone insertion was not kept.
        QCOMPARE(lista->Seq_Editado(), 0);
        QCOMPARE(lista->Quantidade(), 0);
        // Counted in the table itself, because an empty list alone would not prove that the
        // insertion was undone.
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM PJ_DOACOES_ELEITORAIS"), {}), 0);
        // No transaction may be left open after the failure, or later writes would fall inside it.
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }

    void primeira_linha_e_ordem_por_nome()
    {
        abre();
        QVERIFY(lista->Carrega_Lista());
        QCOMPARE(lista->Modo(), QStringLiteral("GRID"));
        // Entered in an order that differs from the order of the names, so that each new row has
        // to be placed and not merely appended.
        for (const QString &pais : {QStringLiteral("249"), QStringLiteral("105"), QStringLiteral("023")}) {
            lista->Inclui_Registro();
            QCOMPARE(lista->Confirma_Registro(Pais(pais)), Lista_Registros::Resultado::Gravado);
            // After the first row N must already be 1, which covers the case of numbering a list
            // that was empty.
            if (lista->Quantidade() == 1)
                QCOMPARE(Coluna(*lista, QStringLiteral("N")), QStringList{QStringLiteral("1")});
        }
        // Every written row holds the name of its country, and the list follows the names.
        QStringList nomes;
        // Names are looked up again from the codes instead of being written out here, so the test
        // follows whatever the country table holds.
        for (const QString &codigo : Coluna(*lista, QStringLiteral("Co_Pais")))
            nomes << RetornaDados::Obtem_Nome_Pais(codigo);
        QCOMPARE(Coluna(*lista, QStringLiteral("No_Pais")), nomes);
        QStringList ordenados = nomes;
        std::sort(ordenados.begin(), ordenados.end());
        QCOMPARE(nomes, ordenados);
        QCOMPARE(Coluna(*lista, QStringLiteral("N")), Sequencia(3));
    }

    void carga_renumera_e_desempata_pela_chave()
    {
        abre();
        // Rows left with wrong numbers and two equal names: N follows the name,
        // then the row key, every time.
        Insere(Tabela, ambiente->declaracao,
               {Linha41("105", "BRASIL", 7), Linha41("023", "ALEMANHA", 7), Linha41("105", "BRASIL", 0)});
        QVERIFY(lista->Carrega_Lista());
        QCOMPARE(Coluna(*lista, QStringLiteral("No_Pais")),
                 (QStringList{QStringLiteral("ALEMANHA"), QStringLiteral("BRASIL"), QStringLiteral("BRASIL")}));
        QCOMPARE(Coluna(*lista, QStringLiteral("N")), Sequencia(3));
        // The two BRASIL rows had 7 and 0 as their old numbers. Their order must come from the
        // keys, which are compared directly here.
        QVERIFY(lista->Seq_Da_Linha(1) < lista->Seq_Da_Linha(2));
        // Asks the table, not the list: loading has to write the corrected numbers back, not just
        // show them.
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM PJ_COMERCIO_ELETRONICO WHERE N = 3 AND In_Seq_Registro = ?"),
                       {lista->Seq_Da_Linha(2)}), 1);
    }

    // Each row has a single fault, so exactly one check can answer. "country twice" is valid in
    // itself and fails only because the test seeds 105 beforehand.
    void criticas_41_data()
    {
        QTest::addColumn<Registro>("registro");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("campo");
        QTest::newRow("no country") << Pais(QString()) << "410010" << "Co_Pais";
        QTest::newRow("no homepage answer") << Pais("249", QString()) << "410020" << "In_Homepage";
        QTest::newRow("no server answer") << Pais("249", "1", QString()) << "410030" << "In_Servidor_Disposicao";
        // Both questions answered "2" is refused, and the failure is placed on the first of the
        // two fields. A "2" in only one of them is accepted elsewhere in these tests.
        QTest::newRow("no and no") << Pais("249", "2", "2") << "410040" << "In_Homepage";
        QTest::newRow("country twice") << Pais("105") << "410045" << "Co_Pais";
    }

    void criticas_41()
    {
        QFETCH(Registro, registro);
        QFETCH(QString, codigo);
        QFETCH(QString, campo);
        abre();
        Insere(Tabela, ambiente->declaracao, {Linha41("105", "BRASIL", 1)});
        QVERIFY(lista->Carrega_Lista());
        lista->Inclui_Registro();
        QCOMPARE(lista->Confirma_Registro(registro), Lista_Registros::Resultado::Recusado);
        QVERIFY(Mostrou(ambiente->respostas, codigo));
        QCOMPARE(ambiente->respostas.pedidos.last().estilo, 16);
        QCOMPARE(lista->Falha_Corrente()->campo, campo);
        // The refusal leaves the inclusion pending, and the one row counted next is the seeded
        // one.
        QCOMPARE(lista->Modo(), QStringLiteral("INCLUIR"));
        QCOMPARE(lista->Quantidade(), 1);
    }

    void pais_repetido_em_qualquer_linha()
    {
        abre();
        Insere(Tabela, ambiente->declaracao,
               {Linha41("023", "ALEMANHA", 1), Linha41("105", "BRASIL", 2), Linha41("249", "ESTADOS UNIDOS", 3)});
        QVERIFY(lista->Carrega_Lista());
        // The duplicate is the second of three rows, the edited one the third.
        QVERIFY(lista->Altera_Registro(2));
        // The refused change stays pending, so the next Confirma_Registro works on the same row
        // without another Altera_Registro.
        QCOMPARE(lista->Confirma_Registro(Pais("105")), Lista_Registros::Resultado::Recusado);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("410045")));
        // Keeping its own country passes.
        QCOMPARE(lista->Confirma_Registro(Pais("249", "2", "1")), Lista_Registros::Resultado::Gravado);
        // Only the third row, 249, takes the new answer; its neighbours are untouched.
        QCOMPARE(Coluna(*lista, QStringLiteral("In_Homepage")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}));
    }

    void exclusao_pergunta_e_renumera()
    {
        abre();
        Insere(Tabela, ambiente->declaracao,
               {Linha41("023", "ALEMANHA", 1), Linha41("105", "BRASIL", 2), Linha41("249", "ESTADOS UNIDOS", 3)});
        QVERIFY(lista->Carrega_Lista());
        // The answer has to be queued before the call, because Exclui_Registro asks its question
        // while it runs.
        ambiente->respostas.responde(MessageService::vbNo);
        QVERIFY(!lista->Exclui_Registro(1));
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("001460")));
        QCOMPARE(ambiente->respostas.pedidos.last().estilo, MessageService::vbYesNo + MessageService::vbQuestion);
        // Answering No leaves all three rows in place.
        QCOMPARE(lista->Quantidade(), 3);

        ambiente->respostas.responde(MessageService::vbYes);
        QVERIFY(lista->Exclui_Registro(1));
        QCOMPARE(Coluna(*lista, QStringLiteral("Co_Pais")), (QStringList{QStringLiteral("023"), QStringLiteral("249")}));
        // Removing the middle row leaves 1 and 3, which must close up to 1 and 2.
        QCOMPARE(Coluna(*lista, QStringLiteral("N")), Sequencia(2));
    }

    // While a row is pending the window can neither close nor navigate, even
    // after a refused Ok.
    void navegacao_e_fechamento_seguem_o_modo()
    {
        abre();
        // Optional, so that a hook that was never called can be told from one called with false.
        std::optional<bool> navegacao;
        const auto anterior = UiHooks::Habilita_Navegacao;
        UiHooks::Habilita_Navegacao = [&navegacao](bool ligada) { navegacao = ligada; };
        QVERIFY(lista->Carrega_Lista());
        lista->Inclui_Registro();
        QCOMPARE(navegacao, std::optional<bool>(false));
        QVERIFY(!Comandos::Permite_Fechamento());
        // The "2" and "2" pair is used only to obtain a refusal; navigation must still be off
        // afterwards.
        QCOMPARE(lista->Confirma_Registro(Pais("249", "2", "2")), Lista_Registros::Resultado::Recusado);
        QCOMPARE(navegacao, std::optional<bool>(false));
        QCOMPARE(lista->Confirma_Registro(Pais("249")), Lista_Registros::Resultado::Gravado);
        QCOMPARE(navegacao, std::optional<bool>(true));
        QVERIFY(Comandos::Permite_Fechamento());
        QVERIFY(lista->Altera_Registro(0));
        QVERIFY(!Comandos::Permite_Fechamento());
        // Cancelling must release the window just as a successful Ok does.
        lista->Cancela_Edicao();
        QCOMPARE(navegacao, std::optional<bool>(true));
        QVERIFY(Comandos::Permite_Fechamento());
        UiHooks::Habilita_Navegacao = anterior;
    }

    // The renumbering fails after the row went in: both are undone, the list,
    // the mode and the row being typed stay, and a second try succeeds.
    void falha_do_banco_no_ok_desfaz_tudo()
    {
        abre();
        Insere(Tabela, ambiente->declaracao, {Linha41("249", "ESTADOS UNIDOS", 1)});
        QVERIFY(lista->Carrega_Lista());
        // Taken after the load, since loading may itself rewrite N. The snapshot is what the
        // rollback has to restore.
        const QStringList antes = Linhas(Tabela, ambiente->declaracao);
        // Fires only on updates of N, so the insertion itself succeeds and the failure comes
        // afterwards, with a row already written. It is created after the load so that the load's
        // own numbering is not hit.
        Consulta(QStringLiteral("CREATE TRIGGER falha_n BEFORE UPDATE OF N ON PJ_COMERCIO_ELETRONICO "
                                "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        lista->Inclui_Registro();
        // ALEMANHA goes before ESTADOS UNIDOS: the existing row must be renumbered.
        QCOMPARE(lista->Confirma_Registro(Pais("023")), Lista_Registros::Resultado::Falhou);
        QVERIFY(!ambiente->respostas.pedidos.isEmpty());
        QCOMPARE(Linhas(Tabela, ambiente->declaracao), antes);
        // The list in memory must also be without the new row, not only the table.
        QCOMPARE(Coluna(*lista, QStringLiteral("Co_Pais")), QStringList{QStringLiteral("249")});
        QCOMPARE(lista->Modo(), QStringLiteral("INCLUIR"));
        QVERIFY(lista->Editando());
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);

        // With the cause gone, the same pending inclusion is confirmed again without a new
        // Inclui_Registro, which shows that the failed attempt left it usable.
        Consulta(QStringLiteral("DROP TRIGGER falha_n"));
        QCOMPARE(lista->Confirma_Registro(Pais("023")), Lista_Registros::Resultado::Gravado);
        QCOMPARE(Coluna(*lista, QStringLiteral("N")), Sequencia(2));
    }

    // The renumbering after a deletion fails: the row is back and N as it was.
    void falha_do_banco_na_exclusao_desfaz_tudo()
    {
        abre();
        Insere(Tabela, ambiente->declaracao,
               {Linha41("023", "ALEMANHA", 1), Linha41("105", "BRASIL", 2), Linha41("249", "ESTADOS UNIDOS", 3)});
        QVERIFY(lista->Carrega_Lista());
        const QStringList antes = Linhas(Tabela, ambiente->declaracao);
        // The trigger leaves the DELETE alone and stops only the renumbering that follows it.
        Consulta(QStringLiteral("CREATE TRIGGER falha_n BEFORE UPDATE OF N ON PJ_COMERCIO_ELETRONICO "
                                "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        ambiente->respostas.responde(MessageService::vbYes);
        // The first row is chosen because both remaining ones must then move, 2 to 1 and 3 to 2,
        // so the trigger is sure to fire.
        QVERIFY(!lista->Exclui_Registro(0));
        QCOMPARE(ambiente->respostas.pedidos.size(), 2);   // the question, then the failure
        QCOMPARE(Linhas(Tabela, ambiente->declaracao), antes);
        QCOMPARE(lista->Quantidade(), 3);
        // A deletion never enters an editing mode, so after the failure the list is back in its
        // resting state.
        QCOMPARE(lista->Modo(), QStringLiteral("GRID"));
        QCOMPARE(TransactionScope::depth(Banco::db()), 0);
    }
};

// Supplies main. The class with Q_OBJECT is defined in this source file, so its moc output has to
// be included after it.
QTEST_MAIN(tst_Lista_Registros)
#include "tst_Lista_Registros.moc"
