// The receipt data block: five records behind the trailer that carry what the
// printed receipt shows and the transmission does not give back.
#include "F_GravarDeclaracao.h"
#include "F_GravarDeclaracao_Recibo.h"

#include "foundation/Banco.h"
#include "foundation/Leitura_Lugar.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "sheets/lists/IPI_Rotinas.h"
#include "sheets/model/Campo_Entrega.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace F_GravarDeclaracao {

namespace {

const QString Titulo_Gravacao = QStringLiteral("Gravar Declaração");
// Text given to each amount cell before the tables are read; a period without a row keeps it, so
// the printed cell shows zero and not a blank.
const QString Valor_Inicial = QStringLiteral("0,00");

QString Texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// A column the row does not have gives an empty text, as a Null does. Monta_Identificacao relies
// on this when it asks for each field of the record's layout by name.
QString Campo(const QSqlRecord &linha, const char *coluna)
{
    const QString nome = QString::fromLatin1(coluna);
    return linha.contains(nome) ? Texto(linha.value(nome)) : QString();
}

using Banco::Consulta;

// An amount that does not fit its cell: the block is not written.
struct Valor_Fora_Da_Celula
{
    // Table and line of the source that failed; GravarRecibo puts both in the message to the user.
    QString tabela;
    int linha;
};

// One source of the block: a line of a sheet's table taken at each period
// (quarter or month, value column 1) into a row of cells.
struct Fonte
{
    const char *tabela;
    // Number of the Linha_ column, written with two digits in the query: 13 reads Linha_13.
    int linha;
    bool mensal;
};

// Fills the cells of the periods the table has. Periods are read in order, so
// that a table holding two rows of one period (which the forms never make)
// writes the same block at every writing; an empty line is 0.
void Preenche(const Fonte &fonte, int chave, QString *celulas)
{
    // The period's column and its last valid number are chosen together. The limit also guards the
    // write below, because celulas is a bare pointer: the caller must pass an array with a cell
    // for every period up to it.
    const QString periodo = fonte.mensal ? QStringLiteral("In_Mes") : QStringLiteral("In_Trimestre");
    const int ultimo = fonte.mensal ? Leitura_Lugar::Ultimo_Mes : Leitura_Lugar::Ultimo_Trimestre;
    // Column and table names cannot be bound as parameters, so they are put into the text from the
    // constants in this file; only the declaration's key is bound.
    QSqlQuery q = Consulta(QStringLiteral("SELECT %1, Linha_%2 FROM %3 WHERE In_Declaracao = ? AND In_Coluna = 1 "
                                          "ORDER BY %1, rowid")
                               .arg(periodo)
                               .arg(fonte.linha, 2, 10, QLatin1Char('0'))
                               .arg(QString::fromLatin1(fonte.tabela)),
                           {chave});
    // Each row overwrites its period's cell, so of two rows with the same period the one stored
    // last stays.
    while (q.next()) {
        // A period out of place (Leitura_Lugar) is no cell of the block.
        const std::optional<int> periodo = Leitura_Lugar::Le(q.value(0), 1, ultimo);
        if (!periodo)
            continue;
        // A damaged value (no number, or none an amount holds) is no figure for the receipt.
        const std::optional<Valor> valor = Campo_Entrega::Le_Valor(q.value(1)).Montante();
        // An unreadable amount and one too wide for the cell both end as an empty text here and
        // stop the whole block, where a period out of place only skips its row.
        const std::optional<QString> texto = valor ? Formata_Double_Rec(valor->paraDouble()) : std::nullopt;
        if (!texto)
            throw Valor_Fora_Da_Celula{QString::fromLatin1(fonte.tabela), fonte.linha};
        // Periods count from 1 and cells from 0: the third quarter goes to cell 2.
        celulas[*periodo - 1] = *texto;
    }
}

// Groups are numbered from 1, so group 5 fills Va_Grupo[4]. The number fixes the place in REC001,
// since Monta_REC001 writes the groups in array order.
void Grupo(F_ImprimirRecibo::tpReciboValores &v, int chave, const char *tabela, int linha, int grupo)
{
    Preenche({tabela, linha, false}, chave, v.Va_Grupo[grupo - 1].data());
}

// The amount cells by the form of taxation.
void Preenche_Valores(F_ImprimirRecibo::tpReciboValores &v, const tpDeclaracao &d)
{
    // Each branch names only the cells its form uses; the others keep the text GravarRecibo gave
    // them. The order of the calls does not matter, the group number does.
    const int chave = d.In_Declaracao;
    const QString forma = d.In_Forma_Tributacao.trimmed();
    const QString qualificacao = d.In_Qualificacao_PJ.trimmed();
    if (forma == u"1" || forma == u"4") {
        Preenche({"PJ_IR_MENSAL_ESTIMATIVA", 13, true}, chave, v.Va_IR_Estimativa.data());
        if (qualificacao == u"1") {
            Grupo(v, chave, "PJ_IR_LUCRO_REAL", 21, 1);
            Grupo(v, chave, "PJ_IR_LUCRO_REAL", 22, 2);
            Grupo(v, chave, "PJ_IR_LUCRO_REAL", 23, 5);
            Grupo(v, chave, "PJ_IR_LUCRO_REAL", 24, 3);
        } else if (qualificacao == u"2" || qualificacao == u"3") {
            Grupo(v, chave, "PJ_IR_LUCRO_REAL", 17, 1);
            Grupo(v, chave, "PJ_IR_LUCRO_REAL", 18, 2);
            Grupo(v, chave, "PJ_IR_LUCRO_REAL", 19, 3);
        }
        Grupo(v, chave, "PJ_IR_LUCRO_ARBITRADO", 37, 4);
        // Qualification 0 leaves only the monthly CSLL cells at their initial value; the quarterly
        // CSLL groups below are read all the same.
        if (qualificacao != u"0")
            Preenche({"PJ_CSLL_MENSAL_ESTIMATIVA", 11, true}, chave, v.Va_CSLL_Estimativa.data());
        Grupo(v, chave, "PJ_CSLL_LUCRO_REAL", 83, 6);
        Grupo(v, chave, "PJ_CSLL_LUCRO_REAL", 84, 7);
        Grupo(v, chave, "PJ_CSLL_LUCRO_REAL", 85, 10);
        Grupo(v, chave, "PJ_CSLL_LUCRO_REAL", 86, 8);
        Grupo(v, chave, "PJ_CSLL_PRESUMIDO_ARBITRADO", 34, 9);
    } else if (forma == u"2" || forma == u"5") {
        // Anything but "0" selects the second set of lines, 73, 75 and 76 in place of 34, 36 and
        // 37. In both sets the middle line goes to group 3 and the last to group 2.
        const bool isencao = d.In_Isencao_Reducao.trimmed() != u"0";
        Grupo(v, chave, "PJ_IR_LUCRO_PRESUMIDO", isencao ? 73 : 34, 1);
        Grupo(v, chave, "PJ_IR_LUCRO_PRESUMIDO", isencao ? 75 : 36, 3);
        Grupo(v, chave, "PJ_IR_LUCRO_PRESUMIDO", isencao ? 76 : 37, 2);
        Grupo(v, chave, "PJ_IR_LUCRO_ARBITRADO", 37, 4);
        Grupo(v, chave, "PJ_CSLL_PRESUMIDO_ARBITRADO", 34, 6);
    } else if (forma == u"3") {
        Grupo(v, chave, "PJ_IR_LUCRO_ARBITRADO", 37, 4);
        Grupo(v, chave, "PJ_CSLL_PRESUMIDO_ARBITRADO", 34, 9);
    } else if (forma == u"6" || forma == u"7") {
        Preenche({"PJ_CSLL_MENSAL_ESTIMATIVA", 11, true}, chave, v.Va_CSLL_Estimativa.data());
        Grupo(v, chave, "PJ_CSLL_PRESUMIDO_ARBITRADO", 10, 6);
    }
}

// The debtor balances of every IPI establishment, positive ones only, summed in cents.
QString Saldo_IPI(int chave)
{
    // A sum that cannot be made and one that does not fit the cell take the same way out, through
    // the exception that GravarRecibo turns into a message.
    const std::optional<Valor> soma = IPI_Rotinas::Soma_Saldos_Devedores(chave);
    const std::optional<QString> texto = soma ? Formata_Double_Rec(soma->paraDouble()) : std::nullopt;
    if (!texto)
        throw Valor_Fora_Da_Celula{QStringLiteral("IPI_APURACAO_SALDO"), 4};
    return *texto;
}

QString Celula(const QString &texto)
{
    // Pads on the right but never cuts: a longer text would push every later cell of the record
    // out of place. Formata_Double_Rec therefore refuses amounts wider than the cell.
    return texto.leftJustified(Largura_Valor_Recibo, u' ');
}

// The person responsible; a declaration without one gives blanks.
F_ImprimirRecibo::tpReciboRepresentante Le_Representante(int chave)
{
    QSqlQuery q = Consulta(QStringLiteral("SELECT * FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ? "
                                          "ORDER BY rowid LIMIT 1"),
                           {chave});
    F_ImprimirRecibo::tpReciboRepresentante r;
    // The fields are still empty here, and Monta_REC003 pads them to full width, so the record
    // keeps its length without a representative.
    if (!q.next())
        return r;
    const QSqlRecord l = q.record();
    r.No_Representante = Campo(l, "No_Representante");
    r.Nu_CPF_Representante = Campo(l, "Nu_CPF_Representante");
    r.Nu_DDD_Telefone_Representante = Campo(l, "Nu_DDD_Telefone_Representante");
    r.Nu_Telefone_Representante = Campo(l, "Nu_Telefone_Representante");
    r.Nu_Ramal_Representante = Campo(l, "Nu_Ramal_Representante");
    r.Nu_DDD_Fax_Representante = Campo(l, "Nu_DDD_Fax_Representante");
    r.Nu_Fax_Representante = Campo(l, "Nu_Fax_Representante");
    r.No_Email_Representante = Campo(l, "No_Email_Representante").toLower();
    return r;
}

// Fills the whole layout from the declaration's row first and then replaces the fields that need
// another value. The replacements must stay after the loop, or the stored columns would overwrite
// them.
QString Monta_Identificacao(const QSqlRecord &d, const QString &header)
{
    const Registro_Fixo h = Registro_Fixo::Le(tpHeaderDeclaracao, header);
    Registro_Fixo r(tpReciboIdentificacao);
    for (const Campo_Fixo &campo : tpReciboIdentificacao)
        r.Define(campo.nome, Campo(d, campo.nome));
    r.Define("Tipo_Registro", QStringLiteral("KOVA"));
    r.Define("Ano_Exercicio", VarPublica::Ano_Exercicio);
    // Leading zeros restore the fourteen positions: a number stored with 13 digits gains one zero.
    r.Define("Nu_CNPJ", Campo(d, "Nu_CNPJ").trimmed().rightJustified(14, u'0'));
    // The date is written as eight zeros whatever the row holds when its indicator is "0"; the
    // next test does the same for the other date.
    if (Campo(d, "In_Situacao_Declaracao").trimmed() == u"0")
        r.Define("Da_Evento", QString(8, u'0'));
    if (Campo(d, "In_Desenquadramento").trimmed() == u"0")
        r.Define("Da_Desenquadramento", QString(8, u'0'));
    // Only a declaration marked "1" keeps the number of the receipt it rectifies; a blank mark
    // clears it too.
    if (Campo(d, "In_Retificadora").trimmed() != u"1")
        r.Define("Nu_RecDecRetificada", QString());
    // These three come from the header already composed, not from the row, so the block and the
    // header carry the same values.
    for (const char *campo : {"Co_Tipo_Base", "Va_Base", "Nu_Identificador"})
        r.Define(campo, h.Campo(campo));
    return r.Texto();
}

// Writes all the quarters of group 1, then those of group 2, and so on. The cells have no
// separator, so a reader finds them by position alone.
QString Monta_REC001(const F_ImprimirRecibo::tpReciboValores &v)
{
    QString r = QStringLiteral("REC001");
    for (const auto &grupo : v.Va_Grupo)
        for (const QString &c : grupo)
            r += Celula(c);
    return r;
}

// The order is fixed: the monthly IR cells, the monthly CSLL cells, the IPI balance and last the
// fine's base.
QString Monta_REC002(const F_ImprimirRecibo::tpReciboValores &v)
{
    QString r = QStringLiteral("REC002");
    for (const QString &c : v.Va_IR_Estimativa)
        r += Celula(c);
    for (const QString &c : v.Va_CSLL_Estimativa)
        r += Celula(c);
    return r + Celula(v.Va_Saldo_IPI) + Celula(v.Va_Base);
}

QString Monta_REC003(const F_ImprimirRecibo::tpReciboRepresentante &r)
{
    // The last argument cuts a text longer than its field, so the record always has 311
    // characters: 6 of the tag and 305 of fields. An e-mail beyond 115 characters loses its end.
    const auto c = [](const QString &texto, int largura) { return texto.leftJustified(largura, u' ', true); };
    return QStringLiteral("REC003") + c(r.No_Representante, 150) + c(r.Nu_CPF_Representante, 11)
           + c(r.Nu_DDD_Telefone_Representante, 4) + c(r.Nu_Telefone_Representante, 8)
           + c(r.Nu_Ramal_Representante, 5) + c(r.Nu_DDD_Fax_Representante, 4) + c(r.Nu_Fax_Representante, 8)
           + c(r.No_Email_Representante, 115);
}

}

// Gives an amount with a decimal comma and no thousands separator, or nothing when it is not
// finite, out of the declaration's range or wider than a receipt cell. Callers must treat the
// empty result as a failure, not as zero.
std::optional<QString> Formata_Double_Rec(double valor)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Formata_Double_Rec)");
    // Tested before the conversion, since an infinity or NaN has no fixed-point value.
    if (!std::isfinite(valor))
        return std::nullopt;
    const Valor v = Valor::deDouble(valor);
    if (!v.naFaixaDeclaracao())
        return std::nullopt;
    // A negative amount becomes a cell full of zeros, without a comma. Leaving here also keeps the
    // remainder below from being negative, which would put a minus sign after the comma.
    if (v.bruto() < 0)
        return QString(Largura_Valor_Recibo, u'0');
    // The raw value counts ten-thousandths, so after rounding to two decimals a division by 100
    // gives cents: 1234.56 is 12345600 raw and 123456 cents, written "1234,56". The padding keeps
    // 5.05 from becoming "5,5".
    const qint64 centavos = v.arredondaMascara(u"0.00").bruto() / 100;
    const QString texto = QString::number(centavos / 100) + QLatin1Char(',')
                          + QString::number(centavos % 100).rightJustified(2, u'0');
    if (texto.size() > Largura_Valor_Recibo)
        return std::nullopt;
    return texto;
}

// Gathers every figure first, then publishes them in the shared receipt variables and writes the
// records in order. The header must already be in Registro_Header, because the base and part of
// the identification are read from it.
bool Arquivo_Entrega::GravarRecibo(int tamanhoEsperado)
{
    // The routines called here set their own name in Rotina_Corrente, as Formata_Double_Rec does,
    // so this one is put back after them.
    const auto rotina = [] { VarPublica::Rotina_Corrente = QStringLiteral("(GravarRecibo)"); };
    rotina();
    const tpDeclaracao &declaracao = User_Types_Public::Declaracao_Corrente;
    const QSqlRecord d = Le_Declaracao(declaracao.In_Declaracao);

    F_ImprimirRecibo::tpReciboValores valores;
    for (auto &grupo : valores.Va_Grupo)
        grupo.fill(Valor_Inicial);
    valores.Va_IR_Estimativa.fill(Valor_Inicial);
    valores.Va_CSLL_Estimativa.fill(Valor_Inicial);
    // Runs before any record of the block is written and before the shared receipt variables
    // change, so an amount that does not fit leaves both untouched.
    try {
        Preenche_Valores(valores, declaracao);
        valores.Va_Saldo_IPI = Saldo_IPI(declaracao.In_Declaracao);
    } catch (const Valor_Fora_Da_Celula &fora) {
        MessageService::show(QStringLiteral("O valor da linha %1 da tabela %2 não cabe nos dados do recibo e a "
                                            "declaração não pode ser gravada.")
                                 .arg(fora.linha, 2, 10, QLatin1Char('0'))
                                 .arg(fora.tabela),
                             MessageService::vbCritical, Titulo_Gravacao);
        return false;
    }
    rotina();
    const Registro_Fixo header = Registro_Fixo::Le(tpHeaderDeclaracao, Registro_Header);
    // The base is the header's text with a zero in front, not a new calculation, so the receipt
    // cannot differ from the header.
    valores.Va_Base = QLatin1Char('0') + header.Campo("Va_Base");
    F_ImprimirRecibo::Recibo_Valores = valores;
    F_ImprimirRecibo::Recibo_Representante = Le_Representante(declaracao.In_Declaracao);
    User_Types_Public::Recibo_Identificacao = Monta_Identificacao(d, Registro_Header);

    QString registros[] = {User_Types_Public::Recibo_Identificacao, Monta_REC001(valores), Monta_REC002(valores),
                           Monta_REC003(F_ImprimirRecibo::Recibo_Representante)};
    for (QString &registro : registros) {
        // The first record that fails ends the block, and R9 is not written.
        if (!Grava_Registro_QTA(registro, tamanhoEsperado))
            return false;
        rotina();
    }
    // R9 closes the block with the running value after REC003.
    QString r9 = QStringLiteral("R9") + Campo(d, "No_Nome_Empresarial").leftJustified(150, u' ', true)
                 + QStringLiteral("00004") + Texto_Acumulado;
    // The result is kept so that the routine's name can be restored before returning, on failure
    // too.
    const bool gravado = Grava_Registro_QTA(r9, tamanhoEsperado);
    rotina();
    return gravado;
}

}
