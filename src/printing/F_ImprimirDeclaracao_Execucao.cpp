// The print run: which declarations and folders, which sheet goes to which
// printer, and the records each printer reads.
#include "F_ImprimirDeclaracao.h"
#include "F_ImprimirDeclaracao_Fichas.h"
#include "Impressao.h"
#include "foundation/Banco.h"
#include "foundation/Cadeia.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/BusyCursor.h"
#include "platform/PrintSurface.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "shell/Tree_View.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <functional>

namespace F_ImprimirDeclaracao {

namespace {

using Entrada = std::array<QString, 7>;

const QString Todas = QStringLiteral("TODAS");
const QString Tipo_TC = QStringLiteral("TC");
const QString Tipo_IPI = QStringLiteral("IPI");

bool Cancelado()
{
    return Cancelamento_Solicitado != 0;
}

void Relata(RuntimeError::Raised &falha)
{
    Impressao::Trata_Erro_Impressao(falha.error);
}

// Field 1 of an entry is the sheet's code with its suffix, as in 61A. Field 3 is used below as its
// table and field 6 as its folder.
QString Codigo(const Entrada &entrada)
{
    return Cadeia::Apara(entrada[1]);
}

QString Numero(const Entrada &entrada)
{
    return Codigo(entrada).left(2);
}

// Only the first two characters count, so 04AR gives 4 and both 61A and 61B give 61. A blank or
// non-numeric code gives 0, which matches no sheet in the dispatchers.
int Numero_Ficha(const QString &ficha)
{
    return ficha.left(2).toInt();
}

// What the printers may change and the run gives back: the open declaration,
// establishment and company abroad, the sheet in the definition, and the
// declaration's tree, which the run rebuilds for every declaration it prints.
class Estado_Guardado
{
public:
    // The members are full copies, not references, because the run overwrites the globals they are
    // taken from. An object of this class must therefore exist before the first declaration is
    // loaded.
    Estado_Guardado()
        : declaracao(User_Types_Public::Declaracao_Corrente),
          estabelecimento(User_Types_Public::Estabelecimento_Corrente),
          definicao(User_Types_Public::Definicao_Ficha),
          empresa(VarPublica::Seq_Empresa_Corrente),
          fichas(VarPublica::Fichas_Declaracao),
          nos(Tree_View::Nos_Pastas),
          pastas(VarPublica::Pastas_Arvore),
          ultimaPasta(VarPublica::Ultima_Pasta)
    {
    }
    ~Estado_Guardado()
    {
        User_Types_Public::Declaracao_Corrente = declaracao;
        User_Types_Public::Estabelecimento_Corrente = estabelecimento;
        User_Types_Public::Definicao_Ficha = definicao;
        VarPublica::Seq_Empresa_Corrente = empresa;
        // Compared before the old values go back, since afterwards both sides would be equal. The
        // folder buttons are adjusted only when the run left another tree behind, and only once
        // the old one is in place.
        const bool outraArvore = VarPublica::Pastas_Arvore != pastas || VarPublica::Ultima_Pasta != ultimaPasta;
        VarPublica::Fichas_Declaracao = fichas;
        Tree_View::Nos_Pastas = nos;
        VarPublica::Pastas_Arvore = pastas;
        VarPublica::Ultima_Pasta = ultimaPasta;
        if (outraArvore)
            Tree_View::Ajusta_Botoes_Pastas();
        // The record sets belong to the run, so they are closed on every way out, early returns
        // included.
        Registro_Declaracao.Fecha();
        Registros_Ficha.Fecha();
        Registros_Pai.Fecha();
    }
    Estado_Guardado(const Estado_Guardado &) = delete;
    Estado_Guardado &operator=(const Estado_Guardado &) = delete;

private:
    const tpDeclaracao declaracao;
    const tpEstabelecimento estabelecimento;
    const tpDefinicaoFicha definicao;
    const int empresa;
    const std::array<Entrada, 102> fichas;
    const std::array<Tree_View::tpNosPasta, Tree_View::Qtd_Pastas> nos;
    const std::array<std::array<QString, 2>, 7> pastas;
    const int ultimaPasta;
};

// ---------------------------------------------------------------- records

[[noreturn]] void Falha(long numero, const QString &descricao)
{
    throw RuntimeError::Raised(RuntimeError::Error{numero, descricao});
}

QString Tabela_Segura(const QString &tabela)
{
    // A table name cannot be a bound parameter and is written into the SQL text by the callers. It
    // therefore has to pass through here first; an empty answer raises TableNotFound.
    const QString nome = Schema::tabelaSegura(Banco::db(), tabela);
    if (nome.isEmpty())
        Falha(RuntimeError::TableNotFound,
              QStringLiteral("A tabela \"%1\" não existe no banco de dados.").arg(tabela));
    return nome;
}

// Copies the whole result into memory before returning. The lists thus do not depend on an open
// query, and one can be moved to Registros_Pai while the next is read.
Registros Le_Registros(const QString &sql, const QVariantList &valores)
{
    QSqlQuery consulta(Banco::db());
    consulta.setForwardOnly(true);
    if (!Banco::Executa(sql, valores, &consulta))
        throw RuntimeError::Raised(RuntimeError::fromSql(consulta.lastError()));
    QList<QSqlRecord> linhas;
    while (consulta.next())
        linhas << consulta.record();
    return Registros(std::move(linhas));
}

// The values stand in the order of the question marks in the SQL; any condition added to one needs
// its value added to the other at the same position.
struct Selecao
{
    QString sql;
    QVariantList valores;
};

// The key of the parent row: on screen the one the main window holds, on a
// folder run the current row of the parent list.
QVariant Chave_Pai(const QString &campo, int naTela)
{
    // The parent field is read only when no single sheet is being printed, so on screen
    // Registros_Pai may be closed. In a folder run it must already stand on the right row.
    return VarPublica::Impressao_Ficha_Corrente ? QVariant(naTela) : Registros_Pai.Campo(campo);
}

Selecao Selecao_TC(const QString &t, const QString &ficha, int declaracao)
{
    // Sheets 31 and 33 hang on an operation, not directly on the declaration, so they are selected
    // by the operation's key. The other sheets of this type are selected by declaration. The code
    // must come as two digits, because In_Ficha is compared with it exactly.
    if (ficha == u"31" || ficha == u"33") {
        const int naTela =
            ficha == u"31" ? VarPublica::Seq_Exportacao_Corrente : VarPublica::Seq_Importacao_Corrente;
        return {QStringLiteral("SELECT * FROM %1 WHERE In_Seq_Ent_Sai = ? AND In_Ficha = ? ORDER BY N").arg(t),
                {Chave_Pai(QStringLiteral("In_Seq_Ent_Sai"), naTela), ficha}};
    }
    return {QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ? AND In_Ficha = ? ORDER BY Nu_Ordem").arg(t),
            {declaracao, ficha}};
}

Selecao Selecao_IPI(const QString &t, const QString &ficha, int declaracao)
{
    // The establishment list needs no join: it is the list from which the current establishment is
    // later chosen.
    if (ficha == u"19")
        return {QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ? ORDER BY Nu_CNPJ_Estabelecimento").arg(t),
                {declaracao}};
    const int n = Numero_Ficha(ficha);
    // Sheets 23 to 26 are also filtered by In_Ficha and ordered by N; sheets 20 to 22 are told
    // apart by their table alone.
    const bool porFicha = n >= 23 && n <= 26;
    QString ordem;
    if (n == 20)
        ordem = QStringLiteral(" ORDER BY e.Nu_CNPJ_Estabelecimento, f.IN_MES, f.IN_PERIODO");
    else if (n == 21 || n == 22)
        ordem = QStringLiteral(" ORDER BY e.Nu_CNPJ_Estabelecimento");
    else if (porFicha)
        ordem = QStringLiteral(" ORDER BY f.N");
    // Both conditions must hold, so an establishment key left over from another declaration finds
    // no rows. The establishment has to be loaded before this selection is built.
    Selecao s{QStringLiteral("SELECT e.Nu_CNPJ_Estabelecimento, f.* FROM %1 AS f INNER JOIN IPI_ESTABELECIMENTOS AS e "
                             "ON f.In_Seq_Estabelecimento = e.In_Seq_Estabelecimento "
                             "WHERE e.In_Declaracao = ? AND e.In_Seq_Estabelecimento = ?")
                  .arg(t),
              {declaracao, User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento}};
    // The condition goes in before the ORDER BY, which is why the order is kept aside until the
    // end. Sheet 24 ends as "AND f.In_Ficha = ? ORDER BY f.N", with the declaration, the
    // establishment and 24 bound in that order.
    if (porFicha) {
        s.sql += QStringLiteral(" AND f.In_Ficha = ?");
        s.valores << ficha;
    }
    s.sql += ordem;
    return s;
}

Selecao Selecao_Lista(const QString &t, const QString &ficha, int declaracao)
{
    const QString daDeclaracao = QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ?").arg(t);
    if (ficha == u"28")
        // A code missing from its code table keeps the activity in the list.
        return {QStringLiteral("SELECT a.*, b.No_Beneficio_Fiscal, p.No_Projeto FROM PJ_ATIVIDADES_INCENTIVADAS AS a "
                               "LEFT JOIN CB_BENEFICIO_FISCAL AS b ON a.Co_Beneficio_Fiscal = b.Co_Beneficio_Fiscal "
                               "LEFT JOIN CB_PROJETO AS p ON a.Co_Projeto = p.Co_Projeto "
                               "WHERE a.In_Declaracao = ? ORDER BY a.N"),
                {declaracao}};
    if (ficha == u"34")
        return {daDeclaracao + QStringLiteral(" ORDER BY NO_EMPRESA ASC, NO_TIPO_EMPRESA ASC, No_Pais ASC"),
                {declaracao}};
    // Sheets 35 and 65 are children and are selected by their parent's key, so the declaration
    // plays no part in their queries.
    if (ficha == u"35")
        return {QStringLiteral("SELECT * FROM %1 WHERE In_Seq_Empresa = ?").arg(t),
                {Chave_Pai(QStringLiteral("In_Seq_Empresa"), VarPublica::Seq_Empresa_Corrente)}};
    if (ficha == u"65")
        return {QStringLiteral("SELECT * FROM %1 WHERE In_Seq_Pai = ? "
                               "ORDER BY In_Lider_64, Va_Receita_Participante DESC, Nu_CNPJ_Participante")
                    .arg(t),
                {Chave_Pai(QStringLiteral("In_Seq_Participacoes"), VarPublica::Seq_Participacao_Corrente)}};
    // These are matched by the full code, suffix included. A sheet passed as plain 61 would not be
    // found here and would fall through to the unfiltered selection.
    static const QStringList porFicha = {"42", "44", "52", "53", "60", "61A", "61B"};
    if (porFicha.contains(ficha))
        return {daDeclaracao + QStringLiteral(" AND In_Ficha = ? ORDER BY N"), {declaracao, ficha}};
    if (ficha == u"59")
        return {daDeclaracao + QStringLiteral(" ORDER BY Nu_Ordem"), {declaracao}};
    static const QStringList porOrdem = {"19", "41", "43", "45", "54", "55", "56", "57", "58", "62", "63", "64", "66"};
    if (porOrdem.contains(ficha))
        return {daDeclaracao + QStringLiteral(" ORDER BY N"), {declaracao}};
    // Every other code, the empty one included, gets all the declaration's rows in no set order.
    // Sheet 3 relies on this by passing an empty code.
    return {daDeclaracao, {declaracao}};
}

// The DECLARACAO row of the declaration; one deleted since it was chosen
// raises NoCurrentRecord.
void Le_Declaracao(int declaracao)
{
    Registro_Declaracao = Le_Registros(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {declaracao});
    if (Registro_Declaracao.Vazio())
        Falha(RuntimeError::NoCurrentRecord, QStringLiteral("A declaração escolhida não está mais gravada."));
}

bool Tem_Registros(const Entrada &entrada, const QString &tipo, const QString &ficha)
{
    // Asking has a lasting effect: the rows stay open in Registros_Ficha, and the printer called
    // next reads them from there. Whatever the list held before is lost, so a parent list must be
    // moved away first.
    Abre_Registros_Ficha(Cadeia::Apara(entrada[3]), tipo, ficha);
    return !Registros_Ficha.Vazio();
}

bool Tem_Registros(const Entrada &entrada, const QString &tipo = QString())
{
    // Uses the full code, which the lists with suffixes need. Callers whose queries expect two
    // digits use the other overload.
    return Tem_Registros(entrada, tipo, Codigo(entrada));
}

// ---------------------------------------------------------------- dispatch

// The value columns a line sheet prints with (1 to 3); 0 for a sheet that is
// no line sheet.
int Tipo_Colunas(const QString &ficha)
{
    // The number picks the group and the full code the variant: 04 gives 1, while 04A and 04AR
    // give 2. Zero doubles as "not a line sheet", so Despacha_Comum can test the result directly.
    const int n = Numero_Ficha(ficha);
    if (n == 4)
        return ficha == u"04A" || ficha == u"04AR" ? 2 : 1;
    if (n == 6 || n == 7 || n == 9)
        return ficha == u"06AR" || ficha == u"07AR" || ficha == u"09AR" ? 2 : 1;
    if (n == 16 || n == 17 || n == 18)
        return ficha == u"17R" ? 2 : 1;
    if (n == 67)
        return ficha == u"67" ? 1 : 2;
    if (n == 5 || n == 27 || n == 36 || n == 37)
        return 2;
    if (n == 21 || n == 22)
        return 3;
    if (n == 8 || (n >= 10 && n <= 15) || n == 29 || (n >= 38 && n <= 40) || (n >= 46 && n <= 51)
        || (n >= 68 && n <= 70))
        return 1;
    return 0;
}

// The printer of a record list, by sheet; none for a sheet that is no list.
std::function<void()> Impressora_Lista(const QString &ficha)
{
    // The result may be empty and must be tested before it is called, unless the sheet is known to
    // be listed here. The printers read Registros_Ficha when they run, so the records have to be
    // opened in between.
    switch (Numero_Ficha(ficha)) {
    case 28: return &Imprime_Ficha_Atividades_Incentivadas;
    case 41: return &Imprime_Ficha_Comercio_Eletronico;
    case 42:
    // The code is captured by value because the function object outlives this call; one printer
    // serves both sheets and needs to know which it is printing.
    case 44: return [ficha] { Imprime_Ficha_Royalties(ficha); };
    case 43: return &Imprime_Ficha_Rendimentos_Servicos;
    case 45: return &Imprime_Ficha_Pagamentos_Servicos;
    case 52: return &Imprime_Ficha_Rendimentos_Exterior;
    case 53: return &Imprime_Ficha_Pagamentos_Exterior;
    case 54: return &Imprime_Ficha_Receita_Estabelecimentos;
    case 55: return &Imprime_Ficha_Vendas_Comercial_Exportadora;
    case 56: return &Imprime_Ficha_Detalhamento_Exportacoes;
    case 57: return &Imprime_Ficha_Retencoes_Fonte;
    case 58: return &Imprime_Ficha_Doacoes_Eleitorais;
    case 59: return [] { Imprime_Ficha_Bens_Exterior(Registros_Ficha); };
    case 60:
    case 61: return [ficha] { Imprime_Ficha_Socios(ficha); };
    case 62: return &Imprime_Ficha_Coligadas_Controladas;
    case 63: return &Imprime_Ficha_Fundos_Clubes;
    case 66: return &Imprime_Ficha_Sucessoras;
    default: return {};
    }
}

// The sheets that only a registration, parent or list rule prints: false for
// one that no printer takes.
bool Despacha_Comum(const Entrada &entrada)
{
    const QString ficha = Codigo(entrada);
    // Line sheets go first and need no records opened here.
    if (const int tipo = Tipo_Colunas(ficha)) {
        Imprime_Ficha_Linhas(ficha, tipo);
        return true;
    }
    switch (Numero_Ficha(ficha)) {
    case 1:
        Imprime_Dados_Iniciais();
        return true;
    case 2:
        Imprime_Dados_Cadastrais();
        return true;
    case 3:
        // Opened only to fill Registros_Ficha; with no type and no code the query takes every row
        // of the declaration. The printer is called even when there are none.
        Abre_Registros_Ficha(Cadeia::Apara(entrada[3]), QString(), QString());
        Imprime_Representante_Responsavel();
        return true;
    default:
        break;
    }
    // A list sheet without rows still counts as handled, since it prints its not-filled page.
    if (const auto imprime = Impressora_Lista(ficha)) {
        if (Tem_Registros(entrada))
            imprime();
        else
            Imprime_Ficha_Vazia(ficha);
        return true;
    }
    return false;
}

void Despacha_Tela(const Entrada &entrada)
{
    const QString ficha = Codigo(entrada);
    const QString numero = Numero(entrada);
    const int n = Numero_Ficha(ficha);
    // Sheets 21 and 22 are absent on purpose of this test: they are line sheets, and
    // Despacha_Comum prints them with three columns.
    if (n == 19 || n == 20 || (n >= 23 && n <= 26)) {
        if (!Tem_Registros(entrada, Tipo_IPI)) {
            Imprime_Ficha_Vazia(ficha);
        } else if (n == 19) {
            // Makes the list's current row the current establishment before the list is printed;
            // Estado_Guardado puts the user's own one back after the run.
            User_Types_Public::Carrega_Estabelecimento_Corrente(Registros_Ficha.Registro());
            Imprime_Ficha_Estabelecimentos(Registros_Ficha);
        } else if (n == 20) {
            Imprime_Ficha_Apuracao_IPI(ficha, 1);
        } else {
            Imprime_Fichas_Mercadorias_IPI(ficha);
        }
        return;
    }
    if ((n >= 30 && n <= 35) || n == 64 || n == 65) {
        // The foreign trade sheets are selected by two-digit number and the others by full code,
        // so both the type and the code depend on this flag.
        const bool comercio = n >= 30 && n <= 33;
        if (!Tem_Registros(entrada, comercio ? Tipo_TC : QString(), comercio ? numero : ficha)) {
            Imprime_Ficha_Vazia(ficha);
            return;
        }
        switch (n) {
        case 30:
        case 32: Imprime_Ficha_Operacoes_Exterior(numero, Registros_Ficha); break;
        case 31:
        case 33: Imprime_Ficha_Contratantes_Operacao(numero, Registros_Ficha); break;
        case 34: Imprime_Ficha_Empresas_Exterior(Registros_Ficha); break;
        case 35:
            Imprime_Cabecalho_Resultado_Exterior();
            Imprime_Ficha_Linhas(ficha, 1);
            break;
        case 64: Imprime_Ficha_Consorcios(); break;
        default: Imprime_Ficha_Participantes_Consorcio(); break;
        }
        return;
    }
    Despacha_Comum(entrada);
}

// ---------------------------------------------------------------- a folder

// What a folder run remembers from sheet to sheet, to append an empty sheet
// under the page of the one before it.
struct Estado_Pasta
{
    enum class Estado { Nenhum, Impresso, Nao_Preenchido };
    // The state starts at Nenhum and lives for one call of Imprime_Pasta; it is not reset between
    // establishments.
    Estado mercadorias = Estado::Nenhum;      // sheets 23 to 26, over every establishment
    // Each mark records that an empty sheet took a page of its own: A for sheet 23, B for 24 and C
    // for 25. The next empty sheets look at them to choose between a page and a block.
    bool marcaA = false, marcaB = false, marcaC = false;
    Estado socios = Estado::Nenhum;           // sheets 60, 61A and 61B
    bool coligadasVazia = false;              // sheet 62 printed its not-filled page
};

// The children that follow a parent in the table of enabled sheets, while
// their numbers are in the range.
QList<Entrada> Filhos(std::size_t pai, int primeiro, int ultimo, int maximo)
{
    QList<Entrada> filhos;
    const auto &fichas = VarPublica::Fichas_Declaracao;
    // At most maximo entries after the parent are looked at. For sheet 19, with the range 20 to 26
    // and a maximum of 7, entries 20, 21, 23 and 27 give three children, because 27 ends the
    // search.
    for (std::size_t j = pai + 1; j < fichas.size() && int(j - pai) <= maximo; ++j) {
        const int n = Numero_Ficha(Codigo(fichas[j]));
        // Children have to follow their parent without a gap; one standing after a foreign or
        // blank entry is not found.
        if (n < primeiro || n > ultimo)
            break;
        filhos << fichas[j];
    }
    return filhos;
}

void Imprime_Vazia_Mercadorias(const QString &ficha, Estado_Pasta &estado)
{
    using Estado = Estado_Pasta::Estado;
    const auto vazia = [&] {
        Imprime_Ficha_Vazia(ficha);
        estado.mercadorias = Estado::Nao_Preenchido;
    };
    // After a filled sheet an empty one starts its own page, and the state moves to
    // Nao_Preenchido. With 23 filled and 24 to 26 empty in the first establishment, 24 gets a page
    // and 25 and 26 go under it as blocks.
    if (estado.mercadorias == Estado::Impresso) {
        vazia();
        return;
    }
    switch (Numero_Ficha(ficha)) {
    // With all four sheets empty in the first establishment, 23 prints a page and sets mark A, so
    // 24 prints as a block. That leaves B and C unset, and 25 and 26 become blocks too.
    case 23:
        vazia();
        estado.marcaA = true;
        break;
    case 24:
        if (estado.marcaA) {
            Imprime_Bloco_Nao_Preenchido(ficha, QStringLiteral("Ficha 24 - Entradas de Insumos/Mercadorias"));
        } else {
            vazia();
            estado.marcaB = true;
        }
        break;
    case 25:
        if (estado.marcaB) {
            vazia();
            estado.marcaC = true;
        } else {
            Imprime_Bloco_Nao_Preenchido(ficha, QStringLiteral("Ficha 25 - Destinatários de Produtos/Mercadorias/Insumos"));
        }
        break;
    case 26:
        if (estado.marcaC)
            vazia();
        else
            Imprime_Bloco_Nao_Preenchido(ficha, QStringLiteral("Ficha 26 - Saídas de Produtos/Mercadorias/Insumos"));
        break;
    default:
        break;
    }
}

void Imprime_Filho_IPI(const Entrada &filho, Estado_Pasta &estado)
{
    const QString ficha = Codigo(filho);
    const int n = Numero_Ficha(ficha);
    if (!Tem_Registros(filho, Tipo_IPI)) {
        // Empty sheets 20 to 22 print nothing at all; only the goods sheets announce that they
        // were not filled.
        if (n >= 23)
            Imprime_Vazia_Mercadorias(ficha, estado);
        return;
    }
    if (n == 20) {
        Imprime_Ficha_Apuracao_IPI(ficha, 1);
    } else if (n == 21 || n == 22) {
        Imprime_Ficha_Linhas(ficha, 3);
    } else {
        Imprime_Fichas_Mercadorias_IPI(ficha);
        estado.mercadorias = Estado_Pasta::Estado::Impresso;
    }
}

void Imprime_Estabelecimentos(std::size_t i, Estado_Pasta &estado)
{
    const Entrada &entrada = VarPublica::Fichas_Declaracao[i];
    if (!Tem_Registros(entrada, Tipo_IPI)) {
        Imprime_Ficha_Vazia(Codigo(entrada));
        return;
    }
    // Moves the establishments to the parent list and leaves Registros_Ficha empty, because every
    // child below reads its own rows into Registros_Ficha.
    Registros_Pai = std::exchange(Registros_Ficha, Registros());
    const QList<Entrada> filhos = Filhos(i, 20, 26, 7);
    for (Registros_Pai.Primeiro(); !Registros_Pai.Fim() && !Cancelado(); Registros_Pai.Proximo()) {
        // Must come before the children: their queries filter by the current establishment, and
        // without this each would repeat the rows of the previous one.
        User_Types_Public::Carrega_Estabelecimento_Corrente(Registros_Pai.Registro());
        Imprime_Estabelecimento(Registros_Pai);
        for (const Entrada &filho : filhos) {
            if (Cancelado())
                return;
            // A child that fails is reported and the loop goes on with the next one. In the other
            // parent loops an error leaves the whole sheet and is caught in Imprime_Pasta.
            try {
                Imprime_Filho_IPI(filho, estado);
            } catch (RuntimeError::Raised &falha) {
                Relata(falha);
            }
            Registros_Ficha.Fecha();
        }
    }
}

void Imprime_Operacoes(std::size_t i)
{
    const Entrada &entrada = VarPublica::Fichas_Declaracao[i];
    const QString numero = Numero(entrada);
    if (!Tem_Registros(entrada, Tipo_TC, numero)) {
        Imprime_Ficha_Vazia(Codigo(entrada));
        return;
    }
    Registros_Pai = std::exchange(Registros_Ficha, Registros());
    // The child is the next sheet number, so 30 looks for 31 and 32 looks for 33, and only the
    // entry right after the parent is considered.
    const int numeroFilho = Numero_Ficha(numero) + 1;
    const QList<Entrada> filhos = Filhos(i, numeroFilho, numeroFilho, 1);
    int ordem = 1;
    for (Registros_Pai.Primeiro(); !Registros_Pai.Fim() && !Cancelado(); Registros_Pai.Proximo()) {
        Imprime_Operacao_Exterior(numero, Registros_Pai, ordem++);
        for (const Entrada &filho : filhos) {
            // Called for its effect of loading the rows of the current operation; the answer is
            // ignored, so the printer also runs when there are none.
            Tem_Registros(filho, Tipo_TC, Numero(filho));
            Linhas_Pagina = 0;
            Imprime_Contratantes_Operacao(Numero(filho));
            Registros_Ficha.Fecha();
        }
    }
}

void Imprime_Empresas(std::size_t i)
{
    const Entrada &entrada = VarPublica::Fichas_Declaracao[i];
    // Taken before the test for rows because the empty case needs it too: without companies, sheet
    // 35 prints its not-filled page after that of sheet 34.
    const QList<Entrada> filhos = Filhos(i, 35, 35, 1);
    if (!Tem_Registros(entrada, QString(), Numero(entrada))) {
        Imprime_Ficha_Vazia(Codigo(entrada));
        for (const Entrada &filho : filhos)
            Imprime_Ficha_Vazia(Codigo(filho));
        return;
    }
    Registros_Pai = std::exchange(Registros_Ficha, Registros());
    for (Registros_Pai.Primeiro(); !Registros_Pai.Fim() && !Cancelado(); Registros_Pai.Proximo()) {
        // The company's sheet 35 is built for the current company.
        VarPublica::Seq_Empresa_Corrente = Registros_Pai.Campo(QStringLiteral("In_Seq_Empresa")).toInt();
        Imprime_Empresa_Exterior(Registros_Pai);
        for (const Entrada &filho : filhos)
            Imprime_Ficha_Linhas(Codigo(filho), 1);
    }
}

void Imprime_Consorcios(std::size_t i)
{
    const Entrada &entrada = VarPublica::Fichas_Declaracao[i];
    if (!Tem_Registros(entrada, QString(), Numero(entrada))) {
        Imprime_Ficha_Vazia(Codigo(entrada));
        return;
    }
    Registros_Pai = std::exchange(Registros_Ficha, Registros());
    const QList<Entrada> filhos = Filhos(i, 65, 65, 1);
    for (Registros_Pai.Primeiro(); !Registros_Pai.Fim() && !Cancelado(); Registros_Pai.Proximo()) {
        Imprime_Consorcio(Registros_Pai);
        for (const Entrada &filho : filhos) {
            // The rows are chosen by the consortium on which Registros_Pai stands. An empty result
            // is passed on, since Imprime_Participantes_Consorcio prints a notice for it.
            Tem_Registros(filho, QString(), Numero(filho));
            Linhas_Pagina = 0;
            Imprime_Participantes_Consorcio();
            Registros_Ficha.Fecha();
        }
    }
}

void Imprime_Socios(const Entrada &entrada, Estado_Pasta &estado)
{
    using Estado = Estado_Pasta::Estado;
    const QString ficha = Codigo(entrada);
    if (Tem_Registros(entrada)) {
        Imprime_Ficha_Socios(ficha);
        estado.socios = Estado::Impresso;
    } else if (estado.socios == Estado::Nenhum || ficha == u"60") {
        // Sheet 60 takes its own page when empty, and so does the first sheet of the group if
        // nothing of it has printed yet. With 60 and 61A both empty, 60 opens the page and 61A
        // goes under it as a block.
        Imprime_Ficha_Vazia(ficha);
        estado.socios = Estado::Nao_Preenchido;
    } else {
        Imprime_Bloco_Nao_Preenchido(ficha, ficha == u"61A"
                                                ? QStringLiteral("Ficha 61A - Rendimentos de Dirigentes, Sócios ou Titular")
                                                : QStringLiteral("Ficha 61B - Rendimentos de Dirigentes, Imunes ou Isentas"));
    }
}

void Imprime_Coligadas_Sucessoras(const Entrada &entrada, Estado_Pasta &estado)
{
    const QString ficha = Codigo(entrada);
    if (Tem_Registros(entrada)) {
        // Called without a test because only sheets 62 and 66 arrive here, and Impressora_Lista
        // has a printer for both. Calling an empty std::function would throw an exception that the
        // handlers of this file do not catch.
        Impressora_Lista(ficha)();
    } else if (ficha == u"62") {
        Imprime_Ficha_Vazia(ficha);
        // Sheet 66 reads this later, so 62 must come before it in the table for the two empty
        // sheets to share a page.
        estado.coligadasVazia = true;
    } else if (estado.coligadasVazia) {
        Imprime_Bloco_Nao_Preenchido(ficha, QStringLiteral("Ficha 66 - Dados de Sucessoras"));
    } else {
        Imprime_Ficha_Vazia(ficha);
    }
}

void Despacha_Pasta(std::size_t i, Estado_Pasta &estado)
{
    const Entrada &entrada = VarPublica::Fichas_Declaracao[i];
    const int n = Numero_Ficha(Codigo(entrada));
    // Children print under their parents.
    if ((n >= 20 && n <= 26) || n == 31 || n == 33 || n == 35 || n == 65)
        return;
    // Only sheets that carry children or remember state need a case of their own; the rest are
    // printed just as on screen. Parents get the index, not the entry, because Filhos searches
    // onward from it.
    switch (n) {
    case 19: Imprime_Estabelecimentos(i, estado); return;
    case 30:
    case 32: Imprime_Operacoes(i); return;
    case 34: Imprime_Empresas(i); return;
    case 64: Imprime_Consorcios(i); return;
    case 60:
    case 61: Imprime_Socios(entrada, estado); return;
    case 62:
    case 66: Imprime_Coligadas_Sucessoras(entrada, estado); return;
    default: Despacha_Comum(entrada); return;
    }
}

// ---------------------------------------------------------------- documents

bool Abre_Documento()
{
    // The font is set only after the document has opened. On false there is nothing to conclude,
    // and the callers return at once.
    if (!Impressao::Abre_Documento())
        return false;
    PrintSurface::printer().setFontSize(12);
    PrintSurface::printer().setBold(false);
    return true;
}

// A cancelled document is abandoned: nothing of it is sent.
void Conclui_Documento()
{
    if (Cancelado())
        PrintSurface::killDoc();
    else
        PrintSurface::endDoc();
}

void Imprime_Ficha_Na_Tela()
{
    if (Cancelado())
        return;
    BusyCursor ocupado;
    try {
        // Read before the document is opened, so a declaration that is no longer stored is
        // reported without a page being started.
        Le_Declaracao(User_Types_Public::Declaracao_Corrente.In_Declaracao);
        if (!Abre_Documento())
            return;
        Imprime_Ficha_Corrente();
        Conclui_Documento();
    } catch (RuntimeError::Raised &falha) {
        PrintSurface::killDoc();
        Relata(falha);
    }
}

// Segue lets the run go on to the next declaration; Encerra stops it, after a cancellation, a
// document that did not open or an error while printing.
enum class Desfecho { Segue, Encerra };

Desfecho Imprime_Uma_Declaracao(int declaracao)
{
    BusyCursor ocupado;
    // No document is open yet in this first block, so a declaration that cannot be loaded is
    // reported and skipped, and the run continues. The row is read first because it sets the
    // current declaration, for which the tree is then built.
    try {
        Le_Declaracao(declaracao);
        User_Types_Public::Carrega_Declaracao_Corrente(Registro_Declaracao.Registro());
        Tree_View::Monta_Arvore_Fichas();
    } catch (RuntimeError::Raised &falha) {
        Relata(falha);
        return Desfecho::Segue;
    }
    // From here on a document may be open, so an error has to discard it and end the run. Errors
    // of single sheets do not get this far: Imprime_Pasta has already reported them.
    try {
        if (!Abre_Documento())
            return Desfecho::Encerra;
        if (VarPublica::Impressao_Completa) {
            Imprime_Pasta(Todas);
        } else {
            // All chosen folders go into the same document, in the order of the list.
            for (const QString &pasta : VarPublica::Pastas_Impressao) {
                if (Cancelado())
                    break;
                Imprime_Pasta(pasta);
            }
        }
        Conclui_Documento();
    } catch (RuntimeError::Raised &falha) {
        PrintSurface::killDoc();
        Relata(falha);
        return Desfecho::Encerra;
    }
    return Cancelado() ? Desfecho::Encerra : Desfecho::Segue;
}

}

void Abre_Registros_Ficha(const QString &tabela, const QString &tipo, const QString &ficha)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Abre_Registros_Ficha)");
    // Closed before anything can fail, so after an error or an unknown type the list does not
    // still hold the rows of an earlier sheet.
    Registros_Ficha.Fecha();
    if (!tipo.isEmpty() && tipo != Tipo_TC && tipo != Tipo_IPI)
        return;
    const QString t = Tabela_Segura(tabela);
    // The selections use the current declaration, so in a run over several of them it must be
    // loaded before any sheet is opened.
    const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    const Selecao s = tipo == Tipo_TC    ? Selecao_TC(t, ficha, declaracao)
                      : tipo == Tipo_IPI ? Selecao_IPI(t, ficha, declaracao)
                                         : Selecao_Lista(t, ficha, declaracao);
    Registros_Ficha = Le_Registros(s.sql, s.valores);
}

void Imprime_Ficha_Corrente()
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Ficha_Corrente)");
    const QString ficha = Cadeia::Apara(VarPublica::Ficha_Corrente);
    for (const Entrada &entrada : VarPublica::Fichas_Declaracao) {
        // The test for an empty code keeps blank entries of the table from matching when no sheet
        // is current. Only the first match is printed.
        if (Codigo(entrada) != ficha || ficha.isEmpty())
            continue;
        Despacha_Tela(entrada);
        Registros_Ficha.Fecha();
        break;
    }
    // Cleared after the dispatch, not before: Chave_Pai reads this flag while the sheet's records
    // are opened, and would otherwise look for the key in Registros_Pai.
    VarPublica::Impressao_Ficha_Corrente = false;
}

void Imprime_Pasta(const QString &pasta)
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Pasta)");
    const auto &fichas = VarPublica::Fichas_Declaracao;
    const bool todas = pasta.toUpper() == Todas;
    std::size_t i = 0;
    // Skips to the first entry of the folder. The name must match exactly, and an unknown one
    // moves the index to the end, so nothing prints.
    if (!todas)
        while (i < fichas.size() && fichas[i][6] != pasta)
            ++i;
    // Created afresh for each folder, so an empty sheet is never appended under a page of a folder
    // printed before. With all folders requested, one state covers the whole table.
    Estado_Pasta estado;
    for (; i < fichas.size(); ++i) {
        // The entries of a folder have to stand together: the first one of another folder ends the
        // run through it, even if more of this one follow.
        if ((!todas && fichas[i][6] != pasta) || Cancelado())
            break;
        // Where a click on Cancelar comes through.
        QCoreApplication::processEvents();
        if (Cancelado())
            break;
        // One sheet's failure is reported and the next sheet still prints in the same document.
        try {
            Despacha_Pasta(i, estado);
        } catch (RuntimeError::Raised &falha) {
            Relata(falha);
        }
        // Both lists are closed whether the sheet succeeded or failed, so that no sheet starts
        // with rows left by another.
        Registros_Ficha.Fecha();
        Registros_Pai.Fecha();
    }
}

void Imprime_Declaracoes()
{
    VarPublica::Rotina_Corrente = QStringLiteral("(Imprime_Declaracoes)");
    // Has to be built first and live until the function returns; its destructor restores the
    // user's declaration, tree and current keys on all the paths below.
    const Estado_Guardado guardado;
    if (VarPublica::Impressao_Ficha_Corrente) {
        Imprime_Ficha_Na_Tela();
        return;
    }
    for (int declaracao : VarPublica::Declaracoes_Impressao) {
        // Every declaration is a document of its own, so its page count starts again from zero.
        VarPublica::Numero_Pagina = 0;
        if (Cancelado() || Imprime_Uma_Declaracao(declaracao) == Desfecho::Encerra)
            break;
    }
}

}
