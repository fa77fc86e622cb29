#include "Consistencia_Dicionario.h"

#include "foundation/Banco.h"
#include "platform/Schema.h"
#include "sheets/model/Config_Fichas.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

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
            verificaFicha(ficha, r);
        }
        return falhas;
    }

private:
    void falha(Falta falta, const QString &ficha, const QString &texto) { falhas.append({falta, ficha, texto}); }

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

    QSqlDatabase db;
    Opcoes opcoes;
    QSet<int> pastas, mascaras, simbolos;
    QList<Falha> falhas;
};

}

QList<Falha> Verifica(const QSqlDatabase &db, const Opcoes &opcoes)
{
    return Verificacao(db, opcoes).executa();
}

QString Descreve(const QList<Falha> &falhas)
{
    static const char *const nomes[] = {
        "tabela inexistente", "pasta inexistente", "campo vazio", "colunas inválidas", "periodicidade inválida",
        "ficha sem linhas", "item sem campo na tabela", "itens fora de ordem", "item no marcador", "linhas demais",
        "máscara inexistente", "símbolo inexistente", "linhas editáveis demais", "linha editável na coluna 3",
    };
    QStringList linhas;
    for (const Falha &f : falhas)
        linhas << QStringLiteral("ficha %1: %2 (%3)").arg(f.ficha, QString::fromUtf8(nomes[static_cast<int>(f.falta)]), f.texto);
    return linhas.join(u'\n');
}

}
