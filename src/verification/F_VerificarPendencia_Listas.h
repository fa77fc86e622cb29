#pragma once
// What the checks of the record lists share: a list read once with its values
// bound, either walked forward or kept in memory, stored texts and amounts as
// the checks read them, running totals tested against the range of an amount
// in the declaration, the ways an issue of a list is recorded, and what the
// lists' checks take from the list routines.
#include "foundation/Banco.h"
#include "foundation/Cadeia.h"
#include "foundation/Criticas.h"
#include "foundation/User_Types_Public.h"
#include "platform/PreparedStatement.h"
#include "platform/RuntimeError.h"
#include "sheets/lists/RECB_Rotinas.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Celulas_Danificadas.h"
#include "sheets/model/Valor.h"

#include <QHash>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace F_VerificarPendencia {

// Calcula_Receita_Bruta_Total, the company's gross revenue as the list of
// sheet 54 computes it, is declared with that list (sheets/lists/RECB_Rotinas.h).

// A nature of operation (sheets 52, 53), trimmed, that is "00000" or not in
// CB_NATUREZA_OPERACAO (looked up bound, once per code and walk).
bool Natureza_Operacao_Invalida(const QString &codigo);

}

namespace F_VerificarPendencia::Listas {

// A query read forward once; a failing database is raised to the run.
using Banco::Consulta;

// A stored text as it stands; a Null is empty.
inline QString Texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// A rule of a list read a stored value that the check of stored values named
// damaged (Celulas_Danificadas): the value is named already, and the rule,
// which cannot judge it, records nothing.
struct Leu_Danificado
{
};

// Runs one rule of a list, of a row or across its rows: a rule that reads a
// damaged value is skipped, and the check goes on with the rest.
template <typename Regra>
void Regra_Lista(Regra &&regra)
{
    try {
        regra();
    } catch (const Leu_Danificado &) {
    }
}

// An amount a check reads ahead of its rules: none where the stored value was
// named damaged. Lida gives it to a rule, raising Leu_Danificado for none.
using Quantia_Lida = std::optional<Valor>;
inline Valor Lida(const Quantia_Lida &quantia)
{
    if (!quantia)
        throw Leu_Danificado{};
    return *quantia;
}

// An amount read for the rules that come later: a reading that meets a
// damaged value gives none.
template <typename Leitura>
Quantia_Lida Le_Quantia(Leitura &&leitura)
{
    try {
        return leitura();
    } catch (const Leu_Danificado &) {
        return std::nullopt;
    }
}

// The cells of one table that the check of stored values named damaged, taken
// once for a check that walks its rows: none in a run that named nothing.
class Danificadas_Tabela
{
public:
    Danificadas_Tabela() = default;
    explicit Danificadas_Tabela(const QString &tabela);

    bool Vazia() const { return celulas.isEmpty(); }
    // The table's one INTEGER PRIMARY KEY, the rows' id a reading finds them
    // by; empty when nothing of the table was named, or it has no such key.
    const QString &Chave() const { return chave; }
    // Whether the column of the stored row was named, or the row whole.
    bool Danificada(qint64 rowid, const QString &coluna) const
    {
        if (celulas.isEmpty())
            return false;
        const auto linha = celulas.constFind(rowid);
        return linha != celulas.cend() && (linha->contains(QString()) || linha->contains(coluna.toUpper()));
    }
    // Whether the row was named whole (a period or a column its sheet lacks).
    bool Linha_Inteira(qint64 rowid) const
    {
        const auto linha = celulas.constFind(rowid);
        return linha != celulas.cend() && linha->contains(QString());
    }
    // Raises Leu_Danificado for a cell named.
    void Confere(qint64 rowid, const QString &coluna) const
    {
        if (Danificada(rowid, coluna))
            throw Leu_Danificado{};
    }

private:
    QHash<qint64, QSet<QString>> celulas;
    QString chave;
};

// A query's columns, and the row's id after them (rowid) when the check of
// stored values named a cell of the table: a run that named none reads no id.
inline QString Com_Id(const QString &colunas, const Danificadas_Tabela &danificadas)
{
    return danificadas.Vazia() ? colunas : colunas + QStringLiteral(", rowid");
}

// The rows one query gave, kept in the order it gave them.
class Linhas_Lista
{
public:
    // Runs the query (values bound) and reads every row; a failing database
    // raises RuntimeError::Raised.
    static Linhas_Lista Le(const QString &sql, const QVariantList &valores);
    // Every row the executed query has left to give.
    static Linhas_Lista De_Consulta(QSqlQuery &q);
    // The same, of a query run through SQLite itself (select() done).
    static Linhas_Lista De_Consulta(PreparedStatement &q);

    int Quantidade() const { return int(linhas.size()); }
    bool Vazia() const { return linhas.isEmpty(); }
    // A field by its name in the query (any case); a name the query lacks is
    // a fault of the caller, raised (ItemNotFound).
    QVariant Campo(int linha, const char *campo) const;
    QVariant Campo(int linha, const QString &campo) const;
    // Whether the query gave the field (any case).
    bool Tem_Campo(const QString &campo) const { return Indice(campo) >= 0; }
    // The column of a name in any case; -1 when the query lacks it.
    int Indice(const QString &campo) const;
    // A field by its column, for a check that reads the same field of every row.
    const QVariant &Na_Coluna(int linha, int coluna) const { return linhas[linha][coluna]; }
    // The field as text without its blanks around; a Null is empty.
    QString Texto(int linha, const char *campo) const;
    // The field as text as stored; a Null is empty.
    QString Texto_Bruto(int linha, const char *campo) const;
    // The field as an amount; a Null or an empty text is 0, and a value beyond
    // the range of the type is held at its nearest end.
    Valor Numero(int linha, const char *campo) const;
    int Inteiro(int linha, const char *campo) const;

    // The rows are a table's, whose key (its one INTEGER PRIMARY KEY, the
    // row's id) the query gives: from now on a field read by name of a cell
    // the check of stored values named damaged, or of a row it named whole,
    // raises Leu_Danificado, for the rule that read it to be skipped. Rows
    // without their key are read as they are.
    void Da_Tabela(const QString &tabela);
    // Raises Leu_Danificado when the field of the row was named damaged.
    void Confere(int linha, int coluna) const;

private:
    int Coluna(const QString &campo) const;
    int Coluna(const char *campo) const;

    QHash<QString, int> posicao;   // lower-case name -> column
    QStringList nomes;             // upper-case, by column, where damaged cells are to be found
    Danificadas_Tabela danificadas;
    int colunaId = -1;
    // The names as the checks ask for them, found once: a check asks for a
    // field of every row.
    mutable QHash<QString, int> pedidos;
    mutable QHash<QByteArray, int> pedidosLatin1;
    QList<QVariantList> linhas;
};

// The query of the open declaration's rows of a sheet's data table
// (LimLegal::Monta_SQL_Ficha), narrowed to one sheet code of a shared table
// when `ficha` is given, in the order of the columns given. Empty when the
// schema lacks the table (reported once per run): the caller checks nothing.
struct Consulta_Lista
{
    QString sql;
    QVariantList valores;
    bool Valida() const { return !sql.isEmpty(); }
};
Consulta_Lista Monta_Consulta(int numeroFicha, const QString &ficha, const QString &ordem);

// A running sum of amounts, exact to four decimals, that remembers whether it
// ever left the range of the type.
class Total_Faixa
{
public:
    void Soma(Valor parcela);
    // Adds what the reading gives; a reading that meets a damaged value
    // (Leu_Danificado) leaves the total unknown, and the rules that read it
    // (Valor_Total, Fora_Faixa) raise Leu_Danificado in turn.
    template <typename Leitura>
    void Soma_Lida(Leitura &&leitura)
    {
        if (const Quantia_Lida parcela = Le_Quantia(leitura))
            Soma(*parcela);
        else
            danificada = true;
    }
    Valor Valor_Total() const;
    // Rounded to two decimals, outside -99.999.999.999,99 to 999.999.999.999,99.
    bool Fora_Faixa() const;

private:
    Valor soma;
    bool estourou = false;
    bool danificada = false;
};

// The code of a sheet pair's issue: the sheet code and four digits ("42" and
// "0030" give "420030").
QString Codigo(const QString &ficha, const char *sufixo);

// An issue of one row of a list: no position text but the row's line.
void Registra_Linha(const QString &codigo, const QString &ficha, int linha);
// An issue of one row with its own position text and line.
void Registra_Linha(const QString &codigo, const QString &ficha, const QString &sequencia, int linha);
// An issue of the whole sheet: the code and the sheet alone.
void Registra_Ficha(const QString &codigo, const QString &ficha);

// A sum of amounts in ten-thousandths, wide enough that no list of any size
// overflows it: a total far beyond the declaration's range is reported, not
// thrown. (Total_Faixa above is the running sum of the checks that keep it as
// an amount: it stays out of range once it has overflowed.)
using Montante = __int128;

// A stored value read as every stored value is (Campo_Entrega::Le_Valor): a
// blank counts 0, and a damaged one (no number, or none an amount holds) is
// kept far beyond the declaration's range, where the checks see it, never
// read as a figure of its own.
inline Valor Le_Valor(const Campo_Entrega::Leitura &leitura)
{
    if (!leitura.Danificado())
        return leitura.numero;
    constexpr qint64 Alem = 9'000'000'000'000'000'000;   // 9e14, in ten-thousandths
    return Valor::deBruto(leitura.texto.startsWith(u'-') ? -Alem : Alem);
}
inline Valor Le_Valor(const QVariant &v)
{
    return Le_Valor(Campo_Entrega::Le_Valor(v));
}

// A wide sum of amounts read ahead: unknown from the first amount named
// damaged on, and then its rules are skipped.
class Soma_Lida
{
public:
    void Soma(const Quantia_Lida &parcela)
    {
        if (parcela)
            total += parcela->bruto();
        else
            conhecida = false;
    }
    bool Conhecida() const { return conhecida; }
    // The sum; 0, inside any range, when unknown.
    Montante Total() const { return conhecida ? total : 0; }

private:
    Montante total = 0;
    bool conhecida = true;
};

// An amount of a query's row as Le_Valor reads it; none where the check of
// stored values named the cell damaged (the row's id in the query's column
// `id`, which Com_Id gives only then).
inline Quantia_Lida Le_Quantia_Da_Linha(const Danificadas_Tabela &danificadas, const QSqlQuery &q, int coluna, int id)
{
    if (!danificadas.Vazia() && danificadas.Danificada(q.value(id).toLongLong(), q.record().fieldName(coluna)))
        return std::nullopt;
    return Le_Valor(q.value(coluna));
}

// To two decimals, halves away from zero.
inline Montante Arredonda(Montante m)
{
    const Montante resto = m % 100;
    Montante r = m - resto;
    if (resto >= 50)
        r += 100;
    else if (resto <= -50)
        r -= 100;
    return r;
}

// Outside -99.999.999.999,99 .. 999.999.999.999,99.
inline bool Fora_Da_Faixa(Montante m)
{
    return m < Valor::minimoDeclaracao().bruto() || m > Valor::maximoDeclaracao().bruto();
}

// A column total, rounded to two decimals, outside the declaration's range.
inline bool Total_Fora_Da_Faixa(Montante total)
{
    return Fora_Da_Faixa(Arredonda(total));
}

// The rows of a list by a key of their fields (as stored): whether another
// row (another number) has the same key.
class Indice_Duplicatas
{
public:
    void Inclui(const QStringList &campos, int n) { numeros[Chave(campos)].append(n); }
    bool Outra_Linha(const QStringList &campos, int n) const
    {
        for (int outro : numeros.value(Chave(campos)))
            if (outro != n)
                return true;
        return false;
    }

private:
    static QString Chave(const QStringList &campos) { return campos.join(QChar(0x1f)); }
    QHash<QString, QList<int>> numeros;
};

// The first eight digits of the declarant's CNPJ.
inline QString Raiz_CNPJ_Declarante()
{
    return Cadeia::Apara(User_Types_Public::Declaracao_Corrente.Nu_CNPJ).left(8);
}

// The first finding on a company and its goods code, as the sheets of
// exporting companies (55, 56) check them: the code's last four digits
// ("0010" no CNPJ, "0020" invalid, "0030" the declarant's own root, "0040" no
// goods code, "0050" a code not of eight digits), or nothing.
inline const char *Critica_CNPJ_NCM(const QString &cnpjInformado, const QString &ncmInformado)
{
    const QString cnpj = Cadeia::Apara(cnpjInformado);
    const QString ncm = Cadeia::Apara(ncmInformado);
    if (cnpj.isEmpty())
        return "0010";
    if (!Criticas::Valida_CNPJ(cnpj))
        return "0020";
    if (cnpj.left(8) == Raiz_CNPJ_Declarante())
        return "0030";
    if (ncm.isEmpty())
        return "0040";
    if (Criticas::Classifica_Caracteres(ncm) != Criticas::SoDigitos || ncm.size() < 8)
        return "0050";
    return nullptr;
}

// A line's total outside the declaration's range: its text names the line,
// which the issue passes as its line.
inline const QString Codigo_Fora_Da_Faixa = QStringLiteral("001450");
// A column total of a list, or a stored value the delivery file cannot carry
// (Verifica_Valores_Gravados), outside the declaration's range: its text has
// no placeholder; the position names the line and column.
inline const QString Codigo_Total_Fora_Da_Faixa = QStringLiteral("001455");

}
