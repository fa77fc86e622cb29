#pragma once
#include "F_GravarDeclaracao_Recibo.h"
#include "foundation/UiHooks.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"
#include "printing/Impressao.h"
#include "sheets/model/Valor.h"

#include <QString>

#include <functional>
#include <optional>

// Reading a declaration's receipt back and printing it, and the error handler
// that every printer of the program reports through.
namespace F_ImprimirRecibo {

// The late-filing fine that a receipt carries, as its fine line lays it out.
// Without a fine the model is "0", the amounts 0 and every other field blanks.
struct tpMultaAtraso
{
    QString In_Modelo = QStringLiteral("0");   // "1", "2" or "3": the model of the notice
    QString Nu_Meses_Atraso = QString(2, u' ');
    Valor Va_Multa_Minima;
    QString In_Multa_Minima = QString(1, u' ');  // "0": the computed fine applies
    QString Da_Vencimento = QString(8, u' ');    // yyyymmdd
    Valor Va_Multa;
    QString Da_Periodo_Apuracao = QString(8, u' ');
    QString Da_Prazo_Entrega = QString(8, u' ');
    QString Nu_Matricula = QString(8, u' ');
    QString No_Local = QString(50, u' ');
    QString No_Responsavel = QString(60, u' ');
    QString No_Cargo = QString(50, u' ');
    QString Ds_Campo_227 = QString(8, u' ');
    QString Co_Unidade = QString(7, u' ');
    QString Co_Municipio = QString(4, u' ');
};

// Where and when the receiving side took the declaration, from its receipt.
struct tpRecepcao
{
    QString Valor_Controle;          // the declaration file's control value, ten digits
    QString Autenticacao_Recibo;     // ten characters and "REC" or "BIN"; empty without an accepted receipt
    QString Data_Recepcao;           // ddmmyyyy
    QString Hora_Recepcao;           // hhmmss
    QString Agente_Recepcao;         // "VELTRA" for a ".rec" receipt
    QString Dados_Recepcao_Bin;      // the batch data of a ".bin" receipt
    QString NI_Certificado;          // CPF or CNPJ of the certificate's holder, 14 characters
    QString Tipo_Local_Recepcao;
    QString Codigo_Local_Recepcao;
    QString Sufixo_Local_Recepcao;
    QString Local_Recepcao;
};

// Everything the printed receipt shows: the reception data and fine of the
// receipt file, and the receipt data block of the declaration file.
struct tpReciboLido
{
    tpRecepcao Recepcao;
    QString Recibo_Identificacao;    // the block's identification record, without its check value
    tpReciboValores Recibo_Valores;
    tpReciboRepresentante Recibo_Representante;
    tpMultaAtraso Multa_Atraso;
};

// What the last call of LerRecibo read; it stays until the next call.
inline tpReciboLido Recibo_Lido;

// The report window, shown modally for the report kind that the caller set in
// VarPublica::Tipo_Relatorio. The forms install the real window; headless
// runs show nothing.
inline std::function<void()> Mostra_Janela_Relatorio = [] {};

// Finds the declaration file and its receipt in a folder (a removable
// medium's mount point, or a declaration's folder under "Declaracoes
// Gravadas"), checks the whole declaration file and the receipt, loads what
// they carry into Recibo_Lido and shows the report window with the receipt
// (kind 2). Every refusal is shown and ends the call with nothing printed; a
// failure of the unit or of a file goes to the central error routine, whose
// Retry repeats the step.
void LerRecibo(const QString &pasta);

// The fine of a receipt's fine line (its columns 3 to 245; the amounts hold
// cents in 14 digits). An empty line gives the record without a fine; an
// amount that is not all digits gives nothing.
std::optional<tpMultaAtraso> Carrega_Multa_Atraso(const QString &linha);

// ------------------------------------------------------------ the printout
// The receipt and the fine notice are laid out on the print surface's printer
// from a receipt value alone (Recibo_Lido when printed), each block naming
// itself in VarPublica::Rotina_Corrente.

// The five blocks of the receipt's page, in their order; the title block
// prints nothing once the run is cancelled, the representative's block stops
// at its cancel tests.
void CABECALHO(const tpReciboLido &recibo);
void Dados_Cadastrais(const tpReciboLido &recibo);
void Dados_Declaracao_Recibo(const tpReciboLido &recibo);
void TextoRecibo(const tpReciboLido &recibo);
void Dados_Representante(const tpReciboLido &recibo);
// The whole page, the five blocks and the new page that ends it.
void Monta_Recibo(const tpReciboLido &recibo);
// Prints Recibo_Lido's receipt as a document of its own; a run cancelled on
// the way leaves it unended. A failure is raised (RuntimeError::Raised).
void Impressao_Recibo();

// The receipt number: the ten digits of the control value and two modulus-11
// check digits of maximum weight 9.
QString Obtem_Numero_Recibo(const tpReciboLido &recibo);

// The formula text of a late-filing fine base kind ("01" to "21"); "" for any other.
QString Obtem_Formula_Base(const QString &codigo);
// Two per cent a month of delay, at most 20; months that are not a number count 0.
int Calcula_Percentual_Multa(const tpMultaAtraso &multa);
// The notice's page for a model 1 to 3.
void Monta_Notificacao(const tpReciboLido &recibo, int modelo);
// Prints Recibo_Lido's notice of that model as a document of its own. A
// failure is raised (RuntimeError::Raised).
void Imprime_Notificacao_Multa(int modelo);

// Registers the receipt with its notice as report kinds 2 and 4 of the report window.
void Registra();

// The printers' error handler, which every printer of the program reports
// through: Impressao::Trata_Erro_Impressao.
using Impressao::Trata_Erro_Impressao;

}
