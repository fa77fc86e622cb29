#pragma once
// What the tests of a report printed through the report window share: a
// program folder of their own, the boxes answered, a printer "Laser" whose
// PDF file is chosen without asking, and the current declaration's
// identification that the page header prints.
#include "TestSupport.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/PrintSurface.h"
#include "platform/Printers.h"

#include <QProcess>
#include <QString>

#include <memory>

namespace Relatorio_Teste {

// Words "abcd " repeated, cut to that many characters; a blank at the end
// becomes a "z", so that the text keeps its size when trimmed.
inline QString Palavras(int tamanho)
{
    QString texto;
    while (texto.size() < tamanho)
        texto += QStringLiteral("abcd ");
    texto.truncate(tamanho);
    if (texto.endsWith(u' '))
        texto.back() = u'z';
    return texto;
}

// The text of a PDF file as pdftotext lays it out; empty when it cannot be read.
inline QString Texto_Pdf(const QString &arquivo)
{
    QProcess leitor;
    leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!leitor.waitForFinished(Espera_Maxima_ms)) {
        Registra_Falha(QStringLiteral("pdftotext did not end: ") + arquivo, __FILE__, __LINE__);
        return QString();
    }
    return QString::fromUtf8(leitor.readAllStandardOutput());
}

// The fixture of a report's test: Inicia in init(), Encerra in cleanup().
class Ambiente
{
protected:
    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<ScriptedResponder> caixas;
    // The file a PDF printout goes to, and how many times it was asked for.
    QString arquivoPdf;
    int escolhas = 0;

    // The program folder (not yet opened), printer "Laser" and the PDF file
    // named in it; the declaration of CNPJ 11.222.333/0001-81, original or
    // rectifying as In_Retificadora says, for calendar year 2010.
    void Inicia(const QString &nomePdf, const QString &retificadora)
    {
        programa = std::make_unique<ProgramaTemporario>();
        caixas = std::make_unique<ScriptedResponder>();
        PrintSurface::setOutput({});
        listerAnterior = Printers::setLister([] { return QStringList{QStringLiteral("Laser")}; });
        arquivoPdf = programa->pasta() + u'/' + nomePdf;
        escolhas = 0;
        escolhaAnterior = Printers::setFileChooser([this] {
            ++escolhas;
            return arquivoPdf;
        });
        tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
        d.Nu_CNPJ = QStringLiteral("11222333000181");
        d.No_Nome_Empresarial = QStringLiteral("Metalurgica Horizonte Ltda");
        d.In_Situacao_Declaracao = QStringLiteral("0");
        d.In_Retificadora = retificadora;
        VarPublica::Ano_Calendario = QStringLiteral("2010");
        VarPublica::Ano_Exercicio = QStringLiteral("2011");
        VarPublica::Impressao_Cancelada = 0;
    }

    // Nothing left to print or sent, the printers as they were, the folder gone.
    void Encerra()
    {
        PrintSurface::killDoc();
        PrintSurface::takeSent();
        PrintSurface::setOutput({});
        Printers::setLister(std::move(listerAnterior));
        Printers::setFileChooser(std::move(escolhaAnterior));
        User_Types_Public::Limpa_Declaracao_Corrente();
        caixas.reset();
        programa.reset();
    }

private:
    Printers::Lister listerAnterior;
    Printers::FileChooser escolhaAnterior;
};

}
