#pragma once
#include <QList>
#include <QString>

// The declaration files written into the program's "Declaracoes Gravadas",
// one subfolder a declaration, as the transmission and receipt dialogs list
// them; and the receipt that the transmission leaves beside a file.
namespace F_GravarDeclaracao {

// Whether the list of written declarations holds a row.
inline bool Existem_Declaracoes = false;

// A written declaration file, by its header.
struct Declaracao_Gravada
{
    QString Nu_CNPJ;
    QString No_Nome_Empresarial;
    QString In_Retificadora;     // "0" original, "1" rectifying
    QString Ano_Calendario;      // the header's year
    QString In_Evento;
    QString Da_Evento;           // ddmmyyyy
    QString Arquivo;             // the file's full path
    QString Versao_Banco;
    QString Transmitida;         // "Sim" when a receipt lies beside the file, else "Não"

    // The folder of the file.
    QString Pasta() const;
};

// Whether a folder's name has the shape of a delivery file's name: 14
// digits, "-KOVA-2011-", 4 digits, "-", 5 characters, then anything (any case).
bool Nome_Pasta_Entrega(const QString &nome);

// The receipt of a declaration file in its folder: the file's name with
// "rec" in place of "dec", or the CNPJ's first eight digits and ".rec", or
// the file's name with "bin" in place of "dec"; names matched in any case.
// Empty when there is none.
QString Recibo_Declaracao(const QString &pasta, const QString &arquivo);

// The first "*.dec" file of a folder by name (any case); empty when none.
// A folder that cannot be listed raises RuntimeError::Raised.
QString Primeira_Declaracao(const QString &pasta);

// The written declarations of the folder's matching subfolders, each file
// that passes the check of a written file (Geral::Valida_Arquivo_Entrega)
// and holds a second line, sorted "Não" before "Sim", then by name, year
// (latest first), type and event date. A matching subfolder that holds no
// entry at all is removed (silently left when it cannot be). Sets
// Existem_Declaracoes. A folder that cannot be listed raises RuntimeError::Raised.
QList<Declaracao_Gravada> Carrega_Declaracoes_Gravadas(const QString &pasta);

}
