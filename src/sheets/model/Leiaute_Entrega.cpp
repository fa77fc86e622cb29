#include "sheets/model/Leiaute_Entrega.h"

#include "foundation/Banco.h"
#include "platform/PreparedStatement.h"
#include "platform/Schema.h"
#include "platform/StatementCache.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace Leiaute_Entrega {

namespace {

// The sheet's row of DIC_FICHAS (kind 0) and its layout rows (kind 1), each
// with only its own values: a joined row would carry the sheet's values again
// with every layout row. The layout rows come in the order of their place on
// the sheet and in the record (ORDER BY l.Nu_Linha_Corrida, l.Nu_Ordem_Layout,
// ties in the order the rows are found), which Le_Leiaute puts them in:
// SQLite's sorter would copy every whole row, description included. The two
// places are the last columns; places that are not whole numbers are left to
// SQLite's order (Consulta_Leiaute_Ordenada). A kind is tested by equality,
// which costs a layout row less than a list.
const QString Consulta_Leiaute = QStringLiteral(
    "SELECT 0, f.Nu_Ficha, f.Nu_Qtd_Colunas, f.Nu_Pri_Cpo_Tabela, f.nu_ult_cpo_tabela, f.No_Tabela, "
    "f.Nu_Pri_Cpo_Layout, f.Nu_Ult_Cpo_Layout, f.Nu_Tamanho_Registro, f.Ds_Cabec_Col1, f.Ds_Cabec_Col2, "
    "f.Ds_Cabec_Col3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
    "NULL, NULL, NULL "
    "FROM DIC_FICHAS AS f WHERE f.Nu_Ficha = ?1 "
    "UNION ALL "
    "SELECT 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
    "l.Nu_Ordem_Layout, l.Nu_Pos_Inicial, l.Nu_Pos_Final, l.Nu_Tamanho, "
    "l.In_Captacao_Col1, l.In_Valor_Col1, l.In_Captacao_Col2, l.In_Valor_Col2, l.In_Captacao_Col3, l.In_Valor_Col3, "
    "l.Co_FormatoCol1, l.Co_FormatoCol2, l.Co_FormatoCol3, l.Nu_item, l.In_Tipo_Apresentacao, l.No_Descricao, "
    "l.Nu_Linha_Corrida, l.Nu_Ordem_Layout "
    "FROM DIC_FICHAS AS f INNER JOIN DIC_LINHAS AS l ON l.Nu_Ficha = f.Nu_Ficha "
    "WHERE f.Nu_Ficha = ?1 AND (l.In_Tipo_Apresentacao = 0 OR l.In_Tipo_Apresentacao = 1 "
    "OR l.In_Tipo_Apresentacao = 3) AND l.Nu_Ordem_Layout <> 0");
const QString Consulta_Leiaute_Ordenada = Consulta_Leiaute + QStringLiteral(" ORDER BY 29, 30");

// The table column a layout row stands for: a line by its item, or the field
// a record-only row (kind 3) is named after.
QString Campo_Da_Linha(int item, int apresentacao, const QString &descricao)
{
    if (item > 0) {
        // Read for every layout row of a run: built without QString::arg.
        QString nome = item < 10 ? QStringLiteral("Linha_0") : QStringLiteral("Linha_");
        nome += QString::number(item);
        return nome;
    }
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
// in order itself (ordenada). A sheet without layout rows has an empty
// layout, its own values left out too.
std::optional<Ficha> Le_Leiaute(PreparedStatement &q, bool ordenada)
{
    Ficha leiaute;
    std::vector<std::pair<std::pair<int, qint64>, std::pair<int, qint64>>> lugares;
    bool ordenavel = true;
    while (q.next()) {
        if (q.integer(0) == 0) {
            leiaute.Nu_Ficha = q.text(1);
            leiaute.Nu_Qtd_Colunas = q.integer(2);
            leiaute.Nu_Pri_Cpo_Tabela = q.integer(3);
            leiaute.Nu_Ult_Cpo_Tabela = q.integer(4);
            leiaute.No_Tabela = q.text(5);
            leiaute.Nu_Pri_Cpo_Layout = q.integer(6);
            leiaute.Nu_Ult_Cpo_Layout = q.integer(7);
            leiaute.Nu_Tamanho_Registro = q.integer(8);
            for (int c = 0; c < 3; ++c)
                leiaute.Ds_Cabec_Col[c] = q.text(9 + c);
            continue;
        }
        Campo campo;
        campo.Nu_Ordem_Layout = q.integer(12);
        campo.Nu_Pos_Inicial = q.integer(13);
        campo.Nu_Pos_Final = q.integer(14);
        campo.Nu_Tamanho = q.integer(15);
        for (int c = 0; c < 3; ++c) {
            campo.In_Captacao[c] = q.integer(16 + 2 * c);
            campo.In_Valor[c] = q.integer(17 + 2 * c);
            campo.Co_Formato[c] = q.integer(22 + c);
        }
        // The description, often long, is read only where it names the field.
        const int item = q.integer(25);
        const int apresentacao = q.integer(26);
        campo.No_Campo = Campo_Da_Linha(item, apresentacao, item <= 0 && apresentacao == 3 ? q.text(27) : QString());
        leiaute.Campos << campo;
        const auto corrida = Lugar_Ordem(q, 28);
        const auto ordem = Lugar_Ordem(q, 29);
        if (corrida && ordem)
            lugares.emplace_back(*corrida, *ordem);
        else
            ordenavel = false;
    }
    if (leiaute.Campos.isEmpty())
        return Ficha();
    if (ordenada)
        return leiaute;
    if (!ordenavel) {
        q.reset();
        return std::nullopt;
    }
    std::vector<qsizetype> indices(lugares.size());
    std::iota(indices.begin(), indices.end(), qsizetype(0));
    std::stable_sort(indices.begin(), indices.end(), [&](qsizetype a, qsizetype b) { return lugares[a] < lugares[b]; });
    QList<Campo> campos;
    campos.reserve(leiaute.Campos.size());
    for (const qsizetype i : indices)
        campos << std::move(leiaute.Campos[i]);
    leiaute.Campos = std::move(campos);
    return leiaute;
}

bool Em(int n, std::initializer_list<int> lista)
{
    return std::find(lista.begin(), lista.end(), n) != lista.end();
}

// The yes/no fields of the IPI sheets that the record carries as one digit or as "1"/"0".
Passo::Tipo Tipo_Do_Campo(int n, int codigo, int posicao)
{
    if (codigo != 22)
        return Passo::Tipo::Campo;
    if (n == 19 && posicao == 5)
        return Passo::Tipo::Sim_Nao_Duplo;
    if (((n == 23 || n == 25) && (posicao == 5 || posicao == 6)) || ((n == 24 || n == 26) && posicao == 7))
        return Passo::Tipo::Sim_Nao_Texto;
    return Passo::Tipo::Campo;
}

// The position of the field after this one: sheets 61A and 61B leave out the
// amounts of sheet 60 (and 61B two of 61A's), sheet 19's two yes/no fields go
// out as one.
int Proxima_Posicao(const QString &codigo, int posicao, Passo::Tipo tipo)
{
    if ((codigo == u"61A" || codigo == u"61B") && posicao == 7)
        return 12;
    if (codigo == u"61B" && posicao == 12)
        return 15;
    return posicao + (tipo == Passo::Tipo::Sim_Nao_Duplo ? 2 : 1);
}

// Sheet 27 keeps the percentage (value column 1) and the amount (value
// column 2) of a line in two layout rows; each column writes zeros for the
// other's row and takes no field for it.
int Zeros_Ficha_27(int coluna, int ordem)
{
    if (coluna == 1 && Em(ordem, {9, 11, 13, 15, 17}))
        return 14;
    if (coluna == 2 && Em(ordem, {8, 10, 12, 14, 16}))
        return 5;
    return 0;
}

Passo Literal(const QString &texto)
{
    Passo passo;
    passo.texto = texto;
    return passo;
}

}

std::optional<Ficha> Le(const QString &ficha, RuntimeError::Error &erro)
{
    bool ordenada = false;
    for (;;) {
        // Kept for the run, which reads the layout of every sheet.
        const StatementCache::Statement q(Banco::db(), ordenada ? Consulta_Leiaute_Ordenada : Consulta_Leiaute);
        q->bind(0, ficha.trimmed());
        if (!q->select()) {
            erro = RuntimeError::fromSql(q->lastError());
            return std::nullopt;
        }
        if (std::optional<Ficha> leiaute = Le_Leiaute(*q, ordenada))
            return leiaute;
        ordenada = true;
    }
}

QString Monta_Passos(const QString &codigo, int coluna, const Ficha &leiaute, const QStringList &colunas,
                     QList<Passo> &passos)
{
    const auto &campos = leiaute.Campos;
    qsizetype i = 0;
    while (i < campos.size() && campos[i].Nu_Ordem_Layout != leiaute.Nu_Pri_Cpo_Layout)
        ++i;
    if (i == campos.size())
        return QStringLiteral("o leiaute de registro não tem o campo de ordem %1").arg(leiaute.Nu_Pri_Cpo_Layout);
    const int n = codigo.left(2).toInt();
    int posicao = leiaute.Nu_Pri_Cpo_Tabela;
    int atual = -1;
    for (; i < campos.size(); ++i) {
        const Campo &campo = campos[i];
        const int formato = campo.Formato(coluna);
        if (codigo == u"29B" && campo.Nu_Ordem_Layout == 9)
            passos << Literal(QStringLiteral("0"));
        if (formato == 0)
            continue;
        const Passo::Tipo tipo = Tipo_Do_Campo(n, formato, posicao);
        if (posicao <= leiaute.Nu_Ult_Cpo_Tabela) {
            const int ultima = posicao + (tipo == Passo::Tipo::Sim_Nao_Duplo ? 1 : 0);
            if (posicao < 0 || ultima >= colunas.size())
                return QStringLiteral("a tabela %1 não tem o campo de posição %2 que o leiaute pede")
                    .arg(leiaute.No_Tabela)
                    .arg(ultima);
            if (!campo.No_Campo.isEmpty() && colunas[posicao].compare(campo.No_Campo, Qt::CaseInsensitive) != 0)
                return QStringLiteral("o leiaute de registro pede o campo %1 na posição %2 da tabela %3, onde está %4")
                    .arg(campo.No_Campo)
                    .arg(posicao)
                    .arg(leiaute.No_Tabela, colunas[posicao]);
            atual = posicao;
        }
        passos << Passo{tipo, atual >= 0 ? colunas[atual] : campo.No_Campo, formato, campo.Nu_Tamanho, atual};
        if (codigo == u"27") {
            if (const int zeros = Zeros_Ficha_27(coluna, campo.Nu_Ordem_Layout)) {
                passos << Literal(QString(zeros, u'0'));
                ++i;
            }
        }
        posicao = Proxima_Posicao(codigo, posicao, tipo);
    }
    return QString();
}

Numeros_Ficha Campos_Numero(const QString &ficha)
{
    RuntimeError::Error erro;
    const std::optional<Ficha> leiaute = Le(ficha, erro);
    if (!leiaute)
        throw RuntimeError::Raised(erro);
    Numeros_Ficha numeros;
    numeros.tabela = leiaute->No_Tabela.trimmed();
    numeros.colunas = leiaute->Nu_Qtd_Colunas;
    for (int k = 0; k < 3; ++k)
        numeros.cabecalhos[k] = leiaute->Ds_Cabec_Col[k].simplified();
    if (leiaute->vazio() || !Schema::tabelaExiste(Banco::db(), numeros.tabela))
        return numeros;
    const QStringList colunas = Schema::colunas(Banco::db(), numeros.tabela);
    // The sheet's code as the writer names its records.
    const QString codigo = ficha.trimmed().toUpper();
    for (int k = 0; k < 3; ++k) {
        QList<Passo> passos;
        if (!Monta_Passos(codigo, k + 1, *leiaute, colunas, passos).isEmpty())
            continue;
        for (const Passo &passo : std::as_const(passos)) {
            if (passo.tipo != Passo::Tipo::Campo || passo.indice < 0)
                continue;
            if (const auto formato = Campo_Entrega::Formato_Do_Codigo(passo.codigo))
                numeros.campos[k] << Campo_Numero{colunas[passo.indice], *formato, passo.largura};
        }
    }
    return numeros;
}

int Item_Da_Coluna(const QString &coluna)
{
    if (!coluna.startsWith(u"Linha_", Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    const int item = coluna.mid(6).toInt(&ok);
    return ok ? item : 0;
}

}
