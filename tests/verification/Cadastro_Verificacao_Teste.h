#pragma once
// Fixture of the registration sheets' checks: a declaration whose sheets 01 to
// 03 pass every check, changed column by column, and the codes one check
// records for it.
#include "TestSupport.h"
#include "../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "verification/F_VerificarPendencia.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>
#include <memory>

// "Coluna=valor" changes a DECLARACAO column; "Coluna=<null>" stores a Null.
using Alteracoes = QStringList;

class Cadastro_Verificacao_Teste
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
        Geral::Carrega_Dicionario_Fichas();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Parametro_Fiscal = QString(VarPublica::Tamanho_Parametros, u'0');
        VarPublica::Parametro_Valor = VarPublica::Parametro_Fiscal;
        chave = Declaracao_Teste::Insere({QStringLiteral("In_PJ_Sujeita_Aliquota_CSLL_15=2")});
        QVERIFY(chave > 0);
        QVERIFY(Declaracao_Teste::Completa_Cadastro(chave));
    }

    void Encerra()
    {
        F_VerificarPendencia::Rs_Declaracao = QSqlRecord();
        caixas.reset();
        programa.reset();
    }

    static QVariant Valor(const QString &texto)
    {
        return texto == u"<null>" ? QVariant() : QVariant(texto);
    }

    bool Altera(const QString &tabela, const Alteracoes &alteracoes)
    {
        for (const QString &a : alteracoes)
            if (!Banco::Executa(QStringLiteral("UPDATE %1 SET \"%2\" = ? WHERE In_Declaracao = ?")
                                    .arg(tabela, a.section(u'=', 0, 0)),
                                {Valor(a.section(u'=', 1)), chave}))
                return false;
        return true;
    }

    // Runs one check as the run does (the DECLARACAO row read, the recorder
    // open) and gives the codes it recorded, in order. Each must be delivered
    // with its kind: an error, or the one warning of a period that does not
    // start on 1 January.
    QStringList Codigos(const std::function<void()> &verifica)
    {
        Banco::Carrega_Declaracao_Por_Id(chave);
        QSqlQuery q(Banco::db());
        if (!Banco::Executa(QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), {chave}, &q)
            || !q.next())
            return {QStringLiteral("<no row>")};
        F_VerificarPendencia::Rs_Declaracao = q.record();
        {
            F_VerificarPendencia::Registro_Pendencias registro;
            verifica();
        }
        F_VerificarPendencia::Rs_Declaracao = QSqlRecord();
        QStringList codigos;
        QSqlQuery p(Banco::db());
        Banco::Executa(QStringLiteral("SELECT e.Nu_Mensagem, e.In_Mensagem, m.In_Mensagem FROM ERRO_PENDENCIA e "
                                     "LEFT JOIN CB_MENSAGENS m ON m.CO_MENSAGEM = e.Nu_Mensagem "
                                     "WHERE e.In_Declaracao = ? ORDER BY e.rowid"),
                       {chave}, &p);
        while (p.next()) {
            const QString codigo = p.value(0).toString();
            const QString tipo = codigo == u"000050" ? QStringLiteral("4") : QStringLiteral("2");
            if (p.value(1).toString() != tipo || p.value(2).toString() != tipo)
                return {codigo + QStringLiteral(" recorded as kind ") + p.value(1).toString()};
            codigos << codigo;
        }
        return codigos;
    }
};
