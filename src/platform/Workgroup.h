#pragma once
#include <QString>

// The workgroup file: the one account under which the database is opened, kept
// as its name and a salted, iterated SHA-256 of its password. The password
// itself is never written anywhere.
namespace Workgroup {

// The engine's error numbers for a workgroup that cannot be used.
constexpr int ErroArquivoInvalido = 3028; // unreadable, or not a workgroup file of ours
constexpr int ErroContaInvalida = 3029;   // not a valid account name or password

bool escreve(const QString &caminho, const QString &conta, const QString &senha, QString *erro = nullptr);

// 0 when the file holds this account with this password, else the error number.
int confere(const QString &caminho, const QString &conta, const QString &senha);

}
