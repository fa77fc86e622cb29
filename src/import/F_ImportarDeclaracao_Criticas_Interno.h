#pragma once
// What the two halves of the cross checks share: the row under test with its
// pendency key, the reading of its fields, the bound queries on the rows
// already imported and on the code tables, the dates of the declaration and
// the walk over a line sheet's stored fields.
#include "delivery/F_ImportarDeclaracao_Leiaute.h"
#include "F_ImportarDeclaracao_Registro.h"
#include "sheets/model/Valor.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>

namespace F_ImportarDeclaracao::Criticas_Internas {

// The row under test and the key its pendencies carry. Every field is read by
// name; a name the row lacks is a run-time error (ItemNotFound), as it would
// be for a table that lost a column.
class Teste
{
public:
    // The sheet code is referred to, not copied: it outlives the tests.
    Teste(const QString &ficha, tpRegistro &linha) : m_ficha(ficha), m_linha(linha) {}

    // Made only for a pendency: most records fail no test.
    QString chave() const;
    const QString &ficha() const { return m_ficha; }
    tpRegistro &linha() const { return m_linha; }

    // Records one error pendency of the record and refuses it.
    void recusa(int campo, const char *codigo) const;
    // Records it when the test fails; gives back whether it failed.
    bool falha(bool condicao, int campo, const char *codigo) const;
    // For a condition that the verification only warns about, or lets
    // through: a warning pendency when it holds, and the record is kept, so
    // that a declaration written with it comes back whole. Gives back whether
    // it held.
    bool aponta(bool condicao, int campo, const char *codigo) const;

    QVariant valor(const QString &campo) const;
    QString texto(const QString &campo) const;        // trimmed
    QString bruto(const QString &campo) const;        // as stored
    int numero(const QString &campo) const;           // the text read as a number; 0 when it is none
    Valor va(const QString &campo) const;
    bool zero(const QString &campo) const { return va(campo) == Valor(); }
    // A yes/no field holds yes when it is not zero.
    bool sim(const QString &campo) const { return !zero(campo); }
    // Whether the text is one of the codes given.
    bool em(const QString &campo, std::initializer_list<const char *> codigos) const;

private:
    const QString &m_ficha;
    tpRegistro &m_linha;
};

// The name of a line field: "Linha_" and the line number in two digits at least.
QString Linha(int numero);

// An amount as the row holds it: a number, or a text with "." or the regional comma.
Valor Como_Valor(const QVariant &valor);
bool Um_De(const QString &texto, std::initializer_list<const char *> codigos);

// One equality (or, with `diferente`, one inequality) of a query on a table.
struct Condicao
{
    QString coluna;
    QVariant valor;
    bool diferente = false;
};

// The rows of a table that hold every condition; the table and column names are
// checked against the schema and the values bound. A name not in the schema or
// a failing query raises RuntimeError::Raised.
int Conta(const QString &tabela, const QList<Condicao> &condicoes);
bool Existe(const QString &tabela, const QList<Condicao> &condicoes);
// The first of those rows in the table's stored order.
std::optional<QSqlRecord> Primeira(const QString &tabela, const QList<Condicao> &condicoes);
// The same row with only the fields named (checked against the schema as the
// conditions are): a record of every field costs most of the reading.
std::optional<QSqlRecord> Primeira(const QString &tabela, const QList<Condicao> &condicoes, const QStringList &campos);
// Existe and Primeira keep the answers of the code tables (CB_...) during a
// run; this drops them (at a run's start and end).
void Esquece_Consultas_De_Codigo();
// The texts kept for the lists' checks belong to one run: a run's end drops
// them, even where the readings are kept from one run to the next.
void Esquece_Textos_Listas();
// The condition on the declaration being imported.
Condicao Da_Declaracao();

// A DDMM date of the declaration (or of a row) with the year given appended.
QString Com_Ano(const QString &ddmm, const QString &ano);
// Compara_Datas on eight-digit dates: A after B, A before B. Blank or unusable
// dates are neither.
bool Depois(const QString &a, const QString &b);
bool Antes(const QString &a, const QString &b);

// The first eight characters of a CNPJ.
QString Raiz(const QString &cnpj);
QString Raiz_Declarante();

// Walks the stored fields of the row from the layout's first table field to its
// last, the layout row in step from the one of the first stored field; the
// visitor gets the field's index in the row and its layout row. A layout
// without that row, or a row shorter than the layout says, is a run-time error.
void Percorre_Campos(const tpRegistro &linha,
                     const std::function<void(int indice, const tpCampoLeiaute &campo)> &visita);

// Runs the tests of a record; a run-time error inside goes to the import's read
// error handler. When the user asks for the step again the record is tested
// again from its first test, on the row as it came in and with the pendencies
// and the refusal of the failed attempt taken back, so that no pendency is
// written twice and the read position stays past the record. Given up, the
// pendencies written stay and the record is refused.
void Com_Repeticao(tpRegistro &linha, const std::function<void()> &testes);

// The tests of sheets 41 to 70, without a handler of their own.
void Testes_Parte2(const QString &ficha, tpRegistro &linha);

}
