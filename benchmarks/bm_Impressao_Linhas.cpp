// The line sheets of a quarterly real-profit declaration, every one built for
// printing and laid out on the recording surface: the filled declaration of
// the recalculation benchmark with 20 IPI establishments (sheets 21 and 22
// once each) and 10 companies abroad (sheet 35 once each).
#include "Benchmark_Principal.h"
#include "Declaracao_Preenchida.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "printing/F_ImprimirDeclaracao.h"
#include "printing/F_ImprimirDeclaracao_Fichas.h"
#include "sheets/model/Config_Fichas.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace Declaracao_Preenchida;

// The value columns a line sheet prints with: those of its build, but two
// on the option sheets 67A and 67B.
int Tipo_Colunas(const QString &ficha)
{
    return ficha.startsWith(u"67") ? 2 : Config_Fichas::Forma_Periodo_Ficha(ficha).valores;
}

QList<QSqlRecord> Linhas(const QString &sql, int declaracao)
{
    QSqlQuery q(Banco::db());
    Banco::Executa(sql, {declaracao}, &q);
    QList<QSqlRecord> linhas;
    while (q.next())
        linhas << q.record();
    return linhas;
}

qsizetype Imprime_Fichas_Linhas(const QList<QSqlRecord> &estabelecimentos, const QList<QSqlRecord> &empresas)
{
    VarPublica::Numero_Pagina = 0;
    PrintSurface::open(QString());
    for (const auto &entrada : VarPublica::Fichas_Declaracao) {
        const QString ficha = entrada[1].trimmed();
        const int tipo = Tipo_Colunas(ficha);
        if (tipo == 0)
            continue;
        if (ficha == u"21" || ficha == u"22") {
            for (const QSqlRecord &e : estabelecimentos) {
                User_Types_Public::Carrega_Estabelecimento_Corrente(e);
                F_ImprimirDeclaracao::Imprime_Ficha_Linhas(ficha, tipo);
            }
        } else if (ficha == u"35") {
            for (const QSqlRecord &e : empresas) {
                VarPublica::Seq_Empresa_Corrente = e.value(QStringLiteral("In_Seq_Empresa")).toInt();
                F_ImprimirDeclaracao::Imprime_Ficha_Linhas(ficha, tipo);
            }
        } else {
            F_ImprimirDeclaracao::Imprime_Ficha_Linhas(ficha, tipo);
        }
    }
    const qsizetype paginas = PrintSurface::printer().pagesToSend().size();
    PrintSurface::killDoc();
    return paginas;
}

void BM_Imprime_Fichas_Linhas(benchmark::State &estado)
{
    ProgramaTemporario programa;
    const int fichas = Prepara_Declaracao(programa, 20, 10);
    const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    const QList<QSqlRecord> estabelecimentos =
        Linhas(QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?"), declaracao);
    const QList<QSqlRecord> empresas =
        Linhas(QStringLiteral("SELECT * FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?"), declaracao);
    Caixas caixas;
    qsizetype paginas = 0;
    for (auto _ : estado)
        paginas = Imprime_Fichas_Linhas(estabelecimentos, empresas);
    estado.counters["fichas_arvore"] = fichas;
    estado.counters["paginas"] = double(paginas);
    estado.counters["caixas"] = caixas.quantidade;
}
BENCHMARK(BM_Imprime_Fichas_Linhas)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv);
}
