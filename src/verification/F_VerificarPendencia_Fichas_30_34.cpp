// The checks of foreign trade (sheets 30 to 33) and of the participations abroad (sheets 34 and 35).
#include "verification/F_VerificarPendencia.h"

#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "verification/F_VerificarPendencia_Listas.h"
#include "verification/LimLegal.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace F_VerificarPendencia {

namespace {

using Listas::Codigo;
using Listas::Linhas_Lista;
using Listas::Total_Faixa;

// Registered when a sum leaves the range of the amounts. It is a complete code common to these
// sheets, not a suffix to join to the sheet with Codigo.
const QString Fora_Faixa = QStringLiteral("001450");

bool Situacao_Normal()
{
    return User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed() == u"0";
}

// Not the opposite of Situacao_Normal: a situation other than "0" and "1" is neither. Such a
// declaration gets the reduced checks of sheets 30 and 32 and still has sheets 31 and 33 checked.
bool Situacao_Especial()
{
    return User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed() == u"1";
}

// Sets the sheet under verification and finds the tables of the operations
// and of their contractors; false when the sheet is not enabled or the
// schema lacks a table (reported once).
bool Prepara_Comercio_Exterior(const QString &ficha, QString &operacoes, QString &contratantes)
{
    // The shared Ficha_Verificada is set before anything is read because the queries filter by it
    // and the issues carry it. It must be the right variant by the time Le_Operacoes or
    // Le_Contratantes runs.
    Ficha_Verificada = LimLegal::Obtem_Variante_Ficha(ficha);
    if (Ficha_Verificada.isEmpty())
        return false;
    // Sheets 30 and 32 share the first table and sheets 31 and 33 the second, whichever sheet is
    // asked for; the In_Ficha column tells the rows apart.
    operacoes = Tabela_Ficha_Segura(30);
    contratantes = Tabela_Ficha_Segura(31);
    return !operacoes.isEmpty() && !contratantes.isEmpty();
}

// ---- Sheets 30 and 32: the operations --------------------------------------------------

// The operations of the sheet in order.
Linhas_Lista Le_Operacoes(const QString &operacoes)
{
    // Only the table name goes into the text, since SQL can't bind a name; the declaration and the
    // sheet are bound as values.
    Linhas_Lista rs = Linhas_Lista::Le(
        QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ? AND In_Ficha = ? ORDER BY Nu_Ordem, In_Seq_Ent_Sai")
            .arg(operacoes),
        {User_Types_Public::Declaracao_Corrente.In_Declaracao, Ficha_Verificada});
    rs.Da_Tabela(VarPublica::Tabela_Ficha[30]);
    return rs;
}

// What the contractors of each operation sum (of any sheet: an operation owns
// them), by the operation's key; an operation without any is absent.
QHash<int, Total_Faixa> Soma_Contratantes(const QString &operacoes, const QString &contratantes)
{
    Linhas_Lista rs = Linhas_Lista::Le(
        QStringLiteral("SELECT c.In_Seq_Registro, c.In_Seq_Ent_Sai, c.Va_Operacao FROM %1 c INNER JOIN %2 o ON "
                       "o.In_Seq_Ent_Sai = c.In_Seq_Ent_Sai WHERE o.In_Declaracao = ? AND o.In_Ficha = ?")
            .arg(contratantes, operacoes),
        {User_Types_Public::Declaracao_Corrente.In_Declaracao, Ficha_Verificada});
    rs.Da_Tabela(VarPublica::Tabela_Ficha[31]);
    QHash<int, Total_Faixa> somas;
    // The entry is created as soon as a contractor is seen, before its amount is read, so being
    // present in the map means "has contractors" even when an amount can't be read. The amount is
    // read inside Soma_Lida.
    for (int i = 0; i < rs.Quantidade(); ++i)
        somas[rs.Inteiro(i, "In_Seq_Ent_Sai")].Soma_Lida([&] { return rs.Numero(i, "Va_Operacao"); });
    return somas;
}

// The fields of the current operation that its checks read.
struct Dados_Operacao
{
    // A reference, not a copy: the list must outlive this object.
    const Linhas_Lista &rs;
    int i;
    QString tipo;
    int ordem;

    Dados_Operacao(const Linhas_Lista &lista, int linha)
        : rs(lista), i(linha), tipo(lista.Texto(linha, "Co_Tipo_Operacao")), ordem(lista.Inteiro(linha, "Nu_Ordem"))
    {
    }
    QString Texto(const char *campo) const { return rs.Texto(i, campo); }
    Valor Numero(const char *campo) const { return rs.Numero(i, campo); }
    void Registra(const char *sufixo) const { Listas::Registra_Linha(Codigo(Ficha_Verificada, sufixo), Ficha_Verificada, ordem); }
};

// Transfer prices are adjusted for goods, services and rights (and an
// operation without a type) on every import, on an export only when marked.
bool Ajuste_Aplica(const Dados_Operacao &op)
{
    // An empty text is contained in any other, which is how an operation without a type gets
    // through here; types "4" and "5" stop.
    if (!QStringLiteral("1 2 3").contains(op.tipo))
        return false;
    // The comparison is by prefix because the sheet's variant may carry a letter after its number.
    return Ficha_Verificada.startsWith(u"32")
        || (Ficha_Verificada.startsWith(u"30") && op.rs.Campo(op.i, "In_Op_Sujeita_Ajuste").toBool());
}

void Verifica_Ajuste(const Dados_Operacao &op)
{
    if (!Ajuste_Aplica(op))
        return;
    // The chain gives at most one issue, and each amount is read only when the rules before it
    // passed. In the last rule equality is accepted: a total of 900 against a computed average
    // price of 1000 gives 0150, a total of 1000 doesn't.
    if (!Campo_Preenchido(op.Texto("In_Metodo_Ajuste"), 1))
        op.Registra("0120");
    else if (op.Numero("Va_Preco_Medio_Praticado") == Valor())
        op.Registra("0130");
    else if (op.Numero("Va_Preco_Medio_Apurado") == Valor())
        op.Registra("0140");
    else if (op.Numero("Va_Total") < op.Numero("Va_Preco_Medio_Apurado"))
        op.Registra("0150");
}

// Each group of rules that reads an amount is skipped alone when the amount
// is damaged (Listas::Regra_Lista).
void Verifica_Operacao(const Dados_Operacao &op)
{
    const QString &tipo = op.tipo;
    // One issue at most comes from this group. Type "4" is judged by its interest and not by its
    // total, and type "5" needs a total but no description. A type "2" with total zero and no
    // description gives only 0040; the description shows up once the total is filled.
    Listas::Regra_Lista([&] {
        if (tipo.isEmpty())
            op.Registra("0030");
        else if (tipo != u"4" && op.Numero("Va_Total") == Valor())
            op.Registra("0040");
        else if (tipo != u"4" && tipo != u"5" && op.Texto("No_Descricao").isEmpty())
            op.Registra("0050");
        else if (tipo == u"4" && op.Numero("Va_Juros") == Valor())
            op.Registra("0060");
    });

    if (tipo == u"1") {
        const QString ncm = op.Texto("Co_Produto_NCM");
        if (ncm.isEmpty())
            op.Registra("0070");
        else if (ncm.size() < 8)
            op.Registra("0180");
        // The quantity has a group of its own, so a damaged one skips only the quantity and unit
        // rules and leaves the product code's issue in place.
        Listas::Regra_Lista([&] {
            if (op.Numero("Qt_produto_NCM") == Valor())
                op.Registra("0080");
            else if (op.Texto("No_Unidade_Medida").isEmpty())
                op.Registra("0090");
        });
    }
    if (tipo == u"4") {
        const QString cnc = op.Texto("Co_Natureza_CNC");
        // The code is looked up only in situation "0", and as stored, because the query compares
        // the bound text exactly. The emptiness test comes first and spares a query.
        if (cnc.isEmpty())
            op.Registra("0100");
        else if (Situacao_Normal() && !Existe_Natureza_CNC(op.rs.Texto_Bruto(op.i, "Co_Natureza_CNC")))
            op.Registra("0190");
        if (op.Texto("Co_Moeda").isEmpty())
            op.Registra("0110");
    }
    // The adjustment runs for each type and decides for itself whether it applies, after the
    // issues of the operation's own fields.
    Listas::Regra_Lista([&] { Verifica_Ajuste(op); });
}

void Verifica_Juros(const Dados_Operacao &op)
{
    if (op.tipo != u"4")
        return;
    // Minimum and maximum are in separate groups so that both can be reported and a damaged one
    // doesn't hide the other.
    Listas::Regra_Lista([&] {
        if (op.Numero("Va_Taxa_Juros_Minimo") == Valor())
            op.Registra("0200");
    });
    Listas::Regra_Lista([&] {
        if (op.Numero("Va_Taxa_Juros_Maximo") == Valor())
            op.Registra("0210");
    });
}

void Confere_Contratantes(const Dados_Operacao &op, const QHash<int, Total_Faixa> &contratantes)
{
    // No entry means no contractor was found, and there is nothing to compare. The lack of
    // contractors is reported for the whole sheet, by 0220.
    const auto soma = contratantes.constFind(op.rs.Inteiro(op.i, "In_Seq_Ent_Sai"));
    if (soma == contratantes.cend())
        return;
    // The range is tested before Valor_Total is asked for, because a sum outside the type has no
    // total to compare.
    if (soma->Fora_Faixa())
        Listas::Registra_Linha(Fora_Faixa, Ficha_Verificada, op.ordem);
    else if (soma->Valor_Total() != op.Numero("Va_Total") + op.Numero("Va_Juros"))
        op.Registra("0230");
}

// What the walk of a sheet keeps for its closing checks.
struct Resumo_Operacoes
{
    Total_Faixa total;
    int naoEspecificadas = 0;
    // Holds the amount of the last operation of type "5", which is enough because it is used only
    // when there is exactly one.
    Listas::Quantia_Lida valorNaoEspecificada = Valor();
    bool semContratantes = false;
};

// The closing checks: an operation without contractors, and the operations
// "not specified", of which there may be one, up to a fifth of the sheet.
void Verifica_Resumo(const Resumo_Operacoes &r, int operacoes)
{
    if (r.semContratantes)
        Listas::Registra_Ficha(Codigo(Ficha_Verificada, "0220"), Ficha_Verificada);
    if (r.naoEspecificadas >= 2)
        Listas::Registra_Ficha(Codigo(Ficha_Verificada, "0010"), Ficha_Verificada);
    // 50 operations is the most the sheet takes: a full sheet is not held to the fifth.
    if (r.naoEspecificadas != 1 || operacoes == 50)
        return;
    try {
        Listas::Regra_Lista([&] {
            // The raw 2000 stands for the fifth, and the total it multiplies includes the interest
            // of the operations. With a total of 1000, an operation of 200 is accepted and one of
            // 200.01 gives 0160.
            if (Valor::deBruto(2000) * r.total.Valor_Total() < Listas::Lida(r.valorNaoEspecificada))
                Listas::Registra_Ficha(Codigo(Ficha_Verificada, "0160"), Ficha_Verificada);
        });
    } catch (const FalhaCalculo &) {
        // A total beyond the type has its 001450 already.
    }
}

// Walks the sheet once, giving each operation its own checks while it gathers what Verifica_Resumo
// needs. The closing checks must wait for the end, as the fifth is measured on the total of all
// operations.
void Verifica_Operacoes_Situacao_Normal(const Linhas_Lista &rs, const QHash<int, Total_Faixa> &contratantes)
{
    Resumo_Operacoes resumo;
    for (int i = 0; i < rs.Quantidade(); ++i) {
        const Dados_Operacao op(rs, i);
        Verifica_Juros(op);
        Verifica_Operacao(op);
        Listas::Regra_Lista([&] { Confere_Contratantes(op, contratantes); });
        resumo.total.Soma_Lida([&] { return op.Numero("Va_Total"); });
        resumo.total.Soma_Lida([&] { return op.Numero("Va_Juros"); });
        // The total is tested after each operation, so the issue points to the row at which the
        // sum left the range.
        Listas::Regra_Lista([&] {
            if (resumo.total.Fora_Faixa())
                Listas::Registra_Linha(Fora_Faixa, Ficha_Verificada, op.ordem);
        });
        if (op.tipo == u"5") {
            ++resumo.naoEspecificadas;
            // The amount is read through Le_Quantia because this line is outside any Regra_Lista;
            // it is opened with Lida only inside the closing rule.
            resumo.valorNaoEspecificada = Listas::Le_Quantia([&] { return op.Numero("Va_Total"); });
        }
        // This is the count stored in the operation itself, not the contractors found by
        // Soma_Contratantes.
        if (rs.Inteiro(i, "Qt_Remetentes_Destinatarios") == 0)
            resumo.semContratantes = true;
    }
    Verifica_Resumo(resumo, rs.Quantidade());
}

// ---- Sheets 31 and 33: the contractors ------------------------------------------------

Linhas_Lista Le_Contratantes(const QString &operacoes, const QString &contratantes)
{
    // Here the sheet filters the contractors, as Ficha_Verificada is 31 or 33, while
    // Soma_Contratantes filters the operations by it. The sheet is also the first value bound,
    // before the declaration: the values below must follow the order of the question marks.
    const QString sql = QStringLiteral(
        "SELECT c.*, o.Nu_Ordem, o.Co_Tipo_Operacao FROM %1 c INNER JOIN %2 o ON o.In_Seq_Ent_Sai = c.In_Seq_Ent_Sai "
        "WHERE c.In_Ficha = ? AND o.In_Declaracao = ? "
        "ORDER BY o.Nu_Ordem, o.In_Seq_Ent_Sai, c.N, c.In_Seq_Registro").arg(contratantes, operacoes);
    Linhas_Lista rs = Linhas_Lista::Le(sql, {Ficha_Verificada, User_Types_Public::Declaracao_Corrente.In_Declaracao});
    rs.Da_Tabela(VarPublica::Tabela_Ficha[31]);
    return rs;
}

// The texts of a contractor are judged as stored.
void Verifica_Contratante(const Linhas_Lista &rs, int i, const QString &tipoOperacao)
{
    // Gives a position such as "Número de Ordem: 3 - Bens". Both texts go in one arg call, so a
    // percent sign in the first is not taken for a place to fill.
    const QString sequencia = QStringLiteral("Número de Ordem: %1 - %2")
                                  .arg(rs.Texto(i, "Nu_Ordem"), tipoOperacao);
    const int linha = rs.Inteiro(i, "N");
    const QString nome = rs.Texto_Bruto(i, "No_Empresa");
    const QString pais = rs.Texto_Bruto(i, "Co_Pais");
    Listas::Regra_Lista([&] {
        // One issue covers any of the missing fields. The amount is last in the condition, so it
        // is read only when the texts are filled, and a damaged amount can't hide an empty name.
        if (nome.isEmpty() || pais.isEmpty() || pais == u"000" || rs.Texto_Bruto(i, "In_Condicao_Pessoa").isEmpty()
            || rs.Numero(i, "Va_Operacao") == Valor())
            Listas::Registra_Linha(Codigo(Ficha_Verificada, "0020"), Ficha_Verificada, sequencia, linha);
    });
    if (nome.size() >= 1 && nome.size() <= 3)
        Listas::Registra_Linha(Codigo(Ficha_Verificada, "0030"), Ficha_Verificada, sequencia, linha);
    // Blanks aren't removed here, so "12 34" isn't taken as a numeric name, as Nome_Numerico would
    // take it.
    if (nome.size() > 3 && Somente_Digitos(nome))
        Listas::Registra_Linha(Codigo(Ficha_Verificada, "0040"), Ficha_Verificada, sequencia, linha);
}

// ---- Sheet 34: the companies abroad ---------------------------------------------------

// The companies in the order of the sheet's check, each with its first
// sheet-35 row (none: Null lines). The first rows are found among the rows of
// the declaration's companies only, through the index by company: the other
// declarations' rows are never read.
Linhas_Lista Le_Empresas(const QString &empresas, const QString &resultados)
{
    // SQLite takes the plain columns of a group from the row that gives its min, so min(rowid) is
    // what makes Linha_11 and Linha_14 come from the first row. Without it the row would be
    // arbitrary. The LEFT JOIN keeps the companies that have no results.
    const QString sql = QStringLiteral(
        "SELECT e.*, r.Linha_11 AS Linha_11_Resultado, r.Linha_14 AS Linha_14_Resultado FROM %1 e "
        "LEFT JOIN (SELECT In_Seq_Empresa, Linha_11, Linha_14, min(rowid) FROM %2 WHERE In_Seq_Empresa IN "
        "(SELECT In_Seq_Empresa FROM %1 WHERE In_Declaracao = ?) GROUP BY In_Seq_Empresa) r "
        "ON r.In_Seq_Empresa = e.In_Seq_Empresa WHERE e.In_Declaracao = ? "
        "ORDER BY e.No_Empresa COLLATE NOCASE, e.In_Tipo_Empresa, e.No_Pais COLLATE NOCASE, e.In_Seq_Empresa")
                            .arg(empresas, resultados);
    const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    // The declaration is bound twice, once for the inner query and once for the outer one.
    return Linhas_Lista::Le(sql, {declaracao, declaracao});
}

bool Controlada_Ou_Coligada(const QString &tipo)
{
    return tipo == u"1" || tipo == u"2";
}

// The leaders of each country (its trimmed code) among the declaration's companies.
QHash<QString, int> Conta_Lideres(const Linhas_Lista &rs)
{
    QHash<QString, int> lideres;
    for (int i = 0; i < rs.Quantidade(); ++i) {
        const QString pais = rs.Texto(i, "Co_Pais");
        // A company without a country isn't counted, so companies with the country blank never
        // conflict with each other over the leader.
        if (!pais.isEmpty() && rs.Texto(i, "In_Empresa_Lider") == u"1")
            ++lideres[pais];
    }
    return lideres;
}

void Verifica_Empresa(const Linhas_Lista &rs, int i, const QString &posicao, const QHash<QString, int> &lideres)
{
    const QString nome = rs.Texto(i, "No_Empresa");
    const QString tipo = rs.Texto(i, "In_Tipo_Empresa");
    const auto registra = [&](const char *codigo) {
        Registra_Pendencia(QString::fromLatin1(codigo), Ficha_Verificada, posicao);
    };
    // Only the first rule that fails is registered. 340047 falls on each company of type "1" or
    // "2" in a country with two leaders or more, not just on the leaders. A country without
    // leaders reads 0 from the map.
    if (nome.isEmpty())
        registra("340020");
    else if (nome.size() < 4)
        registra("340025");
    else if (tipo.isEmpty())
        registra("340030");
    else if (rs.Texto(i, "No_Pais").isEmpty())
        registra("340040");
    else if (Controlada_Ou_Coligada(tipo) && rs.Texto(i, "In_Empresa_Lider").isEmpty())
        registra("340045");
    else if (Controlada_Ou_Coligada(tipo) && lideres.value(rs.Texto(i, "Co_Pais")) > 1)
        registra("340047");

    // Judged apart from the chain above, so a company can have two issues. Exactly 100 is
    // accepted; 0 gives 340050 and 100.01 gives 340070.
    const Valor participacao = rs.Numero(i, "Va_Participacao");
    if (participacao == Valor())
        registra("340050");
    else if (participacao > Valor::deInteiro(100))
        registra("340070");
}

// A company without its sheet-35 row has no results: it reads 0.
void Confere_Lucros(const Linhas_Lista &rs, int i)
{
    if (!Controlada_Ou_Coligada(rs.Texto(i, "In_Tipo_Empresa")))
        return;
    Total_Faixa resultado;
    resultado.Soma(rs.Numero(i, "Linha_11_Resultado"));
    resultado.Soma(rs.Numero(i, "Linha_14_Resultado"));
    // Profits equal to the sum of the two lines are accepted: with lines of 700 and 400, profits
    // of 1000 are below 1100 and give 340090. The issue shows the company's name, where
    // Verifica_Empresa shows its position.
    if (rs.Numero(i, "Va_Lucros_Disponibilizados") < resultado.Valor_Total())
        Registra_Pendencia(QStringLiteral("340090"), Ficha_Verificada,
                           QStringLiteral("Empresa: ") + rs.Texto(i, "No_Empresa"));
}

}

bool Existe_Natureza_CNC(const QString &codigo)
{
    QSqlQuery q(Banco::db());
    q.setForwardOnly(true);
    // A failed query raises an error; answering false would report a good code as unknown.
    if (!Banco::Executa(QStringLiteral("SELECT 1 FROM CB_CNC WHERE Co_Natureza_CNC = ? LIMIT 1"), {codigo}, &q))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return q.next();
}

QString Descreve_Tipo_Operacao(const QString &tipo)
{
    static const QHash<QString, QString> nomes{
        {QStringLiteral("1"), QStringLiteral("Bens")},
        {QStringLiteral("2"), QStringLiteral("Serviços")},
        {QStringLiteral("3"), QStringLiteral("Direitos")},
        {QStringLiteral("4"), QStringLiteral("Operações Financeiras")},
        {QStringLiteral("5"), QStringLiteral("Não Especificadas")},
    };
    // A type outside the table gives an empty text, so the position shown for a contractor just
    // ends without a description.
    return nomes.value(tipo);
}

void Verifica_Fichas_30_32(const QString &ficha)
{
    QString operacoes, contratantes;
    if (!Prepara_Comercio_Exterior(ficha, operacoes, contratantes))
        return;
    const Linhas_Lista rs = Le_Operacoes(operacoes);
    if (Situacao_Normal()) {
        Verifica_Operacoes_Situacao_Normal(rs, Soma_Contratantes(operacoes, contratantes));
        return;
    }
    // Outside situation "0" only the fields of each operation are checked: no interest rates,
    // contractors, totals or closing checks.
    for (int i = 0; i < rs.Quantidade(); ++i)
        Verifica_Operacao(Dados_Operacao(rs, i));
}

void Verifica_Fichas_31_33(const QString &ficha)
{
    // Tested before the sheet is prepared, so in situation "1" Ficha_Verificada keeps the value it
    // had.
    if (Situacao_Especial())
        return;
    QString operacoes, contratantes;
    if (!Prepara_Comercio_Exterior(ficha, operacoes, contratantes))
        return;
    const Linhas_Lista rs = Le_Contratantes(operacoes, contratantes);
    Total_Faixa total;
    for (int i = 0; i < rs.Quantidade(); ++i) {
        Verifica_Contratante(rs, i, Descreve_Tipo_Operacao(rs.Texto(i, "Co_Tipo_Operacao")));
        total.Soma_Lida([&] { return rs.Numero(i, "Va_Operacao"); });
        // The answer leaves the rule through this variable because a return inside the lambda
        // would end only the lambda. If the rule is skipped it stays false and the walk goes on.
        bool foraDaFaixa = false;
        Listas::Regra_Lista([&] { foraDaFaixa = total.Fora_Faixa(); });
        // The walk stops at the first row where the sum leaves the range, and later contractors
        // aren't checked. Sheets 30 and 32 go on to the end in the same case.
        if (foraDaFaixa) {
            Listas::Registra_Linha(Fora_Faixa, Ficha_Verificada, rs.Inteiro(i, "N"));
            return;
        }
    }
}

void Verifica_Ficha_34()
{
    Ficha_Verificada = LimLegal::Obtem_Variante_Ficha(QStringLiteral("34"));
    if (Ficha_Verificada.isEmpty())
        return;
    const QString empresas = Tabela_Ficha_Segura(34);
    const QString resultados = Tabela_Ficha_Segura(35);
    if (empresas.isEmpty() || resultados.isEmpty())
        return;
    const Linhas_Lista rs = Le_Empresas(empresas, resultados);
    // An enabled sheet must have at least one company; without any, this is its only issue.
    if (rs.Vazia()) {
        Listas::Registra_Ficha(QStringLiteral("340100"), Ficha_Verificada);
        return;
    }
    // Counted before the walk because the leader rule of the first company already depends on all
    // the others.
    const QHash<QString, int> lideres = Conta_Lideres(rs);
    const bool normal = Situacao_Normal();
    bool lucroBaseZero = false;
    for (int i = 0; i < rs.Quantidade(); ++i) {
        // Two digits at least; a list past 99 companies goes on with three.
        const QString posicao = QString::number(i + 1).rightJustified(2, u'0');
        if (normal)
            Confere_Lucros(rs, i);
        Verifica_Empresa(rs, i, posicao, lideres);
        // The loop only marks that a zero was found, so the sheet gets 340080 once however many
        // companies have it, and only in situation "0".
        if (rs.Numero(i, "Va_Lucro_Liquido_Per_Base") == Valor())
            lucroBaseZero = true;
    }
    if (normal && lucroBaseZero)
        Listas::Registra_Ficha(QStringLiteral("340080"), Ficha_Verificada);
}

}
