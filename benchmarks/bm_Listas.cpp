// A record list of 9,999 funds (sheet 63) on the list form, with the durable
// commits of the delivered database: opening it (load, numbering, the first
// page of the grid), confirming a change that moves a fund from one end of the
// list to the other, and deleting the top fund, both of which renumber every
// row.
#include "../tests/sheets/lists/Lista_Teste.h"
#include "Benchmark_Principal.h"
#include "Formulario_Bm.h"
#include "sheets/lists/FCI_Rotinas.h"
#include "sheets/lists/widgets/frmListaRegistros.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

constexpr int Linhas = 9999;

struct Ambiente
{
    Lista_Teste::Ambiente lista{QStringLiteral("63")};
    std::unique_ptr<frmListaRegistros> formulario;
};

std::unique_ptr<Ambiente> a;

void Prepara()
{
    if (a)
        return;
    a = std::make_unique<Ambiente>();
    Formulario_Bm::Sem_Mensagens(a->lista.respostas);
    // Deletions are confirmed; no other box is expected.
    MessageService::setResponder([](const MessageService::Pedido &p) {
        if (p.botoes() != MessageService::vbYesNo)
            qFatal("unexpected message: %s", qPrintable(p.texto));
        return MessageService::vbYes;
    });
    QList<QVariantMap> fundos;
    for (int i = 0; i < Linhas; ++i)
        fundos << QVariantMap{{"Nu_CNPJ_Fundo", Lista_Teste::CNPJ(QString::number(30000000 + i) + QStringLiteral("0001"))},
                              {"Nu_Quotista", 10}, {"Nu_Quotas", 1000}, {"Va_Patrimonio", 5000.5},
                              {"Da_Abertura", "01012010"}, {"N", i + 1}};
    Lista_Teste::Insere(QStringLiteral("PJ_FUNDOS_CLUBES_INVESTIMENTO"), a->lista.declaracao, fundos);
}

void Abre()
{
    Formulario_Bm::Abre_Lista(a->formulario, FCI_Rotinas::Descricao());
}

void Digita(const QString &coluna, const QString &texto)
{
    Formulario_Bm::Digita(*a->formulario, coluna, texto);
}

// A new fund whose CNPJ sorts before every other, so that the whole list moves.
void Inclui_No_Topo()
{
    QTest::mouseClick(a->formulario->cmdIncluir, Qt::LeftButton);
    Digita(QStringLiteral("Nu_CNPJ_Fundo"), Lista_Teste::CNPJ(QStringLiteral("100000000001")));
    Digita(QStringLiteral("Nu_Quotista"), QStringLiteral("5"));
    Digita(QStringLiteral("Nu_Quotas"), QStringLiteral("50"));
    Digita(QStringLiteral("Va_Patrimonio"), QStringLiteral("1234,5"));
    Digita(QStringLiteral("Da_Abertura"), QStringLiteral("01022010"));
}

void Verifica(int quantidade)
{
    if (a->formulario->Lista().Quantidade() != quantidade || VarPublica::Modo_Lista_FCI != u"GRID")
        qFatal("the list holds %d rows in mode %s", a->formulario->Lista().Quantidade(),
               qPrintable(VarPublica::Modo_Lista_FCI));
}

void BM_Abre_Lista(benchmark::State &estado)
{
    Prepara();
    for (auto _ : estado)
        Abre();
    Verifica(Linhas);
}
BENCHMARK(BM_Abre_Lista)->Unit(benchmark::kMillisecond);

// The top fund takes a CNPJ that sends it to the end of the list: every row
// moves up one place.
void BM_Ok_Renumerando(benchmark::State &estado)
{
    Prepara();
    Abre();
    static int raiz = 90000000;
    for (auto _ : estado) {
        estado.PauseTiming();
        a->formulario->grade->setCurrentIndex(a->formulario->grade->model()->index(0, 0));
        QTest::mouseClick(a->formulario->cmdAlterar, Qt::LeftButton);
        Digita(QStringLiteral("Nu_CNPJ_Fundo"), Lista_Teste::CNPJ(QString::number(++raiz) + QStringLiteral("0001")));
        estado.ResumeTiming();
        QTest::mouseClick(a->formulario->cmdOk, Qt::LeftButton);
        a->formulario->grade->viewport()->repaint();
        estado.PauseTiming();
        Verifica(Linhas);
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_Ok_Renumerando)->Unit(benchmark::kMillisecond);

// The top fund of 9,999 is deleted; it is added again, untimed, for the next round.
void BM_Exclui_Renumerando(benchmark::State &estado)
{
    Prepara();
    Abre();
    for (auto _ : estado) {
        estado.PauseTiming();
        a->formulario->grade->setCurrentIndex(a->formulario->grade->model()->index(0, 0));
        estado.ResumeTiming();
        QTest::mouseClick(a->formulario->cmdExcluir, Qt::LeftButton);
        a->formulario->grade->viewport()->repaint();
        estado.PauseTiming();
        Verifica(Linhas - 1);
        Inclui_No_Topo();
        QTest::mouseClick(a->formulario->cmdOk, Qt::LeftButton);
        Verifica(Linhas);
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_Exclui_Renumerando)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QApplication>(argc, argv, {.depois = [] { a.reset(); }});
}
