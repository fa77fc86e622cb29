#pragma once
#include "Config_Grid_Edicao.h"

#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>

class QButtonGroup;
class QLabel;
class QRadioButton;

// A group of option buttons beside a sheet's grid: one answer of the sheet,
// the index of the chosen button (the estimate basis of a month, the
// yes/no questions and the answers of the information sheets). Setting the
// selection from the program raises nothing; only the user's choice does.
// On a button, Tab, the page keys, Home, End, Left and Right do nothing, Up
// and Down choose within the group, and Enter and Tab are handed to the form.
// The button with the focus shows it, however the focus came.
class Grupo_Opcoes : public QFrame
{
    Q_OBJECT
public:
    using Opcao = QPair<int, QString>;      // index, caption

    Grupo_Opcoes(const QString &nome, const QString &rotulo, const QList<Opcao> &opcoes, bool vertical,
                 QWidget *pai = nullptr);

    QLabel *rotulo = nullptr;
    QRadioButton *botao(int indice) const;
    // The chosen index; -1 when none is chosen.
    int selecionado() const;
    // Shows the index chosen; an index the group lacks shows no choice.
    void seleciona(int indice);
    // Gives the focus to the button of an index (false when it cannot take it).
    bool foca(int indice);
    bool temFoco() const;

signals:
    // The user chose a button (a click, Up, Down or Space).
    void escolhido(int indice);
    void enter();
    void tabulacao(bool recuo);
    void focoEntrou();
    void focoSaiu();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QButtonGroup *m_grupo = nullptr;
    QList<QRadioButton *> m_botoes;         // in the order shown
};

// The grid's hand-overs to the option groups of the form that owns them,
// installed while that form lives and put back to doing nothing when it goes.
// An empty one does nothing.
namespace Passagens_Opcoes {

using Passagem = std::function<void(Config_Grid::Grade &)>;
void Instala(QObject *dono, Passagem aposUltimaColuna, Passagem abaixoUltimaLinha, Passagem acimaPrimeiraLinha);

}
