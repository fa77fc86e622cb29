// The printers still to be written: each prints its sheet's not-filled page,
// so that the run prints a whole declaration meanwhile. A printer written in a
// file of its own takes its definition out of here.
#include "F_ImprimirDeclaracao_Fichas.h"
#include "foundation/VarPublica.h"

namespace F_ImprimirDeclaracao {

// ---------------------------------------------------------------- registration sheets

void Imprime_Dados_Iniciais()
{
    if (!VarPublica::Impressao_Ficha_Corrente)
        Imprime_Capa();
    Imprime_Ficha_Vazia(QStringLiteral("01"));
}

void Imprime_Dados_Cadastrais()
{
    Imprime_Ficha_Vazia(QStringLiteral("02"));
}

void Imprime_Representante_Responsavel()
{
    Imprime_Ficha_Vazia(QStringLiteral("03"));
}

// ---------------------------------------------------------------- IPI sheets

void Imprime_Ficha_Estabelecimentos(Registros &)
{
    Imprime_Ficha_Vazia(QStringLiteral("19"));
}

void Imprime_Estabelecimento(Registros &)
{
    Imprime_Ficha_Vazia(QStringLiteral("19"));
}

void Imprime_Ficha_Apuracao_IPI(const QString &ficha, int)
{
    Imprime_Ficha_Vazia(ficha);
}

void Imprime_Fichas_Mercadorias_IPI(const QString &ficha)
{
    Imprime_Ficha_Vazia(ficha);
}

// ---------------------------------------------------------------- foreign trade and profits abroad

void Imprime_Ficha_Operacoes_Exterior(const QString &ficha, Registros &)
{
    Imprime_Ficha_Vazia(ficha);
}

void Imprime_Operacao_Exterior(const QString &ficha, Registros &, int)
{
    Imprime_Ficha_Vazia(ficha);
}

void Imprime_Ficha_Contratantes_Operacao(const QString &ficha, Registros &)
{
    Imprime_Ficha_Vazia(ficha);
}

void Imprime_Contratantes_Operacao(const QString &ficha)
{
    Imprime_Ficha_Vazia(ficha);
}

void Imprime_Ficha_Empresas_Exterior(Registros &)
{
    Imprime_Ficha_Vazia(QStringLiteral("34"));
}

void Imprime_Empresa_Exterior(Registros &)
{
    Imprime_Ficha_Vazia(QStringLiteral("34"));
}

void Imprime_Cabecalho_Resultado_Exterior()
{
}

// ---------------------------------------------------------------- consortia

void Imprime_Ficha_Consorcios()
{
    Imprime_Ficha_Vazia(QStringLiteral("64"));
}

void Imprime_Consorcio(Registros &)
{
    Imprime_Ficha_Vazia(QStringLiteral("64"));
}

void Imprime_Ficha_Participantes_Consorcio()
{
    Imprime_Ficha_Vazia(QStringLiteral("65"));
}

void Imprime_Participantes_Consorcio()
{
    Imprime_Ficha_Vazia(QStringLiteral("65"));
}

}
