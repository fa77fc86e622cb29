// The sheet under verification and the labels of its periods and activities.
#include "verification/LimLegal.h"

#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"

namespace LimLegal {

namespace {

// The layout variant of a sheet: characters 7 to 9 of its description
// ("Ficha 05A - Despesas Operacionais" gives "05A").
QString Variante(const std::array<QString, 7> &entrada)
{
    // Counts from 0, so mid(6, 3) skips "Ficha " and takes three characters. A sheet without a
    // letter gives "05 " there, and the trim makes it "05".
    return entrada[5].mid(6, 3).trimmed();
}

// The entries of the declaration's sheets, up to the first without a code.
template <typename Achou>
const std::array<QString, 7> *Procura(Achou &&achou)
{
    for (const auto &entrada : VarPublica::Fichas_Declaracao) {
        if (entrada[1].isEmpty())
            return nullptr;
        // The first match wins, so the order of the table decides between variants that share a
        // number.
        if (achou(entrada[1]))
            return &entrada;
    }
    return nullptr;
}

QString Rotulo_Trimestre()
{
    return QString::number(Trimestre_Atual) + QStringLiteral("° Trimestre");
}

QString Rotulo_Atividade(const QString &atividade)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const bool rural = d.In_AtivRural == u"1";
    // With form "1" the label names an activity when the declaration is rural and is empty
    // otherwise.
    if (d.In_Forma_Apuracao == u"1")
        return rural ? atividade : QString();
    if (d.In_Forma_Apuracao != u"2")
        return QString();
    if (!rural)
        return Rotulo_Periodo;
    // A blank period label gets no separator; otherwise the result reads like "2° Trimestre -
    // Atividade Rural".
    if (Rotulo_Periodo.trimmed().isEmpty())
        return Rotulo_Periodo + atividade;
    return Rotulo_Periodo + QStringLiteral(" - ") + atividade;
}

}

void Localiza_Ficha(const QString &codigo)
{
    const auto *entrada = Procura([&](const QString &ficha) {
        // Two characters match by prefix, so "67" finds the first variant of that sheet; a longer
        // code must match whole.
        return codigo.size() == 2 ? ficha.startsWith(codigo) : ficha == codigo;
    });
    // A code not found empties both globals, so callers can test Ficha_Atual.
    Ficha_Atual = entrada ? (*entrada)[1] : QString();
    Variante_Ficha = entrada ? Variante(*entrada) : QString();
}

QString Obtem_Variante_Ficha(const QString &numero)
{
    // Leaves Ficha_Atual and Variante_Ficha as they are, unlike Localiza_Ficha.
    const auto *entrada = Procura([&](const QString &ficha) { return ficha.startsWith(numero); });
    return entrada ? Variante(*entrada) : QString();
}

QString Descreve_Periodo(const QString &letra)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const QString tipo = letra.toUpper();
    if (tipo == u"M")
        return Mes_Atual >= 1 && Mes_Atual <= 12 ? VarPublica::Nomes_Meses[Mes_Atual].trimmed() : QString();
    if (tipo != u"T")
        return QString();
    if (d.In_Forma_Apuracao == u"2") {
        if (d.In_Forma_Tributacao == u"8" || d.In_Forma_Tributacao == u"9")
            return Geral::Monta_Titulo_Trimestre(Trimestre_Atual);
        return Rotulo_Trimestre();
    }
    // This reads Ficha_Atual, so the sheet must be located before its period is described.
    if (d.In_Forma_Apuracao == u"1" && Ficha_Atual == u"15")
        return Rotulo_Trimestre();
    return QString();
}

QString Rotulo_Atividade_Geral()
{
    return Rotulo_Atividade(QStringLiteral("Atividade Geral"));
}

QString Rotulo_Atividade_Rural()
{
    return Rotulo_Atividade(QStringLiteral("Atividade Rural"));
}

}
