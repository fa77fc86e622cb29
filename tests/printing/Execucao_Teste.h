#pragma once
#include "TestSupport.h"
#include "../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "printing/F_ImprimirDeclaracao.h"
#include "shell/Principal.h"
#include "shell/Tree_View.h"

#include <QList>
#include <QTest>
#include <QStringList>

// Print runs of stored declarations, headless: the documents they send are
// read back from memory.
namespace Execucao_Teste {

// The documents of the last run, shown when a test fails.
inline QList<PrintSurface::Document> Ultimos;

// What a print test needs loaded, with no document left from before.
inline void Prepara()
{
    Geral::Carrega_Simbolos();
    Geral::Carrega_Mascaras();
    Geral::Carrega_Dicionario_Fichas();
    Banco::Carrega_Tabelas_Fichas();
    Principal::Carrega_Nomes_Meses();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    F_ImprimirDeclaracao::Cancelamento_Solicitado = 0;
    User_Types_Public::Limpa_Registros_Correntes();
    VarPublica::Fichas_Declaracao = {};
    VarPublica::Seq_Empresa_Corrente = 0;
    PrintSurface::killDoc();
    PrintSurface::takeSent();
}

inline void Encerra()
{
    if (QTest::currentTestFailed())
        for (const PrintSurface::Document &d : Ultimos)
            for (const PrintSurface::Page &p : d.pagesToSend())
                qWarning().noquote() << "----- page\n" << p.lines().join(u'\n');
    Ultimos.clear();
    PrintSurface::killDoc();
    PrintSurface::takeSent();
}

// The declaration open, as the main window leaves it.
inline void Abre(int chave)
{
    Banco::Carrega_Declaracao_Por_Id(chave);
    Tree_View::Monta_Arvore_Fichas();
}

// A stored declaration with the answers given (Declaracao_Teste::Insere)
// and the rows of its line sheets; with "In_IPI" its establishments by
// their branch digits, each with the rows of sheets 21 and 22.
inline int Nova(const QStringList &respostas = {}, const QStringList &estabelecimentos = {})
{
    const int chave = Declaracao_Teste::Insere(respostas);
    Abre(chave);
    Banco::Cria_Registros_Declaracao();
    for (const QString &digitos : estabelecimentos)
        Banco::Insere_Creditos_Debitos_IPI(Declaracao_Teste::Insere_Estabelecimento(chave, digitos));
    return chave;
}

// The whole of each declaration, or the folders named of the one given.
inline QList<PrintSurface::Document> Imprime(const QList<int> &declaracoes, const QStringList &pastas = {})
{
    VarPublica::Declaracoes_Impressao = declaracoes;
    VarPublica::Impressao_Ficha_Corrente = false;
    VarPublica::Impressao_Completa = pastas.isEmpty();
    VarPublica::Pastas_Impressao = pastas;
    VarPublica::Numero_Pagina = 0;
    F_ImprimirDeclaracao::Imprime_Declaracoes();
    return Ultimos = PrintSurface::takeSent();
}

// The sheet on screen of the declaration open, for the establishment,
// operation, company or consortium that the main window holds.
inline QList<PrintSurface::Document> Imprime_Ficha_Aberta(const QString &ficha)
{
    VarPublica::Ficha_Corrente = ficha;
    VarPublica::Declaracoes_Impressao = {User_Types_Public::Declaracao_Corrente.In_Declaracao};
    VarPublica::Impressao_Ficha_Corrente = true;
    VarPublica::Impressao_Completa = false;
    VarPublica::Numero_Pagina = 0;
    F_ImprimirDeclaracao::Imprime_Declaracoes();
    return Ultimos = PrintSurface::takeSent();
}

// The sheet on screen of the declaration.
inline QList<PrintSurface::Document> Imprime_Na_Tela(int chave, const QString &ficha)
{
    Abre(chave);
    return Imprime_Ficha_Aberta(ficha);
}

// A print test's program folder with its database open and loaded, and its
// message boxes answered; no document outlives it.
struct Ambiente
{
    ProgramaTemporario programa;
    ScriptedResponder caixas;

    bool abre()
    {
        if (!programa.abre())
            return false;
        Prepara();
        return true;
    }
    ~Ambiente() { Encerra(); }
};

// The folder of a sheet in the open declaration's tree.
inline QString Pasta_Da_Ficha(const QString &ficha)
{
    for (const auto &entrada : VarPublica::Fichas_Declaracao)
        if (entrada[1] == ficha)
            return entrada[6];
    return QString();
}

}

namespace Execucao_Teste {

// The texts of a page as they were put, one entry a text: where two texts of
// a line would overlap in the page read as lines.
inline QStringList Textos(const PrintSurface::Page &pagina)
{
    QStringList textos;
    for (const PrintSurface::Text &t : pagina.texts)
        textos << t.text;
    return textos;
}

// The first text of the page that holds the words, and whether one does.
inline const PrintSurface::Text *Texto_Com(const PrintSurface::Page &pagina, const QString &palavras)
{
    for (const PrintSurface::Text &t : pagina.texts)
        if (t.text.contains(palavras))
            return &t;
    return nullptr;
}

}
