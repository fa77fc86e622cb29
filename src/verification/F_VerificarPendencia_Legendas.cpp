// The captions by which the issues name a list's columns.
#include "verification/F_VerificarPendencia.h"

#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "sheets/lists/Familias_Listas.h"
#include "sheets/model/Campo_Entrega.h"
#include "shell/Tree_View.h"

#include <QScopeGuard>
#include <QSqlQuery>

#include <utility>

namespace F_VerificarPendencia {

namespace {

// A caption as a label shows it: without its accelerator, its colon or its
// line breaks.
QString Legenda(const QString &texto)
{
    QString legenda = QString(texto).remove(u'&').simplified();
    // The trim has to come first, since a colon followed by a space would not be the last
    // character. A single colon is dropped: "&Valor : " becomes "Valor :", then "Valor".
    if (legenda.endsWith(u':'))
        legenda.chop(1);
    return legenda.trimmed();
}

// The first usable caption for a column wins. Later ones, and those that reduce to nothing, are
// ignored.
void Inclui(QHash<QString, QString> &legendas, const QString &coluna, const QString &texto)
{
    const QString legenda = Legenda(texto);
    if (!legenda.isEmpty() && !legendas.contains(coluna.toLower()))
        legendas.insert(coluna.toLower(), legenda);
}

}

// The dictionary table takes precedence, and the list families are consulted only when it has no
// rows for the table. The result may be empty, and its keys are lower-cased column names.
QHash<QString, QString> Legendas_Lista(const QString &ficha, const QString &tabela)
{
    QHash<QString, QString> legendas;
    QSqlQuery q = Banco::Consulta(
        QStringLiteral("SELECT No_Campo, Ds_Caption FROM DIC_CAMPOS_LISTA WHERE No_Tabela = ?"), {tabela});
    // The text from the first bracket on is cut, so "Valor [R$]" gives "Valor". A repeated column
    // keeps the last row read.
    while (q.next())
        legendas.insert(q.value(0).toString().trimmed().toLower(), q.value(1).toString().section(u'[', 0, 0).trimmed());
    if (!legendas.isEmpty() || !Campo_Entrega::Coluna_Unica(ficha))
        return legendas;
    const std::optional<Tree_View::tpFormularioFicha> formulario = Tree_View::Formulario_Ficha(ficha);
    if (!formulario)
        return legendas;
    // A family describes the sheet open now.
    const QString aberta = std::exchange(VarPublica::Ficha_Corrente, ficha.trimmed().toUpper());
    // Restores the global on every way out, even if a description throws. The guard holds a
    // reference, so the saved name must be declared before it.
    const auto volta = qScopeGuard([&aberta] { VarPublica::Ficha_Corrente = aberta; });
    for (const Familias_Listas::Descreve descreve : Familias_Listas::Todas()) {
        const Descricao_Lista d = descreve();
        if (d.formulario != formulario->Formulario)
            continue;
        // Fields go in before grid columns, and those before label columns, which sets whose
        // caption prevails.
        for (const Campo_Lista &c : d.campos)
            Inclui(legendas, c.coluna, c.legenda);
        for (const Coluna_Grade &c : d.colunas)
            Inclui(legendas, c.coluna, c.legenda);
        for (const Coluna_Grade &c : d.colunasRotulos)
            Inclui(legendas, c.coluna, c.legenda);
    }
    return legendas;
}

}
