/*
 * Runs the value-repeating command from start to end: the static entry point takes the sheet
 * form's grid, opens the window modally and afterwards reloads the sheet. The constructor fixes
 * the column to copy and starts a one-shot timer, whose slot works out the period, runs the copy
 * and closes the window. The sheet is chosen by the global current-sheet code, read both at
 * construction and when the timer fires, so it must not change in between.
 */
#include "frmEscalaTransporteValores.h"

#include "Ficha_Linhas.h"
#include "Grade_Linhas.h"
#include "Repeticao_Valores.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "platform/ModalDialog.h"
#include "platform/RuntimeError.h"
#include "shell/Geral_Janela.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

frmEscalaTransporteValores::frmEscalaTransporteValores(Grade_Linhas *grade, QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_grade(grade)
{
    setObjectName(QStringLiteral("frmEscalaTransporteValores"));
    Geral::Habilita_Navegacao(false);
    if (VarPublica::Ficha_Corrente.startsWith(u"07")) {
        // Taken once here, so the quarter copied is the one in view when the window was built.
        // Sheets outside the 07 group leave it at 0 and never use it.
        m_coluna = m_grade->colunaEsquerda();
        // 07AR shows a quarter in two columns: its first one.
        if (VarPublica::Ficha_Corrente == u"07AR" && m_coluna % 2 != 0)
            --m_coluna;
    }
    setWindowTitle(QString());

    FraAvisos = new QFrame(this);
    FraAvisos->setObjectName(QStringLiteral("FraAvisos"));
    FraAvisos->setFrameShape(QFrame::StyledPanel);
    auto *aviso = new QLabel(QStringLiteral("Repetindo valores..."), FraAvisos);
    ProEscala = new QProgressBar(FraAvisos);
    ProEscala->setObjectName(QStringLiteral("ProEscala"));
    // The copy reports 5 more per field, so twenty fields fill the bar and later ones leave it at
    // 100.
    ProEscala->setRange(0, 100);
    ProEscala->setValue(0);
    auto *quadro = new QVBoxLayout(FraAvisos);
    quadro->addWidget(aviso, 0, Qt::AlignHCenter);
    quadro->addWidget(ProEscala);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FraAvisos);
    // 4800 x 2775 twips.
    setFixedSize(320, 185);
    Geral::Centraliza_Janela(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    // The copy runs on the interface thread inside the timer's slot; the delay lets the event loop
    // draw the window first.
    Timer1->setInterval(400);
    connect(Timer1, &QTimer::timeout, this, &frmEscalaTransporteValores::Timer1_Timer);
    Timer1->start();
}

frmEscalaTransporteValores::~frmEscalaTransporteValores()
{
    Geral::Habilita_Navegacao(true);
}

void frmEscalaTransporteValores::Timer1_Timer()
{
    Timer1->stop();
    const QString ficha = VarPublica::Ficha_Corrente;
    // A column that maps to no quarter gives 0, a period that copies nothing.
    const int periodo =
        ficha.startsWith(u"07") ? Repeticao_Valores::Obtem_Trimestre_Coluna_Esquerda(m_coluna, ficha) : 4;
    if (const auto copia = Repeticao_Valores::Copia_Ficha(ficha, periodo)) {
        try {
            Repeticao_Valores::Repete_Valores(*copia, [this](int valor) { ProEscala->setValue(valor); });
        } catch (const RuntimeError::Raised &e) {
            Formularios::Trata_Erro_Em(QStringLiteral("Repetir Valores"), QStringLiteral("Repete_Valores"),
                                       e.error.number, e.error.description);
        } catch (const FalhaCalculo &e) {
            // This exception is reported without a number of its own, so the type mismatch number
            // stands in.
            Formularios::Trata_Erro_Em(QStringLiteral("Repetir Valores"), QStringLiteral("Repete_Valores"),
                                       RuntimeError::TypeMismatch, e.descricao());
        }
    }
    // Reached after success, a reported failure or a sheet with nothing to repeat; otherwise the
    // modal loop would not end.
    accept();
}

void frmEscalaTransporteValores::Mostra(QWidget *formulario)
{
    auto *ficha = qobject_cast<Ficha_Linhas *>(formulario);
    if (!ficha)
        return;
    Grade_Linhas *grade = ficha->TDBGrid1;
    // The user's place is the grid's cell: the button only ran the command.
    grade->focaGrade();
    Formularios::Comando_No_Lugar([ficha] { return ficha; }, {}, [grade, formulario] {
        {
            // Gone, with the navigation back and the pointer restored, before
            // the sheet is rebuilt.
            frmEscalaTransporteValores janela(grade, formulario);
            ModalDialog::exec(&janela);
        }
        // Runs whatever the outcome, since the dialog's result is not read.
        Config_Fichas::Abre_Ficha(grade, true);
        grade->reexibe();
    });
}
