#pragma once
#include <QList>
#include <QString>

// The places a declaration file is written to or read from, as the delivery
// dialogs offer them: the mount point of every removable medium (the file
// lies at its root), then the program folder (the file lies in its own folder
// under "Declaracoes Gravadas").
namespace F_GravarDeclaracao {

struct Unidade_Entrega
{
    QString caminho;     // what the writer is given: the mount point or the program folder
    QString rotulo;      // the medium's volume label; empty when it has none
    bool removivel = false;

    // The entry of the unit list: the path, then the label in parentheses.
    QString Texto() const;
};

// The removable media in the order of the mount table, then the program
// folder. A mount table that cannot be read offers the program folder alone.
QList<Unidade_Entrega> Lista_Unidades();

// The places where written declarations are looked for: the removable media,
// then the program folder only when its "Declaracoes Gravadas" exists.
QList<Unidade_Entrega> Lista_Unidades_Gravadas();

// Whether the place can be listed now (a medium still there and readable).
bool Unidade_Legivel(const QString &caminho);

// The entry chosen at first: the program folder, unless two or more media are
// offered, when the first readable medium is chosen (the first medium when
// none can be read); the last entry when the program folder is not among
// them. -1 for an empty list.
int Unidade_Padrao(const QList<Unidade_Entrega> &unidades);

}
