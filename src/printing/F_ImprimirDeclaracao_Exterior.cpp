// The printers of the operations abroad (sheets 30 and 32) with their
// contracting parties (31 and 33), of the companies abroad (34) and of the
// heading of a company's result (35), whose lines the line-sheet printer
// prints.
#include "F_ImprimirDeclaracao.h"
#include "F_ImprimirDeclaracao_Fichas.h"
#include "Impressao.h"
#include "Impressao_Registros.h"
#include "foundation/Banco.h"
#include "foundation/Cadeia.h"
#include "foundation/Mascara.h"
#include "foundation/RetornaDados.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "platform/RuntimeError.h"
#include "sheets/lists/TC_Rotinas.h"
#include "sheets/model/Config_Fichas.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace F_ImprimirDeclaracao {

namespace {

using namespace Impressao_Registros;

// Mask for both the minimum and the maximum interest rate of a financial operation; the other
// amounts on these sheets, except the participation, go through Montante without a mask.
constexpr QStringView Padrao_Taxa_Juros = u"##0.###0";
// Mask for the share held in a company abroad. The percent sign is not part of it: Bloco_Empresa
// appends it after formatting.
constexpr QStringView Padrao_Participacao = u"#0.#0";

// How often the contracting parties on screen try a step that fails.
constexpr int Tentativas = 3;

// Chooses between the whole-list layout on screen and the single-record layout of a folder run. It
// only changes spacing and line breaks, never which fields are read.
enum class Modo { Tela, Pasta };

// ---------------------------------------------------------------- sheets 30 and 32

QString Metodo(const QString &ficha, const QString &metodo)
{
    // The stored method code is the index into the list, so the empty first entry keeps code 1 at
    // index 1. The order of the entries must follow the codes.
    static const QStringList importacoes = {QString(),
                                            QStringLiteral("PIC - Preços Independentes Comparados"),
                                            QStringLiteral("PRL 20% - Revenda - Preço de Revenda menos Lucro"),
                                            QStringLiteral("PRL 60% - Produção - Preço de Revenda menos Lucro"),
                                            QStringLiteral("CPL - Custo de Produção mais Lucro")};
    static const QStringList exportacoes = {QString(),
                                            QStringLiteral("PVEx - Preço de Venda nas Exportações"),
                                            QStringLiteral("PVA - Preço de Venda por Atacado menos Lucro"),
                                            QStringLiteral("PVV - Preço de Venda a Varejo menos Lucro"),
                                            QStringLiteral("CAP - Custo de Aquisição/Produção mais Tributos e Lucro")};
    // The same code means a different method on each sheet: "2" gives "PRL 20%" on sheet 32 and
    // "PVA" on sheet 30. Whatever is not "32" takes the export list.
    const QStringList &nomes = ficha == u"32" ? importacoes : exportacoes;
    bool numero = false;
    const int n = metodo.toInt(&numero);
    // The range check protects the index. An empty or non-numeric code, 0, a negative number or 5
    // gives an empty name, and the caller then prints only its label.
    return numero && n > 0 && n < nomes.size() ? nomes[n] : QString();
}

// "Exportações: " or "Importações: " and the kind's name; a kind the kinds
// table lacks prints an empty name, and the sheet goes on.
QString Texto_Tipo(const QString &ficha, const QString &tipo)
{
    try {
        return RetornaDados::Obtem_Nome_Tipo_Operacao(ficha, tipo);
    } catch (RuntimeError::Raised &falha) {
        // Only the missing row is absorbed here. Other errors go on to the Protege around the
        // calling printer, which ends that printer's work.
        if (falha.error.number != RuntimeError::NoCurrentRecord)
            throw;
        return ficha == u"30" ? QStringLiteral("Exportações: ") : QStringLiteral("Importações: ");
    }
}

// Prints three lines: the method, the two prices side by side, and the adjustment. The line counts
// returned by Operacao_Com_Descricao have to follow any line added or removed here.
void Precos_Ajuste(const QString &ficha, const Registros &r)
{
    Avanca(0.25, 5);
    Texto_Linha(QStringLiteral("Método: ") + Metodo(ficha, Aparado(Campo(r, "In_Metodo_Ajuste"))));
    Avanca(0.25, 5);
    Texto_Aberto(QStringLiteral("Preço Parâmetro: ") + Montante(Campo(r, "Va_Preco_Medio_Praticado")));
    A_Direita(QStringLiteral("Preço Praticado: ") + Montante(Campo(r, "Va_Preco_Medio_Apurado")));
    Avanca(0.25, 5);
    Texto_Linha(QStringLiteral("Valor do Ajuste: ") + Montante(Campo(r, "Va_Ajuste")));
}

// Goods, services and rights; the lines it counts.
long Operacao_Com_Descricao(const QString &ficha, const QString &tipo, const Registros &r)
{
    Avanca(0.25, 5);
    Texto_Aberto(QStringLiteral("Descrição: "));
    int linhasDescricao = 0;
    // The description wraps, so its height is known only after printing; linhasDescricao brings
    // back the number of lines for the count returned for sheet 32.
    Impressao::Imprime_Texto_Quebrado(85, Texto(Campo(r, "No_Descricao")), 15, &linhasDescricao);
    // Only kind 1 carries an NCM code, a quantity and a unit of measure; kinds 2 and 3 go straight
    // on to the adjustment part.
    if (tipo == u"1") {
        Avanca(0.25, 5);
        Texto_Aberto(QStringLiteral("Código NCM: ")
                     + Mascara::formata(Aparado(Campo(r, "Co_Produto_NCM")), Mascara::Padrao_NCM));
        const QVariant quantidade = Campo(r, "Qt_produto_NCM");
        // A zero quantity leaves the label with nothing after it instead of printing a formatted
        // zero.
        A_Direita(QStringLiteral("Quantidade: ") + (Diferente_De_Zero(quantidade) ? Montante(quantidade) : QString()));
        Avanca(0.25, 5);
        Texto_Linha(QStringLiteral("Unidade de Medida: ") + Texto(Campo(r, "No_Unidade_Medida")));
    }
    // Sheet 32 prints the method and prices for each of these operations, while sheet 30 prints
    // them only when the operation is flagged as subject to adjustment.
    if (ficha == u"32") {
        Precos_Ajuste(ficha, r);
        // The 7 covers the fullest layout, kind 1: the caller's blank line, the opening line, two
        // NCM lines and three price lines. A description of three lines therefore counts 10.
        return linhasDescricao + 7;
    }
    Avanca(0.25, 5);
    if (Sim(Campo(r, "In_Op_Sujeita_Ajuste"))) {
        Texto_Linha(QStringLiteral("Operação Sujeita a Arbitramento (Art.14 da IN QTS nº 243/2002): Sim"));
        Precos_Ajuste(ficha, r);
        return 10;
    }
    Texto_Linha(QStringLiteral("Operação Sujeita a Arbitramento (Art.14 da IN QTS nº 243/2002): Não"));
    return 6;
}

// Financial operations: on screen the adjustment and the interest share a line.
long Operacao_Financeira(const Registros &r, Modo modo)
{
    Avanca(0.25, 5);
    const QString ajuste = QStringLiteral("Valor do Ajuste: ") + Montante(Campo(r, "Va_Ajuste"));
    const QString juros = QStringLiteral("Juros: ") + Montante(Campo(r, "Va_Juros"));
    // On a folder run the interest gets a line of its own, which makes the block one line taller
    // than on screen.
    if (modo == Modo::Tela) {
        Texto_Aberto(ajuste);
        A_Direita(juros);
    } else {
        Texto_Linha(ajuste);
        Avanca(0.25, 5);
        Texto_Linha(juros);
    }
    Avanca(0.25, 5);
    Texto_Aberto(QStringLiteral("Taxa Juros Mínima: ") + Montante(Campo(r, "Va_Taxa_Juros_Minimo"), Padrao_Taxa_Juros));
    A_Direita(QStringLiteral("Taxa Juros Máxima: ") + Montante(Campo(r, "Va_Taxa_Juros_Maximo"), Padrao_Taxa_Juros));
    Avanca(0.25, 5);
    Texto_Aberto(QStringLiteral("Código CNC: ") + Texto(Campo(r, "Co_Natureza_CNC")));
    A_Direita(QStringLiteral("Moeda: ") + Texto(Campo(r, "No_Moeda")));
    // Counts the screen layout: the caller's blank line, the opening line and the three lines
    // printed here. The folder run ignores the result, so its extra line needs no count.
    return 5;
}

// The operation on which the rows stand; the lines it counts.
long Bloco_Operacao(const QString &ficha, const Registros &r, Modo modo)
{
    const QString tipo = Aparado(Campo(r, "Co_Tipo_Operacao"));
    // The order number, a point and the kind's text are joined without a space: order 3 with a
    // kind the table lacks gives "3.Exportações: " on sheet 30.
    const QString primeira = Aparado(Campo(r, "Nu_Ordem")) + u'.' + Texto_Tipo(ficha, tipo);
    // A financial operation has no total, so its opening line is closed at once. For other kinds
    // the line stays open until the total is set at its right.
    if (tipo == u"4") {
        Texto_Linha(primeira);
    } else {
        Texto_Aberto(primeira);
        A_Direita(QStringLiteral("Total da Operação: ") + Montante(Campo(r, "Va_Total")));
    }
    if (tipo == u"1" || tipo == u"2" || tipo == u"3")
        return Operacao_Com_Descricao(ficha, tipo, r);
    if (tipo == u"4")
        return Operacao_Financeira(r, modo);
    if (tipo == u"5") {
        Avanca(0.25, 5);
        Texto_Linha(QStringLiteral("Valor do Ajuste: ") + Montante(Campo(r, "Va_Ajuste")));
        // The caller's blank line, the opening line and the adjustment.
        return 3;
    }
    return 0;
}

// ---------------------------------------------------------------- sheets 31 and 33

QString Texto_Condicao(const QString &condicao)
{
    const QString rotulo = QStringLiteral("Condição da Pessoa Envolvida na Operação:");
    if (condicao == u"1")
        return rotulo + QStringLiteral(" Considerada Vinculada");
    if (condicao == u"2")
        return rotulo + QStringLiteral(" Interposta Pessoa - Transação com Vinculada");
    if (condicao == u"3")
        return rotulo + QStringLiteral(" Residente/Domiciliada em País com Tribut. Favorecida");
    // An unknown or empty code gives an empty text without the label. The two printers of parties
    // treat that differently: on screen the bare label is printed, on a folder run the line is
    // left out.
    return QString();
}

// What a contracting party prints, read before any of it is printed, so that
// a read that fails leaves nothing half printed.
struct Contratante
{
    // Order number and label in one text, printed just before the name, which is kept apart
    // because it has to wrap.
    QString numeroNome;
    QString nome;
    QString pais;
    QString valor;
    // Empty when the stored code is none of the three known conditions.
    QString condicao;
};

// Touches no printer state, so it can be repeated after a failure. The result is built in one
// return: if the country lookup or another read raises, the caller's variable is left as it was.
Contratante Le_Contratante(const Registros &r)
{
    return Contratante{Ordem(Campo(r, "N"), 2) + QStringLiteral(".Nome da Pessoa Jurídica/Física: "),
                       Texto(Campo(r, "No_Empresa")),
                       QStringLiteral("País: ") + RetornaDados::Obtem_Nome_Codigo_Tabela(Aparado(Campo(r, "Co_Pais")), 2),
                       QStringLiteral("Valor da Operação: ") + Montante(Campo(r, "Va_Operacao")),
                       Texto_Condicao(Aparado(Campo(r, "In_Condicao_Pessoa")))};
}

void Nome_Contratante(const Contratante &c)
{
    Texto_Aberto(c.numeroNome);
    Impressao::Imprime_Texto_Quebrado(60, c.nome, 35);
}

// The heading of the operation on screen, from the texts its list keeps.
void Cabecalho_Operacao_Tela()
{
    // The positions are fixed by whoever fills the list: 4 is printed first, then 1 and 0 on one
    // line with 2 at the right, and 3 is the description. QStringList::value gives an empty text
    // for a position the list lacks, so a short list prints gaps instead of failing.
    const QStringList &t = TC_Rotinas::Cabecalho_Operacao;
    Fonte(9, false);
    Linha_Em_Branco();
    Avanca(0.25, 3);
    Texto_Linha(t.value(4));
    Avanca(0.25, 3);
    Texto_Aberto(t.value(1) + Brancos(10) + t.value(0));
    A_Direita(t.value(2) + u' ');
    // The kind is recognised by the end of its text, since a prefix such as "Exportações: " may
    // stand before the name; upper case makes the comparison independent of how the name is
    // written. These two kinds end the heading without a description.
    const QString tipo = t.value(1).toUpper();
    if (tipo.endsWith(u"FINANCEIRAS") || tipo.endsWith(u"NÃO ESPECIFICADAS"))
        return;
    Avanca(0.25, 3);
    Texto_Aberto(QStringLiteral("Descrição:"));
    const QString descricao = t.value(3);
    // Drops a label already in the kept text, because the label has just been printed: "Descrição:
    // Peças" leaves "Peças". Without a colon indexOf gives -1, so mid starts at 0 and the whole
    // text stays.
    Impressao::Imprime_Texto_Quebrado(75, Cadeia::Apara(descricao.mid(descricao.indexOf(u':') + 1)), 13);
    Avanca_Na_Coluna(0.25);
}

// Repeats a step that fails, reporting each failure, up to a bound; false
// when it failed every time.
bool Com_Tentativas(const std::function<void()> &passo)
{
    // Stops at the first success; a step that keeps failing is reported three times. The step must
    // be repeatable, so callers pass only loading and reading, never printing, which would appear
    // twice on the page.
    for (int tentativa = 0; tentativa < Tentativas; ++tentativa)
        if (Protege(passo))
            return true;
    return false;
}

// Continues on the operation's own page instead of starting one, and uses the font the caller has
// set.
void Bloco_Nao_Preenchido_Contratantes(const QString &ficha)
{
    // Two blank lines under the operation's block.
    Linha_Em_Branco();
    Linha_Em_Branco();
    Regua();
    Avanca(0.25, 3);
    Texto_Linha(ficha == u"31" ? QStringLiteral("Ficha 31 - Operações com o Exterior - Contratantes das Exportações")
                               : QStringLiteral("Ficha 33 - Operações com o Exterior - Contratantes das Importações"));
    Avanca(0.25, 0);
    Regua();
    for (int i = 0; i < 3; ++i)
        Linha_Em_Branco();
    Texto_Linha(Brancos(24) + QStringLiteral("***   FICHA NÃO PREENCHIDA   ***"));
}

// ---------------------------------------------------------------- sheet 34

QString Nome_Tipo_Empresa(const QString &tipo)
{
    if (tipo == u"1")
        return QStringLiteral("Filial");
    if (tipo == u"2")
        return QStringLiteral("Sucursal");
    if (tipo == u"3")
        return QStringLiteral("Controlada");
    if (tipo == u"4")
        return QStringLiteral("Coligada");
    // Bloco_Empresa relies on this empty result to leave out the whole line, while the heading of
    // sheet 35 prints its label regardless.
    return QString();
}

// One line per amount, with the label at the left and the value at the right.
void Valor_Empresa(const QString &rotulo, const QVariant &valor)
{
    Avanca(0.25, 3);
    Texto_Aberto(rotulo);
    A_Direita(Montante(valor));
}

// Shared by the screen list and the folder run. It prints the row on which the cursor stands and
// does not move it; advancing and page breaks belong to the caller.
void Bloco_Empresa(const Registros &r, Modo modo)
{
    const QString separador = modo == Modo::Tela ? QStringLiteral("  ") : QStringLiteral(" ");
    Fonte(9, false);
    Na_Coluna(3, QStringLiteral("Nome da Empresa: "));
    Impressao::Imprime_Texto_Quebrado(75, Texto(Campo(r, "No_Empresa")), 19);
    const QString tipo = Aparado(Campo(r, "In_Tipo_Empresa"));
    Avanca(0.25, 3);
    if (!Nome_Tipo_Empresa(tipo).isEmpty())
        Texto_Linha(QStringLiteral("Tipo de Empresa:") + separador + Nome_Tipo_Empresa(tipo));
    Avanca(0.25, 3);
    // Only a branch or a "Sucursal" can show a leading company. The answer is "SIM" for exactly
    // "1"; an empty or different value prints "NÃO".
    if (tipo == u"1" || tipo == u"2")
        Texto_Linha(QStringLiteral("Empresa Líder:  ")
                    + (Aparado(Campo(r, "In_Empresa_Lider")) == u"1" ? QStringLiteral("SIM") : QStringLiteral("NÃO")));
    Avanca(0.25, 3);
    Texto_Linha(QStringLiteral("País:") + separador + Texto(Campo(r, "No_Pais")));
    Avanca(0.25, 3);
    Texto_Aberto(QStringLiteral("Participação %"));
    A_Direita(Montante(Campo(r, "Va_Participacao"), Padrao_Participacao) + u'%');
    Valor_Empresa(QStringLiteral("Ativo Total "), Campo(r, "Va_Ativo_Total"));
    Valor_Empresa(QStringLiteral("Patrimônio Líquido "), Campo(r, "Va_Patrimonio_Liquido"));
    Valor_Empresa(QStringLiteral("Lucros Disponibilizados "), Campo(r, "Va_Lucros_Disponibilizados"));
    Valor_Empresa(QStringLiteral("Imposto de Renda Retido na Fonte "), Campo(r, "Va_IR_Fonte"));
}

// The company of sheet 35 on screen; empty when none matches.
Registros Le_Empresa_Corrente()
{
    // Finds the company by the current declaration and by Seq_Empresa_Corrente, so both must be
    // set before sheet 35's heading is printed.
    QSqlQuery consulta(Banco::db());
    consulta.setForwardOnly(true);
    // A failed query is raised rather than returned as an empty result, so that the caller's
    // Protege can tell it from a company that does not exist.
    if (!Banco::Executa(QStringLiteral("SELECT * FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ? AND In_Seq_Empresa = ?"),
                        {User_Types_Public::Declaracao_Corrente.In_Declaracao, VarPublica::Seq_Empresa_Corrente},
                        &consulta))
        throw RuntimeError::Raised(RuntimeError::fromSql(consulta.lastError()));
    QList<QSqlRecord> linhas;
    if (consulta.next())
        linhas << consulta.record();
    return Registros(std::move(linhas));
}

}

// Prints from the cursor's current row to the end without rewinding it, so the caller decides
// where the list starts.
void Imprime_Ficha_Operacoes_Exterior(const QString &ficha, Registros &operacoes)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Ficha_Operacoes_Exterior)");
    Protege([&] {
        Config_Fichas::Carrega_Dicionario_Ficha(ficha);
        if (!Nova_Pagina(ficha))
            return;
        Linhas_Pagina = 0;
        for (; !operacoes.Fim(); operacoes.Proximo()) {
            // Checked between operations, so a cancelled run does not stop in the middle of a
            // block.
            if (Cancelado())
                return;
            // Tested before each block, not after, so the last operation never leaves an empty
            // page behind. Financial operations count 5 each: at 45 a tenth still fits, and at 50
            // the next one opens a new page.
            if (Linhas_Pagina >= 46) {
                if (!Nova_Pagina(ficha))
                    return;
                Linhas_Pagina = 0;
            }
            Linha_Em_Branco();
            Fonte(9, false);
            // Bloco_Operacao writes its first line at the current position without setting a
            // column, so the column has to be set here.
            PrintSurface::printer().setX(3);
            Linhas_Pagina += Bloco_Operacao(ficha, operacoes, Modo::Tela);
        }
    });
}

// Prints only the operation on the current row and leaves the cursor there. The page stays open,
// because Imprime_Contratantes_Operacao goes on under it. The last parameter is not used.
void Imprime_Operacao_Exterior(const QString &ficha, Registros &operacoes, int)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Operacao_Exterior)");
    Protege([&] {
        Config_Fichas::Carrega_Dicionario_Ficha(ficha);
        if (!Nova_Pagina(ficha))
            return;
        Fonte(9, false);
        Avanca(0.25, 3);
        Bloco_Operacao(ficha, operacoes, Modo::Pasta);
    });
}

void Imprime_Ficha_Contratantes_Operacao(const QString &ficha, Registros &contratantes)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Ficha_Contratantes_Operacao)");
    // Only the load and each party's reading are retried here; the printing itself runs outside
    // Protege, so an error raised there reaches the caller.
    if (!Com_Tentativas([&] { Config_Fichas::Carrega_Dicionario_Ficha(ficha); }))
        return;
    if (!Nova_Pagina(ficha))
        return;
    // The operation's heading appears on the first page only; pages opened in the loop go straight
    // on with the parties. Its height is not part of the count.
    Cabecalho_Operacao_Tela();
    Linhas_Pagina = 0;
    for (; !contratantes.Fim(); contratantes.Proximo()) {
        if (Cancelado())
            return;
        // Eight parties a page.
        if (Linhas_Pagina > 50) {
            // Each party counts 7: after seven the count is 49 and the eighth still prints; it
            // then stands at 56 and the ninth opens a page.
            if (!Nova_Pagina(ficha))
                return;
            Linhas_Pagina = 0;
        }
        Contratante c;
        // After three failed readings the list ends here, with the earlier parties printed whole
        // and nothing of this one.
        if (!Com_Tentativas([&] { c = Le_Contratante(contratantes); }))
            return;
        Fonte(9, false);
        Avanca(0, 3);
        Nome_Contratante(c);
        Avanca(0.25, 6);
        Texto_Linha(c.pais);
        Avanca(0.25, 6);
        Texto_Linha(c.valor);
        Avanca(0.25, 6);
        Texto_Linha(c.condicao.isEmpty() ? QStringLiteral("Condição da Pessoa Envolvida na Operação:") : c.condicao);
        Linhas_Pagina += 7;
    }
}

void Imprime_Contratantes_Operacao(const QString &ficha)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Contratantes_Operacao)");
    Protege([&] {
        Config_Fichas::Carrega_Dicionario_Ficha(ficha);
        // Set before the test for an empty list, since both the title and the not-filled block
        // print in this font.
        Fonte(11, true);
        Registros &contratantes = Registros_Ficha;
        if (contratantes.Vazio()) {
            Bloco_Nao_Preenchido_Contratantes(ficha);
            return;
        }
        Linha_Em_Branco();
        Titulo_Entre_Reguas(0.25, 0.25);
        Desce(0.15);
        for (; !contratantes.Fim(); contratantes.Proximo()) {
            if (Cancelado())
                return;
            // Seven parties under the operation, on its page.
            if (Linhas_Pagina > 34) {
                // At 5 lines a party, counting from zero, seven parties reach 35, and the eighth
                // opens a new page.
                if (!Nova_Pagina(ficha))
                    return;
                Linhas_Pagina = 0;
            }
            // Read without retries, unlike on screen: a failure leaves the loop through Protege
            // and the remaining parties are not printed.
            const Contratante c = Le_Contratante(contratantes);
            Fonte(9, false);
            Avanca(0.25, 3);
            Nome_Contratante(c);
            Avanca(0.15, 6);
            Texto_Linha(c.pais);
            Avanca(0.15, 6);
            Texto_Linha(c.valor);
            Avanca(0.15, 6);
            if (!c.condicao.isEmpty())
                Texto_Linha(c.condicao);
            Linha_Em_Branco();
            Linhas_Pagina += 5;
        }
    });
}

void Imprime_Ficha_Empresas_Exterior(Registros &empresas)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Ficha_Empresas_Exterior)");
    Protege([&] {
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("34"));
        if (!Nova_Pagina(QStringLiteral("34")))
            return;
        Linhas_Pagina = 0;
        // Leaves room between the page's heading and the first company; repeated after each page
        // break below.
        Avanca_Na_Coluna(0.25);
        for (; !empresas.Fim(); empresas.Proximo()) {
            if (Cancelado())
                return;
            // Companies count 11 each, so the fifth starts at 44 and brings the count to 55, and
            // the sixth goes to a new page.
            if (Linhas_Pagina > 50) {
                if (!Nova_Pagina(QStringLiteral("34")))
                    return;
                Avanca_Na_Coluna(0.25);
                Linhas_Pagina = 0;
            }
            Bloco_Empresa(empresas, Modo::Tela);
            Desce(0.5);
            Linha_Em_Branco();
            Linhas_Pagina += 11;
        }
    });
}

void Imprime_Empresa_Exterior(Registros &empresas)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Empresa_Exterior)");
    Protege([&] {
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("34"));
        if (!Nova_Pagina(QStringLiteral("34")))
            return;
        Fonte(9, false);
        Avanca(0, 3);
        Bloco_Empresa(empresas, Modo::Pasta);
        // The sheet 35 printed next is this company's.
        VarPublica::Seq_Empresa_Corrente = Aparado(Campo(empresas, "In_Seq_Empresa")).toInt();
        // Titulo_Entre_Reguas receives no sheet number, so sheet 35 must be loaded before it.
        // Loading it earlier would replace sheet 34's dictionary while the company is still being
        // printed.
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("35"));
        Fonte(10, true);
        Linha_Em_Branco();
        Linha_Em_Branco();
        Titulo_Entre_Reguas(0.25, 0.25);
        // Ends the bold used for the title, so that it does not carry over to what is printed next
        // on this page.
        PrintSurface::printer().setBold(false);
    });
}

void Imprime_Cabecalho_Resultado_Exterior()
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Cabecalho_Resultado_Exterior)");
    Protege([] {
        Config_Fichas::Carrega_Dicionario_Ficha(QStringLiteral("35"));
        if (!Nova_Pagina(QStringLiteral("35")))
            return;
        // Read after the page is opened: a failing query is caught by Protege and leaves the page
        // without the company's lines.
        const Registros empresa = Le_Empresa_Corrente();
        Fonte(9, false);
        Avanca(0, 3);
        Texto_Aberto(QStringLiteral("Nome da Empresa: "));
        Impressao::Imprime_Texto_Quebrado(75, Texto(Campo(empresa, "No_Empresa")), 19);
        Avanca(0.25, 3);
        // Type and country share one line, held apart by 30 blanks, so the country's position
        // shifts with the length of the type's name.
        Texto_Linha(QStringLiteral("Tipo de Empresa: ") + Nome_Tipo_Empresa(Aparado(Campo(empresa, "In_Tipo_Empresa")))
                    + Brancos(30) + QStringLiteral("País: ") + Texto(Campo(empresa, "No_Pais")));
        Linha_Em_Branco();
        // Closes the heading and leaves the page open for the sheet's lines.
        Regua();
    });
}

}
