#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Handing a written delivery file to the authority's transmission program.
// The program is found through its settings file "vetrix.ini" (in the folder
// of the setting Vetrix/Pasta), whose key Path of section [Vetrix] names the
// program's folder; there the executable "zelta21" is run once for the file.
namespace F_GravarDeclaracao {

inline const QString Titulo_Transmissao = QStringLiteral("Transmitir via Internet");
inline const QString Texto_Gravar_Retificadora = QStringLiteral("Grave uma declaração retificadora e faça a transmissão");
inline const QString Texto_Ja_Entregue = QStringLiteral(
    "ERRO! A DECLARAÇÃO NÃO FOI TRANSMITIDA. Já foi entregue declaração original para este CNPJ.");
// The most of the program's text that is shown, as its message buffer holds.
constexpr int Tamanho_Mensagem_Transmissor = 2048;

// What the transmission needs of the dialog that sends: its two check boxes,
// the transmission program's window, and its own window, which stays disabled
// and keeps repainting while the program works.
class Chamador_Transmissao
{
public:
    virtual ~Chamador_Transmissao() = default;

    // True for the receipt dialog, whose certificate box alone chooses the mode.
    virtual bool Dialogo_Recibo() const = 0;
    virtual bool chkTransmitirDigital() const = 0;
    virtual bool chkMesmoCertificado() const = 0;
    // Shows the window that tells the user to install the program (frmVetrix), modally.
    virtual void Mostra_Vetrix() = 0;
    virtual void Habilita_Janela(bool habilitada) = 0;
    // Called again and again while the program works. By default it handles
    // the pending events other than the user's input, so that windows repaint.
    virtual void Aguarda();
};

// The mode handed to the program: 0 plain, 1 signed with a certificate, 2
// signed with the certificate chosen for the previous file of the batch.
int Modo_Transmissao(const Chamador_Transmissao &chamador, bool primeiro);

// The transmission program's executable, found through the settings file in
// the folder given; nothing when the settings file, its Path or the program
// is missing.
std::optional<QString> Localiza_Transmissor(const QString &pastaConfiguracao);

// What the program answered: its result and its text.
struct Retorno_Transmissor
{
    int resultado = 0;
    QString mensagem;
};

// The program's standard output read as its answer: the result in decimal on
// the first line, the text (UTF-8) after it, cut to the message buffer's size;
// nothing when the first line is not a number.
std::optional<Retorno_Transmissor> Le_Retorno_Transmissor(const QByteArray &saida);

// Runs the program for the file in the mode, in the program's own folder,
// calling aguarda while it works. Nothing when it cannot be started, does not
// end normally with status 0, or answers without a number.
std::optional<Retorno_Transmissor> Chama_Transmissor(const QString &programa, const QString &arquivo, int modo,
                                                     const std::function<void()> &aguarda);

// Hands one file to the transmission program and shows its answer after the
// heading (the dialog's text for the file) and two line breaks. True only
// when the program reports the declaration sent (result 0). A result whose
// decimal text begins with "19" is a delivered original for the same CNPJ:
// the program's question is asked, and either answer is followed by the
// system's own text; the file is not sent.
bool Transmite_Declaracao(const QString &arquivo, Chamador_Transmissao &chamador, const QString &cabecalho,
                          bool primeiro);

}
