#include "F_ImportarDeclaracao_Leiaute.h"
#include "F_ImportarDeclaracao_Estado.h"

#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/StatementCache.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace F_ImportarDeclaracao {

namespace {

// The layout rows come in the order of their place on the sheet and in the
// record (ORDER BY l.Nu_Linha_Corrida, l.Nu_Ordem_Layout, ties in the order
// the rows are found), which Le_Leiaute puts them in: SQLite's sorter would
// copy every whole row, description included. The two places are the last
// columns; places that are not whole numbers are left to SQLite's order
// (Consulta_Leiaute_Ordenada).
const QString Consulta_Leiaute = QStringLiteral(
    "SELECT f.Nu_Ficha, f.Nu_Qtd_Colunas, f.Nu_Pri_Cpo_Tabela, f.nu_ult_cpo_tabela, f.No_Tabela, "
    "f.Nu_Pri_Cpo_Layout, f.Nu_Ult_Cpo_Layout, f.Nu_Tamanho_Registro, "
    "l.Nu_Ordem_Layout, l.Nu_Pos_Inicial, l.Nu_Pos_Final, l.Nu_Tamanho, "
    "l.In_Captacao_Col1, l.In_Valor_Col1, l.In_Captacao_Col2, l.In_Valor_Col2, l.In_Captacao_Col3, l.In_Valor_Col3, "
    "l.Co_FormatoCol1, l.Co_FormatoCol2, l.Co_FormatoCol3, l.Nu_item, l.In_Tipo_Apresentacao, l.No_Descricao, "
    "l.Nu_Linha_Corrida, l.Nu_Ordem_Layout "
    "FROM DIC_FICHAS AS f INNER JOIN DIC_LINHAS AS l ON l.Nu_Ficha = f.Nu_Ficha "
    "WHERE f.Nu_Ficha = ? AND l.In_Tipo_Apresentacao IN (0, 1, 3) AND l.Nu_Ordem_Layout <> 0");
const QString Consulta_Leiaute_Ordenada = Consulta_Leiaute + QStringLiteral(" ORDER BY l.Nu_Linha_Corrida, l.Nu_Ordem_Layout");

// The table column a layout row stands for: a line by its item, or the field
// a record-only row (kind 3) is named after.
QString Campo_Da_Linha(int item, int apresentacao, const QString &descricao)
{
    if (item > 0)
        return QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
    return apresentacao == 3 ? descricao.trimmed() : QString();
}

// A place of a layout row as SQLite orders it: NULL first, then the
// numbers; nothing for a value of another kind (the dictionary has none).
std::optional<std::pair<int, qint64>> Lugar_Ordem(const PreparedStatement &q, int i)
{
    const PreparedStatement::Cell valor = q.cell(i);
    if (valor.type == PreparedStatement::Cell::Null)
        return std::pair<int, qint64>{0, 0};
    if (valor.type == PreparedStatement::Cell::Integer)
        return std::pair<int, qint64>{1, valor.integer};
    return std::nullopt;
}

// The layout of the query's rows, in the order of their places; nothing
// when a place is not a whole number or NULL, unless the query put the rows
// in order itself (ordenada).
std::optional<tpLeiauteFicha> Le_Leiaute(PreparedStatement &q, bool ordenada)
{
    tpLeiauteFicha leiaute;
    std::vector<std::pair<std::pair<int, qint64>, std::pair<int, qint64>>> lugares;
    bool ordenavel = true;
    while (q.next()) {
        if (leiaute.Campos.isEmpty()) {
            leiaute.Nu_Ficha = q.text(0);
            leiaute.Nu_Qtd_Colunas = q.integer(1);
            leiaute.Nu_Pri_Cpo_Tabela = q.integer(2);
            leiaute.Nu_Ult_Cpo_Tabela = q.integer(3);
            leiaute.No_Tabela = q.text(4);
            leiaute.Nu_Pri_Cpo_Layout = q.integer(5);
            leiaute.Nu_Ult_Cpo_Layout = q.integer(6);
            leiaute.Nu_Tamanho_Registro = q.integer(7);
        }
        tpCampoLeiaute campo;
        campo.Nu_Ordem_Layout = q.integer(8);
        campo.Nu_Pos_Inicial = q.integer(9);
        campo.Nu_Pos_Final = q.integer(10);
        campo.Nu_Tamanho = q.integer(11);
        for (int c = 0; c < 3; ++c) {
            campo.In_Captacao[c] = q.integer(12 + 2 * c);
            campo.In_Valor[c] = q.integer(13 + 2 * c);
            campo.Co_Formato[c] = q.integer(18 + c);
        }
        campo.No_Campo = Campo_Da_Linha(q.integer(21), q.integer(22), q.text(23));
        leiaute.Campos << campo;
        const auto corrida = Lugar_Ordem(q, 24);
        const auto ordem = Lugar_Ordem(q, 25);
        if (corrida && ordem)
            lugares.emplace_back(*corrida, *ordem);
        else
            ordenavel = false;
    }
    if (ordenada)
        return leiaute;
    if (!ordenavel) {
        q.reset();
        return std::nullopt;
    }
    std::vector<qsizetype> indices(lugares.size());
    std::iota(indices.begin(), indices.end(), qsizetype(0));
    std::stable_sort(indices.begin(), indices.end(), [&](qsizetype a, qsizetype b) { return lugares[a] < lugares[b]; });
    QList<tpCampoLeiaute> campos;
    campos.reserve(leiaute.Campos.size());
    for (const qsizetype i : indices)
        campos << std::move(leiaute.Campos[i]);
    leiaute.Campos = std::move(campos);
    return leiaute;
}

}

std::optional<tpLeiauteFicha> SQLDicFichasDicLinhas(const QString &ficha, int)
{
    bool ordenada = false;
    for (;;) {
        // Kept for the writer's run, which reads the layout of every sheet and column.
        const StatementCache::Statement q(Banco::db(), ordenada ? Consulta_Leiaute_Ordenada : Consulta_Leiaute);
        q->bind(0, ficha.trimmed());
        if (q->select()) {
            if (std::optional<tpLeiauteFicha> leiaute = Le_Leiaute(*q, ordenada))
                return leiaute;
            ordenada = true;
            continue;
        }
        if (Trata_Erro_Leitura(RuntimeError::fromSql(q->lastError())) != 1)
            return std::nullopt;
    }
}

int Trata_Erro_Leitura(const RuntimeError::Error &erro)
{
    using namespace MessageService;
    const int resposta = Formularios::Trata_Erro_Execucao(erro.number, erro.description);
    Posicao_Leitura = Posicao_Registro;
    // A step that keeps failing is not offered for ever: after the last retry
    // the run stops as if the user had given it up.
    if ((resposta == vbYes || resposta == vbRetry) && (!Em_Importacao || Repeticoes < Maximo_Repeticoes)) {
        if (Em_Importacao)
            ++Repeticoes;
        return 1;
    }
    if (resposta != vbCancel && resposta != vbNo && resposta != vbOK && resposta != Formularios::Erro_Ja_Exibido
        && resposta != vbYes && resposta != vbRetry)
        show(erro.description + QStringLiteral(" - ") + QString::number(erro.number), vbCritical);
    Tipo_Corrente = QStringLiteral("T9 ");
    Posicao_Leitura = Posicao_Parada;
    return 0;
}

}
