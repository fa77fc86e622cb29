/*
 * Copies the stored amounts of one period from one sheet's table into another table, one row per
 * value column. Copia_Ficha describes the copy for a sheet: the tables, the period, the items of
 * each column and those whose sign is turned. Copia_Valores carries it out inside a transaction,
 * and Repete_Valores recalculates all sheets first within an outer one. Any doubtful source value,
 * misplaced row or absent target row raises an error before the commit, so a copy is stored whole
 * or not at all.
 */
#include "Repeticao_Valores.h"

#include "foundation/Banco.h"
#include "foundation/Leitura_Lugar.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Campo_Entrega.h"

#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Repeticao_Valores {

namespace {

// The items sheet 07A and 07AR keep of their own in value column 1.
const QString Excluidos_07A = QStringLiteral("09 16 18 33 34 35 53 54 55 56 57 64 69 71");

[[noreturn]] void Levanta(long numero, const QString &descricao)
{
    throw RuntimeError::Raised(RuntimeError::Error{numero, descricao});
}

[[noreturn]] void Levanta_Sql(const QSqlQuery &q)
{
    throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
}

// Table and field names cannot be bound as SQL parameters, so the names put into the statements
// are first resolved against the schema here and in Campo; an unknown one raises.
QString Tabela(const QString &nome)
{
    const QString segura = Schema::tabelaSegura(Banco::db(), nome);
    if (segura.isEmpty())
        Levanta(RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente: ") + nome);
    return segura;
}

QString Campo(const QString &tabela, const QString &nome)
{
    const QString seguro = Schema::colunaSegura(Banco::db(), tabela, nome);
    if (seguro.isEmpty())
        Levanta(RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: %1.%2").arg(tabela, nome));
    return seguro;
}

QString Item(int item)
{
    // Two digits, 7 giving "07": the form used by both the excluded lists and the Linha_ field
    // names.
    return QStringLiteral("%1").arg(item, 2, 10, QLatin1Char('0'));
}

Coluna_Copia Coluna(const QString &excluidos, int ultimoCampo)
{
    // The table's fields from ordinal 3 on hold the items from 01 on.
    return Coluna_Copia{excluidos.split(u' ', Qt::SkipEmptyParts), ultimoCampo - 2};
}

// The sheet whose table a copy reads ("38"), as its messages name it; the
// table's own name for a table of no sheet.
QString Ficha_Da_Tabela(const QString &tabela)
{
    // The position in Tabela_Ficha is the sheet's number.
    const auto &tabelas = VarPublica::Tabela_Ficha;
    for (int i = 0; i < int(tabelas.size()); ++i)
        if (tabelas[i].compare(tabela, Qt::CaseInsensitive) == 0)
            return QStringLiteral("ficha %1").arg(i, 2, 10, QLatin1Char('0'));
    return QStringLiteral("tabela ") + tabela;
}

// A damaged stored value of the source (no number, or none an amount holds)
// stops the whole copy, named by its sheet, line and column: copied, it would
// spread to the target; its sign turned, it has no figure to turn.
[[noreturn]] void Recusa_Danificado(const Copia &copia, int item, int coluna, const Campo_Entrega::Leitura &leitura)
{
    const QString motivo = leitura.falha == Campo_Entrega::Falha::Largo
                               ? QStringLiteral("excede o maior valor que uma quantia comporta")
                               : QStringLiteral("não é um número");
    // The stored text and the reason go in through one arg call, so a percent sign in the damaged
    // text is not taken for a place to fill.
    Levanta(RuntimeError::TypeMismatch,
            QStringLiteral("O valor gravado na %1, linha %2, coluna %3 (\"%4\") %5: nenhum valor foi repetido.")
                .arg(Ficha_Da_Tabela(copia.origem), Item(item))
                .arg(coluna)
                .arg(leitura.texto, motivo));
}

// A source row of the period out of its place (a value column the sheet
// lacks, or one another row holds too) stops the whole copy: which of its
// values the target's place should take is not known.
[[noreturn]] void Recusa_Fora_Do_Lugar(const Copia &copia, const QVariant &coluna, bool dobrada)
{
    const QString onde = QStringLiteral("%1, período %2, coluna \"%3\"")
                             .arg(Ficha_Da_Tabela(copia.origem))
                             .arg(copia.periodo)
                             .arg(Leitura_Lugar::Texto(coluna));
    Levanta(RuntimeError::TypeMismatch,
            QStringLiteral("O registro da %1 %2 (dados gravados por outro programa ou danificados): nenhum valor "
                           "foi repetido.")
                .arg(onde, dobrada ? QStringLiteral("não é o único do seu lugar")
                                   : QStringLiteral("está fora do seu lugar")));
}

// The items a value column copies, in order.
QList<int> Itens(const Coluna_Copia &coluna)
{
    // Copia_Valores calls this once for the SET list and again for the values. Both must come out
    // in the same order, or amounts would land in the wrong fields.
    QList<int> itens;
    for (int item = 1; item <= coluna.ultimoItem; ++item)
        if (!coluna.excluidos.contains(Item(item)))
            itens << item;
    return itens;
}

}

// The 07 sheets copy the asked quarter from the table of sheet 6 to that of sheet 7. The others
// ignore trimestre: they always copy period 4 of their own sheet's table into its criteria table.
// A sheet not listed here gives nullopt.
std::optional<Copia> Copia_Ficha(const QString &ficha, int trimestre)
{
    const auto &tabelas = VarPublica::Tabela_Ficha;
    const auto resultado = [&](QList<Coluna_Copia> colunas) {
        return Copia{tabelas[6], tabelas[7], trimestre, std::move(colunas), {}};
    };
    if (ficha == u"07A")
        return resultado({Coluna(Excluidos_07A, 74)});
    if (ficha == u"07B")
        return resultado({Coluna(QStringLiteral("33 35 47 48 49 62 63 64 65 66 73 78 80"), 83)});
    if (ficha == u"07C")
        return resultado({Coluna(QStringLiteral("15 16 17 34 35 36 37 38 45 50 52"), 55)});
    if (ficha == u"07AR")
        return resultado({Coluna(Excluidos_07A, 74),
                          Coluna(QStringLiteral("03 04 05 06 07 08 16 18 33 34 35 53 54 55 56 57 58 59 60 61 62 63 "
                                                "64 69"),
                                 72)});
    if (ficha == u"38A")
        return Copia{tabelas[38], QStringLiteral("PJ_LUCROS_PREJUIZOS_ACUMULADOS_CRITERIOS"), 4,
                     {Coluna(QStringLiteral("09"), 15)}, {8}};
    if (ficha == u"36E") {
        const Coluna_Copia c = Coluna(QStringLiteral("14 23 31 46 47 48 49 50 51 52 53 54 55 56 57"), 65);
        return Copia{tabelas[36], QStringLiteral("PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS"), 4, {c, c}, {}};
    }
    if (ficha == u"37E") {
        const Coluna_Copia c = Coluna(QStringLiteral("12 24 29 37 38 39 40"), 46);
        return Copia{tabelas[37], QStringLiteral("PJ_BALANCO_PATRIMONIAL_PASSIVO_CRITERIOS"), 4, {c, c}, {}};
    }
    return std::nullopt;
}

int Obtem_Trimestre_Coluna_Esquerda(int coluna, const QString &ficha)
{
    // First the place of the column's period among those shown, the values starting at grid column
    // 2. With two values per period, columns 2 and 3 give 1, and 4 and 5 give 2; with three,
    // columns 2 to 4 give 1.
    int n = 0;
    switch (User_Types_Public::Definicao_Ficha.Nu_Qtd_Colunas) {
    case 1: n = coluna - 1; break;
    case 2: n = coluna / 2; break;
    case 3: n = (coluna + 1) / 3; break;
    default: return 0;
    }
    const QString mascara = Banco::Obtem_Mascara_Trimestres_Ficha(ficha);
    // Then the quarter holding the n-th "1" of the mask: with "0111" and n = 2 the answer is 3.
    // Too few marks, or n below 1, give 0.
    for (int q = 1; q <= mascara.size() && n > 0; ++q)
        if (mascara[q - 1] == u'1' && --n == 0)
            return q;
    return 0;
}

void Repete_Valores(const Copia &copia, const std::function<void(int)> &progresso)
{
    // The recalculation's saves go back too when the copy fails.
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    // This comes before the copy so that the copy reads amounts already recalculated.
    Calculo_Generico::Recalcula_Todas_Fichas(-1);
    Copia_Valores(copia, progresso);
    escopo.commitOrRaise();
}

void Copia_Valores(const Copia &copia, const std::function<void(int)> &progresso)
{
    TransactionScope escopo(Banco::db());
    escopo.requireActive();
    const QString origem = Tabela(copia.origem);
    const QString destino = Tabela(copia.destino);
    // Every field is named, in both tables, before anything is written.
    QMap<int, int> posicaoOrigem;              // item -> position in the source's select list
    QStringList camposOrigem{Campo(copia.origem, QStringLiteral("In_Coluna"))};
    QList<QStringList> atribuicoes;            // by value column: "<target field> = ?"
    for (const Coluna_Copia &coluna : copia.colunas) {
        QStringList destinoColuna;
        for (int item : Itens(coluna)) {
            const QString nome = QStringLiteral("Linha_") + Item(item);
            // A field that several columns copy is selected once. Position 0 is In_Coluna, so
            // items start at 1. For 07AR the first column fills positions 1 to 58; item 09, which
            // only the second copies, then gets 59.
            if (!posicaoOrigem.contains(item)) {
                posicaoOrigem[item] = int(camposOrigem.size());
                camposOrigem << Campo(copia.origem, nome);
            }
            destinoColuna << Campo(copia.destino, nome) + QStringLiteral(" = ?");
        }
        atribuicoes << destinoColuna;
    }
    const QString chaveDestino = QStringLiteral("%1 = ? AND %2 = ? AND %3 = ?")
                                     .arg(Campo(copia.destino, QStringLiteral("In_Declaracao")),
                                          Campo(copia.destino, QStringLiteral("In_Trimestre")),
                                          Campo(copia.destino, QStringLiteral("In_Coluna")));

    const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    QSqlQuery fonte(Banco::db());
    fonte.setForwardOnly(true);
    if (!fonte.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %5")
                           .arg(camposOrigem.join(u','), origem, Campo(copia.origem, QStringLiteral("In_Declaracao")),
                                Campo(copia.origem, QStringLiteral("In_Trimestre")), camposOrigem.first())))
        Levanta_Sql(fonte);
    fonte.addBindValue(declaracao);
    fonte.addBindValue(copia.periodo);
    if (!fonte.exec())
        Levanta_Sql(fonte);
    // The rows are read out in full and the query closed before the first update, so no read is
    // open on the connection while it writes.
    QList<QSqlRecord> linhas;
    while (fonte.next())
        linhas << fonte.record();
    fonte.finish();

    int barra = 0;
    QSet<int> copiadas;
    for (const QSqlRecord &linha : linhas) {
        // The place counts from 1 and must fall within the copy's columns, since k - 1 indexes
        // both the items and the assignments. A value column with no source row is simply left as
        // it is in the target.
        const std::optional<int> coluna = Leitura_Lugar::Coluna(linha.value(0), int(copia.colunas.size()));
        if (!coluna || copiadas.contains(*coluna))
            Recusa_Fora_Do_Lugar(copia, linha.value(0), coluna.has_value());
        const int k = *coluna;
        copiadas.insert(k);
        QVariantList valores;
        for (int item : Itens(copia.colunas[k - 1])) {
            QVariant valor = linha.value(posicaoOrigem[item]);
            const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(valor);
            if (leitura.Danificado())
                Recusa_Danificado(copia, item, k, leitura);
            // A stored 1500 is written as -1500; a blank stays as it was read instead of turning
            // into a zero.
            if (copia.invertidos.contains(item) && !leitura.branco)
                valor = (-leitura.numero).paraDouble();
            valores << valor;
            // Five points per value, so the bar is full after 20 values and is not reported again.
            if (barra < 100 && progresso)
                progresso(barra += 5);
        }
        // An UPDATE with an empty SET list is not valid SQL.
        if (valores.isEmpty())
            continue;
        QSqlQuery q(Banco::db());
        if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(destino, atribuicoes[k - 1].join(u','), chaveDestino)))
            Levanta_Sql(q);
        // Bound by position: the values in SET order, then the declaration, period and column of
        // chaveDestino.
        for (const QVariant &v : valores)
            q.addBindValue(v);
        q.addBindValue(declaracao);
        q.addBindValue(copia.periodo);
        q.addBindValue(k);
        if (!q.exec())
            Levanta_Sql(q);
        // An UPDATE that matches no row is no SQL error, so it has to be caught here. Raising
        // leaves the scope uncommitted, and the columns already written go back too.
        if (q.numRowsAffected() < 1)
            Levanta(RuntimeError::InvalidProcedureCall,
                    QStringLiteral("A tabela %1 não tem a linha do período %2, coluna %3, da declaração: nenhum valor "
                                   "foi repetido.")
                        .arg(copia.destino)
                        .arg(copia.periodo)
                        .arg(k));
    }
    escopo.commitOrRaise();
}

}
