#pragma once

#include <QString>

// Texts from outside the program (names of files, folders, programs and printers, values read
// from pictures) put where Qt would read them as more than text: each shows as it is.

// For a menu item or a toolbar button: an "&" stays an "&", no mnemonic.
QString AsMenuText(const QString& text);
// For a window title: a "[*]" stays, no modification marker.
QString AsWindowTitle(const QString& text);
// For a tooltip: text that looks like markup is shown as its characters, lines kept.
QString AsToolTip(const QString& text);
