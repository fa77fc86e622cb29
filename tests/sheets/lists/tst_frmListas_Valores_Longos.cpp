// Amounts too long for a declaration typed into every amount field of every
// record list the program registers, as the user types them: a click into the
// field, the digits, Tab; then again with a click on Ok. Each is refused with
// the range's message, the field given back, the row left in edit and nothing
// stored; the largest amount of a declaration is taken. A field that the row's
// choices lock is opened first by the choice that opens it.
#include "../forms/Grade_Teste.h"
#include "Janela_Principal_Teste.h"
#include "sheets/lists/Familias_Listas.h"
#include "sheets/lists/widgets/Registro_Fichas_Listas.h"
#include "sheets/lists/widgets/frmListaRegistros.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"
#include "shell/Tree_View.h"
#include "foundation/widgets/Formularios_Janela.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

using namespace Grade_Teste;

namespace {

const QString Fora_Da_Faixa = QStringLiteral("001455");
const QString Maior_Valor = QStringLiteral("999999999999,99");

// Every answer of the questionnaire "1": the tree shows every list it can.
QStringList Todas_Respostas()
{
    QStringList respostas;
    for (const char *coluna : tpDeclaracao::Colunas_Respostas)
        respostas << QString::fromLatin1(coluna);
    return respostas;
}

QString Noves(int n)
{
    return QString(n, u'9');
}

bool Mostrou(const ScriptedResponder &r, const QString &codigo)
{
    return !r.pedidos.isEmpty()
           && r.pedidos.last().texto.startsWith(Geral::Obtem_Mensagem(codigo).section(u'#', 0, 0));
}

bool Tem_Valor(const Descricao_Lista &d)
{
    return std::any_of(d.campos.cbegin(), d.campos.cend(),
                       [](const Campo_Lista &c) { return c.tipo == Campo_Lista::Numero; });
}

// The sheets of the registered record lists that have an amount field, each
// list's description built for its sheet, as its form builds it.
QStringList Fichas_Com_Valores()
{
    QStringList fichas;
    for (const Familias_Listas::Descreve descreve : Familias_Listas::Todas())
        for (const QString &ficha : Tree_View::Fichas_Formulario(descreve().formulario)) {
            const QScopedValueRollback corrente(VarPublica::Ficha_Corrente, ficha);
            if (Tem_Valor(descreve()))
                fichas << ficha;
        }
    return fichas;
}

// A control of the row the user can reach: switched on and shown.
template<typename Controle>
Controle *Ao_Alcance(frmListaRegistros *form, const Campo_Lista &c)
{
    auto *w = qobject_cast<Controle *>(form->Campo(c.coluna));
    return w && w->isEnabled() && w->isVisibleTo(form) ? w : nullptr;
}

// Ticks, one at a time, the row's boxes not ticked, until the field opens;
// a box that opens nothing is let go again.
bool Abre_Por_Marca(frmListaRegistros *form, const QWidget *campo)
{
    for (const Campo_Lista &c : form->Lista().Descricao().campos) {
        QCheckBox *marca = c.tipo == Campo_Lista::Marca ? Ao_Alcance<QCheckBox>(form, c) : nullptr;
        if (!marca || marca->isChecked())
            continue;
        QTest::mouseClick(marca, Qt::LeftButton, {}, QPoint(marca->height() / 2, marca->height() / 2));
        if (campo->isEnabled())
            return true;
        if (marca->isEnabled() && marca->isChecked())
            QTest::mouseClick(marca, Qt::LeftButton, {}, QPoint(marca->height() / 2, marca->height() / 2));
    }
    return false;
}

// Opens a field that the row's choices lock, as the user does: goes down each
// choice list with the arrow key, item by item, and for each item also ticks
// the boxes it lets in, until the field opens. False when nothing opens it.
bool Abre_Campo(frmListaRegistros *form, const QWidget *campo)
{
    for (const Campo_Lista &c : form->Lista().Descricao().campos) {
        QComboBox *lista = c.tipo == Campo_Lista::Escolha ? Ao_Alcance<QComboBox>(form, c) : nullptr;
        if (!lista)
            continue;
        QTest::keyClick(lista, Qt::Key_Home);
        int anterior = -1;
        do {
            if (campo->isEnabled() || Abre_Por_Marca(form, campo))
                return true;
            anterior = lista->currentIndex();
            QTest::keyClick(lista, Qt::Key_Down);
        } while (lista->currentIndex() != anterior);
    }
    return Abre_Por_Marca(form, campo);
}

}

class tst_frmListas_Valores_Longos : public Teste_Janela_Principal
{
    Q_OBJECT

    // A declaration that has the sheet, with an IPI establishment for the
    // lists that hang on one, open in the main window.
    bool declara(const QString &ficha)
    {
        QStringList respostasDeclaracao = Todas_Respostas();
        // The directors' sheet 61B is an immune or exempt entity's.
        if (ficha == u"61B")
            respostasDeclaracao << QStringLiteral("In_Forma_Tributacao=6") << QStringLiteral("In_Forma_Apuracao=3")
                                << QStringLiteral("In_Tipo_Entidade_Imunes_Isentas=01");
        // The successors' sheet 66, with their shares: a company split among several.
        if (ficha == u"66")
            respostasDeclaracao << QStringLiteral("In_Situacao_Declaracao=1") << QStringLiteral("In_Evento=5")
                                << QStringLiteral("Da_Evento=30062011");
        if (Declaracao(respostasDeclaracao) <= 0 || Estabelecimento(QStringLiteral("000262")) <= 0)
            return false;
        Geral::Reabre_Visao_Declaracao(0);
        return true;
    }

    // The sheet's list opened by a click on its node.
    frmListaRegistros *abre(const QString &ficha)
    {
        if (!Arvore_Teste::Clica_Codigo_Ficha(*janela, ficha))
            return nullptr;
        return qobject_cast<frmListaRegistros *>(janela->Formulario_Ficha());
    }

    // A row of the list's own with nothing but its place, stored as another
    // program would, and the list opened again to show it.
    frmListaRegistros *abreComLinha(const QString &ficha, frmListaRegistros *form,
                                    const QVariantHash &plantados = {})
    {
        return abreComLinhas(ficha, form, {plantados});
    }

    // The same with a row for each set of values, numbered in their order.
    frmListaRegistros *abreComLinhas(const QString &ficha, frmListaRegistros *form,
                                     const QList<QVariantHash> &linhas)
    {
        const Lista_Registros &lista = form->Lista();
        const Descricao_Lista &d = lista.Descricao();
        for (qsizetype n = 0; n < linhas.size(); ++n) {
            QStringList colunas{d.pai.isEmpty() ? QStringLiteral("In_Declaracao") : d.pai};
            QVariantList valores{d.pai.isEmpty() ? QVariant(User_Types_Public::Declaracao_Corrente.In_Declaracao)
                                                 : d.valorPai()};
            if (!d.numero.isEmpty())
                colunas << d.numero, valores << n + 1;
            if (d.porFicha)
                colunas << QStringLiteral("In_Ficha"), valores << lista.Ficha();
            for (auto it = linhas[n].cbegin(); it != linhas[n].cend(); ++it)
                colunas << it.key(), valores << it.value();
            if (!Banco::Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(lista.Tabela(), colunas.join(u','),
                                         QStringList(colunas.size(), QStringLiteral("?")).join(u',')),
                                valores))
                return nullptr;
        }
        Geral::Reabre_Visao_Declaracao(0);
        return abre(ficha);
    }

    // The list's table as stored, row by row.
    static QStringList Linhas(frmListaRegistros *form)
    {
        QSqlQuery q(Banco::db());
        QStringList linhas;
        if (!q.exec(QStringLiteral("SELECT * FROM ") + form->Lista().Tabela()))
            return {q.lastError().text()};
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << q.value(i).toString();
            linhas << campos.join(u'|');
        }
        return linhas;
    }

    // A column of the list's one row as SQLite holds it: its literal, which
    // tells a text ('1,234') from a real (1.234).
    static QString Guardado(frmListaRegistros *form, const QString &coluna)
    {
        QSqlQuery q(Banco::db());
        if (!q.exec(QStringLiteral("SELECT quote(%1) FROM %2").arg(coluna, form->Lista().Tabela())) || !q.next())
            return q.lastError().text();
        return q.value(0).toString();
    }

    // The text the grid shows in a column of its current row.
    static QString Celula(frmListaRegistros *form, const QString &coluna)
    {
        auto *delegado = dynamic_cast<DelegadoColunasFicha *>(form->grade->itemDelegate());
        const int indice = form->Lista().Modelo().record().indexOf(coluna);
        if (!delegado || indice < 0 || form->Lista().Quantidade() == 0)
            return QStringLiteral("<no cell>");
        return delegado->texto(form->Lista().Modelo().index(0, indice));
    }

    // Clicks into the field and types the text over what it holds.
    static void Digita(QLineEdit *campo, const QString &texto)
    {
        QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(campo->width() / 2, campo->height() / 2));
        campo->selectAll();
        QTest::keyClicks(campo, texto);
    }

private slots:
    void init()
    {
        Registro_Fichas_Listas::Registra();
        abreJanela();
    }

    void cleanup()
    {
        fechaJanela();
        User_Types_Public::Limpa_Estabelecimento_Corrente();
    }

    // Every registered list is a sheet of the tree, so that the table below
    // takes it.
    void every_registered_list_shows_a_sheet()
    {
        for (const Familias_Listas::Descreve descreve : Familias_Listas::Todas())
            QVERIFY2(!Tree_View::Fichas_Formulario(descreve().formulario).isEmpty(), qPrintable(descreve().formulario));
        QVERIFY(!Fichas_Com_Valores().isEmpty());
    }

    void long_amounts_are_refused_in_every_list_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<bool>("alteracao");
        for (const QString &ficha : Fichas_Com_Valores())
            for (const bool alteracao : {false, true})
                QTest::addRow("%s %s", qPrintable(ficha), alteracao ? "Alterar" : "Incluir") << ficha << alteracao;
    }

    void long_amounts_are_refused_in_every_list()
    {
        QFETCH(QString, ficha);
        QFETCH(bool, alteracao);
        QVERIFY(declara(ficha));
        frmListaRegistros *form = abre(ficha);
        QVERIFY2(form, qPrintable(QStringLiteral("sheet %1 not opened as a list").arg(ficha)));
        if (alteracao) {
            form = abreComLinha(ficha, form);
            QVERIFY(form);
            QCOMPARE(form->Lista().Quantidade(), 1);
        }
        const QStringList linhas = Linhas(form);
        QTest::mouseClick(alteracao ? form->cmdAlterar : form->cmdIncluir, Qt::LeftButton);
        QVERIFY(form->Lista().Editando());
        const Descricao_Lista &d = form->Lista().Descricao();
        // Values the list computes are never typed.
        const QStringList calculados = d.bloqueados ? d.bloqueados() : QStringList();
        int campos = 0;
        for (const Campo_Lista &c : d.campos) {
            auto *campo = qobject_cast<QLineEdit *>(form->Campo(c.coluna));
            if (c.tipo != Campo_Lista::Numero || !campo || !campo->isVisibleTo(form) || calculados.contains(c.coluna))
                continue;
            QVERIFY2(campo->isEnabled() || Abre_Campo(form, campo),
                     qPrintable(c.coluna + QStringLiteral(": no choice opens it")));
            ++campos;
            QStringList longos{Noves(15), Noves(17), Noves(20)};
            if (c.sinalMenos)
                longos << u'-' + Noves(15);
            const QString antes = campo->text();
            for (const QString &longo : std::as_const(longos)) {
                const QString nome = c.coluna + QStringLiteral(" ") + longo + QStringLiteral(": ");
                for (QWidget *saida : {static_cast<QWidget *>(nullptr), static_cast<QWidget *>(form->cmdOk)}) {
                    respostas->pedidos.clear();
                    Digita(campo, longo);
                    QVERIFY2(campo->text().count(u'9') >= 15, qPrintable(nome + campo->text()));
                    if (saida)
                        QTest::mouseClick(saida, Qt::LeftButton);
                    else
                        QTest::keyClick(campo, Qt::Key_Tab);
                    QVERIFY2(respostas->pedidos.size() == 1 && Mostrou(*respostas, Fora_Da_Faixa),
                             qPrintable(nome + QString::number(respostas->pedidos.size())));
                    QCOMPARE(QApplication::focusWidget(), campo);
                    QCOMPARE(campo->text(), antes);
                    QVERIFY(form->Lista().Editando());
                }
                // What is typed next replaces the value given back.
                QTest::keyClick(campo, Qt::Key_1);
                QCOMPARE(campo->text(), QStringLiteral("1"));
            }
            // An amount field takes the largest amount of a declaration as typed.
            if (c.mascara == Formato_Padrao_Grade) {
                respostas->pedidos.clear();
                Digita(campo, Maior_Valor);
                QTest::keyClick(campo, Qt::Key_Tab);
                QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(c.coluna));
                QCOMPARE(campo->text(), QStringLiteral("999.999.999.999,99"));
            }
        }
        QVERIFY2(campos > 0, "no amount field to type into");
        QTest::mouseClick(form->cmdCancelar, Qt::LeftButton);
        QVERIFY(!form->Lista().Editando());
        QCOMPARE(Linhas(form), linhas);
    }

    // A stored amount that no amount reads, left by another program: the
    // list opens with one message naming its row and field, and the grid and
    // the edit field show it as it stands; Alterar and Ok refuse it until it
    // is mended.
    void damaged_stored_amounts_show_as_they_stand_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QVariant>("plantado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("62 beyond an amount") << "62" << "Va_Total" << "Valor" << QVariant(1e15)
                                             << "1000000000000000" << Fora_Da_Faixa;
        QTest::newRow("63 below an amount") << "63" << "Va_Patrimonio" << QString::fromUtf8("Patrimônio")
                                            << QVariant(-9.3e14) << "-930000000000000" << Fora_Da_Faixa;
        QTest::newRow("66 beyond an amount")
            << "66" << "Va_Percentual_Patrimonio_Liquido" << QString::fromUtf8("Percentual do Patrimônio Líquido (%)")
            << QVariant(1e15) << "1000000000000000" << Fora_Da_Faixa;
        QTest::newRow("59 under a footer") << "59" << "Va_AnoCalendario" << "" << QVariant(1e15)
                                           << "1000000000000000" << Fora_Da_Faixa;
        QTest::newRow("62 grouped text") << "62" << "Va_Total" << "Valor" << QVariant(QStringLiteral("1,234"))
                                         << "1,234" << QStringLiteral("001464");
    }

    void damaged_stored_amounts_show_as_they_stand()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, coluna);
        QFETCH(QString, legenda);
        QFETCH(QVariant, plantado);
        QFETCH(QString, mostrado);
        QFETCH(QString, codigo);
        QVERIFY(declara(ficha));
        frmListaRegistros *form = abre(ficha);
        QVERIFY(form);
        respostas->pedidos.clear();
        form = abreComLinha(ficha, form, {{coluna, plantado}});
        QVERIFY(form);
        QCOMPARE(form->Lista().Quantidade(), 1);
        QVERIFY(QTest::qWaitFor([&] { return !respostas->pedidos.isEmpty(); }, Espera_Maxima_ms));
        QVERIFY(Espera_Temporizadores(0));   // no second box follows
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY2(Mostrou(*respostas, codigo), qPrintable(respostas->pedidos.last().texto));
        for (const Campo_Lista &c : form->Lista().Descricao().campos)
            if (c.coluna == coluna && legenda.isEmpty())
                legenda = c.legenda;
        const QString detalhe = respostas->pedidos.last().detalhe;
        QVERIFY2(detalhe.contains(QStringLiteral("Registro 1")) && detalhe.contains(legenda)
                     && detalhe.contains(mostrado),
                 qPrintable(detalhe));
        QCOMPARE(Celula(form, coluna), mostrado);
        // A total with a damaged value in it is not shown.
        QCOMPARE(form->Texto_Rodape(coluna), QString());
        auto *campo = qobject_cast<QLineEdit *>(form->Campo(coluna));
        QVERIFY(campo);
        QCOMPARE(campo->text(), mostrado);

        // Changed, the field shows it still, and Ok refuses it as it stands.
        QTest::mouseClick(form->cmdAlterar, Qt::LeftButton);
        QVERIFY(form->Lista().Editando());
        QCOMPARE(campo->text(), mostrado);
        if (codigo != Fora_Da_Faixa)
            return;
        respostas->pedidos.clear();
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        QVERIFY(!respostas->pedidos.isEmpty() && Mostrou(*respostas, Fora_Da_Faixa));
        QVERIFY(form->Lista().Editando());
        QCOMPARE(campo->text(), mostrado);
    }

    // The footer of a list over a damaged amount and a sound one in the same
    // column (sheet 59, the assets abroad, sums both its amount columns):
    // the list opens with the one message naming the value, and no other box;
    // that column's total is blank, the other column's is shown. A value no
    // amount holds never reaches a sum (it overflowed SQLite's integers), and
    // a grouped text is never read as another figure.
    void the_footer_leaves_out_only_the_damaged_column_data()
    {
        QTest::addColumn<QVariant>("plantado");
        QTest::addColumn<QVariant>("outro");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("beyond an amount") << QVariant(1e15) << QVariant(500.0) << Fora_Da_Faixa;
        QTest::newRow("below an amount") << QVariant(-9.3e14) << QVariant(-5.0) << Fora_Da_Faixa;
        QTest::newRow("grouped text") << QVariant(QStringLiteral("1,234")) << QVariant(500.0)
                                      << QStringLiteral("001464");
    }

    void the_footer_leaves_out_only_the_damaged_column()
    {
        QFETCH(QVariant, plantado);
        QFETCH(QVariant, outro);
        QFETCH(QString, codigo);
        const QString ficha = QStringLiteral("59"), danificada = QStringLiteral("Va_AnoCalendario"),
                      anterior = QStringLiteral("Va_AnoAnterior");
        QVERIFY(declara(ficha));
        frmListaRegistros *form = abre(ficha);
        QVERIFY(form);
        respostas->pedidos.clear();
        form = abreComLinhas(ficha, form, {{{danificada, plantado}, {anterior, 10.25}}, {{danificada, outro}, {anterior, 20.5}}});
        QVERIFY(form);
        QCOMPARE(form->Lista().Quantidade(), 2);
        QVERIFY(QTest::qWaitFor([&] { return !respostas->pedidos.isEmpty(); }, Espera_Maxima_ms));
        QVERIFY(Espera_Temporizadores(0));
        QVERIFY2(respostas->pedidos.size() == 1, qPrintable(respostas->pedidos.last().texto));
        QVERIFY2(Mostrou(*respostas, codigo), qPrintable(respostas->pedidos.last().texto));
        QCOMPARE(form->Texto_Rodape(danificada), QString());
        QCOMPARE(form->Texto_Rodape(anterior), QStringLiteral("30,75"));
    }

    // A damaged amount in a row otherwise complete (sheet 62, a company
    // abroad): Alterar then Ok, the field untouched, never takes the text the
    // field shows as another figure (a grouped "1,234" as 1,234, a regional
    // "12,5" as 12,50): Ok refuses it with its kind's message, again at a
    // second Ok and after Tab through the field, and the stored value stays
    // byte for byte, also when the change is given up. Typed over, it mends.
    void a_damaged_amount_is_never_taken_as_another_figure_data()
    {
        QTest::addColumn<QVariant>("plantado");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("grouped text") << QVariant(QStringLiteral("1,234")) << QStringLiteral("001464");
        QTest::newRow("regional decimals") << QVariant(QStringLiteral("12,5")) << QStringLiteral("001464");
        QTest::newRow("grouped text in spaces") << QVariant(QStringLiteral(" 1,234 ")) << QStringLiteral("001464");
        QTest::newRow("grouped thousands") << QVariant(QStringLiteral("1.234,50")) << QStringLiteral("001464");
        QTest::newRow("a lone tab") << QVariant(QStringLiteral("\t")) << QStringLiteral("001464");
        QTest::newRow("beyond an amount") << QVariant(1e15) << Fora_Da_Faixa;
    }

    void a_damaged_amount_is_never_taken_as_another_figure()
    {
        QFETCH(QVariant, plantado);
        QFETCH(QString, codigo);
        const QString ficha = QStringLiteral("62"), coluna = QStringLiteral("Va_Total");
        QVERIFY(declara(ficha));
        frmListaRegistros *form = abre(ficha);
        QVERIFY(form);
        form = abreComLinha(ficha, form,
                            {{QStringLiteral("Co_Pais"), QStringLiteral("249")},
                             {QStringLiteral("No_Empresarial"), QStringLiteral("COLIGADA NO EXTERIOR")},
                             {coluna, plantado},
                             {QStringLiteral("Va_Percentual_Total"), 10.0},
                             {QStringLiteral("Va_Percentual_Votante"), 10.0},
                             {QStringLiteral("Va_Result_Patrimonial"), 5.0}});
        QVERIFY(form);
        QVERIFY(QTest::qWaitFor([&] { return !respostas->pedidos.isEmpty(); }, Espera_Maxima_ms));
        const QString guardado = Guardado(form, coluna);
        const QStringList linhas = Linhas(form);
        auto *campo = qobject_cast<QLineEdit *>(form->Campo(coluna));
        QVERIFY(campo);
        const QString mostrado = campo->text();

        QTest::mouseClick(form->cmdAlterar, Qt::LeftButton);
        QVERIFY(form->Lista().Editando());
        for (const bool tab : {false, false, true}) {
            respostas->pedidos.clear();
            if (tab) {
                campo->setFocus();
                QTest::keyClick(campo, Qt::Key_Tab);
            }
            QTest::mouseClick(form->cmdOk, Qt::LeftButton);
            QVERIFY2(!respostas->pedidos.isEmpty() && Mostrou(*respostas, codigo),
                     qPrintable(respostas->pedidos.isEmpty() ? QStringLiteral("no message")
                                                             : respostas->pedidos.last().texto));
            QVERIFY(form->Lista().Editando());
            QCOMPARE(campo->text(), mostrado);
            QCOMPARE(Guardado(form, coluna), guardado);
        }
        QTest::mouseClick(form->cmdCancelar, Qt::LeftButton);
        QVERIFY(!form->Lista().Editando());
        QCOMPARE(Linhas(form), linhas);
        QCOMPARE(Guardado(form, coluna), guardado);

        QTest::mouseClick(form->cmdAlterar, Qt::LeftButton);
        respostas->pedidos.clear();
        Digita(campo, QStringLiteral("5"));
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        QVERIFY2(respostas->pedidos.isEmpty(), qPrintable(respostas->pedidos.value(0).texto));
        QVERIFY(!form->Lista().Editando());
        QCOMPARE(Guardado(form, coluna), QStringLiteral("5.0"));
    }

    // The fields' layout cannot be read as the list opens (the dictionary
    // table gone from the database): the failure is reported through the
    // error routine, and no row can be added, whose amounts could not be checked.
    void a_layout_that_cannot_be_read_is_reported_and_nothing_is_added()
    {
        QVERIFY(declara(QStringLiteral("63")));
        QVERIFY(Banco::Executa(QStringLiteral("ALTER TABLE DIC_LINHAS RENAME TO DIC_LINHAS_FORA")));
        respostas->pedidos.clear();
        frmListaRegistros *form = abre(QStringLiteral("63"));
        QVERIFY(form);
        // Each list the window opens reports it (the establishments' too); this one once.
        QStringList daLista;
        for (const MessageService::Pedido &p : respostas->pedidos) {
            QVERIFY2(p.texto.contains(QStringLiteral("DIC_LINHAS")) && p.icone() == 16, qPrintable(p.texto));
            if (p.titulo.startsWith(QStringLiteral("Ficha 63 ")))
                daLista << p.texto;
        }
        QCOMPARE(daLista.size(), 1);
        QVERIFY(!form->cmdIncluir->isEnabled());
        QVERIFY(Banco::Executa(QStringLiteral("ALTER TABLE DIC_LINHAS_FORA RENAME TO DIC_LINHAS")));
    }

    // Sheet 63's quotas go into a field of 12 positions with two decimals:
    // 10.000.000.000 is refused as it is typed, with the field's largest
    // value, and the field keeps the value it had; the largest is taken.
    void quotas_wider_than_their_field_are_refused_at_entry()
    {
        QVERIFY(declara(QStringLiteral("63")));
        frmListaRegistros *form = abre(QStringLiteral("63"));
        QVERIFY(form);
        const QStringList linhas = Linhas(form);
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        QVERIFY(form->Lista().Editando());
        auto *campo = qobject_cast<QLineEdit *>(form->Campo(QStringLiteral("Nu_Quotas")));
        QVERIFY(campo && campo->isEnabled());
        Digita(campo, QStringLiteral("1234"));
        QTest::keyClick(campo, Qt::Key_Tab);
        QCOMPARE(campo->text(), QStringLiteral("1.234"));
        for (QWidget *saida : {static_cast<QWidget *>(nullptr), static_cast<QWidget *>(form->cmdOk)}) {
            respostas->pedidos.clear();
            Digita(campo, QStringLiteral("10000000000"));
            if (saida)
                QTest::mouseClick(saida, Qt::LeftButton);
            else
                QTest::keyClick(campo, Qt::Key_Tab);
            QCOMPARE(respostas->pedidos.size(), 1);
            QVERIFY2(Mostrou(*respostas, QStringLiteral("001462")), qPrintable(respostas->pedidos.last().texto));
            QVERIFY2(respostas->pedidos.last().texto.contains(QStringLiteral("9.999.999.999")),
                     qPrintable(respostas->pedidos.last().texto));
            QCOMPARE(QApplication::focusWidget(), campo);
            QCOMPARE(campo->text(), QStringLiteral("1.234"));
            QVERIFY(form->Lista().Editando());
        }
        respostas->pedidos.clear();
        Digita(campo, QStringLiteral("9999999999"));
        QTest::keyClick(campo, Qt::Key_Tab);
        QVERIFY(respostas->pedidos.isEmpty());
        QCOMPARE(campo->text(), QStringLiteral("9.999.999.999"));
        QTest::mouseClick(form->cmdCancelar, Qt::LeftButton);
        QCOMPARE(Linhas(form), linhas);
    }
};

QTEST_MAIN(tst_frmListas_Valores_Longos)
#include "tst_frmListas_Valores_Longos.moc"
