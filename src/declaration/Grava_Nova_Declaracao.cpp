/*
 * Turns the answers held in the global Nova_Declaracao into a stored declaration, or opens one
 * already stored. Confirma_Nova_Declaracao validates the record, then classifies it against the
 * stored rows of the same CNPJ, and the class number picks the dialogue with the user and the
 * write that follows. Creation runs inside a TransactionScope, so an early return or a raised
 * error leaves nothing half written. The Desfecho returned tells whether the dialog stays open,
 * and VarPublica::Nova_Declaracao_Criada carries the result of a closed one. On a raised error the
 * declaration that was open before is put back.
 */
#include "Grava_Nova_Declaracao.h"

#include "Assinatura_Declaracao.h"
#include "Linhas_Tabela.h"
#include "RecupDadCad_KOVA.h"
#include "Regras_Nova_Declaracao.h"
#include "Registro_Declaracao.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"
#include "platform/TransactionScope.h"
#include "shell/Tree_View.h"

#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace Grava_Nova_Declaracao {

namespace {

using MessageService::vbCancel;
using MessageService::vbNo;
using MessageService::vbOK;
using MessageService::vbYes;
using User_Types_Public::Declaracao_Corrente;
using User_Types_Public::Nova_Declaracao;

// Message-box styles: OK alone with the critical icon; OK and Cancel, Yes and
// No, Yes, No and Cancel with the information icon.
constexpr int Estilo_Recusa = 16;
// Each value is 64, the information icon, plus the button set: 64 + 1 for OK and Cancel, 64 + 4
// for Yes and No, 64 + 3 for Yes, No and Cancel.
constexpr int Estilo_Ok_Cancelar = 65;
constexpr int Estilo_Sim_Nao = 68;
constexpr int Estilo_Sim_Nao_Cancelar = 67;

// Comparisons here use the trimmed text, so a field holding only blanks counts as empty.
QString Texto(const QString &campo)
{
    return campo.trimmed();
}

int Exibe(const QString &codigo, int estilo, const std::optional<QString> &valor1 = std::nullopt,
          const std::optional<QString> &valor2 = std::nullopt, const std::optional<QString> &valor3 = std::nullopt)
{
    return Geral::Exibe_Mensagem(codigo, estilo, QString(), valor1, valor2, valor3);
}

// The result is false every time, so a validation step can show its message and fail in one return
// statement.
bool Recusa(const QString &codigo)
{
    Exibe(codigo, Estilo_Recusa);
    return false;
}

// The month (1 to 12) of a DDMM limit; a blank start is the 1st of January.
int Mes(const QString &ddmm, int padrao)
{
    bool ok = false;
    // "3112" gives "12" and so 12; a number out of range such as "0115" is clamped to 12; text
    // without a readable month gives `padrao`.
    const int mes = ddmm.trimmed().mid(2, 2).toInt(&ok);
    return ok ? std::clamp(mes, 1, 12) : padrao;
}

QString Inicio_Periodo(const tpNovaDeclaracao &d)
{
    const QString inicio = Texto(d.Da_Periodo_Inicial);
    return inicio.isEmpty() ? QStringLiteral("0101") : inicio;
}

// The quarter combinations of forms 8 and 9 that the table allows.
bool Combinacao_Permitida(const tpNovaDeclaracao &d)
{
    // Situation "0" with In_Desenquadramento "1" is looked up as situation "1"; the record itself
    // is not changed.
    const QString situacao = Texto(d.In_Situacao_Declaracao) == u"0" && Texto(d.In_Desenquadramento) == u"1"
        ? QStringLiteral("1")
        : Texto(d.In_Situacao_Declaracao);
    // The order must match the placeholders of the query: three codes, then quarters 1 to 4, whose
    // index starts at 1.
    QVariantList valores{Texto(d.In_Refis), Texto(d.In_Forma_Tributacao), situacao};
    for (int q = 1; q <= 4; ++q)
        valores << QString(d.In_Trimestres_Apuracao_IR_CSLL[q]);
    QSqlQuery q = Linhas_Tabela::Executa(
        QStringLiteral("SELECT 1 FROM CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL WHERE In_Refis = ? AND In_Forma_Tributacao = ? "
                       "AND In_Situacao = ? AND Trimestre1 = ? AND Trimestre2 = ? AND Trimestre3 = ? AND Trimestre4 = ?"),
        valores);
    return q.next();
}

// Every quarter of the period has an assessment.
bool Trimestres_Periodo_Apurados(const tpNovaDeclaracao &d)
{
    // Goes by month and maps each to its quarter: month 4 gives (4 - 1) / 3 + 1 = 2, so a period
    // from April to September tests quarters 2 and 3. In_Trimestres_Periodo must already be
    // computed from the same limits, which Valida_Nova_Declaracao does beforehand.
    for (int m = Mes(d.Da_Periodo_Inicial, 1); m <= Mes(d.Da_Periodo_Final, 12); ++m) {
        const int q = (m - 1) / 3 + 1;
        if (d.In_Trimestres_Periodo[q] == u'1' && d.In_Trimestres_Apuracao_IR_CSLL[q] == u'0')
            return false;
    }
    return true;
}

// The declaration open before the commit, put back after a failure.
void Restaura_Corrente(const tpDeclaracao &anterior)
{
    // The key goes back to 0 so that the record no longer points to a row that was rolled back.
    Nova_Declaracao.In_Declaracao = 0;
    Declaracao_Corrente = anterior;
    VarPublica::Fichas_Declaracao = {};
    if (anterior.In_Declaracao == 0)
        return;
    // An error raised here must not escape: the caller is still handling the first failure and
    // reports it only after this function returns.
    try {
        Tree_View::Monta_Arvore_Fichas();
    } catch (const RuntimeError::Raised &) {
        // The main window rebuilds the tree when it shows the declaration again.
    }
}

// The dialog closes and the main window opens the current declaration. A
// declaration created here carries the new record's identification.
Desfecho Fecha_Como_Criada(bool criada = true)
{
    // The caller's flag is -1 for created or opened, 0 for cancelled.
    VarPublica::Nova_Declaracao_Criada = -1;
    // For a stored declaration this step is skipped, otherwise the typed identification would
    // overwrite that of the row just made current.
    if (criada) {
        Declaracao_Corrente.Nu_CNPJ = User_Types_Public::Texto_Fixo(Nova_Declaracao.Nu_CNPJ, 14);
        Declaracao_Corrente.In_Situacao_Declaracao = User_Types_Public::Texto_Fixo(Nova_Declaracao.In_Situacao_Declaracao, 1);
        Declaracao_Corrente.In_Retificadora = User_Types_Public::Texto_Fixo(Nova_Declaracao.In_Retificadora, 1);
    }
    return Desfecho::Criada;
}

Desfecho Fecha_Como_Cancelar()
{
    VarPublica::Nova_Declaracao_Criada = 0;
    return Desfecho::Cancelada;
}

Desfecho Abre_Existente(int chave)
{
    Registro_Declaracao::Torna_Corrente(chave);
    return Fecha_Como_Criada(false);
}

// Closes last year's database on every way out of the commit.
struct Banco_Ano_Anterior_Aberto
{
    // The destructor reads the folder held at that moment, so whoever searches again must store
    // the new folder here for the right database to be closed.
    QString pasta;
    ~Banco_Ano_Anterior_Aberto() { RecupDadCad_KOVA::Fecha_Banco_Ano_Anterior(pasta); }
};

// Last year's closing balance and assets abroad, offered when last year's
// declaration and the new one are both of the whole year, of real profit with
// the same qualification or exempt of entity type "06".
void Oferece_Saldos_Ano_Anterior(int chave, const QString &pasta)
{
    const tpNovaDeclaracao &d = Nova_Declaracao;
    // Precondition: the list holds at least one row, because first() is taken without a test.
    const QSqlRecord p = VarPublica::Declaracao_Ano_Anterior.first();
    const auto campo = [&p](const char *coluna) { return p.value(QString::fromLatin1(coluna)).toString().trimmed(); };
    // The new declaration's own situation is not tested here; Classe_0 calls this function only
    // when it is "0".
    const bool anoInteiro = campo("In_Situacao_Declaracao") == u"0" && campo("Da_Periodo_Final") == u"3112"
        && Inicio_Periodo(d) == u"0101";
    const bool lucroReal = campo("In_Forma_Tributacao") == u"1" && Texto(d.In_Forma_Tributacao) == u"1"
        && campo("In_Qualificacao_PJ") == Texto(d.In_Qualificacao_PJ);
    const bool isenta = campo("In_Forma_Tributacao") == u"7" && Texto(d.In_Forma_Tributacao) == u"7"
        && campo("In_Tipo_Entidade_Imunes_Isentas") == u"06" && Texto(d.In_Tipo_Entidade_Imunes_Isentas) == u"06";
    if (!anoInteiro || (!lucroReal && !isenta))
        return;

    const QString cnpj = Texto(d.Nu_CNPJ);
    // The three results stay in VarPublica; here only their being empty or not decides which
    // question is asked.
    VarPublica::Ativo_Ano_Anterior = RecupDadCad_KOVA::Consulta_Ativo_Ano_Anterior(cnpj);
    VarPublica::Passivo_Ano_Anterior = RecupDadCad_KOVA::Consulta_Passivo_Ano_Anterior(cnpj);
    VarPublica::Bens_Exterior_Ano_Anterior = RecupDadCad_KOVA::Consulta_Bens_Exterior_Ano_Anterior(cnpj);
    const bool balanco = !VarPublica::Ativo_Ano_Anterior.isEmpty() || !VarPublica::Passivo_Ano_Anterior.isEmpty();
    const bool bens = !VarPublica::Bens_Exterior_Ano_Anterior.isEmpty();
    const QString local = QStringLiteral("na pasta ") + pasta;
    // One question covers both the assets and the balance, so answering No also leaves the balance
    // uncopied. Assets found while In_Ativo_Exterior is not "1" are ignored, and the balance alone
    // may still be offered.
    if (bens && Texto(Declaracao_Corrente.In_Ativo_Exterior) == u"1") {
        if (Exibe(QStringLiteral("000173"), Estilo_Sim_Nao, local) == vbYes) {
            if (balanco)
                RecupDadCad_KOVA::Copia_Saldos_Balanco(chave);
            RecupDadCad_KOVA::Copia_Bens_Exterior(chave);
        }
    } else if (balanco) {
        if (Exibe(QStringLiteral("000174"), Estilo_Sim_Nao, local) == vbYes)
            RecupDadCad_KOVA::Copia_Saldos_Balanco(chave);
    }
}

// No declaration of the CNPJ is stored.
Desfecho Classe_0()
{
    const tpNovaDeclaracao &d = Nova_Declaracao;
    if (Texto(d.In_Situacao_Declaracao) == u"1"
        && Exibe(QStringLiteral("000170"), Estilo_Ok_Cancelar, VarPublica::Ano_Exercicio) != vbOK)
        return Desfecho::Permanece;
    const QString informacoes = Monta_Informacoes_Economicas(d);
    // The text is compared with as many zeros as it has characters: "00000" asks for confirmation,
    // "00100" does not.
    if (informacoes == QString(informacoes.size(), u'0')
        && Exibe(QStringLiteral("000045"), Estilo_Sim_Nao) == vbNo)
        return Desfecho::Permanece;

    const QString cnpj = Texto(d.Nu_CNPJ);
    Banco_Ano_Anterior_Aberto anterior{RecupDadCad_KOVA::Localiza_Declaracao_Ano_Anterior(cnpj)};
    // Stays at No when last year's declaration is not found: the new one is then created without
    // copied data.
    int resposta = vbNo;
    if (!anterior.pasta.isEmpty()) {
        resposta = Exibe(QStringLiteral("000172"), Estilo_Sim_Nao_Cancelar, QStringLiteral("na pasta ") + anterior.pasta);
        if (resposta == vbCancel)
            return Desfecho::Permanece;
    }

    // The questions that can cancel come before this point, so the transaction opens only once the
    // creation is decided.
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    Registro_Declaracao::Cria_Declaracao(0, 0, 7, -1);
    // The key is read back from the record after Cria_Declaracao; taken earlier it would not be
    // the new row's.
    const int chave = Nova_Declaracao.In_Declaracao;
    if (resposta == vbYes)
        RecupDadCad_KOVA::Copia_Dados_Cadastrais(chave, anterior.pasta);
    RecupDadCad_KOVA::Fecha_Banco_Ano_Anterior(anterior.pasta);

    // The search is made again after the close above, and its folder replaces the old one, so the
    // guard closes this second opening on return.
    anterior.pasta = RecupDadCad_KOVA::Localiza_Declaracao_Ano_Anterior(cnpj);
    if (!anterior.pasta.isEmpty() && Texto(d.In_Situacao_Declaracao) == u"0")
        Oferece_Saldos_Ano_Anterior(chave, anterior.pasta);
    // A failed commit raises and skips the line below, so the created flag is set only for a
    // stored declaration.
    escopo.commitOrRaise();
    return Fecha_Como_Criada();
}

// Stored only in the other situation: its registration data may be taken.
Desfecho Classe_1(int existente)
{
    const bool normal = Texto(Nova_Declaracao.In_Situacao_Declaracao) == u"0";
    const int resposta = normal
        ? Exibe(QStringLiteral("000175"), Estilo_Sim_Nao_Cancelar, QStringLiteral("na pasta"))
        : Exibe(QStringLiteral("000171"), Estilo_Sim_Nao_Cancelar, VarPublica::Ano_Exercicio);
    if (resposta == vbCancel)
        return Desfecho::Permanece;
    const bool copia = resposta == vbYes;
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    // The stored key is passed whatever the answer; the third argument, 6 or 7, tells whether its
    // data are to be taken.
    Registro_Declaracao::Cria_Declaracao(existente, 0, copia ? 6 : 7, -1);
    if (copia)
        Registro_Declaracao::Copia_Representante(existente);
    escopo.commitOrRaise();
    return Fecha_Como_Criada();
}

// Beside the stored declaration with the other rectifying flag (2 to 5), or
// in its place (7 and 9), as the summary dialog answers.
Desfecho Classe_Resumo(const tpClassificacao &c)
{
    // Exibe_Resumo takes no arguments: the slots of this shared array carry the texts in, and slot
    // 5 carries the answer out.
    auto &resumo = VarPublica::Dados_Resumo;
    const bool alteracao = c.Classe == 7 || c.Classe == 9;
    const bool iguais = c.Classe == 2 || c.Classe == 4;
    // Class 2 gives 000180, 000185 and "&Incluir"; class 3 gives 000190, 000200 and "&Incluir";
    // class 7 gives 000190, 000195 and "A&lterar".
    resumo[2] = iguais ? QStringLiteral("000180") : QStringLiteral("000190");
    resumo[3] = QStringLiteral("1");
    resumo[4] = iguais ? QStringLiteral("000185") : alteracao ? QStringLiteral("000195") : QStringLiteral("000200");
    resumo[8] = alteracao ? QStringLiteral("A&lterar") : QStringLiteral("&Incluir");
    // Cleared before the dialog, so an answer left from an earlier use is not read as a new one;
    // "0" leads to Permanece.
    resumo[5] = QStringLiteral("0");
    Exibe_Resumo();

    const QString resposta = resumo[5].trimmed();
    if (resposta == u"4") {
        TransactionScope escopo(Banco::db());
        escopo.requireActive();
        // A false result returns before the commit, so whatever was written in this scope is
        // undone and the dialog stays open.
        if (!Registro_Declaracao::Cria_Declaracao_Reconstruida(c.Classe, c.Id_Declaracao_Existente,
                                                               c.Respostas_Existente, c.Respostas_Nova))
            return Desfecho::Permanece;
        escopo.commitOrRaise();
        return Fecha_Como_Criada();
    }
    if (resposta == u"3") {
        // The stored declaration of the CNPJ already open stays open.
        const bool mesmoCnpj = c.Classe == 2 || c.Classe == 3 || c.Classe == 7;
        return mesmoCnpj ? Fecha_Como_Cancelar() : Abre_Existente(c.Id_Declaracao_Existente);
    }
    return Desfecho::Permanece;
}

// The same declaration is stored.
Desfecho Classe_Identica(const tpClassificacao &c)
{
    const tpNovaDeclaracao &d = Nova_Declaracao;
    const QString situacao = Texto(d.In_Situacao_Declaracao) == u"1" ? QStringLiteral("Especial em 2011")
                                                                       : QStringLiteral("Normal");
    const QString tipo = Texto(d.In_Retificadora) == u"1" ? QStringLiteral("Retificadora") : QStringLiteral("Original");
    if (Exibe(QStringLiteral("000160"), Estilo_Ok_Cancelar, Mascara::formata(Texto(d.Nu_CNPJ), Mascara::Padrao_CNPJ),
              situacao, tipo)
        != vbOK)
        return Desfecho::Permanece;
    // Class 6 is the CNPJ already open, so nothing has to be loaded; class 8 belongs to another
    // CNPJ and its declaration is made current.
    return c.Classe == 6 ? Fecha_Como_Cancelar() : Abre_Existente(c.Id_Declaracao_Existente);
}

}

QString Monta_Informacoes_Economicas(const tpNovaDeclaracao &registro)
{
    const QString forma = Texto(registro.In_Forma_Tributacao);
    // Forms 6 and 7 use only the first five answers; the others use the full length.
    const int ultima = forma == u"6" || forma == u"7" ? 5 : registro.In_Informacoes_Economicas.Tamanho();
    return registro.In_Informacoes_Economicas.Texto().left(ultima);
}

QList<QSqlRecord> Filtra_Declaracoes(const QList<QSqlRecord> &linhas, const QString &coluna, const QString &valor,
                                     bool diferente)
{
    QList<QSqlRecord> filtradas;
    // The comparison with `diferente` flips the test: false keeps the equal rows, true keeps the
    // rest. The order of the rows is kept, which the callers rely on when they take the first.
    for (const QSqlRecord &linha : linhas)
        if ((linha.value(coluna).toString() == valor) != diferente)
            filtradas << linha;
    return filtradas;
}

// Stops at the first rule broken, after showing its message. It also recomputes the period's
// quarters in the global record, so it must run before anything that reads them.
bool Valida_Nova_Declaracao()
{
    tpNovaDeclaracao &d = Nova_Declaracao;
    const int f = Texto(d.In_Forma_Tributacao).toInt();
    QString aliquota = Texto(d.In_PJ_Sujeita_Aliquota_CSLL_15);
    // A blank answer counts as "0", the only value accepted when the rate question does not apply.
    if (aliquota.isEmpty())
        aliquota = QStringLiteral("0");
    const bool exigeAliquota = Regras_Nova_Declaracao::Exige_Aliquota_15(d);
    if (exigeAliquota && aliquota != u"1" && aliquota != u"2")
        return Recusa(QStringLiteral("000115"));
    if (!exigeAliquota && aliquota != u"0")
        return Recusa(QStringLiteral("999999"));

    const bool porTrimestre = f == 8 || f == 9;
    if (porTrimestre) {
        int semApuracao = 0;
        for (int q = 1; q <= 4; ++q)
            if (d.In_Trimestres_Apuracao_IR_CSLL[q] == u'0')
                ++semApuracao;
        // Form 8 with a single assessed quarter has three without and is refused; form 9 is
        // refused with one or two assessed. Four without assessment pass here and are left to the
        // checks below.
        if (semApuracao == 3 || (f == 9 && semApuracao == 2))
            return Recusa(QStringLiteral("000141"));
    }
    // The quarters of the period come from its limits, whatever the record
    // held before.
    Geral::Calcula_Mascaras_Periodo(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    // Must follow the computation above, since the second check reads the quarters it sets.
    if (porTrimestre && (!Combinacao_Permitida(d) || !Trimestres_Periodo_Apurados(d)))
        return Recusa(QStringLiteral("000168"));
    return true;
}

tpClassificacao Classifica_Nova_Declaracao()
{
    tpNovaDeclaracao &d = Nova_Declaracao;
    tpClassificacao c;
    QList<QSqlRecord> todas;
    // The ordering makes the choice repeatable: wherever a first row is taken below, it is the one
    // with the lowest flags and then the lowest key.
    QSqlQuery q = Linhas_Tabela::Executa(
        QStringLiteral("SELECT * FROM DECLARACAO WHERE Nu_CNPJ = ? "
                       "ORDER BY In_Situacao_Declaracao, In_Retificadora, In_Declaracao"),
        {User_Types_Public::Texto_Fixo(d.Nu_CNPJ, 14)});
    while (q.next())
        todas << q.record();
    if (todas.isEmpty())
        return c;

    const QString situacao = User_Types_Public::Texto_Fixo(d.In_Situacao_Declaracao, 1);
    const QList<QSqlRecord> mesmaSituacao =
        Filtra_Declaracoes(todas, QStringLiteral("In_Situacao_Declaracao"), situacao, false);
    if (mesmaSituacao.isEmpty()) {
        c.Classe = 1;
        // Rows exist but none has this situation, so the opposite filter cannot be empty and
        // first() is valid.
        c.Id_Declaracao_Existente =
            Filtra_Declaracoes(todas, QStringLiteral("In_Situacao_Declaracao"), situacao, true)
                .first()
                .value(QStringLiteral("In_Declaracao"))
                .toInt();
        return c;
    }

    const QString retificadora = User_Types_Public::Texto_Fixo(d.In_Retificadora, 1);
    const QList<QSqlRecord> mesmoTipo =
        Filtra_Declaracoes(mesmaSituacao, QStringLiteral("In_Retificadora"), retificadora, false);
    const QList<QSqlRecord> outroTipo =
        Filtra_Declaracoes(mesmaSituacao, QStringLiteral("In_Retificadora"), retificadora, true);
    const short base = Texto(d.Nu_CNPJ) == Texto(Declaracao_Corrente.Nu_CNPJ) ? 2 : 4;
    // The two lists split a non-empty one between them, so when the first is empty the other has a
    // row.
    const QSqlRecord &existente = mesmoTipo.isEmpty() ? outroTipo.first() : mesmoTipo.first();
    const Assinatura_Declaracao::tpComparacao comparacao = mesmoTipo.isEmpty()
        ? Assinatura_Declaracao::Compara_Prefixo_Assinaturas(existente, d)
        : Assinatura_Declaracao::Compara_Assinaturas(existente, d);
    // The base is 2 for the CNPJ already open and 4 for another; the same rectifying flag adds 4,
    // and a difference in the signatures adds 1. The open CNPJ with the same flag and different
    // answers gives 2 + 4 + 1 = 7; another CNPJ with the other flag and no difference gives 4.
    c.Classe = static_cast<short>(base + (mesmoTipo.isEmpty() ? 0 : 4) + comparacao.Diferentes);
    c.Id_Declaracao_Existente = existente.value(QStringLiteral("In_Declaracao")).toInt();
    c.Respostas_Existente = comparacao.Respostas_Existente;
    c.Respostas_Nova = comparacao.Respostas_Nova;
    return c;
}

Desfecho Grava_Nova_Declaracao()
{
    // Copied before any step runs, because creating or opening a declaration changes the current
    // one.
    const tpDeclaracao anterior = Declaracao_Corrente;
    try {
        const tpClassificacao c = Classifica_Nova_Declaracao();
        switch (c.Classe) {
        case 0:
            return Classe_0();
        case 1:
            return Classe_1(c.Id_Declaracao_Existente);
        case 6:
        case 8:
            return Classe_Identica(c);
        // Classes 2 to 5, 7 and 9 are settled through the summary dialog.
        default:
            return Classe_Resumo(c);
        }
    } catch (const RuntimeError::Raised &falha) {
        // Every level of the commit has been rolled back on the way here.
        Restaura_Corrente(anterior);
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
    }
    return Desfecho::Permanece;
}

Desfecho Confirma_Nova_Declaracao()
{
    tpNovaDeclaracao &d = Nova_Declaracao;
    // A declaration of situation "0" has no event, so both fields are reset before the validation
    // and the comparison with stored rows, whatever was typed earlier.
    if (Texto(d.In_Situacao_Declaracao) == u"0") {
        d.Da_Evento = QStringLiteral("00000000");
        d.In_Evento = QStringLiteral("0");
    }
    try {
        if (!Valida_Nova_Declaracao())
            return Desfecho::Permanece;
    } catch (const RuntimeError::Raised &falha) {
        // No declaration has been created or opened at this point, so the error is reported
        // without restoring the current one.
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
        return Desfecho::Permanece;
    }
    return Grava_Nova_Declaracao();
}

// Only the flag changes; the answers stay in Nova_Declaracao.
void Cancela_Nova_Declaracao()
{
    VarPublica::Nova_Declaracao_Criada = 0;
}

}
