#include "TestSupport.h"

#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/F_ImportarDeclaracao.h"
#include "import/F_ImportarDeclaracao_Campos.h"
#include "import/F_ImportarDeclaracao_Linha.h"
#include "platform/Schema.h"

#include <QSqlQuery>
#include <QTest>

#include <limits>

using namespace F_ImportarDeclaracao;

namespace {

struct Campo
{
    int largura;
    int formato;
};

// A sheet of the tests' own, "98", over a table of columns C1, C2... of the
// given type: its fields from layout order 7 on, one after another from
// position 25, stored from table field 1 on. Nothing in the domain rules names it.
void Leiaute_Teste(const QList<Campo> &campos, int ultimaOrdem = -1, const QString &tipo = QStringLiteral("TEXT(20)"))
{
    QSqlQuery q(Banco::db());
    QStringList colunas;
    for (int i = 1; i <= campos.size(); ++i)
        colunas << QStringLiteral("C%1 %2").arg(i).arg(tipo);
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE TESTE_CAMPOS (Id INTEGER PRIMARY KEY AUTOINCREMENT, %1)")
                       .arg(colunas.join(u", "))));
    int tamanho = 24;
    for (const Campo &c : campos)
        tamanho += c.largura;
    q.prepare(QStringLiteral("INSERT INTO DIC_FICHAS (Nu_Ficha, No_Tabela, Nu_Tamanho_Registro, Nu_Pri_Cpo_Tabela, "
                             "nu_ult_cpo_tabela, Nu_Qtd_Colunas, Nu_Pri_Cpo_Layout, Nu_Ult_Cpo_Layout) "
                             "VALUES ('98', 'TESTE_CAMPOS', ?, 1, ?, 1, 7, ?)"));
    q.addBindValue(tamanho + 2);
    q.addBindValue(int(campos.size()));
    q.addBindValue(ultimaOrdem > 0 ? ultimaOrdem : 6 + int(campos.size()));
    QVERIFY(q.exec());
    int posicao = 25;
    for (int i = 0; i < campos.size(); ++i) {
        q.prepare(QStringLiteral("INSERT INTO DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida, Nu_item, No_Descricao, "
                                 "In_Tipo_Apresentacao, Nu_Ordem_Layout, Nu_Pos_Inicial, Nu_Pos_Final, Nu_Tamanho, "
                                 "Co_FormatoCol1, Co_FormatoCol2, Co_FormatoCol3) VALUES ('98', ?, 0, ?, 3, ?, ?, ?, ?, ?, 0, 0)"));
        q.addBindValue(i + 1);
        q.addBindValue(QStringLiteral("C%1").arg(i + 1));
        q.addBindValue(7 + i);
        q.addBindValue(posicao);
        q.addBindValue(posicao + campos[i].largura - 1);
        q.addBindValue(campos[i].largura);
        q.addBindValue(campos[i].formato);
        QVERIFY(q.exec());
        posicao += campos[i].largura;
    }
}

// A new run (every layout read afresh), with the given sheet enabled and its
// layout made current, as the framing leaves it before a reader converts.
void Abre_Ficha(const QString &ficha)
{
    ScriptedResponder r;
    LerDisquete(QStringLiteral("/nao/existe.txt"));
    VarPublica::Fichas_Declaracao = {};
    VarPublica::Fichas_Declaracao[0][1] = ficha;
    User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = QStringLiteral("0");
    Sequencia_Registro = 7;
    QCOMPARE(Obtem_IndFicha(QStringLiteral("R") + ficha), 0);
}

QString Registro(const QString &tipo, const QString &campos) { return tipo.leftJustified(24, u' ') + campos; }

// Whether a row's numeric columns hold numbers or nothing: the names of
// those that hold anything else.
QStringList Textos_Em_Colunas_Numericas(const QString &tabela, const tpRegistro &linha)
{
    const QStringList colunas = Schema::colunas(Banco::db(), tabela);
    const QStringList tipos = Schema::tipos(Banco::db(), tabela);
    QStringList textos;
    for (int i = 0; i < colunas.size(); ++i) {
        const Schema::Numero numero = Schema::numero(tipos[i]);
        const QVariant v = linha.value(colunas[i]);
        if (numero != Schema::Numero::Nenhum && v.typeId() == QMetaType::QString
            && !Schema::numeroDoTipo(numero, v.toString()))
            textos << colunas[i] + u'=' + v.toString();
    }
    return textos;
}

// Whether a field of the row holds the text as it is.
bool Guarda_Texto(const tpRegistro &linha, const QString &texto)
{
    for (int i = 0; i < linha.count(); ++i)
        if (linha.value(i).typeId() == QMetaType::QString && linha.value(i).toString() == texto)
            return true;
    return false;
}

QStringList Pendencias()
{
    QStringList p;
    for (const tpPendencia &e : Tabela_Pendencias)
        p << e.No_Mensagem.left(6) + u'@' + e.No_Descricao;
    return p;
}

}

class tst_ImportarDeclaracao_Campos : public Teste_Com_Programa
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Ano_Calendario = QStringLiteral("2010");
    }

    // One field of each code: what it stores, or the pendency it records.
    void codigos_de_formato_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");     // invalid: nothing stored
        QTest::addColumn<QString>("pendencia");  // empty: accepted

        const QVariant nada;
        QTest::newRow("11 negativo") << 11 << "-0001234" << QVariant(-12.34) << "";
        QTest::newRow("11 positivo") << 11 << "00001234" << QVariant(12.34) << "";
        QTest::newRow("10 negativo") << 10 << "-0001234" << nada << "900245@07";
        QTest::newRow("10 letras") << 10 << "00012A34" << nada << "900240@07";
        QTest::newRow("12 digitos guardam zero") << 12 << "00001234" << QVariant(0.0) << "";
        QTest::newRow("12 negativo") << 12 << "-0001234" << nada << "900240@07";
        QTest::newRow("13 negativo guarda zero") << 13 << "-0001234" << QVariant(0.0) << "";
        QTest::newRow("31 guarda zero") << 31 << "00001234" << QVariant(0.0) << "";
        QTest::newRow("15 negativo do gravador") << 15 << "-0000150" << QVariant(-1.5) << "";
        QTest::newRow("17") << 17 << "00000150" << QVariant(1.5) << "";
        QTest::newRow("32 negativo do gravador") << 32 << "-0000150" << QVariant(-1.5) << "";
        QTest::newRow("16 quatro casas") << 16 << "00012345" << QVariant(1.2345) << "";
        QTest::newRow("34 tres casas") << 34 << "00001500" << QVariant(1.5) << "";
        QTest::newRow("5 zeros") << 5 << "00000000" << QVariant(QString()) << "";
        QTest::newRow("14 zeros") << 14 << "00000000" << QVariant(QString()) << "";
        QTest::newRow("21 zeros") << 21 << "00000000" << QVariant(QString()) << "";
        QTest::newRow("5 brancos") << 5 << "        " << QVariant(QString()) << "";
        QTest::newRow("5 numero") << 5 << "00000120" << QVariant(QStringLiteral("00000120")) << "";
        QTest::newRow("21 a direita do gravador") << 21 << "     120" << QVariant(QStringLiteral("     120")) << "";
        QTest::newRow("21 a esquerda") << 21 << "120     " << nada << "900240@07";
        QTest::newRow("3 zeros") << 3 << "00000000" << QVariant(QStringLiteral("00000000")) << "";
        QTest::newRow("3 brancos e digitos") << 3 << "  1234  " << QVariant(QStringLiteral("1234")) << "";
        QTest::newRow("3 letras") << 3 << "12AB    " << nada << "900240@07";
        QTest::newRow("6 zeros") << 6 << "00000000" << QVariant(QStringLiteral("00000000")) << "";
        QTest::newRow("7 zeros") << 7 << "00000000" << QVariant(QStringLiteral("00000000")) << "";
        QTest::newRow("8 zeros") << 8 << "00000000" << QVariant(QStringLiteral("00000000")) << "";
        QTest::newRow("23 zeros") << 23 << "00000000" << QVariant(QStringLiteral("00000000")) << "";
        QTest::newRow("2 aparado em maiusculas") << 2 << " d'ávila" << QVariant(QStringLiteral("D'ÁVILA")) << "";
        QTest::newRow("4 branco fora do 60") << 4 << "        " << nada << "900240@07";
        // The writer fills a date not given with zeros: a text field gets it back empty.
        QTest::newRow("4 zeros num texto") << 4 << "00000000" << QVariant(QString()) << "";
        QTest::newRow("4 data") << 4 << "01022010" << QVariant(QStringLiteral("01022010")) << "";
        QTest::newRow("22 zero") << 22 << "0" << QVariant(0) << "";
        QTest::newRow("22 um") << 22 << "1" << QVariant(1) << "";
        QTest::newRow("20 como lido") << 20 << "0000000A" << QVariant(QStringLiteral("0000000A")) << "";
    }
    void codigos_de_formato()
    {
        QFETCH(int, formato);
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(QString, pendencia);
        Leiaute_Teste({{int(campo.size()), formato}});
        Abre_Ficha(QStringLiteral("98"));
        auto linha = Linha_Nova(QStringLiteral("TESTE_CAMPOS"));
        QVERIFY(linha);
        Importa_Registro(QStringLiteral("98"), Registro(QStringLiteral("R98"), campo), linha->registro, 1);
        QCOMPARE(Pendencias(), pendencia.isEmpty() ? QStringList() : QStringList{pendencia});
        QCOMPARE(Registro_Aceito, pendencia.isEmpty() ? -1 : 0);
        QCOMPARE(linha->registro.value(QStringLiteral("C1")), valor);
    }

    // A code shorter than its code-2 field, as the writer pads it ("R" of a
    // street type, "5" of a legal representative's qualification), passes
    // its code table and is stored as the list stored it.
    void codigo_curto_preenchido_com_brancos_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("campos");   // from position 25
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");
        const QString r02 = QStringLiteral("EMPRESA DE TESTE").leftJustified(150) + QStringLiteral("2062")
                            + QStringLiteral("4711302") + QStringLiteral("R ")
                            + QStringLiteral("DAS FLORES").leftJustified(150) + QStringLiteral("1250  ")
                            + QStringLiteral("SALA 4").leftJustified(50) + QStringLiteral("CENTRO").leftJustified(50)
                            + QStringLiteral("SP") + QStringLiteral("7107") + QStringLiteral("01310100")
                            + QStringLiteral("0011") + QStringLiteral("32223333") + QString(28, u' ')
                            + QStringLiteral("CONTATO@EMPRESA.COM.BR").leftJustified(115);
        QTest::newRow("tipo de logradouro R") << "02" << "DECLARACAO" << r02 << "Co_Tipo_Logradouro" << "R";
        QTest::newRow("logradouro sem brancos") << "02" << "DECLARACAO" << r02 << "No_Logradouro" << "DAS FLORES";
    }
    void codigo_curto_preenchido_com_brancos()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, tabela);
        QFETCH(QString, campos);
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        Abre_Ficha(ficha);
        auto linha = Linha_Nova(tabela);
        QVERIFY(linha);
        Importa_Registro(ficha, Registro(QStringLiteral("R") + ficha, campos), linha->registro, 1);
        QCOMPARE(Pendencias(), QStringList());
        QCOMPARE(Registro_Aceito, -1);
        QCOMPARE(linha->registro.value(coluna).toString(), valor);
    }

    // A code-9 field takes nothing of the record: the next field is cut at
    // the same place, and goes to the next table field.
    void codigo_9_nao_consome()
    {
        Leiaute_Teste({{5, 9}, {4, 3}});
        Abre_Ficha(QStringLiteral("98"));
        auto linha = Linha_Nova(QStringLiteral("TESTE_CAMPOS"));
        Importa_Registro(QStringLiteral("98"), Registro(QStringLiteral("R98"), QStringLiteral("1234XXXXX")),
                         linha->registro, 1);
        QCOMPARE(Registro_Aceito, -1);
        QVERIFY(linha->registro.isNull(QStringLiteral("C1")));
        QCOMPARE(linha->registro.value(QStringLiteral("C2")).toString(), QStringLiteral("1234"));
    }

    // Every failing field is reported; the record is refused as a whole.
    void tres_campos_ruins_tres_pendencias()
    {
        Leiaute_Teste({{4, 3}, {4, 10}, {4, 3}, {4, 23}});
        Abre_Ficha(QStringLiteral("98"));
        auto linha = Linha_Nova(QStringLiteral("TESTE_CAMPOS"));
        Importa_Registro(QStringLiteral("98"), Registro(QStringLiteral("R98"), QStringLiteral("AB12-001123412X4")),
                         linha->registro, 1);
        QCOMPARE(Pendencias(), (QStringList{"900240@07", "900245@08", "900240@10"}));
        QCOMPARE(Registro_Aceito, 0);
        QCOMPARE(linha->registro.value(QStringLiteral("C3")).toString(), QStringLiteral("1234"));
    }

    // A code-1 field is blank, except the one right after the last stored
    // order, which passes without being stored.
    void codigo_1_depois_do_ultimo()
    {
        Leiaute_Teste({{2, 3}, {3, 1}, {3, 1}}, 7);
        Abre_Ficha(QStringLiteral("98"));
        auto linha = Linha_Nova(QStringLiteral("TESTE_CAMPOS"));
        Importa_Registro(QStringLiteral("98"), Registro(QStringLiteral("R98"), QStringLiteral("12ABCDEF")),
                         linha->registro, 1);
        QCOMPARE(Pendencias(), QStringList{"900240@09"});
        QVERIFY(linha->registro.isNull(QStringLiteral("C2")));
    }

    // A code without a reading rule stops the record with a box, no pendency.
    void codigo_sem_tratamento()
    {
        Leiaute_Teste({{4, 33}, {4, 3}});
        Abre_Ficha(QStringLiteral("98"));
        auto linha = Linha_Nova(QStringLiteral("TESTE_CAMPOS"));
        ScriptedResponder r;
        Importa_Registro(QStringLiteral("98"), Registro(QStringLiteral("R98"), QStringLiteral("00011234")),
                         linha->registro, 1);
        QCOMPARE(r.textos().size(), 1);
        QVERIFY(r.textos().first().endsWith(QStringLiteral("sem tratamento.")));
        QVERIFY(r.textos().first().contains(QStringLiteral("Formato: 33")));
        QVERIFY(Pendencias().isEmpty());
        QCOMPARE(Registro_Aceito, 0);
        QCOMPARE(linha->registro.value(QStringLiteral("C2")).toString(), QStringLiteral("1234"));
    }

    // Sheet 19: one digit spread over the two yes/no answers, and the next
    // value two fields on.
    void ficha_19_digito_em_duas_respostas()
    {
        Abre_Ficha(QStringLiteral("19"));
        auto linha = Linha_Nova(QStringLiteral("IPI_ESTABELECIMENTOS"));
        User_Types_Public::Declaracao_Corrente.Nu_CNPJ = QStringLiteral("11222333000181");
        const QString campos = QStringLiteral("000181") + QStringLiteral("01") + QStringLiteral("0000000")
                               + QStringLiteral("2") + QStringLiteral("1") + QStringLiteral("0101")
                               + QStringLiteral("3112");
        Importa_Registro(QStringLiteral("19"), Registro(QStringLiteral("R19"), campos), linha->registro, 1);
        QCOMPARE(Pendencias(), QStringList());
        QCOMPARE(linha->registro.value(QStringLiteral("In_substituto")), QVariant(0));
        QCOMPARE(linha->registro.value(QStringLiteral("In_Substituido")), QVariant(1));
        QCOMPARE(linha->registro.value(QStringLiteral("In_Escrit_Eletronico")).toString(), QStringLiteral("1"));
        QCOMPARE(linha->registro.value(QStringLiteral("Da_Periodo_Final")).toString(), QStringLiteral("3112"));
    }

    // A blank code-4 field at position 25 of a partner's record has its own message.
    void branco_na_posicao_25_do_60()
    {
        ArquivoBanco(programa->banco())
            .executa(QStringLiteral("UPDATE DIC_LINHAS SET Co_FormatoCol1 = 4 WHERE Nu_Ficha = '60' "
                                    "AND Nu_Ordem_Layout IN (7, 9)"));
        Abre_Ficha(QStringLiteral("60"));
        auto linha = Linha_Nova(QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR"));
        const QString campos = QStringLiteral("   ") + QStringLiteral("01") + QString(14, u' ');
        Importa_Registro(QStringLiteral("60"), Registro(QStringLiteral("R60"), campos).leftJustified(228, u'0'),
                         linha->registro, 1);
        QCOMPARE(Pendencias().mid(0, 2), (QStringList{"900920@07", "900240@09"}));
    }

    // Sheet 27, value column 2: the percentage field after an amount holds
    // zeros and is passed over, five characters on.
    void ficha_27_campo_passado()
    {
        Abre_Ficha(QStringLiteral("27"));
        for (const QString &passado : {QStringLiteral("00000"), QStringLiteral("00100")}) {
            Tabela_Pendencias.clear();
            auto linha = Linha_Nova(QStringLiteral("PJ_APLICACOES_INCENTIVOS_FISCAIS"));
            linha->registro.setValue(QStringLiteral("In_Coluna"), 2);
            QString campos;
            for (int l = 1; l <= 6; ++l)
                campos += QStringLiteral("%1").arg(l * 100, 14, 10, QLatin1Char('0')) + (l < 6 ? u"00000"_qs : u""_qs);
            campos.replace(14 + 5 + 14, 5, passado);   // after order 10
            Importa_Registro(QStringLiteral("27"), Registro(QStringLiteral("R27"), campos), linha->registro, 2);
            if (passado == u"00000") {
                QCOMPARE(Pendencias(), QStringList());
                QCOMPARE(Registro_Aceito, -1);
            } else {
                QCOMPARE(Pendencias(), QStringList{"900230@11"});
                QCOMPARE(Registro_Aceito, 0);
            }
            QCOMPARE(linha->registro.value(QStringLiteral("Linha_02")).toDouble(), 2.0);
            QCOMPARE(linha->registro.value(QStringLiteral("Linha_06")).toDouble(), 6.0);
        }
    }

    // Sheet 29B: the writer puts a "0" before the first amount; the first
    // stored field's position is past it.
    void ficha_29B_zero_do_gravador()
    {
        Abre_Ficha(QStringLiteral("29B"));
        auto linha = Linha_Nova(QStringLiteral("TC_RESUMO_ENTRADA_SAIDA_EXTERIOR"));
        QString campos = QStringLiteral("0");
        for (int l = 1; l <= 11; ++l)
            campos += QStringLiteral("%1").arg(l * 100, 14, 10, QLatin1Char('0'));
        Importa_Registro(QStringLiteral("29B"), Registro(QStringLiteral("R29B"), campos), linha->registro, 1);
        QCOMPARE(Pendencias(), QStringList());
        QCOMPARE(linha->registro.value(QStringLiteral("Linha_01")).toDouble(), 1.0);
        QCOMPARE(linha->registro.value(QStringLiteral("Linha_11")).toDouble(), 11.0);
    }

    // A field bound for a numeric column holds a number of the column's type,
    // whatever its format code lets through: a letter, or a number beyond the
    // type, is the field's own failure and nothing of it is stored; blanks
    // are the column's empty value.
    void coluna_numerica_recusa_o_que_nao_e_numero_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");     // invalid: nothing stored
        QTest::addColumn<QString>("pendencia");  // empty: accepted

        const QVariant nada;
        // Every code that reads a field into a value, fed a letter.
        for (int formato : {2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 23, 31, 32, 34})
            QTest::addRow("DOUBLE %d letra", formato) << "DOUBLE" << formato << "0A000000" << nada << "900240@07";
        QTest::newRow("DOUBLE 20 digitos") << "DOUBLE" << 20 << "00012345" << QVariant(QStringLiteral("00012345"))
                                           << "";
        QTest::newRow("DOUBLE 20 negativo") << "DOUBLE" << 20 << "-0012345" << QVariant(QStringLiteral("-0012345"))
                                            << "";
        QTest::newRow("DOUBLE 20 brancos") << "DOUBLE" << 20 << "        " << nada << "";
        QTest::newRow("DOUBLE 20 virgula") << "DOUBLE" << 20 << "0012,345" << nada << "900240@07";
        QTest::newRow("DOUBLE 20 expoente") << "DOUBLE" << 20 << "00001E10" << nada << "900240@07";
        // Around a number SQLite passes over the ASCII blanks only: with any
        // other blank the text would stay a text in the column.
        QTest::newRow("DOUBLE 20 espaco sem quebra antes") << "DOUBLE" << 20 << "\u00A05" << nada << "900240@07";
        QTest::newRow("LONG 20 espaco eme depois") << "LONG" << 20 << "5\u2003" << nada << "900240@07";
        QTest::newRow("DOUBLE 20 proxima linha antes") << "DOUBLE" << 20 << "\u00855" << nada << "900240@07";
        QTest::newRow("LONG 20 brancos ASCII em volta") << "LONG" << 20 << "\t 5\r\n\v\f"
                                                        << QVariant(QStringLiteral("\t 5\r\n\v\f")) << "";
        QTest::newRow("DOUBLE 11 quantia") << "DOUBLE" << 11 << "-0001234" << QVariant(-12.34) << "";
        QTest::newRow("BYTE 3 digito") << "BYTE" << 3 << "1" << QVariant(QStringLiteral("1")) << "";
        QTest::newRow("BYTE 3 branco") << "BYTE" << 3 << " " << nada << "";
        QTest::newRow("BYTE 3 acima de 255") << "BYTE" << 3 << "256" << nada << "900240@07";
        QTest::newRow("INTEGER 23 acima de 16 bits") << "INTEGER" << 23 << "32768" << nada << "900240@07";
        QTest::newRow("INTEGER 23 no limite") << "INTEGER" << 23 << "32767" << QVariant(QStringLiteral("32767"))
                                              << "";
        QTest::newRow("LONG 23 acima de 32 bits") << "LONG" << 23 << "2147483648" << nada << "900240@07";
        QTest::newRow("LONG 23 zeros a esquerda") << "LONG" << 23 << "000000000002147483647"
                                                  << QVariant(QStringLiteral("000000000002147483647")) << "";
        // Zeros read as an empty text are the column's empty value.
        QTest::newRow("LONG 5 zeros") << "LONG" << 5 << "00000000" << nada << "";
        QTest::newRow("BOOLEAN 22 sim") << "BOOLEAN" << 22 << "1" << QVariant(1) << "";
    }
    void coluna_numerica_recusa_o_que_nao_e_numero()
    {
        QFETCH(QString, tipo);
        QFETCH(int, formato);
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(QString, pendencia);
        // A text field after it: still converted and stored on a refused record.
        Leiaute_Teste({{int(campo.size()), formato}, {2, 3}}, -1, tipo);
        Abre_Ficha(QStringLiteral("98"));
        auto linha = Linha_Nova(QStringLiteral("TESTE_CAMPOS"));
        QVERIFY(linha);
        Importa_Registro(QStringLiteral("98"), Registro(QStringLiteral("R98"), campo + QStringLiteral("12")),
                         linha->registro, 1);
        QCOMPARE(Pendencias(), pendencia.isEmpty() ? QStringList() : QStringList{pendencia});
        QCOMPARE(Registro_Aceito, pendencia.isEmpty() ? -1 : 0);
        QCOMPARE(linha->registro.value(QStringLiteral("C1")), valor);
        QCOMPARE(linha->registro.value(QStringLiteral("C2")).toString(), QStringLiteral("12"));
    }

    // No delivered layout row stores a text into a numeric column: every
    // field of every sheet and value column, fed a letter and fed blanks in
    // a record of zeros, leaves each numeric column of the row a number or
    // empty. A field taken as it stands (code 20) and fed a letter is kept
    // whole in a column (a text one) or refused with its own pendency, the
    // record with it: one bound for an amount column is refused (a field the
    // sheet wants zeroed says so).
    void leiautes_entregues_nao_guardam_texto_em_coluna_numerica()
    {
        const auto fichas = ArquivoBanco(programa->banco())
                                .linhas(QStringLiteral("SELECT f.Nu_Ficha, f.No_Tabela, f.Nu_Qtd_Colunas, "
                                                       "f.Nu_Tamanho_Registro FROM DIC_FICHAS f WHERE EXISTS (SELECT 1 "
                                                       "FROM DIC_LINHAS l WHERE l.Nu_Ficha = f.Nu_Ficha AND "
                                                       "l.In_Tipo_Apresentacao IN (0, 1, 3) AND l.Nu_Ordem_Layout <> 0) "
                                                       "AND f.Nu_Ficha <> '01'"));
        QVERIFY(fichas.size() > 50);
        QStringList textos, semPendencia;
        int campos = 0, comoLidoRecusados = 0;
        for (const QStringList &f : fichas) {
            const QString ficha = f[0].trimmed(), tabela = f[1].trimmed();
            const auto linhas = ArquivoBanco(programa->banco())
                                    .linhas(QStringLiteral("SELECT Nu_Pos_Inicial, Nu_Tamanho, Nu_Ordem_Layout, "
                                                           "Co_FormatoCol1, Co_FormatoCol2, Co_FormatoCol3 FROM DIC_LINHAS "
                                                           "WHERE Nu_Ficha = '%1' AND In_Tipo_Apresentacao IN (0, 1, 3) "
                                                           "AND Nu_Ordem_Layout <> 0")
                                                .arg(ficha));
            Abre_Ficha(ficha);
            const int colunas = ficha == u"20" ? 1 : qBound(1, f[2].toInt(), 3);
            for (int coluna = 1; coluna <= colunas; ++coluna) {
                for (const QStringList &l : linhas) {
                    const int posicao = l[0].toInt(), largura = l[1].toInt(), ordem = l[2].toInt();
                    if (posicao < 25 || largura <= 0)
                        continue;
                    const bool comoLido = l[2 + coluna].toInt() == 20;
                    const QString letra = largura == 1 ? QStringLiteral("A")
                                                       : QStringLiteral("0A").leftJustified(largura, u'0');
                    for (const QString &conteudo : {letra, QString(largura, u' ')}) {
                        QString registro = Registro(QStringLiteral("R") + ficha, QString())
                                               .leftJustified(f[3].toInt() - 12, u'0');
                        registro.replace(posicao - 1, largura, conteudo);
                        auto linha = Linha_Nova(tabela);
                        QVERIFY(linha);
                        linha->registro.setValue(QStringLiteral("In_Coluna"), coluna);
                        ScriptedResponder r;
                        Tabela_Pendencias.clear();
                        Importa_Registro(ficha, registro, linha->registro, coluna);
                        ++campos;
                        const QString onde = QStringLiteral("%1 coluna %2 posicao %3").arg(ficha).arg(coluna).arg(posicao);
                        for (const QString &t : Textos_Em_Colunas_Numericas(tabela, linha->registro))
                            textos << onde + QStringLiteral(": ") + t;
                        if (!comoLido || conteudo != letra || Guarda_Texto(linha->registro, letra))
                            continue;
                        // Its content is invalid, or the sheet wants the field zeroed.
                        const QString campo = QStringLiteral("@%1").arg(ordem, 2, 10, QLatin1Char('0'));
                        const QStringList pendencias = Pendencias();
                        const bool recusado = pendencias.contains(QStringLiteral("900240") + campo)
                                              || pendencias.contains(QStringLiteral("900230") + campo);
                        if (recusado && Registro_Aceito == 0)
                            ++comoLidoRecusados;
                        else
                            semPendencia << onde + QStringLiteral(" ordem %1: ").arg(ordem) + pendencias.join(u' ');
                    }
                }
            }
        }
        QVERIFY(campos > 1000);
        QVERIFY2(textos.isEmpty(), qPrintable(textos.join(u'\n')));
        QVERIFY2(semPendencia.isEmpty(), qPrintable(semPendencia.join(u'\n')));
        QVERIFY(comoLidoRecusados > 0);
    }

    // The delivered layouts use no code whose written form the import cannot
    // read back: 33 has no reading rule, and 12, 13 and 31 read back as 0.
    void leiautes_entregues_leem_o_que_se_grava()
    {
        const auto linhas = ArquivoBanco(programa->banco())
                                .linhas(QStringLiteral(
                                    "SELECT Nu_Ficha, Nu_Ordem_Layout FROM DIC_LINHAS WHERE In_Tipo_Apresentacao IN (0, 1, 3) "
                                    "AND Nu_Ordem_Layout <> 0 AND (Co_FormatoCol1 NOT IN (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, "
                                    "11, 14, 15, 16, 17, 20, 21, 22, 23, 30, 32, 34, 40) OR Co_FormatoCol2 NOT IN (0, 1, 2, "
                                    "3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 20, 21, 22, 23, 30, 32, 34, 40) OR "
                                    "Co_FormatoCol3 NOT IN (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 20, 21, "
                                    "22, 23, 30, 32, 34, 40))"));
        QCOMPARE(linhas, QList<QStringList>());
    }

    // An amount's digits are read by fixed rules at every length: up to the
    // largest count of 1/10000 an amount holds, and nothing beyond it.
    void le_quantia_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("casas");
        QTest::addColumn<bool>("lido");
        QTest::addColumn<qint64>("bruto");

        QTest::newRow("two decimals") << "00001234" << 2 << true << qint64(123400);
        QTest::newRow("negative") << "-0001234" << 2 << true << qint64(-123400);
        QTest::newRow("four decimals") << "12345" << 4 << true << qint64(12345);
        QTest::newRow("empty") << "" << 2 << false << qint64(0);
        QTest::newRow("sign alone") << "-" << 2 << false << qint64(0);
        QTest::newRow("letter last") << "00000012A" << 2 << false << qint64(0);
        QTest::newRow("blank first") << " 0000012" << 2 << false << qint64(0);
        QTest::newRow("second sign") << "--000012" << 2 << false << qint64(0);
        QTest::newRow("18 nines, 4 decimals") << "999999999999999999" << 4 << true << qint64(999999999999999999);
        QTest::newRow("18 nines negative") << "-999999999999999999" << 4 << true << qint64(-999999999999999999);
        QTest::newRow("18 nines, 2 decimals overflow the scale") << "999999999999999999" << 2 << false << qint64(0);
        QTest::newRow("19 digits, largest") << "9223372036854775807" << 4 << true
                                            << std::numeric_limits<qint64>::max();
        QTest::newRow("19 digits, one beyond") << "9223372036854775808" << 4 << false << qint64(0);
        QTest::newRow("19 digits, letter last") << "922337203685477580X" << 4 << false << qint64(0);
        QTest::newRow("20 digits") << "00000000000000000001" << 4 << true << qint64(1);
        QTest::newRow("leading zeros, 2 decimals") << "0000000000000000000012" << 2 << true << qint64(1200);
    }
    void le_quantia()
    {
        QFETCH(QString, texto);
        QFETCH(int, casas);
        QFETCH(bool, lido);
        QFETCH(qint64, bruto);
        const std::optional<Valor> v = Le_Quantia(texto, casas);
        QCOMPARE(v.has_value(), lido);
        if (v)
            QCOMPARE(v->bruto(), bruto);
    }

    // Records of two sheets over two tables, one after the other: each
    // record's fields go to its own table's columns, whichever came before.
    void fichas_alternadas_cada_uma_na_sua_tabela()
    {
        Leiaute_Teste({{8, 5}, {8, 5}, {8, 5}});
        QString resumo = QStringLiteral("0");
        for (int l = 1; l <= 11; ++l)
            resumo += QStringLiteral("%1").arg(l * 100, 14, 10, QLatin1Char('0'));
        for (int volta = 0; volta < 2; ++volta) {
            Abre_Ficha(QStringLiteral("98"));
            auto teste = Linha_Nova(QStringLiteral("TESTE_CAMPOS"));
            QVERIFY(teste);
            Importa_Registro(QStringLiteral("98"),
                             Registro(QStringLiteral("R98"), QStringLiteral("00000001000000020000000%1").arg(volta)),
                             teste->registro, 1);
            QCOMPARE(Pendencias(), QStringList());
            QCOMPARE(teste->registro.value(QStringLiteral("C2")), QVariant(QStringLiteral("00000002")));
            QCOMPARE(teste->registro.value(QStringLiteral("C3")),
                     volta == 0 ? QVariant(QString()) : QVariant(QStringLiteral("00000001")));

            Abre_Ficha(QStringLiteral("29B"));
            auto linha = Linha_Nova(QStringLiteral("TC_RESUMO_ENTRADA_SAIDA_EXTERIOR"));
            QVERIFY(linha);
            Importa_Registro(QStringLiteral("29B"), Registro(QStringLiteral("R29B"), resumo), linha->registro, 1);
            QCOMPARE(Pendencias(), QStringList());
            QCOMPARE(linha->registro.value(QStringLiteral("Linha_01")).toDouble(), 1.0);
            QCOMPARE(linha->registro.value(QStringLiteral("Linha_11")).toDouble(), 11.0);
        }
    }

    // A new run reads a sheet's layout afresh: a layout changed between two
    // runs is the one the second run converts by.
    void leiaute_lido_de_novo_em_cada_execucao()
    {
        Leiaute_Teste({{8, 5}});
        Abre_Ficha(QStringLiteral("98"));
        auto linha = Linha_Nova(QStringLiteral("TESTE_CAMPOS"));
        QVERIFY(linha);
        Importa_Registro(QStringLiteral("98"), Registro(QStringLiteral("R98"), QStringLiteral("01230000")),
                         linha->registro, 1);
        QCOMPARE(linha->registro.value(QStringLiteral("C1")), QVariant(QStringLiteral("01230000")));

        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral("UPDATE DIC_LINHAS SET Nu_Tamanho = 4, Nu_Pos_Final = 28 WHERE Nu_Ficha = '98'")));
        QVERIFY(q.exec(QStringLiteral("UPDATE DIC_FICHAS SET Nu_Tamanho_Registro = 30 WHERE Nu_Ficha = '98'")));
        Abre_Ficha(QStringLiteral("98"));
        auto outra = Linha_Nova(QStringLiteral("TESTE_CAMPOS"));
        QVERIFY(outra);
        Importa_Registro(QStringLiteral("98"), Registro(QStringLiteral("R98"), QStringLiteral("01230000")),
                         outra->registro, 1);
        QCOMPARE(Pendencias(), QStringList());
        QCOMPARE(outra->registro.value(QStringLiteral("C1")), QVariant(QStringLiteral("0123")));
    }

    // The row helpers: a new row saved reads its key back; a stored row
    // opened, changed and saved keeps the values bound, apostrophes and all.
    void linhas_gravadas_e_reabertas()
    {
        Leiaute_Teste({{10, 2}});
        auto nova = Linha_Nova(QStringLiteral("TESTE_CAMPOS"));
        QVERIFY(nova);
        nova->registro.setValue(QStringLiteral("C1"), QStringLiteral("D'ÁVILA"));
        QVERIFY(Grava_Linha(*nova));
        const int id = nova->registro.value(QStringLiteral("Id")).toInt();
        QVERIFY(id > 0);
        auto aberta = Abre_Linha(QStringLiteral("TESTE_CAMPOS"), {{QStringLiteral("Id"), id}});
        QVERIFY(aberta);
        QCOMPARE(aberta->registro.value(QStringLiteral("C1")).toString(), QStringLiteral("D'ÁVILA"));
        aberta->registro.setValue(QStringLiteral("C1"), QStringLiteral("1' OR '1'='1"));
        QVERIFY(Grava_Linha(*aberta));
        QCOMPARE(ArquivoBanco(programa->banco()).linhas(QStringLiteral("SELECT Id, C1 FROM TESTE_CAMPOS")),
                 (QList<QStringList>{{QString::number(id), QStringLiteral("1' OR '1'='1")}}));
        QVERIFY(!Abre_Linha(QStringLiteral("TESTE_CAMPOS"), {{QStringLiteral("Id"), id + 1}}));
    }
};

QTEST_MAIN(tst_ImportarDeclaracao_Campos)
#include "tst_ImportarDeclaracao_Campos.moc"
