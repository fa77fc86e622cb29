/*
 * Runs the life of a list of rows in one sheet table: loading, editing, checking, saving, deleting
 * and totalling, with all that differs between sheets taken from a Descricao_Lista. Carrega_Lista
 * has to succeed first, as it sets the table, sheet and layout the other methods rely on.
 * Inclui_Registro or Altera_Registro then opens an edit, and Confirma_Registro or Cancela_Edicao
 * closes it. Between them the pending row, its key and its damaged amounts are kept as members
 * that the checks read. Writes run in a transaction together with the renumbering, and the rows
 * are read again afterwards.
 */
#include "Lista_Registros.h"

#include "Rotinas_Cabecao.h"
#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/LimLegal_Somas.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// These words are compared as text outside this class as well, for example in the hooks of the
// descriptions, so they cannot be changed here alone.
const QString Grid = QStringLiteral("GRID"), Incluir = QStringLiteral("INCLUIR"), Alterar = QStringLiteral("ALTERAR");

// The largest column total a declaration can carry.
const Valor Limite_Valores = Valor::deBruto(9999999999999900LL);
// Serves three cases: a column total past the limit, a stored amount damaged in another way than
// not being a number, and a calculation that overflows.
const QString Codigo_Total_Fora_Da_Faixa = QStringLiteral("001455");
const QString Codigo_Nao_Numero = QStringLiteral("001464");

struct Falha_Banco
{
    long numero;
    QString descricao;
};

// Turns a Qt error into the number and text that Relata_Falha takes, so database failures are
// reported like the others.
Falha_Banco Falha_De(const QSqlError &erro)
{
    const RuntimeError::Error e = RuntimeError::fromSql(erro);
    return {e.number, e.description};
}

// A stored amount in the regional notation; a damaged one (a row written by
// another program) as it stands, in full digits or its stored text, for its
// field to show and its check to refuse.
QString Texto_Valor(const QVariant &guardado)
{
    const Campo_Entrega::Leitura lido = Campo_Entrega::Le_Valor(guardado);
    return lido.Mostrado();
}

}

// Gathers the amount columns from three sources in turn: number fields, totals, and grid columns
// with a format. The first source to name a column wins, so one that is both a field and a total
// appears once, under the field's caption.
QList<std::pair<QString, QString>> Lista_Registros::Colunas_Valor(const Descricao_Lista &d)
{
    QList<std::pair<QString, QString>> colunas;
    const auto inclui = [&colunas](const QString &coluna, const QString &legenda) {
        for (const auto &c : std::as_const(colunas))
            if (c.first == coluna)
                return;
        colunas.append({coluna, legenda});
    };
    // A total that the grid does not show has no caption to borrow and goes by its column name.
    const auto legenda_grade = [&d](const QString &coluna) {
        for (const Coluna_Grade &c : d.colunas)
            if (c.coluna == coluna)
                return c.legenda;
        return coluna;
    };
    for (const Campo_Lista &c : d.campos)
        if (c.tipo == Campo_Lista::Numero)
            inclui(c.coluna, c.legenda);
    for (const QString &coluna : d.totais)
        inclui(coluna, legenda_grade(coluna));
    for (const Coluna_Grade &c : d.colunas)
        if (!c.formato.isEmpty())
            inclui(c.coluna, c.legenda);
    return colunas;
}

namespace {

// The kind of failure is recognised by its description text, so an overflow has to carry exactly
// the text that estouro() gives.
bool Estouro(const FalhaCalculo &falha)
{
    return falha.descricao() == FalhaCalculo::estouro().descricao();
}

}

Lista_Registros::Lista_Registros(Descricao_Lista descricao) : m_descricao(std::move(descricao))
{
    // Reads the member, as the parameter has already been moved from.
    m_lista.setKeyColumn(m_descricao.chave);
}

// When the description points at a global, that variable is the mode and lists sharing it share
// the mode; otherwise the list keeps its own. The choice must match the one in Define_Modo.
QString Lista_Registros::Modo() const
{
    return m_descricao.modo ? *m_descricao.modo : m_modoLocal;
}

void Lista_Registros::Define_Modo(const QString &modo)
{
    (m_descricao.modo ? *m_descricao.modo : m_modoLocal) = modo;
}

// ---------------------------------------------------------------- loading

bool Lista_Registros::Carrega_Lista()
{
    // The edit state is dropped before anything can fail, so a list that does not load is not left
    // in the middle of an edit.
    Define_Modo(Grid);
    m_editando = false;
    // The current sheet is copied once; filters, inserts and sums use this copy even if the global
    // moves on to another sheet.
    m_ficha = VarPublica::Ficha_Corrente;
    // The title is set before the first possible failure because the error reports below carry it.
    m_titulo = Geral::Obtem_Atributo_Ficha(m_ficha, 2).toString().trimmed();
    const QSqlDatabase db = Banco::db();
    // A sheet number outside the array gives an empty name, which ends in the missing table report
    // below instead of an index out of bounds.
    const QString tabela = m_descricao.ficha >= 0 && m_descricao.ficha < int(VarPublica::Tabela_Ficha.size())
                               ? VarPublica::Tabela_Ficha[m_descricao.ficha]
                               : QString();
    const QString nome = Schema::tabelaSegura(db, tabela);
    if (nome.isEmpty()) {
        Relata_Falha(RuntimeError::TableNotFound, QStringLiteral("Tabela inexistente: ") + tabela,
                     QStringLiteral("Carrega_Lista"));
        return false;
    }
    m_tabela = tabela;
    // Without the layout no typed amount could be checked: the list is not
    // loaded, and nothing can be added to it.
    try {
        m_leiaute = Leiaute_Campos::Da_Lista(m_ficha);
    } catch (const RuntimeError::Raised &e) {
        Relata_Falha(e.error.number, e.error.description, QStringLiteral("Carrega_Lista"));
        return false;
    }

    // The grid's columns in its order, then the others, so that the cell
    // formats of the form Tag find their columns by index.
    QStringList selecao;
    for (const Coluna_Grade &c : std::as_const(m_descricao.colunas))
        selecao << Schema::colunaSegura(db, tabela, c.coluna);
    for (const QString &c : Schema::colunas(db, tabela)) {
        // Both sides are compared in the form colunaSegura returns, so a grid column is not
        // selected a second time.
        const QString segura = Schema::colunaSegura(db, tabela, c);
        if (!selecao.contains(segura))
            selecao << segura;
    }
    // SQLite does not list rowid among a table's columns, so it is asked for by name; Seq_Da_Linha
    // could not read the key otherwise.
    if (m_descricao.chave == u"rowid")
        selecao << QStringLiteral("rowid");
    // A column the table lacks comes back as an empty name, so this one test covers the whole
    // grid.
    if (selecao.contains(QString())) {
        Relata_Falha(RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente em ") + tabela,
                     QStringLiteral("Carrega_Lista"));
        return false;
    }
    const Filtro filtro = Filtro_Lista(db);
    if (filtro.condicao.isEmpty()) {
        Relata_Falha(RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente em ") + tabela,
                     QStringLiteral("Carrega_Lista"));
        return false;
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(selecao.join(QStringLiteral(", ")), nome, filtro.condicao);
    const QVariantList valores = filtro.valores;
    QStringList ordem = m_descricao.ordem;
    // The key comes last to settle ties, which keeps equal rows in the same sequence at every
    // refresh.
    ordem << m_descricao.chave;
    sql += QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "));

    if (!m_lista.setRecordSource(db, sql, valores)) {
        const Falha_Banco f = Falha_De(m_lista.error());
        Relata_Falha(f.numero, f.descricao, QStringLiteral("Carrega_Lista"));
        return false;
    }
    // N is repaired every time the list is opened.
    TransactionScope escopo(db);
    // The commit is tried only once the renumbering has worked. A failure is rolled back and
    // reported, but the rows are still shown and the load still counts as done.
    if (!Renumera(Grid) || !escopo.commit()) {
        escopo.rollback();
        Relata_Falha(RuntimeError::fromSql(db.lastError()).number, db.lastError().text(),
                     QStringLiteral("Renumera_Lista"));
    }
    m_lista.refresh();
    return true;
}

// Builds the condition that marks the rows of this list, by parent key or by declaration, and by
// sheet when the table serves several. The values stand in the order of their question marks: a
// parent list kept by sheet binds the parent first, then the sheet. Loading and the duplicate
// search share it, so both see the same rows.
Lista_Registros::Filtro Lista_Registros::Filtro_Lista(const QSqlDatabase &db) const
{
    Filtro f;
    if (!m_descricao.pai.isEmpty()) {
        const QString pai = Schema::colunaSegura(db, m_tabela, m_descricao.pai);
        // An empty condition is the sign of a missing parent column, and Carrega_Lista refuses to
        // load on it.
        if (pai.isEmpty())
            return f;
        f.condicao = pai + QStringLiteral(" = ?");
        // With no function to give the parent a null is bound, and in SQL an equality with null
        // matches no row.
        f.valores << (m_descricao.valorPai ? m_descricao.valorPai() : QVariant());
    } else {
        f.condicao = QStringLiteral("In_Declaracao = ?");
        f.valores << User_Types_Public::Declaracao_Corrente.In_Declaracao;
    }
    if (m_descricao.porFicha) {
        f.condicao += QStringLiteral(" AND In_Ficha = ?");
        f.valores << m_ficha;
    }
    return f;
}

// A table without a key column of its own is walked by SQLite's rowid.
QString Lista_Registros::Coluna_Chave(const QSqlDatabase &db) const
{
    if (m_descricao.chave == u"rowid")
        return QStringLiteral("rowid");
    return Schema::colunaSegura(db, m_tabela, m_descricao.chave);
}

// The family's own block is asked first and overrides the count, so a list may refuse a new row
// well below its limit.
bool Lista_Registros::Pode_Incluir() const
{
    if (m_descricao.bloqueiaInclusao && m_descricao.bloqueiaInclusao(*this))
        return false;
    return Quantidade() < m_descricao.limite;
}

// Finds a row again by key, since its position can change after a save or a refresh. Gives -1 when
// no row holds the key.
int Lista_Registros::Linha_Do_Seq(int seq) const
{
    for (int i = 0; i < m_lista.rowCount(); ++i)
        if (Seq_Da_Linha(i) == seq)
            return i;
    return -1;
}

int Lista_Registros::Seq_Da_Linha(int linha) const
{
    return m_lista.value(linha, m_descricao.chave).toInt();
}

bool Lista_Registros::Renumera(const QString &modo)
{
    // Without a number column there is nothing to write: grid mode succeeds at once and the other
    // modes just read the rows again.
    if (m_descricao.numero.isEmpty())
        return modo.toUpper() == Grid || m_lista.refresh();
    return Rotinas_Cabecao::Renumera_Lista(m_lista, modo, m_tabela, m_descricao.numero, m_descricao.chave);
}

// ---------------------------------------------------------------- editing

void Lista_Registros::Inclui_Registro()
{
    // Navigation stays off until the edit is saved or cancelled; those two paths turn it on again.
    Geral::Habilita_Navegacao(false);
    m_pendente.clear();
    if (m_descricao.inicial)
        m_descricao.inicial(m_pendente);
    // Zero stands for a row not stored yet, so the duplicate search, which leaves out the edited
    // key, has no stored row of its own to skip.
    m_seqEditado = m_nEditado = 0;
    m_danificadosEditados.clear();
    m_editando = true;
    m_falha.reset();
    Define_Modo(Incluir);
}

bool Lista_Registros::Altera_Registro(int linha)
{
    // A row out of range is turned away before any state changes, so an edit already open is left
    // as it was.
    if (linha < 0 || linha >= Quantidade())
        return false;
    Geral::Habilita_Navegacao(false);
    // Besides filling the form, this copy keeps the old amounts, which Verifica_Limite_Legal takes
    // out of the column total.
    m_pendente = Registro_Da_Linha(linha);
    m_seqEditado = Seq_Da_Linha(linha);
    m_nEditado = m_descricao.numero.isEmpty() ? 0 : m_pendente.value(m_descricao.numero).toInt();
    m_danificadosEditados.clear();
    // Indexed by column so that No_Padrao and Critica_Faixa can tell a damaged amount left
    // untouched from one typed anew.
    for (const Valor_Danificado &d : Danificados_Da_Linha(linha))
        m_danificadosEditados.insert(d.coluna, d);
    m_editando = true;
    m_falha.reset();
    Define_Modo(Alterar);
    return true;
}

// Only the columns of number fields are put in regional notation; the others keep their plain
// text, a number column without a field included.
Registro Lista_Registros::Registro_Da_Linha(int linha) const
{
    QSet<QString> numeros;
    for (const Campo_Lista &c : m_descricao.campos)
        if (c.tipo == Campo_Lista::Numero)
            numeros << c.coluna;
    const QSqlRecord linhaLista = m_lista.record(linha);
    Registro r;
    for (int i = 0; i < linhaLista.count(); ++i)
        r.insert(linhaLista.fieldName(i), numeros.contains(linhaLista.fieldName(i)) ? Texto_Valor(linhaLista.value(i))
                                                                                   : linhaLista.value(i).toString());
    return r;
}

void Lista_Registros::Cancela_Edicao()
{
    // Read before the mode goes back to GRID, which would make every cancelled edit look like an
    // addition.
    const bool adicao = Modo() != Alterar;
    Define_Modo(Grid);
    m_editando = false;
    m_pendente.clear();
    m_danificadosEditados.clear();
    m_falha.reset();
    if (adicao)
        m_lista.refresh();
    Geral::Habilita_Navegacao(true);
}

// Checks one amount in a fixed order: damaged and untouched, blank, then range and mask. No value
// means the amount passes or the field is not a number.
std::optional<Falha_Lista> Lista_Registros::Critica_Faixa(const Campo_Lista &campo, const QString &valor) const
{
    if (campo.tipo != Campo_Lista::Numero)
        return std::nullopt;
    // Before the blank: a lone tab stored is no blank.
    const auto danificado = m_danificadosEditados.constFind(campo.coluna);
    // Only the text exactly as it was stored is refused here; once the user types something else,
    // the ordinary check below decides.
    if (danificado != m_danificadosEditados.cend() && valor == danificado->texto)
        return Falha_Lista{danificado->falha == Campo_Entrega::Falha::Nao_Numero ? Codigo_Nao_Numero
                                                                                : Codigo_Total_Fora_Da_Faixa,
                           campo.coluna, std::nullopt};
    // A blank is within range. Whether the field must be filled is for the family's checks to say.
    if (valor.trimmed().isEmpty())
        return std::nullopt;
    // The delivery file's field the value goes into, when the layout has it.
    const auto leiaute = m_leiaute.constFind(campo.coluna.toLower());
    const QString mascara = Padrao_Numero(campo);
    // A column the layout does not know is passed as a null pointer, so the typed text is still
    // checked against the mask.
    const std::optional<Leiaute_Campos::Recusa> recusa =
        Leiaute_Campos::Critica_Digitado(valor, leiaute == m_leiaute.cend() ? nullptr : &*leiaute, mascara);
    if (!recusa)
        return std::nullopt;
    return Falha_Lista{recusa->codigo, campo.coluna, recusa->maior};
}

QString Lista_Registros::Padrao_Numero(const Campo_Lista &campo)
{
    return campo.mascara.isEmpty() ? Formato_Padrao_Grade : campo.mascara;
}

// Rounds the typed amounts to their masks, so that what is checked and saved is the figure shown.
// Under a mask with two decimals, 10,458 becomes 10,46. Columns missing from the record are not
// added.
Registro Lista_Registros::No_Padrao(const Registro &valores) const
{
    Registro linha = valores;
    for (const Campo_Lista &c : m_descricao.campos) {
        const auto valor = linha.find(c.coluna);
        if (c.tipo != Campo_Lista::Numero || valor == linha.end())
            continue;
        // A damaged stored amount still as its field shows it goes to its check as it stands.
        const auto danificado = m_danificadosEditados.constFind(c.coluna);
        if (danificado != m_danificadosEditados.cend() && *valor == danificado->texto)
            continue;
        Valor lido;
        // Text that is no number is left as typed, so that Critica_Faixa refuses what the user
        // really wrote.
        if (Valor::tentaLer(*valor, lido) != Mascara::Leitura::Numero)
            continue;
        try {
            const Valor mostrado = lido.arredondaMascara(Padrao_Numero(c));
            // The text is replaced only when rounding changes the figure, so an amount that
            // already fits keeps the form it was typed in.
            if (mostrado != lido)
                *valor = mostrado.texto();
        } catch (const FalhaCalculo &) {
            // Rounded past what an amount holds: far beyond the range, as it stands.
        }
    }
    return linha;
}

// Covers the totals and formatted grid columns as well as the fields, so damage in a column the
// form cannot edit is found too.
QList<Lista_Registros::Valor_Danificado> Lista_Registros::Danificados_Da_Linha(int linha) const
{
    QList<Valor_Danificado> danificados;
    const QSqlRecord registro = m_lista.record(linha);
    for (const auto &[coluna, legenda] : Colunas_Valor(m_descricao)) {
        const int indice = registro.indexOf(coluna);
        if (indice < 0)
            continue;
        const Campo_Entrega::Leitura lido = Campo_Entrega::Le_Valor(registro.value(indice));
        if (!lido.Danificado())
            continue;
        // The row is named by its stored number, or by its position when that is missing or not
        // positive: the fifth row with number 0 is reported as 5.
        const int numero = m_descricao.numero.isEmpty() ? linha + 1 : registro.value(m_descricao.numero).toInt();
        danificados << Valor_Danificado{numero > 0 ? numero : linha + 1, coluna, legenda, lido.texto, lido.falha};
    }
    return danificados;
}

QList<Lista_Registros::Valor_Danificado> Lista_Registros::Danificados() const
{
    QList<Valor_Danificado> danificados;
    for (int i = 0; i < m_lista.rowCount(); ++i)
        danificados << Danificados_Da_Linha(i);
    return danificados;
}

// Stops at the first refusal and leaves it in m_falha with its column. The order is ranges, then
// the family's checks, then the column limits, so the later ones work on amounts already known to
// be readable.
bool Lista_Registros::Valida_Registro(const Registro &valores)
{
    m_falha.reset();
    // Each amount within the declaration's range before any check reads it.
    for (const Campo_Lista &c : m_descricao.campos)
        if (std::optional<Falha_Lista> falha = Critica_Faixa(c, valores.value(c.coluna))) {
            Mensagem(falha->codigo, 16, falha->valor);
            // Moved only after the message has used its code and value.
            m_falha = std::move(falha);
            return false;
        }
    if (!m_descricao.criticas)
        return true;
    for (const Critica_Lista &c : m_descricao.criticas(*this)) {
        if (!c.falha(valores))
            continue;
        const std::optional<QString> valor = c.valor ? c.valor(valores) : std::nullopt;
        // A notice informs and lets the checks go on; it never refuses the row.
        if (c.aviso) {
            Mensagem(c.codigo, MessageService::vbInformation, valor);
            continue;
        }
        // A question refuses the row unless the answer is Yes. With naoPorPadrao the second
        // button, No, is the default, so a hasty Enter does not accept.
        if (c.pergunta) {
            const int padrao = c.naoPorPadrao ? MessageService::vbDefaultButton2 : MessageService::vbDefaultButton1;
            if (Mensagem(c.codigo, MessageService::vbYesNo + MessageService::vbQuestion + padrao, valor) == MessageService::vbYes)
                continue;
        } else {
            Mensagem(c.codigo, MessageService::vbCritical, valor);
        }
        m_falha = Falha_Lista{c.codigo, c.campo, valor};
        if (c.substituto)
            m_falha->substituto = c.substituto(valores);
        return false;
    }
    // Here true means refusal: the total is past the limit or could not be read.
    for (const QString &coluna : m_descricao.limites)
        if (Verifica_Limite_Legal(coluna, Valor::leLeniente(valores.value(coluna))))
            return false;
    return true;
}

// Puts zero in the columns the family locks. The set is worked out from the values as received, so
// zeroing one column does not change which others are locked.
Registro Lista_Registros::Com_Travados(const Registro &valores) const
{
    Registro linha = valores;
    if (m_descricao.travados)
        for (const QString &coluna : m_descricao.travados(valores))
            linha.insert(coluna, QStringLiteral("0"));
    return linha;
}

// Recusado means no edit was open or a check said no, Falhou that something broke on the way. An
// open edit stays open in both cases, so the user can correct and confirm again.
Lista_Registros::Resultado Lista_Registros::Confirma_Registro(const Registro &campos)
{
    if (!m_editando)
        return Resultado::Recusado;
    // A calculation of the family's that fails on the way leaves the row
    // pending: nothing of it was written (Grava rolls back its own).
    try {
        return Confirma(campos);
    } catch (const FalhaCalculo &falha) {
        Relata_Calculo(falha, QStringLiteral("Confirma_Registro"));
    }
    return Resultado::Falhou;
}

// The row takes its final form before it is checked: locks, the family's adjustments, then
// rounding. Validating any earlier would approve values other than those Grava receives.
Lista_Registros::Resultado Lista_Registros::Confirma(const Registro &campos)
{
    const Registro valores = Com_Travados(campos);
    // The fields the family locks for the row hold what it says, however they were filled.
    Registro linha = valores;
    // Only the changes made to the row matter here; the returned list of columns is not used.
    if (m_descricao.ajusta)
        m_descricao.ajusta(linha, QString(), *this);
    linha = No_Padrao(linha);
    try {
        if (!Valida_Registro(linha))
            return Resultado::Recusado;
    } catch (const RuntimeError::Raised &falha) {
        Relata_Falha(falha.error.number, falha.error.description, QStringLiteral("Valida_Registro"));
        return Resultado::Falhou;
    }
    VarPublica::Mensagens_Ativas = -1;
    if (!Grava(linha))
        return Resultado::Falhou;
    // The mode changes only after Grava, which reads it to choose between INSERT and UPDATE and
    // whose hooks read it too.
    Define_Modo(Grid);
    m_editando = false;
    m_pendente.clear();
    m_danificadosEditados.clear();
    Geral::Habilita_Navegacao(true);
    return Resultado::Gravado;
}

// Turns the form's text into what is bound: number fields become a double, marks become 1 for the
// text 1 and 0 for anything else, a blank included. A column without such a field is bound as
// text.
QVariant Lista_Registros::Valor_Coluna(const QString &coluna, const QString &texto) const
{
    for (const Campo_Lista &c : m_descricao.campos)
        if (c.coluna == coluna && c.tipo == Campo_Lista::Numero)
            return Valor::leLeniente(texto).paraDouble();
        else if (c.coluna == coluna && c.tipo == Campo_Lista::Marca)
            return texto.trimmed() == u"1" ? 1 : 0;
    return texto;
}

// Writes the row, its dependent rows and the numbering as one unit: either all of it is committed
// or none stays. It returns false after reporting the failure itself.
bool Lista_Registros::Grava(const Registro &valores)
{
    Registro linha = valores;
    if (m_descricao.completa)
        m_descricao.completa(linha, *this);
    const bool inclusao = Modo() != Alterar;
    const QSqlDatabase db = Banco::db();
    const QString nome = Schema::tabelaSegura(db, m_tabela);

    QStringList colunas;
    QVariantList dados;
    for (auto it = linha.cbegin(); it != linha.cend(); ++it) {
        // Identity columns are never taken from the form. An insert adds those it needs below, and
        // an update leaves them alone, so an edit cannot move a row to another parent, sheet or
        // declaration.
        if (it.key() == m_descricao.chave || it.key() == u"In_Declaracao" || it.key() == m_descricao.numero
            || it.key() == u"In_Ficha" || (!m_descricao.pai.isEmpty() && it.key() == m_descricao.pai))
            continue;
        const QString coluna = Schema::colunaSegura(db, m_tabela, it.key());
        if (coluna.isEmpty())
            continue;   // a value the form holds that the table does not keep
        // Names and values grow in step, because the placeholders are bound by position alone.
        colunas << coluna;
        dados << Valor_Coluna(it.key(), it.value());
    }
    QString sql;
    if (inclusao) {
        if (m_descricao.pai.isEmpty()) {
            colunas << QStringLiteral("In_Declaracao");
            dados << User_Types_Public::Declaracao_Corrente.In_Declaracao;
        } else {
            colunas << Schema::colunaSegura(db, m_tabela, m_descricao.pai);
            dados << (m_descricao.valorPai ? m_descricao.valorPai() : QVariant());
        }
        if (!m_descricao.numero.isEmpty()) {
            colunas << Schema::colunaSegura(db, m_tabela, m_descricao.numero);
            // The new row goes after the present ones: with three rows it gets 4. The renumbering
            // below has the final say.
            dados << Quantidade() + 1;
        }
        if (m_descricao.porFicha) {
            colunas << QStringLiteral("In_Ficha");
            dados << m_ficha;
        }
        // One question mark for each column: three columns give "?, ?, ?".
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(nome, colunas.join(QStringLiteral(", ")),
                       QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    } else {
        QStringList atribuicoes;
        for (const QString &c : std::as_const(colunas))
            atribuicoes << c + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(nome, atribuicoes.join(QStringLiteral(", ")), Coluna_Chave(db));
        // The key is bound last, as its question mark comes after those of the SET part.
        dados << m_seqEditado;
    }

    TransactionScope escopo(db);
    QSqlQuery q(db);
    bool ok = escopo.active() && q.prepare(sql);
    for (const QVariant &v : std::as_const(dados))
        q.addBindValue(v);
    ok = ok && q.exec();
    QSqlError erro = q.lastError();
    std::optional<FalhaCalculo> calculo;
    // SQLite gives the rowid of the new row, so the key column must be an alias of it. It is set
    // before aposGravar, whose dependent rows need it.
    if (ok && inclusao)
        m_seqEditado = q.lastInsertId().toInt();
    if (ok && m_descricao.aposGravar) {
        // Failures of the hook are caught here so that they reach the rollback below instead of
        // leaving with the transaction open.
        try {
            ok = m_descricao.aposGravar(linha, m_seqEditado, *this);
        } catch (const RuntimeError::Raised &) {
            ok = false;
        } catch (const FalhaCalculo &falha) {
            ok = false;
            // Kept until after the rollback, because a calculation failure has its own message and
            // not a database number.
            calculo = falha;
        }
        if (!ok)
            erro = db.lastError().isValid() ? db.lastError()
                                            : QSqlError(QStringLiteral("Registros dependentes não gravados"), QString(),
                                                        QSqlError::StatementError);
    }
    // The numbering reads the rows anew by itself; the grid's rows are run
    // again once, after the commit.
    if (ok && !Renumera(Grid)) {
        ok = false;
        erro = db.lastError().isValid() ? db.lastError() : m_lista.error();
    }
    if (ok && !escopo.commit()) {
        ok = false;
        erro = QSqlError(escopo.lastError(), escopo.lastError(), QSqlError::TransactionError);
    }
    if (!ok) {
        escopo.rollback();
        // The inserted row is gone, so its key is forgotten; a second try starts again as a row
        // not yet stored.
        if (inclusao)
            m_seqEditado = 0;
        m_lista.refresh();
        if (calculo) {
            Relata_Calculo(*calculo, QStringLiteral("Confirma_Registro"));
            return false;
        }
        const Falha_Banco f = Falha_De(erro);
        Relata_Falha(f.numero, f.descricao, QStringLiteral("Confirma_Registro"));
        return false;
    }
    m_lista.refresh();
    // The global takes the key only after the commit, so it never points at a row that was rolled
    // back.
    if (m_descricao.corrente)
        *m_descricao.corrente = m_seqEditado;
    return true;
}

bool Lista_Registros::Exclui_Registro(int linha)
{
    // The mode returns to GRID even when the row does not exist or the user declines.
    Define_Modo(Grid);
    if (linha < 0 || linha >= Quantidade())
        return false;
    if (Mensagem(m_descricao.exclusao, MessageService::vbYesNo + MessageService::vbQuestion) != MessageService::vbYes)
        return false;
    const QSqlDatabase db = Banco::db();
    TransactionScope escopo(db);
    QSqlQuery q(db);
    // Each step runs only if the one before it worked: no delete is prepared without an active
    // transaction.
    bool ok = escopo.active()
              && q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                               .arg(Schema::tabelaSegura(db, m_tabela), Coluna_Chave(db)));
    q.addBindValue(Seq_Da_Linha(linha));
    ok = ok && q.exec();
    QSqlError erro = q.lastError();
    // Renumbered inside the same transaction, so a failure here brings the deleted row back.
    if (ok && !Renumera(Grid)) {
        ok = false;
        erro = db.lastError();
    }
    if (ok && !escopo.commit()) {
        ok = false;
        erro = QSqlError(escopo.lastError(), escopo.lastError(), QSqlError::TransactionError);
    }
    if (!ok)
        escopo.rollback();
    // Read again on both paths: after a rollback the grid has to show the row that is still there.
    m_lista.refresh();
    if (!ok) {
        const Falha_Banco f = Falha_De(erro);
        Relata_Falha(f.numero, f.descricao, QStringLiteral("Exclui_Registro"));
    }
    return ok;
}

// ---------------------------------------------------------------- checks

bool Lista_Registros::Existe_Duplicado(const QList<Igual> &iguais) const
{
    // Looks among the rows of this same list for one that meets all the equalities together, other
    // than the row being edited. The bound values follow the text: filter, edited key, then the
    // equalities.
    const QSqlDatabase db = Banco::db();
    const Filtro filtro = Filtro_Lista(db);
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND %3 <> ?")
                      .arg(Schema::tabelaSegura(db, m_tabela), filtro.condicao, Coluna_Chave(db));
    QVariantList valores = filtro.valores;
    valores << m_seqEditado;
    for (const Igual &i : iguais) {
        // The prefix, six characters long, asks for a comparison of the first eight characters
        // only, cut on both sides: ABCDEFGH01 then matches ABCDEFGH99.
        const bool raiz = i.coluna.startsWith(u"left8:");
        const QString coluna = Schema::colunaSegura(db, m_tabela, raiz ? i.coluna.mid(6) : i.coluna);
        // A missing column or a failed query throws instead of answering that there is no
        // duplicate; Confirma catches it and the row is not saved.
        if (coluna.isEmpty())
            throw RuntimeError::Raised({RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: ") + i.coluna});
        sql += raiz ? QStringLiteral(" AND substr(%1, 1, 8) = ?").arg(coluna) : QStringLiteral(" AND %1 = ?").arg(coluna);
        valores << (raiz ? i.valor.left(8) : i.valor);
    }
    QSqlQuery q(db);
    q.prepare(sql + QStringLiteral(" LIMIT 1"));
    for (const QVariant &v : std::as_const(valores))
        q.addBindValue(v);
    if (!q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return q.next();
}

bool Lista_Registros::Existe_Pais_Duplicado(const QString &codigoPais) const
{
    // Passes the row's number and not its key, so it suits lists with a number column; a new row
    // passes 0. The sheet goes along only when the table is kept by sheet.
    return Criticas::Existe_Pais_Duplicado(codigoPais, m_tabela, User_Types_Public::Declaracao_Corrente.In_Declaracao,
                                           m_nEditado, m_descricao.porFicha ? m_ficha : QString());
}

// Tests the total the column would have after the save. With 900 stored, an old amount of 100 and
// a new one of 250, the figure tested is 1050. A total equal to the limit still passes.
bool Lista_Registros::Verifica_Limite_Legal(const QString &coluna, const Valor &novo)
{
    bool excede = false;
    try {
        QList<RetornaDados::Condicao> condicao;
        if (m_descricao.porFicha)
            condicao << RetornaDados::Condicao{QStringLiteral("In_Ficha"), m_ficha};
        const Valor total = LimLegal::Soma_Campo_Ficha(m_tabela, coluna, condicao);
        // The old amount is taken out only when altering, as the stored total already holds it; a
        // new row has none.
        const Valor anterior = Modo() == Alterar ? Valor::leLeniente(m_pendente.value(coluna)) : Valor();
        excede = total - anterior + novo > Limite_Valores;
    } catch (const FalhaCalculo &) {
        // A sum too large to be calculated is past the limit as well.
        excede = true;
    } catch (const RuntimeError::Raised &falha) {
        Relata_Falha(falha.error.number, falha.error.description, QStringLiteral("Verifica_Limite_Legal"));
        // A total that cannot be read refuses the row; the error has been reported, so no range
        // message follows.
        return true;
    }
    if (excede) {
        // A column total: the message of a line's total would show its
        // placeholder, since a column has no line number to fill it.
        Mensagem(Codigo_Total_Fora_Da_Faixa);
        m_falha = Falha_Lista{Codigo_Total_Fora_Da_Faixa, coluna, std::nullopt};
    }
    return excede;
}

// ---------------------------------------------------------------- totals

// The rows the grid holds, each stored amount read as every part of the
// program reads it: a column with a damaged value has no total, as a sum
// over it would be a figure its rows do not add up to.
QList<std::optional<Valor>> Lista_Registros::Totaliza_Colunas() const
{
    QList<std::optional<Valor>> totais;
    // With no rows the result is an empty list, not a zero for each column.
    if (m_lista.rowCount() == 0)
        return totais;
    const QSqlRecord campos = m_lista.record();
    for (const QString &coluna : m_descricao.totais) {
        const int indice = campos.indexOf(coluna);
        if (indice < 0) {
            Relata_Falha(RuntimeError::ItemNotFound, QStringLiteral("Coluna inexistente: ") + coluna,
                         QStringLiteral("Totaliza_Colunas"));
            // An empty place is kept for the missing column, so that each total stays at the index
            // of its column in the description.
            totais << std::nullopt;
            continue;
        }
        Soma_Armazenada soma;
        for (int i = 0; i < m_lista.rowCount(); ++i) {
            const Campo_Entrega::Leitura lido = Campo_Entrega::Le_Valor(m_lista.data(m_lista.index(i, indice)));
            if (const std::optional<Valor> montante = lido.Montante()) {
                soma.soma(*montante);
            } else {
                // Marks the sum as having no figure; the remaining rows could not change that, so
                // the loop ends.
                soma.somaSemFigura();
                break;
            }
        }
        totais << soma.valor();
    }
    return totais;
}

// ---------------------------------------------------------------- messages

int Lista_Registros::Mensagem(const QString &codigo, int estilo, const std::optional<QString> &valor,
                              const QString &detalhe) const
{
    VarPublica::Mensagens_Ativas = -1;
    return Geral::Exibe_Mensagem(codigo, estilo, m_titulo, valor, std::nullopt, std::nullopt, std::nullopt, Modo(),
                                 QString(), detalhe);
}

void Lista_Registros::Relata_Calculo(const FalhaCalculo &falha, const QString &rotina) const
{
    // An overflow becomes the range message, which the user can act on; other calculation failures
    // go to the error handler with the routine's name.
    if (Estouro(falha))
        Mensagem(Codigo_Total_Fora_Da_Faixa);
    else
        Relata_Falha(RuntimeError::TypeMismatch, falha.descricao(), rotina);
}

void Lista_Registros::Relata_Falha(long numero, const QString &descricao, const QString &rotina) const
{
    // Errors of this list leave through this one call, under the title that Carrega_Lista read for
    // the sheet.
    Formularios::Trata_Erro_Em(m_titulo, rotina, numero, descricao);
}
