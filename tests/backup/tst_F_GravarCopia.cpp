#include "Copia_Teste.h"
#include "Janela_Progresso_Teste.h"
#include "TestSupport.h"
#include "backup/F_GravarCopia.h"
#include "backup/Leiaute_Copia.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"
#include "platform/DiskSpace.h"
#include "platform/MessageService.h"
#include "platform/MountTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>
#include <memory>

using namespace Copia_Teste;

namespace {

// The byte offset of a field in a data line of the table.
int Posicao_Campo(const QString &tabela, const QString &campo)
{
    int posicao = 2;
    for (const Leiaute_Copia::Campo &c : Leiaute_Copia::Campos_Tabela(Banco::db(), tabela)) {
        if (c.nome == campo)
            return posicao;
        posicao += Leiaute_Copia::Largura(c);
    }
    return -1;
}

QByteArray Campo(const QByteArray &linha, const QString &tabela, const QString &campo, int largura)
{
    return linha.mid(Posicao_Campo(tabela, campo), largura);
}

// A progress window that runs a step when the bar first reaches a value.
class Janela_Com_Passo : public Janela_Progresso_Teste
{
public:
    Janela_Com_Passo(int valor, std::function<void()> passo)
        : Janela_Progresso_Teste(F_GravarCopia::Janela_Copia), valor(valor), passo(std::move(passo))
    {
    }
    void Define_Progresso(int v) override
    {
        Janela_Progresso_Teste::Define_Progresso(v);
        if (v == valor && passo) {
            passo();
            passo = nullptr;
        }
    }
    int valor;
    std::function<void()> passo;
};

}

class tst_F_GravarCopia : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> respostas;
    std::unique_ptr<QTemporaryDir> destino;
    DiskSpace::Source espacoAnterior;

    QString pastaCnpj() const { return destino->path() + "/11222333"; }

    // One declaration copied alone into the destination, with a unit that has room.
    void copia(int declaracao)
    {
        double livre = 1e9;
        F_GravarCopia::Grava_Copia_Declaracao(destino->path(), declaracao, livre, 0, 1);
    }

    QString unicaCopia() const
    {
        const QStringList arquivos = Arquivos(pastaCnpj());
        return arquivos.size() == 1 ? pastaCnpj() + "/" + arquivos.first() : QString();
    }

    // An older copy of the declaration, whose bytes the test keeps to compare.
    QByteArray copiaAntiga(int declaracao)
    {
        copia(declaracao);
        respostas->pedidos.clear();
        return Le(unicaCopia());
    }

private slots:
    void init()
    {
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->abre());
        respostas = std::make_unique<ScriptedResponder>();
        destino = std::make_unique<QTemporaryDir>();
        Prepara_Variaveis();
        VarPublica::Quantidade_Copias = 0;
        espacoAnterior = DiskSpace::setSource({});
    }

    void cleanup()
    {
        DiskSpace::setSource(espacoAnterior);
        MountTable::setSources(MountTable::Sources{});
        respostas.reset();
        destino.reset();
        programa.reset();
    }

    // The copy of the fixture, byte for byte, and the rules it shows.
    void the_copy_of_a_declaration()
    {
        const int d = Declaracao_Fixture();
        copia(d);
        const QString caminho = unicaCopia();
        QCOMPARE(QFileInfo(caminho).fileName(), QString("11222333000181-KOVA-2011-2010-ORIGI.DBK"));
        QCOMPARE(respostas->textos(), QStringList{"Declaração copiada com sucesso."});
        const QByteArray texto = Le(caminho);

        QCOMPARE(texto, Le(KOVA_DADOS_COPIA "/copia_fixture.dbk"));

        const QList<QByteArray> linhas = Linhas(texto);
        QCOMPARE(linhas.first().size(), 40);
        QCOMPARE(linhas.first().left(29), QByteArray("00KOVA2011COPSEG01KOVA2011100"));
        QCOMPARE(linhas.first().mid(29), Verificacao_Esperada(texto));
        QVERIFY(texto.endsWith("99KOVA2011COPSEG01\x1A\r\n"));

        QByteArray numeros;
        for (const QByteArray &l : linhas)
            numeros += l.left(2) + ' ';
        QCOMPARE(numeros, QByteArray("00 01 02 09 60 61 61 62 63 64 65 66 67 68 64 65 66 67 68 69 70 70 70 71 99 "));

        const QByteArray declaracao = linhas[1];
        QCOMPARE(declaracao.size(),
                 Leiaute_Copia::Largura_Linha(Leiaute_Copia::Campos_Tabela(Banco::db(), "DECLARACAO")));
        QCOMPARE(Campo(declaracao, "DECLARACAO", "No_Nome_Empresarial", 20), QByteArray("PADARIA D'\xC1VILA LTDA"));
        QCOMPARE(Campo(declaracao, "DECLARACAO", "No_Complemento", 50), QByteArray(50, ' '));
        QCOMPARE(Campo(declaracao, "DECLARACAO", "Pri_Trimestre_Periodo", 9), QByteArray(9, '0'));
        QCOMPARE(Campo(declaracao, "DECLARACAO", "Va_RBT", 18), QByteArray("-00000000000015000"));
        QCOMPARE(Campo(linhas[3], "PJ_LUCRO_REAL", "Linha_01", 18), QByteArray("000000000000015000"));
        QCOMPARE(Campo(linhas[3], "PJ_LUCRO_REAL", "Linha_02", 18), QByteArray("-00000000000015000"));
        QCOMPARE(Campo(linhas[4], "TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Op_Sujeita_Ajuste", 1), QByteArray("0"));
        // Each parent's children follow it, under its own key.
        const auto filhos = [&](int pai, int primeiro, int ultimo) {
            for (int i = primeiro; i <= ultimo; ++i)
                QCOMPARE(linhas[i].mid(2, 10), linhas[pai].mid(12, 10));
        };
        filhos(4, 5, 6);
        filhos(7, 8, 8);
        filhos(9, 10, 13);
        filhos(14, 15, 18);
        filhos(19, 20, 22);
        QVERIFY(linhas[9].mid(12, 10) != linhas[14].mid(12, 10));
    }

    // The fields, each at the width of its type; a value the copy cannot hold
    // leaves the line as it was and gives the reason.
    // The bar stands at its end when the run says it succeeded.
    void the_bar_is_full_when_the_copy_is_done()
    {
        const int d = Declaracao_Fixture();
        Janela_Progresso_Teste janela(F_GravarCopia::Janela_Copia);
        double livre = 1e9;
        F_GravarCopia::Grava_Copia_Declaracao(destino->path(), d, livre, 0, 1, &janela);
        QCOMPARE(respostas->textos(), QStringList{"Declaração copiada com sucesso."});
        QVERIFY(!janela.valores.isEmpty());
        QCOMPARE(janela.valores.last(), 100);
    }

    void field_encodings_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QByteArray>("esperado");      // empty: refused
        QTest::newRow("Double 1.5") << "DOUBLE" << QVariant(1.5) << QByteArray("000000000000015000");
        QTest::newRow("Double -1.5") << "DOUBLE" << QVariant(-1.5) << QByteArray("-00000000000015000");
        QTest::newRow("Double Null") << "DOUBLE" << QVariant() << QByteArray(18, '0');
        QTest::newRow("Double fifth decimal, half to even") << "DOUBLE" << QVariant(0.00025) << QByteArray("000000000000000002");
        QTest::newRow("Double wide") << "DOUBLE" << QVariant(1234567890123.5) << QByteArray("012345678901235000");
        QTest::newRow("Double too wide") << "DOUBLE" << QVariant(1e14) << QByteArray();
        // A text, a BLOB or a real with a fraction in a whole-number field is
        // no number the field gives back as stored: its marked form keeps it,
        // blanks after it, when it fits.
        QTest::newRow("Double text") << "DOUBLE" << QVariant("1,5") << QByteArray("\"1,5\"             ");
        QTest::newRow("Double text in the C notation") << "DOUBLE" << QVariant(" 12.5 ") << QByteArray("\" 12.5 \"          ");
        QTest::newRow("Double BLOB holding a number") << "DOUBLE" << QVariant(QByteArray("-12")) << QByteArray("#2D3132           ");
        QTest::newRow("Double blank text") << "DOUBLE" << QVariant("   ") << QByteArray("\"   \"             ");
        QTest::newRow("Double empty text") << "DOUBLE" << QVariant("") << QByteArray("\"\"                ");
        QTest::newRow("Double tab") << "DOUBLE" << QVariant("\t") << QByteArray("\"\t\"               ");
        QTest::newRow("Double NaN") << "DOUBLE" << QVariant(std::numeric_limits<double>::quiet_NaN()) << QByteArray();
        QTest::newRow("Double text filling the field") << "DOUBLE" << QVariant("1000000000000000") << QByteArray("\"1000000000000000\"");
        QTest::newRow("Double text wider than the field") << "DOUBLE" << QVariant("10000000000000000") << QByteArray();
        QTest::newRow("Double text with a line break") << "DOUBLE" << QVariant("1\n") << QByteArray();
        QTest::newRow("Long text") << "LONG" << QVariant("122.5") << QByteArray("\"122.5\"   ");
        QTest::newRow("Byte BLOB 1") << "BYTE" << QVariant(QByteArray("1")) << QByteArray("#31");
        QTest::newRow("Byte BLOB of two bytes") << "BYTE" << QVariant(QByteArray("12")) << QByteArray();
        QTest::newRow("Byte real 1.5") << "BYTE" << QVariant(1.5) << QByteArray("1.5");
        QTest::newRow("Byte real 2.25") << "BYTE" << QVariant(2.25) << QByteArray();
        QTest::newRow("Byte text x") << "BYTE" << QVariant("x") << QByteArray("\"x\"");
        QTest::newRow("Byte text 10a") << "BYTE" << QVariant("10a") << QByteArray();
        // A text of blanks reads as zeros: so it is written where it does not fit.
        QTest::newRow("Byte blank text") << "BYTE" << QVariant("   ") << QByteArray("000");
        QTest::newRow("Integer real 1.5") << "INTEGER" << QVariant(1.5) << QByteArray("1.5      ");
        QTest::newRow("Long real -0.25") << "LONG" << QVariant(-0.25) << QByteArray("-0.25     ");
        QTest::newRow("Boolean text") << "BOOLEAN" << QVariant("1") << QByteArray("1");
        QTest::newRow("Boolean letters") << "BOOLEAN" << QVariant("sim") << QByteArray();
        QTest::newRow("Single -2") << "SINGLE" << QVariant(-2) << QByteArray("-0000000020000");
        QTest::newRow("Integer 5") << "INTEGER" << QVariant(5) << QByteArray("000050000");
        QTest::newRow("Integer -3") << "INTEGER" << QVariant(-3) << QByteArray("-00030000");
        QTest::newRow("Integer too wide") << "INTEGER" << QVariant(100000) << QByteArray();
        QTest::newRow("Long 123") << "LONG" << QVariant(123) << QByteArray("0000000123");
        QTest::newRow("Long negative") << "LONG" << QVariant(-5) << QByteArray("-000000005");
        QTest::newRow("Long below nine digits") << "LONG" << QVariant(-1000000000) << QByteArray();
        QTest::newRow("Long Null") << "LONG" << QVariant() << QByteArray(10, '0');
        QTest::newRow("Byte 7") << "BYTE" << QVariant(7) << QByteArray("007");
        QTest::newRow("Byte negative") << "BYTE" << QVariant(-1) << QByteArray();
        QTest::newRow("Boolean true") << "BOOLEAN" << QVariant(-1) << QByteArray("1");
        QTest::newRow("Boolean Null") << "BOOLEAN" << QVariant() << QByteArray("0");
        QTest::newRow("Text padded") << "TEXT(6)" << QVariant("Pão") << QByteArray("P\xE3o   ");
        QTest::newRow("Text Null") << "TEXT(4)" << QVariant() << QByteArray("    ");
        QTest::newRow("Text full") << "TEXT(3)" << QVariant("ABC") << QByteArray("ABC");
        QTest::newRow("Text too long") << "TEXT(3)" << QVariant("ABCD") << QByteArray();
        QTest::newRow("Text with LF") << "TEXT(9)" << QVariant("A\nB") << QByteArray();
        QTest::newRow("Text with CR") << "TEXT(9)" << QVariant("A\rB") << QByteArray();
        QTest::newRow("Text with 1A") << "TEXT(9)" << QVariant(QString("A") + QChar(0x1A)) << QByteArray();
        QTest::newRow("Text outside the code page") << "TEXT(9)" << QVariant("Ő") << QByteArray();
        QTest::newRow("Text outside the plane") << "TEXT(9)" << QVariant("😀") << QByteArray();
        QTest::newRow("Text euro sign") << "TEXT(2)" << QVariant("€") << QByteArray("\x80 ");
        QTest::newRow("Date") << "DATETIME" << QVariant("2010-01-01") << QByteArray();
    }

    void field_encodings()
    {
        QFETCH(QString, tipo);
        QFETCH(QVariant, valor);
        QFETCH(QByteArray, esperado);
        const Leiaute_Copia::Campo campo = Leiaute_Copia::Descreve("Campo", tipo, false);
        QByteArray linha = "01";
        const QString motivo = Leiaute_Copia::Codifica(campo, valor, linha);
        if (esperado.isEmpty()) {
            QVERIFY(!motivo.isEmpty());
            QCOMPARE(linha, QByteArray("01"));
        } else {
            QCOMPARE(motivo, QString());
            QCOMPARE(linha, "01" + esperado);
            QCOMPARE(esperado.size(), Leiaute_Copia::Largura(campo));
        }
    }

    void the_name_of_a_copy_data()
    {
        QTest::addColumn<QStringList>("valores");      // situation, rectifying flag, event
        QTest::addColumn<QString>("calendario");
        QTest::addColumn<QString>("nome");
        QTest::newRow("original") << QStringList{"0", "0", "0"} << "2010" << "11222333000181-KOVA-2011-2010-ORIGI.DBK";
        QTest::newRow("rectifying, special, merger")
            << QStringList{"1", "1", "3"} << "2010" << "11222333000181-KOVA-2011-2011-RETIF-INCORPORADA.DBK";
        QTest::newRow("the build's year") << QStringList{"0", "0", "0"} << "2031" << "11222333000181-KOVA-2011-2031-ORIGI.DBK";
    }

    void the_name_of_a_copy()
    {
        QFETCH(QStringList, valores);
        QFETCH(QString, calendario);
        QFETCH(QString, nome);
        VarPublica::Ano_Calendario = calendario;
        F_GravarCopia::Identificacao id;
        id.cnpj = Cnpj;
        id.situacao = valores[0];
        id.retificadora = valores[1];
        id.evento = valores[2];
        QCOMPARE(F_GravarCopia::Monta_Nome_Copia(id), nome);
        QVERIFY(QDir::match(F_GravarCopia::Padrao_Nome_Copia, nome));
    }

    // Two rows with the five identifying values (one being replaced): the
    // copy holds the chosen one only.
    void the_chosen_row_only()
    {
        const int d = Declaracao_Teste::Insere();
        const int outra = Declaracao_Teste::Insere();
        Banco::Executa("UPDATE DECLARACAO SET In_Operacao = 999, In_Decla_Excluida = 77 WHERE In_Declaracao = ?", {outra});
        copia(d);
        int linhas01 = 0;
        for (const QByteArray &l : Linhas(Le(unicaCopia())))
            if (l.startsWith("01")) {
                ++linhas01;
                QCOMPARE(l.mid(2, 10), QByteArray::number(d).rightJustified(10, '0'));
            }
        QCOMPARE(linhas01, 1);
    }

    // A value the copy cannot hold refuses the copy, naming the table and the
    // field; nothing is written and the older copy stays as it was.
    void values_a_copy_cannot_hold_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("campo");
        QTest::newRow("name with a line break")
            << "UPDATE DECLARACAO SET No_Nome_Empresarial = 'PADARIA' || char(13) || char(10) || 'LTDA'"
            << "DECLARACAO" << "No_Nome_Empresarial";
        QTest::newRow("field with 1A") << "UPDATE REPRESENTANTE_RESPONSAVEL SET No_Representante = 'Ana' || char(26)"
                                       << "REPRESENTANTE_RESPONSAVEL" << "No_Representante";
        QTest::newRow("name with a letter the code page lacks")
            << "UPDATE DECLARACAO SET No_Nome_Empresarial = 'PADARIA ŐRSÉG'" << "DECLARACAO" << "No_Nome_Empresarial";
        QTest::newRow("text longer than its field") << "UPDATE DECLARACAO SET Nu_Numero = '1234567'" << "DECLARACAO"
                                                    << "Nu_Numero";
        QTest::newRow("amount too wide") << "UPDATE PJ_LUCRO_REAL SET Linha_03 = 1e15" << "PJ_LUCRO_REAL" << "Linha_03";
    }

    void values_a_copy_cannot_hold()
    {
        QFETCH(QString, sql);
        QFETCH(QString, tabela);
        QFETCH(QString, campo);
        const int d = Declaracao_Fixture();
        const QByteArray antiga = copiaAntiga(d);
        QVERIFY(Banco::Executa(sql));
        respostas->responde(MessageService::vbYes);      // replace the older copy
        copia(d);
        QCOMPARE(respostas->pedidos.size(), 2);
        const QString texto = respostas->pedidos[1].texto;
        QVERIFY2(texto.startsWith("A cópia de segurança da declaração abaixo não foi gravada"), qPrintable(texto));
        QVERIFY2(texto.contains("Tabela " + tabela + ", campo " + campo + ": o valor "), qPrintable(texto));
        QVERIFY(texto.contains("CNPJ: 11.222.333/0001-81"));
        QCOMPARE(respostas->pedidos[1].icone(), MessageService::vbCritical);
        QCOMPARE(Le(unicaCopia()), antiga);
        QCOMPARE(VarPublica::Copia_Atual_Cancelada, -1);
    }

    // "001220": Yes writes the new copy over the old one, under the old
    // one's name whatever its case; No and Cancel keep it byte for byte.
    void an_existing_copy_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::newRow("Yes") << int(MessageService::vbYes);
        QTest::newRow("No") << int(MessageService::vbNo);
        QTest::newRow("Cancel") << int(MessageService::vbCancel);
    }

    void an_existing_copy()
    {
        QFETCH(int, resposta);
        const int d = Declaracao_Fixture();
        const QByteArray antiga = copiaAntiga(d);
        const QString minusculas = pastaCnpj() + "/11222333000181-kova-2011-2010-origi.dbk";
        QVERIFY(QFile::rename(unicaCopia(), minusculas));
        QVERIFY(Banco::Executa("UPDATE PJ_LUCRO_REAL SET Linha_04 = 2"));
        respostas->responde(resposta);
        copia(d);
        QCOMPARE(respostas->pedidos.first().botoes(), MessageService::vbYesNoCancel);
        QVERIFY(respostas->pedidos.first().texto.startsWith("Já existe na pasta de destino uma cópia"));
        QVERIFY(respostas->pedidos.first().texto.contains("Nome Empresarial: \r\nPADARIA D'ÁVILA LTDA\r\n"));
        QCOMPARE(Arquivos(pastaCnpj()), QStringList{QFileInfo(minusculas).fileName()});
        if (resposta == MessageService::vbYes) {
            QVERIFY(Le(minusculas) != antiga);
            QCOMPARE(Le(minusculas).size(), antiga.size());
            QCOMPARE(VarPublica::Quantidade_Copias, 2);
            return;
        }
        QCOMPARE(Le(minusculas), antiga);
        QCOMPARE(VarPublica::Copia_Atual_Cancelada, -1);
        // Cancel stops the run, but not as a stop that closes the dialog.
        QCOMPARE(VarPublica::Copia_Interrompida, 0);
    }

    // A copy of another declaration in the folder is not taken for one of this
    // declaration: the new copy goes beside it, unasked.
    void a_copy_of_another_declaration()
    {
        const int d = Declaracao_Fixture();
        copia(Declaracao_Teste::Insere({"In_Retificadora=1"}));
        respostas->pedidos.clear();
        VarPublica::Quantidade_Copias = 0;
        copia(d);
        QCOMPARE(respostas->textos(), QStringList{"Declaração copiada com sucesso."});
        QCOMPARE(Arquivos(pastaCnpj()), (QStringList{"11222333000181-KOVA-2011-2010-ORIGI.DBK",
                                                     "11222333000181-KOVA-2011-2010-RETIF.DBK"}));
    }

    // The write fails half-way (the file size limit of the process): the old
    // copy is whole and no temporary file is left.
    void a_write_failing_half_way()
    {
        const int d = Declaracao_Fixture();
        const QByteArray antiga = copiaAntiga(d);
        const QString nome = QFileInfo(unicaCopia()).fileName();
        const QByteArray nova = F_GravarCopia::Monta_Copia(d);

        rlimit anterior{};
        getrlimit(RLIMIT_FSIZE, &anterior);
        const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = anterior;
        limite.rlim_cur = rlim_t(nova.size() / 2);
        setrlimit(RLIMIT_FSIZE, &limite);
        const RuntimeError::Error erro = F_GravarCopia::Grava_Arquivo_Copia(pastaCnpj(), nome, nova);
        setrlimit(RLIMIT_FSIZE, &anterior);
        std::signal(SIGXFSZ, sinal);

        QCOMPARE(erro.number, RuntimeError::DiskFull);
        QCOMPARE(Arquivos(pastaCnpj()), QStringList{nome});
        QCOMPARE(Le(pastaCnpj() + "/" + nome), antiga);
    }

    // The program is killed while it writes (by the file size limit's
    // signal): the old copy is whole and no temporary file is left.
    void a_kill_during_the_write()
    {
        const int d = Declaracao_Fixture();
        const QByteArray antiga = copiaAntiga(d);
        const QString nome = QFileInfo(unicaCopia()).fileName();
        const QByteArray nova = F_GravarCopia::Monta_Copia(d);
        const pid_t filho = fork();
        QVERIFY(filho >= 0);
        if (filho == 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limite{rlim_t(nova.size() / 2), rlim_t(nova.size() / 2)};
            setrlimit(RLIMIT_FSIZE, &limite);
            F_GravarCopia::Grava_Arquivo_Copia(pastaCnpj(), nome, nova);
            _exit(0);
        }
        int estado = 0;
        QCOMPARE(waitpid(filho, &estado, 0), filho);
        QVERIFY(WIFSIGNALED(estado));
        QCOMPARE(WTERMSIG(estado), SIGXFSZ);
        QCOMPARE(Arquivos(pastaCnpj()), QStringList{nome});
        QCOMPARE(Le(pastaCnpj() + "/" + nome), antiga);
    }

    // A unit without room for the copy, and a new CNPJ folder, which needs
    // 512 bytes more: "001230", nothing written.
    void a_full_disk()
    {
        const int d = Declaracao_Fixture();
        const qsizetype tamanho = F_GravarCopia::Monta_Copia(d).size();
        DiskSpace::setSource([&](const QString &) { return DiskSpace::Space{double(tamanho) + 100, 1e9, true}; });
        F_GravarCopia::Grava_Copias(destino->path(), {d});
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY(respostas->pedidos[0].texto.startsWith("Não há espaço suficiente em " + destino->path()));
        QCOMPARE(respostas->pedidos[0].estilo, MessageService::vbYesNo + MessageService::vbCritical);
        QVERIFY(!QFileInfo::exists(pastaCnpj()));

        DiskSpace::setSource([&](const QString &) { return DiskSpace::Space{double(tamanho) + 512, 1e9, true}; });
        respostas->pedidos.clear();
        F_GravarCopia::Grava_Copias(destino->path(), {d});
        QCOMPARE(respostas->textos(), QStringList{"Declaração copiada com sucesso."});
        QCOMPARE(Le(unicaCopia()).size(), tamanho);
    }

    // The destination on an optical or a read-only unit (as a mount table of
    // the test's own says) is refused; nothing is written.
    void a_unit_that_cannot_be_written_data()
    {
        QTest::addColumn<QString>("dispositivo");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("opcoes");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("optical") << "/dev/sr0" << "iso9660" << "ro"
                                 << "Unidade de CDROM selecionada. Impossível Gravar cópia de segurança nesta unidade.";
        QTest::newRow("read-only") << "/dev/vdb" << "ext4" << "ro,relatime" << "Permissão negada.";
    }

    void a_unit_that_cannot_be_written()
    {
        QFETCH(QString, dispositivo);
        QFETCH(QString, tipo);
        QFETCH(QString, opcoes);
        QFETCH(QString, mensagem);
        QFile tabela(destino->path() + "/mounts");
        QVERIFY(tabela.open(QIODevice::WriteOnly));
        tabela.write(QString("/dev/vda / ext4 rw 0 0\n%1 %2 %3 %4 0 0\n")
                         .arg(dispositivo, destino->path(), tipo, opcoes)
                         .toUtf8());
        tabela.close();
        MountTable::setSources(MountTable::Sources{tabela.fileName(), destino->path() + "/sys"});
        const int d = Declaracao_Fixture();
        F_GravarCopia::Grava_Copias(destino->path(), {d});
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY2(respostas->pedidos[0].texto.startsWith(mensagem), qPrintable(respostas->pedidos[0].texto));
        QCOMPARE(respostas->pedidos[0].icone(), MessageService::vbCritical);
        QVERIFY(!QFileInfo::exists(pastaCnpj()));
        QVERIFY(!F_GravarCopia::Troca_Unidade_Destino(destino->path()) == (tipo == u"iso9660"));
    }

    // A destination the program may not write, whose CNPJ folder must be
    // made: the box names the refusal of that folder, once, and no folder
    // is left.
    void a_protected_destination()
    {
        const int d = Declaracao_Fixture();
        {
            PastaProtegida protegida(destino->path());
            if (!protegida.ok())
                QSKIP("the folder cannot be made read-only here");
            F_GravarCopia::Grava_Copias(destino->path(), {d});
        }
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY2(respostas->pedidos[0].texto.startsWith("Permissão negada."), qPrintable(respostas->pedidos[0].texto));
        QCOMPARE(respostas->pedidos[0].icone(), MessageService::vbCritical);
        QVERIFY(!QFileInfo::exists(pastaCnpj()));
        QCOMPARE(VarPublica::Quantidade_Copias, 0);
    }

    // The destination removed while the run composes the second copy: the
    // failure names the folder gone, and nothing of that copy is written.
    // A destination gone before the run is said once for all the copies.
    void a_folder_removed_mid_run()
    {
        const int d = Declaracao_Fixture();
        const int outra = Declaracao_Teste::Insere({"Nu_CNPJ=22333444000155"});
        QTemporaryDir outroDestino;
        const QString pasta = outroDestino.path() + "/Copias";
        QVERIFY(QDir().mkdir(pasta));
        double livre = 1e9;
        F_GravarCopia::Grava_Copia_Declaracao(pasta, d, livre, 0, 2);
        QVERIFY(QFileInfo::exists(pasta + "/11222333"));
        // The folder goes while the second declaration is composed.
        Janela_Com_Passo remove(2, [&] { QDir(pasta).removeRecursively(); });
        F_GravarCopia::Grava_Copia_Declaracao(pasta, outra, livre, 1, 2, &remove);
        QVERIFY(!QFileInfo::exists(pasta));
        QCOMPARE(respostas->pedidos.size(), 1);
        const QString ausente = "A pasta de destino não existe mais: foi removida, ou a sua unidade retirada.\r\n"
                                "A cópia de segurança desta declaração não foi gravada.";
        QCOMPARE(respostas->pedidos[0].texto, ausente);
        QCOMPARE(respostas->pedidos[0].detalhe, pasta);
        QCOMPARE(respostas->pedidos[0].icone(), MessageService::vbCritical);

        respostas->pedidos.clear();
        F_GravarCopia::Grava_Copias(pasta, {d, outra});
        QCOMPARE(respostas->textos(),
                 QStringList{ausente + "\r\nA gravação foi interrompida: as declarações seguintes não foram copiadas."});
        QVERIFY(!QFileInfo::exists(pasta));
        QCOMPARE(VarPublica::Copia_Interrompida, 0);   // the dialog stays open for another folder
    }

    // A declaration deleted since it was listed: its message, no file.
    void a_declaration_deleted_since_listed()
    {
        const int d = Declaracao_Fixture();
        QVERIFY(Banco::Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {d}));
        copia(d);
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY(respostas->pedidos[0].texto.startsWith("A declaração escolhida não está mais armazenada"));
        QVERIFY(!QFileInfo::exists(pastaCnpj()));
    }

    // Cancel while the copy is composed abandons that declaration only: the
    // run goes on with the next, and the last one copied says so, naming the
    // one not copied.
    void cancel_during_the_composition()
    {
        const int d = Declaracao_Fixture();
        const int outra = Declaracao_Teste::Insere({"Nu_CNPJ=22333444000155"});
        Janela_Com_Passo janela(3, [] { VarPublica::Copia_Atual_Cancelada = -1; });
        F_GravarCopia::Grava_Copias(destino->path(), {d, outra}, &janela);
        QCOMPARE(respostas->textos(),
                 (QStringList{"Gravação da cópia de segurança atual cancelada.",
                              "Declaração copiada com sucesso:\r\nMetalurgica Horizonte Ltda (CNPJ 22.333.444/0001-55, "
                              "2010, Original)\r\n\r\nNão foi copiada a declaração:\r\nPADARIA D'ÁVILA LTDA (CNPJ "
                              "11.222.333/0001-81, 2010, Original)"}));
        QVERIFY(!QFileInfo::exists(pastaCnpj()));
        QCOMPARE(Arquivos(destino->path() + "/22333444").size(), 1);
        QVERIFY(janela.legendas.contains("lblCGC: 22.333.444/0001-55"));
        QCOMPARE(VarPublica::Copia_Atual_Cancelada, 0);
    }

    // The copy goes into a folder named after the CNPJ root, which the user
    // never chose: the notice says where it is, the file of one copy, the
    // folders of several.
    void the_notice_says_where_the_copies_are()
    {
        const int d = Declaracao_Fixture();
        F_GravarCopia::Grava_Copias(destino->path(), {d});
        QCOMPARE(respostas->textos(), QStringList{"Declaração copiada com sucesso."});
        QCOMPARE(respostas->pedidos[0].detalhe, "A cópia foi gravada no arquivo:\n" + unicaCopia());

        const int outra = Declaracao_Teste::Insere({"Nu_CNPJ=22333444000155"});
        respostas->pedidos.clear();
        respostas->responde(MessageService::vbYes);   // the copy of the first one is replaced
        F_GravarCopia::Grava_Copias(destino->path(), {d, outra});
        QCOMPARE(respostas->pedidos.last().texto, QString("Declarações copiadas com sucesso."));
        QCOMPARE(respostas->pedidos.last().detalhe,
                 "As cópias foram gravadas nas pastas:\n" + pastaCnpj() + "\n" + destino->path() + "/22333444");

        respostas->pedidos.clear();
        F_GravarCopia::Grava_Copias(destino->path(), {outra});
        QCOMPARE(respostas->pedidos.last().detalhe,
                 "A cópia foi gravada no arquivo:\n" + destino->path() + "/22333444/"
                     + Arquivos(destino->path() + "/22333444").value(0));
    }

    // A failure with more declarations to come asks whether to go on: No
    // stops the run there.
    void a_failure_before_the_last()
    {
        const int d = Declaracao_Fixture();
        const int outra = Declaracao_Teste::Insere({"Nu_CNPJ=22333444000155"});
        QVERIFY(Banco::Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {d}));
        respostas->responde(MessageService::vbNo);
        F_GravarCopia::Grava_Copias(destino->path(), {d, outra});
        QCOMPARE(respostas->pedidos.size(), 1);
        QVERIFY(respostas->pedidos[0].texto.endsWith("\r\n\r\nDeseja continuar com a gravação da cópia de segurança?"));
        QCOMPARE(respostas->pedidos[0].estilo, MessageService::vbYesNo + MessageService::vbInformation);
        QCOMPARE(VarPublica::Copia_Interrompida, -1);
        QVERIFY(Arquivos(destino->path()).isEmpty() && QDir(destino->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_F_GravarCopia)
#include "tst_F_GravarCopia.moc"
