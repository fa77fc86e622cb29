#include "Fichas_Cadastro_Teste.h"
#include "declaration/frmDadRepre.h"
#include "foundation/User_Types_Public.h"
#include "foundation/widgets/Formularios_Janela.h"

#include <QLineEdit>

using namespace Fichas_Cadastro_Teste;

namespace {

const QString Tabela = QStringLiteral("REPRESENTANTE_RESPONSAVEL");
const QString CPF_Representante = QStringLiteral("11144477735");
const QString CPF_Responsavel = QStringLiteral("12345678909");

}

class tst_frmDadRepre : public Teste_Ficha<frmDadRepre>
{
    Q_OBJECT

    QString coluna(const QString &nome) const { return Coluna(Tabela, nome, declaracao); }

    void abre()
    {
        QVERIFY(programa->abre());
        declaracao = Cria({}, {}, QMap<QString, QString>{{"No_Representante", "Ana Souza"},
                                                         {"Nu_CPF_Representante", CPF_Representante},
                                                         {"Nu_CPF_Responsavel", CPF_Responsavel},
                                                         {"Co_UF_CRC_Responsavel", "RJ"}});
        QVERIFY(declaracao > 0);
        mostra();
    }

private slots:
    void init() { preparaFicha(); }
    void cleanup() { encerraFicha(); }

    void a_bad_cpf_is_refused_and_the_stored_one_restored_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("colunaCPF");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("representative, wrong check digit") << 0 << "12345678900" << "Nu_CPF_Representante" << CPF_Representante;
        QTest::newRow("representative, too short") << 0 << "1234567" << "Nu_CPF_Representante" << CPF_Representante;
        QTest::newRow("responsible, all zeros") << 1 << "00000000000" << "Nu_CPF_Responsavel" << CPF_Responsavel;
    }

    void a_bad_cpf_is_refused_and_the_stored_one_restored()
    {
        QFETCH(int, indice);
        QFETCH(QString, digitado);
        QFETCH(QString, colunaCPF);
        QFETCH(QString, guardado);
        abre();
        QLineEdit *cpf = ficha->tdbmCPF[indice];
        Digita(cpf, digitado);
        Sai(cpf);
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY(Eh_Mensagem(respostas->pedidos[0], "030040"));
        QCOMPARE(respostas->pedidos[0].estilo, MessageService::vbCritical);
        QCOMPARE(Formularios::Valor_Campo(cpf), guardado);
        QCOMPARE(QApplication::focusWidget(), cpf);
        QCOMPARE(coluna(colunaCPF), guardado);
    }

    // A CPF refused (not valid, or the representative's changed) puts the
    // focus back into the field while the message box still holds the
    // window's activation, as a real one does. In a filled field the first
    // click, wherever it lands, then selects its value, and so does the
    // refusal for typing without a click; an empty field given back takes the
    // digits from its first place: the CPF typed next is whole, and stored.
    // An arrow, Home or End pressed after the refusal means to mend the value:
    // the click then places the caret, and one digit typed changes one digit.
    // Num Lock, Caps Lock or AltGr pressed before the CPF changes nothing.
    void after_a_refusal_the_cpf_typed_replaces_the_value_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("recusado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("clique");   // where the click lands: 0 left edge, 1 middle, 2 right edge, -1 none
        QTest::addColumn<int>("tecla");    // pressed before a click on the fifth place, then one digit typed
        QTest::addColumn<int>("antes");    // a key that types nothing, pressed before the CPF
        for (const auto &[recusado, mensagem, nome] :
             {std::tuple{"12345678900", "030040", "not valid"}, std::tuple{"52998224725", "030055", "changed"}}) {
            QTest::addRow("%s, click at the left edge", nome) << CPF_Representante << recusado << mensagem << 0 << 0 << 0;
            QTest::addRow("%s, click in the middle", nome) << CPF_Representante << recusado << mensagem << 1 << 0 << 0;
            QTest::addRow("%s, click at the right edge", nome) << CPF_Representante << recusado << mensagem << 2 << 0 << 0;
            Teclas_Antes_De_Digitar([recusado, mensagem, nome](const char *tecla, int antes) {
                QTest::addRow("%s, no click, %s", nome, tecla) << CPF_Representante << recusado << mensagem << -1 << 0
                                                               << antes;
            });
        }
        QTest::newRow("empty field, first CPF not valid, no click") << "" << "12345678900" << "030040" << -1 << 0 << 0;
        QTest::newRow("empty field, first CPF not valid, click at the right edge")
            << "" << "12345678900" << "030040" << 2 << 0 << 0;
        QTest::newRow("not valid, Left then a click") << CPF_Representante << "12345678900" << "030040" << -1
                                                      << int(Qt::Key_Left) << 0;
        QTest::newRow("not valid, Home then a click") << CPF_Representante << "12345678900" << "030040" << -1
                                                      << int(Qt::Key_Home) << 0;
        QTest::newRow("changed, End then a click") << CPF_Representante << "52998224725" << "030055" << -1
                                                   << int(Qt::Key_End) << 0;
    }

    void after_a_refusal_the_cpf_typed_replaces_the_value()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, recusado);
        QFETCH(QString, mensagem);
        QFETCH(int, clique);
        QFETCH(int, tecla);
        QFETCH(int, antes);
        QVERIFY(programa->abre());
        declaracao = Cria({}, {}, QMap<QString, QString>{{"No_Representante", "Ana Souza"},
                                                         {"Nu_CPF_Representante", guardado}});
        QVERIFY(declaracao > 0);
        mostra();
        QLineEdit *cpf = ficha->tdbmCPF[0];
        {
            CaixaRetemAtivacao caixa;
            Digita(cpf, recusado);
            Sai(cpf);
            QCOMPARE(respostas->pedidos.size(), 1);
            QVERIFY(Eh_Mensagem(respostas->pedidos[0], mensagem));
            QVERIFY(caixa.devolveAtivacao(ficha.get()));
        }
        QCOMPARE(QApplication::focusWidget(), cpf);
        QCOMPARE(Formularios::Valor_Campo(cpf).isEmpty(), guardado.isEmpty());

        if (tecla) {
            QCOMPARE(Mende_Digito(cpf, tecla, 5), QString());
            return;
        }
        if (clique >= 0) {
            const int x[] = {3, cpf->width() / 2, cpf->width() - 3};
            QTest::mouseClick(cpf, Qt::LeftButton, {}, QPoint(x[clique], cpf->height() / 2));
        }
        Digita_Apos(cpf, antes, QStringLiteral("98765432100"));
        QCOMPARE(cpf->text(), QStringLiteral("987.654.321-00"));
        Sai(cpf);
        QCOMPARE(coluna("Nu_CPF_Representante"), QStringLiteral("98765432100"));
    }

    // The notice comes once; the new CPF is stored at once, and leaving the
    // field again moves on.
    void a_changed_representative_cpf_is_noticed_once_and_stored()
    {
        abre();
        QLineEdit *cpf = ficha->tdbmCPF[0];
        Digita(cpf, "52998224725");
        Sai(cpf);
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY(Eh_Mensagem(respostas->pedidos[0], "030055"));
        QCOMPARE(respostas->pedidos[0].estilo, MessageService::vbInformation);
        QCOMPARE(coluna("Nu_CPF_Representante"), QString("52998224725"));
        QCOMPARE(QApplication::focusWidget(), cpf);

        Sai(cpf);
        QCOMPARE(respostas->pedidos.size(), 1);
        QCOMPARE(QApplication::focusWidget(), ficha->TDBTDDDTel[0]);
        QCOMPARE(coluna("Nu_CPF_Representante"), QString("52998224725"));
    }

    void the_responsible_persons_cpf_changes_without_notice()
    {
        abre();
        Digita(ficha->tdbmCPF[1], "98765432100");
        Sai(ficha->tdbmCPF[1]);
        QVERIFY(respostas->pedidos.isEmpty());
        QCOMPARE(coluna("Nu_CPF_Responsavel"), QString("98765432100"));
        QCOMPARE(QApplication::focusWidget(), ficha->TDBTCRC);
    }

    // A click into the empty CPF field, at its left edge, its middle or its
    // right edge, then the digits: every one of them is stored.
    void a_click_anywhere_into_the_empty_cpf_keeps_every_digit()
    {
        QVERIFY(programa->abre());
        declaracao = Cria({}, {}, QMap<QString, QString>{{"No_Representante", "Ana Souza"}});
        QVERIFY(declaracao > 0);
        mostra();
        QLineEdit *cpf = ficha->tdbmCPF[1];
        for (const int x : {cpf->width() - 3, cpf->width() / 2, 3}) {
            cpf->clear();
            ficha->TDBTCRC->setFocus(Qt::TabFocusReason);
            QTest::mouseClick(cpf, Qt::LeftButton, {}, QPoint(x, cpf->height() / 2));
            QTest::keyClicks(cpf, "98765432100");
            Sai(cpf);
            QVERIFY(respostas->pedidos.isEmpty());
            QCOMPARE(Formularios::Valor_Campo(cpf), QString("98765432100"));
            QCOMPARE(coluna("Nu_CPF_Responsavel"), QString("98765432100"));
        }
    }

    // A click anywhere into the filled CPF, then a new CPF and Tab: the new
    // one replaces the stored one, with its notice.
    void a_click_into_the_filled_cpf_replaces_it()
    {
        abre();
        QLineEdit *cpf = ficha->tdbmCPF[0];
        QString guardado = CPF_Representante;
        for (const auto &[x, novo] : {std::pair{cpf->width() / 2, QStringLiteral("52998224725")},
                                      std::pair{3, QStringLiteral("98765432100")},
                                      std::pair{cpf->width() - 3, QStringLiteral("11144477735")}}) {
            ficha->TDBTNome[0]->setFocus(Qt::TabFocusReason);
            respostas->pedidos.clear();
            QTest::mouseClick(cpf, Qt::LeftButton, {}, QPoint(x, cpf->height() / 2));
            QTest::keyClicks(cpf, novo);
            Sai(cpf);
            QCOMPARE(respostas->pedidos.size(), 1);
            QVERIFY(Eh_Mensagem(respostas->pedidos[0], "030055"));
            QCOMPARE(Formularios::Valor_Campo(cpf), novo);
            QCOMPARE(coluna("Nu_CPF_Representante"), novo);
            QVERIFY(novo != guardado);
            guardado = novo;
        }
    }

    // The notice is about a change: the first CPF ever typed replaces nothing.
    void the_first_representative_cpf_is_stored_without_notice()
    {
        QVERIFY(programa->abre());
        declaracao = Cria({}, {}, QMap<QString, QString>{{"No_Representante", "Ana Souza"}});
        QVERIFY(declaracao > 0);
        mostra();
        QLineEdit *cpf = ficha->tdbmCPF[0];
        Digita(cpf, "52998224725");
        Sai(cpf);
        QVERIFY(respostas->pedidos.isEmpty());
        QCOMPARE(coluna("Nu_CPF_Representante"), QString("52998224725"));
        QCOMPARE(QApplication::focusWidget(), ficha->TDBTDDDTel[0]);
    }

    void an_empty_cpf_is_accepted_and_stored_empty()
    {
        abre();
        Digita(ficha->tdbmCPF[1], "");
        Sai(ficha->tdbmCPF[1]);
        QVERIFY(respostas->pedidos.isEmpty());
        QCOMPARE(coluna("Nu_CPF_Responsavel"), QString());
    }

    // A write that the other fields ask for puts a bad CPF back, silently, and
    // still stores what else was typed.
    void closing_with_a_bad_cpf_typed_keeps_the_stored_one()
    {
        abre();
        Digita(ficha->TDBTCRC, "1SP123456");
        Digita(ficha->tdbmCPF[0], "12345678900");
        ficha->close();
        QVERIFY(respostas->pedidos.isEmpty());
        QCOMPARE(coluna("Nu_CPF_Representante"), CPF_Representante);
        QCOMPARE(coluna("Nu_CRC_Responsavel"), QString("1SP123456"));
    }

    void the_crc_state_is_upper_case_and_checked()
    {
        abre();
        QLineEdit *uf = ficha->TDBMUF_CRC_Responsavel;
        Digita(uf, "sp");
        QCOMPARE(uf->text(), QString("SP"));
        Sai(uf);
        QCOMPARE(coluna("Co_UF_CRC_Responsavel"), QString("SP"));
        QVERIFY(respostas->pedidos.isEmpty());

        Digita(uf, "XX");
        Sai(uf);
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY(Eh_Mensagem(respostas->pedidos[0], "999992"));
        QCOMPARE(uf->text(), QString("SP"));
        QCOMPARE(QApplication::focusWidget(), uf);
        QCOMPARE(coluna("Co_UF_CRC_Responsavel"), QString("SP"));
    }

    // The CRC number has no exit handling of its own.
    void the_crc_number_goes_with_the_next_write_or_the_close()
    {
        abre();
        Digita(ficha->TDBTCRC, "1SP123456");
        Sai(ficha->TDBTCRC);
        QCOMPARE(coluna("Nu_CRC_Responsavel"), QString());
        Sai(ficha->TDBMUF_CRC_Responsavel);
        QCOMPARE(coluna("Nu_CRC_Responsavel"), QString("1SP123456"));

        Digita(ficha->TDBTCRC, "2RJ000777");
        ficha->close();
        QCOMPARE(coluna("Nu_CRC_Responsavel"), QString("2RJ000777"));
    }

    // A real box takes the focus from the form: the write that asks for is
    // held back, not dropped, and made when the box is gone.
    void an_edit_written_while_a_message_box_is_up_is_kept()
    {
        abre();
        QWidget outra;
        outra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outra, Espera_Maxima_ms));
        QApplication::setActiveWindow(ficha.get());
        QVERIFY(QTest::qWaitForWindowActive(ficha.get(), Espera_Maxima_ms));
        Caixa_Com_Acao caixa([&outra] { QApplication::setActiveWindow(&outra); });
        Digita(ficha->TDBTCRC, "1SP123456");
        Digita(ficha->TDBMUF_CRC_Responsavel, "XX");
        Sai(ficha->TDBMUF_CRC_Responsavel);
        QCOMPARE(Conta_Mensagens(caixa.pedidos, "999992"), 1);
        // Written as the box closed, before anything else could write it.
        QCOMPARE(coluna("Nu_CRC_Responsavel"), QString("1SP123456"));
        QCOMPARE(coluna("Co_UF_CRC_Responsavel"), QString("RJ"));
    }

    void pasted_text_keeps_to_the_fields_kind_and_width_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("name, cut at 150") << "TDBTNome_1" << "No_Responsavel" << QString(151, u'N') << QString(150, u'N');
        QTest::newRow("CPF with its dots: the digits") << "tdbmCPF_1" << "Nu_CPF_Responsavel" << "987.654.321-00"
                                                       << "98765432100";
        QTest::newRow("CRC, cut at 15") << "TDBTCRC" << "Nu_CRC_Responsavel" << "1SP1234567890123" << "1SP123456789012";
        QTest::newRow("area code, no letter") << "TDBTDDDTel_0" << "Nu_DDD_Telefone_Representante" << "12a" << "";
        QTest::newRow("telephone, cut at 8") << "TDBTTel_1" << "Nu_Telefone_Responsavel" << "1234567890" << "12345678";
        QTest::newRow("extension, cut at 5") << "TDBTCxPostal_0" << "Nu_Ramal_Representante" << "1234567" << "12345";
        QTest::newRow("fax, cut at 8") << "TDBTFax_0" << "Nu_Fax_Representante" << "123456789" << "12345678";
        QTest::newRow("e-mail, cut at 115") << "TDBTEMail_1" << "No_Email_Responsavel" << QString(116, u'e')
                                            << QString(115, u'e');
    }

    void pasted_text_keeps_to_the_fields_kind_and_width()
    {
        QFETCH(QString, nome);
        QFETCH(QString, coluna);
        QFETCH(QString, colado);
        QFETCH(QString, esperado);
        abre();
        QLineEdit *c = campo(nome);
        QVERIFY(c);
        Cola(c, colado);
        Sai(c);
        // The CRC number waits for the close.
        ficha->close();
        QVERIFY(respostas->pedidos.isEmpty());
        QCOMPARE(this->coluna(coluna), esperado);
    }

    // A declaration stored without the row gets it when the sheet opens.
    void the_row_is_made_for_a_declaration_that_lacks_it()
    {
        QVERIFY(programa->abre());
        declaracao = Cria({});
        QVERIFY(declaracao > 0);
        QCOMPARE(coluna("In_Declaracao"), QString("<no row>"));
        mostra();
        Digita(ficha->TDBTNome[0], "Ana Souza");
        Sai(ficha->TDBTNome[0]);
        QCOMPARE(coluna("No_Representante"), QString("Ana Souza"));
    }
};

QTEST_MAIN(tst_frmDadRepre)
#include "tst_frmDadRepre.moc"
