#pragma once
#include "Registro_Provisorio_Teste.h"
#include "TestSupport.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "shell/MDIKova.h"

#include <QObject>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTest>

#include <memory>

// The main window's tests: a program folder of their own, message boxes
// answered by a script and the main window loaded and shown, no declaration
// open, and a stand-in for every sheet form no module registered. The test
// class's init() calls abreJanela(), its cleanup() fechaJanela().
class Teste_Janela_Principal : public QObject
{
protected:
    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<MDIKova> janela;

    void abreJanela()
    {
        programa = std::make_unique<ProgramaTemporario>();
        respostas = std::make_unique<ScriptedResponder>();
        User_Types_Public::Limpa_Declaracao_Corrente();
        VarPublica::Ultima_Pasta = 0;
        Registro_Provisorio_Teste::Registra_Fichas();
        janela = std::make_unique<MDIKova>();
        janela->Form_Load();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get(), Espera_Maxima_ms));
    }

    // The main window loaded, shown and active, as the user finds it.
    void abreJanelaAtiva()
    {
        abreJanela();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get(), Espera_Maxima_ms));
    }

    void fechaJanela()
    {
        janela.reset();
        respostas.reset();
        programa.reset();
        User_Types_Public::Limpa_Declaracao_Corrente();
    }
};

// The open declaration's folders and sheet trees in the main window, clicked
// as the user clicks them.
namespace Arvore_Teste {

inline int Indice_Pasta(const QString &pasta)
{
    for (int f = 0; f <= VarPublica::Ultima_Pasta; ++f)
        if (VarPublica::Pastas_Arvore[f][0] == pasta)
            return f;
    return -1;
}

// Clicks the folder's button, which shows its tree.
inline void Abre_Pasta(MDIKova &janela, const QString &pasta)
{
    const int f = Indice_Pasta(pasta);
    QVERIFY2(f >= 0, qPrintable(pasta));
    QTest::mouseClick(janela.cmdForms[f], Qt::LeftButton);
}

// Clicks the sheet of that code ("61A") in whichever folder's tree shows it,
// its groups opened; false when no tree shows it.
inline bool Clica_Codigo_Ficha(MDIKova &janela, const QString &ficha)
{
    const QString sufixo = QStringLiteral(" - F") + ficha;
    for (int f = 0; f <= VarPublica::Ultima_Pasta && f < int(janela.cmdForms.size()); ++f) {
        if (!janela.cmdForms[f] || !janela.trvForms[f])
            continue;
        QTest::mouseClick(janela.cmdForms[f], Qt::LeftButton);
        QTreeWidget *a = janela.trvForms[f];
        for (QTreeWidgetItemIterator it(a); *it; ++it) {
            if (!(*it)->text(0).endsWith(sufixo))
                continue;
            for (QTreeWidgetItem *pai = (*it)->parent(); pai; pai = pai->parent())
                pai->setExpanded(true);
            a->scrollToItem(*it);
            const QRect r = a->visualItemRect(*it);
            QTest::mouseClick(a->viewport(), Qt::LeftButton, {},
                              QPoint(std::min(r.left() + 30, a->viewport()->width() - 2), r.center().y()));
            return true;
        }
    }
    return false;
}

// Clicks the sheet of that title in the folder's tree.
inline void Clica_Ficha(MDIKova &janela, const QString &pasta, const QString &titulo)
{
    const int f = Indice_Pasta(pasta);
    QVERIFY2(f >= 0, qPrintable(pasta));
    QTreeWidget *a = janela.trvForms[f];
    QTreeWidgetItem *item = nullptr;
    for (QTreeWidgetItemIterator it(a); *it; ++it)
        if ((*it)->text(0) == titulo)
            item = *it;
    QVERIFY2(item, qPrintable(titulo));
    a->scrollToItem(item);
    const QRect r = a->visualItemRect(item);
    QTest::mouseClick(a->viewport(), Qt::LeftButton, {},
                      QPoint(std::min(r.left() + 30, a->viewport()->width() - 2), r.center().y()));
}

}
