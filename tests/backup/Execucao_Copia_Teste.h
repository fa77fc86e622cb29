#pragma once
#include "TestSupport.h"

#include <QDialog>
#include <QStringList>
#include <QTest>

#include <functional>

// What the backup and restore dialog tests share to run the progress window.
namespace Execucao_Copia_Teste {

// The waits of the scripts, which run inside the dialog's click and cannot end
// the test themselves: each records the condition that did not hold in time,
// and the test fails on it where the click returns (Confere_Esperas).
struct Esperas
{
    QStringList expiradas;

    bool operator()(const char *condicao, const std::function<bool()> &cumprida)
    {
        if (QTest::qWaitFor(cumprida, Espera_Maxima_ms))
            return true;
        expiradas << QString::fromLatin1(condicao);
        return false;
    }
};

// Shows the progress window and lets its run go to the end.
inline std::function<int(QDialog *)> Deixa_Correr(Esperas &esperas)
{
    return [&esperas](QDialog *d) {
        d->show();
        esperas("the progress window closed", [d] { return !d->isVisible(); });
        return d->result();
    };
}

// Runs the progress window in its own loop, as the program shows it: it closes
// itself at the end of its run.
inline int Roda_No_Proprio_Laco(QDialog *d)
{
    return d->exec();
}

}

#define Confere_Esperas(esperas) \
    QVERIFY2((esperas).expiradas.isEmpty(), qPrintable("waited in vain for: " + (esperas).expiradas.join(", ")))
