// Typing a value into a line grid and leaving the cell: the keys reach the
// cell editor, Tab commits the cell (its check, the column's totals tried and
// kept) and moves on, and what that changed on screen is drawn again. On the
// largest line sheet of a real-profit declaration with rural activity, every
// quarter marked, over the delivered database.
#include "Benchmark_Principal.h"
#include "../tests/shell/Declaracao_Teste.h"
#include "TestSupport.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "sheets/forms/Grade_Linhas.h"
#include "sheets/forms/frmGenericoDuasColunas.h"
#include "sheets/forms/frmGenericoUmaColuna.h"
#include "sheets/model/Config_Fichas.h"
#include "shell/Principal.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// What a sheet of the declaration's tree weighs: its value cells, and the
// lines whose total formula a committed cell computes again.
struct Peso
{
    QString ficha;
    int celulas = 0;
    int formulas = 0;
};

// The sheets shown by the one- and two-value forms, the greatest first by
// the key given.
Peso Maior_Ficha(bool porFormulas)
{
    Peso maior;
    for (const auto &entrada : VarPublica::Fichas_Declaracao) {
        const QString ficha = entrada[1];
        if (ficha.isEmpty())
            break;
        const Config_Fichas::Forma_Periodo forma = Config_Fichas::Forma_Periodo_Ficha(ficha);
        if (forma.valores < 1 || forma.valores > 2 || ficha == u"11" || ficha == u"16" || ficha == u"27")
            continue;
        Config_Fichas::Carrega_Dicionario_Ficha(ficha);
        Config_Fichas::Define_Periodo_Ficha(ficha);
        Config_Fichas::Monta_Colunas_Periodo(VarPublica::Tipo_Periodo, ficha);
        Config_Fichas::Carrega_Linhas_Ficha(1, ficha);
        Peso p{ficha, 0, 0};
        const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
        p.celulas = int(VarPublica::Linhas_Ficha.size()) * (d.Nu_Max_Colunas - 1);
        for (int k = 1; k <= forma.valores; ++k)
            for (int r : Config_Fichas::Linhas_Lista(Config_Fichas::Lista::Formula, k))
                p.formulas += r >= 0 ? 1 : 0;
        if (porFormulas ? p.formulas > maior.formulas : p.celulas > maior.celulas)
            maior = p;
    }
    return maior;
}

struct Ambiente
{
    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<Ficha_Linhas> formulario;
    // The sheet of the most value cells, and of the most total formulas.
    Peso maiores[2];
    int mensagens = 0;
};

std::unique_ptr<Ambiente> a;

void Prepara()
{
    if (a)
        return;
    a = std::make_unique<Ambiente>();
    a->programa = std::make_unique<ProgramaTemporario>();
    MessageService::setResponder([](const MessageService::Pedido &p) {
        ++a->mensagens;
        return MessageService::respostaPadrao(p.estilo);
    });
    Principal::Carrega_Principal();
    VarPublica::Modo_Edicao = QStringLiteral("Edicao");
    const int chave = Declaracao_Teste::Insere({QStringLiteral("In_AtivRural")});
    Banco::Carrega_Declaracao_Por_Id(chave);
    Banco::Cria_Registros_Declaracao();
    // Weighed before any form is open: weighing lays the sheets out in memory.
    a->maiores[0] = Maior_Ficha(false);
    a->maiores[1] = Maior_Ficha(true);
}

Grade_Linhas *Abre(const QString &ficha)
{
    if (a->formulario && VarPublica::Ficha_Corrente == ficha)
        return a->formulario->TDBGrid1;
    a->formulario.reset();
    VarPublica::Ficha_Corrente = ficha;
    if (Config_Fichas::Forma_Periodo_Ficha(ficha).valores == 2)
        a->formulario = std::make_unique<frmGenericoDuasColunas>();
    else
        a->formulario = std::make_unique<frmGenericoUmaColuna>();
    a->formulario->resize(1100, 760);
    a->formulario->show();
    if (!QTest::qWaitForWindowExposed(a->formulario.get())
        || !QTest::qWaitFor([] { return a->formulario->TDBGrid1->temLinhaCorrente(); }, 2000))
        qFatal("the sheet's grid did not come up");
    return a->formulario->TDBGrid1;
}

// Arg 0: the sheet of the most value cells; 1: of the most total formulas.
void BM_Digita_E_Sai_Da_Celula(benchmark::State &estado)
{
    Prepara();
    const Peso peso = a->maiores[estado.range(0)];
    Grade_Linhas *grade = Abre(peso.ficha);
    const int linha = Config_Fichas::Linhas_Lista(Config_Fichas::Lista::Digitadas, 1).value(0, 1);
    const QStringList valores = {QStringLiteral("123456,78"), QStringLiteral("98765,43")};
    a->mensagens = 0;
    int vez = 0;
    for (auto _ : estado) {
        grade->vaiPara(linha, 2);
        QTest::keyClicks(grade->divisaoValores(), valores[vez++ % 2]);
        QTest::keyClick(grade->editorCelula(), Qt::Key_Tab);
        // What the commit marked to be drawn again is drawn, as the event
        // loop would draw it once the key is handled.
        QCoreApplication::processEvents();
    }
    estado.SetLabel(QStringLiteral("ficha %1: %2 células de valor, %3 linhas de fórmula")
                        .arg(peso.ficha)
                        .arg(peso.celulas)
                        .arg(peso.formulas)
                        .toStdString());
    estado.counters["mensagens"] = double(a->mensagens);
}
BENCHMARK(BM_Digita_E_Sai_Da_Celula)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QApplication>(argc, argv, {.depois = [] { a.reset(); }});
}
