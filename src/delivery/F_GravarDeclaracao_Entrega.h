#pragma once
#include <QString>
#include <QStringList>

// Writing one stored declaration as its delivery file, headless: the delivery
// dialog gives the place and shows what the step tells it.
namespace F_GravarDeclaracao {

// What the delivery dialog shows of the writing, and the place chosen in it.
class Painel_Gravacao
{
public:
    virtual ~Painel_Gravacao() = default;
    // The place chosen in the dialog's list (one of Unidades_Gravacao).
    virtual QString Unidade() const = 0;
    // The caption of the dialog's progress frame.
    virtual void Legenda(const QString &texto) = 0;
    // The progress bar, 0 to 100.
    virtual void Barra(double valor) = 0;
    // The label that tells where the file is written.
    virtual void Local(const QString &texto) = 0;
    // Lets the dialog repaint while the records of a long sheet are written.
    virtual void Cede_Vez() {}
};

// Set when the user gives up at a place that cannot be read or written (a
// medium pulled out or made read-only included): the dialog reads and clears
// it and stays on the declaration, so that another place can be chosen.
inline bool Gravacao_Cancelada = false;

inline const QString Pasta_Declaracoes_Gravadas = QStringLiteral("Declaracoes Gravadas");
// The path of that folder in the program folder, as it stands on the disk
// (its name matched without regard to case).
QString Caminho_Declaracoes_Gravadas();

// The places a declaration can be written to: the mount point of every
// removable medium (the file goes to its root), then the program folder (the
// file goes to its own folder under "Declaracoes Gravadas").
QStringList Unidades_Gravacao();
bool Unidade_Programa(const QString &unidade);

// The delivery file's name and its folder under "Declaracoes Gravadas", of
// the open declaration.
QString Nome_Arquivo_Entrega();
QString Pasta_Declaracao();

// Tells the user that a declaration chosen for writing is no longer stored
// (deleted since the list was shown): it is skipped, nothing is written.
void Informa_Declaracao_Inexistente();

// Writes the stored declaration of the key for delivery at the panel's place:
// loads it as the open declaration with its sheets, checks the place (asking
// before a file of the declaration is replaced, refusing where a receipt lies
// beside it or other entries are found), then writes header, body, flags,
// list of sheets, trailer and receipt data block into a temporary file of the
// place and puts it over the file in one rename. Whatever stops the writing,
// the file that stood there stays as it was; a temporary file that a killed
// run left in the place goes when the place is written next.
// True when the file was written.
bool GravarDisqueteQTA(int chave, Painel_Gravacao &painel);

}
