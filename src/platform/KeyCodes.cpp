/*
 * Translates keys and characters between Qt's numbering and the codes of the forms' key rules, by
 * constant tables and by ranges computed from an offset. A key going down passes through
 * virtualKey and shiftState; a typed one through keyAscii, which ends in ansiCode once the special
 * keys are settled. The key tables are searched from the top in both directions, so where several
 * Qt keys share a code, the order of the entries decides which one comes back.
 */
#include "KeyCodes.h"

#include <array>

namespace KeyCodes {

namespace {

struct Tecla
{
    int qt;
    int vk;
};

// Qt keys and virtual-key codes. Letters and digits are their upper-case ASCII
// codes in both and are not listed; the punctuation keys take the codes of a
// US keyboard, whatever character the layout puts on them.
constexpr Tecla Teclas[] = {
    {Qt::Key_Cancel, VK_Cancel},
    {Qt::Key_Backspace, VK_Back},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, VK_Return},
    {Qt::Key_Enter, VK_Return},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, VK_Escape},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Select, 41},
    {Qt::Key_Printer, 42},
    {Qt::Key_Execute, 43},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, VK_Insert},
    {Qt::Key_Delete, VK_Delete},
    {Qt::Key_Help, 47},
    {Qt::Key_Meta, 91},
    {Qt::Key_Menu, VK_Apps},
    {Qt::Key_Sleep, 95},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    // The shifted digits of a US keyboard go down as their digit.
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
};

// The numeric keypad: digits 96 to 105, then "*" 106, "+" 107, "-" 109, "." 110, "/" 111.
constexpr Tecla Teclado_Numerico[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

constexpr int Primeira_Funcao = 112;   // F1
// F1 to F24 take the codes 112 to 135, in both directions.
constexpr int Qtd_Funcoes = 24;

// Windows-1252 codes 128 to 159; 0 where the page defines no character. The
// other codes of the page are the Latin-1 characters of the same number.
constexpr std::array<char16_t, 32> Codigos_80_9F = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}

bool modifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Mode_switch:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Direction_L:
    case Qt::Key_Direction_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

int virtualKey(int qtKey, Qt::KeyboardModifiers modificadores)
{
    // The keypad comes first because its keys share Qt codes with the main keyboard: "5" is 101
    // here and 53 there, "*" is 106 here and 56 there. A keypad key not found here, such as Enter,
    // falls through to the general table and gets the same code as its main twin.
    if (modificadores & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return 96 + (qtKey - Qt::Key_0);
        for (const Tecla &t : Teclado_Numerico)
            if (t.qt == qtKey)
                return t.vk;
    }
    // This must come before the table, which would give Pause its plain code, 19.
    if (qtKey == Qt::Key_Pause && (modificadores & Qt::ControlModifier))
        return VK_Cancel;
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + Qtd_Funcoes)
        return Primeira_Funcao + (qtKey - Qt::Key_F1);
    for (const Tecla &t : Teclas)
        if (t.qt == qtKey)
            return t.vk;
    return 0;
}

int qtKey(int virtualKey)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey;
    // The keypad flag is lost on the way back: 101 gives Key_5, which virtualKey without the flag
    // turns into 53.
    if (virtualKey >= 96 && virtualKey <= 105)
        return Qt::Key_0 + (virtualKey - 96);
    if (virtualKey >= Primeira_Funcao && virtualKey < Primeira_Funcao + Qtd_Funcoes)
        return Qt::Key_F1 + (virtualKey - Primeira_Funcao);
    // Code 110 stands in this table twice and comes back as Key_Period, the earlier entry.
    for (const Tecla &t : Teclado_Numerico)
        if (t.vk == virtualKey)
            return t.qt;
    // The first entry wins: 13 gives Key_Return, not Key_Enter, and 186 gives Key_Semicolon, not
    // Key_Colon. The shifted digits at the end of the table are not reached from here, since the
    // digit codes returned above.
    for (const Tecla &t : Teclas)
        if (t.vk == virtualKey)
            return t.qt;
    return Qt::Key_unknown;
}

int shiftState(Qt::KeyboardModifiers modificadores)
{
    // Ctrl with Shift gives 1 + 2 = 3; Meta and the keypad flag add nothing.
    int shift = 0;
    if (modificadores & Qt::ShiftModifier)
        shift += ShiftMask;
    if (modificadores & Qt::ControlModifier)
        shift += CtrlMask;
    if (modificadores & Qt::AltModifier)
        shift += AltMask;
    return shift;
}

bool enterKey(int qtKey)
{
    return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter;
}

bool plainEnter(int qtKey, Qt::KeyboardModifiers modificadores)
{
    return enterKey(qtKey)
        && !(modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool altCharacter(Qt::KeyboardModifiers modificadores, const QString &texto)
{
    return (modificadores & Qt::AltModifier) && !(modificadores & Qt::ControlModifier) && !texto.isEmpty();
}

int keyAscii(int qtKey, Qt::KeyboardModifiers modificadores, const QString &texto)
{
    // This has to come before the switch, or Alt+Backspace with its control code as text would
    // give 8 instead of 0.
    if (altCharacter(modificadores, texto))
        return 0;
    const bool ctrl = modificadores & Qt::ControlModifier;
    const bool alt = modificadores & Qt::AltModifier;
    switch (qtKey) {
    case Qt::Key_Backspace:
        return ctrl ? 127 : 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ctrl ? 10 : 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    // Ctrl with a letter types its control code; Ctrl with Alt is AltGr, which
    // types the character of the key.
    if (ctrl && !alt)
        return qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z ? qtKey - Qt::Key_A + 1 : 0;
    if (texto.isEmpty())
        return 0;
    // A character beyond U+FFFF arrives as two QChars and is joined here: D83D DE00 becomes
    // 0x1F600. Only the first character of the text counts.
    const char32_t c = texto.at(0).isHighSurrogate() && texto.size() > 1
        ? QChar::surrogateToUcs4(texto.at(0), texto.at(1))
        : texto.at(0).unicode();
    // These are Unicode values, not yet codes of the page, so 127 to 159 are control characters
    // here. The euro sign, U+20AC, passes and becomes 128 below.
    if (c < 32 || (c >= 127 && c <= 159))
        return 0;
    return ansiCode(c);
}

int ansiCode(char32_t caractere)
{
    // The page and Unicode agree on these numbers, so only 128 to 159 need the table. U+201C
    // stands at index 19 there and gives 147. A control character of that range is not in the
    // table and gets 0x10000 added, as U+0081 gives 65665, so that it can't be mistaken for a code
    // of the page.
    if (caractere < 128 || (caractere >= 160 && caractere <= 255))
        return int(caractere);
    for (int i = 0; i < int(Codigos_80_9F.size()); ++i)
        if (Codigos_80_9F[i] != 0 && Codigos_80_9F[i] == caractere)
            return 128 + i;
    // Outside the page: its own value, which is never a code of the page.
    return caractere < 256 ? int(caractere) + 0x10000 : int(caractere);
}

QChar fromAnsi(int codigo)
{
    // A value above 255 that ansiCode gave for a character outside the page ends here too, so that
    // character doesn't survive the round trip.
    if (codigo < 0 || codigo > 255)
        return QChar(QChar::ReplacementCharacter);
    if (codigo >= 128 && codigo <= 159) {
        const char16_t c = Codigos_80_9F[codigo - 128];
        return c ? QChar(c) : QChar(QChar::ReplacementCharacter);
    }
    return QChar(char16_t(codigo));
}

QString textFromAnsi(int codigo)
{
    return QString(fromAnsi(codigo));
}

}
