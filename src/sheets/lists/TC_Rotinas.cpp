/*
 * Describes the list of foreign operations on sheets 30 and 32, and composes the five heading
 * lines for one operation on sheets 31 and 33. Descricao settles the sheet once and hands it to
 * the fields and checks. The kind of operation steers the rest: Ajusta_Campos_Tipo clears and
 * locks the columns a kind does not use, and Criticas asks for those it needs. Exportacao reads
 * the current sheet again at each call, so that global must stay the same while a description is
 * in use.
 */
#include "TC_Rotinas.h"

#include "Lista_Registros.h"
#include "Regras_Listas.h"
#include "foundation/Banco.h"
#include "foundation/Mascara.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Valor.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace TC_Rotinas {

using namespace Regras_Listas;

namespace {

const QString Tabela = QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR");
// Mind the two prices: Parametro is stored in Va_Preco_Medio_Praticado and Praticado in
// Va_Preco_Medio_Apurado. The captions follow the constants and not the column names, so use the
// constants when touching either.
const QString Tipo = QStringLiteral("Co_Tipo_Operacao"), Descricao_Op = QStringLiteral("No_Descricao"),
              Total = QStringLiteral("Va_Total"), NCM = QStringLiteral("Co_Produto_NCM"),
              Quantidade = QStringLiteral("Qt_produto_NCM"), Unidade = QStringLiteral("Co_Unidade_Medida"),
              Sujeita = QStringLiteral("In_Op_Sujeita_Ajuste"), Metodo = QStringLiteral("In_Metodo_Ajuste"),
              Parametro = QStringLiteral("Va_Preco_Medio_Praticado"), Praticado = QStringLiteral("Va_Preco_Medio_Apurado"),
              Ajuste = QStringLiteral("Va_Ajuste"), Juros = QStringLiteral("Va_Juros"),
              Taxa_Minima = QStringLiteral("Va_Taxa_Juros_Minimo"), Taxa_Maxima = QStringLiteral("Va_Taxa_Juros_Maximo"),
              CNC = QStringLiteral("Co_Natureza_CNC"), Moeda = QStringLiteral("Co_Moeda");

bool Exportacao()
{
    return VarPublica::Ficha_Corrente.trimmed() == u"30";
}

// Text that is empty or no number gives 0, which belongs to none of the kinds 1 to 5. "01" and "1"
// both give 1.
int Tipo_De(const Registro &r)
{
    return Campo(r, Tipo).toInt();
}

// Zero and negative amounts both fail.
bool Positivo(const QString &numero)
{
    return ::Valor::leLeniente(numero) > ::Valor();
}

// Subject to the comparison of prices: goods, services and rights, on exports
// only when the box says so.
bool Sujeita_Arbitramento(const Registro &r)
{
    // Kind 2 on an import is subject whatever the box holds; on sheet 30 it is subject only with
    // the box at "1". Kinds 4 and 5 never are.
    const int k = Tipo_De(r);
    return k >= 1 && k <= 3 && (!Exportacao() || Campo(r, Sujeita) == u"1");
}

// A nature of contract is one of the list's codes by its first five characters.
bool CNC_Da_Lista(const QString &codigo)
{
    // A code of another length cannot equal a five-character prefix, so the query is spared.
    if (codigo.size() != 5)
        return false;
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT 1 FROM CB_CNC WHERE substr(Co_Natureza_CNC, 1, 5) = ? LIMIT 1"));
    q.addBindValue(codigo);
    if (!q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return q.next();
}

// A special-situation declaration may carry any five-digit code.
bool CNC_Recusado(const QString &codigo)
{
    // Situation "0" is tested first, so for any other situation nothing is refused and the code
    // table is not read.
    return User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed() == u"0" && !CNC_Da_Lista(codigo);
}

// Amounts take the default mask; the quantity and the two interest rates pass their own.
Campo_Lista Numero(const QString &nome, const QString &coluna, const QString &legenda, const QString &grupo,
                   QStringView mascara = Mascara::Padrao_Valor)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Numero};
    c.mascara = mascara.toString();
    c.grupo = grupo;
    return c;
}

// Replaces whatever filter Campo_Escolha set. No filter and a filter of empty text are distinct
// values: the currencies pass the empty text, while kinds and units leave it unset.
Campo_Lista Escolha(const QString &nome, const QString &coluna, const QString &legenda, const QString &grupo,
                    const QString &tabela, const QString &exibida, std::optional<QString> filtro = std::nullopt)
{
    Campo_Lista c = Campo_Escolha(nome, coluna, legenda, tabela, exibida, coluna);
    c.grupo = grupo;
    c.filtro = std::move(filtro);
    return c;
}

QList<Campo_Lista> Campos(const QString &ficha)
{
    const QString codigo = ficha;
    Campo_Lista ncm{QStringLiteral("TDBMCo_Produto_NCM"), NCM, QStringLiteral("Código NCM"), Campo_Lista::Padrao};
    // The backslashes make the dots literal, leaving eight digit places: 12345678 is shown as
    // 1234.56.78.
    ncm.mascara = QStringLiteral("9999\\.99\\.99");
    ncm.grupo = QStringLiteral("CPO3");
    ncm.aoSair = [codigo](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        // Eight characters are the digits without the dots of the mask; the confirmation check
        // 0180 counts the same way.
        if (valor.trimmed().size() == 8)
            return std::nullopt;
        return Falha_Lista{codigo + QStringLiteral("0180"), NCM, std::nullopt};
    };
    Campo_Lista cnc{QStringLiteral("TDBMCo_Natureza_CNC"), CNC, QStringLiteral("Código CNC"), Campo_Lista::Padrao};
    cnc.mascara = QStringLiteral("99999");
    cnc.grupo = QStringLiteral("CPO4");
    // Under situation "0" an empty or short code is refused as well, since CNC_Da_Lista accepts
    // five characters and nothing else.
    cnc.aoSair = [codigo](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (!CNC_Recusado(valor.trimmed()))
            return std::nullopt;
        return Falha_Lista{codigo + QStringLiteral("0190"), CNC, std::nullopt};
    };
    Campo_Lista descricao{QStringLiteral("TDBTDescricao"), Descricao_Op, QStringLiteral("Descrição"), Campo_Lista::Texto};
    descricao.largura = 255;
    descricao.grupo = QStringLiteral("CPO2");
    Campo_Lista sujeita{QStringLiteral("chkAjuste"), Sujeita,
                        QStringLiteral("Operação Sujeita a Arbitramento (Art.14 da IN QTS nº 243/2002)"), Campo_Lista::Marca};
    Campo_Lista quantidade = Numero(QStringLiteral("TDBMQt_produto_NCM"), Quantidade, QStringLiteral("Quantidade"),
                                    QStringLiteral("CPO3"), Mascara::Padrao_Quantidade);
    // The sheet alters two things here: the caption of the kind, and the filter of the methods,
    // "1" for exports and "2" for imports.
    return {Escolha(QStringLiteral("cmbTipoOperacao"), Tipo,
                    ficha == u"30" ? QStringLiteral("Exportações") : QStringLiteral("Importações"), QStringLiteral("CPO1"),
                    QStringLiteral("CB_TIPO_OPERACAO"), QStringLiteral("No_Tipo_Operacao")),
            descricao,
            Numero(QStringLiteral("TDBNVa_Total"), Total, QStringLiteral("Total da Operação"), QStringLiteral("CPO6")),
            ncm,
            quantidade,
            Escolha(QStringLiteral("cmbUnidadeMedida"), Unidade, QStringLiteral("Unidade de Medida"), QStringLiteral("CPO3"),
                    QStringLiteral("CB_UNIDADE_MEDIDA"), QStringLiteral("No_Unidade_Medida")),
            sujeita,
            Escolha(QStringLiteral("cmbMetodo"), Metodo, QStringLiteral("Método"), QStringLiteral("CPO5"),
                    QStringLiteral("CB_METODO"), QStringLiteral("No_Metodo"),
                    ficha == u"30" ? QStringLiteral("1") : QStringLiteral("2")),
            Numero(QStringLiteral("TDBNVa_Preco_Medio_Praticado"), Parametro, QStringLiteral("Preço Parâmetro"),
                   QStringLiteral("CPO5")),
            Numero(QStringLiteral("TDBNVa_Preco_Medio_Apurado"), Praticado, QStringLiteral("Preço Praticado"),
                   QStringLiteral("CPO5")),
            Numero(QStringLiteral("TDBNVa_Ajuste"), Ajuste, QStringLiteral("Valor do Ajuste"), QStringLiteral("CPO4")),
            Numero(QStringLiteral("TDBNVa_Juros"), Juros, QStringLiteral("Juros"), QStringLiteral("CPO4")),
            Numero(QStringLiteral("TDBNVa_Taxa_Juros_Minima"), Taxa_Minima, QStringLiteral("Taxa de Juros Mínima"),
                   QStringLiteral("CPO4"), Mascara::Padrao_Taxa),
            Numero(QStringLiteral("TDBNVa_Taxa_Juros_Maxima"), Taxa_Maxima, QStringLiteral("Taxa de Juros Máxima"),
                   QStringLiteral("CPO4"), Mascara::Padrao_Taxa),
            cnc,
            Escolha(QStringLiteral("cmbMoeda"), Moeda, QStringLiteral("Moeda"), QStringLiteral("CPO4"),
                    QStringLiteral("CB_MOEDA"), QStringLiteral("No_Moeda"), QString())};
}

// The fields each kind of operation uses; the others are cleared and locked.
// A new kind clears the fields of the former one.
QStringList Ajusta_Campos_Tipo(Registro &r, const QString &mudou)
{
    // Which list a column is in decides how it is cleared: the first become empty text, the second
    // "0". A new column must be added to one of them to be reset with the kind. Sujeita is in
    // neither and is handled by name.
    const QStringList textos{Descricao_Op, NCM, CNC, Unidade, Metodo, Moeda};
    const QStringList numeros{Total, Ajuste, Quantidade, Juros, Taxa_Minima, Taxa_Maxima, Parametro, Praticado};
    if (mudou == Tipo) {
        for (const QString &c : textos)
            r.insert(c, QString());
        for (const QString &c : numeros)
            r.insert(c, QStringLiteral("0"));
        r.insert(Sujeita, QStringLiteral("0"));
    }
    QStringList bloqueados;
    // Clearing and locking go together, so a locked column cannot keep a value from before. This
    // runs after every change and not just after a change of kind.
    auto fora = [&](const QStringList &colunas) {
        for (const QString &c : colunas) {
            r.insert(c, numeros.contains(c) || c == Sujeita ? QStringLiteral("0") : QString());
            bloqueados << c;
        }
    };
    const int k = Tipo_De(r);
    const bool bens_servicos_direitos = k >= 1 && k <= 3;
    if (!bens_servicos_direitos)
        fora({Descricao_Op, Sujeita});
    // Kinds 1, 2, 3 and 5 have a total. Kind 4 carries interest in its place, and an unchosen kind
    // has neither.
    if (k != 1 && k != 2 && k != 3 && k != 5)
        fora({Total});
    if (k != 1)
        fora({NCM, Quantidade, Unidade});
    // Without the comparison there is no method or price to enter. The adjustment is locked with
    // them for kinds below 4, while kinds 4 and 5 keep it open: a kind 4 row is left with the
    // adjustment, interest, both rates, CNC and currency.
    if (!Sujeita_Arbitramento(r)) {
        fora({Metodo, Parametro, Praticado});
        if (k < 4)
            fora({Ajuste});
    }
    if (k != 4)
        fora({Juros, Taxa_Minima, Taxa_Maxima, CNC, Moeda});
    return bloqueados;
}

QList<Critica_Lista> Criticas(const Lista_Registros &lista, const QString &ficha)
{
    const Lista_Registros *l = &lista;
    // Sheet "30" with "0030" gives 300030, and sheet "32" gives 320030. The sheet is captured by
    // value.
    auto codigo = [ficha](const char *sufixo) { return ficha + QLatin1String(sufixo); };
    // Makes a test for a set of kinds; the test holds its own copy of the set, so it can be stored
    // in the checks returned below.
    auto tipo = [](std::initializer_list<int> tipos) {
        const QList<int> aceitos(tipos);
        return [aceitos](const Registro &r) { return aceitos.contains(Tipo_De(r)); };
    };
    const auto bsd = tipo({1, 2, 3}), bens = tipo({1}), financeira = tipo({4});
    auto financeiraSemArbitramento = [financeira](const Registro &r) { return financeira(r) && !Sujeita_Arbitramento(r); };
    // The order is deliberate and does not follow the codes: a missing NCM (0070) stands ahead of
    // one of the wrong length (0180), which an empty text would fail too. The total is required
    // for every kind but 4, a row with no kind included.
    return {
        {codigo("0030"), Tipo, [](const Registro &r) { return Codigo_Ausente(Campo(r, Tipo)); }},
        {codigo("0040"), Total, [](const Registro &r) { return Tipo_De(r) != 4 && !Positivo(Campo(r, Total)); }},
        {codigo("0050"), Descricao_Op, [bsd](const Registro &r) { return bsd(r) && Campo(r, Descricao_Op).isEmpty(); }},
        {codigo("0070"), NCM, [bens](const Registro &r) { return bens(r) && Campo(r, NCM).isEmpty(); }},
        {codigo("0180"), NCM, [bens](const Registro &r) { return bens(r) && Campo(r, NCM).size() != 8; }},
        {codigo("0080"), Quantidade, [bens](const Registro &r) { return bens(r) && !Positivo(Campo(r, Quantidade)); }},
        {codigo("0090"), Unidade, [bens](const Registro &r) { return bens(r) && Codigo_Ausente(Campo(r, Unidade)); }},
        {codigo("0150"), Praticado,
         [bsd](const Registro &r) {
             // The price may equal the total: against a total of 100, 100 passes and 120 fails. It
             // also runs on rows not subject to comparison, where the cleared price of 0 does no
             // harm to a positive total.
             return bsd(r) && ::Valor::leLeniente(Campo(r, Praticado)) > ::Valor::leLeniente(Campo(r, Total));
         }},
        {codigo("0120"), Metodo,
         [](const Registro &r) { return Sujeita_Arbitramento(r) && Codigo_Ausente(Campo(r, Metodo)); }},
        {codigo("0130"), Parametro,
         [](const Registro &r) { return Sujeita_Arbitramento(r) && !Positivo(Campo(r, Parametro)); }},
        {codigo("0140"), Praticado,
         [](const Registro &r) { return Sujeita_Arbitramento(r) && !Positivo(Campo(r, Praticado)); }},
        {codigo("0060"), Juros,
         [financeiraSemArbitramento](const Registro &r) {
             // Interest plays the part of the total for kind 4, which check 0040 exempts.
             return financeiraSemArbitramento(r) && !Positivo(Campo(r, Juros));
         }},
        {codigo("0100"), CNC,
         [financeiraSemArbitramento](const Registro &r) { return financeiraSemArbitramento(r) && Campo(r, CNC).isEmpty(); }},
        {codigo("0110"), Moeda,
         [financeiraSemArbitramento](const Registro &r) {
             return financeiraSemArbitramento(r) && Codigo_Ausente(Campo(r, Moeda));
         }},
        {codigo("0190"), CNC,
         [financeiraSemArbitramento](const Registro &r) {
             // An empty code is also refused here under situation "0", but 0100 stands earlier in
             // the list and names that case better.
             return financeiraSemArbitramento(r) && CNC_Recusado(Campo(r, CNC));
         }},
        // A sheet holds one operation of an unspecified kind.
        {codigo("0010"), Tipo,
         [l](const Registro &r) { return Tipo_De(r) == 5 && l->Existe_Duplicado({{Tipo, QStringLiteral("5")}}); }},
        {codigo("0170"), QString(), [](const Registro &) { return true; }, {}, false, true},
    };
}

QString Nome(const QString &tabela, const QString &coluna, const QString &codigo, const QString &campo)
{
    // An empty code gives an empty name without a lookup.
    return codigo.trimmed().isEmpty() ? QString() : RetornaDados::Obtem_Descricao(tabela, coluna, codigo, campo).trimmed();
}

}

Descricao_Lista Descricao()
{
    // Every sheet other than "32" is described as exports.
    const QString ficha = VarPublica::Ficha_Corrente.trimmed() == u"32" ? QStringLiteral("32") : QStringLiteral("30");
    Descricao_Lista d;
    d.formulario = QStringLiteral("frmTC_ExpImp");
    d.tag = QStringLiteral("TC01");
    d.grade = QStringLiteral("TDBGTC_ExpImp");
    d.ficha = 30;
    // This table has its own key and order columns; Monta_Descricao_Operacao reads both under the
    // same names, so they must be changed together.
    d.chave = QStringLiteral("In_Seq_Ent_Sai");
    d.numero = QStringLiteral("Nu_Ordem");
    d.modo = &VarPublica::Modo_Lista_TC;
    d.limite = 50;
    d.porFicha = true;
    // Kind 4 rows have their total held at zero, so among them it is the interest that decides the
    // order.
    d.ordem = {Tipo + QStringLiteral(" ASC"), Total + QStringLiteral(" DESC"), Juros + QStringLiteral(" DESC")};
    d.campos = Campos(ficha);
    d.colunas = {{QStringLiteral("No_Tipo_Operacao"), ficha == u"30" ? QStringLiteral("Exportações") : QStringLiteral("Importações")},
                 {Descricao_Op, QStringLiteral("Descrição")},
                 {Total, QStringLiteral("Total da Operação")},
                 {Juros, QStringLiteral("Juros")},
                 {NCM, QStringLiteral("Código NCM")},
                 {CNC, QStringLiteral("Código CNC")},
                 {Sujeita, QStringLiteral("Operação Sujeita a Arbitramento (Art.14 da IN QTS nº 38/97)")},
                 {Metodo, QStringLiteral("Método")},
                 {Ajuste, QStringLiteral("Valor do Ajuste")},
                 {QStringLiteral("Qt_Remetentes_Destinatarios"), QStringLiteral("Quantidade de Contratantes")},
                 {d.numero, QStringLiteral("Ordem")}};
    d.grupoInclusao = 1;
    d.estadoInclusao = 2;
    d.grupoAlteracao = 1;
    d.estadoAlteracao = 1;
    d.grupoGrade = 15;
    // Exports and imports each keep their current row in a global of their own, so moving in one
    // list does not disturb the other.
    d.corrente = ficha == u"30" ? &VarPublica::Seq_Exportacao_Corrente : &VarPublica::Seq_Importacao_Corrente;
    // Imports are always compared: they have no box.
    d.ocultos = [ficha] { return ficha == u"32" ? QStringList{Sujeita} : QStringList(); };
    d.inicial = [](Registro &r) {
        // The same zeros a change of kind writes. The kind itself is left for the user to choose,
        // and check 0030 watches over it.
        for (const QString &c : {Total, Quantidade, Parametro, Praticado, Ajuste, Juros, Taxa_Minima, Taxa_Maxima})
            r.insert(c, QStringLiteral("0"));
        r.insert(Sujeita, QStringLiteral("0"));
    };
    d.ajusta = [](Registro &r, const QString &mudou, const Lista_Registros &) { return Ajusta_Campos_Tipo(r, mudou); };
    d.criticas = [ficha](const Lista_Registros &lista) { return Criticas(lista, ficha); };
    // The row keeps the names its lists showed.
    d.completa = [](Registro &r, const Lista_Registros &) {
        // Written without looking at what is there, because a changed code must replace the old
        // name; a code now empty blanks it. The grid shows this name and not the code.
        r.insert(QStringLiteral("No_Tipo_Operacao"),
                 Nome(QStringLiteral("CB_TIPO_OPERACAO"), Tipo, Campo(r, Tipo), QStringLiteral("No_Tipo_Operacao")));
        r.insert(QStringLiteral("No_Unidade_Medida"), Nome(QStringLiteral("CB_UNIDADE_MEDIDA"), Unidade, Campo(r, Unidade),
                                                           QStringLiteral("No_Unidade_Medida")));
        r.insert(QStringLiteral("No_Moeda"), Nome(QStringLiteral("CB_MOEDA"), Moeda, Campo(r, Moeda), QStringLiteral("No_Moeda")));
    };
    return d;
}

void Monta_Descricao_Operacao(int operacao)
{
    // Emptied before anything else, so that each early return below, and a failing query too,
    // leaves blank lines instead of the previous operation's heading.
    Cabecalho_Operacao = QStringList(5, QString());
    // The detail sheet follows its parent by one: 31 belongs to 30 and 33 to 32. Text that is no
    // number becomes -1 and ends here.
    const int pai = VarPublica::Ficha_Corrente.trimmed().toInt() - 1;
    if (pai != 30 && pai != 32)
        return;
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT * FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? AND In_Ficha = ? "
                             "AND In_Seq_Ent_Sai = ?"));
    q.addBindValue(User_Types_Public::Declaracao_Corrente.In_Declaracao);
    q.addBindValue(QString::number(pai));
    q.addBindValue(operacao);
    if (!q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    if (!q.next())
        return;
    const QSqlRecord r = q.record();
    const QString tipo = r.value(Tipo).toString().trimmed();
    // Read as every stored value is: a total no amount can hold (a damaged
    // row) shows its digits, a text that is no number shows as stored.
    auto valor = [&r](const QString &coluna) {
        const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(r.value(coluna));
        if (leitura.falha == Campo_Entrega::Falha::Nao_Numero)
            return leitura.texto;
        return Mascara::formata(leitura.Mostrado(), Mascara::Padrao_Valor);
    };
    // Kind 1 shows its NCM and kind 4 its CNC; for the others the first line stays blank.
    if (tipo == u"1")
        Cabecalho_Operacao[0] = QStringLiteral("Código NCM: ") + Mascara::formata(r.value(NCM).toString().trimmed(), Mascara::Padrao_NCM);
    else if (tipo == u"4")
        Cabecalho_Operacao[0] = QStringLiteral("Código CNC: ") + r.value(CNC).toString().trimmed();
    Cabecalho_Operacao[1] = RetornaDados::Obtem_Nome_Tipo_Operacao(QString::number(pai), tipo);
    // Kind 4 shows interest because its total is kept at zero.
    Cabecalho_Operacao[2] = tipo == u"4" ? QStringLiteral("Juros: ") + valor(Juros)
                                         : QStringLiteral("Total da Operação: ") + valor(Total);
    // Kinds 1 to 3 are the ones whose description can be filled in; Ajusta_Campos_Tipo clears it
    // for the rest.
    if (tipo.toInt() < 4)
        Cabecalho_Operacao[3] = QStringLiteral("Descrição: ") + r.value(Descricao_Op).toString().trimmed();
    Cabecalho_Operacao[4] = QStringLiteral("Número de Ordem: ") + r.value(QStringLiteral("Nu_Ordem")).toString();
}

}
