// Reading a receipt of the largest declaration file: 99,997 records of 500
// characters behind the header, the receipt data block, and a ".rec" receipt
// with its fine line, read headless up to the report window.
#include "Arquivo_Entrega_Teste.h"
#include "Benchmark_Principal.h"
#include "delivery/F_GravarDeclaracao.h"
#include "delivery/F_ImprimirRecibo.h"
#include "foundation/VarPublica.h"
#include "platform/CheckValue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Writes a matching declaration and receipt pair to a temporary folder and times LerRecibo over
// that folder. The declaration comes first because its control value goes into the receipt's
// authentication code. An empty control value means that writing failed, and the benchmark is then
// skipped.
constexpr int Registros = 99997;
const QString Base = QStringLiteral("11222333000181-KOVA-2011-2010-ORIGI");

// The body, the header at byte 1 and the five records of the receipt data
// block, through the record writer. The control value written is returned.
QString Grava_Declaracao(const QString &caminho)
{
    using Arquivo_Entrega_Teste::CNPJ;
    QFile arquivo(caminho);
    F_GravarDeclaracao::Arquivo_Entrega gravador(arquivo);
    if (gravador.AbreArquivoQTA().isSet())
        return {};
    const QString texto = QStringLiteral("Razão Social da Empresa Ação ");
    for (int i = 0; i < Registros; ++i) {
        // The index makes each record different: i = 7 starts with "R04A00000007", and zeros fill
        // the line up to 500 characters.
        QString registro = (QStringLiteral("R04A%1").arg(i, 8, 10, QChar(u'0')) + CNPJ + texto).leftJustified(500, u'0');
        if (!gravador.Grava_Registro_QTA(registro, 512))
            return {};
    }
    QString t9 = QStringLiteral("T9") + CNPJ + QStringLiteral("99999");
    if (!gravador.Grava_Registro_QTA(t9, 0))
        return {};
    // Taken after T9 and before the receipt block, since the header and the receipt both need the
    // value as it stands here.
    const QString controle = gravador.Texto_Acumulado;
    const qint64 posicaoBloco = gravador.Posicao_Gravacao;
    if (!gravador.Grava_Na_Posicao(1, Arquivo_Entrega_Teste::Cabecalho(controle).toLatin1() + "\r\n"))
        return {};
    // The header went to byte 1, so the position saved after T9 is set again and the block follows
    // the body.
    gravador.Posicao_Gravacao = posicaoBloco;
    QStringList bloco{(QStringLiteral("KOVA2011") + CNPJ).leftJustified(286, u'0'),
                      QStringLiteral("REC001").leftJustified(606, u' '), QStringLiteral("REC002").leftJustified(396, u' '),
                      QStringLiteral("REC003Responsável").leftJustified(311, u' ')};
    for (QString &registro : bloco)
        if (!gravador.Grava_Registro_QTA(registro, 0))
            return {};
    // The accumulated text is read again here, after the block's records. "00004" matches the four
    // entries of bloco but is a literal, so it does not follow changes to that list.
    QString r9 = QStringLiteral("R9") + QString(150, u'X') + QStringLiteral("00004") + gravador.Texto_Acumulado;
    if (!gravador.Grava_Registro_QTA(r9, 0) || gravador.Fecha_Arquivo_QTA().isSet())
        return {};
    return controle;
}

// A ".rec" receipt with a fine line, its running value over every line.
QByteArray Recibo(const QString &controle)
{
    // The same valor and acumulado go through each call, so the calls must follow the order of the
    // lines in the file.
    quint32 valor = F_GravarDeclaracao::Inicial_Hash_Acumulado;
    QString acumulado;
    const QString primeira = QStringLiteral("KOVA201111222333");
    QByteArray saida = CheckValue::bytesDoTexto(
        primeira + F_GravarDeclaracao::CalcHash10Recibo(primeira, valor, acumulado) + QStringLiteral("\r\n"));
    QString segunda(121, u' ');
    segunda.replace(16, 14, QStringLiteral("05052011143000"));
    // The code is computed for the moment written at position 16: 05052011143000 is 5, 5, 2011,
    // 14, 30, 0. Changing one without the other makes them disagree.
    segunda.replace(59, 10, CheckValue::codigoAutenticacao(Arquivo_Entrega_Teste::CNPJ, controle, 5, 5, 2011, 14, 30, 0));
    const QString multa = (QStringLiteral("  2") + QStringLiteral("01") + QStringLiteral("00000000123456")
                           + QStringLiteral("0") + QStringLiteral("20110630") + QStringLiteral("00000000061728"))
                              .leftJustified(252, u' ');
    for (const QString &texto : {segunda, multa, QString(48, u' ')}) {
        F_GravarDeclaracao::CalcHash10Recibo(texto, valor, acumulado);
        saida += CheckValue::bytesDoTexto(texto + acumulado + QStringLiteral("\r\n"));
    }
    return saida;
}

void BM_LerRecibo(benchmark::State &estado)
{
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    QTemporaryDir raiz;
    const QString pasta = raiz.path() + QStringLiteral("/midia");
    QDir().mkpath(pasta);
    const QString controle = Grava_Declaracao(pasta + u'/' + Base + QStringLiteral(".dec"));
    QFile rec(pasta + u'/' + Base + QStringLiteral(".rec"));
    // The receipt is built only once the control value exists and the file is open.
    if (controle.isEmpty() || !rec.open(QIODevice::WriteOnly) || rec.write(Recibo(controle)) < 0) {
        estado.SkipWithError("the files of the benchmark could not be written");
        return;
    }
    // Closing flushes the buffered bytes, so the reader finds the whole receipt.
    rec.close();
    int relatorios = 0;
    F_ImprimirRecibo::Mostra_Janela_Relatorio = [&] { ++relatorios; };
    for (auto _ : estado)
        F_ImprimirRecibo::LerRecibo(pasta);
    // A refused receipt would end early and look fast, so one report per iteration is required.
    if (relatorios != int(estado.iterations()) || F_ImprimirRecibo::Recibo_Lido.Multa_Atraso.In_Modelo != u"2")
        estado.SkipWithError("the receipt was not accepted");
    estado.counters["bytes"] = double(QFileInfo(pasta + u'/' + Base + QStringLiteral(".dec")).size());
}

}

// Each repetition runs the function anew and rewrites both files before its single timed read.
BENCHMARK(BM_LerRecibo)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Through the shared main(), so that its temporary folder is the build's.
int main(int argc, char **argv)
{
    return Benchmark_Principal::Executa<QCoreApplication>(argc, argv);
}
