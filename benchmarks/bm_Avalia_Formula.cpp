// Evaluations of total formulas against a sheet of 70 lines held in memory, as
// the column totals run them: flat expressions of several lengths, groups and
// percentages, each rounded to a two-decimal mask.
#include "sheets/model/Calculo_Generico.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

class Folha : public Calculo_Generico::Fonte
{
public:
    Folha()
    {
        // Items 1 to 70 get distinct multiples of 1234567, formatted once here, so the timed loop
        // reads ready text.
        for (int i = 1; i <= 70; ++i)
            textos << Valor::deBruto(qint64(i) * 1234567).formata(Mascara::Padrao_Valor);
    }
    // Items count from 1 and rows from 0: item 1 is row 0, item 70 is row 69, and item 0 or 71
    // gives -1.
    int linhaDoItem(int item) const override { return item >= 1 && item <= textos.size() ? item - 1 : -1; }
    // The row must lie in 0 to 69. The column is ignored, and the view points into textos, so it
    // is valid only while the sheet lives.
    QStringView celula(int linha, int) const override { return textos[linha]; }
    QStringView mascaraReduzida(int, int) const override { return mascara; }
    int valoresPorPeriodo() const override { return 1; }

private:
    QStringList textos;
    // Kept as a member because mascaraReduzida returns a view of it.
    QString mascara = QStringLiteral("#########0.00");
};

void avalia(benchmark::State &estado, const QString &formula)
{
    const Folha folha;
    for (auto _ : estado)
        benchmark::DoNotOptimize(Calculo_Generico::Avalia_Formula(folha, formula, 0, 2, u"04A"));
    // One formula per iteration, so the items per second are evaluations per second.
    estado.SetItemsProcessed(estado.iterations());
}

void BM_Plana_Curta(benchmark::State &e) { avalia(e, QStringLiteral("01+02-03")); }
void BM_Plana_Longa(benchmark::State &e) { avalia(e, QStringLiteral("01+02+03+04+05+06+07+08+09+10-11-12")); }
void BM_Percentual(benchmark::State &e) { avalia(e, QStringLiteral("04%0.15")); }
void BM_Agrupada(benchmark::State &e) { avalia(e, QStringLiteral("(01+02)-(03+04)")); }
void BM_Agrupada_Fator(benchmark::State &e) { avalia(e, QStringLiteral("(01+02+03)*(0.5)")); }

BENCHMARK(BM_Plana_Curta);
BENCHMARK(BM_Plana_Longa);
BENCHMARK(BM_Percentual);
BENCHMARK(BM_Agrupada);
BENCHMARK(BM_Agrupada_Fator);

}

BENCHMARK_MAIN();
