// The calculation pass that opens a verification, and the generic check of
// the totals of every sheet it builds.
#include "Config_Fichas.h"
#include "Config_Fichas_Interno.h"

#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/Janela_Progresso.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/BusyCursor.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"
#include "platform/StatementCache.h"
#include "platform/TransactionScope.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

namespace Config_Fichas {

namespace {

const QString Codigo_Fora_Da_Faixa = QStringLiteral("001450");

// The sheets the pass builds, by two-digit number; 21 and 22 are not among them.
bool Ficha_Do_Calculo(int n)
{
    return Entre(n, 4, 18) || n == 27 || n == 29 || Entre(n, 35, 40) || Entre(n, 46, 51) || n == 54
        || Entre(n, 67, 70);
}

QList<int> Empresas_Exterior()
{
    QSqlQuery q(Banco::db());
    q.setForwardOnly(true);
    if (!Banco::Executa(QStringLiteral("SELECT In_Seq_Empresa FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ? "
                                       "ORDER BY rowid"),
                        {User_Types_Public::Declaracao_Corrente.In_Declaracao}, &q))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    QList<int> empresas;
    while (q.next())
        empresas << q.value(0).toInt();
    return empresas;
}

// Built (which saves it), saved again and checked. A sheet whose stored rows
// could not be read has been reported by its load: nothing of it is saved or
// checked, and the pass goes on. A save that failed is a database failure,
// reported where it happened: it stops the pass.
void Calcula_Ficha(const QString &ficha)
{
    if (!Define_Periodo_Ficha(ficha))
        return;
    const auto falhou = [&ficha] {
        throw RuntimeError::Raised(RuntimeError::Error{
            Formularios::Erro_Ja_Exibido, QStringLiteral("A ficha %1 não pôde ser gravada.").arg(ficha)});
    };
    if (!Monta_Ficha_Oculta(ficha, 1)) {
        if (Ficha_Em_Memoria().cargaFalhou())
            return;
        falhou();
    }
    if (Ficha_Em_Memoria().semPeriodos)
        return;
    if (!Grava_Ficha(ficha))
        falhou();
    Criticas_Genericas(ficha);
}

// The value column of a grid column as the sheet's definition lays it out.
int Coluna_Valor_Critica(int coluna)
{
    const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    if (d.Nu_Ult_Lin_Util_col3 != 0)
        return coluna % 3 == 2 ? 1 : coluna % 3 == 0 ? 2 : 3;
    if (d.Nu_Ult_Lin_Util_col2 != 0)
        return coluna % 2 != 0 ? 2 : 1;
    return 1;
}

struct Pendencia
{
    QString sequencia;
    int item = 0;
};

// The sheet in memory as the check reads it: a cell left as stored (a stored
// value no amount reads, a total over one) is no figure to check a total
// by; the total that reads it is left unchecked, as it was left uncomputed.
class Fonte_Critica : public Fonte_Ficha
{
public:
    QStringView celula(int linha, int coluna) const override
    {
        if (Ficha_Em_Memoria().mantidas.contains({linha, coluna})) {
            leuMantida = true;
            return {};
        }
        return Fonte_Ficha::celula(linha, coluna);
    }
    mutable bool leuMantida = false;
};

// The totals out of range in the sheet in memory, column after column, up to
// the first failure of the evaluation, which is shown and ends the search.
QList<Pendencia> Procura_Totais_Fora_Da_Faixa(const QString &ficha)
{
    QList<Pendencia> pendencias;
    try {
        const auto &matriz = VarPublica::Matriz_Valores;
        const auto &linhas = VarPublica::Linhas_Ficha;
        const int ultima = matriz.isEmpty() ? 0 : int(matriz.first().size()) - 1;
        const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
        // The lines a one-value sheet enables change with its period's answers.
        const bool regras = Tem_Regras_Ficha(ficha) && d.Nu_Ult_Lin_Util_col3 == 0 && d.Nu_Ult_Lin_Util_col2 == 0;
        const Fonte_Critica fonte;
        for (int j = 2; j <= ultima; ++j) {
            const QString periodo = VarPublica::Tipo_Periodo != u"M"
                ? Monta_Rotulo_Periodo(QStringLiteral("T"), Obtem_Trimestre_Coluna(j))
                : Monta_Rotulo_Periodo(QStringLiteral("M"), Obtem_Mes_Coluna(j, ficha));
            const int k = Coluna_Valor_Critica(j);
            if (regras) {
                VarPublica::Ultima_Coluna_Regras = 99;
                Aplica_Regras_Ficha(ficha, Periodo_Regras_Coluna(ficha, j), j, true);
            }
            for (int i = 0; i < linhas.size(); ++i) {
                const int captacao = Obtem_Captacao_Celula(i, j);
                // A total left as stored reads a value named damaged already.
                if ((captacao != 2 && captacao != 3) || Ficha_Em_Memoria().mantidas.contains({i, j}))
                    continue;
                const QString formula = linhas[i][Col_Linha::Total(k)].trimmed();
                if (formula.isEmpty())
                    continue;
                // A total that overflows the amount type is out of range: an issue, not a box.
                const Calculo_Generico::Escopo_Estouro estouro;
                fonte.leuMantida = false;
                const Valor total = Calculo_Generico::Avalia_Formula(fonte, formula, i, j, ficha);
                if (fonte.leuMantida)
                    continue;
                if (estouro.Estourou() || !total.naFaixaDeclaracao())
                    pendencias << Pendencia{Monta_Rotulo_Coluna(periodo, k, ficha), linhas[i][Col_Linha::Item].toInt()};
            }
        }
    } catch (const std::exception &e) {
        MessageService::show(QStringLiteral(" Criticas_Genericas ") + Interno::Descricao_Falha(e));
    }
    return pendencias;
}

// The pass run outside a verification has no window of its own.
class Sem_Janela : public Janela_Progresso
{
public:
    QString Nome() const override { return QString(); }
    void Define_Progresso(int) override {}
    void Define_Legenda(const QString &, const QString &) override {}
};

bool Declaracao_Anual()
{
    return User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao.trimmed() == u"1";
}

bool Declaracao_Trimestral()
{
    return User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao.trimmed() == u"2";
}

// The labels of sheets whose two value columns carry names of their own: by
// themselves on an annual declaration, after the period on a quarterly one,
// nothing under another assessment.
QString Rotulo_Nomeado(const QString &periodo, const QString &nome)
{
    if (Declaracao_Anual())
        return nome;
    if (Declaracao_Trimestral())
        return periodo + QStringLiteral(" - ") + nome;
    return QString();
}

}

void Executa_Calculos_Transportes(Janela_Progresso &janela)
{
    if (Progresso::E_Dialogo_Entrega(janela)) {
        Progresso::Mostra_Legenda(janela, QStringLiteral("Executando cálculos e transportes"));
        janela.Cede_Vez();
    }
    const int empresa = VarPublica::Seq_Empresa_Corrente;
    const auto restaura = qScopeGuard([empresa] { VarPublica::Seq_Empresa_Corrente = empresa; });

    // Every save of the pass is a level inside this one, so the whole pass
    // is one commit.
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    // The sheets' saves keep their statements for the pass.
    const StatementCache comandos(Banco::db());
    for (const auto &entrada : VarPublica::Fichas_Declaracao) {
        const QString ficha = entrada[1];
        if (ficha.isEmpty())
            break;
        const QString numero = ficha.left(2).trimmed();
        bool ok = false;
        const int n = numero.toInt(&ok);
        if (!ok || !Ficha_Do_Calculo(n))
            continue;
        if (n == 35) {
            for (int seq : Empresas_Exterior()) {
                VarPublica::Seq_Empresa_Corrente = seq;
                Calcula_Ficha(ficha);
            }
            VarPublica::Seq_Empresa_Corrente = empresa;
        } else if (n == 54) {
            Atualiza_Receita_Bruta();
        } else {
            Calcula_Ficha(ficha);
        }
        Atualiza_Progresso_Calculo(numero, janela);
        janela.Cede_Vez();
    }
    janela.Define_Progresso(100);
    escopo.commitOrRaise();
}

void Atualiza_Fichas_Desatualizadas()
{
    if (!Alguma_Ficha_Desatualizada())
        return;
    const BusyCursor ocupado;
    Sem_Janela janela;
    try {
        Executa_Calculos_Transportes(janela);
    } catch (const RuntimeError::Raised &e) {
        if (e.error.number != Formularios::Erro_Ja_Exibido)
            Formularios::Trata_Erro_Execucao(e.error.number, e.error.description);
        return;
    } catch (const FalhaCalculo &e) {
        Formularios::Trata_Erro_Execucao(RuntimeError::TypeMismatch, e.descricao());
        return;
    }
    // The pass builds each sheet after those it reads: none is stale now,
    // once its saves are kept for good.
    if (TransactionScope::depth(Banco::db()) == 0)
        VarPublica::Ficha_Desatualizada.fill(0);
}

void Criticas_Genericas(const QString &ficha)
{
    // Recorded only once the search ended: a failure to record is the
    // database's, which the verification's handler takes, not the check's.
    const QList<Pendencia> pendencias = Procura_Totais_Fora_Da_Faixa(ficha);
    if (!Registra_Pendencia)
        return;
    for (const Pendencia &p : pendencias)
        Registra_Pendencia(Codigo_Fora_Da_Faixa, ficha, p.sequencia, p.item);
}

void Atualiza_Progresso_Calculo(const QString &numero, Janela_Progresso &janela)
{
    static const QList<std::pair<QStringList, int>> passos = {
        {{"04", "05", "06", "07", "08"}, 10},
        {{"09"}, 20},
        {{"10", "11", "12", "14", "15", "27"}, 25},
        {{"29", "36", "37", "38"}, 30},
        {{"16", "67"}, 40},
        {{"17"}, 50},
        {{"18"}, 60},
    };
    for (const auto &[numeros, valor] : passos)
        if (numeros.contains(numero)) {
            janela.Define_Progresso(valor);
            return;
        }
}

QString Monta_Rotulo_Periodo(const QString &tipo, int periodo)
{
    const QString t = tipo.toUpper();
    if (t == u"T")
        return Declaracao_Trimestral() ? Geral::Monta_Titulo_Trimestre(periodo) : QString();
    if (t == u"M")
        return periodo >= 0 && periodo < int(VarPublica::Nomes_Meses.size())
            ? VarPublica::Nomes_Meses[periodo].trimmed()
            : QString();
    return QString();
}

QString Monta_Rotulo_Coluna(const QString &periodo, int colunaValor, const QString &ficha)
{
    const QString n = ficha.left(2);
    const auto porColuna = [colunaValor](const QString &c1, const QString &c2, const QString &c3) {
        return colunaValor == 1 ? c1 : colunaValor == 2 ? c2 : colunaValor == 3 ? c3 : QString();
    };
    if (n == u"04" || n == u"05")
        return porColuna(Rotulo_Nomeado(periodo, QStringLiteral("Total")),
                         Rotulo_Nomeado(periodo, QStringLiteral("Parcelas Não Dedutíveis")), QString());
    if (n == u"06" || n == u"07" || n == u"09") {
        if (User_Types_Public::Declaracao_Corrente.In_AtivRural.trimmed() == u"1")
            return porColuna(Rotulo_Nomeado(periodo, QStringLiteral("Atividade Geral")),
                             Rotulo_Nomeado(periodo, QStringLiteral("Atividade Rural")), QString());
        return Declaracao_Trimestral() ? periodo : QString();
    }
    if (n == u"21")
        return porColuna(QStringLiteral("Com Créditos"), QStringLiteral("Sem Créditos"), QStringLiteral("IPI Creditado"));
    if (n == u"22")
        return porColuna(QStringLiteral("Com Débitos"), QStringLiteral("Sem Débitos"), QStringLiteral("IPI Debitado"));
    if (n == u"36" || n == u"37")
        return porColuna(QStringLiteral("Ano Imediatamente Anterior"), QStringLiteral("Ano da Declaração"), periodo);
    return periodo;
}

}
