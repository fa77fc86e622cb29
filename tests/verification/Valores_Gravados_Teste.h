#pragma once
// A program with a declaration whose stored values a test damages as another
// program would, and the verification run over it: what the tables hold
// before and after, and the issues it records.
#include "Janela_Progresso_Teste.h"
#include "Retrato_Tabelas.h"
#include "TestSupport.h"
#include "../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/VarPublica.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"
#include "shell/Principal.h"
#include "shell/Tree_View.h"
#include "verification/F_VerificarPendencia.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace Valores_Gravados_Teste {

// Every row of the declaration's tables as text, the issues and the flags
// aside, each under its table and rowid: what a run must leave as it found.
inline QStringList Retrato()
{
    QStringList linhas;
    const QSqlDatabase db = Banco::db();
    for (const QString &tabela : Schema::tabelas(db)) {
        if (tabela.startsWith(u"CB_", Qt::CaseInsensitive) || tabela.startsWith(u"DIC_", Qt::CaseInsensitive)
            || tabela.startsWith(u"sqlite_") || tabela == u"ERRO_PENDENCIA" || tabela == u"PARAMETROS_FISCAIS")
            continue;
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(tabela));
        while (q.next()) {
            QStringList campos{tabela};
            for (int i = 0; i < q.record().count(); ++i)
                campos << q.record().fieldName(i) + u'='
                              + (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            linhas << campos.join(u'|');
        }
    }
    return linhas;
}

// The same, byte for byte (each field by its stored type and exact value,
// Retrato_Tabelas), the issues and the flags aside.
inline QStringList Retrato_Exato()
{
    QStringList linhas = Retrato_Tabelas();
    linhas.removeIf([](const QString &l) {
        return l.startsWith(u"ERRO_PENDENCIA|") || l.startsWith(u"PARAMETROS_FISCAIS|");
    });
    return linhas;
}

// The declaration's issues, each as sheet | code | line | column | position | text.
inline QStringList Pendencias(int declaracao)
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT Co_Ficha, Nu_Mensagem, Co_Linha, Co_Coluna, CO_SEQUENCIA, CO_ESTABELECIMENTO, "
                             "No_Mensagem FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 1"));
    q.addBindValue(declaracao);
    q.exec();
    QStringList linhas;
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < 7; ++i)
            campos << q.value(i).toString().trimmed();
        linhas << campos.join(u'|');
    }
    linhas.sort();
    return linhas;
}

inline QStringList Menos(QStringList de, const QStringList &tirar)
{
    for (const QString &l : tirar)
        de.removeOne(l);
    return de;
}

// The program of a test and its answered message boxes.
class Programa : public QObject
{
protected:
    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> caixas;
    int chave = 0;

    void Prepara()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        caixas = std::make_unique<ScriptedResponder>();
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        Geral::Carrega_Dicionario_Fichas();
        Principal::Carrega_Nomes_Meses();
        Banco::Carrega_Tabelas_Fichas();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
    }

    void Encerra()
    {
        caixas.reset();
        programa.reset();
    }

    // The declaration `chave` open as the main window leaves it, its sheets'
    // rows created and filled so that their own checks pass.
    void Abre_Completa()
    {
        Banco::Carrega_Declaracao_Por_Id(chave);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
        QVERIFY(Declaracao_Teste::Da_Resultado_Fichas_06_07(chave));
        QVERIFY(Declaracao_Teste::Completa_Fichas_Anuais(chave));
        QVERIFY(Declaracao_Teste::Completa_Socios(chave));
    }

    bool Executa(const QString &sql, const QVariantList &valores = {})
    {
        const bool ok = Banco::Executa(sql, valores);
        if (!ok)
            qWarning("%s", qPrintable(sql));
        return ok;
    }

    // The whole verification, as Verificar runs it; it leaves no level open.
    int Verifica()
    {
        Janela_Progresso_Teste janela;
        const int resultado = F_VerificarPendencia::Verifica_Pendencias(janela);
        [&] { QCOMPARE(TransactionScope::depth(Banco::db()), 0); }();
        return resultado;
    }
};

}
