#pragma once
// What the sheet writer and the parent writers share, inside the delivery module.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

#include "platform/ValueRow.h"

namespace F_GravarDeclaracao {

// A column's value as the database keeps it, read without a QVariant: a
// sheet's rows are read whole, 385,000 values in the largest declaration.
// A text is held in the store of the rows it was read with.
struct Celula_Linha
{
    enum Tipo : quint8 { Nulo, Inteiro, Real, Texto, Bytes };
    Tipo tipo = Nulo;
    qint32 tamanho = 0;              // Texto: its UTF-16 units
    union {
        qint64 inteiro = 0;
        double real;
        const char16_t *texto;
        const QByteArray *bytes;
    };
    // The text (empty for any other value).
    QStringView vista() const { return tipo == Texto ? QStringView(texto, tamanho) : QStringView(); }
    // The value as PreparedStatement::value() gives it (a NULL as a null QString).
    QVariant variante() const;
};

// The rows read for one or several sheets of a table: the table's columns,
// and every row's values one after the other, texts and bytes in a store of
// their own. Its rows' values stay where they are for its whole life.
class Armazem_Linhas;

// A row of a sheet's table as the writer reads it: the values at the places
// of the table's columns, names found without regard to case (as ValueRow).
class Linha_Ficha
{
public:
    Linha_Ficha() = default;
    Linha_Ficha(const Armazem_Linhas *armazem, const Celula_Linha *celulas, int quantas)
        : armazem(armazem), celulas(celulas), quantas(quantas)
    {
    }
    int count() const { return quantas; }
    const QStringList &colunas() const;
    QString fieldName(int i) const { return colunas().value(i); }
    int indexOf(QLatin1String nome) const;
    bool contains(QLatin1String nome) const { return indexOf(nome) >= 0; }
    // The value at a place; nullptr beyond the row.
    const Celula_Linha *celula(int i) const { return i >= 0 && i < count() ? &celulas[i] : nullptr; }
    QVariant value(int i) const;
    QVariant value(QLatin1String nome) const { return value(indexOf(nome)); }
    // The row with its values as QVariants, for the messages that name its fields.
    ValueRow valueRow() const;

private:
    const Armazem_Linhas *armazem = nullptr;
    const Celula_Linha *celulas = nullptr;
    int quantas = 0;             // the store's columns
};

// The rows of a sheet in writing order, with the store that holds their values.
struct Linhas_Ficha
{
    std::shared_ptr<const Armazem_Linhas> armazem;
    QList<Linha_Ficha> linhas;
};

}

namespace F_GravarDeclaracao::Fichas {

// The rows of a sheet's table whose key column holds the value (and, when
// given, whose In_Ficha is the sheet code), in the order given and then by
// the row's own key, so that rows that tie come out the same at every
// writing. The table name is checked against the schema; a table the
// database lacks is reported naming the sheet. A failing query goes to the
// central error routine and is run again while the user asks for it.
// Nothing when the rows cannot be read (the user was told).
std::optional<QList<ValueRow>> Le_Linhas(const QString &ficha, const QString &tabela, const char *colunaChave,
                                        const QVariant &chave, const QString &inFicha, const QString &ordem);

// The same rows as the writer reads them.
std::optional<Linhas_Ficha> Le_Linhas_Ficha(const QString &ficha, const QString &tabela, const char *colunaChave,
                                            const QVariant &chave, const QString &inFicha, const QString &ordem);

// The same for the rows of several sheets kept in one table (In_Ficha one of
// inFichas), read at once: the rows of each sheet, in the order of inFichas,
// exactly as Le_Linhas would give them for that sheet.
std::optional<QList<Linhas_Ficha>> Le_Linhas_Fichas(const QString &ficha, const QString &tabela,
                                                    const char *colunaChave, const QVariant &chave,
                                                    const QStringList &inFichas, const QString &ordem);

// Tells the user that the writing stops at a sheet, for a reason that is not
// about one row's field (a table or layout the database lacks).
void Interrompe(const QString &ficha, const QString &motivo);

// Refuses, naming the first, a row of the child sheets of a parent sheet
// (filhos) whose key points at no parent (Linhas_Sem_Pai): no parent's
// record would carry it, and the file would leave it out without a word.
// Whether one was refused.
bool Recusa_Filhos_Sem_Pai(const QString &fichaPai, const QStringList &filhos);

}
