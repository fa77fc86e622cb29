// The calculation over the sheet dictionary: every total formula of every line
// sheet evaluated in every grid column of its sheet (the evaluator and the
// coded rules, as a pass of column totals runs them), and the transports and
// totals of the largest sheet, reading its sources from the database on every
// pass. The delivered dictionary is used when its lines carry formulas, the
// tests' fixture otherwise; the label says which.
#include "Benchmark_Principal.h"
#include "Dicionario_Teste.h"
#include "Ficha_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/Schema.h"
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Calculo_Generico_Gravados.h"
#include "sheets/model/Config_Fichas.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Config_Fichas;

// One formula bound to one grid cell; a formula repeated over four periods gives four of these.
struct Avaliacao
{
    int linha;
    int coluna;
    QString formula;
};

// A sheet built once, its cells filled, kept to be put back into the shared
// state of the sheet engine before it is evaluated.
struct Ficha_Pronta
{
    QString codigo;
    QList<std::array<QString, 31>> linhas;
    QList<QStringList> matriz;
    QList<int> porItem;
    // Row indexes by total or transport number, 1 to 3 kept at positions 0 to 2; negative entries
    // can occur and are skipped when counting.
    std::array<QList<int>, 3> formula, transporte;
    QString tipo;
    short valores = 0;
    QString trimestres;
    QList<int> meses;
    QList<Avaliacao> avaliacoes;
    // Cells filled by transport in one pass. Only the count is kept, since the transports are run
    // for the whole sheet and not one by one.
    int transportes = 0;

    // Overwrites the engine's globals with this sheet. The Qt lists are implicitly shared, so this
    // copies references, and a later write to a global detaches it and leaves the saved sheet
    // unchanged.
    void restaura() const
    {
        VarPublica::Linhas_Ficha = linhas;
        VarPublica::Matriz_Valores = matriz;
        VarPublica::Linha_Por_Item = porItem;
        for (int k = 1; k <= 3; ++k) {
            Linhas_Lista(Lista::Formula, k) = formula[k - 1];
            Linhas_Lista(Lista::Transporte, k) = transporte[k - 1];
        }
        VarPublica::Tipo_Periodo = tipo;
        VarPublica::Valores_Por_Periodo = valores;
        VarPublica::Trimestres_Ficha = trimestres;
        Meses_Ativos = meses;
    }
};

struct Ambiente
{
    QTemporaryDir pasta;
    QString origem;
    QList<Ficha_Pronta> fichas;
    // Messages raised by the engine, counted by the responder set in ambiente(); each benchmark
    // zeroes it before its loop.
    int falhas = 0;
};

QString valorAleatorio(QRandomGenerator &sorteio)
{
    // The draw runs from -100000 to 9999999, so about one value in a hundred is negative.
    return Valor::deBruto(qint64(sorteio.bounded(-100'000, 10'000'000)) * 100).formata(Mascara::Padrao_Valor);
}

// Rows for declaration 1 in every table that a line sheet keeps by declaration:
// each period and value column, values at random.
void preencheTabelas(QRandomGenerator &sorteio)
{
    QMap<QString, int> colunasPorTabela;
    QSqlQuery q(Banco::db());
    q.exec(QStringLiteral("SELECT Nu_Ficha, No_Tabela FROM DIC_FICHAS"));
    while (q.next()) {
        const Forma_Periodo forma = Forma_Periodo_Ficha(q.value(0).toString());
        const QString tabela = q.value(1).toString().trimmed();
        // Sheets may share a table, so the widest one decides: with sheets of 1 and 3 values, the
        // table gets columns 1 to 3. Sheets without a period type add nothing.
        if (!forma.tipo.isEmpty())
            colunasPorTabela[tabela] = std::max<int>(colunasPorTabela.value(tabela), forma.valores);
    }
    Banco::Executa(QStringLiteral("BEGIN"));
    for (auto it = colunasPorTabela.begin(); it != colunasPorTabela.end(); ++it) {
        const QStringList campos = Schema::colunas(Banco::db(), it.key());
        // The insert below supplies only the declaration, the period and In_Coluna as keys, so
        // tables without In_Declaracao, or with a company sequence as well, are left out.
        if (!campos.contains(QStringLiteral("In_Declaracao")) || campos.contains(QStringLiteral("In_Seq_Empresa")))
            continue;
        const bool mensal = campos.contains(QStringLiteral("In_Mes"));
        QStringList valores;
        for (const QString &c : campos)
            if (c.startsWith(u"Linha_"))
                valores << c;
        // A monthly table with 2 value columns gets 12 x 2 = 24 rows, a quarterly one 4 x 2 = 8.
        for (int periodo = 1; periodo <= (mensal ? 12 : 4); ++periodo) {
            for (int coluna = 1; coluna <= it.value(); ++coluna) {
                QVariantList dados{periodo, coluna};
                for (int i = 0; i < valores.size(); ++i)
                    dados << double(sorteio.bounded(-100'000, 10'000'000)) / 100;
                // Three marks more than the values, for In_Declaracao, the period and In_Coluna.
                // The bound list must keep that order: 1, periodo, coluna, then the Linha_ values.
                QStringList marcas(QList<QString>(valores.size() + 3, QStringLiteral("?")));
                Banco::Executa(QStringLiteral("INSERT INTO %1 (In_Declaracao, %2, In_Coluna, %3) VALUES (%4)")
                                   .arg(Schema::tabelaSegura(Banco::db(), it.key()),
                                        mensal ? QStringLiteral("In_Mes") : QStringLiteral("In_Trimestre"),
                                        valores.join(u','), marcas.join(u',')),
                               QVariantList{1} + dados);
            }
        }
    }
    Banco::Executa(QStringLiteral("COMMIT"));
}

// Builds the sheet in the shared state, fills it and copies it out. The copy has to be taken
// before the next call, which builds another sheet in the same globals.
Ficha_Pronta monta(const QString &codigo, QRandomGenerator &sorteio)
{
    Ficha_Pronta f;
    f.codigo = codigo;
    Ficha_Teste::Monta(codigo);
    for (int r = 0; r < VarPublica::Matriz_Valores.size(); ++r)
        for (int c = 2; c < VarPublica::Matriz_Valores[r].size(); ++c) {
            // Only cells of capture kinds 1 to 4 receive a value; the others are emptied, whatever
            // the build left in them. Columns 0 and 1 are not touched.
            const int captacao = Obtem_Captacao_Celula(r, c);
            VarPublica::Matriz_Valores[r][c] = captacao >= 1 && captacao <= 4 ? valorAleatorio(sorteio) : QString();
        }
    f.linhas = VarPublica::Linhas_Ficha;
    f.matriz = VarPublica::Matriz_Valores;
    f.porItem = VarPublica::Linha_Por_Item;
    f.tipo = VarPublica::Tipo_Periodo;
    f.valores = VarPublica::Valores_Por_Periodo;
    f.trimestres = VarPublica::Trimestres_Ficha;
    f.meses = Meses_Ativos;
    // v is a loop step and a divisor below, so a sheet with 0 values per period is treated as
    // having 1.
    const int v = std::max<int>(f.valores, 1);
    const int ultima = f.matriz.isEmpty() ? 0 : int(f.matriz.first().size()) - 1;
    for (int k = 1; k <= 3; ++k) {
        f.formula[k - 1] = Linhas_Lista(Lista::Formula, k);
        f.transporte[k - 1] = Linhas_Lista(Lista::Transporte, k);
        // A sheet with fewer than k values per period has no column for total k. Its row lists
        // were still saved above, because restaura puts back all three.
        if (k > 1 && v < k)
            continue;
        // Value k of each period sits at column 1 + k and then every v columns: with v = 3, k = 2
        // and a last column of 13, the formula is evaluated in columns 3, 6, 9 and 12.
        for (int r : f.formula[k - 1])
            if (r >= 0 && !f.linhas[r][Col_Linha::Total(k)].isEmpty())
                for (int c = 1 + k; c <= ultima; c += v)
                    f.avaliacoes.append({r, c, f.linhas[r][Col_Linha::Total(k)]});
        // Counts the same columns without walking them: (13 - 1 - 2) / 3 + 1 = 4 in the example
        // above.
        for (int r : f.transporte[k - 1])
            if (r >= 0 && !f.linhas[r][Col_Linha::Transporte(k)].isEmpty())
                f.transportes += (ultima - 1 - k) / v + 1;
    }
    return f;
}

// Built on the first call and reused by both benchmarks, which call it before their loops so that
// the setup is not timed.
Ambiente &ambiente()
{
    static std::unique_ptr<Ambiente> a;
    if (a)
        return *a;
    // The pointer is set before the rest of the setup because the responder calls ambiente()
    // again; a message during setup then finds the object and does not start a second build.
    a = std::make_unique<Ambiente>();
    QString erro;
    // The delivered lines when they carry formulas.
    Ficha_Teste::Abre_Banco(a->pasta.path(), QString(), &erro);
    QSqlQuery q(Banco::db());
    // One row with a first total or first transport is enough; empty and null texts do not count.
    q.exec(QStringLiteral("SELECT COUNT(*) FROM DIC_LINHAS WHERE Ds_Total_Col1 <> '' OR Ds_Transp_Col1 <> ''"));
    const bool entregue = q.next() && q.value(0).toInt() > 0;
    // Releases the statement before the connection may be closed and the file removed.
    q.finish();
    if (!entregue) {
        Banco::Fecha_Banco_Dados();
        QFile::remove(a->pasta.filePath(QStringLiteral("fixture.db")));
        Ficha_Teste::Abre_Fixture(a->pasta.path(), &erro);
    }
    a->origem = entregue ? QStringLiteral("dicionário entregue") : QStringLiteral("fixture");
    Ficha_Teste::Declaracao_Padrao();
    // Answers every message with OK, so nothing waits for a user during a run.
    MessageService::setResponder([](const MessageService::Pedido &) {
        ++ambiente().falhas;
        return MessageService::vbOK;
    });

    // A fixed seed gives the same values on each run. The tables and the sheets draw from one
    // sequence, so changing the order of these steps changes the data.
    QRandomGenerator sorteio(2011);
    preencheTabelas(sorteio);
    QStringList codigos;
    QSqlQuery fichas(Banco::db());
    fichas.exec(QStringLiteral("SELECT DISTINCT Nu_Ficha FROM DIC_LINHAS ORDER BY Nu_Ficha"));
    while (fichas.next())
        codigos << fichas.value(0).toString();
    fichas.finish();
    for (const QString &codigo : codigos)
        if (!Forma_Periodo_Ficha(codigo).tipo.isEmpty())
            a->fichas.append(monta(codigo, sorteio));
    return *a;
}

void BM_Formulas_Do_Dicionario(benchmark::State &estado)
{
    Ambiente &a = ambiente();
    const Fonte_Ficha fonte;
    qint64 avaliacoes = 0;
    // Drops the messages counted during setup or by an earlier benchmark.
    a.falhas = 0;
    for (auto _ : estado) {
        // One pass's scope: a rule reads a stored table once per pass.
        Calculo_Generico::Gravados::Escopo escopo;
        for (const Ficha_Pronta &f : a.fichas) {
            // The formulas read the shared state, so each sheet must be in place before its own
            // are evaluated. This step is part of the measured time.
            f.restaura();
            for (const Avaliacao &x : f.avaliacoes)
                benchmark::DoNotOptimize(Calculo_Generico::Avalia_Formula(fonte, x.formula, x.linha, x.coluna, f.codigo));
            avaliacoes += f.avaliacoes.size();
        }
    }
    estado.SetItemsProcessed(avaliacoes);
    estado.SetLabel(QStringLiteral("%1, %2 fichas").arg(a.origem).arg(a.fichas.size()).toStdString());
    // The average per pass: 3 passes of 1200 formulas give 3600 / 3 = 1200. The minimum of 1
    // avoids dividing by zero.
    estado.counters["formulas"] = double(avaliacoes) / double(std::max<qint64>(estado.iterations(), 1));
    estado.counters["falhas"] = double(a.falhas) / double(std::max<qint64>(estado.iterations(), 1));
}
BENCHMARK(BM_Formulas_Do_Dicionario)->Unit(benchmark::kMicrosecond);

void BM_Totais_E_Transportes_Da_Maior_Ficha(benchmark::State &estado)
{
    Ambiente &a = ambiente();
    const Ficha_Pronta *maior = nullptr;
    // Size is formulas plus transports; on a tie the sheet with the lower code stays, as the list
    // is in code order.
    for (const Ficha_Pronta &f : a.fichas)
        if (!maior || f.avaliacoes.size() + f.transportes > maior->avaliacoes.size() + maior->transportes)
            maior = &f;
    if (!maior) {
        estado.SkipWithError("nenhuma ficha de linhas");
        return;
    }
    maior->restaura();
    // Called once, outside the timing, with the sheet already in the shared state.
    User_Types_Public::Carrega_Valores_Transportados(maior->codigo);
    a.falhas = 0;
    for (auto _ : estado) {
        // Each pass starts from the saved cells, so results of one pass do not feed the next.
        maior->restaura();
        // Transports come before the totals, so that formulas work on cells already carried over.
        Calculo_Generico::Calcula_Transportes_Ficha(maior->codigo);
        benchmark::DoNotOptimize(Calculo_Generico::Calcula_Totais_Coluna(maior->codigo));
    }
    estado.SetLabel(QStringLiteral("%1, ficha %2: %3 linhas, %4 fórmulas e %5 transportes por passada")
                        .arg(a.origem, maior->codigo)
                        .arg(maior->linhas.size())
                        .arg(maior->avaliacoes.size())
                        .arg(maior->transportes)
                        .toStdString());
    estado.counters["falhas"] = double(a.falhas) / double(std::max<qint64>(estado.iterations(), 1));
}
BENCHMARK(BM_Totais_E_Transportes_Da_Maior_Ficha)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char **argv)
{
    // Closes the database before the program ends, while the temporary folder, owned by a static
    // object, still exists.
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv, {.depois = [] { Banco::Fecha_Banco_Dados(); }});
}
