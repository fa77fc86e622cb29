/*
 * Drives the window that lists an import's pendencies and the dialog that chooses and imports a
 * declaration file, mostly through key and mouse events. Pendency rows are put straight into
 * ERRO_PENDENCIA and read back through the window, which removes them when it goes. The import
 * dialog is pointed at a small file written under the program folder. Message boxes and modal
 * windows are answered by scripted responders, which have to exist before the key or click that
 * raises them. The full import replaces the reader of R01, which is shared by the whole process
 * and so is removed afterwards.
 */
#include "../delivery/Midias_Teste.h"
#include "DialogosRoteirizados.h"
#include "Registro_Provisorio_Teste.h"
#include "TestSupport.h"
#include "Teclado_Dialogo.h"

#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/F_ImportarDeclaracao.h"
#include "import/widgets/frmErroImportacao.h"
#include "import/widgets/frmImportar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTreeView>
#include <QTest>

class tst_frmErroImportacao : public Teste_Com_Programa
{
    Q_OBJECT

    void Pendencia(const QString &tipo, const QString &sequencia, const QString &codigo)
    {
        QSqlQuery q(Banco::db());
        // The rows belong to declaration 0, the number the windows below are opened with. Code and
        // sequence are bound in column order, the reverse of the parameters.
        q.prepare(QStringLiteral("INSERT INTO ERRO_PENDENCIA (In_Declaracao, In_Modulo, In_Mensagem, No_Mensagem, "
                                 "No_Descricao, Co_Chave, CO_SEQUENCIA) VALUES (0, 3, ?, ?, '', 'R28 ', ?)"));
        q.addBindValue(tipo);
        q.addBindValue(codigo + QStringLiteral(" - texto"));
        q.addBindValue(sequencia);
        QVERIFY(q.exec());
    }

    // A folder holding the declaration file with the content given.
    QString Pasta_Com_Arquivo(const QByteArray &conteudo)
    {
        // The folder is the same on each call within a program folder, and Truncate replaces the
        // content of an earlier file.
        const QString pasta = programa->pasta() + QStringLiteral("/origem");
        QDir().mkpath(pasta);
        // The name has to carry the exercise year, 2011, to be listed by the dialog. The file is
        // closed when f goes out of scope, so the content is on disk before the caller opens the
        // dialog.
        QFile f(pasta + QStringLiteral("/KOVA2011.TXT"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(conteudo);
        return pasta;
    }

private slots:
    void initTestCase()
    {
        // The dialog's choice of file names depends on the exercise year, so it is set before any
        // window is made.
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Ano_Calendario = QStringLiteral("2010");
    }

    // Warnings alone count no error; the rows go by record number, the
    // ten-digit ones after 32767; none is left once the window is closed.
    void lista_por_numero_e_apaga_ao_fechar()
    {
        // Stored from the highest number to the lowest, so that the order of insertion cannot pass
        // for the order by number. As text the ten-digit number would come first.
        Pendencia(QStringLiteral("4"), QStringLiteral("0000040000"), QStringLiteral("900100"));
        Pendencia(QStringLiteral("4"), QStringLiteral("32767"), QStringLiteral("900100"));
        Pendencia(QStringLiteral("4"), QStringLiteral("00012"), QStringLiteral("900100"));
        {
            // The window is not shown: its lists and totals are already filled by the constructor.
            frmErroImportacao janela(0);
            QCOMPARE(janela.PanErro->text(), QStringLiteral("Total de Erros - 0"));
            QCOMPARE(janela.PanAviso->text(), QStringLiteral("Total de Avisos - 3"));
            QCOMPARE(janela.TDBGrid1->rowCount(), 3);
            QStringList ordem;
            for (int r = 0; r < 3; ++r)
                ordem << janela.TDBGrid1->item(r, 0)->text();
            QCOMPARE(ordem, (QStringList{"00012", "32767", "0000040000"}));
            QCOMPARE(janela.TDBGrid1->item(0, 3)->text(), QStringLiteral("AVISO"));
        }
        // Asked after the block, because it is the end of the window that removes the rows.
        QVERIFY(!frmErroImportacao::Tem_Pendencias(0));
    }

    // A row read in the list, then a key: Enter closes it, Alt+I prints.
    void a_key_on_a_row_closes_or_prints_data() { Teclado_Dialogo::Teclas_Linha_Pendencias(); }

    // Each data row gives a key, its modifiers and whether it prints. Printing opens frmImprimir
    // and leaves the list open; any other row must close the list as accepted and open nothing.
    void a_key_on_a_row_closes_or_prints()
    {
        using namespace Teclado_Dialogo;
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(bool, imprime);
        Registro_Provisorio_Teste::Registra_Dialogos({"frmImprimir"});
        // Two rows, so that Down has a second one to move to and the key under test is pressed on
        // a row the user went to.
        Pendencia(QStringLiteral("2"), QStringLiteral("00012"), QStringLiteral("900100"));
        Pendencia(QStringLiteral("4"), QStringLiteral("00040"), QStringLiteral("900100"));
        ScriptedResponder respostas;
        DialogosRoteirizados dialogos;
        frmErroImportacao janela(0);
        QVERIFY(Ativa(&janela));
        janela.TDBGrid1->setFocus();
        // Tecla is given no widget, so the list must really hold the focus before the first key;
        // focus may arrive some time after setFocus().
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), janela.TDBGrid1, Espera_Maxima_ms);
        Tecla(Qt::Key_Down);
        QCOMPARE(janela.TDBGrid1->currentRow(), 1);
        Tecla(Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
        QCOMPARE(dialogos.mostrados, imprime ? QStringList{"frmImprimir"} : QStringList{});
        QCOMPARE(janela.isVisible(), imprime);
        if (!imprime)
            QCOMPARE(janela.result(), int(QDialog::Accepted));
        // A key that went astray could raise a message without changing the window, so none is
        // accepted.
        QVERIFY2(respostas.textos().isEmpty(), qPrintable(respostas.textos().join(u'|')));
    }

    void lista_de_arquivos_sem_distinguir_maiusculas()
    {
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        QTemporaryDir pasta;
        // Kept are the year's KOVA file and the .qts and .dec files, in whatever case. Left out
        // are the file of another year, other .txt names, a name without extension, and ".dec"
        // with nothing before the dot. "sem.dec.txt" fails because .dec must be the end.
        for (const char *nome : {"kova2011.txt", "B.qts", "A.QTS", "KOVA2010.TXT", "outro.txt", "123456789010",
                                 "11222333000181-KOVA-2011-2010-ORIGI.dec", "11222333000181-KOVA-2011-2010-RETIF.DEC",
                                 "copia.Dec", ".dec", "decima.txt", "sem.dec.txt"})
            QFile(QDir(pasta.path()).filePath(QLatin1String(nome))).open(QIODevice::WriteOnly);
        // A folder whose name ends in .dec would pass a test on the name alone.
        QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("pasta.dec")));
        QCOMPARE(frmImportar::Arquivos_Da_Pasta(pasta.path()),
                 (QStringList{"11222333000181-KOVA-2011-2010-ORIGI.dec", "11222333000181-KOVA-2011-2010-RETIF.DEC",
                              "A.QTS", "B.qts", "copia.Dec", "kova2011.txt"}));
    }

    // The folder is chosen in the folder list, by a click or by typing its
    // name there, as in the backup and restore dialogs; the file list follows.
    void pasta_escolhida_na_lista_de_pastas()
    {
        const QString origem = programa->pasta() + QStringLiteral("/Cópias do escritório");
        const QString outra = origem + QStringLiteral("/declarações antigas");
        QVERIFY(QDir().mkpath(outra));
        // The two files differ just in the case of their extension. Each folder lists one file, so
        // the count says nothing about which folder is shown, but the item's text does.
        QFile(origem + QStringLiteral("/11222333000181-KOVA-2011-2010-ORIGI.dec")).open(QIODevice::WriteOnly);
        QFile(outra + QStringLiteral("/11222333000181-KOVA-2011-2010-ORIGI.DEC")).open(QIODevice::WriteOnly);
        frmImportar janela;
        janela.Muda_Pasta(origem);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela, Espera_Maxima_ms));
        QCOMPARE(janela.lstArquivos->count(), 1);
        QCOMPARE(janela.DirDiretorio->currentIndex().data(QFileSystemModel::FilePathRole).toString(), origem);

        // Typed: the folder list goes to the child whose name begins so.
        janela.DirDiretorio->setFocus();
        // QFileSystemModel reads folders in the background, so the children of an expanded folder
        // come later. The typed search can find the child only once it has been loaded, hence the
        // wait.
        janela.DirDiretorio->expand(janela.DirDiretorio->currentIndex());
        QTRY_VERIFY_WITH_TIMEOUT(janela.DirDiretorio->model()->rowCount(janela.DirDiretorio->currentIndex()) > 0, Espera_Maxima_ms);
        // Row 0 is the wanted child because outra is the one folder made under origem.
        const QModelIndex filha = janela.DirDiretorio->model()->index(0, 0, janela.DirDiretorio->currentIndex());
        QTest::keyClicks(janela.DirDiretorio, QStringLiteral("decl"));
        QCOMPARE(janela.DirDiretorio->currentIndex(), filha);
        QCOMPARE(janela.lstArquivos->count(), 1);
        QCOMPARE(janela.lstArquivos->item(0)->text(), QStringLiteral("11222333000181-KOVA-2011-2010-ORIGI.DEC"));

        // Clicked: back to the folder above.
        const QModelIndex acima = filha.parent();
        // visualRect is in the coordinates of the viewport, so the click goes to the viewport and
        // not to the tree itself.
        const QRect area = janela.DirDiretorio->visualRect(acima);
        QTest::mouseClick(janela.DirDiretorio->viewport(), Qt::LeftButton, {}, area.center());
        QCOMPARE(janela.lstArquivos->count(), 1);
        QCOMPARE(janela.lstArquivos->item(0)->text(), QStringLiteral("11222333000181-KOVA-2011-2010-ORIGI.dec"));
        // Changing folder chooses no file, and without a file Ok stays disabled.
        QVERIFY(!janela.cmdOk->isEnabled());
    }

    // Enter runs Ok once Ok is enabled, wherever the focus is; with Ok
    // disabled it is swallowed and the dialog stays. Escape presses Cancelar
    // only while Cancelar is enabled.
    void enter_e_escape_do_formulario()
    {
        frmImportar janela;
        // The file is empty, so running Ok ends in the message 900007 instead of an import. That
        // message is the sign that Ok ran.
        janela.Muda_Pasta(Pasta_Com_Arquivo(QByteArray()));
        janela.show();
        janela.Text1->setFocus();
        QTest::keyClick(janela.Text1, Qt::Key_Return);
        QVERIFY(janela.isVisible());

        ScriptedResponder respostas;
        // Choosing a row copies the name to the text field, which enables Ok.
        janela.lstArquivos->setCurrentRow(0);
        QCOMPARE(janela.Text1->text(), QStringLiteral("KOVA2011.TXT"));
        QVERIFY(janela.cmdOk->isEnabled());
        QTest::keyClick(janela.lstArquivos, Qt::Key_Return);
        QVERIFY2(respostas.textos().value(0).startsWith(u"900007"), qPrintable(respostas.textos().join(u'|')));
        QVERIFY(janela.isVisible());
        // After the refusal the dialog waits for another choice: Ok is off again and Cancelar is
        // on.
        QVERIFY(!janela.cmdOk->isEnabled());
        QVERIFY(janela.cmdCancelar->isEnabled());

        // A plain QDialog rejects on Escape whatever its buttons. With Cancelar disabled the key
        // must do nothing, and once it is enabled the same key closes the dialog.
        janela.cmdCancelar->setEnabled(false);
        QTest::keyClick(janela.Text1, Qt::Key_Escape);
        QVERIFY(janela.isVisible());
        janela.cmdCancelar->setEnabled(true);
        QTest::keyClick(janela.Text1, Qt::Key_Escape);
        QVERIFY(!janela.isVisible());
        QCOMPARE(janela.result(), int(QDialog::Rejected));
    }

    // The open unit list keeps its own keys, as the backup's and the
    // restore's: Enter chooses the unit and goes no further, whatever the
    // name typed, Escape closes the list alone and Tab moves on. Enter in the
    // name field still runs Ok.
    void the_open_unit_list_keeps_its_keys()
    {
        using namespace Teclado_Dialogo;
        // The full path of an empty file is typed, so that Ok is enabled all through the first
        // list. An Enter that leaked out of the list would run Ok and raise 900007, which is why
        // the replies are checked to be empty.
        const QString arquivo = Pasta_Com_Arquivo(QByteArray()) + QStringLiteral("/KOVA2011.TXT");
        // Two units, whatever this machine mounts: the root, which holds the
        // folder the dialog opens on, and a medium after it.
        const Midias_Teste midia(1);
        // Built after the medium, since the units are counted right after construction, with no
        // refresh between.
        frmImportar janela;
        QCOMPARE(janela.DrvDrive->count(), 2);
        QCOMPARE(janela.DrvDrive->itemText(1), midia.pontos.first());
        const int unidade = janela.DrvDrive->currentIndex();
        QCOMPARE(unidade, 0);
        QVERIFY(Ativa(&janela));
        ScriptedResponder respostas;
        QTest::mouseClick(janela.Text1, Qt::LeftButton);
        QTest::keyClicks(janela.Text1, arquivo);
        QVERIFY(janela.cmdOk->isEnabled());

        // Alt+U moves the focus to the unit list without opening it; Alt+Down opens it.
        Tecla(Qt::Key_U, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), janela.DrvDrive);
        // The unit chosen already, which leaves the folder and the name as they are.
        Tecla(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(Espera_Lista_Aberta());
        // The open list is a popup with a view of its own, so the key goes to what holds the
        // keyboard then, not to the combo box.
        QTest::keyClick(Foco_Teclado(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!janela.DrvDrive->view()->isVisible(), Espera_Maxima_ms);
        QCOMPARE(janela.DrvDrive->currentIndex(), unidade);
        QVERIFY2(respostas.textos().isEmpty(), qPrintable(respostas.textos().join(u'|')));
        QVERIFY(janela.isVisible() && janela.cmdOk->isEnabled());
        QCOMPARE(QApplication::focusWidget(), janela.DrvDrive);

        Tecla(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(Espera_Lista_Aberta());
        // Down and Enter choose the second unit, index 0 + 1. Whether Ok is still enabled is not
        // asserted here, as another unit may change the folder and the name.
        QTest::keyClick(Foco_Teclado(), Qt::Key_Down);
        QTest::keyClick(Foco_Teclado(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!janela.DrvDrive->view()->isVisible(), Espera_Maxima_ms);
        QCOMPARE(janela.DrvDrive->currentIndex(), unidade + 1);
        QVERIFY2(respostas.textos().isEmpty(), qPrintable(respostas.textos().join(u'|')));
        QVERIFY(janela.isVisible());
        QCOMPARE(QApplication::focusWidget(), janela.DrvDrive);

        Tecla(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(Espera_Lista_Aberta());
        // Outside the list Escape would press Cancelar, so the dialog still being visible shows
        // that the list consumed it. The unit chosen before is kept.
        QTest::keyClick(Foco_Teclado(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!janela.DrvDrive->view()->isVisible(), Espera_Maxima_ms);
        QVERIFY(janela.isVisible());
        QCOMPARE(janela.DrvDrive->currentIndex(), unidade + 1);
        QCOMPARE(QApplication::focusWidget(), janela.DrvDrive);

        Tecla(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(Espera_Lista_Aberta());
        // Tab does two things at once: it closes the list and passes the focus to the folder list,
        // leaving the unit as it was.
        QTest::keyClick(Foco_Teclado(), Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(!janela.DrvDrive->view()->isVisible(), Espera_Maxima_ms);
        QCOMPARE(QApplication::focusWidget(), janela.DirDiretorio);
        QCOMPARE(janela.DrvDrive->currentIndex(), unidade + 1);
        QVERIFY(janela.isVisible());
        QVERIFY(respostas.textos().isEmpty());

        // The counterpart of the checks above: with the same path, Enter in the name field does
        // raise 900007, so the silence before was not due to a file that raises nothing.
        QTest::mouseClick(janela.Text1, Qt::LeftButton);
        QTest::keyClicks(janela.Text1, arquivo);
        Tecla(Qt::Key_Return);
        QVERIFY2(respostas.textos().value(0).startsWith(u"900007"), qPrintable(respostas.textos().join(u'|')));
        QVERIFY(janela.isVisible());
    }

    // The file list's tip is the name under the pointer, none between items.
    void dica_da_lista_de_arquivos()
    {
        frmImportar janela;
        janela.Muda_Pasta(Pasta_Com_Arquivo(QByteArray()));
        janela.show();
        // An item view receives mouse events on its viewport, and the item's rectangle is in the
        // same coordinates. The moves are sent as events, without depending on where the real
        // pointer is.
        QWidget *area = janela.lstArquivos->viewport();
        const QPoint sobre = janela.lstArquivos->visualItemRect(janela.lstArquivos->item(0)).center();
        QMouseEvent movimento(QEvent::MouseMove, sobre, area->mapToGlobal(sobre), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(area, &movimento);
        QCOMPARE(janela.lstArquivos->toolTip(), QStringLiteral("KOVA2011.TXT"));
        // Two pixels above the bottom edge, well below the single item, so that no item is under
        // the pointer. The tip must be emptied, not left with the last name.
        const QPoint abaixo(sobre.x(), area->height() - 2);
        QMouseEvent fora(QEvent::MouseMove, abaixo, area->mapToGlobal(abaixo), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(area, &fora);
        QCOMPARE(janela.lstArquivos->toolTip(), QString());
    }

    // Ok end to end: the panel shows the provisional declaration and the
    // progress, the pendency window opens on the run's pendencies, and the
    // dialog is ready for another file with no declaration open.
    void ok_importa_e_mostra_as_pendencias()
    {
        // Replaces the R01 reader by one that stores a fixed declaration, gives its number to the
        // import and makes it the current one. The labels checked at the end come from these
        // values: '1' in In_Retificadora shows as "Retificadora", and the CNPJ appears with its
        // punctuation.
        F_ImportarDeclaracao::Registra_Leitor(QStringLiteral("R01"), [](int) {
            F_ImportarDeclaracao::LerDummy();
            QSqlQuery q(Banco::db());
            QVERIFY(q.exec(QStringLiteral("INSERT INTO DECLARACAO (Nu_CNPJ, In_Forma_Tributacao, No_Nome_Empresarial, "
                                          "In_Situacao_Declaracao, In_Retificadora, In_Operacao) "
                                          "VALUES ('11222333000181', '1', 'IMPORTADA', '0', '1', 1)")));
            // Read right after the insertion, from the same query, before another statement runs.
            F_ImportarDeclaracao::Id_Declaracao_Nova = q.lastInsertId().toInt();
            Banco::Carrega_Declaracao_Por_Id(F_ImportarDeclaracao::Id_Declaracao_Nova);
        });
        // Four records, each padded to its own fixed length of 374, 300, 100 and 40 characters
        // before the line end.
        const QByteArray conteudo = QByteArray("KOVA    2011").leftJustified(374, ' ') + "\r\n"
                                    + QByteArray("R01").leftJustified(300, '1') + "\r\n"
                                    + QByteArray("R75").leftJustified(100, ' ') + "\r\n"
                                    + QByteArray("T9").leftJustified(40, '0') + "\r\n";
        frmImportar janela;
        janela.Muda_Pasta(Pasta_Com_Arquivo(conteudo));
        janela.lstArquivos->setCurrentRow(0);
        ScriptedResponder respostas;
        DialogosRoteirizados dialogos;
        QStringList totais;
        // The total is copied while the window exists, as it is gone once the click returns. The
        // cast relies on the pendency window being the one shown, which the list of names confirms
        // afterwards.
        dialogos.responde([&totais](QDialog *d) {
            const auto *erros = static_cast<frmErroImportacao *>(d)->PanErro;
            totais << erros->text();
            return int(QDialog::Accepted);
        });
        janela.cmdOk->click();
        // Removed before the first check, because a failing check leaves the function and the
        // reader would stay registered for whatever runs next.
        F_ImportarDeclaracao::Remove_Leitores();
        QVERIFY2(respostas.textos().value(0).startsWith(u"900005"), qPrintable(respostas.textos().join(u'|')));
        QCOMPARE(dialogos.mostrados, QStringList{"frmErroImportacao"});
        QCOMPARE(totais, QStringList{"Total de Erros - 1"});
        QCOMPARE(janela.lblNome->text(), QStringLiteral("IMPORTADA"));
        QCOMPARE(janela.lblCGC->text(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(janela.lblTipo->text(), QStringLiteral("Retificadora"));
        QCOMPARE(janela.ProgressBar1->value(), 100);
        // The dialog was not shown, so isVisible() would be false for both frames; isVisibleTo
        // tells which one would appear with it. The labels keep their texts although their panel
        // is hidden again.
        QVERIFY(janela.Frame1->isVisibleTo(&janela) && !janela.fraDeclaracao->isVisibleTo(&janela));
        // The reader made the new declaration current, so 0 here shows that the run closed it.
        QCOMPARE(User_Types_Public::Declaracao_Corrente.In_Declaracao, 0);
        QVERIFY(!janela.cmdOk->isEnabled() && janela.cmdCancelar->isEnabled());
    }
};

QTEST_MAIN(tst_frmErroImportacao)
#include "tst_frmErroImportacao.moc"
