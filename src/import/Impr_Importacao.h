#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The printed list of an import run's pendencies: one block per pendency
// (its record, type and field order, then its kind beside its message) under a
// page header with the declaration's identification and, on the first page,
// the run's totals. Laid out on the print surface in character cells (columns
// of 1/12 inch, lines of 1/6 inch) and printed through the report window
// (frmImprimir) as report kind 3.
namespace Impr_Importacao {

// The page being laid out, 1 for the first.
inline int Numero_Pagina = 0;

// The declaration whose pendencies are printed: the key the pendency window
// took when it loaded (the imported declaration, or 0 after a refused file).
inline int Declaracao = 0;

// One pendency as the list prints it: ERRO_PENDENCIA's fields, a Null as empty.
struct Pendencia
{
    QString In_Mensagem;        // "2" an error, "4" a warning
    QString CO_SEQUENCIA;       // the record's number in the file
    QString Co_Chave;           // the record's type
    QString No_Descricao;       // the field's order; empty when no field is concerned
    QString No_Mensagem;
};

// Prints the list of Declaracao: the document where the printouts go (the
// notice of the PDF file first when there is no printer), the first page's
// header, then the pendencies by record number ("Não existe Pendência." and
// nothing sent when there is none). Stops, leaving its document unended, once
// VarPublica::Impressao_Cancelada is -1. A failure of the database or of the
// printer throws RuntimeError::Raised for the report window to report.
void Impr_VerifImportacao();

// The page header from the current line, on the page Numero_Pagina; the
// first page's also holds the totals of the run. Stops between its blocks once
// printing is cancelled.
void CabecVerifPend();

// The pendencies of a declaration, by record number (as a number: the stored
// text has five digits, or ten above 32767), type and field order.
QList<Pendencia> Le_Pendencias(int declaracao);

// Lays the list out on the printer from the top of its page. False when
// printing was cancelled on the way.
bool Monta_Relacao(const QList<Pendencia> &pendencias);

// The lines of a message as the list prints it: a trimmed message shorter than
// 75 characters whole; a longer one cut at the last blank within its first 70
// characters (the piece beside the kind), and the rest in lines cut at the
// last blank within 75 characters. A word with no blank to cut at is cut at
// the width.
QStringList Quebra_Mensagem(const QString &mensagem);

}
