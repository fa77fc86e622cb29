// The checks of income from and payments to non-residents, revenue by activity and sales to exporting companies (sheets 52 to 55).
//
// Each list is read once, in the order of its numbers, and its repeated rows
// and totals are found in memory.
#include "verification/F_VerificarPendencia.h"

#include "foundation/Cadeia.h"
#include "foundation/Criticas.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "verification/F_VerificarPendencia_Listas.h"

#include <QHash>

namespace F_VerificarPendencia {

namespace {

using namespace Listas;

// Binds the In_Declaracao placeholder of the list queries below, so each read is limited to the
// current declaration.
int Declaracao()
{
    return User_Types_Public::Declaracao_Corrente.In_Declaracao;
}

// ---- Sheets 52 and 53 -------------------------------------------------------------------

// The amounts of the lists' rows: none where the stored value was named damaged.
struct Linha_52_53
{
    // The stored N of the row. Pendencies are registered under it, and the search for a repeated
    // row receives it to tell the row from its equals.
    int n = 0;
    QString pais, forma, natureza;
    Quantia_Lida total;
};

// Sheets 52 and 53 share one table, so In_Ficha picks the rows. The read positions follow the
// SELECT: 0 to 3 are N and the three codes, 4 is Va_Total_Periodo, and 5 lies past the named
// columns, left to what Com_Id adds. A column put into the list shifts them all.
QList<Linha_52_53> Le_52_53(const QString &tabela, const QString &ficha)
{
    // Index 52 serves sheet 53 as well, because both keep their rows in that table.
    const Danificadas_Tabela danificadas(VarPublica::Tabela_Ficha[52]);
    QSqlQuery q = Consulta(QStringLiteral("SELECT ")
                               + Com_Id(QStringLiteral("N, Co_Pais, Co_Forma_Receb_Pag, Co_Natureza_Operacao, "
                                                       "Va_Total_Periodo"),
                                        danificadas)
                               + QStringLiteral(" FROM %1 WHERE In_Declaracao = ? AND In_Ficha = ? ORDER BY N, rowid")
                                     .arg(tabela),
                           {Declaracao(), ficha});
    QList<Linha_52_53> linhas;
    while (q.next())
        linhas << Linha_52_53{q.value(0).toInt(), Texto(q.value(1)), Texto(q.value(2)), Texto(q.value(3)),
                              Le_Quantia_Da_Linha(danificadas, q, 4, 5)};
    return linhas;
}

// Natures already looked up in this walk.
QHash<QString, bool> naturezas;

// ---- Sheet 54 ------------------------------------------------------------------------------

struct Linha_54
{
    int n = 0;
    QString estabelecimento, cnae;
    Quantia_Lida receita;
};

// Ordering by rowid after N keeps the walk, and so the order of the pendencies, stable when two
// rows carry the same N.
QList<Linha_54> Le_54(const QString &tabela)
{
    const Danificadas_Tabela danificadas(VarPublica::Tabela_Ficha[54]);
    QSqlQuery q = Consulta(QStringLiteral("SELECT ")
                               + Com_Id(QStringLiteral("N, Nu_CNPJ_Estabelecimento, Co_CNAE, Va_Receita_Bruta"),
                                        danificadas)
                               + QStringLiteral(" FROM %1 WHERE In_Declaracao = ? ORDER BY N, rowid").arg(tabela),
                           {Declaracao()});
    QList<Linha_54> linhas;
    while (q.next())
        linhas << Linha_54{q.value(0).toInt(), Texto(q.value(1)), Texto(q.value(2)),
                           Le_Quantia_Da_Linha(danificadas, q, 3, 4)};
    return linhas;
}

// An activity is invalid when it is seven zeros or when looking up its own code brings back an
// empty text. Expects a trimmed, filled code. The caller owns the cache, which keeps valid and
// invalid answers alike.
bool Atividade_Invalida(const QString &cnae, QHash<QString, bool> &vistas)
{
    if (cnae == u"0000000")
        return true;
    // The iterator tells a code stored as false, known to be valid, from one not looked up yet; a
    // plain value() would give false for both.
    const auto achada = vistas.constFind(cnae);
    if (achada != vistas.cend())
        return *achada;
    const QString coluna = QStringLiteral("Co_Atividade");
    const bool invalida = RetornaDados::Obtem_Descricao(QStringLiteral("CB_ATIVIDADE_ECONOMICA"), coluna, cnae, coluna)
                              .isEmpty();
    vistas.insert(cnae, invalida);
    return invalida;
}

// Applies three independent groups of rules, so one row can get up to three pendencies:
// establishment, activity, and value or repetition. The index must already hold the whole list.
void Verifica_Linha_54(const QString &ficha, const Linha_54 &l, const Indice_Duplicatas &iguais,
                       QHash<QString, bool> &atividades)
{
    // The trimmed copy serves the filling and CNPJ tests; the repetition test further down
    // receives the text as stored.
    const QString estabelecimento = Cadeia::Apara(l.estabelecimento);
    if (estabelecimento.isEmpty())
        Registra_Linha(QStringLiteral("540010"), ficha, l.n);
    else if (!Criticas::Valida_CNPJ(Raiz_CNPJ_Declarante() + estabelecimento))
        Registra_Linha(QStringLiteral("540020"), ficha, l.n);
    const QString cnae = Cadeia::Apara(l.cnae);
    if (cnae.isEmpty())
        Registra_Linha(QStringLiteral("540030"), ficha, l.n);
    else if (Atividade_Invalida(cnae, atividades))
        Registra_Linha(QStringLiteral("020070"), ficha, l.n);
    // The revenue is read before the repetition is tested, so a row with zero revenue gets 540040
    // and is never also given 540050.
    Regra_Lista([&] {
        if (Lida(l.receita) == Valor())
            Registra_Linha(QStringLiteral("540040"), ficha, l.n);
        else if (iguais.Outra_Linha({l.estabelecimento}, l.n))
            Registra_Linha(QStringLiteral("540050"), ficha, l.n);
    });
}

// ---- Sheet 55 ------------------------------------------------------------------------------

struct Linha_55
{
    int n = 0;
    QString cnpj, ncm;
    Quantia_Lida venda;   // none: a stored value named damaged
};

QList<Linha_55> Le_55(const QString &tabela)
{
    const Danificadas_Tabela danificadas(VarPublica::Tabela_Ficha[55]);
    QSqlQuery q = Consulta(QStringLiteral("SELECT ")
                               + Com_Id(QStringLiteral("N, Nu_CNPJ_CE, CO_NCM, Va_Venda"), danificadas)
                               + QStringLiteral(" FROM %1 WHERE In_Declaracao = ? ORDER BY N, rowid").arg(tabela),
                           {Declaracao()});
    QList<Linha_55> linhas;
    while (q.next())
        linhas << Linha_55{q.value(0).toInt(), Texto(q.value(1)), Texto(q.value(2)),
                           Le_Quantia_Da_Linha(danificadas, q, 3, 4)};
    return linhas;
}

// The total of the list beyond the range; else a gross revenue of the other
// sheets that overflowed.
void Verifica_Total_Ficha_54(bool receitaForaDaFaixa, Montante total)
{
    if (Total_Fora_Da_Faixa(total))
        Registra_Pendencia(Codigo_Total_Fora_Da_Faixa, QStringLiteral("54"));
    else if (receitaForaDaFaixa)
        Registra_Pendencia(QStringLiteral("540080"), QStringLiteral("54"));
}

void Verifica_Total_Ficha_55(Montante total)
{
    if (Total_Fora_Da_Faixa(total))
        Registra_Pendencia(Codigo_Total_Fora_Da_Faixa, QStringLiteral("55"));
}

}

// Shares the namespace's cache with the walk of sheets 52 and 53, so answers stay until that walk
// next clears it. Five zeros are refused without a lookup; other codes are invalid when the table
// has no description for them.
bool Natureza_Operacao_Invalida(const QString &codigo)
{
    const QString natureza = Cadeia::Apara(codigo);
    if (natureza == u"00000")
        return true;
    const auto achada = naturezas.constFind(natureza);
    if (achada != naturezas.cend())
        return *achada;
    const QString coluna = QStringLiteral("Co_Operacao");
    const bool invalida =
        RetornaDados::Obtem_Descricao(QStringLiteral("CB_NATUREZA_OPERACAO"), coluna, natureza, coluna).isEmpty();
    naturezas.insert(natureza, invalida);
    return invalida;
}

// Registers at most one pendency per row, that of the first rule broken. An empty list gets a
// single pendency for the sheet and ends the check.
void Verifica_Fichas_52_53(const QString &ficha)
{
    const QString tabela = Tabela_Ficha_Segura(52);
    if (tabela.isEmpty())
        return;
    const QList<Linha_52_53> linhas = Le_52_53(tabela, ficha);
    if (linhas.isEmpty()) {
        Registra_Pendencia(ficha + QStringLiteral("0150"), ficha);
        return;
    }
    // Starts each walk with fresh lookups, so answers from an earlier one are not reused.
    naturezas.clear();
    // The pair compares the fields as stored.
    Indice_Duplicatas iguais;
    // The whole list is indexed before any row is judged, so a row can also be matched with one
    // further down.
    for (const Linha_52_53 &l : linhas)
        iguais.Inclui({l.pais, l.natureza, l.forma}, l.n);
    for (const Linha_52_53 &l : linhas) {
        // Stays null when no rule is broken. The order of the chain matters: the nature is looked
        // up only once filled, and the total is dereferenced only after the test that it exists.
        const char *sufixo = nullptr;
        if (!Campo_Preenchido(l.pais, 3))
            sufixo = "0010";
        else if (!Campo_Preenchido(l.forma, 1))
            sufixo = "0020";
        else if (!Campo_Preenchido(l.natureza, 5))
            sufixo = "0030";
        else if (Natureza_Operacao_Invalida(l.natureza))
            sufixo = "0035";
        else if (!l.total)
            continue;   // the rules from here read the damaged total
        else if (*l.total == Valor())
            sufixo = "0050";
        else if (iguais.Outra_Linha({l.pais, l.natureza, l.forma}, l.n))
            sufixo = "0060";
        // The sheet's number is the prefix of the code: on sheet 53, a row whose codes pass but
        // whose total is zero gives "53" + "0050", that is 530050.
        if (sufixo)
            Registra_Linha(ficha + QLatin1String(sufixo), ficha, l.n);
    }
}

// Compares the list with the gross revenue calculated elsewhere, then judges its rows. Unlike the
// other sheets here, an empty list does not end the check, since revenue without rows is itself a
// pendency.
void Verifica_Ficha_54()
{
    const QString ficha = Obtem_Codigo_Ficha(QStringLiteral("54"));
    if (ficha.isEmpty())
        return;
    bool foraDaFaixa = false;
    // The calculation is an optional hook: while it is unset, the revenue counts as zero and the
    // overflow flag stays false.
    const Valor receitaBruta = Calcula_Receita_Bruta_Total ? Calcula_Receita_Bruta_Total(foraDaFaixa) : Valor();
    const QString tabela = Tabela_Ficha_Segura(54);
    // A missing table is treated as an empty list, so the revenue is still tested against it.
    const QList<Linha_54> linhas = tabela.isEmpty() ? QList<Linha_54>() : Le_54(tabela);
    Soma_Lida total;
    for (const Linha_54 &l : linhas)
        total.Soma(l.receita);
    // The sum must match the revenue exactly, and is compared only when known. Rows of 600 and 400
    // against a revenue of 1000 pass; against 900 they give 540070; no rows against 900 give
    // 540060.
    if (!linhas.isEmpty() && total.Conhecida() && total.Total() != receitaBruta.bruto())
        Registra_Pendencia(QStringLiteral("540070"), ficha);
    else if (linhas.isEmpty() && receitaBruta > Valor())
        Registra_Pendencia(QStringLiteral("540060"), ficha);
    Indice_Duplicatas iguais;
    for (const Linha_54 &l : linhas)
        iguais.Inclui({l.estabelecimento}, l.n);
    // Lives for this call only, so an activity repeated over many rows is looked up once.
    QHash<QString, bool> atividades;
    for (const Linha_54 &l : linhas)
        Verifica_Linha_54(ficha, l, iguais, atividades);
    Verifica_Total_Ficha_54(foraDaFaixa, total.Total());
}

// A row can get two pendencies here, one for its CNPJ or NCM and one for its value or repetition,
// as the two tests do not exclude each other.
void Verifica_Ficha_55()
{
    const QString ficha = QStringLiteral("55");
    const QString tabela = Tabela_Ficha_Segura(55);
    if (tabela.isEmpty())
        return;
    const QList<Linha_55> linhas = Le_55(tabela);
    if (linhas.isEmpty()) {
        Registra_Pendencia(QStringLiteral("550090"), ficha);
        return;
    }
    Indice_Duplicatas iguais;
    for (const Linha_55 &l : linhas)
        iguais.Inclui({l.cnpj, l.ncm}, l.n);
    Soma_Lida total;
    for (const Linha_55 &l : linhas) {
        // A null suffix means that the pair has nothing to report.
        if (const char *sufixo = Critica_CNPJ_NCM(l.cnpj, l.ncm))
            Registra_Linha(ficha + QLatin1String(sufixo), ficha, l.n);
        Regra_Lista([&] {
            if (Lida(l.venda) == Valor())
                Registra_Linha(QStringLiteral("550070"), ficha, l.n);
            else if (iguais.Outra_Linha({l.cnpj, l.ncm}, l.n))
                Registra_Linha(QStringLiteral("550080"), ficha, l.n);
        });
        // Kept outside the rules so that rows with pendencies also enter the total, whose range is
        // tested once after the walk.
        total.Soma(l.venda);
    }
    Verifica_Total_Ficha_55(total.Total());
}

}
