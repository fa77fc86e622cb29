#pragma once
#include <QComboBox>
#include <QElapsedTimer>

class QKeyEvent;

// The program's choice list over a model, which may show another column than
// the model's first (the name beside its code). Letters typed within the
// keyboard interval make one search: it chooses the first row, from the
// chosen one on and round the list, whose shown text begins with them, without
// regard to case. A new search starts past the chosen row, so that a letter
// typed again after a pause moves on to the next row it begins (so does one
// letter typed again and again within the interval); with no row chosen a
// search starts at the first row. Letters no row begins with leave the
// choice as it is. The closed box and its open list share the search: in the
// open list it moves the highlighted row, which Enter or a click then chooses.
//
// QComboBox searches its model's first column when no row is chosen, whatever
// column it shows, and so never finds a name beside a code; this one always
// searches the column shown.
class ChoiceBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the key is typing that the search takes; the space bar only in
    // the open list (the closed box opens on it).
    bool typed(const QKeyEvent *event, bool open) const;
    // The row the typed text leads to from the row `current` (-1 for none);
    // -1 when no enabled row begins with the letters typed so far.
    int search(const QString &text, int current);

    QString m_typed;
    QElapsedTimer m_lastKey;
};
