#pragma once
#include <QList>
#include <QString>

#include <optional>

class QSqlQueryModel;
class RecordSourceModel;

// The rules of the registration sheets 02 and 03 that need no window: the
// legal-nature and economic-activity code tables with their look-ups and trees,
// and the tests of a state typed into a field.
namespace Dados_Cadastrais {

inline const QString Titulo_Ficha_02 = QStringLiteral("Ficha 02 - Dados Cadastrais");
inline const QString Titulo_Ficha_03 = QStringLiteral("Ficha 03 - Dados do Representante e do Responsável");

// The longest part of an activity's description that its label shows.
constexpr int Largura_Rotulo_Atividade = 110;

// A code of a table and its description.
struct Codigo
{
    QString codigo;
    QString descricao;
};

// Binds a list to the code table in the order the trees are built in: every
// group heading before its natures, every class heading before its activities.
void Vincula_Natureza_Juridica(RecordSourceModel &lista);
void Vincula_Atividade_Economica(RecordSourceModel &lista);

// The first row of the bound table whose code is the value; a heading ("0000",
// "0000000") or an empty value is never found.
std::optional<Codigo> Busca_Natureza_Juridica(const QSqlQueryModel &tabela, const QString &valor);
std::optional<Codigo> Busca_Atividade_Economica(const QSqlQueryModel &tabela, const QString &valor);

// The first characters of an activity's description that fit its label.
QString Rotulo_Atividade(const QString &descricao);

// One node of a code tree: its key, its parent's key (empty for a root) and its
// text. A node that chooses a code shows the code, " - " and the description.
struct No_Arvore
{
    QString chave;
    QString pai;
    QString texto;
};

// The nodes of the trees, in the order of the bound table's rows: the groups of
// legal natures as roots, each nature under its group; the groups of economic
// activities as roots, their classes under them, each activity under the last
// class heading read. Keys are made unique by running numbers.
QList<No_Arvore> Monta_Nos_Natureza(const QSqlQueryModel &tabela);
QList<No_Arvore> Monta_Nos_Atividade(const QSqlQueryModel &tabela);

// Whether a node chooses a code: a legal nature (a key longer than four
// characters), an activity (a key that is neither a group's nor a class's).
bool E_Natureza(const QString &chave);
bool E_Atividade(const QString &chave);

// The code and the description a node's text carries.
Codigo Codigo_Natureza_No(const QString &texto);
Codigo Codigo_Atividade_No(const QString &texto);

// Whether a state field holds a state of CB_UF: two characters, once trimmed,
// that the table has. A failing database raises RuntimeError::Raised.
bool UF_Valida(const QString &texto);

// What a change of the address's state does to the municipality list.
enum class Mudanca_UF {
    Nenhuma,          // one character typed: nothing yet
    Habilita,         // the state stored: the list is enabled as it is
    Troca_Estado,     // another valid state: the municipality is cleared, the list reloaded and enabled
    Desabilita,       // a state CB_UF lacks: the list is disabled
    Limpa,            // no state: the municipality is cleared, the list emptied and disabled
};
Mudanca_UF Avalia_Mudanca_UF(const QString &texto, const QString &ufAceita);

}
