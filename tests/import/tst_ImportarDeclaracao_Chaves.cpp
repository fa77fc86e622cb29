/*
 * Drives the import's two checks on a declaration record, CriticaChaveTXT for the fields of its
 * key and Critica_Perfil for whether its sheet applies to the declaration. Both work on global
 * state, so a test sets that state, calls the check, and compares the return value and the rows
 * left in Tabela_Pendencias. The usual order is Inicia, then Prepara_Declaracao, then for the
 * profile tests the list of enabled sheets, either given by hand or built as a tree. The two
 * checks signal success in opposite ways: CriticaChaveTXT returns 0 and Critica_Perfil returns -1
 * when nothing is recorded.
 */
#include "TestSupport.h"

#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/F_ImportarDeclaracao.h"
#include "import/F_ImportarDeclaracao_Carga.h"
#include "import/F_ImportarDeclaracao_ChaveTXT.h"
#include "import/F_ImportarDeclaracao_Perfil.h"
#include "shell/Tree_View.h"

#include <QSqlQuery>
#include <QTest>

using namespace F_ImportarDeclaracao;

namespace {

// The declarant in most cases. Its first eight digits, 11222333, are the root that an
// establishment's number must share; the establishment rows use 11222333000199, the same root with
// the suffix set by Inicia.
const QString CNPJ = QStringLiteral("11222333000181");

// A record's key: type and letter (4), sub-key (4), CNPJ, situation and
// rectifying flag, then what follows.
QString Chave(const QString &codigo, const QString &subchave, const QString &resto = QString(),
              const QString &cnpj = CNPJ, const QString &situacao = QStringLiteral("0"),
              const QString &retificadora = QStringLiteral("0"))
{
    // Key fields sit at fixed positions: code at 0, sub-key at 4, CNPJ at 8, situation at 22,
    // rectifying flag at 23, the rest from 24. R20 with 1305 and 000199 gives "R20
    // 1305112223330001810000199" and ten blanks, 40 characters in all. Only the code and the whole
    // are padded, so a sub-key must have 4 characters and a CNPJ 14, or everything after it
    // shifts.
    return (codigo.leftJustified(4, u' ') + subchave + cnpj + situacao + retificadora + resto)
        .leftJustified(40, u' ');
}

// An annual declaration of the general form, first qualification, every answer
// yes, the whole year; "campo=valor" pairs change it.
void Prepara_Declaracao(const QStringList &ajustes, int id = 1)
{
    // Built from scratch and assigned whole at the end, so no field changed by an earlier call or
    // test row survives into the next one.
    tpDeclaracao d;
    d.In_Declaracao = id;
    d.Nu_CNPJ = CNPJ;
    d.In_Situacao_Declaracao = d.In_Retificadora = QStringLiteral("0");
    d.In_Forma_Tributacao = d.In_Forma_Apuracao = d.In_Qualificacao_PJ = QStringLiteral("1");
    d.In_Evento = QStringLiteral("3");
    d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("  ");
    // Respostas lists pointers to the yes/no members, so the loop sets them all to "1" without
    // naming them. It must run before the adjustments, or it would undo pairs such as "Refis=0".
    for (auto membro : tpDeclaracao::Respostas)
        d.*membro = QStringLiteral("1");
    // Dates are day then month, so the period runs from 1 January to 31 December. The strings
    // below hold one character per quarter or month, with "1" marking it as included: "0100" is
    // the second quarter alone.
    d.Da_Periodo_Inicial = QStringLiteral("0101");
    d.Da_Periodo_Final = QStringLiteral("3112");
    d.In_Trimestres_Periodo = QStringLiteral("1111");
    d.In_Trimestres_Arbitramento = QStringLiteral("0000");
    d.In_Meses_Arbitramento = QStringLiteral("000000000000");
    // Short keys for the test rows, mapped to members of tpDeclaracao. The pointers belong to no
    // particular object, so one static table serves each call.
    static const QHash<QString, QString tpDeclaracao::*> campos{
        {"F", &tpDeclaracao::In_Forma_Tributacao},
        {"A", &tpDeclaracao::In_Forma_Apuracao},
        {"Q", &tpDeclaracao::In_Qualificacao_PJ},
        {"T", &tpDeclaracao::In_Tipo_Entidade_Imunes_Isentas},
        {"E", &tpDeclaracao::In_Evento},
        {"Per", &tpDeclaracao::In_Trimestres_Periodo},
        {"Arb", &tpDeclaracao::In_Trimestres_Arbitramento},
        {"Ini", &tpDeclaracao::Da_Periodo_Inicial},
        {"Fim", &tpDeclaracao::Da_Periodo_Final},
        {"Refis", &tpDeclaracao::In_Refis},
        {"Isencao", &tpDeclaracao::In_Isencao_Reducao},
        {"Exploracao", &tpDeclaracao::In_Lucro_Exploracao},
        {"Rural", &tpDeclaracao::In_AtivRural},
        {"Pessoa", &tpDeclaracao::In_Oper_Exterior_Pessoa},
        {"Comercio", &tpDeclaracao::In_Comercio_Eletronico},
    };
    // Pairs are applied in order, so a repeated key takes its last value. A new key must be added
    // to the table first: value() gives a null member pointer for an unknown one, and the
    // assertion that catches it exists only in builds with assertions on.
    for (const QString &a : ajustes) {
        const QStringList par = a.split(u'=');
        Q_ASSERT(campos.contains(par[0]));
        d.*campos.value(par[0]) = par[1];
    }
    User_Types_Public::Declaracao_Corrente = d;
}

// The pendencies recorded: kind, code, field and key.
QStringList Pendencias()
{
    // The message is cut to its first six characters, the code, so a change of wording does not
    // break the tests. A refused sheet reads "2 900020 01 R04A": kind 2, code 900020, field 01,
    // key R04A.
    QStringList r;
    for (const tpPendencia &p : Tabela_Pendencias)
        r << QStringLiteral("%1 %2 %3 %4").arg(p.In_Mensagem, p.No_Mensagem.left(6), p.No_Descricao, p.Co_Chave);
    return r;
}

}

// Qt Test runs a slot once for each row built by the slot of the same name ending in _data. The
// globals outlive a row, which is why each test slot begins with Inicia.
class tst_ImportarDeclaracao_Chaves : public Teste_Com_Programa
{
    Q_OBJECT

    int Declaracao()
    {
        // The profile tests need a real declaration id because some rules look for rows stored
        // under it. A declaration just inserted has no such rows yet, which the "sem ficha 30" and
        // "sem estabelecimento" cases rely on.
        QSqlQuery q(Banco::db());
        q.exec(QStringLiteral("INSERT INTO DECLARACAO (Nu_CNPJ, In_Forma_Tributacao) VALUES ('11222333000181', '1')"));
        return q.lastInsertId().toInt();
    }

    // The run's state as the framing leaves it before a check.
    void Inicia()
    {
        // Pendencies accumulate across calls, so the list must be emptied for a test to see only
        // its own.
        Tabela_Pendencias.clear();
        // Record number 7 is what the tests later expect as "00007" in CO_SEQUENCIA, or "00008"
        // when the record is still to be read.
        Sequencia_Registro = 7;
        Posicao_Leitura = 1;
        Sufixo_Estabelecimento = QStringLiteral("000199");
        User_Types_Public::Estabelecimento_Corrente = {};
        // The establishment runs only from 1 March to 30 September, shorter than the declaration's
        // year, so a month such as October can be valid for one and not for the other.
        User_Types_Public::Estabelecimento_Corrente.Da_Periodo_Inicial = QStringLiteral("0103");
        User_Types_Public::Estabelecimento_Corrente.Da_Periodo_Final = QStringLiteral("3009");
    }

    // The sheets the declaration's tree enables, as listed.
    static void Habilita(const QStringList &fichas)
    {
        // Emptied first, since a longer list or a tree left by an earlier test would keep other
        // sheets enabled. Names go in column 1 without the leading "R": "04A" enables the type
        // R04A.
        VarPublica::Fichas_Declaracao = {};
        for (int i = 0; i < fichas.size(); ++i)
            VarPublica::Fichas_Declaracao[i][1] = fichas[i];
    }

    // The declaration prepared, with the sheet tree its answers build, as
    // the R01 reader leaves it.
    void Prepara_Com_Arvore(const QStringList &ajustes, int id)
    {
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        Geral::Carrega_Dicionario_Fichas();
        Banco::Carrega_Tabelas_Fichas();
        // The answers must be in place before the tree is built, because the tree is derived from
        // them. This replaces Habilita: calling that afterwards would discard the tree.
        Prepara_Declaracao(ajustes, id);
        Tree_View::Monta_Arvore_Fichas();
    }

private slots:
    void initTestCase()
    {
        // Set once for the whole run, as Inicia does not touch the years. The exercise year is the
        // one after the calendar year declared.
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Ano_Calendario = QStringLiteral("2010");
    }

    void partes_da_chave_data()
    {
        QTest::addColumn<QStringList>("ajustes");
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QStringList>("esperadas");   // code and field order
        // The sub-key's first two digits are the quarter here. An annual declaration takes only 00
        // of the two tried, while a quarterly one (A=2) refuses 00. With "Per=1100" the third
        // character is 0, so quarter 03 is outside the period.
        QTest::newRow("anual, trimestre 00") << QStringList() << Chave("R04A", "0001") << QStringList();
        QTest::newRow("anual, trimestre 02") << QStringList() << Chave("R04A", "0201") << QStringList{"900080 03"};
        QTest::newRow("trimestral fora do periodo") << QStringList{"A=2", "Per=1100"} << Chave("R09A", "0301")
                                                   << QStringList{"900050 03"};
        QTest::newRow("trimestral, trimestre 00") << QStringList{"A=2"} << Chave("R09A", "0001")
                                                 << QStringList{"900240 03"};
        // Sheets 15 and 07A are opposites under form 4. For quarter 02, the default "0000" has no
        // arbitration and refuses 15, whereas "0100" marks that quarter as arbitrated and refuses
        // 07A.
        QTest::newRow("15 sem arbitramento") << QStringList{"A=2", "F=4"} << Chave("R15", "0201")
                                            << QStringList{"900070 03"};
        QTest::newRow("07 arbitrado na forma 4") << QStringList{"A=2", "F=4", "Arb=0100"} << Chave("R07A", "0201")
                                                << QStringList{"900060 03"};
        QTest::newRow("mes 13") << QStringList() << Chave("R11", "1301") << QStringList{"900240 03"};
        // The period starts on 1 April here, so month 03 is a real month but too early. Month 13
        // above fails earlier, with the code for an invalid value.
        QTest::newRow("mes fora do periodo") << QStringList{"Ini=0104"} << Chave("R11", "0301")
                                            << QStringList{"900095 03"};
        // Sheet 20 splits its sub-key into month (field 03) and column (field 04), and both errors
        // are reported: 13 is no month and 05 no column. The next row has a valid month 10,
        // refused because the establishment ends on 30 September.
        QTest::newRow("20: mes e coluna invalidos") << QStringList() << Chave("R20", "1305", "000199")
                                                   << QStringList{"900240 03", "900240 04"};
        QTest::newRow("20: mes fora do estabelecimento") << QStringList() << Chave("R20", "1000", "000199")
                                                        << QStringList{"900120 04"};
        QTest::newRow("14X") << QStringList{"F=2"} << Chave("R14X", "0101") << QStringList{"900240 02"};
        // The pair differs in the Refis answer: with it 14B is accepted under form 2, without it
        // the letter, field 02, is refused.
        QTest::newRow("14B com refis e isencao") << QStringList{"F=2", "Refis=1", "Isencao=1"}
                                                << Chave("R14B", "0101") << QStringList();
        QTest::newRow("14B sem refis") << QStringList{"F=2", "Refis=0"} << Chave("R14B", "0101")
                                      << QStringList{"900020 02"};
        QTest::newRow("14A complemento") << QStringList{"F=8", "Refis=1", "Exploracao=1"} << Chave("R14A", "0101")
                                        << QStringList{"900020 02"};
        QTest::newRow("04B rural da qualificacao 2") << QStringList{"Q=2"} << Chave("R04B", "0002")
                                                    << QStringList{"900160 04"};
        // The same column 02 is refused in 06A and accepted in 04A when there is no rural
        // activity, so the rule belongs to the sheet and not to the column number.
        QTest::newRow("06A sem atividade rural") << QStringList{"Rural=0"} << Chave("R06A", "0002")
                                                << QStringList{"900180 04"};
        QTest::newRow("04A sem atividade rural") << QStringList{"Rural=0"} << Chave("R04A", "0002") << QStringList();
        QTest::newRow("coluna 03 da 08") << QStringList() << Chave("R08", "0003") << QStringList{"900240 04"};
        QTest::newRow("02 com sub-chave") << QStringList() << Chave("R02", "0001") << QStringList{"900240 03"};
        QTest::newRow("31 sequencia 31") << QStringList() << Chave("R31", "0031") << QStringList{"900240 03"};
        QTest::newRow("28 de letras") << QStringList() << Chave("R28", "00A1") << QStringList{"900240 03"};
        QTest::newRow("28 com letra") << QStringList() << Chave("R28A", "0001") << QStringList{"900240 02"};
        // All three identification fields differ and all three are reported, so the check does not
        // stop at the first. The numbering depends on the sheet: 28 has its sub-key as one field,
        // which makes the CNPJ field 04, while 04A splits it in two and has the situation at 06.
        QTest::newRow("identificacao diferente")
            << QStringList() << Chave("R28", "0001", QString(), "99888777000100", "1", "1")
            << QStringList{"900190 04", "900200 05", "900210 06"};
        // "X" also differs from the declared "0", yet only the format error is expected: a value
        // that is not a digit is not reported a second time as a mismatch.
        QTest::newRow("situacao nao digito") << QStringList() << Chave("R04A", "0001", QString(), CNPJ, "X")
                                            << QStringList{"900240 06"};
        // The establishment follows the identification, as field 08. 21 and 23 carry the six-digit
        // suffix, compared with 000199; 22 carries all 14 digits, so its root must match the
        // declarant's too, and 99222333000199 fails despite the right suffix.
        QTest::newRow("21 de outro estabelecimento") << QStringList() << Chave("R21", "0001", "000288")
                                                    << QStringList{"900795 08"};
        QTest::newRow("23 do estabelecimento") << QStringList() << Chave("R23", "0001", "000199") << QStringList();
        QTest::newRow("22 com o CNPJ inteiro") << QStringList() << Chave("R22", "0001", "11222333000199")
                                              << QStringList();
        QTest::newRow("22 de outra raiz") << QStringList() << Chave("R22", "0001", "99222333000199")
                                         << QStringList{"900795 08"};
        // Without linked persons, 29B fails on its indicator "1" in field 08, while 29A is refused
        // at the letter itself, field 02.
        QTest::newRow("29B com indicador 1") << QStringList{"Pessoa=0"} << Chave("R29B", "0001", "1")
                                            << QStringList{"900230 08"};
        QTest::newRow("29A sem pessoa vinculada") << QStringList{"Pessoa=0"} << Chave("R29A", "0001", "0")
                                                 << QStringList{"900020 02"};
        QTest::newRow("68B imune") << QStringList{"F=6", "T=01"} << Chave("R68B", "0001") << QStringList();
        QTest::newRow("68A mes 05") << QStringList() << Chave("R68A", "0501") << QStringList();
        QTest::newRow("68B fora das imunes") << QStringList() << Chave("R68B", "0501") << QStringList{"900240 02"};
        QTest::newRow("36E geral") << QStringList() << Chave("R36E", "0001") << QStringList();
        QTest::newRow("36D entidade 06") << QStringList{"F=7", "T=06"} << Chave("R36D", "0001") << QStringList();
        QTest::newRow("61B de forma geral") << QStringList() << Chave("R61B", "0001") << QStringList{"900020 02"};
        QTest::newRow("67 coluna 02 na forma 1") << QStringList() << Chave("R67A", "0002") << QStringList{"900240 04"};
    }
    void partes_da_chave()
    {
        Inicia();
        QFETCH(QStringList, ajustes);
        QFETCH(QString, registro);
        QFETCH(QStringList, esperadas);
        Prepara_Declaracao(ajustes);
        // Returns 0 when the key is accepted and -1 when it is not; several pendencies still give
        // a single -1.
        const int r = CriticaChaveTXT(registro);
        QStringList obtidas;
        for (const tpPendencia &p : Tabela_Pendencias) {
            obtidas << p.No_Mensagem.left(6) + u' ' + p.No_Descricao;
            QCOMPARE(p.In_Mensagem, QStringLiteral("2"));
            QCOMPARE(p.CO_SEQUENCIA, QStringLiteral("00007"));
            // The key recorded is the first four characters as they stand, so a sheet without a
            // letter keeps its blank: "R20 ".
            QCOMPARE(p.Co_Chave, registro.left(4).toUpper());
        }
        QCOMPARE(obtidas, esperadas);
        QCOMPARE(r, esperadas.isEmpty() ? 0 : -1);
    }

    // The record's CNPJ is the declarant's as the writer puts it: cut or
    // filled with blanks to 14 characters.
    void cnpj_da_identificacao_data()
    {
        QTest::addColumn<QString>("declarante");
        QTest::addColumn<QString>("registro");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("same") << CNPJ << CNPJ << true;
        QTest::newRow("other") << CNPJ << "11222333000182" << false;
        // The declarant has 13 digits, so the fourteenth place must be a blank. The next two rows
        // put a digit and a letter there, and matching on the first 13 is not enough.
        QTest::newRow("shorter, blank-filled") << "1122233300018" << "1122233300018 " << true;
        QTest::newRow("shorter, not blank-filled") << "1122233300018" << "11222333000181" << false;
        QTest::newRow("shorter, other character") << "1122233300018" << "1122233300018X" << false;
        // Fifteen digits are cut to the first 14, which equal the record's CNPJ.
        QTest::newRow("longer, cut") << "112223330001819" << CNPJ << true;
        QTest::newRow("empty, blanks") << "" << QString(14, u' ') << true;
        QTest::newRow("empty, a digit") << "" << "             1" << false;
    }
    void cnpj_da_identificacao()
    {
        Inicia();
        QFETCH(QString, declarante);
        QFETCH(QString, registro);
        QFETCH(bool, aceito);
        Prepara_Declaracao({});
        // Must come after Prepara_Declaracao, which replaces the whole declaration and would put
        // the usual CNPJ back.
        User_Types_Public::Declaracao_Corrente.Nu_CNPJ = declarante;
        CriticaChaveTXT(Chave("R28", "0001", QString(), registro));
        QStringList obtidas;
        for (const tpPendencia &p : Tabela_Pendencias)
            obtidas << p.No_Mensagem.left(6) + u' ' + p.No_Descricao;
        QCOMPARE(obtidas, aceito ? QStringList() : QStringList{"900190 04"});
    }

    // A sheet the tree does not enable is refused: with the code of the
    // option that rules it out, else as not applying to the declaration.
    void perfil_pelas_opcoes_data()
    {
        QTest::addColumn<QStringList>("ajustes");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("esperadas");
        // The first column of an expected entry is the kind. Most refusals here are kind 2, but
        // those with code 900025 are kind 4, and the check returns 0 for both.
        QTest::newRow("04A forma 1") << QStringList() << "R04A" << QStringList{"2 900020 01 R04A"};
        QTest::newRow("04A forma 2") << QStringList{"F=2"} << "R04A" << QStringList{"2 900020 01 R04A"};
        QTest::newRow("04A forma 8") << QStringList{"F=8"} << "R04A" << QStringList{"4 900025 01 R04A"};
        QTest::newRow("11 trimestral") << QStringList{"A=2"} << "R11" << QStringList{"2 900020 01 R11"};
        QTest::newRow("70 forma 2") << QStringList{"F=2"} << "R70" << QStringList{"2 900020 01 R70"};
        QTest::newRow("13 forma 9 com exploracao") << QStringList{"F=9", "Refis=1"} << "R13"
                                                  << QStringList{"4 900025 01 R13"};
        QTest::newRow("41 sem comercio eletronico") << QStringList{"Comercio=0"} << "R41"
                                                   << QStringList{"2 900020 01 R41"};
        QTest::newRow("46 imune") << QStringList{"F=6"} << "R46" << QStringList{"2 900028 01 R46"};
        QTest::newRow("55 qualificacao 2") << QStringList{"Q=2"} << "R55" << QStringList{"2 900029 01 R55"};
        QTest::newRow("66 evento 1") << QStringList{"E=1"} << "R66" << QStringList{"2 900020 01 R66"};
        QTest::newRow("31 sem ficha 30") << QStringList() << "R31" << QStringList{"2 900705 01 R31"};
        QTest::newRow("35 sem empresa") << QStringList() << "R35" << QStringList{"2 900747 01 R35"};
        QTest::newRow("20 sem estabelecimento") << QStringList() << "R20" << QStringList{"2 900795 01 R20"};
    }
    void perfil_pelas_opcoes()
    {
        Inicia();
        QFETCH(QStringList, ajustes);
        QFETCH(QString, tipo);
        QFETCH(QStringList, esperadas);
        Prepara_Declaracao(ajustes, Declaracao());
        // With no sheet enabled each type in the table is refused, so what varies between rows is
        // the code chosen.
        Habilita({});
        QCOMPARE(Critica_Perfil(tipo), esperadas.isEmpty() ? -1 : 0);
        QCOMPARE(Pendencias(), esperadas);
    }

    // A sheet the tree built from R01 enables is accepted whatever the
    // options would say, as it was for the declaration the file was written
    // from; the rules that look at rows already loaded still hold.
    void perfil_segue_a_arvore_data()
    {
        QTest::addColumn<QStringList>("ajustes");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("esperadas");
        // The same declaration and type are refused in perfil_pelas_opcoes, where the list is
        // empty; only the tree makes the difference.
        QTest::newRow("04A forma 1") << QStringList() << "R04A" << QStringList();
        QTest::newRow("68A trimestral com Refis") << QStringList{"A=2"} << "R68A" << QStringList();
        QTest::newRow("68A sem Refis") << QStringList{"Refis=0"} << "R68A" << QStringList{"2 900020 01 R68A"};
        QTest::newRow("61B de forma geral") << QStringList() << "R61B" << QStringList{"2 900020 01 R61B"};
        // Enabling the sheet is not enough for 31 and 20: they also need rows stored for the
        // declaration, a sheet 30 row and an establishment.
        QTest::newRow("31 sem ficha 30") << QStringList() << "R31" << QStringList{"2 900705 01 R31"};
        QTest::newRow("20 sem estabelecimento") << QStringList() << "R20" << QStringList{"2 900795 01 R20"};
    }
    void perfil_segue_a_arvore()
    {
        Inicia();
        QFETCH(QStringList, ajustes);
        QFETCH(QString, tipo);
        QFETCH(QStringList, esperadas);
        Prepara_Com_Arvore(ajustes, Declaracao());
        QCOMPARE(Critica_Perfil(tipo), esperadas.isEmpty() ? -1 : 0);
        QCOMPARE(Pendencias(), esperadas);
    }

    // The sheet number is the type's two characters after "R" as a number:
    // a type without one is not judged, one of a single digit is.
    void perfil_pelo_numero_do_tipo_data()
    {
        QTest::addColumn<QStringList>("arvore");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("enabled and allowed") << QStringList{"04A"} << "R04A" << QStringList();
        QTest::newRow("blanks around") << QStringList{"04A"} << " R04A " << QStringList();
        QTest::newRow("not enabled") << QStringList{"05A"} << "R04A" << QStringList{"2 900020 01 R04A"};
        QTest::newRow("letters") << QStringList() << "RAB" << QStringList();
        QTest::newRow("one digit and a letter") << QStringList() << "R4A" << QStringList();
        // "R4" leaves just "4", which reads as sheet 4, so it is judged, and refused although 04A
        // is enabled. "R4A" above leaves "4A", which is no number, so it passes without a
        // pendency.
        QTest::newRow("one digit") << QStringList{"04A"} << "R4" << QStringList{"2 900020 01 R4"};
        QTest::newRow("R alone") << QStringList() << "R" << QStringList();
    }
    void perfil_pelo_numero_do_tipo()
    {
        Inicia();
        QFETCH(QStringList, arvore);
        QFETCH(QString, tipo);
        QFETCH(QStringList, esperadas);
        Prepara_Declaracao({}, Declaracao());
        Habilita(arvore);
        QCOMPARE(Critica_Perfil(tipo), esperadas.isEmpty() ? -1 : 0);
        QCOMPARE(Pendencias(), esperadas);
    }

    // The rules that look at the rows the run has already loaded.
    void perfil_pelas_linhas_carregadas()
    {
        Inicia();
        const int id = Declaracao();
        Prepara_Declaracao({}, id);
        Habilita({"29A", "30", "31", "32", "33"});
        QSqlQuery q(Banco::db());
        // This one row has two effects: it meets what 31 needs from sheet 30, and its operation
        // type 5 makes 30 itself refused with 900035.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, "
                                      "Co_Tipo_Operacao) VALUES (%1, '30', '5')").arg(id)));
        QCOMPARE(Critica_Perfil(QStringLiteral("R31")), -1);
        QCOMPARE(Critica_Perfil(QStringLiteral("R30")), 0);
        QCOMPARE(Critica_Perfil(QStringLiteral("R32")), -1);
        // Without operations with linked persons the type-5 test still runs.
        Prepara_Declaracao({"Pessoa=0"}, id);
        // Sheet 30 is no longer enabled, so a single call now records both 900020 and 900035. The
        // list has not been cleared since the first refusal, hence three entries in the
        // comparison.
        Habilita({"29A"});
        QCOMPARE(Critica_Perfil(QStringLiteral("R30")), 0);
        QCOMPARE(Pendencias(), (QStringList{"2 900035 07 R30", "2 900020 01 R30", "2 900035 07 R30"}));

        // Cleared so that the last comparison sees only what sheet 66 records.
        Tabela_Pendencias.clear();
        Prepara_Declaracao({"E=3"}, id);
        Habilita({"66"});
        // Accepted under event 3 while no successor is stored. Once the row below exists the same
        // call is refused, and changing the event to 2 accepts it again with the row still there.
        QCOMPARE(Critica_Perfil(QStringLiteral("R66")), -1);
        QVERIFY(q.exec(QStringLiteral("INSERT INTO PJ_DADOS_SUCESSORAS (In_Declaracao) VALUES (%1)").arg(id)));
        QCOMPARE(Critica_Perfil(QStringLiteral("R66")), 0);
        Prepara_Declaracao({"E=2"}, id);
        QCOMPARE(Critica_Perfil(QStringLiteral("R66")), -1);
        QCOMPARE(Pendencias(), (QStringList{"2 900055 01 R66"}));
    }

    // A list loader asks before reading: the pendency carries the number of
    // the record about to be read; asked after, the record's own.
    void perfil_numera_o_registro_da_lista()
    {
        Inicia();
        Prepara_Declaracao({"Comercio=0"}, Declaracao());
        Habilita({});
        // The second argument says the record is still to be read, so 7 becomes "00008". The
        // counter itself does not move: the next call, without the argument, records "00007". R40
        // keeps 7 even with the argument given.
        Critica_Perfil(QStringLiteral("R41"), true);
        Critica_Perfil(QStringLiteral("R41"));
        Critica_Perfil(QStringLiteral("R40"), true);
        QCOMPARE(Tabela_Pendencias.size(), 3);
        QCOMPARE(Tabela_Pendencias[0].CO_SEQUENCIA, QStringLiteral("00008"));
        QCOMPARE(Tabela_Pendencias[1].CO_SEQUENCIA, QStringLiteral("00007"));
        QCOMPARE(Tabela_Pendencias[2].CO_SEQUENCIA, QStringLiteral("00007"));
    }
};

// Supplies a main() with a QCoreApplication, so no display is needed. The .moc file has to be
// included below because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_ImportarDeclaracao_Chaves)
#include "tst_ImportarDeclaracao_Chaves.moc"
