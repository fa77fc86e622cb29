// The checks of electoral donations and assets abroad (sheets 58 and 59).
#include "verification/F_VerificarPendencia.h"

#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "verification/LimLegal.h"
#include "verification/Linhas_Lista.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace F_VerificarPendencia {

namespace {

using Listas::Registra_Linha;

const QString Ficha_58 = QStringLiteral("58");
const QString Ficha_59 = QStringLiteral("59");

// The declarant's CNPJ root: a donation to it, or a partner of it, is the company itself.
QString Raiz_Declarante()
{
    return User_Types_Public::Declaracao_Corrente.Nu_CNPJ.trimmed().left(8);
}

// ---- Sheet 58 --------------------------------------------------------------------------------------

// The first issue of a donation, empty when it has none.
QString Critica_Doacao(const QList<Doacao> &doacoes, int i)
{
    const Doacao &d = doacoes[i];
    if (d.cnpj.isEmpty())
        return QStringLiteral("580010");
    if (!Criticas::Valida_CNPJ(d.cnpj))
        return QStringLiteral("580020");
    if (d.cnpj.left(8) == Raiz_Declarante())
        return QStringLiteral("580030");
    const bool repetida = Existe_Doacao_Repetida(doacoes, i);
    if (!Campo_Preenchido(d.tipo, 2))
        return QStringLiteral("580040");
    if (repetida && !Existe_Doacao_Repetida(doacoes, i, QStringLiteral("Beneficiario")))
        return QStringLiteral("580070");
    if (!Campo_Preenchido(d.forma, 2))
        return QStringLiteral("580050");
    if (repetida && Existe_Doacao_Repetida(doacoes, i, QStringLiteral("Doacao")))
        return QStringLiteral("580080");
    return Listas::Lida(d.valor) == Valor() ? QStringLiteral("580060") : QString();
}

// ---- Sheet 59 --------------------------------------------------------------------------------------

struct Bem
{
    int ordem = 0;
    QString tipo;
    QString pais;
    QString descricao;
    Listas::Quantia_Lida anterior;
    Listas::Quantia_Lida calendario;
};

// The kinds of asset of the code table, read once per check.
QSet<QString> Tipos_Bem()
{
    QSqlQuery q(Banco::db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Co_Tipo_Bem FROM CB_TIPO_BEM")))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    QSet<QString> tipos;
    while (q.next())
        tipos.insert(q.value(0).toString().trimmed());
    return tipos;
}

// The first of the issues of a row's country, description and values.
QString Critica_Bem(const Bem &b)
{
    if (b.pais.isEmpty())
        return QStringLiteral("590020");
    if (b.descricao.isEmpty())
        return QStringLiteral("590030");
    if (b.descricao.size() < 3)
        return QStringLiteral("590040");
    if (Listas::Lida(b.anterior) == Valor() && Listas::Lida(b.calendario) == Valor())
        return QStringLiteral("590050");
    return QString();
}

}

bool Existe_Doacao_Repetida(const QList<Doacao> &doacoes, int i, const QString &criterio)
{
    const Doacao &d = doacoes[i];
    const QString c = criterio.toUpper();
    for (int j = 0; j < doacoes.size(); ++j) {
        const Doacao &o = doacoes[j];
        if (j == i || o.cnpj != d.cnpj)
            continue;
        if ((c == u"BENEFICIARIO" && o.tipo != d.tipo) || (c == u"DOACAO" && o.forma != d.forma))
            continue;
        return true;
    }
    return false;
}

void Verifica_Ficha_58()
{
    const Linhas_Lista lista = Linhas_Lista::Le(58, {}, QStringLiteral("N"));
    if (!lista.Existe())
        return;
    QList<Doacao> doacoes;
    for (int i = 0; i < lista.Quantidade(); ++i)
        doacoes << Doacao{lista.Inteiro(i, QStringLiteral("N")), lista.Texto(i, QStringLiteral("Nu_CNPJ_Beneficiario")),
                          lista.Texto(i, QStringLiteral("Co_Tipo_Beneficiario")),
                          lista.Texto(i, QStringLiteral("Co_Forma_Doacao")),
                          Listas::Le_Quantia([&] { return lista.Quantia(i, QStringLiteral("Valor")); })};
    if (doacoes.isEmpty()) {
        Registra_Pendencia(QStringLiteral("580090"), Ficha_58);
        return;
    }
    for (int i = 0; i < doacoes.size(); ++i)
        Listas::Regra_Lista([&] {
            const QString codigo = Critica_Doacao(doacoes, i);
            if (!codigo.isEmpty())
                Registra_Linha(codigo, Ficha_58, doacoes[i].n);
        });
}

void Verifica_Ficha_59()
{
    const Linhas_Lista lista = Linhas_Lista::Le(59, {}, QStringLiteral("Nu_Ordem"));
    if (!lista.Existe())
        return;
    if (lista.Quantidade() == 0) {
        Registra_Pendencia(QStringLiteral("590055"), Ficha_59);
        return;
    }
    const QSet<QString> tipos = Tipos_Bem();
    // The list takes up to 9,999 assets of up to 13 integer digits each: their
    // totals are summed wide, so that a total beyond an amount is reported,
    // not raised out of the verification.
    // A total that read a damaged value is unknown: its rules are skipped.
    Listas::Soma_Lida anterior, calendario;
    for (int i = 0; i < lista.Quantidade(); ++i) {
        const auto quantia = [&](const char *campo) {
            return Listas::Le_Quantia([&] { return lista.Quantia(i, QString::fromLatin1(campo)); });
        };
        const Bem b{lista.Inteiro(i, QStringLiteral("Nu_Ordem")), lista.Texto(i, QStringLiteral("Co_Tipo_Bem")),
                    lista.Texto(i, QStringLiteral("No_Pais")), lista.Texto(i, QStringLiteral("No_Descricao")),
                    quantia("Va_AnoAnterior"), quantia("Va_AnoCalendario")};
        if (b.tipo.isEmpty())
            Registra_Linha(QStringLiteral("590010"), Ficha_59, b.ordem);
        else if (!tipos.contains(b.tipo) || b.tipo == u"0000")
            Registra_Linha(QStringLiteral("590015"), Ficha_59, b.ordem);
        Listas::Regra_Lista([&] {
            const QString codigo = Critica_Bem(b);
            if (!codigo.isEmpty())
                Registra_Linha(codigo, Ficha_59, b.ordem);
        });
        anterior.Soma(b.anterior);
        calendario.Soma(b.calendario);
    }
    // Assets abroad are declared from a total of 10.000,00 at the end of the year.
    if (calendario.Conhecida() && calendario.Total() < Valor::deInteiro(10000).bruto())
        Registra_Pendencia(QStringLiteral("590060"), Ficha_59, QString(), 0);
    Verifica_Limite_Ficha_59(anterior.Total(), calendario.Total());
}

void Verifica_Limite_Ficha_59(Listas::Montante anterior, Listas::Montante calendario)
{
    if (Listas::Total_Fora_Da_Faixa(anterior) || Listas::Total_Fora_Da_Faixa(calendario))
        Registra_Pendencia(Listas::Codigo_Total_Fora_Da_Faixa, Ficha_59);
}

}
