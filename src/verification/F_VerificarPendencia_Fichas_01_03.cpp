// The checks of the initial data (sheet 01) and of the representative and the
// person responsible (sheet 03), and the field checks they share with others.
#include "verification/F_VerificarPendencia.h"

#include "foundation/Banco.h"
#include "foundation/Cadeia.h"
#include "foundation/Criticas.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace F_VerificarPendencia {

namespace {

const QString Ficha_01 = QStringLiteral("01");
const QString Ficha_03 = QStringLiteral("03");
// An event date stored like this means that there was no event. An empty text is not the same:
// Verifica_Evento reports it as a wrong date.
const QString Sem_Data = QStringLiteral("00000000");

// A stored text field as the checks read it: trimmed, a Null or a missing
// column blank.
QString Campo(const QSqlRecord &registro, const char *nome)
{
    return Cadeia::Apara(registro.value(QString::fromLatin1(nome)).toString());
}

// Month and day of a date (ddmmyyyy or ddmm) as one number: 15 March is 315.
// The checks compare dates of one year by it.
int Mes_Dia(const QString &data)
{
    // Putting the month first makes the numbers sort as dates do: "3101" gives 131 and "0102"
    // gives 201. The year is ignored, and a text that is not a number gives 0, so callers validate
    // the date first.
    return QString(data.mid(2, 2) + data.left(2)).toInt();
}

// A month outside 1 to 12 falls in the default and gets 31 days, so callers must test the month's
// range themselves.
int Dias_Do_Mes(int mes, int ano)
{
    switch (mes) {
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return ano % 4 == 0 ? 29 : 28;
    default:
        return 31;
    }
}

// The year the declaration's ddmm dates belong to.
int Ano_Referencia()
{
    // The loaded record decides. The current declaration is asked only when the record has no such
    // column, as when Critica_Dia_Mes is called with no record loaded.
    const QString situacao = Rs_Declaracao.contains(QStringLiteral("In_Situacao_Declaracao"))
        ? Campo(Rs_Declaracao, "In_Situacao_Declaracao")
        : Cadeia::Apara(User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao);
    // Situation "0" takes the calendar year and any other the exercise year. The choice matters
    // for 29 February, which Critica_Dia_Mes accepts in one year and refuses in another.
    return (situacao == u"0" ? VarPublica::Ano_Calendario : VarPublica::Ano_Exercicio).toInt();
}

bool Imune_Ou_Isenta(const QString &forma)
{
    return forma == u"6" || forma == u"7";
}

void Registra_01(const char *codigo)
{
    Registra_Pendencia(QString::fromLatin1(codigo), Ficha_01);
}

void Registra_03(const char *codigo)
{
    Registra_Pendencia(QString::fromLatin1(codigo), Ficha_03);
}

// ---- Sheet 01 ---------------------------------------------------------------

struct Dados_Iniciais
{
    QString cnpj, evento, inicio, fim, forma, desenquadrado, desenquadramento, situacao, aliquota15, arbitramento,
        retificadora, recibo;
};

Dados_Iniciais Le_Dados_Iniciais()
{
    const QSqlRecord &r = Rs_Declaracao;
    // The values fill Dados_Iniciais by position. All its fields are QString, so a swapped or
    // skipped line would still compile and send a value to the wrong check: keep this order equal
    // to the declaration's.
    return {Campo(r, "Nu_CNPJ"),
            Campo(r, "Da_Evento"),
            Campo(r, "Da_Periodo_Inicial"),
            Campo(r, "Da_Periodo_Final"),
            Campo(r, "In_Forma_Tributacao"),
            Campo(r, "In_Desenquadramento"),
            Campo(r, "Da_Desenquadramento"),
            Campo(r, "In_Situacao_Declaracao"),
            Campo(r, "In_PJ_Sujeita_Aliquota_CSLL_15"),
            Campo(r, "In_Trimestres_Arbitramento"),
            Campo(r, "In_Retificadora"),
            Campo(r, "Nu_RecDecRetificada")};
}

// Dates are compared only when both are valid: a missing or malformed date
// has its own issue, and compared as it stands it would give others that
// are not true.
bool Data_Valida(const QString &data)
{
    return Critica_Data(data).isEmpty();
}

bool Dia_Mes_Valido(const QString &ddmm)
{
    return Critica_Dia_Mes(ddmm).isEmpty();
}

void Verifica_Evento(const Dados_Iniciais &d)
{
    if (d.evento == Sem_Data)
        return;
    if (!Data_Valida(d.evento)) {
        Registra_01("000020");
        return;
    }
    // The same day is accepted: a start of "0101" (101) and an event on 1 January do not conflict.
    // The start is validated here because its own issue comes from Verifica_Periodo.
    if (Dia_Mes_Valido(d.inicio) && Mes_Dia(d.inicio) > Mes_Dia(d.evento))
        Registra_01("000025");
    if (d.desenquadrado == u"1" && d.desenquadramento != Sem_Data && Data_Valida(d.desenquadramento)
        && Mes_Dia(d.desenquadramento) > Mes_Dia(d.evento))
        Registra_01(Imune_Ou_Isenta(d.forma) ? "000027" : "000028");
}

void Verifica_Periodo(const Dados_Iniciais &d)
{
    // Start and end share the code 000030, so when both are malformed it is registered once for
    // each.
    const bool inicioValido = Dia_Mes_Valido(d.inicio);
    if (!inicioValido)
        Registra_01("000030");
    else if (d.inicio != u"0101")
        Registra_01("000050");
    const bool fimValido = Dia_Mes_Valido(d.fim);
    if (!fimValido)
        Registra_01("000030");
    // A period of a single day is accepted, since only an end before the start is refused: "0101"
    // to "3112" compares 1231 with 101.
    if (inicioValido && fimValido && Mes_Dia(d.fim) < Mes_Dia(d.inicio))
        Registra_01("000040");
}

// The exclusion date (or the date of inclusion in the simplified regime, for
// the forms other than the immune and exempt entities).
void Verifica_Desenquadramento(const Dados_Iniciais &d)
{
    if (d.desenquadrado != u"1" || (d.situacao != u"0" && d.situacao != u"1"))
        return;
    const bool imune = Imune_Ou_Isenta(d.forma);
    // With the indicator at "1" the date is required, so eight zeros fail here as an invalid day,
    // whereas Verifica_Evento passes over them.
    if (!Data_Valida(d.desenquadramento)) {
        Registra_01(imune ? "000080" : "000210");
        return;
    }
    const int desenquadramento = Mes_Dia(d.desenquadramento);
    // A date equal to the start is refused only for the forms other than "6" and "7", with 000225;
    // for those two only a date before the start is wrong.
    if (Dia_Mes_Valido(d.inicio)) {
        if (Mes_Dia(d.inicio) > desenquadramento)
            Registra_01(imune ? "000090" : "000220");
        else if (!imune && Mes_Dia(d.inicio) == desenquadramento)
            Registra_01("000225");
    }
    // Verifica_Evento compares this same pair of dates, so in situation "1" one wrong pair gives
    // two issues, such as 000028 and 000121.
    if (d.situacao == u"1" && Data_Valida(d.evento) && Mes_Dia(d.evento) < desenquadramento)
        Registra_01(imune ? "000120" : "000121");
}

// ---- Sheet 03 ---------------------------------------------------------------

struct Codigos_Telefone
{
    // The calls fill this structure with brace lists, by position. The order differs from the
    // parameters of the sheet 02 telephone check, so lists of codes can't be copied from one to
    // the other.
    const char *dddDeUmDigito;
    const char *semNumero;
    const char *semDDD;
    const char *invalido;
};

void Verifica_Telefone_03(const QString &ddd, const QString &numero, const Codigos_Telefone &c)
{
    // The DDD rules exclude each other: a DDD "1" with no number gives only dddDeUmDigito, where
    // sheet 02 would register the missing number too. The number's own format is judged apart and
    // may add a second issue.
    if (ddd.size() == 1)
        Registra_03(c.dddDeUmDigito);
    else if (ddd.size() >= 2 && numero.isEmpty())
        Registra_03(c.semNumero);
    else if (ddd.isEmpty() && !numero.isEmpty())
        Registra_03(c.semDDD);
    if (Telefone_Invalido(numero))
        Registra_03(c.invalido);
}

void Verifica_Nome_03(const QString &nome, const char *vazio, const char *curto, const char *numerico)
{
    if (nome.isEmpty())
        Registra_03(vazio);
    else if (nome.size() <= 3)
        Registra_03(curto);
    else if (Nome_Numerico(nome))
        Registra_03(numerico);
}

// An empty CPF is separated first because CPF_Valido refuses it too, and it has its own code.
void Verifica_CPF_03(const QString &cpf, const char *vazio, const char *invalido)
{
    if (cpf.isEmpty())
        Registra_03(vazio);
    else if (!CPF_Valido(cpf))
        Registra_03(invalido);
}

void Verifica_Representante(const QSqlRecord &r)
{
    Verifica_Nome_03(Campo(r, "No_Representante"), "030010", "030020", "030030");
    Verifica_CPF_03(Campo(r, "Nu_CPF_Representante"), "030050", "030040");
    Verifica_Telefone_03(Campo(r, "Nu_DDD_Telefone_Representante"), Campo(r, "Nu_Telefone_Representante"),
                         {"030065", "030070", "030060", "030080"});
    Verifica_Telefone_03(Campo(r, "Nu_DDD_Fax_Representante"), Campo(r, "Nu_Fax_Representante"),
                         {"030105", "030110", "030090", "030100"});
    if (Email_Invalido(Campo(r, "No_Email_Representante")))
        Registra_03("030120");
}

void Verifica_Responsavel(const QSqlRecord &r)
{
    Verifica_Nome_03(Campo(r, "No_Responsavel"), "030130", "030140", "030150");
    Verifica_CPF_03(Campo(r, "Nu_CPF_Responsavel"), "030170", "030160");
    const QString crc = Campo(r, "Nu_CRC_Responsavel");
    const QString ufCrc = Campo(r, "Co_UF_CRC_Responsavel");
    // A filled CRC needs a state of exactly two characters, so a missing state and a one-letter
    // one both give 030180. A state without a CRC gives 030190, and both empty is accepted.
    if (!crc.isEmpty() && ufCrc.size() != 2)
        Registra_03("030180");
    else if (crc.isEmpty() && !ufCrc.isEmpty())
        Registra_03("030190");
    Verifica_Telefone_03(Campo(r, "Nu_DDD_Telefone_Responsavel"), Campo(r, "Nu_Telefone_Responsavel"),
                         {"030205", "030210", "030200", "030220"});
    // QSqlRecord finds a field without regard to case, so the small "r" in this name makes no
    // difference.
    Verifica_Telefone_03(Campo(r, "Nu_DDD_Fax_Responsavel"), Campo(r, "Nu_Fax_responsavel"),
                         {"030245", "030250", "030230", "030240"});
    if (Email_Invalido(Campo(r, "No_Email_Responsavel")))
        Registra_03("030260");
}

}

// Gives the message of the first rule broken, or an empty text for a good date. The shape is
// tested before the parts are converted, so the numbers below come from exactly eight digits.
QString Critica_Data(const QString &texto)
{
    const QString data = Cadeia::Apara(texto);
    if (data.isEmpty())
        return QStringLiteral("Data ausente.");
    const QString invalida = QStringLiteral("Data inválida.");
    if (data.size() != 8 || !Somente_Digitos(data))
        return invalida;
    const int dia = data.left(2).toInt();
    const int mes = data.mid(2, 2).toInt();
    const int ano = data.mid(4, 4).toInt();
    const bool fevereiro = mes == 2;
    // February is kept out of the general day limit so that its common-year case reaches the next
    // test: 30022011 passes here and becomes "Dia inválido.", while 30022012 and 31042011 are
    // refused here.
    if (dia < 1 || dia > 31 || mes < 1 || mes > 12 || (!fevereiro && dia > Dias_Do_Mes(mes, ano))
        || (fevereiro && ano % 4 == 0 && dia > 29))
        return invalida;
    // A February day past the 28th of a common year is told apart from the
    // other wrong dates.
    if (fevereiro && ano % 4 != 0 && dia > 28)
        return QStringLiteral("Dia inválido.");
    return Criticas::Valida_Data(data) ? QString() : invalida;
}

// Unlike Critica_Data it doesn't trim, so a text with blanks around it fails by its length. The
// sheet 01 fields arrive already trimmed by Campo.
QString Critica_Dia_Mes(const QString &texto)
{
    const QString invalida = QStringLiteral(" Data inválida.");
    if (texto.size() != 4 || !Somente_Digitos(texto))
        return invalida;
    const int dia = texto.left(2).toInt();
    const int mes = texto.mid(2, 2).toInt();
    // The month's range comes before Dias_Do_Mes in the condition, so the day limit is asked only
    // for a real month.
    if (dia < 1 || mes < 1 || mes > 12 || dia > Dias_Do_Mes(mes, Ano_Referencia()))
        return invalida;
    return QString();
}

bool Confere_CPF(const QString &texto)
{
    // Checks the two check digits, the tenth and the eleventh, and both must agree. Length and
    // characters aren't tested here: CPF_Valido does that before it calls.
    return Criticas::Confere_Digito_Modulo11(texto, 10, 10) && Criticas::Confere_Digito_Modulo11(texto, 11, 11);
}

bool CPF_Valido(const QString &texto)
{
    // Eleven zeros are refused by name because their check digits agree. The order of the tests
    // matters, since Confere_CPF should get eleven digits.
    return texto.size() == 11 && Somente_Digitos(texto) && texto != u"00000000000" && Confere_CPF(texto);
}

bool Telefone_Invalido(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    // Six to eight digits are accepted, without the DDD. Empty is not invalid here: whether a
    // number is missing is for the callers to decide.
    return texto.size() <= 5 || texto.size() > 8 || Criticas::Classifica_Caracteres(texto) != Criticas::SoDigitos;
}

bool Email_Invalido(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    return texto.size() <= 4 || !texto.contains(u'@') || !texto.contains(u'.');
}

bool Nome_Numerico(const QString &texto)
{
    // The blanks are removed from a copy because Remove_Caracter changes its argument. The length
    // is that of the text with its blanks: "12 34" counts as numeric, while "1 2" has only three
    // characters and does not.
    QString semBrancos = texto;
    Cadeia::Remove_Caracter(semBrancos, QStringLiteral(" "));
    return texto.size() > 3 && Criticas::Classifica_Caracteres(semBrancos) == Criticas::SoDigitos;
}

void Verifica_Ficha_01()
{
    const Dados_Iniciais d = Le_Dados_Iniciais();
    // The message stays in the shared Ultima_Critica after the check, and is emptied when the CNPJ
    // is good.
    Ultima_Critica = Critica_CNPJ(d.cnpj);
    if (!Ultima_Critica.isEmpty())
        Registra_01("000010");
    Verifica_Evento(d);
    Verifica_Periodo(d);
    const QString apuracao = Cadeia::Apara(User_Types_Public::Declaracao_Corrente.In_Forma_Apuracao);
    if ((apuracao == u"1" || apuracao == u"2") && d.aliquota15 == u"0")
        Registra_01("000115");
    Verifica_Desenquadramento(d);
    if (d.forma == u"5" && d.arbitramento == u"1111")
        Registra_01("000140");
    // The receipt number is looked at only in a rectifying declaration; in others its content is
    // ignored.
    if (d.retificadora == u"1" && !Criticas::Valida_Numero_Recibo(d.recibo))
        Registra_01("000055");
}

void Verifica_Ficha_03()
{
    QSqlQuery q(Banco::db());
    q.setForwardOnly(true);
    // A failed query raises an error, so that it isn't mistaken for a declaration without a
    // representative.
    if (!Banco::Executa(QStringLiteral("SELECT * FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?"),
                        {User_Types_Public::Declaracao_Corrente.In_Declaracao}, &q))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    if (!q.next()) {
        // Without a row, the issues are those that empty fields would give: name and CPF of both
        // people. Telephones, e-mails and CRC give none when empty. A new required field needs its
        // code here as well.
        for (const char *codigo : {"030010", "030050", "030170", "030130"})
            Registra_03(codigo);
        return;
    }
    // The record is a copy of the row, so the query can be closed before the checks run.
    const QSqlRecord linha = q.record();
    q.finish();
    Verifica_Representante(linha);
    Verifica_Responsavel(linha);
}

}
