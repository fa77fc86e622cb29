#pragma once
// A declaration open on a program folder of its own, and the rows of its
// record lists, for the tests of the record lists.
#include "../../declaration/Declaracao_Teste.h"
#include "TestSupport.h"
#include "foundation/Criticas.h"
#include "platform/TransactionScope.h"
#include "sheets/lists/Lista_Registros.h"

#include <QSqlError>
#include <QTest>

namespace Lista_Teste {

using namespace Teste;

// The program's caches and a new declaration, current, with the sheet open.
struct Ambiente
{
    ProgramaTemporario programa;
    ScriptedResponder respostas;
    int declaracao = 0;

    explicit Ambiente(const QString &ficha, tpNovaDeclaracao registro = Nova())
    {
        if (!programa.abre())
            qFatal("database not opened");
        Prepara_Programa();
        declaracao = Cria(registro);
        Banco::Carrega_Declaracao_Por_Id(declaracao);
        VarPublica::Ficha_Corrente = ficha;
        VarPublica::Modo_Edicao = QStringLiteral("Edicao");
    }
};

// The text of a message up to its first placeholder or line break.
inline QString Texto(const QString &codigo)
{
    return Geral::Obtem_Mensagem(codigo).section(QStringLiteral("#"), 0, 0);
}

// The message the last box showed: its code among the given ones, or its text.
inline QString Ultima(const ScriptedResponder &r)
{
    return r.pedidos.isEmpty() ? QString() : r.pedidos.last().texto;
}

inline bool Mostrou(const ScriptedResponder &r, const QString &codigo)
{
    return !r.pedidos.isEmpty() && r.pedidos.last().texto.startsWith(Texto(codigo));
}

// Inserts rows in a table as they stand (column -> value), for the declaration.
inline void Insere(const QString &tabela, int declaracao, const QList<QVariantMap> &linhas)
{
    TransactionScope escopo(Banco::db());
    for (const QVariantMap &linha : linhas) {
        QStringList colunas{QStringLiteral("In_Declaracao")};
        QVariantList valores{declaracao};
        for (auto it = linha.cbegin(); it != linha.cend(); ++it) {
            colunas << it.key();
            valores << it.value();
        }
        QSqlQuery q = Consulta(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(tabela, colunas.join(u','), QStringList(colunas.size(), QStringLiteral("?")).join(u',')),
                               valores);
        if (q.lastError().isValid())
            qFatal("%s", qPrintable(q.lastError().text()));
    }
    escopo.commit();
}

// A column of the list's rows in list order.
inline QStringList Coluna(const Lista_Registros &lista, const QString &coluna)
{
    QStringList valores;
    for (int i = 0; i < lista.Quantidade(); ++i)
        valores << lista.Modelo().value(i, coluna).toString();
    return valores;
}

inline QStringList Sequencia(int n)
{
    QStringList s;
    for (int i = 1; i <= n; ++i)
        s << QString::number(i);
    return s;
}

}

namespace Lista_Teste {

// A valid CNPJ of a root and branch (twelve digits), with its check digits.
inline QString CNPJ(const QString &doze)
{
    QString c = doze;
    c += Criticas::Calcula_Digito_Modulo11(c, 13, 9);
    c += Criticas::Calcula_Digito_Modulo11(c, 14, 9);
    return c;
}

// The code of the check that refused the row, or "" when it was written.
inline QString Confirma(Lista_Registros &lista, const Registro &r)
{
    switch (lista.Confirma_Registro(r)) {
    case Lista_Registros::Resultado::Gravado:
        return QString();
    case Lista_Registros::Resultado::Recusado:
        return lista.Falha_Corrente() ? lista.Falha_Corrente()->codigo : QStringLiteral("?");
    case Lista_Registros::Resultado::Falhou:
        break;
    }
    return QStringLiteral("falha do banco");
}

// Starts the row: a new one (linha -1) or a change of a row of the list.
inline bool Edita(Lista_Registros &lista, int linha)
{
    if (linha < 0) {
        lista.Inclui_Registro();
        return true;
    }
    return lista.Altera_Registro(linha);
}

}
