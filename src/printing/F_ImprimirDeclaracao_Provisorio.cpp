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

// ---------------------------------------------------------------- record lists

void Imprime_Ficha_Atividades_Incentivadas() { Imprime_Ficha_Vazia(QStringLiteral("28")); }
void Imprime_Ficha_Comercio_Eletronico() { Imprime_Ficha_Vazia(QStringLiteral("41")); }
void Imprime_Ficha_Rendimentos_Exterior() { Imprime_Ficha_Vazia(QStringLiteral("52")); }
void Imprime_Ficha_Pagamentos_Exterior() { Imprime_Ficha_Vazia(QStringLiteral("53")); }
void Imprime_Ficha_Doacoes_Eleitorais() { Imprime_Ficha_Vazia(QStringLiteral("58")); }
void Imprime_Ficha_Socios(const QString &ficha) { Imprime_Ficha_Vazia(ficha); }
void Imprime_Ficha_Coligadas_Controladas() { Imprime_Ficha_Vazia(QStringLiteral("62")); }
void Imprime_Ficha_Fundos_Clubes() { Imprime_Ficha_Vazia(QStringLiteral("63")); }
void Imprime_Ficha_Sucessoras() { Imprime_Ficha_Vazia(QStringLiteral("66")); }

// ---------------------------------------------------------------- record lists with totals

void Imprime_Ficha_Royalties(const QString &ficha) { Imprime_Ficha_Vazia(ficha); }
void Imprime_Ficha_Rendimentos_Servicos() { Imprime_Ficha_Vazia(QStringLiteral("43")); }
void Imprime_Ficha_Pagamentos_Servicos() { Imprime_Ficha_Vazia(QStringLiteral("45")); }
void Imprime_Ficha_Receita_Estabelecimentos() { Imprime_Ficha_Vazia(QStringLiteral("54")); }
void Imprime_Ficha_Vendas_Comercial_Exportadora() { Imprime_Ficha_Vazia(QStringLiteral("55")); }
void Imprime_Ficha_Detalhamento_Exportacoes() { Imprime_Ficha_Vazia(QStringLiteral("56")); }
void Imprime_Ficha_Retencoes_Fonte() { Imprime_Ficha_Vazia(QStringLiteral("57")); }
void Imprime_Ficha_Bens_Exterior(Registros &) { Imprime_Ficha_Vazia(QStringLiteral("59")); }

}
