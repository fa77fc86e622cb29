#pragma once
#include "sheets/model/Config_Fichas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <exception>

namespace Config_Fichas {

// Whether n lies between de and ate, both included.
inline bool Entre(int n, int de, int ate)
{
    return n >= de && n <= ate;
}

// A dictionary field as the build reads it: without the blanks around it.
inline QString Campo(const QString &texto)
{
    return texto.trimmed();
}

}

// What the files of the sheet build share among themselves.
namespace Config_Fichas::Interno {

// The sheet in memory; a new build starts a new generation of it.
Ficha_Montada &Montagem();
void Inicia_Montagem(const QString &ficha, int apresentacao, bool formulario);
// What a form's sheet that writes only its changes opened with: its matrix,
// answers and cells holding stored values no amount reads.
void Guarda_Abertura();

// The cells the sheet in memory left as stored, named to the sheets built
// after it as a run names them (Celulas_Danificadas).
void Nomeia_Mantidas_Ficha();

// The text a failure of a build or a pass shows the user.
QString Descricao_Falha(const std::exception &e);

// What the option rules change of the sheet in memory: its lines, their index
// lists, the cells they empty or set to "0", and the grid column they last
// ran for. Taken and put back whole by whoever runs the rules over a built
// sheet without meaning to change it.
struct Estado_Linhas
{
    QList<std::array<QString, 31>> linhas;
    std::array<QList<int>, 18> listas;
    QList<QStringList> matriz;
    short ultimaColuna = 99;

    static Estado_Linhas Captura();
    void restaura() const;
};

}
