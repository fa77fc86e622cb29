#include "Confere_Arquivo_Entrega.h"
#include "Declaracao_Entrega_Teste.h"
#include "../../benchmarks/Declaracao_Maxima.h"

#include "delivery/F_GravarDeclaracao_Entrega.h"
#include "delivery/F_GravarDeclaracao_Recibo.h"
#include "delivery/Geral_Entrega.h"
#include "foundation/Geral.h"
#include "foundation/RetornaDados.h"
#include "platform/MountTable.h"
#include "platform/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <functional>
#include <utility>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace F_GravarDeclaracao;
using Confere_Arquivo_Entrega::Confere_Arquivo;

namespace {

// The delivery dialog as the writer sees it: the place chosen, and all it was told.
class Painel_Registro : public Painel_Gravacao
{
public:
    QString unidade;
    QStringList legendas;
    QList<double> barras;
    QStringList locais;
    int cessoes = 0;

    QString Unidade() const override { return unidade; }
    void Cede_Vez() override { ++cessoes; }
    void Legenda(const QString &texto) override { legendas << texto; }
    void Barra(double valor) override { barras << valor; }
    void Local(const QString &texto) override { locais << texto; }
};

QByteArray Le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

mode_t Modo(const QString &caminho)
{
    struct stat s {};
    return ::stat(QFile::encodeName(caminho).constData(), &s) == 0 ? (s.st_mode & 07777) : 0;
}

// The panel of a writing that is to be stopped once the first sheet is in
// the temporary file.
class Painel_Interrompido : public Painel_Registro
{
public:
    std::function<void()> aoGravarFicha;
    void Barra(double valor) override
    {
        Painel_Registro::Barra(valor);
        if (valor > 0 && aoGravarFicha)
            std::exchange(aoGravarFicha, nullptr)();
    }
};

QByteArray Registro(const QList<QByteArray> &linhas, const QByteArray &inicio)
{
    for (const QByteArray &l : linhas)
        if (l.startsWith(inicio))
            return l;
    return {};
}

}

class tst_F_GravarDeclaracao_Entrega : public Declaracao_Entrega_Teste
{
    Q_OBJECT

    Painel_Registro painel;

    QString Pasta_Gravadas() const { return VarPublica::Pasta_Aplicativo + "/Declaracoes Gravadas"; }
    QString Caminho_Normal() const
    {
        return Pasta_Gravadas() + "/11222333000181-KOVA-2011-2010-ORIGI/11222333000181-KOVA-2011-2010-ORIGI.dec";
    }

    bool Grava(const QString &unidade = QString())
    {
        painel = Painel_Registro();
        painel.unidade = unidade.isEmpty() ? VarPublica::Pasta_Aplicativo : unidade;
        return GravarDisqueteQTA(chave, painel);
    }

    // The lines of the open declaration's file written to the program folder, checked.
    QList<QByteArray> Grava_Conferido()
    {
        if (!Grava()) {
            qWarning() << caixas->textos();
            return {};
        }
        QString falha;
        const QList<QByteArray> linhas = Confere_Arquivo(Le(Caminho_Normal()), falha);
        if (linhas.isEmpty())
            qWarning() << falha;
        return linhas;
    }

    static QStringList Entradas(const QString &pasta)
    {
        return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // A line of a sheet at a quarter (value column 1): in the quarter's row, made when missing.
    void Linha(int ficha, int linha, int trimestre, double valor)
    {
        const QString tabela = VarPublica::Tabela_Ficha[ficha];
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa(QString("SELECT COUNT(*) FROM %1 WHERE In_Declaracao = ? AND In_Trimestre = ? AND "
                                       "In_Coluna = 1").arg(tabela),
                               {chave, trimestre}, &q));
        QVERIFY(q.next());
        if (q.value(0).toInt() == 0)
            Define_Linha(ficha, linha, trimestre, valor);
        else
            QVERIFY(Banco::Executa(QString("UPDATE %1 SET Linha_%2 = ? WHERE In_Declaracao = ? AND In_Trimestre = ? "
                                           "AND In_Coluna = 1").arg(tabela).arg(linha, 2, 10, QLatin1Char('0')),
                                   {valor, chave, trimestre}));
    }

    int Novas_Caixas(qsizetype desde) const { return int(caixas->pedidos.size() - desde); }

    // What a writing killed in a child process left: whether the child
    // reached the moment, the entries of the declaration's folder then, and
    // the files of that folder the child held open.
    struct Interrupcao
    {
        bool parou = false;
        QStringList entradas;
        QStringList abertos;
    };

    // Writes the declaration in a child process and kills it once its first
    // sheet is in the temporary file, or, when nomeado, once the temporary
    // file has its name just before the rename.
    Interrupcao Mata_Gravacao(bool nomeado)
    {
        const QString pasta = QFileInfo(Caminho_Normal()).path();
        Interrupcao r;
        int canal[2];
        if (::pipe(canal) != 0)
            return r;
        const pid_t filho = ::fork();
        if (filho == 0) {
            ::close(canal[0]);
            const auto avisa_e_espera = [&] {
                const char sinal = 'x';
                if (::write(canal[1], &sinal, 1) != 1)
                    ::_exit(4);
                for (;;)
                    ::pause();
            };
            Painel_Interrompido parado;
            parado.unidade = VarPublica::Pasta_Aplicativo;
            if (nomeado)
                ProgramFiles::PendingFile::aoNomear = [&](const QString &) { avisa_e_espera(); };
            else
                parado.aoGravarFicha = avisa_e_espera;
            GravarDisqueteQTA(chave, parado);
            ::_exit(3);
        }
        ::close(canal[1]);
        char sinal = 0;
        r.parou = filho > 0 && ::read(canal[0], &sinal, 1) == 1;
        ::close(canal[0]);
        if (r.parou) {
            r.entradas = Entradas(pasta);
            const QDir descritores(QString("/proc/%1/fd").arg(filho));
            for (const QString &fd : descritores.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
                QByteArray alvo(4096, '\0');
                const ssize_t n =
                    ::readlink(QFile::encodeName(descritores.filePath(fd)).constData(), alvo.data(), size_t(alvo.size()));
                const QString texto = n > 0 ? QFile::decodeName(alvo.left(n)) : QString();
                if (texto.startsWith(pasta + '/'))
                    r.abertos << texto;
            }
        }
        if (filho > 0) {
            ::kill(filho, SIGKILL);
            int estado = 0;
            ::waitpid(filho, &estado, 0);
        }
        return r;
    }

private slots:
    // The modes the tests expect are those of the usual umask.
    void initTestCase() { ::umask(022); }

    void init()
    {
        Prepara();
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        Abre_Declaracao();
        Gravacao_Cancelada = false;
    }
    void cleanup() { Encerra(); }

    void formata_double_rec_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("two decimals") << 1234.5 << "1234,50";
        QTest::newRow("zero") << 0.0 << "0,00";
        QTest::newRow("half a cent rounds away from zero") << 0.005 << "0,01";
        QTest::newRow("a cent below zero") << -0.01 << "000000000000000";
        QTest::newRow("largest amount of a declaration") << 999999999999.99 << "999999999999,99";
        QTest::newRow("beyond the range: refused") << 1e13 << "";
    }
    void formata_double_rec()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        const std::optional<QString> formatado = Formata_Double_Rec(valor);
        QCOMPARE(formatado.value_or(QString()), texto);
    }

    // A whole file read as bytes by the independent check, its name, place,
    // flags, list of sheets and the dialog's progress.
    void grava_arquivo_completo()
    {
        const QString fiscal = QString(100, u'0') + QString(128, u'1');
        const QString valor = QString(200, u'1') + QString(28, u'0');
        QVERIFY(Banco::Executa("INSERT INTO PARAMETROS_FISCAIS VALUES (?, ?, ?)", {chave, fiscal, valor}));
        QVERIFY(Banco::Executa("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
                               "Nu_CPF_Representante, No_Email_Representante) VALUES (?, ?, ?, ?)",
                               {chave, "José da Silva", "12345678909", "Jose@Exemplo.com.br"}));
        const QList<QByteArray> linhas = Grava_Conferido();
        QVERIFY(!linhas.isEmpty());
        QVERIFY(Geral::Valida_Arquivo_Entrega(Caminho_Normal()));
        QCOMPARE(Entradas(QFileInfo(Caminho_Normal()).path()), QStringList{QFileInfo(Caminho_Normal()).fileName()});

        QCOMPARE(Registro(linhas, "R80").mid(24, 228), fiscal.toLatin1());
        QCOMPARE(Registro(linhas, "R81").mid(24, 228), valor.toLatin1());
        QCOMPARE(Registro(linhas, "R80").size(), 252 + 10);
        const QByteArray r88 = Registro(linhas, "R88");
        QCOMPARE(r88.size(), 304 + 10);
        QVERIFY(r88.mid(24).startsWith("01  "));
        const QByteArray rec003 = Registro(linhas, "REC003");
        QCOMPARE(rec003.mid(6, 14), QByteArray("JOSE DA SILVA "));
        QCOMPARE(rec003.mid(196, 23), QByteArray("JOSE@EXEMPLO.COM.BR    "));
        QCOMPARE(F_ImprimirRecibo::Recibo_Representante.No_Email_Representante, QString("jose@exemplo.com.br"));

        // The bar only goes forward, and ends at 100.
        QVERIFY(!painel.barras.isEmpty());
        for (qsizetype i = 1; i < painel.barras.size(); ++i)
            QVERIFY(painel.barras[i] >= painel.barras[i - 1]);
        QCOMPARE(painel.barras.last(), 100.0);
        QCOMPARE(painel.legendas, (QStringList{"Gravando Declaração para Entrega à QTA",
                                                "Verificando pendências da declaração"}));
        // The place is told as it stands on the disk, a folder a line.
        QCOMPARE(painel.locais.value(0), "A declaração será gravada no arquivo:\n" + Pasta_Gravadas()
                                             + "\n/11222333000181-KOVA-2011-2010-ORIGI"
                                               "\n/11222333000181-KOVA-2011-2010-ORIGI.dec\n");
        QCOMPARE(int(Modo(Caminho_Normal())), 0644);
        QCOMPARE(caixas->pedidos.size(), 1);
        QCOMPARE(caixas->pedidos[0].texto, QString("O Recibo será impresso somente após a transmissão da declaração."));
        QCOMPARE(VarPublica::Operacao_Corrente, QString("Gravar Disquete para QTA"));
        QCOMPARE(VarPublica::Rotina_Corrente, QString("(GravarDisqueteQTA)"));
    }

    // The panel that told the place closes with the notice: the notice names
    // the file written, whole, under its text.
    void o_aviso_final_diz_o_arquivo_gravado()
    {
        QVERIFY(Grava());
        QVERIFY(QFileInfo::exists(Caminho_Normal()));
        QCOMPARE(caixas->pedidos.size(), 1);
        const MessageService::Pedido &aviso = caixas->pedidos[0];
        QCOMPARE(aviso.texto, QString("O Recibo será impresso somente após a transmissão da declaração."));
        QCOMPARE(aviso.icone(), int(MessageService::vbInformation));
        QCOMPARE(aviso.detalhe, "A declaração foi gravada no arquivo:\n" + Caminho_Normal());
    }

    void sem_parametros_fiscais_nao_ha_r80_r81()
    {
        const QList<QByteArray> linhas = Grava_Conferido();
        QVERIFY(!linhas.isEmpty());
        QVERIFY(Registro(linhas, "R80").isEmpty());
        QVERIFY(Registro(linhas, "R81").isEmpty());
        // Without a representative the block carries blanks.
        QCOMPARE(Registro(linhas, "REC003").mid(6, 305), QByteArray(305, ' '));
    }

    void nome_retificadora_especial_com_evento()
    {
        QVERIFY(Banco::Executa("UPDATE DECLARACAO SET In_Situacao_Declaracao = '1', In_Retificadora = '1', "
                               "In_Evento = '1', Da_Evento = '30062010', Nu_RecDecRetificada = '123456789012' "
                               "WHERE In_Declaracao = ?",
                               {chave}));
        Banco::Carrega_Declaracao_Por_Id(chave);
        const QString evento = RetornaDados::Obtem_Nome_Situacao("1", 2).trimmed();
        QVERIFY(!evento.isEmpty());
        const QString nome = "11222333000181-KOVA-2011-2011-RETIF-" + evento + ".dec";
        QCOMPARE(Nome_Arquivo_Entrega(), nome);
        QCOMPARE(Pasta_Declaracao(), nome.chopped(4) + "-30062010");
    }

    // Asked before the file is replaced; a receipt beside it, or any other
    // entry, leaves everything as it was, deleting nothing.
    void perguntas_da_pasta_da_declaracao()
    {
        QVERIFY(Grava());
        const QByteArray primeiro = Le(Caminho_Normal());
        const QString pasta = QFileInfo(Caminho_Normal()).path();

        qsizetype antes = caixas->pedidos.size();
        caixas->responde(MessageService::vbNo);
        QVERIFY(!Grava());
        QCOMPARE(Novas_Caixas(antes), 1);
        QVERIFY(caixas->pedidos.last().texto.startsWith("A declaração já foi gravada neste local."));
        QCOMPARE(Le(Caminho_Normal()), primeiro);

        QVERIFY(Banco::Executa("UPDATE DECLARACAO SET No_Nome_Empresarial = 'Outra Razao Ltda' WHERE In_Declaracao = ?",
                               {chave}));
        antes = caixas->pedidos.size();
        caixas->responde(MessageService::vbYes);
        QVERIFY(Grava());
        QCOMPARE(Novas_Caixas(antes), 2);
        const QByteArray segundo = Le(Caminho_Normal());
        QVERIFY(segundo != primeiro);
        QVERIFY(segundo.contains("OUTRA RAZAO LTDA"));

        QFile recibo(pasta + "/11222333000181-KOVA-2011-2010-ORIGI.rec");
        QVERIFY(recibo.open(QIODevice::WriteOnly));
        recibo.close();
        antes = caixas->pedidos.size();
        QVERIFY(!Grava());
        QCOMPARE(Novas_Caixas(antes), 1);
        QVERIFY(caixas->pedidos.last().texto.contains("recibo de entrega"));
        QCOMPARE(caixas->pedidos.last().icone(), MessageService::vbCritical);
        QCOMPARE(Le(Caminho_Normal()), segundo);
        QVERIFY(recibo.remove());

        for (const char *vizinho : {".dex", ".de1"}) {
            QFile f(pasta + "/11222333000181-KOVA-2011-2010-ORIGI" + vizinho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("guardado");
        }
        antes = caixas->pedidos.size();
        caixas->responde(MessageService::vbCancel);
        QVERIFY(!Grava());
        QCOMPARE(Novas_Caixas(antes), 1);
        QVERIFY(caixas->pedidos.last().texto.contains(QDir::toNativeSeparators(pasta)));
        QCOMPARE(Le(Caminho_Normal()), segundo);
        QCOMPARE(Le(pasta + "/11222333000181-KOVA-2011-2010-ORIGI.dex"), QByteArray("guardado"));
        QCOMPARE(Le(pasta + "/11222333000181-KOVA-2011-2010-ORIGI.de1"), QByteArray("guardado"));
        QCOMPARE(Entradas(pasta).size(), 3);
    }

    // A removable medium by a fixture mount table: written at its root when
    // empty; any other entry asks to change the medium.
    void midia_removivel()
    {
        QTemporaryDir raiz;
        const QString ponto = raiz.path() + "/pen";
        QVERIFY(QDir().mkpath(ponto));
        const QString disco = raiz.path() + "/sys/devices/usb1/block/sdb";
        QVERIFY(QDir().mkpath(disco + "/sdb1"));
        QFile removivel(disco + "/removable");
        QVERIFY(removivel.open(QIODevice::WriteOnly));
        removivel.write("1\n");
        removivel.close();
        QVERIFY(QDir().mkpath(raiz.path() + "/sys/class/block"));
        QVERIFY(QFile::link(disco + "/sdb1", raiz.path() + "/sys/class/block/sdb1"));
        QFile tabela(raiz.path() + "/mounts");
        QVERIFY(tabela.open(QIODevice::WriteOnly));
        tabela.write(("/dev/vda / ext4 rw 0 0\n/dev/sdb1 " + ponto + " vfat rw 0 0\n").toUtf8());
        tabela.close();
        const MountTable::Sources anteriores = MountTable::setSources({tabela.fileName(), raiz.path() + "/sys"});

        QCOMPARE(Unidades_Gravacao(), (QStringList{ponto, VarPublica::Pasta_Aplicativo}));
        const bool gravou = Grava(ponto);
        const QStringList entradas = Entradas(ponto);
        QFile outro(ponto + "/outro.txt");
        outro.open(QIODevice::WriteOnly);
        outro.close();
        const qsizetype antes = caixas->pedidos.size();
        caixas->responde(MessageService::vbCancel);
        const bool regravou = Grava(ponto);
        MountTable::setSources(anteriores);

        QVERIFY(gravou);
        QCOMPARE(entradas, QStringList{"11222333000181-KOVA-2011-2010-ORIGI.dec"});
        QVERIFY(!regravou);
        QCOMPARE(Novas_Caixas(antes), 1);
        QVERIFY(caixas->pedidos.last().texto.startsWith("A unidade escolhida contém outros arquivos"));
        QVERIFY(!Gravacao_Cancelada);
    }

    void local_ilegivel_pergunta_e_cancela()
    {
        QTemporaryDir raiz;
        const QString sumido = raiz.path() + "/retirada";
        caixas->responde(MessageService::vbRetry);
        caixas->responde(MessageService::vbCancel);
        QVERIFY(!Grava(sumido));
        QCOMPARE(caixas->pedidos.size(), 2);
        QCOMPARE(caixas->pedidos[0].botoes(), MessageService::vbRetryCancel);
        QVERIFY(Gravacao_Cancelada);
        QVERIFY(!QFileInfo::exists(sumido));
    }

    // Whatever stops the writing after the temporary file was opened leaves
    // the earlier file byte for byte and no temporary file.
    void falha_preserva_o_arquivo_anterior()
    {
        QVERIFY(Grava());
        const QByteArray anterior = Le(Caminho_Normal());
        const QString pasta = QFileInfo(Caminho_Normal()).path();

        // The header refuses a character outside the file's set: the version
        // text goes into the header alone.
        VarPublica::Complemento_Versao = "#  ";
        caixas->responde(MessageService::vbYes);
        QVERIFY(!Grava());
        QVERIFY(caixas->pedidos.last().texto.contains("Header"));
        QCOMPARE(Le(Caminho_Normal()), anterior);
        QCOMPARE(Entradas(pasta).size(), 1);

        // A body record refused by the record writer (a size the record cannot have).
        VarPublica::Complemento_Versao = "   ";
        QVERIFY(Banco::Executa("UPDATE DIC_FICHAS SET Nu_Tamanho_Registro = 5 WHERE Nu_Ficha = '01'"));
        caixas->responde(MessageService::vbYes);
        QVERIFY(!Grava());
        QVERIFY(caixas->pedidos.last().texto.contains("tamanho inválido"));
        QCOMPARE(Le(Caminho_Normal()), anterior);
        QCOMPARE(Entradas(pasta).size(), 1);
    }

    // The disk fills part of the way through the file (the file size limit
    // of the process stops the write there, as a full disk does): the full
    // disk is said at once, with Retry and Cancel, and the file written
    // before stays whole.
    void disco_cheio_durante_a_gravacao()
    {
        QVERIFY(Grava());
        const QByteArray anterior = Le(Caminho_Normal());
        const QString pasta = QFileInfo(Caminho_Normal()).path();
        const qsizetype antes = caixas->pedidos.size();
        caixas->responde(MessageService::vbYes);
        caixas->responde(MessageService::vbCancel);

        rlimit limiteAnterior{};
        getrlimit(RLIMIT_FSIZE, &limiteAnterior);
        const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = limiteAnterior;
        limite.rlim_cur = rlim_t(anterior.size() / 2);
        setrlimit(RLIMIT_FSIZE, &limite);
        const bool gravou = Grava();
        setrlimit(RLIMIT_FSIZE, &limiteAnterior);
        std::signal(SIGXFSZ, sinal);

        QVERIFY(!gravou);
        QCOMPARE(Novas_Caixas(antes), 2);
        QVERIFY(caixas->pedidos[antes].texto.startsWith("A declaração já foi gravada neste local."));
        QVERIFY2(caixas->pedidos.last().texto.startsWith("Não há espaço suficiente na unidade."),
                 qPrintable(caixas->pedidos.last().texto));
        QCOMPARE(caixas->pedidos.last().botoes(), MessageService::vbRetryCancel);
        QCOMPARE(Le(Caminho_Normal()), anterior);
        QCOMPARE(Entradas(pasta).size(), 1);
    }

    // A protected folder that holds the file written before: replacing it is
    // asked once per write, however often the refusal is retried.
    void pasta_protegida_pergunta_uma_vez()
    {
        QVERIFY(Grava());
        const QByteArray anterior = Le(Caminho_Normal());
        const QString pasta = QFileInfo(Caminho_Normal()).path();
        const qsizetype antes = caixas->pedidos.size();
        caixas->responde(MessageService::vbYes);
        caixas->responde(MessageService::vbRetry);
        caixas->responde(MessageService::vbRetry);
        caixas->responde(MessageService::vbCancel);
        bool gravou = true;
        {
            PastaProtegida protegida(pasta);
            if (!protegida.ok())
                QSKIP("the folder cannot be made read-only here");
            gravou = Grava();
        }
        QVERIFY(!gravou);
        const QStringList textos = caixas->textos().mid(antes);
        QCOMPARE(textos.size(), 4);
        QVERIFY(textos[0].startsWith("A declaração já foi gravada neste local."));
        for (const QString &texto : textos.mid(1))
            QVERIFY2(texto.startsWith("Permissão negada."), qPrintable(texto));
        QCOMPARE(Le(Caminho_Normal()), anterior);
        QCOMPARE(Entradas(pasta).size(), 1);
    }

    // The largest declaration with more IPI establishments, the lists of its
    // last establishment refilled to the count wanted: 99,998 records before
    // the trailer are refused and leave the file written before; 99,997 write.
    void capacidade_de_registros()
    {
        Declaracao_Maxima_Bm::Dimensoes dimensoes;
        dimensoes.estabelecimentos = 20;
        chave = Declaracao_Maxima_Bm::Declaracao_Maxima(dimensoes);
        QSqlQuery q(Banco::db());
        QVERIFY(Banco::Executa("SELECT MAX(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?",
                               {chave}, &q));
        QVERIFY(q.next());
        const int estabelecimento = q.value(0).toInt();
        q.finish();
        const char *tabelas[] = {"IPI_REMETENTE_DESTINATARIO_MERC_INS", "IPI_ENTRADAS_SAIDAS_MERC_INS"};
        for (const char *tabela : tabelas)
            QVERIFY(Banco::Executa(QString("DELETE FROM %1 WHERE In_Seq_Estabelecimento = ?").arg(tabela),
                                   {estabelecimento}));
        // Rows of the establishment's lists of sheets 23 to 26, one record each.
        int linhas[4] = {};
        const auto acrescenta = [&](int quantidade) {
            for (int f = 0; f < 4 && quantidade > 0; ++f) {
                const int n = std::min(quantidade, 999 - linhas[f]);
                if (n == 0)
                    continue;
                QVERIFY(Banco::Executa(QString("INSERT INTO %1 (In_Seq_Estabelecimento, In_Ficha, N) WITH RECURSIVE "
                                               "c(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM c WHERE i < ?) "
                                               "SELECT ?, ?, i FROM c").arg(tabelas[f % 2]),
                                       {linhas[f] + 1, linhas[f] + n, estabelecimento, QString::number(23 + f)}));
                linhas[f] += n;
                quantidade -= n;
            }
            QCOMPARE(quantidade, 0);
        };
        QString falha;
        const auto registros = [&]() -> int {
            const QList<QByteArray> linhas = Confere_Arquivo(Le(Caminho_Normal()), falha);
            return linhas.isEmpty() ? -1 : Registro(linhas, "T9").mid(21, 5).toInt() - 2;
        };

        QVERIFY2(Grava(), qPrintable(caixas->textos().join("|")));
        const int inicial = registros();
        QVERIFY2(inicial > 0 && inicial <= 98000, qPrintable(falha + QString::number(inicial)));
        acrescenta(98000 - inicial);
        caixas->responde(MessageService::vbYes);
        QVERIFY2(Grava(), qPrintable(caixas->textos().join("|")));
        QCOMPARE(registros(), 98000);
        const QByteArray anterior = Le(Caminho_Normal());
        const QString pasta = QFileInfo(Caminho_Normal()).path();

        acrescenta(1998);
        caixas->responde(MessageService::vbYes);
        QVERIFY(!Grava());
        QCOMPARE(caixas->pedidos.last().texto, QString("Quantidade de registros excede a capacidade."));
        QCOMPARE(Le(Caminho_Normal()), anterior);
        QCOMPARE(Entradas(pasta).size(), 1);

        QVERIFY(Banco::Executa("DELETE FROM IPI_REMETENTE_DESTINATARIO_MERC_INS WHERE In_Seq_Estabelecimento = ? "
                               "AND In_Ficha = '23' AND N = 1",
                               {estabelecimento}));
        caixas->responde(MessageService::vbYes);
        QVERIFY2(Grava(), qPrintable(caixas->textos().join("|")));
        QCOMPARE(registros(), 99997);
        // The dialog was let repaint all along the writing, not only between sheets.
        QVERIFY(painel.cessoes >= 99997 / Arquivo_Entrega::Registros_Por_Vez);
        QCOMPARE(Registro(Linhas(Le(Caminho_Normal())), "T9").mid(21, 5), QByteArray("99999"));
        QVERIFY(Geral::Valida_Arquivo_Entrega(Caminho_Normal()));
    }

    // A program folder whose path has lower case, blanks and accents, and
    // whose folder of written declarations was made in another case: the
    // label tells the path that exists, and the file is written there.
    void local_mostrado_e_o_caminho_real()
    {
        const QString raiz = programa->pasta() + "/Programas Fiscais/kova 2011 declaração";
        QVERIFY(QDir().mkpath(raiz + "/DECLARACOES GRAVADAS"));
        VarPublica::Pasta_Aplicativo = raiz;
        QVERIFY(Grava());
        const QString pasta = raiz + "/DECLARACOES GRAVADAS/11222333000181-KOVA-2011-2010-ORIGI";
        const QString arquivo = pasta + "/11222333000181-KOVA-2011-2010-ORIGI.dec";
        QVERIFY(QFileInfo(arquivo).isFile());
        QCOMPARE(int(Modo(arquivo)), 0644);
        QStringList linhas = painel.locais.value(0).split(u'\n');
        QCOMPARE(linhas.takeFirst(), QString("A declaração será gravada no arquivo:"));
        QCOMPARE(linhas.join(QString()), arquivo);
        QVERIFY(!QFileInfo::exists(raiz + "/Declaracoes Gravadas"));
    }

    // A file of the declaration's name in another case is the declaration's
    // file: asked about, then replaced by the file in the name's own case.
    void arquivo_com_outra_caixa_e_substituido()
    {
        QVERIFY(Grava());
        const QString pasta = QFileInfo(Caminho_Normal()).path();
        const QString maiusculo = pasta + "/11222333000181-KOVA-2011-2010-ORIGI.DEC";
        QVERIFY(QFile::rename(Caminho_Normal(), maiusculo));
        const qsizetype antes = caixas->pedidos.size();
        caixas->responde(MessageService::vbYes);
        QVERIFY(Grava());
        QVERIFY(caixas->pedidos[antes].texto.startsWith("A declaração já foi gravada neste local."));
        QCOMPARE(Entradas(pasta), QStringList{QFileInfo(Caminho_Normal()).fileName()});
        QVERIFY(Geral::Valida_Arquivo_Entrega(Caminho_Normal()));
    }

    // A child process writing the file is killed while its temporary file
    // exists: unnamed while the sheets are written, then named just before
    // it is put in place. The next writing leaves the final file alone in the
    // folder, with an ordinary file's mode.
    void morte_durante_a_gravacao_nao_deixa_temporario()
    {
        const QString pasta = QFileInfo(Caminho_Normal()).path();

        // Killed while the sheets are written: the file is open, and nameless.
        const Interrupcao escrevendo = Mata_Gravacao(false);
        QVERIFY(escrevendo.parou);
        QVERIFY2(escrevendo.abertos.size() == 1 && escrevendo.abertos[0].startsWith(pasta + '/')
                     && escrevendo.abertos[0].endsWith(" (deleted)"),
                 qPrintable(escrevendo.abertos.join('|')));
        QVERIFY(escrevendo.entradas.isEmpty());
        QVERIFY(Entradas(pasta).isEmpty());
        QVERIFY(Grava());
        QCOMPARE(Entradas(pasta), QStringList{QFileInfo(Caminho_Normal()).fileName()});
        const QByteArray gravado = Le(Caminho_Normal());

        // Killed with the temporary file named beside the earlier file. The
        // child answers the replacement question from its own copy of the
        // answers; this process's copy keeps the Yes for the next writing.
        caixas->responde(MessageService::vbYes);
        const Interrupcao nomeado = Mata_Gravacao(true);
        QVERIFY(nomeado.parou);
        QCOMPARE(nomeado.entradas.size(), 2);
        QVERIFY(nomeado.entradas.contains(QFileInfo(Caminho_Normal()).fileName()));
        const QStringList restos = Entradas(pasta).filter(QRegularExpression("^\\.kova-gravacao-"));
        QCOMPARE(restos.size(), 1);
        QCOMPARE(Le(Caminho_Normal()), gravado);

        QVERIFY(Grava());
        QCOMPARE(Entradas(pasta), QStringList{QFileInfo(Caminho_Normal()).fileName()});
        QVERIFY(Geral::Valida_Arquivo_Entrega(Caminho_Normal()));
        QCOMPARE(int(Modo(Caminho_Normal())), 0644);
    }

    void chave_inexistente()
    {
        QVERIFY(!GravarDisqueteQTA(chave + 1000, painel));
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY(!QFileInfo::exists(Pasta_Gravadas() + "/11222333000181-KOVA-2011-2010-ORIGI"));
    }

    // ---------------------------------------------------------------- the block

    void bloco_forma_1_qualificacao_2()
    {
        QVERIFY(Banco::Executa("UPDATE DECLARACAO SET In_Qualificacao_PJ = '2' WHERE In_Declaracao = ?", {chave}));
        Linha(12, 17, 1, 1234.5);
        Linha(12, 18, 2, 10.0);
        Linha(12, 19, 4, -5.0);
        Linha(12, 21, 1, 777.0);   // another qualification's line
        const QList<QByteArray> linhas = Grava_Conferido();
        QVERIFY(!linhas.isEmpty());
        const QByteArray rec001 = Registro(linhas, "REC001");
        QCOMPARE(rec001.size(), 606 + 10);
        const auto celula = [&](int g, int q) { return rec001.mid(6 + 60 * (g - 1) + 15 * (q - 1), 15); };
        QCOMPARE(celula(1, 1), QByteArray("1234,50        "));
        QCOMPARE(celula(1, 2), QByteArray("0,00           "));
        QCOMPARE(celula(2, 2), QByteArray("10,00          "));
        QCOMPARE(celula(3, 4), QByteArray("000000000000000"));
        QCOMPARE(celula(5, 1), QByteArray("0,00           "));
        const QByteArray id = Registro(linhas, "KOVA2011");
        QCOMPARE(id.size(), 286 + 10);
        QCOMPARE(id.mid(42, 12), QByteArray(12, ' '));
        QCOMPARE(id.mid(8, 14), QByteArray("11222333000181"));
        // The base and the identifier are the header's.
        const Registro_Fixo header = Registro_Fixo::Le(tpHeaderDeclaracao, QString::fromLatin1(linhas[0]));
        QCOMPARE(QString::fromLatin1(id.mid(248, 2)), header.Campo("Co_Tipo_Base"));
        QCOMPARE(QString::fromLatin1(id.mid(250, 14)), header.Campo("Va_Base"));
        QCOMPARE(QString::fromLatin1(id.mid(264, 14)), header.Campo("Nu_Identificador"));
        QCOMPARE(Registro(linhas, "REC002").mid(381, 15), "0" + header.Campo("Va_Base").toLatin1());
    }

    void bloco_forma_2_com_isencao()
    {
        QVERIFY(Banco::Executa("UPDATE DECLARACAO SET In_Forma_Tributacao = '2', In_Isencao_Reducao = '1' "
                               "WHERE In_Declaracao = ?",
                               {chave}));
        Banco::Carrega_Declaracao_Por_Id(chave);
        Linha(14, 73, 1, 1.0);
        Linha(14, 75, 1, 3.0);
        Linha(14, 76, 1, 2.0);
        Linha(14, 34, 1, 99.0);
        const QList<QByteArray> linhas = Grava_Conferido();
        QVERIFY(!linhas.isEmpty());
        const QByteArray rec001 = Registro(linhas, "REC001");
        QCOMPARE(rec001.mid(6, 15), QByteArray("1,00           "));
        QCOMPARE(rec001.mid(66, 15), QByteArray("2,00           "));
        QCOMPARE(rec001.mid(126, 15), QByteArray("3,00           "));
    }

    void bloco_formas_8_e_9_so_zeros()
    {
        for (const char *forma : {"8", "9"}) {
            QVERIFY(Banco::Executa("UPDATE DECLARACAO SET In_Forma_Tributacao = ? WHERE In_Declaracao = ?",
                                   {forma, chave}));
            Banco::Carrega_Declaracao_Por_Id(chave);
            Linha(12, 21, 1, 5.0);
            F_ImprimirRecibo::Recibo_Valores = {};
            caixas->responde(MessageService::vbYes);
            QVERIFY2(Grava(), qPrintable(caixas->textos().join('|')));
            const QList<QByteArray> linhas = Linhas(Le(Caminho_Normal()));
            const QByteArray rec001 = Registro(linhas, "REC001");
            const QByteArray rec002 = Registro(linhas, "REC002");
            for (int c = 0; c < 40; ++c)
                QCOMPARE(rec001.mid(6 + 15 * c, 15), QByteArray("0,00           "));
            for (int c = 0; c < 25; ++c)
                QCOMPARE(rec002.mid(6 + 15 * c, 15), QByteArray("0,00           "));
        }
    }

    void bloco_saldo_ipi_so_devedores_positivos()
    {
        const int e = Declaracao_Teste::Insere_Estabelecimento(chave, "000101");
        const QString sql = "INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, "
                            "In_Credor_Devedor, Linha_04) VALUES (?, ?, '01', ?, ?)";
        QVERIFY(Banco::Executa(sql, {e, "01", "2", 100.25}));
        QVERIFY(Banco::Executa(sql, {e, "02", "2", 0.75}));
        QVERIFY(Banco::Executa(sql, {e, "03", "1", 50.0}));    // creditor
        QVERIFY(Banco::Executa(sql, {e, "04", "2", -30.0}));   // not positive
        // The side stored by another hand with blanks is the side the
        // verification reads (a debtor's, not a creditor's).
        QVERIFY(Banco::Executa(sql, {e, "05", "2 ", 1.0}));
        QVERIFY(Banco::Executa(sql, {e, "06", " 2", 2.0}));
        QVERIFY(Banco::Executa(sql, {e, "07", "1 ", 7.0}));    // creditor
        const QList<QByteArray> linhas = Grava_Conferido();
        QVERIFY(!linhas.isEmpty());
        QCOMPARE(Registro(linhas, "REC002").mid(366, 15), QByteArray("104,00         "));
    }
};

QTEST_GUILESS_MAIN(tst_F_GravarDeclaracao_Entrega)
#include "tst_F_GravarDeclaracao_Entrega.moc"
