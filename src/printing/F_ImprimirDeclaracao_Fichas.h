#pragma once
#include "F_ImprimirDeclaracao.h"

#include <QString>

// The printers of the sheets, as the run (Imprime_Ficha_Corrente,
// Imprime_Pasta) calls them. Each starts its own pages (Imprime_Cabecalho_Pagina)
// and returns at once once the run is cancelled (Cancelamento_Solicitado).
namespace F_ImprimirDeclaracao {

// Registration sheets. Sheet 01 on a folder run begins with the cover; sheet
// 02 continues the cover's page and counts it; sheet 03 reads Registros_Ficha.
void Imprime_Dados_Iniciais();
void Imprime_Dados_Cadastrais();
void Imprime_Representante_Responsavel();

// A line sheet built from the dictionary, with one (1), two (2) or three (3,
// the IPI establishment's) value columns per period: built in memory for
// printing (never saved), then laid out period by period. A sheet whose stored
// values cannot all be read is reported and prints its not-filled page.
void Imprime_Ficha_Linhas(const QString &ficha, int tipoColunas);
// The column headings of one period block of that sheet, under the period's
// title (empty in the annual layout); nothing once the run is cancelled.
void Imprime_Cabecalho_Colunas(const QString &ficha, int tipoColunas, const QString &titulo);

// IPI: the establishments of sheet 19 on screen (from the current row on), one
// establishment on a folder run (the current row of the parent list), sheet 20
// and sheets 23 to 26 of the current establishment (Registros_Ficha).
void Imprime_Ficha_Estabelecimentos(Registros &estabelecimentos);
void Imprime_Estabelecimento(Registros &estabelecimentos);
void Imprime_Ficha_Apuracao_IPI(const QString &ficha, int modo);
void Imprime_Fichas_Mercadorias_IPI(const QString &ficha);

// Operations abroad of sheets 30 and 32 and their contracting parties of 31
// and 33 ("30" to "33"): on screen the whole list, on a folder run one
// operation (numbered from 1) followed by its parties (Registros_Ficha).
void Imprime_Ficha_Operacoes_Exterior(const QString &ficha, Registros &operacoes);
void Imprime_Operacao_Exterior(const QString &ficha, Registros &operacoes, int numero);
void Imprime_Ficha_Contratantes_Operacao(const QString &ficha, Registros &contratantes);
void Imprime_Contratantes_Operacao(const QString &ficha);

// Companies abroad of sheet 34, and the heading of a company's sheet 35 on
// screen (its lines print through Imprime_Ficha_Linhas).
void Imprime_Ficha_Empresas_Exterior(Registros &empresas);
void Imprime_Empresa_Exterior(Registros &empresas);
void Imprime_Cabecalho_Resultado_Exterior();

// Consortia of sheet 64 and their participants of sheet 65.
void Imprime_Ficha_Consorcios();
void Imprime_Consorcio(Registros &participacoes);
void Imprime_Ficha_Participantes_Consorcio();
void Imprime_Participantes_Consorcio();

// The record lists, each over Registros_Ficha (59 over the cursor given).
void Imprime_Ficha_Atividades_Incentivadas();
void Imprime_Ficha_Comercio_Eletronico();
void Imprime_Ficha_Rendimentos_Exterior();
void Imprime_Ficha_Pagamentos_Exterior();
void Imprime_Ficha_Doacoes_Eleitorais();
void Imprime_Ficha_Socios(const QString &ficha);
void Imprime_Ficha_Coligadas_Controladas();
void Imprime_Ficha_Fundos_Clubes();
void Imprime_Ficha_Sucessoras();
void Imprime_Ficha_Royalties(const QString &ficha);
void Imprime_Ficha_Rendimentos_Servicos();
void Imprime_Ficha_Pagamentos_Servicos();
void Imprime_Ficha_Receita_Estabelecimentos();
void Imprime_Ficha_Vendas_Comercial_Exportadora();
void Imprime_Ficha_Detalhamento_Exportacoes();
void Imprime_Ficha_Retencoes_Fonte();
void Imprime_Ficha_Bens_Exterior(Registros &bens);

}
