#pragma once
#include <QChar>
#include <QString>
#include <Qt>

// The key codes that the forms' key rules speak: the virtual-key codes of a key
// going down, the Shift argument that goes with them, and the character code
// (Windows-1252) of a key typed. This is the one place where Qt's keys and
// characters become those codes and back.
namespace KeyCodes {

// Virtual-key codes the rules name.
constexpr int VK_Cancel = 3;       // Ctrl+Break
constexpr int VK_Back = 8;
constexpr int VK_Return = 13;
constexpr int VK_Escape = 27;
constexpr int VK_Insert = 45;
constexpr int VK_Delete = 46;
constexpr int VK_Apps = 93;        // the context-menu key
constexpr int VK_F1 = 112;

// Shift argument: the sum of these.
constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;

// The virtual-key code of a Qt key (0 for a key that has none). Keys of the
// numeric keypad (Qt::KeypadModifier) take the keypad's codes; Ctrl+Pause is
// Ctrl+Break.
int virtualKey(int qtKey, Qt::KeyboardModifiers modificadores);
// The Qt key of a virtual-key code (Qt::Key_unknown for none).
int qtKey(int virtualKey);

// Whether the key only changes what the next key means, or the state of the
// keyboard: Shift, Control, Alt, AltGr (the third level of ABNT2 keyboards),
// Mode_switch (a layout's group switch), the Windows, Super and Hyper keys,
// the writing-direction switches, and Caps Lock, Num Lock and Scroll Lock.
// Pressing one types nothing and ends nothing the user is doing.
bool modifierKey(int qtKey);

// Shift 1, Ctrl 2, Alt 4, added up.
int shiftState(Qt::KeyboardModifiers modificadores);

// Whether the key is Enter, of the main keyboard or of the keypad.
bool enterKey(int qtKey);
// Whether the key is Enter held with no Shift, Ctrl, Alt or Meta: the
// keypad's flag is no modifier. Enter with one of them presses no button.
bool plainEnter(int qtKey, Qt::KeyboardModifiers modificadores);

// Whether the key is held with Alt and carries a character (its text, a
// letter, digit, sign or blank, or the control code of Backspace, Enter or
// Escape): such a key is a command, never typing. Ctrl with Alt is the AltGr
// of Windows and X11's AltGr carries no Alt (it shows as the group switch):
// the characters they give are typed. Shift and Meta do not count.
bool altCharacter(Qt::KeyboardModifiers modificadores, const QString &texto);

// The character code that typing the key produces, as the forms' key-press
// handlers see it: Backspace 8, Enter 13 (10 with Ctrl), Escape 27, Ctrl and a
// letter its control code (1 to 26), a typed character its Windows-1252 code,
// or, for a character outside that code page, its Unicode value (always above
// 255). 0 when the key types no character: function and cursor keys, Delete,
// Tab and Backtab (which move the focus), and a key held with Alt that
// carries a character (altCharacter).
int keyAscii(int qtKey, Qt::KeyboardModifiers modificadores, const QString &texto);

// The Windows-1252 code of a character, or its Unicode value when the code page
// lacks it (always above 255).
int ansiCode(char32_t caractere);
// The character of a Windows-1252 code; the replacement character for the five
// codes the page leaves undefined and for codes outside 0..255.
QChar fromAnsi(int codigo);
QString textFromAnsi(int codigo);

}
