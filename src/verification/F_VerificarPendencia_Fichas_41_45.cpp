// The checks of e-commerce, royalties and the income and payments for services, interest and dividends (sheets 41 to 45).
#include "verification/F_VerificarPendencia.h"

#include "foundation/VarPublica.h"
#include "verification/F_VerificarPendencia_Listas.h"

#include <QSet>

#include <optional>
#include <vector>

namespace F_VerificarPendencia {

namespace {

using Listas::Codigo;
using Listas::Linhas_Lista;

const QString Ordem_Lista = QStringLiteral("N, In_Seq_Registro");

// The values of a row of each list, in the order of their column totals.
const std::vector<const char *> Valores_Royalties{"Va_Direitos_Rel_Software", "Va_Direitos_Exc_Software",
                                                  "Va_Direitos_Marcas",       "Va_Direitos_Patentes",
                                                  "Va_Know_How",              "Va_Franquias",
                                                  "Va_Direitos_Cultivares"};
const std::vector<const char *> Valores_Rendimentos{"Va_Servicos_Com_Transferencia",
                                                    "Va_Servicos_Sem_Transferencia_Brasil",
                                                    "Va_Servicos_Sem_Transferencia_Exterior",
                                                    "Va_Juros",
                                                    "Va_Demais_Juros",
                                                    "Va_Dividendos"};
const std::vector<const char *> Valores_Pagamentos{"Va_Servicos_Com_Transferencia",
                                                   "Va_Servicos_Sem_Transferencia_Brasil",
                                                   "Va_Servicos_Sem_Transferencia_Exterior",
                                                   "Va_Juros_Pagos_Fisica",
                                                   "Va_Juros_Pagos_Juridica",
                                                   "Va_Demais_Juros",
                                                   "Va_Dividendos_Fisica",
                                                   "Va_Dividendos_Juridica"};

// The countries a sheet's walk has met, by their trimmed codes.
class Paises_Vistos
{
public:
    // Remembers a country; false when it had been met already.
    bool Registra(const QString &pais)
    {
        if (paises.contains(pais))
            return false;
        paises.insert(pais);
        return true;
    }

private:
    QSet<QString> paises;
};

bool Valores_Zerados(const Linhas_Lista &rs, int i, const std::vector<const char *> &campos)
{
    for (const char *campo : campos)
        if (rs.Numero(i, campo) != Valor())
            return false;
    return true;
}

// The column totals of the sheet's rows: one 001450 when any of them, rounded,
// leaves the range of the declaration. A column holding a damaged value has
// no total to test.
void Verifica_Totais(const Linhas_Lista &rs, const QString &ficha, const std::vector<const char *> &campos)
{
    for (const char *campo : campos) {
        Listas::Total_Faixa total;
        for (int i = 0; i < rs.Quantidade(); ++i)
            total.Soma_Lida([&] { return rs.Numero(i, campo); });
        bool foraDaFaixa = false;
        Listas::Regra_Lista([&] { foraDaFaixa = total.Fora_Faixa(); });
        if (foraDaFaixa) {
            Listas::Registra_Ficha(Listas::Codigo_Total_Fora_Da_Faixa, ficha);
            return;
        }
    }
}

// The rows of a sheet's list in its order; nothing when the schema lacks its table.
std::optional<Linhas_Lista> Le_Lista(int numero, const QString &ficha)
{
    const Listas::Consulta_Lista consulta = Listas::Monta_Consulta(numero, ficha, Ordem_Lista);
    if (!consulta.Valida())
        return std::nullopt;
    Linhas_Lista lista = Linhas_Lista::Le(consulta.sql, consulta.valores);
    lista.Da_Tabela(VarPublica::Tabela_Ficha[numero]);
    return lista;
}

QString Critica_Comercio_Eletronico(const Linhas_Lista &rs, int i, Paises_Vistos &vistos)
{
    const QString pais = rs.Texto(i, "Co_Pais");
    const QString homepage = rs.Texto(i, "In_Homepage");
    const QString servidor = rs.Texto(i, "In_Servidor_Disposicao");
    if (pais.isEmpty())
        return QStringLiteral("410010");
    if (homepage.isEmpty())
        return QStringLiteral("410020");
    if (servidor.isEmpty())
        return QStringLiteral("410030");
    if (homepage == u"2" && servidor == u"2")
        return QStringLiteral("410040");
    if (!vistos.Registra(pais))
        return QStringLiteral("410045");
    return QString();
}

}

void Verifica_Ficha_41()
{
    Ficha_Verificada = QStringLiteral("41");
    const auto rs = Le_Lista(41, QString());
    if (!rs)
        return;
    if (rs->Vazia()) {
        Listas::Registra_Ficha(QStringLiteral("410050"), Ficha_Verificada);
        return;
    }
    Paises_Vistos vistos;
    for (int i = 0; i < rs->Quantidade(); ++i) {
        const QString codigo = Critica_Comercio_Eletronico(*rs, i, vistos);
        if (!codigo.isEmpty())
            Listas::Registra_Linha(codigo, Ficha_Verificada, rs->Inteiro(i, "N"));
    }
}

namespace {

// The lists of values by country: no country, no value and a country met
// before. On sheets 42 and 44 a row without values ends there; on 43 and 45
// its country is still tested and remembered.
void Verifica_Valores_Por_Pais(int numero, const QString &filtro, const QString &ficha,
                               const std::vector<const char *> &campos, bool zeradaEncerra)
{
    const auto rs = Le_Lista(numero, filtro);
    if (!rs)
        return;
    if (rs->Vazia())
        Listas::Registra_Ficha(Codigo(ficha, "0030"), ficha);
    Paises_Vistos vistos;
    for (int i = 0; i < rs->Quantidade(); ++i) {
        const QString pais = rs->Texto(i, "Co_Pais");
        const int linha = rs->Inteiro(i, "N");
        if (pais.isEmpty()) {
            Listas::Registra_Linha(Codigo(ficha, "0010"), ficha, linha);
            continue;
        }
        // A row holding a damaged value is not judged without values.
        bool zerada = false;
        Listas::Regra_Lista([&] { zerada = Valores_Zerados(*rs, i, campos); });
        if (zerada) {
            Listas::Registra_Linha(Codigo(ficha, "0020"), ficha, linha);
            if (zeradaEncerra)
                continue;
        }
        if (!vistos.Registra(pais))
            Listas::Registra_Linha(Codigo(ficha, "0025"), ficha, linha);
    }
    Verifica_Totais(*rs, ficha, campos);
}

}

// Sheets 42 and 44 share their table, told apart by In_Ficha.
void Verifica_Fichas_42_44(const QString &ficha)
{
    Verifica_Valores_Por_Pais(42, ficha, ficha, Valores_Royalties, true);
}

void Verifica_Fichas_43_45(const QString &ficha)
{
    const bool rendimentos = ficha == u"43";
    Verifica_Valores_Por_Pais(rendimentos ? 43 : 45, QString(), ficha,
                              rendimentos ? Valores_Rendimentos : Valores_Pagamentos, false);
}

}
