#pragma once
#include <QMap>
#include <QString>

// The regional settings that the start-up checks, keyed by the original's locale
// value numbers (14 decimal, 15 thousand, 16 grouping, 17 digits, 22 monetary
// decimal, 23 monetary thousand, 24 monetary grouping, 25 currency digits,
// 29 date separator, 31 short date).
//
// Here: separators and the short date come from QLocale::system(); groupings and
// the digit counts from localeconv(). The C library has no digit count for plain
// numbers, so both 17 and 25 read the monetary frac_digits.
struct RegionalSettings
{
    QMap<int, QString> valores;

    QString valor(int numero) const { return valores.value(numero); }
    static RegionalSettings fromSystem();

    // A grouping given as the C library's bytes ("\3\3") written as the
    // original's text ("3;3").
    static QString groupingText(const char *grouping);
};
