#include "Config_Fichas.h"
#include "Config_Fichas_Interno.h"
#include "Calculo_Generico_Gravados.h"
#include "Celulas_Danificadas.h"

#include "declaration/Recalculo_Declaracao.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/BusyCursor.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <initializer_list>
#include <utility>

namespace Config_Fichas {

namespace {

int Numero_Ficha(const QString &ficha)
{
    bool ok = false;
    const int n = ficha.left(2).trimmed().toInt(&ok);
    return ok ? n : -1;
}

// The sheets that the main window saves before its commands and rebuilds
// after them (54 only for its gross revenue).
bool Ficha_Calculada(int n)
{
    return Entre(n, 4, 18) || n == 21 || n == 22 || n == 27 || n == 29 || Entre(n, 35, 40) || Entre(n, 46, 51)
        || Entre(n, 67, 70);
}

// The letter of the variant of the sheets that the declaration has: "B" and
// "C" by its qualification, else "AR" with rural activity, else "A".
QString Variante_Declaracao()
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const QString qualificacao = Campo(d.In_Qualificacao_PJ);
    if (qualificacao == u"2")
        return QStringLiteral("B");
    if (qualificacao == u"3")
        return QStringLiteral("C");
    return Campo(d.In_AtivRural) != u"0" ? QStringLiteral("AR") : QStringLiteral("A");
}

struct Fonte
{
    QString ficha;
    int numero;
    bool seHabilitada = false;
};

// The sheets that feed a sheet, in the order in which they are rebuilt: each
// one before the sheets that read it.
QList<Fonte> Fontes_Ficha(const QString &ficha)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const QString s = ficha.mid(2).trimmed();
    const QString v = Variante_Declaracao();
    const auto cadeia = [](const QString &l04, const QString &l05, const QString &l06, const QString &l09,
                           bool com10) {
        QList<Fonte> fontes{{QStringLiteral("04") + l04, 4}, {QStringLiteral("05") + l05, 5},
                            {QStringLiteral("06") + l06, 6}, {QStringLiteral("08"), 8, true},
                            {QStringLiteral("09") + l09, 9}};
        if (com10)
            fontes << Fonte{QStringLiteral("10"), 10, true};
        return fontes;
    };

    static const QStringList resultado = {"06A", "06AR", "06B", "06C", "07A", "07AR", "07B", "07C"};
    if (resultado.contains(ficha))
        return {{QStringLiteral("04") + s, 4}, {QStringLiteral("05") + s, 5}};
    if (ficha == u"08")
        return {{QStringLiteral("04") + v, 4}, {QStringLiteral("05") + v, 5}, {QStringLiteral("06") + v, 6}};
    if (ficha == u"09A" || ficha == u"09AR")
        return {{QStringLiteral("04") + s, 4}, {QStringLiteral("05") + s, 5}, {QStringLiteral("06") + s, 6},
                {QStringLiteral("08"), 8, true}};
    if (ficha == u"09B" || ficha == u"09C")
        return {{QStringLiteral("04") + s, 4}, {QStringLiteral("05") + s, 5}, {QStringLiteral("06") + s, 6}};
    if (ficha == u"10") {
        QList<Fonte> fontes{{QStringLiteral("04") + v, 4}, {QStringLiteral("05") + v, 5},
                            {QStringLiteral("06") + v, 6}, {QStringLiteral("08"), 8, true}};
        fontes << Fonte{QStringLiteral("09") + v, 9, true};
        return fontes;
    }
    if (ficha == u"12A") {
        const QString l = Campo(d.In_AtivRural) != u"0" ? QStringLiteral("AR") : QStringLiteral("A");
        return cadeia(l, l, l, l, true);
    }
    if (ficha == u"12B") {
        const QString qualificacao = Campo(d.In_Qualificacao_PJ);
        const QString w = qualificacao == u"2" ? QStringLiteral("B") : qualificacao == u"3" ? QStringLiteral("C") : v;
        return cadeia(w, w, w, w, true);
    }
    if (ficha == u"17" || ficha == u"17R" || ficha == u"38") {
        QList<Fonte> fontes = cadeia(v, v, v, v, true);
        fontes << Fonte{v == u"A" || v == u"AR" ? QStringLiteral("12A") : QStringLiteral("12B"), 12};
        return fontes;
    }
    if (ficha == u"18A") {
        const QString tributacao = Campo(d.In_Forma_Tributacao);
        QList<Fonte> fontes;
        if (QStringList{"2", "5", "8", "9"}.contains(tributacao))
            fontes << Fonte{QStringLiteral("14A"), 14, true};
        if (QStringList{"3", "4", "5", "9"}.contains(tributacao))
            fontes << Fonte{QStringLiteral("15"), 15, true};
        return fontes;
    }
    if (ficha == u"14B")
        return {{QStringLiteral("13"), 13, true}};
    return {};
}

// Set while a source is built only to name what it leaves as stored; the
// build takes it (Monta_Ficha).
bool construindoParaNomear = false;

// A source built, not saved, to name to the sheets after it the cells it
// leaves as stored.
void Monta_Para_Nomear(const QString &ficha)
{
    construindoParaNomear = true;
    const auto desfaz = qScopeGuard([] { construindoParaNomear = false; });
    Monta_Ficha_Oculta(ficha, 1, true);
}

// Each stale source is built and saved (unless only named); its save flags
// the sources after it, which the order lets be rebuilt in turn. A source
// whose save failed stays stale. Outside a run, what a source leaves as
// stored because it reads a damaged value (its own, or one a source before it
// left) is named to the sources after it and to the sheet, as a run names it:
// a source saved names it in its save, any other is built for that alone.
void Reconstroi_Fontes(const QString &ficha, bool reconstroi)
{
    const bool nomeia = !Celulas_Danificadas::Em_Execucao();
    for (const Fonte &fonte : Fontes_Ficha(ficha)) {
        if (fonte.seHabilitada && !Ficha_Habilitada(fonte.ficha))
            continue;
        if (reconstroi && Ficha_Desatualizada(fonte.numero) && Monta_Ficha_Oculta(fonte.ficha, 1)) {
            Marca_Ficha_Desatualizada(fonte.numero, false);
            continue;
        }
        // A sheet the dictionary lacks has nothing to name.
        if (nomeia && Geral::Ficha_No_Dicionario(fonte.ficha))
            Monta_Para_Nomear(fonte.ficha);
    }
}

bool Ficha_Lista_Dependente(const QString &ficha)
{
    static const QStringList listas = {"23", "24", "25", "26", "31", "33", "65"};
    return listas.contains(ficha);
}

// The rules and totals of every column, each time with the rules free to run again.
void Calcula_Colunas(const QString &ficha)
{
    const int ultima = User_Types_Public::Definicao_Ficha.Nu_Max_Colunas;
    const bool regras = Tem_Regras_Ficha(ficha);
    for (int c = 2; c <= ultima; ++c) {
        VarPublica::Ultima_Coluna_Regras = 99;
        if (!regras) {
            Calculo_Generico::Calcula_Totais_Coluna(ficha, c);
            continue;
        }
        // The rules of 04A belong to each period's first value column.
        if (ficha.startsWith(u"04A") && c % 2 != 0)
            continue;
        Aplica_Regras_Ficha(ficha, Periodo_Regras_Coluna(ficha, c), c);
        if (ficha == u"18A")
            Calculo_Generico::Calcula_Transportes_Ficha(ficha);
        Calculo_Generico::Calcula_Totais_Coluna(ficha, c);
    }
}

}

void Libera_Grade_Ficha(const Grade_Formulario *grade)
{
    if (Grade_Ficha == grade)
        Grade_Ficha = nullptr;
}

void Formata_Grade_Ficha()
{
    if (Grade_Ficha)
        Grade_Ficha->formata();
}

bool Monta_Ficha(int apresentacao, const QString &tipoPeriodo, int valores, const std::optional<QString> &codigo,
                 bool semGravar)
{
    const bool formulario = !codigo;
    const QString ficha = codigo.value_or(VarPublica::Ficha_Corrente);
    VarPublica::Grade_Configurada = -1;
    VarPublica::Tipo_Periodo = tipoPeriodo;
    VarPublica::Valores_Por_Periodo = static_cast<short>(valores);
    Interno::Inicia_Montagem(ficha, apresentacao, formulario);
    Interno::Montagem().paraNomear = std::exchange(construindoParaNomear, false);
    Interno::Montagem().semPeriodos = Ficha_Sem_Periodos(ficha);
    if (formulario && VarPublica::Verificacao_Em_Curso == 0)
        Formata_Grade_Ficha();

    Carrega_Dicionario_Ficha(ficha);
    Interno::Montagem().colunas = Monta_Colunas_Periodo(tipoPeriodo, codigo);
    Carrega_Linhas_Ficha(apresentacao, ficha);
    if (formulario && Grade_Ficha)
        Grade_Ficha->vincula();
    // Nothing stored to read, compute or save: the sheet shows its lines only.
    if (Interno::Montagem().semPeriodos)
        return true;

    bool lida = false;
    {
        // The stored rows of the source sheets are read once for the whole calculation.
        Calculo_Generico::Gravados::Escopo fontes;
        lida = Carrega_Valores_Ficha(ficha);
        // A sheet read only in part has told why: its formulas would read the
        // cells it could not fill and fail once for every total.
        if (lida) {
            // The verification's run has named damaged values, or a printout
            // holds values no amount reads: the passes leave them, and
            // whatever reads them, as stored.
            // Outside a run, a place of another sheet's table may be one a row
            // left (Lugares_Incertos): what reads it is left too.
            std::optional<Calculo_Generico::Escopo_Mantidas> mantidas;
            if (Celulas_Danificadas::Alguma() || !Interno::Montagem().mantidas.isEmpty()
                || !Celulas_Danificadas::Em_Execucao())
                mantidas.emplace(Interno::Montagem().mantidas);
            const bool normal = Campo(User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao) == u"0";
            if (normal || ficha.startsWith(u"06"))
                Calculo_Generico::Calcula_Transportes_Ficha(ficha);
            Calcula_Colunas(ficha);
            // The form's save then writes only what the user changes.
            if (!Interno::Montagem().mantidas.isEmpty())
                Interno::Montagem().soAlteradas = formulario;
            if (Interno::Montagem().paraNomear)
                Interno::Nomeia_Mantidas_Ficha();
        }
    }

    // A sheet not read whole computed nothing: there is nothing to save.
    bool gravada = true;
    if (!formulario && apresentacao == 1 && !semGravar && lida)
        gravada = Grava_Ficha(ficha);

    // The lines as the first column has them, where the cursor starts.
    if (Tem_Regras_Ficha(ficha)) {
        VarPublica::Ultima_Coluna_Regras = 99;
        Aplica_Regras_Ficha(ficha, Periodo_Regras_Coluna(ficha, 2), 2, true);
    }
    if (formulario)
        Interno::Guarda_Abertura();
    return lida && gravada;
}

bool Monta_Ficha_Oculta(const QString &ficha, int apresentacao, bool semGravar)
{
    if (!Define_Periodo_Ficha(ficha))
        return false;
    return Monta_Ficha(apresentacao, VarPublica::Tipo_Periodo, VarPublica::Valores_Por_Periodo, ficha, semGravar);
}

// Outside a run, what the sources name lives for this build only.
Fontes_Nomeadas::Fontes_Nomeadas(const QString &ficha, bool reconstroi)
    : foraDeExecucao(!Celulas_Danificadas::Em_Execucao())
{
    if (foraDeExecucao)
        Celulas_Danificadas::Limpa();
    Reconstroi_Fontes(ficha, reconstroi);
}

Fontes_Nomeadas::~Fontes_Nomeadas()
{
    if (foraDeExecucao)
        Celulas_Danificadas::Limpa();
}

void Abre_Ficha(Grade_Formulario *grade, bool semFontes)
{
    const BusyCursor ocupado;
    const QString ficha = VarPublica::Ficha_Corrente;
    const Fontes_Nomeadas fontes(ficha, !semFontes);
    Grade_Ficha = grade;
    if (Define_Periodo_Ficha(ficha))
        Monta_Ficha(1, VarPublica::Tipo_Periodo, VarPublica::Valores_Por_Periodo);
    else if (Ficha_Lista_Dependente(ficha))
        Configura_Ficha_Lista(ficha);
}

void Grava_Ficha_Aberta()
{
    const QString ficha = VarPublica::Ficha_Corrente;
    const int n = Numero_Ficha(ficha);
    if (n == 54) {
        Atualiza_Receita_Bruta();
        return;
    }
    if (!Ficha_Calculada(n) || !Grade_Ficha)
        return;
    // Only the open form's own build is saved: a build made since for a pass
    // or a printout holds another sheet.
    const Ficha_Montada &montada = Ficha_Em_Memoria();
    if (!montada.formulario || montada.ficha != ficha)
        return;
    if (n == 35)
        Atualiza_Lucro_Liquido();
    Grava_Ficha(ficha);
}

void Reabre_Ficha_Aberta()
{
    try {
        if (!Ficha_Calculada(Numero_Ficha(VarPublica::Ficha_Corrente)) || !Grade_Ficha)
            return;
        Abre_Ficha(Grade_Ficha, true);
        // No pending event runs before the command gives the user his place
        // back: the keys typed while the sheet was built again, and those a
        // dialog held as it closed, reach the user's cell once it is over.
        Grade_Ficha->reexibe();
    } catch (const std::exception &e) {
        MessageService::show(QStringLiteral("Restaura Grid: \n") + Interno::Descricao_Falha(e));
    }
}

void Atualiza_Receita_Bruta()
{
    if (!Calcula_Receita_Bruta_Total)
        return;
    const Valor receita = Calcula_Receita_Bruta_Total();
    tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("UPDATE DECLARACAO SET Va_RBT = ? WHERE In_Declaracao = ?"));
    q.addBindValue(receita.paraDouble());
    q.addBindValue(d.In_Declaracao);
    if (!q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    d.Va_RBT = User_Types_Public::Texto_Fixo(Mascara::textoRegional(receita.bruto()), 14);
}

bool Ficha_Habilitada(const QString &ficha)
{
    for (const auto &entrada : VarPublica::Fichas_Declaracao) {
        if (entrada[1].isEmpty())
            return false;
        if (entrada[1] == ficha)
            return true;
    }
    return false;
}

void Instala_Rotinas()
{
    Grava_Ficha_Ativa = [] { Grava_Ficha_Aberta(); };
    Reabre_Ficha_Ativa = [] { Reabre_Ficha_Aberta(); };
    Registro_Formularios::Atualiza_Linhas_Dependentes = [] { Atualiza_Fichas_Desatualizadas(); };
    Recalculo_Declaracao::Recalcula_Todas_Fichas = [](short modo) { Calculo_Generico::Recalcula_Todas_Fichas(modo); };
}

namespace Interno {

QString Descricao_Falha(const std::exception &e)
{
    if (const auto *r = dynamic_cast<const RuntimeError::Raised *>(&e))
        return r->error.description;
    if (const auto *f = dynamic_cast<const FalhaCalculo *>(&e))
        return f->descricao();
    return QString::fromLocal8Bit(e.what());
}

}

}
