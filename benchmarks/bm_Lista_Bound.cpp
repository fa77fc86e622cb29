// Sheet 23 with 9,999 senders under one IPI establishment, on the dependent
// list form: the set-up (columns, rows, numbering, footer and the grid's
// first paint), and one row changed and written with the footer total.
#include "../tests/shell/Declaracao_Teste.h"
#include "Benchmark_Principal.h"
#include "Formulario_Bm.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/TransactionScope.h"
#include "sheets/forms/Registro_Fichas_Linhas.h"
#include "sheets/forms/frmGenericoBound.h"
#include "shell/Principal.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

// Times the form over one shared environment, held in a and built on first use. Prepara must run
// before Abre, which dereferences a and replaces the form while keeping the database. Both
// benchmarks therefore work on the same rows.
constexpr int Linhas = 9999;

// Members are destroyed in reverse order, so the form goes before the program whose database it
// shows.
struct Ambiente
{
    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<frmGenericoBound> formulario;
};

std::unique_ptr<Ambiente> a;

// The library may call a benchmark function several times while it settles the iteration count;
// the early return keeps the rows from being inserted again.
void Prepara()
{
    if (a)
        return;
    a = std::make_unique<Ambiente>();
    a->programa = std::make_unique<ProgramaTemporario>();
    if (!a->programa->abre())
        qFatal("database not opened");
    Formulario_Bm::Recusa_Mensagens();
    Principal::Carrega_Principal();
    Registro_Fichas_Linhas::Registra();
    VarPublica::Modo_Edicao = QStringLiteral("Edicao");
    const int declaracao = Declaracao_Teste::Insere({QStringLiteral("In_IPI")});
    Banco::Carrega_Declaracao_Por_Id(declaracao);
    const int estabelecimento = Declaracao_Teste::Insere_Estabelecimento(declaracao, QStringLiteral("000181"));
    User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento = estabelecimento;
    // One transaction covers all the inserts, which avoids a commit per row.
    TransactionScope escopo(Banco::db());
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, In_Ficha, "
                             "Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos, IN_SUBSTITUICAO_TRIBUTARIA, "
                             "In_Relacao_Interdependencia) VALUES (?, '23', '00000000000', ?, 'N', 'N')"));
    for (int i = 0; i < Linhas; ++i) {
        q.addBindValue(estabelecimento);
        // The values run from 1000 to 10998, so the column adds up to 59,984,001 before any edit.
        q.addBindValue(1000.0 + i);
        if (!q.exec())
            qFatal("rows not inserted");
    }
    escopo.commit();
    VarPublica::Ficha_Corrente = QStringLiteral("23");
}

void Abre()
{
    // The old form is destroyed before the new one is constructed; assignment alone would keep
    // both alive for a while. This teardown is part of the timed work.
    a->formulario.reset();
    a->formulario = std::make_unique<frmGenericoBound>();
    Formulario_Bm::Mostra(*a->formulario, *a->formulario->Grid1);
}

void BM_Abre_Ficha_23(benchmark::State &estado)
{
    Prepara();
    for (auto _ : estado)
        Abre();
    // Checked after the loop, outside the timing, and so on the last form opened.
    if (a->formulario->Lista()->Quantidade() != Linhas || a->formulario->Texto_Rodape(5).isEmpty())
        qFatal("the list is not whole");
}
BENCHMARK(BM_Abre_Ficha_23)->Unit(benchmark::kMillisecond);

// The first row's value changes and is written; the footer shows the new total.
void BM_Grava_Linha_Com_Total(benchmark::State &estado)
{
    Prepara();
    Abre();
    Config_Bound::Lista_Bound *lista = a->formulario->Lista();
    const int coluna = lista->Definicao().colunaTotal;
    // Increased before each use, so the first iteration enters 5001 and each later one a different
    // value.
    int valor = 5000;
    for (auto _ : estado) {
        if (!lista->Digita(0, coluna, QString::number(++valor)))
            qFatal("value refused");
        a->formulario->Grid1->Confirma_Linha();
        // repaint() paints at once, where update() would leave the painting to the event loop,
        // outside the iteration.
        a->formulario->Grid1->viewport()->repaint();
    }
}
BENCHMARK(BM_Grava_Linha_Com_Total)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    // A widget must not outlive the QApplication, and a global is destroyed only after main
    // returns, so the callback empties a earlier.
    return Benchmark_Principal::Executa<QApplication>(argc, argv, {.depois = [] { a.reset(); }});
}
