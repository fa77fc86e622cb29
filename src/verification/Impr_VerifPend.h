#pragma once
#include "platform/RuntimeError.h"

#include <QList>
#include <QString>
#include <QStringList>

// The printed list of the pending issues of the last verification run: the
// stored rows of its list query (VarPublica::SQL_Relacao_Pendencias) under a
// page header with the declaration's identification and the run's counts,
// laid out on the print surface in character cells (columns of 1/12 inch,
// lines of 1/6 inch) and sent as one document. Printed through the report
// window (frmImprimir) as report kind 1.
namespace Impr_VerifPend {

// The page being laid out, 1 for the first.
inline int Numero_Pagina = 0;

// One issue as the list prints it: ERRO_PENDENCIA's fields, a Null as empty.
struct Pendencia
{
    QString In_Mensagem;            // "2" an error, "4" a warning
    QString No_Pasta;
    QString Co_Estabelecimento;     // the IPI establishment, " / 0001-91"
    QString No_Descricao;
    QString Co_Sequencia;
    QString No_Mensagem;
};

// The widths a text is wrapped to, in characters.
constexpr int Largura_Mensagem = 70;
constexpr int Largura_Descricao = 78;

// Prints the list: the rows first ("Não existe Pendência." and no document
// when there is none), then the document where the printouts go (the notice
// of the PDF file first when there is no printer), every page under its
// header. Stops, leaving its document unended, once VarPublica::
// Impressao_Cancelada is -1; a failure goes to Trata_Erro_Pendencias.
void Imprime_Relacao_Pendencias();

// The rows of the last run's list query, in its order. Throws
// RuntimeError::Raised when the database refuses it.
QList<Pendencia> Le_Pendencias();

// Lays the list out on the printer from the top of its page: the header, then
// each issue, a new page with its header before an issue that would cross the
// page's last line. False when printing was cancelled on the way.
bool Monta_Relacao(const QList<Pendencia> &pendencias);

// The page header from the current line, on the page Numero_Pagina. Stops
// between its blocks once printing is cancelled.
void Imprime_Cabecalho_Pendencias();

// Prints the text from the column, one line per piece of Quebra_Texto, each
// ending its line.
void Imprime_Texto_Quebrado(const QString &texto, int coluna, int largura);

// The lines of the text as Imprime_Texto_Quebrado prints it at the message
// width: 0 for a blank text.
int Conta_Linhas_Texto(const QString &texto);

// The text cut into lines of at most largura characters: each line ends at the
// last blank that keeps it within the width, and a word longer than the width
// is cut at the width and goes on in the next line. A line break in the text
// (CR LF, LF or CR) ends a line where it stands. Blanks around each line and
// blank lines at either end are dropped; every other character is kept.
QStringList Quebra_Texto(const QString &texto, int largura);

// The error handler of the printed list: the first failure of a print cancels
// it and is shown under "Atenção!" (the printer's own with the advice to check
// the printer, any other with its description); its document is abandoned, so
// that nothing of it is sent. The error is cleared.
void Trata_Erro_Pendencias(RuntimeError::Error &erro);

}
