#pragma once
// A declaration open as the main window leaves it, whose line values a test
// sets directly, and the cross-sheet checks run over it alone (no
// recalculation rewrites what the test stored).
#include "Janela_Progresso_Teste.h"
#include "TestSupport.h"
#include "../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/Schema.h"
#include "shell/Principal.h"
#include "shell/Tree_View.h"
#include "verification/F_VerificarPendencia.h"
#include "verification/LimLegal.h"

#include <QSqlQuery>
#include <QTest>

class LimLegal_Teste : public QObject
{
protected:
    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> caixas;
    int chave = 0;
    QStringList passos;
    QList<int> progresso;

    void Prepara()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        caixas = std::make_unique<ScriptedResponder>();
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        Geral::Carrega_Dicionario_Fichas();
        Banco::Carrega_Tabelas_Fichas();
        Principal::Carrega_Nomes_Meses();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Parametro_Fiscal = QString(VarPublica::Tamanho_Parametros, u'0');
        VarPublica::Parametro_Valor = QString(VarPublica::Tamanho_Parametros, u'0');
        passos.clear();
        LimLegal::Passo_Iniciado = [this](const QString &passo) { passos << passo; };
    }

    void Encerra()
    {
        LimLegal::Passo_Iniciado = nullptr;
        caixas.reset();
        programa.reset();
    }

    // The declaration of Declaracao_Teste::Insere with these answers, its tree
    // and its rows.
    void Abre_Declaracao(const QStringList &respostas = {})
    {
        chave = Declaracao_Teste::Insere(respostas);
        QVERIFY(chave > 0);
        Banco::Carrega_Declaracao_Por_Id(chave);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
    }

    // A line's value in a sheet table's row of a quarter and value column,
    // written over the row or into a new one.
    void Define_Linha(int ficha, int linha, int trimestre, int coluna, const QVariant &valor)
    {
        Grava_Tabela(VarPublica::Tabela_Ficha[ficha], QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0')),
                     trimestre, coluna, valor);
    }

    // A field of a table's row of a period (In_Trimestre, or the period
    // column named) and value column, written over the row or into a new one.
    void Grava_Tabela(const QString &tabela, const QString &campo, int periodo, int coluna, const QVariant &valor,
                      const QString &colunaPeriodo = QStringLiteral("In_Trimestre"))
    {
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE %1 SET %2 = ? WHERE In_Declaracao = ? AND %3 = ? AND In_Coluna = ?")
                                   .arg(tabela, campo, colunaPeriodo),
                               {valor, chave, periodo, coluna}, &q));
        if (q.numRowsAffected() > 0)
            return;
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO %1 (In_Declaracao, %2, In_Coluna, %3) VALUES (?, ?, ?, ?)")
                                   .arg(tabela, colunaPeriodo, campo),
                               {chave, periodo, coluna, valor}));
    }

    // Every line of every row of a sheet's table set to 0, so that only what a
    // test stores counts.
    void Zera_Ficha(int ficha) { Zera_Tabela(VarPublica::Tabela_Ficha[ficha]); }

    void Zera_Tabela(const QString &tabela)
    {
        QStringList campos;
        for (const QString &coluna : Schema::colunas(Banco::db(), tabela))
            if (coluna.startsWith(u"Linha_"))
                campos << coluna + QStringLiteral(" = 0");
        QVERIFY(Banco::Executa(
            QStringLiteral("UPDATE %1 SET %2 WHERE In_Declaracao = ?").arg(tabela, campos.join(u',')), {chave}));
    }

    void Exclui_Linhas(int ficha)
    {
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM %1 WHERE In_Declaracao = ?").arg(VarPublica::Tabela_Ficha[ficha]),
                               {chave}));
    }

    // The value transported into a line of a sheet for a quarter and value column.
    void Define_Transporte(const QString &ficha, int linha, int periodo, int coluna, double valor)
    {
        const int slot = (linha - 1) % 62 + 1;   // any free slot of the 62 holds it
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM TRANSPORTE WHERE In_Declaracao = ? AND In_Ficha = ? "
                                              "AND Seq_Campo = ? AND In_Periodo IN (0, ?) AND In_Coluna IN (0, ?)"),
                               {chave, ficha, slot, periodo, coluna}));
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM TRANSPORTE WHERE In_Declaracao = ? AND In_Ficha = ? "
                                              "AND Seq_Campo <> ? AND In_Periodo = 0 AND Va_Transporte = ?"),
                               {chave, ficha, slot, linha}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO TRANSPORTE VALUES (?, ?, ?, 0, 0, ?)"),
                               {chave, ficha, slot, linha}));
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO TRANSPORTE VALUES (?, ?, ?, ?, ?, ?)"),
                               {chave, ficha, slot, periodo, coluna, valor}));
    }

    // Runs the cross-sheet checks with the recorder open, as the run does.
    void Verifica()
    {
        F_VerificarPendencia::Registro_Pendencias registro;
        Janela_Progresso_Teste janela;
        LimLegal::Verifica_Limites_Legais(janela);
        progresso = janela.valores;
    }

    // The issues recorded, each "code sheet|position|line|column".
    QStringList Pendencias()
    {
        QStringList pendencias;
        QSqlQuery q(Banco::db());
        Banco::Executa(QStringLiteral("SELECT Nu_Mensagem, Co_Ficha, CO_SEQUENCIA, Co_Linha, Co_Coluna FROM "
                                      "ERRO_PENDENCIA WHERE In_Declaracao = ? ORDER BY rowid"),
                       {chave}, &q);
        while (q.next())
            pendencias << QStringLiteral("%1 %2|%3|%4|%5")
                              .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString(), q.isNull(4) ? QStringLiteral("-") : q.value(4).toString());
        return pendencias;
    }

    // The items of a list that begin with one of the prefixes.
    static QStringList Com_Prefixo(const QStringList &lista, const QStringList &prefixos)
    {
        QStringList filtrados;
        for (const QString &item : lista)
            if (std::any_of(prefixos.cbegin(), prefixos.cend(), [&](const QString &p) { return item.startsWith(p); }))
                filtrados << item;
        return filtrados;
    }

    // The codes recorded, in order.
    QStringList Codigos()
    {
        QStringList codigos;
        for (const QString &p : Pendencias())
            codigos << p.section(u' ', 0, 0);
        return codigos;
    }

    // Values written as text, for tables of cases: "14.2.25=1000" sets line 25
    // of sheet 14, quarter 2, value column 1 ("17.2.4.2=5" value column 2);
    // "T14B.2.62=5" (or "T17R.2.4.2=5") the value transported into it; "34=5" a
    // company abroad of sheet 34 with that much profit made available; "57=1"
    // a paying source of that kind on sheet 57.
    void Define_Valores(const QStringList &valores)
    {
        for (const QString &item : valores) {
            const QStringList partes = item.section(u'=', 0, 0).split(u'.');
            const double valor = item.section(u'=', 1).toDouble();
            const int coluna = partes.size() > 3 ? partes[3].toInt() : 1;
            if (partes[0] == u"34") {
                QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, "
                                                      "Va_Lucros_Disponibilizados) VALUES (?, ?)"),
                                       {chave, valor}));
            } else if (partes[0] == u"57") {
                QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO PJ_IR_FONTE (In_Declaracao, In_Orgao_Publico, N) "
                                                      "VALUES (?, ?, 1)"),
                                       {chave, int(valor)}));
            } else if (partes[0].startsWith(u'T')) {
                Define_Transporte(partes[0].mid(1), partes[2].toInt(), partes[1].toInt(), coluna, valor);
            } else {
                Define_Linha(partes[0].toInt(), partes[2].toInt(), partes[1].toInt(), coluna, valor);
            }
        }
    }

    // The issues of a sheet ("14B", "57"): those of the transports (001430) or all the others.
    QStringList Pendencias_Da_Ficha(const QString &ficha, bool transportes = false)
    {
        QStringList r;
        for (const QString &p : Pendencias())
            if (p.section(u' ', 1).startsWith(ficha + u'|') && transportes == p.startsWith(u"001430"))
                r << p;
        return r;
    }

    // The positions from de to ate marked in a string of flags.
    static QList<int> Posicoes_Marcadas(const QString &flags, int de, int ate)
    {
        QList<int> r;
        for (int p = de; p <= ate; ++p)
            if (flags[p - 1] == u'1')
                r << p;
        return r;
    }
};
