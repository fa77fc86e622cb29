// The rows of a record list, read once for its check.
#include "verification/Linhas_Lista.h"

#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "sheets/model/Campo_Entrega.h"
#include "verification/F_VerificarPendencia.h"
#include "verification/F_VerificarPendencia_Listas.h"
#include "verification/LimLegal.h"

#include <QSqlError>
#include <QSqlQuery>

namespace F_VerificarPendencia {

// Assembles the statement in steps: table name, checked order column, the sheet's own SQL, then
// the optional sheet filter. existe turns true only once the select has succeeded, so after the
// early return consulta is still null and a caller must test Existe() before reading anything.
Leitura_Lista::Leitura_Lista(int ficha, const QString &codigoFicha, const QString &ordem)
{
    if (Tabela_Ficha_Segura(ficha).isEmpty())
        return;
    tabela = VarPublica::Tabela_Ficha[ficha];
    const QSqlDatabase db = Banco::db();
    // A column name cannot be bound as a parameter, so it goes into the text of ORDER BY; only the
    // name colunaSegura gives back is used, and an empty one raises before any SQL is built.
    const QString colunaOrdem = Schema::colunaSegura(db, tabela, ordem);
    if (colunaOrdem.isEmpty())
        throw RuntimeError::Raised(RuntimeError::Error{
            RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: %1.%2").arg(tabela, ordem)});
    LimLegal::Consulta sql = LimLegal::Monta_SQL_Ficha(tabela);
    if (!codigoFicha.isEmpty()) {
        // The filter continues a WHERE already in the text with AND, or else opens one. Its
        // placeholder is the last in the statement, so its value must also be appended last.
        sql.sql += sql.sql.contains(QStringLiteral(" WHERE ")) ? QStringLiteral(" AND In_Ficha = ?")
                                                               : QStringLiteral(" WHERE In_Ficha = ?");
        sql.valores << codigoFicha;
    }
    // rowid breaks ties, so rows with equal values in the order column come in a fixed order.
    sql.sql += QStringLiteral(" ORDER BY %1, rowid").arg(colunaOrdem);

    // Read through SQLite itself: a list holds up to 999 rows.
    consulta = std::make_unique<PreparedStatement>(db, sql.sql);
    // Binding is by position from 0, in the order the placeholders stand in the text.
    for (int i = 0; i < sql.valores.size(); ++i)
        consulta->bind(i, sql.valores[i]);
    if (!consulta->select())
        throw RuntimeError::Raised(RuntimeError::fromSql(consulta->lastError()));
    existe = true;
    danificadas = Listas::Danificadas_Tabela(tabela);
    // Looked up once here, since Quantia needs it for each row. A table without a key leaves
    // colunaId at -1, and Quantia then skips the damage check.
    if (!danificadas.Chave().isEmpty())
        colunaId = Coluna(danificadas.Chave());
}

bool Leitura_Lista::Proxima()
{
    // next() gives false both at the end and on failure; only lastError tells them apart, so that
    // a broken read is not taken for a short list.
    if (consulta->next())
        return true;
    if (consulta->lastError().isValid())
        throw RuntimeError::Raised(RuntimeError::fromSql(consulta->lastError()));
    return false;
}

int Leitura_Lista::Coluna(const QString &campo) const
{
    for (int i = 0; i < consulta->columnCount(); ++i)
        if (consulta->columnName(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    throw RuntimeError::Raised(RuntimeError::Error{
        RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: %1.%2").arg(tabela, campo)});
}

QString Leitura_Lista::Texto(int coluna) const
{
    return consulta->text(coluna).trimmed();
}

// A stored value as every stored value is read (Listas::Le_Valor), from its
// cell: a blank is 0, and a damaged value stands beyond the declaration's
// range, where the checks see it.
Valor Leitura_Lista::Quantia(int coluna) const
{
    // Checked before the cell is read, so a value named damaged never reaches the caller.
    if (colunaId >= 0)
        danificadas.Confere(consulta->value(colunaId).toLongLong(), consulta->columnName(coluna));
    return Listas::Le_Valor(Campo_Entrega::Le_Celula(consulta->cell(coluna)));
}

int Leitura_Lista::Inteiro(int coluna) const
{
    return consulta->integer(coluna);
}

Linhas_Lista Linhas_Lista::Le(int ficha, const QString &codigoFicha, const QString &ordem)
{
    // Returned as it stands when the table is absent: existe false and no rows.
    Linhas_Lista lista;
    Leitura_Lista leitura(ficha, codigoFicha, ordem);
    if (!leitura.Existe())
        return lista;
    lista.tabela = leitura.Tabela();
    lista.linhas = Listas::Linhas_Lista::De_Consulta(leitura.Consulta());
    lista.linhas.Da_Tabela(lista.tabela);
    lista.existe = true;
    return lista;
}

QVariant Linhas_Lista::Campo(int linha, const QString &campo) const
{
    const int coluna = Coluna(campo);
    // Every read by name passes here, so Texto and Inteiro raise for a damaged cell just as
    // Quantia does.
    linhas.Confere(linha, coluna);
    return linhas.Na_Coluna(linha, coluna);
}

int Linhas_Lista::Coluna(const QString &campo) const
{
    const int coluna = linhas.Indice(campo);
    if (coluna < 0)
        throw RuntimeError::Raised(RuntimeError::Error{
            RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: %1.%2").arg(tabela, campo)});
    return coluna;
}

QString Linhas_Lista::Texto(int linha, const QString &campo) const
{
    return Campo(linha, campo).toString().trimmed();
}

Valor Linhas_Lista::Quantia(int linha, const QString &campo) const
{
    return Listas::Le_Valor(Campo(linha, campo));
}

int Linhas_Lista::Inteiro(int linha, const QString &campo) const
{
    // Null, or text that is not a number, gives 0.
    return Campo(linha, campo).toInt();
}

}
