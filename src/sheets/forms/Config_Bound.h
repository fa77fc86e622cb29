#pragma once
#include "sheets/lists/Descricao_Lista.h"
#include "sheets/model/Leiaute_Campos.h"
#include "sheets/model/Valor.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>

// The dependent record lists (sheets 23 to 26 of the current IPI
// establishment, 31 and 33 of the current export or import operation, 65 of
// the current consortium): one grid typed into row by row, whose columns come
// from the sheet's table and the column metadata delivered with it
// (DIC_CAMPOS_LISTA), and whose rows are the current parent row's. Everything
// here runs without a window; frmGenericoBound shows it.
namespace Config_Bound {

// The order a list shows its parent row's rows in, as SQL terms over its
// table's columns ("Va_Mercadoria_Insumo DESC"), before its key; empty for a
// sheet shown by its key alone. The lists number their rows in this order.
QString Ordem_Da_Ficha(const QString &ficha);

// ---- Column metadata ---------------------------------------------------------

// "Nome[40]": the caption and the width in characters (0 when the text has
// no brackets or the width is not a number above 0). Without a caption the
// field shows its own name.
struct Titulo_Coluna
{
    QString legenda;
    int largura = 0;
};
Titulo_Coluna Obtem_Titulo_Coluna(const std::optional<QString> &caption, const QString &campo);
// The mask code of a "Format" text: a number from -10 to 99, maybe in double
// quotes; anything else (absent, empty, out of range, not a number) is 0.
int Obtem_Codigo_Mascara(const std::optional<QString> &format);
// The value of the tag that starts with `chave` ("T1=", "Titulo=") among the
// bracketed tags of a text, "" when none.
QString Obtem_Valor_Marca(const QString &texto, const QString &chave);
// The band tags of a "Description": the texts it gives bands 1 and 2 and the
// band it places its column under (0: none). Tags are read from the first
// "[T" on, in any case.
struct Faixa_Campo
{
    QString t1, t2;
    int titulo = 0;
};
Faixa_Campo Le_Faixa_Titulo(const QString &description);

// The texts of a field's metadata row (none when the field has no row).
struct Metadado_Campo
{
    std::optional<QString> caption, format, description;
};

// ---- Masks -------------------------------------------------------------------

// The delivered masks by code (VarPublica::Tabela_Mascaras); "" out of range.
QString Mascara(int codigo);
// The mask of a column's code for a value: -1 the CPF mask for eleven
// characters, the CNPJ one for fourteen, else "@"; 0, -2 and -3 none.
QString Obtem_Mascara_Coluna(int codigo, const QString &valor);
// The input characters of a mask: its "#", "9", "0", "@" and, unless it
// begins with "@", its ".".
QString Mascara_Entrada(const QString &mascara);
int Conta_Digitos_Inteiros(const QString &mascara);
// Whether a typed amount is a number whose integer part (digits and minus
// signs before the comma) fits the integer places of the code's mask.
bool Valor_Cabe_Mascara(const QString &texto, int codigo);

// ---- The sheet's definition ----------------------------------------------------

enum class Papel { Oculta, Ordem, Dados };
enum class Alinhamento { Esquerda, Centro, Direita };

struct Coluna_Bound
{
    QString campo;              // the field the column is bound to
    QString legenda;
    Papel papel = Papel::Dados;
    int codigo = 0;             // mask code
    int largura = 0;            // width in characters (Dados)
    int pixels = 0;             // width on screen
    int entrada = 0;            // the most characters typed
    Alinhamento alinhamento = Alinhamento::Direita;
    int faixa = 0;              // title band 1 or 2, 0 none
};

struct Faixa_Titulo
{
    QString texto;              // in use when not blank
    int primeira = -1, ultima = -1;   // its first and last grid column
};

struct Definicao_Bound
{
    QString ficha, tabela, titulo;
    int limite = -1;            // -1: no row limit
    bool temN = false;
    QString autonumero;         // the table's AutoNumber key
    QStringList chaves;         // the leading key fields, in table order
    QList<Coluna_Bound> colunas;
    std::array<Faixa_Titulo, 2> faixas;
    bool tituloDuasLinhas = false;
    QString campoTotal;         // the totalled field ("" none)
    int colunaTotal = -1;       // the grid column of the total
    int colunaRotulo = -1;      // the grid column whose footer reads "TOTAL"
    QString ordem;              // the ORDER BY terms
    QStringList campos, tipos;  // the table's fields and their declared types, in order

    bool Rodape() const { return colunaTotal >= 0; }
    int Coluna_Do_Campo(const QString &campo) const;
};

// The definition of a table's grid: its fields in table order (N, In_Lider_64
// and Co_Pais_N get no column; key and AutoNumber fields hidden ones; "Ordem"
// before the first data column when the table has N), each data column by its
// metadata. A field the metadata lacks shows its name and its kind's width.
// False (with the reason) when the table or the metadata cannot be read.
bool Monta_Definicao(const QSqlDatabase &db, const QString &ficha, const QString &tabela, const QString &titulo,
                     int maxLinhas, Definicao_Bound &definicao, QString *erro = nullptr);
// The metadata rows of a table, by field (empty when the table has none).
QHash<QString, Metadado_Campo> Le_Metadados(const QSqlDatabase &db, const QString &tabela, QString *erro = nullptr);

// The rows of the list: one condition per leading key field, with the
// current parent row's key bound, joined by AND ("" when there is none).
struct Condicao
{
    QString texto;
    QVariantList valores;
};
Condicao Monta_Condicao(const Definicao_Bound &definicao);
// The value of a key field for the open sheet, and whether it names a row.
QVariant Valor_Chave(const QString &campo, const QString &ficha);

// ---- Typing ------------------------------------------------------------------

enum class Tipo_Celula { Numerico, Padrao, Sim_Nao, Texto };
Tipo_Celula Tipo_Da_Mascara(const QString &mascara);

// What a typed character becomes in a cell of a column code: the text to put
// in at the caret ("" refused; "0," for a comma typed first; "S" for "s").
// `texto` is the editor's text without its selection and `cursor` the caret
// in it.
QString Filtra_Tecla(int codigo, const QString &texto, int cursor, QChar tecla);

// The check of a cell as it is left: the value it keeps (an empty amount
// becomes "0", "-" alone "0", ",5" "0,5") or the message that refuses it
// ("" a silent refusal) with its "#1". An amount is checked by the entry rule
// of the record lists for its field of the delivery file (`campo`, when the
// layout has one): one message per kind (001455, 001462 naming the field's
// largest value, 001463, 001464); then by the places of its mask, and
// `excedeTotal` says whether it would take the footer total beyond its bound.
struct Critica
{
    bool aceito = true;
    QString valor;
    QString mensagem;
    std::optional<QString> parametro;   // the message's "#1"
};
Critica Critica_Celula(int codigo, const QString &ficha, const QString &valor,
                       const std::function<bool(const QString &)> &excedeTotal = {},
                       const Leiaute_Campos::Campo *campo = nullptr);

// The text a cell shows: "Sim"/"Não" for a yes/no answer, the value through
// its mask otherwise.
QString Formata_Celula(int codigo, const QString &valor);

// The most an amount column's total may reach.
constexpr Valor Limite_Total = Valor::deBruto(9'999'999'999'999'900);

// ---- The list ------------------------------------------------------------------

// The rows of the open sheet for its grid: the table's rows under the current
// parent row, in the sheet's order, then the line for a new row (unless the
// list is at its limit). Typing into a row keeps it pending; Confirma_Linha
// checks it and writes it.
class Lista_Bound : public QAbstractTableModel
{
public:
    explicit Lista_Bound(QObject *parent = nullptr);

    // Sets the list up for VarPublica::Ficha_Corrente: definition, code lists
    // of the drop-down columns, rows, numbering. False (reported) when the
    // database fails.
    bool Configura(const QString &ficha);
    const Definicao_Bound &Definicao() const { return m_def; }
    QString Ficha() const { return m_def.ficha; }

    int Quantidade() const { return int(m_linhas.size()); }
    bool Linha_Nova(int linha) const { return linha == Quantidade(); }
    bool No_Limite() const { return m_def.limite >= 0 && Quantidade() >= m_def.limite; }
    // The row being typed is the new-row line, and the list has room for one
    // more row after it (then a further line follows it).
    bool Nova_Pendente() const { return m_pendente >= 0 && m_pendente == Quantidade(); }
    bool Cabe_Outra() const { return m_def.limite < 0 || Quantidade() + 1 < m_def.limite; }
    // A row's stored values, by field ("" beyond the list).
    Registro Linha(int linha) const;
    QString Valor_Campo(int linha, const QString &campo) const;

    // The code lists of the drop-down columns: (code, name) in the list's order.
    QList<QPair<QString, QString>> Lista_Valores(int coluna) const { return m_listas.value(coluna); }

    // ---- The pending row
    int Linha_Pendente() const { return m_pendente; }
    bool Falha_Celula() const { return m_falhaCelula; }
    void Define_Falha_Celula(bool falha) { m_falhaCelula = falha; }
    // Checks a cell's typed text and, when accepted, puts it in the pending
    // row (the message of a refusal is shown). The value kept comes back.
    bool Digita(int linha, int coluna, const QString &texto);
    // Checks and writes the pending row.
    enum class Resultado { Nada, Gravada, Descartada, Recusada, Adiada, Falhou };
    Resultado Confirma_Linha();
    void Descarta_Pendente();

    // ---- Totals, numbering, deleting
    // The total of the list's stored rows, the row `excluida` left out (0
    // when there is none); nothing when a stored value, or the total, is
    // beyond what an amount holds.
    std::optional<Valor> Soma_Total_Lista(int excluida = -1) const;
    QString Texto_Total() const;
    bool Total_Excede_Limite(int linha, const QString &novo) const;
    bool Renumera_Linhas();
    // Confirms and deletes a row; the row the cursor goes to after it, or -1
    // when nothing was deleted.
    int Exclui_Linha(int linha);
    // Sheets 31 and 33: the operation's count of counterparts.
    bool Atualiza_Qtd_Remetentes();
    // Runs the list's query again.
    bool Recarrega();

    // The model
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool Carrega_Listas_Valores(const QSqlDatabase &db);
    bool Le_Linhas();
    Registro &Pendente();
    // The parts of a write: keys, order number, country order, blank row.
    bool Preenche_Chaves(Registro &linha) const;
    bool Linha_Vazia(const Registro &linha) const;
    bool Grava(Registro &linha, bool nova);
    QString Descreve_Quantia(int linha, const QString &campo, const QString &texto) const;
    void Avisa_Quantias_Fora_Do_Tipo() const;
    void Relata_Falha(long numero, const QString &descricao, const QString &rotina) const;
    int Mensagem(const QString &codigo, int estilo, const QString &texto = QString(),
                 const QString &detalhe = QString(), const std::optional<QString> &parametro = std::nullopt) const;

    Definicao_Bound m_def;
    QList<Registro> m_linhas;
    QHash<int, QList<QPair<QString, QString>>> m_listas;
    QHash<int, QHash<QString, QString>> m_nomes;
    int m_pendente = -1;
    Registro m_valoresPendentes;
    bool m_falhaCelula = false;
    QString m_sql;
    QVariantList m_valores;
    // The footer's total as stored, summed with the rows and with every
    // write, so that a row's check and the footer need no query; nothing
    // when a stored value (a damaged row) takes it beyond an amount.
    std::optional<Valor> m_total;
    // The stored amounts no amount reads (beyond an amount, or no number),
    // as the last reading found them: "Linha 1, coluna "Receita": 1000000000000000".
    QStringList m_foraDoTipo;
    bool m_foraDoTipoNaoNumero = false;   // the first of them is no number at all
    // The number fields of the delivery file, by field (lower case), for the
    // entry rule of the amounts; none when the layout could not be read, and
    // then nothing can be typed.
    std::optional<QHash<QString, Leiaute_Campos::Campo>> m_leiaute;
};

// ---- Outside readers ---------------------------------------------------------

// A field of the current consortium participation (VarPublica::
// Seq_Participacao_Corrente) in a table of sheet 64, an amount in the
// regional notation ("1234,5"); "" when the row is missing, the field is
// Null, or the table or field is not in the schema.
QString Obtem_Campo_Participacao_Consorcio(const QString &tabela, const QString &campo);

// The default answer of a blank yes/no cell: "N" when the cells before it in
// the row are filled (see the column kinds), else "".
QString Resposta_Padrao(const Lista_Bound &lista, int linha, int coluna);

}
