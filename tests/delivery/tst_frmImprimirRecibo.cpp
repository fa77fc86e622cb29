// The transmission and receipt dialogs over declarations written by the
// writer, sent by the stand-in transmission program: the places offered, a
// medium's root worked on directly, and the list of the files written into
// the program's "Declaracoes Gravadas".
#include "DialogosRoteirizados.h"
#include "Midias_Teste.h"
#include "Pedidos_Ajuda.h"
#include "TestSupport.h"
#include "Teclado_Dialogo.h"
#include "../shell/Declaracao_Teste.h"

#include "delivery/Declaracoes_Gravadas.h"
#include "delivery/F_GravarDeclaracao_Entrega.h"
#include "delivery/F_ImprimirRecibo.h"
#include "delivery/widgets/frmImprimirRecibo.h"
#include "delivery/widgets/frmMostraDclaGerada.h"
#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageBoxResponder.h"
#include "platform/ModalDialog.h"
#include "platform/ProgramSettings.h"
#include "delivery/widgets/Dialogos_Entrega.h"
#include "shell/Geral_Janela.h"
#include "shell/MDIKova.h"
#include "Registro_Provisorio_Teste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace MessageService;
using F_GravarDeclaracao::Declaracao_Gravada;

namespace {

QString Cnpj(const QString &doze)
{
    const QString treze = doze + Criticas::Calcula_Digito_Modulo11(doze, 13, 9);
    return treze + Criticas::Calcula_Digito_Modulo11(treze, 14, 9);
}

class Painel_Local : public F_GravarDeclaracao::Painel_Gravacao
{
public:
    explicit Painel_Local(QString unidade) : unidade(std::move(unidade)) {}
    QString Unidade() const override { return unidade; }
    void Legenda(const QString &) override {}
    void Barra(double) override {}
    void Local(const QString &) override {}
    QString unidade;
};

QByteArray Le_Tudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A numbered message as shown: its text up to its first line break.
bool Mostrou(const MessageService::Pedido &pedido, const char *codigo)
{
    return pedido.texto.startsWith(Geral::Obtem_Mensagem(QString::fromLatin1(codigo)).section(QStringLiteral("##"), 0, 0));
}

// Runs the dialog in its own event loop, as the program does, the user
// pressing Enter in it once it is active.
int Executa_Com_Enter(QDialog *dialogo)
{
    Tecla_Quando_Ativa(dialogo->metaObject()->className(), Qt::Key_Return);
    return dialogo->exec();
}

void Escreve(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}

class tst_frmImprimirRecibo : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> caixas;
    std::unique_ptr<DialogosRoteirizados> dialogos;
    std::unique_ptr<Midias_Teste> semMidias;
    std::unique_ptr<QTemporaryDir> transmissao;
    QStringList relatorios;   // the CNPJ of every receipt shown by the report window

    QString Ferramenta() const { return transmissao->path() + QStringLiteral("/transmissor"); }

    // The modes and files of the calls the stand-in received, in order.
    QStringList Chamadas() const
    {
        QFile f(Ferramenta() + QStringLiteral("/chamadas.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList chamadas;
        for (const QByteArray &linha : f.readAll().split('\n'))
            if (!linha.isEmpty())
                chamadas << QFileInfo(QString::fromUtf8(linha).section(QStringLiteral("--arquivo "), 1).section(
                                          QStringLiteral(" --modo"), 0, 0))
                                    .fileName()
                                    .left(14)
                        + u' ' + QString::fromUtf8(linha).section(QStringLiteral("--modo "), 1).trimmed();
        return chamadas;
    }

    // A declaration of that CNPJ written by the writer to the place (the
    // program folder by default); the path of its file.
    QString Grava(const QString &doze, const QString &unidade = {}, const QStringList &colunas = {})
    {
        const int chave = Declaracao_Teste::Insere(QStringList{"Nu_CNPJ=" + Cnpj(doze),
                                                               "No_Nome_Empresarial=Empresa " + doze.left(3)}
                                                   + colunas);
        Painel_Local painel(unidade.isEmpty() ? VarPublica::Pasta_Aplicativo : unidade);
        if (chave <= 0 || !F_GravarDeclaracao::GravarDisqueteQTA(chave, painel))
            return {};
        const QString nome = F_GravarDeclaracao::Nome_Arquivo_Entrega();
        return unidade.isEmpty() ? VarPublica::Pasta_Aplicativo + "/Declaracoes Gravadas/"
                                       + F_GravarDeclaracao::Pasta_Declaracao() + u'/' + nome
                                 : unidade + u'/' + nome;
    }

    void Modo(const char *modo) { VarPublica::Modo_Recibo = QString::fromLatin1(modo); }

    static void Seleciona(frmMostraDclaGerada &m, const QList<int> &linhas)
    {
        for (int linha : linhas)
            m.Grid->selectionModel()->select(m.Grid->model()->index(linha, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    static int Linha_De(const frmMostraDclaGerada &m, const QString &doze)
    {
        for (int i = 0; i < m.Linhas().size(); ++i)
            if (m.Linhas()[i].Nu_CNPJ == Cnpj(doze))
                return i;
        return -1;
    }

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        caixas = std::make_unique<ScriptedResponder>();
        dialogos = std::make_unique<DialogosRoteirizados>();
        semMidias = std::make_unique<Midias_Teste>(0);
        Banco::Carrega_Tabelas_Fichas();
        Geral::Carrega_Dicionario_Fichas();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        // The stand-in transmission program, named by a scratch vetrix.ini.
        transmissao = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(transmissao->path()).mkpath("transmissor"));
        QVERIFY(QFile::copy(QStringLiteral(ZELTA21_PROGRAMA), Ferramenta() + "/zelta21"));
        Escreve(transmissao->path() + "/vetrix.ini", "[Vetrix]\nPath=" + Ferramenta().toUtf8() + "\n");
        QVERIFY(ProgramSettings::setValue(VarPublica::Pasta_Aplicativo, "Vetrix/Pasta", transmissao->path()));
        relatorios.clear();
        F_ImprimirRecibo::Mostra_Janela_Relatorio = [this] {
            relatorios << F_ImprimirRecibo::Recibo_Lido.Recibo_Identificacao.mid(8, 14);
        };
        Modo("Recibo");
    }

    void cleanup()
    {
        F_ImprimirRecibo::Mostra_Janela_Relatorio = [] {};
        transmissao.reset();
        semMidias.reset();
        dialogos.reset();
        caixas.reset();
        programa.reset();
    }

    // The places: the media, then the program folder when it holds written
    // declarations, chosen by default unless two media are offered; the
    // certificate box only for a medium in transmit mode, cleared at every change.
    void the_places_offered()
    {
        {
            frmImprimirRecibo vazio;
            QCOMPARE(vazio.cboUnidade->count(), 0);
            QVERIFY(!vazio.cmdOk->isEnabled());
        }
        QVERIFY(!Grava("111222333000").isEmpty());
        caixas->pedidos.clear();   // the writer's own
        {
            frmImprimirRecibo so;
            QCOMPARE(so.cboUnidade->count(), 1);
            QCOMPARE(so.cboUnidade->currentData().toString(), VarPublica::Pasta_Aplicativo);
            dialogos->responde([](QDialog *) { return int(QDialog::Accepted); });
            so.show();
            QTest::mouseClick(so.cmdOk, Qt::LeftButton);
            QCOMPARE(dialogos->mostrados, QStringList{"frmMostraDclaGerada"});
            QVERIFY(!so.isVisible());
        }
        Midias_Teste uma(1);
        QCOMPARE(frmImprimirRecibo().cboUnidade->currentIndex(), 1);
        Midias_Teste duas(2);
        QDir(duas.pontos[0]).removeRecursively();
        Modo("Vetrix");
        frmImprimirRecibo d;
        QCOMPARE(d.windowTitle(), QString("Transmitir via Internet"));
        QCOMPARE(d.cboUnidade->count(), 3);
        QCOMPARE(d.cboUnidade->currentIndex(), 1);   // the first medium cannot be read
        QVERIFY(d.caixaTransmitirDigital->isEnabled());
        d.caixaTransmitirDigital->setChecked(true);
        d.cboUnidade->setCurrentIndex(2);
        QVERIFY(!d.caixaTransmitirDigital->isEnabled());
        QVERIFY(!d.caixaTransmitirDigital->isChecked());
        d.cboUnidade->setCurrentIndex(0);
        QVERIFY(d.caixaTransmitirDigital->isEnabled());
        QVERIFY(!d.caixaTransmitirDigital->isChecked());
        Modo("Recibo");
        frmImprimirRecibo r;
        QVERIFY(!r.caixaTransmitirDigital->isEnabled());
        QVERIFY(caixas->pedidos.isEmpty());
    }

    // The program folder's path, however long, neither widens the dialog past
    // its fixed size nor goes unread: the box's tooltip holds it whole.
    void a_long_program_folder_keeps_the_dialogs_size()
    {
        QVERIFY(!Grava("111222333000").isEmpty());
        const int largura = frmImprimirRecibo().width();
        programa = std::make_unique<ProgramaTemporario>(QDir::tempPath() + u'/' + QString(150, u'p')
                                                        + QStringLiteral("-XXXXXX"));
        QVERIFY(programa->abre());
        QVERIFY(!Grava("111222333000").isEmpty());
        frmImprimirRecibo d;
        QCOMPARE(d.cboUnidade->currentData().toString(), VarPublica::Pasta_Aplicativo);
        QCOMPARE(d.cboUnidade->toolTip(), VarPublica::Pasta_Aplicativo);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d, Espera_Maxima_ms));
        QCOMPARE(d.width(), largura);
        QCOMPARE(d.size().expandedTo(d.minimumSizeHint()), d.size());
    }

    // A medium: everything is looked for at its root. Without a file, 991200
    // in both modes and nothing handed to the transmission program.
    void a_medium_at_its_root()
    {
        Midias_Teste m(1);
        const QString ponto = m.pontos[0];
        const auto Ok = [&] {
            frmImprimirRecibo d;
            d.cboUnidade->setCurrentIndex(0);
            QTest::mouseClick(d.cmdOk, Qt::LeftButton);
            QVERIFY(!d.isVisible());
        };
        for (const char *modo : {"Vetrix", "Recibo"}) {
            Modo(modo);
            Ok();
            QVERIFY(Mostrou(caixas->pedidos.last(), "991200"));
        }
        QVERIFY(Chamadas().isEmpty());

        const QString arquivo = Grava("111222333000", ponto);
        QVERIFY(!arquivo.isEmpty());
        caixas->pedidos.clear();
        Ok();   // receipt mode, not yet sent
        QCOMPARE(caixas->textos(), QStringList{"O Recibo será impresso somente após a transmissão da declaração."});
        QCOMPARE(caixas->pedidos[0].icone(), vbExclamation);

        Modo("Vetrix");
        Ok();
        QCOMPARE(Chamadas(), QStringList{Cnpj("111222333000") + " 0"});
        QVERIFY(QFile::exists(arquivo.chopped(3) + "rec"));
        Modo("Recibo");
        Ok();
        QCOMPARE(relatorios, QStringList{Cnpj("111222333000")});

        // A file changed after it was written is refused before any receipt is read.
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(500);
        f.write("X");
        f.close();
        caixas->pedidos.clear();
        Ok();
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY(Mostrou(caixas->pedidos[0], "991206"));
        QCOMPARE(relatorios.size(), 1);
    }

    // The list: folders shaped like a delivery name only, empty ones removed,
    // files that pass the check and hold a second line, in the list's order.
    void the_list_of_written_declarations()
    {
        const QString gravadas = VarPublica::Pasta_Aplicativo + "/Declaracoes Gravadas";
        const QString a = Grava("333444555000");                       // "Empresa 333"
        const QString b = Grava("111222333000");                       // "Empresa 111"
        const QString c = Grava("222333444000", {}, {"In_Retificadora=1", "Nu_RecDecRetificada=123456789012"});
        QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty());
        // b was sent: its receipt, named by the CNPJ's root.
        Escreve(QFileInfo(b).path() + "/" + Cnpj("111222333000").left(8) + ".REC", "recibo");
        QDir g(gravadas);
        for (const char *nome : {"1122233300018-KOVA-2011-2010-ORIGI", "11222333000181-KOVA-2010-2010-ORIGI",
                                 "99888777000100-KOVA-2011-2010-ORIGI", "88777666000100-KOVA-2011-2010-ORIGI",
                                 "77666555000100-KOVA-2011-2010-ORIGI", "66555444000100-KOVA-2011-2010-ORIGI"})
            QVERIFY(g.mkpath(nome));
        QVERIFY(QFile::copy(a, gravadas + "/1122233300018-KOVA-2011-2010-ORIGI/" + QFileInfo(a).fileName()));
        QVERIFY(QFile::copy(a, gravadas + "/11222333000181-KOVA-2010-2010-ORIGI/" + QFileInfo(a).fileName()));
        Escreve(gravadas + "/88777666000100-KOVA-2011-2010-ORIGI/.oculto", "x");
        Escreve(gravadas + "/77666555000100-KOVA-2011-2010-ORIGI/uma-linha.dec", "KOVA    2011\r\n");
        QByteArray alterado = Le_Tudo(a);
        alterado[400] = alterado[400] == 'A' ? 'B' : 'A';
        Escreve(gravadas + "/66555444000100-KOVA-2011-2010-ORIGI/alterado.dec", alterado);

        const QList<Declaracao_Gravada> linhas =
            F_GravarDeclaracao::Carrega_Declaracoes_Gravadas(gravadas);
        QStringList vistas;
        for (const Declaracao_Gravada &d : linhas)
            vistas << d.Nu_CNPJ + u' ' + d.In_Retificadora + u' ' + d.Transmitida;
        QCOMPARE(vistas, (QStringList{Cnpj("222333444000") + " 1 Não", Cnpj("333444555000") + " 0 Não",
                                       Cnpj("111222333000") + " 0 Sim"}));
        QVERIFY(F_GravarDeclaracao::Existem_Declaracoes);
        QCOMPARE(linhas[0].Arquivo, c);
        QCOMPARE(linhas[0].Ano_Calendario, QString("2010"));
        QVERIFY(!g.exists("99888777000100-KOVA-2011-2010-ORIGI"));
        QVERIFY(g.exists("88777666000100-KOVA-2011-2010-ORIGI"));
        QVERIFY(g.exists("1122233300018-KOVA-2011-2010-ORIGI"));
    }

    void an_empty_list_says_so_and_closes()
    {
        QVERIFY(QDir(VarPublica::Pasta_Aplicativo).mkpath("Declaracoes Gravadas/11222333000181-KOVA-2011-2010-ORIGI"));
        frmMostraDclaGerada m;
        m.show();
        QTRY_VERIFY_WITH_TIMEOUT(!m.isVisible(), Espera_Maxima_ms);
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY(Mostrou(caixas->pedidos[0], "001205"));
    }

    // The message that no declaration was written, shown over the list of
    // written declarations as the list opens, is centred on the list, not on
    // the window under it: the receipt dialog moved by the user toward the
    // screen's edge, the list opens over it, against that edge, whole.
    void the_message_over_the_empty_list_is_centred_on_the_list()
    {
        QVERIFY(QDir(VarPublica::Pasta_Aplicativo).mkpath("Declaracoes Gravadas"));
        MessageService::setResponder(&MessageBoxResponder::responde);
        QWidget principal;
        principal.setGeometry(0, 0, 1000, 700);
        principal.show();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal, Espera_Maxima_ms));
        QPointer<QDialog> lista;
        QRect caixa, base;
        bool transitoria = false;
        dialogos->responde([](QDialog *d) {
            d->show();
            d->move(d->x() + 150, d->y() + 90);
            ESPERA_REGISTRADA(d->isActiveWindow());
            qobject_cast<frmImprimirRecibo *>(d)->cmdOk->click();
            return d->result();
        });
        dialogos->responde([&lista](QDialog *d) {
            lista = d;
            return d->exec();
        });
        dialogos->responde([&](QDialog *d) {
            d->show();
            if (ESPERA_REGISTRADA(d->isActiveWindow()) && lista) {
                caixa = d->frameGeometry();
                base = lista->frameGeometry();
                transitoria = d->windowHandle()->transientParent() == lista->windowHandle();
            }
            d->hide();
            return int(QDialog::Accepted);
        });
        frmImprimirRecibo recibo(&principal);
        FAZ(ModalDialog::exec(&recibo));
        QCOMPARE(dialogos->mostrados.mid(0, 2), (QStringList{"frmImprimirRecibo", "frmMostraDclaGerada"}));
        QCOMPARE(dialogos->mostrados.size(), 3);
        QVERIFY(!base.isEmpty());
        // The window manager, which may place a dialog over the window it is
        // transient for, places it there too.
        QVERIFY(transitoria);
        QVERIFY2(qAbs(base.center().x() - principal.frameGeometry().center().x()) > 20,
                 "the list opened on the main window's centre");
        QVERIFY(principal.screen()->availableGeometry().contains(base));
        QVERIFY2(qAbs(caixa.center().x() - base.center().x()) <= 1 && qAbs(caixa.center().y() - base.center().y()) <= 1,
                 qPrintable(QStringLiteral("the box at %1,%2 %3x%4 over the list at %5,%6 %7x%8")
                                .arg(caixa.x()).arg(caixa.y()).arg(caixa.width()).arg(caixa.height())
                                .arg(base.x()).arg(base.y()).arg(base.width()).arg(base.height())));
    }

    // Ctrl+R in the main window, Enter on the program folder, Enter on the
    // message that no declaration was written: both windows close, the main
    // window is active again, with a declaration open or none, and the next
    // Ctrl+R reaches it.
    void the_main_window_takes_the_keys_after_the_message_data()
    {
        QTest::addColumn<bool>("aberta");
        QTest::newRow("a declaration open") << true;
        QTest::newRow("none open") << false;
    }

    void the_main_window_takes_the_keys_after_the_message()
    {
        QFETCH(bool, aberta);
        // The dialogs' loops run while the main window is the one window shown:
        // closing them must not end the program. The tests after this one get
        // the setting back.
        const bool saiAoFechar = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        const auto volta = qScopeGuard([saiAoFechar] { QGuiApplication::setQuitOnLastWindowClosed(saiAoFechar); });
        Dialogos_Entrega::Registra();
        Registro_Provisorio_Teste::Registra_Fichas();
        User_Types_Public::Limpa_Registros_Correntes();
        MDIKova janela;
        janela.Form_Load();
        QVERIFY(QDir(VarPublica::Pasta_Aplicativo).mkpath("Declaracoes Gravadas"));
        if (aberta) {
            Banco::Carrega_Declaracao_Por_Id(Declaracao_Teste::Insere());
            Geral::Reabre_Visao_Declaracao(0);
            VarPublica::Modo_Edicao = QStringLiteral("Edicao");
        }
        QVERIFY(Teclado_Dialogo::Ativa(&janela));
        // The message in the program's own box, answered by Enter too.
        MessageService::setResponder(&MessageBoxResponder::responde);
        QString mensagem;
        dialogos->responde(&Executa_Com_Enter);
        dialogos->responde([](QDialog *d) { return d->exec(); });
        dialogos->responde([&mensagem](QDialog *d) {
            if (auto *caixa = qobject_cast<QMessageBox *>(d))
                mensagem = caixa->text();
            return Executa_Com_Enter(d);
        });

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(dialogos->mostrados.mid(0, 2), (QStringList{"frmImprimirRecibo", "frmMostraDclaGerada"}));
        QCOMPARE(dialogos->mostrados.size(), 3);
        QVERIFY(Mostrou({mensagem}, "001205"));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &janela, Espera_Maxima_ms);
        QCOMPARE(janela.Ficha_Carregada(), aberta);

        // Where no field has the focus, the key goes to the active window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(dialogos->mostrados.size(), 4);
        QCOMPARE(dialogos->mostrados.last(), QStringLiteral("frmImprimirRecibo"));
    }

    void enter_presses_the_focused_button_else_ok_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QStringList>("mostrados");
        QTest::addColumn<bool>("aberta");
        QTest::addColumn<QList<int>>("topicos");
        const QStringList lista{"frmMostraDclaGerada"};
        QTest::newRow("the unit list") << "cboUnidade" << int(Qt::NoModifier) << lista << false << QList<int>{};
        QTest::newRow("Ok") << "cmdOk" << int(Qt::NoModifier) << lista << false << QList<int>{};
        QTest::newRow("Cancelar") << "cmdCancelar" << int(Qt::NoModifier) << QStringList{} << false << QList<int>{};
        QTest::newRow("Ajuda") << "cmdAjuda" << int(Qt::NoModifier) << QStringList{} << true
                               << QList<int>{frmImprimirRecibo::Contexto_Recibo};
        QTest::newRow("Cancelar, Ctrl+Enter")
            << "cmdCancelar" << int(Qt::ControlModifier) << QStringList{} << true << QList<int>{};
        QTest::newRow("the unit list, Shift+Enter")
            << "cboUnidade" << int(Qt::ShiftModifier) << QStringList{} << true << QList<int>{};
    }

    // Enter through the window presses the button the focus is on, and from
    // the unit list "&Ok"; with a modifier it presses nothing.
    void enter_presses_the_focused_button_else_ok()
    {
        QFETCH(QString, controle);
        QFETCH(int, modificadores);
        QFETCH(QStringList, mostrados);
        QFETCH(bool, aberta);
        QFETCH(QList<int>, topicos);
        QVERIFY(!Grava("111222333000").isEmpty());
        PedidosAjuda ajuda;
        dialogos->responde([](QDialog *) { return int(QDialog::Accepted); });
        frmImprimirRecibo d;
        QVERIFY(Teclado_Dialogo::Ativa(&d));
        auto *alvo = d.findChild<QWidget *>(controle);
        QVERIFY(alvo);
        alvo->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), alvo, Espera_Maxima_ms);
        Tecla_Pela_Janela(alvo, Qt::Key_Return, Qt::KeyboardModifiers(modificadores));
        QCOMPARE(dialogos->mostrados, mostrados);
        QCOMPARE(d.isVisible(), aberta);
        QCOMPARE(ajuda.topicos, topicos);
    }

    // "&Todas" twice, the second certificate box, and a double click that presses "&Ok".
    void selecting_rows()
    {
        for (const char *doze : {"111222333000", "222333444000", "333444555000"})
            QVERIFY(!Grava(doze).isEmpty());
        Modo("Vetrix");
        frmMostraDclaGerada m;
        m.show();
        QCOMPARE(m.LblInformativo->text(), QString("Selecionar as declarações a serem transmitidas."));
        QVERIFY(m.caixaTransmitirDigital->isEnabled());
        QVERIFY(!m.cmdOk->isEnabled());
        QTest::mouseClick(m.cmdTodas, Qt::LeftButton);
        QCOMPARE(m.Grid->selectionModel()->selectedRows().size(), 3);
        QVERIFY(m.cmdOk->isDefault());
        QTest::mouseClick(m.cmdTodas, Qt::LeftButton);
        QVERIFY(!m.Grid->selectionModel()->hasSelection());
        QVERIFY(!m.cmdOk->isEnabled());
        QVERIFY(m.cmdCancelar->isDefault());

        m.caixaTransmitirDigital->click();
        Seleciona(m, {0});
        QVERIFY(!m.caixaMesmoCertificado->isEnabled());
        Seleciona(m, {1});
        QVERIFY(m.caixaMesmoCertificado->isEnabled());
        m.caixaTransmitirDigital->click();
        QVERIFY(!m.caixaMesmoCertificado->isEnabled());

        m.Grid->selectionModel()->clearSelection();
        const QRect celula = m.Grid->visualRect(m.Grid->model()->index(2, 1));
        QTest::mouseClick(m.Grid->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(m.Grid->viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(Chamadas().size(), 1);
        QVERIFY(m.isVisible());
    }

    // Tab goes from the grid to the certificate boxes under it, then to
    // "&Todas", and Shift+Tab back, the rows chosen kept; Space ticks a box.
    void tab_walks_the_boxes_under_the_grid()
    {
        using namespace Teclado_Dialogo;
        for (const char *doze : {"111222333000", "222333444000", "333444555000"})
            QVERIFY(!Grava(doze).isEmpty());
        Modo("Vetrix");
        frmMostraDclaGerada m;
        QVERIFY(Ativa(&m));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), m.Grid, Espera_Maxima_ms);
        m.Grid->setCurrentIndex(m.Grid->model()->index(1, 0));
        Tecla(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(Linhas_Escolhidas(m.Grid), (QList<int>{1, 2}));
        Tecla(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m.caixaTransmitirDigital);
        Tecla(Qt::Key_Space);
        QVERIFY(m.caixaTransmitirDigital->isChecked());
        QVERIFY(m.caixaMesmoCertificado->isVisible());
        Tecla(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m.caixaMesmoCertificado);
        Tecla(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m.cmdTodas);
        for (int i = 0; i < 3; ++i)
            Shift_Tab();
        QCOMPARE(QApplication::focusWidget(), m.Grid);
        QCOMPARE(Linhas_Escolhidas(m.Grid), (QList<int>{1, 2}));
        QCOMPARE(m.Grid->currentIndex().row(), 2);
    }

    // Three rows with both certificate boxes: modes 1, 2, 2 in the order of
    // selection, every row then marked as sent; in receipt mode a row not sent
    // is told by its CNPJ and the others print their receipts in order.
    void transmit_then_print_receipts()
    {
        for (const char *doze : {"111222333000", "222333444000", "333444555000"})
            QVERIFY(!Grava(doze).isEmpty());
        Modo("Vetrix");
        {
            frmMostraDclaGerada m;
            m.show();
            m.caixaTransmitirDigital->click();
            Seleciona(m, {Linha_De(m, "333444555000"), Linha_De(m, "111222333000"), Linha_De(m, "222333444000")});
            m.caixaMesmoCertificado->click();
            QTest::mouseClick(m.cmdOk, Qt::LeftButton);
            QCOMPARE(Chamadas(), (QStringList{Cnpj("333444555000") + " 1", Cnpj("111222333000") + " 2",
                                               Cnpj("222333444000") + " 2"}));
            for (const Declaracao_Gravada &d : m.Linhas())
                QCOMPARE(d.Transmitida, QString("Sim"));
            QCOMPARE(m.Grid->model()->index(0, 6).data().toString(), QString("Sim"));
            QVERIFY(m.isVisible());
        }
        // A fourth, not sent.
        QVERIFY(!Grava("444555666000").isEmpty());
        Modo("Recibo");
        frmMostraDclaGerada m;
        m.show();
        QCOMPARE(m.windowTitle(), QString("Imprimir Recibo - Declarações gravadas para entrega à QTA"));
        QVERIFY(!m.caixaTransmitirDigital->isVisible());
        caixas->pedidos.clear();
        Seleciona(m, {Linha_De(m, "222333444000"), Linha_De(m, "444555666000"), Linha_De(m, "111222333000")});
        QTest::mouseClick(m.cmdOk, Qt::LeftButton);
        QCOMPARE(relatorios, (QStringList{Cnpj("222333444000"), Cnpj("111222333000")}));
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY(caixas->pedidos[0].texto.startsWith("CNPJ: 44.455.566/6000-"));
        QVERIFY(caixas->pedidos[0].texto.endsWith("O Recibo será impresso somente após a transmissão da declaração."));
        QVERIFY(m.isVisible());
        QVERIFY(m.cmdCancelar->isEnabled());
    }
};

QTEST_MAIN(tst_frmImprimirRecibo)
#include "tst_frmImprimirRecibo.moc"
