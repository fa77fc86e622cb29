#pragma once
#include "platform/TypeAhead.h"

#include <QHash>
#include <QPointer>
#include <QTreeWidget>

#include <functional>

// A code picker: a tree of codes that drops down under a code field. Headings
// open and close but are never chosen; a node that chooses a code is taken
// when it is clicked or reached with the keys (the tree stays open), and
// chosen for good by a double click or Enter (the tree closes and the field
// takes the focus). Esc, Tab and Shift+Tab close it without choosing and give
// the focus back to its field, ready for a code typed to replace the one there
// (see FieldEntry::devolveFoco): the tree floats over the form, in no order of
// its fields, and the keys that leave it belong to its field. A loss of the
// focus closes it without choosing too.
// A name typed reaches the node in sight that it begins, as a choice list's
// search does: without regard to case or accents, Backspace taking a letter
// out, the interval measured between the keys' own times, and any other key or
// a click ending the search (see TypeAhead).
class Seletor_Arvore : public QTreeWidget
{
    Q_OBJECT
public:
    // `escolhe` says, by its key, whether a node chooses a code.
    Seletor_Arvore(const QString &nome, std::function<bool(const QString &)> escolhe, QWidget *pai);

    // The nodes, parents before their children: anything with the members
    // chave, pai and texto.
    template <typename Nos>
    void Monta(const Nos &nos)
    {
        Inicia_Montagem();
        QHash<QString, QTreeWidgetItem *> itens;
        for (const auto &n : nos) {
            QTreeWidgetItem *pai = itens.value(n.pai);
            auto *no = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(this);
            no->setText(0, n.texto);
            no->setData(0, Qt::UserRole, n.chave);
            itens.insert(n.chave, no);
        }
        Conclui_Montagem();
    }
    bool Montada() const { return m_montada; }

    static QString Chave(const QTreeWidgetItem *no);
    bool Escolhe(const QTreeWidgetItem *no) const { return no && m_escolhe(Chave(no)); }

    // Drops down under the field, across to the end of the label and as wide
    // as its longest node (within the form), with the focus.
    void Mostra(QWidget *campo, QWidget *rotulo, int altura);
    // Enter: the current node, when it chooses, is chosen for good; true when
    // the key was used.
    bool Tecla_Enter();

    // The view's own search, which the tree does not make.
    void keyboardSearch(const QString &texto) override;

signals:
    // A choosing node clicked or reached with the keys.
    void clicado(QTreeWidgetItem *no);
    // A choosing node double-clicked or taken with Enter; the tree then closes.
    void escolhido(QTreeWidgetItem *no);

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    bool focusNextPrevChild(bool proximo) override;

private:
    int Largura_Textos() const;
    void Posiciona();
    void Inicia_Montagem();
    void Conclui_Montagem();
    void Clique(QTreeWidgetItem *no);
    void Duplo_Clique();
    void Fecha();
    // Closes with no choice, the focus back in the field for the code typed next.
    void Desiste();
    // Every node, parents before their children as the tree shows them.
    QList<QTreeWidgetItem *> Nos_Em_Ordem() const;
    // The search's row of the node highlighted; -1 for none.
    int Linha_Escolhida(const QList<QTreeWidgetItem *> &nos) const;
    // Makes the node current as the keys do (nullptr: none).
    void Vai_Para(QTreeWidgetItem *no);
    // A key the search takes added to it, and the node it reaches made
    // current; false, and nothing done, for a key it does not take.
    bool Busca(const QKeyEvent *evento);

    std::function<bool(const QString &)> m_escolhe;
    QPointer<QWidget> m_campo;
    QPointer<QWidget> m_rotulo;
    int m_altura = 0;
    QTreeWidgetItem *m_clicado = nullptr;
    bool m_montando = false;
    bool m_montada = false;
    TypeAhead m_busca;
};
