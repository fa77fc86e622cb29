/*
 * Decides whether a sheet record may enter the declaration being imported. Critica_Perfil takes
 * the sheet number out of the record type, has Decide or, for sheets 29 to 33,
 * Decide_Comercio_Exterior judge it, and then weighs the verdict against the sheet tree. What
 * remains is written through grava_erro and turns into the result. The rules read
 * Declaracao_Corrente and some of them count rows already stored, so the declaration must be
 * loaded, its tree built and the parent records stored before a dependent sheet is asked about.
 */
#include "F_ImportarDeclaracao_Perfil.h"

#include "F_ImportarDeclaracao.h"
#include "F_ImportarDeclaracao_Consulta.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

#include <QStringList>

#include <algorithm>

namespace F_ImportarDeclaracao {

namespace {

// What the rules decide for a sheet.
struct tpDecisao
{
    QString codigo;       // empty: allowed
    // Goes to grava_erro as the field the pendency points at. It is 1 except for the type-5
    // refusals of sheets 30 and 32, which give 7.
    int campo = 1;
    bool aviso = false;   // the warning of a sheet foreign to the form of taxation
};

const tpDecisao Permitida{};
// Called without arguments it gives the plain refusal, 900020 on field 1. A code outside the four
// listed in Pelas_Opcoes survives even when the sheet tree enables the sheet.
tpDecisao Erro(const QString &codigo = QStringLiteral("900020"), int campo = 1) { return {codigo, campo, false}; }
tpDecisao Aviso() { return {QStringLiteral("900025"), 1, true}; }

// The sets are a few short ASCII codes of the program: each is compared in
// place, character by character, for every record.
bool Igual(const QString &valor, const char *codigo)
{
    // The loop is bounded by the size of valor, and the test for 0 stops it at the end of a
    // shorter codigo, so neither text is read past its end.
    const QChar *v = valor.constData();
    const qsizetype n = valor.size();
    for (qsizetype i = 0; i < n; ++i)
        if (codigo[i] == 0 || v[i] != QLatin1Char(codigo[i]))
            return false;
    // Refuses a valor that is merely the beginning of codigo: "1" against "11" passes the loop,
    // but codigo[1] is not 0.
    return codigo[n] == 0;
}

// Compares without trimming, so "6 " does not match "6". Decide therefore trims the entity type
// before it asks, while the other options are taken as stored.
bool Em(const QString &valor, std::initializer_list<const char *> conjunto)
{
    for (const char *c : conjunto)
        if (Igual(valor, c))
            return true;
    return false;
}

// Everything but a trimmed "0" counts as yes, an empty answer included. Tests written as == "1" in
// Decide take the opposite side for an empty answer.
bool Sim(const QString &resposta) { return resposta.trimmed() != QLatin1String("0"); }

// Rows of the declaration being imported in a table (with a condition of its own).
bool Tem_Linhas(const QString &sql)
{
    // The statement must have exactly one placeholder, which receives the key of the current
    // declaration.
    return Conta_Linhas(sql, {User_Types_Public::Declaracao_Corrente.In_Declaracao}) > 0;
}

// Asked for every record of a list: whether a row exists, not how many.
bool Operacao_Tipo5(int ficha)
{
    // The CAST compares the sheet by its number, so leading zeros in the stored text make no
    // difference. EXISTS yields 0 or 1, hence the test against 0.
    return Conta_Linhas(QStringLiteral("SELECT EXISTS (SELECT 1 FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? "
                                       "AND CAST(In_Ficha AS INTEGER) = ? AND Co_Tipo_Operacao = '5')"),
                        {User_Types_Public::Declaracao_Corrente.In_Declaracao, ficha})
           > 0;
}

bool Tem_Operacoes(int ficha)
{
    return Conta_Linhas(QStringLiteral("SELECT EXISTS (SELECT 1 FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? "
                                       "AND CAST(In_Ficha AS INTEGER) = ?)"),
                        {User_Types_Public::Declaracao_Corrente.In_Declaracao, ficha})
           > 0;
}

// A sheet not listed gives an empty text, which Sim would read as yes. Decide therefore asks for
// these eight sheets and no others; a new case there needs its answer here.
QString Resposta_Ficha(int ficha)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    switch (ficha) {
    case 46: return d.In_Inovacao_Tecnologica;
    case 47: return d.In_Capacitacao_Informatica;
    case 48: return d.In_Repes_Recap;
    case 49: return d.In_Polo_Manaus;
    case 50: return d.In_ZPE;
    case 51: return d.In_ALC;
    case 55: return d.In_Efetuou_Vendas_Exportadora;
    case 56: return d.In_Pj_Com_Exportadora;
    }
    return QString();
}

// The sheets that follow a single answer of the questionnaire.
const QString *Resposta_Simples(int ficha)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    switch (ficha) {
    case 40:
    case 41: return &d.In_Comercio_Eletronico;
    case 42: return &d.In_Royalties_Recebidos;
    case 43: return &d.In_Rendimentos_Brasil_Exterior;
    case 44: return &d.In_Royalties_Pagos;
    case 45: return &d.In_Pagamentos_Brasil_Exterior;
    case 52: return &d.In_Rendimentos_Exterior_NResidentes;
    case 53: return &d.In_Pagamentos_Exterior_NResidentes;
    case 58: return &d.In_Doacoes_Eleitorais;
    case 59: return &d.In_Ativo_Exterior;
    case 62: return &d.In_Participacao_Coligadas;
    case 64:
    case 65: return &d.In_Participacoes_Consorcios;
    case 69: return &d.In_Paes;
    }
    // Null means that no single answer governs the sheet and Decide must go on to its switch. This
    // differs from an answer that is present but empty.
    return nullptr;
}

// Sheets 30 to 33: the answers first, then the rows already loaded. The
// type-5 test of sheets 30 and 32 runs whatever the answers gave.
QList<tpDecisao> Decide_Comercio_Exterior(int ficha)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const QString &F = d.In_Forma_Tributacao;
    QList<tpDecisao> decisoes;
    // These two conditions close all of sheets 29 to 33. The answer on persons adds to them from
    // sheet 30 on: with In_Oper_Exterior "1" and In_Oper_Exterior_Pessoa "0", sheet 29 is allowed
    // and sheet 30 refused.
    const bool foraDaForma = Em(F, {"6", "7"}) || !Sim(d.In_Oper_Exterior);
    if (foraDaForma || (ficha >= 30 && !Sim(d.In_Oper_Exterior_Pessoa)))
        decisoes << Erro();
    // A no to In_Oper_Exterior_Pessoa alone does not end here. Sheet 30 can then gather two
    // refusals, 900020 and 900035, and both are recorded if the tree does not enable it.
    if (foraDaForma)
        return decisoes;
    // The missing parent is reported when the answer on persons is yes; with a no, the refusal
    // above already covers the sheet.
    if (ficha == 31 && Sim(d.In_Oper_Exterior_Pessoa) && !Tem_Operacoes(30))
        decisoes << Erro(QStringLiteral("900705"));
    if (ficha == 33 && Sim(d.In_Oper_Exterior_Pessoa) && !Tem_Operacoes(32))
        decisoes << Erro(QStringLiteral("900745"));
    if (ficha == 30 && Operacao_Tipo5(30))
        decisoes << Erro(QStringLiteral("900035"), 7);
    if (ficha == 32 && Operacao_Tipo5(32))
        decisoes << Erro(QStringLiteral("900045"), 7);
    return decisoes;
}

tpDecisao Decide(int ficha)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const QString &F = d.In_Forma_Tributacao;
    const QString &A = d.In_Forma_Apuracao;
    const QString &Q = d.In_Qualificacao_PJ;
    const QString T = d.In_Tipo_Entidade_Imunes_Isentas.trimmed();
    const QString &E = d.In_Evento;
    const bool forma14 = Em(F, {"1", "4"});
    const bool imunes = Em(F, {"6", "7"});
    const bool lucroExploracao = d.In_Lucro_Exploracao == QLatin1String("1");

    // Comes before the switch, so a sheet listed in Resposta_Simples is settled by its answer,
    // whatever the form of taxation.
    if (const QString *resposta = Resposta_Simples(ficha))
        return Sim(*resposta) ? Permitida : Erro();

    switch (ficha) {
    case 4: case 5: case 6: case 7: case 9: case 12: case 17:
        if (forma14)
            return Permitida;
        // The warning is for what is left after both sets: form "8" gets 900025, form "3" gets
        // 900020, form "1" has already passed.
        return Em(F, {"2", "3", "5", "6", "7"}) ? Erro() : Aviso();
    case 8: case 10:
        if (Em(F, {"2", "3", "5", "6", "7"}))
            return Erro();
        if (!forma14)
            return Aviso();
        // Forms 1 and 4 are not enough here. Qualification "1" with In_Lucro_Exploracao "1"
        // passes, while qualification "2" or an answer "0" refuses the sheet.
        return Em(Q, {"0", "2", "3"}) || d.In_Lucro_Exploracao == QLatin1String("0") ? Erro() : Permitida;
    case 11:
        if (Em(F, {"2", "3", "5", "6", "7"}) || (forma14 && A == QLatin1String("2")))
            return Erro();
        return forma14 ? Permitida : Aviso();
    case 13: {
        // Both outcomes other than refusal need this base. With it, form "2" also needs
        // In_Isencao_Reducao "1" to pass, and form "8" with In_Lucro_Exploracao "1" gets the
        // warning.
        const bool base = Q == QLatin1String("1") && d.In_Refis == QLatin1String("1");
        if (base && Em(F, {"2", "5"}) && d.In_Isencao_Reducao == QLatin1String("1"))
            return Permitida;
        if (base && Em(F, {"8", "9"}) && lucroExploracao)
            return Aviso();
        return Erro();
    }
    case 14:
        if (Em(F, {"1", "3", "4", "6", "7"}))
            return Erro();
        return Em(F, {"8", "9"}) ? Aviso() : Permitida;
    case 15:
        if (Em(F, {"1", "2", "6", "7", "8"}))
            return Erro();
        return F == QLatin1String("9") ? Aviso() : Permitida;
    case 16:
        // For forms 1 and 4 this is the same condition as for sheet 11: apportionment "2" closes
        // both sheets.
        if (forma14 && A != QLatin1String("2"))
            return Permitida;
        if (imunes && !Em(A, {"2", "3"}))
            return Permitida;
        return Em(F, {"8", "9"}) ? Aviso() : Erro();
    case 18:
        if (F == QLatin1String("1") || (imunes && A == QLatin1String("3")))
            return Erro();
        return Em(F, {"8", "9"}) ? Aviso() : Permitida;
    case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 26:
        if (!Sim(d.In_IPI))
            return Erro();
        // Sheet 19 is let in without the count, since nothing has to precede it. Sheets 20 to 26
        // need at least one establishment row stored earlier in the run.
        if (ficha > 19 && !Tem_Linhas(QStringLiteral("SELECT count(*) AS Total FROM IPI_ESTABELECIMENTOS "
                                                     "WHERE In_Declaracao = ?")))
            return Erro(QStringLiteral("900795"));
        return Permitida;
    case 27:
        if (!Sim(d.In_FinorFinamFunres) || Em(F, {"2", "3", "5", "6", "7"}))
            return Erro();
        return Em(F, {"8", "9"}) ? Aviso() : Permitida;
    case 28: {
        const bool exploracao = Q == QLatin1String("1") && lucroExploracao;
        if ((forma14 && exploracao)
            || (Em(F, {"2", "5"}) && d.In_Refis == QLatin1String("1") && d.In_Isencao_Reducao == QLatin1String("1")))
            return Permitida;
        return Em(F, {"8", "9"}) && exploracao ? Aviso() : Erro();
    }
    case 34: case 35: {
        // Forms 2 and 5 pass just with In_Refis "1"; forms 6 and 7 are in neither set and are
        // refused.
        const bool forma = Em(F, {"1", "3", "4", "8", "9"}) || (Em(F, {"2", "5"}) && d.In_Refis == QLatin1String("1"));
        if (d.In_Lucro_Exterior != QLatin1String("1") || !forma)
            return Erro();
        if (ficha == 35 && !Tem_Linhas(QStringLiteral("SELECT count(*) AS Total FROM LE_LUCROS_EXTERIOR "
                                                      "WHERE In_Declaracao = ?")))
            return Erro(QStringLiteral("900747"));
        return Permitida;
    }
    case 36: case 37:
        return Em(F, {"2", "3", "5"}) ? Erro() : Permitida;
    case 38:
        return Em(F, {"2", "3", "5", "6", "7"}) ? Erro() : Permitida;
    case 39:
        if (Em(F, {"1", "2", "3", "4", "5", "8", "9"}) || (F == QLatin1String("7") && T == QLatin1String("06")))
            return Erro();
        return Permitida;
    case 46: case 47: case 48: case 49: case 50: case 51:
        // The answer is tested before the form, so form "6" gets 900020 when the answer is "0" and
        // 900028 when it is yes.
        if (!Sim(Resposta_Ficha(ficha)))
            return Erro();
        return imunes ? Erro(QStringLiteral("900028")) : Permitida;
    case 54:
        return F == QLatin1String("7") && T == QLatin1String("06") ? Erro() : Permitida;
    case 55: case 56:
        if (!Sim(Resposta_Ficha(ficha)))
            return Erro();
        if (imunes)
            return Erro(QStringLiteral("900028"));
        return Q == QLatin1String("1") ? Permitida : Erro(QStringLiteral("900029"));
    case 57:
        return imunes && A == QLatin1String("3") ? Erro() : Permitida;
    case 60: case 67:
        return imunes ? Erro() : Permitida;
    case 63:
        if (F == QLatin1String("6") || (F == QLatin1String("7") && !Em(T, {"06", "11", "12"}))
            || !Sim(d.In_Fundos_Clubes))
            return Erro();
        return Permitida;
    case 66:
        if (Em(E, {"0", "1", "4"}))
            return Erro();
        // For event "3" one stored row in PJ_DADOS_SUCESSORAS is enough to refuse the sheet. Other
        // events that get this far are not counted.
        if (E == QLatin1String("3")
            && Tem_Linhas(QStringLiteral("SELECT count(*) AS Total FROM PJ_DADOS_SUCESSORAS WHERE In_Declaracao = ?")))
            return Erro(QStringLiteral("900055"));
        return Permitida;
    case 68:
        if (Em(A, {"2", "3"}) || Em(T, {"06", "11", "12"}) || d.In_Refis == QLatin1String("0"))
            return Erro();
        return Permitida;
    }
    // A sheet without a rule, such as 61, is allowed here; the sheet tree still has its say in
    // Critica_Perfil.
    return Permitida;
}

// Whether the sheet tree of the declaration being imported enables the
// record's sheet (the type "R68" any sheet 68, "R68A" that one).
bool Habilitada_Na_Arvore(const QString &tipo)
{
    // Takes two characters from "R68" and three from "R68A". The type must be trimmed already,
    // because a trailing blank would change the length and so the prefix searched for.
    return Ficha_Com_Prefixo(QStringView(tipo).mid(1, tipo.size() == 3 ? 2 : 3)) >= 0;
}

// The refusals that follow from the declaration's options alone; the others
// look at rows already loaded.
bool Pelas_Opcoes(const tpDecisao &decisao)
{
    return Em(decisao.codigo, {"900020", "900025", "900028", "900029"});
}

// The list sheets whose loader asks before it reads the record.
bool Lista(int ficha)
{
    return ficha == 28 || (ficha >= 41 && ficha <= 45) || (ficha >= 52 && ficha <= 58) || (ficha >= 60 && ficha <= 63)
           || ficha == 66;
}

}

int Critica_Perfil(const QString &tipo, bool antes_da_leitura)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Critica_Perfil)");
    const QString chave = tipo.trimmed();
    bool ok = false;
    // "R61A" gives 61. A type without a number in that place is let through with -1, as no rule
    // can be applied to it.
    const int ficha = Numero_Texto(QStringView(chave).mid(1, 2), &ok);
    if (!ok)
        return -1;
    const bool comercio = ficha >= 29 && ficha <= 33;
    QList<tpDecisao> decisoes;
    tpDecisao unica;
    if (comercio)
        decisoes = Decide_Comercio_Exterior(ficha);
    else
        unica = Decide(ficha);
    // A count given up has stopped the run: nothing is decided on it.
    if (Posicao_Leitura >= Posicao_Parada)
        return 0;
    // The sheet tree built from R01 decides which sheets the declaration
    // has, as it decided for the declaration the file was written from.
    const bool habilitada = Habilitada_Na_Arvore(chave);
    if (!comercio) {
        // Nearly every record: its sheet allowed and enabled, nothing to record.
        if (unica.codigo.isEmpty() && habilitada)
            return -1;
        decisoes << unica;
    }
    // The tree outranks the options both ways. If it enables the sheet, a 900020 from Decide is
    // dropped and the record may pass, while a 900705 for a missing parent stays. If it does not,
    // a sheet the rules allowed still receives 900020.
    if (habilitada)
        decisoes.removeIf(Pelas_Opcoes);
    else if (std::none_of(decisoes.cbegin(), decisoes.cend(), [](const tpDecisao &d) { return !d.codigo.isEmpty(); }))
        decisoes << Erro();
    // A list loader asks before its record is read and counted, so the number on the pendency must
    // be one ahead of the current count.
    const qint64 sequencia = Sequencia_Registro + (antes_da_leitura && Lista(ficha) ? 1 : 0);
    int resultado = -1;
    for (const tpDecisao &decisao : decisoes) {
        if (decisao.codigo.isEmpty())
            continue;
        grava_erro(decisao.aviso ? QStringLiteral("4") : QStringLiteral("2"), sequencia, chave, decisao.campo,
                   decisao.codigo);
        // A warning gives 0 just as an error does. The result stays -1 when every decision was
        // empty or had been removed above.
        resultado = 0;
    }
    return resultado;
}

}
