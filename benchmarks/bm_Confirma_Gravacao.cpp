// From "&Gravar" to the next declaration in the delivery dialog, on the
// largest declaration: the writing step alone, then the same step pressed in
// the dialog, which repaints as it goes. The dialog's figure also reports the
// longest time its events waited (maior_espera_ms).
#include "Benchmark_Principal.h"
#include "Painel_Gravacao_Mudo.h"
#include "Declaracao_Maxima.h"
#include "TestSupport.h"
#include "delivery/F_GravarDeclaracao_Entrega.h"
#include "delivery/widgets/frmConfirmaGerar.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One program folder with the largest declaration, for both figures; the
// file written by the round before is replaced without asking again.
struct Ambiente
{
    ProgramaTemporario programa;
    int chave = 0;
    QString mensagem;

    Ambiente()
    {
        programa.abre();
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Complemento_Versao = QStringLiteral("   ");
        chave = Declaracao_Maxima_Bm::Declaracao_Maxima();
        MessageService::setResponder([this](const MessageService::Pedido &p) {
            mensagem = p.texto;
            return MessageService::vbYes;
        });
    }
};

Ambiente &ambiente()
{
    static Ambiente a;
    return a;
}

void BM_Gravacao_Sem_Dialogo(benchmark::State &estado)
{
    Ambiente &a = ambiente();
    Painel_Mudo painel;
    for (auto _ : estado)
        if (!F_GravarDeclaracao::GravarDisqueteQTA(a.chave, painel)) {
            estado.SkipWithError(qPrintable(QStringLiteral("not written: ") + a.mensagem));
            return;
        }
}

void BM_Gravar_No_Dialogo(benchmark::State &estado)
{
    Ambiente &a = ambiente();
    qint64 maiorEspera = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        frmConfirmaGerar dialogo({a.chave});
        dialogo.show();
        dialogo.Timer1->stop();
        dialogo.Carrega_Unidades();
        dialogo.cmdGravar->setEnabled(true);
        QCoreApplication::processEvents();
        // A timer of 5 ms tells how long the dialog's events had to wait.
        QElapsedTimer relogio;
        qint64 ultimo = 0;
        QTimer tique;
        tique.setInterval(5);
        QObject::connect(&tique, &QTimer::timeout, [&] {
            const qint64 agora = relogio.elapsed();
            maiorEspera = std::max(maiorEspera, agora - ultimo);
            ultimo = agora;
        });
        relogio.start();
        tique.start();
        estado.ResumeTiming();

        dialogo.cmdGravar_Click();

        estado.PauseTiming();
        maiorEspera = std::max(maiorEspera, relogio.elapsed() - ultimo);
        const bool fechado = !dialogo.isVisible();
        estado.ResumeTiming();
        if (!fechado) {
            estado.SkipWithError(qPrintable(QStringLiteral("the dialog stayed on the declaration: ") + a.mensagem));
            return;
        }
    }
    estado.counters["maior_espera_ms"] = double(maiorEspera);
}

}

BENCHMARK(BM_Gravacao_Sem_Dialogo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gravar_No_Dialogo)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QApplication>(argc, argv);
}
