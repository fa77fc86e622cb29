#pragma once
// Fixture of the record lists' checks: a declaration open with its tree, rows
// written straight into the lists' tables, one check run with the recorder
// open, and the issues it recorded with their kinds.
#include "Contador_Consultas.h"
#include "LimLegal_Teste.h"
#include "platform/Schema.h"

#include <QVariantMap>

// "Coluna=valor" sets a column; "Coluna=<null>" stores a Null.
using Campos = QStringList;

class Listas_Verificacao_Teste : public LimLegal_Teste
{
protected:
    // A row of a table: the open declaration's key when the table has the
    // column, the base fields, then the changes (a later one wins).
    int Insere(const QString &tabela, const QVariantMap &base, const Campos &alteracoes = {})
    {
        QVariantMap campos = base;
        if (Schema::colunaExiste(Banco::db(), tabela, QStringLiteral("In_Declaracao")) && !campos.contains("In_Declaracao"))
            campos[QStringLiteral("In_Declaracao")] = chave;
        for (const QString &a : alteracoes) {
            const QString valor = a.section(u'=', 1);
            campos[a.section(u'=', 0, 0)] = valor == u"<null>" ? QVariant() : QVariant(valor);
        }
        const QStringList marcas(campos.size(), QStringLiteral("?"));
        QSqlQuery q(Banco::db());
        if (!Banco::Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabela, campos.keys().join(u", "), marcas.join(u", ")),
                            campos.values(), &q)) {
            qWarning() << q.lastError().text();
            return 0;
        }
        return q.lastInsertId().toInt();
    }

    // "In_Declaracao=" the key of another stored declaration, for rows that must never count.
    static QString Outra_Declaracao()
    {
        return QStringLiteral("In_Declaracao=%1").arg(Declaracao_Teste::Insere());
    }

    bool Situacao_Especial()
    {
        User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao = QStringLiteral("1");
        return Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET In_Situacao_Declaracao = '1' WHERE In_Declaracao = ?"),
                              {chave});
    }

    // Runs one check as the run does (the recorder open) over a fresh list of
    // issues, and gives them in order: "code sheet|position|line|kind".
    QStringList Executa(const std::function<void()> &verifica)
    {
        Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ?"), {chave});
        {
            F_VerificarPendencia::Registro_Pendencias registro;
            verifica();
        }
        QStringList pendencias;
        QSqlQuery q(Banco::db());
        Banco::Executa(QStringLiteral("SELECT Nu_Mensagem, Co_Ficha, CO_SEQUENCIA, Co_Linha, In_Mensagem FROM "
                                      "ERRO_PENDENCIA WHERE In_Declaracao = ? ORDER BY rowid"),
                       {chave}, &q);
        while (q.next())
            pendencias << QStringLiteral("%1 %2|%3|%4|%5")
                              .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString(), q.value(4).toString());
        return pendencias;
    }

    // An error ("2") or a warning ("4") of a row of a list, as Executa gives it.
    static QString Erro(const QString &codigo, const QString &ficha, int linha, const QString &sequencia = {})
    {
        return Pendencia(codigo, ficha, linha, sequencia, QStringLiteral("2"));
    }
    static QString Aviso(const QString &codigo, const QString &ficha, int linha, const QString &sequencia = {})
    {
        return Pendencia(codigo, ficha, linha, sequencia, QStringLiteral("4"));
    }
    // The position text of a row issue: the caller's label, then the line.
    static QString Pendencia(const QString &codigo, const QString &ficha, int linha, const QString &sequencia,
                             const QString &tipo)
    {
        QString posicao = sequencia;
        if (linha != 0)
            posicao = (sequencia.isEmpty() ? QString() : sequencia + QStringLiteral(" - "))
                      + QStringLiteral("Linha ") + QString::number(linha).rightJustified(2, u'0');
        return QStringLiteral("%1 %2|%3|%4|%5").arg(codigo, ficha, posicao).arg(linha).arg(tipo);
    }
};
