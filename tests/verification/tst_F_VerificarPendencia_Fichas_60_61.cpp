/*
 * Tests the checks of partners and directors on sheets 60, 61A and 61B, whose rows share one table
 * and are told apart by In_Ficha. A test opens a declaration, whose flags decide which of the
 * sheets it has, takes a Socio_Teste that passes, spoils the fields under test and stores it with
 * Insere(). Executa() then runs the check, and the recorded issues are compared by code and row.
 * Verifica_Ficha_61 serves both 61A and 61B, following the sheet the declaration has.
 */
#include "LimLegal_Teste.h"
#include "Contador_Consultas.h"

// A row of the partners' table; the fields not given keep a passing value.
struct Socio_Teste
{
    QString ficha = QStringLiteral("60");
    QVariant pais = QStringLiteral("105");
    QVariant pessoa = QStringLiteral("02");
    QVariant identificador = QStringLiteral("52998224725");
    QVariant nome = QStringLiteral("Maria da Silva");
    QVariant qualificacao = QStringLiteral("05");
    // Ten percent in both shares lets a handful of default rows stay under the limit of 100 that
    // applies to the sheet's sums.
    double total = 10;
    double votante = 10;
    // Null by default, as a home partner with a CPF needs no representative. Once one is given, a
    // qualification other than "00" must come with it, or 600200 is raised.
    QVariant representante;
    QVariant qualificacaoRepresentante;
    // A value above 0 keeps the row from having no income at all, which sheet 61A reports as
    // 610150 and 61B as 611150.
    double trabalho = 1;
    double rendimentos = 0;
    double irRetido = 0;
};

class tst_F_VerificarPendencia_Fichas_60_61 : public LimLegal_Teste
{
    Q_OBJECT

    int n = 0;

    // Rows are numbered in the order of the calls, starting at 1, and that number is the row in
    // the expected issues. The count runs on across sheets and declarations within a test. A
    // declaracao of 0 means the current one, chave.
    void Insere(const Socio_Teste &s, int declaracao = 0)
    {
        QVERIFY(Banco::Executa(
            QStringLiteral("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, N, Co_Pais, In_PF_PJ, "
                           "Nu_CPF_CNPJ, No_Nome_Empresarial, In_Qualificacao_Socio, Va_Percentual_Total, "
                           "Va_Percentual_Votante, Nu_CPF_Representante, In_Qualificacao_Repre, Va_Trabalho, "
                           "Va_Rendimentos, Va_IR_Retido_Fonte) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {declaracao ? declaracao : chave, s.ficha, ++n, s.pais, s.pessoa, s.identificador, s.nome, s.qualificacao,
             s.total, s.votante, s.representante, s.qualificacaoRepresentante, s.trabalho, s.rendimentos,
             s.irRetido}));
    }

    // The register lasts for one check. Issues of an earlier call are kept, so a test may run two
    // checks and then read both results with one Pendencias().
    void Executa(void (*verificacao)())
    {
        F_VerificarPendencia::Registro_Pendencias registro;
        verificacao();
    }

    static Socio_Teste Juridica(const QString &cnpj)
    {
        Socio_Teste s;
        s.pessoa = QStringLiteral("01");
        s.identificador = cnpj;
        s.nome = QStringLiteral("Horizonte Participações SA");
        return s;
    }

    // A country other than the default 105 makes the partner foreign. The empty identifier then
    // passes because a representative with a valid CPF and a qualification is given; tests remove
    // these to raise 600180 or 600185.
    static Socio_Teste Estrangeiro()
    {
        Socio_Teste s;
        s.pais = QStringLiteral("063");
        s.identificador = QString();
        s.representante = QStringLiteral("11144477735");
        s.qualificacaoRepresentante = QStringLiteral("09");
        return s;
    }

    // Country and person kind are Null here, so on 61B the check cannot rely on In_PF_PJ to know
    // that the identifier is a CPF.
    static Socio_Teste Dirigente(const QVariant &cpf)
    {
        Socio_Teste s;
        s.ficha = QStringLiteral("61B");
        s.pais = QVariant();
        s.pessoa = QVariant();
        s.identificador = cpf;
        return s;
    }

private slots:
    // Opens no declaration, because the tests need different flags and each opens its own. n has
    // to restart because Qt Test uses one object for all the tests of the class.
    void init()
    {
        Prepara();
        n = 0;
    }
    void cleanup() { Encerra(); }

    void a_sheet_not_enabled_is_not_checked()
    {
        // With these flags the code of sheet 60 is empty and its check records nothing, not even
        // 600210 for a sheet without rows. Sheet 61 is then 61B, and being empty it gives 611160.
        Abre_Declaracao({"In_Forma_Tributacao=6", "In_Qualificacao_PJ=0"});   // no sheet 60, sheet 61B
        QCOMPARE(F_VerificarPendencia::Obtem_Codigo_Ficha(QStringLiteral("60")), QString());
        Executa(F_VerificarPendencia::Verifica_Ficha_60);
        Executa(F_VerificarPendencia::Verifica_Ficha_61);
        QCOMPARE(Pendencias(), QStringList{"611160 61B||0|-"});
    }

    void empty_sheets_60_and_61a()
    {
        Abre_Declaracao();
        Executa(F_VerificarPendencia::Verifica_Ficha_60);
        Executa(F_VerificarPendencia::Verifica_Ficha_61);
        QCOMPARE(Pendencias(), (QStringList{"600210 60||0|-", "610160 61A||0|-"}));
    }

    // The Socio_Teste variables are changed and used again from case to case, while each case
    // stores a copy of their state at that point. Moving a case or an assignment therefore changes
    // the data of others.
    void partners_data()
    {
        QTest::addColumn<QList<Socio_Teste>>("socios");
        QTest::addColumn<QStringList>("esperadas");   // codes and lines, "600010@1"
        Socio_Teste s;
        QTest::newRow("a good partner") << QList<Socio_Teste>{s} << QStringList();
        s.identificador = QString();
        // "12" is too short and made of digits, but the missing CPF ends the row before its name
        // is tested. The lambda changes a copy, so s keeps its good name.
        QTest::newRow("home natural person without CPF: no name test")
            << QList<Socio_Teste>{[&] { auto x = s; x.nome = "12"; return x; }()} << QStringList{"600010@1"};
        Socio_Teste j = Juridica(QString());
        QTest::newRow("home legal person without CNPJ") << QList<Socio_Teste>{j} << QStringList{"600020@1"};
        Socio_Teste e = Estrangeiro();
        e.representante = QVariant();
        e.nome = QStringLiteral("123");
        // For a foreign partner the missing representative does not end the row: the name "123"
        // still gives 600100 for its length and 600120 for its digits.
        QTest::newRow("foreign person without CPF nor representative")
            << QList<Socio_Teste>{e} << QStringList{"600180@1", "600100@1", "600120@1"};
        e.pessoa = QStringLiteral("01");
        e.nome = QVariant();
        // Without an identifier a company's missing name takes 600080, the code also used for a
        // natural person. With a CNPJ it is 600090, as in "no company name" below.
        QTest::newRow("foreign company without identifier nor representative")
            << QList<Socio_Teste>{e} << QStringList{"600185@1", "600080@1"};
        Socio_Teste c;
        c.identificador = QStringLiteral("52998224724");
        QTest::newRow("invalid CPF") << QList<Socio_Teste>{c} << QStringList{"600030@1"};
        c.identificador = QStringLiteral("529.982.247");   // 11 characters with points
        QTest::newRow("CPF with points") << QList<Socio_Teste>{c} << QStringList{"600030@1"};
        QTest::newRow("invalid CNPJ") << QList<Socio_Teste>{Juridica("33444555000182")} << QStringList{"600040@1"};
        QTest::newRow("one CPF twice") << QList<Socio_Teste>{Socio_Teste(), Socio_Teste()}
                                       << QStringList{"600050@1", "600050@2"};
        // Companies are compared by root, the first eight digits: both numbers begin with 33444555
        // and differ after it. Natural persons are compared by CPF, as in the case above.
        QTest::newRow("two CNPJs of one root")
            << QList<Socio_Teste>{Juridica("33444555000181"), Juridica("33444555000262")}
            << QStringList{"600070@1", "600070@2"};
        QTest::newRow("the declarant's root") << QList<Socio_Teste>{Juridica("11222333000262")}
                                              << QStringList{"600060@1"};
        Socio_Teste nome;
        nome.nome = QStringLiteral("123");
        QTest::newRow("a name of three digits") << QList<Socio_Teste>{nome} << QStringList{"600100@1", "600120@1"};
        // Four characters are stored, but the trailing space does not count, which leaves three.
        // "Anaí" passes with four letters.
        nome.nome = QStringLiteral("Ana ");
        QTest::newRow("a name of 3 characters") << QList<Socio_Teste>{nome} << QStringList{"600100@1"};
        nome.nome = QStringLiteral("Anaí");
        QTest::newRow("a name of 4 characters") << QList<Socio_Teste>{nome} << QStringList();
        nome.nome = QVariant();
        QTest::newRow("no name") << QList<Socio_Teste>{nome} << QStringList{"600080@1"};
        Socio_Teste empresa = Juridica("33444555000181");
        empresa.nome = QStringLiteral("999");
        QTest::newRow("a company name of three digits") << QList<Socio_Teste>{empresa}
                                                        << QStringList{"600110@1", "600130@1"};
        empresa.nome = QString();
        QTest::newRow("no company name") << QList<Socio_Teste>{empresa} << QStringList{"600090@1"};
        Socio_Teste doze;
        // Twelve characters are neither a CPF of 11 nor a CNPJ of 14. The row gets no issue for
        // its identifier or its empty name, but the qualification is still tested and gives
        // 600140.
        doze.identificador = QStringLiteral("123456789012");
        doze.nome = QString();
        doze.qualificacao = QStringLiteral("00");
        QTest::newRow("12 characters: only the row tests")
            << QList<Socio_Teste>{doze} << QStringList{"600140@1"};
        Socio_Teste p;
        // One partner can break a row's limit and the sheet's at once: a voting share of 100.01
        // gives 600170 on the row and 600230, without a row, for the sum.
        p.total = 0;
        p.votante = 100.01;
        QTest::newRow("shares") << QList<Socio_Teste>{p} << QStringList{"600150@1", "600170@1", "600230"};
        p.total = 100;
        p.votante = 100;
        QTest::newRow("100 % passes") << QList<Socio_Teste>{p} << QStringList();
        p.total = 100.01;
        QTest::newRow("100,01 % alone") << QList<Socio_Teste>{p} << QStringList{"600160@1", "600220"};
        // The copies start with p's 100.01 and 100, so both shares are set again below. 50 + 30 +
        // 30 = 110 gives 600220 although no single share is over 100. b and d need CPFs of their
        // own, or 600050 would appear as well.
        Socio_Teste a = p, b = p, d = p;
        a.total = 50;
        b.total = d.total = 30;
        a.votante = b.votante = d.votante = 0;
        b.identificador = QStringLiteral("11144477735");
        d.identificador = QStringLiteral("39053344705");
        QTest::newRow("50 + 30 + 30 %") << QList<Socio_Teste>{a, b, d} << QStringList{"600220"};
        a.total = b.total = 40;
        QTest::newRow("40 + 40 %") << QList<Socio_Teste>{a, b} << QStringList();
        d.total = 10;
        // 0.0001 + 99.9999 + 0.0001 = 100.0001. The sum has to keep four decimals, for at two it
        // would be 100.00 and pass. The total shares, 40 + 40 + 10, stay at 90.
        a.votante = 0.0001;
        b.votante = 99.9999;
        d.votante = 0.0001;
        QTest::newRow("voting shares just above 100") << QList<Socio_Teste>{a, b, d} << QStringList{"600230"};
        Socio_Teste r;
        r.representante = QStringLiteral("11144477735");
        QTest::newRow("representative without qualification") << QList<Socio_Teste>{r} << QStringList{"600200@1"};
        r.qualificacaoRepresentante = QStringLiteral("00");
        QTest::newRow("representative with qualification 00") << QList<Socio_Teste>{r} << QStringList{"600200@1"};
        // An invalid representative is reported alone: the qualification 00 is still set, but
        // 600200 is not added to 600190.
        r.representante = QStringLiteral("11144477736");
        QTest::newRow("invalid representative, qualification 00") << QList<Socio_Teste>{r} << QStringList{"600190@1"};
        r.qualificacaoRepresentante = QStringLiteral("09");
        QTest::newRow("invalid representative, qualified") << QList<Socio_Teste>{r} << QStringList{"600190@1"};
    }

    void partners()
    {
        QFETCH(QList<Socio_Teste>, socios);
        QFETCH(QStringList, esperadas);
        Abre_Declaracao();
        for (const Socio_Teste &s : socios)
            Insere(s);
        Executa(F_VerificarPendencia::Verifica_Ficha_60);
        QStringList achadas;
        for (const QString &p : Pendencias()) {
            // "600010 60|Linha 01|1|-" splits into four parts; the first word of part 0 and the
            // row in part 2 make "600010@1". Row 0, an issue of the whole sheet, leaves the bare
            // code.
            const QStringList partes = p.split(u'|');
            const QString codigo = partes[0].section(u' ', 0, 0);
            achadas << (partes[2] == u"0" ? codigo : codigo + u'@' + partes[2]);
        }
        QCOMPARE(achadas, esperadas);
    }

    void income_of_partners_on_61a()
    {
        Abre_Declaracao();
        Socio_Teste s;
        s.ficha = QStringLiteral("61A");
        Insere(s);                                    // 1: good
        s.trabalho = 0;
        Insere(s);                                    // 2: the CPF again, no income
        // Its representative makes up for the missing identifier, so the three issues of row 3
        // come from the name "12" (610100 and 610120) and the empty qualification (610140).
        Socio_Teste e = Estrangeiro();
        e.ficha = QStringLiteral("61A");
        e.nome = QStringLiteral("12");
        e.qualificacao = QString();
        Insere(e);                                    // 3
        Socio_Teste j = Juridica("11222333000181");
        j.ficha = QStringLiteral("61A");
        Insere(j);                                    // 4: the declarant itself
        Socio_Teste sem = j;
        sem.identificador = QString();
        Insere(sem);                                  // 5
        Insere(Socio_Teste());                        // a row of sheet 60 with the same CPF: not counted
        Executa(F_VerificarPendencia::Verifica_Ficha_61);
        // Issues come row by row. The repeated CPF marks rows 1 and 2, and row 2 adds 610150
        // because its income fields are all 0.
        QCOMPARE(Pendencias(),
                 (QStringList{"610050 61A|Linha 01|1|-", "610050 61A|Linha 02|2|-", "610150 61A|Linha 02|2|-",
                              "610100 61A|Linha 03|3|-", "610120 61A|Linha 03|3|-", "610140 61A|Linha 03|3|-",
                              "610060 61A|Linha 04|4|-", "610020 61A|Linha 05|5|-"}));
    }

    void directors_on_61b()
    {
        Abre_Declaracao({"In_Forma_Tributacao=6", "In_Qualificacao_PJ=0"});
        // Unlike a home partner on sheet 60, a director without CPF still has the name tested:
        // 611010 is followed by 611100 for the three letters of "Ana".
        Socio_Teste vazio = Dirigente(QVariant());
        vazio.nome = QStringLiteral("Ana");
        Insere(vazio);                                          // 1
        Insere(Dirigente(QStringLiteral("123456789X")));        // 2: ten characters
        Socio_Teste zero = Dirigente(QStringLiteral("52998224725"));
        zero.trabalho = 0;
        zero.qualificacao = QStringLiteral("00");
        Insere(zero);                                           // 3
        Insere(Dirigente(QStringLiteral("52998224725")));       // 4
        Executa(F_VerificarPendencia::Verifica_Ficha_61);
        QCOMPARE(Pendencias(),
                 (QStringList{"611010 61B|Linha 01|1|-", "611100 61B|Linha 01|1|-", "611030 61B|Linha 02|2|-",
                              "611050 61B|Linha 03|3|-", "611130 61B|Linha 03|3|-", "611150 61B|Linha 03|3|-",
                              "611050 61B|Linha 04|4|-"}));
    }

    void ten_characters_twice_are_repeated()
    {
        Abre_Declaracao({"In_Forma_Tributacao=6", "In_Qualificacao_PJ=0"});
        // An identifier too short to be a CPF is still compared with the others, so each row has
        // both 611030 and 611050.
        Insere(Dirigente(QStringLiteral("123456789X")));
        Insere(Dirigente(QStringLiteral("123456789X")));
        Executa(F_VerificarPendencia::Verifica_Ficha_61);
        QCOMPARE(Codigos(), (QStringList{"611030", "611050", "611030", "611050"}));
    }

    void rows_of_another_declaration_never_count()
    {
        Abre_Declaracao();
        // Keeps the first declaration's key before the second replaces it. Both rows hold the same
        // CPF, so reading across declarations would give 600050.
        const int outra = chave;
        Abre_Declaracao();
        Insere(Socio_Teste(), outra);
        Insere(Socio_Teste());
        Executa(F_VerificarPendencia::Verifica_Ficha_60);
        QCOMPARE(Pendencias(), QStringList());
    }

    // One query reads a sheet's rows, however many; repeats are found in memory.
    void one_query_per_list()
    {
        Abre_Declaracao();
        // The identifiers run from 10000000000 to 10000000998, 11 digits each and no two equal.
        // Whether they are valid does not matter, as the test compares the number of reads and not
        // the issues.
        for (int i = 0; i < 999; ++i) {
            Socio_Teste s;
            s.total = 0.01;
            s.identificador = QString::number(10000000000LL + i);
            Insere(s);
        }
        Contador_Consultas contador;
        QVERIFY(contador.Ativo());
        Executa(F_VerificarPendencia::Verifica_Ficha_60);
        QCOMPARE(contador.Consultas(QStringLiteral("FROM \"PJ_DIRIGENTES_SOCIOS_TITULAR\"")), 1);
    }
};

// Needs no display, as QTEST_GUILESS_MAIN creates a QCoreApplication.
QTEST_GUILESS_MAIN(tst_F_VerificarPendencia_Fichas_60_61)
#include "tst_F_VerificarPendencia_Fichas_60_61.moc"
