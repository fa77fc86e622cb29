#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// Code-table lookups: the names behind the codes the user chose, and the codes
// behind the names shown in the choice lists.
//
// Values are always bound; the names of tables and columns are checked against
// the database's own schema. A name that is not there, or a failing database,
// raises RuntimeError::Raised (TableNotFound, ItemNotFound or the database's
// own error) to the caller's handler. Names come back trimmed, a Null as "".
namespace RetornaDados {

// One equality of a lookup's condition: a column and the value it must hold.
struct Condicao
{
    QString coluna;
    QVariant valor;
};

// The first row (in stored order) of the table where every column of the
// condition holds its value: its field, or its field and the second field
// joined with nothing between them. "" when no row matches.
QString Obtem_Descricao(const QString &tabela, const QList<Condicao> &condicoes, const QString &campo,
                        const QString &segundoCampo = QString());
QString Obtem_Descricao(const QString &tabela, const QString &colunaChave, const QVariant &valor,
                        const QString &campo, const QString &segundoCampo = QString());

// The field of the first row of the table where the condition holds; "" when none.
QString Obtem_Valor_Consulta(const QList<Condicao> &condicoes, const QString &campo, const QString &tabela);

QString Obtem_Nome_Tipo_Contribuinte(const QString &codigo);
// Also the test of whether a country code exists: "" when it does not.
QString Obtem_Nome_Pais(const QString &codigo);
// "Exportações: " for sheets 30 and 31, "Importações: " for the others, then
// the name of the operation kind. The kind must exist: a code the table lacks
// raises NoCurrentRecord.
QString Obtem_Nome_Tipo_Operacao(const QString &ficha, const QString &codigo);
// Mode 1: the name shown on screen and printouts; any other: the name files carry.
// "" for a code the table lacks.
QString Obtem_Nome_Forma_Tributacao(const QString &codigo, int modo);
QString Obtem_Nome_Situacao(const QString &codigo, int modo);

// The printed name of a code: kind 1 establishment type (" Industrial / " or
// " Equiparados a Industrial / " by its group, then the type's name), 2 country,
// 3 condition of a person. "" when the code has no row.
QString Obtem_Nome_Codigo_Tabela(const QString &codigo, int tipo);

// Direction 0: the printed line of the qualification (forms 1 to 5, 8 and 9) or
// of the entity type (forms 6 and 7). Any other direction: the code of the name
// given in place of the qualification (forms 1 to 5, 8, 9) or of the entity type
// (forms 6, 7). Another form gives "". A code or name the table lacks gives the
// caption alone (direction 0) or "".
QString Converte_Qualificacao_Entidade(const QString &formaTributacao, const QString &qualificacao,
                                       const QString &tipoEntidade, int direcao);

// One printed answer line of the questionnaire (items "1" to "10", there is no
// item 6): the caption and "SIM" or "NÃO"; "" when the item does not apply to
// the declaration's form of taxation and qualification (or, for item 5 of an
// entity of type 06, 11 or 12, its entity type).
QString Monta_Texto_Caracteristica(const QString &formaTributacao, const QString &qualificacao, const QString &item,
                                   const QString &resposta, const QString &segundaResposta = QString());

// The year of the open declaration: the calendar year for a declaration in
// normal situation ("0"), the exercise year otherwise.
QString Obtem_Ano_Declaracao();

// A period limit (DDMM) as the date DD/MM/YYYY in the open declaration's year;
// "0101" gives the day before the period, 31/12 of the year before.
QString Formata_Data_Periodo(const QString &limite);

}
