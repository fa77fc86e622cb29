#include "sheets/model/Lugares_Incertos.h"

#include "foundation/Banco.h"
#include "foundation/Leitura_Lugar.h"
#include "foundation/Leitura_Valor.h"
#include "foundation/Linhas_Sem_Pai.h"
#include "foundation/VarPublica.h"
#include "foundation/User_Types_Public.h"
#include "platform/Schema.h"
#include "sheets/model/Calculo_Generico_Gravados.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Celulas_Danificadas.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace Lugares_Incertos {

namespace {

// The tables judged outside a run, while a calculation's scope lives.
QHash<QString, bool> &julgadas()
{
    static QHash<QString, bool> tabelas;
    return tabelas;
}

// The value columns of a sheet: one where its rows keep a single column,
// else as its dictionary entry gives them (at most three).
int Colunas_Da_Ficha(const QString &ficha, int colunas)
{
    return Campo_Entrega::Coluna_Unica(ficha) ? 1 : std::clamp(colunas, 0, 3);
}

// The value columns a row of the table may hold, by the sheet its In_Ficha
// names, or, for a table without one, by the sheets of the table the
// declaration shows (the fewest), or else by any sheet of the table.
class Colunas_Tabela
{
public:
    explicit Colunas_Tabela(const QString &tabela)
    {
        QSet<QString> mostradas;
        for (const auto &entrada : VarPublica::Fichas_Declaracao) {
            const QString ficha = entrada[1].trimmed().toUpper();
            if (ficha.isEmpty())
                break;
            mostradas.insert(ficha);
        }
        const auto &dicionario = VarPublica::Dicionario_Fichas;
        const int ultima = std::min<int>(VarPublica::Ultima_Ficha_Dicionario, int(dicionario.size()) - 1);
        for (int i = 0; i <= ultima; ++i) {
            if (dicionario[i][25].toString().trimmed().compare(tabela, Qt::CaseInsensitive) != 0)
                continue;
            const QString ficha = dicionario[i][0].toString().trimmed().toUpper();
            const int colunas = Colunas_Da_Ficha(ficha, dicionario[i][29].toInt());
            porFicha.insert(ficha, colunas);
            qualquer = std::max(qualquer, colunas);
            if (mostradas.contains(ficha))
                daDeclaracao = std::min(daDeclaracao.value_or(colunas), colunas);
        }
    }

    int Da_Linha(const QVariant &ficha) const
    {
        if (!ficha.isNull())
            return porFicha.value(ficha.toString().trimmed().toUpper(), 0);
        return daDeclaracao.value_or(qualquer);
    }

private:
    QHash<QString, int> porFicha;
    std::optional<int> daDeclaracao;
    int qualquer = 0;
};

// The open declaration's rows of the table, each with its owner (the
// declaration, or the parent row it hangs on), its sheet and its place
// fields, judged by the reader of a place.
bool Julga(const QString &tabela)
{
    const QSqlDatabase db = Banco::db();
    const QString nome = Schema::tabelaSegura(db, tabela);
    if (nome.isEmpty())
        return false;
    const QStringList campos = Schema::colunas(db, tabela);
    const auto tem = [&campos](const char *campo) {
        return campos.contains(QLatin1StringView(campo), Qt::CaseInsensitive);
    };
    QStringList lugar;
    for (const char *campo : {"In_Mes", "In_Trimestre", "In_Periodo", "In_Decendio", "In_Coluna"})
        if (tem(campo))
            lugar << QString::fromLatin1(campo);
    if (lugar.isEmpty())
        return false;

    QString origem, dono;
    if (tem("In_Declaracao")) {
        origem = QStringLiteral(" FROM %1 AS c WHERE c.In_Declaracao = ?").arg(nome);
        dono = QStringLiteral("c.In_Declaracao");
    } else {
        const std::optional<Linhas_Sem_Pai::Pai> pai = Linhas_Sem_Pai::Pai_Da_Tabela(tabela);
        if (!pai)
            return false;
        // A row pointing at no parent may have been taken from any parent.
        if (const auto semPai = Linhas_Sem_Pai::Monta(tabela, {}); semPai && Linhas_Sem_Pai::Le(*semPai).next())
            return true;
        origem = QStringLiteral(" FROM %1 AS c INNER JOIN %2 AS p ON c.%3 = p.%4 WHERE p.In_Declaracao = ?")
                     .arg(nome, pai->nome, pai->filho, pai->chave);
        dono = QStringLiteral("c.") + pai->filho;
    }
    QString sql = QStringLiteral("SELECT ") + dono;
    sql += tem("In_Ficha") ? QStringLiteral(", c.In_Ficha") : QStringLiteral(", NULL");
    for (const QString &campo : std::as_const(lugar))
        sql += QStringLiteral(", c.") + campo;
    QSqlQuery q = Banco::Consulta(sql + origem, {User_Types_Public::Declaracao_Corrente.In_Declaracao});

    const Colunas_Tabela colunas(tabela);
    QSet<QString> ocupados;
    while (q.next()) {
        QString chave = q.value(0).toString() + u'|' + q.value(1).toString().trimmed().toUpper();
        for (int i = 0; i < lugar.size(); ++i) {
            const QVariant valor = q.value(2 + i);
            std::optional<int> numero;
            if (lugar[i] == u"In_Mes")
                numero = Leitura_Lugar::Mes(valor);
            else if (lugar[i] == u"In_Trimestre")
                numero = Leitura_Lugar::Trimestre(valor);
            else if (lugar[i] == u"In_Coluna")
                numero = Leitura_Lugar::Coluna(valor, colunas.Da_Linha(q.value(1)));
            else
                numero = Leitura_Lugar::Decendio(valor);
            if (!numero)
                return true;
            chave += u'|' + QString::number(*numero);
        }
        if (ocupados.contains(chave))
            return true;
        ocupados.insert(chave);
    }
    return false;
}

}

bool Tabela_Incerta(const QString &tabela)
{
    const QString nome = tabela.trimmed().toUpper();
    if (Celulas_Danificadas::Em_Execucao()) {
        const QSet<QString> &marcadas = Celulas_Danificadas::Detalhe::incertas;
        return !marcadas.isEmpty() && marcadas.contains(nome);
    }
    // Outside a run, a sheet built or recomputed (a form, a source sheet
    // rebuilt for another, a printout) reads within a calculation's scope.
    if (!Calculo_Generico::Gravados::Escopo::Aberto())
        return false;
    const QString chave = QString::number(User_Types_Public::Declaracao_Corrente.In_Declaracao) + u'|' + nome;
    if (const auto it = julgadas().constFind(chave); it != julgadas().cend())
        return it.value();
    return *julgadas().insert(chave, Julga(nome));
}

void Confere_Lugar_Vago(const QString &tabela)
{
    if (Tabela_Incerta(tabela))
        throw Leitura_Valor::Falha_Valor_Danificado(
            QStringLiteral("Um registro da tabela %1 está fora do seu lugar, ou ocupa o lugar de outro: o que lê os "
                           "lugares da tabela não foi calculado.")
                .arg(tabela));
}

void Marca(const QString &tabela)
{
    Celulas_Danificadas::Detalhe::incertas.insert(tabela.trimmed().toUpper());
}

void Esquece()
{
    julgadas().clear();
}

}
