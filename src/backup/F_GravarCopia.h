#pragma once
#include <QString>

// The backup copies of declarations.
namespace F_GravarCopia {

// The line break of the program's texts and files: CR LF. Inline, so that the
// message texts of the foundation can use it without linking the backup module.
inline QString Retorna_Quebra_Linha()
{
    return QStringLiteral("\r\n");
}

}
