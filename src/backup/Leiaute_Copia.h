#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// How a backup copy lays out a row of a declaration table: the fields in the
// table's column order, each at a fixed width given by its type, without
// separators. The writer and the reader of copies share these rules.
namespace Leiaute_Copia {

// The field types a copy can hold, numbered as the copies have always numbered
// them; Outro is any other declared type, which a copy cannot hold.
enum class Tipo { Outro = 0, Boolean = 1, Byte = 2, Integer = 3, Long = 4, Single = 6, Double = 7, Text = 10 };

struct Campo
{
    QString nome;
    Tipo tipo = Tipo::Outro;
    int tamanho = 0;          // the declared size of a Text
    QString declarado;        // the declared type, as the schema has it
    bool automatico = false;  // an automatic number (INTEGER PRIMARY KEY): a new row gets a new one
};

// A declaration table of a copy: its two-digit number ("01" to "71"), its
// name and its fields.
struct Tabela
{
    QByteArray numero;
    QString nome;
    QList<Campo> campos;
};

// The field of a column by its declared type ("TEXT(14)", "BYTE", "INTEGER",
// "LONG", "SINGLE", "DOUBLE", "BOOLEAN"). A key declared INTEGER PRIMARY KEY
// (an automatic number, as SQLite requires it declared) is a Long.
Campo Descreve(const QString &nome, const QString &declarado, bool chavePrimaria);
// The fields of a table in column order; empty for a table the database lacks.
QList<Campo> Campos_Tabela(const QSqlDatabase &db, const QString &tabela);

// The 71 declaration tables in the copy's fixed order (Banco::Lista_Tabelas_Declaracao),
// each with its fields. A table the database lacks is raised
// (RuntimeError::Raised, TableNotFound).
QList<Tabela> Descreve_Tabelas(const QSqlDatabase &db);

// The parent/child groups: from the first table after the accounting ones
// whose name begins with "TC" (60) up to the last but one, each run of tables
// whose names share their first three characters is a group; its first table
// holds the parents, the others their children, each child row led by its
// parent's key. Numbers count from 1.
int Primeira_Tabela_Grupo(const QList<Tabela> &tabelas);
// The number after the last table of the group that begins at `primeira`.
int Fim_Grupo(const QList<Tabela> &tabelas, int primeira);

// The width of a field in a line: Boolean 1, Byte 3, Integer 9, Long 10,
// Single 14, Double 18, Text its declared size; 0 for Outro.
int Largura(const Campo &campo);
// The width of a data line of the table: the two digits of its number and
// every field, without the line end.
int Largura_Linha(const QList<Campo> &campos);

// Appends the value of a field (a Null is the field's empty value) to a line
// in the copy's code page. A number field holds a number as digits; a value
// that no number gives back as stored (left by another program or a damaged
// file: a text, a BLOB, a real with a fraction in a whole-number field) holds
// a marked form, which is never digits alone, and blanks after it: the text
// in double quotes ("10a"), "#" and the BLOB's bytes in upper-case
// hexadecimal (#31), the real as its shortest text (1.5). A value the copy
// cannot hold (a text with a line break or the end-of-file character 0x1A, a
// character the code page lacks, a text or a marked form longer than its
// field, a number too wide for its field or no number at all, a field of a
// type without a layout) is refused: the line is left as it was and the
// reason, in words for the user, is returned. Empty when written.
QString Codifica(const Campo &campo, const QVariant &valor, QByteArray &linha);

// Reads a field back from its slice of a line, by fixed rules that no locale
// changes: a Boolean is "1" or "0"; a number is digits, or "-" and digits, at
// the width of its type, Integer, Single and Double divided by 10000 again
// (an Integer rounded to a whole number); a Text is decoded from the code page
// without its leading and trailing blanks (the space alone: a tab stays), and
// an all-blank Text gives a Null value. A marked form gives back the value as
// it was stored: a text (an empty one too), a BLOB, a real. A slice the
// writer cannot have written, or a number outside its type's range (a Byte 0
// to 255, an Integer 16 bits, a Long 32 bits), is refused with the reason, in
// words for the user; empty when read.
QString Decodifica(const Campo &campo, QByteArrayView fatia, QVariant &valor);

}
