#include "F_ImportarDeclaracao_Leiaute.h"
#include "F_ImportarDeclaracao_Estado.h"

#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/StatementCache.h"

#include <QSqlError>
#include <QSqlQuery>

namespace F_ImportarDeclaracao {

namespace {

const QString Consulta_Leiaute = QStringLiteral(
    "SELECT f.Nu_Ficha, f.Nu_Qtd_Colunas, f.Nu_Pri_Cpo_Tabela, f.nu_ult_cpo_tabela, f.No_Tabela, "
    "f.Nu_Pri_Cpo_Layout, f.Nu_Ult_Cpo_Layout, f.Nu_Tamanho_Registro, "
    "l.Nu_Ordem_Layout, l.Nu_Pos_Inicial, l.Nu_Pos_Final, l.Nu_Tamanho, "
    "l.In_Captacao_Col1, l.In_Valor_Col1, l.In_Captacao_Col2, l.In_Valor_Col2, l.In_Captacao_Col3, l.In_Valor_Col3, "
    "l.Co_FormatoCol1, l.Co_FormatoCol2, l.Co_FormatoCol3, l.Nu_item, l.In_Tipo_Apresentacao, l.No_Descricao "
    "FROM DIC_FICHAS AS f INNER JOIN DIC_LINHAS AS l ON l.Nu_Ficha = f.Nu_Ficha "
    "WHERE f.Nu_Ficha = ? AND l.In_Tipo_Apresentacao IN (0, 1, 3) AND l.Nu_Ordem_Layout <> 0 "
    "ORDER BY l.Nu_Linha_Corrida, l.Nu_Ordem_Layout");

// The table column a layout row stands for: a line by its item, or the field
// a record-only row (kind 3) is named after.
QString Campo_Da_Linha(int item, int apresentacao, const QString &descricao)
{
    if (item > 0)
        return QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
    return apresentacao == 3 ? descricao.trimmed() : QString();
}

tpLeiauteFicha Le_Leiaute(PreparedStatement &q)
{
    tpLeiauteFicha leiaute;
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
    }
    return leiaute;
}

}

std::optional<tpLeiauteFicha> SQLDicFichasDicLinhas(const QString &ficha, int)
{
    for (;;) {
        // Kept for the writer's run, which reads the layout of every sheet and column.
        const StatementCache::Statement q(Banco::db(), Consulta_Leiaute);
        q->bind(0, ficha.trimmed());
        if (q->select())
            return Le_Leiaute(*q);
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
