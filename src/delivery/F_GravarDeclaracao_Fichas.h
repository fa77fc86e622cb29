#pragma once
#include <QString>
#include <QStringView>
#include <QVariant>

class QSqlRecord;
class ValueRow;

// The pieces of a sheet record that need no file: a field rendered by its
// format code, the record's value column and its key. The writer of the
// records (Arquivo_Entrega::Grava_FICHA_QTA and its builders) puts them
// together by the sheet dictionary's layout.
namespace F_GravarDeclaracao {

// Why a field's value cannot be laid out in its field. Every one refuses the
// record: a value is never cut, rounded past its decimals or written as zeros.
enum class Falha_Campo {
    Nenhuma,
    Negativo,              // below zero under a code that takes no sign (10, 34)
    Largo,                 // wider than the field, or beyond the range of an amount
    Tamanho_Diferente,     // code 23: the value as stored has another width than the field
    Nao_Numero,            // a text that is not a number under a numeric code
    Caracter_Invalido,     // a character the delivery file cannot carry
    Formato_Desconhecido,  // a format code the writer does not know
};

// The text of a failure for the user, by the field's width.
QString Descreve_Falha(Falha_Campo falha, int largura);

// Appends to the record the field's value rendered by its format code in its
// width: blanks or zeros for a blank value (Null, or only blanks), texts
// left- or right-justified, numbers in whole units of their implied decimals
// (rounded halves away from zero) with leading zeros and, where the code takes
// one, a leading "-". Codes 0, 9, 30 and 40 append nothing. On a failure the
// record is left as it was.
Falha_Campo Formata_Campo(int codigo, int largura, const QVariant &valor, QString &registro);

// Whether every character of a text can go into the delivery file as the
// writer's character rule takes it (accented letters fold to plain ones).
bool Caracteres_Gravaveis(QStringView texto);
// The byte a character of a record is written as (accents folded, small
// letters in capitals); 0 for one the file does not take.
char Byte_Gravacao(char16_t c);
// Byte_Gravacao of the characters below 256, by their code.
const char *Bytes_Por_Caractere();

// The value column whose format codes a record takes: 1 for the registration
// sheets 02 and 03 and the record lists, otherwise the row's In_Coluna as
// the one reader of a place reads it (Leitura_Lugar); 0 for one out of place.
int Coluna_Valor(const QString &ficha, const ValueRow &linha);
int Coluna_Valor(const QString &ficha, const QSqlRecord &linha);

// The record key (Chave_Registro): "R", the sheet part (3), the sub-key (4),
// the open declaration's CNPJ (14), situation and rectifying flag; then the
// establishment's CNPJ when one is given (the IPI sheets 20 to 26). The
// sub-key comes from the row's period and column, or from the sequence.
QString Monta_CHAVE_QTA(const QString &ficha, const ValueRow &linha, const QString &cnpjEstabelecimento,
                        int sequencia);
QString Monta_CHAVE_QTA(const QString &ficha, const QSqlRecord &linha, const QString &cnpjEstabelecimento,
                        int sequencia);

}
