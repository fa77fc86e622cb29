/*
 * Fills the sheets of a target declaration from the rows of a source one. Line sheets are copied
 * period by period and value column by value column, with empty rows where the source has none;
 * list sheets are copied in one pass, and parent lists go first so that their children can be
 * attached to the new numbers Copia returns. Several functions read Declaracao_Corrente, which
 * must already be the target: Reconstroi calls Torna_Corrente(destino) before it walks the sheets.
 * No function here opens a transaction; errors leave through Levanta and the caller's scope
 * decides what is kept.
 */
#include "Banco_Reconstrucao.h"

#include "Linhas_Tabela.h"
#include "foundation/Banco.h"
#include "foundation/Leitura_Resposta.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Banco {

namespace {

using Linhas_Tabela::Copia;
using Linhas_Tabela::Levanta;
using Linhas_Tabela::Tabela;
using Linhas_Tabela::tpTabela;
using User_Types_Public::Declaracao_Corrente;

const QString In_Declaracao = QStringLiteral("In_Declaracao");
const QString In_Ficha = QStringLiteral("In_Ficha");
const QString In_Coluna = QStringLiteral("In_Coluna");

// The lines of sheet 38 that an alteration keeps only for a declaration of
// real profit assessed annually.
const QStringList Linhas_Anuais_Lucro_Real_38 = {QStringLiteral("Linha_05"), QStringLiteral("Linha_08")};

// The number padded with a zero to two digits: 3 gives "03" and 12 stays "12". The month limits of
// IPI_APURACAO_SALDO are bound in this form.
QString Dois_Digitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// The rows of a line sheet, by period (quarter or month) and value column: for
// each active period of the mask and each value column, the source's rows of
// that period and column go to the target with the fixed values given, or an
// empty row is added when there are none. An annual sheet has its rows under
// quarter 4, once. The key columns are those of the table's columns before
// its first line that the layout names; others there are copied.
void Copia_Linhas_Periodo(const QString &codigoColunas, const QString &ficha, const QString &tabela,
                          const QString &campoPeriodo, const QString &mascara, bool anual, int origem, int destino,
                          QHash<QString, QVariant> fixos)
{
    const int valores = Colunas_Valor_Periodo(codigoColunas);
    // A count of zero would make the column loop below run no times and leave the sheet without
    // rows and without notice, so it is raised as an error first.
    if (valores == 0)
        Levanta(RuntimeError::InvalidProcedureCall,
                QStringLiteral("O código de colunas \"%1\" da ficha %2 no dicionário de fichas não é conhecido: "
                               "as linhas da ficha não podem ser copiadas.")
                    .arg(codigoColunas.trimmed(), ficha));
    const tpTabela t = Tabela(tabela);
    // Stays false when the table has no In_Ficha before its first line column; the sheet number is
    // then left out of both the search condition and the empty row.
    bool temFicha = false;
    for (const QString &coluna : t.colunas) {
        if (coluna.startsWith(QStringLiteral("Linha_"), Qt::CaseInsensitive))
            break;
        temFicha = temFicha || coluna.compare(In_Ficha, Qt::CaseInsensitive) == 0;
    }
    const QString declaracao = Linhas_Tabela::Coluna(t, In_Declaracao);
    const QString periodo = Linhas_Tabela::Coluna(t, campoPeriodo);
    const QString coluna = Linhas_Tabela::Coluna(t, In_Coluna);
    // The placeholders follow the order in which chave is filled below: declaration, sheet when
    // there is one, period, column. A change in one needs the same change in the other.
    const QString condicao = temFicha ? QStringLiteral("%1 = ? AND \"In_Ficha\" = ? AND %2 = ? AND %3 = ?")
                                      : QStringLiteral("%1 = ? AND %2 = ? AND %3 = ?");
    // Put in last because insert replaces an existing value: the target's number wins over
    // anything the caller set for this column.
    fixos.insert(In_Declaracao, destino);

    for (int p = 1; p <= mascara.size(); ++p) {
        if (mascara[p - 1] != u'1')
            continue;
        // For an annual sheet the mask only tells whether there is an active quarter. With "0110"
        // the loop stops at p = 2, reads and writes quarter 4, and ends; with "0000" nothing is
        // written. The source is searched under quarter 4 too, so its rows of other quarters are
        // not taken.
        const int numero = anual ? 4 : p;
        for (int c = 1; c <= valores; ++c) {
            QVariantList chave{origem};
            // The empty row carries its keys only; the fixed values are applied to copied rows and
            // not to this one.
            QList<std::pair<QString, QVariant>> vazia{{In_Declaracao, destino}};
            if (temFicha) {
                chave << ficha;
                vazia.append({In_Ficha, ficha});
            }
            chave << numero << c;
            vazia.append({campoPeriodo, numero});
            vazia.append({In_Coluna, c});
            if (Copia(t, condicao.arg(declaracao, periodo, coluna), chave, fixos).isEmpty())
                Linhas_Tabela::Insere(t, vazia);
        }
        if (anual)
            break;
    }
}

// A parent list copied under the target, and each parent's children under its
// new number; a parent without children gets the empty child given, if any.
void Copia_Pais_Filhos(const QString &tabelaPai, const QString &condicaoPai, const QVariantList &valoresPai,
                       int destino, const QString &tabelaFilho, const QString &ligacao, const QString &fichaFilho,
                       bool filhoVazio)
{
    const tpTabela pai = Tabela(tabelaPai);
    const tpTabela filho = Tabela(tabelaFilho);
    const QString campo = Linhas_Tabela::Coluna(filho, ligacao);
    QString condicao = campo + QStringLiteral(" = ?");
    if (!fichaFilho.isEmpty())
        condicao += QStringLiteral(" AND %1 = ?").arg(Linhas_Tabela::Coluna(filho, In_Ficha));
    // Each copy pairs the parent's old number with its new one: the old one finds the children in
    // the source, the new one is written in their link column.
    for (const Linhas_Tabela::tpCopia &copia : Copia(pai, condicaoPai, valoresPai, {{In_Declaracao, destino}})) {
        QVariantList valores{copia.antigo};
        if (!fichaFilho.isEmpty())
            valores << fichaFilho;
        // The children are copied in the condition itself, and the empty child is added only when
        // that copy brought no row and the caller asked for it.
        if (Copia(filho, condicao, valores, {{ligacao, copia.novo}}).isEmpty() && filhoVazio)
            Linhas_Tabela::Insere(filho, {{ligacao, copia.novo}});
    }
}

// A limit DDMM as a day of the year (month x 100 + day), or -1 when it is not
// four digits.
int Dia(const QString &ddmm)
{
    // Month before day makes the numbers compare in calendar order: "1503" becomes 315 and "3009"
    // becomes 930, while as plain text "3009" would come after "0112".
    const QString texto = ddmm.trimmed();
    bool numero = false;
    texto.toInt(&numero);
    if (texto.size() != 4 || !numero)
        return -1;
    return texto.mid(2, 2).toInt() * 100 + texto.left(2).toInt();
}

}

void Copia_Linhas_Trimestrais(const QString &codigoColunas, const QString &ficha, const QString &tabela,
                              const QString &periodicidade, int origem, int destino, const QString &formaNova,
                              const QString &apuracaoNova, int operacao)
{
    // The mask is also left in the public variable, so each call replaces the one of the sheet
    // before.
    VarPublica::Trimestres_Ficha = Obtem_Mascara_Trimestres_Ficha(ficha);
    const QString tipo = periodicidade.trimmed();
    // Periodicity "A" is annual whatever the assessment, and "T" is quarterly whatever the
    // assessment. Others, such as "TA", follow the current declaration: annual when
    // In_Forma_Apuracao is "1", by quarter otherwise.
    const bool anual = tipo == u"A" || (Declaracao_Corrente.In_Forma_Apuracao.trimmed() == u"1" && tipo != u"T");

    QHash<QString, QVariant> fixos;
    // The answers the new form of taxation does not ask are left without one.
    for (const QString &coluna : Tabela(tabela).colunas)
        if (!Leitura_Resposta::Perguntada(ficha, coluna, formaNova))
            fixos.insert(coluna, QStringLiteral("0"));
    // The two lines are set to zero in the copied rows unless the new form and the new assessment
    // are both "1". Operations 2 and 4 keep the source's values.
    if (ficha == u"38" && operacao != 2 && operacao != 4 && !(formaNova == u"1" && apuracaoNova == u"1"))
        for (const QString &linha : Linhas_Anuais_Lucro_Real_38)
            fixos.insert(linha, 0);
    Copia_Linhas_Periodo(codigoColunas, ficha, tabela, QStringLiteral("In_Trimestre"), VarPublica::Trimestres_Ficha.left(4),
                         anual, origem, destino, fixos);

    // The months of these sheets outside the target's period are cleared.
    QString meses;
    if (ficha == u"68B")
        meses = QStringLiteral("PJ_INFORMACOES_REFIS_IMUNES_ISENTAS");
    else if (ficha == u"69")
        meses = QStringLiteral("PJ_INFORMACOES_PAES");
    // This works on rows stored under the target, so it comes after the copy. A false result is
    // raised as an error and stops the rebuilding.
    if (!meses.isEmpty()
        && !Zera_Meses_Fora_Periodo(meses, destino, Declaracao_Corrente.Pri_Mes_Periodo, Declaracao_Corrente.Ult_Mes_Periodo))
        Levanta(RuntimeError::TableNotFound,
                QStringLiteral("Os meses fora do período da ficha %1 não puderam ser zerados.").arg(ficha));
}

// Works like the quarterly copy but by In_Mes, with up to twelve periods, never annual and with no
// fixed values. The periodicity is accepted and not used.
void Copia_Linhas_Mensais(const QString &codigoColunas, const QString &ficha, const QString &tabela,
                          const QString &, int origem, int destino)
{
    Copia_Linhas_Periodo(codigoColunas, ficha, tabela, QStringLiteral("In_Mes"), Obtem_Mascara_Meses_Ficha(ficha).left(12),
                         false, origem, destino, {});
}

void Copia_Lista_Simples(const QString &ficha, const QString &tabela, int origem, int destino)
{
    const tpTabela t = Tabela(tabela);
    const QString declaracao = Linhas_Tabela::Coluna(t, In_Declaracao);
    // A table may serve more than one sheet, as with 52 and 53. Without the sheet in the
    // condition, each sheet's call would copy the other's rows as well and they would appear twice
    // in the target.
    if (t.tem(In_Ficha))
        Copia(t, QStringLiteral("%1 = ? AND %2 = ?").arg(declaracao, Linhas_Tabela::Coluna(t, In_Ficha)),
              {origem, ficha}, {{In_Declaracao, destino}});
    else
        Copia(t, declaracao + QStringLiteral(" = ?"), {origem}, {{In_Declaracao, destino}});
}

// The event and its date come from the current declaration and not from the source's rows, and the
// percentage is set to zero when the event is "2" or "3".
void Copia_Sucessoras(const QString &tabela, int origem, int destino)
{
    const tpTabela t = Tabela(tabela);
    const QString evento = Declaracao_Corrente.In_Evento.trimmed();
    QHash<QString, QVariant> fixos{{In_Declaracao, destino},
                                   {QStringLiteral("In_Evento"), Declaracao_Corrente.In_Evento},
                                   {QStringLiteral("Da_Evento"), Declaracao_Corrente.Da_Evento}};
    if (evento == u"2" || evento == u"3")
        fixos.insert(QStringLiteral("Va_Percentual_Patrimonio_Liquido"), 0);
    Copia(t, Linhas_Tabela::Coluna(t, In_Declaracao) + QStringLiteral(" = ?"), {origem}, fixos);
}

// All the source's rows are kept; zeraResultado only sets their equity result to zero.
// Da_Linhas_Ficha asks for it when the new form of taxation is not "1", "4", "8" or "9".
void Copia_Coligadas_Controladas(const QString &, const QString &tabela, int origem, int destino, bool zeraResultado)
{
    const tpTabela t = Tabela(tabela);
    QHash<QString, QVariant> fixos{{In_Declaracao, destino}};
    if (zeraResultado)
        fixos.insert(QStringLiteral("Va_Result_Patrimonial"), 0);
    Copia(t, Linhas_Tabela::Coluna(t, In_Declaracao) + QStringLiteral(" = ?"), {origem}, fixos);
}

// A company without a result row in the source gets an empty one, so every copied company has at
// least one child.
void Copia_Lucros_Exterior(int origem, int destino)
{
    Copia_Pais_Filhos(QStringLiteral("LE_LUCROS_EXTERIOR"), QStringLiteral("\"In_Declaracao\" = ?"), {origem}, destino,
                      QStringLiteral("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO"), QStringLiteral("In_Seq_Empresa"),
                      QString(), true);
}

void Copia_Participacoes_Consorcios(int origem, int destino)
{
    Copia_Pais_Filhos(QStringLiteral("PJ_PARTICIPACOES_CONSORCIOS"), QStringLiteral("\"In_Declaracao\" = ?"), {origem},
                      destino, QStringLiteral("PJ_PARTICIPANTES_CONSORCIO"), QStringLiteral("In_Seq_Pai"), QString(),
                      true);
}

// Sheet 30 has its children under sheet 31; any other value takes 33, which fits sheet 32, the
// only other one Da_Linhas_Ficha sends. Parents without children stay without them.
void Copia_Entradas_Saidas_Exterior(const QString &ficha, int origem, int destino)
{
    const QString filha = ficha == u"30" ? QStringLiteral("31") : QStringLiteral("33");
    Copia_Pais_Filhos(QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR"),
                      QStringLiteral("\"In_Declaracao\" = ? AND \"In_Ficha\" = ?"), {origem, ficha}, destino,
                      QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS"), QStringLiteral("In_Seq_Ent_Sai"), filha,
                      false);
}

// Cuts an establishment's period to the declaration's and marks its months. With a declaration
// from "0101" to "3112" and an establishment from "1503" to "3009", both own limits are kept and
// the mask is "001111111000". A number starting with "0001" takes the declaration's limits
// whatever its own are.
tpPeriodoEstabelecimento Recorta_Periodo_Estabelecimento(const QString &inicio, const QString &fim,
                                                         const QString &numero, const QString &inicioDeclaracao,
                                                         const QString &fimDeclaracao)
{
    const bool matriz = numero.trimmed().left(4) == u"0001";
    const int diaInicio = Dia(inicio);
    const int diaFim = Dia(fim);
    tpPeriodoEstabelecimento p;
    // An unreadable start, or one before the declaration's, gives way to the declaration's start.
    p.inicio = matriz || diaInicio < 0 || diaInicio < Dia(inicioDeclaracao) ? inicioDeclaracao.trimmed() : inicio.trimmed();
    p.fim = !matriz && diaFim >= 0 && diaFim < Dia(fimDeclaracao) ? fim.trimmed() : fimDeclaracao.trimmed();
    const int primeiro = p.inicio.mid(2, 2).toInt();
    const int ultimo = p.fim.mid(2, 2).toInt();
    // When the start falls in a later month than the end, no month passes the test and the mask is
    // twelve zeros. A start of "0110" in a declaration ending "3006" gives first month 10 and last
    // month 6.
    for (int m = 1; m <= 12; ++m)
        p.mascaraMeses += m >= primeiro && m <= ultimo ? u'1' : u'0';
    return p;
}

void Copia_Estabelecimentos_IPI(int origem, int destino)
{
    const tpTabela t = Tabela(QStringLiteral("IPI_ESTABELECIMENTOS"));
    const QString chave = Linhas_Tabela::Coluna(t, QStringLiteral("In_Seq_Estabelecimento"));
    QList<QSqlRecord> estabelecimentos;
    {
        // The rows are read into memory and the query ends with this block, so the copies below
        // insert into the same table with no read of it open.
        QSqlQuery q = Linhas_Tabela::Executa(QStringLiteral("SELECT * FROM %1 WHERE \"In_Declaracao\" = ? ORDER BY rowid").arg(t.sql),
                              {origem});
        while (q.next())
            estabelecimentos << q.record();
    }
    for (const QSqlRecord &e : estabelecimentos) {
        const tpPeriodoEstabelecimento p = Recorta_Periodo_Estabelecimento(
            e.value(QStringLiteral("Da_Periodo_Inicial")).toString(), e.value(QStringLiteral("Da_Periodo_Final")).toString(),
            e.value(QStringLiteral("Nu_CNPJ_Estabelecimento")).toString(), Declaracao_Corrente.Da_Periodo_Inicial,
            Declaracao_Corrente.Da_Periodo_Final);
        // An establishment with no month inside the target's period is left out, together with its
        // dependent sheets.
        if (!p.mascaraMeses.contains(u'1'))
            continue;
        const int antigo = e.value(QStringLiteral("In_Seq_Estabelecimento")).toInt();
        // The search is by the establishment's own number, and the cut limits and the mask replace
        // the source's values. The new number returned is what the dependent sheets are linked to.
        const auto copias = Copia(t, chave + QStringLiteral(" = ?"), {antigo},
                                  {{In_Declaracao, destino},
                                   {QStringLiteral("Da_Periodo_Inicial"), p.inicio},
                                   {QStringLiteral("Da_Periodo_Final"), p.fim},
                                   {QStringLiteral("In_Cria_IPI_Meses"), p.mascaraMeses}});
        for (const Linhas_Tabela::tpCopia &copia : copias)
            Copia_Fichas_Estabelecimento_IPI(antigo, static_cast<int>(copia.novo), p.mascaraMeses);
    }
}

void Copia_Fichas_Estabelecimento_IPI(int antigo, int novo, const QString &mascaraMeses)
{
    const QString ligacao = QStringLiteral("In_Seq_Estabelecimento");
    const QHash<QString, QVariant> filho{{ligacao, novo}};

    const qsizetype primeiro = mascaraMeses.indexOf(u'1');
    // Without an active month indexOf gives -1 and no balance is copied; the other tables below
    // are still handled.
    if (primeiro >= 0) {
        const tpTabela saldo = Tabela(QStringLiteral("IPI_APURACAO_SALDO"));
        // Positions count from 0 and months from 1: "001111111000" has its first mark at 2 and its
        // last at 8, which gives the limits "03" and "09".
        Copia(saldo,
              QStringLiteral("%1 = ? AND %2 BETWEEN ? AND ?")
                  .arg(Linhas_Tabela::Coluna(saldo, ligacao), Linhas_Tabela::Coluna(saldo, QStringLiteral("In_Mes"))),
              {antigo, Dois_Digitos(int(primeiro) + 1), Dois_Digitos(int(mascaraMeses.lastIndexOf(u'1')) + 1)}, filho,
              QStringLiteral("\"In_Mes\", rowid"));
    }

    const tpTabela creditos = Tabela(QStringLiteral("IPI_CREDITOS_DEBITOS"));
    const QString condicao = QStringLiteral("%1 = ? AND %2 = ?")
                                 .arg(Linhas_Tabela::Coluna(creditos, ligacao), Linhas_Tabela::Coluna(creditos, In_Ficha));
    for (const QString &ficha : {QStringLiteral("21"), QStringLiteral("22")}) {
        // Sheets 21 and 22 are tested separately, so one can be copied while the other gets its
        // three empty rows, columns 1 to 3 under quarter 4.
        if (!Copia(creditos, condicao, {antigo, ficha}, filho).isEmpty())
            continue;
        for (int c = 1; c <= 3; ++c)
            Linhas_Tabela::Insere(creditos, {{ligacao, novo}, {In_Ficha, ficha}, {QStringLiteral("In_Trimestre"), 4},
                                             {In_Coluna, c}});
    }

    // These rows are copied whole, without regard to the months of the mask, and get no empty row
    // when the source has none.
    for (const char *tabela : {"IPI_ENTRADAS_SAIDAS_MERC_INS", "IPI_REMETENTE_DESTINATARIO_MERC_INS"}) {
        const tpTabela t = Tabela(QLatin1String(tabela));
        Copia(t, Linhas_Tabela::Coluna(t, ligacao) + QStringLiteral(" = ?"), {antigo}, filho);
    }
}

}
