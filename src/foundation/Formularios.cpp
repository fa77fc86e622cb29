#include "Formularios.h"

#include "Criticas.h"
#include "Geral.h"
#include "UiHooks.h"
#include "VarPublica.h"
#include "platform/MessageService.h"
#include "platform/MountTable.h"

#include <QDir>

namespace Formularios {

// The replacement journal's recovery; the start already calls it in its place.
void Recupera_Operacoes_Interrompidas() {}

QString Obtem_Dia_Anterior(const QString &dia, const QString &mes, const QString &ano)
{
    bool diaOk = false, mesOk = false;
    const int d = dia.trimmed().toInt(&diaOk);
    const int m = mes.trimmed().toInt(&mesOk);
    if (!diaOk || !mesOk || d < 1 || d > 31 || m < 1 || m > 12)
        return QString();
    if (d != 1)
        return QStringLiteral("%1").arg(d - 1, 2, 10, QChar(u'0')) + mes;
    if (m == 3)
        return Criticas::Ano_Bissexto(ano.trimmed().toInt()) ? QStringLiteral("2902") : QStringLiteral("2802");
    const int anterior = m - 1;
    const bool trintaEUm = anterior == 1 || anterior == 3 || anterior == 5 || anterior == 7 || anterior == 8
        || anterior == 10 || anterior == 12;
    return (trintaEUm ? QStringLiteral("31") : QStringLiteral("30"))
        + QStringLiteral("%1").arg(anterior, 2, 10, QChar(u'0'));
}

namespace {

// "99" and the number in four digits for the numbers the program reports.
QString Codigo_Mensagem_Erro(long numero)
{
    return QString::number(990000L + numero).left(6);
}

// The tree and the sheets ignore their events while a box is up.
struct Caixa_Aberta
{
    Caixa_Aberta() : anterior(VarPublica::Mensagem_Aberta) { VarPublica::Mensagem_Aberta = -1; }
    ~Caixa_Aberta() { VarPublica::Mensagem_Aberta = anterior; }
    short anterior;
};

// Whatever the report did, the pointer comes back and the error is gone.
struct Fim_Erro_Pendente
{
    RuntimeError::Error &erro;
    ~Fim_Erro_Pendente()
    {
        UiHooks::Restaura_Ponteiro_Padrao();
        erro.clear();
    }
};

bool Pasta_Corrente_Removivel()
{
    return MountTable::kindOf(QDir::currentPath()) == MountTable::Kind::Removable;
}

}

int Trata_Erro_Execucao(long numero, const QString &descricao)
{
    using namespace MessageService;
    const QString local = VarPublica::Operacao_Corrente + QStringLiteral(" - ") + VarPublica::Rotina_Corrente;
    QString codigo = Codigo_Mensagem_Erro(numero);
    try {
        switch (numero) {
        case RuntimeError::BadFileNameOrNumber:
        case RuntimeError::DeviceUnavailable:
        case RuntimeError::DiskNotReady:
        case RuntimeError::PathFileAccessError:
            return Geral::Exibe_Mensagem(codigo, vbRetryCancel + vbQuestion, local);
        case RuntimeError::DeviceIOError:
        case RuntimeError::DiskFull:
        case RuntimeError::BadFileName:
        case 1000:
            return Geral::Exibe_Mensagem(codigo, vbRetryCancel + vbCritical, local);
        case RuntimeError::PermissionDenied:
            // On a removable medium the likely cause is its write protection.
            if (!Pasta_Corrente_Removivel())
                codigo[2] = u'1';
            return Geral::Exibe_Mensagem(codigo, vbRetryCancel + vbCritical, local);
        case RuntimeError::FileAlreadyOpen:
        case RuntimeError::PrinterError:
        case RuntimeError::FieldTooSmall:
            Geral::Exibe_Mensagem(codigo, vbCritical, local);
            return vbNo;
        case RuntimeError::InputPastEndOfFile:
            return Geral::Exibe_Mensagem(QStringLiteral("999993"), vbCritical, local);
        default:
            break;
        }
    } catch (const RuntimeError::Raised &) {
        // The message table could not be read: the error is shown as below.
    }
    // No message of its own (every database failure among them), or none that
    // could be read: the error is shown as it came, under the location of the
    // failure, so that it is never lost.
    const Caixa_Aberta aberta;
    const bool semLocal = VarPublica::Operacao_Corrente.isEmpty() && VarPublica::Rotina_Corrente.isEmpty();
    show(QString::number(numero) + QStringLiteral(" - ") + descricao, vbCritical, semLocal ? QString() : local);
    return Erro_Ja_Exibido;
}

void Trata_Erro_Pendente(int &jaInformado, RuntimeError::Error &erroPendente)
{
    const Fim_Erro_Pendente fim{erroPendente};
    if (jaInformado == 0) {
        jaInformado = -1;
        Trata_Erro_Execucao(erroPendente.number, erroPendente.description);
    }
}

QString Obtem_Tipo_Unidade(const QString &unidade)
{
    return QString::number(static_cast<int>(MountTable::kindOf(unidade)));
}

}
