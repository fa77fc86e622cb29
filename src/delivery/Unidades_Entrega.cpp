/*
 * Turns the writer's list of places into entries for the delivery dialogs and picks the one
 * selected at first. Lista_Unidades marks every place but the program folder as removable, and the
 * later filtering and choice rest on that mark. Readability is tested only when two or more media
 * compete.
 */
#include "Unidades_Entrega.h"
#include "F_GravarDeclaracao_Entrega.h"
#include "Geral_Entrega.h"

#include "foundation/VarPublica.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace F_GravarDeclaracao {

namespace {

// The label of the volume mounted exactly at the point; none for a folder
// that is not itself a mount point.
QString Rotulo_Volume(const QString &ponto)
{
    const QStorageInfo volume(ponto);
    // For a plain folder QStorageInfo describes the volume containing it, whose label would
    // mislead here.
    if (!volume.isValid() || QDir::cleanPath(volume.rootPath()) != QDir::cleanPath(ponto))
        return {};
    return volume.name().trimmed();
}

}

QString Unidade_Entrega::Texto() const
{
    const QString texto = QDir::toNativeSeparators(caminho);
    return rotulo.isEmpty() ? texto : texto + QStringLiteral("  (") + rotulo + u')';
}

QList<Unidade_Entrega> Lista_Unidades()
{
    QList<Unidade_Entrega> unidades;
    for (const QString &caminho : Unidades_Gravacao()) {
        const bool removivel = !Unidade_Programa(caminho);
        unidades << Unidade_Entrega{caminho, removivel ? Rotulo_Volume(caminho) : QString(), removivel};
    }
    return unidades;
}

QList<Unidade_Entrega> Lista_Unidades_Gravadas()
{
    QList<Unidade_Entrega> unidades = Lista_Unidades();
    if (!QFileInfo(Caminho_Declaracoes_Gravadas()).isDir())
        unidades.removeIf([](const Unidade_Entrega &u) { return !u.removivel; });
    return unidades;
}

bool Unidade_Legivel(const QString &caminho)
{
    int quantidade = 0;
    // 0 and 1 both mean the listing worked, so an empty medium is readable; errors are above 1.
    return Geral::Conta_Arquivos_Unidade(caminho, quantidade) <= 1;
}

int Unidade_Padrao(const QList<Unidade_Entrega> &unidades)
{
    if (unidades.isEmpty())
        return -1;
    QList<int> midias;
    for (int i = 0; i < unidades.size(); ++i)
        if (unidades[i].removivel)
            midias << i;
    // With one medium and the program folder, index 1, the folder, is chosen.
    if (midias.size() < 2)
        return int(unidades.size()) - 1;
    for (int i : midias)
        if (Unidade_Legivel(unidades[i].caminho))
            return i;
    return midias.first();
}

}
