// The checks of the record lists 52 to 57 over a declaration that has them
// all, each list filled by the case.
#include "Contador_Consultas.h"
#include "LimLegal_Teste.h"
#include "sheets/lists/RECB_Rotinas.h"
#include "verification/F_VerificarPendencia_Listas.h"

using namespace F_VerificarPendencia;

namespace {

using Comandos = QStringList;

// Turns a value into an SQL literal: "<null>" becomes NULL, anything else is quoted with its
// apostrophes doubled, so 1010' is written as '1010'''.
QString Texto_Sql(const QString &valor)
{
    if (valor == u"<null>")
        return QStringLiteral("NULL");
    // replace changes the string in place, and the parameter is const, so it works on a copy.
    QString v = valor;
    return u'\'' + v.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Sheets 52 and 53 share this table and are told apart by In_Ficha, hence the sheet as a
// parameter. The :d stays in the text until Aplica binds the declaration.
QString Linha_52(const char *ficha, int n, const QString &pais, const QString &forma, const QString &natureza,
                 const QString &total = QStringLiteral("100"))
{
    // Each arg call fills the lowest marker left: the sheet takes %1, n takes %2, and the last
    // call fills %3 to %6 in one pass, so a percent sign inside a value is not read as a marker.
    return QStringLiteral("INSERT INTO PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES (In_Declaracao, In_Ficha, N, Co_Pais, "
                          "Co_Forma_Receb_Pag, Co_Natureza_Operacao, Va_Total_Periodo) VALUES (:d, '%1', %2, %3, %4, %5, %6)")
        .arg(QLatin1String(ficha))
        .arg(n)
        .arg(Texto_Sql(pais), Texto_Sql(forma), Texto_Sql(natureza), total);
}

// The establishment is just the six digits after the declarant's root: 000181 stands for
// 11222333000181.
QString Linha_54(int n, const QString &estabelecimento, const QString &cnae, const QString &receita = QStringLiteral("100"))
{
    return QStringLiteral("INSERT INTO PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (In_Declaracao, N, Nu_CNPJ_Estabelecimento, "
                          "Co_CNAE, Va_Receita_Bruta) VALUES (:d, %1, %2, %3, %4)")
        .arg(n)
        .arg(Texto_Sql(estabelecimento), Texto_Sql(cnae), receita);
}

QString Linha_55(int n, const QString &cnpj, const QString &ncm, const QString &venda = QStringLiteral("100"))
{
    return QStringLiteral("INSERT INTO PJ_VENDAS_CE (In_Declaracao, N, Nu_CNPJ_CE, CO_NCM, Va_Venda) "
                          "VALUES (:d, %1, %2, %3, %4)")
        .arg(n)
        .arg(Texto_Sql(cnpj), Texto_Sql(ncm), venda);
}

// A row needs only one of the two amounts: 1 and 0 pass, while 0 and 0 bring 560070.
QString Linha_56(int n, const QString &cnpj, const QString &ncm, const QString &compra = QStringLiteral("100"),
                 const QString &exportado = QStringLiteral("100"))
{
    return QStringLiteral("INSERT INTO PJ_DETALHAMENTO_EXPORTACOES_CE (In_Declaracao, N, Nu_CNPJ_Prod_Vendedor, Co_NCM, "
                          "Valor_Compra, Valor_Exportado) VALUES (:d, %1, %2, %3, %4, %5)")
        .arg(n)
        .arg(Texto_Sql(cnpj), Texto_Sql(ncm), compra, exportado);
}

// A row of sheet 57: "CNPJ|name|public body|code|gross|IR|CSLL|contribution"; empty parts take a valid value.
QString Linha_57(int n, const QString &campos)
{
    // For example "|||0916||0" splits into six parts, two empty ones are added, and the empty ones
    // take their defaults: the income tax stays 0 while gross is 1000, CSLL 10 and contribution
    // 11. An empty part can't stand for an empty field, so cases that need one pass a blank.
    QStringList v = campos.split(u'|');
    const QStringList padrao{"99888777000100", "Prefeitura de Serra Alta", "2", "0916", "1000", "15", "10", "11"};
    while (v.size() < padrao.size())
        v << QString();
    for (int i = 0; i < padrao.size(); ++i)
        if (v[i].isEmpty())
            v[i] = padrao[i];
    // The kind of public body and the four amounts go in unquoted, as numbers. The kind therefore
    // needs its own handling of "<null>", which Texto_Sql does for the quoted fields.
    return QStringLiteral("INSERT INTO PJ_IR_FONTE (In_Declaracao, N, Nu_CNPJ, No_Fonte_Pagadora, In_Orgao_Publico, "
                          "Co_Receita_IRRF, Va_Rendimento_Bruto, Va_IRRF, Va_CSLLRF, Va_ContPrev) "
                          "VALUES (:d, %1, %2, %3, %4, %5, %6, %7, %8, %9)")
        .arg(n)
        .arg(Texto_Sql(v[0]), Texto_Sql(v[1]), v[2] == u"<null>" ? QStringLiteral("NULL") : v[2], Texto_Sql(v[3]), v[4],
             v[5], v[6], v[7]);
}

// Neither number has the declarant's root 11222333, which sheets 55 and 56 refuse. Two are needed
// so that a case can have two rows without making them a repeated pair.
const QString Outra_Empresa = QStringLiteral("99888777000100");
const QString Outra_Empresa_2 = QStringLiteral("44555666000181");

// The statements that read the tables of the lists 52 to 57.
int Consultas_Listas(const Contador_Consultas &contador)
{
    // Five tables for six lists, because 52 and 53 read the same one.
    return contador.Consultas({"PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES", "PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA",
                               "PJ_VENDAS_CE", "PJ_DETALHAMENTO_EXPORTACOES_CE", "PJ_IR_FONTE"});
}

}

// Tests one check at a time. A case gives its rows as SQL text, Aplica writes them for the
// declaration in chave, and Codigos runs the check and returns the recorded issues as short
// strings to compare. The data function runs before init, so its rows can only be text until
// checks applies them. Sheet 54 also needs a gross revenue, which it gets from the two fields
// below through the function init installs; a case sets them before it calls Codigos.
class tst_F_VerificarPendencia_Fichas_52_57 : public LimLegal_Teste
{
    Q_OBJECT

    // The gross revenue of the other sheets that sheet 54 is compared with.
    Valor receitaBruta;
    bool receitaForaDaFaixa = false;

    // Runs the statements in order and stops at the first that fails, printing its text. What ran
    // before stays applied, so callers wrap the call in QVERIFY.
    bool Aplica(const Comandos &comandos)
    {
        for (const QString &sql : comandos) {
            QSqlQuery q(Banco::db());
            if (!q.prepare(sql)) {
                qWarning() << sql;
                return false;
            }
            // chave is read when the statement runs, not when its text is built, so the same row
            // can go to whichever declaration chave names at that moment.
            if (sql.contains(u":d"))
                q.bindValue(QStringLiteral(":d"), chave);
            if (!q.exec()) {
                qWarning() << sql;
                return false;
            }
        }
        return true;
    }

    // The issues of one step, each "code sheet@line" (the line left out when
    // 0), and each of the kind its message is delivered with.
    QStringList Codigos(const QString &passo)
    {
        // Clears the issues of an earlier call, so a case can run a check again after changing
        // rows or revenue. The rows of the lists themselves stay.
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
        {
            // registro exists while the check runs and is destroyed at the end of this block,
            // before the table is read back below.
            Registro_Pendencias registro;
            // passo must be one of 52 to 57: the last branch takes whatever the others did not
            // match.
            if (passo == u"52" || passo == u"53")
                Verifica_Fichas_52_53(passo);
            else if (passo == u"54")
                Verifica_Ficha_54();
            else if (passo == u"55")
                Verifica_Ficha_55();
            else if (passo == u"56")
                Verifica_Ficha_56();
            else
                Verifica_Ficha_57();
        }
        QStringList codigos;
        QSqlQuery q(Banco::db());
        // The LEFT JOIN keeps an issue whose code has no message, so it can still fail the case
        // instead of vanishing. Sorting by rowid gives the order in which the issues were
        // recorded, which the expected lists rely on.
        Banco::Executa(QStringLiteral("SELECT e.Nu_Mensagem, e.Co_Ficha, e.Co_Linha, e.In_Mensagem, m.In_Mensagem, "
                                      "e.Co_Coluna, e.CO_SEQUENCIA FROM ERRO_PENDENCIA e LEFT JOIN CB_MENSAGENS m "
                                      "ON m.CO_MENSAGEM = e.Nu_Mensagem WHERE e.In_Declaracao = ? ORDER BY e.rowid"),
                       {chave}, &q);
        while (q.next()) {
            QString c = q.value(0).toString() + u' ' + q.value(1).toString();
            if (q.value(2).toInt() != 0)
                c += u'@' + q.value(2).toString();
            // The added text matches no expected string, so an issue of the wrong kind, or one
            // with a column filled in, fails the comparison and shows both values.
            if (q.value(3).toString() != q.value(4).toString() || !q.value(5).isNull())
                c += QStringLiteral(" recorded as kind %1, column %2").arg(q.value(3).toString(), q.value(5).toString());
            codigos << c;
        }
        return codigos;
    }

    // Gives an empty string for a code without a message, which then fails the comparison with a
    // kind.
    static QString Tipo(const QString &codigo)
    {
        QSqlQuery q(Banco::db());
        Banco::Executa(QStringLiteral("SELECT In_Mensagem FROM CB_MENSAGENS WHERE CO_MENSAGEM = ?"), {codigo}, &q);
        return q.next() ? q.value(0).toString() : QString();
    }

private slots:
    void init()
    {
        Prepara();
        Abre_Declaracao({"In_Rendimentos_Exterior_NResidentes", "In_Pagamentos_Exterior_NResidentes",
                         "In_Efetuou_Vendas_Exportadora", "In_Pj_Com_Exportadora"});
        // Both sheets must resolve to their own codes before the case starts; when a comparison
        // fails in init, Qt Test does not run the case.
        QCOMPARE(Obtem_Codigo_Ficha(QStringLiteral("54")), QStringLiteral("54"));
        QCOMPARE(Obtem_Codigo_Ficha(QStringLiteral("57")), QStringLiteral("57"));
        // One test object serves all the cases, so values set by the case before would otherwise
        // carry over.
        receitaBruta = Valor();
        receitaForaDaFaixa = false;
        // Puts fixed figures in place of the computed revenue, so sheet 54 can be tested without
        // filling other sheets. The flag is only ever raised: one that is already true on entry
        // stays true.
        Calcula_Receita_Bruta_Total = [this](bool &foraDaFaixa) {
            foraDaFaixa = foraDaFaixa || receitaForaDaFaixa;
            return receitaBruta;
        };
    }

    void cleanup()
    {
        // The function holds a pointer to this object. It is dropped before the QVERIFY2 below,
        // which returns from cleanup when it fails.
        Calcula_Receita_Bruta_Total = nullptr;
        QVERIFY2(caixas->pedidos.isEmpty(), qPrintable(caixas->textos().join(u'\n')));
        Encerra();
    }

    // In the expected lists an issue of the whole sheet has no @ part, and the order matters.
    // Unless a case says otherwise, the amounts keep the defaults of the Linha functions, which
    // are not 0.
    void checks_data()
    {
        QTest::addColumn<QString>("passo");
        QTest::addColumn<Comandos>("comandos");
        QTest::addColumn<QStringList>("codigos");
        // Sheets 52 and 53: country 105, form 1 and nature 10001 are valid.
        QTest::newRow("52 required and empty") << "52" << Comandos{} << QStringList{"520150 52"};
        QTest::newRow("53 required and empty") << "53" << Comandos{} << QStringList{"530150 53"};
        QTest::newRow("52 complete") << "52" << Comandos{Linha_52("52", 1, "105", "1", "10001")} << QStringList{};
        // Form and nature are empty too, but the missing country ends the row. The 4 in the result
        // is the row's N, not its position.
        QTest::newRow("53 country 000")
            << "53" << Comandos{Linha_52("53", 4, "000", "", "")} << QStringList{"530010 53@4"};
        QTest::newRow("52 country blank") << "52" << Comandos{Linha_52("52", 1, "  ", "1", "10001")} << QStringList{"520010 52@1"};
        QTest::newRow("52 form 0") << "52" << Comandos{Linha_52("52", 1, "105", "0", "10001")} << QStringList{"520020 52@1"};
        QTest::newRow("52 nature 00000")
            << "52" << Comandos{Linha_52("52", 1, "105", "1", "00000")} << QStringList{"520030 52@1"};
        QTest::newRow("52 nature unknown")
            << "52" << Comandos{Linha_52("52", 1, "105", "1", "99999")} << QStringList{"520035 52@1"};
        // The apostrophe must reach the lookup as plain data: the code is simply unknown, and the
        // check still completes.
        QTest::newRow("52 nature with an apostrophe")
            << "52" << Comandos{Linha_52("52", 1, "105", "1", "1010'")} << QStringList{"520035 52@1"};
        QTest::newRow("52 nature with blanks around")
            << "52" << Comandos{Linha_52("52", 1, "105", "1", " 10001")} << QStringList{};
        QTest::newRow("52 total 0") << "52" << Comandos{Linha_52("52", 1, "105", "1", "10001", "0")} << QStringList{"520050 52@1"};
        QTest::newRow("52 pair alike")
            << "52" << Comandos{Linha_52("52", 1, "105", "1", "10001"), Linha_52("52", 2, "105", "1", "10001")}
            << QStringList{"520060 52@1", "520060 52@2"};
        // Row 1 stops at its zero total and is not marked as repeated, yet it still counts as a
        // match for row 2.
        QTest::newRow("52 pair alike, one of total 0")
            << "52" << Comandos{Linha_52("52", 1, "105", "1", "10001", "0"), Linha_52("52", 2, "105", "1", "10001")}
            << QStringList{"520050 52@1", "520060 52@2"};
        // The lookup of the nature ignores the blank, as the case of blanks around shows, but the
        // search for repeated rows compares the text with it, so both rows pass.
        QTest::newRow("52 pair told apart by a blank, as stored")
            << "52" << Comandos{Linha_52("52", 1, "105", "1", "10001"), Linha_52("52", 2, "105", "1", " 10001")}
            << QStringList{};
        QTest::newRow("52 row of sheet 53 alike never counts")
            << "52" << Comandos{Linha_52("52", 1, "105", "1", "10001"), Linha_52("53", 2, "105", "1", "10001")}
            << QStringList{};

        // Sheet 54: the declarant is 11.222.333, whose branch 0001 ends in 81.
        QTest::newRow("54 empty, no revenue") << "54" << Comandos{} << QStringList{};
        // init leaves the revenue at 0, so a list that adds up to 1000 differs from it. That is
        // why the cases below with rows expect 540070 as well, recorded before the issues of the
        // rows.
        QTest::newRow("54 complete")
            << "54" << Comandos{Linha_54(1, "000181", "2511000", "1000")} << QStringList{"540070 54"};
        QTest::newRow("54 establishment empty") << "54" << Comandos{Linha_54(3, " ", "2511000")} << QStringList{"540070 54", "540010 54@3"};
        // 81 are the right check digits for this branch, so 82 makes the number invalid.
        QTest::newRow("54 establishment invalid") << "54" << Comandos{Linha_54(3, "000182", "2511000")} << QStringList{"540070 54", "540020 54@3"};
        QTest::newRow("54 activity empty") << "54" << Comandos{Linha_54(3, "000181", "")} << QStringList{"540070 54", "540030 54@3"};
        QTest::newRow("54 activity 0000000") << "54" << Comandos{Linha_54(3, "000181", "0000000")} << QStringList{"540070 54", "020070 54@3"};
        QTest::newRow("54 activity unknown") << "54" << Comandos{Linha_54(3, "000181", "9999999")} << QStringList{"540070 54", "020070 54@3"};
        // Row 1 stops at its zero revenue, but row 2 is still reported as a repeat of it.
        QTest::newRow("54 one establishment twice, one of revenue 0")
            << "54" << Comandos{Linha_54(1, "000181", "2511000", "0"), Linha_54(2, "000181", "2511000")}
            << QStringList{"540070 54", "540040 54@1", "540050 54@2"};
        // 999999999999.99 + 0.01 = 1000000000000.00, one cent above the range. The second
        // establishment keeps the rows from being repeats, which would add 540050.
        QTest::newRow("54 total beyond the range")
            << "54" << Comandos{Linha_54(1, "000181", "2511000", "999999999999.99"), Linha_54(2, "000262", "2511000", "0.01")}
            << QStringList{"540070 54", "001455 54"};

        // Sheet 55.
        QTest::newRow("55 empty") << "55" << Comandos{} << QStringList{"550090 55"};
        QTest::newRow("55 complete") << "55" << Comandos{Linha_55(1, Outra_Empresa, "72085100")} << QStringList{};
        QTest::newRow("55 CNPJ empty") << "55" << Comandos{Linha_55(1, "", "")} << QStringList{"550010 55@1"};
        QTest::newRow("55 CNPJ with dots")
            << "55" << Comandos{Linha_55(1, "99.888.777/0001", "72085100")} << QStringList{"550020 55@1"};
        // The product abc would bring 550050 if it were tested; the declarant's own root ends the
        // row first.
        QTest::newRow("55 own root, no product test")
            << "55" << Comandos{Linha_55(1, "11222333000262", "abc")} << QStringList{"550030 55@1"};
        QTest::newRow("55 NCM empty") << "55" << Comandos{Linha_55(1, Outra_Empresa, " ")} << QStringList{"550040 55@1"};
        QTest::newRow("55 NCM of seven digits") << "55" << Comandos{Linha_55(1, Outra_Empresa, "7208510")} << QStringList{"550050 55@1"};
        QTest::newRow("55 sale 0") << "55" << Comandos{Linha_55(1, Outra_Empresa, "72085100", "0")} << QStringList{"550070 55@1"};
        QTest::newRow("55 pair alike")
            << "55" << Comandos{Linha_55(1, Outra_Empresa, "72085100"), Linha_55(2, Outra_Empresa, "72085100", "0")}
            << QStringList{"550080 55@1", "550070 55@2"};
        // Unlike an empty CNPJ, a malformed NCM does not end the row: each row is also reported as
        // a repeat. The value has eight characters, the last of which is not a digit.
        QTest::newRow("55 pair with an apostrophe")
            << "55" << Comandos{Linha_55(1, Outra_Empresa, "7208510'"), Linha_55(2, Outra_Empresa, "7208510'")}
            << QStringList{"550050 55@1", "550080 55@1", "550050 55@2", "550080 55@2"};
        // 999999999999.98 + 0.01 gives exactly 999999999999.99, the last value in range. The next
        // case adds one cent more and leaves it.
        QTest::newRow("55 total at the top of the range")
            << "55" << Comandos{Linha_55(1, Outra_Empresa, "72085100", "999999999999.98"),
                                Linha_55(2, Outra_Empresa_2, "72085100", "0.01")}
            << QStringList{};
        QTest::newRow("55 total beyond the range")
            << "55" << Comandos{Linha_55(1, Outra_Empresa, "72085100", "999999999999.99"),
                                Linha_55(2, Outra_Empresa_2, "72085100", "0.01")}
            << QStringList{"001455 55"};

        // Sheet 56.
        QTest::newRow("56 empty") << "56" << Comandos{} << QStringList{"560090 56"};
        QTest::newRow("56 complete") << "56" << Comandos{Linha_56(1, Outra_Empresa, "72085100")} << QStringList{};
        // Both issues are expected, so an empty seller does not keep the amounts of the row from
        // being tested.
        QTest::newRow("56 seller empty and no amounts")
            << "56" << Comandos{Linha_56(1, "<null>", "72085100", "0", "0")} << QStringList{"560010 56@1", "560070 56@1"};
        QTest::newRow("56 seller invalid") << "56" << Comandos{Linha_56(1, "99888777000109", "72085100")} << QStringList{"560020 56@1"};
        QTest::newRow("56 own root, no NCM test")
            << "56" << Comandos{Linha_56(1, "11222333000181", "1")} << QStringList{"560030 56@1"};
        QTest::newRow("56 NCM empty") << "56" << Comandos{Linha_56(1, Outra_Empresa, "")} << QStringList{"560040 56@1"};
        // These three cases fix the format: seven digits fail, eight characters with a letter
        // fail, eight digits pass.
        QTest::newRow("56 NCM 1234567") << "56" << Comandos{Linha_56(1, Outra_Empresa, "1234567")} << QStringList{"560050 56@1"};
        QTest::newRow("56 NCM 1234567A") << "56" << Comandos{Linha_56(1, Outra_Empresa, "1234567A")} << QStringList{"560050 56@1"};
        QTest::newRow("56 NCM 12345678") << "56" << Comandos{Linha_56(1, Outra_Empresa, "12345678")} << QStringList{};
        QTest::newRow("56 pair alike")
            << "56" << Comandos{Linha_56(1, Outra_Empresa, "72085100", "1", "0"), Linha_56(2, Outra_Empresa, "72085100", "0", "1")}
            << QStringList{"560080 56@1", "560080 56@2"};
        QTest::newRow("56 pair alike, one without amounts")
            << "56" << Comandos{Linha_56(1, Outra_Empresa, "72085100", "0", "0"), Linha_56(2, Outra_Empresa, "72085100")}
            << QStringList{"560070 56@1", "560080 56@2"};
        // The sum is -100000000000.00. The same figure without the sign would be in range, so the
        // lower limit is nearer to zero than the upper one. Neither row gets 560070, as a negative
        // amount is not 0.
        QTest::newRow("56 purchases beyond the range")
            << "56" << Comandos{Linha_56(1, Outra_Empresa, "72085100", "-99999999999.99"),
                                Linha_56(2, Outra_Empresa_2, "72085100", "-0.01")}
            << QStringList{"001455 56"};
        QTest::newRow("56 exports beyond the range")
            << "56" << Comandos{Linha_56(1, Outra_Empresa, "72085100", "1", "999999999999.99"),
                                Linha_56(2, Outra_Empresa_2, "72085100", "1", "0.01")}
            << QStringList{"001455 56"};

        // Sheet 57.
        QTest::newRow("57 empty") << "57" << Comandos{} << QStringList{};
        QTest::newRow("57 complete") << "57" << Comandos{Linha_57(1, "")} << QStringList{};
        // A blank, because an empty part would take the default CNPJ. The name x is too short as
        // well, but the row ends at the CNPJ.
        QTest::newRow("57 CNPJ empty") << "57" << Comandos{Linha_57(1, " |x")} << QStringList{"570010 57@1"};
        QTest::newRow("57 CNPJ invalid") << "57" << Comandos{Linha_57(1, "99888777000109")} << QStringList{"570020 57@1"};
        QTest::newRow("57 name empty") << "57" << Comandos{Linha_57(1, "| ")} << QStringList{"570030 57@1"};
        QTest::newRow("57 name of 3 characters") << "57" << Comandos{Linha_57(1, "|Ana")} << QStringList{"570040 57@1"};
        QTest::newRow("57 name of digits") << "57" << Comandos{Linha_57(1, "|12345")} << QStringList{"570050 57@1"};
        QTest::newRow("57 code 0000") << "57" << Comandos{Linha_57(1, "|||0000")} << QStringList{"570060 57@1"};
        QTest::newRow("57 code of letters") << "57" << Comandos{Linha_57(1, "|||ab12")} << QStringList{"570060 57@1"};
        // Row 5 is inserted first, but the list is walked by N: row 2 keeps the key and row 5 is
        // the repeat. Only the later row is reported, while sheets 52, 55 and 56 mark both.
        QTest::newRow("57 same source and code")
            << "57" << Comandos{Linha_57(5, ""), Linha_57(2, "")} << QStringList{"570070 57@5"};
        // Row 1 ends at its short name, before its source and code are kept, so row 2 is not a
        // repeat. On sheet 52 a stopped row still counts.
        QTest::newRow("57 a row stopped earlier keeps no key")
            << "57" << Comandos{Linha_57(1, "|Ana"), Linha_57(2, "")} << QStringList{"570040 57@1"};
        QTest::newRow("57 gross income 0") << "57" << Comandos{Linha_57(1, "||||0")} << QStringList{"570090 57@1"};
        QTest::newRow("57 0916 without income tax") << "57" << Comandos{Linha_57(1, "|||0916||0")} << QStringList{"570110 57@1"};
        // 91 is part of the text 0916, which does require income tax, so the code has to be
        // compared whole.
        QTest::newRow("57 code 91 without income tax, not in the list")
            << "57" << Comandos{Linha_57(1, "|||91||0")} << QStringList{};
        QTest::newRow("57 5952 without CSLL") << "57" << Comandos{Linha_57(1, "|||5952|||0")} << QStringList{"570120 57@1"};
        QTest::newRow("57 2631 without contribution")
            << "57" << Comandos{Linha_57(1, "|||2631||||0")} << QStringList{"570105 57@1"};
        QTest::newRow("57 public body of a Null kind takes the other branch")
            << "57" << Comandos{Linha_57(1, "||<null>|0916||0")} << QStringList{"570110 57@1"};
        // With kind 1, a code such as this without income tax or CSLL would bring 570100; the
        // empty result shows that kind 3 is not treated as a public body.
        QTest::newRow("57 public body of kind 3 takes the other branch")
            << "57" << Comandos{Linha_57(1, "||3|1234||0|0")} << QStringList{};
        QTest::newRow("57 public body with the own root")
            << "57" << Comandos{Linha_57(1, "11222333000181||1")} << QStringList{"570080 57@1"};
        QTest::newRow("57 public body, gross income 0") << "57" << Comandos{Linha_57(1, "||1||0")} << QStringList{"570090 57@1"};
        QTest::newRow("57 public body, 4085 without CSLL")
            << "57" << Comandos{Linha_57(1, "||1|4085|||0")} << QStringList{"570120 57@1"};
        // Three taxes are 0 but one issue is expected: the code decides which tax is required,
        // CSLL for 4085 and the contribution for 2640 in the next case.
        QTest::newRow("57 public body, 4085 without income tax")
            << "57" << Comandos{Linha_57(1, "||1|4085||0|0|0")} << QStringList{"570120 57@1"};
        QTest::newRow("57 public body, 2640 without contribution")
            << "57" << Comandos{Linha_57(1, "||1|2640||0|0|0")} << QStringList{"570105 57@1"};
        // The contribution keeps its default of 11 and does not help: other codes need income tax
        // or CSLL. In the next case a CSLL of 1 is enough.
        QTest::newRow("57 public body, other code without tax")
            << "57" << Comandos{Linha_57(1, "||1|6190||0|0")} << QStringList{"570100 57@1"};
        QTest::newRow("57 public body, other code with CSLL")
            << "57" << Comandos{Linha_57(1, "||1|6190||0|1")} << QStringList{};
        // Each of the three columns has its own total, and each may stand exactly at the maximum.
        QTest::newRow("57 totals at the top of the range")
            << "57" << Comandos{Linha_57(1, "|||||999999999999.99|999999999999.99|999999999999.99")} << QStringList{};
        // Row 2 has another code, 1708, so that it isn't a repeat of row 1 and only the total is
        // reported.
        QTest::newRow("57 income tax beyond the range")
            << "57" << Comandos{Linha_57(1, "|||||999999999999.99"), Linha_57(2, "|||1708||0.01")} << QStringList{"001455 57"};
        QTest::newRow("57 contribution beyond the range")
            << "57" << Comandos{Linha_57(1, "|||||||1000000000000")} << QStringList{"001455 57"};
    }

    void checks()
    {
        QFETCH(QString, passo);
        QFETCH(Comandos, comandos);
        QFETCH(QStringList, codigos);
        // A rejected insert would leave the list empty or short and could pass for a result of the
        // check, so it fails the case here.
        QVERIFY(Aplica(comandos));
        QCOMPARE(Codigos(passo), codigos);
    }

    void sheet_54_against_the_gross_revenue()
    {
        // The same case runs the check three times: an empty list against 1000 gives 540060, then
        // 600 + 400 agrees with it and gives nothing.
        receitaBruta = Valor::deInteiro(1000);
        QCOMPARE(Codigos("54"), QStringList{"540060 54"});
        QVERIFY(Aplica({Linha_54(1, "000181", "2511000", "600"), Linha_54(2, "000262", "2511000", "400")}));
        QCOMPARE(Codigos("54"), QStringList{});
        // The raw value counts ten-thousandths, so 10000100 is one cent above the 1000.00 of the
        // list, and that cent is enough for 540070.
        receitaBruta = Valor::deBruto(10'000'100);   // 1.000,01
        QCOMPARE(Codigos("54"), QStringList{"540070 54"});
    }

    void sheet_54_when_the_gross_revenue_overflowed()
    {
        // With no rows, a revenue out of range gives 540080 in place of 540060. Once the list has
        // rows it gives 540070, and the list's own total, also too large, adds 001455.
        receitaForaDaFaixa = true;
        QCOMPARE(Codigos("54"), QStringList{"540080 54"});
        QVERIFY(Aplica({Linha_54(1, "000181", "2511000", "999999999999.99"), Linha_54(2, "000262", "2511000", "1")}));
        QCOMPARE(Codigos("54"), (QStringList{"540070 54", "001455 54"}));
    }

    // The gross revenue the list routines compute from the line sheets.
    void sheet_54_with_the_revenue_of_the_line_sheets()
    {
        // Has to come after init, whose fixed function it replaces. The line sheets give a revenue
        // of 0 here, so an empty list agrees with it and a row of 10 does not.
        RECB_Rotinas::Instala_Rotinas();
        QCOMPARE(Codigos("54"), QStringList{});
        QVERIFY(Aplica({Linha_54(1, "000181", "2511000", "10")}));
        QCOMPARE(Codigos("54"), QStringList{"540070 54"});
    }

    void a_sheet_not_enabled_is_not_checked()
    {
        // This amount would bring 001455 if sheet 57 were checked, so the empty result comes from
        // the sheet being disabled.
        QVERIFY(Aplica({Linha_57(1, "|||||1000000000000000")}));
        VarPublica::Fichas_Declaracao = {};
        QCOMPARE(Codigos("57"), QStringList{});
        QCOMPARE(Codigos("54"), QStringList{});
    }

    // Rows of another declaration never count.
    void rows_of_another_declaration_never_count()
    {
        // Aplica and Codigos both use chave, so it is pointed at a second declaration for the
        // faulty rows and put back before the checks.
        const int propria = chave;
        chave = Declaracao_Teste::Insere();
        QVERIFY(Aplica({Linha_52("52", 1, "000", "", ""), Linha_55(1, "", ""), Linha_56(1, "", ""), Linha_57(1, " ")}));
        chave = propria;
        // Sheets 52, 55 and 56 need a valid row of their own, since an empty list is an issue
        // there; sheet 57 may stay empty.
        QVERIFY(Aplica({Linha_52("52", 1, "105", "1", "10001"), Linha_55(1, Outra_Empresa, "72085100"),
                        Linha_56(1, Outra_Empresa, "72085100")}));
        for (const char *passo : {"52", "55", "56", "57"})
            QCOMPARE(Codigos(passo), QStringList{});
    }

    void the_kinds_of_the_codes()
    {
        // Reads the kinds from the message table itself. Codigos compares only the recorded kind
        // with that table, so a wrong kind in both would pass there.
        for (const char *codigo : {"540070", "570040", "570050", "570100", "570105", "570110", "570120"})
            QCOMPARE(Tipo(codigo), QStringLiteral("4"));
        for (const char *codigo : {"520150", "530150", "540040", "540060", "540080", "550090", "560090", "570010", "570060",
                                   "570070", "570080", "570090", "001455", "020070"})
            QCOMPARE(Tipo(codigo), QStringLiteral("2"));
    }

    // Each list read by one query, and no query per row for its repeated rows.
    void one_query_per_list()
    {
        Comandos comandos;
        // The 30 rows of each list are alike, so every row has repeats to look for, the case in
        // which a query per row would show up in the count.
        for (int n = 1; n <= 30; ++n)
            comandos << Linha_52("52", n, "105", "1", "10001") << Linha_52("53", n, "105", "1", "10001")
                     << Linha_54(n, "000181", "2511000") << Linha_55(n, Outra_Empresa, "72085100")
                     << Linha_56(n, Outra_Empresa, "72085100") << Linha_57(n, "");
        QVERIFY(Aplica(comandos));
        Contador_Consultas contador;
        for (const char *passo : {"52", "53", "54", "55", "56", "57"})
            Codigos(passo);
        // One statement for each of the six steps. Those Codigos runs itself read other tables and
        // are not counted.
        QCOMPARE(Consultas_Listas(contador), 6);
    }
};

// Runs the private slots as cases, without a GUI. Aplica, Codigos and Tipo are not slots, so they
// are not taken for cases.
QTEST_GUILESS_MAIN(tst_F_VerificarPendencia_Fichas_52_57)
#include "tst_F_VerificarPendencia_Fichas_52_57.moc"
