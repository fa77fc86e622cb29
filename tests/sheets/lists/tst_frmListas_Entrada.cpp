// Typing into the edit panel of a record list after entering a field with the
// mouse, as accountants do: a click at the left edge, the middle or the right
// edge of an amount showing "0,00", a percentage, a masked CPF, CNPJ, CNAE
// code or date, a name; then typing, leaving the field and writing the row.
// What is stored is what was typed. And the panel and grid show the amounts
// and percentages of sheets 60 and 61A in their formats. Enter moves from a
// field to the next one, past a code tree's button, and presses a focused
// button, also from a list opened and typed into; a button's Alt+letter acts
// before the next key arrives, and an Alt+letter no button takes types
// nothing.
#include "Formulario_Lista_Teste.h"
#include "foundation/Formularios.h"
#include "sheets/lists/AIN_Rotinas.h"
#include "sheets/lists/BE_Rotinas.h"
#include "sheets/lists/DEM_Rotinas.h"
#include "sheets/lists/FCI_Rotinas.h"
#include "sheets/lists/RECB_Rotinas.h"
#include "sheets/lists/SO_Rotinas.h"

#include "foundation/widgets/Seletor_Arvore.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QLabel>
#include <QScopeGuard>
#include <QStyle>

using namespace Lista_Teste;

namespace {

enum class Lado { Esquerda, Meio, Direita };

QPoint Ponto(const QWidget *w, Lado lado)
{
    const int y = w->height() / 2;
    switch (lado) {
    case Lado::Esquerda: return {3, y};
    case Lado::Meio: return {w->width() / 2, y};
    case Lado::Direita: break;
    }
    return {w->width() - 3, y};
}

const QString Tabela_Socios = QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR");
const QString Pais = QStringLiteral("Co_Pais"), Tipo = QStringLiteral("In_PF_PJ"), Id = QStringLiteral("Nu_CPF_CNPJ"),
              Nome = QStringLiteral("No_Nome_Empresarial"), Qualif = QStringLiteral("In_Qualificacao_Socio"),
              Total = QStringLiteral("Va_Percentual_Total"), Votante = QStringLiteral("Va_Percentual_Votante"),
              Repre = QStringLiteral("Nu_CPF_Representante"), Trabalho = QStringLiteral("Va_Trabalho"),
              Lucro = QStringLiteral("Va_Lucro");

using Valores = QList<QPair<QString, QString>>;

// A partner in Brazil, natural person; the field under test left out.
Valores Socio(const QString &sem)
{
    Valores v{{Pais, "BRASIL"}, {Tipo, "PESSOA FÍSICA"}, {Id, "52998224725"}, {Nome, "Ana Maria"},
              {Qualif, "Sócio ou acionista pessoa física residente no Brasil"}};
    v.removeIf([&](const auto &p) { return p.first == sem; });
    return v;
}

}

Q_DECLARE_METATYPE(Lado)
Q_DECLARE_METATYPE(Valores)

class tst_frmListas_Entrada : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    Formulario f;

    void abre(const QString &ficha, Descricao_Lista descricao)
    {
        ambiente = std::make_unique<Ambiente>(ficha);
        f.abre(std::move(descricao));
    }

    static Descricao_Lista Descricao(const QString &ficha)
    {
        if (ficha == u"60")
            return SO_Rotinas::Descricao(QStringLiteral("SO01"));
        if (ficha == u"61A")
            return SO_Rotinas::Descricao(QStringLiteral("SO02"));
        if (ficha == u"54")
            return RECB_Rotinas::Descricao();
        if (ficha == u"57")
            return DEM_Rotinas::Descricao();
        if (ficha == u"63")
            return FCI_Rotinas::Descricao();
        if (ficha == u"59")
            return BE_Rotinas::Descricao();
        return AIN_Rotinas::Descricao();
    }

    // A test's rows: a click at the left edge, the middle, the right edge.
    static void Lados()
    {
        QTest::addColumn<Lado>("lado");
        QTest::newRow("left edge") << Lado::Esquerda;
        QTest::newRow("middle") << Lado::Meio;
        QTest::newRow("right edge") << Lado::Direita;
    }

    // Clicks into the field, types, and leaves it with a click on another
    // field of the panel.
    void clica_digita_sai(const QString &coluna, Lado lado, const QString &texto, const QString &proxima)
    {
        QLineEdit *campo = f.texto(coluna);
        QVERIFY(campo);
        QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, lado));
        QCOMPARE(QApplication::focusWidget(), campo);
        QTest::keyClicks(campo, texto);
        QLineEdit *outro = f.texto(proxima);
        QTest::mouseClick(outro, Qt::LeftButton, {}, Ponto(outro, Lado::Meio));
    }

    // The sheet's list open, a new row being typed.
    void inclui(const QString &ficha)
    {
        if (ficha == u"54")
            RECB_Rotinas::Instala_Rotinas();
        abre(ficha, Descricao(ficha));
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
    }

    // Sheet 63 with one fund stored, its CNPJ the one given, being changed.
    void alteraFundo(const QString &cnpj)
    {
        abre(QStringLiteral("63"), Descricao(QStringLiteral("63")));
        Insere(QStringLiteral("PJ_FUNDOS_CLUBES_INVESTIMENTO"), ambiente->declaracao,
               {QVariantMap{{"Nu_CNPJ_Fundo", cnpj}, {"Nu_Quotista", 10}, {"Nu_Quotas", 100}, {"Va_Patrimonio", 5000},
                            {"Da_Abertura", "01022010"}, {"N", 1}}});
        f.form.reset();
        f.abre(Descricao(QStringLiteral("63")));
        f.seleciona(0);
        QTest::mouseClick(f->cmdAlterar, Qt::LeftButton);
    }

private slots:
    void cleanup()
    {
        f.form.reset();
        ambiente.reset();
        for (QString *modo : {&VarPublica::Modo_Lista_SO, &VarPublica::Modo_Lista_BE, &VarPublica::Modo_Lista_RECB})
            modo->clear();
    }

    // The row is written: the stored column holds what was typed.
    void a_click_into_a_field_stores_what_is_typed_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<Valores>("base");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("proxima");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<Lado>("lado");
        const struct
        {
            const char *nome;
            QString ficha;
            Valores base;
            QString coluna, digitado, proxima, gravado;
        } casos[] = {
            {"61A amount", "61A", Socio(""), Trabalho, "240000", Lucro, "240000.00"},
            {"61A amount with decimals", "61A", Socio(""), Lucro, "1500,25", Trabalho, "1500.25"},
            {"60 percentage of the voting capital", "60", Socio("") << qMakePair(Total, QString("40")), Votante, "60",
             Nome, "60.00"},
            {"60 percentage of the total capital", "60", Socio(""), Total, "12,5", Nome, "12.50"},
            {"61A CPF", "61A", Socio(Id), Id, "11144477735", Nome, "11144477735"},
            {"61A name", "61A", Socio(Nome), Nome, "Bruno Costa", Trabalho, "Bruno Costa"},
        };
        for (const auto &c : casos)
            for (const auto &[lado, nome] :
                 {std::pair{Lado::Esquerda, "left"}, std::pair{Lado::Meio, "middle"}, std::pair{Lado::Direita, "right"}})
                QTest::addRow("%s, %s edge", c.nome, nome)
                    << c.ficha << c.base << c.coluna << c.digitado << c.proxima << c.gravado << lado;
    }

    void a_click_into_a_field_stores_what_is_typed()
    {
        QFETCH(QString, ficha);
        QFETCH(Valores, base);
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, proxima);
        QFETCH(QString, gravado);
        QFETCH(Lado, lado);
        abre(ficha, Descricao(ficha));
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.preenche(base);
        clica_digita_sai(coluna, lado, digitado, proxima);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
        const QVariant v = Teste::Valor(QStringLiteral("SELECT %1 FROM %2").arg(coluna, Tabela_Socios));
        const QString lido = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString();
        QCOMPARE(lido, gravado);
    }

    // A number typed shows in its field's pattern once the field is left, as a
    // stored one does, and the row stores the number typed.
    void a_number_typed_shows_formatted_once_left_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<Valores>("base");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("proxima");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("gravado");   // empty: the row is not written
        QTest::newRow("54 gross revenue") << "54" << Valores{} << "Va_Receita_Bruta" << "4000000" << "Co_CNAE"
                                          << "4.000.000,00" << "";
        QTest::newRow("61A amount") << "61A" << Socio("") << Trabalho << "120000" << Lucro << "120.000,00"
                                    << "120000.00";
        QTest::newRow("61A amount with decimals") << "61A" << Socio("") << Lucro << "1500,5" << Trabalho << "1.500,50"
                                                  << "1500.50";
        QTest::newRow("60 percentage") << "60" << Socio("") << Total << "12,5" << Nome << "12,50" << "12.50";
    }

    void a_number_typed_shows_formatted_once_left()
    {
        QFETCH(QString, ficha);
        QFETCH(Valores, base);
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, proxima);
        QFETCH(QString, mostrado);
        QFETCH(QString, gravado);
        inclui(ficha);
        f.preenche(base);
        clica_digita_sai(coluna, Lado::Meio, digitado, proxima);
        QCOMPARE(f.texto(coluna)->text(), mostrado);
        if (gravado.isEmpty())
            return;
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
        const QVariant v = Teste::Valor(QStringLiteral("SELECT %1 FROM %2").arg(coluna, Tabela_Socios));
        QCOMPARE(QString::number(v.toDouble(), 'f', 2), gravado);
    }

    // A list clicked anywhere opens; the row the keys pick is taken with
    // Enter and written.
    void a_click_into_a_list_stores_the_row_picked_data() { Lados(); }

    void a_click_into_a_list_stores_the_row_picked()
    {
        QFETCH(Lado, lado);
        abre(QStringLiteral("61A"), Descricao(QStringLiteral("61A")));
        QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        f.preenche(Socio(Qualif));
        QComboBox *lista = f.lista(Qualif);
        const QString escolhida = QStringLiteral("Sócio ou acionista pessoa física residente no Brasil");
        const int linha = lista->findText(escolhida);
        QVERIFY(linha >= 0);
        QVERIFY(Abre_Lista_Com_Clique(lista, Ponto(lista, lado)));
        lista->view()->setCurrentIndex(lista->model()->index(linha, lista->modelColumn()));
        QTest::keyClick(lista->view(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!lista->view()->isVisible(), Espera_Maxima_ms);
        QCOMPARE(lista->currentText(), escolhida);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT q.No_Qualificacao_Socio FROM %1 s JOIN CB_QUALIFICACAO_SOCIO q "
                                             "ON q.In_Qualificacao_Socio = s.In_Qualificacao_Socio")
                                  .arg(Tabela_Socios))
                     .toString(),
                 escolhida);
    }

    // Enter typed in a field moves to the next field, as Tab does, and what
    // is typed at once goes there: each field keeps what was typed into it.
    // A list moves on as before. A percentage refused keeps the focus with its
    // value given back, and what is typed next replaces that value.
    void enter_moves_to_the_next_field_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<Valores>("base");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("depois");      // typed at once after Enter
        QTest::addColumn<QString>("mensagem");    // the code Enter shows ("": none)
        QTest::addColumn<Valores>("gravados");    // stored columns, amounts with two places
        const QString cnpj = CNPJ(QStringLiteral("112223330001")), nome = QStringLiteral("No_Fonte_Pagadora"),
                      bruto = QStringLiteral("Va_Rendimento_Bruto"), ir = QStringLiteral("Va_IRRF");
        const Valores fonte{{"Nu_CNPJ", cnpj},
                            {"Co_Receita_IRRF", "1708 - Remuneração de serviços profissionais prestados por pessoa jurídica"}};
        const Valores pessoa{{Pais, "BRASIL"}, {Tipo, "PESSOA FÍSICA"},
                             {Qualif, "Sócio ou acionista pessoa física residente no Brasil"}};
        QTest::newRow("57 name, then the gross income")
            << "57" << (fonte + Valores{{ir, "15"}}) << nome << "FONTE QUATRO" << "1000" << ""
            << Valores{{nome, "FONTE QUATRO"}, {bruto, "1000.00"}};
        QTest::newRow("57 gross income, then the withheld tax")
            << "57" << (fonte + Valores{{nome, "FONTE QUATRO"}}) << bruto << "1000" << "15" << ""
            << Valores{{bruto, "1000.00"}, {ir, "15.00"}};
        QTest::newRow("61A CPF, then the name") << "61A" << pessoa << Id << "11144477735" << "Bruno Costa" << ""
                                                << Valores{{Id, "11144477735"}, {Nome, "Bruno Costa"}};
        QTest::newRow("61A amount, then the next amount") << "61A" << Socio("") << Trabalho << "240000" << "1500" << ""
                                                          << Valores{{Trabalho, "240000.00"}, {Lucro, "1500.00"}};
        QTest::newRow("61A list, then the amount after it") << "61A" << Socio("") << Qualif << "" << "120000" << ""
                                                            << Valores{{Trabalho, "120000.00"}};
        QTest::newRow("60 percentage refused, then typed again") << "60" << Socio("") << Total << "150" << "40"
                                                                 << "600160" << Valores{{Total, "40.00"}};
    }

    void enter_moves_to_the_next_field()
    {
        QFETCH(QString, ficha);
        QFETCH(Valores, base);
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, depois);
        QFETCH(QString, mensagem);
        QFETCH(Valores, gravados);
        inclui(ficha);
        f.preenche(base);
        QWidget *campo = f.campo(coluna);
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, digitado);
        QTest::keyClick(campo, Qt::Key_Return);
        if (mensagem.isEmpty())
            QVERIFY(QApplication::focusWidget() != campo);
        else
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), campo, Espera_Maxima_ms);
        QTest::keyClicks(QApplication::focusWidget(), depois);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        const QStringList mostradas = ambiente->respostas.textos();
        QVERIFY2(mostradas.size() == (mensagem.isEmpty() ? 0 : 1), qPrintable(mostradas.join(u'\n')));
        if (!mensagem.isEmpty())
            QVERIFY2(Mostrou(ambiente->respostas, mensagem), qPrintable(mostradas.join(u'\n')));
        const QString tabela = VarPublica::Tabela_Ficha[ficha.left(2).toInt()];
        for (const auto &[gravada, esperado] : gravados) {
            const QVariant v = Teste::Valor(QStringLiteral("SELECT %1 FROM %2").arg(gravada, tabela));
            QCOMPARE(v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString(), esperado);
        }
    }

    // Enter on a focused button presses it: Incluir, where an empty list puts
    // the focus as it opens, and Ok or Cancelar reached by Tab from a field.
    void enter_presses_the_focused_button_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("editando");   // a row being typed after Enter
        QTest::addColumn<int>("linhas");      // rows stored
        QTest::newRow("Incluir as the empty list opens") << "cmdIncluir" << true << 0;
        QTest::newRow("Ok reached by Tab") << "cmdOk" << false << 1;
        QTest::newRow("Cancelar reached by Tab") << "cmdCancelar" << false << 0;
    }

    void enter_presses_the_focused_button()
    {
        QFETCH(QString, botao);
        QFETCH(bool, editando);
        QFETCH(int, linhas);
        abre(QStringLiteral("61A"), Descricao(QStringLiteral("61A")));
        auto *alvo = f->findChild<QPushButton *>(botao);
        QVERIFY(alvo);
        if (alvo != f->cmdIncluir) {
            QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
            f.preenche(Socio(""));
            for (int i = 0; i < 20 && QApplication::focusWidget() != alvo; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), alvo, Espera_Maxima_ms);
        QTest::keyClick(alvo, Qt::Key_Return);
        QCOMPARE(f->Lista().Editando(), editando);
        QCOMPARE(f->Lista().Quantidade(), linhas);
        if (editando)
            QCOMPARE(QApplication::focusWidget(), f.campo(Pais));
        QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
    }

    // Enter from a code field goes to the field after its "..." button, and
    // what is typed at once goes there: the country after 59's type. Tab
    // still reaches the button, where Enter drops its tree.
    void enter_from_a_code_field_passes_its_tree_button_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("destino");   // where the focus goes: a column, or the button's name
        QTest::newRow("Enter") << int(Qt::Key_Return) << "Co_Pais";
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "cmdTipoAtivo";
    }

    void enter_from_a_code_field_passes_its_tree_button()
    {
        QFETCH(int, tecla);
        QFETCH(QString, destino);
        // The country's letters are one search however busy the machine is.
        const Busca_Sem_Pausa busca;
        const QString tipo = QStringLiteral("Co_Tipo_Bem");
        inclui(QStringLiteral("59"));
        QWidget *campo = f.campo(tipo);
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, QStringLiteral("0102"));
        QTest::keyClick(campo, Qt::Key(tecla));
        QWidget *alvo = f.campo(destino) ? f.campo(destino) : f->findChild<QPushButton *>(destino);
        QVERIFY(alvo);
        QCOMPARE(QApplication::focusWidget(), alvo);
        if (f.campo(destino)) {
            QTest::keyClicks(alvo, QStringLiteral("ARGENTINA"));
            QCOMPARE(f.lista(Pais)->currentText().trimmed(), QStringLiteral("ARGENTINA"));
            QVERIFY(!f->Arvore(tipo)->isVisible());
        } else {
            QTest::keyClick(alvo, Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(f->Arvore(tipo)->isVisible(), Espera_Maxima_ms);
        }
        QCOMPARE(Formularios::Valor_Campo(f.texto(tipo)), QStringLiteral("0102"));
        QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
    }

    // A click on 57's revenue code opens its list; a code typed into it, then
    // Enter or Tab: the code is chosen and the focus moves on to the payer's
    // name, which keeps what is typed at once (it went into the list's
    // search, where "1708" changed the code in silence).
    void a_list_opened_by_a_click_moves_on_with_the_row_typed_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }

    void a_list_opened_by_a_click_moves_on_with_the_row_typed()
    {
        QFETCH(int, tecla);
        // The code's digits are one search however busy the machine is.
        const Busca_Sem_Pausa busca;
        const QString receita = QStringLiteral("Co_Receita_IRRF"), nome = QStringLiteral("No_Fonte_Pagadora");
        inclui(QStringLiteral("57"));
        f.preenche({{"Nu_CNPJ", CNPJ(QStringLiteral("112223330001"))}});
        QComboBox *lista = f.lista(receita);
        QVERIFY(Abre_Lista_Com_Clique(lista));
        QTest::keyClicks(Foco_Teclado(), QStringLiteral("5952"));
        QTest::keyClick(Foco_Teclado(), Qt::Key(tecla));
        QVERIFY(!lista->view()->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.campo(nome));
        QTest::keyClicks(Foco_Teclado(), QStringLiteral("FONTE 1708 LTDA"));
        f.preenche({{"Va_Rendimento_Bruto", "1000"}, {"Va_CSLLRF", "10"}});
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
        const QString tabela = VarPublica::Tabela_Ficha[57];
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT %1 FROM %2").arg(receita, tabela)).toString().trimmed(),
                 QStringLiteral("5952"));
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT %1 FROM %2").arg(nome, tabela)).toString(),
                 QStringLiteral("FONTE 1708 LTDA"));
    }

    // 54's activity is its last field: Enter from it reaches Ok, and Enter
    // there stores the row, with no tree dropped on the way.
    void enter_from_the_last_code_field_then_enter_stores_the_row()
    {
        const QString estab = QStringLiteral("Nu_CNPJ_Estabelecimento"), cnae = QStringLiteral("Co_CNAE");
        inclui(QStringLiteral("54"));
        f.preenche({{estab, QStringLiteral("000262")}, {QStringLiteral("Va_Receita_Bruta"), QStringLiteral("10")}});
        QWidget *campo = f.campo(cnae);
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, QStringLiteral("6201500"));
        QTest::keyClick(campo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f->cmdOk);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!f->Lista().Editando());
        QCOMPARE(f->Lista().Quantidade(), 1);
        QVERIFY(!f->Arvore(cnae)->isVisible());
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT Co_CNAE FROM PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA")).toString(),
                 QStringLiteral("6201500"));
        QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
    }

    // Incluir's Alt+I, the browse grid focused, then the establishment typed
    // at once: every digit is in the new row's first field, as after a click.
    void a_buttons_letter_acts_before_the_next_key_data()
    {
        QTest::addColumn<bool>("atalho");
        QTest::newRow("Alt+I") << true;
        QTest::newRow("a click on Incluir") << false;
    }

    void a_buttons_letter_acts_before_the_next_key()
    {
        QFETCH(bool, atalho);
        const QString estab = QStringLiteral("Nu_CNPJ_Estabelecimento");
        ambiente = std::make_unique<Ambiente>(QStringLiteral("54"));
        RECB_Rotinas::Instala_Rotinas();
        Insere(QStringLiteral("PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA"), ambiente->declaracao,
               {QVariantMap{{estab, "000343"}, {"Va_Receita_Bruta", 5}, {"Co_CNAE", "6201500"}, {"N", 1}}});
        f.abre(Descricao(QStringLiteral("54")));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), f->grade, Espera_Maxima_ms);
        if (atalho)
            QTest::keyClick(f->grade, Qt::Key_I, Qt::AltModifier);
        else
            QTest::mouseClick(f->cmdIncluir, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("000262"));
        QVERIFY(f->Lista().Editando());
        QCOMPARE(Formularios::Valor_Campo(f.texto(estab)), QStringLiteral("000262"));
    }

    // A row being typed, Incluir, Alterar and Excluir hidden behind Ok and
    // Cancelar: their Alt+letters typed in a field out of habit, and a digit
    // with Alt, type nothing; the row stores what was typed around them.
    void an_alt_letter_no_button_takes_types_nothing_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<Valores>("base");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("teclas");     // each pressed with Alt
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("gravado");
        const QString cnpj = QStringLiteral("Nu_CNPJ"), nome = QStringLiteral("No_Fonte_Pagadora");
        const Valores fonte{{cnpj, CNPJ(QStringLiteral("112223330001"))},
                            {"Co_Receita_IRRF", "1708 - Remuneração de serviços profissionais prestados por pessoa jurídica"},
                            {"Va_Rendimento_Bruto", "1000"}, {"Va_IRRF", "15"}};
        QTest::newRow("60 name") << "60" << (Socio(Nome) + Valores{{Total, "50"}}) << Nome << "SOCIO DOIS" << "TXI" << "" << "SOCIO DOIS";
        QTest::newRow("57 name") << "57" << fonte << nome << "FONTE PAGADORA SA" << "XEI" << ""
                                 << "FONTE PAGADORA SA";
        QTest::newRow("57 CNPJ, a digit in the middle") << "57" << (fonte + Valores{{nome, "FONTE"}}) << cnpj
                                                        << "112223330001" << "5" << "81" << "11222333000181";
    }

    void an_alt_letter_no_button_takes_types_nothing()
    {
        QFETCH(QString, ficha);
        QFETCH(Valores, base);
        QFETCH(QString, coluna);
        QFETCH(QString, antes);
        QFETCH(QString, teclas);
        QFETCH(QString, depois);
        QFETCH(QString, gravado);
        inclui(ficha);
        QVERIFY(!f->cmdIncluir->isVisible());
        f.preenche(base);
        QLineEdit *campo = f.texto(coluna);
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        QTest::keyClicks(campo, antes);
        for (const QChar c : teclas)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.unicode()), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), campo);
        QTest::keyClicks(campo, depois);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
        QVERIFY(!f->Lista().Editando());
        const QString tabela = VarPublica::Tabela_Ficha[ficha.left(2).toInt()];
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT %1 FROM %2").arg(coluna, tabela)).toString(), gravado);
    }

    // Masked fields of other families: the value the field gives the row
    // once it is left.
    void a_click_into_a_masked_field_keeps_every_digit_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("proxima");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<Lado>("lado");
        const struct
        {
            const char *nome;
            QString ficha, coluna, digitado, proxima, valor;
        } casos[] = {
            {"54 CNAE code", "54", "Co_CNAE", "6920601", "Va_Receita_Bruta", "6920601"},
            {"54 establishment", "54", "Nu_CNPJ_Estabelecimento", "000181", "Va_Receita_Bruta", "000181"},
            {"57 CNPJ", "57", "Nu_CNPJ", "11222333000181", "No_Fonte_Pagadora", "11222333000181"},
            {"28 date", "28", "Da_Inicio_Vigencia", "01012010", "Da_Fim_Vigencia", "01012010"},
        };
        for (const auto &c : casos)
            for (const auto &[lado, nome] :
                 {std::pair{Lado::Esquerda, "left"}, std::pair{Lado::Meio, "middle"}, std::pair{Lado::Direita, "right"}})
                QTest::addRow("%s, %s edge", c.nome, nome) << c.ficha << c.coluna << c.digitado << c.proxima << c.valor << lado;
    }

    void a_click_into_a_masked_field_keeps_every_digit()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, proxima);
        QFETCH(QString, valor);
        QFETCH(Lado, lado);
        inclui(ficha);
        clica_digita_sai(coluna, lado, digitado, proxima);
        QLineEdit *campo = f.texto(coluna);
        QCOMPARE(Formularios::Valor_Campo(campo), valor);
        // The code shows whole, its name beside it however long.
        QCoreApplication::processEvents();
        QVERIFY2(campo->width() >= campo->fontMetrics().horizontalAdvance(campo->displayText()),
                 qPrintable(QStringLiteral("%1 px for %2").arg(campo->width()).arg(campo->displayText())));
    }

    // A blank typed among the digits of a masked field, as a number is read
    // out in groups, is refused: the digits after it take the places that
    // follow, and the field gives the row the digits typed.
    void a_blank_typed_into_a_masked_field_is_refused_data()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("proxima");
        QTest::addColumn<QString>("valor");
        QTest::newRow("54 CNAE code") << "54" << "Co_CNAE" << "6920 601" << "Va_Receita_Bruta" << "6920601";
        QTest::newRow("57 CNPJ") << "57" << "Nu_CNPJ" << "11 222 333 0001 81" << "No_Fonte_Pagadora" << "11222333000181";
        QTest::newRow("28 date") << "28" << "Da_Inicio_Vigencia" << "01 01 2010" << "Da_Fim_Vigencia" << "01012010";
    }

    void a_blank_typed_into_a_masked_field_is_refused()
    {
        QFETCH(QString, ficha);
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, proxima);
        QFETCH(QString, valor);
        inclui(ficha);
        clica_digita_sai(coluna, Lado::Esquerda, digitado, proxima);
        QCOMPARE(Formularios::Valor_Campo(f.texto(coluna)), valor);
    }

    // Sheet 63's fund, its CNPJ stored wrong: the row changed, a click
    // anywhere into the filled CNPJ and the corrected one typed replace it, so
    // that no box comes back; a CNPJ refused on leaving puts the focus back in
    // the field, and the next click and CNPJ replace the one restored there.
    void a_click_into_a_filled_cnpj_replaces_it_data() { Lados(); }

    void a_click_into_a_filled_cnpj_replaces_it()
    {
        QFETCH(Lado, lado);
        const QString cnpj = QStringLiteral("Nu_CNPJ_Fundo"), proxima = QStringLiteral("Nu_Quotista");
        alteraFundo(QStringLiteral("11222333000182"));
        clica_digita_sai(cnpj, lado, QStringLiteral("11222333000181"), proxima);
        QVERIFY2(ambiente->respostas.pedidos.isEmpty(), qPrintable(Ultima(ambiente->respostas)));
        QCOMPARE(Formularios::Valor_Campo(f.texto(cnpj)), QStringLiteral("11222333000181"));

        clica_digita_sai(cnpj, lado, QStringLiteral("44555666000182"), proxima);
        QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("630020")));
        QCOMPARE(ambiente->respostas.pedidos.size(), 1);
        QCOMPARE(QApplication::focusWidget(), f.texto(cnpj));
        clica_digita_sai(cnpj, lado, QStringLiteral("44555666000181"), proxima);
        QCOMPARE(ambiente->respostas.pedidos.size(), 1);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(ambiente->respostas.pedidos.size(), 1);
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT Nu_CNPJ_Fundo FROM PJ_FUNDOS_CLUBES_INVESTIMENTO")).toString(),
                 QStringLiteral("44555666000181"));
    }

    // A CNPJ refused (not valid, on leaving the field; the declarant's own, at
    // Ok) puts the focus back into the filled field while the message box
    // still holds the window's activation, as a real one does. The first click
    // into the field, wherever it lands, then selects its value, and so does
    // the refusal for typing without a click: the CNPJ typed next is whole.
    // An arrow, Home or End pressed after the refusal means to mend the value:
    // the click then places the caret, and one digit typed changes one digit.
    // Num Lock, Caps Lock or AltGr pressed before the CNPJ changes nothing.
    void after_a_refusal_the_cnpj_typed_replaces_the_value_data()
    {
        QTest::addColumn<bool>("naSaida");
        QTest::addColumn<bool>("clica");
        QTest::addColumn<Lado>("lado");
        QTest::addColumn<int>("tecla");   // pressed before a click on the sixth place, then one digit typed
        QTest::addColumn<int>("antes");   // a key that types nothing, pressed before the CNPJ
        for (const auto &[naSaida, recusa] : {std::pair{true, "not valid, on leaving"}, std::pair{false, "declarant's, at Ok"}}) {
            QTest::addRow("%s, click at the left edge", recusa) << naSaida << true << Lado::Esquerda << 0 << 0;
            QTest::addRow("%s, click in the middle", recusa) << naSaida << true << Lado::Meio << 0 << 0;
            QTest::addRow("%s, click at the right edge", recusa) << naSaida << true << Lado::Direita << 0 << 0;
            Teclas_Antes_De_Digitar([naSaida, recusa](const char *nome, int antes) {
                QTest::addRow("%s, no click, %s", recusa, nome) << naSaida << false << Lado::Meio << 0 << antes;
            });
        }
        QTest::newRow("not valid, on leaving, Right then a click") << true << true << Lado::Meio << int(Qt::Key_Right)
                                                                   << 0;
        QTest::newRow("declarant's, at Ok, Home then a click") << false << true << Lado::Meio << int(Qt::Key_Home) << 0;
    }

    void after_a_refusal_the_cnpj_typed_replaces_the_value()
    {
        QFETCH(bool, naSaida);
        QFETCH(bool, clica);
        QFETCH(Lado, lado);
        QFETCH(int, tecla);
        QFETCH(int, antes);
        const QString cnpj = QStringLiteral("Nu_CNPJ_Fundo"), proxima = QStringLiteral("Nu_Quotista");
        alteraFundo(QStringLiteral("44555666000181"));
        QLineEdit *campo = f.texto(cnpj);
        CaixaRetemAtivacao caixa;
        if (naSaida) {
            clica_digita_sai(cnpj, Lado::Meio, QStringLiteral("77888999000182"), proxima);
            QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("630020")));
        } else {
            clica_digita_sai(cnpj, Lado::Meio, QStringLiteral("11222333000181"), proxima);
            QTest::mouseClick(f->cmdOk, Qt::LeftButton);
            QVERIFY(Mostrou(ambiente->respostas, QStringLiteral("630025")));
        }
        QCOMPARE(ambiente->respostas.pedidos.size(), 1);
        QVERIFY(caixa.devolveAtivacao(f.form.get()));
        QCOMPARE(QApplication::focusWidget(), campo);
        QVERIFY(campo->hasAcceptableInput());

        if (tecla) {
            QCOMPARE(Mende_Digito(campo, tecla, 6), QString());
            return;
        }
        if (clica)
            QTest::mouseClick(campo, Qt::LeftButton, {}, Ponto(campo, lado));
        Digita_Apos(campo, antes, QStringLiteral("77888999000181"));
        QCOMPARE(campo->text(), QStringLiteral("77.888.999/0001-81"));
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        QCOMPARE(ambiente->respostas.pedidos.size(), 1);
        QCOMPARE(Teste::Valor(QStringLiteral("SELECT Nu_CNPJ_Fundo FROM PJ_FUNDOS_CLUBES_INVESTIMENTO")).toString(),
                 QStringLiteral("77888999000181"));
    }

    // Browsing, the panel shows the grid's row with its captions, the amounts
    // of 61A in "###,###,###,##0.00"; the grid shows them in its standard
    // number format, and 60's percentages too; no caption is cut.
    void amounts_and_percentages_in_their_formats()
    {
        ambiente = std::make_unique<Ambiente>(QStringLiteral("61A"));
        Insere(Tabela_Socios, ambiente->declaracao,
               {{{"In_Ficha", "61A"}, {"N", 1}, {"Co_Pais", "105"}, {"In_PF_PJ", "02"}, {"Nu_CPF_CNPJ", "52998224725"},
                 {"No_Nome_Empresarial", "Ana Maria"}, {"In_Qualificacao_Socio", "00"}, {"Va_Trabalho", 240000},
                 {"Va_Lucro", 150000}, {"Va_Juros_Capital", 30000}, {"Va_Rendimentos", 0.5}, {"Va_IR_Retido_Fonte", 0}},
                {{"In_Ficha", "60"}, {"N", 1}, {"Co_Pais", "105"}, {"In_PF_PJ", "02"}, {"Nu_CPF_CNPJ", "52998224725"},
                 {"No_Nome_Empresarial", "Ana Maria"}, {"In_Qualificacao_Socio", "00"}, {"Va_Percentual_Total", 60},
                 {"Va_Percentual_Votante", 12.5}}});
        f.abre(SO_Rotinas::Descricao(QStringLiteral("SO02")));
        QTableView *grade = f->grade;
        const auto celula = [&grade](const QString &coluna) {
            const QModelIndex i = grade->model()->index(0, f_coluna(grade, coluna));
            return static_cast<const DelegadoColunasFicha *>(grade->itemDelegateForIndex(i))->texto(i);
        };
        QCOMPARE(celula(Trabalho), QStringLiteral("240.000,00"));
        QCOMPARE(celula(Lucro), QStringLiteral("150.000,00"));
        QCOMPARE(celula(QStringLiteral("Va_Juros_Capital")), QStringLiteral("30.000,00"));
        QCOMPARE(celula(QStringLiteral("Va_Rendimentos")), QStringLiteral("0,50"));
        QCOMPARE(f.texto(Trabalho)->text(), QStringLiteral("240.000,00"));
        QCOMPARE(f.texto(QStringLiteral("Va_Juros_Capital"))->text(), QStringLiteral("30.000,00"));
        Legivel(f.texto(Trabalho));
        Cabecalhos_Inteiros(grade);

        f.form.reset();
        VarPublica::Ficha_Corrente = QStringLiteral("60");
        f.abre(SO_Rotinas::Descricao(QStringLiteral("SO01")));
        grade = f->grade;
        QCOMPARE(celula(Total), QStringLiteral("60,00"));
        QCOMPARE(celula(Votante), QStringLiteral("12,50"));
        QCOMPARE(f.texto(Total)->text(), QStringLiteral("60,00"));
        QCOMPARE(f.texto(Votante)->text(), QStringLiteral("12,50"));
        Legivel(f.texto(Total));
        Cabecalhos_Inteiros(grade);
    }

private:
    static int f_coluna(const QTableView *grade, const QString &coluna)
    {
        const auto *modelo = qobject_cast<const QSqlQueryModel *>(grade->model());
        return modelo ? modelo->record().indexOf(coluna) : -1;
    }

    // A panel switched off while browsing still shows its caption and value
    // in the colours of a panel switched on.
    static void Legivel(QLineEdit *campo)
    {
        QVERIFY(!campo->isEnabled());
        const QPalette p = campo->palette();
        QCOMPARE(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Active, QPalette::Text));
        auto *rotulo = campo->parentWidget()->findChild<QLabel *>();
        QVERIFY(rotulo);
        QCOMPARE(rotulo->palette().color(QPalette::Disabled, QPalette::WindowText),
                 rotulo->palette().color(QPalette::Active, QPalette::WindowText));
    }

    // Every visible column shows its caption whole: wrapped at its width,
    // no word cut, and within the header's height.
    static void Cabecalhos_Inteiros(const QTableView *grade)
    {
        const QHeaderView *cabecalho = grade->horizontalHeader();
        const QFontMetrics medida(cabecalho->font());
        const int margem = 2 * grade->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho);
        for (int c = 0; c < grade->model()->columnCount(); ++c) {
            if (grade->isColumnHidden(c))
                continue;
            const QString legenda = grade->model()->headerData(c, Qt::Horizontal).toString();
            const QRect area(0, 0, cabecalho->sectionSize(c) - margem, 10000);
            const QRect precisa = medida.boundingRect(area, int(Qt::TextWordWrap | Qt::AlignCenter), legenda);
            QVERIFY2(precisa.width() <= area.width() + 1 && precisa.height() <= cabecalho->height() - 2,
                     qPrintable(legenda));
        }
    }
};

QTEST_MAIN(tst_frmListas_Entrada)
#include "tst_frmListas_Entrada.moc"
