// Writes the seed files of the import's fuzz target into the folder given:
// delivery files written by the delivery writer from a small filled
// declaration (one row of every list, one establishment, operation, company
// and consortium), each a few records of it, and a few broken ones. Every
// whole seed is then imported with the program's own readers, and what the
// run said is printed, so that one sees which seeds reach the commit.
//
//   gera_sementes_importacao fuzz/corpus/importacao
#include "Arquivo_Importacao.h"
#include "Importacao_Teste.h"

#include "import/F_ImportarDeclaracao_Pais_Filhos.h"
#include "platform/TransactionScope.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace Importacao_Teste;

namespace {

// The records of the file whose type is among those given, between the
// header and T9, in the file's order; T9's count of records made to fit.
QList<QByteArray> Parte(const QList<QByteArray> &linhas, const QList<QByteArray> &tipos, int maximo_por_tipo = 2)
{
    QList<QByteArray> parte{linhas.first()};
    QMap<QByteArray, int> contagem;
    for (const QByteArray &l : linhas.mid(1, linhas.size() - 2)) {
        const QByteArray tipo = l.left(3);
        if (tipos.contains(tipo) && contagem[tipo]++ < maximo_por_tipo)
            parte << l;
    }
    QByteArray t9 = linhas.last();
    t9.replace(2 + 14 + 4 + 1, 5, QByteArray::number(parte.size() + 1).rightJustified(5, '0'));
    parte << t9;
    return parte;
}

QList<QByteArray> Tipos(const char *lista)
{
    QList<QByteArray> tipos;
    for (const QByteArray &t : QByteArray(lista).split(' '))
        tipos << t;
    return tipos;
}

// The test declaration leaves the codes, names and CNPJs of its lists empty,
// which the field checks refuse before the cross checks and loaders are
// reached: each field named here is given a value they accept, at its
// position in the sheet's layout, in every record of its sheet.
struct tpCampoValido
{
    const char *ficha;
    int ordem;
    const char *valor;
};

const tpCampoValido Campos_Validos[] = {
    {"19", 7, "000181"},    {"28", 7, "0"},         {"28", 8, "0"},
    {"30", 21, "00000"},    {"30", 22, "000"},      {"32", 21, "00000"},   {"32", 22, "000"},
    {"31", 8, "013"},       {"31", 10, "1"},        {"33", 8, "013"},      {"33", 10, "1"},
    {"34", 7, "EMPRESA NO EXTERIOR"}, {"34", 8, "1"}, {"34", 9, "1"},      {"34", 10, "013"}, {"34", 11, "05000"},
    {"52", 7, "013"},       {"52", 8, "1"},         {"52", 9, "10001"},    {"52", 10, "00000000001234"},
    {"53", 7, "013"},       {"53", 8, "1"},         {"53", 9, "10001"},    {"53", 10, "00000000001234"},
    {"54", 7, "000181"},    {"54", 9, "0111301"},
    {"55", 7, "11444777000161"}, {"55", 8, "01012010"}, {"55", 9, "00000000001234"},
    {"56", 7, "11444777000161"}, {"56", 8, "01012010"},
    {"57", 7, "11444777000161"}, {"57", 8, "FONTE PAGADORA"}, {"57", 9, "2"}, {"57", 10, "1708"},
    {"57", 11, "00000000123400"},
    {"58", 7, "11444777000161"}, {"58", 8, "01"},       {"58", 9, "01"},
    {"59", 7, "0101"},      {"59", 8, "013"},
    {"60", 8, "01"},        {"60", 9, "11144477735"}, {"60", 11, "05"},   {"60", 12, "05000"}, {"60", 13, "05000"},
    {"62", 7, "11444777000161"}, {"62", 9, "00000000001234"}, {"62", 10, "05000"}, {"62", 11, "05000"}, {"62", 13, "013"},
    {"63", 7, "11444777000161"}, {"63", 8, "000000000010"}, {"63", 9, "000000000100"},
    {"63", 10, "00000000001234"}, {"63", 11, "01012010"}, {"63", 12, "00000000"},
    {"64", 7, "11444777000161"}, {"64", 8, "2"},        {"64", 10, "11222333000181"}, {"64", 11, "00000000001234"},
};

void Preenche_Campos_Validos(QList<QByteArray> &linhas)
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT Nu_Pos_Inicial, Nu_Tamanho FROM DIC_LINHAS WHERE Nu_Ficha = ? AND Nu_Ordem_Layout = ?"));
    for (const tpCampoValido &c : Campos_Validos) {
        q.addBindValue(QString::fromLatin1(c.ficha));
        q.addBindValue(c.ordem);
        if (!q.exec() || !q.next())
            continue;
        const int inicio = q.value(0).toInt() - 1, tamanho = q.value(1).toInt();
        const QByteArray valor = QByteArray(c.valor).leftJustified(tamanho, ' ', true);
        const QByteArray tipo = QByteArray("R") + c.ficha;
        for (QByteArray &l : linhas)
            if (l.startsWith(tipo) && l.size() >= inicio + tamanho)
                l.replace(inicio, tamanho, valor);
    }
    // The registration data and the representative as the import's tests
    // write them.
    for (QByteArray &l : linhas) {
        if (l.startsWith("R02"))
            l = Arquivo_Importacao::R02();
        else if (l.startsWith("R03"))
            l = Arquivo_Importacao::R03();
    }
}

// What a run of the program's readers said of a file: its pendencies and
// whether it stored a declaration. Rolled back.
void Importa(const QString &caminho)
{
    F_ImportarDeclaracao::Remove_Leitores();
    MessageService::setResponder([](const MessageService::Pedido &p) {
        std::printf("    mensagem: %s\n", qPrintable(p.texto.left(100)));
        return MessageService::vbNo;
    });
    TransactionScope rodada(Banco::db());
    F_ImportarDeclaracao::LerDisquete(caminho);
    std::printf("    %d pendencias, declaracao %d\n", int(F_ImportarDeclaracao::Tabela_Pendencias.size()),
                User_Types_Public::Declaracao_Corrente.In_Declaracao);
    QMap<QString, int> codigos;
    for (const F_ImportarDeclaracao::tpPendencia &p : F_ImportarDeclaracao::Tabela_Pendencias)
        ++codigos[p.No_Mensagem.left(6) + u' ' + p.Co_Chave.left(3) + u'@' + p.No_Descricao];
    for (auto it = codigos.begin(); it != codigos.end(); ++it)
        std::printf("      %s x%d\n", qPrintable(it.key()), it.value());
    rodada.rollback();
    User_Types_Public::Limpa_Declaracao_Corrente();
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("KOVA_PRISTINE_DIR"))
        qputenv("KOVA_PRISTINE_DIR", KOVA_PRISTINE_DIR_PADRAO);
    const QDir destino(QString::fromLocal8Bit(argv[1]));
    ProgramaTemporario programa;
    if (!programa.abre())
        return 1;
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Complemento_Versao = QStringLiteral("   ");
    Declaracao_Maxima_Bm::Carrega_Dicionario();
    const int chave = Declaracao_Maxima_Bm::Declaracao_Maxima({1, 1, 1, 1, 1, 1});
    Preenche_Linhas_Fichas(chave, QStringLiteral("12.34"));
    // The quarters of arbitration are left empty by the test declaration: none;
    // an exemption or reduction of tax is refused to a real-profit company.
    Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET In_Trimestres_Arbitramento = '0000', In_Isencao_Reducao = '0' WHERE In_Declaracao = ?"),
                   {chave});
    Banco::Carrega_Declaracao_Por_Id(chave);
    Tree_View::Monta_Arvore_Fichas();
    QList<QByteArray> linhas = Escreve_Arquivo();
    if (linhas.size() < 3) {
        std::fprintf(stderr, "the delivery file was not written\n");
        return 1;
    }
    Preenche_Campos_Validos(linhas);

    QMap<QString, QList<QByteArray>> sementes;
    sementes["identificacao.dec"] = Parte(linhas, Tipos("R01 R02 R03"));
    sementes["linhas.dec"] = Parte(linhas, Tipos("R01 R04 R05 R08 R09 R11 R12 R14 R16 R17 R27 R46 R67 R68"), 1);
    sementes["ipi.dec"] = Parte(linhas, Tipos("R01 R19 R20 R21 R22 R23 R24 R25 R26"), 2);
    sementes["comercio_exterior.dec"] = Parte(linhas, Tipos("R01 R28 R29 R30 R31 R32 R33"));
    sementes["exterior.dec"] = Parte(linhas, Tipos("R01 R34 R35 R36 R37 R38 R39 R40 R41 R42 R43 R44 R45"));
    sementes["listas.dec"] = Parte(linhas, Tipos("R01 R52 R53 R54 R55 R56 R57 R58 R59 R60 R61 R62 R63"));
    sementes["consorcios.dec"] = Parte(linhas, Tipos("R01 R06 R18 R64 R65 R66 R70"));
    // Broken: cut before T9; R02 before R01; a record cut short; a record
    // twice; a header of another year; R01 refused by its own tests.
    QList<QByteArray> quebrada = sementes["identificacao.dec"];
    sementes["sem_fim.dec"] = quebrada.mid(0, quebrada.size() - 1);
    sementes["fora_de_ordem.dec"] = {quebrada[0], quebrada[2], quebrada[1], quebrada[3], quebrada.last()};
    quebrada = sementes["listas.dec"];
    quebrada[2].chop(quebrada[2].size() / 2);
    sementes["registro_curto.dec"] = quebrada;
    quebrada = sementes["listas.dec"];
    quebrada.insert(3, quebrada[2]);
    sementes["duplicado.dec"] = quebrada;
    quebrada = sementes["identificacao.dec"];
    quebrada[0].replace(8, 4, "2009");
    sementes["outro_ano.dec"] = quebrada;
    quebrada = sementes["identificacao.dec"];
    quebrada[1].replace(3 + 5 + 14 + 2, 1, "7");
    sementes["r01_recusado.dec"] = quebrada;

    for (auto it = sementes.begin(); it != sementes.end(); ++it)
        if (!Grava(destino.filePath(it.key()), it.value()))
            return 1;
    // The seeds meet a database without the declaration they were written
    // from, as the fuzz target's does.
    Banco::Executa(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {chave});
    for (auto it = sementes.begin(); it != sementes.end(); ++it) {
        std::printf("%s: %d records\n", qPrintable(it.key()), int(it.value().size()));
        Importa(destino.filePath(it.key()));
    }
    return 0;
}
