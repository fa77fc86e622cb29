#include "Consistencia_Dicionario.h"

#include "foundation/Banco.h"
#include "platform/MessageService.h"
#include "platform/Schema.h"
#include "sheets/model/Calculo_Generico.h"
#include "sheets/model/Config_Fichas.h"

#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Consistencia_Dicionario {

namespace {

// The highest row a line may take below the end marker of the index lists.
constexpr int Marcador = 199;
constexpr int Posicoes_Transporte = 62;

QSet<int> Codigos(const QSqlDatabase &db, const QString &sql)
{
    QSet<int> codigos;
    QSqlQuery q(db);
    q.exec(sql);
    while (q.next())
        if (!q.value(0).isNull())
            codigos.insert(q.value(0).toInt());
    return codigos;
}

bool Codigo_Valido(const QVariant &valor, const QSet<int> &codigos)
{
    return !valor.isNull() && codigos.contains(valor.toInt());
}

// Grid columns of a line sheet as the dictionary states them: the description,
// then every period of the year with its value columns.
int Colunas_Esperadas(const Config_Fichas::Forma_Periodo &forma)
{
    const int periodos = forma.tipo == u"M" ? 12 : forma.tipo == u"A" ? 1 : 4;
    return 1 + periodos * forma.valores;
}

bool Periodicidade_Da_Forma(const QString &periodicidade, const Config_Fichas::Forma_Periodo &forma)
{
    if (forma.tipo == u"A")
        return periodicidade == u"A" || periodicidade == u"G";
    return periodicidade == forma.tipo;
}

// A total formula as its arithmetic reads: "*", "/" and "%" before "+" and
// "-", parentheses first; a number without a point is an item, written with
// two digits; a constant has a point, or follows "%" (a factor: «04%0.15» is
// [04] x 0.15). Nothing else: no blanks, no signs in front of an item.
class Leitura_Natural
{
public:
    explicit Leitura_Natural(QStringView formula) : s(formula) {}

    // Reads the formula once; the reason it cannot be read, or nothing.
    std::optional<QString> analisa()
    {
        valores = nullptr;
        itens.clear();
        executa();
        return erro.isEmpty() ? std::nullopt : std::optional<QString>(erro);
    }
    // Its value for the values of its items (after analisa() succeeded).
    double avalia(const QHash<int, double> &v)
    {
        valores = &v;
        return executa();
    }
    QList<int> itens;

private:
    double executa()
    {
        p = 0;
        erro.clear();
        const double r = expressao();
        if (erro.isEmpty() && p < s.size())
            falha(QStringLiteral("\"%1\" fora de lugar").arg(s[p]));
        return r;
    }
    void falha(const QString &motivo)
    {
        if (erro.isEmpty())
            erro = motivo;
    }
    bool em(QChar c) const { return p < s.size() && s[p] == c; }

    double expressao()
    {
        double v = termo();
        while (erro.isEmpty() && (em(u'+') || em(u'-'))) {
            const bool soma = s[p++] == u'+';
            const double t = termo();
            v = soma ? v + t : v - t;
        }
        return v;
    }
    double termo()
    {
        double v = fator();
        while (erro.isEmpty() && (em(u'*') || em(u'/') || em(u'%'))) {
            const QChar op = s[p++];
            if (op == u'%') {
                v *= constante(true);
            } else {
                const double f = fator();
                v = op == u'*' ? v * f : v / f;
            }
        }
        return v;
    }
    double fator()
    {
        if (em(u'(')) {
            ++p;
            const double v = expressao();
            if (!em(u')'))
                falha(QStringLiteral("parêntese não fechado"));
            ++p;
            return v;
        }
        const qsizetype inicio = p;
        while (p < s.size() && (s[p].isDigit() || s[p] == u'.'))
            ++p;
        const QStringView numero = s.sliced(inicio, p - inicio);
        if (numero.isEmpty()) {
            falha(p < s.size() ? QStringLiteral("\"%1\" fora de lugar").arg(s[p]) : QStringLiteral("termina num operador"));
            return 0;
        }
        if (numero.contains(u'.')) {
            p = inicio;
            return constante(false);
        }
        if (numero.size() != 2 || numero == u"00") {
            falha(QStringLiteral("o item \"%1\" não se escreve com dois algarismos").arg(numero));
            return 0;
        }
        const int item = numero.toInt();
        if (!valores) {
            itens << item;
            return 1;
        }
        return valores->value(item);
    }
    double constante(bool sinal)
    {
        const qsizetype inicio = p;
        if (sinal && em(u'-'))
            ++p;
        while (p < s.size() && (s[p].isDigit() || s[p] == u'.'))
            ++p;
        bool ok = false;
        const double v = s.sliced(inicio, p - inicio).toDouble(&ok);
        if (!ok)
            falha(QStringLiteral("constante inválida"));
        return v;
    }

    QStringView s;
    qsizetype p = 0;
    QString erro;
    const QHash<int, double> *valores = nullptr;
};

// A sheet whose items hold given values, for the evaluator.
class Folha_Valores : public Calculo_Generico::Fonte
{
public:
    explicit Folha_Valores(const QHash<int, double> &valores)
    {
        for (auto it = valores.begin(); it != valores.end(); ++it) {
            linhas.insert(it.key(), int(textos.size()));
            textos << Valor::deDouble(it.value()).texto();
        }
    }
    int linhaDoItem(int item) const override { return linhas.value(item, -1); }
    QStringView celula(int linha, int) const override { return textos[linha]; }
    QStringView mascaraReduzida(int, int) const override { return {}; }
    int valoresPorPeriodo() const override { return 1; }

private:
    QHash<int, int> linhas;
    QStringList textos;
};

// Whether the evaluator reads a formula as its arithmetic says: both give the
// same value for a few sets of values of its items, and the evaluator reports
// nothing.
bool Lida_Como_Escrita(QStringView formula, Leitura_Natural &natural)
{
    int mensagens = 0;
    MessageService::Responder anterior = MessageService::setResponder([&mensagens](const MessageService::Pedido &) {
        ++mensagens;
        return MessageService::vbOK;
    });
    QRandomGenerator sorteio(20110101);
    bool iguais = true;
    for (int vez = 0; vez < 3 && iguais; ++vez) {
        QHash<int, double> valores;
        for (int item : natural.itens)
            valores.insert(item, double(sorteio.bounded(1, 998)));
        const double esperado = natural.avalia(valores);
        const Folha_Valores folha(valores);
        const double lido = Calculo_Generico::Avalia_Formula(folha, formula, 0, 2, u"").paraDouble();
        iguais = mensagens == 0 && std::isfinite(esperado) && std::abs(lido - esperado) <= 0.01 + 1e-9 * std::abs(esperado);
    }
    MessageService::setResponder(std::move(anterior));
    return iguais;
}

class Verificacao
{
public:
    Verificacao(const QSqlDatabase &db, const Opcoes &opcoes) : db(db), opcoes(opcoes)
    {
        pastas = Codigos(db, QStringLiteral("SELECT Nu_Pasta FROM DIC_PASTAS"));
        mascaras = Codigos(db, QStringLiteral("SELECT Co_Mascara FROM DIC_MASCARA"));
        simbolos = Codigos(db, QStringLiteral("SELECT Co_Simbolo FROM DIC_SIMBOLO"));
    }

    QList<Falha> executa()
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM DIC_FICHAS ORDER BY Nu_Ficha"));
        while (q.next()) {
            const QSqlRecord r = q.record();
            const QString ficha = r.value(QStringLiteral("Nu_Ficha")).toString();
            // Rows of record types ("R01"...) describe the delivery file, not a sheet.
            if (ficha.isEmpty() || !ficha.front().isDigit())
                continue;
            tabelaDaFicha.insert(ficha, r.value(QStringLiteral("No_Tabela")).toString().trimmed());
            verificaFicha(ficha, r);
        }
        for (auto it = linhasDaFicha.cbegin(); it != linhasDaFicha.cend(); ++it)
            verificaFormulas(it.key(), it.value());
        return falhas;
    }

private:
    void falha(Falta falta, const QString &ficha, const QString &texto)
    {
        const QString chave = QStringLiteral("%1|%2|%3").arg(int(falta)).arg(ficha, texto);
        if (!relatadas.contains(chave)) {
            relatadas.insert(chave);
            falhas.append({falta, ficha, texto});
        }
    }

    void verificaFicha(const QString &ficha, const QSqlRecord &r)
    {
        if (!pastas.contains(r.value(QStringLiteral("Nu_Pasta")).toInt()) || r.value(QStringLiteral("Nu_Pasta")).isNull())
            falha(Falta::Pasta_Inexistente, ficha, QStringLiteral("pasta %1").arg(r.value(QStringLiteral("Nu_Pasta")).toString()));
        const QString tabela = r.value(QStringLiteral("No_Tabela")).toString().trimmed();
        const bool temTabela = Schema::tabelaExiste(db, tabela);
        if (!temTabela)
            falha(Falta::Tabela_Inexistente, ficha, QStringLiteral("tabela \"%1\"").arg(tabela));

        for (int c = 0; c < r.count(); ++c) {
            const QString nome = r.fieldName(c);
            const bool texto = nome == u"Nu_Ficha" || nome == u"No_Descricao";
            const bool numero = nome.startsWith(u"Nu_", Qt::CaseInsensitive) && nome != u"Nu_Pasta"
                && !nome.endsWith(u"_Layout");
            if ((texto || numero) && (r.isNull(c) || r.value(c).toString().trimmed().isEmpty()))
                falha(Falta::Campo_Vazio, ficha, nome);
        }

        const QString periodicidade = r.value(QStringLiteral("In_Mensal_Trimestral_Anual")).toString().trimmed();
        const int colunas = r.value(QStringLiteral("Nu_Max_Colunas")).toInt();
        const Config_Fichas::Forma_Periodo forma = Config_Fichas::Forma_Periodo_Ficha(ficha);
        static const QSet<QString> conhecidas = {QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("TA"),
                                                 QStringLiteral("M"), QStringLiteral("L"), QStringLiteral("G"),
                                                 QStringLiteral("DM")};
        if (!conhecidas.contains(periodicidade) || (!forma.tipo.isEmpty() && !Periodicidade_Da_Forma(periodicidade, forma)))
            falha(Falta::Periodicidade_Invalida, ficha, QStringLiteral("periodicidade \"%1\"").arg(periodicidade));
        const bool colunasValidas = forma.tipo.isEmpty() ? Banco::Colunas_Valor_Periodo(QString::number(colunas)) != 0
                                                         : colunas == Colunas_Esperadas(forma);
        if (!colunasValidas)
            falha(Falta::Colunas_Invalidas, ficha, QStringLiteral("Nu_Max_Colunas %1").arg(colunas));

        if (!forma.tipo.isEmpty())
            verificaLinhas(ficha, temTabela ? tabela : QString());
    }

    // The lines the engine reads: those of the screen and of printing.
    void verificaLinhas(const QString &ficha, const QString &tabela)
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT * FROM DIC_LINHAS WHERE Nu_Ficha = ? AND In_Tipo_Apresentacao IN (0, 1, 2) "
                                 "ORDER BY Nu_Linha_Corrida"));
        q.addBindValue(ficha);
        q.exec();
        QList<QSqlRecord> linhas;
        while (q.next())
            linhas.append(q.record());
        if (linhas.isEmpty()) {
            if (!opcoes.aceitaFichasSemLinhas)
                falha(Falta::Ficha_Sem_Linhas, ficha, QString());
            return;
        }
        linhasDaFicha.insert(ficha, linhas);

        for (int apresentacao : {1, 2}) {
            int anterior = 0;
            int quantas = 0;
            bool emOrdem = true;
            for (const QSqlRecord &l : linhas) {
                const int tipo = l.value(QStringLiteral("In_Tipo_Apresentacao")).toInt();
                if (tipo != 0 && tipo != apresentacao)
                    continue;
                ++quantas;
                const int item = l.value(QStringLiteral("Nu_item")).toInt();
                if (item == 0)
                    continue;
                emOrdem = emOrdem && item > anterior;
                anterior = item;
            }
            if (!emOrdem)
                falha(Falta::Itens_Fora_De_Ordem, ficha, QStringLiteral("apresentação %1").arg(apresentacao));
            if (quantas > Marcador)
                falha(Falta::Linhas_Demais, ficha, QStringLiteral("%1 linhas na apresentação %2").arg(quantas).arg(apresentacao));
        }

        QSet<int> editaveis;
        for (const QSqlRecord &l : linhas) {
            const int item = l.value(QStringLiteral("Nu_item")).toInt();
            const QString onde = QStringLiteral("item %1").arg(item);
            if (item >= Marcador)
                falha(Falta::Item_No_Marcador, ficha, onde);
            const QString campo = QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
            if (item > 0 && !tabela.isEmpty() && !Schema::colunaExiste(db, tabela, campo))
                falha(Falta::Item_Sem_Campo, ficha, QStringLiteral("%1 de %2").arg(campo, tabela));
            if (!Codigo_Valido(l.value(QStringLiteral("Co_Simbolo")), simbolos))
                falha(Falta::Simbolo_Inexistente, ficha, onde);
            for (int k = 1; k <= 3; ++k) {
                const QString n = QString::number(k);
                if (!Codigo_Valido(l.value(QStringLiteral("Co_Mascara_VCol") + n), mascaras)
                    || !Codigo_Valido(l.value(QStringLiteral("Co_Mascara_ICol") + n), mascaras))
                    falha(Falta::Mascara_Inexistente, ficha, onde + QStringLiteral(", coluna ") + n);
                const int captacao = l.value(QStringLiteral("In_Captacao_Col") + n).toInt();
                if (captacao != 3 && captacao != 4)
                    continue;
                if (k == 3)
                    falha(Falta::Editavel_Na_Coluna_3, ficha, onde);
                else
                    editaveis.insert(item);
            }
        }
        if (editaveis.size() > Posicoes_Transporte)
            falha(Falta::Editaveis_Demais, ficha, QStringLiteral("%1 itens").arg(editaveis.size()));
    }

    static QString onde(int item, int k, const QString &formula)
    {
        return QStringLiteral("item %1, coluna %2: «%3»").arg(item).arg(k).arg(formula);
    }

    // The items a presentation of the sheet shows: the ones its formulas may name.
    static QSet<int> itensDaApresentacao(const QList<QSqlRecord> &linhas, int apresentacao)
    {
        QSet<int> itens;
        for (const QSqlRecord &l : linhas) {
            const int tipo = l.value(QStringLiteral("In_Tipo_Apresentacao")).toInt();
            if (tipo == 0 || tipo == apresentacao)
                itens.insert(l.value(QStringLiteral("Nu_item")).toInt());
        }
        itens.remove(0);
        return itens;
    }

    void verificaFormulas(const QString &ficha, const QList<QSqlRecord> &linhas)
    {
        for (int apresentacao : {1, 2}) {
            const QSet<int> itens = itensDaApresentacao(linhas, apresentacao);
            for (const QSqlRecord &l : linhas) {
                const int tipo = l.value(QStringLiteral("In_Tipo_Apresentacao")).toInt();
                if (tipo != 0 && tipo != apresentacao)
                    continue;
                const int item = l.value(QStringLiteral("Nu_item")).toInt();
                for (int k = 1; k <= 3; ++k) {
                    const QString total = l.value(QStringLiteral("Ds_Total_Col%1").arg(k)).toString();
                    if (!total.isEmpty())
                        verificaTotal(ficha, item, k, total, itens);
                }
            }
        }
        for (const QSqlRecord &l : linhas) {
            const int item = l.value(QStringLiteral("Nu_item")).toInt();
            for (int k = 1; k <= 3; ++k) {
                const QString transporte = l.value(QStringLiteral("Ds_Transp_Col%1").arg(k)).toString();
                if (!transporte.isEmpty())
                    verificaTransporte(ficha, item, k, transporte);
            }
        }
    }

    void verificaTotal(const QString &ficha, int item, int k, const QString &formula, const QSet<int> &itens)
    {
        if (formula.startsWith(u'#')) {
            QString fichaRegra;
            int itemRegra = -1;
            if (!Calculo_Generico::Le_Nome_Regra(formula, fichaRegra, itemRegra)
                || !Calculo_Generico::Existe_Regra_Total(fichaRegra, itemRegra))
                falha(Falta::Regra_Inexistente, ficha, onde(item, k, formula));
            return;
        }
        Leitura_Natural natural(formula);
        if (const auto motivo = natural.analisa()) {
            falha(Falta::Formula_Invalida, ficha, onde(item, k, formula) + QStringLiteral(": ") + *motivo);
            return;
        }
        bool existem = true;
        for (int n : natural.itens) {
            if (!itens.contains(n)) {
                falha(Falta::Formula_Item_Inexistente, ficha, onde(item, k, formula) + QStringLiteral(": item %1").arg(n));
                existem = false;
            }
        }
        if (existem && !Lida_Como_Escrita(formula, natural))
            falha(Falta::Formula_Lida_Diferente, ficha, onde(item, k, formula));
    }

    void verificaTransporte(const QString &ficha, int item, int k, const QString &formula)
    {
        const QString aqui = onde(item, k, formula);
        if (formula.startsWith(u'#')) {
            QString fichaRegra;
            int itemRegra = -1;
            if (!Calculo_Generico::Le_Nome_Regra(formula, fichaRegra, itemRegra)
                || !Calculo_Generico::Existe_Regra_Transporte(fichaRegra, item))
                falha(Falta::Regra_Inexistente, ficha, aqui);
            return;
        }
        // "F" + sheet code in five characters + "I" + two digits + "C" + a digit.
        static const QRegularExpression forma(QStringLiteral("^F(.{5})I(\\d\\d)C([1-3])$"));
        const QRegularExpressionMatch m = forma.match(formula);
        const QString origem = m.hasMatch() ? m.captured(1).trimmed() : QString();
        if (origem.isEmpty()) {
            falha(Falta::Referencia_Invalida, ficha, aqui);
            return;
        }
        const int itemOrigem = m.captured(2).toInt();
        const int colunaOrigem = m.captured(3).toInt();
        const Config_Fichas::Forma_Periodo formaOrigem = Config_Fichas::Forma_Periodo_Ficha(origem);
        if (!tabelaDaFicha.contains(origem) || formaOrigem.tipo.isEmpty()) {
            falha(Falta::Referencia_Inexistente, ficha, aqui + QStringLiteral(": a ficha %1 não é uma ficha de linhas").arg(origem));
            return;
        }
        const QString tabela = tabelaDaFicha.value(origem);
        const QStringList campos = Schema::colunas(db, tabela);
        const qsizetype primeiroValor = std::distance(
            campos.begin(), std::find_if(campos.begin(), campos.end(), [](const QString &c) { return c.startsWith(u"Linha_"); }));
        const QStringList chave = campos.mid(0, primeiroValor);
        const bool porDeclaracao = chave.contains(QStringLiteral("In_Declaracao"), Qt::CaseInsensitive);
        const bool outraChave = std::any_of(chave.begin(), chave.end(), [](const QString &c) {
            return c.startsWith(u"In_Seq_", Qt::CaseInsensitive) || c.compare(u"In_Periodo", Qt::CaseInsensitive) == 0
                || c.compare(u"In_Decendio", Qt::CaseInsensitive) == 0;
        });
        if (!porDeclaracao || outraChave) {
            falha(Falta::Referencia_Sem_Chave, ficha, aqui + QStringLiteral(": as linhas de %1 (%2) não se distinguem por declaração, período e coluna")
                                                           .arg(origem, tabela));
            return;
        }
        const QString campo = QStringLiteral("Linha_%1").arg(itemOrigem, 2, 10, QLatin1Char('0'));
        if (!campos.contains(campo, Qt::CaseInsensitive) || colunaOrigem > formaOrigem.valores) {
            falha(Falta::Referencia_Inexistente, ficha, aqui + QStringLiteral(": %1 da coluna %2 da ficha %3").arg(campo).arg(colunaOrigem).arg(origem));
            return;
        }
        const auto linhasOrigem = linhasDaFicha.constFind(origem);
        if (linhasOrigem == linhasDaFicha.cend()) {
            if (!opcoes.aceitaFichasSemLinhas)
                falha(Falta::Referencia_Inexistente, ficha, aqui + QStringLiteral(": a ficha %1 não tem linhas").arg(origem));
        } else if (!itensDaApresentacao(*linhasOrigem, 1).contains(itemOrigem)
                   && !itensDaApresentacao(*linhasOrigem, 2).contains(itemOrigem)) {
            falha(Falta::Referencia_Inexistente, ficha, aqui + QStringLiteral(": a ficha %1 não tem o item %2").arg(origem).arg(itemOrigem));
        }
        // A period number is read as a month by a monthly table and as a
        // quarter by the others.
        const Config_Fichas::Forma_Periodo formaDestino = Config_Fichas::Forma_Periodo_Ficha(ficha);
        if ((formaDestino.tipo == u"M") != (formaOrigem.tipo == u"M"))
            falha(Falta::Referencia_Outro_Periodo, ficha, aqui);
    }

    QSqlDatabase db;
    Opcoes opcoes;
    QSet<int> pastas, mascaras, simbolos;
    QList<Falha> falhas;
    QSet<QString> relatadas;
    QMap<QString, QString> tabelaDaFicha;
    QMap<QString, QList<QSqlRecord>> linhasDaFicha;
};

}

QList<Falha> Verifica(const QSqlDatabase &db, const Opcoes &opcoes)
{
    return Verificacao(db, opcoes).executa();
}

QList<Falha> Das_Fichas(const QList<Falha> &falhas, const QStringList &fichas)
{
    QList<Falha> escolhidas;
    for (const Falha &f : falhas)
        if (fichas.contains(f.ficha))
            escolhidas << f;
    return escolhidas;
}

QString Descreve(const QList<Falha> &falhas)
{
    static const char *const nomes[] = {
        "tabela inexistente", "pasta inexistente", "campo vazio", "colunas inválidas", "periodicidade inválida",
        "ficha sem linhas", "item sem campo na tabela", "itens fora de ordem", "item no marcador", "linhas demais",
        "máscara inexistente", "símbolo inexistente", "linhas editáveis demais", "linha editável na coluna 3",
        "fórmula inválida", "fórmula cita item inexistente", "fórmula lida de outro modo", "regra codificada inexistente",
        "transporte inválido", "transporte de origem inexistente", "transporte de ficha sem chave de declaração",
        "transporte entre períodos diferentes",
    };
    QStringList linhas;
    for (const Falha &f : falhas)
        linhas << QStringLiteral("ficha %1: %2 (%3)").arg(f.ficha, QString::fromUtf8(nomes[static_cast<int>(f.falta)]), f.texto);
    return linhas.join(u'\n');
}

}
