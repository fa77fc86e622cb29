#include "PC_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/Schema.h"
#include "sheets/model/Valor.h"

namespace PC_Rotinas {

using namespace Regras_Listas;

namespace {

const QString Consorcio = QStringLiteral("Nu_CNPJ_Consorcio"), Condicao = QStringLiteral("In_Condicao_Declarante"),
              Receita_Consorcio = QStringLiteral("Va_Receita_Consorcio"), Lider = QStringLiteral("Nu_CNPJ_Empresa_Lider"),
              Receita_Declarante = QStringLiteral("Va_Receita_Participacao");

bool Lider_Do_Consorcio(const Registro &r)
{
    return Campo(r, Condicao) == u"1";
}

bool Participante(const Registro &r)
{
    return Campo(r, Condicao) == u"2";
}

QString Declarante()
{
    return User_Types_Public::Declaracao_Corrente.Nu_CNPJ.trimmed();
}

Campo_Lista CNPJ(const QString &nome, const QString &coluna, const QString &legenda, const QString &falha,
                 const QString &grupo)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Padrao};
    c.mascara = QStringLiteral("99.999.999/9999-99");
    c.grupo = grupo;
    c.aoSair = Sai_CNPJ(falha, coluna);
    return c;
}

Campo_Lista Receita(const QString &nome, const QString &coluna, const QString &legenda)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Numero};
    c.mascara = Mascara::Padrao_Valor.toString();
    return c;
}

// The fields by the declarant's condition; a stored participation keeps its
// consortium and condition.
QStringList Ajusta_Campos_Condicao(Registro &r, const Lista_Registros &lista)
{
    QStringList bloqueados;
    const bool alterando = lista.Modo() == u"ALTERAR";
    if (alterando)
        bloqueados << Consorcio << Condicao;
    if (Lider_Do_Consorcio(r)) {
        r.insert(Lider, Declarante());
        bloqueados << Lider;
    } else if (Participante(r)) {
        r.insert(Receita_Consorcio, QStringLiteral("0"));
        if (Campo(r, Lider) == Declarante())
            r.insert(Lider, QString());
        bloqueados << Receita_Consorcio;
        if (alterando)
            bloqueados << Lider;
    } else {
        r.insert(Lider, QString());
        bloqueados << Lider;
    }
    return bloqueados;
}

// The declarant's row among the participants of a consortium it leads.
bool Grava_Declarante(const Registro &r, int seq, const Lista_Registros &lista)
{
    if (!Lider_Do_Consorcio(r))
        return true;
    const double receita = ::Valor::leLeniente(Campo(r, Receita_Declarante)).paraDouble();
    if (lista.Modo() != u"ALTERAR")
        return Banco::Insere_Declarante_Participante(seq, receita);
    const QString tabela = Schema::tabelaSegura(Banco::db(), VarPublica::Tabela_Ficha[65]);
    return !tabela.isEmpty()
           && Banco::Executa(QStringLiteral("UPDATE %1 SET Va_Receita_Participante = ? WHERE In_Seq_Pai = ? "
                                            "AND Nu_CNPJ_Participante = ? AND In_Lider_64 = '0'")
                                 .arg(tabela),
                             {receita, seq, Declarante()});
}

}

Descricao_Lista Descricao()
{
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmParticipacoesConsorcios");
    d.tag = QStringLiteral("PC01");
    d.grade = QStringLiteral("TDBGPC");
    d.ficha = 64;
    d.chave = QStringLiteral("In_Seq_Participacoes");
    d.modo = &VarPublica::Modo_Lista_PC;
    d.limite = 999;
    d.ordem = {Consorcio};

    Campo_Lista condicao{QStringLiteral("cmbCo_Condicao_Consorcio"), Condicao,
                         QStringLiteral("Condição do Declarante no Consórcio"), Campo_Lista::Escolha};
    condicao.grupo = QStringLiteral("CPO2");
    condicao.tabela = QStringLiteral("CB_CONDICAO_CONSORCIO");
    condicao.exibida = QStringLiteral("No_Condicao_Consorcio");
    condicao.armazenada = QStringLiteral("Co_Condicao_Consorcio");
    d.campos = {CNPJ(QStringLiteral("TDBMNu_CNPJ_Consorcio"), Consorcio, QStringLiteral("CNPJ do Consórcio"),
                     QStringLiteral("640020"), QStringLiteral("CPO2")),
                condicao,
                Receita(QStringLiteral("TDBNVa_Receita_Consorcio"), Receita_Consorcio, QStringLiteral("Receita do Consórcio")),
                CNPJ(QStringLiteral("TDBMNu_CNPJ_Empresa_Lider"), Lider, QStringLiteral("CNPJ da Empresa Líder"),
                     QStringLiteral("640100"), QStringLiteral("CPO1")),
                Receita(QStringLiteral("TDBNVa_Receita_Participacao"), Receita_Declarante,
                        QStringLiteral("Receita do Declarante no Consórcio"))};
    d.colunas = {{QStringLiteral("N"), QStringLiteral("Ordem")},
                 {Consorcio, QStringLiteral("CNPJ do Consórcio")},
                 {Condicao, QStringLiteral("Condição do Declarante no Consórcio")},
                 {Receita_Consorcio, QStringLiteral("Receita do Consórcio")},
                 {Lider, QStringLiteral("CNPJ da Empresa Líder")},
                 {Receita_Declarante, QStringLiteral("Receita do Declarante no Consórcio ")}};
    d.grupoInclusao = 1;
    d.estadoInclusao = 2;
    d.grupoAlteracao = 1;
    d.estadoAlteracao = 2;
    d.grupoGrade = 15;
    d.corrente = &VarPublica::Seq_Participacao_Corrente;
    d.inicial = [](Registro &r) {
        r.insert(Receita_Consorcio, QStringLiteral("0"));
        r.insert(Receita_Declarante, QStringLiteral("0"));
    };
    d.ajusta = [](Registro &r, const QString &, const Lista_Registros &lista) { return Ajusta_Campos_Condicao(r, lista); };

    d.criticas = [](const Lista_Registros &lista) {
        const Lista_Registros *l = &lista;
        auto raiz = [](const Registro &r, const QString &coluna) { return Campo(r, coluna).left(8); };
        return QList<Critica_Lista>{
            {QStringLiteral("640010"), Consorcio, [](const Registro &r) { return Campo(r, Consorcio).isEmpty(); }},
            {QStringLiteral("640020"), Consorcio, [](const Registro &r) { return !Criticas::Valida_CNPJ(Campo(r, Consorcio)); }},
            {QStringLiteral("640030"), Consorcio, [](const Registro &r) { return Raiz_Declarante(Campo(r, Consorcio)); }},
            {QStringLiteral("640040"), Condicao, [](const Registro &r) { return Codigo_Ausente(Campo(r, Condicao)); }},
            {QStringLiteral("640050"), Receita_Consorcio,
             [](const Registro &r) { return Lider_Do_Consorcio(r) && Zero(Campo(r, Receita_Consorcio)); }},
            {QStringLiteral("640090"), Lider, [](const Registro &r) { return Participante(r) && Campo(r, Lider).isEmpty(); }},
            {QStringLiteral("640100"), Lider,
             [](const Registro &r) { return Participante(r) && !Criticas::Valida_CNPJ(Campo(r, Lider)); }},
            {QStringLiteral("640110"), Lider,
             [](const Registro &r) { return Participante(r) && Raiz_Declarante(Campo(r, Lider)); }},
            {QStringLiteral("640120"), Lider,
             [raiz](const Registro &r) { return Participante(r) && raiz(r, Lider) == raiz(r, Consorcio); }},
            {QStringLiteral("640060"), Receita_Declarante, [](const Registro &r) { return Zero(Campo(r, Receita_Declarante)); }},
            {QStringLiteral("640065"), Receita_Declarante,
             [](const Registro &r) {
                 return Lider_Do_Consorcio(r)
                        && ::Valor::leLeniente(Campo(r, Receita_Declarante)) >= ::Valor::leLeniente(Campo(r, Receita_Consorcio));
             }},
            {QStringLiteral("640070"), Consorcio,
             [l](const Registro &r) { return l->Existe_Duplicado({{QStringLiteral("left8:") + Consorcio, Campo(r, Consorcio)}}); }},
            {QStringLiteral("640080"), QString(), Lider_Do_Consorcio, {}, false, true},
        };
    };
    d.aposGravar = Grava_Declarante;
    return d;
}

}
