/*
 * Holds the rules and builders that several record lists share: tests on typed values, the
 * declaration's root and period, lookups in code tables, and ready-made fields. The tests on the
 * company and the period read the current declaration at each call, so their answers change with
 * it. The field builders return a Campo_Lista the caller may still adjust, and the Sai_ functions
 * wrap a test as the check run on leaving a field.
 */
#include "Regras_Listas.h"

#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Valor.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Regras_Listas {

bool Zero(const QString &numero)
{
    return Valor::leLeniente(numero) == Valor();
}

// The code is read as a number, so "000" and text that is no number count as missing, while "007"
// reads as 7 and is present.
bool Codigo_Ausente(const QString &codigo)
{
    return codigo.trimmed().toInt() == 0;
}

// The length is tested first, so a partly typed date never reaches the calendar test.
bool Data_Completa(const QString &data)
{
    return data.trimmed().size() == 8 && Criticas::Valida_Data(data.trimmed());
}

// Compares the first eight characters, so both CNPJs must come without punctuation.
bool Raiz_Declarante(const QString &cnpj)
{
    return cnpj.trimmed().left(8) == User_Types_Public::Declaracao_Corrente.Nu_CNPJ.trimmed().left(8);
}

QString Raiz_Formatada()
{
    const QString r = User_Types_Public::Declaracao_Corrente.Nu_CNPJ.trimmed().left(8);
    // The cuts below need eight digits; a shorter root goes back as it stands, without dots or
    // slash.
    if (r.size() < 8)
        return r;
    return r.left(2) + u'.' + r.mid(2, 3) + u'.' + r.mid(5, 3) + u'/';
}

// Eight digits of root and six of establishment make the fourteen of a CNPJ. An empty or partly
// typed value fails on length.
bool Estabelecimento_Valido(const QString &seis)
{
    const QString raiz = User_Types_Public::Declaracao_Corrente.Nu_CNPJ.trimmed().left(8);
    return seis.trimmed().size() == 6 && Criticas::Valida_CNPJ(raiz + seis.trimmed());
}

// No value means no row. A row whose name is null or blank gives an empty string, which still
// counts as found.
std::optional<QString> Nome_Codigo(const QString &sql, const QString &codigo)
{
    QSqlQuery q(Banco::db());
    q.prepare(sql);
    q.addBindValue(codigo.trimmed());
    if (!q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString().trimmed();
}

QList<No_Codigo> Arvore_Grupos(const QString &sql, const QString &cabecalho, const QString &raiz, const QString &filho)
{
    QSqlQuery q(Banco::db());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    QList<No_Codigo> nos;
    // The number runs through the whole tree and headings don't advance it. With "NO" and "NOGR",
    // account 1 with two natures and account 2 with one give NO1, NOGR11, NOGR12, NO2, NOGR23.
    int n = 1;
    while (q.next()) {
        const QString grupo = q.value(0).toString().trimmed();
        const QString codigo = q.value(1).toString().trimmed();
        const QString nome = q.value(2).toString().trimmed();
        if (codigo == cabecalho)
            nos << No_Codigo{raiz + grupo, QString(), nome};
        else
            nos << No_Codigo{filho + grupo + QString::number(n++), raiz + grupo, codigo + QStringLiteral(" - ") + nome};
    }
    return nos;
}

namespace {

// The situation is compared untrimmed: anything but exactly "0", a blank included, takes the
// exercise year.
QString Ano_Periodo()
{
    return User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao == u"0" ? VarPublica::Ano_Calendario
                                                                                 : VarPublica::Ano_Exercicio;
}

}

// The stored part is day and month, so "0101" with year "2008" gives "01012008".
QString Inicio_Periodo()
{
    return User_Types_Public::Declaracao_Corrente.Da_Periodo_Inicial + Ano_Periodo();
}

QString Fim_Periodo()
{
    return User_Types_Public::Declaracao_Corrente.Da_Periodo_Final + Ano_Periodo();
}

// The reference goes first and the tested date second, and result 2 is read as the second being
// later; swapping them would reverse the answer.
bool Posterior(const QString &data, const QString &referencia)
{
    return Criticas::Compara_Datas(referencia.trimmed(), data.trimmed(), 8, 0) == 2;
}

// The code and column are copied into the lambda, so it can outlive the arguments.
std::function<std::optional<Falha_Lista>(const QString &, const Lista_Registros &)>
Sai_CNPJ(const QString &codigo, const QString &coluna)
{
    return [codigo, coluna](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (Criticas::Valida_CNPJ(valor))
            return std::nullopt;
        return Falha_Lista{codigo, coluna, std::nullopt};
    };
}

// An empty date fails here too, as Data_Completa wants eight digits.
std::function<std::optional<Falha_Lista>(const QString &, const Lista_Registros &)>
Sai_Data(const QString &codigo, const QString &coluna)
{
    return [codigo, coluna](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (Data_Completa(valor))
            return std::nullopt;
        return Falha_Lista{codigo, coluna, std::nullopt};
    };
}

Campo_Lista Campo_Escolha(const QString &nome, const QString &coluna, const QString &legenda, const QString &tabela,
                          const QString &exibida, const QString &armazenada)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Escolha};
    c.tabela = tabela;
    c.exibida = exibida;
    c.armazenada = armazenada;
    return c;
}

Campo_Lista Campo_Valor(const QString &nome, const QString &coluna, const QString &legenda)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Numero};
    c.mascara = QStringLiteral("###,###,###,##0.00");
    return c;
}

// The column serves twice, as the field's own and as the one named in the failure, so the message
// points back to this field.
Campo_Lista Campo_CNPJ(const QString &nome, const QString &coluna, const QString &legenda, const QString &codigo)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Padrao};
    c.mascara = QStringLiteral("99.999.999/9999-99");
    c.aoSair = Sai_CNPJ(codigo, coluna);
    return c;
}

}
