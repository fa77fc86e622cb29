#pragma once
// A program folder of its own with a stored declaration open, as the writing
// step leaves it, and the records of the delivery file written to memory.
#include "TestSupport.h"
#include "../shell/Declaracao_Teste.h"
#include "delivery/F_GravarDeclaracao.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "shell/Tree_View.h"

#include <QBuffer>
#include <QTest>

#include <memory>

class Declaracao_Entrega_Teste : public QObject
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
        Banco::Carrega_Tabelas_Fichas();
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Complemento_Versao = QStringLiteral("   ");
    }

    void Encerra()
    {
        caixas.reset();
        programa.reset();
    }

    // A declaration of Declaracao_Teste::Insere with these columns, made the open one.
    void Abre_Declaracao(const QStringList &colunas = {})
    {
        chave = Declaracao_Teste::Insere(colunas);
        QVERIFY(chave > 0);
        Banco::Carrega_Declaracao_Por_Id(chave);
    }

    // The caches of the sheet dictionary that building a sheet reads.
    static void Carrega_Dicionario()
    {
        Geral::Carrega_Simbolos();
        Geral::Carrega_Mascaras();
        Geral::Carrega_Dicionario_Fichas();
    }

    // The declaration with the answers, its tree and line rows, as the main window leaves it open.
    void Abre_Com_Fichas(const QStringList &respostas)
    {
        chave = Declaracao_Teste::Insere(respostas);
        QVERIFY(chave > 0);
        QVERIFY(Declaracao_Teste::Completa_Cadastro(chave));
        Banco::Carrega_Declaracao_Por_Id(chave);
        Tree_View::Monta_Arvore_Fichas();
        Banco::Cria_Registros_Declaracao();
    }

    // A line of a sheet's row of a quarter (value column 1), written into a new row.
    void Define_Linha(int ficha, int linha, int trimestre, const QVariant &valor)
    {
        QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO %1 (In_Declaracao, In_Trimestre, In_Coluna, Linha_%2) "
                                              "VALUES (?, ?, 1, ?)")
                                   .arg(VarPublica::Tabela_Ficha[ficha])
                                   .arg(linha, 2, 10, QLatin1Char('0')),
                               {chave, trimestre, valor}));
    }

    // The lines of a file written in memory, without their CR LF.
    static QList<QByteArray> Linhas(const QByteArray &arquivo)
    {
        QList<QByteArray> linhas = arquivo.split('\n');
        if (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        for (QByteArray &l : linhas)
            l.chop(1);
        return linhas;
    }
};

// The column range of a line, 1-based and inclusive as the layouts count.
inline QByteArray Colunas(const QByteArray &linha, int de, int ate)
{
    return linha.mid(de - 1, ate - de + 1);
}
