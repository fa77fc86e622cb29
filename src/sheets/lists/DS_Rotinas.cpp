/*
 * Builds the description that the list engine runs for the successor rows, and the two tests it
 * shares with callers. The current declaration's event steers it: with a single-successor event
 * the share column is hidden, a second row is refused and the share checks are left out; otherwise
 * rows are told apart by company. The event is read inside the callbacks, not when the description
 * is built, so a later change of event takes effect without building it again. A CNPJ is tested on
 * leaving its field and again on confirmation.
 */
#include "DS_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/Criticas.h"
#include "foundation/Mascara.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

namespace DS_Rotinas {

using namespace Regras_Listas;

namespace {

const QString CNPJ = QStringLiteral("Nu_CNPJ_Sucessora"), Nome = QStringLiteral("No_Empresarial"),
              Percentual = QStringLiteral("Va_Percentual_Patrimonio_Liquido");

// Adding a second successor where the event allows one.
bool Segunda_Sucessora(const Lista_Registros &lista)
{
    // A row being changed is already in the count, so without the mode test the only successor
    // could not be edited. With one row stored, adding gives 1 > 0 and is refused, while changing
    // that row is let through.
    return lista.Modo() != u"ALTERAR" && lista.Quantidade() > 0;
}

}

bool Evento_Sucessora_Unica()
{
    // Blanks around the stored code are ignored, so "2 " counts as "2". An empty event matches
    // neither code and follows the rules for several successors.
    const QString evento = User_Types_Public::Declaracao_Corrente.In_Evento.trimmed();
    return evento == u"2" || evento == u"3";
}

bool Registro_Unico(const Lista_Registros &lista, const QString &cnpj)
{
    // The "left8:" prefix narrows the comparison to the company root: 12345678 0001 and 12345678
    // 0002 count as the same successor, though they are different branches.
    return !lista.Existe_Duplicado({{QStringLiteral("left8:") + CNPJ, cnpj.trimmed()}});
}

Descricao_Lista Descricao()
{
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmDadosSucessora");
    d.tag = QStringLiteral("DS01");
    d.grade = QStringLiteral("TDBGDados_Sucessora");
    d.ficha = 66;
    d.modo = &VarPublica::Modo_Lista_DS;
    d.limite = 999;
    d.ordem = {Percentual + QStringLiteral(" DESC")};

    Campo_Lista cnpj{QStringLiteral("tdbmNu_CNPJ_Sucessora"), CNPJ, QStringLiteral("CNPJ da Sucessora"), Campo_Lista::Padrao};
    cnpj.mascara = QStringLiteral("99.999.999/9999-99");
    // Runs only for a value that is not empty; an empty CNPJ waits for 660010 on confirmation. No
    // substitute is given, so a refusal brings back the field's last accepted value.
    cnpj.aoSair = [](const QString &valor, const Lista_Registros &lista) -> std::optional<Falha_Lista> {
        if (!Criticas::Valida_CNPJ(valor))
            return Falha_Lista{QStringLiteral("660020"), CNPJ, std::nullopt};
        // Both cases answer with 660040: under a single-successor event the CNPJ typed does not
        // matter, only whether a row is already there.
        if (Evento_Sucessora_Unica() ? Segunda_Sucessora(lista) : !Registro_Unico(lista, valor))
            return Falha_Lista{QStringLiteral("660040"), CNPJ, std::nullopt};
        return std::nullopt;
    };
    Campo_Lista nome{QStringLiteral("TDBTNo_Empresarial"), Nome, QStringLiteral("Nome Empresarial"), Campo_Lista::Texto};
    nome.largura = 150;
    Campo_Lista percentual{QStringLiteral("TDBNVa_Percentual_Patrimonio_Liquido"), Percentual,
                           QStringLiteral("Percentual do Patrimônio Líquido (%)"), Campo_Lista::Numero};
    // Three whole digits fit the pattern, so 100 and more can be typed; check 660090 is what keeps
    // them out.
    percentual.mascara = QStringLiteral("##0.00");
    d.campos = {cnpj, nome, percentual};

    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")},
                 {CNPJ, QStringLiteral("CNPJ da Sucessora")},
                 {Nome, QStringLiteral("Nome Empresarial")},
                 {Percentual, QStringLiteral("Percentual do Patrimônio Líquido"), Formato_Padrao_Grade}};
    d.grupoInclusao = 1;
    d.estadoInclusao = 2;
    d.grupoAlteracao = 15;
    d.estadoAlteracao = 1;
    d.grupoGrade = 15;
    // With several successors this 0 fails 660080 until a share is typed. With a single one the
    // field is hidden and no check looks at the 0.
    d.inicial = [](Registro &r) { r.insert(Percentual, QStringLiteral("0")); };
    d.ocultos = [] { return Evento_Sucessora_Unica() ? QStringList{Percentual} : QStringList(); };
    // Stops the addition before any field is filled in; Segunda_Sucessora repeats the rule for the
    // row itself.
    d.bloqueiaInclusao = [](const Lista_Registros &lista) { return Evento_Sucessora_Unica() && lista.Quantidade() >= 1; };
    d.rotulos = [] {
        const tpDeclaracao &declaracao = User_Types_Public::Declaracao_Corrente;
        return QStringList{QStringLiteral("Evento: ") + RetornaDados::Obtem_Nome_Situacao(declaracao.In_Evento, 1),
                           QStringLiteral("Data do Evento: ") + Mascara::formata(declaracao.Da_Evento, u"@@/@@/@@@@")};
    };
    // Da_Evento has no input field, so messages can take its caption only from here.
    d.colunasRotulos = {{QStringLiteral("Da_Evento"), QStringLiteral("Data do Evento")}};
    // A new row keeps the event the declaration reported when it was added.
    d.completa = [](Registro &r, const Lista_Registros &lista) {
        if (lista.Modo() == u"ALTERAR")
            return;
        r.insert(QStringLiteral("In_Evento"), User_Types_Public::Declaracao_Corrente.In_Evento);
        r.insert(QStringLiteral("Da_Evento"), User_Types_Public::Declaracao_Corrente.Da_Evento);
    };

    d.criticas = [](const Lista_Registros &lista) {
        // The checks returned keep this pointer, so the list must outlive them.
        const Lista_Registros *l = &lista;
        // Order matters: an empty CNPJ is reported as missing before it could be reported as
        // invalid. For the name, "ABC" stops at 660060 for its length, while "1234" is long enough
        // and stops at 660070 as digits only.
        QList<Critica_Lista> criticas{
            {QStringLiteral("660010"), CNPJ, [](const Registro &r) { return Campo(r, CNPJ).isEmpty(); }},
            {QStringLiteral("660020"), CNPJ, [](const Registro &r) { return !Criticas::Valida_CNPJ(Campo(r, CNPJ)); }},
            {QStringLiteral("660030"), CNPJ, [](const Registro &r) { return Raiz_Declarante(Campo(r, CNPJ)); }},
            {QStringLiteral("660050"), Nome, [](const Registro &r) { return Campo(r, Nome).isEmpty(); }},
            {QStringLiteral("660060"), Nome, [](const Registro &r) { return Campo(r, Nome).size() < 4; }},
            {QStringLiteral("660070"), Nome,
             [](const Registro &r) { return Criticas::Classifica_Caracteres(Campo(r, Nome)) == Criticas::SoDigitos; }},
        };
        if (Evento_Sucessora_Unica()) {
            // Ignores the row's values and looks only at mode and count. Returning here skips the
            // share checks, which would refuse the 0 of the hidden column.
            criticas << Critica_Lista{QStringLiteral("660040"), CNPJ, [l](const Registro &) { return Segunda_Sucessora(*l); }};
            return criticas;
        }
        criticas << Critica_Lista{QStringLiteral("660080"), Percentual,
                                  [](const Registro &r) { return Zero(Campo(r, Percentual)); }}
                 << Critica_Lista{QStringLiteral("660090"), Percentual,
                                  [](const Registro &r) {
                                      // The share must stay below the whole: 99,99 passes and
                                      // 100,00 is refused.
                                      return ::Valor::leLeniente(Campo(r, Percentual)) >= ::Valor::deInteiro(100);
                                  }}
                 << Critica_Lista{QStringLiteral("660040"), CNPJ,
                                  [l](const Registro &r) { return !Registro_Unico(*l, Campo(r, CNPJ)); }};
        return criticas;
    };
    return d;
}

}
