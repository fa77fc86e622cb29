// The checks of exports through exporting companies and of the amounts withheld at source (sheets 56 and 57).
//
// Each list is read once, in the order of its numbers; repeated rows, the
// keys of sheet 57 and the totals are found in memory.
#include "verification/F_VerificarPendencia.h"

#include "foundation/Cadeia.h"
#include "foundation/Criticas.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "verification/F_VerificarPendencia_Listas.h"

#include <QSet>

namespace F_VerificarPendencia {

namespace {

using namespace Listas;

// ---- Sheet 56 ------------------------------------------------------------------------------

// The amounts of the lists' rows: none where the stored value was named damaged.
struct Linha_56
{
    int n = 0;
    QString cnpj, ncm;
    Quantia_Lida compra, exportado;
};

QList<Linha_56> Le_56(const QString &tabela)
{
    // The damaged-value record is made before the query because Com_Id shapes the column list with
    // it, and both amounts of each row are then read against it.
    const Danificadas_Tabela danificadas(VarPublica::Tabela_Ficha[56]);
    // The table name goes in through arg, since SQL can't bind a name, while the declaration's key
    // is bound. Rows with the same N keep a steady order through rowid.
    QSqlQuery q = Consulta(QStringLiteral("SELECT ")
                               + Com_Id(QStringLiteral("N, Nu_CNPJ_Prod_Vendedor, Co_NCM, Valor_Compra, Valor_Exportado"),
                                        danificadas)
                               + QStringLiteral(" FROM %1 WHERE In_Declaracao = ? ORDER BY N, rowid").arg(tabela),
                           {User_Types_Public::Declaracao_Corrente.In_Declaracao});
    QList<Linha_56> linhas;
    // The five named columns are 0 to 4, so index 5 is the one that Com_Id adds after them. A
    // column added to the list moves that index too.
    while (q.next())
        linhas << Linha_56{q.value(0).toInt(), Texto(q.value(1)), Texto(q.value(2)),
                           Le_Quantia_Da_Linha(danificadas, q, 3, 5), Le_Quantia_Da_Linha(danificadas, q, 4, 5)};
    return linhas;
}

// Takes the sums in the wide type, so a total too large for a stored amount can still be tested.
// Two totals out of range give one finding, not two.
void Verifica_Totais_Ficha_56(Montante compras, Montante exportados)
{
    if (Total_Fora_Da_Faixa(compras) || Total_Fora_Da_Faixa(exportados))
        Registra_Pendencia(Codigo_Total_Fora_Da_Faixa, QStringLiteral("56"));
}

// ---- Sheet 57 ------------------------------------------------------------------------------

struct Linha_57
{
    int n = 0;
    QString cnpj, fonte, receita;
    bool orgaoPublico = false;
    Quantia_Lida rendimento, irrf, csllrf, contPrev;
};

QList<Linha_57> Le_57(const QString &tabela)
{
    const Danificadas_Tabela danificadas(VarPublica::Tabela_Ficha[57]);
    QSqlQuery q = Consulta(QStringLiteral("SELECT ")
                               + Com_Id(QStringLiteral("N, Nu_CNPJ, No_Fonte_Pagadora, Co_Receita_IRRF, In_Orgao_Publico, "
                                                       "Va_Rendimento_Bruto, Va_IRRF, Va_CSLLRF, Va_ContPrev"),
                                        danificadas)
                               + QStringLiteral(" FROM %1 WHERE In_Declaracao = ? ORDER BY N, rowid").arg(tabela),
                           {User_Types_Public::Declaracao_Corrente.In_Declaracao});
    // The ninth index is the column after the nine named ones (0 to 8), the one Com_Id adds. It
    // must follow any change to the column list.
    const auto quantia = [&](int coluna) { return Le_Quantia_Da_Linha(danificadas, q, coluna, 9); };
    QList<Linha_57> linhas;
    // The texts are trimmed here so that a field of blanks counts as empty in Critica_Fonte, and
    // so that a revenue code with stray spaces still matches the code sets and the duplicate key.
    while (q.next())
        linhas << Linha_57{q.value(0).toInt(),       Cadeia::Apara(Texto(q.value(1))),
                           Cadeia::Apara(Texto(q.value(2))), Cadeia::Apara(Texto(q.value(3))),
                           q.value(4).toInt() == 1,  quantia(5),
                           quantia(6),               quantia(7),
                           quantia(8)};
    return linhas;
}

// The revenue codes whose withholding of income tax, of CSLL or of the
// contribution is expected.
const QSet<QString> Codigos_IR{"0916", "0924", "1708", "3277", "3426", "5204", "5232", "5273", "5557", "5706",
                               "5928", "5936", "5944", "6800", "6813", "8045", "8468", "9385", "9999"};
const QSet<QString> Codigos_CSLL{"5952", "5987", "9998"};
const QSet<QString> Codigos_CSLL_Orgao_Publico{"4085", "4397"};
const QString Codigo_Contribuicao = QStringLiteral("2631");
const QString Codigo_Contribuicao_Orgao_Publico = QStringLiteral("2640");

// The leading digits of a code as a number; 0 without any.
qint64 Numero_Inicial(const QString &codigo)
{
    // Leading digits are taken until the first other character: "12A4" gives 12, and "A123" or
    // "0000" gives 0, which Critica_Fonte reports as a missing code.
    qint64 numero = 0;
    for (const QChar c : codigo) {
        if (c < u'0' || c > u'9')
            break;
        // The cap keeps a long run of digits from overflowing: a capped value times ten still fits
        // in 64 bits before it is cut back again.
        numero = std::min<qint64>(numero * 10 + (c.unicode() - u'0'), 1'000'000'000);
    }
    return numero;
}

// The identification of the paying source and of its income: the first
// finding, or nothing.
const char *Critica_Fonte(const Linha_57 &l, QSet<QString> &chaves)
{
    if (l.cnpj.isEmpty())
        return "570010";
    if (!Criticas::Valida_CNPJ(l.cnpj))
        return "570020";
    if (l.fonte.isEmpty())
        return "570030";
    if (l.fonte.size() <= 3)
        return "570040";
    if (Criticas::Classifica_Caracteres(l.fonte) == Criticas::SoDigitos)
        return "570050";
    if (Numero_Inicial(l.receita) == 0)
        return "570060";
    // The same source may appear once for each revenue code, so the key joins both. A row stopped
    // by an earlier test never gets here, so it neither claims a key nor counts as a repetition.
    const QString chave = l.cnpj + l.receita;
    if (chaves.contains(chave))
        return "570070";
    chaves.insert(chave);
    return nullptr;
}

// A rule that reads a damaged amount raises Leu_Danificado (Lida).
const char *Critica_Retencao(const Linha_57 &l)
{
    const Valor zero;
    // For a source that is not a public body, the code picks the one withheld amount that must not
    // be zero. The code is tested before Lida, so a damaged amount that the code doesn't call for
    // raises nothing.
    if (!l.orgaoPublico) {
        if (Lida(l.rendimento) == zero)
            return "570090";
        if (Codigos_IR.contains(l.receita) && Lida(l.irrf) == zero)
            return "570110";
        if (Codigos_CSLL.contains(l.receita) && Lida(l.csllrf) == zero)
            return "570120";
        if (l.receita == Codigo_Contribuicao && Lida(l.contPrev) == zero)
            return "570105";
        return nullptr;
    }
    // A public body with the declarant's own first eight CNPJ characters is refused before an
    // amount is read, so this finding comes out even when the row's amounts are damaged.
    if (l.cnpj.left(8) == Raiz_CNPJ_Declarante())
        return "570080";
    if (Lida(l.rendimento) == zero)
        return "570090";
    // These codes settle the row here: the CSLL alone is looked at, and the general rule at the
    // end is not reached.
    if (Codigos_CSLL_Orgao_Publico.contains(l.receita))
        return Lida(l.csllrf) == zero ? "570120" : nullptr;
    if (l.receita == Codigo_Contribuicao_Orgao_Publico)
        return Lida(l.contPrev) == zero ? "570105" : nullptr;
    // For the other codes one of the two amounts is enough: income tax of 0,00 with CSLL of 12,50
    // passes, and both at zero give the finding.
    return Lida(l.irrf) == zero && Lida(l.csllrf) == zero ? "570100" : nullptr;
}

// A column holding a damaged value has no total to test.
void Verifica_Totais_Ficha_57(const QList<Linha_57> &linhas)
{
    // Rows with findings are added as well. The gross income is not totalled.
    Soma_Lida irrf, csllrf, contPrev;
    for (const Linha_57 &l : linhas) {
        irrf.Soma(l.irrf);
        csllrf.Soma(l.csllrf);
        contPrev.Soma(l.contPrev);
    }
    if (Total_Fora_Da_Faixa(irrf.Total()) || Total_Fora_Da_Faixa(csllrf.Total())
        || Total_Fora_Da_Faixa(contPrev.Total()))
        Registra_Pendencia(Codigo_Total_Fora_Da_Faixa, QStringLiteral("57"));
}

}

void Verifica_Ficha_56()
{
    const QString ficha = QStringLiteral("56");
    const QString tabela = Tabela_Ficha_Segura(56);
    if (tabela.isEmpty())
        return;
    const QList<Linha_56> linhas = Le_56(tabela);
    // An empty list is a finding in itself and ends the check, as there are no rows or totals to
    // test.
    if (linhas.isEmpty()) {
        Registra_Pendencia(QStringLiteral("560090"), ficha);
        return;
    }
    // The index is filled with every row before the checks start, so each row of a repeated CNPJ
    // and NCM pair is reported, the first one included.
    Indice_Duplicatas iguais;
    for (const Linha_56 &l : linhas)
        iguais.Inclui({l.cnpj, l.ncm}, l.n);
    Soma_Lida compras, exportados;
    for (const Linha_56 &l : linhas) {
        // Critica_CNPJ_NCM gives just the end of the code, or null when both fields pass. The
        // sheet's number is put in front of it.
        if (const char *sufixo = Critica_CNPJ_NCM(l.cnpj, l.ncm))
            Registra_Linha(ficha + QLatin1String(sufixo), ficha, l.n);
        // This rule runs whatever the CNPJ and NCM test found, so a row can get two findings. A
        // row without values is not also reported as repeated, and a damaged amount read here
        // skips the repetition test too.
        Regra_Lista([&] {
            const bool semValores = Lida(l.compra) == Valor() && Lida(l.exportado) == Valor();
            if (semValores)
                Registra_Linha(QStringLiteral("560070"), ficha, l.n);
            else if (iguais.Outra_Linha({l.cnpj, l.ncm}, l.n))
                Registra_Linha(QStringLiteral("560080"), ficha, l.n);
        });
        // The sums stay outside the rule, so a row whose rule was skipped or reported still
        // reaches the totals.
        compras.Soma(l.compra);
        exportados.Soma(l.exportado);
    }
    Verifica_Totais_Ficha_56(compras.Total(), exportados.Total());
}

void Verifica_Ficha_57()
{
    // An empty code means that the sheet is not checked. Unlike sheet 56, a list without rows gets
    // no empty-sheet finding here.
    const QString ficha = Obtem_Codigo_Ficha(QStringLiteral("57"));
    if (ficha.isEmpty())
        return;
    const QString tabela = Tabela_Ficha_Segura(57);
    if (tabela.isEmpty())
        return;
    const QList<Linha_57> linhas = Le_57(tabela);
    // The keys (CNPJ and revenue code) of the rows that reached the duplicate
    // test: the first row of a key keeps it.
    QSet<QString> chaves;
    for (const Linha_57 &l : linhas) {
        // A finding on the source leaves the amounts unread, so each row gets at most one code. If
        // a damaged amount raises inside the rule, the code stays null and nothing is recorded.
        const char *codigo = Critica_Fonte(l, chaves);
        Regra_Lista([&] {
            if (!codigo)
                codigo = Critica_Retencao(l);
        });
        if (codigo)
            Registra_Linha(QString::fromLatin1(codigo), ficha, l.n);
    }
    Verifica_Totais_Ficha_57(linhas);
}

}
