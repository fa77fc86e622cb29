#pragma once
#include "Linha_Vinculada.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QValidator>
#include <QWidget>

class FiltroCampos;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QSqlQueryModel;

// What the registration sheets 02 and 03 share: fields bound to the columns of
// one row, written when the user leaves them and when the form closes; a
// window-wide key rule; and the focus moves of their field tests.
//
// Writing the row ("the data control's refresh") first runs the sheet's own
// check of the pending values, then sends every changed column. A write asked
// for while a message box is up is kept and made as soon as the box is gone,
// so that no edit is dropped; a write asked for while one is under way is the
// same write.
class Ficha_Cadastro : public QWidget
{
    Q_OBJECT
public:
    ~Ficha_Cadastro() override;

    // The sheet's row (its In_Declaracao is the open declaration's).
    Linha_Vinculada &Linha() { return m_linha; }
    // Writes the pending values of the fields; false when nothing could be
    // written now (a message box is up, the check refused, the database failed).
    // The last write of a closing form is made even under a message box.
    bool Grava_Linha(bool aoFechar = false);

    QLabel *lblTituloForm = nullptr;

protected:
    // `topico`: the sheet's own help topic, which F1 and Ajuda/Conteúdo open.
    Ficha_Cadastro(const QString &nome, const QString &titulo, int topico, QWidget *parent);

    // A text field of the column, at most `largura` characters of the key
    // filter's kind ("1" digits, "2" free text, "4" e-mail), or a masked one
    // holding the digits alone; the Tag names the field's group ("NUM", "ALF",
    // "CPF_REPRESENTANTE"...).
    QLineEdit *Campo_Texto(const QString &nome, const QString &coluna, int largura, const QString &tipo,
                           const QString &tag);
    QLineEdit *Campo_Mascara(const QString &nome, const QString &coluna, const QString &mascara, const QString &tag);
    // A state field: letters only, at most two, in upper case however they come.
    QLineEdit *Campo_UF(const QString &nome, const QString &coluna);
    // A list of a code table bound to the column: shows the column `exibida`
    // of its rows and stores `armazenada`.
    QComboBox *Campo_Lista(const QString &nome, const QString &coluna, QSqlQueryModel *linhas, const QString &exibida,
                           const QString &armazenada);

    // A field under its caption, in a box of its own.
    static QWidget *Legendado(const QString &legenda, QWidget *campo, QWidget *pai);
    // A frame of fields under a bold title, its fields in a grid.
    QGroupBox *Quadro(const QString &nome, const QString &titulo);
    // Puts a field under its caption in the frame's grid, in the form's font.
    void Poe_No_Quadro(QGroupBox *quadro, int linha, int coluna, int colunas, const QString &legenda, QWidget *campo);

    // The value a field stores: a masked field's digits, a list's stored column.
    QString Valor(const QWidget *campo) const;
    // Sets a field without running what a change of it does.
    void Define_Valor(QWidget *campo, const QString &valor);
    // Every field from the row.
    void Carrega_Campos();
    // Binds the form to the open declaration's row; false (and reported) when it fails.
    bool Vincula_Linha(const QString &tabela);

    // The column and value of every bound field, for a write.
    virtual Linha_Vinculada::Valores Valores_Campos() const;
    // The sheet's check before every write; false cancels the write.
    virtual bool Valida_Gravacao() { return true; }
    // Leaving a field (the focus went to another control), entering one.
    virtual void Sai_Campo(QWidget *) {}
    virtual void Entra_Campo(QWidget *) {}
    // Ctrl+V, before the key reaches the field.
    virtual void Tecla_Colar() { Grava_Linha(); }
    // Enter: true when the sheet used it.
    virtual bool Tecla_Enter(QWidget *) { return false; }
    // The main window is closing (its close box, Alt+F4): the field tests
    // that speak before it goes.
    virtual void Fechamento_Janela() {}
    // The form closes: its silent corrections and the last write.
    virtual void Descarrega() { Grava_Linha(true); }

    // Shows a numbered message of the sheet (its title as the caption), as the
    // user's own action: the box appears whatever a focus move did before.
    int Mensagem(const QString &codigo, int estilo);
    // Switches a field on or off; the field that loses the focus by it is not
    // taken as left by the user.
    void Habilita(QWidget *campo, bool ligado);
    // Gives the focus back to a field that refused to be left, its value
    // selected, so that what is typed next replaces it.
    void Devolve_Foco(QWidget *campo);
    // Makes now a write that a message box held back.
    void Conclui_Gravacao_Adiada();

    // A state field that keeps its last valid state in `valida` ("" at load).
    // Entering it: a valid state it holds becomes the last valid one.
    void Guarda_UF_Valida(QLineEdit *campo, QString &valida);
    // Leaving it: a state CB_UF lacks is refused (message 999992), the last
    // valid one comes back and the field keeps the focus; any other becomes
    // the last valid one and the row is written.
    bool Testa_UF(QLineEdit *campo, QString &valida);
    // A state CB_UF lacks gives way, silently, to `valida`.
    void Repoe_UF_Invalida(QLineEdit *campo, const QString &valida);

    // The closing steps, once, whatever closes the form; a form destroyed
    // without being closed (its main window went) runs them from its destructor.
    void Fecha_Uma_Vez();

    // Reports a failure of the database through the central error routine.
    void Relata_Falha(long numero, const QString &descricao, const QString &rotina);

    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    FiltroCampos *filtro = nullptr;
    const QString tituloFicha;
    // Shift argument of the last key going down (2: Ctrl held).
    int Estado_Shift = 0;
    // True while the form sets a field itself: its change handlers stay quiet.
    bool carregando = false;

private:
    struct Vinculo
    {
        QString coluna;
        QString exibida, armazenada;   // lists only
    };

    bool Pertence(const QObject *objeto) const;
    QWidget *Campo_De(QObject *objeto) const;
    bool Trata_Evento(QWidget *w, QEvent *evento);
    // The form's keys and context menus, which its fields' filter hands it first.
    bool Previa(QWidget *w, QEvent *evento);
    bool Tecla(QWidget *w, QEvent *evento);
    // Moves on from the list, the key typed in the next field; false when the
    // focus did not move.
    bool Segue_Com_Tecla(const QKeyEvent *tecla);
    void Prepara_Campo(QWidget *campo, const QString &nome, const QString &coluna, const QString &tag);

    Linha_Vinculada m_linha;
    QList<QWidget *> m_campos;
    QHash<const QWidget *, Vinculo> m_vinculos;
    QPointer<QWidget> m_janelaPrincipal;
    QTimer m_gravacaoAdiada;
    bool m_gravando = false;
    bool m_devolvendoFoco = false;
    bool m_descarregada = false;
};

// A state typed or pasted: letters only, turned to upper case.
class ValidadorUF : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &texto, int &posicao) const override;
};
