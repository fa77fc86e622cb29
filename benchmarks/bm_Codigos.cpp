// The full code tables where a user waits on them: the municipality list of the
// largest state, and the activity picker of sheet 02 opened for the first time.
#include "Benchmark_Principal.h"
#include "TestSupport.h"
#include "declaration/Dados_Cadastrais.h"
#include "foundation/CarregaDados.h"
#include "platform/RecordSourceModel.h"

#include <QApplication>
#include <QHash>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

void BM_Municipios_MG(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    RecordSourceModel lista;
    for (auto _ : estado) {
        CarregaDados::Carrega_Combo_Tabela(lista, QStringLiteral("CB_MUNICIPIO"), QStringLiteral("MG"));
        benchmark::DoNotOptimize(lista.rowCount());
    }
}
BENCHMARK(BM_Municipios_MG)->Unit(benchmark::kMillisecond);

// Binding the table and building every node of the tree widget, as the first
// click of the picker's button does.
void BM_Arvore_Atividades(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    for (auto _ : estado) {
        RecordSourceModel tabela;
        Dados_Cadastrais::Vincula_Atividade_Economica(tabela);
        QTreeWidget arvore;
        QHash<QString, QTreeWidgetItem *> nos;
        for (const auto &n : Dados_Cadastrais::Monta_Nos_Atividade(tabela)) {
            QTreeWidgetItem *pai = nos.value(n.pai);
            auto *no = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(&arvore);
            no->setText(0, n.texto);
            nos.insert(n.chave, no);
        }
        benchmark::DoNotOptimize(arvore.topLevelItemCount());
    }
}
BENCHMARK(BM_Arvore_Atividades)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QApplication>(argc, argv);
}
