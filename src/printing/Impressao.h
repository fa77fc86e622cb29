#pragma once
#include "platform/RuntimeError.h"

#include <QString>

// The printing primitives that every printout of the program shares, on the
// printer of the print surface (PrintSurface::printer()): x in columns of 1/12
// inch, y in line units of 1/6 inch, W the printable width in columns.
//
// A printout: Abre_Documento (false: nothing is to be printed, the user was
// told), then the pages laid out on PrintSurface::printer() with these
// primitives, then PrintSurface::endDoc() to send them; a printout that stops
// early (cancelled) leaves its document unended and it is never sent. Headless,
// the finished documents are read back with PrintSurface::takeSent().
//
// Laying a page out cannot fail: a printer's failure comes when the document is
// sent (PrintSurface::endDoc), where the printout reports it
// (Trata_Erro_Impressao below, Formularios::Trata_Erro_Pendente).
namespace Impressao {

// The ministry to which the tax authority belongs, as the printouts head their
// first line with it.
inline const QString Nome_Ministerio = QStringLiteral("MINISTÉRIO DAS FINANÇAS PÚBLICAS");
inline const QString Nome_Secretaria = QStringLiteral("SECRETARIA DA QUINTARA DO BRASIL");

// Starts a printout's document where the program's printouts go (the printer,
// or a PDF file); when there is no printer the notice of it comes first
// (PrintOutput::Aviso_Sem_Impressora), unless a document before it in the same
// run gave it. False when nothing is to be printed.
bool Abre_Documento(bool avisaSemImpressora = true);

// Moves down by the offset (in line units) and to the column.
void PosicaoImpressao(double deslocamento, int coluna);

// Moves down by the offset, or, for an offset of 0, ends the current line;
// then goes to the column.
void Avanca_Linha(double deslocamento, int coluna);

// Prints the text so that it ends one column before the right edge (W − 1),
// and ends the line.
void AjustaDireita(const QString &texto);

// Sets the position to (x, y) and the pen width and draws a straight line from
// (x + x1, y + y1) to (x + x1 + W − margemDireita, y + y1 + y2); the position is
// then at its end, and y grows by the advance.
void ImprimeLinha(double y, int x, double x1, double y1, double margemDireita, double y2, int espessura,
                  double avanco);

// The full-width rule of the page frame and of the sheet printers, from column
// 3 to W − 1 under the current line, 0.1 line high with its advance.
void Imprime_Traco();

// What the reports of the report window (frmImprimir) share, on margins of
// the same width on both sides.

// Lets pending events through, which is where a click on Cancelar comes, and
// tells whether printing was cancelled (VarPublica::Impressao_Cancelada).
bool Cede_E_Verifica_Cancelamento();
void Fonte(double tamanho, bool negrito);
// Moves down by that many line units.
void Desce(double linhas);
// Prints the text from the left margin and stays on the line.
void Na_Margem_Na_Linha(int margem, const QString &texto);
// Prints the text so that it ends at the right margin, and ends the line.
void Na_Margem_Direita(int margem, const QString &texto);
// A rule of pen width 2 from margin to margin at the current line.
void Traco_Entre_Margens(int margem);

// The first line of a report's page header: the ministry from the left margin
// and the secretariat ending at the right one, in the current font.
void Linha_Orgaos(int margem);
// The current declaration's CNPJ from the left margin and the calendar year
// given ending at the right one.
void Linha_CNPJ(int margem, const QString &anoCalendario);
// The current declaration's company name (its first 54 characters) and, a line
// below, its kind: "Retificadora" or "Original".
void Nome_E_Tipo(int margem, bool retificadora);
// The report's title centred on the page, then moved left by recuo columns,
// and the page number ending at the right margin, in the current font.
void Titulo_E_Pagina(int margem, const QString &titulo, double recuo, int pagina);

// Prints the text from the column, word-wrapped at the last blank within the
// width, each piece ending its line. A piece with no blank within the width is
// cut to its first 73 characters, printed in bold, and the rest is not
// printed. The number of lines printed goes to linhas when given.
void Imprime_Texto_Quebrado(double largura, const QString &texto, int coluna, int *linhas = nullptr);

// Reports a print routine's pending error: the printer's own (PrinterError)
// with the advice to check the printer, any other with its description; then
// the pointer comes back and the error is cleared. The run is not cancelled:
// the calling printer returns and its caller goes on. Every printer of the
// program reports through it (F_ImprimirRecibo names it too).
void Trata_Erro_Impressao(RuntimeError::Error &erro);

}
