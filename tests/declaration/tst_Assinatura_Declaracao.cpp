/*
 * Builds the signature and the answer string of a new declaration and of its stored row, and
 * checks where each field lands in them, how they compare and what the summary texts say. A table
 * of fields drives the main check: each entry alters a copy of one base record, and the places
 * that changed must fall in the range the entry gives. Grava() puts a record into DECLARACAO and
 * reads the row back, so that the texts made from a row can be held against those made from a
 * record. The description tests read VarPublica::Dados_Resumo, global state that init() empties
 * along with setting up a new program for each test.
 */
#include "Declaracao_Teste.h"
#include "TestSupport.h"

#include <QTest>

#include <functional>
#include <memory>

using Assinatura_Declaracao::Monta_Assinatura_Existente;
using Assinatura_Declaracao::Monta_Assinatura_Nova;
using Assinatura_Declaracao::Monta_Respostas_Existente;
using Assinatura_Declaracao::Monta_Respostas_Nova;

namespace {

// The row the record would be stored as.
QSqlRecord Grava(const tpNovaDeclaracao &registro)
{
    // Names, marks and values grow together, one of each per column, so that the nth mark stands
    // for the nth name and takes the nth value.
    QStringList nomes, marcas;
    QVariantList valores;
    for (const auto &[coluna, valor] : User_Types_Public::Colunas_Declaracao(registro, 0)) {
        nomes << coluna;
        marcas << QStringLiteral("?");
        valores << valor;
    }
    // Only the column names go into the SQL text; the values are bound.
    QSqlQuery q = Teste::Consulta(
        QStringLiteral("INSERT INTO DECLARACAO (%1) VALUES (%2)").arg(nomes.join(u','), marcas.join(u',')), valores);
    // The row is read back by the key the insert produced, so callers see the columns as the
    // database holds them. Without an id toInt() gives 0.
    return Teste::Linha_Declaracao(q.lastInsertId().toInt());
}

// The places (from 1) where two texts differ, the longer one's tail included.
QList<int> Diferencas(const QString &a, const QString &b)
{
    // "0101" against "0104" gives {4}; "ab" against "abcd" gives {3, 4}. The length tests stand
    // before the character test, so neither text is indexed past its end.
    QList<int> lugares;
    for (int i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            lugares << i + 1;
    return lugares;
}

// Every difference lies in first..last, and there is one; none when first is 0.
bool Dentro(const QList<int> &lugares, int primeiro, int ultimo)
{
    // A first place of 0 marks a field that the text leaves out, so a single difference is already
    // a failure.
    if (primeiro == 0)
        return lugares.isEmpty();
    // A field that should be in the text but changed nothing must fail here; the loop below would
    // accept an empty list.
    if (lugares.isEmpty())
        return false;
    // Not every place of the range has to differ: a period start going from 0101 to 0104 alters
    // only place 22 of 19 to 22.
    for (int p : lugares)
        if (p < primeiro || p > ultimo)
            return false;
    return true;
}

// One entry of the field table: how to alter a record and which places of each text may change
// because of it. Places count from 1 and both ends belong to the range.
struct Campo
{
    // Used only in the failure messages, to tell which entry of the table broke.
    const char *nome;
    // Applied to a fresh copy of the base record; it has to set a value other than the base's
    // wherever a range is given, or no difference is found.
    std::function<void(tpNovaDeclaracao &)> muda;
    int assinatura[2];   // first and last place in the signature, {0, 0}: not in it
    int respostas[2];    // the same in the answer string
};

// The number is used directly as the subscript of In_Fichas_Opcionais; the table passes 1 to 9.
// The places do not follow it: 5 lies at 36 of the signature, 8 at 37 and 6 at 124.
std::function<void(tpNovaDeclaracao &)> Opcional(int i)
{
    return [i](tpNovaDeclaracao &d) { d.In_Fichas_Opcionais[i] = u'1'; };
}

// Here the places do follow the subscript: i lies at 112 + i of the signature and 21 + i of the
// answers, so 4 is at 116 and 25.
std::function<void(tpNovaDeclaracao &)> Economica(int i)
{
    return [i](tpNovaDeclaracao &d) { d.In_Informacoes_Economicas[i] = u'1'; };
}

// The closure keeps the pointer and not a copy of the characters, so the value must outlive it;
// the string literals of the table do.
std::function<void(tpNovaDeclaracao &)> Texto(QString tpNovaDeclaracao::*campo, const char *valor)
{
    return [campo, valor](tpNovaDeclaracao &d) { d.*campo = QString::fromLatin1(valor); };
}

// The number of marks is deduced from the member, so one helper serves the fields of four quarters
// and those of twelve months. The parentheses around d.*campo are needed because a call binds
// tighter than the member pointer.
template <std::size_t N>
std::function<void(tpNovaDeclaracao &)> Marcas(tpMarcas<N> tpNovaDeclaracao::*campo, const char *valor)
{
    return [campo, valor](tpNovaDeclaracao &d) { (d.*campo).Define(QString::fromLatin1(valor)); };
}

using N = tpNovaDeclaracao;

// Together the ranges cover places 1 to 142 of the signature and 1 to 51 of the answers with no
// gap or overlap, so a field that is added or widened shifts all the ranges behind it. The form of
// taxation is set to 4, one that goes with assessment 1; a quarterly form such as 2 goes with
// assessment 2, which belongs to place 28 and not to 27.
const Campo Campos[] = {
    {"In_Evento", Texto(&N::In_Evento, "2"), {1, 1}, {0, 0}},
    {"Da_Evento", Texto(&N::Da_Evento, "15062010"), {2, 9}, {0, 0}},
    {"In_Desenquadramento", Texto(&N::In_Desenquadramento, "1"), {10, 10}, {0, 0}},
    {"Da_Desenquadramento", Texto(&N::Da_Desenquadramento, "01032010"), {11, 18}, {0, 0}},
    {"Da_Periodo_Inicial", Texto(&N::Da_Periodo_Inicial, "0104"), {19, 22}, {0, 0}},
    {"Da_Periodo_Final", Texto(&N::Da_Periodo_Final, "3006"), {23, 26}, {0, 0}},
    {"In_Forma_Tributacao", Texto(&N::In_Forma_Tributacao, "4"), {27, 27}, {1, 1}},
    {"In_Forma_Apuracao", Texto(&N::In_Forma_Apuracao, "2"), {28, 28}, {2, 2}},
    {"In_Qualificacao_PJ", Texto(&N::In_Qualificacao_PJ, "2"), {29, 29}, {3, 3}},
    {"In_Tipo_Entidade_Imunes_Isentas", Texto(&N::In_Tipo_Entidade_Imunes_Isentas, "11"), {30, 31}, {4, 5}},
    {"In_Oper_Exterior", Opcional(1), {32, 32}, {0, 0}},
    {"In_Doacoes_Eleitorais", Opcional(2), {33, 33}, {8, 8}},
    {"In_Lucro_Exploracao", Opcional(3), {34, 34}, {9, 9}},
    {"In_Lucro_Exterior", Opcional(4), {35, 35}, {10, 10}},
    {"In_Fundos_Clubes", Opcional(5), {36, 36}, {11, 11}},
    {"In_Oper_Exterior_Pessoa", Opcional(8), {37, 37}, {12, 12}},
    {"In_AtivRural", Texto(&N::In_AtivRural, "1"), {38, 38}, {6, 6}},
    {"In_Isencao_Reducao", Texto(&N::In_Isencao_Reducao, "1"), {39, 39}, {13, 13}},
    {"In_Refis", Texto(&N::In_Refis, "1"), {40, 40}, {14, 14}},
    {"In_Paes", Texto(&N::In_Paes, "1"), {41, 41}, {15, 15}},
    {"In_IPI", Texto(&N::In_IPI, "1"), {42, 42}, {0, 0}},
    {"In_Trimestres_Real", Marcas(&N::In_Trimestres_Real, "1010"), {43, 46}, {0, 0}},
    {"In_Meses_Real", Marcas(&N::In_Meses_Real, "100000000001"), {47, 58}, {0, 0}},
    {"In_Trimestres_Presumido", Marcas(&N::In_Trimestres_Presumido, "1001"), {59, 62}, {0, 0}},
    {"In_Meses_Presumido", Marcas(&N::In_Meses_Presumido, "100000000001"), {63, 74}, {0, 0}},
    {"In_Trimestres_Arbitramento", Marcas(&N::In_Trimestres_Arbitramento, "1001"), {75, 78}, {0, 0}},
    {"In_Meses_Arbitramento", Marcas(&N::In_Meses_Arbitramento, "100000000001"), {79, 90}, {0, 0}},
    {"In_Trimestres_Periodo", Marcas(&N::In_Trimestres_Periodo, "1001"), {91, 94}, {0, 0}},
    {"In_Meses_Periodo", Marcas(&N::In_Meses_Periodo, "100000000001"), {95, 106}, {0, 0}},
    {"In_Trimestres_Apuracao_IR_CSLL", Marcas(&N::In_Trimestres_Apuracao_IR_CSLL, "2003"), {107, 110}, {16, 19}},
    {"In_Ativo_Exterior", Opcional(7), {111, 111}, {20, 20}},
    {"In_Participacao_Coligadas", Texto(&N::In_Participacao_Coligadas, "1"), {112, 112}, {21, 21}},
    {"In_Comercio_Eletronico", Economica(1), {113, 113}, {22, 22}},
    {"In_Royalties_Recebidos", Economica(2), {114, 114}, {23, 23}},
    {"In_Royalties_Pagos", Economica(3), {115, 115}, {24, 24}},
    {"In_Rendimentos_Brasil_Exterior", Economica(4), {116, 116}, {25, 25}},
    {"In_Pagamentos_Brasil_Exterior", Economica(5), {117, 117}, {26, 26}},
    {"In_Inovacao_Tecnologica", Economica(6), {118, 118}, {27, 27}},
    {"In_Capacitacao_Informatica", Economica(7), {119, 119}, {28, 28}},
    {"In_Repes_Recap", Economica(8), {120, 120}, {29, 29}},
    {"In_Polo_Manaus", Economica(9), {121, 121}, {30, 30}},
    {"In_ZPE", Economica(10), {122, 122}, {31, 31}},
    {"In_ALC", Economica(11), {123, 123}, {32, 32}},
    {"In_FinorFinamFunres", Opcional(6), {124, 124}, {33, 33}},
    {"In_Pj_Com_Exportadora", Texto(&N::In_Pj_Com_Exportadora, "1"), {125, 125}, {34, 34}},
    {"In_Efetuou_Vendas_Exportadora", Texto(&N::In_Efetuou_Vendas_Exportadora, "1"), {126, 126}, {35, 35}},
    {"In_Rendimentos_Exterior_NResidentes", Texto(&N::In_Rendimentos_Exterior_NResidentes, "1"), {127, 127}, {36, 36}},
    {"In_Pagamentos_Exterior_NResidentes", Texto(&N::In_Pagamentos_Exterior_NResidentes, "1"), {128, 128}, {37, 37}},
    {"In_Participacoes_Consorcios", Opcional(9), {129, 129}, {38, 38}},
    {"In_PJ_Sujeita_Aliquota_CSLL_15", Texto(&N::In_PJ_Sujeita_Aliquota_CSLL_15, "1"), {130, 130}, {39, 39}},
    {"In_Retificadora", Texto(&N::In_Retificadora, "1"), {0, 0}, {7, 7}},
    {"Nu_RecDecRetificada", Texto(&N::Nu_RecDecRetificada, "123456789012"), {131, 142}, {40, 51}},
    // Outside both: a declaration that differs only here is the same one.
    {"In_Meses_Apuracao_IR_CSLL", Marcas(&N::In_Meses_Apuracao_IR_CSLL, "111111111111"), {0, 0}, {0, 0}},
    {"In_Situacao_Declaracao", Texto(&N::In_Situacao_Declaracao, "1"), {0, 0}, {0, 0}},
    {"Nu_CNPJ", Texto(&N::Nu_CNPJ, "44555666000190"), {0, 0}, {0, 0}},
    {"In_Periodos_Estimativa", Marcas(&N::In_Periodos_Estimativa, "1100"), {0, 0}, {0, 0}},
};

}

// Each test, and each row of a test with data, runs between its own init() and cleanup(), so rows
// stored by one are not met by the next.
class tst_Assinatura_Declaracao : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;

private slots:
    // The program is opened before it is prepared. If opening fails, QVERIFY leaves init() and Qt
    // Test does not run the test itself.
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Teste::Prepara_Programa();
        // The summary texts are global: without this, a description left by an earlier test could
        // satisfy a later one.
        VarPublica::Dados_Resumo = {};
    }

    void cleanup() { programa.reset(); }

    // Each field changes its own places only, in the record's signature and
    // answer string and in those of the row it is stored as.
    void every_field_lies_at_its_place_in_both_texts()
    {
        // The unchanged record gives the two reference texts that every entry is compared with.
        tpNovaDeclaracao base = Teste::Nova();
        const QString assinaturaBase = Monta_Assinatura_Nova(base);
        const QString respostasBase = Monta_Respostas_Nova(base);
        QCOMPARE(assinaturaBase.size(), Assinatura_Declaracao::Tamanho_Assinatura_Fixa);
        QCOMPARE(respostasBase.size(), Assinatura_Declaracao::Tamanho_Respostas_Fixas);

        for (const Campo &c : Campos) {
            // A new copy for each entry keeps the changes from piling up, so that a difference
            // belongs to this field alone.
            tpNovaDeclaracao d = base;
            c.muda(d);
            const QString assinatura = Monta_Assinatura_Nova(d);
            const QString respostas = Monta_Respostas_Nova(d);
            const QList<int> lugares = Diferencas(assinaturaBase, assinatura);
            QStringList onde;
            for (int p : lugares)
                onde << QString::number(p);
            QVERIFY2(Dentro(lugares, c.assinatura[0], c.assinatura[1]),
                     qPrintable(QStringLiteral("%1: signature differs at %2").arg(QLatin1String(c.nome), onde.join(u','))));
            QVERIFY2(Dentro(Diferencas(respostasBase, respostas), c.respostas[0], c.respostas[1]),
                     qPrintable(QStringLiteral("%1: answers %2 / %3").arg(QLatin1String(c.nome), respostasBase, respostas)));

            // Each altered record is also stored, which shows that its columns carry everything
            // the signature needs: the same declaration must sign alike from memory and from the
            // table.
            const QSqlRecord linha = Grava(d);
            QVERIFY2(!linha.isEmpty(), c.nome);
            QVERIFY2(Monta_Assinatura_Existente(linha) == assinatura,
                     qPrintable(QStringLiteral("%1: stored %2 / new %3")
                                    .arg(QLatin1String(c.nome), Monta_Assinatura_Existente(linha), assinatura)));
            // Only the fixed part is compared, because the receipt behind it is written
            // differently: the stored text pads it to twelve characters, the new one takes it as
            // it is. With no receipt that is twelve blanks against nothing.
            QVERIFY2(Monta_Respostas_Existente(linha).left(Assinatura_Declaracao::Tamanho_Respostas_Fixas)
                         == respostas.left(Assinatura_Declaracao::Tamanho_Respostas_Fixas),
                     c.nome);
        }
    }

    // A Null or empty column is blanks of its width: the fields after it stay
    // where they are.
    void an_empty_column_keeps_its_width()
    {
        tpNovaDeclaracao d = Teste::Nova();
        const QSqlRecord gravada = Grava(d);
        // The key is taken from the row read back, since the record itself does not carry it.
        const int chave = gravada.value(QStringLiteral("In_Declaracao")).toInt();
        // One column is made Null and the other an empty text, so both kinds of missing value are
        // tried in one row. isActive() is true only if the update ran.
        QVERIFY(Teste::Consulta(QStringLiteral("UPDATE DECLARACAO SET Da_Desenquadramento = NULL, In_Evento = '' "
                                               "WHERE In_Declaracao = ?"),
                                {chave})
                    .isActive());
        const QString armazenada = Monta_Assinatura_Existente(Teste::Linha_Declaracao(chave));
        QCOMPARE(armazenada.size(), Assinatura_Declaracao::Tamanho_Assinatura_Fixa);
        // mid() counts from 0, so 18 is place 19: the period start 0101 and end 3112 have not
        // moved.
        QCOMPARE(armazenada.mid(18, 8), QString("01013112"));
        // Place 1 is the event and 11 to 18 the date. All nine differ, so the new record's text
        // has something other than a blank in each of them.
        QCOMPARE(Diferencas(armazenada, Monta_Assinatura_Nova(d)),
                 (QList<int>{1, 11, 12, 13, 14, 15, 16, 17, 18}));
    }

    void the_prefix_ends_with_the_receipts_first_digit_data()
    {
        QTest::addColumn<QString>("reciboArmazenado");
        QTest::addColumn<QString>("reciboNovo");
        QTest::addColumn<int>("prefixoDifere");
        QTest::addColumn<int>("assinaturaDifere");
        // The receipt starts at place 131 of the signature and the prefix stops there. Receipts
        // 1234... and 1987... agree at 131 and part at 132, so only the whole comparison sees them
        // differ; 1234... and 2234... already part at 131.
        QTest::newRow("original beside a rectifying one") << "" << "123456789012" << 1 << 1;
        QTest::newRow("no receipt on either side") << "" << "" << 0 << 0;
        QTest::newRow("receipts with the same first digit") << "123456789012" << "198765432100" << 0 << 1;
        QTest::newRow("receipts with other first digits") << "123456789012" << "223456789012" << 1 << 1;
        QTest::newRow("the same receipt") << "123456789012" << "123456789012" << 0 << 0;
    }

    void the_prefix_ends_with_the_receipts_first_digit()
    {
        QFETCH(QString, reciboArmazenado);
        QFETCH(QString, reciboNovo);
        QFETCH(int, prefixoDifere);
        QFETCH(int, assinaturaDifere);
        tpNovaDeclaracao armazenada = Teste::Nova();
        armazenada.Nu_RecDecRetificada = reciboArmazenado;
        const QSqlRecord linha = Grava(armazenada);
        tpNovaDeclaracao nova = Teste::Nova();
        // Set in every row, even those that expect no difference: the rectifying mark is in the
        // answers but not in the signature, so it does not make two declarations differ.
        nova.In_Retificadora = QStringLiteral("1");
        nova.Nu_RecDecRetificada = reciboNovo;

        QCOMPARE(int(Assinatura_Declaracao::Compara_Prefixo_Assinaturas(linha, nova).Diferentes), prefixoDifere);
        const auto inteira = Assinatura_Declaracao::Compara_Assinaturas(linha, nova);
        QCOMPARE(int(inteira.Diferentes), assinaturaDifere);
        // Place 7 of the answers is the rectifying mark, and from place 40 on comes the receipt,
        // in the new text without padding: an empty receipt leaves nothing there.
        QCOMPARE(inteira.Respostas_Nova.mid(6, 1), QString("1"));
        QCOMPARE(inteira.Respostas_Nova.mid(39), reciboNovo);
        // The stored answers keep the receipt as the row holds it.
        QCOMPARE(inteira.Respostas_Existente.mid(39), reciboArmazenado.leftJustified(12, u' '));
    }

    void quarterly_forms_are_signed_with_assessment_2_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("apuracao");
        // Each form serves both as the name of its row and as its value; the two loops split the
        // nine forms by the assessment expected.
        for (const char *f : {"2", "3", "5", "8", "9"})
            QTest::newRow(f) << f << "2";
        for (const char *f : {"1", "4", "6", "7"})
            QTest::newRow(f) << f << "1";
    }

    void quarterly_forms_are_signed_with_assessment_2()
    {
        QFETCH(QString, forma);
        QFETCH(QString, apuracao);
        // Every form is given the same second argument, "1", so the 2 of the quarterly forms has
        // to come from the code under test.
        tpNovaDeclaracao d = Teste::Nova(forma, QStringLiteral("1"));
        // Index 27 is place 28, the form of assessment. The record's own field is read after the
        // signature is built and must agree with it.
        QCOMPARE(Monta_Assinatura_Nova(d).mid(27, 1), apuracao);
        QCOMPARE(d.In_Forma_Apuracao, apuracao);
    }

    // -- The descriptions of the summary dialog --

    void descriptions_of_a_rectifying_and_a_special_declaration()
    {
        // The stored side has an event and the new side a receipt, so each description shows a
        // line or a part that the other lacks.
        tpNovaDeclaracao armazenada = Teste::Nova();
        armazenada.In_Situacao_Declaracao = QStringLiteral("1");
        armazenada.In_Evento = QStringLiteral("5");
        armazenada.Da_Evento = QStringLiteral("15062011");
        armazenada.Da_Periodo_Final = QStringLiteral("1506");
        const QSqlRecord linha = Grava(armazenada);
        tpNovaDeclaracao nova = Teste::Nova();
        nova.In_Retificadora = QStringLiteral("1");
        nova.Nu_RecDecRetificada = QStringLiteral("123456789012");
        nova.In_Paes = QStringLiteral("1");

        // The result is not used: the call matters for the texts it leaves in Dados_Resumo, the
        // new declaration in 0, the stored one in 1 and the heading in 6.
        Assinatura_Declaracao::Compara_Assinaturas(linha, nova);
        const QStringList novaLinhas = VarPublica::Dados_Resumo[0].split(QStringLiteral("\r\n"));
        QCOMPARE(novaLinhas.value(0), QString("Refis: NÃO     Paes: SIM     Retificadora: SIM  Nº 12.34.56.78.90-12"));
        // The line stays, empty, when there is no event, so the period is at index 2 in both
        // descriptions. value() returns an empty text past the end instead of failing.
        QCOMPARE(novaLinhas.value(1), QString());
        QCOMPARE(novaLinhas.value(2), QString("Período:  01/01/2010 a 31/12/2010"));
        QCOMPARE(novaLinhas.value(3), QString("Lucro Real"));
        QCOMPARE(novaLinhas.value(4), QString("PJ em Geral"));
        QVERIFY(novaLinhas.contains(QStringLiteral("Apuração do IRPJ e da CSLL: Anual")));
        QVERIFY(novaLinhas.contains(QStringLiteral("Operações com o Exterior: NÃO")));
        QCOMPARE(VarPublica::Dados_Resumo[6], QString("11.222.333/0001-81          Ano-calendário 2010"));

        const QStringList existente = VarPublica::Dados_Resumo[1].split(QStringLiteral("\r\n"));
        QCOMPARE(existente.value(0), QString("Refis: NÃO     Paes: NÃO     Retificadora: NÃO"));
        QCOMPARE(existente.value(1), QString("Evento: Cisão Total        Data do Evento: 15/06/2011"));
        // The period columns hold only day and month. With an event of 2011 both ends are shown in
        // 2011, while the new declaration above has 2010.
        QCOMPARE(existente.value(2), QString("Período:  01/01/2011 a 15/06/2011"));
    }

    // Immune and exempt entities show their type (named under their own form)
    // and none of the lines of the taxed forms.
    void description_of_an_exempt_entity()
    {
        tpNovaDeclaracao armazenada = Teste::Nova(QStringLiteral("7"));
        armazenada.In_Qualificacao_PJ = QStringLiteral("0");
        armazenada.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("07");
        // The stored row can be described by itself, with no new declaration to compare; the text
        // still goes to index 1.
        Assinatura_Declaracao::Descreve_Declaracao_Existente(Grava(armazenada));
        const QString texto = VarPublica::Dados_Resumo[1];
        const QStringList linhas = texto.split(QStringLiteral("\r\n"));
        QCOMPARE(linhas.value(3), QString("Isenta do IRPJ"));
        QCOMPARE(linhas.value(4), QString("Tipo Entidade: Associação civil"));
        QCOMPARE(linhas.value(5), QString("Apuração da CSLL: Anual"));
        QCOMPARE(linhas.value(6), QString(" Desenquadramento: NÃO"));
        QCOMPARE(linhas.value(7), QString());
        // The names have accented letters, so they are read as UTF-8; contains() would miss them
        // if read as Latin-1.
        for (const char *ausente : {"PJ em Geral", "Operações com o Exterior", "Lucro da Exploração", "Zonas de Proc.",
                                    "Inovação Tecnológica"})
            QVERIFY2(!texto.contains(QString::fromUtf8(ausente)), ausente);
        QVERIFY(texto.contains(QStringLiteral("Ativos no Exterior:  NÃO")));
    }
};

// This main creates a QCoreApplication only, so the tests here cannot create widgets.
QTEST_GUILESS_MAIN(tst_Assinatura_Declaracao)
#include "tst_Assinatura_Declaracao.moc"
