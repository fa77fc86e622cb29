#pragma once
#include "foundation/widgets/Formularios_Janela.h"
#include "sheets/lists/Lista_Registros.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <functional>

class FiltroCampos;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class RodapeTotais;
class Seletor_Arvore;
class QSortFilterProxyModel;
class QStackedWidget;
class QTableView;

// The one form of the record lists, laid out from a family's description: the
// title, the edit panel with the family's fields (Picture3), the browse grid
// (PicGrid), the Incluir / Alterar / Excluir buttons (panInclAltExc) and Ok /
// Cancelar (pancmdOkCancel), one of them shown at a time (panBotoes). The
// rules live in the engine (Lista_Registros); the form shows its rows and
// hands it what the fields hold.
class frmListaRegistros : public QWidget
{
    Q_OBJECT
public:
    explicit frmListaRegistros(Descricao_Lista descricao, QWidget *parent = nullptr);
    ~frmListaRegistros() override;

    Lista_Registros &Lista() { return m_lista; }
    // The input control of a column (nullptr when the family has none).
    QWidget *Campo(const QString &coluna) const { return m_campos.value(coluna); }
    // A code field's tree and the label naming its code (nullptr when it has none).
    Seletor_Arvore *Arvore(const QString &coluna) const { return m_arvores.value(coluna); }
    QLabel *Rotulo_Codigo(const QString &coluna) const { return m_rotulosCodigo.value(coluna); }
    // What the grid's footer shows under a column ("" when the list has no footer).
    QString Texto_Rodape(const QString &coluna) const;

    QLabel *lblTituloForm = nullptr;
    QWidget *Picture3 = nullptr, *PicGrid = nullptr, *panInclAltExc = nullptr, *pancmdOkCancel = nullptr;
    QPushButton *cmdIncluir = nullptr, *cmdAlterar = nullptr, *cmdExcluir = nullptr, *cmdOk = nullptr,
                *cmdCancelar = nullptr;
    QStackedWidget *panBotoes = nullptr;
    QTableView *grade = nullptr;

    void Inclui_Registro();
    void Altera_Registro();
    void Confirma_Registro();
    void Cancela_Edicao();
    void Exclui_Registro();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void Monta_Campos();
    QWidget *Cria_Campo(const Campo_Lista &c);
    // The field with what the family puts beside it: its tree button and the
    // code's label, or a fixed text.
    QWidget *Com_Anexos(const Campo_Lista &c, QWidget *campo);
    void Abre_Arvore(const Campo_Lista &c);
    void Escolhe_No(const Campo_Lista &c, const QString &texto);
    void Mostra_Nome_Codigo(const Campo_Lista &c, const QString &codigo);
    // The typed pattern complete: the field's own check.
    void Completa_Campo(const Campo_Lista &c);
    // Tells the family which row is current (-1: none).
    void Linha_Mudou(int linha);
    // A refused field takes the check's replacement value, when it gives one.
    void Substitui(const Falha_Lista &falha);
    void Monta_Grade();
    // The footer's totals read again; a failure (reported) leaves them as they were.
    void Atualiza_Totais();
    void Ajusta_Grade();
    // The columns' own widths and the floors the free-text ones may give up to.
    void Dimensiona_Colunas();
    // True when a column had to widen for the footer.
    bool Alarga_Colunas_Rodape();
    // The columns laid out within the grid's view, as far as their floors allow.
    void Encaixa_Colunas();
    void Ajusta_Altura_Cabecalho();
    // Whether a grid column holds free text (a name, a description, a code
    // with its name) rather than an amount, a number, a date, a CNPJ/CPF or the order.
    bool Coluna_Texto(int coluna) const;
    void Ajusta_Botoes();
    void Mostra_Edicao(bool editando);
    void Inicia_Edicao(int grupo, int estado);
    void Aplica_Bloqueios(const QStringList &outros = {});
    // The family's adjustment of the row being edited after `mudou` changed.
    void Ajusta_Edicao(const QString &mudou);
    // Locks at 0 the amounts the family does not allow for the values the
    // fields hold, and opens those it allows again.
    void Aplica_Travados();
    const Campo_Lista *Descricao_Campo(const QWidget *w) const;

    Registro Valores() const;
    QString Valor(const Campo_Lista &c) const;
    void Define(const Campo_Lista &c, const QString &valor);
    void Mostra_Registro(const Registro &r);
    // Narrows a choice list to the codes offered for the values of the row it
    // depends on (every code when `restrita` is false).
    void Restringe_Lista(const Campo_Lista &c, const Registro &linha, bool restrita);
    // The input mask the family gives a pattern field for the row's values.
    void Aplica_Mascara(const Campo_Lista &c, const Registro &linha);
    void Dependencia_Mudou(const Campo_Lista &origem);
    // The form's own use of a key typed in one of its widgets, before the
    // widget and the fields' key filter see it; true when it took the key.
    bool Tecla_Previa(QWidget *w, const QKeyEvent *tecla);
    // Enter's move from a field: to the next widget Tab reaches, past the
    // code trees' buttons.
    void Vai_Para_Proximo_Campo();
    // The field's own checks as the focus leaves it (`motivo`, how it left).
    bool Sai_Campo(QWidget *w, Qt::FocusReason motivo);
    // Runs a step of the family's on the user's action: a calculation or a
    // database read that fails in it is reported and the step given up, so
    // that no value typed ends the program. False when it failed.
    bool Protegido(const std::function<void()> &passo, const QString &rotina);
    void Mostra_Numero_Formatado(QWidget *w);
    void Foca(QWidget *w);
    int Linha_Corrente() const;
    void Seleciona_Linha(int linha);
    // Shows a row of the list in the edit panel.
    void Mostra_Linha(int linha);
    // The list's damaged stored amounts named in one message, as it opens.
    void Avisa_Danificados();

    Lista_Registros m_lista;
    FiltroCampos *m_filtro = nullptr;
    RodapeTotais *m_rodape = nullptr;
    QHash<QString, QWidget *> m_campos;                     // by column
    QHash<QString, QSortFilterProxyModel *> m_escolhas;     // by column
    QHash<QString, QString> m_aceitos;                      // last accepted value by column
    QHash<QString, QString> m_danificados;                  // the shown row's damaged amounts, as they stand, by column
    QList<QLabel *> m_rotulos;
    QHash<QString, Seletor_Arvore *> m_arvores;             // by column
    QHash<QString, QLabel *> m_rotulosCodigo;               // by column
    QList<QPushButton *> m_botoesArvore;                    // the trees' "..." buttons
    QSet<QString> m_arvoresPendentes;                       // rebuilt before they are shown again
    RecordSourceModel *m_listaGrade = nullptr;
    QStringList m_travados;
    QList<Formularios::Coluna_Encaixe> m_encaixes;           // by grid column
    int m_larguraVista = -1;                                // the grid view's width they were laid out for
    QHash<int, int> m_arrastadas;                           // widths the user dragged, by grid column
    bool m_encaixando = false;                              // the columns being laid out by the form
    bool m_carregando = false;
    bool m_saindo = false;
    bool m_ativado = false;
    bool m_selecionando = false;
    bool m_okRecusado = false;      // leaving a field for Ok was refused: that Ok does nothing
};
