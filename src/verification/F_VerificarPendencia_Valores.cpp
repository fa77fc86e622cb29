// Every stored number of the declaration's sheets checked by the delivery
// file's own rule (Campo_Entrega), one value at a time: what the writing
// would refuse at its row is an error of the verification first.
#include "verification/F_VerificarPendencia.h"

#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/PreparedStatement.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "sheets/forms/Config_Bound.h"
#include "sheets/lists/Familias_Listas.h"
#include "sheets/lists/IPI_Rotinas.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Celulas_Danificadas.h"
#include "sheets/model/Config_Fichas.h"
#include "foundation/User_Types_Public.h"
#include "verification/F_VerificarPendencia_Listas.h"

#include <QHash>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSqlQuery>

#include <array>
#include <optional>

namespace F_VerificarPendencia {

namespace {

using Campo_Entrega::Formato_Numero;

const QString Codigo_Coluna_Inexistente = QStringLiteral("001457");
const QString Codigo_Campo_Largo = QStringLiteral("001462");
const QString Codigo_Negativo = QStringLiteral("001463");
const QString Codigo_Nao_Numero = QStringLiteral("001464");
const QString Codigo_Periodo_Inexistente = QStringLiteral("001465");

// A column of a sheet's table that the sheet's record writes as a number, by
// value column (index 0 for column 1).
struct Campo_Numero
{
    QString coluna;
    int item = 0;                                        // the sheet's line; 0 for a list's field
    std::array<std::optional<Formato_Numero>, 3> formato;
    std::array<int, 3> largura{};
};

// "Linha_07" gives 7; any other name 0.
int Item_Da_Coluna(const QString &coluna)
{
    static const QRegularExpression linha(QStringLiteral("^Linha_(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = linha.match(coluna);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A sheet's table, the headers of its value columns and the fields its
// record writes as numbers.
struct Leiaute_Numeros
{
    QString tabela;
    std::array<QString, 3> cabecalhos;
    QList<Campo_Numero> campos;
};

// The number fields of a sheet's record, from the layout rows the writer
// reads (shown or kept for the record, with a place in it), by column.
Leiaute_Numeros Campos_Numero(const QString &ficha)
{
    QSqlQuery q = Banco::Consulta(
        QStringLiteral("SELECT f.No_Tabela, f.Ds_Cabec_Col1, f.Ds_Cabec_Col2, f.Ds_Cabec_Col3, l.Nu_item, "
                       "l.In_Tipo_Apresentacao, l.No_Descricao, l.Nu_Tamanho, "
                       "l.Co_FormatoCol1, l.Co_FormatoCol2, l.Co_FormatoCol3 "
                       "FROM DIC_FICHAS AS f INNER JOIN DIC_LINHAS AS l ON l.Nu_Ficha = f.Nu_Ficha "
                       "WHERE f.Nu_Ficha = ? AND l.In_Tipo_Apresentacao IN (0, 1, 3) AND l.Nu_Ordem_Layout <> 0 "
                       "ORDER BY l.Nu_Linha_Corrida, l.Nu_Ordem_Layout"),
        {ficha});
    Leiaute_Numeros leiaute;
    QHash<QString, qsizetype> porColuna;
    while (q.next()) {
        leiaute.tabela = q.value(0).toString().trimmed();
        for (int k = 0; k < 3; ++k)
            leiaute.cabecalhos[k] = q.value(1 + k).toString().simplified();
        const int item = q.value(4).toInt();
        const QString coluna = item > 0 ? QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'))
                               : q.value(5).toInt() == 3 ? q.value(6).toString().trimmed()
                                                         : QString();
        if (coluna.isEmpty())
            continue;
        const qsizetype indice = porColuna.value(coluna.toLower(), leiaute.campos.size());
        if (indice == leiaute.campos.size()) {
            porColuna.insert(coluna.toLower(), indice);
            Campo_Numero novo;
            novo.coluna = coluna;
            novo.item = Item_Da_Coluna(coluna);
            leiaute.campos << novo;
        }
        Campo_Numero &campo = leiaute.campos[indice];
        for (int k = 0; k < 3; ++k) {
            if (const auto formato = Campo_Entrega::Formato_Do_Codigo(q.value(8 + k).toInt())) {
                campo.formato[k] = formato;
                campo.largura[k] = q.value(7).toInt();
            }
        }
    }
    leiaute.campos.removeIf([](const Campo_Numero &c) { return !c.formato[0] && !c.formato[1] && !c.formato[2]; });
    return leiaute;
}

// The declaration's rows of a sheet's table, of the sheet alone where the
// table keeps several (In_Ficha). A table whose rows hang on a parent's
// (an establishment, an operation, a company, a consortium) is read through
// the parent's rows of the declaration.
Listas::Linhas_Lista Le_Linhas(const QString &ficha, const QString &tabela)
{
    const QSqlDatabase db = Banco::db();
    const QString nome = Schema::tabelaSegura(db, tabela);
    if (nome.isEmpty())
        return {};
    QString sql;
    QString ordem = QStringLiteral(" ORDER BY c.rowid");
    const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    if (Schema::colunaExiste(db, tabela, QStringLiteral("In_Declaracao"))) {
        sql = QStringLiteral("SELECT c.rowid AS Rowid_Celula, c.* FROM %1 AS c WHERE c.In_Declaracao = ?").arg(nome);
    } else {
        QSqlQuery pai = Banco::Consulta(QStringLiteral("SELECT \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?)"),
                                        {tabela});
        if (!pai.next())
            return {};
        const QString tabelaPai = pai.value(0).toString();
        const QString nomePai = Schema::tabelaSegura(db, tabelaPai);
        const QString filho = Schema::colunaSegura(db, tabela, pai.value(1).toString());
        const QString chave = Schema::colunaSegura(db, tabelaPai, pai.value(2).toString());
        if (nomePai.isEmpty() || filho.isEmpty() || chave.isEmpty()
            || !Schema::colunaExiste(db, tabelaPai, QStringLiteral("In_Declaracao")))
            return {};
        // The parent's row as its own issues name it: a list's number, an establishment's CNPJ digits.
        QString identificacao;
        if (Schema::colunaExiste(db, tabelaPai, QStringLiteral("N")))
            identificacao += QStringLiteral(", p.N AS Pai_N");
        else if (Schema::colunaExiste(db, tabelaPai, QStringLiteral("Nu_Ordem")))
            identificacao += QStringLiteral(", p.Nu_Ordem AS Pai_N");
        if (Schema::colunaExiste(db, tabelaPai, QStringLiteral("Nu_CNPJ_Estabelecimento")))
            identificacao += QStringLiteral(", p.Nu_CNPJ_Estabelecimento AS Pai_Estabelecimento");
        sql = QStringLiteral("SELECT c.rowid AS Rowid_Celula, c.*%5 FROM %1 AS c INNER JOIN %2 AS p ON c.%3 = p.%4 "
                             "WHERE p.In_Declaracao = ?")
                  .arg(nome, nomePai, filho, chave, identificacao);
        ordem = QStringLiteral(" ORDER BY p.rowid, c.rowid");
    }
    QVariantList valores{declaracao};
    if (Schema::colunaExiste(db, tabela, QStringLiteral("In_Ficha"))) {
        sql += QStringLiteral(" AND c.In_Ficha = ?");
        valores << ficha;
    }
    return Listas::Linhas_Lista::Le(sql + ordem, valores);
}

// The captions of a list's columns: a dependent list's from the column
// descriptions ("Valor[18]" shown as "Valor"), any other list's from its
// family's fields, as its form shows them.
QHash<QString, QString> Legendas(const QString &ficha, const QString &tabela)
{
    QHash<QString, QString> legendas;
    QSqlQuery q = Banco::Consulta(
        QStringLiteral("SELECT No_Campo, Ds_Caption FROM DIC_CAMPOS_LISTA WHERE No_Tabela = ?"), {tabela});
    while (q.next())
        legendas.insert(q.value(0).toString().trimmed().toLower(), q.value(1).toString().section(u'[', 0, 0).trimmed());
    if (!legendas.isEmpty() || !Campo_Entrega::Coluna_Unica(ficha))
        return legendas;
    const int numero = ficha.left(2).toInt();
    for (const Familias_Listas::Descreve descreve : Familias_Listas::Todas()) {
        const Descricao_Lista d = descreve();
        if (d.ficha != numero)
            continue;
        for (const Campo_Lista &c : d.campos) {
            QString legenda = QString(c.legenda).remove(u'&').trimmed();
            if (legenda.endsWith(u':'))
                legenda.chop(1);
            if (!legenda.isEmpty() && !legendas.contains(c.coluna.toLower()))
                legendas.insert(c.coluna.toLower(), legenda);
        }
    }
    return legendas;
}

// The period of a line sheet's row as its issues name it ("1º Trimestre");
// nothing on an annual sheet.
QString Rotulo_Periodo(const Listas::Linhas_Lista &rs, int i)
{
    if (rs.Tem_Campo(QStringLiteral("In_Trimestre")))
        return Config_Fichas::Monta_Rotulo_Periodo(QStringLiteral("T"), rs.Inteiro(i, "In_Trimestre"));
    if (rs.Tem_Campo(QStringLiteral("In_Mes")))
        return Config_Fichas::Monta_Rotulo_Periodo(QStringLiteral("M"), rs.Inteiro(i, "In_Mes"));
    return QString();
}

// The period and value column of a line sheet's row, as its issues name
// them: "1º Trimestre - Percentual (%)", "Coluna 1" on an annual sheet
// without headers.
QString Rotulo_Coluna_Linha(const Leiaute_Numeros &leiaute, const Listas::Linhas_Lista &rs, int i, int k)
{
    QStringList partes{Rotulo_Periodo(rs, i), leiaute.cabecalhos[k - 1]};
    partes.removeAll(QString());
    return partes.isEmpty() ? QStringLiteral("Coluna %1").arg(k) : partes.join(QStringLiteral(" - "));
}

// The parent row of a child list's row, before the child's column:
// "Ficha 64, linha 02: ".
QString Pai(const QString &fichaPai, const Listas::Linhas_Lista &rs, int i)
{
    if (fichaPai.isEmpty() || !rs.Tem_Campo(QStringLiteral("Pai_N")) || rs.Campo(i, "Pai_N").isNull())
        return QString();
    return QStringLiteral("Ficha %1, linha %2: ").arg(fichaPai, Formata_Numero_Linha(rs.Inteiro(i, "Pai_N")));
}

// The establishment of an IPI sheet's row as the IPI checks name it (" / 0001-91").
std::optional<QString> Estabelecimento(const Listas::Linhas_Lista &rs, int i)
{
    if (!rs.Tem_Campo(QStringLiteral("Pai_Estabelecimento")))
        return std::nullopt;
    const QString cnpj = rs.Texto(i, "Pai_Estabelecimento");
    return QStringLiteral(" / ") + cnpj.left(4) + u'-' + cnpj.mid(4, 2);
}

// The row id of a row read by Le_Linhas, by which the run keeps its damaged cells.
qint64 Rowid(const Listas::Linhas_Lista &rs, int i)
{
    return rs.Campo(i, "Rowid_Celula").toLongLong();
}

// The number a dependent list's screen gives the row: its place among its
// parent row's rows in the screen's order, which the screen stores as the
// rows' numbers on opening. None for a list shown by its key alone.
std::optional<int> Numero_Na_Tela(const QString &ficha, const QString &tabela, qint64 rowid)
{
    const QString ordem = Config_Bound::Ordem_Da_Ficha(ficha);
    const QSqlDatabase db = Banco::db();
    const QString nome = Schema::tabelaSegura(db, tabela);
    if (ordem.isEmpty() || nome.isEmpty())
        return std::nullopt;
    QSqlQuery pai = Banco::Consulta(QStringLiteral("SELECT \"from\" FROM pragma_foreign_key_list(?)"), {tabela});
    const QString filho = pai.next() ? Schema::colunaSegura(db, tabela, pai.value(0).toString()) : QString();
    if (filho.isEmpty())
        return std::nullopt;
    QString sql =
        QStringLiteral("SELECT c.rowid FROM %1 AS c WHERE c.%2 = (SELECT %2 FROM %1 WHERE rowid = ?)").arg(nome, filho);
    QVariantList valores{rowid};
    if (Schema::colunaExiste(db, tabela, QStringLiteral("In_Ficha"))) {
        sql += QStringLiteral(" AND c.In_Ficha = ?");
        valores << ficha;
    }
    QSqlQuery q = Banco::Consulta(sql + QStringLiteral(" ORDER BY ") + ordem + QStringLiteral(", c.rowid"), valores);
    for (int numero = 1; q.next(); ++numero)
        if (q.value(0).toLongLong() == rowid)
            return numero;
    return std::nullopt;
}

// A row in a value column the sheet does not have (left by another program
// or a damaged file): the writing stops at it whatever it holds. The row
// holds every line of its period and column: it is named by those.
void Registra_Coluna_Inexistente(const QString &ficha, const QString &fichaPai, const Listas::Linhas_Lista &rs, int i,
                                 int k)
{
    QStringList partes{Rotulo_Periodo(rs, i), QStringLiteral("Coluna %1").arg(k)};
    partes.removeAll(QString());
    Registra_Pendencia(Codigo_Coluna_Inexistente, ficha, Pai(fichaPai, rs, i) + partes.join(QStringLiteral(" - ")), 0, k,
                       std::nullopt, Estabelecimento(rs, i));
}

// A row of a period the sheet does not have (a month outside 1 to 12, a
// quarter outside 1 to 4): named by the stored number, as no label exists.
void Registra_Periodo_Inexistente(const QString &ficha, const QString &fichaPai, const Listas::Linhas_Lista &rs, int i,
                                  int k)
{
    const bool mensal = rs.Tem_Campo(QStringLiteral("In_Mes"));
    const QString periodo = mensal ? QStringLiteral("Mês %1").arg(rs.Texto(i, "In_Mes"))
                                   : QStringLiteral("Trimestre %1").arg(rs.Texto(i, "In_Trimestre"));
    Registra_Pendencia(Codigo_Periodo_Inexistente, ficha, Pai(fichaPai, rs, i) + periodo, 0, k, std::nullopt,
                       Estabelecimento(rs, i));
}

// A period the sheet's rows cannot have: a month outside 1 to 12, a quarter
// outside 1 to 4. An annual sheet's rows carry no period, or 0.
bool Periodo_Inexistente(const Listas::Linhas_Lista &rs, int i)
{
    const auto fora = [&rs, i](const char *campo, int ultimo) {
        if (!rs.Tem_Campo(QString::fromLatin1(campo)) || rs.Campo(i, campo).isNull())
            return false;
        bool numero = false;
        const int periodo = rs.Texto(i, campo).toInt(&numero);
        return !numero || (periodo != 0 && (periodo < 1 || periodo > ultimo));
    };
    return fora("In_Mes", 12) || fora("In_Trimestre", 4);
}

// The value columns a line sheet has: the last one its layout writes a number in.
int Colunas_Da_Ficha(const Leiaute_Numeros &leiaute)
{
    int colunas = 1;
    for (const Campo_Numero &campo : leiaute.campos)
        for (int k = 0; k < 3; ++k)
            if (campo.formato[k])
                colunas = std::max(colunas, k + 1);
    return colunas;
}

// The largest value a field of `largura` positions takes, as the user reads
// it: "9.999.999.999,99" for 12 positions of two decimals.
QString Maior_Valor_Campo(int largura, Formato_Numero formato)
{
    const int inteiros = std::max(largura - formato.decimais, 1);
    QString texto;
    for (int i = 0; i < inteiros; ++i) {
        if (i > 0 && (inteiros - i) % 3 == 0)
            texto += u'.';
        texto += u'9';
    }
    if (formato.decimais > 0)
        texto += u',' + QString(formato.decimais, u'9');
    return texto;
}

// The message of a stored value the file would refuse, by the kind of
// failure, and the field's largest value where the message names it.
struct Falha_Valor
{
    QString codigo;
    std::optional<QString> maior;
};

// The fields of 14 positions and two decimals carry the declaration's range
// (-99.999.999.999,99 to 999.999.999.999,99), which 001455 quotes.
bool Campo_Da_Faixa(int largura, Formato_Numero formato)
{
    return largura == 14 && formato.decimais == 2 && formato.comSinal;
}

std::optional<Falha_Valor> Critica_Valor(const QVariant &valor, int largura, Formato_Numero formato)
{
    const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(valor);
    if (leitura.branco)
        return std::nullopt;
    if (leitura.falha == Campo_Entrega::Falha::Nao_Numero)
        return Falha_Valor{Codigo_Nao_Numero, std::nullopt};
    if (leitura.falha == Campo_Entrega::Falha::Largo)
        return Falha_Valor{Listas::Codigo_Total_Fora_Da_Faixa, std::nullopt};
    qint64 unidades = 0;
    switch (Campo_Entrega::Em_Unidades(leitura.numero, largura, formato, unidades)) {
    case Campo_Entrega::Falha::Nenhuma:
        return std::nullopt;
    case Campo_Entrega::Falha::Negativo:
        return Falha_Valor{Codigo_Negativo, std::nullopt};
    case Campo_Entrega::Falha::Nao_Numero:
        return Falha_Valor{Codigo_Nao_Numero, std::nullopt};
    case Campo_Entrega::Falha::Largo:
        break;
    }
    if (Campo_Da_Faixa(largura, formato))
        return Falha_Valor{Listas::Codigo_Total_Fora_Da_Faixa, std::nullopt};
    return Falha_Valor{Codigo_Campo_Largo, Maior_Valor_Campo(largura, formato)};
}

void Verifica_Valores_Ficha(const QString &ficha, const QString &fichaPai)
{
    const Leiaute_Numeros leiaute = Campos_Numero(ficha);
    if (leiaute.campos.isEmpty() || leiaute.tabela.isEmpty())
        return;
    const Listas::Linhas_Lista rs = Le_Linhas(ficha, leiaute.tabela);
    if (rs.Vazia())
        return;
    const QHash<QString, QString> legendas = Legendas(ficha, leiaute.tabela);
    const bool colunaUnica = Campo_Entrega::Coluna_Unica(ficha) || !rs.Tem_Campo(QStringLiteral("In_Coluna"));
    const int colunas = colunaUnica ? 1 : Colunas_Da_Ficha(leiaute);
    const bool numerada = rs.Tem_Campo(QStringLiteral("N"));
    for (int i = 0; i < rs.Quantidade(); ++i) {
        const int k = colunaUnica ? 1 : rs.Inteiro(i, "In_Coluna");
        if (k < 1 || k > colunas) {
            Registra_Coluna_Inexistente(ficha, fichaPai, rs, i, k);
            Celulas_Danificadas::Marca_Linha(ficha, leiaute.tabela, Rowid(rs, i));
            continue;
        }
        if (Periodo_Inexistente(rs, i)) {
            Registra_Periodo_Inexistente(ficha, fichaPai, rs, i, k);
            Celulas_Danificadas::Marca_Linha(ficha, leiaute.tabela, Rowid(rs, i));
            continue;
        }
        for (const Campo_Numero &campo : leiaute.campos) {
            if (!campo.formato[k - 1] || !rs.Tem_Campo(campo.coluna))
                continue;
            const auto falha = Critica_Valor(rs.Campo(i, campo.coluna), campo.largura[k - 1], *campo.formato[k - 1]);
            if (!falha)
                continue;
            const bool daLinha = campo.item > 0;
            const QString coluna = daLinha ? Rotulo_Coluna_Linha(leiaute, rs, i, k)
                                           : legendas.value(campo.coluna.toLower(), campo.coluna);
            const auto naTela = daLinha ? std::nullopt : Numero_Na_Tela(ficha, leiaute.tabela, Rowid(rs, i));
            const int linha = daLinha ? campo.item
                              : naTela ? *naTela
                              : numerada && !rs.Campo(i, "N").isNull() ? rs.Inteiro(i, "N")
                                                                      : i + 1;
            Registra_Pendencia(falha->codigo, ficha, Pai(fichaPai, rs, i) + coluna, linha, k, std::nullopt,
                               Estabelecimento(rs, i), std::nullopt, falha->maior);
            Celulas_Danificadas::Marca(ficha, leiaute.tabela, Rowid(rs, i), campo.coluna);
            Celulas_Danificadas::Marca_Ficha(fichaPai);
        }
    }
}

// The sheets the writing writes, each with the parent that writes it: the
// enabled ones, and the children their parents write with them (an
// establishment's 20 to 26 whether enabled or not).
QList<std::pair<QString, QString>> Fichas_Gravadas()
{
    QList<std::pair<QString, QString>> fichas;
    const auto inclui = [&fichas](const QString &ficha, const QString &pai) {
        for (const auto &f : std::as_const(fichas))
            if (f.first == ficha)
                return;
        fichas.append({ficha, pai});
    };
    for (const auto &entrada : VarPublica::Fichas_Declaracao) {
        const QString ficha = entrada[1].trimmed().toUpper();
        if (ficha.isEmpty())
            break;
        inclui(ficha, QString());
        const int n = ficha.left(2).toInt();
        if (n == 19)
            for (int filho = 20; filho <= 26; ++filho)
                inclui(QString::number(filho), ficha);
        else if (n == 30 || n == 32 || n == 34 || n == 64)
            inclui(QString::number(n + 1), ficha);
    }
    return fichas;
}

// The receipt block carries the debtor balances of sheet 20 summed over every
// establishment, whichever sheets are enabled: each may lie in range and
// their sum not.
void Verifica_Saldo_IPI_Recibo()
{
    if (!IPI_Rotinas::Soma_Saldos_Devedores(User_Types_Public::Declaracao_Corrente.In_Declaracao))
        Registra_Pendencia(Listas::Codigo_Total_Fora_Da_Faixa, QStringLiteral("20"),
                           QStringLiteral("Soma dos saldos devedores dos estabelecimentos"), 4);
}

}

void Verifica_Valores_Gravados()
{
    Nomeando_Valores_Gravados = true;
    const auto fim = qScopeGuard([] { Nomeando_Valores_Gravados = false; });
    for (const auto &[ficha, pai] : Fichas_Gravadas())
        Verifica_Valores_Ficha(ficha, pai);
    Verifica_Saldo_IPI_Recibo();
}

}
