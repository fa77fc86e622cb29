/*
 * Checks identification numbers, dates, entity types and codes, answering yes or no or with a
 * small code. One weighted sum stands behind both modulo 11 routines; Confere_Digito_Modulo11
 * serves the CNPJ, CPF and receipt checks, which first trim the text and test its length.
 * Classifica_Caracteres serves the tests that want digits only. Existe_UF and
 * Existe_Pais_Duplicado query the open database and raise when that fails, and the last two
 * routines show messages; the others work on their arguments alone.
 */
#include "Criticas.h"

#include "Banco.h"
#include "Cadeia.h"
#include "Geral.h"
#include "VarPublica.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Criticas {

namespace {

int valorDigito(QChar c)
{
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
}

// Sum of digit x weight over positions ultima down to 1, the first weight being
// `pesoInicial` and the weights restarting at 2 after `pesoMaximo`.
int somaPonderada(const QString &digitos, int ultima, int pesoInicial, int pesoMaximo)
{
    // For "123" with ultima 3, first weight 2 and highest weight 3 the sum is 3x2 + 2x3 + 1x2 =
    // 14: after weight 3 the count goes back to 2, not to 1.
    int soma = 0;
    int peso = pesoInicial;
    for (int posicao = ultima; posicao >= 1; --posicao) {
        // A position past the end of the text adds nothing, but the weight still moves on, so the
        // other digits keep the weights of a full-length number.
        if (posicao <= digitos.size())
            soma += valorDigito(digitos[posicao - 1]) * peso;
        peso = peso + 1 > pesoMaximo ? 2 : peso + 1;
    }
    return soma;
}

// The numeric value of a piece of a date, reading its leading digits.
qint64 valorNumerico(QStringView texto)
{
    // Stops at the first character that is not a digit: "12/0" gives 12, and a text that starts
    // with another character gives 0.
    qint64 valor = 0;
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            break;
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return valor;
}

}

int Obtem_Tamanho_Sem_Espacos(const QString &texto)
{
    return int(Cadeia::Apara(texto).size());
}

// Takes the check digit at posicao with weight 1 and the digits before it with 2, 3 and so on; the
// sum must be a multiple of 11. "124" gives 4x1 + 2x2 + 1x3 = 11 and passes. Remainder 1 is
// accepted only with digit 0, the case where the computed digit would be 10: "60" gives 0x1 + 6x2
// = 12, remainder 1.
bool Confere_Digito_Modulo11(const QString &digitos, int posicao, int pesoMaximo)
{
    if (posicao < 1 || pesoMaximo < 2)
        return false;
    const int resto = somaPonderada(digitos, posicao, 1, pesoMaximo) % 11;
    const int verificador = posicao <= digitos.size() ? valorDigito(digitos[posicao - 1]) : 0;
    return resto == 0 || (resto == 1 && verificador == 0);
}

// posicao is the place the new digit will take, so only the digits before it are summed, starting
// with weight 2. For "12" and posicao 3 the sum is 2x2 + 1x3 = 7 and the digit is 11 - 7 = 4.
// Results 10 and 11 are both written as 0, which Confere_Digito_Modulo11 accepts.
QString Calcula_Digito_Modulo11(const QString &digitos, int posicao, int pesoMaximo)
{
    if (posicao < 1 || pesoMaximo < 2)
        return QString();
    const int digito = 11 - somaPonderada(digitos, posicao - 1, 2, pesoMaximo) % 11;
    return QString(QChar(u'0' + (digito >= 10 ? 0 : digito)));
}

// The number is trimmed before its digits are read, so that blanks around it
// never shift the check digits. The branch number "0000" marks no establishment.
bool Valida_CNPJ(const QString &texto)
{
    const QString cnpj = Cadeia::Apara(texto);
    // The length test must come first: sliced(8, 4) needs at least twelve characters, and || stops
    // before it on a shorter text.
    if (cnpj.size() != 14 || cnpj.contains(u' ') || cnpj.sliced(8, 4) == u"0000")
        return false;
    // With 9 as the highest weight, the check at position 14 uses 1 to 9 and then 2 to 6.
    return Confere_Digito_Modulo11(cnpj, 13, 9) && Confere_Digito_Modulo11(cnpj, 14, 9);
}

// Eleven zeros pass the check digits but are no one's number; other repeated
// digits are accepted.
bool Valida_CPF(const QString &texto)
{
    const QString cpf = Cadeia::Apara(texto);
    if (cpf == u"00000000000" || cpf.size() != 11 || cpf.contains(u' '))
        return false;
    // The highest weight equals the position, so here the weights run 1 to 10 and 1 to 11 and
    // never restart.
    return Confere_Digito_Modulo11(cpf, 10, 10) && Confere_Digito_Modulo11(cpf, 11, 11);
}

bool Valida_CPF_CNPJ(const QString &texto)
{
    switch (Obtem_Tamanho_Sem_Espacos(texto)) {
    case 11: return Valida_CPF(texto);
    case 14: return Valida_CNPJ(texto);
    default: return false;
    }
}

bool Valida_Numero_Recibo(const QString &texto)
{
    const QString recibo = Cadeia::Apara(texto);
    if (Classifica_Caracteres(recibo) != SoDigitos || recibo.size() != 12 || recibo == u"000000000000")
        return false;
    return Confere_Digito_Modulo11(recibo, 11, 9) && Confere_Digito_Modulo11(recibo, 12, 9);
}

bool Valida_Tipo_Entidade(const QString &tipo)
{
    // The text is not trimmed and must have two digits: "01" passes, "1" and "01 " do not. The
    // valid codes are "00" to "12" and "99".
    return tipo.size() == 2 && Classifica_Caracteres(tipo) == SoDigitos && (tipo.toInt() <= 12 || tipo == u"99");
}

// Form 6 takes types 01 to 03 and 99. Form 7 takes 04 and above, 99 included, less 06, 11 and 12
// when refis is set. Forms 1 to 5, 8 and 9 take only 00, and under any other form each valid type
// passes.
bool Tipo_Entidade_Admitido(const QString &forma, bool refis, const QString &tipo)
{
    if (!Valida_Tipo_Entidade(tipo))
        return false;
    const QString f = forma.trimmed();
    const int codigo = tipo.toInt();
    if (f == u"6")
        return (codigo >= 1 && codigo <= 3) || codigo == 99;
    if (f == u"7")
        return codigo >= 4 && !(refis && (codigo == 6 || codigo == 11 || codigo == 12));
    // The size test makes f[0] exist and keeps a longer text such as "12" from being taken for
    // form 1.
    if (f.size() == 1 && QStringView(u"1234589").contains(f[0]))
        return codigo == 0;
    return true;
}

// Passes every valid code through Tipo_Entidade_Admitido, so the list offered and the check cannot
// disagree. Form "7" with refis gives 04, 05, 07, 08, 09, 10 and 99.
QStringList Tipos_Entidade_Admitidos(const QString &forma, bool refis)
{
    QStringList validos;
    for (int codigo = 0; codigo <= 12; ++codigo)
        validos << QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0'));
    validos << QStringLiteral("99");
    QStringList tipos;
    for (const QString &tipo : validos)
        if (Tipo_Entidade_Admitido(forma, refis, tipo))
            tipos << tipo;
    return tipos;
}

bool Ano_Bissexto(int ano)
{
    return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
}

bool Valida_Data(const QString &texto)
{
    // A date with separators is refused here, and so is one of zeros only. An empty text is
    // classed as Vazio and fails the first test.
    if (Classifica_Caracteres(texto) != SoDigitos || texto.count(u'0') == texto.size())
        return false;
    // Six digits carry the year of the 1900s.
    QString ano;
    if (texto.size() == 6)
        ano = QStringLiteral("19") + texto.sliced(4, 2);
    else if (texto.size() == 8 && texto.sliced(4, 4) != u"0000")
        ano = texto.sliced(4, 4);
    else
        return false;

    const int dia = texto.left(2).toInt();
    const int mes = texto.sliced(2, 2).toInt();
    if (dia < 1 || dia > 31 || mes < 1 || mes > 12)
        return false;
    switch (mes) {
    case 4: case 6: case 9: case 11:
        return dia <= 30;
    case 2:
        // "29022000" passes, but "290200" is read as 29 February 1900, which was not a leap year,
        // and is refused.
        return dia <= (Ano_Bissexto(ano.toInt()) ? 29 : 28);
    default:
        return true;
    }
}

// Returns 1 when the first date is later, 2 when the second is, and 0 when they are equal. 0 also
// covers what cannot be compared: an unknown digitos or formato, an empty date, or different
// lengths once trimmed. A caller must not take 0 alone as proof that the dates are equal.
int Compara_Datas(const QString &data1, const QString &data2, int digitos, int formato)
{
    if ((digitos != 6 && digitos != 8) || formato < 0 || formato > 1 || data1.isEmpty() || data2.isEmpty())
        return 0;
    // Trimmed first, so that blanks around a date never move its pieces.
    const QString d1 = Cadeia::Apara(data1);
    const QString d2 = Cadeia::Apara(data2);
    if (d1.size() != d2.size())
        return 0;

    const int tamanhoAno = digitos == 8 ? 4 : 2;
    // Format 1 has one separator after the day and one after the month, which moves the month to
    // index 3 and the year to 6; format 0 has none.
    const int inicioMes = formato == 1 ? 3 : 2;
    const int inicioAno = formato == 1 ? 6 : 4;
    // Year, month and day in that order make a number that grows with the date: "31/12/2023"
    // becomes 20231231 and "01/01/2024" becomes 20240101, so the answer is 2. With six digits the
    // years are compared as two digits, with no century added.
    const auto anoMesDia = [&](const QString &d) {
        return valorNumerico(QString(d.mid(inicioAno, tamanhoAno) + d.mid(inicioMes, 2) + d.left(2)));
    };
    const qint64 v1 = anoMesDia(d1);
    const qint64 v2 = anoMesDia(d2);
    if (v1 == v2)
        return 0;
    return v2 < v1 ? 1 : 2;
}

// Blanks count with the letters, so "12 " is DigitosELetras and not SoDigitos. A minus counts as a
// sign only in the first place: "-12" is NegativoDigitos, "1-2" is Outros. Accented letters are
// Outros too, as only A to Z and a to z are letters here.
int Classifica_Caracteres(QStringView texto)
{
    if (texto.isEmpty())
        return Vazio;
    bool digito = false, menos = false, letraOuBranco = false, outro = false;
    bool soBrancos = true;
    const QChar *p = texto.constData();
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = p[i].unicode();
        if (c != u' ')
            soBrancos = false;
        if (c >= u'0' && c <= u'9')
            digito = true;
        else if (c == u'-' && i == 0)
            menos = true;
        else if (c == u' ' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            letraOuBranco = true;
        else
            outro = true;
    }
    // Must come before the letter test, since a text of blanks has letraOuBranco set and would
    // come out as SoLetras.
    if (soBrancos)
        return SoBrancos;
    if (outro)
        return Outros;
    if (digito && !letraOuBranco)
        return menos ? NegativoDigitos : SoDigitos;
    if (letraOuBranco)
        return digito ? DigitosELetras : SoLetras;
    // Only a lone "-" gets this far.
    return Vazio;
}

namespace {

// A lookup that runs on the open database: its failure goes to the caller.
bool temLinha(QSqlQuery &q)
{
    // A failed query raises, so false from here means only that no row was found.
    if (!q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return q.next();
}

}

bool Existe_UF(const QString &uf)
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT 1 FROM CB_UF WHERE Co_Uf = ? COLLATE NOCASE"));
    q.addBindValue(uf);
    return temLinha(q);
}

// Looks for another row of the same declaration, and of the same sheet when one is given, that
// holds the country. The row whose N is ordemEditada is left out, so a row being edited does not
// clash with itself.
bool Existe_Pais_Duplicado(const QString &codigoPais, const QString &tabela, int declaracao, int ordemEditada,
                           const QString &ficha)
{
    const QSqlDatabase db = Banco::db();
    const QString nome = Schema::tabelaSegura(db, tabela);
    if (nome.isEmpty())
        throw RuntimeError::Raised({RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente: ") + tabela});
    QStringList colunas{QStringLiteral("In_Declaracao"), QStringLiteral("Co_Pais"), QStringLiteral("N")};
    // In_Ficha is required only when a sheet is given. This test, the one that extends the
    // condition and the one that binds the sheet must stay alike, or the places and the values
    // would no longer match in number.
    if (!ficha.isEmpty())
        colunas << QStringLiteral("In_Ficha");
    for (const QString &coluna : colunas)
        if (!Schema::colunaExiste(db, tabela, coluna))
            throw RuntimeError::Raised(
                {RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: %1.%2").arg(tabela, coluna)});

    // "IS NOT": a row without a list number is another row too.
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE In_Declaracao = ? AND Co_Pais = ? AND N IS NOT ?").arg(nome);
    if (!ficha.isEmpty())
        sql += QStringLiteral(" AND In_Ficha = ?");
    QSqlQuery q(db);
    q.prepare(sql + QStringLiteral(" LIMIT 1"));
    q.addBindValue(declaracao);
    q.addBindValue(codigoPais);
    q.addBindValue(ordemEditada);
    if (!ficha.isEmpty())
        q.addBindValue(ficha);
    return temLinha(q);
}

}

namespace Criticas {

// Changes nothing itself: the result tells the caller whether to update the data, which value to
// put back, whether to return the focus and whether to refuse the entry. An empty value returns at
// once with only atualizaDados decided.
Resultado_CPF_Representante Valida_CPF_Representante(const QString &valor, const QString &tipoCampo,
                                                     const QString &cpfRepresentante,
                                                     const QString &cpfResponsavel, const QString &titulo)
{
    Resultado_CPF_Representante r;
    const bool editando = VarPublica::Modo_Edicao == u"Edicao" && VarPublica::Mensagens_Ativas == -1;
    // Set before the checks, so it depends on the editing state alone and stays true even for a
    // refused value.
    r.atualizaDados = editando;
    const QString cpf = Cadeia::Apara(valor);
    if (cpf.isEmpty())
        return r;
    const bool doRepresentante = tipoCampo.toUpper() == u"CPF_REPRESENTANTE";
    if (!Valida_CPF(cpf)) {
        Geral::Exibe_Mensagem(QStringLiteral("030040"), MessageService::vbCritical, titulo);
        // The value to put back is the stored CPF of the field concerned; a tipoCampo other than
        // CPF_REPRESENTANTE, in any case of letters, counts as the responsible person's.
        r.valorDevolvido = doRepresentante ? cpfRepresentante : cpfResponsavel;
        r.devolveFoco = true;
        r.recusa = true;
        return r;
    }
    // The notice is about a change: the first CPF given for an empty field
    // replaces nothing.
    const QString guardado = Cadeia::Apara(cpfRepresentante);
    if (doRepresentante && !guardado.isEmpty() && cpf != guardado) {
        Geral::Exibe_Mensagem(QStringLiteral("030055"), MessageService::vbInformation, titulo);
        r.devolveFoco = true;
        // The new CPF is valid, so valorDevolvido is left alone. The focus goes back in either
        // state, but the change is refused only while editing.
        r.recusa = editando;
    }
    return r;
}

void Avisa_Retificadora(int &valorCaixa, const QString &titulo)
{
    if (valorCaixa != 1)
        return;
    Geral::Exibe_Mensagem(QStringLiteral("000053"), MessageService::vbInformation, titulo);
    // Set again after the message, so the caller finds 1 on return even if the variable changed
    // while the message was shown.
    valorCaixa = 1;
}

}
