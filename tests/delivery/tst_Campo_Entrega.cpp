// The one rule of what a number field of the delivery file carries, seen from
// both sides: a stored value the writing refuses at its row is an error of
// the verification first, naming the sheet, the line and the column, and a
// value the writing takes is none.
// So are the writing's other refusals of stored data: a row in a value
// column its sheet lacks, and the receipt block's sum of the IPI balances.
#include "Declaracao_Entrega_Teste.h"
#include "Janela_Progresso_Teste.h"

#include "delivery/F_GravarDeclaracao_Fichas.h"
#include "delivery/F_GravarDeclaracao_Recibo.h"
#include "foundation/Geral.h"
#include "sheets/model/Campo_Entrega.h"
#include "shell/Tree_View.h"
#include "verification/F_VerificarPendencia.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace F_GravarDeclaracao;

namespace {

// Where a stored value sits and how it is planted: the declaration's
// answers that enable its sheet, the sheet the writing is asked for (a
// parent writes its children) and its table, the rows planted (each "?"
// bound in turn: the declaration's key, a parent's key, the value), and the
// issue expected when the value does not fit: its sheet, line, value column
// and parts of its position text.
struct Caso
{
    const char *nome;
    QStringList respostas;
    QString gravada, tabela;
    QString ficha;
    int linha;
    int coluna;
    QStringList posicao;
    bool deLinhas = false;       // a line sheet: the planted line's issues alone are counted
};

}

class tst_Campo_Entrega : public Declaracao_Entrega_Teste
{
    Q_OBJECT

    bool Executa(const QString &sql, const QVariantList &valores)
    {
        QSqlQuery q(Banco::db());
        const bool ok = Banco::Executa(sql, valores, &q);
        if (!ok)
            qWarning() << "failed:" << sql;
        return ok;
    }

    // The declaration with the answers, its tree and line rows, as the main window leaves it open.
    void Abre(const QStringList &respostas) { Abre_Com_Fichas(respostas); }

    // The rows of a case holding the values (one value a row of the list).
    void Planta(const QString &caso, const QVariantList &valores)
    {
        const auto participante = [&](int pai, const QVariant &v, int n) {
            return Executa(QStringLiteral("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, Nu_CNPJ_Participante, "
                                          "Va_Receita_Participante, In_Lider_64, N) VALUES (?, '11444777000161', ?, '1', ?)"),
                           {pai, v, n});
        };
        if (caso == u"36A") {
            QVERIFY(Executa(QStringLiteral("UPDATE PJ_BALANCO_PATRIMONIAL_ATIVO SET Linha_01 = ? WHERE In_Declaracao = ? "
                                           "AND In_Coluna = 2"),
                            {valores[0], chave}));
        } else if (caso.startsWith(u"27")) {
            QVERIFY(Executa(QStringLiteral("UPDATE PJ_APLICACOES_INCENTIVOS_FISCAIS SET Linha_02 = ? WHERE In_Declaracao = ? "
                                           "AND In_Trimestre = 1 AND In_Coluna = ?"),
                            {valores[0], chave, caso == u"27 percentual" ? 1 : 2}));
        } else if (caso == u"23" || caso == u"24") {
            const int e = Declaracao_Teste::Insere_Estabelecimento(chave, QStringLiteral("000101"));
            for (int n = 1; n <= valores.size(); ++n)
                QVERIFY(Executa(caso == u"23"
                                    ? QStringLiteral("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, "
                                                     "In_Ficha, Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos, N) "
                                                     "VALUES (?, '23', '3344455500016' || ?, ?, ?)")
                                    : QStringLiteral("INSERT INTO IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, "
                                                     "In_Ficha, CO_CLASSIFICACAO_FISCAL, Va_Mercadoria_Insumo, N) "
                                                     "VALUES (?, '24', '8471301' || ?, ?, ?)"),
                                {e, n, valores[n - 1], n}));
        } else if (caso == u"31") {
            const int operacao = Declaracao_Teste::Insere_Operacao(chave, QStringLiteral("30"), 1);
            QVERIFY(Executa(QStringLiteral("INSERT INTO TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, "
                                           "No_Empresa, Co_Pais, In_Condicao_Pessoa, Va_Operacao, N) "
                                           "VALUES (?, '31', 'Alfa', '105', '1', ?, 1)"),
                            {operacao, valores[0]}));
        } else if (caso == u"62") {
            QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_COLIGADAS_CONTROLADAS (In_Declaracao, N, Nu_CNPJ, Va_Total) "
                                           "VALUES (?, 3, '33444555000181', ?)"),
                            {chave, valores[0]}));
        } else if (caso == u"63") {
            QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_FUNDOS_CLUBES_INVESTIMENTO (In_Declaracao, N, Nu_CNPJ_Fundo, "
                                           "Nu_Quotas) VALUES (?, 2, '33444555000181', ?)"),
                            {chave, valores[0]}));
        } else if (caso == u"63 abertura") {
            QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_FUNDOS_CLUBES_INVESTIMENTO (In_Declaracao, N, Nu_CNPJ_Fundo, "
                                           "Da_Abertura) VALUES (?, 1, '33444555000181', ?)"),
                            {chave, valores[0]}));
        } else if (caso == u"64" || caso == u"65") {
            const int pai = Declaracao_Teste::Insere_Consorcio(chave, QStringLiteral("1"));
            QVERIFY(Executa(QStringLiteral("UPDATE PJ_PARTICIPACOES_CONSORCIOS SET N = 1, Va_Receita_Participacao = ? "
                                           "WHERE In_Seq_Participacoes = ?"),
                            {caso == u"64" ? valores[0] : QVariant(1.0), pai}));
            if (caso == u"65")
                QVERIFY(participante(pai, valores[0], 2));
        } else if (caso == u"66") {
            QVERIFY(Executa(QStringLiteral("INSERT INTO PJ_DADOS_SUCESSORAS (In_Declaracao, N, Nu_CNPJ_Sucessora, "
                                           "Va_Percentual_Patrimonio_Liquido) VALUES (?, 1, '33444555000181', ?)"),
                            {chave, valores[0]}));
        } else {
            QFAIL("no such case");
        }
    }

    static const QList<Caso> &Casos()
    {
        static const QList<Caso> casos{
            {"36A", {}, "36A", "PJ_BALANCO_PATRIMONIAL_ATIVO", "36A", 1, 2, {"Último Balanço do Ano da Declaração"}, true},
            {"27 percentual", {"In_FinorFinamFunres"}, "27", "PJ_APLICACOES_INCENTIVOS_FISCAIS", "27", 2, 1,
             {"1º Trimestre", "Percentual (%)"}, true},
            {"27 valor", {"In_FinorFinamFunres"}, "27", "PJ_APLICACOES_INCENTIVOS_FISCAIS", "27", 2, 2,
             {"1º Trimestre", "Valor Líquido do Incentivo"}, true},
            {"23", {"In_IPI"}, "19", "IPI_ESTABELECIMENTOS", "23", 1, 1, {"Valor"}},
            {"24", {"In_IPI"}, "19", "IPI_ESTABELECIMENTOS", "24", 1, 1, {"Valor"}},
            {"31", {"In_Oper_Exterior", "In_Oper_Exterior_Pessoa"}, "30", "TC_ENTRADAS_SAIDAS_EXTERIOR", "31", 1, 1,
             {"Ficha 30, linha 01: ", "Valor da Operação"}},
            {"62", {"In_Participacao_Coligadas"}, "62", "PJ_COLIGADAS_CONTROLADAS", "62", 3, 1, {"Valor"}},
            {"63", {"In_Fundos_Clubes"}, "63", "PJ_FUNDOS_CLUBES_INVESTIMENTO", "63", 2, 1, {"Quantidade de Quotas"}},
            {"63 abertura", {"In_Fundos_Clubes"}, "63", "PJ_FUNDOS_CLUBES_INVESTIMENTO", "63", 1, 1, {"Data de Abertura"}},
            {"64", {"In_Participacoes_Consorcios"}, "64", "PJ_PARTICIPACOES_CONSORCIOS", "64", 1, 1,
             {"Receita do Declarante no Consórcio"}},
            // Stored as number 2, the one participant is the first its screen shows.
            {"65", {"In_Participacoes_Consorcios"}, "64", "PJ_PARTICIPACOES_CONSORCIOS", "65", 1, 1,
             {"Ficha 64, linha 01: ", "Receita"}},
            {"66", {"In_Situacao_Declaracao=1", "In_Evento=2"}, "66", "PJ_DADOS_SUCESSORAS", "66", 1, 1,
             {"Percentual do Patrimônio Líquido (%)"}},
        };
        return casos;
    }

    static const Caso &Caso_De(const QString &nome)
    {
        for (const Caso &c : Casos())
            if (nome == QLatin1String(c.nome))
                return c;
        return Casos().first();
    }

    // The issues of a message of the last run: "sheet|line|column|position|kind|establishment".
    QStringList Erros(const QString &codigo)
    {
        QSqlQuery q(Banco::db());
        Banco::Executa(QStringLiteral("SELECT Co_Ficha, Co_Linha, Co_Coluna, CO_SEQUENCIA, In_Mensagem, Co_Estabelecimento "
                                      "FROM ERRO_PENDENCIA "
                                      "WHERE In_Declaracao = ? AND In_Modulo = 1 AND Nu_Mensagem = ? ORDER BY rowid"),
                       {chave, codigo}, &q);
        QStringList erros;
        while (q.next())
            erros << QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString(), q.value(4).toString(), q.value(5).toString());
        return erros;
    }

private slots:
    void init()
    {
        Prepara();
        Carrega_Dicionario();
    }
    void cleanup() { Encerra(); }

    // The one reading of a stored value: a blank, an amount, or a damaged
    // value shown by its full digits or its stored text. A text is a number
    // only in the C notation: the program stores its numbers as numbers, and
    // SQLite turns a text in any number notation (an exponent too) into a
    // number in a numeric column, so a text left there is no number.
    void one_reading_of_a_stored_value_data()
    {
        using Campo_Entrega::Falha;
        QTest::addColumn<QVariant>("armazenado");
        QTest::addColumn<int>("falha");
        QTest::addColumn<bool>("branco");
        QTest::addColumn<qint64>("bruto");     // the amount in ten-thousandths, when it is one
        QTest::addColumn<QString>("texto");    // a damaged value as it is shown
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const auto caso = [](const char *nome, const QVariant &v, Falha f, bool branco, qint64 bruto, const QString &t) {
            QTest::newRow(nome) << v << int(f) << branco << bruto << t;
        };
        caso("Null", QVariant(), Falha::Nenhuma, true, 0, {});
        caso("empty text", QString(""), Falha::Nenhuma, true, 0, {});
        caso("spaces", QString("   "), Falha::Nenhuma, true, 0, {});
        caso("integer", QVariant(qint64(42)), Falha::Nenhuma, false, 420000, {});
        caso("real", QVariant(-0.25), Falha::Nenhuma, false, -2500, {});
        caso("C notation", QString("12.5"), Falha::Nenhuma, false, 125000, {});
        caso("C notation with spaces around", QString(" 12.5 "), Falha::Nenhuma, false, 125000, {});
        caso("a plus sign", QString("+7"), Falha::Nenhuma, false, 70000, {});
        caso("a BLOB holding a number", QByteArray("12"), Falha::Nenhuma, false, 120000, {});
        caso("1e15", QVariant(1e15), Falha::Largo, false, 0, "1000000000000000");
        caso("-9.3e14", QVariant(-9.3e14), Falha::Largo, false, 0, "-930000000000000");
        caso("a text beyond an amount", QString("1000000000000000"), Falha::Largo, false, 0, "1000000000000000");
        caso("regional decimal comma", QString("12,5"), Falha::Nao_Numero, false, 0, "12,5");
        caso("grouped", QString("1,234"), Falha::Nao_Numero, false, 0, "1,234");
        caso("a tab", QString("\t"), Falha::Nao_Numero, false, 0, "\t");
        caso("NaN", QVariant(nan), Falha::Nao_Numero, false, 0, QString::number(nan));
        caso("an infinity", QVariant(-inf), Falha::Nao_Numero, false, 0, QString::number(-inf));
        caso("a BLOB holding no number", QByteArray("abc"), Falha::Nao_Numero, false, 0, "abc");
        caso("letters", QString("abc"), Falha::Nao_Numero, false, 0, "abc");
        caso("an exponent", QString("1e5"), Falha::Nao_Numero, false, 0, "1e5");
    }

    void one_reading_of_a_stored_value()
    {
        QFETCH(QVariant, armazenado);
        QFETCH(int, falha);
        QFETCH(bool, branco);
        QFETCH(qint64, bruto);
        QFETCH(QString, texto);
        const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(armazenado);
        QCOMPARE(int(leitura.falha), falha);
        QCOMPARE(leitura.branco, branco);
        QCOMPARE(leitura.texto, texto);
        QCOMPARE(leitura.Montante().has_value(), !leitura.Danificado());
        if (!leitura.Danificado())
            QCOMPARE(leitura.numero.bruto(), bruto);
    }

    // A number beyond an amount carries its whole figure, as near as a
    // double holds it, for a sum that takes it whole (a printed total); any
    // other value carries none, nor digits past even a double's range.
    void a_number_beyond_an_amount_carries_its_figure_data()
    {
        QTest::addColumn<QVariant>("armazenado");
        QTest::addColumn<QVariant>("figura");   // none: an invalid QVariant
        QTest::newRow("a real") << QVariant(1e15) << QVariant(1e15);
        QTest::newRow("a negative real") << QVariant(-9.3e14) << QVariant(-9.3e14);
        QTest::newRow("an integer") << QVariant(qint64(100000000000000000)) << QVariant(1e17);
        QTest::newRow("a text of digits") << QVariant(QStringLiteral(" 1000000000000000.5 ")) << QVariant(1e15 + 0.5);
        QTest::newRow("digits past a double") << QVariant(QString(400, u'9')) << QVariant();
        QTest::newRow("an amount") << QVariant(12.5) << QVariant();
        QTest::newRow("a text that is no number") << QVariant(QStringLiteral("12,5")) << QVariant();
        QTest::newRow("an infinity") << QVariant(std::numeric_limits<double>::infinity()) << QVariant();
    }

    void a_number_beyond_an_amount_carries_its_figure()
    {
        QFETCH(QVariant, armazenado);
        QFETCH(QVariant, figura);
        const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(armazenado);
        QCOMPARE(leitura.figura.has_value(), figura.isValid());
        if (figura.isValid()) {
            QCOMPARE(leitura.falha, Campo_Entrega::Falha::Largo);
            QCOMPARE(*leitura.figura, figura.toDouble());
        }
    }

    // The largest value of a field, as every message names it: each position
    // a nine, the format's decimals after the comma, cut (never rounded up)
    // to the decimals a screen's pattern shows. Read back, it fits the field,
    // and one unit more of the decimals shown does not.
    void the_largest_value_of_a_field_data()
    {
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("decimais");    // the format's
        QTest::addColumn<int>("mostradas");   // the pattern's (-1: all)
        QTest::addColumn<QString>("maior");
        QTest::newRow("12 positions, two decimals") << 12 << 2 << -1 << "9.999.999.999,99";
        QTest::newRow("14 positions") << 14 << 2 << -1 << "999.999.999.999,99";
        QTest::newRow("a percentage's five") << 5 << 2 << -1 << "999,99";
        QTest::newRow("four decimals") << 14 << 4 << -1 << "9.999.999.999,9999";
        QTest::newRow("four decimals under a pattern of two") << 14 << 4 << 2 << "9.999.999.999,99";
        QTest::newRow("quotas under a whole-number pattern") << 12 << 2 << 0 << "9.999.999.999";
        QTest::newRow("three decimals") << 4 << 3 << -1 << "9,999";
        QTest::newRow("as many positions as decimals") << 2 << 2 << -1 << "0,99";
        QTest::newRow("fewer positions than decimals") << 1 << 2 << -1 << "0,09";
        QTest::newRow("a whole number") << 7 << 0 << -1 << "9.999.999";
        QTest::newRow("beyond an amount") << 20 << 2 << -1 << "999.999.999.999.999.999,99";
    }

    void the_largest_value_of_a_field()
    {
        QFETCH(int, largura);
        QFETCH(int, decimais);
        QFETCH(int, mostradas);
        QFETCH(QString, maior);
        const Campo_Entrega::Formato_Numero formato{decimais, false};
        QCOMPARE(Campo_Entrega::Maior_Valor(largura, formato, mostradas), maior);
        Valor lido;
        if (Valor::tentaLer(maior, lido) != Mascara::Leitura::Numero)
            return;   // beyond what an amount holds: no typed value reaches it
        qint64 unidades = 0;
        QCOMPARE(Campo_Entrega::Em_Unidades(lido, largura, formato, unidades), Campo_Entrega::Falha::Nenhuma);
        qint64 passo = 1;
        for (int i = mostradas < 0 ? decimais : mostradas; i < 4; ++i)
            passo *= 10;
        QCOMPARE(Campo_Entrega::Em_Unidades(lido + Valor::deBruto(passo), largura, formato, unidades),
                 Campo_Entrega::Falha::Largo);
    }

    // Just outside the field the writing stops at the row and the
    // verification lists the value; just inside neither. Each value is
    // checked alone: a list's column total in range hides nothing.
    void stored_values_beyond_the_field_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QList<int>>("recusados");   // the values (by position) the writing and the verification name
        const auto linha = [](const char *caso, const char *nome, QVariantList valores, QList<int> recusados) {
            QTest::addRow("%s: %s", caso, nome) << QString::fromLatin1(caso) << valores << recusados;
        };
        linha("36A", "typed line at the limit", {999999999999.99}, {});
        linha("36A", "typed line beyond it", {1e12}, {0});
        linha("27 percentual", "percentage at the field's width", {999.99}, {});
        linha("27 percentual", "percentage one unit wider", {1000.0}, {0});
        linha("27 percentual", "negative percentage", {-0.01}, {0});
        linha("27 valor", "amount at the limit", {999999999999.99}, {});
        linha("27 valor", "amount beyond an amount", {1e15}, {0});
        linha("23", "at the limit", {999999999999.99}, {});
        linha("23", "rounding beyond the limit", {999999999999.995}, {0});
        linha("23", "column total in range", {2e12, -1.5e12}, {0, 1});
        linha("23", "the lowest", {-99999999999.99, 5.0}, {});
        linha("24", "beyond an amount beside its opposite", {1e15, -9.3e14}, {0, 1});
        linha("24", "beyond the file beside its opposite", {9e14, -8.3e14}, {0, 1});
        linha("31", "below the lowest", {-100000000000.0}, {0});
        linha("31", "the lowest", {-99999999999.99}, {});
        linha("62", "beyond the file", {1e12}, {0});
        linha("62", "at the limit", {999999999999.99}, {});
        linha("63", "quotas at the field's width", {9999999999.99}, {});
        linha("63", "quotas one unit wider", {10000000000.0}, {0});
        linha("64", "participation beyond the file", {99999999999999.9999}, {0});
        linha("64", "participation rounding to the limit", {999999999999.994}, {});
        linha("65", "revenue beyond an amount", {1e15}, {0});
        linha("65", "revenue at the limit", {999999999999.99}, {});
        linha("66", "negative percentage", {-0.01}, {0});
        linha("66", "percentage at the field's width", {999.99}, {});
        // Each value beside the bounds the database's own pick of suspect rows
        // uses: the rule, not the pick, decides.
        linha("23", "negative rounding below the lowest", {-99999999999.995}, {0});
        linha("23", "negative rounding to the lowest", {-99999999999.994}, {});
        linha("63", "quotas rounding one unit wider", {9999999999.995}, {0});
        linha("66", "a negative rounding to zero", {-0.00004}, {});
        linha("66", "a negative ten-thousandth", {-0.0001}, {0});
        linha("62", "far beyond any amount", {1e300}, {0});
        // A text column: its texts of digits are compared as texts, not with the bounds.
        linha("63 abertura", "a date of nine digits", {QStringLiteral("123456789")}, {0});
        linha("63 abertura", "a date of eight digits", {QStringLiteral("31122010")}, {});
    }

    void stored_values_beyond_the_field() { Grava_E_Verifica(); }

    // A value is blank (zeros) or a number by one reading on both sides: a
    // blank is the space only, a tab or a non-breaking space alone is no
    // number, and a BLOB is read by its text. (A line sheet's values are
    // stored again as numbers by the verification's recalculation, before
    // they are checked: the lists keep what was stored.)
    void blank_and_number_read_alike_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QList<int>>("recusados");
        const auto linha = [](const char *caso, const char *nome, QVariantList valores, QList<int> recusados) {
            QTest::addRow("%s: %s", caso, nome) << QString::fromLatin1(caso) << valores << recusados;
        };
        linha("62", "spaces alone", {QStringLiteral("   ")}, {});
        linha("62", "a tab alone", {QStringLiteral("\t")}, {0});
        linha("62", "a non-breaking space alone", {QString(QChar(0xA0))}, {0});
        linha("62", "a BLOB holding a number", {QByteArray("12")}, {});
        linha("62", "a BLOB holding no number", {QByteArray("doze")}, {0});
        linha("62", "a BLOB holding a number too wide", {QByteArray("1000000000000")}, {0});
        // Sheet 23's screen shows the larger first, a BLOB above a text.
        linha("23", "a tab alone beside a BLOB holding a number", {QByteArray("12"), QStringLiteral("\t")}, {1});
    }

    void blank_and_number_read_alike() { Grava_E_Verifica(); }

    // A layout row that names no column still writes the table's column at
    // its place: the verification checks the fields the writer writes, found
    // by the same walk of the layout.
    void a_field_the_layout_leaves_unnamed_is_checked_as_written_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QList<int>>("recusados");
        QTest::newRow("62: unnamed amount beyond the file") << "62" << QVariantList{1e12} << QList<int>{0};
        QTest::newRow("62: unnamed amount at the limit") << "62" << QVariantList{999999999999.99} << QList<int>{};
    }

    void a_field_the_layout_leaves_unnamed_is_checked_as_written()
    {
        QVERIFY(Executa(QStringLiteral("UPDATE DIC_LINHAS SET No_Descricao = '' WHERE Nu_Ficha = '62' "
                                       "AND Nu_Ordem_Layout = 9 AND No_Descricao = 'Va_Total'"),
                        {}));
        QSqlQuery sem_nome = Banco::Consulta(QStringLiteral("SELECT count(*) FROM DIC_LINHAS WHERE Nu_Ficha = '62' "
                                                            "AND Nu_Ordem_Layout = 9 AND No_Descricao = ''"),
                                             {});
        QVERIFY(sem_nome.next());
        QCOMPARE(sem_nome.value(0).toInt(), 1);
        Grava_E_Verifica();
    }

    // A whole number's field (codes 4, 5 and 14) takes a stored text of
    // digits digit for digit, however many, an amount's 15 digits or more
    // too: the verification names such a text only where the writing refuses
    // it, wider than the field. Here sheet 63's opening date is laid out in
    // 16 positions (the closing date's 8 given to it, so the record keeps its
    // length).
    void a_whole_number_field_takes_a_text_of_digits_as_written_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QList<int>>("recusados");
        for (const int codigo : {4, 5, 14}) {
            const auto linha = [codigo](const char *nome, const QString &texto, QList<int> recusados) {
                QTest::addRow("code %d: %s", codigo, nome)
                    << codigo << QStringLiteral("63 abertura") << QVariantList{texto} << recusados;
            };
            linha("16 digits", QStringLiteral("1234567890123456"), {});
            linha("a minus and 15 nines", QStringLiteral("-999999999999999"), {});
            linha("zeros on the left beyond the width", QStringLiteral("0000000000000000042"), {});
            linha("17 digits", QStringLiteral("12345678901234567"), {0});
            linha("a minus and 16 digits", QStringLiteral("-1234567890123456"), {0});
        }
    }

    void a_whole_number_field_takes_a_text_of_digits_as_written()
    {
        QFETCH(int, codigo);
        QVERIFY(Executa(QStringLiteral("UPDATE DIC_LINHAS SET Nu_Tamanho = 16, Co_FormatoCol1 = ? WHERE Nu_Ficha = '63' "
                                       "AND Nu_Ordem_Layout = 11"),
                        {codigo}));
        QVERIFY(Executa(QStringLiteral("UPDATE DIC_LINHAS SET Nu_Tamanho = 0, Co_FormatoCol1 = 1 WHERE Nu_Ficha = '63' "
                                       "AND Nu_Ordem_Layout = 12"),
                        {}));
        Grava_E_Verifica();
    }

private:
    // Writes the case's sheet and runs the verification over the values
    // planted: the values the writing refuses are the ones, and the only
    // ones, that the verification names.
    void Grava_E_Verifica()
    {
        QFETCH(QString, caso);
        QFETCH(QVariantList, valores);
        QFETCH(QList<int>, recusados);
        const Caso &c = Caso_De(caso);
        Abre(c.respostas);
        Planta(caso, valores);

        // The writing of the sheet (or of the parent that writes it), as planted.
        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        const bool gravou = arquivo.Grava_FICHA_QTA(c.gravada, c.tabela);
        QCOMPARE(gravou, recusados.isEmpty());
        if (!gravou) {
            QCOMPARE(caixas->pedidos.size(), 1);
            const QString texto = caixas->pedidos.first().texto;
            QVERIFY2(texto.contains(QStringLiteral("Ficha < %1 >").arg(c.ficha))
                         && (texto.contains(u"posições") || texto.contains(u"negativo")
                             || texto.contains(u"não é um número")),
                     qPrintable(texto));
        }
        caixas->pedidos.clear();

        Janela_Progresso_Teste janela;
        QVERIFY(F_VerificarPendencia::Verifica_Pendencias(janela) >= 0);
        // Each kind of refusal has its message: beyond the range, wider than
        // the field, negative, not a number.
        QStringList erros;
        for (const char *codigo : {"001455", "001462", "001463", "001464"})
            erros << Erros(QString::fromLatin1(codigo));
        // A list's rows are numbered as its screen numbers them: here in the order planted.
        QStringList esperados;
        for (const int r : recusados)
            esperados << QStringLiteral("%1|%2|%3").arg(c.ficha).arg(valores.size() > 1 ? r + 1 : c.linha).arg(c.coluna);
        QStringList obtidos;
        for (const QString &erro : erros) {
            const QStringList partes = erro.split(u'|');
            // A list's column total (no line) has its own test; a line sheet's
            // totals over the planted line leave the field with it.
            if (partes[0] != c.ficha || partes[1] == u"0" || (c.deLinhas && partes[1].toInt() != c.linha))
                continue;
            obtidos << partes.mid(0, 3).join(u'|');
            QCOMPARE(partes[4], QStringLiteral("2"));   // an error
            for (const QString &trecho : c.posicao)
                QVERIFY2(partes[3].contains(trecho), qPrintable(erro));
            QVERIFY2(partes[3].endsWith(QStringLiteral("Linha %1").arg(partes[1].rightJustified(2, u'0'))),
                     qPrintable(erro));
        }
        obtidos.sort();
        esperados.sort();
        QCOMPARE(obtidos, esperados);
    }

    // A stored row of an establishment's line sheet (21, 22) in a value
    // column the sheet does not have, left by another program or a damaged
    // file: the writing stops at it, so the verification names it, by its
    // period and column; a row in a column of the sheet is none (a second
    // row for a column another row holds is another failure).
    void row_in_a_column_the_sheet_lacks_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<bool>("recusado");
        QTest::newRow("21: column 4") << "21" << 4 << true;
        QTest::newRow("22: column 0") << "22" << 0 << true;
        QTest::newRow("21: its own column 2") << "21" << 2 << false;
    }

    void row_in_a_column_the_sheet_lacks()
    {
        QFETCH(QString, ficha);
        QFETCH(int, coluna);
        QFETCH(bool, recusado);
        Abre({QStringLiteral("In_IPI")});
        const int e = Declaracao_Teste::Insere_Estabelecimento(chave, QStringLiteral("000101"));
        QVERIFY(Banco::Insere_Creditos_Debitos_IPI(e));
        QVERIFY(Executa(QStringLiteral("UPDATE IPI_CREDITOS_DEBITOS SET In_Coluna = ?, Linha_01 = 10 "
                                       "WHERE In_Seq_Estabelecimento = ? AND In_Ficha = ? AND In_Coluna = 2"),
                        {coluna, e, ficha}));

        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        QCOMPARE(arquivo.Grava_FICHA_QTA(QStringLiteral("19"), QStringLiteral("IPI_ESTABELECIMENTOS")), !recusado);
        if (recusado) {
            QCOMPARE(caixas->pedidos.size(), 1);
            const QString texto = caixas->pedidos.first().texto;
            QVERIFY2(texto.contains(QStringLiteral("Ficha < %1 >").arg(ficha))
                         && texto.contains(QStringLiteral("a coluna de valores %1 não existe").arg(coluna)),
                     qPrintable(texto));
        }
        caixas->pedidos.clear();

        Janela_Progresso_Teste janela;
        QVERIFY(F_VerificarPendencia::Verifica_Pendencias(janela) >= 0);
        const QStringList esperados =
            recusado ? QStringList{QStringLiteral("%1|0|%2|4º Trimestre - Coluna %2|2| / 0001-01").arg(ficha).arg(coluna)}
                     : QStringList();
        QCOMPARE(Erros(QStringLiteral("001457")), esperados);
    }

    // The receipt block carries the sum of the debtor balances of sheet 20
    // over every establishment, each rounded to cents: beyond the range of an
    // amount the writing of the block stops, so the verification names it,
    // though each balance lies in range. A creditor balance adds nothing.
    void debtor_balances_summed_for_the_receipt_data()
    {
        QTest::addColumn<QVariantList>("saldos");   // one establishment each; below zero a creditor balance
        QTest::addColumn<QString>("celula");        // the block's cell; empty when both refuse the sum
        QTest::newRow("two of 6e11") << QVariantList{6e11, 6e11} << "";
        QTest::newRow("at the limit") << QVariantList{5e11, 499999999999.99} << "999999999999,99";
        QTest::newRow("a cent beyond") << QVariantList{5e11, 500000000000.0} << "";
        QTest::newRow("each rounded to cents first") << QVariantList{500000000000.004, 499999999999.994}
                                                     << "999999999999,99";
        QTest::newRow("a creditor beside") << QVariantList{6e11, -6e11} << "600000000000,00";
    }

    void debtor_balances_summed_for_the_receipt()
    {
        QFETCH(QVariantList, saldos);
        QFETCH(QString, celula);
        Abre({QStringLiteral("In_IPI")});
        for (qsizetype i = 0; i < saldos.size(); ++i) {
            const int e = Declaracao_Teste::Insere_Estabelecimento(
                chave, QStringLiteral("0001%1").arg(i + 1, 2, 10, QLatin1Char('0')));
            const double saldo = saldos[i].toDouble();
            QVERIFY(Executa(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, "
                                           "In_Movimento, Linha_02, Linha_04, In_Credor_Devedor) "
                                           "VALUES (?, '01', '00', '1', ?, ?, ?)"),
                            {e, std::max(saldo, 0.0), std::abs(saldo), saldo < 0 ? "1" : "2"}));
        }

        QBuffer buffer;
        Arquivo_Entrega arquivo(buffer);
        arquivo.AbreArquivoQTA();
        F_ImprimirRecibo::Recibo_Valores = {};
        QCOMPARE(arquivo.GravarRecibo(999), !celula.isEmpty());
        QCOMPARE(F_ImprimirRecibo::Recibo_Valores.Va_Saldo_IPI, celula);
        if (celula.isEmpty()) {
            QCOMPARE(caixas->pedidos.size(), 1);
            const QString texto = caixas->pedidos.first().texto;
            QVERIFY2(texto.contains(u"IPI_APURACAO_SALDO") && texto.contains(u"não cabe nos dados do recibo"),
                     qPrintable(texto));
        }
        caixas->pedidos.clear();

        Janela_Progresso_Teste janela;
        QVERIFY(F_VerificarPendencia::Verifica_Pendencias(janela) >= 0);
        const QStringList obtidos = Erros(QStringLiteral("001455")).filter(QRegularExpression(QStringLiteral("^20\\|")));
        const QStringList esperados =
            celula.isEmpty() ? QStringList{QStringLiteral("20|4||Soma dos saldos devedores dos estabelecimentos - Linha 04|2|")}
                             : QStringList();
        QCOMPARE(obtidos, esperados);
    }
};

QTEST_MAIN(tst_Campo_Entrega)
#include "tst_Campo_Entrega.moc"
