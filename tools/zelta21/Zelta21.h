#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The stand-in transmission program: it takes a written delivery file, plays
// the receiving side by the scenario kept beside it ("zelta21.ini") and, on
// success, leaves the receipt beside the file, as the authority's program does.
namespace Zelta21 {

// The scenario, section [Simulacao] of "zelta21.ini"; every key optional.
struct Cenario
{
    std::optional<int> resultado;      // Resultado: a fixed result; nothing is "automatico"
    QString recibo = QStringLiteral("rec");  // Recibo: rec, bin or nenhum
    int multa = 0;                     // Multa: the fine notice's model, 0 for none
    int mesesAtraso = 1;               // MesesAtraso
    bool autenticacaoValida = true;    // Autenticacao: valida or invalida
    QString tipoLocal = QStringLiteral("1");     // Local: type, code, suffix
    QString codigoLocal = QStringLiteral("  ");
    QString sufixoLocal = QStringLiteral("   ");
    QString ni;                        // NI: the certificate holder (modes 1 and 2)
    std::optional<QDateTime> dataHora; // DataHora: ddmmyyyyhhmmss; nothing is the clock
};

Cenario Le_Cenario(const QString &caminho);

// What the receiving side answers: the result and the text to show.
struct Resposta
{
    int resultado = 0;
    QString mensagem;
};

// The fields of a delivery file's header that the receiving side reads.
struct Dados_Declaracao
{
    QString cnpj;              // columns 22-35
    QString controle;          // columns 102-111
    bool retificadora = false; // column 21 other than "0"
    qint64 baseMulta = 0;      // columns 164-177, cents
};
std::optional<Dados_Declaracao> Le_Cabecalho(const QString &arquivo);

// Handles one call: the file, the mode (0, 1 or 2) and the tool's own folder,
// where the list of delivered originals "entregues.txt" is kept.
Resposta Recebe(const Cenario &cenario, const QString &arquivo, int modo, const QString &pasta);

// The receipts written beside the file; false when the file cannot be written.
bool Grava_Recibo_Rec(const QString &caminho, const Cenario &cenario, const Dados_Declaracao &dados, int modo,
                      const QDateTime &recepcao);
bool Grava_Recibo_Bin(const QString &caminho, const Dados_Declaracao &dados, const QDateTime &recepcao);

// The receipt's path: the file's name with "rec" or "bin" in place of "dec".
QString Caminho_Recibo(const QString &arquivo, const QString &extensao);

}
