#pragma once
#include <QString>
#include <QStringList>

// Text routines shared across the program: search, removal of a character,
// a list of items in a sentence, counting of dots and the layout of a value
// in a fixed-width field.
namespace Cadeia {

// The text without its leading and trailing blanks (the blank only, not tabs or
// line ends, so that a field is judged by the characters it really holds).
QString Apara(const QString &texto);
// The same, in place.
QStringView Apara_Vista(QStringView texto);
// The text without its leading blanks, or without its trailing ones.
QString Apara_Esquerda(const QString &texto);
QString Apara_Direita(const QString &texto);

// The 1-based position of the sought text: direction 1 the first occurrence,
// direction 2 the last. 0 when it is absent; a refused argument (direction other
// than 1 or 2, an empty text, a sought text longer than the text once both are
// trimmed) shows "Parâmetro Inválido" and gives 0 too.
int Procura_Texto(const QString &texto, const QString &procurado, int direcao);

// Removes every occurrence of the one character from the text, changing the
// argument, and returns it. A second argument of another length changes nothing.
QString Remove_Caracter(QString &texto, const QString &caracter);

// The items as a sentence names them: "Janeiro, Fevereiro e Março".
QString Enumera(const QStringList &itens);

// The number of "." among the first n characters of the text.
int Conta_Pontos(const QString &texto, qsizetype n);

// The trimmed value laid out in exactly `largura` characters: kind 0 a number
// with zeros on the left (a leading "-" stays in front of them), kind 1 a text
// with blanks on the right. Empty when the value is empty or does not fit, the
// width is 0 or the kind is unknown.
QString Formata_Campo_Fixo(const QString &valor, int largura, int tipo);

}
