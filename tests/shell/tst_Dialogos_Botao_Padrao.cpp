// The button Enter presses in each dialog, as the dialog opens: the one the
// dialog names its default, never the first button of its Tab order, which Qt
// makes the default of a dialog that names none. A dialog whose own key rule
// answers Enter, or in which Enter presses only the button the focus is on,
// shows no default.
#include "Janela_Principal_Teste.h"
#include "Declaracao_Teste.h"
#include "backup/widgets/frmUtil_Backup.h"
#include "backup/widgets/frmUtil_Restaurar.h"
#include "declaration/frmAbrir_Decla.h"
#include "declaration/frmConfirma_Exclusao.h"
#include "declaration/frmExcluir_Decla.h"
#include "declaration/frmNova.h"
#include "declaration/frmResumo.h"
#include "delivery/widgets/frmConfirmaGerar.h"
#include "delivery/widgets/frmGerar_Decla.h"
#include "delivery/widgets/frmImprimirRecibo.h"
#include "foundation/VarPublica.h"
#include "import/widgets/frmErroImportacao.h"
#include "import/widgets/frmImportar.h"
#include "platform/ModalDialog.h"
#include "printing/frmImprimir_Decla.h"
#include "shell/frmSobre.h"
#include "shell/frmVetrix.h"
#include "verification/frmVerifica.h"

#include <QDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace {

// Makes the dialog over the window for the declaration of that key.
using Fabrica = std::function<QDialog *(QWidget *, int)>;

}

Q_DECLARE_METATYPE(Fabrica)

class tst_Dialogos_Botao_Padrao : public Teste_Janela_Principal
{
    Q_OBJECT

    ModalDialog::Runner anterior;

private slots:
    void init() { abreJanela(); }

    void cleanup()
    {
        ModalDialog::setRunner(std::move(anterior));
        fechaJanela();
    }

    void each_dialog_opens_on_the_default_it_names_data()
    {
        QTest::addColumn<Fabrica>("fabrica");
        QTest::addColumn<QString>("padrao");
        QTest::newRow("Relação de Pendências") << Fabrica([](QWidget *p, int chave) {
            VarPublica::SQL_Relacao_Pendencias =
                QStringLiteral("SELECT * FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 1");
            VarPublica::Valores_Relacao_Pendencias = {chave};
            return new frmVerifica(p);
        }) << "&Fechar";
        QTest::newRow("Relação de Pendências da Importação")
            << Fabrica([](QWidget *p, int chave) { return new frmErroImportacao(chave, p); }) << "&Fechar";
        QTest::newRow("Sobre") << Fabrica([](QWidget *p, int) { return new frmSobre(p); }) << "&Ok";
        QTest::newRow("Transmitir via Internet") << Fabrica([](QWidget *p, int) { return new frmVetrix(p); }) << "&Ok";
        QTest::newRow("Abrir Declaração") << Fabrica([](QWidget *p, int) { return new frmAbrir_Decla(p); }) << "&Ok";
        // No row chosen: Ok is off.
        QTest::newRow("Excluir Declaração") << Fabrica([](QWidget *p, int) { return new frmExcluir_Decla(p); })
                                            << "&Cancelar";
        QTest::newRow("Gravar Declaração") << Fabrica([](QWidget *p, int) { return new frmGerar_Decla(p); })
                                           << "&Cancelar";
        QTest::newRow("Imprimir Declaração") << Fabrica([](QWidget *p, int) { return new frmImprimir_Decla(p); })
                                             << "&Cancelar";
        QTest::newRow("Gravar Cópia") << Fabrica([](QWidget *p, int) { return new frmUtil_Backup(p); })
                                      << "&Cancelar";
        QTest::newRow("Recuperar Cópia") << Fabrica([](QWidget *p, int) { return new frmUtil_Restaurar(p); })
                                         << "&Cancelar";
        QTest::newRow("Importar Declaração") << Fabrica([](QWidget *p, int) { return new frmImportar(p); }) << "&Ok";
        // Enter presses Ok by the dialog's own rule, while Ok is on.
        QTest::newRow("Imprimir Recibo") << Fabrica([](QWidget *p, int) {
            VarPublica::Modo_Recibo = QStringLiteral("Recibo");
            return new frmImprimirRecibo(p);
        }) << "";
        // Enter moves on from a field and presses the button the focus is on.
        QTest::newRow("Nova Declaração") << Fabrica([](QWidget *p, int) { return new frmNova(p); }) << "";
        // Its default, Ok, stands on the panel a stored declaration hides.
        QTest::newRow("Nova Declaração, a stored one") << Fabrica([](QWidget *p, int) {
            VarPublica::Dados_Resumo[3] = QStringLiteral("1");
            return new frmResumo(p);
        }) << "";
        // Enter presses Sim by the dialog's own rule.
        QTest::newRow("Confirma exclusão") << Fabrica([](QWidget *p, int chave) {
            QSqlQuery q(Banco::db());
            q.prepare(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"));
            q.addBindValue(chave);
            if (!q.exec() || !q.next())
                return static_cast<frmConfirma_Exclusao *>(nullptr);
            return new frmConfirma_Exclusao({{chave, q.record()}, {chave, q.record()}}, p);
        }) << "";
        QTest::newRow("Gravar Declaração, each one") << Fabrica([](QWidget *p, int chave) {
            return new frmConfirmaGerar({chave}, p);
        }) << "";
    }

    void each_dialog_opens_on_the_default_it_names()
    {
        QFETCH(Fabrica, fabrica);
        QFETCH(QString, padrao);
        const int chave = Declaracao_Teste::Insere({});
        QVERIFY(chave > 0);
        std::unique_ptr<QDialog> dialogo(fabrica(janela.get(), chave));
        QVERIFY(dialogo);
        bool visto = false;
        QStringList padroes;
        anterior = ModalDialog::setRunner([&](QDialog *d) {
            d->show();
            visto = QTest::qWaitForWindowExposed(d, Espera_Maxima_ms);
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->isDefault() && b->isVisibleTo(d))
                    padroes << b->text();
            d->hide();
            return int(QDialog::Rejected);
        });
        ModalDialog::exec(dialogo.get());
        QVERIFY(visto);
        QCOMPARE(padroes.join(u','), padrao);
    }
};

QTEST_MAIN(tst_Dialogos_Botao_Padrao)
#include "tst_Dialogos_Botao_Padrao.moc"
