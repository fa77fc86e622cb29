/*
 * Runs the message service against a temporary program database and checks what a user would be
 * asked and what state is left behind. A typical test rewrites the message table, installs a
 * responder that answers in place of the box, calls Geral::Exibe_Mensagem, then compares the
 * texts, the answer and the recorded hook calls. The mode, the flags and the hooks are global, so
 * init() sets them afresh before each test and cleanup() detaches the hooks afterwards. Tests that
 * read the delivered messages need the table as the new database brings it, so they do not call
 * defineMensagens.
 */
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/UiHooks.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>
#include <optional>

using namespace MessageService;
using Valor = std::optional<QString>;

namespace {

// The tests share one code; defineMensagens empties the table before inserting, so it cannot meet
// a row already there.
const QString Codigo = QStringLiteral("900001");

// The message table of the test's own database holds only the rows given.
void defineMensagens(const QList<QPair<QString, QString>> &linhas)
{
    // A failing QVERIFY returns from this helper, not from the calling test, which is marked as
    // failed but runs on.
    QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM CB_MENSAGENS")));
    for (const auto &l : linhas)
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO CB_MENSAGENS (CO_MENSAGEM, No_Mensagem, IN_MENSAGEM) VALUES (?, ?, '2')"),
                               {l.first, l.second}));
}

// Answers the message service with a function of the test's own for one scope.
class Respondente
{
public:
    // setResponder hands back the responder it replaces, and keeping that one is what lets the
    // destructor restore it.
    explicit Respondente(Responder f) : anterior(setResponder(std::move(f))) {}
    // Restoring in the destructor also covers a test left early by a failed comparison or an
    // exception. Otherwise a lambda holding references to that test's locals would stay installed.
    ~Respondente() { setResponder(std::move(anterior)); }

private:
    Responder anterior;
};

// Keeps "not given" apart from "given but empty": an invalid QVariant becomes nullopt, while
// QVariant("") becomes an empty string that still replaces its placeholder.
Valor valorDe(const QVariant &v)
{
    return v.isValid() ? Valor(v.toString()) : std::nullopt;
}

}

class tst_Geral : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    QList<bool> navegacao;          // every call of the navigation hook, in order
    // Counts the calls that hand the focus back to the tree; init() sets it to zero.
    int focoArvore = 0;
    QList<short> abertaNosGanchos;  // Mensagem_Aberta as the hooks saw it

private slots:
    void init()
    {
        // A new program for each test, because some of them empty the message table and one drops
        // it.
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        // Globals outlive a test, so the starting point is set here: menu mode, in which a box is
        // shown without touching the navigation, and no permission for boxes while editing.
        VarPublica::Modo_Edicao = QStringLiteral("Menu");
        VarPublica::Mensagens_Ativas = 0;
        navegacao.clear();
        focoArvore = 0;
        abertaNosGanchos.clear();
        // Both hooks also note Mensagem_Aberta at the moment they run; by the time Exibe_Mensagem
        // returns the flag is back to 0, so it could not be checked later.
        UiHooks::Habilita_Navegacao = [this](bool ligada) {
            navegacao << ligada;
            abertaNosGanchos << VarPublica::Mensagem_Aberta;
        };
        UiHooks::Devolve_Foco_Arvore = [this] {
            ++focoArvore;
            abertaNosGanchos << VarPublica::Mensagem_Aberta;
        };
    }

    void cleanup()
    {
        // The recording hooks capture this object, so they give way to ones that do nothing before
        // the temporary program is destroyed.
        UiHooks::Habilita_Navegacao = [](bool) {};
        UiHooks::Devolve_Foco_Arvore = [] {};
        programa.reset();
    }

    // The rows fix the order of the work: values 1 to 4 are put in one after the other, stopping
    // at the first one not given, and "##" becomes a line break after that. Changing this order
    // changes the results of several rows.
    void placeholders_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariantList>("valores");   // an invalid QVariant is a value not given
        QTest::addColumn<QString>("esperado");
        const QVariant falta;
        QTest::newRow("value then line break") << "Primeira #1##Segunda" << QVariantList{"X"} << "Primeira X\r\nSegunda";
        QTest::newRow("placeholder twice") << "#1 e #1" << QVariantList{"A"} << "A e A";
        // Value 1 goes in before line breaks are read, so "##1" gives "#X"; the other order would
        // give a line break and "1".
        QTest::newRow("mark before value 1") << "##1" << QVariantList{"X"} << "#X";
        // Value 1 is missing, so the filling stops there and "B" is not used.
        QTest::newRow("value 2 alone") << "a #2 b" << QVariantList{falta, "B"} << "a #2 b";
        QTest::newRow("gap ends the values") << "#1 #2 #3" << QVariantList{"A", falta, "C"} << "A #2 #3";
        QTest::newRow("value holds its own placeholder") << "<#1>" << QVariantList{"a#1b"} << "<a#1b>";
        // Each value works on the text so far: "#1|#2" becomes "#2|#2", and value 2 then fills
        // both places.
        QTest::newRow("value 1 holds placeholder 2") << "#1|#2" << QVariantList{"#2", "Z"} << "Z|Z";
        // An empty value does not end the sequence: "#1" disappears and "#2" is still filled with
        // "Y".
        QTest::newRow("empty value is given") << "a#1b#2" << QVariantList{"", "Y"} << "abY";
        QTest::newRow("all four") << "#4#3#2#1" << QVariantList{"1", "2", "3", "4"} << "4321";
        QTest::newRow("no values") << "#1##" << QVariantList{} << "#1\r\n";
        QTest::newRow("odd marks, leftmost first") << "###" << QVariantList{} << "\r\n#";
        // The break mark arrives with the value but is converted all the same, since that step
        // comes last.
        QTest::newRow("value with a line-break mark") << "#1" << QVariantList{"a##b"} << "a\r\nb";
    }

    void placeholders()
    {
        QFETCH(QString, texto);
        QFETCH(QVariantList, valores);
        QFETCH(QString, esperado);
        defineMensagens({{Codigo, texto}});
        // Pads the list with invalid QVariants, so the four indexes below exist and the missing
        // values reach the service as not given.
        valores.resize(4);
        ScriptedResponder r;
        Geral::Exibe_Mensagem(Codigo, vbOKOnly, QString(), valorDe(valores[0]), valorDe(valores[1]), valorDe(valores[2]),
                              valorDe(valores[3]));
        // Comparing the whole list also proves that exactly one box was asked for.
        QCOMPARE(r.textos(), QStringList{esperado});
    }

    // Every delivered message, its placeholders filled as the program fills
    // them, keeps no mark of its own: "####1" would read a line break and a
    // stray "#" before the value.
    void delivered_messages_leave_no_stray_marks()
    {
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("SELECT CO_MENSAGEM, No_Mensagem FROM CB_MENSAGENS ORDER BY CO_MENSAGEM"),
                               {}, &q));
        QStringList marcados;
        int linhas = 0;
        while (q.next()) {
            ++linhas;
            const QString codigo = q.value(0).toString();
            const QString original = q.value(1).toString();
            // The message service: each given value replaces its own placeholder.
            QString mostrado = original;
            // Values first, then line breaks, in the service's own order. With "####1" the first
            // step gives "###V1" and the second a line break followed by "#V1", so the message is
            // listed. The "V" texts hold no "#", so a mark that remains comes from the message.
            for (int i = 1; i <= 4; ++i)
                mostrado.replace(QStringLiteral("#%1").arg(i), QStringLiteral("V%1").arg(i));
            mostrado.replace(QStringLiteral("##"), QStringLiteral("\r\n"));
            if (mostrado.contains(u'#'))
                marcados << codigo + u' ' + mostrado;
        }
        // Without a minimum number of rows, an empty table would pass the next comparison with
        // nothing checked.
        QVERIFY(linhas > 100);
        QCOMPARE(marcados, QStringList());
    }

    // The texts that set the value apart from the question, as the user reads them.
    void a_value_between_blank_lines_data()
    {
        QTest::addColumn<QString>("codigo");
        for (const char *codigo : {"001170", "001220", "001240", "001330", "001340"})
            QTest::newRow(codigo) << QString::fromLatin1(codigo);
    }

    void a_value_between_blank_lines()
    {
        QFETCH(QString, codigo);
        ScriptedResponder r;
        // Four values are given so that no placeholder is left unfilled, which the check for "#"
        // below relies on.
        Geral::Exibe_Mensagem(codigo, vbOKOnly, QString(), QStringLiteral("CNPJ 11.222.333/0001-81"), QStringLiteral("2"),
                              QStringLiteral("c"), QStringLiteral("d"));
        // value(0) gives an empty string when no box was asked for, so the test fails on the text
        // check rather than on an index out of range.
        const QString texto = r.textos().value(0);
        QVERIFY2(texto.contains(QStringLiteral(":\r\n\r\nCNPJ 11.222.333/0001-81\r\n\r\n")), qPrintable(texto));
        QVERIFY2(!texto.contains(u'#'), qPrintable(texto));
    }

    // A code with no row yields a notice ending in the code exactly as it was passed, both from
    // Obtem_Mensagem and in the box. The notice has no placeholder, so the value "v" leaves no
    // trace in it.
    void a_missing_code_names_itself_and_is_bound_not_spliced()
    {
        defineMensagens({{Codigo, "existe"}});
        const QString aviso = QStringLiteral("**** Mensagem não disponível **** \r\n Código: ");
        QCOMPARE(Geral::Obtem_Mensagem(Codigo), QString("existe"));
        QCOMPARE(Geral::Obtem_Mensagem("123456"), aviso + "123456");
        // A quote in the code would break a statement built as text.
        QCOMPARE(Geral::Obtem_Mensagem("1' OR '1'='1"), aviso + "1' OR '1'='1");

        ScriptedResponder r;
        Geral::Exibe_Mensagem("654321", vbCritical, QString(), QStringLiteral("v"));
        QCOMPARE(r.textos(), QStringList{aviso + "654321"});
    }

    void the_override_replaces_the_code_unless_blank()
    {
        defineMensagens({{Codigo, "texto do código #1"}});
        ScriptedResponder r;
        // An override of spaces counts as none, so the table's text is used.
        Geral::Exibe_Mensagem(Codigo, vbOKOnly, QString(), QStringLiteral("A"), {}, {}, {}, {}, "   ");
        Geral::Exibe_Mensagem(Codigo, vbOKOnly, QString(), QStringLiteral("A"), {}, {}, {}, {}, "outro #1##fim");
        // This code has no row, yet the override appears and not the missing-code notice.
        Geral::Exibe_Mensagem("999000", vbOKOnly, QString(), {}, {}, {}, {}, {}, "sem código");
        QCOMPARE(r.textos(), QStringList({"texto do código A", "outro A\r\nfim", "sem código"}));
    }

    void style_and_answer_pass_through_and_the_caption_is_not_shown()
    {
        defineMensagens({{Codigo, "Confirma?"}});
        ScriptedResponder r;
        r.responde(vbNo);
        // init() left the menu mode on, so the question is asked although Mensagens_Ativas is 0,
        // and the scripted vbNo comes back unchanged.
        QCOMPARE(Geral::Exibe_Mensagem(Codigo, vbYesNo + vbQuestion + vbDefaultButton2, "Ficha 04A"), int(vbNo));
        QCOMPARE(r.pedidos.size(), 1);
        QCOMPARE(r.pedidos[0].estilo, int(vbYesNo + vbQuestion + vbDefaultButton2));
        QCOMPARE(r.pedidos[0].titulo, QString());   // the application's own title
    }

    // Outside "Edicao" the box is shown and no hook runs. In "Edicao" the box needs a nonzero
    // Mensagens_Ativas, otherwise the result is 0 with nothing asked. Navigation is switched off
    // in both cases; it comes back on, with the focus returned to the tree, unless the list is
    // adding or changing a row.
    void editing_mode_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<int>("ativas");
        QTest::addColumn<QVariant>("modoLista");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("caixas");
        QTest::addColumn<QList<bool>>("navegacaoEsperada");
        QTest::addColumn<int>("foco");
        const QList<bool> nada, desligaLiga{false, true}, desliga{false};
        QTest::newRow("menu command: always shown") << "Menu" << 0 << QVariant() << int(vbYes) << 1 << nada << 0;
        QTest::newRow("mode compared with case") << "edicao" << 0 << QVariant() << int(vbYes) << 1 << nada << 0;
        QTest::newRow("editing, not allowed") << "Edicao" << 0 << QVariant() << 0 << 0 << desligaLiga << 1;
        QTest::newRow("editing, allowed") << "Edicao" << -1 << QVariant() << int(vbYes) << 1 << desligaLiga << 1;
        QTest::newRow("editing, list browsed") << "Edicao" << -1 << QVariant("GRID") << int(vbYes) << 1 << desligaLiga << 1;
        // While a row is being added the navigation stays off and the tree does not get the focus.
        QTest::newRow("editing, list adding") << "Edicao" << -1 << QVariant("INCLUIR") << int(vbYes) << 1 << desliga << 0;
        QTest::newRow("editing, list changing, not allowed") << "Edicao" << 0 << QVariant("ALTERAR") << 0 << 0 << desliga << 0;
    }

    void editing_mode()
    {
        QFETCH(QString, modo);
        QFETCH(int, ativas);
        QFETCH(QVariant, modoLista);
        QFETCH(int, resultado);
        QFETCH(int, caixas);
        QFETCH(QList<bool>, navegacaoEsperada);
        QFETCH(int, foco);
        defineMensagens({{Codigo, "Deseja continuar?"}});
        VarPublica::Modo_Edicao = modo;
        VarPublica::Mensagens_Ativas = short(ativas);
        QList<short> abertaNaCaixa;
        // Answers vbYes each time, so a result of 0 can only mean that no box was asked for. It is
        // declared after the list it refers to and is therefore destroyed before it.
        const Respondente r([&](const Pedido &) {
            abertaNaCaixa << VarPublica::Mensagem_Aberta;
            return int(vbYes);
        });

        // The list's mode travels as the eighth argument, after the four values.
        QCOMPARE(Geral::Exibe_Mensagem(Codigo, vbYesNo + vbQuestion, QString(), {}, {}, {}, {}, valorDe(modoLista)), resultado);

        // One entry is added per box, so the size is the number of boxes shown.
        QCOMPARE(abertaNaCaixa.size(), caixas);
        QCOMPARE(navegacao, navegacaoEsperada);
        QCOMPARE(focoArvore, foco);
        QVERIFY(!abertaNaCaixa.contains(0));
        QVERIFY(!abertaNosGanchos.contains(0));       // the hooks run while the box counts as open
        QCOMPARE(VarPublica::Mensagem_Aberta, short(0));
        QCOMPARE(VarPublica::Mensagens_Ativas, short(ativas)); // the sheets own this flag
    }

    void printing_a_receipt_is_refused_inside_a_sheet()
    {
        // The text is what singles this question out: editing_mode asks another one under the same
        // code, style, mode and flag, and there vbYes is returned as given.
        const QString pergunta = QStringLiteral("Deseja imprimir o recibo agora?");
        defineMensagens({{Codigo, pergunta}});
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        VarPublica::Mensagens_Ativas = -1;
        {
            ScriptedResponder r;
            r.responde(vbYes);
            // The user's Yes turns into vbNo once the second box has told them that printing is
            // not available, so the caller goes on as if it had been declined.
            QCOMPARE(Geral::Exibe_Mensagem(Codigo, vbYesNo + vbQuestion), int(vbNo));
            QCOMPARE(r.textos(), QStringList({pergunta, "Impressão não disponível"}));
            QCOMPARE(r.pedidos[1].botoes(), int(vbOKOnly));
        }
        {
            // Answering No needs no refusal, so a single box appears.
            ScriptedResponder r;
            r.responde(vbNo);
            QCOMPARE(Geral::Exibe_Mensagem(Codigo, vbYesNo + vbQuestion), int(vbNo));
            QCOMPARE(r.pedidos.size(), 1);
        }
        // Outside a sheet the same question keeps its Yes.
        VarPublica::Modo_Edicao = QStringLiteral("Menu");
        ScriptedResponder r;
        r.responde(vbYes);
        QCOMPARE(Geral::Exibe_Mensagem(Codigo, vbYesNo + vbQuestion), int(vbYes));
        QCOMPARE(r.pedidos.size(), 1);
    }

    void an_exception_leaves_the_window_usable()
    {
        defineMensagens({{Codigo, "x"}});
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        VarPublica::Mensagens_Ativas = -1;
        // Throws from the place where the box would be up, after the navigation has been switched
        // off.
        const Respondente r([](const Pedido &) -> int { throw std::runtime_error("caixa"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 Geral::Exibe_Mensagem(Codigo, vbOKOnly, QString(), {}, {}, {}, {}, QStringLiteral("GRID")));
        QCOMPARE(VarPublica::Mensagem_Aberta, short(0));
        // The same pair as for a box answered normally: the navigation is switched back on even
        // when the exception passes through.
        QCOMPARE(navegacao, QList<bool>({false, true}));
    }

    // Every box counts as open while it is up, however it was shown: one of
    // the message service's own (no Exibe_Mensagem around it), and one shown
    // from inside another, whose end leaves the outer box open.
    void every_box_counts_as_open_until_the_outermost_is_answered()
    {
        defineMensagens({{Codigo, "interna"}});
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        VarPublica::Mensagens_Ativas = -1;
        QStringList vistas;   // "box: flag", in the order seen
        // Runs again from within itself: while answering "externa" it opens two more boxes. The
        // nesting stops there, because the inner texts take the short way to vbOK.
        const Respondente r([&](const Pedido &p) {
            vistas << p.texto + ": " + QString::number(VarPublica::Mensagem_Aberta);
            if (p.texto == u"externa") {
                Geral::Exibe_Mensagem(Codigo, vbOKOnly);
                // The inner box has ended but the outer one is still up, so the flag must still
                // read -1; an inner box that simply cleared it would leave 0 here.
                vistas << "externa, depois da interna: " + QString::number(VarPublica::Mensagem_Aberta);
                show("direta");
                vistas << "externa, depois da direta: " + QString::number(VarPublica::Mensagem_Aberta);
            }
            return int(vbOK);
        });

        show("externa");

        QCOMPARE(vistas, (QStringList{"externa: -1", "interna: -1", "externa, depois da interna: -1", "direta: -1",
                                      "externa, depois da direta: -1"}));
        QCOMPARE(VarPublica::Mensagem_Aberta, short(0));
        QCOMPARE(navegacao, QList<bool>({false, true}));   // the inner box switched it around itself only
    }

    void a_database_failure_is_raised_with_its_number()
    {
        // With the table gone the query for the text fails, which is the failure wanted here.
        QVERIFY(Banco::Executa(QStringLiteral("DROP TABLE CB_MENSAGENS")));
        ScriptedResponder r;
        try {
            // QFAIL returns from the test, so the checks after the catch block are reached only
            // when the exception was raised.
            Geral::Exibe_Mensagem(Codigo, vbOKOnly);
            QFAIL("no exception");
        } catch (const RuntimeError::Raised &e) {
            QCOMPARE(e.error.number, 1L);   // SQLite's generic error
            QVERIFY2(e.error.description.contains("CB_MENSAGENS"), qPrintable(e.error.description));
        }
        // The error comes while the text is being read, before a box is asked for, and leaves the
        // flag at 0.
        QVERIFY(r.pedidos.isEmpty());
        QCOMPARE(VarPublica::Mensagem_Aberta, short(0));
    }
};

QTEST_GUILESS_MAIN(tst_Geral)
#include "tst_Geral.moc"
