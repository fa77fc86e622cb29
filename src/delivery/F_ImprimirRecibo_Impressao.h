#pragma once
// The printing helpers that the receipt and the fine notice share: both are
// laid out on the print surface's printer, in columns from the left margin.
#include "F_ImprimirRecibo.h"

#include <QString>
#include <QStringView>

namespace PrintSurface {
class Document;
}

namespace F_ImprimirRecibo::Impressao_Recibo_Comum {

// The left margin of the receipt and of the notice.
constexpr int Margem = 7;

PrintSurface::Document &Impressora();
bool Cancelada();
// Lets the report window's Cancelar come through.
void Cede();
void Fonte(double tamanho, bool negrito);
// Down by that many lines, the column kept.
void Move(double linhas);
// At the left margin: the text and the end of its line, or the text alone.
void Na_Margem(const QString &texto);
void Na_Margem_Fica(const QString &texto);
void Na_Coluna(double coluna, const QString &texto);
QString Sim_Nao(const QString &resposta);
// A field of the receipt data block's identification record, as the file holds it.
QString Campo(const tpReciboLido &recibo, const char *nome);
// The calendar year, or the exercise year for a declaration in special situation.
QString Ano_Mostrado(const tpReciboLido &recibo);
QString Formata(const QString &texto, QStringView mascara);

}
