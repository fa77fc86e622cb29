#pragma once
// Fixtures shared by the tests of the declaration's life cycle.
#include "declaration/Assinatura_Declaracao.h"
#include "declaration/Registro_Declaracao.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/Schema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace Teste {

// The caches a declaration's tree and tables need, as the main window's load
// fills them.
inline void Prepara_Programa()
{
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    Geral::Carrega_Dicionario_Fichas();
    Banco::Carrega_Tabelas_Fichas();
    User_Types_Public::Limpa_Declaracao_Corrente();
    VarPublica::Fichas_Declaracao = {};
}

// A new-declaration record as the dialog leaves it, every answer "0".
inline tpNovaDeclaracao Nova(const QString &forma = QStringLiteral("1"), const QString &apuracao = QStringLiteral("1"))
{
    tpNovaDeclaracao d;
    d.Nu_CNPJ = QStringLiteral("11222333000181");
    d.In_Situacao_Declaracao = d.In_Retificadora = d.In_Evento = d.In_Desenquadramento = QStringLiteral("0");
    d.In_Qualificacao_PJ = QStringLiteral("1");
    d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("00");
    d.In_PJ_Sujeita_Aliquota_CSLL_15 = QStringLiteral("2");
    for (QString *flag : {&d.In_AtivRural, &d.In_Refis, &d.In_Paes, &d.In_Participacao_Coligadas,
                          &d.In_Pj_Com_Exportadora, &d.In_Efetuou_Vendas_Exportadora, &d.In_Isencao_Reducao, &d.In_IPI,
                          &d.In_Rendimentos_Exterior_NResidentes, &d.In_Pagamentos_Exterior_NResidentes})
        *flag = QStringLiteral("0");
    d.Da_Periodo_Inicial = QStringLiteral("0101");
    d.Da_Periodo_Final = QStringLiteral("3112");
    d.Da_Evento = d.Da_Desenquadramento = QStringLiteral("00000000");
    d.In_Forma_Tributacao = forma;
    d.In_Forma_Apuracao = apuracao;
    return d;
}

// Every answer that brings a sheet of its own ticked.
inline void Marca_Todas_Respostas(tpNovaDeclaracao &d)
{
    for (int i = 1; i <= d.In_Fichas_Opcionais.Tamanho(); ++i)
        d.In_Fichas_Opcionais[i] = u'1';
    for (int i = 1; i <= d.In_Informacoes_Economicas.Tamanho(); ++i)
        d.In_Informacoes_Economicas[i] = u'1';
    for (QString *flag : {&d.In_Refis, &d.In_Paes, &d.In_Participacao_Coligadas, &d.In_Pj_Com_Exportadora,
                          &d.In_Efetuou_Vendas_Exportadora, &d.In_IPI, &d.In_Rendimentos_Exterior_NResidentes,
                          &d.In_Pagamentos_Exterior_NResidentes})
        *flag = QStringLiteral("1");
}

// A stored declaration made as the dialog makes a brand-new one: its row, its
// representative row, its group rows and empty sheet rows. It is current.
inline int Cria(const tpNovaDeclaracao &registro)
{
    User_Types_Public::Nova_Declaracao = registro;
    Registro_Declaracao::Cria_Declaracao(0, 0, 7, -1);
    return User_Types_Public::Nova_Declaracao.In_Declaracao;
}

inline QSqlQuery Consulta(const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(Banco::db());
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    q.exec();
    return q;
}

inline QVariant Valor(const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q = Consulta(sql, valores);
    return q.next() ? q.value(0) : QVariant();
}

inline int Conta(const QString &sql, const QVariantList &valores = {})
{
    const QVariant v = Valor(sql, valores);
    return v.isValid() ? v.toInt() : -1;
}

inline QSqlRecord Linha_Declaracao(int chave)
{
    QSqlQuery q = Consulta(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {chave});
    return q.next() ? q.record() : QSqlRecord();
}

// The old answers of a stored declaration and the new ones of a record.
inline QString Respostas(int chave)
{
    return Assinatura_Declaracao::Monta_Respostas_Existente(Linha_Declaracao(chave));
}

inline QString Respostas(const tpNovaDeclaracao &registro)
{
    return Assinatura_Declaracao::Monta_Respostas_Nova(registro);
}

// The tables whose rows hang from a parent's number instead of the declaration.
struct Filha
{
    const char *tabela;
    const char *ligacao;
    const char *pai;
    const char *chavePai;
};

inline const Filha Filhas[] = {
    {"LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", "In_Seq_Empresa", "LE_LUCROS_EXTERIOR", "In_Seq_Empresa"},
    {"PJ_PARTICIPANTES_CONSORCIO", "In_Seq_Pai", "PJ_PARTICIPACOES_CONSORCIOS", "In_Seq_Participacoes"},
    {"TC_REMETENTES_DESTINATARIO_DIVISAS", "In_Seq_Ent_Sai", "TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Seq_Ent_Sai"},
    {"IPI_APURACAO_SALDO", "In_Seq_Estabelecimento", "IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento"},
    {"IPI_CREDITOS_DEBITOS", "In_Seq_Estabelecimento", "IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento"},
    {"IPI_REMETENTE_DESTINATARIO_MERC_INS", "In_Seq_Estabelecimento", "IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento"},
    {"IPI_ENTRADAS_SAIDAS_MERC_INS", "In_Seq_Estabelecimento", "IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento"},
};

// A declaration's rows in a table, as texts, sorted, without the columns a
// copy renumbers (the declaration's key and every own number). A child's row
// carries its parent's, so that a child under the wrong parent shows.
inline QStringList Linhas(const QString &tabela, int declaracao)
{
    QString sql = QStringLiteral("SELECT * FROM \"%1\" WHERE In_Declaracao = ?").arg(tabela);
    for (const Filha &f : Filhas)
        if (tabela == QLatin1String(f.tabela))
            sql = QStringLiteral("SELECT p.*, c.* FROM \"%1\" p JOIN \"%2\" c ON c.\"%3\" = p.\"%4\" WHERE p.In_Declaracao = ?")
                      .arg(QLatin1String(f.pai), tabela, QLatin1String(f.ligacao), QLatin1String(f.chavePai));
    QStringList linhas;
    QSqlQuery q = Consulta(sql, {declaracao});
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList campos;
        for (int i = 0; i < r.count(); ++i) {
            const QString nome = r.fieldName(i);
            if (nome.compare(QStringLiteral("In_Declaracao"), Qt::CaseInsensitive) == 0
                || nome.startsWith(QStringLiteral("In_Seq"), Qt::CaseInsensitive))
                continue;
            campos << nome + u'=' + (r.isNull(i) ? QStringLiteral("NULL") : r.value(i).toString());
        }
        linhas << campos.join(u' ');
    }
    linhas.sort();
    return linhas;
}

// Every row of every declaration table, keys and all.
inline QStringList Todas_As_Linhas()
{
    QStringList linhas;
    for (const QString &tabela : Banco::Lista_Tabelas_Declaracao()) {
        QSqlQuery q = Consulta(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tabela));
        while (q.next()) {
            QStringList campos{tabela};
            for (int i = 0; i < q.record().count(); ++i)
                campos << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            linhas << campos.join(u'|');
        }
    }
    return linhas;
}

// The number of rows under a declaration's key in the tables that carry it.
inline int Linhas_Sob_Chave(int declaracao)
{
    int total = 0;
    for (const QString &tabela : Banco::Lista_Tabelas_Declaracao())
        if (Schema::colunaExiste(Banco::db(), tabela, QStringLiteral("In_Declaracao")))
            total += Conta(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE In_Declaracao = ?").arg(tabela), {declaracao});
    return total;
}

}
