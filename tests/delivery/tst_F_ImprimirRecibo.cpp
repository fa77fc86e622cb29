/*
 * Builds declarations and receipts byte by byte, has LerRecibo read them, and checks that it
 * either prints the receipt with the right data or refuses with the right box. initTestCase() has
 * the real writer produce one declaration, whose bytes and control value the tests reuse; each
 * test puts it, intact or damaged, in a folder with a receipt from Linhas_Rec or Arquivo_Bin.
 * Check values are computed here apart from the program's own routines, so a mistake there cannot
 * hide itself. Results are read from Recibo_Lido, caixas and relatorios. Recibo_Lido outlives a
 * reading, which is why several tests read a good receipt before the one under test.
 */
#include "Declaracao_Entrega_Teste.h"
#include "../../benchmarks/Declaracao_Maxima.h"

#include "delivery/F_GravarDeclaracao_Entrega.h"
#include "delivery/F_ImprimirRecibo.h"
#include "foundation/Geral.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <zlib.h>

using namespace F_ImprimirRecibo;

namespace {

// One name serves for the declaration's folder, its file and its receipt; the tests of names
// depart from it one piece at a time.
const QString Base = QStringLiteral("11222333000181-KOVA-2011-2010-ORIGI");
const QByteArray Cnpj = "11222333000181";

// The check values of the files, computed here with zlib alone.
quint32 Crc(quint32 inicial, const QByteArray &bytes)
{
    // Giving an earlier result as inicial continues it: Crc(Crc(0, a), b) equals Crc(0, a + b).
    // The running values below are built this way.
    return quint32(crc32(inicial, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

QByteArray Dez(quint32 v)
{
    // The largest 32-bit value, 4294967295, has ten digits, so nothing is ever cut. Smaller ones
    // get leading zeros: 1234 becomes "0000001234".
    return QByteArray::number(v).rightJustified(10, '0');
}

// Puts a text at 1-based columns of a line, which grows with blanks as needed.
void Poe(QByteArray &linha, int coluna, const QByteArray &texto)
{
    // Text of 10 characters at column 158 needs a line of at least 167. Once that is so, the
    // replacement has the length of what it covers, and the columns after it do not move.
    if (linha.size() < coluna - 1 + texto.size())
        linha = linha.leftJustified(coluna - 1 + texto.size(), ' ');
    linha.replace(coluna - 1, texto.size(), texto);
}

QByteArray Junta(const QList<QByteArray> &linhas)
{
    // The last line gets its CR LF too, and an empty list gives an empty file.
    QByteArray saida;
    for (const QByteArray &l : linhas)
        saida += l + "\r\n";
    return saida;
}

QList<QByteArray> Separa(const QByteArray &arquivo)
{
    // The reverse of Junta, for files that end in CR LF: the split leaves one empty piece after
    // the last line feed, which is dropped, and each line then loses its carriage return.
    QList<QByteArray> linhas = arquivo.split('\n');
    linhas.removeLast();
    for (QByteArray &l : linhas)
        l.chop(1);
    return linhas;
}

// Seals the lines of a delivery file as a writer would: every record's check
// value, the running value stored in R9 and, as the header's control value,
// the running value after T9; the header's check value over the file name's
// root, ".DEC" and its text.
QList<QByteArray> Sela(QList<QByteArray> linhas)
{
    // The running value starts at the second line, because the header holds the result and cannot
    // be part of it.
    quint32 corrente = 0;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        QByteArray texto = linhas[i].chopped(10);
        // R9 stores the value reached by the records before it, so it has to be filled in before
        // its own text is added to the sum.
        if (texto.startsWith("R9"))
            Poe(texto, 158, Dez(corrente));
        const QByteArray hash = Dez(Crc(0, texto));
        // The ten digits of the check value are summed as well as the text, so the running value
        // covers each whole record except its CR LF.
        corrente = Crc(Crc(corrente, texto), hash);
        linhas[i] = texto + hash;
        // Taken right after T9; records that follow still change the running value but not the one
        // in the header. Text placed before T9, on the other hand, is covered by it.
        if (texto.startsWith("T9"))
            Poe(linhas[0], 102, Dez(corrente));
    }
    const QByteArray cabecalho = linhas[0].chopped(10);
    // The header comes last because the loop has just written its columns 102 to 111, which this
    // check value covers. mid(21, 8) is columns 22 to 29 of the header itself.
    linhas[0] = cabecalho + Dez(Crc(0, cabecalho.mid(21, 8) + ".DEC" + cabecalho));
    return linhas;
}

// A ".rec" receipt as the receiving side writes it.
struct Rec
{
    // In the reception date the year comes last, whereas the dates of the fine line put it first.
    QByteArray data = "05052011";
    QByteArray hora = "143000";
    // The defaults name no place of reception: the code and the suffix are blank.
    QByteArray tipo = "1", codigo = "  ", sufixo = "   ";
    // Filled to the 14 columns of its field; a shorter number has to be given with its trailing
    // blanks, as in "12345678909   ".
    QByteArray ni = QByteArray(14, ' ');
    // Its presence decides the shape of the receipt: three lines without it, four with it, and a
    // different mark on the last line.
    QByteArray multa;            // the 252 characters of the fine line; none without a fine
    int desvio = 0;              // added to the authentication
};

QByteArray Autenticacao(const QByteArray &controle, const QByteArray &data, const QByteArray &hora, int desvio = 0)
{
    // The sum runs over CNPJ, control value, date and time joined in this order, which ties a
    // receipt to one declaration. desvio is added to the finished number, so 1 gives a well-formed
    // but wrong authentication.
    return Dez(Crc(0, Cnpj + controle + data + hora) + quint32(desvio));
}

QList<QByteArray> Linhas_Rec(const Rec &r, const QByteArray &controle)
{
    QList<QByteArray> textos;
    QByteArray primeira = "KOVA2011" + Cnpj.left(8);
    // The texts are 16, 121, 252 for a fine, and 48 characters long, each followed by ten digits.
    // The lengths matter, since the reader refuses a line that is one character off.
    QByteArray segunda(121, ' ');
    Poe(segunda, 17, r.data);
    Poe(segunda, 25, r.hora);
    Poe(segunda, 60, Autenticacao(controle, r.data, r.hora, r.desvio));
    Poe(segunda, 72, r.tipo);
    Poe(segunda, 73, r.codigo);
    Poe(segunda, 75, r.sufixo);
    Poe(segunda, 78, r.ni);
    // For the first line the check value and the start of the running value are the same number,
    // so both are taken over primeira from zero.
    QList<QByteArray> linhas{primeira + Dez(Crc(0, primeira))};
    quint32 corrente = Crc(0, primeira);
    QList<QByteArray> resto{segunda};
    if (!r.multa.isEmpty())
        resto << r.multa;
    // The last line begins with "FM" after a fine line and with "TC" without one.
    resto << (r.multa.isEmpty() ? QByteArray("TC") : QByteArray("FM")).leftJustified(48, ' ');
    for (const QByteArray &texto : resto) {
        // Only the texts enter this running value, not the digits printed after them; the
        // declaration file, sealed by Sela, counts its digits too.
        corrente = Crc(corrente, texto);
        linhas << texto + Dez(corrente);
    }
    return linhas;
}

// A fine line of model 2: three months, R$ 1.234,56 before and R$ 617,28 after
// the reduction.
QByteArray Linha_Multa(const QByteArray &modelo = "2")
{
    // Full length from the start, so no Poe below makes it grow: the last field ends at column 245
    // and the rest stays blank.
    QByteArray m(252, ' ');
    Poe(m, 3, modelo);
    Poe(m, 4, "03");
    // Amounts are 14 digits with the last two for cents: 123456 stands for 1234,56, and 61728 at
    // column 29 for 617,28, half of it.
    Poe(m, 6, "00000000123456");
    Poe(m, 20, "0");
    Poe(m, 21, "20110630");
    Poe(m, 29, "00000000061728");
    Poe(m, 43, "20101231");
    Poe(m, 51, "20110531");
    Poe(m, 59, "12345678");
    // The three texts are padded with blanks by the spacing of the columns: 50 characters from 67,
    // 60 from 117 and 50 from 177. The reader is expected to keep that padding.
    Poe(m, 67, "BRASILIA");
    Poe(m, 117, "FULANO DE TAL");
    Poe(m, 177, "AUDITOR FISCAL");
    Poe(m, 227, "XXXXXXXX");
    Poe(m, 235, "0010100");
    Poe(m, 242, "9701");
    return m;
}

// A ".bin" receipt: the text stored by the receiving side's shift, then the
// check value of what is stored.
QByteArray Arquivo_Bin(const QByteArray &controle, const QByteArray &agente = "AGENTE01")
{
    // The pieces come to 8 + 28 + 10 + 8 + 10 = 64 characters, so the control value is the last
    // ten and the check value added below starts at offset 64. An agent of another length would
    // shift both.
    const QByteArray texto = agente + QByteArray("20110505143000LOTE001SP1ABCD") + "05/05/2011" + "14:30:00" + controle;
    QByteArray armazenado;
    // Characters 32 to 122 move 45 places round a circle of 91, so each has its own result in the
    // same range. 'A' (65) gives 33 + 45 = 78 and is stored as 110, 'n'; 'Z' (90) gives 103, which
    // wraps to 12 and is stored as 44, a comma.
    for (char c : texto)
        armazenado += char(32 + (uchar(c) - 32 + 45) % 91);
    // The sum is over the shifted characters, so a reader can check the line before it undoes the
    // shift.
    return armazenado + Dez(Crc(0, armazenado)) + "\r\n";
}

}

class tst_F_ImprimirRecibo : public Declaracao_Entrega_Teste
{
    Q_OBJECT

    // The declaration file as the writer wrote it, and its control value.
    QByteArray declaracao;
    // Ten digits from the header, kept as bytes because the receipts built here have to carry or
    // authenticate exactly this value.
    QByteArray controle;
    std::unique_ptr<QTemporaryDir> raiz;
    QList<int> relatorios;       // the report kind at each showing of the report window

    // A declaration's folder under "Declaracoes Gravadas", or a medium's root.
    QString Pasta(const QString &nome = Base) const
    {
        // Under this parent the folder's own name has to agree with the declaration's; names()
        // checks both sides of that rule.
        const QString pasta = raiz->path() + "/Declaracoes Gravadas/" + nome;
        // mkpath succeeds on a folder that already exists, so repeated calls in one test return
        // the same folder with its files.
        QDir().mkpath(pasta);
        return pasta;
    }
    QString Midia() const
    {
        // Lies outside "Declaracoes Gravadas", so its name is not compared with that of the
        // declaration.
        const QString pasta = raiz->path() + "/midia";
        QDir().mkpath(pasta);
        return pasta;
    }

    static void Escreve(const QString &caminho, const QByteArray &conteudo)
    {
        // An existing file is emptied first, so a shorter receipt leaves no tail of the one
        // written before.
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(conteudo), conteudo.size());
    }

    // A folder with the written declaration and the given receipt.
    QString Com_Recibo(const QByteArray &recibo, const QString &extensao = "rec")
    {
        // A second call in the same test overwrites both files. With another extension it would
        // leave the earlier receipt beside the new one, so the folder has to be cleared in
        // between.
        const QString pasta = Pasta();
        Escreve(pasta + "/" + Base + ".dec", declaracao);
        Escreve(pasta + "/" + Base + "." + extensao, recibo);
        return pasta;
    }

    // The message boxes shown, each as the code whose text it shows (the
    // text's beginning up to its first placeholder), or as its own text.
    QStringList Caixas() const
    {
        QStringList vistas;
        for (const MessageService::Pedido &p : caixas->pedidos) {
            QString visto = p.texto;
            for (const char *codigo : {"001125", "001205", "991206", "991207", "991208"}) {
                // The placeholders begin with "#" and are filled in when the box is shown, so only
                // the text before the first one can be compared.
                const QString inicio = Geral::Obtem_Mensagem(codigo).section(u'#', 0, 0);
                if (p.texto.startsWith(inicio))
                    visto = QString::fromLatin1(codigo);
            }
            vistas << visto;
        }
        return vistas;
    }

    // A refusal: that one box, critical, and no report.
    void Recusado(const QString &codigo)
    {
        // Comparing the whole list first also guarantees that there is a box to look at on the
        // next line, as a failed comparison returns at once.
        QCOMPARE(Caixas(), QStringList{codigo});
        QCOMPARE(caixas->pedidos[0].icone(), MessageService::vbCritical);
        QVERIFY(relatorios.isEmpty());
    }

    void Impresso()
    {
        QCOMPARE(Caixas(), QStringList());
        // One entry means one showing since the list was last cleared, and 2 is the report kind
        // set at that moment. Tests that read twice compare with {2, 2} instead.
        QCOMPARE(relatorios, QList<int>{2});
    }

private slots:
    void initTestCase()
    {
        // Order matters: the base class prepares its surroundings, then the dictionary is loaded
        // and a declaration opened, and the rows and amounts below are entered before the writer
        // runs.
        Prepara();
        Declaracao_Maxima_Bm::Carrega_Dicionario();
        Abre_Declaracao();
        // Mixed case and an accent are used on purpose: block_is_loaded() expects the file to hold
        // "JOSE DA SILVA" and an e-mail address in small letters.
        QVERIFY(Banco::Executa("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
                               "Nu_CPF_Representante, No_Email_Representante) VALUES (?, ?, ?, ?)",
                               {chave, "José da Silva", "12345678909", "Jose@Exemplo.com.br"}));
        // The one amount entered here. It comes back in the receipt's block as "1234,50" in
        // Va_Grupo[0][1], while the neighbouring values stay at "0,00".
        Define_Linha(12, 21, 2, 1234.5);
        // The smallest panel the writer accepts: it names the application folder as the drive,
        // which decides where the file is read back from below, and ignores the progress calls.
        struct : F_GravarDeclaracao::Painel_Gravacao
        {
            QString Unidade() const override { return VarPublica::Pasta_Aplicativo; }
            void Legenda(const QString &) override {}
            void Barra(double) override {}
            void Local(const QString &) override {}
        } painel;
        QVERIFY(F_GravarDeclaracao::GravarDisqueteQTA(chave, painel));
        QFile escrito(VarPublica::Pasta_Aplicativo + "/Declaracoes Gravadas/" + Base + "/" + Base + ".dec");
        QVERIFY(escrito.open(QIODevice::ReadOnly));
        declaracao = escrito.readAll();
        // Offset 101 is column 102, the place where Sela writes the control value.
        controle = declaracao.mid(101, 10);
        // mid returns less when the file is too short, so this stops the run before every later
        // test fails for the same reason.
        QCOMPARE(controle.size(), 10);
    }
    void cleanupTestCase() { Encerra(); }

    void init()
    {
        caixas.reset();     // the responder it replaced comes back before the next one is installed
        caixas = std::make_unique<ScriptedResponder>();
        raiz = std::make_unique<QTemporaryDir>();
        relatorios.clear();
        // Takes the place of the report window and notes the report kind at the moment of the
        // call, so a value set too late would show.
        Mostra_Janela_Relatorio = [this] { relatorios << VarPublica::Tipo_Relatorio; };
        // Starting from 0 makes sure that the 2 expected by Impresso() was set by the reading
        // under test.
        VarPublica::Tipo_Relatorio = 0;
        // Restored for each test because a row of damaged_declaration changes it.
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
    }
    // The function set in init() captures this object, so it is replaced by one that holds
    // nothing.
    void cleanup() { Mostra_Janela_Relatorio = [] {}; }

    // What the folder holds decides whether there is anything to read.
    void entries_data()
    {
        // Up to three entries are accepted and a fourth is refused, even a hidden one. With a
        // declaration and another file there must be a receipt, but a declaration alone is printed
        // without one.
        QTest::addColumn<QStringList>("entradas");      // "dec", "rec", other file names, folders ending "/"
        QTest::addColumn<QString>("caixa");             // the code shown; empty: the receipt is printed
        QTest::newRow("declaration, receipt and a third file") << QStringList{"dec", "rec", "leia-me.txt"} << "";
        QTest::newRow("a fourth entry") << QStringList{"dec", "rec", "leia-me.txt", "outro.txt"} << "001125";
        QTest::newRow("a hidden fourth entry") << QStringList{"dec", "rec", "leia-me.txt", ".oculto"} << "001125";
        QTest::newRow("no declaration file") << QStringList{"rec"} << "001125";
        QTest::newRow("two entries, no receipt") << QStringList{"dec", "notas.txt"} << "001125";
        QTest::newRow("a folder named as a receipt") << QStringList{"dec", "x.rec/"} << "001125";
        QTest::newRow("two declaration files") << QStringList{"dec", "22333444000181-KOVA-2011-2010-ORIGI.dec"}
                                               << "001125";
        QTest::newRow("the declaration alone") << QStringList{"dec"} << "";
    }
    void entries()
    {
        QFETCH(QStringList, entradas);
        QFETCH(QString, caixa);
        const QString pasta = Pasta();
        for (const QString &e : entradas) {
            if (e == u"dec")
                Escreve(pasta + "/" + Base + ".dec", declaracao);
            else if (e == u"rec")
                Escreve(pasta + "/" + Base + ".rec", Junta(Linhas_Rec(Rec(), controle)));
            else if (e.endsWith(u'/'))
                QVERIFY(QDir().mkpath(pasta + "/" + e));
            else
                Escreve(pasta + "/" + e, "x");
        }
        LerRecibo(pasta);
        if (caixa.isEmpty()) {
            Impresso();
        } else {
            Recusado(caixa);
            // The folder is passed without a closing separator, and the box is expected to show it
            // with one.
            QVERIFY(caixas->pedidos[0].texto.contains(pasta + "/"));
        }
        QCOMPARE(VarPublica::Rotina_Corrente, QString("(LerRecibo)"));
    }

    void empty_folder_says_so()
    {
        // A folder with nothing in it has its own message, unlike the folders refused with 001125.
        const QString pasta = Pasta();
        LerRecibo(pasta);
        QCOMPARE(caixas->pedidos.size(), 1);
        QCOMPARE(caixas->pedidos[0].texto, pasta + "/ não contém declaração.");
        QCOMPARE(caixas->pedidos[0].titulo, QString("Imprimir Recibo"));
        QCOMPARE(caixas->pedidos[0].icone(), MessageService::vbCritical);
        QVERIFY(relatorios.isEmpty());
    }

    // The declaration's file and folder names, and the receipt's.
    void names_data()
    {
        QTest::addColumn<bool>("midia");
        QTest::addColumn<QString>("pasta");      // the declaration's folder, when not on a medium
        QTest::addColumn<QString>("dec");
        QTest::addColumn<QString>("rec");
        QTest::addColumn<QString>("caixa");
        const QString dec = Base + ".dec";
        // Both file names agree with each other here, so the refusal can come only from the letter
        // in the CNPJ.
        QTest::newRow("a CNPJ that is not 14 digits") << true << "" << "1122233300018X-KOVA-2011-2010-ORIGI.dec"
                                                      << "1122233300018X-KOVA-2011-2010-ORIGI.rec" << "001205";
        // A date after the usual name is accepted in the folder's name alone; the files keep the
        // plain name.
        QTest::newRow("folder with the event date") << false << Base + "-30062011" << dec << Base + ".rec" << "";
        QTest::newRow("folder of another name") << false << "11222333000181-KOVA-2011-2010-RETIF" << dec
                                                << Base + ".rec" << "001205";
        QTest::newRow("a medium's root bears no name") << true << "" << dec << Base + ".rec" << "";
        // Two names are good for a receipt: that of the declaration, or the first eight digits of
        // the CNPJ. Case does not matter in either.
        QTest::newRow("receipt named by the CNPJ root") << false << Base << dec << "11222333.REC" << "";
        QTest::newRow("receipt name in upper case") << false << Base << dec << (Base + ".REC").toUpper() << "";
        QTest::newRow("receipt of another name") << false << Base << dec << "22333444.rec" << "991208";
        QTest::newRow("declaration extension in upper case") << false << Base << Base + ".DEC" << Base + ".rec"
                                                             << "";
    }
    void names()
    {
        QFETCH(bool, midia);
        QFETCH(QString, pasta);
        QFETCH(QString, dec);
        QFETCH(QString, rec);
        QFETCH(QString, caixa);
        const QString unidade = midia ? Midia() : Pasta(pasta);
        Escreve(unidade + "/" + dec, declaracao);
        Escreve(unidade + "/" + rec, Junta(Linhas_Rec(Rec(), controle)));
        LerRecibo(unidade);
        if (caixa.isEmpty()) {
            Impresso();
            // A declaration without a receipt is printed as well, so printing alone proves little.
            // The ending "REC" shows that the receipt was found and read.
            QVERIFY(Recibo_Lido.Recepcao.Autenticacao_Recibo.endsWith(u"REC"));
        } else {
            Recusado(caixa);
        }
    }

    // What the declaration file's block holds is what the printout gets.
    void block_is_loaded()
    {
        LerRecibo(Com_Recibo(Junta(Linhas_Rec(Rec(), controle))));
        Impresso();
        QCOMPARE(Recibo_Lido.Recepcao.Valor_Controle, QString::fromLatin1(controle));
        // The control value and the block are also copied to variables outside Recibo_Lido, and
        // the two have to agree.
        QCOMPARE(VarPublica::Valor_Controle, QString::fromLatin1(controle));
        QVERIFY(Recibo_Lido.Recibo_Identificacao.startsWith(QString("KOVA2011") + QString::fromLatin1(Cnpj)));
        QCOMPARE(Recibo_Lido.Recibo_Identificacao.size(), 286);
        QCOMPARE(User_Types_Public::Recibo_Identificacao, Recibo_Lido.Recibo_Identificacao);
        QCOMPARE(Recibo_Lido.Recibo_Representante.No_Representante, QString("JOSE DA SILVA"));
        QCOMPARE(Recibo_Lido.Recibo_Representante.Nu_CPF_Representante, QString("12345678909"));
        QCOMPARE(Recibo_Lido.Recibo_Representante.No_Email_Representante, QString("jose@exemplo.com.br"));
        QCOMPARE(Recibo_Representante.No_Email_Representante, QString("jose@exemplo.com.br"));
        QCOMPARE(Recibo_Lido.Recibo_Valores.Va_Grupo[0][1], QString("1234,50"));
        QCOMPARE(Recibo_Lido.Recibo_Valores.Va_Grupo[0][0], QString("0,00"));
        QCOMPARE(Recibo_Lido.Recibo_Valores.Va_IR_Estimativa[11], QString("0,00"));
        // This amount is kept as the file has it, 15 characters with leading zeros, unlike the
        // values above, which are already formatted with a comma.
        QVERIFY(Recibo_Lido.Recibo_Valores.Va_Base.startsWith(u'0'));
        QCOMPARE(Recibo_Lido.Recibo_Valores.Va_Base.size(), 15);
    }

    // Bytes above 127 of the block are read as the file's code page has them.
    void block_text_in_the_files_code_page()
    {
        QList<QByteArray> linhas = Separa(declaracao);
        // The new name is padded to the 13 bytes of the old one, so that nothing of "JOSE DA
        // SILVA" remains behind it.
        for (QByteArray &l : linhas)
            if (l.startsWith("REC003"))
                Poe(l, 7, "JO\xc3O A\xc7\xc3O    ");     // "JOÃO AÇÃO" in Windows-1252, over "JOSE DA SILVA"
        LerRecibo([&] {
            const QString pasta = Pasta();
            // Changing the name spoils the check values, so the lines are sealed again; otherwise
            // the file would be refused as damaged before its text mattered.
            Escreve(pasta + "/" + Base + ".dec", Junta(Sela(linhas)));
            return pasta;
        }());
        Impresso();
        QCOMPARE(Recibo_Lido.Recibo_Representante.No_Representante, QString("JOÃO AÇÃO"));
    }

    // Each change is made to the writer's file; "sealed" changes get every
    // check value and running value written anew, so that only the structure
    // is wrong.
    void damaged_declaration_data()
    {
        QTest::addColumn<QString>("dano");
        QTest::newRow("one character of a record") << "caractere";
        QTest::newRow("one character of the block") << "caractere bloco";
        QTest::newRow("R9's stored running value") << "r9";
        QTest::newRow("a block record missing") << "sem REC002";
        QTest::newRow("a block record doubled") << "REC001 dobrado";
        QTest::newRow("a record after the block") << "depois do bloco";
        QTest::newRow("block before the trailer") << "bloco antes";
        QTest::newRow("header of another exercise year") << "ano";
        QTest::newRow("header alone") << "so cabecalho";
        QTest::newRow("empty file") << "vazio";
        QTest::newRow("cut inside a line") << "cortado";
        QTest::newRow("last line without CR LF") << "sem fecho";
        QTest::newRow("line feeds alone") << "so LF";
        QTest::newRow("a check value of letters") << "letras";
    }
    void damaged_declaration()
    {
        QFETCH(QString, dano);
        QList<QByteArray> linhas = Separa(declaracao);
        // Finds the first line with the given beginning. The result is used as an index without a
        // check, so the beginnings asked for must exist in the writer's file.
        const auto indice = [&](const char *inicio) {
            for (qsizetype i = 0; i < linhas.size(); ++i)
                if (linhas[i].startsWith(inicio))
                    return i;
            return qsizetype(-1);
        };
        QByteArray arquivo;
        if (dano == u"caractere") {
            // Choosing between two digits guarantees that the character really changes, whatever
            // the writer put there. The line is not sealed again, so its check value no longer
            // fits.
            linhas[1][30] = linhas[1][30] == '1' ? '2' : '1';
        } else if (dano == u"caractere bloco") {
            // The name starts at index 6, after "REC003", so this turns the S of "JOSE" into an X.
            linhas[indice("REC003")][8] = 'X';
        } else if (dano == u"r9") {
            // Everything is sealed first, then the stored running value is replaced and the check
            // value of that one line renewed. R9 is then correct in itself and wrong only about
            // the records before it.
            linhas = Sela(linhas);
            QByteArray &r9 = linhas.last();
            Poe(r9, 158, "0000000001");
            r9 = r9.chopped(10) + Dez(Crc(0, r9.chopped(10)));
        } else if (dano == u"sem REC002") {
            linhas.removeAt(indice("REC002"));
            linhas = Sela(linhas);
        } else if (dano == u"REC001 dobrado") {
            linhas.insert(indice("REC001"), linhas[indice("REC001")]);
            linhas = Sela(linhas);
        } else if (dano == u"depois do bloco") {
            linhas << linhas[indice("R01")];
            linhas = Sela(linhas);
        } else if (dano == u"bloco antes") {
            // The block, which runs to the end of the file, is moved in front of T9. Sealing comes
            // afterwards, so the header's control value covers the block too and the sums agree
            // with the wrong order.
            const QList<QByteArray> bloco = linhas.mid(indice("KOVA2011"));
            linhas = linhas.mid(0, indice("KOVA2011"));
            const QByteArray t9 = linhas.takeLast();
            linhas << bloco << t9;
            linhas = Sela(linhas);
        } else if (dano == u"ano") {
            // The file stays intact here; it is the program's exercise year that no longer matches
            // the one in the header.
            VarPublica::Ano_Exercicio = QStringLiteral("2012");
        } else if (dano == u"so cabecalho") {
            linhas = linhas.mid(0, 1);
        } else if (dano == u"letras") {
            // Ten letters keep the length of the line right, so what fails is the reading of the
            // check value as a number.
            linhas[2] = linhas[2].chopped(10) + "ABCDEFGHIJ";
        }
        // The remaining kinds of damage concern line ends and the length of the file, so they are
        // applied to the joined bytes.
        arquivo = Junta(linhas);
        if (dano == u"vazio")
            arquivo.clear();
        else if (dano == u"cortado")
            arquivo.chop(40);
        else if (dano == u"sem fecho")
            arquivo.chop(2);
        else if (dano == u"so LF")
            arquivo.replace("\r\n", "\n");
        const QString pasta = Pasta();
        Escreve(pasta + "/" + Base + ".dec", arquivo);
        // The receipt is a good one for this declaration, so a refusal can come from the
        // declaration alone.
        Escreve(pasta + "/" + Base + ".rec", Junta(Linhas_Rec(Rec(), controle)));
        LerRecibo(pasta);
        Recusado("991206");
    }

    // The reception data and the fine, exactly as the receipt wrote them.
    void rec_without_fine()
    {
        Rec r;
        r.ni = "12345678909   ";
        LerRecibo(Com_Recibo(Junta(Linhas_Rec(r, controle))));
        Impresso();
        const tpRecepcao &p = Recibo_Lido.Recepcao;
        QCOMPARE(p.Data_Recepcao, QString("05052011"));
        QCOMPARE(p.Hora_Recepcao, QString("143000"));
        QCOMPARE(p.NI_Certificado, QString("12345678909   "));
        // The .rec file does not carry this name; for this kind of receipt the reader supplies it.
        QCOMPARE(p.Agente_Recepcao, QString("VELTRA"));
        QCOMPARE(p.Dados_Recepcao_Bin, QString());
        // The authentication is kept with a suffix telling the kind of receipt, "REC" here and
        // "BIN" for the other.
        QCOMPARE(p.Autenticacao_Recibo,
                 QString::fromLatin1(Autenticacao(controle, "05052011", "143000")) + "REC");
        // "0" is how the absence of a fine is recorded, so code that uses it needs no separate
        // flag.
        QCOMPARE(Recibo_Lido.Multa_Atraso.In_Modelo, QString("0"));
    }

    void rec_with_fine()
    {
        Rec r;
        r.multa = Linha_Multa();
        LerRecibo(Com_Recibo(Junta(Linhas_Rec(r, controle))));
        Impresso();
        const tpMultaAtraso &m = Recibo_Lido.Multa_Atraso;
        QCOMPARE(m.In_Modelo, QString("2"));
        QCOMPARE(m.Nu_Meses_Atraso, QString("03"));
        // The raw value counts ten-thousandths: 1234,56 times 10 000 is 12 345 600, and 617,28
        // gives 6 172 800.
        QCOMPARE(m.Va_Multa_Minima, Valor::deBruto(12'345'600));
        QCOMPARE(m.In_Multa_Minima, QString("0"));
        QCOMPARE(m.Da_Vencimento, QString("20110630"));
        QCOMPARE(m.Va_Multa, Valor::deBruto(6'172'800));
        QCOMPARE(m.Da_Periodo_Apuracao, QString("20101231"));
        QCOMPARE(m.Da_Prazo_Entrega, QString("20110531"));
        QCOMPARE(m.Nu_Matricula, QString("12345678"));
        // Texts keep the blanks of their columns, 50, 60 and 50 characters, and are not trimmed on
        // loading.
        QCOMPARE(m.No_Local, QString("BRASILIA").leftJustified(50, u' '));
        QCOMPARE(m.No_Responsavel, QString("FULANO DE TAL").leftJustified(60, u' '));
        QCOMPARE(m.No_Cargo, QString("AUDITOR FISCAL").leftJustified(50, u' '));
        QCOMPARE(m.Ds_Campo_227, QString("XXXXXXXX"));
        QCOMPARE(m.Co_Unidade, QString("0010100"));
        QCOMPARE(m.Co_Municipio, QString("9701"));
    }

    void empty_fine_line_is_no_fine()
    {
        // An empty line still gives a result, with zero amounts and with texts made of blanks in
        // their full widths. No result at all means a line that cannot be read, as with the letter
        // in the amount below.
        const std::optional<tpMultaAtraso> m = Carrega_Multa_Atraso(QString());
        QVERIFY(m);
        QCOMPARE(m->In_Modelo, QString("0"));
        QCOMPARE(m->Va_Multa, Valor());
        QCOMPARE(m->Va_Multa_Minima, Valor());
        QCOMPARE(m->No_Responsavel, QString(60, u' '));
        QCOMPARE(m->Co_Municipio, QString(4, u' '));
        QByteArray letras = Linha_Multa();
        Poe(letras, 29, "0000000006172X");
        QVERIFY(!Carrega_Multa_Atraso(QString::fromLatin1(letras)));
    }

    void damaged_rec_data()
    {
        // The digit that ends a name is the index of the line damaged: 0 identification, 1
        // reception, 2 fine, 3 last. The receipt used has a fine, so all four exist.
        QTest::addColumn<QString>("dano");
        QTest::newRow("line 1 one character short") << "curta 0";
        QTest::newRow("line 2 one character long") << "longa 1";
        QTest::newRow("fine line one character short") << "curta 2";
        QTest::newRow("last line one character long") << "longa 3";
        QTest::newRow("check value of line 1") << "valor 0";
        QTest::newRow("running value of line 2") << "valor 1";
        QTest::newRow("running value of the fine line") << "valor 2";
        QTest::newRow("running value of the last line") << "valor 3";
        QTest::newRow("a line after the last") << "depois";
        QTest::newRow("line feeds alone") << "so LF";
        QTest::newRow("last line without CR LF") << "sem fecho";
        QTest::newRow("authentication off by one") << "autenticacao";
        QTest::newRow("a date of letters") << "data";
        QTest::newRow("a fine amount of letters") << "valor da multa";
        QTest::newRow("a receipt of another declaration") << "outro controle";
    }
    void damaged_rec()
    {
        QFETCH(QString, dano);
        // A good receipt read first: a refused one leaves none of its reception behind.
        LerRecibo(Com_Recibo(Junta(Linhas_Rec(Rec(), controle))));
        Impresso();
        // The good reading has left a report entry, and Recusado() must count what the second
        // reading does and nothing else.
        relatorios.clear();
        caixas->pedidos.clear();

        Rec r;
        r.multa = Linha_Multa();
        // A place, a certificate number and a fine are given so that the fields expected to be
        // empty after the refusal would hold something if this receipt had been accepted.
        r.tipo = "2";
        r.codigo = "SP";
        r.sufixo = "001";
        r.ni = "12345678909   ";
        QByteArray controleRecibo = controle;
        // Linhas_Rec computes its sums after these values are set. A wrong authentication, a date
        // with a letter or another control value therefore sits in lines whose check values are
        // correct, and has to be caught by its meaning.
        if (dano == u"autenticacao")
            r.desvio = 1;
        else if (dano == u"data")
            r.data = "0505201A";
        else if (dano == u"valor da multa")
            Poe(r.multa, 29, "0000000006172X");
        else if (dano == u"outro controle")
            controleRecibo = "0123456789";
        QList<QByteArray> linhas = Linhas_Rec(r, controleRecibo);
        const int linha = dano.right(1).toInt();
        if (dano.startsWith(u"curta"))
            linhas[linha].remove(5, 1);
        else if (dano.startsWith(u"longa"))
            linhas[linha].insert(5, ' ');
        else if (dano.startsWith(u"valor"))
            linhas[linha][linhas[linha].size() - 1] = linhas[linha].endsWith('0') ? '1' : '0';
        else if (dano == u"depois")
            linhas << linhas.last();
        QByteArray arquivo = Junta(linhas);
        if (dano == u"so LF")
            arquivo.replace("\r\n", "\n");
        else if (dano == u"sem fecho")
            arquivo.chop(2);
        LerRecibo(Com_Recibo(arquivo));
        Recusado("991207");
        const tpRecepcao &p = Recibo_Lido.Recepcao;
        QCOMPARE(p.Autenticacao_Recibo, QString());
        QCOMPARE(p.Data_Recepcao, QString());
        QCOMPARE(p.Hora_Recepcao, QString());
        QCOMPARE(p.Agente_Recepcao, QString());
        QCOMPARE(p.NI_Certificado, QString());
        QCOMPARE(p.Local_Recepcao, QString());
        QCOMPARE(Recibo_Lido.Multa_Atraso.In_Modelo, QString("0"));
    }

    void empty_rec_prints_without_reception()
    {
        // A receipt file without a single byte is not taken as damaged: the declaration is printed
        // as if it stood alone, and the control value still comes from the declaration.
        LerRecibo(Com_Recibo(QByteArray()));
        Impresso();
        QCOMPARE(Recibo_Lido.Recepcao.Autenticacao_Recibo, QString());
        QCOMPARE(Recibo_Lido.Recepcao.Valor_Controle, QString::fromLatin1(controle));
    }

    void place_data()
    {
        // A place is named for type 2 with a code and in no other case here. It is code plus
        // suffix, "SP" and "001" giving "SP001", except that suffix 999 is left out and gives
        // "SP".
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<QByteArray>("codigo");
        QTest::addColumn<QByteArray>("sufixo");
        QTest::addColumn<QString>("local");
        QTest::newRow("type 1") << QByteArray("1") << QByteArray("SP") << QByteArray("001") << "";
        QTest::newRow("type 2, suffix 999") << QByteArray("2") << QByteArray("SP") << QByteArray("999") << "SP";
        QTest::newRow("type 2, suffix 001") << QByteArray("2") << QByteArray("SP") << QByteArray("001") << "SP001";
        QTest::newRow("type 2 without a code") << QByteArray("2") << QByteArray("  ") << QByteArray("001") << "";
        QTest::newRow("type 3 with a code") << QByteArray("3") << QByteArray("SP") << QByteArray("001") << "";
    }
    void place()
    {
        QFETCH(QByteArray, tipo);
        QFETCH(QByteArray, codigo);
        QFETCH(QByteArray, sufixo);
        QFETCH(QString, local);
        // The receipt read before named a place: none of it may stay.
        Rec antes;
        antes.tipo = "2";
        antes.codigo = "RJ";
        antes.sufixo = "002";
        LerRecibo(Com_Recibo(Junta(Linhas_Rec(antes, controle))));
        QCOMPARE(Recibo_Lido.Recepcao.Local_Recepcao, QString("RJ002"));

        Rec r;
        r.tipo = tipo;
        r.codigo = codigo;
        r.sufixo = sufixo;
        LerRecibo(Com_Recibo(Junta(Linhas_Rec(r, controle))));
        // One entry for the receipt read beforehand and one for the receipt under test.
        QCOMPARE(relatorios, (QList<int>{2, 2}));
        QCOMPARE(Recibo_Lido.Recepcao.Local_Recepcao, local);
        // The three raw fields are kept as the file has them, blanks included, even when no place
        // is made from them.
        QCOMPARE(Recibo_Lido.Recepcao.Tipo_Local_Recepcao, QString::fromLatin1(tipo));
        QCOMPARE(Recibo_Lido.Recepcao.Codigo_Local_Recepcao, QString::fromLatin1(codigo));
        QCOMPARE(Recibo_Lido.Recepcao.Sufixo_Local_Recepcao, QString::fromLatin1(sufixo));
    }

    void bin_receipt()
    {
        // A fine read before does not outlive a ".bin" receipt, which carries none.
        Rec comMulta;
        comMulta.multa = Linha_Multa();
        LerRecibo(Com_Recibo(Junta(Linhas_Rec(comMulta, controle))));
        QCOMPARE(Recibo_Lido.Multa_Atraso.In_Modelo, QString("2"));
        // Without this the folder would hold the earlier .rec beside the new .bin. Com_Recibo
        // creates the folder again.
        QDir(Pasta()).removeRecursively();

        const QByteArray bin = Arquivo_Bin(controle);
        LerRecibo(Com_Recibo(bin, "bin"));
        QCOMPARE(relatorios, (QList<int>{2, 2}));
        const tpRecepcao &p = Recibo_Lido.Recepcao;
        QCOMPARE(p.Agente_Recepcao, QString("AGENTE01"));
        QCOMPARE(p.Dados_Recepcao_Bin, QString("20110505143000LOTE001SP1ABCD"));
        // Date and time come out as bare digits, although the line also holds them as 05/05/2011
        // and 14:30:00, so both kinds of receipt give the same form.
        QCOMPARE(p.Data_Recepcao, QString("05052011"));
        QCOMPARE(p.Hora_Recepcao, QString("143000"));
        QCOMPARE(p.Autenticacao_Recibo, QString::fromLatin1(bin.mid(64, 10)) + "BIN");
        QCOMPARE(Recibo_Lido.Multa_Atraso.In_Modelo, QString("0"));
        // Undoing the shift on the 64 stored characters must bring the control value back at the
        // end, which checks the conversion apart from LerRecibo.
        QCOMPARE(F_GravarDeclaracao::Converte_Linha_Bin(QString::fromLatin1(bin.left(64))).right(10),
                 QString::fromLatin1(controle));
    }

    void damaged_bin_data()
    {
        QTest::addColumn<QByteArray>("arquivo");
        // controle can be used here because initTestCase() runs before the data functions. What
        // init() prepares for a row does not exist yet at this point.
        QByteArray trocado = Arquivo_Bin(controle);
        trocado[3] = trocado[3] == 'a' ? 'b' : 'a';
        // This receipt is sound in itself, with a correct check value; it is refused because it
        // belongs to another declaration.
        QTest::newRow("another control value") << Arquivo_Bin("0123456789");
        QTest::newRow("a stored character changed") << trocado;
        QTest::newRow("one character short") << Arquivo_Bin(controle).remove(2, 1);
        // Each of the two lines would be valid alone, so the refusal is about there being more
        // than one.
        QTest::newRow("a second line") << Arquivo_Bin(controle) + Arquivo_Bin(controle);
    }
    void damaged_bin()
    {
        QFETCH(QByteArray, arquivo);
        LerRecibo(Com_Recibo(arquivo, "bin"));
        Recusado("991207");
        QCOMPARE(Recibo_Lido.Recepcao.Autenticacao_Recibo, QString());
        QCOMPARE(Recibo_Lido.Recepcao.Agente_Recepcao, QString());
    }

    // A declaration written by the writer, sent to the stand-in transmission
    // program and read back with the receipt it left.
    void sent_and_read_back_data()
    {
        QTest::addColumn<QByteArray>("cenario");
        QTest::addColumn<QString>("extensao");
        QTest::newRow("rec, signed, fine of model II")
            << QByteArray("Recibo=rec\r\nMulta=2\r\nMesesAtraso=3\r\nLocal=2,SP,999\r\n") << "rec";
        QTest::newRow("bin") << QByteArray("Recibo=bin\r\n") << "bin";
    }
    void sent_and_read_back()
    {
        QFETCH(QByteArray, cenario);
        QFETCH(QString, extensao);
        const QString transmissor = raiz->path() + "/transmissor";
        QVERIFY(QDir().mkpath(transmissor));
        const QString programa = transmissor + "/zelta21";
        QVERIFY(QFile::copy(QStringLiteral(ZELTA21_PROGRAMA), programa));
        // The fixed date and time make the authentication predictable, so it can be computed here
        // and compared. The file has to exist before the program is started.
        Escreve(transmissor + "/zelta21.ini",
                "[Simulacao]\r\nDataHora=05052011143000\r\nNI=12345678909\r\n" + cenario);
        const QString pasta = Pasta();
        const QString arquivo = pasta + "/" + Base + ".dec";
        Escreve(arquivo, declaracao);

        QProcess envio;
        // The program is run directly with its command line, so this test depends on the receipt
        // it writes and not on the code that normally calls it.
        envio.start(programa, {"--arquivo", arquivo, "--modo", "1"});
        QVERIFY(envio.waitForFinished(Espera_Maxima_ms));
        QCOMPARE(envio.exitCode(), 0);
        // The first line of the output is the result, and 0 means that the declaration was
        // accepted.
        QCOMPARE(QString::fromUtf8(envio.readAllStandardOutput()).section(u'\n', 0, 0), QString("0"));
        QFile recibo(pasta + "/" + Base + "." + extensao);
        QVERIFY(recibo.open(QIODevice::ReadOnly));
        const QByteArray escrito = recibo.readAll();

        LerRecibo(pasta);
        Impresso();
        const tpRecepcao &p = Recibo_Lido.Recepcao;
        QCOMPARE(p.Valor_Controle, QString::fromLatin1(controle));
        QCOMPARE(p.Data_Recepcao, QString("05052011"));
        QCOMPARE(p.Hora_Recepcao, QString("143000"));
        if (extensao == u"rec") {
            // value(1) gives an empty line if the receipt is too short, so the comparison fails
            // instead of reading out of range.
            const QByteArray segunda = Separa(escrito).value(1);
            QCOMPARE(p.Autenticacao_Recibo, QString::fromLatin1(segunda.mid(59, 10)) + "REC");
            // Besides matching what the program wrote, the authentication must match the one
            // computed here, so both sides are held to the same formula.
            QCOMPARE(p.Autenticacao_Recibo.left(10), QString::fromLatin1(Autenticacao(controle, "05052011", "143000")));
            QCOMPARE(p.NI_Certificado, QString("12345678909   "));
            QCOMPARE(p.Local_Recepcao, QString("SP"));
            QCOMPARE(Recibo_Lido.Multa_Atraso.In_Modelo, QString("2"));
            QCOMPARE(Recibo_Lido.Multa_Atraso.Nu_Meses_Atraso, QString("03"));
        } else {
            QCOMPARE(p.Autenticacao_Recibo, QString::fromLatin1(escrito.mid(64, 10)) + "BIN");
            QCOMPARE(Recibo_Lido.Multa_Atraso.In_Modelo, QString("0"));
        }
    }

    // A medium taken out: the error routine asks, and Retry reads it again.
    void unit_not_ready_retries()
    {
        const QString pasta = Midia();
        // Midia() creates the folder, so it is removed again to get a path that leads nowhere.
        QVERIFY(QDir(pasta).removeRecursively());
        int perguntas = 0;
        // The new responder refers to local variables of this test, so the previous one is kept
        // and put back at the end.
        const MessageService::Responder anterior = MessageService::setResponder(
            [&](const MessageService::Pedido &p) {
                caixas->pedidos << p;
                // Any question after the first is answered with Cancel, which also keeps a failing
                // test from retrying without end.
                if (++perguntas > 1)
                    return int(MessageService::vbCancel);
                // The medium is put back before Retry is returned, so the next attempt finds a
                // declaration to read.
                QDir().mkpath(pasta);
                QFile arquivo(pasta + "/" + Base + ".dec");
                if (arquivo.open(QIODevice::WriteOnly))
                    arquivo.write(declaracao);
                return int(MessageService::vbRetry);
            });
        LerRecibo(pasta);
        QCOMPARE(perguntas, 1);
        QCOMPARE(caixas->pedidos[0].botoes(), MessageService::vbRetryCancel);
        QCOMPARE(relatorios, QList<int>{2});

        // Cancel ends the call with nothing printed.
        relatorios.clear();
        QVERIFY(QDir(pasta).removeRecursively());
        LerRecibo(pasta);
        // The count goes on from the first call: one question there and one here, so Cancel was
        // not followed by another attempt.
        QCOMPARE(perguntas, 2);
        QVERIFY(relatorios.isEmpty());
        MessageService::setResponder(anterior);
    }

    // A declaration file that cannot be opened goes to the error routine, not to
    // the refusal of a damaged file.
    void unopenable_declaration_file()
    {
        const QString pasta = Pasta();
        // The link points to a file that does not exist: the folder shows a declaration by its
        // name, but opening it fails.
        QVERIFY(QFile::link(raiz->path() + "/sumido.dec", pasta + "/" + Base + ".dec"));
        // A good receipt keeps the folder's contents acceptable, so the reading gets as far as
        // opening the declaration.
        Escreve(pasta + "/" + Base + ".rec", Junta(Linhas_Rec(Rec(), controle)));
        LerRecibo(pasta);
        QCOMPARE(caixas->pedidos.size(), 1);
        QVERIFY(!Caixas().contains("991206"));
        QVERIFY(relatorios.isEmpty());
    }
};

// No window is opened, since the report window and the boxes are replaced, so a main without a
// graphical interface is enough.
QTEST_GUILESS_MAIN(tst_F_ImprimirRecibo)
#include "tst_F_ImprimirRecibo.moc"
