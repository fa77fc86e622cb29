/*
 * Builds the descriptions of three list forms: their fields, grid columns, sort order, starting
 * values and the checks a row must pass. Descricao picks a builder by tag; each builder starts
 * from Base and adds its own fields and callbacks. Exit checks test one field as the user leaves
 * it and confirmation checks test the whole row, with largely the same rules and codes.
 * Registro_Unico serves both through the list, while Existe_CPF_CNPJ_Duplicado counts stored rows
 * with SQL of its own.
 */
#include "SO_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/Banco.h"
#include "foundation/CarregaDados.h"
#include "foundation/Criticas.h"
#include "foundation/Formularios.h"
#include "foundation/Mascara.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "sheets/model/Valor.h"

#include <QSqlQuery>

namespace SO_Rotinas {

using namespace Regras_Listas;

namespace {

// These names serve as keys of a Registro and as columns of the fields and grids. The sort
// expressions of sheets 61A and 61B and the SQL in Existe_CPF_CNPJ_Duplicado spell some of them
// out again, so a renamed column must be changed there too.
const QString Identificador = QStringLiteral("Nu_CPF_CNPJ"), Tipo = QStringLiteral("In_PF_PJ"),
              Nome = QStringLiteral("No_Nome_Empresarial"), Pais = QStringLiteral("Co_Pais"),
              Qualificacao = QStringLiteral("In_Qualificacao_Socio"), Total = QStringLiteral("Va_Percentual_Total"),
              Votante = QStringLiteral("Va_Percentual_Votante"), Representante = QStringLiteral("Nu_CPF_Representante"),
              Qualificacao_Repre = QStringLiteral("In_Qualificacao_Repre"), Trabalho = QStringLiteral("Va_Trabalho"),
              Lucro = QStringLiteral("Va_Lucro"), Juros = QStringLiteral("Va_Juros_Capital"),
              Rendimentos = QStringLiteral("Va_Rendimentos"), IR_Retido = QStringLiteral("Va_IR_Retido_Fonte");

// Juridica and Fisica are the values of In_PF_PJ, and they also begin the filters of the
// qualification tables. Brasil is just the country new rows start with; Pais_Brasil decides by the
// country's name and not by this code.
const QString Juridica = QStringLiteral("01"), Fisica = QStringLiteral("02"), Brasil = QStringLiteral("105");

using Falha_Saida = std::optional<Falha_Lista>;

bool Pais_Brasil(const QString &codigo)
{
    // An empty code counts as abroad without a lookup. The comparison ignores case and surrounding
    // blanks of the name found.
    return !codigo.isEmpty() && RetornaDados::Obtem_Nome_Pais(codigo).trimmed().toUpper() == u"BRASIL";
}

// The codes a code table's list offers under its binding rule; none when the
// database fails (reported).
QStringList Codigos(const QString &tabela, const QString &coluna, const std::optional<QString> &filtro)
{
    RecordSourceModel linhas;
    try {
        CarregaDados::Carrega_Combo_Tabela(linhas, tabela, filtro);
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
        // The caller cannot tell this empty list from a filter that matched nothing; the report
        // above is the sole sign of the failure.
        return {};
    }
    QStringList codigos;
    for (int i = 0; i < linhas.rowCount(); ++i)
        codigos << linhas.value(i, coluna).toString().trimmed();
    return codigos;
}

// The partner's qualifications for the country and type of person: the type
// code, followed by "BRASIL" for a person in Brazil; the whole table when
// either is missing.
QStringList Qualificacoes_Da_Linha(const Registro &r)
{
    const QString tipo = Campo(r, Tipo), pais = Campo(r, Pais);
    std::optional<QString> filtro;
    try {
        // Type "02" with Brazil as country filters by "02BRASIL"; the same type with another
        // country filters by "02" alone.
        if ((tipo == Juridica || tipo == Fisica) && !pais.isEmpty())
            filtro = tipo + (Pais_Brasil(pais) ? QStringLiteral("BRASIL") : QString());
    } catch (const RuntimeError::Raised &falha) {
        // The exception leaves filtro unset, so after the report the codes are asked for without a
        // filter, as for a row with no country.
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
    }
    return Codigos(QStringLiteral("CB_QUALIFICACAO_SOCIO"), Qualificacao, filtro);
}

// Filters by the type code alone, since the country plays no part for a representative. Any text
// other than the two type codes passes no filter.
QStringList Qualificacoes_Representante(const QString &tipo)
{
    return Codigos(QStringLiteral("CB_QUALIFICACAO_REPRE_LEGAL"), Qualificacao_Repre,
                   tipo == Juridica || tipo == Fisica ? std::optional<QString>(tipo) : std::nullopt);
}

// The identifier's mask: a stored CPF or CNPJ keeps its own, anything else
// takes the one of the person's type.
QString Mascara_Identificador(const Registro &r)
{
    if (const auto mascara = Formularios::Obtem_Mascara_CNPJ_CPF(Campo(r, Identificador)))
        return mascara->mascara;
    const QString tipo = Campo(r, Tipo);
    if (tipo == Juridica)
        return Mascara::Entrada_CNPJ.toString();
    if (tipo == Fisica)
        return Mascara::Entrada_CPF.toString();
    return {};
}

bool Cabe_No_Tipo(const QString &identificador, const QString &tipo)
{
    // Anything that is not Juridica is measured as a CPF, so callers first make sure the type is
    // one of the two. An empty identifier fits neither length.
    return identificador.size() == (tipo == Juridica ? 14 : 11);
}

// While a row is edited: a new country or type of person starts the
// qualification over at "00"; a new type empties the identifier, which must
// be typed again under the other mask.
QStringList Ajusta_Pessoa(Registro &r, const QString &mudou)
{
    if (mudou != Pais && mudou != Tipo)
        return {};
    r.insert(Qualificacao, QStringLiteral("00"));
    const QString tipo = Campo(r, Tipo);
    // When just the country changed, the identifier survives if its length suits the type: under
    // "02", 11 characters stay and 14 are emptied. With no known type a change of country leaves
    // it alone.
    if (mudou == Tipo || ((tipo == Juridica || tipo == Fisica) && !Cabe_No_Tipo(Campo(r, Identificador), tipo)))
        r.insert(Identificador, QString());
    // The returned list names columns to lock, and no column of a partner is locked by country or
    // type.
    return {};
}

// Registro_Unico for a field's exit check: a failing database is reported and
// left to the confirmation, which asks again.
bool Unico_Na_Saida(const Lista_Registros &lista, const QString &valor)
{
    try {
        return Registro_Unico(lista, valor);
    } catch (const RuntimeError::Raised &falha) {
        Formularios::Trata_Erro_Execucao(falha.error.number, falha.error.description);
        // True means unique, so the field can be left although nothing was compared.
        return true;
    }
}

// The identifier of a partner, checked by the type of person the form shows.
// Without a type no identifier is taken: the user is asked for the type first.
std::function<Falha_Saida(const QString &, const Lista_Registros &)> Sai_Identificador(const QString &prefixo)
{
    // The prefix is captured by value because the function is kept in the field and runs long
    // after this call has returned.
    return [prefixo](const QString &valor, const Lista_Registros &lista) -> Falha_Saida {
        // The type comes from the list's current fields, since valor carries the identifier alone.
        // The uniqueness test stands last, so the list is searched just for a number that has
        // passed its validity check.
        const QString tipo = Campo(lista.Campos(), Tipo);
        if (tipo != Juridica && tipo != Fisica)
            return Falha_Lista{prefixo + QStringLiteral("0045"), Identificador, std::nullopt};
        if (tipo == Fisica && !Criticas::Valida_CPF(valor))
            return Falha_Lista{prefixo + QStringLiteral("0030"), Identificador, std::nullopt};
        if (tipo == Juridica && !Criticas::Valida_CNPJ(valor))
            return Falha_Lista{prefixo + QStringLiteral("0040"), Identificador, std::nullopt};
        // The code follows the length of the number: with prefix "60", 14 characters give "600070"
        // and any other length gives "600050".
        if (!Unico_Na_Saida(lista, valor))
            return Falha_Lista{prefixo + (valor.trimmed().size() == 14 ? QStringLiteral("0070") : QStringLiteral("0050")),
                               Identificador, std::nullopt};
        return std::nullopt;
    };
}

std::function<Falha_Saida(const QString &, const Lista_Registros &)> Sai_Percentual(const QString &codigo,
                                                                                     const QString &coluna)
{
    return [codigo, coluna](const QString &valor, const Lista_Registros &) -> Falha_Saida {
        // The limit itself is accepted: 100 passes and any greater amount fails. No lower limit is
        // tested on leaving the field; a total share of zero is caught by the check 600150 at
        // confirmation.
        if (Valor::leLeniente(valor) > Valor::deInteiro(100))
            return Falha_Lista{codigo, coluna, std::nullopt};
        return std::nullopt;
    };
}

// The confirmation's counterpart of Sai_Percentual, reading the column from the row instead of the
// text being typed. Both hold the same limit and must be changed together.
bool Acima_De_Cem(const Registro &r, const QString &coluna)
{
    return Valor::leLeniente(Campo(r, coluna)) > Valor::deInteiro(100);
}

// The stored column of the code table defaults to the name of the row's own column. The type of
// person passes it explicitly because In_PF_PJ is called Co_Tipo_Contribuinte in its code table.
Campo_Lista Escolha(const QString &nome, const QString &coluna, const QString &legenda, const QString &tabela,
                    const QString &exibida, const QString &armazenada = {})
{
    return Campo_Escolha(nome, coluna, legenda, tabela, exibida, armazenada.isEmpty() ? coluna : armazenada);
}

// The name field of all three forms, which differ in its caption alone.
Campo_Lista Campo_Nome(const QString &legenda)
{
    Campo_Lista c{QStringLiteral("TDBTNo_PF_PJ"), Nome, legenda, Campo_Lista::Texto};
    c.largura = 150;
    return c;
}

// Country, type of person, identifier, name and qualification: the head of
// the rows of sheets 60 and 61A.
QList<Campo_Lista> Campos_Pessoa(const QString &prefixo)
{
    Campo_Lista pais = Escolha(QStringLiteral("cmbPais"), Pais, QStringLiteral("País"), QStringLiteral("CB_PAIS"),
                               QStringLiteral("No_Pais"));
    pais.filtro = QString();   // every country, Brazil included
    Campo_Lista tipo = Escolha(QStringLiteral("cmbIn_PF_PJ"), Tipo, QStringLiteral("PF/PJ"),
                               QStringLiteral("CB_TIPO_CONTRIBUINTE"), QStringLiteral("No_Tipo_Contribuinte"),
                               QStringLiteral("Co_Tipo_Contribuinte"));
    Campo_Lista identificador{QStringLiteral("TDBMNu_CPF_CNPJ"), Identificador, QStringLiteral("CPF/CNPJ"),
                              Campo_Lista::Padrao};
    // This is the field's fixed mask; Mascara_Identificador works out another from the identifier
    // or the type of each row.
    identificador.mascara = Mascara::Entrada_CNPJ.toString();
    identificador.mascaraDaLinha = Mascara_Identificador;
    identificador.aoSair = Sai_Identificador(prefixo);
    Campo_Lista qualificacao = Escolha(QStringLiteral("cmbIn_Qualificacao_Socio"), Qualificacao,
                                       QStringLiteral("Qualificação"), QStringLiteral("CB_QUALIFICACAO_SOCIO"),
                                       QStringLiteral("No_Qualificacao_Socio"));
    // Qualificacoes_Da_Linha reads exactly these two columns, so a column added to that function
    // belongs in this list too.
    qualificacao.dependeDeColunas = {Pais, Tipo};
    qualificacao.codigosDaLinha = Qualificacoes_Da_Linha;
    return {pais, tipo, identificador, Campo_Nome(QStringLiteral("Nome/Nome Empresarial")), qualificacao};
}

// A check whose code follows the type of person: the first for a legal
// person, the second otherwise.
struct Critica_Tipo
{
    // The codes are held without the sheet's prefix, which Com_Codigos adds. They point at string
    // literals, so copying the struct is enough and nothing has to be freed.
    const char *juridica, *fisica;
    QString campo;
    // Returns true when the row breaks the rule, not when it passes.
    std::function<bool(const Registro &)> falha;
};

// The checks of the identifier and the name, shared by sheets 60 and 61A
// ("60..." and "61..." codes), in order.
QList<Critica_Tipo> Criticas_Pessoa(const Lista_Registros &lista)
{
    // The uniqueness check keeps this pointer, so the returned checks must not outlive the list
    // they were built for.
    const Lista_Registros *l = &lista;
    // The order matters where one value breaks several rules: an empty name has fewer than 4
    // characters as well, and 0090 or 0080 stands ahead of 0110 or 0100 to name the real cause. An
    // identifier is required just in Brazil; the other identifier checks let an empty one pass.
    return {
        {"0020", "0010", Identificador,
         [](const Registro &r) { return Campo(r, Identificador).isEmpty() && Pais_Brasil(Campo(r, Pais)); }},
        {"0030", "0030", Identificador,
         [](const Registro &r) {
             // The type decides which validation applies, so a row without a type is tested
             // neither here nor by the CNPJ check that follows.
             return !Campo(r, Identificador).isEmpty() && Campo(r, Tipo) == Fisica
                    && !Criticas::Valida_CPF(Campo(r, Identificador));
         }},
        {"0040", "0040", Identificador,
         [](const Registro &r) {
             return !Campo(r, Identificador).isEmpty() && Campo(r, Tipo) == Juridica
                    && !Criticas::Valida_CNPJ(Campo(r, Identificador));
         }},
        {"0060", "0060", Identificador,
         [](const Registro &r) {
             // Raiz_Declarante is asked just for a legal person with an identifier; the row fails
             // when it answers true.
             return Campo(r, Tipo) == Juridica && !Campo(r, Identificador).isEmpty()
                    && Raiz_Declarante(Campo(r, Identificador));
         }},
        {"0070", "0050", Identificador, [l](const Registro &r) { return !Registro_Unico(*l, Campo(r, Identificador)); }},
        {"0090", "0080", Nome, [](const Registro &r) { return Campo(r, Nome).isEmpty(); }},
        {"0110", "0100", Nome, [](const Registro &r) { return Campo(r, Nome).size() < 4; }},
        {"0130", "0120", Nome,
         [](const Registro &r) { return Criticas::Classifica_Caracteres(Campo(r, Nome)) == Criticas::SoDigitos; }},
        {"0140", "0140", Qualificacao, [](const Registro &r) { return Campo(r, Qualificacao).isEmpty(); }},
    };
}

// The checks with their codes: a check of two codes becomes two, each failing
// only for its own type of person, in the same place of the order.
QList<Critica_Lista> Com_Codigos(const QList<Critica_Tipo> &criticas, const QString &prefixo)
{
    QList<Critica_Lista> lista;
    for (const Critica_Tipo &c : criticas) {
        // With prefix "60", the pair "0020" and "0010" becomes 600020 for type "01" and 600010 for
        // the others, while "0030" given twice becomes the single check 600030.
        const QString juridica = prefixo + QLatin1String(c.juridica), fisica = prefixo + QLatin1String(c.fisica);
        if (juridica == fisica) {
            lista << Critica_Lista{juridica, c.campo, c.falha};
            continue;
        }
        // The function is copied into both closures because c refers to an element of the caller's
        // list, which is a temporary gone by the time the checks run.
        auto falha = c.falha;
        lista << Critica_Lista{juridica, c.campo,
                               [falha](const Registro &r) { return Campo(r, Tipo) == Juridica && falha(r); }};
        // Tested as "not a legal person" rather than as Fisica, so a row whose type is still empty
        // is checked too, under the second code.
        lista << Critica_Lista{fisica, c.campo,
                               [falha](const Registro &r) { return Campo(r, Tipo) != Juridica && falha(r); }};
    }
    return lista;
}

// The checks a partner of sheet 60 adds: shares, and a legal representative
// for a person abroad without identifier.
QList<Critica_Lista> Criticas_Socio()
{
    // The total share is refused at zero and above 100, the voting share just above 100, so a
    // partner without votes is accepted. The representative's checks follow in the order they
    // build on each other: present, valid, then qualified.
    return {
        {QStringLiteral("600150"), Total, [](const Registro &r) { return Zero(Campo(r, Total)); }},
        {QStringLiteral("600160"), Total, [](const Registro &r) { return Acima_De_Cem(r, Total); }},
        {QStringLiteral("600170"), Votante, [](const Registro &r) { return Acima_De_Cem(r, Votante); }},
        {QStringLiteral("600185"), Representante,
         [](const Registro &r) {
             // An example: type "01", a country other than Brazil, no identifier and no
             // representative fails; filling in either of the last two lets it pass. An empty
             // country counts as abroad here, because Pais_Brasil is false for it.
             return Campo(r, Tipo) == Juridica && !Pais_Brasil(Campo(r, Pais)) && Campo(r, Identificador).isEmpty()
                    && Campo(r, Representante).isEmpty();
         }},
        {QStringLiteral("600180"), Representante,
         [](const Registro &r) {
             // The same rule for everyone who is not a legal person, a row without a type
             // included, so that exactly one of the two codes can apply.
             return Campo(r, Tipo) != Juridica && !Pais_Brasil(Campo(r, Pais)) && Campo(r, Identificador).isEmpty()
                    && Campo(r, Representante).isEmpty();
         }},
        {QStringLiteral("600190"), Representante,
         [](const Registro &r) {
             // An empty representative passes here, because whether one is needed is settled by
             // the two checks before.
             return !Campo(r, Representante).isEmpty() && !Criticas::Valida_CPF(Campo(r, Representante));
         }},
        {QStringLiteral("600200"), Qualificacao_Repre,
         [](const Registro &r) {
             // The qualification is asked for only once the CPF is valid, so a mistyped number
             // yields 600190 and not a second complaint about the qualification.
             return Criticas::Valida_CPF(Campo(r, Representante)) && Campo(r, Qualificacao_Repre).isEmpty();
         }},
    };
}

// The defaults a new row of the sheet takes for the columns its form does not
// show; what the fields hold is written over them.
std::function<void(Registro &, const Lista_Registros &)> Padroes(const QList<QPair<QString, QString>> &padroes)
{
    return [padroes](Registro &r, const Lista_Registros &lista) {
        // A row being altered gets no defaults, since a zero written here could replace an amount
        // the form does not show.
        if (lista.Modo() == u"ALTERAR")
            return;
        // Presence is what counts: a column that is in the row with an empty value keeps it, and
        // the default goes in just where the column is absent.
        for (const auto &p : padroes)
            if (!r.contains(p.first))
                r.insert(p.first, p.second);
    };
}

// Sets what the three forms have in common. The sort order, fields, grid columns and callbacks are
// left unset here, and each builder has to supply them.
Descricao_Lista Base(const QString &formulario, const QString &tag)
{
    Descricao_Lista d;
    d.formulario = formulario;
    d.tag = tag;
    d.grade = QStringLiteral("TDBGSO_Socios");
    // Stays 60 for the forms of 61A and 61B as well; no builder changes it.
    d.ficha = 60;
    d.porFicha = true;
    // A pointer to the global and not a copy of its value, so a mode set after the description was
    // built is still seen. All three lists share this one variable.
    d.modo = &VarPublica::Modo_Lista_SO;
    d.limite = 999;
    d.grupoInclusao = 1;
    d.estadoInclusao = 2;
    d.grupoAlteracao = 1;
    d.estadoAlteracao = 2;
    d.grupoGrade = 15;
    return d;
}

Campo_Lista Percentual(const QString &nome, const QString &coluna, const QString &legenda, const QString &codigo)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Numero};
    c.mascara = Mascara::Padrao_Percentual_Simples.toString();
    // The code must be the one Criticas_Socio uses for the same column, 600160 for the total and
    // 600170 for the voting share, so that leaving the field and confirming the row report the
    // same failure.
    c.aoSair = Sai_Percentual(codigo, coluna);
    return c;
}

// Zero as row text. It serves the amounts and, in the defaults of 61A and 61B, the
// representative's qualification code as well.
const QString Zero_Texto = QStringLiteral("0");
const QString Vazio = QStringLiteral("");   // stored empty, not null

}

bool Registro_Unico(const Lista_Registros &lista, const QString &identificador)
{
    const QString id = identificador.trimmed();
    // Partners abroad may have no identifier, and without this exit two of them would be compared
    // with each other.
    if (id.isEmpty())
        return true;
    // The whole number is handed over, and the "left8:" mark on the column asks for a comparison
    // of the first 8 characters. Two branches of one company therefore count as the same partner.
    // The type is part of the condition so that a CPF beginning with the same 8 digits is no
    // match.
    if (id.size() == 14)
        return !lista.Existe_Duplicado({{QStringLiteral("left8:") + Identificador, id}, {Tipo, Juridica}});
    return !lista.Existe_Duplicado({{Identificador, id}});
}

bool Existe_CPF_CNPJ_Duplicado(const QString &identificador, int ficha, const QString &codigoFicha)
{
    const QString id = identificador.trimmed();
    if (id.isEmpty())
        return false;
    const QSqlDatabase db = Banco::db();
    // An index outside the table list becomes an empty name instead of a read past the end, and
    // the empty name is then put to Schema like any other.
    const QString tabela = ficha >= 0 && ficha < int(VarPublica::Tabela_Ficha.size()) ? VarPublica::Tabela_Ficha[ficha] : QString();
    const QString nome = Schema::tabelaSegura(db, tabela);
    if (nome.isEmpty())
        throw RuntimeError::Raised({RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente: ") + tabela});
    // The conditions and valores grow side by side below: each added question mark needs its value
    // appended at the same point, because binding goes by position.
    QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE In_Declaracao = ?").arg(nome);
    QVariantList valores{User_Types_Public::Declaracao_Corrente.In_Declaracao};
    // Sheet 66 is searched by the successor's root alone; codigoFicha is not used and the length
    // of the identifier is not looked at.
    if (ficha == 66) {
        sql += QStringLiteral(" AND substr(trim(Nu_CNPJ_Sucessora), 1, 8) = ?");
        valores << id.left(8);
    } else {
        sql += QStringLiteral(" AND In_Ficha = ?");
        valores << codigoFicha.trimmed();
        // For 14 characters beginning with 12345678, the bound values are "12345678" and "01". An
        // identifier of another length must match in full, whatever the type of person.
        if (id.size() == 14) {
            sql += QStringLiteral(" AND substr(trim(Nu_CPF_CNPJ), 1, 8) = ? AND In_PF_PJ = ?");
            valores << id.left(8) << Juridica;
        } else {
            sql += QStringLiteral(" AND trim(Nu_CPF_CNPJ) = ?");
            valores << id;
        }
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant &v : std::as_const(valores))
        q.addBindValue(v);
    // A count returns a row even when nothing matches, so a missing row is treated as a failure
    // like a refused statement. The result of prepare is tested first, which keeps exec from
    // running on a statement that was not prepared.
    if (!ok || !q.exec() || !q.next())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    // The identifier's own stored row is counted too, so 1 is the normal result and 2 is the first
    // duplicate. The row must therefore have been saved before this is asked.
    return q.value(0).toInt() > 1;
}

Descricao_Lista Descricao_Socios()
{
    Descricao_Lista d = Base(QStringLiteral("frmIdentificacaoSocios"), QStringLiteral("SO01"));
    // The largest share comes first; equal shares are put in order by name and then by identifier.
    d.ordem = {Total + QStringLiteral(" DESC"), Nome, Identificador};

    Campo_Lista representante{QStringLiteral("TDBMNu_CPF_Representante"), Representante,
                              QStringLiteral("CPF do Representante Legal"), Campo_Lista::Padrao};
    representante.mascara = Mascara::Entrada_CPF.toString();
    // A wrong length and a failed validation give the same code, which is also the one the
    // confirmation uses for an invalid representative.
    representante.aoSair = [](const QString &valor, const Lista_Registros &) -> Falha_Saida {
        if (valor.trimmed().size() != 11 || !Criticas::Valida_CPF(valor))
            return Falha_Lista{QStringLiteral("600190"), Representante, std::nullopt};
        return std::nullopt;
    };
    Campo_Lista qualificacaoRepre = Escolha(QStringLiteral("cmbIn_Qualificacao_Repre"), Qualificacao_Repre,
                                            QStringLiteral("Qualificação do Representante Legal"),
                                            QStringLiteral("CB_QUALIFICACAO_REPRE_LEGAL"),
                                            QStringLiteral("No_Qualificacao_Repre"));
    // The list of codes hangs on one column, so the function receives that column's value; the
    // partner's own qualification depends on two and takes the whole row.
    qualificacaoRepre.dependeDe = Tipo;
    qualificacaoRepre.codigosPermitidos = Qualificacoes_Representante;
    // This prefix reaches the exit check of the identifier, and the one given to Com_Codigos below
    // reaches the confirmation checks; they have to agree.
    d.campos = Campos_Pessoa(QStringLiteral("60"));
    d.campos << Percentual(QStringLiteral("TDBNVa_Percentual_Total"), Total,
                           QStringLiteral("Percentual sobre o Capital Total"), QStringLiteral("600160"))
             << Percentual(QStringLiteral("TDBNVa_Percentual_Votante"), Votante,
                           QStringLiteral("Percentual sobre o Capital Votante"), QStringLiteral("600170"))
             << representante << qualificacaoRepre;

    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")},
                 {Identificador, QStringLiteral("CPF/CNPJ ")},
                 {Nome, QStringLiteral("Nome/Nome Empresarial")},
                 {Qualificacao, QStringLiteral("Qualificação")},
                 {Pais, QStringLiteral("País")},
                 {Total, QStringLiteral("Percentual s/ Capital Total"), Formato_Padrao_Grade},
                 {Votante, QStringLiteral("Percentual s/ Capital Votante"), Formato_Padrao_Grade},
                 {Representante, QStringLiteral("CPF do Representante Legal")},
                 {Qualificacao_Repre, QStringLiteral("Qualificação do Representante Legal")}};
    // Starting as a natural person in Brazil gives the identifier its CPF mask at once and spares
    // the user the refusal 0045, which the exit check gives when the type is missing.
    d.inicial = [](Registro &r) {
        r.insert(Total, Zero_Texto);
        r.insert(Votante, Zero_Texto);
        r.insert(Pais, Brasil);
        r.insert(Tipo, Fisica);
    };
    // Amounts that this form does not show, given a zero in new rows so that they are not left
    // without a value.
    d.completa = Padroes({{Lucro, Zero_Texto}, {Juros, Zero_Texto}, {Rendimentos, Zero_Texto}, {IR_Retido, Zero_Texto}});
    d.ajusta = [](Registro &r, const QString &mudou, const Lista_Registros &) { return Ajusta_Pessoa(r, mudou); };
    // Built from the list on request, because the uniqueness check needs it. The shared checks
    // stand first, so problems with the person come ahead of those with the shares.
    d.criticas = [](const Lista_Registros &lista) {
        return Com_Codigos(Criticas_Pessoa(lista), QStringLiteral("60")) + Criticas_Socio();
    };
    return d;
}

Descricao_Lista Descricao_Rendimentos()
{
    Descricao_Lista d = Base(QStringLiteral("frmRendimentosSocios"), QStringLiteral("SO02"));
    // In SQL a sum with one null is null, which would upset the ranking; inicial puts a zero in
    // each of the four amounts added here. The tax withheld is not part of the sum.
    d.ordem = {QStringLiteral("(Va_Trabalho + Va_Lucro + Va_Juros_Capital + Va_Rendimentos) DESC")};
    d.campos = Campos_Pessoa(QStringLiteral("61"));
    d.campos << Campo_Valor(QStringLiteral("TDBNVa_Remuneracao"), Trabalho, QStringLiteral("Remuneração do Trabalho"))
             << Campo_Valor(QStringLiteral("TDBNVa_Lucro"), Lucro, QStringLiteral("Lucros / Dividendos"))
             << Campo_Valor(QStringLiteral("TDBNVa_Juros_Capital"), Juros, QStringLiteral("Juros sobre o Capital Próprio"))
             << Campo_Valor(QStringLiteral("TDBNVa_Rendimentos"), Rendimentos, QStringLiteral("Demais Rendimentos"))
             << Campo_Valor(QStringLiteral("TDBNVa_IR_Retido_Fonte"), IR_Retido, QStringLiteral("IR Retido na Fonte"));
    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")},
                 {Pais, QStringLiteral("País")},
                 {Identificador, QStringLiteral("CPF/CNPJ ")},
                 {Nome, QStringLiteral("Nome/Nome Empresarial")},
                 {Qualificacao, QStringLiteral("Qualificação")},
                 {Trabalho, QStringLiteral("Remuneração do Trabalho"), Formato_Padrao_Grade},
                 {Lucro, QStringLiteral("Lucros / Dividendos"), Formato_Padrao_Grade},
                 {Juros, QStringLiteral("Juros sobre o Capital Próprio"), Formato_Padrao_Grade},
                 {Rendimentos, QStringLiteral("Demais Rendimentos"), Formato_Padrao_Grade},
                 {IR_Retido, QStringLiteral("IR Retido na Fonte"), Formato_Padrao_Grade}};
    d.inicial = [](Registro &r) {
        for (const QString &coluna : {Trabalho, Lucro, Juros, Rendimentos, IR_Retido})
            r.insert(coluna, Zero_Texto);
        r.insert(Pais, Brasil);
        r.insert(Tipo, Fisica);
    };
    // The shares and the representative belong to sheet 60 and have no field here, so a new row
    // takes them from these defaults.
    d.completa = Padroes({{Representante, Vazio}, {Total, Zero_Texto}, {Juros, Zero_Texto},
                          {Qualificacao_Repre, Zero_Texto}});
    d.ajusta = [](Registro &r, const QString &mudou, const Lista_Registros &) { return Ajusta_Pessoa(r, mudou); };
    d.criticas = [](const Lista_Registros &lista) {
        // Criticas_Socio is left out because this form has neither shares nor a representative to
        // check.
        return Com_Codigos(Criticas_Pessoa(lista), QStringLiteral("61"));
    };
    return d;
}

Descricao_Lista Descricao_Dirigentes()
{
    Descricao_Lista d = Base(QStringLiteral("frmRendimentosDirigentes"), QStringLiteral("SO03"));
    // Ranks by the two kinds of income the form offers; the tax withheld does not count.
    d.ordem = {QStringLiteral("(Va_Trabalho + Va_Rendimentos) DESC")};

    Campo_Lista cpf{QStringLiteral("TDBMNu_CPF_CNPJ"), Identificador, QStringLiteral("CPF"), Campo_Lista::Padrao};
    cpf.mascara = Mascara::Entrada_CPF.toString();
    // There is no type of person to consult, so the value is checked as a CPF straight away.
    // Registro_Unico then compares it in full, since the root comparison applies to 14 characters
    // only.
    cpf.aoSair = [](const QString &valor, const Lista_Registros &lista) -> Falha_Saida {
        if (!Criticas::Valida_CPF(valor))
            return Falha_Lista{QStringLiteral("611030"), Identificador, std::nullopt};
        if (!Unico_Na_Saida(lista, valor))
            return Falha_Lista{QStringLiteral("611050"), Identificador, std::nullopt};
        return std::nullopt;
    };
    Campo_Lista qualificacao = Escolha(QStringLiteral("cmbIn_Qualificacao_Socio"), Qualificacao,
                                       QStringLiteral("Qualificação"), QStringLiteral("CB_QUALIFICACAO_SOCIO"),
                                       QStringLiteral("No_Qualificacao_Socio"));
    // The same text Qualificacoes_Da_Linha builds for a natural person in Brazil. It is fixed
    // because this form has no country or type to derive it from.
    qualificacao.filtro = Fisica + QStringLiteral("BRASIL");   // the directors' qualifications
    d.campos = {cpf, Campo_Nome(QStringLiteral("Nome")), qualificacao,
                Campo_Valor(QStringLiteral("TDBNVa_Rendimentos_Trabalho"), Trabalho, QStringLiteral("Rendimentos do Trabalho")),
                Campo_Valor(QStringLiteral("TDBNVa_Rendimentos"), Rendimentos, QStringLiteral("Demais Rendimentos")),
                Campo_Valor(QStringLiteral("TDBNVa_IR_Retido_Fonte"), IR_Retido, QStringLiteral("IR Retido na Fonte"))};
    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")},
                 {Identificador, QStringLiteral("CPF")},
                 {Nome, QStringLiteral("Nome")},
                 {Qualificacao, QStringLiteral("Qualificação")},
                 {Trabalho, QStringLiteral("Rendimentos do Trabalho"), Formato_Padrao_Grade},
                 {Rendimentos, QStringLiteral("Demais Rendimentos"), Formato_Padrao_Grade},
                 {IR_Retido, QStringLiteral("IR Retido na Fonte"), Formato_Padrao_Grade}};
    d.inicial = [](Registro &r) {
        // Just the amounts are set: unlike the other two forms, this one has no country or type
        // field to start off.
        for (const QString &coluna : {Trabalho, Rendimentos, IR_Retido})
            r.insert(coluna, Zero_Texto);
    };
    d.completa = Padroes({{Representante, Vazio}, {Total, Zero_Texto}, {Juros, Zero_Texto}, {Lucro, Zero_Texto},
                          {Qualificacao_Repre, Zero_Texto}});
    // The codes are written in full because there is one kind of person and nothing for
    // Com_Codigos to split. They begin with "611", which keeps them apart from the "610" codes of
    // sheet 61A. An identifier is required without regard to country.
    d.criticas = [](const Lista_Registros &lista) {
        const Lista_Registros *l = &lista;
        return QList<Critica_Lista>{
            {QStringLiteral("611010"), Identificador, [](const Registro &r) { return Campo(r, Identificador).isEmpty(); }},
            {QStringLiteral("611030"), Identificador,
             [](const Registro &r) { return !Criticas::Valida_CPF(Campo(r, Identificador)); }},
            {QStringLiteral("611050"), Identificador,
             [l](const Registro &r) { return !Registro_Unico(*l, Campo(r, Identificador)); }},
            {QStringLiteral("611080"), Nome, [](const Registro &r) { return Campo(r, Nome).isEmpty(); }},
            {QStringLiteral("611100"), Nome, [](const Registro &r) { return Campo(r, Nome).size() < 4; }},
            {QStringLiteral("611120"), Nome,
             [](const Registro &r) { return Criticas::Classifica_Caracteres(Campo(r, Nome)) == Criticas::SoDigitos; }},
            {QStringLiteral("611130"), Qualificacao, [](const Registro &r) { return Campo(r, Qualificacao).isEmpty(); }},
        };
    };
    return d;
}

Descricao_Lista Descricao(const QString &tag)
{
    const QString t = tag.toUpper();
    if (t == u"SO02")
        return Descricao_Rendimentos();
    if (t == u"SO03")
        return Descricao_Dirigentes();
    // Any tag that is not one of the two above, an empty one included, gets the partners' list.
    return Descricao_Socios();
}

}
