#include "User_Types_Public.h"

#include "Banco.h"
#include "Formularios.h"
#include "Leitura_Lugar.h"
#include "Mascara.h"
#include "Valor.h"
#include "platform/RuntimeError.h"
#include "platform/StatementCache.h"
#include "platform/TransactionScope.h"

#include <QSet>
#include <QSqlError>

namespace User_Types_Public {

namespace {

// Items whose value found no free slot since the last load: each is reported once.
QSet<int> &itensSemPosicao()
{
    static QSet<int> itens;
    return itens;
}

QString chaveDoItem(int item)
{
    return QString::number(item);
}

// The slot whose key is the item, or else the first free slot; 0 when there is neither.
int posicaoDoItem(const QString &chave, bool aceitaLivre)
{
    for (int s = 1; s <= Qtd_Posicoes_Transporte; ++s) {
        const QString &chaveSlot = Valores_Transporte[s][0][0];
        if (chaveSlot == chave || (aceitaLivre && chaveSlot.isEmpty()))
            return s;
    }
    return 0;
}

bool indicesDeValor(int periodo, int coluna)
{
    return periodo >= 1 && periodo <= 12 && coluna >= 1 && coluna <= 2;
}

// Runs a prepared statement with these values in its places.
void executa(PreparedStatement &q, const QVariantList &valores)
{
    for (int i = 0; i < valores.size(); ++i)
        q.bind(i, valores[i]);
    if (!q.exec())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
}

void consulta(PreparedStatement &q, const QVariantList &valores)
{
    for (int i = 0; i < valores.size(); ++i)
        q.bind(i, valores[i]);
    if (!q.select())
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
}

// A damaged stored value is held as this mark, its kind ('L' beyond an
// amount, 'N' no number) and its text as it is shown: no regional reading
// takes it for a number, and the save passes it over.
constexpr QChar Marca_Danificado = u'\x1f';

bool Danificado(const QString &texto)
{
    return texto.startsWith(Marca_Danificado);
}

// A stored value as the one reader reads it, held as the regional text of
// the amount ("1234,56", "15", "0"); empty when blank; marked when damaged.
QString textoRegionalDoArmazenado(const QVariant &armazenado)
{
    const Leitura_Valor::Leitura leitura = Leitura_Valor::Le_Valor(armazenado);
    if (leitura.branco)
        return QString();
    if (leitura.Danificado())
        return QString(Marca_Danificado) + (leitura.falha == Leitura_Valor::Falha::Largo ? u'L' : u'N') + leitura.texto;
    return Mascara::textoRegional(leitura.numero.bruto());
}

// The regional text of a value as the number the table stores.
double numeroDoTexto(const QString &texto)
{
    qint64 dezMilesimos = 0;
    if (Mascara::leRegional(texto, dezMilesimos) != Mascara::Leitura::Numero)
        throw RuntimeError::Raised(RuntimeError::Error{
            RuntimeError::TypeMismatch, QStringLiteral("Valor transportado não numérico: \"%1\"").arg(texto)});
    return double(dezMilesimos) / 10000.0;
}

void reportaSemPosicao(const QString &ficha, int item)
{
    if (itensSemPosicao().contains(item))
        return;
    itensSemPosicao().insert(item);
    Formularios::Trata_Erro_Execucao(
        RuntimeError::SubscriptOutOfRange,
        QStringLiteral("As %1 posições de valores transportados da ficha %2 estão ocupadas: "
                       "o valor transportado para a linha %3 não foi registrado.")
            .arg(Qtd_Posicoes_Transporte)
            .arg(ficha.trimmed(), chaveDoItem(item)));
}

}

void Carrega_Valores_Transportados(const QString &ficha)
{
    for (auto &posicao : Valores_Transporte)
        for (auto &periodo : posicao)
            periodo.fill(QString());
    itensSemPosicao().clear();

    // Every build of a sheet loads them: a recalculation keeps the statement.
    const StatementCache::Statement comando(
        Banco::db(), QStringLiteral("SELECT Seq_Campo, In_Periodo, In_Coluna, Va_Transporte "
                                    "FROM TRANSPORTE WHERE In_Declaracao = ? AND In_Ficha = ?"));
    PreparedStatement &q = *comando;
    consulta(q, {Declaracao_Corrente.In_Declaracao, ficha});
    while (q.next()) {
        // A slot, period or column out of place (Leitura_Lugar) is no slot's.
        const std::optional<int> s = Leitura_Lugar::Le(q.value(0), 1, Qtd_Posicoes_Transporte);
        const std::optional<int> p = Leitura_Lugar::Le(q.value(1), 0, 12);
        const std::optional<int> c = Leitura_Lugar::Le(q.value(2), 0, 2);
        if (!s || !p || !c)
            continue;
        if (*p == 0)
            Valores_Transporte[*s][0][0] = textoRegionalDoArmazenado(q.value(3)).trimmed();
        else if (indicesDeValor(*p, *c))
            Valores_Transporte[*s][*p][*c] = textoRegionalDoArmazenado(q.value(3));
    }
}

QString Obtem_Valor_Transportado(const QString & /*ficha*/, int item, int periodo, int coluna)
{
    const int s = posicaoDoItem(chaveDoItem(item), false);
    if (s == 0 || !indicesDeValor(periodo, coluna) || Valores_Transporte[s][periodo][coluna].isEmpty())
        return QStringLiteral("0");
    return Valores_Transporte[s][periodo][coluna];
}

Leitura_Valor::Leitura Le_Valor_Transportado(const QString &ficha, int item, int periodo, int coluna)
{
    const QString texto = Obtem_Valor_Transportado(ficha, item, periodo, coluna);
    Leitura_Valor::Leitura leitura;
    if (Danificado(texto)) {
        leitura.falha = texto.mid(1, 1) == u"L" ? Leitura_Valor::Falha::Largo : Leitura_Valor::Falha::Nao_Numero;
        leitura.texto = texto.mid(2);
        return leitura;
    }
    // Any other entry is the program's own regional text of an amount.
    switch (Valor::tentaLer(texto, leitura.numero)) {
    case Mascara::Leitura::Numero: break;
    case Mascara::Leitura::Estouro: leitura.falha = Leitura_Valor::Falha::Largo; break;
    case Mascara::Leitura::Nao_Numero: leitura.falha = Leitura_Valor::Falha::Nao_Numero; break;
    }
    if (leitura.Danificado())
        leitura.texto = texto;
    return leitura;
}

bool Armazena_Valor_Transportado(const QString &ficha, int item, int periodo, int coluna, const QString &valor)
{
    if (!indicesDeValor(periodo, coluna))
        return false;
    const QString chave = chaveDoItem(item);
    const int s = posicaoDoItem(chave, true);
    if (s == 0) {
        reportaSemPosicao(ficha, item);
        return false;
    }
    Valores_Transporte[s][0][0] = chave;
    Valores_Transporte[s][periodo][coluna] = valor;
    return true;
}

void Grava_Valores_Transportados(const QString &ficha)
{
    const int declaracao = Declaracao_Corrente.In_Declaracao;
    TransactionScope escopo(Banco::db());
    escopo.requireActive();

    // Kept for the operation when one keeps its statements: a recalculation
    // writes the carried values of every sheet.
    const StatementCache::Statement atualiza(
        Banco::db(), QStringLiteral("UPDATE TRANSPORTE SET Va_Transporte = ? WHERE In_Declaracao = ? AND In_Ficha = ? "
                                    "AND Seq_Campo = ? AND In_Periodo = ? AND In_Coluna = ?"));
    const StatementCache::Statement insere(
        Banco::db(), QStringLiteral("INSERT INTO TRANSPORTE (In_Declaracao, In_Ficha, Seq_Campo, In_Periodo, In_Coluna, "
                                    "Va_Transporte) VALUES (?, ?, ?, ?, ?, ?)"));
    const StatementCache::Statement temChave(
        Banco::db(), QStringLiteral("SELECT 1 FROM TRANSPORTE WHERE In_Declaracao = ? AND In_Ficha = ? "
                                    "AND Seq_Campo = ? AND In_Periodo = 0 AND In_Coluna = 0"));

    for (int s = 1; s <= Qtd_Posicoes_Transporte; ++s) {
        const QString &chave = Valores_Transporte[s][0][0];
        if (chave.isEmpty() || Danificado(chave))
            continue;
        bool chaveGravada = false;
        for (int p = 1; p <= 12; ++p) {
            for (int c = 1; c <= 2; ++c) {
                const QString &texto = Valores_Transporte[s][p][c];
                if (texto.isEmpty() || Danificado(texto))
                    continue;
                const double valor = numeroDoTexto(texto);
                executa(*atualiza, {valor, declaracao, ficha, s, p, c});
                if (atualiza->numRowsAffected() > 0)
                    continue;
                if (!chaveGravada) {
                    consulta(*temChave, {declaracao, ficha, s});
                    if (!temChave->next())
                        executa(*insere, {declaracao, ficha, s, 0, 0, numeroDoTexto(chave)});
                    temChave->reset();
                    chaveGravada = true;
                }
                executa(*insere, {declaracao, ficha, s, p, c, valor});
            }
        }
    }
    escopo.commitOrRaise();
}

}
