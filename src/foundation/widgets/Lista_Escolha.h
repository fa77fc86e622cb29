#pragma once
#include "platform/ChoiceBox.h"

// A choice list whose closed box keeps about the width of its usual entries
// (over the whole list, however a filter restricts it), however long the
// longest one is (a long entry would push the form past its place), and
// shows the chosen entry whole in its tooltip; the open list is as wide as
// its longest entry, so that every entry reads whole where the user chooses
// it.
class Lista_Escolha : public ChoiceBox
{
    Q_OBJECT
public:
    explicit Lista_Escolha(QWidget *pai = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

private:
    QStringList Textos() const;
    // The room the closed box gives its text: the entry that three of every
    // four entries fit in, within a bound of its own.
    int Largura_Texto() const;
};
