// The lists whose codes are chosen in a tree: the establishments' gross
// revenue (sheet 54) with the company's total beside it, the assets abroad
// (sheet 59) and the income and payments of non-residents (sheets 52 and 53).
#include "Formulario_Lista_Teste.h"
#include "foundation/Formularios.h"
#include "foundation/RetornaDados.h"
#include "foundation/widgets/Seletor_Arvore.h"
#include "sheets/lists/BE_Rotinas.h"
#include "sheets/lists/RECB_Rotinas.h"
#include "sheets/lists/RP_Ext_Rotinas.h"
#include "sheets/lists/widgets/frmReceitaBrutaEstabelecimento.h"
#include "sheets/model/Config_Fichas.h"
#include "shell/Comandos.h"

#include <QLabel>

using namespace Lista_Teste;

namespace {

// Sheet 54. The declarant is 11.222.333/0001-81; 0002-62 and 0003-43 are other establishments.
const QString Receitas = QStringLiteral("PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA");
// The column names serve twice: as keys of the values given to Insere and Confirma, and as the
// names by which the form's fields are found in f.texto, f.campo and f.lista.
const QString Estab = QStringLiteral("Nu_CNPJ_Estabelecimento"), Receita = QStringLiteral("Va_Receita_Bruta"),
              CNAE = QStringLiteral("Co_CNAE");
// These are the six digits after the root, as they are typed: 0002-62 becomes 000262. The last two
// are check digits that must fit the declarant's root, so another declarant would need other
// values here.
const QString Filial = QStringLiteral("000262"), Outra = QStringLiteral("000343");
const QString Software = QStringLiteral("6201500");

// Sheet 59.
const QString Bens = QStringLiteral("PJ_BENS_EXTERIOR");
const QString Tipo = QStringLiteral("Co_Tipo_Bem"), Pais = QStringLiteral("Co_Pais"), Descricao_Bem = QStringLiteral("No_Descricao"),
              Anterior = QStringLiteral("Va_AnoAnterior"), Calendario = QStringLiteral("Va_AnoCalendario");

// Sheets 52 and 53.
const QString Rendimentos = QStringLiteral("PJ_RENDIMENTOS_PAGAMENTOS_EXT_NRESIDENTES");
const QString Forma = QStringLiteral("Co_Forma_Receb_Pag"), Natureza = QStringLiteral("Co_Natureza_Operacao"),
              Total = QStringLiteral("Va_Total_Periodo");

// The country lists are filled by name, so tests that hold a code turn it into the text to choose.
// It is trimmed as in Textos, otherwise the contains() checks could miss a padded name.
QString Nome_Pais(const char *codigo)
{
    return RetornaDados::Obtem_Nome_Pais(QString::fromLatin1(codigo)).trimmed();
}

// Reads the name from the table itself, so the tests follow the delivered wording and fix only the
// code.
QString Forma_Nome(const char *codigo)
{
    return Teste::Valor(QStringLiteral("SELECT No_Forma_Recebimento FROM CB_FORMA_RECEBIMENTO WHERE Co_Forma_Recebimento = ?"),
                        {QString::fromLatin1(codigo)})
        .toString()
        .trimmed();
}

// Collects the entries of a drop-down list for whole-text comparison. Both sides are trimmed, so
// contains() tells whether a form or country is offered at all.
QStringList Textos(const QComboBox *lista)
{
    QStringList t;
    for (int i = 0; i < lista->count(); ++i)
        t << lista->itemText(i).trimmed();
    return t;
}

}

// Each test opens a form on a declaration of its own, works it with clicks and keys through the
// helpers below, and then compares three things: the messages gathered in ambiente->respostas, the
// focus, and the rows in the table. Qt Test runs the private slots, and calls cleanup after each
// test and each data row.
class tst_frmListas_Arvores : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    // Declared after ambiente, so it is destroyed first: the form goes while its environment still
    // exists. cleanup keeps the same order.
    Formulario f;

    // Opens a list form from its description. The environment is made only when there is none, so
    // a second call in the same test opens another sheet on the same declaration, and its registro
    // argument then has no effect.
    void abre(const QString &ficha, Descricao_Lista descricao, tpNovaDeclaracao registro = Nova())
    {
        // The earlier form is destroyed before the current sheet changes, so it is never alive
        // under another sheet's number.
        f.form.reset();
        if (!ambiente)
            ambiente = std::make_unique<Ambiente>(ficha, registro);
        // The environment knows only the sheet it was made with. A second call, such as 52 and
        // then 53, has to set the current sheet here.
        VarPublica::Ficha_Corrente = ficha;
        f.abre(std::move(descricao));
    }

    // Sheet 54 has a form class of its own, so it does not go through abre. It makes a new
    // environment at each call, and installs the routines before the form is constructed.
    void abre_54(tpNovaDeclaracao registro = Nova())
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("54"), registro);
        RECB_Rotinas::Instala_Rotinas();
        f.form = std::make_unique<frmReceitaBrutaEstabelecimento>();
        f.form->resize(1000, 700);
        f.form->show();
        f.form->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks of the tests depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(f.form.get(), Espera_Maxima_ms));
    }

    // Joins one column, or any SQL expression over the row, into a single text with ';' between
    // rows. The inner SELECT sorts first so that the rows are joined in that order. Real numbers
    // come out with a decimal point, so 100 reads "100.0".
    QString coluna(const QString &tabela, const QString &c, const QString &ordem = QStringLiteral("rowid")) const
    {
        return Teste::Valor(QStringLiteral("SELECT group_concat(%1, ';') FROM (SELECT * FROM %2 ORDER BY %3)").arg(c, tabela, ordem))
            .toString();
    }

    // Counts the whole table, without regard to sheet or declaration. Sheets 52 and 53 share a
    // table, so there it would count both.
    int linhas(const QString &tabela) const { return Conta(QStringLiteral("SELECT count(*) FROM ") + tabela); }

    // Adds one row as a user would. The two codes are typed and then left for the revenue field,
    // because they are checked on leaving. The result is not checked here: after a refusal the row
    // is still being typed, and the caller must look at the messages and cancel.
    void estabelecimento(const QString &seis, const QString &receita, const QString &cnae = Software)
    {
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.digita_e_sai(Estab, seis, Receita);
        f.preenche(Receita, receita);
        f.digita_e_sai(CNAE, cnae, Receita);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    }

    // Adds one asset. Only the type is typed and left, which triggers its check; the country is
    // given by code and chosen by name. As with estabelecimento, the caller checks whether Ok was
    // accepted.
    void bem(const QString &tipo, const char *pais, const QString &descricao, const QString &anterior,
             const QString &calendario)
    {
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.digita_e_sai(Tipo, tipo, Descricao_Bem);
        f.preenche({{Pais, Nome_Pais(pais)}, {Descricao_Bem, descricao}, {Anterior, anterior}, {Calendario, calendario}});
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    }

    // Adds one row to whichever of sheets 52 and 53 is open. Country and form are chosen by name,
    // while the nature is typed and left for the total so that its check runs.
    void rendimento(const char *pais, const char *forma, const QString &natureza, const QString &total)
    {
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.preenche({{Pais, Nome_Pais(pais)}, {Forma, Forma_Nome(forma)}});
        f.digita_e_sai(Natureza, natureza, Total);
        f.preenche(Total, total);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    }

private slots:
    // The form goes before the environment it works on. The modes and the calculation pointer are
    // globals that outlive both, so without this a test would start with what the previous one
    // left.
    void cleanup()
    {
        f.form.reset();
        ambiente.reset();
        for (QString *modo : {&VarPublica::Modo_Lista_RECB, &VarPublica::Modo_Lista_BE, &VarPublica::Modo_Lista_RP_Ext})
            modo->clear();
        Config_Fichas::Calcula_Receita_Bruta_Total = nullptr;
    }

    // ------------------------------------------------------------ sheet 54

    void estabelecimento_repetido_em_qualquer_linha()
    {
        abre_54();
        estabelecimento(Outra, QStringLiteral("200"));
        estabelecimento(Filial, QStringLiteral("100"));
        // The messages accumulate over the test, so a size of 0 means that neither row raised one.
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        // Only the six typed digits are stored, in their order.
        QCOMPARE(coluna(Receitas, Estab, QStringLiteral("N")), QStringLiteral("000262;000343"));
        // The footer adds up the column: 200 + 100.
        QCOMPARE(f->Texto_Rodape(Receita), QStringLiteral("300,00"));

        // The same digits as the second row of the list.
        estabelecimento(Outra, QStringLiteral("5"));
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("540050")));
        QCOMPARE(QApplication::focusWidget(), f.campo(Estab));
        // The refused row is still open for typing. Cancelling drops it, which leaves the two
        // earlier rows.
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);
        QCOMPARE(linhas(Receitas), 2);

        // A changed row that keeps its number is no duplicate.
        f.seleciona(1);
        // Index 1 is the second row in the order of N, 000343 with 200. The duplicate check has to
        // pass over the row being changed, or it would find its own number.
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        f.preenche(Receita, QStringLiteral("250"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        // The mode returns to GRID once Ok is accepted; after a refusal the row would still be in
        // editing.
        QCOMPARE(VarPublica::Modo_Lista_RECB, QStringLiteral("GRID"));
        QCOMPARE(coluna(Receitas, Receita, QStringLiteral("N")), QStringLiteral("100.0;250.0"));
    }

    // The company's total is computed, never typed: it shows as the lists'
    // computed values do (switched off, grey, its figure as legible as a
    // typed one), and a click on it leaves the focus where it was.
    void the_company_total_shows_as_a_computed_value()
    {
        abre_54();
        estabelecimento(Filial, QStringLiteral("100"));
        // The total is a member of the sheet 54 class and not one of the list's fields, hence the
        // cast. It holds because abre_54 always creates that class.
        QLineEdit *total = static_cast<frmReceitaBrutaEstabelecimento *>(f.form.get())->TDBNumber2;
        QVERIFY(!total->isEnabled());
        QCOMPARE(total->palette().color(QPalette::Base), Formularios::Cor_Qt(Formularios::Cor_Cinza));
        // The box is switched off, so it is drawn with the Disabled colours. Comparing that group
        // with the Active colour of a typed field shows that the figure is not paler.
        QCOMPARE(total->palette().color(QPalette::Disabled, QPalette::Text),
                 f.texto(Receita)->palette().color(QPalette::Active, QPalette::Text));
        QWidget *foco = QApplication::focusWidget();
        // Without this, two null pointers would compare equal below and the focus check would
        // prove nothing.
        QVERIFY(foco);
        QTest::mouseClick(total, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), foco);
    }

    void atividade_e_estabelecimento_recusados()
    {
        abre_54();
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        // Check digits that do not fit the root: refused on leaving, the field empty again.
        f.digita_e_sai(Estab, QStringLiteral("000263"), Receita);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("540020")));
        // No number had been accepted before, so there is nothing to go back to. The activity code
        // below does have an earlier value, and gets it back.
        QCOMPARE(Formularios::Valor_Campo(f.texto(Estab)), QString());
        QCOMPARE(QApplication::focusWidget(), f.campo(Estab));
        f.digita_e_sai(Estab, Filial, Receita);

        auto *rotulo = f->Rotulo_Codigo(CNAE);
        f.digita_e_sai(CNAE, Software, Receita);
        QCOMPARE(rotulo->text(), QStringLiteral("Desenvolvimento de programas de computador sob encomenda"));
        // Both codes are refused on leaving. The field returns to the last accepted code, and the
        // description beside it must still belong to that code.
        for (const QString &codigo : {QStringLiteral("0000000"), QStringLiteral("9999999")}) {
            f.digita_e_sai(CNAE, codigo, Receita);
            QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("020070")));
            QCOMPARE(Formularios::Valor_Campo(f.texto(CNAE)), Software);
            QCOMPARE(QApplication::focusWidget(), f.campo(CNAE));
            QVERIFY(rotulo->text().startsWith(u"Desenvolvimento"));
        }
        // On Ok too.
        QCOMPARE(Confirma(f->Lista(), {{Estab, Filial}, {Receita, QStringLiteral("10")}, {CNAE, QStringLiteral("0000000")}}),
                 QStringLiteral("020070"));
        // The row was begun but never accepted, so nothing reached the table.
        QCOMPARE(linhas(Receitas), 0);
    }

    void receita_zero_avisa_e_grava()
    {
        abre_54();
        estabelecimento(Filial, QStringLiteral("0"));
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("540040")));
        // The mask keeps bits 4 to 6 of the style. A result of 64 means that bit 6 is set and the
        // other two are clear; the remaining bits are not compared.
        QCOMPARE(ambiente->respostas.pedidos.last().estilo & 0x70, 64);
        // The row is stored in spite of the message: a revenue of zero is pointed out, not
        // refused.
        QCOMPARE(linhas(Receitas), 1);
    }

    // The activity tree has three levels here: group, class and activity. Making an item current
    // is what chooses it, and only the activity may fill the field.
    void cabecalho_da_arvore_nao_escolhe()
    {
        abre_54();
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("cmdAtEcon")), Qt::LeftButton);
        Seletor_Arvore *arvore = f->Arvore(CNAE);
        QVERIFY(arvore->isVisible());
        QTreeWidgetItem *grupo = arvore->topLevelItem(0);
        arvore->setCurrentItem(grupo);
        arvore->setCurrentItem(grupo->child(0));   // a class
        QCOMPARE(Formularios::Valor_Campo(f.texto(CNAE)), QString());
        QTreeWidgetItem *atividade = grupo->child(0)->child(0);
        arvore->setCurrentItem(atividade);
        // An activity's text starts with its seven-digit code, then three characters of separator,
        // so the description starts at position 10.
        QCOMPARE(Formularios::Valor_Campo(f.texto(CNAE)), atividade->text(0).left(7));
        QCOMPARE(f->Rotulo_Codigo(CNAE)->text(), atividade->text(0).mid(10));
    }

    void total_da_empresa_fora_da_faixa()
    {
        // The environment is built here and not by abre_54, because the rows must be in the tables
        // before the form opens and computes the total.
        ambiente = std::make_unique<Ambiente>(QStringLiteral("54"), Nova(QStringLiteral("2")));
        Insere(QStringLiteral("PJ_IR_LUCRO_PRESUMIDO"), ambiente->declaracao,
               {{{QStringLiteral("In_Trimestre"), 1}, {QStringLiteral("In_Coluna"), 1}, {QStringLiteral("Linha_01"), 1e12}}});
        Insere(Receitas, ambiente->declaracao,
               {{{Estab, Filial}, {Receita, 10}, {CNAE, Software}, {QStringLiteral("N"), 1}}});
        // Starts from a value other than 0, so that the 0 read further down can only have been
        // written by the form.
        Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET Va_RBT = 5"), {});
        // Drops whatever was gathered during the preparation, so only messages from opening the
        // form count.
        ambiente->respostas.pedidos.clear();
        RECB_Rotinas::Instala_Rotinas();
        f.form = std::make_unique<frmReceitaBrutaEstabelecimento>();
        f.form->show();
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get(), Espera_Maxima_ms));
        // The message may come after the window is already active, so it is awaited and not read
        // once.
        QTRY_VERIFY_WITH_TIMEOUT(Mostrou(ambiente->respostas, QStringLiteral("540080")), Espera_Maxima_ms);
        auto *form = static_cast<frmReceitaBrutaEstabelecimento *>(f.form.get());
        QCOMPARE(form->TDBNumber2->text(), QStringLiteral("0,00"));
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT Va_RBT FROM DECLARACAO")).toDouble(), 0.0);
        // Only the company's total is set to 0; the establishment's row keeps its 10.
        QCOMPARE(coluna(Receitas, Receita), QStringLiteral("10.0"));

        // In range, the total is shown and stored when the form closes.
        Banco::Executa(QStringLiteral("UPDATE PJ_IR_LUCRO_PRESUMIDO SET Linha_01 = 1234.5 WHERE Linha_01 > 0"), {});
        // Nothing but the closing follows the change in the table, so 1234.5 can only be stored if
        // closing computes the total again.
        f.form->close();
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT Va_RBT FROM DECLARACAO")).toDouble(), 1234.5);
    }

    void limite_de_linhas_e_fechamento_com_linha_pendente()
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("54"));
        QList<QVariantMap> muitas;
        // Makes 9998 different numbers, 100000 to 109997. None of them is 000262, so the row added
        // by hand below is no duplicate.
        for (int i = 0; i < 9998; ++i)
            muitas << QVariantMap{{Estab, QString::number(100000 + i)}, {Receita, 1}, {CNAE, Software}};
        Insere(Receitas, ambiente->declaracao, muitas);
        RECB_Rotinas::Instala_Rotinas();
        f.form = std::make_unique<frmReceitaBrutaEstabelecimento>();
        f.form->show();
        // With 9998 rows there is still room for one. The row added below makes 9999, and the
        // button then goes off.
        QVERIFY(f->cmdIncluir->isEnabled());
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        // Closing the program now would lose the row being typed.
        QVERIFY(!Comandos::Permite_Fechamento());
        f.digita_e_sai(Estab, Filial, Receita);
        f.preenche(Receita, QStringLiteral("1"));
        f.digita_e_sai(CNAE, Software, Receita);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(linhas(Receitas), 9999);
        // Once Ok has stored the row nothing is pending, and the program may close again.
        QVERIFY(Comandos::Permite_Fechamento());
        QVERIFY(!f->cmdIncluir->isEnabled());
    }

    // ------------------------------------------------------------ sheet 59

    void bens_legendas_ordem_e_nomes()
    {
        abre(QStringLiteral("59"), BE_Rotinas::Descricao());
        // The caption names the year before the declaration's: for a declaration of 2014 it would
        // read 31/12/2013.
        const QString ano = QString::number(RetornaDados::Obtem_Ano_Declaracao().toInt() - 1);
        const QString legenda = QStringLiteral("Valor em 31/12/") + ano + QStringLiteral(" (R$)");
        QCOMPARE(f->Lista().Modelo().headerData(3, Qt::Horizontal).toString(), legenda);
        QVERIFY(!Textos(f.lista(Pais)).contains(Nome_Pais("105")));

        bem(QStringLiteral("0101"), "249", QStringLiteral("Terreno em Miami"), QStringLiteral("10"), QStringLiteral("0"));
        // A type name of 51 characters: 35 on screen, whole in the row.
        bem(QStringLiteral("0202"), "023", QStringLiteral("Quotas da GmbH"), QStringLiteral("0"), QStringLiteral("500"));
        // In each of these rows one value is 0 and the other is not, which raises no message.
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        // The label is cut to its first 35 characters plus "...", while the name stored in the
        // row, checked next, stays whole.
        QCOMPARE(f->Rotulo_Codigo(Tipo)->text(), QStringLiteral("Quotas ou ações de sociedade contro..."));
        // Nu_Ordem follows neither the order of entry nor the type code: 0202, entered last, gets
        // number 1.
        QCOMPARE(coluna(Bens, QStringLiteral("No_Tipo_Bem || '/' || No_Pais || '/' || Nu_Ordem"), QStringLiteral("Nu_Ordem")),
                 QStringLiteral("Quotas ou ações de sociedade controlada no exterior/ALEMANHA/1;Terreno/ESTADOS UNIDOS/2"));
        QCOMPARE(f->Texto_Rodape(Calendario), QStringLiteral("500,00"));
    }

    // The last column is the message expected on Ok; an empty one means that the row is accepted.
    // The two values are refused only when both are 0, so each is also tried alone as 0.
    void bens_criticas_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("anterior");
        QTest::addColumn<QString>("calendario");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("both values 0") << "0101" << "Terreno" << "0" << "0" << "590050";
        QTest::newRow("start value 0") << "0101" << "Terreno" << "0" << "1" << "";
        QTest::newRow("end value 0") << "0101" << "Terreno" << "1" << "0" << "";
        QTest::newRow("two characters") << "0101" << "Te" << "1" << "1" << "590040";
        QTest::newRow("a class") << "0000" << "Terreno" << "1" << "1" << "590015";
        QTest::newRow("unknown type") << "0999" << "Terreno" << "1" << "1" << "590015";
    }

    // Hands the values straight to the list through Confirma, without leaving any field, so these
    // are the checks made on Ok. The country is therefore given by its code and not by the name
    // shown in the list.
    void bens_criticas()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, descricao);
        QFETCH(QString, anterior);
        QFETCH(QString, calendario);
        QFETCH(QString, codigo);
        abre(QStringLiteral("59"), BE_Rotinas::Descricao());
        f->Lista().Inclui_Registro();
        const QString falha = Confirma(f->Lista(), {{Tipo, tipo}, {Pais, QStringLiteral("249")}, {Descricao_Bem, descricao},
                                                    {Anterior, anterior}, {Calendario, calendario}});
        QCOMPARE(falha, codigo);
        QCOMPARE(linhas(Bens), codigo.isEmpty() ? 1 : 0);
    }

    void bens_tipo_recusado_ao_sair_e_arvore()
    {
        abre(QStringLiteral("59"), BE_Rotinas::Descricao());
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        // An accepted type comes first, so that the refusal of 0000 has something to restore.
        f.digita_e_sai(Tipo, QStringLiteral("0102"), Descricao_Bem);
        f.digita_e_sai(Tipo, QStringLiteral("0000"), Descricao_Bem);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("590015")));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Tipo)), QStringLiteral("0102"));
        QCOMPARE(f->Rotulo_Codigo(Tipo)->text(), QStringLiteral("Edificação"));
        QCOMPARE(QApplication::focusWidget(), f.campo(Tipo));

        QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("cmdTipoAtivo")), Qt::LeftButton);
        Seletor_Arvore *arvore = f->Arvore(Tipo);
        arvore->setCurrentItem(arvore->topLevelItem(1));   // a class chooses nothing
        QCOMPARE(Formularios::Valor_Campo(f.texto(Tipo)), QStringLiteral("0102"));
        // This tree has two levels, so a child of a top item is already a type. Child 1 of the
        // second class is 0202.
        arvore->setCurrentItem(arvore->topLevelItem(1)->child(1));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Tipo)), QStringLiteral("0202"));
    }

    // The type tree left by a key, over an empty type or "0101": the focus
    // back in the type, and "0102" typed at once is the row's type; the
    // country and the rest stay as filled (Tab would have gone on to the
    // country's list, Shift+Tab to the "...").
    void bens_tipo_digitado_apos_deixar_a_arvore_data() { Linhas_Saida_Arvore(QStringLiteral("0101")); }

    // Each data row gives the type already filled in (or none), whether the tree is opened by keys
    // or by mouse, and the key that leaves it.
    void bens_tipo_digitado_apos_deixar_a_arvore()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, teclas);
        QFETCH(int, saida);
        abre(QStringLiteral("59"), BE_Rotinas::Descricao());
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        if (!codigo.isEmpty())
            f.digita_e_sai(Tipo, codigo, Descricao_Bem);
        f.preenche({{Pais, Nome_Pais("249")}, {Descricao_Bem, QStringLiteral("Terreno")}, {Anterior, QStringLiteral("10")},
                    {Calendario, QStringLiteral("20")}});
        Seletor_Arvore *arvore = f.abre_arvore(Tipo, QStringLiteral("cmdTipoAtivo"), teclas);
        QVERIFY(arvore);
        // The key is sent through the window, not to a chosen widget, so it arrives where a user's
        // key would.
        Tecla_Pela_Janela(f.form.get(), saida);
        QVERIFY(arvore->isHidden());
        QCOMPARE(QApplication::focusWidget(), f.campo(Tipo));
        // No field is named, so the digits reach the type only if the focus really came back. They
        // must also replace an earlier 0101, not be added to it.
        Digita_Pela_Janela(f.form.get(), QStringLiteral("0102"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        QCOMPARE(coluna(Bens, QStringLiteral("Co_Tipo_Bem || '/' || Co_Pais || '/' || No_Descricao || '/' || Va_AnoAnterior "
                                             "|| '/' || Va_AnoCalendario")),
                 QStringLiteral("0102/249/Terreno/10.0/20.0"));
    }

    void bens_limite_legal_por_coluna()
    {
        abre(QStringLiteral("59"), BE_Rotinas::Descricao());
        Insere(Bens, ambiente->declaracao,
               {{{Tipo, QStringLiteral("0101")}, {Pais, QStringLiteral("249")}, {Descricao_Bem, QStringLiteral("Terreno")},
                 {Anterior, 0}, {Calendario, 999999999999.99}}});
        // Insere writes to the table behind the list's back. The list has to load the row before
        // it can count it in the sum.
        f->Lista().Carrega_Lista();
        // The calendar column would reach 999999999999.99 + 0.01 = 1000000000000.00, while the
        // other adds up to only 5. The focus on the calendar value shows that each column is
        // summed on its own.
        bem(QStringLiteral("0102"), "249", QStringLiteral("Casa"), QStringLiteral("5"), QStringLiteral("0,01"));
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("001455")));
        QCOMPARE(QApplication::focusWidget(), f.campo(Calendario));
        QCOMPARE(linhas(Bens), 1);
    }

    // ------------------------------------------------------------ sheets 52 and 53

    void rendimentos_e_pagamentos_em_listas_separadas()
    {
        abre(QStringLiteral("52"), RP_Ext_Rotinas::Descricao());
        // The two sheets offer different forms: 4 is only in the list of sheet 52 and 5 only in
        // that of sheet 53, as the second half of the test confirms.
        QVERIFY(!Textos(f.lista(Forma)).contains(Forma_Nome("5")));
        QVERIFY(Textos(f.lista(Forma)).contains(Forma_Nome("4")));
        QVERIFY(!Textos(f.lista(Pais)).contains(Nome_Pais("105")));
        rendimento("249", "1", QStringLiteral("10001"), QStringLiteral("100"));
        rendimento("023", "1", QStringLiteral("10001"), QStringLiteral("300"));
        // The same country and nature with another form is another row.
        rendimento("249", "2", QStringLiteral("10001"), QStringLiteral("200"));
        QCOMPARE(ambiente->respostas.pedidos.size(), 0);
        // The same three codes as the last row of the list.
        rendimento("249", "1", QStringLiteral("10001"), QStringLiteral("500"));
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("520060")));
        QCOMPARE(QApplication::focusWidget(), f.campo(Pais));
        QTest::mouseClick(f->cmdCancelar, Qt::LeftButton);

        // A changed row keeps its country's name too.
        f.seleciona(0);
        // Row 0 is Germany, as the rows are kept by country name and not in order of entry. Its
        // new country, China, also sorts before the United States, so it ends as number 1.
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
        f.preenche(Pais, Nome_Pais("160"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(VarPublica::Modo_Lista_RP_Ext, QStringLiteral("GRID"));

        // The environment stays, so the rows of sheet 52 are still in the shared table. An empty
        // list here shows that each sheet loads only its own.
        abre(QStringLiteral("53"), RP_Ext_Rotinas::Descricao());
        QCOMPARE(f->Lista().Quantidade(), 0);
        QVERIFY(!Textos(f.lista(Forma)).contains(Forma_Nome("4")));
        QVERIFY(Textos(f.lista(Forma)).contains(Forma_Nome("5")));
        rendimento("249", "1", QStringLiteral("10001"), QStringLiteral("50"));
        rendimento("023", "1", QStringLiteral("10001"), QStringLiteral("70"));
        // The one message is still the duplicate of sheet 52. The first row here repeats codes
        // used there, so duplicates are sought within one sheet only.
        QCOMPARE(ambiente->respostas.pedidos.size(), 1);

        // N starts at 1 in each sheet and follows the country's name: in sheet 53 Germany was
        // entered second and is number 1.
        QCOMPARE(coluna(Rendimentos, QStringLiteral("In_Ficha || '/' || N || '/' || No_Pais"), QStringLiteral("In_Ficha, N")),
                 QStringLiteral("52/1/CHINA, REPUBLICA POPULAR;52/2/ESTADOS UNIDOS;52/3/ESTADOS UNIDOS;"
                                "53/1/ALEMANHA;53/2/ESTADOS UNIDOS"));
    }

    void natureza_recusada_e_descricao_do_rotulo()
    {
        abre(QStringLiteral("53"), RP_Ext_Rotinas::Descricao());
        // Natures of 59 and 60 characters beside the delivered ones.
        const QString n59 = QString(58, u'a') + u'b', n60 = QString(59, u'c') + u'd';
        Banco::Executa(QStringLiteral("INSERT INTO CB_NATUREZA_OPERACAO VALUES ('40001', ?, '04', 1), ('40002', ?, '04', 2)"),
                       {n59, n60});
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        QLabel *rotulo = f->Rotulo_Codigo(Natureza);
        // With no previous code the field comes back empty, and Ok asks for one.
        for (const QString &codigo : {QStringLiteral("00000"), QStringLiteral("99999")}) {
            f.digita_e_sai(Natureza, codigo, Total);
            QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("530035")));
            QCOMPARE(Formularios::Valor_Campo(f.texto(Natureza)), QString());
            QCOMPARE(QApplication::focusWidget(), f.campo(Natureza));
        }
        f.preenche({{Pais, Nome_Pais("249")}, {Forma, Forma_Nome("1")}, {Total, QStringLiteral("1")}});
        // The nature is the only field still empty, and an empty one has its own message, 530030,
        // apart from the 530035 of an unknown code.
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("530030")));

        f.digita_e_sai(Natureza, QStringLiteral("40001"), Total);
        QCOMPARE(rotulo->text(), n59);
        f.digita_e_sai(Natureza, QStringLiteral("40002"), Total);
        // The dots start at 60 characters: a name of 59 is shown as it is, while one of exactly 60
        // keeps all its letters and still gets "...".
        QCOMPARE(rotulo->text(), n60.left(60) + QStringLiteral("..."));
        f.digita_e_sai(Natureza, QStringLiteral("00000"), Total);
        // Now there is an accepted code to return to, unlike in the loop above, where the field
        // came back empty.
        QCOMPARE(Formularios::Valor_Campo(f.texto(Natureza)), QStringLiteral("40002"));

        // A heading of the tree chooses nothing.
        QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("cmdNatOper")), Qt::LeftButton);
        Seletor_Arvore *arvore = f->Arvore(Natureza);
        arvore->setCurrentItem(arvore->topLevelItem(0));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Natureza)), QStringLiteral("40002"));
        // Child 1 of the first heading is the nature 10002. Choosing it replaces 40002 without any
        // typing.
        arvore->setCurrentItem(arvore->topLevelItem(0)->child(1));
        QCOMPARE(Formularios::Valor_Campo(f.texto(Natureza)), QStringLiteral("10002"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is declared
// in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(tst_frmListas_Arvores)
#include "tst_frmListas_Arvores.moc"
