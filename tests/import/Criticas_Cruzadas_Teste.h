#pragma once
// Fixture of the cross checks of imported rows: one program folder for the
// test case, a declaration being imported, and each case run in a transaction
// that is rolled back, so that the rows a case stores before its row under
// test never reach the next case.
#include "TestSupport.h"

#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "import/F_ImportarDeclaracao.h"
#include "import/F_ImportarDeclaracao_Carga.h"
#include "import/F_ImportarDeclaracao_Criticas.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

class Criticas_Cruzadas_Teste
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
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        Geral::Carrega_Dicionario_Fichas();
        Banco::Carrega_Tabelas_Fichas();
        QSqlQuery q(Banco::db());
        QVERIFY(q.exec(QStringLiteral(
            "INSERT INTO DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, In_Evento, Da_Evento, Da_Periodo_Inicial, "
            "Da_Periodo_Final, In_Forma_Tributacao, In_Forma_Apuracao, In_Qualificacao_PJ, "
            "In_Tipo_Entidade_Imunes_Isentas, In_Lucro_Exterior, In_AtivRural, In_Refis, In_Isencao_Reducao, "
            "In_Trimestres_Apuracao_IR_CSLL, In_Meses_Periodo, In_Meses_Real, No_Nome_Empresarial, In_Operacao) "
            "VALUES ('11222333000181', '0', '0', '00000000', '0101', '3112', '1', '1', '1', '00', '0', '0', '0', "
            "'0', '1111', '111111111111', '111111111111', 'IMPORTADA', 1)")));
        chave = q.lastInsertId().toInt();
        QVERIFY(chave > 0);
    }

    void Encerra()
    {
        User_Types_Public::Limpa_Declaracao_Corrente();
        caixas.reset();
        programa.reset();
    }

    // The case's changes: "@..." entries set the import's running values, the
    // others a DECLARACAO column of the declaration being imported.
    void Aplica_Declaracao(const QStringList &alteracoes)
    {
        QSqlQuery q(Banco::db());
        q.prepare(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"));
        q.addBindValue(chave);
        QVERIFY(q.exec() && q.next());
        QSqlRecord d = q.record();
        F_ImportarDeclaracao::Qtd_Meses_IPI = 0;
        F_ImportarDeclaracao::Saldo_IPI_Anterior = Valor();
        User_Types_Public::Estabelecimento_Corrente = tpEstabelecimento();
        for (const QString &a : alteracoes) {
            const QString campo = a.section(u'=', 0, 0);
            const QString valor = a.section(u'=', 1);
            if (campo == u"@Qtd_Meses_IPI")
                F_ImportarDeclaracao::Qtd_Meses_IPI = valor.toInt();
            else if (campo == u"@Saldo_IPI_Anterior")
                F_ImportarDeclaracao::Saldo_IPI_Anterior = Valor::deDouble(valor.toDouble());
            else if (campo == u"@Inicio_Estabelecimento")
                User_Types_Public::Estabelecimento_Corrente.Da_Periodo_Inicial = valor;
            else {
                QVERIFY2(d.contains(campo), qPrintable(campo));
                d.setValue(campo, valor);
            }
        }
        User_Types_Public::Carrega_Declaracao_Corrente(d);
    }

    // Statements run before the row is tested; ":d" is the declaration's key.
    void Grava_Antes(const QStringList &comandos)
    {
        for (const QString &sql : comandos) {
            QSqlQuery q(Banco::db());
            q.prepare(sql);
            if (sql.contains(QLatin1String(":d")))
                q.bindValue(QStringLiteral(":d"), chave);
            QVERIFY2(q.exec(), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
        }
    }

    static QString Tabela(const QString &ficha)
    {
        QSqlQuery q(Banco::db());
        q.prepare(QStringLiteral("SELECT No_Tabela FROM DIC_FICHAS WHERE Nu_Ficha = ?"));
        q.addBindValue(ficha);
        return q.exec() && q.next() ? q.value(0).toString().trimmed() : QString();
    }

    // The sheet's empty row, as a loader adds it, with the case's values.
    QSqlRecord Linha(const QString &ficha, const QStringList &valores)
    {
        QSqlRecord r = Banco::db().record(Tabela(ficha));
        if (r.contains(QStringLiteral("In_Declaracao")))
            r.setValue(QStringLiteral("In_Declaracao"), chave);
        for (const QString &v : valores) {
            const QString campo = v.section(u'=', 0, 0);
            if (!r.contains(campo))
                QTest::qFail(qPrintable(QStringLiteral("no field ") + campo), __FILE__, __LINE__);
            r.setValue(campo, v.section(u'=', 1));
        }
        return r;
    }

    // Tests one row as its loader does (the sheet's layout framed, the flag
    // still -1) and gives its pendencies as "code:field", in order; a warning,
    // which keeps the record, as "+code:field".
    QStringList Testa(const QString &ficha, QSqlRecord &linha)
    {
        using namespace F_ImportarDeclaracao;
        VarPublica::Fichas_Declaracao = {};
        VarPublica::Fichas_Declaracao[0][1] = ficha;
        Obtem_IndFicha(QStringLiteral("R") + ficha.left(2));
        Tabela_Pendencias.clear();
        Registro_Aceito = -1;
        Sequencia_Registro = 7;
        Criticas_Cruzadas(ficha, linha);
        QStringList codigos;
        for (const tpPendencia &p : Tabela_Pendencias)
            codigos << (p.In_Mensagem == u"4" ? QStringLiteral("+") : QString()) + p.No_Mensagem.left(6) + u':'
                           + (p.No_Descricao.isEmpty() ? QStringLiteral("0") : p.No_Descricao);
        return codigos;
    }

    void Colunas_Da_Tabela()
    {
        QTest::addColumn<QString>("ficha");
        QTest::addColumn<QStringList>("declaracao");
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<QStringList>("linha");
        QTest::addColumn<QStringList>("esperado");
    }

    // A row of that table: the sheet, the declaration's columns, the rows
    // stored before, the row under test and the pendencies expected.
    static void Caso(const char *nome, const QString &ficha, const QStringList &declaracao, const QStringList &antes,
                     const QStringList &linha, const QStringList &esperado)
    {
        QTest::newRow(nome) << ficha << declaracao << antes << linha << esperado;
    }

    // One case of a table: the pendencies in order, each with the record's
    // number and the sheet's key, errors or warnings, and the record refused
    // exactly when an error was written.
    void Caso_Da_Tabela()
    {
        QFETCH(QString, ficha);
        QFETCH(QStringList, declaracao);
        QFETCH(QStringList, antes);
        QFETCH(QStringList, linha);
        QFETCH(QStringList, esperado);
        QVERIFY(Banco::db().transaction());
        Aplica_Declaracao(declaracao);
        Grava_Antes(antes);
        QSqlRecord r = Linha(ficha, linha);
        const QStringList codigos = Testa(ficha, r);
        Banco::db().rollback();
        QCOMPARE(codigos.join(u' '), esperado.join(u' '));
        const bool recusado = std::any_of(esperado.begin(), esperado.end(), [](const QString &e) { return !e.startsWith(u'+'); });
        QCOMPARE(F_ImportarDeclaracao::Registro_Aceito, recusado ? 0 : -1);
        for (const auto &p : F_ImportarDeclaracao::Tabela_Pendencias) {
            QCOMPARE(p.CO_SEQUENCIA, QStringLiteral("00007"));
            QVERIFY(p.In_Mensagem == u"2" || p.In_Mensagem == u"4");
            if (p.Co_Chave != F_ImportarDeclaracao::Id_Registro)
                QCOMPARE(p.Co_Chave, QStringLiteral("R") + ficha.left(4).trimmed());
        }
        QVERIFY(caixas->pedidos.isEmpty());
    }
};
