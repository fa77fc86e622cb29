// The checks of the incentivised activities (sheet 28): each activity's fields
// and validity against the declaration's period, and the benefit lines of
// sheets 10, 12A and 14B that need an activity of their benefit.
#include "verification/F_VerificarPendencia.h"

#include "foundation/Criticas.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "verification/F_VerificarPendencia_Listas.h"
#include "verification/LimLegal.h"

#include <QSet>

namespace F_VerificarPendencia {

namespace {

using Listas::Linhas_Lista;

struct Periodo
{
    QString inicio;   // ddmmyyyy
    QString fim;
};

Periodo Periodo_Declaracao()
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const QString ano = d.In_Situacao_Declaracao.trimmed() == u"0" ? VarPublica::Ano_Calendario
                                                                    : VarPublica::Ano_Exercicio;
    return {d.Da_Periodo_Inicial.trimmed() + ano, d.Da_Periodo_Final.trimmed() + ano};
}

bool Data_Invalida(const QString &data)
{
    return data.size() != 8 || !Criticas::Valida_Data(data);
}

int Compara(const QString &primeira, const QString &segunda)
{
    return Criticas::Compara_Datas(primeira, segunda, 8, 0);
}

// The date rules of a benefit other than reinvestment: both dates required.
// Gives the code found, or empty when the dates go on to the order rules.
QString Critica_Vigencia_Obrigatoria(const QString &inicio, const QString &fim, const Periodo &periodo)
{
    if (inicio.isEmpty())
        return QStringLiteral("280180");
    if (fim.isEmpty())
        return QStringLiteral("280190");
    if (Data_Invalida(inicio))
        return QStringLiteral("280200");
    if (Compara(inicio, periodo.fim) == 1)
        return QStringLiteral("280205");
    if (Data_Invalida(fim))
        return QStringLiteral("280210");
    return QString();
}

// Reinvestment may leave its dates blank: only a filled date is judged.
QString Critica_Vigencia_Opcional(const QString &inicio, const QString &fim, const Periodo &periodo)
{
    if (!inicio.isEmpty() && Data_Invalida(inicio))
        return QStringLiteral("280200");
    if (Compara(inicio, periodo.fim) == 1)
        return QStringLiteral("280205");
    if (!fim.isEmpty() && Data_Invalida(fim))
        return QStringLiteral("280210");
    return QString();
}

// The one issue of an activity, the first rule that holds; empty when none.
QString Critica_Atividade(const Linhas_Lista &rs, int i, const Periodo &periodo)
{
    const QString beneficio = rs.Texto(i, "Co_Beneficio_Fiscal");
    if (beneficio == u"0")
        return QStringLiteral("280150");
    if (!Campo_Preenchido(rs.Texto(i, "Co_Projeto"), 1))
        return QStringLiteral("280160");
    if (rs.Texto(i, "NO_NATUREZA_ATO").isEmpty())
        return QStringLiteral("280170");
    const QString inicio = rs.Texto(i, "DA_INICIO_VIGENCIA");
    const QString fim = rs.Texto(i, "DA_FIM_VIGENCIA");
    const QString codigo = beneficio.contains(u'9') ? Critica_Vigencia_Opcional(inicio, fim, periodo)
                                                    : Critica_Vigencia_Obrigatoria(inicio, fim, periodo);
    if (!codigo.isEmpty())
        return codigo;
    if (Compara(fim, periodo.inicio) == 2)
        return QStringLiteral("280215");
    if (Compara(inicio, fim) == 1)
        return QStringLiteral("280220");
    return QString();
}

// ---- The benefit lines ---------------------------------------------------------------

// A line of a tax sheet that applies a benefit, and its code.
struct Linha_Beneficio
{
    int ficha;                 // 10, 12 or 14
    const char *linhas;        // one column or a sum of columns
    const char *codigo;
};

// One benefit (or "1" to "8" for any of them) and the lines that want it.
struct Beneficio
{
    const char *codigo;        // nullptr: any benefit from "1" to "8"
    QList<Linha_Beneficio> linhas;
};

const QList<Beneficio> &Beneficios()
{
    static const QList<Beneficio> tabela{
        {"1", {{10, "Linha_05", "280020"}, {14, "Linha_30", "280021"}}},
        {"3", {{10, "Linha_15", "280030"}, {14, "Linha_35", "280031"}}},
        {"4", {{10, "Linha_20", "280040"}, {14, "Linha_40", "280041"}}},
        {"5", {{10, "Linha_25", "280050"}, {14, "Linha_45", "280051"}}},
        {"6", {{10, "Linha_30", "280070"}, {14, "Linha_50", "280071"}}},
        {"7", {{10, "Linha_35", "280060"}, {14, "Linha_55", "280061"}}},
        {"8", {{10, "Linha_40", "280080"}, {14, "Linha_60", "280081"}}},
        {"9", {{12, "Linha_13", "280090"}, {14, "Linha_67", "280091"}}},
        {"2", {{10, "Linha_10", "280010"}}},
        {nullptr, {{12, "Linha_11+Linha_12", "280100"}, {14, "Linha_65+Linha_66", "280101"}}},
    };
    return tabela;
}

// Sheet 10 always; sheets 12 and 14 only in the variant that carries the lines.
bool Ficha_Aplica(int ficha)
{
    if (ficha == 12)
        return LimLegal::Obtem_Variante_Ficha(QStringLiteral("12")) == u"12A";
    if (ficha == 14)
        return LimLegal::Obtem_Variante_Ficha(QStringLiteral("14")) == u"14B";
    return true;
}

bool Tem_Beneficio(const QSet<QString> &beneficios, const char *codigo)
{
    if (codigo)
        return beneficios.contains(QString::fromLatin1(codigo));
    for (const QString &b : beneficios)
        if (b >= u"1" && b <= u"8")
            return true;
    return false;
}

void Verifica_Beneficios(const QSet<QString> &beneficios)
{
    for (const Beneficio &b : Beneficios()) {
        if (Tem_Beneficio(beneficios, b.codigo))
            continue;
        for (const Linha_Beneficio &l : b.linhas) {
            if (!Ficha_Aplica(l.ficha))
                continue;
            if (Tabela_Ficha_Segura(l.ficha).isEmpty())
                continue;
            const QString tabela = VarPublica::Tabela_Ficha[l.ficha];
            const QString codigo = QString::fromLatin1(l.codigo);
            LimLegal::Executa_Verificacao(QStringLiteral("Verifica_Ficha_28(%1)").arg(codigo), [&] {
                if (LimLegal::Soma_Campo_Ficha(tabela, QString::fromLatin1(l.linhas)) > Valor())
                    Listas::Registra_Ficha(codigo, Ficha_Verificada);
            });
        }
    }
}

}

void Verifica_Ficha_28()
{
    Ficha_Verificada = LimLegal::Obtem_Variante_Ficha(QStringLiteral("28"));
    if (Ficha_Verificada.isEmpty())
        return;
    const Listas::Consulta_Lista consulta = Listas::Monta_Consulta(28, QString(), QStringLiteral("N, In_Seq_Registro"));
    if (!consulta.Valida())
        return;
    const Linhas_Lista rs = Linhas_Lista::Le(consulta.sql, consulta.valores);
    const Periodo periodo = Periodo_Declaracao();
    QSet<QString> beneficios;
    for (int i = 0; i < rs.Quantidade(); ++i) {
        beneficios.insert(rs.Texto_Bruto(i, "Co_Beneficio_Fiscal"));
        const QString codigo = Critica_Atividade(rs, i, periodo);
        if (!codigo.isEmpty())
            Listas::Registra_Linha(codigo, Ficha_Verificada, rs.Inteiro(i, "N"));
    }
    if (User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed() != u"1")
        Verifica_Beneficios(beneficios);
}

}
