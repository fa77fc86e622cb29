/*
 * Gathers separators and date pattern from Qt's system locale and the rest from the C library's
 * current locale, converting each to text under its number; what a locale leaves unspecified
 * becomes an empty string.
 */
#include "RegionalSettings.h"

#include <QLocale>
#include <climits>
#include <clocale>

QString RegionalSettings::groupingText(const char *grouping)
{
    QStringList partes;
    for (const char *p = grouping; p && *p && *p != CHAR_MAX; ++p)
        partes << QString::number(int(*p));
    // A lone group gains a closing zero: "\3" gives "3;0", while "\3\3" gives "3;3" and an empty
    // grouping stays empty.
    if (partes.size() == 1)
        partes << QStringLiteral("0");
    return partes.join(u';');
}

namespace {
QString separadorData(const QString &formato)
{
    // The first non-letter counts: "dd/MM/yyyy" gives "/".
    for (QChar c : formato)
        if (!c.isLetter())
            return QString(c);
    return QString();
}

QString digitos(char n)
{
    // CHAR_MAX is the C library's mark for an unspecified count.
    return n == CHAR_MAX ? QString() : QString::number(int(n));
}
}

RegionalSettings RegionalSettings::fromSystem()
{
    const QLocale sistema = QLocale::system();
    const lconv *c = localeconv();
    RegionalSettings r;
    r.valores[14] = sistema.decimalPoint();
    r.valores[15] = sistema.groupSeparator();
    r.valores[16] = groupingText(c->grouping);
    r.valores[17] = digitos(c->frac_digits);
    r.valores[22] = QString::fromLocal8Bit(c->mon_decimal_point);
    r.valores[23] = QString::fromLocal8Bit(c->mon_thousands_sep);
    r.valores[24] = groupingText(c->mon_grouping);
    r.valores[25] = digitos(c->frac_digits);
    const QString curta = sistema.dateFormat(QLocale::ShortFormat);
    r.valores[29] = separadorData(curta);
    r.valores[31] = curta;
    return r;
}
