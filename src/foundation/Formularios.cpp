#include "Formularios.h"

#include "Banco.h"
#include "Criticas.h"
#include "Geral.h"
#include "UiHooks.h"
#include "VarPublica.h"
#include "platform/MessageService.h"
#include "platform/MountTable.h"
#include "platform/TransactionScope.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace Formularios {

namespace {

// One row of the replacement journal: a declaration and the key it points to.
struct Linha_Diario
{
    int declaracao = 0;
    int outra = 0;
};

bool Executa(const QString &sql, const QVariantList &valores, RuntimeError::Error &erro)
{
    QSqlQuery q(Banco::db());
    if (Banco::Executa(sql, valores, &q))
        return true;
    erro = RuntimeError::fromSql(q.lastError());
    return false;
}

bool Desmarca(int declaracaoNova, RuntimeError::Error &erro)
{
    return Executa(QStringLiteral("UPDATE DECLARACAO SET In_Decla_Excluida = 0, In_Operacao = 0 WHERE In_Declaracao = "
                                  "(SELECT In_Declaracao FROM DECLARACAO WHERE In_Decla_Excluida = ? "
                                  "ORDER BY In_Declaracao LIMIT 1)"),
                   {declaracaoNova}, erro);
}

const QString Operacao_Recuperacao = QStringLiteral("Recuperação de Operações Interrompidas");
const QString Rotina_Recuperacao = QStringLiteral("(Recupera_Operacoes_Interrompidas)");

void Informa_Falha(int declaracao, const RuntimeError::Error &erro)
{
    VarPublica::Operacao_Corrente = Operacao_Recuperacao;
    Trata_Erro_Execucao(erro.number,
                        QStringLiteral("A recuperação da declaração %1 não foi concluída; ela será tentada de novo "
                                       "no próximo início do programa. ")
                                .arg(declaracao)
                            + erro.description);
}

// The rows of one pass, read whole before any of them is repaired.
QList<Linha_Diario> Le_Passo(const QString &condicao)
{
    QList<Linha_Diario> linhas;
    QSqlQuery q(Banco::db());
    if (!q.exec(QStringLiteral("SELECT In_Declaracao, In_Decla_Excluida FROM DECLARACAO WHERE ") + condicao
                + QStringLiteral(" ORDER BY In_Declaracao"))) {
        Informa_Falha(0, RuntimeError::fromSql(q.lastError()));
        return linhas;
    }
    while (q.next())
        linhas << Linha_Diario{q.value(0).toInt(), q.value(1).toInt()};
    return linhas;
}

// Repairs one declaration in one transaction: all its steps, or none of them.
void Repara(const Linha_Diario &linha, const std::function<bool(RuntimeError::Error &)> &passos)
{
    VarPublica::Operacao_Corrente = Operacao_Recuperacao;
    VarPublica::Rotina_Corrente = Rotina_Recuperacao;
    RuntimeError::Error erro;
    TransactionScope escopo(Banco::db());
    if (!escopo.active()) {
        Informa_Falha(linha.declaracao, escopo.failure());
        return;
    }
    if (!passos(erro)) {
        escopo.rollback();
        Informa_Falha(linha.declaracao, erro);
        return;
    }
    if (!escopo.commit())
        Informa_Falha(linha.declaracao, escopo.failure());
}

const QString Volta_Ao_Normal =
    QStringLiteral("UPDATE DECLARACAO SET In_Decla_Excluida = 0, In_Operacao = 0 WHERE In_Declaracao = ?");

}

bool MarcaDeclaracaoExistente(int declaracaoSubstituida, int declaracaoNova)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(MarcaDeclaracaoExistente)");
    RuntimeError::Error erro;
    return Executa(QStringLiteral("UPDATE DECLARACAO SET In_Decla_Excluida = ?, In_Operacao = 999 WHERE In_Declaracao = ?"),
                   {declaracaoNova, declaracaoSubstituida}, erro);
}

bool DesmarcaDeclaracaoExistente(int declaracaoNova)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(DesmarcaDeclaracaoExistente)");
    RuntimeError::Error erro;
    return Desmarca(declaracaoNova, erro);
}

// Deleting a DECLARACAO row deletes the whole declaration (cascading keys).
void Recupera_Operacoes_Interrompidas()
{
    // An old declaration whose replacing row is gone: the replacement was
    // abandoned, and the declaration is listed again. One whose replacing row
    // exists is settled by the passes below.
    for (const Linha_Diario &linha : Le_Passo(QStringLiteral("In_Operacao = 999")))
        Repara(linha, [&](RuntimeError::Error &erro) {
            QSqlQuery q(Banco::db());
            if (!Banco::Executa(QStringLiteral("SELECT 1 FROM DECLARACAO WHERE In_Declaracao = ?"), {linha.outra}, &q)) {
                erro = RuntimeError::fromSql(q.lastError());
                return false;
            }
            return q.next() || Executa(Volta_Ao_Normal, {linha.declaracao}, erro);
        });

    // A new declaration left unfinished by an import, a restore or an
    // alteration goes; the declaration it was to replace is listed again.
    for (const Linha_Diario &linha : Le_Passo(QStringLiteral("In_Operacao IN (1, 3, 7, 9)")))
        Repara(linha, [&](RuntimeError::Error &erro) {
            return Executa(QStringLiteral("DELETE FROM Chaves_TXT WHERE In_Declaracao = ?"), {linha.declaracao}, erro)
                && Executa(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {linha.declaracao}, erro)
                && Desmarca(linha.declaracao, erro);
        });

    // A new declaration that was complete: the declaration it replaces goes,
    // if still there, and the new one is listed.
    for (const Linha_Diario &linha : Le_Passo(QStringLiteral("In_Operacao = 2")))
        Repara(linha, [&](RuntimeError::Error &erro) {
            // A row pointing to itself would delete the very declaration kept.
            if (linha.outra != linha.declaracao
                && !Executa(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {linha.outra}, erro))
                return false;
            return Executa(Volta_Ao_Normal, {linha.declaracao}, erro);
        });
}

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
    // A failure shown where it happened travels up under this number; the
    // callers that give the step up must not show it a second time.
    if (numero == Erro_Ja_Exibido)
        return Erro_Ja_Exibido;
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
        // A file or folder that is not there does not come back by trying the
        // same step again: it is said in words and the step is given up.
        case RuntimeError::FileNotFound:
        case RuntimeError::PathNotFound:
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
    const bool semLocal = VarPublica::Operacao_Corrente.isEmpty() && VarPublica::Rotina_Corrente.isEmpty();
    show(QString::number(numero) + QStringLiteral(" - ") + descricao, vbCritical, semLocal ? QString() : local);
    return Erro_Ja_Exibido;
}

int Trata_Erro_Em(const QString &operacao, const QString &rotina, long numero, const QString &descricao)
{
    const QString operacaoAnterior = VarPublica::Operacao_Corrente, rotinaAnterior = VarPublica::Rotina_Corrente;
    VarPublica::Operacao_Corrente = operacao;
    VarPublica::Rotina_Corrente = u'(' + rotina + u')';
    const int resposta = Trata_Erro_Execucao(numero, descricao);
    VarPublica::Operacao_Corrente = operacaoAnterior;
    VarPublica::Rotina_Corrente = rotinaAnterior;
    return resposta;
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
