#pragma once
#include "platform/ChoiceBox.h"
#include "platform/RecordSourceModel.h"

#include <QLineEdit>
#include <QSqlDatabase>

// The input fields of the declaration dialogs: a field with an input mask that
// gives its value without the mask's literals, and a choice list of a code
// table whose value is the code of the chosen row. Setting either value runs
// its change handling (the signal `alterado`) as a change by the user does,
// whenever the value changes.

class CampoMascara : public QLineEdit
{
    Q_OBJECT
public:
    // `mascara` in the program's notation ("99\/99": each "9" a digit).
    CampoMascara(const QString &mascara, QWidget *pai = nullptr);

    // The digits typed, without the mask's literals and blanks around.
    QString valor() const;
    void defineValor(const QString &valor);
    // Why the focus last left the field (a click elsewhere, Tab...).
    Qt::FocusReason razaoSaida() const { return m_razaoSaida; }

signals:
    void alterado();
    // The focus left the field for another widget of the same window (not for
    // another window, nor for a popup).
    void saida(QWidget *destino);
    void entrada();

protected:
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    Qt::FocusReason m_razaoSaida = Qt::OtherFocusReason;
};

class ListaCodigos : public ChoiceBox
{
    Q_OBJECT
public:
    explicit ListaCodigos(QWidget *pai = nullptr);

    // Gives the list its rows and the columns of the code and of the name it
    // shows. The code chosen before stays chosen when the new rows hold it;
    // otherwise no row is chosen. Binding is not a change of the value. False
    // when the database refuses the record source (see dados().error()).
    bool vincula(const QSqlDatabase &db, const QString &sql, const QVariantList &valores,
                 const QString &colunaCodigo, const QString &colunaNome);
    // Runs the record source again, keeping the chosen code as vincula does.
    bool atualiza();
    // The columns of the rows it holds: the code and the name shown.
    void defineColunas(const QString &colunaCodigo, const QString &colunaNome);

    // The code of the chosen row; empty when none is.
    QString valor() const { return m_valor; }
    // Chooses the row of the code; a code the list lacks (or an empty one)
    // leaves no row chosen.
    void defineValor(const QString &codigo);

    int linhaDoCodigo(const QString &codigo) const;
    QString codigoDaLinha(int linha) const;
    QStringList codigos() const;
    RecordSourceModel &dados() { return *m_dados; }

signals:
    void alterado();

private:
    void escolhe(int linha);
    void mantemEscolha(const QString &codigo);

    // A child, so that it outlives the list's own destruction.
    RecordSourceModel *m_dados;
    QString m_colunaCodigo;
    QString m_colunaNome;
    QString m_valor;
};
