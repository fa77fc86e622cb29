// The delivery file at its largest: 99,997 records of 500 characters written
// through the record writer to a file, and the check of such a written file;
// the header and R01 of the largest declaration, with its late-filing fine
// base; every sheet record of the largest declaration, read and built by the
// sheet dictionary's layouts and written to memory; the hand-over of the
// largest file to the stand-in transmission program and its answer. Then the
// verification and writing on kept copies of the largest declaration's
// database, as the first run after opening the program and with other
// declarations stored beside it.
#include "Banco_Guardado.h"
#include "Benchmark_Principal.h"
#include "Painel_Gravacao_Mudo.h"
#include "Arquivo_Entrega_Teste.h"
#include "Declaracao_Maxima.h"
#include "TestSupport.h"
#include "Janela_Progresso_Teste.h"
#include "delivery/F_GravarDeclaracao.h"
#include "delivery/F_GravarDeclaracao_Entrega.h"
#include "delivery/F_GravarDeclaracao_Transmissao.h"
#include "delivery/Geral_Entrega.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/ProgramSettings.h"
#include "platform/Schema.h"
#include "platform/StatementCache.h"
#include "platform/TransactionScope.h"
#include "verification/F_VerificarPendencia.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int Registros = 99997;

// Sheet records of 500 characters, each different, with accented text to fold.
QStringList Corpo_Maximo()
{
    QStringList corpo;
    corpo.reserve(Registros + 1);
    const QString texto = QStringLiteral("Razão Social da Empresa Ação ");
    for (int i = 0; i < Registros; ++i) {
        QString registro = QStringLiteral("R04A%1").arg(i, 8, 10, QChar(u'0')) + Arquivo_Entrega_Teste::CNPJ + texto;
        corpo << registro.leftJustified(500, u'0');
    }
    corpo << QStringLiteral("T9") + Arquivo_Entrega_Teste::CNPJ + QStringLiteral("99999");
    return corpo;
}

void BM_Grava_Registro_QTA(benchmark::State &estado)
{
    const QStringList corpo = Corpo_Maximo();
    QTemporaryDir pasta;
    for (auto _ : estado) {
        QFile arquivo(pasta.filePath(QStringLiteral("corpo.dec")));
        F_GravarDeclaracao::Arquivo_Entrega gravador(arquivo);
        if (gravador.AbreArquivoQTA().isSet()) {
            estado.SkipWithError("the file could not be opened");
            return;
        }
        for (int i = 0; i < Registros; ++i) {
            QString registro = corpo[i];
            if (!gravador.Grava_Registro_QTA(registro, 512)) {
                estado.SkipWithError("a record was refused");
                return;
            }
        }
        gravador.Fecha_Arquivo_QTA();
        benchmark::DoNotOptimize(gravador.Texto_Acumulado);
    }
    estado.counters["registros"] = Registros;
}

void BM_Valida_Arquivo_Entrega(benchmark::State &estado)
{
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(Arquivo_Entrega_Teste::Nome_Arquivo);
    if (!Arquivo_Entrega_Teste::Grava(caminho, Corpo_Maximo(), Arquivo_Entrega_Teste::Bloco_Recibo())
        || !Geral::Valida_Arquivo_Entrega(caminho)) {
        estado.SkipWithError("the file of the benchmark is not a valid delivery file");
        return;
    }
    for (auto _ : estado)
        benchmark::DoNotOptimize(Geral::Valida_Arquivo_Entrega(caminho));
    estado.counters["bytes"] = double(QFile(caminho).size());
}

// R01, then the header with its fine base over the quarterly sums of sheet 12,
// on a declaration whose every line holds an amount.
void BM_Header_R01(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    Banco::Carrega_Tabelas_Fichas();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    VarPublica::Complemento_Versao = QStringLiteral("   ");
    const int chave = Declaracao_Maxima_Bm::Declaracao_Maxima();
    Preenche_Linhas_Fichas(chave, QStringLiteral("(abs(random()) % 10000000) / 100.0"));
    const int tamanho = F_GravarDeclaracao::Obtem_Tamanho_Registro(QStringLiteral("01"));
    for (auto _ : estado) {
        QBuffer buffer;
        F_GravarDeclaracao::Arquivo_Entrega gravador(buffer);
        gravador.AbreArquivoQTA();
        if (!gravador.Grava_R01(tamanho) || !gravador.GravarHeader()) {
            estado.SkipWithError("the header or R01 was refused");
            return;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}

// Every sheet of the largest declaration, every line holding an amount: its
// rows read, laid out by the dictionary (each layout read once per file) and
// written with their check values to memory.
void BM_Fichas_Declaracao(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    Declaracao_Maxima_Bm::Carrega_Dicionario();
    const int chave = Declaracao_Maxima_Bm::Declaracao_Maxima();
    Preenche_Linhas_Fichas(chave, QStringLiteral("(abs(random()) % 10000000) / 100.0"));
    // Sheet 27's value column 1 holds percentages, which its record carries in five digits.
    Banco::Executa(QStringLiteral("UPDATE PJ_APLICACOES_INCENTIVOS_FISCAIS SET Linha_02 = 12.5, Linha_03 = 12.5, "
                                  "Linha_04 = 25, Linha_05 = 12.5, Linha_06 = 37.5 WHERE In_Coluna = 1"));
    QString mensagem;
    MessageService::setResponder([&mensagem](const MessageService::Pedido &p) {
        mensagem = p.texto;
        return MessageService::vbOK;
    });
    long registros = 0;
    for (auto _ : estado) {
        QBuffer buffer;
        F_GravarDeclaracao::Arquivo_Entrega gravador(buffer);
        gravador.AbreArquivoQTA();
        if (!gravador.Grava_Fichas_Declaracao()) {
            estado.SkipWithError(qPrintable(QStringLiteral("a sheet record was refused: ") + mensagem));
            return;
        }
        registros = gravador.Qtd_Registros;
        benchmark::DoNotOptimize(buffer.data());
    }
    estado.counters["registros"] = double(registros);
}

// The two halves of writing the largest declaration for delivery: its
// complete verification, then the whole writing step into the program
// folder (the file flushed, renamed into place and its folder synced).
void BM_Verifica_E_Grava(benchmark::State &estado)
{
    ProgramaTemporario programa;
    programa.abre();
    Declaracao_Maxima_Bm::Carrega_Dicionario();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    VarPublica::Complemento_Versao = QStringLiteral("   ");
    const int chave = Declaracao_Maxima_Bm::Declaracao_Maxima();
    QString mensagem;
    // The file left by the previous round is replaced without asking again.
    MessageService::setResponder([&mensagem](const MessageService::Pedido &p) {
        mensagem = p.texto;
        return MessageService::vbYes;
    });
    using Relogio = std::chrono::steady_clock;
    double verificacao = 0, gravacao = 0;
    Painel_Mudo painel;
    for (auto _ : estado) {
        const auto inicio = Relogio::now();
        Janela_Progresso_Teste janela;
        if (F_VerificarPendencia::Verifica_Pendencias(janela) < 0) {
            estado.SkipWithError("the verification failed");
            return;
        }
        const auto meio = Relogio::now();
        if (!F_GravarDeclaracao::GravarDisqueteQTA(chave, painel)) {
            estado.SkipWithError(qPrintable(QStringLiteral("the declaration was not written: ") + mensagem));
            return;
        }
        const auto fim = Relogio::now();
        verificacao += std::chrono::duration<double, std::milli>(meio - inicio).count();
        gravacao += std::chrono::duration<double, std::milli>(fim - meio).count();
    }
    estado.counters["verificacao_ms"] = benchmark::Counter(verificacao, benchmark::Counter::kAvgIterations);
    estado.counters["gravacao_ms"] = benchmark::Counter(gravacao, benchmark::Counter::kAvgIterations);
}

int Declaracao_Gravacao()
{
    Banco_Guardado::Prepara_Programa();
    return Declaracao_Maxima_Bm::Declaracao_Maxima();
}

// The same two halves on a kept copy of the largest declaration, verified
// once in an earlier session: repeated on one copy, or each the first after
// opening a fresh copy (primeira); alone in its database, or among 50 others
// of its kind and 1,000 small ones, all verified once too (outras).
void BM_Verifica_E_Grava_Guardada(benchmark::State &estado)
{
    const bool primeira = estado.range(0) != 0;
    const bool outras = estado.range(1) != 0;
    QString mensagem;
    MessageService::setResponder([&mensagem](const MessageService::Pedido &p) {
        mensagem = p.texto;
        return MessageService::vbYes;
    });
    const Banco_Guardado::Guardado guardado =
        Banco_Guardado::Obtem_Verificada(QStringLiteral("gravacao"), outras, Declaracao_Gravacao);
    const auto abre = [&] {
        Banco_Guardado::Prepara_Programa();
        Banco_Guardado::Abre_Declaracao(guardado.chave);
    };
    Painel_Mudo painel;
    Banco_Guardado::Rodadas(
        estado, guardado, primeira, abre,
        [&] {
            Janela_Progresso_Teste janela;
            if (F_VerificarPendencia::Verifica_Pendencias(janela) < 0) {
                mensagem = QStringLiteral("the verification failed");
                return false;
            }
            return F_GravarDeclaracao::GravarDisqueteQTA(guardado.chave, painel);
        },
        &mensagem);
    MessageService::setResponder({});
}
BENCHMARK(BM_Verifica_E_Grava_Guardada)->Apply(Banco_Guardado::Variantes);

// The check of stored values alone, over the same largest declaration: every
// number the writing writes, judged where SQLite picks it.
void BM_Verifica_Valores_Gravados(benchmark::State &estado)
{
    const bool primeira = estado.range(0) != 0;
    const bool outras = estado.range(1) != 0;
    const Banco_Guardado::Guardado guardado =
        Banco_Guardado::Obtem_Verificada(QStringLiteral("gravacao"), outras, Declaracao_Gravacao);
    const auto abre = [&] {
        Banco_Guardado::Prepara_Programa();
        Banco_Guardado::Abre_Declaracao(guardado.chave);
    };
    Banco_Guardado::Rodadas(estado, guardado, primeira, abre, [] {
        const StatementCache comandos(Banco::db());
        const Schema::Cache descricoes(Banco::db());
        TransactionScope escopo(Banco::db());
        F_VerificarPendencia::Registro_Pendencias registro;
        F_VerificarPendencia::Verifica_Valores_Gravados();
        return true;
    });
}
BENCHMARK(BM_Verifica_Valores_Gravados)->Apply(Banco_Guardado::Variantes);

// The sending dialog, which the benchmark does not show: plain transmission.
class Chamador_Mudo : public F_GravarDeclaracao::Chamador_Transmissao
{
public:
    bool Dialogo_Recibo() const override { return false; }
    bool chkTransmitirDigital() const override { return false; }
    bool chkMesmoCertificado() const override { return false; }
    void Mostra_Vetrix() override {}
    void Habilita_Janela(bool) override {}
};

// The largest file (a rectifying one, received every time) handed to the
// stand-in transmission program, found through a vetrix.ini, which checks the
// whole file and writes its receipt; then its answer shown.
void BM_Transmite_Declaracao(benchmark::State &estado)
{
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    QTemporaryDir pasta;
    const QDir raiz(pasta.path());
    raiz.mkpath(QStringLiteral("programa"));
    raiz.mkpath(QStringLiteral("transmissor"));
    VarPublica::Pasta_Aplicativo = raiz.filePath(QStringLiteral("programa"));
    const QString transmissor = raiz.filePath(QStringLiteral("transmissor"));
    QFile ini(raiz.filePath(QStringLiteral("vetrix.ini")));
    const QString caminho = pasta.filePath(QStringLiteral("11222333000181-KOVA-2011-2010-RETIF.dec"));
    if (!ProgramSettings::setValue(VarPublica::Pasta_Aplicativo, QStringLiteral("Vetrix/Pasta"), raiz.path())
        || !QFile::copy(QStringLiteral(ZELTA21_PROGRAMA), QDir(transmissor).filePath(QStringLiteral("zelta21")))
        || !ini.open(QIODevice::WriteOnly) || ini.write("[Vetrix]\r\nPath=" + transmissor.toUtf8() + "\r\n") <= 0
        || !Arquivo_Entrega_Teste::Grava(caminho, Corpo_Maximo(), Arquivo_Entrega_Teste::Bloco_Recibo(),
                                         QStringLiteral("2011"), true)) {
        estado.SkipWithError("the transmission program or the file could not be put in place");
        return;
    }
    ini.close();
    QString mensagem;
    MessageService::setResponder([&mensagem](const MessageService::Pedido &p) {
        mensagem = p.texto;
        return MessageService::vbOK;
    });
    Chamador_Mudo chamador;
    for (auto _ : estado) {
        if (!F_GravarDeclaracao::Transmite_Declaracao(caminho, chamador, QString(), true)) {
            estado.SkipWithError(qPrintable(QStringLiteral("the file was not sent: ") + mensagem));
            return;
        }
    }
    estado.counters["bytes"] = double(QFile(caminho).size());
}

}

BENCHMARK(BM_Transmite_Declaracao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verifica_E_Grava)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fichas_Declaracao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Header_R01)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grava_Registro_QTA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Valida_Arquivo_Entrega)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv);
}
