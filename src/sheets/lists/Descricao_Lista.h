#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class Lista_Registros;
class RecordSourceModel;

// A row of a record list as its fields hold it: column name -> stored text
// (a masked field's digits, a number in the regional notation "1234,5", a
// choice list's code).
using Registro = QHash<QString, QString>;

// A check that refused a row: its message, the column whose field takes the
// focus and the value that fills the message's "#1".
struct Falha_Lista
{
    QString codigo;
    QString campo;
    std::optional<QString> valor;
    // The value the field takes instead of the refused one (none: the field's
    // last accepted value on leaving it, the typed text elsewhere).
    std::optional<QString> substituto = std::nullopt;
};

// One check of a family, run in the family's order. `falha` says whether the
// row fails it; a question (`pergunta`) asks Yes or No instead, and Yes lets
// the row go on to the next check; a notice (`aviso`) is shown with the
// information icon when `falha` holds and never stops the row. `valor` fills
// the message's "#1" from the row.
struct Critica_Lista
{
    QString codigo;
    QString campo;
    std::function<bool(const Registro &)> falha;
    std::function<std::optional<QString>(const Registro &)> valor = {};
    bool pergunta = false;
    bool aviso = false;
    // A question whose Yes takes stored values away: No is its default answer.
    bool naoPorPadrao = false;
    // The value the field takes when the check refuses the row (it keeps its
    // text when not set).
    std::function<QString(const Registro &)> substituto = {};
};

// A node of a code tree: its key, its parent's key ("" for a root) and text.
struct No_Codigo
{
    QString chave, pai, texto;
};

// A code field's tree of codes, opened by a "..." button beside it, and the
// label after the button that names the field's code.
struct Arvore_Codigos
{
    QString botao, arvore, rotulo;           // the controls' names
    QString dica;                            // the button's tool tip
    std::function<QList<No_Codigo>()> nos;   // parents before their children
    std::function<bool(const QString &chave)> escolhe;       // whether a node is a code
    std::function<QString(const QString &texto)> codigo;     // the code a node's text gives
    // The name of a code, "" for one that is not there (the label then keeps
    // the name it shows).
    std::function<QString(const QString &codigo)> nome;
    int largura = 60;                        // the label cuts longer names, followed by "..."
    bool cortaNaLargura = false;             // and a name of exactly `largura` characters too
};

// An input field of a family's edit panel.
struct Campo_Lista
{
    enum Tipo { Texto, Padrao, Numero, Escolha, Marca };   // Marca: a box, "1" ticked, "0" not

    QString nome;                  // the control's name ("cmbPais")
    QString coluna;                // its column of the list table
    QString legenda;
    Tipo tipo = Texto;
    // Padrao: the input mask ("99.999.999/9999-99"); Numero: the display
    // pattern ("###,###,###,##0.00").
    QString mascara = {};
    bool sinalMenos = false;       // Numero: a minus may be typed
    int largura = 0;               // Texto: at most so many characters (0: the column's own)
    QString grupo = QStringLiteral("CPO1");
    // Escolha: the code table, the column shown and the column stored, and the
    // argument of the table's binding rule, when it has one.
    QString tabela = {}, exibida = {}, armazenada = {};
    std::optional<QString> filtro = {};
    // Escolha: while a row is edited, the codes offered for the value of the
    // column `dependeDe` (every code when not set); a change of that column
    // clears this one.
    QString dependeDe = {};
    std::function<QStringList(const QString &)> codigosPermitidos = {};
    // Escolha: the same when the codes offered follow several columns of the
    // row (`dependeDeColunas`); a change of any of them clears this one.
    QStringList dependeDeColunas = {};
    std::function<QStringList(const Registro &)> codigosDaLinha = {};
    // Padrao: the input mask the field takes for a row's values (a CPF or a
    // CNPJ by the person's type); empty keeps the mask it has.
    std::function<QString(const Registro &)> mascaraDaLinha = {};
    // Leaving the field with a value that is not empty: the failure that
    // refuses it (the field gets its last accepted value back and keeps the
    // focus).
    std::function<std::optional<Falha_Lista>(const QString &, const Lista_Registros &)> aoSair = {};
    // Padrao: checked as soon as the typed pattern is complete, with the row
    // the fields hold; a failure's `substituto` replaces the typed text.
    std::function<std::optional<Falha_Lista>(const QString &, const Registro &, const Lista_Registros &)> aoCompletar = {};
    // Leaving the field with an accepted value runs the family's `ajusta` with its column.
    bool ajustaAoSair = false;
    // Fixed texts before the field (the company's CNPJ root before a branch's
    // digits) and after it (the year after a day and month), and the name of
    // the one after.
    QString prefixo = {}, sufixo = {}, nomeSufixo = {};
    std::optional<Arvore_Codigos> arvore = std::nullopt;
};

// A column of the browse grid, in the grid's order (the order the form Tag's
// cell formats count by).
struct Coluna_Grade
{
    QString coluna;
    QString legenda;
    // The number pattern of a value column that the Tag's cell formats leave
    // alone (empty: shown as the Tag's formats say).
    QString formato = {};
};

// The grid's standard number format: grouping and two decimals.
inline const QString Formato_Padrao_Grade = QStringLiteral("###,###,###,##0.00");

// All that sets one record-list family apart: its sheet, table, order, limit,
// form and checks. The engine and the one list form run on it.
struct Descricao_Lista
{
    QString formulario;            // "frmComercioEletronico"
    QString tag;                   // "CE01"
    QString grade;                 // the grid's name
    int ficha = 0;                 // the sheet number whose data table the list is
    QString chave = QStringLiteral("In_Seq_Registro");   // the row key ("rowid" for a table without one)
    QString numero = QStringLiteral("N");                // the list position 1..n; empty: none
    QString *modo = nullptr;       // the family's mode word (VarPublica::Modo_Lista_CE ...)
    int limite = 999;
    QString exclusao = QStringLiteral("001460");   // the question that confirms a deletion
    bool porFicha = false;         // rows carry In_Ficha
    QStringList ordem;             // Order By terms ("No_Pais", "Va_Total DESC")
    QList<Campo_Lista> campos;
    QList<Coluna_Grade> colunas;
    // Colour groups and states: adding, changing, browsing.
    int grupoInclusao = 1, estadoInclusao = 1;
    int grupoAlteracao = 4, estadoAlteracao = 1;
    int grupoGrade = 4;
    // The checks of a row, in order (built again for every confirmation, so
    // that they see the list as it is).
    std::function<QList<Critica_Lista>(const Lista_Registros &)> criticas;
    // The values a new row starts with.
    std::function<void(Registro &)> inicial = {};
    // The columns a confirmed row takes beyond its fields, before it is written.
    std::function<void(Registro &, const Lista_Registros &)> completa = {};
    // Adding refused beyond the row limit (a single successor, say).
    std::function<bool(const Lista_Registros &)> bloqueiaInclusao = {};
    // Columns whose fields and grid columns are hidden; fields shown grey and
    // locked while a row is edited.
    std::function<QStringList()> ocultos = {};
    std::function<QStringList()> bloqueados = {};
    // Lines shown above the fields ("Evento: ...").
    std::function<QStringList()> rotulos = {};
    // The columns those lines show, with their captions, by which the
    // messages name them (a value written from the declaration, say).
    QList<Coluna_Grade> colunasRotulos = {};
    // Amount columns under the legal limit, tried in this order once the
    // family's checks pass: the first whose column total would pass it
    // refuses the row.
    QStringList limites = {};
    // Amount columns whose totals the grid's footer shows, and the column
    // whose footer reads "TOTAL" (no footer when `totais` is empty).
    QStringList totais = {};
    QString rotuloTotal = {};
    // Amount columns locked at 0 for the values the row holds (withheld
    // amounts a payer and revenue code do not allow): locked again whenever a
    // choice changes while the row is edited, and written as 0.
    std::function<QStringList(const Registro &)> travados = {};
    // A parent list's current row for its child sheets: the public variable
    // that takes the key of the grid's current row and of every row written.
    int *corrente = nullptr;
    // While a row is edited, when it starts (`mudou` empty) and after a choice
    // or a box changed (`mudou` its column): the family may rewrite the values
    // the fields hold, and names the columns whose fields it locks for them.
    std::function<QStringList(Registro &, const QString &mudou, const Lista_Registros &)> ajusta = {};
    // The rows that go with a written row (`seq` its key), written in the same
    // transaction: false rolls both back.
    std::function<bool(const Registro &, int seq, const Lista_Registros &)> aposGravar = {};
    // A child list: the rows whose column `pai` holds the parent row's key
    // (`valorPai`), which carry no In_Declaracao. Not set: the open
    // declaration's rows.
    QString pai = {};
    std::function<QVariant()> valorPai = {};
    // The grid's current row changed, or the list was written or emptied
    // (`linha` -1 when no row is current): the family keeps its current row
    // and what hangs on it in step.
    std::function<void(const Lista_Registros &, int linha)> linhaCorrente = {};
    // A code list the grid's cell formats read (bound once, at loading).
    std::function<void(RecordSourceModel &)> listaGrade = {};
};
