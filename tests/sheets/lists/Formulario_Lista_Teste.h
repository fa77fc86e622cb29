#pragma once
// The one record-list form opened on a family's description, and its fields
// filled as a user would, for the tests of the parent lists.
#include "Lista_Teste.h"
#include "foundation/Formularios.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "foundation/widgets/Seletor_Arvore.h"
#include "sheets/lists/widgets/frmListaRegistros.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace Lista_Teste {

struct Formulario
{
    std::unique_ptr<frmListaRegistros> form;

    void abre(Descricao_Lista descricao)
    {
        form = std::make_unique<frmListaRegistros>(std::move(descricao));
        form->resize(1000, 700);
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get(), Espera_Maxima_ms))
            qFatal("form not active");
    }

    frmListaRegistros *operator->() const { return form.get(); }
    QWidget *campo(const QString &coluna) const { return form->Campo(coluna); }
    QLineEdit *texto(const QString &coluna) const { return qobject_cast<QLineEdit *>(campo(coluna)); }
    QComboBox *lista(const QString &coluna) const { return qobject_cast<QComboBox *>(campo(coluna)); }

    // Fills a field by its kind: a choice by the text shown, a box by "1"/"0",
    // a text field as typed.
    void preenche(const QString &coluna, const QString &valor) const
    {
        if (QComboBox *l = lista(coluna)) {
            const int i = l->findText(valor);
            if (i < 0 && !valor.isEmpty())
                qFatal("no choice %s in %s", qPrintable(valor), qPrintable(coluna));
            l->setCurrentIndex(i);
        } else if (auto *m = qobject_cast<QCheckBox *>(campo(coluna))) {
            m->setChecked(valor == u"1");
        } else if (QLineEdit *t = texto(coluna)) {
            t->setText(valor);
        } else {
            qFatal("no field %s", qPrintable(coluna));
        }
    }

    // Fills the fields in the order given (a choice may change the others).
    void preenche(const QList<QPair<QString, QString>> &valores) const
    {
        for (const auto &v : valores)
            preenche(v.first, v.second);
    }

    void inclui(const QList<QPair<QString, QString>> &valores) const
    {
        QTest::mouseClick(form->cmdIncluir, Qt::LeftButton);
        preenche(valores);
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
    }

    // Types into a field and leaves it for the grid-side button, as a user would.
    void digita_e_sai(const QString &coluna, const QString &texto, const QString &proxima) const
    {
        campo(coluna)->setFocus(Qt::TabFocusReason);
        QLineEdit *t = this->texto(coluna);
        t->selectAll();
        t->del();
        QTest::keyClicks(t, texto);
        campo(proxima)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    void seleciona(int linha) const { form->grade->setCurrentIndex(form->grade->model()->index(linha, 0)); }

    // Opens the field's code tree as the user does, through the window: a
    // click on its "..." (the button of that name) or, with `teclas`, Tab
    // from the field onto the button and a blank. The tree, open with the
    // focus, or nullptr.
    Seletor_Arvore *abre_arvore(const QString &coluna, const QString &botao, bool teclas) const
    {
        auto *mostra = form->findChild<QPushButton *>(botao);
        if (!mostra)
            return nullptr;
        if (teclas) {
            campo(coluna)->setFocus(Qt::TabFocusReason);
            Tecla_Pela_Janela(form.get(), Qt::Key_Tab);
            if (QApplication::focusWidget() != mostra)
                return nullptr;
            Tecla_Pela_Janela(form.get(), Qt::Key_Space);
        } else {
            Clique_Pela_Janela(mostra);
        }
        Seletor_Arvore *arvore = form->Arvore(coluna);
        return arvore && arvore->isVisible() && QApplication::focusWidget() == arvore ? arvore : nullptr;
    }
};

// The ways of leaving an open code tree by a key, for a table: over an empty
// field or one holding `codigo`, the tree opened by a click or by the keys,
// left by Tab, Shift+Tab or Esc (columns codigo, teclas, saida).
inline void Linhas_Saida_Arvore(const QString &codigo)
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("teclas");
    QTest::addColumn<int>("saida");
    const struct
    {
        const char *rotulo;
        int tecla;
    } saidas[] = {{"Tab", Qt::Key_Tab}, {"Shift+Tab", Qt::Key_Backtab}, {"Esc", Qt::Key_Escape}};
    for (const bool cheio : {false, true})
        for (const bool teclas : {false, true})
            for (const auto &s : saidas)
                QTest::addRow("%s field, opened by %s, %s", cheio ? "filled" : "empty", teclas ? "keys" : "a click",
                              s.rotulo)
                    << (cheio ? codigo : QString()) << teclas << s.tecla;
}

// The colour a field's background is drawn in, read from the field as drawn
// (inside its frame, right of the text): white while it takes typing, grey
// while locked.
inline QColor Fundo(QWidget *campo)
{
    const QImage imagem = campo->grab().toImage();
    return imagem.pixelColor(imagem.width() - 4, imagem.height() / 2);
}

// How many boxes showed a message.
inline int Vezes(const ScriptedResponder &r, const QString &codigo)
{
    int n = 0;
    for (const auto &p : r.pedidos)
        n += p.texto.startsWith(Texto(codigo)) ? 1 : 0;
    return n;
}

}
