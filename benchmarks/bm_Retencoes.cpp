// Sheet 57 with 9,999 withholdings on the list form, with the durable commits
// of the delivered database: opening it (load, numbering, footer totals, the
// first page of the grid) and confirming a change (the checks with the three
// legal limits, the write, the numbering and the footer totals).
#include "../tests/sheets/lists/Lista_Teste.h"
#include "Benchmark_Principal.h"
#include "Formulario_Bm.h"
#include "sheets/lists/DEM_Rotinas.h"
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
    Lista_Teste::Ambiente lista{QStringLiteral("57")};
    std::unique_ptr<frmListaRegistros> formulario;
};

std::unique_ptr<Ambiente> a;

void Prepara()
{
    if (a)
        return;
    a = std::make_unique<Ambiente>();
    Formulario_Bm::Sem_Mensagens(a->lista.respostas);
    Formulario_Bm::Recusa_Mensagens();
    QList<QVariantMap> linhas;
    for (int i = 0; i < Linhas; ++i)
        linhas << QVariantMap{{"Nu_CNPJ", Lista_Teste::CNPJ(QString::number(30000000 + i) + QStringLiteral("0001"))},
                              {"No_Fonte_Pagadora", "FONTE PAGADORA"}, {"In_Orgao_Publico", 2},
                              {"Co_Receita_IRRF", "1708"}, {"Va_Rendimento_Bruto", 1000.5}, {"Va_IRRF", 15.01},
                              {"N", i + 1}};
    Lista_Teste::Insere(QStringLiteral("PJ_IR_FONTE"), a->lista.declaracao, linhas);
}

void Abre()
{
    Formulario_Bm::Abre_Lista(a->formulario, DEM_Rotinas::Descricao());
}

void Verifica()
{
    if (a->formulario->Lista().Quantidade() != Linhas || VarPublica::Modo_Lista_DEM != u"GRID")
        qFatal("the list holds %d rows in mode %s", a->formulario->Lista().Quantidade(),
               qPrintable(VarPublica::Modo_Lista_DEM));
}

void BM_Abre_Retencoes(benchmark::State &estado)
{
    Prepara();
    for (auto _ : estado)
        Abre();
    Verifica();
}
BENCHMARK(BM_Abre_Retencoes)->Unit(benchmark::kMillisecond);

// The top payer takes a CNPJ that sends it to the end of the list: every row
// moves up one place.
void BM_Ok_Retencoes(benchmark::State &estado)
{
    Prepara();
    Abre();
    static int raiz = 90000000;
    for (auto _ : estado) {
        estado.PauseTiming();
        a->formulario->grade->setCurrentIndex(a->formulario->grade->model()->index(0, 0));
        QTest::mouseClick(a->formulario->cmdAlterar, Qt::LeftButton);
        Formulario_Bm::Digita(*a->formulario, QStringLiteral("Nu_CNPJ"),
                              Lista_Teste::CNPJ(QString::number(++raiz) + QStringLiteral("0001")));
        estado.ResumeTiming();
        QTest::mouseClick(a->formulario->cmdOk, Qt::LeftButton);
        a->formulario->grade->viewport()->repaint();
        estado.PauseTiming();
        Verifica();
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_Ok_Retencoes)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QApplication>(argc, argv, {.depois = [] { a.reset(); }});
}
