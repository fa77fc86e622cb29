/*
 * Reads two code tables through Qt query models: binding fixes the row order, a linear search
 * finds a code, and one pass over the rows builds the nodes of a tree. The tree of activities
 * depends on that order, because an activity finds its parent through the count of class headings
 * read so far. A choosable node's text joins code, separator and description, and is later split
 * again by fixed widths, so both sides must keep the same layout. The state tests check the length
 * first and look up only texts of two characters.
 */
#include "Dados_Cadastrais.h"

#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "platform/RecordSourceModel.h"
#include "platform/RuntimeError.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

namespace Dados_Cadastrais {

namespace {

// Rows whose code is all zeros are headings: the search refuses them and the tree builders turn
// them into parent nodes.
constexpr QStringView Cabecalho_Natureza = u"0000";
constexpr QStringView Cabecalho_Atividade = u"0000000";
constexpr QStringView Classe_Grupo = u"00";
constexpr int Largura_Codigo_Natureza = 4;
constexpr int Largura_Codigo_Atividade = 7;
// The code, " - ", then the description.
constexpr int Separador = 3;

void Vincula(RecordSourceModel &lista, const QString &sql)
{
    // The model reports failure only by its result, so it becomes an exception here and no caller
    // goes on with an unbound list.
    if (!lista.setRecordSource(Banco::db(), sql))
        throw RuntimeError::Raised(RuntimeError::fromSql(lista.error()));
}

QString Campo(const QSqlQueryModel &tabela, int linha, const char *coluna)
{
    // A NULL, or a column the table lacks, comes out as an empty string.
    return tabela.record(linha).value(QString::fromLatin1(coluna)).toString().trimmed();
}

std::optional<Codigo> Busca(const QSqlQueryModel &tabela, const QString &valor, QStringView cabecalho,
                            const char *colunaCodigo, const char *colunaDescricao)
{
    const QString codigo = valor.trimmed();
    if (codigo.isEmpty() || codigo == cabecalho)
        return std::nullopt;
    for (int i = 0; i < tabela.rowCount(); ++i)
        if (Campo(tabela, i, colunaCodigo) == codigo)
            return Codigo{codigo, Campo(tabela, i, colunaDescricao)};
    return std::nullopt;
}

}

void Vincula_Natureza_Juridica(RecordSourceModel &lista)
{
    Vincula(lista, QStringLiteral("SELECT * FROM CB_NATUREZA_JURIDICA ORDER BY Id_Grupo_Natureza_Juridica, "
                                  "Co_Natureza_Juridica"));
}

void Vincula_Atividade_Economica(RecordSourceModel &lista)
{
    Vincula(lista, QStringLiteral("SELECT * FROM CB_ATIVIDADE_ECONOMICA ORDER BY Co_Grupo, Co_Classe, Co_Atividade"));
}

std::optional<Codigo> Busca_Natureza_Juridica(const QSqlQueryModel &tabela, const QString &valor)
{
    return Busca(tabela, valor, Cabecalho_Natureza, "Co_Natureza_Juridica", "No_Natureza_Juridica");
}

std::optional<Codigo> Busca_Atividade_Economica(const QSqlQueryModel &tabela, const QString &valor)
{
    return Busca(tabela, valor, Cabecalho_Atividade, "Co_Atividade", "No_Atividade");
}

QString Rotulo_Atividade(const QString &descricao)
{
    return descricao.left(Largura_Rotulo_Atividade);
}

QList<No_Arvore> Monta_Nos_Natureza(const QSqlQueryModel &tabela)
{
    QList<No_Arvore> nos;
    int n = 1;
    for (int i = 0; i < tabela.rowCount(); ++i) {
        const QString codigo = Campo(tabela, i, "Co_Natureza_Juridica");
        const QString descricao = Campo(tabela, i, "No_Natureza_Juridica");
        const QString grupo = Campo(tabela, i, "Id_Grupo_Natureza_Juridica");
        // A heading of group "1" gets the key "NJ1"; if the second nature of the table belongs to
        // it, that node is "NJGR12" with parent "NJ1". The number runs on across groups.
        if (codigo == Cabecalho_Natureza) {
            nos.append({QStringLiteral("NJ") + grupo, QString(), descricao});
        } else {
            nos.append({QStringLiteral("NJGR") + grupo + QString::number(n), QStringLiteral("NJ") + grupo,
                        codigo + QStringLiteral(" - ") + descricao});
            ++n;
        }
    }
    return nos;
}

QList<No_Arvore> Monta_Nos_Atividade(const QSqlQueryModel &tabela)
{
    QList<No_Arvore> nos;
    int classes = 0, atividades = 0;
    for (int r = 0; r < tabela.rowCount(); ++r) {
        const QString codigo = Campo(tabela, r, "Co_Atividade");
        const QString descricao = Campo(tabela, r, "No_Atividade");
        const QString grupo = Campo(tabela, r, "Co_Grupo");
        const QString classe = Campo(tabela, r, "Co_Classe");
        // Two columns tell the level: zero code with class "00" is a group, zero code with another
        // class is a class heading, and a real code with a class other than "00" is an activity. A
        // real code under class "00" gets no node.
        if (codigo == Cabecalho_Atividade && classe == Classe_Grupo) {
            nos.append({QStringLiteral("AEGR") + grupo, QString(), descricao});
        } else if (codigo == Cabecalho_Atividade) {
            ++classes;
            nos.append({QStringLiteral("AECL") + classe + QString::number(classes), QStringLiteral("AEGR") + grupo,
                        descricao});
        } else if (classe != Classe_Grupo) {
            ++atividades;
            // The parent key joins the activity's own class with the heading count. If class "15"
            // is the third heading, its key is "AECL153", and the activities that follow it with
            // class "15" name that same key. Rows in another order would point to a parent that
            // does not exist.
            nos.append({QStringLiteral("AECO") + classe + QString::number(atividades),
                        QStringLiteral("AECL") + classe + QString::number(classes),
                        codigo + QStringLiteral(" - ") + descricao});
        }
    }
    return nos;
}

bool E_Natureza(const QString &chave)
{
    // A nature's key has the four letters "NJGR" plus at least a running number, so it passes; a
    // heading's "NJ" plus group stays within four while the group has at most two characters.
    return chave.size() > 4;
}

bool E_Atividade(const QString &chave)
{
    return !chave.startsWith(u"AEGR") && !chave.startsWith(u"AECL");
}

Codigo Codigo_Natureza_No(const QString &texto)
{
    // "1234 - Abc" gives "1234" and, from position 7 on, "Abc". A heading's text has no code in
    // front, so test the key with E_Natureza first.
    return {texto.left(Largura_Codigo_Natureza),
            texto.mid(Largura_Codigo_Natureza + Separador).trimmed()};
}

Codigo Codigo_Atividade_No(const QString &texto)
{
    return {texto.left(Largura_Codigo_Atividade),
            texto.mid(Largura_Codigo_Atividade + Separador).trimmed()};
}

bool UF_Valida(const QString &texto)
{
    const QString uf = texto.trimmed();
    return uf.size() == 2 && Criticas::Existe_UF(uf);
}

Mudanca_UF Avalia_Mudanca_UF(const QString &texto, const QString &ufAceita)
{
    const QString uf = texto.trimmed();
    if (uf.isEmpty())
        return Mudanca_UF::Limpa;
    if (uf.size() != 2)
        return Mudanca_UF::Nenhuma;
    if (!Criticas::Existe_UF(uf))
        return Mudanca_UF::Desabilita;
    // Reached only for a state the table has, so an accepted state that is missing there still
    // disables the list. With "SP" accepted, typing "SP" enables the list and "RJ" changes the
    // state.
    return uf == ufAceita.trimmed() ? Mudanca_UF::Habilita : Mudanca_UF::Troca_Estado;
}

}
