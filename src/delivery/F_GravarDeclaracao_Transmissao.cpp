/*
 * Runs the transmission program as a child process for one written file and turns its standard
 * output into a result number and a text. Transmite_Declaracao drives the steps: it locates the
 * executable, chooses the mode, runs the program with the dialog's window disabled, then shows the
 * answer. Each helper reports failure as an empty optional, so a missing program leads to the
 * install window and a failed call to a box with the heading alone. Only a result of 0 makes the
 * whole call return true.
 */
#include "F_GravarDeclaracao_Transmissao.h"

#include "delivery/F_GravarDeclaracao.h"
#include "foundation/VarPublica.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramFiles.h"
#include "shell/Comandos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace F_GravarDeclaracao {

namespace {

// The program's standard output kept for its answer; the rest is read and
// dropped, so that a program that writes without end never blocks on its pipe.
constexpr qsizetype Limite_Saida = 64 * 1024;
// How often the waiting dialog repaints while the program works.
constexpr int Intervalo_Espera_ms = 50;

// Stricter than toInt, which also takes a leading plus sign: "-5" and "19" pass, while "+19", "-"
// and an empty text do not.
bool So_Digitos_Com_Sinal(QByteArrayView texto)
{
    if (texto.startsWith('-'))
        texto = texto.sliced(1);
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The program's text as a message box can show it: its line breaks and tabs
// kept, other control characters dropped, at most the buffer's size.
QString Texto_Exibivel(const QByteArray &bytes)
{
    QString texto = QString::fromUtf8(bytes);
    texto.removeIf([](QChar c) { return c.category() == QChar::Other_Control && c != u'\n' && c != u'\t'; });
    if (texto.size() > Tamanho_Mensagem_Transmissor) {
        // The cut counts UTF-16 units, so it can fall inside a surrogate pair; the orphaned first
        // half is then dropped as well, leaving 2047 units.
        texto.truncate(Tamanho_Mensagem_Transmissor);
        if (texto.back().isHighSurrogate())
            texto.chop(1);
    }
    while (!texto.isEmpty() && texto.back().isSpace())
        texto.chop(1);
    return texto;
}

// The dialog's window is enabled again however the call ends.
class Janela_Desabilitada
{
public:
    explicit Janela_Desabilitada(Chamador_Transmissao &chamador) : chamador(chamador)
    {
        chamador.Habilita_Janela(false);
    }
    ~Janela_Desabilitada() { chamador.Habilita_Janela(true); }
    Janela_Desabilitada(const Janela_Desabilitada &) = delete;
    Janela_Desabilitada &operator=(const Janela_Desabilitada &) = delete;

private:
    Chamador_Transmissao &chamador;
};

void Mostra(const QString &texto, int botoes = MessageService::vbOKOnly)
{
    MessageService::show(texto, botoes | MessageService::vbSystemModal, Titulo_Transmissao);
}

}

void Chamador_Transmissao::Aguarda()
{
    // Without an application object there are no events to handle, and the wait goes on without
    // repainting.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int Modo_Transmissao(const Chamador_Transmissao &chamador, bool primeiro)
{
    // With both boxes ticked, a batch sends its first file in mode 1 and the later ones in mode 2.
    // The receipt dialog stays at mode 1 even when primeiro is false.
    if (!chamador.chkTransmitirDigital())
        return 0;
    if (chamador.Dialogo_Recibo() || !chamador.chkMesmoCertificado())
        return 1;
    return primeiro ? 1 : 2;
}

std::optional<QString> Localiza_Transmissor(const QString &pastaConfiguracao)
{
    const QString configuracao = ProgramFiles::localiza(pastaConfiguracao, QStringLiteral("vetrix.ini"));
    const QString caminho =
        IniFile::valor(configuracao, QStringLiteral("Vetrix"), QStringLiteral("Path")).value_or(QString()).trimmed();
    // A missing key and a blank one both end here; an empty path would otherwise resolve to the
    // settings folder itself.
    if (caminho.isEmpty())
        return std::nullopt;
    // A relative Path is taken from the settings file's folder, never from
    // wherever the process happens to stand.
    const QString pasta = QDir(pastaConfiguracao).absoluteFilePath(caminho);
    const QString programa = ProgramFiles::localiza(pasta, QStringLiteral("zelta21"));
    if (!QFileInfo(programa).isFile())
        return std::nullopt;
    return programa;
}

std::optional<Retorno_Transmissor> Le_Retorno_Transmissor(const QByteArray &saida)
{
    // For example, "0\nOK" gives result 0 and the text "OK", while "19" without a line break gives
    // 19 and an empty text. Trimming the first line also removes the CR of a CR LF ending.
    const qsizetype fim = saida.indexOf('\n');
    const QByteArray primeira = (fim < 0 ? saida : saida.left(fim)).trimmed();
    bool numero = false;
    const int resultado = primeira.toInt(&numero);
    if (!numero || !So_Digitos_Com_Sinal(primeira))
        return std::nullopt;
    return Retorno_Transmissor{resultado, fim < 0 ? QString() : Texto_Exibivel(saida.mid(fim + 1))};
}

std::optional<Retorno_Transmissor> Chama_Transmissor(const QString &programa, const QString &arquivo, int modo,
                                                     const std::function<void()> &aguarda)
{
    QProcess processo;
    processo.setProgram(programa);
    // The arguments go as separate items, so a file path with spaces needs no quoting.
    processo.setArguments({QStringLiteral("--arquivo"), arquivo, QStringLiteral("--modo"), QString::number(modo)});
    processo.setWorkingDirectory(QFileInfo(programa).absolutePath());
    // Reading its input gives the program end of file at once instead of a wait for typing, and
    // its error output needs no reader here.
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.setStandardErrorFile(QProcess::nullDevice());
    processo.start();
    if (!processo.waitForStarted())
        return std::nullopt;

    QByteArray saida;
    const auto le = [&] {
        const QByteArray novo = processo.readAllStandardOutput();
        if (saida.size() < Limite_Saida)
            saida += novo.left(Limite_Saida - saida.size());
    };
    // waitForFinished also returns false when the process has already ended, so the state is
    // tested too; otherwise the loop would never stop.
    while (!processo.waitForFinished(Intervalo_Espera_ms) && processo.state() != QProcess::NotRunning) {
        le();
        if (aguarda)
            aguarda();
    }
    // Takes what was written between the last pass and the end of the process; a quick program may
    // have its whole answer here.
    le();
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        return std::nullopt;
    return Le_Retorno_Transmissor(saida);
}

bool Transmite_Declaracao(const QString &arquivo, Chamador_Transmissao &chamador, const QString &cabecalho,
                          bool primeiro)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Transmite_Declaracao)");
    const QString pasta = Comandos::Pasta_Configuracao_Vetrix();
    const std::optional<QString> programa =
        ExisteArquivo(pasta + QStringLiteral("/vetrix.ini")) ? Localiza_Transmissor(pasta) : std::nullopt;
    if (!programa) {
        chamador.Mostra_Vetrix();
        return false;
    }
    const int modo = Modo_Transmissao(chamador, primeiro);

    std::optional<Retorno_Transmissor> retorno;
    {
        // The inner block ends this object's life before any message box opens, so the dialog is
        // enabled again by the time the answer is shown.
        Janela_Desabilitada janela(chamador);
        retorno = Chama_Transmissor(*programa, arquivo, modo, [&] { chamador.Aguarda(); });
    }

    const QString inicio = cabecalho + QStringLiteral("\n\n");
    // A program that could not be called leaves its text empty.
    if (!retorno) {
        Mostra(inicio);
        return false;
    }
    // The test is on the text, so 19, 190 and 1905 match, but 119 and -19 do not. Any other result
    // shows the program's text with an OK button.
    if (!QString::number(retorno->resultado).startsWith(u"19")) {
        Mostra(inicio + retorno->mensagem);
        return retorno->resultado == 0;
    }
    const bool sim = MessageService::show(inicio + retorno->mensagem,
                                          MessageService::vbYesNo | MessageService::vbSystemModal, Titulo_Transmissao)
        == MessageService::vbYes;
    Mostra(inicio + (sim ? Texto_Gravar_Retificadora : Texto_Ja_Entregue));
    return false;
}

}
