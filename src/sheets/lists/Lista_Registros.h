#pragma once
#include "Descricao_Lista.h"
#include "platform/RecordSourceModel.h"
#include "sheets/model/Leiaute_Campos.h"
#include "sheets/model/Valor.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// The engine of a record list, without a window: the declaration's rows of
// the family's table in the family's order (ties by row key, so that N is
// stable), the row being added or changed, the mode word, the row limit, the
// checks that stop at the first failure, the legal limit and the numbering.
//
// A confirmed row and the renumbering it causes are one transaction level: a
// failure rolls both back, is reported through the central error routine,
// and leaves the list, the mode word and the pending row as they were, so the
// user can try again or cancel.
class Lista_Registros
{
public:
    explicit Lista_Registros(Descricao_Lista descricao);

    const Descricao_Lista &Descricao() const { return m_descricao; }
    // The rows, as the grid shows them: the grid's columns first, in its order,
    // then the table's other columns.
    RecordSourceModel &Modelo() { return m_lista; }
    const RecordSourceModel &Modelo() const { return m_lista; }
    QString Tabela() const { return m_tabela; }
    QString Titulo() const { return m_titulo; }
    // The sheet the list was opened for ("42" or "44" on a shared table).
    QString Ficha() const { return m_ficha; }
    QString Modo() const;

    // Binds the list to the open declaration's rows, mode "GRID", and numbers
    // it. False (reported) when the table or the database fails.
    bool Carrega_Lista();
    int Quantidade() const { return m_lista.rowCount(); }
    // Whether Incluir may start a row: below the row limit and not refused by the family.
    bool Pode_Incluir() const;

    // Starts a new row (mode "INCLUIR") or a change of the list's row `linha`
    // (mode "ALTERAR"); false when there is no such row.
    void Inclui_Registro();
    bool Altera_Registro(int linha);
    // The row being added or changed, as it was when it started.
    const Registro &Pendente() const { return m_pendente; }
    bool Editando() const { return m_editando; }
    // The key and list number of the row being changed (0 when adding; the key
    // of the row just added once it is written).
    int Seq_Editado() const { return m_seqEditado; }
    int N_Editado() const { return m_nEditado; }

    enum class Resultado { Gravado, Recusado, Falhou };
    // Checks the row the fields hold and writes it. Recusado: a check failed,
    // its message was shown and Falha_Corrente() names the field; Falhou: the
    // database or a calculation failed (reported). Both keep the row pending
    // and write nothing of it.
    Resultado Confirma_Registro(const Registro &valores);
    const std::optional<Falha_Lista> &Falha_Corrente() const { return m_falha; }
    // What the fields hold now, as the form hands it before a field's exit
    // check, for the checks that read the other fields (a CPF or a CNPJ by the
    // person's type).
    const Registro &Campos() const { return m_campos; }
    void Define_Campos(const Registro &campos) { m_campos = campos; }
    // The checks alone, in order, stopping at the first failure (message
    // shown): each amount's range (Critica_Faixa), then the family's.
    bool Valida_Registro(const Registro &valores);
    void Cancela_Edicao();
    // Asks 001460 and deletes the row on Yes; true when it was deleted.
    bool Exclui_Registro(int linha);

    // A row of the list as the fields hold it (amounts in the regional notation).
    Registro Registro_Da_Linha(int linha) const;
    // The list's row of a row key (-1 when it is not there).
    int Linha_Do_Seq(int seq) const;
    int Seq_Da_Linha(int linha) const;

    // Whether another row of the list than the one being changed has every
    // column equal to its value; a column written "left8:Col" compares the
    // first eight characters (a CNPJ's root).
    struct Igual
    {
        QString coluna;
        QString valor;
    };
    bool Existe_Duplicado(const QList<Igual> &iguais) const;
    // Whether another row holds the country, by its list number N (the country
    // sheets' own test).
    bool Existe_Pais_Duplicado(const QString &codigoPais) const;

    // An amount field's own check, as the writing checks its field: a value
    // beyond the declaration's range (-99.999.999.999,99 to
    // 999.999.999.999,99), or too long to be read as an amount at all, is
    // refused with 001455; one wider than the field of the delivery file with
    // 001462 (its "#1" the field's largest value); a negative one where the
    // field has no sign with 001463; a text that is no number with 001464.
    // A damaged stored amount of the row being changed, still as its field
    // shows it, is refused by its own kind (001455 or 001464), never read as
    // a typed figure ("1,234" is not 1,234). Shows nothing.
    std::optional<Falha_Lista> Critica_Faixa(const Campo_Lista &campo, const QString &valor) const;

    // The display pattern of a number field: its own, or the grid's standard
    // one. The field shows a figure by it, takes no more decimal places than
    // it shows, and the row keeps the figure it shows.
    static QString Padrao_Numero(const Campo_Lista &campo);
    // A row's number fields kept to their patterns, as the fields show them
    // (Valor::arredondaMascara): so that what is checked, written, summed and
    // carried in the delivery file is the figure the form shows, also for the
    // range check. A value no amount reads and a damaged stored value still
    // as its field shows it are left for their checks.
    Registro No_Padrao(const Registro &valores) const;

    // A stored value of the list that no amount reads (beyond an amount, or
    // no number at all): its row's number, the field's caption and the value
    // as it stands.
    struct Valor_Danificado
    {
        int registro = 0;
        QString coluna, legenda, texto;
        Campo_Entrega::Falha falha = Campo_Entrega::Falha::Nenhuma;
    };
    // The columns of a list that hold amounts, with their captions: the
    // number fields, the footer's totals and the grid's number patterns.
    static QList<std::pair<QString, QString>> Colunas_Valor(const Descricao_Lista &d);
    // The amount columns of a row whose stored values are damaged.
    QList<Valor_Danificado> Danificados_Da_Linha(int linha) const;
    QList<Valor_Danificado> Danificados() const;
    // Reports a calculation that failed while a row was checked or adjusted:
    // a result beyond the range of an amount with 001455, any other failure
    // through the central error routine.
    void Relata_Calculo(const FalhaCalculo &falha, const QString &rotina) const;

    // The legal limit of an amount column: the column's stored total without
    // the value the row being changed held, plus the new value, beyond
    // 999.999.999.999,99 shows 001455 (a column total's message) and gives true.
    bool Verifica_Limite_Legal(const QString &coluna, const Valor &novo);

    // The totals of the description's `totais` over the list's rows, each one
    // exact sum of the stored amounts; empty when the list has no row. A
    // column holding a damaged value (Danificados), or whose sum no amount
    // holds, has none.
    QList<std::optional<Valor>> Totaliza_Colunas() const;

    // The row with the columns the family locks for its values set to 0.
    Registro Com_Travados(const Registro &valores) const;

    // Shows a numbered message of the list (critical icon unless another
    // style is given), with the title and the mode word.
    int Mensagem(const QString &codigo, int estilo = 16, const std::optional<QString> &valor = std::nullopt,
                 const QString &detalhe = QString()) const;

private:
    // The rows of the list: the parent row's, or the open declaration's (and
    // the open sheet's on a shared table), as a condition and its values.
    struct Filtro
    {
        QString condicao;
        QVariantList valores;
    };
    Filtro Filtro_Lista(const QSqlDatabase &db) const;
    // The key column for SQL text ("" when the table has no such column).
    QString Coluna_Chave(const QSqlDatabase &db) const;
    Resultado Confirma(const Registro &campos);
    bool Grava(const Registro &valores);
    // The list's own numbering, when it has one.
    bool Renumera(const QString &modo);
    void Relata_Falha(long numero, const QString &descricao, const QString &rotina) const;
    void Define_Modo(const QString &modo);
    QVariant Valor_Coluna(const QString &coluna, const QString &texto) const;

    Descricao_Lista m_descricao;
    RecordSourceModel m_lista;
    QString m_tabela, m_titulo, m_ficha;
    Registro m_pendente, m_campos;
    bool m_editando = false;
    int m_seqEditado = 0, m_nEditado = 0;
    std::optional<Falha_Lista> m_falha;
    QString m_modoLocal;   // when the family has no public mode word
    QHash<QString, Leiaute_Campos::Campo> m_leiaute;   // the number fields of the delivery file, by column (lower case)
    // The row being changed's damaged amounts, by column, as its fields show
    // them: refused while they stand, never read again as a typed figure.
    QHash<QString, Valor_Danificado> m_danificadosEditados;
};
