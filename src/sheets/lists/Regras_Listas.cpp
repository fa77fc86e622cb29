#include "Regras_Listas.h"

#include "foundation/Criticas.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "sheets/model/Valor.h"

namespace Regras_Listas {

bool Zero(const QString &numero)
{
    return Valor::leLeniente(numero) == Valor();
}

bool Codigo_Ausente(const QString &codigo)
{
    return codigo.trimmed().toInt() == 0;
}

bool Data_Completa(const QString &data)
{
    return data.trimmed().size() == 8 && Criticas::Valida_Data(data.trimmed());
}

bool Raiz_Declarante(const QString &cnpj)
{
    return cnpj.trimmed().left(8) == User_Types_Public::Declaracao_Corrente.Nu_CNPJ.trimmed().left(8);
}

namespace {

QString Ano_Periodo()
{
    return User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao == u"0" ? VarPublica::Ano_Calendario
                                                                                 : VarPublica::Ano_Exercicio;
}

}

QString Inicio_Periodo()
{
    return User_Types_Public::Declaracao_Corrente.Da_Periodo_Inicial + Ano_Periodo();
}

QString Fim_Periodo()
{
    return User_Types_Public::Declaracao_Corrente.Da_Periodo_Final + Ano_Periodo();
}

bool Posterior(const QString &data, const QString &referencia)
{
    return Criticas::Compara_Datas(referencia.trimmed(), data.trimmed(), 8, 0) == 2;
}

std::function<std::optional<Falha_Lista>(const QString &, const Lista_Registros &)>
Sai_CNPJ(const QString &codigo, const QString &coluna)
{
    return [codigo, coluna](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (Criticas::Valida_CNPJ(valor))
            return std::nullopt;
        return Falha_Lista{codigo, coluna, std::nullopt};
    };
}

std::function<std::optional<Falha_Lista>(const QString &, const Lista_Registros &)>
Sai_Data(const QString &codigo, const QString &coluna)
{
    return [codigo, coluna](const QString &valor, const Lista_Registros &) -> std::optional<Falha_Lista> {
        if (Data_Completa(valor))
            return std::nullopt;
        return Falha_Lista{codigo, coluna, std::nullopt};
    };
}

Campo_Lista Campo_Valor(const QString &nome, const QString &coluna, const QString &legenda)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Numero};
    c.mascara = QStringLiteral("###,###,###,##0.00");
    return c;
}

Campo_Lista Campo_CNPJ(const QString &nome, const QString &coluna, const QString &legenda, const QString &codigo)
{
    Campo_Lista c{nome, coluna, legenda, Campo_Lista::Padrao};
    c.mascara = QStringLiteral("99.999.999/9999-99");
    c.aoSair = Sai_CNPJ(codigo, coluna);
    return c;
}

}
