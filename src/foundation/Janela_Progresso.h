#pragma once
#include <QString>

// The window that runs a long pass over a declaration and shows how far it
// went: its progress bar (ProEscala, 0 to 100) and a frame whose caption names
// the step under way. The passes speak to it only through this interface, so
// that they run headless and a test can record what the window was told.
//
// Two windows run a verification: the delivery's confirmation dialog
// ("frmConfirmaGerar"), whose frame is FraPendencias, and the progress window
// of the menu command ("frmEscala"), whose frame is FraAvisos.
class Janela_Progresso
{
public:
    virtual ~Janela_Progresso() = default;

    // The form's name, which tells the passes where a caption goes.
    virtual QString Nome() const = 0;
    // ProEscala's value.
    virtual void Define_Progresso(int valor) = 0;
    // The caption of the frame of that name.
    virtual void Define_Legenda(const QString &quadro, const QString &texto) = 0;
    // Lets the window repaint between steps; headless, nothing.
    virtual void Cede_Vez() {}
};

namespace Progresso {

inline const QString Dialogo_Entrega = QStringLiteral("frmConfirmaGerar");
inline const QString Janela_Escala = QStringLiteral("frmEscala");

inline bool E_Dialogo_Entrega(const Janela_Progresso &janela)
{
    return janela.Nome() == Dialogo_Entrega;
}

// The frame whose caption tells the step: FraPendencias on the delivery
// dialog, FraAvisos on any other window.
inline QString Quadro_Legenda(const Janela_Progresso &janela)
{
    return E_Dialogo_Entrega(janela) ? QStringLiteral("FraPendencias") : QStringLiteral("FraAvisos");
}

inline void Mostra_Legenda(Janela_Progresso &janela, const QString &texto)
{
    janela.Define_Legenda(Quadro_Legenda(janela), texto);
}

}
