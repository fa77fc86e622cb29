// The first two records of the delivery file: the header, written last at
// byte 1, and R01, the first record of the body.
#include "F_GravarDeclaracao.h"

#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/CheckValue.h"
#include "platform/MessageService.h"
#include "sheets/model/Campo_Entrega.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace F_GravarDeclaracao {

namespace {

// Builds the fixed texts of the header and of R01 from the current row of DECLARACAO and hands
// them to the file. Monta_Header and Monta_R01 fill a Registro_Fixo field by field, by layout
// name, and the two Arquivo_Entrega methods turn a FalhaCalculo into a message and a false result.
// GravarHeader takes Texto_Acumulado and Valor_Acumulado as they stand when it is called, so it
// must run after whatever feeds them. Errors raised by the database queries are not caught here
// and go on to the caller.
const QString Titulo_Gravacao = QStringLiteral("Gravar Declaração");

// A column of the row as text; a Null, or a column the row lacks, is blank.
QString Campo(const QSqlRecord &linha, const char *coluna)
{
    const QString nome = QString::fromLatin1(coluna);
    if (!linha.contains(nome))
        return QString();
    const QVariant v = linha.value(nome);
    return v.isNull() ? QString() : v.toString();
}

// The empty test is needed because all_of holds for an empty text. A sign, a comma or an inner
// blank also gives false.
bool So_Digitos(const QString &texto)
{
    return !texto.isEmpty() && std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); });
}

// A number laid out with as many leading zeros as the width asks; a blank
// stays blank and a text that is not a number stays as it is (the character
// rule and the width of the field then deal with it).
QString Zeros_A_Esquerda(const QString &texto, int largura)
{
    const QString t = texto.trimmed();
    // A text already wider than the width is not cut here: "123" in 4 gives "0123", but "12345"
    // stays "12345".
    return So_Digitos(t) ? t.rightJustified(largura, u'0') : t;
}

// Situation "0" takes the calendar year, any other value, blank included, the exercise year.
// Monta_Header also completes both period dates with it.
QString Ano_Do_Header(const QSqlRecord &d)
{
    return Campo(d, "In_Situacao_Declaracao").trimmed() == u"0" ? VarPublica::Ano_Calendario
                                                                : VarPublica::Ano_Exercicio;
}

// Only "0" counts as original: a blank flag is handled as a rectifying declaration.
bool Original(const QSqlRecord &d)
{
    return Campo(d, "In_Retificadora").trimmed() == u"0";
}

bool Forma_8_Ou_9(const QSqlRecord &d)
{
    const QString forma = Campo(d, "In_Forma_Tributacao").trimmed();
    return forma == u"8" || forma == u"9";
}

// A read-only query of a declaration's rows, its key bound; a failing
// database is raised.
QSqlQuery Consulta_Declaracao(const QString &sql, int chave)
{
    QSqlQuery q(Banco::db());
    q.setForwardOnly(true);
    q.prepare(sql);
    // The statement must have exactly one placeholder. The query is returned before its first row,
    // so the caller has to call next().
    q.addBindValue(chave);
    if (!q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return q;
}

// The representative's CPF of the declaration; blank when it has none.
QString CPF_Representante(int chave)
{
    QSqlQuery q = Consulta_Declaracao(
        QStringLiteral("SELECT Nu_CPF_Representante FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?"), chave);
    if (!q.next() || q.value(0).isNull())
        return QString();
    return Zeros_A_Esquerda(q.value(0).toString(), 11);
}

// The control value's ten digits in the order the identifier takes them.
constexpr int Ordem_Controle[10] = {10, 1, 9, 2, 8, 3, 7, 4, 6, 5};
constexpr int Peso_Maximo_Identificador = 9;

}

// Never returns an empty record: a key without a row raises NoCurrentRecord.
QSqlRecord Le_Declaracao(int chave)
{
    QSqlQuery q = Consulta_Declaracao(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), chave);
    if (!q.next())
        throw RuntimeError::Raised(
            RuntimeError::Error{RuntimeError::NoCurrentRecord, QStringLiteral("Declaração inexistente: %1").arg(chave)});
    return q.record();
}

// The result is always 14 characters, the sign taking the place of one digit: 1234.56 gives
// "00000000123456" and -1234.56 gives "-0000000123456". An amount out of range gives nothing,
// since padding would not shorten it.
std::optional<QString> Formata_Valor_Entrega(Valor valor)
{
    if (!valor.naFaixaDeclaracao())
        return std::nullopt;
    // bruto() counts ten-thousandths, so dividing by 100 leaves cents. The rounding has to come
    // first, because the integer division would just drop the rest.
    const qint64 centavos = valor.arredondaMascara(u"0.00").bruto() / 100;
    if (centavos < 0)
        return QLatin1Char('-') + QString::number(-centavos).rightJustified(13, u'0');
    return QString::number(centavos).rightJustified(14, u'0');
}

// Ten blanks for an original; otherwise the first ten characters of the stored number, zero-filled
// when shorter: "12345" gives "0000012345". R01 follows another rule, twelve zeros for an
// original.
QString Monta_Recibo_Retificado(const QSqlRecord &declaracao)
{
    if (Original(declaracao))
        return QString(10, u' ');
    return Zeros_A_Esquerda(Campo(declaracao, "Nu_RecDecRetificada").trimmed().left(10), 10);
}

// Fourteen digits: "1", the ten control digits reordered, the CNPJ's thirteenth digit and two
// check digits. A control of "0123456789" is taken at positions 10, 1, 9, 2 and so on, which gives
// "9081726354".
QString Calcula_Identificador(const QString &controle, const QString &cnpj)
{
    const QString valor = Zeros_A_Esquerda(controle, 10);
    QString digitos = QStringLiteral("1");
    // A missing or non-digit position counts as 0, so the check digits are always taken over the
    // same number of digits.
    for (int posicao : Ordem_Controle)
        digitos += posicao <= valor.size() && valor[posicao - 1].isDigit() ? valor[posicao - 1] : QChar(u'0');
    digitos += cnpj.size() > 12 && cnpj[12].isDigit() ? cnpj[12] : QChar(u'0');
    digitos += Criticas::Calcula_Digito_Modulo11(digitos, 13, Peso_Maximo_Identificador);
    // This digit covers the one just appended, so the two calls cannot be swapped.
    digitos += Criticas::Calcula_Digito_Modulo11(digitos, 14, Peso_Maximo_Identificador);
    return digitos;
}

QString Monta_Header(const QSqlRecord &d, const QString &controle)
{
    QString tipoBase;
    // This call also fills tipoBase, so it must come before Co_Tipo_Base is defined.
    const QString base = Calcula_Base_Multa(d, tipoBase);
    const QString ano = Ano_Do_Header(d);
    const QString nome = Campo(d, "No_Nome_Empresarial").left(60);
    // The zeros in front keep the digits at their places for Calcula_Identificador, which reads
    // the CNPJ by position.
    const QString cnpj = Zeros_A_Esquerda(FormataN(Campo(d, "Nu_CNPJ")), 14);

    Registro_Fixo h(tpHeaderDeclaracao);
    h.Define("No_Declaracao", QStringLiteral("KOVA"));
    h.Define("Ano_Exercicio", VarPublica::Ano_Exercicio);
    h.Define("Ano_Calendario", ano);
    h.Define("Co_Tipo_Declaracao", QStringLiteral("218") + Campo(d, "In_Forma_Tributacao").trimmed());
    h.Define("In_Retificadora", Original(d) ? QStringLiteral("0") : QStringLiteral("1"));
    h.Define("Nu_CNPJ", cnpj);
    h.Define("Co_Constante_1", QStringLiteral("2"));
    h.Define("Co_Constante_2", QStringLiteral("100"));
    h.Define("No_Nome_Empresarial", nome);
    h.Define("Co_UF_Logradouro", Campo(d, "Co_UF_Logradouro"));
    h.Define("Nu_Controle", controle);
    h.Define("Co_Constante_3", QStringLiteral("1"));
    h.Define("In_Evento", Zeros_A_Esquerda(Campo(d, "In_Evento"), 2));
    h.Define("Nu_CPF_Representante", CPF_Representante(d.value(QStringLiteral("In_Declaracao")).toInt()));
    // Four digits and the year fill the eight columns: "101" with year 2014 gives "01012014".
    h.Define("Da_Periodo_Inicial", Zeros_A_Esquerda(Campo(d, "Da_Periodo_Inicial"), 4) + ano);
    h.Define("Da_Periodo_Final", Zeros_A_Esquerda(Campo(d, "Da_Periodo_Final"), 4) + ano);
    h.Define("Da_Evento", Zeros_A_Esquerda(FormataN(Campo(d, "Da_Evento")), 8));
    h.Define("In_Desenquadramento", FormataN(Campo(d, "In_Desenquadramento")));
    h.Define("In_Importacao", FormataN(Campo(d, "In_Importacao")));
    h.Define("Nu_RecDecRetificada", Monta_Recibo_Retificado(d));
    h.Define("Co_Tipo_Base", tipoBase);
    h.Define("Va_Base", base);
    h.Define("No_Nome_Empresarial_2", nome);
    h.Define("Nu_Identificador", Calcula_Identificador(controle, cnpj));
    h.Define("In_FinorFinamFunres", Campo(d, "In_FinorFinamFunres"));
    h.Define("Ds_Final", VarPublica::Complemento_Versao);
    // Ds_Brancos is never defined, so its 109 columns come out blank.
    return h.Texto();
}

QString Monta_R01(const QSqlRecord &d)
{
    const Campo_Entrega::Leitura receita = Campo_Entrega::Le_Valor(d.value(QStringLiteral("Va_RBT")));
    if (receita.falha == Campo_Entrega::Falha::Nao_Numero)
        throw FalhaCalculo(QStringLiteral("A receita bruta total da declaração (\"%1\") não é um número e não pode "
                                          "ser gravada.")
                               .arg(receita.texto));
    // A damaged reading that is still a number takes the same path as an amount out of range and
    // gets the message below.
    const std::optional<QString> rbt =
        receita.Danificado() ? std::nullopt : Formata_Valor_Entrega(receita.numero);
    if (!rbt)
        throw FalhaCalculo(QStringLiteral("A receita bruta total da declaração está fora dos limites de valor da "
                                          "declaração e não pode ser gravada."));
    const bool forma89 = Forma_8_Ou_9(d);

    Registro_Fixo r(tpRegistroR01);
    // Every field as stored, but for those below.
    for (const Campo_Fixo &campo : tpRegistroR01)
        r.Define(campo.nome, Campo(d, campo.nome));
    // From here on the definitions replace stored values, so they must stay after the loop. These
    // two fill columns 1 to 8, just before the CNPJ.
    r.Define("Tipo_Registro", QStringLiteral("R01"));
    r.Define("Nu_Ficha_Chave", QStringLiteral(" 0000"));
    if (Original(d))
        r.Define("Nu_RecDecRetificada", QString(12, u'0'));
    if (Campo(d, "In_Situacao_Declaracao").trimmed() == u"0")
        r.Define("Da_Evento", QStringLiteral("0000"));
    // Forms 8 and 9 zero the assessment form and the arbitration quarters and keep the IR/CSLL
    // quarters as stored; the other forms do the reverse.
    if (forma89) {
        r.Define("In_Forma_Apuracao", QStringLiteral("0"));
        r.Define("In_Trimestres_Arbitramento", QStringLiteral("0000"));
    } else {
        r.Define("In_Trimestres_Apuracao_IR_CSLL", QStringLiteral("0000"));
    }
    // Replaces the stored text of the amount with its 14-character layout, already checked above.
    r.Define("Va_RBT", *rbt);
    return r.Texto();
}

bool Arquivo_Entrega::GravarHeader()
{
    using namespace MessageService;
    VarPublica::Rotina_Corrente = QStringLiteral("(GravarHeader)");
    const QSqlRecord declaracao = Le_Declaracao(User_Types_Public::Declaracao_Corrente.In_Declaracao);
    QString texto;
    try {
        texto = Monta_Header(declaracao, Texto_Acumulado);
    } catch (const FalhaCalculo &falha) {
        show(falha.descricao(), vbCritical, Titulo_Gravacao);
        return false;
    }
    // The same value that Monta_Header put in Nu_Controle, kept for use outside this method.
    VarPublica::Valor_Controle = Texto_Acumulado;
    // Tested before Registro_Header is set and before anything is written, so a refused header
    // leaves both untouched.
    if (!TestaCaracterValido(texto, 1)) {
        show(QStringLiteral("Registro referente ao Header da Declaração contem algum caracter inválido."), vbCritical,
             Titulo_Gravacao);
        return false;
    }
    // Kept without the check value, which is appended only to the local text below.
    Registro_Header = texto;
    // Over the CNPJ's root and ".DEC" first, so that the header is not valid
    // under another company's name; the running value does not move.
    quint32 valor = Valor_Acumulado;
    QString descartado;
    // mid() counts from 0, so this is columns 22 to 29, the first eight digits of the CNPJ. The
    // 364 characters become 374 with the check value.
    texto += CalcHash10(texto.mid(21, 8) + QStringLiteral(".DEC") + texto, valor, descartado);
    VarPublica::Rotina_Corrente = QStringLiteral("(GravarHeader)");
    if (!Grava_Na_Posicao(1, CheckValue::bytesDoTexto(texto) + "\r\n"))
        return false;
    // Counted only once the write has succeeded.
    ++Qtd_Registros;
    return true;
}

bool Arquivo_Entrega::Grava_R01(int tamanhoEsperado)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Grava_R01)");
    QString registro;
    try {
        // Only a FalhaCalculo becomes a message here; a missing declaration or a failing query
        // leaves the method as an exception.
        registro = Monta_R01(Le_Declaracao(User_Types_Public::Declaracao_Corrente.In_Declaracao));
    } catch (const FalhaCalculo &falha) {
        MessageService::show(falha.descricao(), MessageService::vbCritical, Titulo_Gravacao);
        return false;
    }
    return Grava_Registro_QTA(registro, tamanhoEsperado);
}

}
