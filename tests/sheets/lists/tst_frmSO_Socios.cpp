// Partners (sheet 60), income of partners (61A) and of directors (61B) on the
// one list form: the checks in their order with the codes by type of person,
// the duplicates on leaving the field and on Ok, the qualifications offered by
// country and type, the identifier's mask, the defaults and the order.
#include "Formulario_Lista_Teste.h"
#include "foundation/Mascara.h"
#include "sheets/lists/SO_Rotinas.h"

#include <QClipboard>
#include <QSortFilterProxyModel>

using namespace Lista_Teste;

namespace {

// Runs one list form over three sheets whose rows share a single table, told apart by In_Ficha.
// Entries are built from a valid partner that Com alters in one column, so a check fails for one
// known reason. They are typed into the form, and the tests then read the messages, the focus, the
// mode and the stored row. Besides refusals, the tests follow how country and type steer the
// qualifications and the identifier, and how the list is ordered and numbered. Each test needs its
// environment built before the form is opened, and cleanup takes both down in the opposite order.
const QString Tabela = QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR");
const QString Pais = QStringLiteral("Co_Pais"), Tipo = QStringLiteral("In_PF_PJ"), Id = QStringLiteral("Nu_CPF_CNPJ"),
              Nome = QStringLiteral("No_Nome_Empresarial"), Qualif = QStringLiteral("In_Qualificacao_Socio"),
              Total = QStringLiteral("Va_Percentual_Total"), Votante = QStringLiteral("Va_Percentual_Votante"),
              Repre = QStringLiteral("Nu_CPF_Representante"), QualifRepre = QStringLiteral("In_Qualificacao_Repre"),
              Trabalho = QStringLiteral("Va_Trabalho"), Lucro = QStringLiteral("Va_Lucro"),
              Juros = QStringLiteral("Va_Juros_Capital"), Rendimentos = QStringLiteral("Va_Rendimentos"),
              IR = QStringLiteral("Va_IR_Retido_Fonte");

// The texts shown for In_PF_PJ; the table stores "01" for a legal person and "02" for a natural
// one.
const QString PF = QStringLiteral("PESSOA FÍSICA"), PJ = QStringLiteral("PESSOA JURÍDICA");
// All four have right check digits, so that a refusal of one of them comes from another rule, such
// as the duplicate check. CPF_D is typed but never saved.
const QString CPF_A = QStringLiteral("52998224725"), CPF_B = QStringLiteral("11144477735"),
              CPF_C = QStringLiteral("12345678909"), CPF_D = QStringLiteral("98765432100");
const QString Outros = QStringLiteral("Outros");

using Valores = QList<QPair<QString, QString>>;

// Country and type first: changing them starts the identifier and the
// qualification over.
Valores Socio_PF(const QString &cpf = CPF_A, const QString &nome = QStringLiteral("Ana Maria"),
                 const QString &total = QStringLiteral("50"))
{
    // The order matters beyond the typing: the share is sixth and last, and the tests of sheet 61A
    // cut it off with mid(0, 5), since they enter income instead.
    return {{Pais, "BRASIL"}, {Tipo, PF}, {Id, cpf}, {Nome, nome},
            {Qualif, "Sócio ou acionista pessoa física residente no Brasil"}, {Total, total}};
}

// An empty CNPJ is passed for partners abroad and where the test types the number itself.
Valores Socio_PJ(const QString &cnpj, const QString &nome = QStringLiteral("Alfa Participações"))
{
    return {{Pais, "BRASIL"}, {Tipo, PJ}, {Id, cnpj}, {Nome, nome},
            {Qualif, "Sócio ou acionista pessoa jurídica domiciliada no Brasil"}, {Total, "50"}};
}

// Works on a copy, so the caller's list is unchanged and calls can be nested. An existing column
// is replaced where it stands: Com(Socio_PF(), Id, "") keeps the identifier third, after country
// and type. A new one goes to the end: Votante becomes the seventh pair.
Valores Com(Valores base, const QString &coluna, const QString &valor)
{
    for (auto &v : base)
        if (v.first == coluna) {
            v.second = valor;
            return base;
        }
    base << qMakePair(coluna, valor);
    return base;
}

// A partner abroad: the qualification "Outros" is in every list.
Valores No_Exterior(Valores base)
{
    // Country, identifier and qualification are replaced in place, so the country is still entered
    // first. The identifier is blanked because a partner abroad may go without one.
    return Com(Com(Com(base, Pais, "PORTUGAL"), Id, ""), Qualif, Outros);
}

// Nine digits: the root 44997558 and the first digit of the four-digit branch. Adding "001" gives
// 449975580001, the twelve digits that CNPJ() completes; "002" and "003" give other branches of
// the same root.
const QString Raiz_Alfa = QStringLiteral("449975580");

}

// Lets the value lists travel through the QVariant columns of the data tables; it must come before
// the first addColumn that uses the type.
Q_DECLARE_METATYPE(Valores)

class tst_frmSO_Socios : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    Formulario f;

    // Picks the description that makes the form one of the three lists. Whatever is neither 60 nor
    // 61A gets SO03, the directors. Tests that need rows in the table before the form opens do
    // these two steps themselves.
    void abre(const QString &ficha)
    {
        ambiente = std::make_unique<Ambiente>(ficha);
        const QString tag = ficha == u"60" ? QStringLiteral("SO01") : ficha == u"61A" ? QStringLiteral("SO02") : QStringLiteral("SO03");
        f.abre(SO_Rotinas::Descricao(tag));
    }

    // Counts the rows of all three sheets together; a test that mixes sheets has to filter by
    // In_Ficha.
    int linhas() const { return Conta(QStringLiteral("SELECT count(*) FROM ") + Tabela); }

    // The codes the qualification list offers now, as a set.
    QStringList oferecidas(const QString &coluna = Qualif) const
    {
        QComboBox *l = f.lista(coluna);
        // The list's model must be a filter proxy: its rows are just those passing the current
        // filter, and its filterKeyColumn is where the code is read, not the text the user sees.
        const auto *filtro = qobject_cast<QSortFilterProxyModel *>(l->model());
        QStringList codigos;
        for (int i = 0; i < filtro->rowCount(); ++i)
            codigos << filtro->index(i, filtro->filterKeyColumn()).data().toString().trimmed();
        // Sorting makes the comparison independent of the order on screen. The codes of one list
        // have the same width, so text order is also number order.
        codigos.sort();
        return codigos;
    }

    // Writes straight to the table, past the checks of the form, which makes states the form would
    // refuse, such as two rows with one CPF.
    void insere_socio(const QString &ficha, const QString &cpf, const QString &tipo = QStringLiteral("02"))
    {
        Insere(Tabela, ambiente->declaracao,
               {{{"In_Ficha", ficha}, {"Co_Pais", "105"}, {"In_PF_PJ", tipo}, {"Nu_CPF_CNPJ", cpf},
                 {"No_Nome_Empresarial", "Pessoa " + cpf.left(4)}, {"In_Qualificacao_Socio", "00"},
                 {"Va_Percentual_Total", 10}}});
    }

private slots:
    // The form is released before the environment it works on, and the mode is cleared because
    // refused entries leave it at INCLUIR or ALTERAR.
    void cleanup()
    {
        f.form.reset();
        ambiente.reset();
        VarPublica::Modo_Lista_SO.clear();
    }

    // ------------------------------------------------------------ sheet 60

    void criticas_60_data()
    {
        QTest::addColumn<Valores>("valores");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("campo");
        // Branch 0001 of the root 44997558, a valid CNPJ, serves as the base for the rows of legal
        // persons.
        const Valores pj = Socio_PJ(CNPJ(Raiz_Alfa + "001"));
        QTest::newRow("PF no Brasil sem CPF") << Com(Socio_PF(), Id, "") << "600010" << Id;
        QTest::newRow("PJ no Brasil sem CNPJ") << Com(pj, Id, "") << "600020" << Id;
        // Abroad, the blank identifier is not what gets refused. The representative becomes
        // compulsory instead, with a code of its own for each type of person.
        QTest::newRow("PF no exterior sem representante") << No_Exterior(Socio_PF()) << "600180" << Repre;
        QTest::newRow("PJ no exterior sem representante") << No_Exterior(pj) << "600185" << Repre;
        QTest::newRow("CPF inválido") << Socio_PF("52998224726") << "600030" << Id;
        // Fourteen digits put together by hand, not through CNPJ(), so that the check digits do
        // not match.
        QTest::newRow("CNPJ inválido") << Com(pj, Id, Raiz_Alfa + "00019") << "600040" << Id;
        // The number itself is valid; it is refused for the root 11222333, though the branch is
        // 0002.
        QTest::newRow("raiz da declarante, outra filial") << Com(pj, Id, CNPJ("112223330002")) << "600060" << Id;
        QTest::newRow("PF sem nome") << Com(Socio_PF(), Nome, "") << "600080" << Nome;
        QTest::newRow("PJ sem nome") << Com(pj, Nome, "") << "600090" << Nome;
        QTest::newRow("PF nome de três letras") << Com(Socio_PF(), Nome, "Ana") << "600100" << Nome;
        QTest::newRow("PJ nome de três letras") << Com(pj, Nome, "Abc") << "600110" << Nome;
        // Four characters, so it gets past the minimum length that stops "Ana" and falls on the
        // rule against names made of digits alone.
        QTest::newRow("PF nome de algarismos") << Com(Socio_PF(), Nome, "1234") << "600120" << Nome;
        QTest::newRow("PJ nome de algarismos") << Com(pj, Nome, "1234") << "600130" << Nome;
        QTest::newRow("sem qualificação") << Com(Socio_PF(), Qualif, "") << "600140" << Qualif;
        QTest::newRow("0% do capital total") << Com(Socio_PF(), Total, "0") << "600150" << Total;
        // One hundredth above the limit; exactly 100 is accepted in the next table.
        QTest::newRow("100,01% do capital total") << Com(Socio_PF(), Total, "100,01") << "600160" << Total;
        QTest::newRow("100,01% do capital votante") << Com(Socio_PF(), Votante, "100,01") << "600170" << Votante;
        // In Brazil the representative may be left out, but one that is given is checked, and it
        // then needs a qualification as well.
        QTest::newRow("representante inválido") << Com(Socio_PF(), Repre, "52998224726") << "600190" << Repre;
        QTest::newRow("representante sem qualificação") << Com(Socio_PF(), Repre, CPF_B) << "600200" << QualifRepre;
    }

    void criticas_60()
    {
        QFETCH(Valores, valores);
        QFETCH(QString, codigo);
        QFETCH(QString, campo);
        abre(QStringLiteral("60"));
        f.inclui(valores);
        QVERIFY2(Mostrou(ambiente->respostas, codigo), qPrintable(Ultima(ambiente->respostas)));
        // The focus must land on the field at fault, which also shows that the check meant by the
        // row is the one that stopped the save.
        QCOMPARE(QApplication::focusWidget(), f.campo(campo));
        QCOMPARE(VarPublica::Modo_Lista_SO, QStringLiteral("INCLUIR"));
        QCOMPARE(linhas(), 0);
    }

    // The accepted side of the limits: 100% of the total, 0% of the voting capital (0% of the
    // total is refused), digits in a name that also has letters, and no identifier abroad once a
    // qualified representative is given.
    void aceitos_60_data()
    {
        QTest::addColumn<Valores>("valores");
        QTest::newRow("100% do capital total") << Socio_PF(CPF_A, "Ana Maria", "100");
        QTest::newRow("0% do capital votante") << Com(Socio_PF(), Votante, "0");
        QTest::newRow("nome de letras e algarismos") << Com(Socio_PF(), Nome, "A1B2");
        QTest::newRow("no exterior com representante")
            << Com(Com(No_Exterior(Socio_PF()), Repre, CPF_B), QualifRepre, "Procurador");
        QTest::newRow("PJ no exterior com representante")
            << Com(Com(No_Exterior(Socio_PJ(QString())), Repre, CPF_B), QualifRepre, "Administrador");
    }

    // In SQL a NULL in the sum or the concatenation makes the whole result NULL, so getting
    // exactly "60|0.0" shows that none of the four income columns was left NULL.
    void aceitos_60()
    {
        QFETCH(Valores, valores);
        abre(QStringLiteral("60"));
        f.inclui(valores);
        QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
        QCOMPARE(linhas(), 1);
        QCOMPARE(VarPublica::Modo_Lista_SO, QStringLiteral("GRID"));
        // The columns of the other sheets take their defaults.
        QCOMPARE(Teste::Valor("SELECT In_Ficha || '|' || (Va_Lucro + Va_Juros_Capital + Va_Rendimentos + Va_IR_Retido_Fonte) FROM "
                              + Tabela)
                     .toString(),
                 QStringLiteral("60|0.0"));
    }

    void codigos_gravados_das_escolhas()
    {
        abre(QStringLiteral("60"));
        f.inclui(Com(Com(No_Exterior(Socio_PJ(QString())), Repre, CPF_B), QualifRepre, "Administrador"));
        // The choices come back as codes: PORTUGAL as 607, legal person as 01, Outros as 00 and
        // Administrador as 6. ifnull keeps a missing identifier from turning the whole text into
        // NULL; it leaves the end after the last bar empty.
        QCOMPARE(Teste::Valor("SELECT Co_Pais || '|' || In_PF_PJ || '|' || In_Qualificacao_Socio || '|' || "
                              "In_Qualificacao_Repre || '|' || Nu_CPF_Representante || '|' || ifnull(Nu_CPF_CNPJ, '') FROM "
                              + Tabela)
                     .toString(),
                 QStringLiteral("607|01|00|6|%1|").arg(CPF_B));
    }

    // A CPF already listed is refused on leaving the field (which gets its last
    // accepted value back) and on Ok, also as the second of three rows.
    void cpf_duplicado_ao_sair_e_no_ok()
    {
        abre(QStringLiteral("60"));
        // The shares fall from 40 to 20, so the list keeps the order of entry and CPF_B is neither
        // its first nor its last row.
        f.inclui(Socio_PF(CPF_A, "Ana Maria", "40"));
        f.inclui(Socio_PF(CPF_B, "Bruno Costa", "30"));
        f.inclui(Socio_PF(CPF_C, "Carla Dias", "20"));
        QCOMPARE(linhas(), 3);
        QVERIFY(ambiente->respostas.pedidos.isEmpty());

        // On Ok, as the second of three rows.
        f.inclui(Socio_PF(CPF_B, "Daniel Souza", "10"));
        QVERIFY(Mostrou(ambiente->respostas, "600050"));
        QCOMPARE(QApplication::focusWidget(), f.campo(Id));

        // On leaving the field, which gets its last accepted value back.
        f.digita_e_sai(Id, CPF_D, Nome);
        // The form is still open from the refused Ok. CPF_D was accepted just before, which gives
        // the field a value to return to that differs from the refused one.
        f.digita_e_sai(Id, CPF_B, Nome);
        QCOMPARE(Vezes(ambiente->respostas, "600050"), 2);
        QCOMPARE(QApplication::focusWidget(), f.campo(Id));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Id)), CPF_D);
        QCOMPARE(linhas(), 3);
    }

    // Two branches of one company count as the same partner: 44997558 with 0001 and with 0002
    // differ as numbers but share the root. The rule is tried on Ok first and then on leaving the
    // field.
    void cnpj_da_mesma_raiz()
    {
        abre(QStringLiteral("60"));
        f.inclui(Socio_PJ(CNPJ(Raiz_Alfa + "001")));
        f.inclui(Socio_PJ(CNPJ(Raiz_Alfa + "002"), "Alfa Filial"));
        QVERIFY(Mostrou(ambiente->respostas, "600070"));
        QCOMPARE(linhas(), 1);

        // Leaves the refused entry and starts a new one, so that the identifier has no earlier
        // accepted value.
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.preenche(Socio_PJ(QString()));
        f.digita_e_sai(Id, CNPJ(Raiz_Alfa + "003"), Nome);
        QCOMPARE(Vezes(ambiente->respostas, "600070"), 2);
        // With nothing accepted before, the field goes back to blank.
        QCOMPARE(Formularios::Valor_Campo(f.texto(Id)), QString());
    }

    // Saving a change with the CPF untouched must pass: the duplicate check has to leave out the
    // row being changed.
    void alterar_mantendo_o_identificador()
    {
        abre(QStringLiteral("60"));
        f.inclui(Socio_PF());
        f.seleciona(0);
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        QCOMPARE(Formularios::Valor_Campo(f.texto(Id)), CPF_A);
        f.preenche(Total, "60");
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
        QCOMPARE(Teste::Valor("SELECT Va_Percentual_Total FROM " + Tabela).toDouble(), 60.0);
    }

    // Two rows with one CPF (from an imported file, say): changing the first
    // is refused too, as every other row is compared, not only the first match.
    void alterar_o_primeiro_de_dois_iguais()
    {
        // The two equal rows go in by insere_socio because the form would refuse the second, and
        // before the form is opened so that it lists them.
        ambiente = std::make_unique<Ambiente>(QStringLiteral("60"));
        insere_socio("60", CPF_A);
        insere_socio("60", CPF_A);
        f.abre(SO_Rotinas::Descricao_Socios());
        f.seleciona(0);
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, "600050"));
        // The refusal keeps the change open, although nothing was edited between cmdAlterar and
        // cmdOk.
        QCOMPARE(VarPublica::Modo_Lista_SO, QStringLiteral("ALTERAR"));
    }

    // Follows one unsaved entry through the four pairs of country and type, checking after the
    // changes what is kept, what is reset and which codes are on offer. The order of steps
    // matters, as each starts from the values the one before left.
    void qualificacoes_por_pais_e_tipo()
    {
        abre(QStringLiteral("60"));
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        QCOMPARE(f.lista(Pais)->currentText(), QStringLiteral("BRASIL"));
        QCOMPARE(f.lista(Tipo)->currentText(), PF);
        QCOMPARE(oferecidas(), (QStringList{"00", "01", "02", "09"}));
        // Fills three dependent fields first, so that the changes below have something to keep or
        // to clear.
        f.preenche(Qualif, "Sócio administrador");
        f.preenche(Id, CPF_A);
        f.preenche(QualifRepre, "Curador");

        // The chosen qualification is not offered abroad, so the choice falls back to Outros, code
        // 00, which is in each of the four lists.
        f.preenche(Pais, "PORTUGAL");
        QCOMPARE(f.lista(Qualif)->currentText(), Outros);
        QCOMPARE(oferecidas(), (QStringList{"00", "05", "06"}));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Id)), CPF_A);   // a CPF of a natural person stays

        // Changing the type clears the identifier and gives it the CNPJ mask, as a CPF cannot
        // stand for a legal person. The representative's qualification is emptied too (index -1),
        // with 0, 1 and 6 left on offer.
        f.preenche(Tipo, PJ);
        QCOMPARE(f.lista(Qualif)->currentText(), Outros);
        QCOMPARE(oferecidas(), (QStringList{"00", "07", "08"}));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Id)), QString());
        QCOMPARE(f.texto(Id)->inputMask(), Mascara::mascaraEntradaQt(Mascara::Entrada_CNPJ));
        QCOMPARE(f.lista(QualifRepre)->currentIndex(), -1);
        QCOMPARE(oferecidas(QualifRepre), (QStringList{"0", "1", "6"}));

        f.preenche(Pais, "BRASIL");
        QCOMPARE(oferecidas(), (QStringList{"00", "03", "04"}));
        // Back to a natural person, the CPF mask returns and the representative's list widens from
        // three codes to eight.
        f.preenche(Tipo, PF);
        QCOMPARE(f.texto(Id)->inputMask(), Mascara::mascaraEntradaQt(Mascara::Entrada_CPF));
        QCOMPARE(oferecidas(QualifRepre).size(), 8);

        // Browsing again, every stored code shows its name.
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
        // All 18 codes, as the filter by country and type would otherwise hide the text of a
        // stored code that does not fit the last entry.
        QCOMPARE(oferecidas().size(), 18);
    }

    // Browsing, the identifier takes the mask of what each row stores.
    void mascara_segue_a_linha()
    {
        abre(QStringLiteral("60"));
        // 60 against the default 50 of the legal person puts this one in row 0, since the list is
        // ordered by the larger share.
        f.inclui(Socio_PF(CPF_A, "Ana Maria", "60"));
        f.inclui(Socio_PJ(CNPJ(Raiz_Alfa + "001")));
        QCOMPARE(linhas(), 2);
        f.seleciona(0);
        QCOMPARE(f.texto(Id)->inputMask(), Mascara::mascaraEntradaQt(Mascara::Entrada_CPF));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Id)), CPF_A);
        f.seleciona(1);
        QCOMPARE(f.texto(Id)->inputMask(), Mascara::mascaraEntradaQt(Mascara::Entrada_CNPJ));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Id)), CNPJ(Raiz_Alfa + "001"));
    }

    void letras_coladas_recusadas()
    {
        abre(QStringLiteral("60"));
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        // Tries a field with an input mask and an amount field, since pasted text does not arrive
        // key by key.
        for (const QString &coluna : {Id, Total}) {
            QLineEdit *t = f.texto(coluna);
            t->setFocus();
            QApplication::clipboard()->setText(QStringLiteral("ab12"));
            t->selectAll();
            t->paste();
            // Looks for the letter alone; what becomes of the digits 12 is left open.
            QVERIFY2(!t->text().contains(u'a'), qPrintable(coluna));
        }
    }

    // 25 is accepted on leaving and kept as the fallback; 101 is then refused with the same code
    // that Ok gives for the total share, and 25 comes back.
    void percentual_acima_de_cem_ao_sair()
    {
        abre(QStringLiteral("60"));
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.digita_e_sai(Total, "25", Nome);
        f.digita_e_sai(Total, "101", Nome);
        QVERIFY(Mostrou(ambiente->respostas, "600160"));
        QCOMPARE(QApplication::focusWidget(), f.campo(Total));
        // Compared as numbers, so that the way the field formats 25 does not matter.
        QCOMPARE(Valor::leLeniente(f.texto(Total)->text()), Valor::deInteiro(25));
    }

    // Entered as 10, 50 and 40, the partners are listed as 50, 40 and 10, and N is numbered along
    // the new order. Raising the last one from 10 to 90 must move it to the top and number the
    // rows again.
    void ordem_pela_maior_participacao()
    {
        abre(QStringLiteral("60"));
        f.inclui(Socio_PF(CPF_A, "Ana Maria", "10"));
        f.inclui(Socio_PF(CPF_B, "Bruno Costa", "50"));
        f.inclui(Socio_PF(CPF_C, "Carla Dias", "40"));
        QCOMPARE(Coluna(f->Lista(), Nome), (QStringList{"Bruno Costa", "Carla Dias", "Ana Maria"}));
        QCOMPARE(Coluna(f->Lista(), "N"), Sequencia(3));
        // Row 2 is the partner with 10, by the order on screen and not by the order of entry.
        f.seleciona(2);
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        f.preenche(Total, "90");
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(Coluna(f->Lista(), Nome), (QStringList{"Ana Maria", "Bruno Costa", "Carla Dias"}));
        QCOMPARE(Coluna(f->Lista(), "N"), Sequencia(3));
    }

    // ------------------------------------------------------------ sheet 61A

    void criticas_61A_data()
    {
        QTest::addColumn<Valores>("valores");
        QTest::addColumn<QString>("codigo");
        // mid(0, 5) drops the share of capital, and an income is put in its place.
        const Valores pf = Com(Socio_PF().mid(0, 5), Trabalho, "1000");
        const Valores pj = Com(Socio_PJ(CNPJ(Raiz_Alfa + "001")).mid(0, 5), Lucro, "1000");
        QTest::newRow("PF no Brasil sem CPF") << Com(pf, Id, "") << "610010";
        QTest::newRow("PJ no Brasil sem CNPJ") << Com(pj, Id, "") << "610020";
        QTest::newRow("raiz da declarante") << Com(pj, Id, CNPJ("112223330005")) << "610060";
        QTest::newRow("PF nome curto") << Com(pf, Nome, "Ana") << "610100";
        QTest::newRow("PJ nome de algarismos") << Com(pj, Nome, "12345") << "610130";
        QTest::newRow("sem qualificação") << Com(pf, Qualif, "") << "610140";
        // An empty code marks an entry that must be accepted. On sheet 60 the same partner abroad
        // would be stopped for want of a representative (600180).
        QTest::newRow("no exterior sem identificador") << No_Exterior(pf) << "";
    }

    // Handles both outcomes: without a code there must be no message and one row, with a code that
    // message and no row.
    void criticas_61A()
    {
        QFETCH(Valores, valores);
        QFETCH(QString, codigo);
        abre(QStringLiteral("61A"));
        f.inclui(valores);
        if (codigo.isEmpty()) {
            QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
            QCOMPARE(linhas(), 1);
        } else {
            QVERIFY2(Mostrou(ambiente->respostas, codigo), qPrintable(Ultima(ambiente->respostas)));
            QCOMPARE(linhas(), 0);
        }
    }

    void rendimentos_61A_gravados_com_padroes()
    {
        abre(QStringLiteral("61A"));
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        QCOMPARE(oferecidas(), (QStringList{"00", "01", "02", "09", "10", "11", "12", "13", "14", "15", "17"}));
        // Typed with a point for thousands and a comma for decimals, "1.500,25" is stored as
        // 1500.25.
        f.preenche(Com(Com(Socio_PF().mid(0, 5), Trabalho, "1.500,25"), IR, "100"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
        // The text must end right after the last bar: the representative is stored as an empty
        // string, since a NULL would show up as "null".
        QCOMPARE(Teste::Valor("SELECT In_Ficha || '|' || Va_Trabalho || '|' || Va_Juros_Capital || '|' || "
                              "Va_IR_Retido_Fonte || '|' || Va_Percentual_Total || '|' || In_Qualificacao_Repre || '|' || "
                              "ifnull(Nu_CPF_Representante, 'null') FROM "
                              + Tabela)
                     .toString(),
                 QStringLiteral("61A|1500.25|0.0|100.0|0.0|0|"));
    }

    // The lists are separate: a CPF of sheet 60 may be on 61A, but twice on 61A it may not.
    void mesmo_cpf_em_60_e_61A()
    {
        // The rows of the other two sheets are written before the form opens, to show that neither
        // the list nor the duplicate check of 61A takes them in.
        ambiente = std::make_unique<Ambiente>(QStringLiteral("61A"));
        insere_socio("60", CPF_A);
        insere_socio("61B", CPF_B);
        f.abre(SO_Rotinas::Descricao_Rendimentos());
        QCOMPARE(f->Lista().Quantidade(), 0);
        f.inclui(Com(Socio_PF(CPF_A).mid(0, 5), Trabalho, "10"));
        f.inclui(Com(Socio_PF(CPF_B, "Bruno Costa").mid(0, 5), Trabalho, "10"));
        QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
        f.inclui(Com(Socio_PF(CPF_A, "Outra Ana").mid(0, 5), Trabalho, "10"));
        QVERIFY(Mostrou(ambiente->respostas, "610050"));
        // Filtered by sheet, because the table also holds the two rows inserted at the start, four
        // in all.
        QCOMPARE(Conta("SELECT count(*) FROM " + Tabela + " WHERE In_Ficha = '61A'"), 2);
    }

    // The order goes by the sum of the incomes: 80 + 50 = 130 comes before 120 and 100. No single
    // amount of the first partner reaches 100, so an order by one column would not put it on top.
    void ordem_pelo_maior_rendimento_61A()
    {
        abre(QStringLiteral("61A"));
        f.inclui(Com(Socio_PF(CPF_A, "Ana Maria").mid(0, 5), Trabalho, "100"));
        f.inclui(Com(Com(Socio_PF(CPF_B, "Bruno Costa").mid(0, 5), Lucro, "80"), Juros, "50"));
        f.inclui(Com(Socio_PF(CPF_C, "Carla Dias").mid(0, 5), Rendimentos, "120"));
        QCOMPARE(Coluna(f->Lista(), Nome), (QStringList{"Bruno Costa", "Carla Dias", "Ana Maria"}));
        QCOMPARE(Coluna(f->Lista(), "N"), Sequencia(3));
    }

    // ------------------------------------------------------------ sheet 61B

    void dirigentes_61B()
    {
        abre(QStringLiteral("61B"));
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        // Compared with 61A, the partner codes 01, 02 and 09 are gone and 16 is added.
        QCOMPARE(oferecidas(), (QStringList{"00", "10", "11", "12", "13", "14", "15", "16", "17"}));
        // Leaves the identifier out on purpose. The entry stays open after the refusal, so filling
        // in the CPF and pressing Ok again completes it.
        f.preenche({{Nome, "Diretor Um"}, {Qualif, "Diretor"}, {Trabalho, "5000"}});
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, "611010"));
        f.preenche(Id, CPF_A);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(linhas(), 1);
        // Profit and interest on capital were not entered, yet they are stored as zero and not as
        // NULL, which would blank the whole text.
        QCOMPARE(Teste::Valor("SELECT In_Ficha || '|' || Va_Lucro || '|' || Va_Juros_Capital || '|' || In_Qualificacao_Repre FROM "
                              + Tabela)
                     .toString(),
                 QStringLiteral("61B|0.0|0.0|0"));

        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.preenche({{Nome, "Diretor Dois"}, {Qualif, "Presidente"}});
        f.digita_e_sai(Id, CPF_A, Nome);
        QVERIFY(Mostrou(ambiente->respostas, "611050"));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Id)), QString());
        // The refusal on leaving blanked the field, so the CPF is put in again to reach the check
        // on Ok, which must add exactly one message.
        f.preenche(Id, CPF_A);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(Vezes(ambiente->respostas, "611050"), 2);
        // CPF_B with its last check digit changed from 5 to 6.
        f.digita_e_sai(Id, "11144477736", Nome);
        QVERIFY(Mostrou(ambiente->respostas, "611030"));
        QCOMPARE(linhas(), 1);
    }
};

// The .moc after it brings in the meta-object code by which Qt Test finds the private slots and
// pairs each _data slot with its test.
QTEST_MAIN(tst_frmSO_Socios)
#include "tst_frmSO_Socios.moc"
