/*
 * Checks how a CNPJ's declaration is found in last year's database and carried into this year's.
 * Localiza_Declaracao_Ano_Anterior opens that database read-only, puts the rows found in
 * VarPublica::Declaracao_Ano_Anterior with the chosen one first, and returns the folder, whose
 * text Fecha_Banco_Ano_Anterior needs to close it again. While it is open, the Consulta_ functions
 * fetch the balance sides and the assets abroad of the chosen row. The copies of balance and
 * assets get only this year's key and take their rows from the VarPublica lists, so lookup, query,
 * assignment to the list and copy have to follow in that order.
 */
#include "Ano_Anterior_Teste.h"
#include "Declaracao_Teste.h"
#include "TestSupport.h"
#include "declaration/RecupDadCad_KOVA.h"
#include "platform/RuntimeError.h"
#include "platform/Workgroup.h"

#include <QTest>

#include <functional>
#include <memory>

using Ano_Anterior_Teste::Banco_Anterior;

namespace {

const QString Cnpj = QStringLiteral("11222333000181");

// Reads this year's database: the keys passed are those of the new declaration.
QVariant Valor_Ano(const QString &sql, const QVariantList &valores = {})
{
    return Teste::Valor(sql, valores);
}

// Tells whether the connection is registered, which asks more than closed files: after closing,
// the name has to be gone as well.
bool Aberto()
{
    return QSqlDatabase::contains(RecupDadCad_KOVA::NomeConexao);
}

}

class tst_Ultimo_Ano : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    // Takes the program's messages and lists them in pedidos, so that a test can show that there
    // was none.
    std::unique_ptr<ScriptedResponder> mensagens;
    // Built from the folder of programa, so it has to be made after programa and dropped before
    // it.
    std::unique_ptr<Banco_Anterior> anterior;

    // This year's declaration of the CNPJ, created as the dialog creates a
    // brand-new one (its rows and its representative row). It is current.
    int Nova_Deste_Ano()
    {
        return Teste::Cria(Teste::Nova());
    }

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        Teste::Prepara_Programa();
        mensagens = std::make_unique<ScriptedResponder>();
        anterior = std::make_unique<Banco_Anterior>(programa->pasta());
    }

    void cleanup()
    {
        // Several tests leave the connection open, and the close works only with the folder of the
        // lookup, which is asked for again here. It comes before the files and the program are
        // dropped.
        RecupDadCad_KOVA::Fecha_Banco_Ano_Anterior(RecupDadCad_KOVA::Pasta_Ano_Anterior());
        // These lists are globals: rows left by one test would still be there for the next.
        VarPublica::Declaracao_Ano_Anterior.clear();
        VarPublica::Ativo_Ano_Anterior.clear();
        VarPublica::Passivo_Ano_Anterior.clear();
        VarPublica::Bens_Exterior_Ano_Anterior.clear();
        anterior.reset();
        mensagens.reset();
        programa.reset();
    }

    // -- Where last year's database is --

    void last_years_folder_is_a_setting_defaulting_beside_the_program_data()
    {
        // Which column is filled tells the two sources apart. Without a setting the result is
        // KOVA2010 beside the program folder: the parent path keeps its case, while the last name
        // does not follow the 'Kova2011' of the program. A closing slash does not count as another
        // level.
        QTest::addColumn<QString>("programa");   // empty: the test's program folder
        QTest::addColumn<QString>("ajuste");     // the setting, when there is one
        QTest::addColumn<QString>("pasta");
        QTest::newRow("beside the program folder, case kept")
            << "/opt/Programas QTA/Kova2011" << "" << "/opt/Programas QTA/KOVA2010";
        QTest::newRow("program folder with a closing slash") << "/opt/QTA/KOVA2011/" << "" << "/opt/QTA/KOVA2010";
        QTest::newRow("setting") << "" << "/dados/Kova Anterior/" << "/dados/Kova Anterior";
        QTest::newRow("setting written the Windows way") << "" << "D:\\KOVA\\Ano Anterior\\" << "D:/KOVA/Ano Anterior";
    }

    void last_years_folder_is_a_setting_defaulting_beside_the_program()
    {
        // QFETCH declares a local programa that hides the member, hence this->programa below.
        QFETCH(QString, programa);
        QFETCH(QString, ajuste);
        QFETCH(QString, pasta);
        if (!ajuste.isEmpty())
            QVERIFY(ProgramSettings::setValue(this->programa->pasta(), RecupDadCad_KOVA::Chave_Pasta_Ano_Anterior, ajuste));
        const QString original = VarPublica::Pasta_Aplicativo;
        if (!programa.isEmpty())
            VarPublica::Pasta_Aplicativo = programa;
        // The value is taken and the global put back before QCOMPARE, which returns at once on a
        // mismatch; cleanup would then ask for the folder with the wrong program path.
        const QString obtida = RecupDadCad_KOVA::Pasta_Ano_Anterior();
        VarPublica::Pasta_Aplicativo = original;
        QCOMPARE(obtida, pasta);
    }

    // -- The lookup --

    // Whatever stands in the way, there are simply no data of last year: no
    // message, the program goes on, the database is closed and no file of
    // last year's folder is written.
    void finds_nothing_without_a_usable_database_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("no folder") << "sem pasta";
        QTest::newRow("no database in the folder") << "sem banco";
        QTest::newRow("workgroup file missing") << "sem grupo";
        QTest::newRow("workgroup of another account") << "outra conta";
        QTest::newRow("not a database") << "corrompido";
        QTest::newRow("CNPJ not in it") << "outro cnpj";
        QTest::newRow("only a declaration left half-replaced") << "diario";
    }

    void finds_nothing_without_a_usable_database()
    {
        QFETCH(QString, caso);
        // 'sem pasta' removes the folder and 'sem banco' leaves it without a database. The other
        // cases build a database and spoil one thing each, so that a single obstacle decides the
        // result.
        if (caso == u"sem pasta") {
            QVERIFY(QDir(anterior->pasta).removeRecursively());
        } else if (caso != u"sem banco") {
            QVERIFY(anterior->Cria(QStringLiteral("KOVA2010.mdb"), caso == u"sem grupo" ? QString() : QStringLiteral("KOVA2010.mdw")));
            // The foreign CNPJ and the mark 999 are the two cases where the files are in order and
            // the row itself has to be turned down.
            anterior->Declaracao(QStringLiteral("Alfa Ltda"), {{"Nu_CNPJ", caso == u"outro cnpj" ? QStringLiteral("99888777000166") : Cnpj},
                                                                {"In_Operacao", caso == u"diario" ? 999 : 0}});
            anterior->Fecha();
            if (caso == u"outra conta")
                QVERIFY(Workgroup::escreve(anterior->pasta + QStringLiteral("/KOVA2010.mdw"), QStringLiteral("OUTRA"),
                                           QStringLiteral("senha")));
            if (caso == u"corrompido") {
                // 4096 bytes of 'x' hold no SQLite header. SQLite may still open such a file and
                // report the error only at the first read, so a successful open proves nothing
                // yet.
                QFile f(anterior->arquivo);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(QByteArray(4096, 'x'));
            }
        }
        // Taken after the damage is done: what the lookup must not change is the folder in that
        // state.
        const auto antes = anterior->Conteudo();

        QCOMPARE(RecupDadCad_KOVA::Localiza_Declaracao_Ano_Anterior(Cnpj), QString());

        QVERIFY(mensagens->pedidos.isEmpty());
        QVERIFY(!Aberto());
        QVERIFY(VarPublica::Declaracao_Ano_Anterior.isEmpty());
        QCOMPARE(anterior->Conteudo(), antes);
    }

    void opens_last_years_database_read_only_until_closed()
    {
        // Names in another case are the same files.
        QVERIFY(anterior->Cria(QStringLiteral("kova2010.MDB"), QStringLiteral("Kova2010.Mdw")));
        anterior->Declaracao(QStringLiteral("Alfa Ltda"));
        anterior->Fecha();
        const auto antes = anterior->Conteudo();

        const QString pasta = RecupDadCad_KOVA::Localiza_Declaracao_Ano_Anterior(Cnpj);
        QCOMPARE(pasta, anterior->pasta);
        QVERIFY(Aberto());
        QCOMPARE(VarPublica::Declaracao_Ano_Anterior.size(), 1);
        {
            // The braces end the query's life before the close, as Qt cannot drop a connection
            // properly while a query still uses it. The DELETE has to fail, since the database was
            // opened for reading only.
            QSqlQuery escrita(RecupDadCad_KOVA::Banco_Ano_Anterior());
            QVERIFY(!escrita.exec(QStringLiteral("DELETE FROM DECLARACAO")));
        }
        // Any other text than the lookup's folder leaves it open.
        RecupDadCad_KOVA::Fecha_Banco_Ano_Anterior(QString());
        QVERIFY(Aberto());
        RecupDadCad_KOVA::Fecha_Banco_Ano_Anterior(pasta);
        QVERIFY(!Aberto());
        QCOMPARE(anterior->Conteudo(), antes);
    }

    // Special situation before normal, rectifying before original, however
    // they were stored.
    void chooses_the_special_then_the_rectifying_declaration_data()
    {
        QTest::addColumn<QStringList>("declaracoes");   // name:situation:rectifying, in the order stored
        QTest::addColumn<QString>("escolhida");
        // Situation weighs more than rectification: with 'Retificadora:0:1' and 'Especial:1:0' the
        // second wins, though only the first rectifies. The order of storing varies so that the
        // first or the last row stored is not right by chance.
        QTest::newRow("original alone") << QStringList{"Original:0:0"} << "Original";
        QTest::newRow("rectifying stored first") << QStringList{"Retificadora:0:1", "Original:0:0"} << "Retificadora";
        QTest::newRow("rectifying stored last") << QStringList{"Original:0:0", "Retificadora:0:1"} << "Retificadora";
        QTest::newRow("special before both")
            << QStringList{"Original:0:0", "Retificadora:0:1", "Especial:1:0"} << "Especial";
        QTest::newRow("special original before normal rectifying")
            << QStringList{"Retificadora:0:1", "Especial:1:0"} << "Especial";
    }

    void chooses_the_special_then_the_rectifying_declaration()
    {
        QFETCH(QStringList, declaracoes);
        QFETCH(QString, escolhida);
        QVERIFY(anterior->Cria());
        for (const QString &d : declaracoes) {
            const QStringList p = d.split(u':');
            const qint64 chave = anterior->Declaracao(p[0], {{"In_Situacao_Declaracao", p[1]}, {"In_Retificadora", p[2]}});
            // Each declaration leaves its own mark, its key in the balance row and its name in the
            // asset, so the rows fetched later tell which one they belong to.
            anterior->Saldo(QStringLiteral("PJ_BALANCO_PATRIMONIAL_ATIVO"), chave, {{"Linha_01", double(chave)}});
            anterior->Bem(chave, p[0], 1, 2);
        }
        anterior->Fecha();

        QVERIFY(!RecupDadCad_KOVA::Localiza_Declaracao_Ano_Anterior(Cnpj).isEmpty());
        // The list keeps every declaration found, and being first is what makes one the chosen
        // one.
        QCOMPARE(VarPublica::Declaracao_Ano_Anterior.size(), declaracoes.size());
        QCOMPARE(VarPublica::Declaracao_Ano_Anterior.first().value("No_Nome_Empresarial").toString(), escolhida);
        // The balance and the assets abroad come from the same declaration.
        const QList<QSqlRecord> bens = RecupDadCad_KOVA::Consulta_Bens_Exterior_Ano_Anterior(Cnpj);
        QCOMPARE(bens.size(), 1);
        QCOMPARE(bens.first().value("No_Descricao").toString(), escolhida);
        const QList<QSqlRecord> ativo = RecupDadCad_KOVA::Consulta_Ativo_Ano_Anterior(Cnpj);
        QCOMPARE(ativo.size(), 1);
        QCOMPARE(ativo.first().value("In_Declaracao"), VarPublica::Declaracao_Ano_Anterior.first().value("In_Declaracao"));
    }

    // -- The copies --

    void copies_the_registration_data_as_they_are()
    {
        QVERIFY(anterior->Cria());
        anterior->Declaracao(QStringLiteral("Velha Razão Ltda"), {{"Co_Natureza_Juridica", QStringLiteral("1111")}});
        // The apostrophe in the name would end an SQL text literal early if the value were pasted
        // into the statement. The row stored before has another name and legal nature, so copying
        // from the wrong declaration would show.
        anterior->Declaracao(QStringLiteral("Metalúrgica D'Ávila Ltda"),
                             {{"In_Retificadora", QStringLiteral("1")},
                              {"Co_Natureza_Juridica", QStringLiteral("2062")},
                              {"Co_Atividade_Economica", QStringLiteral("2511000")},
                              {"Co_UF_Logradouro", QVariant()},
                              {"No_Logradouro", QStringLiteral("Rua das Flores")},
                              {"No_Complemento", QVariant()},
                              {"No_Email", QStringLiteral("contato@davila.com.br")}},
                             {{"No_Representante", QStringLiteral("Ana Souza")},
                              {"No_Responsavel", QStringLiteral("João Contador")},
                              {"Nu_CPF_Responsavel", QStringLiteral("12345678909")},
                              {"No_Email_Representante", QVariant()}});
        anterior->Fecha();
        const int chave = Nova_Deste_Ano();
        // Filled on purpose where last year holds null: the copy has to overwrite with null, not
        // skip it.
        Teste::Consulta("UPDATE DECLARACAO SET No_Complemento = 'sala 1' WHERE In_Declaracao = ?", {chave});
        Teste::Consulta("UPDATE REPRESENTANTE_RESPONSAVEL SET No_Email_Representante = 'x@y.z' WHERE In_Declaracao = ?",
                        {chave});

        // The lookup fills the list that is found empty after the copy, so it has to run again
        // before another one.
        const QString pasta = RecupDadCad_KOVA::Localiza_Declaracao_Ano_Anterior(Cnpj);
        RecupDadCad_KOVA::Copia_Dados_Cadastrais(chave, pasta);

        const QSqlRecord linha = Teste::Linha_Declaracao(chave);
        QCOMPARE(linha.value("No_Nome_Empresarial").toString(), QString("Metalúrgica D'Ávila Ltda"));
        QCOMPARE(linha.value("Co_Natureza_Juridica").toString(), QString("2062"));
        QCOMPARE(linha.value("No_Logradouro").toString(), QString("Rua das Flores"));
        QCOMPARE(linha.value("No_Email").toString(), QString("contato@davila.com.br"));
        QVERIFY(linha.isNull("No_Complemento"));
        QVERIFY(linha.isNull("Co_UF_Logradouro"));
        QSqlQuery r = Teste::Consulta("SELECT * FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?", {chave});
        QVERIFY(r.next());
        QCOMPARE(r.value("No_Representante").toString(), QString("Ana Souza"));
        QCOMPARE(r.value("No_Responsavel").toString(), QString("João Contador"));
        QCOMPARE(r.value("Nu_CPF_Responsavel").toString(), QString("12345678909"));
        QVERIFY(r.isNull("No_Email_Representante"));
        // The current declaration takes four of them; a null is blanks.
        const tpDeclaracao &corrente = User_Types_Public::Declaracao_Corrente;
        // The current record holds texts at a fixed width: the name is brought to 150 characters
        // before comparing, and Co_UF_Logradouro, null in the table, reads as two blanks.
        QCOMPARE(corrente.No_Nome_Empresarial, User_Types_Public::Texto_Fixo("Metalúrgica D'Ávila Ltda", 150));
        QCOMPARE(corrente.Co_Natureza_Juridica, QString("2062"));
        QCOMPARE(corrente.Co_Atividade_Economica, QString("2511000"));
        QCOMPARE(corrente.Co_UF_Logradouro, QString("  "));
        QVERIFY(VarPublica::Declaracao_Ano_Anterior.isEmpty());
    }

    // Assets and liabilities come from the chosen declaration, each side
    // only when it has a row: the other side of another declaration is never
    // mixed in, and a side without a row is left as it is.
    void copies_the_closing_balance_of_the_chosen_declaration_data()
    {
        // The flags say which sides the rectifying declaration has. Where one is missing 0.0 is
        // expected, not the 555 or 999 of the other declaration.
        QTest::addColumn<bool>("ativoRetificadora");
        QTest::addColumn<bool>("passivoRetificadora");
        QTest::addColumn<double>("ativo");
        QTest::addColumn<double>("passivo");
        QTest::newRow("both sides") << true << true << 200.5 << 20.25;
        QTest::newRow("no liabilities") << true << false << 200.5 << 0.0;
        QTest::newRow("no assets") << false << true << 0.0 << 20.25;
    }

    void copies_the_closing_balance_of_the_chosen_declaration()
    {
        QFETCH(bool, ativoRetificadora);
        QFETCH(bool, passivoRetificadora);
        QFETCH(double, ativo);
        QFETCH(double, passivo);
        const QString tabelaAtivo = QStringLiteral("PJ_BALANCO_PATRIMONIAL_ATIVO");
        const QString tabelaPassivo = QStringLiteral("PJ_BALANCO_PATRIMONIAL_PASSIVO");
        QVERIFY(anterior->Cria());
        const qint64 original = anterior->Declaracao(QStringLiteral("Original"));
        anterior->Saldo(tabelaAtivo, original, {{"Linha_01", 555.0}});
        anterior->Saldo(tabelaPassivo, original, {{"Linha_01", 999.0}});
        const qint64 retificadora = anterior->Declaracao(QStringLiteral("Retificadora"), {{"In_Retificadora", QStringLiteral("1")}});
        // Linha_102 and Linha_103 test the end of the copied range on this side: 7.0 has to
        // arrive, 9.0 must not. For the liabilities the pair is Linha_104 and Linha_105.
        if (ativoRetificadora)
            anterior->Saldo(tabelaAtivo, retificadora, {{"Linha_01", 200.5}, {"Linha_102", 7.0}, {"Linha_103", 9.0}});
        if (passivoRetificadora)
            anterior->Saldo(tabelaPassivo, retificadora, {{"Linha_01", 20.25}, {"Linha_104", 8.0}, {"Linha_105", 3.0}});
        // Not the closing balance: never copied.
        anterior->Insere(tabelaAtivo, {{"In_Declaracao", retificadora}, {"In_Trimestre", 4}, {"In_Coluna", 1}, {"Linha_01", 31.0}});
        anterior->Fecha();
        const int chave = Nova_Deste_Ano();
        // The opening balance is the row of In_Trimestre 4 and In_Coluna 1; %1 is what to select
        // and %2 the table.
        const QString abertura = QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ? AND In_Trimestre = 4 AND In_Coluna = 1");
        // These rows are there from the creation, so the copy has one to fill on each side.
        QCOMPARE(Teste::Conta(abertura.arg("count(*)", tabelaAtivo), {chave}), 1);
        QCOMPARE(Teste::Conta(abertura.arg("count(*)", tabelaPassivo), {chave}), 1);

        QVERIFY(!RecupDadCad_KOVA::Localiza_Declaracao_Ano_Anterior(Cnpj).isEmpty());
        // Copia_Saldos_Balanco receives only this year's key, so the rows have to be in these two
        // lists first; an empty list leaves its side untouched.
        VarPublica::Ativo_Ano_Anterior = RecupDadCad_KOVA::Consulta_Ativo_Ano_Anterior(Cnpj);
        VarPublica::Passivo_Ano_Anterior = RecupDadCad_KOVA::Consulta_Passivo_Ano_Anterior(Cnpj);
        RecupDadCad_KOVA::Copia_Saldos_Balanco(chave);

        QCOMPARE(Valor_Ano(abertura.arg("Linha_01", tabelaAtivo), {chave}).toDouble(), ativo);
        QCOMPARE(Valor_Ano(abertura.arg("Linha_01", tabelaPassivo), {chave}).toDouble(), passivo);
        if (ativoRetificadora) {
            QCOMPARE(Valor_Ano(abertura.arg("Linha_102", tabelaAtivo), {chave}).toDouble(), 7.0);
            QCOMPARE(Valor_Ano(abertura.arg("Linha_103", tabelaAtivo), {chave}).toDouble(), 0.0);
        }
        if (passivoRetificadora) {
            QCOMPARE(Valor_Ano(abertura.arg("Linha_104", tabelaPassivo), {chave}).toDouble(), 8.0);
            QCOMPARE(Valor_Ano(abertura.arg("Linha_105", tabelaPassivo), {chave}).toDouble(), 0.0);
        }
        // Only the opening balance is written.
        QCOMPARE(Teste::Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE In_Declaracao = ? AND Linha_01 <> 0 "
                                             "AND NOT (In_Trimestre = 4 AND In_Coluna = 1)")
                                  .arg(tabelaAtivo),
                              {chave}),
                 0);
    }

    // A text that is no number, which SQLite kept in an amount column of
    // last year's file, is not carried into this year's: the copy is refused
    // whole, with the column named, whether it updates a row or adds one.
    void refuses_a_text_in_an_amount_column_of_last_years_file()
    {
        const QString tabelaAtivo = QStringLiteral("PJ_BALANCO_PATRIMONIAL_ATIVO");
        QVERIFY(anterior->Cria());
        const qint64 original = anterior->Declaracao(QStringLiteral("Original"));
        // A DOUBLE column in SQLite keeps a text it cannot convert. Linha_01 holds a proper 200.5
        // beside it, so that a copy made line by line would leave a trace.
        anterior->Saldo(tabelaAtivo, original, {{"Linha_01", 200.5}, {"Linha_02", QStringLiteral("0A00")}});
        anterior->Insere("PJ_BENS_EXTERIOR", {{"In_Declaracao", original}, {"No_Descricao", QStringLiteral("Casa")},
                                              {"Nu_Ordem", 1}, {"Va_AnoCalendario", QStringLiteral("1O0")}});
        anterior->Fecha();
        const int chave = Nova_Deste_Ano();
        QVERIFY(!RecupDadCad_KOVA::Localiza_Declaracao_Ano_Anterior(Cnpj).isEmpty());
        VarPublica::Ativo_Ano_Anterior = RecupDadCad_KOVA::Consulta_Ativo_Ano_Anterior(Cnpj);
        VarPublica::Bens_Exterior_Ano_Anterior = RecupDadCad_KOVA::Consulta_Bens_Exterior_Ano_Anterior(Cnpj);
        // Gives the description of a type mismatch, and an empty text both for another error
        // number and when nothing is raised; the check with contains then fails in either case.
        const auto recusa = [](const std::function<void()> &copia) -> QString {
            try {
                copia();
            } catch (const RuntimeError::Raised &falha) {
                return falha.error.number == RuntimeError::TypeMismatch ? falha.error.description : QString();
            }
            return QString();
        };
        QVERIFY(recusa([&] { RecupDadCad_KOVA::Copia_Saldos_Balanco(chave); }).contains(u"Linha_02"));
        // The message names this year's column: last year's Va_AnoCalendario goes into
        // Va_AnoAnterior.
        QVERIFY(recusa([&] { RecupDadCad_KOVA::Copia_Bens_Exterior(chave); }).contains(u"Va_AnoAnterior"));
        // The two copies write in different ways: the balance updates a row that exists, which
        // keeps its 0.0, and the assets add rows, of which none may remain.
        QCOMPARE(Valor_Ano(QStringLiteral("SELECT Linha_01 FROM %1 WHERE In_Declaracao = ? AND In_Trimestre = 4 "
                                          "AND In_Coluna = 1").arg(tabelaAtivo),
                           {chave}).toDouble(),
                 0.0);
        QCOMPARE(Teste::Conta(QStringLiteral("SELECT count(*) FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ?"), {chave}), 0);
    }

    // Last year's table may hold its columns in another order: each value
    // goes to the column of its name. The value at the end of last year is
    // this year's previous-year value; this year's value keeps its default.
    void copies_the_assets_abroad_by_column_name()
    {
        QVERIFY(anterior->Cria());
        // Rebuilt with the columns in another order and with Co_Antigo among them, whose value no
        // check reads but which must not stop the copy. A copy by position would put values under
        // the wrong names.
        QVERIFY(anterior->Executa(QStringLiteral("DROP TABLE PJ_BENS_EXTERIOR")));
        QVERIFY(anterior->Executa(QStringLiteral(
            "CREATE TABLE PJ_BENS_EXTERIOR (No_Pais TEXT(40), No_Tipo_Bem TEXT(60), Nu_Ordem INTEGER, "
            "Va_AnoCalendario DOUBLE DEFAULT 0, Va_AnoAnterior DOUBLE DEFAULT 0, No_Descricao TEXT(255), "
            "Co_Pais TEXT(3), Co_Tipo_Bem TEXT(4), In_Seq_Bens INTEGER PRIMARY KEY AUTOINCREMENT, "
            "In_Declaracao LONG, Co_Antigo TEXT(2))")));
        const qint64 original = anterior->Declaracao(QStringLiteral("Original"));
        const qint64 retificadora = anterior->Declaracao(QStringLiteral("Retificadora"), {{"In_Retificadora", QStringLiteral("1")}});
        // Belongs to the declaration not chosen, so it must not appear among the two rows read
        // below.
        anterior->Insere("PJ_BENS_EXTERIOR", {{"In_Declaracao", original}, {"No_Descricao", QStringLiteral("Casa antiga")}});
        // 150.0, the value at the end of last year, becomes Va_AnoAnterior; the 100.0 before it is
        // dropped and Va_AnoCalendario starts at 0.0.
        anterior->Insere("PJ_BENS_EXTERIOR", {{"In_Declaracao", retificadora}, {"No_Descricao", QStringLiteral("Apartamento em Lisboa")},
                                              {"Co_Tipo_Bem", QStringLiteral("12")}, {"Co_Pais", QStringLiteral("607")},
                                              {"No_Pais", QStringLiteral("PORTUGAL")}, {"Nu_Ordem", 1},
                                              {"Va_AnoAnterior", 100.0}, {"Va_AnoCalendario", 150.0}, {"Co_Antigo", QStringLiteral("ZZ")}});
        // Here the end value is null and stays null in Va_AnoAnterior: neither 0 nor the 5.0 of
        // the year before takes its place.
        anterior->Insere("PJ_BENS_EXTERIOR", {{"In_Declaracao", retificadora}, {"No_Descricao", QStringLiteral("Quotas")},
                                              {"Nu_Ordem", 2}, {"Va_AnoAnterior", 5.0}, {"Va_AnoCalendario", QVariant()}});
        anterior->Fecha();
        const int chave = Nova_Deste_Ano();

        QVERIFY(!RecupDadCad_KOVA::Localiza_Declaracao_Ano_Anterior(Cnpj).isEmpty());
        VarPublica::Bens_Exterior_Ano_Anterior = RecupDadCad_KOVA::Consulta_Bens_Exterior_Ano_Anterior(Cnpj);
        RecupDadCad_KOVA::Copia_Bens_Exterior(chave);

        QSqlQuery q = Teste::Consulta("SELECT * FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ? ORDER BY Nu_Ordem", {chave});
        QVERIFY(q.next());
        QCOMPARE(q.value("No_Descricao").toString(), QString("Apartamento em Lisboa"));
        QCOMPARE(q.value("Co_Tipo_Bem").toString(), QString("12"));
        QCOMPARE(q.value("Co_Pais").toString(), QString("607"));
        QCOMPARE(q.value("No_Pais").toString(), QString("PORTUGAL"));
        QCOMPARE(q.value("Va_AnoAnterior").toDouble(), 150.0);
        QCOMPARE(q.value("Va_AnoCalendario").toDouble(), 0.0);
        QVERIFY(q.next());
        QCOMPARE(q.value("No_Descricao").toString(), QString("Quotas"));
        QVERIFY(q.isNull("Va_AnoAnterior"));
        QCOMPARE(q.value("Va_AnoCalendario").toDouble(), 0.0);
        QVERIFY(!q.next());
        // The copy empties its list, so the same assets are not left there to be added a second
        // time.
        QVERIFY(VarPublica::Bens_Exterior_Ano_Anterior.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Ultimo_Ano)
#include "tst_Ultimo_Ano.moc"
