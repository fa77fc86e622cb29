#pragma once
#include "F_ImprimirDeclaracao.h"
#include "sheets/model/Valor.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <functional>

// The frame that every printer of a record list follows, configured by a
// description of the sheet: the sheet's page header, then each record as a
// block of labelled lines, a new header only when the line budget has passed
// the sheet's limit and a record follows, and on the lists with amounts a
// totals block after the last record.
//
// The budget counts notional lines (the sheet's step per record), not the
// printed height: a wrapped name does not count, and a block longer than what
// is left of the page goes on past its end by the surface's own overflow.
namespace Lista_Impressa {

using F_ImprimirDeclaracao::Registros;

// A total of the totals block: its label (a second line when the label takes
// two, printed after moving `desce` lines down to `coluna`) and the amount
// column it sums.
struct Total
{
    QString campo;
    QString rotulo;
    QString segundaLinha = {};
    double desce = 0;
    double coluna = 3;
};

struct Descricao
{
    QString rotina = {};           // the printer's name, for the error messages
    QString ficha = {};            // the dictionary's code and every page header's
    int limite = 0;                // a new page before a record once the budget passes it
    // Prints the record's block and gives what the budget grows by.
    std::function<int(const Registros &)> bloco = {};
    // The moves down after the first page header and after every later one.
    double preparacaoPrimeira = 0;
    double preparacaoSeguinte = 0;
    // Rows of a shared table whose In_Ficha is not the sheet's code are passed
    // over: neither printed nor counted nor summed.
    bool porFicha = false;
    // The budget kept in F_ImprimirDeclaracao::Linhas_Pagina instead of the call.
    bool orcamentoDaExecucao = false;
    // The amounts summed record by record, in the order the totals block shows them.
    QList<Total> totais = {};
    // A totals block of the sheet's own, given the sums; none: the usual one.
    std::function<void(const QList<Soma_Armazenada> &)> blocoTotais = {};
};

// Prints the records from the cursor's row to its end as the description says.
// Nothing once the run is cancelled, and no totals block when it was cancelled
// before the end. A stored amount beyond what an amount holds (a damaged row)
// prints in full digits, and so does a total it takes beyond; a stored text
// that is no number prints as stored and leaves its total blank
// (Impressao_Registros::Acumula). A failure (the
// database) is reported through Impressao::Trata_Erro_Impressao and ends the
// sheet without its totals; the run goes on.
void Imprime(const Descricao &lista, Registros &registros);

// A block of a fixed step.
template <class Bloco>
std::function<int(const Registros &)> Passo(int passo, Bloco bloco)
{
    return [passo, bloco](const Registros &r) {
        bloco(r);
        return passo;
    };
}

// ---------------------------------------------------------------- the display patterns

inline constexpr QStringView Padrao_Quantia = u"##,###,###,###,##0.#0";
inline constexpr QStringView Padrao_Quantia_Curta = u"#,###,##0.#0";
inline constexpr QStringView Padrao_Percentual_Curto = u"#0.#0";
inline constexpr QStringView Padrao_Percentual = u"##0.#0";
inline constexpr QStringView Padrao_CNAE = u"@@.@@-@/@@";

// ---------------------------------------------------------------- the fields of a record
// A field without a value (null) prints as nothing.

// The field's text as stored.
QString Texto(const Registros &r, const QString &campo);
// The order number with at least that many digits, zero-filled ("000", "0000").
QString Ordem(const Registros &r, const QString &campo, int digitos);
// An amount in a number pattern; a damaged stored value (no number, or one
// no amount holds) prints as stored (Impressao_Registros::Montante).
QString Quantia(const Registros &r, const QString &campo, QStringView padrao = Padrao_Quantia);
// The trimmed text placed in a character pattern (a date, an NCM code).
QString Padrao(const Registros &r, const QString &campo, QStringView padrao);
QString Padrao(const QString &texto, QStringView padrao);
// A person's or company's number: 11 characters as a CPF, 14 as a CNPJ, any
// other length (and 11 where only a CNPJ is admitted) as nothing.
QString Documento(const Registros &r, const QString &campo, bool soCNPJ = false);
// The trimmed name of the code in its code table; "" for a code without a row.
// Each name is read once in a printer's call.
QString Nome(const QString &tabela, const QString &chave, const QString &campo, const QVariant &codigo);
// The printed name of a country code (RetornaDados::Obtem_Nome_Codigo_Tabela, kind 2).
QString Nome_Pais(const QString &codigo);
// "SIM" for a field holding "1", "NÃO" otherwise.
QString Sim_Nao(const Registros &r, const QString &campo);

// ---------------------------------------------------------------- the moves of a block

// An item's start: a quarter line down, at the column.
void Item(double coluna = 3);
// Down by the lines, at the column (the column kept when not given).
void Desce(double linhas, double coluna);
void Desce(double linhas);
// The text where the position is, staying on the line.
void Escreve(const QString &texto);
// The text where the position is, ending the line.
void Linha(const QString &texto);
// The text from the column, ending the line.
void Em(double coluna, const QString &texto);
// The text right-aligned one column short of the right edge, ending the line.
void Direita(const QString &texto);
// The text word-wrapped at the width, every piece from the column; the number
// of lines printed.
int Quebrado(double largura, const QString &texto, int coluna);
void Linha_Vazia();
// The label, then the amount to the right.
void Rotulo_Valor(const QString &rotulo, const QString &valor);
// A label of two lines: the first ends its line, the second follows `desce`
// lines down at the column, then the amount to the right.
void Rotulo_Duplo(const QString &primeira, double desce, double coluna, const QString &segunda, const QString &valor);

}
