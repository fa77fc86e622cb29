#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The checks that the sheet dictionary of a database must pass for the sheet
// engine to build its sheets: the delivered data, or a fixture.
namespace Consistencia_Dicionario {

enum class Falta {
    Tabela_Inexistente,          // No_Tabela is not a table of the schema
    Pasta_Inexistente,           // Nu_Pasta is not a row of DIC_PASTAS
    Campo_Vazio,                 // a column the engine copies as it stands is empty
    Colunas_Invalidas,           // Nu_Max_Colunas does not fit the sheet's periods and value columns
    Periodicidade_Invalida,      // an unknown periodicity, or one that the sheet's layout contradicts
    Ficha_Sem_Linhas,            // a line sheet without DIC_LINHAS rows
    Item_Sem_Campo,              // the sheet's table has no Linha_ column for an item
    Itens_Fora_De_Ordem,         // item numbers that do not increase along the running order
    Item_No_Marcador,            // an item at or beyond the end marker 199
    Linhas_Demais,               // more lines than rows below the end marker
    Mascara_Inexistente,         // a mask code that DIC_MASCARA lacks
    Simbolo_Inexistente,         // a symbol code that DIC_SIMBOLO lacks
    Editaveis_Demais,            // more than 62 lines computed or transported but editable
    Editavel_Na_Coluna_3,        // a line computed or transported but editable in value column 3
    Formula_Invalida,            // a total formula that is not an expression of two-digit items
    Formula_Item_Inexistente,    // a total formula names an item that no line of its sheet carries
    Formula_Lida_Diferente,      // the evaluator reads the formula otherwise than its arithmetic says
    Regra_Inexistente,           // a rule name ("#F11   I03") that the coded rules lack
    Referencia_Invalida,         // a transport that is neither a value reference nor a rule name
    Referencia_Inexistente,      // a reference to a sheet, item or value column that does not exist
    Referencia_Sem_Chave,        // a reference to a sheet whose rows differ by establishment or company
    Referencia_Outro_Periodo,    // a reference between a monthly sheet and a sheet of other periods
    // The record of the sheet in the delivery file.
    Sem_Leiaute,                 // no record size, or no layout row
    Faixa_Invalida,              // a field range or a first or last layout order that is not the record's
    Lacuna,                      // a layout row that starts after the end of the piece before it
    Sobreposicao,                // a layout row that starts before the end of the piece before it
    Posicoes_Tamanho,            // Nu_Pos_Inicial to Nu_Pos_Final that disagree with Nu_Tamanho
    Tamanho_Registro,            // pieces that do not add up to Nu_Tamanho_Registro
    Formato_Inexistente,         // a format code that the writer does not know
    Formato_Do_Tipo,             // an amount code on a text column, or a text code on a numeric one
    Texto_Maior_Que_Campo,       // a text written wider than its column's declared size
    Campo_Sem_Leiaute,           // a column of the field range that no layout row takes, or that two take
    Campo_Trocado,               // a layout row that would take another column than the one it names
    Leitura_Alem_Do_Ultimo,      // a row past nu_ult_cpo_tabela whose code reads a field
    Ordem_Fora_Do_Item,          // a line whose layout order is not the one its item gives
};

struct Falha
{
    Falta falta;
    QString ficha;
    QString texto;
};

struct Opcoes
{
    // Line sheets without lines are accepted (the lines of a dictionary still
    // being filled in).
    bool aceitaFichasSemLinhas = false;
    // The records of the delivery file: every sheet's layout rows and sizes.
    bool verificaLeiaute = true;
};

QList<Falha> Verifica(const QSqlDatabase &db, const Opcoes &opcoes = {});
// The faults of the given sheets only.
QList<Falha> Das_Fichas(const QList<Falha> &falhas, const QStringList &fichas);

// The faults one a line, for a test's failure message.
QString Descreve(const QList<Falha> &falhas);

}
