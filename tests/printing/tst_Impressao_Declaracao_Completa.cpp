// A whole declaration with every line sheet filled, printed as the user
// prints it: laid out in memory, and to a PDF file read back by pdftotext.
// Every page after the first carries the page header with its own number,
// and no line's description reaches its value.
#include "Execucao_Teste.h"
#include "Paginas_Teste.h"
#include "platform/PrintOutput.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

#include <map>

using namespace Execucao_Teste;
using namespace Paginas_Teste;

namespace {

// Every answer of the questionnaire "1", so that the tree holds as many sheets as it can.
QStringList Todas_As_Respostas()
{
    QStringList respostas;
    for (const char *coluna : tpDeclaracao::Colunas_Respostas)
        respostas << QString::fromLatin1(coluna);
    return respostas;
}

// The number after "Pag. " in a page's text; 0 when it has none.
int Numero_Da_Pagina(const QString &pagina)
{
    static const QRegularExpression pag(QStringLiteral("Pag\\. +(\\d+)\\s*\\n"));
    const QRegularExpressionMatch m = pag.match(pagina);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// An amount as the sheets show it, at the end of a line.
const QRegularExpression Valor_No_Fim(QStringLiteral("-?\\d[\\d.]*,\\d{2}$"));

}

class tst_Impressao_Declaracao_Completa : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    int chave = 0;

    // Each of the declaration's pages after the first: its header shows its
    // place in the document.
    static QStringList Paginas_Sem_Numero_Certo(const QStringList &paginas)
    {
        QStringList erradas;
        for (qsizetype i = 1; i < paginas.size(); ++i)
            if (Numero_Da_Pagina(paginas[i]) != i + 1)
                erradas << QStringLiteral("page %1 shows \"Pag. %2\":\n%3")
                               .arg(i + 1)
                               .arg(Numero_Da_Pagina(paginas[i]))
                               .arg(paginas[i].left(400));
        return erradas;
    }

private slots:
    void init()
    {
        ambiente = std::make_unique<Ambiente>();
        QVERIFY(ambiente->abre());
        chave = Nova(Todas_As_Respostas(), {QStringLiteral("000101")});
        QVERIFY(chave > 0);
        // Amounts of every length, thousands separators and negatives among them.
        Preenche_Linhas_Fichas(chave, QStringLiteral("((rowid * 7919 + 13) % 99999999999) / 100.0 - 5000"));
    }

    void cleanup() { ambiente.reset(); }

    // Laid out: the description of a line ends before the value printed on
    // its line, and the page numbers run without a gap. The printout writes
    // nothing: the sheets it computes are never saved.
    void laid_out_pages()
    {
        const auto alteracoes = [] {
            QSqlQuery q(Banco::db());
            return q.exec(QStringLiteral("SELECT total_changes()")) && q.next() ? q.value(0).toLongLong() : -1;
        };
        const qint64 antes = alteracoes();
        const QList<PrintSurface::Document> documentos = Imprime({chave});
        QCOMPARE(alteracoes(), antes);
        QCOMPARE(documentos.size(), 1);
        const QList<PrintSurface::Page> paginas = documentos.first().pagesToSend();
        QVERIFY(paginas.size() > 30);
        QVERIFY2(Paginas_Sem_Numero_Certo(Paginas(documentos.first())).isEmpty(),
                 qPrintable(Paginas_Sem_Numero_Certo(Paginas(documentos.first())).join(u'\n')));

        int linhasComValor = 0;
        QStringList sobrepostas;
        for (qsizetype p = 0; p < paginas.size(); ++p) {
            std::multimap<double, const PrintSurface::Text *> porAltura;
            for (const PrintSurface::Text &t : paginas[p].texts)
                porAltura.emplace(qRound(t.y * 1000) / 1000.0, &t);
            for (auto it = porAltura.begin(); it != porAltura.end();) {
                const auto fim = porAltura.upper_bound(it->first);
                const PrintSurface::Text *descricao = nullptr;
                const PrintSurface::Text *valor = nullptr;
                for (auto j = it; j != fim; ++j) {
                    const PrintSurface::Text *t = j->second;
                    if (qAbs(t->x - 3) < 1e-6 && (!descricao || t->x < descricao->x))
                        descricao = t;
                    else if (Valor_No_Fim.match(t->text.trimmed()).hasMatch() && t->end() > valor_fim(valor))
                        valor = t;
                }
                if (descricao && valor && descricao != valor) {
                    ++linhasComValor;
                    // A blank's cell at least between the description and the value.
                    const double primeiroAlgarismo =
                        valor->x + (valor->text.size() - valor->text.trimmed().size()) * valor->size / 10.0;
                    if (descricao->end() + descricao->size / 10.0 > primeiroAlgarismo + 1e-6)
                        sobrepostas << QStringLiteral("page %1: \"%2\" / \"%3\"").arg(p + 1).arg(descricao->text,
                                                                                             valor->text);
                }
                it = fim;
            }
        }
        QVERIFY(linhasComValor > 500);
        QVERIFY2(sobrepostas.isEmpty(), qPrintable(sobrepostas.mid(0, 25).join(u'\n')));
        QVERIFY(ambiente->caixas.pedidos.isEmpty());
    }

    // To a PDF file, read back by pdftotext: every page after the first has
    // the header with its number, and every amount at the end of a line
    // stands apart from the description before it.
    void to_a_pdf_file()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString pasta = ambiente->programa.pasta();
        const QString arquivo = pasta + QStringLiteral("/declaração completa.pdf");
        QVERIFY(ProgramSettings::setValue(pasta, QStringLiteral("Impressao/Saida"), QStringLiteral("PDF")));
        const Printers::FileChooser escolhaAnterior = Printers::setFileChooser([arquivo] { return arquivo; });
        PrintOutput::instala();
        Imprime({chave});
        PrintSurface::setOutput({});
        Printers::setFileChooser(escolhaAnterior);
        QVERIFY(QFile::exists(arquivo));

        QProcess leitor;
        leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        QVERIFY(leitor.waitForFinished(Espera_Maxima_ms));
        QStringList paginas = QString::fromUtf8(leitor.readAllStandardOutput()).split(u'\f');
        while (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
            paginas.removeLast();
        QVERIFY(paginas.size() > 30);
        QVERIFY2(paginas.first().simplified().contains(u"K O V A 2011"), qPrintable(paginas.first()));
        QVERIFY2(Paginas_Sem_Numero_Certo(paginas).isEmpty(), qPrintable(Paginas_Sem_Numero_Certo(paginas).join(u'\n')));

        int valores = 0;
        QStringList juntas;
        for (qsizetype p = 0; p < paginas.size(); ++p)
            for (const QString &linha : paginas[p].split(u'\n')) {
                const QString l = linha.trimmed();
                const QRegularExpressionMatch m = Valor_No_Fim.match(l);
                if (!m.hasMatch() || m.capturedStart() == 0)
                    continue;
                ++valores;
                if (!l.at(m.capturedStart() - 1).isSpace())
                    juntas << QStringLiteral("page %1: %2").arg(p + 1).arg(l);
            }
        QVERIFY(valores > 500);
        QVERIFY2(juntas.isEmpty(), qPrintable(juntas.mid(0, 25).join(u'\n')));
    }

private:
    static double valor_fim(const PrintSurface::Text *t) { return t ? t->end() : -1; }
};

QTEST_MAIN(tst_Impressao_Declaracao_Completa)
#include "tst_Impressao_Declaracao_Completa.moc"
