#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

struct sqlite3;

// Table and column names cannot be bound: a name that comes from data is checked
// here, against the database's own list, before it goes into SQL text.
namespace Schema {

bool tabelaExiste(const QSqlDatabase &db, const QString &tabela);
bool colunaExiste(const QSqlDatabase &db, const QString &tabela, const QString &coluna);
QStringList colunas(const QSqlDatabase &db, const QString &tabela);
// Declared type of each column, in column order ("TEXT(14)", "LONG", ...).
QStringList tipos(const QSqlDatabase &db, const QString &tabela);
// The columns of the table's primary key, in column order.
QStringList chavesPrimarias(const QSqlDatabase &db, const QString &tabela);
// A column as the table declares it.
struct Coluna
{
    QString nome;
    QString tipo;             // as tipos() gives it
    bool chavePrimaria = false;
};
// The table's columns in column order: what colunas(), tipos() and
// chavesPrimarias() give, read at once.
QList<Coluna> descricao(const QSqlDatabase &db, const QString &tabela);
// Whether the column of a table of main compares its texts by their bytes (the
// BINARY collation, the default); false for a column declared with another
// (NOCASE, RTRIM) and for a name that is no column of the table.
bool colacaoBinaria(const QSqlDatabase &db, const QString &tabela, const QString &coluna);
QStringList tabelas(const QSqlDatabase &db);

// The numeric types a column is declared with; Nenhum for any other (a text,
// a memo). SQLite keeps a text that is not a number in a numeric column as it
// came, where the declared type would have refused it: whatever stores data
// from outside checks the value against the type first.
enum class Numero { Nenhum, Boolean, Byte, Integer, Long, Single, Double };
Numero numero(QStringView declarado);
// Whether a text, read from outside, is a number of the type: the ASCII
// blanks SQLite passes over around it (space, tab, line feed, vertical tab,
// form feed, carriage return; no other blank), a leading sign, digits, and
// for Single and Double a decimal point among them; a whole number within the
// type's range (Byte 0 to 255, Integer 16 and Long 32 bits, Boolean a Long).
// Nothing else, not even a number in another form that SQLite would take (an
// exponent, a hexadecimal).
bool numeroDoTipo(Numero tipo, QStringView texto);
// A value from outside as a column of the type takes it: a text that is a
// number of the type is kept, a text of blanks of any kind, or empty, becomes
// the column's empty value (Null); false, the value untouched, for any other
// text. A value that is not a text, and any value of a column that is no
// number, is kept.
bool valorDoTipo(Numero tipo, QVariant &valor);

// The name quoted for SQL text, or an empty string when it is not in the schema.
QString tabelaSegura(const QSqlDatabase &db, const QString &tabela);
QString colunaSegura(const QSqlDatabase &db, const QString &tabela, const QString &coluna);

// While an object lives, a table's description (its columns, their types and
// its key) is read once on its connection and then answered from memory: an
// operation that makes hundreds of rows or reads thousands of records asks for
// the same tables again and again, and each reading of them through SQLite
// costs a statement and a list of texts. The operation that opens it changes
// no table's columns while it lives. A cache opened while another is open on
// the same connection leaves the outer one in use; a connection reopened
// meanwhile on another file is read directly again.
class Cache
{
public:
    explicit Cache(const QSqlDatabase &db);
    ~Cache();
    Cache(const Cache &) = delete;
    Cache &operator=(const Cache &) = delete;

    struct Tabela
    {
        QStringList colunas;
        QStringList tipos;
        QStringList chaves;
    };

private:
    friend const Tabela *descricaoGuardada(const QSqlDatabase &db, const QString &tabela);
    QString conexao;
    sqlite3 *banco = nullptr;
    QByteArray arquivo;
    bool registrado = false;
    QHash<QString, Tabela> tabelas;
};

}
