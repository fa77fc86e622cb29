// The texts that name a declaration in the dialogs, the quarter texts of the
// taxation forms chosen per quarter, and the cells of the declaration lists.
#include "Formularios.h"

#include "Cadeia.h"
#include "CarregaDados.h"
#include "Geral.h"
#include "Mascara.h"
#include "VarPublica.h"

#include <QSqlRecord>

namespace Formularios {

namespace {

// The leading number of a text, blanks around ignored; 0 when it has none.
qint64 Valor_Inicial(const QString &texto)
{
    const QString t = Cadeia::Apara(texto);
    qint64 valor = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            break;
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return valor;
}

QString Ano_Da_Situacao(bool especial)
{
    return especial ? VarPublica::Ano_Exercicio : VarPublica::Ano_Calendario;
}

QString Texto_Tipo(bool retificadora)
{
    return retificadora ? QStringLiteral("Retificadora") : QStringLiteral("Original");
}

// The quarter of each position of a four-character mask; a position beyond the
// text, or a blank, marks no quarter, as "0" does.
QChar Trimestre(const QString &mascara, int n)
{
    return n < mascara.size() && mascara[n] != u' ' ? mascara[n] : QChar(u'0');
}

// "  1º Trimestre,  2º Trimestre e 4º Trimestre" after the heading.
QString Junta_Trimestres(const QString &titulo, const QStringList &itens)
{
    QString texto = titulo;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        if (i == 0)
            texto += QStringLiteral("  ");
        else
            texto += i == itens.size() - 1 ? QStringLiteral(" e ") : QStringLiteral(",  ");
        texto += itens[i];
    }
    return texto;
}

QString Nome_Trimestre(int n)
{
    return QString::number(n) + QStringLiteral("º Trimestre");
}

}

QString Monta_Texto_Identificacao(const QString &cnpj, const QString &nome, const QString &situacao,
                                  const QString &retificadora)
{
    const QString quebra = Geral::Retorna_Quebra_Linha();
    return QStringLiteral("Nome Empresarial: ") + quebra + Cadeia::Apara(nome) + quebra
        + QStringLiteral("CNPJ: ") + Mascara::formata(cnpj, Mascara::Padrao_CNPJ) + quebra
        + QStringLiteral("Ano-calendário: ") + Ano_Da_Situacao(Valor_Inicial(situacao) != 0) + quebra
        + QStringLiteral("Tipo: ") + Texto_Tipo(Valor_Inicial(retificadora) != 0);
}

Identificacao_Declaracao Obtem_Identificacao_Declaracao(const QSqlRecord &linha)
{
    const auto campo = [&](const char *nome) { return Cadeia::Apara(linha.value(QLatin1String(nome)).toString()); };
    return Identificacao_Declaracao{
        campo("No_Nome_Empresarial"),
        Mascara::formata(campo("Nu_CNPJ"), Mascara::Padrao_CNPJ),
        Ano_Da_Situacao(campo("In_Situacao_Declaracao") != u"0"),
        Texto_Tipo(campo("In_Retificadora") != u"0"),
    };
}

void Formata_Coluna_Declaracoes(int coluna, QVariant &valor)
{
    switch (coluna) {
    case 0:
        if (!valor.isNull())
            valor = Mascara::formata(valor.toString(), Mascara::Padrao_CNPJ);
        break;
    case 4:
        valor = CarregaDados::Obtem_Nome_Evento(Cadeia::Apara(valor.toString()));
        break;
    case 5: {
        const QString data = valor.toString();
        if (Cadeia::Apara(data).isEmpty())
            break;
        valor = Valor_Inicial(data) == 0 ? QString() : Mascara::formata(data, Mascara::Padrao_Data);
        break;
    }
    default:
        break;
    }
}

QString Monta_Texto_Trimestres_Arbitramento(const QString &mascara)
{
    QStringList itens;
    for (int n = 1; n <= 4; ++n)
        if (Trimestre(mascara, n - 1) != u'0')
            itens << Nome_Trimestre(n);
    return Junta_Trimestres(QStringLiteral("Trimestres de Arbitramento:"), itens);
}

QString Monta_Texto_Apuracao_Trimestres(const QString &mascara)
{
    QStringList itens;
    for (int n = 1; n <= 4; ++n) {
        const QChar c = Trimestre(mascara, n - 1);
        if (c == u'0' || c == u'9')
            continue;
        QString item = Nome_Trimestre(n);
        switch (c.unicode()) {
        case u'1': item += QStringLiteral(" Real-Estimativa"); break;
        case u'2': item += QStringLiteral(" Real-Trimestral"); break;
        case u'3': item += QStringLiteral(" Presumido"); break;
        case u'4': item += QStringLiteral(" Arbitrado"); break;
        default: break;
        }
        itens << item;
    }
    return Junta_Trimestres(QStringLiteral("Apuração do IRPJ e da CSLL por Trimestre:"), itens);
}

}
