/*
 * Builds the description of the electoral donations list and the duplicate search its checks rest
 * on. Existe_Registro_Duplicado compares a row with the list on one, two or three columns,
 * depending on the kind asked for. The checks combine those answers to hold a beneficiary to one
 * type and to refuse a repeated donation.
 */
#include "DEL_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/Criticas.h"
#include "foundation/VarPublica.h"

namespace DEL_Rotinas {

using namespace Regras_Listas;

namespace {

const QString CNPJ = QStringLiteral("Nu_CNPJ_Beneficiario"), Tipo = QStringLiteral("Co_Tipo_Beneficiario"),
              Forma = QStringLiteral("Co_Forma_Doacao"), Valor_Doacao = QStringLiteral("Valor");

}

bool Existe_Registro_Duplicado(const Lista_Registros &lista, const Registro &r, const QString &tipo)
{
    // The comparison narrows step by step: the CNPJ alone by default, then also the type, then
    // also the form. A kind that is not recognised stays at the CNPJ.
    QList<Lista_Registros::Igual> iguais{{CNPJ, Campo(r, CNPJ)}};
    const QString t = tipo.toUpper();
    if (t == u"BENEFICIARIO" || t == u"DOACAO")
        iguais << Lista_Registros::Igual{Tipo, Campo(r, Tipo)};
    // "DOACAO" passes through both conditions and so compares three columns. With type 1 and form
    // 1 already listed for a CNPJ, the same CNPJ and type with form 2 is no duplicate.
    if (t == u"DOACAO")
        iguais << Lista_Registros::Igual{Forma, Campo(r, Forma)};
    return lista.Existe_Duplicado(iguais);
}

Descricao_Lista Descricao()
{
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmDoacoesEleitorais");
    d.tag = QStringLiteral("DEL01");
    d.grade = QStringLiteral("TDBG_PJ_DOACOES_ELEITORAIS");
    d.ficha = 58;
    d.modo = &VarPublica::Modo_Lista_DEL;
    d.limite = 999;
    d.ordem = {Tipo, CNPJ};

    Campo_Lista cnpj{QStringLiteral("TDBMNu_CNPJ"), CNPJ, QStringLiteral("CNPJ do Beneficiário"), Campo_Lista::Padrao};
    cnpj.mascara = QStringLiteral("99\\.999\\.999\\/9999\\-99");
    // The code is repeated in the list's own CNPJ check below, so the two should be changed
    // together.
    cnpj.aoSair = Sai_CNPJ(QStringLiteral("580020"), CNPJ);
    Campo_Lista tipo{QStringLiteral("cmbTipoBeneficiario"), Tipo, QStringLiteral("Tipo de Beneficiário"), Campo_Lista::Escolha};
    tipo.tabela = QStringLiteral("CB_TIPO_BENEFICIARIO");
    tipo.exibida = QStringLiteral("No_Tipo_Beneficiario");
    tipo.armazenada = Tipo;
    Campo_Lista forma{QStringLiteral("cmbFormaDoacao"), Forma, QStringLiteral("Forma de Doação"), Campo_Lista::Escolha};
    forma.tabela = QStringLiteral("CB_FORMA_DOACAO");
    forma.exibida = QStringLiteral("No_Forma_Doacao");
    forma.armazenada = Forma;
    Campo_Lista valor{QStringLiteral("TDBNValor"), Valor_Doacao, QStringLiteral("Valor"), Campo_Lista::Numero};
    valor.mascara = QStringLiteral("###,###,###,##0.00");
    d.campos = {cnpj, tipo, forma, valor};

    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")},
                 {CNPJ, QStringLiteral("CNPJ do Beneficiário")},
                 {Tipo, QStringLiteral("Tipo de Beneficiário")},
                 {Forma, QStringLiteral("Forma de Doação")},
                 {Valor_Doacao, QStringLiteral("Valor")}};
    d.grupoInclusao = 1;
    d.estadoInclusao = 2;
    d.grupoAlteracao = 1;
    d.estadoAlteracao = 2;
    d.grupoGrade = 15;
    // The donation starts at zero, which 580060 refuses, so a value has to be entered.
    d.inicial = [](Registro &r) { r.insert(Valor_Doacao, QStringLiteral("0")); };

    // A beneficiary already listed must keep its type, and a type and form
    // of donation appear once per beneficiary.
    d.criticas = [](const Lista_Registros &lista) {
        // The checks keep this pointer, so they must not be used once the list is gone.
        const Lista_Registros *l = &lista;
        // Called without a kind, so it asks only whether the CNPJ is listed, whatever its type.
        auto listado = [l](const Registro &r) { return Existe_Registro_Duplicado(*l, r); };
        return QList<Critica_Lista>{
            {QStringLiteral("580010"), CNPJ, [](const Registro &r) { return Campo(r, CNPJ).isEmpty(); }},
            {QStringLiteral("580020"), CNPJ, [](const Registro &r) { return !Criticas::Valida_CNPJ(Campo(r, CNPJ)); }},
            {QStringLiteral("580030"), CNPJ, [](const Registro &r) { return Raiz_Declarante(Campo(r, CNPJ)); }},
            {QStringLiteral("580040"), Tipo, [](const Registro &r) { return Codigo_Ausente(Campo(r, Tipo)); }},
            {QStringLiteral("580070"), Tipo,
             [l, listado](const Registro &r) {
                 // The CNPJ is listed but not with this type. If it stands there with type 1, a
                 // row with type 2 fails, a row with type 1 passes, and a CNPJ not yet listed
                 // passes with either.
                 return listado(r) && !Existe_Registro_Duplicado(*l, r, QStringLiteral("Beneficiario"));
             }},
            {QStringLiteral("580050"), Forma, [](const Registro &r) { return Codigo_Ausente(Campo(r, Forma)); }},
            {QStringLiteral("580080"), Forma,
             [l](const Registro &r) { return Existe_Registro_Duplicado(*l, r, QStringLiteral("Doacao")); }},
            {QStringLiteral("580060"), Valor_Doacao, [](const Registro &r) { return Zero(Campo(r, Valor_Doacao)); }},
        };
    };
    return d;
}

}
