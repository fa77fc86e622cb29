// The whole step that writes a declaration for delivery: the place, its check,
// the body, the flags, the list of sheets, the trailer, the header and the
// receipt data block, into a temporary file put in place at the end.
#include "F_GravarDeclaracao_Entrega.h"
#include "F_GravarDeclaracao.h"
#include "Geral_Entrega.h"

#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/MountTable.h"
#include "platform/ProgramFiles.h"
#include "platform/RuntimeError.h"
#include "shell/Tree_View.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace F_GravarDeclaracao {

namespace {

using namespace MessageService;

const QString Rotina = QStringLiteral("(GravarDisqueteQTA)");
const QString Legenda_Gravacao = QStringLiteral("Gravando Declaração para Entrega à QTA");
const QString Legenda_Verificacao = QStringLiteral("Verificando pendências da declaração");
// The temporary file: neither "*.dec" nor counted as an entry of the place.
const QString Prefixo_Temporario = QStringLiteral(".kova-gravacao-");
constexpr long Capacidade_Registros = 99997;
constexpr int Largura_Lista_Fichas = 280;

void Marca_Rotina()
{
    VarPublica::Operacao_Corrente = Operacao_Gravacao;
    VarPublica::Rotina_Corrente = Rotina;
}

// Why the step ends at once, or starts again at the check of the place.
enum class Desfecho { Gravado, Encerrado, Repete };

// A run-time error of the step goes to the central error routine, whose
// Yes, OK or Retry write the whole file again.
Desfecho Trata_Erro(const RuntimeError::Error &erro)
{
    const int resposta = Formularios::Trata_Erro_Execucao(erro.number, erro.description);
    Marca_Rotina();
    return resposta == vbYes || resposta == vbOK || resposta == vbRetry ? Desfecho::Repete : Desfecho::Encerrado;
}

// The entries of a place, hidden ones included, less the writer's temporary files.
QStringList Entradas(const QString &pasta)
{
    QStringList nomes = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    nomes.removeIf([](const QString &n) { return n.startsWith(Prefixo_Temporario); });
    return nomes;
}

bool Mesmo_Nome(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The place's folder and the files of the declaration in it.
struct Destino
{
    bool programa = false;
    QString pasta;
    QString arquivo;   // the delivery file's name
    QString recibo;    // its receipt's name

    QString caminho() const { return pasta + u'/' + arquivo; }
};

Destino Monta_Destino(const QString &unidade)
{
    Destino d;
    d.programa = Unidade_Programa(unidade);
    d.arquivo = Nome_Arquivo_Entrega();
    d.recibo = d.arquivo.left(d.arquivo.lastIndexOf(u'.')) + QStringLiteral(".rec");
    d.pasta = d.programa ? ProgramFiles::localiza(Caminho_Declaracoes_Gravadas(), Pasta_Declaracao())
                         : QDir::cleanPath(unidade);
    return d;
}

// The path as it stands on the disk: the folder of the declarations, its
// own folder and the file, a line each.
void Mostra_Local(Painel_Gravacao &painel, const Destino &d)
{
    QString texto = QStringLiteral("A declaração será gravada no arquivo:\n");
    if (d.programa)
        texto += QFileInfo(d.pasta).path() + u'\n' + u'/' + QFileInfo(d.pasta).fileName() + u'\n' + u'/' + d.arquivo
                 + u'\n';
    else
        texto += d.caminho();
    painel.Local(texto);
}

// A medium is still there when a removable medium is mounted at its point:
// once it is pulled out, the bare folder left behind lies on another disk.
bool Midia_Montada(const QString &ponto)
{
    const std::optional<QList<MountTable::Mount>> montagens = MountTable::mounts();
    if (!montagens)
        return false;
    const MountTable::Mount *m = MountTable::mountOf(*montagens, MountTable::existingFolder(ponto));
    return m && QDir::cleanPath(m->point) == MountTable::existingFolder(ponto)
        && MountTable::classify(*m) == MountTable::Kind::Removable;
}

// The check of the place before anything is written. Gravado: go on writing.
// The user's Yes to replacing the file holds for the whole write: a Retry of a
// failure after it checks the place again without asking a second time.
Desfecho Confere_Unidade(const Destino &d, bool &confirmado)
{
    for (;;) {
        if (d.programa)
            QDir().mkpath(d.pasta);
        int quantidade = 0;
        int estado = Geral::Conta_Arquivos_Unidade(d.pasta, quantidade);
        if (estado <= 1 && !d.programa && !Midia_Montada(d.pasta))
            estado = int(RuntimeError::DeviceUnavailable);
        Marca_Rotina();
        if (estado > 1) {
            if (Geral::Exibe_Mensagem(QStringLiteral("001110"), vbRetryCancel + vbQuestion) == vbRetry)
                continue;
            Gravacao_Cancelada = true;
            return Desfecho::Encerrado;
        }
        const QStringList nomes = Entradas(d.pasta);
        if (nomes.isEmpty())
            return Desfecho::Gravado;
        if (nomes.size() == 1 && Mesmo_Nome(nomes[0], d.arquivo)) {
            if (confirmado)
                return Desfecho::Gravado;
            if (Geral::Exibe_Mensagem(QStringLiteral("001130"), vbYesNo + vbQuestion) != vbYes)
                return Desfecho::Encerrado;
            confirmado = true;
            continue;
        }
        if (nomes.size() == 2 && d.programa
            && std::ranges::any_of(nomes, [&](const QString &n) { return Mesmo_Nome(n, d.arquivo); })
            && std::ranges::any_of(nomes, [&](const QString &n) { return Mesmo_Nome(n, d.recibo); })) {
            Geral::Exibe_Mensagem(QStringLiteral("001160"), vbOKOnly + vbCritical);
            return Desfecho::Encerrado;
        }
        const bool removivel =
            Formularios::Obtem_Tipo_Unidade(d.pasta) == QString::number(int(MountTable::Kind::Removable));
        const int resposta = removivel ? Geral::Exibe_Mensagem(QStringLiteral("001120"), vbOKCancel + vbQuestion)
                                       : Geral::Exibe_Mensagem(QStringLiteral("001170"), vbOKCancel + vbQuestion,
                                                               QString(), QDir::toNativeSeparators(d.pasta));
        if (resposta != vbOK)
            return Desfecho::Encerrado;
    }
}

// R80 and R81: the flags the last verification stored; none without its row.
void Grava_Parametros_Fiscais(Arquivo_Entrega &arquivo)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    QSqlQuery q(Banco::db());
    q.setForwardOnly(true);
    if (!Banco::Executa(QStringLiteral("SELECT ParametroFiscal, ParametroValor FROM PARAMETROS_FISCAIS "
                                       "WHERE In_Declaracao = ?"),
                        {d.In_Declaracao}, &q))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    if (!q.next())
        return;
    const QString chave = d.Nu_CNPJ + d.In_Situacao_Declaracao + d.In_Retificadora;
    QString r80 = QStringLiteral("R80 0000") + chave + q.value(0).toString();
    QString r81 = QStringLiteral("R81 0000") + chave + q.value(1).toString();
    arquivo.Grava_Registro_QTA(r80, 264);
    arquivo.Grava_Registro_QTA(r81, 264);
}

// The codes of the declaration's sheets, four characters each, cut to 70 codes.
QString Lista_Fichas()
{
    QString lista;
    for (const auto &entrada : VarPublica::Fichas_Declaracao) {
        if (entrada[1].isEmpty())
            break;
        lista += entrada[1].trimmed().leftJustified(4, u' ', true);
    }
    return lista.trimmed().leftJustified(Largura_Lista_Fichas, u' ', true);
}

int Numero_Ficha(const QString &codigo)
{
    int n = 0;
    for (QChar c : codigo.trimmed()) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

// The body, the trailer, the header and the block into the open file. False
// when a record was not written (the user was told).
bool Grava_Conteudo(Arquivo_Entrega &arquivo, Painel_Gravacao &painel)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    double barra = 0;
    const bool fichas = arquivo.Grava_Fichas_Declaracao([&](const QString &codigo) {
        const double valor = Numero_Ficha(codigo) * 1.88;
        if (valor > barra && valor <= 100) {
            barra = valor;
            painel.Barra(barra);
        }
    });
    Marca_Rotina();
    if (!fichas)
        return false;

    Grava_Parametros_Fiscais(arquivo);
    Marca_Rotina();
    QString r88 = QStringLiteral("R88 0000") + d.Nu_CNPJ + d.In_Situacao_Declaracao + d.In_Retificadora + Lista_Fichas();
    if (!arquivo.Grava_Registro_QTA(r88, Obtem_Tamanho_Registro(QStringLiteral("R88"))))
        return false;
    Marca_Rotina();

    if (arquivo.Qtd_Registros > Capacidade_Registros) {
        MessageService::show(QStringLiteral("Quantidade de registros excede a capacidade."), vbCritical);
        return false;
    }
    const QString ano = d.In_Situacao_Declaracao.trimmed() == u"0" ? VarPublica::Ano_Calendario
                                                                    : VarPublica::Ano_Exercicio;
    QString t9 = QStringLiteral("T9") + d.Nu_CNPJ + ano + d.In_Retificadora
                 + QString::number(arquivo.Qtd_Registros + 2).rightJustified(5, u'0') + QString(66, u' ');
    if (!arquivo.Grava_Registro_QTA(t9, Obtem_Tamanho_Registro(QStringLiteral("T9"))))
        return false;
    Marca_Rotina();
    painel.Barra(90.24);

    const qint64 posicao = arquivo.Posicao_Gravacao;
    const bool header = arquivo.GravarHeader();
    Marca_Rotina();
    if (!header)
        return false;
    painel.Barra(92.12);
    arquivo.Posicao_Gravacao = posicao;

    const bool bloco = arquivo.GravarRecibo(999);
    Marca_Rotina();
    if (!bloco)
        return false;
    painel.Barra(100);
    return true;
}

// A place that cannot take the file (a medium made read-only or pulled out
// since it was listed): given up, the user may choose another place for the
// same declaration.
Desfecho Trata_Erro_Unidade(const RuntimeError::Error &erro)
{
    const Desfecho desfecho = Trata_Erro(erro);
    if (desfecho == Desfecho::Encerrado)
        Gravacao_Cancelada = true;
    return desfecho;
}

// One writing into a temporary file of the place, put over the file when
// whole. The file takes the name the declaration gives it; one of the same
// name in another case, which the check of the place took for it, goes once
// the new one stands.
Desfecho Grava_Arquivo(const Destino &destino, Painel_Gravacao &painel)
{
    ProgramFiles::PendingFile::removeStale(destino.pasta, Prefixo_Temporario);
    ProgramFiles::PendingFile temporario(destino.pasta, Prefixo_Temporario);
    if (const int codigo = temporario.open(); codigo != 0)
        return Trata_Erro_Unidade(RuntimeError::fromErrno(codigo));
    QFile dispositivo;
    if (!dispositivo.open(temporario.descriptor(), QIODevice::ReadWrite, QFileDevice::DontCloseHandle))
        return Trata_Erro_Unidade(RuntimeError::fromFile(dispositivo));
    Arquivo_Entrega arquivo(dispositivo);
    arquivo.Caminho_Arquivo = destino.caminho();
    arquivo.Cede_Vez = [&painel] { painel.Cede_Vez(); };
    if (const RuntimeError::Error erro = arquivo.AbreArquivoQTA(); erro.isSet())
        return Trata_Erro(erro);
    Marca_Rotina();
    if (!Grava_Conteudo(arquivo, painel))
        return Desfecho::Encerrado;
    if (const RuntimeError::Error erro = arquivo.Fecha_Arquivo_QTA(); erro.isSet())
        return Trata_Erro(erro);
    Marca_Rotina();
    const QString anterior = ProgramFiles::localiza(destino.pasta, destino.arquivo);
    if (const int codigo = temporario.commit(destino.caminho()); codigo != 0)
        return Trata_Erro_Unidade(RuntimeError::fromErrno(codigo));
    if (anterior != destino.caminho())
        QFile::remove(anterior);
    return Desfecho::Gravado;
}

// Loads the declaration of the key as the open one with its sheets; false
// (told once) when it is no longer stored.
bool Abre_Declaracao(int chave)
{
    try {
        Banco::Carrega_Declaracao_Por_Id(chave);
    } catch (const RuntimeError::Raised &falha) {
        if (falha.error.number != RuntimeError::NoCurrentRecord)
            throw;
        Informa_Declaracao_Inexistente();
        return false;
    }
    Tree_View::Monta_Arvore_Fichas();
    Marca_Rotina();
    return true;
}

}

QString Caminho_Declaracoes_Gravadas()
{
    return ProgramFiles::localiza(VarPublica::Pasta_Aplicativo, Pasta_Declaracoes_Gravadas);
}

void Informa_Declaracao_Inexistente()
{
    MessageService::show(QStringLiteral("A declaração escolhida não existe mais e não foi gravada."),
                         MessageService::vbCritical, QStringLiteral("Gravar Declaração"));
}

QStringList Unidades_Gravacao()
{
    QStringList unidades;
    if (const std::optional<QList<MountTable::Mount>> montagens = MountTable::mounts())
        for (const MountTable::Mount &m : *montagens)
            if (MountTable::classify(m) == MountTable::Kind::Removable && !unidades.contains(m.point))
                unidades << m.point;
    unidades << VarPublica::Pasta_Aplicativo;
    return unidades;
}

bool Unidade_Programa(const QString &unidade)
{
    return QDir::cleanPath(unidade.trimmed()) == QDir::cleanPath(VarPublica::Pasta_Aplicativo);
}

QString Nome_Arquivo_Entrega()
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    QString nome = d.Nu_CNPJ.trimmed() + QStringLiteral("-KOVA-2011-") + RetornaDados::Obtem_Ano_Declaracao()
                   + (d.In_Retificadora.trimmed() == u"1" ? QStringLiteral("-RETIF") : QStringLiteral("-ORIGI"));
    if (d.In_Evento.trimmed() != u"0")
        nome += u'-' + RetornaDados::Obtem_Nome_Situacao(d.In_Evento.trimmed(), 2).trimmed();
    return nome + QStringLiteral(".dec");
}

QString Pasta_Declaracao()
{
    const QString nome = Nome_Arquivo_Entrega();
    QString pasta = nome.left(nome.indexOf(u'.'));
    const QString data = User_Types_Public::Declaracao_Corrente.Da_Evento.trimmed();
    if (!data.isEmpty() && data != u"00000000")
        pasta += u'-' + data;
    return pasta;
}

bool GravarDisqueteQTA(int chave, Painel_Gravacao &painel)
{
    Marca_Rotina();
    QString gravado;
    try {
        if (!Abre_Declaracao(chave))
            return false;
        painel.Legenda(Legenda_Gravacao);
        painel.Barra(0);
        const Destino destino = Monta_Destino(painel.Unidade());
        Mostra_Local(painel, destino);
        gravado = destino.caminho();
        bool substituicaoConfirmada = false;
        for (;;) {
            Desfecho desfecho = Confere_Unidade(destino, substituicaoConfirmada);
            if (desfecho == Desfecho::Gravado)
                desfecho = Grava_Arquivo(destino, painel);
            if (desfecho == Desfecho::Encerrado)
                return false;
            if (desfecho == Desfecho::Gravado)
                break;
        }
    } catch (const RuntimeError::Raised &falha) {
        Trata_Erro(falha.error);
        return false;
    }
    // The panel that told the path closes with this box: the box tells it too.
    MessageService::show(QStringLiteral("O Recibo será impresso somente após a transmissão da declaração."),
                         vbInformation, QString(), QStringLiteral("A declaração foi gravada no arquivo:\n") + gravado);
    painel.Legenda(Legenda_Verificacao);
    return true;
}

}
