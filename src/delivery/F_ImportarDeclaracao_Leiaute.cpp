#include "F_ImportarDeclaracao_Leiaute.h"
#include "F_ImportarDeclaracao_Estado.h"

#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"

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

tpLeiauteFicha Le_Leiaute(QSqlQuery &q)
{
    tpLeiauteFicha leiaute;
    while (q.next()) {
        if (leiaute.Campos.isEmpty()) {
            leiaute.Nu_Ficha = q.value(0).toString();
            leiaute.Nu_Qtd_Colunas = q.value(1).toInt();
            leiaute.Nu_Pri_Cpo_Tabela = q.value(2).toInt();
            leiaute.Nu_Ult_Cpo_Tabela = q.value(3).toInt();
            leiaute.No_Tabela = q.value(4).toString();
            leiaute.Nu_Pri_Cpo_Layout = q.value(5).toInt();
            leiaute.Nu_Ult_Cpo_Layout = q.value(6).toInt();
            leiaute.Nu_Tamanho_Registro = q.value(7).toInt();
        }
        tpCampoLeiaute campo;
        campo.Nu_Ordem_Layout = q.value(8).toInt();
        campo.Nu_Pos_Inicial = q.value(9).toInt();
        campo.Nu_Pos_Final = q.value(10).toInt();
        campo.Nu_Tamanho = q.value(11).toInt();
        for (int c = 0; c < 3; ++c) {
            campo.In_Captacao[c] = q.value(12 + 2 * c).toInt();
            campo.In_Valor[c] = q.value(13 + 2 * c).toInt();
            campo.Co_Formato[c] = q.value(18 + c).toInt();
        }
        campo.No_Campo = Campo_Da_Linha(q.value(21).toInt(), q.value(22).toInt(), q.value(23).toString());
        leiaute.Campos << campo;
    }
    return leiaute;
}

}

std::optional<tpLeiauteFicha> SQLDicFichasDicLinhas(const QString &ficha, int)
{
    for (;;) {
        QSqlQuery q(Banco::db());
        q.setForwardOnly(true);
        q.prepare(Consulta_Leiaute);
        q.addBindValue(ficha.trimmed());
        if (q.exec())
            return Le_Leiaute(q);
        if (Trata_Erro_Leitura(RuntimeError::fromSql(q.lastError())) != 1)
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
