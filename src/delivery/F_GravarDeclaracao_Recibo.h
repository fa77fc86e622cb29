#pragma once
#include <QString>

#include <array>
#include <optional>

// What the receipt data block carries besides the declaration's identification:
// filled by the writer when it writes the block, and again by the receipt
// reader from a written file; the receipt printout reads them.
namespace F_ImprimirRecibo {

// Every cell holds an amount text of at most 15 characters ("0,00" at first).
struct tpReciboValores
{
    std::array<std::array<QString, 4>, 10> Va_Grupo;   // groups 01 to 10, by quarter
    std::array<QString, 12> Va_IR_Estimativa;           // by month
    std::array<QString, 12> Va_CSLL_Estimativa;         // by month
    QString Va_Saldo_IPI;
    QString Va_Base;                                    // "0" and the header's 14-character base
};

struct tpReciboRepresentante
{
    QString No_Representante;
    QString Nu_CPF_Representante;
    QString Nu_DDD_Telefone_Representante;
    QString Nu_Telefone_Representante;
    QString Nu_Ramal_Representante;
    QString Nu_DDD_Fax_Representante;
    QString Nu_Fax_Representante;
    QString No_Email_Representante;   // in lower case
};

inline tpReciboValores Recibo_Valores;
inline tpReciboRepresentante Recibo_Representante;

}

namespace User_Types_Public {
// The block's identification record (F_GravarDeclaracao::tpReciboIdentificacao),
// as text: its fields are read back with Registro_Fixo::Le.
inline QString Recibo_Identificacao;
}

namespace F_GravarDeclaracao {

// The width of an amount cell of the block.
inline constexpr int Largura_Valor_Recibo = 15;

// An amount of the block: zero or more as whole units, a comma and two decimals
// (the comma whatever the regional settings), the cents rounded halves away
// from zero; a negative amount as fifteen "0". Nothing when the amount is
// beyond the range of a declaration or wider than its cell: never cut.
std::optional<QString> Formata_Double_Rec(double valor);

// Whether the authentication code of a receipt belongs to the CNPJ, the
// control value and the reception's date and time given.
bool Valida_Autenticacao(const QString &autenticacao, const QString &cnpj, const QString &controle, int dia, int mes,
                         int ano, int hora, int minuto, int segundo);

// The text of the 64 stored characters of a ".bin" receipt's line.
QString Converte_Linha_Bin(const QString &texto);

}
