/*
 * Works out how a sheet's grid is divided into periods and value columns, and afterwards tells
 * what a given grid column stands for. A table maps the sheet code to a kind of period and a
 * column count; Define_Periodo_Ficha resolves these for the open declaration and leaves them in
 * VarPublica. Monta_Colunas_Periodo then combines the count with the declaration's months or the
 * sheet's period mask, building the columns from grid column 2 on. On the way it rewrites
 * Trimestres_Ficha and, for the estimate sheets, Meses_Ativos. The lookups by column read that
 * shared state back, so their answers hold only for the sheet laid out last.
 */
#include "Config_Fichas.h"

#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

#include <QVariant>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace Config_Fichas {

namespace {

// Within a period of three value columns, column mod 3 gives 2, 3, 1.
int Coluna_Valor_Tres(int coluna)
{
    static constexpr int porResto[3] = {2, 3, 1};
    // The remainder of a negative number is negative in C++; adding 3 and reducing again keeps the
    // index within 0 to 2 (column -1 gives index 2). Columns 2, 3, 4, 5 give 1, 2, 3, 1.
    return porResto[((coluna % 3) + 3) % 3];
}

bool Ficha_Estimativa(const QString &ficha)
{
    return ficha == u"11" || ficha == u"16";
}

// The month of a ddmm text (its third and fourth characters); 0 when none.
int Mes_Ddmm(const QString &ddmm)
{
    return ddmm.mid(2, 2).trimmed().toInt();
}

// Positions count from 1, as quarters and months do. A position outside the mask reads as
// unmarked, so a short or empty mask needs no check by the caller.
QChar Marca(const QString &mascara, int posicao)
{
    return posicao >= 1 && posicao <= mascara.size() ? mascara[posicao - 1] : QChar(u'0');
}

// The declaration's year as the sheets show it: the calendar year, or the
// exercise year in a special situation.
QString Ano_Declaracao()
{
    return User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed() == u"0" ? VarPublica::Ano_Calendario
                                                                                           : VarPublica::Ano_Exercicio;
}

// The captions of an annual layout.
void Titula_Anual(const QString &ficha, Colunas_Periodo &layout)
{
    // The caption rules are chosen by the number of columns already in the layout. A sheet that
    // matches no rule keeps its titulo unset, which leaves the form's own caption in place.
    const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    auto &colunas = layout.colunas;
    const int valores = static_cast<int>(colunas.size());
    if (valores == 1) {
        if (ficha.startsWith(u"17"))
            colunas[0].titulo = d.Ds_Cabec_Col1;
        else if (ficha == u"68B" || ficha.startsWith(u"69"))
            colunas[0].titulo = Ano_Declaracao();
        else
            colunas[0].titulo = QStringLiteral(" ");
        return;
    }
    if (valores == 2) {
        if (ficha == u"17R" || ficha == u"67B") {
            layout.semTitulosDivisoes = true;
            layout.ajusteGrade = ficha == u"17R" ? 5 : 0;
            colunas[0].titulo = d.Ds_Cabec_Col1;
            colunas[1].titulo = d.Ds_Cabec_Col2;
        } else if (ficha.startsWith(u"36") || ficha.startsWith(u"37")) {
            // The first 22 characters of the first heading caption both columns;
            // each heading's rest captions its own.
            layout.tituloValores = d.Ds_Cabec_Col1.left(22);
            colunas[0].titulo = d.Ds_Cabec_Col1.mid(22);
            colunas[1].titulo = d.Ds_Cabec_Col2.mid(22);
        }
        return;
    }
    if (valores == 3 && (ficha == u"21" || ficha == u"22")) {
        colunas[0].titulo = d.Ds_Cabec_Col1;
        colunas[1].titulo = d.Ds_Cabec_Col2;
        colunas[2].titulo = d.Ds_Cabec_Col3;
    }
}

}

Forma_Periodo Forma_Periodo_Ficha(const QString &ficha)
{
    struct Grupo
    {
        const char16_t *tipo;
        short valores;
        std::initializer_list<const char16_t *> fichas;
    };
    static const Grupo grupos[] = {
        {u"TA", 2, {u"04A", u"04AR", u"05A", u"05AR", u"05B", u"05C", u"06AR", u"07AR", u"09AR", u"17R", u"27"}},
        {u"TA", 1, {u"04B", u"04C", u"06A", u"06B", u"06C", u"07A", u"07B", u"07C", u"08", u"09A", u"09B",
                    u"09C", u"10", u"12A", u"12B", u"13", u"17", u"18B"}},
        {u"M", 1, {u"11", u"16", u"68A"}},
        {u"T", 1, {u"14A", u"14B", u"15", u"18A"}},
        {u"A", 3, {u"21", u"22"}},
        {u"A", 1, {u"29A", u"29B", u"35", u"38", u"38A", u"39", u"40", u"46", u"47", u"48", u"49", u"50", u"51",
                   u"67A", u"68B", u"69", u"70"}},
        {u"A", 2, {u"36A", u"36B", u"36C", u"36D", u"36E", u"37A", u"37B", u"37C", u"37D", u"37E", u"67B"}},
    };
    // Codes must match in full, so "17" and "17R" are separate entries with different column
    // counts.
    for (const Grupo &g : grupos)
        for (const char16_t *codigo : g.fichas)
            if (ficha == QStringView(codigo))
                return {QString::fromUtf16(g.tipo), g.valores};
    return {};
}

bool Define_Periodo_Ficha(const QString &ficha)
{
    const Forma_Periodo forma = Forma_Periodo_Ficha(ficha);
    if (forma.tipo.isEmpty())
        return false;
    QString tipo = forma.tipo;
    // "TA" is resolved here because the layout and the column lookups test only for "A", "T" and
    // "M".
    if (tipo == u"TA")
        tipo = User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao.trimmed() == u"1" ? QStringLiteral("A")
                                                                                        : QStringLiteral("T");
    VarPublica::Tipo_Periodo = tipo;
    VarPublica::Valores_Por_Periodo = forma.valores;
    return true;
}

bool Ficha_Sem_Periodos(const QString &ficha)
{
    const Forma_Periodo forma = Forma_Periodo_Ficha(ficha);
    if (forma.tipo.isEmpty())
        return false;
    // The kind is used unresolved: "TA" and "A" sheets go by the quarter mask just as "T" does, so
    // this can be asked before Define_Periodo_Ficha has run.
    const QString mascara = forma.tipo == u"M" ? Banco::Obtem_Mascara_Meses_Ficha(ficha).left(12)
                                               : Banco::Obtem_Mascara_Trimestres_Ficha(ficha).left(4);
    return !mascara.contains(u'1');
}

int Converte_Mes_Trimestre(int mes)
{
    // The division must stay in floating point for the rounding to work: month 3 gives 1.33, so 1,
    // and month 4 gives 1.67, so 2. Integer division would put month 4 in quarter 1.
    return static_cast<int>(std::lround((mes - 2) / 3.0 + 1));
}

// First finds which period of the grid the column falls in, then walks the mask to that marked
// quarter. With one value column and the mask "0110", column 3 is the second period, so the result
// is quarter 3.
int Obtem_Trimestre_Coluna(int coluna)
{
    int n = 0;
    switch (VarPublica::Valores_Por_Periodo) {
    case 1: n = coluna - 1; break;
    case 2: n = coluna / 2; break;
    case 3: n = (coluna + 1) / 3; break;
    default: return 0;
    }
    if (n <= 0)
        return 0;
    const QString &trimestres = VarPublica::Trimestres_Ficha;
    for (int q = 1; q <= trimestres.size(); ++q)
        if (trimestres[q - 1] == u'1' && --n == 0)
            return q;
    return 0;
}

// Sheets 11 and 16 may skip months, so the column indexes Meses_Ativos; the other sheets count on
// from the initial month (March and column 4 give 5). The clamp means that a column outside the
// layout still yields a month from 1 to 12, never 0 as a sign of error.
int Obtem_Mes_Coluna(int coluna, const QString &ficha)
{
    int mes = 0;
    if (Ficha_Estimativa(ficha)) {
        if (Banco::Obtem_Mascara_Meses_Ficha(ficha).contains(u'1')) {
            const int k = coluna - 1;
            mes = k >= 1 && k < Meses_Ativos.size() ? Meses_Ativos[k] : 0;
        }
    } else {
        mes = Mes_Ddmm(User_Types_Public::Declaracao_Corrente.Da_Periodo_Inicial) + coluna - 2;
    }
    return std::clamp(mes, 1, 12);
}

int Obtem_Coluna_Valor(int coluna, const QString &tipoPeriodo)
{
    const int valores = VarPublica::Valores_Por_Periodo;
    if (tipoPeriodo == u"M")
        return valores == 2 && coluna % 2 != 0 ? 2 : 1;
    return tipoPeriodo == u"T" || tipoPeriodo == u"A" ? Coluna_Valor_Grade(coluna) : 0;
}

int Coluna_Valor_Grade(int coluna)
{
    switch (VarPublica::Valores_Por_Periodo) {
    case 1: return 1;
    case 2: return coluna % 2 != 0 ? 2 : 1;
    case 3: return Coluna_Valor_Tres(coluna);
    default: return 0;
    }
}

int Obtem_Captacao_Celula(int linha, int coluna)
{
    const int k = Coluna_Valor_Grade(coluna);
    // The test for 0 has to come before the lookup, since Captacao(0) would be the negative index
    // -3.
    if (k == 0 || linha < 0 || linha >= VarPublica::Linhas_Ficha.size())
        return 0;
    return VarPublica::Linhas_Ficha.at(linha)[Col_Linha::Captacao(k)].toInt();
}

int Obtem_Decendio_Coluna(int coluna)
{
    // The 36 columns from 2 to 37 are twelve groups of three: column 4 gives 3 and column 5 starts
    // again at 1.
    return coluna >= 2 && coluna <= 37 ? (coluna - 2) % 3 + 1 : 0;
}

// Settles the first and last period, then appends the columns period by period, then captions
// them. The number of value columns comes from VarPublica, not from the sheet code, so it must
// have been set for this same sheet.
Colunas_Periodo Monta_Colunas_Periodo(const QString &tipoPeriodo, const std::optional<QString> &codigo)
{
    const QString ficha = codigo.value_or(VarPublica::Ficha_Corrente);
    const tpDeclaracao &declaracao = User_Types_Public::Declaracao_Corrente;
    tpDefinicaoFicha &definicao = User_Types_Public::Definicao_Ficha;
    const int valores = VarPublica::Valores_Por_Periodo;
    const bool estimativa = Ficha_Estimativa(ficha);

    Colunas_Periodo layout;
    layout.ocultaColunas = VarPublica::Verificacao_Em_Curso == 0;
    VarPublica::Trimestres_Ficha = QStringLiteral("0000");

    // The range of periods.
    int primeiro = 0;
    // The range starts out empty, so an unknown kind of period or a mask without marks produces no
    // columns.
    int ultimo = -1;
    QString meses;
    if (tipoPeriodo == u"M") {
        if (estimativa) {
            meses = Banco::Obtem_Mascara_Meses_Ficha(ficha);
            // The leading 0 makes the months start at index 1, matching the column minus 1 in
            // Obtem_Mes_Coluna. With March and October marked the list is 0, 3, 10, and grid
            // column 3 is October.
            Meses_Ativos = {0};
            for (int m = 1; m <= 12; ++m)
                if (Marca(meses, m) == u'1')
                    Meses_Ativos.append(m);
            if (Meses_Ativos.size() > 1) {
                primeiro = Meses_Ativos[1];
                ultimo = Meses_Ativos.last();
            }
        } else {
            primeiro = Mes_Ddmm(declaracao.Da_Periodo_Inicial);
            ultimo = Mes_Ddmm(declaracao.Da_Periodo_Final);
        }
    } else if (tipoPeriodo == u"T") {
        VarPublica::Trimestres_Ficha = Banco::Obtem_Mascara_Trimestres_Ficha(ficha);
        // indexOf counts from 0 and gives -1 when nothing is found, so adding 1 yields the
        // quarter, or 0 for a mask without marks.
        primeiro = static_cast<int>(VarPublica::Trimestres_Ficha.indexOf(u'1')) + 1;
        ultimo = static_cast<int>(VarPublica::Trimestres_Ficha.lastIndexOf(u'1')) + 1;
        VarPublica::Trimestre_Corrente = static_cast<short>(primeiro);
        if (primeiro == 0)
            ultimo = -1;
    } else if (tipoPeriodo == u"A") {
        // For an annual sheet the months only decide whether the loop below is entered; its first
        // pass adds all the columns and leaves.
        primeiro = Mes_Ddmm(declaracao.Da_Periodo_Inicial);
        ultimo = Mes_Ddmm(declaracao.Da_Periodo_Final);
        // Marking the fourth quarter alone makes Obtem_Trimestre_Coluna answer 4 for the columns
        // of an annual sheet.
        VarPublica::Trimestres_Ficha = QStringLiteral("0001");
    }

    // The grid columns, period after period.
    int proxima = 2;
    // The pointer returned goes into the list and may dangle after the next append, so a column's
    // captions must be set before another column is added.
    auto acrescenta = [&](int trimestre, int mes, int colunaValor) {
        Coluna_Grade c;
        c.coluna = proxima++;
        c.trimestre = trimestre;
        c.mes = mes;
        c.colunaValor = colunaValor;
        layout.colunas.append(c);
        return &layout.colunas.last();
    };
    for (int p = primeiro; p <= ultimo; ++p) {
        if (tipoPeriodo == u"T") {
            if (Marca(VarPublica::Trimestres_Ficha, p) != u'1')
                continue;
            if (valores == 1) {
                acrescenta(p, 0, 1)->titulo = Geral::Monta_Titulo_Trimestre(p);
            } else if (valores == 2) {
                // A quarter marked in In_Periodos_Estimativa gives its own title, any other the
                // title of the sheet's first marked quarter. The caption is overwritten on each
                // pass, so the last marked quarter decides it.
                const int titular =
                    Marca(declaracao.In_Periodos_Estimativa, p) == u'1' ? p : VarPublica::Trimestre_Corrente;
                layout.tituloValores = Geral::Monta_Titulo_Trimestre(titular);
                const QString periodo = Geral::Monta_Titulo_Trimestre(p);
                Coluna_Grade *c1 = acrescenta(p, 0, 1);
                c1->titulo = definicao.Ds_Cabec_Col1;
                c1->tituloPeriodo = periodo;
                Coluna_Grade *c2 = acrescenta(p, 0, 2);
                c2->titulo = definicao.Ds_Cabec_Col2;
                c2->tituloPeriodo = periodo;
            }
        } else if (tipoPeriodo == u"M") {
            // The range runs from the first to the last marked month, so the unmarked months
            // between them are skipped here.
            if (estimativa && Marca(meses, p) != u'1')
                continue;
            const QString nome = p >= 0 && p < int(VarPublica::Nomes_Meses.size()) ? VarPublica::Nomes_Meses[p]
                                                                                     : QString();
            acrescenta(0, p, 1)->titulo = nome.trimmed();
        } else if (tipoPeriodo == u"A") {
            // One period, stored as the fourth quarter, whatever the months.
            for (int v = 0; v < valores; ++v)
                acrescenta(4, 0, valores == 3 ? Coluna_Valor_Tres(proxima) : v + 1);
            // Must follow the loop that appends the columns, because the captions are chosen by
            // their number.
            Titula_Anual(ficha, layout);
            break;
        }
    }

    if (!layout.colunas.isEmpty())
        definicao.Nu_Max_Colunas = static_cast<short>(layout.colunas.last().coluna);
    if (!codigo)
        Aplica_Colunas_Grade(layout);
    return layout;
}

}
