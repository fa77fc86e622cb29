#pragma once
#include <QString>

// The rebuild of a declaration whose header answers changed, and the copies
// that carry a stored declaration's sheet rows into its successor. They belong
// to the database layer (Banco) and live beside the declaration's life cycle,
// which alone uses them.
namespace Banco {

// Gives the target declaration (a DECLARACAO row just created beside the
// source, with its representative row and no sheet rows) its group rows and
// the rows of every sheet of its table of enabled sheets:
//   operations 2 and 4   (other rectifying flag, equal signatures) and
//   operations 3 and 5   (other rectifying flag, other answers): every enabled
//                        sheet is copied from the source, but the line sheets
//                        that the changed answers govern, which start empty;
//                        the source is kept;
//   operations 7 and 9   (same flag, other answers, an alteration): the
//                        source's rows of the sheets that the changed answers
//                        govern are deleted, every enabled sheet is copied, and
//                        the source is deleted through the replacement journal,
//                        the target taking its place.
// The answer strings are those of Assinatura_Declaracao (old: the source's
// row, new: the target's answers). The target becomes the current declaration
// with its tree. Sheets the target does not have are not copied, nor periods
// it does not have; sheets and periods the source lacks get empty rows.
//
// All of it is one transaction (each sheet an inner level). A failure rolls it
// back, deletes the target's row with every row under it (its representative
// among them), clears the current declaration when it was the target, and is
// raised (RuntimeError::Raised): the source is as it was, its journal at 0/0.
void Reconstroi_Declaracao_Alterada(int operacao, int origem, const QString &respostasAntigas, int destino,
                                    const QString &respostasNovas);

// The copies, for one entry of the target's table of enabled sheets (the
// target being the current declaration). They read the source's rows, never
// change them, and raise every failure.

// A quarterly or annual line sheet: for each active quarter of the target
// (quarter 4 alone for an annual sheet, or for a sheet "TA" assessed
// annually) and each value column, the source's rows of that quarter and
// column, or an empty row when it has none. On sheet 70 the immune or exempt
// entity answer becomes "0" when the new form of taxation is neither 6 nor 7;
// on sheet 38, but for operations 2 and 4, two of its lines become 0 unless the
// new form of taxation and of assessment are both "1".
void Copia_Linhas_Trimestrais(const QString &codigoColunas, const QString &ficha, const QString &tabela,
                              const QString &periodicidade, int origem, int destino, const QString &formaNova,
                              const QString &apuracaoNova, int operacao);
// A monthly line sheet: the same by the target's active months.
void Copia_Linhas_Mensais(const QString &codigoColunas, const QString &ficha, const QString &tabela,
                          const QString &periodicidade, int origem, int destino);
// A record list without children (sheets 28, 41 to 45, 52 to 61B and 63):
// every row of the source, under a new own number; in a table shared by
// several sheets, the rows of this sheet.
void Copia_Lista_Simples(const QString &ficha, const QString &tabela, int origem, int destino);
// The successors (sheet 66) under the new declaration: each row says the
// declaration's event and its date, which the alteration may have changed,
// and a single successor (events 2 and 3) takes no share of the equity.
void Copia_Sucessoras(const QString &tabela, int origem, int destino);
// Sheet 62: as a simple list; the equity result becomes 0 when asked.
void Copia_Coligadas_Controladas(const QString &ficha, const QString &tabela, int origem, int destino,
                                 bool zeraResultado);
// Parents with their children, each child under its parent's new number:
// companies abroad (34 with 35; a company without a result row gets an empty
// one), consortia (64 with 65; one without participants gets an empty
// participant), exports and imports (30 with 31, 32 with 33).
void Copia_Lucros_Exterior(int origem, int destino);
void Copia_Participacoes_Consorcios(int origem, int destino);
void Copia_Entradas_Saidas_Exterior(const QString &ficha, int origem, int destino);
// IPI establishments (19) with their sheets 20 to 26, each with its period
// clipped to the target's (Recorta_Periodo_Estabelecimento); one left with no
// month is not carried over.
void Copia_Estabelecimentos_IPI(int origem, int destino);
void Copia_Fichas_Estabelecimento_IPI(int antigo, int novo, const QString &mascaraMeses);

// An establishment's period within the declaration's: DDMM limits, compared as
// days of one year. The branch "0001" (the first four characters of its
// number) always takes the declaration's period; another keeps its own limits
// where they lie inside it. A limit that is not four digits counts as absent.
// The month mask marks the months from the start's to the end's, none when the
// start's month comes after the end's.
struct tpPeriodoEstabelecimento
{
    QString inicio;
    QString fim;
    QString mascaraMeses;
};
tpPeriodoEstabelecimento Recorta_Periodo_Estabelecimento(const QString &inicio, const QString &fim,
                                                         const QString &numero, const QString &inicioDeclaracao,
                                                         const QString &fimDeclaracao);

}
