#pragma once
// Import tests on files that the delivery writer writes from a declaration of
// the test's own: the declaration made and filled, its file written to memory
// record by record, changed where a test wants it, and imported under a
// provisional declaration made as the R01 reader makes it.
#include "TestSupport.h"
#include "../../benchmarks/Declaracao_Maxima.h"
#include "delivery/F_GravarDeclaracao.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/F_ImportarDeclaracao.h"
#include "import/F_ImportarDeclaracao_Pais_Filhos.h"
#include "platform/Schema.h"
#include "sheets/model/Calculo_Generico.h"
#include "shell/Tree_View.h"

#include <QBuffer>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace Importacao_Teste {

// The lines of a delivery file of the open declaration, without their CR LF:
// the header, the sheet records (R01 first) and T9.
inline QList<QByteArray> Escreve_Arquivo()
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    F_GravarDeclaracao::Arquivo_Entrega arquivo(buffer);
    if (arquivo.AbreArquivoQTA().isSet() || !arquivo.Grava_Fichas_Declaracao())
        return {};
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    QString t9 = QStringLiteral("T9") + d.Nu_CNPJ + VarPublica::Ano_Calendario + d.In_Retificadora
                 + QString::number(arquivo.Qtd_Registros + 2).rightJustified(5, u'0') + QString(66, u' ');
    if (!arquivo.Grava_Registro_QTA(t9, F_GravarDeclaracao::Obtem_Tamanho_Registro(QStringLiteral("T9"))))
        return {};
    if (!arquivo.GravarHeader())
        return {};
    QList<QByteArray> linhas = buffer.data().split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QByteArray &l : linhas)
        l.chop(1);
    return linhas;
}

inline bool Grava(const QString &caminho, const QList<QByteArray> &linhas)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QByteArray &l : linhas)
        f.write(l + "\r\n");
    return true;
}

// The index of the first line whose text begins so; -1 when none.
inline int Linha_De(const QList<QByteArray> &linhas, const QByteArray &inicio, int de = 0)
{
    for (int i = de; i < linhas.size(); ++i)
        if (linhas[i].startsWith(inicio))
            return i;
    return -1;
}

// Stands in for the R01 reader: the provisional declaration made as a copy of
// the declaration the file was written from, made the open one, its tree and
// its pre-created rows built.
// antes changes the provisional declaration's row before it is loaded,
// depois its rows once they are made.
inline void Instala_R01(int origem, std::function<void(int)> antes = {}, std::function<void(int)> depois = {})
{
    F_ImportarDeclaracao::Registra_Leitor(QStringLiteral("R01"), [origem, antes, depois](int) {
        F_ImportarDeclaracao::LerDummy();
        QStringList colunas = Schema::colunas(Banco::db(), QStringLiteral("DECLARACAO"));
        colunas.removeAll(QStringLiteral("In_Declaracao"));
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO DECLARACAO (%1) SELECT %1 FROM DECLARACAO WHERE In_Declaracao = ?")
                                   .arg(colunas.join(u", ")),
                               {origem}, &q));
        const int nova = q.lastInsertId().toInt();
        QVERIFY(Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET In_Operacao = 1 WHERE In_Declaracao = ?"), {nova}));
        if (antes)
            antes(nova);
        Banco::Carrega_Declaracao_Por_Id(nova);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
        if (depois)
            depois(nova);
        F_ImportarDeclaracao::Id_Declaracao_Nova = nova;
        F_ImportarDeclaracao::Id_Declaracao_Substituida = 0;
    });
}

// The rows of a sheet table that belong to a declaration, with neither keys
// nor the declaration: of its own column In_Declaracao, or under a parent
// row of the declaration. Each row its "column=value" pairs, the rows sorted.
// ajusta, when given, gives each value (column, value, the whole row) as the
// comparison wants it (a null text leaves the column out).
using Ajuste = std::function<QString(const QString &, const QString &, const QSqlRecord &)>;
inline QStringList Linhas_Tabela(const QString &tabela, int declaracao, const Ajuste &ajusta = {})
{
    const QSqlDatabase db = Banco::db();
    const QStringList colunas = Schema::colunas(db, tabela);
    QStringList fora = Schema::chavesPrimarias(db, tabela);
    fora << QStringLiteral("In_Declaracao");
    QString onde;
    if (colunas.contains(QStringLiteral("In_Declaracao"))) {
        onde = QStringLiteral("In_Declaracao = ?");
    } else {
        QSqlQuery fk(db);
        fk.exec(QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(tabela));
        if (!fk.next())
            return {};
        const QString de = fk.value(QStringLiteral("from")).toString();
        const QString pai = fk.value(QStringLiteral("table")).toString();
        const QString para = fk.value(QStringLiteral("to")).toString();
        fora << de;
        onde = QStringLiteral("\"%1\" IN (SELECT \"%2\" FROM \"%3\" WHERE In_Declaracao = ?)").arg(de, para, pai);
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT * FROM \"%1\" WHERE %2").arg(tabela, onde));
    q.addBindValue(declaracao);
    q.exec();
    QStringList linhas;
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i) {
            const QString nome = q.record().fieldName(i);
            if (fora.contains(nome))
                continue;
            const QVariant v = q.value(i);
            QString texto = v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed();
            if (v.typeId() == QMetaType::Double)
                texto = QString::number(v.toDouble(), 'f', 2);
            if (ajusta)
                texto = ajusta(nome, texto, q.record());
            if (!texto.isNull())
                campos << nome + u'=' + texto;
        }
        linhas << campos.join(u' ');
    }
    linhas.sort();
    return linhas;
}

}
