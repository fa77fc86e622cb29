#pragma once
#include "Descricao_Lista.h"

class Lista_Registros;

// Sheets 60, 61A and 61B: the partners (or the holder) with their share of
// the capital, the income paid to partners and the income paid to directors.
// The three lists share one table told apart by In_Ficha; each form is the
// one list form under its own Tag ("SO01", "SO02", "SO03").
namespace SO_Rotinas {

Descricao_Lista Descricao(const QString &tag);
Descricao_Lista Descricao_Socios();        // 60, frmIdentificacaoSocios
Descricao_Lista Descricao_Rendimentos();   // 61A, frmRendimentosSocios
Descricao_Lista Descricao_Dirigentes();    // 61B, frmRendimentosDirigentes

// Whether no other row of the list holds the identifier: the same CPF, or for
// a CNPJ (14 characters) a legal person of the same root. An empty identifier
// is free. A failing database raises RuntimeError::Raised.
bool Registro_Unico(const Lista_Registros &lista, const QString &identificador);

// Whether the identifier is in more than one stored row of the sheet of the
// open declaration: by In_Ficha on the partners' table (a CNPJ by its root
// among legal persons), by the successor's CNPJ root on sheet 66. An empty
// text is false. A failing database raises RuntimeError::Raised.
bool Existe_CPF_CNPJ_Duplicado(const QString &identificador, int ficha, const QString &codigoFicha);

}
