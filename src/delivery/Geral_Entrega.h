#pragma once
#include <QString>

// The routines of module Geral that serve the delivery file: the check of a
// written file and the count of a unit's entries. Apart from foundation/Geral.h
// so that the foundation links neither the check values nor the writer.
namespace Geral {

// Whether the file is an intact delivery file of this program's exercise year:
// a name of the delivery pattern ending in ".DEC" (in any case); a header of
// that year whose check value is right; every following line with a right
// check value; the running check value over the body up to the trailer equal
// to the header's control value; and a receipt data block after it. Anything
// else, a file that cannot be opened or read among them, is false.
bool Valida_Arquivo_Entrega(const QString &caminho);

// Counts the entries of a folder or of a medium's mount point, hidden ones
// included: 1 when there is at least one, 0 when there is none, with the count
// in quantidade; the mapped error number (above 1) when the place cannot be
// listed, quantidade then unchanged. The process's current folder never moves.
int Conta_Arquivos_Unidade(const QString &unidade, int &quantidade);

}
