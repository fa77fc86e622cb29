/*
 * Gives a declaration its starting rows: one in each of four group tables, then one per active
 * period and value column for the quarterly, annual and monthly sheets of the dictionary
 * VarPublica::Fichas_Declaracao. Cria_Registros_Declaracao walks that dictionary and hands each
 * sheet to the quarterly or the monthly routine, which choose a mask of active periods and pass it
 * to the shared Cria_Linhas. The key, the tax form and most masks come from
 * User_Types_Public::Declaracao_Corrente, so it must be filled before the call. A sheet that does
 * not match the database is reported and skipped, while an SQL failure is raised to the caller.
 */
#include "Banco.h"

#include "Formularios.h"
#include "User_Types_Public.h"
#include "VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/StatementCache.h"
#include "platform/TransactionScope.h"

#include <QSqlError>

namespace Banco {

namespace {

// Quarter by quarter, "1" where either mask has "1".
QString Une_Trimestres(const QString &a, const QString &b)
{
    QString mascara;
    // mid past the end gives an empty text, which is not "1", so a short mask counts as zeros
    // there and the result always has four characters: "1000" with "01" gives "1100".
    for (int q = 0; q < 4; ++q)
        mascara += a.mid(q, 1) == u"1" || b.mid(q, 1) == u"1" ? u'1' : u'0';
    return mascara;
}

// Being noreturn, it ends the failing branch of its callers: the exception leaves them before
// their commitOrRaise.
[[noreturn]] void Levanta(const QSqlError &erro)
{
    throw RuntimeError::Raised(RuntimeError::fromSql(erro));
}

// Used where the dictionary and the database disagree: the caller then returns and gives up that
// one sheet, instead of raising as Levanta does.
void Informa_Dado_Danificado(long numero, const QString &motivo)
{
    Formularios::Trata_Erro_Execucao(
        numero, motivo + QStringLiteral(" Os dados do programa estão danificados: reinstale o aplicativo."));
}

// How a sheet's rows are keyed by period: the field and the periods to walk.
struct Periodos
{
    QString campo;                 // In_Trimestre or In_Mes
    QString mascara;               // one character a period, "1" where it is active
    bool anual = false;            // one row per value column, stored as quarter 4
};

// Writes one row per active period and value column of a sheet. Every key
// field of its table that comes before the first amount is listed by name:
// the declaration, the sheet, the period and the column; the other key fields
// take their defaults.
void Cria_Linhas(const QString &codigoColunas, const QString &ficha, const QString &tabela, const Periodos &periodos)
{
    // Zero means an unknown code. Without this stop the column loop below would run no times and
    // the sheet would stay empty with no notice.
    const int colunasValor = Colunas_Valor_Periodo(codigoColunas);
    if (colunasValor == 0) {
        Informa_Dado_Danificado(RuntimeError::InvalidProcedureCall,
                                QStringLiteral("O código de colunas \"%1\" da ficha %2 no dicionário de fichas não é "
                                               "conhecido: a ficha ficou sem linhas.")
                                    .arg(codigoColunas.trimmed(), ficha.trimmed()));
        return;
    }
    // A table name cannot be bound as a value, so the text from the dictionary goes into the SQL
    // only in the form the schema gives back.
    const QString nome = Schema::tabelaSegura(db(), tabela.trimmed());
    if (nome.isEmpty()) {
        Informa_Dado_Danificado(RuntimeError::TableNotFound,
                                QStringLiteral("A tabela \"%1\" da ficha %2 no dicionário de fichas não existe no banco "
                                               "de dados: a ficha ficou sem linhas.")
                                    .arg(tabela.trimmed(), ficha.trimmed()));
        return;
    }

    // chaves runs parallel to campos: entry i tells which value goes to place i of the INSERT, so
    // both lists must grow together, in the same pass and order.
    enum class Chave { Declaracao, Ficha, Periodo, Coluna };
    QStringList campos;
    QList<Chave> chaves;
    for (const QString &campo : Schema::colunas(db(), tabela.trimmed())) {
        // The amounts are the fields named "Linha_...". Stopping here keeps them out of the
        // INSERT, so they take their defaults too, and a key field placed after the first of them
        // would count as absent.
        if (campo.startsWith(QStringLiteral("Linha_"), Qt::CaseInsensitive))
            break;
        const auto e = [&campo](const QString &nomeCampo) { return campo.compare(nomeCampo, Qt::CaseInsensitive) == 0; };
        if (e(QStringLiteral("In_Declaracao")))
            chaves << Chave::Declaracao;
        else if (e(QStringLiteral("In_Ficha")))
            chaves << Chave::Ficha;
        else if (e(periodos.campo))
            chaves << Chave::Periodo;
        else if (e(QStringLiteral("In_Coluna")))
            chaves << Chave::Coluna;
        else
            continue;
        campos << u'"' + campo + u'"';
    }
    // Rows without their declaration, period or column would be lost or
    // indistinguishable.
    for (const auto &[chave, campo] : {std::pair{Chave::Declaracao, QStringLiteral("In_Declaracao")},
                                       std::pair{Chave::Periodo, periodos.campo},
                                       std::pair{Chave::Coluna, QStringLiteral("In_Coluna")}}) {
        // In_Ficha is not among the required fields: a table without it is accepted, and its rows
        // then carry only the declaration, the period and the column.
        if (chaves.contains(chave))
            continue;
        Informa_Dado_Danificado(RuntimeError::ItemNotFound,
                                QStringLiteral("A tabela \"%1\" da ficha %2 não tem o campo %3: a ficha ficou sem linhas.")
                                    .arg(tabela.trimmed(), ficha.trimmed(), campo));
        return;
    }

    // Opened after the dictionary checks, so a refused sheet returns before this point. Under
    // Cria_Registros_Declaracao this scope lies inside the one opened there.
    TransactionScope escopo(db());
    escopo.requireActive();
    // One statement for every row, and for every sheet of the same table while a cache is open.
    const StatementCache::Statement q(db(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(nome, campos.join(u','),
                                                     QStringList(QList<QString>(campos.size(), QStringLiteral("?"))).join(u',')));
    if (!q->prepare())
        Levanta(q->lastError());
    const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    // Periods are stored from 1 while the mask is indexed from 0. Mask "0110" with three value
    // columns gives six rows: period 2 with columns 1 to 3, then period 3 with columns 1 to 3.
    for (int p = 1; p <= periodos.mascara.size(); ++p) {
        if (periodos.mascara[p - 1] != u'1')
            continue;
        // An annual sheet needs one active quarter to get its rows, which are stored under quarter
        // 4 at the first "1"; the break below keeps later quarters from inserting them again. Mask
        // "0110" gives period 4 once, and "0000" gives no row.
        const int periodo = periodos.anual ? 4 : p;
        for (int c = 1; c <= colunasValor; ++c) {
            bool ligado = true;
            // The first refused bind ends the loop and also skips execBound, so no row is inserted
            // with a place left unfilled.
            for (int i = 0; i < chaves.size() && ligado; ++i) {
                switch (chaves[i]) {
                case Chave::Declaracao: ligado = q->bindInteger(i, declaracao); break;
                case Chave::Ficha: ligado = q->bindText(i, ficha); break;
                case Chave::Periodo: ligado = q->bindInteger(i, periodo); break;
                case Chave::Coluna: ligado = q->bindInteger(i, c); break;
                }
            }
            if (!ligado || !q->execBound())
                Levanta(q->lastError());
        }
        if (periodos.anual)
            break;
    }
    escopo.commitOrRaise();
}

}

// Chooses the quarters by the tax form first and by the sheet second. Forms 1 to 3 use one mask
// for every sheet, while forms 4, 5, 8 and 9 send some of the sheets 13, 14A, 14B, 15 and 18A to
// another mask. Any other form takes In_Trimestres_Periodo. The form is trimmed before the
// comparison, the sheet code is not.
QString Obtem_Mascara_Trimestres_Ficha(const QString &ficha)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const QString forma = d.In_Forma_Tributacao.trimmed();
    const bool presumidas = ficha == u"13" || ficha == u"14A" || ficha == u"14B";
    if (forma == u"1")
        return d.In_Trimestres_Real;
    if (forma == u"2")
        return d.In_Trimestres_Presumido;
    if (forma == u"3")
        return d.In_Trimestres_Arbitramento;
    if (forma == u"4")
        return ficha == u"15" || ficha == u"18A" ? d.In_Trimestres_Arbitramento : d.In_Trimestres_Real;
    if (forma == u"5") {
        if (presumidas)
            return d.In_Trimestres_Presumido;
        return ficha == u"15" ? d.In_Trimestres_Arbitramento : d.In_Trimestres_Periodo;
    }
    if (forma == u"8") {
        if (presumidas || ficha == u"18A")
            return d.In_Trimestres_Presumido;
        // A quarter counts when either mask has it: "1000" and "0110" give "1110".
        return Une_Trimestres(d.In_Trimestres_Real, d.In_Periodos_Estimativa);
    }
    if (forma == u"9") {
        if (presumidas)
            return d.In_Trimestres_Presumido;
        if (ficha == u"15")
            return d.In_Trimestres_Arbitramento;
        if (ficha == u"18A")
            return Une_Trimestres(d.In_Trimestres_Arbitramento, d.In_Trimestres_Presumido);
        return Une_Trimestres(d.In_Trimestres_Real, d.In_Periodos_Estimativa);
    }
    return d.In_Trimestres_Periodo;
}

QString Obtem_Mascara_Meses_Ficha(const QString &ficha)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    // Tested before the tax form, because sheet 20 goes by the current establishment and not by
    // the declaration; Estabelecimento_Corrente must be set by then.
    if (ficha == u"20")
        return User_Types_Public::Estabelecimento_Corrente.In_Cria_IPI_Meses;
    const QString forma = d.In_Forma_Tributacao.trimmed();
    if ((forma == u"4" || forma == u"8" || forma == u"9") && (ficha == u"11" || ficha == u"16"))
        return d.In_Meses_Real;
    return d.In_Meses_Periodo;
}

// The code is a key to look up, not a count: 13 gives one column, 25 gives two and 37 gives three.
// A text that is not a number and a code outside the list both give 0, which Cria_Linhas reports,
// so a new code has to be added here before a sheet can use it.
int Colunas_Valor_Periodo(const QString &codigoColunas)
{
    bool numero = false;
    const int codigo = codigoColunas.trimmed().toInt(&numero);
    if (!numero)
        return 0;
    switch (codigo) {
    case 2: case 5: case 13:
        return 1;
    case 3: case 9: case 25:
        return 2;
    case 4: case 37:
        return 3;
    default:
        return 0;
    }
}

void Cria_Linhas_Trimestrais(const QString &codigoColunas, const QString &ficha, const QString &tabela,
                             const QString &periodicidade)
{
    // The mask also stays in the global after the call, where it is that of the last quarterly or
    // annual sheet handled.
    VarPublica::Trimestres_Ficha = Obtem_Mascara_Trimestres_Ficha(ficha);
    const QString tipo = periodicidade.trimmed();
    // "A" is annual whatever the declaration says and "T" never is. Another value, such as "TA",
    // is annual only when In_Forma_Apuracao is "1".
    const bool anual = tipo == u"A"
        || (User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao.trimmed() == u"1" && tipo != u"T");
    Cria_Linhas(codigoColunas, ficha, tabela,
                Periodos{QStringLiteral("In_Trimestre"), VarPublica::Trimestres_Ficha.left(4), anual});
}

// The unnamed periodicity plays no part: a monthly sheet gets its rows for each active month, at
// most twelve, and never a single annual set.
void Cria_Linhas_Mensais(const QString &codigoColunas, const QString &ficha, const QString &tabela,
                         const QString &)
{
    Cria_Linhas(codigoColunas, ficha, tabela,
                Periodos{QStringLiteral("In_Mes"), Obtem_Mascara_Meses_Ficha(ficha).left(12), false});
}

// One scope spans the group rows and all the sheets, with the commit as the last step, so an
// exception on the way leaves before it.
void Cria_Registros_Declaracao()
{
    TransactionScope escopo(db());
    escopo.requireActive();
    // Several sheets share a table: its description and its insert serve them all.
    const Schema::Cache esquema(db());
    const StatementCache comandos(db());
    const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    for (const char *grupo : {"GRUPO_INFO", "GRUPO_INFO_2", "GRUPO_INFO_PREV", "GRUPO_IRPJ"}) {
        QSqlQuery q(db());
        if (!Executa(QStringLiteral("INSERT INTO %1 (In_Declaracao) VALUES (?)").arg(QLatin1String(grupo)), {declaracao}, &q))
            Levanta(q.lastError());
    }
    for (const auto &entrada : VarPublica::Fichas_Declaracao) {
        // The first entry without a sheet code ends the dictionary; whatever follows it is not
        // read.
        if (entrada[1].isEmpty())
            break;
        // Trimmed for the choice only, as the routines get the entry as it stands. A periodicity
        // other than these four gives the sheet no rows and no notice.
        const QString periodicidade = entrada[4].trimmed();
        if (periodicidade == u"T" || periodicidade == u"A" || periodicidade == u"TA")
            Cria_Linhas_Trimestrais(entrada[0], entrada[1], entrada[3], entrada[4]);
        else if (periodicidade == u"M")
            Cria_Linhas_Mensais(entrada[0], entrada[1], entrada[3], entrada[4]);
    }
    escopo.commitOrRaise();
}

}
