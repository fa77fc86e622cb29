// Makes the start state of a desktop road in a program folder of its own: the
// declarations, establishments, backup copies and files to import that the
// road begins with, written by the program's own code as its dialogs write
// them. One step a call:
//
//   kova_estado_inicial PASTA declaracao CNPJ [FORMA APURACAO]
//       a declaration as the new-declaration dialog makes it, every answer that
//       brings a sheet ticked (rural activity too), named EMPRESA and the CNPJ's first eight digits; real profit (1) assessed by quarter (2) by default
//   kova_estado_inicial PASTA completa CNPJ
//       a declaration the verification finds no error in, which can be written
//       for delivery: no answer that brings a sheet ticked, sheets 02 and 03,
//       the results of 06 and 07, the revenue by establishment, the yearly
//       sheets and a partner filled as their checks want them; real profit
//       assessed by quarter
//   kova_estado_inicial PASTA estabelecimento CNPJ DIGITOS
//       an IPI establishment of that declaration, by its six branch and check digits
//   kova_estado_inicial PASTA copia CNPJ DESTINO
//       the declaration's backup copy, into its folder under DESTINO
//   kova_estado_inicial PASTA importacao ARQUIVO
//       a declaration file of CNPJ 11.222.333/0001-81 to import
//
// Exits 0 on success; otherwise says why on the standard error.
#include "Arquivo_Importacao.h"
#include "Declaracao_Teste.h"
#include "TestSupport.h"
#include "../shell/Declaracao_Teste.h"

#include "backup/F_GravarCopia.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "shell/Principal.h"
#include "shell/Tree_View.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>

#include <cstdio>

namespace {

int falha(const QString &texto)
{
    std::fprintf(stderr, "kova_estado_inicial: %s\n", qPrintable(texto));
    return 1;
}

int declaracao(const QString &cnpj)
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO WHERE Nu_CNPJ = ?"));
    q.addBindValue(cnpj);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

// Each declaration is named after its CNPJ, so that each row of a list tells which one it is.
QString nome(const QString &cnpj)
{
    return QStringLiteral("EMPRESA ") + cnpj.left(8);
}

int criaDeclaracao(const QStringList &args)
{
    tpNovaDeclaracao d = Teste::Nova(args.value(1, QStringLiteral("1")), args.value(2, QStringLiteral("2")));
    d.Nu_CNPJ = args.value(0);
    Teste::Marca_Todas_Respostas(d);
    d.In_AtivRural = QStringLiteral("1");
    const int chave = Teste::Cria(d);
    if (chave <= 0)
        return falha(QStringLiteral("a declaração não foi criada"));
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("UPDATE DECLARACAO SET No_Nome_Empresarial = ? WHERE In_Declaracao = ?"));
    q.addBindValue(nome(d.Nu_CNPJ));
    q.addBindValue(chave);
    return q.exec() ? 0 : falha(QStringLiteral("nome não gravado"));
}

// Sheet 54 gives the gross revenue of sheet 06 by establishment: all of it the head office's, of the
// registered activity.
bool receitaPorEstabelecimento(int chave, const QString &cnpj)
{
    return Banco::Executa(
        QStringLiteral("INSERT INTO PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (In_Declaracao, N, Nu_CNPJ_Estabelecimento, "
                       "Co_CNAE, Va_Receita_Bruta) SELECT ?, 1, ?, Co_Atividade_Economica, "
                       "(SELECT sum(Linha_01 + Linha_02 + Linha_03 + Linha_04 + Linha_05 + Linha_06 + Linha_07 "
                       "+ Linha_08 + Linha_09 - Linha_10) FROM PJ_DEMONSTRACAO_RESULTADO WHERE In_Declaracao = ?) "
                       "FROM DECLARACAO WHERE In_Declaracao = ?"),
        {chave, cnpj.mid(8), chave, chave});
}

int criaDeclaracaoCompleta(const QStringList &args)
{
    const QString cnpj = args.value(0);
    const int chave = Declaracao_Teste::Insere(
        {QStringLiteral("In_PJ_Sujeita_Aliquota_CSLL_15=2"), QStringLiteral("Nu_CNPJ=") + cnpj,
         QStringLiteral("No_Nome_Empresarial=") + nome(cnpj)});
    if (chave <= 0 || !Declaracao_Teste::Completa_Cadastro(chave))
        return falha(QStringLiteral("a declaração não foi criada"));
    // Its sheets' rows, as opening it makes them.
    Banco::Carrega_Declaracao_Por_Id(chave);
    Tree_View::Monta_Arvore_Fichas();
    Banco::Cria_Registros_Declaracao();
    const bool completa = Declaracao_Teste::Da_Resultado_Fichas_06_07(chave)
        && Declaracao_Teste::Completa_Fichas_Anuais(chave) && Declaracao_Teste::Completa_Socios(chave)
        && receitaPorEstabelecimento(chave, cnpj);
    User_Types_Public::Limpa_Declaracao_Corrente();
    return completa ? 0 : falha(QStringLiteral("fichas não preenchidas"));
}

int criaEstabelecimento(const QStringList &args)
{
    const int chave = declaracao(args.value(0));
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                             "Co_Tipo_Estabelecimento, Da_Periodo_Inicial, Da_Periodo_Final) "
                             "VALUES (?, ?, '01', '0101', '3112')"));
    q.addBindValue(chave);
    q.addBindValue(args.value(1));
    if (chave == 0 || !q.exec())
        return falha(QStringLiteral("o estabelecimento não foi criado"));
    const int estabelecimento = q.lastInsertId().toInt();
    return Banco::Insere_Creditos_Debitos_IPI(estabelecimento) ? 0 : falha(QStringLiteral("livro do IPI não criado"));
}

int criaCopia(const QStringList &args)
{
    const int chave = declaracao(args.value(0));
    if (chave == 0)
        return falha(QStringLiteral("declaração não encontrada"));
    F_GravarCopia::Grava_Copias(args.value(1), {chave});
    return VarPublica::Quantidade_Copias == 1 ? 0 : falha(QStringLiteral("a cópia não foi gravada"));
}

int criaArquivoImportacao(const QStringList &args)
{
    using namespace Arquivo_Importacao;
    QFile arquivo(args.value(0));
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Arquivo({Header(), R01(), R02(), T9})) < 0)
        return falha(QStringLiteral("arquivo não gravado"));
    return 0;
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return falha(QStringLiteral("uso: kova_estado_inicial PASTA PASSO [ARGUMENTOS]"));
    // The copies carry the program's version, as its own run writes them.
    QApplication::setApplicationVersion(QStringLiteral(KOVA_VERSAO));
    Principal::Define_Versoes();
    VarPublica::Pasta_Aplicativo = args[0];
    if (!Banco::Conecta(args[0] + QStringLiteral("/KOVA2011.MDB")))
        return falha(QStringLiteral("banco não aberto em ") + args[0]);
    Teste::Prepara_Programa();
    // No message reaches a screen here: each is said on the standard error and answered by its default.
    MessageService::setResponder([](const MessageService::Pedido &p) {
        std::fprintf(stderr, "kova_estado_inicial: mensagem: %s\n", qPrintable(p.texto));
        return MessageService::respostaPadrao(p.estilo);
    });
    const QString passo = args[1];
    const QStringList resto = args.mid(2);
    int codigo = 2;
    if (passo == u"declaracao")
        codigo = criaDeclaracao(resto);
    else if (passo == u"completa")
        codigo = criaDeclaracaoCompleta(resto);
    else if (passo == u"estabelecimento")
        codigo = criaEstabelecimento(resto);
    else if (passo == u"copia")
        codigo = criaCopia(resto);
    else if (passo == u"importacao")
        codigo = criaArquivoImportacao(resto);
    else
        return falha(QStringLiteral("passo desconhecido: ") + passo);
    Banco::Fecha_Banco_Dados();
    return codigo;
}
