// The cross-sheet checks of a verification run: the sheet tables of the run,
// the drivers in their order with their guards and progress, and what the
// drivers share.
#include "verification/LimLegal.h"
#include "verification/LimLegal_Interno.h"

#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/Janela_Progresso.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"
#include "sheets/model/Campo_Entrega.h"
#include "verification/F_VerificarPendencia.h"

#include <QSet>

namespace LimLegal {

namespace {

// The checks and drivers already reported this run: each is told once.
QSet<QString> Falhas_Informadas;

const tpDeclaracao &Declaracao()
{
    return User_Types_Public::Declaracao_Corrente;
}

bool Sim(const QString &resposta)
{
    // Any answer but "1", a blank one included, counts as no.
    return resposta == u"1";
}

Registros_Ficha Le_Ficha(int numero)
{
    // A sheet without a usable table gives an empty recordset and no message; the guards then skip
    // its driver as they do for a sheet without rows.
    if (F_VerificarPendencia::Tabela_Ficha_Segura(numero).isEmpty())
        return {};
    return Registros_Ficha::Le(VarPublica::Tabela_Ficha[numero]);
}

Registros_Ficha Le_Tabela(const QString &tabela)
{
    // Unlike Le_Ficha, a table missing here is told to the user. The run still goes on, because
    // the empty recordset makes the driver's guard fail.
    if (!Schema::tabelaSegura(Banco::db(), tabela).isEmpty())
        return Registros_Ficha::Le(tabela);
    Formularios::Trata_Erro_Execucao(
        RuntimeError::TableNotFound,
        QStringLiteral("A tabela \"%1\" não existe no banco de dados: a ficha não foi verificada. Os dados do "
                       "programa estão incompletos: reinstale o aplicativo.")
            .arg(tabela));
    return {};
}

void Informa_Uma_Vez(const QString &nome, long numero, const QString &descricao)
{
    // The name is the key, so a second failure under the same name stays silent even if its
    // description differs. Abre_Recordsets empties the set for the next run.
    if (Falhas_Informadas.contains(nome))
        return;
    Falhas_Informadas.insert(nome);
    Formularios::Trata_Erro_Execucao(numero, descricao);
}

// A table or column that the schema lacks, or a call the module refuses: the
// driver is given up, the rest of the run goes on.
bool Falha_Do_Passo(long numero)
{
    return numero == RuntimeError::TableNotFound || numero == RuntimeError::ItemNotFound
           || numero == RuntimeError::InvalidProcedureCall;
}

// Runs a driver as one step that records all of its issues and flags or none:
// a table or column the schema lacks, or an amount beyond the range of the
// type, is told once and undoes what the driver recorded; a damaged stored
// value, read outside the one check that reads it, undoes it without a word
// (the check of stored values names it); any other failure ends the run.
void Passo(const QString &nome, const std::function<void()> &driver)
{
    // The transaction covers just the database. The two flag strings and the position in the issue
    // record are saved here, before the driver can change them, so that a failed step can put them
    // back by hand.
    const QString fiscal = VarPublica::Parametro_Fiscal;
    const QString valor = VarPublica::Parametro_Valor;
    const size_t registro = F_VerificarPendencia::Posicao_Registro();
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    RuntimeError::Error erro;
    try {
        // The hook may be unset, and calling an empty std::function would throw.
        if (Passo_Iniciado)
            Passo_Iniciado(nome);
        driver();
        // The commit stands inside the try, so what it raises passes through the same handlers as
        // a failure of the driver.
        escopo.commitOrRaise();
        return;
    } catch (const RuntimeError::Raised &e) {
        if (!Falha_Do_Passo(e.error.number))
            throw;
        erro = e.error;
    } catch (const Campo_Entrega::Falha_Valor_Danificado &) {
        // Read outside any one check: the driver is undone, as a safety net.
    } catch (const FalhaCalculo &e) {
        erro = RuntimeError::Error{RuntimeError::TypeMismatch, e.descricao()};
    }
    // A step that committed has already returned, so this point is reached just by a failure that
    // was caught. Database, issue record and flags go back together; leaving one out would keep
    // traces of a driver that did not finish.
    escopo.rollback();
    F_VerificarPendencia::Volta_Registro(registro);
    VarPublica::Parametro_Fiscal = fiscal;
    VarPublica::Parametro_Valor = valor;
    // The error stays unset after a damaged stored value, which is how that case is undone in
    // silence.
    if (erro.isSet())
        Informa_Uma_Vez(nome, erro.number,
                        QStringLiteral("A verificação %1 não foi feita: %2").arg(nome, erro.description));
}

using Guarda = std::function<bool()>;

Guarda Com_Linhas(const Registros_Ficha &rs)
{
    // Captures the recordset by reference because Passos_Normais is built once, while each run
    // refills the recordsets. A copy would go on testing the rows of the first run.
    return [&rs] { return !rs.Vazio(); };
}

Guarda Respondida(QString tpDeclaracao::*resposta)
{
    // Holds a pointer to the member and not the answer itself, so the current declaration is read
    // each time the guard is called.
    return [resposta] { return Sim(Declaracao().*resposta); };
}

// The full set of a declaration in normal situation, in order: the guard, the
// driver and the bar's value after it (0: unchanged).
struct Passo_Normal
{
    // Also the name given to Passo, which shows it in messages and uses it as the key for telling
    // a failure once; it must be unique in the list.
    const char *nome;
    Guarda guarda;
    std::function<void()> driver;
    // Applied even when the guard skips the driver, so the bar advances over sheets without rows.
    int progresso;
};

const QList<Passo_Normal> &Passos_Normais()
{
    // Built at the first call and kept for later runs. This works because the entries hold guards
    // and functions and no data of a declaration. Sheets 12, 16 and 67 are absent since
    // Verifica_Limites_Legais runs them beforehand for any situation.
    static const QList<Passo_Normal> passos{
        {"Verifica_Ficha_04", Com_Linhas(Rs_Ficha_04), Verifica_Ficha_04, 0},
        {"Verifica_Ficha_05", Com_Linhas(Rs_Ficha_05), Verifica_Ficha_05, 0},
        {"Verifica_Ficha_06", Com_Linhas(Rs_Ficha_06), Verifica_Ficha_06, 10},
        {"Verifica_Ficha_07", Com_Linhas(Rs_Ficha_07), Verifica_Ficha_07, 15},
        {"Verifica_Ficha_08", Com_Linhas(Rs_Ficha_08), Verifica_Ficha_08, 20},
        {"Verifica_Ficha_09", Com_Linhas(Rs_Ficha_09), Verifica_Ficha_09, 25},
        {"Verifica_Ficha_10", Com_Linhas(Rs_Ficha_10), Verifica_Ficha_10, 30},
        {"Verifica_Ficha_11", Com_Linhas(Rs_Ficha_11), Verifica_Ficha_11, 35},
        {"Verifica_Ficha_13", Com_Linhas(Rs_Ficha_13), Verifica_Ficha_13, 45},
        {"Verifica_Ficha_14", Com_Linhas(Rs_Ficha_14), Verifica_Ficha_14, 50},
        {"Verifica_Ficha_15", Com_Linhas(Rs_Ficha_15), Verifica_Ficha_15, 55},
        {"Verifica_Ficha_17", Com_Linhas(Rs_Ficha_17), Verifica_Ficha_17, 60},
        {"Verifica_Ficha_18", Com_Linhas(Rs_Ficha_18), Verifica_Ficha_18, 65},
        {"Verifica_Ficha_27", Com_Linhas(Rs_Ficha_27), Verifica_Ficha_27, 70},
        {"Verifica_Ficha_29", Com_Linhas(Rs_Ficha_29), Verifica_Ficha_29, 75},
        {"Verifica_Ficha_36", Com_Linhas(Rs_Ficha_36), Verifica_Ficha_36, 0},
        {"Verifica_Ficha_36E", Com_Linhas(Rs_Ficha_36E), Verifica_Ficha_36E, 80},
        {"Verifica_Ficha_37", Com_Linhas(Rs_Ficha_37), Verifica_Ficha_37, 0},
        {"Verifica_Ficha_37E", Com_Linhas(Rs_Ficha_37E), Verifica_Ficha_37E, 85},
        {"Verifica_Ficha_38", Com_Linhas(Rs_Ficha_38), Verifica_Ficha_38, 0},
        {"Verifica_Ficha_38A", Com_Linhas(Rs_Ficha_38A), Verifica_Ficha_38A, 90},
        {"Verifica_Ficha_39", Com_Linhas(Rs_Ficha_39), Verifica_Ficha_39, 95},
        {"Verifica_Fichas_44_45(44)", Respondida(&tpDeclaracao::In_Royalties_Pagos),
         [] { Verifica_Fichas_44_45(QStringLiteral("44")); }, 0},
        {"Verifica_Fichas_44_45(45)", Respondida(&tpDeclaracao::In_Pagamentos_Brasil_Exterior),
         [] { Verifica_Fichas_44_45(QStringLiteral("45")); }, 100},
    };
    return passos;
}

// The sheets that an answer says hold something, and how many of their lines
// must not all be zero.
struct Ficha_Respondida
{
    QString tpDeclaracao::*resposta;
    int ficha;
    // Lines are tested from 1 up to this number, so it must not exceed the lines the table has: a
    // missing column raises an error and the step is given up.
    int linhas;
    const char *codigo;
};

const Ficha_Respondida Fichas_Respondidas[] = {
    {&tpDeclaracao::In_Comercio_Eletronico, 40, 22, "400010"},
    {&tpDeclaracao::In_Inovacao_Tecnologica, 46, 26, "460010"},
    {&tpDeclaracao::In_Capacitacao_Informatica, 47, 12, "470010"},
    {&tpDeclaracao::In_Repes_Recap, 48, 77, "480010"},
    {&tpDeclaracao::In_Polo_Manaus, 49, 29, "490010"},
    {&tpDeclaracao::In_ZPE, 50, 12, "500010"},
    {&tpDeclaracao::In_ALC, 51, 8, "510010"},
};

void Verifica_Fichas_Sem_Valor()
{
    for (const Ficha_Respondida &f : Fichas_Respondidas) {
        if (!Sim(Declaracao().*f.resposta))
            continue;
        const QString ficha = QStringLiteral("%1").arg(f.ficha, 2, 10, QLatin1Char('0'));
        // Each sheet is a step of its own, so a missing table gives up that sheet and the loop
        // goes on to the next. Capturing by reference is enough because Passo runs the function
        // before it returns.
        Passo(QStringLiteral("Ficha_Tem_Valor(%1)").arg(ficha), [&] {
            if (!Ficha_Tem_Valor(f.ficha, f.linhas))
                F_VerificarPendencia::Registra_Pendencia(QString::fromLatin1(f.codigo), ficha);
        });
    }
}

void Verifica_Situacao_Especial()
{
    if (Rs_Ficha_29.Vazio())
        return;
    // Sets Ficha_Atual, under which the shared helpers record issues and look up transports; a
    // declaration without sheet 29 leaves it empty and ends here.
    Localiza_Ficha(QStringLiteral("29"));
    if (Ficha_Atual.isEmpty())
        return;
    // Posiciona_Trimestre reads this global, so it must be set first. Quarter 4 is the one checked
    // in this situation.
    Trimestre_Atual = 4;
    if (Posiciona_Trimestre(Rs_Ficha_29))
        Passo(QStringLiteral("Verifica_Linhas_Ficha_29"), Verifica_Linhas_Ficha_29);
}

// The sheet tables are given back however the run ends. The tables are
// described once for the whole step (its sums read the same tables again and
// again).
struct Recordsets_Abertos
{
    // As a member it is built before the constructor's body opens the tables and destroyed after
    // the destructor's body closes them, so the descriptions last for the whole opening and
    // closing.
    Schema::Cache descricoes{Banco::db()};
    Recordsets_Abertos() { Abre_Recordsets(); }
    ~Recordsets_Abertos() { Fecha_Recordsets(); }
};

}

void Abre_Recordsets()
{
    // What an earlier run left behind is dropped before any table is read: transported values,
    // list sums and the names of failures already told.
    Esquece_Transportes();
    Guarda_Somas_Listas(true);
    Falhas_Informadas.clear();
    Registros_Ficha *fichas[] = {&Rs_Ficha_04, &Rs_Ficha_05, &Rs_Ficha_06, &Rs_Ficha_07, &Rs_Ficha_08,
                                 &Rs_Ficha_09, &Rs_Ficha_10, &Rs_Ficha_11, &Rs_Ficha_12, &Rs_Ficha_13,
                                 &Rs_Ficha_14, &Rs_Ficha_15, &Rs_Ficha_16, &Rs_Ficha_17, &Rs_Ficha_18};
    // The array starts at sheet 4, so sheet n stands at n - 4: sheet 4 at 0 and sheet 18 at 14.
    // The pointers must stay in sheet order without gaps.
    for (int n = 4; n <= 18; ++n)
        *fichas[n - 4] = Le_Ficha(n);
    Rs_Ficha_27 = Le_Ficha(27);
    Rs_Ficha_29 = Le_Ficha(29);
    Rs_Ficha_36 = Le_Ficha(36);
    // The criteria tables are read by name, as they do not come from Tabela_Ficha; one that is
    // missing is therefore reported.
    Rs_Ficha_36E = Le_Tabela(QStringLiteral("PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS"));
    Rs_Ficha_37 = Le_Ficha(37);
    Rs_Ficha_37E = Le_Tabela(QStringLiteral("PJ_BALANCO_PATRIMONIAL_PASSIVO_CRITERIOS"));
    Rs_Ficha_38 = Le_Ficha(38);
    Rs_Ficha_38A = Le_Tabela(QStringLiteral("PJ_LUCROS_PREJUIZOS_ACUMULADOS_CRITERIOS"));
    Rs_Ficha_39 = Le_Ficha(39);
    Rs_Ficha_70 = Le_Ficha(70);
    // The variant found here chooses the table below: "67A" reads the real-profit one, and
    // anything else, including no sheet 67 at all, reads the presumed-profit one. It also changes
    // Ficha_Atual, so each driver has to locate its own sheet afterwards.
    Localiza_Ficha(QStringLiteral("67"));
    Rs_Ficha_67 = Le_Tabela(Variante_Ficha == u"67A" ? QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL")
                                                      : QStringLiteral("PJ_INFORMACOES_GERAIS_PRESUMIDO"));
    const QString &forma = Declaracao().In_Forma_Tributacao;
    // Taxation forms "6" and "7" keep sheet 68 in a table of their own; the other forms use the
    // one listed under its number.
    Rs_Ficha_68 = forma == u"6" || forma == u"7" ? Le_Tabela(QStringLiteral("PJ_INFORMACOES_REFIS_IMUNES_ISENTAS"))
                                                 : Le_Ficha(68);
}

void Fecha_Recordsets()
{
    // Ends the keeping of the sums started by Abre_Recordsets, so that they do not outlive the
    // rows they belong to.
    Guarda_Somas_Listas(false);
    // Names each recordset that Abre_Recordsets fills. One added there must be added here too, or
    // its rows stay in memory after the run.
    for (Registros_Ficha *rs :
         {&Rs_Ficha_04, &Rs_Ficha_05, &Rs_Ficha_06, &Rs_Ficha_07, &Rs_Ficha_08, &Rs_Ficha_09, &Rs_Ficha_10,
          &Rs_Ficha_11, &Rs_Ficha_12, &Rs_Ficha_13, &Rs_Ficha_14, &Rs_Ficha_15, &Rs_Ficha_16, &Rs_Ficha_17,
          &Rs_Ficha_18, &Rs_Ficha_27, &Rs_Ficha_29, &Rs_Ficha_36, &Rs_Ficha_36E, &Rs_Ficha_37, &Rs_Ficha_37E,
          &Rs_Ficha_38, &Rs_Ficha_38A, &Rs_Ficha_39, &Rs_Ficha_70, &Rs_Ficha_67, &Rs_Ficha_68})
        *rs = Registros_Ficha();
}

void Verifica_Limites_Legais(Janela_Progresso &janela)
{
    const tpDeclaracao &d = Declaracao();
    Trimestre_Atual = 0;
    Mes_Atual = 0;
    // Situation "1" takes the exercise year as reference, any other the calendar year.
    // Inicio_Depois_De_Janeiro builds the starting date from it.
    Ano_Referencia = d.In_Situacao_Declaracao == u"1" ? VarPublica::Ano_Exercicio : VarPublica::Ano_Calendario;
    // The tables are open from here to the end of the function, also when a step throws. Each
    // guard below depends on them.
    Recordsets_Abertos recordsets;

    if (!Rs_Ficha_12.Vazio())
        Passo(QStringLiteral("Verifica_Ficha_12"), Verifica_Ficha_12);
    if (!Rs_Ficha_16.Vazio())
        Passo(QStringLiteral("Verifica_Ficha_16"), Verifica_Ficha_16);
    janela.Define_Progresso(55);
    if (!Rs_Ficha_67.Vazio())
        Passo(QStringLiteral("Verifica_Ficha_67"), Verifica_Ficha_67);

    // Situation "0" runs the full list and "1" just quarter 4 of sheet 29. With another value
    // neither runs, and the checks before and after this choice still do.
    if (d.In_Situacao_Declaracao == u"0") {
        for (const Passo_Normal &p : Passos_Normais()) {
            // The guard is asked right before its step and outside Passo, so a skipped driver
            // opens no transaction.
            if (p.guarda())
                Passo(QString::fromLatin1(p.nome), p.driver);
            if (p.progresso)
                janela.Define_Progresso(p.progresso);
        }
    } else if (d.In_Situacao_Declaracao == u"1") {
        Verifica_Situacao_Especial();
    }

    Verifica_Fichas_Sem_Valor();
    // Sheet 68 needs both the answer and rows, sheet 69 goes by its answer alone, and sheet 70 by
    // its rows alone.
    if (Sim(d.In_Refis) && !Rs_Ficha_68.Vazio())
        Passo(QStringLiteral("Verifica_Ficha_68"), Verifica_Ficha_68);
    if (Sim(d.In_Paes))
        Passo(QStringLiteral("Verifica_Ficha_69"), Verifica_Ficha_69);
    if (!Rs_Ficha_70.Vazio())
        Passo(QStringLiteral("Verifica_Ficha_70"), Verifica_Ficha_70);
}

// ---- What the sheet drivers share ----------------------------------------------------------

void Executa_Verificacao(const QString &nome, const std::function<void()> &verificacao)
{
    try {
        // One check fails here without undoing the others of its driver, as nothing is rolled
        // back. A RuntimeError, such as a missing column, is not caught: it goes up to Passo,
        // which undoes the whole driver.
        verificacao();
    } catch (const Campo_Entrega::Falha_Valor_Danificado &) {
        // The check read a stored value the run named damaged, or a total
        // the recalculation left as stored because it reads one: the value
        // is named once, the check is skipped and the others go on.
        return;
    } catch (const FalhaCalculo &e) {
        // A figure beyond an amount the check computed itself: the sheet's
        // checks tell it once.
        Informa_Uma_Vez(QStringLiteral("ficha ") + Ficha_Atual, RuntimeError::TypeMismatch,
                        QStringLiteral("A verificação %1 da ficha %2 não foi feita: %3")
                            .arg(nome, Ficha_Atual, e.descricao()));
    }
}

void Percorre_Trimestres(const Registros_Ficha &rs, const std::function<void()> &verificacoes,
                         std::optional<int> primeiro)
{
    const QString &forma = Declaracao().In_Forma_Apuracao;
    // An explicit first quarter overrides the form of assessment. Otherwise form "1" visits
    // quarter 4 alone, form "2" quarters 1 to 4, and any other form starts at 0.
    const int inicio = primeiro ? *primeiro : forma == u"1" ? 4 : forma == u"2" ? 1 : 0;
    for (int trimestre = inicio; trimestre <= 4; ++trimestre) {
        // Set before the test because Posiciona_Trimestre reads it, and kept for the checks, which
        // take their quarter from it. A quarter without rows is skipped, yet the global still
        // holds 4 after the loop.
        Trimestre_Atual = trimestre;
        if (!Posiciona_Trimestre(rs))
            continue;
        // Descreve_Periodo also looks at Ficha_Atual, so the driver must have located its sheet
        // before it calls this function.
        Rotulo_Periodo = Descreve_Periodo(QStringLiteral("T"));
        verificacoes();
    }
}

void Percorre_Meses(const Registros_Ficha &rs, const std::function<void()> &verificacoes)
{
    for (int mes = 1; mes <= 12; ++mes) {
        // Same pattern as the quarters, with Mes_Atual left at 12 afterwards. Posiciona_Mes
        // refuses a table that is not monthly, so for such a table no check runs.
        Mes_Atual = mes;
        if (!Posiciona_Mes(rs))
            continue;
        Rotulo_Periodo = Descreve_Periodo(QStringLiteral("M"));
        verificacoes();
    }
}

void Registra_Periodo(const QString &codigo, int linha)
{
    // Relies on the label and quarter that Percorre_Trimestres has just set; called outside that
    // loop it would record whatever they last held.
    F_VerificarPendencia::Registra_Pendencia(codigo, Ficha_Atual, Rotulo_Periodo, linha, Trimestre_Atual);
}

void Registra_Simples(const QString &codigo)
{
    F_VerificarPendencia::Registra_Pendencia(codigo, Ficha_Atual);
}

bool Confere_Transporte(const Registros_Ficha &rs, int linha, const QString &sequencia, std::optional<int> coluna)
{
    // The comparison is made on value column 1. The parameter coluna does not choose what is
    // compared; it is just the position written in the issue.
    if (Valor_Linha(rs, linha, 1) == Valor_Transportado(linha, 1, Trimestre_Atual))
        return false;
    F_VerificarPendencia::Registra_Pendencia(QStringLiteral("001430"), Ficha_Atual, sequencia, linha, coluna);
    return true;
}

int Confere_Transporte_Coluna(const Registros_Ficha &rs, int linha, int coluna, const QString &sequencia)
{
    // Both amounts are read before anything is recorded, so a damaged value on either side stops
    // the check without leaving an issue.
    const Valor valor = Valor_Linha(rs, linha, coluna);
    const Valor transportado = Valor_Transportado(linha, coluna, Trimestre_Atual);
    if (valor == transportado)
        return 0;
    // The position recorded is the quarter and not the value column, so the sequence text has to
    // tell the columns apart.
    F_VerificarPendencia::Registra_Pendencia(QStringLiteral("001430"), Ficha_Atual, sequencia, linha, Trimestre_Atual);
    // The sign tells the caller which way the line differs: 100 against a transport of 120 gives
    // -1, and 120 against 100 gives 1.
    return valor < transportado ? -1 : 1;
}

QChar Caractere_Trimestre(const QString &mascara, int trimestre)
{
    // The record pads a shorter stored mask with blanks.
    if (trimestre < 1 || trimestre > mascara.size() || mascara[trimestre - 1] == u' ')
        return u'0';
    return mascara[trimestre - 1];
}

bool Trimestre_Inicio_Atividade()
{
    // Asking changes the answer. With form "2" the first quarter whose mask character is '0' gives
    // true and sets the global, so later calls give false. With mask "1000", quarter 1 gives
    // false, quarter 2 true and quarter 3 false. Call it once per quarter, in order. Form "1"
    // gives true at each call.
    const tpDeclaracao &d = Declaracao();
    bool eEste = false;
    if (d.In_Forma_Apuracao == u"1")
        eEste = true;
    else if (d.In_Forma_Apuracao == u"2")
        eEste = !Primeiro_Periodo_Verificado
                && Caractere_Trimestre(d.In_Trimestres_Arbitramento, Trimestre_Atual) == u'0';
    if (eEste)
        Primeiro_Periodo_Verificado = true;
    return eEste;
}

bool Inicio_Depois_De_Janeiro()
{
    const QString &ddmm = Declaracao().Da_Periodo_Inicial;
    // The date must be exactly four digits, day then month; a blank or malformed one counts as not
    // later than January 1st.
    if (ddmm.size() != 4 || !std::all_of(ddmm.cbegin(), ddmm.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    // Both sides are year, month and day at fixed width, so comparing text compares dates. With
    // equal years, "0201" (2 January) becomes "0102", above "0101", and gives true; "0101" gives
    // false.
    return Ano_Referencia + ddmm.right(2) + ddmm.left(2) > VarPublica::Ano_Calendario + QStringLiteral("0101");
}

void Registra_Inicio_Atividade(const QString &codigo, const QString &sequencia)
{
    F_VerificarPendencia::Registra_Pendencia(codigo, Ficha_Atual, sequencia, 0, Trimestre_Atual, std::nullopt,
                                             std::nullopt, VarPublica::Ano_Calendario.toInt());
}

bool Atividade_Rural()
{
    return Declaracao().In_AtivRural == u"1";
}

QString Prefixo_Atividade(const QString &ficha)
{
    // Just an answer of "0" gives the suffix "0"; a blank one gets "3" although Atividade_Rural is
    // false for it. Sheet "09" becomes "090" or "093".
    return ficha + (Declaracao().In_AtivRural == u"0" ? QStringLiteral("0") : QStringLiteral("3"));
}

}

// ---- Sums of lines and the usual shapes of a check ------------------------------------------

namespace LimLegal {

QString Expressao_Linhas(std::initializer_list<int> linhas)
{
    // Numbers below 10 are padded to match the column names, and an empty list gives an empty
    // expression.
    QStringList campos;
    for (int linha : linhas)
        campos << QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0'));
    return campos.join(u'+');
}

Valor Soma_Linhas(int ficha, std::initializer_list<int> linhas)
{
    // The number indexes Tabela_Ficha directly, so the caller must pass a sheet that the array
    // holds.
    return Soma_Campo_Ficha(VarPublica::Tabela_Ficha[ficha], Expressao_Linhas(linhas));
}

Valor Soma_Linhas_Trimestre(int ficha, std::initializer_list<int> linhas)
{
    // The condition needs a table with the column In_Trimestre, and Trimestre_Atual must already
    // be set.
    return Soma_Campo_Ficha(VarPublica::Tabela_Ficha[ficha], Expressao_Linhas(linhas),
                            {{QStringLiteral("In_Trimestre"), Trimestre_Atual}});
}

bool Tem_Fonte_57(int orgaoPublico)
{
    return Existe_Registro(57, {{QStringLiteral("In_Orgao_Publico"), QStringLiteral("="), orgaoPublico}});
}

void Verifica_Retencao_57(const QString &codigo, int ficha, std::initializer_list<int> linhas, int orgaoPublico)
{
    Executa_Verificacao(codigo, [&] {
        // A sum of zero or below asks for no source, and in that case sheet 57 is not searched.
        // The issue goes under "57", whatever sheet is current.
        if (Soma_Linhas(ficha, linhas) > Valor() && !Tem_Fonte_57(orgaoPublico))
            F_VerificarPendencia::Registra_Pendencia(codigo, QStringLiteral("57"));
    });
}

void Verifica_Trimestre(const QString &codigo, const std::function<bool()> &pendente)
{
    Executa_Verificacao(codigo, [&] {
        // The function tells whether something is wrong: true records the issue. The evaluation
        // stays inside Executa_Verificacao so that a damaged value skips just this check.
        if (pendente())
            Registra_Periodo(codigo);
    });
}

void Verifica_Limite(const QString &codigo, int parametro, const std::function<bool()> &pendente)
{
    Executa_Verificacao(codigo, [&] {
        // The flag is marked after the issue and under the same condition, so neither appears
        // without the other when the check passes or cannot be evaluated.
        if (!pendente())
            return;
        Registra_Periodo(codigo);
        Marca_Parametro_Fiscal(parametro);
    });
}

void Verifica_Uma_Vez(const QString &codigo, const std::function<bool()> &pendente)
{
    Executa_Verificacao(codigo, [&] {
        if (pendente())
            Registra_Simples(codigo);
    });
}

// ---- Sheets of two activities and their transports -----------------------------------------

void Registra_Atividade(const QString &codigo, Posicao posicao, int linha)
{
    // The labels are globals that the driver must have refreshed for the current period; an
    // outdated one would place the issue under the wrong quarter or activity.
    const QString &sequencia = posicao == Posicao::Geral   ? Rotulo_Geral
                               : posicao == Posicao::Rural ? Rotulo_Rural
                                                           : Rotulo_Periodo;
    F_VerificarPendencia::Registra_Pendencia(codigo, Ficha_Atual, sequencia, linha, Trimestre_Atual);
}

void Verifica_Atividade(const QString &codigo, Posicao posicao, int fiscal, const std::function<bool()> &falha)
{
    Executa_Verificacao(codigo, [&] {
        if (!falha())
            return;
        // Recorded without a line number, so the message's own line applies.
        Registra_Atividade(codigo, posicao);
        if (fiscal)
            Marca_Parametro_Fiscal(fiscal);
    });
}

void Confere_Com_Marca(const Registros_Ficha &rs, int linha, int coluna, const QString &sequencia, int flag,
                       Marca_Transporte quando)
{
    Executa_Verificacao(QStringLiteral("001430"), [&] {
        const int posicao = Confere_Transporte_Coluna(rs, linha, coluna, sequencia);
        // By now any difference has been recorded as an issue; the flag number and the direction
        // decide just the marking.
        if (posicao == 0 || flag == 0)
            return;
        // The equality covers both directions. A line below its transport has posicao -1: Abaixo
        // compares true with true and marks, Acima compares false with true and does not. For a
        // line above, the two results swap.
        if (quando == Marca_Transporte::Qualquer || (quando == Marca_Transporte::Abaixo) == (posicao < 0))
            Marca_Parametro_Valor(flag);
    });
}

}
